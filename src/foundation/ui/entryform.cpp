/*
 * Makes and runs the boxes of an entry window bound to one table's columns. Text, choice, date and
 * amount boxes are created, bound by column name, limited to the column's width and captioned,
 * then laid out as grids or form layouts. show puts a row's stored values into the boxes and typed
 * reads them back; acceptTyped checks dates and widths before a save, and the save helpers insert
 * or edit, show the outcome and close the window. An event filter on the watched boxes drives
 * Enter chains, highlighting, and the actions run on entering, leaving and clicking. loading_
 * stays raised while show fills the boxes, so entry computations do not fire during that fill.
 */
#include "entryform.h"

#include "dateedit.h"
#include "dm.h"
#include "interaction.h"
#include "monedit.h"
#include "money.h"
#include "rowguard.h"
#include "schema_tables.h"
#include "widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

namespace {
// The characters a text column holds; 0 when it is not a text of a set width.
int columnWidth(const QString &table, const QString &column)
{
    // The schema is looked up by Latin-1 table and column names.
    return schema::textWidth(table.toLatin1().constData(), column.toLatin1().constData());
}

// Whether the column holds a number, or a code or year kept as text: its box
// gives digits and separators in ASCII. Other text keeps them as typed.
bool holdsDigits(const QString &table, const QString &column)
{
    // A column missing from the schema counts as not holding digits.
    const schema::Column *c = schema::findColumn(table.toLatin1().constData(), column.toLatin1().constData());
    return c
        && (c->text == schema::Text::Digits
            || (c->type != schema::ColType::NVarChar && c->type != schema::ColType::NText));
}

QLineEdit *lineOf(QWidget *box)
{
    // Only an editable combo has a line edit; for a fixed list this yields null and the list gets
    // no length limit.
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->lineEdit();
    return qobject_cast<QLineEdit *>(box);
}
}  // namespace

void limitToColumn(QWidget *box, const QString &table, const QString &column)
{
    // A width of 0 (no set width) leaves the box unlimited.
    if (QLineEdit *line = lineOf(box))
        if (const int width = columnWidth(table, column); width > 0)
            line->setMaxLength(width);
}

