/*
 * A modal dialog with received messages on the left, shown in the grid with the current row's text
 * in a read-only memo, and a compose area on the right that sends to every ticked user. `prepare`
 * refills the subject, filter and recipient lists and then calls `refresh`, which reruns
 * `listMessages` with `recipientFilter_`. Context actions mark a message read, show its sender or
 * recipient, or delete; deleting is refused for any user but "admin". Marking a message read and
 * closing the dialog both push the unread count into the main window's "پيام" caption.
 */
#include "payam.h"

#include "accounts.h"
#include "browsergrid.h"
#include "dates.h"
#include "dm.h"
#include "interaction.h"
#include "lookuplists.h"
#include "main_window.h"
#include "messages.h"
#include "session.h"
#include "text.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
// Headings only for the visible columns; the ids and the text are hidden below.
const Headings gridHeadings = {
    {"ferestande", QStringLiteral("فرستنده")},
    {"send_dat", QStringLiteral("تاريخ ارسال")},
    {"show_dat", QStringLiteral("تاريخ ملاحظه")},
    {"mozo", QStringLiteral("موضوع")},
};
}  // namespace

payam::payam(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("payam"));
    setWindowTitle(QStringLiteral("تبادل پيام"));
    setModal(true);

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(gridHeadings);
    // `cmt` stays in the rows while hidden, so `showCurrentText` can still read it.
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("send_prs_id"), QStringLiteral("rec_prs_id"),
                               QStringLiteral("cmt")});
    // Extended selection lets `deleteSelected` act on several rows at once.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setToolTip(QStringLiteral("Press Ctrl Key for MultiSelect"));
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setReadOnly(true);
    auto *note = new QLabel(
        QStringLiteral("تذكر مهم: هر پيامي را كه ملاحظه كرديد تيك ملاحظه شد را با كليك راست اعمال نماييد"), this);
    note->setWordWrap(true);

    girande = new QComboBox(this);
    mozo = new QComboBox(this);
    mozo->setEditable(true);
    mozo->lineEdit()->setMaxLength(100);
    cmt = new QPlainTextEdit(this);
    prs_list = new QListWidget(this);
    CheckBox1 = new QCheckBox(QStringLiteral("گروه گيرندگان پيام"), this);
    BitBtn1 = pushButton(QStringLiteral("ارسال"), this, [this] { send(); });

    N1 = contextAction(DBGrid1, QStringLiteral("خوانده شد"), [this] { markRead(); });
    N2 = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteCurrent(); });
    N3 = contextAction(DBGrid1, QStringLiteral("فرستنده پيام"), [this] { showSender(); });
    N4 = contextAction(DBGrid1, QStringLiteral("گيرنده پيام"), [this] { showRecipient(); });
    N5 = contextAction(DBGrid1, QStringLiteral("حذف تمام خوانده شده ها"), [this] { deleteAllRead(); });
    N6 = contextAction(DBGrid1, QStringLiteral("حذف انتخاب شده ها"), [this] { deleteSelected(); });

    auto *received = new QVBoxLayout;
    auto *filter = new QFormLayout;
    filter->addRow(QStringLiteral("گيرنده"), girande);
    received->addLayout(filter);
    received->addWidget(DBGrid1, 2);
    received->addWidget(DBMemo1, 1);
    received->addWidget(note);

    auto *sending = new QVBoxLayout;
    sending->addLayout(formOf({{QStringLiteral("موضوع"), mozo}, {QStringLiteral("متن پيام"), cmt}}));
    sending->addWidget(CheckBox1);
    sending->addWidget(prs_list, 1);
    sending->addWidget(BitBtn1);

    rowOf({grown(received, 3), grown(sending, 2)}, this);
    resize(1000, 600);

    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &payam::showCurrentText);
    // `activated` fires only on a user's choice, so the clearing and filling in `prepare` do not
    // trigger a filter.
    connect(girande, &QComboBox::activated, this, &payam::filterByRecipient);
    connect(CheckBox1, &QCheckBox::toggled, this, &payam::tickAll);
}

