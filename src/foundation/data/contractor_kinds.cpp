/*
 * Builds the contractor queries that several subsystems share. A ContractorFilter becomes
 * Conditions through contractorConditions. The count and both list statements reuse those
 * Conditions, so the WHERE text and its bound values always line up. browseContractors and
 * pickContractors go through one helper: it first refreshes the Persian sort keys when the tables
 * list by name, then takes a statement builder and caps it with the dialect's firstRows. Display
 * names and the completeness test depend only on the kind compared with naturalPerson and
 * legalPerson.
 */
#include "contractor_kinds.h"

#include "persianlist.h"

namespace bv {

std::optional<QString> contractorDisplayName(const Row &c, const QString &companyColumn)
{
    // A missing column reads as an invalid QVariant and turns into an empty string, so a row
    // without typ gets nullopt.
    return contractorDisplayName(c.value(QStringLiteral("typ")).toString(), c.value(QStringLiteral("fname")).toString(),
                                 c.value(QStringLiteral("lname")).toString(), c.value(companyColumn).toString());
}

std::optional<QString> contractorDisplayName(const QString &kind, const QString &fname, const QString &lname,
                                             const QString &company)
{
    // The first and family names are joined by one space even when either is empty; for example,
    // an empty fname and lname "X" give " X".
    if (kind == naturalPerson)
        return fname + QLatin1Char(' ') + lname;
    if (kind == legalPerson)
        return company;
    return std::nullopt;
}

Row contractorOf(const Db &db, const ContractorTables &tables, const Row &record)
{
    const QVariant id = record.value(QStringLiteral("peymankar_id"));
    // A record without the peymankar_id key gives an invalid QVariant, and an SQL NULL gives a
    // null one. Both mean no contractor, and no query runs.
    if (id.isNull() || !id.isValid())
        return {};
    // The table name goes into the SQL as text and only the id is bound. An id that matches no row
    // gives an empty Row.
    const std::vector<Row> rows = db.rows(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(tables.contractors), {id});
    return rows.empty() ? Row() : rows.front();
}

Conditions contractorConditions(const Dialect &dialect, const ContractorTables &tables, const ContractorFilter &filter)
{
    Conditions where(dialect);
    where.compare(tables.contractors + QStringLiteral(".id"), Conditions::Op::NotEqual, -1);
    // An empty kind matches both kinds. The lname and compName filters add a contains test only
    // when set, and compName tests the tables' own company column.
    if (!filter.kind.isEmpty())
        where.compare(QStringLiteral("typ"), Conditions::Op::Equal, filter.kind);
    where.containsIfSet(QStringLiteral("lname"), filter.lname);
    where.containsIfSet(tables.company, filter.compName);
    return where;
}

int countContractors(const Db &db, const ContractorTables &tables, const ContractorFilter &filter)
{
    // The same Conditions give both the WHERE text and its values, so the placeholders and values
    // match in order.
    const Conditions where = contractorConditions(db.dialect(), tables, filter);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tables.contractors + where.where(), where.values())
        .toInt();
}

namespace {
// Persian order of the family name; namesakes by id, so that a first screen is
// the head of the whole list.
const std::vector<const char *> byName = {"lname"};
}  // namespace

QString browseContractorsSql(const Db &db, const ContractorTables &tables, const Conditions &where)
{
    // Without byName the browse list is the picker's plain list, in id order and without a
    // pic_count column.
    if (!tables.byName)
        return pickContractorsSql(db, tables, where);
    // Each listed contractor's attachments counted through their index (none
    // shown as empty), so that a first screen reads only its own rows.
    const Dialect::PersianListSql order = persianListSql(db.dialect(), tables.contractors, byName);
    // pic_count is a correlated subquery for each listed row. NULLIF turns a zero count into NULL,
    // so a contractor without attachments shows an empty cell rather than 0. Selecting
    // contractors.* keeps only the contractor's own columns even when order.from joins another
    // table.
    return QStringLiteral("SELECT %1.*, (SELECT NULLIF(COUNT(*), 0) FROM %2 WHERE %2.peymankar_id = %1.id) AS pic_count "
                          "FROM %3")
               .arg(tables.contractors, tables.attachments, order.from)
        + where.where() + QStringLiteral(" ORDER BY ") + order.orderBy;
}

QString pickContractorsSql(const Db &db, const ContractorTables &tables, const Conditions &where)
{
    if (!tables.byName)
        return QStringLiteral("SELECT * FROM ") + tables.contractors + where.where() + QStringLiteral(" ORDER BY id");
    const Dialect::PersianListSql order = persianListSql(db.dialect(), tables.contractors, byName);
    return QStringLiteral("SELECT %1.* FROM %2").arg(tables.contractors, order.from) + where.where()
        + QStringLiteral(" ORDER BY ") + order.orderBy;
}

namespace {
// The filtered contractors as `statement` lists them, the Persian sort keys brought up to date first.
ListRows listContractors(const Db &db, const ContractorTables &tables, const ContractorFilter &filter, int limit,
                         QString (*statement)(const Db &, const ContractorTables &, const Conditions &))
{
    const Conditions where = contractorConditions(db.dialect(), tables, filter);
    // The keys are brought up to date before the statement runs, so rows written since the last
    // list sort into their place.
    if (tables.byName)
        refreshPersianKeys(db, tables.contractors, byName);
    const QString sql = statement(db, tables, where);
    // A limit of 0 or less lists every row. Otherwise the dialect caps the statement: a limit of
    // 50 appends LIMIT 50 on SQLite and PostgreSQL, and inserts TOP 50 after the first SELECT on
    // SQL Server.
    return db.list(limit > 0 ? db.dialect().firstRows(sql, limit) : sql, where.values());
}
}  // namespace

ListRows browseContractors(const Db &db, const ContractorTables &tables, const ContractorFilter &filter, int limit)
{
    return listContractors(db, tables, filter, limit, browseContractorsSql);
}

ListRows pickContractors(const Db &db, const ContractorTables &tables, const ContractorFilter &filter, int limit)
{
    return listContractors(db, tables, filter, limit, pickContractorsSql);
}

// Any kind other than the two is never complete. A legal person with 4 attachments gives false and
// with 5 gives true; a natural person needs 3.
bool contractorComplete(const QString &kind, int attachments)
{
    if (kind == naturalPerson)
        return attachments >= 3;
    if (kind == legalPerson)
        return attachments >= 5;
    return false;
}

}  // namespace bv
