/*
 * Runs each login test on both SQLite and PostgreSQL through AdminTest. A test drives logInAs or
 * the shared login window, then checks what user() recorded (messages, shown dialogs, suggested
 * and opened files), the session, the log table and the stored connection settings. user() is
 * cleared between phases, so each check sees only what the last step produced. Every test whose
 * login succeeds hides the main window before it ends.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "change_pass.h"
#include "connection.h"
#include "fakekeyring.h"
#include "login.h"
#include "main_window.h"
#include "windows.h"

#include <QLineEdit>

using namespace bv;
using bv::test::AdminTest;
using bv::test::fakeKeyring;
using bv::test::logInAs;
using bv::test::user;

namespace {
// The refusal shown for a wrong name or password.
const QString wrong = QStringLiteral("کلمه يا رمز عبور اشتباه است");
// The log comment written for each successful login; logRows counts rows that carry it.
const QString success = QStringLiteral("ورود موفق به نرم افزار");
}  // namespace

class LoginTest : public AdminTest {};

TEST_P(LoginTest, AdministratorLogsInAndTheLoginIsLogged)
{
    ASSERT_TRUE(logInAs("admin", "adminpw"));
    EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();
    EXPECT_TRUE(windows::get<main>().isVisible());
    EXPECT_EQ(session().karbar, "admin");
    EXPECT_EQ(session().level, "admin");  // the administrator the builder seeds sees every county
    EXPECT_EQ(logRows(success), 1);
    EXPECT_EQ(db().scalar("SELECT karbar FROM log").toString(), "admin");
    // The menu label has no unread mark here; compare UnreadMessagesMarkTheMenu.
    EXPECT_EQ(windows::get<main>().N11->text(), QStringLiteral("پيام"));
    // The next start offers the same user name.
    EXPECT_EQ(rememberedUser(), "admin");
    windows::get<main>().hide();
}

TEST_P(LoginTest, WrongPasswordAndInactiveAccountsAreRefused)
{
    EXPECT_FALSE(logInAs("admin", "nope"));
    EXPECT_EQ(user().messageTexts(), QStringList{wrong});
    // The status differs from an active one only by a trailing space, and this account is still
    // refused as inactive.
    addUser("1234567890", hashPassword("pw"), QStringLiteral("فعال "));
    user().clear();
    EXPECT_FALSE(logInAs("1234567890", "pw"));
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("کاربر شما غير فعال شده است")});
    // Neither refusal, wrong password nor inactive account, writes a log row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log").toInt(), 0);
    EXPECT_FALSE(session().loggedIn());
}

TEST_P(LoginTest, OldVersionIsRefusedWithItsLogRowAndTheProgramOffered)
{
    addUser("clerk", hashPassword("pw"));
    // Sets the administrator's version to '2', above the '1' that the admin's own login writes
    // back below, so the clerk's login is refused as an old version.
    db().exec("UPDATE users SET ver = '2' WHERE us = 'admin'");
    // A zamaem row with this comment and a .zip type supplies the newer program. The clerk is
    // asked where to save it.
    db().exec("INSERT INTO zamaem (cmt, ramz, pictype, pic) VALUES (?, '', ?, ?)",
              {QStringLiteral("آخرين نسخه نرم افزار"), ".zip", QByteArray("PK-new-program")});
    QTemporaryDir dir;
    // The answer to the save prompt is given without an extension, and the program appends the
    // row's pictype.
    user().files.push_back(dir.filePath("Borvinat1403_01_01"));
    EXPECT_FALSE(logInAs("clerk", "pw"));
    ASSERT_EQ(user().messages.size(), 1u);
    EXPECT_TRUE(user().messages[0].text.startsWith(QStringLiteral("اين نسخه قديمي است و قابل اجرا نيست")));
    EXPECT_EQ(logRows(QStringLiteral("ورود ناموفق به نرم افزار بدليل استفاده از نسخه قديمي")), 1);
    EXPECT_EQ(logRows(success), 0);
    QFile saved(dir.filePath("Borvinat1403_01_01.zip"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("PK-new-program"));
    // The downloaded program is written to disk but never opened.
    EXPECT_TRUE(user().opened.isEmpty());  // saved only, never run

    // The administrator's own login resets the gate.
    user().clear();
    EXPECT_TRUE(logInAs("admin", "adminpw"));
    EXPECT_EQ(db().scalar("SELECT ver FROM users WHERE us = 'admin'").toString(), "1");
    windows::get<main>().hide();
}

TEST_P(LoginTest, NoVersionGateWithoutANumericAdministratorVersion)
{
    addUser("clerk", hashPassword("pw"));
    // With no row named admin there is no administrator version to compare, so the clerk gets in.
    db().exec("UPDATE users SET us = 'root' WHERE us = 'admin'");
    EXPECT_TRUE(logInAs("clerk", "pw"));
    windows::get<main>().hide();
}

TEST_P(LoginTest, PlainTextPasswordsAreRehashedAtLogin)
{
    // Quotes, a semicolon and Persian text, stored as plain text, check that comparing and
    // rehashing keep the password intact.
    const QString tricky = QStringLiteral("a'b\"c; رمز");
    addUser("legacy", tricky);
    EXPECT_TRUE(logInAs("legacy", tricky));
    const QString stored = db().scalar("SELECT ps FROM users WHERE us = 'legacy'").toString();
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(verifyPassword(tricky, stored));
    // Hashes carry the pbkdf2-sha256$ prefix. After this login no row is left without it, the
    // seeded admin included.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM users WHERE ps NOT LIKE 'pbkdf2-sha256$%'").toInt(), 0);
    windows::get<main>().hide();
    user().clear();
    // The second login checks the password against the new hash.
    EXPECT_TRUE(logInAs("legacy", tricky));
    windows::get<main>().hide();
}

TEST_P(LoginTest, NameAndPasswordTypedWithPersianDigitsOrYeh)
{
    addUser("0012345678", hashPassword("pw7"));
    // Spaces around the name and Persian digits in both fields are trimmed and turned into Latin
    // digits. The session and the remembered user both hold the Latin form.
    EXPECT_TRUE(logInAs(QStringLiteral(" ۰۰۱۲۳۴۵۶۷۸ "), QStringLiteral("pw۷")));
    EXPECT_EQ(session().karbar, "0012345678");
    EXPECT_EQ(rememberedUser(), "0012345678");
    windows::get<main>().hide();

    // A plain password of an older database, stored with the Arabic yeh.
    addUser("legacy", QStringLiteral("علي"));
    user().clear();
    EXPECT_TRUE(logInAs("legacy", QStringLiteral("علی")));
    windows::get<main>().hide();
    user().clear();
    EXPECT_TRUE(logInAs("legacy", QStringLiteral("علي")));
    windows::get<main>().hide();
    user().clear();
    EXPECT_FALSE(logInAs("legacy", QStringLiteral("علیی")));
    EXPECT_EQ(user().messageTexts(), QStringList{wrong});
}

TEST_P(LoginTest, UnreadMessagesMarkTheMenu)
{
    const qint64 me = db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong();
    // A message sent to oneself with an empty show_dat counts as unread.
    db().exec("INSERT INTO payamha (send_prs_id, rec_prs_id, send_dat, show_dat, mozo) VALUES (?, ?, ?, '', ?)",
              {me, me, "1403/01/01", "x"});
    EXPECT_TRUE(logInAs("admin", "adminpw"));
    EXPECT_EQ(windows::get<main>().N11->text(), QStringLiteral("پيام*"));
    windows::get<main>().hide();
}

TEST_P(LoginTest, FontHelpIsSavedWhereTheClerkChoosesAndOpened)
{
    login &w = windows::get<login>();
    // Without the help row in zamaem, the call shows, asks and opens nothing.
    w.fontHelp();
    EXPECT_TRUE(user().opened.isEmpty());  // no such document: nothing happens
    EXPECT_TRUE(user().messages.empty());
    EXPECT_TRUE(user().suggestedNames.isEmpty());
    db().exec("INSERT INTO zamaem (cmt, ramz, pictype, pic) VALUES (?, '', '.pdf', ?)",
              {QStringLiteral("راهنمايي حل مشکل نمايش فونت ها"), QByteArray("%PDF-help")});
    QTemporaryDir dir;
    // The answer has no extension; the program adds .pdf, writes the stored bytes and opens that
    // file.
    user().files = {dir.filePath("help")};
    w.fontHelp();
    EXPECT_EQ(user().suggestedNames, QStringList{"Borvinat_Language_Help"});
    ASSERT_EQ(user().opened, QStringList{dir.filePath("help.pdf")});
    QFile opened(user().opened[0]);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), QByteArray("%PDF-help"));
    // A cancelled choice saves and opens nothing.
    w.fontHelp();
    EXPECT_EQ(user().opened.size(), 1);
    EXPECT_EQ(user().suggestedNames.size(), 2);
}

TEST_P(LoginTest, ChangingThePassword)
{
    login &w = windows::get<login>();
    w.us->setText("admin");
    w.ps->setText("wrong");
    // The name and password typed in the login window are checked before the change window opens.
    w.changePassword();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("كلمه و رمز عبور را در صفحه فعلي درست وارد نماييد")});

    user().clear();
    w.ps->setText("adminpw");
    // Three change() calls give the three messages checked below, in order. Only the third, with a
    // matching pair, succeeds; the quote in the password checks that the hash is stored as given.
    user().dialogs.push_back([](QDialog &d) {
        auto &c = static_cast<change_pass &>(d);
        c.change();  // both empty
        c.Edit1->setText("new'pw");
        c.Edit2->setText("other");
        c.change();
        c.Edit2->setText("new'pw");
        c.change();
        return d.result();
    });
    w.changePassword();
    EXPECT_EQ(user().messageTexts(),
              (QStringList{QStringLiteral("كلمه عبور صحيح نيست"), QStringLiteral("كلمه عبور جديد همخواني ندارد"),
                           QStringLiteral("كلمه عبور تغيير يافت")}));
    EXPECT_TRUE(verifyPassword("new'pw", db().scalar("SELECT ps FROM users WHERE us = 'admin'").toString()));
}

TEST_P(LoginTest, TheServerPasswordMovesIntoTheKeyringAtLogin)
{
    // Empty for an embedded database, so the keyring then holds an empty password.
    const QString password = database->params().password;  // none for an embedded database
    // Before any login, the config holds the scrambled server password.
    ASSERT_EQ(ConnectionConfig().value("BorvinatPassword"), scramble(password));
    EXPECT_FALSE(logInAs("admin", "wrong"));
    EXPECT_EQ(ConnectionConfig().value("BorvinatPassword"), scramble(password));  // moved only by a login
    ASSERT_TRUE(logInAs("admin", "adminpw"));
    windows::get<main>().hide();
    ConnectionConfig config;
    // After a successful login the config entry is emptied, and the keyring holds the password
    // under passwordKey.
    EXPECT_EQ(config.value("BorvinatPassword"), "");
    EXPECT_EQ(fakeKeyring().entries.value(passwordKey(config, "Borvinat")), password);
    // The next login reaches the server with the keyring's password.
    user().clear();
    EXPECT_TRUE(logInAs("admin", "adminpw"));
    windows::get<main>().hide();
    EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();
}

// Each test runs once per engine, named after it.
INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
