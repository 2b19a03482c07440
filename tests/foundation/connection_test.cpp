/*
 * Tests connecting at login, the server settings window and the messages shown when connecting
 * fails. User interaction goes through test::user(): queued dialog callbacks answer the dialogs in
 * order, and messages and shownDialogs record what the person saw. ConnectionTest runs each case
 * on SQLite and PostgreSQL through TestDatabase, skips engines that are not available, and closes
 * both dm() connections after each case. The string constants hold the exact message texts the
 * checks compare against.
 */
#include "connection.h"
#include "dm.h"
#include "login.h"
#include "scripted.h"
#include "server.h"
#include "test_db.h"
#include "windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::TestDatabase;
using bv::test::user;

namespace {
// A quote character is joined into the middle of the expected missing-settings text.
const QString settingsMissing = QStringLiteral("لطفا") + QLatin1Char('"')
    + QStringLiteral(" ابتدا تنظيمات اتصال به بانک اطلاعاتي را انجام دهيد");
const QString settingsWrong =
    QStringLiteral("تنظيمات اتصال به بانک اطلاعاتي اشتباه انجام شده است، لطفا با مدير شبکه تماس حاصل کنيد");
const QString internetFailed = QStringLiteral("از اتصال خود به اينترنت مطمئن شويد");

// Fills the settings window as a person would and confirms.
int fillSettings(QDialog &dialog, const TestDatabase &main, const TestDatabase *contracts)
{
    // The cast relies on the dialog passed in being the server settings window.
    auto &w = static_cast<server &>(dialog);
    w.SqlServerName->setText(main.serverText());
    // Empty parameters are replaced with fixed text because the window refuses empty required
    // values and would not store anything.
    w.DataBase->setText(main.params().database.isEmpty() ? QStringLiteral("Borvinat") : main.params().database);
    w.UserName->setText(main.params().user.isEmpty() ? QStringLiteral("sa") : main.params().user);
    w.Password->setText(main.params().password.isEmpty() ? QStringLiteral("x") : main.params().password);
    (main.engine() == Engine::SQLite ? w.rbSQLite : w.rbPostgreSQL)->setChecked(true);
    if (contracts) {
        w.SqlServerName2->setText(contracts->serverText());
        w.DataBase2->setText(contracts->params().database);
        w.UserName2->setText(contracts->params().user);
        w.Password2->setText(contracts->params().password);
        (contracts->engine() == Engine::SQLite ? w.rbSQLite2 : w.rbPostgreSQL2)->setChecked(true);
    } else {
        // Without a contracts database, the second side uses rbWindows2 with no server, which
        // later leaves the contracts connection closed.
        w.rbWindows2->setChecked(true);
        w.SqlServerName2->clear();
    }
    // confirm validates and stores the settings; the dialog's result is handed back to whatever
    // showed the dialog.
    w.confirm();
    return dialog.result();
}

login &loginWindow()
{
    return windows::get<login>();
}
}  // namespace

class ConnectionTest : public ::testing::TestWithParam<Engine> {
protected:
    // Skips the case when the engine under test is not available.
    void SetUp() override { BV_REQUIRE_ENGINE(GetParam()); }
    void TearDown() override
    {
        // Both connections are closed so the next case starts from closed connections.
        dm().main().close();
        dm().contracts().close();
    }
};

TEST_P(ConnectionTest, FirstStartAsksForSettingsThenConnects)
{
    TestDatabase database(GetParam());
    // With no stored settings, connecting fails with one Confirm-kind message and shows the
    // first_start dialog.
    EXPECT_FALSE(loginWindow().connectDatabase());
    ASSERT_EQ(user().messages.size(), 1u);
    EXPECT_EQ(user().messages[0].text, settingsMissing);
    EXPECT_EQ(user().messages[0].kind, MessageKind::Confirm);
    // The login window then offers the first start's ways on, the server among them.
    ASSERT_EQ(user().shownDialogs, QStringList{"first_start"});

    // The settings window shows its defaults before anything is stored.
    server settings;
    settings.loadFromConfig();
    EXPECT_EQ(settings.DataBase->text(), "Borvinat");
    EXPECT_EQ(settings.DataBase2->text(), "protocol");
    EXPECT_EQ(settings.UserName->text(), "sa");
    EXPECT_EQ(settings.Password->text(), "");

    if (GetParam() == Engine::SQLite) {
        // An embedded database must exist; a missing file is not created silently.
        Db probe(QStringLiteral("probe"));
        // Opening through TestDatabase makes the embedded file exist before the settings point at
        // it.
        database.open(probe);
        probe.close();
    }
    user().clear();
    // The queued callback answers the dialog that showServerSettings opens.
    user().dialogs.push_back([&](QDialog &d) { return fillSettings(d, database, nullptr); });
    showServerSettings();
    EXPECT_TRUE(user().messages.empty());

    EXPECT_TRUE(loginWindow().connectDatabase());
    EXPECT_TRUE(dm().main().isOpen());
    EXPECT_FALSE(dm().contracts().isOpen());  // Windows authentication has no server here
}

