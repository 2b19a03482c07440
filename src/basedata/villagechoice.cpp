#include "villagechoice.h"

#include "abadiha.h"
#include "dm.h"
#include "entryform.h"
#include "widgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace bv {

namespace {
void whenCompleted(QComboBox *box, QObject *context, const std::function<void()> &complete)
{
    QObject::connect(box, &QComboBox::activated, context, complete);
    if (box->lineEdit())
        QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, context, complete);
}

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
    top_ = int(boxes.ostan ? VillageLevel::Province : VillageLevel::County);
    for (QComboBox *box : {boxes.ostan, boxes.city, boxes.bakhsh, boxes.dehestan, boxes.rosta})
        if (box)
            levels_ << box;
    for (int i = 0; i < levels_.size(); ++i)
        connect(levels_[i], &QComboBox::currentTextChanged, this, [this, i] { follow(i); });
    whenCompleted(levels_.back(), this, [this] { completeVillage(); });
    if (cod_)
        whenCompleted(cod_, this, [this] { completeCode(); });
}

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
        refillChoices(levels_[level], villageChoices(dm().main(), VillageLevel(top_ + level), placeAbove(level)));
    });
}

void VillageChoice::follow(int level)
{
    if (!quiet_ && level + 1 < levels_.size())
        refill(level + 1);
}

void VillageChoice::fillTop(bool codes)
{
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
    return texts.join(QLatin1Char('\n'));
}

void VillageChoice::remember()
{
    lookedUpVillage_ = placeKey();
    lookedUpCode_ = cod_ ? typedText(cod_) : QString();
    codeFromNames_ = lookedUpCode_;
}

void VillageChoice::showPlace(const VillagePlace &place)
{
    quiet_ = true;
    const std::optional<QString> parts[] = {place.ostan, place.city, place.bakhsh, place.dehestan, place.rosta};
    for (int i = 0; i < levels_.size(); ++i)
        setQuietly(levels_[i], parts[top_ + i].value_or(QString()));
    setQuietly(cod_, place.cod.value_or(QString()));
    quiet_ = false;
    fillLower();
    remember();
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
    const QString key = placeKey();
    if (key == lookedUpVillage_)
        return;
    // A code the person typed is not replaced by one found by names.
    if (cod_ && !typedText(cod_).isEmpty() && typedText(cod_) != codeFromNames_)
        return;
    lookedUpVillage_ = key;
    std::optional<Village> found;
    if (!showingDbErrors([&] { found = firstVillage(dm().main(), placeAbove(int(levels_.size()))); }))
        return;
    if (!found && options_.missingVillageEmpties)
        found = Village{};
    if (!found)
        return;
    setQuietly(cod_, found->cod);
    codeFromNames_ = lookedUpCode_ = found->cod;
    if (villageFound)
        villageFound(*found);
}

void VillageChoice::completeCode()
{
    if (quiet_ || !cod_ || !options_.lookUpCodes)
        return;
    const QString code = typedText(cod_);
    if (code == lookedUpCode_)
        return;
    Village found;
    if (!showingDbErrors([&] {
            if (!code.isEmpty())
                found = villageByCode(dm().main(), code).value_or(Village{});
        }))
        return;
    const QString province = options_.codeSetsProvince || levels_.size() < 5 ? found.ostan : typedText(levels_[0]);
    showPlace({.ostan = province, .city = found.city, .bakhsh = found.bakhsh, .dehestan = found.dehestan,
               .rosta = found.rosta, .cod = code});
    codeFromNames_.clear();
    if (codeFound)
        codeFound(found);
}

void VillageChoice::pickFromRegistry(bool emptyFilters)
{
    if (const std::optional<Village> v = pickVillage(emptyFilters); v && cod_) {
        setQuietly(cod_, v->cod);
        completeCode();
    }
}

bool VillageChoice::acceptProvince(const Db &db) const
{
    // Without a province box there is no province to disagree with the county.
    if (top_ != int(VillageLevel::Province)
        || provinceKnown(db, typedText(levels_[0]), typedText(levels_[1])))
        return true;
    ui().message(provinceMessage);
    return false;
}

}  // namespace bv
