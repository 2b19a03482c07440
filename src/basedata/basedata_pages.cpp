/*
 * Registers the base-data windows with the main menu under their menu item names: eight catalogue
 * windows through registerCatalogue, and the village browser under "N5".
 */
#include "basedata_pages.h"

#include "abadiha.h"
#include "catalogue.h"
#include "pages.h"

namespace bv {

namespace {
// Builds the page of catalogue_of<Id>. Without rightsChecked its applyRights is emptied;
// naghshe_meghyas is registered that way.
template <CatalogueId Id>
void registerCatalogue(const char *menuItem, bool rightsChecked)
{
    using W = catalogue_of<Id>;
    PageEntry entry = windowPage<W>();
    if (!rightsChecked)
        entry.applyRights = {};
    pages::registerPage(QString::fromLatin1(menuItem), std::move(entry));
}
}  // namespace

void registerBasedataPages()
{
    registerCatalogue<CatalogueId::arzyabi_items>("N6", true);
    registerCatalogue<CatalogueId::arzyabi_items_gis>("GIS1", true);
    registerCatalogue<CatalogueId::arzyabi_item_tarh>("N16", true);
    registerCatalogue<CatalogueId::arzyabi_item_tafsili>("N21", true);
    registerCatalogue<CatalogueId::arzyabi_item_naghshe>("N17", true);
    registerCatalogue<CatalogueId::arzyabi_item_moshaver>("N18", true);
    registerCatalogue<CatalogueId::naghshe_cheklist>("N25", true);
    registerCatalogue<CatalogueId::naghshe_meghyas>("N26", false);
    pages::registerPage(QStringLiteral("N5"), windowPage<abadiha>());
}

}  // namespace bv
