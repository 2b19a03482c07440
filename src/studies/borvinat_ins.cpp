/*
 * Builds the study entry dialog from the field list in study::studyFields and binds each input to
 * its column through EntryForm. The same dialog serves three modes. startNew empties it. startEdit
 * loads a stored row under RowGuard and records its id. startCopy prefills a new record from an
 * existing one. Focusing either fee field recomputes it through the study fee rules. The village
 * chooser fills household, population and coordinates as a village or code is found. registerStudy
 * and saveEdit validate through checked, write through the study record functions and emit saved
 * with the row id.
 */
#include "borvinat_ins.h"

#include "borvinat_fee.h"
#include "borvinat_record.h"
#include "dateedit.h"
#include "dm.h"
#include "interaction.h"
#include "job_contractor.h"
#include "lookuplists.h"
#include "peymankaran_list.h"
#include "session.h"
#include "entryform.h"
#include "villagechoice.h"
#include "widgets.h"
#include "windows.h"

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
// Fields shown yellow while they have the focus.
const QStringList highlighted = {"cod",     "X",      "Y",      "city",       "bakhsh", "dehestan",
                                 "rosta",   "khanevar", "jamiyat", "majmoe", "etebar_sal", "masahat"};

// Where Enter moves the focus.
const QStringList enterOrder = {"cod",         "X",           "Y",           "city",          "bakhsh",
                                "dehestan",    "rosta",       "khanevar",    "khanevar_p",    "jamiyat",
                                "jamiyat_p",   "majmoe",      "masahat",     "masahat_m",     "masahat_p",
                                "masahat_z_m", "masahat_z_p", "masahat_k_k_p", "masahat_k_m_p", "masahat_t",
                                "masahat_b_m", "masahat_b_p", "roshd",       "etebar_sal",    "tamin_loc"};

// The inputs a new record shows as "0".
const QStringList zeroed = {"prot_mablagh", "tarh_emtiyaz", "gis_emtiyaz", "arzyabi_emtiyaz", "prot_mablagh_binofoz",
                            "checklist_nahaei_emtiyaz", "gis_emtiyaz2", "khanevar_p", "jamiyat_p", "masahat_m",
                            "masahat_p", "masahat_z_m", "masahat_z_p", "masahat_k_k_p", "masahat_k_m_p", "masahat_t",
                            "masahat_b_m", "masahat_b_p", "roshd"};

// The groups of the window by their first column.
const std::vector<std::pair<const char *, QString>> groupStarts = {
    {"ostan", QStringLiteral("مشخصات روستا")},
    {"etebar_sal", QStringLiteral("اعتبار، طرح و مشاوران")},
    {"tarh_tahvil_dat1", QStringLiteral("مراحل طرح")},
    {"khanevar_p", QStringLiteral("ارقام موجود و پيشنهادي")},
};

// Only the X and Y columns get a hint; any other column gets an empty string, and the caller then
// leaves the caption plain.
QString coordinateHint(const char *column)
{
    if (qstrcmp(column, "X") == 0)
        return QStringLiteral("Longitude");
    if (qstrcmp(column, "Y") == 0)
        return QStringLiteral("Latitude");
    return {};
}
}  // namespace

