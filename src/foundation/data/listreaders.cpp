// Db::list: a statement read straight into a ListRows through each engine's
// own interface, the Qt driver for the others.
#include "db.h"
#include "listreading.h"
#include "listrows.h"

#include <QSqlDriver>
#include <QSqlError>
#include <memory>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace bv {

namespace {

// SQLite: the statement stepped through the engine's own interface on the
// connection's handle, each cell kept by its storage class.
ListRows readSqlite(sqlite3 *h, const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\n") + sql);
    struct Finalize {
        sqlite3_stmt *st;
        ~Finalize() { sqlite3_finalize(st); }
    } finalize{st};
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(st, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\n") + sql);
    }
    ListRows out;
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c)
        out.columns << QString::fromUtf8(sqlite3_column_name(st, c)).toLower();
    out.reserveRows(ListReading::expectedRows());
    // Each cell is read through its value, one call into the engine rather
    // than three, and the connection's lock is taken once per row rather than
    // by every call: with it held, a cell's value is read directly. The values
    // stay valid until the next step.
    sqlite3_mutex *lock = sqlite3_db_mutex(h);
    struct Locked {
        sqlite3_mutex *lock;
        explicit Locked(sqlite3_mutex *m) : lock(m) { sqlite3_mutex_enter(lock); }
        ~Locked() { sqlite3_mutex_leave(lock); }
    };
    int rc = SQLITE_ROW;
    while (ListReading::goOn(out.size())) {
        const Locked locked(lock);
        if ((rc = sqlite3_step(st)) != SQLITE_ROW)
            break;
        out.addRow();
        for (int c = 0; c < columns; ++c) {
            sqlite3_value *v = sqlite3_column_value(st, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: out.addInteger(sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: out.addReal(sqlite3_value_double(v)); break;
            case SQLITE_NULL: out.addNull(QMetaType::QString); break;
            case SQLITE_BLOB: {
                const char *b = static_cast<const char *>(sqlite3_value_blob(v));
                out.addText(ListRows::Kind::Bytes, b, sqlite3_value_bytes(v));
                break;
            }
            default: {
                const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
                out.addText(ListRows::Kind::Text, t, sqlite3_value_bytes(v));
                break;
            }
            }
        }
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\n") + sql);
    return out;
}

// PostgreSQL's type numbers of the columns a list can hold.
ListRows::Kind kindOfPgType(Oid type, int *nullType)
{
    switch (type) {
    case 16: *nullType = QMetaType::Bool; return ListRows::Kind::Bool;
    case 20: *nullType = QMetaType::LongLong; return ListRows::Kind::BigInt;
    case 21:
    case 23:
    case 26: *nullType = QMetaType::Int; return ListRows::Kind::Int32;
    case 700:
    case 701:
    case 1700: *nullType = QMetaType::Double; return ListRows::Kind::RealText;
    case 1082: *nullType = QMetaType::QDate; return ListRows::Kind::Date;
    case 1083:
    case 1266: *nullType = QMetaType::QTime; return ListRows::Kind::Time;
    case 1114:
    case 1184: *nullType = QMetaType::QDateTime; return ListRows::Kind::DateTime;
    case 17: *nullType = QMetaType::QByteArray; return ListRows::Kind::Bytes;
    default: *nullType = QMetaType::QString; return ListRows::Kind::Text;
    }
}

// "?" placeholders as PostgreSQL's numbered ones, outside quoted text.
QByteArray numberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'?') {
            out += QStringLiteral("$") + QString::number(++n);
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

// PostgreSQL: the statement run through libpq on the connection's handle, its
// text result kept as it came, each column read by its type.
ListRows readPostgres(PGconn *h, const QString &sql, const QVariantList &params, bool numericAsText, bool *lost)
{
    std::vector<QByteArray> bound;
    std::vector<const char *> values;
    std::vector<int> lengths, formats;
    bound.reserve(size_t(params.size()));
    for (const QVariant &v : params) {
        const bool bytes = v.typeId() == QMetaType::QByteArray;
        bound.push_back(v.isNull() ? QByteArray() : bytes ? v.toByteArray() : v.toString().toUtf8());
        values.push_back(v.isNull() ? nullptr : bound.back().constData());
        lengths.push_back(int(bound.back().size()));
        formats.push_back(bytes ? 1 : 0);
    }
    std::shared_ptr<PGresult> r(PQexecParams(h, numberedPlaceholders(sql).constData(), int(values.size()), nullptr,
                                             values.data(), lengths.data(), formats.data(), 0),
                                PQclear);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        *lost = PQstatus(h) == CONNECTION_BAD;
        throw DbError(QString::fromUtf8(PQresultErrorMessage(r.get())) + QStringLiteral("\n") + sql);
    }
    ListRows out;
    out.numericAsText = numericAsText;
    const int columns = PQnfields(r.get());
    std::vector<ListRows::Kind> kinds(static_cast<size_t>(columns));
    std::vector<int> nullTypes(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        out.columns << QString::fromUtf8(PQfname(r.get(), c)).toLower();
        kinds[size_t(c)] = kindOfPgType(PQftype(r.get(), c), &nullTypes[size_t(c)]);
    }
    out.keepResult(std::move(r), std::move(kinds), std::move(nullTypes));
    return out;
}

}  // namespace

ListRows Db::list(const QString &sql, const QVariantList &params) const
{
    for (bool again = true;; again = false) {
        ready();
        const QVariant handle = this->handle().driver()->handle();
        const Engine engine = dialect().engine();
        if (engine == Engine::SQLite && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            return readSqlite(*static_cast<sqlite3 *const *>(handle.data()), sql, params);
        // The driver's handle is named after libpq's struct.
        if (engine != Engine::PostgreSQL
            || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
            return ListRows(select(sql, params));
        bool lost = false;
        try {
            return readPostgres(*static_cast<PGconn *const *>(handle.data()), sql, params,
                                this->handle().driver()->numericalPrecisionPolicy() == QSql::HighPrecision, &lost);
        } catch (const DbError &) {
            if (!lost)
                throw;
            // A list only reads: outside a transaction it is read once more on a new connection.
            if (depth_ == 0 && !alive() && again)
                continue;
            throw ConnectionLost();
        }
    }
}

}  // namespace bv
