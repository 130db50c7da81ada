#include "port/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace port {

namespace {

using Int128 = __int128;

// Scales beyond 18 appear only inside a calculation (a product of two 18-decimal values,
// a long exponent in a parsed text) and are rounded back before a value leaves it.
constexpr int kMaxScale = 18;
constexpr int kMaxPow = 38;

constexpr std::array<Int128, kMaxPow + 1> makePowers()
{
    std::array<Int128, kMaxPow + 1> powers{};
    Int128 p = 1;
    for (int i = 0; i <= kMaxPow; ++i) {
        powers[i] = p;
        if (i < kMaxPow)
            p *= 10;
    }
    return powers;
}

constexpr std::array<Int128, kMaxPow + 1> kPowers = makePowers();
// Largest magnitude we let a mantissa reach before an operation counts as overflow.
constexpr Int128 kLimit = kPowers[kMaxPow];
static_assert(kLimit == Decimal::kMaxMantissa);

Int128 pow10(int exponent)
{
    if (exponent < 0 || exponent > kMaxPow)
        throw std::overflow_error("Decimal: power of ten out of range");
    return kPowers[exponent];
}

// Compared without taking a magnitude: a product or sum may be the most negative 128-bit
// number, which has none.
bool beyondLimit(Int128 v)
{
    return v > kLimit || v < -kLimit;
}

// Only for values within the limit (every mantissa a Decimal holds).
Int128 abs128(Int128 v)
{
    return v < 0 ? -v : v;
}

Int128 mulChecked(Int128 a, Int128 b)
{
    Int128 result;
    if (__builtin_mul_overflow(a, b, &result) || beyondLimit(result))
        throw std::overflow_error("Decimal: overflow");
    return result;
}

Int128 addChecked(Int128 a, Int128 b)
{
    Int128 result;
    if (__builtin_add_overflow(a, b, &result) || beyondLimit(result))
        throw std::overflow_error("Decimal: overflow");
    return result;
}

// Applies the rounding mode to a truncated, non-negative quotient. `half` compares the
// dropped remainder with one half: -1 below (or nothing dropped), 0 exactly, +1 above.
Int128 roundMagnitude(Int128 quotient, int half, bool remainderNonZero, Decimal::Rounding rounding)
{
    switch (rounding) {
    case Decimal::Rounding::Truncate:
        return quotient;
    case Decimal::Rounding::HalfAwayFromZero:
        return remainderNonZero && half >= 0 ? quotient + 1 : quotient;
    case Decimal::Rounding::HalfEven:
        if (!remainderNonZero || half < 0)
            return quotient;
        if (half > 0)
            return quotient + 1;
        return (quotient & 1) ? quotient + 1 : quotient;
    }
    return quotient;
}

int compareHalf(Int128 remainder, Int128 divisor)
{
    // 2r vs d without overflow: r < d, so compare r with d - r.
    const Int128 rest = divisor - remainder;
    return remainder < rest ? -1 : (remainder == rest ? 0 : 1);
}

// Rounds mantissa / 10^digits.
Int128 dropDigits(Int128 mantissa, int digits, Decimal::Rounding rounding)
{
    if (digits <= 0)
        return mantissa;
    if (digits > kMaxPow)
        return 0;
    const Int128 divisor = kPowers[digits];
    const Int128 magnitude = abs128(mantissa);
    const Int128 quotient = magnitude / divisor;
    const Int128 remainder = magnitude % divisor;
    const Int128 rounded =
        roundMagnitude(quotient, compareHalf(remainder, divisor), remainder != 0, rounding);
    return mantissa < 0 ? -rounded : rounded;
}

// Digits of a magnitude; unsigned, so that even the most negative 128-bit number has one.
QString int128ToDigits(unsigned __int128 magnitude)
{
    if (magnitude == 0)
        return QStringLiteral("0");
    char buffer[48];
    int pos = sizeof buffer;
    while (magnitude > 0) {
        buffer[--pos] = char('0' + int(magnitude % 10));
        magnitude /= 10;
    }
    return QString::fromLatin1(buffer + pos, int(sizeof buffer) - pos);
}

} // namespace

Decimal Decimal::fromInt(std::int64_t value)
{
    return fromUnscaled(value, 0);
}

