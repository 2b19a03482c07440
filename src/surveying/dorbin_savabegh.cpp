/*
 * Builds the instrument history dialog and stores one dated event each time the register button is
 * pressed. open checks the page rights and enables that button from the insert right. It then
 * calls prepare, which remembers the instrument id and empties the inputs, and shows the dialog.
 * browse only fills the read-only file name field. The file itself is read at registration, where
 * its extension and content go into the event before survey::addEvent writes it and saved is
 * emitted.
 */
#include "dorbin_savabegh.h"

#include "cameras.h"
#include "dateedit.h"
#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "pages.h"
#include "session.h"
#include "text.h"
#include "widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace bv {

dorbin_savabegh::dorbin_savabegh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dorbin_savabegh"));
    setWindowTitle(QStringLiteral("سوابق دوربين"));
    dat = new JalaliDateEdit(this);
    dat->setCaption(QStringLiteral("تاريخ"));
    cmt = new QLineEdit(this);
    // The comment field is bound to the cmt column of dorbin_pic through limitToColumn.
    limitToColumn(cmt, QStringLiteral("dorbin_pic"), QStringLiteral("cmt"));
    sharh = new QPlainTextEdit(this);
    Edit_filename = new QLineEdit(this);
    // Read-only, so the file name can only come from browse and is never typed.
    Edit_filename->setReadOnly(true);
    BitBtn1 = pushButton(QStringLiteral("Browse..."), this, [this] { browse(); });
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerEvent(); });
    auto *document = new QGroupBox(QStringLiteral("تصوير مستند"), this);
    rowOf({Edit_filename, BitBtn1}, document);
    formOf({{QStringLiteral("تاريخ"), dat}, {QStringLiteral("توضيحات"), cmt}, {QStringLiteral("شرح"), sharh},
            document, ins_btn}, this);
}

bool dorbin_savabegh::open(qint64 camera)
{
    std::optional<PageRights> rights;
    if (!readRights(QStringLiteral("dorbin"), rights))
        return false;
    // A missing rights row and a row without the view right are refused in the same way.
    if (!rights || !rights->view) {
        ui().message(noAccessMessage);
        return false;
    }
    // Without the insert right, register stays disabled, and registerEvent checks this state again
    // before storing.
    ins_btn->setEnabled(rights->insert);
    prepare(camera);
    ui().execDialog(*this);
    return true;
}

void dorbin_savabegh::prepare(qint64 camera)
{
    camera_ = camera;
    dat->setDate(emptyDateMask);
    cmt->clear();
    sharh->clear();
    Edit_filename->clear();
}

void dorbin_savabegh::browse()
{
    const QString path = ui().openFileName(QStringLiteral("Browse..."));
    if (!path.isEmpty())
        Edit_filename->setText(path);
}

bool dorbin_savabegh::registerEvent()
{
    // Refuses when prepare has not set an instrument (camera_ is still 0), when register is
    // disabled, or when acceptDates rejects the date.
    if (camera_ == 0 || !ins_btn->isEnabled() || !acceptDates({dat}))
        return false;
    // The attachment fields start empty and are filled below only when a file name is present.
    survey::CameraEvent event{typedText(dat), typedText(cmt), normalizeYeh(sharh->toPlainText()), {}, {}};
    if (!Edit_filename->text().isEmpty()) {
        QString error;
        // A file that cannot be read stops the registration with its error text, and nothing is
        // stored.
        const std::optional<StoredAttachment> file = survey::readDocumentFile(Edit_filename->text(), &error);
        if (!file) {
            ui().message(survey::unreadableFileMessage(error), MessageKind::Error);
            return false;
        }
        event.pictyp = file->extension;
        event.pic = file->content;
    }
    // On a database failure showingDbErrors reports it, and the typed inputs stay as they were so
    // the user can retry.
    if (!showingDbErrors([&] { survey::addEvent(dm().main(), camera_, event); }))
        return false;
    emit saved();
    // The inputs are not cleared after success, and focus returns to the long text for the next
    // event.
    sharh->setFocus();
    ui().message(QStringLiteral("ثبت شد"));
    return true;
}

}  // namespace bv
