/*
 * Builds the window of one catalogue from its CatalogueTable, with one input per field by kind,
 * kept by column name in inputs_. The edit, choice and tick lookups cast those inputs back.
 * prepare resets the inputs, total and grid. registerItem passes the typed texts to
 * addCatalogueItem and turns its result into messages. deleteItem writes the current row back into
 * the inputs and removes the row by id. After a change, both show the total again and then relist.
 */
#include "catalogue.h"

#include "browsergrid.h"
#include "dm.h"
#include "interaction.h"
#include "listtext.h"
#include "rowguard.h"
#include "widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
// Kinds holding numbers or amounts, laid out left to right.
bool numeric(CatalogueInput input)
{
    return input == CatalogueInput::Score || input == CatalogueInput::Whole || input == CatalogueInput::Amount;
}

// Drops a trailing colon from a caption for the grid heading, so "حداکثر امتياز:" becomes "حداکثر
// امتياز".
QString heading(const QString &label)
{
    return label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label;
}
}  // namespace

// table_ is a reference, so the table must outlive the window; catalogue_of passes one from the
// static map in catalogues.cpp.
catalogue::catalogue(const CatalogueTable &table, QWidget *parent) : QDialog(parent), table_(table)
{
    setObjectName(QString::fromLatin1(table.window));
    setWindowTitle(table.caption);

    auto *form = new QFormLayout;
    Headings headings;
    QSet<QString> amounts;
    for (const CatalogueField &field : table.fields) {
        const QString column = QString::fromLatin1(field.column);
        QWidget *widget = nullptr;
        switch (field.input) {
        case CatalogueInput::Choice: {
            auto *box = new QComboBox(this);
            box->addItems(field.choices);
            box->setCurrentIndex(-1);
            widget = box;
            break;
        }
        // A tick carries its own label, so its form row has no caption.
        case CatalogueInput::Tick: widget = new QCheckBox(field.label, this); break;
        default: widget = new QLineEdit(this); break;
        }
        widget->setObjectName(column);
        if (numeric(field.input))
            widget->setLayoutDirection(Qt::LeftToRight);
        if (field.input == CatalogueInput::Amount)
            amounts << column;
        if (field.input == CatalogueInput::Tick)
            form->addRow(widget);
        else
            form->addRow(field.label, widget);
        // Each column maps to its input for the lookups and to its heading for the grid.
        inputs_[column] = widget;
        headings[column] = heading(field.label);
    }
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerItem(); });
    form->addRow(ins_btn);

    // emtiyaz_sum stays null unless the table keeps a score total; showTotal checks it for null
    // before using it.
    emtiyaz_sum = nullptr;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (table.scoreTotal) {
        emtiyaz_sum = new QLabel(QStringLiteral("0"), this);
        layout->addLayout(rowOf({new QLabel(QStringLiteral("مجموع امتيازها:"), this), emtiyaz_sum, stretch}));
    }

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(headings);
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    DBGrid1->setMoneyColumns(amounts);
    deleteAction = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteItem(); });
    layout->addWidget(DBGrid1, 1);
}

// Gives null for an unknown column; edit, choice and tick also give null when the input is of
// another kind.
QWidget *catalogue::input(const QString &column) const
{
    const auto it = inputs_.find(column);
    return it == inputs_.end() ? nullptr : it->second;
}

QLineEdit *catalogue::edit(const QString &column) const
{
    return qobject_cast<QLineEdit *>(input(column));
}

QComboBox *catalogue::choice(const QString &column) const
{
    return qobject_cast<QComboBox *>(input(column));
}

QCheckBox *catalogue::tick(const QString &column) const
{
    return qobject_cast<QCheckBox *>(input(column));
}

void catalogue::applyRights(const PageRights &rights)
{
    ins_btn->setEnabled(rights.insert);
    deleteAction->setEnabled(rights.remove);
}

void catalogue::prepare()
{
    for (const CatalogueField &field : table_.fields) {
        const QString column = QString::fromLatin1(field.column);
        switch (field.input) {
        case CatalogueInput::Text:
        case CatalogueInput::Whole: edit(column)->clear(); break;
        case CatalogueInput::Score:
        // Scores and amounts start as "0", while text and whole numbers start empty and ticks keep
        // their state.
        case CatalogueInput::Amount: edit(column)->setText(QStringLiteral("0")); break;
        case CatalogueInput::Choice: choice(column)->setCurrentIndex(-1); break;
        case CatalogueInput::Tick: break;
        }
    }
    showTotal();
    list();
}

CatalogueInputs catalogue::typed() const
{
    CatalogueInputs values;
    for (const CatalogueField &field : table_.fields) {
        const QString column = QString::fromLatin1(field.column);
        switch (field.input) {
        case CatalogueInput::Choice: values[column] = choice(column)->currentText(); break;
        // A ticked box stores its own label and an unticked one stores an empty text. For "bale",
        // a tick stores "بله", and showValue compares against that label.
        case CatalogueInput::Tick: values[column] = tick(column)->isChecked() ? field.label : QString(); break;
        default: values[column] = typedText(edit(column)); break;
        }
    }
    return values;
}

void catalogue::showValue(const CatalogueField &field, const QVariant &stored)
{
    const QString column = QString::fromLatin1(field.column);
    switch (field.input) {
    case CatalogueInput::Choice: showStoredValue(choice(column), stored.toString()); break;
    case CatalogueInput::Tick: tick(column)->setChecked(stored.toString() == field.label); break;
    default: edit(column)->setText(catalogueInputText(field, stored)); break;
    }
}

void catalogue::showTotal()
{
    if (!emtiyaz_sum)
        return;
    showingDbErrors([&] { emtiyaz_sum->setText(catalogueTotal(dm().main(), table_).plain()); });
}

void catalogue::list()
{
    showingDbErrors([&] { DBGrid1->setRows(catalogueRows(dm().main(), table_)); });
}

void catalogue::registerItem()
{
    CatalogueAdd outcome;
    // A database error stops here, with no message about the outcome.
    if (!showingDbErrors([&] { outcome = addCatalogueItem(dm().main(), table_, typed()); }))
        return;
    switch (outcome.result) {
    case CatalogueAddResult::Empty:
    case CatalogueAddResult::BadNumber:
        ui().message(QStringLiteral("لطفا مقدار مناسب را وارد نماييد"));
        // outcome.column names the field that failed, so focus lands on the input to correct.
        input(outcome.column)->setFocus();
        return;
    case CatalogueAddResult::Duplicate: ui().message(table_.duplicateMessage); return;
    case CatalogueAddResult::Added: break;
    }
    showTotal();
    if (table_.confirms)
        ui().message(QStringLiteral("ثبت شد"));
    list();
}

void catalogue::deleteItem()
{
    // Without a current row nothing happens.
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    // The row's values go back into the inputs before it is removed, so the clerk can register it
    // again.
    for (const CatalogueField &field : table_.fields)
        showValue(field, DBGrid1->currentValue(QString::fromLatin1(field.column)));
    bool found = false;
    if (!showingDbErrors([&] { found = removeCatalogueItem(dm().main(), table_, id.toLongLong()); }))
        return;
    showTotal();
    // A catalogue that says nothing of its deletes still says that another clerk deleted the row first.
    if (table_.confirms || !found)
        reportDelete(found);
    list();
}

}  // namespace bv
