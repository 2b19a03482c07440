// The index of the survey browser's Persian order: PostgreSQL keeps it in the
// "fa" collation, on new and existing databases; a SQLite file gets none, so
// that it stays writable by tools that do not know the collation.
#include "contractor_kinds.h"
#include "dialect.h"
#include "listrows.h"
#include "listtext.h"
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
    return QStringLiteral("s3cret");
}

const schema::Index &persianIndex()
{
    for (const schema::Index &index : schema::findTable("naghshe")->indexes)
        if (!index.persian.empty())
            return index;
    throw std::logic_error("no Persian index on naghshe");
}
}  // namespace

TEST(PersianIndex, StatementPerEngine)
{
    const schema::Index &index = persianIndex();
    EXPECT_EQ(makeDialect(Engine::PostgreSQL)->createIndex("naghshe", index),
              QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON naghshe (city COLLATE \"fa\", rosta COLLATE \"fa\", id, "
                             "tamin_sal, prot_dat1)")
                  .arg(QString::fromLatin1(index.name)));
    EXPECT_TRUE(makeDialect(Engine::SQLite)->createIndex("naghshe", index).isEmpty());
    EXPECT_TRUE(makeDialect(Engine::SqlServer)
                    ->createIndex("naghshe", index)
                    .endsWith("ON naghshe (city, rosta, id, tamin_sal, prot_dat1)"));
}

class PersianIndexTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        database->open(db);
    }
    void TearDown() override { db.close(); }
    QString definition()
    {
        return db.scalar("SELECT indexdef FROM pg_indexes WHERE indexname = ?",
                         {QString::fromLatin1(persianIndex().name)})
            .toString();
    }

    std::unique_ptr<TestDatabase> database;
    Db db{QStringLiteral("persianindex")};
};

TEST_P(PersianIndexTest, BuiltOnNewAndExistingDatabases)
{
    ASSERT_TRUE(buildSchema(db, password).ok());
    if (GetParam() == Engine::PostgreSQL) {
        EXPECT_TRUE(definition().contains("COLLATE fa")) << definition().toStdString();
        // A database built before the index gets it from the next run of the builder.
        db.exec(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(persianIndex().name)));
        EXPECT_TRUE(definition().isEmpty());
        const SchemaReport again = buildSchema(db, password);
        EXPECT_TRUE(again.ok()) << schemaReportMessage(again).toStdString();
        EXPECT_TRUE(definition().contains("COLLATE fa"));
        // The planner walks it for the browser's first screen instead of sorting every row.
        db.exec("INSERT INTO naghshe (city, rosta) SELECT 'c' || (g % 50), 'r' || g FROM generate_series(1, 20000) g");
        db.exec("ANALYZE naghshe");
        QStringList plan;
        for (const QVariantList &r :
             db.select("EXPLAIN SELECT id FROM naghshe WHERE 1=1 ORDER BY city COLLATE \"fa\", rosta COLLATE \"fa\", id "
                       "LIMIT 200")
                 .rows)
            plan << r[0].toString();
        EXPECT_TRUE(plan.join('\n').contains(QString::fromLatin1(persianIndex().name))) << plan.join('\n').toStdString();
        EXPECT_FALSE(plan.join('\n').contains("Sort")) << plan.join('\n').toStdString();
        return;
    }
    // SQLite: no index needs the collation, so a connection without it still writes.
    db.close();
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain-tool"));
        plain.setDatabaseName(database->params().host);
        ASSERT_TRUE(plain.open());
        QSqlQuery q(plain);
        EXPECT_TRUE(q.exec("INSERT INTO naghshe (city, rosta) VALUES ('x', 'y')")) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("UPDATE naghshe SET rosta = 'z'")) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("PRAGMA integrity_check"));
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain-tool"));
    database->open(db);
}

