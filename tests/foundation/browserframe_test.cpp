// The browser frame driven headlessly through a browser of its own over a
// scratch table, on each engine.
#include "browserframe.h"
#include "dm.h"
#include "filters.h"
#include "listreading.h"
#include "longwork.h"
#include "rowguard.h"
#include "schema_builder.h"
#include "scripted.h"
#include "test_db.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::TestDatabase;
using bv::test::user;

namespace {

// A selection handed over to the browser: the rows above an id.
struct Above {
    // Text shown on the selection's check box.
    QString caption;
    // Only rows with a larger id are listed.
    qint64 id = 0;
};

// Things by name: a name filter, the frame's selection, three switched items.
class things_src : public SelectionBrowser<Above> {
public:
    // Declares everything the frame manages: the name filter and its input, the selection check,
    // the inputs emptied on each opening, and menu and context items, each tied to the right that
    // enables it.
    things_src() : SelectionBrowser(QStringLiteral("things_src"), QStringLiteral("چيزها"), nullptr)
    {
        name = new QLineEdit(this);
        nameCheck = new FilterCheck(QStringLiteral("نام"), {name}, this);
        filter(nameCheck, {name});
        useSelection();
        emptiedOnOpening({name});
        // Needs::Insert enables this item only with the insert right, as the rights case checks.
        add = item(QStringLiteral("ثبت"), Needs::Insert, [this] { ++added; });
        reports = menu(QStringLiteral("گزارشات"), Needs::View);
        // Needs::Always keeps this item enabled whatever the rights, even inside a menu that needs
        // the view right.
        exportItem = item(QStringLiteral("اکسل"), Needs::Always, {}, reports);
        remove = contextItem(QStringLiteral("حذف"), [this] { deleteThing(); }, Needs::Remove);
        DBGrid1->setHiddenColumns({QStringLiteral("id")});
    }

    void deleteThing()
    {
        // The callback reports whether a row was actually deleted; in the delete case, a row that
        // is already gone ends in the already-deleted warning.
        deleteCurrent({}, [](const Db &db, qint64 id) {
            return db.exec(QStringLiteral("DELETE FROM things WHERE id = ?"), {id}).numRowsAffected() > 0;
        });
    }
    void listAbove(qint64 id) { showSelection(Above{QStringLiteral("بالاتر از %1").arg(id), id}); }

    QLineEdit *name;
    FilterCheck *nameCheck;
    QAction *add, *exportItem, *remove;
    QMenu *reports;
    int added = 0;

protected:
    // Builds one where-clause from the ticked name filter and the shown selection and uses it
    // three times: the first screen of rows, read now; the rest, read later by a callback that
    // reruns the full list on the main connection; and the count, read now or, with countLater, by
    // a callback the frame runs afterwards.
    std::optional<Listing> listing(const Db &db) override
    {
        QString where = QStringLiteral(" WHERE 1 = 1");
        QVariantList values;
        // entry() gives a value only while the filter is ticked, so an unticked filter adds
        // nothing.
        if (const std::optional<QString> typed = nameCheck->entry()) {
            where += QStringLiteral(" AND name LIKE ?");
            values << QStringLiteral("%") + *typed + QStringLiteral("%");
        }
        // The selection filters only while its check is ticked, as the selection case shows.
        if (const std::optional<Above> above = shownSelection()) {
            where += QStringLiteral(" AND id > ?");
            values << above->id;
        }
        const QString list = QStringLiteral("SELECT id, name FROM things") + where + QStringLiteral(" ORDER BY id");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM things") + where;
        // restReads counts the rest reads. duringRest is cleared by exchange before it is called,
        // so it runs once even though it starts another search from inside the read.
        Listing found{0, db.list(db.dialect().firstRows(list, firstScreenRows), values), [this, list, values] {
                          ++restReads;
                          if (duringRest)
                              std::exchange(duringRest, nullptr)();
                          return dm().main().list(list, values);
                      }};
        if (countLater)
            found.counts = [this, count, values](const Db &db) {
                ++countsRun;
                return db.scalar(count, values).toLongLong();
            };
        else
            found.count = db.scalar(count, values).toLongLong();
        return found;
    }
    void fillChoices(const Db &db) override
    {
        // Reading from a missing table throws; the frame then shows one error and still lists,
        // leaving choicesRead unchanged.
        choicesRead = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + choicesTable).toInt();
    }

public:
    QString choicesTable = QStringLiteral("things");
    int choicesRead = -1;
    bool countLater = false;
    int countsRun = 0, restReads = 0;
    std::function<void()> duringRest;  // once, while the rest is read
};

class BrowserFrameTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        database->open(dm().main());
        // Builds the program schema, with the lambda supplying the admin password when asked.
        buildSchema(db(), [] { return std::optional<QString>(QStringLiteral("adminpw")); });
        db().exec(QStringLiteral("CREATE TABLE things (id %1, name %2)")
                      .arg(db().dialect().columnType({"id", schema::ColType::IntIdentity}),
                           db().dialect().columnType({"name", schema::ColType::NVarChar, 50})));
        db().transaction([this] {
            for (int i = 1; i <= total; ++i)
                db().exec("INSERT INTO things (name) VALUES (?)", {QStringLiteral("چيز %1").arg(i, 3, 10, QLatin1Char('0'))});
        });
        // The delete password is set to 321, replacing any row of that setting already present.
        db().exec("DELETE FROM setting WHERE component = ?", {QStringLiteral("رمز حذف")});
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {QStringLiteral("رمز حذف"), QStringLiteral("321")});
        // User id 1 matches the prs_id of the rights row inserted in the rights case.
        session() = Session{"admin", "admin", 1, {}};
    }
    void TearDown() override { dm().main().close(); }

    const Db &db() { return dm().main(); }
    qint64 idOf(int n)
    {
        // Names are zero-padded to three digits (7 gives a name ending 007), so the prefix 01
        // matches 010 to 019 and the prefix 00 matches 001 to 009.
        return db().scalar("SELECT id FROM things WHERE name = ?", {QStringLiteral("چيز %1").arg(n, 3, 10, QLatin1Char('0'))})
            .toLongLong();
    }

    // Thirty rows beyond the first screen, so there is always a rest to read.
    static constexpr int total = BrowserFrame::firstScreenRows + 30;
    std::unique_ptr<TestDatabase> database;
};

TEST_P(BrowserFrameTest, ASearchListsCountAndFirstScreenThenTheRestAndKeepsTheRow)
{
    things_src w;
    w.prepare();
    // The count is read along with the first screen, before the rest.
    EXPECT_EQ(w.cnt->text().toInt(), total);
    EXPECT_EQ(w.DBGrid1->rowCount(), BrowserFrame::firstScreenRows);
    EXPECT_FALSE(w.DBGrid1->rowsComplete());
    // listedIds reads the remaining rows first, and after that the grid is complete.
    EXPECT_EQ(w.DBGrid1->listedIds().value().size(), total);
    EXPECT_TRUE(w.DBGrid1->rowsComplete());

    // Relisting keeps a row beyond the first screen current.
    const qint64 late = idOf(total - 5);
    w.searchKeeping(late);
    EXPECT_EQ(w.DBGrid1->currentId().toLongLong(), late);
    EXPECT_EQ(w.cnt->text().toInt(), total);

    // A filter narrows the list to what fits one screen.
    w.nameCheck->setChecked(true);
    w.name->setText(QStringLiteral("چيز 01"));
    w.BitBtn1->click();
    // Names 010 to 019 match: ten rows, fewer than a screen, so the list is complete at once.
    EXPECT_EQ(w.cnt->text(), "10");
    EXPECT_EQ(w.DBGrid1->rowCount(), 10);
    EXPECT_TRUE(w.DBGrid1->rowsComplete());

    // Opening from the menu empties the declared input and lists again.
    w.prepare();
    EXPECT_TRUE(w.name->text().isEmpty());
    EXPECT_EQ(w.cnt->text().toInt(), total);

    // Choices that cannot be read are told once; the opening still lists.
    w.choicesTable = QStringLiteral("no_such_table");
    w.choicesRead = -1;
    user().messages.clear();
    w.prepare();
    ASSERT_EQ(user().messages.size(), 1);
    EXPECT_EQ(user().messages[0].kind, MessageKind::Error);
    EXPECT_EQ(w.choicesRead, -1);
    EXPECT_EQ(w.cnt->text().toInt(), total);
}

