/*
 * Tests the Db wrapper on each engine: parameter binding, Conditions searches that ignore digit
 * script, identity ids, transactions (including nesting and rolling back an abandoned one),
 * Persian ordering and lowercase metadata. For each case the fixture opens a fresh TestDatabase
 * and creates a people table whose column types come from the engine's dialect, so the same SQL
 * runs everywhere. TearDown closes the connection.
 */
#include "conditions.h"
#include "db.h"
#include "money.h"
#include "test_db.h"

#include <gtest/gtest.h>

using namespace bv;
using bv::test::TestDatabase;

class DbTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        database->open(db);
        // The identity, text and money column types come from the dialect because each engine
        // spells them differently.
        db.exec(QStringLiteral("CREATE TABLE people (id %1, name %2, amount %3)")
                    .arg(db.dialect().columnType({"id", schema::ColType::IntIdentity}),
                         db.dialect().columnType({"name", schema::ColType::NVarChar, 100}),
                         db.dialect().columnType({"amount", schema::ColType::Money})));
    }
    void TearDown() override { db.close(); }

    std::unique_ptr<TestDatabase> database;
    Db db{QStringLiteral("dbtest")};
};

TEST_P(DbTest, ValuesAreBoundVerbatim)
{
    // The quotes and the statement separator are bound as a parameter, so they are stored as given
    // and nothing else runs.
    const QString hostile = QStringLiteral("O'Brien'); drop table users; --");
    // 3000000000 is beyond the 32-bit int range, so this checks that the money column keeps it
    // whole.
    const qint64 id = db.insert("INSERT INTO people (name, amount) VALUES (?, ?)", {hostile, 3000000000LL});
    EXPECT_GT(id, 0);
    const auto rows = db.rows("SELECT name, amount FROM people WHERE id = ?", {id});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["name"].toString(), hostile);
    EXPECT_EQ(Money::fromVariant(rows[0]["amount"]).plain(), "3000000000");
    // The string "12.5" is stored as money; the test expects units() to be 125000, that is four
    // decimal places.
    const qint64 second = db.insert("INSERT INTO people (name, amount) VALUES (?, ?)", {"x", QString("12.5")});
    // Consecutive inserts are expected to get consecutive ids.
    EXPECT_EQ(second, id + 1);
    EXPECT_EQ(Money::fromVariant(db.scalar("SELECT amount FROM people WHERE id = ?", {second})).units(), 125000);
}

TEST_P(DbTest, ASearchFindsDigitsAndSeparatorsWhicheverScriptEitherSideUsed)
{
    // The names mix Arabic-Indic, Persian and Latin digits and a Persian comma.
    for (const char *name : {"م-٩1401", "م-91402", "پلاک ۱۲، طبقه 3", "بي رقم"})
        db.exec("INSERT INTO people (name) VALUES (?)", {QString::fromUtf8(name)});
    const auto found = [&](const QString &typed) {
        Conditions c(db.dialect());
        c.contains(QStringLiteral("name"), typed);
        return db.column("SELECT name FROM people" + c.where() + " ORDER BY id", c.values());
    };
    // A Latin 9 typed in the search finds the stored Arabic-Indic one, and the reverse search
    // finds it too.
    EXPECT_EQ(found(QStringLiteral("م-91401")), QStringList{QStringLiteral("م-٩1401")});
    EXPECT_EQ(found(QStringLiteral("م-٩1401")), QStringList{QStringLiteral("م-٩1401")});
    // Persian "140" matches the two names containing 1401 and 1402, whatever digits they were
    // stored with.
    EXPECT_EQ(found(QStringLiteral("۱۴۰")).size(), 2);
    // A Latin comma and digits typed in the search match the stored Persian comma and mixed
    // digits.
    EXPECT_EQ(found(QStringLiteral("12, طبقه ۳")), QStringList{QStringLiteral("پلاک ۱۲، طبقه 3")});
    EXPECT_EQ(found(QStringLiteral("رقم")), QStringList{QStringLiteral("بي رقم")});
}

TEST_P(DbTest, IdsAreNeverReused)
{
    const qint64 a = db.insert("INSERT INTO people (name) VALUES (?)", {"a"});
    // Deleting the newest row before the next insert checks that its id is not handed out again.
    db.exec("DELETE FROM people WHERE id = ?", {a});
    const qint64 b = db.insert("INSERT INTO people (name) VALUES (?)", {"b"});
    EXPECT_GT(b, a);
}

