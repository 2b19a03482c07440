// The survey browser for users who are not the administrator: what they may
// export, which mass actions their rights allow, and the filters' cascades.
#include "accounts.h"
#include "admin_fixture.h"
#include "attachment_window.h"
#include "browsergrid.h"
#include "filters.h"
#include "naghshe_ins.h"
#include "naghshe_search.h"
#include "naghshe_src.h"
#include "peymankar_list.h"
#include "sample.h"
#include "spreadsheetreader.h"
#include "widgets.h"
#include "windows.h"

#include <QComboBox>
#include <QListWidget>

using namespace bv;
using namespace bv::survey;
using bv::test::AdminTest;
using bv::test::user;

// Fixture that fills a small sample database and signs in as a clerk whose rights cover one county
// only. The county is the smallest county name among the survey rows. Each test therefore checks
// that the clerk's lists, exports and mass actions stay inside that county.
class BrowserRightsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // When the base setup has skipped the test, nothing is written to the database.
        if (IsSkipped())
            return;
        sample::Size size;
        size.counties = 3;
        size.villagesPerCounty = 5;
        size.contractors = 4;
        size.projects = 60;
        // No studies are generated, so the studies table starts empty and a single transfer can be
        // counted exactly.
        size.studies = size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        clerk = addUser("clerk", hashPassword("pw"), QStringLiteral("فعال"), "city");
        // MIN picks the same county on every engine. The export test asserts that this county
        // holds some of the rows but not all of them.
        county = db().scalar("SELECT MIN(city) FROM naghshe").toString();
        saveCounties(db(), clerk, {county});
        // From here on, windows and exports run with the clerk's session rather than the
        // administrator's.
        session() = Session{"clerk", "city", clerk, {}};
    }
    naghshe_src &window()
    {
        // The browser keeps its filters between openings. Unticking every filter check before
        // prepare lists everything in the clerk's scope.
        naghshe_src &w = windows::get<naghshe_src>();
        for (FilterCheck *check : w.findChildren<FilterCheck *>())
            check->setChecked(false);
        w.prepare();
        return w;
    }
    // Everything the mass actions could change, as one text.
    QString snapshot()
    {
        // The parts are the contractor columns of every survey row plus the attachment and study
        // counts, joined with '|'. An assignment, attachment or transfer changes at least one
        // part, so comparing two snapshots catches any write.
        QStringList parts;
        for (const char *sql : {"SELECT id, peymankar_id, peymankar FROM naghshe ORDER BY id",
                                "SELECT COUNT(*) FROM naghshe_pic", "SELECT COUNT(*) FROM borvinat"})
            for (const QVariantList &row : db().select(QString::fromLatin1(sql)).rows)
                for (const QVariant &v : row)
                    parts << v.toString();
        return parts.join('|');
    }

    // Stays 0 until SetUp stores the new user's id.
    qint64 clerk = 0;
    QString county;
};

TEST_P(BrowserRightsTest, AVillageCaptionRewritesTheRegistryOnlyWithTheRegistrysEditRight)
{
    const QString arabic = QStringLiteral("كوشك");
    db().exec("UPDATE abadiha SET rosta = ? WHERE id = (SELECT MIN(id) FROM abadiha)", {arabic});
    // Counts the registry rows that still hold the Arabic-letter spelling. It drops to 0 only when
    // the caption click really rewrites the registry.
    const auto arabicNames = [&] { return db().scalar("SELECT COUNT(*) FROM abadiha WHERE rosta = ?", {arabic}).toInt(); };
    naghshe_ins &w = windows::get<naghshe_ins>();
    ClickLabel *caption = nullptr;
    // The caption is found by its visible text. The assert below stops the test if no label
    // carries that text.
    for (ClickLabel *label : w.findChildren<ClickLabel *>())
        if (label->text() == QStringLiteral("روستا"))
            caption = label;
    ASSERT_TRUE(caption);

    // The clerk views the registry but may not edit it.
    saveRights(db(), clerk, {{"naghshe", {true, true, false, true}}, {"abadiha", {false, false, false, true}}});
    // A yes answer is queued although no question should come. If the rights check were passed
    // over, the rewrite would go ahead, and the empty question list shows that the refusal came
    // first.
    user().answers.push_back(true);
    emit caption->clicked();
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_EQ(arabicNames(), 1);

    // Only the second flag of the registry's rights differs from the earlier grant, so that flag
    // alone decides whether the rewrite happens.
    saveRights(db(), clerk, {{"naghshe", {true, true, false, true}}, {"abadiha", {false, true, false, true}}});
    // Clearing resets what the fake user recorded, so the answer is queued again.
    user().clear();
    user().answers.push_back(true);
    emit caption->clicked();
    EXPECT_EQ(user().questions.size(), 1);
    EXPECT_EQ(arabicNames(), 0);
}

