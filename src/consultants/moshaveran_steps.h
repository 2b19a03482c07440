#pragma once
// The pieces both consultant entry windows are made of: a "بلي"/"خير" choice
// that may stay unselected, and the row of one workflow step (choice, an
// eight-digit date, the fourth agent's approval).
#include "db.h"
#include "window_parts.h"

#include <QWidget>
#include <vector>

class QBoxLayout;

namespace bv {

class RowGuard;

class YesNoChoice : public QWidget {
    Q_OBJECT
public:
    explicit YesNoChoice(QWidget *parent = nullptr);
    // "بلي", "خير", or "*" when nothing is selected.
    QString stored() const;
    // "بلي" and "خير" select their button; anything else selects none.
    void setStored(const QString &value);

    QRadioButton *yesButton, *noButton;

private:
    QButtonGroup *group_;
};

class StepRow : public QWidget {
    Q_OBJECT
public:
    StepRow(const QString &caption, bool hasDate, QWidget *parent = nullptr);

    QString stored() const { return choice->stored(); }
    // The date as stored: eight digits, or eight spaces.
    QString date() const;
    // "تاييد" when ticked, else "عدم تاييد".
    QString approval() const;
    // A stored step: the choice, the date and the tick ("تاييد" ticks it).
    void load(const QString &state, const QString &date, const QString &approval);
    void clear();
    // Users who may not approve see the tick disabled.
    void setApprovalAllowed(bool allowed);

    QLabel *caption;
    YesNoChoice *choice;
    JalaliDateEdit *dat = nullptr;  // none for a step without a date
    QCheckBox *tick;
};

// The rows of the first or the later steps, laid in `layout` under its
// widget, each named after its step's column and naming its columns in
// `guard`'s notices; their dates are appended to `dates` and the rows, in
// order, are put in `members` too.
std::vector<StepRow *> addStepRows(bool later, QBoxLayout *layout, RowGuard &guard, QList<JalaliDateEdit *> &dates,
                                   std::initializer_list<StepRow **> members);
// Each row's choice, date (when it has one) and tick, by column.
void typeSteps(const std::vector<StepRow *> &rows, QMap<QString, QString> &typed);
// Each row from the job as stored.
void loadSteps(const std::vector<StepRow *> &rows, const Row &job);

}  // namespace bv
