/*
 * Tests the scoring of a survey project against a list of evaluation items. The tests cover the
 * pure grading rule, storing and summing evaluation rows, the naghshe_arzyabi window's
 * item-by-item input and its delete, the checklist documents with their signature, and the browser
 * menu actions that reach them. EvaluationTest seeds a small sample database and swaps the arzyabi
 * item list for three items with maxima 10, 20 and 5. It also empties naghshe_arzyabi, so every
 * row count starts at zero. The scripted user() records messages, prompts, dialogs and documents
 * and hands out queued answers, so each test queues inputs or dialog handlers before triggering
 * the action that consumes them. The parameterised suite runs every fixture test on both SQLite
 * and PostgreSQL.
 */
#include "admin_fixture.h"
#include "browsergrid.h"
#include "grid_rows.h"
#include "rowguard.h"
#include "naghshe_arzyabi.h"
#include "naghshe_evaluation.h"
#include "naghshe_src.h"
#include "sample.h"
#include "templatecheck.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace bv;
using namespace bv::survey;
using bv::test::AdminTest;
using bv::test::fullyFilled;
using bv::test::user;

// The grade compares the score with half and three quarters of the maximum. Below half gives the
// first grade and exactly half the second. Above half up to three quarters inclusive gives the
// third, and above three quarters the fourth.
TEST(EvaluationRules, GradeAgainstHalfAndThreeQuarters)
{
    // Expected grades for scores 4 to 8 out of 10, where half is 5 and three quarters 7.5, so 7 is
    // still third and 8 is fourth.
    const QStringList ten = {"ضعيف", "متوسط", "خوب", "خوب", "خيلي خوب"};
    // s - 4 maps the scores 4..8 onto the five expected grades.
    for (int s = 4; s <= 8; ++s)
        EXPECT_EQ(qualityGrade(QString::number(s), "10"), ten[s - 4]) << s;
    // Maximum 5: half is 2.5 and three quarters 3.75.
    EXPECT_EQ(qualityGrade("2", "5"), QStringLiteral("ضعيف"));
    // 3 lies between 2.5 and 3.75, so it takes the third grade; no whole score out of 5 can hit
    // half exactly.
    EXPECT_EQ(qualityGrade("3", "5"), QStringLiteral("خوب"));
    EXPECT_EQ(qualityGrade("4", "5"), QStringLiteral("خيلي خوب"));
    // 15 is exactly three quarters of 20 and stays third: the top grade needs strictly more.
    EXPECT_EQ(qualityGrade("15", "20"), QStringLiteral("خوب"));
    // Persian digits, and spaces around the maximum, are read as the numbers 8 and 10.
    EXPECT_EQ(qualityGrade("۸", " ۱۰ "), QStringLiteral("خيلي خوب"));  // typed digits
    // Not whole: the grade shown stays.
    for (const auto &[score, top] : std::vector<std::pair<QString, QString>>{
             {"7.5", "10"}, {"7", "10.0"}, {"abc", "10"}, {"", "10"}, {"7", ""}, {"1,000", "2000"}})
        EXPECT_EQ(qualityGrade(score, top), std::nullopt) << score.toStdString() << " " << top.toStdString();
}

