// Every list of the office on 100,000 rows per table, on each engine: the
// first screen the window shows, the counts and totals that follow it, the
// whole list and its spreadsheet export, each beside the same statements run
// bare through the engine's own client library on the same connection
// (medians of alternating runs after a warm-up), with the goal each meets or
// misses. The credits report's rows stand beside their bare statement, and its
// layout beside a plain layout of the same rows. The filled databases are kept in the folder named on the command
// line (SQLite) and in the cluster of BORVINAT_TEST_PG (PostgreSQL), so that
// later runs only measure. Prints one table; never fails.
// BORVINAT_BENCH_ENGINE (SQLite or PostgreSQL) measures one engine alone, and
// BORVINAT_BENCH_LISTS (words, comma-separated) only the lists whose names
// contain one of them: a word no list has only fills the databases.
#include "attachment_listing.h"
#include "appsetup.h"
#include "bench_support.h"
#include "borvinat_pic_search.h"
#include "borvinat_search.h"
#include "browsergrid.h"
#include "cameras.h"
#include "contractor_kinds.h"
#include "creditsreport.h"
#include "darkhast_requests.h"
#include "db.h"
#include "jalasat_guests.h"
#include "listrows.h"
#include "moshaveran_search.h"
#include "naghshe_pic_search.h"
#include "naghshe_search.h"
#include "peymankaran.h"
#include "qtinteraction.h"
#include "sabt_search.h"
#include "sample.h"
#include "sample_consultants.h"
#include "schema_builder.h"
#include "villages.h"
#include "xlsxexport.h"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

using namespace bv;
using bv::bench::alternate;
using bv::bench::Timing;
using bv::bench::timed;

