/*
 * Tests readSheet, which turns the named sheet of an xlsx workbook or an xls file into a
 * SheetTable whose first non-empty row names the columns and whose later rows are texts, and the
 * ExcelImport window that shows such a table. Workbooks are written with libxlsxwriter when
 * ordinary content is enough, and entry by entry with minizip when a part must be malformed,
 * oversized or deeply nested, or must carry a wrong recorded size or checksum. Limits are checked
 * both by failure and by how far the process's peak resident memory grows, read from /proc and
 * reset before each measured read where Linux allows it. The window tests script the user's file
 * choice, dialogs and answers through user() and reach the window through windows::get.
 */
#include "ExcelImport.h"
#include "scripted.h"
#include "sheetxml.h"
#include "spreadsheetreader.h"
#include "windows.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

using namespace bv;
using namespace bv::report;
using namespace bv::test;

namespace {
// A workbook with a data sheet named `sheet` (and an empty sheet before it when asked).
QString writeWorkbook(const QTemporaryDir &dir, const QString &sheet, bool emptyFirst = false)
{
    // Row 0 is the heading; the twelve-digit code checks that whole numbers keep every digit. With
    // emptyFirst an empty sheet named Empty comes first, so finding Sheet1 cannot depend on its
    // position.
    const QString path = dir.filePath(sheet + QStringLiteral(".xlsx"));
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    if (emptyFirst)
        workbook_add_worksheet(wb, "Empty");
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.toUtf8().constData());
    worksheet_write_string(ws, 0, 0, "cod", nullptr);
    worksheet_write_string(ws, 0, 1, "rosta", nullptr);
    worksheet_write_string(ws, 0, 2, "amount", nullptr);
    worksheet_write_number(ws, 1, 0, 778899001122.0, nullptr);
    worksheet_write_string(ws, 1, 1, "کلاته", nullptr);
    worksheet_write_number(ws, 1, 2, 12.5, nullptr);
    worksheet_write_number(ws, 2, 0, 1234, nullptr);
    worksheet_write_string(ws, 2, 1, "نيشابور", nullptr);
    // An empty cell in the middle stays an empty text.
    worksheet_write_string(ws, 3, 1, "ده", nullptr);
    workbook_close(wb);
    return path;
}

// A zip written entry by entry, so that a workbook can hold what no spreadsheet
// program writes. An entry with a claimed size is stored with that size
// recorded as its inflated size.
struct ZipEntry {
    const char *name;
    QByteArray content;
    quint64 claimedSize = 0;
};

void writeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    // ASSERT_ in a void helper only returns from the helper, so after a failure here the calling
    // test goes on and then fails on the unfinished workbook.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    for (const ZipEntry &e : entries) {
        zip_fileinfo info{};
        // An entry with a claimed size is opened raw and stored uncompressed, then closed with
        // zipCloseFileInZipRaw64, which records claimedSize as the inflated size and 0 as the CRC
        // while the content bytes go in unchanged. When claimedSize equals the content's length
        // only the checksum is wrong, which is how the checksum cases are built.
        const bool raw = e.claimedSize != 0;
        ASSERT_EQ(zipOpenNewFileInZip2_64(zip, e.name, &info, nullptr, 0, nullptr, 0, nullptr, raw ? 0 : Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, raw, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.content.constData(), unsigned(e.content.size())), ZIP_OK);
        ASSERT_EQ(raw ? zipCloseFileInZipRaw64(zip, e.claimedSize, 0) : zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A workbook whose Sheet1 holds `rows` (the inside of sheetData).
QString rawWorkbook(const QTemporaryDir &dir, const QString &name, const QByteArray &rows,
                    quint64 claimedSheetSize = 0, std::optional<ZipEntry> extra = {})
{
    const QString path = dir.filePath(name);
    // The three parts a workbook needs here: workbook.xml naming Sheet1 with relationship rId1,
    // the relationships file pointing rId1 at worksheets/sheet1.xml, and the sheet with `rows`
    // inside sheetData. There is no sharedStrings part unless `extra` adds one.
    std::vector<ZipEntry> entries{
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
             "</sheetData></worksheet>",
         claimedSheetSize},
    };
    if (extra)
        entries.push_back(*extra);
    writeZip(path, entries);
    return path;
}

