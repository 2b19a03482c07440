/*
 * Checks the schema builder against real SQLite and PostgreSQL databases, and checks the
 * statements the SQL Server dialect generates. Each parameterized test opens a fresh TestDatabase
 * into the fixture's Db, calls buildSchema with a password callback, and then inspects tables,
 * columns and rows through Db queries. The tests expect the callback to go unasked on a second
 * build. They also expect an empty answer to cancel the build before any of the checked tables
 * exist. The remaining tests cover case-insensitive lookup in the schema catalogue and the login
 * window's build flow, which asks for the password through the scripted user.
 */
#include "dm.h"
#include "login.h"
#include "passwords.h"
#include "sample.h"
#include "schema_builder.h"
#include "scripted.h"
#include "test_db.h"
#include "windows.h"

#include <gtest/gtest.h>

using namespace bv;
using bv::test::TestDatabase;
using bv::test::user;

namespace {
// Password source handed to buildSchema. Returning a value lets the build create the
// administrator, whose stored hash the first test verifies against this same text.
std::optional<QString> samplePassword()
{
    return QStringLiteral("s3cret");
}

// Definition order is kept and each name is lower-cased so the list can be compared directly with
// db.columns; for example borvinat's column X comes out as x.
QStringList definedColumns(const schema::Table &table)
{
    QStringList out;
    for (const schema::Column &c : table.columns)
        out << QString::fromLatin1(c.name).toLower();
    return out;
}

// Row count of a table, taken as the scalar of a COUNT(*) query; the table name is pasted into the
// SQL text as given.
int count(const Db &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}
}  // namespace

// Every TEST_P runs once per engine listed in the instantiation further down. The engine check
// runs before any TestDatabase is made, so a rejected engine never gets a database.
class SchemaTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        database->open(db);
    }
    // Only db is closed here; the TestDatabase behind it is released with the fixture.
    void TearDown() override { db.close(); }

    // Declared before db, so it is destroyed after db.
    std::unique_ptr<TestDatabase> database;
    // Each Db carries its own connection name; the sample test opens further ones under other
    // names so several connections can be open side by side.
    Db db{QStringLiteral("schematest")};
};

TEST_P(SchemaTest, OneRunCreatesEverythingAndASecondChangesNothing)
{
    // First build on an empty database: every catalogue table must be reported as created, and
    // each must end up with exactly the defined columns in definition order.
    const SchemaReport first = buildSchema(db, samplePassword);
    EXPECT_TRUE(first.ok()) << schemaReportMessage(first).toStdString();
    EXPECT_EQ(first.createdTables.size(), qsizetype(schema::allTables().size()));
    for (const schema::Table &table : schema::allTables())
        EXPECT_EQ(db.columns(QString::fromLatin1(table.name)), definedColumns(table)) << table.name;

    // The build seeds exactly one user, the administrator, with the status text compared below.
    const auto admins = db.rows("SELECT id, us, ps, lev, ver, status FROM users");
    ASSERT_EQ(admins.size(), 1u);
    EXPECT_EQ(admins[0]["us"].toString(), "admin");
    EXPECT_EQ(admins[0]["lev"].toString(), "admin");
    EXPECT_EQ(admins[0]["status"].toString(), QStringLiteral("فعال"));
    // The password is stored as a hash, not as text, and it verifies against the text the callback
    // returned.
    EXPECT_TRUE(isPasswordHash(admins[0]["ps"].toString()));
    EXPECT_TRUE(verifyPassword("s3cret", admins[0]["ps"].toString()));
    // Alongside the administrator, one rights row is seeded for page karbaran, pointing at the new
    // user's id with all four flags set to 1.
    const auto rights = db.rows("SELECT prs_id, page_name, darj, virayesh, hazf, namayesh FROM dastrasi");
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0]["prs_id"], admins[0]["id"]);
    EXPECT_EQ(rights[0]["page_name"].toString(), "karbaran");
    for (const char *flag : {"darj", "virayesh", "hazf", "namayesh"})
        EXPECT_EQ(rights[0][flag].toInt(), 1);

    // The flag records whether the second build calls the password source. Because the
    // administrator already exists, it must stay false.
    bool asked = false;
    const SchemaReport second = buildSchema(db, [&] {
        asked = true;
        return samplePassword();
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(second.ok());
    EXPECT_TRUE(second.createdTables.isEmpty());
    EXPECT_TRUE(second.addedColumns.isEmpty());
    // With nothing created or added, the report message is the fixed completion text alone.
    EXPECT_EQ(schemaReportMessage(second), QStringLiteral("همه تنظيمات انجام شد"));
    // A rerun must not seed the administrator or its rights a second time.
    EXPECT_EQ(count(db, "users"), 1);
    EXPECT_EQ(count(db, "dastrasi"), 1);
}

// Simulates databases made before some columns existed. Each of the three tables is created with
// only its first five defined columns and given one row. The build must then add the rest, keep
// the row, and report the last column as "table.column" in addedColumns.
TEST_P(SchemaTest, OlderTablesGainTheirLaterColumnsAndKeepTheirRows)
{
    for (const char *name : {"naghshe", "peymankar", "sabti_peyman"}) {
        const schema::Table &full = *schema::findTable(name);
        // Relies on each of these tables defining more than five columns; otherwise no column
        // would be left for the build to add.
        schema::Table old{full.name, {full.columns.begin(), full.columns.begin() + 5}};
        db.exec(db.dialect().createTable(old));
        const QString second = QString::fromLatin1(old.columns[1].name);
        // Only the second column is filled, so the row exists without depending on the other
        // columns.
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(name, second), {"kept"});
    }
    const SchemaReport report = buildSchema(db, samplePassword);
    EXPECT_TRUE(report.ok()) << schemaReportMessage(report).toStdString();
    for (const char *name : {"naghshe", "peymankar", "sabti_peyman"}) {
        const schema::Table &full = *schema::findTable(name);
        EXPECT_EQ(db.columns(name), definedColumns(full)) << name;
        EXPECT_EQ(count(db, name), 1);
        EXPECT_TRUE(report.addedColumns.contains(QString(name) + "." + full.columns.back().name));
    }
}

