/*
 * Builds the count and list statements for attachments joined to their owner rows, taking the
 * owner's columns from the schema table. Both statements share the same join and take the same
 * Conditions, so a count and its list describe the same rows. Listing orders by the attachment id,
 * and a positive limit is applied through the dialect.
 */
#include "attachment_listing.h"

#include "schema_tables.h"

namespace bv {

namespace {
QString ownersJoined(const AttachmentTable &table)
{
    // A LEFT JOIN keeps an attachment whose owner row is missing; its owner columns then come back
    // NULL.
    return QStringLiteral(" FROM %1 LEFT JOIN %2 ON %1.%3 = %2.id")
        .arg(table.table(), QString::fromLatin1(table.ownerTable), table.owner());
}

QString listedColumns(const AttachmentTable &table)
{
    const QString owner = QString::fromLatin1(table.ownerTable);
    const QStringList own = {QStringLiteral("id"), table.owner(), QStringLiteral("cmt"), QStringLiteral("pictyp")};
    const QStringList place = {QStringLiteral("city"), QStringLiteral("bakhsh"), QStringLiteral("dehestan"),
                               QStringLiteral("rosta")};
    QStringList out;
    for (const QString &name : own)
        out << table.table() + QLatin1Char('.') + name;
    for (const QString &name : place)
        out << owner + QLatin1Char('.') + name;
    // The owner table must be in the schema, because the result of findTable is used without a
    // check. For example, owner columns id, cod, city, name add only the owner's cod and name
    // here.
    for (const schema::Column &c : schema::findTable(table.ownerTable)->columns) {
        const QString name = QString::fromLatin1(c.name);
        if (!own.contains(name) && !place.contains(name))
            out << owner + QLatin1Char('.') + name;
    }
    return out.join(QStringLiteral(", "));
}
}  // namespace

QString ownedAttachmentCountSql(const AttachmentTable &table, const Conditions &conditions)
{
    return QStringLiteral("SELECT COUNT(%1.id)").arg(table.table()) + ownersJoined(table) + conditions.where();
}

QString ownedAttachmentListSql(const AttachmentTable &table, const Conditions &conditions)
{
    // Ordering by attachment id keeps the list order stable, so row numbers stay the same from one
    // search to the next.
    return QStringLiteral("SELECT ") + listedColumns(table) + ownersJoined(table) + conditions.where()
        + QStringLiteral(" ORDER BY %1.id").arg(table.table());
}

int countOwnedAttachments(const Db &db, const AttachmentTable &table, const Conditions &conditions)
{
    return db.scalar(ownedAttachmentCountSql(table, conditions), conditions.values()).toInt();
}

ListRows listOwnedAttachments(const Db &db, const AttachmentTable &table, const Conditions &conditions, int limit)
{
    const QString sql = ownedAttachmentListSql(table, conditions);
    // A limit of 0 or less lists every row without wrapping the statement.
    return db.list(limit > 0 ? db.dialect().firstRows(sql, limit) : sql, conditions.values());
}

}  // namespace bv
