// Times the studies contractors browser's count and list, and the picker's
// list, over 100,000 generated contractors beside the same statements run bare
// through the engine's own client library on the same connection. Each case is
// warmed up, then the two runs alternate and their medians are printed. SQLite
// always; PostgreSQL too when BORVINAT_TEST_PG names a cluster. Prints a
// table; never fails.
#include "bench_support.h"
#include "contractor_kinds.h"
#include "peymankaran.h"
#include "schema_builder.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace bv;
using bv::bench::timed;

namespace {
constexpr int contractorCount = 100000;
constexpr int rounds = 7;

void run(const QString &engine, Db &db, QTextStream &out)
{
    buildSchema(db, [] { return std::optional<QString>(QStringLiteral("bench")); });
    const double took = timed([&] { bench::fillStudyContractors(db, contractorCount); });
    out << QStringLiteral("%1 filled %2 contractors in %3 ms\n").arg(engine).arg(contractorCount).arg(took, 0, 'f', 0);

    struct Case {
        QString name;
        ContractorFilter filter;
        bool browse;
    };
    std::vector<Case> cases = {{QStringLiteral("browse all"), {}, true},
                               {QStringLiteral("browse legal"), {legalPerson, {}, {}}, true},
                               {QStringLiteral("browse family"), {{}, QStringLiteral("چراغي1"), {}}, true},
                               {QStringLiteral("pick company"), {legalPerson, {}, QStringLiteral("آمايش")}, false},
                               {QStringLiteral("pick all"), {}, false}};
    bench::printTimingHeading(out);
    const ContractorTables &tables = study::contractorTables();
    for (const Case &k : cases) {
        const Conditions c = contractorConditions(db.dialect(), tables, k.filter);
        const QString sql = k.browse ? browseContractorsSql(db, tables, c) : pickContractorsSql(db, tables, c);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + tables.contractors + c.where();
        // The window counts, then lists.
        auto search = [&] {
            countContractors(db, tables, k.filter);
            return (k.browse ? browseContractors(db, tables, k.filter) : pickContractors(db, tables, k.filter)).size();
        };
        auto bare = [&] {
            bench::bareSelect(db, count, c.values());
            return bench::bareSelect(db, sql, c.values());
        };
        bench::timeAgainstBare(out, k.name, rounds, search, bare);
    }
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    bench::onEachEngine(out, [&](const QString &engine, Db &db) { run(engine, db, out); });
    return 0;
}
