/*
 * Offers three ways to a configured database on the first start. When the window closes accepted,
 * it leaves behind the user name to log in with. proceed reads the radio buttons and runs one way.
 * The server way shows the connection settings window and accepts only if a configuration then
 * exists. The local way checks the two administrator passwords, builds a new database file and
 * writes the configuration. The sample way builds the sample office only when its main file is
 * missing, then writes the configuration. userName_ is cleared on every proceed and set only after
 * a local or sample configuration is saved.
 */
#include "first_start.h"

#include "interaction.h"
#include "localoffice.h"
#include "server.h"
#include "widgets.h"
#include "windows.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bv {

namespace {
// The account name handed back after a local or sample database; it is the name the closing
// messages tell the clerk to log in with.
const QString administrator = QStringLiteral("admin");

// Keeps the wait cursor up while a database is being built.
struct Busy {
    // The override cursor stacks, so each construction is matched by exactly one restore in the
    // destructor, including on early returns out of the scope.
    Busy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QGuiApplication::restoreOverrideCursor(); }
};

void refuseBuild(const QString &error)
{
    ui().message(QStringLiteral("بانك اطلاعاتي ساخته نشد:\n") + error, MessageKind::Error);
}

// Points the configuration at the new files; false (told) when it cannot be written.
bool saveEmbedded(const QString &mainFile, const QString &contractsFile)
{
    ConnectionConfig config;
    // On failure the caller returns without accepting, so the window stays open and the clerk can
    // press the button again.
    if (configureEmbedded(config, mainFile, contractsFile))
        return true;
    ui().message(QStringLiteral("عمليات ثبت با خطا مواجه گرديد، لطفا دوباره سعي نماييد"), MessageKind::Warning);
    return false;
}
}  // namespace

first_start::first_start(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("first_start"));
    setWindowTitle(QStringLiteral("نخستين اجراي برنامه"));
    setModal(true);
    auto *intro = new QLabel(
        QStringLiteral("هنوز بانك اطلاعاتي براي اين كاربر تنظيم نشده است. از كدام راه ادامه مي دهيد؟"), this);
    intro->setWordWrap(true);
    rbServer = new QRadioButton(QStringLiteral("اتصال به سرور اداره"), this);
    rbLocal = new QRadioButton(QStringLiteral("ساخت بانك اطلاعاتي تازه روي همين رايانه"), this);
    rbSample = new QRadioButton(QStringLiteral("باز كردن دفتر نمونه براي آشنايي با برنامه"), this);
    // The server way is the default choice, which is why the password boxes start disabled until
    // the local way is chosen.
    rbServer->setChecked(true);
    AdminPassword = new QLineEdit(this);
    AdminPassword2 = new QLineEdit(this);
    for (QLineEdit *box : {AdminPassword, AdminPassword2}) {
        box->setEchoMode(QLineEdit::Password);
        box->setEnabled(false);
    }
    BitBtn1 = pushButton(QStringLiteral("ادامه"), this, [this] { proceed(); });
    BitBtn2 = pushButton(QStringLiteral("انصراف"), this, [this] { reject(); });
    BitBtn1->setDefault(true);

    auto *passwords = formOf({{QStringLiteral("كلمه عبور مدير سيستم (admin)"), AdminPassword},
                              {QStringLiteral("تكرار كلمه عبور"), AdminPassword2}});
    auto *buttons = rowOf({BitBtn1, BitBtn2, stretch});
    columnOf({intro, rbServer, rbLocal, passwords, rbSample, buttons}, this);

    // Choosing the new database leads the keyboard on to its password, once
    // the arrow key that chose it has put the focus on the choice.
    connect(rbLocal, &QRadioButton::toggled, this, [this](bool on) {
        AdminPassword->setEnabled(on);
        AdminPassword2->setEnabled(on);
        if (on)
            QMetaObject::invokeMethod(this, [this] { AdminPassword->setFocus(); }, Qt::QueuedConnection);
    });
    // Tab walks the controls in their on-screen order, with the password boxes between the local
    // choice and the sample choice.
    QWidget *const order[] = {rbServer, rbLocal, AdminPassword, AdminPassword2, rbSample, BitBtn1, BitBtn2};
    // Each consecutive pair is chained, so seven widgets take six setTabOrder calls, starting from
    // index 1.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // As on the login window, Enter in the first password box moves on to the
    // second; Enter there presses "ادامه".
    AdminPassword->installEventFilter(this);
}

