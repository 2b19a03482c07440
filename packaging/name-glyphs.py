#!/usr/bin/python3
"""Companion fonts that give a character to every glyph a font draws without one.

A PDF knows the text of a glyph only through the character map of the font that
draws it, one character for one glyph. Joined Persian letters stretched before
a following letter (Vazirmatn's contextual alternates) have no character of
their own, and the "FD" fonts draw the digits 0-9 in Persian shapes that their
map names as European digits. For each font in FOLDER this writes to
FOLDER/companions one or more small fonts with the same glyph numbers, family
"<family> Text1", "<family> Text2", ..., whose maps name those glyphs: a
stretched letter by its letter or one of its presentation forms, a Persian-shaped
digit by the Persian digit. A bracket in a right-to-left line is drawn with the
glyph of its mirror, which the font names as the other bracket; the companion
"<family> Mirrored" names it the bracket it is. The document engine draws such
glyphs from a companion, so a saved PDF reads as it prints.

usage: name-glyphs.py FOLDER
"""
import os
import shutil
import sys
import unicodedata

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

# The letters and digits of Persian as the office writes them.
PERSIAN = set("ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىيپچژکگیۀ") | set(map(chr, range(0x6F0, 0x6FA)))

# What a shaper applies without being asked, for Arabic and Latin text.
DEFAULT_FEATURES = {"ccmp", "locl", "isol", "init", "medi", "fina", "fin2", "fin3", "med2",
                    "rlig", "calt", "rclt", "liga", "clig", "mset"}


def characters_by_text():
    """Every BMP character, grouped by its compatibility-normalised text."""
    found = {}
    for cp in range(0x10000):
        if 0xD800 <= cp <= 0xDFFF or unicodedata.category(chr(cp)) in ("Cn", "Co"):
            continue
        found.setdefault(unicodedata.normalize("NFKC", chr(cp)), []).append(cp)
    return found


def shaping_lookups(gsub):
    """Indexes of the lookups a shaper may apply by default: all but those that only
    features applied on request use (lookups that contextual rules call belong to no
    feature and stay)."""
    if gsub is None:
        return []
    table = gsub.table
    default, on_request = set(), set()
    for record in table.FeatureList.FeatureRecord:
        (default if record.FeatureTag in DEFAULT_FEATURES else on_request).update(record.Feature.LookupListIndex)
    return [i for i in range(len(table.LookupList.Lookup)) if i in default or i not in on_request]


def subtables(lookup):
    for sub in lookup.SubTable:
        yield sub.ExtSubTable if lookup.LookupType == 7 else sub


def glyph_texts(font):
    """The text each glyph stands for: its character, or the text of the glyph a
    substitution made it from, or the joined texts of a ligature's parts."""
    cmap = font.getBestCmap()
    texts = {}
    for cp, glyph in sorted(cmap.items()):
        texts.setdefault(glyph, unicodedata.normalize("NFKC", chr(cp)))
    lookups = [font["GSUB"].table.LookupList.Lookup[i] for i in shaping_lookups(font.get("GSUB"))]
    changed = True
    while changed:
        changed = False

        def learn(glyph, text):
            nonlocal changed
            if text and glyph not in texts:
                texts[glyph] = text
                changed = True

        for lookup in lookups:
            for sub in subtables(lookup):
                kind = lookup.LookupType if lookup.LookupType != 7 else lookup.SubTable[0].ExtensionLookupType
                if kind == 1:
                    for source, target in sub.mapping.items():
                        learn(target, texts.get(source))
                elif kind == 4:
                    for first, ligatures in sub.ligatures.items():
                        for ligature in ligatures:
                            parts = [texts.get(g) for g in [first] + ligature.Component]
                            if all(parts):
                                learn(ligature.LigGlyph, unicodedata.normalize("NFKC", "".join(parts)))
    return texts


def outline(glyph_set, name):
    pen = DecomposingRecordingPen(glyph_set)
    glyph_set[name].draw(pen)
    return pen.value


