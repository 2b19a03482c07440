/*
 * Lays a filled template out as pages of drawing primitives measured in millimetres.
 * layoutDocument hands the template and fill state to a Layouter, which opens each page with the
 * page header, the title (first page only) and the column header, then flows one detail band per
 * bound row, or a single one when the template is unbound, then the summary. Bands that do not fit
 * move to a new page, and bands taller than a page are cut between text lines. Footers, page
 * numbers and the z order are applied once every page exists. Each band measures its texts on the
 * shared layout device, lets grown elements push lower ones down, and mirrors template x positions
 * from the right edge. readingText rebuilds line-by-line text from the placed lines.
 */
#include "layout.h"

#include "money.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace bv::report {

namespace {

// Millimetres per unit of the layout device: 25.4 mm per inch divided by the dots per inch that
// layoutDevice is set to, so measurements taken on that device convert back to paper sizes.
constexpr double kMmPerUnit = 25.4 / kLayoutDpi;
constexpr double kCellPadding = 1.0;   // mm left and right inside ruled boxes
constexpr double kCellPaddingV = 0.5;  // mm above and below grown text in ruled boxes

// Every text runs right to left; with wrapping on, QTextLayout breaks at word boundaries first and
// mid-word only when a word is wider than the line.
QTextOption rtlOption(bool wrap, HAlign align = HAlign::Right)
{
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Absolute: with a right-to-left direction, "right" would otherwise mean left.
    const Qt::Alignment h = align == HAlign::Right ? Qt::AlignRight
                            : align == HAlign::Left ? Qt::AlignLeft
                                                    : Qt::AlignHCenter;
    option.setAlignment(h | Qt::AlignAbsolute);
    return option;
}

// Wraps and shapes text within a width and returns its lines and total height (mm).
double shapeLines(const QString &text, const QList<QTextLayout::FormatRange> &formats, const FontSpec &spec,
                  double widthMm, bool wrap, HAlign align, std::vector<TextLine> &out)
{
    // Cleared first so that empty text leaves no stale lines behind and reports zero height.
    out.clear();
    if (text.isEmpty())
        return 0;
    QString prepared = text;
    // QTextLayout does not break at a plain '\n', but it does break at QChar::LineSeparator, so
    // template newlines become forced line breaks within one paragraph.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(prepared, layoutFont(spec), layoutDevice());
    layout.setTextOption(rtlOption(wrap, align));
    layout.setFormats(formats);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    // At least one device unit wide, so a zero or negative box width still yields lines rather
    // than a degenerate layout.
    const double width = std::max(1.0, widthMm / kMmPerUnit);
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        TextLine tl;
        const int start = line.textStart();
        int length = line.textLength();
        // Trailing spaces are dropped from the stored text (used by readingText), while the glyph
        // runs still come from the untrimmed line.
        while (length > 0 && (prepared.at(start + length - 1).isSpace()))
            --length;
        tl.text = prepared.mid(start, length);
        tl.glyphs = line.glyphRuns();
        for (QGlyphRun &run : tl.glyphs) {
            QList<QPointF> positions = run.positions();
            // Glyph positions are made relative to their own line, so each TextLine can be moved
            // on its own by its `top`, as splitBand and the vertical centring in textOut do.
            for (QPointF &p : positions)
                p.ry() -= line.y();
            run.setPositions(positions);
        }
        tl.top = y;
        // Lines are stacked by summing their heights in mm; the returned total is the text's
        // height. For example, three lines of 5 mm give tops 0, 5 and 10 and a height of 15.
        tl.height = line.height() * kMmPerUnit;
        y += tl.height;
        out.push_back(std::move(tl));
    }
    return y;
}

// Cached by name, null results included, so a resource that cannot be loaded is tried only once.
QImage resourceImage(const QString &src)
{
    static QHash<QString, QImage> cache;
    const auto it = cache.constFind(src);
    if (it != cache.constEnd())
        return *it;
    QImage image(QStringLiteral(":/templates/") + src);
    cache.insert(src, image);
    return image;
}