// This process's resident memory in kB: now ("VmRSS") or at its peak since
// the peak was last reset ("VmHWM").
qint64 memoryKb(const QByteArray &field)
{
    // Lines read like "VmRSS:   12345 kB": the text after the colon is trimmed and its first
    // space-separated word taken. -1 comes back when the file cannot be opened or lacks the field,
    // as off Linux.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Sets the peak back to the current size; false where the system cannot.
bool resetMemoryPeak()
{
    // On Linux, writing "5" to clear_refs resets the peak resident size, VmHWM, to the current
    // one. Tests compare memory only when this succeeded, since otherwise VmHWM may still hold an
    // earlier, higher peak.
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return written;
}
}  // namespace

TEST(SpreadsheetReader, FirstRowNamesTheColumnsAndNumbersKeepTheirDigits)
{
    QTemporaryDir dir;
    QString error;
    // readSheet gives an empty optional on failure and fills the error text when given a place for
    // it; the heading row is not among the rows.
    const auto table = readSheet(writeWorkbook(dir, QStringLiteral("Sheet1"), true), QStringLiteral("Sheet1"), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->columns, (QStringList{"cod", "rosta", "amount"}));
    ASSERT_EQ(table->rows.size(), 3u);
    // 778899001122 stays whole rather than turning into an exponent, and 12.5 keeps its fraction.
    EXPECT_EQ(table->rows[0], (QStringList{"778899001122", QStringLiteral("کلاته"), "12.5"}));
    EXPECT_EQ(table->rows[1], (QStringList{"1234", QStringLiteral("نيشابور"), ""}));
    // The fourth row holds only its middle cell, yet still reads as three texts, the others empty.
    EXPECT_EQ(table->rows[2], (QStringList{"", QStringLiteral("ده"), ""}));
    // The sheet name is compared without regard to case.
    EXPECT_TRUE(readSheet(writeWorkbook(dir, QStringLiteral("SHEET1")), QStringLiteral("Sheet1")));
}

TEST(SpreadsheetReader, MissingSheetOrUnreadableFileIsAnError)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(readSheet(writeWorkbook(dir, QStringLiteral("Data")), QStringLiteral("Sheet1"), &error));
    EXPECT_FALSE(error.isEmpty());
    const QString junk = dir.filePath(QStringLiteral("junk.xls"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a workbook");
    f.close();
    EXPECT_FALSE(readSheet(junk));
    EXPECT_FALSE(readSheet(dir.filePath(QStringLiteral("missing.xlsx"))));
    // sheetNumberText writes a whole double with no fraction and no exponent, and 0.1 as the short
    // "0.1" rather than a long binary expansion.
    EXPECT_EQ(sheetNumberText(778899001122.0), QStringLiteral("778899001122"));
    EXPECT_EQ(sheetNumberText(0.1), QStringLiteral("0.1"));
}

TEST(SpreadsheetReader, FormattedEmptyCellsAddNoColumnsAndBlankRowsKeepTheirPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("formatted.xlsx"));
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // The heading starts on row 2; bold reaches past the last heading.
    worksheet_write_string(ws, 1, 0, "cod", bold);
    worksheet_write_string(ws, 1, 1, "rosta", bold);
    // Bold blank cells through column index 26, column AA, carry formatting but no value and must
    // not add columns.
    for (lxw_col_t c = 2; c < 27; ++c)
        worksheet_write_blank(ws, 1, c, bold);
    worksheet_write_string(ws, 2, 0, "1", nullptr);
    worksheet_write_blank(ws, 3, 0, bold);
    worksheet_write_string(ws, 4, 1, "ده", nullptr);
    workbook_close(wb);

    const auto table = readSheet(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns, (QStringList{"cod", "rosta"}));
    // headingRow is one-based: the heading written at index 1 is row 2.
    EXPECT_EQ(table->headingRow, 2);
    ASSERT_EQ(table->rows.size(), 3u);
    // Sheet row 4, blank but bold, stays as an empty row between rows 3 and 5, so later rows keep
    // their places.
    EXPECT_EQ(table->rows[1], (QStringList{"", ""}));
    EXPECT_EQ(table->rows[2], (QStringList{"", QStringLiteral("ده")}));
}

