#pragma once
// The spreadsheet export of a list: every column of the rows, headed from the
// list's heading map, written as text to an .xlsx file.
#include "db.h"
#include "listtext.h"
#include "progress.h"

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace bv {

// Rows a sheet holds below its heading row.
constexpr int sheetDataRows = 1048575;

// The rows of a sheet, read a cell at a time, so that a list kept as read
// becomes text only on its way into the file.
struct SheetRows {
    QStringList columns;
    int count = 0;
    std::function<QVariant(int row, int column)> value;
};
SheetRows sheetRows(const ResultSet &rows);

// Writes the sheet "Sheet1", right to left: headings in row 1 (column width 10,
// A1:AA1 bold, A1:M1 slanted dash-dot borders), then one row per row of `rows`
// with each value as trimmed text (`moneyColumns` as grouped digits) and thin
// borders over columns A to M. Returns the error text; empty when written.
QString writeSpreadsheet(const QString &path, const SheetRows &rows, const Headings &headings,
                         const QSet<QString> &moneyColumns = {}, const RowProgress &progress = {});
QString writeSpreadsheet(const QString &path, const ResultSet &rows, const Headings &headings,
                         const QSet<QString> &moneyColumns = {});

// One sheet of a workbook: its tab name and its list.
struct SheetContent {
    QString name;
    ResultSet rows;
    Headings headings;
    QSet<QString> moneyColumns = {};
};
// Writes the sheets in order, each as writeSpreadsheet() writes its one; a tab
// name loses the characters a sheet name cannot hold and is cut to 31
// characters. Returns the error text; empty when written.
QString writeWorkbook(const QString &path, const std::vector<SheetContent> &sheets);

// Writes the sheet to a new file in the temporary folder and opens it with the
// desktop's spreadsheet program; the user is told where the file is when
// nothing opens it, and why when no file could be written. Returns the path,
// empty when no file was written (nor told, when `progress` stopped it).
QString exportList(const SheetRows &rows, const Headings &headings, const QSet<QString> &moneyColumns = {},
                   const RowProgress &progress = {});
QString exportList(const ResultSet &rows, const Headings &headings, const QSet<QString> &moneyColumns = {});
// The same for a workbook of several sheets.
QString exportWorkbook(const std::vector<SheetContent> &sheets);

}  // namespace bv