// A laid-out band: primitives positioned from the band's own top, and a height that may exceed the
// template height when elements grew.
struct BandOut {
    double height = 0;
    std::vector<Primitive> items;
};

class Layouter {
public:
    Layouter(const Template &t, const FillState &state) : t_(t), state_(state)
    {
        paper_ = t.page.paperMm();
        left_ = t.page.margins.left();
        width_ = t.contentWidth();
    }

    std::vector<Page> run()
    {
        const Band *header = t_.band(BandKind::PageHeader);
        const Band *title = t_.band(BandKind::Title);
        const Band *columns = t_.band(BandKind::ColumnHeader);
        const Band *detail = t_.band(BandKind::Detail);
        const Band *summary = t_.band(BandKind::Summary);
        const Band *footer = t_.band(BandKind::PageFooter);
        const double top = t_.page.margins.top();
        // The lowest point body bands may reach: the paper height minus the bottom margin minus
        // the footer band's height, which is reserved on every page.
        const double bottom = paper_.height() - t_.page.margins.bottom() - (footer ? footer->height : 0);

        std::vector<Page> pages;
        double y = 0;
        double bodyTop = 0;
        // Moves a band's primitives from band coordinates to the current page position, then
        // advances y. It needs a page to exist, which is why startPage runs before any band is
        // placed.
        auto place = [&](BandOut &&b) {
            for (Primitive &p : b.items) {
                p.rect.translate(0, y);
                p.line.translate(0, y);
                pages.back().items.push_back(std::move(p));
            }
            y += b.height;
        };
        auto startPage = [&] {
            pages.push_back(Page{paper_, t_.page.pageLayout(), {}});
            y = top;
            if (header)
                place(band(*header, -1, 0));
            if (title && pages.size() == 1)
                place(band(*title, -1, 0));
            if (columns)
                place(band(*columns, -1, 0));
            // Remembers where the body starts, so flow can tell whether the page holds any body
            // band yet.
            bodyTop = y;
        };
        // A band that does not fit goes to a new page; one taller than a whole
        // page is cut between its lines and goes on over the next pages.
        auto flow = [&](BandOut &&b) {
            // A band moves to a new page only when the page already holds body bands. On a page
            // that is still empty it stays and is cut instead, which keeps an oversized band from
            // opening blank pages forever. The 0.001 mm tolerance absorbs rounding.
            if (y + b.height > bottom + 0.001 && y > bodyTop + 0.001)
                startPage();
            while (y + b.height > bottom + 0.001) {
                // Example: bottom 280 mm, y 200, band height 150. The band is cut at 80 mm, the
                // upper part is placed, a page is started, and the rest repeats the loop if it
                // still overflows. When splitBand returns nothing, the band is placed whole past
                // the bottom.
                BandOut rest = splitBand(b, bottom - y);
                if (rest.items.empty())
                    break;
                place(std::move(b));
                startPage();
                b = std::move(rest);
            }
            place(std::move(b));
        };
        startPage();
        if (detail) {
            constexpr int progressEvery = 100;
            // An unbound template prints its detail band once, with data row -1 and row number 1.
            const int n = t_.bound ? state_.rowCount : 1;
            for (int i = 0; i < n; ++i) {
                // Progress is reported every 100 rows and once at the end; a false answer abandons
                // the layout and returns no pages.
                if (state_.progress && i % progressEvery == 0 && !state_.progress(i, n))
                    return {};
                flow(band(*detail, t_.bound ? i : -1, i + 1));
            }
            if (state_.progress && !state_.progress(n, n))
                return {};
        }
        if (summary)
            flow(band(*summary, -1, 0));
        if (footer) {
            // The footer is laid out afresh for each page and shifted so that its top sits on the
            // reserved bottom line.
            for (Page &page : pages) {
                BandOut f = band(*footer, -1, 0);
                for (Primitive &p : f.items) {
                    p.rect.translate(0, bottom);
                    p.line.translate(0, bottom);
                    page.items.push_back(std::move(p));
                }
            }
        }
        // Runs after all pages exist, because "%2" needs the final page count.
        resolvePageNumbers(pages);
        // Drawing order follows z; the stable sort keeps band order among primitives with equal z.
        for (Page &page : pages)
            std::stable_sort(page.items.begin(), page.items.end(),
                             [](const Primitive &a, const Primitive &b) { return a.z < b.z; });
        return pages;
    }

private:
    // The paper rectangle of an element placed at the top of its band.
    QRectF paperRect(const Element &e) const
    {
        // Template x is measured from the right edge of the content area. Example: left margin 10,
        // content width 190, element x 20 and width 50 give a left edge of 10 + 190 − 20 − 50 =
        // 130, so the element spans 130–180, ending 20 mm inside the content's right edge at 200.
        return QRectF(left_ + width_ - e.box.x() - e.box.width(), e.box.y(), e.box.width(), e.box.height());
    }

