/*
 * Builds a register's contractor windows from its ContractorRegister description. ContractorList
 * runs the filtered search: the browsing query with the register's headings and colours, or the
 * picking query. It turns a double click into a PickedContractor while pick() holds the window
 * modally. ContractorBrowser adds insert, edit, delete and attachment commands; it hands insert
 * and edit to the entry window its function returns and searches again whenever that window emits
 * saved. ContractorEntry collects the typed texts and the chosen kind, checks them, and writes
 * through insertContractor or updateContractor, with the edit checked by a RowGuard that startEdit
 * loads.
 */
#include "contractor_register.h"

#include "attachment_window.h"
#include "contractor_filters.h"
#include "dateedit.h"
#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bv {

ContractorList::ContractorList(const ContractorRegister &reg, const QString &name, const QString &title,
                               bool browsing, QWidget *parent)
    : BrowserFrame(name, title, parent), register_(reg), browsing_(browsing)
{
    // The tables matter here only to decide the row colour: a browsing window whose book has a
    // byName table colours its rows, and a picker keeps the grid's own colours.
    const ContractorTables &tables = reg.book().tables;
    filters = new ContractorFilters(this);
    filterWidget(filters);
    connect(filters, &ContractorFilters::searchRequested, this, &BrowserFrame::search);
    DBGrid1->setHeadings(browsing ? reg.headings : contractorPickHeadings());
    // The id column is hidden whichever list the register supplies, so neither kind of window
    // shows it.
    DBGrid1->setHiddenColumns(QStringList{QStringLiteral("id")} + (browsing ? reg.hidden : reg.pickerHidden));
    if (browsing && tables.byName)
        DBGrid1->setRowColour(&contractorRowColour);
    // Only a picker gets the hint label, inserted at the grid's index so it sits directly above
    // the grid.
    if (!browsing)
        parts()->insertWidget(parts()->indexOf(DBGrid1),
                              new QLabel(QStringLiteral("* براي انتخاب پيمانکار مورد نظر کافيست روي آن دوبار کليک نماييد"),
                                         this));
    // Both kinds of window connect the double click; pickCurrent refuses it in a browsing window
    // unless pick() opened that window.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &ContractorList::pickCurrent);
}

std::optional<Listing> ContractorList::listing(const Db &db)
{
    const ContractorTables &tables = register_.book().tables;
    const ContractorFilter f = filters->filter();
    // Both queries share one signature, so a plain function pointer picks between them and the
    // lambdas capture it by value. The filter is also captured by value, so the full list and the
    // count run with the filters as they were at this search, even if the boxes change afterwards.
    // The full-list callback reruns the same query on dm().main() with 0 where the first screen
    // passed firstScreenRows.
    const auto list = browsing_ ? &browseContractors : &pickContractors;
    return Listing{0, list(db, tables, f, firstScreenRows), [list, &tables, f] { return list(dm().main(), tables, f, 0); },
                   [&tables, f](const Db &db) { return qint64(countContractors(db, tables, f)); }};
}

std::optional<PickedContractor> ContractorList::pick()
{
    // Cleared so that a window closed without a double click returns nullopt rather than an
    // earlier pick; the kind filter is left as it was.
    picked_.reset();
    filters->lname->clear();
    filters->comp_name->clear();
    search();
    // picking_ is true only while the modal dialog runs, which is the only time a browsing
    // window's double click picks.
    picking_ = true;
    ui().execDialog(*this);
    picking_ = false;
    return picked_;
}

void ContractorList::pickCurrent()
{
    // An invalid id means there is no current row, so nothing is picked.
    const QVariant id = currentId();
    // A search window picks only when it was opened to pick.
    if (!id.isValid() || (browsing_ && !picking_))
        return;
    const Row row = DBGrid1->currentRow();
    // The display name comes from the current row and the book's company table; the whole row
    // travels with the id.
    picked_ = PickedContractor{id.toLongLong(), contractorDisplayName(row, register_.book().tables.company), row};
    accept();
}

ContractorBrowser::ContractorBrowser(const ContractorRegister &reg, const QString &name, const QString &title,
                                     std::function<ContractorEntry &()> entry, QWidget *parent)
    : ContractorList(reg, name, title, true, parent), entry_(std::move(entry))
{
    // Each command is tied to the right it needs, Insert, Edit, Remove or View.
    N1 = item(QStringLiteral("ثبت"), Needs::Insert, [this] { newContractor(); });
    N2 = item(QStringLiteral("ويرايش"), Needs::Edit, [this] { editContractor(); });
    N3 = item(QStringLiteral("حذف"), Needs::Remove, [this] { deleteContractor(); });
    N4 = item(QStringLiteral("ضمائم"), Needs::View, [this] { attachments(); });
    // The entry function is called once here so that every save in the register's entry window
    // reruns this window's search.
    connect(&entry_(), &ContractorEntry::saved, this, &BrowserFrame::search);
}

