// The index of the survey browser's Persian order: PostgreSQL keeps it in the
// "fa" collation, on new and existing databases; a SQLite file gets none, so
// that it stays writable by tools that do not know the collation. The villages
// and contractors keep their order's keys there beside the table instead,
// cleared by plain triggers on any write and made again before a list.
#include "contractor_kinds.h"
#include "dialect.h"
#include "listrows.h"
#include "listtext.h"
#include "persianlist.h"
#include "schema_builder.h"
#include "test_db.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>

using namespace bv;
using bv::test::TestDatabase;

namespace {
std::optional<QString> password()
{
    // Handed to buildSchema as its password source; it always yields a value.
    return QStringLiteral("s3cret");
}

const schema::Index &persianIndex()
{
    // Picks the first index of naghshe that lists Persian-ordered columns; throws std::logic_error
    // if the schema declares none.
    for (const schema::Index &index : schema::findTable("naghshe")->indexes)
        if (!index.persian.empty())
            return index;
    throw std::logic_error("no Persian index on naghshe");
}
}  // namespace

TEST(PersianIndex, StatementPerEngine)
{
    const schema::Index &index = persianIndex();
    // PostgreSQL puts COLLATE "fa" only on city and rosta; id, tamin_sal and prot_dat1 follow as
    // plain columns.
    EXPECT_EQ(makeDialect(Engine::PostgreSQL)->createIndex("naghshe", index),
              QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON naghshe (city COLLATE \"fa\", rosta COLLATE \"fa\", id, "
                             "tamin_sal, prot_dat1)")
                  .arg(QString::fromLatin1(index.name)));
    // SQLite gets no statement at all, so no index in the file depends on a collation.
    EXPECT_TRUE(makeDialect(Engine::SQLite)->createIndex("naghshe", index).isEmpty());
    // SQL Server keeps the same columns but without any collation.
    EXPECT_TRUE(makeDialect(Engine::SqlServer)
                    ->createIndex("naghshe", index)
                    .endsWith("ON naghshe (city, rosta, id, tamin_sal, prot_dat1)"));
}

// Each test runs once per engine of the instantiation; the engine check comes before any database
// is made.
class PersianIndexTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        // Opens the db connection on the database that TestDatabase provides.
        database->open(db);
    }
    void TearDown() override { db.close(); }
    // Reads the index definition from pg_indexes, so it works only on PostgreSQL; once the index
    // is dropped it comes back empty.
    QString definition()
    {
        return db.scalar("SELECT indexdef FROM pg_indexes WHERE indexname = ?",
                         {QString::fromLatin1(persianIndex().name)})
            .toString();
    }

    // Declared before db, so db is destroyed before the TestDatabase it connects to.
    std::unique_ptr<TestDatabase> database;
    Db db{QStringLiteral("persianindex")};
};

TEST_P(PersianIndexTest, BuiltOnNewAndExistingDatabases)
{
    ASSERT_TRUE(buildSchema(db, password).ok());
    // PostgreSQL checks the collation and the plan, then returns; everything after this branch is
    // SQLite.
    if (GetParam() == Engine::PostgreSQL) {
        // pg_indexes prints the collation name without quotes.
        EXPECT_TRUE(definition().contains("COLLATE fa")) << definition().toStdString();
        // A database built before the index gets it from the next run of the builder.
        db.exec(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(persianIndex().name)));
        EXPECT_TRUE(definition().isEmpty());
        const SchemaReport again = buildSchema(db, password);
        EXPECT_TRUE(again.ok()) << schemaReportMessage(again).toStdString();
        EXPECT_TRUE(definition().contains("COLLATE fa"));
        // The planner walks it for the browser's first screen instead of sorting every row.
        db.exec("INSERT INTO naghshe (city, rosta) SELECT 'c' || (g % 50), 'r' || g FROM generate_series(1, 20000) g");
        // Fresh statistics so the planner knows the table's size.
        db.exec("ANALYZE naghshe");
        QStringList plan;
        // Each EXPLAIN row is one line of the plan, in its first column.
        for (const QVariantList &r :
             db.select("EXPLAIN SELECT id FROM naghshe WHERE 1=1 ORDER BY city COLLATE \"fa\", rosta COLLATE \"fa\", id "
                       "LIMIT 200")
                 .rows)
            plan << r[0].toString();
        EXPECT_TRUE(plan.join('\n').contains(QString::fromLatin1(persianIndex().name))) << plan.join('\n').toStdString();
        // No Sort node means the rows come out in index order.
        EXPECT_FALSE(plan.join('\n').contains("Sort")) << plan.join('\n').toStdString();
        return;
    }
    // SQLite: no index needs the collation, so a connection without it still writes.
    db.close();
    {
        // A plain QSQLITE connection without this program's collation; writes would fail if any
        // index on naghshe used it.
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain-tool"));
        // For SQLite, params().host holds the path of the database file.
        plain.setDatabaseName(database->params().host);
        ASSERT_TRUE(plain.open());
        QSqlQuery q(plain);
        EXPECT_TRUE(q.exec("INSERT INTO naghshe (city, rosta) VALUES ('x', 'y')")) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("UPDATE naghshe SET rosta = 'z'")) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("PRAGMA integrity_check"));
        plain.close();
    }
    // The connection is removed only after the block has destroyed its handles.
    QSqlDatabase::removeDatabase(QStringLiteral("plain-tool"));
    // Reopened so TearDown has a connection to close.
    database->open(db);
}