TEST_P(BrowserFrameTest, RightsSwitchTheDeclaredItemsAndTheViewRightOpensTheWindow)
{
    things_src w;
    // The flags follow the rights columns darj, virayesh, hazf and namayesh: the first switches
    // the insert item, the third the remove item and the fourth the menu that needs the view
    // right.
    w.applyRights({false, true, true, false});
    EXPECT_FALSE(w.add->isEnabled());
    EXPECT_FALSE(w.reports->menuAction()->isEnabled());
    EXPECT_TRUE(w.exportItem->isEnabled());
    EXPECT_TRUE(w.remove->isEnabled());
    w.applyRights({true, false, false, true});
    EXPECT_TRUE(w.add->isEnabled());
    EXPECT_TRUE(w.reports->menuAction()->isEnabled());
    EXPECT_FALSE(w.remove->isEnabled());

    // Without a rights row, or without its view flag, the window is refused.
    EXPECT_FALSE(w.openChecked(QStringLiteral("things")));
    EXPECT_EQ(user().lastMessage(), noAccessMessage);
    db().exec("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) VALUES (1, 'things', 1, 0, 1, 0)");
    // The row's view flag is 0, so opening is still refused and no window is shown, but its other
    // flags are applied, which enables insert.
    EXPECT_FALSE(w.openChecked(QStringLiteral("things")));
    EXPECT_TRUE(w.add->isEnabled());
    EXPECT_TRUE(user().shownDialogs.isEmpty());
    db().exec("UPDATE dastrasi SET darj = 0, namayesh = 1 WHERE page_name = 'things'");
    // The queued handler closes the opened window at once.
    user().dialogs.push_back([](QDialog &) { return 0; });
    EXPECT_TRUE(w.openChecked(QStringLiteral("things")));
    EXPECT_EQ(user().shownDialogs, QStringList{"things_src"});
    EXPECT_FALSE(w.add->isEnabled());
    EXPECT_EQ(w.cnt->text().toInt(), total);
}

TEST_P(BrowserFrameTest, DeleteAsksThePasswordAndReportsARowAnotherClerkDeletedFirst)
{
    things_src w;
    w.prepare();
    const qint64 first = idOf(1), second = idOf(2);
    ASSERT_TRUE(w.DBGrid1->makeCurrent(first));

    // A wrong password deletes nothing.
    user().inputs.push_back(QStringLiteral("999"));
    w.remove->trigger();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM things").toInt(), total);
    EXPECT_TRUE(user().messages.empty());

    // The password as typed (Persian digits) deletes it, and the list follows.
    user().inputs.push_back(QStringLiteral("۳۲۱"));
    w.remove->trigger();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM things WHERE id = ?", {first}).toInt(), 0);
    EXPECT_EQ(user().lastMessage(), QStringLiteral("حذف شد"));
    EXPECT_EQ(w.cnt->text().toInt(), total - 1);

    // Another clerk was first: told so, and the list no longer shows the row.
    ASSERT_TRUE(w.DBGrid1->makeCurrent(second));
    // A second connection deletes the row behind the window's back, so deleteThing finds nothing
    // to delete and relists.
    Db other(QStringLiteral("other_clerk"));
    database->open(other);
    other.exec("DELETE FROM things WHERE id = ?", {second});
    other.close();
    user().inputs.push_back(QStringLiteral("321"));
    w.deleteThing();
    EXPECT_EQ(user().messages.back().text, alreadyDeletedMessage);
    EXPECT_EQ(user().messages.back().kind, MessageKind::Warning);
    EXPECT_EQ(w.cnt->text().toInt(), total - 2);
    EXPECT_FALSE(w.DBGrid1->makeCurrent(second));
}

TEST_P(BrowserFrameTest, ASelectionUnticksTheFiltersUntilTheMenuOpensTheWindow)
{
    things_src w;
    w.prepare();
    w.nameCheck->setChecked(true);
    w.name->setText(QStringLiteral("چيز 00"));
    w.search();
    EXPECT_EQ(w.cnt->text(), "9");

    // Showing a selection unticks the name filter and lists only the three rows above the given
    // id.
    w.listAbove(idOf(total - 3));
    EXPECT_FALSE(w.nameCheck->isChecked());
    EXPECT_TRUE(w.selectionCheck->isChecked());
    EXPECT_FALSE(w.selectionCheck->isHidden());
    EXPECT_EQ(w.selectionCheck->text(), QStringLiteral("بالاتر از %1").arg(idOf(total - 3)));
    EXPECT_EQ(w.cnt->text(), "3");
    EXPECT_EQ(w.choicesRead, total);

    // Unticked, the selection no longer filters.
    w.selectionCheck->setChecked(false);
    w.search();
    EXPECT_EQ(w.cnt->text().toInt(), total);
    // A new selection ticks its check again.
    w.listAbove(idOf(total - 1));
    EXPECT_EQ(w.cnt->text(), "1");

    // Opening from the menu unticks and hides the selection and lists everything.
    w.prepare();
    EXPECT_FALSE(w.selectionCheck->isChecked());
    EXPECT_TRUE(w.selectionCheck->isHidden());
    EXPECT_EQ(w.cnt->text().toInt(), total);
}

