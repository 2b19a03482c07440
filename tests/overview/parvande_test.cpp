// The village file: the matching rule, the search in the registry and the
// contract tables, each section under its page right and the user's counties,
// the timeline's order, the totals against plain sums, the printed file and
// the workbook, and one drive from the main window's search to a record's
// entry window and back.
#include "admin_fixture.h"
#include "browsergrid.h"
#include "dateedit.h"
#include "fillsteps.h"
#include "foldsearch.h"
#include "main_window.h"
#include "naghshe_ins.h"
#include "overview_pages.h"
#include "parvande_rosta.h"
#include "rosta_src.h"
#include "sample.h"
#include "sample_village_file.h"
#include "spreadsheetreader.h"
#include "templatecheck.h"
#include "text.h"
#include "village_chart.h"
#include "village_report.h"
#include "windows.h"

#include <QApplication>
#include <QChart>
#include <QKeyEvent>
#include <QChartView>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace bv;
using namespace bv::villagefile;
using bv::test::AdminTest;
using bv::test::user;

namespace {
// Code points of the Arabic and Persian forms of yeh and kaf. The tests use them to check that
// matching and search ignore which of the two forms was typed.
const QChar arabicYeh(0x064A), persianYeh(0x06CC), arabicKaf(0x0643), persianKaf(0x06A9);

// Gives the Persian-letter spelling of a literal by replacing each Arabic yeh and kaf. The
// literals below are written with the Arabic forms, so each test can compare both spellings of one
// name. The argument is taken by value, so the replacements change only the local copy.
QString persian(QString text)
{
    return text.replace(arabicYeh, persianYeh).replace(arabicKaf, persianKaf);
}

// Types Persian text key by key, as a keyboard would.
void typeInto(QWidget *input, const QString &text)
{
    // Each character goes out as a press and a release with Qt::Key_unknown and the character as
    // the event text. The widget therefore reacts to the text alone, as with a layout the test
    // cannot select. sendEvent delivers each event at once, before the loop moves on.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(input, &press);
        QApplication::sendEvent(input, &release);
    }
}
}  // namespace

// Registry place fields, in order: county, bakhsh, dehestan, name, code. The second argument of
// belongsTo is the row being tested against that place.
TEST(VillageMatch, ACodeDecidesWhereThereIsOneElseCountyAndNameAsTyped)
{
    const Place village{QStringLiteral("اراک"), "b", "d", QStringLiteral("کلاته ميرزا"), QStringLiteral("1001")};
    // Same code, whatever the names; surrounding spaces are no part of a code.
    EXPECT_TRUE(belongsTo(village, {"x", "", "", QStringLiteral("نام ديگر"), QStringLiteral(" 1001 ")}));
    // A different code rejects the row even though county and name match exactly. The code rule is
    // checked before names are looked at.
    EXPECT_FALSE(belongsTo(village, {QStringLiteral("اراک"), "", "", QStringLiteral("کلاته ميرزا"), "1002"}));
    // No code: county and name, whichever yeh and kaf, spaces and joiners.
    for (const QString &name : {persian(QStringLiteral("کلاته ميرزا")), QStringLiteral("كلاته ميرزا"),
                                QStringLiteral(" کلاته  ميرزا "), QStringLiteral("کلاته\u200Cميرزا")})
        for (const QString &code : {QString(), QStringLiteral("  ")})
            EXPECT_TRUE(belongsTo(village, {QStringLiteral("اراک"), "", "", name, code})) << name.toStdString();
    // With no code, the county must match as well as the name.
    EXPECT_FALSE(belongsTo(village, {QStringLiteral("ساوه"), "", "", QStringLiteral("کلاته ميرزا"), ""}));
    // A name that is only the start of the village's name does not match. A blank-code row needs
    // the whole folded name.
    EXPECT_FALSE(belongsTo(village, {QStringLiteral("اراک"), "", "", QStringLiteral("کلاته مير"), ""}));
    // A village without a code takes no row that has one.
    const Place uncoded{QStringLiteral("اراک"), "", "", QStringLiteral("ده سرخ قديم"), ""};
    // The rule runs the other way too. A coded row may only join the village that carries the same
    // code, so an uncoded village never claims it.
    EXPECT_FALSE(belongsTo(uncoded, {QStringLiteral("اراک"), "", "", QStringLiteral("ده سرخ قديم"), "7"}));
    EXPECT_TRUE(belongsTo(uncoded, {QStringLiteral("اراک"), "", "", persian(QStringLiteral("ده سرخ قديم")), ""}));
}