TEST_P(SchemaTest, NoAdministratorPasswordChangesNothing)
{
    // An empty optional stands for a refused password. The build must report itself cancelled and
    // leave the database untouched.
    const SchemaReport report = buildSchema(db, [] { return std::optional<QString>(); });
    EXPECT_TRUE(report.cancelled);
    // The anchored pattern matches whole table names only, so none of users, naghshe or log may
    // exist.
    EXPECT_TRUE(db.tables().filter(QRegularExpression("^(users|naghshe|log)$")).isEmpty());
}

// Fills a built schema through sample::fill, with a separate Db for the contracts table prot. For
// example, abadiha holds 3 counties × 10 villages = 30 rows. A second database filled with the
// same sizes, but without a contracts Db, must give the same first village name.
TEST_P(SchemaTest, SampleGeneratorFillsDeterministically)
{
    buildSchema(db, samplePassword);
    Db contracts(QStringLiteral("schematest-contracts"));
    TestDatabase contractsDb(GetParam());
    contractsDb.open(contracts);
    sample::Size size;
    size.counties = 3;
    size.villagesPerCounty = 10;
    size.contractors = 6;
    size.projects = 50;
    size.studies = 20;
    size.registrations = 10;
    size.contracts = 15;
    sample::fill(db, &contracts, size);
    EXPECT_EQ(count(db, "abadiha"), 30);
    EXPECT_EQ(count(db, "peymankar"), 6);
    EXPECT_EQ(count(db, "naghshe"), 50);
    EXPECT_EQ(count(db, "borvinat"), 20);
    EXPECT_EQ(count(db, "sabti"), 10);
    EXPECT_EQ(count(contracts, "prot"), 15);
    // Exactly one setting row with that component name is expected after the fill.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM setting WHERE component = ?", {QStringLiteral("رمز حذف")}).toInt(), 1);
    // Village codes are 12 digits kept as text.
    for (const Row &r : db.rows("SELECT cod FROM abadiha"))
        EXPECT_TRUE(QRegularExpression("^\\d{12}$").match(r["cod"].toString()).hasMatch()) << r["cod"].toString().toStdString();
    // Every project names an existing contractor and village.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM naghshe n WHERE NOT EXISTS (SELECT 1 FROM peymankar p WHERE p.id = n.peymankar_id)").toInt(), 0);
    // Village codes in projects must match an existing village, on top of the contractor check
    // above.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM naghshe n WHERE NOT EXISTS (SELECT 1 FROM abadiha a WHERE a.cod = n.cod)").toInt(), 0);
    // First project's village name by id, kept to compare with the repeated fill.
    const QString first = db.scalar("SELECT rosta FROM naghshe ORDER BY id").toString();

    TestDatabase again(GetParam());
    Db other(QStringLiteral("schematest-again"));
    again.open(other);
    buildSchema(other, samplePassword);
    // nullptr skips the contracts database; naghshe must still come out the same, so its content
    // does not depend on that database.
    sample::fill(other, nullptr, size);
    EXPECT_EQ(other.scalar("SELECT rosta FROM naghshe ORDER BY id").toString(), first);
    other.close();
    contracts.close();
}

// Runs every SchemaTest case for SQLite and PostgreSQL, naming each instance by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });

