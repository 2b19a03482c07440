#include "listrows.h"

#include "listreading.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include <libpq-fe.h>

namespace bv {

namespace {
constexpr quint32 largestCell = (1u << 28) - 1;

QString latin1(const char *data, qsizetype size)
{
    return QString::fromLatin1(data, size);
}
}  // namespace

ListRows::ListRows(const ResultSet &rows)
{
    columns = rows.columns;
    cells_.reserve(qsizetype(rows.rows.size()) * columns.size());
    for (const QVariantList &row : rows.rows) {
        addRow();
        for (qsizetype c = 0; c < columns.size(); ++c)
            addVariant(c < row.size() ? row[c] : QVariant());
    }
}

void ListRows::reserveRows(qint64 rows)
{
    const qint64 cells = rows * columns.size();
    if (rows > 0 && cells > cells_.capacity() && cells < std::numeric_limits<int>::max())
        cells_.reserve(qsizetype(cells));
}

void ListRows::addRow()
{
    ++rows_;
    // One resize a row rather than a growth check at every cell.
    const qsizetype filled = cells_.size();
    cells_.resize(filled + columns.size());
    nextCell_ = filled;
}

void ListRows::reserveText(qint64 bytes)
{
    if (bytes > arena_.size() && bytes < std::numeric_limits<quint32>::max())
        arena_.resize(qsizetype(bytes));
}

void ListRows::releaseRoom()
{
    // A shrinking reallocation keeps the bytes in place; the room never
    // written was never given pages.
    arena_.resize(arenaUsed_);
    arena_.squeeze();
}

namespace {
// Most cells of a list are short (dates, states, codes, counties): they are
// compared and copied with a few word moves, where a library call each cost
// as much as the rest of the cell's reading.
constexpr qsizetype shortCell = 16;

template <typename Word>
Q_ALWAYS_INLINE Word loaded(const char *at)
{
    Word w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

template <typename Word>
Q_ALWAYS_INLINE void stored(char *at, Word w)
{
    std::memcpy(at, &w, sizeof w);
}

// The same `n` bytes at `a` and `b`, for n up to shortCell; every load lies
// within the n bytes (the two words overlap when n is not a word's size).
Q_ALWAYS_INLINE bool sameShort(const char *a, const char *b, qsizetype n)
{
    if (n >= 8)
        return loaded<quint64>(a) == loaded<quint64>(b) && loaded<quint64>(a + n - 8) == loaded<quint64>(b + n - 8);
    if (n >= 4)
        return loaded<quint32>(a) == loaded<quint32>(b) && loaded<quint32>(a + n - 4) == loaded<quint32>(b + n - 4);
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Copies `n` bytes, up to shortCell, writing nothing beyond them.
Q_ALWAYS_INLINE void copyShort(char *to, const char *from, qsizetype n)
{
    if (n >= 8) {
        const quint64 head = loaded<quint64>(from), tail = loaded<quint64>(from + n - 8);
        stored(to, head);
        stored(to + n - 8, tail);
    } else if (n >= 4) {
        const quint32 head = loaded<quint32>(from), tail = loaded<quint32>(from + n - 4);
        stored(to, head);
        stored(to + n - 4, tail);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            to[i] = from[i];
    }
}
}  // namespace

void ListRows::keepResult(std::shared_ptr<pg_result> result, std::vector<Kind> kinds, std::vector<int> nullTypes)
{
    // The rows have all arrived; a reading that shows its progress still hears
    // of them step by step, and one told to stop keeps the head it had.
    const int rows = PQntuples(result.get());
    int kept = rows;
    for (int read = ListReading::stepRows; read < rows; read += ListReading::stepRows)
        if (!ListReading::goOn(read)) {
            kept = read;
            break;
        }
    rows_ = kept;
    result_ = std::move(result);
    resultKinds_ = std::move(kinds);
    resultNullTypes_ = std::move(nullTypes);
}

ListRows ListRows::compacted() const
{
    if (!result_)
        return *this;
    ListRows out;
    out.columns = columns;
    out.numericAsText = numericAsText;
    out.addResult(result_.get(), rows_, resultKinds_, resultNullTypes_);
    return out;
}

void ListRows::addResult(const pg_result *result, int rows, const std::vector<Kind> &kinds, const std::vector<int> &nullTypes)
{
    // Copied cell by cell in one pass, written in place; a cell equal to the
    // one above is kept once.
    const int width = int(columns.size());
    // The result's size bounds its text; room beyond what eight bytes can
    // point at is not made, and a cell that finds none is kept whole beside it.
    reserveText(arenaUsed_ + qint64(PQresultMemorySize(result)));
    const qsizetype first = cells_.size();
    // Reserved first: a growing resize would make room for more.
    cells_.reserve(first + qsizetype(rows) * width);
    cells_.resize(first + qsizetype(rows) * width);
    Cell *cell = cells_.data() + first;
    char *const text = arena_.data();
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < width; ++c, ++cell) {
            int size = PQgetlength(result, row, c);
            if (size == 0 && PQgetisnull(result, row, c)) {
                *cell = {quint32(nullTypes[size_t(c)]), 0, quint32(Kind::Null)};
                continue;
            }
            const char *data = PQgetvalue(result, row, c);
            const Kind kind = kinds[size_t(c)];
            unsigned char *bytes = nullptr;
            if (kind == Kind::Bytes) {
                size_t unescaped = 0;
                bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(data), &unescaped);
                data = reinterpret_cast<const char *>(bytes);
                size = int(unescaped);
            }
            const Cell *above = cell - width;
            const bool isShort = size <= shortCell;
            if (rows_ + row > 0 && above->kind == quint32(kind) && above->size == quint32(size)
                && (isShort ? sameShort(text + above->offset, data, size)
                            : std::memcmp(text + above->offset, data, size_t(size)) == 0)) {
                *cell = *above;
            } else if (quint32(size) > largestCell || arena_.size() - arenaUsed_ < size) {
                *cell = {quint32(others_.size()), 0, quint32(Kind::Other)};
                others_.push_back(kind == Kind::Bytes ? QVariant(QByteArray(data, size)) : QVariant(QString::fromUtf8(data, size)));
            } else {
                if (isShort)
                    copyShort(text + arenaUsed_, data, size);
                else
                    std::memcpy(text + arenaUsed_, data, size_t(size));
                *cell = {quint32(arenaUsed_), quint32(size), quint32(kind)};
                arenaUsed_ += size;
            }
            if (bytes)
                PQfreemem(bytes);
        }
    }
    rows_ += rows;
    releaseRoom();
}