TEST_P(BrowserFrameTest, RowsComeFirstThenTheCountAndANewSearchDropsWhatStillWaits)
{
    things_src w;
    // With the count left for later, the search shows the first screen with an empty count while
    // the count waits.
    w.countLater = true;
    w.search();
    EXPECT_EQ(w.DBGrid1->rowCount(), BrowserFrame::firstScreenRows);
    EXPECT_TRUE(w.cnt->text().isEmpty());
    EXPECT_TRUE(w.countsPending());

    // A narrower search before the window was idle: the first search's count
    // and the rest of its rows are never read.
    w.nameCheck->setChecked(true);
    w.name->setText(QStringLiteral("چيز 01"));
    // The second search drops the first search's pending count and rest: after events run, only
    // its own count has run, and no rest was read.
    w.search();
    EXPECT_EQ(w.DBGrid1->rowCount(), 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.cnt->text(), "10");
    EXPECT_EQ(w.countsRun, 1);
    EXPECT_EQ(w.restReads, 0);
    EXPECT_FALSE(w.countsPending());

    // Work over every listed row while the rest still waits reads it first;
    // the count follows on its own.
    w.nameCheck->setChecked(false);
    w.search();
    EXPECT_FALSE(w.DBGrid1->rowsComplete());
    EXPECT_EQ(w.DBGrid1->shownRows().size(), BrowserFrame::firstScreenRows);
    // listedIds reads the rest at once while the count is still pending, and the count then runs
    // when events are processed.
    EXPECT_EQ(w.DBGrid1->listedIds().value().size(), total);
    EXPECT_EQ(w.restReads, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.cnt->text().toInt(), total);
    EXPECT_EQ(w.countsRun, 2);
    EXPECT_EQ(w.restReads, 1);
}

TEST_P(BrowserFrameTest, TheRestCancelledKeepsTheFirstScreenAndASearchMeanwhileWins)
{
    // A recursive query giving ids 1 to 5000 on both engines.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i AS id FROM n ORDER BY i");
    {
        // Told to stop, a reading ends at its first step on each engine.
        const ListReading stop([](int) { return false; });
        EXPECT_EQ(db().list(numbers).size(), ListReading::stepRows);
        EXPECT_TRUE(stop.stopped());
    }
    EXPECT_EQ(db().list(numbers).size(), 5000);

    // The clerk cancels the progress of the rest read when idle: the first
    // screen stays, and the rest is read when an action needs every row.
    BrowserGrid grid;
    int reads = 0;
    // The first rest read sleeps past the delay after which the long work's progress is shown,
    // then cancels that progress dialog from a zero timer, so the cancelled read leaves only the
    // first screen.
    grid.setFirstScreen(db().list(db().dialect().firstRows(numbers, BrowserFrame::firstScreenRows)), 5000, [&] {
        if (++reads == 1) {
            QThread::msleep(LongWork::shownAfterMs + 50);
            QTimer::singleShot(0, [] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *progress = qobject_cast<QProgressDialog *>(w))
                        progress->cancel();
            });
        }
        return dm().main().list(numbers);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(grid.rowCount(), BrowserFrame::firstScreenRows);
    EXPECT_FALSE(grid.rowsComplete());
    // listedIds reads the rest again, the second call of the callback, and this time gets every
    // row.
    EXPECT_EQ(grid.listedIds().value().size(), 5000);
    EXPECT_EQ(reads, 2);

    // A narrower search while the rest of the whole list is read: the new
    // list stays, the old rest is dropped, the new count follows.
    things_src w;
    w.countLater = true;
    // During the rest read of the full search a narrower search runs, and its result must win over
    // the old rest.
    w.duringRest = [&w] {
        w.nameCheck->setChecked(true);
        w.name->setText(QStringLiteral("چيز 01"));
        w.search();
    };
    w.search();
    // Events are processed twice so the pending rest and count can finish before the checks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.restReads, 1);
    EXPECT_EQ(w.DBGrid1->rowCount(), 10);
    EXPECT_TRUE(w.DBGrid1->rowsComplete());
    EXPECT_EQ(w.cnt->text(), "10");
}

INSTANTIATE_TEST_SUITE_P(Engines, BrowserFrameTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });

}  // namespace