    // A page number returns its raw format here; resolvePageNumbers fills it in. A star mark gives
    // "*" only when it is on.
    QString textOf(const Element &e, int row, int rowNumber) const
    {
        switch (e.kind) {
        case ElementKind::Text:
            return e.text;
        case ElementKind::Label:
            return state_.label(e.name);
        case ElementKind::Field:
            return valueText(state_.value(row, e.name), e.number);
        case ElementKind::RowNumber:
            return rowNumber > 0 ? QString::number(rowNumber) : QString();
        case ElementKind::PageNumber:
            return e.text;
        case ElementKind::Mark:
            return markOn(e, row) ? QStringLiteral("*") : QString();
        default:
            return {};
        }
    }

    bool markOn(const Element &e, int row) const
    {
        // The row value is formatted without number formatting and trimmed, then compared with the
        // element's accepted answers.
        return e.equals.contains(valueText(state_.value(row, e.name), false).trimmed());
    }

    // The paragraph's text with its label runs marked for bold or size.
    QString paragraphText(const Element &e, QList<QTextLayout::FormatRange> &formats) const
    {
        // Runs are concatenated. A label run is replaced by its label's current text, and each
        // bold or resized run that is non-empty records a format range at its offset in the joined
        // text.
        QString text;
        for (const Run &r : e.runs) {
            const QString piece = r.label.isEmpty() ? r.text : state_.label(r.label);
            if ((r.bold || r.size > 0) && !piece.isEmpty()) {
                QTextCharFormat f;
                if (r.bold)
                    f.setFontWeight(QFont::Bold);
                // The size run keeps the element's family and is bold when either the run or the
                // element is; FontPropertiesSpecifiedOnly merges only these properties into the
                // range.
                if (r.size > 0)
                    f.setFont(layoutFont({e.font.family, r.size, r.bold || e.font.bold}),
                              QTextCharFormat::FontPropertiesSpecifiedOnly);
                formats.append({int(text.size()), int(piece.size()), f});
            }
            text += piece;
        }
        return text;
    }

