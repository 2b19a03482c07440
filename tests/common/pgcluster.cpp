/*
 * Runs a disposable PostgreSQL server for tests. The constructor finds initdb and pg_ctl, picks a
 * free local port, initializes a data folder under `dir_` with trust authentication and starts the
 * server. `ready_` is true only if all of that worked. Each failure leaves its reason in `error_`.
 * The destructor stops a ready server. `enableTls` restarts it with TLS, and when the process runs
 * as root every server program is run as the postgres user.
 */
#include "pgcluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <algorithm>
#include <unistd.h>

namespace bv::test {

namespace {
// The server programs are not on the usual path on Debian.
QString serverProgram(const QString &name)
{
    // The executable is looked for on the search path first, then in each installed version's bin
    // folder under /usr/lib/postgresql, highest version number first: for example "16" is tried
    // before "15".
    QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions) {
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v)});
        if (!found.isEmpty())
            return found;
    }
    // An empty result makes the constructor record that the programs are missing.
    return {};
}
}  // namespace

PgCluster::PgCluster()
{
    initdb_ = serverProgram(QStringLiteral("initdb"));
    pgctl_ = serverProgram(QStringLiteral("pg_ctl"));
    if (initdb_.isEmpty() || pgctl_.isEmpty()) {
        pgctl_.clear();
        error_ = QStringLiteral("no initdb and pg_ctl installed");
        return;
    }
    // The server refuses to run as root.
    if (geteuid() == 0 && !run(QStringLiteral("chown"), {QStringLiteral("postgres"), dir_.path()}, false))
        return;
    QTcpServer probe;
    // Listening on port 0 lets the system pick a free port; the probe is closed so the server can
    // bind that port.
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    // Because of `&&`, the server is started only if initdb succeeded.
    ready_ = run(initdb_, {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("postgres"),
                           QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                           QStringLiteral("--locale=C.UTF-8")})
        && start();
}

PgCluster::~PgCluster()
{
    // Immediate mode stops the server without waiting for clients to disconnect.
    if (ready_)
        pgctl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
}

ConnectionParams PgCluster::params() const
{
    ConnectionParams p;
    p.engine = Engine::PostgreSQL;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port_;
    p.database = QStringLiteral("postgres");
    p.user = QStringLiteral("postgres");
    return p;
}

bool PgCluster::start()
{
    return pgctl({QStringLiteral("-w"), QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")), QStringLiteral("-o"),
                  QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off")
                          .arg(port_)
                          .arg(dir_.path())
                      + serverOptions_,
                  QStringLiteral("start")});
}

bool PgCluster::stop()
{
    // Waits for the stop so that a following start can bind the same port.
    return pgctl({QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
}

bool PgCluster::enableTls(const QString &certFile, const QString &keyFile)
{
    // The server reads server.crt and server.key of its data folder; the key
    // must be its own and private.
    const QString cert = dir_.filePath(QStringLiteral("data/server.crt"));
    const QString key = dir_.filePath(QStringLiteral("data/server.key"));
    if (!QFile::copy(certFile, cert) || !QFile::copy(keyFile, key)) {
        error_ = QStringLiteral("cannot copy the certificate into ") + data();
        return false;
    }
    // The key file is made readable and writable by its owner only.
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (geteuid() == 0 && !run(QStringLiteral("chown"), {QStringLiteral("postgres"), cert, key}, false))
        return false;
    // Kept in `serverOptions_`, so every later start also enables TLS.
    serverOptions_ = QStringLiteral(" -c ssl=on");
    // The server is started again only if it stopped.
    return stop() && start();
}

QString PgCluster::data() const
{
    return dir_.filePath(QStringLiteral("data"));
}

bool PgCluster::pgctl(QStringList args)
{
    // Prepending in reverse order makes the arguments begin with "-D <data folder>".
    args.prepend(data());
    args.prepend(QStringLiteral("-D"));
    return run(pgctl_, args);
}

bool PgCluster::run(const QString &program, QStringList args, bool asPostgres)
{
    QString exe = program;
    if (asPostgres && geteuid() == 0) {
        // Running as root becomes "runuser -u postgres -- program args".
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args;
        exe = QStringLiteral("runuser");
    }
    QProcess p;
    p.start(exe, args);
    // A run fails if it takes over 120000 ms (two minutes), crashes or exits non-zero. `error_`
    // then holds the command line followed by its standard error and standard output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = exe + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return false;
    }
    return true;
}

}  // namespace bv::test
