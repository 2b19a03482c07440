#pragma once
// The spreadsheet preview: the worksheet "Sheet1" of a chosen file, row by row,
// before a transfer. The transfer walks the rows and stores nothing.
#include "spreadsheetreader.h"
#include "window_parts.h"

#include <QAbstractTableModel>
#include <QDialog>

class QProgressBar;
class QTableView;

namespace bv::report {

// A read sheet shown as it is held: the grid asks for the cells it draws, so
// a sheet of a million cells makes no item per cell.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(SheetTable table);
    const SheetTable &table() const { return table_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SheetTable table_;
};

// A grid over `model` that never measures its rows: each row one height,
// each column 100 pixels until the person widens it.
QTableView *sheetView(SheetModel *model, QWidget *parent);

class ExcelImport : public QDialog {
    Q_OBJECT
public:
    explicit ExcelImport(QWidget *parent = nullptr);

    QTableView *grid = nullptr;
    SheetModel *sheet = nullptr;
    QLabel *cnt = nullptr;
    QProgressBar *progress = nullptr;
    QPushButton *search_btn = nullptr;    // "جستجو": reads the sheet again
    QPushButton *transfer_btn = nullptr;  // "انتقال"

    // Reads the sheet of `path` into the grid; on failure the message and an
    // empty grid. True when read.
    bool load(const QString &path);
    void transfer();
    const QString &path() const { return path_; }

private:
    void fill(SheetTable table);
    QString path_;
};

QString excelReadErrorMessage();

// The studies browser's "Import From Excel": asks for a file, reads it and shows
// the window modally, 30 pixels narrower than the browser.
void importFromExcel(int browserWidth);

}  // namespace bv::report
