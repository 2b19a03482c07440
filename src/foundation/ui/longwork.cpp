#include "longwork.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace bv {

LongWork::LongWork(const QString &caption, bool cancellable, QWidget *parent, int shownAfter)
    : caption_(caption), cancellable_(cancellable), parent_(parent), shownAfter_(shownAfter)
{
    clock_.start();
}

LongWork::~LongWork() = default;

bool LongWork::step(qint64 done, qint64 total)
{
    if (!dialog_ && clock_.elapsed() >= shownAfter_) {
        dialog_ = std::make_unique<QProgressDialog>(caption_, QString(), 0, 100, parent_);
        dialog_->setLayoutDirection(Qt::RightToLeft);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        if (cancellable_)
            dialog_->setCancelButtonText(QStringLiteral("انصراف"));
        dialog_->show();
    }
    if (!dialog_)
        return true;
    dialog_->setValue(total > 0 ? int(done * 100 / total) : 0);
    // The dialog paints and takes the cancel click between steps.
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

QString exportListShowingProgress(const ResultSet &rows, const Headings &headings, QWidget *parent,
                                  const QSet<QString> &moneyColumns)
{
    return withProgress(spreadsheetWork, true, parent, [&](const RowProgress &progress) {
        return exportList(sheetRows(rows), headings, moneyColumns, progress);
    });
}

}  // namespace bv
