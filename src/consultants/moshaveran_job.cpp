/*
 * Data layer for consultant jobs: rows of `moshaveran` and their inquiry offices in
 * `moshaveran_estelam`. One ordered step catalogue is split into first and later steps, and every
 * write uses column lists derived from it. Registering, editing and saving later steps each run in
 * one transaction that ends with a log line carrying the village code. Look-ups feed the entry
 * windows, and the delete question counts the rows a delete takes with it.
 */
#include "moshaveran_job.h"

#include "activitylog.h"
#include "contractor_kinds.h"
#include "lookuplists.h"
#include "rowsql.h"
#include "text.h"

namespace bv::consultants {

namespace {
// Writes `columns` of job `id` from what is typed; false when no such job is stored.
bool updateJobColumns(const Db &db, qint64 id, const QStringList &columns, const TypedTexts &typed)
{
    // The id goes after the column values, as the last bound value of the update.
    QVariantList values = typedValues(typed, columns);
    values << id;
    return db.exec(updateByIdSql(QStringLiteral("moshaveran"), columns), values).numRowsAffected() > 0;
}

void addOffices(const Db &db, qint64 id, const QStringList &offices)
{
    // Each office gets one insert, with no check for repeats. Callers pass offices already made
    // distinct or already filtered against the stored ones.
    for (const QString &office : offices)
        db.exec(QStringLiteral("INSERT INTO moshaveran_estelam (moshaveran_id, edare) VALUES (?, ?)"), {id, office});
}
}  // namespace

const std::vector<Step> &steps()
{
    // This order is the order of stepColumns and of the step rows. The first seven entries are the
    // first steps that moshaveran_ins shows, and the last eleven are the later steps that
    // moshaveran_ins2 shows.
    static const std::vector<Step> all = {
        {"bazdid", QStringLiteral("بازديد مشاور از روستا")},
        {"estelam", QStringLiteral("اخذ استعلام هاي مرتبط"), false},
        {QStringLiteral("dehyar"),
         QStringLiteral("تنظيم صورتجلسه اوليه با دهيار (بيان مشکلات و تعيين سمت توسعه اوليه و...)")},
        {"shahr_map", QStringLiteral("تحويل نقشه هاي اوليه و ارسال به شهرستان (موجود و پيشنهادي)")},
        {"shahr_jalase", QStringLiteral("برگزاري جلسه شهرستان")},
        {"behengam", QStringLiteral("به هنگام سازي نقشه پايه (ارزيابي نقشه پايه توسط مشاور)")},
        {"fani", QStringLiteral("برگزاري کامل جلسات کميته فني")},
        {"tasvib", QStringLiteral("مصوبه کميسيون تصويب"), true, true},
        {"kargoroh", QStringLiteral("مصوبه کارگروه (براي روستاهاي واقع در حريم)"), true, true},
        {"cd_map", QStringLiteral("تحويل سي دي نقشه مصوب"), true, true},
        {"albom", QStringLiteral("تحويل فايل کامل گزارش و آلبوم نقشه هاي طرح مصوب"), true, true},
        {"taeed", QStringLiteral("تاييد فايل تحويلي کامل گزارش و آلبوم"), true, true},
        {"chap", QStringLiteral("تحويل پرينت نهايي گزارش نقشه هاي طرح مصوب"), true, true},
        {"prin", QStringLiteral("تاييد پرينت نهايي گزارش"), true, true},
        {QStringLiteral("sahafi"),
         QStringLiteral("تحويل سي دي کامل مطالعات و نقشه هاي طرح مصوب جهت بررسي و تاييد نهايي قبل از صحافي"), true,
         true},
        {"nazar", QStringLiteral("اعلام نظر عامل چهارم در مورد سي دي کامل مطالعات و نقشه ها"), true,
         true},
        {QStringLiteral("asnad"),
         QStringLiteral("تحويل نهايي اسناد و مدارک کامل طرح (گزارش،آلبوم نقشه ها،لمينت سي دي)"), true, true},
        {"eblagh", QStringLiteral("ابلاغ طرح"), true, true},
    };
    return all;
}

std::vector<Step> stepsOf(bool later)
{
    // Returns a fresh filtered copy in catalogue order; stepColumns calls this on each use.
    std::vector<Step> out;
    for (const Step &s : steps())
        if (s.later == later)
            out.push_back(s);
    return out;
}

const QStringList &jobColumns()
{
    // These are the thirteen job columns. registerJob and editJob bind typed values in exactly
    // this order.
    static const QStringList columns = {"city",      "bakhsh",        "dehestan",      "rosta",      "cod",
                                        "harim",     "moshaver",      "moshaver_dat1", "moshaver_dat2",
                                        "tahvil_map", "amel4_no",     "amel4_dat",     "amel4_name"};
    return columns;
}

const QStringList &jobDateColumns()
{
    static const QStringList columns = {"moshaver_dat1", "moshaver_dat2", "amel4_dat"};
    return columns;
}

QStringList stepColumns(bool later)
{
    // Each step gives its column, then its date column when it has one, then its approval column.
    // The nazar step also adds nazar_cmt, which makes nazar_cmt a later-step column.
    QStringList columns;
    for (const Step &s : stepsOf(later)) {
        columns << s.column;
        if (s.hasDate)
            columns << s.dateColumn();
        columns << s.approvalColumn();
        if (s.column == QLatin1String("nazar"))
            columns << QStringLiteral("nazar_cmt");
    }
    return columns;
}

bool jobExists(const Db &db, const TypedTexts &typed)
{
    // The duplicate key is the typed county, village, consultant and contract start date.
    return typedKeyStored(db, QStringLiteral("moshaveran"),
                          {QStringLiteral("city"), QStringLiteral("rosta"), QStringLiteral("moshaver"),
                           QStringLiteral("moshaver_dat1")},
                          typed);
}

QStringList distinctOffices(const QStringList &offices)
{
    // Normalized, blank and repeated offices are dropped and first occurrences keep their order.
    // For example, ["A", "B", "A"] gives ["A", "B"] when normalizeInput leaves them unchanged.
    QStringList out;
    for (const QString &office : offices) {
        const QString o = normalizeInput(office);
        if (!o.isEmpty() && !out.contains(o))
            out << o;
    }
    return out;
}

qint64 registerJob(const Db &db, const TypedTexts &typed, const QStringList &offices, const QString &user)
{
    // Later step columns are inserted as empty strings, and then karbar takes the user. Values and
    // columns are built in the same order, so both must change together.
    const QStringList first = jobColumns() + stepColumns(false);
    const QStringList later = stepColumns(true);
    QVariantList values = typedValues(typed, first);
    for (qsizetype i = 0; i < later.size(); ++i)
        values << QString();
    values << user;
    const QStringList columns = first + later + QStringList{QStringLiteral("karbar")};
    qint64 id = 0;
    db.transaction([&] {
        id = db.insert(insertSql(QStringLiteral("moshaveran"), columns), values);
        addOffices(db, id, distinctOffices(offices));
        writeLog(db, user, logLine(QStringLiteral(" ثبت مشاوران جديد  "), typed.value("cod"), user));
    });
    return id;
}

bool editJob(const Db &db, qint64 id, const TypedTexts &typed, const QStringList &offices, const QString &user,
             const std::optional<QStringList> &shown)
{
    // `shown` holds the offices ticked when the window loaded. Example: shown is {A,B}, ticked now
    // is {A,C}, and stored now is {A,B,D}, with D added elsewhere. Then B is deleted, D is kept
    // because it was never shown, and C is added. With no shown list, the stored offices become
    // exactly the wanted ones.
    const QStringList wanted = distinctOffices(offices);
    bool found = false;
    db.transaction([&] {
        found = updateJobColumns(db, id, jobColumns() + stepColumns(false), typed);
        // When the job is gone, nothing else is written, not even the log, and the call returns
        // false.
        if (!found)
            return;
        QStringList stored;
        for (const QVariantList &r :
             db.select(QStringLiteral("SELECT edare FROM moshaveran_estelam WHERE moshaveran_id = ?"), {id}).rows)
            stored << r[0].toString();
        for (const QString &office : stored)
            if (!wanted.contains(office) && (!shown || shown->contains(office)))
                db.exec(QStringLiteral("DELETE FROM moshaveran_estelam WHERE moshaveran_id = ? AND edare = ?"),
                        {id, office});
        QStringList added;
        for (const QString &office : wanted)
            if (!stored.contains(office) && (!shown || !shown->contains(office)))
                added << office;
        addOffices(db, id, added);
        writeLog(db, user, logLine(QStringLiteral(" ويرايش مشاوران  "), typed.value("cod"), user));
    });
    return found;
}

bool saveLaterSteps(const Db &db, qint64 id, const TypedTexts &typed, const QString &user)
{
    bool found = false;
    db.transaction([&] {
        found = updateJobColumns(db, id, stepColumns(true), typed);
        if (!found)
            return;
        // The code for the log is read from the row, because the later-step texts do not carry it.
        const QString cod = db.scalar(QStringLiteral("SELECT cod FROM moshaveran WHERE id = ?"), {id}).toString();
        writeLog(db, user, logLine(QStringLiteral(" ويرايش مشاوران2  "), cod, user));
    });
    return found;
}

Row jobRow(const Db &db, qint64 id)
{
    const std::vector<Row> rows = db.rows(QStringLiteral("SELECT * FROM moshaveran WHERE id = ?"), {id});
    // An empty Row stands for a job that is not stored.
    return rows.empty() ? Row() : rows.front();
}

OfficeChoices officeChoices(const Db &db, qint64 id)
{
    OfficeChoices out;
    // Id 0 skips the stored offices. Ticked ones keep their insertion order, and each lookup
    // office not already ticked is listed once, unticked.
    if (id != 0)
        for (const QVariantList &r :
             db.select(QStringLiteral("SELECT edare FROM moshaveran_estelam WHERE moshaveran_id = ? ORDER BY id"), {id})
                 .rows)
            out.ticked << r[0].toString();
    for (const QString &office : lookupItems(db, officeList))
        if (!out.ticked.contains(office) && !out.unticked.contains(office))
            out.unticked << office;
    return out;
}

QStringList consultantNames(const Db &db)
{
    QStringList names;
    // Reads contractors other than id -1, in id order. A natural person gives "lname fname" and
    // any other contractor its company name. Blank or repeated names are skipped.
    for (const Row &c : db.rows(QStringLiteral("SELECT typ, lname, fname, comp_name FROM peymankaran WHERE id <> -1 "
                                               "ORDER BY id"))) {
        const QString name = isNaturalPerson(c)
            ? c.value("lname").toString() + QLatin1Char(' ') + c.value("fname").toString()
            : c.value("comp_name").toString();
        if (!name.trimmed().isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

JobDependents jobDependents(const Db &db, qint64 id)
{
    JobDependents d;
    // These are counts only; deleteQuestion puts them into the confirmation text.
    d.attachments =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM moshaveran_pic WHERE moshaveran_id = ?"), {id}).toInt();
    d.offices = db.scalar(QStringLiteral("SELECT COUNT(*) FROM moshaveran_estelam WHERE moshaveran_id = ?"), {id}).toInt();
    return d;
}

QString deleteQuestion(const JobDependents &d)
{
    return QStringLiteral("اين کار مشاور با %1 ضميمه و %2 اداره استعلام حذف شود؟").arg(d.attachments).arg(d.offices);
}

bool deleteJob(const Db &db, qint64 id, const QString &user)
{
    // The attachment and office tables, linked through moshaveran_id, are passed as dependents of
    // the job being deleted.
    return deleteLogged(db, QStringLiteral("moshaveran"), id,
                        {{"moshaveran_pic", "moshaveran_id"}, {"moshaveran_estelam", "moshaveran_id"}},
                        QStringLiteral(" حذف مشاوران  "), user);
}

}  // namespace bv::consultants
