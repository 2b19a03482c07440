// Two clerks on two connections edit the same study.
#include "admin_fixture.h"
#include "borvinat_ins.h"
#include "borvinat_evaluation.h"
#include "borvinat_side.h"
#include "jalasat_guests.h"
#include "m_shakhes.h"
#include "rowguard.h"
#include "secondclerk.h"
#include "windows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>

using namespace bv;
using bv::test::AdminTest;
using bv::test::complete;
using bv::test::user;

// Each test starts from one study registered through the borvinat_ins window on the main
// connection. clerkB is a second connection to the same database: it plays the other clerk,
// changing or deleting rows while the window still holds what it loaded, and reads back what is
// committed. The suite runs once per engine.
class TwoClerksStudyTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // A skipped base setup leaves nothing to build on, so the rest must not run.
        if (IsSkipped())
            return;
        session() = Session{"admin", "admin", 1, {}};
        // The village row with cod 1001234 is what the county and cod fields below are completed
        // from. Its jamiyat of 250 is the stored value the first test expects to survive a refused
        // save.
        db().exec("INSERT INTO abadiha (ostan, city, bakhsh, dehestan, rosta, cod, khanevar, jamiyat, x, y, zaribDori, "
                  "zaribMantaghe) VALUES (?, ?, 'b', 'd', ?, '1001234', 70, 250, '49.6', '34.1', 1, 1)",
                  {QStringLiteral("مرکزي"), QStringLiteral("اراک"), QStringLiteral("سنجان")});
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, '1')", {QStringLiteral("ضريب تعديل")});
        borvinat_ins &w = windows::get<borvinat_ins>();
        w.startNew();
        w.ostan->setEditText(QStringLiteral("مرکزي"));
        complete(w.cod, "1001234");
        w.etebar_sal->setText("1402");
        EXPECT_TRUE(w.registerStudy());
        // No WHERE clause, so this relies on the registered study being the only borvinat row.
        id = db().scalar("SELECT id FROM borvinat").toLongLong();
        database->open(clerkB);
        // Drops the questions and messages recorded during registration, so each test counts only
        // those its own steps raise.
        user().clear();
    }
    void TearDown() override
    {
        clerkB.close();
        AdminTest::TearDown();
    }
    // Reads through clerkB, so the result is what is committed, not what the window shows, and it
    // comes back as text: "250" for jamiyat. The column is pasted into the SQL and must be a plain
    // column name.
    QString stored(const QString &column)
    {
        return clerkB.scalar("SELECT " + column + " FROM borvinat WHERE id = ?", {id}).toString();
    }

    Db clerkB{QStringLiteral("clerk_b")};
    qint64 id = 0;
};

// In the first round the conflict question is answered true: the save is refused, jamiyat stays
// 250 and the form reloads B's name. In the second round the answers are false, then true: the
// reload is turned down and the write confirmed. So A's whole form goes in, writing jamiyat 300
// and its shown "B" over B's "B2".
TEST_P(TwoClerksStudyTest, AStudyChangedMeanwhileIsNamedThenReloadedOrOverwritten)
{
    borvinat_ins &a = windows::get<borvinat_ins>();
    // The row read here is the baseline that saveEdit compares the database against.
    a.startEdit(db().rows("SELECT * FROM borvinat WHERE id = ?", {id}).front());
    clerkB.exec("UPDATE borvinat SET naghshe_moshaver_name = ? WHERE id = ?", {"B", id});
    a.jamiyat->setText("300");
    user().answers = {true};
    EXPECT_FALSE(a.saveEdit());
    ASSERT_EQ(user().questions.size(), 1);
    EXPECT_TRUE(user().questions[0].contains(QStringLiteral("نام مشاور نقشه بردار")));
    EXPECT_EQ(stored("jamiyat"), "250");
    EXPECT_EQ(a.naghshe_moshaver_name->text(), "B");

    // After the reload the baseline holds "B", so "B2" is a fresh change the next save must
    // notice.
    clerkB.exec("UPDATE borvinat SET naghshe_moshaver_name = ? WHERE id = ?", {"B2", id});
    a.jamiyat->setText("300");
    user().clear();
    user().answers = {false, true};
    EXPECT_TRUE(a.saveEdit());
    EXPECT_EQ(stored("jamiyat"), "300");
    EXPECT_EQ(stored("naghshe_moshaver_name"), "B");
}

TEST_P(TwoClerksStudyTest, AStudyDeletedMeanwhileIsNotWrittenAgain)
{
    borvinat_ins &a = windows::get<borvinat_ins>();
    a.startEdit(db().rows("SELECT * FROM borvinat WHERE id = ?", {id}).front());
    clerkB.exec("DELETE FROM borvinat WHERE id = ?", {id});
    EXPECT_FALSE(a.saveEdit());
    EXPECT_EQ(user().messageTexts(), QStringList{rowDeletedMessage});
    // A count of 0 shows the deleted study was not inserted again.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM borvinat").toInt(), 0);
}

