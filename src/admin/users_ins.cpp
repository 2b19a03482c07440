/*
 * Entry window for one account in table `users`, used both for a new account and to edit the one
 * chosen in the users window. startNew or startEdit must run before the window is shown. They
 * refill the province and group lists, set editedId_, clear or fill the boxes through the
 * EntryForm, and show the matching save button. insert and edit read the boxes through named, then
 * write through the account helpers, and edit passes through guard_, which holds the row as
 * loaded. Each write that succeeds emits saved.
 */
#include "users_ins.h"

#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "lookuplists.h"
#include "widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace bv {

namespace {
const QString duplicateName = QStringLiteral("خطا، نام كاربري تكراري است");
const QString noUserName = QStringLiteral("کلمه کاربري را وارد نمائيد");
const QString noLevel = QStringLiteral("سطح کاربر را انتخاب نمائيد");

// The password is never shown: it is stored hashed, and only replaced when typed.
QLineEdit *passwordBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    return box;
}
}

users_ins::users_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("users_ins"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش کاربران"));
    // The form is given guard_, the same guard that startEdit loads and edit saves through.
    form_ = new EntryForm(this, QStringLiteral("users"), &guard_);
    EntryForm &f = *form_;
    // The same four levels, in the same order, as the users window's level filter.
    const QStringList levels = {QStringLiteral("ostan"), QStringLiteral("city"), QStringLiteral("keshvar"),
                                QStringLiteral("admin")};
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(f.form(new QWidget(this), {{QStringLiteral("نام كاربري (کد ملي)"), us = f.text("us")},
                                                 {QStringLiteral("رمز"), ps = passwordBox(this)},
                                                 {QStringLiteral("استان"), ostan = f.choice("ostan")},
                                                 {QStringLiteral("گروه کاربري"), semat = f.choice("semat")},
                                                 {QStringLiteral("نام و نام خانوادگي"), nam = f.text("nam")},
                                                 {QStringLiteral("موبايل"), mobile = f.text("mobile")},
                                                 {QStringLiteral("سطح"), lev = f.choice("lev", levels, false)},
                                                 {QStringLiteral("وضعيت"), status = f.text("status")}}));
    setDigitsBox(us);
    // saveButtons returns the insert button first and the edit button second, and showButtons
    // later shows the one that fits the mode.
    std::tie(ins_btn, edit_btn) = EntryForm::saveButtons(
        layout, [this] { insert(); }, [this] { edit(); });
}

void users_ins::fillLists()
{
    showingDbErrors([this] {
        const Db &db = dm().main();
        // Refilled on every start, so provinces and groups added since the last opening appear.
        refillChoices(ostan, provinceNames(db));
        refillChoices(semat, lookupItems(db, QStringLiteral("گروه کاربري")));
    });
}

void users_ins::startNew()
{
    fillLists();
    // editedId_ 0 marks a new account, and typed() copies it into the Account's id.
    editedId_ = 0;
    form_->clear();
    ps->clear();
    // A new account has no password to keep.
    ps->setPlaceholderText(QString());
    // A new account starts as "فعال", the status the users grid does not paint red.
    status->setText(QStringLiteral("فعال"));
    EntryForm::showButtons(ins_btn, edit_btn, true);
}

bool users_ins::startEdit(const Account &listed)
{
    fillLists();
    editedId_ = listed.id;
    // The row as the grid listed it, keyed by the same columns guard_ watches.
    const Row asListed = {{QStringLiteral("us"), listed.us},       {QStringLiteral("lev"), listed.lev},
                          {QStringLiteral("nam"), listed.nam},     {QStringLiteral("ostan"), listed.ostan},
                          {QStringLiteral("semat"), listed.semat}, {QStringLiteral("mobile"), listed.mobile},
                          {QStringLiteral("status"), listed.status}};
    // Shown as stored now, and remembered for the save; as listed when it cannot be read.
    const std::optional<Row> shown = guard_.loadOver(dm().main(), listed.id, asListed);
    // The edit is refused and nothing is shown when no row comes back.
    if (!shown)
        return false;
    form_->show(*shown);
    ps->clear();
    // The placeholder shows while the box is empty, which stays so unless a new password is typed.
    ps->setPlaceholderText(QStringLiteral("بدون تغيير"));
    EntryForm::showButtons(ins_btn, edit_btn, false);
    return true;
}

Account users_ins::typed() const
{
    const TypedTexts t = form_->typed();
    const auto at = [&](const char *column) { return t.value(QLatin1String(column)); };
    return {editedId_, at("us"), at("lev"), at("nam"), at("ostan"), at("semat"), at("mobile"), at("status")};
}

std::optional<Account> users_ins::named()
{
    // A box the form does not accept stops here.
    if (!form_->acceptTyped())
        return std::nullopt;
    Account account = typed();
    // The user name is the one field both insert and edit require.
    if (account.us.isEmpty()) {
        ui().message(noUserName);
        us->setFocus();
        return std::nullopt;
    }
    return account;
}

bool users_ins::insert()
{
    const std::optional<Account> named = this->named();
    if (!named)
        return false;
    const Account &account = *named;
    // A password is required only for a new account.
    if (typedText(ps).isEmpty()) {
        ui().message(QStringLiteral("رمز عبور را وارد نمائيد"));
        ps->setFocus();
        return false;
    }
    // The level decides what the account sees; an account without one would
    // see nothing and could not be told apart.
    if (account.lev.isEmpty()) {
        ui().message(noLevel);
        lev->setFocus();
        return false;
    }
    const Db &db = dm().main();
    const bool written = saveShowing(
        [&] {
            // insertNew gets the user name, a check on whether that name is taken, the writer and
            // duplicateName.
            return EntryForm::insertNew(
                db, QStringLiteral("users"), {account.us}, [&] { return userNameTaken(db, account.us); },
                [&] { insertAccount(db, account, typedText(ps), session().karbar); }, duplicateName);
        },
        EntryForm::registeredText);
    // The users window relists only after a write succeeded.
    if (written)
        emit saved();
    return written;
}

bool users_ins::edit()
{
    const std::optional<Account> named = this->named();
    if (!named)
        return false;
    const Account &account = *named;
    const Db &db = dm().main();
    const auto write = [&] {
        // Unlike in insert, the check is also given the edited account's id.
        if (userNameTaken(db, account.us, account.id)) {
            ui().message(duplicateName);
            return false;
        }
        return guard_.save(
            db, [&] { updateAccount(db, account, typedText(ps), session().karbar); },
            [this](const Row &) {
                Account stored;
                stored.id = editedId_;
                startEdit(stored);
            });
    };
    // saveAndClose runs the write, and its last argument emits saved.
    return form_->saveAndClose(write, {}, [this] { emit saved(); });
}

}  // namespace bv
