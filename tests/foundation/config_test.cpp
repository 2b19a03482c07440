/*
 * Tests the reversible scramble used for stored passwords and ConnectionConfig's INI-file
 * handling: case-insensitive names, owner-only permissions, and building engine parameters with
 * localParams and accessConnectionString. Each config test writes into a fresh QTemporaryDir. Some
 * tests reread the file through a second ConnectionConfig or through raw QSettings to check what
 * actually reached the disk.
 */
#include "config.h"
#include "connection.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;

TEST(Scrambling, ReversesAndShiftsEachCharacter)
{
    // "abc" reversed is "cba", and each character is shifted down by one (c to b, b to a, a to `),
    // which gives "ba`".
    EXPECT_EQ(scramble("abc"), QStringLiteral("ba`"));
    EXPECT_EQ(unscramble(QStringLiteral("ba`")), "abc");
    const QString persian = QStringLiteral("رمز۱x;y");
    // The round trip also has to hold for non-Latin characters, ";" and an empty string.
    EXPECT_EQ(unscramble(scramble(persian)), persian);
    EXPECT_EQ(unscramble(scramble(QString())), QString());
}

TEST(ConnectionConfig, NamesMatchWithoutRegardToCase)
{
    QTemporaryDir dir;
    // Before anything is written, the file does not exist and any name reads as an empty string.
    ConnectionConfig config(dir.filePath("c.conf"));
    EXPECT_FALSE(config.exists());
    EXPECT_EQ(config.value("ProtocolDataBase"), "");
    ASSERT_TRUE(config.write({{"protocolDataBase", "protocol"}, {"BorvinatSqlServerName", "db.local"}}));
    EXPECT_TRUE(config.exists());
    EXPECT_EQ(config.value("ProtocolDataBase"), "protocol");
    EXPECT_EQ(config.value("BORVINATSQLSERVERNAME"), "db.local");
    // Writing under another case replaces the value instead of adding a second one.
    ASSERT_TRUE(config.write({{"PROTOCOLDATABASE", "other"}}));
    ConnectionConfig reread(dir.filePath("c.conf"));
    EXPECT_EQ(reread.value("protocoldatabase"), "other");
    // Reading the group directly shows two keys: the case-variant write overwrote the existing
    // key, and the server name remains.
    QSettings raw(dir.filePath("c.conf"), QSettings::IniFormat);
    raw.beginGroup("zelmarkan");
    EXPECT_EQ(raw.childKeys().size(), 2);
}

TEST(ConnectionConfig, FileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    ConnectionConfig config(dir.filePath("c.conf"));
    // The password is stored scrambled, and the written file has to be readable by its owner only.
    ASSERT_TRUE(config.write({{"BorvinatPassword", scramble("secret")}}));
    const auto perms = QFile::permissions(dir.filePath("c.conf"));
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // A file an older version left readable by others is closed as soon as it is opened.
    QFile::setPermissions(dir.filePath("c.conf"), perms | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Only constructing the object is needed to tighten the permissions again.
    const ConnectionConfig reopened(dir.filePath("c.conf"));
    EXPECT_EQ(reopened.value("BorvinatPassword"), scramble("secret"));
    EXPECT_FALSE(QFile::permissions(dir.filePath("c.conf")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST(ConnectionConfig, ParametersOfEachKind)
{
    QTemporaryDir dir;
    ConnectionConfig config(dir.filePath("c.conf"));
    config.write({{"BorvinatSqlServerName", "pg.office:5433"},
                  {"BorvinatDataBase", "Borvinat"},
                  {"BorvinatAuthentication", "PostgreSQL"},
                  {"BorvinatUserName", "u"},
                  {"BorvinatPassword", scramble("p;DATABASE=x")},
                  {"protocolSqlServerName", "sql.office"},
                  {"protocolDataBase", "protocol"},
                  {"protocolAuthentication", "SQL Server"},
                  {"protocolUserName", "sa"},
                  {"protocolPassword", scramble("a;b}c")}});
    // "pg.office:5433" is split at the colon into host and port, and the password is unscrambled
    // with its ";" and "=" intact.
    const auto main = localParams(config, "Borvinat");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->engine, Engine::PostgreSQL);
    EXPECT_EQ(main->host, "pg.office");
    EXPECT_EQ(main->port, 5433);
    EXPECT_EQ(main->password, "p;DATABASE=x");
    // "Protocol" finds the lowercase "protocol..." keys because name lookup ignores case.
    const auto contracts = localParams(config, "Protocol");
    ASSERT_TRUE(contracts);
    EXPECT_EQ(contracts->engine, Engine::SqlServer);
    // The password is one quoted attribute: its ";" adds nothing.
    EXPECT_TRUE(contracts->odbcConnectionString.contains("PWD={a;b}}c}"));
    // An authentication kind that is not recognised makes localParams return an empty result.
    config.write({{"ProtocolAuthentication", "Kerberos"}});
    EXPECT_FALSE(localParams(config, "Protocol"));
}

TEST(ConnectionConfig, AccessStrings)
{
    // Same path and password, differing only in bitness: the 32-bit string carries the
    // brace-quoted PWD, while the 64-bit one has none and brace-quotes the path as DBQ.
    const QString s32 = accessConnectionString("C:/data/b.mdb", "32-bit", "739146");
    const QString s64 = accessConnectionString("C:/data/b.mdb", "64-bit", "739146");
    EXPECT_TRUE(s32.contains("PWD={739146}"));
    EXPECT_FALSE(s64.contains("PWD"));
    EXPECT_TRUE(s64.contains("DBQ={C:/data/b.mdb}"));
}
