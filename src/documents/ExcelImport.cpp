/*
 * Shows worksheet "Sheet1" of a chosen spreadsheet in a grid, and runs a transfer that only
 * advances a progress bar. SheetModel serves the cells straight from the SheetTable it holds.
 * sheetView gives every row a fixed height so the view never measures rows. ExcelImport::load
 * empties the grid, reads the file, then fills the count label and the model. importFromExcel asks
 * for a file, loads it into the window, resets the progress bar, sizes the window and shows it
 * modally.
 */
#include "ExcelImport.h"

#include "interaction.h"
#include "widgets.h"
#include "windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bv::report {

QString excelReadErrorMessage()
{
    return QStringLiteral("خطا در خواندن فايل اکسل! لطفا فايل را ببنديد و يا از نام شيت آن مطمئن شويد Sheet1 ");
}

void SheetModel::setTable(SheetTable table)
{
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int SheetModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : int(table_.rows.size());
}

int SheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(table_.columns.size());
}

QVariant SheetModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return table_.rows[size_t(index.row())].value(index.column());
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return table_.columns.value(section);
}

QTableView *sheetView(SheetModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setModel(model);
    // Rows of one height: the grid never measures a million of them.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setDefaultSectionSize(100);
    return view;
}

ExcelImport::ExcelImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExcelImport"));
    setWindowTitle(QStringLiteral("ExcelImport"));
    setLayoutDirection(Qt::RightToLeft);
    sheet = new SheetModel(this);
    grid = sheetView(sheet, this);
    cnt = new QLabel(QStringLiteral("0"), this);
    progress = new QProgressBar(this);
    // The search button rereads the last path given to load.
    search_btn = pushButton(QStringLiteral("جستجو"), this, [this] { load(path_); });
    transfer_btn = pushButton(QStringLiteral("انتقال"), this, [this] { transfer(); });

    auto *bar = rowOf({new QLabel(QStringLiteral("تعداد يافته"), this), cnt, stretch, search_btn, transfer_btn});
    columnOf({bar, grown(grid), progress}, this);
}

void ExcelImport::fill(SheetTable table)
{
    // The count is taken before the table moves into the model.
    cnt->setText(QString::number(table.rows.size()));
    sheet->setTable(std::move(table));
}

bool ExcelImport::load(const QString &path)
{
    path_ = path;
    // The sheet shown is let go first: a large one is never held twice.
    fill(SheetTable{});
    std::optional<SheetTable> table = readSheet(path, QStringLiteral("Sheet1"));
    // On failure the grid stays empty from the clear above, and `path_` keeps the failed path, so
    // the search button retries it.
    if (!table) {
        ui().message(excelReadErrorMessage(), MessageKind::Error);
        return false;
    }
    fill(std::move(*table));
    return true;
}

void ExcelImport::transfer()
{
    if (!ui().question(QStringLiteral("آيا از فايل خوانده شده و انتقال اطلاعات آن مطمئن هستيد؟")))
        return;
    // Walks the rows from the first to the last; nothing is stored.
    const int rows = sheet->rowCount();
    // For a sheet of zero rows the range is 0 to 0 and the loop does not run.
    progress->setRange(0, rows);
    progress->setValue(0);
    for (int r = 0; r < rows; ++r)
        progress->setValue(r + 1);
}

void importFromExcel(int browserWidth)
{
    ExcelImport &window = windows::get<ExcelImport>();
    const QString path = ui().openFileName(QStringLiteral("Import From Excel"),
                                           QStringLiteral("Excel 2003 (*.xls);;Excel 2007 (*.xlsx);;All Files(*.*)"));
    // A cancelled file dialog gives an empty path: nothing is read and no window is shown.
    if (path.isEmpty())
        return;
    // The result is ignored: a failed read still shows the window, with an empty grid after the
    // message.
    window.load(path);
    window.progress->reset();
    window.progress->setValue(0);
    // A browser 800 pixels wide gives 770; any width below 230 is raised to 200.
    window.resize(std::max(200, browserWidth - 30), window.height());
    ui().execDialog(window);
}

}  // namespace bv::report
