/*
 * Implements Document, a working copy of a Template whose labels, images, visibility, fills, font
 * sizes and z-order are changed by name before layout. The constructor gathers label texts from
 * standalone labels and paragraph runs into labels_, and the original named texts into
 * placeholders_. Setters then edit either labels_ or the template's own elements, and an unknown
 * name throws TemplateError through unknown(). layout() hands labels, images and bound rows to
 * layoutDocument through a FillState, and text, PDF, images, preview and print all start from that
 * layout. ShownFilledDocument is what the user interface drives for preview and direct print.
 */
#include "document.h"

#include "filesafety.h"
#include "longwork.h"
#include "painter.h"
#include "previewdialog.h"
#include "session.h"
#include "widgets.h"

#include <QApplication>
#include <QPrinter>
#include <algorithm>
#include <memory>

namespace bv::report {

// What the user interface is handed: the document's name, text, preview and print.
class ShownFilledDocument : public ShownDocument {
public:
    explicit ShownFilledDocument(Document &doc) : doc_(doc) {}
    QString documentName() const override { return doc_.name(); }
    QString documentText() const override { return doc_.text(); }
    QString documentTitle() const override { return doc_.title(); }
    // Lays out first, so a cancelled layout returns false without opening the dialog; the result
    // is whether the user printed from inside the preview.
    bool runPreview() override
    {
        std::vector<Page> pages = laidOut();
        if (pages.empty())
            return false;
        PreviewDialog dialog(doc_, std::move(pages));
        ui().execDialog(dialog);
        return dialog.printed();
    }
    // Prints on a high-resolution printer set up with the template's page and the document title,
    // with no print dialog; when the printing does not succeed it shows the print-failed message
    // and returns false.
    bool printDirect() override
    {
        const std::vector<Page> pages = laidOut();
        if (pages.empty())
            return false;
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer, doc_.t_.page, doc_.title());
        if (withProgress(printWork, false, QApplication::activeWindow(),
                         [&](const RowProgress &progress) { return printPages(printer, pages, false, progress); }))
            return true;
        ui().message(printFailedMessage(), MessageKind::Error);
        return false;
    }

private:
    // The pages, laid out with a progress dialog the clerk may cancel; none then.
    std::vector<Page> laidOut() const
    {
        return withProgress(layoutWork, true, QApplication::activeWindow(),
                            [&](const RowProgress &progress) { return doc_.layout(progress); });
    }

    // A reference, so the document must outlive this object; show() creates it on the stack for
    // the length of one showDocument call.
    Document &doc_;
};

// Labels come from Label elements by their name and from paragraph runs by their label, each
// mapped to its template text; a repeated name keeps the last text found, since QHash::insert
// replaces. Names marked number are remembered so fillFromRow can show them as plain amounts.
Document::Document(Template t) : t_(std::move(t))
{
    for (const Band &b : t_.bands) {
        for (const Element &e : b.elements) {
            if (e.kind == ElementKind::Label) {
                labels_.insert(e.name, e.text);
                if (e.number)
                    numberLabels_.insert(e.name);
            }
            for (const Run &r : e.runs) {
                if (r.label.isEmpty())
                    continue;
                labels_.insert(r.label, r.text);
                if (r.number)
                    numberLabels_.insert(r.label);
            }
            // Named Text elements are not labels (their text lives in the element itself), but
            // their original text is kept as a placeholder.
            if (e.kind == ElementKind::Text && !e.name.isEmpty())
                placeholders_.insert(e.name, e.text);
        }
    }
    // Merges the label texts over the placeholders; on a name in both, the label's text wins.
    // placeholders_ is a separate copy, so it keeps the original texts after labels_ or elements
    // change.
    placeholders_.insert(labels_);
}

Document Document::load(const QString &name)
{
    return Document(Template::load(name));
}

Document Document::loadFilled(const QString &name, const Row &row)
{
    Document doc = load(name);
    doc.fillFromRow(row);
    return doc;
}

// Fields and Marks are never returned, so a name found only on them counts as unknown to every
// setter below.
std::vector<Element *> Document::elements(const QString &name)
{
    std::vector<Element *> out;
    for (Band &b : t_.bands)
        for (Element &e : b.elements)
            if (e.name == name && e.kind != ElementKind::Field && e.kind != ElementKind::Mark)
                out.push_back(&e);
    return out;
}

