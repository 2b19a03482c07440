#pragma once
// The frame of every browser and search window: the menu bar, the filter strip
// with its search button, the count and totals, the grid with its first screen
// then the rest, and the actions browsers share (relisting that keeps the
// current row, delete behind the password, attachments to the current or every
// listed row, one contractor for all listed rows, export, font size, rights on
// menu items). A browser declares its filters, menu items and search; the
// frame does the rest.
#include "browsergrid.h"
#include "contractor_kinds.h"
#include "interaction.h"
#include "listexports.h"
#include "widgets.h"
#include "session.h"
#include "window_parts.h"
#include "windows.h"

#include <QDialog>
#include <functional>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QMenuBar;
class QVBoxLayout;

namespace bv {

struct AttachmentContext;
struct AttachmentTable;

// The page right that switches a menu item; `Always` leaves it enabled.
enum class Needs { Always, Insert, Edit, Remove, View };

// What a search lists: the count, the first screen of rows, and the reader of
// the whole list when the first screen is not all of it. A search whose
// counting costs more than its first screen leaves `count` to `counts`, which
// the frame runs once the rows are shown (its labels follow then); a new
// search drops counts still waiting.
struct Listing {
    qint64 count = 0;
    ListRows rows;
    BrowserGrid::RowsReader rest = {};
    std::function<qint64(const Db &)> counts = {};
};

class BrowserFrame : public QDialog {
    Q_OBJECT
public:
    // Lists what the filters select (nothing when the browser refuses them);
    // a database error is shown and keeps the list shown.
    void search();
    // Lists again with the row of `id` current, reading every row for it.
    void searchKeeping(qint64 id);
    // For what prints the listed rows: lists again, keeping the current row,
    // when the filters were changed since the last search; false when the
    // list still is not theirs (the search refused them or failed, told).
    bool searchedAsFiltered();
    // Runs the counts of the last search now when they still wait.
    void finishCounts();
    bool countsPending() const { return bool(counts_); }
    // Switches the menu items declared with a right.
    virtual void applyRights(const PageRights &rights);
    // Opening from its menu: count "0", a shown selection dropped, the
    // opening's filter texts emptied, choices refilled, searched once (unless
    // declared not searched on opening).
    virtual void prepare();
    // Opening from another window: the rights of `pageKey`, refused without
    // the view right; then prepared and shown modally. False when refused.
    bool openChecked(const QString &pageKey);
    // "بزرگتر" / "کوچکتر": the grid's font and column widths.
    void fontBigger(int step);

    QPushButton *BitBtn1;
    QLabel *cnt;
    BrowserGrid *DBGrid1;
    SelectionCheck *selectionCheck = nullptr;
    static constexpr int firstScreenRows = 200;

protected:
    BrowserFrame(const QString &name, const QString &title, QWidget *parent);

    // The browser's search over the database; nullopt leaves the list as it is
    // (a refused filter, already told).
    virtual std::optional<Listing> listing(const Db &db) = 0;
    // Refills the filters' choice lists from `db`; called by prepare(), which
    // shows a database error and goes on.
    virtual void fillChoices(const Db &) {}
    // After every search, shown or refused.
    virtual void searched() {}
    // Whether the filters as set now differ from those of the last search.
    virtual bool filtersChanged() const { return false; }

    // --- declarations
    // A menu of the bar, or a submenu of `parent`, its own item switched by `needs`.
    QMenu *menu(const QString &caption, Needs needs = Needs::Always, QMenu *parent = nullptr);
    // An item of the bar (menu null) or of `menu`; an empty handler does nothing.
    QAction *item(const QString &caption, Needs needs, std::function<void()> handler, QMenu *menu = nullptr);
    // The item that closes the window.
    QAction *closeItem(const QString &caption, QMenu *menu = nullptr);
    // An item of the grid's context menu.
    QAction *contextItem(const QString &caption, std::function<void()> handler, Needs needs = Needs::Always);
    // A submenu of the grid's context menu, for item().
    QMenu *contextMenu(const QString &caption);
    // A filter column: its check box above its inputs.
    void filter(QWidget *check, const QList<QWidget *> &inputs);
    // A list filter column: check, input, "+" and show box, list.
    void filter(FilterList *list);
    // The next filter column, made: a check box captioned `caption` over
    // `inputs`, or a list filter of `input`.
    FilterCheck *filterCheck(const QString &caption, const QList<QWidget *> &inputs);
    FilterList *filterList(const QString &caption, QWidget *input, const QString &removeCaption);
    // A whole widget of filters (contractor kinds and names).
    void filterWidget(QWidget *filters);
    // Enter in these boxes (or the line of an editable list) searches.
    void searchOnEnter(const QList<QWidget *> &inputs);
    // The caption before the count, "تعداد:" unless declared.
    void countCaption(const QString &caption);
    // A total beside the count: its caption and the label that shows it.
    QLabel *total(const QString &caption);
    // A widget at the end of the count row.
    void countRowWidget(QWidget *widget);
    // The check box of a selection another window hands over, in the count row.
    void useSelection();
    // Lists exactly the selection another window handed over: every filter is
    // unticked, the selection's check box names it; refilled and searched.
    void listSelection(const QString &caption);
    bool selectionTicked() const;
    // The inputs the opening from the menu empties.
    void emptiedOnOpening(const QList<QWidget *> &inputs);
    // Sized from the window that opens it: its width less 30, its height less 50.
    void sizedFromOpener() { sizedFromOpener_ = true; }
    // The opening lists nothing until the user searches (searches over much data).
    void notSearchedOnOpening() { searchedOnOpening_ = false; }
    // A choice list that follows another: when `upper` changes, `lower` gets
    // the items `items` reads, keeping what is typed in it.
    void choicesFollow(QComboBox *upper, QComboBox *lower, std::function<QStringList(const Db &)> items);
    // A double click on a row appends its `column` to the list filter.
    void doubleClickAdds(FilterList *list, const QString &column);
    // The window's column of parts, for what a browser shows below its grid.
    QVBoxLayout *parts() const { return layout_; }

