// Times the village search of the main window over 100,000 villages and
// 100,000 rows in each of the five contract tables (one in fifty without its
// code, named with the Persian yeh): the program's search (its
// one statement through the data module, the rows gathered into villages by
// the matching rule) beside the same statement run bare through the engine's
// own client library, for names and codes of every length the search treats
// apart, as the administrator and as a clerk of three counties. Then the
// reading of one village's whole file. After a warm-up, measured and bare
// runs alternate and their medians are printed. SQLite always; PostgreSQL
// too when BORVINAT_TEST_PG names a cluster. Prints a table; never fails.
#include "bench_support.h"
#include "sample.h"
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
    size.contractors = 10;
    size.registrationContractors = 10;
    size.projects = size.studies = size.registrations = size.contracts = 0;
    double took = timed([&] { sample::fill(db, nullptr, size); });
    // A record of each kind for every village, each table in another order of
    // the villages; one in fifty stored as an old form would: without the
    // code, the name typed with the Persian yeh.
    const QString place = QStringLiteral("city, bakhsh, dehestan, rosta, cod");
    const std::vector<std::pair<QString, QString>> kinds = {
        {QStringLiteral("naghshe (%1, prot_no, prot_dat1, prot_dat2, prot_mablagh, pardakhti, status)"),
         QStringLiteral("cod, '1401/03/01', '1402/03/01', 1250000000, 400000000, 'x'")},
        {QStringLiteral("borvinat (%1, moshaver_prot_no, tarh_prot_dat, prot_mablagh, status)"),
         QStringLiteral("cod, '1400/05/01', 850.5, 'x'")},
        {QStringLiteral("sabti (%1, prot_no, prot_dat1, prot_dat2, mablagh_gh_1, hazine_map, status)"),
         QStringLiteral("cod, '1402/02/15', '1402/08/15', 360000000, 180000000, 'x'")},
        {QStringLiteral("moshaveran (%1, moshaver, moshaver_dat1, moshaver_dat2, karbar)"),
         QStringLiteral("'m', '14000305', '14010305', 'admin'")},
        {QStringLiteral("baravord (%1, dat_darkhast, mablagh)"), QStringLiteral("'1397/11/05', 960000000")},
    };
    took += timed([&] {
        int order = 3;
        for (const auto &[into, values] : kinds) {
            db.transaction([&] {
                db.exec(QStringLiteral("INSERT INTO %1 SELECT %2, %3 FROM abadiha ORDER BY (id * %4) % 100003")
                            .arg(into.arg(place), place, values)
                            .arg(order));
                const QString table = into.section(QLatin1Char(' '), 0, 0);
                db.exec(QStringLiteral("UPDATE %1 SET cod = '', rosta = REPLACE(rosta, ?, ?) WHERE id % 50 = 0").arg(table),
                        {QString(QChar(0x064A)), QString(QChar(0x06CC))});
            });
            order += 4;
        }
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
        {QStringLiteral("name, clerk"), name, clerk},
        {QStringLiteral("3 letters"), name.left(3), admin},
        {QStringLiteral("2 letters"), name.left(2), admin},
        {QStringLiteral("1 letter"), name.left(1), admin},
        {QStringLiteral("Persian yeh"), QString(name).replace(QChar(0x064A), QChar(0x06CC)), admin},
        {QStringLiteral("whole code"), village.value(QStringLiteral("cod")).toString(), admin},
        {QStringLiteral("code part"), village.value(QStringLiteral("cod")).toString().mid(3, 5), admin},
        {QStringLiteral("no such"), QStringLiteral("ژژژژ"), admin},
    };
    out << QStringLiteral("typed: \"%1\"; rows are the villages listed\n").arg(name);
    bench::printTimingHeading(out);
    for (const Case &k : cases) {
        const SearchStatement s = searchStatement(db.dialect(), k.typed, k.user);
        bench::timeAgainstBare(
            out, k.name, rounds, [&] { return int(findVillages(db, k.typed, k.user).hits.size()); },
            [&] { bench::bareSelect(db, s.sql, s.values); });
        out << Qt::flush;
    }

    // One village's whole file: its registry row and every section.
    const Place found{village.value(QStringLiteral("city")).toString(), village.value(QStringLiteral("bakhsh")).toString(),
                      village.value(QStringLiteral("dehestan")).toString(), name,
                      village.value(QStringLiteral("cod")).toString()};
    const QString today = QStringLiteral("1403/06/01");
    std::vector<double> reads;
    size_t records = 0;
    readFile(db, found, admin, today);
    for (int i = 0; i < rounds; ++i)
        reads.push_back(timed([&] {
            const VillageFile file = readFile(db, found, admin, today);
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