// Reuses the non-const search through const_cast and hands back only const pointers.
std::vector<const Element *> Document::elements(const QString &name) const
{
    std::vector<const Element *> out;
    for (Element *e : const_cast<Document *>(this)->elements(name))
        out.push_back(e);
    return out;
}

namespace {
// Throws TemplateError naming the template, the kind of thing sought and the missing name;
// noreturn lets callers such as label() end without a return after it.
[[noreturn]] void unknown(const QString &templateName, const QString &what, const QString &name)
{
    throw TemplateError(QStringLiteral("template %1 has no %2 \"%3\"").arg(templateName, what, name));
}

// The elements found by `name`; unknown() when there is none.
template <class Found>
Found existing(Found found, const QString &templateName, const QString &what, const QString &name)
{
    if (found.empty())
        unknown(templateName, what, name);
    return found;
}
}  // namespace

// A name counts when it is in labels_ or names a Text element; unlike setLabel it never throws.
bool Document::hasLabel(const QString &name) const
{
    if (labels_.contains(name))
        return true;
    for (const Element *e : elements(name))
        if (e->kind == ElementKind::Text)
            return true;
    return false;
}

// Sets the label entry and every Text element of that name alike, throwing only when neither
// exists.
void Document::setLabel(const QString &name, const QString &text)
{
    bool found = false;
    if (labels_.contains(name)) {
        labels_[name] = text;
        found = true;
    }
    for (Element *e : elements(name)) {
        if (e->kind == ElementKind::Text) {
            e->text = text;
            found = true;
        }
    }
    if (!found)
        unknown(t_.name, QStringLiteral("label"), name);
}

// labels_ is searched before Text elements, so a name in both returns the label's text; among
// several Text elements the first in band order answers.
QString Document::label(const QString &name) const
{
    const auto it = labels_.constFind(name);
    if (it != labels_.constEnd())
        return *it;
    for (const Element *e : elements(name))
        if (e->kind == ElementKind::Text)
            return e->text;
    unknown(t_.name, QStringLiteral("label"), name);
}

// Returns the template's original text: setLabel and fillFromRow change labels_ and elements,
// never placeholders_.
QString Document::placeholder(const QString &name) const
{
    const auto it = placeholders_.constFind(name);
    if (it == placeholders_.constEnd())
        unknown(t_.name, QStringLiteral("label"), name);
    return *it;
}

// Sorted, so fillFromRow and setAgreementWords visit labels in a fixed order.
QStringList Document::labelNames() const
{
    QStringList names = labels_.keys();
    names.sort();
    return names;
}

QString Document::caption() const
{
    return t_.title.isEmpty() ? t_.name : t_.title;
}

// With caption "Contract" and key "12 V" the title is "Contract - 12 V"; with no key it is the
// caption alone.
QString Document::title() const
{
    return recordKey_.isEmpty() ? caption() : caption() + QStringLiteral(" - ") + recordKey_;
}

QString Document::pdfFileName() const
{
    return safeFileName(title()) + QStringLiteral(".pdf");
}

// Cells are simplified, so a blank prot_no falls back to moshaver_prot_no. The space is put in
// only when both parts exist: contract "12" with no village gives "12", both give "12 V".
QString recordKeyOf(const Row &row)
{
    auto text = [&](const char *column) { return row.value(QString::fromLatin1(column)).toString().simplified(); };
    QString contract = text("prot_no");
    if (contract.isEmpty())
        contract = text("moshaver_prot_no");
    const QString village = text("rosta");
    return contract.isEmpty() || village.isEmpty() ? contract + village : contract + QLatin1Char(' ') + village;
}

// A key already set, by setRecordKey or an earlier fill, is kept; otherwise this row's key is
// taken, which may itself be empty.
void Document::setRecordKeyFrom(const Row &row)
{
    if (recordKey_.isEmpty())
        setRecordKey(recordKeyOf(row));
}

PdfInfo pdfInfo(const QString &title)
{
    const Session &user = session();
    // The author is nam trimmed, or karbar when nam is blank.
    return {title, user.nam.trimmed().isEmpty() ? user.karbar : user.nam.trimmed(), QStringLiteral("Borvinat")};
}

