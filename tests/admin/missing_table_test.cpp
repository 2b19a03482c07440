#include "admin_fixture.h"
#include "change_pass.h"
#include "grid_rows.h"
#include "phone.h"
#include "users.h"
#include "windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace bv;
using bv::test::AdminTest;
using bv::test::shownColumn;
using bv::test::user;

namespace {
// The one error message the user was shown, or a note of what was shown instead.
std::string onlyError()
{
    const auto &shown = user().messages;
    if (shown.size() != 1 || shown.front().kind != MessageKind::Error || shown.front().text.isEmpty())
        return "not one error: " + user().messageTexts().join(QLatin1Char('|')).toStdString();
    return "error";
}
}  // namespace

// A table taken away under an open window: the window says what the database
// answered, stays open, and keeps what it showed and what was stored.
class MissingTableTest : public AdminTest {
protected:
    void hide(const QString &table) { db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(table)); }
    void restore(const QString &table) { db().exec(QStringLiteral("ALTER TABLE %1_gone RENAME TO %1").arg(table)); }
};

TEST_P(MissingTableTest, WindowsShowTheDatabaseErrorAndChangeNothing)
{
    session() = Session{"admin", "admin", 1, {}};

    // A search keeps the list shown before.
    phone &book = windows::get<phone>();
    book.applyRights({true, true, true, true});
    book.search_by->setCurrentIndex(0);
    book.prepare();
    book.name->setText(QStringLiteral("احمد"));
    book.tel->setText("0861");
    book.ins_btn->click();
    book.show();
    ASSERT_EQ(book.cnt->text(), "1");
    user().clear();
    hide("phone");
    book.src->setText(QStringLiteral("احمد"));  // searches as it is typed
    EXPECT_EQ(onlyError(), "error");
    EXPECT_TRUE(book.isVisible());
    EXPECT_EQ(book.cnt->text(), "1");
    EXPECT_EQ(shownColumn(*book.DBGrid1, "name"), QStringList{QStringLiteral("احمد")});
    restore("phone");
    book.hide();

    // The province list is left empty and answering its changes again.
    users &accounts = windows::get<users>();
    accounts.show();
    user().clear();
    hide("abadiha");
    accounts.resetFilters();
    EXPECT_EQ(onlyError(), "error");
    EXPECT_TRUE(accounts.isVisible());
    EXPECT_EQ(accounts.ostan->count(), 0);
    EXPECT_FALSE(accounts.ostan->signalsBlocked());
    restore("abadiha");
    accounts.hide();

    // A password change that cannot be written neither closes the window nor says it was done.
    change_pass &password = windows::get<change_pass>();
    password.setAccount("admin", "adminpw");
    password.show();
    password.Edit1->setText("newpw");
    password.Edit2->setText("newpw");
    user().clear();
    hide("users");
    password.change();
    EXPECT_EQ(onlyError(), "error");
    EXPECT_TRUE(password.isVisible());
    restore("users");
    EXPECT_TRUE(verifyPassword("adminpw", db().scalar("SELECT ps FROM users WHERE us = 'admin'").toString()));
    password.hide();
}

INSTANTIATE_TEST_SUITE_P(Engines, MissingTableTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
