/*
 * Turns typed survey figures into numbers and results: the smallness coefficient from a built-up
 * area, the survey fee, the day after a checklist date, and a four-digit credit year. Areas and
 * coefficients refuse grouping commas and read "/" as the point, while prices allow grouping. Only
 * the fee function reports an unreadable input as nullopt.
 */
#include "naghshe_calc.h"

#include "text.h"

namespace bv::survey {

namespace {
// A typed area or coefficient: no grouping commas, "/" read as the point
// (older rows stored the regional separator). Empty is not a number.
std::optional<Decimal> factor(const QString &text)
{
    // A copy, because QString::replace changes its object in place and the argument is const.
    QString t = text;
    return readDecimal(t.replace(QLatin1Char('/'), QLatin1Char('.')), Grouping::Refused);
}

// A typed amount, grouping commas allowed. Empty is not a number.
std::optional<Decimal> amount(const QString &text)
{
    return readDecimal(text, Grouping::Allowed);
}
}  // namespace

QString smallnessCoefficient(const QString &builtUpArea)
{
    const std::optional<Decimal> area = factor(builtUpArea);
    // Unreadable input yields "0" rather than nullopt, so the field always gets some coefficient.
    if (!area)
        return QStringLiteral("0");
    // Example: area 15 gives 1.10, 20 gives 1.05, 30.5 gives 1; the bounds are inclusive.
    if (*area <= 15)
        return QStringLiteral("1.10");
    if (*area <= 30)
        return QStringLiteral("1.05");
    return QStringLiteral("1");
}

std::optional<Money> surveyFee(const FeeFigures &x)
{
    const std::optional<Decimal> builtUpArea = factor(x.builtUpArea), builtUpPrice = amount(x.builtUpPrice),
                                 smallness = factor(x.smallness), openArea = factor(x.openArea),
                                 openPrice = amount(x.openPrice), regional = factor(x.regional),
                                 difficulty = factor(x.difficulty), equipment = amount(x.equipment);
    // Any unreadable figure, an empty one included, makes the whole fee nullopt; no figure
    // defaults to zero. gps is already Money and is not checked.
    for (const std::optional<Decimal> *figure :
         {&builtUpArea, &builtUpPrice, &smallness, &openArea, &openPrice, &regional, &difficulty, &equipment})
        if (!*figure)
            return std::nullopt;
    // Example: 100 × 1000 × 1.05 = 105000, plus 50 × 200 = 10000, gives 115000; times regional 1.2
    // and difficulty 1 that is 138000; adding equipment 5000 and gps 2000 gives 145000, then
    // rounded to whole units.
    const Decimal fee = (*builtUpArea * *builtUpPrice * *smallness + *openArea * *openPrice) * *regional * *difficulty
        + *equipment + x.gps;
    return fee.rounded(0).toMoney();
}

QString nextChecklistDay(const QString &date)
{
    const QString t = asciiDigits(date).trimmed();
    const QStringList parts = t.split(QLatin1Char('/'));
    // Anything other than exactly three slash-separated parts gives an empty string, as does a
    // part that is not an integer.
    if (parts.size() != 3)
        return {};
    bool okY = false, okM = false, okD = false;
    int year = parts[0].trimmed().toInt(&okY);
    int month = parts[1].trimmed().toInt(&okM);
    int day = parts[2].trimmed().toInt(&okD);
    if (!okY || !okM || !okD)
        return {};
    // Every month is taken as 30 days: day 30 rolls to day 1 of the next month, and after month 12
    // it rolls to month 1 of the next year.
    if (++day > 30) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // The year is zero-padded to four digits, and the month and day to two.
    return QStringLiteral("%1/%2/%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString creditYear(const QString &fiscalYear)
{
    // Only a two-character year gets "13" put in front; any other length is returned unchanged.
    return fiscalYear.size() == 2 ? QStringLiteral("13") + fiscalYear : fiscalYear;
}

}  // namespace bv::survey
