#pragma once
// The windows of a contractor register, written once for every subsystem: the
// search window with its entry, delete and attachment commands, the picker of
// an entry window, and the entry window. A subsystem describes its register
// (book, rights page, headings, delete question, entry rules); its windows
// keep their own names and captions and declare their fields.
#include "browserframe.h"
#include "contractor_book.h"
#include "contractor_filters.h"
#include "entryform.h"
#include "rowguard.h"
#include "window_parts.h"

namespace bv {

class ContractorFilters;
struct AttachmentTable;

struct ContractorRegister {
    const ContractorBook &(*book)();
    const AttachmentTable &(*attachments)();
    QString pageKey;               // the rights of the search window
    Headings headings;             // the search window's grid
    QStringList hidden;            // columns the search window does not show
    QStringList pickerHidden;      // columns the picker does not show
    QString dependentsQuestion;    // asked before deleting a contractor rows name ("%1")
    // The entry window: a kind must be chosen; a new contractor starts as a
    // natural person; a stored kind of neither choice is kept; the window
    // closes after a save; what an edit says.
    bool kindRequired = false;
    bool newIsNatural = true;
    bool keepsStoredKind = false;
    bool closesOnSave = true;
    QString editedMessage = QStringLiteral("ويرايش انجام شد");
};

// The refusal of a contractor saved without its kind.
inline const QString kindMissingMessage = QStringLiteral("خطا! «نوع» پيمانکار (حقيقي يا حقوقي) را انتخاب نماييد");

// The filters, the count and the list of a register's contractors; a double
// click picks the current one while the window was opened to pick.
class ContractorList : public BrowserFrame {
    Q_OBJECT
public:
    // Names emptied, searched once, shown modally; the contractor picked by a
    // double click, nullopt when closed without one.
    std::optional<PickedContractor> pick();
    // The double click on the current row.
    void pickCurrent();

    ContractorFilters *filters;

protected:
    // A search window (`browsing`: the register's headings, attachment
    // counts and colours) or a picker.
    ContractorList(const ContractorRegister &reg, const QString &name, const QString &title, bool browsing,
                   QWidget *parent);
    std::optional<Listing> listing(const Db &db) override;
    const ContractorRegister &register_;

private:
    bool browsing_;
    bool picking_ = false;
    std::optional<PickedContractor> picked_;
};

class ContractorEntry;

// A register's search window: "ثبت", "ويرايش", "حذف", "ضمائم" and the window's own items after them.
class ContractorBrowser : public ContractorList {
    Q_OBJECT
public:
    using BrowserFrame::openChecked;
    // Opened by another window with the rights of the register's page.
    bool openChecked() { return openChecked(register_.pageKey); }
    // Names emptied and kind "همه", searched.
    void prepare() override;
    void newContractor();
    void editContractor();
    // The delete password, then the question when rows name the contractor.
    void deleteContractor();
    void attachments();
    void exportList() { exportListed(contractorExportHeadings()); }

    QAction *N1, *N2, *N3, *N4;

protected:
    // `entry` gives the register's entry window.
    ContractorBrowser(const ContractorRegister &reg, const QString &name, const QString &title,
                      std::function<ContractorEntry &()> entry, QWidget *parent);
    // The current registration job's code, which the attachments' delete log names.
    QString jobCode_;

private:
    std::function<ContractorEntry &()> entry_;
};

// The entry window of a register's contractors.
class ContractorEntry : public QDialog {
    Q_OBJECT
public:
    // A new contractor: every box empty, the register's starting kind.
    void startNew();
    // The boxes from the listed contractor's row as stored now; the edit writes
    // to its id. False, having said so, when another clerk has deleted it since
    // it was listed.
    bool startEdit(const Row &contractor);
    // "ثبت" / "ويرايش": true when written.
    bool insert();
    bool edit();
    // The typed texts by column, the kind included.
    TypedTexts typed() const;

    QRadioButton *haghighi, *hoghoghi;
    QPushButton *ins_btn, *edit_btn;
    // What every kind keeps of the person and of the company.
    QLineEdit *fname = nullptr, *lname = nullptr, *father = nullptr, *sh_no = nullptr, *nation = nullptr,
              *sodor = nullptr, *comp_name = nullptr, *comp_loc = nullptr, *comp_adr = nullptr, *comp_no = nullptr,
              *comp_shenase = nullptr;
    JalaliDateEdit *birthday = nullptr, *comp_dat = nullptr;

signals:
    // A contractor was written: the lists that show contractors search again.
    void saved();

protected:
    ContractorEntry(const ContractorRegister &reg, const QString &name, const QString &title, QWidget *parent);
    void setKind(const QString &kind);
    // Lists a new or edited contractor's boxes offer, refilled when it starts.
    virtual void fillLists() {}
    // The window's two columns: the box of the two kinds above `right`, and
    // `left` with the buttons under it; the buttons are made here, after the fields.
    void layColumns(const QList<QWidget *> &right, const QList<QWidget *> &left);
    // The person's first rows, from the name to the place of issue, and the
    // company's, from its name to its national id, with their boxes made.
    QList<EntryForm::Captioned> personRows();
    QList<EntryForm::Captioned> companyRows();
    // The box of the two kinds.
    QGroupBox *kindBox;
    EntryForm *form_;

private:
    // Boxes accepted and values readable; the values, or nothing after a message.
    std::optional<RowValues> readable(const TypedTexts &t);
    // After a save: when written, the saved signal and, where the register
    // closes on saving, the window closed; gives `written`.
    bool finishSave(bool written);
    const ContractorRegister &register_;
    RowGuard guard_;
    qint64 editedId_ = 0;
    QString storedKind_;
};

// The entry window of a kind that also keeps a contractor's company and
// social-insurance branch (surveying and registration).
class FirmContractorEntry : public ContractorEntry {
    Q_OBJECT
public:
    QLineEdit *eghtesadi_cod, *tamin_shobe;
    QComboBox *tamin_shahr;

protected:
    using ContractorEntry::ContractorEntry;
    // Makes the company's boxes and those above, and gives the groups "مشخصات شرکت"
    // and "اطلاعات بيمه"; `counties` are the insurance branch's fixed choices
    // (empty: filled later).
    QList<QWidget *> addFirmGroups(const QStringList &counties = {});
};

}  // namespace bv
