#include "dialect.h"

#include "text.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace bv {

using schema::ColType;

QString Dialect::columnDefinition(const schema::Column &column) const
{
    return QString::fromLatin1(column.name) + QLatin1Char(' ') + columnType(column);
}

QString Dialect::createTable(const schema::Table &table) const
{
    QStringList parts;
    for (const schema::Column &column : table.columns)
        parts << columnDefinition(column);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(table.name), parts.join(QStringLiteral(", ")));
}

QString Dialect::addColumn(const QString &table, const schema::Column &column) const
{
    return QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, columnDefinition(column));
}

QString Dialect::widenColumn(const QString &, const schema::Column &) const
{
    return {};
}

QString Dialect::textWidthsSql(bool) const
{
    return {};
}

namespace {
bool isPersian(const schema::Index &index, const char *column)
{
    return std::any_of(index.persian.begin(), index.persian.end(), [&](const char *p) { return qstrcmp(p, column) == 0; });
}
}  // namespace

QString Dialect::createIndex(const QString &table, const schema::Index &index) const
{
    QStringList columns;
    for (const char *c : index.columns) {
        const QString column = QString::fromLatin1(c);
        if (index.expressions)
            columns << QLatin1Char('(') + column + QLatin1Char(')');
        else
            columns << (isPersian(index, c) ? persianOrder(column) : column);
    }
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(QString::fromLatin1(index.name), table, columns.join(QStringLiteral(", ")));
}

QString Dialect::returningId(const QString &) const
{
    return {};
}

QString Dialect::firstRows(const QString &selectBody, int n) const
{
    return selectBody + QStringLiteral(" LIMIT ") + QString::number(n);
}

QString Dialect::concat(const QString &a, const QString &b) const
{
    return a + QStringLiteral(" || ") + b;
}

QString Dialect::quoteIdentifier(const QString &name) const
{
    QString doubled = name;
    return QLatin1Char('"') + doubled.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool Dialect::prepareConnection(QSqlDatabase &, QString *) const
{
    return true;
}

Dialect::PersianListSql Dialect::persianList(const QString &table, const schema::Index &index) const
{
    QStringList terms;
    for (const char *c : index.columns) {
        const QString column = table + QLatin1Char('.') + QString::fromLatin1(c);
        terms << (isPersian(index, c) ? persianOrder(column) : column);
    }
    return {table, terms.join(QStringLiteral(", "))};
}

QStringList Dialect::createPersianKeys(const QString &, const schema::Index &) const
{
    return {};
}

std::optional<Dialect::PersianKeyUpkeep> Dialect::persianKeyUpkeep(const QString &, const schema::Index &) const
{
    return std::nullopt;
}

namespace {
// The marker before a searched text, and the column's value folded in SQL as
// searchFold() folds typed text; `literal` writes a text constant.
const QString partMarker = QStringLiteral("^^");

QString foldedValue(const QString &column, const std::function<QString(const QString &)> &literal)
{
    QString expression = QStringLiteral("COALESCE(%1, %2)").arg(column, literal(QString()));
    for (const auto &[from, to] : searchFoldPairs())
        expression = QStringLiteral("REPLACE(%1, %2, %3)").arg(expression, literal(from), literal(to));
    return expression;
}

QString plainLiteral(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}
}  // namespace

QStringList Dialect::createPartSearch(const QString &, const schema::PartSearch &, bool) const
{
    return {};
}

Dialect::PartSearchSql Dialect::partSearch(const QString &table, const schema::PartSearch &, const QString &column) const
{
    return {{}, concat(plainLiteral(partMarker), foldedValue(table + QLatin1Char('.') + column, plainLiteral))};
}

QStringList Dialect::lockedRowRead(const QString &table, const QString &columns, const QString &key) const
{
    return {QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? FOR UPDATE").arg(columns, table, key)};
}

QString Dialect::keyLock(const QString &) const
{
    return QStringLiteral("SELECT pg_advisory_xact_lock(?)");
}

namespace {

QString nvarchar(const schema::Column &c, const char *kind)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(kind)).arg(c.width);
}

// The widths of the text columns of the tables in `schema` (an expression
// naming the connection's own schema), from the standard catalogue views.
QString textWidthsIn(const QString &schema, bool oneColumn)
{
    QString sql = QStringLiteral("SELECT LOWER(table_name), LOWER(column_name), character_maximum_length "
                                 "FROM information_schema.columns WHERE table_schema = %1 "
                                 "AND character_maximum_length IS NOT NULL")
                      .arg(schema);
    if (oneColumn)
        sql += QStringLiteral(" AND LOWER(table_name) = LOWER(?) AND LOWER(column_name) = LOWER(?)");
    return sql;
}

// The ICU sort key of UTF-8 text in Persian order (digit runs by value), the
// order QCollator gives for the same locale: byte order of two keys is the
// order of their texts. Each key ends with its only zero byte.
UCollator *persianCollator()
{
    thread_local UCollator *collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open("fa_IR", &status);
        ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        return c;
    }();
    return collator;
}

