// A database the original program made on a server, its text columns as
// narrow as it declared them: the schema builder widens what this program
// writes longer, and the old accounts log in before and after.
#include "activitylog.h"
#include "admin_fixture.h"
#include "main_window.h"

using namespace bv;
using bv::test::logInAs;
using bv::test::TestDatabase;
using bv::test::user;
using bv::schema::ColType;

namespace {
// The administration and camera tables as the original created them.
const std::vector<schema::Table> &originalTables()
{
    // Built once and shared by SetUp, which creates these tables, and by the widening test, which
    // compares each text column against the program's schema.
    static const std::vector<schema::Table> tables = {
        {"users",
         {{"id", ColType::IntIdentity},
          {"us", ColType::NVarChar, 25},
          {"ps", ColType::NVarChar, 25},
          {"ver", ColType::NVarChar, 5},
          {"lev", ColType::NVarChar, 15},
          {"ostan", ColType::NVarChar, 50},
          {"semat", ColType::NVarChar, 100},
          {"mobile", ColType::NVarChar, 20},
          {"nam", ColType::NVarChar, 100},
          {"status", ColType::NVarChar, 20}}},
        {"setting",
         {{"id", ColType::IntIdentity},
          {"component", ColType::NVarChar, 100},
          {"cmt", ColType::NVarChar, 150},
          {"def", ColType::NVarChar, 5}}},
        {"zamaem",
         {{"pk", ColType::IntIdentity},
          {"cmt", ColType::NVarChar, 200},
          {"ramz", ColType::NVarChar, 20},
          {"pictype", ColType::NVarChar, 5},
          {"pic", ColType::Image}}},
        {"log",
         {{"id", ColType::IntIdentity},
          {"karbar", ColType::NVarChar, 150},
          {"ip", ColType::NVarChar, 20},
          {"computer_name", ColType::NVarChar, 50},
          {"saat", ColType::NVarChar, 30},
          {"tarikh", ColType::NVarChar, 10},
          {"cmt", ColType::NVarChar, 200},
          {"saat_sys", ColType::DateTimeNow}}},
        {"payamha",
         {{"id", ColType::IntIdentity},
          {"send_prs_id", ColType::Int},
          {"rec_prs_id", ColType::Int},
          {"send_dat", ColType::NVarChar, 10},
          {"show_dat", ColType::NVarChar, 10},
          {"mozo", ColType::NVarChar, 100},
          {"cmt", ColType::Image}}},
        {"dastrasi",
         {{"id", ColType::IntIdentity},
          {"prs_id", ColType::Int},
          {"page_name", ColType::NVarChar, 25},
          {"darj", ColType::Bit},
          {"virayesh", ColType::Bit},
          {"hazf", ColType::Bit},
          {"namayesh", ColType::Bit}}},
        {"dastrasi2", {{"user_id", ColType::Int}, {"cmt", ColType::NVarChar, 150}}},
        {"phone",
         {{"id", ColType::BigIdentity},
          {"name", ColType::NVarChar, 100},
          {"tel", ColType::NVarChar, 40},
          {"cmt", ColType::NVarChar, 150}}},
        {"dorbin",
         {{"id", ColType::BigIdentity},
          {"city", ColType::NVarChar, 100},
          {"typ", ColType::NVarChar, 150},
          {"cod", ColType::NVarChar, 50},
          {"prs", ColType::NVarChar, 80},
          {"cmt", ColType::NVarChar, 200}}},
        {"dorbin_pic",
         {{"id", ColType::BigIdentity},
          {"dorbin_id", ColType::NVarChar, 100},
          {"dat", ColType::NVarChar, 10},
          {"cmt", ColType::NVarChar, 200},
          {"sharh", ColType::Image},
          {"pictyp", ColType::NVarChar, 5},
          {"pic", ColType::Image}}},
    };
    return tables;
}

// The columns the builder widens of those tables: this program writes longer values into them.
const QStringList narrowColumns = {"users.us", "users.ps", "zamaem.pictype", "log.computer_name", "log.cmt",
                                   "dorbin_pic.pictyp"};

// Builds the original tables in a PostgreSQL database and seeds two accounts with plain passwords
// and two more rows. It then writes the connection settings so logInAs reaches this database, and
// resets the session.
class OriginalDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(Engine::PostgreSQL);
        database = std::make_unique<TestDatabase>(Engine::PostgreSQL);
        database->open(dm().main());
        for (const schema::Table &table : originalTables())
            db().exec(db().dialect().createTable(table));
        // The original kept the passwords as typed.
        db().exec("INSERT INTO users (us, ps, ver, lev, ostan, nam, status) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {"admin", "1", "1", "ostan", QStringLiteral("مرکزي"), QStringLiteral("مدير"), QStringLiteral("فعال")});
        // insert returns the new row's id, kept in clerk.
        clerk = db().insert("INSERT INTO users (us, ps, ver, lev, ostan, nam, status) VALUES (?, ?, ?, ?, ?, ?, ?)",
                            {"0012345678", QStringLiteral("رمز۱۲"), "1", "city", QStringLiteral("مرکزي"),
                             QStringLiteral("كارشناس اراك"), QStringLiteral("فعال")});
        db().exec("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) "
                  "VALUES (1, 'karbaran', 1, 1, 1, 1)");
        // A row with Persian text that must survive widening unchanged.
        db().exec("INSERT INTO dorbin_pic (dorbin_id, dat, cmt, pictyp) VALUES ('7', '1399/01/05', ?, '.jpeg')",
                  {QStringLiteral("تحويل به اداره")});
        // The password is stored scrambled, the same way the login tests expect to find it before
        // a login.
        ConnectionConfig().write({{"BorvinatSqlServerName", database->serverText()},
                                  {"BorvinatDataBase", database->params().database},
                                  {"BorvinatAuthentication", database->authentication()},
                                  {"BorvinatUserName", database->params().user},
                                  {"BorvinatPassword", scramble(database->params().password)}});
        session() = Session{};
    }
    void TearDown() override
    {
        windows::get<main>().hide();
        dm().main().close();
    }