void ListRows::addNull(int nullType)
{
    takeCell() = {quint32(nullType), 0, quint32(Kind::Null)};
}

void ListRows::addText(Kind kind, const char *utf8, qsizetype size)
{
    if (size > shortCell) {
        addLongText(kind, utf8, size);
        return;
    }
    // A cell with the bytes of the cell above shares them: lists repeat their
    // counties, villages, states and dates row after row.
    if (rows_ > 1) {
        const Cell same = cells_.at(nextCell_ - columns.size());
        if (same.kind == quint32(kind) && same.size == quint32(size)
            && sameShort(arena_.constData() + same.offset, utf8, size)) {
            takeCell() = same;
            return;
        }
    }
    if (quint64(arenaUsed_) + quint64(size) > std::numeric_limits<quint32>::max()) [[unlikely]] {
        addLongText(kind, utf8, size);
        return;
    }
    if (arena_.size() - arenaUsed_ < size) [[unlikely]]
        growArena(size);
    takeCell() = {quint32(arenaUsed_), quint32(size), quint32(kind)};
    copyShort(arena_.data() + arenaUsed_, utf8, size);
    arenaUsed_ += size;
}

void ListRows::addLongText(Kind kind, const char *utf8, qsizetype size)
{
    if (quint64(arenaUsed_) + quint64(size) > std::numeric_limits<quint32>::max() || quint64(size) > largestCell) {
        // Beyond what eight bytes can point at: kept whole beside the arena.
        addVariant(kind == Kind::Bytes ? QVariant(QByteArray(utf8, size)) : QVariant(QString::fromUtf8(utf8, size)));
        return;
    }
    if (rows_ > 1) {
        const Cell same = cells_.at(nextCell_ - columns.size());
        if (same.kind == quint32(kind) && same.size == quint32(size)
            && std::memcmp(arena_.constData() + same.offset, utf8, size_t(size)) == 0) {
            takeCell() = same;
            return;
        }
    }
    if (arena_.size() - arenaUsed_ < size)
        growArena(size);
    takeCell() = {quint32(arenaUsed_), quint32(size), quint32(kind)};
    std::memcpy(arena_.data() + arenaUsed_, utf8, size_t(size));
    arenaUsed_ += size;
}

void ListRows::growArena(qsizetype size)
{
    // The arena grows by half at a time (reallocated in place) and the bytes
    // are copied straight in: an append per cell copied the whole arena into
    // fresh memory at each growth and cost as much as reading the rows.
    arena_.resize(std::max(arena_.size() + arena_.size() / 2, arenaUsed_ + size + 65536));
}

void ListRows::addReal(double value)
{
    addText(Kind::Real, reinterpret_cast<const char *>(&value), sizeof value);
}

void ListRows::addInteger(qint64 value)
{
    addText(Kind::Integer, reinterpret_cast<const char *>(&value), sizeof value);
}

