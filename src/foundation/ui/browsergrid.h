#pragma once
// The grid of every browser: a read-only table of a search's rows with Persian
// headings, hidden columns, title-click sorting and the spreadsheet export.
#include "db.h"
#include "listrows.h"
#include "listtext.h"

#include <QColor>
#include <QFutureWatcher>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace bv {

// An action over every listed row refused because the rest of the list could
// not be read.
inline const QString incompleteListMessage = QStringLiteral("ليست كامل خوانده نشد؛ دوباره جستجو كنيد");

class ListModel;

class BrowserGrid : public QTableView {
    Q_OBJECT
public:
    explicit BrowserGrid(QWidget *parent = nullptr);

    void setHeadings(const Headings &headings);
    void setHiddenColumns(const QStringList &columns);
    // Titles drawn on a colour of their own, by column.
    void setTitleColours(const QHash<QString, QColor> &colours);
    // The background of a row (an index into `rows`) from its values; an
    // invalid colour keeps the grid's own.
    using RowColour = std::function<QColor(const ListRows &rows, int row)>;
    void setRowColour(RowColour colour);
    QColor rowColourAt(int shownRow) const;

    // Columns shown as grouped digits, on screen and in the spreadsheet.
    void setMoneyColumns(const QSet<QString> &columns);
    // Columns shown on screen as a percentage ("2.5%").
    void setPercentColumns(const QSet<QString> &columns);

    // Shows a search's rows, unsorted, with the first row current. The rows
    // are kept as read; a cell becomes text only when painted, sorted,
    // exported or read.
    void setRows(ListRows rows);
    // A long list in two steps: its first screen at once, then the rows `whole`
    // reads when the window is idle, or sooner through completeRows(), which a
    // title click and every action over all listed rows call first. The current
    // row keeps its place: the first screen is the head of the whole list.
    // `total`, the rows the whole list holds, may not be known yet (setListTotal
    // follows once counted); a first screen of `total` rows is the whole list.
    // A reading that passes half a second shows its progress; the one begun
    // when idle can be cancelled. A reading cancelled or failed (told) keeps
    // the first screen and leaves the rest pending, for the next action that
    // needs it. A list shown meanwhile (a new search) drops what the reading brings.
    using RowsReader = std::function<ListRows()>;
    void setFirstScreen(ListRows firstScreen, std::optional<qint64> total, RowsReader whole);
    // The number of rows the whole list holds once counted, for the progress.
    void setListTotal(qint64 total) { total_ = total; }
    // Reads the rest now when it is pending; whether the list is whole.
    bool completeRows() { return readRest(false); }
    bool rowsComplete() const { return !pending_; }
    // For an action over every listed row: the list completed, or false once
    // the clerk is told it could not be (incompleteListMessage); the action
    // then does nothing.
    bool completeOrRefuse();
    // Every listed row in the order shown, or nullopt when refused as above.
    std::optional<ResultSet> listedRows();
    // The ids of every listed row in the order shown, or nullopt when refused.
    std::optional<QList<qint64>> listedIds();
    // The rows in the order shown: the first screen alone while the rest is
    // pending. Actions over every listed row use listedRows().
    ResultSet shownRows() const;
    int rowCount() const;
    // The text a cell shows, by shown row and column.
    QString cellTextAt(int shownRow, const QString &column) const;
    // The bytes the grid's rows take.
    qint64 rowBytes() const;
    // Whether a long list read from the server is still being copied into
    // the grid's own smaller store, on another thread once it is shown.
    bool compactingRows() const;

    // Makes the row of `id` current, reading the whole list for it; false when
    // it is not listed.
    bool makeCurrent(qint64 id);

    // The title-click sort: ascending, or descending when the list is already
    // sorted ascending by that column; the sorted column's title is bold. It
    // sorts the whole list, or nothing when that cannot be read (refused).
    void sortBy(const QString &column);

    // A value of the current row; invalid when there is none.
    QVariant currentValue(const QString &column) const;
    QVariant currentId() const { return currentValue(QStringLiteral("id")); }
    // Every value of the current row by column; empty when there is none.
    Row currentRow() const;

    // The spreadsheet export of every listed row, with the export's own
    // headings; nothing when the list cannot be completed (refused).
    void exportList(const Headings &headings);

private:
    void applyHiddenColumns();
    void showRows(ListRows rows);
    bool readRest(bool cancellable);
    void compactRows();
    ListModel *model_;
    QFutureWatcher<ListRows> *compacting_;
    // Counts the lists shown, so a copy finished for an earlier one is dropped;
    // shared with the copying thread, which skips a list replaced before it began.
    std::shared_ptr<std::atomic<quint64>> rowsShown_ = std::make_shared<std::atomic<quint64>>(0);
    quint64 compactingList_ = 0;
    QStringList hidden_;
    RowsReader pending_;
    bool reading_ = false;  // the rest is being read
    std::optional<qint64> total_;
    quint64 shownLists_ = 0;  // lists shown by setRows, to tell a reading it came too late
};

}  // namespace bv
