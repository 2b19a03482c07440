/*
 * Runs SQL straight through SQLite's or libpq's C API as the reference the benchmarks compare the
 * program against, fills sample tables with generated rows, and sets up the databases the
 * benchmarks run on. bareSelect takes the raw connection out of the Qt driver of an open Db and
 * picks the engine's path from its dialect. Each fill function works inside one db.transaction,
 * and most of them top up from the rows already present, so a repeated call adds only what is
 * missing. onEachEngine opens a fresh SQLite file and then, if clusterParams finds a cluster,
 * creates a PostgreSQL database for the run and drops it afterwards.
 */
#include "bench_support.h"

#include "contractor_kinds.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace bv::bench {

int bareSelect(const Db &db, const QString &sql, const QVariantList &values, qint64 *bytes)
{
    // Each cell is counted as its text bytes, one terminator byte and this fixed slot, so a cell
    // holding "abc" adds 3 + 1 + 16 = 20 bytes. The same sum is used on both engines so their
    // figures compare.
    constexpr qint64 cellSlot = 16;
    qint64 held = 0;
    // The driver's handle is a QVariant wrapping the engine's own connection pointer; each cast
    // below is valid only for the engine the dialect reports.
    const QVariant handle = db.handle().driver()->handle();
    int rows = 0;
    if (db.dialect().engine() == Engine::SQLite) {
        sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        // A statement that fails to prepare returns -1 before anything is bound, and bytes is left
        // untouched.
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            return -1;
        std::vector<QByteArray> bound;
        bound.reserve(size_t(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            // Every value is bound as UTF-8 text whatever its type. SQLITE_TRANSIENT has SQLite
            // take its own copy, so the buffer only needs to live through the call.
            bound.push_back(values[i].toString().toUtf8());
            sqlite3_bind_text(st, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_TRANSIENT);
        }
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Reading the cell as text first makes sqlite3_column_bytes report the length of
                // that text form rather than of the stored value.
                sqlite3_column_text(st, c);
                held += sqlite3_column_bytes(st, c) + 1 + cellSlot;
            }
            ++rows;
        }
        sqlite3_finalize(st);
        if (bytes)
            *bytes = held;
        return rows;
    }
    // Any engine other than SQLite is taken to be PostgreSQL.
    PGconn *h = *static_cast<PGconn *const *>(handle.data());
    QString numbered;
    int n = 0;
    // libpq expects numbered placeholders, so each "?" becomes the next $n: "a = ? AND b = ?"
    // turns into "a = $1 AND b = $2".
    for (const QChar ch : sql)
        numbered += ch == QLatin1Char('?') ? QStringLiteral("$%1").arg(++n) : QString(ch);
    std::vector<QByteArray> bound;
    std::vector<const char *> params;
    for (const QVariant &v : values)
        bound.push_back(v.toString().toUtf8());
    // Pointers are taken only after every UTF-8 copy exists, so they point into the buffers as
    // they finally stand.
    for (const QByteArray &b : bound)
        params.push_back(b.constData());
    // Null types let the server infer each parameter's type, null lengths and formats send every
    // parameter as text, and the final 0 asks for text results.
    PGresult *r = PQexecParams(h, numbered.toUtf8().constData(), int(params.size()), nullptr, params.data(), nullptr,
                               nullptr, 0);
    // Any status other than a row set counts as failure: the function returns -1 with bytes
    // untouched, and the result is cleared either way.
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        rows = PQntuples(r);
        const int columns = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c) {
                PQgetvalue(r, i, c);
                // The same per-cell sum as on SQLite, using libpq's stored length of each value.
                held += PQgetlength(r, i, c) + 1 + cellSlot;
            }
        if (bytes)
            *bytes = held;
    } else {
        rows = -1;
    }
    PQclear(r);
    return rows;
}