    // Two passes: first every visible element's text is measured at its template place, then
    // positions are settled against growth and primitives are emitted. A row of -1 means no data
    // row.
    BandOut band(const Band &b, int row, int rowNumber)
    {
        struct Pending {
            const Element *e;
            Primitive text;
            double textHeight = 0;
            bool isText = false;
            double top = 0;     // after the elements above it have grown
            double bottom = 0;
        };
        std::vector<Pending> pending;
        double height = b.height;
        for (const Element &e : b.elements) {
            if (!e.visible)
                continue;
            Pending p{&e, {}, 0, false, 0, 0};
            Primitive &prim = p.text;
            prim.name = e.name;
            prim.z = e.z;
            prim.font = e.font;
            prim.color = e.color;
            prim.align = e.align;
            // Ruled cells lose 1 mm on each side before measuring, so text wraps to the width it
            // will be drawn in.
            const double pad = e.ruled ? kCellPadding : 0;
            prim.rect = paperRect(e).adjusted(pad, 0, -pad, 0);
            switch (e.kind) {
            case ElementKind::Mark:
                // A star mark is handled as text; other mark styles measure nothing here.
                if (e.markStyle != MarkStyle::Star)
                    break;
                [[fallthrough]];
            case ElementKind::Text:
            case ElementKind::Label:
            case ElementKind::Field:
            case ElementKind::RowNumber:
            case ElementKind::PageNumber:
            case ElementKind::Paragraph: {
                QList<QTextLayout::FormatRange> formats;
                const QString text = e.kind == ElementKind::Paragraph ? paragraphText(e, formats)
                                                                       : textOf(e, row, rowNumber);
                // Page numbers are not shaped yet, because the page and count are unknown until
                // all pages exist.
                if (e.kind == ElementKind::PageNumber)
                    prim.pageFormat = text;
                else
                    p.textHeight =
                        shapeLines(text, formats, e.font, prim.rect.width(), e.wrap, e.align, prim.lines);
                p.isText = true;
                break;
            }
            case ElementKind::RichText: {
                // Rich text is measured by a QTextDocument on the same device, with the same
                // right-to-left wrapping and no margin; the HTML is kept for painting.
                QTextDocument doc;
                doc.setDocumentMargin(0);
                doc.setDefaultTextOption(rtlOption(true));
                doc.setDefaultFont(layoutFont(e.font));
                doc.documentLayout()->setPaintDevice(layoutDevice());
                doc.setHtml(e.text);
                doc.setTextWidth(prim.rect.width() / kMmPerUnit);
                prim.kind = Primitive::Kind::RichText;
                prim.html = e.text;
                p.textHeight = doc.size().height() * kMmPerUnit;  // lays the whole text out
                // Its lines, so that it can be cut between them at a page's end.
                for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
                    const QTextLayout *lines = block.layout();
                    const double blockTop = lines->position().y();
                    for (int i = 0; i < lines->lineCount(); ++i) {
                        const QTextLine line = lines->lineAt(i);
                        const QString text = block.text().mid(line.textStart(), line.textLength()).trimmed();
                        prim.lines.push_back(
                            {text, {}, (blockTop + line.y()) * kMmPerUnit, line.height() * kMmPerUnit});
                    }
                }
                break;
            }
            default:
                break;
            }
            pending.push_back(std::move(p));
        }

        // An element that grows pushes down the elements below it; the band
        // grows when they pass its bottom.
        std::vector<Pending *> byTop;
        for (Pending &p : pending)
            byTop.push_back(&p);
        // Sorted by template top, stably so that elements sharing a top keep template order, so
        // each element only needs to look at those before it.
        std::stable_sort(byTop.begin(), byTop.end(),
                         [](const Pending *a, const Pending *b) { return a->e->box.y() < b->e->box.y(); });
        for (size_t i = 0; i < byTop.size(); ++i) {
            Pending &p = *byTop[i];
            const QRectF &box = p.e->box;
            double shift = 0;
            // The shift is the largest growth of any earlier element lying wholly above this one.
            // Example: A spans 10–20 and grows to a bottom of 35; B starts at 22 and gets a shift
            // of 15, so its top becomes 37. Elements beside A that overlap it in height are not
            // pushed.
            for (size_t j = 0; j < i; ++j)
                if (byTop[j]->e->box.bottom() <= box.y() + 0.001)
                    shift = std::max(shift, byTop[j]->bottom - byTop[j]->e->box.bottom());
            p.top = box.y() + shift;
            double h = box.height();
            // A grown ruled cell adds 0.5 mm above and below its text. For example, 9 mm of text
            // in an 8 mm box becomes 10 mm.
            if (p.e->grow && p.textHeight > 0)
                h = std::max(h, p.textHeight + (p.e->ruled ? 2 * kCellPaddingV : 0));
            p.bottom = p.top + h;
            // The band never shrinks below its template height.
            height = std::max(height, p.bottom);
        }

