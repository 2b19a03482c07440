/*
 * Tests the catalogue windows, which record evaluation items, checklist subjects and map scales,
 * against both database engines. Most tests drive one window the way a clerk would: they fill its
 * edits, press insert or trigger delete, then check the messages `user()` collected, the stored
 * rows, the grid and the score total. One test calls the underlying catalogue functions directly
 * for every table in `menuItems`. The last test goes through the main menu as a restricted clerk
 * to check which page keys guard which windows.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "rowguard.h"
#include "basedata_pages.h"
#include "catalogue.h"
#include "grid_rows.h"
#include "main_window.h"
#include "money.h"
#include "windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace bv;
using bv::test::AdminTest;
using bv::test::selectRow;
using bv::test::shownColumn;
using bv::test::user;

namespace {
// These three texts are the messages expected after a successful insert, a duplicate insert and a
// refused value.
const QString added = QStringLiteral("ثبت شد");
const QString duplicate = QStringLiteral("تکراريست");
const QString badValue = QStringLiteral("لطفا مقدار مناسب را وارد نماييد");

template <CatalogueId Id>
catalogue &opened()
{
    catalogue &w = windows::get<catalogue_of<Id>>();
    // All four flags are passed as true, so insert and delete are enabled unless a test changes
    // the rights itself.
    w.applyRights({true, true, true, true});
    w.prepare();
    return w;
}

// Each listed column's edit is filled before the insert button is clicked, so the click sees every
// value at once.
void enter(catalogue &w, std::initializer_list<std::pair<const char *, QString>> values)
{
    for (const auto &[column, text] : values)
        w.edit(QString::fromLatin1(column))->setText(text);
    w.ins_btn->click();
}

// The table name is concatenated into the SQL, so callers pass only fixed names from this file or
// from `CatalogueTable`.
int rows(const Db &db, const char *table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
}

// Pairs each catalogue with the menu action that opens its window. The first test iterates these
// for every table, and the menu test triggers each action by name.
const std::vector<std::pair<CatalogueId, const char *>> menuItems = {
    {CatalogueId::arzyabi_items, "N6"},        {CatalogueId::arzyabi_items_gis, "GIS1"},
    {CatalogueId::arzyabi_item_tarh, "N16"},   {CatalogueId::arzyabi_item_tafsili, "N21"},
    {CatalogueId::arzyabi_item_naghshe, "N17"}, {CatalogueId::arzyabi_item_moshaver, "N18"},
    {CatalogueId::naghshe_cheklist, "N25"},    {CatalogueId::naghshe_meghyas, "N26"},
};
}  // namespace

class CatalogueTest : public AdminTest {};

TEST_P(CatalogueTest, EveryCatalogueRegistersListsAndDeletesARow)
{
    for (const auto &[id, item] : menuItems) {
        const CatalogueTable &t = catalogueTable(id);
        CatalogueInputs inputs;
        // Builds one valid row per table: a choice field gets its first option, a tick gets its
        // label, a text field gets a fixed word and any other field gets "25".
        for (const CatalogueField &f : t.fields)
            inputs[QString::fromLatin1(f.column)] = f.input == CatalogueInput::Choice ? f.choices.first()
                : f.input == CatalogueInput::Tick                                      ? f.label
                : f.input == CatalogueInput::Text                                      ? QStringLiteral("آيتم")
                                                                                       : QStringLiteral("25");
        EXPECT_EQ(addCatalogueItem(db(), t, inputs).result, CatalogueAddResult::Added) << t.window;
        // The same inputs a second time must come back as a duplicate, not be added again.
        EXPECT_EQ(addCatalogueItem(db(), t, inputs).result, CatalogueAddResult::Duplicate) << t.window;
        const ResultSet listed = catalogueRows(db(), t);
        ASSERT_EQ(listed.size(), 1) << t.window;
        // The listed columns are the table's fields plus one, and the extra column includes the
        // "id" read below.
        EXPECT_EQ(listed.columns.size(), qsizetype(t.fields.size() + 1));
        if (t.scoreTotal) {
            // Only the single row exists, so the total equals the "25" given to the numeric field.
            EXPECT_EQ(catalogueTotal(db(), t), Decimal(25)) << t.window;
        }
        // Removing the row leaves the table empty before the next catalogue runs.
        removeCatalogueItem(db(), t, listed.value(0, "id").toLongLong());
        EXPECT_EQ(rows(db(), t.table), 0) << t.window;
    }
}

TEST_P(CatalogueTest, TheSameItemUnderTwoHeadingsIsAcceptedAndADuplicateUnderOneIsNot)
{
    catalogue &w = opened<CatalogueId::arzyabi_item_tarh>();
    EXPECT_EQ(w.objectName(), "arzyabi_item_tarh");
    // A fresh form shows a score of "0" rather than an empty edit.
    EXPECT_EQ(w.edit("emtiyaz")->text(), "0");
    enter(w, {{"kol", "H1"}, {"joz", "A"}, {"emtiyaz", "5"}});
    enter(w, {{"kol", "H2"}, {"joz", "A"}, {"emtiyaz", "3"}});
    EXPECT_EQ(user().messageTexts(), (QStringList{added, added}));
    EXPECT_EQ(w.emtiyaz_sum->text(), "8");
    user().clear();
    // Same heading and item as the first row but a different score: it is still refused, so the
    // score is not part of the duplicate check, and the total stays 5 + 3 = 8.
    enter(w, {{"kol", "H1"}, {"joz", "A"}, {"emtiyaz", "7"}});
    EXPECT_EQ(user().messageTexts(), QStringList{duplicate});
    EXPECT_EQ(w.emtiyaz_sum->text(), "8");
    EXPECT_EQ(rows(db(), "arzyabi_tarh"), 2);
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
}

TEST_P(CatalogueTest, DeletingAnItemLowersTheTotalByItsMaximumScore)
{
    catalogue &w = opened<CatalogueId::arzyabi_items>();
    // Scores 10, Persian-digit 2.5 and 4 give a total of 16.5.
    enter(w, {{"cmt", QStringLiteral("دقت نقشه")}, {"emtiyaz", "10"}});
    enter(w, {{"cmt", QStringLiteral("پوشش")}, {"emtiyaz", QStringLiteral("۲.۵")}});
    enter(w, {{"cmt", QStringLiteral("بايگاني")}, {"emtiyaz", "4"}});
    EXPECT_EQ(w.emtiyaz_sum->text(), "16.5");
    // Listed by item in Persian order.
    EXPECT_EQ(shownColumn(*w.DBGrid1, "cmt"),
              (QStringList{QStringLiteral("بايگاني"), QStringLiteral("پوشش"), QStringLiteral("دقت نقشه")}));
    user().clear();
    // The cmt edit is cleared first so that its text after the delete can only come from the
    // deleted row.
    w.edit("cmt")->clear();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cmt", QStringLiteral("پوشش")));
    w.deleteAction->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("حذف شد")});
    // Deleting the 2.5 item: 16.5 − 2.5 = 14. The form is then refilled with that row, its score
    // in Latin digits.
    EXPECT_EQ(w.emtiyaz_sum->text(), "14");
    EXPECT_EQ(w.edit("cmt")->text(), QStringLiteral("پوشش"));
    EXPECT_EQ(w.edit("emtiyaz")->text(), "2.5");
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);

    // A row another clerk deleted after it was listed is not reported as deleted here.
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cmt", QStringLiteral("بايگاني")));
    // The row is removed behind the window's back after it was selected.
    db().exec("DELETE FROM arzyabi WHERE cmt = ?", {QStringLiteral("بايگاني")});
    user().clear();
    w.deleteAction->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
    // The total and grid are reloaded from the database: only the 10 item remains.
    EXPECT_EQ(w.emtiyaz_sum->text(), "10");
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
}

TEST_P(CatalogueTest, ANonNumericScoreIsRefusedAndNothingIsWritten)
{
    // Each window that carries a score is tried with every field filled and a non-numeric score;
    // each must refuse the insert without writing anything.
    for (catalogue *w : std::initializer_list<catalogue *>{
             &opened<CatalogueId::arzyabi_items>(), &opened<CatalogueId::arzyabi_items_gis>(),
             &opened<CatalogueId::arzyabi_item_tarh>(), &opened<CatalogueId::arzyabi_item_tafsili>()}) {
        user().clear();
        for (const CatalogueField &f : w->table().fields)
            w->edit(QString::fromLatin1(f.column))->setText("item");
        w->edit("emtiyaz")->setText(QStringLiteral("ده"));
        w->ins_btn->click();
        EXPECT_EQ(user().messageTexts(), QStringList{badValue}) << w->table().window;
        EXPECT_EQ(rows(db(), w->table().table), 0) << w->table().window;
        EXPECT_EQ(w->emtiyaz_sum->text(), "0");
    }
    // An empty heading is refused.
    catalogue &tafsili = opened<CatalogueId::arzyabi_item_tafsili>();
    user().clear();
    enter(tafsili, {{"kol", ""}, {"joz", "A"}, {"emtiyaz", "1"}});
    EXPECT_EQ(user().messageTexts(), QStringList{badValue});
    EXPECT_EQ(rows(db(), "arzyabi_item_tafsili"), 0);
}

TEST_P(CatalogueTest, ChecklistSubjectsPerContractorKindWithTheirAnswers)
{
    catalogue &w = opened<CatalogueId::naghshe_cheklist>();
    // The checklist has no score, so it has no total label.
    EXPECT_EQ(w.emtiyaz_sum, nullptr);
    auto enterItem = [&](const QString &kind, bool yes, bool no) {
        w.choice("typ")->setCurrentText(kind);
        w.edit("mozo")->setText(QStringLiteral("بيمه"));
        w.tick("bale")->setChecked(yes);
        w.tick("kheyr")->setChecked(no);
        w.edit("cmt")->setText("c");
        w.ins_btn->click();
    };
    enterItem(QStringLiteral("حقيقي"), true, false);
    enterItem(QStringLiteral("حقوقي"), true, true);
    // This entry differs from the first only in its ticks, so it is refused as a duplicate.
    enterItem(QStringLiteral("حقيقي"), false, true);
    EXPECT_EQ(user().messageTexts(), (QStringList{added, added, duplicate}));
    // An unticked box is stored as an empty string, and a ticked one as the text compared below.
    EXPECT_EQ(db().scalar("SELECT kheyr FROM naghshe_cheklist WHERE typ = ?", {QStringLiteral("حقيقي")}).toString(), "");
    EXPECT_EQ(db().scalar("SELECT bale FROM naghshe_cheklist WHERE typ = ?", {QStringLiteral("حقيقي")}).toString(),
              QStringLiteral("بله"));
    // A subject without a kind is refused.
    user().clear();
    // Index -1 leaves the kind empty.
    w.choice("typ")->setCurrentIndex(-1);
    w.ins_btn->click();
    EXPECT_EQ(user().messageTexts(), QStringList{badValue});

    ASSERT_TRUE(selectRow(*w.DBGrid1, "typ", QStringLiteral("حقوقي")));
    w.deleteAction->trigger();
    // Deleting refills the form with the deleted row's kind and both of its ticks.
    EXPECT_EQ(w.choice("typ")->currentText(), QStringLiteral("حقوقي"));
    EXPECT_TRUE(w.tick("bale")->isChecked());
    EXPECT_TRUE(w.tick("kheyr")->isChecked());
    EXPECT_EQ(rows(db(), "naghshe_cheklist"), 1);
}

TEST_P(CatalogueTest, MapScalesWithPricesAndAReadOnlyGrid)
{
    catalogue &w = opened<CatalogueId::naghshe_meghyas>();
    EXPECT_EQ(w.objectName(), "naghshe_meghyas");
    // The scale starts empty while the two prices start at "0".
    EXPECT_TRUE(w.edit("scale")->text().isEmpty());
    EXPECT_EQ(w.edit("khali_price")->text(), "0");
    EXPECT_EQ(w.edit("por_price")->text(), "0");
    // Prices are accepted with thousands separators and with Persian digits.
    enter(w, {{"scale", "500"}, {"khali_price", "1,200,000"}, {"por_price", QStringLiteral("۲۵۰۰۰۰۰")}});
    EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();
    const Row stored = db().rows("SELECT scale, khali_price, por_price FROM naghshe_meghyas").at(0);
    EXPECT_EQ(stored.value("scale").toInt(), 500);
    EXPECT_EQ(Money::fromVariant(stored.value("khali_price")), Money::fromWhole(1200000));
    EXPECT_EQ(Money::fromVariant(stored.value("por_price")), Money::fromWhole(2500000));

    // In order: a repeated scale gets its own duplicate message, a "1:1000" scale is refused, and
    // a price in letters is refused twice; only the first row stays.
    enter(w, {{"scale", "500"}, {"khali_price", "1"}, {"por_price", "1"}});
    enter(w, {{"scale", "1:1000"}, {"khali_price", "1"}, {"por_price", "1"}});
    enter(w, {{"scale", "1000"}, {"khali_price", "abc"}, {"por_price", "1"}});
    enter(w, {{"scale", "1000"}, {"khali_price", "1"}, {"por_price", QStringLiteral("يك")}});
    EXPECT_EQ(user().messageTexts(),
              (QStringList{QStringLiteral("خطا! اين مقياس تکراريست"), badValue, badValue, badValue}));
    EXPECT_EQ(rows(db(), "naghshe_meghyas"), 1);

    // Prices feed fee computations: the grid never edits them in place.
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The column index comes from the grid's shown rows, so the check follows the column wherever
    // the grid places it.
    const QModelIndex price = w.DBGrid1->model()->index(0, w.DBGrid1->shownRows().columnIndex("por_price"));
    EXPECT_FALSE(w.DBGrid1->model()->flags(price) & Qt::ItemIsEditable);
    EXPECT_FALSE(w.DBGrid1->model()->setData(price, "1"));
    // The price is shown with thousands separators.
    EXPECT_EQ(price.data().toString(), "2,500,000");

    user().clear();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "scale", 500));
    w.deleteAction->trigger();
    // A successful delete in this window shows no message, unlike the evaluation windows.
    EXPECT_TRUE(user().messages.empty());
    // The refilled price edit shows the plain number, without separators.
    EXPECT_EQ(w.edit("khali_price")->text(), "1200000");
    EXPECT_EQ(rows(db(), "naghshe_meghyas"), 0);

    // Saying nothing of its own deletes, it still says that another clerk deleted the row first.
    enter(w, {{"scale", "2000"}, {"khali_price", "1"}, {"por_price", "1"}});
    ASSERT_TRUE(selectRow(*w.DBGrid1, "scale", 2000));
    db().exec("DELETE FROM naghshe_meghyas");
    user().clear();
    w.deleteAction->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
}

TEST_P(CatalogueTest, TheMenuChecksThePageKeyOfEveryItemButTheScales)
{
    registerBasedataPages();
    // The clerk starts with no rights saved.
    const qint64 clerk = addUser("clerk", "x");
    session() = Session{"clerk", "ostan", clerk, {}};
    main &menu = windows::get<main>();
    for (const auto &[id, item] : menuItems) {
        user().clear();
        menu.trigger(QString::fromLatin1(item));
        // Only the scales item opens its dialog; every other item is refused.
        if (id == CatalogueId::naghshe_meghyas)
            EXPECT_EQ(user().shownDialogs, QStringList{"naghshe_meghyas"});
        else
            EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage}) << item;
    }

    db().exec("INSERT INTO arzyabi (cmt, emtiyaz) VALUES ('a', 6), ('b', 1.5)");
    // Rights on the single "arzyabi" page key are enough for every item to open its window, so all
    // of them are checked against that key.
    saveRights(db(), clerk, {{"arzyabi", {false, false, true, true}}});
    for (const auto &[id, item] : menuItems) {
        user().clear();
        menu.trigger(QString::fromLatin1(item));
        EXPECT_EQ(user().shownDialogs, QStringList{QString::fromLatin1(catalogueTable(id).window)}) << item;
    }
    catalogue &w = windows::get<catalogue_of<CatalogueId::arzyabi_items>>();
    // With these flags the insert button is off and delete is on.
    EXPECT_FALSE(w.ins_btn->isEnabled());
    EXPECT_TRUE(w.deleteAction->isEnabled());
    // The total comes from the rows inserted directly: 6 + 1.5 = 7.5.
    EXPECT_EQ(w.emtiyaz_sum->text(), "7.5");
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    // The scales window is never restricted.
    EXPECT_TRUE(windows::get<catalogue_of<CatalogueId::naghshe_meghyas>>().ins_btn->isEnabled());
}

// Every test runs once per engine, and the engine's name becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogueTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
