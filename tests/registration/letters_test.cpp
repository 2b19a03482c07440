/*
 * Tests the letters window sabti_mokatebat for registration jobs on both engines. The fixture
 * stores the delete password 4321 and one correspondence party, and creates two jobs with codes
 * 501 and 502. Letters are added through sabt::addLetter and attachments are inserted directly
 * into sabti_mokatebat_pic. window() unchecks every FilterCheck before loading one job's letters,
 * so each test starts with its filters off. The tests cover the opening state, text truncation,
 * the reused-number question, refusal of an identical letter, date checks, search,
 * password-guarded deletion, saving attachments to files, and access to another job's attachments.
 */
#include "admin_fixture.h"
#include "attachment_window.h"
#include "attachments.h"
#include "rowguard.h"
#include "browsergrid.h"
#include "dateedit.h"
#include "filters.h"
#include "grid_rows.h"
#include "lookuplists.h"
#include "sabti_correspondence.h"
#include "sabti_mokatebat.h"
#include "windows.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace bv;
using bv::test::AdminTest;
using bv::test::selectRow;
using bv::test::shownColumn;
using bv::test::user;

class LettersTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        // Deletion accepts only this value; an input of 1234 below is refused without a message.
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, '4321')", {QStringLiteral("رمز حذف")});
        // This party appears in the taraf list when the window opens.
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)",
                  {QStringLiteral("طرف هاي مکاتبه ثبتي"), QStringLiteral("اداره ثبت اسناد")});
        job = addJob("501");
        other = addJob("502");
        session() = Session{"admin", "ostan", 1, {}};
    }
    qint64 addJob(const QString &code)
    {
        // The code given here ends up in the log entry written when an attachment is deleted, as
        // the last test checks with 502.
        return db().insert("INSERT INTO sabti (city, rosta, cod) VALUES ('c', 'r', ?)", {code});
    }
    qint64 letter(qint64 owner, const QString &number, const QString &date, const QString &subject = "s",
                  const QString &party = "p")
    {
        // id stays 0 if addLetter does not report one.
        qint64 id = 0;
        sabt::addLetter(db(), owner, {number, date, party, QStringLiteral("وارده"), "post", subject}, true, &id);
        return id;
    }
    void attach(qint64 owner, const QString &extension, const QByteArray &content)
    {
        db().exec("INSERT INTO sabti_mokatebat_pic (mokatebat_id, cmt, pictyp, pic) VALUES (?, 'scan', ?, ?)",
                  {owner, extension, content});
    }
    int letters(const QString &where = "1=1", const QVariantList &values = {})
    {
        return db().scalar("SELECT COUNT(*) FROM sabti_mokatebat WHERE " + where, values).toInt();
    }
    sabti_mokatebat &window(qint64 owner)
    {
        sabti_mokatebat &w = windows::get<sabti_mokatebat>();
        // The window is obtained again on each call, so filter checks left on by an earlier test
        // are cleared before loading.
        for (FilterCheck *check : w.findChildren<FilterCheck *>())
            check->setChecked(false);
        w.load(owner);
        return w;
    }
    void type(sabti_mokatebat &w, const QString &number, const QString &subject, const QString &party)
    {
        w.paper_no->setText(number);
        // Every typed letter gets the same full date, and type index 1 is stored as the type text
        // checked later.
        w.paper_dat->setDate("1402/03/04");
        w.taraf->setEditText(party);
        w.typ->setCurrentIndex(1);
        w.post->setText(QStringLiteral("دهيار"));
        w.mozo->setText(subject);
    }

    qint64 job = 0, other = 0;
};

