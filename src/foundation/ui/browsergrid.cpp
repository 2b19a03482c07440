/*
 * Shows a search's rows in a read-only table through a private model that keeps the rows as read,
 * plus a vector that maps each shown row to a stored row, so sorting only reorders that vector. A
 * list can arrive in two steps: setFirstScreen shows its head and keeps a reader, which readRest
 * runs when the window is idle or when an action over all rows calls completeRows first. Each list
 * shown through setRows bumps shownLists_, and each model reset bumps the shared rowsShown_
 * counter. A reading or a background compaction finished for an older list is therefore dropped.
 * Lists of compactFromRows rows or more are copied into a smaller store on another thread, and the
 * copy replaces the rows if the list is still shown.
 */
#include "browsergrid.h"

#include "interaction.h"
#include "listreading.h"
#include "longwork.h"
#include "xlsxexport.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <numeric>
#include <utility>

namespace bv {

namespace {
const QString restOfListWork = QStringLiteral("خواندن بقيه ليست");
// Below this a server's result is kept as it came: its extra memory is small.
constexpr int compactFromRows = 1000;
}  // namespace

class ListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    ListRows rows;
    Headings headings;
    QSet<QString> money, percent;
    QHash<QString, QColor> titleColours;
    std::vector<int> order;  // shown row -> row of `rows`
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    BrowserGrid::RowColour rowColour;

