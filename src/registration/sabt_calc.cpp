/*
 * Computes the coefficient and amount fields of a registration job from box texts. Each figure is
 * read through readDecimal with the grouping its kind allows. An unreadable figure yields nullopt
 * or a fixed fallback text instead of a number.
 */
#include "sabt_calc.h"

namespace bv::sabt {

Grouping groupingOf(Figure figure)
{
    return figure == Figure::Measure ? Grouping::Refused : Grouping::Allowed;
}

namespace {
std::optional<Decimal> read(const QString &text, Figure figure)
{
    return readDecimal(text, groupingOf(figure));
}
}  // namespace

QString smallnessCoefficient(const QString &area)
{
    const std::optional<Decimal> a = read(area, Figure::Measure);
    if (!a)
        return QStringLiteral("1");
    // Bands are tested from the smallest up, so an area of 7 fails the first test and takes "1.15"
    // at the second.
    if (*a < 5)
        return QStringLiteral("1.2");
    if (*a < 10)
        return QStringLiteral("1.15");
    if (*a < 15)
        return QStringLiteral("1.1");
    if (*a < 20)
        return QStringLiteral("1.05");
    return QStringLiteral("1");
}

std::optional<QString> densityCoefficient(const QString &parcels, const QString &area)
{
    std::optional<Decimal> n = read(parcels, Figure::Count), a = read(area, Figure::Measure);
    if (!n || !a || a->isZero())
        return QStringLiteral("0");
    // d = n / a compared without dividing: n against the band times a, a > 0.
    if (a->isNegative()) {
        // Flipping both signs keeps n/a unchanged and makes a positive, so multiplying the bands
        // by a keeps each comparison's direction. For example, n = -200 and a = -20 become 200
        // against 300, giving "1.05".
        n = -*n;
        a = -*a;
    }
    if (*n > 0 && *n < *a * 15)
        return QStringLiteral("1.05");
    // The bounds are strict. For n = 30 and a = 2, d is exactly 15: 30 is not below 30 and not
    // above 32, so the result is nullopt.
    if (*n > *a * 16 && *n < *a * 22)
        return QStringLiteral("1.1");
    if (*n > *a * 22)
        return QStringLiteral("1.15");
    return std::nullopt;
}

std::optional<Money> parcelAmount(const QString &parcels, Money unitPrice, const QString &difficulty)
{
    const std::optional<Decimal> n = read(parcels, Figure::Count), k = read(difficulty, Figure::Measure);
    if (!n || !k)
        return std::nullopt;
    // The product is exact and rounded to whole rials only at the end. For example, 2 × 1,000 ×
    // 1.5 gives 3,000; toMoney throws NumberError out of range.
    return (Decimal(unitPrice) * *n * *k).rounded(0).toMoney();
}

std::optional<Money> hectareAmount(const HectareFigures &f)
{
    const std::optional<Decimal> area = read(f.area, Figure::Measure), base = read(f.basePrice, Figure::Price),
                                 density = read(f.density, Figure::Measure),
                                 difficulty = read(f.difficulty, Figure::Measure),
                                 regional = read(f.regional, Figure::Measure),
                                 smallness = read(f.smallness, Figure::Measure);
    // Any unreadable figure stops the computation before anything is multiplied.
    for (const std::optional<Decimal> *x : {&area, &base, &density, &difficulty, &regional, &smallness})
        if (!*x)
            return std::nullopt;
    // Equipment is added after the product, unscaled by the coefficients, and the sum is rounded
    // once.
    const Decimal total = *area * *base * *density * *difficulty * *regional * *smallness + Decimal(f.equipment);
    return total.rounded(0).toMoney();
}

}  // namespace bv::sabt
