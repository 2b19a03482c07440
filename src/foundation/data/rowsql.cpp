/*
 * Builds the text of positional-parameter INSERT, UPDATE and equality statements. Table and column
 * names are spliced in as given; values are bound later, in column order.
 */
#include "rowsql.h"

namespace bv {

QString insertSql(const QString &table, const QStringList &columns)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

namespace {
QString boundEach(const QStringList &columns, const QString &separator)
{
    QStringList terms;
    for (const QString &c : columns)
        terms << c + QStringLiteral(" = ?");
    return terms.join(separator);
}
}  // namespace

QString updateByIdSql(const QString &table, const QStringList &columns)
{
    // Placeholders follow the columns in order, then the id, so values bind in that sequence.
    return QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, boundEach(columns, QStringLiteral(", ")));
}

QString allEqualSql(const QStringList &columns)
{
    return boundEach(columns, QStringLiteral(" AND "));
}

}  // namespace bv
