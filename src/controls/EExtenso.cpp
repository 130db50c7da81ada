/*
 * Spells a money amount in Brazilian Portuguese by cutting its rounded absolute value into
 * billion, million, thousand, unit and cent groups of up to three digits. EvalValue names each
 * group with its scale word. GetExtensoFmt joins the named groups with ", ", " e " or " de",
 * depending on which groups are present and whether a group is a broken hundred, then adds the
 * currency and fraction words. TEvExtenso keeps its four currency words and the last value, and
 * recomputes the cached text when either changes.
 */
#include "controls/EExtenso.h"

namespace controls {

namespace {

// Each table is indexed by a digit 0..9, and slot 0 is the empty string so that a zero place adds
// no word. kTeens holds 11..19 by their units digit. kHundreds says "cento" for 100..199, and
// EvalValue uses "cem" for exactly 100.
const char* const kUnits[] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const char* const kTens[] = {"",          "dez",      "vinte",   "trinta",  "quarenta",
                             "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kTeens[] = {"",       "onze",      "doze",      "treze",   "quatorze",
                              "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kHundreds[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// True for 101..999 when the group is not a whole hundred, such as 101 or 250, but not 200 or 99.
// Such a group already contains an inner " e ", so the group before it is joined with ", "
// instead.
bool brokenHundred(int group)
{
    return group >= 100 && group % 100 != 0;
}

} // namespace

TEvExtenso::TEvExtenso(QObject* parent)
    : QObject(parent), m_currency{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                                  QStringLiteral("centavos")}
{
}

// The constructor always fills four entries, so at(0..3) stays valid. Fewer lines replace only the
// first ones, and any lines past the fourth are ignored.
void TEvExtenso::setCurrency(const QStringList& lines)
{
    for (int i = 0; i < std::min<qsizetype>(4, lines.size()); ++i)
        m_currency[i] = lines.at(i);
    m_text = GetExtenso(m_value);
}

void TEvExtenso::setValue(const port::Decimal& value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_text = GetExtenso(value);
}

QString TEvExtenso::GetExtenso(const port::Decimal& amount) const
{
    return GetExtensoFmt(amount, m_currency.at(0), m_currency.at(1), m_currency.at(2), m_currency.at(3));
}

// Splits the group into its three digits and joins the non-empty words with " e ": 101 gives
// "cento e um", 100 gives "cem", 15 takes the teen "quinze" and 10 takes "dez" from kTens. A group
// of 1 takes the singular suffix and any larger group the plural; 0 gives the empty string with no
// suffix.
QString TEvExtenso::EvalValue(int group, const QString& singular, const QString& plural)
{
    if (group == 0)
        return {};
    const int hundreds = group / 100;
    const int tens = group / 10 % 10;
    const int units = group % 10;
    QStringList words;
    words << QString::fromUtf8(group == 100 ? "cem" : kHundreds[hundreds]);
    if (tens == 1 && units != 0) {
        words << QString::fromUtf8(kTeens[units]);
    } else {
        words << QString::fromUtf8(kTens[tens]) << QString::fromUtf8(kUnits[units]);
    }
    words.removeAll(QString());
    return words.join(QStringLiteral(" e ")) + (group < 2 ? singular : plural);
}

QString TEvExtenso::GetExtensoFmt(const port::Decimal& amount, const QString& unit, const QString& units,
                                  const QString& fraction, const QString& fractions)
{
    // A negative amount reads as its absolute value: the sign has no words on a statement.
    const port::Decimal rounded = amount.abs().rescaled(2);
    static const port::Decimal kTrillion = port::Decimal::fromInt(1'000'000'000'000);
    // Below one trillion the rounded mantissa has at most 14 digits, which is the width the fixed
    // slices below assume.
    if (amount.isZero() || rounded >= kTrillion)
        return {};

    // 12 integer digits and 2 decimals: billions, millions, thousands, units, cents.
    const QString digits =
        QStringLiteral("%1").arg(QString::number(std::int64_t(rounded.mantissa())), 14, QLatin1Char('0'));
    // Example: 1234567.89 has mantissa 123456789, padded to "00000123456789" and sliced into the
    // groups 0, 1, 234, 567 and 89. These join to "um milhão, duzentos e trinta e quatro mil,
    // quinhentos e sessenta e sete reais e oitenta e nove centavos".
    const int billions = digits.mid(0, 3).toInt();
    const int millions = digits.mid(3, 3).toInt();
    const int thousands = digits.mid(6, 3).toInt();
    const int unitsGroup = digits.mid(9, 3).toInt();
    const int cents = digits.mid(12, 2).toInt();

    const QString b = EvalValue(billions, QStringLiteral(" bilhão"), QStringLiteral(" bilhões"));
    const QString m = EvalValue(millions, QStringLiteral(" milhão"), QStringLiteral(" milhões"));
    const QString t = EvalValue(thousands, QStringLiteral(" mil"), QStringLiteral(" mil"));
    const QString u = EvalValue(unitsGroup, QString(), QString());
    const QString c = EvalValue(cents, u' ' + fraction, u' ' + fractions);

    QString text = b;
    if (!text.isEmpty() && !m.isEmpty()) {
        if (brokenHundred(millions) || !t.isEmpty() || !u.isEmpty())
            text += QStringLiteral(", ");
        else
            text += QStringLiteral(" e ");
    }
    text += m;
    if (!text.isEmpty()) {
        // A whole number of millions or billions, with no thousands and no units, reads like "um
        // milhão de reais".
        if (t.isEmpty() && u.isEmpty())
            text += QStringLiteral(" de");
        else if (thousands != 0 && unitsGroup != 0)
            text += QStringLiteral(", ");
        else if (!t.isEmpty())
            text += brokenHundred(thousands) ? QStringLiteral(", ") : QStringLiteral(" e ");
    }
    text += t;
    // 1250 reads "um mil, duzentos e cinquenta reais", while 1200 reads "um mil e duzentos reais"
    // because 200 is not a broken hundred.
    if (!text.isEmpty() && !u.isEmpty())
        text += brokenHundred(unitsGroup) ? QStringLiteral(", ") : QStringLiteral(" e ");
    text += u;

    // The currency word follows the rounded amount, so 1.999 reads "dois reais".
    static const port::Decimal kOne = port::Decimal::fromInt(1);
    static const port::Decimal kTwo = port::Decimal::fromInt(2);
    if (rounded >= kTwo)
        text += u' ' + units;
    else if (rounded >= kOne)
        text += u' ' + unit;

    // Below 1 no currency word is added, so 0.50 reads just "cinquenta centavos".
    if (!text.isEmpty() && !c.isEmpty())
        text += QStringLiteral(" e ");
    text += c;
    return text;
}

} // namespace controls
