/*
 * Collects documents and outputs them as one run. layout concatenates each document's pages and
 * reports progress once per document and once more at the end. writePdf and print build on that
 * layout, while preview runs each document's own preview. The title, the PDF file name and the
 * printer page setup come from the first document. After printing, firstPages maps the printed
 * pages back to documents so that only those with at least one printed page get afterPrint.
 */
#include "bundle.h"

#include "longwork.h"
#include "painter.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace bv::report {

void Bundle::add(Document doc)
{
    docs_.push_back(std::move(doc));
}

QString Bundle::title() const
{
    return docs_.empty() ? QString() : docs_.front().title();
}

std::vector<Page> Bundle::layout(const RowProgress &progress) const
{
    return layout(nullptr, progress);
}

// `firstPages` gets the 1-based first page of each document: documents of 3 and 2 pages give 1 and
// 4.
std::vector<Page> Bundle::layout(std::vector<int> *firstPages, const RowProgress &progress) const
{
    std::vector<Page> pages;
    for (size_t i = 0; i < docs_.size(); ++i) {
        // A progress callback that returns false cancels the layout, and an empty page list is
        // returned.
        if (progress && !progress(int(i), size()))
            return {};
        if (firstPages)
            firstPages->push_back(int(pages.size()) + 1);
        std::vector<Page> own = docs_[i].layout();
        std::move(own.begin(), own.end(), std::back_inserter(pages));
    }
    // The final call, with the count equal to the size, reports completion and may still cancel.
    if (progress && !progress(size(), size()))
        return {};
    return pages;
}

bool Bundle::writePdf(const QString &path, QString *error, const RowProgress &progress) const
{
    // The same progress callback drives both the layout and the writing.
    return report::writePdf(layout(progress), pdfInfo(title()), path, error, progress);
}

bool Bundle::savePdf()
{
    if (docs_.empty())
        return false;
    const QString path =
        ui().saveFileName(QStringLiteral("ذخيره PDF"), docs_.front().pdfFileName(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    QString error;
    if (withProgress(pdfWork, true, QApplication::activeWindow(),
                     [&](const RowProgress &progress) { return writePdf(path, &error, progress); }))
        return true;
    // A cancelled write leaves `error` as writingCancelled and shows no message.
    if (error != writingCancelled)
        ui().message(error, MessageKind::Error);
    return false;
}

int Bundle::preview()
{
    int printed = 0;
    for (Document &doc : docs_)
        printed += doc.preview() ? 1 : 0;
    return printed;
}

bool Bundle::print()
{
    if (docs_.empty())
        return false;
    std::vector<int> firstPages;
    const std::vector<Page> pages = withProgress(
        layoutWork, true, QApplication::activeWindow(),
        [&](const RowProgress &progress) { return layout(&firstPages, progress); });
    // Empty both when the layout was cancelled and when the documents yield no pages.
    if (pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, docs_.front().layoutTemplate().page, title());
    QPrintDialog dialog(&printer);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The selectable range runs from page 1 to the total page count.
    dialog.setMinMax(1, int(pages.size()));
    if (ui().execDialog(dialog) != QDialog::Accepted)
        return false;
    if (!withProgress(printWork, false, QApplication::activeWindow(),
                      [&](const RowProgress &progress) { return printPages(printer, pages, false, progress); })) {
        ui().message(printFailedMessage(), MessageKind::Error);
        return false;
    }
    // Printing to a file returns before any document's afterPrint runs.
    if (printsToFile(printer))
        return true;
    const QList<int> printed = pagesToPrint(printer, int(pages.size()));
    for (size_t i = 0; i < docs_.size(); ++i) {
        const int from = firstPages[i];
        // The last document ends at the total. With first pages 1 and 4 out of 5 pages, a print of
        // page 4 alone calls afterPrint only on the second document.
        const int to = i + 1 < docs_.size() ? firstPages[i + 1] - 1 : int(pages.size());
        if (std::any_of(printed.begin(), printed.end(), [&](int page) { return page >= from && page <= to; }))
            docs_[i].afterPrint();
    }
    return true;
}

}  // namespace bv::report