// Fixture for the database-backed evaluation tests; project and other are two distinct seeded
// projects.
class EvaluationTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // A test the base fixture skipped must not touch the database.
        if (IsSkipped())
            return;
        sample::Size size;
        size.counties = 2;
        size.villagesPerCounty = 4;
        size.contractors = 6;
        size.projects = 12;
        // Only counties, villages, contractors and projects are seeded; studies, registrations and
        // contracts stay empty.
        size.studies = size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        // Logs in as user 1, the prs_id that grant() writes rights rows for.
        session() = Session{"admin", "admin", 1, {}};
        // With 12 seeded projects, MIN and MAX give two different ids, so per-project rules can be
        // checked against a second project.
        project = db().scalar("SELECT MIN(id) FROM naghshe").toLongLong();
        other = db().scalar("SELECT MAX(id) FROM naghshe").toLongLong();
        // Removes the seeded evaluations and items, so the window's item list holds exactly the
        // three inserted below.
        db().exec("DELETE FROM naghshe_arzyabi");
        db().exec("DELETE FROM arzyabi");
        // Insertion order is the order the window offers items in; the maxima add up to 35.
        for (const auto &[item, top] : {std::pair{"نقاط کنترل", 10}, {"برداشت عوارض", 20}, {"نام معابر", 5}})
            db().exec("INSERT INTO arzyabi (cmt, emtiyaz) VALUES (?, ?)", {QString::fromUtf8(item), top});
    }
    // Adds a rights row for user 1 on a page. darj and hazf gate insert and delete (ins_btn and N1
    // in the window test), virayesh is always 1 and namayesh 0.
    void grant(const QString &page, int darj, int hazf)
    {
        db().exec("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) VALUES (1, ?, ?, 1, ?, 0)",
                  {page, darj, hazf});
    }
    // Counts the stored evaluation rows of one project.
    int rows(qint64 p) { return db().scalar("SELECT COUNT(*) FROM naghshe_arzyabi WHERE naghshe_id = ?", {p}).toInt(); }
    // Builds a letter source holding only the project row; the county and village lists stay
    // empty. An unknown id leaves the row default.
    LetterSource sourceOf(qint64 id)
    {
        LetterSource s;
        for (const Row &r : db().rows("SELECT * FROM naghshe WHERE id = ?", {id}))
            s.project = r;
        return s;
    }
    // Dereferences qualityGrade, so score and top must be whole numbers here; the row is marked as
    // done.
    EvaluationEntry entry(const QString &item, const QString &top, const QString &score)
    {
        return {item, top, done, *qualityGrade(score, top), score, QString()};
    }

    qint64 project = 0, other = 0;
};

TEST_P(EvaluationTest, RegisterRefusesRepeatsAndNumbersThatAreNone)
{
    // The first registration of an item for a project is added.
    EXPECT_EQ(registerEvaluation(db(), project, entry("نقاط کنترل", "10", "6")).outcome, EvaluationOutcome::Added);
    // The same item again for the same project is refused as a duplicate, even with a different
    // score.
    const EvaluationResult again = registerEvaluation(db(), project, entry("نقاط کنترل", "10", "8"));
    EXPECT_EQ(again.outcome, EvaluationOutcome::Duplicate);
    EXPECT_EQ(again.message, QStringLiteral("نام آيتم تکراريست"));
    // Duplicates are judged per project: the other project accepts the same item.
    EXPECT_EQ(registerEvaluation(db(), other, entry("نقاط کنترل", "10", "8")).outcome, EvaluationOutcome::Added);

    // A score that is not a number is refused with BadNumber, and the message names the score
    // field.
    const EvaluationResult bad = registerEvaluation(db(), project, {"برداشت عوارض", "20", done, "", "abc", ""});
    EXPECT_EQ(bad.outcome, EvaluationOutcome::BadNumber);
    EXPECT_TRUE(bad.message.contains(QStringLiteral("امتياز"))) << bad.message.toStdString();
    // A bad maximum gets a message naming the maximum field instead.
    const EvaluationResult badTop = registerEvaluation(db(), project, {"برداشت عوارض", "x", done, "", "5", ""});
    EXPECT_TRUE(badTop.message.contains(QStringLiteral("حداکثر امتياز"))) << badTop.message.toStdString();
    // Refused entries wrote nothing: each project still has exactly one row.
    EXPECT_EQ(rows(project), 1);
    EXPECT_EQ(rows(other), 1);

    // A half score is kept exactly; an empty one is 0.
    registerEvaluation(db(), project, {"برداشت عوارض", "20", done, "", "12.5", ""});
    // Sum: 6 + 12.5 + 0 = 18.5; maxima: 10 + 20 + 5 = 35.
    registerEvaluation(db(), project, {"نام معابر", "5", done, "", "", ""});
    EXPECT_EQ(evaluationSums(db(), project).emtiyaz, "18.5");
    EXPECT_EQ(evaluationSums(db(), project).emtiyaz_top, "35");
    // A project with no rows sums to an empty string, not "0".
    EXPECT_EQ(evaluationSums(db(), other + 1000).emtiyaz, QString());
    // Rows list in registration order, with radif numbering from 1.
    const ResultSet listed = evaluationRows(db(), project);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.value(2, "radif").toInt(), 3);
    EXPECT_EQ(listed.value(2, "cmt").toString(), QStringLiteral("نام معابر"));
}

