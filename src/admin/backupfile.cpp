/*
 * Makes database backups by engine. SQL Server runs BACKUP DATABASE to a path on the server's
 * machine. SQLite and PostgreSQL write a QTemporaryFile beside the final name, using VACUUM INTO
 * or pg_dump, and rename it over the final name only when it is complete. pg_dump is looked for on
 * the PATH and then in versioned install folders, and it gets every connection setting through its
 * environment.
 */
#include "backupfile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVersionNumber>
#include <filesystem>

namespace bv {

QString backupFileName(const QString &jalaliDate)
{
    // For example, "1402/07/05" gives "tolvan1402_07_05"; the fixed offsets assume the
    // "YYYY/MM/DD" layout.
    return QStringLiteral("tolvan") + jalaliDate.mid(0, 4) + QLatin1Char('_') + jalaliDate.mid(5, 2) + QLatin1Char('_')
        + jalaliDate.mid(8, 2);
}

QString serverBackupStatement(const Dialect &dialect, const QString &catalog)
{
    // The catalog is quoted as an identifier because only the path can be bound.
    return QStringLiteral("BACKUP DATABASE ") + dialect.quoteIdentifier(catalog) + QStringLiteral(" TO DISK = ?");
}

QString serverBackupPath(const QString &folder, const QString &fileName)
{
    // The path is on the server's machine, so a backslash joins the parts; "D:\bak" with the name
    // gives "D:\bak\tolvan...".
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('\\') + fileName;
}

QString pgDumpProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("pg_dump.exe");
    const QString root = QStringLiteral("C:/Program Files/PostgreSQL");
#else
    const QString name = QStringLiteral("pg_dump");
    const QString root = QStringLiteral("/usr/lib/postgresql");
#endif
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    // Versioned install folders ("15", "16"...): the newest client reads every older server.
    QString best;
    QVersionNumber bestVersion;
    // For example, with folders "15" and "16" that each hold an executable, 16 wins; the first
    // executable found is taken even when its folder name is not a version.
    for (const QString &version : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = QDir(root).filePath(version + QStringLiteral("/bin/") + name);
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (QFileInfo(candidate).isExecutable() && (best.isEmpty() || number > bestVersion)) {
            best = candidate;
            bestVersion = number;
        }
    }
    return best;
}

QStringList pgDumpArguments(const QString &file)
{
    // --no-password makes pg_dump fail instead of waiting for a password prompt nobody can answer.
    return {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + file};
}

QProcessEnvironment pgDumpEnvironment(const ConnectionParams &params, QProcessEnvironment env)
{
    // Everything reaches pg_dump through the environment: the password never
    // appears on a command line, and a database name is never read as options.
    for (const char *name : {"PGSERVICE", "PGSERVICEFILE", "PGHOST", "PGHOSTADDR", "PGPORT", "PGOPTIONS"})
        env.remove(QLatin1String(name));
    // Host and port are set only when given; otherwise libpq uses its defaults.
    if (!params.host.isEmpty())
        env.insert(QStringLiteral("PGHOST"), params.host);
    if (params.port > 0)
        env.insert(QStringLiteral("PGPORT"), QString::number(params.port));
    // User, database and password are always set, even when empty, so inherited values never take
    // their place.
    env.insert(QStringLiteral("PGUSER"), params.user);
    env.insert(QStringLiteral("PGDATABASE"), params.database);
    env.insert(QStringLiteral("PGPASSWORD"), params.password);
    // Encrypted and checked as the connection is; unset, libpq's own default as for the connection.
    if (!params.tlsMode.isEmpty())
        env.insert(QStringLiteral("PGSSLMODE"), params.tlsMode);
    if (!params.caFile.isEmpty())
        env.insert(QStringLiteral("PGSSLROOTCERT"), params.caFile);
    return env;
}

