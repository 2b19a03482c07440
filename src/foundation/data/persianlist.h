#pragma once
// Lists in Persian order over one table: the table's index of that order says
// how the engine keeps it (schema::Index::persian), and a list walks it. Where
// the keys are kept beside the table (SQLite), they are brought up to date
// before the list is read.
#include "db.h"

#include <vector>

namespace bv {

// What follows FROM and ORDER BY in a list of `table` in the Persian order of
// `columns`, ties by id; sorted when the table keeps no index of that order.
// The statement reads the table's columns through its own name.
Dialect::PersianListSql persianListSql(const Dialect &dialect, const QString &table,
                                       const std::vector<const char *> &columns);

// Makes the keys of that order missing since the last list: rows written by
// any tool, and rows the triggers never saw. Left to the next list inside a
// transaction or when the file cannot be written now; the list then shows
// those rows first.
void refreshPersianKeys(const Db &db, const QString &table, const std::vector<const char *> &columns);

}  // namespace bv
