/*
 * Reads, checks and stores survey projects in table `naghshe`, keeps the matching study in
 * `borvinat` in step, and supplies the lists the project window offers. `readProject` turns typed
 * texts into column values in `projectColumns` order. `registerNewProject` refuses a duplicate; on
 * request it adds a study when none matches the study key, then inserts the project and log line
 * in one transaction. `editProject` updates the row and copies its built-up area to the matching
 * studies. A study matches on city, village, credit year, household count and plan type.
 */
#include "naghshe_project.h"

#include "activitylog.h"
#include "contractor_kinds.h"
#include "money.h"
#include "rowguard.h"
#include "rowsql.h"
#include "typed_row.h"
#include "text.h"

namespace bv::survey {

namespace {
// Labels of the numeric fields, for the message that names an unreadable one.
const QMap<QString, QString> &numberLabels()
{
    // Keys are `naghshe` column names; `readTypedRow` uses the label to name a column whose text
    // cannot be read as a number.
    static const QMap<QString, QString> labels = {
        {"khanevar", QStringLiteral("خانوار")},
        {"jamiyat", QStringLiteral("جمعيت")},
        {"zarib_mantaghe", QStringLiteral("ضريب منطقه")},
        {"prot_mablagh", QStringLiteral("مبلغ قرارداد")},
        {"masahat_por", QStringLiteral("مساحت بافت پر")},
        {"por_price", QStringLiteral("قيمت بافت پر")},
        {"masahat_khali", QStringLiteral("مساحت بافت خالي")},
        {"khali_price", QStringLiteral("قيمت بافت خالي")},
        {"tajhiz_mablagh", QStringLiteral("مبلغ تجهيز")},
        {"zarib_sobat", QStringLiteral("ضريب صعوبت نهايي")},
        {"zarib_kochaki", QStringLiteral("ضريب کوچکي نهايي")},
        {"pardakhti", QStringLiteral("هزينه نقشه برداري")},
        {"jarime", QStringLiteral("جريمه تاخير")},
        {"peymankar_id", QStringLiteral("پيمانکار")},
        {"masahat_por1", QStringLiteral("مساحت اوليه بافت پر")},
        {"masahat_khali1", QStringLiteral("مساحت اوليه بافت خالي")},
        {"zarib_sobat1", QStringLiteral("ضريب صعوبت اوليه")},
        {"zarib_kochaki1", QStringLiteral("ضريب کوچکي اوليه")},
        {"gps_mablagh", QStringLiteral("مبلغ GPS")},
    };
    return labels;
}

// The `borvinat` columns that tie a study to a project. `studyKeyValues` fills them in this same
// order and `allEqualSql` builds the condition from this list, so the two must change together.
const QStringList studyKey = {QStringLiteral("city"), QStringLiteral("rosta"), QStringLiteral("etebar_sal"),
                              QStringLiteral("khanevar"), QStringLiteral("tarh_typ")};

// A typed count; 0 when empty or not a whole number.
qlonglong count(const QString &text)
{
    // Digit grouping is accepted. Empty text, an unreadable text or a number with no whole value
    // all give 0.
    const NumberReading r = readNumber(text, Grouping::Allowed);
    return r.ok() ? qlonglong(r.value.wholeValue().value_or(0)) : 0;
}

// A typed area or coefficient, "/" read as the point; 0 when it cannot be read.
Decimal measure(QString text)
{
    // "12/5" reads as 12.5. Grouping is refused, so a grouped text reads as 0.
    const NumberReading r = readNumber(text.replace(QLatin1Char('/'), QLatin1Char('.')), Grouping::Refused);
    return r.ok() ? r.value : Decimal();
}

// The study key's values from a project: the credit year is the study's `etebar_sal`.
QVariantList studyKeyValues(const TypedTexts &typed)
{
    // Order follows `studyKey`: the project's `tamin_sal` fills the `etebar_sal` slot, and
    // `khanevar` is compared as a count, not as typed text.
    return {typed.value(QStringLiteral("city")), typed.value(QStringLiteral("rosta")),
            typed.value(QStringLiteral("tamin_sal")), count(typed.value(QStringLiteral("khanevar"))),
            typed.value(QStringLiteral("tarh_typ"))};
}
}  // namespace

const QStringList &projectColumns()
{
    static const QStringList columns = {
        "ostan", "city", "bakhsh", "dehestan", "rosta", "khanevar", "jamiyat", "zarib_mantaghe", "cod", "y", "x",
        "tarh_typ", "jalase_dat", "prot_no", "prot_dat1", "prot_mablagh", "peymankar", "prot_tim", "prot_dat2",
        "tamin_loc", "tamin_sal", "paper_no", "paper_dat", "tahvil_dat1", "checklist_dat", "tahvil_dat2",
        "masahat_por", "por_price", "status_typ", "masahat_khali", "khali_price", "status_dat", "tajhiz_mablagh",
        "zarib_sobat", "zarib_kochaki", "pardakhti", "hosn_dat", "scale", "jarime", "peymankar_id", "masahat_por1",
        "masahat_khali1", "zarib_sobat1", "zarib_kochaki1", "cmt", "tamdid_dat", "darsad_inc", "hosn_paper_dat",
        "gps_mablagh", "status", "prot_typ"};
    return columns;
}

RowValues readProject(const TypedTexts &typed)
{
    // Empty numeric fields read as zero. Column types and text lengths come from table `naghshe`.
    const RowValues read = readTypedRow(QStringLiteral("naghshe"), projectColumns(), typed, numberLabels(), EmptyNumber::Zero);
    // The delay percent is checked only when every field was read. `jarime` is found by its
    // position in `projectColumns`, the order the values follow.
    if (read.error.isEmpty()
        && !delayPercentValid(Decimal::fromVariant(read.values.value(projectColumns().indexOf(QStringLiteral("jarime"))))))
        return {read.values, delayPercentMessage};
    return {read.values, read.error};
}

bool delayPercentValid(const Decimal &percent)
{
    // The allowed range is 0 to 100 inclusive: 100 passes, while -1 and 100.01 fail.
    return !percent.isNegative() && percent <= Decimal(100);
}

QString storedText(const QString &column, const QVariant &value)
{
    return storedColumnText(QStringLiteral("naghshe"), column, value);
}

bool projectExists(const Db &db, const TypedTexts &typed)
{
    // A project counts as a duplicate when city, village, contract number and contractor name all
    // equal the typed ones.
    return typedKeyStored(db, QStringLiteral("naghshe"),
                          {QStringLiteral("city"), QStringLiteral("rosta"), QStringLiteral("prot_no"),
                           QStringLiteral("peymankar")},
                          typed);
}

bool studyExists(const Db &db, const TypedTexts &typed)
{
    return matchingStudy(db, typed).has_value();
}

std::optional<MatchingStudy> matchingStudy(const Db &db, const TypedTexts &typed)
{
    // With several matching studies, ORDER BY id returns the one with the lowest id.
    const ResultSet rows = db.select(QStringLiteral("SELECT id, cod FROM borvinat WHERE ") + allEqualSql(studyKey)
                                         + QStringLiteral(" ORDER BY id"),
                                     studyKeyValues(typed));
    if (rows.empty())
        return std::nullopt;
    return MatchingStudy{rows.rows[0][0].toLongLong(), rows.rows[0][1].toString()};
}

void insertStudy(const Db &db, const TypedTexts &typed, const QString &user)
{
    // The project's code becomes the study's `cod` and is written in the log line.
    const QString code = typed.value(QStringLiteral("cod"));
    // The study's columns taken from the project, by study column.
    const QMap<QString, QVariant> taken = {
        {"ostan", typed.value("ostan")}, {"city", typed.value("city")}, {"bakhsh", typed.value("bakhsh")},
        {"dehestan", typed.value("dehestan")}, {"rosta", typed.value("rosta")},
        {"khanevar", count(typed.value("khanevar"))}, {"cod", code}, {"x", typed.value("x")},
        {"y", typed.value("y")}, {"jamiyat", count(typed.value("jamiyat"))}, {"etebar_sal", typed.value("tamin_sal")},
        {"tamin_loc", typed.value("tamin_loc")}, {"tarh_typ", typed.value("tarh_typ")},
        {"naghshe_moshaver_name", typed.value("peymankar")}, {"naghshe_tahvil_dat2", typed.value("prot_dat1")}};
    // Every other column is an empty text or 0, never NULL: the studies
    // windows and letters read them as they read a study entered by hand.
    QStringList columns;
    QVariantList values;
    // Walks the `borvinat` schema so each inserted column gets a value from the project or a
    // neutral one.
    for (const schema::Column &c : schema::findTable("borvinat")->columns) {
        const QString name = QString::fromLatin1(c.name);
        QVariant value;
        switch (c.type) {
        case schema::ColType::IntIdentity:
        case schema::ColType::BigIdentity:
        case schema::ColType::Image:
        case schema::ColType::DateTimeNow:
        // Identity, image and date-time columns are left out of the insert.
        case schema::ColType::DateTime: continue;
        case schema::ColType::NVarChar:
        case schema::ColType::NText: {
            // A null text would be bound as NULL.
            const QString text = taken.value(name.toLower()).toString();
            value = text.isNull() ? QStringLiteral("") : text;
            break;
        }
        // Numeric columns not taken from the project get 0.
        default: value = taken.value(name.toLower(), 0); break;
        }
        columns << name;
        values << value;
    }
    // Column names and values were appended in step, in schema order.
    db.exec(insertSql(QStringLiteral("borvinat"), columns), values);
    writeLog(db, user, logLine(QStringLiteral(" ثبت مطالعه جديد از بخش نقشه "), code, user));
}

qint64 registerProject(const Db &db, const TypedTexts &typed, const RowValues &values, const QString &user,
                       bool withStudy)
{
    const QString code = typed.value(QStringLiteral("cod"));
    qint64 id = 0;
    // The project, its log line and the optional study commit together or not at all.
    db.transaction([&] {
        // `values.values` must be in `projectColumns` order, as `readProject` produced them.
        id = db.insert(insertSql(QStringLiteral("naghshe"), projectColumns()), values.values);
        writeLog(db, user, logLine(QStringLiteral(" ثبت نقشه جديد  "), code, user));
        if (!withStudy)
            return;
        insertStudy(db, typed, user);
    });
    return id;
}

NewProject registerNewProject(const Db &db, const TypedTexts &typed, const RowValues &values, const QString &user,
                              bool wantsStudy)
{
    NewProject p;
    // `insertUnlessDuplicate` returns false when `projectExists` holds, so `duplicate` is set and
    // the register step is not reached.
    p.duplicate = !insertUnlessDuplicate(
        db, QStringLiteral("naghshe"), {}, [&] { return projectExists(db, typed); },
        [&] {
            if (wantsStudy) {
                // The study table is locked before the study check, so the check and the study
                // insert run under the lock.
                lockKey(db, QStringLiteral("borvinat"), {});
                p.studyTaken = studyExists(db, typed);
            }
            // A study is added only when wanted and none matches; `studyTaken` tells the caller
            // that one already existed.
            p.id = registerProject(db, typed, values, user, wantsStudy && !p.studyTaken);
        });
    return p;
}

void editProject(const Db &db, qint64 id, const TypedTexts &typed, const RowValues &values, const QString &user)
{
    QVariantList bound = values.values;
    // The id is bound last, after the column values, as `updateByIdSql` expects.
    bound << id;
    db.transaction([&] {
        db.exec(updateByIdSql(QStringLiteral("naghshe"), projectColumns()), bound);
        // The built-up area goes to every study matching the edited key, read with "/" as the
        // point and 0 when unreadable. A changed key field therefore reaches the studies of the
        // new key, not the old.
        QVariantList sync = {measure(typed.value(QStringLiteral("masahat_por"))).toSql()};
        sync << studyKeyValues(typed);
        db.exec(QStringLiteral("UPDATE borvinat SET masahat = ? WHERE ") + allEqualSql(studyKey), sync);
        writeLog(db, user, logLine(QStringLiteral(" ويرايش نقشه  "), typed.value(QStringLiteral("cod")), user));
    });
}

void normaliseNames(const Db &db, const QString &column)
{
    static const QStringList allowed = {QStringLiteral("city"), QStringLiteral("bakhsh"), QStringLiteral("dehestan"),
                                        QStringLiteral("rosta")};
    // Only these four names are formatted into the SQL as a column name.
    if (!allowed.contains(column))
        return;
    // Arabic kaf (U+0643) is replaced by keheh (U+06A9), the Persian form, so names spelled either
    // way compare equal.
    const QString arabicKaf = QString(QChar(0x0643));
    const QString keheh = QString(QChar(0x06A9));
    QStringList tables = {QStringLiteral("abadiha")};
    // City and village names live only in `abadiha`; district names are also copied into
    // `naghshe`.
    if (column == QLatin1String("bakhsh") || column == QLatin1String("dehestan"))
        tables << QStringLiteral("naghshe");
    db.transaction([&] {
        for (const QString &table : tables)
            db.exec(QStringLiteral("UPDATE %1 SET %2 = REPLACE(%2, ?, ?) WHERE %2 LIKE ?").arg(table, column),
                    {arabicKaf, keheh, QStringLiteral("%") + arabicKaf + QStringLiteral("%")});
    });
}

QStringList scaleChoices(const Db &db)
{
    return db.column(QStringLiteral("SELECT DISTINCT scale FROM naghshe_meghyas ORDER BY scale"));
}

QStringList contractorChoices(const Db &db)
{
    QStringList names;
    // Contractors are listed in id order: a natural person as "family given", a legal person by
    // company name. Any other kind is skipped.
    for (const Row &c : db.rows(QStringLiteral("SELECT typ, fname, lname, comp_name FROM peymankar ORDER BY id"))) {
        const QString kind = c.value(QStringLiteral("typ")).toString();
        if (kind == naturalPerson)
            names << c.value(QStringLiteral("lname")).toString() + QLatin1Char(' ') + c.value(QStringLiteral("fname")).toString();
        else if (kind == legalPerson)
            names << c.value(QStringLiteral("comp_name")).toString();
    }
    return names;
}

QStringList registeredContractNumbers(const Db &contracts)
{
    // A contracts database that is not open gives an empty list instead of an error.
    if (!contracts.isOpen())
        return {};
    return contracts.column(QStringLiteral("SELECT num FROM prot ORDER BY num"));
}

std::optional<ScalePrices> scalePrices(const Db &db, qlonglong scale)
{
    const ResultSet r = db.select(
        QStringLiteral("SELECT por_price, khali_price FROM naghshe_meghyas WHERE scale = ? ORDER BY id"), {scale});
    // With several rows for one scale the lowest id wins; an unknown scale gives nullopt.
    if (r.empty())
        return std::nullopt;
    return ScalePrices{Money::fromVariant(r.rows[0][0]).plain(), Money::fromVariant(r.rows[0][1]).plain()};
}

std::optional<QString> registeredNumber(const QStringList &numbers, const QString &typed)
{
    // Both sides are normalised before comparing, but the stored spelling is returned. An empty
    // typed number never matches.
    const QString wanted = normalizeInput(typed);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QString &number : numbers)
        if (normalizeInput(number) == wanted)
            return number;
    return std::nullopt;
}

std::optional<Row> registeredContract(const Db &contracts, const QString &number)
{
    if (!contracts.isOpen())
        return std::nullopt;
    // Only the first row with the number is used.
    const std::vector<Row> rows = contracts.rows(
        QStringLiteral("SELECT pdate, mablagh, name, ptime, engheza, etebar, salemali FROM prot WHERE num = ?"), {number});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<QString> contractorNameOf(const Db &db, qint64 id)
{
    const std::vector<Row> rows =
        db.rows(QStringLiteral("SELECT typ, fname, lname, comp_name FROM peymankar WHERE id = ?"), {id});
    if (rows.empty())
        return std::nullopt;
    // A missing id gives nullopt; otherwise the name comes from `contractorDisplayName`.
    return contractorDisplayName(rows.front());
}

}  // namespace bv::survey
