// Two clerks on two connections edit the same consultant job.
#include "consultants_fixture.h"
#include "moshaveran_ins.h"
#include "moshaveran_ins2.h"
#include "moshaveran_steps.h"
#include "rowguard.h"
#include "windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace bv;
using namespace bv::consultants;
using bv::test::ConsultantsTest;
using bv::test::user;

// Fixture giving each test two clerks on one job: the windows work through the base fixture's db()
// connection, clerk B through its own clerkB connection. Before every test, one job built from
// job(0) with officeX as its only office is registered as "admin", and its id is kept in `id`.
class ConsultantTwoClerksTest : public ConsultantsTest {
protected:
    void SetUp() override
    {
        ConsultantsTest::SetUp();
        // When the base fixture skipped the test, clerkB is never opened and no job is registered,
        // so `id` stays 0.
        if (IsSkipped())
            return;
        database->open(clerkB);
        // Registered before any window opens the job, so every window and clerk B start from the
        // same stored row.
        id = registerJob(db(), job(0), {officeX}, "admin");
    }
    void TearDown() override
    {
        // clerkB is closed before the base TearDown runs.
        clerkB.close();
        ConsultantsTest::TearDown();
    }
    // Clerk B's first window saving the job with `column` changed and `offices`.
    void clerkBSaves(const QString &column, const QString &value, const QStringList &offices)
    {
        // B's edit starts from the row as it is stored now, with every job column and both sets of
        // step columns, so `column` is the only one that differs. `offices` replaces the job's
        // whole office list rather than adding to it. The ASSERT ends only this helper on failure;
        // the test itself still continues.
        TypedTexts t;
        const Row row = jobRow(clerkB, id);
        for (const QString &c : jobColumns() + stepColumns(false) + stepColumns(true))
            t[c] = row.value(c).toString();
        t[column] = value;
        ASSERT_TRUE(editJob(clerkB, id, t, offices, "clerkb"));
    }
    void untick(QListWidget *list, const QString &office)
    {
        // Every item whose text equals `office` is unchecked, so duplicates are handled too; when
        // nothing matches, the list is left as it was.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == office)
                list->item(i)->setCheckState(Qt::Unchecked);
    }

    const QString officeX = QStringLiteral("اداره آب"), officeY = QStringLiteral("اداره برق");
    Db clerkB{QStringLiteral("clerk_b")};
    // Stays 0 until SetUp registers the job.
    qint64 id = 0;
};

TEST_P(ConsultantTwoClerksTest, TheJobChangedMeanwhileIsNamedThenReloadedAndSavedOverIt)
{
    moshaveran_ins &a = windows::get<moshaveran_ins>();
    // A loads the row before B writes, so A's window holds the older copy.
    ASSERT_TRUE(a.startEdit(id));
    clerkBSaves("amel4_no", "B-1", {officeX, officeY});
    a.amel4_name->setEditText(QStringLiteral("کارشناس A"));
    user().answers = {true};  // reload
    // B saved after A loaded, so A's save is refused and one question is asked. The scripted
    // answer `true` reloads the row instead of writing it. A's typed amel4_name is therefore not
    // stored, and the window now shows B's "B-1" in amel4_no.
    EXPECT_FALSE(a.saveEdit());
    ASSERT_EQ(user().questions.size(), 1);
    EXPECT_TRUE(user().questions[0].contains(QStringLiteral("شماره قرارداد عامل چهارم")));
    EXPECT_FALSE(user().questions[0].contains(QStringLiteral("کارشناس بررسي کننده")));
    EXPECT_EQ(stored(id)["amel4_name"].toString(), job(0)["amel4_name"]);
    EXPECT_EQ(a.amel4_no->text(), "B-1");

    // Reloaded: B's office is shown ticked, and A's next save is no conflict.
    user().clear();
    // Now that the window holds B's version, A's retyped name and A's unticking of officeX save
    // without a question. B's amel4_no and B's added officeY both survive.
    a.amel4_name->setEditText(QStringLiteral("کارشناس A"));
    untick(a.estelam_name, officeX);
    ASSERT_TRUE(a.saveEdit());
    EXPECT_TRUE(user().questions.isEmpty());
    const Row r = stored(id);
    EXPECT_EQ(r["amel4_no"].toString(), "B-1");
    EXPECT_EQ(r["amel4_name"].toString(), QStringLiteral("کارشناس A"));
    EXPECT_EQ(offices(id), QStringList{officeY});
}

