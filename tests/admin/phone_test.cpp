/*
 * Exercises the phone book window: name search that treats Arabic and Persian kaf and yeh alike,
 * search by telephone or description with Persian digits, hidden nameless rows, clipping of
 * over-long input, refusal of duplicate or blank names, deletion, and the rights applied when the
 * menu opens the page. openedBook grants every right, resets the search field to the name and
 * prepares the window. enter fills the three boxes and presses insert. Each parameterized test
 * runs on SQLite and PostgreSQL.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "admin_pages.h"
#include "grid_rows.h"
#include "pages.h"
#include "phone.h"
#include "phonebook.h"
#include "windows.h"

#include <QAction>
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
// "كريم" with the Arabic kaf and yeh, and the same name with the Persian ones.
const QString arabicKaf = QStringLiteral("\u0643\u0631\u064A\u0645");
// The same four-letter name written with the Persian letters.
const QString persianKaf = QStringLiteral("\u06A9\u0631\u06CC\u0645");

phone &openedBook()
{
    // windows::get gives back the same window that pages::open shows, as the rights test relies
    // on. The reset below keeps one test's state out of the next.
    phone &w = windows::get<phone>();
    w.applyRights({true, true, true, true});
    // Index 0 searches by name; index 1 searches the telephone and index 2 the description.
    w.search_by->setCurrentIndex(0);
    w.prepare();
    return w;
}

void enter(phone &w, const QString &name, const QString &tel, const QString &cmt)
{
    w.name->setText(name);
    w.tel->setText(tel);
    w.cmt->setText(cmt);
    // Inserting goes through the button click, as a user would do it.
    w.ins_btn->click();
}
}  // namespace

class PhoneTest : public AdminTest {};

TEST_P(PhoneTest, ANameIsFoundWhicheverKafOrYehItWasStoredOrTypedWith)
{
    // One stored as typed in the window, one as an older program stored it.
    phone &w = openedBook();
    // Three rows: one entered with the Arabic letters, one stored directly with the Persian
    // letters plus a suffix, and one that matches neither.
    enter(w, arabicKaf, "0861", "");
    db().exec("INSERT INTO phone (name, tel, cmt) VALUES (?, ?, ?)", {persianKaf + QStringLiteral(" زاده"), "0862", ""});
    db().exec("INSERT INTO phone (name, tel, cmt) VALUES (?, ?, ?)", {QStringLiteral("رضا"), "0863", ""});

    w.src->setText(persianKaf);
    // The Persian spelling finds both kaf variants. The Arabic spelling below finds the same two.
    EXPECT_EQ(w.cnt->text(), "2");
    QStringList tels = shownColumn(*w.DBGrid1, "tel");
    tels.sort();
    EXPECT_EQ(tels, (QStringList{"0861", "0862"}));
    w.src->setText(arabicKaf);
    EXPECT_EQ(w.cnt->text(), "2");
    // A search term that mixes the Persian kaf with the Arabic yeh still matches both rows.
    EXPECT_EQ(searchPhones(db(), PhoneField::Name, QStringLiteral("\u06A9\u0631\u064A\u0645")).size(), 2);
    w.src->clear();
    // An empty search lists all three rows.
    EXPECT_EQ(w.cnt->text(), "3");
}

TEST_P(PhoneTest, SearchByTelephoneOrDescriptionAndNamelessRowsStayHidden)
{
    db().exec("INSERT INTO phone (name, tel, cmt) VALUES (?, ?, ?)", {QStringLiteral("رضا"), "021-555", QStringLiteral("بايگاني")});
    db().exec("INSERT INTO phone (name, tel, cmt) VALUES (?, ?, ?)", {QStringLiteral("مينا"), "0861-222", QStringLiteral("مالي")});
    // A row with an empty name is stored but never listed, so the count starts at 2.
    db().exec("INSERT INTO phone (name, tel, cmt) VALUES (?, ?, ?)", {"", "021-999", QStringLiteral("بايگاني")});
    phone &w = openedBook();
    EXPECT_EQ(w.cnt->text(), "2");
    w.search_by->setCurrentIndex(1);
    w.src->setText(QStringLiteral("۰۲۱"));  // Persian digits find ASCII ones
    EXPECT_EQ(shownColumn(*w.DBGrid1, "name"), QStringList{QStringLiteral("رضا")});
    EXPECT_EQ(w.cnt->text(), "1");
    w.search_by->setCurrentIndex(2);
    // A search in the descriptions by part of a word.
    w.src->setText(QStringLiteral("مال"));
    EXPECT_EQ(shownColumn(*w.DBGrid1, "name"), QStringList{QStringLiteral("مينا")});

    // A row another clerk removed meanwhile is not reported as removed now.
    user().clear();
    // Removes the rows behind the window's back, so the delete finds nothing to remove.
    db().exec("DELETE FROM phone");
    w.deleteAction->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
    EXPECT_EQ(w.cnt->text(), "0");
}

TEST_P(PhoneTest, TextsLongerThanTheirColumnsNeverReachTheDatabase)
{
    phone &w = openedBook();
    // 400 characters for both name and description, and 80 digits for the telephone, all past
    // their columns.
    const QString pasted(400, QChar(0x0628));
    enter(w, pasted, QString(80, QLatin1Char('9')), pasted);
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ثبت شد")});
    const Row stored = db().rows("SELECT name, tel, cmt FROM phone").at(0);
    // Stored clipped to 100 characters for the name, 40 for the telephone and 150 for the
    // description, and the insert is still confirmed.
    EXPECT_EQ(stored.value("name").toString(), pasted.left(100));
    EXPECT_EQ(stored.value("tel").toString(), QString(40, QLatin1Char('9')));
    EXPECT_EQ(stored.value("cmt").toString(), pasted.left(150));
}

TEST_P(PhoneTest, DuplicateOrEmptyNameWritesNothing)
{
    phone &w = openedBook();
    enter(w, QStringLiteral("رضا"), "1", "");
    EXPECT_EQ(user().messageTexts(), QStringList{"ثبت شد"});
    EXPECT_EQ(w.cnt->text(), "1");
    user().clear();
    enter(w, QStringLiteral("رضا"), "2", "");
    // A name made only of spaces counts as empty.
    enter(w, "  ", "3", "");
    EXPECT_EQ(user().messageTexts(),
              (QStringList{QStringLiteral("نام تکراري است"), QStringLiteral("لطفا مقدار مناسب را وارد نماييد")}));
    // Only the first entry was written, and the refused retry did not overwrite its telephone.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM phone").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT tel FROM phone").toString(), "1");
}

TEST_P(PhoneTest, DeleteShowsTheRowInTheBoxesAndRemovesOnlyIt)
{
    phone &w = openedBook();
    // Persian digits and a description ending in the Persian yeh.
    enter(w, QStringLiteral("رضا"), QStringLiteral("۰۸۶۱"), QStringLiteral("\u0645\u0627\u0644\u06CC"));
    enter(w, QStringLiteral("مينا"), "2", "");
    // Stored with ASCII digits and the Arabic yeh.
    EXPECT_EQ(db().scalar("SELECT cmt FROM phone WHERE tel = '0861'").toString(), QStringLiteral("\u0645\u0627\u0644\u064A"));
    // Reloads the grid so the row can be selected by its stored telephone.
    w.prepare();
    user().clear();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "tel", "0861"));
    w.deleteAction->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{"حذف شد"});
    // The deleted row's values are put back into the entry boxes.
    EXPECT_EQ(w.name->text(), QStringLiteral("رضا"));
    EXPECT_EQ(w.tel->text(), "0861");
    EXPECT_EQ(w.cmt->text(), QStringLiteral("\u0645\u0627\u0644\u064A"));
    EXPECT_EQ(w.cnt->text(), "1");
    EXPECT_EQ(shownColumn(*w.DBGrid1, "name"), QStringList{QStringLiteral("مينا")});
}

TEST_P(PhoneTest, TheMenuAppliesThePhonePageRights)
{
    // Makes the menu key N19 open the phone page.
    registerAdminPages();
    const qint64 clerk = addUser("clerk", "x");
    session() = Session{"clerk", "ostan", clerk, {}};
    // The first flag enables insertion and the third enables deletion, as the checks below show.
    saveRights(db(), clerk, {{"phone", {true, false, false, true}}});
    phone &w = windows::get<phone>();
    // Text left from an earlier use; opening the page must clear it.
    w.src->setText("left over");
    EXPECT_TRUE(pages::open("N19", "phone", db(), session()));
    EXPECT_EQ(user().shownDialogs, QStringList{"phone"});
    EXPECT_TRUE(w.ins_btn->isEnabled());
    EXPECT_FALSE(w.deleteAction->isEnabled());
    EXPECT_TRUE(w.src->text().isEmpty());
    // The table is empty, so the count shows 0.
    EXPECT_EQ(w.cnt->text(), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, PhoneTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
