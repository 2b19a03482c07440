/*
 * Tests the estimate requests kept in table baravord: the stage given by the two approval dates,
 * the reading of a survey approval's figures, the browser window darkhast_src and the entry window
 * darkhast_ins it opens. EstimateTest fills a database with villages only, empties baravord and
 * pins today, so every default or approval date the windows fill is known. A test queues a handler
 * with whenOpened before it calls a browser action; the fake user runs that handler on the
 * darkhast_ins dialog the action opens, and the test then reads the stored row back. Every
 * EstimateTest case runs on SQLite and on PostgreSQL.
 */
#include "admin_fixture.h"
#include "browsergrid.h"
#include "darkhast_ins.h"
#include "darkhast_requests.h"
#include "darkhast_src.h"
#include "dateedit.h"
#include "dates.h"
#include "filters.h"
#include "grid_rows.h"
#include "monedit.h"
#include "sample.h"
#include "spreadsheetreader.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace bv;
using namespace bv::survey;
using bv::test::AdminTest;
using bv::test::selectRow;
using bv::test::complete;
using bv::test::user;

// Needs no database, because requestStage and the refusal lists depend only on the two date texts.
// emptyDateMask stands for a date that was never given.
TEST(EstimateStages, TheTwoDatesDecideTheStageAndItsRefusals)
{
    const QString day = QStringLiteral("1402/03/01");
    // A filled surveying date alone gives Surveyed, and both dates give Approved. Surveying is
    // refused only once the studies date is set, and studies is refused while the surveying date
    // is blank.
    EXPECT_EQ(requestStage(emptyDateMask, emptyDateMask), RequestStage::Requested);
    EXPECT_EQ(requestStage(day, emptyDateMask), RequestStage::Surveyed);
    EXPECT_EQ(requestStage(day, day), RequestStage::Approved);
    EXPECT_TRUE(surveyingRefusals(day, emptyDateMask).isEmpty());
    EXPECT_EQ(surveyingRefusals(day, day), QStringList{approvedByStudiesMessage});
    EXPECT_TRUE(studiesRefusals(day, emptyDateMask).isEmpty());
    EXPECT_EQ(studiesRefusals(emptyDateMask, emptyDateMask), QStringList{notSurveyedMessage});
    // A studies date without a surveying one gives both messages.
    EXPECT_EQ(studiesRefusals(emptyDateMask, day), (QStringList{notSurveyedMessage, studiesDateGivenMessage}));

    // The second area, "x", is not a number, so the error carries that field's label even though
    // the first area, 12.5, is valid.
    const SurveyReading bad = readSurveyApproval(day, "12.5", "x", Money::fromWhole(5), "");
    EXPECT_TRUE(bad.error.contains(QStringLiteral("مساحت بافت خالي")));
    // A comma is never read as a decimal point. "1,5" is refused, so the error names the first
    // area's field instead of taking the value as 15 or 1.5.
    const SurveyReading comma = readSurveyApproval(day, "1,5", "", Money(), "");
    EXPECT_TRUE(comma.error.contains(QStringLiteral("مساحت بافت پر")));
    // Persian digits are accepted: "۱۲.۵" reads as 12.5, which is Decimal::fromScaled(125, 1),
    // meaning 125 × 10⁻¹. A blank second area reads as zero, not as an error.
    const SurveyReading good = readSurveyApproval(day, QStringLiteral("۱۲.۵"), "", Money(), "");
    EXPECT_TRUE(good.error.isEmpty());
    EXPECT_EQ(good.approval.masahat_por, Decimal::fromScaled(125, 1));
    EXPECT_TRUE(good.approval.masahat_khali.isZero());
}

