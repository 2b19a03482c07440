/*
 * Holds the surveying contractor register and the search window over it. surveyContractors()
 * builds the register on its first call and returns the same object after that. peymankar_src,
 * peymankar_ins and peymankar_list all take it by reference. The browser adds an export item and a
 * close item.
 */
#include "peymankar_src.h"

#include "attachments.h"
#include "contractor_filters.h"
#include "contractors.h"
#include "peymankar_ins.h"
#include "windows.h"

#include <QMenu>

namespace bv {

const ContractorRegister &surveyContractors()
{
    // The function-local static is initialised once, on the first call, with C++ guaranteeing a
    // single initialisation. The trailing booleans and the empty brace are passed by position.
    static const ContractorRegister reg{
        &survey::contractorBook,
        &attachment::peymankar_pic,
        QStringLiteral("peymankar"),
        withContractorHeadings({
            {"tamin_shahr", QStringLiteral("شهر تامين اجتماعي")},
            {"tamin_shobe", QStringLiteral("شعبه تامين اجتماعي")},
            {"pic_count", QStringLiteral("تعداد ضمائم")},
            {"eghtesadi_cod", QStringLiteral("کد اقتصادي")},
        }),
        {},
        {QStringLiteral("tamin_shahr"), QStringLiteral("tamin_shobe"), QStringLiteral("eghtesadi_cod")},
        QStringLiteral("%1 پروژه نقشه برداري به اين پيمانکار مربوط است. آيا حذف شود؟"),
        true,
        true,
        false,
    };
    return reg;
}

peymankar_src::peymankar_src(QWidget *parent)
    : ContractorBrowser(surveyContractors(), QStringLiteral("peymankar_src"), QStringLiteral("ليست پيمانکاران"),
                        [] () -> ContractorEntry & { return windows::get<peymankar_ins>(); }, parent)
{
    QMenu *reports = menu(QStringLiteral("گزارشات"));
    N17 = item(QStringLiteral("اکسل"), Needs::View, [this] { exportList(); }, reports);
    N6 = closeItem(QStringLiteral("خروج"));
}

}  // namespace bv
