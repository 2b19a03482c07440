/*
 * Exercises the message window and its helpers: how message text is stored and read back, the send
 * report texts, and through the window itself, sending to ticked users, who sees which messages,
 * deletion kept to the administrator, and the unread star on the menu. The fixture queues a dialog
 * handler and then triggers the main menu's N11 action. Each test's checks therefore run inside
 * the modal window, which is rejected afterwards. Every parameterized test runs once on SQLite and
 * once on PostgreSQL.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "browsergrid.h"
#include "dates.h"
#include "exchange_pages.h"
#include "login.h"
#include "main_window.h"
#include "messages.h"
#include "payam.h"
#include "windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace bv;
using bv::test::AdminTest;
using bv::test::user;

namespace {
// "سلام، گزارش پيمانکار آماده است؟" as an older client stored it.
const QByteArray oldBytes("\xD3\xE1\xC7\xE3\xA1\x20\x90\xD2\xC7\xD1\xD4\x20\x81\xED\xE3\xC7\xE4\x98\xC7\xD1\x20\xC2\xE3"
                          "\xC7\xCF\xE5\x20\xC7\xD3\xCA\xBF");
// The Unicode text oldBytes must decode to; it is compared both through decodeMessageText and
// through the grid's memo.
const QString oldText = QStringLiteral("سلام، گزارش پيمانکار آماده است؟");

// Ticks by the id in each item's UserRole data, not by its label, because two test users share a
// label. The loop does not stop at the first match, so every item with that id is ticked.
void tick(payam &w, qint64 userId)
{
    for (int i = 0; i < w.prs_list->count(); ++i)
        if (w.prs_list->item(i)->data(Qt::UserRole).toLongLong() == userId)
            w.prs_list->item(i)->setCheckState(Qt::Checked);
}

// Selects the shown rows of the given message ids.
void select(payam &w, const QList<qint64> &ids)
{
    // Row r of the shown result set is taken to be model row r. Ids that are not shown are passed
    // over without notice.
    const ResultSet shown = w.DBGrid1->shownRows();
    // Clears the selection first so that only the given ids end up selected, whatever the window
    // had chosen.
    w.DBGrid1->clearSelection();
    for (int r = 0; r < shown.size(); ++r)
        if (ids.contains(shown.value(r, "id").toLongLong()))
            w.DBGrid1->selectionModel()->select(w.DBGrid1->model()->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
}  // namespace

TEST(MessageText, NewTextsRoundTripAndOldRowsReadAsCodePage1256)
{
    const QString text = QStringLiteral("پيام با «گيومه»، رقم ۱۲ و 😀");
    // Newly stored text begins with the UTF-8 byte order mark, which is what separates it from
    // older code-page rows.
    const QByteArray stored = encodeMessageText(text);
    EXPECT_TRUE(stored.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(decodeMessageText(stored), text);
    EXPECT_EQ(decodeMessageText(oldBytes), oldText);
    // ASCII without the mark reads unchanged, since the code page agrees with ASCII on those
    // bytes.
    EXPECT_EQ(decodeMessageText("plain ascii"), "plain ascii");
    // Empty input gives an empty string rather than a failure.
    EXPECT_EQ(decodeMessageText({}), "");
    // Every byte of the code page decodes to one character; the two ends of its table.
    EXPECT_EQ(decodeMessageText("\x80\xFF"), QString(QChar(0x20AC)) + QChar(0x06D2));
}

TEST(MessageText, Reports)
{
    // The pair is {sent, skipped as today's duplicates}. Each nonzero count adds its own line, and
    // {0, 0} gets a separate no-recipient text.
    EXPECT_EQ(sendReport({2, 0}), QStringLiteral("ارسال انجام شد\nتعداد پيام ارسال شده: 2"));
    EXPECT_EQ(sendReport({1, 1}),
              QStringLiteral("ارسال انجام شد\nتعداد پيام ارسال شده: 1\nتکراري امروز که ارسال نشد: 1"));
    EXPECT_EQ(sendReport({0, 2}), QStringLiteral("پيامي ارسال نشد\nتکراري امروز که ارسال نشد: 2"));
    EXPECT_EQ(sendReport({0, 0}), QStringLiteral("پيامي ارسال نشد؛ گيرنده اي انتخاب نشده است"));
    // The four parts are joined with '*'. The null third part leaves two stars side by side.
    EXPECT_EQ(recipientLabel("arak", "city", QVariant(), QStringLiteral("علي")), QStringLiteral("arak*city**علي"));
}

class MessagesTest : public AdminTest {
protected:
    // Finds the administrator's id and prepares the exchange pages before any test opens the
    // window.
    void SetUp() override
    {
        AdminTest::SetUp();
        // The base fixture may skip, for example when an engine is not available; returning keeps
        // the lookups below from running against no database.
        if (IsSkipped())
            return;
        adminId = db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong();
        registerExchangePages();
    }
    // Opens the messages window as the menu does and runs `inside` while it is shown.
    void openMessages(const std::function<void(payam &)> &inside)
    {
        // The handler is consumed by the next dialog shown and casts it to the messages window.
        // After `inside` runs, reject closes the window, so no test leaves it open.
        user().dialogs.push_back([inside](QDialog &d) {
            inside(static_cast<payam &>(d));
            d.reject();
            return 0;
        });
        // Triggering the menu action shows the window modally, which runs the queued handler.
        windows::get<main>().trigger("N11");
    }
    // `where` is spliced into the SQL as raw text, while `values` bind to its ? placeholders. With
    // no arguments it counts every message.
    int messages(const QString &where = "1=1", const QVariantList &values = {})
    {
        return db().scalar("SELECT COUNT(*) FROM payamha WHERE " + where, values).toInt();
    }
    // Stores the subject as the encoded text as well, so the memo shows the subject. An empty
    // `shown` leaves the message unread. Returns the new row's id.
    qint64 store(qint64 from, qint64 to, const QString &subject, const QString &shown = {})
    {
        return db().insert("INSERT INTO payamha (send_prs_id, rec_prs_id, send_dat, show_dat, mozo, cmt) "
                           "VALUES (?, ?, '1403/01/01', ?, ?, ?)",
                           {from, to, shown, subject, encodeMessageText(subject)});
    }
    qint64 adminId = 0;
};

TEST_P(MessagesTest, SendingGoesToTheTickedUsersByIdOncePerDay)
{
    // Two users with the same label, one without a group.
    const qint64 a = addUser("a-user", hashPassword("pw"));
    const qint64 b = addUser("b-user", hashPassword("pw"));
    // Both users get the same name and no group, so only their ids tell them apart in the
    // recipient list.
    db().exec("UPDATE users SET nam = 'same', ostan = NULL, semat = NULL WHERE id IN (?, ?)", {a, b});
    // Registers one subject under the message-subject title, which is why the subject box holds
    // exactly one entry.
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {QStringLiteral("موضوع پيام"), "meeting"});
    session() = Session{"admin", "ostan", adminId, {}};
    openMessages([&](payam &w) {
        // Three entries: the administrator and the two new users.
        EXPECT_EQ(w.prs_list->count(), 3);
        EXPECT_EQ(w.mozo->count(), 1);
        // The recipient filter is enabled for the administrator; the next test shows it disabled
        // for an ordinary user.
        EXPECT_TRUE(w.girande->isEnabled());
        tick(w, a);
        tick(w, b);
        w.mozo->setEditText("meeting");
        w.cmt->setPlainText(QStringLiteral("متن پیام'"));  // Persian yeh typed
        w.send();
        // Both recipients already got this subject today, so this send writes nothing and reports
        // two duplicates.
        w.send();  // the same subject again today
        w.mozo->setEditText("other");
        // Checking and then unchecking CheckBox1 leaves nobody ticked, so the third send has no
        // recipient at all.
        w.CheckBox1->setChecked(true);
        w.CheckBox1->setChecked(false);
        w.send();  // nobody ticked
    });
    // One report per send, in order: {2,0}, then {0,2}, then {0,0}.
    EXPECT_EQ(user().messageTexts(), (QStringList{sendReport({2, 0}), sendReport({0, 2}), sendReport({0, 0})}));
    // Only the first send wrote rows: one for each ticked user.
    EXPECT_EQ(messages(), 2);
    EXPECT_EQ(messages("rec_prs_id = ?", {a}), 1);
    EXPECT_EQ(messages("rec_prs_id = ?", {b}), 1);
    const auto rows = db().rows("SELECT send_prs_id, send_dat, show_dat, cmt FROM payamha");
    for (const Row &r : rows) {
        EXPECT_EQ(r["send_prs_id"].toLongLong(), adminId);
        EXPECT_EQ(r["send_dat"].toString(), jalaliToday());
        EXPECT_EQ(r["show_dat"].toString(), "");
        // The text comes back with the Arabic yeh in place of the Persian one that was typed,
        // while the trailing quote is kept as it was.
        EXPECT_EQ(decodeMessageText(r["cmt"].toByteArray()), QStringLiteral("متن پيام'"));
    }
    // An empty show date counts as unread, so a has exactly one unread message.
    EXPECT_EQ(unreadMessages(db(), a), 1);
}

TEST_P(MessagesTest, UsersSeeTheirOwnMessagesAndTheAdministratorAll)
{
    const qint64 a = addUser("a-user", hashPassword("pw"));
    const qint64 b = addUser("b-user", hashPassword("pw"));
    store(adminId, a, "to a");
    store(adminId, b, "to b");
    // An older-style row from b to a, with raw code-page bytes and an earlier date, so it sorts
    // after "to a".
    const qint64 old = db().insert("INSERT INTO payamha (send_prs_id, rec_prs_id, send_dat, show_dat, mozo, cmt) "
                                   "VALUES (?, ?, '1402/12/29', '', 'old', ?)",
                                   {b, a, oldBytes});
    session() = Session{"a-user", "ostan", a, {}};
    openMessages([&](payam &w) {
        // An ordinary user cannot filter by recipient.
        EXPECT_FALSE(w.girande->isEnabled());
        // a sees only the two messages sent to a; the message to b is hidden.
        ASSERT_EQ(w.DBGrid1->rowCount(), 2);
        EXPECT_EQ(w.DBGrid1->currentValue("mozo").toString(), "to a");  // newest first
        EXPECT_EQ(w.DBMemo1->toPlainText(), "to a");
        // Moving the current index to the second row changes the memo to that row's message.
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 3));
        EXPECT_EQ(w.DBGrid1->currentId().toLongLong(), old);
        // The code-page bytes are decoded for display.
        EXPECT_EQ(w.DBMemo1->toPlainText(), oldText);
        EXPECT_EQ(w.DBGrid1->currentValue("ferestande").toString(), "b-user");
        // Each of these two calls posts a label for one party: first the sender, then the
        // recipient.
        w.showSender();
        w.showRecipient();
    });
    EXPECT_EQ(user().messageTexts(), (QStringList{QStringLiteral("*ostan**کاربر b-user"),
                                                  QStringLiteral("*ostan**کاربر a-user")}));

    user().clear();
    session() = Session{"admin", "ostan", adminId, {}};
    openMessages([&](payam &w) {
        // The administrator sees all three messages.
        EXPECT_EQ(w.DBGrid1->rowCount(), 3);
        // Picks b in the recipient box by id, then filters to b's single message. Index 0
        // afterwards lifts the filter again.
        w.girande->setCurrentIndex(w.girande->findData(b));
        w.filterByRecipient();
        EXPECT_EQ(w.DBGrid1->rowCount(), 1);
        w.girande->setCurrentIndex(0);
        w.filterByRecipient();
        EXPECT_EQ(w.DBGrid1->rowCount(), 3);
    });
}

TEST_P(MessagesTest, OnlyTheAdministratorDeletes)
{
    const qint64 a = addUser("a-user", hashPassword("pw"));
    const qint64 read1 = store(adminId, a, "1", "1403/01/02");
    const qint64 read2 = store(adminId, a, "2", "1403/01/02");
    const qint64 unread = store(adminId, a, "3");
    // A read message sent to the administrator; it is the one deleteAllRead removes later.
    store(a, adminId, "4", "1403/01/03");

    session() = Session{"a-user", "admin", a, {}};  // the level does not matter, the name does
    openMessages([&](payam &w) {
        select(w, {read1, read2, unread});
        // The three delete actions, each refused with the same text and nothing removed.
        w.N2->trigger();
        w.N5->trigger();
        w.N6->trigger();
    });
    EXPECT_EQ(user().messageTexts(), QStringList(3, adminOnlyMessage));
    EXPECT_EQ(messages(), 4);

    user().clear();
    session() = Session{"admin", "ostan", adminId, {}};
    openMessages([&](payam &w) {
        select(w, {read1, read2, unread});
        // Of the three selected, only the two read ones go. The unread one stays, as the id check
        // below shows.
        w.deleteSelected();
        EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    });
    EXPECT_EQ(messages(), 2);
    EXPECT_EQ(messages("id = ?", {unread}), 1);

    // Removes the remaining read message, the one from a to the administrator.
    openMessages([&](payam &w) { w.deleteAllRead(); });
    EXPECT_EQ(messages(), 1);
    // Removes the current row, the unread message that was left.
    openMessages([&](payam &w) { w.deleteCurrent(); });
    EXPECT_EQ(messages(), 0);
    // One confirmation for each of the three delete calls made by the administrator.
    EXPECT_EQ(user().messageTexts(), QStringList(3, QStringLiteral("حذف شد")));

    // A message another administrator deleted meanwhile is not reported as deleted now.
    user().clear();
    store(a, adminId, "5");
    openMessages([&](payam &w) {
        ASSERT_TRUE(w.DBGrid1->currentId().isValid());
        // Removes the row behind the window's back, so deleteCurrent finds nothing to delete.
        db().exec("DELETE FROM payamha");
        w.deleteCurrent();
    });
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
}

TEST_P(MessagesTest, UnreadMessagesStarTheMenuUntilRead)
{
    addUser("clerk", hashPassword("pw"));
    const qint64 clerk = db().scalar("SELECT id FROM users WHERE us = 'clerk'").toLongLong();
    // Sends one unread message to the clerk before the clerk logs in.
    sendMessage(db(), adminId, {clerk}, "hello", "text", "1403/02/02");
    login &l = windows::get<login>();
    l.us->setText("clerk");
    l.ps->setText("pw");
    ASSERT_TRUE(l.logIn());
    main &menu = windows::get<main>();
    // The menu caption carries a star while the clerk has an unread message.
    EXPECT_EQ(menu.N11->text(), QStringLiteral("پيام*"));

    openMessages([](payam &) {});  // looked at, not marked
    EXPECT_EQ(menu.N11->text(), QStringLiteral("پيام*"));
    // N1 marks the message read: it stamps today's date, and the star goes.
    openMessages([](payam &w) { w.N1->trigger(); });
    EXPECT_EQ(menu.N11->text(), QStringLiteral("پيام"));
    EXPECT_EQ(db().scalar("SELECT show_dat FROM payamha").toString(), jalaliToday());
    EXPECT_EQ(unreadMessages(db(), clerk), 0);
    // Hides the menu so that it does not stay shown after the test.
    menu.hide();
}

// Runs every MessagesTest case once per engine and names each instance with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, MessagesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
