#include "glyphnames.h"

#include "appsetup.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <algorithm>

namespace bv::report {

namespace {

// The companions of one font in its weight and style, and which of them names
// each glyph: "<family> Text1", "<family> Text2", ... in any line, "<family>
// Mirrored" the brackets of right-to-left lines.
struct Companions {
    QList<QRawFont> fonts;
    QHash<quint32, int> owner;          // glyph index -> position in `fonts`
    QHash<quint32, int> mirroredOwner;  // the same, in right-to-left runs
};

// The companion families of the installed fonts, registered once.
const QStringList &companionFamilies()
{
    static const QStringList families = [] {
        QStringList out;
        const QDir dir(fontFolder() + QStringLiteral("/companions"));
        for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id >= 0)
                out << QFontDatabase::applicationFontFamilies(id);
        }
        out.removeDuplicates();
        return out;
    }();
    return families;
}

// Every character of the basic plane, to look up a font's map at once.
const QString &basicPlane()
{
    static const QString all = [] {
        QString out;
        for (char32_t c = 1; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c))
                out += QChar(c);
        return out;
    }();
    return all;
}

// The companion of that family in the font's weight and style; invalid when
// there is none.
QRawFont companionFont(const QRawFont &font, const QString &family)
{
    if (!companionFamilies().contains(family))
        return {};
    QFont request(family);
    request.setWeight(QFont::Weight(font.weight()));
    request.setStyle(font.style());
    request.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont companion = QRawFont::fromFont(request);
    if (!companion.isValid() || companion.familyName() != family || companion.weight() != font.weight())
        return {};
    return companion;
}

// A glyph belongs to a companion when the companion maps a character to it
// that the font itself maps elsewhere.
void addCompanion(Companions &found, const QRawFont &font, const QRawFont &companion, QHash<quint32, int> &owner)
{
    const int position = int(found.fonts.size());
    found.fonts << companion;
    const QList<quint32> own = font.glyphIndexesForString(basicPlane());
    const QList<quint32> named = companion.glyphIndexesForString(basicPlane());
    for (qsizetype i = 0; i < named.size() && i < own.size(); ++i)
        if (named[i] != 0 && named[i] != own[i] && !owner.contains(named[i]))
            owner.insert(named[i], position);
}

Companions findCompanions(const QRawFont &font)
{
    Companions found;
    for (int k = 1;; ++k) {
        const QRawFont companion = companionFont(font, QStringLiteral("%1 Text%2").arg(font.familyName()).arg(k));
        if (!companion.isValid())
            break;
        addCompanion(found, font, companion, found.owner);
    }
    const QRawFont mirrored = companionFont(font, font.familyName() + QStringLiteral(" Mirrored"));
    if (mirrored.isValid())
        addCompanion(found, font, mirrored, found.mirroredOwner);
    return found;
}

QString fontKey(const QRawFont &font)
{
    return QStringLiteral("%1|%2|%3").arg(font.familyName()).arg(font.weight()).arg(int(font.style()));
}

const Companions &companionsOf(const QRawFont &font)
{
    static QHash<QString, Companions> cache;
    const QString key = fontKey(font);
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, findCompanions(font));
    return *it;
}

// The companion at the size of the run it draws for.
QRawFont sizedCompanion(const QRawFont &font, const Companions &companions, int position)
{
    static QHash<QString, QRawFont> cache;
    const QString key = QStringLiteral("%1|%2|%3").arg(fontKey(font)).arg(position).arg(font.pixelSize());
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        QRawFont sized = companions.fonts.at(position);
        sized.setPixelSize(font.pixelSize());
        it = cache.insert(key, sized);
    }
    return *it;
}

}  // namespace

QList<QGlyphRun> namedGlyphRuns(const QGlyphRun &run)
{
    const Companions &companions = companionsOf(run.rawFont());
    const QList<quint32> glyphs = run.glyphIndexes();
    auto owner = [&](quint32 glyph) {
        if (run.isRightToLeft() && companions.mirroredOwner.contains(glyph))
            return companions.mirroredOwner.value(glyph);
        return companions.owner.value(glyph, -1);
    };
    auto ownerAt = [&](qsizetype i) { return owner(glyphs.at(i)); };
    if (std::none_of(glyphs.begin(), glyphs.end(), [&](quint32 g) { return owner(g) >= 0; }))
        return {run};
    const QList<QPointF> positions = run.positions();
    QList<QGlyphRun> pieces;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= glyphs.size(); ++i) {
        if (i < glyphs.size() && ownerAt(i) == ownerAt(start))
            continue;
        QGlyphRun piece = run;
        if (const int owner = ownerAt(start); owner >= 0)
            piece.setRawFont(sizedCompanion(run.rawFont(), companions, owner));
        piece.setGlyphIndexes(glyphs.mid(start, i - start));
        piece.setPositions(positions.mid(start, i - start));
        pieces << piece;
        start = i;
    }
    return pieces;
}

}  // namespace bv::report
