/*
 * Asks for a new password twice and saves it for the account the login window passes in through
 * setAccount, which has to run before the dialog is shown. change compares the two boxes, then
 * hands the stored user name, the old password and the new one to changePassword on the main
 * database. The dialog closes only when that save succeeds. On any refusal it stays open so the
 * clerk can type again.
 */
#include "change_pass.h"

#include "accounts.h"
#include "dm.h"
#include "interaction.h"
#include "widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

change_pass::change_pass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("change_pass"));
    setWindowTitle(QStringLiteral("تغيير کلمه عبور"));
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit2->setEchoMode(QLineEdit::Password);
    BitBtn1 = pushButton(QStringLiteral("تغيير"), this, [this] { change(); });
    BitBtn2 = pushButton(QStringLiteral("انصراف"), this, [this] { reject(); });
    // Enter in either password box changes it.
    BitBtn1->setDefault(true);
    auto *form = formOf({{QStringLiteral("كلمه عبور جديد"), Edit1}, {QStringLiteral("تاييد كلمه عبور"), Edit2}}, this);
    auto *buttons = rowOf({BitBtn1, BitBtn2});
    form->addRow(buttons);
}

void change_pass::setAccount(const QString &us, const QString &ps)
{
    us_ = us;
    ps_ = ps;
    // Clearing both boxes keeps a password typed for an earlier account from being sent for this
    // one.
    Edit1->clear();
    Edit2->clear();
}

void change_pass::change()
{
    const QString replacement = typedText(Edit1);
    // Both boxes empty is refused here. If only one box is empty, the mismatch check below refuses
    // it instead.
    if (replacement.isEmpty() && typedText(Edit2).isEmpty()) {
        ui().message(QStringLiteral("كلمه عبور صحيح نيست"));
        return;
    }
    if (replacement != typedText(Edit2)) {
        ui().message(QStringLiteral("كلمه عبور جديد همخواني ندارد"));
        return;
    }
    const bool changed = saveShowing(
        [&] {
            if (changePassword(dm().main(), us_, ps_, replacement))
                return true;
            ui().message(QStringLiteral("كلمه و رمز عبور را در صفحه فعلي درست وارد نماييد"));
            return false;
        },
        QStringLiteral("كلمه عبور تغيير يافت"));
    // Accepting ends the exec that the login window started.
    if (changed)
        accept();
}

}  // namespace bv
