#pragma once
// A PDF knows the text of a glyph only from the character map of the font that
// draws it. Some glyphs of the program's fonts have no character there: joined
// letters stretched before the next letter, and the Persian-shaped digits of the
// "FD" fonts, which their map names as European digits. Companion fonts made when
// the fonts are installed (packaging/name-glyphs.py) carry the same glyphs under
// the right characters; drawing those glyphs from a companion looks the same and
// lets a saved document be searched and copied as it reads.
#include <QGlyphRun>
#include <QList>

namespace bv::report {

// The run as pieces in the same order, each glyph drawn from a font that names
// it: the run's own font, or a companion of it. A run whose glyphs are all named
// comes back whole.
QList<QGlyphRun> namedGlyphRuns(const QGlyphRun &run);

}  // namespace bv::report