// Gives each test a database with 8 villages (2 counties × 4) and no projects, contractors or
// other sample rows.
class EstimateTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        sample::Size size;
        size.counties = 2;
        size.villagesPerCounty = 4;
        size.contractors = size.registrationContractors = 0;
        size.projects = size.studies = size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        // The sample may write estimate rows of its own, and deleting them lets the counts in
        // these tests start at zero.
        db().exec("DELETE FROM baravord");
        // Sorted by id so that village(i) names the same row in every test and on both engines.
        villages = db().rows("SELECT * FROM abadiha ORDER BY id");
        session() = Session{"admin", "ostan", 1, {}};
        // startRequest, startSurvey and the studies approval take today as their default date, so
        // the expected date texts depend on this fixed day.
        user().todayValue = QDate(2023, 6, 1);  // 1402/03/11
    }
    // i must lie between 0 and 7. The index is not checked.
    Row village(int i) { return villages[size_t(i)]; }
    // Writes a request straight through addRequest, without the window, copying the village's
    // location fields and its code. It returns the new id, which tests use to select the row in
    // the grid.
    qint64 request(int v, const QString &date)
    {
        const Row r = village(v);
        return addRequest(db(), {date, r["city"].toString(), r["bakhsh"].toString(), r["dehestan"].toString(),
                                 r["rosta"].toString(), r["cod"].toString()});
    }
    darkhast_src &browser()
    {
        // windows::get hands back the same window each time, so the filter ticks left by an
        // earlier test would narrow the list. prepare then reloads the list with no filter ticked.
        darkhast_src &w = windows::get<darkhast_src>();
        // The window lives for the run; opening it keeps the ticks of its filters.
        for (FilterCheck *c : {w.CheckBox1, w.CheckBox2, w.CheckBox8})
            c->setChecked(false);
        w.prepare();
        return w;
    }
    // Runs the entry window the browser opens with `fill`, which saves or not.
    void whenOpened(const std::function<void(darkhast_ins &)> &fill)
    {
        // The handler returns the dialog's result, so the browser acts on whatever fill left
        // there: a refused save leaves the dialog open, and a handler that saves lets the browser
        // refresh.
        user().dialogs.push_back([fill](QDialog &d) {
            fill(static_cast<darkhast_ins &>(d));
            return d.result();
        });
    }
    std::vector<Row> villages;
};

TEST_P(EstimateTest, ANewRequestStoresZerosAndBlankApprovals)
{
    darkhast_src &w = browser();
    // cnt shows the number of rows in the grid. It starts at 0 because SetUp emptied baravord.
    EXPECT_EQ(w.cnt->text(), "0");
    whenOpened([&](darkhast_ins &e) {
        // In Request mode only the location fields can be edited. The kind radio is fixed, and the
        // approval figures and the studies comment are locked.
        EXPECT_EQ(e.kind(), darkhast_ins::Kind::Request);
        EXPECT_TRUE(e.typRequest->isChecked());
        EXPECT_FALSE(e.typRequest->isEnabled());
        EXPECT_TRUE(e.city->isEnabled());
        EXPECT_FALSE(e.masahat_por->isEnabled());
        EXPECT_FALSE(e.cmt2->isEnabled());
        EXPECT_EQ(e.dat_darkhast->date(), "1402/03/11");
        EXPECT_EQ(e.masahat_por->text(), "0");
        EXPECT_EQ(e.mablagh->money(), Money());
        // Completing the code alone must fill every location name from the village register.
        complete(e.cod, village(2)["cod"].toString());  // the code fills the names
        EXPECT_EQ(e.rosta->currentText(), village(2)["rosta"].toString());
        EXPECT_EQ(e.city->currentText(), village(2)["city"].toString());
        EXPECT_TRUE(e.save());
    });
    // newRequest opens the entry window, which runs the handler queued above.
    w.newRequest();
    EXPECT_EQ(w.cnt->text(), "1");
    const Row r = db().rows("SELECT * FROM baravord").front();
    EXPECT_EQ(r["dat_darkhast"].toString(), "1402/03/11");
    EXPECT_EQ(r["rosta"].toString(), village(2)["rosta"].toString());
    EXPECT_EQ(r["bakhsh"].toString(), village(2)["bakhsh"].toString());
    // A new request stores blank date masks and zero figures rather than nulls, so requestStage
    // reads it as Requested.
    EXPECT_EQ(r["dat_naghshe"].toString(), emptyDateMask);
    EXPECT_EQ(r["dat_borvinat"].toString(), emptyDateMask);
    EXPECT_TRUE(Decimal::fromVariant(r["masahat_por"]).isZero());
    EXPECT_TRUE(Decimal::fromVariant(r["masahat_khali"]).isZero());
    EXPECT_EQ(Money::fromVariant(r["mablagh"]), Money());
    EXPECT_EQ(r["cmt"].toString(), "");
    // Registering a request writes no log row whose text contains the estimate word.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log WHERE cmt LIKE ?", {QStringLiteral("%برآورد%")}).toInt(), 0);
}

