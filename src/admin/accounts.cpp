/*
 * Handles login and account administration over the users table and the rights tables dastrasi and
 * dastrasi2. checkLogin tries each row with the given user name in id order, and an old plain-text
 * password that matches is replaced by its hash when the ps column can hold one. Account inserts
 * and edits, rights saves and county saves each run inside one db.transaction, and account inserts
 * and edits write their log entry inside that same transaction. The remembered user name is kept
 * as one line in a text file beside the connection configuration.
 */
#include "accounts.h"

#include "activitylog.h"
#include "config.h"
#include "passwords.h"
#include "schema_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace bv {

const std::vector<PageKey> &pageKeys()
{
    // Built once on first use; the keys are the page_name values stored in dastrasi, and
    // loadRights ignores any others.
    static const std::vector<PageKey> keys = {
        {"naghshe", QStringLiteral("نقشه برداري")},
        {"dorbin", QStringLiteral("دوربين")},
        {"zamaem_n", QStringLiteral("ضمائم نقشه")},
        {"peymankar", QStringLiteral("پيمانکاران نقشه")},
        {"peymankar_pic", QStringLiteral("ضمائم پيمانکاران نقشه")},
        {"borvinat", QStringLiteral("مطالعات")},
        {"zamaem_m", QStringLiteral("ضمائم مطالعات")},
        {"peymankaran", QStringLiteral("پيمانکاران مطالعات")},
        {"peymankaran_pic", QStringLiteral("ضمائم پيمانکاران مطالعات")},
        {"arzyabi", QStringLiteral("آيتم هاي ارزيابي")},
        {"sabt", QStringLiteral("ثبتي")},
        {"moshaveran", QStringLiteral("مشاوران")},
        {"rep", QStringLiteral("گزارشات")},
        {"etebarat", QStringLiteral("اعتبارات")},
        {"abadiha", QStringLiteral("آبادي ها")},
        {"seting", QStringLiteral("تنظيمات")},
        {"phone", QStringLiteral("دفترچه تلفن")},
        {"zamaem", QStringLiteral("ضمائم")},
        {"darkhast", QStringLiteral("درخواست برآورد")},
        {"karbaran", QStringLiteral("کاربران")},
    };
    return keys;
}

namespace {
// Copies every listed column except ps and ver, so the password text never reaches the returned
// Account.
Account accountOf(const Row &row)
{
    Account a;
    a.id = row.value(QStringLiteral("id")).toLongLong();
    a.us = row.value(QStringLiteral("us")).toString();
    a.lev = row.value(QStringLiteral("lev")).toString();
    a.nam = row.value(QStringLiteral("nam")).toString();
    a.ostan = row.value(QStringLiteral("ostan")).toString();
    a.semat = row.value(QStringLiteral("semat")).toString();
    a.mobile = row.value(QStringLiteral("mobile")).toString();
    a.status = row.value(QStringLiteral("status")).toString();
    return a;
}

// Stores an old plain-text password hashed, unless the database still holds
// passwords to the older width, which no hash fits: it stays as it was until
// the schema builder widens the column.
void rehashPassword(const Db &db, qint64 id, const QString &plain)
{
    // The hash is made first because its length decides whether it fits the stored column.
    const QString hash = hashPassword(plain);
    const std::optional<int> width = storedTextWidth(db, QStringLiteral("users"), QStringLiteral("ps"));
    // The update is skipped only when the width is known and too small; an unknown width (nullopt)
    // lets it go ahead.
    if (width && *width < hash.size())
        return;
    db.exec(QStringLiteral("UPDATE users SET ps = ? WHERE id = ?"), {hash, id});
}
}  // namespace

LoginCheck checkLogin(const Db &db, const QString &us, const QString &ps, Account *account)
{
    // Several rows may share a user name; in id order, the first row whose password verifies is
    // the one that logs in.
    const std::vector<Row> rows =
        db.rows(QStringLiteral("SELECT id, us, ps, lev, nam, ostan, semat, mobile, status FROM users "
                               "WHERE us = ? ORDER BY id"),
                {us});
    for (const Row &row : rows) {
        const QString stored = row.value(QStringLiteral("ps")).toString();
        // A row whose password does not match is skipped, so a later row with the same name can
        // still match.
        if (!verifyPassword(ps, stored))
            continue;
        *account = accountOf(row);
        if (account->status != QStringLiteral("فعال"))
            return LoginCheck::Inactive;
        // The rehash happens only for active accounts, so an inactive account keeps its plain-text
        // password.
        if (!isPasswordHash(stored))
            rehashPassword(db, account->id, ps);
        return LoginCheck::Ok;
    }
    // Returned when no row has the name as well as when none matches.
    return LoginCheck::WrongCredentials;
}

