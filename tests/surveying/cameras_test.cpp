/*
 * Tests the surveying instrument (dorbin) entry window, its event-history window and its browser,
 * once per database engine. The fixture fills a small sample database and logs in as person 1. Its
 * helpers rewrite that person's rights row for the page, count instruments and events, register an
 * instrument through the entry window, and fetch the browser with its filters unticked. The
 * scripted user object supplies passwords, yes/no answers, chosen files and dialog handlers. Each
 * test drives the windows through their public methods and then checks stored rows, the last
 * message and log rows.
 */
#include "admin_fixture.h"
#include "browsergrid.h"
#include "cameras.h"
#include "dateedit.h"
#include "dorbin_ins.h"
#include "dorbin_savabegh.h"
#include "dorbin_src.h"
#include "filters.h"
#include "grid_rows.h"
#include "sample.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace bv;
using namespace bv::survey;
using bv::test::AdminTest;
using bv::test::user;

// Shared fixture; grant must run before applyRights, open or a delete action, because those read
// the dastrasi row that grant writes.
class CamerasTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Returns before writing sample data when the base fixture has already marked the test
        // skipped for this engine.
        if (IsSkipped())
            return;
        sample::Size size;
        size.counties = 3;
        size.villagesPerCounty = 3;
        size.contractors = 3;
        size.projects = 6;
        // Studies, registrations and contracts are set to zero. The sample then holds 3 counties
        // of 3 villages, 3 contractors and 6 projects, and no rows these tests do not use.
        size.studies = size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        // The prs id 1 here matches the prs_id that grant writes, so the rights the windows read
        // belong to the logged-in user.
        session() = Session{"admin", "admin", 1, {}};
    }
    // The four flags are the insert, edit, delete and view columns, in the order the INSERT lists
    // them.
    void grant(int darj, int virayesh, int hazf, int namayesh)
    {
        // Deleting first leaves exactly one dorbin rights row after each call, so a later grant
        // replaces rather than adds to an earlier one.
        db().exec("DELETE FROM dastrasi WHERE page_name = 'dorbin'");
        db().exec("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) VALUES (1, 'dorbin', ?, ?, ?, ?)",
                  {darj, virayesh, hazf, namayesh});
    }
    int cameras() { return db().scalar("SELECT COUNT(*) FROM dorbin").toInt(); }
    int events(qint64 camera) { return eventsOfCamera(db(), camera); }
    // Registers through the entry window.
    bool enter(const QString &city, const QString &typ, const QString &cod)
    {
        dorbin_ins &w = windows::get<dorbin_ins>();
        w.startNew();
        w.city->setEditText(city);
        w.typ->setText(typ);
        w.cod->setText(cod);
        w.prs->setText(QStringLiteral("علي رضايي"));
        // Returns insert's result, which is false when a field check or the duplicate check
        // refuses the instrument.
        return w.insert();
    }
    qint64 idOf(const QString &city, const QString &cod)
    {
        return db().scalar("SELECT id FROM dorbin WHERE city = ? AND cod = ?", {city, cod}).toLongLong();
    }
    dorbin_src &browser()
    {
        dorbin_src &w = windows::get<dorbin_src>();
        // windows::get can hand back a window already used by an earlier test, so every filter is
        // unticked and search lists all instruments.
        for (FilterCheck *check : w.findChildren<FilterCheck *>())
            check->setChecked(false);
        return w;
    }
};

