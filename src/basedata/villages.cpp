/*
 * Reads and writes the village registry table abadiha. A single list of thirteen columns, typed
 * from the schema, sets the order used by validation, value binding, inserts, updates,
 * Village::values and export. Lookups turn a VillagePlace into one equality condition per level
 * that is set. Registering, editing and replacing check every value first, and then work inside
 * db.transaction. registerVillage, editVillage and removeVillage also write a log line with the
 * code. refreshVillageCoordinates copies the figures from abadiha into abadiha_xy, matching rows
 * by code.
 */
#include "villages.h"

#include "activitylog.h"
#include "conditions.h"
#include "money.h"
#include "persianlist.h"
#include "rowguard.h"
#include "rowsql.h"
#include "schema_tables.h"
#include "text.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace bv {

namespace {

// A column the schema lacks keeps the defaults: text, with width 0 meaning no length check.
struct Field {
    QString column;
    QString label;
    schema::ColType type = schema::ColType::NVarChar;
    int width = 0;
};

// The written columns with their labels and their types from the schema, so a
// value is checked against the column it goes to.
const std::vector<Field> &fields()
{
    // Built once, on first use. Its order has to match Village::values and fromValues, because
    // values are matched to columns by position. Throws if the schema has no abadiha table.
    static const std::vector<Field> all = [] {
        const Headings labels =
            withPlaceHeadings({"ostan", "city", "bakhsh", "dehestan", "rosta", "cod", "khanevar", "jamiyat"},
                              {{"zarib", QStringLiteral("ضريب منطقه")},
                               {"x", QStringLiteral("طول جغرافيايي (X)")},
                               {"y", QStringLiteral("عرض جغرافيايي (Y)")},
                               {"zaribMantaghe", QStringLiteral("ضريب استان")},
                               {"zaribDori", QStringLiteral("ضريب دوري")}});
        if (!schema::findTable("abadiha"))
            throw std::logic_error("abadiha is not in the schema");
        std::vector<Field> out;
        for (const char *name : {"ostan", "city", "bakhsh", "dehestan", "rosta", "khanevar", "zarib", "x", "y", "cod",
                                 "jamiyat", "zaribMantaghe", "zaribDori"}) {
            const QString column = QString::fromLatin1(name);
            Field f{column, labels.value(column)};
            if (const schema::Column *c = schema::findColumn("abadiha", column.toLatin1().constData())) {
                f.type = c->type;
                f.width = c->width;
            }
            out.push_back(f);
        }
        return out;
    }();
    return all;
}

const Field *fieldOf(const QString &column)
{
    // Matching ignores case, so "zaribmantaghe" finds zaribMantaghe.
    for (const Field &f : fields())
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const QString selectColumns = QStringLiteral(
    "id, ostan, city, bakhsh, dehestan, rosta, khanevar, zarib, x, y, cod, jamiyat, zaribMantaghe, zaribDori");

// A number of the registry: no grouping commas ("1,5" is no number); an empty
// text is the 0 the server always stored.
NumberReading registryNumber(const QString &text)
{
    // Grouping is refused, so "1,5" fails instead of being read as fifteen or one and a half.
    NumberReading r = readNumber(text, Grouping::Refused);
    if (r.fault == NumberReading::Fault::Empty)
        r.fault = NumberReading::Fault::None;
    return r;
}

QString levelColumn(VillageLevel level)
{
    switch (level) {
    case VillageLevel::Province: return QStringLiteral("ostan");
    case VillageLevel::County: return QStringLiteral("city");
    case VillageLevel::District: return QStringLiteral("bakhsh");
    case VillageLevel::RuralDistrict: return QStringLiteral("dehestan");
    case VillageLevel::Village: return QStringLiteral("rosta");
    case VillageLevel::Code: return QStringLiteral("cod");
    }
    // Reached only for a value outside the enum; the empty column name it returns matches nothing.
    return {};
}

void addPlace(Conditions &where, const VillagePlace &place)
{
    const std::pair<const std::optional<QString> *, VillageLevel> levels[] = {
        {&place.ostan, VillageLevel::Province},    {&place.city, VillageLevel::County},
        {&place.bakhsh, VillageLevel::District},   {&place.dehestan, VillageLevel::RuralDistrict},
        {&place.rosta, VillageLevel::Village},     {&place.cod, VillageLevel::Code}};
    for (const auto &[value, level] : levels)
        if (*value)
            where.compare(levelColumn(level), Conditions::Op::Equal, **value);
}

// The value bound for a column; an empty number is stored as 0, as the
// server always stored it. Only call after villageFieldError() passed.
QVariant bound(const Field &field, const QString &text)
{
    switch (field.type) {
    case schema::ColType::Int:
    case schema::ColType::Float: return registryNumber(text).value.toSql();
    // Text is bound exactly as given; fieldError has already checked its width.
    default: return text;
    }
}

QString fieldError(const Field &field, const QString &text)
{
    bool ok = true;
    switch (field.type) {
    case schema::ColType::Int: {
        const NumberReading r = registryNumber(text);
        // An Int column takes only a readable whole number within int range; for example,
        // "3000000000" fails because it exceeds INT_MAX.
        const std::optional<std::int64_t> n = r.ok() ? r.value.wholeValue() : std::nullopt;
        ok = n && *n >= INT_MIN && *n <= INT_MAX;
        break;
    }
    case schema::ColType::Float: ok = registryNumber(text).ok(); break;
    default:
        // Length is measured in QString characters, so a 51-character name fails a column of width
        // 50. The width message takes priority over the number message below.
        if (field.width > 0 && text.size() > field.width)
            return QStringLiteral("«%1» حداکثر %2 حرف مي پذيرد: %3").arg(field.label).arg(field.width).arg(text);
        break;
    }
    return ok ? QString() : QStringLiteral("مقدار «%1» براي «%2» عدد نيست").arg(text, field.label);
}

// The thirteen normalised values as bound, or the first error.
QString boundValues(const QStringList &values, QVariantList &out)
{
    out.clear();
    const std::vector<Field> &all = fields();
    for (size_t i = 0; i < all.size(); ++i) {
        // A missing position reads as empty and is therefore bound as 0 or as empty text. The text
        // is normalised before it is checked, so the stored value is the normalised one.
        const QString text = normalizeInput(values.value(int(i)));
        const QString error = fieldError(all[i], text);
        if (!error.isEmpty())
            return error;
        out << bound(all[i], text);
    }
    return {};
}

QString rowError(int row, const QString &error)
{
    return QStringLiteral("خطا در رديف %1 فايل اکسل: %2").arg(row).arg(error);
}

QString storedCode(const Db &db, qint64 id, bool *found)
{
    // `found` comes from whether a value came back, and callers read that as the row still
    // existing.
    const QVariant cod = db.scalar(QStringLiteral("SELECT cod FROM abadiha WHERE id = ?"), {id});
    *found = cod.isValid();
    return cod.toString();
}

}  // namespace

const QStringList &villageColumns()
{
    static const QStringList columns = [] {
        QStringList out;
        for (const Field &f : fields())
            out << f.column;
        return out;
    }();
    return columns;
}

QStringList Village::values() const
{
    return {ostan, city, bakhsh, dehestan, rosta, khanevar, zarib, x, y, cod, jamiyat, zaribMantaghe, zaribDori};
}

Village Village::fromValues(const QStringList &values, qint64 id)
{
    Village v;
    v.id = id;
    QString *targets[] = {&v.ostan, &v.city, &v.bakhsh, &v.dehestan, &v.rosta, &v.khanevar, &v.zarib,
                          &v.x,     &v.y,    &v.cod,    &v.jamiyat,  &v.zaribMantaghe, &v.zaribDori};
    // Exactly thirteen positions are read; missing ones become empty and extra ones are ignored.
    for (int i = 0; i < 13; ++i)
        *targets[i] = values.value(i);
    return v;
}

Village Village::fromRow(const ResultSet &rows, int row)
{
    QStringList values;
    // Cells are read by column name, so the query's column order does not matter here.
    for (const QString &column : villageColumns())
        values << cellText(rows.value(row, column));
    return fromValues(values, rows.value(row, QStringLiteral("id")).toLongLong());
}

VillagePlace placeOf(const Row &record)
{
    VillagePlace place;
    const std::pair<const char *, std::optional<QString> *> columns[] = {
        {"ostan", &place.ostan}, {"city", &place.city},   {"bakhsh", &place.bakhsh},
        {"dehestan", &place.dehestan}, {"rosta", &place.rosta}, {"cod", &place.cod}};
    for (const auto &[column, part] : columns)
        if (record.contains(QLatin1String(column)))
            *part = record.value(QLatin1String(column)).toString();
    return place;
}

QStringList villageChoices(const Db &db, VillageLevel level, const VillagePlace &within)
{
    const QString column = levelColumn(level);
    Conditions where(db.dialect());
    addPlace(where, within);
    where.fixed(column + QStringLiteral(" IS NOT NULL"));
    where.compare(column, Conditions::Op::NotEqual, QString(QLatin1String("")));
    QStringList out;
    // GROUP BY rather than DISTINCT: the collated ORDER BY is not in the select list.
    for (const QVariantList &r : db.select(QStringLiteral("SELECT %1 FROM abadiha").arg(column) + where.where()
                                               + QStringLiteral(" GROUP BY %1 ORDER BY %2")
                                                     .arg(column, db.dialect().persianOrder(column)),
                                           where.values())
                                     .rows)
        out << r[0].toString();
    return out;
}

std::optional<Village> firstVillage(const Db &db, const VillagePlace &place)
{
    Conditions where(db.dialect());
    addPlace(where, place);
    const ResultSet rows = db.select(
        db.dialect().firstRows(QStringLiteral("SELECT ") + selectColumns + QStringLiteral(" FROM abadiha")
                                   + where.where() + QStringLiteral(" ORDER BY id"),
                               1),
        where.values());
    if (rows.empty())
        return std::nullopt;
    return Village::fromRow(rows, 0);
}

Conditions villageConditions(const Dialect &dialect, const VillageFilters &filters)
{
    Conditions where(dialect);
    const std::pair<const std::optional<QString> *, const char *> order[] = {
        {&filters.ostan, "ostan"}, {&filters.cod, "cod"}, {&filters.city, "city"}, {&filters.rosta, "rosta"}};
    for (const auto &[value, column] : order)
        if (*value)
            where.contains(QLatin1String(column), normalizeInput(**value));
    return where;
}

QString villageCountSql(const Conditions &conditions)
{
    return QStringLiteral("SELECT COUNT(*) FROM abadiha") + conditions.where();
}

namespace {
// The registry's order: county, district, rural district, village, in Persian order.
const std::vector<const char *> placeOrder = {"city", "bakhsh", "dehestan", "rosta"};
}  // namespace

QString villageListSql(const Dialect &d, const Conditions &conditions)
{
    const Dialect::PersianListSql order = persianListSql(d, QStringLiteral("abadiha"), placeOrder);
    return QStringLiteral("SELECT ") + selectColumns + QStringLiteral(" FROM ") + order.from + conditions.where()
        + QStringLiteral(" ORDER BY ") + order.orderBy;
}

int countVillages(const Db &db, const VillageFilters &filters)
{
    const Conditions where = villageConditions(db.dialect(), filters);
    return db.scalar(villageCountSql(where), where.values()).toInt();
}

ListRows searchVillages(const Db &db, const VillageFilters &filters, int limit)
{
    const Conditions where = villageConditions(db.dialect(), filters);
    // The Persian sort keys for these columns are refreshed before listing, because the list is
    // ordered by them.
    refreshPersianKeys(db, QStringLiteral("abadiha"), placeOrder);
    const QString sql = villageListSql(db.dialect(), where);
    // A limit of 0 or less lists every match.
    return db.list(limit > 0 ? db.dialect().firstRows(sql, limit) : sql, where.values());
}

QString villageFieldError(const QString &column, const QString &text)
{
    const Field *field = fieldOf(column);
    // Only the thirteen registry columns are accepted; any other name is a caller error and
    // throws.
    if (!field)
        throw std::invalid_argument("not a village column: " + column.toStdString());
    return fieldError(*field, normalizeInput(text));
}

QString villageValueError(const QStringList &values, int row)
{
    QVariantList unused;
    const QString error = boundValues(values, unused);
    // Sheet rows are numbered from 1, so row 0 or below gives the bare error.
    return error.isEmpty() || row <= 0 ? error : rowError(row, error);
}

QString registerVillage(const Db &db, const Village &village, const QString &user)
{
    QVariantList values;
    const QString error = boundValues(village.values(), values);
    if (!error.isEmpty())
        return error;
    const QString ostan = normalizeInput(village.ostan), city = normalizeInput(village.city),
                  rosta = normalizeInput(village.rosta), cod = normalizeInput(village.cod);
    QString refusal;
    db.transaction([&] {
        // Both checks are on the code, which every other clerk's registration waits for.
        lockKey(db, QStringLiteral("abadiha"), {cod});
        // The exact same place and code gets its own message. Otherwise any row that already uses
        // the code refuses the registration.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM abadiha WHERE city = ? AND rosta = ? AND ostan = ? AND cod = ?"),
                      {city, rosta, ostan, cod})
                .toInt()
            > 0) {
            refusal = duplicateVillageMessage;
            return;
        }
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM abadiha WHERE cod = ?"), {cod}).toInt() > 0) {
            refusal = duplicateCodeOnRegister;
            return;
        }
        db.exec(insertSql(QStringLiteral("abadiha"), villageColumns()), values);
        writeLog(db, user, logLine(QStringLiteral(" ثبت کدآبادي جديد  "), cod, user));
    });
    // Empty when the village was registered.
    return refusal;
}

