/*
 * Builds the entry window of one village on an EntryForm bound to "abadiha", with six cascading
 * lists (province down to village code) and seven number edits. A choice or typed text in one list
 * goes through levelChanged with that list's level, which refills the list below from the registry
 * and empties the lists further down; at the code level it copies a found village's details
 * instead. startNew and startEdit set editedId_ and which save button shows, and startEdit also
 * loads the stored row into guard_, which updateVillage relies on when it saves. Both save buttons
 * go through save, which turns the write's result into a message, a closed window and the saved
 * signal.
 */
#include "abadiha_ins.h"

#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "session.h"
#include "widgets.h"
#include "xlsxexport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace bv {

namespace {
// Replaces the items and leaves nothing selected and no edit text, so a choice from before the
// refill does not stay visible.
void setChoices(QComboBox *box, const QStringList &items)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}
}  // namespace

abadiha_ins::abadiha_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("abadiha_ins"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش آبادي"));

    form_ = new EntryForm(this, QStringLiteral("abadiha"), &guard_);
    EntryForm &f = *form_;
    // Level lists refuse typed entries as new items, so a typed text never joins the list taken
    // from the registry.
    auto level = [&](const char *column) {
        QComboBox *box = f.choice(QLatin1String(column));
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    // Number edits run left to right so digits and signs read in their usual order inside the
    // right-to-left form.
    auto number = [&](const char *column) {
        QLineEdit *box = f.text(QLatin1String(column));
        box->setLayoutDirection(Qt::LeftToRight);
        return box;
    };
    QGroupBox *fields = f.group(QString(),
                                {{QStringLiteral("استان"), ostan = level("ostan")},
                                 {QStringLiteral("شهرستان"), city = level("city")},
                                 {QStringLiteral("بخش"), bakhsh = level("bakhsh")},
                                 {QStringLiteral("دهستان"), dehestan = level("dehestan")},
                                 {QStringLiteral("روستا"), rosta = level("rosta")},
                                 {QStringLiteral("کد آبادي"), cod = level("cod")},
                                 {QStringLiteral("خانوار"), khanevar = number("khanevar")},
                                 {QStringLiteral("جمعيت"), jamiyat = number("jamiyat")},
                                 {QStringLiteral("ضريب منطقه"), zarib = number("zarib")},
                                 {QStringLiteral("ضريب استان"), zaribmantaghe = number("zaribmantaghe")},
                                 {QStringLiteral("ضريب دوري"), zaribdori = number("zaribdori")},
                                 {QStringLiteral("طول جغرافيايي (X)"), x = number("x")},
                                 {QStringLiteral("عرض جغرافيايي (Y)"), y = number("y")}},
                                1);
    // The code box comes from level() rather than number(), so it gets its left-to-right direction
    // here.
    cod->setLayoutDirection(Qt::LeftToRight);
    // The coordinates carry a small English hint after their boxes.
    auto *grid = static_cast<QGridLayout *>(fields->layout());
    // Each hint goes in the grid column just right of its coordinate box, found through the box's
    // own grid position.
    for (auto [input, hintText] : {std::pair{x, "Longitude"}, std::pair{y, "Latitude"}}) {
        auto *hint = new QLabel(QLatin1String(hintText), fields);
        hint->setStyleSheet(QStringLiteral("font-size: 7pt; color: gray;"));
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(input), &row, &column, &rows, &columns);
        grid->addWidget(hint, row, column + 1);
    }
    // The province and county captions refresh and export the coordinates.
    Label1 = f.captionOf(ostan);
    Label2 = f.captionOf(city);
    Label1->setCursor(Qt::PointingHandCursor);
    Label2->setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    // The first returned button runs insertVillage and the second runs updateVillage; startNew and
    // startEdit choose which one shows.
    std::tie(ins_btn, edit_btn) = EntryForm::saveButtons(
        layout, [this] { insertVillage(); }, [this] { updateVillage(); });

    // Only what the user chooses or types, once completed, moves the cascade;
    // texts the window sets itself do not.
    const QList<std::pair<QComboBox *, void (abadiha_ins::*)()>> steps = {
        {ostan, &abadiha_ins::ostanChanged},       {city, &abadiha_ins::cityChanged},
        {bakhsh, &abadiha_ins::bakhshChanged},     {dehestan, &abadiha_ins::dehestanChanged},
        {rosta, &abadiha_ins::rostaChanged},       {cod, &abadiha_ins::codChanged}};
    // Each pair binds a list to the step for its level through a pointer to member, so the six
    // connections share one loop.
    for (const auto &[box, step] : steps)
        whenChosenOrTyped(box, this, [this, step] { (this->*step)(); });
    connect(Label1, &ClickLabel::clicked, this, &abadiha_ins::refreshCoordinates);
    connect(Label2, &ClickLabel::clicked, this, &abadiha_ins::exportCoordinates);
}

