/*
 * Builds SQL pieces for folded text searches: a column wrapped in REPLACE calls with their bound
 * values, a "like" condition over it, the pattern for a typed part search, and the engine's SQL
 * for the part search over a column.
 */
#include "foldsearch.h"

#include "text.h"

#include <stdexcept>

namespace bv {

QString foldedColumn(const QString &column, QVariantList &values)
{
    QString expression = column;
    for (const auto &[from, to] : searchFoldPairs()) {
        // Each wrap encloses the previous one, so replacements run in pair order, and values are
        // appended in placeholder order.
        expression = QStringLiteral("REPLACE(") + expression + QStringLiteral(", ?, ?)");
        values << QString(from) << QString(to);
    }
    return expression;
}

void containsFolded(Conditions &conditions, const QString &column, const QString &text)
{
    QVariantList values;
    const QString folded = foldedColumn(column, values);
    values << QString(QLatin1Char('%') + searchFold(text) + QLatin1Char('%'));
    conditions.fixed(folded + QStringLiteral(" like ?"), values);
}

QString partSearchPattern(const QString &typed)
{
    QString text = searchFold(normalizeInput(typed));
    // Removed so typed text cannot act as a like wildcard or fake the "^^" marker.
    text.remove(QLatin1Char('%')).remove(QLatin1Char('_')).remove(QLatin1Char('^'));
    if (text.isEmpty())
        return {};
    // A trigram needs three characters; a shorter text is found after the marker.
    return text.size() >= 3 ? QLatin1Char('%') + text + QLatin1Char('%') : QStringLiteral("%^^") + text + QLatin1Char('%');
}

Dialect::PartSearchSql partSearchOf(const Dialect &dialect, const QString &table, const QString &column)
{
    const QByteArray tableName = table.toLatin1(), columnName = column.toLatin1();
    if (const schema::Table *t = schema::findTable(tableName.constData()))
        for (const schema::PartSearch &search : t->partSearches)
            for (const char *c : search.columns)
                if (columnName == c)
                    return dialect.partSearch(QString::fromLatin1(t->name), search, column);
    // Reached when the table is unknown or none of its part searches covers the column.
    throw std::invalid_argument("no part search over " + table.toStdString() + "." + column.toStdString());
}

}  // namespace bv