TEST_P(ConnectionTest, UnreachableContractsRegisterFailsTheAttempt)
{
    TestDatabase database(GetParam());
    Db probe(QStringLiteral("probe"));
    // Opening and closing a probe makes sure the main database exists before the configuration
    // points at it.
    database.open(probe);
    probe.close();
    ConnectionConfig config;
    config.write({{"BorvinatSqlServerName", database.serverText()},
                  {"BorvinatDataBase", database.params().database},
                  {"BorvinatAuthentication", database.authentication()},
                  {"BorvinatUserName", database.params().user},
                  {"BorvinatPassword", scramble(database.params().password)},
                  {"protocolSqlServerName", "127.0.0.1:1"},
                  {"protocolDataBase", "protocol"},
                  {"protocolAuthentication", "PostgreSQL"},
                  {"protocolUserName", "nobody"},
                  {"protocolPassword", scramble("x")}});
    // The whole attempt is reported as a failure even though the main connection stays open; the
    // server dialog is shown again.
    EXPECT_FALSE(loginWindow().connectDatabase());
    EXPECT_TRUE(dm().main().isOpen());
    EXPECT_EQ(user().messageTexts(), QStringList{settingsWrong});
    EXPECT_EQ(user().shownDialogs, QStringList{"server"});

    // A contracts authentication of no known kind leaves the register closed, silently.
    user().clear();
    // Writing only this key keeps the other stored values, so the main connection still succeeds.
    config.write({{"protocolAuthentication", ""}});
    EXPECT_TRUE(loginWindow().connectDatabase());
    EXPECT_FALSE(dm().contracts().isOpen());
    EXPECT_TRUE(user().messages.empty());
}

TEST_P(ConnectionTest, ContractsRegisterOnAnyEngine)
{
    TestDatabase main(GetParam());
    TestDatabase contracts(GetParam());
    // Both databases are created before the settings window points at them.
    for (const TestDatabase *d : {&main, &contracts}) {
        Db probe(QStringLiteral("probe"));
        d->open(probe);
        probe.close();
    }
    user().dialogs.push_back([&](QDialog &d) { return fillSettings(d, main, &contracts); });
    showServerSettings();
    EXPECT_TRUE(loginWindow().connectDatabase());
    EXPECT_TRUE(dm().contracts().isOpen());
}

// The test names take their engine suffix from engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });

TEST(Connection, MissingOrUnknownMainAuthenticationIsAFailure)
{
    ConnectionConfig config;
    // Only a server name and an unrecognised authentication kind are stored for the main database.
    config.write({{"BorvinatSqlServerName", "x"}, {"BorvinatAuthentication", "Something"}});
    EXPECT_FALSE(loginWindow().connectDatabase());
    EXPECT_EQ(user().messageTexts(), QStringList{settingsWrong});
    EXPECT_EQ(user().shownDialogs, QStringList{"server"});
}

TEST(Connection, MissingSqliteFileIsRefused)
{
    QTemporaryDir dir;
    ConnectionConfig config;
    // The file is absent; connecting is refused, and the later check confirms that no file was
    // created.
    config.write({{"BorvinatSqlServerName", dir.filePath("absent.sqlite")}, {"BorvinatAuthentication", "SQLite"}});
    EXPECT_FALSE(loginWindow().connectDatabase());
    EXPECT_EQ(user().messageTexts(), QStringList{settingsWrong});
    EXPECT_FALSE(QFile::exists(dir.filePath("absent.sqlite")));
}