borvinat_ins::borvinat_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("borvinat_ins"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش مطالعات"));
    // The contractor helper shares guard_ and the contractor labels, so picking or clearing a
    // contractor goes through it and through no other code in this file.
    contractor_ = new JobContractor(this, guard_, peymankar_name, peymankar_id, Label14, Label15);

    form_ = new EntryForm(this, QStringLiteral("borvinat"), &guard_);
    auto *columns = new QGridLayout;
    QGridLayout *grid = nullptr;
    int placed = 0;
    // Fields are laid out in list order. A new group box opens whenever a field's column matches a
    // group start, so every visible field must come after one of those starts, or grid is still
    // null when it is used.
    for (const study::StudyField &f : study::studyFields()) {
        for (const auto &[start, title] : groupStarts)
            if (qstrcmp(f.column, start) == 0) {
                auto *box = new QGroupBox(title, this);
                grid = new QGridLayout(box);
                // Boxes fill two per row: the third box, placed when the layout holds 2, lands in
                // row 1, column 0.
                columns->addWidget(box, int(columns->count()) / 2, int(columns->count()) % 2);
                placed = 0;
            }
        // The group check runs before this skip, so a hidden field can still open a group.
        if (f.kind == study::FieldKind::Hidden)
            continue;
        const QString column = QLatin1String(f.column);
        QWidget *input = nullptr;
        switch (f.kind) {
        case study::FieldKind::Combo: input = form_->choice(column); break;
        case study::FieldKind::Status: input = form_->choice(column, study::statusChoices, false); break;
        case study::FieldKind::Date: input = form_->date(column); break;
        default: {
            QLineEdit *e = form_->text(column);
            // Year fields keep a text box but accept exactly four digits through the mask.
            e->setReadOnly(f.kind == study::FieldKind::ReadOnly);
            if (f.kind == study::FieldKind::Year)
                e->setInputMask(QStringLiteral("0000"));
            input = e;
            break;
        }
        }
        form_->setCaption(input, f.label);
        auto *caption = new ClickLabel(f.label, this);
        // The coordinates carry a small English caption under their labels.
        if (const QString hint = coordinateHint(f.column); !hint.isEmpty())
            caption->setText(f.label + QStringLiteral("<br><small>") + hint + QStringLiteral("</small>"));
        // A date's caption clears it, except the extension's.
        if (auto *d = qobject_cast<JalaliDateEdit *>(input); d && column != QLatin1String("tamdid_dat"))
            connect(caption, &ClickLabel::clicked, d, [d] { d->setDate(emptyDateMask); });
        // Each field takes two grid cells, so two fields share a row. Example: the fourth field
        // (placed 3) sits in row 1, caption in column 2 and input in column 3.
        grid->addWidget(caption, placed / 2, (placed % 2) * 2);
        grid->addWidget(input, placed / 2, (placed % 2) * 2 + 1);
        ++placed;
    }
    // Casts the form's input for a column to the member's own pointer type. An input of another
    // widget type leaves the member null.
    auto take = [this](auto *&member, const char *name) {
        member = qobject_cast<std::remove_reference_t<decltype(member)>>(form_->box(QLatin1String(name)));
    };
    take(ostan, "ostan"); take(city, "city"); take(bakhsh, "bakhsh"); take(dehestan, "dehestan");
    take(rosta, "rosta"); take(khanevar, "khanevar"); take(cod, "cod"); take(x, "X"); take(y, "Y");
    take(jamiyat, "jamiyat"); take(majmoe, "majmoe"); take(etebar_sal, "etebar_sal"); take(tamin_loc, "tamin_loc");
    take(movafeghat_dat, "movafeghat_dat"); take(tarh_typ, "tarh_typ");
    take(naghshe_moshaver_name, "naghshe_moshaver_name"); take(naghshe_tahvil_dat2, "naghshe_tahvil_dat2");
    take(tarh_moshaver_name, "tarh_moshaver_name"); take(taeid_dat, "taeid_dat");
    take(taeid_paper_no, "taeid_paper_no"); take(tarh_prot_dat, "tarh_prot_dat");
    take(moshaver_prot_no, "moshaver_prot_no"); take(prot_mablagh, "prot_mablagh");
    take(prot_mablagh_binofoz, "prot_mablagh_binofoz"); take(amel4, "amel4");
    take(tarh_tahvil_dat1, "tarh_tahvil_dat1"); take(check_list_dat2, "check_list_dat2");
    take(arzyabi_dat, "arzyabi_dat"); take(tarh_emtiyaz, "tarh_emtiyaz"); take(jalase_city_dat, "jalase_city_dat");
    take(gis_dat, "gis_dat"); take(gis_emtiyaz, "gis_emtiyaz"); take(gis_emtiyaz2, "gis_emtiyaz2");
    take(komitefani_dat1, "komitefani_dat1"); take(tarh_tasvib_dat, "tarh_tasvib_dat");
    take(komitefani_dat3, "komitefani_dat3"); take(komitefani_dat4, "komitefani_dat4");
    take(arzyabi_emtiyaz, "arzyabi_emtiyaz"); take(jalase_tasvib_dat, "jalase_tasvib_dat");
    take(checklist_nahaei_dat, "checklist_nahaei_dat"); take(checklist_nahaei_emtiyaz, "checklist_nahaei_emtiyaz");
    take(ejra_checklist_dat, "ejra_checklist_dat"); take(ejra_emtiyaz, "ejra_emtiyaz");
    take(asnad_tahvil_dat, "asnad_tahvil_dat"); take(farmandari_dat, "farmandari_dat");
    take(tehran_ersal_dat, "tehran_ersal_dat"); take(status, "status"); take(tamdid_dat, "tamdid_dat");
    take(khanevar_p, "khanevar_p"); take(jamiyat_p, "jamiyat_p"); take(mojaz, "mojaz"); take(masahat, "masahat");
    take(masahat_m, "masahat_m"); take(masahat_p, "masahat_p"); take(masahat_z_m, "masahat_z_m");
    take(masahat_z_p, "masahat_z_p"); take(masahat_k_k_p, "masahat_k_k_p"); take(masahat_k_m_p, "masahat_k_m_p");
    take(masahat_t, "masahat_t"); take(masahat_b_m, "masahat_b_m"); take(masahat_b_p, "masahat_b_p");
    take(roshd, "roshd");
    // Made after the fields, so that Tab reaches them last.
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerStudy(); });
    edit_btn = pushButton(QStringLiteral("ويرايش"), this, [this] { saveEdit(); });
    // Both buttons sit in the bottom row beside the contractor labels; setMode shows whichever one
    // the current mode needs.
    auto *links = rowOf({Label14, peymankar_name, Label15, stretch, ins_btn, edit_btn});
    columnOf({columns, links}, this);

    QList<QWidget *> chain, yellow;
    for (const QString &column : enterOrder)
        chain << form_->box(column);
    for (const QString &column : highlighted)
        yellow << form_->box(column);
    // Enter walks through enterOrder's inputs in that order, and the highlighted ones turn yellow
    // while focused.
    form_->enterChain(chain);
    form_->highlight(yellow);
    // The with-influence fee is computed for prot_mablagh and the without-influence fee for
    // prot_mablagh_binofoz; computeFee tells them apart by the pointer.
    form_->computeOnEntry(prot_mablagh, [this] { computeFee(prot_mablagh); });
    form_->computeOnEntry(prot_mablagh_binofoz, [this] { computeFee(prot_mablagh_binofoz); });
    village_ = new VillageChoice({ostan, city, bakhsh, dehestan, rosta, cod}, this,
                                 {.codeSetsProvince = false, .userCounties = true});
    // A village picked from the lists and one found from a typed code fill the same four inputs.
    village_->villageFound = village_->codeFound = [this](const Village &v) {
        khanevar->setText(v.khanevar);
        jamiyat->setText(v.jamiyat);
        x->setText(v.x);
        y->setText(v.y);
    };
    // Clicking the two contractor labels picks or clears the consultant, and tarh_moshaver_name is
    // kept in step with the choice.
    connect(Label14, &ClickLabel::clicked, this, &borvinat_ins::chooseContractor);
    connect(Label15, &ClickLabel::clicked, this, &borvinat_ins::clearContractor);
}