// All six lists are emptied before the form is cleared. Only the province list is then refilled,
// because every lower list depends on a place chosen above it.
void abadiha_ins::clearInputs()
{
    for (QComboBox *box : {ostan, city, bakhsh, dehestan, rosta, cod})
        setChoices(box, {});
    form_->clear();
    // The province list is refilled inside showingDbErrors, so a database error leaves it empty
    // instead of ending the call.
    showingDbErrors([&] { setChoices(ostan, villageChoices(dm().main(), VillageLevel::Province)); });
}

void abadiha_ins::startNew()
{
    // An id of 0 marks register mode; typed() hands it on to Village::fromValues.
    editedId_ = 0;
    clearInputs();
    EntryForm::showButtons(ins_btn, edit_btn, true);
}

bool abadiha_ins::startEdit(const Village &listed)
{
    // The id is kept even when the load fails and false is returned.
    editedId_ = listed.id;
    // Shown as stored now, and remembered for the save; as listed when it cannot be read.
    const std::optional<Row> stored = guard_.loadOver(dm().main(), listed.id, {});
    if (!stored)
        return false;
    Row shown = *stored;
    // Filling the empty row assumes listed.values() follows the order of villageColumns(); each
    // value is stored under its column name in lower case, as the form keys its inputs.
    if (shown.isEmpty())
        for (int i = 0; i < villageColumns().size(); ++i)
            shown.insert(villageColumns()[i].toLower(), listed.values()[i]);
    // clearInputs also empties the form, so it has to run before form_->show fills the inputs
    // again.
    clearInputs();
    // The lists along the village's own place, so a level can be re-chosen.
    const VillagePlace place = placeOf(shown);
    // The county, district, rural district and village lists are filled along the stored place so
    // each level can be chosen again. The code list stays empty until a village is chosen.
    showingDbErrors([&] {
        const Db &db = dm().main();
        setChoices(city, villageChoices(db, VillageLevel::County, {.ostan = place.ostan}));
        setChoices(bakhsh, villageChoices(db, VillageLevel::District, {.ostan = place.ostan, .city = place.city}));
        setChoices(dehestan, villageChoices(db, VillageLevel::RuralDistrict,
                                            {.ostan = place.ostan, .city = place.city, .bakhsh = place.bakhsh}));
        setChoices(rosta, villageChoices(db, VillageLevel::Village,
                                         {.ostan = place.ostan, .city = place.city, .bakhsh = place.bakhsh,
                                          .dehestan = place.dehestan}));
    });
    form_->show(shown);
    EntryForm::showButtons(ins_btn, edit_btn, false);
    return true;
}

Village abadiha_ins::typed() const
{
    // The texts are collected in villageColumns() order, which Village::fromValues expects.
    const TypedTexts t = form_->typed();
    QStringList values;
    for (const QString &column : villageColumns())
        values << t.value(column.toLower());
    return Village::fromValues(values, editedId_);
}

