// Two clerks on two connections to one database.
#include "money.h"
#include "rowguard.h"
#include "scripted.h"
#include "test_db.h"

#include <gtest/gtest.h>
#include <chrono>
#include <future>

using namespace bv;
using bv::test::TestDatabase;
using bv::test::user;

// Each test runs once per engine listed in the instantiation at the end of the file, with clerks a
// and b on separate connections to one database and the guard watching name, amount and area of
// the single row whose key is stored in id.
class RowGuardTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        database->open(a);
        database->open(b);
        // The column types come from each connection's dialect, so one CREATE TABLE text fits both
        // SQLite and PostgreSQL.
        a.exec(QStringLiteral("CREATE TABLE projects (id %1, name %2, amount %3, area %4)")
                   .arg(a.dialect().columnType({"id", schema::ColType::IntIdentity}),
                        a.dialect().columnType({"name", schema::ColType::NVarChar, 100}),
                        a.dialect().columnType({"amount", schema::ColType::Money}),
                        a.dialect().columnType({"area", schema::ColType::Float})));
        // The key returned here is the row that every test loads and that rename and storedName
        // address.
        id = a.insert("INSERT INTO projects (name, amount, area) VALUES (?, ?, ?)",
                      {QStringLiteral("نخست"), QStringLiteral("1250000.5"), 16.27});
        // changedQuestion names changed columns by these captions; area has none until a test
        // gives it one.
        guard.setLabel("name", QStringLiteral("نام"));
        guard.setLabel("amount", QStringLiteral("مبلغ"));
    }
    void TearDown() override
    {
        a.close();
        b.close();
    }
    // Clerk A's save of `name`.
    std::function<void()> rename(const QString &name)
    {
        // The closure copies name and reads id only when it runs, so a test can hand it to write
        // or save, which decide whether it runs at all.
        return [this, name] { a.exec("UPDATE projects SET name = ? WHERE id = ?", {name, id}); };
    }
    // This reads through b, so it shows what was committed, not what a sees inside its own open
    // transaction.
    QString storedName() { return b.scalar("SELECT name FROM projects WHERE id = ?", {id}).toString(); }

    std::unique_ptr<TestDatabase> database;
    Db a{QStringLiteral("clerk_a")}, b{QStringLiteral("clerk_b")};
    RowGuard guard{QStringLiteral("projects"), {"name", "amount", "area"}};
    qint64 id = 0;
};

TEST_P(RowGuardTest, AnUntouchedRowIsWrittenAndAgainAfterItsOwnWrite)
{
    ASSERT_TRUE(guard.load(a, id));
    // write compares the stored watched columns with those loaded and runs the save only when they
    // match.
    EXPECT_EQ(guard.write(a, rename("A")).kind, RowGuard::Outcome::Written);
    EXPECT_EQ(storedName(), "A");
    // The window stays open: its own write is no conflict.
    EXPECT_EQ(guard.write(a, rename("A2")).kind, RowGuard::Outcome::Written);
    EXPECT_EQ(storedName(), "A2");
}

TEST_P(RowGuardTest, AChangeByAnotherClerkIsNamedAndNothingIsWritten)
{
    ASSERT_TRUE(guard.load(a, id));
    // Clerk b changes only amount, so the outcome should list just that column and carry its
    // stored value in out.stored.
    b.exec("UPDATE projects SET amount = ? WHERE id = ?", {QStringLiteral("7"), id});
    bool ran = false;
    const RowGuard::Outcome out = guard.write(a, [&] {
        ran = true;
        rename("A")();
    });
    EXPECT_EQ(out.kind, RowGuard::Outcome::Changed);
    EXPECT_EQ(out.changed, QStringList{"amount"});
    EXPECT_EQ(Money::fromVariant(out.stored.value("amount")).plain(), "7");
    EXPECT_FALSE(ran);
    EXPECT_EQ(storedName(), QStringLiteral("نخست"));
    // The question names the changed column by its caption, and leaves out unchanged columns.
    EXPECT_TRUE(guard.changedQuestion(out.changed).contains(QStringLiteral("مبلغ")));
    EXPECT_FALSE(guard.changedQuestion(out.changed).contains(QStringLiteral("نام")));
    // The same value written back by another clerk is no change.
    ASSERT_TRUE(guard.load(a, id));
    // The value written equals the loaded one, so the comparison finds no difference.
    b.exec("UPDATE projects SET name = ? WHERE id = ?", {QStringLiteral("نخست"), id});
    EXPECT_EQ(guard.write(a, rename("A")).kind, RowGuard::Outcome::Written);
}

