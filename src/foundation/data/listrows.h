#pragma once
// The rows of a list kept as the engine hands them over: one arena of UTF-8
// text per result and eight bytes per cell, or PostgreSQL's result itself
// until it is compacted into such an arena. A cell becomes a QVariant (the
// same one the Qt driver would have made) only when it is read, so a list of
// 100,000 rows costs what the statement costs, not 5 million variants.
#include "db.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct pg_result;

namespace bv {

class ListRows {
public:
    // How a cell's bytes read back. Null, Text and Bytes are common to all
    // engines; the others follow the column types the drivers know.
    enum class Kind : quint8 {
        Null, Text, Int32, Int64, Real, RealText, Bool, Date, Time, DateTime, Bytes, Other,
        BigInt,  // PostgreSQL's bigint: unsigned unless negative, as its driver reads it
        Integer  // SQLite's integer, kept as its eight bytes rather than as text
    };

    ListRows() = default;
    // The rows of a statement read through the Qt driver (engines without a
    // reader of their own, and searches that build their rows in the program).
    ListRows(const ResultSet &rows);  // NOLINT: every ResultSet is a list

    QStringList columns;
    int columnIndex(const QString &name) const { return int(columns.indexOf(name.toLower())); }
    int size() const { return rows_; }
    bool empty() const { return rows_ == 0; }

    // Numbers with decimals (PostgreSQL numeric) read as text when the
    // connection reads them at full precision, as the driver does.
    bool numericAsText = false;

    // The cell as the Qt driver returns it; invalid outside the list.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const { return value(row, columnIndex(column)); }
    // Every cell of `rows` (indexes into this list), in that order.
    ResultSet toResultSet(const std::vector<int> &rows) const;
    ResultSet toResultSet() const;
    // For the callers that want every cell as a variant (documents, tests).
    operator ResultSet() const { return toResultSet(); }  // NOLINT
    // The bytes the list holds, for the memory the grid takes.
    qint64 bytes() const;

    // --- filling, a row at a time, each cell in column order
    // Room for the cells of `rows` rows, when known beforehand; call it
    // after `columns` is set.
    void reserveRows(qint64 rows);
    // Room for at most `bytes` of cell text, handed back by `releaseRoom()`
    // once the last cell is in.
    void reserveText(qint64 bytes);
    void releaseRoom();
    // The rows of a PostgreSQL result kept as it came, `kinds` and
    // `nullTypes` per column, after `columns` is set; a reading told to stop
    // keeps the head it had.
    void keepResult(std::shared_ptr<pg_result> result, std::vector<Kind> kinds, std::vector<int> nullTypes);
    // Whether the rows are still a server's result, which takes half as much
    // memory again as its text (sixteen bytes and a terminator per cell).
    bool keepsResult() const { return bool(result_); }
    // The same rows in an arena of the list's own, eight bytes a cell and a
    // cell equal to the one above kept once; the result is freed with the
    // last list that holds it. Safe on another thread while this list is read.
    ListRows compacted() const;
    // Room for a new row's cells, which the add functions then write in
    // place, one column after another.
    void addRow();
    void addNull(int nullType);
    void addText(Kind kind, const char *utf8, qsizetype size);
    void addReal(double value);
    void addInteger(qint64 value);
    void addVariant(const QVariant &value);

private:
    QVariant cellValue(Kind kind, const char *data, qsizetype size) const;
    QVariant resultValue(int row, int column) const;
    void addResult(const pg_result *result, int rows, const std::vector<Kind> &kinds, const std::vector<int> &nullTypes);
    void addLongText(Kind kind, const char *utf8, qsizetype size);
    void growArena(qsizetype size);

    struct Cell {
        quint32 offset;
        quint32 size : 28;
        quint32 kind : 4;
    };
    // A QList grows in place (realloc), where a vector would copy every cell
    // into fresh memory at each growth: on 10 million cells the fresh pages
    // cost more than reading them.
    QList<Cell> cells_;
    // Where the row being filled takes its next cell: an index, so that a copy
    // fills its own cells (taking one detaches them) and never the other's.
    qsizetype nextCell_ = 0;
    Cell &takeCell() { return cells_[nextCell_++]; }
    QByteArray arena_;        // its size is the room made; arenaUsed_ bytes hold cells
    qsizetype arenaUsed_ = 0;
    std::vector<QVariant> others_;  // cells of types no engine hands to a list
    std::shared_ptr<const pg_result> result_;  // the rows while kept as the server sent them
    std::vector<Kind> resultKinds_;
    std::vector<int> resultNullTypes_;
    int rows_ = 0;
};

}  // namespace bv
