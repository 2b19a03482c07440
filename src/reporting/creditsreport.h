#pragma once
// The credits report: the payments of the projects a browser found, set
// against the credit of the same county and year. No widgets.
#include "borvinat_search.h"
#include "document.h"
#include "listrows.h"
#include "naghshe_search.h"

namespace bv::reporting {

// What the report needs of a browser's search: the projects' conditions
// (within the user's counties) and the filters that select the credit rows.
struct CreditsSource {
    QString rep_typ;                  // "نقشه برداري" or "مطالعات"
    QString projects;                 // project table
    QString contractors;              // contractor table
    QString amountColumn;             // statement amount
    QString protNoColumn, protDatColumn;
    QString creditColumn;             // the etebarat column of this kind
    Decimal toRials = 1;              // study fees are stored in million rials
    std::optional<QStringList> counties, sources;
    std::optional<QString> year;
};

// The detail rows as the template shows them, kept as the statement read
// them: a row's contractor name, tax and grouped amounts are made when the
// report lays that row out, not for every row beforehand.
class CreditsRows {
public:
    CreditsRows() = default;
    CreditsRows(ListRows statement, Decimal toRials);
    static const QStringList &columns();
    int size() const { return statement_.size(); }
    QVariant value(int row, const QString &column) const;
    // The rows for a document, which reads each cell when it lays it out.
    report::Document::RowSource source() const;
    // A row's statement amount in rials, and its contractor's kind.
    Money amount(int row) const;
    QString kind(int row) const;

private:
    ListRows statement_;
    Decimal toRials_;
    // Where the statement holds each of columns() (-1: made from others), and
    // the others the made ones come from.
    QList<int> shown_;
    int amount_ = -1, contract_ = -1, kind_ = -1, fname_ = -1, lname_ = -1, company_ = -1;
};

struct CreditsFigures {
    CreditsRows rows;          // the detail rows as the template shows them
    Money statementSum;        // the statement column's total
    Money taxSum;              // the tax column's total
    QString planCode;
    std::optional<Money> allocated, balance;  // nullopt: not one county
};

// `projectConditions` are unqualified conditions on the project table.
CreditsFigures creditsFigures(const Db &db, const CreditsSource &source, const Conditions &projectConditions,
                              const Session &user);

// The statement of the projects with their contractors, in the report's order.
QString creditsRowsSql(const Dialect &dialect, const CreditsSource &source, const Conditions &projectConditions);

// The amount with value-added tax where the contractor is a legal person.
Money withTax(Money amount, const QString &contractorKind);

CreditsSource surveyCredits(const survey::NaghsheFilters &filters);
CreditsSource studiesCredits(const studies::BorvinatFilters &filters);

// The filled report of a browser's last search.
report::Document surveyCreditsReport(const Db &db, const survey::NaghsheFilters &filters, const Session &user);
report::Document studiesCreditsReport(const Db &db, const studies::BorvinatFilters &filters, const Session &user);

inline const QString notOneCountyText = QStringLiteral("- - -");

}  // namespace bv::reporting
