// What a template declares instead of a fill writing it: labels filled from a
// row, constant and marked table columns, records of two ruled lines, crossed
// tick boxes.
#include "fillsteps.h"
#include "helpers.h"
#include "templatecheck.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::report;
using namespace bv::test;

namespace {
// Every template in these tests is read through Template::fromJson from a raw JSON literal, so a
// template the reader rejects throws TemplateError from here, which is what
// ColumnsAndMarksAreCheckedWhenRead relies on.
Template parse(const char *json)
{
    return Template::fromJson(QByteArray(json), QStringLiteral("t"));
}

// The smallest stroked box holding a point.
const Primitive *boxAt(const Page &page, const QPointF &point)
{
    // Boxes nest, as a 4 mm mark box sits inside its 15 mm table cell, so the box with the least
    // area wins: for the point (127.5, 22) the cell 120..135 × 18..26 has area 120 and the mark
    // box 125.5..129.5 × 20..24 has area 16, so the mark box is returned. Unstroked boxes are
    // skipped, and nullptr comes back when no box holds the point.
    const Primitive *best = nullptr;
    for (const Primitive *p : primitives(page, Primitive::Kind::Box))
        if (p->stroke && p->rect.contains(point) &&
            (!best || p->rect.width() * p->rect.height() < best->rect.width() * best->rect.height()))
            best = p;
    return best;
}

void expectRect(const QRectF &r, double left, double top, double right, double bottom)
{
    // Each edge is compared on its own, in millimetres, with 0.01 of slack for the floating-point
    // arithmetic of layout.
    EXPECT_NEAR(r.left(), left, 0.01);
    EXPECT_NEAR(r.top(), top, 0.01);
    EXPECT_NEAR(r.right(), right, 0.01);
    EXPECT_NEAR(r.bottom(), bottom, 0.01);
}

std::vector<const Primitive *> linesWithin(const Page &page, const QRectF &area)
{
    // Collects the lines whose two ends both lie in the area widened by 0.01 mm on every side; a
    // crossed box's diagonals end exactly on its corners, and the widening keeps them counted when
    // arithmetic puts a corner a hair outside.
    std::vector<const Primitive *> out;
    for (const Primitive *p : primitives(page, Primitive::Kind::Line))
        if (area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p->line.p1()) &&
            area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p->line.p2()))
            out.push_back(p);
    return out;
}

// The label names exercise how a label finds its column: an exact name (rosta, prot_dat1), the
// same name with a trailing digit (rosta2, prot_no3), a trailing digit after a name that is itself
// a column (prot_dat12 takes prot_dat1, not prot_dat), labels inside a paragraph's runs, and
// moaven_omran, which no column matches. rosta2 and status_dat carry placeholder design text.
Template rowLetter()
{
    return parse(R"({"name": "row_letter", "page": {"size": "A5"}, "bands": [{"kind": "detail", "height": 80, "elements": [
        {"type": "label", "name": "rosta", "x": 0, "y": 0, "w": 40, "h": 7},
        {"type": "label", "name": "rosta2", "placeholder": "روستا", "x": 50, "y": 0, "w": 40, "h": 7},
        {"type": "label", "name": "prot_no3", "x": 0, "y": 8, "w": 40, "h": 7},
        {"type": "label", "name": "prot_dat1", "x": 50, "y": 8, "w": 40, "h": 7},
        {"type": "label", "name": "prot_dat12", "x": 0, "y": 16, "w": 40, "h": 7},
        {"type": "label", "name": "prot_mablagh", "number": true, "x": 50, "y": 16, "w": 40, "h": 7},
        {"type": "paragraph", "x": 0, "y": 24, "w": 128, "h": 7, "runs": [
          "مبلغ ", {"label": "prot_mablagh2", "number": true}, " ريال، مساحت ", {"label": "masahat"},
          " در ", {"label": "city"}]},
        {"type": "label", "name": "status_dat", "placeholder": "    /  /  ", "x": 0, "y": 32, "w": 40, "h": 7},
        {"type": "label", "name": "tamin_sal", "x": 50, "y": 32, "w": 40, "h": 7},
        {"type": "label", "name": "pic", "x": 0, "y": 40, "w": 40, "h": 7},
        {"type": "label", "name": "moaven_omran", "x": 50, "y": 40, "w": 40, "h": 7}]}]})");
}
}  // namespace