def glyphs_to_name(font):
    """Glyphs a shaper draws whose text the character map cannot give back, with
    the text they should read as."""
    cmap = font.getBestCmap()
    named = set(cmap.values())
    wanted = {glyph: text for glyph, text in glyph_texts(font).items() if glyph not in named}
    # Digits drawn in the shapes of the Persian digits read as Persian digits.
    glyph_set = font.getGlyphSet()
    for d in range(10):
        european, persian = cmap.get(0x30 + d), cmap.get(0x6F0 + d)
        if european and persian and european != persian and \
                outline(glyph_set, european) == outline(glyph_set, persian):
            wanted[european] = chr(0x6F0 + d)
    return wanted


def companion_maps(font, by_text):
    """Character maps of the companions: as many as the Persian letters and digits
    need, each glyph taking the first character of its text still free in one of
    them, the plain letter before its presentation forms. Letters of other
    languages whose many forms share one character fill what room is left."""
    order = {name: i for i, name in enumerate(font.getGlyphOrder())}
    wanted = sorted(glyphs_to_name(font).items(), key=lambda item: (item[1] not in PERSIAN, order[item[0]]))
    maps = []
    unnamed = 0
    for glyph, text in wanted:
        candidates = sorted(by_text.get(text, []), key=lambda cp: (chr(cp) != text, cp))
        target = next((m for m in maps if any(cp not in m for cp in candidates)), None)
        if target is None and candidates and text in PERSIAN:
            target = {}
            maps.append(target)
        if target is None:
            unnamed += 1
            continue
        target[next(cp for cp in candidates if cp not in target)] = glyph
    return maps, unnamed


# Brackets a right-to-left line draws with the glyph of their mirror.
MIRRORED_PAIRS = ["()", "[]", "{}", "<>", "\u00ab\u00bb", "\u2039\u203a"]


def mirrored_map(font):
    """Each bracket named by its mirror's glyph, as a right-to-left line shows it."""
    cmap = font.getBestCmap()
    mirrored = {}
    for opening, closing in MIRRORED_PAIRS:
        a, b = ord(opening), ord(closing)
        if a in cmap and b in cmap:
            mirrored[a], mirrored[b] = cmap[b], cmap[a]
    return mirrored


def family_of(font):
    names = font["name"]
    return (names.getDebugName(16) or names.getDebugName(1)).strip()


def write_companion(source, cmap, family, path):
    font = TTFont(source)
    options = subset.Options()
    options.retain_gids = True  # the engine draws the same glyph numbers
    options.layout_features = []
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(cmap.values())))
    subsetter.subset(font)
    tables = []
    for platform, encoding in ((0, 3), (3, 1)):
        table = CmapSubtable.newSubtable(4)
        table.platformID, table.platEncID, table.language = platform, encoding, 0
        table.cmap = dict(cmap)
        tables.append(table)
    font["cmap"].tables = tables
    style = font["name"].getDebugName(17) or font["name"].getDebugName(2) or "Regular"
    postscript = (family + "-" + style).replace(" ", "")
    for record in list(font["name"].names):
        if record.nameID in (1, 16):
            font["name"].setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (3, 6):
            font["name"].setName(postscript, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 4:
            font["name"].setName(family + " " + style, 4, record.platformID, record.platEncID, record.langID)
    font.save(path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    out = os.path.join(folder, "companions")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    by_text = characters_by_text()
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".ttf"):
            continue
        source = os.path.join(folder, name)
        font = TTFont(source)
        maps, unnamed = companion_maps(font, by_text)
        family = family_of(font)
        for k, cmap in enumerate(maps, 1):
            write_companion(source, cmap, "%s Text%d" % (family, k),
                            os.path.join(out, "%s-Text%d.ttf" % (name[:-4], k)))
        write_companion(source, mirrored_map(font), family + " Mirrored",
                        os.path.join(out, "%s-Mirrored.ttf" % name[:-4]))
        print("%s: %d glyphs named in %d companions, %d without a character" %
              (name, sum(len(m) for m in maps), len(maps), unnamed))
    # A font made from an OFL font carries its licence.
    if os.path.exists(os.path.join(folder, "OFL.txt")):
        shutil.copy(os.path.join(folder, "OFL.txt"), out)


if __name__ == "__main__":
    main()
