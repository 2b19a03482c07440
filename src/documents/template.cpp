/*
 * Turns a declarative JSON template into a Template of page setup, bands, elements and label
 * groups, and checks it on the way. Parser reads the page and base font first. It then reads an
 * optional ruled table, whose columns it lays out once and copies as ruled cells into the column
 * header and detail bands. After that come each band's own elements, which may be placed under
 * table columns. Any fault throws TemplateError naming the source. load caches parsed resource
 * templates by name under a mutex and returns a copy to each caller.
 */
#include "template.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <optional>
#include <tuple>

namespace bv::report {

// The base of every template's font: parse starts from this family at 10 points, not bold, before
// applying the root "font".
QString documentFontFamily()
{
    return QStringLiteral("Vazirmatn FD");
}

QSizeF PageSetup::paperMm() const
{
    const QSizeF s = QPageSize::size(size, QPageSize::Millimeter);
    // Landscape swaps the sides of the portrait size, so A4's 210 × 297 mm becomes 297 × 210.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout PageSetup::pageLayout() const
{
    // Only the paper and its orientation go to the layout; the template's own margins stay in
    // `margins` for placing elements.
    return QPageLayout(QPageSize(size), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

const Band *Template::band(BandKind kind) const
{
    // parse refuses a band kind given twice, so the first match is the only one; nullptr when the
    // template has no band of that kind.
    for (const Band &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

double Template::contentWidth() const
{
    // The printable width between the side margins; for A4 portrait with the default margins, 210
    // − 10 − 10 = 190 mm.
    return page.paperMm().width() - page.margins.left() - page.margins.right();
}

namespace {

// A cell of the ruled table: what it shows, and where it stands.
struct Column {
    QString name;
    QString title;
    QString field;       // a column of the row; the column a mark reads
    QString text;        // constant text of every row
    // Set when the cell declares "text" at all, so an empty constant text still counts as what the
    // cell shows.
    bool hasText = false;
    bool rowNumber = false;
    bool number = false;
    bool mark = false;
    MarkStyle markStyle = MarkStyle::Star;
    // Values of `field` that turn the mark on; never empty once parsed.
    QStringList equals;
    // Passed unchanged to the Mark element; 0 leaves the size to the element's default.
    double markSize = 0;
    // A main column's own width, which must be positive; a second-line cell's width is the sum of
    // the columns it sits under.
    double width = 0;
    HAlign align = HAlign::Center;
    double right = 0;  // distance of the right edge from the right margin
};

struct Table {
    double x = 0;
    // Millimetres of one header line; the header band is one or two of these high.
    double headerHeight = 8;
    double rowHeight = 7;
    FontSpec headerFont;
    FontSpec font;
    // Invalid unless "headerFill" is given, and an invalid fill means the header cells are not
    // filled.
    QColor headerFill;
    std::vector<Column> columns;
    // Cells of a record's second ruled line, placed under the columns above.
    std::vector<Column> secondLine;
    bool secondTitles = false;  // the column header has a second line of titles too
};

// Reads one template; every check throws through fail, so a returned Template has passed them all.
class Parser {
public:
    explicit Parser(QString source) : source_(std::move(source)) {}

    [[noreturn]] void fail(const QString &what) const
    {
        // The message names the source, e.g. "template invoice: font size must be positive".
        throw TemplateError(QStringLiteral("template %1: %2").arg(source_, what));
    }

    FontSpec font(const QJsonValue &v, const FontSpec &base) const
    {
        // Keys missing from the object keep the base's value, and a value that is not an object
        // returns the base unchanged.
        FontSpec f = base;
        if (!v.isObject())
            return f;
        const QJsonObject o = v.toObject();
        f.family = o.value(QLatin1String("family")).toString(f.family);
        f.size = o.value(QLatin1String("size")).toDouble(f.size);
        f.bold = o.value(QLatin1String("bold")).toBool(f.bold);
        if (f.size <= 0)
            fail(QStringLiteral("font size must be positive"));
        return f;
    }

    // The value `name` stands for among `choices`; the template fails naming
    // `what` when it is none of them.
    template <class Value>
    Value named(const QString &name, const QHash<QString, Value> &choices, const char *what) const
    {
        const auto it = choices.find(name);
        if (it == choices.end())
            fail(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(what), name));
        return *it;
    }

    HAlign align(const QJsonValue &v, HAlign fallback) const
    {
        static const QHash<QString, HAlign> aligns = {
            {QStringLiteral("right"), HAlign::Right},
            {QStringLiteral("center"), HAlign::Center},
            {QStringLiteral("left"), HAlign::Left},
        };
        // Absent means the fallback; a value given but not one of the three names, including a
        // non-string, fails.
        return v.isUndefined() ? fallback : named(v.toString(), aligns, "alignment");
    }

    QColor color(const QJsonValue &v, const QColor &fallback) const
    {
        // Absent or null keeps the fallback; any other value must parse as a colour or the
        // template fails.
        if (v.isUndefined() || v.isNull())
            return fallback;
        const QColor c = QColor::fromString(v.toString());
        if (!c.isValid())
            fail(QStringLiteral("bad colour \"%1\"").arg(v.toString()));
        return c;
    }

    ElementKind kind(const QString &type) const
    {
        static const QHash<QString, ElementKind> kinds = {
            {QStringLiteral("text"), ElementKind::Text},
            {QStringLiteral("label"), ElementKind::Label},
            {QStringLiteral("field"), ElementKind::Field},
            {QStringLiteral("rowNumber"), ElementKind::RowNumber},
            {QStringLiteral("pageNumber"), ElementKind::PageNumber},
            {QStringLiteral("image"), ElementKind::Image},
            {QStringLiteral("signature"), ElementKind::Signature},
            {QStringLiteral("boundImage"), ElementKind::BoundImage},
            {QStringLiteral("rect"), ElementKind::Rect},
            {QStringLiteral("line"), ElementKind::Line},
            {QStringLiteral("tick"), ElementKind::Tick},
            {QStringLiteral("richText"), ElementKind::RichText},
            {QStringLiteral("paragraph"), ElementKind::Paragraph},
            {QStringLiteral("mark"), ElementKind::Mark},
        };
        return named(type, kinds, "element type");
    }

    BandKind bandKind(const QString &k) const
    {
        static const QHash<QString, BandKind> kinds = {
            {QStringLiteral("pageHeader"), BandKind::PageHeader},
            {QStringLiteral("title"), BandKind::Title},
            {QStringLiteral("columnHeader"), BandKind::ColumnHeader},
            {QStringLiteral("detail"), BandKind::Detail},
            {QStringLiteral("summary"), BandKind::Summary},
            {QStringLiteral("pageFooter"), BandKind::PageFooter},
        };
        return named(k, kinds, "band kind");
    }

    MarkStyle markStyle(const QJsonValue &v, MarkStyle fallback) const
    {
        static const QHash<QString, MarkStyle> styles = {
            {QStringLiteral("fill"), MarkStyle::Fill},
            {QStringLiteral("cross"), MarkStyle::Cross},
            {QStringLiteral("star"), MarkStyle::Star},
        };
        // Absent keeps the fallback; callers check afterwards whether that style suits them.
        return v.isUndefined() ? fallback : named(v.toString(), styles, "mark style");
    }

    // "equals": one value or a list of them.
    QStringList values(const QJsonValue &v) const
    {
        QStringList out;
        if (v.isArray()) {
            // Each item goes through QVariant, so a number in the file such as 1 is compared as
            // the text "1".
            for (const QJsonValue &item : v.toArray())
                out << item.toVariant().toString();
        } else if (!v.isUndefined()) {
            out << v.toVariant().toString();
        }
        // An empty list or a missing "equals" fails, since a mark with no values could never be
        // on.
        if (out.isEmpty())
            fail(QStringLiteral("a mark needs the values it \"equals\""));
        return out;
    }

    // The width of `span` columns from the named one leftwards, and its right edge.
    std::pair<double, double> underColumns(const Table &table, const QString &name, int span) const
    {
        // Columns are found by their name; a name that none has fails the template.
        const auto first = std::find_if(table.columns.begin(), table.columns.end(),
                                        [&](const Column &col) { return col.name == name; });
        if (first == table.columns.end())
            fail(QStringLiteral("no column \"%1\"").arg(name));
        double width = 0;
        // Sums the named column and the span − 1 after it, stopping at the last column. With
        // widths 10, 30, 20 from x = 0, "second" with span 2 gives right 10 and width 50; a span
        // of 0 or less gives width 0.
        for (auto it = first; it != table.columns.end() && it - first < span; ++it)
            width += it->width;
        return {first->right, width};
    }

    // What a cell shows: a field, the row number, a constant text or a mark.
    Column cell(const QJsonObject &c) const
    {
        Column col;
        col.title = c.value(QLatin1String("title")).toString();
        col.field = c.value(QLatin1String("field")).toString();
        col.rowNumber = c.value(QLatin1String("rowNumber")).toBool(false);
        col.number = c.value(QLatin1String("number")).toBool(false);
        col.hasText = c.contains(QLatin1String("text"));
        col.text = c.value(QLatin1String("text")).toString();
        col.align = align(c.value(QLatin1String("align")), HAlign::Center);
        col.width = c.value(QLatin1String("width")).toDouble(0);
        // Exactly one kind of content is allowed; an empty "field" counts as none, so a cell with
        // both a field and a mark, or with neither, fails.
        const int shows = int(!col.field.isEmpty()) + int(col.rowNumber) + int(col.hasText) +
                          int(c.contains(QLatin1String("mark")));
        if (shows != 1)
            fail(QStringLiteral("column \"%1\" must show one of a field, the row number, a text or a mark")
                     .arg(col.title));
        if (c.contains(QLatin1String("mark"))) {
            const QJsonObject m = c.value(QLatin1String("mark")).toObject();
            col.mark = true;
            // The mark's own field replaces the cell's, so `field` becomes the column the mark
            // reads.
            col.field = m.value(QLatin1String("field")).toString();
            col.equals = values(m.value(QLatin1String("equals")));
            col.markStyle = markStyle(m.value(QLatin1String("style")), MarkStyle::Star);
            col.markSize = m.value(QLatin1String("size")).toDouble(0);
            if (col.field.isEmpty())
                fail(QStringLiteral("the mark of column \"%1\" reads no field").arg(col.title));
        }
        // The default name that underColumns looks up: "#" for the row number, the title for marks
        // and texts, the field otherwise.
        const QString fallback = col.rowNumber ? QStringLiteral("#") : col.mark || col.hasText ? col.title : col.field;
        col.name = c.value(QLatin1String("name")).toString(fallback);
        return col;
    }

    Table table(const QJsonObject &o, const FontSpec &base) const
    {
        Table t;
        // The table's right edge, measured from the right margin like every x.
        t.x = o.value(QLatin1String("x")).toDouble(0);
        t.headerHeight = o.value(QLatin1String("headerHeight")).toDouble(t.headerHeight);
        t.rowHeight = o.value(QLatin1String("rowHeight")).toDouble(t.rowHeight);
        t.font = font(o.value(QLatin1String("font")), base);
        FontSpec bold = t.font;
        bold.bold = true;
        // The header font defaults to the body font made bold, and "headerFont" may override any
        // of its keys.
        t.headerFont = font(o.value(QLatin1String("headerFont")), bold);
        t.headerFill = color(o.value(QLatin1String("headerFill")), QColor());
        // Columns sit edge to edge from x. With x 5 and widths 10 and 20, their right edges are 5
        // and 15.
        double right = t.x;
        for (const QJsonValue &cv : o.value(QLatin1String("columns")).toArray()) {
            Column col = cell(cv.toObject());
            if (col.width <= 0)
                fail(QStringLiteral("column \"%1\" has no width").arg(col.name));
            col.right = right;
            right += col.width;
            t.columns.push_back(col);
        }
        // Main columns must all be read before any second-line cell, since those cells are placed
        // under them by name.
        if (t.columns.empty())
            fail(QStringLiteral("table without columns"));
        for (const QJsonValue &cv : o.value(QLatin1String("secondLine")).toArray()) {
            const QJsonObject c = cv.toObject();
            Column col = cell(c);
            // A second-line cell's position and width come only from the columns above it,
            // whatever its own "width" says.
            std::tie(col.right, col.width) = underColumns(t, c.value(QLatin1String("column")).toString(),
                                                          c.value(QLatin1String("span")).toInt(1));
            // The header gets a second line only when some second-line cell has a title; the
            // detail band gets one whenever there are cells.
            t.secondTitles = t.secondTitles || !col.title.isEmpty();
            t.secondLine.push_back(col);
        }
        return t;
    }

    Element element(const QJsonObject &o, const FontSpec &base, const Table *table) const
    {
        Element e;
        e.kind = kind(o.value(QLatin1String("type")).toString());
        e.name = o.value(QLatin1String("name")).toString();
        e.box = QRectF(o.value(QLatin1String("x")).toDouble(0), o.value(QLatin1String("y")).toDouble(0),
                       o.value(QLatin1String("w")).toDouble(0), o.value(QLatin1String("h")).toDouble(0));
        // Column placement replaces the element's x and w; its y and h stay as given.
        if (o.contains(QLatin1String("column"))) {
            // Placed under a table column (and the `span` - 1 columns after it).
            if (!table)
                fail(QStringLiteral("element placed under a column, but no table"));
            const auto [right, width] = underColumns(*table, o.value(QLatin1String("column")).toString(),
                                                     o.value(QLatin1String("span")).toInt(1));
            e.box.setX(right);
            e.box.setWidth(width);
        }
        e.font = font(o.value(QLatin1String("font")), base);
        e.align = align(o.value(QLatin1String("align")), HAlign::Right);
        e.color = color(o.value(QLatin1String("color")), QColor(Qt::black));
        // Tick boxes default to a white fill; other elements default to no fill.
        e.fill = color(o.value(QLatin1String("fill")), e.kind == ElementKind::Tick ? QColor(Qt::white) : QColor());
        e.visible = o.value(QLatin1String("visible")).toBool(true);
        // Signatures default to z 10; everything else defaults to 0.
        e.z = o.value(QLatin1String("z")).toInt(e.kind == ElementKind::Signature ? 10 : 0);
        e.ruled = o.value(QLatin1String("ruled")).toBool(
            e.kind == ElementKind::Rect || e.kind == ElementKind::Tick);
        e.lineWidth = o.value(QLatin1String("lineWidth")).toDouble(e.lineWidth);
        e.wrap = o.value(QLatin1String("wrap")).toBool(true);
        e.grow = o.value(QLatin1String("grow")).toBool(e.kind == ElementKind::Paragraph ||
                                                        e.kind == ElementKind::RichText);
        e.stretch = o.value(QLatin1String("stretch")).toBool(false);
        e.number = o.value(QLatin1String("number")).toBool(false);
        switch (e.kind) {
        case ElementKind::Text:
            e.text = o.value(QLatin1String("text")).toString();
            break;
        case ElementKind::Label:
            // A label's placeholder defaults to its name.
            e.text = o.value(QLatin1String("placeholder")).toString(e.name);
            break;
        case ElementKind::PageNumber:
            e.text = o.value(QLatin1String("text")).toString(QStringLiteral("%1"));
            break;
        case ElementKind::Image:
            e.text = o.value(QLatin1String("src")).toString();
            break;
        case ElementKind::BoundImage:
            // A bound image's text holds the column it shows, "pic" when absent.
            e.text = o.value(QLatin1String("column")).toString(QStringLiteral("pic"));
            break;
        case ElementKind::RichText:
            e.text = o.value(QLatin1String("html")).toString();
            break;
        case ElementKind::Paragraph:
            for (const QJsonValue &rv : o.value(QLatin1String("runs")).toArray()) {
                Run r;
                // A bare string is fixed text. In an object, a label's text comes from
                // "placeholder" and defaults to the label name; otherwise it comes from "text".
                if (rv.isString()) {
                    r.text = rv.toString();
                } else {
                    const QJsonObject ro = rv.toObject();
                    r.label = ro.value(QLatin1String("label")).toString();
                    r.text = ro.value(QLatin1String(r.label.isEmpty() ? "text" : "placeholder"))
                                 .toString(r.label);
                    r.bold = ro.value(QLatin1String("bold")).toBool(false);
                    r.size = ro.value(QLatin1String("size")).toDouble(0);
                    r.number = ro.value(QLatin1String("number")).toBool(false);
                }
                e.runs.push_back(r);
            }
            break;
        case ElementKind::Tick:
            e.markStyle = markStyle(o.value(QLatin1String("style")), MarkStyle::Fill);
            // Ticks default to Fill, and only Fill and Cross are accepted.
            if (e.markStyle == MarkStyle::Star)
                fail(QStringLiteral("tick box \"%1\" is filled or crossed, not starred").arg(e.name));
            break;
        case ElementKind::Mark:
            // A mark's name is the field it reads, so a mark without "field" fails the name check
            // below.
            e.name = o.value(QLatin1String("field")).toString();
            e.equals = values(o.value(QLatin1String("equals")));
            e.markStyle = markStyle(o.value(QLatin1String("style")), MarkStyle::Star);
            e.markSize = o.value(QLatin1String("size")).toDouble(0);
            break;
        default:
            break;
        }
        const bool needsName = e.kind == ElementKind::Label || e.kind == ElementKind::Field ||
                               e.kind == ElementKind::Signature || e.kind == ElementKind::Tick ||
                               e.kind == ElementKind::Mark;
        if (needsName && e.name.isEmpty())
            fail(QStringLiteral("a %1 element needs a name").arg(o.value(QLatin1String("type")).toString()));
        // Lines may have a zero or negative side, since they run corner to corner; every other
        // element needs a positive width and height.
        if (e.kind != ElementKind::Line && (e.box.width() <= 0 || e.box.height() <= 0))
            fail(QStringLiteral("element \"%1\" has no size").arg(e.name.isEmpty() ? e.text : e.name));
        return e;
    }

    // Table cells added to the column header and the detail band: one ruled
    // line, or two when the table declares a second line. A cell with nothing
    // below it reaches down over both lines.
    void addTableCells(Band &band, const Table &t) const
    {
        // Header cells use the header line height and detail cells the row height. For a row
        // height of 7 with a second line, second-line cells sit at y 7 and the band is at least 14
        // high.
        const bool header = band.kind == BandKind::ColumnHeader;
        const double lineHeight = header ? t.headerHeight : t.rowHeight;
        const bool twoLines = header ? t.secondTitles : !t.secondLine.empty();
        auto add = [&](const Column &c, double y) {
            Element e;
            e.ruled = true;
            // Each cell follows its band's height when a growing cell makes the band taller.
            e.stretch = true;
            e.align = c.align;
            e.box = QRectF(c.right, y, c.width, lineHeight);
            if (header) {
                e.kind = ElementKind::Text;
                e.text = c.title;
                e.font = t.headerFont;
                e.fill = t.headerFill;
                // Header titles are always centred, whatever the column's alignment.
                e.align = HAlign::Center;
            } else if (c.rowNumber) {
                e.kind = ElementKind::RowNumber;
                e.name = c.name;
                e.font = t.font;
            } else if (c.mark) {
                e.kind = ElementKind::Mark;
                e.name = c.field;
                e.equals = c.equals;
                e.markStyle = c.markStyle;
                e.markSize = c.markSize;
                e.font = t.font;
                e.align = HAlign::Center;
            } else {
                e.kind = c.hasText ? ElementKind::Text : ElementKind::Field;
                // Constant-text cells carry no name, so they cannot be named in a group.
                e.name = c.hasText ? QString() : c.field;
                e.text = c.text;
                e.font = t.font;
                // Field and text cells may wrap and make the detail band grow.
                e.grow = true;
                e.number = c.number;
            }
            band.elements.push_back(e);
        };
        for (const Column &c : t.columns)
            add(c, 0);
        if (twoLines)
            for (const Column &c : t.secondLine)
                add(c, lineHeight);
        // The band keeps a declared height if it is larger; otherwise the table lines set it.
        band.height = std::max(band.height, lineHeight * (twoLines ? 2 : 1));
    }

    Template parse(const QByteArray &json)
    {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        // The message carries Qt's error text and the byte offset where it occurred.
        if (error.error != QJsonParseError::NoError)
            fail(error.errorString() + QStringLiteral(" at ") + QString::number(error.offset));
        // A document whose root is not an object reads as an empty object, so every setting takes
        // its default and no band is read.
        const QJsonObject root = doc.object();
        Template t;
        // Without a "name", the template takes the name it was loaded under.
        t.name = root.value(QLatin1String("name")).toString(source_);
        t.title = root.value(QLatin1String("title")).toString();
        t.bound = root.value(QLatin1String("bound")).toBool(false);

        const QJsonObject page = root.value(QLatin1String("page")).toObject();
        static const QHash<QString, QPageSize::PageSizeId> papers = {
            {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5},
            {QStringLiteral("Letter"), QPageSize::Letter},
        };
        static const QHash<QString, QPageLayout::Orientation> orientations = {
            {QStringLiteral("portrait"), QPageLayout::Portrait},
            {QStringLiteral("landscape"), QPageLayout::Landscape},
        };
        // Paper defaults to A4 and orientation to portrait; any other name fails.
        t.page.size = named(page.value(QLatin1String("size")).toString(QStringLiteral("A4")), papers, "paper");
        t.page.orientation = named(page.value(QLatin1String("orientation")).toString(QStringLiteral("portrait")),
                                   orientations, "orientation");
        const QJsonObject m = page.value(QLatin1String("margins")).toObject();
        // Each margin defaults to 10 mm.
        t.page.margins = QMarginsF(m.value(QLatin1String("left")).toDouble(10), m.value(QLatin1String("top")).toDouble(10),
                                   m.value(QLatin1String("right")).toDouble(10),
                                   m.value(QLatin1String("bottom")).toDouble(10));

        FontSpec base{documentFontFamily(), 10, false};
        t.font = font(root.value(QLatin1String("font")), base);

        std::optional<Table> table;
        // The table is read once, before any band, so that both table bands and every
        // column-placed element use the same layout.
        if (root.contains(QLatin1String("table")))
            table = this->table(root.value(QLatin1String("table")).toObject(), t.font);

        for (const QJsonValue &bv : root.value(QLatin1String("bands")).toArray()) {
            const QJsonObject bo = bv.toObject();
            Band band;
            band.kind = bandKind(bo.value(QLatin1String("kind")).toString());
            // Bands are checked against those already read, so a second band of the same kind
            // fails.
            if (t.band(band.kind))
                fail(QStringLiteral("band \"%1\" given twice").arg(bo.value(QLatin1String("kind")).toString()));
            band.height = bo.value(QLatin1String("height")).toDouble(0);
            // Table cells are added before the band's own elements, so they come first in the
            // element list.
            if (bo.value(QLatin1String("table")).toBool(false)) {
                if (!table)
                    fail(QStringLiteral("band shows a table, but none is given"));
                if (band.kind != BandKind::ColumnHeader && band.kind != BandKind::Detail)
                    fail(QStringLiteral("only the column header and detail bands show a table"));
                addTableCells(band, *table);
            }
            for (const QJsonValue &ev : bo.value(QLatin1String("elements")).toArray())
                band.elements.push_back(element(ev.toObject(), t.font, table ? &*table : nullptr));
            // Checked after the table cells, so a table band may leave "height" out and take the
            // height of its table lines.
            if (band.height <= 0)
                fail(QStringLiteral("band without height"));
            t.bands.push_back(std::move(band));
        }
        // Bands in printing order, whatever the order of the file.
        std::stable_sort(t.bands.begin(), t.bands.end(),
                         [](const Band &a, const Band &b) { return int(a.kind) < int(b.kind); });

        // Every element name and run label counts, including empty ones, which the group check
        // rejects separately.
        QSet<QString> named;
        for (const Band &b : t.bands)
            for (const Element &e : b.elements) {
                named.insert(e.name);
                for (const Run &r : e.runs)
                    named.insert(r.label);
            }
        const QJsonObject groups = root.value(QLatin1String("groups")).toObject();
        for (auto it = groups.begin(); it != groups.end(); ++it) {
            QStringList names;
            for (const QJsonValue &n : it.value().toArray()) {
                // Each group member must name some element or run label, and may not be empty.
                if (!named.contains(n.toString()) || n.toString().isEmpty())
                    fail(QStringLiteral("group \"%1\" names no element \"%2\"").arg(it.key(), n.toString()));
                names << n.toString();
            }
            t.groups.insert(it.key(), names);
        }
        // x counts from the right margin, so x + w beyond the content width runs past the left
        // margin. With 190 mm, x 150 and w 45 reach 195 and fail; 0.01 mm is allowed for rounding.
        const double width = t.contentWidth();
        for (const Band &b : t.bands)
            for (const Element &e : b.elements)
                if (e.box.x() + e.box.width() > width + 0.01)
                    fail(QStringLiteral("element \"%1\" reaches past the left margin")
                             .arg(e.name.isEmpty() ? e.text.left(20) : e.name));
        return t;
    }

private:
    QString source_;
};

}  // namespace

Template Template::fromJson(const QByteArray &json, const QString &sourceName)
{
    // A fresh Parser per call, so the source name in errors belongs to this call alone.
    return Parser(sourceName).parse(json);
}

Template Template::load(const QString &name)
{
    // The lock is held through parsing, so callers asking for the same name at once parse it once.
    // A template that throws is not cached, and the next call tries again.
    static QMutex mutex;
    static QHash<QString, Template> parsed;
    QMutexLocker lock(&mutex);
    const auto it = parsed.constFind(name);
    if (it != parsed.constEnd())
        return *it;
    QFile file(QStringLiteral(":/templates/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("no template \"%1\"").arg(name));
    Template t = fromJson(file.readAll(), name);
    parsed.insert(name, t);
    return t;
}

QStringList Template::available()
{
    QStringList names;
    // Lists the .json files of the template resources; chopped(5) drops ".json" to give the names
    // load accepts.
    for (const QString &file : QDir(QStringLiteral(":/templates")).entryList({QStringLiteral("*.json")}, QDir::Files))
        names << file.chopped(5);
    return names;
}

}  // namespace bv::report
