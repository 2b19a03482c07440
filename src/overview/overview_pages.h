#pragma once
// Registers the overview window the main menu opens and the village search
// the main window shows.
namespace bv {
void registerOverviewPages();
}
