/*
 * Builds the registration browser's SQL from its filters and supplies the metadata its grid and
 * spreadsheet use. jobConditions folds the typed filters and an optional exact selection into one
 * Conditions object. jobCountSql and jobListSql append the same where() text, and the callers bind
 * the same values(), so the count and the list filter the same rows. listColumns fixes the grid's
 * column order; jobHeadings, hiddenJobColumns and jobMoneyColumns refer to those names. The file
 * also builds the contractor drop-down from distinct names, counts a job's letters before
 * deletion, and performs the logged delete.
 */
#include "sabt_search.h"

#include "activitylog.h"

#include <QSet>

namespace bv::sabt {

namespace {
// The grid's columns in the order shown, then the hidden ones.
const QString listColumns = QStringLiteral(
    "city, rosta, tamin_sal, peymankar, prot_no, prot_dat1, prot_dat2, tarh, tedad, masahat, status, map_hazine, "
    "jarime, esterdad, ravesh, mablagh_gh, zarib_gh_s, mablagh_gh_1, zarib_p, zarib_t, zarib_m, tajhiz, zarib_k, "
    "zarib_man, mablagh_m_1, paper_no, paper_dat, tahvil_dat, hosn_dat, ravesh_s, status AS status_s, tedad_s, "
    "mablagh_gh_s, zarib_s_s, masahat_s, zarib_p_s, zarib_t_s, zarib_m_s, zarib_k_s, id, peymankar_id, bakhsh, "
    "dehestan, cod, tedad_gh, ravesh2, hazine_map, ravesh_s_h, tedad_gh_h, zarib_man_h, status_dat_gh, status_dat_h");

// Reads only column 0 of each row and skips any value whose text is empty, so a NULL and an empty
// string are both dropped.
QStringList firstColumn(const ResultSet &rows)
{
    QStringList out;
    for (const QVariantList &r : rows.rows)
        if (!r[0].toString().isEmpty())
            out << r[0].toString();
    return out;
}
}  // namespace

// Typed filters go through the IfSet calls. Each part of a selection that is set adds an anyOf or
// overdue condition, and every added condition narrows the same result.
Conditions jobConditions(const Dialect &dialect, const JobFilters &f)
{
    Conditions c(dialect);
    c.containsAnyIfSet(QStringLiteral("city"), f.city);
    c.containsAnyIfSet(QStringLiteral("rosta"), f.rosta);
    c.containsAnyIfSet(QStringLiteral("peymankar"), f.peymankar);
    c.containsAnyIfSet(QStringLiteral("prot_no"), f.prot_no);
    c.containsIfSet(QStringLiteral("tamin_sal"), f.tamin_sal);
    // Without a selection, only the typed filters apply.
    if (const std::optional<JobSelection> &s = f.selection) {
        if (s->city)
            c.anyOf(QStringLiteral("city"), *s->city);
        if (s->tamin_sal)
            c.anyOf(QStringLiteral("tamin_sal"), *s->tamin_sal);
        if (s->status)
            c.anyOf(QStringLiteral("status"), *s->status);
        if (s->overdueOn)
            c.overdue(QStringLiteral("prot_dat2"), QStringLiteral("tahvil_dat"), *s->overdueOn);
    }
    return c;
}

QString jobCountSql(const Conditions &conditions)
{
    return QStringLiteral("SELECT COUNT(*) FROM sabti") + conditions.where();
}

QString jobListSql(const Conditions &conditions)
{
    // The ORDER BY id makes the first page and the full list start with the same rows, since
    // jobListPage only limits this same query.
    return QStringLiteral("SELECT ") + listColumns + QStringLiteral(" FROM sabti") + conditions.where()
        + QStringLiteral(" ORDER BY id");
}

int jobCount(const Db &db, const Conditions &conditions)
{
    return db.scalar(jobCountSql(conditions), conditions.values()).toInt();
}

ListRows jobList(const Db &db, const Conditions &conditions)
{
    return db.list(jobListSql(conditions), conditions.values());
}

ListRows jobListPage(const Db &db, const Conditions &conditions, int limit)
{
    // The dialect wraps the full list query to return its first `limit` rows; the bound values are
    // unchanged, so the page is a prefix of jobList.
    return db.list(db.dialect().firstRows(jobListSql(conditions), limit), conditions.values());
}

const Headings &jobHeadings()
{
    // The "status_s" heading relies on the alias given to the second status column in listColumns;
    // renaming either breaks the match.
    static const Headings headings = withPlaceHeadings({"city", "rosta"}, {
        {"tamin_sal", QStringLiteral("سال تامين")},
        {"peymankar", QStringLiteral("پيمانکار")},
        {"prot_no", QStringLiteral("شماره قرارداد")},
        {"prot_dat1", QStringLiteral("تاريخ شروع قرارداد")},
        {"prot_dat2", QStringLiteral("تاريخ خاتمه قرارداد")},
        {"tarh", QStringLiteral("نوع طرح")},
        {"tedad", QStringLiteral("تعداد قطعه")},
        {"masahat", QStringLiteral("مساحت")},
        {"status", QStringLiteral("وضعيت")},
        {"map_hazine", QStringLiteral("هزينه نقشه برداري")},
        {"jarime", QStringLiteral("جريمه تاخير")},
        {"esterdad", QStringLiteral("استرداد حسن انجام کار")},
        {"ravesh", QStringLiteral("روش نقشه برداري")},
        {"mablagh_gh", QStringLiteral("مبلغ هر قطعه (ريال)")},
        {"zarib_gh_s", QStringLiteral("ضريب صعوبت قطعه")},
        {"mablagh_gh_1", QStringLiteral("برآورد اوليه")},
        {"zarib_p", QStringLiteral("ضريب پايه (هکتار)")},
        {"zarib_t", QStringLiteral("ضريب تراکم")},
        {"zarib_m", QStringLiteral("ضريب صعوبت مساحت")},
        {"tajhiz", QStringLiteral("تجهيز کارگاه")},
        {"zarib_k", QStringLiteral("ضريب کوچکي")},
        {"zarib_man", QStringLiteral("ضريب منطقه")},
        {"mablagh_m_1", QStringLiteral("برآورد اوليه")},
        {"paper_no", QStringLiteral("شماره نامه ابلاغ")},
        {"paper_dat", QStringLiteral("تاريخ نامه ابلاغ")},
        {"tahvil_dat", QStringLiteral("تاريخ تحويل")},
        {"hosn_dat", QStringLiteral("تاريخ نامه حسن انجام کار")},
        {"ravesh_s", QStringLiteral("روش نقشه برداري")},
        {"status_s", QStringLiteral("نوع وضعيت")},
        {"tedad_s", QStringLiteral("تعداد قطعه")},
        {"mablagh_gh_s", QStringLiteral("مبلغ هر قطعه (ريال)")},
        {"zarib_s_s", QStringLiteral("ضريب صعوبت قطعه")},
        {"masahat_s", QStringLiteral("مساحت (هکتار)")},
        {"zarib_p_s", QStringLiteral("ضريب پايه (هکتار)")},
        {"zarib_t_s", QStringLiteral("ضريب تراکم")},
        {"zarib_m_s", QStringLiteral("ضريب صعوبت مساحت")},
        {"zarib_k_s", QStringLiteral("ضريب کوچکي")},
    });
    return headings;
}

const QStringList &hiddenJobColumns()
{
    // Exactly the columns after zarib_k_s in listColumns, in the same order, so the grid hides the
    // whole tail of the query.
    static const QStringList columns = {"id", "peymankar_id", "bakhsh", "dehestan", "cod", "tedad_gh", "ravesh2",
                                        "hazine_map", "ravesh_s_h", "tedad_gh_h", "zarib_man_h", "status_dat_gh",
                                        "status_dat_h"};
    return columns;
}

const QSet<QString> &jobMoneyColumns()
{
    // Every name here appears in listColumns; a money column missing from this set would be shown
    // unformatted as money.
    static const QSet<QString> columns = {"mablagh_gh", "mablagh_gh_1", "tajhiz", "mablagh_m_1",
                                          "mablagh_gh_s", "map_hazine",   "jarime", "hazine_map"};
    return columns;
}

const Headings &jobExportHeadings()
{
    // Five place headings come from withPlaceHeadings, and ten are listed below.
    static const Headings headings = withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta", "cod"}, {
        {"id", QStringLiteral("شناسه")},
        {"tamin_sal", QStringLiteral("سال تامين اعتبار")},
        {"peymankar", QStringLiteral("نام مشاور/پيمانکار")},
        {"prot_no", QStringLiteral("شماره قرارداد")},
        {"prot_dat1", QStringLiteral("تاريخ قرارداد")},
        {"prot_dat2", QStringLiteral("تاريخ خاتمه قرارداد")},
        {"paper_no", QStringLiteral("شماره نامه شهرستان")},
        {"paper_dat", QStringLiteral("تاريخ نامه ارسالي به شهرستان")},
        {"hosn_dat", QStringLiteral("تاريخ حسن انجام کار")},
        {"jarime", QStringLiteral("مبلغ جريمه تاخير")},
    });
    return headings;
}