TEST_P(BrowserRightsTest, SystemExportHoldsOnlyTheClerksCounties)
{
    // Both guards keep the scope check meaningful. If the county held every row, or none, the
    // equal counts below would prove nothing.
    const int inCounty = db().scalar("SELECT COUNT(*) FROM naghshe WHERE city = ?", {county}).toInt();
    ASSERT_GT(inCounty, 0);
    ASSERT_LT(inCounty, db().scalar("SELECT COUNT(*) FROM naghshe").toInt());

    const ResultSet rows = systemExport(db(), {}, session());
    EXPECT_EQ(rows.size(), inCounty);
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows.value(r, "city").toString(), county);
    // The administrator exports every county.
    EXPECT_EQ(systemExport(db(), {}, Session{"admin", "admin", 1, {}}).size(),
              db().scalar("SELECT COUNT(*) FROM naghshe").toInt());

    naghshe_src &w = window();
    w.finishCounts();
    EXPECT_EQ(w.cnt->text().toInt(), inCounty);
    // The export is written to a spreadsheet and opened, and the fake user records the path.
    // Reading the file back shows that only the clerk's county reached it.
    w.exportSystem();
    ASSERT_EQ(user().opened.size(), 1);
    const std::optional<SheetTable> sheet = readSheet(user().opened.back());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(int(sheet->rows.size()), inCounty);
    for (const QStringList &row : sheet->rows)
        EXPECT_EQ(row.value(0), county);
}

