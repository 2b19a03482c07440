/*
 * Tests the rep browsing window over a generated sample of 3 counties with 5 villages each, 4
 * contractors, 230 surveys and 215 studies, on both engines. SetUp fills the sample and records
 * the survey and study counts and the smallest county name that tests compare against. The tests
 * cover the two grids loading a first screen and then completing, a city-level user's fixed
 * county, the year and village filters, opening project attachments, spreadsheet exports, and how
 * the menu and browsers reach the reporting windows.
 */
#include "admin_fixture.h"
#include "attachments.h"
#include "borvinat_src.h"
#include "browsergrid.h"
#include "filters.h"
#include "grid_rows.h"
#include "naghshe_search.h"
#include "naghshe_src.h"
#include "pages.h"
#include "rep.h"
#include "reporting_pages.h"
#include "sample.h"
#include "sheet_rows.h"
#include "typing.h"
#include "widgets.h"
#include "windows.h"

#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace bv;
using namespace bv::reporting;
using bv::test::AdminTest;
using bv::test::user;

class RepTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        // The counts exceed rep::firstScreenRows, so both grids start incomplete, which the first
        // test asserts.
        sample::Size size;
        size.counties = 3;
        size.villagesPerCounty = 5;
        size.contractors = 4;
        size.projects = 230;
        size.studies = 215;
        // No registrations or contracts are generated.
        size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        session() = Session{"admin", "admin", db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong(), {}};
        surveys = db().scalar("SELECT COUNT(*) FROM naghshe").toInt();
        studyCount = db().scalar("SELECT COUNT(*) FROM borvinat").toInt();
        county = db().scalar("SELECT MIN(city) FROM naghshe").toString();
    }

    rep &window()
    {
        rep &w = windows::get<rep>();
        w.prepare();
        return w;
    }
    // Loads the rest of both lists. EXPECT keeps the test running when a grid cannot complete, so
    // the later checks still report.
    static void completeLists(rep &w)
    {
        EXPECT_TRUE(w.DBGrid1->completeRows());
        EXPECT_TRUE(w.DBGrid2->completeRows());
    }
    // Every county forms one block of rows, and every village one block within it.
    static void expectCountyAndVillageOrder(const BrowserGrid &grid)
    {
        // A city change closes the previous city and resets the closed villages. A village change
        // within a city closes the previous village. Any row that returns to a closed city or
        // village fails: for example, amol/a, amol/b, amol/a fails on the third row.
        const QStringList cities = test::shownColumn(grid, "city");
        const QStringList villages = test::shownColumn(grid, "rosta");
        QSet<QString> doneCities, doneVillages;
        for (int r = 1; r < cities.size(); ++r) {
            if (cities[r] != cities[r - 1]) {
                doneCities.insert(cities[r - 1]);
                doneVillages.clear();
            } else if (villages[r] != villages[r - 1]) {
                doneVillages.insert(villages[r - 1]);
            }
            EXPECT_FALSE(doneCities.contains(cities[r])) << r;
            EXPECT_FALSE(doneVillages.contains(villages[r])) << r;
        }
    }

    // Filled by SetUp. county is overwritten by the city-level test.
    int surveys = 0, studyCount = 0;
    QString county;
};

TEST_P(RepTest, AdministratorWithoutFiltersGetsEveryProjectFirstScreenFirst)
{
    ASSERT_GT(surveys, rep::firstScreenRows);
    ASSERT_GT(studyCount, rep::firstScreenRows);
    rep &w = window();
    EXPECT_EQ(w.cnt->text(), QString::number(surveys));
    EXPECT_EQ(w.cnt2->text(), QString::number(studyCount));
    EXPECT_FALSE(w.DBGrid1->rowsComplete());
    EXPECT_FALSE(w.DBGrid2->rowsComplete());
    EXPECT_EQ(w.DBGrid1->rowCount(), rep::firstScreenRows);
    // A title click sorts the whole list, not the first screen.
    emit w.DBGrid2->horizontalHeader()->sectionClicked(1);
    EXPECT_TRUE(w.DBGrid2->rowsComplete());
    EXPECT_EQ(w.DBGrid2->rowCount(), studyCount);
    // prepare goes back to the first screen.
    w.prepare();
    EXPECT_FALSE(w.DBGrid2->rowsComplete());
    completeLists(w);
    EXPECT_EQ(w.DBGrid1->rowCount(), surveys);
    EXPECT_EQ(w.DBGrid2->rowCount(), studyCount);
    expectCountyAndVillageOrder(*w.DBGrid1);
    expectCountyAndVillageOrder(*w.DBGrid2);
}