        BandOut out;
        out.height = height;
        for (Pending &p : pending) {
            const Element &e = *p.e;
            QRectF outer = paperRect(e);
            outer.moveTop(p.top);
            outer.setBottom(p.bottom);  // a grown element's box holds all its text
            if (e.stretch) {
                // Down to the element below it (a record's second line), or the band's bottom.
                double bottom = height;
                // The limit is the pushed top of the nearest element starting below this one's
                // template bottom that overlaps it horizontally.
                for (const Pending &q : pending)
                    if (q.e->box.y() >= e.box.bottom() - 0.001 && q.e->box.x() < e.box.right() - 0.001 &&
                        e.box.x() < q.e->box.right() - 0.001)
                        bottom = std::min(bottom, q.top);
                outer.setHeight(bottom - p.top);
            }
            // A box is drawn behind the content when the element is ruled or has a valid fill
            // colour.
            const bool boxed = e.ruled || e.fill.isValid();
            switch (e.kind) {
            case ElementKind::Rect:
            case ElementKind::Tick: {
                Primitive box = boxFor(e, outer);
                box.name = e.name;
                out.items.push_back(box);
                if (e.kind == ElementKind::Tick && e.crossed)
                    addCross(out, e, outer);
                break;
            }
            case ElementKind::Mark: {
                if (e.markStyle == MarkStyle::Star) {
                    textOut(out, p, outer);
                    break;
                }
                if (boxed)
                    out.items.push_back(boxFor(e, outer));
                // A small box of its own in the middle of the cell, outlined whether on or off.
                const double side = e.markSize > 0 ? e.markSize : std::min({4.0, outer.width(), outer.height()});
                const QRectF mark(outer.center().x() - side / 2, outer.center().y() - side / 2, side, side);
                const bool on = markOn(e, row);
                Primitive box;
                box.kind = Primitive::Kind::Box;
                box.name = e.name;
                box.rect = mark;
                box.z = e.z;
                box.stroke = true;
                box.lineWidth = e.lineWidth;
                if (on && e.markStyle == MarkStyle::Fill)
                    box.fill = e.color;
                out.items.push_back(box);
                if (on && e.markStyle == MarkStyle::Cross)
                    addCross(out, e, mark);
                break;
            }
            case ElementKind::Line: {
                // The line starts at the mirrored right end of the box and runs left by its width
                // and down by its height; its bounds are the normalised rectangle of the two
                // points.
                const double x1 = left_ + width_ - e.box.x();
                const QLineF line(x1, p.top, x1 - e.box.width(), p.top + e.box.height());
                out.items.push_back(lineOf(e, line, QRectF(line.p1(), line.p2()).normalized()));
                break;
            }
            case ElementKind::Image:
            case ElementKind::Signature:
            case ElementKind::BoundImage: {
                QImage image;
                // Images come from the template resources; signatures and bound images come from
                // images set on the fill state by name. A bound image falls back to the bytes in
                // the row column named by the element's text.
                if (e.kind == ElementKind::Image) {
                    image = resourceImage(e.text);
                } else {
                    image = state_.image(e.name);
                    if (image.isNull() && e.kind == ElementKind::BoundImage)
                        image = QImage::fromData(state_.value(row, e.text).toByteArray());
                }
                if (boxed)
                    out.items.push_back(boxFor(e, outer));
                // With no image, only the optional box remains.
                if (image.isNull())
                    break;
                Primitive img;
                img.kind = Primitive::Kind::Image;
                img.name = e.name;
                img.z = e.z;
                img.rect = outer;
                img.image = image;
                out.items.push_back(img);
                break;
            }
            default:
                // Rich text does not set isText, so its primitive kind is checked as well.
                if (p.isText || p.text.kind == Primitive::Kind::RichText)
                    textOut(out, p, outer);
                break;
            }
        }
        return out;
    }

    template <typename Pending>
    static void textOut(BandOut &out, Pending &p, const QRectF &outer)
    {
        const Element &e = *p.e;
        // The background box is emitted first, so at equal z the stable sort keeps it under the
        // text.
        if (e.ruled || e.fill.isValid())
            out.items.push_back(boxFor(e, outer));
        Primitive &prim = p.text;
        const double pad = e.ruled ? kCellPadding : 0;
        prim.rect = outer.adjusted(pad, 0, -pad, 0);
        // Ruled cells centre their text vertically; other texts start at the top.
        if (e.ruled && p.textHeight < prim.rect.height()) {
            const double shift = (prim.rect.height() - p.textHeight) / 2;
            for (TextLine &l : prim.lines)
                l.top += shift;
            prim.richFrom -= shift;
        }
        out.items.push_back(std::move(prim));
    }

    // The two diagonals of a crossed box.
    static void addCross(BandOut &out, const Element &e, const QRectF &box)
    {
        for (const QLineF &diagonal :
             {QLineF(box.topLeft(), box.bottomRight()), QLineF(box.topRight(), box.bottomLeft())})
            out.items.push_back(lineOf(e, diagonal, box));
    }

    // A line of `e`'s colour and width, within `bounds`.
    static Primitive lineOf(const Element &e, const QLineF &line, const QRectF &bounds)
    {
        Primitive p;
        p.kind = Primitive::Kind::Line;
        p.name = e.name;
        p.z = e.z;
        p.color = e.color;
        p.lineWidth = e.lineWidth;
        p.line = line;
        p.rect = bounds;
        return p;
    }

    // Cuts a band at `cut` mm from its top: what lies above stays in `b`, the
    // rest is returned as a band of its own. Texts and rich texts crossing the
    // cut are divided between their lines; boxes and lines crossing it go on
    // below; other primitives crossing it stay whole above.
    static BandOut splitBand(BandOut &b, double cut)
    {
        auto lined = [](const Primitive &p) {
            return p.kind == Primitive::Kind::Text || p.kind == Primitive::Kind::RichText;
        };
        // A line overflows when its bottom, measured in band coordinates, falls more than 0.001 mm
        // below the cut.
        auto lineOverflows = [&](const Primitive &p, const TextLine &l) {
            return p.rect.top() + l.top + l.height > cut + 0.001;
        };
        // The rest starts at the first text line that does not fit, or at the cut.
        double base = cut;
        // Example: cut 50, and a text starting at 30 with lines at 0, 8 and 16, each 8 mm high.
        // The third line ends at 54, so base becomes 46 and that line starts the rest at its top.
        for (const Primitive &p : b.items)
            if (lined(p) && p.rect.top() < cut)
                for (const TextLine &l : p.lines)
                    if (lineOverflows(p, l))
                        base = std::min(base, p.rect.top() + l.top);
        // When not even one line fits, an empty rest tells flow to place the band whole.
        if (base <= 0.001)
            return {};  // not even one line fits: the band is placed whole
        BandOut above, rest;
        above.height = cut;
        // The upper part keeps exactly `cut` mm, and the rest starts at base, so anything between
        // base and cut that moves down is not lost.
        rest.height = b.height - base;
        auto moveDown = [&](Primitive &&p) {
            p.rect.translate(0, -base);
            p.line.translate(0, -base);
            rest.items.push_back(std::move(p));
        };
        for (Primitive &p : b.items) {
            // Lines are tested by their vertical extent. A line wholly above the cut stays, one
            // starting at or below base moves down, and one in between is clipped into an upper
            // piece ending at the cut and a lower piece starting at base.
            if (p.kind == Primitive::Kind::Line) {
                const double top = std::min(p.line.y1(), p.line.y2());
                const double bottom = std::max(p.line.y1(), p.line.y2());
                if (bottom <= cut + 0.001) {
                    above.items.push_back(std::move(p));
                } else if (top >= base - 0.001) {
                    moveDown(std::move(p));
                } else {
                    Primitive tail = p;
                    p.line = clipY(p.line, top, cut);
                    tail.line = clipY(tail.line, base, bottom);
                    p.rect = QRectF(p.line.p1(), p.line.p2()).normalized();
                    tail.rect = QRectF(tail.line.p1(), tail.line.p2()).normalized();
                    above.items.push_back(std::move(p));
                    moveDown(std::move(tail));
                }
                continue;
            }
            // Anything starting at or below base moves wholly into the rest.
            if (p.rect.top() >= base - 0.001) {
                moveDown(std::move(p));
            } else if (p.kind == Primitive::Kind::Box && p.rect.bottom() > cut + 0.001) {
                // A ruled box goes on at the top of the rest.
                Primitive tail = p;
                // The box's upper part ends at the cut, and its lower part starts at base, which
                // is the top of the rest after moveDown.
                p.rect.setBottom(cut);
                tail.rect.setTop(base);
                above.items.push_back(std::move(p));
                moveDown(std::move(tail));
            } else if (!lined(p) || std::none_of(p.lines.begin(), p.lines.end(),
                                                 [&](const TextLine &l) { return lineOverflows(p, l); })) {
                above.items.push_back(std::move(p));
            } else {
                Primitive tail = p;
                tail.lines.clear();
                std::vector<TextLine> kept;
                // Lines that fit stay above; the others move to the tail with tops rebased to the
                // first overflowing line, so the tail's first line sits at 0.
                double first = -1;
                for (TextLine &l : p.lines) {
                    if (!lineOverflows(p, l)) {
                        kept.push_back(std::move(l));
                        continue;
                    }
                    if (first < 0)
                        first = l.top;
                    l.top -= first;
                    tail.lines.push_back(std::move(l));
                }
                // With the earlier example, the tail starts at 30 + 16 − 46 = 0 in the rest, and
                // its bottom never rises above its top.
                tail.rect.setTop(p.rect.top() + first - base);
                tail.rect.setBottom(std::max(tail.rect.top(), p.rect.bottom() - base));
                // richFrom advances by the height left behind, so the rich text continues from the
                // first line moved down.
                tail.richFrom = p.richFrom + first;
                p.lines = std::move(kept);
                p.rect.setBottom(cut);
                above.items.push_back(std::move(p));
                rest.items.push_back(std::move(tail));
            }
        }
        b = std::move(above);
        return rest;
    }

    // The part of a line between two heights.
    static QLineF clipY(const QLineF &line, double top, double bottom)
    {
        // Points are parameterised along the line and clamped to its ends. It is called only for
        // lines crossing the cut, whose tops and bottoms differ, so dy is not zero.
        const double dy = line.dy();
        double t0 = (top - line.y1()) / dy;
        double t1 = (bottom - line.y1()) / dy;
        if (t0 > t1)
            std::swap(t0, t1);
        return QLineF(line.pointAt(std::clamp(t0, 0.0, 1.0)), line.pointAt(std::clamp(t1, 0.0, 1.0)));
    }

    static Primitive boxFor(const Element &e, const QRectF &outer)
    {
        Primitive box;
        box.kind = Primitive::Kind::Box;
        box.rect = outer;
        box.z = e.z;
        box.fill = e.fill;
        // Only ruled elements get an outline; the fill is whatever colour the element carries.
        box.stroke = e.ruled;
        box.lineWidth = e.lineWidth;
        return box;
    }

    void resolvePageNumbers(std::vector<Page> &pages) const
    {
        const QString count = QString::number(pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            for (Primitive &p : pages[i].items) {
                if (p.pageFormat.isEmpty())
                    continue;
                QString text = p.pageFormat;
                // "%1" becomes the 1-based page number and "%2" the page count. For example, "%1 /
                // %2" on page 2 of 5 becomes "2 / 5", which is then shaped on one line.
                text.replace(QLatin1String("%1"), QString::number(i + 1)).replace(QLatin1String("%2"), count);
                // Cleared so the primitive is no longer treated as a pending page number.
                p.pageFormat.clear();
                shapeLines(text, {}, p.font, p.rect.width(), false, p.align, p.lines);
            }
        }
    }

    const Template &t_;
    const FillState &state_;
    QSizeF paper_;
    double left_ = 0;
    double width_ = 0;
};

}  // namespace

