/*
 * Serves three stages of one estimate request row in table baravord: a new request, the surveying
 * approval and the studies approval. The browser calls startRequest, startSurvey or startStudies.
 * Each fills the village lists, loads the stored row through guard_ when one exists, dates its
 * stage today, and calls setKind, which opens only that stage's inputs. save then writes according
 * to kind_ through the survey request functions and, on success, emits saved with id_. kind_ and
 * id_ are the state carried from the start methods to save.
 */
#include "darkhast_ins.h"

#include "dateedit.h"
#include "dates.h"
#include "dm.h"
#include "fillsteps.h"
#include "interaction.h"
#include "monedit.h"
#include "entryform.h"
#include "villagechoice.h"
#include "widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bv {

darkhast_ins::darkhast_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("darkhast_ins"));
    setWindowTitle(QStringLiteral("ثبت/تاييد برآورد نقشه برداري"));

    // form_ is bound to the table and to guard_, the same guard that load and save use for the
    // stored row.
    form_ = new EntryForm(this, QStringLiteral("baravord"), &guard_);
    EntryForm &f = *form_;
    // The approval dates are put by the browser; their captions empty them.
    QGroupBox *fields = f.group(QString(),
                                {{QStringLiteral("تاريخ درخواست"), dat_darkhast = f.date("dat_darkhast")},
                                 {QStringLiteral("شهرستان"), city = f.choice("city")},
                                 {QStringLiteral("بخش"), bakhsh = f.choice("bakhsh")},
                                 {QStringLiteral("دهستان"), dehestan = f.choice("dehestan")},
                                 {QStringLiteral("روستا"), rosta = f.choice("rosta")},
                                 {QStringLiteral("کد آبادي"), cod = f.choice("cod")},
                                 {QStringLiteral("تاريخ تاييد نقشه بردار"), dat_naghshe = f.date("dat_naghshe")},
                                 {QStringLiteral("مساحت بافت پر"), masahat_por = f.text("masahat_por")},
                                 {QStringLiteral("مساحت بافت خالي"), masahat_khali = f.text("masahat_khali")},
                                 {QStringLiteral("مبلغ برآورد"), mablagh = f.money("mablagh")},
                                 {QStringLiteral("توضيحات نقشه بردار"), cmt = f.text("cmt")},
                                 {QStringLiteral("تاريخ تاييد مطالعات"), dat_borvinat = f.date("dat_borvinat")},
                                 {QStringLiteral("توضيحات مطالعات"), cmt2 = f.text("cmt2")}},
                                1);
    // Both approval dates are set only by the start methods, never typed, so they cannot be edited
    // by hand.
    dat_naghshe->setReadOnly(true);
    dat_borvinat->setReadOnly(true);
    Label7 = f.captionOf(dat_naghshe);
    Label12 = f.captionOf(dat_borvinat);
    typ = new QGroupBox(QStringLiteral("نوع عمليات"), this);
    typRequest = new QRadioButton(QStringLiteral("ثبت درخواست"), typ);
    typSurvey = new QRadioButton(QStringLiteral("تاييد نقشه بردار"), typ);
    typStudies = new QRadioButton(QStringLiteral("تاييد مطالعات"), typ);
    auto *kinds = new QHBoxLayout(typ);
    for (QRadioButton *b : {typRequest, typSurvey, typStudies}) {
        b->setEnabled(false);  // the browser decides the kind
        kinds->addWidget(b);
    }
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { save(); });
    columnOf({typ, fields, ins_btn}, this);

    // The five place choices go to one VillageChoice, through which fillLists, load and
    // startRequest fill and show them.
    village_ = new VillageChoice({.city = city, .bakhsh = bakhsh, .dehestan = dehestan, .rosta = rosta, .cod = cod}, this);
}

// Besides checking the matching radio button, kind_ is stored here because save switches on it.
// Request opens the date and place fields, Survey opens the areas, amount and cmt, and Studies
// opens only cmt2; the approval dates stay read-only in every kind.
void darkhast_ins::setKind(Kind kind)
{
    kind_ = kind;
    typRequest->setChecked(kind == Kind::Request);
    typSurvey->setChecked(kind == Kind::Survey);
    typStudies->setChecked(kind == Kind::Studies);
    for (QWidget *w : std::initializer_list<QWidget *>{dat_darkhast, city, bakhsh, dehestan, rosta, cod})
        w->setEnabled(kind == Kind::Request);
    for (QWidget *w : std::initializer_list<QWidget *>{masahat_por, masahat_khali, mablagh, cmt})
        w->setEnabled(kind == Kind::Survey);
    cmt2->setEnabled(kind == Kind::Studies);
}

void darkhast_ins::fillLists()
{
    village_->fillTop(true);
}

bool darkhast_ins::load(const Row &listed)
{
    // id_ is taken from the listed row before the load, so stageOpen and save use that id even
    // when the load fails.
    id_ = listed.value(QStringLiteral("id")).toLongLong();
    // Shown as stored now, and remembered for the save.
    const std::optional<Row> row = guard_.loadOver(dm().main(), id_, listed);
    // With no row found, the village fields keep what they showed, and false tells the caller to
    // stop.
    if (row)
        village_->showRecord(*form_, *row);
    return row.has_value();
}

