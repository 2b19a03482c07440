/*
 * Tests writing result sets to xlsx workbooks and HTML pages, then reads the files back through
 * readXlsx and readSheet to check cell text, formatting and sheet names. Shared helpers give a
 * three-row ResultSet with padded, null, textual-money and zero values, plus a heading map that
 * renames three of its four columns. exportList writes into the temp folder and hands the file to
 * the scripted desktop, so the scripted user's opened list and messages show the outcome. Progress
 * callbacks get done and total and return false to cancel; the tests pin reports to every 1000
 * rows and the end.
 */
#include "listexports.h"
#include "listtext.h"
#include "longwork.h"
#include "spreadsheetreader.h"
#include "scripted.h"
#include "xlsxexport.h"
#include "xlsxreader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::readXlsx;
using bv::test::user;
using bv::test::XlsxSheet;

namespace {
// The column letters of a 1-based column number.
QString letters(int column)
{
    QString out;
    // Bijective base 26. For 28: (27 % 26) gives B and 27 / 26 gives 1; then 0 % 26 gives A and
    // the loop ends, so the result is "AB". For 27 the result is "AA".
    for (; column > 0; column = (column - 1) / 26)
        out.prepend(QChar('A' + (column - 1) % 26));
    return out;
}

XlsxSheet written(const ResultSet &rows, const Headings &headings, const QSet<QString> &money = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.xlsx");
    // An empty string means the write succeeded. The file is read back before the temporary
    // directory is removed on return.
    EXPECT_EQ(writeSpreadsheet(path, rows, headings, money), QString());
    return readXlsx(path);
}

ResultSet people()
{
    // Row 1 has a name padded on both sides and a null note. Row 2 has its amount as text with
    // four decimals and a note " x ". Row 3 has a zero amount and an empty note.
    ResultSet rows;
    rows.columns = {"id", "name", "amount", "note"};
    rows.rows = {
        {1, QStringLiteral("  علي رضايي  "), 1250000, QVariant()},
        {2, QStringLiteral("پروين"), QStringLiteral("17400000.0000"), QStringLiteral(" x ")},
        {3, QStringLiteral("ژاله"), 0, QStringLiteral("")},
    };
    return rows;
}

// note is left out on purpose, so its heading falls back to the column name.
const Headings headings = {{"id", QStringLiteral("شناسه")}, {"name", QStringLiteral("نام")},
                           {"amount", QStringLiteral("مبلغ")}};
}  // namespace

TEST(Xlsx, HeadingsTrimmedTextsAndOneRowPerRow)
{
    // amount is in the money set, so "17400000.0000" is written as "17,400,000" and 1250000 as
    // "1,250,000". Texts are trimmed, and null comes out empty.
    const XlsxSheet sheet = written(people(), headings, {"amount"});
    EXPECT_EQ(sheet.name, "Sheet1");
    EXPECT_TRUE(sheet.rightToLeft);
    EXPECT_EQ(sheet.rows, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(sheet.text("A1"), QStringLiteral("شناسه"));
    EXPECT_EQ(sheet.text("C1"), QStringLiteral("مبلغ"));
    EXPECT_EQ(sheet.text("D1"), "note");  // unmapped: its column name
    EXPECT_EQ(sheet.text("A2"), "1");
    EXPECT_EQ(sheet.text("B2"), QStringLiteral("علي رضايي"));
    EXPECT_EQ(sheet.text("C2"), "1,250,000");
    EXPECT_EQ(sheet.text("C3"), "17,400,000");
    EXPECT_EQ(sheet.text("D3"), "x");
    EXPECT_EQ(sheet.text("D2"), "");
    EXPECT_EQ(sheet.text("C4"), "0");
    // One width range covering columns A to D, that is, every written column.
    EXPECT_EQ(sheet.columnRanges, (QList<std::pair<int, int>>{{1, 4}}));
}

TEST(Xlsx, BoldHeadingRowAndBorders)
{
    const XlsxSheet sheet = written(people(), headings);
    // Bold covers a fixed width of 27 heading cells (A to AA) even though only four columns hold
    // data; AB is the first plain cell.
    for (int c = 1; c <= 27; ++c)
        EXPECT_TRUE(sheet.cells.value(letters(c) + "1").bold) << c;
    EXPECT_FALSE(sheet.cells.value("AB1").bold);
    // Borders also cover a fixed width, columns A to M: heading cells are slantDashDot, and every
    // data row through row 4 is thin. Nothing is written in N or below the last row.
    for (int c = 1; c <= 13; ++c) {
        EXPECT_EQ(sheet.cells.value(letters(c) + "1").border, "slantDashDot") << c;
        for (int r = 2; r <= 4; ++r)
            EXPECT_EQ(sheet.cells.value(letters(c) + QString::number(r)).border, "thin") << c << r;
    }
    EXPECT_EQ(sheet.cells.value("N1").border, "");
    EXPECT_FALSE(sheet.has("A5"));
    EXPECT_FALSE(sheet.has("N2"));
}

// With 30 columns, every value is written through AD. The fixed bold width still stops at AA and
// the border width at M, so AD1 is not bold and N2 has no border.
TEST(Xlsx, WideListsAreWrittenWholeWithBordersUpToM)
{
    ResultSet rows;
    for (int c = 1; c <= 30; ++c)
        rows.columns << QStringLiteral("c%1").arg(c);
    QVariantList row;
    for (int c = 1; c <= 30; ++c)
        row << c;
    rows.rows = {row};
    const XlsxSheet sheet = written(rows, {});
    EXPECT_EQ(sheet.text("AD1"), "c30");
    EXPECT_FALSE(sheet.cells.value("AD1").bold);
    EXPECT_TRUE(sheet.cells.value("AA1").bold);
    EXPECT_EQ(sheet.text("AD2"), "30");
    EXPECT_EQ(sheet.cells.value("M2").border, "thin");
    EXPECT_EQ(sheet.cells.value("N2").border, "");
}

TEST(Xlsx, EmptyListGivesTheHeadingRowAlone)
{
    ResultSet rows;
    rows.columns = {"id", "name"};
    const XlsxSheet sheet = written(rows, headings);
    // With no rows, only the heading row is written.
    EXPECT_EQ(sheet.rows, QList<int>{1});
    EXPECT_EQ(sheet.text("B1"), QStringLiteral("نام"));
}

TEST(Xlsx, ExportOpensANewFileWithTheDesktop)
{
    // Two exports of the same list must go to two different files in the temp folder, opened in
    // that order.
    const QString first = exportList(people(), headings);
    const QString second = exportList(people(), headings);
    ASSERT_EQ(user().opened, (QStringList{first, second}));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(QDir::tempPath()));
    EXPECT_EQ(readXlsx(first).text("B2"), QStringLiteral("علي رضايي"));
    EXPECT_TRUE(user().messages.empty());
    QFile::remove(first);
    QFile::remove(second);
}

