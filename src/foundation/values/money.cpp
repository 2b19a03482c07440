/*
 * Exact decimal arithmetic on a 128-bit mantissa with a scale, 64-bit Money counted in
 * ten-thousandths, and the reading of typed and fetched numbers. Text passes through scan(), which
 * checks the sign, comma grouping and digits and builds the mantissa with checked arithmetic;
 * readNumber and Decimal::fromVariant wrap it. Decimal's private constructor strips trailing
 * zeros, and every operation builds its result through it. That keeps one representation per
 * value, so the defaulted equality compares values. Money goes through Decimal for products,
 * quotients and rounding, then returns through toMoney, which rounds to four decimals and checks
 * the 64-bit range. Overflow throws NumberError, and the readers turn it into a fault or 0.
 */
#include "money.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace bv {

namespace {
using Int = __int128;

// All bits but the sign: the largest __int128.
constexpr Int maxInt = Int((~static_cast<unsigned __int128>(0)) >> 1);
constexpr std::int64_t maxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minUnits = std::numeric_limits<std::int64_t>::min();

// 10^0 through 10^38; 10^38 still fits below 2^127 (about 1.7×10^38).
constexpr std::array<Int, Decimal::MaxDecimals + 1> powersOfTen = [] {
    std::array<Int, Decimal::MaxDecimals + 1> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

[[noreturn]] void overflow()
{
    throw NumberError(NumberError::Kind::Overflow);
}

Int powerOfTen(int n)
{
    // An exponent outside the table is reported as overflow.
    if (n < 0 || n > Decimal::MaxDecimals)
        overflow();
    return powersOfTen[size_t(n)];
}

// Products and sums that stay within ±maxInt (the negative limit is left out,
// so every value can be negated).
Int checkedMul(Int a, Int b)
{
    Int r = 0;
    // Rejecting r < -maxInt excludes only the minimum __int128, so later negations and absolute
    // values cannot overflow.
    if (__builtin_mul_overflow(a, b, &r) || r < -maxInt)
        overflow();
    return r;
}

Int checkedAdd(Int a, Int b)
{
    Int r = 0;
    if (__builtin_add_overflow(a, b, &r) || r < -maxInt)
        overflow();
    return r;
}

// n ÷ d to the nearest integer, halves to the even neighbour; d is not 0.
Int divideHalfEven(Int n, Int d)
{
    // Division truncates toward zero. For example, 35÷10 gives q=3, r=5; 5 equals the rest 5 and q
    // is odd, so q becomes 4. For 25÷10, q=2 is even and stays 2. For -35÷10, q=-3 moves to -4.
    Int q = n / d;
    const Int r = n % d;
    if (r != 0) {
        const Int remainder = r < 0 ? -r : r;
        const Int divisor = d < 0 ? -d : d;
        const Int rest = divisor - remainder;
        // Comparing the remainder with divisor−remainder avoids doubling the remainder, which
        // could overflow.
        if (remainder > rest || (remainder == rest && q % 2 != 0))
            q += (n < 0) != (d < 0) ? -1 : 1;
    }
    return q;
}

// The digits of a magnitude.
QString digitsOf(Int magnitude)
{
    if (magnitude == 0)
        return QStringLiteral("0");
    // maxInt has 39 decimal digits, so 48 characters hold any magnitude.
    char buffer[48];
    int at = int(sizeof buffer);
    while (magnitude > 0) {
        // Digits are written from the end of the buffer backwards, least significant first.
        buffer[--at] = char('0' + int(magnitude % 10));
        magnitude /= 10;
    }
    return QString::fromLatin1(buffer + at, int(sizeof buffer) - at);
}

// A number text, already in ASCII and trimmed: sign, whole part (grouped in
// threes when allowed), fraction. The mantissa and decimals, or the fault.
struct Scanned {
    Int mantissa = 0;
    int decimals = 0;
    NumberReading::Fault fault = NumberReading::Fault::None;
};

Scanned scan(QStringView t, Grouping grouping)
{
    Scanned out;
    if (t.isEmpty()) {
        out.fault = NumberReading::Fault::Empty;
        return out;
    }
    qsizetype pos = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        pos = 1;
    }
    // Only the first dot splits the number; a second dot lands in the fraction and fails the digit
    // check.
    const qsizetype dot = t.indexOf(QLatin1Char('.'), pos);
    const QStringView whole = t.mid(pos, dot < 0 ? -1 : dot - pos);
    const QStringView fraction = dot < 0 ? QStringView() : t.mid(dot + 1);
    if (whole.contains(QLatin1Char(',')) || fraction.contains(QLatin1Char(','))) {
        if (grouping == Grouping::Refused) {
            out.fault = NumberReading::Fault::Comma;
            return out;
        }
        // Even when grouping is allowed, a comma after the decimal point is refused.
        if (fraction.contains(QLatin1Char(','))) {
            out.fault = NumberReading::Fault::Unreadable;
            return out;
        }
    }
    QString wholeDigits;
    if (whole.contains(QLatin1Char(','))) {
        const QList<QStringView> groups = whole.split(QLatin1Char(','));
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const qsizetype n = groups[i].size();
            // The first group takes 1–3 digits and every later group exactly 3. "1,250,000" reads;
            // "12,50" and "1,2500" do not.
            if (i == 0 ? (n < 1 || n > 3) : n != 3) {
                out.fault = NumberReading::Fault::Unreadable;
                return out;
            }
            wholeDigits += groups[i];
        }
    } else {
        wholeDigits = whole.toString();
    }
    QStringView fractionDigits = fraction;
    // Trailing fraction zeros are dropped before the length check, so "1.50000" counts one
    // decimal.
    while (fractionDigits.endsWith(QLatin1Char('0')))
        fractionDigits.chop(1);
    // A bare sign or a lone "." is unreadable, while ".5" and "5." both read.
    if (wholeDigits.isEmpty() && fraction.isEmpty()) {
        out.fault = NumberReading::Fault::Unreadable;
        return out;
    }
    // The full fraction, zeros included, is checked for digits.
    for (QStringView part : {QStringView(wholeDigits), fraction})
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                out.fault = NumberReading::Fault::Unreadable;
                return out;
            }
    if (fractionDigits.size() > Decimal::MaxDecimals) {
        out.fault = NumberReading::Fault::OutOfRange;
        return out;
    }
    try {
        // The mantissa is built from the whole digits followed by the trimmed fraction: "12.50"
        // gives 125 with one decimal.
        for (QStringView part : {QStringView(wholeDigits), fractionDigits})
            for (QChar c : part)
                out.mantissa = checkedAdd(checkedMul(out.mantissa, 10), c.unicode() - '0');
    } catch (const NumberError &) {
        out.fault = NumberReading::Fault::OutOfRange;
        return out;
    }
    // Accumulation stays within ±maxInt, so the negation cannot overflow.
    if (negative)
        out.mantissa = -out.mantissa;
    out.decimals = int(fractionDigits.size());
    return out;
}
}  // namespace

