#include "longwork.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressDialog>

namespace bv {

namespace {
// The progress window of work that cannot stop stays open when closed by its
// title bar or Escape: closing it would report the work cancelled.
class ProgressDialog : public QProgressDialog {
public:
    ProgressDialog(const QString &caption, bool cancellable, QWidget *parent)
        : QProgressDialog(caption, QString(), 0, 100, parent), cancellable_(cancellable)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (cancellable_)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }
    void reject() override
    {
        if (cancellable_)
            QProgressDialog::reject();
    }

private:
    bool cancellable_;
};
}  // namespace

LongWork::LongWork(const QString &caption, bool cancellable, QWidget *parent, int shownAfter)
    : caption_(caption), cancellable_(cancellable), parent_(parent), shownAfter_(shownAfter)
{
    clock_.start();
}

LongWork::~LongWork() = default;

bool LongWork::step(qint64 done, qint64 total)
{
    if (!dialog_ && clock_.elapsed() >= shownAfter_) {
        dialog_ = std::make_unique<ProgressDialog>(caption_, cancellable_, parent_);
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
    // An unknown total shows the work going on without a share done.
    dialog_->setMaximum(total > 0 ? 100 : 0);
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