TEST_P(EvaluationTest, WindowOffersItemAfterItemAndDeletesBackIntoTheInputs)
{
    // windows::get returns the one shared window, so state carries across the steps of this test.
    naghshe_arzyabi &w = windows::get<naghshe_arzyabi>();
    // Without a rights row the window stays closed, silently.
    EXPECT_FALSE(w.open(project));
    EXPECT_TRUE(user().messages.empty());
    EXPECT_TRUE(user().shownDialogs.isEmpty());

    grant("naghshe", 1, 1);
    // The queued handler closes the modal dialog at once with 0, and open still reports success.
    user().dialogs.push_back([](QDialog &) { return 0; });
    ASSERT_TRUE(w.open(project));
    EXPECT_EQ(user().shownDialogs, QStringList{"naghshe_arzyabi"});
    EXPECT_EQ(w.project(), project);
    // On opening, the first item and its maximum are offered, the state defaults to done, and no
    // grade is chosen.
    EXPECT_EQ(w.cmt->currentText(), QStringLiteral("نقاط کنترل"));
    EXPECT_EQ(w.emtiyaz_top->text(), "10");
    EXPECT_EQ(w.anjam->currentText(), done);
    EXPECT_EQ(w.keifiyat->currentIndex(), -1);

    // Typing a whole score regrades it: 6 of 10 lies above half and below three quarters.
    w.emtiyaz->setText("6");
    EXPECT_EQ(w.keifiyat->currentText(), QStringLiteral("خوب"));
    w.emtiyaz->setText("6.5");  // not whole: the grade stays
    EXPECT_EQ(w.keifiyat->currentText(), QStringLiteral("خوب"));
    w.emtiyaz->setText("6");
    w.sayer->setText("بدون ايراد");
    // Registering moves on to the next item with its maximum, clears the score and adds 6 to the
    // sum shown.
    ASSERT_TRUE(w.registerRow());
    EXPECT_EQ(w.cmt->currentText(), QStringLiteral("برداشت عوارض"));
    EXPECT_EQ(w.emtiyaz_top->text(), "20");
    EXPECT_TRUE(w.emtiyaz->text().isEmpty());
    EXPECT_EQ(w.emtiyaz_sum->text(), "6");
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);

    // A remark typed past its column is kept to it.
    w.sayer->setText(QString(400, QChar(0x062A)));
    w.emtiyaz->setText("15");
    // Enter in the score registers, once.
    QTest::keyClick(w.emtiyaz, Qt::Key_Return);
    EXPECT_EQ(rows(project), 2);
    EXPECT_EQ(db().scalar("SELECT sayer FROM naghshe_arzyabi WHERE cmt = ?", {QStringLiteral("برداشت عوارض")}).toString(),
              QString(150, QChar(0x062A)));
    // A non-numeric score is refused, with a message naming the score.
    w.emtiyaz->setText("abc");
    EXPECT_FALSE(w.registerRow());
    EXPECT_TRUE(user().lastMessage().contains(QStringLiteral("امتياز")));
    w.emtiyaz->setText("5");
    // After the third item nothing is left to offer; the sum is 6 + 15 + 5 = 26.
    ASSERT_TRUE(w.registerRow());
    // After the last item no item is offered.
    EXPECT_EQ(w.cmt->currentIndex(), -1);
    EXPECT_TRUE(w.emtiyaz_top->text().isEmpty());
    EXPECT_EQ(w.emtiyaz_sum->text(), "26");
    w.emtiyaz->setText("4");
    // With no item chosen, registering asks for the item name.
    EXPECT_FALSE(w.registerRow());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «نام آيتم» وارد نشده است"));

    // The same item again is refused.
    w.cmt->setCurrentIndex(0);
    w.emtiyaz->setText("7");
    EXPECT_FALSE(w.registerRow());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("نام آيتم تکراريست"));
    EXPECT_EQ(rows(project), 3);

    // Delete: the row comes back into the inputs as stored, without a password.
    db().exec("UPDATE naghshe_arzyabi SET keifiyat = ? WHERE cmt = ?", {QStringLiteral("متوسط"), QStringLiteral("نقاط کنترل")});
    // Reloads the grid so it holds the changed row.
    w.prepare(project);
    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "cmt", QStringLiteral("نقاط کنترل")));
    // N1 deletes the selected row; no password prompt is made.
    w.N1->trigger();
    EXPECT_EQ(user().lastMessage(), QStringLiteral("حذف شد"));
    EXPECT_TRUE(user().prompts.isEmpty());
    EXPECT_EQ(w.cmt->currentText(), QStringLiteral("نقاط کنترل"));
    EXPECT_EQ(w.emtiyaz_top->text(), "10");
    EXPECT_EQ(w.emtiyaz->text(), "6");
    EXPECT_EQ(w.keifiyat->currentText(), QStringLiteral("متوسط"));  // as stored, not regraded
    EXPECT_EQ(w.sayer->text(), QStringLiteral("بدون ايراد"));
    // The sum drops by the deleted 6: 26 − 6 = 20.
    EXPECT_EQ(w.emtiyaz_sum->text(), "20");
    EXPECT_EQ(rows(project), 2);

    // A row another clerk deleted first is reported so and leaves the list.
    const QVariant gone = w.DBGrid1->currentId();
    ASSERT_TRUE(gone.isValid());
    db().exec("DELETE FROM naghshe_arzyabi WHERE id = ?", {gone});
    user().clear();
    // The second delete finds no row: it reports alreadyDeletedMessage and drops the row from the
    // grid.
    w.N1->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(rows(project), 1);

    // Without the insert and delete rights.
    db().exec("UPDATE dastrasi SET darj = 0, hazf = 0 WHERE page_name = 'naghshe'");
    user().dialogs.push_back([](QDialog &) { return 0; });
    ASSERT_TRUE(w.open(project));
    EXPECT_FALSE(w.ins_btn->isEnabled());
    EXPECT_FALSE(w.N1->isEnabled());
    w.emtiyaz->setText("3");
    EXPECT_FALSE(w.registerRow());
    EXPECT_EQ(rows(project), 1);
}

