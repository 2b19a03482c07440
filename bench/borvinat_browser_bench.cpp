// Times the studies browser's search over 100,000 generated studies: the count
// and total, the first screen the window shows before the rest, and the whole
// list it loads afterwards, each beside the same statement run bare through
// the engine's own client library on the same connection (medians of runs that
// alternate after a warm-up). SQLite always; PostgreSQL too when
// BORVINAT_TEST_PG names a cluster. The attachment search over the sample's
// files of those studies is timed the same way. Prints a table; never fails.
#include "attachment_listing.h"
#include "bench_support.h"
#include "borvinat_pic_search.h"
#include "borvinat_search.h"
#include "db.h"
#include "sample.h"
#include "schema_builder.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace bv;
using namespace bv::studies;
using bv::bench::timed;

namespace {
// Every case searches this many generated studies.
constexpr int studyCount = 100000;
constexpr int firstScreen = 200;  // the window's first screen of rows
// Each timing is the median of this many alternating runs.
constexpr int rounds = 5;

void run(const QString &engine, Db &db, QTextStream &out)
{
    buildSchema(db, [] { return std::optional<QString>(QStringLiteral("bench")); });
    // Projects, registrations and contracts are set to zero, so the fill generates only counties,
    // villages, contractors and studies.
    sample::Size size;
    size.counties = 12;
    size.villagesPerCounty = 200;
    size.contractors = 80;
    size.studies = studyCount;
    size.projects = size.registrations = size.contracts = 0;
    const double took = timed([&] { sample::fill(db, nullptr, size); });
    out << QStringLiteral("%1 filled %2 studies in %3 ms\n").arg(engine).arg(studyCount).arg(took, 0, 'f', 0);

    const Session admin{QStringLiteral("admin"), QStringLiteral("admin"), 1, {}};
    // The county of the first row of an unfiltered one-row page, so the county cases filter on a
    // county that has studies.
    const QString county = borvinatListPage(db, borvinatConditions(db.dialect(), {}, admin), 1)
                               .value(0, QStringLiteral("city"))
                               .toString();
    // A user at level "city" whose dastrasi2 rows name up to two counties, for the county-user
    // case.
    const qint64 clerk = db.insert(QStringLiteral("INSERT INTO users (us, ps, ver, lev, nam, status) "
                                                  "VALUES ('clerk', '', '', 'city', 'clerk', '')"));
    const ResultSet counties = db.select(QStringLiteral("SELECT DISTINCT city FROM abadiha"));
    for (int i = 0; i < 2 && i < counties.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)"), {clerk, counties.rows[i][0]});
    struct Case {
        QString name;
        BorvinatFilters filters;
        Session user;
    };
    // All four cases start as the admin session with no filters, and each line below changes only
    // its own fields.
    std::vector<Case> cases(4, Case{{}, {}, admin});
    cases[0].name = QStringLiteral("no filter");
    cases[1].name = QStringLiteral("county");
    cases[1].filters.city = QStringList{county};
    cases[2].name = QStringLiteral("three filters");
    cases[2].filters.city = QStringList{county};
    cases[2].filters.etebar_sal = QStringLiteral("1399");
    cases[2].filters.tarh_typ = QStringLiteral("هادي");
    cases[3].name = QStringLiteral("county user");
    cases[3].user = Session{QStringLiteral("clerk"), QStringLiteral("city"), clerk, {}};

    for (const auto &[title, part] : {std::pair{"count and total", 0}, {"first screen", 1}, {"whole list", 2}}) {
        out << QString::fromLatin1(title) << QLatin1Char('\n');
        bench::printTimingHeading(out);
        for (const Case &k : cases) {
            const Conditions c = borvinatConditions(db.dialect(), k.filters, k.user);
            // The bare statement matches the part the program runs: the totals, the list cut to
            // the first screen by the dialect, or the whole list.
            const QString sql = part == 0   ? borvinatTotalsSql(c)
                                : part == 1 ? db.dialect().firstRows(borvinatListSql(db.dialect(), c), firstScreen)
                                            : borvinatListSql(db.dialect(), c);
            // Returns the figure printed in the rows column: the total count, or the number of
            // rows in the page or list.
            const auto program = [&] {
                switch (part) {
                case 0: return int(borvinatTotals(db, c).count);
                case 1: return int(borvinatListPage(db, c, firstScreen).size());
                default: return int(borvinatList(db, c).size());
                }
            };
            // The bare run binds the same conditions' values, so both sides read the same rows.
            bench::timeAgainstBare(out, k.name, rounds, program, [&] { bench::bareSelect(db, sql, c.values()); });
        }
    }

    std::vector<std::pair<QString, PicFilters>> picCases(3);
    picCases[0].first = QStringLiteral("no filter");
    picCases[1].first = QStringLiteral("county");
    picCases[1].second.city = county;
    picCases[2].first = QStringLiteral("three filters");
    picCases[2].second.city = county;
    picCases[2].second.tamin_sal = QStringLiteral("1399");
    // The smallest stored comment, so the three-filter case filters on a value that occurs.
    picCases[2].second.cmt = db.scalar(QStringLiteral("SELECT MIN(cmt) FROM borvinat_pic")).toString();
    for (const auto &[title, whole] : {std::pair{"attachment search, count and first screen", false},
                                       {"attachment search, whole list", true}}) {
        out << QString::fromLatin1(title) << QLatin1Char('\n');
        bench::printTimingHeading(out);
        // A lambda cannot capture a structured binding before C++20, so the flag is copied into a
        // plain variable.
        const bool all = whole;
        for (const auto &[name, filters] : picCases) {
            const Conditions c = picConditions(db.dialect(), filters);
            const QString listSql = ownedAttachmentListSql(attachment::borvinat_pic(), c);
            const QString list = all ? listSql : db.dialect().firstRows(listSql, firstScreen);
            bench::timeAgainstBare(
                out, name, rounds,
                [&] {
                    if (all)
                        return int(listOwnedAttachments(db, attachment::borvinat_pic(), c).size());
                    // The first-screen case counts and then lists up to 200 rows, the same two
                    // statements the bare side runs.
                    countOwnedAttachments(db, attachment::borvinat_pic(), c);
                    return int(listOwnedAttachments(db, attachment::borvinat_pic(), c, firstScreen).size());
                },
                [&] {
                    if (!all)
                        bench::bareSelect(db, ownedAttachmentCountSql(attachment::borvinat_pic(), c), c.values());
                    bench::bareSelect(db, list, c.values());
                });
        }
    }
}
}  // namespace

int main(int argc, char **argv)
{
    // Qt SQL and applicationPid need an application object.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    bench::onEachEngine(out, [&](const QString &engine, Db &db) { run(engine, db, out); });
    return 0;
}
