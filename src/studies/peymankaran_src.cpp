/*
 * Holds the studies contractors' register, a static value shared by their list, entry and browser
 * windows. Also builds the browser with its reports menu and the account-making item.
 * createAccounts checks the session's level first, then runs the account creation under
 * showingDbErrors.
 */
#include "peymankaran_src.h"

#include "attachments.h"
#include "contractor_filters.h"
#include "dm.h"
#include "interaction.h"
#include "peymankaran.h"
#include "peymankaran_ins.h"
#include "windows.h"

#include <QMenu>

namespace bv {

const ContractorRegister &studyContractors()
{
    // Created once on first use. The book is reached through the contractorBook function pointer,
    // and the %1 in the delete question takes the number of related studies.
    static const ContractorRegister reg{
        &study::contractorBook,
        &attachment::peymankaran_pic,
        QStringLiteral("peymankaran"),
        withContractorHeadings({
            {"degree_dat", QStringLiteral("تاريخ اخذ مدرک")},
            {"comp_shenase", QStringLiteral("شناسه ثبتي شرکت")},
            {"comp_rotbe", QStringLiteral("رتبه شرکت")},
            {"comp_etebar_dat", QStringLiteral("تاريخ اعتبار گريد شرکت")},
            {"comp_eghtesadi_cod", QStringLiteral("کد اقتصادي شرکت")},
            {"taminejtemaei", QStringLiteral("شعبه تامين اجتماعي")},
            {"pic_count", QStringLiteral("تعداد ضمائم")},
        }),
        {},
        {QStringLiteral("degree_dat"), QStringLiteral("comp_rotbe"), QStringLiteral("comp_etebar_dat"),
         QStringLiteral("comp_eghtesadi_cod"), QStringLiteral("taminejtemaei")},
        QStringLiteral("%1 مطالعه به اين پيمانکار مربوط است. آيا حذف شود؟"),
        false,
        true,
        true,
    };
    return reg;
}

peymankaran_src::peymankaran_src(QWidget *parent)
    : ContractorBrowser(studyContractors(), QStringLiteral("peymankaran_src"), QStringLiteral("پيمانکاران مطالعات"),
                        [] () -> ContractorEntry & { return windows::get<peymankaran_ins>(); }, parent)
{
    QMenu *reports = menu(QStringLiteral("گزارشات"), Needs::View);
    N15 = reports->menuAction();
    N16 = reports->addAction(QStringLiteral("وب"));
    N17 = item(QStringLiteral("اکسل"), Needs::Always, [this] { exportList(); }, reports);
    N5 = item(QStringLiteral("ساخت نام کاربري"), Needs::Always, [this] { createAccounts(); });
    N6 = closeItem(QStringLiteral("خروج"));
}

void peymankaran_src::createAccounts()
{
    // Only the admin level passes; every other user gets the no-access message and nothing is
    // written.
    if (!study::mayCreateAccounts(session())) {
        ui().message(noAccessMessage);
        return;
    }
    // The number of accounts made is not reported to the user.
    showingDbErrors([] { study::createContractorAccounts(dm().main()); });
}

}  // namespace bv
