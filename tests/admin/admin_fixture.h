/*
 * AdminTest skips an engine that is not available, opens a fresh test database and builds the
 * schema with a fixed administrator password. It writes connection settings pointing at that
 * database, with the password scrambled, and resets the session. TearDown closes both connections.
 * addUser and logRows help with user rows and log checks, and logInAs drives the real login
 * window.
 */
#pragma once
// A database built by the schema builder with the sample administrator, and a
// configuration pointing at it, on each engine.
#include "config.h"
#include "dm.h"
#include "login.h"
#include "passwords.h"
#include "schema_builder.h"
#include "scripted.h"
#include "session.h"
#include "test_db.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace bv::test {

// Types a user name and password into the login window and presses "ورود".
inline bool logInAs(const QString &us, const QString &ps)
{
    login &w = windows::get<login>();
    w.us->setText(us);
    w.ps->setText(ps);
    return w.logIn();
}

class AdminTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        database->open(dm().main());
        buildSchema(dm().main(), [] { return std::optional<QString>(QStringLiteral("adminpw")); });
        ConnectionConfig().write({{"BorvinatSqlServerName", database->serverText()},
                                  {"BorvinatDataBase", database->params().database},
                                  {"BorvinatAuthentication", database->authentication()},
                                  {"BorvinatUserName", database->params().user},
                                  {"BorvinatPassword", scramble(database->params().password)}});
        // session() keeps its value between tests, so it is reset here and no earlier login
        // carries into this test.
        session() = Session{};
    }
    void TearDown() override
    {
        dm().main().close();
        dm().contracts().close();
    }

    const Db &db() { return dm().main(); }
    qint64 addUser(const QString &us, const QString &storedPassword, const QString &status = QStringLiteral("فعال"),
                   const QString &lev = QStringLiteral("ostan"))
    {
        // ver is stored empty and nam is built from the user name. storedPassword is written as
        // given, so callers pass a value that is already hashed, such as hashPassword("pw").
        return db().insert("INSERT INTO users (us, ps, ver, lev, nam, status) VALUES (?, ?, '', ?, ?, ?)",
                           {us, storedPassword, lev, QStringLiteral("کاربر ") + us, status});
    }
    int logRows(const QString &like)
    {
        // Counts log rows whose cmt contains `like` anywhere. The pattern is bound as a parameter,
        // but a % or _ inside `like` still acts as a wildcard.
        return db().scalar("SELECT COUNT(*) FROM log WHERE cmt LIKE ?", {"%" + like + "%"}).toInt();
    }

    std::unique_ptr<TestDatabase> database;
};

}  // namespace bv::test