// --- NumberError ---------------------------------------------------------------

namespace {
QString numberErrorText(NumberError::Kind kind)
{
    return kind == NumberError::Kind::Overflow ? QStringLiteral("حاصل محاسبه بيش از حد مجاز است")
                                               : QStringLiteral("تقسيم بر صفر ممکن نيست");
}
}  // namespace

// what() carries the Persian text too, so the error net shows it as it is.
NumberError::NumberError(Kind kind) : std::runtime_error(numberErrorText(kind).toStdString()), kind_(kind) {}

QString NumberError::text() const
{
    return numberErrorText(kind_);
}

// --- Decimal -------------------------------------------------------------------

Decimal::Decimal(Int mantissa, int scale) : mantissa_(mantissa), scale_(scale)
{
    // Normalizes: mantissa 1250 at scale 2 becomes 125 at scale 1. Trailing zeros are stripped
    // before the scale check, so a product of 20+20 decimals passes when its zeros bring it back
    // to 38.
    while (scale_ > 0 && mantissa_ % 10 == 0) {
        mantissa_ /= 10;
        --scale_;
    }
    // Zero always has scale 0, so 0.000 equals 0.
    if (mantissa_ == 0)
        scale_ = 0;
    if (scale_ > MaxDecimals)
        overflow();
}

// Units are ten-thousandths, hence scale 4: 125000 units is 12.5.
Decimal::Decimal(Money amount) : Decimal(Int(amount.units()), 4) {}

Decimal Decimal::fromScaled(std::int64_t mantissa, int decimals)
{
    // Negative decimals scale up: fromScaled(12, -3) is 12000.
    if (decimals < 0)
        return Decimal(checkedMul(mantissa, powerOfTen(-decimals)), 0);
    return Decimal(Int(mantissa), decimals);
}

