/*
 * Implements the shared widget helpers: a label that reports clicks and can act as a hover link,
 * the single reading of typed text, wrappers that turn database errors into messages for saves and
 * deletes, combo-box signal and refill helpers, and builders that turn declared lists into rows,
 * columns and forms. typedText depends on a dynamic property that setDigitsBox sets on the widget,
 * so a box must be marked before its text is read. saveShowing and deleteShowing both run their
 * work through showingDbErrors. rowOf, columnOf and formOf each take their parts in order and hand
 * every variant alternative to the matching Qt layout call.
 */
#include "widgets.h"

#include "dateedit.h"
#include "db.h"
#include "interaction.h"
#include "rowguard.h"
#include "text.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>
#include <utility>

namespace bv {

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::setLinkColour(const QColor &colour)
{
    linkColour_ = colour;
    // Applying the non-hover look at once gives the link its 8-point black form before the pointer
    // ever enters.
    showLink(false);
}

void ClickLabel::showLink(bool hovered)
{
    QFont f = font();
    f.setPointSize(hovered ? 10 : 8);
    f.setBold(hovered);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, hovered ? linkColour_ : QColor(Qt::black));
    setPalette(p);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::enterEvent(QEnterEvent *event)
{
    // A label without a link colour keeps its own font and palette on hover; only labels given a
    // colour by setLinkColour change.
    if (linkColour_.isValid())
        showLink(true);
    QLabel::enterEvent(event);
}

void ClickLabel::leaveEvent(QEvent *event)
{
    if (linkColour_.isValid())
        showLink(false);
    QLabel::leaveEvent(event);
}

namespace {
// Name of the dynamic property that marks a digits box; typedText reads it back with the same key.
const char *const digitsBoxProperty = "bvDigitsBox";
}  // namespace

void setDigitsBox(QWidget *input)
{
    input->setProperty(digitsBoxProperty, true);
}

QString typedText(const QWidget *input)
{
    // A date box is checked first, and its stored form is returned without any normalisation.
    if (auto *date = qobject_cast<const JalaliDateEdit *>(input))
        return date->date();
    const bool digits = input->property(digitsBoxProperty).toBool();
    if (auto *combo = qobject_cast<const QComboBox *>(input))
        return digits ? normalizeInput(combo->currentText()) : normalizeText(combo->currentText());
    // A mask of digits takes those of any script; a hidden text is a password, compared as a key.
    if (auto *edit = qobject_cast<const QLineEdit *>(input))
        return digits || !edit->inputMask().isEmpty() || edit->echoMode() != QLineEdit::Normal
            ? normalizeInput(edit->text())
            : normalizeText(edit->text());
    // Any other kind of widget gives an empty string.
    return {};
}

namespace {
// Marks the item a stored value outside the list added.
constexpr int storedOnlyRole = Qt::UserRole + 0x5e7;
}  // namespace

bool showingDbErrors(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        ui().message(e.text(), MessageKind::Error);
        return false;
    }
}

bool saveShowing(const std::function<bool()> &write, const QString &done)
{
    bool written = false;
    // written stays false when write threw, so a refusal and an error both return false, and only
    // the error is shown here.
    if (!showingDbErrors([&] { written = write(); }) || !written)
        return false;
    if (!done.isEmpty())
        ui().message(done);
    return true;
}

bool deleteShowing(const std::function<bool()> &remove, const std::function<bool()> &confirm)
{
    bool ran = false, found = false;
    const bool answered = showingDbErrors([&] {
        // An empty confirm is skipped; a refused confirm leaves ran false, so neither reportDelete
        // nor a true result follows.
        if (confirm && !confirm())
            return;
        ran = true;
        found = remove();
    });
    if (!answered || !ran)
        return false;
    reportDelete(found);
    return true;
}

QComboBox *editableChoice(QWidget *parent, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(items);
    return box;
}

void whenCompleted(QComboBox *box, QObject *context, const std::function<void()> &complete)
{
    QObject::connect(box, &QComboBox::activated, context, complete);
    if (box->lineEdit())
        QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, context, complete);
}

void whenChosenOrTyped(QComboBox *box, QObject *context, const std::function<void()> &changed)
{
    // The flag is shared by the lambdas below; textEdited fires only on the person's typing, never
    // on setText, so program-set text never raises it.
    const auto typed = std::make_shared<bool>(false);
    QObject::connect(box, &QComboBox::activated, context, [typed, changed] {
        *typed = false;
        changed();
    });
    if (QLineEdit *line = box->lineEdit()) {
        QObject::connect(line, &QLineEdit::textEdited, context, [typed] { *typed = true; });
        QObject::connect(line, &QLineEdit::editingFinished, context, [typed, changed] {
            // exchange clears the flag, so after Enter a later focus loss without new typing does
            // not run changed a second time.
            if (std::exchange(*typed, false))
                changed();
        });
    }
}

