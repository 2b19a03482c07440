#include "village_search.h"

#include "foldsearch.h"
#include "text.h"
#include "village_sources.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace bv::villagefile {

namespace {
bool onlyDigits(const QString &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The tables searched, the registry first, each with the page whose view
// right lets the user search it (none for the registry, which every entry
// window reads).
struct Searched {
    QString table, pageKey;
};
std::vector<Searched> searchedTables()
{
    std::vector<Searched> tables{{registryTable, {}}};
    for (const Source &s : sources())
        tables.push_back({s.table, s.pageKey});
    return tables;
}
}  // namespace

SearchStatement searchStatement(const Dialect &dialect, const QString &typed, const Session &user)
{
    const QString pattern = partSearchPattern(typed);
    if (pattern.isEmpty())
        return {};
    const QString column = onlyDigits(normalizeInput(typed)) ? QStringLiteral("cod") : QStringLiteral("rosta");
    const std::vector<Searched> tables = searchedTables();
    QStringList parts;
    QVariantList values;
    for (int i = 0; i < int(tables.size()); ++i) {
        const QString &t = tables[size_t(i)].table;
        const Dialect::PartSearchSql part = partSearchOf(dialect, t, column);
        Conditions c(dialect);
        c.fixed(part.expression + QStringLiteral(" like ?"), {pattern});
        addCountyScope(c, user, t + QStringLiteral(".city"));
        if (!tables[size_t(i)].pageKey.isEmpty())
            addPageScope(c, user, tables[size_t(i)].pageKey);
        // The first rows found: the engine stops there without reading every
        // match; the rows of one village become one when they are gathered.
        const QString rows = QStringLiteral("SELECT %1 AS source, %2.city, %2.bakhsh, %2.dehestan, %2.rosta, %2.cod FROM %2%3%4")
                                 .arg(i)
                                 .arg(t, part.join, c.where());
        parts << QStringLiteral("SELECT * FROM (%1) s%2").arg(dialect.firstRows(rows, rowsPerTable)).arg(i);
        values << c.values();
    }
    return {parts.join(QStringLiteral(" UNION ALL ")), values};
}

std::vector<Hit> gatherHits(const ResultSet &rows)
{
    std::vector<Hit> hits;
    std::vector<PlaceKey> keys;
    // The first village of each code and of each county and name: the one the
    // rule would find first among all listed.
    QHash<QString, size_t> byCode, byName;
    auto take = [&](const QVariantList &r) {
        const Place place{r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(), r[5].toString()};
        const PlaceKey key(place);
        const bool registered = r[0].toInt() == 0;
        const QString name = key.county + QLatin1Char('\n') + key.name;
        const QHash<QString, size_t> &index = key.code.isEmpty() ? byName : byCode;
        const auto found = index.constFind(key.code.isEmpty() ? name : key.code);
        if (found != index.constEnd() && belongsTo(keys[*found], key)) {
            hits[*found].registered = hits[*found].registered || registered;
            return;
        }
        if (!key.code.isEmpty() && !byCode.contains(key.code))
            byCode.insert(key.code, hits.size());
        if (!byName.contains(name))
            byName.insert(name, hits.size());
        hits.push_back({place, registered});
        keys.push_back(key);
    };
    // The registry first, so that a village it holds is named as it does.
    for (const QVariantList &r : rows.rows)
        if (r[0].toInt() == 0)
            take(r);
    for (const QVariantList &r : rows.rows)
        if (r[0].toInt() != 0)
            take(r);
    const QCollator collator{QLocale(QLocale::Persian, QLocale::Iran)};
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit &a, const Hit &b) {
        if (const int c = collator.compare(a.place.city, b.place.city))
            return c < 0;
        if (const int c = collator.compare(a.place.rosta, b.place.rosta))
            return c < 0;
        return a.place.cod < b.place.cod;
    });
    return hits;
}

Found findVillages(const Db &db, const QString &typed, const Session &user)
{
    const SearchStatement s = searchStatement(db.dialect(), typed, user);
    if (s.empty())
        return {};
    const ResultSet rows = db.select(s.sql, s.values);
    std::vector<int> perTable(size_t(sources().size()) + 1);
    for (const QVariantList &r : rows.rows)
        ++perTable[size_t(r[0].toInt())];
    Found found;
    found.hits = gatherHits(rows);
    found.more = std::any_of(perTable.begin(), perTable.end(), [](int n) { return n >= rowsPerTable; });
    return found;
}

}  // namespace bv::villagefile
