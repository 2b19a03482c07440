/*
 * Entry window for one registration contractor, built on FirmContractorEntry with the same
 * register the contractors window uses. The constructor lays out two forms, personal details and
 * work details, and places them beside the firm groups that the base class adds. Each input is
 * created through the base class's EntryForm for its column and also kept in a public field.
 * fillLists() refills the county choice of the insurance branch from the village registry.
 */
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
    // `form_` belongs to the base class; each f.text/f.date/f.choice call below makes an input for
    // the column it names.
    EntryForm &f = *form_;
    RadioGroup1 = kindBox;
    // Fixed lists for the degree and field choice boxes; they are not read from the database.
    const QStringList degrees = {QStringLiteral("ديپلم"), QStringLiteral("کارداني"), QStringLiteral("کارشناسي"),
                                 QStringLiteral("کارشناسي ارشد"), QStringLiteral("دکتري")};
    const QStringList fields = {QStringLiteral("مهندسي نقشه برداري"), QStringLiteral("مهندسي عمران"),
                                QStringLiteral("مهندسي ژئودزي و ژئوماتيک"), QStringLiteral("سنجش از دور و GIS"),
                                QStringLiteral("جغرافيا")};

    // The person form fills one column of the window by itself.
    QWidget *person = f.form(new QWidget(this),
                             {{QStringLiteral("نام"), fname = f.text("fname")},
                              {QStringLiteral("نام خانوادگي"), lname = f.text("lname")},
                              {QStringLiteral("نام شرکت"), company = f.text("company")},
                              {QStringLiteral("نام پدر"), father = f.text("father")},
                              {QStringLiteral("کد ملي"), nation = f.text("nation")},
                              {QStringLiteral("شماره شناسنامه"), sh_no = f.text("sh_no")},
                              {QStringLiteral("محل صدور"), sodor = f.text("sodor")},
                              {QStringLiteral("تاريخ تولد"), birthday = f.date("birthday")},
                              {QStringLiteral("مدرک تحصيلي"), madrak = f.choice("madrak", degrees)},
                              {QStringLiteral("رشته تحصيلي"), reshte = f.choice("reshte", fields)},
                              {QStringLiteral("شماره نظام مهندسي"), nezam = f.text("nezam")},
                              {QStringLiteral("پست الکترونيک"), email = f.text("email")},
                              {QStringLiteral("تلفن همراه"), mobile = f.text("mobile")},
                              {QStringLiteral("تلفن ثابت"), tel = f.text("tel")},
                              {QStringLiteral("آدرس"), adr = f.text("adr")},
                              {QStringLiteral("کدپستي"), zipcode = f.text("zipcode")}});
    // Account, device and bank details; together with the firm groups they make up the second
    // column.
    QWidget *work = f.form(new QWidget(this),
                           {{QStringLiteral("يوزر ثبتي شميم"), cod_sabti = f.text("cod_sabti")},
                            // The portal password is stored exactly as typed.
                            {QStringLiteral("پسورد ثبتي شميم"), cod_karbari = f.text("cod_karbari")},
                            {QStringLiteral("مدل دستگاه"), model = f.text("model")},
                            {QStringLiteral("سريال دستگاه"), serial = f.text("serial")},
                            {QStringLiteral("شماره حساب"), hesab_no = f.text("hesab_no")},
                            {QStringLiteral("بانک"), bank = f.text("bank")},
                            {QStringLiteral("شعبه"), shobe = f.text("shobe")}});
    // `person` is alone in the first column; `work` comes first in the second column, followed by
    // the firm groups from addFirmGroups().
    layColumns({person}, QList<QWidget *>{work} + addFirmGroups());
}

void sabti_peyman_ins::fillLists()
{
    // `tamin_shahr` comes from the base class's firm groups and is given the county-level places;
    // a database error is shown rather than thrown.
    showingDbErrors([this] { refillChoices(tamin_shahr, villageChoices(dm().main(), VillageLevel::County)); });
}

}  // namespace bv