namespace {
// The distinct non-empty values of a column, in Persian alphabetical order.
QStringList distinctSorted(const Db &db, const QString &table, const QString &column)
{
    // The inner query removes duplicates and the outer one sorts by the dialect's Persian
    // ordering. column and table are spliced into the SQL as text, not bound as values;
    // firstColumn then drops empty and NULL values.
    return firstColumn(db.select(QStringLiteral("SELECT v FROM (SELECT DISTINCT %1 AS v FROM %2) d ORDER BY ")
                                     .arg(column, table)
                                 + db.dialect().persianOrder(QStringLiteral("v"))));
}
}  // namespace

QStringList contractorItems(const Db &db)
{
    // Companies come first, then family names, each sorted separately. A text that is both a
    // company and a family name therefore appears twice.
    return distinctSorted(db, QStringLiteral("sabti_peyman"), QStringLiteral("company"))
        + distinctSorted(db, QStringLiteral("sabti_peyman"), QStringLiteral("lname"));
}

int lettersOfJob(const Db &db, qint64 id)
{
    // Counts the job's letters without touching them; deleteJob leaves these rows in place.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sabti_mokatebat WHERE sabti_id = ?"), {id}).toInt();
}

bool deleteJob(const Db &db, qint64 id, const QString &user)
{
    // Deletes the job row along with its sabti_pic rows matched by sabti_id. sabti_mokatebat is
    // not in the list, which is why the browser asks about lettersOfJob first.
    return deleteLogged(db, QStringLiteral("sabti"), id, {{"sabti_pic", "sabti_id"}}, QStringLiteral(" حذف ثبتي "),
                        user);
}

QString lettersStayQuestion(int letters)
{
    // The letter count is the only argument, placed into the question text.
    return QStringLiteral("%1 نامه از مکاتبات اين کار باقي مي ماند. آيا کار حذف شود؟").arg(letters);
}

}  // namespace bv::sabt
