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
    lname = f.text("lname");
    fname = f.text("fname");
    father = f.text("father");
    sh_no = f.text("sh_no");
    nation = f.text("nation");
    birthday = f.date("birthday");
    sodor = f.text("sodor");
    degree = f.text("degree");
    degree_dat = f.date("degree_dat");
    zipcode = f.text("zipcode");
    adr = f.text("adr");
    bank = f.text("bank");
    shobe = f.text("shobe");
    hesab_no = f.text("hesab_no");
    mobile = f.text("mobile");
    phone = f.text("phone");
    comp_name = f.text("comp_name");
    comp_dat = f.date("comp_dat");
    comp_loc = f.text("comp_loc");
    comp_adr = f.text("comp_adr");
    comp_no = f.text("comp_no");
    comp_shenase = f.text("comp_shenase");
    comp_rotbe = f.text("comp_rotbe");
    comp_etebar_dat = f.date("comp_etebar_dat");
    comp_eghtesadi_cod = f.text("comp_eghtesadi_cod");
    taminejtemaei = f.text("taminejtemaei");

    QWidget *person = f.form(new QGroupBox(QStringLiteral("مشخصات فردي خود يا نماينده"), this),
                             {{QStringLiteral("نام"), fname}, {QStringLiteral("نام خانوادگي"), lname},
                              {QStringLiteral("نام پدر"), father}, {QStringLiteral("شماره شناسنامه"), sh_no},
                              {QStringLiteral("کد ملي"), nation}, {QStringLiteral("تاريخ تولد"), birthday},
                              {QStringLiteral("محل صدور"), sodor}, {QStringLiteral("مدرک تحصيلي"), degree},
                              {QStringLiteral("تاريخ مدرک تحصيلي"), degree_dat}, {QStringLiteral("کدپستي"), zipcode},
                              {QStringLiteral("آدرس"), adr}, {QStringLiteral("بانک"), bank},
                              {QStringLiteral("شعبه"), shobe}, {QStringLiteral("شماره حساب"), hesab_no},
                              {QStringLiteral("تلفن همراه"), mobile}, {QStringLiteral("تلفن ثابت"), phone}});
    QWidget *company = f.form(new QGroupBox(QStringLiteral("مشخصات شرکت"), this),
                              {{QStringLiteral("نام شرکت"), comp_name}, {QStringLiteral("تاريخ ثبت"), comp_dat},
                               {QStringLiteral("محل ثبت"), comp_loc}, {QStringLiteral("محل کار"), comp_adr},
                               {QStringLiteral("شماره ثبت"), comp_no}, {QStringLiteral("شناسه ملي"), comp_shenase},
                               {QStringLiteral("رتبه مشاور"), comp_rotbe},
                               {QStringLiteral("تاريخ اعتبار گريد"), comp_etebar_dat},
                               {QStringLiteral("کد اقتصادي"), comp_eghtesadi_cod},
                               {QStringLiteral("شعبه تامين اجتماعي"), taminejtemaei}});
    layColumns({person}, {company});
}

}  // namespace bv