TEST(SpreadsheetReader, ACellBeyondTheSpreadsheetLimitsIsRefusedBeforeAnythingIsAllocatedForIt)
{
    QTemporaryDir dir;
    const QByteArray heading = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>cod</t></is></c></row>";
    const QString farRow =
        rawWorkbook(dir, "far.xlsx", heading + "<row r=\"5000000\"><c r=\"A5000000\"><v>1</v></c></row>");
    // The peak is reset first so that VmHWM afterwards measures only this read; 32 MB is far below
    // what a table reaching row 5000000 would take.
    const bool measured = resetMemoryPeak();
    const qint64 before = memoryKb("VmRSS");
    QString error;
    EXPECT_FALSE(readSheet(farRow, QStringLiteral("Sheet1"), &error));
    EXPECT_FALSE(error.isEmpty());
    if (measured) {
        EXPECT_LT(memoryKb("VmHWM") - before, 32 * 1024) << "the reader grew by more than 32 MB";
    }

    // The window says so with its message.
    ExcelImport &window = windows::get<ExcelImport>();
    // load returns false, shows excelReadErrorMessage as the only message, and leaves the grid
    // with no rows.
    EXPECT_FALSE(window.load(farRow));
    EXPECT_EQ(user().messageTexts(), QStringList{excelReadErrorMessage()});
    EXPECT_EQ(window.grid->model()->rowCount(), 0);

    // Past the last column, a row or cell beyond the last row, a reference
    // that names no cell: all refused.
    for (const QByteArray &rows :
         {QByteArray("<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>"),
          QByteArray("<row r=\"2\"><c r=\"AAAAAAAA2\"><v>1</v></c></row>"),
          QByteArray("<row r=\"1048577\"><c><v>1</v></c></row>"),
          QByteArray("<row r=\"2\"><c r=\"A1048577\"><v>1</v></c></row>"),
          QByteArray("<row r=\"2\"><c r=\"A99999999999\"><v>1</v></c></row>"),
          QByteArray("<row r=\"2\"><c r=\"2A\"><v>1</v></c></row>")}) {
        SCOPED_TRACE(rows.toStdString());
        EXPECT_FALSE(readSheet(rawWorkbook(dir, "bad.xlsx", heading + rows)));
    }
    // The last column itself is a column like any other.
    const auto widest = readSheet(rawWorkbook(dir, "widest.xlsx", heading + "<row r=\"2\"><c r=\"XFD2\"><v>7</v></c></row>"));
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->columns.size(), 16384);
    EXPECT_EQ(widest->rows.at(0).last(), "7");
    // Within the limits, a table too large to hold is refused too.
    EXPECT_FALSE(readSheet(rawWorkbook(dir, "vast.xlsx", heading + "<row r=\"1048576\"><c r=\"Z1048576\"><v>1</v></c></row>")));
}

