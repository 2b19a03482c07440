/*
 * A modal dialog lists the files stored against one AttachmentTable, stores a newly chosen file,
 * saves or opens a row when it is clicked, and deletes one through the grid's context menu. The
 * table's kind decides which widgets exist: Program gets a fixed description list and a password
 * field, the other kinds get an editable description box, and Document also gets a search row.
 * Widgets that a kind lacks stay null, and the methods branch on those pointers. openAttachments
 * registers a page whose entries find the window for the table, apply the user's rights, then call
 * prepare with the context before the dialog is used. Each table has its own subclass, so
 * windows::get gives each one a window of its own.
 */
#include "attachment_window.h"

#include "browsergrid.h"
#include "dm.h"
#include "interaction.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace bv {

namespace {
// Both the "pictyp" and "pictype" column names get the same heading, so either one found in a
// table is labelled.
const Headings listHeadings = {
    {"radif", QStringLiteral("رديف")},
    {"ramz", QStringLiteral("رمز")},
    {"cmt", QStringLiteral("شرح مدرک")},
    {"pictyp", QStringLiteral("فرمت تصوير")},
    {"pictype", QStringLiteral("فرمت تصوير")},
};

QComboBox *descriptionBox(int width, bool editable, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(editable);
    // A width of 0, or a box that cannot be edited, sets no length limit.
    if (editable && width > 0)
        box->lineEdit()->setMaxLength(width);
    box->setMinimumContentsLength(30);
    return box;
}
}  // namespace

StatusMarker::StatusMarker(QWidget *parent) : QLabel(parent)
{
    // An 18-pixel square with a 9-pixel corner radius draws as a circle.
    setFixedSize(18, 18);
    setState(State::Idle);
}

void StatusMarker::setState(State state)
{
    state_ = state;
    // State::Red and State::Green have their own colours; every other state uses the idle colour.
    const char *colour = state == State::Red ? "#d32f2f" : state == State::Green ? "#2e7d32" : "#bdbdbd";
    setStyleSheet(QStringLiteral("background: %1; border-radius: 9px;").arg(QLatin1String(colour)));
}

AttachmentWindow::AttachmentWindow(const AttachmentTable &table, QWidget *parent) : QDialog(parent), table_(table)
{
    setObjectName(table.table());
    setWindowTitle(table.caption);
    setModal(true);
    const bool program = table.kind == AttachmentKind::Program;

    auto *form = new QFormLayout;
    if (program) {
        Combo_type = descriptionBox(0, false, this);
        Combo_type->addItems(table.fixedDescriptions);
        ramz = new QLineEdit(this);
        ramz->setMaxLength(20);
        ramz->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("شرح ضميمه"), Combo_type);
        form->addRow(QStringLiteral("رمز ضميمه جهت دسترسي"), ramz);
        ins_btn = pushButton(QStringLiteral("انتخاب و ثبت ضميمه (Browse)"), this, [this] { add(); });
    } else {
        cmt = descriptionBox(table.descriptionWidth(), true, this);
        form->addRow(table.descriptionLabel, cmt);
        ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { add(); });
    }
    Shape1 = new StatusMarker(this);
    // The marker only tracks the editable-description kinds; add() never changes it for Program.
    Shape1->setVisible(!program);
    one_or_all = new QLabel(QStringLiteral("1"), this);
    // The hidden label holds "1" or "2" according to the add mode set in prepare().
    one_or_all->hide();

    auto *buttons = rowOf({ins_btn, Shape1});
    // CheckBox1 exists only in this save mode, and saveCurrent reads it only in this mode.
    if (table.save == SaveMode::AskOpenIfTicked) {
        CheckBox1 = new QCheckBox(QStringLiteral("پس از ذخيره باز شود"), this);
        CheckBox1->setChecked(true);
        buttons->addWidget(CheckBox1);
    }
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (!table.note.isEmpty()) {
        auto *note = new QLabel(table.note, this);
        note->setWordWrap(true);
        QFont bold = note->font();
        bold.setBold(true);
        note->setFont(bold);
        layout->addWidget(note);
    }
    layout->addLayout(buttons);
    if (table.kind == AttachmentKind::Document) {
        src = new QLineEdit(this);
        BitBtn1 = pushButton(QStringLiteral("جستجو"), this, [this] { search(); });
        onEnter({src}, this, [this] { search(); });
        layout->addLayout(rowOf({new QLabel(QStringLiteral("جستجوي شرح مستند:"), this), grown(src), BitBtn1}));
    }

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(listHeadings);
    // The owner column is hidden together with the keys, because every listed row belongs to the
    // current owner.
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("pk"), table.owner()});
    N1 = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteCurrent(); });
    layout->addWidget(DBGrid1, 1);
    resize(640, 480);

    // A click on any cell saves that row's file straight away.
    connect(DBGrid1, &QTableView::clicked, this, &AttachmentWindow::saveCurrent);
    if (program)
        connect(Combo_type, &QComboBox::activated, this, &AttachmentWindow::refresh);
}

