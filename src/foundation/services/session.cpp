/*
 * Holds the one Session of the run and applies access rules from two tables: dastrasi for page
 * rights and dastrasi2 for the counties a user may see or write. pageRights, checkRight and
 * addPageScope all judge by a user's lowest-id row for a page, so a user with duplicate rows is
 * judged the same everywhere. The county scope becomes an SQL condition for browsers, and
 * WritableCounties reads the same rows into a set that entry windows check without another
 * statement. The delete password is compared after both sides pass through normalizeInput.
 */
#include "session.h"

#include "interaction.h"
#include "lookuplists.h"
#include "text.h"

namespace bv {

Session &session()
{
    // A function-local static, built on the first call; every caller then shares and edits the
    // same object.
    static Session current;
    return current;
}

std::optional<PageRights> pageRights(const Db &db, qint64 userId, const QString &pageKey)
{
    // Ordering by id makes the lowest id win when several rows exist, matching the MIN(id) in
    // addPageScope.
    const ResultSet rows = db.select(QStringLiteral("SELECT darj, virayesh, hazf, namayesh FROM dastrasi "
                                                    "WHERE prs_id = ? AND page_name = ? ORDER BY id"),
                                     {userId, pageKey});
    if (rows.empty())
        return std::nullopt;
    const QVariantList &r = rows.rows.front();
    // Columns map in order to insert, edit, remove and view; any nonzero integer grants the right.
    return PageRights{r[0].toInt() != 0, r[1].toInt() != 0, r[2].toInt() != 0, r[3].toInt() != 0};
}

bool checkRight(const Db &db, const Session &user, const QString &pageKey, bool PageRights::*flag)
{
    const std::optional<PageRights> rights = pageRights(db, user.prsId, pageKey);
    // `flag` is a member pointer, e.g. &PageRights::edit; a missing row and a false flag both lead
    // to the refusal.
    if (rights && (*rights).*flag)
        return true;
    ui().message(noAccessMessage);
    return false;
}

void addCountyScope(Conditions &conditions, const Session &user, const QString &column)
{
    // The comparison is exact, so only the level text "admin" lifts the scope.
    if (user.level == QLatin1String("admin"))
        return;
    conditions.fixed(column + QStringLiteral(" IN (SELECT cmt FROM dastrasi2 WHERE user_id = ?)"), {user.prsId});
}

void addPageScope(Conditions &conditions, const Session &user, const QString &pageKey)
{
    // The first access row counts, as pageRights() reads it.
    conditions.fixed(QStringLiteral("EXISTS (SELECT 1 FROM dastrasi WHERE id = (SELECT MIN(id) FROM dastrasi "
                                    "WHERE prs_id = ? AND page_name = ?) AND namayesh <> 0)"),
                     {user.prsId, pageKey});
}

void WritableCounties::read(const Db &db, const Session &user)
{
    // Clearing matters when read() runs again for another user: the old counties must not linger.
    every_ = user.level == QLatin1String("admin");
    counties_.clear();
    if (every_)
        return;
    for (const QString &county : db.column(QStringLiteral("SELECT cmt FROM dastrasi2 WHERE user_id = ?"), {user.prsId}))
        counties_.insert(county);
}

QStringList WritableCounties::offered(const QStringList &counties) const
{
    if (every_)
        return counties;
    QStringList out;
    // Input order is kept, and so are duplicates in `counties`.
    for (const QString &county : counties)
        if (counties_.contains(county))
            out << county;
    return out;
}

bool WritableCounties::accept(const QString &county) const
{
    // Compared as the browsers' scope compares the stored county.
    if (every_ || counties_.contains(county))
        return true;
    ui().message(countyRefusedMessage, MessageKind::Warning);
    return false;
}

bool confirmDeletePassword(const Db &db)
{
    const QString stored = lookupFirst(db, QStringLiteral("رمز حذف"));
    // A cancelled box gives nullopt, which the return below turns into false.
    const std::optional<QString> typed =
        ui().input(QStringLiteral("Delete Password"), QStringLiteral("رمز حذف"), QStringLiteral("?"), true);
    // Both sides as typed text: the list item may hold the Persian yeh or digits.
    return typed && normalizeInput(*typed) == normalizeInput(stored);
}

}  // namespace bv