// Each indicator starts with mojod 1 and ofogh 2. Grid column 1 shows mojod and column 2 ofogh,
// and an edit is written only when the current cell moves on.
TEST_P(TwoClerksStudyTest, AnIndicatorCellIsWrittenOnlyOverTheValuesTheGridShowed)
{
    for (const char *name : {"first", "second", "third"})
        studies::addIndicator(db(), id, name, Decimal::fromScaled(1, 0), Decimal::fromScaled(2, 0));
    // Maps a grid row to its cmt by insertion order, which the test takes to be the grid's order.
    const auto ofogh = [&](int row) {
        return clerkB.scalar("SELECT ofogh FROM shakhes WHERE cmt = ?", {QStringList{"first", "second", "third"}[row]})
            .toString();
    };
    m_shakhes &a = windows::get<m_shakhes>();
    a.prepare(id);
    ASSERT_EQ(a.DBGrid1->rowCount(), 3);

    // B changes the first row's present value; A's horizon there is refused.
    clerkB.exec("UPDATE shakhes SET mojod = ? WHERE cmt = ?", {9, "first"});
    a.DBGrid1->setCurrentCell(0, 2);
    a.DBGrid1->item(0, 2)->setText("30");
    a.DBGrid1->setCurrentCell(1, 2);
    ASSERT_EQ(user().messages.size(), 1u);
    // The message names the column B changed, not the one A edited, and the stored ofogh stays 2.
    EXPECT_TRUE(user().messages[0].text.contains(QStringLiteral("وضع موجود")));
    EXPECT_FALSE(user().messages[0].text.contains(QStringLiteral("افق طرح")));
    EXPECT_EQ(Decimal::fromVariant(clerkB.scalar("SELECT ofogh FROM shakhes WHERE cmt = 'first'")),
              Decimal::fromScaled(2, 0));
    // The reload runs from the event loop; after it the row shows B's 9, and A's 30 goes back to
    // 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(a.DBGrid1->item(0, 1)->text(), "9");
    EXPECT_EQ(a.DBGrid1->item(0, 2)->text(), "2");

    // Now that the grid shows B's value, A's edit goes through, twice in a row.
    user().clear();
    // Each write becomes the row's new baseline, so A's second edit of row 0 is not taken for
    // another clerk's change, leaving 31 and 40.
    a.DBGrid1->setCurrentCell(0, 2);
    a.DBGrid1->item(0, 2)->setText("30");
    a.DBGrid1->setCurrentCell(1, 2);
    a.DBGrid1->item(1, 2)->setText("40");
    a.DBGrid1->setCurrentCell(0, 2);
    a.DBGrid1->item(0, 2)->setText("31");
    a.DBGrid1->setCurrentCell(1, 2);
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(Decimal::fromVariant(ofogh(0)), Decimal::fromScaled(31, 0));
    EXPECT_EQ(Decimal::fromVariant(ofogh(1)), Decimal::fromScaled(40, 0));

    // B deletes the third row: A's edit of it is reported and writes nothing.
    clerkB.exec("DELETE FROM shakhes WHERE cmt = ?", {"third"});
    a.DBGrid1->setCurrentCell(2, 2);
    a.DBGrid1->item(2, 2)->setText("50");
    a.DBGrid1->setCurrentCell(0, 2);
    EXPECT_EQ(user().messageTexts(), QStringList{rowDeletedMessage});
    EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM shakhes").toInt(), 2);
    // The deleted row leaves the grid only once the event loop has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(a.DBGrid1->rowCount(), 2);
    a.reject();
}

TEST_P(TwoClerksStudyTest, RegisterAllCountsItsRowsAndWritesNothingForADeletedStudy)
{
    // Two indicator names come from setting rows. registerAll with 3 and 4 reports 2 changes and
    // leaves exactly 2 rows, so the earlier "old" row is replaced, not kept.
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?), (?, ?)",
              {QStringLiteral("شاخص ها"), "a", QStringLiteral("شاخص ها"), "b"});
    studies::addIndicator(db(), id, "old", Decimal::fromScaled(1, 0), Decimal::fromScaled(2, 0));
    m_shakhes &a = windows::get<m_shakhes>();
    a.prepare(id);
    a.mojod->setText("3");
    a.ofogh->setText("4");
    a.registerAll();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("انجام شد\n اين تعداد تغيير يافتند 2")});
    EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM shakhes WHERE borvinat_id = ?", {id}).toInt(), 2);

    clerkB.exec("DELETE FROM borvinat WHERE id = ?", {id});
    clerkB.exec("DELETE FROM shakhes WHERE borvinat_id = ?", {id});
    user().clear();
    // The study and its indicators are gone, so the deleted-row message is shown and a total count
    // of 0 shows nothing was written.
    a.registerAll();
    EXPECT_EQ(user().messageTexts(), QStringList{rowDeletedMessage});
    EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM shakhes").toInt(), 0);
    a.reject();
}

