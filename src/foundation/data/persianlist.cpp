/*
 * Picks how a list in a Persian column order is read and keeps that order's keys current.
 * persianIndex finds the schema index declared for exactly those columns. persianListSql hands
 * that index to the dialect, or builds a sorted form through the base dialect when there is none.
 * refreshPersianKeys runs the dialect's upkeep statements, but only outside an open transaction.
 */
#include "persianlist.h"

#include <QDebug>
#include <algorithm>

namespace bv {

namespace {
const schema::Index *persianIndex(const QString &table, const std::vector<const char *> &columns)
{
    const schema::Table *found = schema::findTable(table.toLatin1().constData());
    if (!found)
        return nullptr;
    // Equal only when both lists have the same length and the same names in the same order,
    // compared as C strings.
    const auto same = [&](const schema::Index &index) {
        return std::equal(index.persian.begin(), index.persian.end(), columns.begin(), columns.end(),
                          [](const char *a, const char *b) { return qstrcmp(a, b) == 0; });
    };
    const auto index = std::find_if(found->indexes.begin(), found->indexes.end(), same);
    return index == found->indexes.end() ? nullptr : &*index;
}
}  // namespace

Dialect::PersianListSql persianListSql(const Dialect &dialect, const QString &table,
                                       const std::vector<const char *> &columns)
{
    if (const schema::Index *index = persianIndex(table, columns))
        return dialect.persianList(table, *index);
    // A makeshift unnamed index; id is appended to its columns so rows with equal keys come out in
    // id order.
    schema::Index sorted{"", columns, columns};
    sorted.columns.push_back("id");
    // The qualified call runs Dialect's own persianList, never an override.
    return dialect.Dialect::persianList(table, sorted);
}

void refreshPersianKeys(const Db &db, const QString &table, const std::vector<const char *> &columns)
{
    const schema::Index *index = persianIndex(table, columns);
    const std::optional<Dialect::PersianKeyUpkeep> upkeep =
        index ? db.dialect().persianKeyUpkeep(table, *index) : std::nullopt;
    if (!upkeep || db.inTransaction())
        return;
    // The check yields one row. Column 0 says keys are missing, column 1 is a further reason to
    // rebuild, and column 2 names the maker that last stamped the key table.
    const ResultSet state = db.select(upkeep->check, {upkeep->keyTable});
    const QVariantList &found = state.rows.at(0);
    const bool incomplete = found.at(0).toBool();
    const bool otherMaker = found.at(2).toString() != upkeep->maker;
    if (!incomplete && !found.at(1).toBool() && !otherMaker)
        return;
    try {
        db.transaction([&] {
            if (otherMaker)
                db.exec(upkeep->forget);
            if (incomplete)
                for (const QString &statement : upkeep->complete)
                    db.exec(statement);
            db.exec(upkeep->make);
            if (otherMaker)
                db.exec(upkeep->stamp, {upkeep->keyTable, upkeep->maker});
        });
    } catch (const DbError &e) {
        qWarning() << "Persian keys of" << table << "not made:" << e.text();
    }
}

}  // namespace bv
