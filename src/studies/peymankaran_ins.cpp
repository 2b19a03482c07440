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
    QWidget *person = f.form(new QGroupBox(QStringLiteral("مشخصات فردي خود يا نماينده"), this),
                             {{QStringLiteral("نام"), fname = f.text("fname")},
                              {QStringLiteral("نام خانوادگي"), lname = f.text("lname")},
                              {QStringLiteral("نام پدر"), father = f.text("father")},
                              {QStringLiteral("شماره شناسنامه"), sh_no = f.text("sh_no")},
                              {QStringLiteral("کد ملي"), nation = f.text("nation")},
                              {QStringLiteral("تاريخ تولد"), birthday = f.date("birthday")},
                              {QStringLiteral("محل صدور"), sodor = f.text("sodor")},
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
                              {{QStringLiteral("نام شرکت"), comp_name = f.text("comp_name")},
                               {QStringLiteral("تاريخ ثبت"), comp_dat = f.date("comp_dat")},
                               {QStringLiteral("محل ثبت"), comp_loc = f.text("comp_loc")},
                               {QStringLiteral("محل کار"), comp_adr = f.text("comp_adr")},
                               {QStringLiteral("شماره ثبت"), comp_no = f.text("comp_no")},
                               {QStringLiteral("شناسه ملي"), comp_shenase = f.text("comp_shenase")},
                               {QStringLiteral("رتبه مشاور"), comp_rotbe = f.text("comp_rotbe")},
                               {QStringLiteral("تاريخ اعتبار گريد"), comp_etebar_dat = f.date("comp_etebar_dat")},
                               {QStringLiteral("کد اقتصادي"), comp_eghtesadi_cod = f.text("comp_eghtesadi_cod")},
                               {QStringLiteral("شعبه تامين اجتماعي"), taminejtemaei = f.text("taminejtemaei")}});
    layColumns({person}, {company});
}

}  // namespace bv
