/*
 * Builds the timeline chart of a village file. Events become points on scatter series, one series
 * per lane, placed by Julian day on a reversed horizontal category axis and by lane height on a
 * vertical one. jalaliMarks chooses the time labels by trying ever longer month steps until the
 * marks fit the requested count. The returned chart is new and owned by the caller.
 */
#include "village_chart.h"

#include "dates.h"
#include "overview_charts.h"

#include <QApplication>
#include <QCalendar>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QScatterSeries>
#include <algorithm>

namespace bv::villagefile {

namespace {
const QCalendar &jalali()
{
    // One Jalali calendar, built once and reused by every conversion.
    static const QCalendar calendar(QCalendar::System::Jalali);
    return calendar;
}

QFont chartFont(int points, bool bold = false)
{
    QFont f = QApplication::font();
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Shapes and greys of the lanes, in their order.
void styleLane(QScatterSeries *series, int lane)
{
    static const QScatterSeries::MarkerShape shapes[] = {
        QScatterSeries::MarkerShapeCircle, QScatterSeries::MarkerShapeRectangle, QScatterSeries::MarkerShapeTriangle,
        QScatterSeries::MarkerShapeRotatedRectangle, QScatterSeries::MarkerShapeStar};
    // Greys step by 45 from 30 and repeat every four lanes (30, 75, 120, 165); shapes repeat every
    // five. Lane 4 is a star in lane 0's grey, and a shape and grey pair recurs only after twenty
    // lanes.
    const int grey = 30 + (lane * 45) % 180;
    series->setMarkerShape(shapes[size_t(lane) % std::size(shapes)]);
    series->setMarkerSize(11);
    series->setColor(QColor(grey, grey, grey));
    series->setBorderColor(Qt::black);
}
}  // namespace

std::vector<AxisMark> jalaliMarks(qint64 firstDay, qint64 lastDay, int most)
{
    std::vector<AxisMark> marks;
    // A reversed range or a count below one gives no marks.
    if (lastDay < firstDay || most < 1)
        return marks;
    const QCalendar::YearMonthDay start = jalali().partsFromDate(QDate::fromJulianDay(firstDay));
    // Steps in months: up to a year, then 2, 5, 10 and 50 years.
    static const int steps[] = {1, 2, 3, 6, 12, 24, 60, 120, 600};
    for (const int step : steps) {
        marks.clear();
        // From the first month boundary on or after the first day.
        int year = start.year, month = start.month;
        // A first day past the 1st starts at the next month, rolling into the next year:
        // 1402/12/10 begins at 1403/01.
        if (start.day != 1 && ++month > 12) {
            month = 1;
            ++year;
        }
        // Yearly steps mark the first of Farvardin.
        if (step >= 12 && month != 1) {
            month = 1;
            ++year;
        }
        for (;;) {
            const qint64 day = jalali().dateFromParts(year, month, 1).toJulianDay();
            if (day > lastDay)
                break;
            const QString label = step >= 12 ? QString::number(year)
                                             : QStringLiteral("%1/%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
            marks.push_back({day, overview::persianDigits(label)});
            // Months carry into years: month 11 plus a step of 3 gives 14, so year rises by 13/12
            // = 1 and month becomes 13%12+1 = 2.
            month += step;
            year += (month - 1) / 12;
            month = (month - 1) % 12 + 1;
        }
        // The first step whose marks fit is used; if none fit, the 50-year list is returned even
        // when it is longer.
        if (int(marks.size()) <= most)
            return marks;
    }
    return marks;
}

QChart *buildTimelineChart(const std::vector<Event> &events, const std::vector<Subsystem> &lanes)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle(QStringLiteral("رويدادهاي پرونده بر حسب تاريخ"));
    chart->setTitleFont(chartFont(11, true));

    // Zero stands for "not yet set", since real dates have far larger Julian day numbers; with no
    // events, both ends become today.
    qint64 first = 0, last = 0;
    for (const Event &e : events) {
        const qint64 day = gregorianOf(e.date).toJulianDay();
        first = first == 0 ? day : std::min(first, day);
        last = std::max(last, day);
    }
    if (first == 0)
        first = last = gregorianOf(jalaliToday()).toJulianDay();
    // Room around the first and the last event, a month at least in all.
    const qint64 margin = std::max<qint64>(15, (last - first) / 20);
    first -= margin;
    last += margin;

    auto *time = new QCategoryAxis(chart);
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    time->setRange(qreal(first), qreal(last));
    time->setReverse(true);  // right to left: the earliest at the right
    time->setLabelsFont(chartFont(8));
    time->setTitleText(QStringLiteral("تاريخ"));
    time->setTitleFont(chartFont(9, true));
    // At most eight labels, so they do not crowd the axis.
    for (const AxisMark &m : jalaliMarks(first, last, 8))
        time->append(m.label, qreal(m.day));
    chart->addAxis(time, Qt::AlignBottom);

    auto *kinds = new QCategoryAxis(chart);
    kinds->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Lanes sit at heights 1 to n, with half a lane of room above the top lane and below the
    // bottom one.
    kinds->setRange(0.5, qreal(lanes.size()) + 0.5);
    kinds->setLabelsFont(chartFont(9));
    // Lane i stands at height size - i, the first at the top; a category axis
    // takes its marks upwards.
    for (size_t i = lanes.size(); i-- > 0;)
        kinds->append(sourceOf(lanes[i]).caption, qreal(lanes.size() - i));
    chart->addAxis(kinds, Qt::AlignRight);

    for (size_t i = 0; i < lanes.size(); ++i) {
        auto *series = new QScatterSeries(chart);
        series->setName(sourceOf(lanes[i]).caption);
        styleLane(series, int(i));
        for (const Event &e : events)
            if (e.subsystem == lanes[i])
                series->append(qreal(gregorianOf(e.date).toJulianDay()), qreal(lanes.size() - i));
        chart->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(kinds);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Legend entries run in the reverse of the lanes' order.
    chart->legend()->setReverseMarkers(true);
    chart->legend()->setFont(chartFont(9));
    return chart;
}

}  // namespace bv::villagefile