namespace {
// main sets this from the second argument before anything is filled, and never below 1000. fill
// and fillMore read it, so a folder filled with one count keeps those rows even if a later run
// passes another.
int rowCount = 100000;  // rows per table; a second argument may lower it for a trial in another folder
// Used both as the limit of each list's page call and in firstRows for its bare statement, so both
// sides fetch the same 200 rows.
constexpr int screenRows = 200;  // the frame's first screen
constexpr int rounds = 5;
// printLine marks a row met only when the first screen's program median is below this and the
// whole list's ratio is at most bareFactorGoal; for example, 80 ms with a ratio of 1.30 is MISSED.
constexpr double screenGoalMs = 100;
constexpr double bareFactorGoal = 1.25;
// fill checks whether a table of this name exists to decide that a database is already filled; the
// table holds no rows.
const QString filledMark = QStringLiteral("bench_lists_filled");
// Marks the cameras, study attachments and meetings, added to a database
// filled before they were measured.
const QString moreFilledMark = QStringLiteral("bench_lists_filled_more");

// Adds cameras, study attachments and meeting guests, rowCount of each, to a database that lacks
// them.
void fillMore(const Db &db, QTextStream &out, const QString &engine)
{
    // Returns early if the mark exists, so repeated runs only measure.
    if (db.tables().contains(moreFilledMark))
        return;
    const double took = timed([&] {
        bench::fillCameras(db, rowCount);
        bench::fillAttachments(db, QStringLiteral("borvinat_pic"), QStringLiteral("borvinat_id"),
                               QStringLiteral("borvinat"), rowCount);
        bench::fillMeetingGuests(db, rowCount);
        // The mark is created after the three fills inside the timed block. A run that fails
        // before this point leaves no mark.
        db.exec(QStringLiteral("CREATE TABLE ") + moreFilledMark + QStringLiteral(" (n INTEGER)"));
        // Gives the planner statistics over the new rows, as a database in use would have.
        db.exec(QStringLiteral("ANALYZE"));
    });
    // took is in milliseconds; dividing by 1000 prints whole seconds.
    out << QStringLiteral("%1 filled %2 cameras, study attachments and meeting guests in %3 s\n")
               .arg(engine)
               .arg(rowCount)
               .arg(took / 1000, 0, 'f', 0);
    // Flushed so the fill time shows before the long measuring begins.
    out.flush();
}

void fill(const Db &db, QTextStream &out, const QString &engine)
{
    // A database filled by an older build gets the indexes added since.
    buildSchema(db, [] { return std::optional<QString>(QStringLiteral("bench")); });
    // An already filled database only gets the later additions, through fillMore, which checks its
    // own mark.
    if (db.tables().contains(filledMark)) {
        fillMore(db, out, engine);
        return;
    }
    const double took = timed([&] {
        sample::Size size;
        size.counties = 12;
        // At least one village for each row: 100000 / 12 = 8333, plus 1 is 8334, and 8334 × 12 =
        // 100008.
        size.villagesPerCounty = rowCount / size.counties + 1;
        size.contractors = 80;
        size.registrationContractors = 400;
        size.projects = size.studies = size.registrations = rowCount;
        size.contracts = 0;
        sample::fill(db, nullptr, size);
        // Four attachments for every third project, twelve for every thirtieth.
        db.transaction([&] {
            Statement add = db.statement(
                QStringLiteral("INSERT INTO naghshe_pic (naghshe_id, cmt, pictyp, pic) VALUES (?, ?, '.jpg', ?)"));
            // i counts positions in this result, not ids, so which projects get attachments
            // follows the order the rows come back in.
            const ListRows ids = db.list(QStringLiteral("SELECT id FROM naghshe"));
            // Over 100000 projects this visits 33334 positions. The 3334 at multiples of 30 get 12
            // attachments each and the rest get 4, so 40008 + 120000 = 160008 rows in all.
            for (int i = 0; i < ids.size(); i += 3)
                for (int k = 0; k < (i % 30 == 0 ? 12 : 4); ++k)
                    add.run({ids.value(i, 0), QStringLiteral("ضميمه %1").arg(k), QByteArray("x")});
        });
        db.transaction([&] { sample::fillConsultants(db, rowCount, rowCount, 3); });
        bench::fillStudyContractors(db, rowCount);
        // The mark is created last, so a database that stops partway through this fill is filled
        // again from the start on the next run.
        db.exec(QStringLiteral("CREATE TABLE ") + filledMark + QStringLiteral(" (n INTEGER)"));
        db.exec(QStringLiteral("ANALYZE"));
    });
    out << QStringLiteral("%1 filled %2 rows per table in %3 s\n").arg(engine).arg(rowCount).arg(took / 1000, 0, 'f', 0);
    out.flush();
    // Called here as well, so a first run fills the cameras, attachments and meetings in the same
    // pass.
    fillMore(db, out, engine);
}

// A list as its window reads it: the first screen (with whatever the window
// still counts before showing it), the counts that follow, the whole list.
struct ListCase {
    QString name;
    // counts may be empty. The counted lists leave it empty because their screen already includes
    // the count, and measure then prints no counts cell.
    std::function<void(const Db &)> screen, counts;
    // Returns the rows so that measure can export the last run's result.
    std::function<ListRows(const Db &)> whole;
    // The same statements bare: "?" SQL with its values.
    QStringList screenSql, countSql;
    QString wholeSql;
    // Every bare statement of a case is bound with this one list, so screen, count and whole SQL
    // must all take the same placeholders in the same order.
    QVariantList values;
};

// Runs the statements in order with the same values and returns their total time.
double bareRun(const Db &db, const QStringList &statements, const QVariantList &values)
{
    return timed([&] {
        for (const QString &sql : statements)
            bench::bareSelect(db, sql, values);
    });
}

// Rounds both figures to whole milliseconds; 42.4 and 30.6 print as "42 (31)", right-justified to
// 13 characters.
QString cell(double ms, double bare)
{
    return QStringLiteral("%1 (%2)").arg(ms, 0, 'f', 0).arg(bare, 0, 'f', 0).rightJustified(13);
}

// One line of the table; a list without a first screen of its own (a report)
// meets its goal by the whole list alone.
void printLine(QTextStream &out, const QString &name, const QString &engine, int rows, std::optional<Timing> screen,
               std::optional<Timing> counts, const Timing &whole, std::optional<double> exportMs)
{
    // The ratio comes from the whole-list Timing; per the printed heading, it is the median of
    // each run's whole list over its bare statement.
    const double ratio = whole.ratio;
    // A missing first screen counts as meeting its part. A report with a ratio of 1.10 is
    // therefore met on the whole list alone.
    const bool met = (!screen || screen->program < screenGoalMs) && ratio <= bareFactorGoal;
    // Blank cells keep the same 13-character width so the columns stay aligned.
    const QString none(13, u' ');
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9\n")
               .arg(name.leftJustified(22), engine.leftJustified(10))
               .arg(rows, 6)
               .arg(screen ? cell(screen->program, screen->bare) : none, counts ? cell(counts->program, counts->bare) : none,
                    cell(whole.program, whole.bare))
               .arg(ratio, 5, 'f', 2)
               .arg(exportMs ? QString::number(*exportMs, 'f', 0).rightJustified(7) : QString(7, u' '))
               .arg(met ? QStringLiteral("met") : QStringLiteral("MISSED"));
    out.flush();
}

// Times the first screen, then the counts, then the whole list, and each alternates with its bare
// statements; after that it exports the rows.
void measure(const Db &db, const QString &engine, const ListCase &k, QTextStream &out)
{
    // sql is captured by value because the list passed in can be a temporary, as {k.wholeSql} is,
    // and the returned closure runs after that temporary is gone.
    const auto bare = [&](const QStringList &sql) { return [&db, &k, sql] { bareRun(db, sql, k.values); }; };
    const Timing screen = alternate(rounds, [&] { k.screen(db); }, bare(k.screenSql));
    // Without a counts function this default Timing is never printed, because printLine gets
    // nullopt.
    const Timing counts = k.counts ? alternate(rounds, [&] { k.counts(db); }, bare(k.countSql)) : Timing{};
    ListRows rows;
    // rows is overwritten by each program run, so the export below uses the result of the last
    // one.
    const Timing whole = alternate(rounds, [&] { rows = k.whole(db); }, bare({k.wholeSql}));
    // The export writes what the grid shows, every cell converted on the way.
    QTemporaryDir dir;
    std::vector<double> exports;
    for (int i = 0; i < 2; ++i)
        exports.push_back(timed([&] {
            // The grid source is given the column names, the row count and a callback that reads
            // each cell from rows; the headings argument is left empty.
            writeSpreadsheet(dir.filePath(QStringLiteral("list.xlsx")),
                             {rows.columns, rows.size(), [&](int r, int c) { return rows.value(r, c); }}, {});
        }));
    printLine(out, k.name, engine, rows.size(), screen, k.counts ? std::optional(counts) : std::nullopt, whole,
              bench::median(exports));
}

// Each case's Conditions is built once and captured by value in its lambdas, so the cases stay
// usable after this function returns. The bare SQL strings are built here, once.
std::vector<ListCase> cases(const Db &db)
{
    const Dialect &d = db.dialect();
    const Session admin{QStringLiteral("admin"), QStringLiteral("admin"), 1, {}};
    std::vector<ListCase> out;

    // In the survey cases the counts step runs the totals and then the finalised count, in the
    // same order as its two bare statements.
    const auto survey = [&](const QString &name, const survey::NaghsheFilters &f) {
        const Conditions c = survey::naghsheConditions(d, f, admin);
        out.push_back({name, [c](const Db &db) { survey::naghsheListPage(db, c, screenRows); },
                       [c](const Db &db) {
                           survey::naghsheTotals(db, c);
                           survey::finalisedCount(db, c);
                       },
                       [c](const Db &db) { return survey::naghsheList(db, c); },
                       {survey::naghsheListPageSql(d, c, screenRows)},
                       {survey::naghsheTotalsSql(c), survey::naghsheFinalisedSql(c)}, survey::naghsheListSql(d, c),
                       c.values()});
    };
    survey(QStringLiteral("survey browser"), {});
    survey::NaghsheFilters three;
    // The county of the lowest-id project, so the filter always matches at least one row.
    three.city = QStringList{db.scalar(QStringLiteral("SELECT city FROM naghshe ORDER BY id")).toString()};
    three.tamin_sal = QStringLiteral("1399");
    three.contractDates = std::pair<QString, QString>{QStringLiteral("1398/01/01"), QStringLiteral("1401/12/29")};
    survey(QStringLiteral("survey, three filters"), three);

    {
        const Conditions c = studies::borvinatConditions(d, {}, admin);
        out.push_back({QStringLiteral("studies browser"),
                       [c](const Db &db) { studies::borvinatListPage(db, c, screenRows); },
                       [c](const Db &db) { studies::borvinatTotals(db, c); },
                       [c](const Db &db) { return studies::borvinatList(db, c); },
                       {d.firstRows(studies::borvinatListSql(d, c), screenRows)}, {studies::borvinatTotalsSql(c)},
                       studies::borvinatListSql(d, c), c.values()});
    }
    {
        const Conditions c = sabt::jobConditions(d, {});
        out.push_back({QStringLiteral("registration browser"),
                       [c](const Db &db) { sabt::jobListPage(db, c, screenRows); },
                       [c](const Db &db) { sabt::jobCount(db, c); }, [c](const Db &db) { return sabt::jobList(db, c); },
                       {d.firstRows(sabt::jobListSql(c), screenRows)}, {sabt::jobCountSql(c)}, sabt::jobListSql(c),
                       c.values()});
    }
    {
        const Conditions c = consultants::jobConditions(d, {}, admin);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM moshaveran WHERE ") + c.sql();
        out.push_back({QStringLiteral("consultant jobs"),
                       [c](const Db &db) { consultants::searchJobsPage(db, c, screenRows); },
                       [c](const Db &db) { consultants::countJobs(db, c); },
                       [c](const Db &db) { return consultants::searchJobs(db, c); },
                       {d.firstRows(consultants::jobListSql(c), screenRows)}, {count}, consultants::jobListSql(c),
                       c.values()});
    }
    {
        const Conditions c = survey::requestConditions(d, {});
        const QString count = QStringLiteral("SELECT COUNT(*) FROM baravord WHERE ") + c.sql();
        out.push_back({QStringLiteral("estimate requests"),
                       [c](const Db &db) { survey::searchRequests(db, c, screenRows); },
                       [c](const Db &db) { survey::countRequests(db, c); },
                       [c](const Db &db) { return survey::searchRequests(db, c); },
                       {d.firstRows(survey::requestListSql(c), screenRows)}, {count}, survey::requestListSql(c),
                       c.values()});
    }
    const ContractorTables &tables = study::contractorTables();
    // Two cases come from one set of conditions: the browse list and the picker list. They share
    // the count statement and differ in their list SQL.
    for (const bool browse : {true, false}) {
        const Conditions c = contractorConditions(d, tables, {});
        const QString sql = browse ? browseContractorsSql(db, tables, c) : pickContractorsSql(db, tables, c);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + tables.contractors + c.where();
        // Both case lambdas call this. The whole-list lambda passes 0 as the limit, and the screen
        // lambda passes screenRows.
        const auto list = [browse, &tables](const Db &db, int limit) {
            return browse ? browseContractors(db, tables, {}, limit) : pickContractors(db, tables, {}, limit);
        };
        out.push_back({browse ? QStringLiteral("studies contractors") : QStringLiteral("studies contractor picker"),
                       [list](const Db &db) { list(db, screenRows); },
                       [&tables](const Db &db) { countContractors(db, tables, {}); },
                       [list](const Db &db) { return list(db, 0); }, {d.firstRows(sql, screenRows)}, {count}, sql,
                       c.values()});
    }

    // Lists that show their count with their first screen, the rest following.
    const auto counted = [&](const QString &name, const Conditions &c, const QString &countSql, const QString &listSql,
                             const std::function<void(const Db &, const Conditions &)> &count,
                             const std::function<ListRows(const Db &, const Conditions &, int limit)> &list) {
        // The screen runs the count and then the first rows. Its bare statements are listed in the
        // same order, with the count first.
        out.push_back({name,
                       [c, count, list](const Db &db) {
                           count(db, c);
                           list(db, c, screenRows);
                       },
                       {}, [c, list](const Db &db) { return list(db, c, 0); },
                       {countSql, d.firstRows(listSql, screenRows)}, {}, listSql, c.values()});
    };
    {
        const Conditions c = survey::cameraConditions(d, {}, admin);
        counted(QStringLiteral("cameras"), c, survey::cameraCountSql(c), survey::cameraListSql(c),
                survey::countCameras, survey::listCameras);
    }
    // Binds the attachment table so the owned-attachment functions fit the two-argument count and
    // three-argument list signatures that counted expects.
    const auto attachmentsOf = [&](const QString &name, const AttachmentTable &table, const Conditions &c) {
        counted(name, c, ownedAttachmentCountSql(table, c), ownedAttachmentListSql(table, c),
                [&table](const Db &db, const Conditions &c) { countOwnedAttachments(db, table, c); },
                [&table](const Db &db, const Conditions &c, int limit) {
                    return listOwnedAttachments(db, table, c, limit);
                });
    };
    attachmentsOf(QStringLiteral("survey attachments"), attachment::naghshe_pic(),
                  survey::attachmentConditions(d, {}, admin));
    attachmentsOf(QStringLiteral("study attachments"), attachment::borvinat_pic(), studies::picConditions(d, {}));
    {
        // The meeting search shows its first screen, then counts and reads the rest.
        const Conditions c = studies::meetingConditions(d, {});
        // The meeting functions take the filters rather than Conditions. Here both are empty, and
        // c serves only to build the bare SQL.
        out.push_back({QStringLiteral("meetings"), [](const Db &db) { studies::meetingList(db, {}, screenRows); },
                       [](const Db &db) { studies::meetingCount(db, {}); },
                       [](const Db &db) { return studies::meetingList(db, {}); },
                       {d.firstRows(studies::meetingListSql(c), screenRows)}, {studies::meetingCountSql(c)},
                       studies::meetingListSql(c), c.values()});
    }
    {
        const Conditions c = villageConditions(d, {});
        out.push_back({QStringLiteral("villages"), [](const Db &db) { searchVillages(db, {}, screenRows); },
                       [](const Db &db) { countVillages(db, {}); },
                       [](const Db &db) { return searchVillages(db, {}); },
                       {d.firstRows(villageListSql(d, c), screenRows)}, {villageCountSql(c)}, villageListSql(d, c),
                       c.values()});
    }
    // The order here is the order of the printed table.
    return out;
}

// The survey credits report of one county (as the office runs it): its rows
// beside their bare statement, then the whole report filled and laid out
// beside a plain layout of the same rows.
void creditsReport(const Db &db, const QString &engine, QTextStream &out)
{
    const Session admin{QStringLiteral("admin"), QStringLiteral("admin"), 1, {}};
    survey::NaghsheFilters filters;
    // The county of the lowest-id project, as in the survey case with three filters.
    filters.city = QStringList{db.scalar(QStringLiteral("SELECT city FROM naghshe ORDER BY id")).toString()};
    const reporting::CreditsSource source = reporting::surveyCredits(filters);
    const Conditions projects = survey::systemExportConditions(db.dialect(), filters, admin);
    const QString sql = reporting::creditsRowsSql(db.dialect(), source, projects);
    reporting::CreditsFigures figures;
    // The program side computes the report's figures. The bare side runs only the statement for
    // the rows.
    const Timing rows = alternate(
        rounds, [&] { figures = reporting::creditsFigures(db, source, projects, admin); },
        [&] { bench::bareSelect(db, sql, projects.values()); });
    // Passed with no first screen, so its goal rests on the ratio alone.
    printLine(out, QStringLiteral("credits report rows"), engine, figures.rows.size(), std::nullopt, std::nullopt, rows,
              std::nullopt);
    // The plain layout has every cell made beforehand.
    ResultSet shown;
    // Every cell is read out of the figures here, outside the timing, so the plain layout below
    // measures layout only.
    shown.columns = reporting::CreditsRows::columns();
    for (int r = 0; r < figures.rows.size(); ++r) {
        QVariantList row;
        for (const QString &column : shown.columns)
            row << figures.rows.value(r, column);
        shown.rows.push_back(row);
    }
    // The program side rebuilds the whole report from the database and then lays it out. The plain
    // side loads the same named layout and sets the prepared rows, so the difference covers
    // reading and filling.
    const Timing layout = alternate(
        rounds, [&] { reporting::surveyCreditsReport(db, filters, admin).layout(); },
        [&] {
            report::Document plain = report::Document::load(QStringLiteral("etebarat_rep"));
            plain.setRows(shown);
            plain.layout();
        });
    printLine(out, QStringLiteral("credits report layout"), engine, figures.rows.size(), std::nullopt, std::nullopt,
              layout, std::nullopt);
}

// The grid's memory for the survey browser's whole list beside the bare result's.
void memory(const Db &db, const QString &engine, QTextStream &out)
{
    const Conditions c = survey::naghsheConditions(db.dialect(), {}, Session{QStringLiteral("admin"), QStringLiteral("admin"), 1, {}});
    qint64 bare = 0;
    // The bare result's size in bytes is written into bare.
    bench::bareSelect(db, survey::naghsheListSql(db.dialect(), c), c.values(), &bare);
    BrowserGrid grid;
    grid.setRows(survey::naghsheList(db, c));
    // Taken before compaction, to report the size as first shown.
    const qint64 shown = grid.rowBytes();
    // A list from the server is copied into the grid's own store once shown.
    while (grid.compactingRows())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Returns 0 when bare measured nothing, which avoids a division by zero. A grid of 30 MB over
    // a bare result of 20 MB gives 1.50.
    const auto times = [bare](qint64 bytes) { return bare > 0 ? double(bytes) / double(bare) : 0; };
    // %3 and %7 are taken after compaction, while %4 and %5 give the size as first shown.
    out << QStringLiteral("%1: the survey browser's %2 rows take %3 MB in the grid (%4 MB, %5 times, as first shown), "
                          "%6 MB as the bare result (%7 times; goal under 1.5)\n")
               .arg(engine)
               .arg(grid.rowCount())
               .arg(double(grid.rowBytes()) / 1e6, 0, 'f', 1)
               .arg(double(shown) / 1e6, 0, 'f', 1)
               .arg(times(shown), 0, 'f', 2)
               .arg(double(bare) / 1e6, 0, 'f', 1)
               .arg(times(grid.rowBytes()), 0, 'f', 2);
    out.flush();
}

bool engineWanted(const QString &engine)
{
    // Unset or empty means every engine; the comparison ignores case, so "postgresql" selects
    // PostgreSQL.
    const QString only = qEnvironmentVariable("BORVINAT_BENCH_ENGINE");
    return only.isEmpty() || only.compare(engine, Qt::CaseInsensitive) == 0;
}

bool listWanted(const QString &name)
{
    // Each word is trimmed and matched as a substring. For example, "survey" selects both survey
    // cases, "survey attachments" and the "survey browser memory" check.
    const QStringList words = qEnvironmentVariable("BORVINAT_BENCH_LISTS").split(u',', Qt::SkipEmptyParts);
    return words.isEmpty() || std::any_of(words.begin(), words.end(), [&](const QString &w) { return name.contains(w.trimmed()); });
}

void run(const QString &engine, Db &db, QTextStream &out)
{
    // Filling runs even when no list is wanted.
    fill(db, out, engine);
    for (const ListCase &k : cases(db))
        if (listWanted(k.name))
            measure(db, engine, k, out);
    if (listWanted(QStringLiteral("credits report")))
        creditsReport(db, engine, out);
    if (listWanted(QStringLiteral("survey browser memory")))
        memory(db, engine, out);
}
}  // namespace

