/*
 * Applies the village rule. codeOf trims only space characters from a stored code, not tabs.
 * nameKey folds a name with searchFold and drops spaces, zero-width non-joiners and tatweels.
 * nameKeySql builds that same key in SQL by nesting one REPLACE per dropped character around the
 * folded column. belongsTo compares PlaceKey values that are computed once per place.
 */
#include "village_match.h"

#include "foldsearch.h"
#include "text.h"

namespace bv::villagefile {

QString codeOf(const QString &stored)
{
    qsizetype from = 0, to = stored.size();
    while (from < to && stored.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && stored.at(to - 1) == QLatin1Char(' '))
        --to;
    return stored.mid(from, to - from);
}

namespace {
// What a name key leaves out: spaces, zero-width non-joiners, tatweels.
const QString &dropped()
{
    static const QString characters = QStringLiteral(" \u200C\u0640");
    return characters;
}
}  // namespace

QString nameKey(const QString &name)
{
    QString key;
    for (const QChar c : searchFold(name))
        if (!dropped().contains(c))
            key += c;
    return key;
}

QString nameKeySql(const QString &column, QVariantList &values)
{
    QString expression = foldedColumn(column, values);
    for (const QChar c : dropped()) {
        expression = QStringLiteral("REPLACE(%1, ?, '')").arg(expression);
        values << QString(c);
    }
    return expression;
}

PlaceKey::PlaceKey(const Place &place) : code(codeOf(place.cod)), county(nameKey(place.city)), name(nameKey(place.rosta))
{
}

bool belongsTo(const PlaceKey &village, const PlaceKey &row)
{
    // A coded row is judged by its code alone, so it never matches a village whose code is empty
    // or different, whatever its names.
    if (!row.code.isEmpty())
        return row.code == village.code;
    return row.county == village.county && row.name == village.name;
}

bool belongsTo(const Place &village, const Place &row)
{
    return belongsTo(PlaceKey(village), PlaceKey(row));
}

}  // namespace bv::villagefile
