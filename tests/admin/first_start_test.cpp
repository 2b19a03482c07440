// The first start on a fresh configuration: each of its three ways ends at the
// login window with the connection saved, and the login then goes through.
#include "accounts.h"
#include "admin_fixture.h"
#include "first_start.h"
#include "localoffice.h"
#include "main_window.h"
#include "sample.h"
#include "sample_office.h"
#include "server.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

using namespace bv;
using bv::test::logInAs;
using bv::test::TestDatabase;
using bv::test::user;

namespace {
// Expected whenever a login is tried with no saved connection; the first test shows it comes
// before the first start window. It is joined from two pieces around a double-quote character, so
// it must match the program's text exactly.
const QString settingsMissing = QStringLiteral("لطفا") + QLatin1Char('"')
    + QStringLiteral(" ابتدا تنظيمات اتصال به بانک اطلاعاتي را انجام دهيد");

// Chooses a way in the first start window and presses "ادامه".
void choose(QRadioButton *first_start::*way, const QString &password = {}, const QString &repeated = {})
{
    // The handler is replayed for the next dialog user() shows, and its return value becomes that
    // dialog's outcome. Queued handlers are used in order, so choose() must be called before the
    // logInAs that opens the window.
    user().dialogs.push_back([=](QDialog &d) {
        // The cast relies on this handler being consumed by the first start window and no other
        // dialog.
        auto &w = static_cast<first_start &>(d);
        // Starts from Rejected, so the window counts as accepted only if proceed() itself accepts
        // it, for example not on mismatched or empty passwords.
        d.setResult(QDialog::Rejected);
        (w.*way)->setChecked(true);
        w.AdminPassword->setText(password);
        w.AdminPassword2->setText(repeated);
        // Both password fields are set before proceed(); the empty defaults stand for leaving them
        // blank, as the sample and server ways do.
        w.proceed();
        return d.result();
    });
}

// A plain fixture that opens no database of its own, unlike AdminTest, so the first login finds
// nothing configured.
class FirstStart : public ::testing::Test {
protected:
    // Closes both the main and contracts databases, so the next test reaches the first start again
    // from closed connections.
    void TearDown() override
    {
        windows::get<main>().hide();
        dm().main().close();
        dm().contracts().close();
    }
    // windows::get returns one shared login window, so the user name filled in by a first start
    // can be read here.
    login &loginWindow() { return windows::get<login>(); }
};
}  // namespace

TEST_F(FirstStart, OfferedWhileNothingIsConfigured)
{
    // The password does not matter: the login stops at the missing connection before checking any
    // credentials.
    EXPECT_FALSE(logInAs("admin", "x"));
    EXPECT_EQ(user().messageTexts(), QStringList{settingsMissing});
    EXPECT_EQ(user().shownDialogs, QStringList{"first_start"});
    EXPECT_FALSE(ConnectionConfig().exists());  // closed without a choice: nothing saved

    // Mismatched or missing passwords make no database.
    user().clear();
    // Two handlers for two logins. Each login shows settingsMissing and then the window's own
    // complaint, which gives the four messages checked below, in this order.
    choose(&first_start::rbLocal, "s3cret", "s3crex");
    choose(&first_start::rbLocal);
    EXPECT_FALSE(logInAs("", ""));
    EXPECT_FALSE(logInAs("", ""));
    EXPECT_EQ(user().messageTexts(),
              (QStringList{settingsMissing, QStringLiteral("كلمه عبور و تكرار آن يكي نيست"), settingsMissing,
                           QStringLiteral("رمز عبور را وارد نمائيد")}));
    EXPECT_FALSE(ConnectionConfig().exists());
    // A refused choice leaves no SQLite file in the user data folder.
    EXPECT_TRUE(QDir(userDataFolder()).entryList({"*.sqlite*"}).isEmpty());
}