TEST(Connection, AccessWithoutSystemTypeGivesTheAccessMessage)
{
    ConnectionConfig config;
    // For the Access authentication kind with a path that does not exist, a specific message is
    // expected instead of settingsWrong.
    config.write({{"BorvinatSqlServerName", "/nowhere/b.mdb"}, {"BorvinatAuthentication", "Access"}});
    EXPECT_FALSE(loginWindow().connectDatabase());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("فايل اكسس يافت نشد")});
}

TEST(Connection, InternetModeReadsNothingOfTheLocalConfiguration)
{
    QTemporaryDir dir;
    ConnectionConfig config;
    // A working local configuration: Internet mode must not use it.
    config.write({{"BorvinatSqlServerName", dir.filePath("local.sqlite")}, {"BorvinatAuthentication", "SQLite"}});
    // In Internet mode the local configuration is ignored: the failure is internetFailed, no
    // dialog is shown and neither connection opens.
    loginWindow().rbInternet->setChecked(true);
    EXPECT_FALSE(loginWindow().connectDatabase());
    // The local choice on the login window is restored right after the attempt, before the checks.
    loginWindow().rbLocal->setChecked(true);
    EXPECT_EQ(user().messageTexts(), QStringList{internetFailed});
    EXPECT_TRUE(user().shownDialogs.empty());
    EXPECT_FALSE(dm().main().isOpen());
    EXPECT_FALSE(dm().contracts().isOpen());
}

TEST(ServerWindow, RequiredValuesInOrder)
{
    // With every box cleared, each confirm reports only the first missing value, so four confirms
    // give server, database, user and password in that order, and nothing is stored.
    server &w = windows::get<server>();
    w.SqlServerName->clear();
    w.DataBase->clear();
    w.UserName->clear();
    w.Password->clear();
    w.rbSQL->setChecked(true);
    w.confirm();
    w.SqlServerName->setText("srv");
    w.confirm();
    w.DataBase->setText("db");
    w.confirm();
    w.UserName->setText("u");
    w.confirm();
    EXPECT_EQ(user().messageTexts(),
              (QStringList{QStringLiteral("نام سرور را وارد نمائيد"), QStringLiteral("نام ديتابيس را وارد نمائيد"),
                           QStringLiteral("کلمه کاربري را وارد نمائيد"), QStringLiteral("رمز عبور را وارد نمائيد")}));
    EXPECT_EQ(user().messages[0].kind, MessageKind::Confirm);
    EXPECT_FALSE(ConnectionConfig().exists());

    // Once the password is filled in, confirm stores the rbSQL authentication, a password that
    // storedPassword reads back, and whatever the second database box holds.
    w.Password->setText("pw");
    w.confirm();
    ConnectionConfig config;
    EXPECT_EQ(config.value("BorvinatAuthentication"), "SQL Server");
    EXPECT_EQ(storedPassword(config, "Borvinat"), "pw");
    EXPECT_EQ(config.value("ProtocolDataBase"), w.DataBase2->text());
}

TEST(ServerWindow, ShowingLoadsStoredValues)
{
    ConnectionConfig config;
    config.write({{"BorvinatSqlServerName", "s1"},
                  {"BorvinatDataBase", "d1"},
                  {"BorvinatAuthentication", "Windows"},
                  {"BorvinatUserName", "u1"},
                  {"BorvinatPassword", scramble("hidden")},
                  {"protocolSqlServerName", "s2"},
                  {"protocolAuthentication", "SQL Server"},
                  {"protocolPassword", scramble("shown")}});
    server &w = windows::get<server>();
    // The box is given text first to show that loading under Windows authentication leaves the
    // main password alone.
    w.Password->setText("kept");
    w.loadFromConfig();
    EXPECT_EQ(w.SqlServerName->text(), "s1");
    EXPECT_EQ(w.Password->text(), "kept");  // Windows authentication: the box keeps its text
    EXPECT_TRUE(w.rbWindows->isChecked());
    // The second side uses password authentication, so its password is loaded and unscrambled.
    EXPECT_EQ(w.Password2->text(), "shown");
    EXPECT_TRUE(w.rbSQL2->isChecked());

    // The change-database link fills the main password whatever the authentication.
    w.prefillMainFromConfig();
    EXPECT_EQ(w.Password->text(), "hidden");
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مسير بانك اطلاعاتي را مي توانيد تغيير دهيد"));
}