// partSearchPattern wraps the folded, trimmed text in % for a LIKE search. Persian kaf becomes the
// Arabic form and Persian digits become ASCII digits, as the expected strings show.
TEST(VillageMatch, PartPatternsAndOverdueDays)
{
    EXPECT_EQ(partSearchPattern(persian(QStringLiteral("ميرزا"))), QStringLiteral("%ميرزا%"));
    // The user's own % and _ do not reach the pattern as wildcards. The expected string is exactly
    // what the function must return.
    EXPECT_EQ(partSearchPattern(QStringLiteral(" ک%_")), QStringLiteral("%^^ك%"));
    EXPECT_EQ(partSearchPattern(QStringLiteral("۱۲")), QStringLiteral("%^^12%"));
    // Text made only of spaces and pattern signs gives an empty pattern, so callers can skip the
    // search instead of matching every row.
    EXPECT_TRUE(partSearchPattern(QStringLiteral(" %^ ")).isEmpty());

    // Arguments are the end date, whether the record was handed over, and today. From 1402/01/01
    // to 1402/01/31 is 30 days late.
    EXPECT_EQ(daysOverdue("1402/01/01", false, "1402/01/31"), 30);
    // A record that was handed over is never overdue, however old its end date.
    EXPECT_EQ(daysOverdue("1402/01/01", true, "1402/01/31"), 0);
    // An end date after today counts as zero days, never as a negative number.
    EXPECT_EQ(daysOverdue("1402/02/01", false, "1402/01/31"), 0);
    // The empty date mask is treated as no end date.
    EXPECT_EQ(daysOverdue(emptyDateMask, false, "1402/01/31"), 0);
    // An eight-digit date gains slashes after the year and the month. A blank field of eight
    // spaces gives an empty string.
    EXPECT_EQ(slashedDate("14000305"), "1400/03/05");
    EXPECT_TRUE(slashedDate("        ").isEmpty());
}

TEST(VillageMatch, SearchRowsGatherIntoVillagesTheRegistryNames)
{
    // Columns as the search query returns them. Source 0 marks the registry row, and any other
    // source marks a contract table.
    ResultSet rows;
    rows.columns = {"source", "city", "bakhsh", "dehestan", "rosta", "cod"};
    const QString arak = QStringLiteral("اراک");
    rows.rows = {
        // Contract rows first, as the engines may give them.
        {1, arak, "", "", QStringLiteral("کلاته ميرزاي قديم"), "1001"},  // its code: the registry's village
        {2, arak, "", "", persian(QStringLiteral("کلاته ميرزا")), ""},    // no code: by county and name
        {3, arak, "", "", QStringLiteral("ده سرخ قديم"), ""},            // only the contracts know it
        {4, arak, "", "", QStringLiteral("ده سرخ  قديم"), " "},
        {5, arak, "", "", QStringLiteral("ده سرخ قديم"), "2002"},        // a code of its own: another village
        {0, arak, "b", "d", QStringLiteral("کلاته ميرزا"), "1001"},
    };
    // The six rows must fold into three villages. Rows 1, 2 and 0 make one village. Rows 3 and 4
    // make a second, because spacing and a blank code do not count. Row 5 makes a third through
    // its own code.
    const std::vector<Hit> hits = gatherHits(rows);
    // The count is asserted first, so the indexed checks below cannot read past the end.
    ASSERT_EQ(hits.size(), 3u);
    // Persian order: ده before کلاته; the two named alike by code.
    EXPECT_EQ(hits[0].place.cod, "");
    // The village known only from contracts has no registry row behind it.
    EXPECT_FALSE(hits[0].registered);
    // Both ده سرخ قديم villages share a name; the uncoded one sorts before code 2002.
    EXPECT_EQ(hits[1].place.cod, "2002");
    // The merged village takes the registry's name and fields (bakhsh "b"), not the longer name
    // spelled in contract row 1.
    EXPECT_EQ(hits[2].place.rosta, QStringLiteral("کلاته ميرزا"));
    EXPECT_EQ(hits[2].place.bakhsh, "b");
    EXPECT_TRUE(hits[2].registered);
}

TEST(VillageTimeline, NewestFirstThenKindRecordAndStep)
{
    // Event fields used here: date, label, kind, record id, and a final step number.
    std::vector<Event> events = {{"1401/01/01", "a", Subsystem::Studies, 5, "", 0},
                                 {"1402/05/01", "b", Subsystem::Requests, 1, "", 0},
                                 {"1401/01/01", "c", Subsystem::Survey, 9, "", 3},
                                 {"1401/01/01", "d", Subsystem::Survey, 9, "", 1},
                                 {"1401/01/01", "e", Subsystem::Survey, 2, "", 7}};
    // Ordering traced: b has the newest date. Among the 1401 events, the Survey events come before
    // the Studies one. Within Survey, record 2 comes before record 9, and record 9's step 1 comes
    // before its step 3.
    sortNewestFirst(events);
    QStringList order;
    for (const Event &e : events)
        order << e.what;
    EXPECT_EQ(order, (QStringList{"b", "e", "d", "c", "a"}));
}

