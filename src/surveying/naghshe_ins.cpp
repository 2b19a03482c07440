/*
 * Registers or edits one survey project row through an EntryForm, which creates each field bound
 * to its column and groups the fields into four boxes. startNew or startEdit must run before the
 * buttons act: both set editedId_ and refill the choice lists, then either put in defaults or load
 * the stored row through guard_. Typing a registered contract number fills the contract figures
 * from the contracts register and remembers what they replaced. Entering the coefficient, amount
 * and fee fields computes them with survey helpers. registerProject and saveEdit both validate the
 * place and the typed values, write through survey helpers and emit saved with the row's id.
 */
#include "naghshe_ins.h"

#include "abadiha.h"
#include "contractors.h"
#include "dateedit.h"
#include "dm.h"
#include "interaction.h"
#include "job_contractor.h"
#include "lookuplists.h"
#include "monedit.h"
#include "money.h"
#include "naghshe_calc.h"
#include "peymankar_list.h"
#include "session.h"
#include "villagechoice.h"
#include "entryform.h"
#include "widgets.h"
#include "windows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace bv {

namespace {
// The scale as its whole number; -1, which no scale is, when it is not one.
qlonglong scaleNumber(const QString &text)
{
    // Example: "1,000" gives 1000, while "2.5" or text gives -1, which matches no scale price.
    const NumberReading r = readNumber(text, Grouping::Allowed);
    return r.ok() ? qlonglong(r.value.wholeValue().value_or(-1)) : -1;
}

void showHint(QWidget *w, const QString &title, const QString &text)
{
    // The tip appears just under the widget's bottom-left corner, with its title in bold.
    QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())), QStringLiteral("<b>%1</b><br>%2").arg(title, text), w);
}
}  // namespace