TEST(Declarations, LabelsAreFilledFromTheColumnsTheyAreNamedAfter)
{
    Document doc(rowLetter());
    // CITY in capitals still fills the label city, so names match without regard to case;
    // status_dat holds exactly its placeholder, tamin_sal is a null string, pic holds raw bytes,
    // and unused matches no label.
    const Row row{{"rosta", QStringLiteral("کلاته")},
                  {"prot_no", QStringLiteral("0812")},
                  {"prot_dat", QStringLiteral("1400/01/01")},
                  {"prot_dat1", QStringLiteral("1401/02/03")},
                  {"prot_mablagh", QStringLiteral("1250000.0000")},
                  {"masahat", 16.27},
                  {"CITY", QStringLiteral("نيشابور")},
                  {"status_dat", QStringLiteral("    /  /  ")},
                  {"tamin_sal", QVariant(QMetaType(QMetaType::QString))},
                  {"pic", QByteArray("\xff\xd8 picture")},
                  {"unused", QStringLiteral("x")}};
    // Returns the names of the labels it filled, sorted because the test fixes the set, not the
    // order. pic and moaven_omran are absent, while tamin_sal counts as filled even though its
    // value is null.
    QStringList filled = doc.fillFromRow(row);
    filled.sort();
    EXPECT_EQ(filled, (QStringList{"city", "masahat", "prot_dat1", "prot_dat12", "prot_mablagh", "prot_mablagh2",
                                   "prot_no3", "rosta", "rosta2", "status_dat", "tamin_sal"}));
    EXPECT_EQ(doc.label("rosta"), QStringLiteral("کلاته"));
    EXPECT_EQ(doc.label("rosta2"), QStringLiteral("کلاته"));
    EXPECT_EQ(doc.label("prot_no3"), QStringLiteral("0812"));  // text stays as stored
    EXPECT_EQ(doc.label("prot_dat1"), QStringLiteral("1401/02/03"));  // a column itself
    EXPECT_EQ(doc.label("prot_dat12"), QStringLiteral("1401/02/03"));  // its second copy
    // The label is marked number, so the stored text "1250000.0000" loses its zero fraction;
    // prot_no3 has no such mark and keeps "0812" with its leading zero.
    EXPECT_EQ(doc.label("prot_mablagh"), QStringLiteral("1250000"));
    EXPECT_EQ(doc.label("masahat"), QStringLiteral("16.27"));
    EXPECT_EQ(doc.label("city"), QStringLiteral("نيشابور"));
    EXPECT_EQ(doc.label("tamin_sal"), QString());  // null
    // A byte-array value is not written into the label, which keeps showing its own name, just as
    // moaven_omran does with no column to fill it.
    EXPECT_EQ(doc.label("pic"), QStringLiteral("pic"));  // pictures are not text
    EXPECT_EQ(doc.label("moaven_omran"), QStringLiteral("moaven_omran"));
    // The paragraph joins its literal runs with the three labels filled inside it, prot_mablagh2
    // formatted as a number like prot_mablagh.
    EXPECT_TRUE(doc.text().contains(QStringLiteral("مبلغ 1250000 ريال، مساحت 16.27 در نيشابور")));

    // The check of filled documents names what still shows design text.
    const ::testing::AssertionResult unfilled = fullyFilled(doc);
    EXPECT_FALSE(unfilled);
    const std::string why = unfilled.message();
    EXPECT_NE(why.find("status_dat"), std::string::npos) << why;
    EXPECT_NE(why.find("moaven_omran"), std::string::npos) << why;
    EXPECT_NE(why.find("pic"), std::string::npos) << why;
    EXPECT_EQ(why.find("rosta"), std::string::npos) << why;
    // Clearing pic to an empty string counts as filled, so after these two calls only status_dat
    // remains.
    doc.setLabel("moaven_omran", QStringLiteral("حسن کريمي"));
    doc.setLabel("pic", QString());
    EXPECT_FALSE(fullyFilled(doc));
    // The second argument lists labels excused from the check; excusing a name the template lacks
    // makes the check fail rather than be ignored.
    EXPECT_TRUE(fullyFilled(doc, {"status_dat"}));
    EXPECT_FALSE(fullyFilled(doc, {"status_dat", "no_such_label"}));
    // A label showing another label's name is not filled either.
    doc.setLabel("rosta2", QStringLiteral("rosta"));
    EXPECT_FALSE(fullyFilled(doc, {"status_dat"}));
    // A hidden label shows nothing.
    doc.setLabel("rosta2", QStringLiteral("روستا"));
    EXPECT_FALSE(fullyFilled(doc, {"status_dat"}));
    // Hiding rosta2 removes it from the check even though it shows its placeholder again.
    doc.setVisible("rosta2", false);
    EXPECT_TRUE(fullyFilled(doc, {"status_dat"}));
}