QString editVillage(const Db &db, qint64 id, const Village &village, const QString &user)
{
    QVariantList values;
    const QString error = boundValues(village.values(), values);
    if (!error.isEmpty())
        return error;
    const QString cod = normalizeInput(village.cod);
    QString refusal;
    db.transaction([&] {
        bool found = false;
        const QString own = storedCode(db, id, &found);
        if (!found) {
            refusal = villageGoneMessage;
            return;
        }
        // Keeping the row's own code is always allowed; a new code is refused if any row already
        // holds it.
        if (cod != own && db.scalar(QStringLiteral("SELECT COUNT(*) FROM abadiha WHERE cod = ?"), {cod}).toInt() > 0) {
            refusal = duplicateCodeOnEdit;
            return;
        }
        QStringList sets;
        for (const QString &column : villageColumns())
            sets << column + QStringLiteral(" = ?");
        // The id goes last, after the thirteen SET values in villageColumns order, to fill WHERE
        // id = ?.
        values << id;
        db.exec(QStringLiteral("UPDATE abadiha SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"),
                values);
        writeLog(db, user, logLine(QStringLiteral(" ويرايش آبادي  "), cod, user));
    });
    return refusal;
}

bool removeVillage(const Db &db, qint64 id, const QString &user)
{
    bool found = false;
    db.transaction([&] {
        const QString cod = storedCode(db, id, &found);
        // The code is read first because the log line names it; a row that is already gone writes
        // nothing and returns false.
        if (!found)
            return;
        db.exec(QStringLiteral("DELETE FROM abadiha WHERE id = ?"), {id});
        writeLog(db, user, logLine(QStringLiteral(" حذف آبادي  "), cod, user));
    });
    return found;
}