naghshe_ins::naghshe_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("naghshe_ins"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش نقشه برداري"));
    // guard_ is shared by the form and the contractor part, and startEdit and saveEdit load and
    // save through it.
    form_ = new EntryForm(this, QStringLiteral("naghshe"), &guard_);
    EntryForm &f = *form_;
    // Holds the chosen contractor's id and name; Label40 and Label41 are wired below to pick and
    // to clear the contractor.
    contractor_ = new JobContractor(this, guard_, peymankar_name, peymankar_id, Label40, Label41);
    // The contract group's list shows the contractor.
    peymankar_name->hide();
    // Clicking it opens the village registry picker.
    Label51 = new ClickLabel(QStringLiteral("- - -"), this);

    // The contract kind is offered from these two entries only.
    const QStringList contractKinds = {QStringLiteral("تفاهمنامه"), QStringLiteral("قرارداد")};
    auto *villageBox = f.group(QStringLiteral("مشخصات روستا"),
                               {{QStringLiteral("استان"), ostan = f.choice("ostan")},
                                {QStringLiteral("شهرستان"), city = f.choice("city")},
                                {QStringLiteral("بخش"), bakhsh = f.choice("bakhsh")},
                                {QStringLiteral("دهستان"), dehestan = f.choice("dehestan")},
                                {QStringLiteral("روستا"), rosta = f.choice("rosta")},
                                {QStringLiteral("کد آبادي"), cod = f.choice("cod")},
                                {QStringLiteral("طول جغرافيايي"), x = f.text("x")},
                                {QStringLiteral("عرض جغرافيايي"), y = f.text("y")},
                                {QStringLiteral("نوع طرح"), tarh_typ = f.choice("tarh_typ")},
                                {QStringLiteral("خانوار"), khanevar = f.text("khanevar")},
                                {QStringLiteral("جمعيت"), jamiyat = f.text("jamiyat")},
                                {QStringLiteral("مقياس"), scale = f.choice("scale")},
                                {QStringLiteral("سال تامين"), tamin_sal = f.text("tamin_sal")},
                                {QStringLiteral("وضعيت پرداخت"), status = f.choice("status")}});
    auto *contract = f.group(QStringLiteral("مشخصات قرارداد"),
                             {{QStringLiteral("تاريخ جلسه انتخاب مشاور"), jalase_dat = f.date("jalase_dat")},
                              {QStringLiteral("شماره قرارداد"), prot_no = f.choice("prot_no")},
                              {QStringLiteral("تاريخ قرارداد"), prot_dat1 = f.date("prot_dat1")},
                              {QStringLiteral("مساحت اوليه بافت پر"), masahat_por1 = f.text("masahat_por1")},
                              {QStringLiteral("مساحت اوليه بافت خالي"), masahat_khali1 = f.text("masahat_khali1")},
                              {QStringLiteral("قيمت بافت پر"), por_price = f.text("por_price")},
                              {QStringLiteral("قيمت بافت خالي"), khali_price = f.text("khali_price")},
                              {QStringLiteral("ضريب منطقه"), zarib_mantaghe = f.text("zarib_mantaghe")},
                              {QStringLiteral("ضريب صعوبت اوليه"), zarib_sobat1 = f.text("zarib_sobat1")},
                              {QStringLiteral("ضريب کوچکي اوليه"), zarib_kochaki1 = f.text("zarib_kochaki1")},
                              {QStringLiteral("مبلغ تجهيز"), tajhiz_mablagh = f.text("tajhiz_mablagh")},
                              {QStringLiteral("مبلغ قرارداد"), prot_mablagh = f.text("prot_mablagh")},
                              {QStringLiteral("نام پيمانکار"), peymankar = f.choice("peymankar")},
                              {QStringLiteral("مدت قرارداد"), prot_tim = f.text("prot_tim")},
                              {QStringLiteral("نوع"), prot_typ = f.choice("prot_typ", contractKinds, false)},
                              {QStringLiteral("مبلغ GPS"), gps_mablagh = f.money("gps_mablagh")},
                              {QStringLiteral("خاتمه قرارداد"), prot_dat2 = f.date("prot_dat2")},
                              {QStringLiteral("محل تامين اعتبار"), tamin_loc = f.choice("tamin_loc")}});
    auto *letters = f.group(QStringLiteral("مکاتبات"),
                            {{QStringLiteral("شماره نامه ابلاغ"), paper_no = f.text("paper_no")},
                             {QStringLiteral("تاريخ نامه ابلاغ"), paper_dat = f.date("paper_dat")},
                             {QStringLiteral("تاريخ تحويل اوليه"), tahvil_dat1 = f.date("tahvil_dat1")},
                             {QStringLiteral("تاريخ تهيه چک ليست"), checklist_dat = f.date("checklist_dat")},
                             {QStringLiteral("تاريخ تحويل قطعي"), tahvil_dat2 = f.date("tahvil_dat2")},
                             {QStringLiteral("ساير توضيحات"), cmt = f.text("cmt")},
                             {QStringLiteral("تاريخ نامه تمديد"), tamdid_dat = f.date("tamdid_dat")},
                             {QStringLiteral("درصد نامه افزايش"), darsad_inc = f.text("darsad_inc")},
                             {QStringLiteral("تاريخ نامه حسن انجام کار"), hosn_paper_dat = f.date("hosn_paper_dat")}});
    auto *statement = f.group(QStringLiteral("صورت وضعيت"),
                              {{QStringLiteral("مساحت بافت پر"), masahat_por = f.text("masahat_por")},
                               {QStringLiteral("مساحت بافت خالي"), masahat_khali = f.text("masahat_khali")},
                               {QStringLiteral("نوع وضعيت"), status_typ = f.choice("status_typ")},
                               {QStringLiteral("تاريخ وضعيت"), status_dat = f.date("status_dat")},
                               {QStringLiteral("ضريب صعوبت نهايي"), zarib_sobat = f.text("zarib_sobat")},
                               {QStringLiteral("ضريب کوچکي نهايي"), zarib_kochaki = f.text("zarib_kochaki")},
                               {QStringLiteral("جريمه تاخير (درصد)"), jarime = f.text("jarime")},
                               {QStringLiteral("هزينه نقشه برداري"), pardakhti = f.text("pardakhti")},
                               {QStringLiteral("تاريخ استرداد حسن انجام کار"), hosn_dat = f.date("hosn_dat")}});
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerProject(); });
    edit_btn = pushButton(QStringLiteral("ويرايش"), this, [this] { saveEdit(); });
    tamin_sal->setInputMask(QStringLiteral("0000"));
    // The contractor list is read-only; it changes only through the picker, clearing, startEdit or
    // the contracts register.
    peymankar->setEnabled(false);
    // Village captions rewrite the Arabic kaf of their column in the registry,
    // for a clerk who may edit the registry.
    for (QComboBox *name : {city, bakhsh, dehestan, rosta})
        connect(f.captionOf(name), &ClickLabel::clicked, this, [column = name->objectName()] {
            // Runs only with the edit right on "abadiha" and after the user confirms; the column
            // is the combo's objectName, captured when connecting.
            showingDbErrors([&] {
                if (checkRight(dm().main(), session(), QStringLiteral("abadiha"), &PageRights::edit)
                    && ui().question(QStringLiteral("نام ها در فهرست آبادي ها يکسان سازي شود؟")))
                    survey::normaliseNames(dm().main(), column);
            });
        });
    auto *contractorRow = rowOf({Label40, Label41, Label51, stretch, ins_btn, edit_btn});
    auto *columns = new QGridLayout;
    columns->addWidget(villageBox, 0, 0);
    columns->addWidget(contract, 0, 1);
    columns->addWidget(letters, 1, 0);
    columns->addWidget(statement, 1, 1);
    columnOf({columns, contractorRow}, this);

    f.highlight({cod, x, y, city, bakhsh, dehestan, rosta, khanevar, jamiyat, zarib_mantaghe, tarh_typ, jalase_dat,
                 prot_no, prot_dat1, prot_mablagh, peymankar, prot_tim, prot_dat2, tamin_loc, tamin_sal});
    f.enterChain({cod, x, y, city, bakhsh, dehestan, rosta, khanevar, jamiyat, tarh_typ, scale});
    // One long Enter chain runs through the contract, letters and statement fields in their
    // on-screen order.
    f.enterChain({tamin_sal, jalase_dat, prot_no, prot_dat1, masahat_por1, masahat_khali1, por_price, khali_price,
                  zarib_mantaghe, zarib_sobat1, zarib_kochaki1, tajhiz_mablagh, prot_mablagh, prot_tim, prot_dat2,
                  tamin_loc, paper_no, paper_dat, tahvil_dat1, checklist_dat, tahvil_dat2, masahat_por, masahat_khali,
                  status_typ, status_dat, zarib_sobat, zarib_kochaki, jarime, pardakhti, hosn_dat});
    // Enter on the read-only contractor list goes on to the duration.
    f.enterChain({peymankar, prot_tim});
    // The final coefficient is derived from masahat_por and the initial one from masahat_por1.
    f.computeOnEntry(zarib_kochaki, [this] { computeSmallness(false); });
    f.computeOnEntry(zarib_kochaki1, [this] { computeSmallness(true); });
    f.computeOnEntry(prot_mablagh, [this] { computeContractAmount(); });
    f.computeOnEntry(pardakhti, [this] { computeFee(); });
    // The final delivery date is filled only when blank, so a typed one is kept.
    f.onLeave(prot_dat2, [this] {
        if (tahvil_dat2->isBlank())
            tahvil_dat2->setDate(prot_dat2->date());
    });
    f.onLeave(tahvil_dat1, [this] {
        // Defaults to the day after initial delivery with 30-day months; an unreadable delivery
        // date gives an empty date.
        if (checklist_dat->isBlank())
            checklist_dat->setDate(survey::nextChecklistDay(tahvil_dat1->date()));
    });
    f.onClick(pardakhti, [this] { showHint(pardakhti, survey::feeHintTitle, survey::feeClickHintText); });
    f.onClick(zarib_kochaki1, [this] { showHint(zarib_kochaki1, survey::smallnessHintTitle, survey::smallnessHintText); });

    village_ = new VillageChoice({ostan, city, bakhsh, dehestan, rosta, cod}, this, {.userCounties = true});
    // A village found by name and one found by code fill the same figures.
    village_->villageFound = village_->codeFound = [this](const Village &v) { showVillage(v); };
    // Scale and contract number react both to a choice from the list and to typing.
    whenChosenOrTyped(scale, this, [this] { scaleChanged(); });
    whenChosenOrTyped(prot_no, this, [this] { contractChanged(); });
    connect(Label40, &ClickLabel::clicked, this, &naghshe_ins::chooseContractor);
    connect(Label41, &ClickLabel::clicked, this, &naghshe_ins::clearContractor);
    connect(Label51, &ClickLabel::clicked, this, [this] { village_->pickFromRegistry(); });
}