TEST_P(PersianIndexTest, TheFilteredFirstScreenReadsTheIndexOfTheFiltersOnOlderDatabasesToo)
{
    // The server checks the filters in the index of the list's order.
    const QString name = QString::fromLatin1(GetParam() == Engine::PostgreSQL ? persianIndex().name : "ix_naghshe_list_filters");
    // Checks the engine's catalog for exactly one index of that name.
    const auto there = [&](const QString &index) {
        return db.scalar(GetParam() == Engine::PostgreSQL
                             ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                             : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                         {index})
                   .toInt()
            == 1;
    };
    const auto exists = [&] { return there(name); };
    ASSERT_TRUE(buildSchema(db, password).ok());
    EXPECT_TRUE(exists());
    // A database built before the index gets it from the next run of the
    // builder, and loses the narrower index it replaced.
    db.exec(QStringLiteral("DROP INDEX ") + name);
    db.exec(QStringLiteral("CREATE INDEX ix_naghshe_city_rosta_fa ON naghshe (city, rosta, id)"));
    EXPECT_FALSE(exists());
    ASSERT_TRUE(buildSchema(db, password).ok());
    EXPECT_TRUE(exists());
    // The builder also removes the index it replaced.
    EXPECT_FALSE(there(QStringLiteral("ix_naghshe_city_rosta_fa")));

    // County, credit year and contract dates are checked in the index alone.
    db.exec(GetParam() == Engine::PostgreSQL
                ? QStringLiteral("INSERT INTO naghshe (city, rosta, tamin_sal, prot_dat1, cmt, peymankar, tamin_loc) "
                                 "SELECT 'c' || (g % 12), 'r' || g, (1396 + g % 8)::text, (1396 + g % 8)::text || "
                                 "'/05/05', repeat('x', 140), repeat('y', 140), repeat('z', 40) "
                                 "FROM generate_series(1, 20000) g")
                : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20000) "
                                 "INSERT INTO naghshe (city, rosta, tamin_sal, prot_dat1, cmt, peymankar, tamin_loc) "
                                 "SELECT 'c' || (n % 12), 'r' || n, 1396 + n % 8, (1396 + n % 8) || '/05/05', "
                                 "printf('%.140c', 'x'), printf('%.140c', 'y'), printf('%.40c', 'z') FROM g"));
    // On PostgreSQL, VACUUM also sets the visibility map that an index-only scan relies on.
    db.exec(GetParam() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE naghshe") : QStringLiteral("ANALYZE"));
    // On a table this small the planner may still prefer a sequential or a
    // bitmap scan and a sort; without them, the path it takes must be this index.
    if (GetParam() == Engine::PostgreSQL) {
        db.exec(QStringLiteral("SET enable_seqscan = off"));
        db.exec(QStringLiteral("SET enable_bitmapscan = off"));
    }
    // The date filters compare yyyy/mm/dd text, which orders like the dates it holds.
    const QString page = QStringLiteral("SELECT id FROM naghshe WHERE (1=0 or city like ?) AND tamin_sal like ? AND "
                                        "prot_dat1 >= ? AND prot_dat1 <= ? ORDER BY ")
        + db.dialect().persianOrder(QStringLiteral("city")) + QStringLiteral(", ")
        + db.dialect().persianOrder(QStringLiteral("rosta")) + QStringLiteral(", id LIMIT 200");
    // PostgreSQL's EXPLAIN and SQLite's EXPLAIN QUERY PLAN both put the plan text in their last
    // column.
    const ListRows explained =
        db.list((GetParam() == Engine::PostgreSQL ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + page,
                {QStringLiteral("%c1%"), QStringLiteral("%1399%"), QStringLiteral("1398/01/01"), QStringLiteral("1401/12/29")});
    QStringList plan;
    for (int r = 0; r < explained.size(); ++r)
        plan << explained.value(r, int(explained.columns.size()) - 1).toString();
    EXPECT_TRUE(plan.join('\n').contains(name)) << plan.join('\n').toStdString();
    if (GetParam() == Engine::PostgreSQL) {
        // Walked in order, read from the index alone, with the same rows in the
        // same order as a sort of the whole table gives.
        EXPECT_FALSE(plan.join('\n').contains(QStringLiteral("Sort"))) << plan.join('\n').toStdString();
        EXPECT_TRUE(plan.join('\n').contains(QStringLiteral("Index Only Scan"))) << plan.join('\n').toStdString();
        // The bind values for the page, listed in the same order as its placeholders.
        const QVariantList values = {QStringLiteral("%c1%"), QStringLiteral("%1399%"), QStringLiteral("1398/01/01"),
                                     QStringLiteral("1401/12/29")};
        const ListRows walked = db.list(page, values);
        // With index paths off and sequential scans allowed, the same page must come from a full
        // scan and a sort.
        db.exec(QStringLiteral("SET enable_indexscan = off"));
        db.exec(QStringLiteral("SET enable_indexonlyscan = off"));
        db.exec(QStringLiteral("SET enable_bitmapscan = off"));
        db.exec(QStringLiteral("SET enable_seqscan = on"));
        const ListRows sorted = db.list(page, values);
        // 833 rows match, so both runs fill all 200 rows, and the comparison covers a full page.
        ASSERT_EQ(walked.size(), 200);
        EXPECT_EQ(walked.toResultSet().rows, sorted.toResultSet().rows);
    }
}

TEST_P(PersianIndexTest, ContractorsStudiesVillagesAndMeetingsListInTheirOrderAndWalkTheirIndexes)
{
    ASSERT_TRUE(buildSchema(db, password).ok());
    // The contractor table and the table of its attachments.
    const ContractorTables tables{QStringLiteral("peymankaran"), QStringLiteral("peymankaran_pic")};
    // One name is inserted twice, so ties must fall back to id.
    for (const QString &name : {QStringLiteral("يزدي"), QStringLiteral("آبادي"), QStringLiteral("كريمي"), QStringLiteral("آبادي")})
        db.exec(QStringLiteral("INSERT INTO peymankaran (typ, lname) VALUES ('x', ?)"), {name});
    const qint64 karimi = db.scalar(QStringLiteral("SELECT id FROM peymankaran WHERE lname = ?"), {QStringLiteral("كريمي")}).toLongLong();
    for (int i = 0; i < 2; ++i)
        db.exec(QStringLiteral("INSERT INTO peymankaran_pic (peymankar_id, cmt) VALUES (?, 'x')"), {karimi});
    // Namesakes by id; a contractor without attachments shows no count.
    const ListRows listed = browseContractors(db, tables, {}, 0);
    QStringList shown;
    for (int r = 0; r < listed.size(); ++r)
        shown << listed.value(r, QStringLiteral("lname")).toString() + QLatin1Char(':')
                     + (listed.value(r, QStringLiteral("pic_count")).isNull() ? QStringLiteral("-")
                                                                               : listed.value(r, QStringLiteral("pic_count")).toString());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("آبادي:-"), QStringLiteral("آبادي:-"), QStringLiteral("كريمي:2"),
                                  QStringLiteral("يزدي:-")}));
    EXPECT_LT(listed.value(0, QStringLiteral("id")).toLongLong(), listed.value(1, QStringLiteral("id")).toLongLong());
    // A limit of 2 returns exactly two rows.
    EXPECT_EQ(browseContractors(db, tables, {}, 2).size(), 2);
    if (GetParam() != Engine::PostgreSQL)
        return;

    // A database built before the indexes gets them, and the first screens walk them.
    for (const char *index : {"ix_peymankaran_lname_fa", "ix_borvinat_city_rosta_fa", "ix_abadiha_place_fa", "ix_jalasat_dat"})
        db.exec(QStringLiteral("DROP INDEX ") + QString::fromLatin1(index));
    ASSERT_TRUE(buildSchema(db, password).ok());
    // 20,000 rows per table, so a sort of the table would cost more than walking an index.
    db.exec("INSERT INTO peymankaran (typ, lname) SELECT 'x', 'n' || g FROM generate_series(1, 20000) g");
    db.exec("INSERT INTO borvinat (city, rosta) SELECT 'c' || (g % 50), 'r' || g FROM generate_series(1, 20000) g");
    db.exec("INSERT INTO abadiha (city, bakhsh, dehestan, rosta) SELECT 'c' || (g % 12), 'b' || (g % 40), 'd' || (g % 90), "
            "'r' || g FROM generate_series(1, 20000) g");
    db.exec("INSERT INTO jalasat (borvinat_id, dat) SELECT g, '14' || lpad((g % 100)::text, 2, '0') || '/01/01' "
            "FROM generate_series(1, 20000) g");
    db.exec("ANALYZE");
    // Conditions with no filters, used for both contractor queries.
    const Conditions all = contractorConditions(db.dialect(), tables, {});
    // Builds ORDER BY from the dialect's Persian order for each column, with id last as in the
    // index.
    const auto inOrder = [&](const QString &table, const QStringList &columns) {
        QStringList order;
        for (const QString &column : columns)
            order << db.dialect().persianOrder(column);
        return QStringLiteral("SELECT * FROM %1 WHERE 1=1 ORDER BY %2, id").arg(table, order.join(QStringLiteral(", ")));
    };
    const QString studies = inOrder(QStringLiteral("borvinat"), {QStringLiteral("city"), QStringLiteral("rosta")});
    const QString villages = inOrder(QStringLiteral("abadiha"), {QStringLiteral("city"), QStringLiteral("bakhsh"),
                                                                 QStringLiteral("dehestan"), QStringLiteral("rosta")});
    const QString meetings = QStringLiteral("SELECT jalasat.id, borvinat.city FROM jalasat LEFT JOIN borvinat ON "
                                            "jalasat.borvinat_id = borvinat.id ORDER BY jalasat.dat DESC, jalasat.id DESC");
    // Each query is paired with the index its first screen must walk.
    for (const auto &[sql, index] : {std::pair{browseContractorsSql(db, tables, all), "ix_peymankaran_lname_fa"},
                                     std::pair{pickContractorsSql(db, tables, all), "ix_peymankaran_lname_fa"},
                                     std::pair{studies, "ix_borvinat_city_rosta_fa"},
                                     std::pair{villages, "ix_abadiha_place_fa"}, std::pair{meetings, "ix_jalasat_dat"}}) {
        // Wraps the query so it returns only its first 200 rows.
        const QString page = db.dialect().firstRows(sql, 200);
        // Binds the conditions' values only when the query has placeholders.
        const ListRows explained = db.list(QStringLiteral("EXPLAIN ") + page, page.contains(u'?') ? all.values() : QVariantList());
        QStringList plan;
        for (int r = 0; r < explained.size(); ++r)
            plan << explained.value(r, 0).toString();
        EXPECT_TRUE(plan.join('\n').contains(QString::fromLatin1(index))) << plan.join('\n').toStdString();
        EXPECT_FALSE(plan.join('\n').contains("Sort")) << plan.join('\n').toStdString();
    }
}