// openFor clears the old inputs, sets both search dates to today, leaves the type unselected and
// lists only the given job's letters. The queued handler rejects the dialog at once.
TEST_P(LettersTest, OpensOnTheJobsLettersWithEmptyInputsAndTodaysDates)
{
    letter(job, "1", "1402/01/01");
    letter(other, "2", "1402/01/01");
    sabti_mokatebat &w = windows::get<sabti_mokatebat>();
    w.paper_no->setText("old");
    w.mozo2->setText("old");
    w.cnt->setText("9");
    user().dialogs.push_back([](QDialog &) { return QDialog::Rejected; });
    w.openFor(job);
    EXPECT_EQ(user().shownDialogs, QStringList{"sabti_mokatebat"});
    EXPECT_EQ(w.paper_no->text(), "");
    EXPECT_EQ(w.mozo2->text(), "");
    EXPECT_EQ(w.paper_dat->date(), emptyDateMask);
    EXPECT_EQ(w.paper_dat1->date(), jalaliToday());
    EXPECT_EQ(w.paper_dat2->date(), jalaliToday());
    EXPECT_EQ(w.cnt->text(), "0");
    EXPECT_EQ(w.typ->currentIndex(), -1);
    EXPECT_GE(w.taraf->findText(QStringLiteral("اداره ثبت اسناد")), 0);
    EXPECT_EQ(shownColumn(*w.DBGrid1, "paper_no"), QStringList{"1"});
}

TEST_P(LettersTest, TextsTypedPastTheirColumnsAreKeptToThem)
{
    sabti_mokatebat &w = window(job);
    // 80 and 300 characters are more than the paper_no, mozo, taraf and post columns hold.
    type(w, QString(80, QLatin1Char('7')), QString(300, QChar(0x0645)), QString(300, QChar(0x0637)));
    w.post->setText(QString(300, QChar(0x062F)));
    w.addLetter();
    ASSERT_EQ(letters("sabti_id = ?", {job}), 1) << user().lastMessage().toStdString();
    const Row stored = db().rows("SELECT * FROM sabti_mokatebat WHERE sabti_id = ?", {job}).front();
    // Texts are cut to the column size, 50 for the number and 150 for the others, rather than
    // making the insert fail.
    EXPECT_EQ(stored["paper_no"].toString(), QString(50, QLatin1Char('7')));
    EXPECT_EQ(stored["mozo"].toString(), QString(150, QChar(0x0645)));
    EXPECT_EQ(stored["taraf"].toString(), QString(150, QChar(0x0637)));
    EXPECT_EQ(stored["post"].toString(), QString(150, QChar(0x062F)));
}

TEST_P(LettersTest, NumberOfAnotherJobAsksAndAnIdenticalLetterIsRefusedWithoutAQuestion)
{
    letter(other, "77/5", "1402/01/01", QStringLiteral("موضوع"), QStringLiteral("اداره ثبت اسناد"));
    sabti_mokatebat &w = window(job);

    // This number already belongs to a letter of the other job, so adding asks numberUsedQuestion.
    // A "no" writes nothing, and a "yes" stores the letter.
    type(w, "77/5", QStringLiteral("موضوع"), QStringLiteral("اداره ثبت اسناد"));
    user().answers = {false};
    w.addLetter();
    EXPECT_EQ(user().questions, QStringList{sabt::numberUsedQuestion});
    EXPECT_EQ(letters("sabti_id = ?", {job}), 0);

    user().clear();
    user().answers = {true};
    w.addLetter();
    EXPECT_EQ(user().questions, QStringList{sabt::numberUsedQuestion});
    ASSERT_EQ(letters("sabti_id = ?", {job}), 1);
    const Row stored = db().rows("SELECT * FROM sabti_mokatebat WHERE sabti_id = ?", {job}).front();
    EXPECT_EQ(stored["paper_dat"].toString(), "1402/03/04");
    EXPECT_EQ(stored["typ"].toString(), QStringLiteral("صادره"));
    EXPECT_EQ(stored["post"].toString(), QStringLiteral("دهيار"));
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);

    // The same letter again, its subject typed with the Persian yeh: refused, no question.
    user().clear();
    user().answers = {true};
    // Replacing the Arabic yeh with the Persian yeh still matches the stored letter, so it is
    // refused as identical with sameLetterMessage and no question.
    type(w, "77/5", QStringLiteral("موضوع"), QStringLiteral("اداره ثبت اسناد").replace(QChar(0x064A), QChar(0x06CC)));
    w.addLetter();
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_EQ(user().messageTexts(), QStringList{sabt::sameLetterMessage});
    EXPECT_EQ(letters("sabti_id = ?", {job}), 1);

    user().clear();
    // A new number with no match is added with neither a question nor a message.
    type(w, "78/5", QStringLiteral("موضوع"), QStringLiteral("اداره ثبت اسناد"));
    w.addLetter();
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(letters("sabti_id = ?", {job}), 2);
}

