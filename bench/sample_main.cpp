// The sample-data tool.
//   borvinat-sample --ensure DIR
//       makes DIR hold a ready embedded database with sample data and a
//       configuration pointing at it (the user's own configuration is untouched).
//   borvinat-sample --fill FILE [--projects N] [--villages N] [--seed N]
//       builds the schema in a SQLite file and fills it, printing the time taken.
#include "localoffice.h"
#include "sample.h"
#include "sample_office.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

// Creates DIR if needed, builds the sample database only when borvinat.sqlite is absent, then
// writes the configuration and prints the login details; returns 1 if building fails, otherwise 0.
int ensure(const QString &folder)
{
    const QDir dir(folder);
    QDir().mkpath(dir.absolutePath());
    const QString mainFile = dir.absoluteFilePath(QStringLiteral("borvinat.sqlite"));
    const QString contractsFile = dir.absoluteFilePath(QStringLiteral("protocol.sqlite"));
    // An existing main file is reused untouched, and the contracts file is not checked separately.
    if (!QFileInfo::exists(mainFile)) {
        QString error;
        if (!bv::sample::makeOffice(mainFile, contractsFile, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("Sample database ready: %s\n", qPrintable(mainFile));
    }
    // This runs even when the database already existed, so the configuration in DIR always points
    // at both files.
    bv::ConnectionConfig config(dir.absoluteFilePath(QStringLiteral("borvinat.conf")));
    bv::configureEmbedded(config, mainFile, contractsFile);
    std::printf("Log in as admin with the password %s\n", qPrintable(bv::sample::adminPassword));
    QStringList staff;
    // Only accounts whose status matches this literal are listed, each with its counties.
    for (const bv::sample::StaffAccount &a : bv::sample::staffAccounts())
        if (a.status == QStringLiteral("فعال"))
            staff << QStringLiteral("%1 (%2)").arg(a.us, a.counties.join(QStringLiteral("، ")));
    std::printf("Staff accounts, password %s: %s\n", qPrintable(bv::sample::staffPassword),
                qPrintable(staff.join(QStringLiteral(", "))));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly three arguments are accepted here; extra ones fall through to the usage message.
    if (args.size() == 3 && args[1] == QLatin1String("--ensure"))
        return ensure(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("--fill")) {
        bv::sample::Size size;
        // Options are read as name/value pairs after FILE; unknown names are skipped, a final name
        // without a value is ignored, and a non-numeric value becomes 0.
        for (int i = 3; i + 1 < args.size(); i += 2) {
            const int n = args[i + 1].toInt();
            // The villages value is a total split over size.counties by integer division, so 10
            // villages over 4 counties gives 2 per county.
            if (args[i] == QLatin1String("--projects"))
                size.projects = n;
            else if (args[i] == QLatin1String("--villages"))
                size.villagesPerCounty = n / size.counties;
            else if (args[i] == QLatin1String("--seed"))
                size.seed = quint32(n);
        }
        // Any old file is deleted so the schema is built from scratch.
        QFile::remove(args[2]);
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!bv::buildDatabaseFile(args[2], [&](const bv::Db &db) { bv::sample::buildAndFill(db, nullptr, size); },
                                   &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%-40s %10s\n", "what", "seconds");
        std::printf("%-40s %10.2f\n", qPrintable(QStringLiteral("schema and %1 survey projects").arg(size.projects)),
                    timer.elapsed() / 1000.0);
        return 0;
    }
    std::fprintf(stderr, "usage: borvinat-sample --ensure DIR | --fill FILE [--projects N] [--villages N] [--seed N]\n");
    // Exit code 2 marks bad usage, apart from 1 for a failed build.
    return 2;
}
