/*
 * The phone book dialog, with entry boxes, a search row with a match count, and a grid of entries.
 * Each keystroke in `src` or change of `search_by` reruns `search`, which counts and lists with
 * the same field and text. `registerEntry` adds an entry and reports an empty or repeated name.
 * `deleteEntry` copies the current row back into the boxes before removing it. `applyRights`
 * enables insert and delete.
 */
#include "phone.h"

#include "browsergrid.h"
#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "phonebook.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

phone::phone(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("phone"));
    setWindowTitle(QStringLiteral("دفترچه تلفن"));

    name = new QLineEdit(this);
    tel = new QLineEdit(this);
    setDigitsBox(tel);
    cmt = new QLineEdit(this);
    // Each box's length is limited by its column in table `phone`.
    for (const auto &[box, column] : {std::pair<QWidget *, QString>{name, QStringLiteral("name")},
                                      {tel, QStringLiteral("tel")}, {cmt, QStringLiteral("cmt")}})
        limitToColumn(box, QStringLiteral("phone"), column);
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerEntry(); });
    search_by = new QComboBox(this);
    // The item order must match `PhoneField`, because `search` casts the index straight to it.
    search_by->addItems({QStringLiteral("نام"), QStringLiteral("تلفن"), QStringLiteral("شرح")});
    src = new QLineEdit(this);
    cnt = new QLabel(QStringLiteral("0"), this);
    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    DBGrid1->setHeadings({{"name", QStringLiteral("نام")},
                          {"tel", QStringLiteral("تلفن")},
                          {"cmt", QStringLiteral("شرح")}});
    deleteAction = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteEntry(); });

    auto *entry = formOf({{QStringLiteral("نام"), name}, {QStringLiteral("تلفن"), tel}, {QStringLiteral("شرح"), cmt},
                          ins_btn});
    auto *searchRow = rowOf({new QLabel(QStringLiteral("جستجو بر اساس"), this), search_by, grown(src), cnt});
    columnOf({entry, searchRow, DBGrid1}, this);

    // Both signals rerun the same search.
    connect(src, &QLineEdit::textChanged, this, &phone::search);
    connect(search_by, &QComboBox::currentIndexChanged, this, &phone::search);
}

void phone::applyRights(const PageRights &rights)
{
    ins_btn->setEnabled(rights.insert);
    deleteAction->setEnabled(rights.remove);
}

void phone::prepare()
{
    for (QLineEdit *box : {name, tel, cmt})
        box->clear();
    // Signals are blocked so that clearing does not search; the single `search` call below lists
    // everyone.
    src->blockSignals(true);
    src->clear();
    src->blockSignals(false);
    search();
}

void phone::search()
{
    // An index of -1, when no item is chosen, is clamped to 0, the name field.
    const auto field = PhoneField(std::max(0, search_by->currentIndex()));
    showingDbErrors([&] {
        const Db &db = dm().main();
        const QString typed = typedText(src);
        cnt->setText(QString::number(countPhones(db, field, typed)));
        DBGrid1->setRows(searchPhones(db, field, typed));
    });
}

void phone::registerEntry()
{
    PhoneAdd result;
    if (!showingDbErrors([&] { result = addPhone(dm().main(), typedText(name), typedText(tel), typedText(cmt)); }))
        return;
    // Only `Added` goes on to refresh the list and confirm.
    switch (result) {
    case PhoneAdd::EmptyName: ui().message(QStringLiteral("لطفا مقدار مناسب را وارد نماييد")); return;
    case PhoneAdd::Duplicate: ui().message(QStringLiteral("نام تکراري است")); return;
    case PhoneAdd::Added: break;
    }
    search();
    ui().message(QStringLiteral("ثبت شد"));
    name->setFocus();
}

void phone::deleteEntry()
{
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    // The row's values stay in the boxes after the row is gone.
    name->setText(DBGrid1->currentValue(QStringLiteral("name")).toString());
    tel->setText(DBGrid1->currentValue(QStringLiteral("tel")).toString());
    cmt->setText(DBGrid1->currentValue(QStringLiteral("cmt")).toString());
    if (deleteShowing([&] { return removePhone(dm().main(), id.toLongLong()); }))
        search();
}

}  // namespace bv
