/*
 * Computes a study's fee from the texts typed for it: plan type, population, area and adjustment
 * factor, plus the two village coefficients read from the abadiha table. studyFee reads the
 * figures and takes a base amount from baseFee. It multiplies that by the village coefficients,
 * the area step from areaCoefficient, the adjustment and a fixed 1.15, then rounds.
 * villageCoefficients and adjustmentCoefficient fetch the database factors that the caller passes
 * into studyFee.
 */
#include "borvinat_fee.h"

#include "conditions.h"
#include "lookuplists.h"

#include <cmath>

namespace bv::study {

namespace {
// A typed figure: "/" and the Arabic separator are the decimal point.
NumberReading figure(QString text)
{
    return readNumber(text.replace(QLatin1Char('/'), QLatin1Char('.')), Grouping::Refused);
}

std::optional<std::int64_t> wholeFigure(const QString &text)
{
    const NumberReading r = figure(text);
    // A figure that fails to read, or that wholeValue() turns into no whole number, gives nullopt,
    // and callers treat that as a missing figure.
    return r.ok() ? r.value.wholeValue() : std::nullopt;
}

Decimal tenths(int n)
{
    return Decimal::fromScaled(n, 1);
}

// coefficient × population^exponent, rounded half to even to four decimals.
Decimal powerFee(const Decimal &coefficient, std::int64_t population, double exponent)
{
    const Decimal power = Decimal::fromVariant(std::pow(double(population), exponent));
    return (coefficient * power).rounded(4);
}
}  // namespace

Decimal areaCoefficient(const QString &planType, std::int64_t area)
{
    // A zero or negative area gives coefficient 0, which makes the whole product in studyFee zero.
    if (area <= 0)
        return 0;
    // Upper bounds of each step: 1, 1.05, 1.1, 1.2, then 1.3.
    const std::int64_t boundary[] = {5, 15, 25, 35};
    const std::int64_t other[] = {30, 40, 50, 100};
    // Example: area 20 on the boundary plan stops at the bound 25 and gives 1.1. On any other plan
    // it stops at 30 and gives 1. An area above the last bound falls through to 1.3.
    const std::int64_t *steps = planType == boundaryPlan ? boundary : other;
    const Decimal coefficients[] = {1, Decimal::fromScaled(105, 2), tenths(11), tenths(12)};
    for (int i = 0; i < 4; ++i)
        if (area <= steps[i])
            return coefficients[i];
    return tenths(13);
}

Decimal baseFee(const QString &planType, FeeKind kind, std::optional<std::int64_t> population)
{
    // A missing population gives a zero base, so studyFee still yields a zero fee instead of
    // failing.
    if (!population)
        return 0;
    const std::int64_t j = *population;
    if (planType == boundaryPlan) {
        if (kind == FeeKind::WithoutInfluence)
            return 0;
        // Up to 100 people the base is the fixed 7.5, and above that it follows the power curve.
        return j <= 100 ? tenths(75) : powerFee(Decimal::fromScaled(38376, 4), j, 0.1455);
    }
    // Every other plan type switches at 250 people: a fixed 23.972 with influence or 20.299
    // without, then the matching power curve.
    if (kind == FeeKind::WithInfluence)
        return j <= 250 ? Decimal::fromScaled(23972, 3) : powerFee(Decimal::fromScaled(1313, 2), j, 0.10903);
    return j <= 250 ? Decimal::fromScaled(20299, 3) : powerFee(Decimal::fromScaled(10806, 3), j, 0.11419);
}

std::optional<QString> studyFee(const FeeFigures &f, FeeKind kind)
{
    const NumberReading k = figure(f.adjustment);
    const std::optional<std::int64_t> area = wholeFigure(f.area);
    if (!k.ok() || !area)
        return std::nullopt;
    if (f.planType == localRevision && kind == FeeKind::WithoutInfluence)
        return QStringLiteral("0");
    // Example: base 23.972, both village coefficients 1, area coefficient 1.05 and adjustment 1
    // give 23.972 × 1.05 × 1.15 = 28.94619. That rounds to 28.9462 and then to 28.95.
    const Decimal fee = (baseFee(f.planType, kind, wholeFigure(f.population)) * f.remoteness * f.province
                         * areaCoefficient(f.planType, *area) * k.value * Decimal::fromScaled(115, 2))
                            .rounded(4)
                            .rounded(2);
    // The local revision plan is charged half the computed fee. Its no-influence fee has already
    // returned "0" above.
    if (f.planType == localRevision)
        return (fee * Decimal::fromScaled(5, 1)).plain();
    return fee.plain();
}

VillageCoefficients villageCoefficients(const Db &db, const QString &cod)
{
    // A blank code returns default coefficients without querying the database.
    const QString code = cod.trimmed();
    if (code.isEmpty())
        return {};
    const QString columns = QStringLiteral("SELECT zaribDori, zaribMantaghe FROM abadiha WHERE ");
    // Written as the code index holds it, so that the look-up does not read every village.
    ResultSet rows = db.select(
        db.dialect().firstRows(columns + QStringLiteral("TRIM(COALESCE(cod, '')) = ? ORDER BY id"), 1), {code});
    // With no exact match, the search is retried with the code's last six characters as contained
    // text, again taking the row with the lowest id.
    if (rows.empty()) {
        Conditions like(db.dialect());
        like.contains(QStringLiteral("cod"), code.right(6));
        rows = db.select(db.dialect().firstRows(columns + like.sql() + QStringLiteral(" ORDER BY id"), 1), like.values());
    }
    if (rows.empty())
        return {};
    // The first selected column fills the first member of the result and the second column the
    // second.
    return {Decimal::fromVariant(rows.rows[0][0]), Decimal::fromVariant(rows.rows[0][1])};
}

QString adjustmentCoefficient(const Db &db)
{
    return lookupFirst(db, QStringLiteral("ضريب تعديل"));
}

}  // namespace bv::study