TEST_P(RepTest, CityLevelUserSeesOnlyCountiesContainingTheName)
{
    // The sample's clerk is named after a county.
    const ResultSet clerk = db().select("SELECT id, us FROM users WHERE lev = 'city'");
    ASSERT_EQ(clerk.size(), 1);
    county = clerk.value(0, "us").toString();
    // Acts as the sample's city-level clerk, whose user name is a county name.
    session() = Session{county, "city", clerk.value(0, "id").toLongLong(), {}};
    const int own = db().scalar("SELECT COUNT(*) FROM naghshe WHERE city = ?", {county}).toInt();
    ASSERT_GT(own, 0);
    ASSERT_LT(own, surveys);
    rep &w = window();
    // The clerk's county is shown, fixed.
    EXPECT_EQ(w.city->currentText(), county);
    // Both the county combo and its checkbox are locked for this user.
    EXPECT_FALSE(w.city->isEnabled());
    EXPECT_FALSE(w.CheckBox1->isEnabled());
    completeLists(w);
    EXPECT_EQ(w.cnt->text(), QString::number(own));
    for (const QString &c : test::shownColumn(*w.DBGrid1, "city") + test::shownColumn(*w.DBGrid2, "city"))
        EXPECT_EQ(c, county);

    // Another county in the filter does not widen the view.
    const QString other = db().scalar("SELECT MAX(city) FROM naghshe WHERE city <> ?", {county}).toString();
    ASSERT_FALSE(other.isEmpty());
    // Ticking another county gives zero in both lists rather than widening the view.
    w.CheckBox1->setChecked(true);
    w.city->setCurrentText(other);
    w.search();
    EXPECT_EQ(w.cnt->text(), "0");
    EXPECT_EQ(w.cnt2->text(), "0");

    // The next user of the window chooses a county again.
    session() = Session{"admin", "admin", db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong(), {}};
    w.prepare();
    EXPECT_TRUE(w.CheckBox1->isEnabled());
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.city->currentText(), QString());
}

TEST_P(RepTest, CreditYearFilterTakesDigitsAndMatchesBothYears)
{
    db().exec("UPDATE naghshe SET tamin_sal = '1398'");
    db().exec("UPDATE borvinat SET etebar_sal = '1398'");
    // Ids divisible by 7, or by 11 for studies, get 1401 and the rest 1398. The expected counts
    // use the same rule.
    db().exec("UPDATE naghshe SET tamin_sal = '1401' WHERE id IN (SELECT id FROM naghshe WHERE id % 7 = 0)");
    db().exec("UPDATE borvinat SET etebar_sal = '1401' WHERE id IN (SELECT id FROM borvinat WHERE id % 11 = 0)");
    const int surveys1401 = db().scalar("SELECT COUNT(*) FROM naghshe WHERE id % 7 = 0").toInt();
    const int studies1401 = db().scalar("SELECT COUNT(*) FROM borvinat WHERE id % 11 = 0").toInt();

    rep &w = window();
    w.CheckBox7->setChecked(true);
    // A letter typed alone leaves the year empty.
    QTest::keyClicks(w.tamin_sal, "a");
    EXPECT_EQ(w.tamin_sal->text(), QString());
    test::typeText(w.tamin_sal, QStringLiteral("14x۰1"));
    EXPECT_EQ(typedText(w.tamin_sal), "1401");
    w.BitBtn1->click();
    completeLists(w);
    EXPECT_EQ(w.cnt->text(), QString::number(surveys1401));
    EXPECT_EQ(w.cnt2->text(), QString::number(studies1401));
    for (const QString &year : test::shownColumn(*w.DBGrid1, "tamin_sal"))
        EXPECT_EQ(year, "1401");
    for (const QString &year : test::shownColumn(*w.DBGrid2, "etebar_sal"))
        EXPECT_EQ(year, "1401");

    // A ticked village filter with an empty list matches nothing.
    w.CheckBox2->check->setChecked(true);
    w.search();
    EXPECT_EQ(w.cnt->text(), "0");
    EXPECT_EQ(w.cnt2->text(), "0");
}