TEST(SpreadsheetReader, AnOversizedPartIsRefusedByItsRecordedSizeBeforeItIsInflated)
{
    QTemporaryDir dir;
    // The heading cell is shared string 0, so the table can be read only if the sharedStrings part
    // is.
    const QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const QByteArray strings = "<sst><si><t>cod</t></si></sst>";
    const auto table = readSheet(rawWorkbook(dir, "fine.xlsx", rows, 0, ZipEntry{"xl/sharedStrings.xml", strings}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns, QStringList{"cod"});

    QString error;
    // The sheet part claims 3 << 30 bytes, 3 GiB, once inflated; the read fails on that recorded
    // size, before any inflating. The shared strings below claim 1 << 30, 1 GiB.
    EXPECT_FALSE(readSheet(rawWorkbook(dir, "sheet.xlsx", rows, quint64(3) << 30), QStringLiteral("Sheet1"), &error));
    EXPECT_FALSE(error.isEmpty());
    // An oversized table of texts is not taken for a missing one.
    EXPECT_FALSE(readSheet(
        rawWorkbook(dir, "strings.xlsx", rows, 0, ZipEntry{"xl/sharedStrings.xml", strings, quint64(1) << 30})));
}

TEST(SpreadsheetReader, ElementsNestedDeeperThanAWorkbookNeedsAreRefusedWithoutHoldingThem)
{
    QTemporaryDir dir;
    // Two million nested a elements make 6 MB of start tags and 8 MB of end tags; they go once
    // into the sheet, once into the shared strings and once into workbook.xml.
    constexpr int depth = 2000000;
    const QByteArray deep = QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    const QByteArray heading = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>cod</t></is></c></row>";
    const QString inSheet = rawWorkbook(dir, "sheet.xlsx", heading + "<row r=\"2\">" + deep + "</row>");
    const QString inTexts =
        rawWorkbook(dir, "texts.xlsx", heading, 0, ZipEntry{"xl/sharedStrings.xml", "<sst><si>" + deep + "</si></sst>"});
    const QString inWorkbook = dir.filePath("workbook.xlsx");
    writeZip(inWorkbook, {{"xl/workbook.xml", "<workbook>" + deep + "</workbook>"},
                          {"xl/_rels/workbook.xml.rels", "<Relationships/>"},
                          {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + heading + "</sheetData></worksheet>"}});

    const bool measured = resetMemoryPeak();
    const qint64 before = memoryKb("VmRSS");
    // Each of the three files fails, and its error ends with SheetXml::tooDeepMessage whichever
    // part held the nesting.
    for (const QString &path : {inSheet, inTexts, inWorkbook}) {
        QString error;
        EXPECT_FALSE(readSheet(path, QStringLiteral("Sheet1"), &error)) << path.toStdString();
        EXPECT_TRUE(error.endsWith(SheetXml::tooDeepMessage())) << error.toStdString();
    }
    // The small parts are read whole (14 MB here, twice that as text); the
    // open elements, kept, would take hundreds.
    if (measured) {
        EXPECT_LT(memoryKb("VmHWM") - before, 64 * 1024) << "the reader grew by more than 64 MB";
    }

    // A cell nested as deep as a sheet may be is read.
    const QByteArray nested = QByteArray("<x>").repeated(SheetXml::maxDepth - 8) + "<t>deep</t>" +
                              QByteArray("</x>").repeated(SheetXml::maxDepth - 8);
    const auto table = readSheet(rawWorkbook(dir, "fine.xlsx", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" +
                                                                   nested + "</is></c></row>"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns, QStringList{"deep"});
}

TEST(SpreadsheetReader, TextsNumbersAndPlacesReadAsTheSheetShowsThem)
{
    QTemporaryDir dir;
    // Shared strings: entities, character references, runs with a phonetic
    // guide, kept spaces, a line end written as CR LF, a CDATA section, an empty item.
    const QByteArray strings =
        "<?xml version=\"1.0\"?>\r\n<sst count=\"6\">"
        "<si><t>cod</t></si>"
        "<si><t>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; &#1603;&#x6A9;</t></si>"
        "<si><r><rPr><b/><sz val=\"11\"/></rPr><t xml:space=\"preserve\">  two </t></r><r><t>runs</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t>line\r\nend</t></si>"
        "<si><t><![CDATA[<raw & kept>]]></t></si>"
        "<si/></sst>";
    // Sheet row 1 is the heading; rows 2 and 3 become rows[0] and [1]; row 4, written last, is
    // rows[2]; row 5, never written, is the empty rows[3]; rows 6 and 7 are rows[4] and [5].
    const QByteArray rows =
        "<row r=\"1\" spans=\"1:4\"><c r=\"A1\" t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>name</t></is></c>"
        "<c r=\"D1\" t=\"s\"><v>3</v></c></row>"
        // Cells without a reference follow the one before them.
        "<row r=\"2\"><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c><c t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c></row>"
        // A row without a number follows the one before it; an empty value is a value.
        "<row><c r=\"B3\"><v>7.78899001122E+11</v></c><c><v>1.5E-3</v></c><c><v/></c></row>"
        "<row r=\"6\"><c r=\"A6\" t=\"e\"><v>#DIV/0!</v></c><!-- a note -->"
        "<c r=\"B6\" t=\"str\"><f>A1&amp;\"x\"</f><v>codx</v></c><c r=\"C6\" s=\"1\"/><c r=\"D6\" t=\"s\"><v>4</v></c></row>"
        "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
        "<c r=\"B7\" t=\"s\"><v>5</v></c><c r=\"C7\" t=\"s\"><v>99</v></c><c r=\"D7\"><v>-12.5</v></c></row>"
        // A row out of order takes its place.
        "<row r=\"4\"><c r=\"C4\"><v>4</v></c></row>";
    QString error;
    const auto table = readSheet(rawWorkbook(dir, "kinds.xlsx", rows, 0, ZipEntry{"xl/sharedStrings.xml", strings}),
                                 QStringLiteral("Sheet1"), &error);
    ASSERT_TRUE(table) << error.toStdString();
    // The second heading cell has no reference and becomes B1; C1 is never written and names an
    // empty column; D1 is string 3, its CR LF read as a single line feed.
    EXPECT_EQ(table->columns, (QStringList{"cod", "name", "", "line\nend"}));
    ASSERT_EQ(table->rows.size(), 6u);
    // The runs join as "  two runs" with their spaces kept and the phonetic guide left out; the
    // t="b" cells read as TRUE and FALSE.
    EXPECT_EQ(table->rows[0], (QStringList{QStringLiteral("a & b <c> \"d\" 'e' كک"), "  two runs", "TRUE", "FALSE"}));
    // 7.78899001122E+11 comes back with its twelve digits, 1.5E-3 as 0.0015, and the empty <v/> as
    // an empty text.
    EXPECT_EQ(table->rows[1], (QStringList{"", "778899001122", "0.0015", ""}));
    EXPECT_EQ(table->rows[2], (QStringList{"", "", "4", ""}));
    EXPECT_EQ(table->rows[3], (QStringList{"", "", "", ""}));
    // The error cell keeps its text, the formula cell gives its stored value rather than the
    // formula, the styled cell without a value is empty, the XML comment is skipped, and the CDATA
    // text is taken literally.
    EXPECT_EQ(table->rows[4], (QStringList{"#DIV/0!", "codx", "", "<raw & kept>"}));
    // An index past the shared strings shows nothing.
    EXPECT_EQ(table->rows[5], (QStringList{"inline", "", "", "-12.5"}));
}

TEST(SpreadsheetReader, ALargeSheetIsReadWholeAcrossItsPiecesAndRepeatedTextsAreHeldOnce)
{
    // Far more than one piece of the inflated sheet, so cells and entities
    // fall across the pieces' edges.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    // Column 0 holds 100000000000 + r, column 1 texts with <, >, & and quotes the writer must
    // escape, and column 2 booleans, left out on every seventh row.
    constexpr int rows = 20000;
    // r % 500 gives 500 distinct texts, so rows 500 apart hold the same text.
    const auto text = [](int r) { return QStringLiteral("روستاي <%1> & \"ده\"").arg(r % 500); };
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    for (lxw_col_t c = 0; c < 3; ++c)
        worksheet_write_string(ws, 0, c, QStringLiteral("ستون %1").arg(c).toUtf8().constData(), nullptr);
    for (int r = 1; r <= rows; ++r) {
        worksheet_write_number(ws, lxw_row_t(r), 0, 100000000000.0 + r, nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 1, text(r).toUtf8().constData(), nullptr);
        if (r % 7)
            worksheet_write_boolean(ws, lxw_row_t(r), 2, r % 2, nullptr);
    }
    workbook_close(wb);

    const auto table = readSheet(path);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), size_t(rows));
    for (int r = 1; r <= rows; ++r) {
        const QStringList expected{QString::number(100000000000LL + r), text(r),
                                   r % 7 ? (r % 2 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) : QString()};
        ASSERT_EQ(table->rows[size_t(r - 1)], expected) << "row " << r;
    }
    // rows[0] is r = 1 and rows[500] is r = 501, both giving text 1; equal constData pointers show
    // both cells share one string buffer.
    EXPECT_EQ(table->rows[0][1].constData(), table->rows[500][1].constData());
}

