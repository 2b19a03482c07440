/*
 * Window for the eleven later workflow steps of one consultant job and the fourth agent's opinion
 * text. startLater loads the stored row and fills the step rows. It enables approvals and the
 * opinion only for users whose level is not "city". saveLater checks the dates and texts, then
 * writes only the later step columns. On reload it reopens the job through startLater.
 */
#include "moshaveran_ins2.h"

#include "dateedit.h"
#include "entryform.h"
#include "interaction.h"
#include "moshaveran_steps.h"
#include "session.h"
#include "widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

moshaveran_ins2::moshaveran_ins2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("moshaveran_ins2"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش مشاوران2"));
    auto *layout = new QVBoxLayout(this);
    steps_ = addStepRows(true, layout, guard_, dates_,
                         {&tasvib, &kargoroh, &cd_map, &albom, &taeed, &chap, &prin, &sahafi, &nazar, &asnad, &eblagh});

    // The steps keep their own rows; the opinion is a column of its own.
    form_ = new EntryForm(this, QStringLiteral("moshaveran"), &guard_);
    // nazar_cmt belongs to stepColumns(true) through the nazar step, so guard_ and saveLaterSteps
    // cover it.
    nazar_cmt = form_->text("nazar_cmt");
    form_->setCaption(nazar_cmt, QStringLiteral("شرح نظر عامل چهارم"));
    auto *opinion = rowOf({new QLabel(QStringLiteral("شرح نظر عامل چهارم"), this), grown(nazar_cmt)});
    // Index 9 counts the items addStepRows placed in the layout, so the opinion line lands among
    // the step rows.
    layout->insertLayout(9, opinion);

    edit_btn = pushButton(QStringLiteral("ثبت/ويرايش"), this, [this] { saveLater(); });
    layout->addLayout(rowOf({stretch, edit_btn}));
}

TypedTexts moshaveran_ins2::typed() const
{
    TypedTexts t;
    typeSteps(steps_, t);
    t.insert(form_->typed());
    return t;
}

bool moshaveran_ins2::startLater(qint64 id)
{
    const std::optional<Row> job = form_->loadForEdit(
        id, [id](const Db &db) { return consultants::jobRow(db, id); }, consultants::jobGoneMessage);
    if (!job)
        return false;
    editedId_ = id;
    // Approvals and the opinion follow the user who opens the window now.
    const bool approvals = session().level != QLatin1String("city");
    loadSteps(steps_, *job);
    for (StepRow *row : steps_)
        row->setApprovalAllowed(approvals);
    form_->show(*job);
    nazar_cmt->setEnabled(approvals);
    return true;
}

bool moshaveran_ins2::saveLater()
{
    if (!acceptDates(dates_) || !form_->acceptTyped())
        return false;
    return form_->saveEditAndClose(
        [&](const Db &db) { consultants::saveLaterSteps(db, editedId_, typed(), session().karbar); },
        [this](const Row &) { startLater(editedId_); }, [this] { emit saved(editedId_); });
}

}  // namespace bv