void borvinat_ins::computeFee(QLineEdit *field)
{
    // Database errors are reported by showingDbErrors, while an unreadable typed number surfaces
    // as NumberError and is caught here instead.
    try {
        showingDbErrors([&] {
            const Db &db = dm().main();
            // The village coefficients come from the typed code. A blank or unknown code gives
            // default coefficients, which then flow into the fee.
            const study::VillageCoefficients village = study::villageCoefficients(db, typedText(cod));
            const std::optional<QString> fee = study::studyFee(
                {typedText(tarh_typ), typedText(masahat), typedText(jamiyat), study::adjustmentCoefficient(db),
                 village.remoteness, village.province},
                field == prot_mablagh ? study::FeeKind::WithInfluence : study::FeeKind::WithoutInfluence);
            // When the adjustment or the area does not read as a number, a warning is shown and
            // the field keeps its previous text.
            if (!fee) {
                ui().message(study::feeErrorMessage, MessageKind::Warning);
                return;
            }
            field->setText(*fee);
        });
    } catch (const NumberError &e) {
        ui().message(e.text(), MessageKind::Warning);
    }
}

void borvinat_ins::fillLists()
{
    // The village lists are filled first. The two lookup lists are read from the database and
    // refilled on every mode change, so newly added items appear.
    village_->fillTop();
    showingDbErrors([this] {
        const Db &db = dm().main();
        refillChoices(tamin_loc, lookupItemsSorted(db, QStringLiteral("محل تامين اعتبار")));
        refillChoices(tarh_typ, lookupItemsSorted(db, QStringLiteral("انواع طرح")));
    });
}

void borvinat_ins::chooseContractor()
{
    const std::optional<PickedContractor> picked = windows::get<peymankaran_list>().pick();
    if (!picked)
        return;
    contractor_->take(*picked);
    tarh_moshaver_name->setText(contractor_->name());
}

