// Times the village search of the main window over 100,000 villages and
// 100,000 rows in each of the five contract tables: the program's search (its
// one statement through the data module, the rows gathered into villages by
// the matching rule) beside the same statement run bare through the engine's
// own client library, for names and codes of every length the search treats
// apart, as the administrator and as a clerk of three counties. Then the
// reading of one village's whole file. After a warm-up, measured and bare
// runs alternate and their medians are printed. SQLite always; PostgreSQL
// too when BORVINAT_TEST_PG names a cluster. Prints a table; never fails.
#include "bench_support.h"
#include "dates.h"
#include "sample.h"
#include "sample_consultants.h"
#include "schema_builder.h"
#include "village_file.h"
#include "village_search.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace bv;
using namespace bv::villagefile;
using bv::bench::median;
using bv::bench::timed;

namespace {
constexpr int rowsPerTable = 100000;
constexpr int rounds = 9;

void run(const QString &engine, Db &db, QTextStream &out)
{
    buildSchema(db, [] { return std::optional<QString>(QStringLiteral("bench")); });
    sample::Size size;
    size.counties = 12;
    size.villagesPerCounty = rowsPerTable / size.counties + 1;
    size.contractors = 80;
    size.registrationContractors = 60;
    size.projects = size.studies = size.registrations = rowsPerTable;
    size.contracts = 0;
    double took = timed([&] { sample::fill(db, nullptr, size); });
    // The sample makes half as many consultant jobs as studies and a tenth as
    // many requests as projects: the rest of each hundred thousand.
    took += timed([&] {
        db.transaction([&] { sample::fillConsultants(db, rowsPerTable / 2, rowsPerTable * 9 / 10, size.seed + 40); });
    });
    db.exec(db.dialect().engine() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    QStringList counts;
    for (const char *table : {"abadiha", "naghshe", "borvinat", "sabti", "moshaveran", "baravord"})
        counts << QStringLiteral("%1 %2").arg(QLatin1String(table), db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toString());
    out << QStringLiteral("%1 filled in %2 ms: %3\n").arg(engine).arg(took, 0, 'f', 0).arg(counts.join(QStringLiteral(", ")))
        << Qt::flush;

    const Session admin{QStringLiteral("admin"), QStringLiteral("admin"), 1, {}};
    for (const Source &source : sources())
        db.exec(QStringLiteral("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) "
                               "VALUES (1, ?, 1, 1, 1, 1)"),
                {source.pageKey});
    const qint64 clerkId = db.insert(QStringLiteral("INSERT INTO users (us, ps, ver, lev, nam, status) "
                                                    "VALUES ('clerk', '', '', 'city', 'clerk', '')"));
    const ResultSet counties = db.select(QStringLiteral("SELECT DISTINCT city FROM abadiha ORDER BY city"));
    for (int i = 0; i < 3 && i < counties.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)"), {clerkId, counties.rows[size_t(i)][0]});
    const Session clerk{QStringLiteral("clerk"), QStringLiteral("city"), clerkId, {}};

    // A whole village name, a common part, short beginnings and codes.
    const Row village = db.rows(QStringLiteral("SELECT city, bakhsh, dehestan, rosta, cod FROM abadiha "
                                               "WHERE rosta LIKE '% % %' ORDER BY id"))
                            .front();
    const QString name = village.value(QStringLiteral("rosta")).toString();
    struct Case {
        QString name, typed;
        Session user;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("whole name"), name, admin},
        {QStringLiteral("whole name, clerk"), name, clerk},
        {QStringLiteral("3 letters"), name.left(3), admin},
        {QStringLiteral("2 letters"), name.left(2), admin},
        {QStringLiteral("1 letter"), name.left(1), admin},
        {QStringLiteral("Persian yeh"), QString(name).replace(QChar(0x064A), QChar(0x06CC)), admin},
        {QStringLiteral("whole code"), village.value(QStringLiteral("cod")).toString(), admin},
        {QStringLiteral("code part"), village.value(QStringLiteral("cod")).toString().mid(3, 5), admin},
        {QStringLiteral("no such"), QStringLiteral("ژژژژ"), admin},
    };
    out << QStringLiteral("typed: \"%1\"\n").arg(name);
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
               .arg(QStringLiteral("case").leftJustified(18), QStringLiteral("villages").rightJustified(8),
                    QStringLiteral("search ms").rightJustified(10), QStringLiteral("bare ms").rightJustified(9),
                    QStringLiteral("ratio").rightJustified(6));
    for (const Case &k : cases) {
        const SearchStatement s = searchStatement(db.dialect(), k.typed, k.user);
        int found = 0;
        auto measured = [&] { found = int(findVillages(db, k.typed, k.user).hits.size()); };
        auto bare = [&] { bench::bareSelect(db, s.sql, s.values); };
        measured();
        bare();
        std::vector<double> ours, reference;
        for (int i = 0; i < rounds; ++i) {
            ours.push_back(timed(measured));
            reference.push_back(timed(bare));
        }
        const double a = median(ours), b = median(reference);
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
                   .arg(k.name.leftJustified(18))
                   .arg(found, 8)
                   .arg(a, 10, 'f', 1)
                   .arg(b, 9, 'f', 1)
                   .arg(b > 0 ? a / b : 0, 6, 'f', 2)
            << Qt::flush;
    }

    // One village's whole file: its registry row and every section.
    const Place place{village.value(QStringLiteral("city")).toString(), village.value(QStringLiteral("bakhsh")).toString(),
                      village.value(QStringLiteral("dehestan")).toString(), name,
                      village.value(QStringLiteral("cod")).toString()};
    std::vector<double> reads;
    size_t records = 0;
    readFile(db, place, admin, jalaliToday());
    for (int i = 0; i < rounds; ++i)
        reads.push_back(timed([&] {
            const VillageFile file = readFile(db, place, admin, jalaliToday());
            records = 0;
            for (const Section &section : file.sections)
                records += section.records.size();
        }));
    out << QStringLiteral("village file: %1 records, %2 ms\n").arg(records).arg(median(reads), 0, 'f', 1) << Qt::flush;
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    bench::onEachEngine(out, [&](const QString &engine, Db &db) { run(engine, db, out); });
    return 0;
}
