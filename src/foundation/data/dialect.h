#pragma once
// Every difference between the database engines lives here, so that no window
// ever tests which engine it talks to.
#include "schema_tables.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSqlDatabase;

namespace bv {

enum class Engine { SQLite, PostgreSQL, SqlServer };

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;
    // The Qt driver name.
    virtual QString driver() const = 0;

    // DDL type of a column, including identity and default clauses.
    virtual QString columnType(const schema::Column &column) const = 0;
    QString columnDefinition(const schema::Column &column) const;
    QString createTable(const schema::Table &table) const;
    virtual QString addColumn(const QString &table, const schema::Column &column) const;
    // The statement giving an existing text column the type of `column`, for
    // a column narrower than it; empty where the engine does not hold text to
    // a width.
    virtual QString widenColumn(const QString &table, const schema::Column &column) const;
    // Reads the widths the database holds its text columns to, as rows of
    // (table, column, width) in lower case; with `oneColumn`, only the column
    // bound by its table and column names. Empty where widths are not held.
    virtual QString textWidthsSql(bool oneColumn) const;
    // The statement creating `index` when missing; empty when this engine
    // keeps no such index.
    virtual QString createIndex(const QString &table, const schema::Index &index) const;

    // An INSERT statement's suffix that returns the new id, when the engine needs
    // one ("RETURNING id"); empty when the id is read after the insert.
    virtual QString returningId(const QString &idColumn) const;
    // The statement that reads the new id after an insert, when not returned.
    virtual QString lastIdQuery() const { return {}; }

    virtual QString now() const { return QStringLiteral("CURRENT_TIMESTAMP"); }
    // `sql` limited to its first n rows.
    virtual QString firstRows(const QString &selectBody, int n) const;
    virtual QString concat(const QString &a, const QString &b) const;
    // A name (a catalog, say) written as a quoted identifier, its quote doubled.
    virtual QString quoteIdentifier(const QString &name) const;
    // An expression ordering text in Persian alphabetical order.
    virtual QString persianOrder(const QString &expression) const = 0;

    // A list of `table` in the order of its index `index` (persian columns
    // in Persian order, see schema::Index::persian): what follows FROM and
    // what follows ORDER BY. Where the engine cannot index that order it keeps
    // the keys beside the table (createPersianKeys) and the list walks them.
    struct PersianListSql {
        QString from;
        QString orderBy;
    };
    virtual PersianListSql persianList(const QString &table, const schema::Index &index) const;
    // The statements, in order, that make and keep the keys of `index`'s
    // order beside `table` through plain triggers, so that every tool may
    // still write the table; empty where the engine indexes the order itself.
    virtual QStringList createPersianKeys(const QString &table, const schema::Index &index) const;
    // The statements that bring those keys up to date before a list: `check`
    // (bound to `keyTable`) reads whether key rows are missing or left over,
    // whether keys are to be made, and what made the kept keys; `complete`
    // mends the key rows, `forget` drops keys of another `maker` (another ICU
    // may order otherwise), `make` makes the missing keys and `stamp` (bound
    // to `keyTable` and `maker`) records who made them.
    struct PersianKeyUpkeep {
        QString check;
        QString keyTable;
        QString maker;
        QStringList complete;
        QString forget;
        QString make;
        QString stamp;
    };
    virtual std::optional<PersianKeyUpkeep> persianKeyUpkeep(const QString &table, const schema::Index &index) const;
    // A condition that matches nothing, for filters whose value list is empty.
    QString matchNothing() const { return QStringLiteral("1=0"); }

    // Part searches (schema::PartSearch). The searched text of a column is its
    // value folded like searchFold(), after the marker "^^": "%^^ab%" finds
    // the values that begin with "ab" through the same trigram index that
    // serves "%abc%". The statements that keep a search fast, in order, run
    // together by the schema builder; `fresh` when the search is new to the
    // database and must take the rows already stored. Empty: the engine scans.
    virtual QStringList createPartSearch(const QString &table, const schema::PartSearch &search, bool fresh) const;
    // How a query reads the searched text of `column` of `table`: a join it
    // adds after "FROM table" (empty when none) and the expression it
    // compares with "like".
    struct PartSearchSql {
        QString join;
        QString expression;
    };
    virtual PartSearchSql partSearch(const QString &table, const schema::PartSearch &search,
                                     const QString &column) const;

    // Statements that read one row by "key = ?" and keep other writers off it
    // until the transaction ends; each is run with the key, the last one reads.
    virtual QStringList lockedRowRead(const QString &table, const QString &columns, const QString &key) const;
    // A statement run inside a transaction with a key's 64-bit number as its
    // only value: it waits while another transaction holds the same number for
    // `table`, and holds it until its own transaction ends.
    virtual QString keyLock(const QString &table) const;

    // Work done on every new connection (collations, session settings).
    virtual bool prepareConnection(QSqlDatabase &db, QString *error) const;
};

std::unique_ptr<Dialect> makeDialect(Engine engine);

}  // namespace bv
