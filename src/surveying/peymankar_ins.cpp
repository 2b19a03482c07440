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
    birthday = f.date("birthday");

    QWidget *person = f.form(new QGroupBox(QStringLiteral("مشخصات فردي خود يا نماينده"), this),
                             {{QStringLiteral("نام"), fname}, {QStringLiteral("نام خانوادگي"), lname},
                              {QStringLiteral("نام پدر"), father}, {QStringLiteral("شماره شناسنامه"), sh_no},
                              {QStringLiteral("کد ملي"), nation}, {QStringLiteral("تاريخ تولد"), birthday},
                              {QStringLiteral("محل صدور"), sodor}, {QStringLiteral("مدرک تحصيلي"), degree},
                              {QStringLiteral("تلفن ثابت"), phone}, {QStringLiteral("تلفن همراه"), mobile},
                              {QStringLiteral("کدپستي"), zipcode}, {QStringLiteral("شماره حساب"), hesab_no},
                              {QStringLiteral("بانک"), bank}, {QStringLiteral("شعبه"), shobe},
                              {QStringLiteral("آدرس"), adr}});
    layColumns({person}, addFirmGroups({QStringLiteral("آشتيان"), QStringLiteral("اراک"), QStringLiteral("تفرش"),
                                        QStringLiteral("خمين"), QStringLiteral("ساوه"), QStringLiteral("محلات")}));

    // Enter moves along the entry order; in the last box it presses the visible button.
    f.enterChain({fname, lname, father, sh_no, nation, birthday, sodor, degree, phone, mobile, zipcode, hesab_no, bank,
                  shobe, adr, comp_name, comp_dat, comp_loc, comp_adr, comp_no, comp_shenase},
                 [this] { (ins_btn->isVisibleTo(this) ? ins_btn : edit_btn)->click(); });
}

}  // namespace bv