// What made the keys kept in a file: another ICU may order some texts
// otherwise, and keys of two makers side by side would list rows out of order.
QString persianKeyMaker()
{
    UVersionInfo version;
    ucol_getVersion(persianCollator(), version);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, text);
    return QStringLiteral("fa_IR numeric, ICU collator %1, row key 1").arg(QLatin1String(text));
}

const QByteArray &persianTextKey(const char *utf8, int size)
{
    UCollator *collator = persianCollator();
    // Lists repeat the same few counties and villages: their keys are kept,
    // by the text as stored, which is converted to UTF-16 only for a new key.
    thread_local QHash<QByteArray, QByteArray> keys;
    const QByteArray bytes = QByteArray::fromRawData(utf8, size);
    auto found = keys.constFind(bytes);
    if (found == keys.constEnd()) {
        const QString text = QString::fromUtf8(bytes);
        const auto *utf16 = reinterpret_cast<const UChar *>(text.utf16());
        const int length = int(text.size());
        QByteArray key(ucol_getSortKey(collator, utf16, length, nullptr, 0), Qt::Uninitialized);
        ucol_getSortKey(collator, utf16, length, reinterpret_cast<uint8_t *>(key.data()), int(key.size()));
        if (keys.size() >= 100000)
            keys.clear();
        found = keys.insert(QByteArray(utf8, size), key);
    }
    return *found;
}

