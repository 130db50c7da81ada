/*
 * Checks the conversion of money amounts into Portuguese words. A table of decimal amounts goes
 * through one converter and each result must match exactly. Zero, amounts under one centavo and
 * amounts from one trillion up give an empty string, and a negative amount is spelled like its
 * absolute value. A second test stores a value, swaps the currency names and reads the recomputed
 * text.
 */
#include <gtest/gtest.h>

#include "controls/EExtenso.h"

using namespace controls;

namespace {

// Dereferences the parse result without a check, so every literal in these tables must be one the
// parser accepts.
port::Decimal dec(const char* text)
{
    return *port::Decimal::parse(QString::fromUtf8(text));
}

} // namespace

TEST(Extenso, AmountsInWords)
{
    // Round millions and billions take "de reais" ("um milhão de reais"), while "2500000" joins
    // its groups with "e" and so drops the "de".
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"0.01", "um centavo"},
        {"0.50", "cinquenta centavos"},
        {"1.00", "um real"},
        {"1.50", "um real e cinquenta centavos"},
        {"2.00", "dois reais"},
        {"100.00", "cem reais"},
        {"101.00", "cento e um reais"},
        {"101.50", "cento e um reais e cinquenta centavos"},
        {"115", "cento e quinze reais"},
        {"1000.00", "um mil reais"},
        {"1100.00", "um mil e cem reais"},
        {"1234.00", "um mil, duzentos e trinta e quatro reais"},
        {"25000.00", "vinte e cinco mil reais"},
        {"1000000.00", "um milhão de reais"},
        {"1000000.50", "um milhão de reais e cinquenta centavos"},
        {"2500000", "dois milhões e quinhentos mil reais"},
        {"1000500000.00", "um bilhão e quinhentos mil reais"},
        {"3000000000", "três bilhões de reais"},
        {"999999999999.99",
         "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e "
         "nove mil, novecentos e noventa e nove reais e noventa e nove centavos"},
        {"0", ""},
        {"0.004", ""},
        {"1000000000000", ""},
        {"5000000000000", ""},
        {"-1234.00", "um mil, duzentos e trinta e quatro reais"},
    };
    // One converter serves every row, so each result must not depend on the amounts converted
    // before it.
    TEvExtenso extenso;
    for (const auto& [amount, words] : rows) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(extenso.GetExtenso(dec(amount)), QString::fromUtf8(words));
    }
}

TEST(Extenso, ValueAndCurrency)
{
    TEvExtenso extenso;
    extenso.setValue(dec("2"));
    EXPECT_EQ(extenso.text(), QStringLiteral("dois reais"));
    // Only the unit names are replaced; the text is rebuilt from the value stored above without
    // another setValue.
    extenso.setCurrency({QStringLiteral("dólar"), QStringLiteral("dólares")});
    EXPECT_EQ(extenso.text(), QStringLiteral("dois dólares"));
    // Setting two names keeps the cent names, so the third entry of the currency list is still
    // "centavo".
    EXPECT_EQ(extenso.currency().at(2), QStringLiteral("centavo"));
    // With empty unit strings the static helper spells only the integer, with no currency word.
    EXPECT_EQ(TEvExtenso::EvalValue(110, QString(), QString()), QStringLiteral("cento e dez"));
    EXPECT_EQ(TEvExtenso::EvalValue(234, QString(), QString()), QStringLiteral("duzentos e trinta e quatro"));
}
