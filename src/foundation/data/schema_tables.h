#pragma once
// The database schema as data: every table with its columns in creation order,
// typed as on the reference server. Each Dialect maps these types to its own DDL,
// and the schema builder creates missing tables and adds missing columns from it.
#include <vector>

namespace bv::schema {

enum class ColType {
    IntIdentity,     // int identity primary key
    BigIdentity,     // bigint identity primary key
    Int,             // int
    BigInt,          // bigint
    NVarChar,        // nvarchar(width)
    NText,           // nvarchar(max) / ntext
    Float,           // float
    Real,            // real
    Money,           // money: fixed point, four decimals
    Bit,             // bit
    Image,           // image: file bytes
    DateTimeNow,     // datetime DEFAULT GETDATE()
    DateTime,        // datetime without default
};

// What a text column holds: free text, or a number, code, year or phone
// number kept as text, whose typed digits are stored in ASCII.
enum class Text { Free, Digits };

struct Column {
    const char *name;
    ColType type;
    int width = 0;  // characters, for NVarChar only
    Text text = Text::Free;
};

struct Index {
    const char *name;               // index name, unique in the database
    std::vector<const char *> columns;
    // Those of `columns` kept in Persian alphabetical order, so that the engine
    // can walk the index for a list ordered that way instead of sorting it.
    std::vector<const char *> persian = {};
    // `columns` are expressions of the table's columns, kept where the engine
    // indexes expressions; a query that writes the same expression uses it.
    bool expressions = false;
    // Where the engine cannot index the `persian` order, its lists walk keys
    // kept beside the table instead of sorting every row (Dialect::persianList);
    // for an order of `persian` columns then id.
    bool keptAsKeys = false;
};

// Text columns a search finds by any part of their text, whichever yeh or kaf
// was stored or typed; each engine keeps what makes such a search fast (see
// Dialect::partSearch).
struct PartSearch {
    const char *name;               // the search's own name in the database
    std::vector<const char *> columns;
};

struct Table {
    const char *name;               // as written in statements (lower case except where noted)
    std::vector<Column> columns;    // creation order; later upgrades appended in their order
    std::vector<Index> indexes = {};
    std::vector<PartSearch> partSearches = {};
    // Rows are seeded by the builder only when it has just created this table.
};

// Every table, in the order the builder creates them.
const std::vector<Table> &allTables();

// A table by name, compared without regard to case; nullptr when unknown.
const Table *findTable(const char *name);
// A column of `table` by name, both compared without regard to case; nullptr
// when either is unknown.
const Column *findColumn(const char *table, const char *column);
// The characters a text column of `table` holds; 0 when it is unknown or not
// a text of a set width.
int textWidth(const char *table, const char *column);

}  // namespace bv::schema