void persianKey(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
        // Nulls and numbers keep their place before every text.
        sqlite3_result_value(context, args[0]);
        return;
    }
    const QByteArray &key = persianTextKey(reinterpret_cast<const char *>(sqlite3_value_text(args[0])),
                                           sqlite3_value_bytes(args[0]));
    sqlite3_result_blob(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// One key for several values, ordered as the values one after another in
// Persian order would be (nulls, then numbers, then texts, as SQLite orders
// them): each value adds a byte of its kind, then a number its eight bytes in
// order, a text its key up to and with its closing zero.
void persianRowKey(sqlite3_context *context, int count, sqlite3_value **args)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_value_type(args[i])) {
        case SQLITE_NULL: out += '\x01'; break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double value = sqlite3_value_double(args[i]);
            quint64 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            // Negative numbers below the positive ones, each in its order.
            bits = (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
            out += '\x02';
            for (int shift = 56; shift >= 0; shift -= 8)
                out += char(bits >> shift);
            break;
        }
        default:
            out += '\x03';
            out += persianTextKey(reinterpret_cast<const char *>(sqlite3_value_text(args[i])),
                                  sqlite3_value_bytes(args[i]));
            break;
        }
    }
    sqlite3_result_blob(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// The table of a Persian order's keys on SQLite.
QString keyTable(const schema::Index &index)
{
    return QString::fromLatin1(index.name) + QStringLiteral("_keys");
}

bool keyable(const schema::Index &index)
{
    return index.keptAsKeys && !index.persian.empty() && index.columns.size() == index.persian.size() + 1
        && qstrcmp(index.columns.back(), "id") == 0
        && std::equal(index.persian.begin(), index.persian.end(), index.columns.begin(),
                      [](const char *a, const char *b) { return qstrcmp(a, b) == 0; });
}

// SQLite: the Persian order is a key made once per row by the function
// "fa_key", registered on each connection (a collation would collate the
// same two texts again at every comparison of a sort).
class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::SQLite; }
    QString driver() const override { return QStringLiteral("QSQLITE"); }
    QString columnType(const schema::Column &c) const override
    {
        switch (c.type) {
        case ColType::IntIdentity:
        case ColType::BigIdentity: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColType::Int:
        case ColType::BigInt: return QStringLiteral("INTEGER");
        case ColType::NVarChar: return nvarchar(c, "VARCHAR");
        case ColType::NText: return QStringLiteral("TEXT");
        case ColType::Float:
        case ColType::Real: return QStringLiteral("REAL");
        case ColType::Money: return QStringLiteral("NUMERIC");
        case ColType::Bit: return QStringLiteral("INTEGER");
        case ColType::Image: return QStringLiteral("BLOB");
        case ColType::DateTimeNow: return QStringLiteral("DATETIME DEFAULT CURRENT_TIMESTAMP");
        case ColType::DateTime: return QStringLiteral("DATETIME");
        }
        return {};
    }
    QString createIndex(const QString &table, const schema::Index &index) const override
    {
        // The key function exists only on this program's connections: an
        // index using it would leave the file unwritable by every other tool.
        if (!index.persian.empty())
            return {};
        return Dialect::createIndex(table, index).replace(QStringLiteral("CREATE INDEX "),
                                                          QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    }
    QString persianOrder(const QString &e) const override { return QStringLiteral("fa_key(") + e + QLatin1Char(')'); }
    // A list in Persian order walks the index of its keys rather than making
    // and sorting the key of every row before its first row comes out.
    PersianListSql persianList(const QString &table, const schema::Index &index) const override
    {
        if (!keyable(index))
            return Dialect::persianList(table, index);
        const QString keys = keyTable(index);
        return {QStringLiteral("%1 CROSS JOIN %2 ON %2.id = %1.row_id").arg(keys, table),
                QStringLiteral("%1.sort_key, %1.row_id").arg(keys)};
    }
    // A row written by any tool has its key cleared by the triggers, which
    // need no function of this program; the key is made before the next list.
    QStringList createPersianKeys(const QString &table, const schema::Index &index) const override
    {
        if (!keyable(index))
            return {};
        const QString keys = keyTable(index);
        QStringList columns;
        for (const char *c : index.persian)
            columns << QString::fromLatin1(c);
        const QString clear = QStringLiteral("INSERT OR REPLACE INTO %1 (row_id, sort_key) VALUES (new.id, NULL);").arg(keys);
        const QString drop = QStringLiteral("DELETE FROM %1 WHERE row_id = old.id;").arg(keys);
        return {QStringLiteral("CREATE TABLE IF NOT EXISTS persian_keys_made (key_table TEXT PRIMARY KEY, maker TEXT)"),
                QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (row_id INTEGER PRIMARY KEY, sort_key BLOB)").arg(keys),
                QStringLiteral("CREATE INDEX IF NOT EXISTS %1_order ON %1 (sort_key, row_id)").arg(keys),
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_insert AFTER INSERT ON %2 BEGIN %3 END").arg(keys, table, clear),
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_update AFTER UPDATE OF id, %2 ON %3 BEGIN %4 %5 END")
                    .arg(keys, columns.join(QStringLiteral(", ")), table, drop, clear),
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_delete AFTER DELETE ON %2 BEGIN %3 END").arg(keys, table, drop)};
    }
    std::optional<PersianKeyUpkeep> persianKeyUpkeep(const QString &table, const schema::Index &index) const override
    {
        if (!keyable(index))
            return std::nullopt;
        const QString keys = keyTable(index);
        QStringList columns;
        for (const char *c : index.persian)
            columns << table + QLatin1Char('.') + QString::fromLatin1(c);
        return PersianKeyUpkeep{
            QStringLiteral("SELECT (SELECT COUNT(*) FROM %1) <> (SELECT COUNT(*) FROM %2), "
                           "EXISTS (SELECT 1 FROM %2 WHERE sort_key IS NULL), "
                           "(SELECT maker FROM persian_keys_made WHERE key_table = ?)")
                .arg(table, keys),
            keys,
            persianKeyMaker(),
            {QStringLiteral("DELETE FROM %1 WHERE row_id NOT IN (SELECT id FROM %2)").arg(keys, table),
             QStringLiteral("INSERT INTO %1 (row_id) SELECT id FROM %2 WHERE id NOT IN (SELECT row_id FROM %1)").arg(keys, table)},
            QStringLiteral("UPDATE %1 SET sort_key = NULL").arg(keys),
            QStringLiteral("UPDATE %1 SET sort_key = (SELECT fa_row_key(%2) FROM %3 WHERE %3.id = %1.row_id) "
                           "WHERE sort_key IS NULL")
                .arg(keys, columns.join(QStringLiteral(", ")), table),
            QStringLiteral("INSERT OR REPLACE INTO persian_keys_made (key_table, maker) VALUES (?, ?)")};
    }
    // A trigram search table beside the table, keyed by its rowid and kept by
    // three triggers; every tool that writes the file keeps it too.
    QStringList createPartSearch(const QString &table, const schema::PartSearch &search, bool fresh) const override
    {
        const QString name = QString::fromLatin1(search.name);
        QStringList columns, rowValues, newValues;
        for (const char *c : search.columns) {
            const QString column = QString::fromLatin1(c);
            columns << column;
            rowValues << concat(plainLiteral(partMarker), foldedValue(column, plainLiteral));
            newValues << concat(plainLiteral(partMarker), foldedValue(QStringLiteral("new.") + column, plainLiteral));
        }
        const QString list = columns.join(QStringLiteral(", "));
        const QString insertNew = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.id, %3);")
                                      .arg(name, list, newValues.join(QStringLiteral(", ")));
        const QString deleteOld = QStringLiteral("DELETE FROM %1 WHERE rowid = old.id;").arg(name);
        QStringList statements = {
            QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, tokenize = 'trigram')").arg(name, list)};
        if (fresh)
            statements << QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT id, %3 FROM %4")
                              .arg(name, list, rowValues.join(QStringLiteral(", ")), table);
        statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_insert AFTER INSERT ON %2 BEGIN %3 END")
                          .arg(name, table, insertNew)
                   << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_delete AFTER DELETE ON %2 BEGIN %3 END")
                          .arg(name, table, deleteOld)
                   << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_update AFTER UPDATE OF id, %2 ON %3 BEGIN %4 %5 END")
                          .arg(name, list, table, deleteOld, insertNew);
        return statements;
    }
    PartSearchSql partSearch(const QString &table, const schema::PartSearch &search, const QString &column) const override
    {
        const QString name = QString::fromLatin1(search.name);
        return {QStringLiteral(" JOIN %1 ON %1.rowid = %2.id").arg(name, table), name + QLatin1Char('.') + column};
    }
    bool prepareConnection(QSqlDatabase &db, QString *error) const override
    {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
            if (error)
                *error = QStringLiteral("no SQLite handle");
            return false;
        }
        sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
        if (sqlite3_create_function(h, "fa_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, persianKey, nullptr,
                                    nullptr)
                != SQLITE_OK
            || sqlite3_create_function(h, "fa_row_key", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, persianRowKey,
                                       nullptr, nullptr)
                != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        return true;
    }
    // SQLite locks the whole file: a first write takes the writer's lock, so two
    // clerks cannot both read the old row and then both write.
    QStringList lockedRowRead(const QString &table, const QString &columns, const QString &key) const override
    {
        return {QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(table, key),
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns, table, key)};
    }
    // Every writer waits for the file's write lock, which a first write takes
    // even when it changes no row; the key only keeps the statement alike.
    QString keyLock(const QString &table) const override
    {
        return QStringLiteral("DELETE FROM %1 WHERE 1 = 0 AND ? IS NOT NULL").arg(table);
    }
};

