/*
 * Checks what documents produce as output. Written PDFs are read back with the poppler tools
 * pdftotext and pdfinfo. The render-template program is run as a child process, and its PDF page
 * sizes and PNG sizes are checked. Raster renders are scanned column by column to verify
 * right-to-left alignment and Arabic shaping. The preview dialog's PDF save is checked for its
 * title and metadata, along with record-key and file-name sanitising rules. Tests that need
 * pdftotext skip when it is absent, and the pdfinfo checks run only when pdfinfo is found.
 */
#include "filesafety.h"
#include "helpers.h"
#include "painter.h"
#include "previewdialog.h"
#include "scripted.h"
#include "session.h"
#include "templatecheck.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::report;
using namespace bv::test;

namespace {
int runRenderTemplate(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // BV_RENDER_TEMPLATE is a compile-time path to the program; its output is forwarded to the
    // test's own channels.
    p.start(QStringLiteral(BV_RENDER_TEMPLATE), args);
    // -1 marks a run that did not finish within 60 s, so it can never pass as exit code 0.
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitCode();
}

// Columns of a page image that hold dark pixels between rows y0 and y1.
std::pair<int, int> inkColumns(const QImage &image, const QRect &area)
{
    // Starting with left at the image width and right at -1 means an area without ink returns
    // right = -1. Callers check for that with ASSERT_GE.
    int left = image.width(), right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}
}  // namespace