void borvinat_ins::clearContractor()
{
    contractor_->clear();
    // The displayed consultant name is cleared along with the helper's stored contractor, so the
    // two never disagree.
    tarh_moshaver_name->clear();
}

void borvinat_ins::setMode(bool registering)
{
    EntryForm::showButtons(ins_btn, edit_btn, registering);
    // Clears the yellow background that startCopy puts on etebar_sal.
    etebar_sal->setStyleSheet(QString());
}

void borvinat_ins::startNew()
{
    // An id of 0 marks a registration, not an edit.
    editedId_ = 0;
    setMode(true);
    fillLists();
    // The form is cleared first, so the zeros written below are the ones left showing.
    form_->clear();
    village_->showPlace({});
    for (const QString &column : zeroed)
        static_cast<QLineEdit *>(form_->box(column))->setText(QStringLiteral("0"));
    clearContractor();
}

void borvinat_ins::showRow(const Row &study)
{
    fillLists();
    village_->showRecord(*form_, study);
    const qint64 contractor = study.value(QStringLiteral("peymankar_id")).toLongLong();
    // If the contractor lookup fails, the default JobContractor::noName is shown.
    QString name = JobContractor::noName;
    showingDbErrors([&] { name = study::contractorLabel(dm().main(), contractor); });
    contractor_->show(contractor, name);
}

bool borvinat_ins::startEdit(const Row &study)
{
    // The id is recorded before loading, so a refused load still leaves editedId_ set to it.
    editedId_ = study.value(QStringLiteral("id")).toLongLong();
    // loadOver reads the stored row; an empty result means the study can no longer be edited and
    // the window stays in its previous mode.
    const std::optional<Row> stored = guard_.loadOver(dm().main(), editedId_, study);
    if (!stored)
        return false;
    setMode(false);
    showRow(*stored);
    return true;
}

void borvinat_ins::startCopy(const Row &study)
{
    // The copy is saved as a new row because editedId_ is 0 and the register button is the one
    // shown.
    editedId_ = 0;
    setMode(true);
    showRow(study);
    // A new year starts its own workflow.
    gis_emtiyaz2->setText(QStringLiteral("0"));
    // These four inputs belong to the old year's workflow and are reset; every other value of the
    // source study is kept.
    showStoredValue(status, QString());
    tamdid_dat->setDate(emptyDateMask);
    mojaz->clear();
    etebar_sal->setFocus();
    etebar_sal->setStyleSheet(QStringLiteral("background: yellow;"));
}

TypedTexts borvinat_ins::typed() const
{
    TypedTexts t = form_->typed();
    // Adds the contractor's columns to the typed texts so they are written with the study.
    contractor_->addTo(t, false);
    return t;
}

std::optional<RowValues> borvinat_ins::checked(const TypedTexts &t)
{
    // The place is checked against the database before the other fields; a refusal there stops the
    // check.
    if (!village_->acceptPlace(dm().main()))
        return std::nullopt;
    return form_->readAccepted([&] { return study::readStudy(t); });
}

bool borvinat_ins::registerStudy()
{
    const TypedTexts t = typed();
    qint64 id = 0;
    const Db &db = dm().main();
    // id is filled in only by the insert callback and is read by the closing callback after a
    // successful write.
    return form_->saveAndClose(
        [&] {
            const std::optional<RowValues> values = checked(t);
            // insertNew runs the duplicate check first. When studyExists finds a match,
            // duplicateStudyMessage is shown and nothing is inserted.
            return values && EntryForm::insertNew(
                                 db, QStringLiteral("borvinat"), {}, [&] { return study::studyExists(db, t); },
                                 [&] { id = study::registerStudy(db, t, *values, session().karbar); },
                                 study::duplicateStudyMessage);
        },
        EntryForm::registeredText, [&] { emit saved(id); });
}

bool borvinat_ins::saveEdit()
{
    const TypedTexts t = typed();
    const Db &db = dm().main();
    return form_->saveAndClose(
        [&] {
            const std::optional<RowValues> values = checked(t);
            // If the stored row changed since it was loaded, the guard passes the current row back
            // and the window reopens it through startEdit.
            return values && guard_.save(
                                 db, [&] { study::editStudy(db, editedId_, t, *values, session().karbar); },
                                 [this](const Row &stored) { startEdit(stored); });
        },
        EntryForm::editedText, [this] { emit saved(editedId_); });
}

}  // namespace bv
