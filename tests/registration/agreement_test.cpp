/*
 * Checks the eleven agreement page templates from several sides. It checks that the sabt menu list
 * names them in page order with their captions. Each loaded Document must lay out as one Letter
 * portrait page carrying the shared header and its own page number. The printed wording and
 * coefficient table must agree with the sabt_calc functions. The last test runs the render tool
 * whose path the BV_RENDER_TEMPLATE macro gives on every template and inspects the PDF it writes.
 * All tests index into the templateFiles list, whose order is the page order.
 */
#include "document.h"
#include "layout.h"
#include "sabt_agreement.h"
#include "sabt_calc.h"
#include "templatecheck.h"

#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;

namespace {
// The templates of the pages, in page order.
const QStringList templateFiles = {"sabt_gh1.json", "sabt_gh2.json", "sabt_gh3.json",  "sabt_gh4.json",
                                   "sabt_gh5.json", "sabt_gh6.json", "sabt_gh7.json",  "sabt_gh8.json",
                                   "sabt_gh9.json", "sabt_gh10.json", "sabt_gh11.json"};
}  // namespace

TEST(AgreementPages, MenuNamesElevenTemplatesInPageOrder)
{
    // The sizes must agree before agreementPages() is indexed by i, and ASSERT ends the test on a
    // mismatch so the loop never reads past the end.
    ASSERT_EQ(sabt::agreementPages().size(), size_t(templateFiles.size()));
    for (int i = 0; i < templateFiles.size(); ++i) {
        // templateName carries no extension, so ".json" is added before comparing with the file
        // list.
        EXPECT_EQ(sabt::agreementPages()[size_t(i)].templateName + ".json", templateFiles[i]);
        // The ":/" prefix looks the file up in the Qt resource system, so each template must be
        // compiled into the resources, not just present on disk.
        EXPECT_TRUE(QFile::exists(":/templates/" + templateFiles[i])) << templateFiles[i].toStdString();
    }
    // Indexes 1 and 10 are the second and last pages; their captions are spot-checked as written,
    // including their exact spelling.
    EXPECT_EQ(sabt::agreementPages()[1].caption, QStringLiteral("صفح2-مبلغ موافقتنامه و شرايط پرداخت"));
    EXPECT_EQ(sabt::agreementPages()[10].caption, QStringLiteral("صفحه11-شيوه نامه"));
}

TEST(AgreementPages, EachIsOneLetterPageWithTheCommonHeaderAndNoLabels)
{
    for (int i = 0; i < templateFiles.size(); ++i) {
        const QString name = sabt::agreementPages()[size_t(i)].templateName;
        SCOPED_TRACE(name.toStdString());
        const report::Document doc = report::Document::load(name);
        EXPECT_TRUE(doc.labelNames().isEmpty());
        EXPECT_TRUE(test::fullyFilled(doc));
        const std::vector<report::Page> pages = doc.layout();
        // ASSERT rather than EXPECT because pages.front() below would be invalid on an empty
        // layout.
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages.front().pageLayout.pageSize().id(), QPageSize::Letter);
        EXPECT_EQ(pages.front().pageLayout.orientation(), QPageLayout::Portrait);
        // simplified() collapses whitespace runs, so phrases broken across lines still match; the
        // title is simplified too for the same reason.
        const QString text = doc.text().simplified();
        EXPECT_TRUE(text.contains(sabt::agreementTitle.simplified()));
        EXPECT_TRUE(text.contains(sabt::agreementSubtitle));
        // The page number is i + 1, so the third template (i = 2) must read "صفحه 3 از 11".
        EXPECT_TRUE(text.contains(QStringLiteral("صفحه %1 از 11").arg(i + 1)));
        // Every page's header says whose agreement it is, with the document code and revision.
        EXPECT_TRUE(text.contains(QStringLiteral("کد مدرک")));
        EXPECT_TRUE(text.contains(QStringLiteral("شماره بازنگري")));
    }
}

TEST(AgreementPages, ContentFollowsTheArticles)
{
    // Loads a template by name and returns its whitespace-collapsed text, shared by the content
    // checks below.
    const auto textOf = [](const char *name) { return report::Document::load(QString::fromLatin1(name)).text().simplified(); };
    const QString coefficients = textOf("sabt_gh3");
    // Page 3 must print all four coefficient figures.
    for (const char *figure : {"1.05", "1.15", "1.25", "1.40"})
        EXPECT_TRUE(coefficients.contains(QString::fromLatin1(figure))) << figure;
    EXPECT_TRUE(coefficients.contains(QStringLiteral("14 (چهارده) روز")));
    const QString layers = textOf("sabt_gh11");
    // The last page must name each of these drawing layers.
    for (const char *layer : {"PLAN", "DIM", "NUMBER", "AREA", "WALL"})
        EXPECT_TRUE(layers.contains(QString::fromLatin1(layer))) << layer;
    EXPECT_TRUE(layers.contains(QStringLiteral("دو بعدي")));
    EXPECT_TRUE(textOf("sabt_gh6").contains(QStringLiteral("(100%)")));
    EXPECT_TRUE(textOf("sabt_gh9").contains(QStringLiteral("نسخه چهارم")));
}

