// Times the survey browser's search over 100,000 generated projects: the totals,
// the first screen (finalised count and the first rows) the window shows before
// the rest, and the whole list it loads afterwards, each beside the same
// statement run bare through the engine's own client library on the same
// connection: both warmed up, then run in turn, their medians reported.
// SQLite always; PostgreSQL too when BORVINAT_TEST_PG names a cluster
// ("host:port:user:password"). Prints a table; never fails.
#include "bench_support.h"
#include "db.h"
#include "naghshe_search.h"
#include "sample.h"
#include "schema_builder.h"
#include "xlsxexport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

using namespace bv;
using namespace bv::survey;
using bv::bench::median;
using bv::bench::timed;

namespace {
constexpr int projectCount = 100000;
constexpr int firstScreen = 200;  // the window's first screen of rows
constexpr int rounds = 7;
constexpr double screenGoalMs = 100;
constexpr double bareFactorGoal = 2;

using bv::bench::Timing;

// Both once to warm the caches, then `rounds` times in turn.
template <typename Program, typename Bare>
Timing compare(Program &&program, Bare &&bare)
{
    return bench::alternate(rounds, program, bare);
}

// The timings of `work` after a warm-up.
template <typename Work>
std::vector<double> repeat(Work &&work)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < 3; ++i)
        times.push_back(timed(work));
    return times;
}

