/*
 * Entry dialog for a registration job. The constructor builds five groups of boxes bound to
 * columns of table sabti through EntryForm, and hooks the computed boxes to sabt_calc when they
 * are entered. It also wires the village chooser, the contractor links and the survey-method price
 * lookups. startNew or startEdit sets register or edit mode before the buttons are used.
 * registerJob and saveEdit both read every box through typed() and sabt::readJob before writing,
 * and editedId_ carries the edited job from startEdit to saveEdit.
 */
#include "sabt_ins.h"

#include "abadiha.h"
#include "dateedit.h"
#include "dm.h"
#include "interaction.h"
#include "job_contractor.h"
#include "lookuplists.h"
#include "monedit.h"
#include "money.h"
#include "sabt_calc.h"
#include "sabti_contractors.h"
#include "sabti_peyman.h"
#include "session.h"
#include "entryform.h"
#include "villagechoice.h"
#include "widgets.h"
#include "windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
// The survey methods offered in every method box. methodChanged looks up a price list by the one
// chosen.
const QStringList methods = {QStringLiteral("RTK"), QStringLiteral("PPK")};
// Difficulty factors offered in the difficulty boxes. They are read as measures, so thousands
// grouping is refused.
const QStringList difficulties = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
}  // namespace

sabt_ins::sabt_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sabt_ins"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش ثبتي"));

    // The form and the contractor part share guard_, the same row guard that saveEdit writes
    // through.
    form_ = new EntryForm(this, QStringLiteral("sabti"), &guard_);
    EntryForm &f = *form_;
    // The contractor part takes the name and id labels and the choose and clear links. Its texts
    // are added to the form's in typed().
    contractor_ = new JobContractor(this, guard_, peymankar_name, peymankar_id, Label40, Label41);
    Label51 = new ClickLabel(QStringLiteral("- - -"), this);

    const QStringList statuses = {QStringLiteral("قطعي"), QStringLiteral("موقت")};
    auto *village = f.group(QStringLiteral("مشخصات روستا"),
                            {{QStringLiteral("شهرستان"), city = f.choice("city")},
                             {QStringLiteral("بخش"), bakhsh = f.choice("bakhsh")},
                             {QStringLiteral("دهستان"), dehestan = f.choice("dehestan")},
                             {QStringLiteral("روستا"), rosta = f.choice("rosta")},
                             {QStringLiteral("کد آبادي"), cod = f.choice("cod")},
                             {QStringLiteral("سال تامين اعتبار"), tamin_sal = f.text("tamin_sal")},
                             {QStringLiteral("نوع طرح"), tarh = f.choice("tarh")},
                             {QStringLiteral("شماره قرارداد"), prot_no = f.text("prot_no")},
                             {QStringLiteral("تاريخ قرارداد"), prot_dat1 = f.date("prot_dat1")},
                             {QStringLiteral("تاريخ خاتمه قرارداد"), prot_dat2 = f.date("prot_dat2")}});
    auto *villageLinks = rowOf({Label51, Label40, peymankar_name, Label41, stretch});
    // The links go into row 5 of the village group's grid, spanning four columns. This cast needs
    // that group to be laid out with a QGridLayout.
    static_cast<QGridLayout *>(village->layout())->addLayout(villageLinks, 5, 0, 1, 4);
    // Ticking this box enables both per-parcel groups, the estimate and its statement.
    gh_chek = new QCheckBox(QStringLiteral("مشخصات قرارداد - برآورد قطعه اي"), this);
    parcelEstimate_ = f.group(
        QString(), {{QStringLiteral("روش نقشه برداري"), ravesh = f.choice("ravesh", methods)},
                    {QStringLiteral("تعداد قطعه"), tedad = f.text("tedad")},
                    {QStringLiteral("مبلغ هر قطعه (ريال)"), mablagh_gh = f.money("mablagh_gh")},
                    {QStringLiteral("ضريب صعوبت قطعه"), zarib_gh_s = f.choice("zarib_gh_s", difficulties)},
                    {QStringLiteral("برآورد اوليه"), mablagh_gh_1 = f.money("mablagh_gh_1")}});
    // Ticking this box enables both per-hectare groups.
    hek_chek = new QCheckBox(QStringLiteral("مشخصات قرارداد - برآورد هکتاري"), this);
    hectareEstimate_ = f.group(
        QString(), {{QStringLiteral("روش نقشه برداري"), ravesh2 = f.choice("ravesh2", methods)},
                    {QStringLiteral("تعداد قطعه"), tedad_gh = f.text("tedad_gh")},
                    {QStringLiteral("مساحت (هکتار)"), masahat = f.text("masahat")},
                    {QStringLiteral("مبلغ پايه (هکتار) ريال"), zarib_p = f.text("zarib_p")},
                    {QStringLiteral("ضريب تراکم"), zarib_t = f.text("zarib_t")},
                    {QStringLiteral("ضريب صعوبت"), zarib_m = f.choice("zarib_m", difficulties)},
                    {QStringLiteral("ضريب منطقه"), zarib_man = f.text("zarib_man")},
                    {QStringLiteral("ضريب کوچکي"), zarib_k = f.text("zarib_k")},
                    {QStringLiteral("تجهيز کارگاه"), tajhiz = f.money("tajhiz")},
                    {QStringLiteral("برآورد اوليه"), mablagh_m_1 = f.money("mablagh_m_1")}});
    auto *letters = f.group(QStringLiteral("مکاتبات"),
                            {{QStringLiteral("شماره نامه ابلاغ"), paper_no = f.text("paper_no")},
                             {QStringLiteral("تاريخ نامه ابلاغ"), paper_dat = f.date("paper_dat")},
                             {QStringLiteral("تاريخ تحويل"), tahvil_dat = f.date("tahvil_dat")},
                             {QStringLiteral("تاريخ نامه حسن انجام کار"), hosn_dat = f.date("hosn_dat")},
                             {QStringLiteral("تاريخ استرداد حسن انجام کار"), esterdad = f.date("esterdad")}});
    parcelStatement_ = f.group(QStringLiteral("صورت وضعيت - قطعه اي"),
                               {{QStringLiteral("روش نقشه برداري"), ravesh_s = f.choice("ravesh_s", methods)},
                                {QStringLiteral("نوع وضعيت"), status = f.choice("status", statuses, false)},
                                {QStringLiteral("تعداد قطعه"), tedad_s = f.text("tedad_s")},
                                {QStringLiteral("مبلغ هر قطعه (ريال)"), mablagh_gh_s = f.money("mablagh_gh_s")},
                                {QStringLiteral("ضريب صعوبت قطعه"), zarib_s_s = f.choice("zarib_s_s", difficulties)},
                                {QStringLiteral("هزينه نقشه برداري"), hazine_map = f.money("hazine_map")},
                                {QStringLiteral("تاريخ وضعيت"), status_dat_gh = f.date("status_dat_gh")}});
    hectareStatement_ = f.group(QStringLiteral("صورت وضعيت - هکتاري"),
                                {{QStringLiteral("روش نقشه برداري"), ravesh_s_h = f.choice("ravesh_s_h", methods)},
                                 {QStringLiteral("تعداد قطعه"), tedad_gh_h = f.text("tedad_gh_h")},
                                 {QStringLiteral("مساحت (هکتار)"), masahat_s = f.text("masahat_s")},
                                 {QStringLiteral("مبلغ پايه (هکتار) ريال"), zarib_p_s = f.text("zarib_p_s")},
                                 {QStringLiteral("ضريب تراکم"), zarib_t_s = f.text("zarib_t_s")},
                                 {QStringLiteral("ضريب صعوبت"), zarib_m_s = f.text("zarib_m_s")},
                                 {QStringLiteral("ضريب منطقه"), zarib_man_h = f.text("zarib_man_h")},
                                 {QStringLiteral("ضريب کوچکي"), zarib_k_s = f.text("zarib_k_s")},
                                 {QStringLiteral("جريمه تاخير"), jarime = f.money("jarime")},
                                 {QStringLiteral("هزينه نقشه برداري"), map_hazine = f.money("map_hazine")},
                                 {QStringLiteral("تاريخ وضعيت"), status_dat_h = f.date("status_dat_h")}});
    // The mask takes exactly four digits for the funding year.
    tamin_sal->setInputMask(QStringLiteral("0000"));
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerJob(); });
    edit_btn = pushButton(QStringLiteral("ويرايش"), this, [this] { saveEdit(); });

    // The estimates column spans the village and letters rows; the two statements share the bottom
    // row.
    auto *estimates = columnOf({gh_chek, parcelEstimate_, hek_chek, hectareEstimate_});
    auto *columns = new QGridLayout;
    columns->addWidget(village, 0, 0);
    columns->addLayout(estimates, 0, 1, 2, 1);
    columns->addWidget(letters, 1, 0);
    columns->addWidget(parcelStatement_, 2, 0);
    columns->addWidget(hectareStatement_, 2, 1);
    auto *buttons = rowOf({stretch, ins_btn, edit_btn});
    columnOf({columns, buttons}, this);

    // Each computed box is refilled when the user enters it, from whatever figures are typed at
    // that moment.
    f.computeOnEntry(mablagh_gh_1, [this] { computeParcelEstimate(); });
    f.computeOnEntry(hazine_map, [this] { computeParcelCost(); });
    f.computeOnEntry(mablagh_m_1, [this] { computeHectareEstimate(); });
    // The coefficients are filled on entry too, so entering zarib_k and zarib_t before mablagh_m_1
    // gives the hectare estimate current coefficients.
    f.computeOnEntry(zarib_k, [this] { computeSmallness(); });
    f.computeOnEntry(zarib_t, [this] { computeDensity(); });
    village_ = new VillageChoice({.city = city, .bakhsh = bakhsh, .dehestan = dehestan, .rosta = rosta, .cod = cod}, this);
    // Finding a village by name or by code copies its zarib into the regional coefficient box.
    village_->villageFound = village_->codeFound = [this](const Village &v) { zarib_man->setText(v.zarib); };

    // Each tick passes its own new state and reads the other box's, so both groups follow both
    // ticks.
    connect(gh_chek, &QCheckBox::toggled, this, [this](bool on) { setEstimates(on, hek_chek->isChecked()); });
    connect(hek_chek, &QCheckBox::toggled, this, [this](bool on) { setEstimates(gh_chek->isChecked(), on); });
    // Each method box refills its own price box, per parcel or per hectare.
    whenChosenOrTyped(ravesh, this, [this] { methodChanged(ravesh, mablagh_gh, sabt::PriceUnit::Parcel); });
    whenChosenOrTyped(ravesh_s, this, [this] { methodChanged(ravesh_s, mablagh_gh_s, sabt::PriceUnit::Parcel); });
    whenChosenOrTyped(ravesh2, this, [this] { methodChanged(ravesh2, zarib_p, sabt::PriceUnit::Hectare); });
    whenChosenOrTyped(ravesh_s_h, this, [this] { methodChanged(ravesh_s_h, zarib_p_s, sabt::PriceUnit::Hectare); });
    connect(Label40, &ClickLabel::clicked, this, &sabt_ins::chooseContractor);
    connect(Label41, &ClickLabel::clicked, this, &sabt_ins::clearContractor);
    connect(Label51, &ClickLabel::clicked, this, &sabt_ins::chooseVillage);
}