TEST_P(EstimateTest, SurveyingApprovalReadsItsFiguresAndCanBeWithdrawn)
{
    const qint64 id = request(0, "1402/02/01");
    darkhast_src &w = browser();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", id));
    whenOpened([&](darkhast_ins &e) {
        // For a request still at Requested, the browser opens Survey mode: the location is locked,
        // the survey figures are open and today is proposed as the approval date.
        EXPECT_EQ(e.kind(), darkhast_ins::Kind::Survey);
        EXPECT_FALSE(e.city->isEnabled());
        EXPECT_TRUE(e.masahat_por->isEnabled());
        EXPECT_EQ(e.dat_naghshe->date(), "1402/03/11");
        e.masahat_por->setText("12.5");
        e.masahat_khali->setText("x");
        e.mablagh->setText("3,000,000,000");
        e.cmt->setText(QStringLiteral("برآورد اوليه"));
        // The invalid second area stops the save, and the row must still hold a blank surveying
        // date.
        EXPECT_FALSE(e.save());  // the area is refused and the window stays
        EXPECT_TRUE(user().lastMessage().contains(QStringLiteral("مساحت بافت خالي")));
        EXPECT_EQ(db().rows("SELECT * FROM baravord").front()["dat_naghshe"].toString(), emptyDateMask);
        e.masahat_khali->setText("4");
        EXPECT_TRUE(e.save());
    });
    w.surveyApproval();
    Row r = requestRow(db(), id);
    EXPECT_EQ(r["dat_naghshe"].toString(), "1402/03/11");
    EXPECT_EQ(Decimal::fromVariant(r["masahat_por"]), Decimal::fromScaled(125, 1));
    EXPECT_EQ(Decimal::fromVariant(r["masahat_khali"]), Decimal(4));
    // 3,000,000,000 is beyond a 32-bit integer. Storing it exactly shows that the amount keeps its
    // whole value.
    EXPECT_EQ(Money::fromVariant(r["mablagh"]), Money::fromWhole(3000000000LL));
    EXPECT_EQ(r["cmt"].toString(), QStringLiteral("برآورد اوليه"));

    // Clearing the approval date returns the request to the requested stage.
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", id));
    whenOpened([&](darkhast_ins &e) {
        EXPECT_EQ(e.mablagh->money(), Money::fromWhole(3000000000LL));
        // Clicking Label7 clears the approval date in the form, so saving writes the blank mask
        // back.
        emit e.Label7->clicked();
        EXPECT_TRUE(e.save());
    });
    w.surveyApproval();
    r = requestRow(db(), id);
    EXPECT_EQ(requestStage(r["dat_naghshe"].toString(), r["dat_borvinat"].toString()), RequestStage::Requested);
}

