/*
 * Builds the widgets that show one workflow step and moves step values between those widgets, a
 * typed map and a stored row. YesNoChoice holds a yes/no pair that can stay unanswered. StepRow
 * combines that choice with an optional date editor and an approval tick. addStepRows creates one
 * row per step from stepsOf and names each row after its state column, so typeSteps and loadSteps
 * derive `step`, `step_dat` and `step_t` from objectName alone. Both of those therefore need the
 * vector that addStepRows returned.
 */
#include "moshaveran_steps.h"

#include "dateedit.h"
#include "moshaveran_job.h"
#include "rowguard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bv {

YesNoChoice::YesNoChoice(QWidget *parent) : QWidget(parent)
{
    yesButton = new QRadioButton(consultants::yes, this);
    noButton = new QRadioButton(consultants::no, this);
    // The group keeps the two buttons exclusive; with neither checked, stored() reports "*".
    group_ = new QButtonGroup(this);
    group_->addButton(yesButton);
    group_->addButton(noButton);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(yesButton);
    layout->addWidget(noButton);
}

QString YesNoChoice::stored() const
{
    if (yesButton->isChecked())
        return consultants::yes;
    if (noButton->isChecked())
        return consultants::no;
    return consultants::unanswered;
}

void YesNoChoice::setStored(const QString &value)
{
    // An exclusive group never lets both buttons go.
    group_->setExclusive(false);
    // With exclusivity off, a value such as "*" or an empty string can uncheck both buttons before
    // exclusivity returns.
    yesButton->setChecked(value == consultants::yes);
    noButton->setChecked(value == consultants::no);
    group_->setExclusive(true);
}

StepRow::StepRow(const QString &text, bool hasDate, QWidget *parent) : QWidget(parent)
{
    caption = new QLabel(text, this);
    caption->setWordWrap(true);
    choice = new YesNoChoice(this);
    if (hasDate) {
        // Only dated steps get an editor; otherwise `dat` stays null and date() returns an empty
        // string.
        dat = new JalaliDateEdit(this);
        dat->setCompact(true);
        dat->setCaption(text);
    }
    tick = new QCheckBox(QStringLiteral("تاييد عامل چهارم"), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption, 1);
    layout->addWidget(choice);
    if (dat)
        layout->addWidget(dat);
    else
        layout->addSpacing(90);
    layout->addWidget(tick);
}

QString StepRow::date() const
{
    return dat ? dat->date() : QString();
}

QString StepRow::approval() const
{
    // An unticked box yields "عدم تاييد", never an empty string, so saving an untouched row writes
    // that word.
    return tick->isChecked() ? consultants::approved : consultants::notApproved;
}

void StepRow::load(const QString &state, const QString &date, const QString &stored)
{
    choice->setStored(state);
    if (dat)
        dat->setDate(date);
    // Any stored text other than "تاييد", empty included, leaves the box unticked.
    tick->setChecked(stored == consultants::approved);
}

void StepRow::clear()
{
    // The empty state unchecks both buttons, and the empty date is handed to the editor.
    load({}, {}, {});
}

void StepRow::setApprovalAllowed(bool allowed)
{
    tick->setEnabled(allowed);
}

std::vector<StepRow *> addStepRows(bool later, QBoxLayout *layout, RowGuard &guard, QList<JalaliDateEdit *> &dates,
                                   std::initializer_list<StepRow **> members)
{
    // Callers must pass one member pointer per step, in step order; this is checked only in debug
    // builds.
    Q_ASSERT(members.size() == consultants::stepsOf(later).size());
    std::vector<StepRow *> rows;
    auto member = members.begin();
    for (const consultants::Step &s : consultants::stepsOf(later)) {
        auto *row = new StepRow(s.caption, s.hasDate, layout->parentWidget());
        row->setObjectName(s.column);
        for (const QString &column : {s.column, s.dateColumn(), s.approvalColumn()})
            guard.setLabel(column, s.caption);
        layout->addWidget(row);
        rows.push_back(row);
        **member++ = row;
        if (row->dat)
            dates << row->dat;
    }
    return rows;
}

void typeSteps(const std::vector<StepRow *> &rows, QMap<QString, QString> &typed)
{
    for (const StepRow *row : rows) {
        const QString step = row->objectName();
        typed[step] = row->stored();
        // Dateless rows write no `_dat` key, so any earlier value under that key in `typed` stays.
        if (row->dat)
            typed[step + QStringLiteral("_dat")] = row->date();
        typed[step + QStringLiteral("_t")] = row->approval();
    }
}

void loadSteps(const std::vector<StepRow *> &rows, const Row &job)
{
    for (StepRow *row : rows) {
        const QString step = row->objectName();
        row->load(job.value(step).toString(), job.value(step + QStringLiteral("_dat")).toString(),
                  job.value(step + QStringLiteral("_t")).toString());
    }
}

}  // namespace bv