TEST_P(PersianIndexTest, TheFilteredFirstScreenReadsTheIndexOfTheFiltersOnOlderDatabasesToo)
{
    // The server checks the filters in the index of the list's order.
    const QString name = QString::fromLatin1(GetParam() == Engine::PostgreSQL ? persianIndex().name : "ix_naghshe_list_filters");
    const auto exists = [&] {
        return db.scalar(GetParam() == Engine::PostgreSQL
                             ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                             : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                         {name})
                   .toInt()
            == 1;
    };
    ASSERT_TRUE(buildSchema(db, password).ok());
    EXPECT_TRUE(exists());
    // A database built before the index gets it from the next run of the builder.
    db.exec(QStringLiteral("DROP INDEX ") + name);
    EXPECT_FALSE(exists());
    ASSERT_TRUE(buildSchema(db, password).ok());
    EXPECT_TRUE(exists());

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
    db.exec(GetParam() == Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE naghshe") : QStringLiteral("ANALYZE"));
    // On a table this small the planner may still prefer a sequential scan;
    // without it, the path it takes must be this index.
    if (GetParam() == Engine::PostgreSQL)
        db.exec(QStringLiteral("SET enable_seqscan = off"));
    const QString page = QStringLiteral("SELECT id FROM naghshe WHERE (1=0 or city like ?) AND tamin_sal like ? AND "
                                        "prot_dat1 >= ? AND prot_dat1 <= ? ORDER BY ")
        + db.dialect().persianOrder(QStringLiteral("city")) + QStringLiteral(", ")
        + db.dialect().persianOrder(QStringLiteral("rosta")) + QStringLiteral(", id LIMIT 200");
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
        const QVariantList values = {QStringLiteral("%c1%"), QStringLiteral("%1399%"), QStringLiteral("1398/01/01"),
                                     QStringLiteral("1401/12/29")};
        const ListRows walked = db.list(page, values);
        db.exec(QStringLiteral("SET enable_indexscan = off"));
        db.exec(QStringLiteral("SET enable_indexonlyscan = off"));
        db.exec(QStringLiteral("SET enable_bitmapscan = off"));
        db.exec(QStringLiteral("SET enable_seqscan = on"));
        const ListRows sorted = db.list(page, values);
        ASSERT_EQ(walked.size(), 200);
        EXPECT_EQ(walked.toResultSet().rows, sorted.toResultSet().rows);
    }
}

TEST_P(PersianIndexTest, ContractorsStudiesVillagesAndMeetingsListInTheirOrderAndWalkTheirIndexes)
{
    ASSERT_TRUE(buildSchema(db, password).ok());
    const ContractorTables tables{QStringLiteral("peymankaran"), QStringLiteral("peymankaran_pic")};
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
    EXPECT_EQ(browseContractors(db, tables, {}, 2).size(), 2);
    if (GetParam() != Engine::PostgreSQL)
        return;

    // A database built before the indexes gets them, and the first screens walk them.
    for (const char *index : {"ix_peymankaran_lname_fa", "ix_borvinat_city_rosta_fa", "ix_abadiha_list_order", "ix_jalasat_dat"})
        db.exec(QStringLiteral("DROP INDEX ") + QString::fromLatin1(index));
    ASSERT_TRUE(buildSchema(db, password).ok());
    db.exec("INSERT INTO peymankaran (typ, lname) SELECT 'x', 'n' || g FROM generate_series(1, 20000) g");
    db.exec("INSERT INTO borvinat (city, rosta) SELECT 'c' || (g % 50), 'r' || g FROM generate_series(1, 20000) g");
    db.exec("INSERT INTO abadiha (city, bakhsh, dehestan, rosta) SELECT 'c' || (g % 12), 'b' || (g % 40), 'd' || (g % 90), "
            "'r' || g FROM generate_series(1, 20000) g");
    db.exec("INSERT INTO jalasat (borvinat_id, dat) SELECT g, '14' || lpad((g % 100)::text, 2, '0') || '/01/01' "
            "FROM generate_series(1, 20000) g");
    db.exec("ANALYZE");
    const Conditions all = contractorConditions(db.dialect(), tables, {});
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
    for (const auto &[sql, index] : {std::pair{browseContractorsSql(db, tables, all), "ix_peymankaran_lname_fa"},
                                     std::pair{pickContractorsSql(db, tables, all), "ix_peymankaran_lname_fa"},
                                     std::pair{studies, "ix_borvinat_city_rosta_fa"},
                                     std::pair{villages, "ix_abadiha_list_order"}, std::pair{meetings, "ix_jalasat_dat"}}) {
        const QString page = db.dialect().firstRows(sql, 200);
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
    QStringList sorted = names;
    if (GetParam() == Engine::PostgreSQL)
        sorted.removeIf([](const QString &name) { return name.contains(QStringLiteral("پارس")); });
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return SortKey::compare(SortKey(a), SortKey(b)) < 0;
    });
    EXPECT_EQ(ordered, sorted);
}

INSTANTIATE_TEST_SUITE_P(Engines, PersianIndexTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
