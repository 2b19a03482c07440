#pragma once
// Small shared widgets, the one reading of typed text, the one showing of a
// stored value in a list box, and rows, columns and forms declared as lists.
#include <QColor>
#include <QLabel>

#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>

class QAction;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace bv {

// A label that reports clicks (defaults and links).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    // Makes the label a link: 8 points, regular and black, growing to 10
    // points bold in `colour` while the pointer is over it.
    void setLinkColour(const QColor &colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showLink(bool hovered);
    QColor linkColour_;
};

// What a person typed into an input, as it is stored, searched, compared or
// used as a key: the normalised text of a line edit or of a list box's current
// text (normalizeInput for a number or code box, normalizeText for the
// others), and the stored form of a date box. Windows read their inputs
// through this, never through QLineEdit::text().
QString typedText(const QWidget *input);
// Marks `input` as a box for a number or a code, whose digits and separators
// typedText() gives in ASCII, as it gives those of a box with an input mask
// and of a password box.
void setDigitsBox(QWidget *input);

// Shows a record's stored value in a list box: the matching item when there is
// one; otherwise, in a fixed-choice box, the stored text as an extra item
// (removed again when the box shows another record), in an editable box the
// text itself; no choice at all when the value is empty. Nothing of the
// previous record's choice stays.
void showStoredValue(QComboBox *box, const QString &stored);

// Runs `action`; a database error it throws is shown and gives false.
bool showingDbErrors(const std::function<void()> &action);
// A save: `write` returns false when it refused, having said why; a
// database error is shown and refuses too. When written, `done` is said
// (when not empty). True when written.
bool saveShowing(const std::function<bool()> &write, const QString &done = {});

// A stretch among the parts of a row or a column.
struct Stretch {};
inline constexpr Stretch stretch{};
// A layout or widget that takes `factor` shares of the room the others leave.
struct Grown {
    std::variant<QLayout *, QWidget *> part;
    int factor = 1;
};
inline Grown grown(QLayout *layout, int factor = 1) { return {layout, factor}; }
inline Grown grown(QWidget *widget, int factor = 1) { return {widget, factor}; }
// One part of a row or a column: a layout, a widget, a grown one or a stretch.
using LayoutPart = std::variant<QLayout *, QWidget *, Grown, Stretch>;
// A row, or a column, of `parts` in their order; the layout of `owner` when given.
QHBoxLayout *rowOf(std::initializer_list<LayoutPart> parts, QWidget *owner = nullptr);
QVBoxLayout *columnOf(std::initializer_list<LayoutPart> parts, QWidget *owner = nullptr);
// A row of a form: a field after its caption (with an empty caption, in line
// with the other fields), or a widget or layout across the form.
struct FormRow {
    FormRow(QWidget *field) : field(field) {}
    FormRow(QLayout *field) : field(field) {}
    FormRow(const QString &caption, QWidget *field) : caption(caption), field(field) {}
    FormRow(const QString &caption, QLayout *field) : caption(caption), field(field) {}
    std::optional<QString> caption;
    std::variant<QWidget *, QLayout *> field;
};
// A form of `rows` in their order; the layout of `owner` when given.
QFormLayout *formOf(std::initializer_list<FormRow> rows, QWidget *owner = nullptr);

// A button of `parent` that runs `onClick` when clicked. Enter presses it only
// while it has the focus: Enter in a text box never presses a window's button.
QPushButton *pushButton(const QString &caption, QWidget *parent, std::function<void()> onClick);
// Enter in any of `inputs` (a line edit, or the line of an editable list) runs `action`.
void onEnter(const QList<QWidget *> &inputs, QObject *context, const std::function<void()> &action);
// An item of `view`'s context menu that runs `onTrigger`.
QAction *contextAction(QWidget *view, const QString &caption, std::function<void()> onTrigger);

// The delete of a listed row: `confirm`, when given, asks for it (false: the
// clerk refused, having been told why); `remove` returns false when another
// clerk deleted the row first. Says "حذف شد" or that; a database error is
// shown instead. True when the delete ran, so the list is read again.
bool deleteShowing(const std::function<bool()> &remove, const std::function<bool()> &confirm = {});

// A list box the user may also type into, with its items.
QComboBox *editableChoice(QWidget *parent, const QStringList &items = {});

// Runs `complete` each time the person completes `box`: picks an item from its
// list or, in an editable box, ends the editing (leaves the box or presses
// Enter). Never on a keystroke, so that a longer text is not taken on the way
// for a shorter one.
void whenCompleted(QComboBox *box, QObject *context, const std::function<void()> &complete);
// Runs `changed` when the person picks an item of `box`'s list, or completes
// an editable box after typing in it; texts the program sets, and a box left
// as it was, run nothing.
void whenChosenOrTyped(QComboBox *box, QObject *context, const std::function<void()> &changed);

// Replaces the items of an editable filter box, keeping what is typed in it
// and without reporting a change.
void refillChoices(QComboBox *box, const QStringList &items);

}  // namespace bv