// Each tick switches an estimate group and its matching statement group together.
void sabt_ins::setEstimates(bool parcel, bool hectare)
{
    parcelEstimate_->setEnabled(parcel);
    parcelStatement_->setEnabled(parcel);
    hectareEstimate_->setEnabled(hectare);
    hectareStatement_->setEnabled(hectare);
}

// The one input both registerJob and saveEdit read: the form's texts plus the contractor's.
TypedTexts sabt_ins::typed() const
{
    TypedTexts t = form_->typed();
    contractor_->addTo(t);
    return t;
}

// A database error while refilling the plan types is shown to the user, not thrown.
void sabt_ins::fillLists()
{
    village_->fillTop();
    showingDbErrors([this] { refillChoices(tarh, lookupItemsSorted(dm().main(), QStringLiteral("نوع طرح ثبتي"))); });
}

void sabt_ins::methodChanged(QComboBox *method, QLineEdit *price, sabt::PriceUnit unit)
{
    showingDbErrors([&] {
        // An empty list name, for a method without a price list, empties the price box rather than
        // querying.
        const QString list = sabt::priceList(typedText(method), unit);
        price->setText(list.isEmpty() ? QString() : lookupFirst(dm().main(), list));
    });
}

void sabt_ins::showAmount(MonEdit *box, const std::function<std::optional<Money>()> &compute)
{
    try {
        // A nullopt from an unreadable figure shows "0" without a message.
        const std::optional<Money> m = compute();
        if (m)
            box->setMoney(*m);
        else
            box->setText(QStringLiteral("0"));
    } catch (const NumberError &e) {
        // An amount out of range also leaves "0", but with the NumberError text as a warning.
        box->setText(QStringLiteral("0"));
        ui().message(e.text(), MessageKind::Warning);
    }
}

