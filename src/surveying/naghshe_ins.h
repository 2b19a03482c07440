#pragma once
// The survey project entry window: registers a new project or edits the
// current one of the survey browser, filling and computing as the user types.
#include "db.h"
#include "naghshe_calc.h"
#include "naghshe_project.h"
#include "villages.h"
#include "rowguard.h"
#include "window_parts.h"

#include <QDialog>

namespace bv {

class JobContractor;
class VillageChoice;

class naghshe_ins : public QDialog {
    Q_OBJECT
public:
    explicit naghshe_ins(QWidget *parent = nullptr);

    // Register mode: defaults from the lookup lists, figures zeroed.
    void startNew();
    // Edit mode: every input from the project's stored row. False, having
    // said so, when another clerk has deleted it since it was listed.
    bool startEdit(const Row &project);
    // "ثبت" / "ويرايش": true when written.
    bool registerProject();
    bool saveEdit();

    // The computations run when their field is entered.
    void computeSmallness(bool initial);
    void computeContractAmount();
    void computeFee();
    // The scale and contract look-ups run when the person picks or types
    // their field and completes it; a contract number the register lacks puts
    // back what the register filled for an earlier one.
    void scaleChanged();
    void contractChanged();
    // "انتخاب پيمانکار" / "حذف پيمانکار" ("- - -" picks the village from the registry).
    void chooseContractor();
    void clearContractor();
    // The texts typed, by column.
    TypedTexts typed() const;

    // Village.
    QComboBox *ostan, *city, *bakhsh, *dehestan, *rosta, *cod, *tarh_typ, *scale, *status;
    QLineEdit *x, *y, *khanevar, *jamiyat, *tamin_sal;
    // Contract.
    JalaliDateEdit *jalase_dat, *prot_dat1, *prot_dat2;
    QComboBox *prot_no, *peymankar, *prot_typ, *tamin_loc;
    QLineEdit *masahat_por1, *masahat_khali1, *por_price, *khali_price, *zarib_mantaghe, *zarib_sobat1,
        *zarib_kochaki1, *tajhiz_mablagh, *prot_mablagh, *prot_tim;
    MonEdit *gps_mablagh;
    // Correspondence.
    QLineEdit *paper_no, *cmt, *darsad_inc;
    JalaliDateEdit *paper_dat, *tahvil_dat1, *checklist_dat, *tahvil_dat2, *tamdid_dat, *hosn_paper_dat;
    // Statement.
    QLineEdit *masahat_por, *masahat_khali, *zarib_sobat, *zarib_kochaki, *jarime, *pardakhti;
    QComboBox *status_typ;
    JalaliDateEdit *status_dat, *hosn_dat;
    // The chosen contractor.
    QLabel *peymankar_name, *peymankar_id;
    ClickLabel *Label40, *Label41, *Label51;
    QPushButton *ins_btn, *edit_btn;

signals:
    // A project was written; the browser lists again with it current.
    void saved(qint64 id);

private:
    // The contract figures the register fills, as their boxes show them.
    struct ContractFigures {
        QString date1, amount, contractor, duration, date2, creditSource, creditYear;
    };
    ContractFigures shownContract() const;
    void showContract(const ContractFigures &figures);
    // The fee of the contract's first figures (`initial`) or of the statement's;
    // an overflow is shown and gives nothing.
    std::optional<Money> computedFee(bool initial);
    void fillLists();
    // The registry's figures of the village chosen.
    void showVillage(const Village &village);
    // Checks shared by register and edit; the values to write, or nothing after a message.
    std::optional<RowValues> readable(const Db &db, const TypedTexts &typed);
    qint64 editedId_ = 0;
    QStringList contractNumbers_;                  // the register's, as it spells them
    std::optional<ContractFigures> beforeRegister_;  // the figures before the register filled them
    RowGuard guard_{QStringLiteral("naghshe"), survey::projectColumns()};
    EntryForm *form_;
    VillageChoice *village_;
    JobContractor *contractor_;
};

}  // namespace bv
