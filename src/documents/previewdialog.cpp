/*
 * A modal window that holds the laid-out pages and a printer of its own. The preview widget asks
 * for drawing through paintRequested and gets it from printPages in preview mode, so it never lays
 * the document out again. Its buttons move between pages, zoom, open printer set-up, print or save
 * a PDF. The page label is refreshed when the preview changes and after each move. printed_ is set
 * only when a print goes to paper rather than to a file.
 */
#include "previewdialog.h"

#include "document.h"
#include "interaction.h"
#include "longwork.h"
#include "painter.h"
#include "widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv::report {

// Lays the document out now and hands the pages to the other constructor.
PreviewDialog::PreviewDialog(const Document &doc, QWidget *parent) : PreviewDialog(doc, doc.layout(), parent) {}

PreviewDialog::PreviewDialog(const Document &doc, std::vector<Page> pages, QWidget *parent)
    : QDialog(parent), doc_(doc), pages_(std::move(pages)), printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(QStringLiteral("پيش نمايش - ") + doc.title());
    setLayoutDirection(Qt::RightToLeft);
    // The printer gets the template's paper before the preview widget is made on it.
    setUpPrinter(printer_, doc.layoutTemplate().page, doc.title());

    auto button = [this](const QString &text, std::function<void()> onClick) {
        QPushButton *b = pushButton(text, this, std::move(onClick));
        // Otherwise a button with focus would become the default and be pressed by Enter.
        b->setAutoDefault(false);
        return b;
    };
    first_btn = button(QStringLiteral("صفحه اول"), [this] { showPage(1); });
    // showPage clamps the number, so "previous" on page 1 stays on page 1.
    prev_btn = button(QStringLiteral("صفحه قبل"), [this] { showPage(currentPage() - 1); });
    next_btn = button(QStringLiteral("صفحه بعد"), [this] { showPage(currentPage() + 1); });
    last_btn = button(QStringLiteral("صفحه آخر"), [this] { showPage(pageCount()); });
    zoomin_btn = button(QStringLiteral("بزرگنمايي"), [this] { preview->zoomIn(); });
    zoomout_btn = button(QStringLiteral("کوچکنمايي"), [this] { preview->zoomOut(); });
    fitwidth_btn = button(QStringLiteral("عرض صفحه"), [this] { preview->fitToWidth(); });
    setup_btn = button(QStringLiteral("تنظيم چاپگر"), [this] { printerSetup(); });
    print_btn = button(QStringLiteral("چاپ"), [this] { printDocument(); });
    pdf_btn = button(QStringLiteral("ذخيره PDF"), [this] { savePdf(); });
    close_btn = button(QStringLiteral("بستن"), [this] { reject(); });
    page_lbl = new QLabel(this);

    preview = new QPrintPreviewWidget(&printer_, this);
    // The preview widget lays pages out left to right; pages read in their own order.
    preview->setLayoutDirection(Qt::LeftToRight);
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) {
                // Every repaint of the preview draws the stored pages_ through printPages in
                // preview mode, under withProgress.
                withProgress(layoutWork, false, this, [&](const RowProgress &progress) {
                    return printPages(*printer, pages_, true, progress);
                });
            });
    connect(preview, &QPrintPreviewWidget::previewChanged, this, &PreviewDialog::updatePageLabel);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(print_btn), static_cast<QWidget *>(pdf_btn),
                       static_cast<QWidget *>(setup_btn), static_cast<QWidget *>(first_btn),
                       static_cast<QWidget *>(prev_btn), static_cast<QWidget *>(page_lbl),
                       static_cast<QWidget *>(next_btn), static_cast<QWidget *>(last_btn),
                       static_cast<QWidget *>(zoomin_btn), static_cast<QWidget *>(zoomout_btn),
                       static_cast<QWidget *>(fitwidth_btn)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close_btn);
    columnOf({bar, grown(preview)}, this);


    resize(1000, 800);
    // updatePreview makes the widget emit paintRequested and draw the pages.
    preview->updatePreview();
    updatePageLabel();
}

int PreviewDialog::currentPage() const
{
    return preview->currentPage();
}

void PreviewDialog::showPage(int page)
{
    // std::max keeps the upper bound at least 1, so the clamp's bounds stay valid with no pages: 0
    // becomes 1.
    preview->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updatePageLabel();
}

void PreviewDialog::updatePageLabel()
{
    page_lbl->setText(QStringLiteral("صفحه %1 از %2").arg(currentPage()).arg(pageCount()));
}

void PreviewDialog::printerSetup()
{
    QPageSetupDialog dialog(&printer_, this);
    // The preview is drawn again so that it shows the new printer settings.
    if (ui().execDialog(dialog) == QDialog::Accepted)
        preview->updatePreview();
}

void PreviewDialog::printDocument()
{
    QPrintDialog dialog(&printer_, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // Limits the range the dialog accepts to the pages that exist.
    dialog.setMinMax(1, pageCount());
    if (ui().execDialog(dialog) != QDialog::Accepted)
        return;
    // Whatever the dialog offered, each page keeps its own paper and orientation.
    if (!withProgress(printWork, false, this,
                      [&](const RowProgress &progress) { return printPages(printer_, pages_, false, progress); })) {
        ui().message(printFailedMessage(), MessageKind::Error);
        return;
    }
    // A print to a file is a saved PDF, not paper.
    printed_ = printed_ || !printsToFile(printer_);
}

void PreviewDialog::savePdf()
{
    const QString path =
        ui().saveFileName(QStringLiteral("ذخيره PDF"), doc_.pdfFileName(), QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    QString error;
    const bool written = withProgress(pdfWork, true, this, [&](const RowProgress &progress) {
        return writePdf(pages_, pdfInfo(doc_.title()), path, &error, progress);
    });
    // A stopped writing leaves writingCancelled in error and is not shown as an error.
    if (!written && error != writingCancelled)
        ui().message(error, MessageKind::Error);
}

}  // namespace bv::report