// The village's figures overwrite whatever was typed in these fields.
void naghshe_ins::showVillage(const Village &v)
{
    khanevar->setText(v.khanevar);
    jamiyat->setText(v.jamiyat);
    zarib_mantaghe->setText(v.zarib);
    x->setText(v.x);
    y->setText(v.y);
}

TypedTexts naghshe_ins::typed() const
{
    TypedTexts t = form_->typed();
    // The name is the one the list shows: the picker's, the register's or none.
    contractor_->addTo(t, false);
    return t;
}

void naghshe_ins::fillLists()
{
    village_->fillTop();
    showingDbErrors([this] {
        const Db &db = dm().main();
        // Lists are rebuilt on each start, so lookup rows added since then appear.
        refillChoices(scale, survey::scaleChoices(db));
        refillChoices(peymankar, survey::contractorChoices(db));
        refillChoices(tamin_loc, lookupItemsSorted(db, QStringLiteral("محل تامين اعتبار")));
        refillChoices(status, lookupItemsSorted(db, QStringLiteral("وضعيت پرداخت")));
        refillChoices(tarh_typ, lookupItemsSorted(db, QStringLiteral("انواع طرح")));
        refillChoices(status_typ, lookupItemsSorted(db, QStringLiteral("انواع وضعيت")));
        // The contract numbers are cached so that contractChanged can match a typed number without
        // listing them again.
        contractNumbers_ = survey::registeredContractNumbers(dm().contracts());
        refillChoices(prot_no, contractNumbers_);
    });
}