TEST(Xlsx, UserIsToldWhereTheFileIsWhenNothingOpensIt)
{
    // The scripted desktop refuses to open the file. The file must stay on disk, and the message
    // ends with its path in native separators.
    user().desktopOpens = false;
    const QString path = exportList(people(), headings);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(user().lastMessage(),
              QStringLiteral("برنامه اي براي باز کردن فايل اکسل پيدا نشد. فايل در اين مسير ذخيره شد:\n") +
                  QDir::toNativeSeparators(path));
    QFile::remove(path);
}

TEST(Xlsx, ACancelledExportLeavesNoFileAndTheDialogCancels)
{
    // Temp-folder listing of the export name pattern, compared afterwards to show the cancelled
    // export left no file behind.
    const QStringList before = QDir::temp().entryList({QStringLiteral("borvinat-*.xlsx")});
    ResultSet many = people();
    many.rows.resize(2500, many.rows.front());
    QList<int> told;
    const QString path = exportList(sheetRows(many), headings, {}, [&](int done, int total) {
        told << done;
        EXPECT_EQ(total, 2500);
        // Returning false at 2000 cancels. The empty path and the report list {0, 1000, 2000} show
        // that no report comes after the cancel.
        return done < 2000;
    });
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(told, (QList<int>{0, 1000, 2000}));
    EXPECT_TRUE(user().opened.isEmpty());
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("borvinat-*.xlsx")}), before);

    // The progress dialog: none before its time, then a cancel stops the work.
    LongWork slow(QStringLiteral("کار"), true, nullptr, 60 * 60 * 1000);
    EXPECT_TRUE(slow.step(1, 2));
    EXPECT_EQ(slow.dialog(), nullptr);
    LongWork due(QStringLiteral("کار"), true, nullptr, 0);
    EXPECT_TRUE(due.step(1, 4));
    ASSERT_NE(due.dialog(), nullptr);
    EXPECT_TRUE(due.dialog()->isVisible());
    EXPECT_EQ(due.dialog()->value(), 25);
    due.dialog()->cancel();
    EXPECT_FALSE(due.step(2, 4));
}

TEST(Xlsx, MoreRowsThanASheetHoldsWritesNothing)
{
    ResultSet rows;
    // One row more than a sheet takes. The message shows 1048576 rows against 1048575, the sheet's
    // 1048576 rows less the heading row.
    rows.rows.resize(size_t(sheetDataRows) + 1);
    EXPECT_EQ(exportList(rows, {}), QString());
    EXPECT_TRUE(user().opened.isEmpty());
    EXPECT_EQ(user().lastMessage(),
              QStringLiteral("تعداد رديف هاي اين ليست (1048576) بيش از گنجايش يک برگه اکسل (1048575 رديف) است؛ فايلي ساخته نشد"));
}

