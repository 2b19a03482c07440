/*
 * Finds and builds the per-user embedded databases and writes the configuration that points at
 * them. createLocalOffice runs the schema builder and the rights grant through buildDatabaseFile.
 * That function builds into a side file and renames it into place only on success. The sample
 * maker lives in one function-local static: setSampleOfficeMaker installs it and sampleOfficeMaker
 * reads it.
 */
#include "localoffice.h"

#include "accounts.h"
#include "schema_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace bv {

namespace {
SampleOfficeMaker &installedMaker()
{
    static SampleOfficeMaker maker;
    return maker;
}
}  // namespace

QString userDataFolder()
{
    if (qEnvironmentVariableIsSet("BORVINAT_CONFIG"))
        return QFileInfo(ConnectionConfig::defaultPath()).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zelmarkan/Borvinat");
}

QString freeDatabaseFile(const QString &folder, const QString &stem)
{
    const QDir dir(folder);
    QString file = dir.absoluteFilePath(stem + QStringLiteral(".sqlite"));
    // Numbering starts at 2, never 1. Example: with borvinat.sqlite and borvinat-2.sqlite present,
    // the loop stops at borvinat-3.sqlite.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = dir.absoluteFilePath(QStringLiteral("%1-%2.sqlite").arg(stem).arg(n));
    return file;
}

bool buildDatabaseFile(const QString &file, const std::function<void(const Db &)> &build, QString *error)
{
    // The folder may not exist yet on a first start, so it is created before the side file is
    // opened.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString partial = file + QStringLiteral(".new");
    // A side file left by an interrupted build is removed, so the new build starts empty.
    QFile::remove(partial);
    {
        Db db(QStringLiteral("new-database"));
        ConnectionParams params;
        params.engine = Engine::SQLite;
        params.host = partial;
        if (!db.open(params, error))
            return false;
        // Only DbError is caught. A build signals failure by throwing it, as createLocalOffice
        // does for a bad schema report.
        try {
            build(db);
        } catch (const DbError &e) {
            *error = e.text();
            // The connection is closed first, so the remove acts on a file no connection holds.
            db.close();
            QFile::remove(partial);
            return false;
        }
    }
    // The Db's scope has ended here. QFile::rename does not overwrite an existing file, which is
    // why callers pick a free name first. On failure the error text is just the target path.
    if (!QFile::rename(partial, file)) {
        *error = file;
        QFile::remove(partial);
        return false;
    }
    return true;
}

void grantAdministratorEveryPage(const Db &db)
{
    // Takes the lowest id among users named admin. With no such user, the NULL minimum converts to
    // 0.
    const qint64 admin = db.scalar(QStringLiteral("SELECT MIN(id) FROM users WHERE us = 'admin'")).toLongLong();
    std::map<QString, PageRights> rights;
    for (const PageKey &page : pageKeys())
        rights[QString::fromLatin1(page.key)] = {true, true, true, true};
    saveRights(db, admin, rights);
}

bool createLocalOffice(const QString &file, const QString &adminPassword, QString *error)
{
    return buildDatabaseFile(
        file,
        [&](const Db &db) {
            // The builder gets the administrator password through this callback, which always
            // supplies the password typed on the first start.
            const SchemaReport report = buildSchema(db, [&] { return std::optional<QString>(adminPassword); });
            if (!report.ok())
                throw DbError(schemaReportMessage(report));
            grantAdministratorEveryPage(db);
        },
        error);
}

bool configureEmbedded(ConnectionConfig &config, const QString &mainFile, const QString &contractsFile)
{
    const QString embedded = authText(AuthKind::SQLite);
    // With no contracts file, its authentication entry is written empty as well.
    return config.write({{QStringLiteral("BorvinatSqlServerName"), mainFile},
                         {QStringLiteral("BorvinatDataBase"), QStringLiteral("Borvinat")},
                         {QStringLiteral("BorvinatAuthentication"), embedded},
                         {QStringLiteral("protocolSqlServerName"), contractsFile},
                         {QStringLiteral("protocolDataBase"), QStringLiteral("protocol")},
                         {QStringLiteral("protocolAuthentication"), contractsFile.isEmpty() ? QString() : embedded}});
}

void setSampleOfficeMaker(SampleOfficeMaker maker)
{
    installedMaker() = std::move(maker);
}

const SampleOfficeMaker &sampleOfficeMaker()
{
    return installedMaker();
}

}  // namespace bv
