/*
 * Rewrites text one character at a time. Yeh variants become the Arabic yeh, and Persian and
 * Arabic-Indic digits and separators become ASCII. For searching, searchFold also turns the
 * Persian kaf into the Arabic kaf. normalizeInput chains the yeh and digit steps, then trims.
 */
#include "text.h"

namespace bv {

QString normalizeYeh(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QChar(0x06CC) || c == QChar(0x0649))
            c = QChar(0x064A);
    }
    return out;
}

QString asciiDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        // Each digit block is contiguous, so the offset from its zero is the digit's value: U+06F5
        // minus U+06F0 is 5, which gives '5'.
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar('0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar('0' + (u - 0x0660));
        else if (u == 0x066B)
            c = QChar('.');
        else if (u == 0x066C || u == 0x060C)
            c = QChar(',');
    }
    return out;
}

QString normalizeInput(const QString &text)
{
    return asciiDigits(normalizeYeh(text)).trimmed();
}

const std::vector<std::pair<QChar, QChar>> &searchFoldPairs()
{
    static const std::vector<std::pair<QChar, QChar>> pairs = {
        {QChar(0x06CC), QChar(0x064A)}, {QChar(0x0649), QChar(0x064A)}, {QChar(0x06A9), QChar(0x0643)}};
    return pairs;
}

QString searchFold(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        for (const auto &[from, to] : searchFoldPairs())
            if (c == from)
                c = to;
    return out;
}

}  // namespace bv