namespace {
std::filesystem::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    // A wide string on Windows and the local 8-bit encoding elsewhere keep non-ASCII paths intact.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Moves the complete temporary file onto the final name, replacing an earlier
// backup of the same day only now that the new one is whole.
bool moveIntoPlace(QTemporaryFile &part, const QString &target, QString *error)
{
    std::error_code code;
    // The error_code overload reports failure instead of throwing.
    std::filesystem::rename(fsPath(part.fileName()), fsPath(target), code);
    if (code) {
        *error = QString::fromLocal8Bit(code.message());
        return false;
    }
    // Auto-remove is turned off only after a successful move; on failure, part still deletes the
    // incomplete file when it is destroyed.
    part.setAutoRemove(false);
    return true;
}

bool sqliteBackup(const Db &db, QTemporaryFile &part, QString *error)
{
    try {
        // The path is bound as a value; the target is the empty file that part created.
        db.exec(QStringLiteral("VACUUM INTO ?"), {part.fileName()});
    } catch (const DbError &e) {
        *error = e.text();
        return false;
    }
    return true;
}

bool postgresBackup(const Db &db, QTemporaryFile &part, QString *error)
{
    const QString program = pgDumpProgram();
    if (program.isEmpty()) {
        *error = QStringLiteral("pg_dump not found");
        return false;
    }
    QProcess dump;
    dump.setProcessEnvironment(pgDumpEnvironment(*db.params(), QProcessEnvironment::systemEnvironment()));
    dump.start(program, pgDumpArguments(part.fileName()));
    // Fails when the program cannot be launched at all.
    if (!dump.waitForStarted()) {
        *error = dump.errorString();
        return false;
    }
    // -1 means no timeout, since a large database may take a long time to dump.
    dump.waitForFinished(-1);
    // A crash or a non-zero exit fails; pg_dump's own error output is preferred, and Qt's error
    // text is used when it is empty.
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        *error = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
        if (error->isEmpty())
            *error = dump.errorString();
        return false;
    }
    return true;
}
}  // namespace

BackupResult makeBackup(const Db &db, const QString &folder, const QString &jalaliDate)
{
    BackupResult result;
    const QString name = backupFileName(jalaliDate);
    // A blank folder returns ok false with an empty path and error before any engine work starts.
    if (folder.trimmed().isEmpty())
        return result;
    if (db.dialect().engine() == Engine::SqlServer) {
        // The path is set before trying, so the caller has it even when the backup fails.
        result.path = serverBackupPath(folder, name);
        try {
            // DB_NAME() is the connection's current catalog, so the backup is of the database in
            // use.
            const QString catalog = db.scalar(QStringLiteral("SELECT DB_NAME()")).toString();
            QSqlQuery q = db.exec(serverBackupStatement(db.dialect(), catalog), {result.path});
            // The server goes on only while its progress messages are read.
            while (q.nextResult()) {
            }
        } catch (const DbError &e) {
            result.error = e.text();
            return result;
        }
        result.ok = true;
        return result;
    }

    const QDir dir(folder);
    if (!dir.exists()) {
        // The missing folder itself becomes the error text.
        result.error = folder;
        return result;
    }
    result.path = dir.filePath(name);
    // The XXXXXX becomes a unique suffix; the file sits in the same folder, so the rename stays on
    // one file system.
    QTemporaryFile part(dir.filePath(name + QStringLiteral(".XXXXXX")));
    if (!part.open()) {
        result.error = part.errorString();
        return result;
    }
    // Closed but left in place, so the writer fills the file under its unique name.
    part.close();
    // Any engine other than SQLite reaching this point goes to pg_dump.
    const bool written = db.dialect().engine() == Engine::SQLite ? sqliteBackup(db, part, &result.error)
                                                                 : postgresBackup(db, part, &result.error);
    // The move is tried only when the write succeeded.
    result.ok = written && moveIntoPlace(part, result.path, &result.error);
    return result;
}

}  // namespace bv