int renameCounty(const Db &db, const QList<qint64> &ids, const QString &name)
{
    int changed = 0;
    db.transaction([&] {
        Statement update = db.statement(QStringLiteral("UPDATE abadiha SET city = ? WHERE id = ?"));
        for (qint64 id : ids)
            changed += update.run({normalizeInput(name), id});
    });
    return changed;
}

QString replaceVillages(const Db &db, const SheetTable &sheet, const std::function<void(int)> &progress)
{
    if (sheet.columns.size() != villageColumns().size())
        return columnCountError;
    // Every row is checked before the registry is touched.
    std::vector<std::pair<int, QVariantList>> rows;
    rows.reserve(sheet.rows.size());
    for (size_t i = 0; i < sheet.rows.size(); ++i) {
        const QStringList &cells = sheet.rows[i];
        // With the heading on sheet row 1, the first data row (i = 0) is reported as row 2.
        const int sheetRow = sheet.headingRow + 1 + int(i);
        // Entirely blank rows are skipped and not counted in `progress`.
        if (std::all_of(cells.begin(), cells.end(), [](const QString &c) { return c.trimmed().isEmpty(); }))
            continue;
        QVariantList values;
        const QString error = boundValues(cells, values);
        if (!error.isEmpty())
            return rowError(sheetRow, error);
        rows.emplace_back(sheetRow, std::move(values));
    }
    int failedRow = 0;
    try {
        db.transaction([&] {
            db.exec(QStringLiteral("DELETE FROM abadiha"));
            Statement insert = db.statement(insertSql(QStringLiteral("abadiha"), villageColumns()));
            int done = 0;
            for (const auto &[sheetRow, values] : rows) {
                // The row is recorded before it is inserted, so a DbError raised by that insert
                // names it.
                failedRow = sheetRow;
                insert.run(values);
                if (progress)
                    progress(++done);
            }
            // Cleared after the loop, so an error raised after every insert has run is reported
            // without a row number.
            failedRow = 0;
        });
    } catch (const DbError &e) {
        return failedRow ? rowError(failedRow, e.text()) : e.text();
    }
    return {};
}