std::optional<double> versionGate(const Db &db, const QString &us)
{
    // Updates every row named us, then reads the required version from the lowest-id row named
    // "admin".
    db.exec(QStringLiteral("UPDATE users SET ver = ? WHERE us = ?"), {QString::number(programVersion), us});
    const QVariant ver = db.scalar(QStringLiteral("SELECT ver FROM users WHERE us = ? ORDER BY id"),
                                   {QStringLiteral("admin")});
    bool ok = false;
    // Surrounding spaces are trimmed, so " 2 " reads as 2; an empty or non-numeric ver fails the
    // conversion and gives nullopt.
    const double value = ver.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int unreadMessages(const Db &db, qint64 userId)
{
    // Both an empty string and NULL in show_dat count as unread.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM payamha WHERE rec_prs_id = ? "
                                    "AND (show_dat = '' OR show_dat IS NULL)"),
                     {userId})
        .toInt();
}

bool changePassword(const Db &db, const QString &us, const QString &current, const QString &replacement)
{
    const std::vector<Row> rows =
        db.rows(QStringLiteral("SELECT id, ps FROM users WHERE us = ? ORDER BY id"), {us});
    // Same scan as checkLogin but with no status check; only the first matching row's password
    // changes.
    for (const Row &row : rows) {
        if (!verifyPassword(current, row.value(QStringLiteral("ps")).toString()))
            continue;
        const QSqlQuery q = db.exec(QStringLiteral("UPDATE users SET ps = ? WHERE id = ?"),
                                    {hashPassword(replacement), row.value(QStringLiteral("id"))});
        // False when the update touched no row, for example if the row went away after the select.
        return q.numRowsAffected() > 0;
    }
    return false;
}

