/*
 * Implements the frame shared by browsers: the constructor stacks the filter grid, the count row
 * and the grid, and the declaration helpers add menus, filter columns and count-row widgets. Along
 * the way they record which actions follow a page right (in switched_) and which inputs an opening
 * empties (in emptied_). prepare() and openChecked() run an opening, search() fills the grid from
 * the subclass's listing() and may queue finishCounts(). The shared actions work on the current or
 * the listed rows and then list again through searchKeeping(), so the current row stays current.
 */
#include "browserframe.h"

#include "attachment_window.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"
#include "longwork.h"
#include "pages.h"
#include "rowguard.h"
#include "widgets.h"
#include "xlsxexport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace bv {

BrowserFrame::BrowserFrame(const QString &name, const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);

    // The search button starts in row 1 of column 0; every filter declared later pushes it one
    // column further.
    BitBtn1 = pushButton(QStringLiteral("جستجو"), this, [this] { search(); });
    cnt = new QLabel(QStringLiteral("0"), this);
    DBGrid1 = new BrowserGrid(this);

    filters_ = new QGridLayout;
    placeSearchButton();
    countRow_ = new QHBoxLayout;
    countCaption_ = new QLabel(QStringLiteral("تعداد:"), this);
    countRow_->addWidget(countCaption_);
    countRow_->addWidget(cnt);
    countRow_->addStretch();
    layout_ = new QVBoxLayout(this);
    layout_->addLayout(filters_);
    layout_->addLayout(countRow_);
    layout_->addWidget(DBGrid1, 1);
}

QMenu *BrowserFrame::menu(const QString &caption, Needs needs, QMenu *parent)
{
    // The menu bar is made on the first bar menu or bar item, so a window with only context items
    // has no bar.
    if (!parent && !bar_) {
        bar_ = new QMenuBar(this);
        layout_->setMenuBar(bar_);
    }
    QMenu *m = parent ? parent->addMenu(caption) : bar_->addMenu(caption);
    // Items declared Always are never recorded, so applyRights() never disables them.
    if (needs != Needs::Always)
        switched_.append({m->menuAction(), needs});
    return m;
}

QAction *BrowserFrame::item(const QString &caption, Needs needs, std::function<void()> handler, QMenu *menu)
{
    if (!menu && !bar_) {
        bar_ = new QMenuBar(this);
        layout_->setMenuBar(bar_);
    }
    QAction *a = menu ? menu->addAction(caption) : bar_->addAction(caption);
    if (handler)
        connect(a, &QAction::triggered, this, std::move(handler));
    if (needs != Needs::Always)
        switched_.append({a, needs});
    return a;
}

QAction *BrowserFrame::closeItem(const QString &caption, QMenu *menu)
{
    return item(caption, Needs::Always, [this] { reject(); }, menu);
}

QAction *BrowserFrame::contextItem(const QString &caption, std::function<void()> handler, Needs needs)
{
    QAction *a = contextAction(DBGrid1, caption, std::move(handler));
    if (needs != Needs::Always)
        switched_.append({a, needs});
    return a;
}

QMenu *BrowserFrame::contextMenu(const QString &caption)
{
    // The grid shows its actions as the context menu, so the submenu is added as one of those
    // actions.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *m = new QMenu(caption, DBGrid1);
    DBGrid1->addAction(m->menuAction());
    return m;
}

void BrowserFrame::filter(QWidget *check, const QList<QWidget *> &inputs)
{
    // The check box sits in row 0 and its inputs in row 1 of the same column; several inputs share
    // one horizontal row.
    filters_->addWidget(check, 0, filterColumn_);
    if (inputs.size() == 1) {
        filters_->addWidget(inputs.front(), 1, filterColumn_);
    } else {
        auto *row = new QHBoxLayout;
        for (QWidget *input : inputs)
            row->addWidget(input);
        filters_->addLayout(row, 1, filterColumn_);
    }
    ++filterColumn_;
    // After three filters, for example, the search button sits at row 1, column 3.
    placeSearchButton();
}