Decimal Decimal::fromUnscaled(__int128 mantissa, int scale)
{
    // Checked first: the magnitude of a larger one (of the most negative 128-bit number
    // above all) cannot be taken.
    if (beyondLimit(mantissa))
        throw std::overflow_error("Decimal: mantissa out of range");
    Decimal d;
    if (scale < 0) {
        d.m_mantissa = mulChecked(mantissa, pow10(-scale));
        d.m_scale = 0;
    } else if (scale > kMaxScale) {
        d.m_mantissa = dropDigits(mantissa, scale - kMaxScale, Rounding::HalfAwayFromZero);
        d.m_scale = kMaxScale;
    } else {
        d.m_mantissa = mantissa;
        d.m_scale = scale;
    }
    return d;
}

Decimal Decimal::fromDouble(double value, int maxScale)
{
    if (!std::isfinite(value))
        throw std::range_error("Decimal: not a finite number");
    // The shortest text that reads back as the same double: 2.675 stays 2.675 instead of
    // the 2.67499999999999982236431605997495353221893310546875 it is in binary.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        throw std::range_error("Decimal: cannot convert number");
    const auto parsed = parse(QString::fromLatin1(buffer, int(end - buffer)));
    if (!parsed)
        throw std::range_error("Decimal: number out of range");
    const int scale = std::clamp(maxScale, 0, kMaxScale);
    if (parsed->scale() <= scale)
        return *parsed;
    // Rounded to maxScale: 0.30000000000000004 becomes 0.3, not 0.3000000000.
    Int128 mantissa = parsed->rescaled(scale).mantissa();
    int digits = scale;
    while (digits > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --digits;
    }
    return fromUnscaled(mantissa, digits);
}

std::optional<Decimal> Decimal::parse(QStringView text, QChar decimalSeparator, QChar thousandsSeparator)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }

    Int128 mantissa = 0;
    int significant = 0; // digits accumulated after leading zeros
    int fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    int groupDigits = -1; // digits since the last thousands separator; -1 when none seen
    int firstDropped = -1;

    const bool hasThousands = !thousandsSeparator.isNull() && thousandsSeparator != decimalSeparator;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            const int digit = c.unicode() - u'0';
            anyDigit = true;
            if (groupDigits >= 0 && !inFraction)
                ++groupDigits;
            if (significant < kMaxPow - 1) {
                mantissa = mantissa * 10 + digit;
                if (mantissa != 0)
                    ++significant;
                if (inFraction)
                    ++fractionDigits;
            } else if (inFraction) {
                // Too many decimals to hold: keep what is needed to round.
                if (firstDropped < 0)
                    firstDropped = digit;
            } else {
                return std::nullopt; // integer part too large
            }
        } else if (c == decimalSeparator && !inFraction) {
            if (groupDigits >= 0 && groupDigits != 3)
                return std::nullopt;
            inFraction = true;
        } else if (hasThousands && c == thousandsSeparator && !inFraction) {
            // Groups of exactly three digits, so "1.5" typed for 1,5 is not taken as 15.
            if (!anyDigit || (groupDigits >= 0 && groupDigits != 3))
                return std::nullopt;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (groupDigits >= 0 && !inFraction && groupDigits != 3)
        return std::nullopt;

    int exponent = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == u'-' || s[i] == u'+')) {
            negativeExponent = s[i] == u'-';
            ++i;
        }
        bool anyExponentDigit = false;
        for (; i < n && s[i].unicode() >= u'0' && s[i].unicode() <= u'9'; ++i) {
            anyExponentDigit = true;
            if (exponent < 10000)
                exponent = exponent * 10 + (s[i].unicode() - u'0');
        }
        if (!anyExponentDigit)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    // Decimals that did not fit are rounded away, halves away from zero.
    if (firstDropped >= 5)
        mantissa += 1;

    int scale = fractionDigits - exponent;
    if (mantissa == 0)
        return Decimal::fromUnscaled(0, std::clamp(scale, 0, kMaxScale));
    try {
        if (scale < 0) {
            if (-scale > kMaxPow)
                return std::nullopt;
            mantissa = mulChecked(mantissa, kPowers[-scale]);
            scale = 0;
        } else if (scale > kMaxScale) {
            mantissa = dropDigits(mantissa, scale - kMaxScale, Rounding::HalfAwayFromZero);
            scale = kMaxScale;
        }
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    return Decimal::fromUnscaled(negative ? -mantissa : mantissa, scale);
}

Decimal Decimal::rescaled(int scale, Rounding rounding) const
{
    scale = std::clamp(scale, 0, kMaxScale);
    Decimal d;
    d.m_scale = scale;
    if (scale >= m_scale)
        d.m_mantissa = mulChecked(m_mantissa, pow10(scale - m_scale));
    else
        d.m_mantissa = dropDigits(m_mantissa, m_scale - scale, rounding);
    return d;
}