QStringList Document::fillFromRow(const Row &row)
{
    setRecordKeyFrom(row);
    QHash<QString, QVariant> columns;
    // Column names are lowered here and label names below, so matching ignores case.
    for (auto it = row.begin(); it != row.end(); ++it)
        columns.insert(it.key().toLower(), it.value());
    QStringList filled;
    for (const QString &name : labelNames()) {
        // The name itself, then without its copy digits one by one.
        QString column = name.toLower();
        // Trailing digits are stripped one at a time until a column matches: label prot_no3 tries
        // prot_no3, then prot_no; prot_dat1 stops at itself when that column exists. A name of
        // only digits strips to empty and finds nothing.
        while (!columns.contains(column) && !column.isEmpty() && column.back().isDigit())
            column.chop(1);
        const auto it = columns.constFind(column);
        // A missing column or a byte-array cell (a picture) leaves the label's text as it was and
        // the label out of the returned list.
        if (it == columns.constEnd() || it->typeId() == QMetaType::QByteArray)
            continue;
        labels_[name] = valueText(*it, numberLabels_.contains(name));
        filled << name;
    }
    return filled;
}

// A group name wins over an element of the same name; each member is set by recursion, so a member
// may be an element, a run label or another group. Otherwise elements and run labels of that name
// are both changed, throwing only when neither matched.
void Document::setFontSize(const QString &nameOrGroup, double points)
{
    const auto group = t_.groups.constFind(nameOrGroup);
    if (group != t_.groups.constEnd()) {
        for (const QString &member : *group)
            setFontSize(member, points);
        return;
    }
    bool found = false;
    for (Element *e : elements(nameOrGroup)) {
        e->font.size = points;
        found = true;
    }
    for (Band &b : t_.bands)
        for (Element &e : b.elements)
            for (Run &r : e.runs)
                if (r.label == nameOrGroup) {
                    r.size = points;
                    found = true;
                }
    if (!found)
        unknown(t_.name, QStringLiteral("element or group"), nameOrGroup);
}

void Document::setVisible(const QString &name, bool visible)
{
    // existing() throws when no element has the name; otherwise every element of it changes.
    const auto found = existing(elements(name), t_.name, QStringLiteral("element"), name);
    for (Element *e : found)
        e->visible = visible;
}

bool Document::isVisible(const QString &name) const
{
    const auto found = existing(elements(name), t_.name, QStringLiteral("element"), name);
    // The first element found, in band order, answers for all of that name.
    return found.front()->visible;
}

void Document::setFill(const QString &name, const QColor &colour)
{
    // The word "box" only shapes the error message; any element of that name other than a field or
    // mark gets the colour.
    const auto found = existing(elements(name), t_.name, QStringLiteral("box"), name);
    for (Element *e : found)
        e->fill = colour;
}

QColor Document::fill(const QString &name) const
{
    const auto found = existing(elements(name), t_.name, QStringLiteral("box"), name);
    return found.front()->fill;
}

namespace {
bool crossBox(const Element *e)
{
    return e->kind == ElementKind::Tick && e->markStyle == MarkStyle::Cross;
}
}  // namespace

// True only when every element of the name is a cross-style tick; an unknown name throws rather
// than returning false.
bool Document::isCrossBox(const QString &name) const
{
    const auto found = existing(elements(name), t_.name, QStringLiteral("box"), name);
    return std::all_of(found.begin(), found.end(), crossBox);
}

void Document::setCrossed(const QString &name, bool crossed)
{
    const auto found = elements(name);
    // A name mixing cross boxes with other elements throws as if unknown, so no element of it is
    // half set.
    if (found.empty() || !std::all_of(found.begin(), found.end(), crossBox))
        unknown(t_.name, QStringLiteral("cross box"), name);
    for (Element *e : found)
        e->crossed = crossed;
}

bool Document::isCrossed(const QString &name) const
{
    if (!isCrossBox(name))
        unknown(t_.name, QStringLiteral("cross box"), name);
    return elements(name).front()->crossed;
}

// The name must belong to at least one signature slot or bound image; the picture is kept in
// images_ by name, not on the element, and layout reads it from there.
void Document::setImage(const QString &name, const QImage &image)
{
    bool found = false;
    for (const Element *e : elements(name))
        found = found || e->kind == ElementKind::Signature || e->kind == ElementKind::BoundImage;
    if (!found)
        unknown(t_.name, QStringLiteral("image slot"), name);
    // Removing the entry makes image() return a default, null QImage again.
    if (image.isNull())
        images_.remove(name);
    else
        images_.insert(name, image);
}

QImage Document::image(const QString &name) const
{
    return images_.value(name);
}

