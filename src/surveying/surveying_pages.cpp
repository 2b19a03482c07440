/*
 * Registers the survey projects browser under page key N1 and darkhast_src under N27.
 */
#include "surveying_pages.h"

#include "darkhast_src.h"
#include "naghshe_src.h"
#include "pages.h"

namespace bv {

void registerSurveyingPages()
{
    pages::registerPage(QStringLiteral("N1"), windowPage<naghshe_src>());
    pages::registerPage(QStringLiteral("N27"), windowPage<darkhast_src>());
}

}  // namespace bv