TEST_P(PersianIndexTest, TheEngineOrdersNamesAsTheGridSortsThem)
{
    ASSERT_TRUE(buildSchema(db, password).ok());
    // Latin names in both cases, an empty name, one name that is a prefix of another, and numbered
    // names.
    const QStringList names = {QStringLiteral("يزد"),     QStringLiteral("آباده"),   QStringLiteral("پارس 10"),
                               QStringLiteral("پارس 9"),  QStringLiteral("كرج"),     QStringLiteral("اراك"),
                               QStringLiteral("ژيان"),    QStringLiteral("چراغي"),   QStringLiteral("گودرزي"),
                               QStringLiteral("Zahedan"), QStringLiteral("ahvaz"),   QStringLiteral(""),
                               QStringLiteral("بهار"),    QStringLiteral("بهارستان"), QStringLiteral("زنجان")};
    for (const QString &name : names) {
        // The server's collation compares digits as text.
        if (GetParam() == Engine::PostgreSQL && name.contains(QStringLiteral("پارس")))
            continue;
        db.exec(QStringLiteral("INSERT INTO naghshe (city, rosta) VALUES (?, '')"), {name});
    }
    QStringList ordered;
    for (const QVariantList &r :
         db.select(QStringLiteral("SELECT city FROM naghshe ORDER BY ") + db.dialect().persianOrder(QStringLiteral("city"))
                   + QStringLiteral(", id"))
             .rows)
        ordered << r[0].toString();
    // The same names in the order of the grid's SortKey.
    QStringList sorted = names;
    if (GetParam() == Engine::PostgreSQL)
        sorted.removeIf([](const QString &name) { return name.contains(QStringLiteral("پارس")); });
    // A stable sort keeps equal keys in insertion order, matching the engine's tiebreak on id.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return SortKey::compare(SortKey(a), SortKey(b)) < 0;
    });
    EXPECT_EQ(ordered, sorted);
}

