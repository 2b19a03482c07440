/*
 * Draws laid-out pages, whose primitives are given in millimetres, through one routine, paintPage,
 * and sends that drawing to three outputs: a PDF, an image and a printer. paintPage picks a
 * drawing helper by each primitive's kind. Text is drawn from its already shaped glyph runs,
 * scaled from layout units to millimetres. Rich text is laid out again by a QTextDocument and
 * clipped to the piece this page shows. Each output first scales its painter so that one unit is a
 * millimetre from the paper's corner. writePdf builds the whole file in memory, appends the
 * document information and only then writes the file.
 */
#include "painter.h"

#include "filesafety.h"
#include "glyphnames.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>

namespace bv::report {

namespace {

// Glyph positions and rich-text widths are in 1200-dpi layout units; multiplying by this (about
// 0.0212) gives millimetres, so 1200 units are 25.4 mm.
constexpr double kMmPerUnit = 25.4 / kLayoutDpi;

void paintText(QPainter &painter, const Primitive &p)
{
    painter.setPen(p.color);
    for (const TextLine &line : p.lines) {
        painter.save();
        // Translating before scaling keeps this offset in millimetres; the save and restore stop
        // the offsets of successive lines from adding up.
        painter.translate(p.rect.left(), p.rect.top() + line.top);
        painter.scale(kMmPerUnit, kMmPerUnit);
        for (const QGlyphRun &run : line.glyphs)
            for (const QGlyphRun &piece : namedGlyphRuns(run))
                painter.drawGlyphRun(QPointF(0, 0), piece);
        painter.restore();
    }
}

// Sets up the document with the same direction, wrapping, font and layout device that the layout
// header declares for measuring, so its lines fall where the piece's TextLines say.
void paintRichText(QPainter &painter, const Primitive &p)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setDefaultFont(layoutFont(p.font));
    doc.documentLayout()->setPaintDevice(layoutDevice());
    doc.setHtml(p.html);
    // Converts the element's width into layout units: a 50 mm element is about 2362 units wide.
    doc.setTextWidth(p.rect.width() / kMmPerUnit);
    // The clip band is taken from the first and last line, so a piece without lines draws nothing.
    if (p.lines.empty())
        return;
    // Only this piece's lines: the rest of a long block prints on other pages.
    const double top = p.lines.front().top;
    const double bottom = p.lines.back().top + p.lines.back().height;
    painter.save();
    // The band is widened by 2 mm on each side so that glyphs reaching past the element's edges
    // are not cut; IntersectClip keeps any clip the caller already set.
    painter.setClipRect(QRectF(p.rect.left() - 2, p.rect.top() + top, p.rect.width() + 4, bottom - top),
                        Qt::IntersectClip);
    // Shifting up by richFrom puts the document's y = richFrom at the element's top: with richFrom
    // 40, the text above 40 mm lies above the clip and is not drawn.
    painter.translate(p.rect.left(), p.rect.top() - p.richFrom);
    painter.scale(kMmPerUnit, kMmPerUnit);
    doc.drawContents(&painter);
    painter.restore();
}

void paintImage(QPainter &painter, const Primitive &p)
{
    // Kept in proportion and centred in its box.
    QSizeF size = p.image.size();
    // The pixel size is scaled to fit the box in millimetres: a 400×200 image in a 50×50 mm box
    // becomes 50×25 mm and sits 12.5 mm below the box's top.
    size.scale(p.rect.size(), Qt::KeepAspectRatio);
    const QRectF target(p.rect.center().x() - size.width() / 2, p.rect.center().y() - size.height() / 2,
                        size.width(), size.height());
    painter.drawImage(target, p.image);
}

void scaleToMm(QPainter &painter, const QPaintDevice &device)
{
    // Device dots per millimetre: at 600 dpi a millimetre is about 23.62 device units.
    painter.scale(device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);
}

}  // namespace

