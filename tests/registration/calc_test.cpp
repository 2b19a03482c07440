/*
 * Pins down the registration estimate arithmetic of sabt_calc on fixed text inputs. It covers the
 * smallness coefficient by area band and the density coefficient by parcels per hectare, with its
 * gaps and fallbacks. It also covers the per-parcel and per-hectare amounts, with half-to-even
 * rounding, and the comma rule that parcel counts share with readJob at the save.
 */
#include "sabt_calc.h"
#include "sabt_job.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::sabt;

TEST(RegistrationCalc, SmallnessByArea)
{
    // Each band includes its lower bound: 4.99 gives 1.2, 5 gives 1.15. Empty or unreadable areas
    // give "1". Persian digits with the Arabic decimal separator read as 4.5. "1,2" is not read as
    // a decimal and so also gives "1".
    const std::pair<const char *, const char *> cases[] = {
        {"0", "1.2"},    {"4.99", "1.2"}, {"5", "1.15"}, {"9.99", "1.15"}, {"10", "1.1"},  {"14.99", "1.1"},
        {"15", "1.05"},  {"19.99", "1.05"}, {"20", "1"}, {"250", "1"},     {"", "1"},      {"abc", "1"},
        {"۴٫۵", "1.2"},  {"1,2", "1"},
    };
    for (const auto &[area, expected] : cases)
        EXPECT_EQ(smallnessCoefficient(QString::fromUtf8(area)), QLatin1String(expected)) << area;
}

TEST(RegistrationCalc, DensityBandsGapsAndFallbacks)
{
    struct Case {
        const char *parcels, *area;
        std::optional<QString> expected;
    };
    // Density is parcels over area: 149/10 = 14.9 gives 1.05, and 15 to 16 a hectare is a gap with
    // no value. 16.1 gives 1.1 and exactly 22 is a gap, with 1.15 above it. An empty or zero area,
    // or unreadable parcels, give "0" rather than no value.
    const Case cases[] = {
        {"1", "10", QStringLiteral("1.05")},   {"149", "10", QStringLiteral("1.05")},
        {"150", "10", std::nullopt},            {"151", "10", std::nullopt},
        {"160", "10", std::nullopt},            {"161", "10", QStringLiteral("1.1")},
        {"219", "10", QStringLiteral("1.1")},   {"220", "10", std::nullopt},
        {"221", "10", QStringLiteral("1.15")},  {"0", "10", std::nullopt},
        {"-5", "10", std::nullopt},             {"9", "0.6", std::nullopt},  // exactly 15
        {"8", "0.6", QStringLiteral("1.05")},   {"10", "0.6", QStringLiteral("1.1")},
        {"96", "6", std::nullopt},  // exactly 16
        {"10", "", QStringLiteral("0")},        {"10", "0", QStringLiteral("0")},
        {"", "10", QStringLiteral("0")},        {"x", "10", QStringLiteral("0")},
        {"10", "-1", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(densityCoefficient(QString::fromUtf8(c.parcels), QString::fromUtf8(c.area)), c.expected)
            << c.parcels << " on " << c.area;
}

TEST(RegistrationCalc, ParcelAmount)
{
    // 120 × 1,500,000 × 1.5 = 270,000,000, grouped with commas for display.
    EXPECT_EQ(parcelAmount("120", Money::fromWhole(1500000), "1.5"), Money::fromWhole(270000000));
    EXPECT_EQ(parcelAmount("120", Money::fromWhole(1500000), "1.5")->grouped(), "270,000,000");
    // Half a rial goes to the even neighbour.
    EXPECT_EQ(parcelAmount("1", Money::fromWhole(5), "1.5"), Money::fromWhole(8));   // 7.5
    EXPECT_EQ(parcelAmount("1", Money::fromWhole(3), "1.5"), Money::fromWhole(4));   // 4.5
    EXPECT_EQ(parcelAmount("3", Money::fromWhole(3), "1.5"), Money::fromWhole(14));  // 13.5
    // Zero parcels give a default Money; an empty or malformed count or coefficient gives no
    // amount at all.
    EXPECT_EQ(parcelAmount("0", Money::fromWhole(1500000), "2"), Money());
    EXPECT_FALSE(parcelAmount("", Money::fromWhole(1500000), "1.5"));
    EXPECT_FALSE(parcelAmount("12a", Money::fromWhole(1500000), "1.5"));
    EXPECT_FALSE(parcelAmount("120", Money::fromWhole(1500000), ""));
    EXPECT_FALSE(parcelAmount("120", Money::fromWhole(1500000), "1,5"));
}

// A parcel count reads one way in the estimates and at the save: "1,200" is
// 1200 in both, "1,20" in neither; areas and coefficients still refuse commas.
TEST(RegistrationCalc, CountsReadAlikeInEstimatesAndTheSave)
{
    // 1,200 × 1,000 × 1.5 = 1,800,000. "1,20" is wrongly grouped and refused, and "5,5" as an area
    // falls back to "0".
    EXPECT_EQ(parcelAmount("1,200", Money::fromWhole(1000), "1.5"), Money::fromWhole(1800000));
    EXPECT_FALSE(parcelAmount("1,20", Money::fromWhole(1000), "1.5"));
    EXPECT_EQ(densityCoefficient("1,100", "55"), QStringLiteral("1.1"));  // 20 a hectare
    EXPECT_EQ(densityCoefficient("1,100", "5,5"), QStringLiteral("0"));

    // The position of tedad in jobColumns locates the count among the values readJob returns.
    const int tedad = int(sabt::jobColumns().indexOf("tedad"));
    TypedTexts typed;
    typed["tedad"] = "1,200";
    const RowValues read = readJob(typed);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.values[tedad].toLongLong(), 1200);
    typed["tedad"] = "1,20";
    EXPECT_FALSE(readJob(typed).error.isEmpty());
}

TEST(RegistrationCalc, HectareAmount)
{
    // 10 × 2,500,000 × 1.05 × 1.1 = 28,875,000; equipment is added on top, giving 53,875,000.
    HectareFigures f{"10", "2,500,000", "1.05", "1", "1", "1.1", Money()};
    EXPECT_EQ(hectareAmount(f), Money::fromWhole(28875000));
    f.equipment = Money::fromWhole(25000000);
    EXPECT_EQ(hectareAmount(f), Money::fromWhole(53875000));
    // 16.27 × 2,400,000 × 1.05 × 1.15 exactly, no binary rounding on the way.
    HectareFigures exact{"16.27", "2400000", "1.05", "1", "1.15", "1", Money()};
    EXPECT_EQ(hectareAmount(exact), Money::fromWhole(47150460));
    // Same half-to-even rule as parcelAmount: 2.5 goes down to 2, 7.5 up to 8.
    HectareFigures half{"0.5", "5", "1", "1", "1", "1", Money()};  // 2.5
    EXPECT_EQ(hectareAmount(half), Money::fromWhole(2));
    half.area = "1.5";  // 7.5
    EXPECT_EQ(hectareAmount(half), Money::fromWhole(8));
    // An empty or malformed regional coefficient gives no amount.
    f.regional = "";
    EXPECT_FALSE(hectareAmount(f));
    f.regional = "1.2.3";
    EXPECT_FALSE(hectareAmount(f));
}