// A list filter fills rows 0 to 3 of its column: check, input, the add and show row, then the
// list.
void BrowserFrame::filter(FilterList *list)
{
    auto *addRow = rowOf({list->add, list->show});
    filters_->addWidget(list->check, 0, filterColumn_);
    filters_->addWidget(list->input, 1, filterColumn_);
    filters_->addLayout(addRow, 2, filterColumn_);
    filters_->addWidget(list->list, 3, filterColumn_);
    ++filterColumn_;
    placeSearchButton();
}

FilterCheck *BrowserFrame::filterCheck(const QString &caption, const QList<QWidget *> &inputs)
{
    auto *check = new FilterCheck(caption, inputs, this);
    filter(check, inputs);
    return check;
}

FilterList *BrowserFrame::filterList(const QString &caption, QWidget *input, const QString &removeCaption)
{
    auto *list = new FilterList(caption, input, removeCaption, this);
    filter(list);
    return list;
}

void BrowserFrame::filterWidget(QWidget *filters)
{
    // The widget spans rows 0 and 1 of a single column, like a check box and its inputs.
    filters_->addWidget(filters, 0, filterColumn_, 2, 1);
    ++filterColumn_;
    placeSearchButton();
}

void BrowserFrame::placeSearchButton()
{
    // Removed before it is added again, so the layout never holds two items for the button.
    filters_->removeWidget(BitBtn1);
    filters_->addWidget(BitBtn1, 1, filterColumn_);
}

void BrowserFrame::searchOnEnter(const QList<QWidget *> &inputs)
{
    onEnter(inputs, this, [this] { search(); });
}

void BrowserFrame::countCaption(const QString &caption)
{
    countCaption_->setText(caption);
}

QLabel *BrowserFrame::total(const QString &caption)
{
    auto *value = new QLabel(QStringLiteral("0"), this);
    // countRowTotals_ starts at 2, just after the caption and cnt and before the stretch; the
    // first total takes positions 2 and 3, the next 4 and 5, in the order they are declared.
    countRow_->insertWidget(countRowTotals_++, new QLabel(caption, this));
    countRow_->insertWidget(countRowTotals_++, value);
    return value;
}

void BrowserFrame::countRowWidget(QWidget *widget)
{
    // Added after the stretch, so the widget sits at the far end of the row.
    countRow_->addWidget(widget);
}

void BrowserFrame::useSelection()
{
    selectionCheck = new SelectionCheck(this);
    countRowWidget(selectionCheck);
}

void BrowserFrame::listSelection(const QString &caption)
{
    // Requires useSelection() first; without it selectionCheck is null.
    selectionCheck->showSelection(caption);
    readChoices();
    search();
}

bool BrowserFrame::selectionTicked() const
{
    // False when the browser never declared useSelection().
    return selectionCheck && selectionCheck->isChecked();
}

void BrowserFrame::readChoices()
{
    showingDbErrors([this] { fillChoices(dm().main()); });
}

void BrowserFrame::choicesFollow(QComboBox *upper, QComboBox *lower, std::function<QStringList(const Db &)> items)
{
    // Each change in the upper box rereads the lower box's items from the main database; an error
    // is shown and the lower box keeps its items.
    connect(upper, &QComboBox::currentTextChanged, this,
            [lower, items = std::move(items)] { showingDbErrors([&] { refillChoices(lower, items(dm().main())); }); });
}

void BrowserFrame::doubleClickAdds(FilterList *list, const QString &column)
{
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this, list, column] { list->append(DBGrid1->currentValue(column).toString()); });
}

void BrowserFrame::emptiedOnOpening(const QList<QWidget *> &inputs)
{
    emptied_ = inputs;
}

void BrowserFrame::applyRights(const PageRights &rights)
{
    // Only the actions recorded with a right are touched, each enabled or disabled by its own
    // flag.
    for (const auto &[action, needs] : switched_) {
        switch (needs) {
        case Needs::Insert: action->setEnabled(rights.insert); break;
        case Needs::Edit: action->setEnabled(rights.edit); break;
        case Needs::Remove: action->setEnabled(rights.remove); break;
        case Needs::View: action->setEnabled(rights.view); break;
        case Needs::Always: break;
        }
    }
}