TEST_P(RowGuardTest, ARowDeletedMeanwhileIsReportedAndNotRecreated)
{
    ASSERT_TRUE(guard.load(a, id));
    b.exec("DELETE FROM projects WHERE id = ?", {id});
    bool ran = false;
    // A row that is gone gives Deleted before the save runs, so the UPDATE never gets to touch
    // zero rows unnoticed.
    EXPECT_EQ(guard.write(a, [&] { ran = true; }).kind, RowGuard::Outcome::Deleted);
    EXPECT_FALSE(ran);
    // save turns Deleted into one message to the clerk and a false result, without calling the
    // reload callback.
    EXPECT_FALSE(guard.save(a, rename("A"), [](const Row &) { FAIL() << "nothing to reload"; }));
    EXPECT_EQ(user().messageTexts(), QStringList{rowDeletedMessage});
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM projects").toInt(), 0);
}

TEST_P(RowGuardTest, TheClerkReloadsOverwritesOrLeavesIt)
{
    // Reload: the other clerk's values come back, nothing is written.
    ASSERT_TRUE(guard.load(a, id));
    b.exec("UPDATE projects SET name = ? WHERE id = ?", {QStringLiteral("B"), id});
    // The scripted answers reply to the questions in order: true to the changed-fields question
    // means reload.
    user().answers = {true};
    Row reloaded;
    EXPECT_FALSE(guard.save(a, rename("A"), [&](const Row &r) { reloaded = r; }));
    EXPECT_EQ(reloaded.value("name").toString(), "B");
    // With its key, for the window to open it as it opens a listed row.
    EXPECT_EQ(reloaded.value("id").toLongLong(), id);
    EXPECT_EQ(storedName(), "B");
    ASSERT_EQ(user().questions.size(), 1);
    EXPECT_TRUE(user().questions[0].contains(QStringLiteral("نام")));
    // After the reload the window's values are the stored ones.
    EXPECT_TRUE(guard.save(a, rename("A"), [](const Row &) {}));
    EXPECT_EQ(storedName(), "A");

    // Neither: nothing is written and the window stays as it was.
    b.exec("UPDATE projects SET name = ? WHERE id = ?", {QStringLiteral("B2"), id});
    user().clear();
    // The first false declines the reload, and the second false declines the overwrite question
    // that follows.
    user().answers = {false, false};
    EXPECT_FALSE(guard.save(a, rename("A3"), [](const Row &) { FAIL() << "not reloaded"; }));
    // Declining the reload leads to the overwrite question, so exactly these two questions are
    // asked, in this order.
    EXPECT_EQ(user().questions, (QStringList{guard.changedQuestion({"name"}), overwriteQuestion}));
    EXPECT_EQ(storedName(), "B2");

    // Overwrite: the clerk's values are stored.
    user().clear();
    user().answers = {false, true};
    EXPECT_TRUE(guard.save(a, rename("A3"), [](const Row &) { FAIL() << "not reloaded"; }));
    EXPECT_EQ(storedName(), "A3");
}

TEST_P(RowGuardTest, ARowThatCouldNotBeReadIsCheckedAgainstTheListedOne)
{
    const qint64 second = a.insert("INSERT INTO projects (name, amount, area) VALUES (?, ?, ?)",
                                   {QStringLiteral("دوم"), QStringLiteral("3"), 1.5});
    // listed is the row as a list query on the other connection showed it, and it stands in for
    // the window's values.
    const Row listed = b.rows("SELECT id, name, amount, area FROM projects WHERE id = ?", {second}).front();
    ASSERT_TRUE(guard.load(a, id));
    // The server is away as the second row is opened: the listed row is shown.
    a.close();
    // With a closed the row cannot be read, so loadOver returns listed and shows one message. The
    // guard then compares later writes against listed, which still matches the stored row.
    EXPECT_EQ(guard.loadOver(a, second, listed), listed);
    EXPECT_EQ(user().messages.size(), 1u);
    database->open(a);
    const RowGuard::Outcome out =
        guard.write(a, [&] { a.exec("UPDATE projects SET name = ? WHERE id = ?", {QStringLiteral("A"), second}); });
    EXPECT_EQ(out.kind, RowGuard::Outcome::Written) << out.changed.join(' ').toStdString();
    EXPECT_EQ(b.scalar("SELECT name FROM projects WHERE id = ?", {second}).toString(), "A");
    // The first row keeps its name, so the write went only to the row opened through loadOver.
    EXPECT_EQ(storedName(), QStringLiteral("نخست"));

    // Two columns under one caption are named once.
    guard.setLabel("area", QStringLiteral("نام"));
    // Both columns carry the caption نام, which appears once in the question.
    EXPECT_EQ(guard.changedQuestion({"name", "area"}).count(QStringLiteral("نام")), 1);
}