TEST(Declarations, ConstantColumnsAndMarksFromTheRow)
{
    // Six columns laid leftwards from the right margin at 200 mm: رديف 190..200, نام 150..190,
    // واحد 135..150, the fill mark 120..135, the cross mark 105..120 and the unstyled mark
    // 95..105. واحد holds constant text, and each mark column compares the anjam or ok field with
    // one value or a list.
    Document doc(parse(R"({"name": "marks", "bound": true, "page": {"size": "A4"},
      "table": {"headerHeight": 8, "rowHeight": 8, "columns": [
        {"title": "رديف", "rowNumber": true, "width": 10},
        {"title": "نام", "field": "name", "width": 40},
        {"title": "واحد", "text": "هکتار", "width": 15},
        {"title": "انجام شده", "mark": {"field": "anjam", "equals": "1", "style": "fill"}, "width": 15},
        {"title": "انجام نشده", "mark": {"field": "anjam", "equals": ["2", "3"], "style": "cross"}, "width": 15},
        {"title": "تاييد", "mark": {"field": "ok", "equals": "بلي"}, "width": 10}]},
      "bands": [{"kind": "columnHeader", "table": true, "height": 8},
                {"kind": "detail", "table": true, "height": 8}]})"));
    ResultSet rows;
    rows.columns = {"name", "anjam", "ok"};
    // anjam is the integer 1 in the first row yet equals "1", so values are compared as text; the
    // second row's "2" is in the cross mark's list, and the third row's nulls match no mark.
    rows.rows = {{QStringLiteral("الف"), 1, QStringLiteral("بلي")},
                 {QStringLiteral("ب"), QStringLiteral("2"), QStringLiteral("خير")},
                 {QStringLiteral("ج"), QVariant(), QVariant()}};
    doc.setRows(rows);
    const std::vector<Page> pages = doc.layout();
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    // Columns from the right margin (200 mm) leftwards; rows under an 8 mm header.
    const auto unit = findText(page, QStringLiteral("هکتار"));
    ASSERT_EQ(unit.size(), 3u);
    // The constant text repeats on all three rows, centred at 142.5 mm in the واحد cells 18..26,
    // 26..34 and 34..42.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(unit[i]->rect.center().x(), 142.5, 0.01);
        expectRect(boxAt(page, unit[i]->rect.center())->rect, 135, 18 + 8 * i, 150, 26 + 8 * i);
    }
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        // Rows start under the 8 mm header at 18 mm and are 8 mm tall, so row r is centred at 22 +
        // 8r: 22, 30 and 38.
        const double middle = 22 + 8 * r;
        // The filled box: outlined on every row, black on the row that equals "1".
        const Primitive *fill = boxAt(page, QPointF(127.5, middle));
        ASSERT_TRUE(fill);
        // The mark box is 4 mm square, centred in its cell: 127.5 ± 2 across and middle ± 2 down.
        expectRect(fill->rect, 125.5, middle - 2, 129.5, middle + 2);
        EXPECT_EQ(fill->fill, r == 0 ? QColor(Qt::black) : QColor());
        // The crossed box: its diagonals on the row whose value is one of "2", "3".
        const Primitive *cross = boxAt(page, QPointF(112.5, middle));
        ASSERT_TRUE(cross);
        expectRect(cross->rect, 110.5, middle - 2, 114.5, middle + 2);
        // The cross box has no fill on any row; crossing draws two lines inside it instead.
        EXPECT_FALSE(cross->fill.isValid());
        EXPECT_EQ(linesWithin(page, cross->rect).size(), r == 1 ? 2u : 0u);
    }
    // A mark column with no style shows a "*", here only on the first row, where ok equals its
    // value, centred in the 95..105 column at x 100 and on that row's middle, 22.
    const auto stars = findText(page, QStringLiteral("*"));
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NEAR(stars[0]->rect.center().x(), 100, 0.01);
    EXPECT_NEAR(stars[0]->rect.center().y(), 22, 0.01);
    // The title appears only in the header, so a mark column writes no value text of its own in
    // the rows.
    EXPECT_EQ(findText(page, QStringLiteral("تاييد")).size(), 1u);

    // A mark outside a table, on the current row.
    Document single(parse(R"({"bands": [{"kind": "detail", "height": 10, "elements": [
        {"type": "mark", "field": "typ", "equals": "حقيقي", "style": "cross", "x": 0, "y": 0, "w": 5, "h": 5},
        {"type": "mark", "field": "typ", "equals": "حقوقي", "style": "cross", "x": 10, "y": 0, "w": 5, "h": 5}]}]})"));
    ResultSet contractor;
    contractor.columns = {"typ"};
    contractor.rows = {{QStringLiteral("حقوقي")}};
    single.setRows(contractor);
    const Page one = single.layout().at(0);
    EXPECT_TRUE(linesWithin(one, QRectF(195, 10, 5, 5)).empty());
    EXPECT_EQ(linesWithin(one, QRectF(185, 10, 5, 5)).size(), 2u);
}

