/*
 * Pulls XML tokens from a byte source read in chunks. next() skips processing instructions,
 * comments and document types; it returns text runs and CDATA as Text and hands tags to element().
 * element() keeps the open names on a stack to match end tags and to cap the depth. fill() moves
 * the unread bytes to the front of buffer_ before reading, so the name_, attributes_ and text_
 * views into the buffer hold only until the next call to next(). After the first failure every
 * call returns Failed, and error_ keeps the first reason.
 */
#include "sheetxml.h"

#include <algorithm>
#include <cstring>

namespace bv {

namespace {

constexpr qsizetype chunkBytes = 256 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

QByteArrayView localName(QByteArrayView qualified)
{
    // "x:row" gives "row"; a name without a colon comes back unchanged.
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// "#1589", "#x631", "amp" and the like as a character; 0 for none.
char32_t entity(QByteArrayView name)
{
    if (name == "lt")
        return U'<';
    if (name == "gt")
        return U'>';
    if (name == "amp")
        return U'&';
    if (name == "quot")
        return U'"';
    if (name == "apos")
        return U'\'';
    // A character reference needs '#' and at least one more byte. The cap of 10 bytes keeps out
    // long digit runs before they are parsed.
    if (name.size() < 2 || name[0] != '#' || name.size() > 10)
        return 0;
    const bool hex = name[1] == 'x';
    bool ok = false;
    // "#x631" is read in base 16 as 1585; "#1589" in base 10 as 1589. An empty digit run fails to
    // parse and gives 0.
    const uint code = name.sliced(hex ? 2 : 1).toByteArray().toUInt(&ok, hex ? 16 : 10);
    // Zero, values past U+10FFFF and surrogate halves all give 0, which appendText reports as an
    // unknown entity.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return char32_t(code);
}

}  // namespace

QString SheetXml::tooDeepMessage()
{
    return QStringLiteral("ساختار اين فايل بيش از اندازه تو در تو است و فايل اكسل سالم نيست");
}

SheetXml::SheetXml(Source source) : source_(std::move(source))
{
}

bool SheetXml::fill()
{
    // Once the source has returned 0 or less, it is never called again.
    if (ended_)
        return false;
    // What is read is dropped, so the buffer stays about one chunk long.
    const qsizetype kept = buffer_.size() - pos_;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(kept));
        pos_ = 0;
    }
    // Example: 100 unread bytes at pos_ 300000 are moved to 0 and the buffer grows to 100 +
    // 262144. If the source returns 5000, the buffer is cut to 5100. A negative count adds
    // nothing.
    buffer_.resize(kept + chunkBytes);
    const qsizetype n = source_(buffer_.data() + kept, chunkBytes);
    buffer_.resize(kept + std::max<qsizetype>(n, 0));
    if (n > 0)
        return true;
    ended_ = true;
    sourceFailed_ = n < 0;
    return false;
}

bool SheetXml::findPattern(QByteArrayView pattern, qsizetype from, qsizetype &at)
{
    // The offset is relative because fill() resets pos_ to 0; `at` is set as an index into the
    // buffer as it stands after any refill.
    qsizetype searched = from - pos_;  // offsets from pos_ survive a refill
    for (;;) {
        const QByteArrayView data(buffer_);
        const qsizetype found =
            pattern.size() == 1 ? data.indexOf(pattern[0], pos_ + searched) : data.indexOf(pattern, pos_ + searched);
        if (found >= 0) {
            at = found;
            return true;
        }
        // The next search starts pattern.size() - 1 bytes before the old end, so a pattern split
        // across two chunks is still found. If a chunk ends in "--", the search for "-->" resumes
        // on those two dashes.
        searched = std::max(searched, buffer_.size() - pos_ - pattern.size() + 1);
        if (!fill())
            return false;
    }
}