TEST(VillageTimeline, TheAxisMarksJalaliMonthsInPersianDigits)
{
    // The range runs from 1401/11/20 to 1402/03/05, converted to Julian day numbers as jalaliMarks
    // expects.
    const qint64 from = gregorianOf("1401/11/20").toJulianDay(), to = gregorianOf("1402/03/05").toJulianDay();
    // The last argument caps how many marks fit on the axis.
    const std::vector<AxisMark> months = jalaliMarks(from, to, 8);
    // Four month starts fall in the range: 1401/12, 1402/01, 1402/02 and 1402/03. A mark goes on
    // the first day of a month, so 1401/11 has none, because the range starts on its twentieth.
    ASSERT_EQ(months.size(), 4u);
    EXPECT_EQ(months[0].label, QStringLiteral("۱۴۰۱/۱۲"));
    EXPECT_EQ(months[0].day, gregorianOf("1401/12/01").toJulianDay());
    EXPECT_EQ(months[3].label, QStringLiteral("۱۴۰۲/۰۳"));
    // Eight years fit only as years.
    const std::vector<AxisMark> years = jalaliMarks(gregorianOf("1395/06/01").toJulianDay(), to, 8);
    EXPECT_LE(years.size(), 8u);
    // The first year mark is 1396, because 1395/01/01 falls before the range start of 1395/06/01.
    EXPECT_EQ(years.front().label, QStringLiteral("۱۳۹۶"));
    EXPECT_EQ(years.front().day, gregorianOf("1396/01/01").toJulianDay());
}

class VillageFileTest : public AdminTest {
protected:
    // Every fixture test works on the same sample database, then on a village file added on top of
    // it, and on an admin who holds all five page rights.
    void SetUp() override
    {
        AdminTest::SetUp();
        // When the base fixture skips this engine, nothing is filled and village stays default.
        if (IsSkipped())
            return;
        sample::Size size;
        size.counties = 3;
        size.villagesPerCounty = 8;
        size.contractors = 4;
        size.projects = 40;
        size.studies = 12;
        size.registrationContractors = 3;
        size.registrations = 12;
        // No contracts are generated, so the only contract rows of the file village are the ones
        // fillVillageFile adds.
        size.contracts = 0;
        sample::fill(db(), nullptr, size);
        sample::fillVillageFile(db());
        admin = Session{"admin", "admin", db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong(), {}};
        grant(admin.prsId, {"naghshe", "borvinat", "sabt", "moshaveran", "darkhast"});
        // Dereferences without a check. The sample must hold the file village in abadiha, or every
        // test below fails in SetUp.
        village = *registryPlace();
    }

    // Adds one dastrasi row per page. The four rights are stored as 0 or 1, and by default every
    // right is granted.
    void grant(qint64 user, const QStringList &pages, PageRights rights = {true, true, true, true})
    {
        for (const QString &page : pages)
            db().exec("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) VALUES (?, ?, ?, ?, ?, ?)",
                      {user, page, int(rights.insert), int(rights.edit), int(rights.remove), int(rights.view)});
    }
    // Makes a user of the city role. Each county gets a dastrasi2 row, which bounds what that user
    // may see. Pages get full rights.
    Session clerk(const QString &us, const QStringList &counties, const QStringList &pages)
    {
        const qint64 id = addUser(us, "x", QStringLiteral("فعال"), "city");
        for (const QString &county : counties)
            db().exec("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)", {id, county});
        grant(id, pages);
        return Session{us, "city", id, {}};
    }
    // Reads the registry row by name. If several rows share the name, the first one returned is
    // used.
    std::optional<Place> registryPlace()
    {
        const std::vector<Row> rows =
            db().rows("SELECT city, bakhsh, dehestan, rosta, cod FROM abadiha WHERE rosta = ?", {sample::fileVillage});
        if (rows.empty())
            return std::nullopt;
        const Row &r = rows.front();
        return Place{r.value("city").toString(), r.value("bakhsh").toString(), r.value("dehestan").toString(),
                     r.value("rosta").toString(), r.value("cod").toString()};
    }
    // The ids of a table's rows of the village, by a plain reading of the rule.
    QList<qint64> idsOf(const QString &table)
    {
        QList<qint64> ids;
        // Rows are read in id order, so the list compares directly with a section's records, which
        // come in the same order.
        for (const Row &r : db().rows(QStringLiteral("SELECT id, city, rosta, cod FROM %1 ORDER BY id").arg(table))) {
            const QString code = r.value("cod").toString().trimmed();
            // The rule stated once more, independently of belongsTo. A trimmed code decides alone;
            // otherwise the folded, simplified name and the county must both be equal.
            // Simplification is applied only to the row side.
            const bool mine = code.isEmpty() ? searchFold(r.value("rosta").toString()).simplified()
                                                       == searchFold(village.rosta)
                                                   && r.value("city").toString() == village.city
                                             : code == village.cod;
            if (mine)
                ids << r.value("id").toLongLong();
        }
        return ids;
    }

    Session admin;
    Place village;
};

