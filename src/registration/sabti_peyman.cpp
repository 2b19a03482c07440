/*
 * Sets up the registration contractors: registrationContractors() describes them once (the source
 * of their rows, their attachment kind, window name, the columns with their headings, and the
 * delete and edit messages), and both the contractors window and the entry window are built on it.
 * sabti_peyman is a ContractorBrowser over that register whose public fields point at the shared
 * filter widgets. browse() and pick() both store the job code before searching or picking.
 */
#include "sabti_peyman.h"

#include "attachments.h"
#include "contractor_filters.h"
#include "interaction.h"
#include "sabti_contractors.h"
#include "sabti_peyman_ins.h"
#include "windows.h"

#include <QLineEdit>

namespace bv {

const ContractorRegister &registrationContractors()
{
    // A function-local static, so the register is built on the first call and the same object is
    // returned afterwards. Each pair joins a column to its heading.
    static const ContractorRegister reg{
        &sabt::contractorBook,
        &attachment::sabti_peyman_pic,
        QStringLiteral("sabti_peyman"),
        {
            {"typ", QStringLiteral("نوع")}, {"fname", QStringLiteral("نام")}, {"lname", QStringLiteral("نام خانوادگي")},
            {"company", QStringLiteral("نام شرکت")}, {"father", QStringLiteral("نام پدر")},
            {"nation", QStringLiteral("کد ملي")}, {"email", QStringLiteral("پست الکترونيک")},
            {"madrak", QStringLiteral("مدرک تحصيلي")}, {"reshte", QStringLiteral("رشته تحصيلي")},
            {"mobile", QStringLiteral("تلفن همراه")}, {"tel", QStringLiteral("تلفن ثابت")},
            {"nezam", QStringLiteral("شماره نظام مهندسي")}, {"cod_sabti", QStringLiteral("يوزر ثبتي شميم")},
            {"model", QStringLiteral("مدل دستگاه")}, {"serial", QStringLiteral("سريال دستگاه")},
            {"adr", QStringLiteral("آدرس")}, {"hesab_no", QStringLiteral("شماره حساب")},
            {"sodor", QStringLiteral("محل صدور")}, {"sh_no", QStringLiteral("شماره شناسنامه")},
            {"zipcode", QStringLiteral("کدپستي")}, {"birthday", QStringLiteral("تاريخ تولد")},
            {"bank", QStringLiteral("بانک")}, {"shobe", QStringLiteral("شعبه")},
            {"comp_name", QStringLiteral("نام شرکت")}, {"comp_dat", QStringLiteral("تاريخ ثبت")},
            {"comp_loc", QStringLiteral("محل ثبت")}, {"comp_adr", QStringLiteral("محل کار")},
            {"comp_no", QStringLiteral("شماره ثبت")}, {"comp_shenase", QStringLiteral("شناسه ملي")},
            {"eghtesadi_cod", QStringLiteral("کد اقتصادي")}, {"tamin_shahr", QStringLiteral("شهرستان")},
            {"tamin_shobe", QStringLiteral("شعبه تامين اجتماعي")},
        },
        // The portal password is shown in the entry window only.
        {QStringLiteral("cod_karbari")},
        {},
        QStringLiteral("%1 کار ثبتي به اين پيمانکار مربوط است. آيا حذف شود؟"),
        false,
        false,
        false,
        false,
        QStringLiteral("ويرايش شد"),
    };
    return reg;
}

// The entry window is passed as a lambda, so windows::get<sabti_peyman_ins>() runs only when the
// lambda is called, not while this window is being built.
sabti_peyman::sabti_peyman(QWidget *parent)
    : ContractorBrowser(registrationContractors(), QStringLiteral("sabti_peyman"), QStringLiteral("پيمانکاران ثبتي"),
                        [] () -> ContractorEntry & { return windows::get<sabti_peyman_ins>(); }, parent)
{
    // These are aliases of widgets owned by `filters`; note that CheckBox1 here is the filters'
    // CheckBox3 and CheckBox2 is their CheckBox1.
    typ = filters->typ;
    CheckBox1 = filters->CheckBox3;
    CheckBox2 = filters->CheckBox1;
    lname = filters->lname;
    company = filters->comp_name;
    filters->setKindSearches(false);
    N5 = closeItem(QStringLiteral("خروج"));
}

// The job code is stored before the search and the dialog, so any attachment work started from the
// window sees the current job.
void sabti_peyman::browse(const QString &jobCode)
{
    jobCode_ = jobCode;
    lname->clear();
    company->clear();
    search();
    ui().execDialog(*this);
}

// Stores the job code for the same reason as browse(), then leaves the picking to ContractorList.
std::optional<PickedContractor> sabti_peyman::pick(const QString &jobCode)
{
    jobCode_ = jobCode;
    return ContractorList::pick();
}

}  // namespace bv