const Headings &villageExportHeadings()
{
    static const Headings headings =
        withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta", "cod", "khanevar", "jamiyat"}, {
        {"id", QStringLiteral("شناسه")},
        {"zarib", QStringLiteral("ضريب منطقه")},
        {"x", QStringLiteral("X")},
        {"y", QStringLiteral("Y")},
        // Unheaded columns keep their names as the database spells them.
        {"zaribmantaghe", QStringLiteral("zaribMantaghe")},
        {"zaribdori", QStringLiteral("zaribDori")},
    });
    return headings;
}

ResultSet villageExportRows(const ResultSet &listed)
{
    ResultSet out;
    std::vector<int> from;
    for (const QString &column : villageColumns()) {
        out.columns << column.toLower();
        // columnIndex gives a negative index for a column that is not listed, and its cells export
        // as null.
        from.push_back(listed.columnIndex(column));
    }
    out.rows.reserve(listed.rows.size());
    for (const QVariantList &row : listed.rows) {
        QVariantList values;
        for (int c : from)
            values << (c >= 0 ? row[c] : QVariant());
        out.rows.push_back(std::move(values));
    }
    return out;
}

int refreshVillageCoordinates(const Db &db)
{
    int refreshed = 0;
    db.transaction([&] {
        Statement update = db.statement(QStringLiteral(
            "UPDATE abadiha_xy SET x = ?, y = ?, khanevar = ?, zarib = ?, jamiyat = ?, zaribMantaghe = ?, zaribDori = ? "
            "WHERE cod = ?"));
        // Each distinct code in abadiha_xy takes the seven figures of the lowest-id abadiha row
        // with that code, and every abadiha_xy row with the code is updated. Codes with no
        // registry village are skipped.
        for (const QVariantList &xy : db.select(QStringLiteral("SELECT DISTINCT cod FROM abadiha_xy")).rows) {
            const ResultSet village = db.select(
                db.dialect().firstRows(QStringLiteral("SELECT x, y, khanevar, zarib, jamiyat, zaribMantaghe, zaribDori "
                                                      "FROM abadiha WHERE cod = ? ORDER BY id"),
                                       1),
                {xy[0]});
            if (village.empty())
                continue;
            // The seven selected figures followed by the code match the SET order and then WHERE
            // cod = ?.
            refreshed += update.run(village.rows.front() + QVariantList{xy[0]});
        }
    });
    return refreshed;
}

ResultSet villageCoordinateRows(const Db &db)
{
    return db.select(QStringLiteral("SELECT * FROM abadiha_xy ORDER BY id"));
}

bool provinceKnown(const Db &db, const QString &ostan, const QString &city)
{
    // True when at least one registry row has both this province and this county.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM abadiha WHERE ostan = ? AND city = ?"), {ostan, city}).toInt() > 0;
}

}  // namespace bv
