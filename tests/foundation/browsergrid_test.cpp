/*
 * Tests BrowserGrid's sorting, deferred loading and cell formatting through its public calls and
 * real mouse clicks on the header, and tests FilterCheck's control of the edits it is given. Two
 * helpers do the setup and the reading back: one builds a three-column ResultSet with ids from 1,
 * and the other reads a named column from shownRows, so each check compares the shown order as
 * strings. The deferred-loading tests give setFirstScreen a head of rows and a reader lambda that
 * counts its calls or throws. They then drive completion with header clicks, processEvents or
 * whole-list actions. Messages and opened files are observed through test::user(), which is
 * cleared before each checked step.
 */
#include "browsergrid.h"
#include "filters.h"
#include "listreading.h"
#include "listtext.h"
#include "longwork.h"
#include "scripted.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace bv;

namespace {
// Builds rows numbered in list order with an empty third column; for example {"a","b"} gives
// {1,"a",null} and {2,"b",null}.
ResultSet names(const QStringList &list)
{
    ResultSet rows;
    rows.columns = {"id", "name", "n"};
    int id = 0;
    for (const QString &name : list)
        rows.rows.push_back({++id, name, QVariant()});
    return rows;
}

// Reads shownRows rather than the rows that were passed in, so the result reflects the grid's
// current sort.
QStringList column(const BrowserGrid &grid, const QString &name)
{
    QStringList out;
    const ResultSet rows = grid.shownRows();
    for (int r = 0; r < rows.size(); ++r)
        out << rows.value(r, name).toString();
    return out;
}
}  // namespace

