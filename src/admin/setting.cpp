/*
 * Lets a clerk browse, add and delete the items of the lookup lists. Choosing a title in
 * `component` lists the rows of matching titles in `DBGrid1`, typing in `cmt` and pressing "ثبت"
 * adds an item under that title, and the context item "حذف" removes the current row's title and
 * item. prepare resets the window and lists every row. Each database step runs inside
 * showingDbErrors, and registerItem uses its boolean result to stop after a failed add.
 */
#include "setting.h"

#include "browsergrid.h"
#include "dm.h"
#include "entryform.h"
#include "rowguard.h"
#include "interaction.h"
#include "lookupedit.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
const QString emptyItem = QStringLiteral("لطفا مقدار مناسب را وارد نماييد");
const QString duplicateItem = QStringLiteral("تكراري است");
}  // namespace

setting::setting(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("setting"));
    setWindowTitle(QStringLiteral("تنظيمات"));

    component = new QComboBox(this);
    component->addItems(lookupTitles());
    // No title is chosen at first, so listTitle does nothing until the clerk picks one.
    component->setCurrentIndex(-1);
    cmt = new QLineEdit(this);
    limitToColumn(cmt, QStringLiteral("setting"), QStringLiteral("cmt"));
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerItem(); });
    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    DBGrid1->setHeadings({{"component", QStringLiteral("عنوان")},
                          {"cmt", QStringLiteral("شرح")}});
    deleteAction = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteItem(); });

    auto *form = formOf({{QStringLiteral("انتخاب عنوان"), component},
                         {QStringLiteral("ثبت توضيح جديد براي عنوان انتخاب شده"), cmt}, ins_btn});
    columnOf({form, DBGrid1}, this);

    // Connected only after the box is filled and set to -1, so building the window runs no
    // listing.
    connect(component, &QComboBox::currentIndexChanged, this, &setting::listTitle);
    connect(cmt, &QLineEdit::returnPressed, this, &setting::registerItem);
}

void setting::applyRights(const PageRights &rights)
{
    ins_btn->setEnabled(rights.insert);
    deleteAction->setEnabled(rights.remove);
}

void setting::prepare()
{
    // Signals are blocked while the title is reset to none, so the reset does not call listTitle
    // and the full list set below stays shown.
    component->blockSignals(true);
    component->setCurrentIndex(-1);
    component->blockSignals(false);
    cmt->clear();
    showingDbErrors([&] { DBGrid1->setRows(lookupRows(dm().main(), false)); });
}

void setting::listTitle()
{
    if (component->currentIndex() < 0)
        return;
    showingDbErrors([&] { DBGrid1->setRows(lookupRowsLike(dm().main(), component->currentText())); });
}

void setting::registerItem()
{
    // Enter in `cmt` also reaches here, so the insert right is checked through the button's
    // enabled state, which applyRights sets.
    if (!ins_btn->isEnabled())
        return;
    LookupAdd result;
    // A database error stops here before any message, so `result` is only read after the lambda
    // has run.
    if (!showingDbErrors([&] { result = addLookupItem(dm().main(), component->currentText(), typedText(cmt)); }))
        return;
    switch (result) {
    case LookupAdd::Empty: ui().message(emptyItem); break;
    case LookupAdd::Duplicate: ui().message(duplicateItem); break;
    case LookupAdd::Added:
        ui().message(QStringLiteral("ثبت شد"));
        // Relists the chosen title so the new item shows.
        listTitle();
        break;
    }
    cmt->setFocus();
}

void setting::deleteItem()
{
    const QVariant id = DBGrid1->currentId();
    // With no current row there is nothing to delete.
    if (!id.isValid())
        return;
    showingDbErrors([&] {
        const Db &db = dm().main();
        // Another clerk may have deleted it since the list was shown.
        reportDelete(removeLookupItem(db, DBGrid1->currentValue(QStringLiteral("component")).toString(),
                                      DBGrid1->currentValue(QStringLiteral("cmt")).toString())
                     > 0);
        // The grid is refilled from the database whether or not a row was removed.
        DBGrid1->setRows(lookupRows(db, true));
    });
}

}  // namespace bv
