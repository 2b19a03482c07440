/*
 * Registers page key N24 as the window page of sabt_src.
 */
#include "registration_pages.h"

#include "pages.h"
#include "sabt_src.h"

namespace bv {

void registerRegistrationPages()
{
    pages::registerPage(QStringLiteral("N24"), windowPage<sabt_src>());
}

}  // namespace bv