void naghshe_ins::scaleChanged()
{
    showingDbErrors([this] {
        // Without a price row for the scale, -1 included, the typed prices stay.
        if (const std::optional<survey::ScalePrices> prices = survey::scalePrices(dm().main(), scaleNumber(typedText(scale)))) {
            por_price->setText(prices->por);
            khali_price->setText(prices->khali);
        }
    });
}

naghshe_ins::ContractFigures naghshe_ins::shownContract() const
{
    // Snapshots the contract fields that showContract restores, so a register fill can be undone.
    return {prot_dat1->date(), prot_mablagh->text(), peymankar->currentText(), prot_tim->text(), prot_dat2->date(),
            tamin_loc->currentText(), tamin_sal->text()};
}

void naghshe_ins::showContract(const ContractFigures &c)
{
    prot_dat1->setDate(c.date1);
    prot_mablagh->setText(c.amount);
    showStoredValue(peymankar, c.contractor);
    prot_tim->setText(c.duration);
    prot_dat2->setDate(c.date2);
    showStoredValue(tamin_loc, c.creditSource);
    tamin_sal->setText(c.creditYear);
}

void naghshe_ins::contractChanged()
{
    // An edit takes nothing from the register, and nothing is said of a register that is not open.
    if (editedId_ != 0 || !dm().contracts().isOpen())
        return;
    std::optional<Row> found;
    // On a database error the fields stay and no warning is given.
    if (!showingDbErrors([&] {
            // Only a typed number found in the cached list is looked up in the register.
            if (const std::optional<QString> number = survey::registeredNumber(contractNumbers_, typedText(prot_no)))
                found = survey::registeredContract(dm().contracts(), *number);
        }))
        return;
    if (found) {
        // Only the first register fill takes the snapshot, so moving between two registered
        // numbers still restores what the user had before either.
        if (!beforeRegister_)
            beforeRegister_ = shownContract();
        const auto at = [&](const char *column) { return found->value(QLatin1String(column)).toString(); };
        showContract({at("pdate"), at("mablagh"), at("name"), at("ptime"), at("engheza"), at("etebar"),
                      survey::creditYear(at("salemali"))});
        return;
    }
    // What the register filled for an earlier number does not belong to this one.
    if (beforeRegister_) {
        showContract(*beforeRegister_);
        beforeRegister_.reset();
    }
    // An empty number gives no warning.
    if (!typedText(prot_no).isEmpty())
        ui().message(survey::unregisteredContractMessage, MessageKind::Warning);
}

