// Times the registration contractors window's search over 100,000 generated
// contractors beside the same statement run bare through the engine's own
// client library on the same connection. Each case is warmed up, then the two
// runs alternate and their medians are printed. SQLite always; PostgreSQL too
// when BORVINAT_TEST_PG names a cluster. Prints a table; never fails.
#include "bench_support.h"
#include "sabti_contractors.h"
#include "sample.h"
#include "schema_builder.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace bv;
using bv::bench::median;
using bv::bench::timed;

namespace {
// As many registration contractors as the header describes. The search table lists them all, or
// the filtered part.
constexpr int contractorCount = 100000;
// Odd, so the median is the middle run itself.
constexpr int rounds = 7;

void run(const QString &engine, Db &db, QTextStream &out)
{
    buildSchema(db, [] { return std::optional<QString>(QStringLiteral("bench")); });
    // Only registration contractors are generated in bulk. The small set of villages exists
    // because each contractor takes its city from a random village.
    sample::Size size;
    size.counties = 4;
    size.villagesPerCounty = 20;
    size.contractors = 0;
    size.registrationContractors = contractorCount;
    size.projects = size.studies = size.registrations = size.contracts = 0;
    const double took = timed([&] { sample::fill(db, nullptr, size); });
    out << QStringLiteral("%1 filled %2 contractors in %3 ms\n").arg(engine).arg(contractorCount).arg(took, 0, 'f', 0);

    // The family name of the first contractor inserted. Its first three letters give a prefix that
    // is sure to match at least that row.
    const QString family = db.scalar(QStringLiteral("SELECT lname FROM sabti_peyman WHERE id = (SELECT MIN(id) FROM sabti_peyman)")).toString();
    struct Case {
        QString name;
        ContractorFilter filter;
    };
    std::vector<Case> cases(4);
    cases[0].name = QStringLiteral("all");
    cases[1].name = QStringLiteral("kind");
    cases[1].filter.kind = sabt::legalPerson;
    cases[2].name = QStringLiteral("family name");
    cases[2].filter.lname = family.left(3);
    cases[3].name = QStringLiteral("kind+company");
    cases[3].filter.kind = sabt::legalPerson;
    cases[3].filter.compName = QStringLiteral("نقش");

    out << QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
               .arg(QStringLiteral("case").leftJustified(14), QStringLiteral("rows").rightJustified(7),
                    QStringLiteral("search ms").rightJustified(10), QStringLiteral("bare ms").rightJustified(9),
                    QStringLiteral("ratio").rightJustified(6));
    for (const Case &k : cases) {
        // The same tables serve the program's search and the bare statement, so both read the same
        // rows.
        const ContractorTables &tables = sabt::contractorBook().tables;
        const Conditions c = contractorConditions(db.dialect(), tables, k.filter);
        const QString sql = browseContractorsSql(db, tables, c);
        // A warm-up that also sets the row count in case no timed run updates it.
        int rows = browseContractors(db, tables, k.filter).size();
        bench::bareSelect(db, sql, c.values());
        std::vector<double> search, bare;
        for (int i = 0; i < rounds; ++i) {
            // Program and bare runs alternate, so caching and drift affect both alike.
            search.push_back(timed([&] { rows = browseContractors(db, tables, k.filter).size(); }));
            bare.push_back(timed([&] { bench::bareSelect(db, sql, c.values()); }));
        }
        const double s = median(search), b = median(bare);
        // The ratio divides the search median by the bare median. It shows 0 when the bare median
        // is 0, so there is no division by zero.
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
                   .arg(k.name.leftJustified(14))
                   .arg(rows, 7)
                   .arg(s, 10, 'f', 1)
                   .arg(b, 9, 'f', 1)
                   .arg(b > 0 ? s / b : 0, 6, 'f', 2);
    }
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Runs on SQLite, and also on PostgreSQL when a cluster is configured. The exit code is 0
    // whatever happens.
    bench::onEachEngine(out, [&](const QString &engine, Db &db) { run(engine, db, out); });
    return 0;
}