void ContractorBrowser::prepare()
{
    // The filters are reset before BrowserFrame::prepare, so the search that follows runs with the
    // names empty and the kind "همه".
    filters->reset();
    BrowserFrame::prepare();
}

void ContractorBrowser::newContractor()
{
    enterNew(entry_());
}

void ContractorBrowser::editContractor()
{
    editCurrentRow(entry_());
}

void ContractorBrowser::deleteContractor()
{
    const ContractorBook &book = register_.book();
    deleteCurrent(
        [&](const Db &db, qint64 id) {
            // With no dependent rows the delete goes ahead without asking; otherwise the
            // register's question shows the count in place of %1 (e.g. 3 rows: "…3…") and a No
            // stops the delete.
            const int rows = dependentsOfContractor(db, book, id);
            return rows == 0 || ui().question(register_.dependentsQuestion.arg(rows));
        },
        [&](const Db &db, qint64 id) {
            // The current row's lname and the session user are passed along with the id for the
            // delete.
            return bv::deleteContractor(db, book, id, DBGrid1->currentValue(QStringLiteral("lname")).toString(),
                                        session().karbar);
        });
}

void ContractorBrowser::attachments()
{
    // jobCode_ stays empty unless a derived window sets it.
    AttachmentContext context;
    context.jobCode = jobCode_;
    attachmentsOfCurrent(register_.attachments(), context);
}

ContractorEntry::ContractorEntry(const ContractorRegister &reg, const QString &name, const QString &title,
                                 QWidget *parent)
    : QDialog(parent), register_(reg), guard_(reg.book().tables.contractors, reg.book().columns)
{
    setObjectName(name);
    setWindowTitle(title);
    form_ = new EntryForm(this, reg.book().tables.contractors, &guard_);
    kindBox = new QGroupBox(QStringLiteral("نوع"), this);
    // The guard names the kind column by the group's title, "نوع", rather than by typ.
    guard_.setLabel(QStringLiteral("typ"), kindBox->title());
    haghighi = new QRadioButton(naturalPerson, kindBox);
    hoghoghi = new QRadioButton(legalPerson, kindBox);
    // A QButtonGroup is exclusive by default, so checking one kind unchecks the other.
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(haghighi);
    kinds->addButton(hoghoghi);
    rowOf({haghighi, hoghoghi}, kindBox);
}

QList<EntryForm::Captioned> ContractorEntry::personRows()
{
    EntryForm &f = *form_;
    // Each box is made by the form, bound to its column, stored in its member and returned with
    // its caption, all in one expression.
    return {{QStringLiteral("نام"), fname = f.text("fname")},
            {QStringLiteral("نام خانوادگي"), lname = f.text("lname")},
            {QStringLiteral("نام پدر"), father = f.text("father")},
            {QStringLiteral("شماره شناسنامه"), sh_no = f.text("sh_no")},
            {QStringLiteral("کد ملي"), nation = f.text("nation")},
            {QStringLiteral("تاريخ تولد"), birthday = f.date("birthday")},
            {QStringLiteral("محل صدور"), sodor = f.text("sodor")}};
}

QList<EntryForm::Captioned> ContractorEntry::companyRows()
{
    EntryForm &f = *form_;
    return {{QStringLiteral("نام شرکت"), comp_name = f.text("comp_name")},
            {QStringLiteral("تاريخ ثبت"), comp_dat = f.date("comp_dat")},
            {QStringLiteral("محل ثبت"), comp_loc = f.text("comp_loc")},
            {QStringLiteral("محل کار"), comp_adr = f.text("comp_adr")},
            {QStringLiteral("شماره ثبت"), comp_no = f.text("comp_no")},
            {QStringLiteral("شناسه ملي"), comp_shenase = f.text("comp_shenase")}};
}

QList<QWidget *> FirmContractorEntry::addFirmGroups(const QStringList &counties)
{
    EntryForm &f = *form_;
    // The company's rows plus the economic code make one form-layout group; the insurance county
    // and branch make a second.
    QWidget *firm = f.form(new QGroupBox(QStringLiteral("مشخصات شرکت"), this),
                           companyRows() << EntryForm::Captioned{QStringLiteral("کد اقتصادي"),
                                                                 eghtesadi_cod = f.text("eghtesadi_cod")});
    QWidget *insurance =
        f.form(new QGroupBox(QStringLiteral("اطلاعات بيمه"), this),
               {{QStringLiteral("شهرستان"), tamin_shahr = f.choice("tamin_shahr", counties)},
                {QStringLiteral("شعبه تامين اجتماعي"), tamin_shobe = f.text("tamin_shobe")}});
    return {firm, insurance};
}

