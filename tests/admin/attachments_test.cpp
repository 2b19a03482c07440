/*
 * Tests attachments on SQLite and PostgreSQL: listing without file bytes, adding to one owner or
 * to every listed owner as one all-or-nothing step, and skipping owners deleted meanwhile. It also
 * covers saving and viewing copies, delete passwords, rights and transactions that combine rows
 * with files. AttachmentTest adds owners 1 to 20 in each owner table, logs in as admin with full
 * rights and gives each test a temporary folder. Windows are driven through the scripted user:
 * files, answers and inputs are queued before the action that consumes them, and open() queues the
 * code that runs while the window is shown.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "attachment_window.h"
#include "browsergrid.h"
#include "dates.h"
#include "exchange_pages.h"
#include "main_window.h"
#include "rowguard.h"
#include "windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace bv;
using bv::test::AdminTest;
using bv::test::user;

namespace {
const QString deleted = QStringLiteral("حذف شد");
const QString wrongPassword = QStringLiteral("رمز حذف اشتباه بود");

// Returns 256 × repeat bytes, with every value from 0 to 255 in turn, so each byte value must
// survive storage. For example, everyByte(40) is 10240 bytes.
QByteArray everyByte(int repeat)
{
    QByteArray bytes;
    for (int r = 0; r < repeat; ++r)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A failed open returns a marker rather than empty bytes, so a missing file never compares
    // equal to expected content, even empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Records the filters of the file choices and leaves the rest to the scripted user.
class FilterRecorder : public bv::test::ScriptedInteraction {
public:
    QStringList filters;
    // Records each file dialog's filter and then forwards to the scripted user. message and
    // execDialog also forward, so queued dialogs and recorded messages keep working while this
    // recorder is installed with setUi.
    QString openFileName(const QString &caption, const QString &filter) override
    {
        filters << filter;
        return user().openFileName(caption, filter);
    }
    void message(const QString &text, MessageKind kind) override { user().message(text, kind); }
    int execDialog(QDialog &dialog) override { return user().execDialog(dialog); }
};
}  // namespace

class AttachmentTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // AdminTest::SetUp skips engines that are not available; returning here keeps the inserts
        // below from running with no database.
        if (IsSkipped())
            return;
        // The owners 1 to 20 the tests attach files to, in every owner table,
        // numbered by the table itself so later rows number on from 21.
        for (const AttachmentTable *table : attachment::all()) {
            // Tables with a null ownerTable get no owners here.
            if (!table->ownerTable)
                continue;
            const QString add = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table->ownerTable));
            // Each DEFAULT VALUES insert must return ids 1 to 20 in order. Tests rely on owners
            // such as 3, 5 and 7 existing, and on 26 and 99 not existing.
            for (int id = 1; id <= 20; ++id)
                ASSERT_EQ(db().insert(add), id);
        }
        adminId = db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong();
        session() = Session{"admin", "admin", adminId, {}};
        // All four flags are true on these pages. Tests that need other rights call saveRights
        // again for a page.
        saveRights(db(), adminId,
                   {{"zamaem_n", {true, true, true, true}},
                    {"naghshe", {true, true, true, true}},
                    {"zamaem_m", {true, true, true, true}},
                    {"zamaem", {true, true, true, true}}});
    }
    // Writes bytes into the temporary folder and returns the path. EXPECT_TRUE, not ASSERT,
    // records a failed open, and the path is still returned.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    int rows(const QString &table, const QString &where = "1=1", const QVariantList &values = {})
    {
        // table and where are pasted into the SQL text and values are bound. The default where
        // counts every row.
        return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where, values).toInt();
    }
    // Opens a window as its opener would, running `inside` while it is shown.
    bool open(const AttachmentTable &table, const AttachmentContext &context,
              const std::function<void(AttachmentWindow &)> &inside)
    {
        // The code that uses the window is queued before openAttachments runs. The scripted user
        // passes the dialog to it when the dialog is executed, and the returned 0 is the dialog's
        // result.
        user().dialogs.push_back([inside](QDialog &d) {
            inside(static_cast<AttachmentWindow &>(d));
            return 0;
        });
        return openAttachments(table, context);
    }
    // Survey projects of these ids, for a file added to every listed one.
    QList<qint64> projects(qint64 from, qint64 to)
    {
        QList<qint64> ids;
        for (qint64 id = from; id <= to; ++id) {
            // Explicit ids make the listed owners known; rosta is set so these rows differ from
            // the owners 1 to 20, whose rosta stays null.
            db().exec("INSERT INTO naghshe (id, rosta) VALUES (?, ?)", {id, QStringLiteral("روستا")});
            ids << id;
        }
        return ids;
    }
    void setDeletePassword(const QString &password)
    {
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {QStringLiteral("رمز حذف"), password});
    }

    qint64 adminId = 0;
    QTemporaryDir dir;
};

TEST_P(AttachmentTest, ListsNeverReadTheContents)
{
    for (const AttachmentTable *table : attachment::all()) {
        SCOPED_TRACE(table->table().toStdString());
        const QList<qint64> owners{5};
        // Three descriptions are added out of alphabetical order to owner 5, each with 1000 bytes.
        // The listing must sort them and must not fetch pic.
        for (const QString &d : {QStringLiteral("پ"), QStringLiteral("الف"), QStringLiteral("ب")})
            ASSERT_EQ(addAttachment(db(), *table, owners, {d, ".pdf", QByteArray(1000, 'x'), "sig-secret"}).outcome,
                      AddOutcome::Stored);
        const ResultSet list = listAttachments(db(), *table, 5);
        EXPECT_FALSE(list.columns.contains("pic"));
        ASSERT_EQ(list.size(), 3);
        // Numbered in alphabetical order of the descriptions.
        EXPECT_EQ(list.value(0, "cmt").toString(), QStringLiteral("الف"));
        EXPECT_EQ(list.value(1, "cmt").toString(), QStringLiteral("ب"));
        EXPECT_EQ(list.value(2, "cmt").toString(), QStringLiteral("پ"));
        // Program tables list pk, ramz, cmt and pictype, with ramz masked as "*****" whatever was
        // stored.
        if (table->kind == AttachmentKind::Program) {
            EXPECT_EQ(list.columns, (QStringList{"pk", "ramz", "cmt", "pictype"}));
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(list.value(r, "ramz").toString(), "*****");
        } else {
            // The other kinds number their rows in radif from 1 in listing order; here the third
            // row is 3.
            EXPECT_EQ(list.value(0, "radif").toInt(), 1);
            EXPECT_EQ(list.value(2, "radif").toInt(), 3);
            EXPECT_EQ(list.value(0, "pictyp").toString(), ".pdf");
        }
        if (table->kind == AttachmentKind::Owned) {
            // Owned tables also carry the owner column. Owner 6 got no files, so its listing is
            // empty.
            EXPECT_EQ(list.columns, (QStringList{"radif", "id", table->owner(), "cmt", "pictyp"}));
            EXPECT_TRUE(listAttachments(db(), *table, 6).empty());
        }
    }
    // The documents' search narrows by description.
    EXPECT_EQ(listAttachments(db(), attachment::mostanadat(), 0, QStringLiteral("الف")).size(), 1);
}

TEST_P(AttachmentTest, OneFileToTheCurrentOwnerOrToEveryListedOwner)
{
    // Thirty projects, 101 to 130, are listed, while the current owner 7 is not among them. One
    // mode is therefore told apart from All mode by the rows each one writes.
    const QList<qint64> listed = projects(101, 130);
    const QByteArray content = everyByte(40);
    // Two file choices are queued, one for each add.
    user().files = {file("map.JPG", content), file("map.JPG", content)};

    // In One mode with current owner 7, the window shows "1" and stores a single row for owner 7,
    // although 30 owners are listed.
    ASSERT_TRUE(open(attachment::naghshe_pic(), {7, listed, AddMode::One, {}, {}}, [](AttachmentWindow &w) {
        EXPECT_EQ(w.one_or_all->text(), "1");
        w.cmt->setEditText(QStringLiteral("چک ليست نهايي"));
        w.add();
        EXPECT_EQ(w.Shape1->state(), StatusMarker::State::Green);
        EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    }));
    EXPECT_EQ(rows("naghshe_pic", "naghshe_id = 7"), 1);
    // Dated the day it came, for the village file's history.
    EXPECT_EQ(db().scalar("SELECT dat FROM naghshe_pic WHERE naghshe_id = 7").toString(), jalaliText(user().today()));
    EXPECT_TRUE(user().messages.empty());  // this member only turns its marker green

    // In All mode through the "naghshe" page, the marker starts red and turns green after the add.
    // One row is written for each of the 30 listed projects and none for owner 7.
    ASSERT_TRUE(open(attachment::naghshe_pic(), {7, listed, AddMode::All, "naghshe", {}}, [](AttachmentWindow &w) {
        EXPECT_EQ(w.one_or_all->text(), "2");
        EXPECT_EQ(w.Shape1->state(), StatusMarker::State::Red);
        w.cmt->setEditText(QStringLiteral("تحويل قطعي"));
        w.add();
        EXPECT_EQ(w.Shape1->state(), StatusMarker::State::Green);
    }));
    EXPECT_EQ(rows("naghshe_pic", "cmt = ?", {QStringLiteral("تحويل قطعي")}), 30);
    EXPECT_EQ(rows("naghshe_pic", "naghshe_id BETWEEN 101 AND 130 AND pictyp = '.JPG'"), 30);
    // Both adds together give 31 rows, and every stored pic must equal the 10240 bytes exactly.
    for (const Row &r : db().rows("SELECT pic FROM naghshe_pic"))
        EXPECT_EQ(r["pic"].toByteArray(), content);

    // A member that says so after the last copy.
    user().clear();
    user().files = {file("p.pdf", "x")};
    // Only the peymankar_pic page row is saved before this window is opened.
    saveRights(db(), adminId, {{"peymankar_pic", {true, false, false, true}}});
    // Two owners, 3 and 4, give two rows and a single confirmation message after the last copy.
    ASSERT_TRUE(open(attachment::peymankar_pic(), {3, {3, 4}, AddMode::All, {}, {}}, [](AttachmentWindow &w) {
        w.cmt->setEditText("a");
        w.add();
    }));
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ثبت شد")});
    EXPECT_EQ(rows("peymankar_pic"), 2);
}

TEST_P(AttachmentTest, AFailureMidwayStoresNothing)
{
    // Each engine gets a trigger that fails the insert for owner 110, the tenth of 101 to 130.
    if (GetParam() == Engine::SQLite) {
        db().exec("CREATE TRIGGER fail_tenth BEFORE INSERT ON naghshe_pic WHEN NEW.naghshe_id = 110 "
                  "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    } else {
        db().exec("CREATE FUNCTION fail_tenth() RETURNS trigger AS $$ BEGIN "
                  "IF NEW.naghshe_id = 110 THEN RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ "
                  "LANGUAGE plpgsql");
        db().exec("CREATE TRIGGER fail_tenth BEFORE INSERT ON naghshe_pic FOR EACH ROW EXECUTE FUNCTION fail_tenth()");
    }
    const QList<qint64> listed = projects(101, 130);
    user().files = {file("a.pdf", "content")};
    // The add fails on the tenth copy. The marker stays red and one message carries
    // addFailedMessage followed by the database text. The nine copies already written are rolled
    // back, so no row remains.
    ASSERT_TRUE(open(attachment::naghshe_pic(), {101, listed, AddMode::All, {}, {}}, [](AttachmentWindow &w) {
        w.cmt->setEditText("x");
        w.add();
        EXPECT_EQ(w.Shape1->state(), StatusMarker::State::Red);
    }));
    ASSERT_EQ(user().messages.size(), 1u);
    EXPECT_TRUE(user().messages[0].text.startsWith(addFailedMessage));
    EXPECT_TRUE(user().messages[0].text.contains("injected failure"));
    EXPECT_EQ(rows("naghshe_pic"), 0);

    // Called directly, addAttachment throws DbError instead of showing a message, and it still
    // leaves no row.
    EXPECT_THROW(addAttachment(db(), attachment::naghshe_pic(), listed, {"y", "", "c", {}}), DbError);
    EXPECT_EQ(rows("naghshe_pic"), 0);
}

TEST_P(AttachmentTest, EveryListedOwnerSkipsThoseAnotherClerkDeleted)
{
    const QList<qint64> listed = projects(201, 210);
    // Deleted after the browser listed them.
    db().exec("DELETE FROM naghshe WHERE id IN (203, 207, 208)");
    user().files = {file("m.pdf", "minutes")};
    ASSERT_TRUE(open(attachment::naghshe_pic(), {201, listed, AddMode::All, "naghshe", {}}, [](AttachmentWindow &w) {
        w.cmt->setEditText("x");
        w.add();
        EXPECT_EQ(w.Shape1->state(), StatusMarker::State::Green);
    }));
    EXPECT_EQ(user().messageTexts(), QStringList{skippedOwnersMessage + "3"});
    EXPECT_EQ(rows("naghshe_pic"), 7);
    EXPECT_EQ(rows("naghshe_pic", "naghshe_id IN (203, 207, 208)"), 0);

    // Studies too, after the one message of their table; none skipped, nothing more said.
    user().clear();
    // Owner 5 exists and owner 26 does not, since only 1 to 20 were created. The result reports
    // one skipped owner and stores only the row for 5.
    EXPECT_EQ(addAttachment(db(), attachment::borvinat_pic(), {5, 26}, {"y", ".pdf", "c", {}}).skippedOwners, 1);
    EXPECT_EQ(rows("borvinat_pic", "borvinat_id = 5"), 1);
    EXPECT_EQ(rows("borvinat_pic", "borvinat_id = 26"), 0);
    user().files = {file("n.pdf", "note")};
    // With every listed owner present, only the confirmation is shown and no skip message.
    ASSERT_TRUE(open(attachment::borvinat_pic(), {5, {5}, AddMode::All, {}, {}}, [](AttachmentWindow &w) {
        w.cmt->setEditText("z");
        w.add();
    }));
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ثبت شد")});

    // One study, deleted while its window was open: nothing stored, nor said to be.
    user().clear();
    user().files = {file("o.pdf", "other")};
    // In One mode on the absent owner 26, nothing is stored. The marker does not turn green and
    // the skip message reports 1.
    ASSERT_TRUE(open(attachment::borvinat_pic(), {26, {}, AddMode::One, {}, {}}, [](AttachmentWindow &w) {
        w.cmt->setEditText("w");
        w.add();
        EXPECT_NE(w.Shape1->state(), StatusMarker::State::Green);
    }));
    EXPECT_EQ(user().messageTexts(), QStringList{skippedOwnersMessage + "1"});
    EXPECT_EQ(rows("borvinat_pic", "borvinat_id = 26"), 0);
}

TEST_P(AttachmentTest, NoOwnedFileIsStoredForAnOwnerNoLongerStored)
{
    for (const AttachmentTable *table : attachment::all()) {
        if (table->kind != AttachmentKind::Owned)
            continue;
        SCOPED_TRACE(table->name);
        ASSERT_NE(table->ownerTable, nullptr);
        // Owner 99 lies beyond the created 1 to 20, so each Owned table skips it and still stores
        // the row for owner 3.
        EXPECT_EQ(addAttachment(db(), *table, {3, 99}, {"y", ".pdf", "c", {}}).skippedOwners, 1);
        EXPECT_EQ(rows(table->table(), table->owner() + " = ?", {99}), 0);
        EXPECT_EQ(rows(table->table(), table->owner() + " = ?", {3}), 1);
    }
}

TEST_P(AttachmentTest, SavingWritesTheExactBytesAndOpensWhenTicked)
{
    const QByteArray content = everyByte(4096);  // 1 MB
    // The description contains a slash, and saving must not let it affect the path.
    addAttachment(db(), attachment::naghshe_pic(), {9}, {QStringLiteral("نقشه/اصلي"), ".dwg", content, {}});
    // The first target has no extension and the second already ends in .dwg.
    user().files = {dir.filePath("first"), dir.filePath("second.dwg")};
    ASSERT_TRUE(open(attachment::naghshe_pic(), {9, {}, AddMode::One, {}, {}}, [](AttachmentWindow &w) {
        // A ticked CheckBox1 saves and opens the file; unticked, it only saves. So only first.dwg
        // appears in opened.
        w.CheckBox1->setChecked(true);
        w.saveCurrent();
        w.CheckBox1->setChecked(false);
        w.saveCurrent();
    }));
    EXPECT_EQ(readFile(dir.filePath("first.dwg")), content);
    EXPECT_EQ(readFile(dir.filePath("second.dwg")), content);  // the extension is not doubled
    EXPECT_EQ(user().opened, QStringList{dir.filePath("first.dwg")});

    // A cancelled save dialog writes and opens nothing.
    user().clear();
    // No file is queued, so the save dialog is treated as cancelled. Nothing is opened and the
    // folder still holds only the two saved files.
    ASSERT_TRUE(open(attachment::naghshe_pic(), {9, {}, AddMode::One, {}, {}},
                     [](AttachmentWindow &w) { w.saveCurrent(); }));
    EXPECT_TRUE(user().opened.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_P(AttachmentTest, ViewedFilesGoToAPrivateFolderUnderUniqueNames)
{
    // The description starts with "../"; the viewing copy must still land inside the temp folder.
    addAttachment(db(), attachment::mostanadat(), {}, {QStringLiteral("../بخشنامه"), ".pdf", "%PDF-1", {}});
    const std::optional<StoredAttachment> stored = fetchAttachment(
        db(), attachment::mostanadat(), db().scalar("SELECT id FROM mostanadat").toLongLong());
    ASSERT_TRUE(stored);
    // No file is queued, and both saves go to viewing copies without a save dialog. The two copies
    // must get different names.
    user().dialogs.push_back([](QDialog &d) {
        auto &w = static_cast<AttachmentWindow &>(d);
        w.search();
        w.saveCurrent();
        w.saveCurrent();
        return 0;
    });
    registerExchangePages();
    // N22 is the main menu page that opens this documents window; registerExchangePages must run
    // first.
    windows::get<main>().trigger("N22");
    ASSERT_EQ(user().opened.size(), 2);
    EXPECT_NE(user().opened[0], user().opened[1]);
    for (const QString &path : user().opened) {
        const QFileInfo info(path);
        EXPECT_EQ(readFile(path), QByteArray("%PDF-1"));
        EXPECT_TRUE(info.fileName().endsWith(".pdf"));
        // Each copy lies under the system temp path and has a clean path with no ".." left. Its
        // folder has no read permission for group or others.
        EXPECT_TRUE(info.absolutePath().startsWith(QDir::tempPath()));
        EXPECT_EQ(QDir::cleanPath(path), path);
        EXPECT_EQ(QFile::permissions(info.absolutePath()) & (QFile::ReadOther | QFile::ReadGroup), 0);
    }
    EXPECT_TRUE(user().files.empty());  // no save dialog was needed
}

TEST_P(AttachmentTest, StoredExtensionsNeverSteerThePath)
{
    for (const QString &hostile : {QStringLiteral("../../x"), QStringLiteral(".exe;rm"), QStringLiteral("/etc/x")}) {
        SCOPED_TRACE(hostile.toStdString());
        const StoredAttachment file{QStringLiteral("../../نامه"), hostile, "bytes"};
        user().clear();
        user().files = {dir.filePath("saved")};
        // For each of these extensions, saveAttachmentAs returns exactly the chosen path with
        // nothing appended, and writes the bytes there.
        EXPECT_EQ(saveAttachmentAs(file), dir.filePath("saved"));
        EXPECT_EQ(readFile(dir.filePath("saved")), QByteArray("bytes"));
        const QString viewed = writeViewingCopy(file);
        // Viewing copies keep clean paths and share one folder with an unrelated copy, so the
        // extension never changes the folder.
        EXPECT_EQ(QDir::cleanPath(viewed), viewed);
        EXPECT_EQ(readFile(viewed), QByteArray("bytes"));
        EXPECT_EQ(QFileInfo(viewed).absolutePath(), QFileInfo(writeViewingCopy({"other", ".txt", "x"})).absolutePath());
        QFile::remove(dir.filePath("saved"));
    }
    // After removing "saved", the test folder is empty, so nothing was written beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

    // Extensions taken from chosen files.
    EXPECT_EQ(extensionOf("/home/u/نقشه.JPG", 10), ".JPG");
    // Only the last suffix counts, with its case kept. The second argument caps the length, so
    // ".verylongext" (12 characters) gives "" while ".docx" (5) passes. A suffix containing ';'
    // also gives "".
    EXPECT_EQ(extensionOf("/home/u/archive.tar.gz", 10), ".gz");
    EXPECT_EQ(extensionOf("/home/u/noext", 10), "");
    EXPECT_EQ(extensionOf("/home/u/a.exe;rm", 10), "");
    EXPECT_EQ(extensionOf("/home/u/a.verylongext", 10), "");  // would not fit the column
    EXPECT_EQ(extensionOf("/home/u/a.docx", 10), ".docx");
}

TEST_P(AttachmentTest, AFileWithoutExtensionComesBackWithoutOne)
{
    user().files = {file("README", "plain"), dir.filePath("out")};
    saveRights(db(), adminId, {{"zamaem_n", {true, true, true, true}}});
    // The sabti_pic context carries "123", the value this window's delete log uses. README is
    // stored with an empty pictyp and saved to "out" unchanged.
    ASSERT_TRUE(open(attachment::sabti_pic(), {4, {}, AddMode::One, {}, "123"}, [](AttachmentWindow &w) {
        w.cmt->setEditText("a");
        w.add();
        w.CheckBox1->setChecked(false);
        w.saveCurrent();
    }));
    EXPECT_EQ(db().scalar("SELECT pictyp FROM sabti_pic").toString(), "");
    EXPECT_EQ(readFile(dir.filePath("out")), QByteArray("plain"));
}

TEST_P(AttachmentTest, ExecutableTypesAreOpenedOnlyWhenTheUserAgrees)
{
    addAttachment(db(), attachment::zamaem(), {}, {QStringLiteral("آخرين نسخه نرم افزار"), ".exe", "MZ", {}});
    user().files = {dir.filePath("setup"), dir.filePath("setup2")};
    // The first answer refuses and the second agrees. Both saves write the file and both ask
    // executableQuestion, but only setup2.exe is opened.
    user().answers = {false, true};
    ASSERT_TRUE(open(attachment::zamaem(), {}, [](AttachmentWindow &w) {
        w.saveCurrent();
        w.saveCurrent();
    }));
    EXPECT_EQ(user().questions, (QStringList{executableQuestion, executableQuestion}));
    EXPECT_EQ(user().opened, QStringList{dir.filePath("setup2.exe")});
    EXPECT_EQ(readFile(dir.filePath("setup.exe")), QByteArray("MZ"));
    // The check ignores case and accepts an extension without its dot.
    EXPECT_TRUE(isExecutableExtension(".BAT"));
    EXPECT_TRUE(isExecutableExtension("sh"));
    EXPECT_FALSE(isExecutableExtension(".pdf"));
}

TEST_P(AttachmentTest, ProgramDocumentsAreOpenedFromAPrivateCopy)
{
    const QString help = QStringLiteral("راهنمايي حل مشکل نمايش فونت ها");
    // Before any row exists, the outcome is Missing.
    EXPECT_EQ(openProgramDocument(db(), help), ProgramDocumentOutcome::Missing);
    addAttachment(db(), attachment::zamaem(), {}, {help, ".pdf", "%PDF-first", {}});
    addAttachment(db(), attachment::zamaem(), {}, {QStringLiteral("آخرين نسخه نرم افزار"), ".exe", "MZ", {}});
    // The first registered of one description, written privately without a save dialog.
    db().exec("INSERT INTO zamaem (cmt, ramz, pictype, pic) VALUES (?, '', '.pdf', ?)", {help, QByteArray("%PDF-2")});
    EXPECT_EQ(openProgramDocument(db(), help), ProgramDocumentOutcome::Opened);
    ASSERT_EQ(user().opened.size(), 1);
    EXPECT_EQ(readFile(user().opened[0]), QByteArray("%PDF-first"));
    EXPECT_TRUE(user().opened[0].endsWith(".pdf"));
    // The copy is opened from a folder that group and others cannot read. A pdf asks no question
    // and needs no save dialog.
    EXPECT_EQ(QFile::permissions(QFileInfo(user().opened[0]).absolutePath()) & (QFile::ReadOther | QFile::ReadGroup),
              0);
    EXPECT_TRUE(user().questions.isEmpty());
    // An executable type is opened only when the user agrees.
    user().answers = {false, true};
    // The first answer refuses, giving NotOpened with nothing opened. The second agrees, giving
    // Opened with the "MZ" copy.
    EXPECT_EQ(openProgramDocument(db(), QStringLiteral("آخرين نسخه نرم افزار")), ProgramDocumentOutcome::NotOpened);
    EXPECT_EQ(user().opened.size(), 1);
    EXPECT_EQ(openProgramDocument(db(), QStringLiteral("آخرين نسخه نرم افزار")), ProgramDocumentOutcome::Opened);
    EXPECT_EQ(user().questions, (QStringList{executableQuestion, executableQuestion}));
    EXPECT_EQ(readFile(user().opened.last()), QByteArray("MZ"));
    // An empty document opens nothing.
    db().exec("UPDATE zamaem SET pic = ? WHERE cmt = ?", {QByteArray(), help});
    // An empty pic gives NotOpened and opens nothing, leaving the opened count at 2.
    EXPECT_EQ(openProgramDocument(db(), help), ProgramDocumentOutcome::NotOpened);
    EXPECT_EQ(user().opened.size(), 2);
    EXPECT_TRUE(user().files.empty());
}

TEST_P(AttachmentTest, DocumentDescriptionsAreUnique)
{
    const QString described = QStringLiteral("بخشنامه شماره '12'");
    user().files = {file("a.pdf", "one"), file("b.pdf", "two"), file("c.pdf", "three")};
    // The same description, which includes quotes, is added twice. The second add turns the marker
    // red with duplicateDescriptionMessage, and the third add with another description is stored.
    ASSERT_TRUE(open(attachment::naghshe_mostanadat(), {}, [&](AttachmentWindow &w) {
        w.cmt->setEditText(described);
        w.add();
        EXPECT_EQ(w.Shape1->state(), StatusMarker::State::Green);
        w.add();
        EXPECT_EQ(w.Shape1->state(), StatusMarker::State::Red);
        w.cmt->setEditText(QStringLiteral("ديگر"));
        w.add();
    }));
    EXPECT_EQ(user().messageTexts(), QStringList{duplicateDescriptionMessage});
    EXPECT_EQ(rows("naghshe_mostanadat"), 2);
    // The first file's bytes stay with the description, so the refused add replaced nothing.
    EXPECT_EQ(db().scalar("SELECT pic FROM naghshe_mostanadat WHERE cmt = ?", {described}).toByteArray(), "one");
    // Owned attachments take the same description again.
    EXPECT_EQ(addAttachment(db(), attachment::naghshe_pic(), {1}, {described, "", "a", {}}).outcome, AddOutcome::Stored);
    EXPECT_EQ(addAttachment(db(), attachment::naghshe_pic(), {1}, {described, "", "b", {}}).outcome, AddOutcome::Stored);
    EXPECT_EQ(rows("naghshe_pic", "cmt = ?", {described}), 2);
}

TEST_P(AttachmentTest, DescriptionsAreNeededAndTheirListsOffered)
{
    // Three descriptions are stored in settings. The window must offer them sorted and start with
    // no text chosen.
    for (const char *item : {"تصوير نقشه", "نقشه اتوکد", "چک ليست نهايي"})
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)",
                  {QStringLiteral("شرح ضمائم نقشه برداري"), QString::fromUtf8(item)});
    FilterRecorder recorder;
    Interaction *previous = setUi(&recorder);
    user().files = {file("m.bmp", "BM"), file("c.dwg", "AC")};
    open(attachment::naghshe_pic(), {1, {}, AddMode::One, {}, {}}, [](AttachmentWindow &w) {
        QStringList items;
        for (int i = 0; i < w.cmt->count(); ++i)
            items << w.cmt->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("تصوير نقشه"), QStringLiteral("چک ليست نهايي"),
                                      QStringLiteral("نقشه اتوکد")}));
        EXPECT_EQ(w.cmt->currentText(), "");
        // With an empty description the add is refused with a message before any file dialog. Only
        // two filters are recorded.
        w.add();
        w.cmt->setCurrentIndex(0);
        w.add();
        w.cmt->setCurrentIndex(2);
        w.add();
    });
    setUi(previous);
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("خطا! ابتدا شرح ضميمه را مشخص نماييد")});
    // Only the map picture is restricted to bitmaps.
    EXPECT_EQ(recorder.filters, (QStringList{"Bitmap Files (*.bmp)", ""}));
    EXPECT_EQ(rows("naghshe_pic"), 2);
}

TEST_P(AttachmentTest, DeletingNeedsTheDeletePassword)
{
    setDeletePassword("secret");
    addAttachment(db(), attachment::naghshe_pic(), {2}, {"a", ".pdf", "x", {}});
    // The inputs are a cancelled prompt, "?", "wrong" and "secret". The cancel counts as a wrong
    // password, so three refusals come before the delete. This table's delete writes no log row.
    user().inputs = {std::nullopt, QString("?"), QString("wrong"), QString("secret")};
    ASSERT_TRUE(open(attachment::naghshe_pic(), {2, {}, AddMode::One, {}, {}}, [](AttachmentWindow &w) {
        for (int i = 0; i < 4; ++i)
            w.N1->trigger();
        EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    }));
    EXPECT_EQ(user().messageTexts(), (QStringList{wrongPassword, wrongPassword, wrongPassword, deleted}));
    EXPECT_EQ(rows("naghshe_pic"), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log").toInt(), 0);

    // Registration members refuse silently and log their deletes with the job's code.
    addAttachment(db(), attachment::sabti_pic(), {3}, {"a", ".pdf", "x", {}});
    user().clear();
    // sabti_pic refuses "wrong" with no message. The accepted delete logs a row with the job code
    // "1234" and the user name.
    user().inputs = {QString("wrong"), QString("secret")};
    ASSERT_TRUE(open(attachment::sabti_pic(), {3, {}, AddMode::One, {}, "1234"}, [](AttachmentWindow &w) {
        w.deleteCurrent();
        w.deleteCurrent();
    }));
    EXPECT_EQ(user().messageTexts(), QStringList{deleted});
    EXPECT_EQ(rows("sabti_pic"), 0);
    EXPECT_EQ(db().scalar("SELECT cmt FROM log").toString(), QStringLiteral(" حذف ضمائم ثبتي 1234 admin"));

    // Program attachments ask for no password.
    addAttachment(db(), attachment::zamaem(), {}, {"z", ".jpg", "x", "pw"});
    user().clear();
    // A zamaem delete shows no prompt at all.
    ASSERT_TRUE(open(attachment::zamaem(), {}, [](AttachmentWindow &w) { w.deleteCurrent(); }));
    EXPECT_TRUE(user().prompts.isEmpty());
    EXPECT_EQ(user().messageTexts(), QStringList{deleted});
    EXPECT_EQ(rows("zamaem"), 0);

    // A file another clerk deleted meanwhile is said to be gone, and no log row claims its delete.
    addAttachment(db(), attachment::sabti_pic(), {4}, {"b", ".pdf", "x", {}});
    const int logged = db().scalar("SELECT COUNT(*) FROM log").toInt();
    user().clear();
    user().inputs = {QString("secret")};
    ASSERT_TRUE(open(attachment::sabti_pic(), {4, {}, AddMode::One, {}, "1234"}, [&](AttachmentWindow &w) {
        // The row is deleted behind the open window. The delete then reports
        // alreadyDeletedMessage, empties the grid and adds no log row.
        db().exec("DELETE FROM sabti_pic");
        w.deleteCurrent();
        EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    }));
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log").toInt(), logged);
}

TEST_P(AttachmentTest, RightsDecideWhatTheWindowAllows)
{
    // With these rights the naghshe_pic window still opens, but its add button and delete item are
    // disabled.
    saveRights(db(), adminId, {{"zamaem_n", {false, false, false, true}}, {"zamaem_m", {true, true, true, false}}});
    ASSERT_TRUE(open(attachment::naghshe_pic(), {1, {}, AddMode::One, {}, {}}, [](AttachmentWindow &w) {
        EXPECT_FALSE(w.ins_btn->isEnabled());
        EXPECT_FALSE(w.N1->isEnabled());
    }));
    user().dialogs.clear();
    // borvinat_pic and peymankaran_pic are both refused with noAccessMessage, and neither shows a
    // window.
    EXPECT_FALSE(openAttachments(attachment::borvinat_pic(), {1, {}, AddMode::One, {}, {}}));
    EXPECT_FALSE(openAttachments(attachment::peymankaran_pic(), {1, {}, AddMode::One, {}, {}}));  // no row at all
    EXPECT_EQ(user().messageTexts(), (QStringList{noAccessMessage, noAccessMessage}));
    EXPECT_EQ(user().shownDialogs, QStringList{"naghshe_pic"});
    // The survey browser's "all" item opens the window with the rights of its own page.
    user().clear();
    saveRights(db(), adminId, {{"naghshe", {true, false, true, true}}});
    // In All mode through the "naghshe" page, the window takes that page's flags, so add and
    // delete are enabled.
    EXPECT_TRUE(open(attachment::naghshe_pic(), {1, {1, 2}, AddMode::All, "naghshe", {}}, [](AttachmentWindow &w) {
        EXPECT_TRUE(w.ins_btn->isEnabled());
        EXPECT_TRUE(w.N1->isEnabled());
    }));
}

TEST_P(AttachmentTest, ProgramAttachmentsFromTheMainMenu)
{
    registerExchangePages();
    main &menu = windows::get<main>();
    user().files = {file("sign.jpg", "JFIF")};
    user().dialogs.push_back([](QDialog &d) {
        auto &w = static_cast<AttachmentWindow &>(d);
        // The type list holds 23 entries, with none chosen at first. An add without a type is
        // refused with a message before the chosen one is stored.
        EXPECT_EQ(w.Combo_type->count(), 23);
        EXPECT_EQ(w.Combo_type->currentIndex(), -1);
        w.add();
        w.Combo_type->setCurrentText(QStringLiteral("تصوير امضا مديرکل"));
        // The quote in ramz must be stored as typed, while the grid shows it masked.
        w.ramz->setText("p'1");
        w.add();
        EXPECT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->currentValue("ramz").toString(), "*****");
        // Choosing a description lists its attachments only.
        addAttachment(dm().main(), attachment::zamaem(), {}, {QStringLiteral("آخرين نسخه نرم افزار"), ".zip", "PK", {}});
        w.Combo_type->setCurrentIndex(0);
        // QComboBox emits activated only on user interaction, so it is emitted by hand. Index 0
        // lists only that description's rows, and -1 lists both.
        emit w.Combo_type->activated(0);
        EXPECT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->currentValue("cmt").toString(), QStringLiteral("آخرين نسخه نرم افزار"));
        w.Combo_type->setCurrentIndex(-1);
        emit w.Combo_type->activated(-1);
        EXPECT_EQ(w.DBGrid1->rowCount(), 2);
        return 0;
    });
    menu.trigger("N12");
    EXPECT_EQ(user().shownDialogs, QStringList{"zamaem"});
    EXPECT_EQ(user().messageTexts(),
              (QStringList{QStringLiteral("خطا، ابتدا شرح ضميمه را وارد نماييد"), QStringLiteral("ثبت شد")}));
    const auto stored = db().rows("SELECT cmt, ramz, pictype, pic FROM zamaem WHERE pictype = '.jpg'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["cmt"].toString(), QStringLiteral("تصوير امضا مديرکل"));
    EXPECT_EQ(stored[0]["ramz"].toString(), "p'1");
    EXPECT_EQ(stored[0]["pictype"].toString(), ".jpg");
    EXPECT_EQ(stored[0]["pic"].toByteArray(), "JFIF");

    // Without the page's row the menu refuses.
    const qint64 clerk = addUser("clerk", hashPassword("pw"));
    session() = Session{"clerk", "ostan", clerk, {}};
    user().clear();
    menu.trigger("N12");
    menu.trigger("N22");
    EXPECT_EQ(user().messageTexts(), (QStringList{noAccessMessage, noAccessMessage}));
    EXPECT_TRUE(user().shownDialogs.isEmpty());
}

TEST_P(AttachmentTest, ACompositeActionStoresItsRowAndItsAttachmentTogetherOrNeither)
{
    const NewAttachment scan{QStringLiteral("تحويل قطعي"), ".pdf", "scan", {}};
    // A project and its file in one action: both stay.
    qint64 project = 0;
    // db().transaction keeps both the project and its file when the body returns normally.
    db().transaction([&] {
        project = db().insert("INSERT INTO naghshe (rosta) VALUES (?)", {"first"});
        ASSERT_EQ(addAttachment(db(), attachment::naghshe_pic(), {project}, scan).outcome, AddOutcome::Stored);
    });
    // Owners 1 to 20 have a null rosta, so this count sees only projects made in this test.
    EXPECT_EQ(rows("naghshe", "rosta IS NOT NULL"), 1);
    EXPECT_EQ(rows("naghshe_pic", "naghshe_id = ?", {project}), 1);

    // A failure after the attachment was stored takes it back with the project.
    EXPECT_THROW(db().transaction([&] {
        const qint64 second = db().insert("INSERT INTO naghshe (rosta) VALUES (?)", {"second"});
        addAttachment(db(), attachment::naghshe_pic(), {second}, scan);
        db().exec("UPDATE missing_table SET x = 1");
    }),
                 DbError);
    EXPECT_EQ(rows("naghshe", "rosta IS NOT NULL"), 1);
    EXPECT_EQ(rows("naghshe_pic"), 1);

    // A failing attachment takes the project back.
    if (GetParam() == Engine::SQLite) {
        db().exec("CREATE TRIGGER refuse BEFORE INSERT ON naghshe_pic WHEN NEW.cmt = 'refused' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        db().exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN "
                  "IF NEW.cmt = 'refused' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                  "LANGUAGE plpgsql");
        db().exec("CREATE TRIGGER refuse BEFORE INSERT ON naghshe_pic FOR EACH ROW EXECUTE FUNCTION refuse()");
    }
    // A trigger refusing the attachment rolls back the project inserted just before it.
    EXPECT_THROW(db().transaction([&] {
        const qint64 third = db().insert("INSERT INTO naghshe (rosta) VALUES (?)", {"third"});
        addAttachment(db(), attachment::naghshe_pic(), {third}, {"refused", ".pdf", "scan", {}});
    }),
                 DbError);
    EXPECT_EQ(rows("naghshe", "rosta IS NOT NULL"), 1);
    EXPECT_EQ(rows("naghshe_pic"), 1);

    // Deleting the project with its files and the log row: all of it or none.
    const qint64 file = db().scalar("SELECT id FROM naghshe_pic").toLongLong();
    // Deletes the file, logs it, then removes the project or runs a failing statement. A failure
    // rolls back the file delete and its log row; success removes all three.
    const auto removeProject = [&](bool fail) {
        db().transaction([&] {
            deleteAttachment(db(), attachment::naghshe_pic(), file, "admin", QStringLiteral("حذف ضميمه 1"));
            db().exec(fail ? "DELETE FROM missing_table" : "DELETE FROM naghshe WHERE id = ?", fail ? QVariantList{}
                                                                                                   : QVariantList{project});
        });
    };
    EXPECT_THROW(removeProject(true), DbError);
    EXPECT_EQ(rows("naghshe", "rosta IS NOT NULL"), 1);
    EXPECT_EQ(rows("naghshe_pic"), 1);
    EXPECT_EQ(logRows(QStringLiteral("حذف ضميمه 1")), 0);
    removeProject(false);
    EXPECT_EQ(rows("naghshe", "rosta IS NOT NULL"), 0);
    EXPECT_EQ(rows("naghshe_pic"), 0);
    EXPECT_EQ(logRows(QStringLiteral("حذف ضميمه 1")), 1);
}

// Runs each test on SQLite and PostgreSQL, named by engineName; BV_REQUIRE_ENGINE skips an engine
// that is not available.
INSTANTIATE_TEST_SUITE_P(Engines, AttachmentTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