TEST_P(ConsultantTwoClerksTest, AnOfficeAnotherClerkAddedOrRemovedStaysAsTheyLeftIt)
{
    moshaveran_ins &a = windows::get<moshaveran_ins>();
    ASSERT_TRUE(a.startEdit(id));
    // B only adds an office; the job's own columns stay as A loaded them.
    clerkBSaves("amel4_no", job(0)["amel4_no"], {officeX, officeY});
    untick(a.estelam_name, officeX);
    ASSERT_TRUE(a.saveEdit());
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_EQ(offices(id), QStringList{officeY});

    // B removes the office A still shows ticked: A's save does not bring it back.
    ASSERT_TRUE(a.startEdit(id));
    // B clears every office while A's window still shows officeY ticked. A's save must not write
    // officeY back.
    clerkBSaves("amel4_no", job(0)["amel4_no"], {});
    ASSERT_TRUE(a.saveEdit());
    EXPECT_TRUE(offices(id).isEmpty());
}

TEST_P(ConsultantTwoClerksTest, TheLaterStepsChangedMeanwhileAreOverwrittenOnlyWhenChosen)
{
    // Kept so that later checks can compare with the values A loaded.
    const Row before = stored(id);
    moshaveran_ins2 &a = windows::get<moshaveran_ins2>();
    ASSERT_TRUE(a.startLater(id));
    TypedTexts later;
    for (const QString &c : stepColumns(true))
        later[c] = stored(id)[c].toString();
    // Among the later-step columns, B changes only nazar_cmt.
    later["nazar_cmt"] = QStringLiteral("نظر B");
    ASSERT_TRUE(saveLaterSteps(clerkB, id, later, "clerkb"));

    a.tasvib->choice->noButton->setChecked(true);
    // The first answer declines the reload and the second declines the overwrite. Nothing is
    // written, so tasvib keeps its stored value.
    user().answers = {false, false};  // neither reload nor overwrite
    EXPECT_FALSE(a.saveLater());
    EXPECT_TRUE(user().questions.value(0).contains(QStringLiteral("شرح نظر عامل چهارم")));
    EXPECT_EQ(stored(id)["tasvib"], before["tasvib"]);

    user().clear();
    // This time the second answer chooses the overwrite. A's whole later-step state is written:
    // tasvib becomes `no`, and nazar_cmt goes back to A's loaded value, which discards B's
    // comment.
    user().answers = {false, true};  // overwrite
    EXPECT_TRUE(a.saveLater());
    EXPECT_EQ(stored(id)["tasvib"].toString(), no);
    EXPECT_EQ(stored(id)["nazar_cmt"], before["nazar_cmt"]);  // A's, as A loaded it
}

TEST_P(ConsultantTwoClerksTest, AJobDeletedMeanwhileIsNeitherWrittenNorDeletedTwice)
{
    moshaveran_ins2 &a = windows::get<moshaveran_ins2>();
    ASSERT_TRUE(a.startLater(id));
    EXPECT_TRUE(deleteJob(clerkB, id, "clerkb"));
    // B deleted the row before A saved. A's save fails with rowDeletedMessage and the table stays
    // empty, so the row is not created again.
    EXPECT_FALSE(a.saveLater());
    EXPECT_EQ(user().messageTexts(), QStringList{rowDeletedMessage});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM moshaveran").toInt(), 0);

    // The second delete finds nothing and logs nothing.
    EXPECT_FALSE(deleteJob(db(), id, "admin"));
    EXPECT_EQ(logRows(QStringLiteral(" حذف مشاوران  ")), 1);
}

// Every test runs once on SQLite and once on PostgreSQL, with each instance named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ConsultantTwoClerksTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
