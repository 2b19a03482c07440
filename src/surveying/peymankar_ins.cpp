/*
 * Builds the surveying contractor entry form on the shared firm-contractor entry base, bound to
 * the surveying register. The constructor appends eight personal text boxes to the base's person
 * rows and lays that group in one column beside the firm groups for six towns. It then chains
 * Enter through every box in entry order; the last press clicks the insert button when it is
 * visible and the edit button otherwise.
 */
#include "peymankar_ins.h"

#include "dateedit.h"
#include "entryform.h"
#include "peymankar_src.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

peymankar_ins::peymankar_ins(QWidget *parent)
    : FirmContractorEntry(surveyContractors(), QStringLiteral("peymankar_ins"), QStringLiteral("ثبت/ويرايش پيمانکار"),
                          parent)
{
    EntryForm &f = *form_;
    // Each f.text call creates a box and assigns the public member in the same expression. The
    // members are therefore set before enterChain lists them, and the list is appended to the
    // base's personRows().
    QWidget *person = f.form(new QGroupBox(QStringLiteral("مشخصات فردي خود يا نماينده"), this),
                             personRows() << QList<EntryForm::Captioned>{
                                 {QStringLiteral("مدرک تحصيلي"), degree = f.text("degree")},
                                 {QStringLiteral("تلفن ثابت"), phone = f.text("phone")},
                                 {QStringLiteral("تلفن همراه"), mobile = f.text("mobile")},
                                 {QStringLiteral("کدپستي"), zipcode = f.text("zipcode")},
                                 {QStringLiteral("شماره حساب"), hesab_no = f.text("hesab_no")},
                                 {QStringLiteral("بانک"), bank = f.text("bank")},
                                 {QStringLiteral("شعبه"), shobe = f.text("shobe")},
                                 {QStringLiteral("آدرس"), adr = f.text("adr")}});
    layColumns({person}, addFirmGroups({QStringLiteral("آشتيان"), QStringLiteral("اراک"), QStringLiteral("تفرش"),
                                        QStringLiteral("خمين"), QStringLiteral("ساوه"), QStringLiteral("محلات")}));

    // Enter moves along the entry order; in the last box it presses the visible button.
    f.enterChain({fname, lname, father, sh_no, nation, birthday, sodor, degree, phone, mobile, zipcode, hesab_no, bank,
                  shobe, adr, comp_name, comp_dat, comp_loc, comp_adr, comp_no, comp_shenase},
                 [this] { (ins_btn->isVisibleTo(this) ? ins_btn : edit_btn)->click(); });
}

}  // namespace bv
