#include "spreadsheetreader.h"

#include "sheetxml.h"

#include <QFile>
#include <QtEndian>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <freexl.h>
#include <unzip.h>

namespace bv {

QString sheetNumberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    const QString shortest = QString::number(value, 'g', 15);
    return shortest.toDouble() == value ? shortest : QString::number(value, 'g', 17);
}

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The spreadsheet limits, and the most this reader holds: a workbook beyond
// them is refused before anything is allocated for it.
constexpr int maxRows = 1048576;
constexpr int maxColumns = 16384;
constexpr quint64 maxPartBytes = 128 * 1024 * 1024;  // one inflated part of the zip
constexpr qint64 maxCells = 5000000;                 // of the table made rectangular
constexpr qint64 maxXlsBytes = 256 * 1024 * 1024;    // an .xls file, read whole to check its sheets' sizes

QString tooLarge()
{
    return QStringLiteral("the sheet is larger than this reader takes");
}

// The cells of a sheet gathered row by row (rows arrive in order in every
// workbook; one out of order is put in its place), then made rectangular.
class SheetCells {
public:
    // False when the table would pass what this reader holds; nothing is
    // allocated for such a cell, and at most about `maxCells` texts are held.
    bool put(int row, int column, QString text)
    {
        const bool empty = rows_.empty();
        const int first = empty ? row : std::min(row, rows_.front().index);
        const int last = empty ? row : std::max(row, rows_.back().index);
        const int width = std::max(width_, column + 1);
        if (++cells_ > maxCells || qint64(last - first) * width > maxCells)
            return false;
        width_ = width;
        QStringList &cells = rowAt(row);
        if (cells.size() <= column)
            cells.resize(column + 1);
        cells[column] = std::move(text);
        return true;
    }

    // The first row with a value names the columns; blank rows between filled
    // ones stay, so a row keeps its place in the sheet.
    SheetTable table() &&
    {
        SheetTable table;
        if (rows_.empty())
            return table;
        const auto widened = [this](QStringList &cells) {
            cells.resize(width_);
            cells.squeeze();
        };
        table.headingRow = rows_.front().index + 1;
        table.columns = std::move(rows_.front().cells);
        widened(table.columns);
        table.rows.reserve(size_t(rows_.back().index - rows_.front().index));
        for (size_t i = 1; i < rows_.size(); ++i) {
            while (int(table.rows.size()) + table.headingRow < rows_[i].index)
                table.rows.emplace_back(width_);
            widened(rows_[i].cells);
            table.rows.push_back(std::move(rows_[i].cells));
        }
        rows_.clear();
        return table;
    }

private:
    struct Row {
        int index;
        QStringList cells;
    };

    QStringList &rowAt(int row)
    {
        if (rows_.empty() || rows_.back().index < row) {
            rows_.push_back({row, {}});
            // As wide as the rows so far, so a row's cells are allocated once.
            rows_.back().cells.reserve(width_);
            return rows_.back().cells;
        }
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), row,
                                         [](const Row &r, int index) { return r.index < index; });
        if (at != rows_.end() && at->index == row)
            return at->cells;
        return rows_.insert(at, Row{row, {}})->cells;
    }

    std::vector<Row> rows_;  // by ascending index, only rows with a value
    int width_ = 0;
    qint64 cells_ = 0;
};

// ---- .xlsx ----

