/*
 * Entry window for a consultant job, used in register mode (startNew) or in edit mode on a stored
 * id (startEdit). An EntryForm binds the combos, dates and text to columns of `moshaveran` under
 * guard_, a VillageChoice links the county-to-code combos, and addStepRows builds the seven first
 * workflow steps. A check list shows the job's inquiry offices ticked, then the lookup list's
 * other offices unticked, and typed offices can be added. Saving first accepts every date and
 * typed value, then registers with a duplicate check or rewrites the row, and emits saved.
 */
#include "moshaveran_ins.h"

#include "dateedit.h"
#include "dm.h"
#include "interaction.h"
#include "lookuplists.h"
#include "moshaveran_steps.h"
#include "session.h"
#include "text.h"
#include "entryform.h"
#include "villagechoice.h"
#include "widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

moshaveran_ins::moshaveran_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("moshaveran_ins"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش مشاوران"));

    form_ = new EntryForm(this, QStringLiteral("moshaveran"), &guard_);
    EntryForm &f = *form_;
    QWidget *job = f.form(
        new QGroupBox(this),
        {{QStringLiteral("نام شهرستان"), city = f.choice("city")},
         {QStringLiteral("نام بخش"), bakhsh = f.choice("bakhsh")},
         {QStringLiteral("نام دهستان"), dehestan = f.choice("dehestan")},
         {QStringLiteral("نام روستا"), rosta = f.choice("rosta")},
         {QStringLiteral("کد روستا"), cod = f.choice("cod")},
         {QStringLiteral("قرارگيري در حريم شهر"), harim = f.bind(new YesNoChoice(this), "harim")},
         {QStringLiteral("نام مشاور"), moshaver = f.choice("moshaver")},
         {QStringLiteral("تاريخ قرارداد مشاور"), moshaver_dat1 = f.date("moshaver_dat1")},
         {QStringLiteral("تاريخ اتمام قرارداد"), moshaver_dat2 = f.date("moshaver_dat2")},
         {QStringLiteral("تحويل نقشه پايه به مشاور"), tahvil_map = f.bind(new YesNoChoice(this), "tahvil_map")},
         {QStringLiteral("شماره قرارداد عامل چهارم"), amel4_no = f.text("amel4_no")},
         {QStringLiteral("تاريخ قرارداد عامل چهارم"), amel4_dat = f.date("amel4_dat")},
         {QStringLiteral("کارشناس بررسي کننده"), amel4_name = f.choice("amel4_name")}});
    // addStepRows receives dates_ after these three, so acceptDates checks the contract dates and
    // the step dates together.
    for (JalaliDateEdit *d : {moshaver_dat1, moshaver_dat2, amel4_dat})
        d->setCompact(true);
    dates_ = {moshaver_dat1, moshaver_dat2, amel4_dat};
    // A code completed is kept as typed; a village completed gives its code.
    village_ = new VillageChoice({.city = city, .bakhsh = bakhsh, .dehestan = dehestan, .rosta = rosta, .cod = cod},
                                 this, {.lookUpCodes = false});

    auto *stepBox = new QGroupBox(this);
    auto *stepLayout = new QVBoxLayout(stepBox);
    // Passing false selects the first steps: the seven that come before the later ones in
    // consultants::steps().
    steps_ = addStepRows(false, stepLayout, guard_, dates_,
                         {&bazdid, &estelam, &dehyar, &shahr_map, &shahr_jalase, &behengam, &fani});

    estelam_name = new QListWidget(this);
    estelam_n = new QLineEdit(this);
    limitToColumn(estelam_n, QStringLiteral("moshaveran_estelam"), QStringLiteral("edare"));
    SpeedButton1 = pushButton(QStringLiteral("+"), this, [this] { addOffice(); });
    auto *offices = new QGroupBox(this);
    auto *officeLayout = new QVBoxLayout(offices);
    officeLayout->addWidget(estelam_name);
    auto *typedOffice = rowOf({new QLabel(QStringLiteral("ساير استعلامات(تايپ و افزوده شود)"), offices),
                               grown(estelam_n), SpeedButton1});
    officeLayout->addLayout(typedOffice);
    // Index 2 counts the items addStepRows already placed in stepLayout, so changing the step rows
    // moves where the office list lands.
    stepLayout->insertWidget(2, offices);

    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerJob(); });
    edit_btn = pushButton(QStringLiteral("ويرايش"), this, [this] { saveEdit(); });
    auto *buttons = rowOf({stretch, ins_btn, edit_btn});

    auto *columns = rowOf({job, grown(stepBox)});
    columnOf({columns, buttons}, this);
}

void moshaveran_ins::fillLists()
{
    // fillTop(true) fills the top level of the village combos. The consultant names come from
    // peymankaran through consultantNames.
    village_->fillTop(true);
    showingDbErrors([this] {
        const Db &db = dm().main();
        refillChoices(moshaver, consultants::consultantNames(db));
        refillChoices(amel4_name, lookupItems(db, consultants::expertList));
    });
}