QString rememberedUserFile()
{
    QString folder = QFileInfo(ConnectionConfig::defaultPath()).absolutePath();
    // When no default configuration path exists, the file goes in the application's configuration
    // folder instead.
    if (ConnectionConfig::defaultPath().isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder + QStringLiteral("/Borvinat.txt");
}

QString rememberedUser()
{
    QFile file(rememberedUserFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Only the first line is read, and trimming drops the newline rememberUser adds; a missing or
    // unreadable file gives an empty name.
    return QString::fromUtf8(file.readLine()).trimmed();
}

void rememberUser(const QString &us)
{
    const QString path = rememberedUserFile();
    // The folder is made first because opening a file in a missing folder fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate replaces the name from the previous login.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(us.toUtf8() + '\n');
}

QStringList provinceNames(const Db &db)
{
    // GROUP BY gives each province once, and the dialect's persianOrder expression sorts them.
    return db.column(QStringLiteral("SELECT ostan FROM abadiha WHERE ostan IS NOT NULL GROUP BY ostan ORDER BY ")
                     + db.dialect().persianOrder(QStringLiteral("ostan")));
}

QStringList countyNames(const Db &db, const QString &province)
{
    return db.column(QStringLiteral("SELECT city FROM abadiha WHERE ostan = ? GROUP BY city ORDER BY ")
                         + db.dialect().persianOrder(QStringLiteral("city")),
                     {province});
}

bool userNameTaken(const Db &db, const QString &us, qint64 exceptId)
{
    // Excludes exceptId, so an account saved under its own name is no clash; with the default 0,
    // every row with the name counts unless some row has id 0.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE us = ? AND id <> ?"), {us, exceptId}).toInt() > 0;
}

qint64 insertAccount(const Db &db, const Account &a, const QString &password, const QString &actingUser)
{
    qint64 id = 0;
    // The insert and its log entry share one transaction; ver starts empty, and versionGate fills
    // it at login.
    db.transaction([&] {
        id = db.insert(QStringLiteral("INSERT INTO users (us, ps, ver, lev, ostan, semat, mobile, nam, status) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {a.us, hashPassword(password), QString(), a.lev, a.ostan, a.semat, a.mobile, a.nam, a.status});
        writeLog(db, actingUser, QStringLiteral(" ثبت کاربر جديد ") + a.us + QLatin1Char(' ') + a.ostan);
    });
    return id;
}

void updateAccount(const Db &db, const Account &a, const QString &password, const QString &actingUser)
{
    db.transaction([&] {
        db.exec(QStringLiteral("UPDATE users SET us = ?, lev = ?, ostan = ?, semat = ?, mobile = ?, nam = ?, "
                               "status = ? WHERE id = ?"),
                {a.us, a.lev, a.ostan, a.semat, a.mobile, a.nam, a.status, a.id});
        // An empty password leaves the stored hash as it is.
        if (!password.isEmpty())
            db.exec(QStringLiteral("UPDATE users SET ps = ? WHERE id = ?"), {hashPassword(password), a.id});
        writeLog(db, actingUser, QStringLiteral(" ويرايش کاربر ") + a.us + QLatin1Char(' ') + a.ostan);
    });
}

std::map<QString, PageRights> loadRights(const Db &db, qint64 userId)
{
    std::map<QString, PageRights> rights;
    const ResultSet rows = db.select(QStringLiteral("SELECT page_name, darj, virayesh, hazf, namayesh FROM dastrasi "
                                                    "WHERE prs_id = ? ORDER BY id"),
                                     {userId});
    for (const QVariantList &r : rows.rows) {
        const QString key = r[0].toString();
        // Rows whose page_name is not a grid key are dropped; each row is checked against the 20
        // keys one by one.
        const bool known = std::any_of(pageKeys().begin(), pageKeys().end(),
                                       [&](const PageKey &k) { return key == QLatin1String(k.key); });
        if (known)
            rights[key] = {r[1].toInt() != 0, r[2].toInt() != 0, r[3].toInt() != 0, r[4].toInt() != 0};
    }
    return rights;
}

void saveRights(const Db &db, qint64 userId, const std::map<QString, PageRights> &rights)
{
    // The same 20 keys as pageKeys in another order, and this order sets the order in which the
    // rows are inserted.
    static const char *const saveOrder[] = {
        "darkhast", "peymankar", "sabt", "dorbin", "peymankaran", "abadiha", "moshaveran", "zamaem_m", "zamaem_n",
        "peymankaran_pic", "peymankar_pic", "phone", "zamaem", "rep", "arzyabi", "etebarat", "naghshe", "borvinat",
        "seting", "karbaran"};
    db.transaction([&] {
        for (const char *key : saveOrder) {
            const auto it = rights.find(QLatin1String(key));
            // A key missing from the map is written with PageRights{}, and delete-then-insert
            // leaves exactly one row per key for the user.
            const PageRights r = it == rights.end() ? PageRights{} : it->second;
            db.exec(QStringLiteral("DELETE FROM dastrasi WHERE prs_id = ? AND page_name = ?"),
                    {userId, QLatin1String(key)});
            db.exec(QStringLiteral("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {userId, QLatin1String(key), int(r.insert), int(r.edit), int(r.remove), int(r.view)});
        }
    });
}

QStringList loadCounties(const Db &db, qint64 userId)
{
    QStringList out;
    // No ORDER BY, so counties come in whatever order the database returns them.
    for (const QVariantList &r : db.select(QStringLiteral("SELECT cmt FROM dastrasi2 WHERE user_id = ?"), {userId}).rows)
        out << r[0].toString();
    return out;
}

void saveCounties(const Db &db, qint64 userId, const QStringList &counties)
{
    db.transaction([&] {
        // Every row is replaced: an empty list clears the counties, and a county listed twice is
        // stored twice.
        db.exec(QStringLiteral("DELETE FROM dastrasi2 WHERE user_id = ?"), {userId});
        for (const QString &county : counties)
            db.exec(QStringLiteral("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)"), {userId, county});
    });
}

RowGuard rightsGuard()
{
    // Covers the five columns loadRights reads, with rows owned through prs_id by users.
    return RowGuard::rowSet(QStringLiteral("dastrasi"), {"page_name", "darj", "virayesh", "hazf", "namayesh"},
                            QStringLiteral("prs_id"), QStringLiteral("users"));
}

RowGuard countiesGuard()
{
    // Covers dastrasi2's cmt rows, owned through user_id by users.
    return RowGuard::rowSet(QStringLiteral("dastrasi2"), {"cmt"}, QStringLiteral("user_id"), QStringLiteral("users"));
}

}  // namespace bv
