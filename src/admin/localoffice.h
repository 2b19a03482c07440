#pragma once
// The embedded databases a user makes on the first start: a new empty office
// or the sample office, kept in the user's data folder, and the configuration
// that points at them.
#include "config.h"
#include "db.h"

#include <functional>

namespace bv {

// The folder of the user's own databases: beside the configuration file when
// BORVINAT_CONFIG names one, else the desktop's per-user data folder.
QString userDataFolder();

// A file in `folder` that does not exist yet: `stem`.sqlite, else `stem`-2.sqlite, ...
QString freeDatabaseFile(const QString &folder, const QString &stem);

// Builds an embedded database in `file` through `build` (given the open
// database); the file appears only complete, a failed build leaves none.
// False with `error` filled when the build failed.
bool buildDatabaseFile(const QString &file, const std::function<void(const Db &)> &build, QString *error);

// Gives the administrator every page of the rights grid.
void grantAdministratorEveryPage(const Db &db);

// A new empty office in `file`: every table, the administrator with
// `adminPassword` (stored hashed) and every page open to it, so that the
// lookup lists, users and villages can be entered at once.
bool createLocalOffice(const QString &file, const QString &adminPassword, QString *error);

// Points the main database at an embedded `mainFile` and the contracts register
// at `contractsFile` (none when empty); false when the file cannot be written.
bool configureEmbedded(ConnectionConfig &config, const QString &mainFile, const QString &contractsFile);

// Makes the sample office in `mainFile` with its contracts register in
// `contractsFile`; installed by the program, which links the sample generator.
struct SampleOfficeMaker {
    std::function<bool(const QString &mainFile, const QString &contractsFile, QString *error)> make;
    QString adminPassword;
};
void setSampleOfficeMaker(SampleOfficeMaker maker);
const SampleOfficeMaker &sampleOfficeMaker();

}  // namespace bv
