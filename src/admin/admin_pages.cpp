/*
 * Registers the administration windows under their page codes with pages::registerPage. Each entry
 * gives a getter for the window's single instance and may also give a rights applier and a filter
 * reset: users has both, log has only a reset, phone and setting use windowPage, and backup has
 * only the getter.
 */
#include "admin_pages.h"

#include "backup.h"
#include "log.h"
#include "pages.h"
#include "phone.h"
#include "setting.h"
#include "users.h"
#include "windows.h"

namespace bv {

void registerAdminPages()
{
    pages::registerPage(QStringLiteral("N8"),
                        {[]() -> QDialog & { return windows::get<users>(); },
                         [](const PageRights &rights) { windows::get<users>().applyRights(rights); },
                         [] { windows::get<users>().resetFilters(); }});
    pages::registerPage(QStringLiteral("N9"),
                        {[]() -> QDialog & { return windows::get<bv::log>(); }, {},
                         [] { windows::get<bv::log>().resetFilters(); }});
    pages::registerPage(QStringLiteral("N19"), windowPage<phone>());
    pages::registerPage(QStringLiteral("N4"), windowPage<setting>());
    pages::registerPage(QStringLiteral("N10"), {[]() -> QDialog & { return windows::get<backup>(); }});
}

}  // namespace bv