// PostgreSQL: an ICU collation "fa" created in the database when missing.
class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    QString driver() const override { return QStringLiteral("QPSQL"); }
    QString columnType(const schema::Column &c) const override
    {
        switch (c.type) {
        case ColType::IntIdentity: return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        case ColType::BigIdentity: return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        case ColType::Int: return QStringLiteral("INTEGER");
        case ColType::BigInt: return QStringLiteral("BIGINT");
        case ColType::NVarChar: return nvarchar(c, "VARCHAR");
        case ColType::NText: return QStringLiteral("TEXT");
        case ColType::Float: return QStringLiteral("DOUBLE PRECISION");
        case ColType::Real: return QStringLiteral("REAL");
        case ColType::Money: return QStringLiteral("NUMERIC(19,4)");
        case ColType::Bit: return QStringLiteral("SMALLINT");
        case ColType::Image: return QStringLiteral("BYTEA");
        case ColType::DateTimeNow: return QStringLiteral("TIMESTAMP DEFAULT CURRENT_TIMESTAMP");
        case ColType::DateTime: return QStringLiteral("TIMESTAMP");
        }
        return {};
    }
    QString addColumn(const QString &table, const schema::Column &column) const override
    {
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDefinition(column));
    }
    QString widenColumn(const QString &table, const schema::Column &column) const override
    {
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
            .arg(table, QString::fromLatin1(column.name), columnType(column));
    }
    QString textWidthsSql(bool oneColumn) const override
    {
        return textWidthsIn(QStringLiteral("current_schema()"), oneColumn);
    }
    QString createIndex(const QString &table, const schema::Index &index) const override
    {
        return Dialect::createIndex(table, index).replace(QStringLiteral("CREATE INDEX "),
                                                          QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    }
    QString returningId(const QString &idColumn) const override
    {
        return QStringLiteral(" RETURNING ") + idColumn;
    }
    // One translate() in place of three replacements, as the index holds it.
    static QString searched(const QString &column)
    {
        QString from, to;
        for (const auto &[f, t] : searchFoldPairs()) {
            from += f;
            to += t;
        }
        return QStringLiteral("'%1' || translate(COALESCE(%2, ''), '%3', '%4')").arg(partMarker, column, from, to);
    }
    QString persianOrder(const QString &e) const override { return e + QStringLiteral(" COLLATE \"fa\""); }
    // A trigram index on each column's searched text; a query that writes the
    // same expression uses it.
    QStringList createPartSearch(const QString &table, const schema::PartSearch &search, bool) const override
    {
        QStringList statements = {QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")};
        for (const char *c : search.columns) {
            const QString column = QString::fromLatin1(c);
            statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2 ON %3 USING gin ((%4) gin_trgm_ops)")
                              .arg(QString::fromLatin1(search.name), column, table, searched(column));
        }
        return statements;
    }
    PartSearchSql partSearch(const QString &table, const schema::PartSearch &, const QString &column) const override
    {
        return {{}, searched(table + QLatin1Char('.') + column)};
    }
    bool prepareConnection(QSqlDatabase &db, QString *error) const override
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'fa'"))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        if (q.next())
            return true;
        if (!q.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS fa (provider = icu, locale = 'fa-IR')"))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        return true;
    }
};

class SqlServerDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::SqlServer; }
    QString driver() const override { return QStringLiteral("QODBC"); }
    QString columnType(const schema::Column &c) const override
    {
        switch (c.type) {
        case ColType::IntIdentity: return QStringLiteral("INT IDENTITY(1,1) PRIMARY KEY");
        case ColType::BigIdentity: return QStringLiteral("BIGINT IDENTITY(1,1) PRIMARY KEY");
        case ColType::Int: return QStringLiteral("INT");
        case ColType::BigInt: return QStringLiteral("BIGINT");
        case ColType::NVarChar: return nvarchar(c, "NVARCHAR");
        case ColType::NText: return QStringLiteral("NVARCHAR(MAX)");
        case ColType::Float: return QStringLiteral("FLOAT");
        case ColType::Real: return QStringLiteral("REAL");
        case ColType::Money: return QStringLiteral("MONEY");
        case ColType::Bit: return QStringLiteral("BIT");
        case ColType::Image: return QStringLiteral("VARBINARY(MAX)");
        case ColType::DateTimeNow: return QStringLiteral("DATETIME DEFAULT GETDATE()");
        case ColType::DateTime: return QStringLiteral("DATETIME");
        }
        return {};
    }
    QString createIndex(const QString &table, const schema::Index &index) const override
    {
        // Expressions are indexed through computed columns here, which the schema does not add.
        if (index.expressions)
            return {};
        // Columns carry their collation here; an index cannot name another.
        schema::Index plain = index;
        plain.persian.clear();
        return QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = '%1') ")
                   .arg(QString::fromLatin1(index.name))
            + Dialect::createIndex(table, plain);
    }
    // Left nullable, as the column was made.
    QString widenColumn(const QString &table, const schema::Column &column) const override
    {
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 NULL").arg(table, columnDefinition(column));
    }
    // nvarchar(max) reads as -1: never narrower.
    QString textWidthsSql(bool oneColumn) const override
    {
        return textWidthsIn(QStringLiteral("SCHEMA_NAME()"), oneColumn);
    }
    QString lastIdQuery() const override { return QStringLiteral("SELECT CAST(@@IDENTITY AS BIGINT)"); }
    QString now() const override { return QStringLiteral("GETDATE()"); }
    QString firstRows(const QString &selectBody, int n) const override
    {
        QString body = selectBody;
        const int at = body.indexOf(QStringLiteral("select"), 0, Qt::CaseInsensitive);
        return body.insert(at + 6, QStringLiteral(" TOP ") + QString::number(n));
    }
    QString concat(const QString &a, const QString &b) const override { return a + QStringLiteral(" + ") + b; }
    // No index serves it: the column is scanned, its constants in Unicode.
    PartSearchSql partSearch(const QString &table, const schema::PartSearch &, const QString &column) const override
    {
        auto unicode = [](const QString &text) { return QStringLiteral("N'") + text + QLatin1Char('\''); };
        return {{}, concat(unicode(partMarker), foldedValue(table + QLatin1Char('.') + column, unicode))};
    }
    QString quoteIdentifier(const QString &name) const override
    {
        QString doubled = name;
        return QLatin1Char('[') + doubled.replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
    }
    QString persianOrder(const QString &e) const override
    {
        return e + QStringLiteral(" COLLATE Persian_100_CI_AI");
    }
    QStringList lockedRowRead(const QString &table, const QString &columns, const QString &key) const override
    {
        return {QStringLiteral("SELECT %1 FROM %2 WITH (UPDLOCK, ROWLOCK) WHERE %3 = ?").arg(columns, table, key)};
    }
    QString keyLock(const QString &) const override
    {
        return QStringLiteral("EXEC sp_getapplock @Resource = ?, @LockMode = 'Exclusive', @LockOwner = 'Transaction'");
    }
};

}  // namespace

std::unique_ptr<Dialect> makeDialect(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return std::make_unique<SqliteDialect>();
    case Engine::PostgreSQL: return std::make_unique<PostgresDialect>();
    case Engine::SqlServer: return std::make_unique<SqlServerDialect>();
    }
    return nullptr;
}

}  // namespace bv
