/*
 * Builds the search over every attachment of a domain's table on top of BrowserFrame: a red
 * warning above the filter strip, six filter columns, and a save-all button at the end of the
 * count row. The subclass supplies the conditions from the ticked filters, and listing() turns
 * them into a first screen, a reader of the rest and a deferred counter of owned attachments.
 * saveAll() then asks for a file-name prefix, reads every listed row and hands them to the
 * subclass's save function under a progress window.
 */
#include "attachmentsearch.h"

#include "attachment_listing.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"
#include "longwork.h"
#include "widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

// Each filterCheck() call takes the next filter column, so the order of these calls is the order
// of the columns, with the search button pushed past the last one; notSearchedOnOpening() keeps
// open() from listing anything.
AttachmentSearch::AttachmentSearch(const AttachmentTable &table, const QString &name, const QString &title,
                                   const QString &nameCaption, QString saveCaption, SaveListed saveListed,
                                   QWidget *parent)
    : BrowserFrame(name, title, parent), table_(table), saveCaption_(std::move(saveCaption)),
      saveListed_(std::move(saveListed))
{
    warning = new QLabel(QStringLiteral("تذکر بسيار مهم:حتما فيلترهايي از بالا را انتخاب نماييد، در غير اينصورت بدليل حجم داده ها ممکن است پروسه جستجو و ذخيره سازي بسيار طول بکشد و سيستم شما براي مدتي از کار بيافتد"), this);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: red"));
    parts()->insertWidget(0, warning);
    cmt = editableChoice(this);
    city = editableChoice(this);
    rosta = editableChoice(this);
    nameBox = new QLineEdit(this);
    prot_no = new QLineEdit(this);
    setDigitsBox(prot_no);
    tamin_sal = new QLineEdit(this);
    setDigitsBox(tamin_sal);
    CheckBox1 = filterCheck(QStringLiteral("شرح مستند"), {cmt});
    CheckBox2 = filterCheck(QStringLiteral("شهرستان"), {city});
    CheckBox3 = filterCheck(QStringLiteral("روستا"), {rosta});
    CheckBox4 = filterCheck(nameCaption, {nameBox});
    CheckBox5 = filterCheck(QStringLiteral("شماره قرارداد"), {prot_no});
    CheckBox7 = filterCheck(QStringLiteral("سال تامين اعتبار"), {tamin_sal});
    emptiedOnOpening({cmt, city, rosta, nameBox, prot_no, tamin_sal});
    notSearchedOnOpening();
    BitBtn2 = pushButton(QStringLiteral("ذخيره همه ضمائم ليست بالا"), this, [this] { saveAll(); });
    countRowWidget(BitBtn2);
}

std::optional<Listing> AttachmentSearch::listing(const Db &db)
{
    // The conditions are read once and captured by value, so the rest reader and the counter run
    // the search as it was, even if the filters change before they run.
    const Conditions c = conditions(db.dialect());
    const AttachmentTable &table = table_;
    // The count is 0 because the counter is supplied; the frame shows no number until that counter
    // has run, unless the first screen is already the whole list.
    return Listing{0, listOwnedAttachments(db, table, c, firstScreenRows),
                   [&table, c] { return listOwnedAttachments(dm().main(), table, c); },
                   [&table, c](const Db &db) { return qint64(countOwnedAttachments(db, table, c)); }};
}

void AttachmentSearch::open()
{
    // Unlike openChecked(), no page right is read; prepare() empties the six inputs and refills
    // the choices without searching.
    prepare();
    ui().execDialog(*this);
}

void AttachmentSearch::saveAll()
{
    const QString prefix = ui().saveFileName(saveCaption_, QStringLiteral("Z"));
    // An empty prefix means the file dialog was cancelled, so nothing is read or written.
    if (prefix.isEmpty())
        return;
    const std::optional<ResultSet> rows = DBGrid1->listedRows();
    if (!rows)
        return;
    const SaveAllReport report = withProgress(attachmentsWork, true, this, [&](const RowProgress &progress) {
        return saveListed_(dm().main(), *rows, prefix, progress);
    });
    // The message becomes a warning as soon as one file failed to save.
    ui().message(saveAllMessage(report), report.failed > 0 ? MessageKind::Warning : MessageKind::Plain);
}

}  // namespace bv
