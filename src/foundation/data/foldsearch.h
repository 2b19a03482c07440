#pragma once
// Searches that find a word whichever kaf or yeh it was stored or typed with:
// the column is folded in SQL the way searchFold() folds the typed text, so a
// name stored with either kaf is found by either.
#include "conditions.h"

namespace bv {

// The column's text folded like searchFold(), as an SQL expression; the
// characters it replaces are appended to `values` as bound parameters.
QString foldedColumn(const QString &column, QVariantList &values);

// Adds "folded column like %folded text%" to `conditions`.
void containsFolded(Conditions &conditions, const QString &column, const QString &text);

// Part searches (schema::PartSearch, Dialect::partSearch). The "like" pattern
// of typed text, folded, without "%", "_" and "^": "%text%" from three
// characters on, and below three "%^^te%", the values beginning with them.
// Empty when nothing searchable was typed.
QString partSearchPattern(const QString &typed);
// How a query reads the searched text of `column` of `table`; throws
// std::invalid_argument when the table declares no part search over it.
Dialect::PartSearchSql partSearchOf(const Dialect &dialect, const QString &table, const QString &column);

}  // namespace bv