namespace {
// The village columns in the order of the list.
const std::vector<const char *> place = {"city", "bakhsh", "dehestan", "rosta"};

QList<qint64> ids(const Db &db, const QString &sql)
{
    // The first column of each row, read as an id.
    QList<qint64> out;
    for (const QVariantList &r : db.select(sql).rows)
        out << r[0].toLongLong();
    return out;
}

// The villages as a list reads them, its keys brought up to date first.
QList<qint64> listedVillages(const Db &db, int limit = 0)
{
    refreshPersianKeys(db, QStringLiteral("abadiha"), place);
    // from and orderBy are spliced in as the query's FROM and ORDER BY text.
    const Dialect::PersianListSql order = persianListSql(db.dialect(), QStringLiteral("abadiha"), place);
    const QString sql = QStringLiteral("SELECT abadiha.id FROM ") + order.from + QStringLiteral(" ORDER BY ") + order.orderBy;
    // A limit above zero wraps the query in the dialect's first-rows form; zero lists every
    // village.
    return ids(db, limit > 0 ? db.dialect().firstRows(sql, limit) : sql);
}

// The same order sorted by the engine itself.
QList<qint64> sortedVillages(const Db &db)
{
    const Dialect &d = db.dialect();
    // The reference order: the four columns in the dialect's Persian order, then id.
    return ids(db, QStringLiteral("SELECT id FROM abadiha ORDER BY %1, %2, %3, %4, id")
                       .arg(d.persianOrder("city"), d.persianOrder("bakhsh"), d.persianOrder("dehestan"),
                            d.persianOrder("rosta")));
}

// QVariant parameters, so a test can pass a missing value as well as text.
void addVillage(const Db &db, const QVariant &city, const QVariant &bakhsh, const QVariant &dehestan, const QVariant &rosta)
{
    db.exec(QStringLiteral("INSERT INTO abadiha (city, bakhsh, dehestan, rosta) VALUES (?, ?, ?, ?)"),
            {city, bakhsh, dehestan, rosta});
}
}  // namespace

