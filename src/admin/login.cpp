/*
 * Runs the login window. It connects through ConnectionProcedure with the mode chosen by the radio
 * buttons and checks the typed account. On success it fills the session and opens the main window.
 * Login, password change and font help each call connectDatabase first; the procedure calls back
 * into offerFirstStart when nothing is configured. The settings window is shared: it is opened
 * from here and from every connection attempt through showServerSettings, and its builder request
 * comes back into buildSchema.
 */
#include "login.h"

#include "accounts.h"
#include "activitylog.h"
#include "attachments.h"
#include "change_pass.h"
#include "dates.h"
#include "dm.h"
#include "first_start.h"
#include "interaction.h"
#include "main_window.h"
#include "schema_builder.h"
#include "server.h"
#include "session.h"
#include "widgets.h"
#include "windows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

void showServerSettings()
{
    server &settings = windows::get<server>();
    // The builder runs from the settings window itself; it is not opened twice.
    if (!settings.isVisible())
        ui().execDialog(settings);
}

login::login(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("login"));
    setWindowTitle(QStringLiteral("صفحه ورود"));
    setMinimumWidth(360);
    us = new QLineEdit(this);
    setDigitsBox(us);
    ps = new QLineEdit(this);
    ps->setEchoMode(QLineEdit::Password);
    BitBtn1 = pushButton(QStringLiteral("ورود"), this, [this] { logIn(); });
    BitBtn2 = pushButton(QStringLiteral("انصراف"), this, [this] { close(); });
    RadioGroup1 = new QGroupBox(this);
    rbInternet = new QRadioButton(QStringLiteral("Internet"), RadioGroup1);
    rbLocal = new QRadioButton(QStringLiteral("Local"), RadioGroup1);
    // Local is the default mode, so connectDatabase uses it unless Internet is picked.
    rbLocal->setChecked(true);
    rowOf({rbInternet, rbLocal}, RadioGroup1);
    Label3 = new ClickLabel(QStringLiteral("تغيير كلمه عبور"), this);
    Label4 = new ClickLabel(QStringLiteral("تغيير بانك اطلاعاتي"), this);
    Label9 = new ClickLabel(QStringLiteral("click here"), this);
    for (ClickLabel *link : {Label3, Label4, Label9})
        link->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline;"));

    auto *form = formOf({{QStringLiteral("نام كاربري (کد ملي)"), us}, {QStringLiteral("كلمه عبور"), ps}});
    auto *buttons = rowOf({BitBtn1, BitBtn2});
    auto *links = rowOf({Label3, Label4});
    // The font-help sentence is English and reads left to right.
    auto *fontLine = new QWidget(this);
    fontLine->setLayoutDirection(Qt::LeftToRight);
    auto *font = new QHBoxLayout(fontLine);
    font->setContentsMargins(0, 0, 0, 0);
    for (const char *text : {"If your", "Font", "is not correct"})
        font->addWidget(new QLabel(QString::fromLatin1(text), fontLine));
    // Label9 moves from the window into the left-to-right row, so it ends the English sentence.
    Label9->setParent(fontLine);
    font->addWidget(Label9);
    font->addStretch();
    columnOf({form, RadioGroup1, buttons, links, fontLine}, this);

    // Enter in the user name box moves to the password box, and Enter there presses the login
    // button.
    connect(us, &QLineEdit::returnPressed, ps, qOverload<>(&QWidget::setFocus));
    connect(ps, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(Label3, &ClickLabel::clicked, this, &login::changePassword);
    connect(Label4, &ClickLabel::clicked, this, &login::changeDatabase);
    connect(Label9, &ClickLabel::clicked, this, &login::fontHelp);
    // Connected once per login window, so every builder request from the shared settings window
    // runs buildSchema here.
    connect(&windows::get<server>(), &server::builderRequested, this, &login::buildSchema);
}

void login::showEvent(QShowEvent *event)
{
    // Runs on every showing, not only the first.
    loadRememberedUser();
    QWidget::showEvent(event);
}

void login::loadRememberedUser()
{
    const QString remembered = rememberedUser();
    // With nothing remembered, the boxes and the focus are left as they are.
    if (remembered.isEmpty())
        return;
    us->setText(remembered);
    ps->setFocus();
}

LoginMode login::mode() const
{
    return rbInternet->isChecked() ? LoginMode::Internet : LoginMode::Local;
}

bool login::connectDatabase()
{
    ConnectionConfig config;
    ConnectionProcedure procedure{config, dm().main(), dm().contracts(), &showServerSettings};
    // Set after construction because the callback needs this window.
    procedure.offerFirstStart = [this] { offerFirstStart(); };
    return procedure.run(mode());
}

void login::offerFirstStart()
{
    first_start &window = windows::get<first_start>();
    // A cancelled window, or the server way (which leaves no user name), changes nothing here.
    if (ui().execDialog(window) != QDialog::Accepted || window.userName().isEmpty())
        return;
    us->setText(window.userName());
    // The administrator's password was typed in the first-start window, so the box is emptied for
    // it to be typed again here.
    ps->clear();
    ps->setFocus();
}