TEST(Declarations, ColumnsAndMarksAreCheckedWhenRead)
{
    // This column has a title and a width but nothing to show in its cells.
    EXPECT_THROW(parse(R"({"table": {"columns": [{"title": "x", "width": 10}]}, "bands": []})"), TemplateError);
    EXPECT_THROW(parse(R"({"table": {"columns": [{"title": "x", "field": "a", "text": "b", "width": 10}]}, "bands": []})"),
                 TemplateError);  // two contents in one cell
    EXPECT_THROW(parse(R"({"table": {"columns": [{"title": "x", "mark": {"field": "a"}, "width": 10}]}, "bands": []})"),
                 TemplateError);  // a mark without its values
    // tick is not a mark style the reader takes; fill, cross and no style at all appear in the
    // test above.
    EXPECT_THROW(parse(R"({"table": {"columns": [{"title": "x", "mark": {"field": "a", "equals": "1", "style": "tick"},
        "width": 10}]}, "bands": []})"),
                 TemplateError);
    EXPECT_THROW(parse(R"({"table": {"columns": [{"title": "x", "field": "a", "width": 10}],
        "secondLine": [{"column": "b", "field": "c"}]}, "bands": []})"),
                 TemplateError);  // under a column the table lacks
    // A tick element's style "star" is refused; cross and the default style appear in
    // CrossedTickBoxes.
    EXPECT_THROW(parse(R"({"bands": [{"kind": "detail", "height": 10, "elements": [
        {"type": "tick", "name": "t", "style": "star", "x": 0, "y": 0, "w": 5, "h": 5}]}]})"),
                 TemplateError);
    EXPECT_THROW(parse(R"({"bands": [{"kind": "detail", "height": 10, "elements": [
        {"type": "mark", "equals": "1", "x": 0, "y": 0, "w": 5, "h": 5}]}]})"),
                 TemplateError);  // a mark reading no column
}

