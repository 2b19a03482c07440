/*
 * Writes and searches the activity log and pairs data changes with their log rows. insertLogged,
 * updateLogged and deleteLogged each run their statement and writeLog inside one db.transaction,
 * so the change and its log row go through the same transaction. The machine identity is computed
 * once and reused for every row. Each text written is cut to its column's width as given by the
 * schema table.
 */
#include "activitylog.h"

#include "conditions.h"
#include "dates.h"
#include "rowsql.h"
#include "schema_tables.h"

#include <QHostInfo>
#include <QLocale>
#include <QNetworkInterface>

namespace bv {

QString pickIPv4(const QList<QHostAddress> &addresses)
{
    QString loopback;
    QString other;
    // Each match overwrites the one before it, so the last address of each kind wins. Addresses
    // that are not IPv4 are skipped.
    for (const QHostAddress &a : addresses) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        (a.isLoopback() ? loopback : other) = a.toString();
    }
    return other.isEmpty() ? loopback : other;
}

const MachineIdentity &machineIdentity()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const MachineIdentity identity = [] {
        MachineIdentity m;
        m.ip = pickIPv4(QNetworkInterface::allAddresses());
        m.hostName = QHostInfo::localHostName();
        return m;
    }();
    return identity;
}

QString logTime(const QTime &time)
{
    // The C locale keeps the digits ASCII and the format fixed, whatever the user's locale.
    return QLocale::c().toString(time, QStringLiteral("HH:mm:ss"));
}

namespace {
// The width of a text column of `log`.
int logWidth(const char *column)
{
    const schema::Column *c = schema::findColumn("log", column);
    // A column that is not in the schema gives width 0, and `fit` would then cut its value to an
    // empty text.
    return c ? c->width : 0;
}

QString fit(const QString &value, const char *column)
{
    return value.left(logWidth(column));
}
}  // namespace

void writeLog(const Db &db, const QString &user, const QString &description)
{
    const MachineIdentity &m = machineIdentity();
    // The date comes from jalaliToday and is not passed through fit. The values are bound in the
    // order the column list names them.
    db.exec(QStringLiteral("INSERT INTO log (karbar, ip, computer_name, saat, tarikh, cmt) VALUES (?, ?, ?, ?, ?, ?)"),
            {fit(user, "karbar"), fit(m.ip, "ip"), fit(m.hostName, "computer_name"),
             fit(logTime(QTime::currentTime()), "saat"), jalaliToday(), fit(description, "cmt")});
}

QString logLine(const QString &action, const QString &record, const QString &user)
{
    return action + record + QLatin1Char(' ') + user;
}

ListRows searchLog(const Db &db, const LogFilter &filter)
{
    // The first condition always applies: it leaves out rows whose `karbar` is empty. Each filter
    // that is set adds its own condition after it.
    Conditions where(db.dialect());
    where.compare(QStringLiteral("karbar"), Conditions::Op::NotEqual, QString(""));
    where.containsIfSet(QStringLiteral("karbar"), filter.user);
    where.rangeIfSet(QStringLiteral("tarikh"), filter.dates);
    where.containsIfSet(QStringLiteral("cmt"), filter.description);
    where.containsIfSet(QStringLiteral("computer_name"), filter.computer);
    where.containsIfSet(QStringLiteral("ip"), filter.ip);
    // Rows of one server second keep the order they were written in.
    return db.list(QStringLiteral("select * from log") + where.where() + QStringLiteral(" order by saat_sys desc, id desc"),
                     where.values());
}

qint64 insertLogged(const Db &db, const QString &table, const QStringList &columns, const QVariantList &values,
                    const QString &user, const QString &description)
{
    qint64 id = 0;
    // The id is captured by reference, so it holds the new row's id once the insert has run.
    db.transaction([&] {
        id = db.insert(insertSql(table, columns), values);
        writeLog(db, user, description);
    });
    return id;
}

void updateLogged(const Db &db, const QString &table, const QStringList &columns, qint64 id, QVariantList values,
                  const QString &user, const QString &description)
{
    // `values` is a copy, so appending the id does not touch the caller's list. The id binds after
    // the column values.
    values << id;
    db.transaction([&] {
        db.exec(updateByIdSql(table, columns), values);
        writeLog(db, user, description);
    });
}

bool deleteLogged(const Db &db, const QString &table, qint64 id, std::initializer_list<Dependent> dependents,
                  const QString &action, const QString &user)
{
    bool found = false;
    db.transaction([&] {
        // The code is read before the delete, because the row is gone afterwards and the log line
        // needs it.
        const QString code = db.scalar(QStringLiteral("SELECT cod FROM %1 WHERE id = ?").arg(table), {id}).toString();
        found = db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id}).numRowsAffected() > 0;
        // When no row was deleted, the dependents and the log are skipped, and false is returned.
        if (!found)
            return;
        for (const Dependent &d : dependents)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(d.table), QLatin1String(d.key)),
                    {id});
        writeLog(db, user, logLine(action, code, user));
    });
    return found;
}

}  // namespace bv