void ContractorEntry::layColumns(const QList<QWidget *> &right, const QList<QWidget *> &left)
{
    auto *rightColumn = new QVBoxLayout;
    rightColumn->addWidget(kindBox);
    for (QWidget *w : right)
        rightColumn->addWidget(w);
    auto *leftColumn = new QVBoxLayout;
    for (QWidget *w : left)
        leftColumn->addWidget(w);
    // Made after the fields, so that Tab reaches them last.
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { insert(); });
    edit_btn = pushButton(QStringLiteral("ويرايش"), this, [this] { edit(); });
    leftColumn->addLayout(rowOf({ins_btn, edit_btn}));
    leftColumn->addStretch();
    rowOf({rightColumn, leftColumn}, this);
}

void ContractorEntry::setKind(const QString &kind)
{
    // Exclusivity is turned off for the moment because an exclusive group will not let its checked
    // button be unchecked. This way a kind matching neither choice, such as an empty or unknown
    // stored kind, leaves both buttons clear.
    haghighi->group()->setExclusive(false);
    haghighi->setChecked(kind == naturalPerson);
    hoghoghi->setChecked(kind == legalPerson);
    haghighi->group()->setExclusive(true);
}

void ContractorEntry::startNew()
{
    // editedId_ 0 and an empty stored kind mark a new contractor. The lists are refilled before
    // the boxes are emptied.
    editedId_ = 0;
    storedKind_.clear();
    fillLists();
    // With newIsNatural false a new contractor starts with neither kind checked.
    setKind(register_.newIsNatural ? naturalPerson : QString());
    form_->clear();
    EntryForm::showButtons(ins_btn, edit_btn, true);
}

bool ContractorEntry::startEdit(const Row &listed)
{
    startNew();
    // startNew has already reset the window; the id is set before loading, and loadOver returns
    // nothing when the stored row can no longer be read.
    editedId_ = listed.value(QStringLiteral("id")).toLongLong();
    const std::optional<Row> stored = guard_.loadOver(dm().main(), editedId_, listed);
    if (!stored)
        return false;
    const Row &c = *stored;
    storedKind_ = c.value(QStringLiteral("typ")).toString();
    setKind(storedKind_);
    form_->show(c);
    EntryForm::showButtons(ins_btn, edit_btn, false);
    return true;
}

TypedTexts ContractorEntry::typed() const
{
    TypedTexts t = form_->typed();
    // For each column the book keeps as typed whose box is a QLineEdit, the raw box text replaces
    // what form_->typed gave.
    for (const QString &column : register_.book().keptAsTyped)
        if (auto *box = qobject_cast<QLineEdit *>(form_->box(column)))
            t[column] = box->text();
    // A checked button decides the kind. With neither checked, a register that keeps stored kinds
    // writes back the kind loaded by startEdit (empty after startNew). Any other register writes
    // an empty kind.
    t[QStringLiteral("typ")] = haghighi->isChecked() ? naturalPerson
        : hoghoghi->isChecked()                      ? legalPerson
        : register_.keepsStoredKind                  ? storedKind_
                                                     : QString();
    return t;
}

std::optional<RowValues> ContractorEntry::readable(const TypedTexts &t)
{
    // The kind decides the printed name and the tax of the credits report:
    // where it is required it is never guessed.
    if (register_.kindRequired && t.value(QStringLiteral("typ")).isEmpty()) {
        ui().message(kindMissingMessage);
        haghighi->setFocus();
        return std::nullopt;
    }
    // The register's book converts the typed texts into values only if the form accepts the boxes
    // first.
    return form_->readAccepted([&] { return readContractor(register_.book(), t); });
}

bool ContractorEntry::finishSave(bool written)
{
    if (!written)
        return false;
    emit saved();
    if (register_.closesOnSave)
        accept();
    return true;
}

bool ContractorEntry::insert()
{
    const TypedTexts t = typed();
    const std::optional<RowValues> values = readable(t);
    if (!values)
        return false;
    const ContractorBook &book = register_.book();
    const Db &db = dm().main();
    // The key is empty and contractorStored is the duplicate test; a duplicate shows the book's
    // duplicateMessage and saves nothing, and a written row shows registeredText.
    return finishSave(saveShowing(
        [&] {
            return EntryForm::insertNew(
                db, book.tables.contractors, {}, [&] { return contractorStored(db, book, t); },
                [&] { insertContractor(db, book, t, *values, session().karbar); }, book.duplicateMessage);
        },
        EntryForm::registeredText));
}

bool ContractorEntry::edit()
{
    const TypedTexts t = typed();
    const std::optional<RowValues> values = readable(t);
    if (!values)
        return false;
    const Db &db = dm().main();
    return finishSave(saveShowing(
        [&] {
            // The guard writes through updateContractor on editedId_; its third argument reloads
            // the window through startEdit from a row the guard supplies.
            return guard_.save(
                db, [&] { updateContractor(db, register_.book(), editedId_, t, *values, session().karbar); },
                [this](const Row &stored) { startEdit(stored); });
        },
        register_.editedMessage));
}

}  // namespace bv
