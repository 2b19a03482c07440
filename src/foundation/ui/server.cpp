/*
 * The connection settings dialog holds two identical columns of boxes, one for each database side
 * the config stores. Each side has server, database, user and password boxes, four authentication
 * choices, and TLS boxes that only the PostgreSQL choice enables. Showing the dialog reloads the
 * stored values through loadFromConfig(). confirm() checks the main side's required values and
 * writes both sides through saveConnectionSettings, with the passwords passed apart from the keyed
 * values. side() pairs each side's boxes with its config key prefix, so that loading treats both
 * sides alike.
 */
#include "server.h"

#include "connection.h"
#include "interaction.h"
#include "widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bv {

const QString server::defaultServer = QStringLiteral("192.168.1.10");

namespace {
// Connection texts are laid out left to right even in the right-to-left window, and a password box
// hides what is typed.
QLineEdit *box(QWidget *parent, bool password = false)
{
    auto *e = new QLineEdit(parent);
    e->setLayoutDirection(Qt::LeftToRight);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}
}  // namespace

server::server(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("server"));
    setWindowTitle(QStringLiteral("تنظيمات اتصال به بانک"));
    setModal(true);

    SqlServerName = box(this);
    DataBase = box(this);
    UserName = box(this);
    Password = box(this, true);
    SqlServerName2 = box(this);
    DataBase2 = box(this);
    UserName2 = box(this);
    Password2 = box(this, true);
    rbWindows = new QRadioButton(QStringLiteral("Windows Authentication"), this);
    rbSQL = new QRadioButton(QStringLiteral("SQL Server Authentication"), this);
    rbSQLite = new QRadioButton(QStringLiteral("SQLite"), this);
    rbPostgreSQL = new QRadioButton(QStringLiteral("PostgreSQL"), this);
    rbWindows2 = new QRadioButton(QStringLiteral("Windows Authentication"), this);
    rbSQL2 = new QRadioButton(QStringLiteral("SQL Server Authentication"), this);
    rbSQLite2 = new QRadioButton(QStringLiteral("SQLite"), this);
    rbPostgreSQL2 = new QRadioButton(QStringLiteral("PostgreSQL"), this);
    group1_ = new QButtonGroup(this);
    group2_ = new QButtonGroup(this);
    for (QRadioButton *b : {rbWindows, rbSQL, rbSQLite, rbPostgreSQL})
        group1_->addButton(b);
    for (QRadioButton *b : {rbWindows2, rbSQL2, rbSQLite2, rbPostgreSQL2})
        group2_->addButton(b);
    // Only the second side starts with a choice. The main side has none checked until a stored one
    // is shown, and until then chosenAuth(true) reports SQL Server.
    rbSQL2->setChecked(true);
    TlsMode = new QComboBox(this);
    TlsMode2 = new QComboBox(this);
    CaFile = box(this);
    CaFile2 = box(this);
    // chooseCa returns a handler bound to one CA box; cancelling the file dialog gives an empty
    // name and leaves the box as it was.
    auto chooseCa = [](QLineEdit *ca) {
        return [ca] {
            const QString file = ui().openFileName(QStringLiteral("گواهي مرجع (CA)"),
                                                   QStringLiteral("گواهي (*.crt *.pem);;همه فايل ها (*)"));
            if (!file.isEmpty())
                ca->setText(file);
        };
    };
    CaBrowse = pushButton(QStringLiteral("..."), this, chooseCa(CaFile));
    CaBrowse2 = pushButton(QStringLiteral("..."), this, chooseCa(CaFile2));
    // Both TLS boxes start at "require" when tlsModes() lists it, since a non-editable list
    // selects only a text it already holds.
    for (QComboBox *mode : {TlsMode, TlsMode2}) {
        mode->setLayoutDirection(Qt::LeftToRight);
        mode->addItems(tlsModes());
        mode->setCurrentText(QStringLiteral("require"));
    }

    Button1 = pushButton(QStringLiteral("تاييد"), this, [this] { confirm(); });
    // This button rejects the dialog and then tells the application's event loop to exit with code
    // 0.
    Button2 = pushButton(QStringLiteral("خاتمه"), this, [this] {
        reject();
        QCoreApplication::exit(0);
    });
    Label9 = new ClickLabel(QStringLiteral(". . ."), this);

    // Builds one side's group: four captioned boxes, the authentication choices below them, then
    // the TLS mode row and the CA file row.
    auto column = [this](const QString &title, QLineEdit *srv, QLineEdit *db, QLineEdit *user, QLineEdit *pass,
                         std::initializer_list<QRadioButton *> choices, const QString &defaultDb, QComboBox *tls,
                         QLineEdit *ca, QPushButton *browse) {
        auto *group = new QGroupBox(title, this);
        auto *grid = new QGridLayout(group);
        const std::pair<QString, QLineEdit *> rows[] = {
            {QStringLiteral("نام سرور :"), srv},
            {QStringLiteral("نام ديتابيس :"), db},
            {QStringLiteral("کلمه کاربري SQL Server :"), user},
            {QStringLiteral("رمز عبور SQL Server :"), pass},
        };
        int r = 0;
        for (const auto &[text, edit] : rows) {
            auto *label = new ClickLabel(text, group);
            grid->addWidget(label, r, 0);
            grid->addWidget(edit, r, 1);
            QLineEdit *target = edit;
            // Clicking a caption fills its box with a default: the server caption with
            // defaultServer, the database caption with this side's defaultDb, and the user caption
            // with sa. The password caption has no default.
            if (edit == srv)
                connect(label, &ClickLabel::clicked, this, [target] { target->setText(defaultServer); });
            else if (edit == db)
                connect(label, &ClickLabel::clicked, this, [target, defaultDb] { target->setText(defaultDb); });
            else if (edit == user)
                connect(label, &ClickLabel::clicked, this, [target] { target->setText(QStringLiteral("sa")); });
            ++r;
        }
        for (QRadioButton *choice : choices)
            grid->addWidget(choice, r++, 0, 1, 2);
        // Encryption is a PostgreSQL server's: its boxes follow that choice.
        auto *caRow = rowOf({grown(ca), browse});
        browse->setMaximumWidth(40);
        grid->addWidget(new QLabel(QStringLiteral("اتصال رمزشده :"), group), r, 0);
        grid->addWidget(tls, r++, 1);
        grid->addWidget(new QLabel(QStringLiteral("گواهي مرجع (CA) :"), group), r, 0);
        grid->addLayout(caRow, r++, 1);
        // The PostgreSQL button is taken as the last of `choices`, so each list passed below must
        // keep it last.
        QRadioButton *postgres = *std::prev(choices.end());
        for (QWidget *w : std::initializer_list<QWidget *>{tls, ca, browse})
            w->setEnabled(postgres->isChecked());
        connect(postgres, &QRadioButton::toggled, this, [tls, ca, browse](bool on) {
            for (QWidget *w : std::initializer_list<QWidget *>{tls, ca, browse})
                w->setEnabled(on);
        });
        return group;
    };

    auto *columns = new QHBoxLayout;
    columns->addWidget(column(QStringLiteral("بانک اطلاعاتي"), SqlServerName, DataBase, UserName, Password,
                              {rbWindows, rbSQL, rbSQLite, rbPostgreSQL}, QStringLiteral("Borvinat"), TlsMode, CaFile,
                              CaBrowse));
    columns->addWidget(column(QStringLiteral("قراردادها"), SqlServerName2, DataBase2, UserName2, Password2,
                              {rbWindows2, rbSQL2, rbSQLite2, rbPostgreSQL2}, QStringLiteral("protocol"), TlsMode2,
                              CaFile2, CaBrowse2));
    auto *buttons = rowOf({Button1, Button2, stretch, Label9});
    columnOf({columns, buttons}, this);

    SqlServerName->setText(defaultServer);
    DataBase->setText(QStringLiteral("Borvinat"));
    UserName->setText(QStringLiteral("sa"));
    SqlServerName2->setText(defaultServer);
    DataBase2->setText(QStringLiteral("protocol"));
    UserName2->setText(QStringLiteral("sa"));

    // The ". . ." caption only emits builderRequested; what follows is up to whatever is connected
    // to that signal.
    connect(Label9, &ClickLabel::clicked, this, &server::builderRequested);
}