TEST_P(EstimateTest, ApprovalsInTheWrongOrderAreRefused)
{
    const qint64 id = request(1, "1402/02/01");
    darkhast_src &w = browser();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", id));
    // A request that was never surveyed is refused before any dialog opens, which is why
    // shownDialogs stays empty.
    w.studiesApproval();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("خطا! هنوز به تاييد نقشه بردار نرسيده است")});
    EXPECT_TRUE(user().shownDialogs.isEmpty());

    SurveyApproval a{"1402/03/01", Decimal(10), Decimal(5), Money::fromWhole(1000000), {}};
    // Approves through the function, not the window, to reach the Surveyed stage quickly. search
    // then reloads the grid so that the row carries the new stage.
    ASSERT_TRUE(approveSurvey(db(), id, a));
    w.search();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", id));
    whenOpened([&](darkhast_ins &e) {
        // At Surveyed the browser opens Studies mode: only the studies comment and date can be
        // edited.
        EXPECT_EQ(e.kind(), darkhast_ins::Kind::Studies);
        EXPECT_TRUE(e.cmt2->isEnabled());
        EXPECT_FALSE(e.masahat_por->isEnabled());
        EXPECT_EQ(e.dat_borvinat->date(), "1402/03/11");
        e.cmt2->setText(QStringLiteral("تاييد شد"));
        EXPECT_TRUE(e.save());
    });
    w.studiesApproval();
    EXPECT_EQ(requestRow(db(), id)["dat_borvinat"].toString(), "1402/03/11");
    EXPECT_EQ(requestRow(db(), id)["cmt2"].toString(), QStringLiteral("تاييد شد"));

    // Clears the recorded messages so that the next checks see only the refusals below.
    user().clear();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", id));
    // Once the studies date is set, both approvals are refused with their own messages, and
    // neither opens a dialog.
    w.surveyApproval();
    EXPECT_EQ(user().messageTexts(),
              QStringList{QStringLiteral("خطا! اين برآورد به تاييد مطالعات رسيده است و ديگر امکان تغيير ندارد")});
    w.studiesApproval();
    EXPECT_EQ(user().lastMessage(),
              QStringLiteral("خطا! اين برآورد قبلا تاريخ تاييد مطالعات خورده است و امکان تغيير ديگر نيست"));
    EXPECT_TRUE(user().shownDialogs.isEmpty());

    // A window opened on a stale row cannot approve twice.
    EXPECT_FALSE(approveSurvey(db(), id, a));
    EXPECT_FALSE(approveStudies(db(), id, "1402/04/01", "x"));
    EXPECT_EQ(requestRow(db(), id)["dat_borvinat"].toString(), "1402/03/11");
    EXPECT_EQ(Money::fromVariant(requestRow(db(), id)["mablagh"]), Money::fromWhole(1000000));
}

TEST_P(EstimateTest, AStaleSurveyingWindowGetsThePartsMessage)
{
    const qint64 id = request(1, "1402/02/01");
    // The window is started on the row as it stood before the two approvals below. That models a
    // form left open while another user approved the request.
    darkhast_ins &e = windows::get<darkhast_ins>();
    e.startSurvey(requestRow(db(), id));
    ASSERT_TRUE(approveSurvey(db(), id, {"1402/03/01", Decimal(1), Decimal(1), Money(), {}}));
    ASSERT_TRUE(approveStudies(db(), id, "1402/03/05", {}));
    e.masahat_por->setText("99");
    // save rereads the stored stage, so it refuses the edit and leaves masahat_por at 1.
    EXPECT_FALSE(e.save());
    EXPECT_EQ(user().lastMessage(), approvedByStudiesMessage);
    EXPECT_EQ(Decimal::fromVariant(requestRow(db(), id)["masahat_por"]), Decimal(1));
}

// Dates are fixed-width text, so comparing them as strings orders them correctly. For example,
// 1401/12/29 sorts before 1402/01/01.
TEST_P(EstimateTest, FiltersCompareDatesAsText)
{
    request(0, "1402/01/01");
    request(1, "1402/06/31");
    request(2, "1402/07/01");
    request(4, "1401/12/29");
    darkhast_src &w = browser();
    EXPECT_EQ(w.cnt->text(), "4");
    w.CheckBox8->setChecked(true);
    w.dat_darkhast1->setDate("1402/01/01");
    w.dat_darkhast2->setDate("1402/06/31");
    w.search();
    // The range includes both ends: 1402/01/01 and 1402/06/31 are listed, while 1402/07/01 and
    // 1401/12/29 are not.
    EXPECT_EQ(w.cnt->text(), "2");
    EXPECT_EQ(bv::test::shownColumn(*w.DBGrid1, "dat_darkhast"), (QStringList{"1402/01/01", "1402/06/31"}));
    w.CheckBox1->setChecked(true);
    w.city->setEditText(village(4)["city"].toString());
    w.search();
    // The county filter and the date range combine with AND. Village 4's request is dated outside
    // the range, so nothing is left, and dropping the range shows that request alone.
    EXPECT_EQ(w.cnt->text(), "0");
    w.CheckBox8->setChecked(false);
    w.search();
    EXPECT_EQ(w.cnt->text(), "1");
    // A half-typed date of the range is refused by name; the list stays.
    w.CheckBox8->setChecked(true);
    // Setting only "1402" leaves the mask half filled. search refuses it, naming the request-date
    // field, and keeps the previous list of 1 row.
    w.dat_darkhast1->setText("1402");
    w.search();
    EXPECT_EQ(user().lastMessage(), invalidDateMessage(QStringLiteral("تاريخ درخواست")));
    EXPECT_EQ(w.cnt->text(), "1");
    // Opening again empties the county and village.
    w.prepare();
    EXPECT_TRUE(w.city->currentText().isEmpty());
}