bool login::logIn()
{
    if (!connectDatabase())
        return false;
    const Db &db = dm().main();
    const QString name = typedText(us);
    bool loggedIn = false;
    // loggedIn is set only at the very end of this lambda, so any step that stops early leaves it
    // false.
    showingDbErrors([&] {
        Account account;
        switch (checkLogin(db, name, typedText(ps), &account)) {
        case LoginCheck::WrongCredentials:
            ui().message(QStringLiteral("کلمه يا رمز عبور اشتباه است"));
            return;
        case LoginCheck::Inactive:
            ui().message(QStringLiteral("کاربر شما غير فعال شده است"));
            return;
        case LoginCheck::Ok:
            break;
        }
        // Only local logins move the stored passwords into the keyring.
        if (mode() == LoginMode::Local) {
            ConnectionConfig config;
            movePasswordsToKeyring(config);
        }
        rememberUser(name);
        session() = Session{name, account.lev, account.id, account.nam};

        const std::optional<double> required = versionGate(db, name);
        // No required version means no gate. Otherwise the program must be at least that version;
        // for example, a required 3.2 refuses a 3.1 program.
        if (required && *required > programVersion) {
            // The version shown to the clerk comes from the lowest-id admin row, not from the
            // gate's own value.
            refuseOldVersion(db.scalar(QStringLiteral("SELECT ver FROM users WHERE us = ? ORDER BY id"),
                                       {QStringLiteral("admin")})
                                 .toString());
            return;
        }
        // Logged only after the version gate passes; a refusal writes its own failure entry.
        writeLog(db, name, QStringLiteral("  ورود موفق به نرم افزار  ") + name + QLatin1Char(' ') + account.nam);
        main &mainWindow = windows::get<main>();
        mainWindow.setUnreadMessages(unreadMessages(db, account.id));
        mainWindow.resize(1100, 700);
        mainWindow.showMaximized();
        // The window hides instead of closing, because closing it would end the program.
        hide();
        loggedIn = true;
    });
    return loggedIn;
}

void login::refuseOldVersion(const QString &required)
{
    const Db &db = dm().main();
    ui().message(QStringLiteral("اين نسخه قديمي است و قابل اجرا نيست. جديدترين نسخه  -  ") + required
                 + QStringLiteral(" در ادامه نسخه جديد را دانلود و استفاده نماييد "));
    const QString name = typedText(us);
    writeLog(db, name,
             QStringLiteral("  ورود ناموفق به نرم افزار بدليل استفاده از نسخه قديمي   ") + required
                 + QLatin1Char(' ') + name);
    // The saved file name uses characters 0–3, 5–6 and 8–9 of today's date joined by underscores,
    // so the date's own separators never reach the name.
    const QString today = jalaliToday();
    // Saved only: the newest program is never run from here.
    if (const auto program = findProgramDocument(db, QStringLiteral("آخرين نسخه نرم افزار")))
        saveAttachmentAs(*program, QStringLiteral("Borvinat") + today.left(4) + QLatin1Char('_') + today.mid(5, 2)
                                       + QLatin1Char('_') + today.mid(8, 2));
    // Closing the login window ends the program, so the old version goes no further.
    close();
}

void login::changePassword()
{
    if (!connectDatabase())
        return;
    bool accepted = false;
    showingDbErrors([&] {
        Account account;
        // Only wrong credentials stop here; an inactive account still reaches the change-password
        // window.
        if (checkLogin(dm().main(), typedText(us), typedText(ps), &account) == LoginCheck::WrongCredentials) {
            ui().message(QStringLiteral("كلمه و رمز عبور را در صفحه فعلي درست وارد نماييد"));
            return;
        }
        accepted = true;
    });
    if (!accepted)
        return;
    change_pass &window = windows::get<change_pass>();
    // The window gets the credentials just checked and later sends them as the old password.
    window.setAccount(typedText(us), typedText(ps));
    ui().execDialog(window);
}

void login::fontHelp()
{
    if (!connectDatabase())
        return;
    // The clerk keeps the help where they choose, to read it again later.
    showingDbErrors([&] {
        openProgramDocument(dm().main(), QStringLiteral("راهنمايي حل مشکل نمايش فونت ها"), ProgramDocumentCopy::SavedAs,
                            QStringLiteral("Borvinat_Language_Help"));
    });
}

void login::changeDatabase()
{
    server &settings = windows::get<server>();
    settings.prefillMainFromConfig();
    ui().execDialog(settings);
}

void login::buildSchema()
{
    ConnectionConfig config;
    ConnectionProcedure procedure{config, dm().main(), dm().contracts(), &showServerSettings};
    // Unlike a login, this attempt may create the SQLite file when it is missing, so the builder
    // can start from nothing.
    procedure.createMissingSqliteFile = true;
    // The schema builder runs only when the connection succeeded.
    if (procedure.run(mode()))
        runSchemaBuilder(dm().main());
}

}  // namespace bv
