/*
 * Links a chain of place combo boxes to the village registry. Each box but the last refills the
 * box below it when chosen or typed, and the village box and the code box look up a village when
 * completed. Boxes left null are dropped, so levels_ holds only the boxes given, top down, and
 * top_ is the VillageLevel of the first one; box i then stands for level top_ + i. quiet_ mutes
 * the handlers while showPlace writes the boxes. completedPlace_, shownCode_ and codeOrigin_
 * decide whether a lookup is repeated and whether the names may overwrite the code.
 */
#include "villagechoice.h"

#include "abadiha.h"
#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "widgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace bv {

namespace {
// Blocking the box's signals keeps the follow and completion handlers from firing on a
// programmatic write; a null box, such as a window with no code box, is ignored.
void setQuietly(QComboBox *box, const QString &text)
{
    if (!box)
        return;
    const QSignalBlocker block(box);
    box->setEditText(text);
}
}  // namespace

VillageChoice::VillageChoice(const Boxes &boxes, QObject *parent, Options options)
    : QObject(parent), cod_(boxes.cod), options_(options)
{
    // With no province box the city box becomes levels_[0], so top_ is County.
    top_ = int(boxes.ostan ? VillageLevel::Province : VillageLevel::County);
    for (QComboBox *box : {boxes.ostan, boxes.city, boxes.bakhsh, boxes.dehestan, boxes.rosta})
        if (box)
            levels_ << box;
    // Only the levels above the village refill a list below them; the village box looks up
    // instead.
    for (int i = 0; i + 1 < levels_.size(); ++i)
        whenChosenOrTyped(levels_[i], this, [this, i] { follow(i); });
    whenCompleted(levels_.back(), this, [this] { completeVillage(); });
    if (cod_)
        whenCompleted(cod_, this, [this] { completeCode(); });
}

// `parts` is indexed from the province, so top_ moves each box to its own slot. For example, with
// top_ at County and level 2, city and bakhsh come from levels_[0] and levels_[1], and ostan stays
// unset so it does not constrain the query.
VillagePlace VillageChoice::placeAbove(int level) const
{
    VillagePlace place;
    std::optional<QString> *parts[] = {&place.ostan, &place.city, &place.bakhsh, &place.dehestan, &place.rosta};
    for (int i = 0; i < level && i < levels_.size(); ++i)
        *parts[top_ + i] = typedText(levels_[i]);
    return place;
}

void VillageChoice::refill(int level)
{
    showingDbErrors([&] {
        QStringList choices = villageChoices(dm().main(), VillageLevel(top_ + level), placeAbove(level));
        // The county list is narrowed to the user's counties, which fillTop reads before it calls
        // refill(0).
        if (options_.userCounties && top_ + level == int(VillageLevel::County))
            choices = counties_.offered(choices);
        refillChoices(levels_[level], choices);
    });
}

void VillageChoice::follow(int level)
{
    // While showPlace writes the boxes, refills are skipped; it calls fillLower once at the end.
    if (!quiet_)
        refill(level + 1);
}

void VillageChoice::fillTop(bool codes)
{
    if (options_.userCounties)
        showingDbErrors([&] { counties_.read(dm().main(), session()); });
    refill(0);
    if (codes && cod_)
        showingDbErrors([&] { refillChoices(cod_, villageChoices(dm().main(), VillageLevel::Code)); });
}

void VillageChoice::fillLower()
{
    for (int level = 1; level < levels_.size(); ++level)
        refill(level);
}

QString VillageChoice::placeKey() const
{
    QStringList texts;
    for (QComboBox *box : levels_)
        texts << typedText(box);
    // Joining with a newline keeps places apart: "a"+"bc" and "ab"+"c" give different keys.
    return texts.join(QLatin1Char('\n'));
}

void VillageChoice::showCode(const QString &code, CodeOrigin origin)
{
    setQuietly(cod_, code);
    shownCode_ = code;
    codeOrigin_ = origin;
}