TEST_P(EvaluationTest, ChecklistsPrintTheRowsTheirSumsAndTheSignature)
{
    // Two rows: 6 of 10 and 15 of 20, adding up to 21 of 30.
    registerEvaluation(db(), project, entry("نقاط کنترل", "10", "6"));
    registerEvaluation(db(), project, entry("برداشت عوارض", "20", "15"));
    // The stored twelve-digit code prints only its last six digits.
    db().exec("UPDATE naghshe SET checklist_dat = '1402/03/04', cod = '778899001122' WHERE id = ?", {project});
    const LetterSource source = sourceOf(project);

    // The initial checklist: a wrong password says so once and prints the names.
    user().inputs.push_back(QStringLiteral("wrong"));
    // The initial checklist asks once for the password, reports the failure once and prints
    // without the signature image.
    const report::Document initial = initialChecklist(db(), source);
    EXPECT_EQ(user().messageTexts(),
              QStringList{"تصوير امضاء در بخش ضمائم اطلاعات پايه موجود نيست و يا رمز امضاء را اشتباه وارد نموديد"});
    EXPECT_EQ(user().prompts, QStringList{"رمز امضا"});
    EXPECT_TRUE(initial.image("QRImage1").isNull());
    // fullyFilled allows semat1 and semat2 to keep their design text.
    EXPECT_TRUE(fullyFilled(initial, {"semat1", "semat2"}));
    EXPECT_EQ(initial.label("emtiyaz_sum"), "21");
    EXPECT_EQ(initial.label("emtiyaz_top_sum"), "30");
    EXPECT_EQ(initial.label("ostan"), QStringLiteral("ورکندان"));
    EXPECT_EQ(initial.label("cod"), "001122");
    EXPECT_EQ(initial.label("checklist_dat"), "1402/03/04");
    EXPECT_EQ(initial.label("peymankar"), source.project.value("peymankar").toString());
    EXPECT_FALSE(initial.label("karshenas_naghshe").isEmpty());
    EXPECT_EQ(initial.rows().size(), 2);
    EXPECT_FALSE(initial.text().contains(QStringLiteral("خيلي خوب")));  // 15 of 20 is good, not very good

    // The final checklist: the sample's signature under its password, full marks on every row.
    user().clear();
    // "1" is the password the sample's signature is stored under.
    user().inputs.push_back(QStringLiteral("1"));
    // Gives the project the first natural-person contractor, whose checklist name is first name
    // then last name.
    const qint64 person = db().scalar("SELECT id FROM peymankar WHERE typ = ? ORDER BY id", {naturalPerson}).toLongLong();
    db().exec("UPDATE naghshe SET peymankar_id = ? WHERE id = ?", {person, project});
    const Row contractor = db().rows("SELECT fname, lname FROM peymankar WHERE id = ?", {person}).front();
    const report::Document final = finalChecklist(db(), sourceOf(project));
    EXPECT_TRUE(user().messages.empty());
    EXPECT_FALSE(final.image("QRImage1").isNull());
    EXPECT_TRUE(fullyFilled(final, {"semat1", "semat2"}));
    // The final checklist prints full marks: the sum equals the maximum 30, and every row shows
    // done and the top grade.
    EXPECT_EQ(final.label("emtiyaz_sum"), "30");
    EXPECT_EQ(final.label("emtiyaz_top_sum"), "30");
    EXPECT_EQ(final.label("peymankar"),
              contractor.value("fname").toString() + " " + contractor.value("lname").toString());
    const QString finalText = final.text();
    EXPECT_EQ(finalText.count(QStringLiteral("انجام شده")), 2);
    EXPECT_EQ(finalText.count(QStringLiteral("خيلي خوب")), 2);
    // Both checklists fit a single portrait A4 page.
    for (const report::Document *doc : {&initial, &final}) {
        const std::vector<report::Page> pages = doc->layout();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages.front().pageLayout.pageSize().id(), QPageSize::A4);
        EXPECT_EQ(pages.front().pageLayout.orientation(), QPageLayout::Portrait);
    }
}