QPaintDevice *layoutDevice()
{
    // A 1×1 image serves as the measuring device; its dots per metre are the layout dpi divided by
    // 0.0254, so text is measured at that resolution whatever the screen.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dpm = int(std::lround(kLayoutDpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &device;
}

QFont layoutFont(const FontSpec &spec)
{
    static QHash<QString, QFont> cache;
    // The key joins family, size and 'b' or 'r' for the weight, so each combination is resolved
    // once.
    const QString key = spec.family + QLatin1Char('|') + QString::number(spec.size) + (spec.bold ? u'b' : u'r');
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont font(spec.family);
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    // Hinting is off so glyph widths do not snap to the device's pixel grid, keeping measurements
    // proportional; the font is resolved against the layout device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    const QFont resolved(font, layoutDevice());
    cache.insert(key, resolved);
    return resolved;
}

QString valueText(const QVariant &value, bool number)
{
    // Missing and null values print as nothing.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // A double shown without number formatting keeps up to 15 significant digits, so 0.1
        // prints as "0.1" rather than a long binary expansion.
        if (!number)
            return QString::number(value.toDouble(), 'g', 15);
        [[fallthrough]];
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Numeric types go through Money::plain when number formatting is on; plain integers
        // otherwise print as they are.
        return number ? Money::fromVariant(value).plain() : value.toString();
    case QMetaType::QByteArray:
        // Byte arrays, such as stored pictures, have no text form.
        return {};
    default:
        break;
    }
    const QString text = value.toString();
    // Other values, strings included, are formatted as money only when number formatting is on and
    // their trimmed text parses; otherwise the text is kept as it is.
    if (number) {
        if (const auto m = Money::parse(text.trimmed()))
            return m->plain();
    }
    return text;
}

