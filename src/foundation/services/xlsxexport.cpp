/*
 * Writes lists of query rows as text into .xlsx files through libxlsxwriter, and exports them by
 * writing a new temporary file and handing it to the desktop. Every row passes through the
 * SheetRows accessor, then writeSheet, then Sheet::put, which keeps the first library error and
 * ignores later cells. Workbooks are opened in constant-memory mode, so each sheet's rows go out
 * top to bottom in one pass. closed() always frees the workbook and turns a stop, a writing error
 * or a closing error into the text that exportFile shows. An empty text means the file was
 * written.
 */
#include "xlsxexport.h"

#include "interaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace bv {

namespace {
constexpr lxw_col_t borderedColumns = 13;  // A to M
constexpr lxw_col_t boldColumns = 27;      // A to AA
constexpr double columnWidth = 10;
constexpr int cellTextLimit = 32767;       // characters a cell holds
// Placed before every error text that exportFile shows to the user.
const QString notWritten = QStringLiteral("فايل اکسل ساخته نشد: ");

// Each call adds a new format to the book, so each writeSheet call adds its own three.
lxw_format *newFormat(lxw_workbook *book, bool bold, uint8_t border)
{
    lxw_format *f = workbook_add_format(book);
    if (bold)
        format_set_bold(f);
    if (border != LXW_BORDER_NONE)
        format_set_border(f, border);
    return f;
}

QString errorText(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

class Sheet {
public:
    explicit Sheet(lxw_worksheet *sheet) : sheet_(sheet) {}

    // Writes one cell; an empty text leaves the cell empty, with its format.
    void put(lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
    {
        if (error_ != LXW_NO_ERROR)
            return;
        // With no format the cell is never written and stays absent from the sheet; with one, a
        // blank cell keeps its border or bold.
        if (text.isEmpty()) {
            if (format)
                error_ = worksheet_write_blank(sheet_, row, col, format);
            return;
        }
        // Text is cut to 32767 QChars, counted before the UTF-8 conversion.
        const QByteArray utf8 = (text.size() > cellTextLimit ? text.left(cellTextLimit) : text).toUtf8();
        error_ = worksheet_write_string(sheet_, row, col, utf8.constData(), format);
    }
    lxw_error error() const { return error_; }

private:
    lxw_worksheet *sheet_;
    // Only the first failure is kept; put() does nothing after it, so a sheet stops writing at its
    // first bad cell.
    lxw_error error_ = LXW_NO_ERROR;
};
}  // namespace

namespace {
// A tab name Excel accepts, unique in the book.
QString sheetName(const QString &wanted, QStringList &taken)
{
    // These characters are dropped, not replaced: "a/b" becomes "ab".
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString name;
    for (const QChar c : wanted)
        if (!forbidden.contains(c))
            name += c;
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    const QString base = name;
    // Names are compared ignoring case. If "Costs" is taken, the loop tries "Costs 2", then "Costs
    // 3". The base is shortened so that the name with its suffix still fits in 31 characters.
    for (int n = 2; taken.contains(name, Qt::CaseInsensitive); ++n) {
        const QString suffix = QStringLiteral(" %1").arg(n);
        name = base.left(31 - suffix.size()) + suffix;
    }
    taken << name;
    return name;
}

lxw_workbook *newBook(const QString &path)
{
    // Rows are written in order, so the library can stream them to disk.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    // Returns null when the file cannot be created; both writers check for this before adding a
    // sheet.
    return workbook_new_opt(file.constData(), &options);
}

// Writes one sheet; `stopped` is set when `progress` stopped it.
lxw_error writeSheet(lxw_workbook *book, lxw_worksheet *ws, const SheetRows &rows, const Headings &headings,
                     const QSet<QString> &moneyColumns, const RowProgress &progress, bool &stopped)
{
    constexpr int progressEvery = 1000;
    worksheet_right_to_left(ws);
    lxw_format *headBordered = newFormat(book, true, LXW_BORDER_SLANT_DASH_DOT);
    lxw_format *headBold = newFormat(book, true, LXW_BORDER_NONE);
    lxw_format *dataBordered = newFormat(book, false, LXW_BORDER_THIN);

    const auto columns = lxw_col_t(rows.columns.size());
    if (columns > 0)
        worksheet_set_column(ws, 0, columns - 1, columnWidth, nullptr);

    Sheet sheet(ws);
    // The heading row covers at least A to AA. With 5 columns, A to E get headings, F to M get
    // bordered blanks and N to AA get bold blanks.
    for (lxw_col_t c = 0; c < std::max(columns, boldColumns); ++c) {
        lxw_format *format = c < borderedColumns ? headBordered : c < boldColumns ? headBold : nullptr;
        sheet.put(0, c, c < columns ? headingOf(headings, rows.columns[c]) : QString(), format);
    }
    std::vector<bool> money(columns);
    for (lxw_col_t c = 0; c < columns; ++c)
        money[c] = moneyColumns.contains(rows.columns[c]);
    // Data rows cover at least A to M, so the thin border grid reaches M even when the list is
    // narrower.
    const lxw_col_t written = std::max(columns, borderedColumns);
    for (lxw_row_t r = 0; r < lxw_row_t(rows.count) && sheet.error() == LXW_NO_ERROR; ++r) {
        // Progress is asked at rows 0, 1000, 2000 and so on; a false return stops writing, and the
        // rows already written stay in the file.
        if (progress && r % progressEvery == 0 && !progress(int(r), rows.count)) {
            stopped = true;
            break;
        }
        for (lxw_col_t c = 0; c < written; ++c)
            sheet.put(r + 1, c, c < columns ? cellText(rows.value(int(r), int(c)), money[c]) : QString(),
                      c < borderedColumns ? dataBordered : nullptr);
    }
    if (progress && !stopped && sheet.error() == LXW_NO_ERROR)
        stopped = !progress(rows.count, rows.count);
    return sheet.error();
}

QString closed(lxw_workbook *book, lxw_error error, bool stopped)
{
    // The book is closed before any return, because closing also frees it.
    const lxw_error closing = workbook_close(book);
    // A stop outranks a writing error, and a writing error outranks a closing error.
    if (stopped)
        return writingCancelled;
    if (error != LXW_NO_ERROR)
        return errorText(error);
    if (closing != LXW_NO_ERROR)
        return errorText(closing);
    return {};
}

bool tooLong(int rows)
{
    // 1048575 rows fit, one row fewer than the sheet holds, because the heading takes row 1.
    if (rows <= sheetDataRows)
        return false;
    ui().message(QStringLiteral("تعداد رديف هاي اين ليست (%1) بيش از گنجايش يک برگه اکسل (%2 رديف) است؛ فايلي ساخته نشد")
                     .arg(rows)
                     .arg(sheetDataRows),
                 MessageKind::Warning);
    return true;
}

// Writes a new file in the temporary folder with `write` and opens it with the
// desktop's spreadsheet program; nothing half-written stays behind.
QString exportFile(const std::function<QString(const QString &path)> &write)
{
    // A name of its own in the temporary folder, so an earlier export still open
    // in the spreadsheet program is never overwritten.
    QTemporaryFile reserve(QDir::tempPath() + QStringLiteral("/borvinat-XXXXXX.xlsx"));
    // The file must stay after this object is destroyed, because the spreadsheet program opens it
    // by path.
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        ui().message(notWritten + reserve.errorString(), MessageKind::Error);
        return {};
    }
    const QString path = reserve.fileName();
    // Only the reserved name is kept; the library then writes over the empty file at that path.
    reserve.close();
    const QString error = write(path);
    if (!error.isEmpty()) {
        // Any failed or stopped file is removed here, so no partial workbook is left in the
        // temporary folder.
        QFile::remove(path);
        if (error != writingCancelled)
            ui().message(notWritten + error, MessageKind::Error);
        return {};
    }
    // When no program opens the file, the user is told where it is, and the path is still
    // returned.
    if (!ui().openWithDesktop(path))
        ui().message(QStringLiteral("برنامه اي براي باز کردن فايل اکسل پيدا نشد. فايل در اين مسير ذخيره شد:\n") +
                     QDir::toNativeSeparators(path));
    return path;
}
}  // namespace

SheetRows sheetRows(const ResultSet &rows)
{
    // The accessor keeps a reference to `rows`, so the ResultSet must outlive the returned
    // SheetRows.
    return {rows.columns, rows.size(), [&rows](int r, int c) { return rows.rows[size_t(r)][c]; }};
}

QString writeSpreadsheet(const QString &path, const SheetRows &rows, const Headings &headings,
                         const QSet<QString> &moneyColumns, const RowProgress &progress)
{
    lxw_workbook *book = newBook(path);
    if (!book)
        return QStringLiteral("cannot create ") + path;
    lxw_worksheet *ws = workbook_add_worksheet(book, "Sheet1");
    bool stopped = false;
    const lxw_error error =
        ws ? writeSheet(book, ws, rows, headings, moneyColumns, progress, stopped) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    return closed(book, error, stopped);
}

QString writeSpreadsheet(const QString &path, const ResultSet &rows, const Headings &headings,
                         const QSet<QString> &moneyColumns)
{
    return writeSpreadsheet(path, sheetRows(rows), headings, moneyColumns);
}

QString writeWorkbook(const QString &path, const std::vector<SheetContent> &sheets)
{
    lxw_workbook *book = newBook(path);
    if (!book)
        return QStringLiteral("cannot create ") + path;
    QStringList taken;
    lxw_error error = LXW_NO_ERROR;
    bool stopped = false;
    for (const SheetContent &content : sheets) {
        const QByteArray name = sheetName(content.name, taken).toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(book, name.constData());
        // Workbook sheets are written without progress, so `stopped` stays false, and the first
        // sheet that fails ends the book.
        error = ws ? writeSheet(book, ws, sheetRows(content.rows), content.headings, content.moneyColumns, {}, stopped)
                   : LXW_ERROR_MEMORY_MALLOC_FAILED;
        if (error != LXW_NO_ERROR)
            break;
    }
    return closed(book, error, stopped);
}

QString exportList(const ResultSet &rows, const Headings &headings, const QSet<QString> &moneyColumns)
{
    return exportList(sheetRows(rows), headings, moneyColumns);
}

QString exportList(const SheetRows &rows, const Headings &headings, const QSet<QString> &moneyColumns,
                   const RowProgress &progress)
{
    if (tooLong(rows.count))
        return {};
    return exportFile([&](const QString &path) { return writeSpreadsheet(path, rows, headings, moneyColumns, progress); });
}

QString exportWorkbook(const std::vector<SheetContent> &sheets)
{
    // Every sheet is checked before anything is written; the first one over the limit warns and
    // ends the export.
    for (const SheetContent &sheet : sheets)
        if (tooLong(sheet.rows.size()))
            return {};
    return exportFile([&](const QString &path) { return writeWorkbook(path, sheets); });
}

}  // namespace bv