TEST_P(CamerasTest, DuplicatesByCountyModelAndCodeOnlyWhenRegistering)
{
    const int before = cameras();
    // A first registration succeeds and writes one log line that carries the code and the user
    // name.
    ASSERT_TRUE(enter(QStringLiteral("اراک"), QStringLiteral("لايکا TS06"), "9001"));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("ثبت شد"));
    EXPECT_EQ(logRows(QStringLiteral(" ثبت دوربين جديد  9001 admin")), 1);
    // The same model and code in a different county is not a duplicate.
    ASSERT_TRUE(enter(QStringLiteral("ساوه"), QStringLiteral("لايکا TS06"), "9001"));
    // The code padded with spaces is still refused as a duplicate in the same county, so the code
    // is compared after trimming.
    EXPECT_FALSE(enter(QStringLiteral("اراک"), QStringLiteral("لايکا TS06"), " 9001 "));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("خطا! نام شهرستان و نوع دوربين و کد تکراريست"));
    // Only the two accepted registrations were stored; the refused one added nothing.
    EXPECT_EQ(cameras(), before + 2);

    // An edit writes to the instrument captured on opening, and may repeat another one.
    const qint64 saveh = idOf(QStringLiteral("ساوه"), "9001");
    dorbin_ins &w = windows::get<dorbin_ins>();
    w.startEdit(db().rows("SELECT * FROM dorbin WHERE id = ?", {saveh}).front());
    EXPECT_EQ(w.city->currentText(), QStringLiteral("ساوه"));
    EXPECT_EQ(w.cod->text(), "9001");
    w.startNew();  // another window's later use does not move the edit
    w.startEdit(db().rows("SELECT * FROM dorbin WHERE id = ?", {saveh}).front());
    // Moving the instrument into the other county gives two rows with the same county, model and
    // code. The edit is still accepted, because the duplicate check runs only on registering.
    w.city->setEditText(QStringLiteral("اراک"));
    w.cmt->setText(QStringLiteral("منتقل شد"));
    ASSERT_TRUE(w.edit());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("ويرايش انجام شد"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM dorbin WHERE city = ? AND cod = '9001'", {QStringLiteral("اراک")}).toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT cmt FROM dorbin WHERE id = ?", {saveh}).toString(), QStringLiteral("منتقل شد"));
    EXPECT_EQ(logRows(QStringLiteral(" ويرايش دوربين  9001 admin")), 1);
}

TEST_P(CamerasTest, AnInstrumentWithoutCountyModelOrCodeIsRefusedByName)
{
    const int before = cameras();
    // A code made of one space counts as missing, and the message names the property-code field.
    EXPECT_FALSE(enter(QStringLiteral("اراک"), QStringLiteral("لايکا TS06"), " "));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «کد اموال» وارد نشده است"));
    // With every field empty, the county field is the one named.
    EXPECT_FALSE(enter(QString(), QString(), QString()));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «نام شهرستان» وارد نشده است"));
    EXPECT_EQ(cameras(), before);

    ASSERT_TRUE(enter(QStringLiteral("اراک"), QStringLiteral("لايکا TS06"), "9002"));
    dorbin_ins &w = windows::get<dorbin_ins>();
    const qint64 id = idOf(QStringLiteral("اراک"), "9002");
    w.startEdit(db().rows("SELECT * FROM dorbin WHERE id = ?", {id}).front());
    w.typ->clear();
    // A cleared model refuses the edit as well, and the stored model stays as it was.
    EXPECT_FALSE(w.edit());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «نوع دوربين» وارد نشده است"));
    EXPECT_EQ(db().scalar("SELECT typ FROM dorbin WHERE id = ?", {id}).toString(), QStringLiteral("لايکا TS06"));
}

TEST_P(CamerasTest, DeleteTakesTheEventsAfterPasswordAndQuestion)
{
    ASSERT_TRUE(enter(QStringLiteral("اراک"), QStringLiteral("سوکيا"), "7007"));
    const qint64 id = idOf(QStringLiteral("اراک"), "7007");
    // Three events whose dates run through months 01 to 03, built from i + 1.
    for (int i = 0; i < 3; ++i)
        addEvent(db(), id, {QStringLiteral("1401/0%1/01").arg(i + 1), QStringLiteral("تعمير"), {}, {}, {}});
    // Stored against the id as text.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM dorbin_pic WHERE dorbin_id = ?", {QString::number(id)}).toInt(), 3);

    // Full rights, so applyRights leaves the delete item N3 enabled.
    grant(1, 1, 1, 1);
    dorbin_src &w = browser();
    w.applyRights(*pageRights(db(), 1, "dorbin"));
    w.search();
    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "id", id));
    // The second grid lists the selected instrument's events.
    EXPECT_EQ(w.DBGrid2->rowCount(), 3);

    user().clear();
    // A wrong password ends the delete silently: no message, no question, and all events remain.
    user().inputs.push_back(QStringLiteral("wrong"));
    w.N3->trigger();
    EXPECT_TRUE(user().messages.empty());
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_EQ(events(id), 3);

    // The row is selected again before each attempt, so N3 acts on this instrument.
    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "id", id));
    user().inputs.push_back(QStringLiteral("1234"));
    user().answers.push_back(false);
    w.N3->trigger();
    ASSERT_EQ(user().questions.size(), 1);
    // The confirmation question carries the instrument's event count, here 3.
    EXPECT_TRUE(user().questions[0].contains("3"));
    EXPECT_EQ(idOf(QStringLiteral("اراک"), "7007"), id);

    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "id", id));
    user().inputs.push_back(QStringLiteral("1234"));
    user().answers.push_back(true);
    // On a yes, the instrument and all its events are removed, one log line is written and the row
    // leaves the browser grid.
    w.N3->trigger();
    EXPECT_EQ(user().lastMessage(), QStringLiteral("حذف شد"));
    EXPECT_EQ(idOf(QStringLiteral("اراک"), "7007"), 0);
    EXPECT_EQ(events(id), 0);
    EXPECT_EQ(logRows(QStringLiteral(" حذف دوربين 7007 admin")), 1);
    EXPECT_FALSE(test::selectRow(*w.DBGrid1, "id", id));
}