Decimal Decimal::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    QString text;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        // Signed kinds read through toLongLong; unsigned kinds read through toULongLong, so values
        // above the int64 maximum stay positive.
        return Decimal(Int(value.toLongLong()), 0);
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return Decimal(Int(value.toULongLong()), 0);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // NaN and infinities read as 0.
        if (!std::isfinite(v))
            return {};
        // A float column holds the nearest double of what was stored; its 15
        // significant digits give that decimal back. Written without the
        // locale machinery: reports read two amounts per row this way.
        char digits[32];
        // Fourteen digits after the point give 15 significant digits. For example, 16.27 is
        // written as "1.62700000000000e+01". The exponent 1 is split off, scan yields mantissa
        // 1627 with 3 decimals, and 3−1 leaves 16.27.
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::scientific, 14);
        text = QString::fromLatin1(digits, written.ptr - digits);
        break;
    }
    default:
        text = asciiDigits(value.toString()).trimmed();
        break;
    }
    // Plain or grouped text, with an exponent when a driver writes one.
    qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    int exponent = 0;
    if (e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toInt(&ok);
        // The bounds keep every powerOfTen argument below within the table; an unparsable exponent
        // gives 0.
        if (!ok || exponent < -2 * MaxDecimals || exponent > MaxDecimals)
            return {};
        text.truncate(e);
    }
    const Scanned s = scan(text, Grouping::Allowed);
    if (s.fault != NumberReading::Fault::None)
        return {};
    try {
        const int decimals = s.decimals - exponent;
        // A negative count means the exponent outran the fraction: "1.5e3" gives 15 with 1−3 = −2
        // decimals, so 15×100 = 1500.
        if (decimals < 0)
            return Decimal(checkedMul(s.mantissa, powerOfTen(-decimals)), 0);
        if (decimals > MaxDecimals) {
            // Decimals beyond 38 are rounded away half to even; an excess beyond the table gives
            // 0.
            const int excess = decimals - MaxDecimals;
            return excess > MaxDecimals ? Decimal()
                                        : Decimal(divideHalfEven(s.mantissa, powerOfTen(excess)), MaxDecimals);
        }
        return Decimal(s.mantissa, decimals);
    } catch (const NumberError &) {
        // Overflow while scaling reads as 0, like unreadable text.
        return {};
    }
}

namespace {
// The mantissa of `d` written with `scale` decimals (scale ≥ d's decimals).
Int alignedMantissa(Int mantissa, int decimals, int scale)
{
    // Precondition: scale ≥ decimals, so the power is never negative.
    return scale == decimals ? mantissa : checkedMul(mantissa, powerOfTen(scale - decimals));
}
}  // namespace

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.scale_, b.scale_);
    // Both mantissas are aligned to the larger scale: 1.5 + 0.25 becomes 150 + 25 = 175 at scale
    // 2, which is 1.75.
    return Decimal(checkedAdd(alignedMantissa(a.mantissa_, a.scale_, scale), alignedMantissa(b.mantissa_, b.scale_, scale)),
                   scale);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + (-b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    // Scales add: 1.5 × 0.25 is 15 × 25 = 375 at scale 3, which is 0.375. A sum above 38 throws
    // unless trailing zeros strip it.
    return Decimal(checkedMul(a.mantissa_, b.mantissa_), a.scale_ + b.scale_);
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    // Only the sign changes, so the normalization still holds.
    d.mantissa_ = -d.mantissa_;
    return d;
}

Decimal Decimal::dividedBy(const Decimal &divisor, int decimals) const
{
    if (divisor.isZero())
        throw NumberError(NumberError::Kind::DivisionByZero);
    decimals = std::clamp(decimals, 0, MaxDecimals);
    // this ÷ divisor × 10^decimals = m × 10^(divisor's decimals + decimals − ours) ÷ divisor's m
    const int shift = divisor.scale_ + decimals - scale_;
    const Int numerator = shift >= 0 ? checkedMul(mantissa_, powerOfTen(shift)) : mantissa_;
    // When shift is negative, the divisor is scaled up instead of the dividend.
    const Int denominator = shift >= 0 ? divisor.mantissa_ : checkedMul(divisor.mantissa_, powerOfTen(-shift));
    return Decimal(divideHalfEven(numerator, denominator), decimals);
}

Decimal Decimal::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    // A value with no more decimals than asked is returned unchanged.
    if (scale_ <= decimals)
        return *this;
    // 2.675 to two decimals: 2675 ÷ 10 leaves 267 remainder 5. 267 is odd, so the result is 268,
    // which is 2.68.
    return Decimal(divideHalfEven(mantissa_, powerOfTen(scale_ - decimals)), decimals);
}

Money Decimal::toMoney() const
{
    const Decimal r = rounded(4);
    // Pads to four decimals: 12.5 is 125 × 1000 = 125000 units.
    const Int units = checkedMul(r.mantissa_, powerOfTen(4 - r.scale_));
    if (units > maxUnits || units < minUnits)
        overflow();
    return Money::fromUnits(std::int64_t(units));
}