void fillStudyContractors(const Db &db, int count)
{
    const QStringList families = {QStringLiteral("احمدي"), QStringLiteral("کريمي"), QStringLiteral("چراغي"),
                                  QStringLiteral("گودرزي"), QStringLiteral("پورمحمد"), QStringLiteral("ژيان")};
    const QStringList firms = {QStringLiteral("نقش جهان"), QStringLiteral("طرح و آمايش"), QStringLiteral("شهر و خانه")};
    db.transaction([&] {
        Statement contractor = db.statement(QStringLiteral(
            "INSERT INTO peymankaran (typ, lname, fname, comp_name, nation, birthday, comp_dat) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        Statement file = db.statement(
            QStringLiteral("INSERT INTO peymankaran_pic (peymankar_id, cmt, pictyp, pic) VALUES (?, 'doc', '.txt', ?)"));
        for (int i = 1; i <= count; ++i) {
            // A contractor is a firm when i is a multiple of 3 and a person otherwise. For i = 3
            // this gives a firm named firms[(3 / 3) % 3], that is firms[1], with 3 appended.
            // Persons get an empty firm name, and the nation value 1000000000 + i is different for
            // each i.
            const bool person = i % 3 != 0;
            contractor.run({person ? naturalPerson : legalPerson, families[i % families.size()] + QString::number(i),
                            QStringLiteral("نام"), person ? QString() : firms[(i / 3) % firms.size()] + QString::number(i),
                            QString::number(1000000000LL + i), QStringLiteral("1360/01/01"), QStringLiteral("    /  /  ")});
            // Only every fourth contractor gets files, i % 6 of them: i = 4 gets 4, i = 8 gets 2
            // and i = 12 gets none.
            if (i % 4 == 0)
                for (int f = 0; f < i % 6; ++f)
                    file.run({i, QByteArray("x")});
        }
    });
}

void fillCameras(const Db &db, int count)
{
    const QStringList models = {QStringLiteral("توتال استيشن لايکا TS06"), QStringLiteral("GPS دو فرکانسه ساوت"),
                                QStringLiteral("ترازياب نيکون AC-2S")};
    db.transaction([&] {
        // Grouping by city yields each county of the village registry once, and the instruments
        // are assigned to these counties in turn.
        const ResultSet counties = db.select(QStringLiteral("SELECT city FROM abadiha GROUP BY city"));
        Statement add = db.statement(QStringLiteral("INSERT INTO dorbin (city, typ, cod, prs, cmt) VALUES (?, ?, ?, ?, ?)"));
        Statement event = db.statement(
            QStringLiteral("INSERT INTO dorbin_pic (dorbin_id, dat, cmt, sharh, pictyp, pic) VALUES (?, ?, ?, ?, ?, ?)"));
        // Counting starts at the rows already in dorbin, so only the shortfall up to count is
        // inserted. The model cycles over three, cod is 100000 + i, and prs is one of fifty
        // labels.
        for (int i = db.scalar(QStringLiteral("SELECT COUNT(*) FROM dorbin")).toInt(); i < count; ++i)
            add.run({counties.rows[size_t(i % counties.size())][0], models[i % models.size()],
                     QString::number(100000 + i), QStringLiteral("کارشناس %1").arg(i % 50), QString()});
        const ResultSet ids = db.select(QStringLiteral("SELECT id FROM dorbin ORDER BY id"));
        // Every tenth instrument in id order (positions 0, 10, 20 and so on) gets three events,
        // dated the 10th of months 01, 02 and 03.
        for (int i = 0; i < ids.size(); i += 10)
            for (int k = 0; k < 3; ++k)
                event.run({ids.rows[size_t(i)][0].toString(), QStringLiteral("1401/0%1/10").arg(k + 1),
                           QStringLiteral("تعمير"), QByteArray("text"), QString(), QByteArray("")});
    });
}

void fillAttachments(const Db &db, const QString &table, const QString &ownerColumn, const QString &owners, int count)
{
    const QStringList kinds = {QStringLiteral("تصوير نقشه"), QStringLiteral("قرارداد"), QStringLiteral("صورت وضعيت"),
                               QStringLiteral("تحويل اوليه")};
    const QByteArray file(2048, 'x');
    db.transaction([&] {
        const int present = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        Statement add = db.statement(
            QStringLiteral("INSERT INTO %1 (%2, cmt, pictyp, pic) VALUES (?, ?, '.jpg', ?)").arg(table, ownerColumn));
        const ResultSet ids = db.select(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(owners));
        // Owners are used in turn in id order: with three owners, attachments 0, 3 and 6 go to the
        // first one. The description cycles over four kinds, and every file is the same 2048
        // bytes.
        for (int i = present; i < count; ++i)
            add.run({ids.rows[size_t(i % ids.size())][0], kinds[i % kinds.size()], file});
    });
}

void fillMeetingGuests(const Db &db, int count)
{
    const QStringList offices = {QStringLiteral("فرمانداري"), QStringLiteral("بخشداري"), QStringLiteral("دهياري"),
                                 QStringLiteral("جهاد کشاورزي"), QStringLiteral("منابع طبيعي"),
                                 QStringLiteral("راه و شهرسازي"), QStringLiteral("ميراث فرهنگي"),
                                 QStringLiteral("آب و فاضلاب روستايي")};
    const QStringList experts = {QStringLiteral("احمدي"), QStringLiteral("کريمي"), QStringLiteral("چراغي"),
                                 QStringLiteral("گودرزي"), QString()};
    db.transaction([&] {
        const ResultSet studies = db.select(QStringLiteral("SELECT id FROM borvinat ORDER BY id"));
        Statement guest = db.statement(QStringLiteral(
            "INSERT INTO jalasat (borvinat_id, dat, org, shakhs, hozor, jalase_no, title) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Counting starts from the guests already stored, so only count minus that number are
        // added.
        for (int i = db.scalar(QStringLiteral("SELECT COUNT(*) FROM jalasat")).toInt(); i < count; ++i) {
            const QString expert = experts[i % experts.size()];
            // The date is built from i. For i = 30 the year digits are 30 % 4 = 2, the month is 1
            // + 30 % 12 = 7 and the day is 1 + 30 % 28 = 3, giving "1402/07/03"; days stay within
            // 1 to 28.
            const QString dat = QStringLiteral("14%1/%2/%3")
                                    .arg(i % 4, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            // Guests go to the studies in turn. The first pass over the studies uses the first
            // office, the next pass the second, and so on over eight. When i % 5 == 4 the expert
            // name is empty and hozor is 0; every other guest gets the name with i % 97 appended
            // and hozor 1.
            guest.run({studies.rows[size_t(i % studies.size())][0], dat,
                       offices[(i / studies.size()) % offices.size()],
                       expert.isEmpty() ? expert : expert + QString::number(i % 97), expert.isEmpty() ? 0 : 1,
                       QString::number(1 + i % 4),
                       i % 5 == 0 ? QStringLiteral("کميته تصويب") : QStringLiteral("کميته فني")});
        }
    });
}

std::optional<ConnectionParams> clusterParams()
{
    // An unset variable splits into one empty part and yields nullopt. So does any value with
    // other than four parts, such as a password containing a colon.
    const QStringList pg = qEnvironmentVariable("BORVINAT_TEST_PG").split(QLatin1Char(':'));
    if (pg.size() != 4)
        return std::nullopt;
    ConnectionParams params;
    params.engine = Engine::PostgreSQL;
    params.host = pg[0];
    // A port that is not a number becomes 0.
    params.port = pg[1].toInt();
    params.user = pg[2];
    params.password = pg[3];
    params.database = QStringLiteral("postgres");
    return params;
}

void onEachEngine(QTextStream &out, const std::function<void(const QString &engine, Db &db)> &run)
{
    // The temporary directory outlives the SQLite connection below and removes the database file
    // when the function returns.
    QTemporaryDir dir;
    QString error;
    {
        // Each Db sits in its own block, so it closes before the next connection is made.
        Db db(QStringLiteral("bench-sqlite"));
        ConnectionParams params;
        params.engine = Engine::SQLite;
        params.host = dir.filePath(QStringLiteral("bench.db"));
        if (db.open(params, &error))
            run(QStringLiteral("SQLite"), db);
        else
            out << "SQLite: " << error << "\n";
    }
    std::optional<ConnectionParams> cluster = clusterParams();
    if (!cluster)
        return;
    ConnectionParams &params = *cluster;
    // The process id in the name keeps simultaneous runs on one cluster apart.
    const QString name = QStringLiteral("bv_bench_%1").arg(QCoreApplication::applicationPid());
    Db admin(QStringLiteral("bench-pg-admin"));
    if (!admin.open(params, &error)) {
        out << "PostgreSQL: " << error << "\n";
        return;
    }
    admin.exec(QStringLiteral("CREATE DATABASE ") + name);
    {
        // This connection is scoped so that it is closed before DROP DATABASE, which PostgreSQL
        // refuses while the database has open connections.
        Db db(QStringLiteral("bench-pg"));
        params.database = name;
        if (db.open(params, &error))
            run(QStringLiteral("PostgreSQL"), db);
        else
            out << "PostgreSQL: " << error << "\n";
    }
    admin.exec(QStringLiteral("DROP DATABASE ") + name);
}

void printTimingHeading(QTextStream &out)
{
    // The widths 14, 7, 10, 9 and 6 match the rows that timeAgainstBare writes beneath this
    // heading.
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
               .arg(QStringLiteral("case").leftJustified(14), QStringLiteral("rows").rightJustified(7),
                    QStringLiteral("search ms").rightJustified(10), QStringLiteral("bare ms").rightJustified(9),
                    QStringLiteral("ratio").rightJustified(6));
}

}  // namespace bv::bench
