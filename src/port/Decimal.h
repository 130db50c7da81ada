#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

namespace port {

// An exact decimal number: an integer mantissa and a count of decimals (0..18).
// Money, NUMERIC/DECIMAL columns and every amount written to a court file travel as
// Decimal; nothing in between goes through binary floating point.
class Decimal {
public:
    enum class Rounding { HalfAwayFromZero, HalfEven, Truncate };

    // Largest magnitude of a mantissa (10^38). An operation whose result would pass it throws
    // std::overflow_error, so the magnitude of every mantissa can be taken without overflow.
    static constexpr __int128 kMaxMantissa =
        __int128(10'000'000'000'000'000'000ULL) * __int128(10'000'000'000'000'000'000ULL);

    constexpr Decimal() = default;
    static Decimal fromInt(std::int64_t value);
    // mantissa * 10^-scale. Throws std::overflow_error for a mantissa beyond kMaxMantissa
    // (whatever the scale) or one that a negative scale takes beyond it.
    static Decimal fromUnscaled(__int128 mantissa, int scale);
    // Shortest exact decimal of a double (up to 17 significant digits), for values that
    // arrive as floating point from outside (never for money on its way out).
    static Decimal fromDouble(double value, int maxScale = 10);
    // Plain text: optional sign, digits, optional decimal separator and digits; blanks
    // around are ignored; thousands separators are accepted when given (not '\0').
    // Exponents ("1E5") are accepted too. Returns nullopt for anything else.
    static std::optional<Decimal> parse(QStringView text, QChar decimalSeparator = u'.',
                                        QChar thousandsSeparator = QChar());

    __int128 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }
    bool isNegative() const { return m_mantissa < 0; }

    Decimal rescaled(int scale, Rounding rounding = Rounding::HalfAwayFromZero) const;
    Decimal abs() const;
    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    // Result has `scale` decimals.
    Decimal divided(const Decimal& other, int scale, Rounding rounding = Rounding::HalfAwayFromZero) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const;

    // Digits with exactly scale() decimals, "-" when negative, no grouping:
    // "1234.50", "-0.5", "12".
    QString toString(QChar decimalSeparator = u'.') const;
    double toDouble() const;
    // Integer part, truncated toward zero.
    std::int64_t toInt64() const;

private:
    __int128 m_mantissa = 0;
    int m_scale = 0;
};

} // namespace port