std::vector<Page> layoutDocument(const Template &t, const FillState &state)
{
    return Layouter(t, state).run();
}

QString readingText(const std::vector<Page> &pages)
{
    // A placed text line with its page position in mm; `right` is its primitive's right edge, used
    // to order pieces that share a visual line.
    struct Piece {
        double top, bottom, right;
        QString text;
    };
    QString out;
    for (const Page &page : pages) {
        std::vector<Piece> pieces;
        for (const Primitive &p : page.items) {
            if (p.kind != Primitive::Kind::Text && p.kind != Primitive::Kind::RichText)
                continue;
            for (const TextLine &l : p.lines)
                if (!l.text.trimmed().isEmpty())
                    pieces.push_back({p.rect.top() + l.top, p.rect.top() + l.top + l.height, p.rect.right(),
                                      l.text.trimmed()});
        }
        // Pieces are ordered top to bottom; the stable sort keeps layout order among pieces with
        // equal tops.
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.top < b.top; });
        size_t i = 0;
        while (i < pieces.size()) {
            // One visual line: every piece whose middle lies within the first piece's height.
            const double lineTop = pieces[i].top;
            const double lineBottom = pieces[i].bottom;
            std::vector<Piece> line;
            while (i < pieces.size() && (pieces[i].top + pieces[i].bottom) / 2 < lineBottom &&
                   (pieces[i].top + pieces[i].bottom) / 2 >= lineTop) {
                line.push_back(pieces[i]);
                ++i;
            }
            // A zero-height piece fails its own midpoint test, so it is taken alone to keep the
            // loop moving.
            if (line.empty()) {
                line.push_back(pieces[i]);
                ++i;
            }
            // Pieces on one visual line are ordered by right edge, largest first, to follow
            // right-to-left reading; each visual line ends with a newline.
            std::stable_sort(line.begin(), line.end(), [](const Piece &a, const Piece &b) { return a.right > b.right; });
            QStringList words;
            for (const Piece &p : line)
                words << p.text;
            out += words.join(QLatin1Char(' ')) + QLatin1Char('\n');
        }
    }
    return out;
}

}  // namespace bv::report
