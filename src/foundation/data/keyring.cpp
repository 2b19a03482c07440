/*
 * Reads, writes and deletes database passwords through QtKeychain, each job waited out on a local
 * event loop so callers get an Answer synchronously. keyring() gives a test-installed keyring or
 * else one static system keyring. Installing another clears the passwords typed this run.
 */
#include "keyring.h"

#include "config.h"
#include "interaction.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace bv {

namespace {
const QString service = QStringLiteral("Borvinat");

// QtKeychain answers through a signal; the caller waits for it here.
class SystemKeyring : public Keyring {
public:
    Answer read(const QString &key, QString *secret) override
    {
        QKeychain::ReadPasswordJob job(service);
        const Answer answer = run(job, key);
        if (answer == Answer::Ok)
            *secret = job.textData();
        return answer;
    }
    Answer write(const QString &key, const QString &secret) override
    {
        QKeychain::WritePasswordJob job(service);
        job.setTextData(secret);
        return run(job, key);
    }
    Answer remove(const QString &key) override
    {
        QKeychain::DeletePasswordJob job(service);
        return run(job, key);
    }

private:
    // Auto-delete is off because each job lives on the caller's stack; the insecure fallback is
    // off so a secret never lands outside the keyring.
    static Answer run(QKeychain::Job &job, const QString &key)
    {
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        QEventLoop loop;
        // Connected before start, so the loop always hears the job's end.
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        // Any error but a missing entry reads as Unavailable.
        switch (job.error()) {
        case QKeychain::NoError: return Answer::Ok;
        case QKeychain::EntryNotFound: return Answer::NotFound;
        default: return Answer::Unavailable;
        }
    }
};

Keyring *installed = nullptr;
const QString unavailableNote = QStringLiteral("KeyringUnavailable");
}  // namespace

Keyring &keyring()
{
    static SystemKeyring system;
    return installed ? *installed : system;
}

Keyring *setKeyring(Keyring *replacement)
{
    Keyring *previous = installed;
    installed = replacement;
    // Typed passwords belong to the keyring that failed to answer.
    passwordsTypedThisRun().clear();
    return previous;
}

QHash<QString, QString> &passwordsTypedThisRun()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

void noteKeyringUnavailable(ConnectionConfig &config)
{
    // Marked before showing, so the warning appears once per configuration.
    if (config.told(unavailableNote))
        return;
    config.markTold(unavailableNote);
    ui().message(QStringLiteral("سرويس نگهداري رمزها (keyring) در اين نشست پاسخ نمي دهد؛ رمز بانك اطلاعاتي مانند "
                                "گذشته در فايل تنظيمات كاربر نگهداري مي شود"),
                 MessageKind::Warning);
}

}  // namespace bv
