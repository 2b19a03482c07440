#pragma once
// Everything the office holds on one village: its registry row and map
// scales, its records of every kind the user may view (a kind without the
// view right is absent, not empty), the dated events of those records newest
// first, and the amounts contracted and paid. No widgets.
#include "db.h"
#include "money.h"
#include "session.h"
#include "village_match.h"
#include "village_sources.h"

#include <map>
#include <optional>
#include <vector>

namespace bv::villagefile {

// One record as the file lists it.
struct Record {
    Subsystem subsystem{};
    qint64 id = 0;
    QString number;      // contract number
    QString date;        // contract or request date, Jalali text
    QString contractor;
    std::optional<Money> amount;  // in rials
    std::optional<Decimal> paid;
    QString status;      // stage or payment status
    int overdueDays = 0; // days past the end date without handover; 0 when not late
    std::optional<int> attachments;  // none where the records keep no files

    // How the timeline and the document name the record: its number, else its
    // contractor, else its date.
    QString title() const;
};

struct Section {
    Subsystem subsystem{};
    PageRights rights;
    std::vector<Record> records;
};

// A dated event of a record.
struct Event {
    QString date;  // Jalali text
    QString what;
    Subsystem subsystem{};
    qint64 id = 0;
    QString record;
    int step = 0;  // the event's place in its record's workflow
};

// Newest first; events of one day by kind of record, record and workflow step.
void sortNewestFirst(std::vector<Event> &events);

struct Total {
    Subsystem subsystem{};
    int records = 0;
    Decimal contracted;
    std::optional<Decimal> paid;  // none where the records tell nothing paid
};
// The totals of each section, in the sections' order.
std::vector<Total> totalsOf(const std::vector<Section> &sections);

struct MapScale {
    QString scale;                  // as the survey records store it
    std::optional<Money> por, khali;  // its prices, when the scale is priced
};

struct VillageFile {
    Place village;
    std::optional<Row> registry;  // the registry row, when the registry holds the village
    std::vector<MapScale> scales; // of its survey records
    std::vector<Section> sections;
    std::vector<Event> timeline;
    std::vector<Total> totals;

    const Section *section(Subsystem id) const;
};

// The sections `user` may view, with the user's rights on each.
std::map<Subsystem, PageRights> viewableSources(const Db &db, const Session &user);

// Reads the file of `village` within the user's counties; consultant jobs, as
// in their browser, only those a user of level "city" created. `today` dates
// the overdue days.
VillageFile readFile(const Db &db, const Place &village, const Session &user, const QString &today);

// Days `end` lies before `today` when the work was not handed over; 0 when
// it is not late or a date cannot be read.
int daysOverdue(const QString &end, bool handedOver, const QString &today);

// A consultant window's eight-digit date as "YYYY/MM/DD"; empty when it is none.
QString slashedDate(const QString &compact);

}  // namespace bv::villagefile