TEST_P(LettersTest, HalfTypedDateIsRefusedNamingTheField)
{
    sabti_mokatebat &w = window(job);
    type(w, "9", "s", "p");
    // "1402/1" is a partial date, refused with the message that names the letter-date field.
    w.paper_dat->setText("1402/1");
    w.addLetter();
    EXPECT_EQ(user().messageTexts(), QStringList{invalidDateMessage(QStringLiteral("تاريخ نامه"))});
    EXPECT_EQ(letters(), 0);
}

// With the date filter on, the search spans every job and includes both bound dates. Letters dated
// the day before the start and the day after the end are left out.
TEST_P(LettersTest, SearchCoversAllJobsWithBothDatesIncluded)
{
    const qint64 first = letter(job, "1", "1401/12/29");
    const qint64 from = letter(job, "2", "1402/01/01", QStringLiteral("تحويل نقشه"));
    const qint64 inside = letter(other, "3", "1402/02/10");
    const qint64 to = letter(other, "4", "1402/03/01", QStringLiteral("تحويل پلات"));
    letter(other, "5", "1402/03/02");
    sabti_mokatebat &w = window(job);
    w.CheckBox2->setChecked(true);
    w.paper_dat1->setDate("1402/01/01");
    w.paper_dat2->setDate("1402/03/01");
    w.search();
    EXPECT_EQ(w.cnt->text(), "3");
    EXPECT_EQ(shownColumn(*w.DBGrid1, "id"),
              (QStringList{QString::number(from), QString::number(inside), QString::number(to)}));

    // The subject filter keeps the letters whose subject contains the typed word.
    w.CheckBox6->setChecked(true);
    w.mozo2->setText(QStringLiteral("تحويل"));
    w.search();
    EXPECT_EQ(shownColumn(*w.DBGrid1, "id"), (QStringList{QString::number(from), QString::number(to)}));

    w.CheckBox2->setChecked(false);
    w.CheckBox6->setChecked(false);
    w.CheckBox1->setChecked(true);
    // With only the number filter on, "1" finds the first letter only.
    w.paper_no2->setText("1");
    w.search();
    EXPECT_EQ(shownColumn(*w.DBGrid1, "id"), QStringList{QString::number(first)});

    // A half-typed end date does not search.
    w.CheckBox2->setChecked(true);
    // A partial end date gives one message and no search, so the count keeps its previous value of
    // 1.
    w.paper_dat2->setText("1402");
    user().clear();
    w.search();
    EXPECT_EQ(user().messages.size(), 1u);
    EXPECT_EQ(w.cnt->text(), "1");
}

TEST_P(LettersTest, DeleteAsksPasswordAndTellsTheAttachmentsThatStay)
{
    const qint64 plain = letter(job, "1", "1402/01/01");
    const qint64 scanned = letter(job, "2", "1402/01/01");
    attach(scanned, ".pdf", "x");
    attach(scanned, ".jpg", "y");
    sabti_mokatebat &w = window(job);

    // A wrong password deletes nothing and shows no message.
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", plain));
    user().inputs = {QString("1234")};
    w.deleteLetter();
    EXPECT_EQ(letters(), 2);
    EXPECT_TRUE(user().messages.empty());

    user().inputs = {QString("4321")};
    // A letter without attachments is deleted with no question and no log entry.
    w.deleteLetter();
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("حذف شد")});
    EXPECT_EQ(letters(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log").toInt(), 0);

    user().clear();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", scanned));
    user().inputs = {QString("4321")};
    // A letter with attachments asks first, quoting their count of 2; a "no" keeps it, while a
    // "yes" deletes it and refreshes the grid.
    user().answers = {false};
    w.deleteLetter();
    EXPECT_EQ(user().questions, QStringList{sabt::attachmentsStayQuestion(2)});
    EXPECT_EQ(letters(), 1);
    user().inputs = {QString("4321")};
    user().answers = {true};
    w.deleteLetter();
    EXPECT_EQ(letters(), 0);
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);

    // A letter another clerk deleted meanwhile is said to be gone.
    const qint64 late = letter(job, "3", "1402/01/01");
    sabti_mokatebat &again = window(job);
    ASSERT_TRUE(selectRow(*again.DBGrid1, "id", late));
    // The row vanishes after it was selected, so deletion reports alreadyDeletedMessage and
    // reloads the now-empty grid.
    db().exec("DELETE FROM sabti_mokatebat");
    user().clear();
    user().inputs = {QString("4321")};
    again.deleteLetter();
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
    EXPECT_EQ(again.DBGrid1->rowCount(), 0);
}

