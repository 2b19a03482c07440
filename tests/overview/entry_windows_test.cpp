#include "darkhast_ins.h"
#include "dorbin_ins.h"
#include "moshaveran_ins.h"
#include "naghshe_ins.h"
#include "peymankar_ins.h"
#include "peymankaran_ins.h"
#include "sabt_ins.h"
#include "sabti_peyman_ins.h"
#include "users_ins.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace bv;

namespace {

// The caption laid out to the left of `field` in its form or grid.
QString captionBeside(QWidget *field)
{
    QLayout *layout = field->parentWidget()->layout();
    QWidget *caption = nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        caption = form->labelForField(field);
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout); grid && grid->indexOf(field) >= 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
        if (QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr)
            caption = left->widget();
    }
    auto *label = qobject_cast<QLabel *>(caption);
    return label ? label->text() : QString();
}

}  // namespace

// Tab from the top of an entry window runs through its fields before its buttons,
// and every field carries a caption to its left.
TEST(EntryWindows, FieldsComeBeforeButtonsAndAreCaptioned)
{
    darkhast_ins request;
    dorbin_ins camera;
    naghshe_ins project;
    peymankar_ins surveyContractor;
    peymankaran_ins studyContractor;
    sabti_peyman_ins registrationContractor;
    sabt_ins registration;
    moshaveran_ins consultantJob;
    users_ins account;
    for (QDialog *window : std::initializer_list<QDialog *>{&request, &camera, &project, &surveyContractor,
                                                            &studyContractor, &registrationContractor, &registration,
                                                            &consultantJob, &account}) {
        SCOPED_TRACE(window->objectName().toStdString());
        int lastField = -1, firstButton = -1, index = 0;
        for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain(), ++index) {
            if (qobject_cast<QPushButton *>(w) && firstButton < 0)
                firstButton = index;
            if ((qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())) ||
                qobject_cast<QComboBox *>(w))
                lastField = index;
        }
        EXPECT_GT(lastField, 0);
        EXPECT_GT(firstButton, lastField);
        for (QWidget *field : window->findChildren<QWidget *>()) {
            const bool input = qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field);
            if (!input || field->objectName().isEmpty() || qobject_cast<QComboBox *>(field->parentWidget()))
                continue;
            EXPECT_FALSE(captionBeside(field).isEmpty()) << field->objectName().toStdString();
        }
    }
}