TEST(SpreadsheetReader, ABrokenOrCutPartIsAnErrorAndGivesNoTable)
{
    QTemporaryDir dir;
    const QByteArray whole = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>";
    const ZipEntry strings{"xl/sharedStrings.xml", "<sst><si><t>cod</t></si><si><t>ده</t></si></sst>"};
    // The intact workbook reads, so each failure below comes from its one change alone.
    ASSERT_TRUE(readSheet(rawWorkbook(dir, "whole.xlsx", whole, 0, strings)));

    const QString cutPath = dir.filePath(QStringLiteral("cut.xlsx"));
    // The sheet cut inside a cell, then inside a tag; a tag that never closes;
    // an end tag that closes nothing; an unknown entity in a value.
    for (const QByteArray &cut :
         {QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2"),
          QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t="),
          QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"<v>1</v></c></row></sheetData></worksheet>"),
          QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></sheetData></worksheet>"),
          QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>&nbsp;</v></c></row></sheetData></worksheet>")}) {
        SCOPED_TRACE(cut.toStdString());
        // Each case overwrites cut.xlsx with the same workbook and relationships and a different
        // sheet.
        writeZip(cutPath, {{"xl/workbook.xml",
                            "<workbook><sheets><sheet name=\"Sheet1\" r:id=\"rId1\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/></sheets></workbook>"},
                           {"xl/_rels/workbook.xml.rels",
                            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                           {"xl/worksheets/sheet1.xml", cut}});
        QString error;
        EXPECT_FALSE(readSheet(cutPath, QStringLiteral("Sheet1"), &error));
        // All five cases fail with the same opening words naming the sheet, whatever detail
        // follows.
        EXPECT_TRUE(error.startsWith(QStringLiteral("sheet \"Sheet1\" cannot be read from the file"))) << error.toStdString();
    }

    // Parts whose inflated bytes fail their checksum: the sheet, the shared strings.
    const QByteArray sheetXml = "<worksheet><sheetData>" + whole + "</sheetData></worksheet>";
    QString error;
    // The sheet entry is stored with its real length as claimed size, so the size agrees but the
    // recorded CRC of 0 does not match the bytes; the error is exactly this text, with nothing
    // after it.
    EXPECT_FALSE(readSheet(rawWorkbook(dir, "crc.xlsx", whole, quint64(sheetXml.size()), strings),
                           QStringLiteral("Sheet1"), &error));
    EXPECT_EQ(error, QStringLiteral("sheet \"Sheet1\" cannot be read from the file"));
    const ZipEntry damagedStrings{strings.name, strings.content, quint64(strings.content.size())};
    EXPECT_FALSE(readSheet(rawWorkbook(dir, "crcstrings.xlsx", whole, 0, damagedStrings), QStringLiteral("Sheet1"), &error));
    // A bad checksum in the shared strings gives its own message, naming that part rather than the
    // sheet.
    EXPECT_EQ(error, QStringLiteral("the shared strings cannot be read"));
    // Shared strings cut short are no shorter list of texts.
    const ZipEntry cutStrings{strings.name, "<sst><si><t>cod</t></si><si><t>د"};
    // Strings cut inside the second item fail the read rather than yielding only the first.
    EXPECT_FALSE(readSheet(rawWorkbook(dir, "cutstrings.xlsx", whole, 0, cutStrings), QStringLiteral("Sheet1"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("the shared strings cannot be read"))) << error.toStdString();

    // The window lets the sheet it showed go and shows the message.
    ExcelImport &window = windows::get<ExcelImport>();
    ASSERT_TRUE(window.load(rawWorkbook(dir, "whole.xlsx", whole, 0, strings)));
    ASSERT_EQ(window.grid->model()->rowCount(), 1);
    // The failing load empties the grid that held one row and sets the count back to 0.
    EXPECT_FALSE(window.load(cutPath));
    EXPECT_EQ(user().messageTexts(), QStringList{excelReadErrorMessage()});
    EXPECT_EQ(window.grid->model()->rowCount(), 0);
    EXPECT_EQ(window.cnt->text(), QStringLiteral("0"));
}

// Written by fixtures/make_xls.py.
QString xlsFixture(const char *name)
{
    // BV_XLS_FIXTURES is a string literal naming the fixture directory; the file name follows a
    // slash.
    return QStringLiteral(BV_XLS_FIXTURES "/") + QLatin1String(name);
}

TEST(SpreadsheetReader, ARealXlsIsReadLikeAWorkbook)
{
    // The xls fixture holds the same table that writeWorkbook writes, and reads to the same texts.
    const std::optional<SheetTable> t = readSheet(xlsFixture("sheet1.xls"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->columns, (QStringList{"cod", "rosta", "amount"}));
    ASSERT_EQ(t->rows.size(), 3u);
    EXPECT_EQ(t->rows[0], (QStringList{"778899001122", QStringLiteral("کلاته"), "12.5"}));
    EXPECT_EQ(t->rows[2], (QStringList{"", QStringLiteral("ده"), ""}));
}

TEST(SpreadsheetReader, AnXlsWhoseSheetsDeclareTooManyCellsIsRefusedBeforeTheyAreRead)
{
    QString error;
    // The refusal rests on the sizes the file declares for its sheets, with exactly this message.
    EXPECT_FALSE(readSheet(xlsFixture("declared_huge.xls"), QStringLiteral("Sheet1"), &error));
    EXPECT_EQ(error, QStringLiteral("the sheet is larger than this reader takes"));
}

TEST(SpreadsheetReader, AValueBeyondTheLastHeadingIsAColumn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.xlsx"));
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "cod", nullptr);
    worksheet_write_string(ws, 0, 1, "rosta", nullptr);
    worksheet_write_string(ws, 1, 0, "1", nullptr);
    // D3 lies past the two headings, so the heading list grows with empty names for C and D, and
    // every row is padded to four texts.
    worksheet_write_string(ws, 2, 3, "stray", nullptr);
    workbook_close(wb);
    const auto table = readSheet(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns, (QStringList{"cod", "rosta", "", ""}));
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[0], (QStringList{"1", "", "", ""}));
    EXPECT_EQ(table->rows[1], (QStringList{"", "", "", "stray"}));
}

TEST(ExcelImportWindow, ShowsTheRowsOfSheet1)
{
    QTemporaryDir dir;
    // user().files supplies the path the file chooser returns; the dialog hook records the
    // dialog's width and accepts it.
    user().files = {writeWorkbook(dir, QStringLiteral("Sheet1"))};
    int shownWidth = 0;
    user().dialogs.push_back([&](QDialog &d) {
        shownWidth = d.width();
        return int(QDialog::Accepted);
    });
    importFromExcel(900);
    ExcelImport &window = windows::get<ExcelImport>();
    EXPECT_EQ(user().shownDialogs, QStringList{QStringLiteral("ExcelImport")});
    // With 900 passed to the command the dialog opens 870 wide; cnt shows the number of data rows.
    EXPECT_EQ(shownWidth, 870);
    EXPECT_EQ(window.cnt->text(), QStringLiteral("3"));
    // The grid shows the read table through its model.
    ASSERT_EQ(window.grid->model()->rowCount(), 3);
    EXPECT_EQ(window.grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("cod"));
    EXPECT_EQ(window.grid->model()->index(0, 0).data().toString(), QStringLiteral("778899001122"));
    EXPECT_EQ(window.grid->model()->index(2, 1).data().toString(), QStringLiteral("ده"));
    EXPECT_EQ(window.grid->columnWidth(1), 100);
    EXPECT_TRUE(user().messages.empty());

    // The transfer walks every row once the user confirms, and stores nothing.
    user().answers = {false};
    // A declined confirmation stops the transfer before the progress bar reaches 3; confirming
    // walks all three rows, so maximum and value both end at 3.
    window.transfer_btn->click();
    EXPECT_NE(window.progress->value(), 3);
    user().answers = {true};
    window.transfer_btn->click();
    EXPECT_EQ(window.progress->maximum(), 3);
    EXPECT_EQ(window.progress->value(), 3);
    EXPECT_EQ(user().questions.last(), QStringLiteral("آيا از فايل خوانده شده و انتقال اطلاعات آن مطمئن هستيد؟"));
}

TEST(ExcelImportWindow, WorkbookWithoutSheet1GivesTheMessageAndAnEmptyList)
{
    QTemporaryDir dir;
    ExcelImport &window = windows::get<ExcelImport>();
    // The window keeps its contents between imports, so a good workbook is loaded first to show
    // that the failed import clears it.
    ASSERT_TRUE(window.load(writeWorkbook(dir, QStringLiteral("Sheet1"))));
    ASSERT_EQ(window.grid->model()->rowCount(), 3);
    // Its first sheet holds data, but it is not named Sheet1.
    user().files = {writeWorkbook(dir, QStringLiteral("Villages"))};
    // The dialog is rejected, yet it is counted as shown once although the read failed.
    user().dialogs.push_back([](QDialog &) { return int(QDialog::Rejected); });
    importFromExcel(900);
    EXPECT_EQ(user().messageTexts(),
              QStringList{QStringLiteral("خطا در خواندن فايل اکسل! لطفا فايل را ببنديد و يا از نام شيت آن مطمئن شويد Sheet1 ")});
    EXPECT_EQ(window.grid->model()->rowCount(), 0);
    EXPECT_EQ(window.cnt->text(), QStringLiteral("0"));
    EXPECT_EQ(user().shownDialogs.size(), 1);  // the window still opens

    // Cancelling the file choice ends the command.
    user().clear();
    // With the scripted files cleared the chooser yields no file, and no dialog is shown.
    importFromExcel(900);
    EXPECT_TRUE(user().shownDialogs.isEmpty());
}