void naghshe_ins::computeSmallness(bool initial)
{
    QLineEdit *target = initial ? zarib_kochaki1 : zarib_kochaki;
    target->setText(survey::smallnessCoefficient(typedText(initial ? masahat_por1 : masahat_por)));
    showHint(target, survey::smallnessHintTitle, survey::smallnessHintText);
}

void naghshe_ins::computeContractAmount()
{
    // When a figure is unreadable the amount stays as typed; the hint is shown either way.
    if (const std::optional<Money> amount = computedFee(true)) {
        prot_mablagh->setText(amount->plain());
        // Yellow marks an amount that was computed; startNew and startEdit clear the mark.
        prot_mablagh->setStyleSheet(QStringLiteral("background: yellow;"));
    }
    showHint(prot_mablagh, survey::feeHintTitle, survey::feeHintText);
}

void naghshe_ins::computeFee()
{
    if (const std::optional<Money> fee = computedFee(false))
        pardakhti->setText(fee->plain());
    showHint(pardakhti, survey::feeHintTitle, survey::feeHintText);
}

std::optional<Money> naghshe_ins::computedFee(bool initial)
{
    try {
        // The initial fee uses the fields ending in 1 and the final fee the unsuffixed ones;
        // prices, regional coefficient, equipment and GPS amount serve both.
        return survey::surveyFee({typedText(initial ? masahat_por1 : masahat_por), typedText(por_price),
                                  typedText(initial ? zarib_kochaki1 : zarib_kochaki),
                                  typedText(initial ? masahat_khali1 : masahat_khali), typedText(khali_price),
                                  typedText(zarib_mantaghe), typedText(initial ? zarib_sobat1 : zarib_sobat),
                                  typedText(tajhiz_mablagh), gps_mablagh->money()});
    } catch (const NumberError &e) {
        // A NumberError raised while the figures are read is shown as a warning and gives no fee,
        // leaving the target field unchanged.
        ui().message(e.text(), MessageKind::Warning);
        return std::nullopt;
    }
}

void naghshe_ins::chooseContractor()
{
    peymankar_list &picker = windows::get<peymankar_list>();
    // The picker is made 30 pixels narrower than this dialog.
    picker.resize(width() - 30, picker.height());
    const std::optional<PickedContractor> picked = picker.pick();
    if (!picked)
        return;
    contractor_->take(*picked);
    // A pick without a name leaves the contractor list as it was.
    if (picked->name)
        showStoredValue(peymankar, *picked->name);
}

void naghshe_ins::clearContractor()
{
    contractor_->clear();
    showStoredValue(peymankar, QString());
}

void naghshe_ins::startNew()
{
    // Zero marks a new project; contractChanged fills from the register only then.
    editedId_ = 0;
    beforeRegister_.reset();
    fillLists();
    form_->clear();
    village_->showPlace({});
    showingDbErrors([this] {
        const Db &db = dm().main();
        tajhiz_mablagh->setText(lookupFirst(db, QStringLiteral("مبلغ تجهيز")));
        gps_mablagh->setText(lookupFirst(db, QStringLiteral("مبلغ جي پي اس")));
    });
    // Coordinates start as the placeholders "X" and "Y".
    x->setText(QStringLiteral("X"));
    y->setText(QStringLiteral("Y"));
    // The numeric fields start at 0 and the final difficulty at 1, so the fee helpers can read
    // them before anything is typed.
    for (QLineEdit *zero : {jamiyat, masahat_por, por_price, masahat_khali, khali_price, zarib_kochaki, pardakhti,
                            jarime, masahat_por1, masahat_khali1, zarib_sobat1, zarib_kochaki1})
        zero->setText(QStringLiteral("0"));
    zarib_sobat->setText(QStringLiteral("1"));
    prot_mablagh->setStyleSheet(QString());
    // This also empties the contractor list and the picker's id and name.
    clearContractor();
    EntryForm::showButtons(ins_btn, edit_btn, true);
}