std::optional<std::int64_t> Decimal::wholeValue() const
{
    // Returns nothing for any fraction or any value beyond int64.
    if (scale_ != 0 || mantissa_ > maxUnits || mantissa_ < minUnits)
        return std::nullopt;
    return std::int64_t(mantissa_);
}

QString Decimal::plain() const
{
    // The invariant keeps mantissa_ above −maxInt, so its negation cannot overflow.
    QString digits = digitsOf(mantissa_ < 0 ? -mantissa_ : mantissa_);
    if (scale_ > 0) {
        if (digits.size() <= scale_)
            digits = QString(scale_ - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale_, QLatin1Char('.'));
    }
    return mantissa_ < 0 ? QLatin1Char('-') + digits : digits;
}

QString Decimal::grouped() const
{
    QString text = plain();
    // The sign stays outside the grouping.
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        dot = text.size();
    // Only the whole digits are grouped; the point and fraction are appended as they are.
    return text.left(start) + groupDigits(text.mid(start, dot - start)) + text.mid(dot);
}

QVariant Decimal::toSql() const
{
    // A whole value that fits binds as an integer; anything else binds as plain text.
    if (const std::optional<std::int64_t> whole = wholeValue())
        return QVariant(qlonglong(*whole));
    return QVariant(plain());
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    const int signA = a.mantissa_ < 0 ? -1 : a.mantissa_ > 0;
    const int signB = b.mantissa_ < 0 ? -1 : b.mantissa_ > 0;
    // Different signs, or two zeros, are decided without aligning.
    if (signA != signB || signA == 0)
        return signA <=> signB;
    const int scale = std::max(a.scale_, b.scale_);
    try {
        const Int x = alignedMantissa(a.mantissa_, a.scale_, scale);
        const Int y = alignedMantissa(b.mantissa_, b.scale_, scale);
        // Alignment can overflow when a large value meets a small one with many decimals.
        return x < y ? std::strong_ordering::less : x > y ? std::strong_ordering::greater : std::strong_ordering::equal;
    } catch (const NumberError &) {
        // The one that cannot be aligned is the larger in magnitude.
        const bool aLarger = a.scale_ < scale;
        // If a has the smaller scale, a was the one multiplied and overflowed, so a is the larger
        // magnitude. That larger magnitude is greater when positive and less when negative.
        return (aLarger == (signA > 0)) ? std::strong_ordering::greater : std::strong_ordering::less;
    }
}

Decimal ratio(const Decimal &a, const Decimal &b, int decimals)
{
    return a.dividedBy(b, decimals);
}

Decimal percentage(const Decimal &part, const Decimal &whole, int decimals)
{
    // A zero whole yields 0 instead of throwing DivisionByZero.
    if (whole.isZero())
        return {};
    // Multiplying first rounds only once: part 1 of whole 3 to two decimals is 100 ÷ 3 = 33.33.
    return (part * 100).dividedBy(whole, decimals);
}

// --- Money ---------------------------------------------------------------------

Money Money::fromWhole(std::int64_t whole)
{
    // Comparing against the limits divided by Scale keeps the multiplication below from
    // overflowing.
    if (whole > maxUnits / Scale || whole < minUnits / Scale)
        overflow();
    return Money(whole * Scale);
}

std::optional<Money> Money::parse(const QString &text)
{
    const NumberReading r = readNumber(text, Grouping::Allowed);
    // An empty text is 0; every other fault, and any amount out of range, is nullopt.
    if (r.fault == NumberReading::Fault::Empty)
        return Money();
    if (!r.ok())
        return std::nullopt;
    try {
        return r.value.toMoney();
    } catch (const NumberError &) {
        return std::nullopt;
    }
}

Money Money::fromVariant(const QVariant &value)
{
    // Unreadable values become 0 in Decimal::fromVariant, but toMoney still throws when the value
    // exceeds the units range.
    return Decimal::fromVariant(value).toMoney();
}

Money Money::operator+(Money other) const
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(units_, other.units_, &r))
        overflow();
    return Money(r);
}

Money Money::operator-(Money other) const
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(units_, other.units_, &r))
        overflow();
    return Money(r);
}

Money Money::operator-() const
{
    // The int64 minimum has no positive counterpart.
    if (units_ == minUnits)
        overflow();
    return Money(-units_);
}

Money Money::times(const Decimal &factor) const
{
    // The product is exact, so rounding happens once, in toMoney.
    return (Decimal(*this) * factor).toMoney();
}