TEST(Declarations, ARecordOfTwoRuledLines)
{
    // Three columns from 200 mm: رديف 190..200, نام 130..190 and مبلغ 100..130. The second line
    // starts under نام and spans two columns, so it covers 100..190 and shows the sayer field
    // under the name and the amount.
    Document doc(parse(R"({"name": "two_lines", "bound": true, "page": {"size": "A4"},
      "table": {"headerHeight": 8, "rowHeight": 7, "columns": [
        {"title": "رديف", "rowNumber": true, "width": 10},
        {"title": "نام", "field": "name", "width": 60, "align": "right"},
        {"title": "مبلغ", "field": "amount", "width": 30, "number": true}],
        "secondLine": [{"column": "name", "span": 2, "field": "sayer", "title": "توضيحات", "align": "right"}]},
      "bands": [{"kind": "columnHeader", "table": true, "height": 8},
                {"kind": "detail", "table": true, "height": 7}]})"));
    ResultSet rows;
    rows.columns = {"name", "amount", "sayer"};
    rows.rows = {{QStringLiteral("الف"), 1000, QStringLiteral("شرح يک")},
                 {QStringLiteral("ب"), 2000, QString(QStringLiteral("شرح طولاني ")).repeated(20)},
                 {QStringLiteral("ج"), 3000, QStringLiteral("شرح سه")}};
    // The second record's description repeats one phrase 20 times so that it must wrap within the
    // 90 mm of the second line.
    doc.setRows(rows);
    const Page page = doc.layout().at(0);

    // The header's titles on two lines; the row number's title over both.
    expectRect(boxAt(page, findText(page, QStringLiteral("نام")).at(0)->rect.center())->rect, 130, 10, 190, 18);
    // The header is 8 mm per line: the first line's titles 10..18, the second line's title 18..26,
    // and the row number's title over both, 10..26.
    expectRect(boxAt(page, findText(page, QStringLiteral("توضيحات")).at(0)->rect.center())->rect, 100, 18, 190, 26);
    expectRect(boxAt(page, findText(page, QStringLiteral("رديف")).at(0)->rect.center())->rect, 190, 10, 200, 26);

    // First record: its fields on the first line, the description under them.
    expectRect(boxAt(page, findText(page, QStringLiteral("الف")).at(0)->rect.center())->rect, 130, 26, 190, 33);
    expectRect(boxAt(page, findText(page, QStringLiteral("1000")).at(0)->rect.center())->rect, 100, 26, 130, 33);
    expectRect(boxAt(page, findText(page, QStringLiteral("شرح يک")).at(0)->rect.center())->rect, 100, 33, 190, 40);
    expectRect(boxAt(page, findText(page, QStringLiteral("1")).at(0)->rect.center())->rect, 190, 26, 200, 40);

    // Second record: a long description grows only its own line.
    const QRectF name2 = boxAt(page, findText(page, QStringLiteral("ب")).at(0)->rect.center())->rect;
    expectRect(name2, 130, 40, 190, 47);
    // Row number 2's cell covers the whole second record, so its height is the first line's 7 mm
    // plus the wrapped description, while the name cell stays 7 mm.
    const Primitive *number2 = boxAt(page, findText(page, QStringLiteral("2")).at(0)->rect.center());
    EXPECT_NEAR(number2->rect.top(), 40, 0.01);
    EXPECT_GT(number2->rect.height(), 20);  // the wrapped description is three lines at least
    const QRectF name3 = boxAt(page, findText(page, QStringLiteral("ج")).at(0)->rect.center())->rect;
    // The third record starts where the second's row-number cell ends.
    EXPECT_NEAR(name3.top(), number2->rect.bottom(), 0.01);
    // All 20 repetitions are in the document's text, so the description is wrapped, not cut.
    EXPECT_EQ(doc.text().count(QStringLiteral("طولاني")), 20);
}