TEST(Xlsx, AWorkbookHoldsEverySheetUnderANameExcelAccepts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    const QString longName = QStringLiteral("درخواست برآورد/نقشه برداري: [سال ۱۴۰۲] و ديگر موارد");
    // The same long name is used twice, and the last sheet has a column but no rows.
    ASSERT_EQ(writeWorkbook(path, {{QStringLiteral("آبادي"), people(), headings, {QStringLiteral("amount")}},
                                   {longName, people(), headings, {}},
                                   {longName, ResultSet{{"id"}, {}}, {}, {}}}),
              QString());
    const std::optional<SheetTable> first = readSheet(path, QStringLiteral("آبادي"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->columns, (QStringList{QStringLiteral("شناسه"), QStringLiteral("نام"), QStringLiteral("مبلغ"), "note"}));
    // Second data row, amount column, formatted because amount is listed as money for this sheet.
    EXPECT_EQ(first->rows[1][2], "17,400,000");
    // Without the characters a tab cannot hold, cut to 31, and the repeat numbered.
    const QString cut = QStringLiteral("درخواست برآوردنقشه برداري سال ۱");
    ASSERT_EQ(cut.size(), 31);
    const std::optional<SheetTable> second = readSheet(path, cut);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->rows.size(), 3u);
    EXPECT_TRUE(readSheet(path, cut.left(29) + QStringLiteral(" 2")).has_value());
}

TEST(ListText, CellTexts)
{
    EXPECT_EQ(cellText(QVariant()), "");
    EXPECT_EQ(cellText(QVariant(), true), "");
    EXPECT_EQ(cellText(QStringLiteral("  a b ")), "a b");
    EXPECT_EQ(cellText(12.5), "12.5");
    // With the money flag, "1250000.5000" gets thousands separators and loses its trailing zeros,
    // giving "1,250,000.5".
    EXPECT_EQ(cellText(QStringLiteral("1250000.5000"), true), "1,250,000.5");
    // Date-times are written as date, a space, then the time to the second.
    EXPECT_EQ(cellText(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9))), "2024-03-01 14:05:09");
    EXPECT_EQ(headingOf(headings, "name"), QStringLiteral("نام"));
    EXPECT_EQ(headingOf(headings, "x"), "x");
}

// The HTML list is written to a temporary file renamed only when whole: a
// cancel or a failure keeps an older file of the same name as it was.
TEST(HtmlExport, ACancelKeepsTheOlderFileAndAFinishedExportReachesItsEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.html"));
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        // Existing content that a cancelled save must leave as it was.
        older.write("older list");
    }
    ResultSet many = people();
    many.rows.resize(2500, many.rows.front());
    const auto contents = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    QList<int> told;
    EXPECT_EQ(saveHtmlList(path, sheetRows(many), QStringLiteral("ليست"), headings,
                           [&](int done, int total) {
                               told << done;
                               EXPECT_EQ(total, 2500);
                               // Cancels at 1000, so the reports stop at {0, 1000}.
                               return done < 1000;
                           }),
              writingCancelled);
    EXPECT_EQ(told, (QList<int>{0, 1000}));
    EXPECT_EQ(contents(path), QByteArray("older list"));
    // Only list.html remains in the directory, so the temporary file of the cancelled save was
    // removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.html")});
    // Cancelled where there was no file: none.
    const QString fresh = dir.filePath(QStringLiteral("fresh.html"));
    // A cancel at the first report, where no older file exists, must leave no file at all.
    EXPECT_EQ(saveHtmlList(fresh, sheetRows(many), {}, headings, [](int, int) { return false; }), writingCancelled);
    EXPECT_FALSE(QFile::exists(fresh));

    told.clear();
    EXPECT_EQ(saveHtmlList(path, sheetRows(many), QStringLiteral("ليست"), headings,
                           [&](int done, int) {
                               told << done;
                               return true;
                           }),
              QString());
    // A finished save reports its final count, 2500, after the reports every 1000 rows.
    EXPECT_EQ(told, (QList<int>{0, 1000, 2000, 2500}));
    const QString page = QString::fromUtf8(contents(path));
    // Written in steps, the page is the one built at once.
    EXPECT_EQ(page, htmlList(many, QStringLiteral("ليست"), headings));
    EXPECT_EQ(page.count(QStringLiteral("<tr>")), 2500);
    EXPECT_TRUE(page.contains(QStringLiteral("<td>2500</td>")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</table>\n</body>\n</html>\n")));

    // A folder that is not there: the reason, not a cancel.
    const QString failed = saveHtmlList(dir.filePath(QStringLiteral("none/list.html")), sheetRows(many), {}, headings);
    EXPECT_FALSE(failed.isEmpty());
    EXPECT_NE(failed, writingCancelled);

    // The spreadsheet's progress also reaches its end.
    told.clear();
    EXPECT_EQ(writeSpreadsheet(dir.filePath(QStringLiteral("list.xlsx")), sheetRows(many), headings, {},
                               [&](int done, int) {
                                   told << done;
                                   return true;
                               }),
              QString());
    // The spreadsheet writer's last report is the full row count, 2500.
    EXPECT_EQ(told.back(), 2500);
}
