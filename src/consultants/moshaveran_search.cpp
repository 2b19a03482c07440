/*
 * Builds the consultant-jobs browser's query, its grid columns and headings, and the progress
 * report. gridSteps picks fourteen steps in grid order. gridColumns lays out the job columns, then
 * each picked step with its `_t` approval column, then `karbar`. jobListSql selects `id`, those
 * columns, then every remaining job and step column, so each listed row carries the whole job.
 * jobConditions turns the session and filters into one Conditions, whose sql and values
 * searchJobs, searchJobsPage and countJobs all share; the column and heading lists are built once
 * into function statics.
 */
#include "moshaveran_search.h"

#include "moshaveran_job.h"

namespace bv::consultants {

namespace {
// The steps the grid shows, with a shorter title where the grid has one.
const std::vector<std::pair<QString, QString>> &gridSteps()
{
    // The order here is the grid's column order; an empty title means the heading comes from the
    // step's own caption through captionOf.
    static const std::vector<std::pair<QString, QString>> shown = {
        {"bazdid", {}},
        {"estelam", {}},
        {"dehyar", {}},
        {"shahr_map", {}},
        {"shahr_jalase", {}},
        {"behengam", QStringLiteral("به هنگام سازي نقشه پايه")},
        {"fani", QStringLiteral("برگزاري جلسات کميته فني")},
        {"tasvib", QStringLiteral("مصوبه کميته تصويب")},
        {"kargoroh", {}},
        {"cd_map", {}},
        {"albom", {}},
        {"chap", {}},
        {"sahafi", {}},
        {"asnad", QStringLiteral("تحويل اسناد و مدارک کامل طرح (گزارش،آلبوم نقشه ها،لمينت سي دي)")},
    };
    return shown;
}

QString captionOf(const QString &column)
{
    for (const Step &s : steps())
        if (s.column == column)
            return s.caption;
    // A column that matches no step is titled with its own name.
    return column;
}

// Every first-window and later-window column the grid does not show, in table order: each step's
// `_dat` column, the unshown steps with their `_t`, and `nazar_cmt`.
QStringList otherColumns()
{
    QStringList others;
    for (const QString &c : jobColumns() + stepColumns(false) + stepColumns(true))
        if (!gridColumns().contains(c))
            others << c;
    return others;
}
}  // namespace

const QStringList &gridColumns()
{
    // Built on the first call; later calls return the same list.
    static const QStringList columns = [] {
        QStringList c = jobColumns();
        for (const auto &[step, title] : gridSteps())
            c << step << step + QStringLiteral("_t");
        c << QStringLiteral("karbar");
        return c;
    }();
    return columns;
}

const Headings &gridHeadings()
{
    static const Headings headings = [] {
        Headings h = withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta"}, {
            {"cod", QStringLiteral("کد روستا")},
            {"harim", QStringLiteral("قرارگيري در حريم شهر")},
            {"moshaver", QStringLiteral("نام مشاور")},
            {"moshaver_dat1", QStringLiteral("تاريخ قرارداد مشاور")},
            {"moshaver_dat2", QStringLiteral("تاريخ اتمام قرارداد")},
            {"tahvil_map", QStringLiteral("تحويل نقشه پايه به مشاور")},
            {"amel4_no", QStringLiteral("شماره قرارداد عامل چهارم")},
            {"amel4_dat", QStringLiteral("تاريخ قرارداد عامل چهارم")},
            {"amel4_name", QStringLiteral("نام عامل چهارم")},
            {"karbar", QStringLiteral("کاربر")},
        });
        for (const auto &[step, title] : gridSteps()) {
            const QString caption = title.isEmpty() ? captionOf(step) : title;
            h[step] = caption;
            // The approval heading prefixes the caption, so `fani_t` reads "تاييد برگزاري جلسات
            // کميته فني".
            h[step + QStringLiteral("_t")] = QStringLiteral("تاييد ") + caption;
        }
        return h;
    }();
    return headings;
}

const Headings &exportHeadings()
{
    static const Headings headings =
        withHeadings(gridHeadings(), {{"cod", QStringLiteral("کد آبادي")}, {"id", QStringLiteral("شناسه")}});
    return headings;
}

Conditions jobConditions(const Dialect &dialect, const JobFilters &f, const Session &user)
{
    Conditions c(dialect);
    // Only level "city" is narrowed to the user's own rows; any other level sees every job the
    // filters keep.
    if (user.level == QLatin1String("city"))
        c.compare(QStringLiteral("karbar"), Conditions::Op::Equal, user.karbar);
    c.containsIfSet(QStringLiteral("city"), f.city);
    c.containsIfSet(QStringLiteral("rosta"), f.rosta);
    c.containsIfSet(QStringLiteral("moshaver"), f.moshaver);
    c.containsIfSet(QStringLiteral("amel4_name"), f.amel4_name);
    return c;
}

QString jobListSql(const Conditions &conditions)
{
    // `id` comes first and the grid's columns follow in their order, with the others after them.
    return QStringLiteral("SELECT id, %1 FROM moshaveran WHERE %2 ORDER BY id")
        .arg((gridColumns() + otherColumns()).join(QStringLiteral(", ")), conditions.sql());
}

ListRows searchJobs(const Db &db, const Conditions &conditions)
{
    return db.list(jobListSql(conditions), conditions.values());
}

ListRows searchJobsPage(const Db &db, const Conditions &conditions, int limit)
{
    // The dialect wraps the same query with a row limit; the bound values are unchanged.
    return db.list(db.dialect().firstRows(jobListSql(conditions), limit), conditions.values());
}

int countJobs(const Db &db, const Conditions &conditions)
{
    // The same WHERE and values as the list, so the count matches what searchJobs would return.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM moshaveran WHERE ") + conditions.sql(), conditions.values())
        .toInt();
}

report::Document progressReport(const ResultSet &rows, const QString &today)
{
    // Loads the "moshaveran_chap" layout and fills its `dat` label before it takes the rows.
    report::Document doc = report::Document::load(QStringLiteral("moshaveran_chap"));
    doc.setLabel(QStringLiteral("dat"), today);
    doc.setRows(rows);
    return doc;
}

}  // namespace bv::consultants
