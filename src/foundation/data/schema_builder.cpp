/*
 * Brings a database up to the schema this program declares, recording each failed step and going
 * on. buildSchema reads the existing table names once and, when the users table is missing, asks
 * for an administrator password before any change. For each declared table it then either creates
 * the table with seed rows, or adds missing columns and widens narrow text ones; the table's
 * indexes, Persian key tables and part searches follow. Retired indexes are dropped last.
 * runSchemaBuilder wraps this with the password prompt and the result message.
 */
#include "schema_builder.h"

#include "interaction.h"
#include "passwords.h"

#include <QHash>

namespace bv {

namespace {
const QString adminName = QStringLiteral("admin");
const QString adminLevel = QStringLiteral("admin");  // sees every county

// The first administrator sees every county: its row cannot be edited in the
// program, and a county-scoped level without counties would list nothing.
void seedAdministrator(const Db &db, const QString &password)
{
    // The password is stored through hashPassword; the level is the one that is not limited by
    // county.
    db.exec(QStringLiteral("INSERT INTO users (us, ps, ver, lev, status) VALUES (?, ?, ?, ?, ?)"),
            {adminName, hashPassword(password), QStringLiteral("1"), adminLevel, QStringLiteral("فعال")});
}

void seedAdministratorRights(const Db &db)
{
    const QVariant adminId =
        db.scalar(QStringLiteral("SELECT MIN(id) FROM users WHERE us = ?"), {adminName});
    // When there is no admin row yet, no right is granted; the rights row is written only once its
    // user exists.
    if (adminId.isNull() || !adminId.isValid())
        return;
    db.exec(QStringLiteral("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) "
                           "VALUES (?, ?, 1, 1, 1, 1)"),
            {adminId, QStringLiteral("karbaran")});
}

// Indexes of older databases that a wider one replaced: kept, they would only
// slow every write of their table.
struct RetiredIndex {
    const char *table;
    const char *name;
};
const RetiredIndex retiredIndexes[] = {{"naghshe", "ix_naghshe_city_rosta_fa"}};

// The widths the database holds its text columns to, by "table.column".
QHash<QString, int> storedTextWidths(const Db &db)
{
    QHash<QString, int> widths;
    const QString sql = db.dialect().textWidthsSql(false);
    if (sql.isEmpty())
        return widths;
    // Each result row gives table, column and width. An engine with no such query yields an empty
    // map, so nothing is widened.
    for (const QVariantList &r : db.select(sql).rows)
        widths.insert(r[0].toString() + QLatin1Char('.') + r[1].toString(), r[2].toInt());
    return widths;
}

// Whether a text column held to `stored` characters is narrower than `column`;
// a width below 1 is unlimited (nvarchar(max)).
bool narrower(int stored, const schema::Column &column)
{
    if (stored < 1)
        return false;
    // An NText column counts as narrower whenever its stored width is limited. Example: a stored
    // width of 50 against an NVarChar width of 100 is narrower, against a width of 40 it is not,
    // and other types never are.
    if (column.type == schema::ColType::NText)
        return true;
    return column.type == schema::ColType::NVarChar && stored < column.width;
}

QString dropIndexIfThere(const Dialect &dialect, const RetiredIndex &index)
{
    // SQL Server's form names the table and is guarded through sys.indexes; other engines use DROP
    // INDEX IF EXISTS.
    if (dialect.engine() == Engine::SqlServer)
        return QStringLiteral("IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = '%1') DROP INDEX %1 ON %2")
            .arg(QLatin1String(index.name), QLatin1String(index.table));
    return QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(index.name);
}
}  // namespace

SchemaReport buildSchema(const Db &db, const std::function<std::optional<QString>()> &askAdminPassword)
{
    SchemaReport report;
    const QStringList existing = db.tables();
    std::optional<QString> adminPassword;
    // Asked before any statement runs, so cancelling leaves the database untouched.
    if (!existing.contains(QStringLiteral("users"))) {
        adminPassword = askAdminPassword();
        if (!adminPassword) {
            report.cancelled = true;
            return report;
        }
    }

    const Dialect &dialect = db.dialect();
    const QHash<QString, int> widths = storedTextWidths(db);
    for (const schema::Table &table : schema::allTables()) {
        const QString name = QString::fromLatin1(table.name);
        if (!existing.contains(name)) {
            try {
                // Creation and seeding share a transaction, so a failed seed leaves no unseeded
                // accounts table behind.
                db.transaction([&] {
                    db.exec(dialect.createTable(table));
                    if (name == QLatin1String("users"))
                        seedAdministrator(db, *adminPassword);
                    else if (name == QLatin1String("dastrasi"))
                        seedAdministratorRights(db);
                });
                report.createdTables << name;
            } catch (const DbError &e) {
                report.failures << QStringLiteral("جدول %1: %2").arg(name, e.text());
                // A table that could not be created gets no indexes or searches.
                continue;
            }
        } else {
            const QStringList columns = db.columns(name);
            for (const schema::Column &column : table.columns) {
                const QString col = QString::fromLatin1(column.name);
                // Existing names are compared in lower case.
                if (columns.contains(col.toLower()))
                    continue;
                try {
                    db.exec(dialect.addColumn(name, column));
                    report.addedColumns << name + QLatin1Char('.') + col;
                } catch (const DbError &e) {
                    report.failures << QStringLiteral("ستون %1.%2: %3").arg(name, col, e.text());
                }
            }
            // An older database may hold a text narrower than this program
            // writes it (a password hash, a log line): the statement would fail.
            for (const schema::Column &column : table.columns) {
                const QString col = QString::fromLatin1(column.name);
                // Looked up by lower-case table.column. An unknown column reads as width 0, which
                // narrower treats as unlimited.
                if (!narrower(widths.value(name.toLower() + QLatin1Char('.') + col.toLower()), column))
                    continue;
                try {
                    db.exec(dialect.widenColumn(name, column));
                    report.widenedColumns << name + QLatin1Char('.') + col;
                } catch (const DbError &e) {
                    report.failures << QStringLiteral("ستون %1.%2: %3").arg(name, col, e.text());
                }
            }
        }
        // Runs for new and existing tables alike; a failed index is recorded and the next one is
        // tried.
        for (const schema::Index &index : table.indexes) {
            const QString statement = dialect.createIndex(name, index);
            const QStringList keys = dialect.createPersianKeys(name, index);
            try {
                if (!statement.isEmpty())
                    db.exec(statement);
                // The key table and its triggers together, or not at all.
                if (!keys.isEmpty())
                    db.transaction([&] {
                        for (const QString &k : keys)
                            db.exec(k);
                    });
            } catch (const DbError &e) {
                report.failures << QStringLiteral("فهرست %1: %2").arg(QString::fromLatin1(index.name), e.text());
            }
        }
        for (const schema::PartSearch &search : table.partSearches) {
            const QString searchName = QString::fromLatin1(search.name);
            // The last argument is whether no table of the search's name existed when the build
            // began.
            const QStringList statements = dialect.createPartSearch(name, search, !existing.contains(searchName));
            try {
                // Made and filled together, or not at all.
                db.transaction([&] {
                    for (const QString &statement : statements)
                        db.exec(statement);
                });
            } catch (const DbError &e) {
                report.failures << QStringLiteral("جستجوي %1: %2").arg(searchName, e.text());
            }
        }
    }
    for (const RetiredIndex &index : retiredIndexes) {
        try {
            // Retired indexes are dropped whether or not their table was touched in this build.
            db.exec(dropIndexIfThere(dialect, index));
        } catch (const DbError &e) {
            report.failures << QStringLiteral("فهرست %1: %2").arg(QLatin1String(index.name), e.text());
        }
    }
    return report;
}

std::optional<int> storedTextWidth(const Db &db, const QString &table, const QString &column)
{
    const QString sql = db.dialect().textWidthsSql(true);
    if (sql.isEmpty())
        return std::nullopt;
    const ResultSet rows = db.select(sql, {table, column});
    // A width below 1 means unlimited and is reported as nullopt, matching narrower.
    if (rows.empty() || rows.rows.front()[2].toInt() < 1)
        return std::nullopt;
    return rows.rows.front()[2].toInt();
}

QString schemaReportMessage(const SchemaReport &report)
{
    // Widened columns are listed only on a fully successful build; with failures, only the
    // failures are shown.
    if (report.ok() && !report.widenedColumns.isEmpty())
        return QStringLiteral("همه تنظيمات انجام شد\nاين ستون ها براي مقادير بلندتر پهن تر شد:\n")
            + report.widenedColumns.join(QLatin1Char('\n'));
    if (report.ok())
        return QStringLiteral("همه تنظيمات انجام شد");
    if (report.cancelled)
        return QStringLiteral("رمز عبور مدير سيستم وارد نشد؛ هيچ تغييري در بانک اطلاعاتي داده نشد");
    return QStringLiteral("اين موارد انجام نشد:\n") + report.failures.join(QLatin1Char('\n'));
}

void runSchemaBuilder(const Db &db)
{
    auto ask = []() -> std::optional<QString> {
        // Loops until a non-empty password is typed; cancelling the prompt cancels the build.
        for (;;) {
            const std::optional<QString> typed = ui().input(
                QStringLiteral("مدير سيستم"), QStringLiteral("رمز عبور کاربر admin را تعيين نماييد"), {}, true);
            if (!typed)
                return std::nullopt;
            if (!typed->isEmpty())
                return typed;
            ui().message(QStringLiteral("رمز عبور را وارد نمائيد"), MessageKind::Confirm);
        }
    };
    try {
        const SchemaReport report = buildSchema(db, ask);
        ui().message(schemaReportMessage(report), report.ok() ? MessageKind::Plain : MessageKind::Warning);
    } catch (const DbError &e) {
        ui().message(e.text(), MessageKind::Error);
    }
}

}  // namespace bv