void AttachmentWindow::applyRights(const PageRights &rights)
{
    ins_btn->setEnabled(rights.insert);
    N1->setEnabled(rights.remove);
}

void AttachmentWindow::prepare(const AttachmentContext &context)
{
    // The context is stored first, because refresh() and add() read the owner from it.
    context_ = context;
    one_or_all->setText(context.mode == AddMode::All ? QStringLiteral("2") : QStringLiteral("1"));
    Shape1->setState(StatusMarker::State::Red);
    if (Combo_type) {
        Combo_type->setCurrentIndex(-1);
        ramz->clear();
    }
    if (cmt) {
        cmt->clear();
        // Description suggestions are reloaded from the database on every prepare, so entries
        // added by others appear.
        showingDbErrors([&] { cmt->addItems(descriptionChoices(dm().main(), table_)); });
        cmt->setCurrentIndex(-1);
        cmt->setEditText(QString());
    }
    if (src) {
        // Documents keep their last list until the next search.
        src->clear();
        src->setFocus();
        // Documents return before refresh(), so both the grid and the last search term stay as
        // they were.
        return;
    }
    refresh();
}

void AttachmentWindow::refresh()
{
    // Program filters by its chosen description; the other kinds use the last search term, which
    // only search() sets.
    QString filter = search_;
    if (Combo_type)
        filter = Combo_type->currentText();
    showingDbErrors([&] { DBGrid1->setRows(listAttachments(dm().main(), table_, context_.ownerId, filter)); });
}

void AttachmentWindow::search()
{
    search_ = typedText(src);
    refresh();
}

QString AttachmentWindow::description() const
{
    return Combo_type ? Combo_type->currentText() : typedText(cmt);
}

void AttachmentWindow::add()
{
    const QString text = description();
    if (text.isEmpty()) {
        ui().message(Combo_type ? QStringLiteral("خطا، ابتدا شرح ضميمه را وارد نماييد")
                                : QStringLiteral("خطا! ابتدا شرح ضميمه را مشخص نماييد"));
        return;
    }
    // The marker turns red on each attempt and turns green only after something is stored, so a
    // cancelled or failed add leaves it red.
    if (!Combo_type)
        Shape1->setState(StatusMarker::State::Red);
    // Only the bitmap description narrows the choice to bitmaps.
    const QString filter = !table_.bitmapDescription.isEmpty() && text == table_.bitmapDescription
        ? QStringLiteral("Bitmap Files (*.bmp)")
        : QString();
    const QString path = ui().openFileName(table_.caption, filter);
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui().message(addFailedMessage + QLatin1Char('\n') + file.errorString(), MessageKind::Error);
        return;
    }
    // The whole file is read into memory before it is stored.
    NewAttachment attachment{text, extensionOf(path, table_.extensionWidth()), file.readAll(),
                             ramz ? typedText(ramz) : QString()};
    QList<qint64> owners;
    if (table_.kind == AttachmentKind::Owned)
        owners = context_.mode == AddMode::All ? context_.listedOwners : QList<qint64>{context_.ownerId};
    AddResult added;
    try {
        added = addAttachment(dm().main(), table_, owners, attachment);
        if (added.outcome == AddOutcome::DuplicateDescription) {
            ui().message(duplicateDescriptionMessage);
            // A duplicate description returns before refresh(), so the list stays unchanged.
            return;
        }
    } catch (const DbError &e) {
        ui().message(addFailedMessage + QLatin1Char('\n') + e.text(), MessageKind::Error);
        return;
    }
    // Nothing was stored when every owner had been deleted meanwhile.
    const bool stored = owners.isEmpty() || added.skippedOwners < owners.size();
    if (stored && !Combo_type)
        Shape1->setState(StatusMarker::State::Green);
    if (stored && !table_.addedMessage.isEmpty())
        ui().message(table_.addedMessage);
    if (added.skippedOwners > 0)
        ui().message(skippedOwnersMessage + QString::number(added.skippedOwners), MessageKind::Warning);
    refresh();
}

void AttachmentWindow::saveCurrent()
{
    const QVariant key = DBGrid1->currentValue(table_.keyColumn());
    // An invalid key means no row is current.
    if (!key.isValid())
        return;
    std::optional<StoredAttachment> file;
    // A false return, after the error has been shown, or a missing row ends the save silently.
    if (!showingDbErrors([&] { file = fetchAttachment(dm().main(), table_, key.toLongLong()); }) || !file)
        return;
    const QString path = table_.save == SaveMode::ViewAtOnce ? writeViewingCopy(*file) : saveAttachmentAs(*file);
    // An empty path means nothing was written, for example when the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // The file is opened after saving in every save mode except AskOpenIfTicked, where the check
    // box decides.
    if (table_.save != SaveMode::AskOpenIfTicked || CheckBox1->isChecked())
        openAttachmentFile(path);
}

