/*
 * Registers the two reporting windows as pages N13 and N20; N20's opening step runs rep::prepare.
 * It also sets the credits-report hooks of the survey and studies search windows, each of which
 * fills its report from that window's last filters inside report::runFill and shows the preview.
 */
#include "reporting_pages.h"

#include "borvinat_src.h"
#include "creditsreport.h"
#include "dm.h"
#include "etebarat.h"
#include "fillsteps.h"
#include "naghshe_src.h"
#include "pages.h"
#include "rep.h"
#include "windows.h"

namespace bv {

void registerReportingPages()
{
    pages::registerPage(QStringLiteral("N13"), windowPage<etebarat>());
    pages::registerPage(QStringLiteral("N20"), {[]() -> QDialog & { return windows::get<rep>(); },
                                                {},
                                                [] { windows::get<rep>().prepare(); }});
    naghshe_src::creditsReport = [](const survey::NaghsheSearchState &search) {
        report::runFill([&] { reporting::surveyCreditsReport(dm().main(), search.filters, session()).preview(); });
    };
    borvinat_src::creditsReport = [](const studies::BorvinatSearchState &search) {
        report::runFill([&] { reporting::studiesCreditsReport(dm().main(), search.filters, session()).preview(); });
    };
}

}  // namespace bv