bool naghshe_ins::startEdit(const Row &listed)
{
    editedId_ = listed.value(QStringLiteral("id")).toLongLong();
    // When the row cannot be loaded, false is returned and the form is left as it was.
    const std::optional<Row> stored = guard_.loadOver(dm().main(), editedId_, listed);
    if (!stored)
        return false;
    const Row &project = *stored;
    beforeRegister_.reset();
    // The edit mode must not take contract figures from the register.
    EntryForm::showButtons(ins_btn, edit_btn, false);
    // The lists are refilled before showRecord, so the stored values have their entries to match.
    fillLists();
    village_->showRecord(*form_, project);
    prot_mablagh->setStyleSheet(QString());
    const qint64 contractor = project.value(QStringLiteral("peymankar_id")).toLongLong();
    // The stored name stays when the contractor's row is gone or of neither kind.
    QString name = project.value(QStringLiteral("peymankar")).toString();
    // A name found for the contractor's id replaces the stored one; no name keeps it.
    showingDbErrors([&] { name = survey::contractorNameOf(dm().main(), contractor).value_or(name); });
    contractor_->show(contractor, name);
    showStoredValue(peymankar, name);
    return true;
}

std::optional<RowValues> naghshe_ins::readable(const Db &db, const TypedTexts &t)
{
    // The place is checked first, then the typed texts are read into column values.
    if (!village_->acceptPlace(db))
        return std::nullopt;
    return form_->readAccepted([&] { return survey::readProject(t); });
}

bool naghshe_ins::registerProject()
{
    const Db &db = dm().main();
    survey::NewProject p;
    bool wantsStudy = false;
    const auto write = [&] {
        const TypedTexts t = typed();
        const std::optional<RowValues> values = readable(db, t);
        if (!values)
            return false;
        // The duplicate check runs before the study question, so a duplicate is never asked about;
        // registerNewProject may still report one.
        if (survey::projectExists(db, t)) {
            ui().message(survey::duplicateProjectMessage);
            return false;
        }
        // The question comes only after validation, and its answer decides whether a study row is
        // created.
        wantsStudy = ui().question(QStringLiteral("آيا ميخواهيد اطلاعات اين نقشه در بخش مطالعات نيز ثبت گردد؟"));
        p = survey::registerNewProject(db, t, *values, session().karbar, wantsStudy);
        if (p.duplicate)
            ui().message(survey::duplicateProjectMessage);
        return !p.duplicate;
    };
    // After a successful write the study message comes first, then saved carries the new row's id.
    return form_->saveAndClose(write, EntryForm::registeredText, [&] {
        if (p.studyTaken)
            ui().message(survey::duplicateStudyMessage);
        else if (wantsStudy)
            ui().message(QStringLiteral("نقشه در بخش مطالعات نيز ثبت شد"));
        emit saved(p.id);
    });
}

bool naghshe_ins::saveEdit()
{
    const Db &db = dm().main();
    const auto write = [&] {
        const TypedTexts t = typed();
        const std::optional<RowValues> values = readable(db, t);
        // guard_.save gets the edit write and a callback that reloads the form from a stored row
        // through startEdit.
        return values && guard_.save(
                             db, [&] { survey::editProject(db, editedId_, t, *values, session().karbar); },
                             [this](const Row &stored) { startEdit(stored); });
    };
    // saved carries the edited row's id, the same one startEdit set.
    return form_->saveAndClose(write, EntryForm::editedText, [this] { emit saved(editedId_); });
}

}  // namespace bv
