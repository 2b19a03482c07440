// A saved document reads as it prints: the text pdftotext finds in the PDF of
// every template holds its fixed Persian wording and its digits as drawn.
#include "helpers.h"

#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::report;
using namespace bv::test;

namespace {

// The letters of a text, presentation forms as the letters they are: spaces,
// direction marks, line breaks and punctuation (which reads with whichever
// neighbour the reading order gives it) left out.
QString letters(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (c.isLetter())
            out += c;
    return out;
}

// The letters of each line of every text laid out on more than one line, by
// the letters of the whole text: the reading order may set the lines of a
// table's header cell apart, each next to the same line of its neighbours.
QHash<QString, QStringList> wrappedLines(const std::vector<Page> &pages)
{
    QHash<QString, QStringList> wrapped;
    for (const Page &page : pages)
        for (const Primitive &p : page.items) {
            if (p.kind != Primitive::Kind::Text || p.lines.size() < 2)
                continue;
            QStringList lines;
            for (const TextLine &line : p.lines)
                lines << letters(line.text);
            wrapped.insert(lines.join(QString()), lines);
        }
    return wrapped;
}

// A fixed text counts when it holds four Persian letters or more and no Latin
// letter or digit (mixed directions may come out in another order).
bool persianText(const QString &text)
{
    int letters = 0;
    for (const QChar c : text) {
        if (c.isDigit() || (c.isLetter() && c.script() != QChar::Script_Arabic))
            return false;
        letters += c.isLetter() ? 1 : 0;
    }
    return letters >= 4;
}

QStringList fixedPersianTexts(const Template &t)
{
    QStringList texts;
    for (const Band &band : t.bands)
        for (const Element &e : band.elements) {
            if (!e.visible)
                continue;
            if (e.kind == ElementKind::Text && persianText(e.text))
                texts << e.text;
            for (const Run &r : e.runs)
                if (r.label.isEmpty() && persianText(r.text))
                    texts << r.text;
        }
    return texts;
}

// The document as a clerk's would read: labels filled with a Persian word, a
// date or an amount, and two rows of the same in a bound template (placeholders
// in Latin letters would move the fixed text around them in the reading order).
void fillWithSamples(Document &doc)
{
    for (const QString &label : doc.labelNames()) {
        const QString placeholder = doc.placeholder(label);
        if (placeholder.contains(QLatin1Char('/')))
            doc.setLabel(label, QStringLiteral("1402/06/13"));
        else if (!placeholder.isEmpty() && std::all_of(placeholder.begin(), placeholder.end(), [](QChar c) { return c.isDigit(); }))
            doc.setLabel(label, QStringLiteral("1250000"));
        else
            doc.setLabel(label, QStringLiteral("کلاته"));
    }
    if (!doc.layoutTemplate().bound)
        return;
    ResultSet rows = placeholderRows(doc.layoutTemplate(), 2);
    for (size_t r = 0; r < rows.rows.size(); ++r)
        for (QVariant &value : rows.rows[r])
            if (value.typeId() == QMetaType::QString)
                value = QStringLiteral("نمونه %1").arg(r + 1);
    doc.setRows(rows);
}

int countDigits(const QString &text, char16_t zero)
{
    return int(std::count_if(text.begin(), text.end(), [zero](QChar c) { return c.unicode() >= zero && c.unicode() <= zero + 9; }));
}

}  // namespace

TEST(PdfText, EveryTemplateReadsAsItPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    QStringList faults;
    int allTexts = 0, allFound = 0;
    for (const QString &name : Template::available()) {
        Document doc = Document::load(name);
        fillWithSamples(doc);
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        QString error;
        ASSERT_TRUE(doc.writePdf(path, &error)) << error.toStdString();
        const QString text = pdfText(path);
        const QString searched = letters(text);

        const QStringList texts = fixedPersianTexts(doc.layoutTemplate());
        const QHash<QString, QStringList> wrapped = wrappedLines(doc.layout());
        auto found = [&](const QString &t) {
            const QString whole = letters(t);
            if (searched.contains(whole))
                return true;
            const QStringList lines = wrapped.value(whole);
            return !lines.isEmpty() &&
                   std::all_of(lines.begin(), lines.end(), [&](const QString &line) { return searched.contains(line); });
        };
        QStringList missing;
        for (const QString &t : texts)
            if (!found(t))
                missing << t;
        allTexts += int(texts.size());
        allFound += int(texts.size() - missing.size());
        if (missing.size() * 20 > texts.size())
            faults << QStringLiteral("%1: %2 of %3 fixed texts not found, such as \"%4\"")
                          .arg(name)
                          .arg(missing.size())
                          .arg(texts.size())
                          .arg(missing.first());

        // The font draws every digit in Persian; the PDF says so.
        const QString shown = doc.text();
        const int drawn = countDigits(shown, u'0') + countDigits(shown, u'\u06F0');
        if (countDigits(text, u'0') > 0 || countDigits(text, u'\u06F0') != drawn)
            faults << QStringLiteral("%1: %2 digits drawn, the PDF reads %3 Persian and %4 European ones")
                          .arg(name)
                          .arg(drawn)
                          .arg(countDigits(text, u'\u06F0'))
                          .arg(countDigits(text, u'0'));
    }
    EXPECT_GT(allTexts, 900);
    EXPECT_TRUE(faults.isEmpty()) << allFound << " of " << allTexts << " fixed texts found\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(PdfText, BracketsOfARightToLeftLineReadTheWayTheyOpen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The line draws "(" with the glyph of ")"; the PDF still reads "(".
    const Document doc(Template::fromJson(R"({"page": {"size": "A5"}, "bands": [{"kind": "detail", "height": 10,
        "elements": [{"type": "text", "text": "مبلغ (به ريال) و [پيوست] «الف»", "x": 0, "y": 0, "w": 128, "h": 8}]}]})",
                                          QStringLiteral("brackets")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brackets.pdf"));
    ASSERT_TRUE(doc.writePdf(path));
    QString text;
    for (const QChar c : pdfText(path).normalized(QString::NormalizationForm_KC))
        if (c.isLetter() || c.isPunct())
            text += c;
    EXPECT_EQ(text.toStdString(), "مبلغ(بهريال)و[پيوست]«الف»");
}
