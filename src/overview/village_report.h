#pragma once
// A village file as lists: the rows its window shows, the workbook of one
// sheet per section, and the printed document of template "parvande_rosta".
// No widgets.
#include "document.h"
#include "listtext.h"
#include "village_file.h"
#include "xlsxexport.h"

#include <QSet>

namespace bv::villagefile {

// The rows of a section: its hidden `id`, then the columns its records fill.
ResultSet sectionRows(const Section &section);
Headings sectionHeadings(Subsystem id);
// The amount columns, shown as grouped digits.
const QSet<QString> &amountColumns();

// The timeline: date, event, kind and record, with the record's hidden
// `source` (its place in sources()) and `id`.
ResultSet timelineRows(const std::vector<Event> &events);
const Headings &timelineHeadings();

// One row per section: records, what its amounts are and their sums, in rials.
ResultSet totalsRows(const std::vector<Total> &totals);
const Headings &totalsHeadings();

// The registry row and the map scales as caption and value.
ResultSet registryRows(const VillageFile &file);
const Headings &registryHeadings();

// The village as the file names it: "village (county)".
QString villageTitle(const Place &village);

// Every list of the file, a sheet each: the registry, each section, the
// timeline and the totals.
std::vector<SheetContent> workbookOf(const VillageFile &file);

// The printed file, dated `today`.
report::Document documentOf(const VillageFile &file, const QString &today);

}  // namespace bv::villagefile