// Two clerks register all indicators of one study at the same moment: the
// second waits for the first and replaces its rows, so the study ends with one set.
TEST_P(TwoClerksStudyTest, RegisterAllTwiceAtOnceLeavesOneSet)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite lets one writer at a time in";
    const QStringList names{"a", "b", "c"};
    studies::addIndicator(db(), id, "old", Decimal::fromScaled(1, 0), Decimal::fromScaled(1, 0));
    // Stays empty unless the second clerk's call ran, so the check of 3 also proves it ran.
    std::optional<int> secondCount;
    bv::test::SecondClerk other(
        database->params(), [](const Db &) {},
        [&](const Db &b) {
            secondCount = studies::registerAllIndicators(b, id, names, Decimal::fromScaled(2, 0), Decimal::fromScaled(2, 0));
        });
    bool waited = false;
    // A registers inside an open transaction and only then lets B act, so B meets A's uncommitted
    // rows. The test requires actNow to report true.
    db().transaction([&] {
        EXPECT_EQ(studies::registerAllIndicators(db(), id, names, Decimal::fromScaled(3, 0), Decimal::fromScaled(3, 0)),
                  3);
        waited = other.actNow(clerkB);
    });
    other.join();
    EXPECT_EQ(other.error(), QString());
    EXPECT_TRUE(waited);
    EXPECT_EQ(secondCount, 3);
    EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM shakhes WHERE borvinat_id = ?", {id}).toInt(), 3);
    // A wrote mojod 3 and B mojod 2; three rows, all with 2, show that B's set replaced A's
    // instead of adding to it.
    EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM shakhes WHERE mojod = 2").toInt(), 3);
}

// Two clerks register all evaluation items of one study at once, or one of them
// a single item meanwhile: the second waits, so the study ends with one set.
TEST_P(TwoClerksStudyTest, RegisterAllEvaluationsTwiceAtOnceLeavesOneSet)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite lets one writer at a time in";
    for (const char *item : {"a", "b", "c"})
        db().exec("INSERT INTO arzyabi_naghshe (cmt) VALUES (?)", {QString::fromLatin1(item)});
    const auto registerAll = [&](const Db &on, const QString &anjam) {
        studies::EvaluationEntry entry;
        entry.anjam = anjam;
        studies::registerAllEvaluations(on, studies::EvaluationKind::Naghshe, id, entry);
    };
    // The second round starts from the rows the first left. Both rounds, whether B registers all
    // or a single item, must end with 3 rows for the study and one row for item a.
    for (const bool single : {false, true}) {
        bv::test::SecondClerk other(database->params(), [](const Db &) {}, [&](const Db &b) {
            if (single) {
                studies::EvaluationEntry entry;
                entry.cmt = "a";
                entry.anjam = studies::notDone;
                studies::registerEvaluation(b, studies::EvaluationKind::Naghshe, id, entry);
            } else {
                registerAll(b, studies::notDone);
            }
        });
        bool waited = false;
        db().transaction([&] {
            registerAll(db(), studies::done);
            waited = other.actNow(clerkB);
        });
        other.join();
        EXPECT_EQ(other.error(), QString());
        EXPECT_TRUE(waited) << single;
        EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM borvinat_arzyabi_naghshe WHERE borvinat_id = ?", {id}).toInt(), 3)
            << single;
        EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM borvinat_arzyabi_naghshe WHERE cmt = 'a'").toInt(), 1) << single;
    }
}

// Two clerks add the same office and expert to a study's meetings at once.
TEST_P(TwoClerksStudyTest, TheSameGuestAddedTwiceAtOnceIsStoredOnce)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite lets one writer at a time in";
    const studies::Guest guest{"1402/03/01", QStringLiteral("جهاد کشاورزي"), QStringLiteral("رضا اميني"), "1", {}};
    for (const bool everyOffice : {false, true}) {
        // Emptied each round so the final count starts from zero.
        db().exec("DELETE FROM jalasat");
        std::optional<bool> secondAdded;
        bv::test::SecondClerk other(database->params(), [](const Db &) {}, [&](const Db &b) {
            // addEveryOffice returns how many were added; with one office, > 0 gives the same yes
            // or no as addGuest.
            secondAdded = everyOffice ? studies::addEveryOffice(b, id, {guest.org}, guest) > 0
                                      : studies::addGuest(b, id, guest);
        });
        bool waited = false;
        db().transaction([&] {
            EXPECT_TRUE(studies::addGuest(db(), id, guest));
            waited = other.actNow(clerkB);
        });
        other.join();
        EXPECT_EQ(other.error(), QString());
        EXPECT_TRUE(waited) << everyOffice;
        // false means B added nothing once A's guest was committed.
        EXPECT_EQ(secondAdded, false) << everyOffice;
        EXPECT_EQ(clerkB.scalar("SELECT COUNT(*) FROM jalasat WHERE borvinat_id = ?", {id}).toInt(), 1) << everyOffice;
    }
}

// Each test runs under both engines; the three concurrent tests skip themselves on SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, TwoClerksStudyTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