TEST_P(RepTest, ProjectFilesOpenFromAPrivateCopyOrAreReportedMissing)
{
    rep &w = window();
    // The first project with no attachment rows yet.
    const qint64 project = db().scalar("SELECT MIN(id) FROM naghshe WHERE id NOT IN (SELECT naghshe_id FROM naghshe_pic)")
                               .toLongLong();
    completeLists(w);
    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "id", project));
    user().clear();
    w.N2->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{missingMessage});
    EXPECT_TRUE(user().opened.isEmpty());

    // Two PDFs with the same description. The copy opened must hold the first one's content.
    addAttachment(db(), attachment::naghshe_pic(), {project}, {QStringLiteral("فايل pdf"), ".pdf", "%PDF map", {}});
    addAttachment(db(), attachment::naghshe_pic(), {project}, {QStringLiteral("فايل pdf"), ".pdf", "%PDF later", {}});
    user().clear();
    w.N2->trigger();
    EXPECT_TRUE(user().messageTexts().isEmpty());
    ASSERT_EQ(user().opened.size(), 1);
    EXPECT_TRUE(user().opened[0].endsWith(".pdf"));
    QFile copy(user().opened[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "%PDF map");

    // The contract, of another description, is still missing; nothing opens when the desktop cannot.
    user().clear();
    // N1 looks for a different description, so it is still reported missing.
    w.N1->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{missingMessage});
    user().clear();
    // When the desktop cannot open the copy, the user is told instead and nothing is recorded as
    // opened.
    user().desktopOpens = false;
    w.N2->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{impossibleMessage});
    user().desktopOpens = true;

    const qint64 study = db().scalar("SELECT MIN(id) FROM borvinat").toLongLong();
    addAttachment(db(), attachment::borvinat_pic(), {study},
                  {QStringLiteral("تصوير طرح پيشنهادي-pdf"), ".pdf", "%PDF plan", {}});
    ASSERT_TRUE(test::selectRow(*w.DBGrid2, "id", study));
    user().clear();
    // N5 opens the study's plan attachment from the second grid.
    w.N5->trigger();
    ASSERT_EQ(user().opened.size(), 1);
}

TEST_P(RepTest, ExportsHoldEveryListedProjectUnderTheirHeadings)
{
    rep &w = window();
    user().clear();
    w.N3->trigger();
    ASSERT_EQ(user().opened.size(), 1);
    const test::XlsxSheet survey = test::readXlsx(user().opened[0]);
    // Every listed survey plus the heading row, so the export is not limited to the first screen.
    EXPECT_EQ(survey.rows.size(), surveys + 1);
    const QStringList surveyHeadings = test::sheetRow(survey, 1).values();
    for (const char *h : {"شناسه", "شهرستان", "عرض جغرافيايي - Y", "تاريخ جلسه هيئت انتخاب مشاور", "تعداد ضمائم"})
        EXPECT_TRUE(surveyHeadings.contains(QString::fromUtf8(h))) << h;
    // The county column follows the grid's own order.
    EXPECT_EQ(test::sheetColumn(survey, QStringLiteral("شهرستان")), test::shownColumn(*w.DBGrid1, "city"));

    user().clear();
    w.N6->trigger();
    ASSERT_EQ(user().opened.size(), 1);
    const test::XlsxSheet studies = test::readXlsx(user().opened[0]);
    EXPECT_EQ(studies.rows.size(), studyCount + 1);
    const QStringList studyHeadings = test::sheetRow(studies, 1).values();
    for (const char *h : {"شناسه", "منبع تامين اعتبار همه", "شماره قرارداد با مشاور", "امتياز چک لبست اجرايي",
                          "تاريخ ارسال طرح مصوب به دفتر مرکزي"})
        EXPECT_TRUE(studyHeadings.contains(QString::fromUtf8(h))) << h;
    // The studies export has 39 headings, more than the few checked above.
    EXPECT_EQ(repStudiesHeadings().size(), 39);
}

TEST_P(RepTest, MenuAndBrowsersReachTheReportingWindows)
{
    // Registering makes N13 and N20 findable. N20 must lead to the same shared rep instance.
    registerReportingPages();
    ASSERT_NE(pages::find("N13"), nullptr);
    ASSERT_NE(pages::find("N20"), nullptr);
    EXPECT_EQ(&pages::find("N20")->window(), static_cast<QDialog *>(&windows::get<rep>()));

    naghshe_src &survey = windows::get<naghshe_src>();
    survey.prepare();
    user().clear();
    // N41 in the survey browser produces the etebarat_rep document with the survey report title.
    // N46 in the studies browser produces the studies one.
    survey.N41->trigger();
    ASSERT_EQ(user().documents.size(), 1u);
    EXPECT_EQ(user().documents[0].name, "etebarat_rep");
    EXPECT_TRUE(user().documents[0].text.contains(QStringLiteral("نقشه برداري")));

    borvinat_src &studies = windows::get<borvinat_src>();
    studies.prepare();
    user().clear();
    studies.N46->trigger();
    ASSERT_EQ(user().documents.size(), 1u);
    EXPECT_TRUE(user().documents[0].text.contains(QStringLiteral("مطالعات")));
}

// Every RepTest runs once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, RepTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return test::engineName(info.param); });
