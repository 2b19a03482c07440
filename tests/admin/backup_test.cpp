/*
 * Tests the admin backup in two layers. First come pure helpers: naming the backup file, building
 * the SQL Server statement and path, finding pg_dump, and building its environment and arguments.
 * Then the backup window is run end to end for SQLite and for PostgreSQL. runBackup pins the
 * fixture user's date, fills the window's folder field and clicks its button. Each test then
 * checks the messages the user saw and the files left in the folder. A successful backup is read
 * back through the engine's own restore, and its per-table row counts are compared with the live
 * database's.
 */
#include "admin_fixture.h"
#include "backup.h"
#include "backupfile.h"
#include "sample.h"
#include "windows.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <map>

using namespace bv;
using bv::test::AdminTest;
using bv::test::TestDatabase;
using bv::test::user;

namespace {
const QString done = QStringLiteral("فايل پشتيبان تهيه شد");
const QString failed = QStringLiteral("خطا! لطفا از مسير داده شده مطمئن شويد");
// 1402/06/13.
const QDate backupDay(2023, 9, 4);

// Counts the rows of every table the database reports, keyed by table name, so two databases can
// be compared with one map equality.
std::map<QString, int> rowCounts(const Db &db)
{
    std::map<QString, int> counts;
    for (const QString &table : db.tables())
        counts[table] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    return counts;
}

// Fixing today at backupDay makes every backup file name tolvan1402_06_13, so the tests can check
// that exact name.
void runBackup(const QString &folder)
{
    user().todayValue = backupDay;
    backup &w = windows::get<backup>();
    w.folder->setText(folder);
    w.ins_btn->click();
}

// Hidden files are listed too, so a leftover temporary or partial file would also fail an
// empty-folder check.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}
}  // namespace

TEST(BackupName, NamedAfterTheJalaliDateWithTwoDigitMonthAndDay)
{
    // Slashes in the date become underscores after the tolvan prefix, and the month and day keep
    // their two digits.
    EXPECT_EQ(backupFileName("1402/06/13"), "tolvan1402_06_13");
    EXPECT_EQ(backupFileName("1403/01/01"), "tolvan1403_01_01");
}

TEST(BackupName, TheServerStatementQuotesTheCatalogAndBindsThePath)
{
    const auto sqlServer = makeDialect(Engine::SqlServer);
    EXPECT_EQ(serverBackupStatement(*sqlServer, "Borvinat"), "BACKUP DATABASE [Borvinat] TO DISK = ?");
    // A closing bracket inside the name is doubled, so the whole name stays one bracketed
    // identifier; the path never appears in the text and is bound through the ? placeholder.
    EXPECT_EQ(serverBackupStatement(*sqlServer, "x]; DROP DATABASE y; --"),
              "BACKUP DATABASE [x]]; DROP DATABASE y; --] TO DISK = ?");
    EXPECT_EQ(serverBackupPath("D:\\Bak", "tolvan1402_06_13"), "D:\\Bak\\tolvan1402_06_13");
    // A trailing backslash on the folder is not doubled when the file name is joined.
    EXPECT_EQ(serverBackupPath("D:\\Bak\\", "tolvan1402_06_13"), "D:\\Bak\\tolvan1402_06_13");
    // PostgreSQL identifiers use double quotes, and an embedded double quote is doubled.
    EXPECT_EQ(makeDialect(Engine::PostgreSQL)->quoteIdentifier("a\"b"), "\"a\"\"b\"");
}