void paintPage(QPainter &painter, const Page &page)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Items are drawn in vector order, so a later one covers an earlier one; z is not consulted
    // here.
    for (const Primitive &p : page.items) {
        switch (p.kind) {
        case Primitive::Kind::Text:
            paintText(painter, p);
            break;
        case Primitive::Kind::RichText:
            paintRichText(painter, p);
            break;
        case Primitive::Kind::Box:
            // Pen and brush are set for every box because the painter keeps them from the previous
            // primitive; the outline is always black, whatever p.color holds.
            painter.setPen(p.stroke ? QPen(QColor(Qt::black), p.lineWidth) : QPen(Qt::NoPen));
            painter.setBrush(p.fill.isValid() ? QBrush(p.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(p.rect);
            break;
        case Primitive::Kind::Line:
            painter.setPen(QPen(p.color, p.lineWidth));
            painter.drawLine(p.line);
            break;
        case Primitive::Kind::Image:
            paintImage(painter, p);
            break;
        }
    }
}

namespace {

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray pdfString(const QString &text)
{
    // The byte order mark FE FF and then each UTF-16 unit high byte first: "A" becomes <FEFF0041>.
    QByteArray utf16("\xfe\xff", 2);
    for (const QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xff);
    }
    return '<' + utf16.toHex() + '>';
}

// The writer names no author, so the document information is given anew by an
// update appended to the file, as PDF allows: a new information object, its
// cross-reference and a trailer pointing back to the previous one.
QByteArray withInfo(const QByteArray &pdf, const PdfInfo &info)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    // The last trailer must come before the last startxref; otherwise the file is returned
    // unchanged without the information.
    if (trailerAt < 0 || startAt < trailerAt)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    static const QRegularExpression sizeEntry(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootEntry(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression offset(QStringLiteral("startxref\\s+(\\d+)"));
    const auto size = sizeEntry.match(trailer);
    const auto root = rootEntry.match(trailer);
    const auto previous = offset.match(QString::fromLatin1(pdf.mid(startAt)));
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch())
        return pdf;
    // Objects are numbered from 0 to /Size − 1, so the old /Size is the first free number: with
    // /Size 12 the new object is 12 and the new /Size is 13.
    const QByteArray object = size.captured(1).toLatin1();
    QByteArray out = pdf;
    // The new object must start on a line of its own.
    if (!out.endsWith('\n'))
        out += '\n';
    const qsizetype objectAt = out.size();
    const QDateTime now = QDateTime::currentDateTime();
    // The offset in minutes: +210 gives "+03'30'".
    const int zone = now.offsetFromUtc() / 60;
    const QByteArray date = now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                            QString::asprintf("%c%02d'%02d'", zone < 0 ? '-' : '+', std::abs(zone) / 60,
                                              std::abs(zone) % 60)
                                .toLatin1();
    out += object + " 0 obj\n<<\n/Title " + pdfString(info.title) + "\n/Creator " + pdfString(info.creator);
    if (!info.author.isEmpty())
        out += "\n/Author " + pdfString(info.author);
    out += "\n/CreationDate (D:" + date + ")\n>>\nendobj\n";
    const qsizetype xrefAt = out.size();
    // One cross-reference entry of exactly 20 bytes: the 10-digit byte offset, generation 00000
    // and "n" for in use; an offset of 12345 gives "0000012345 00000 n ".
    out += "xref\n" + object + " 1\n" + QString::asprintf("%010lld 00000 n \n", qlonglong(objectAt)).toLatin1();
    // /Prev leads readers to the previous cross-reference, so every earlier object is still found;
    // /Root is copied unchanged.
    out += "trailer\n<<\n/Size " + QByteArray::number(object.toLongLong() + 1) + "\n/Root " +
           root.captured(1).toLatin1() + "\n/Info " + object + " 0 R\n/Prev " + previous.captured(1).toLatin1() +
           "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

}  // namespace

bool writePdf(const std::vector<Page> &pages, const PdfInfo &info, const QString &path, QString *error,
              const RowProgress &progress)
{
    auto failed = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("فايل %1 ذخيره نشد: %2").arg(path, reason);
        return false;
    };
    auto cancelled = [&] {
        if (error)
            *error = writingCancelled;
        return false;
    };
    // An empty page list comes from a stopped layout, so it is reported as cancelled and no file
    // is touched.
    if (pages.empty())
        return cancelled();
    // Nothing reaches the file before the last page, so a stop leaves it as it was.
    auto stopped = [&](size_t done) { return progress && !progress(int(done), int(pages.size())); };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        // scaleToMm reads this as the writer's dpi: 600 / 25.4 units per millimetre.
        writer.setResolution(600);
        writer.setPageLayout(pages.front().pageLayout);
        QPainter painter;
        if (!painter.begin(&writer))
            return failed(QStringLiteral("ساخت PDF ممکن نشد"));
        scaleToMm(painter, writer);
        for (size_t i = 0; i < pages.size(); ++i) {
            // Checked before each page with (pages drawn, total), so a stop can come before any
            // page is drawn.
            if (stopped(i))
                return cancelled();
            if (i > 0) {
                // Each page keeps its own paper (bundles mix them).
                writer.setPageLayout(pages[i].pageLayout);
                writer.newPage();
            }
            paintPage(painter, pages[i]);
        }
        if (!painter.end())
            return failed(QStringLiteral("ساخت PDF ممکن نشد"));
    }
    // A last check with (total, total) after every page is drawn, still before the file is
    // written.
    if (stopped(pages.size()))
        return cancelled();
    QString reason;
    // On failure the reason from writeFileAtomically is passed on through failed, which also
    // returns false.
    return writeFileAtomically(path, withInfo(buffer.data(), info), &reason) || failed(reason);
}