TEST_P(PersianIndexTest, VillagesListInTheOrderTheEngineSortsThem)
{
    ASSERT_TRUE(buildSchema(db, password).ok());
    const QString arak = QStringLiteral("اراك"), saveh = QStringLiteral("ساوه"), markazi = QStringLiteral("مركزي");
    // A string-typed QVariant without a value stands for a missing column; QString() is passed for
    // an empty one.
    const QVariant none = QVariant(QMetaType(QMetaType::QString));
    // Counties first, then districts (a missing or empty one before the rest), then villages; namesakes by id.
    addVillage(db, saveh, markazi, QStringLiteral("شهرآباد"), QStringLiteral("يزدان"));
    addVillage(db, arak, markazi, QStringLiteral("امانيه"), QStringLiteral("كرهرود"));
    addVillage(db, arak, none, QStringLiteral("امانيه"), QStringLiteral("آبادي"));
    addVillage(db, arak, QString(), none, QStringLiteral("ده 10"));
    addVillage(db, arak, markazi, QStringLiteral("امانيه"), QStringLiteral("چراغ"));
    addVillage(db, none, markazi, QStringLiteral("امانيه"), QStringLiteral("zz"));
    addVillage(db, arak, markazi, QStringLiteral("امانيه"), QStringLiteral("كرهرود"));
    addVillage(db, QStringLiteral("Arak"), QStringLiteral("گل"), QString(), QStringLiteral("پارس"));
    addVillage(db, saveh, QStringLiteral("نوبران"), QStringLiteral("آوه"), QStringLiteral("ده 9"));
    const QList<qint64> sorted = sortedVillages(db);
    // The list has to match the engine's own sort, with missing and empty columns and namesakes
    // included.
    EXPECT_EQ(listedVillages(db), sorted);
    // A limited list must be the first rows of that same order.
    EXPECT_EQ(listedVillages(db, 4), sorted.mid(0, 4));
}

