/*
 * Builds the credits report for surveying or studies projects. A CreditsSource names the tables
 * and columns of one kind of project and its filters. creditsFigures() reads the statement rows
 * through creditsRowsSql(), totals their amounts with and without tax, and takes the plan code
 * and, for one county, the allocation and balance from `etebarat`. fill() puts these figures into
 * the `etebarat_rep` document, with CreditsRows providing the rows column by column.
 */
#include "creditsreport.h"

#include "contractor_kinds.h"
#include "fillsteps.h"
#include "listrows.h"

namespace bv::reporting {

namespace {
// Credits are limited to the user's counties, then by any chosen counties, credit sources and
// year.
Conditions creditConditions(const Dialect &dialect, const CreditsSource &s, const Session &user)
{
    Conditions c(dialect);
    addCountyScope(c, user);
    c.containsAnyIfSet(QStringLiteral("city"), s.counties);
    c.containsAnyIfSet(QStringLiteral("tamin_loc"), s.sources);
    c.containsIfSet(QStringLiteral("tamin_sal"), s.year);
    return c;
}

// Both `mablagh2_sum` and `sorat_kol` receive the total with tax. When no allocation was computed,
// the allocation and balance labels get notOneCountyText.
report::Document fill(const Db &db, const CreditsSource &source, const Conditions &projects, const Session &user)
{
    const CreditsFigures f = creditsFigures(db, source, projects, user);
    report::Document doc = report::Document::load(QStringLiteral("etebarat_rep"));
    doc.setLabel(QStringLiteral("rep_typ"), source.rep_typ);
    doc.setLabel(QStringLiteral("dat"), report::today());
    doc.setLabel(QStringLiteral("tamin_sal"), source.year.value_or(QString()));
    doc.setLabel(QStringLiteral("tarh_cod"), f.planCode);
    doc.setLabel(QStringLiteral("mablagh_sum"), f.statementSum.grouped());
    doc.setLabel(QStringLiteral("mablagh2_sum"), f.taxSum.grouped());
    doc.setLabel(QStringLiteral("sorat_kol"), f.taxSum.grouped());
    doc.setLabel(QStringLiteral("takhsisi_sum"), f.allocated ? f.allocated->grouped() : notOneCountyText);
    doc.setLabel(QStringLiteral("mande"), f.balance ? f.balance->grouped() : notOneCountyText);
    doc.setRows(f.rows.source());
    return doc;
}
}  // namespace

// Only the legalPerson kind gets the multiplier; any other kind, an empty one included, keeps the
// amount as it is.
Money withTax(Money amount, const QString &contractorKind)
{
    return contractorKind == legalPerson ? amount.times(Decimal::fromScaled(121, 2)) : amount;
}

QString creditsRowsSql(const Dialect &d, const CreditsSource &s, const Conditions &projects)
{
    // The project conditions name unqualified columns, so they stay inside the
    // project table's own select; contractors are joined outside it.
    return QStringLiteral("SELECT p.city, p.bakhsh, p.dehestan, p.rosta, p.%1 AS prot_no, p.%2 AS prot_dat1, "
                          "p.prot_mablagh, p.%3 AS amount, c.typ, c.fname, c.lname, c.comp_name "
                          "FROM (SELECT * FROM %4 WHERE %5) p LEFT JOIN %6 c ON p.peymankar_id = c.id "
                          "ORDER BY CASE WHEN c.typ IS NULL THEN 1 ELSE 0 END, %7, %8, %9, p.id")
        .arg(s.protNoColumn, s.protDatColumn, s.amountColumn, s.projects, projects.sql(), s.contractors,
             d.persianOrder(QStringLiteral("c.typ")), d.persianOrder(QStringLiteral("p.city")),
             d.persianOrder(QStringLiteral("p.rosta")));
}

CreditsRows::CreditsRows(ListRows statement, Decimal toRials)
    : statement_(std::move(statement)), toRials_(std::move(toRials))
{
    // `shown_` holds one statement index for each report column, but it is only read for the
    // columns that value() returns as stored.
    for (const QString &column : columns())
        shown_ << statement_.columnIndex(column);
    const auto at = [this](const char *name) { return statement_.columnIndex(QString::fromLatin1(name)); };
    amount_ = at("amount");
    contract_ = at("prot_mablagh");
    kind_ = at("typ");
    fname_ = at("fname");
    lname_ = at("lname");
    company_ = at("comp_name");
}

const QStringList &CreditsRows::columns()
{
    static const QStringList names = {
        QStringLiteral("city"),       QStringLiteral("bakhsh"),       QStringLiteral("dehestan"),
        QStringLiteral("rosta"),      QStringLiteral("peymankar2"),   QStringLiteral("prot_no"),
        QStringLiteral("prot_dat1"),  QStringLiteral("prot_mablagh"), QStringLiteral("pardakhti_haghighi"),
        QStringLiteral("pardakhti_hoghoghi")};
    return names;
}

Money CreditsRows::amount(int row) const
{
    // Every amount is multiplied by the source's `toRials`, e.g. a stored 3 becomes 3000000 for
    // studies and stays 3 for surveying.
    return Money::fromVariant(statement_.value(row, amount_)).times(toRials_);
}

QString CreditsRows::kind(int row) const
{
    return statement_.value(row, kind_).toString();
}

// An unknown column or a row out of range gives an invalid QVariant. The case numbers are
// positions in columns(): 4 is the contractor name, 7 the contract amount, 8 the amount, and 9 the
// amount with tax.
QVariant CreditsRows::value(int row, const QString &column) const
{
    const int c = int(columns().indexOf(column));
    if (row < 0 || row >= size() || c < 0)
        return {};
    switch (c) {
    case 4:
        return contractorDisplayName(kind(row), statement_.value(row, fname_).toString(),
                                     statement_.value(row, lname_).toString(), statement_.value(row, company_).toString())
            .value_or(QString());
    case 7: return Money::fromVariant(statement_.value(row, contract_)).times(toRials_).grouped();
    case 8: return amount(row).grouped();
    case 9: return withTax(amount(row), kind(row)).grouped();
    default: return statement_.value(row, shown_[c]);  // places, contract number and date, as stored
    }
}

report::Document::RowSource CreditsRows::source() const
{
    // The lambda holds its own copy of the rows, so the row source stays usable after this object
    // is gone.
    return {columns(), size(), [rows = *this](int row, const QString &column) { return rows.value(row, column); }};
}

CreditsFigures creditsFigures(const Db &db, const CreditsSource &s, const Conditions &projects, const Session &user)
{
    const Dialect &d = db.dialect();
    CreditsFigures f;
    // The project conditions' values are bound into the inner select of creditsRowsSql().
    f.rows = CreditsRows(db.list(creditsRowsSql(d, s, projects), projects.values()), s.toRials);
    // The totals go above the rows, so every row's amount and kind are read now.
    for (int r = 0; r < f.rows.size(); ++r) {
        const Money amount = f.rows.amount(r);
        f.statementSum = f.statementSum + amount;
        f.taxSum = f.taxSum + withTax(amount, f.rows.kind(r));
    }

    const Conditions credits = creditConditions(d, s, user);
    // The plan code is taken from the first matching credit in id order.
    f.planCode = db.select(d.firstRows(QStringLiteral("SELECT tarh_cod FROM etebarat WHERE ") + credits.sql()
                                           + QStringLiteral(" ORDER BY id"),
                                       1),
                           credits.values())
                     .value(0, QStringLiteral("tarh_cod"))
                     .toString();
    // A credit belongs to one county: with none chosen, or several, there is no balance to show.
    if (s.counties && s.counties->size() <= 1) {
        f.allocated = Money::fromVariant(
            db.scalar(QStringLiteral("SELECT SUM(%1) FROM etebarat WHERE ").arg(s.creditColumn) + credits.sql(),
                      credits.values()));
        // The balance is the allocation minus the total with tax, e.g. an allocation of 1000 and a
        // taxed total of 800 leave 200.
        f.balance = *f.allocated - f.taxSum;
    }
    return f;
}

CreditsSource surveyCredits(const survey::NaghsheFilters &filters)
{
    // Surveying amounts are already stored in rials, so the multiplier is 1.
    return {QStringLiteral("نقشه برداري"), QStringLiteral("naghshe"), QStringLiteral("peymankar"),
            QStringLiteral("pardakhti"), QStringLiteral("prot_no"), QStringLiteral("prot_dat1"),
            QStringLiteral("mablagh_naghshe"), Decimal(1), filters.city, filters.tamin_loc, filters.tamin_sal};
}

CreditsSource studiesCredits(const studies::BorvinatFilters &filters)
{
    // Studies has no credit-source filter, so its sources are nullopt and the `tamin_loc`
    // condition is not added.
    return {QStringLiteral("مطالعات"), QStringLiteral("borvinat"), QStringLiteral("peymankaran"),
            QStringLiteral("prot_mablagh"), QStringLiteral("moshaver_prot_no"), QStringLiteral("tarh_prot_dat"),
            QStringLiteral("mablagh_fani"), Decimal(1000000), filters.city, std::nullopt, filters.etebar_sal};
}

report::Document surveyCreditsReport(const Db &db, const survey::NaghsheFilters &filters, const Session &user)
{
    // The system spreadsheet's conditions already keep to the user's counties.
    return fill(db, surveyCredits(filters), survey::systemExportConditions(db.dialect(), filters, user), user);
}

report::Document studiesCreditsReport(const Db &db, const studies::BorvinatFilters &filters, const Session &user)
{
    // Only the county and credit year are copied, so any other filter set in `filters` does not
    // narrow the projects.
    studies::BorvinatFilters f;
    f.city = filters.city;
    f.etebar_sal = filters.etebar_sal;
    return fill(db, studiesCredits(filters), studies::borvinatConditions(db.dialect(), f, user), user);
}

}  // namespace bv::reporting
