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
    : ContractorEntry(surveyContractors(), QStringLiteral("peymankar_ins"), QStringLiteral("ثبت/ويرايش پيمانکار"), parent)
{
    EntryForm &f = *form_;
    lname = f.text("lname");
    fname = f.text("fname");
    father = f.text("father");
    sh_no = f.text("sh_no");
    nation = f.text("nation");
    sodor = f.text("sodor");
    degree = f.text("degree");
    zipcode = f.text("zipcode");
    adr = f.text("adr");
    bank = f.text("bank");
    shobe = f.text("shobe");
    hesab_no = f.text("hesab_no");
    mobile = f.text("mobile");
    phone = f.text("phone");
    comp_name = f.text("comp_name");
    comp_loc = f.text("comp_loc");
    comp_adr = f.text("comp_adr");
    comp_no = f.text("comp_no");
    comp_shenase = f.text("comp_shenase");
    tamin_shobe = f.text("tamin_shobe");
    eghtesadi_cod = f.text("eghtesadi_cod");
    birthday = f.date("birthday");
    comp_dat = f.date("comp_dat");
    tamin_shahr = f.choice("tamin_shahr", {QStringLiteral("آشتيان"), QStringLiteral("اراک"), QStringLiteral("تفرش"),
                                           QStringLiteral("خمين"), QStringLiteral("ساوه"), QStringLiteral("محلات")});

    QWidget *person = f.form(new QGroupBox(QStringLiteral("مشخصات فردي خود يا نماينده"), this),
                             {{QStringLiteral("نام"), fname}, {QStringLiteral("نام خانوادگي"), lname},
                              {QStringLiteral("نام پدر"), father}, {QStringLiteral("شماره شناسنامه"), sh_no},
                              {QStringLiteral("کد ملي"), nation}, {QStringLiteral("تاريخ تولد"), birthday},
                              {QStringLiteral("محل صدور"), sodor}, {QStringLiteral("مدرک تحصيلي"), degree},
                              {QStringLiteral("تلفن ثابت"), phone}, {QStringLiteral("تلفن همراه"), mobile},
                              {QStringLiteral("کدپستي"), zipcode}, {QStringLiteral("شماره حساب"), hesab_no},
                              {QStringLiteral("بانک"), bank}, {QStringLiteral("شعبه"), shobe},
                              {QStringLiteral("آدرس"), adr}});
    QWidget *company = f.form(new QGroupBox(QStringLiteral("مشخصات شرکت"), this),
                              {{QStringLiteral("نام شرکت"), comp_name}, {QStringLiteral("تاريخ ثبت"), comp_dat},
                               {QStringLiteral("محل ثبت"), comp_loc}, {QStringLiteral("محل کار"), comp_adr},
                               {QStringLiteral("شماره ثبت"), comp_no}, {QStringLiteral("شناسه ملي"), comp_shenase},
                               {QStringLiteral("کد اقتصادي"), eghtesadi_cod}});
    QWidget *insurance = f.form(new QGroupBox(QStringLiteral("اطلاعات بيمه"), this),
                                {{QStringLiteral("شهرستان"), tamin_shahr},
                                 {QStringLiteral("شعبه تامين اجتماعي"), tamin_shobe}});
    layColumns({person}, {company, insurance});

    // Enter moves along the entry order; in the last box it presses the visible button.
    f.enterChain({fname, lname, father, sh_no, nation, birthday, sodor, degree, phone, mobile, zipcode, hesab_no, bank,
                  shobe, adr, comp_name, comp_dat, comp_loc, comp_adr, comp_no, comp_shenase},
                 [this] { (ins_btn->isVisibleTo(this) ? ins_btn : edit_btn)->click(); });
}

}  // namespace bv