void sabt_ins::computeParcelEstimate()
{
    showAmount(mablagh_gh_1,
               [this] { return sabt::parcelAmount(typedText(tedad), mablagh_gh->money(), typedText(zarib_gh_s)); });
}

// The same per-parcel formula applied to the statement's boxes, giving the survey cost.
void sabt_ins::computeParcelCost()
{
    showAmount(hazine_map,
               [this] { return sabt::parcelAmount(typedText(tedad_s), mablagh_gh_s->money(), typedText(zarib_s_s)); });
}

// The boxes are passed in HectareFigures field order: area, base price, density, difficulty,
// regional, smallness, then equipment.
void sabt_ins::computeHectareEstimate()
{
    showAmount(mablagh_m_1, [this] {
        return sabt::hectareAmount({typedText(masahat), typedText(zarib_p), typedText(zarib_t), typedText(zarib_m),
                                    typedText(zarib_man), typedText(zarib_k), tajhiz->money()});
    });
}

// Smallness always comes from the estimate's area masahat, not the statement's masahat_s.
void sabt_ins::computeSmallness()
{
    zarib_k->setText(sabt::smallnessCoefficient(typedText(masahat)));
}

// Uses the estimate's parcel count tedad_gh, and leaves zarib_t as typed on nullopt. For example,
// 200 parcels over 20 hectares gives d = 10 and "1.05".
void sabt_ins::computeDensity()
{
    if (const std::optional<QString> d = sabt::densityCoefficient(typedText(tedad_gh), typedText(masahat)))
        zarib_t->setText(*d);
}

