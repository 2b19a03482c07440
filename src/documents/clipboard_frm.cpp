/*
 * Builds the right-to-left clipboard window and uses it as a pass-through. copyLetterText fills
 * the memo with a document's laid-out text and at once calls copyAndExit, which hands the memo's
 * whole text to the user interface's clipboard and hides the window, so the window need never be
 * shown.
 */
#include "clipboard_frm.h"

#include "document.h"
#include "interaction.h"
#include "widgets.h"
#include "windows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv::report {

clipboard_frm::clipboard_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("clipboard_frm"));
    setWindowTitle(QStringLiteral("Clipboard"));
    setLayoutDirection(Qt::RightToLeft);
    heading = new QLabel(QStringLiteral("حافظه موقت"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setLayoutDirection(Qt::RightToLeft);
    copy_btn = pushButton(QStringLiteral("Copy and Exit"), this, [this] { copyAndExit(); });
    columnOf({heading, grown(Memo1), copy_btn}, this);
}

void clipboard_frm::copyAndExit()
{
    Memo1->selectAll();
    ui().setClipboardText(Memo1->toPlainText());
    hide();
}

void copyLetterText(const Document &doc)
{
    clipboard_frm &window = windows::get<clipboard_frm>();
    window.Memo1->clear();
    QString text = doc.text();
    // A single trailing newline is dropped, so the pasted text does not end in an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    window.Memo1->setPlainText(text);
    window.copyAndExit();
}

}  // namespace bv::report