// Level runs from 0 (province) to 5 (code). The texts of levels 0 to `level` make up the place,
// and the deeper parts stay nullopt.
void abadiha_ins::levelChanged(int level)
{
    const QComboBox *boxes[] = {ostan, city, bakhsh, dehestan, rosta, cod};
    VillagePlace place;
    std::optional<QString> *parts[] = {&place.ostan, &place.city, &place.bakhsh, &place.dehestan, &place.rosta,
                                       &place.cod};
    for (int i = 0; i <= level; ++i)
        *parts[i] = typedText(boxes[i]);
    showingDbErrors([&] {
        const Db &db = dm().main();
        if (level == 5) {
            const std::optional<Village> found = firstVillage(db, place);
            if (!found)
                return;
            khanevar->setText(found->khanevar);
            zarib->setText(found->zarib);
            x->setText(found->x);
            y->setText(found->y);
            jamiyat->setText(found->jamiyat);
            zaribmantaghe->setText(found->zaribMantaghe);
            zaribdori->setText(found->zaribDori);
            return;
        }
        // lower[i] is the box one level below boxes[i]. For level 2 (district), the loop empties
        // lower[3] and lower[4] (village and code), then lower[2], the rural district, gets the
        // VillageLevel(3) list.
        QComboBox *lower[] = {city, bakhsh, dehestan, rosta, cod};
        for (int i = level + 1; i < 5; ++i)
            setChoices(lower[i], {});
        const QStringList next = villageChoices(db, VillageLevel(level + 1), place);
        setChoices(lower[level], next);
        // A village with exactly one code gets it selected. Because the window sets it, the
        // cascade does not move and the details stay unfilled.
        if (level == 4 && next.size() == 1)
            cod->setCurrentIndex(0);
    });
}

void abadiha_ins::ostanChanged() { levelChanged(0); }
void abadiha_ins::cityChanged() { levelChanged(1); }
void abadiha_ins::bakhshChanged() { levelChanged(2); }
void abadiha_ins::dehestanChanged() { levelChanged(3); }
void abadiha_ins::rostaChanged() { levelChanged(4); }
void abadiha_ins::codChanged() { levelChanged(5); }

// The write reports three ways: nullopt means the clerk was already told and nothing was written,
// an empty text means success, and any other text is a refusal that is shown while the window
// stays open.
void abadiha_ins::save(const std::function<std::optional<QString>()> &write, const QString &done)
{
    form_->saveAndClose(
        [&] {
            const std::optional<QString> refusal = write();
            if (refusal && !refusal->isEmpty())
                ui().message(*refusal);
            return refusal && refusal->isEmpty();
        },
        done, [this] { emit saved(); });
}

void abadiha_ins::insertVillage()
{
    // Typed input that the form rejects stops the save before the registry is touched.
    if (!form_->acceptTyped())
        return;
    save([this] { return registerVillage(dm().main(), typed(), session().karbar); }, QStringLiteral("ثبت شد"));
}

void abadiha_ins::updateVillage()
{
    if (!form_->acceptTyped())
        return;
    save(
        [this]() -> std::optional<QString> {
            const Db &db = dm().main();
            QString refusal;
            // A refused guard_.save gives nullopt, which leaves the window open without a further
            // message. On its conflict path, startEdit reloads the stored row by editedId_ alone,
            // so the clerk sees the current values before saving again.
            if (!guard_.save(
                    db, [&] { refusal = editVillage(db, editedId_, typed(), session().karbar); },
                    [this](const Row &) {
                        Village stored;
                        stored.id = editedId_;
                        startEdit(stored);
                    }))
                return std::nullopt;
            return refusal;
        },
        QStringLiteral("ويرايش انجام شد"));
}

void abadiha_ins::refreshCoordinates()
{
    showingDbErrors([&] { refreshVillageCoordinates(dm().main()); });
}

void abadiha_ins::exportCoordinates()
{
    showingDbErrors([&] { exportList(villageCoordinateRows(dm().main()), villageExportHeadings()); });
}

}  // namespace bv