TEST(BackupName, PgDumpIsFoundOutsideThePathInTheVersionedInstallFolders)
{
    if (QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        GTEST_SKIP() << "no PostgreSQL install folder";
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing at an empty folder, pg_dump can only be found through the versioned
    // /usr/lib/postgresql folders; the old PATH is restored before any expectation runs.
    qputenv("PATH", emptyBin.path().toUtf8());
    const QString found = pgDumpProgram();
    qputenv("PATH", path);
    EXPECT_TRUE(found.startsWith("/usr/lib/postgresql/")) << found.toStdString();
    EXPECT_TRUE(found.endsWith("/bin/pg_dump")) << found.toStdString();
}

TEST(BackupName, PgDumpConnectsAsTheConnectionDoesWithNoPasswordOnItsCommandLine)
{
    ConnectionParams params;
    params.engine = Engine::PostgreSQL;
    params.host = "db.office.lan";
    params.port = 5433;
    params.database = "Borvinat";
    params.user = "clerk";
    // The password holds option-like text, so if it ever reached the command line it would show up
    // as an extra argument.
    params.password = "s3cret --file=/tmp/x";
    params.tlsMode = "verify-full";
    params.caFile = "/etc/office/office-ca.crt";
    QProcessEnvironment inherited;
    inherited.insert("PATH", "/usr/bin");
    inherited.insert("PGSERVICE", "elsewhere");
    inherited.insert("PGHOST", "other.lan");

    // Values from the connection override the inherited PGHOST, PGSERVICE is dropped so a service
    // definition cannot supply other settings, and unrelated variables such as PATH pass through
    // unchanged.
    const QProcessEnvironment env = pgDumpEnvironment(params, inherited);
    EXPECT_EQ(env.value("PGSSLMODE"), "verify-full");
    EXPECT_EQ(env.value("PGSSLROOTCERT"), "/etc/office/office-ca.crt");
    EXPECT_EQ(env.value("PGHOST"), "db.office.lan");
    EXPECT_EQ(env.value("PGPORT"), "5433");
    EXPECT_EQ(env.value("PGUSER"), "clerk");
    EXPECT_EQ(env.value("PGDATABASE"), "Borvinat");
    EXPECT_EQ(env.value("PGPASSWORD"), params.password);
    EXPECT_FALSE(env.contains("PGSERVICE"));
    EXPECT_EQ(env.value("PATH"), "/usr/bin");
    const QStringList arguments = pgDumpArguments("/backups/tolvan1402_06_13.part");
    // The password reaches pg_dump only through PGPASSWORD, and --no-password makes it fail
    // instead of prompting.
    EXPECT_EQ(arguments, (QStringList{"--format=custom", "--no-password", "--file=/backups/tolvan1402_06_13.part"}));

    // A connection without a mode leaves libpq's own default, as it did for the connection.
    params.tlsMode.clear();
    params.caFile.clear();
    const QProcessEnvironment plain = pgDumpEnvironment(params, inherited);
    EXPECT_FALSE(plain.contains("PGSSLMODE"));
    EXPECT_FALSE(plain.contains("PGSSLROOTCERT"));
}

class BackupTest : public AdminTest {
protected:
    void fillSample()
    {
        sample::Size size;
        size.counties = 2;
        size.villagesPerCounty = 10;
        size.contractors = 6;
        size.projects = 60;
        size.studies = 20;
        size.registrations = 10;
        sample::fill(db(), nullptr, size);
    }

    // The row counts of the backup, read back through the engine's own restore.
    std::map<QString, int> restoredCounts(const QString &file)
    {
        // A SQLite backup is itself a database file, so it is opened directly, with the file as
        // the host.
        if (GetParam() == Engine::SQLite) {
            Db copy(QStringLiteral("backup-copy"));
            ConnectionParams params;
            params.host = file;
            EXPECT_TRUE(copy.open(params));
            return rowCounts(copy);
        }
        // A PostgreSQL backup is a custom-format dump, so it is loaded with pg_restore, taken from
        // pg_dump's bin folder, into a fresh test database.
        TestDatabase target(Engine::PostgreSQL);
        const ConnectionParams &p = target.params();
        QProcess restore;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGHOST", p.host);
        env.insert("PGPORT", QString::number(p.port));
        env.insert("PGUSER", p.user);
        env.insert("PGPASSWORD", p.password);
        restore.setProcessEnvironment(env);
        restore.start(QFileInfo(pgDumpProgram()).dir().filePath("pg_restore"),
                      {"--no-owner", "--dbname=" + p.database, file});
        // Waits with no timeout; if the exit code is not zero, the restore's stderr is printed.
        EXPECT_TRUE(restore.waitForFinished(-1));
        EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
        Db copy(QStringLiteral("backup-copy"));
        target.open(copy);
        return rowCounts(copy);
    }
};

TEST_P(BackupTest, TheBackupHoldsEveryTableAndRow)
{
    fillSample();
    QTemporaryDir folder;
    runBackup(folder.path());
    EXPECT_EQ(user().messageTexts(), QStringList{done});
    EXPECT_EQ(filesIn(folder.path()), QStringList{"tolvan1402_06_13"});

    // The same day's second backup replaces the first.
    db().exec("INSERT INTO phone (name, tel, cmt) VALUES ('after', '1', '')");
    user().clear();
    runBackup(folder.path());
    EXPECT_EQ(user().messageTexts(), QStringList{done});
    EXPECT_EQ(filesIn(folder.path()), QStringList{"tolvan1402_06_13"});

    const std::map<QString, int> original = rowCounts(db());
    // naghshe must hold rows, so the final equality compares filled tables rather than empty ones.
    EXPECT_GT(original.at("naghshe"), 0);
    EXPECT_EQ(original.at("phone"), 1);
    EXPECT_EQ(restoredCounts(folder.filePath("tolvan1402_06_13")), original);
}

TEST_P(BackupTest, AFailedBackupSaysSoAndLeavesNoFile)
{
    QTemporaryDir folder;
    // An empty folder and a missing folder both fail, but only the missing folder's path is added
    // to the message after a newline.
    runBackup("");
    runBackup(folder.filePath("missing"));
    EXPECT_EQ(user().messageTexts(), (QStringList{failed, failed + "\n" + folder.filePath("missing")}));

    user().clear();
    QTemporaryDir fakeBin;
    const QByteArray path = qgetenv("PATH");
    // Each engine is made to fail after the folder check passes, so the message must carry detail
    // after the newline and no file may be left behind.
    if (GetParam() == Engine::SQLite) {
        // VACUUM cannot run inside a transaction.
        ASSERT_TRUE(db().handle().transaction());
        runBackup(folder.path());
        db().handle().rollback();
    } else {
        // A pg_dump that writes half a file and fails, noting what it was given.
        QFile script(fakeBin.filePath("pg_dump"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "for a in \"$@\"; do case \"$a\" in --file=*) f=\"${a#--file=}\";; esac; done\n"
                                    "echo partial > \"$f\"\n"
                                    "printf '%s\\n' \"$@\" > '%1/args'\n"
                                    "printf '%s' \"$PGPASSWORD\" > '%1/password'\n"
                                    "echo 'pg_dump: error: disk full' >&2\n"
                                    "exit 1\n")
                         .arg(fakeBin.path())
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The fake pg_dump is placed first on PATH. It writes a partial file to the --file path
        // and records the arguments and PGPASSWORD it was given.
        qputenv("PATH", fakeBin.path().toUtf8() + ":" + path);
        runBackup(folder.path());
        qputenv("PATH", path);
        QFile args(fakeBin.filePath("args")), password(fakeBin.filePath("password"));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        ASSERT_TRUE(password.open(QIODevice::ReadOnly));
        EXPECT_EQ(password.readAll(), database->params().password.toUtf8());
        // The real connection password must arrive through the environment and never among the
        // arguments.
        EXPECT_FALSE(args.readAll().contains(database->params().password.toUtf8()));
    }
    ASSERT_EQ(user().messages.size(), 1u);
    EXPECT_TRUE(user().lastMessage().startsWith(failed + "\n")) << user().lastMessage().toStdString();
    // The partial file written by the fake pg_dump must have been removed after the failure.
    EXPECT_EQ(filesIn(folder.path()), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
