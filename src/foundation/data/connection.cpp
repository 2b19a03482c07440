/*
 * Turns the connection configuration into ConnectionParams for each side and for the Internet
 * server, and runs the login that opens both databases. keptPassword() resolves a side's password
 * in order: a scrambled value still in the file, then a password typed in this run, then the
 * keyring under the side's own key, then under the key both sides share, which is copied to the
 * side's own key when found. When the keyring does not answer, the user is asked, and the answer
 * is held in passwordsTypedThisRun() until a failed open or keepPassword() removes it. Saving
 * settings writes the values first, then drops keyring entries whose keys changed, then keeps each
 * password.
 */
#include "connection.h"

#include "interaction.h"
#include "keyring.h"

#include <QFileInfo>

namespace bv {

namespace {
const QString internetFailed = QStringLiteral("از اتصال خود به اينترنت مطمئن شويد");
const QString settingsMissing = QStringLiteral("لطفا") + QLatin1Char('"')
    + QStringLiteral(" ابتدا تنظيمات اتصال به بانک اطلاعاتي را انجام دهيد");
const QString accessMissing = QStringLiteral("فايل اكسس يافت نشد");
const QString settingsWrong =
    QStringLiteral("تنظيمات اتصال به بانک اطلاعاتي اشتباه انجام شده است، لطفا با مدير شبکه تماس حاصل کنيد");

bool usesPassword(AuthKind kind)
{
    // Only these two kinds give a keyring key. Windows, Access and SQLite connections get an empty
    // key and skip the keyring.
    return kind == AuthKind::SqlServer || kind == AuthKind::PostgreSQL;
}

// The connection a side names: its kind, user, server and database.
QString connectionName(const ConnectionConfig &config, const QString &side)
{
    // Example: kind "SQL Server", user "u", server "srv" and database "db" give "SQL Server
    // u@srv/db". A missing value leaves its place empty.
    return config.value(side + QStringLiteral("Authentication")) + QLatin1Char(' ')
        + config.value(side + QStringLiteral("UserName")) + QLatin1Char('@')
        + config.value(side + QStringLiteral("SqlServerName")) + QLatin1Char('/')
        + config.value(side + QStringLiteral("DataBase"));
}

// The entry an earlier version kept a side's password under, shared by both
// sides when they named the same connection; still read, so that no kept
// password is lost.
QString sharedKey(const ConnectionConfig &config, const QString &side)
{
    // Both sides get the same text when they name the same connection, which is why passwordKey()
    // prefixes the side.
    return usesPassword(authKindOf(config.value(side + QStringLiteral("Authentication"))))
        ? connectionName(config, side)
        : QString();
}

// A side's password and whether it could not be read: it is kept in a
// keyring that did not answer, and was not typed in this run.
struct KeptPassword {
    QString text;
    // Set only when a keyring lookup answered Unavailable; text is then empty unless a typed
    // password replaces it.
    bool unanswered = false;
};

KeptPassword keptPassword(const ConnectionConfig &config, const QString &side)
{
    const QString inFile = config.value(side + QStringLiteral("Password"));
    const QString key = passwordKey(config, side);
    // A password still in the file wins even for a kind with a key, because
    // movePasswordsToKeyring() removes it only after a successful keyring write. A kind without a
    // key also returns here.
    if (!inFile.isEmpty() || key.isEmpty())
        return {unscramble(inFile)};
    // A password typed after an unanswered keyring is reused, so a second login in the same run
    // does not ask again.
    if (const auto typed = passwordsTypedThisRun().constFind(key); typed != passwordsTypedThisRun().constEnd())
        return {*typed};
    QString secret;
    Keyring::Answer answer = keyring().read(key, &secret);
    // Only NotFound falls back to the shared key. When that lookup succeeds, the secret is copied
    // to the side's own entry so the next read finds it directly; the copy's answer is not
    // checked.
    if (answer == Keyring::Answer::NotFound) {
        answer = keyring().read(sharedKey(config, side), &secret);
        if (answer == Keyring::Answer::Ok)
            keyring().write(key, secret);  // to the side's own entry
    }
    // Unavailable from either lookup marks the password unanswered. Any other answer returns
    // secret as it stands.
    if (answer == Keyring::Answer::Unavailable)
        return {{}, true};
    return {secret};
}

// Asks for a side's password for this run, the keyring not answering; nullopt when cancelled.
std::optional<QString> askForThisRun(const ConnectionConfig &config, const QString &side)
{
    const std::optional<QString> typed = ui().input(
        QStringLiteral("رمز بانك اطلاعاتي"),
        QStringLiteral("سرويس نگهداري رمزها (keyring) پاسخ نداد. رمز اتصال %1 را براي همين نشست وارد كنيد")
            .arg(connectionName(config, side)),
        {}, true);
    // A cancelled prompt stores nothing, so the next attempt asks again.
    if (typed)
        passwordsTypedThisRun().insert(passwordKey(config, side), *typed);
    return typed;
}

// A stored mode the driver knows, else the driver's default.
QString tlsModeOf(const QString &stored)
{
    // Matching is exact and case-sensitive, so "Require" also falls back.
    return tlsModes().contains(stored) ? stored : QString();
}

// tlsFailureText() checks these in order, case-insensitively, so an error naming two causes gets
// the message of the earlier one.
const std::pair<const char *, QString> tlsCauses[] = {
    {"does not match host name",
     QStringLiteral("اتصال رمزشده برقرار نشد: گواهي سرور براي نام ديگري صادر شده است؛ نام سرور را همان نامي بنويسيد "
                    "كه در گواهي سرور آمده است")},
    {"certificate verify failed",
     QStringLiteral("اتصال رمزشده برقرار نشد: گواهي سرور را گواهي مرجع (CA) انتخاب شده امضا نكرده است")},
    {"root certificate file",
     QStringLiteral("اتصال رمزشده برقرار نشد: فايل گواهي مرجع (CA) پيدا نشد يا خوانده نشد")},
    {"server does not support SSL",
     QStringLiteral("اتصال رمزشده برقرار نشد: سرور بانك اطلاعاتي اتصال رمزشده را نمي پذيرد")},
};

QString odbcDriverName(const ConnectionConfig &config)
{
    // A configured OdbcDriver value overrides the platform's built-in driver name.
    const QString configured = config.value(QStringLiteral("OdbcDriver"));
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return QStringLiteral("SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

void splitHostPort(const QString &server, QString *host, int *port)
{
    // Splits at the last colon. "db.local:5433" gives host "db.local" and port 5433. A name
    // without a colon, a leading colon, or a nonnumeric, zero or negative port keeps the whole
    // text as host with port -1.
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int p = colon > 0 ? server.mid(colon + 1).toInt(&ok) : -1;
    if (ok && p > 0) {
        *host = server.left(colon);
        *port = p;
    } else {
        *host = server;
        *port = -1;
    }
}

QString sqlServerString(const QString &driver, const QString &server, const QString &catalog,
                        const QString &user, const QString *password)
{
    // Each value goes through odbcValue() before joining. A null password selects
    // Trusted_Connection, and the user name is then left out entirely.
    QString s = QStringLiteral("DRIVER=") + odbcValue(driver) + QStringLiteral(";SERVER=") + odbcValue(server)
        + QStringLiteral(";DATABASE=") + odbcValue(catalog);
    if (password)
        s += QStringLiteral(";UID=") + odbcValue(user) + QStringLiteral(";PWD=") + odbcValue(*password);
    else
        s += QStringLiteral(";Trusted_Connection=yes");
    return s;
}
}  // namespace

QString accessConnectionString(const QString &file, const QString &systemType, const QString &password)
{
    QString s = QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=") + odbcValue(file);
    // Only "32-bit" adds the admin user and password; "64-bit" gives the file alone.
    if (systemType == QLatin1String("32-bit"))
        s += QStringLiteral(";UID=admin;PWD=") + odbcValue(password);
    return s;
}

namespace {
std::optional<ConnectionParams> paramsWith(const ConnectionConfig &config, const QString &side, const QString &password)
{
    const QString server = config.value(side + QStringLiteral("SqlServerName"));
    const QString catalog = config.value(side + QStringLiteral("DataBase"));
    const QString user = config.value(side + QStringLiteral("UserName"));
    ConnectionParams p;
    // The kind decides the engine. SQL Server logins, Windows logins and Access files all take the
    // ODBC path of Engine::SqlServer, SQLite puts the server value in host as the file, and
    // PostgreSQL fills the separate fields.
    switch (authKindOf(config.value(side + QStringLiteral("Authentication")))) {
    case AuthKind::SqlServer:
        p.engine = Engine::SqlServer;
        p.odbcConnectionString = sqlServerString(odbcDriverName(config), server, catalog, user, &password);
        return p;
    case AuthKind::Windows:
        p.engine = Engine::SqlServer;
        p.odbcConnectionString = sqlServerString(odbcDriverName(config), server, catalog, user, nullptr);
        return p;
    case AuthKind::Access: {
        const QString systemType = config.value(side + QStringLiteral("SystemType"));
        if (systemType != QLatin1String("32-bit") && systemType != QLatin1String("64-bit"))
            return p;  // no usable string: the open fails with the Access message
        p.engine = Engine::SqlServer;
        p.odbcConnectionString =
            accessConnectionString(server, systemType, config.value(side + QStringLiteral("AccessPassword")));
        return p;
    }
    case AuthKind::SQLite:
        p.engine = Engine::SQLite;
        p.host = server;
        return p;
    case AuthKind::PostgreSQL:
        p.engine = Engine::PostgreSQL;
        splitHostPort(server, &p.host, &p.port);
        p.database = catalog;
        p.user = user;
        p.password = password;
        p.tlsMode = tlsModeOf(config.value(side + QStringLiteral("TlsMode")));
        p.caFile = config.value(side + QStringLiteral("CaFile"));
        return p;
    case AuthKind::Unknown:
        break;
    }
    // Reached only for Unknown, so an unrecognized authentication text gives nullopt.
    return std::nullopt;
}
}  // namespace

std::optional<ConnectionParams> localParams(const ConnectionConfig &config, const QString &side)
{
    // A keyring that does not answer yields an empty password here; run() asks the user in that
    // case instead.
    return paramsWith(config, side, storedPassword(config, side));
}

QString passwordKey(const ConnectionConfig &config, const QString &side)
{
    const QString shared = sharedKey(config, side);
    // Example: side "Protocol" on a PostgreSQL connection gives "protocol: PostgreSQL u@srv/db". A
    // kind without a password keeps the empty key.
    return shared.isEmpty() ? shared : side.toLower() + QStringLiteral(": ") + shared;
}

QString storedPassword(const ConnectionConfig &config, const QString &side)
{
    // Drops the unanswered flag, so callers cannot tell an unanswered keyring from an empty
    // password.
    return keptPassword(config, side).text;
}

bool keepPassword(ConnectionConfig &config, const QString &side, const QString &password)
{
    const QString name = side + QStringLiteral("Password");
    const QString key = passwordKey(config, side);
    if (!key.isEmpty()) {
        // Forgets any password typed this run for the key, so the new one is read from where it is
        // now kept.
        passwordsTypedThisRun().remove(key);
        // An empty password deletes the keyring entry and still falls through to the file write. A
        // successful keyring write removes the file copy and returns that result. A failed write
        // is noted and falls back to the file.
        if (password.isEmpty())
            keyring().remove(key);  // no older password stays behind
        else if (keyring().write(key, password) == Keyring::Answer::Ok)
            return config.remove({name});
        else
            noteKeyringUnavailable(config);
    }
    // Reached for kinds without a key, for an empty password, and when the keyring refused the
    // password.
    return config.write({{name, scramble(password)}});
}

bool saveConnectionSettings(ConnectionConfig &config, const std::vector<std::pair<QString, QString>> &values,
                            const QString &mainPassword, const QString &contractsPassword)
{
    const QString main = QStringLiteral("Borvinat"), contracts = QStringLiteral("protocol");
    // The entries of an earlier version go too: each side now keeps its own.
    const QStringList before{passwordKey(config, main), passwordKey(config, contracts), sharedKey(config, main),
                             sharedKey(config, contracts)};
    // A failed write stops before any keyring entry is touched.
    if (!config.write(values))
        return false;
    // Keys are taken again after the write because the new values may change a side's kind, user,
    // server or database, and so its keys. Every key present before and missing now is removed
    // from the keyring.
    const QStringList after{passwordKey(config, main), passwordKey(config, contracts)};
    for (const QString &key : before)
        if (!key.isEmpty() && !after.contains(key))
            keyring().remove(key);
    // The main password is kept first. If its file write fails, the contracts password is not kept
    // at all.
    return keepPassword(config, main, mainPassword) && keepPassword(config, contracts, contractsPassword);
}

void movePasswordsToKeyring(ConnectionConfig &config)
{
    // A side without a file password or without a key is skipped. The first keyring failure ends
    // the loop, leaving that side's password, and any later one, in the file.
    for (const QString &side : {QStringLiteral("Borvinat"), QStringLiteral("Protocol")}) {
        const QString name = side + QStringLiteral("Password");
        const QString inFile = config.value(name);
        const QString key = passwordKey(config, side);
        if (inFile.isEmpty() || key.isEmpty())
            continue;
        if (keyring().write(key, unscramble(inFile)) != Keyring::Answer::Ok) {
            noteKeyringUnavailable(config);
            return;
        }
        config.remove({name});
    }
}

const QStringList &tlsModes()
{
    // tlsModeOf() accepts exactly these texts.
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("require"), QStringLiteral("verify-full")};
    return modes;
}

QString tlsFailureText(const QString &driverError)
{
    for (const auto &[cause, text] : tlsCauses)
        if (driverError.contains(QLatin1String(cause), Qt::CaseInsensitive))
            return text;
    return {};
}

std::optional<ConnectionParams> internetParams(const ConnectionConfig &config)
{
    // Only an empty server name gives nullopt. Every kind other than PostgreSQL, Unknown included,
    // is taken as a SQL Server login with user and password.
    const QString server = config.internetValue(QStringLiteral("SqlServerName"));
    if (server.isEmpty())
        return std::nullopt;
    const QString catalog = config.internetValue(QStringLiteral("DataBase"));
    const QString user = config.internetValue(QStringLiteral("UserName"));
    // Read from the file only, never from the keyring.
    const QString password = unscramble(config.internetValue(QStringLiteral("Password")));
    ConnectionParams p;
    if (authKindOf(config.internetValue(QStringLiteral("Authentication"))) == AuthKind::PostgreSQL) {
        p.engine = Engine::PostgreSQL;
        splitHostPort(server, &p.host, &p.port);
        p.database = catalog;
        p.user = user;
        p.password = password;
        p.tlsMode = tlsModeOf(config.internetValue(QStringLiteral("TlsMode")));
        p.caFile = config.internetValue(QStringLiteral("CaFile"));
    } else {
        p.engine = Engine::SqlServer;
        p.odbcConnectionString = sqlServerString(odbcDriverName(config), server, catalog, user, &password);
    }
    return p;
}

bool ConnectionProcedure::run(LoginMode mode)
{
    // Internet mode opens the main connection only, leaving the contracts connection as it was.
    if (mode == LoginMode::Internet) {
        main.close();
        const std::optional<ConnectionParams> params = internetParams(config);
        if (!params || !main.open(*params)) {
            ui().message(internetFailed);
            return false;
        }
        return true;
    }

    // Without local values, the user is told, then offerFirstStart runs if set, else the settings
    // window. run() returns false in either case.
    if (!config.exists()) {
        ui().message(settingsMissing, MessageKind::Confirm);
        (offerFirstStart ? offerFirstStart : showSettings)();
        return false;
    }

    // Opens one side; on failure shows the side's message and the settings window.
    auto openSide = [&](Db &db, const QString &side, bool required) {
        db.close();
        const AuthKind kind = authKindOf(config.value(side + QStringLiteral("Authentication")));
        const bool configured =
            kind != AuthKind::Unknown && !config.value(side + QStringLiteral("SqlServerName")).isEmpty();
        // Only the main side is required. An unconfigured contracts side counts as success, but a
        // configured one that fails still fails the run.
        if (!configured && !required)
            return true;  // the contracts register is simply not configured
        KeptPassword password = keptPassword(config, side);
        if (password.unanswered) {
            const std::optional<QString> typed = askForThisRun(config, side);
            // Cancelling the prompt fails this side without a message or the settings window.
            if (!typed)
                return false;
            password.text = *typed;
        }
        const std::optional<ConnectionParams> params = paramsWith(config, side, password.text);
        bool opened = false;
        QString error;
        // An unknown kind, an Access file without a usable system type, or a missing SQLite file
        // never reaches db.open(). The error then stays empty, and the Access or general message
        // follows.
        if (!params || (kind == AuthKind::Access && params->odbcConnectionString.isEmpty()))
            opened = false;
        else if (params->engine == Engine::SQLite && !createMissingSqliteFile && !QFileInfo(params->host).isFile())
            opened = false;
        else
            opened = db.open(*params, &error);
        if (opened)
            return true;
        passwordsTypedThisRun().remove(passwordKey(config, side));  // asked again at the next try
        const QString tlsCause = tlsFailureText(error);
        // Access always gets its own message. For other kinds, a recognized TLS cause replaces the
        // general wrong-settings text.
        ui().message(kind == AuthKind::Access ? accessMissing : tlsCause.isEmpty() ? settingsWrong : tlsCause,
                     MessageKind::Warning);
        showSettings();
        return false;
    };

    bool ok = openSide(main, QStringLiteral("Borvinat"), true);
    // The contracts side is tried even after the main side failed, so each side can show its own
    // message.
    if (!openSide(contracts, QStringLiteral("Protocol"), false))
        ok = false;
    return ok;
}

}  // namespace bv