TEST(BrowserGrid, TitleClickSortsInPersianOrderAndToggles)
{
    const QStringList persian = {
        QStringLiteral("آرش"), QStringLiteral("احمد"), QStringLiteral("بهرام"), QStringLiteral("پروين"),
        QStringLiteral("تقي"), QStringLiteral("چنگيز"), QStringLiteral("حسن"), QStringLiteral("زهرا"),
        QStringLiteral("ژاله"), QStringLiteral("کاظم"), QStringLiteral("گلناز"), QStringLiteral("يوسف"),
    };
    // Feeding the list in reverse means an ascending sort has to reorder every row before it can
    // match the expected list.
    QStringList reversed(persian.rbegin(), persian.rend());
    BrowserGrid grid;
    grid.resize(600, 300);
    grid.show();
    grid.setRows(names(reversed));
    const QHeaderView *header = grid.horizontalHeader();
    // Clicks the middle of the section at y=5 inside the header viewport, so the position follows
    // the section even when it is scrolled or laid out right to left.
    const auto clickTitle = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 5));
    };
    // The first click sorts ascending and marks the sorted title bold through FontRole.
    clickTitle(1);
    EXPECT_EQ(column(grid, "name"), persian);
    EXPECT_TRUE(grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // A second click on the same title toggles to descending, which here is exactly the reversed
    // input.
    clickTitle(1);
    EXPECT_EQ(column(grid, "name"), reversed);
    clickTitle(1);
    EXPECT_EQ(column(grid, "name"), persian);
    // Sorting by another column moves the sort there; id 1 comes first and the name title loses
    // its bold.
    clickTitle(0);
    EXPECT_EQ(column(grid, "id").first(), "1");
    EXPECT_FALSE(grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

TEST(BrowserGrid, FirstScreenThenTheWholeListOnATitleClickOrWhenIdle)
{
    QStringList all;
    // The two-digit, zero-padded index makes string order equal numeric order, 00 through 29, so
    // the sorted names equal the list.
    for (int i = 0; i < 30; ++i)
        all << QStringLiteral("روستا %1").arg(i, 2, 10, QLatin1Char('0'));
    const ResultSet whole = names(all);
    ResultSet head = whole;
    // Only the first 10 of the 30 rows are given as the first screen, with 30 passed as the total.
    head.rows.resize(10);
    int reads = 0;
    BrowserGrid grid;
    grid.resize(600, 300);
    grid.show();

    // A title click reads the rest first, so the sort orders every row.
    grid.setFirstScreen(head, whole.size(), [&] { ++reads; return whole; });
    EXPECT_FALSE(grid.rowsComplete());
    EXPECT_EQ(grid.rowCount(), 10);
    const QHeaderView *header = grid.horizontalHeader();
    const QPoint title(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, 5);
    // The click makes the grid read the remaining rows first, which is why rowsComplete is true
    // and all 30 names come back sorted.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_TRUE(grid.rowsComplete());
    EXPECT_EQ(column(grid, "name"), all);
    // Sorting descending after completion reuses the rows already read, so the reader's call count
    // stays at 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(column(grid, "name").first(), all.last());
    EXPECT_EQ(reads, 1);

    // Left alone it completes when idle; a new list drops a pending read.
    grid.setFirstScreen(head, whole.size(), [&] { ++reads; return whole; });
    // Replacing the list before the event loop runs drops the idle read; processEvents then shows
    // that it never ran.
    grid.setRows(names({QStringLiteral("تنها")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(grid.rowCount(), 1);
    // A first screen that is the whole list reads nothing more.
    grid.setFirstScreen(whole, whole.size(), [&] { ++reads; return whole; });
    EXPECT_TRUE(grid.rowsComplete());
}

TEST(BrowserGrid, AnUnfinishedReadLeavesTheRestPendingAndWholeListActionsAreRefused)
{
    QStringList all;
    for (int i = 0; i < 30; ++i)
        all << QStringLiteral("روستا %1").arg(29 - i, 2, 10, QLatin1Char('0'));
    const ResultSet whole = names(all);
    ResultSet head = whole;
    head.rows.resize(10);
    BrowserGrid grid;
    grid.resize(600, 300);
    grid.show();
    auto &user = test::user();

    // A failed read is shown; the first screen stays and the rest stays pending.
    bool fails = true;
    // The reader throws a DbError while fails is true and returns the full list once it is
    // cleared.
    const auto failing = [&]() -> ListRows {
        if (fails)
            throw DbError(QStringLiteral("اتصال قطع شد"));
        return whole;
    };
    user.clear();
    grid.setFirstScreen(head, whole.size(), failing);
    // Running pending events lets the idle completion try once; its error is shown and the 10 rows
    // stay.
    QCoreApplication::processEvents();
    EXPECT_EQ(user.messageTexts(), QStringList{QStringLiteral("اتصال قطع شد")});
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_FALSE(grid.rowsComplete());

    // Work over every listed row tries again; failing, it is refused and does
    // nothing: no ids, no export, no sort of the first screen alone.
    user.clear();
    // Each of the four whole-list actions retries the read, fails, and reports the DbError text
    // followed by incompleteListMessage, which gives eight messages in pairs.
    EXPECT_EQ(grid.listedIds(), std::nullopt);
    EXPECT_EQ(grid.listedRows(), std::nullopt);
    grid.exportList({});
    grid.sortBy(QStringLiteral("name"));
    EXPECT_EQ(user.messageTexts(), (QStringList{QStringLiteral("اتصال قطع شد"), incompleteListMessage,
                                                QStringLiteral("اتصال قطع شد"), incompleteListMessage,
                                                QStringLiteral("اتصال قطع شد"), incompleteListMessage,
                                                QStringLiteral("اتصال قطع شد"), incompleteListMessage}));
    EXPECT_TRUE(user.opened.isEmpty());
    // The first name is unchanged and the title is not bold, which shows that sortBy did not sort
    // the partial list.
    EXPECT_EQ(column(grid, "name").first(), all.first());
    EXPECT_FALSE(grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    fails = false;
    user.clear();
    // With the reader now working, listedRows completes the list and returns all 30 rows with no
    // message.
    const std::optional<ResultSet> listed = grid.listedRows();
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), whole.size());
    EXPECT_TRUE(grid.rowsComplete());
    EXPECT_TRUE(user.messages.empty());

    // A reading past the progress's half second whose window is closed by its
    // title bar midway: the idle one counts that as cancelled and keeps the
    // rest pending; an action's reading cannot be stopped and reads on.
    int reads = 0;
    // Sleeps past LongWork::shownAfterMs so the progress dialog appears, reports progress through
    // goOn, closes each visible progress dialog, then reports again.
    const auto closedMidway = [&]() -> ListRows {
        ++reads;
        QThread::msleep(LongWork::shownAfterMs + 50);
        ListReading::goOn(ListReading::stepRows);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible())
                progress->close();
        ListReading::goOn(2 * ListReading::stepRows);
        return whole;
    };
    // A total of nullopt leaves the row count unknown to the grid.
    grid.setFirstScreen(head, std::nullopt, closedMidway);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_FALSE(grid.rowsComplete());
    // The explicit completeRows call reads again despite the closed progress dialog; the rows keep
    // their unsorted order.
    EXPECT_TRUE(grid.completeRows());
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(column(grid, "name"), all);
    EXPECT_TRUE(user.messages.empty());
}

TEST(BrowserGrid, NumbersSortByValueAndEmptyCellsFirst)
{
    ResultSet rows;
    rows.columns = {"id", "v"};
    // Mixes integers, numeric strings, a null, date-like strings and an empty string in one
    // column.
    rows.rows = {{1, 10}, {2, QStringLiteral("9.5")}, {3, QVariant()}, {4, 100.25}, {5, QStringLiteral("1403/01/10")},
                 {6, QStringLiteral("1403/01/09")}, {7, QStringLiteral("")}};
    BrowserGrid grid;
    grid.setRows(rows);
    grid.sortBy("v");
    // Ascending puts the null (3) and the empty string (7) first in their original order, then
    // 9.5, 10 and 100.25 by value, then 1403/01/09 before 1403/01/10.
    EXPECT_EQ(column(grid, "id"), (QStringList{"3", "7", "2", "1", "4", "6", "5"}));
    // Ties keep their order both ways.
    grid.sortBy("v");
    // Descending reverses the value order and puts the empty cells last, still with 3 before 7.
    EXPECT_EQ(column(grid, "id"), (QStringList{"5", "6", "4", "1", "2", "3", "7"}));
}

TEST(BrowserGrid, HeadingsHiddenColumnsMoneyAndCurrentRow)
{
    BrowserGrid grid;
    grid.setHeadings({{"name", QStringLiteral("نام")}});
    grid.setHiddenColumns({"id"});
    grid.setMoneyColumns({"n"});
    ResultSet rows = names({QStringLiteral("ب"), QStringLiteral("الف")});
    // Only row 0 (id 1) gets a money value; row 1's null is expected to show as an empty cell.
    rows.rows[0][2] = 1250000;
    grid.setRows(rows);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_FALSE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نام"));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), "n");
    // Money columns are displayed with thousands separators, so 1250000 shows as "1,250,000".
    EXPECT_EQ(grid.model()->index(0, 2).data().toString(), "1,250,000");
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "");
    // After setRows, the first row becomes current.
    EXPECT_EQ(grid.currentId(), 1);
    grid.sortBy("name");  // the current record stays current
    EXPECT_EQ(grid.currentId(), 1);
    // The record with id 1 moves to the second row when its name sorts after the other name, and
    // the selection follows it.
    EXPECT_EQ(grid.currentIndex().row(), 1);
    grid.setRows(ResultSet{{"id"}, {}});
    // With no rows, currentId returns an invalid QVariant.
    EXPECT_FALSE(grid.currentId().isValid());
}

TEST(FilterCheck, TickEnablesColoursAndFocuses)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    // FilterCheck gets the edits it controls; until it is ticked they are disabled and active() is
    // false.
    auto *check = new FilterCheck(QStringLiteral("تاريخ"), {first, second}, &window);
    const QColor normal = window.palette().color(QPalette::Base);
    window.show();
    // The window must be active for the focus check after the click to be meaningful.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(check->active());

    // Clicking near the left edge at mid-height hits the check's indicator.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    ASSERT_TRUE(check->isChecked());
    EXPECT_TRUE(check->active());
    for (QLineEdit *e : {first, second}) {
        EXPECT_TRUE(e->isEnabled());
        EXPECT_EQ(e->palette().color(QPalette::Base), QColor(Qt::yellow));
    }
    EXPECT_TRUE(first->hasFocus());

    check->setChecked(false);
    EXPECT_FALSE(check->active());
    for (QLineEdit *e : {first, second}) {
        EXPECT_FALSE(e->isEnabled());
        // Unticking restores the window's normal Base colour; the cleared WA_SetPalette shows the
        // edits' own palette was reset rather than recoloured.
        EXPECT_EQ(e->palette().color(QPalette::Active, QPalette::Base), normal);
        EXPECT_FALSE(e->testAttribute(Qt::WA_SetPalette));
    }
}
