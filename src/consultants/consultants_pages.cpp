/*
 * Makes the consultants browser available as the page keyed N23.
 */
#include "consultants_pages.h"

#include "moshaveran.h"
#include "pages.h"

namespace bv {

void registerConsultantsPages()
{
    pages::registerPage(QStringLiteral("N23"), windowPage<moshaveran>());
}

}  // namespace bv