TEST_P(VillageFileTest, TheSearchFindsRegistryAndContractVillagesWhicheverLettersAreTyped)
{
    // The typed forms are the Persian spelling, its first four letters, a prefix with the Arabic
    // kaf, the full code, and five digits from inside the code.
    for (const QString &typed : {persian(sample::fileVillage), persian(sample::fileVillage).left(4),
                                 QStringLiteral("كلاته"), village.cod, village.cod.mid(2, 5)}) {
        const Found found = findVillages(db(), typed, admin);
        int hits = 0;
        for (const Hit &h : found.hits)
            if (h.place.rosta == sample::fileVillage) {
                ++hits;
                EXPECT_TRUE(h.registered);
                EXPECT_EQ(h.place.cod, village.cod);
            }
        // Once, though its request without a code is stored in the Persian yeh.
        EXPECT_EQ(hits, 1) << typed.toStdString();
    }
    // This fragment matches only the village that the contracts know.
    const Found contractsOnly = findVillages(db(), QStringLiteral("سرخ قد"), admin);
    ASSERT_EQ(contractsOnly.hits.size(), 1u);
    EXPECT_FALSE(contractsOnly.hits[0].registered);
    EXPECT_EQ(contractsOnly.hits[0].place.rosta, sample::contractsOnlyVillage);

    // Two letters find the names beginning with them.
    for (const Hit &h : findVillages(db(), QStringLiteral("كل"), admin).hits)
        EXPECT_TRUE(searchFold(h.place.rosta).startsWith(QStringLiteral("كل"))) << h.place.rosta.toStdString();

    // Within the user's counties only.
    const Session saveh = clerk("saveh", {QStringLiteral("ساوه")}, {});
    EXPECT_TRUE(findVillages(db(), sample::fileVillage, saveh).hits.empty());
    const Session arak = clerk("arak2", {QStringLiteral("اراک")}, {});
    EXPECT_EQ(findVillages(db(), sample::fileVillage, arak).hits.size(), 1u);
}

TEST_P(VillageFileTest, TheSearchReadsOnlyTheRecordsTheUserMayView)
{
    // Only a registration job knows this village: a clerk of its county finds it
    // with the view right of registration alone.
    const QString typed = QStringLiteral("سرخ قد");
    // Survey and study rights do not open the registration table, where the only record of this
    // village lives.
    const Session registryOnly = clerk("nosabt", {QStringLiteral("اراک")}, {"naghshe", "borvinat"});
    EXPECT_TRUE(findVillages(db(), typed, registryOnly).hits.empty());
    const Session noView = clerk("sabtnoview", {QStringLiteral("اراک")}, {});
    // All rights except view: inserting, editing and removing do not let the search read the
    // table.
    grant(noView.prsId, {"sabt"}, {true, true, true, false});
    EXPECT_TRUE(findVillages(db(), typed, noView).hits.empty());
    const Session registrar = clerk("sabtview", {QStringLiteral("اراک")}, {"sabt"});
    ASSERT_EQ(findVillages(db(), typed, registrar).hits.size(), 1u);
    // The search is run once more for the name, since the hits are not kept from the line above.
    EXPECT_EQ(findVillages(db(), typed, registrar).hits[0].place.rosta, sample::contractsOnlyVillage);
    // The registry's villages stay found by everyone of the county.
    EXPECT_EQ(findVillages(db(), sample::fileVillage, registryOnly).hits.size(), 1u);
    EXPECT_EQ(findVillages(db(), sample::fileVillage, noView).hits.size(), 1u);
}

TEST_P(VillageFileTest, TheSearchFollowsEveryWriteOfTheTables)
{
    // A database made before the search: the builder adds it with the rows stored.
    db().exec(db().dialect().engine() == Engine::SQLite ? "DROP TABLE abadiha_part" : "DROP INDEX abadiha_part_rosta");
    // The callback returns no value; buildSchema must be able to restore the search without it.
    const SchemaReport report = buildSchema(db(), [] { return std::optional<QString>(); });
    EXPECT_TRUE(report.ok()) << schemaReportMessage(report).toStdString();
    const Found again = findVillages(db(), persian(sample::fileVillage), admin);
    ASSERT_EQ(again.hits.size(), 1u);
    EXPECT_TRUE(again.hits[0].registered);

    const QString name = QStringLiteral("چاه شيرين");
    EXPECT_TRUE(findVillages(db(), persian(name), admin).hits.empty());
    // An insert, a rename and a delete on abadiha are each followed by a search, so the search
    // structure must follow every write without a rebuild.
    const qint64 id = db().insert("INSERT INTO abadiha (city, rosta, cod) VALUES (?, ?, '999001')",
                                  {QStringLiteral("اراک"), name});
    EXPECT_EQ(findVillages(db(), persian(name), admin).hits.size(), 1u);
    db().exec("UPDATE abadiha SET rosta = ? WHERE id = ?", {QStringLiteral("چاه تلخ"), id});
    // After the rename, the old name finds nothing, but the code still finds the row.
    EXPECT_TRUE(findVillages(db(), name, admin).hits.empty());
    EXPECT_EQ(findVillages(db(), QStringLiteral("999001"), admin).hits.size(), 1u);
    db().exec("DELETE FROM abadiha WHERE id = ?", {id});
    EXPECT_TRUE(findVillages(db(), QStringLiteral("999001"), admin).hits.empty());
}