// The '>' closing the tag at pos_, past quoted attribute values (and, in a
// document type, past its bracketed declarations); false at the part's end or
// at a '<' that shows the tag broken.
bool SheetXml::findInTag(qsizetype &end)
{
    // Comments and CDATA are handled before this is called, so a '!' here marks a document type.
    // The caller makes sure two bytes exist at pos_.
    const bool declarations = buffer_.at(pos_ + 1) == '!';
    qsizetype searched = 1;
    char quote = 0;
    int brackets = 0;
    for (;;) {
        const char *data = buffer_.constData();
        const qsizetype size = buffer_.size();
        for (qsizetype i = pos_ + searched; i < size; ++i) {
            const char c = data[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>' && brackets == 0) {
                end = i;
                return true;
            } else if (c == '<' && !declarations) {
                return false;
            } else if (declarations && c == '[') {
                ++brackets;
            } else if (declarations && c == ']') {
                --brackets;
            }
        }
        // The quote and bracket state carry across the refill; scanning resumes where it stopped.
        searched = size - pos_;
        if (!fill())
            return false;
    }
}

SheetXml::Token SheetXml::fail(const QString &why)
{
    if (!failed_) {
        failed_ = true;
        // A failed source replaces the parse message, since a tag or entity cut off by the read
        // error would be misleading.
        error_ = sourceFailed_ ? QStringLiteral("the part cannot be read") : why;
    }
    return Token::Failed;
}

SheetXml::Token SheetXml::next()
{
    for (;;) {
        if (failed_)
            return Token::Failed;
        selfClosing_ = false;
        rawText_ = false;
        // The views are cleared so none can point into bytes a refill has since moved.
        name_ = attributes_ = text_ = {};
        if (pos_ >= buffer_.size() && !fill()) {
            if (sourceFailed_)
                return fail({});
            if (!open_.empty())
                return fail(QStringLiteral("the part ends inside <%1>").arg(QString::fromStdString(open_.back())));
            if (!rootSeen_)
                return fail(QStringLiteral("the part holds no element"));
            return Token::Done;
        }
        // Text runs to the next '<' or to the end of the data. Text left open at the end is
        // returned first; the following call then fails if elements are still open.
        if (buffer_[pos_] != '<') {
            qsizetype end = 0;
            if (!findPattern("<", pos_, end)) {
                if (sourceFailed_)
                    return fail({});
                end = buffer_.size();
            }
            text_ = QByteArrayView(buffer_).sliced(pos_, end - pos_);
            pos_ = end;
            if (!open_.empty())
                return Token::Text;
            // Whitespace is allowed before and after the root element; anything else there fails.
            if (!std::all_of(text_.begin(), text_.end(), isSpace))
                return fail(QStringLiteral("text outside the root element"));
            continue;
        }
        qsizetype end = 0;
        // Enough bytes to tell a comment or CDATA from an element, where the part has them.
        while (buffer_.size() - pos_ < 9 && fill()) {
        }
        // Fewer than two bytes means the part ends on a lone '<'.
        if (buffer_.size() - pos_ < 2)
            return fail(QStringLiteral("the part ends inside a tag"));
        const char second = buffer_[pos_ + 1];
        // Start and end tags alike go through findInTag and element().
        if (second != '?' && second != '!') {
            if (!findInTag(end))
                return fail(QStringLiteral("a tag broken off or not closed"));
            return element(end);
        }
        const QByteArrayView ahead = QByteArrayView(buffer_).sliced(pos_);
        if (ahead.startsWith("<?")) {
            if (!findPattern("?>", pos_ + 2, end))
                return fail(QStringLiteral("the part ends inside a processing instruction"));
            // Processing instructions and comments yield no token; the loop moves on to what
            // follows them.
            pos_ = end + 2;
        } else if (ahead.startsWith("<!--")) {
            if (!findPattern("-->", pos_ + 4, end))
                return fail(QStringLiteral("the part ends inside a comment"));
            pos_ = end + 3;
        } else if (ahead.startsWith("<![CDATA[")) {
            if (open_.empty())
                return fail(QStringLiteral("text outside the root element"));
            if (!findPattern("]]>", pos_ + 9, end))
                return fail(QStringLiteral("the part ends inside a CDATA section"));
            // 9 is the length of "<![CDATA["; rawText_ makes appendText take the contents without
            // resolving entities.
            text_ = QByteArrayView(buffer_).sliced(pos_ + 9, end - pos_ - 9);
            rawText_ = true;
            pos_ = end + 3;
            return Token::Text;
        } else {  // a document type
            if (!findInTag(end))
                return fail(QStringLiteral("the part ends inside a document type"));
            pos_ = end + 1;
        }
    }
}

