/*
 * Exercises the list of lookup titles and the settings window, which stores items under a chosen
 * title. Choosing a title lists rows whose title contains it, while the duplicate check matches
 * the exact title. Over-long items are clipped and empty input is refused. Enter registers only
 * while the insert button is enabled. Deleting removes every copy of an item, and the menu applies
 * the page's rights. Each parameterized test runs on SQLite and PostgreSQL.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "admin_pages.h"
#include "grid_rows.h"
#include "lookupedit.h"
#include "lookuplists.h"
#include "pages.h"
#include "setting.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bv;
using bv::test::AdminTest;
using bv::test::selectRow;
using bv::test::shownColumn;
using bv::test::user;

namespace {
const QString emptyItem = QStringLiteral("لطفا مقدار مناسب را وارد نماييد");
const QString duplicateItem = QStringLiteral("تكراري است");
const QString director = QStringLiteral("مدير کل");
// This title contains `director`, which is what the listing test depends on.
const QString provinceDirector = QStringLiteral("مدير کل زلمرکان استان");

// Grants every right and prepares the shared settings window.
setting &openedSettings()
{
    setting &w = windows::get<setting>();
    w.applyRights({true, true, true, true});
    w.prepare();
    return w;
}

void choose(setting &w, const QString &title)
{
    // findText matches the exact text by default, so a title that is not in the list leaves the
    // box with no selection.
    w.component->setCurrentIndex(w.component->findText(title));
}

void registerItem(setting &w, const QString &item)
{
    w.cmt->setText(item);
    w.ins_btn->click();
}
}  // namespace

TEST(LookupTitles, EveryTitleInTheWindowsOrder)
{
    // The full list has 42 distinct titles, and the four surveying-price titles sit next to each
    // other in a fixed order.
    const QStringList &titles = lookupTitles();
    EXPECT_EQ(titles.size(), 42);
    EXPECT_EQ(titles.first(), QStringLiteral("ادارات استعلام"));
    EXPECT_EQ(titles.last(), QStringLiteral("وضعيت پرداخت"));
    const int ppk = int(titles.indexOf(QStringLiteral("مبلغ هر قطعه نقشه برداريPPK")));
    ASSERT_GE(ppk, 0);
    EXPECT_EQ(titles[ppk + 1], QStringLiteral("مبلغ هر قطعه نقشه برداريRTK"));
    EXPECT_EQ(titles[ppk + 2], QStringLiteral("مبلغ هر هکتار نقشه برداريPPK"));
    EXPECT_EQ(titles[ppk + 3], QStringLiteral("مبلغ هر هکتار نقشه برداريRTK"));
    QStringList unique = titles;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

class SettingTest : public AdminTest {};

TEST_P(SettingTest, ATitleListsTheTitlesContainingItWhileTheDuplicateCheckIsExact)
{
    setting &w = openedSettings();
    choose(w, director);
    registerItem(w, "A");
    choose(w, provinceDirector);
    registerItem(w, "A");
    EXPECT_EQ(user().messageTexts(), (QStringList{"ثبت شد", "ثبت شد"}));
    // Choosing provinceDirector lists only its own row, since that title does not occur inside
    // `director`.
    EXPECT_EQ(shownColumn(*w.DBGrid1, "component"), QStringList{provinceDirector});

    user().clear();
    choose(w, director);
    // Choosing `director` now lists both titles, but "A" already exists under exactly this title,
    // so it is refused as a duplicate.
    registerItem(w, "A");
    EXPECT_EQ(user().messageTexts(), QStringList{duplicateItem});
    EXPECT_EQ(shownColumn(*w.DBGrid1, "component"), (QStringList{director, provinceDirector}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM setting").toInt(), 2);
}

TEST_P(SettingTest, AnItemLongerThanItsColumnNeverReachesTheDatabase)
{
    setting &w = openedSettings();
    choose(w, QStringLiteral("گروه کاربري"));
    // 300 characters, clipped to the column's 150, and the insert is still confirmed.
    registerItem(w, QString(300, QChar(0x0628)));
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ثبت شد")});
    EXPECT_EQ(db().scalar("SELECT cmt FROM setting").toString(), QString(150, QChar(0x0628)));
}

TEST_P(SettingTest, EmptyItemOrTitleIsRefusedAndEnterRegisters)
{
    setting &w = openedSettings();
    choose(w, director);
    registerItem(w, "   ");
    // With no title chosen, a valid item is refused with the same message as an empty one.
    w.component->setCurrentIndex(-1);
    registerItem(w, "B");
    EXPECT_EQ(user().messageTexts(), (QStringList{emptyItem, emptyItem}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM setting").toInt(), 0);

    user().clear();
    choose(w, director);
    w.cmt->setText(QStringLiteral("علی"));  // typed with the Persian yeh
    // Enter in the item box registers, just like the button.
    QTest::keyClick(w.cmt, Qt::Key_Return);
    EXPECT_EQ(user().messageTexts(), QStringList{"ثبت شد"});
    // Stored with the Arabic yeh.
    EXPECT_EQ(lookupItems(db(), director), QStringList{QStringLiteral("علي")});
    // The same item with the other yeh is the same item.
    user().clear();
    registerItem(w, QStringLiteral("علي"));
    EXPECT_EQ(user().messageTexts(), QStringList{duplicateItem});
}

TEST_P(SettingTest, ItemsListByNameWhileReadersTakeTheFirstRegistered)
{
    setting &w = openedSettings();
    const QString title = QStringLiteral("گروه کاربري");
    choose(w, title);
    // Registered in this order. The grid sorts them by name, while lookupFirst returns the one
    // registered first.
    for (const char *item : {"پشتيباني", "ارزيابي", "بايگاني"})
        registerItem(w, QString::fromUtf8(item));
    EXPECT_EQ(shownColumn(*w.DBGrid1, "cmt"),
              (QStringList{QStringLiteral("ارزيابي"), QStringLiteral("بايگاني"), QStringLiteral("پشتيباني")}));
    EXPECT_EQ(lookupFirst(db(), title), QStringLiteral("پشتيباني"));
}

TEST_P(SettingTest, DeletingAnItemRegisteredTwiceRemovesBoth)
{
    // "x" twice under `director`, and once more under the title that contains it.
    for (const char *item : {"x", "x", "y"})
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {director, QString::fromLatin1(item)});
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {provinceDirector, "x"});
    setting &w = openedSettings();
    EXPECT_EQ(w.DBGrid1->rowCount(), 4);
    choose(w, director);
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cmt", "x"));
    // Makes sure the selected x belongs to `director` and not to the longer title.
    ASSERT_EQ(w.DBGrid1->currentValue("component").toString(), director);
    // Both director rows holding x go, while the other title's x is left alone.
    w.deleteAction->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{"حذف شد"});
    EXPECT_EQ(lookupItems(db(), director), QStringList{"y"});
    EXPECT_EQ(lookupItems(db(), provinceDirector), QStringList{"x"});
    // Every row is listed again, by title.
    EXPECT_EQ(shownColumn(*w.DBGrid1, "component"), (QStringList{director, provinceDirector}));
}

TEST_P(SettingTest, TheMenuAppliesTheSettingsPageRights)
{
    registerAdminPages();
    const qint64 clerk = addUser("clerk", "x");
    session() = Session{"clerk", "ostan", clerk, {}};
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {director, "x"});
    setting &w = windows::get<setting>();
    w.cmt->setText("left over");

    // The page key is "seting" while the dialog is named "setting". With no rights row the clerk
    // is refused.
    EXPECT_FALSE(pages::open("N4", "seting", db(), session()));
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});

    // Only the third flag, the one for deletion, plus the fourth are given.
    saveRights(db(), clerk, {{"seting", {false, false, true, true}}});
    user().clear();
    EXPECT_TRUE(pages::open("N4", "seting", db(), session()));
    EXPECT_EQ(user().shownDialogs, QStringList{"setting"});
    EXPECT_FALSE(w.ins_btn->isEnabled());
    EXPECT_TRUE(w.deleteAction->isEnabled());
    // Opening clears the item box and the title, and lists the single stored row.
    EXPECT_TRUE(w.cmt->text().isEmpty());
    EXPECT_EQ(w.component->currentIndex(), -1);
    EXPECT_EQ(w.DBGrid1->rowCount(), 1);
    // Enter cannot register past the disabled button.
    choose(w, director);
    w.cmt->setText("new");
    QTest::keyClick(w.cmt, Qt::Key_Return);
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM setting").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, SettingTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