void moshaveran_ins::showOffices(const consultants::OfficeChoices &offices)
{
    // The list is rebuilt from scratch: stored offices first, ticked, then the remaining lookup
    // offices, unticked.
    estelam_name->clear();
    for (const auto &[names, state] : {std::pair{&offices.ticked, Qt::Checked}, {&offices.unticked, Qt::Unchecked}})
        for (const QString &office : *names) {
            auto *item = new QListWidgetItem(office, estelam_name);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(state);
        }
}

void moshaveran_ins::addOffice()
{
    const QString office = typedText(estelam_n);
    // A blank entry adds nothing. An office already listed under exactly the same text is ticked
    // again instead of being added twice.
    if (office.isEmpty())
        return;
    const QList<QListWidgetItem *> found = estelam_name->findItems(office, Qt::MatchExactly);
    QListWidgetItem *item = found.isEmpty() ? new QListWidgetItem(office, estelam_name) : found.front();
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    estelam_n->clear();
}

QStringList moshaveran_ins::tickedOffices() const
{
    QStringList out;
    for (int i = 0; i < estelam_name->count(); ++i)
        if (estelam_name->item(i)->checkState() == Qt::Checked)
            out << estelam_name->item(i)->text();
    return out;
}

TypedTexts moshaveran_ins::typed() const
{
    // harim and tahvil_map are overwritten with their stored values, and typeSteps adds the step
    // columns.
    TypedTexts t = form_->typed();
    t["harim"] = harim->stored();
    t["tahvil_map"] = tahvil_map->stored();
    typeSteps(steps_, t);
    return t;
}

// Approval controls are enabled for every session level except "city". After that only the button
// of the current mode is shown.
void moshaveran_ins::prepare(bool editing)
{
    // Approvals follow the user who opens the window now.
    const bool approvals = session().level != QLatin1String("city");
    for (StepRow *row : steps_)
        row->setApprovalAllowed(approvals);
    EntryForm::showButtons(ins_btn, edit_btn, !editing);
}

// Id 0 marks register mode. officeChoices with id 0 reads no stored offices, so every lookup
// office starts unticked.
void moshaveran_ins::startNew()
{
    editedId_ = 0;
    fillLists();
    form_->clear();
    village_->showPlace({});
    harim->setStored({});
    tahvil_map->setStored({});
    for (StepRow *row : steps_)
        row->clear();
    estelam_n->clear();
    showingDbErrors([this] { showOffices(consultants::officeChoices(dm().main(), 0)); });
    prepare(false);
    city->setFocus();
}

// The offices are read inside loadForEdit's callback, with the same Db as the row. shownOffices_
// keeps the ones ticked at load, so editJob leaves alone any office another user added or removed
// since then. Returns false when the job is gone.
bool moshaveran_ins::startEdit(qint64 id)
{
    consultants::OfficeChoices offices;
    const std::optional<Row> job = form_->loadForEdit(
        id, [id](const Db &db) { return consultants::jobRow(db, id); }, consultants::jobGoneMessage,
        [&](const Db &db, const Row &) { offices = consultants::officeChoices(db, id); });
    if (!job)
        return false;
    editedId_ = id;
    fillLists();
    village_->showRecord(*form_, *job);
    harim->setStored(job->value(QStringLiteral("harim")).toString());
    tahvil_map->setStored(job->value(QStringLiteral("tahvil_map")).toString());
    loadSteps(steps_, *job);
    estelam_n->clear();
    showOffices(offices);
    shownOffices_ = offices.ticked;
    prepare(true);
    return true;
}

bool moshaveran_ins::registerJob()
{
    // Dates are checked before the typed values. Either refusal stops the save before anything is
    // written.
    if (!acceptDates(dates_) || !form_->acceptTyped())
        return false;
    const TypedTexts t = typed();
    qint64 id = 0;
    const Db &db = dm().main();
    // jobExists guards the key of county, village, consultant and contract date. The insert lambda
    // sets id before the saved lambda emits it.
    return form_->registerAndClose(
        db, {}, [&] { return consultants::jobExists(db, t); },
        [&] { id = consultants::registerJob(db, t, tickedOffices(), session().karbar); },
        consultants::duplicateJobMessage, [&] { emit saved(id); });
}

bool moshaveran_ins::saveEdit()
{
    if (!acceptDates(dates_) || !form_->acceptTyped())
        return false;
    // The office reconciliation gets shownOffices_, and the reload callback opens the same job
    // again through startEdit.
    return form_->saveEditAndClose(
        [&](const Db &db) {
            consultants::editJob(db, editedId_, typed(), tickedOffices(), session().karbar, shownOffices_);
        },
        [this](const Row &) { startEdit(editedId_); }, [this] { emit saved(editedId_); });
}

}  // namespace bv