void darkhast_ins::startRequest()
{
    fillLists();
    // id_ 0 until save stores the id addRequest returns. Both approval dates are blanked with
    // emptyDateMask, so the new row shows the Requested stage.
    id_ = 0;
    village_->showPlace({});
    dat_darkhast->setDate(report::today());
    dat_naghshe->setDate(emptyDateMask);
    dat_borvinat->setDate(emptyDateMask);
    // MonEdit is a QLineEdit as well, so the amount is zeroed in the same loop as the areas.
    for (QLineEdit *e : {masahat_por, masahat_khali, static_cast<QLineEdit *>(mablagh)})
        e->setText(QStringLiteral("0"));
    cmt->clear();
    cmt2->clear();
    setKind(Kind::Request);
    city->setFocus();
}

bool darkhast_ins::startSurvey(const Row &row)
{
    fillLists();
    // The lists are filled before the load so that the stored place can be shown in them. On
    // failure the kind is left unchanged.
    if (!load(row))
        return false;
    // Today overwrites any stored surveying date, so a survey approved again is dated anew.
    dat_naghshe->setDate(report::today());
    setKind(Kind::Survey);
    masahat_por->setFocus();
    return true;
}

bool darkhast_ins::startStudies(const Row &row)
{
    fillLists();
    if (!load(row))
        return false;
    dat_borvinat->setDate(report::today());
    setKind(Kind::Studies);
    ins_btn->setFocus();
    return true;
}

// Rereads the row at save time rather than trusting the listed one, so a stage closed while the
// dialog was open is caught. For example, a studies date stored meanwhile makes surveyingRefusals
// return approvedByStudiesMessage, which is shown, and the result is false.
bool darkhast_ins::stageOpen(const Db &db, const std::function<QStringList(const QString &, const QString &)> &refusals)
{
    const Row now = survey::requestRow(db, id_);
    if (now.isEmpty()) {
        ui().message(survey::requestGoneMessage);
        return false;
    }
    const QStringList refused =
        refusals(now.value(QStringLiteral("dat_naghshe")).toString(), now.value(QStringLiteral("dat_borvinat")).toString());
    for (const QString &refusal : refused)
        ui().message(refusal);
    return refused.isEmpty();
}

bool darkhast_ins::save()
{
    const Db &db = dm().main();
    // The lambda returns false to keep the dialog open with nothing reported as saved.
    // saveAndClose runs it, and saved is emitted with id_, the new id for a request.
    const auto write = [&] {
        switch (kind_) {
        case Kind::Request: {
            if (!form_->acceptTyped())
                return false;
            // addRequest returns the inserted id; keeping it in id_ lets the emitted saved signal
            // carry it.
            id_ = survey::addRequest(db, {dat_darkhast->date(), typedText(city), typedText(bakhsh),
                                          typedText(dehestan), typedText(rosta), typedText(cod)});
            break;
        }
        case Kind::Survey: {
            const survey::SurveyReading r = survey::readSurveyApproval(
                dat_naghshe->date(), typedText(masahat_por), typedText(masahat_khali), mablagh->money(),
                typedText(cmt));
            // The first area that is not a number stops the save as a warning before anything is
            // read from the database.
            if (!r.error.isEmpty()) {
                ui().message(r.error, MessageKind::Warning);
                return false;
            }
            // A stage another clerk closed meanwhile is refused as such.
            if (!stageOpen(db, survey::surveyingRefusals))
                return false;
            // Starts true, so only an update that ran and changed no row is treated as refused.
            bool approved = true;
            // guard_.save runs the update. Its second callback restarts the stage from the row as
            // stored now.
            if (!guard_.save(
                    db, [&] { approved = survey::approveSurvey(db, id_, r.approval); },
                    [&](const Row &) { startSurvey(survey::requestRow(db, id_)); }))
                return false;
            // No row changed because the update requires a blank studies date. The reread tells
            // whether the row is gone or already studied.
            if (!approved) {
                ui().message(survey::requestRow(db, id_).isEmpty() ? survey::requestGoneMessage
                                                                   : survey::approvedByStudiesMessage);
                return false;
            }
            break;
        }
        case Kind::Studies: {
            if (!stageOpen(db, survey::studiesRefusals))
                return false;
            bool approved = true;
            if (!guard_.save(
                    db, [&] { approved = survey::approveStudies(db, id_, dat_borvinat->date(), typedText(cmt2)); },
                    [&](const Row &) { startStudies(survey::requestRow(db, id_)); }))
                return false;
            // The update requires a surveying date and a blank studies date. If the row still
            // exists, studiesRefusals on the stored dates names every reason, which may be both
            // messages.
            if (!approved) {
                const Row now = survey::requestRow(db, id_);
                if (now.isEmpty())
                    ui().message(survey::requestGoneMessage);
                else
                    for (const QString &refusal :
                         survey::studiesRefusals(now.value(QStringLiteral("dat_naghshe")).toString(),
                                                 now.value(QStringLiteral("dat_borvinat")).toString()))
                        ui().message(refusal);
                return false;
            }
            break;
        }
        }
        return true;
    };
    return form_->saveAndClose(write, {}, [this] { emit saved(id_); });
}

}  // namespace bv
