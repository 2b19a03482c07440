/*
 * Reads and writes the two per-study side tables, barnameha for programmes and shakhes for
 * indicators. Each single add goes through insertUnlessDuplicate with an existence query and an
 * insert that share one key list. The bulk indicator registration replaces the whole set under a
 * lock on the study row, and a grid edit of an indicator is written through a RowGuard keyed by
 * the indicator's id.
 */
#include "borvinat_side.h"

#include "text.h"

namespace bv::studies {

ResultSet programmes(const Db &db, qint64 study)
{
    return db.select(QStringLiteral("SELECT id, cmt, org FROM barnameha WHERE borvinat_id = ? ORDER BY id"), {study});
}

AddOutcome addProgramme(const Db &db, qint64 study, const QString &cmt, const QString &org)
{
    // The same key list is bound to the existence SELECT and to the INSERT, so its order must
    // match the order of the ? marks in both statements.
    const QVariantList key = {study, cmt, org};
    const bool added = insertUnlessDuplicate(
        db, QStringLiteral("barnameha"), key,
        [&] {
            return !db.select(QStringLiteral("SELECT id FROM barnameha WHERE borvinat_id = ? AND cmt = ? AND org = ?"), key)
                        .empty();
        },
        [&] { db.exec(QStringLiteral("INSERT INTO barnameha (borvinat_id, cmt, org) VALUES (?, ?, ?)"), key); });
    return added ? AddOutcome::Added : AddOutcome::Duplicate;
}

QString missingProgrammeField(const QString &cmt, const QString &org)
{
    return firstMissingField({{QStringLiteral("نام برنامه/پروژه"), cmt}, {QStringLiteral("نام دستگاه اجرايي"), org}});
}

bool deleteProgramme(const Db &db, qint64 id)
{
    return db.exec(QStringLiteral("DELETE FROM barnameha WHERE id = ?"), {id}).numRowsAffected() > 0;
}

NumberReading indicatorValue(const QString &typed)
{
    QString text = typed;
    // Both separators become a dot before parsing; for example, "12/5" and "3٫25" are read as 12.5
    // and 3.25.
    text.replace(QLatin1Char('/'), QLatin1Char('.')).replace(QChar(0x066B), QLatin1Char('.'));
    return readNumber(text, Grouping::Refused);
}

ResultSet indicators(const Db &db, qint64 study)
{
    return db.select(QStringLiteral("SELECT id, cmt, mojod, ofogh FROM shakhes WHERE borvinat_id = ? ORDER BY id"),
                     {study});
}

AddOutcome addIndicator(const Db &db, qint64 study, const QString &cmt, const Decimal &mojod, const Decimal &ofogh)
{
    // Only the study and the name form the duplicate key, so the same name with different values
    // is still refused. The insert builds its own list that adds the two values.
    const QVariantList key = {study, cmt};
    const bool added = insertUnlessDuplicate(
        db, QStringLiteral("shakhes"), key,
        [&] { return !db.select(QStringLiteral("SELECT id FROM shakhes WHERE borvinat_id = ? AND cmt = ?"), key).empty(); },
        [&] {
            db.exec(QStringLiteral("INSERT INTO shakhes (borvinat_id, cmt, mojod, ofogh) VALUES (?, ?, ?, ?)"),
                    {study, cmt, mojod.toSql(), ofogh.toSql()});
        });
    return added ? AddOutcome::Added : AddOutcome::Duplicate;
}

std::optional<int> registerAllIndicators(const Db &db, qint64 study, const QStringList &names, const Decimal &mojod,
                                         const Decimal &ofogh)
{
    // Stays nullopt unless the lambda runs to the end, so a failed lock returns nullopt.
    std::optional<int> written;
    db.transaction([&] {
        // Without the lock two clerks at once would each delete only the rows
        // committed before them and both insert a full set.
        if (!lockRow(db, QStringLiteral("borvinat"), study))
            return;
        // All of the study's indicators are deleted before the inserts. An empty names list
        // therefore leaves the study with no indicators and returns 0.
        db.exec(QStringLiteral("DELETE FROM shakhes WHERE borvinat_id = ?"), {study});
        Statement insert =
            db.statement(QStringLiteral("INSERT INTO shakhes (borvinat_id, cmt, mojod, ofogh) VALUES (?, ?, ?, ?)"));
        int count = 0;
        for (const QString &name : names)
            count += insert.run({study, name, mojod.toSql(), ofogh.toSql()});
        written = count;
    });
    return written;
}

RowGuard indicatorGuard()
{
    return RowGuard(QStringLiteral("shakhes"), {QStringLiteral("mojod"), QStringLiteral("ofogh")});
}

RowGuard::Outcome updateIndicator(const Db &db, RowGuard &guard, const Decimal &mojod, const Decimal &ofogh)
{
    return guard.write(db, [&] {
        // The row id comes from the guard rather than from a parameter, so the write goes to the
        // row the guard was read from.
        db.exec(QStringLiteral("UPDATE shakhes SET mojod = ?, ofogh = ? WHERE id = ?"),
                {mojod.toSql(), ofogh.toSql(), guard.key()});
    });
}

}  // namespace bv::studies