TEST(Declarations, CrossedTickBoxes)
{
    // Two cross-style tick boxes and one with no style; on A5 they are placed leftwards from the
    // right margin at 138 mm.
    Document doc(parse(R"({"name": "crossed", "page": {"size": "A5"}, "bands": [{"kind": "detail", "height": 20, "elements": [
        {"type": "tick", "name": "yes", "style": "cross", "x": 0, "y": 2, "w": 5, "h": 5},
        {"type": "tick", "name": "no", "style": "cross", "x": 10, "y": 2, "w": 5, "h": 5},
        {"type": "tick", "name": "coloured", "x": 20, "y": 2, "w": 5, "h": 5}]}]})"));
    // isCrossBox tells which boxes take crossing; setCrossed on a default-style box, or isCrossBox
    // on an unknown name, throws TemplateError.
    EXPECT_TRUE(doc.isCrossBox("yes"));
    EXPECT_FALSE(doc.isCrossBox("coloured"));
    EXPECT_THROW(doc.setCrossed("coloured", true), TemplateError);
    EXPECT_THROW(doc.isCrossBox("missing"), TemplateError);

    // Under doneRule the value "2" crosses only the second listed box; the call with "1" below
    // crosses the first and clears the second, so a call sets both listed boxes, not only the
    // matching one.
    tick(doc, {"yes", "no"}, QStringLiteral("2"), doneRule());
    EXPECT_FALSE(doc.isCrossed("yes"));
    EXPECT_TRUE(doc.isCrossed("no"));
    Page page = doc.layout().at(0);
    // A5 is 148 mm wide: "yes" lies at 133..138 mm, "no" at 123..128 mm, 12 mm down.
    const Primitive *no = boxAt(page, QPointF(125.5, 14.5));
    ASSERT_TRUE(no);
    expectRect(no->rect, 123, 12, 128, 17);
    const auto diagonals = linesWithin(page, no->rect);
    ASSERT_EQ(diagonals.size(), 2u);
    // The first diagonal runs top-left to bottom-right and the second top-right to bottom-left,
    // both black.
    EXPECT_EQ(diagonals[0]->line, QLineF(no->rect.topLeft(), no->rect.bottomRight()));
    EXPECT_EQ(diagonals[1]->line, QLineF(no->rect.topRight(), no->rect.bottomLeft()));
    EXPECT_EQ(diagonals[0]->color, QColor(Qt::black));
    EXPECT_TRUE(linesWithin(page, QRectF(133, 12, 5, 5)).empty());
    // An uncrossed box is still drawn with its outline.
    EXPECT_TRUE(boxAt(page, QPointF(135.5, 14.5))->stroke);  // the empty box still shows

    tick(doc, {"yes", "no"}, QStringLiteral("1"), doneRule());
    page = doc.layout().at(0);
    EXPECT_EQ(linesWithin(page, QRectF(133, 12, 5, 5)).size(), 2u);
    EXPECT_TRUE(linesWithin(page, QRectF(123, 12, 5, 5)).empty());
    // The picture has ink on the diagonal's middle and none beside it.
    const QImage image = doc.renderImages(254).at(0);  // 10 pixels a millimetre
    EXPECT_LT(qGray(image.pixel(1355, 145)), 128);
    EXPECT_GT(qGray(image.pixel(1355, 130)), 200);
}