void ListRows::addVariant(const QVariant &v)
{
    if (v.isNull()) {
        addNull(v.typeId());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QByteArray text = v.toString().toUtf8();
        addText(Kind::Text, text.constData(), text.size());
        return;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const QByteArray text = QByteArray::number(v.toLongLong());
        addText(v.typeId() == QMetaType::Int ? Kind::Int32 : Kind::Int64, text.constData(), text.size());
        return;
    }
    case QMetaType::Double: addReal(v.toDouble()); return;
    case QMetaType::Bool: addText(Kind::Bool, v.toBool() ? "t" : "f", 1); return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        addText(Kind::Bytes, bytes.constData(), bytes.size());
        return;
    }
    default:
        takeCell() = {quint32(others_.size()), 0, quint32(Kind::Other)};
        others_.push_back(v);
        return;
    }
}

QVariant ListRows::value(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns.size())
        return {};
    if (result_)
        return resultValue(row, column);
    const Cell &cell = cells_[qsizetype(row) * columns.size() + column];
    if (Kind(cell.kind) == Kind::Null)
        return QVariant(QMetaType(int(cell.offset)));
    if (Kind(cell.kind) == Kind::Other)
        return others_[cell.offset];
    return cellValue(Kind(cell.kind), arena_.constData() + cell.offset, cell.size);
}

QVariant ListRows::resultValue(int row, int column) const
{
    const pg_result *const result = result_.get();
    const size_t c = size_t(column);
    if (PQgetisnull(result, row, column))
        return QVariant(QMetaType(resultNullTypes_[c]));
    const char *data = PQgetvalue(result, row, column);
    if (resultKinds_[c] != Kind::Bytes)
        return cellValue(resultKinds_[c], data, PQgetlength(result, row, column));
    size_t size = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(data), &size);
    QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
    PQfreemem(bytes);
    return out;
}

QVariant ListRows::cellValue(Kind kind, const char *data, qsizetype size) const
{
    switch (kind) {
    case Kind::Null:
    case Kind::Other: return {};
    case Kind::Text: return QString::fromUtf8(data, size);
    case Kind::Int32: return QByteArray::fromRawData(data, size).toInt();
    case Kind::Int64: return QByteArray::fromRawData(data, size).toLongLong();
    case Kind::BigInt:
        if (size > 0 && data[0] == '-')
            return QByteArray::fromRawData(data, size).toLongLong();
        return QByteArray::fromRawData(data, size).toULongLong();
    case Kind::Real: {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        return d;
    }
    case Kind::Integer: {
        qint64 n = 0;
        std::memcpy(&n, data, sizeof n);
        return n;
    }
    case Kind::RealText: {
        if (numericAsText)
            return latin1(data, size);
        bool ok = false;
        const double d = QByteArray::fromRawData(data, size).toDouble(&ok);
        if (ok)
            return d;
        const QByteArray text(data, size);
        if (text.compare("NaN", Qt::CaseInsensitive) == 0)
            return std::numeric_limits<double>::quiet_NaN();
        if (text.compare("Infinity", Qt::CaseInsensitive) == 0)
            return std::numeric_limits<double>::infinity();
        if (text.compare("-Infinity", Qt::CaseInsensitive) == 0)
            return -std::numeric_limits<double>::infinity();
        return {};
    }
    case Kind::Bool: return size > 0 && data[0] == 't';
    case Kind::Date: return QDate::fromString(latin1(data, size), Qt::ISODate);
    case Kind::Time: return QTime::fromString(latin1(data, size), Qt::ISODate);
    case Kind::DateTime: {
        // A server time without its zone reads as UTC, as the driver reads it.
        const QString text = latin1(data, size);
        const QStringView clock = QStringView(text).mid(11);
        if (clock.contains(u'-') || clock.contains(u'+') || clock.endsWith(u'Z'))
            return QDateTime::fromString(text, Qt::ISODate);
        return QDateTime::fromString(text + u'Z', Qt::ISODate);
    }
    case Kind::Bytes: return QByteArray(data, size);
    }
    return {};
}

ResultSet ListRows::toResultSet(const std::vector<int> &rows) const
{
    ResultSet out;
    out.columns = columns;
    out.rows.reserve(rows.size());
    for (const int r : rows) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row << value(r, c);
        out.rows.push_back(std::move(row));
    }
    return out;
}

ResultSet ListRows::toResultSet() const
{
    std::vector<int> all(static_cast<size_t>(rows_));
    for (int r = 0; r < rows_; ++r)
        all[size_t(r)] = r;
    return toResultSet(all);
}

qint64 ListRows::bytes() const
{
    return qint64(cells_.capacity()) * qint64(sizeof(Cell)) + arena_.capacity() + qint64(others_.capacity() * sizeof(QVariant))
        + (result_ ? qint64(PQresultMemorySize(result_.get())) : 0);
}

}  // namespace bv