TEST_P(RowGuardTest, NoOtherWriterGetsInBetweenTheCheckAndTheWrite)
{
    // The other connection waits only briefly for the lock, then fails.
    if (GetParam() == Engine::SQLite)
        b.exec("PRAGMA busy_timeout = 20");
    else
        b.exec("SET lock_timeout = '20ms'");
    ASSERT_TRUE(guard.load(a, id));
    bool refused = false;
    EXPECT_EQ(guard.write(a,
                          [&] {
                              try {
                                  // The guard holds the row from its check until the save ends, so
                                  // b's update waits, times out after the 20 ms set above and sets
                                  // refused.
                                  b.exec("UPDATE projects SET name = ? WHERE id = ?", {QStringLiteral("B"), id});
                              } catch (const DbError &) {
                                  refused = true;
                              }
                              rename("A")();
                          })
                  .kind,
              RowGuard::Outcome::Written);
    EXPECT_TRUE(refused);
    EXPECT_EQ(storedName(), "A");
}

TEST_P(RowGuardTest, TwoClerksRegisteringOneKeyAtOnceStoreItOnce)
{
    const QString name = QStringLiteral("حسن آباد");
    const auto registerName = [&](const Db &db) {
        return insertUnlessDuplicate(
            db, QStringLiteral("projects"), {name},
            [&] { return db.scalar("SELECT COUNT(*) FROM projects WHERE name = ?", {name}).toInt() > 0; },
            [&] { db.exec("INSERT INTO projects (name) VALUES (?)", {name}); });
    };
    std::future<bool> second;
    // A check that always returns false forces the insert. Inside it, clerk c on another thread
    // tries the same name and must block for 600 ms, because a's transaction holds the key until
    // it commits.
    const bool first = insertUnlessDuplicate(
        a, QStringLiteral("projects"), {name}, [] { return false; },
        [&] {
            a.exec("INSERT INTO projects (name) VALUES (?)", {name});
            second = std::async(std::launch::async, [&] {
                Db c{QStringLiteral("clerk_c")};
                database->open(c);
                return registerName(c);
            });
            // The first clerk has not committed: the second waits for the key.
            EXPECT_EQ(second.wait_for(std::chrono::milliseconds(600)), std::future_status::timeout);
        });
    EXPECT_TRUE(first);
    // Once a commits, c's check finds the row and returns false instead of inserting it a second
    // time.
    EXPECT_FALSE(second.get());
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM projects WHERE name = ?", {name}).toInt(), 1);
    // Another key is not held up by a registration under way.
    a.transaction([&] {
        // While a holds one key, b registers another. This runs only on PostgreSQL, since SQLite
        // lets one writer at a time.
        lockKey(a, QStringLiteral("projects"), {name});
        if (GetParam() == Engine::PostgreSQL)
            EXPECT_TRUE(insertUnlessDuplicate(
                b, QStringLiteral("projects"), {QStringLiteral("ديگر")}, [] { return false; },
                [&] { b.exec("INSERT INTO projects (name) VALUES (?)", {QStringLiteral("ديگر")}); }));
    });
}

TEST_P(RowGuardTest, AFailedWriteLeavesTheRowAsItWas)
{
    ASSERT_TRUE(guard.load(a, id));
    EXPECT_THROW(guard.write(a,
                             [&] {
                                 rename("A")();
                                 // The failing statement after the rename makes write throw, and
                                 // the rename is rolled back with it.
                                 a.exec("UPDATE missing_table SET x = 1");
                             }),
                 DbError);
    EXPECT_EQ(storedName(), QStringLiteral("نخست"));
    // Still based on the row as loaded: the next save goes through.
    EXPECT_EQ(guard.write(a, rename("A")).kind, RowGuard::Outcome::Written);
}

TEST_P(RowGuardTest, ACommitTheDatabaseRefusedLeavesTheLoadedRow)
{
    // A reference checked only at commit.
    a.exec(QStringLiteral("CREATE TABLE parts (project_id %1 REFERENCES projects (id) DEFERRABLE INITIALLY DEFERRED)")
               .arg(a.dialect().columnType({"project_id", schema::ColType::Int})));
    if (GetParam() == Engine::SQLite)
        a.exec("PRAGMA foreign_keys = ON");
    ASSERT_TRUE(guard.load(a, id));
    EXPECT_THROW(guard.write(a,
                             [&] {
                                 rename("A")();
                                 // No project has key id + 1000, so the deferred reference fails
                                 // at commit, after the save itself has run.
                                 a.exec("INSERT INTO parts (project_id) VALUES (?)", {id + 1000});
                             }),
                 DbError);
    EXPECT_EQ(storedName(), QStringLiteral("نخست"));
    // The failed commit leaves the guard's loaded row unchanged, so the next write compares
    // against the original name.
    EXPECT_EQ(guard.loaded().value("name").toString(), QStringLiteral("نخست"));
    // Not mistaken for another clerk's change.
    EXPECT_EQ(guard.write(a, rename("A")).kind, RowGuard::Outcome::Written);
    EXPECT_EQ(storedName(), "A");
}

// Tests are named by engine, so a failure report shows which database it ran against.
INSTANTIATE_TEST_SUITE_P(Engines, RowGuardTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