TEST(Output, PdfHoldsTheFilledText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const Document doc = filledExtensionLetter();
    // tamdidDesignLabels are the labels allowed to keep their design text; all others must be
    // filled.
    EXPECT_TRUE(fullyFilled(doc, tamdidDesignLabels));
    const QString path = dir.filePath(QStringLiteral("letter.pdf"));
    QString error;
    ASSERT_TRUE(doc.writePdf(path, &error)) << error.toStdString();
    // A written file over 1000 bytes guards against an empty or truncated PDF.
    EXPECT_GT(QFileInfo(path).size(), 1000);
    // Arabic letters come out in their presentation forms.
    const QString text = pdfText(path).normalized(QString::NormalizationForm_KC);
    // The font draws the stored digits in Persian, and the PDF reads them so.
    EXPECT_TRUE(text.contains(QStringLiteral("۸۱۲۳"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("قرارداد"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("پارس"))) << text.toStdString();
    // The label's name must not reach the PDF, showing that its filled value replaced the
    // placeholder.
    EXPECT_FALSE(text.contains(QStringLiteral("peymankar"))) << text.toStdString();
    EXPECT_EQ(pdfPageSizes(path).size(), 1);
}

TEST(Output, RenderTemplateWritesThePaperOfEachTemplate)
{
    QTemporaryDir dir;
    const QString rep = dir.filePath(QStringLiteral("etebarat_rep.pdf"));
    // 45 rows and one label assignment in name=value form are passed on the command line.
    ASSERT_EQ(runRenderTemplate({QStringLiteral("etebarat_rep"), QStringLiteral("--pdf"), rep, QStringLiteral("--rows"),
                                 QStringLiteral("45"), QStringLiteral("rep_typ=نقشه برداري")}),
              0);
    const QList<QSizeF> repPages = pdfPageSizes(rep);
    ASSERT_GE(repPages.size(), 2);  // 45 rows do not fit on one landscape page
    for (const QSizeF &s : repPages) {
        // A4 landscape measures 841.9 × 595.3 points; a 1-point tolerance covers rounding.
        EXPECT_NEAR(s.width(), 841.9, 1.0);  // A4 landscape in points
        EXPECT_NEAR(s.height(), 595.3, 1.0);
    }
    const QString letter = dir.filePath(QStringLiteral("tamdid.pdf"));
    ASSERT_EQ(runRenderTemplate({QStringLiteral("tamdid_frm"), QStringLiteral("--pdf"), letter}), 0);
    const QList<QSizeF> letterPages = pdfPageSizes(letter);
    ASSERT_EQ(letterPages.size(), 1);
    EXPECT_NEAR(letterPages[0].width(), 419.5, 1.0);  // A5 portrait
    EXPECT_NEAR(letterPages[0].height(), 595.3, 1.0);

    const QString prefix = dir.filePath(QStringLiteral("checklist"));
    ASSERT_EQ(runRenderTemplate({QStringLiteral("frm_checklist"), QStringLiteral("--png"), prefix, QStringLiteral("--dpi"),
                                 QStringLiteral("50"), QStringLiteral("--rows"), QStringLiteral("3")}),
              0);
    const QImage page(prefix + QStringLiteral("-1.png"));
    // At 50 dpi, A4 is 210/25.4×50 ≈ 413.4 → 413 px wide and 297/25.4×50 ≈ 584.6 → 585 px high.
    // The first page is written as prefix-1.png.
    EXPECT_EQ(page.size(), QSize(qRound(210 / 25.4 * 50), qRound(297 / 25.4 * 50)));
    // An unknown template or an unknown label assignment must end the program with a non-zero
    // exit.
    EXPECT_NE(runRenderTemplate({QStringLiteral("no_such_template")}), 0);
    EXPECT_NE(runRenderTemplate({QStringLiteral("tamdid_frm"), QStringLiteral("no_such_label=1"), QStringLiteral("--pdf"),
                                 dir.filePath(QStringLiteral("x.pdf"))}),
              0);
}

TEST(Output, AlignmentHoldsForRightToLeftText)
{
    // "right" lands on the right even though the text runs right to left.
    Document doc(Template::fromJson(R"({"page": {"size": "A5"}, "bands": [{"kind": "detail", "height": 30, "elements": [
        {"type": "text", "text": "راست", "x": 0, "y": 0, "w": 128, "h": 8, "align": "right"},
        {"type": "text", "text": "چپ", "x": 0, "y": 10, "w": 128, "h": 8, "align": "left"},
        {"type": "text", "text": "وسط", "x": 0, "y": 20, "w": 128, "h": 8, "align": "center"}]}]})",
                                    QStringLiteral("align")));
    const double dpi = 100;
    const QImage image = doc.renderImages(dpi).at(0);
    // Converts millimetres to pixels at 100 dpi, truncating; for example 128 mm → 503 px. The
    // scanned areas are shifted 10 mm on both axes, where elements at x 0, y 0 are expected to
    // print.
    auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
    const auto right = inkColumns(image, QRect(px(10), px(10), px(128), px(8)));
    const auto left = inkColumns(image, QRect(px(10), px(20), px(128), px(8)));
    const auto centre = inkColumns(image, QRect(px(10), px(30), px(128), px(8)));
    ASSERT_GE(right.second, 0);
    ASSERT_GE(left.second, 0);
    ASSERT_GE(centre.second, 0);
    // The element spans 10 to 138 mm, so right-aligned ink must begin beyond 120 mm. Left-aligned
    // ink must end before 28 mm.
    EXPECT_GT(right.first, px(120));   // within the rightmost 18 mm
    EXPECT_LE(right.second, px(138) + 1);
    EXPECT_LT(left.second, px(28));    // within the leftmost 18 mm
    EXPECT_GE(left.first, px(10) - 1);
    // Centred ink must have its midpoint within 3 mm of 74 mm, the middle of the 10 to 138 mm
    // span.
    EXPECT_NEAR((centre.first + centre.second) / 2.0, px(74), px(3));
}

TEST(Output, PersianTextIsShapedNotDrawnLetterByLetter)
{
    // Joined letters draw one connected run: fewer ink gaps than isolated forms.
    Document joined(Template::fromJson(R"({"page": {"size": "A5"}, "bands": [{"kind": "detail", "height": 10, "elements": [
        {"type": "text", "text": "سلسبيل", "x": 0, "y": 0, "w": 128, "h": 10, "font": {"size": 20}}]}]})",
                                       QStringLiteral("joined")));
    Document apart(Template::fromJson(R"({"page": {"size": "A5"}, "bands": [{"kind": "detail", "height": 10, "elements": [
        {"type": "text", "text": "س ل س ب ي ل", "x": 0, "y": 0, "w": 128, "h": 10, "font": {"size": 20}}]}]})",
                                      QStringLiteral("apart")));
    auto runs = [](const QImage &image) {
        // Count horizontal ink runs along the columns of the text line.
        const double dpi = 100;
        // The text line lies between 10 and 20 mm, which is 39 to 78 px at 100 dpi.
        const int top = int(10 / 25.4 * dpi), bottom = int(20 / 25.4 * dpi);
        int count = 0;
        bool inInk = false;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = top; y < bottom && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 160;
            // A run is counted at each column where ink begins after a blank column; the threshold
            // here is grey below 160.
            if (ink && !inInk)
                ++count;
            inInk = ink;
        }
        return count;
    };
    const int joinedRuns = runs(joined.renderImages(100).at(0));
    const int apartRuns = runs(apart.renderImages(100).at(0));
    EXPECT_GE(joinedRuns, 1);
    // Shaped, joined letters must draw fewer separate ink runs than the same letters separated by
    // spaces.
    EXPECT_LT(joinedRuns, apartRuns);
}