TEST(PersianKeys, AnotherToolWritesTheFileAndTheNextListIsInOrder)
{
    TestDatabase database(Engine::SQLite);
    Db db(QStringLiteral("persiankeys"));
    database.open(db);
    ASSERT_TRUE(buildSchema(db, password).ok());
    // The key table kept beside abadiha; its triggers carry its name with a suffix.
    const QString keys = QStringLiteral("ix_abadiha_place_fa_keys");
    // Looks for a table, index or trigger of that name in sqlite_master.
    const auto schemaHas = [&](const QString &name) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"), {name}).toInt() == 1;
    };
    // 30 villages in 4 cities and 3 districts, with names numbered downward, so id order differs
    // from name order.
    for (int i = 0; i < 30; ++i)
        addVillage(db, QStringLiteral("شهر %1").arg(i % 4), QStringLiteral("بخش %1").arg(i % 3), QStringLiteral("دهستان"),
                   QStringLiteral("روستا %1").arg(29 - i));
    EXPECT_EQ(listedVillages(db), sortedVillages(db));

    // A tool without this program's functions inserts, moves and deletes villages.
    {
        // A second connection without this program's functions, writing the file as another tool
        // would.
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-tool"));
        plain.setDatabaseName(database.params().host);
        ASSERT_TRUE(plain.open());
        QSqlQuery q(plain);
        for (const QString &sql :
             {QStringLiteral("INSERT INTO abadiha (city, bakhsh, dehestan, rosta) VALUES ('شهر 1', 'بخش 0', 'الف', 'ب')"),
              QStringLiteral("UPDATE abadiha SET city = 'آ' WHERE rosta = 'روستا 7'"),
              QStringLiteral("DELETE FROM abadiha WHERE rosta = 'روستا 3'")})
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        // One that drops the trigger of new rows leaves them without key rows.
        EXPECT_TRUE(q.exec(QStringLiteral("DROP TRIGGER %1_insert").arg(keys)));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO abadiha (city, rosta) VALUES ('ی', 'بی کليد')")));
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-tool"));
    // Listing refreshes the keys: 30 villages, plus one inserted, minus one deleted, plus the
    // keyless one, gives 31.
    const QList<qint64> listed = listedVillages(db);
    EXPECT_EQ(listed, sortedVillages(db));
    EXPECT_EQ(listed.size(), 31);
    // After the refresh no key row is left without a key.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sort_key IS NULL").arg(keys)).toInt(), 0);

    // An older database gains the trigger again, and the key tables of a
    // database that never had them, filled by the first list.
    EXPECT_FALSE(schemaHas(keys + QStringLiteral("_insert")));
    // Removes the contractor key table and all three of its triggers, as in a database that never
    // had them.
    for (const char *drop : {"DROP TRIGGER ix_peymankaran_lname_fa_keys_insert", "DROP TRIGGER ix_peymankaran_lname_fa_keys_update",
                             "DROP TRIGGER ix_peymankaran_lname_fa_keys_delete", "DROP TABLE ix_peymankaran_lname_fa_keys"})
        db.exec(QString::fromLatin1(drop));
    // The builder brings back the trigger and the missing key table, with its order index.
    ASSERT_TRUE(buildSchema(db, password).ok());
    for (const QString &name : {keys + QStringLiteral("_insert"), QStringLiteral("ix_peymankaran_lname_fa_keys"),
                                QStringLiteral("ix_peymankaran_lname_fa_keys_order"), QStringLiteral("ix_jalasat_dat")})
        EXPECT_TRUE(schemaHas(name)) << name.toStdString();
    db.exec(QStringLiteral("INSERT INTO peymankaran (typ, lname) VALUES ('x', 'ب'), ('x', 'آ')"));
    // The first pick fills the new key table: "آ" comes first, although it was inserted after "ب".
    const ListRows picked = pickContractors(db, {QStringLiteral("peymankaran"), QStringLiteral("peymankaran_pic")}, {});
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked.value(0, QStringLiteral("lname")).toString(), QStringLiteral("آ"));
    // The key column is used for ordering but is not returned.
    EXPECT_FALSE(picked.columns.contains(QStringLiteral("sort_key")));

    // The first screens walk their indexes rather than sorting every row.
    const Dialect::PersianListSql order = persianListSql(db.dialect(), QStringLiteral("abadiha"), place);
    // In SQLite, a plan line with TEMP B-TREE means a sort step, which neither first screen may
    // need.
    for (const QString &page :
         {QStringLiteral("SELECT abadiha.* FROM %1 WHERE city LIKE '%' ORDER BY %2 LIMIT 40").arg(order.from, order.orderBy),
          QStringLiteral("SELECT jalasat.*, borvinat.rosta FROM jalasat LEFT JOIN borvinat ON jalasat.borvinat_id = "
                         "borvinat.id ORDER BY jalasat.dat DESC, jalasat.id DESC LIMIT 40")}) {
        QStringList plan;
        for (const QVariantList &r : db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + page).rows)
            plan << r.back().toString();
        EXPECT_FALSE(plan.join('\n').contains(QStringLiteral("TEMP B-TREE"))) << plan.join('\n').toStdString();
    }
}

