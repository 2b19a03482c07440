#pragma once
// The sign of life of work that can pass half a second: a progress dialog that
// appears only once the work has taken that long, with a cancel button where
// stopping leaves nothing half-written; elsewhere closing the dialog does nothing.
#include "xlsxexport.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace bv {

// The captions of the long work of lists and documents.
inline const QString spreadsheetWork = QStringLiteral("ساخت فايل اکسل");
inline const QString htmlWork = QStringLiteral("ساخت فايل HTML");
inline const QString layoutWork = QStringLiteral("آماده سازي صفحات");
inline const QString pdfWork = QStringLiteral("ساخت فايل PDF");
inline const QString printWork = QStringLiteral("چاپ صفحات");
inline const QString attachmentsWork = QStringLiteral("ذخيره ضمائم");

class LongWork {
public:
    static constexpr int shownAfterMs = 500;

    LongWork(const QString &caption, bool cancellable, QWidget *parent, int shownAfter = shownAfterMs);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // `done` of `total` steps are done (a total of 0: not known); false once
    // the clerk has cancelled work that can stop.
    bool step(qint64 done, qint64 total);
    // step() for work told by rows.
    RowProgress rows()
    {
        return [this](int done, int total) { return step(done, total); };
    }
    // The dialog, once shown; null before.
    QProgressDialog *dialog() const { return dialog_.get(); }

private:
    QString caption_;
    bool cancellable_;
    QWidget *parent_;
    int shownAfter_;
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// exportList() of rows a window has built, with the progress of a LongWork.
QString exportListShowingProgress(const ResultSet &rows, const Headings &headings, QWidget *parent,
                                  const QSet<QString> &moneyColumns = {});

// Runs `work`, handed the progress of a LongWork, and returns what it returns;
// the dialog is gone by then, before any message that follows.
template <typename Work>
auto withProgress(const QString &caption, bool cancellable, QWidget *parent, Work &&work)
{
    LongWork progress(caption, cancellable, parent);
    return work(progress.rows());
}

}  // namespace bv