TEST(Output, SavedPdfSaysWhatItIsAndWhoMadeIt)
{
    // The session is copied here and restored at the end, since author metadata comes from the
    // session's user fields.
    const Session before = session();
    session().karbar = QStringLiteral("maryam");
    session().nam = QStringLiteral("مريم احمدي");
    QTemporaryDir dir;
    const Document doc = filledExtensionLetter();
    EXPECT_EQ(doc.title(), QStringLiteral("تمديد قرارداد - 8123 کلاته"));

    PreviewDialog dialog(doc);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("پيش نمايش - تمديد قرارداد - 8123 کلاته"));
    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    // user().files supplies the path the save dialog returns, and suggestedNames records the names
    // it was offered.
    user().files = {path};
    dialog.pdf_btn->click();
    EXPECT_EQ(user().suggestedNames, QStringList{QStringLiteral("تمديد قرارداد - 8123 کلاته.pdf")});
    // Metadata is checked only when pdfinfo is installed; the save itself has already been
    // exercised.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString shown = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Title:\\s+تمديد قرارداد - 8123 کلاته\\n"))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Author:\\s+مريم احمدي\\n")))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Creator:\\s+Borvinat\\n")))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << shown.toStdString();
    }

    // A study names its contract by the consultant's number; a row without a
    // key leaves the document's caption alone, and the first key stays.
    Document study = Document::load(QStringLiteral("m_frm_tamdid"));
    // A row without the key field leaves the title at the template's caption.
    study.fillFromRow({{QStringLiteral("peymankar"), QStringLiteral("پارس")}});
    EXPECT_EQ(study.title(), QStringLiteral("نامه تمديد قرارداد"));
    study.fillFromRow({{QStringLiteral("moshaver_prot_no"), QStringLiteral(" 55/ب ")}, {QStringLiteral("rosta"), QStringLiteral("باغ")}});
    // The key is built from the trimmed prot number and the village. A later setRecordKeyFrom call
    // does not replace a key already set.
    study.setRecordKeyFrom({{QStringLiteral("rosta"), QStringLiteral("کلاته")}});
    EXPECT_EQ(study.recordKey(), QStringLiteral("55/ب باغ"));
    // The offered file name holds on any file system: no separators, no colon.
    Document form = Document::load(QStringLiteral("frm_checklist2"));
    form.setRecordKey(QStringLiteral("12/4 \"ده\" بالا"));
    const QString name = form.pdfFileName();
    // Slashes and quotes in the key become underscores in the offered file name.
    EXPECT_TRUE(name.startsWith(QStringLiteral("فرم 13_ چک ليست"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("12_4 _ده_ بالا.pdf"))) << name.toStdString();
    // A reserved device name gets an underscore prefix, trailing dots and spaces are stripped, and
    // a right-to-left override character becomes an underscore.
    EXPECT_EQ(safeFileName(QStringLiteral("con.txt")), QStringLiteral("_con.txt"));
    EXPECT_EQ(safeFileName(QStringLiteral("نامه. . ")), QStringLiteral("نامه"));
    EXPECT_EQ(safeFileName(QStringLiteral("a\u202Efdp.exe")), QStringLiteral("a_fdp.exe"));
    // 300 two-byte Arabic letters make 600 UTF-8 bytes; the safe name must be cut to 200 bytes or
    // fewer.
    EXPECT_LE(safeFileName(QString(300, QChar(0x0628))).toUtf8().size(), 200);
    session() = before;
}