TEST_P(VillageFileTest, EachSectionHoldsTheVillagesRecordsUnderItsRight)
{
    // The last argument is today's date, which drives the overdue days below.
    const VillageFile file = readFile(db(), village, admin, "1404/01/01");
    ASSERT_TRUE(file.registry.has_value());
    EXPECT_EQ(file.registry->value("cod").toString(), village.cod);
    ASSERT_EQ(file.sections.size(), 5u);
    for (const Section &s : file.sections) {
        QList<qint64> ids;
        for (const Record &r : s.records)
            ids << r.id;
        // Each section must hold exactly the rows that the plain rule picks from its table, in id
        // order.
        EXPECT_EQ(ids, idsOf(sourceOf(s.subsystem).table)) << sourceOf(s.subsystem).table.toStdString();
        // An empty section would let the equality above pass trivially, so each section must also
        // hold at least one record.
        EXPECT_FALSE(ids.isEmpty());
    }
    // The registration job past its end without handover, and its attachment.
    const std::vector<Record> &jobs = file.section(Subsystem::Registration)->records;
    const auto job = std::find_if(jobs.begin(), jobs.end(), [](const Record &r) { return r.number == QStringLiteral("ث-1402-12"); });
    ASSERT_NE(job, jobs.end());
    // The expected value is the number of Gregorian days from 1402/08/15 to 1404/01/01, the day
    // passed to readFile.
    EXPECT_EQ(job->overdueDays, int(gregorianOf("1402/08/15").daysTo(gregorianOf("1404/01/01"))));
    EXPECT_EQ(job->attachments, 1);
    for (const Record &r : file.section(Subsystem::Requests)->records)
        EXPECT_FALSE(r.attachments.has_value());
    EXPECT_FALSE(file.scales.empty());

    // Without the view right of the registration page: absent, its events too.
    const Session arak = clerk("arak", {QStringLiteral("اراک")}, {"naghshe", "borvinat", "moshaveran", "darkhast"});
    const VillageFile limited = readFile(db(), village, arak, "1404/01/01");
    // Without view on sabt, the Registration section is dropped from the file entirely, not kept
    // empty.
    EXPECT_EQ(limited.sections.size(), 4u);
    EXPECT_EQ(limited.section(Subsystem::Registration), nullptr);
    for (const Event &e : limited.timeline)
        EXPECT_NE(e.subsystem, Subsystem::Registration);
    for (const Total &t : limited.totals)
        EXPECT_NE(t.subsystem, Subsystem::Registration);
    // A county clerk sees the consultant jobs they recorded, not another's.
    EXPECT_EQ(limited.section(Subsystem::Consultants)->records.size(), 1u);
    const Session other = clerk("other", {QStringLiteral("اراک")}, {"moshaveran"});
    // A clerk of the same county with the consultants right sees none of these consultant jobs.
    EXPECT_TRUE(readFile(db(), village, other, "1404/01/01").section(Subsystem::Consultants)->records.empty());
    // Outside the user's counties there is nothing.
    const Session saveh = clerk("saveh", {QStringLiteral("ساوه")}, {"naghshe", "sabt"});
    const VillageFile elsewhere = readFile(db(), village, saveh, "1404/01/01");
    EXPECT_FALSE(elsewhere.registry.has_value());
    // The sections still exist for this user, but each of them is empty.
    for (const Section &s : elsewhere.sections)
        EXPECT_TRUE(s.records.empty());
}