TEST_P(EvaluationTest, CreditChecklistsOfEitherKindForTheSearchedPlaces)
{
    // Two counties and one village in the source lists; they print joined with "-".
    LetterSource source = sourceOf(project);
    source.counties = QStringList{"اراک", "ساوه"};
    source.villages = QStringList{"ده نو"};
    const qint64 company = db().scalar("SELECT id FROM peymankar WHERE typ = ? ORDER BY id", {legalPerson}).toLongLong();
    // Gives the project the first company contractor, then re-reads the row so the source sees the
    // change.
    db().exec("UPDATE naghshe SET peymankar_id = ? WHERE id = ?", {company, project});
    source.project = sourceOf(project).project;
    const QString companyName = db().scalar("SELECT comp_name FROM peymankar WHERE id = ?", {company}).toString();
    // Both kinds print the company's name; only the checklist rows follow the kind.
    for (const QString &kind : {naturalPerson, legalPerson}) {
        SCOPED_TRACE(kind.toStdString());
        const report::Document doc = creditChecklist(db(), source, kind);
        EXPECT_TRUE(fullyFilled(doc));
        EXPECT_EQ(doc.label("city"), QStringLiteral("اراک-ساوه"));
        EXPECT_EQ(doc.label("rosta"), QStringLiteral("ده نو"));
        EXPECT_EQ(doc.label("peymankar"), companyName);  // the kind printed is the menu's
        EXPECT_EQ(doc.label("ostan"), QStringLiteral("ورکندان"));
        // Each kind prints every naghshe_cheklist row of its typ and no other.
        const int items = db().scalar("SELECT COUNT(*) FROM naghshe_cheklist WHERE typ = ?", {kind}).toInt();
        ASSERT_GT(items, 0);
        EXPECT_EQ(doc.rows().size(), items);
        for (int r = 0; r < doc.rows().size(); ++r)
            EXPECT_EQ(doc.rows().value(r, "typ").toString(), kind);
    }
}