int main(int argc, char **argv)
{
    // The grid is a widget; the benchmark shows none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication rather than a QCoreApplication, because BrowserGrid is a widget.
    QApplication app(argc, argv);
    setUpApplication();
    QtInteraction interaction;  // the credits report reads today's date through it
    setUi(&interaction);
    QTextStream out(stdout);
    // With no argument, the SQLite file goes in the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // atoi gives 0 for text that is not a number, so "abc" yields 1000; "5000" yields 5000.
    if (argc > 2)
        rowCount = std::max(1000, std::atoi(argv[2]));
    // The folder is created so that opening the SQLite file in a new folder can succeed.
    QDir().mkpath(folder);
    out << QStringLiteral("medians of at least %1 alternating runs after a warm-up (more for short statements), ms "
                          "(bare statement in brackets); ratio: the median of each run's whole list over its bare "
                          "statement; goal: first screen under %2 ms and the whole list within %3 times the bare "
                          "statement\n")
               .arg(rounds)
               .arg(screenGoalMs)
               .arg(bareFactorGoal);
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9\n")
               .arg(QStringLiteral("list").leftJustified(22), QStringLiteral("engine").leftJustified(10),
                    QStringLiteral("rows").rightJustified(6), QStringLiteral("first screen").rightJustified(13),
                    QStringLiteral("counts").rightJustified(13), QStringLiteral("whole list").rightJustified(13),
                    QStringLiteral("ratio"), QStringLiteral("export").rightJustified(7), QStringLiteral("goal"));
    // Shared by every open call; only the message of the failing engine is printed.
    QString error;
    if (engineWanted(QStringLiteral("SQLite"))) {
        Db db(QStringLiteral("lists-sqlite"));
        ConnectionParams params;
        params.engine = Engine::SQLite;
        // For SQLite, the host field carries the database file's path.
        params.host = QDir(folder).filePath(QStringLiteral("lists.sqlite"));
        if (db.open(params, &error))
            run(QStringLiteral("SQLite"), db, out);
        else
            out << "SQLite: " << error << "\n";
    }
    // Without a cluster, the program ends after SQLite.
    std::optional<ConnectionParams> cluster = bench::clusterParams();
    if (!cluster || !engineWanted(QStringLiteral("PostgreSQL")))
        return 0;
    // A reference, so setting the database name below changes the parameters held in cluster.
    ConnectionParams &params = *cluster;
    const QString name = QStringLiteral("bv_bench_lists");
    {
        // Opened on the cluster as configured, inside a block so it is destroyed before the
        // benchmark connection opens.
        Db admin(QStringLiteral("lists-pg-admin"));
        if (!admin.open(params, &error)) {
            out << "PostgreSQL: " << error << "\n";
            return 0;
        }
        // The database is created only if it is absent, so later runs reuse the filled one. The
        // name is concatenated because it is a fixed literal and CREATE DATABASE takes no bound
        // parameter.
        if (admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name}).toInt() == 0)
            admin.exec(QStringLiteral("CREATE DATABASE ") + name);
    }
    Db db(QStringLiteral("lists-pg"));
    params.database = name;
    if (db.open(params, &error))
        run(QStringLiteral("PostgreSQL"), db, out);
    else
        out << "PostgreSQL: " << error << "\n";
    // Returns 0 even after a failed open, so the benchmark never fails.
    return 0;
}
