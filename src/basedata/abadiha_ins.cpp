#include "abadiha_ins.h"

#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "session.h"
#include "widgets.h"
#include "xlsxexport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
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
    for (QComboBox **level : {&ostan, &city, &bakhsh, &dehestan, &rosta, &cod}) {
        *level = new QComboBox(this);
        (*level)->setEditable(true);
        (*level)->setInsertPolicy(QComboBox::NoInsert);
    }
    for (QLineEdit **number : {&khanevar, &zarib, &x, &y, &jamiyat, &zaribmantaghe, &zaribdori}) {
        *number = new QLineEdit(this);
        (*number)->setLayoutDirection(Qt::LeftToRight);
    }
    // Bound in the registry's column order.
    const QList<QWidget *> inOrder = {ostan, city, bakhsh, dehestan, rosta, khanevar, zarib,
                                      x, y, cod, jamiyat, zaribmantaghe, zaribdori};
    for (int i = 0; i < inOrder.size(); ++i)
        f.bind(inOrder[i], villageColumns()[i].toLower());
    cod->setLayoutDirection(Qt::LeftToRight);
    ins_btn = new QPushButton(QStringLiteral("ثبت"), this);
    edit_btn = new QPushButton(QStringLiteral("ويرايش"), this);
    Label1 = new ClickLabel(QStringLiteral("استان"), this);
    Label2 = new ClickLabel(QStringLiteral("شهرستان"), this);
    Label1->setCursor(Qt::PointingHandCursor);
    Label2->setCursor(Qt::PointingHandCursor);

    auto *form = new QGridLayout;
    int row = 0;
    auto add = [&](QLabel *label, QWidget *input) {
        f.setCaption(input, label->text());
        form->addWidget(label, row, 0);
        form->addWidget(input, row++, 1);
    };
    add(Label1, ostan);
    add(Label2, city);
    add(new QLabel(QStringLiteral("بخش"), this), bakhsh);
    add(new QLabel(QStringLiteral("دهستان"), this), dehestan);
    add(new QLabel(QStringLiteral("روستا"), this), rosta);
    add(new QLabel(QStringLiteral("کد آبادي"), this), cod);
    add(new QLabel(QStringLiteral("خانوار"), this), khanevar);
    add(new QLabel(QStringLiteral("جمعيت"), this), jamiyat);
    add(new QLabel(QStringLiteral("ضريب منطقه"), this), zarib);
    add(new QLabel(QStringLiteral("ضريب استان"), this), zaribmantaghe);
    add(new QLabel(QStringLiteral("ضريب دوري"), this), zaribdori);
    for (auto [input, caption, small] : {std::tuple{x, "طول جغرافيايي (X)", "Longitude"},
                                         std::tuple{y, "عرض جغرافيايي (Y)", "Latitude"}}) {
        auto *hint = new QLabel(QString::fromLatin1(small), this);
        hint->setStyleSheet(QStringLiteral("font-size: 7pt; color: gray;"));
        f.setCaption(input, QString::fromUtf8(caption));
        form->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        form->addWidget(input, row, 1);
        form->addWidget(hint, row++, 2);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ins_btn);
    buttons->addWidget(edit_btn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Only what the user chooses or types moves the cascade; texts the window
    // sets itself do not.
    const QList<std::pair<QComboBox *, void (abadiha_ins::*)()>> steps = {
        {ostan, &abadiha_ins::ostanChanged},       {city, &abadiha_ins::cityChanged},
        {bakhsh, &abadiha_ins::bakhshChanged},     {dehestan, &abadiha_ins::dehestanChanged},
        {rosta, &abadiha_ins::rostaChanged},       {cod, &abadiha_ins::codChanged}};
    for (const auto &[box, step] : steps) {
        connect(box, &QComboBox::activated, this, step);
        connect(box->lineEdit(), &QLineEdit::textEdited, this, step);
    }
    connect(ins_btn, &QPushButton::clicked, this, &abadiha_ins::insertVillage);
    connect(edit_btn, &QPushButton::clicked, this, &abadiha_ins::updateVillage);
    connect(Label1, &ClickLabel::clicked, this, &abadiha_ins::refreshCoordinates);
    connect(Label2, &ClickLabel::clicked, this, &abadiha_ins::exportCoordinates);
}

void abadiha_ins::clearInputs()
{
    for (QComboBox *box : {ostan, city, bakhsh, dehestan, rosta, cod})
        setChoices(box, {});
    form_->clear();
    showingDbErrors([&] { setChoices(ostan, villageChoices(dm().main(), VillageLevel::Province)); });
}

void abadiha_ins::startNew()
{
    editedId_ = 0;
    clearInputs();
    EntryForm::showButtons(ins_btn, edit_btn, true);
}

void abadiha_ins::startEdit(const Village &listed)
{
    editedId_ = listed.id;
    // Shown as stored now, and remembered for the save; as listed when it is gone.
    Row shown = guard_.loadOver(dm().main(), listed.id, {});
    if (shown.isEmpty())
        for (int i = 0; i < villageColumns().size(); ++i)
            shown.insert(villageColumns()[i].toLower(), listed.values()[i]);
    clearInputs();
    // The lists along the village's own place, so a level can be re-chosen.
    const VillagePlace place = placeOf(shown);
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
}

Village abadiha_ins::typed() const
{
    const TypedTexts t = form_->typed();
    QStringList values;
    for (const QString &column : villageColumns())
        values << t.value(column.toLower());
    return Village::fromValues(values, editedId_);
}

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
        QComboBox *lower[] = {city, bakhsh, dehestan, rosta, cod};
        for (int i = level + 1; i < 5; ++i)
            setChoices(lower[i], {});
        const QStringList next = villageChoices(db, VillageLevel(level + 1), place);
        setChoices(lower[level], next);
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