void server::showEvent(QShowEvent *event)
{
    // Loading on every show replaces anything typed but not confirmed with the stored values,
    // whenever a stored config exists.
    loadFromConfig();
    QDialog::showEvent(event);
}

void server::selectAuth(bool mainSide, const QString &stored)
{
    // Any kind other than the three named ones, whatever authKindOf makes of the text, selects the
    // Windows button.
    const AuthKind kind = authKindOf(stored);
    QRadioButton *choice = nullptr;
    if (kind == AuthKind::SqlServer)
        choice = mainSide ? rbSQL : rbSQL2;
    else if (kind == AuthKind::SQLite)
        choice = mainSide ? rbSQLite : rbSQLite2;
    else if (kind == AuthKind::PostgreSQL)
        choice = mainSide ? rbPostgreSQL : rbPostgreSQL2;
    else
        choice = mainSide ? rbWindows : rbWindows2;
    choice->setChecked(true);
}

QString server::chosenAuth(bool mainSide) const
{
    // The buttons are tested in this order, and with none checked the result falls through to SQL
    // Server.
    if ((mainSide ? rbWindows : rbWindows2)->isChecked())
        return authText(AuthKind::Windows);
    if ((mainSide ? rbSQLite : rbSQLite2)->isChecked())
        return authText(AuthKind::SQLite);
    if ((mainSide ? rbPostgreSQL : rbPostgreSQL2)->isChecked())
        return authText(AuthKind::PostgreSQL);
    return authText(AuthKind::SqlServer);
}