TEST_P(DbTest, FailedStatementRollsBackTheTransaction)
{
    // The second statement fails, so the first insert must be rolled back along with it; the error
    // propagates as DbError.
    EXPECT_THROW(db.transaction([&] {
        db.exec("INSERT INTO people (name) VALUES (?)", {"first"});
        db.exec("INSERT INTO missing_table (name) VALUES (?)", {"second"});
    }),
                 DbError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM people").toInt(), 0);
    db.transaction([&] { db.exec("INSERT INTO people (name) VALUES (?)", {"kept"}); });
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM people").toInt(), 1);
}

TEST_P(DbTest, PersianAlphabeticalOrder)
{
    // Inserted in reverse of the expected order.
    const QStringList expected = {
        QStringLiteral("آرش"), QStringLiteral("احمد"), QStringLiteral("بهرام"), QStringLiteral("پروين"),
        QStringLiteral("تقي"), QStringLiteral("جواد"), QStringLiteral("چنگيز"), QStringLiteral("حسن"),
        QStringLiteral("زهرا"), QStringLiteral("ژاله"), QStringLiteral("سارا"), QStringLiteral("کاظم"),
        QStringLiteral("گلناز"), QStringLiteral("مريم"), QStringLiteral("يوسف"),
    };
    // Inserting in reverse means only persianOrder can produce the expected order.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        db.exec("INSERT INTO people (name) VALUES (?)", {*it});
    QStringList got;
    // persianOrder returns an ORDER BY expression for the given column in the engine's own syntax.
    for (const Row &r : db.rows("SELECT name FROM people ORDER BY " + db.dialect().persianOrder("name")))
        got << r["name"].toString();
    EXPECT_EQ(got, expected);
}

TEST_P(DbTest, TablesAndColumnsAreListedInLowerCase)
{
    EXPECT_TRUE(db.tables().contains("people"));
    // The columns come back in creation order and in lower case; a scalar over no rows is an
    // invalid QVariant.
    EXPECT_EQ(db.columns("people"), (QStringList{"id", "name", "amount"}));
    EXPECT_EQ(db.rows("SELECT name FROM people").size(), 0u);
    EXPECT_FALSE(db.scalar("SELECT name FROM people").isValid());
}

INSTANTIATE_TEST_SUITE_P(Engines, DbTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });

TEST_P(DbTest, SelectKeepsTheQueryColumnOrder)
{
    db.exec("INSERT INTO people (name, amount) VALUES (?, ?)", {"a", 5});
    // The result keeps the query's column order and uses the alias as the column name.
    const ResultSet r = db.select("SELECT name, id, amount AS total FROM people");
    EXPECT_EQ(r.columns, (QStringList{"name", "id", "total"}));
    ASSERT_EQ(r.size(), 1);
    // Lookup by column name ignores case, and an unknown column gives an invalid value.
    EXPECT_EQ(r.value(0, "NAME").toString(), "a");
    EXPECT_FALSE(r.value(0, "missing").isValid());
}

TEST_P(DbTest, ANestedTransactionJoinsTheOuterOne)
{
    const auto count = [&] { return db.scalar("SELECT COUNT(*) FROM people").toInt(); };
    const auto add = [&](const QString &name) { db.exec("INSERT INTO people (name) VALUES (?)", {name}); };
    EXPECT_FALSE(db.inTransaction());
    db.transaction([&] {
        add("outer");
        // The inner call joins the outer transaction, so inTransaction is still true after it
        // returns and both rows commit together.
        db.transaction([&] {
            EXPECT_TRUE(db.inTransaction());
            add("inner");
        });
        EXPECT_TRUE(db.inTransaction());
    });
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), 2);

    // An inner failure undoes the whole outer action.
    EXPECT_THROW(db.transaction([&] {
        add("outer");
        db.transaction([&] { add("inner"); });
        db.transaction([&] { db.exec("INSERT INTO missing_table (name) VALUES (?)", {"x"}); });
        add("after");
    }),
                 DbError);
    EXPECT_EQ(count(), 2);

    // Even when the outer work swallows it: the inner failure is what the outer
    // rethrows, not a later error of an aborted transaction.
    try {
        // Catching the inner error inside does not let the outer call commit; it rethrows the
        // original error, whose text names missing_table.
        db.transaction([&] {
            add("outer");
            try {
                db.transaction([&] { db.exec("INSERT INTO missing_table (name) VALUES (?)", {"x"}); });
            } catch (const DbError &) {
            }
            add("after");
        });
        ADD_FAILURE() << "the outer transaction committed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains("missing_table")) << e.text().toStdString();
    }
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(db.inTransaction());

    // The connection goes on as before.
    db.transaction([&] { add("next"); });
    EXPECT_EQ(count(), 3);
}

TEST_P(DbTest, AnAbandonedTransactionIsRolledBackButARunningOneIsLeftToItsOwner)
{
    // A transaction opened on the raw handle, outside Db::transaction, stands for an abandoned
    // one; rollbackAbandoned undoes its insert.
    ASSERT_TRUE(db.handle().transaction());
    QSqlQuery(db.handle()).exec("INSERT INTO people (name) VALUES ('abandoned')");
    db.rollbackAbandoned();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM people").toInt(), 0);
    // Nothing open: nothing happens, and the next transaction starts.
    db.rollbackAbandoned();
    db.transaction([&] {
        db.exec("INSERT INTO people (name) VALUES (?)", {"kept"});
        // Inside Db::transaction, rollbackAbandoned leaves the running transaction alone, so both
        // inserts commit.
        db.rollbackAbandoned();
        db.exec("INSERT INTO people (name) VALUES (?)", {"also kept"});
    });
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM people").toInt(), 2);
}
