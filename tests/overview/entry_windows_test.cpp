#include "abadiha_ins.h"
#include "borvinat_ins.h"
#include "darkhast_ins.h"
#include "dorbin_ins.h"
#include "moshaveran_ins.h"
#include "naghshe_ins.h"
#include "peymankar_ins.h"
#include "peymankaran_ins.h"
#include "sabt_ins.h"
#include "sabti_peyman_ins.h"
#include "users_ins.h"
#include "widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <map>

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

bool isField(QWidget *w)
{
    return (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())) || qobject_cast<QComboBox *>(w);
}

// The fields of a form or grid, row by row.
QList<QWidget *> fieldsInLayoutOrder(QLayout *layout)
{
    std::map<std::pair<int, int>, QWidget *> placed;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        if (!w || !isField(w))
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            grid->getItemPosition(i, &row, &column, &rows, &columns);
        } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            QFormLayout::ItemRole role;
            form->getItemPosition(i, &row, &role);
        } else {
            continue;
        }
        placed[{row, column}] = w;
    }
    QList<QWidget *> fields;
    for (const auto &[at, w] : placed)
        fields << w;
    return fields;
}

}  // namespace

// Tab from the top of an entry window runs through its fields in the order they
// are laid out and reaches its buttons after them; every field carries a caption
// to its left.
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
    borvinat_ins study;
    abadiha_ins village;
    for (QDialog *window : std::initializer_list<QDialog *>{&request, &camera, &project, &surveyContractor,
                                                            &studyContractor, &registrationContractor, &registration,
                                                            &consultantJob, &account, &study, &village}) {
        SCOPED_TRACE(window->objectName().toStdString());
        int lastField = -1, firstButton = -1, index = 0;
        std::map<QWidget *, int> tabIndex;
        for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain(), ++index) {
            tabIndex[w] = index;
            if (qobject_cast<QPushButton *>(w) && firstButton < 0)
                firstButton = index;
            if (isField(w))
                lastField = index;
        }
        for (QLayout *layout : window->findChildren<QLayout *>()) {
            const QList<QWidget *> fields = fieldsInLayoutOrder(layout);
            for (qsizetype i = 1; i < fields.size(); ++i)
                EXPECT_LT(tabIndex[fields[i - 1]], tabIndex[fields[i]])
                    << fields[i - 1]->objectName().toStdString() << " before " << fields[i]->objectName().toStdString();
        }
        EXPECT_GT(lastField, 0);
        EXPECT_GT(firstButton, lastField);
        for (QWidget *field : window->findChildren<QWidget *>()) {
            if (!isField(field) || field->objectName().isEmpty())
                continue;
            EXPECT_FALSE(captionBeside(field).isEmpty()) << field->objectName().toStdString();
        }
    }
}

// Every job entry's contractor links turn green (pick) and red (remove) under
// the pointer, and removing leaves no contractor.
TEST(EntryWindows, ContractorLinksOfEveryJob)
{
    naghshe_ins project;
    sabt_ins registration;
    borvinat_ins study;
    struct Job {
        QDialog *window;
        ClickLabel *choose, *remove;
        QLabel *name, *id;
        std::function<void()> clear;
    };
    const Job jobs[] = {
        {&project, project.Label40, project.Label41, project.peymankar_name, project.peymankar_id,
         [&] { project.clearContractor(); }},
        {&registration, registration.Label40, registration.Label41, registration.peymankar_name,
         registration.peymankar_id, [&] { registration.clearContractor(); }},
        {&study, study.Label14, study.Label15, study.peymankar_name, study.peymankar_id, [&] { study.clearContractor(); }},
    };
    for (const Job &job : jobs) {
        SCOPED_TRACE(job.window->objectName().toStdString());
        for (auto [link, colour] : {std::pair{job.choose, QColor(Qt::green)}, std::pair{job.remove, QColor(Qt::red)}}) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(link, &enter);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), colour);
            EXPECT_TRUE(link->font().bold());
        }
        job.name->setText(QStringLiteral("Ahmadi"));
        job.id->setText(QStringLiteral("7"));
        job.clear();
        EXPECT_EQ(job.name->text(), QStringLiteral("?"));
        EXPECT_EQ(job.id->text(), QStringLiteral("0"));
    }
}
