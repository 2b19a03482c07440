/*
 * Menu windows are kept in a registry keyed by menu item, and the main panel in a single optional
 * slot. Both are filled through the register functions. open() looks an item up, checks the page
 * rights on the given connection, prepares the window and shows it modally.
 */
#include "pages.h"

#include "dm.h"
#include "interaction.h"
#include "widgets.h"

#include <map>
#include <optional>

namespace bv {

bool readRights(const QString &pageKey, std::optional<PageRights> &rights)
{
    return showingDbErrors([&] { rights = pageRights(dm().main(), session().prsId, pageKey); });
}

}  // namespace bv

namespace bv::pages {

namespace {
std::map<QString, PageEntry> &registry()
{
    // A function-local static is constructed on first use, so a registration made during start-up
    // finds the map ready.
    static std::map<QString, PageEntry> entries;
    return entries;
}
}  // namespace

void registerPage(const QString &menuItem, PageEntry entry)
{
    // Registering a menu item again replaces its entry.
    registry()[menuItem] = std::move(entry);
}

const PageEntry *find(const QString &menuItem)
{
    const auto it = registry().find(menuItem);
    return it == registry().end() ? nullptr : &it->second;
}

namespace {
std::optional<MainPanel> &panel()
{
    static std::optional<MainPanel> registered;
    return registered;
}
}  // namespace

void registerMainPanel(MainPanel p)
{
    panel() = std::move(p);
}

const MainPanel *mainPanel()
{
    return panel() ? &*panel() : nullptr;
}

bool open(const QString &menuItem, const QString &pageKey, const Db &db, const Session &user,
          const std::function<void(QDialog &)> &beforeShow)
{
    const PageEntry *entry = find(menuItem);
    bool prepared = false;
    showingDbErrors([&] {
        if (!pageKey.isEmpty()) {
            const std::optional<PageRights> rights = pageRights(db, user.prsId, pageKey);
            if (!rights) {
                ui().message(noAccessMessage);
                return;
            }
            // The rights are applied before the view check. When a page key is given, the rights
            // check runs even if there is no entry, so a person without access is told so before
            // being told the item is unavailable.
            if (entry && entry->applyRights)
                entry->applyRights(*rights);
            if (!rights->view) {
                ui().message(noAccessMessage);
                return;
            }
        }
        if (!entry) {
            ui().message(notAvailableMessage);
            return;
        }
        if (entry->prepare)
            entry->prepare();
        prepared = true;
    });
    if (!prepared)
        return false;
    if (beforeShow)
        beforeShow(entry->window());
    ui().execDialog(entry->window());
    return true;
}

}  // namespace bv::pages
