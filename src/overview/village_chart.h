#pragma once
// The timeline of a village file drawn with Qt Charts on a Jalali axis: a lane
// per kind of record, a mark per event at its date, time running from right
// to left as the page reads, marked at the first days of Jalali months (or
// years, over long spans) in Persian digits; marks differ in shape as well as
// grey, so that print in black and white tells the lanes apart.
#include "village_file.h"

#include <QString>
#include <vector>

class QChart;

namespace bv::villagefile {

// A mark of the time axis: a day (Julian day number) and its label.
struct AxisMark {
    qint64 day = 0;
    QString label;
};

// The marks between two days: the first days of Jalali months every one, two,
// three, six or twelve months (or more years), as many as fit in `most`;
// labelled "YYYY/MM", or "YYYY" when a mark is a year apart or more.
std::vector<AxisMark> jalaliMarks(qint64 firstDay, qint64 lastDay, int most);

// A new chart of `events`, one lane per kind in `lanes` (top to bottom).
QChart *buildTimelineChart(const std::vector<Event> &events, const std::vector<Subsystem> &lanes);

}  // namespace bv::villagefile