namespace {
// The page size a PDF declares for its first page, in points.
QSizeF pdfPageSize(const QString &path)
{
    // An unreadable file yields an empty size, which then fails the size checks.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Matches the first MediaBox with origin 0 0, reading its width and height; the pattern is
    // compiled once.
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
    // Latin-1 keeps every byte, so the binary PDF body cannot break the text match.
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(file.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}
}  // namespace

// The external template renderer writes each checklist to a PDF with four rows. A4 portrait is
// 595.3 × 841.9 points.
TEST(ChecklistTemplates, RenderAsA4PortraitPdfs)
{
    QTemporaryDir dir;
    for (const char *name : {"frm_checklist", "frm_checklist2", "naghshe_checklist_h"}) {
        const QString path = dir.filePath(QString::fromLatin1(name) + ".pdf");
        QProcess p;
        // Forwards the renderer's output into the test log.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(BV_RENDER_TEMPLATE), {QString::fromLatin1(name), "--pdf", path, "--rows", "4"});
        // Allows each render up to 60 seconds, and requires a zero exit code.
        ASSERT_TRUE(p.waitForFinished(60000)) << name;
        ASSERT_EQ(p.exitCode(), 0) << name;
        const QSizeF page = pdfPageSize(path);
        EXPECT_NEAR(page.width(), 595.3, 1.0) << name;
        EXPECT_NEAR(page.height(), 841.9, 1.0) << name;
    }
}

TEST_P(EvaluationTest, SurveyBrowserMenuReachesTheEvaluationAndItsDocuments)
{
    // Insert and delete rights on the page, so the evaluation window opens.
    grant("naghshe", 1, 1);
    naghshe_src &b = windows::get<naghshe_src>();
    b.prepare();
    ASSERT_TRUE(test::selectRow(*b.DBGrid1, "id", project));
    user().clear();

    // Checks that the window opened from the menu has the browser's selected project.
    user().dialogs.push_back([&](QDialog &d) {
        EXPECT_EQ(static_cast<naghshe_arzyabi &>(d).project(), project);
        return 0;
    });
    b.N8->trigger();
    EXPECT_EQ(user().shownDialogs, QStringList{"naghshe_arzyabi"});

    // One evaluation row gives the checklists something to print.
    registerEvaluation(db(), project, entry("نقاط کنترل", "10", "6"));
    // N11 and N4 each take a signature password, answered with "1". N55 and N56 print the credit
    // checklists of natural and legal persons, with no prompt.
    user().inputs.push_back(QStringLiteral("1"));
    b.N11->trigger();
    user().inputs.push_back(QStringLiteral("1"));
    b.N4->trigger();
    b.N55->trigger();
    b.N56->trigger();
    ASSERT_EQ(user().documents.size(), 4u);
    EXPECT_EQ(user().documents[0].name, "frm_checklist");
    EXPECT_EQ(user().documents[1].name, "frm_checklist2");
    EXPECT_EQ(user().documents[2].name, "naghshe_checklist_h");
    EXPECT_TRUE(user().documents[2].text.contains(naturalPerson));
    EXPECT_TRUE(user().documents[3].text.contains(legalPerson));
    // No message means both passwords were accepted.
    EXPECT_TRUE(user().messages.empty());

    // The attachments search needs no rights; the cameras need their page.
    user().clear();
    // N26 opens the attachments search with no rights row. N47 reports noAccessMessage, because
    // only the project page was granted.
    b.N26->trigger();
    b.N47->trigger();
    EXPECT_EQ(user().shownDialogs, QStringList{"naghshe_pic__src"});
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});
}

// Runs every EvaluationTest case once per engine, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, EvaluationTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return test::engineName(info.param); });
