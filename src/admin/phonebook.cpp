/*
 * Reads and changes table `phone`. Search and count build the same conditions through
 * `phoneConditions`, so the shown count matches the listed rows. Adding refuses blank names and
 * repeated names.
 */
#include "phonebook.h"

#include "conditions.h"
#include "foldsearch.h"
#include "rowguard.h"
#include "text.h"

namespace bv {

namespace {
Conditions phoneConditions(const Db &db, PhoneField field, const QString &text)
{
    // Indexed by `PhoneField`: name, tel, cmt.
    static const QString columns[] = {QStringLiteral("name"), QStringLiteral("tel"), QStringLiteral("cmt")};
    Conditions where(db.dialect());
    where.compare(QStringLiteral("name"), Conditions::Op::NotEqual, QString(QLatin1String("")));
    containsFolded(where, columns[int(field)], asciiDigits(text));
    return where;
}
}  // namespace

ResultSet searchPhones(const Db &db, PhoneField field, const QString &text)
{
    const Conditions where = phoneConditions(db, field, text);
    // Names are ordered by the dialect's Persian order, and the id breaks ties.
    return db.select(QStringLiteral("SELECT id, name, tel, cmt FROM phone") + where.where() + QStringLiteral(" ORDER BY ")
                         + db.dialect().persianOrder(QStringLiteral("name")) + QStringLiteral(", id"),
                     where.values());
}

int countPhones(const Db &db, PhoneField field, const QString &text)
{
    const Conditions where = phoneConditions(db, field, text);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM phone") + where.where(), where.values()).toInt();
}

PhoneAdd addPhone(const Db &db, const QString &name, const QString &tel, const QString &cmt)
{
    const QString typedName = normalizeYeh(name);
    // A name of only spaces is refused, yet an accepted name is stored untrimmed.
    if (typedName.trimmed().isEmpty())
        return PhoneAdd::EmptyName;
    // The first closure checks for an existing name and the second inserts; false from this call
    // means the name was taken.
    const bool added = insertUnlessDuplicate(
        db, QStringLiteral("phone"), {typedName},
        [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM phone WHERE name = ?"), {typedName}).toInt() > 0; },
        [&] {
            db.exec(QStringLiteral("INSERT INTO phone (name, tel, cmt) VALUES (?, ?, ?)"),
                    {typedName, normalizeInput(tel), normalizeYeh(cmt)});
        });
    return added ? PhoneAdd::Added : PhoneAdd::Duplicate;
}

bool removePhone(const Db &db, qint64 id)
{
    return db.exec(QStringLiteral("DELETE FROM phone WHERE id = ?"), {id}).numRowsAffected() > 0;
}

}  // namespace bv
