/*
 * Fixtures shared by the document tests: two small JSON templates, sample rows and result sets,
 * and lookups that pull text or primitives out of laid-out pages. It also builds a print-dialog
 * handler that writes a PDF to a path and reads such a PDF back: text through the external
 * pdftotext tool and page sizes from its MediaBox entries.
 */
#include "helpers.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace bv::test {

using namespace report;

// summaryHeight replaces @SUMMARY@ in the JSON before parsing, so tests can set the summary band
// height. The summary cells are placed by table column instead of x, and the text cell spans two
// columns.
Template listTemplate(double summaryHeight)
{
    const QString json = QStringLiteral(R"({
      "name": "test_list", "bound": true,
      "page": {"size": "A4", "orientation": "portrait"},
      "table": {"x": 0, "headerHeight": 10, "rowHeight": 8, "columns": [
        {"title": "رديف", "rowNumber": true, "width": 15},
        {"title": "نام", "field": "name", "width": 100, "align": "right"},
        {"title": "مبلغ", "field": "amount", "width": 40, "number": true}]},
      "bands": [
        {"kind": "pageHeader", "height": 20, "elements": [
          {"type": "text", "text": "سربرگ گزارش", "x": 0, "y": 0, "w": 190, "h": 10, "align": "center"}]},
        {"kind": "columnHeader", "table": true, "height": 10},
        {"kind": "detail", "table": true, "height": 8},
        {"kind": "summary", "height": @SUMMARY@, "elements": [
          {"type": "text", "text": "جمع", "column": "#", "span": 2, "y": 0, "h": 8, "ruled": true},
          {"type": "label", "name": "total", "placeholder": "0", "column": "amount", "y": 0, "h": 8, "ruled": true}]},
        {"kind": "pageFooter", "height": 10, "elements": [
          {"type": "pageNumber", "text": "صفحه %1 از %2", "x": 60, "y": 0, "w": 70, "h": 8, "align": "center"}]}
      ]})")
                             .replace(QStringLiteral("@SUMMARY@"), QString::number(summaryHeight));
    return Template::fromJson(json.toUtf8(), QStringLiteral("test_list"));
}

// The signature slots (y 55 to 80) overlap the name labels at y 60, so tests can check what is
// drawn over what. The header group names rosta and city for font-size questions, and movafeg,
// movafeg2 and post1 carry placeholders.
Template letterTemplate()
{
    const QString json = QStringLiteral(R"({
      "name": "test_letter",
      "page": {"size": "A5", "orientation": "portrait"},
      "groups": {"header": ["rosta", "city"]},
      "bands": [
        {"kind": "pageHeader", "height": 15, "elements": [
          {"type": "text", "text": "تاريخ:", "x": 90, "y": 0, "w": 13, "h": 6},
          {"type": "label", "name": "dat", "placeholder": "    /  /  ", "x": 103, "y": 0, "w": 25, "h": 6}]},
        {"kind": "detail", "height": 120, "elements": [
          {"type": "paragraph", "x": 0, "y": 0, "w": 128, "h": 8, "runs": [
            "روستاي ", {"label": "rosta", "bold": true}, " از شهرستان ", {"label": "city"}, " تحويل شد"]},
          {"type": "label", "name": "movafeg", "placeholder": "موافقتنامه", "x": 0, "y": 30, "w": 40, "h": 7},
          {"type": "label", "name": "movafeg2", "placeholder": "قرارداد", "x": 50, "y": 30, "w": 40, "h": 7},
          {"type": "tick", "name": "done1", "x": 0, "y": 40, "w": 5, "h": 5},
          {"type": "tick", "name": "notdone1", "x": 10, "y": 40, "w": 5, "h": 5},
          {"type": "label", "name": "name1", "x": 0, "y": 60, "w": 50, "h": 7},
          {"type": "label", "name": "post1", "placeholder": "کارشناس", "x": 0, "y": 67, "w": 50, "h": 7},
          {"type": "signature", "name": "slot1", "x": 0, "y": 55, "w": 50, "h": 25},
          {"type": "label", "name": "name2", "x": 70, "y": 60, "w": 50, "h": 7},
          {"type": "signature", "name": "slot2", "x": 70, "y": 55, "w": 50, "h": 25}]}
      ]})");
    return Template::fromJson(json.toUtf8(), QStringLiteral("test_letter"));
}