    const Db &db() { return dm().main(); }
    // The name is bound as a parameter, not pasted into the SQL.
    QString storedPassword(const QString &us)
    {
        return db().scalar("SELECT ps FROM users WHERE us = ?", {us}).toString();
    }

    std::unique_ptr<TestDatabase> database;
    qint64 clerk = 0;
};
}  // namespace

TEST_F(OriginalDatabase, BeforeTheBuilderTheOldAccountsLogInAndKeepTheirPasswords)
{
    // No hash fits a password column of 25 characters.
    EXPECT_EQ(storedTextWidth(db(), "users", "ps").value_or(0), 25);
    // With the column only 25 wide, logins go through while the passwords stay as typed, as the
    // two checks below show.
    EXPECT_TRUE(logInAs("admin", "1")) << user().lastMessage().toStdString();
    // Typed with Latin digits, it matches the stored Persian-digit password.
    EXPECT_TRUE(logInAs("0012345678", QStringLiteral("رمز12"))) << user().lastMessage().toStdString();
    EXPECT_EQ(storedPassword("admin"), "1");
    EXPECT_EQ(storedPassword("0012345678"), QStringLiteral("رمز۱۲"));
}

TEST_F(OriginalDatabase, TheBuilderWidensWhatThisProgramWritesLongerAndKeepsEveryRow)
{
    // The callback offers no admin password. users already exists, so it is kept rather than
    // created.
    const SchemaReport report = buildSchema(db(), [] { return std::optional<QString>(); });
    ASSERT_TRUE(report.ok()) << schemaReportMessage(report).toStdString();
    EXPECT_FALSE(report.createdTables.contains("users"));
    // Both lists are sorted, so only which columns were widened is compared, not their order.
    QStringList widened = report.widenedColumns;
    widened.sort();
    QStringList expected = narrowColumns;
    expected.sort();
    EXPECT_EQ(widened, expected);
    // The message is a header line, then a line introducing the widened columns, then each column
    // on its own line in the report's order.
    EXPECT_EQ(schemaReportMessage(report),
              QStringLiteral("همه تنظيمات انجام شد\nاين ستون ها براي مقادير بلندتر پهن تر شد:\n")
                  + report.widenedColumns.join('\n'));
    // Every original text column is now at least as wide as the program's schema declares;
    // findColumn must know each of these columns.
    for (const schema::Table &table : originalTables())
        for (const schema::Column &column : table.columns)
            if (column.type == ColType::NVarChar)
                EXPECT_GE(storedTextWidth(db(), table.name, column.name).value_or(0),
                          schema::findColumn(table.name, column.name)->width)
                    << table.name << "." << column.name;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM users").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT cmt FROM dorbin_pic").toString(), QStringLiteral("تحويل به اداره"));

    // Both old accounts log in, their passwords now stored hashed.
    EXPECT_TRUE(logInAs("admin", "1")) << user().lastMessage().toStdString();
    EXPECT_TRUE(logInAs("0012345678", QStringLiteral("رمز12"))) << user().lastMessage().toStdString();
    EXPECT_TRUE(isPasswordHash(storedPassword("admin")));
    EXPECT_TRUE(isPasswordHash(storedPassword("0012345678")));
    EXPECT_TRUE(logInAs("0012345678", QStringLiteral("رمز12")));

    // A log line past the original's 200 characters.
    const QString line = QStringLiteral("ويرايش ") + QString(300, QChar(0x0628));
    writeLog(db(), "0012345678", line);
    EXPECT_EQ(db().scalar("SELECT cmt FROM log WHERE karbar = '0012345678' ORDER BY id DESC").toString(), line);

    // A second run finds nothing narrow.
    const SchemaReport second = buildSchema(db(), [] { return std::optional<QString>(); });
    EXPECT_TRUE(second.widenedColumns.isEmpty());
    EXPECT_EQ(schemaReportMessage(second), QStringLiteral("همه تنظيمات انجام شد"));
}