TEST_P(CamerasTest, EventsWithAndWithoutDocuments)
{
    ASSERT_TRUE(enter(QStringLiteral("اراک"), QStringLiteral("نيکون"), "5005"));
    const qint64 id = idOf(QStringLiteral("اراک"), "5005");
    dorbin_savabegh &h = windows::get<dorbin_savabegh>();

    // The rights are read again: no row, or no view right, refuses.
    db().exec("DELETE FROM dastrasi WHERE page_name = 'dorbin'");
    // With no rights row at all, opening the history window is refused.
    EXPECT_FALSE(h.open(id));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("شما دسترسي به اين صفحه را نداريد"));
    // Insert right without the view right also refuses, and no dialog is shown.
    grant(1, 0, 0, 0);
    user().clear();
    EXPECT_FALSE(h.open(id));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("شما دسترسي به اين صفحه را نداريد"));
    EXPECT_TRUE(user().shownDialogs.isEmpty());

    grant(1, 1, 1, 1);
    user().clear();
    // A small file stands in for a scanned document attached to the second event.
    QTemporaryDir dir;
    const QString scanned = dir.filePath("receipt.pdf");
    {
        QFile f(scanned);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF receipt");
    }
    // Two events registered in one opening; the window stays open between them.
    user().dialogs.push_back([&](QDialog &) {
        h.dat->setDate("1401/02/03");
        h.cmt->setText(QStringLiteral("کاليبراسيون"));
        h.sharh->setPlainText(QStringLiteral("دوربين پس از کاليبراسيون تحويل شد\nسطر دوم"));
        // The first event is stored with no document attached.
        EXPECT_TRUE(h.registerEvent());
        EXPECT_EQ(user().lastMessage(), QStringLiteral("ثبت شد"));
        h.dat->setDate("1401/05/06");
        h.cmt->setText(QStringLiteral("تعمير"));
        user().files.push_back(scanned);
        // BitBtn1 takes the next queued file from the scripted user and puts its path in
        // Edit_filename.
        h.BitBtn1->click();
        EXPECT_EQ(h.Edit_filename->text(), scanned);
        EXPECT_TRUE(h.registerEvent());
        // An unreadable file stores nothing.
        h.Edit_filename->setText(dir.filePath("gone.pdf"));
        // A path to a missing file refuses the event and stores nothing.
        EXPECT_FALSE(h.registerEvent());
        EXPECT_TRUE(user().lastMessage().startsWith(QStringLiteral("فايل انتخاب شده خوانده نشد")));
        // A half-typed date is refused.
        h.Edit_filename->clear();
        // A date with a one-digit month and no day is refused.
        h.dat->setText("1401/1");
        EXPECT_FALSE(h.registerEvent());
        // Returning 0 closes the dialog, and open then reports success.
        return 0;
    });
    ASSERT_TRUE(h.open(id));
    // Only the two accepted events were stored; the two refused attempts added none.
    EXPECT_EQ(events(id), 2);
    const ResultSet stored = db().select("SELECT dat, pictyp, pic FROM dorbin_pic WHERE dorbin_id = ? ORDER BY id",
                                         {QString::number(id)});
    EXPECT_EQ(stored.value(0, "dat").toString(), "1401/02/03");
    // An event without a document keeps an empty type and empty bytes. The one with a document
    // keeps the extension with its dot and the file's exact bytes.
    EXPECT_EQ(stored.value(0, "pictyp").toString(), QString());
    EXPECT_TRUE(stored.value(0, "pic").toByteArray().isEmpty());
    EXPECT_EQ(stored.value(1, "pictyp").toString(), ".pdf");
    EXPECT_EQ(stored.value(1, "pic").toByteArray(), QByteArray("%PDF receipt"));

    // The browser lists them with their long text; a click opens a private copy.
    dorbin_src &w = browser();
    w.search();
    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "id", id));
    ASSERT_EQ(w.DBGrid2->rowCount(), 2);
    ASSERT_TRUE(test::selectRow(*w.DBGrid2, "cmt", QStringLiteral("کاليبراسيون")));
    // The text box shows the full multi-line description of the selected event.
    EXPECT_EQ(w.sharh->toPlainText(), QStringLiteral("دوربين پس از کاليبراسيون تحويل شد\nسطر دوم"));
    user().clear();
    // For an event without a document, openEvent only shows a message and opens nothing.
    w.openEvent();
    EXPECT_EQ(user().lastMessage(), QStringLiteral("اين سابقه مستندي ندارد"));
    EXPECT_TRUE(user().opened.isEmpty());
    ASSERT_TRUE(test::selectRow(*w.DBGrid2, "cmt", QStringLiteral("تعمير")));
    // For the event with a document, a file is opened whose bytes equal the stored ones and whose
    // name keeps the .pdf extension.
    w.openEvent();
    ASSERT_EQ(user().opened.size(), 1);
    QFile copy(user().opened[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("%PDF receipt"));
    EXPECT_TRUE(user().opened[0].endsWith(".pdf"));

    // Deleting an event asks first.
    w.applyRights(*pageRights(db(), 1, "dorbin"));
    user().clear();
    user().answers.push_back(false);
    // The first answer is no, so both events remain.
    w.N7->trigger();
    EXPECT_EQ(events(id), 2);
    ASSERT_TRUE(test::selectRow(*w.DBGrid2, "cmt", QStringLiteral("تعمير")));
    user().answers.push_back(true);
    // The second answer is yes, so one event goes; the grid drops to one row and one log line is
    // written.
    w.N7->trigger();
    EXPECT_EQ(events(id), 1);
    EXPECT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(user().lastMessage(), QStringLiteral("حذف شد"));
    EXPECT_EQ(logRows(QStringLiteral(" حذف سابقه دوربين 5005 admin")), 1);

    // Only with the delete right: the item follows it, and the right is read again when it runs.
    grant(1, 1, 0, 1);
    w.applyRights(*pageRights(db(), 1, "dorbin"));
    // With the delete flag off, applyRights disables N7.
    EXPECT_FALSE(w.N7->isEnabled());
    user().clear();
    ASSERT_TRUE(test::selectRow(*w.DBGrid2, "cmt", QStringLiteral("کاليبراسيون")));
    user().answers.push_back(true);
    // Calling deleteEvent directly bypasses the disabled item, yet the right is read again and
    // refused. The only message shown is the refusal, and no question is asked.
    w.deleteEvent();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("شما دسترسي به اين صفحه را نداريد")});
    EXPECT_EQ(events(id), 1);
    // The log still holds only the earlier event deletion.
    EXPECT_EQ(logRows(QStringLiteral("حذف سابقه دوربين")), 1);
}