Money Money::dividedBy(const Decimal &divisor) const
{
    return Decimal(*this).dividedBy(divisor, 4).toMoney();
}

Money Money::percent(const Decimal &rate) const
{
    // 1,000,000 at rate 9 is 9,000,000 ÷ 100 = 90000.
    return (Decimal(*this) * rate).dividedBy(100, 4).toMoney();
}

Money Money::rounded(int decimals) const
{
    // Decimals are clamped to 0..38, and toMoney then rounds to at most four.
    return Decimal(*this).rounded(decimals).toMoney();
}

QString Money::plain() const
{
    return Decimal(*this).plain();
}

QString Money::grouped() const
{
    // Written straight from the units: lists and reports group an amount per
    // row, and the way through Decimal costs wide divisions per digit.
    constexpr std::uint64_t unitsPerWhole = 10000;
    // The magnitude is taken in unsigned arithmetic, so the int64 minimum negates without
    // overflow.
    const std::uint64_t magnitude = units_ < 0 ? 0 - std::uint64_t(units_) : std::uint64_t(units_);
    std::uint64_t whole = magnitude / unitsPerWhole, fraction = magnitude % unitsPerWhole;
    // Room for 19 whole digits, 6 commas, a point with 4 decimals and a sign.
    char buffer[40];
    int at = int(sizeof buffer);
    if (fraction != 0) {
        int decimals = 4;
        // Trailing zeros are dropped: a fraction of 5000 becomes 5 with one decimal.
        for (; fraction % 10 == 0; --decimals)
            fraction /= 10;
        for (int i = 0; i < decimals; ++i, fraction /= 10)
            buffer[--at] = char('0' + int(fraction % 10));
        buffer[--at] = '.';
    }
    // The digits == 0 test writes "0" for a zero whole. A comma precedes every third digit from
    // the right, so 1250000 becomes "1,250,000".
    for (int digits = 0; digits == 0 || whole != 0; ++digits, whole /= 10) {
        if (digits > 0 && digits % 3 == 0)
            buffer[--at] = ',';
        buffer[--at] = char('0' + int(whole % 10));
    }
    if (units_ < 0)
        buffer[--at] = '-';
    return QString::fromLatin1(buffer + at, int(sizeof buffer) - at);
}

QVariant Money::toSql() const
{
    return Decimal(*this).toSql();
}

// --- Reading typed numbers -------------------------------------------------------

std::optional<QVariant> NumberReading::storedOrZero(const QString &field, QString &refusal) const
{
    if (fault == Fault::Empty)
        return QVariant(0);
    if (!ok()) {
        // `refusal` is written only on failure.
        refusal = message(field);
        return std::nullopt;
    }
    return value.toSql();
}

QString NumberReading::message(const QString &field) const
{
    switch (fault) {
    case Fault::None: return {};
    case Fault::Empty: return missingFieldMessage(field);
    case Fault::Unreadable: return QStringLiteral("مقدار «%1» عدد معتبر نيست").arg(field);
    case Fault::Comma:
        return QStringLiteral("در «%1» ويرگول پذيرفته نيست؛ اعشار را با نقطه بنويسيد").arg(field);
    case Fault::OutOfRange: return QStringLiteral("مقدار «%1» بيش از حد مجاز است").arg(field);
    }
    return {};
}

NumberReading readNumber(const QString &typed, Grouping grouping)
{
    const Scanned s = scan(asciiDigits(typed).trimmed(), grouping);
    NumberReading out;
    out.fault = s.fault;
    if (s.fault == NumberReading::Fault::None)
        out.value = Decimal(s.mantissa, s.decimals);
    return out;
}

std::optional<Decimal> readDecimal(const QString &typed, Grouping grouping)
{
    const NumberReading r = readNumber(typed, grouping);
    return r.ok() ? std::optional<Decimal>(r.value) : std::nullopt;
}

QString groupDigits(const QString &digits)
{
    const qsizetype n = digits.size();
    if (n <= 3)
        return digits;
    QString out;
    // Room for the digits plus at most n/3 commas.
    out.reserve(n + n / 3);
    // The size of the leading group: n=7 gives 7−3×2 = 1, which yields "7,654,321"; n=6 gives 3.
    const qsizetype head = n - 3 * ((n + 2) / 3 - 1);
    out += digits.left(head);
    for (qsizetype i = head; i < n; i += 3)
        out += QLatin1Char(',') + digits.mid(i, 3);
    return out;
}

QString digitsOnly(const QString &text)
{
    const QString ascii = asciiDigits(text);
    QString out;
    for (QChar c : ascii)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

}  // namespace bv