SheetXml::Token SheetXml::element(qsizetype end)
{
    // The view runs between '<' and '>', e.g. `c r="A1"/` for `<c r="A1"/>`.
    QByteArrayView tag = QByteArrayView(buffer_).sliced(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    if (tag.startsWith('/')) {
        QByteArrayView qualified = tag.sliced(1);
        // "</row >" is trimmed before the comparison. The full qualified name is compared, so
        // "</x:row>" does not close "<row>".
        if (!qualified.isEmpty() && isSpace(qualified.back()))
            qualified = qualified.trimmed();
        if (open_.empty() || QByteArrayView(open_.back().data(), qsizetype(open_.back().size())) != qualified)
            return fail(QStringLiteral("</%1> closes no open element").arg(QString::fromUtf8(qualified)));
        open_.pop_back();
        name_ = localName(qualified);
        return Token::End;
    }
    if (tag.endsWith('/')) {
        selfClosing_ = true;
        tag.chop(1);
    }
    const qsizetype nameEnd = std::find_if(tag.begin(), tag.end(), isSpace) - tag.begin();
    const QByteArrayView qualified = tag.first(nameEnd);
    if (qualified.isEmpty())
        return fail(QStringLiteral("an element without a name"));
    if (open_.empty() && rootSeen_)
        return fail(QStringLiteral("a second root element"));
    // A self-closing element is never pushed, so it needs no End and does not count toward
    // maxDepth. Pushing the 65th open element fails.
    rootSeen_ = true;
    if (!selfClosing_) {
        if (open_.size() >= size_t(maxDepth))
            return fail(tooDeepMessage());
        // The name is copied into its own string because the buffer holding it moves on a refill.
        open_.emplace_back(qualified.data(), size_t(qualified.size()));
    }
    name_ = localName(qualified);
    // The view keeps the leading space, e.g. ` r="A1" t="s"`.
    attributes_ = tag.sliced(nameEnd);
    return Token::Start;
}

QByteArrayView SheetXml::attribute(QByteArrayView wanted) const
{
    // Pairs are read in order and the value is returned raw, with entities still in it. Looking up
    // "t" in ` r="A1" t="s"` skips r and returns `s`. Keys are compared whole, prefix included,
    // and any malformed pair ends the search with a null view.
    QByteArrayView rest = attributes_;
    for (;;) {
        const qsizetype equals = rest.indexOf('=');
        if (equals < 0)
            return {};
        const QByteArrayView key = rest.first(equals).trimmed();
        rest = rest.sliced(equals + 1).trimmed();
        if (rest.isEmpty() || (rest[0] != '"' && rest[0] != '\''))
            return {};
        // The closing quote must match the opening one, so a value may contain the other kind of
        // quote.
        const qsizetype close = rest.indexOf(rest[0], 1);
        if (close < 0)
            return {};
        if (key == wanted)
            return rest.sliced(1, close - 1);
        rest = rest.sliced(close + 1);
    }
}

bool SheetXml::appendText(QString &out)
{
    const QByteArrayView text = text_;
    qsizetype from = 0;
    // Bytes between special characters are decoded from UTF-8 in one piece.
    const auto flush = [&](qsizetype to) {
        if (to > from)
            out += QString::fromUtf8(text.sliced(from, to - from));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // Line ends read as one line feed, as every XML reader gives them.
            flush(i);
            out += QLatin1Char('\n');
            // "\r\n" and a lone "\r" each become one '\n'.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            from = i + 1;
        } else if (text[i] == '&' && !rawText_) {
            flush(i);
            // The entity name lies between '&' and ';': "&amp;" gives "amp".
            const qsizetype semicolon = text.indexOf(';', i);
            const char32_t c = semicolon < 0 ? 0 : entity(text.sliced(i + 1, semicolon - i - 1));
            if (c == 0) {
                // The message quotes at most 12 bytes, starting at the '&'.
                fail(QStringLiteral("an unknown entity in \"%1\"").arg(QString::fromUtf8(text.sliced(i).first(std::min<qsizetype>(12, text.size() - i)))));
                return false;
            }
            // fromUcs4 gives a surrogate pair for a character beyond the Basic Multilingual Plane.
            out += QString::fromUcs4(&c, 1);
            i = semicolon;
            from = i + 1;
        }
    }
    flush(text.size());
    return true;
}

}  // namespace bv
