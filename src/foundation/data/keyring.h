#pragma once
// Database passwords kept in the desktop's keyring (the Secret Service on Linux
// desktops, the credential store on Windows) instead of the configuration file.
// The program uses the system keyring; tests install a keyring of their own.
#include <QHash>
#include <QString>

namespace bv {

class Keyring {
public:
    enum class Answer { Ok, NotFound, Unavailable };
    virtual ~Keyring() = default;
    virtual Answer read(const QString &key, QString *secret) = 0;
    virtual Answer write(const QString &key, const QString &secret) = 0;
    virtual Answer remove(const QString &key) = 0;
};

// The installed keyring: the system's unless a test installed another.
Keyring &keyring();
// Installs a keyring and returns the previous one (the caller keeps ownership);
// nullptr goes back to the system keyring.
Keyring *setKeyring(Keyring *replacement);

// Passwords typed in this run because the keyring did not answer, by entry;
// forgotten when another keyring is installed.
QHash<QString, QString> &passwordsTypedThisRun();

class ConnectionConfig;

// Tells the user, once (the configuration keeps that it was said), that no
// keyring service answered and the password stays in the configuration file.
void noteKeyringUnavailable(ConnectionConfig &config);

}  // namespace bv