void BrowserFrame::prepare()
{
    // The window is resized only when declared sizedFromOpener and another window is active: an
    // opener of 1000 by 700 gives 970 by 650.
    if (QWidget *opener = QApplication::activeWindow(); sizedFromOpener_ && opener && opener != this)
        resize(opener->width() - 30, opener->height() - 50);
    cnt->setText(QStringLiteral("0"));
    if (selectionCheck)
        selectionCheck->drop();
    for (QWidget *input : emptied_) {
        // Combo boxes get an empty stored value and line edits are cleared; any other kind of
        // widget is left as it is.
        if (auto *box = qobject_cast<QComboBox *>(input))
            showStoredValue(box, {});
        else if (auto *edit = qobject_cast<QLineEdit *>(input))
            edit->clear();
    }
    readChoices();
    if (searchedOnOpening_)
        search();
}

bool BrowserFrame::openChecked(const QString &pageKey)
{
    std::optional<PageRights> rights;
    // A false return means the rights could not be read, so the window is not opened.
    if (!readRights(pageKey, rights))
        return false;
    // The rights are applied before the view check, so the menu items are already switched when
    // the window is shown.
    if (rights)
        applyRights(*rights);
    // Having no access row counts as having no view right.
    if (!rights || !rights->view) {
        ui().message(noAccessMessage);
        return false;
    }
    prepare();
    ui().execDialog(*this);
    return true;
}

void BrowserFrame::search()
{
    showingDbErrors([this] {
        std::optional<Listing> found = listing(dm().main());
        if (!found)
            return;
        // Replacing counts_ drops the counter of any earlier search that has not run yet.
        counts_ = std::move(found->counts);
        // Counted later, the count is not known until then, except that a
        // first screen shorter than a screen is the whole list.
        std::optional<qint64> count = found->count;
        if (counts_) {
            // With a deferred counter, a first screen of 150 rows shows 150, but one of 200 shows
            // a blank count until the counter runs.
            count = found->rows.size() < firstScreenRows ? std::optional<qint64>(found->rows.size()) : std::nullopt;
            // Before the rest of the rows: the count is the quicker of the two.
            QTimer::singleShot(0, this, &BrowserFrame::finishCounts);
        }
        cnt->setText(count ? QString::number(*count) : QString());
        if (found->rest)
            DBGrid1->setFirstScreen(std::move(found->rows), count, std::move(found->rest));
        else
            DBGrid1->setRows(std::move(found->rows));
    });
    // Runs whether the listing was shown, refused or failed.
    searched();
}

void BrowserFrame::finishCounts()
{
    if (!counts_)
        return;
    // Clearing counts_ before the count is read means that a timer firing after an explicit call
    // finds nothing to do.
    const auto counts = std::exchange(counts_, nullptr);
    showingDbErrors([&] {
        const qint64 count = counts(dm().main());
        cnt->setText(QString::number(count));
        DBGrid1->setListTotal(count);
    });
}

void BrowserFrame::searchKeeping(qint64 id)
{
    search();
    DBGrid1->makeCurrent(id);
}

bool BrowserFrame::searchedAsFiltered()
{
    // On an error the grid can stay as it was, so filtersChanged() is asked again to decide the
    // result.
    if (!filtersChanged())
        return true;
    if (const QVariant id = currentId(); id.isValid())
        searchKeeping(id.toLongLong());
    else
        search();
    return !filtersChanged();
}

void BrowserFrame::fontBigger(int step)
{
    QFont font = DBGrid1->font();
    font.setPointSize(font.pointSize() + step);
    DBGrid1->setFont(font);
    // Only the first 41 columns are widened, by 5 pixels per step: a step of 2 adds two points and
    // 10 pixels, and a negative step shrinks both.
    for (int c = 0; c < 41 && c < DBGrid1->horizontalHeader()->count(); ++c)
        DBGrid1->setColumnWidth(c, DBGrid1->columnWidth(c) + 5 * step);
}

bool BrowserFrame::allowed(const QString &pageKey, bool PageRights::*flag) const
{
    // It stays false when the database check fails.
    bool granted = false;
    showingDbErrors([&] { granted = checkRight(dm().main(), session(), pageKey, flag); });
    return granted;
}

bool BrowserFrame::editCurrent(QDialog &entry, const std::function<bool()> &start)
{
    if (!currentId().isValid() || !start())
        return false;
    ui().execDialog(entry);
    return true;
}