    // Counts `order`, not `rows`; reset keeps the two the same length.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(order.size()); }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(rows.columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::BackgroundRole && rowColour) {
            // The callback gets the stored row, not the shown one, so a row's colour follows its
            // record through a sort.
            const QColor colour = rowColour(rows, source(index.row()));
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        if (role != Qt::DisplayRole)
            return {};
        const QString &column = rows.columns[index.column()];
        const QVariant value = rows.value(source(index.row()), index.column());
        // A null cell falls through to cellText, so it shows no bare "%".
        if (percent.contains(column) && !value.isNull())
            return Decimal::fromVariant(value).plain() + QLatin1Char('%');
        return cellText(value, money.contains(column));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= rows.columns.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return headingOf(headings, rows.columns[section]);
        if (role == Qt::BackgroundRole) {
            const QColor colour = titleColours.value(rows.columns[section]);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        // Only the sorted column's title is bold; sortBy signals the old and new titles so both
        // repaint.
        if (role == Qt::FontRole && section == sortColumn) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    int source(int shownRow) const { return order[size_t(shownRow)]; }

    void reset(ListRows newRows)
    {
        beginResetModel();
        rows = std::move(newRows);
        // Identity order: shown row r is stored row r, the server's order, with no column marked
        // as sorted.
        order.resize(size_t(rows.size()));
        std::iota(order.begin(), order.end(), 0);
        sortColumn = -1;
        endResetModel();
    }
    void sortBy(int column, Qt::SortOrder sequence)
    {
        emit layoutAboutToBeChanged();
        // One key per row, made once for the whole sort.
        std::vector<SortKey> keys;
        keys.reserve(size_t(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            keys.emplace_back(rows.value(r, column));
        // The sort is stable, so rows with equal keys keep their previous shown order. Sorting by
        // a second column therefore keeps ties in the first column's order, in either direction.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = SortKey::compare(keys[size_t(a)], keys[size_t(b)]);
            return sequence == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        const int previous = sortColumn;
        sortColumn = column;
        sortOrder = sequence;
        emit layoutChanged();
        // The previously sorted title loses its bold only when it is another column.
        if (previous >= 0 && previous != column)
            emit headerDataChanged(Qt::Horizontal, previous, previous);
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
};

BrowserGrid::BrowserGrid(QWidget *parent)
    : QTableView(parent), model_(new ListModel(this)), compacting_(new QFutureWatcher<ListRows>(this))
{
    connect(compacting_, &QFutureWatcher<ListRows>::finished, this, [this] {
        // The same rows in the same places: the view has nothing to redraw.
        if (compactingList_ == rowsShown_->load() && model_->rows.keepsResult())
            model_->rows = compacting_->result();
    });
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(true);
    // A list of few columns fills the width: the last one takes the room left.
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { sortBy(model_->rows.columns.value(section)); });
}

void BrowserGrid::setHeadings(const Headings &headings)
{
    model_->headings = headings;
    // With no columns, the range 0..-1 would be invalid, so no signal is sent.
    if (!model_->rows.columns.isEmpty())
        emit model_->headerDataChanged(Qt::Horizontal, 0, int(model_->rows.columns.size()) - 1);
}

void BrowserGrid::setTitleColours(const QHash<QString, QColor> &colours)
{
    model_->titleColours = colours;
}

void BrowserGrid::setHiddenColumns(const QStringList &columns)
{
    hidden_ = columns;
    applyHiddenColumns();
}

void BrowserGrid::setRowColour(RowColour colour)
{
    model_->rowColour = std::move(colour);
    viewport()->update();
}

QColor BrowserGrid::rowColourAt(int shownRow) const
{
    if (!model_->rowColour || shownRow < 0 || shownRow >= rowCount())
        return {};
    return model_->rowColour(model_->rows, model_->source(shownRow));
}

void BrowserGrid::setMoneyColumns(const QSet<QString> &columns)
{
    model_->money = columns;
    viewport()->update();
}

void BrowserGrid::setPercentColumns(const QSet<QString> &columns)
{
    model_->percent = columns;
    viewport()->update();
}

void BrowserGrid::applyHiddenColumns()
{
    // Hidden state belongs to section positions, while hidden_ holds names, so this runs again
    // after every new list whose columns may differ.
    for (int c = 0; c < model_->rows.columns.size(); ++c)
        setColumnHidden(c, hidden_.contains(model_->rows.columns[c]));
}

void BrowserGrid::setRows(ListRows rows)
{
    // Dropping the reader and bumping shownLists_ turns any pending idle reading or running
    // reading for the previous list into a no-op.
    pending_ = nullptr;
    ++shownLists_;
    showRows(std::move(rows));
}

void BrowserGrid::setFirstScreen(ListRows firstScreen, std::optional<qint64> total, RowsReader whole)
{
    // No total means more rows may follow. A 50-row screen with a total of 50 is the whole list;
    // with a total of 200 the rest is pending.
    const bool more = !total || firstScreen.size() < *total;
    setRows(std::move(firstScreen));
    if (!more)
        return;
    pending_ = std::move(whole);
    total_ = total;
    const quint64 list = shownLists_;
    // A zero-delay timer runs once the event loop is free. The list check skips it when a newer
    // list has been shown by then.
    QTimer::singleShot(0, this, [this, list] {
        if (list == shownLists_)
            readRest(true);
    });
}

bool BrowserGrid::readRest(bool cancellable)
{
    // A reading already under way (its progress lets events through) is not begun again.
    if (!pending_ || reading_)
        return !pending_;
    // reading_ is restored on every return, the thrown ones included.
    const QScopedValueRollback<bool> busy(reading_, true);
    // A copy: a list shown meanwhile replaces pending_.
    const RowsReader whole = pending_;
    const quint64 list = shownLists_;
    // The current cell can be restored by position because the first screen is the head of the
    // whole list. A partial list is never sorted, since sortBy completes it first.
    const QModelIndex at = currentIndex();
    LongWork work(restOfListWork, cancellable, window());
    ListRows rows;
    try {
        const ListReading reading(
            [&](int read) { return work.step(read, total_ ? std::max<qint64>(*total_, read + 1) : 0); },
            total_.value_or(0));
        rows = whole();
        // A stopped reading keeps the first screen and leaves pending_ set, for the next action
        // that needs the rest.
        if (reading.stopped())
            return false;
    } catch (const DbError &e) {
        // A failure for a list that has been replaced is not reported.
        if (list == shownLists_)
            ui().message(e.text(), MessageKind::Error);
        return false;
    }
    if (list != shownLists_)
        return false;
    pending_ = nullptr;
    // showRows starts a compaction of the full list when it is large enough.
    showRows(std::move(rows));
    if (at.isValid())
        setCurrentIndex(model_->index(at.row(), at.column()));
    return true;
}

bool BrowserGrid::completeOrRefuse()
{
    if (completeRows())
        return true;
    ui().message(incompleteListMessage, MessageKind::Warning);
    return false;
}

std::optional<ResultSet> BrowserGrid::listedRows()
{
    if (!completeOrRefuse())
        return std::nullopt;
    return shownRows();
}

void BrowserGrid::showRows(ListRows rows)
{
    model_->reset(std::move(rows));
    compactRows();
    applyHiddenColumns();
    // An empty list leaves no current cell.
    if (model_->rowCount({}) > 0) {
        // The first shown column: keyboard moves from a hidden cell go nowhere.
        int column = 0;
        // The search skips hidden columns but stops at the last column even when it is hidden. For
        // example, with three columns of which the first two are hidden, it picks column 2.
        while (column < model_->rows.columns.size() - 1 && isColumnHidden(column))
            ++column;
        setCurrentIndex(model_->index(0, column));
    }
}

void BrowserGrid::compactRows()
{
    // Bumped on every list shown, even when this one is not compacted, so a running copy for the
    // previous list is discarded.
    const quint64 list = ++*rowsShown_;
    if (!model_->rows.keepsResult() || model_->rows.size() < compactFromRows)
        return;
    compactingList_ = list;
    // The list is shown as the server sent it, at once; the copy into the
    // smaller store is made on another thread and then takes its place.
    compacting_->setFuture(QtConcurrent::run([rows = model_->rows, shown = rowsShown_, list] {
        // The thread checks again before copying; a list already replaced yields empty rows, which
        // the finished handler ignores.
        return shown->load() == list ? rows.compacted() : ListRows();
    }));
}

bool BrowserGrid::compactingRows() const
{
    return compactingList_ == rowsShown_->load() && model_->rows.keepsResult();
}

ResultSet BrowserGrid::shownRows() const
{
    // While the rest is pending, this holds only the first screen.
    return model_->rows.toResultSet(model_->order);
}

QString BrowserGrid::cellTextAt(int shownRow, const QString &column) const
{
    const int c = model_->rows.columnIndex(column);
    if (c < 0 || shownRow < 0 || shownRow >= rowCount())
        return {};
    return model_->data(model_->index(shownRow, c), Qt::DisplayRole).toString();
}

qint64 BrowserGrid::rowBytes() const
{
    // Adds the shown-order vector's reserved ints to the rows' own bytes.
    return model_->rows.bytes() + qint64(model_->order.capacity() * sizeof(int));
}

int BrowserGrid::rowCount() const
{
    return model_->rowCount({});
}

std::optional<QList<qint64>> BrowserGrid::listedIds()
{
    if (!completeOrRefuse())
        return std::nullopt;
    QList<qint64> ids;
    const int idColumn = model_->rows.columnIndex(QStringLiteral("id"));
    if (idColumn < 0)
        return ids;
    ids.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        ids << model_->rows.value(model_->source(r), idColumn).toLongLong();
    return ids;
}

bool BrowserGrid::makeCurrent(qint64 id)
{
    // Beyond the first screen only once the rest is read.
    completeRows();
    const int idColumn = model_->rows.columnIndex(QStringLiteral("id"));
    if (idColumn < 0)
        return false;
    for (int r = 0; r < rowCount(); ++r)
        if (model_->rows.value(model_->source(r), idColumn).toLongLong() == id) {
            setCurrentIndex(model_->index(r, 1));
            return true;
        }
    return false;
}

void BrowserGrid::sortBy(const QString &column)
{
    const int c = model_->rows.columnIndex(column);
    if (c < 0 || !completeOrRefuse())
        return;
    // The list becomes descending only when it is already ascending by this column. A list
    // descending by this column, or sorted by another, becomes ascending.
    const bool descending = model_->sortColumn == c && model_->sortOrder == Qt::AscendingOrder;
    const QModelIndex current = currentIndex();
    // The record's stored row, which does not change when the shown order changes.
    const int record = current.isValid() ? model_->order[size_t(current.row())] : -1;
    model_->sortBy(c, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The current row stays on the same record.
    if (record >= 0) {
        const auto at = std::find(model_->order.begin(), model_->order.end(), record);
        setCurrentIndex(model_->index(int(at - model_->order.begin()), current.column()));
    }
}

Row BrowserGrid::currentRow() const
{
    Row row;
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return row;
    const int source = model_->source(index.row());
    for (int c = 0; c < model_->rows.columns.size(); ++c)
        row.insert(model_->rows.columns[c], model_->rows.value(source, c));
    return row;
}

QVariant BrowserGrid::currentValue(const QString &column) const
{
    const int c = model_->rows.columnIndex(column);
    const QModelIndex index = currentIndex();
    if (c < 0 || !index.isValid())
        return {};
    return model_->rows.value(model_->source(index.row()), c);
}

void BrowserGrid::exportList(const Headings &headings)
{
    if (!completeOrRefuse())
        return;
    const ListRows &rows = model_->rows;
    const std::vector<int> &order = model_->order;
    LongWork work(spreadsheetWork, true, window());
    // Cells are read through `order`, so the spreadsheet follows the screen's sort. `rows` and
    // `order` are read by reference for the export's length.
    bv::exportList({rows.columns, rowCount(), [&](int r, int c) { return rows.value(order[size_t(r)], c); }}, headings,
                   model_->money, work.rows());
}

}  // namespace bv