void AttachmentWindow::deleteCurrent()
{
    const QVariant key = DBGrid1->currentValue(table_.keyColumn());
    if (!key.isValid())
        return;
    const auto confirm = [this] {
        // The password is asked for only when the table requires it; a wrong password shows the
        // table's message, if it has one, and refuses the delete.
        if (!table_.askDeletePassword || confirmDeletePassword(dm().main()))
            return true;
        if (!table_.wrongPasswordMessage.isEmpty())
            ui().message(table_.wrongPasswordMessage);
        return false;
    };
    // A log line is built only for tables with a deleteLog prefix: the prefix, the job code, a
    // space, then the user.
    const QString log = table_.deleteLog.isEmpty()
        ? QString()
        : table_.deleteLog + context_.jobCode + QLatin1Char(' ') + session().karbar;
    // The list is refreshed only when deleteShowing reports success.
    if (deleteShowing([&] { return deleteAttachment(dm().main(), table_, key.toLongLong(), session().karbar, log); },
                      confirm))
        refresh();
}

naghshe_pic::naghshe_pic() : AttachmentWindow(attachment::naghshe_pic()) {}
peymankar_pic::peymankar_pic() : AttachmentWindow(attachment::peymankar_pic()) {}
peymankaran_pic::peymankaran_pic() : AttachmentWindow(attachment::peymankaran_pic()) {}
borvinat_pic::borvinat_pic() : AttachmentWindow(attachment::borvinat_pic()) {}
moshaveran_pic::moshaveran_pic() : AttachmentWindow(attachment::moshaveran_pic()) {}
sabti_pic::sabti_pic() : AttachmentWindow(attachment::sabti_pic()) {}
sabti_peyman_pic::sabti_peyman_pic() : AttachmentWindow(attachment::sabti_peyman_pic()) {}
sabti_mokatebat_pic::sabti_mokatebat_pic() : AttachmentWindow(attachment::sabti_mokatebat_pic()) {}
mostanadat::mostanadat() : AttachmentWindow(attachment::mostanadat()) {}
naghshe_mostanadat::naghshe_mostanadat() : AttachmentWindow(attachment::naghshe_mostanadat()) {}
borvinat_mostanadat::borvinat_mostanadat() : AttachmentWindow(attachment::borvinat_mostanadat()) {}
sabti_mostanadat::sabti_mostanadat() : AttachmentWindow(attachment::sabti_mostanadat()) {}
zamaem::zamaem() : AttachmentWindow(attachment::zamaem()) {}

AttachmentWindow &attachmentWindow(const AttachmentTable &table)
{
    // Tables are matched by object address, so only the objects the attachment:: functions return
    // will match; a copy of one falls through to the throw.
    if (&table == &attachment::naghshe_pic())
        return windows::get<bv::naghshe_pic>();
    if (&table == &attachment::peymankar_pic())
        return windows::get<bv::peymankar_pic>();
    if (&table == &attachment::peymankaran_pic())
        return windows::get<bv::peymankaran_pic>();
    if (&table == &attachment::borvinat_pic())
        return windows::get<bv::borvinat_pic>();
    if (&table == &attachment::moshaveran_pic())
        return windows::get<bv::moshaveran_pic>();
    if (&table == &attachment::sabti_pic())
        return windows::get<bv::sabti_pic>();
    if (&table == &attachment::sabti_peyman_pic())
        return windows::get<bv::sabti_peyman_pic>();
    if (&table == &attachment::sabti_mokatebat_pic())
        return windows::get<bv::sabti_mokatebat_pic>();
    if (&table == &attachment::mostanadat())
        return windows::get<bv::mostanadat>();
    if (&table == &attachment::naghshe_mostanadat())
        return windows::get<bv::naghshe_mostanadat>();
    if (&table == &attachment::borvinat_mostanadat())
        return windows::get<bv::borvinat_mostanadat>();
    if (&table == &attachment::sabti_mostanadat())
        return windows::get<bv::sabti_mostanadat>();
    if (&table == &attachment::zamaem())
        return windows::get<bv::zamaem>();
    throw std::invalid_argument("no window for attachment table " + table.table().toStdString());
}

PageEntry attachmentPage(const AttachmentTable &table, const AttachmentContext &context)
{
    // The lambdas hold `table` by reference, so it must outlive the page entry; `context` is
    // copied, so later changes by the caller do not reach prepare().
    return {[&table]() -> QDialog & { return attachmentWindow(table); },
            [&table](const PageRights &rights) { attachmentWindow(table).applyRights(rights); },
            [&table, context] { attachmentWindow(table).prepare(context); }};
}

bool openAttachments(const AttachmentTable &table, const AttachmentContext &context)
{
    // The page is registered again on every call, so it always carries this call's context.
    pages::registerPage(table.table(), attachmentPage(table, context));
    // The context's page key is used when it is set, and the table's default key otherwise.
    return pages::open(table.table(), context.pageKey.isEmpty() ? QString::fromLatin1(table.pageKey) : context.pageKey,
                       dm().main(), session());
}

}  // namespace bv