TEST_P(VillageFileTest, TheTimelineRunsNewestFirstAndTotalsAreThePlainSums)
{
    const VillageFile file = readFile(db(), village, admin, "1404/01/01");
    ASSERT_FALSE(file.timeline.empty());
    // Dates are compared as strings, which orders correctly because every date is a padded
    // yyyy/mm/dd.
    for (size_t i = 1; i < file.timeline.size(); ++i)
        EXPECT_GE(file.timeline[i - 1].date, file.timeline[i].date);
    auto has = [&](const QString &date, const QString &what, Subsystem kind) {
        return std::any_of(file.timeline.begin(), file.timeline.end(), [&](const Event &e) {
            return e.date == date && e.what == what && e.subsystem == kind;
        });
    };
    EXPECT_TRUE(has("1402/02/20", QStringLiteral("نامه: معرفي نقشه بردار"), Subsystem::Registration));
    EXPECT_TRUE(has("1401/04/09", QStringLiteral("ضميمه: تصوير صورتجلسه کميته فني"), Subsystem::Studies));
    EXPECT_TRUE(has("1400/04/10", QStringLiteral("بازديد مشاور از روستا"), Subsystem::Consultants));
    EXPECT_TRUE(has("1396/08/14", QStringLiteral("درخواست برآورد"), Subsystem::Requests));

    // Sums an expression over exactly the ids that the plain rule picks, so every total is checked
    // against an independent SQL sum.
    auto sum = [&](const QString &expression, const QString &table) {
        QStringList ids;
        for (qint64 id : idsOf(table))
            ids << QString::number(id);
        return Decimal::fromVariant(
            db().scalar(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE id IN (%3)").arg(expression, table, ids.join(','))));
    };
    // Totals are indexed by kind. Reading a missing kind would default-construct a Total.
    std::map<Subsystem, Total> totals;
    for (const Total &t : file.totals)
        totals[t.subsystem] = t;
    EXPECT_EQ(totals[Subsystem::Survey].contracted, sum("prot_mablagh", "naghshe"));
    EXPECT_EQ(*totals[Subsystem::Survey].paid, sum("pardakhti", "naghshe"));
    // Study fees, kept in million rials, are summed in rials as every other amount.
    EXPECT_EQ(totals[Subsystem::Studies].contracted, sum("prot_mablagh", "borvinat") * Decimal(1000000));
    // 850.5 million rials times 40% is 340,200,000 rials.
    EXPECT_EQ(*totals[Subsystem::Studies].paid, Decimal(340200000));  // 40% of 850.5 million rials
    EXPECT_EQ(totals[Subsystem::Registration].contracted,
              sum("COALESCE(mablagh_gh_1, 0) + COALESCE(mablagh_m_1, 0)", "sabti"));
    EXPECT_EQ(*totals[Subsystem::Registration].paid, sum("COALESCE(hazine_map, 0) + COALESCE(map_hazine, 0)", "sabti"));
    EXPECT_EQ(totals[Subsystem::Requests].contracted, sum("mablagh", "baravord"));
    // Requests carry no paid amount, so the total leaves it absent rather than zero.
    EXPECT_FALSE(totals[Subsystem::Requests].paid.has_value());
    // Consultant totals are checked by record count.
    EXPECT_EQ(totals[Subsystem::Consultants].records, 1);

    // No list says another unit, so no clerk adds up amounts of two units.
    const ResultSet totalRows = totalsRows(file.totals);
    for (int r = 0; r < totalRows.size(); ++r) {
        // The totals list names each row by its section's caption. The Studies row must show the
        // same rial amount as the file's total.
        if (totalRows.value(r, "nou").toString() == sourceOf(Subsystem::Studies).caption)
            EXPECT_EQ(Decimal::fromVariant(totalRows.value(r, "mablagh")), totals[Subsystem::Studies].contracted);
    }
    EXPECT_EQ(totalsHeadings().value("mablagh"), QStringLiteral("جمع مبلغ (ريال)"));
    EXPECT_EQ(totalsHeadings().value("pardakhti"), QStringLiteral("جمع پرداختي (ريال)"));
    for (const Section &s : file.sections)
        for (const QString &heading : sectionHeadings(s.subsystem))
            EXPECT_FALSE(heading.contains(QStringLiteral("ميليون"))) << heading.toStdString();
    EXPECT_EQ(sectionHeadings(Subsystem::Studies).value("mablagh"), QStringLiteral("مبلغ قرارداد (ريال)"));
    for (const SheetContent &sheet : workbookOf(file))
        EXPECT_FALSE(sheet.rows.columns.contains("vahed")) << sheet.name.toStdString();
}

TEST_P(VillageFileTest, ThePrintedFileAndTheWorkbookHoldEverySection)
{
    const VillageFile file = readFile(db(), village, admin, "1404/01/01");
    report::Document doc = documentOf(file, "1404/01/01");
    // fullyFilled checks that the document's fields were all filled.
    EXPECT_TRUE(test::fullyFilled(doc));
    // Titled and named after its village, as other documents after their record.
    EXPECT_EQ(doc.title(), QStringLiteral("پرونده روستا - ") + villageTitle(village));
    EXPECT_TRUE(doc.pdfFileName().contains(village.rosta)) << doc.pdfFileName().toStdString();
    // The registry's fields by name, whatever the order of the registry's list.
    EXPECT_EQ(doc.label("rosta"), village.rosta);
    EXPECT_EQ(doc.label("cod"), village.cod);
    // The short code is whatever report::shortVillageCode gives, the same as on other documents.
    EXPECT_EQ(doc.label("cod_short"), report::shortVillageCode(village.cod));
    EXPECT_EQ(doc.label("city"), village.city);
    const QString text = doc.text();
    for (const QString &part : {sample::fileVillage, QStringLiteral("ث-1402-12"), QStringLiteral("م-1400-31"),
                                QStringLiteral("1402/02/20"), QStringLiteral("پرداختي (ريال)")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ميليون")));
    // What is paid of each record, as the screen and the workbook show it.
    const ResultSet printed = doc.rows();
    std::vector<std::optional<Decimal>> paid;
    for (const Section &s : file.sections)
        for (const Record &r : s.records)
            paid.push_back(r.paid);
    ASSERT_EQ(printed.size(), int(paid.size()));
    for (int r = 0; r < printed.size(); ++r)
        EXPECT_EQ(printed.value(r, "pardakhti").toString(), paid[size_t(r)] ? paid[size_t(r)]->grouped() : QString()) << r;
    EXPECT_EQ(doc.layoutTemplate().page.orientation, QPageLayout::Portrait);

    // Long files go on over pages under their column titles.
    VillageFile longFile = file;
    Section &survey = longFile.sections.front();
    // Copies of the first survey record are appended until there are 120, enough to need at least
    // three pages.
    while (survey.records.size() < 120)
        survey.records.push_back(survey.records.front());
    const std::vector<report::Page> pages = documentOf(longFile, "1404/01/01").layout();
    ASSERT_GE(pages.size(), 3u);

    QTemporaryDir dir;
    const QString path = dir.filePath("file.xlsx");
    // writeWorkbook returns an empty string on success and an error text on failure.
    ASSERT_EQ(writeWorkbook(path, workbookOf(file)), QString());
    const std::optional<SheetTable> registry = readSheet(path, QStringLiteral("آبادي"));
    ASSERT_TRUE(registry.has_value());
    // On the registry sheet, the row at index 4 is the label and value pair of the village name.
    EXPECT_EQ(registry->rows[4], (QStringList{QStringLiteral("روستا"), sample::fileVillage}));
    for (const Section &s : file.sections) {
        const std::optional<SheetTable> sheet = readSheet(path, sourceOf(s.subsystem).caption);
        ASSERT_TRUE(sheet.has_value()) << sourceOf(s.subsystem).caption.toStdString();
        // There is one sheet per section, named by its caption, with one row per record.
        EXPECT_EQ(sheet->rows.size(), s.records.size());
    }
    const std::optional<SheetTable> events = readSheet(path, QStringLiteral("رويدادها"));
    ASSERT_TRUE(events.has_value());
    EXPECT_EQ(events->rows.size(), file.timeline.size());
}

// Every list of the window takes its whole width, however few its columns,
// and the PDF is offered under the village's name.
TEST_P(VillageFileTest, TheWindowsListsFillItsWidthAndItsPdfIsNamedAfterTheVillage)
{
    // The window reads the file with the session's rights, so the admin's rights give every tab.
    session() = admin;
    parvande_rosta &w = windows::get<parvande_rosta>();
    ASSERT_TRUE(w.showVillage(village));
    w.show();
    for (int page = 0; page < w.pages->count(); ++page) {
        w.pages->setCurrentIndex(page);
        // Events are processed so that each tab is laid out before its widths are measured.
        QApplication::processEvents();
        QList<BrowserGrid *> grids = w.pages->currentWidget()->findChildren<BrowserGrid *>();
        // A tab may itself be a grid, and findChildren does not return the widget it is called on,
        // so the tab is added by hand.
        if (auto *grid = qobject_cast<BrowserGrid *>(w.pages->currentWidget()))
            grids << grid;
        for (BrowserGrid *grid : grids) {
            // Hidden grids have no meaningful viewport width, so they are skipped.
            if (!grid->isVisible())
                continue;
            EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width())
                << w.pages->tabText(page).toStdString();
        }
    }
    w.hide();

    QTemporaryDir dir;
    // The scripted file-dialog answer, so pressing the PDF button writes into the temporary
    // directory.
    user().files = {dir.filePath("file.pdf")};
    w.pdf_btn->click();
    // The proposed name must be the document's own PDF name for today's date.
    EXPECT_EQ(user().suggestedNames, QStringList{documentOf(w.file(), jalaliToday()).pdfFileName()});
    EXPECT_TRUE(user().suggestedNames.value(0).contains(village.rosta));
    // A size above zero shows that the PDF was actually written.
    EXPECT_TRUE(QFileInfo(dir.filePath("file.pdf")).size() > 0);
}

TEST_P(VillageFileTest, AVillageOnlyItsContractKnowsHasAFileToo)
{
    const Found found = findVillages(db(), sample::contractsOnlyVillage, admin);
    ASSERT_EQ(found.hits.size(), 1u);
    // The file is read for the hit's place, which has no registry row behind it.
    const VillageFile file = readFile(db(), found.hits[0].place, admin, "1404/01/01");
    EXPECT_FALSE(file.registry.has_value());
    ASSERT_EQ(file.section(Subsystem::Registration)->records.size(), 1u);
    EXPECT_TRUE(file.section(Subsystem::Survey)->records.empty());
    report::Document doc = documentOf(file, "1404/01/01");
    EXPECT_TRUE(test::fullyFilled(doc));
    EXPECT_TRUE(doc.isVisible("sabt"));
    // Without a registry row, registry-only fields print a dash. The county still comes from the
    // contract row.
    EXPECT_EQ(doc.label("khanevar"), "-");
    EXPECT_EQ(doc.label("city"), QStringLiteral("اراک"));

    // The chart: a lane per section, a mark per event.
    std::vector<Subsystem> lanes;
    for (const Section &s : file.sections)
        lanes.push_back(s.subsystem);
    std::unique_ptr<QChart> chart(buildTimelineChart(file.timeline, lanes));
    // One scatter series for each of the five sections' lanes.
    ASSERT_EQ(chart->series().size(), 5);
    int marks = 0;
    for (QAbstractSeries *series : chart->series())
        marks += int(static_cast<QScatterSeries *>(series)->count());
    EXPECT_EQ(marks, int(file.timeline.size()));
}

TEST_P(VillageFileTest, ARecordOpensWithTheUsersRights)
{
    const Session viewer = clerk("viewer", {QStringLiteral("اراک")}, {});
    // View only, on survey and requests. Saving or approving is not granted.
    grant(viewer.prsId, {"naghshe", "darkhast"}, {false, false, false, true});
    session() = viewer;
    parvande_rosta &file = windows::get<parvande_rosta>();
    ASSERT_TRUE(file.showVillage(village));
    // Only the two viewable sections appear, so the Registration grid does not exist.
    ASSERT_EQ(file.file().sections.size(), 2u);
    EXPECT_EQ(file.section(Subsystem::Registration), nullptr);

    naghshe_ins &entry = windows::get<naghshe_ins>();
    // The entry window starts out able to save, so the test can see that the file narrows it and
    // then restores it.
    entry.edit_btn->setEnabled(true);
    bool couldSave = true;
    // The hook runs while the entry dialog is shown. It records whether saving was offered there,
    // then closes the dialog by returning 0.
    user().dialogs.push_back([&](QDialog &) {
        couldSave = entry.edit_btn->isEnabled();
        return 0;
    });
    file.openRecord(Subsystem::Survey, file.file().section(Subsystem::Survey)->records.front().id);
    EXPECT_FALSE(couldSave);
    // Left as it was for the survey browser.
    EXPECT_TRUE(entry.edit_btn->isEnabled());

    // An estimate request is opened only for an approval the user may give.
    file.openRecord(Subsystem::Requests, file.file().section(Subsystem::Requests)->records.front().id);
    // The request is refused with the no-access message. Only the survey entry was ever shown as a
    // dialog.
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});
    EXPECT_EQ(user().shownDialogs, QStringList{"naghshe_ins"});
}

TEST_P(VillageFileTest, FromTheMainWindowsSearchToARecordAndBack)
{
    // Registers the overview pages for the main window.
    registerOverviewPages();
    session() = admin;
    bv::main &menu = windows::get<bv::main>();
    ASSERT_NE(menu.rosta_src, nullptr);
    auto &finder = static_cast<rosta_src &>(*menu.rosta_src);
    // Opens the village search; no message may appear when it opens.
    menu.trigger("N29");
    EXPECT_TRUE(user().messageTexts().isEmpty());
    finder.rosta->clear();
    typeInto(finder.rosta, persian(sample::fileVillage));
    // Waiting five times the search pause lets the pause run out and the query finish before the
    // grid is counted.
    QTest::qWait(rosta_src::pauseMs * 5);
    ASSERT_EQ(finder.DBGrid1->rowCount(), 1);

    // The first survey record of the village, which the nested dialog edits.
    const qint64 project = idsOf("naghshe").front();
    QString shownDate;
    user().dialogs.push_back([&](QDialog &d) {
        auto &file = static_cast<parvande_rosta &>(d);
        EXPECT_EQ(file.file().village.cod, village.cod);
        // Eight pages: the registry, five sections, the timeline and the totals.
        EXPECT_EQ(file.pages->count(), 8);  // the registry, five sections, timeline and totals
        EXPECT_EQ(file.nemoodar->chart()->series().size(), 5);
        // The entry window changes the notification letter's date and saves.
        user().dialogs.push_back([&](QDialog &entry) {
            auto &w = static_cast<naghshe_ins &>(entry);
            EXPECT_TRUE(w.edit_btn->isEnabled());
            w.paper_dat->setDate("1403/01/15");
            // saveEdit must succeed. Returning 1 then closes the entry dialog as accepted.
            EXPECT_TRUE(w.saveEdit());
            return 1;
        });
        BrowserGrid *survey = file.section(Subsystem::Survey);
        EXPECT_NE(survey, nullptr);
        if (survey)
            file.openRecord(Subsystem::Survey, project);
        // The timeline is read after openRecord returns, so the new date shows only if the file
        // reloads once the entry has saved.
        for (const Event &e : file.file().timeline)
            if (e.subsystem == Subsystem::Survey && e.id == project && e.what == QStringLiteral("نامه ابلاغ"))
                shownDate = e.date;
        return 0;
    });
    // Return opens the single hit's file, which runs the hook above.
    QTest::keyClick(finder.rosta, Qt::Key_Return);
    // Both dialogs appeared, the file first and the entry inside it.
    EXPECT_EQ(user().shownDialogs, (QStringList{"parvande_rosta", "naghshe_ins"}));
    EXPECT_EQ(shownDate, "1403/01/15");
}

// Each fixture test runs once on SQLite and once on PostgreSQL, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, VillageFileTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