void payam::prepare()
{
    const Db &db = dm().main();
    const bool admin = mayDeleteMessages(session());
    cmt->clear();
    mozo->clear();
    girande->clear();
    prs_list->clear();
    girande->setEnabled(admin);
    // With the filter cleared, "admin" sees every message; other users still see only their own.
    recipientFilter_.reset();
    // Signals are blocked so that unchecking does not run `tickAll`.
    CheckBox1->blockSignals(true);
    CheckBox1->setChecked(false);
    CheckBox1->blockSignals(false);
    showingDbErrors([&] {
        mozo->addItems(lookupItems(db, QStringLiteral("موضوع پيام")));
        // No subject is preselected, and the edit box starts empty.
        mozo->setCurrentIndex(-1);
        mozo->setEditText(QString());
        // The blank first entry has no data, so choosing it clears the filter.
        girande->addItem(QString());
        for (const Recipient &r : recipients(db)) {
            // The combo and the tick list are filled from the same sorted pass and share ids.
            girande->addItem(r.label, r.id);
            auto *item = new QListWidgetItem(r.label, prs_list);
            item->setData(Qt::UserRole, r.id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
    refresh();
}

void payam::refresh()
{
    // The memo is refreshed even when the query fails.
    showingDbErrors([&] { DBGrid1->setRows(listMessages(dm().main(), session(), recipientFilter_)); });
    showCurrentText();
}

void payam::showCurrentText()
{
    DBMemo1->setPlainText(DBGrid1->currentValue(QStringLiteral("cmt")).toString());
}

void payam::filterByRecipient()
{
    const QVariant id = girande->currentData();
    // Choosing a user with id 12 filters on 12; the blank entry gives an invalid value and lists
    // everything.
    recipientFilter_ = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    refresh();
}

void payam::tickAll(bool on)
{
    for (int i = 0; i < prs_list->count(); ++i)
        prs_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void payam::send()
{
    // The list may be empty; `sendReport` then says that no recipient was chosen.
    QList<qint64> ticked;
    for (int i = 0; i < prs_list->count(); ++i)
        if (prs_list->item(i)->checkState() == Qt::Checked)
            ticked << prs_list->item(i)->data(Qt::UserRole).toLongLong();
    SendResult result;
    // After a database error the list is not rerun and no report is shown.
    if (!showingDbErrors([&] {
            result = sendMessage(dm().main(), session().prsId, ticked, typedText(mozo),
                                 normalizeYeh(cmt->toPlainText()), jalaliToday());
        }))
        return;
    refresh();
    ui().message(sendReport(result));
}

void payam::markRead()
{
    // Nothing happens when no row is current.
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    if (!showingDbErrors([&] { bv::markRead(dm().main(), id.toLongLong(), jalaliToday()); }))
        return;
    refresh();
    // Reading a message changes the unread count, so the caption is recounted.
    updateMenuCaption();
}

namespace {
// The sender or recipient of message `id`, when one is chosen, in a message box.
void showParty(const QVariant &id, Party party)
{
    // Does nothing when no row is current.
    if (id.isValid())
        showingDbErrors([&] { ui().message(partyLabel(dm().main(), id.toLongLong(), party)); });
}
}  // namespace

void payam::showSender()
{
    showParty(DBGrid1->currentId(), Party::Sender);
}

void payam::showRecipient()
{
    showParty(DBGrid1->currentId(), Party::Recipient);
}

// Returns true after telling a non-admin that they are refused; callers stop on true.
bool payam::refuseUnlessAdmin()
{
    if (mayDeleteMessages(session()))
        return false;
    ui().message(adminOnlyMessage);
    return true;
}

void payam::deleteCurrent()
{
    if (refuseUnlessAdmin())
        return;
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    // The list is rerun only when the delete reports success.
    if (deleteShowing([&] { return deleteMessage(dm().main(), id.toLongLong()); }))
        refresh();
}

void payam::deleteAllRead()
{
    if (refuseUnlessAdmin())
        return;
    // The deleted count is ignored; "حذف شد" is shown even when nothing matched.
    if (!showingDbErrors([&] { deleteReadMessages(dm().main()); }))
        return;
    ui().message(QStringLiteral("حذف شد"));
    refresh();
}

void payam::deleteSelected()
{
    if (refuseUnlessAdmin())
        return;
    // The selection's row numbers index this snapshot of the shown rows, which is taken before
    // anything is deleted.
    const ResultSet shown = DBGrid1->shownRows();
    QList<qint64> ids;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        ids << shown.value(index.row(), QStringLiteral("id")).toLongLong();
    // Unread messages among the selected ones are kept, yet the same "حذف شد" follows.
    if (!showingDbErrors([&] { deleteReadAmong(dm().main(), ids); }))
        return;
    ui().message(QStringLiteral("حذف شد"));
    refresh();
}

void payam::updateMenuCaption()
{
    // Skipped when no main window exists.
    if (!windows::exists<main>())
        return;
    showingDbErrors([&] { windows::get<main>().setUnreadMessages(unreadMessages(dm().main(), session().prsId)); });
}

void payam::done(int result)
{
    // Runs on every close path before the dialog ends.
    updateMenuCaption();
    QDialog::done(result);
}

}  // namespace bv