TEST(PersianKeys, KeysMadeByAnotherCollatorAreMadeAgain)
{
    TestDatabase database(Engine::SQLite);
    Db db(QStringLiteral("persiankeys-maker"));
    database.open(db);
    ASSERT_TRUE(buildSchema(db, password).ok());
    for (int i = 0; i < 12; ++i)
        addVillage(db, QStringLiteral("شهر %1").arg(i % 3), QStringLiteral("بخش"), QStringLiteral("دهستان"),
                   QStringLiteral("روستا %1").arg(11 - i));
    EXPECT_EQ(listedVillages(db), sortedVillages(db));
    const QString keys = QStringLiteral("ix_abadiha_place_fa_keys");
    // persian_keys_made records which collator made each key table.
    const QString maker =
        db.scalar(QStringLiteral("SELECT maker FROM persian_keys_made WHERE key_table = ?"), {keys}).toString();
    EXPECT_FALSE(maker.isEmpty());

    // The file was last listed by a program whose collator ordered otherwise:
    // its keys, here reversed, are all made again before the next list.
    db.exec(QStringLiteral("UPDATE %1 SET sort_key = -row_id").arg(keys));
    // A different maker marks these keys as made by another collator, so all of them must be made
    // again.
    db.exec(QStringLiteral("UPDATE persian_keys_made SET maker = 'ICU of another machine' WHERE key_table = ?"), {keys});
    EXPECT_EQ(listedVillages(db), sortedVillages(db));
    // Making the keys again also records this program's collator as their maker once more.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT maker FROM persian_keys_made WHERE key_table = ?"), {keys}).toString(),
              maker);
}

// Runs the engine tests on SQLite and PostgreSQL, naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, PersianIndexTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