// Contractors are offered for the typed village code.
void sabt_ins::chooseContractor()
{
    const std::optional<PickedContractor> chosen = windows::get<sabti_peyman>().pick(typedText(cod));
    // Cancelling the pick leaves the current contractor as it is.
    if (!chosen)
        return;
    contractor_->take(*chosen);
}

void sabt_ins::clearContractor()
{
    contractor_->clear();
}

void sabt_ins::chooseVillage()
{
    village_->pickFromRegistry(true);
}

// editedId_ = 0 marks register mode.
void sabt_ins::startNew()
{
    editedId_ = 0;
    fillLists();
    form_->clear();
    village_->showPlace({});
    // The defaults are set after clear(), so a new job starts with them.
    tedad_gh->setText(QStringLiteral("0"));
    mablagh_gh->setText(QStringLiteral("0"));
    zarib_gh_s->setEditText(QStringLiteral("1"));
    mablagh_gh_1->setText(QStringLiteral("0"));
    tarh->setEditText(QStringLiteral("0"));
    // The equipment cost defaults to the first item of its lookup list.
    showingDbErrors([this] { tajhiz->setText(lookupFirst(dm().main(), QStringLiteral("مبلغ تجهيز کارگاه ثبتي"))); });
    clearContractor();
    // toggled fires only when the state changes, so the explicit setEstimates call below also
    // disables groups whose boxes were already unticked.
    gh_chek->setChecked(false);
    hek_chek->setChecked(false);
    setEstimates(false, false);
    EntryForm::showButtons(ins_btn, edit_btn, true);
    city->setFocus();
}

// The contractor label is read inside loadForEdit's callback, with the same db the job row came
// from.
bool sabt_ins::startEdit(qint64 id)
{
    QString contractor;
    const std::optional<Row> job = form_->loadForEdit(
        id, [id](const Db &db) { return sabt::jobRow(db, id); }, QStringLiteral("اين کار ثبتي ديگر وجود ندارد"),
        [&](const Db &db, const Row &job) {
            contractor = sabt::contractorLabel(db, job.value(QStringLiteral("peymankar_id")).toLongLong(),
                                               job.value(QStringLiteral("peymankar")).toString());
        });
    // On a missing job, editedId_ and the mode stay as they were.
    if (!job)
        return false;
    // saveEdit writes to this id, and its reload after saving calls startEdit with it again.
    editedId_ = id;
    fillLists();
    // The lists are refilled just above, before the record's values are shown in them.
    village_->showRecord(*form_, *job);
    contractor_->show(job->value(QStringLiteral("peymankar_id")).toLongLong(), contractor);
    gh_chek->setChecked(true);
    hek_chek->setChecked(true);
    setEstimates(true, true);
    EntryForm::showButtons(ins_btn, edit_btn, false);
    return true;
}

bool sabt_ins::registerJob()
{
    const TypedTexts t = typed();
    // The texts are read and checked before any write; a rejected read returns false with nothing
    // written.
    const std::optional<RowValues> values = form_->readAccepted([&] { return sabt::readJob(t); });
    if (!values)
        return false;
    qint64 id = 0;
    const Db &db = dm().main();
    // The write lambda fills id, so registered is emitted with the new job's id only after the
    // write has run.
    return form_->registerAndClose(
        db, {}, [&] { return sabt::jobExists(db, t); },
        [&] { id = sabt::registerJob(db, t, *values, session().karbar); }, sabt::duplicateJobMessage,
        [&] { emit registered(id); });
}

// Needs startEdit to have set editedId_ first.
bool sabt_ins::saveEdit()
{
    const TypedTexts t = typed();
    const std::optional<RowValues> values = form_->readAccepted([&] { return sabt::readJob(t); });
    if (!values)
        return false;
    const Db &db = dm().main();
    return saveShowing(
        [&] {
            // After a save through the guard, the job is reloaded into the window by startEdit.
            return guard_.save(
                db, [&] { sabt::editJob(db, editedId_, t, *values, session().karbar); },
                [this](const Row &) { startEdit(editedId_); });
        },
        EntryForm::editedText);
}

}  // namespace bv