bool enteredByPerson(Qt::FocusReason reason)
{
    // Focus that arrives because the window was activated or a popup closed does not count as the
    // person entering the box.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

EntryForm::EntryForm(QWidget *window, QString table, RowGuard *guard)
    : QObject(window), window_(window), table_(std::move(table)), guard_(guard)
{
}

void EntryForm::bindBox(QWidget *box, const QString &column)
{
    // The object name is the column; acceptTyped uses it to find the width and captionBox uses it
    // to label the column in the guard.
    box->setObjectName(column);
    boxes_[column] = box;
    // order_ keeps the binding order, so acceptTyped reports and focuses the first over-long box
    // in that order.
    order_ << box;
    if (auto *d = qobject_cast<JalaliDateEdit *>(box))
        dates_ << d;
    if (holdsDigits(table_, column))
        setDigitsBox(box);
    // Amounts and dates keep their own masks and lengths.
    if (!qobject_cast<JalaliDateEdit *>(box) && !qobject_cast<MonEdit *>(box))
        limitToColumn(box, table_, column);
}

QLineEdit *EntryForm::text(const QString &column)
{
    auto *e = new QLineEdit(window_);
    bind(e, column);
    return e;
}

QComboBox *EntryForm::choice(const QString &column, const QStringList &items, bool editable)
{
    auto *c = new QComboBox(window_);
    c->setEditable(editable);
    c->addItems(items);
    bind(c, column);
    return c;
}

JalaliDateEdit *EntryForm::date(const QString &column)
{
    auto *d = new JalaliDateEdit(window_);
    bind(d, column);
    return d;
}

MonEdit *EntryForm::money(const QString &column)
{
    auto *m = new MonEdit(window_);
    bind(m, column);
    return m;
}

void EntryForm::captionBox(QWidget *box, const QString &caption)
{
    captions_[box] = caption;
    if (auto *d = qobject_cast<JalaliDateEdit *>(box))
        d->setCaption(caption);
    // Only bound boxes, whose object names are set, give the guard a label for their column.
    if (guard_ && !box->objectName().isEmpty())
        guard_->setLabel(box->objectName(), caption);
}

void EntryForm::setCaption(QWidget *box, const QString &caption)
{
    captionBox(box, caption);
}

QGroupBox *EntryForm::group(const QString &title, const QList<Captioned> &rows, int perRow)
{
    auto *box = new QGroupBox(title, window_);
    auto *grid = new QGridLayout(box);
    // Boxes fill the grid by rows of perRow pairs: with perRow 2 the box with i 3 goes to row 1,
    // label in column 2 and box in column 3, and i 4 starts row 2 at columns 0 and 1.
    int i = 0;
    for (const auto &[caption, widget] : rows) {
        auto *label = new ClickLabel(caption, box);
        if (auto *d = qobject_cast<JalaliDateEdit *>(widget))
            connect(label, &ClickLabel::clicked, d, [d] { d->setDate(emptyDateMask); });
        captionBox(widget, caption);
        captionLabels_[widget] = label;
        grid->addWidget(label, i / perRow, (i % perRow) * 2);
        grid->addWidget(widget, i / perRow, (i % perRow) * 2 + 1);
        ++i;
    }
    return box;
}

QWidget *EntryForm::form(QWidget *box, const QList<Captioned> &rows)
{
    auto *f = new QFormLayout(box);
    for (const auto &[caption, widget] : rows) {
        captionBox(widget, caption);
        f->addRow(caption, widget);
    }
    return box;
}

ClickLabel *EntryForm::captionOf(const QWidget *box) const
{
    // Null for boxes not laid out by group, which alone records caption labels.
    const auto it = captionLabels_.find(box);
    return it == captionLabels_.end() ? nullptr : it->second;
}

QWidget *EntryForm::box(const QString &column) const
{
    const auto it = boxes_.find(column);
    return it == boxes_.end() ? nullptr : it->second;
}

QStringList EntryForm::columns() const
{
    QStringList out;
    for (const auto &[column, box] : boxes_)
        out << column;
    return out;
}

void EntryForm::showValue(QWidget *box, const QString &column, const QVariant &value)
{
    // Every kind of box starts from the column's stored text; amounts also read the raw value.
    const QString text = storedColumnText(table_, column, value);
    if (auto *d = qobject_cast<JalaliDateEdit *>(box)) {
        d->setDate(text.isEmpty() ? emptyDateMask : text);
    } else if (auto *m = qobject_cast<MonEdit *>(box)) {
        // A null or empty stored amount shows as an empty box, not as a zero.
        if (value.isNull() || value.toString().isEmpty())
            m->clear();
        else
            m->setMoney(Money::fromVariant(value));
    } else if (auto *c = qobject_cast<QComboBox *>(box)) {
        showStoredValue(c, text);
    } else if (auto *e = qobject_cast<QLineEdit *>(box)) {
        // A stored text longer than its column shows whole: it is refused
        // by name at the save, never cut without a word.
        if (const int width = columnWidth(table_, column); width > 0)
            e->setMaxLength(std::max(width, int(text.size())));
        e->setText(text);
    }
}

void EntryForm::show(const Row &row)
{
    // A counter, not a flag, so loading() stays true until the outermost show finishes.
    ++loading_;
    // Rows read from the database name their columns in lower case.
    for (const auto &[column, box] : boxes_)
        showValue(box, column, row.contains(column) ? row.value(column) : row.value(column.toLower()));
    --loading_;
}

void EntryForm::clear()
{
    // An empty row gives every box a null value, so each shows its empty state: an empty date
    // mask, a cleared amount, empty text.
    show({});
}

TypedTexts EntryForm::typed() const
{
    TypedTexts t;
    for (const auto &[column, box] : boxes_) {
        // Amounts give their plain money text; every other box gives typedText.
        if (auto *m = qobject_cast<const MonEdit *>(box))
            t[column] = m->money().plain();
        else
            t[column] = typedText(box);
    }
    return t;
}

QList<JalaliDateEdit *> EntryForm::dates() const
{
    return dates_;
}

bool EntryForm::acceptTyped() const
{
    // Dates are checked first; any failure stops the check before widths are looked at.
    if (!acceptDates(dates_))
        return false;
    for (QWidget *box : order_) {
        const int width = columnWidth(table_, box->objectName());
        // Unlimited columns, amounts and dates are left out of the width check.
        if (width <= 0 || qobject_cast<MonEdit *>(box) || qobject_cast<JalaliDateEdit *>(box))
            continue;
        // Example: a width-10 column holding 11 typed characters shows the warning naming its
        // caption and 10, takes focus and refuses the save.
        if (typedText(box).size() > width) {
            const auto caption = captions_.find(box);
            // A box without a caption is named by its column.
            const QString name = caption == captions_.end() ? box->objectName() : caption->second;
            ui().message(QStringLiteral("«%1» بيش از %2 حرف است؛ آن را کوتاه کنيد").arg(name).arg(width),
                         MessageKind::Warning);
            box->setFocus();
            return false;
        }
    }
    return true;
}

void EntryForm::warn(const QString &message)
{
    ui().message(message, MessageKind::Warning);
}

void EntryForm::watch(QWidget *box)
{
    // Removing before installing means a box watched in several roles still carries the filter
    // just once.
    box->removeEventFilter(this);
    box->installEventFilter(this);
    // An editable combo's inner line edit gets the keys and focus itself, so it is watched too,
    // and boxOf maps it back to the combo.
    if (QLineEdit *line = lineOf(box); line && line != box) {
        line->removeEventFilter(this);
        line->installEventFilter(this);
    }
}

void EntryForm::enterChain(const QList<QWidget *> &boxes, std::function<void()> last)
{
    // Every box but the last sends Enter on to the next one. The last gets an action only when one
    // is given, and an empty list does nothing.
    for (int i = 0; i + 1 < boxes.size(); ++i) {
        next_[boxes[i]] = boxes[i + 1];
        watch(boxes[i]);
    }
    if (last && !boxes.isEmpty()) {
        last_[boxes.back()] = std::move(last);
        watch(boxes.back());
    }
}

void EntryForm::highlight(const QList<QWidget *> &boxes)
{
    for (QWidget *box : boxes) {
        highlighted_ << box;
        watch(box);
    }
}

void EntryForm::computeOnEntry(QWidget *box, std::function<void()> compute)
{
    entered_[box] = std::move(compute);
    watch(box);
}

void EntryForm::onLeave(QWidget *box, std::function<void()> action)
{
    left_[box] = std::move(action);
    watch(box);
}

void EntryForm::onClick(QWidget *box, std::function<void()> action)
{
    clicked_[box] = std::move(action);
    watch(box);
}

QWidget *EntryForm::boxOf(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    // The line inside an editable list stands for the list.
    if (w && qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

bool EntryForm::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *box = boxOf(watched);
    if (!box)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Return and Enter are handled. A next box wins over a last action, and a handled key
        // is consumed so the box never sees it.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        if (const auto next = next_.find(box); next != next_.end()) {
            next->second->setFocus();
            return true;
        }
        if (const auto last = last_.find(box); last != last_.end()) {
            last->second();
            return true;
        }
        break;
    }
    case QEvent::FocusIn: {
        if (highlighted_.contains(box))
            box->setStyleSheet(QStringLiteral("background: yellow;"));
        const auto compute = entered_.find(box);
        // The entry computation runs only when the person moves in, never while show is filling
        // the boxes.
        if (compute != entered_.end() && !loading()
            && enteredByPerson(static_cast<QFocusEvent *>(event)->reason()))
            compute->second();
        break;
    }
    case QEvent::FocusOut: {
        if (highlighted_.contains(box))
            box->setStyleSheet(QString());
        if (const auto leave = left_.find(box); leave != left_.end())
            leave->second();
        break;
    }
    case QEvent::MouseButtonPress:
        if (const auto click = clicked_.find(box); click != clicked_.end())
            click->second();
        break;
    default:
        break;
    }
    // Focus and click events always pass on to the box after the filter's actions.
    return false;
}