// A project row keyed by column name, with every value given as text.
Row surveyProject()
{
    return {{"rosta", QStringLiteral("کلاته")},      {"city", QStringLiteral("نيشابور")},
            {"prot_no", QStringLiteral("8123")},     {"prot_dat", QStringLiteral("1401/02/03")},
            {"peymankar", QStringLiteral("پارس")},  {"tamin_loc", QStringLiteral("ذيحسابي استان")},
            {"status_dat", QStringLiteral("1402/12/29")}, {"tamin_shobe", QStringLiteral("دو")},
            {"tamin_shahr", QStringLiteral("مشهد")}, {"prot_mablagh", QStringLiteral("1250000.0000")}};
}

// Loads a stored template by name and fills it from surveyProject plus a fixed date, name and
// post.
Document filledExtensionLetter()
{
    Document doc = Document::load(QStringLiteral("tamdid_frm"));
    doc.fillFromRow(surveyProject());
    doc.setLabel(QStringLiteral("dat"), QStringLiteral("1402/06/13"));
    doc.setLabel(QStringLiteral("moaven_omran"), QStringLiteral("حسن کريمي"));
    doc.setLabel(QStringLiteral("moa_omran_post"), QStringLiteral("معاون عمران روستايي"));
    return doc;
}

// Row i has name rowi and amount i × 1000, so n = 3 gives amounts 1000, 2000 and 3000.
ResultSet numberedRows(int n)
{
    ResultSet rows;
    rows.columns = {QStringLiteral("name"), QStringLiteral("amount")};
    for (int i = 1; i <= n; ++i)
        rows.rows.push_back({QStringLiteral("row%1").arg(i), i * 1000});
    return rows;
}

// The lines of a text primitive joined by newlines, so text that wraps compares as one string.
QString primitiveText(const Primitive &p)
{
    QStringList lines;
    for (const TextLine &l : p.lines)
        lines << l.text;
    return lines.join(QLatin1Char('\n'));
}

// An empty name matches every text primitive on the page.
QStringList textsNamed(const Page &page, const QString &name)
{
    QStringList out;
    for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Text && (name.isEmpty() || p.name == name))
            out << primitiveText(p);
    return out;
}

// The pointers point into page.items and stay valid only while that page is alive and unchanged.
std::vector<const Primitive *> findText(const Page &page, const QString &text)
{
    std::vector<const Primitive *> out;
    for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Text && primitiveText(p) == text)
            out.push_back(&p);
    return out;
}

std::vector<const Primitive *> primitives(const Page &page, Primitive::Kind kind)
{
    std::vector<const Primitive *> out;
    for (const Primitive &p : page.items)
        if (p.kind == kind)
            out.push_back(&p);
    return out;
}

QString words(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("واژه%1").arg(i);
    return out.join(QLatin1Char(' '));
}

// Returns a handler for a print dialog that sets PDF output to path and accepts. A from of 0 or
// less keeps the full page range. The dynamic_cast throws std::bad_cast if the dialog is not a
// QPrintDialog.
std::function<int(QDialog &)> printToFile(const QString &path, int from, int to)
{
    return [path, from, to](QDialog &dialog) {
        auto &print = dynamic_cast<QPrintDialog &>(dialog);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(path);
        if (from > 0)
            print.printer()->setFromTo(from, to);
        return int(QDialog::Accepted);
    };
}

QString pdfText(const QString &path)
{
    QProcess p;
    // With "-" as the output, pdftotext writes the text to standard output. An empty string means
    // it ran past 30 seconds or exited with an error.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QList<QSizeF> pdfPageSizes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QList<QSizeF> sizes;
    // Matches only boxes that start at 0 0 and yields one width and height in PDF units per match,
    // in file order. The bytes are read as Latin-1 so every byte maps to one character.
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    for (auto it = box.globalMatch(QString::fromLatin1(data)); it.hasNext();) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

}  // namespace bv::test
