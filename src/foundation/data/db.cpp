/*
 * Wraps one named Qt SQL connection with reconnection and transaction handling. open() builds the
 * engine's dialect and calls connect(), which registers the Qt connection and lets the dialect
 * prepare it. Every statement then passes through ready(), which reconnects with the saved
 * parameters once alive() has marked the connection lost. exec() retries a read once after a lost
 * connection and wraps an INSERT, UPDATE or DELETE outside a transaction in transaction(). There,
 * depth_ and innerFailure_ let nested calls join the outer call and let the first failure decide
 * the rollback. The row readers all build on exec().
 */
#include "db.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <utility>

namespace bv {

// Only closing braces are doubled; for example, p}w becomes {p}}w}.
QString odbcValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

Db::Db(QString connectionName) : name_(std::move(connectionName)) {}

Db::~Db()
{
    // Closing on destruction removes the Qt connection registered under this name.
    close();
}

ConnectionLost::ConnectionLost() : DbError(connectionLostMessage) {}

CommitUncertain::CommitUncertain() : DbError(commitUncertainMessage) {}

namespace {
const QString notConnected = QStringLiteral("اتصال به بانک اطلاعاتي برقرار نيست");

// Statements that only read may be run again on a new connection.
bool onlyReads(const QString &sql)
{
    // Only the first six characters are compared, so WITH matches by prefix. Lower-case statements
    // match after toUpper.
    const QString head = sql.trimmed().left(6).toUpper();
    return head == QLatin1String("SELECT") || head.startsWith(QLatin1String("WITH"));
}

// Statements that change rows run in a transaction of their own when no
// transaction is open: a connection lost before the commit then certainly
// stored nothing, and one lost during the commit is known to be uncertain.
bool writesRows(const QString &sql)
{
    // The first space-separated word decides; for example, " update t set x = 1" gives UPDATE.
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("INSERT") || head == QLatin1String("UPDATE") || head == QLatin1String("DELETE");
}

// The driver joins its options with ";" into one libpq connection string.
QString postgresOptions(const ConnectionParams &params)
{
    // The ten-second connect timeout is sent on every connection; sslmode and sslrootcert are sent
    // only when set.
    QStringList options{QStringLiteral("connect_timeout=10")};
    if (!params.tlsMode.isEmpty())
        options << QStringLiteral("sslmode=") + params.tlsMode;
    if (!params.caFile.isEmpty()) {
        QString file = params.caFile;
        // Backslashes and single quotes in the path are escaped for libpq's quoted value; for
        // example, C:\ca's.pem becomes C:\\ca\'s.pem.
        file.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        options << QStringLiteral("sslrootcert='") + file + QLatin1Char('\'');
    }
    return options.join(QLatin1Char(';'));
}
}  // namespace

bool Db::open(const ConnectionParams &params, QString *error)
{
    close();
    // The dialect must exist before connect(), which asks it for the driver and to prepare the
    // connection. On failure it is reset, so isOpen() stays false.
    dialect_ = makeDialect(params.engine);
    if (!connect(params, error)) {
        dialect_.reset();
        return false;
    }
    // params_ is kept only after a successful connect, because ready() reconnects with it.
    params_ = params;
    return true;
}

bool Db::connect(const ConnectionParams &params, QString *error) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect_->driver(), name_);
    // registered_ is set at once so that dropQtConnection() removes the registration on the
    // failure paths below.
    registered_ = true;
    switch (params.engine) {
    case Engine::SQLite:
        // For SQLite the host field carries the database file.
        db.setDatabaseName(params.host);
        break;
    case Engine::PostgreSQL:
        db.setHostName(params.host);
        if (params.port > 0)
            db.setPort(params.port);
        db.setDatabaseName(params.database);
        db.setUserName(params.user);
        db.setPassword(params.password);
        db.setConnectOptions(postgresOptions(params));
        break;
    case Engine::SqlServer:
        db.setDatabaseName(params.odbcConnectionString);
        break;
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        // The local handle is released before dropQtConnection(), so no copy of the connection is
        // still in use when removeDatabase runs.
        db = QSqlDatabase();
        dropQtConnection();
        return false;
    }
    QString prepareError;
    if (!dialect_->prepareConnection(db, &prepareError)) {
        if (error)
            *error = prepareError;
        db = QSqlDatabase();
        dropQtConnection();
        return false;
    }
    return true;
}