Decimal Decimal::abs() const
{
    return m_mantissa < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.m_mantissa = -m_mantissa;
    return d;
}

Decimal Decimal::operator+(const Decimal& other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    Decimal d;
    d.m_scale = scale;
    d.m_mantissa = addChecked(mulChecked(m_mantissa, pow10(scale - m_scale)),
                              mulChecked(other.m_mantissa, pow10(scale - other.m_scale)));
    return d;
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + (-other);
}

Decimal Decimal::operator*(const Decimal& other) const
{
    Decimal d;
    d.m_mantissa = mulChecked(m_mantissa, other.m_mantissa);
    d.m_scale = m_scale + other.m_scale;
    if (d.m_scale > kMaxScale) {
        d.m_mantissa = dropDigits(d.m_mantissa, d.m_scale - kMaxScale, Rounding::HalfAwayFromZero);
        d.m_scale = kMaxScale;
    }
    return d;
}

Decimal Decimal::divided(const Decimal& other, int scale, Rounding rounding) const
{
    if (other.m_mantissa == 0)
        throw std::domain_error("Decimal: division by zero");
    scale = std::clamp(scale, 0, kMaxScale);
    const bool negative = (m_mantissa < 0) != (other.m_mantissa < 0);
    const Int128 num = abs128(m_mantissa);
    const Int128 den = abs128(other.m_mantissa);
    // result = num / den * 10^(scale + other.scale - scale_of_this)
    const int exponent = scale + other.m_scale - m_scale;
    Int128 magnitude;
    if (exponent >= 0) {
        // Long division, one decimal digit at a time, so the numerator never overflows.
        Int128 quotient = num / den;
        Int128 remainder = num % den;
        for (int k = 0; k < exponent; ++k) {
            remainder *= 10;
            quotient = addChecked(mulChecked(quotient, 10), remainder / den);
            remainder %= den;
        }
        magnitude = roundMagnitude(quotient, compareHalf(remainder, den), remainder != 0, rounding);
    } else {
        // result = (num / den) / 10^k: split off the integer quotient first.
        const Int128 quotient = num / den;
        const Int128 remainder = num % den;
        const Int128 divisor = pow10(-exponent);
        const Int128 high = quotient / divisor;
        const Int128 low = quotient % divisor;
        // The dropped part is (low + remainder/den) / divisor; divisor is even.
        int half = compareHalf(low, divisor);
        if (half == 0 && remainder != 0)
            half = 1;
        magnitude = roundMagnitude(high, half, low != 0 || remainder != 0, rounding);
    }
    Decimal d;
    d.m_scale = scale;
    d.m_mantissa = negative ? -magnitude : magnitude;
    return d;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    if (m_scale == other.m_scale)
        return m_mantissa <=> other.m_mantissa;
    const bool thisNegative = m_mantissa < 0;
    const bool otherNegative = other.m_mantissa < 0;
    if (thisNegative != otherNegative)
        return thisNegative ? std::strong_ordering::less : std::strong_ordering::greater;
    // Same sign: compare the integer parts first, then the aligned fractions, so large
    // values at different scales never overflow.
    const Int128 thisPow = kPowers[m_scale];
    const Int128 otherPow = kPowers[other.m_scale];
    const Int128 thisInt = m_mantissa / thisPow;
    const Int128 otherInt = other.m_mantissa / otherPow;
    if (thisInt != otherInt)
        return thisInt <=> otherInt;
    const int scale = std::max(m_scale, other.m_scale);
    const Int128 thisFrac = (m_mantissa % thisPow) * kPowers[scale - m_scale];
    const Int128 otherFrac = (other.m_mantissa % otherPow) * kPowers[scale - other.m_scale];
    return thisFrac <=> otherFrac;
}

bool Decimal::operator==(const Decimal& other) const
{
    return (*this <=> other) == std::strong_ordering::equal;
}

QString Decimal::toString(QChar decimalSeparator) const
{
    const auto magnitude = m_mantissa < 0 ? 0 - static_cast<unsigned __int128>(m_mantissa)
                                          : static_cast<unsigned __int128>(m_mantissa);
    QString digits = int128ToDigits(magnitude);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, decimalSeparator);
    }
    if (m_mantissa < 0)
        digits.prepend(u'-');
    return digits;
}

double Decimal::toDouble() const
{
    // Through the decimal text, so the double is the one nearest to the exact value.
    const QByteArray text = toString().toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

std::int64_t Decimal::toInt64() const
{
    return std::int64_t(m_mantissa / kPowers[m_scale]);
}

} // namespace port