void run(const QString &engine, Db &db, QTextStream &out)
{
    buildSchema(db, [] { return std::optional<QString>(QStringLiteral("bench")); });
    sample::Size size;
    size.counties = 12;
    size.villagesPerCounty = 200;
    size.contractors = 80;
    size.projects = projectCount;
    size.studies = size.registrations = size.contracts = 0;
    double took = timed([&] { sample::fill(db, nullptr, size); });
    // Four attachments for every third project, twelve for every thirtieth,
    // without contents worth the name.
    took += timed([&] {
        db.transaction([&] {
            Statement add = db.statement(
                QStringLiteral("INSERT INTO naghshe_pic (naghshe_id, cmt, pictyp, pic) VALUES (?, ?, '.jpg', ?)"));
            const ResultSet ids = db.select(QStringLiteral("SELECT id FROM naghshe"));
            for (int i = 0; i < ids.size(); i += 3)
                for (int k = 0; k < (i % 30 == 0 ? 12 : 4); ++k)
                    add.run({ids.rows[i][0], QStringLiteral("ضميمه %1").arg(k), QByteArray("x")});
        });
    });
    // A database in use has its statistics.
    db.exec(QStringLiteral("ANALYZE"));
    out << QStringLiteral("%1 filled %2 projects in %3 ms\n").arg(engine).arg(projectCount).arg(took, 0, 'f', 0);
    out.flush();

    Session admin{QStringLiteral("admin"), QStringLiteral("admin"), 1, {}};
    const ResultSet first = naghsheListPage(db, naghsheConditions(db.dialect(), {}, admin), 1);
    const QString county = first.value(0, QStringLiteral("city")).toString();
    // A county user who may see two counties.
    const qint64 clerk = db.insert(QStringLiteral("INSERT INTO users (us, ps, ver, lev, nam, status) "
                                                  "VALUES ('clerk', '', '', 'city', 'clerk', '')"));
    const ResultSet counties = db.select(QStringLiteral("SELECT DISTINCT city FROM abadiha"));
    for (int i = 0; i < 2 && i < counties.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)"), {clerk, counties.rows[i][0]});
    const Session scoped{QStringLiteral("clerk"), QStringLiteral("city"), clerk, {}};
    struct Case {
        QString name;
        NaghsheFilters filters;
        Session user;
    };
    std::vector<Case> cases(4, Case{{}, {}, admin});
    cases[0].name = QStringLiteral("no filter");
    cases[1].name = QStringLiteral("county");
    cases[1].filters.city = QStringList{county};
    cases[2].name = QStringLiteral("three filters");
    cases[2].filters.city = QStringList{county};
    cases[2].filters.tamin_sal = QStringLiteral("1399");
    cases[2].filters.contractDates = std::pair<QString, QString>{QStringLiteral("1398/01/01"), QStringLiteral("1401/12/29")};
    cases[3].name = QStringLiteral("county user");
    cases[3].user = scoped;

    out << QStringLiteral("medians of %1 alternating runs after a warm-up; goal: first screen under %2 ms and "
                          "within %3 times the bare statements\n")
               .arg(rounds)
               .arg(screenGoalMs)
               .arg(bareFactorGoal);
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9\n")
               .arg(QStringLiteral("case").leftJustified(14), QStringLiteral("rows").rightJustified(6),
                    QStringLiteral("totals ms").rightJustified(9), QStringLiteral("bare ms").rightJustified(8),
                    QStringLiteral("screen ms").rightJustified(9), QStringLiteral("bare ms").rightJustified(8),
                    QStringLiteral("list ms").rightJustified(8), QStringLiteral("bare ms").rightJustified(8),
                    QStringLiteral("screen goal"));
    for (const Case &k : cases) {
        const Conditions c = naghsheConditions(db.dialect(), k.filters, k.user);
        ResultSet rows;
        NaghsheTotals totals;
        // What the window does before it shows anything: totals, then the
        // finalised count and the first screen of rows.
        const Timing sums = compare([&] { totals = naghsheTotals(db, c); },
                                    [&] { bench::bareSelect(db, naghsheTotalsSql(c), c.values()); });
        const Timing screen = compare(
            [&] {
                finalisedCount(db, c);
                naghsheListPage(db, c, firstScreen);
            },
            [&] {
                bench::bareSelect(db, naghsheFinalisedSql(c), c.values());
                bench::bareSelect(db, naghsheListPageSql(db.dialect(), c, firstScreen), c.values());
            });
        const Timing list = compare([&] { rows = naghsheList(db, c); },
                                    [&] { bench::bareSelect(db, naghsheListSql(db.dialect(), c), c.values()); });
        const bool met = screen.program < screenGoalMs && screen.program <= bareFactorGoal * screen.bare;
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9\n")
                   .arg(k.name.leftJustified(14))
                   .arg(totals.count, 6)
                   .arg(sums.program, 9, 'f', 1)
                   .arg(sums.bare, 8, 'f', 1)
                   .arg(screen.program, 9, 'f', 1)
                   .arg(screen.bare, 8, 'f', 1)
                   .arg(list.program, 8, 'f', 1)
                   .arg(list.bare, 8, 'f', 1)
                   .arg(met ? QStringLiteral("met") : QStringLiteral("MISSED"));
        // Where the first screen's time goes.
        const Timing finalised = compare([&] { finalisedCount(db, c); },
                                         [&] { bench::bareSelect(db, naghsheFinalisedSql(c), c.values()); });
        const Timing page = compare([&] { naghsheListPage(db, c, firstScreen); }, [&] {
            bench::bareSelect(db, naghsheListPageSql(db.dialect(), c, firstScreen), c.values());
        });
        out << QStringLiteral("  screen: finalised count %1 ms (bare %2), first rows %3 ms (bare %4)\n")
                   .arg(finalised.program, 0, 'f', 1)
                   .arg(finalised.bare, 0, 'f', 1)
                   .arg(page.program, 0, 'f', 1)
                   .arg(page.bare, 0, 'f', 1);
        out.flush();
        if (k.name == QStringLiteral("no filter")) {
            QTemporaryDir dir;
            const double sheet = median(repeat([&] {
                writeSpreadsheet(dir.filePath(QStringLiteral("list.xlsx")), rows, comprehensiveHeadings());
            }));
            const double html = median(repeat([&] { return htmlList(rows, htmlTitle, htmlHeadings()).toUtf8().size(); }));
            out << QStringLiteral("  export of %1 rows: spreadsheet %2 ms, HTML %3 ms\n")
                       .arg(rows.size())
                       .arg(sheet, 0, 'f', 0)
                       .arg(html, 0, 'f', 0);
        }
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
