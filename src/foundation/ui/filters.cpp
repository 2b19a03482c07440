/*
 * FilterCheck tracks whether it is active only through the enabled state of its inputs: the
 * constructor disables them, each toggle runs apply(), and entry() reads a text only while they
 * are enabled. FilterList builds a FilterCheck over its input, its "+" button and its show box, so
 * all three turn on and off together, and keeps the entries in a list widget that every toggle
 * empties. SelectionCheck stays hidden unless it is ticked, and showing a selection unticks every
 * filter check in its window.
 */
#include "filters.h"

#include "dateedit.h"
#include "text.h"
#include "widgets.h"

#include <QAction>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>

namespace bv {

FilterCheck::FilterCheck(const QString &text, QList<QWidget *> inputs, QWidget *parent)
    : QCheckBox(text, parent), inputs_(std::move(inputs))
{
    // Starting disabled keeps active() false until the box is first ticked.
    for (QWidget *input : inputs_) {
        input->setEnabled(false);
        // A half-typed date is refused naming the filter.
        if (auto *date = qobject_cast<JalaliDateEdit *>(input))
            date->setCaption(text);
    }
    connect(this, &QCheckBox::toggled, this, &FilterCheck::apply);
}

bool FilterCheck::active() const
{
    // A filter with no inputs is never active, which also keeps inputs_.first() from being reached
    // on an empty list.
    return !inputs_.isEmpty() && inputs_.first()->isEnabled();
}

void FilterCheck::apply(bool on)
{
    for (QWidget *input : inputs_) {
        input->setEnabled(on);
        if (on) {
            QPalette yellow = input->palette();
            yellow.setColor(QPalette::Base, Qt::yellow);
            input->setPalette(yellow);
        } else {
            // An empty palette inherits the window's colours again.
            input->setPalette(QPalette());
        }
    }
    if (on && !inputs_.isEmpty())
        inputs_.first()->setFocus();
}

std::optional<QString> FilterCheck::entry(const QWidget *input) const
{
    if (!active())
        return std::nullopt;
    return typedText(input ? input : inputs_.first());
}

FilterList::FilterList(const QString &caption, QWidget *input_, const QString &removeCaption, QWidget *parent)
    : QObject(parent), input(input_)
{
    add = pushButton(QStringLiteral("+"), parent, [this] { append(typedText(input)); });
    show = new QCheckBox(parent);
    list = new QListWidget(parent);
    list->setFixedHeight(56);
    list->hide();
    // The input, the + button and the show box are all inputs of the check, so unticking disables
    // them and entries() then reports nothing.
    check = new FilterCheck(caption, {input, add, show}, parent);
    remove = contextAction(list, removeCaption, [this] { delete list->currentItem(); });
    connect(check, &QCheckBox::toggled, this, [this] {
        list->hide();
        list->clear();
        show->setChecked(false);
    });
    connect(show, &QCheckBox::toggled, list, &QWidget::setVisible);
}

std::optional<QStringList> FilterList::entries() const
{
    if (!check->active())
        return std::nullopt;
    return shown();
}

QStringList FilterList::shown() const
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void FilterList::append(const QString &entry)
{
    list->addItem(normalizeInput(entry));
}

void FilterList::clear()
{
    list->clear();
}

SelectionCheck::SelectionCheck(QWidget *parent) : QCheckBox(parent)
{
    hide();
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            hide();
    });
}

void SelectionCheck::showSelection(const QString &caption)
{
    for (FilterCheck *check : window()->findChildren<FilterCheck *>())
        check->setChecked(false);
    setText(caption);
    setChecked(true);
    show();
}

void SelectionCheck::drop()
{
    setChecked(false);
    hide();
}

}  // namespace bv
