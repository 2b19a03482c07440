#include "sabti_peyman_ins.h"

#include "dateedit.h"
#include "dm.h"
#include "entryform.h"
#include "sabti_peyman.h"
#include "villages.h"
#include "widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace bv {

sabti_peyman_ins::sabti_peyman_ins(QWidget *parent)
    : FirmContractorEntry(registrationContractors(), QStringLiteral("sabti_peyman_ins"),
                          QStringLiteral("پيمانکاران ثبتي"), parent)
{
    EntryForm &f = *form_;
    fname = f.text("fname");
    lname = f.text("lname");
    company = f.text("company");
    father = f.text("father");
    nation = f.text("nation");
    email = f.text("email");
    mobile = f.text("mobile");
    tel = f.text("tel");
    nezam = f.text("nezam");
    cod_sabti = f.text("cod_sabti");
    model = f.text("model");
    serial = f.text("serial");
    // The portal password is stored exactly as typed.
    cod_karbari = f.text("cod_karbari");
    adr = f.text("adr");
    hesab_no = f.text("hesab_no");
    sodor = f.text("sodor");
    sh_no = f.text("sh_no");
    zipcode = f.text("zipcode");
    bank = f.text("bank");
    shobe = f.text("shobe");
    madrak = f.choice("madrak", {QStringLiteral("ديپلم"), QStringLiteral("کارداني"), QStringLiteral("کارشناسي"),
                                 QStringLiteral("کارشناسي ارشد"), QStringLiteral("دکتري")});
    reshte = f.choice("reshte", {QStringLiteral("مهندسي نقشه برداري"), QStringLiteral("مهندسي عمران"),
                                 QStringLiteral("مهندسي ژئودزي و ژئوماتيک"), QStringLiteral("سنجش از دور و GIS"),
                                 QStringLiteral("جغرافيا")});
    birthday = f.date("birthday");
    RadioGroup1 = kindBox;

    QWidget *person = f.form(new QWidget(this),
                             {{QStringLiteral("نام"), fname}, {QStringLiteral("نام خانوادگي"), lname},
                              {QStringLiteral("نام شرکت"), company}, {QStringLiteral("نام پدر"), father},
                              {QStringLiteral("کد ملي"), nation}, {QStringLiteral("شماره شناسنامه"), sh_no},
                              {QStringLiteral("محل صدور"), sodor}, {QStringLiteral("تاريخ تولد"), birthday},
                              {QStringLiteral("مدرک تحصيلي"), madrak}, {QStringLiteral("رشته تحصيلي"), reshte},
                              {QStringLiteral("شماره نظام مهندسي"), nezam}, {QStringLiteral("پست الکترونيک"), email},
                              {QStringLiteral("تلفن همراه"), mobile}, {QStringLiteral("تلفن ثابت"), tel},
                              {QStringLiteral("آدرس"), adr}, {QStringLiteral("کدپستي"), zipcode}});
    QWidget *work = f.form(new QWidget(this),
                           {{QStringLiteral("يوزر ثبتي شميم"), cod_sabti}, {QStringLiteral("پسورد ثبتي شميم"), cod_karbari},
                            {QStringLiteral("مدل دستگاه"), model}, {QStringLiteral("سريال دستگاه"), serial},
                            {QStringLiteral("شماره حساب"), hesab_no}, {QStringLiteral("بانک"), bank},
                            {QStringLiteral("شعبه"), shobe}});
    layColumns({person}, QList<QWidget *>{work} + addFirmGroups());
}

void sabti_peyman_ins::fillLists()
{
    showingDbErrors([this] { refillChoices(tamin_shahr, villageChoices(dm().main(), VillageLevel::County)); });
}

}  // namespace bv