void EntryForm::showButtons(QPushButton *registerButton, QPushButton *editButton, bool registering)
{
    registerButton->setVisible(registering);
    editButton->setVisible(!registering);
}

std::pair<QPushButton *, QPushButton *> EntryForm::saveButtons(QBoxLayout *layout, std::function<void()> insert,
                                                               std::function<void()> edit)
{
    QWidget *window = layout->parentWidget();
    QPushButton *insertButton = pushButton(QStringLiteral("ثبت"), window, std::move(insert));
    QPushButton *editButton = pushButton(QStringLiteral("ويرايش"), window, std::move(edit));
    layout->addLayout(rowOf({insertButton, editButton}));
    return {insertButton, editButton};
}

const QString EntryForm::registeredText = QStringLiteral("ثبت شد");
const QString EntryForm::editedText = QStringLiteral("ويرايش انجام شد");

bool EntryForm::saveAndClose(const std::function<bool()> &write, const QString &done,
                             const std::function<void()> &announce)
{
    // When the write fails or is refused, the window stays open and nothing is announced.
    if (!saveShowing(write, done))
        return false;
    announce();
    // A dialog closes with accept; any other window is simply closed.
    if (auto *dialog = qobject_cast<QDialog *>(window_))
        dialog->accept();
    else
        window_->close();
    return true;
}