TEST_P(BrowserRightsTest, MassActionsNeedTheirRightsAndChangeNothingWithout)
{
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)",
              {QStringLiteral("شرح ضمائم نقشه برداري"), QStringLiteral("نقشه")});
    // The survey page may be viewed only; the studies page not at all.
    saveRights(db(), clerk, {{"naghshe", {true, false, true, true}}, {"borvinat", {false, true, true, true}}});
    naghshe_src &w = window();
    ASSERT_GT(w.DBGrid1->rowCount(), 1);
    const QString before = snapshot();

    // All three actions are tried against the same snapshot. Each must stop at the rights check,
    // with no picker, no attachment window and no question.
    w.assignContractorToAll();
    w.attachToAll();
    w.transferToStudies();
    EXPECT_EQ(user().messageTexts(), (QStringList{noAccessMessage, noAccessMessage, noAccessMessage}));
    EXPECT_TRUE(user().shownDialogs.isEmpty());  // neither the picker nor the attachment window
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_EQ(snapshot(), before);

    // With the rights each action goes ahead.
    saveRights(db(), clerk, {{"naghshe", {true, true, false, true}}, {"borvinat", {true, false, false, false}}});
    user().clear();
    qint64 chosen = 0;
    // The picker handler records the highlighted contractor and accepts it. The dialog's result
    // tells the browser that a choice was made.
    user().dialogs.push_back([&](QDialog &d) {
        auto &picker = static_cast<peymankar_list &>(d);
        chosen = picker.DBGrid1->currentId().toLongLong();
        picker.pickCurrent();
        return d.result();
    });
    user().answers.push_back(true);
    w.assignContractorToAll();
    // The reported count equals the number of rows in the clerk's county, because the list never
    // contained any other rows.
    EXPECT_EQ(user().lastMessage(), QStringLiteral("انجام شد") + QLatin1Char('\n') + QStringLiteral(" اين تعداد تغيير يافتند ")
                                        + db().scalar("SELECT COUNT(*) FROM naghshe WHERE city = ?", {county}).toString());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM naghshe WHERE city = ? AND peymankar_id <> ?", {county, chosen}).toInt(), 0);
    // Rows outside the county keep other contractors, so the assignment did not reach beyond the
    // listed rows.
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM naghshe WHERE city <> ? AND peymankar_id <> ?", {county, chosen}).toInt(), 0);

    user().clear();
    w.transferToStudies();
    EXPECT_EQ(user().lastMessage(), QStringLiteral("نقشه در بخش مطالعات نيز ثبت شد"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM borvinat").toInt(), 1);

    user().clear();
    // Returning 0 closes the attachment window without adding a file. The window is still shown
    // once, and no refusal message appears.
    user().dialogs.push_back([](QDialog &) { return 0; });
    w.attachToAll();
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(user().shownDialogs.size(), 1);
}

TEST_P(BrowserRightsTest, FilterCascadesAndDoubleClickAddTheVillage)
{
    // The administrator is used here so that the province and county lists are not cut down by the
    // clerk's scope.
    session() = Session{"admin", "admin", 1, {}};
    naghshe_src &w = window();
    const QString province = db().scalar("SELECT MIN(ostan) FROM abadiha").toString();
    ASSERT_GE(w.ostan->findText(province), 0);

    // Province → its counties; county → its villages.
    w.ostan->setCurrentText(province);
    QStringList counties;
    for (int i = 0; i < w.city->count(); ++i)
        counties << w.city->itemText(i);
    counties.sort();
    QStringList expectedCounties;
    for (const QVariantList &r : db().select("SELECT DISTINCT city FROM abadiha WHERE ostan = ?", {province}).rows)
        expectedCounties << r[0].toString();
    expectedCounties.sort();
    EXPECT_EQ(counties, expectedCounties);

    w.city->setCurrentText(county);
    QStringList villages;
    for (int i = 0; i < w.rosta->count(); ++i)
        villages << w.rosta->itemText(i);
    villages.sort();
    QStringList expectedVillages;
    for (const QVariantList &r : db().select("SELECT DISTINCT rosta FROM abadiha WHERE ostan = ? AND city = ?",
                                             {province, county}).rows)
        expectedVillages << r[0].toString();
    expectedVillages.sort();
    EXPECT_EQ(villages, expectedVillages);
    // Another province has no counties here.
    w.ostan->setCurrentText(QStringLiteral("استان ديگر"));
    EXPECT_EQ(w.city->count(), 0);

    // A double click puts the row's village into the village filter's list.
    w.rostaList->check->setChecked(true);
    // The double-clicked cell is the second row, column 1. The village is read after the click
    // from the row that is then current.
    const QModelIndex second = w.DBGrid1->model()->index(1, 1);
    w.DBGrid1->setCurrentIndex(second);
    emit w.DBGrid1->doubleClicked(second);
    const QString village = w.DBGrid1->currentValue("rosta").toString();
    ASSERT_EQ(w.rostaList->list->count(), 1);
    EXPECT_EQ(w.rostaList->list->item(0)->text(), village);
    w.search();
    const int listed = w.DBGrid1->rowCount();
    // The village filter matches with LIKE '%village%', so rows whose village merely contains the
    // name are counted as well.
    EXPECT_EQ(listed, db().scalar("SELECT COUNT(*) FROM naghshe WHERE rosta LIKE ?", {"%" + village + "%"}).toInt());
}

// Each test runs once against SQLite and once against PostgreSQL, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, BrowserRightsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