TEST_P(LettersTest, SavesEachListedAttachmentAsItsOwnFile)
{
    const qint64 a = letter(job, "1", "1402/01/01", QStringLiteral("نقشه/پلات"));
    const qint64 none = letter(job, "2", "1402/01/01", QStringLiteral("بدون ضميمه"));
    // A subject containing "../" checks that the file name cannot leave the chosen folder.
    const qint64 b = letter(job, "3", "1402/01/01", "../up");
    attach(a, ".pdf", "one");
    attach(a, "../x", "two");
    attach(b, ".jpg", "three");
    Q_UNUSED(none);
    sabti_mokatebat &w = window(job);
    QTemporaryDir dir;

    // With no file chosen, nothing is written and nothing is said.
    user().files = {};
    w.saveListAttachments();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(user().messages.empty());

    user().files = {dir.filePath("Z")};
    w.saveListAttachments();
    // Each name is the chosen prefix, the letter number, the subject with '/' replaced by '_', and
    // the attachment's index. The extension is added only when it is a plain one: "../x" gets
    // none. The letter without attachments writes no file.
    const QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{QStringLiteral("Z1نقشه_پلات_1.pdf"), QStringLiteral("Z1نقشه_پلات_2"),
                                    QStringLiteral("Z3.._up_1.jpg")}));
    QFile first(dir.filePath(QStringLiteral("Z1نقشه_پلات_1.pdf")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "one");
    EXPECT_EQ(user().messageTexts(), QStringList{sabt::savedMessage({2, 3, 0})});
}

// A search can list a letter of the other job. Its attachments then need access to page zamaem_n,
// and their log entries carry that job's code (502), not the code of the job the window was opened
// for.
TEST_P(LettersTest, AttachmentsOfAFoundLetterNameItsOwnJob)
{
    const qint64 mine = letter(job, "1", "1402/01/01");
    const qint64 theirs = letter(other, "1", "1402/01/01");
    attach(theirs, ".pdf", "x");
    sabti_mokatebat &w = window(job);
    w.CheckBox1->setChecked(true);
    w.paper_no2->setText("1");
    w.search();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", theirs));

    // Without a dastrasi row for the page, noAccessMessage is shown and no dialog opens.
    w.attachments();
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});
    EXPECT_TRUE(user().shownDialogs.isEmpty());

    db().exec("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) VALUES (1, 'zamaem_n', 1, 1, 1, 1)");
    user().clear();
    int listed = -1;
    user().dialogs.push_back([&](QDialog &d) {
        listed = static_cast<AttachmentWindow &>(d).DBGrid1->rowCount();
        // Deleting the file logs the code of the letter's own job.
        user().inputs = {QString("4321")};
        // Deleting inside the dialog asks for the password, so an input is queued before the call;
        // the deletion removes the only attachment row.
        static_cast<AttachmentWindow &>(d).deleteCurrent();
        return QDialog::Rejected;
    });
    w.attachments();
    EXPECT_EQ(user().shownDialogs, QStringList{"sabti_mokatebat_pic"});
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log WHERE cmt LIKE ?", {"%502%"}).toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sabti_mokatebat_pic").toInt(), 0);
    Q_UNUSED(mine);
}

INSTANTIATE_TEST_SUITE_P(Engines, LettersTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
