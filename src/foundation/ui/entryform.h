#pragma once
// The binding of an entry window's boxes to the columns of its table: boxes
// made by kind and named after their columns, a stored row shown in each box
// by the box's kind, the typed values read back by column, each text box
// limited to its column's width, captions that name the fields in refusals and
// in the row guard's notices, the Enter chain, the fields shown yellow while
// they have the focus, and computations run when the person enters their field.
#include "db.h"
#include "typed_row.h"
#include "window_parts.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>

class QBoxLayout;

namespace bv {

class RowGuard;

// Whether a focus arriving for `reason` is the person entering the field: a
// window reactivated, or a list or picker closing over the field, is not.
bool enteredByPerson(Qt::FocusReason reason);

// Lets a text box (a line, or the line of an editable list) take no more than
// `column` of `table` holds, as every box of an entry form does: a longer text
// never reaches the database.
void limitToColumn(QWidget *box, const QString &table, const QString &column);

class EntryForm : public QObject {
    Q_OBJECT
public:
    // Boxes are made as children of `window`; captions go to `guard` when there is one.
    EntryForm(QWidget *window, QString table, RowGuard *guard = nullptr);

    // Boxes bound to `column`, named after it.
    QLineEdit *text(const QString &column);
    QComboBox *choice(const QString &column, const QStringList &items = {}, bool editable = true);
    JalaliDateEdit *date(const QString &column);
    MonEdit *money(const QString &column);
    // A box made elsewhere, bound to `column`; the box is returned so that it
    // can be made where it is laid out.
    template <class Box>
    Box *bind(Box *box, const QString &column)
    {
        bindBox(box, column);
        return box;
    }

    // A titled group of captioned boxes, `perRow` to a row; a date's caption
    // empties the date when clicked. The caption names the field.
    using Captioned = std::pair<QString, QWidget *>;
    QGroupBox *group(const QString &title, const QList<Captioned> &rows, int perRow = 2);
    // A form of captioned boxes, one to a line, laid in `box`.
    QWidget *form(QWidget *box, const QList<Captioned> &rows);
    // The caption a group gave a box; null when it has none.
    ClickLabel *captionOf(const QWidget *box) const;
    // Names a field in refusals and in the guard's notices without laying it out.
    void setCaption(QWidget *box, const QString &caption);

    QWidget *box(const QString &column) const;
    QStringList columns() const;

    // Every bound box from `row` by its kind: a date, an amount, a choice
    // through the stored-choice helper, a text; a column the row lacks
    // empties its box. Nothing is looked up or computed meanwhile (loading()).
    void show(const Row &row);
    // Every bound box emptied.
    void clear();
    // True while show() or clear() fills the boxes.
    bool loading() const { return loading_ > 0; }
    // What is typed, by column: amounts plain, dates as stored, texts normalised.
    TypedTexts typed() const;
    // The date boxes, in the order they were made.
    QList<JalaliDateEdit *> dates() const;
    // Dates whole or empty, and no text longer than its column; false after
    // a message naming the first field that is not.
    bool acceptTyped() const;
    // What `read` makes of the typed texts, once acceptTyped() passes; nullopt
    // after a message: a field refused, or the reader's `error`.
    template <class Read>
    auto readAccepted(Read read) const -> std::optional<decltype(read())>
    {
        if (!acceptTyped())
            return std::nullopt;
        auto values = read();
        if (!values.error.isEmpty()) {
            warn(values.error);
            return std::nullopt;
        }
        return values;
    }

    // Enter in each box moves to the next one; in the last, `last` runs when given.
    void enterChain(const QList<QWidget *> &boxes, std::function<void()> last = {});
    // These boxes are yellow while they have the focus.
    void highlight(const QList<QWidget *> &boxes);
    // `compute` runs when the person enters `box` (enteredByPerson).
    void computeOnEntry(QWidget *box, std::function<void()> compute);
    // `action` runs when `box` loses the focus.
    void onLeave(QWidget *box, std::function<void()> action);
    // `action` runs when `box` is clicked.
    void onClick(QWidget *box, std::function<void()> action);

    // Shows the register button and hides the edit button, or the other way round.
    static void showButtons(QPushButton *registerButton, QPushButton *editButton, bool registering);
    // The register and edit buttons, in a row under `layout`'s boxes, running `insert` and `edit`.
    static std::pair<QPushButton *, QPushButton *> saveButtons(QBoxLayout *layout, std::function<void()> insert,
                                                               std::function<void()> edit);

    // The row of `id` as stored now, for an edit: `read` gives it (empty when
    // it is gone, and then `gone` is said), the guard remembers it as shown,
    // and `alsoRead` reads what else the window shows with it. Nothing after
    // a message, a database error's included.
    std::optional<Row> loadForEdit(qint64 id, const std::function<Row(const Db &)> &read, const QString &gone,
                                   const std::function<void(const Db &, const Row &)> &alsoRead = {});

    // What a save says when it wrote.
    static const QString registeredText;
    static const QString editedText;
    // A save (saveShowing) that ends the window: when written, `announce`
    // runs (the window's saved signal) and the window closes.
    bool saveAndClose(const std::function<bool()> &write, const QString &done, const std::function<void()> &announce);
    // The edit of the loaded row, ending the window: the guard writes through
    // `write`, or on another clerk's change reloads through `reload` or
    // overwrites as the clerk decides (RowGuard::save); then as saveAndClose
    // with editedText.
    bool saveEditAndClose(const std::function<void(const Db &)> &write, const std::function<void(const Row &)> &reload,
                          const std::function<void()> &announce);
    // The registration of a new row of the form's table, ending the window:
    // insertNew's write, then as saveAndClose with registeredText.
    bool registerAndClose(const Db &db, const QVariantList &key, const std::function<bool()> &isDuplicate,
                          const std::function<void()> &insert, const QString &duplicate,
                          const std::function<void()> &announce);
    // A registration's write: the row is inserted unless one with its key is
    // stored (insertUnlessDuplicate); `duplicate` is said when one is.
    static bool insertNew(const Db &db, const QString &table, const QVariantList &key,
                          const std::function<bool()> &isDuplicate, const std::function<void()> &insert,
                          const QString &duplicate);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void warn(const QString &message);
    void bindBox(QWidget *box, const QString &column);
    QWidget *boxOf(QObject *watched) const;
    void watch(QWidget *box);
    void captionBox(QWidget *box, const QString &caption);
    void showValue(QWidget *box, const QString &column, const QVariant &value);

    QWidget *window_;
    QString table_;
    RowGuard *guard_;
    std::map<QString, QWidget *> boxes_;  // by column
    QList<QWidget *> order_;
    QList<JalaliDateEdit *> dates_;
    std::map<const QWidget *, QString> captions_;
    std::map<const QWidget *, ClickLabel *> captionLabels_;
    std::map<const QWidget *, QWidget *> next_;
    std::map<const QWidget *, std::function<void()>> last_, entered_, left_, clicked_;
    QList<const QWidget *> highlighted_;
    int loading_ = 0;
};

}  // namespace bv
