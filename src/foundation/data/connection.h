#pragma once
// The connection procedure: turns the configuration into open connections of
// the data module, showing the system's messages and the settings window when
// a connection cannot be made.
#include "config.h"
#include "db.h"

#include <functional>
#include <optional>

namespace bv {

enum class LoginMode { Internet = 0, Local = 1 };

// The parameters of one side ("Borvinat" for the main database, "Protocol" for
// the contracts register) of the local configuration; nullopt when its
// authentication names no kind this program reaches.
std::optional<ConnectionParams> localParams(const ConnectionConfig &config, const QString &side);
// The parameters of the Internet-mode server; nullopt when not configured.
std::optional<ConnectionParams> internetParams(const ConnectionConfig &config);
// The name of a side's password in the keyring: the side, then the kind, user,
// server and database of its connection, so that no two connections, nor the
// two sides of one, share an entry; empty for a connection that logs in
// without a password.
QString passwordKey(const ConnectionConfig &config, const QString &side);
// The password of a side: a scrambled one still in the file, else the
// keyring's, else one typed in this run when the keyring did not answer.
QString storedPassword(const ConnectionConfig &config, const QString &side);
// Keeps a side's password (its other values already written): in the keyring
// when one answers, the file then holding none; else scrambled in the file.
// False when the file could not be written.
bool keepPassword(ConnectionConfig &config, const QString &side, const QString &password);
// The settings window's save: writes `values`, keeps both passwords, and lets
// the keyring forget the passwords of connections no longer configured. False
// when the file could not be written.
bool saveConnectionSettings(ConnectionConfig &config, const std::vector<std::pair<QString, QString>> &values,
                            const QString &mainPassword, const QString &contractsPassword);
// After a successful login: moves the scrambled passwords of the file into the
// keyring and removes them from the file; nothing moves without a keyring.
void movePasswordsToKeyring(ConnectionConfig &config);

// The encryption modes of a PostgreSQL connection, as stored and as the driver names them.
const QStringList &tlsModes();
// The Persian message naming why an encrypted connection failed; empty when
// the driver's error is of another kind.
QString tlsFailureText(const QString &driverError);

// The ODBC connection string of an Access database file.
QString accessConnectionString(const QString &file, const QString &systemType, const QString &password);

struct ConnectionProcedure {
    ConnectionConfig &config;
    Db &main;
    Db &contracts;
    // Shows the settings window modally (the caller's action ends after it).
    std::function<void()> showSettings;
    // Offers the ways on when nothing is configured yet; the settings window when unset.
    std::function<void()> offerFirstStart = {};
    // When set, a missing SQLite database file is created instead of refused.
    bool createMissingSqliteFile = false;

    // Runs the procedure in `mode`; true when the connections are open. A
    // password kept in a keyring that does not answer is asked for, and kept
    // for this run only.
    bool run(LoginMode mode);
};

}  // namespace bv
