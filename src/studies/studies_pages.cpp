/*
 * Registers the studies browser window under the page key N14.
 */
#include "studies_pages.h"

#include "borvinat_src.h"
#include "pages.h"

namespace bv {

void registerStudiesPages()
{
    pages::registerPage(QStringLiteral("N14"), windowPage<borvinat_src>());
}

}  // namespace bv