void Db::dropQtConnection() const
{
    if (!registered_)
        return;
    registered_ = false;
    {
        // The scope ends this copy before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

void Db::close()
{
    // Only a connection this object registered is touched: at the end of the run
    // Qt's connection list may already be gone.
    dropQtConnection();
    dialect_.reset();
    params_.reset();
    // Clearing lost_ makes a later open start fresh.
    lost_ = false;
}

bool Db::isOpen() const
{
    // While lost_ is set, the connection still counts as open, so callers keep using it and
    // ready() reconnects.
    return dialect_ && (lost_ || (registered_ && QSqlDatabase::database(name_, false).isOpen()));
}

void Db::ready() const
{
    // If reconnecting fails, ConnectionLost is thrown with lost_ still set, so the next statement
    // tries again.
    if (lost_ && params_) {
        // The dialect stays: callers may hold it across the reconnection.
        dropQtConnection();
        if (!connect(*params_, nullptr))
            throw ConnectionLost();
        lost_ = false;
    }
    if (!isOpen())
        throw DbError(notConnected);
}

bool Db::alive() const
{
    // A failed SELECT 1 probe marks the connection lost for the next ready().
    if (registered_ && handle().isOpen()) {
        QSqlQuery probe(handle());
        if (probe.exec(QStringLiteral("SELECT 1")))
            return true;
    }
    lost_ = true;
    return false;
}

const Dialect &Db::dialect() const
{
    if (!dialect_)
        throw DbError(notConnected);
    return *dialect_;
}

QSqlDatabase Db::handle() const
{
    return QSqlDatabase::database(name_, false);
}

QSqlQuery Db::prepared(const QString &sql) const
{
    ready();
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        const QString text = q.lastError().text() + QStringLiteral("\n") + sql;
        // Outside a transaction, a prepare that failed on a dead connection becomes
        // ConnectionLost. Inside one, the transaction decides.
        if (depth_ == 0 && !alive())
            throw ConnectionLost();
        throw DbError(text);
    }
    return q;
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &params) const
{
    // Inside transaction() depth_ is at least 1, so the recursive exec skips this branch and runs
    // the statement.
    if (depth_ == 0 && writesRows(sql)) {
        QSqlQuery q;
        transaction([&] { q = exec(sql, params); });
        return q;
    }
    // again starts true only for reads and is cleared after the first pass, so a read runs at most
    // twice. A SELECT on a dead connection fails, alive() marks it lost, and continue reconnects
    // through ready() and runs it once more. A second failure throws ConnectionLost.
    for (bool again = onlyReads(sql);; again = false) {
        ready();
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        bool ok = false;
        if (params.isEmpty()) {
            // Statements without values run directly: some engines cannot prepare DDL.
            ok = q.exec(sql);
        } else if ((ok = q.prepare(sql))) {
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            ok = q.exec();
        }
        if (ok)
            return q;
        const QString text = q.lastError().text() + QStringLiteral("\n") + sql;
        q = QSqlQuery();
        // Inside a transaction the transaction decides once it is rolled back.
        if (depth_ == 0 && !alive()) {
            if (again)
                continue;
            throw ConnectionLost();
        }
        throw DbError(text);
    }
}

QSqlQuery Db::execNamed(const QString &sql, const QVariantMap &params) const
{
    if (depth_ == 0 && writesRows(sql)) {
        QSqlQuery q;
        transaction([&] { q = execNamed(sql, params); });
        return q;
    }
    // prepared() runs ready() and the prepare-failure handling. Each key is bound as ":key", and
    // unlike exec(), a failed read is not run again.
    QSqlQuery q = prepared(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) {
        const QString text = q.lastError().text() + QStringLiteral("\n") + sql;
        if (depth_ == 0 && !alive())
            throw ConnectionLost();
        throw DbError(text);
    }
    return q;
}

Statement Db::statement(const QString &sql) const
{
    // The Statement keeps the prepared query; its run() neither reconnects nor opens a
    // transaction, and it throws a plain DbError.
    return Statement(prepared(sql), sql);
}

int Statement::run(const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        query_.bindValue(i, params[i]);
    if (!query_.exec())
        throw DbError(query_.lastError().text() + QStringLiteral("\n") + sql_);
    // Qt reports -1 when the driver cannot tell how many rows changed.
    return query_.numRowsAffected();
}

QStringList Db::column(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = exec(sql, params);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::vector<Row> Db::rows(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = exec(sql, params);
    std::vector<Row> out;
    // Names are lower-cased so lookups such as value("typ") work whatever case the engine reports.
    // With duplicate names, the later column's value wins in the map.
    const QSqlRecord record = q.record();
    while (q.next()) {
        Row row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toLower(), q.value(i));
        out.push_back(std::move(row));
    }
    return out;
}

QVariant ResultSet::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    // A row out of range or an unknown column gives an invalid QVariant rather than throwing.
    if (row < 0 || row >= size() || c < 0)
        return {};
    return rows[size_t(row)][c];
}