server::Side server::side(bool mainSide) const
{
    // The prefix is put in front of each config key, as in prefix plus "SqlServerName".
    if (mainSide)
        return {QStringLiteral("Borvinat"), SqlServerName, DataBase, UserName, Password, CaFile, TlsMode};
    return {QStringLiteral("Protocol"), SqlServerName2, DataBase2, UserName2, Password2, CaFile2, TlsMode2};
}

void server::showNames(const ConnectionConfig &config, const Side &s)
{
    s.server->setText(config.value(s.prefix + QStringLiteral("SqlServerName")));
    s.database->setText(config.value(s.prefix + QStringLiteral("DataBase")));
    s.user->setText(config.value(s.prefix + QStringLiteral("UserName")));
}

void server::loadFromConfig()
{
    ConnectionConfig config;
    // With no stored config, the boxes keep whatever they already show.
    if (!config.exists())
        return;
    for (const bool mainSide : {true, false}) {
        const Side s = side(mainSide);
        showNames(config, s);
        const QString auth = config.value(s.prefix + QStringLiteral("Authentication"));
        // A password is shown only for the kinds that log in with one.
        const AuthKind kind = authKindOf(auth);
        // For other kinds the password box is left as it was rather than emptied.
        if (kind == AuthKind::SqlServer || kind == AuthKind::PostgreSQL)
            s.password->setText(storedPassword(config, s.prefix));
        showStoredValue(s.tls, config.value(s.prefix + QStringLiteral("TlsMode")));
        s.caFile->setText(config.value(s.prefix + QStringLiteral("CaFile")));
        // When checking the choice changes the PostgreSQL button, its toggle handler enables or
        // disables the TLS and CA boxes to match.
        selectAuth(mainSide, auth);
    }
}

void server::prefillMainFromConfig()
{
    ConnectionConfig config;
    if (!config.exists())
        return;
    const Side s = side(true);
    showNames(config, s);
    // Unlike loadFromConfig, this fills the password whatever the stored authentication kind.
    s.password->setText(storedPassword(config, s.prefix));
    ui().message(QStringLiteral("مسير بانك اطلاعاتي را مي توانيد تغيير دهيد"));
}

void server::confirm()
{
    // An embedded database needs only its file; the servers need all four values.
    const bool fileOnly = rbSQLite->isChecked();
    const std::pair<QLineEdit *, QString> required[] = {
        {SqlServerName, QStringLiteral("نام سرور را وارد نمائيد")},
        {DataBase, QStringLiteral("نام ديتابيس را وارد نمائيد")},
        {UserName, QStringLiteral("کلمه کاربري را وارد نمائيد")},
        {Password, QStringLiteral("رمز عبور را وارد نمائيد")},
    };
    for (const auto &[edit, text] : required) {
        if (fileOnly && edit != SqlServerName)
            break;
        if (edit->text().isEmpty()) {
            ui().message(text, MessageKind::Confirm);
            edit->setFocus();
            return;
        }
    }
    // The server's certificate can be checked only against its authority.
    if (rbPostgreSQL->isChecked() && TlsMode->currentText() == QLatin1String("verify-full")
        && CaFile->text().trimmed().isEmpty()) {
        ui().message(QStringLiteral("فايل گواهي مرجع (CA) سرور را انتخاب كنيد"), MessageKind::Confirm);
        CaFile->setFocus();
        return;
    }
    ConnectionConfig config;
    // The passwords go as separate arguments rather than among the keyed values, and the CA paths
    // are stored trimmed.
    const bool saved = saveConnectionSettings(config,
        {
            {QStringLiteral("BorvinatSqlServerName"), SqlServerName->text()},
            {QStringLiteral("BorvinatDataBase"), DataBase->text()},
            {QStringLiteral("BorvinatAuthentication"), chosenAuth(true)},
            {QStringLiteral("BorvinatUserName"), UserName->text()},
            {QStringLiteral("BorvinatTlsMode"), TlsMode->currentText()},
            {QStringLiteral("BorvinatCaFile"), CaFile->text().trimmed()},
            {QStringLiteral("protocolSqlServerName"), SqlServerName2->text()},
            {QStringLiteral("protocolDataBase"), DataBase2->text()},
            {QStringLiteral("protocolAuthentication"), chosenAuth(false)},
            {QStringLiteral("protocolUserName"), UserName2->text()},
            {QStringLiteral("protocolTlsMode"), TlsMode2->currentText()},
            {QStringLiteral("protocolCaFile"), CaFile2->text().trimmed()},
        },
        Password->text(), Password2->text());
    // A failed save shows a warning, and the dialog is still accepted afterwards.
    if (!saved)
        ui().message(QStringLiteral("عمليات ثبت با خطا مواجه گرديد، لطفا دوباره سعي نماييد"), MessageKind::Warning);
    accept();
}

}  // namespace bv