    // --- shared actions, each on the current or the listed rows
    QVariant currentId() const { return DBGrid1->currentId(); }
    // Whether the user's access row of `pageKey` grants `flag` now; told when not.
    bool allowed(const QString &pageKey, bool PageRights::*flag) const;
    // The entry window (the one window of `Entry` unless named) on a new row.
    template <class Entry>
    void enterNew(Entry &entry = windows::get<Entry>())
    {
        entry.startNew();
        ui().execDialog(entry);
    }
    // The entry window on the current row as listed, with its id; true when shown.
    template <class Entry>
    bool editCurrentRow(Entry &entry = windows::get<Entry>())
    {
        return editCurrent(entry, [&] { return entry.startEdit(DBGrid1->currentRow()); });
    }
    // An entry window on the current row: nothing without one; `start` loads
    // the row into it (false: nothing to show), then it is shown. True when shown.
    bool editCurrent(QDialog &entry, const std::function<bool()> &start);
    // The delete of the current row: the delete password, then `confirm` (a
    // question about what goes with it), then `remove`, false when another
    // clerk deleted the row first; the list follows.
    using RowAction = std::function<bool(const Db &, qint64 id)>;
    void deleteCurrent(const RowAction &confirm, const RowAction &remove);
    // The attachments of the current row; the list follows, keeping the row.
    void attachmentsOfCurrent(const AttachmentTable &table, AttachmentContext context);
    // One attachment for every listed row, behind the edit right of `pageKey`.
    void attachToAllListed(const AttachmentTable &table, const QString &pageKey);
    // One contractor for every listed row, behind the edit right of `pageKey`:
    // `pick` asks for one (nullopt: none), the clerk confirms it by its names,
    // `assign` writes it and counts the rows it changed; the list follows.
    void contractorForAllListed(const QString &pageKey, const std::function<std::optional<PickedContractor>()> &pick,
                                const std::function<int(const Db &, const QList<qint64> &, const PickedContractor &)> &assign);
    // The spreadsheet export of every listed row.
    void exportListed(const Headings &headings);
    // The HTML list of every listed row written to `path` and opened; false,
    // told, when not written.
    bool exportListedHtml(const QString &path, const QString &title, const Headings &headings);
    // The spreadsheet of which attachments every listed row has.
    void exportAttachmentChecklist(const ChecklistSource &source, const Headings &headings);

private:
    void placeSearchButton();
    void readChoices();
    QVBoxLayout *layout_;
    QMenuBar *bar_ = nullptr;
    QGridLayout *filters_;
    int filterColumn_ = 0;
    QHBoxLayout *countRow_;
    QLabel *countCaption_;
    int countRowTotals_ = 2;
    QList<std::pair<QAction *, Needs>> switched_;
    QList<QWidget *> emptied_;
    std::function<qint64(const Db &)> counts_;
    bool sizedFromOpener_ = false;
    bool searchedOnOpening_ = true;
};

// A browser that also lists a selection another window hands over (a bar of
// the overview): `Selection` has its `caption`; the browser declares
// useSelection() and reads shownSelection() into its filters.
template <class Selection>
class SelectionBrowser : public BrowserFrame {
public:
    // Lists exactly `selection`: every other filter is unticked and the
    // selection is shown as a filter of its own, dropped when unticked or when
    // the menu opens the browser.
    void showSelection(const Selection &selection)
    {
        selection_ = selection;
        listSelection(selection.caption);
    }

protected:
    using BrowserFrame::BrowserFrame;
    // The selection handed over, while its check box is ticked.
    std::optional<Selection> shownSelection() const { return selectionTicked() ? selection_ : std::nullopt; }

private:
    std::optional<Selection> selection_;
};

}  // namespace bv