void BrowserFrame::deleteCurrent(const RowAction &confirm, const RowAction &remove)
{
    const QVariant id = currentId();
    if (!id.isValid())
        return;
    const Db &db = dm().main();
    const qint64 row = id.toLongLong();
    // The password comes before the confirm question, which is skipped when empty, and both come
    // before remove.
    deleteShowing([&] { return remove(db, row); },
                  [&] { return confirmDeletePassword(db) && (!confirm || confirm(db, row)); });
    // The list is searched again whatever the delete did.
    search();
}

void BrowserFrame::attachmentsOfCurrent(const AttachmentTable &table, AttachmentContext context)
{
    const QVariant id = currentId();
    if (!id.isValid())
        return;
    // The context is a copy, so the caller's owner id is never changed.
    context.ownerId = id.toLongLong();
    openAttachments(table, context);
    // The list follows even when the page check refused to show the window.
    searchKeeping(id.toLongLong());
}

void BrowserFrame::attachToAllListed(const AttachmentTable &table, const QString &pageKey)
{
    if (!currentId().isValid() || !allowed(pageKey, &PageRights::edit))
        return;
    // All listed ids are read, beyond the first screen; a nullopt result stops without opening
    // anything.
    std::optional<QList<qint64>> owners = DBGrid1->listedIds();
    if (!owners)
        return;
    // Read after the rest: the current row keeps its place in the whole list.
    const QVariant id = currentId();
    AttachmentContext context;
    context.ownerId = id.toLongLong();
    context.mode = AddMode::All;
    context.pageKey = pageKey;
    context.listedOwners = std::move(*owners);
    openAttachments(table, context);
    searchKeeping(id.toLongLong());
}

void BrowserFrame::contractorForAllListed(const QString &pageKey,
                                          const std::function<std::optional<PickedContractor>()> &pick,
                                          const std::function<int(const Db &, const QList<qint64> &,
                                                                  const PickedContractor &)> &assign)
{
    // The order is: edit right, listed ids, pick, confirmation by names, then assign; stopping at
    // any step changes nothing.
    if (!allowed(pageKey, &PageRights::edit))
        return;
    const std::optional<QList<qint64>> ids = DBGrid1->listedIds();
    if (!ids)
        return;
    const std::optional<PickedContractor> picked = pick();
    if (!picked)
        return;
    if (!ui().question(QStringLiteral("از انتخاب اين پيمانکار اطمينان داريد؟")
                       + picked->row.value(QStringLiteral("lname")).toString() + QStringLiteral(" * ")
                       + picked->row.value(QStringLiteral("comp_name")).toString()))
        return;
    const QVariant current = currentId();
    int changed = 0;
    // A database error has already been shown, so there is no count message and no fresh listing.
    if (!showingDbErrors([&] { changed = assign(dm().main(), *ids, *picked); }))
        return;
    // Rows another clerk deleted meanwhile are not counted.
    ui().message(doneChangedMessage(changed));
    searchKeeping(current.toLongLong());
}

void BrowserFrame::exportListed(const Headings &headings)
{
    DBGrid1->exportList(headings);
}

bool BrowserFrame::exportListedHtml(const QString &path, const QString &title, const Headings &headings)
{
    const std::optional<ResultSet> rows = DBGrid1->listedRows();
    if (!rows)
        return false;
    const QString error = withProgress(htmlWork, true, this, [&](const RowProgress &progress) {
        return saveHtmlList(path, sheetRows(*rows), title, headings, progress);
    });
    if (!error.isEmpty()) {
        // A cancelled write is not reported as an error, but it still returns false and opens
        // nothing.
        if (error != writingCancelled)
            ui().message(error, MessageKind::Error);
        return false;
    }
    ui().openWithDesktop(path);
    return true;
}

void BrowserFrame::exportAttachmentChecklist(const ChecklistSource &source, const Headings &headings)
{
    const std::optional<ResultSet> rows = DBGrid1->listedRows();
    if (!rows)
        return;
    // Reading the checklist from the database can fail; that error is shown and nothing is
    // exported.
    showingDbErrors([&] { exportListShowingProgress(attachmentChecklist(dm().main(), *rows, source), headings, this); });
}

}  // namespace bv