ResultSet Db::select(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = exec(sql, params);
    ResultSet out;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        out.columns << record.fieldName(i).toLower();
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

QVariant Db::scalar(const QString &sql, const QVariantList &params) const
{
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Db::insert(const QString &sql, const QVariantList &params, const QString &idColumn) const
{
    // Outside a transaction the insert reruns itself inside one, so the id lookup below runs in
    // the same transaction as the INSERT.
    if (depth_ == 0) {
        qint64 id = 0;
        transaction([&] { id = insert(sql, params, idColumn); });
        return id;
    }
    // The dialect picks how the id is read. PostgreSQL appends RETURNING and reads the id from the
    // result. SQL Server adds nothing and runs its lastIdQuery. SQLite has neither and uses the
    // driver's lastInsertId.
    const QString returning = dialect().returningId(idColumn);
    QSqlQuery q = exec(sql + returning, params);
    if (!returning.isEmpty()) {
        if (!q.next())
            throw DbError(QStringLiteral("no id returned"));
        return q.value(0).toLongLong();
    }
    const QString last = dialect().lastIdQuery();
    if (!last.isEmpty())
        return scalar(last).toLongLong();
    return q.lastInsertId().toLongLong();
}

void Db::transaction(const std::function<void()> &work) const
{
    if (depth_ > 0) {
        // Joined: no statement of its own, so it works alike on every engine.
        ++depth_;
        try {
            work();
        } catch (...) {
            --depth_;
            // Only the first failure of a joined call is recorded. It is kept even when the outer
            // work catches the rethrow and goes on, so the outer commit is refused below.
            if (!innerFailure_)
                innerFailure_ = std::current_exception();
            throw;
        }
        --depth_;
        return;
    }
    ready();
    QSqlDatabase db = handle();
    if (!db.transaction()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        // A connection that died while idle: nothing has run, so it is begun
        // again on a new connection.
        if (alive())
            throw DbError(text);
        // alive() has just marked the connection lost, so ready() reconnects. A second failed
        // begin is ConnectionLost when the connection is gone again, and otherwise a DbError.
        ready();
        db = handle();
        if (!db.transaction()) {
            if (!alive())
                throw ConnectionLost();
            throw DbError(db.lastError().text());
        }
    }
    // depth_ is set only after BEGIN succeeds, so statements inside work take the joined path.
    depth_ = 1;
    innerFailure_ = nullptr;
    // finish resets depth_ and takes the recorded inner failure, leaving it clear for the next
    // transaction.
    const auto finish = [this] {
        depth_ = 0;
        return std::exchange(innerFailure_, nullptr);
    };
    try {
        work();
    } catch (...) {
        const std::exception_ptr inner = finish();
        db.rollback();
        // Gone with the connection: the server undid the whole transaction.
        if (!alive())
            throw ConnectionLost();
        // The first failure is the cause; later ones (an aborted PostgreSQL
        // transaction refusing every statement) only follow from it.
        if (inner)
            std::rethrow_exception(inner);
        throw;
    }
    // The work returned normally, but a joined call failed and the outer work caught it. The whole
    // transaction is rolled back and that first failure is rethrown.
    if (const std::exception_ptr inner = finish()) {
        db.rollback();
        std::rethrow_exception(inner);
    }
    // A failed commit is rolled back. CommitUncertain is thrown only when the connection no longer
    // answers.
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        // The server may have committed before the reply was lost.
        if (!alive())
            throw CommitUncertain();
        throw DbError(text);
    }
}

void Db::rollbackAbandoned() const
{
    // Nothing is done while transaction() runs, while the connection is lost, or when it is
    // closed.
    if (depth_ > 0 || lost_ || !isOpen())
        return;
    // Without an open transaction the engine refuses or ignores the rollback.
    handle().rollback();
}

QStringList Db::tables() const
{
    QStringList out;
    // QSql::Tables lists user tables, not views or system tables. Names are lower-cased.
    for (const QString &t : handle().tables(QSql::Tables))
        out << t.toLower();
    return out;
}

QStringList Db::columns(const QString &table) const
{
    QStringList out;
    // A table the database does not report gives an empty record and so an empty list.
    const QSqlRecord record = handle().record(table);
    for (int i = 0; i < record.count(); ++i)
        out << record.fieldName(i).toLower();
    return out;
}

}  // namespace bv
