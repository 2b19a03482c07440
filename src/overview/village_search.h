#pragma once
// Finding a village by part of its name or code: in the village registry and
// in the village names the contract tables store (a village may have
// contracts but no registry row), within the user's counties and the records
// whose page the user may view. One statement
// reads every table through its part search; the rows are then gathered into
// villages by the matching rule. No widgets.
#include "db.h"
#include "session.h"
#include "village_match.h"

#include <vector>

namespace bv::villagefile {

// Rows each table gives at most: a text found in more villages than the list
// can show is better typed further.
constexpr int rowsPerTable = 100;

struct SearchStatement {
    QString sql;
    QVariantList values;
    bool empty() const { return sql.isEmpty(); }
};

// The statement for `typed`: codes when only digits were typed, names
// otherwise. Its rows are (table number, city, bakhsh, dehestan, rosta, cod),
// the registry numbered 0 and sources() from 1. Empty when nothing
// searchable was typed.
SearchStatement searchStatement(const Dialect &dialect, const QString &typed, const Session &user);

// A village found: its place and whether the registry holds it.
struct Hit {
    Place place;
    bool registered = false;
};

// The rows gathered into villages: each registry row a village unless it
// belongs to one listed before; each contract row added to the village it
// belongs to, or a village of its own. In Persian order of county and
// village, then code.
std::vector<Hit> gatherHits(const ResultSet &rows);

struct Found {
    std::vector<Hit> hits;
    bool more = false;  // a table had more rows than it gave
};
Found findVillages(const Db &db, const QString &typed, const Session &user);

}  // namespace bv::villagefile
