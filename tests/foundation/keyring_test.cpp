// Database passwords in the keyring: kept there by the settings window, read
// from there by the connection, moved there from an older configuration, and
// left scrambled in the file where no keyring answers.
#include "connection.h"
#include "fakekeyring.h"
#include "scripted.h"
#include "server.h"
#include "test_db.h"
#include "windows.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::fakeKeyring;
using bv::test::TestDatabase;
using bv::test::user;

namespace {
// The message expected when a connection fails for its settings; it is compared whole when a wrong
// password is typed.
const QString settingsWrong =
    QStringLiteral("تنظيمات اتصال به بانک اطلاعاتي اشتباه انجام شده است، لطفا با مدير شبکه تماس حاصل کنيد");
// The notice expected, once per run, when the keyring does not answer and passwords stay in the
// settings file.
const QString noKeyring = QStringLiteral("سرويس نگهداري رمزها (keyring) در اين نشست پاسخ نمي دهد؛ رمز بانك اطلاعاتي "
                                         "مانند گذشته در فايل تنظيمات كاربر نگهداري مي شود");

// Fills both sides of the server settings window, PostgreSQL login on the main side and the rbSQL2
// choice on the other, and confirms; confirm is what writes the settings and passwords. The second
// password is empty unless given.
void saveServer(server &w, const QString &host, const QString &password, const QString &password2 = {})
{
    w.SqlServerName->setText(host);
    w.DataBase->setText("Borvinat");
    w.UserName->setText("clerk");
    w.Password->setText(password);
    w.rbPostgreSQL->setChecked(true);
    w.SqlServerName2->setText("contracts.office");
    w.DataBase2->setText("protocol");
    w.UserName2->setText("sa");
    w.Password2->setText(password2);
    w.rbSQL2->setChecked(true);
    w.confirm();
}
}  // namespace

TEST(Keyring, SettingsKeepPasswordsThereKeyedByConnection)
{
    server &w = windows::get<server>();
    saveServer(w, "pg.office:5433", "s3cret", "c;ntracts");
    ConnectionConfig config;
    // After confirm the file keeps no password for either side; both are held in the keyring under
    // keys derived from the saved settings.
    EXPECT_EQ(config.value("BorvinatPassword"), "");
    EXPECT_EQ(config.value("ProtocolPassword"), "");
    EXPECT_EQ(fakeKeyring().entries.value(passwordKey(config, "Borvinat")), "s3cret");
    EXPECT_EQ(fakeKeyring().entries.value(passwordKey(config, "Protocol")), "c;ntracts");
    EXPECT_EQ(localParams(config, "Borvinat")->password, "s3cret");
    // The second side's password holds a semicolon, so it is wrapped in braces in the ODBC string
    // rather than splitting it.
    EXPECT_TRUE(localParams(config, "Protocol")->odbcConnectionString.contains("PWD={c;ntracts}"));

    // Showing the window again shows the kept password.
    w.Password->clear();
    w.loadFromConfig();
    EXPECT_EQ(w.Password->text(), "s3cret");

    // Another server is another connection: the old one's password is forgotten.
    const QString oldKey = passwordKey(config, "Borvinat");
    saveServer(w, "pg2.office", "other", "c;ntracts");
    EXPECT_FALSE(fakeKeyring().entries.contains(oldKey));
    EXPECT_EQ(localParams(ConnectionConfig(), "Borvinat")->password, "other");
    EXPECT_TRUE(user().messages.empty());
}

TEST(Keyring, AnOlderScrambledPasswordIsReadThenMoved)
{
    ConnectionConfig config;
    config.write({{"BorvinatSqlServerName", "pg.office"},
                  {"BorvinatDataBase", "Borvinat"},
                  {"BorvinatAuthentication", "PostgreSQL"},
                  {"BorvinatUserName", "clerk"},
                  {"BorvinatPassword", scramble("old")},
                  {"protocolSqlServerName", "contracts.office"},
                  {"protocolAuthentication", "Windows"},
                  {"protocolPassword", scramble("unused")}});
    // A stale entry of the same connection does not win over the file.
    fakeKeyring().entries.insert(passwordKey(config, "Borvinat"), "stale");
    // While the file still holds a scrambled password, reading takes it, not the keyring entry of
    // the same key.
    EXPECT_EQ(localParams(config, "Borvinat")->password, "old");

    // Moving clears the file value and stores the unscrambled one under the connection's key,
    // replacing the stale entry.
    movePasswordsToKeyring(config);
    EXPECT_EQ(ConnectionConfig().value("BorvinatPassword"), "");
    EXPECT_EQ(fakeKeyring().entries.value(passwordKey(config, "Borvinat")), "old");
    EXPECT_EQ(localParams(ConnectionConfig(), "Borvinat")->password, "old");
    // A password the connection does not log in with stays where it was.
    EXPECT_EQ(ConnectionConfig().value("ProtocolPassword"), scramble("unused"));
}