QImage renderPage(const Page &page, double dpi)
{
    // Pixels from millimetres: an A4 page 210 mm wide at 100 dpi is 827 pixels wide.
    const QSize size(qRound(page.paperMm.width() / 25.4 * dpi), qRound(page.paperMm.height() / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    // The resolution is stored in dots per metre: 100 dpi is about 3937.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scales by the requested dpi, not the device's logical dpi, so the page fills the image
    // exactly.
    painter.scale(dpi / 25.4, dpi / 25.4);
    paintPage(painter, page);
    painter.end();
    return image;
}

void setUpPrinter(QPrinter &printer, const PageSetup &setup, const QString &title)
{
    // With a full page the painter's origin is the paper's corner, the same corner the page's
    // coordinates start from.
    printer.setFullPage(true);
    printer.setPageLayout(setup.pageLayout());
    printer.setDocName(title);
}

QString printFailedMessage()
{
    return QStringLiteral("چاپ انجام نشد؛ چاپگر در دسترس نيست");
}

bool printsToFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

QList<int> pagesToPrint(const QPrinter &printer, int pageCount)
{
    QList<int> order;
    const QPageRanges ranges = printer.pageRanges();
    // An empty range means every page; with a range of 2–3 and 5 pages the order is [2, 3], and
    // numbers beyond pageCount are never added.
    for (int i = 1; i <= pageCount; ++i)
        if (ranges.isEmpty() || ranges.contains(i))
            order << i;
    return order;
}

bool printPages(QPrinter &printer, const std::vector<Page> &pages, bool preview, const RowProgress &progress)
{
    QList<int> order;
    if (preview) {
        for (int i = 1; i <= int(pages.size()); ++i)
            order << i;
    } else {
        order = pagesToPrint(printer, int(pages.size()));
    }
    // An empty order means no page would reach the printer.
    if (order.isEmpty())
        return false;
    // When the printer makes copies itself the pages are sent once; otherwise the whole sequence
    // is repeated copyCount times, at least once. A preview always sends them once.
    const int copies = preview || printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    // Each page on its own paper; the preview shows every page on the first one's.
    auto paperOf = [&](int page) {
        const QPageLayout &layout = pages[size_t(page - 1)].pageLayout;
        if (!preview && !printer.pageLayout().isEquivalentTo(layout))
            printer.setPageLayout(layout);
    };
    // The first page's paper is set before begin(); every later change is made before newPage().
    paperOf(order.front());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    scaleToMm(painter, printer);
    bool first = true;
    int done = 0;
    // Two copies of three pages make a total of 6, and done counts from 0 to 5.
    const int total = copies * int(order.size());
    for (int c = 0; c < copies; ++c) {
        for (int page : order) {
            // Printing is not stopped halfway: the progress only shows.
            if (progress)
                progress(done++, total);
            if (!first) {
                paperOf(page);
                if (!printer.newPage())
                    return false;
            }
            first = false;
            paintPage(painter, pages[size_t(page - 1)]);
        }
    }
    return painter.end();
}

}  // namespace bv::report