TEST(AgreementPages, CoefficientPagePrintsTheBandsTheEstimateApplies)
{
    const std::vector<report::Page> pages = report::Document::load(QStringLiteral("sabt_gh3")).layout();
    ASSERT_EQ(pages.size(), 1u);
    // Returns the rectangle of every text primitive whose first line equals text exactly; an exact
    // match keeps "5" from matching inside "15".
    const auto cells = [&](const QString &text) {
        std::vector<QRectF> found;
        for (const report::Primitive &p : pages.front().items)
            if (p.kind == report::Primitive::Kind::Text && !p.lines.empty() && p.lines.front().text == text)
                found.push_back(p.rect);
        return found;
    };
    // Each band's row shows beside it the coefficient the estimate computes inside the band.
    const std::vector<std::pair<QString, QString>> bands = {
        {QStringLiteral("کمتر از 5"), sabt::smallnessCoefficient("4.99")},
        {QStringLiteral("5 تا کمتر از 10"), sabt::smallnessCoefficient("5")},
        {QStringLiteral("10 تا کمتر از 15"), sabt::smallnessCoefficient("14.99")},
        {QStringLiteral("15 تا کمتر از 20"), sabt::smallnessCoefficient("15")},
        {QStringLiteral("بيشتر از 0 و کمتر از 15"), *sabt::densityCoefficient("100", "10")},
        {QStringLiteral("بيشتر از 16 و کمتر از 22"), *sabt::densityCoefficient("200", "10")},
        {QStringLiteral("بيشتر از 22"), *sabt::densityCoefficient("300", "10")},
    };
    // Each coefficient is computed from a point inside its band: 4.99 lies under 5, and 100
    // parcels on 10 gives 10 a hectare, inside 0 to 15, while 200 and 300 give 20 and 30. So the
    // page and sabt_calc must agree.
    for (const auto &[band, coefficient] : bands) {
        SCOPED_TRACE(band.toStdString());
        const std::vector<QRectF> caption = cells(band);
        ASSERT_EQ(caption.size(), 1u);
        int beside = 0;
        // Counts cells holding the coefficient whose centre is within 1 unit of the caption's
        // height and whose right edge is at or left of the caption's left edge. Exactly one must
        // qualify, so a figure repeated elsewhere on the page does not count unless it sits on
        // this row.
        for (const QRectF &value : cells(coefficient))
            beside += std::abs(value.center().y() - caption.front().center().y()) < 1 && value.right() <= caption.front().left() + 1;
        EXPECT_EQ(beside, 1) << coefficient.toStdString();
    }
}

TEST(AgreementPages, RenderToolWritesOneLetterPortraitPage)
{
    // The temporary directory and the PDFs in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    for (const QString &file : templateFiles) {
        // chopped(5) drops the ".json" extension, leaving the template name the tool takes.
        const QString name = file.chopped(5);
        const QString pdf = dir.filePath(name + ".pdf");
        QProcess p;
        p.start(QStringLiteral(BV_RENDER_TEMPLATE), {name, "--pdf", pdf});
        // A 60-second limit; ASSERT stops the test if the tool hangs or fails to start.
        ASSERT_TRUE(p.waitForFinished(60000)) << name.toStdString();
        ASSERT_EQ(p.exitCode(), 0) << name.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Latin-1 maps each byte to one character, so the binary PDF can be searched with regular
        // expressions.
        const QString content = QString::fromLatin1(f.readAll());
        // "/Type /Page" followed by anything but "s" counts page objects while skipping the "/Type
        // /Pages" tree node, so the PDF must hold exactly one page.
        EXPECT_EQ(content.count(QRegularExpression("/Type\\s*/Page[^s]")), 1) << name.toStdString();
        // A MediaBox of 612 by 792 points is US Letter, width before height, so portrait; the
        // optional ".0" accepts either way of writing the numbers.
        EXPECT_TRUE(content.contains(QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+612(\\.0+)?\\s+792(\\.0+)?\\s*\\]")))
            << name.toStdString();
    }
}
