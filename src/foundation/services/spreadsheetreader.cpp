#include "spreadsheetreader.h"

#include <QFile>
#include <QMap>
#include <QtEndian>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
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

// Rows of cells by zero-based row and column, then made rectangular.
using Grid = QMap<int, QMap<int, QString>>;

std::optional<SheetTable> tableOf(const Grid &grid, QString *error)
{
    SheetTable table;
    if (grid.isEmpty())
        return table;
    // A value beyond the last heading widens the table, as it widens the sheet.
    int width = 0;
    for (const QMap<int, QString> &cells : grid)
        if (!cells.isEmpty())
            width = std::max(width, cells.lastKey() + 1);
    const qint64 height = qint64(grid.lastKey()) - grid.firstKey();
    if (height * width > maxCells) {
        fail(error, tooLarge());
        return std::nullopt;
    }
    const auto header = grid.first();
    for (int c = 0; c < width; ++c)
        table.columns << header.value(c);
    table.headingRow = grid.firstKey() + 1;
    // Blank rows between filled ones stay, so a row keeps its place in the sheet.
    for (int r = grid.firstKey() + 1; r <= grid.lastKey(); ++r) {
        const QMap<int, QString> cells = grid.value(r);
        QStringList row;
        for (int c = 0; c < width; ++c)
            row << cells.value(c);
        table.rows.push_back(row);
    }
    return table;
}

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

    // A part larger than the limit is refused by the size the zip records,
    // before it is inflated; minizip inflates no more than that size.
    Part read(const QString &name, QByteArray &out)
    {
        out.clear();
        if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK)
            return Part::Missing;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > maxPartBytes || unzOpenCurrentFile(zip_) != UNZ_OK)
            return Part::Unreadable;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
        if (unzCloseCurrentFile(zip_) != UNZ_OK || n != 0) {
            out.clear();
            return Part::Unreadable;
        }
        return Part::Read;
    }

private:
    unzFile zip_;
};

// "AB12" -> row 11, column 27 (zero-based); false for a reference that is not
// a cell within the spreadsheet limits.
bool cellOf(QStringView ref, int &row, int &column)
{
    qsizetype i = 0;
    int c = 0;
    for (; i < ref.size() && i < 3; ++i) {
        const char16_t ch = QChar::toUpper(ref[i].unicode());
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || i == ref.size() || !ref[i].isDigit() || !ok || c > maxColumns || r < 1 || r > maxRows)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

// All text of the current element and its children (rich text runs), stopping
// at its end tag; phonetic runs are skipped.
QString innerText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                phonetic = true;
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                phonetic = false;
        } else if (xml.isCharacters() && !phonetic) {
            text += xml.text();
        }
    }
    return text;
}

// A number cell as its full digits: "7.78899001122E+11" -> "778899001122".
QString numberText(const QString &raw)
{
    if (!raw.contains(QLatin1Char('E'), Qt::CaseInsensitive))
        return raw;
    bool ok = false;
    const double v = raw.toDouble(&ok);
    return ok ? sheetNumberText(v) : raw;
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
    for (QXmlStreamReader xml(workbook); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet") &&
            xml.attributes().value(QLatin1String("name")).compare(sheet, Qt::CaseInsensitive) == 0) {
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    relId = a.value().toString();
            break;
        }
    }
    if (relId.isEmpty()) {
        fail(error, QStringLiteral("no sheet \"%1\"").arg(sheet));
        return std::nullopt;
    }
    QString target;
    for (QXmlStreamReader xml(rels); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value(QLatin1String("Id")) == relId)
            target = xml.attributes().value(QLatin1String("Target")).toString();
    }
    if (target.startsWith(QLatin1Char('/')))
        target = target.mid(1);
    else
        target = QStringLiteral("xl/") + target;

    QStringList shared;
    QByteArray sst;
    switch (zip.read(QStringLiteral("xl/sharedStrings.xml"), sst)) {
    case Zip::Part::Read:
        for (QXmlStreamReader xml(sst); !xml.atEnd();)
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
                if (shared.size() >= maxCells) {
                    fail(error, tooLarge());
                    return std::nullopt;
                }
                shared << innerText(xml);
            }
        break;
    case Zip::Part::Missing:
        break;
    case Zip::Part::Unreadable:
        fail(error, QStringLiteral("the shared strings cannot be read"));
        return std::nullopt;
    }

    QByteArray data;
    if (zip.read(target, data) != Zip::Part::Read) {
        fail(error, QStringLiteral("sheet \"%1\" cannot be read from the file").arg(sheet));
        return std::nullopt;
    }
    Grid grid;
    qint64 cells = 0;
    QXmlStreamReader xml(data);
    int row = -1;
    int nextColumn = 0;
    const auto beyond = [&] {
        fail(error, QStringLiteral("a cell beyond the spreadsheet limits"));
        return std::nullopt;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toInt(&ok) - 1;
            if (!ok || row < 0 || row >= maxRows)
                return beyond();
            nextColumn = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attrs = xml.attributes();
            const auto ref = attrs.value(QLatin1String("r"));
            const QString type = attrs.value(QLatin1String("t")).toString();
            int column = nextColumn;
            if (!ref.isEmpty() && !cellOf(ref, row, column))
                return beyond();
            if (row < 0 || column >= maxColumns)
                return beyond();
            nextColumn = column + 1;
            QString value;
            bool inlineText = false;
            bool hasValue = false;
            int depth = 1;
            while (depth > 0 && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == QLatin1String("is")) {
                        value = innerText(xml);
                        inlineText = true;
                        hasValue = true;
                    } else {
                        ++depth;
                    }
                } else if (xml.isEndElement()) {
                    --depth;
                }
            }
            QString text;
            if (type == QLatin1String("s")) {
                const int index = value.toInt();
                text = index >= 0 && index < shared.size() ? shared[index] : QString();
            } else if (inlineText || type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
                text = value;
            } else if (type == QLatin1String("b")) {
                text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("e")) {
                text = value;
            } else {
                text = numberText(value);
            }
            // A cell that only carries a format (a bold heading row, borders)
            // holds nothing: it widens neither the table nor the sheet.
            if (hasValue) {
                if (++cells > maxCells) {
                    fail(error, tooLarge());
                    return std::nullopt;
                }
                grid[row][column] = text;
            }
        }
    }
    if (xml.hasError()) {
        fail(error, xml.errorString());
        return std::nullopt;
    }
    return tableOf(grid, error);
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
    Grid grid;
    qint64 cells = 0;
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
            if (++cells > maxCells) {
                fail(error, tooLarge());
                return std::nullopt;
            }
            grid[int(r)][int(c)] = text;
        }
    }
    return tableOf(grid, error);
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
