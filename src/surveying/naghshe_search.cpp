/*
 * Builds the survey browser's statements from its filters and runs them. addListAndEndFilters
 * holds the clauses shared by the browser, the system export and the cover sheet, and
 * naghsheConditions adds the date range, status, contract type and any handed-over selection. One
 * Conditions object feeds the list, its first page, the totals and the finalised count. Each
 * statement therefore embeds conditions.sql() exactly once, so that conditions.values() binds in
 * step. The finalised rule lives only in finalised(), and the SQL merely groups rows for it. The
 * other functions delete, reassign and transfer projects in transactions, and supply headings and
 * export rows.
 */
#include "naghshe_search.h"

#include "activitylog.h"
#include "lookuplists.h"
#include "money.h"
#include "rowguard.h"


namespace bv::survey {

namespace {
// The grid's columns in the order shown; pic_count counts the project's attachments.
const QString listColumns = QStringLiteral(
    "id, cod, x, y, city, bakhsh, dehestan, rosta, khanevar, jamiyat, scale, tamin_sal, tamin_loc, tarh_typ, "
    "jalase_dat, prot_no, prot_dat1, prot_tim, prot_dat2, prot_mablagh, pardakhti, peymankar, masahat_por, "
    "masahat_khali, por_price, khali_price, zarib_mantaghe, zarib_sobat, zarib_kochaki, tajhiz_mablagh, jarime, "
    "paper_no, paper_dat, tahvil_dat1, checklist_dat, tahvil_dat2, status_typ, status_dat, hosn_dat, "
    "(SELECT COUNT(*) FROM naghshe_pic WHERE naghshe_pic.naghshe_id = naghshe.id) AS pic_count, peymankar_id, "
    "masahat_por1, masahat_khali1, zarib_sobat1, zarib_kochaki1, cmt, tamdid_dat, darsad_inc, hosn_paper_dat, "
    "gps_mablagh, status, prot_typ, ostan");

}  // namespace

namespace {
// County and village in Persian order; the id makes the order total, so that a
// first screen is always the head of the whole list.
QString listOrder(const Dialect &d)
{
    // The same order text is used both inside the page's id subquery and on the outer select. This
    // keeps the first screen's rows in the order the full list gives them.
    return QStringLiteral(" ORDER BY ") + d.persianOrder(QStringLiteral("city")) + QStringLiteral(", ")
        + d.persianOrder(QStringLiteral("rosta")) + QStringLiteral(", id");
}
}  // namespace

QString naghsheListSql(const Dialect &d, const Conditions &conditions)
{
    return QStringLiteral("SELECT ") + listColumns + QStringLiteral(" FROM naghshe WHERE ") + conditions.sql()
        + listOrder(d);
}

// A SQL IN list does not keep the order of the subquery. The outer select therefore applies
// listOrder again. The conditions appear only in the inner statement, so the bound values still
// match one copy of conditions.sql().
QString naghsheListPageSql(const Dialect &d, const Conditions &conditions, int limit)
{
    // The order is found over the narrow rows of the key alone; only the page's
    // rows are read whole, with their attachment counts.
    const QString page =
        d.firstRows(QStringLiteral("SELECT id FROM naghshe WHERE ") + conditions.sql() + listOrder(d), limit);
    return QStringLiteral("SELECT ") + listColumns + QStringLiteral(" FROM naghshe WHERE id IN (") + page
        + QStringLiteral(")") + listOrder(d);
}

QString naghsheTotalsSql(const Conditions &conditions)
{
    // Area totals sum the initial areas (masahat_por1, masahat_khali1), not the current ones. The
    // single aggregate row is read by position in naghsheTotals.
    return QStringLiteral("SELECT COUNT(*), SUM(masahat_por1), SUM(masahat_khali1), SUM(prot_mablagh), "
                          "SUM(pardakhti) FROM naghshe WHERE ")
        + conditions.sql();
}

namespace {
// The clauses the system export shares with the browser, in the browser's order.
void addListAndEndFilters(Conditions &c, const NaghsheFilters &f, bool withProvince)
{
    // The province filter is only added when asked for. The browser passes true, while the system
    // export and the cover sheet pass false and ignore ostan.
    if (withProvince && f.ostan)
        c.contains(QStringLiteral("ostan"), *f.ostan);
    c.containsAnyIfSet(QStringLiteral("city"), f.city);
    c.containsAnyIfSet(QStringLiteral("rosta"), f.rosta);
    c.containsAnyIfSet(QStringLiteral("peymankar"), f.peymankar);
    c.containsAnyIfSet(QStringLiteral("prot_no"), f.prot_no);
    c.containsAnyIfSet(QStringLiteral("tamin_loc"), f.tamin_loc);
    c.containsIfSet(QStringLiteral("tamin_sal"), f.tamin_sal);
    // The end-date filter compares Jalali date texts as strings. This orders correctly only
    // because dates are fixed-width and zero-padded.
    if (f.contractEnd) {
        // Only projects with an end date.
        c.compare(QStringLiteral("prot_dat2"), Conditions::Op::NotEqual, QStringLiteral("    /  /  "));
        const ContractEnd &e = *f.contractEnd;
        switch (e.compare) {
        case EndCompare::Any: break;
        // Before means strictly between today and the target. A contract that already ended, or
        // that ends today, is not listed.
        case EndCompare::Before:
            c.compare(QStringLiteral("prot_dat2"), Conditions::Op::Less, e.target);
            c.compare(QStringLiteral("prot_dat2"), Conditions::Op::Greater, e.today);
            break;
        case EndCompare::On: c.compare(QStringLiteral("prot_dat2"), Conditions::Op::Equal, e.target); break;
        case EndCompare::After: c.compare(QStringLiteral("prot_dat2"), Conditions::Op::Greater, e.target); break;
        }
    }
}

// Trims before parsing, so " 1396 " gives 1396. An empty or non-numeric text gives none rather
// than 0, so it cannot pass any year test.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
}  // namespace

// The county scope is added first, so every later filter only narrows within the counties the
// session may see.
Conditions naghsheConditions(const Dialect &dialect, const NaghsheFilters &f, const Session &user)
{
    Conditions c(dialect);
    addCountyScope(c, user);
    addListAndEndFilters(c, f, true);
    c.rangeIfSet(QStringLiteral("prot_dat1"), f.contractDates);
    c.containsIfSet(QStringLiteral("status"), f.status);
    c.containsIfSet(QStringLiteral("prot_typ"), f.prot_typ);
    if (f.selection)
        addSelection(c, *f.selection);
    return c;
}

void addSelection(Conditions &c, const NaghsheSelection &s)
{
    if (s.city)
        c.anyOf(QStringLiteral("city"), *s.city);
    if (s.tamin_sal)
        c.anyOf(QStringLiteral("tamin_sal"), *s.tamin_sal);
    if (s.status)
        c.anyOf(QStringLiteral("status"), *s.status);
    // Each year text goes to at most one bucket. finalised(year, 10) is true only for 1395, and
    // finalised(year, 12) only for 1396 onwards, so year texts that are not whole numbers land in
    // neither list.
    if (s.finalised) {
        // The rule stays in finalised(): it only sorts the year texts by the
        // number of attachments that finalises them.
        QStringList at10, at12;
        for (const QString &year : s.yearTexts) {
            if (finalised(year, 10))
                at10 << year;
            else if (finalised(year, 12))
                at12 << year;
        }
        const QString pics = QStringLiteral("(SELECT COUNT(*) FROM naghshe_pic WHERE naghshe_pic.naghshe_id = naghshe.id)");
        // One after the other: the values are bound in the order written.
        QVariantList bound;
        // Both calls append to the same `bound` list. The order of the two calls must match the
        // order in which years10 and years12 appear in `rule`.
        const QString years10 = c.anyOfSql(QStringLiteral("tamin_sal"), at10, bound);
        const QString years12 = c.anyOfSql(QStringLiteral("tamin_sal"), at12, bound);
        const QString rule = QStringLiteral("(") + years10 + QStringLiteral(" AND ") + pics
            + QStringLiteral(" >= 10) OR (") + years12 + QStringLiteral(" AND ") + pics + QStringLiteral(" >= 12)");
        // A project without a credit year is never finalised; NOT alone would
        // drop it with the unknown truth of its NULL comparisons.
        c.fixed(*s.finalised ? rule : QStringLiteral("tamin_sal IS NULL OR NOT (") + rule + QLatin1Char(')'), bound);
    }
    if (s.overdueOn)
        c.overdue(QStringLiteral("prot_dat2"), QStringLiteral("tahvil_dat1"), *s.overdueOn);
}

// Unlike naghsheConditions, this skips the province, the contract dates, status, contract type and
// any selection. Only the shared list and end filters apply, within the user's county scope.
Conditions systemExportConditions(const Dialect &dialect, const NaghsheFilters &f, const Session &user)
{
    // A clerk exports only the counties the browser shows them.
    Conditions c(dialect);
    addCountyScope(c, user);
    addListAndEndFilters(c, f, false);
    return c;
}

// The filters are copied, so clearing tamin_loc here leaves the caller's filters untouched. No
// county scope is added, unlike the other two condition builders.
Conditions coverSheetConditions(const Dialect &dialect, const NaghsheFilters &filters)
{
    NaghsheFilters f = filters;
    f.tamin_loc.reset();
    Conditions c(dialect);
    addListAndEndFilters(c, f, false);
    return c;
}

NaghsheTotals naghsheTotals(const Db &db, const Conditions &conditions)
{
    const ResultSet r = db.select(naghsheTotalsSql(conditions), conditions.values());
    NaghsheTotals t;
    // An aggregate query without GROUP BY returns exactly one row, even when no project matches,
    // so front() has a row to read.
    const QVariantList &row = r.rows.front();
    t.count = row[0].toLongLong();
    t.porArea = Decimal::fromVariant(row[1]);
    t.khaliArea = Decimal::fromVariant(row[2]);
    t.contractSum = Money::fromVariant(row[3]);
    t.feeSum = Money::fromVariant(row[4]);
    return t;
}

ListRows naghsheList(const Db &db, const Conditions &conditions)
{
    return db.list(naghsheListSql(db.dialect(), conditions), conditions.values());
}

ListRows naghsheListPage(const Db &db, const Conditions &conditions, int limit)
{
    return db.list(naghsheListPageSql(db.dialect(), conditions, limit), conditions.values());
}

// Examples: "1395" with 10 attachments is finalised. "1396" with 11 is not, and "1396" with 12 is.
// "1394" is never finalised, whatever its count.
bool finalised(const QString &creditYear, int attachments)
{
    const std::optional<int> year = wholeNumber(creditYear);
    if (!year)
        return false;
    return (*year == 1395 && attachments >= 10) || (*year >= 1396 && attachments >= 12);
}

// The inner join drops projects with fewer than 10 attachments. The bucket then groups 10 or 11
// attachments as 10, and 12 or more as 12. Those are exactly the thresholds finalised() tests, so
// the program can decide per group instead of per row.
QString naghsheFinalisedSql(const Conditions &conditions)
{
    // Only projects with 10 or more attachments can be finalised.
    const QString bucket = QStringLiteral("CASE WHEN p.pics >= 12 THEN 12 ELSE 10 END");
    return QStringLiteral("SELECT tamin_sal, ") + bucket
        + QStringLiteral(", COUNT(*) FROM naghshe JOIN (SELECT naghshe_id, COUNT(*) AS pics FROM naghshe_pic "
                         "GROUP BY naghshe_id HAVING COUNT(*) >= 10) p ON p.naghshe_id = naghshe.id WHERE ")
        + conditions.sql() + QStringLiteral(" GROUP BY tamin_sal, ") + bucket;
}

int finalisedCount(const Db &db, const Conditions &conditions)
{
    // The rule stays in the program; the database only counts the rows per
    // credit year and attachment threshold.
    const ResultSet groups = db.select(naghsheFinalisedSql(conditions), conditions.values());
    int n = 0;
    // Examples: a group ("1396", 10, 7) adds nothing, because finalised("1396", 10) is false. A
    // group ("1395", 12, 4) adds 4.
    for (const QVariantList &g : groups.rows)
        if (finalised(g[0].toString(), g[1].toInt()))
            n += g[2].toInt();
    return n;
}

// The order of the tests matters. A 1395 project with 10 or 11 attachments is green before the
// yellow test can catch it. Any project with 12 or more is green whatever its year text, and one
// with none stays normal.
RowShade rowShade(const QString &creditYear, int attachments)
{
    if (wholeNumber(creditYear) == 1395 && attachments >= 10)
        return RowShade::Green;
    if (attachments >= 1 && attachments <= 11)
        return RowShade::Yellow;
    if (attachments >= 12)
        return RowShade::Green;
    return RowShade::Normal;
}

// Examples of the arithmetic: 400 days add one year, one month and 5 days, since 400 = 365 + 30 +
// 5. A day part of 25 plus 15 gives 40, which becomes day 10 of the next month. A month that
// reaches 13 moves into the next year as month 1.
QString contractEndTarget(const QString &today, const QString &days)
{
    bool ok = false;
    const int n = days.trimmed().toInt(&ok);
    const QStringList parts = today.split(QLatin1Char('/'));
    // A negative count, an unparsable count, or a today text without exactly three slash-separated
    // parts returns today unchanged.
    if (!ok || n < 0 || parts.size() != 3)
        return today;
    int year = parts[0].toInt() + n / 365;
    int month = parts[1].toInt() + (n % 365) / 30;
    int day = parts[2].toInt() + (n % 365) % 30;
    if (day > 30) {
        day -= 30;
        ++month;
    }
    // The month is folded with the year after the day carry, so a carry out of month 12 also
    // advances the year.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    return QStringLiteral("%1/%2/%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

bool deleteProject(const Db &db, qint64 id, const QString &user)
{
    // The attachment and evaluation rows are named with their foreign-key column, so that
    // deleteLogged can remove them along with the project row.
    return deleteLogged(db, QStringLiteral("naghshe"), id,
                        {{"naghshe_pic", "naghshe_id"}, {"naghshe_arzyabi", "naghshe_id"}},
                        QStringLiteral(" حذف نقشه "), user);
}

int assignContractor(const Db &db, const QList<qint64> &ids, qint64 contractorId, const QString &name)
{
    int changed = 0;
    // All updates run in one transaction with one prepared statement. Ids whose rows are gone
    // update nothing and add 0 to `changed`.
    db.transaction([&] {
        Statement update = db.statement(QStringLiteral("UPDATE naghshe SET peymankar_id = ?, peymankar = ? WHERE id = ?"));
        for (qint64 id : ids)
            changed += update.run({contractorId, name, id});
    });
    return changed;
}

// Every column of the project, including those the study does not use, becomes text. A NULL
// becomes an empty text.
QMap<QString, QString> projectTexts(const Row &project)
{
    QMap<QString, QString> texts;
    for (auto it = project.begin(); it != project.end(); ++it)
        texts[it.key()] = it.value().toString();
    return texts;
}

// Only the study's area and surveyor name are refreshed. The area is taken from masahat_por alone.
void refreshStudy(const Db &db, qint64 studyId, const Row &project)
{
    db.exec(QStringLiteral("UPDATE borvinat SET masahat = ?, naghshe_moshaver_name = ? WHERE id = ?"),
            {project.value(QStringLiteral("masahat_por")), project.value(QStringLiteral("peymankar")), studyId});
}

TransferOutcome transferToStudies(const Db &db, qint64 id, const QString &user)
{
    // Stays ProjectGone if the row lock fails, because the transaction body returns before
    // deciding.
    TransferOutcome outcome = TransferOutcome::ProjectGone;
    db.transaction([&] {
        // Studies are registered one at a time, so a match cannot appear meanwhile.
        lockKey(db, QStringLiteral("borvinat"), {});
        if (!lockRow(db, QStringLiteral("naghshe"), id))
            return;
        // The project is re-read after its row is locked. What is written to the studies is
        // therefore the stored row, not the one the grid shows.
        const Row project = db.rows(QStringLiteral("SELECT * FROM naghshe WHERE id = ?"), {id}).front();
        const TypedTexts typed = projectTexts(project);
        if (const std::optional<MatchingStudy> study = matchingStudy(db, typed)) {
            refreshStudy(db, study->id, project);
            outcome = TransferOutcome::Refreshed;
        } else {
            insertStudy(db, typed, user);
            outcome = TransferOutcome::Added;
        }
    });
    return outcome;
}

std::pair<QStringList, QStringList> listedPlaces(const ResultSet &rows)
{
    QStringList counties, villages;
    const int city = rows.columnIndex(QStringLiteral("city"));
    const int rosta = rows.columnIndex(QStringLiteral("rosta"));
    // Each name is kept once, at its first appearance, so the lists follow the order of the listed
    // rows.
    for (const QVariantList &row : rows.rows) {
        if (!counties.contains(row[city].toString()))
            counties << row[city].toString();
        if (!villages.contains(row[rosta].toString()))
            villages << row[rosta].toString();
    }
    return {counties, villages};
}

const Headings &gridHeadings()
{
    // The place columns get their headings from withPlaceHeadings, and every other grid column is
    // listed here.
    static const Headings headings =
        withPlaceHeadings({"ostan", "city", "bakhsh", "dehestan", "rosta", "cod", "khanevar", "jamiyat"}, {
        {"x", QStringLiteral("X")}, {"y", QStringLiteral("Y")},
        {"scale", QStringLiteral("مقياس")}, {"tamin_sal", QStringLiteral("سال تامين")},
        {"tamin_loc", QStringLiteral("محل تامين اعتبار")}, {"tarh_typ", QStringLiteral("نوع طرح")},
        {"jalase_dat", QStringLiteral("تاريخ انتخاب مشاور")}, {"prot_no", QStringLiteral("شماره قرارداد")},
        {"prot_dat1", QStringLiteral("تاريخ قرارداد")}, {"prot_tim", QStringLiteral("مدت قرارداد")},
        {"prot_dat2", QStringLiteral("تاريخ خاتمه قرارداد")}, {"prot_mablagh", QStringLiteral("مبلغ قرارداد")},
        {"pardakhti", QStringLiteral("مبلغ وضعيت")}, {"peymankar", QStringLiteral("پيمانکار/مشاور")},
        {"masahat_por", QStringLiteral("مساحت پر")}, {"masahat_khali", QStringLiteral("مساحت خالي")},
        {"por_price", QStringLiteral("مبلغ پر")}, {"khali_price", QStringLiteral("مبلغ خالي")},
        {"zarib_mantaghe", QStringLiteral("ضريب منطقه")}, {"zarib_sobat", QStringLiteral("ضريب صعوبت")},
        {"zarib_kochaki", QStringLiteral("ضريب کوچکي")}, {"tajhiz_mablagh", QStringLiteral("مبلغ تجهيز")},
        {"jarime", QStringLiteral("جريمه تاخير")}, {"paper_no", QStringLiteral("شماره نامه ابلاغ")},
        {"paper_dat", QStringLiteral("تاريخ نامه ابلاغ")}, {"tahvil_dat1", QStringLiteral("تاريخ تحويل اوليه")},
        {"checklist_dat", QStringLiteral("تاريخ  چک ليست")}, {"tahvil_dat2", QStringLiteral("تاريخ تحويل قطعي")},
        {"status_typ", QStringLiteral("نوع وضعيت")}, {"status_dat", QStringLiteral("تاريخ وضعيت")},
        {"hosn_dat", QStringLiteral("تاريخ حسن انجام کار")}, {"pic_count", QStringLiteral("تعداد ضمائم")},
        {"peymankar_id", QStringLiteral("شناسه پيمانکار")}, {"masahat_por1", QStringLiteral("مساحت پر اوليه")},
        {"masahat_khali1", QStringLiteral("مساحت خالي اوليه")}, {"zarib_sobat1", QStringLiteral("ضريب صعوبت اوليه")},
        {"zarib_kochaki1", QStringLiteral("ضريب کوچکي اوليه")}, {"cmt", QStringLiteral("ساير توضيحات")},
        {"tamdid_dat", QStringLiteral("تاريخ نامه تمديد")}, {"darsad_inc", QStringLiteral("درصد افزايش")},
        {"hosn_paper_dat", QStringLiteral("تاريخ نامه حسن")}, {"gps_mablagh", QStringLiteral("مبلغ GPS")},
        {"status", QStringLiteral("وضعيت پرداخت")}, {"prot_typ", QStringLiteral("نوع قرارداد")},
    });
    return headings;
}

QSet<QString> gridMoneyColumns()
{
    return {QStringLiteral("prot_mablagh"), QStringLiteral("pardakhti"), QStringLiteral("por_price"),
            QStringLiteral("khali_price"), QStringLiteral("tajhiz_mablagh"), QStringLiteral("gps_mablagh")};
}

QSet<QString> gridPercentColumns()
{
    // The delay penalty is a percentage of the fee.
    return {QStringLiteral("jarime")};
}

QStringList projectContractorNames(const Db &db)
{
    return db.column(QStringLiteral("SELECT DISTINCT peymankar FROM naghshe"));
}

const Headings &comprehensiveHeadings()
{
    static const Headings headings = withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta", "cod", "khanevar"}, {
        {"id", QStringLiteral("شناسه")},
        {"zarib_mantaghe", QStringLiteral("ضريب منطقه")},
        {"x", QStringLiteral("طول جغرافيايي -X")},
        {"y", QStringLiteral("عرض جغرافيايي - Y")}, {"tarh_typ", QStringLiteral("نوع طرح")},
        {"jalase_dat", QStringLiteral("تاريخ جلسه هيئت انتخاب مشاور")}, {"prot_no", QStringLiteral("شماره قرارداد")},
        {"prot_dat1", QStringLiteral("تاريخ قرارداد")}, {"prot_mablagh", QStringLiteral("مبلغ قرارداد")},
        {"peymankar", QStringLiteral("نام مشاور/پيمانکار")}, {"prot_tim", QStringLiteral("مدت قرارداد")},
        {"prot_dat2", QStringLiteral("تاريخ خاتمه قرارداد")}, {"tamin_loc", QStringLiteral("محل تامين اعتبار")},
        {"tamin_sal", QStringLiteral("سال تامين اعتبار")}, {"paper_no", QStringLiteral("شماره نامه شهرستان")},
        {"paper_dat", QStringLiteral("تاريخ نامه ارسالي به شهرستان")},
        {"tahvil_dat1", QStringLiteral("تاريخ تحويل اوليه")}, {"checklist_dat", QStringLiteral("تاريخ تهيه چک ليست")},
        {"tahvil_dat2", QStringLiteral("تاريخ تحويل قطعي")}, {"masahat_por", QStringLiteral("مساحت بافت پر")},
        {"por_price", QStringLiteral("مبلغ بافت پر")}, {"status_typ", QStringLiteral("نوع وضعيت")},
        {"masahat_khali", QStringLiteral("مساحت بافت خالي")}, {"khali_price", QStringLiteral("مبلغ بافت خالي")},
        {"status_dat", QStringLiteral("تاريخ وضعيت")}, {"tajhiz_mablagh", QStringLiteral("مبلغ تجهيز کارگاه")},
        {"zarib_sobat", QStringLiteral("ضريب صعوبت")}, {"zarib_kochaki", QStringLiteral("ضريب کوچکي")},
        {"pardakhti", QStringLiteral("مبلغ پرداختي")}, {"hosn_dat", QStringLiteral("تاريخ حسن انجام کار")},
        {"scale", QStringLiteral("مقياس")}, {"jarime", QStringLiteral("جريمه تاخير (درصد)")},
        {"pic_count", QStringLiteral("تعداد ضمائم")},
    });
    return headings;
}