// The workbook's zip through minizip, the zip library the spreadsheet writer
// links too (a second copy of its symbols in one program breaks the writer).
class Zip {
public:
    explicit Zip(const QString &path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip()
    {
        if (zip_)
            unzClose(zip_);
    }
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;
    bool isOpen() const { return zip_ != nullptr; }

    enum class Part { Read, Missing, Unreadable };

    // Opens a part to be inflated through source(). A part larger than the
    // limit is refused by the size the zip records, before it is inflated;
    // minizip inflates no more than that size.
    Part open(const QString &name)
    {
        if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK)
            return Part::Missing;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > maxPartBytes || unzOpenCurrentFile(zip_) != UNZ_OK)
            return Part::Unreadable;
        return Part::Read;
    }

    // The open part in pieces: the bytes inflated, 0 at its end once its
    // checksum holds, below 0 for a damaged part.
    SheetXml::Source source()
    {
        return [this](char *into, qsizetype size) -> qsizetype {
            const int n = unzReadCurrentFile(zip_, into, unsigned(std::min<qsizetype>(size, 1 << 30)));
            if (n > 0)
                return n;
            const int closed = unzCloseCurrentFile(zip_);
            return n == 0 && closed == UNZ_OK ? 0 : -1;
        };
    }

    // A small part whole.
    Part read(const QString &name, QByteArray &out)
    {
        out.clear();
        const Part part = open(name);
        if (part != Part::Read)
            return part;
        const SheetXml::Source next = source();
        char buffer[65536];
        qsizetype n = 0;
        while ((n = next(buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
        if (n < 0) {
            out.clear();
            return Part::Unreadable;
        }
        return Part::Read;
    }

private:
    unzFile zip_;
};

// Digits alone as a number, false for anything else or more than 9 digits.
bool wholeNumber(QByteArrayView digits, int &value)
{
    if (digits.isEmpty() || digits.size() > 9)
        return false;
    value = 0;
    for (const char d : digits) {
        if (d < '0' || d > '9')
            return false;
        value = value * 10 + (d - '0');
    }
    return true;
}

// "AB12" -> row 11, column 27 (zero-based); false for a reference that is not
// a cell within the spreadsheet limits.
bool cellOf(QByteArrayView ref, int &row, int &column)
{
    qsizetype i = 0;
    int c = 0;
    for (; i < ref.size() && i < 3; ++i) {
        const char ch = ref[i] >= 'a' && ref[i] <= 'z' ? char(ref[i] - 'a' + 'A') : ref[i];
        if (ch < 'A' || ch > 'Z')
            break;
        c = c * 26 + (ch - 'A' + 1);
    }
    int r = 0;
    if (i == 0 || !wholeNumber(ref.sliced(i), r) || c > maxColumns || r < 1 || r > maxRows)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

// The text of the element just started, up to its end: all of it, or for
// rich text only its runs (<t>), without the phonetic guides (<rPh>).
bool elementText(SheetXml &xml, QString &out, bool runsOnly)
{
    int depth = 1, phonetic = 0;
    bool inRun = !runsOnly;
    while (depth > 0) {
        switch (xml.next()) {
        case SheetXml::Token::Start:
            if (xml.selfClosing())
                break;
            ++depth;
            if (xml.name() == "rPh")
                ++phonetic;
            else if (runsOnly && xml.name() == "t")
                inRun = true;
            break;
        case SheetXml::Token::End:
            --depth;
            if (xml.name() == "rPh")
                --phonetic;
            else if (runsOnly && xml.name() == "t")
                inRun = false;
            break;
        case SheetXml::Token::Text:
            if (inRun && phonetic == 0 && !xml.appendText(out))
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

// A number cell as its full digits: "7.78899001122E+11" -> "778899001122".
QString numberText(const QString &raw)
{
    if (!raw.contains(u'E') && !raw.contains(u'e'))
        return raw;
    bool ok = false;
    const double v = raw.toDouble(&ok);
    return ok ? sheetNumberText(v) : raw;
}

QString partError(const QString &what, const SheetXml &xml)
{
    return xml.sourceFailed() ? what : what + QStringLiteral(": ") + xml.error();
}

// The shared strings, each read once: every cell showing one shares its text.
std::optional<std::vector<QString>> sharedStrings(Zip &zip, QString *error)
{
    std::vector<QString> shared;
    const QString unreadable = QStringLiteral("the shared strings cannot be read");
    switch (zip.open(QStringLiteral("xl/sharedStrings.xml"))) {
    case Zip::Part::Read:
        break;
    case Zip::Part::Missing:
        return shared;
    case Zip::Part::Unreadable:
        fail(error, unreadable);
        return std::nullopt;
    }
    SheetXml xml(zip.source());
    for (;;) {
        const SheetXml::Token token = xml.next();
        if (token == SheetXml::Token::Done)
            return shared;
        if (token == SheetXml::Token::Failed) {
            fail(error, partError(unreadable, xml));
            return std::nullopt;
        }
        if (token != SheetXml::Token::Start || xml.name() != "si")
            continue;
        if (qint64(shared.size()) >= maxCells) {
            fail(error, tooLarge());
            return std::nullopt;
        }
        QString text;
        if (!xml.selfClosing() && !elementText(xml, text, true)) {
            fail(error, partError(unreadable, xml));
            return std::nullopt;
        }
        shared.push_back(std::move(text));
    }
}

enum class CellType { Number, Shared, Text, Boolean, Error };

CellType cellType(QByteArrayView t)
{
    if (t == "s")
        return CellType::Shared;
    if (t == "str" || t == "inlineStr")
        return CellType::Text;
    if (t == "b")
        return CellType::Boolean;
    if (t == "e")
        return CellType::Error;
    return CellType::Number;  // "n", and "d" whose text is kept as written
}

QString cellText(CellType type, bool inlineText, const QString &value, const std::vector<QString> &shared)
{
    if (type == CellType::Shared) {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && size_t(index) < shared.size() ? shared[size_t(index)] : QString();
    }
    if (inlineText || type == CellType::Text || type == CellType::Error)
        return value;
    if (type == CellType::Boolean)
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return numberText(value);
}

// Walks the elements of a small part (the workbook, its relations) until
// `visit` takes one; false, having stopped, when the part nests deeper than a
// workbook does.
bool walkElements(const QByteArray &part, const std::function<bool(const QXmlStreamReader &)> &visit)
{
    int depth = 0;
    for (QXmlStreamReader xml(part); !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > SheetXml::maxDepth)
                return false;
            if (visit(xml))
                return true;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    return true;
}

std::optional<SheetTable> readXlsx(const QString &path, const QString &sheet, QString *error)
{
    Zip zip(path);
    if (!zip.isOpen()) {
        fail(error, QStringLiteral("not a readable workbook: ") + path);
        return std::nullopt;
    }
    QByteArray workbook, rels;
    if (zip.read(QStringLiteral("xl/workbook.xml"), workbook) != Zip::Part::Read ||
        zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), rels) != Zip::Part::Read) {
        fail(error, QStringLiteral("not a workbook: ") + path);
        return std::nullopt;
    }
    QString relId;
    const bool nestedAsAWorkbook = walkElements(workbook, [&](const QXmlStreamReader &xml) {
        if (xml.name() != QLatin1String("sheet") ||
            xml.attributes().value(QLatin1String("name")).compare(sheet, Qt::CaseInsensitive) != 0)
            return false;
        for (const QXmlStreamAttribute &a : xml.attributes())
            if (a.name() == QLatin1String("id"))
                relId = a.value().toString();
        return true;
    });
    QString target;
    const bool relationsNested = walkElements(rels, [&](const QXmlStreamReader &xml) {
        if (xml.name() != QLatin1String("Relationship") || xml.attributes().value(QLatin1String("Id")) != relId)
            return false;
        target = xml.attributes().value(QLatin1String("Target")).toString();
        return true;
    });
    if (!nestedAsAWorkbook || !relationsNested) {
        fail(error, SheetXml::tooDeepMessage());
        return std::nullopt;
    }
    if (relId.isEmpty()) {
        fail(error, QStringLiteral("no sheet \"%1\"").arg(sheet));
        return std::nullopt;
    }
    if (target.startsWith(QLatin1Char('/')))
        target = target.mid(1);
    else
        target = QStringLiteral("xl/") + target;

    const std::optional<std::vector<QString>> shared = sharedStrings(zip, error);
    if (!shared)
        return std::nullopt;

    const QString unreadable = QStringLiteral("sheet \"%1\" cannot be read from the file").arg(sheet);
    if (zip.open(target) != Zip::Part::Read) {
        fail(error, unreadable);
        return std::nullopt;
    }
    SheetXml xml(zip.source());
    SheetCells cells;
    int row = -1;
    int nextColumn = 0;
    const auto beyond = [&] {
        fail(error, QStringLiteral("a cell beyond the spreadsheet limits"));
        return std::nullopt;
    };
    const auto broken = [&] {
        fail(error, partError(unreadable, xml));
        return std::nullopt;
    };
    for (;;) {
        const SheetXml::Token token = xml.next();
        if (token == SheetXml::Token::Done)
            break;
        if (token == SheetXml::Token::Failed)
            return broken();
        if (token != SheetXml::Token::Start)
            continue;
        if (xml.name() == "row") {
            const QByteArrayView r = xml.attribute("r");
            int number = 0;
            if (!r.isEmpty() && !wholeNumber(r, number))
                return beyond();
            row = r.isEmpty() ? row + 1 : number - 1;
            if (row < 0 || row >= maxRows)
                return beyond();
            nextColumn = 0;
        } else if (xml.name() == "c") {
            const QByteArrayView ref = xml.attribute("r");
            int column = nextColumn;
            if (!ref.isEmpty() && !cellOf(ref, row, column))
                return beyond();
            if (row < 0 || column >= maxColumns)
                return beyond();
            nextColumn = column + 1;
            const CellType type = cellType(xml.attribute("t"));
            if (xml.selfClosing())
                continue;
            QString value;
            bool inlineText = false;
            bool hasValue = false;
            for (int depth = 1; depth > 0;) {
                const SheetXml::Token inside = xml.next();
                if (inside == SheetXml::Token::Start) {
                    const bool v = xml.name() == "v", is = xml.name() == "is";
                    if (v || is) {
                        hasValue = true;
                        inlineText = inlineText || is;
                        value.clear();
                        if (!xml.selfClosing() && !elementText(xml, value, is))
                            return broken();
                    } else if (!xml.selfClosing()) {
                        ++depth;
                    }
                } else if (inside == SheetXml::Token::End) {
                    --depth;
                } else if (inside != SheetXml::Token::Text) {
                    return broken();
                }
            }
            // A cell that only carries a format (a bold heading row, borders)
            // holds nothing: it widens neither the table nor the sheet.
            if (hasValue && !cells.put(row, column, cellText(type, inlineText, value, *shared))) {
                fail(error, tooLarge());
                return std::nullopt;
            }
        }
    }
    return std::move(cells).table();
}

// ---- .xls ----

// FreeXL allocates every cell a workbook's sheets declare as it opens the file,
// so their sizes are read first from the Workbook stream of the compound file.
namespace compound {

quint16 u16(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
constexpr quint32 lastSector = 0xFFFFFFFA;  // above it: free, end of chain and the like

// The sectors of a chain laid end to end: `base` cut into sectors of `size`
// bytes (the first at `first`), `next` naming each one's successor. Nullopt
// for a chain that leaves the table or the data, or runs longer than the data.
std::optional<QByteArray> chain(const QByteArray &base, qint64 first, qint64 size, const std::vector<quint32> &next,
                                quint32 start)
{
    QByteArray out;
    for (quint32 s = start; s < lastSector; s = next[s]) {
        const qint64 at = first + qint64(s) * size;
        if (s >= next.size() || at >= base.size() || out.size() > base.size())
            return std::nullopt;
        out += base.mid(at, size);
    }
    return out;
}

// The stream of a compound file whose name is one of `names` (case aside);
// nullopt when `file` is no compound file or holds no such stream.
std::optional<QByteArray> stream(const QByteArray &file, const QStringList &names)
{
    if (file.size() < 512 || !file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return std::nullopt;
    const int shift = u16(file, 0x1E);
    if (shift != 9 && shift != 12)
        return std::nullopt;
    const qint64 size = qint64(1) << shift;
    // The allocation table's sectors: 109 listed in the header, the rest in a chain.
    const quint32 fatCount = u32(file, 0x2C);
    if (fatCount > file.size() / size)
        return std::nullopt;
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(u32(file, 0x4C + 4 * i));
    for (quint32 s = u32(file, 0x44); fatSectors.size() < fatCount && s < lastSector;) {
        const qint64 at = (qint64(s) + 1) * size;
        if (at + size > file.size())
            return std::nullopt;
        for (qint64 i = 0; i + 1 < size / 4 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(file, at + 4 * i));
        s = u32(file, at + size - 4);
    }
    std::vector<quint32> fat;
    for (const quint32 s : fatSectors) {
        const qint64 at = (qint64(s) + 1) * size;
        if (s >= lastSector || at + size > file.size())
            return std::nullopt;
        for (qint64 i = 0; i < size / 4; ++i)
            fat.push_back(u32(file, at + 4 * i));
    }
    const std::optional<QByteArray> directory = chain(file, size, size, fat, u32(file, 0x30));
    if (!directory)
        return std::nullopt;
    quint32 miniStart = lastSector, start = lastSector;
    qint64 length = -1;
    for (qint64 at = 0; at + 128 <= directory->size(); at += 128) {
        const int nameBytes = std::min<int>(u16(*directory, at + 0x40), 64);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory->constData() + at),
                                                std::max(0, nameBytes / 2 - 1));
        const quint8 type = quint8(directory->at(at + 0x42));
        if (type == 5)
            miniStart = u32(*directory, at + 0x74);
        else if (type == 2 && length < 0 && names.contains(name, Qt::CaseInsensitive)) {
            start = u32(*directory, at + 0x74);
            length = u32(*directory, at + 0x78);
        }
    }
    if (length < 0)
        return std::nullopt;
    std::optional<QByteArray> data;
    if (length < qint64(u32(file, 0x38))) {
        // A small stream lives in the mini stream, in sectors of its own table.
        const std::optional<QByteArray> miniTable = chain(file, size, size, fat, u32(file, 0x3C));
        const std::optional<QByteArray> mini = chain(file, size, size, fat, miniStart);
        if (!miniTable || !mini)
            return std::nullopt;
        std::vector<quint32> miniFat;
        for (qint64 at = 0; at + 4 <= miniTable->size(); at += 4)
            miniFat.push_back(u32(*miniTable, at));
        data = chain(*mini, 0, qint64(1) << u16(file, 0x20), miniFat, start);
    } else {
        data = chain(file, size, size, fat, start);
    }
    if (!data || data->size() < length)
        return std::nullopt;
    data->truncate(length);
    return data;
}

// The cells the sheets of a BIFF workbook stream declare, added up: rows by
// columns of each DIMENSIONS record, as the reader library allocates them.
qint64 declaredCells(const QByteArray &workbook)
{
    qint64 cells = 0;
    for (qint64 at = 0; at + 4 <= workbook.size();) {
        const quint16 id = u16(workbook, at), length = u16(workbook, at + 2);
        const qint64 body = at + 4;
        if (body + length > workbook.size())
            break;
        if (id == 0x0200 && length >= 14)  // BIFF8: rows in 32 bits
            cells += qint64(u32(workbook, body + 4)) * u16(workbook, body + 10);
        else if (id == 0x0200 && length >= 10)  // BIFF5 and 7: rows in 16 bits
            cells += qint64(u16(workbook, body + 2)) * u16(workbook, body + 6);
        at = body + length;
    }
    return cells;
}

}  // namespace compound

std::optional<SheetTable> readXls(const QString &path, const QString &sheet, QString *error)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxXlsBytes) {
            fail(error, file.isOpen() ? tooLarge() : QStringLiteral("cannot open ") + path);
            return std::nullopt;
        }
        const std::optional<QByteArray> workbook =
            compound::stream(file.readAll(), {QStringLiteral("Workbook"), QStringLiteral("Book")});
        if (!workbook) {
            fail(error, QStringLiteral("not a readable workbook: ") + path);
            return std::nullopt;
        }
        if (compound::declaredCells(*workbook) > maxCells) {
            fail(error, tooLarge());
            return std::nullopt;
        }
    }
    const void *handle = nullptr;
    struct Closer {
        const void *&h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{handle};
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        fail(error, QStringLiteral("not a readable workbook: ") + path);
        return std::nullopt;
    }
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    int index = -1;
    for (unsigned int i = 0; i < count && index < 0; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, (unsigned short)i, &name) == FREEXL_OK && name &&
            QString::fromUtf8(name).compare(sheet, Qt::CaseInsensitive) == 0)
            index = int(i);
    }
    if (index < 0) {
        fail(error, QStringLiteral("no sheet \"%1\"").arg(sheet));
        return std::nullopt;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, (unsigned short)index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        fail(error, QStringLiteral("sheet \"%1\" cannot be read").arg(sheet));
        return std::nullopt;
    }
    SheetCells cells;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                continue;
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = sheetNumberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value);
                break;
            default:
                continue;
            }
            if (!cells.put(int(r), int(c), text)) {
                fail(error, tooLarge());
                return std::nullopt;
            }
        }
    }
    return std::move(cells).table();
}

}  // namespace

std::optional<SheetTable> readSheet(const QString &path, const QString &sheet, QString *error)
{
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot open ") + path);
        return std::nullopt;
    }
    // Chosen by content, not by name: an .xlsx is a zip, an .xls a compound file.
    const QByteArray magic = probe.read(4);
    probe.close();
    if (magic.startsWith("PK"))
        return readXlsx(path, sheet, error);
    return readXls(path, sheet, error);
}

}  // namespace bv