void refillChoices(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    // Blocking signals stops clear and addItems from reporting index changes, and the typed text
    // saved above is put back before they are unblocked.
    box->blockSignals(true);
    box->clear();
    box->addItems(items);
    box->setCurrentText(text);
    box->blockSignals(false);
}

void showStoredValue(QComboBox *box, const QString &stored)
{
    // Walking backwards keeps the remaining indices valid while the extra items of the previous
    // record are removed.
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, storedOnlyRole).toBool())
            box->removeItem(i);
    // For example, if stored is "X" and a fixed box lists "A" and "B", at is -1; "X" is appended
    // at index 2 and marked, so the next call removes it.
    int at = stored.isEmpty() ? -1 : box->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (box->isEditable()) {
        // An index of -1 clears the choice; the edit text then shows the stored value, or nothing
        // when it is empty.
        box->setCurrentIndex(at);
        if (at < 0)
            box->setEditText(stored);
        return;
    }
    if (at < 0 && !stored.isEmpty()) {
        box->addItem(stored);
        at = box->count() - 1;
        box->setItemData(at, true, storedOnlyRole);
    }
    box->setCurrentIndex(at);
}

namespace {
void addGrown(QBoxLayout *box, const Grown &grown)
{
    if (QLayout *const *layout = std::get_if<QLayout *>(&grown.part))
        box->addLayout(*layout, grown.factor);
    else
        box->addWidget(std::get<QWidget *>(grown.part), grown.factor);
}

template <class Box>
Box *laidOut(Box *box, std::initializer_list<LayoutPart> parts)
{
    for (const LayoutPart &part : parts) {
        // A plain layout or widget gets factor 0, so it takes no share of the spare room.
        if (QLayout *const *layout = std::get_if<QLayout *>(&part))
            addGrown(box, {*layout, 0});
        else if (QWidget *const *widget = std::get_if<QWidget *>(&part))
            addGrown(box, {*widget, 0});
        else if (const Grown *sized = std::get_if<Grown>(&part))
            addGrown(box, *sized);
        else
            box->addStretch();
    }
    return box;
}
}  // namespace

QHBoxLayout *rowOf(std::initializer_list<LayoutPart> parts, QWidget *owner)
{
    // Passing a non-null owner to the constructor makes this layout that widget's layout.
    return laidOut(new QHBoxLayout(owner), parts);
}

QVBoxLayout *columnOf(std::initializer_list<LayoutPart> parts, QWidget *owner)
{
    return laidOut(new QVBoxLayout(owner), parts);
}

QFormLayout *formOf(std::initializer_list<FormRow> rows, QWidget *owner)
{
    auto *form = new QFormLayout(owner);
    for (const FormRow &row : rows)
        std::visit(
            [&](auto *field) {
                // A caption that is present, even if empty, gives a labelled row; a missing
                // caption makes the field span the form.
                if (row.caption)
                    form->addRow(*row.caption, field);
                else
                    form->addRow(field);
            },
            row.field);
    return form;
}

namespace {
// A button that Enter presses only while it has the focus: Enter in a text box
// never presses a window's button (it moves along the entry order or searches).
class FocusedEnterButton : public QPushButton {
public:
    // With auto-default off, the button never becomes the dialog's default, so Enter in other
    // inputs does not reach it.
    FocusedEnterButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) { setAutoDefault(false); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Both the main Return key and the keypad Enter click the button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            click();
        else
            QPushButton::keyPressEvent(event);
    }
};
}  // namespace

QPushButton *pushButton(const QString &caption, QWidget *parent, std::function<void()> onClick)
{
    auto *button = new FocusedEnterButton(caption, parent);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(onClick));
    return button;
}

void onEnter(const QList<QWidget *> &inputs, QObject *context, const std::function<void()> &action)
{
    for (QWidget *input : inputs) {
        auto *edit = qobject_cast<QLineEdit *>(input);
        // An editable combo box contributes its line edit; a non-editable one has none, so no
        // connection is made for it.
        if (auto *box = qobject_cast<QComboBox *>(input))
            edit = box->lineEdit();
        if (edit)
            QObject::connect(edit, &QLineEdit::returnPressed, context, action);
    }
}

QAction *contextAction(QWidget *view, const QString &caption, std::function<void()> onTrigger)
{
    // Each call adds one more action to the same menu, and this policy replaces any custom
    // context-menu handling on the view.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *action = new QAction(caption, view);
    view->addAction(action);
    QObject::connect(action, &QAction::triggered, view, std::move(onTrigger));
    return action;
}

}  // namespace bv