bool VillageChoice::codeIsClerks() const
{
    const QString code = typedText(cod_);
    // A code typed over the one shown is the clerk's too.
    return !code.isEmpty() && (codeOrigin_ == CodeOrigin::Clerk || code != shownCode_);
}

void VillageChoice::showPlace(const VillagePlace &place)
{
    quiet_ = true;
    const std::optional<QString> parts[] = {place.ostan, place.city, place.bakhsh, place.dehestan, place.rosta};
    for (int i = 0; i < levels_.size(); ++i)
        setQuietly(levels_[i], parts[top_ + i].value_or(QString()));
    // The code shown with a place counts as the clerk's, so a later name completion leaves it
    // alone.
    showCode(place.cod.value_or(QString()), CodeOrigin::Clerk);
    quiet_ = false;
    fillLower();
    // Recording the shown place means completing the same names again does not trigger a lookup.
    completedPlace_ = placeKey();
}

void VillageChoice::showRecord(EntryForm &form, const Row &record)
{
    form.show(record);
    showPlace(placeOf(record));
}

void VillageChoice::completeVillage()
{
    if (quiet_ || typedText(levels_.back()).isEmpty())
        return;
    // The clerk's code is looked past, so that the names are looked up once it is emptied.
    const QString place = placeKey();
    if (place == completedPlace_ || (cod_ && codeIsClerks()))
        return;
    // The key is stored before the query, so if the lookup fails the same names are not tried
    // again until the place changes.
    completedPlace_ = place;
    std::optional<Village> found;
    if (!showingDbErrors([&] { found = firstVillage(dm().main(), placeAbove(int(levels_.size()))); }))
        return;
    if (found) {
        showCode(found->cod, CodeOrigin::Names);
        if (villageFound)
            villageFound(*found);
        return;
    }
    // What the names looked up before goes with them.
    if (!cod_ || typedText(cod_).isEmpty())
        return;
    showCode(QString(), CodeOrigin::Clerk);
    if (villageFound)
        villageFound(Village{});
    ui().message(missingVillageMessage, MessageKind::Warning);
}

void VillageChoice::completeCode()
{
    if (quiet_ || !cod_)
        return;
    const QString code = typedText(cod_);
    // An unchanged code (for example, the one just shown) needs no lookup.
    if (code == shownCode_)
        return;
    if (!options_.lookUpCodes) {
        showCode(code, CodeOrigin::Clerk);
        return;
    }
    Village found;
    if (!showingDbErrors([&] {
            if (!code.isEmpty())
                found = villageByCode(dm().main(), code).value_or(Village{});
        }))
        return;
    // A province box exists only when levels_ has all five boxes; if the code is not meant to set
    // the province, the typed province is kept.
    const QString province = options_.codeSetsProvince || levels_.size() < 5 ? found.ostan : typedText(levels_[0]);
    showPlace({.ostan = province, .city = found.city, .bakhsh = found.bakhsh, .dehestan = found.dehestan,
               .rosta = found.rosta, .cod = code});
    if (codeFound)
        codeFound(found);
}

void VillageChoice::pickFromRegistry(bool emptyFilters)
{
    if (const std::optional<Village> v = pickVillage(emptyFilters); v && cod_) {
        // The code is written quietly and then handled as if the clerk had completed it; if it
        // equals shownCode_, nothing more happens.
        setQuietly(cod_, v->cod);
        completeCode();
    }
}

bool VillageChoice::acceptPlace(const Db &db) const
{
    // Without a province box there is no province to disagree with the county.
    if (top_ == int(VillageLevel::Province) && !provinceKnown(db, typedText(levels_[0]), typedText(levels_[1]))) {
        ui().message(provinceMessage);
        return false;
    }
    // County minus top_ selects the city box in both layouts: index 1 with a province box, index 0
    // without one.
    return !options_.userCounties || counties_.accept(typedText(levels_[int(VillageLevel::County) - top_]));
}

}  // namespace bv
