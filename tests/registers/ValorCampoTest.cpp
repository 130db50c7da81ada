/*
 * Tests the conversions between the text typed into a register field and the value kept in its
 * database column. valorDoTexto takes the field (its kind, caption and optional mask), the column
 * definition and the typed text. It returns either a value or a refusal that carries a message and
 * a caption. textoDoValor turns a stored value back into text. limiteDoCampo derives the input
 * limits an editor gets from the column, and aplicarMascara fills a mask with typed characters.
 * Most cases sit in tables, each built on a one-column definition named X from the helper below.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "data/FieldDef.h"
#include "port/Decimal.h"
#include "registers/ValorCampo.h"

using namespace registers;

namespace {

// Builds a column named X; size and decimals stay zero unless given, as for the integer, float and
// date columns in the tables.
data::FieldDef coluna(data::FieldType tipo, int tamanho = 0, int decimais = 0)
{
    data::FieldDef f;
    f.name = QStringLiteral("X");
    f.type = tipo;
    f.size = tamanho;
    f.decimals = decimais;
    return f;
}

// Refusal texts are compared whole, so any change in the wording of these messages must be made
// here too.
const QString kNumero = QStringLiteral("Número inválido favor redigitá-lo!");
const QString kData = QStringLiteral("Data inválida, favor redigitá-la.");

} // namespace

TEST(ValorCampo, TheColumnDecidesHowTheTextIsRead)
{
    using data::FieldType;
    // An empty recusa means the text must be accepted, and then valor is the expected stored
    // value. A null valor means nothing is stored, as for the empty date mask "//". mascara stays
    // empty unless the field has a mask.
    struct Caso {
        const char* nome;
        TipoCampo tipo;
        data::FieldDef coluna;
        const char* texto;
        QString recusa;   // empty: stored
        db::Value valor; // when stored
        QString mascara{};
    };
    // The bounds in this message are those of a 32-bit signed integer. The typed text is echoed
    // between angle brackets, with a percent sign after it, as is the upper bound.
    const QString faixa = QStringLiteral(
        "O Valor Informado de: <9999999999%> é Inválido!!  O Valor do Campo  <Campo X>  deve estar entre  "
        "<-2147483648>  e  <2147483647%>");
    // Both the field kind and the column decide the reading. A Texto field over an Integer column
    // is still refused as a bad number. An Inteiro field over a String(4) column keeps "0019" with
    // its zeros. A Fixed(5,2) column leaves three digits before the comma, so its range is -999,99
    // to 999,99 and "1234,5" is refused. "1.500" reads as 1500, "1500.75" reads as 1500.75, and
    // "1.50.0" is refused. The mask "99999-999" stores its hyphen, "99;1;_" pads the untyped
    // position with a blank, and "000;1;_" refuses empty required positions.
    const std::vector<Caso> casos = {
        {"whole number", TipoCampo::Inteiro, coluna(FieldType::Integer), " 42 ", {}, db::Value(42)},
        {"letters in a whole number", TipoCampo::Inteiro, coluna(FieldType::Integer), "1a", kNumero, {}},
        {"text over a whole-number column", TipoCampo::Texto, coluna(FieldType::Integer), "x1", kNumero, {}},
        {"beyond the column's range", TipoCampo::Inteiro, coluna(FieldType::Integer), "9999999999", faixa, {}},
        {"digits kept in a text column", TipoCampo::Inteiro, coluna(FieldType::String, 4), "0019", {},
         db::Value(QStringLiteral("0019"))},
        {"amount", TipoCampo::Texto, coluna(FieldType::Fixed, 18, 2), "1.500,50", {},
         db::Value(*port::Decimal::parse(u"1500.50"))},
        {"amount with a letter", TipoCampo::Texto, coluna(FieldType::Fixed, 18, 2), "12a,5", kNumero, {}},
        {"amount with a point for the comma", TipoCampo::Valor, coluna(FieldType::Fixed, 18, 2), "1500.75", {},
         db::Value(*port::Decimal::parse(u"1500.75"))},
        {"a thousands point", TipoCampo::Valor, coluna(FieldType::Fixed, 18, 2), "1.500", {},
         db::Value(*port::Decimal::parse(u"1500"))},
        {"points that are neither", TipoCampo::Valor, coluna(FieldType::Fixed, 18, 2), "1.50.0", kNumero, {}},
        {"amount with more decimals than kept", TipoCampo::Valor, coluna(FieldType::Fixed, 18, 2), "1,005",
         kNumero,
         {}},
        {"amount beyond the precision", TipoCampo::Valor, coluna(FieldType::Fixed, 5, 2), "1234,5",
         QStringLiteral("O Valor Informado de: <1234,5%> é Inválido!!  O Valor do Campo  <Campo X>  deve "
                        "estar entre  <-999,99>  e  <999,99%>"),
         {}},
        {"floating", TipoCampo::Valor, coluna(FieldType::Float), "37,5", {}, db::Value(37.5)},
        {"date", TipoCampo::Data, coluna(FieldType::Date), "15/03/2019", {}, db::Value(QDate(2019, 3, 15))},
        {"impossible date", TipoCampo::Data, coluna(FieldType::Date), "31/02/2019", kData, {}},
        {"half a date", TipoCampo::Data, coluna(FieldType::Date), "15/03/", kData, {}},
        {"the empty mask", TipoCampo::Data, coluna(FieldType::Date), "//", {}, {}},
        {"text", TipoCampo::Texto, coluna(FieldType::String, 5), "ABCDE", {}, db::Value(QStringLiteral("ABCDE"))},
        {"text beyond the width", TipoCampo::Texto, coluna(FieldType::String, 5), "ABCDEF",
         QStringLiteral("O Campo \"Campo X\" aceita no máximo 5 caracteres!!"),
         {}},
        {"trailing blanks do not count", TipoCampo::Texto, coluna(FieldType::String, 5), "ABCDE  ", {},
         db::Value(QStringLiteral("ABCDE  "))},
        {"digit mask", TipoCampo::Texto, coluna(FieldType::String, 9), "78000000", {},
         db::Value(QStringLiteral("78000-000")), QStringLiteral("99999-999")},
        {"optional mask positions left blank", TipoCampo::Texto, coluna(FieldType::String, 2), "5", {},
         db::Value(QStringLiteral("5 ")), QStringLiteral("99;1;_")},
        {"required mask positions left empty", TipoCampo::Texto, coluna(FieldType::String, 3), "7", kNumero, {},
         QStringLiteral("000;1;_")},
        {"more digits than the mask holds", TipoCampo::Texto, coluna(FieldType::String, 9), "7800000012",
         kNumero,
         {},
         QStringLiteral("99999-999")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The field's caption is "Campo X", which is why that caption appears inside the expected
        // range and width messages.
        CampoRegistro campo{QStringLiteral("X"), c.tipo, QStringLiteral("Campo X"), c.mascara};
        const ValorCampo v = valorDoTexto(campo, &c.coluna, QString::fromUtf8(c.texto));
        if (c.recusa.isEmpty()) {
            // When a text is refused unexpectedly, the refusal's message is printed with the
            // failure.
            EXPECT_FALSE(v.recusa.has_value()) << (v.recusa ? v.recusa->text.toStdString() : std::string());
            // Nullness is checked first because the empty date mask is accepted with nothing
            // stored. Values are then compared through toString, so Decimal, double, QDate and
            // string values are all compared the same way.
            EXPECT_EQ(v.valor.isNull(), c.valor.isNull());
            if (!c.valor.isNull()) {
                EXPECT_EQ(v.valor.toString(), c.valor.toString());
            }
        } else {
            ASSERT_TRUE(v.recusa.has_value());
            EXPECT_EQ(v.recusa->text, c.recusa);
            // Every refusal in the table, whatever its text, must carry the caption "Atenção".
            EXPECT_EQ(v.recusa->caption, QStringLiteral("Atenção"));
        }
    }
}

// A Fixed(18,2) amount is shown with a comma and no thousands point (1500.50 becomes "1500,50"),
// and reading that text back gives the same Decimal. A date column shows dd/MM/yyyy.
TEST(ValorCampo, TextsShowTheirColumnTheWayTheyAreTyped)
{
    const data::FieldDef fixo = coluna(data::FieldType::Fixed, 18, 2);
    const CampoRegistro valor{QStringLiteral("X"), TipoCampo::Texto};
    EXPECT_EQ(textoDoValor(valor, &fixo, db::Value(*port::Decimal::parse(u"1500.50"))), QStringLiteral("1500,50"));
    const ValorCampo devolta = valorDoTexto(valor, &fixo, QStringLiteral("1500,50"));
    EXPECT_EQ(devolta.valor.toDecimal(), *port::Decimal::parse(u"1500.50"));
    const data::FieldDef dia = coluna(data::FieldType::Date);
    EXPECT_EQ(textoDoValor({QStringLiteral("X"), TipoCampo::Data}, &dia, db::Value(QDate(2019, 3, 15))),
              QStringLiteral("15/03/2019"));
}

// A Texto field takes its limits from the column. Integer gives an integer entry 10 wide.
// Fixed(15,2) gives a value entry 13 wide with 2 decimals, that is 15 less the 2 decimals.
// String(60) gives text 60 wide. A Combo field gets no limit at all.
TEST(ValorCampo, LimitsFollowTheColumn)
{
    using controls::TipoEntrada;
    const CampoRegistro texto{QStringLiteral("X"), TipoCampo::Texto};
    const data::FieldDef inteira = coluna(data::FieldType::Integer);
    const auto l1 = limiteDoCampo(texto, &inteira);
    ASSERT_TRUE(l1);
    EXPECT_EQ(l1->tipo, TipoEntrada::Inteiro);
    EXPECT_EQ(l1->largura, 10);
    const data::FieldDef dinheiro = coluna(data::FieldType::Fixed, 15, 2);
    const auto l2 = limiteDoCampo(texto, &dinheiro);
    ASSERT_TRUE(l2);
    EXPECT_EQ(l2->tipo, TipoEntrada::Valor);
    EXPECT_EQ(l2->largura, 13);
    EXPECT_EQ(l2->decimais, 2);
    const data::FieldDef nome = coluna(data::FieldType::String, 60);
    const auto l3 = limiteDoCampo(texto, &nome);
    ASSERT_TRUE(l3);
    EXPECT_EQ(l3->tipo, TipoEntrada::Texto);
    EXPECT_EQ(l3->largura, 60);
    EXPECT_FALSE(limiteDoCampo({QStringLiteral("X"), TipoCampo::Combo}, &nome));
}

// Typed digits fill the mask's positions, and the mask's literals are inserted between them. Text
// typed with the literals already in place gives the same result. The leading "!" of a mask does
// not show in what is stored.
TEST(ValorCampo, MasksStoreTheirLiteralsAndBlanksForWhatWasNotTyped)
{
    struct Caso {
        const char* mascara;
        const char* digitado;
        const char* gravado;
    } const casos[] = {
        {"999.999.999-99;1;_", "12345678909", "123.456.789-09"},
        {"999.999.999-99;1;_", "123.456.789-09", "123.456.789-09"},
        {"00/0000;1;_", "122019", "12/2019"},
        // A position left empty is a blank, never the mask's blank character.
        {"9999.99.9.9.99.99.99.99;1;_", "1112011101", "1112.01.1.1.01.  .  .  "},
        {"!99/99/9999;1;_", "01022019", "01/02/2019"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(aplicarMascara(QString::fromLatin1(c.mascara), QString::fromLatin1(c.digitado)),
                  QString::fromLatin1(c.gravado));
    }
}
