/*
 * Builds the studies contractor entry window on ContractorEntry, using the shared studies
 * register. The personal group adds education, address, bank and phone fields after the base
 * personRows. The company group adds the grade, its validity date, the economic code and the
 * social security branch after companyRows. Each field is made through the EntryForm under its
 * column name, and the two groups are laid out as two columns.
 */
#include "peymankaran_ins.h"

#include "dateedit.h"
#include "entryform.h"
#include "peymankaran_src.h"

#include <QGroupBox>
#include <QLineEdit>

namespace bv {

peymankaran_ins::peymankaran_ins(QWidget *parent)
    : ContractorEntry(studyContractors(), QStringLiteral("peymankaran_ins"), QStringLiteral("ثبت/ويرايش پيمانکار"),
                      parent)
{
    EntryForm &f = *form_;
    // The member pointers are assigned inside the list as each field is created, so all of them
    // are set before layColumns runs.
    QWidget *person = f.form(new QGroupBox(QStringLiteral("مشخصات فردي خود يا نماينده"), this),
                             personRows() << QList<EntryForm::Captioned>{
                                 {QStringLiteral("مدرک تحصيلي"), degree = f.text("degree")},
                                 {QStringLiteral("تاريخ مدرک تحصيلي"), degree_dat = f.date("degree_dat")},
                                 {QStringLiteral("کدپستي"), zipcode = f.text("zipcode")},
                                 {QStringLiteral("آدرس"), adr = f.text("adr")},
                                 {QStringLiteral("بانک"), bank = f.text("bank")},
                                 {QStringLiteral("شعبه"), shobe = f.text("shobe")},
                                 {QStringLiteral("شماره حساب"), hesab_no = f.text("hesab_no")},
                                 {QStringLiteral("تلفن همراه"), mobile = f.text("mobile")},
                                 {QStringLiteral("تلفن ثابت"), phone = f.text("phone")}});
    QWidget *company = f.form(new QGroupBox(QStringLiteral("مشخصات شرکت"), this),
                              companyRows() << QList<EntryForm::Captioned>{
                                  {QStringLiteral("رتبه مشاور"), comp_rotbe = f.text("comp_rotbe")},
                                  {QStringLiteral("تاريخ اعتبار گريد"), comp_etebar_dat = f.date("comp_etebar_dat")},
                                  {QStringLiteral("کد اقتصادي"), comp_eghtesadi_cod = f.text("comp_eghtesadi_cod")},
                                  {QStringLiteral("شعبه تامين اجتماعي"), taminejtemaei = f.text("taminejtemaei")}});
    layColumns({person}, {company});
}

}  // namespace bv