TEST(Keyring, WithoutAServiceTheFileKeepsThePasswordAndTheUserIsToldOnce)
{
    fakeKeyring().answers = false;
    server &w = windows::get<server>();
    saveServer(w, "pg.office", "s3cret");
    // Two saves without a keyring; together with the move below they must still give a single
    // notice.
    saveServer(w, "pg.office", "again");
    ConnectionConfig config;
    movePasswordsToKeyring(config);
    EXPECT_EQ(user().messageTexts(), QStringList{noKeyring});
    // The file holds the later password, scrambled.
    EXPECT_EQ(config.value("BorvinatPassword"), scramble("again"));
    EXPECT_EQ(localParams(config, "Borvinat")->password, "again");
    const auto perms = QFile::permissions(config.path());
    // The settings file holding a password is not readable by group or others, nor writable by
    // group.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup));

    // The next run of the program (a keyring installed afresh) says it no more.
    setKeyring(&fakeKeyring());
    ConnectionConfig nextRun;
    movePasswordsToKeyring(nextRun);
    saveServer(w, "pg.office", "third");
    // A newly installed keyring and a fresh configuration do not repeat the notice: the run still
    // has one message.
    EXPECT_EQ(user().messageTexts(), QStringList{noKeyring});
}

TEST(Keyring, TheTwoSidesOfOneServerKeepTheirOwnEntries)
{
    server &w = windows::get<server>();
    w.SqlServerName->setText("pg.office");
    w.DataBase->setText("Borvinat");
    w.UserName->setText("clerk");
    w.Password->setText("s3cret");
    w.rbPostgreSQL->setChecked(true);
    w.SqlServerName2->setText("pg.office");
    w.DataBase2->setText("Borvinat");
    w.UserName2->setText("clerk");
    w.Password2->setText("other");
    // Both sides name the same server, database and user, yet each gives its own password.
    w.rbPostgreSQL2->setChecked(true);
    w.confirm();
    ConnectionConfig config;
    // The key tells the two sides apart even when all their settings match.
    EXPECT_NE(passwordKey(config, "Borvinat"), passwordKey(config, "Protocol"));
    EXPECT_EQ(localParams(config, "Borvinat")->password, "s3cret");
    EXPECT_EQ(localParams(config, "Protocol")->password, "other");

    // Emptying one side's password leaves the other's.
    w.Password2->clear();
    // Clearing only the second side's password and confirming removes that side's entry and leaves
    // the first side's.
    w.confirm();
    EXPECT_EQ(localParams(ConnectionConfig(), "Borvinat")->password, "s3cret");
    EXPECT_EQ(localParams(ConnectionConfig(), "Protocol")->password, "");
}

TEST(Keyring, AnEntryBothSidesSharedBeforeIsStillRead)
{
    ConnectionConfig config;
    config.write({{"BorvinatSqlServerName", "pg.office"},
                  {"BorvinatDataBase", "Borvinat"},
                  {"BorvinatAuthentication", "PostgreSQL"},
                  {"BorvinatUserName", "clerk"}});
    // An entry under a key that names the connection but no side; reading finds it and copies it
    // under this side's own key.
    fakeKeyring().entries.insert("PostgreSQL clerk@pg.office/Borvinat", "kept");
    EXPECT_EQ(localParams(config, "Borvinat")->password, "kept");
    EXPECT_EQ(fakeKeyring().entries.value(passwordKey(config, "Borvinat")), "kept");
}

TEST(Keyring, ASilentKeyringIsSaidAndThePasswordAskedForThisRun)
{
    BV_REQUIRE_ENGINE(Engine::PostgreSQL);
    const TestDatabase database(Engine::PostgreSQL);
    ConnectionConfig config;
    config.write({{"BorvinatSqlServerName", database.serverText()},
                  {"BorvinatDataBase", database.params().database},
                  {"BorvinatAuthentication", database.authentication()},
                  {"BorvinatUserName", database.params().user}});
    // The real password goes to the keyring and the file stays empty; then the keyring stops
    // answering, so the connection has no stored password to read.
    ASSERT_TRUE(keepPassword(config, "Borvinat", database.params().password));
    ASSERT_EQ(config.value("BorvinatPassword"), "");
    fakeKeyring().answers = false;

    Db main(QStringLiteral("keyring-main")), contracts(QStringLiteral("keyring-contracts"));
    int settingsShown = 0;
    // The procedure takes the configuration, both connections and a callback counted each time the
    // settings window would be shown.
    ConnectionProcedure procedure{config, main, contracts, [&] { ++settingsShown; }};
    const QString asked = QStringLiteral("سرويس نگهداري رمزها (keyring) پاسخ نداد. رمز اتصال PostgreSQL %1@%2/%3 را "
                                         "براي همين نشست وارد كنيد")
                              .arg(database.params().user, database.serverText(), database.params().database);

    // Cancelled: nothing opens, and the settings are not blamed.
    EXPECT_FALSE(procedure.run(LoginMode::Local));
    EXPECT_EQ(user().prompts, QStringList{asked});
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(settingsShown, 0);

    // A wrong password fails as wrong settings and is asked for again next time.
    user().inputs.push_back(QStringLiteral("wrong"));
    // A wrong typed password fails like wrong settings: one settings message and one call of the
    // callback.
    EXPECT_FALSE(procedure.run(LoginMode::Local));
    EXPECT_EQ(user().messageTexts(), QStringList{settingsWrong});
    EXPECT_EQ(settingsShown, 1);

    user().clear();
    user().inputs.push_back(database.params().password);
    // The right password connects after exactly one prompt.
    EXPECT_TRUE(procedure.run(LoginMode::Local));
    EXPECT_EQ(user().prompts, QStringList{asked});
    EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();

    // Kept for the run: the next action connects without asking, and the file holds nothing.
    EXPECT_TRUE(procedure.run(LoginMode::Local));
    // The password typed earlier is held for the run, so this run connects without a new prompt.
    EXPECT_EQ(user().prompts.size(), 1);
    EXPECT_EQ(ConnectionConfig().value("BorvinatPassword"), "");
    main.close();
}
