#pragma once
// A lean pull reader of the XML inside a workbook's parts: elements, their
// attributes and text, over bytes that arrive in chunks, so a worksheet of a
// million cells is read without holding the whole part or building a node per
// token. It checks what a broken or truncated part shows (unbalanced or
// mismatched tags, an end inside a tag, an unknown entity) and refuses a part
// nested deeper than a workbook needs; DTDs are skipped.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace bv {

class SheetXml {
public:
    // Fills up to `size` bytes: the count, 0 at the end of the part, below 0
    // when the part cannot be read.
    using Source = std::function<qsizetype(char *into, qsizetype size)>;
    explicit SheetXml(Source source);

    enum class Token { Start, End, Text, Done, Failed };
    // The next token; a self-closing element is one Start (selfClosing()) with
    // no End. After Failed, error() says why; the source's own failure is told
    // apart by sourceFailed().
    Token next();

    // Of the current Start or End: the name without its namespace prefix.
    QByteArrayView name() const { return name_; }
    bool selfClosing() const { return selfClosing_; }
    // Of the current Start: the raw value of an attribute, null when absent.
    QByteArrayView attribute(QByteArrayView name) const;
    // Of the current Text: appends it to `out` with entities and line ends
    // resolved; false (and Failed from then on) for an unknown entity.
    bool appendText(QString &out);

    QString error() const { return error_; }
    // A worksheet nests about seven deep (worksheet, sheetData, row, c, is, r,
    // t), its extensions a few more; a part nested far deeper is no workbook,
    // and holding each open element of millions would take gigabytes.
    static constexpr int maxDepth = 64;
    // The refusal of elements nested deeper than that.
    static QString tooDeepMessage();
    bool sourceFailed() const { return sourceFailed_; }

private:
    bool fill();
    bool findInTag(qsizetype &end);
    bool findPattern(QByteArrayView pattern, qsizetype from, qsizetype &at);
    Token fail(const QString &why);
    Token element(qsizetype end);

    Source source_;
    QByteArray buffer_;
    qsizetype pos_ = 0;  // where the next token starts
    bool ended_ = false;
    bool sourceFailed_ = false;
    bool failed_ = false;
    bool rootSeen_ = false;
    bool selfClosing_ = false;
    bool rawText_ = false;  // CDATA: no entities to resolve
    QByteArrayView name_, attributes_, text_;
    std::vector<std::string> open_;  // names of the open elements, outermost first
    QString error_;
};

}  // namespace bv