TEST_F(FirstStart, ANewDatabaseOnThisComputer)
{
    // The repeat differs only in the script of its digit (Persian ۱ against Latin 1) and is still
    // accepted. The later login with the Latin form succeeds, so both are taken as the same
    // password.
    choose(&first_start::rbLocal, QStringLiteral("رمز۱"), QStringLiteral("رمز1"));
    EXPECT_FALSE(logInAs("", ""));
    // Two messages: settingsMissing, then the notice that the new database was made.
    ASSERT_EQ(user().messages.size(), 2u) << user().lastMessage().toStdString();
    EXPECT_TRUE(user().lastMessage().startsWith(QStringLiteral("بانك اطلاعاتي تازه ساخته شد")));
    // What to do next: villages, lookup lists, then the accounts with their counties.
    for (const QString &step : {QStringLiteral("«آبادي ها»"), QStringLiteral("«تنظيمات»"), QStringLiteral("«کاربران»"),
                                QStringLiteral("شهرستان هايي")})
        EXPECT_TRUE(user().lastMessage().contains(step)) << step.toStdString();
    EXPECT_EQ(loginWindow().us->text(), "admin");

    // For the local way, the saved server name is the path of the database file.
    const QString file = ConnectionConfig().value("BorvinatSqlServerName");
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(userDataFolder()).absolutePath());
    EXPECT_TRUE(QFileInfo(file).isFile());
    // No file with the .new suffix is left beside it.
    EXPECT_FALSE(QFileInfo::exists(file + ".new"));
    EXPECT_EQ(ConnectionConfig().value("BorvinatAuthentication"), "SQLite");

    user().clear();
    EXPECT_TRUE(logInAs("admin", QStringLiteral("رمز1")));
    EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();
    // A new local database opens no contracts database, unlike the sample office.
    EXPECT_FALSE(dm().contracts().isOpen());
    EXPECT_TRUE(isPasswordHash(dm().main().scalar("SELECT ps FROM users WHERE us = 'admin'").toString()));
    // The administrator sees every county: no county scope narrows its lists.
    EXPECT_EQ(session().level, "admin");
    Conditions scope(dm().main().dialect());
    addCountyScope(scope, session());
    // An empty scope means no condition limits the admin's lists.
    EXPECT_TRUE(scope.values().isEmpty()) << scope.where().toStdString();
    // An empty office: every page open to its administrator, the lookup lists first.
    const auto rights = loadRights(dm().main(), session().prsId);
    // One rights entry per page key: the administrator of a fresh office gets every page.
    EXPECT_EQ(rights.size(), pageKeys().size());
    EXPECT_TRUE(rights.at("seting").insert);
    EXPECT_EQ(dm().main().scalar("SELECT COUNT(*) FROM setting").toInt(), 0);
}

TEST_F(FirstStart, TheSampleOffice)
{
    // The sample maker is installed only for this choice and cleared right after the login, so
    // later tests never inherit it.
    setSampleOfficeMaker({&sample::makeOffice, sample::adminPassword});
    choose(&first_start::rbSample);
    EXPECT_FALSE(logInAs("", ""));
    setSampleOfficeMaker({});
    EXPECT_EQ(user().lastMessage(),
              QStringLiteral("دفتر نمونه آماده است؛ با نام كاربري admin و كلمه عبور borvinat وارد شويد"));
    EXPECT_EQ(loginWindow().us->text(), "admin");
    EXPECT_TRUE(ConnectionConfig().value("BorvinatSqlServerName").startsWith(userDataFolder()));

    user().clear();
    loginWindow().ps->setText(sample::adminPassword);
    // This logs in through the window directly, with the user name the first start already filled
    // in.
    EXPECT_TRUE(loginWindow().logIn());
    // The sample office opens the contracts database as well and fills both databases.
    EXPECT_TRUE(dm().contracts().isOpen());
    EXPECT_GT(dm().main().scalar("SELECT COUNT(*) FROM naghshe").toInt(), 0);
    EXPECT_GT(dm().contracts().scalar("SELECT COUNT(*) FROM prot").toInt(), 0);
}

TEST_F(FirstStart, TheOfficeServer)
{
    // A separate SQLite database that is given a schema and the admin password "adminpw" through a
    // scoped connection. That connection closes before the first start, so the program opens the
    // database itself.
    TestDatabase office(Engine::SQLite);
    {
        Db probe(QStringLiteral("probe"));
        office.open(probe);
        buildSchema(probe, [] { return std::optional<QString>(QStringLiteral("adminpw")); });
    }
    choose(&first_start::rbServer);
    // The server window follows the first start, so this handler is queued second. It points at
    // the prepared file, chooses SQLite, and clears the second server name.
    user().dialogs.push_back([&](QDialog &d) {
        auto &w = static_cast<server &>(d);
        w.SqlServerName->setText(office.serverText());
        w.rbSQLite->setChecked(true);
        w.SqlServerName2->clear();
        w.rbWindows2->setChecked(true);
        w.confirm();
        return d.result();
    });
    // Still refused: the two windows only save the connection. The second login then succeeds with
    // no message.
    EXPECT_FALSE(logInAs("admin", "adminpw"));
    EXPECT_EQ(user().shownDialogs, (QStringList{"first_start", "server"}));
    EXPECT_EQ(ConnectionConfig().value("BorvinatSqlServerName"), office.serverText());
    user().clear();
    EXPECT_TRUE(logInAs("admin", "adminpw"));
    EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();
}