TEST_P(EstimateTest, AVillageChosenWithACodeKeepsTheCode)
{
    darkhast_ins &e = windows::get<darkhast_ins>();
    // Calls the window directly, without the browser, to test only the coupling between the code
    // and the names.
    e.startRequest();
    complete(e.cod, village(0)["cod"].toString());
    // Completing names after a code was completed never replaces that code, even when the names
    // belong to another village.
    complete(e.city, village(5)["city"].toString());
    complete(e.bakhsh, village(5)["bakhsh"].toString());
    complete(e.dehestan, village(5)["dehestan"].toString());
    EXPECT_GE(e.rosta->findText(village(5)["rosta"].toString()), 0);
    complete(e.rosta, village(5)["rosta"].toString());
    EXPECT_EQ(e.cod->currentText(), village(0)["cod"].toString());
    // An empty code matches no village, so every name is emptied.
    complete(e.cod, "");
    EXPECT_TRUE(e.city->currentText().isEmpty());  // no village has an empty code
    // setEditText changes the names without completing them. Only the final completion of rosta
    // triggers the lookup, and because the code is empty at that point, it fills village 5's code.
    e.city->setEditText(village(5)["city"].toString());
    e.bakhsh->setEditText(village(5)["bakhsh"].toString());
    e.dehestan->setEditText(village(5)["dehestan"].toString());
    complete(e.rosta, village(5)["rosta"].toString());
    EXPECT_EQ(e.cod->currentText(), village(5)["cod"].toString());
}

TEST_P(EstimateTest, DeleteAsksFirstAndExportUsesTheSurveyHeadings)
{
    const qint64 id = request(0, "1402/01/01");
    request(1, "1402/01/02");
    darkhast_src &w = browser();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", id));
    // The fake user answers the delete question with the next queued answer. Answering no must
    // keep both rows.
    user().answers.push_back(false);
    w.deleteRequest();
    EXPECT_EQ(user().questions, QStringList{deleteRequestQuestion});
    EXPECT_EQ(w.cnt->text(), "2");
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", id));
    user().answers.push_back(true);
    w.deleteRequest();
    EXPECT_EQ(w.cnt->text(), "1");
    EXPECT_TRUE(requestRow(db(), id).isEmpty());

    // exportList writes a sheet and opens it. readSheet reads the file back to check the headings.
    w.exportList();
    ASSERT_EQ(user().opened.size(), 1);
    const std::optional<SheetTable> sheet = readSheet(user().opened.back());
    ASSERT_TRUE(sheet);
    // Some headings are the field labels, while others, such as dat_darkhast and mablagh, keep the
    // column name. Only the request left after the delete is exported.
    EXPECT_EQ(sheet->columns.mid(0, 3), (QStringList{QStringLiteral("شناسه"), "dat_darkhast", QStringLiteral("شهرستان")}));
    EXPECT_EQ(sheet->columns.value(8), QStringLiteral("مساحت بافت پر"));
    EXPECT_EQ(sheet->columns.value(10), "mablagh");
    ASSERT_EQ(sheet->rows.size(), 1u);
}

// Runs every EstimateTest case once per engine and names each run after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, EstimateTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