bool first_start::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter in the first box is intercepted. The second box is not filtered, so Enter there
    // reaches the default button.
    if (watched == AdminPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AdminPassword2->setFocus();
            // Returning true swallows the key, so the default button does not also fire from the
            // first box.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void first_start::showEvent(QShowEvent *event)
{
    // Each showing starts with empty boxes, so passwords from an earlier showing are not kept.
    AdminPassword->clear();
    AdminPassword2->clear();
    QDialog::showEvent(event);
}

void first_start::proceed()
{
    // Cleared first, so a failed attempt or the server way never hands a stale administrator name
    // back to the login window.
    userName_.clear();
    if (rbLocal->isChecked())
        createLocal();
    else if (rbSample->isChecked())
        openSample();
    else
        connectToServer();
}

void first_start::connectToServer()
{
    ui().execDialog(windows::get<server>());
    // The settings window's result is not checked. A configuration existing afterwards counts as
    // success; otherwise this window stays open.
    if (ConnectionConfig().exists())
        accept();
}

void first_start::createLocal()
{
    const QString password = typedText(AdminPassword);
    // An empty password stops before any file is made, and the focus goes back to the first box.
    if (password.isEmpty()) {
        ui().message(QStringLiteral("رمز عبور را وارد نمائيد"), MessageKind::Confirm);
        AdminPassword->setFocus();
        return;
    }
    if (password != typedText(AdminPassword2)) {
        ui().message(QStringLiteral("كلمه عبور و تكرار آن يكي نيست"));
        // Only the repeat is cleared, so the first entry is kept and the clerk retypes just one
        // box.
        AdminPassword2->clear();
        AdminPassword2->setFocus();
        return;
    }
    // An existing database is never overwritten: a second local build gets the next free numbered
    // name in the user's data folder.
    const QString file = freeDatabaseFile(userDataFolder(), QStringLiteral("borvinat"));
    QString error;
    {
        // The wait cursor lasts only for the build; it is dropped before the configuration is
        // saved and the success message is shown.
        Busy busy;
        if (!createLocalOffice(file, password, &error)) {
            refuseBuild(error);
            return;
        }
    }
    // A new office has no contracts file, so its contracts entries in the configuration are
    // written empty.
    if (!saveEmbedded(file, {}))
        return;
    userName_ = administrator;
    // The message shows the new file with the platform's separators, so the clerk can find it.
    ui().message(QStringLiteral("بانك اطلاعاتي تازه ساخته شد:\n%1\nبا نام كاربري admin و كلمه عبوري كه انتخاب كرديد "
                                "وارد شويد؛ مدير سيستم همه شهرستان ها را مي بيند. سپس از منوي «اطلاعات پايه»:\n"
                                "۱. «آبادي ها»: روستاها را ثبت كنيد (يا از فايل اكسل جايگزين كنيد)\n"
                                "۲. «تنظيمات»: فهرست ها را پر كنيد (گروه كاربري، رمز حذف و ...)\n"
                                "۳. «کاربران»: حساب هر كاربر را با دسترسي هايش و شهرستان هايي كه مي بيند ثبت كنيد")
                     .arg(QDir::toNativeSeparators(file)));
    accept();
}

void first_start::openSample()
{
    const QDir folder(userDataFolder() + QStringLiteral("/sample"));
    const QString mainFile = folder.absoluteFilePath(QStringLiteral("borvinat.sqlite"));
    const QString contractsFile = folder.absoluteFilePath(QStringLiteral("protocol.sqlite"));
    // A sample office made on an earlier start is opened as it is.
    const SampleOfficeMaker &sample = sampleOfficeMaker();
    // Only a missing main file runs the maker. An existing one is configured as it is, even if its
    // contracts file is absent.
    if (!QFileInfo::exists(mainFile)) {
        QString error = QStringLiteral("سازنده دفتر نمونه همراه اين برنامه نيست");
        Busy busy;
        // A default-made SampleOfficeMaker has no make function, and then the preset error text
        // explains the refusal.
        if (!sample.make || !sample.make(mainFile, contractsFile, &error)) {
            refuseBuild(error);
            return;
        }
    }
    if (!saveEmbedded(mainFile, contractsFile))
        return;
    userName_ = administrator;
    // The administrator password in this message comes from the installed maker, not from this
    // window's boxes.
    ui().message(QStringLiteral("دفتر نمونه آماده است؛ با نام كاربري admin و كلمه عبور %1 وارد شويد")
                     .arg(sample.adminPassword));
    accept();
}

}  // namespace bv