const Headings &htmlHeadings()
{
    // Starts from the comprehensive headings and replaces two of them with the HTML list's own
    // texts.
    static const Headings headings = withHeadings(comprehensiveHeadings(), {
        {"tamin_loc", QStringLiteral("محل تامين اعبار")},
        {"pardakhti", QStringLiteral("مبلف پرداختي")},
    });
    return headings;
}

ResultSet systemExport(const Db &db, const NaghsheFilters &filters, const Session &user)
{
    const Conditions c = systemExportConditions(db.dialect(), filters, user);
    // masahat is computed as the sum of the two current areas. systemHeadings adds the heading for
    // this computed column.
    return db.select(QStringLiteral("SELECT city, bakhsh, dehestan, rosta, peymankar, prot_dat1, jalase_dat, tahvil_dat1, "
                                    "checklist_dat, prot_tim, tahvil_dat2, masahat_khali + masahat_por AS masahat, "
                                    "pardakhti, status_dat FROM naghshe WHERE ")
                         + c.sql(),
                     c.values());
}

const Headings &systemHeadings()
{
    static const Headings headings = withHeadings(comprehensiveHeadings(), {{"masahat", QStringLiteral("مساحت")}});
    return headings;
}

ChecklistSource checklistSource()
{
    // Points the checklist at the naghshe_pic attachments keyed by naghshe_id, with peymankar and
    // its heading naming each row's contractor.
    return {QStringLiteral("شرح ضمائم نقشه برداري"), QStringLiteral("naghshe_pic"), QStringLiteral("naghshe_id"),
            QStringLiteral("peymankar"), QStringLiteral("پيمانکار")};
}

}  // namespace bv::survey