// Raises above the highest z of every band: with z values 0, 3 and 5 the element gets 6, and a
// second call gives 7.
void Document::bringToFront(const QString &name)
{
    int top = 0;
    for (const Band &b : t_.bands)
        for (const Element &e : b.elements)
            top = std::max(top, e.z);
    const auto found = existing(elements(name), t_.name, QStringLiteral("element"), name);
    for (Element *e : found)
        e->z = top + 1;
}

int Document::zOrder(const QString &name) const
{
    const auto found = existing(elements(name), t_.name, QStringLiteral("element"), name);
    return found.front()->z;
}

void Document::setRows(ResultSet rows, int currentRow)
{
    // The rows move into a shared const object that the lambda captures, so copies of the
    // RowSource keep them alive.
    auto kept = std::make_shared<const ResultSet>(std::move(rows));
    setRows(RowSource{kept->columns, kept->size(),
                      [kept](int row, const QString &column) { return kept->value(row, column); }},
            currentRow);
}

void Document::setRows(RowSource rows, int currentRow)
{
    rows_ = std::move(rows);
    current_ = currentRow;
}

// Every cell is fetched through the source's value function on each call, so a computed source is
// evaluated in full.
ResultSet Document::rows() const
{
    ResultSet out;
    out.columns = rows_.columns;
    out.rows.reserve(size_t(rows_.count));
    for (int r = 0; r < rows_.count; ++r) {
        QVariantList row;
        for (const QString &column : rows_.columns)
            row << rows_.value(r, column);
        out.rows.push_back(std::move(row));
    }
    return out;
}

void Document::setAfterPrint(std::function<void()> action)
{
    afterPrint_ = std::move(action);
}

std::vector<Page> Document::layout(const RowProgress &progress) const
{
    FillState state;
    state.label = [this](const QString &name) { return labels_.value(name); };
    state.image = [this](const QString &name) { return images_.value(name); };
    // A negative row means the current row; any row outside 0 to count - 1 gives a null QVariant,
    // so a current_ past the end shows empty fields.
    state.value = [this](int row, const QString &column) {
        const int at = row < 0 ? current_ : row;
        return at >= 0 && at < rows_.count ? rows_.value(at, column) : QVariant();
    };
    state.rowCount = rows_.count;
    state.progress = progress;
    return layoutDocument(t_, state);
}

// Text comes from a fresh layout with the current labels and rows.
QString Document::text() const
{
    return readingText(layout());
}

bool Document::writePdf(const QString &path, QString *error, const RowProgress &progress) const
{
    // The same progress drives layout and writing; a stopped layout passes an empty page list to
    // writePdf.
    return report::writePdf(layout(progress), pdfInfo(title()), path, error, progress);
}

std::vector<QImage> Document::renderImages(double dpi) const
{
    std::vector<QImage> images;
    for (const Page &page : layout())
        images.push_back(renderPage(page, dpi));
    return images;
}

void Document::afterPrint()
{
    // Nothing runs when no action was set.
    if (!afterPrint_)
        return;
    showingDbErrors(afterPrint_);
}

// The user interface chooses preview or print from `action`; the after-print action runs when it
// reports a print.
bool Document::show(DocumentAction action)
{
    ShownFilledDocument shown(*this);
    const bool printed = ui().showDocument(shown, action);
    if (printed)
        afterPrint();
    return printed;
}

bool Document::preview()
{
    return show(DocumentAction::Preview);
}

bool Document::print()
{
    return show(DocumentAction::Print);
}

// Columns are the distinct Field names in band order.
ResultSet placeholderRows(const Template &t, int count)
{
    ResultSet rows;
    QStringList numbers;
    for (const Band &b : t.bands)
        for (const Element &e : b.elements)
            if (e.kind == ElementKind::Field && !rows.columns.contains(e.name)) {
                rows.columns << e.name;
                if (e.number)
                    numbers << e.name;
            }
    // Row i holds i × 1250000 in number columns and the column name plus i elsewhere: for i = 2 a
    // number column shows 2500000 and column "village" shows "village 2". qint64 keeps the product
    // from overflowing int.
    for (int i = 1; i <= count; ++i) {
        QVariantList row;
        for (const QString &c : rows.columns)
            row << (numbers.contains(c) ? QVariant(qint64(i) * 1250000) : QVariant(c + QLatin1Char(' ') + QString::number(i)));
        rows.rows.push_back(row);
    }
    return rows;
}

}  // namespace bv::report