TEST(SchemaDdl, SqlServerStatements)
{
    // Pure text generation: no SQL Server connection is made, and the expected strings pin the
    // exact DDL.
    const auto dialect = makeDialect(Engine::SqlServer);
    EXPECT_EQ(dialect->createTable(*schema::findTable("log")),
              "CREATE TABLE log (id INT IDENTITY(1,1) PRIMARY KEY, karbar NVARCHAR(150), ip NVARCHAR(20), "
              "computer_name NVARCHAR(255), saat NVARCHAR(30), tarikh NVARCHAR(10), cmt NVARCHAR(500), "
              "saat_sys DATETIME DEFAULT GETDATE())");
    EXPECT_EQ(dialect->createTable(*schema::findTable("zamaem")),
              "CREATE TABLE zamaem (pk INT IDENTITY(1,1) PRIMARY KEY, cmt NVARCHAR(200), ramz NVARCHAR(20), "
              "pictype NVARCHAR(10), pic VARBINARY(MAX))");
    EXPECT_EQ(dialect->createTable(*schema::findTable("etebarat")),
              "CREATE TABLE etebarat (id INT IDENTITY(1,1) PRIMARY KEY, tamin_sal NVARCHAR(4), tamin_loc NVARCHAR(50), "
              "tarh_cod NVARCHAR(50), city NVARCHAR(30), mablagh MONEY, mablagh_naghshe MONEY, mablagh_fani MONEY)");
    EXPECT_EQ(dialect->createTable(*schema::findTable("dastrasi")),
              "CREATE TABLE dastrasi (id INT IDENTITY(1,1) PRIMARY KEY, prs_id INT, page_name NVARCHAR(25), "
              "darj BIT, virayesh BIT, hazf BIT, namayesh BIT)");
    EXPECT_EQ(dialect->addColumn("naghshe", {"gps_mablagh", schema::ColType::Money}),
              "ALTER TABLE naghshe ADD gps_mablagh MONEY");
    // The index statement is wrapped in a sys.indexes existence check, so running it again on SQL
    // Server does nothing.
    EXPECT_EQ(dialect->createIndex("dastrasi", {"ix_dastrasi_prs_id_page_name", {"prs_id", "page_name"}}),
              "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_dastrasi_prs_id_page_name') "
              "CREATE INDEX ix_dastrasi_prs_id_page_name ON dastrasi (prs_id, page_name)");
    // An upper-case table name still finds the table.
    EXPECT_NE(schema::findTable("BORVINAT_ARZYABI_MOSHAVER"), nullptr);
    // No expression index and no search index here: the village search scans.
    EXPECT_TRUE(dialect->createIndex("naghshe", {"ix_naghshe_code", {"TRIM(COALESCE(cod, ''))"}, {}, true}).isEmpty());
    const schema::PartSearch &search = schema::findTable("naghshe")->partSearches.front();
    EXPECT_TRUE(dialect->createPartSearch("naghshe", search, true).isEmpty());
    // The search expression reads the column through COALESCE, maps some letter forms onto one
    // through nested REPLACE calls, and prefixes a literal marker.
    EXPECT_EQ(dialect->partSearch("naghshe", search, "rosta").expression,
              QStringLiteral("N'^^' + REPLACE(REPLACE(REPLACE(COALESCE(naghshe.rosta, N''), N'ی', N'ي'), N'ى', N'ي'), "
                             "N'ک', N'ك')"));
}

TEST(SchemaColumns, FoundByNameWhateverTheCase)
{
    // Lookup ignores case in both the table and column names, but returns the column's name as
    // defined: "cod" in lower case, "X" in upper case.
    const schema::Column *code = schema::findColumn("Naghshe", "COD");
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ(code->name, "cod");
    const schema::Column *x = schema::findColumn("borvinat", "x");
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->name, "X");
    // Unknown column and unknown table both give nullptr rather than an error.
    EXPECT_EQ(schema::findColumn("naghshe", "no_such_column"), nullptr);
    EXPECT_EQ(schema::findColumn("no_such_table", "cod"), nullptr);
}

TEST(SchemaBuilderWindow, AsksForTheAdministratorPasswordAndReports)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("new.sqlite");
    // Points the connection settings at a new SQLite file inside a temporary directory, so the
    // build works on a file that does not exist yet.
    ConnectionConfig().write({{"BorvinatSqlServerName", file}, {"BorvinatAuthentication", "SQLite"}});
    // Scripted answers, consumed in order: an empty text first, then pw. Only the stored hash is
    // checked against pw below.
    user().inputs = {QString(), QStringLiteral("pw")};
    windows::get<login>().buildSchema();
    // Exactly two messages are expected: the password prompt text and the completion text.
    EXPECT_EQ(user().messageTexts(),
              (QStringList{QStringLiteral("رمز عبور را وارد نمائيد"), QStringLiteral("همه تنظيمات انجام شد")}));
    // The build leaves the main connection open; the test closes it so later tests start from a
    // closed dm().main().
    ASSERT_TRUE(dm().main().isOpen());
    EXPECT_TRUE(verifyPassword("pw", dm().main().scalar("SELECT ps FROM users WHERE us = 'admin'").toString()));
    dm().main().close();
}
