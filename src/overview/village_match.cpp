#include "village_match.h"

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

QString nameKey(const QString &name)
{
    QString key;
    for (const QChar c : searchFold(name))
        if (!c.isSpace() && c != QChar(0x200C) && c != QChar(0x0640))
            key += c;
    return key;
}

PlaceKey::PlaceKey(const Place &place) : code(codeOf(place.cod)), county(nameKey(place.city)), name(nameKey(place.rosta))
{
}

bool belongsTo(const PlaceKey &village, const PlaceKey &row)
{
    if (!row.code.isEmpty())
        return row.code == village.code;
    return row.county == village.county && row.name == village.name;
}

bool belongsTo(const Place &village, const Place &row)
{
    return belongsTo(PlaceKey(village), PlaceKey(row));
}

}  // namespace bv::villagefile