bool EntryForm::registerAndClose(const Db &db, const QVariantList &key, const std::function<bool()> &isDuplicate,
                                 const std::function<void()> &insert, const QString &duplicate,
                                 const std::function<void()> &announce)
{
    return saveAndClose([&] { return insertNew(db, table_, key, isDuplicate, insert, duplicate); }, registeredText,
                        announce);
}

bool EntryForm::saveEditAndClose(const std::function<void(const Db &)> &write,
                                 const std::function<void(const Row &)> &reload, const std::function<void()> &announce)
{
    return saveAndClose(
        [&] {
            const Db &db = dm().main();
            // This path calls the guard directly, so the form must have been built with one.
            return guard_->save(db, [&] { write(db); }, reload);
        },
        editedText, announce);
}

std::optional<Row> EntryForm::loadForEdit(qint64 id, const std::function<Row(const Db &)> &read, const QString &gone,
                                          const std::function<void(const Db &, const Row &)> &alsoRead)
{
    std::optional<Row> stored;
    showingDbErrors([&] {
        const Db &db = dm().main();
        std::optional<Row> row = read(db);
        // An empty row means the record is gone: the warning is shown and nothing is returned.
        if (row->isEmpty()) {
            ui().message(gone, MessageKind::Warning);
            return;
        }
        // Remembered as shown, for the save to find another clerk's change.
        if (guard_ && !(row = guard_->loadOver(db, id, *row)))
            return;
        if (alsoRead)
            alsoRead(db, *row);
        // The row reaches the caller only once the guard and alsoRead have both succeeded; a
        // database error reported by showingDbErrors also leaves it empty.
        stored = std::move(row);
    });
    return stored;
}

bool EntryForm::insertNew(const Db &db, const QString &table, const QVariantList &key,
                          const std::function<bool()> &isDuplicate, const std::function<void()> &insert,
                          const QString &duplicate)
{
    // A duplicate, or an insert that did not happen, shows the given message and returns false.
    if (insertUnlessDuplicate(db, table, key, isDuplicate, insert))
        return true;
    ui().message(duplicate);
    return false;
}

}  // namespace bv