TEST_P(CamerasTest, AnEventRemarkTypedPastItsColumnIsKeptToIt)
{
    ASSERT_TRUE(enter(QStringLiteral("اراک"), QStringLiteral("لايکا"), "6006"));
    const qint64 id = idOf(QStringLiteral("اراک"), "6006");
    grant(1, 1, 1, 1);
    dorbin_savabegh &h = windows::get<dorbin_savabegh>();
    user().dialogs.push_back([&](QDialog &) {
        h.dat->setDate("1401/02/03");
        // A remark of 300 characters is not refused. The stored value keeps its first 200.
        h.cmt->setText(QString(300, QChar(0x062A)));
        EXPECT_TRUE(h.registerEvent()) << user().lastMessage().toStdString();
        return 0;
    });
    ASSERT_TRUE(h.open(id));
    EXPECT_EQ(db().scalar("SELECT cmt FROM dorbin_pic WHERE dorbin_id = ?", {QString::number(id)}).toString(),
              QString(200, QChar(0x062A)));
}

TEST_P(CamerasTest, BrowserOpensWithTheViewRightAndFilters)
{
    dorbin_src &w = browser();
    // With no rights row, the browser refuses to open.
    db().exec("DELETE FROM dastrasi WHERE page_name = 'dorbin'");
    EXPECT_FALSE(w.open(QSize(800, 600)));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("شما دسترسي به اين صفحه را نداريد"));
    // Insert and delete without view also refuse; N4 stays disabled and no dialog is shown.
    grant(1, 0, 1, 0);
    user().clear();
    EXPECT_FALSE(w.open(QSize(800, 600)));
    EXPECT_EQ(user().lastMessage(), QStringLiteral("شما دسترسي به اين صفحه را نداريد"));
    EXPECT_FALSE(w.N4->isEnabled());
    EXPECT_TRUE(user().shownDialogs.isEmpty());

    grant(0, 1, 0, 1);
    user().clear();
    user().dialogs.push_back([](QDialog &) { return 0; });
    // With edit and view only, the browser opens. N1 and N3 are disabled under these flags, and N2
    // stays enabled.
    ASSERT_TRUE(w.open(QSize(800, 600)));
    EXPECT_FALSE(w.N1->isEnabled());
    EXPECT_TRUE(w.N2->isEnabled());
    EXPECT_FALSE(w.N3->isEnabled());
    EXPECT_EQ(w.width(), 770);
    const int all = cameras();
    ASSERT_GT(all, 0);
    // With no filter ticked, both the counter and the grid show every instrument.
    EXPECT_EQ(w.cnt->text().toInt(), all);
    EXPECT_EQ(w.DBGrid1->rowCount(), all);

    // The county of the lowest-id instrument, used for the county filter.
    const QString county = db().scalar("SELECT city FROM dorbin ORDER BY id").toString();
    w.CheckBox1->setChecked(true);
    w.city->setEditText(county);
    w.search();
    const int inCounty = db().scalar("SELECT COUNT(*) FROM dorbin WHERE city = ?", {county}).toInt();
    EXPECT_EQ(w.DBGrid1->rowCount(), inCounty);
    EXPECT_EQ(w.cnt->text().toInt(), inCounty);
    // A long list shows its first screen at once and the rest when the window is idle.
    db().transaction([&] {
        // Adds firstScreenRows + 30 instruments in that county inside one transaction, so the list
        // runs past its first screen.
        for (int i = 0; i < dorbin_src::firstScreenRows + 30; ++i)
            db().exec("INSERT INTO dorbin (city, typ, cod, prs, cmt) VALUES (?, 'x', ?, '', '')",
                      {county, QString::number(60000 + i)});
    });
    w.search();
    // After finishCounts the counter already shows the full total, while the grid holds only
    // firstScreenRows rows until pending events are processed.
    w.finishCounts();
    EXPECT_EQ(w.cnt->text().toInt(), inCounty + dorbin_src::firstScreenRows + 30);
    EXPECT_EQ(w.DBGrid1->rowCount(), dorbin_src::firstScreenRows);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.DBGrid1->rowCount(), inCounty + dorbin_src::firstScreenRows + 30);

    // Adding a model filter that matches nothing empties the grid. The counter reads 0, and the
    // event grid is cleared too.
    w.CheckBox2->setChecked(true);
    w.typ->setText("no such model");
    w.search();
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_EQ(w.cnt->text(), "0");
    EXPECT_EQ(w.DBGrid2->rowCount(), 0);
}

// Each test runs once per engine; engineName gives the instance its name.
INSTANTIATE_TEST_SUITE_P(Engines, CamerasTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return test::engineName(info.param); });
