/*
 * Tests the engine's text formatters. Ret_MT turns a value into the text of a field kind: date,
 * amount, amount without the four-decimal step, text cut to a width, or integer. The smaller
 * helpers pad numbers, mask CPF, CNPJ, CEI and postal codes, build account codes and round exact
 * decimals. Each group is a table of cases traced by name, and separate tests cover the errors
 * that Ret_MT and the act-number formatter throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/PrintQt.h"

#include "engine/ErroGeracao.h"
#include "engine/Formatacao.h"

namespace {

using namespace engine;

struct CasoRetMT {
    const char* nome;
    const char* tipo;
    const char* valor;
    int tamanho;
    const char* esperado;
};

// For V, the size gives the decimals, with 17 taken as 2. The value, in Brazilian notation with an
// optional thousands dot, is first rounded to four decimals, so 0,00012345 at 10 decimals prints
// 0.0001000000, and halves then round away (2,675 gives 2.68); -0,001 prints 0.00 without a sign.
// VNA skips the four-decimal step. Empty amounts give 0.00 at any size. S cuts by characters, so
// AÇÃO at 2 keeps AÇ.
const CasoRetMT kCasosRetMT[] = {
    {.nome = "data vazia", .tipo = "D", .valor = "", .tamanho = 0, .esperado = "00/00/0000"},
    {.nome = "data", .tipo = "D", .valor = "05/03/2019", .tamanho = 0, .esperado = "05/03/2019"},
    {.nome = "data sem zeros", .tipo = "d", .valor = "5/3/2019", .tamanho = 10, .esperado = "05/03/2019"},
    {.nome = "valor 2 casas", .tipo = "V", .valor = "1234,5", .tamanho = 2, .esperado = "1234.50"},
    {.nome = "valor 4 casas", .tipo = "V", .valor = "1234,5", .tamanho = 4, .esperado = "1234.5000"},
    {.nome = "valor largura 17", .tipo = "V", .valor = "1234,5", .tamanho = 17, .esperado = "1234.50"},
    {.nome = "valor 1 casa", .tipo = "V", .valor = "1234,56", .tamanho = 1, .esperado = "1234.6"},
    {.nome = "valor negativo", .tipo = "V", .valor = "-0,5", .tamanho = 2, .esperado = "-0.50"},
    {.nome = "valor vazio 4", .tipo = "V", .valor = "", .tamanho = 4, .esperado = "0.00"},
    {.nome = "valor meio", .tipo = "V", .valor = "2,675", .tamanho = 2, .esperado = "2.68"},
    {.nome = "valor minusculo", .tipo = "v", .valor = "2,675", .tamanho = 2, .esperado = "2.68"},
    {.nome = "valor milhar", .tipo = "V", .valor = "1.234,5", .tamanho = 2, .esperado = "1234.50"},
    // The four-decimal step rounds ties to even; only then the mask rounds halves away.
    {.nome = "valor 4 casas par", .tipo = "V", .valor = "0,00005", .tamanho = 4, .esperado = "0.0000"},
    {.nome = "valor 4 casas impar", .tipo = "V", .valor = "0,00015", .tamanho = 4, .esperado = "0.0002"},
    {.nome = "valor 10 casas", .tipo = "V", .valor = "0,00012345", .tamanho = 10, .esperado = "0.0001000000"},
    {.nome = "valor negativo zero", .tipo = "V", .valor = "-0,001", .tamanho = 2, .esperado = "0.00"},
    {.nome = "vna 10 casas", .tipo = "VNA", .valor = "0,00012345", .tamanho = 10, .esperado = "0.0001234500"},
    {.nome = "vna 2 casas", .tipo = "VNA", .valor = "1.234,565", .tamanho = 2, .esperado = "1234.57"},
    {.nome = "vna vazio", .tipo = "VNA", .valor = "", .tamanho = 10, .esperado = "0.00"},
    {.nome = "texto cortado", .tipo = "S", .valor = "ABCDEF", .tamanho = 3, .esperado = "ABC"},
    {.nome = "texto curto", .tipo = "S", .valor = "AB", .tamanho = 10, .esperado = "AB"},
    {.nome = "texto largura 0", .tipo = "S", .valor = "AB", .tamanho = 0, .esperado = ""},
    {.nome = "texto acentuado", .tipo = "S", .valor = "AÇÃO", .tamanho = 2, .esperado = "AÇ"},
    {.nome = "inteiro vazio", .tipo = "I", .valor = "", .tamanho = 1, .esperado = "0"},
    {.nome = "inteiro", .tipo = "I", .valor = "12", .tamanho = 1, .esperado = "12"},
};

TEST(RetMT, TabelaDeCasos)
{
    for (const CasoRetMT& c : kCasosRetMT) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Ret_MT(QString::fromUtf8(c.tipo), QString::fromUtf8(c.valor), c.tamanho),
                  QString::fromUtf8(c.esperado));
    }
}

// The kind is read trimmed and with its ASCII letters in capitals, nothing more: another
// letter that only looks like one of the kinds is no kind.
TEST(RetMT, TextoDoTipo)
{
    struct Caso {
        const char16_t* tipo;
        const char* valor;
        const char* esperado;
    };
    // Values are trimmed too: the integer " 15 " prints 15, and a short date gets its zeros.
    const Caso casos[] = {
        {u"S", "ABC", "AB"},        {u"s", "ABC", "AB"},      {u" s\t", "ABC", "AB"},
        {u"vna", "1,5", "1.50"},    {u"vNa ", "1,5", "1.50"}, {u"V", "1,5", "1.50"},
        {u"\nI", " 15 ", "15"},     {u" d ", "1/2/2019", "01/02/2019"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.tipo).toStdString());
        EXPECT_EQ(Ret_MT(c.tipo, QString::fromUtf8(c.valor), 2), QString::fromUtf8(c.esperado));
    }
    // Empty, blank, doubled, spaced or extended kinds throw invalid_argument. So do U+017F and
    // U+0131, whose Unicode capitals are S and I.
    for (const char16_t* tipo : {u"", u" ", u"X", u"SS", u"V A", u"\u017F", u"\u0131", u"VNAX"}) {
        SCOPED_TRACE(QString::fromUtf16(tipo).toStdString());
        EXPECT_THROW((void)Ret_MT(tipo, QStringLiteral("1"), 2), std::invalid_argument);
    }
}

// The overloads for exact decimals and dates skip parsing. The exact 2.675 rounds its half up to
// 2.68, and a null date prints as zeros.
TEST(RetMT, ValoresExatosSemTexto)
{
    EXPECT_EQ(Ret_MT(u"V", port::Decimal::fromUnscaled(2675, 3), 2), "2.68");
    EXPECT_EQ(Ret_MT(u"VNA", port::Decimal::fromUnscaled(12345, 8), 10), "0.0001234500");
    EXPECT_EQ(Ret_MT(u"D", QDate(2019, 3, 5), 0), "05/03/2019");
    EXPECT_EQ(Ret_MT(u"D", QDate(), 0), "00/00/0000");
}

// Text that is no number, or no real date, throws ErroConversao, and the message quotes the text.
TEST(RetMT, TextoQueNaoEhNumeroOuDataParaARodada)
{
    try {
        (void)Ret_MT(u"V", QStringLiteral("abc"), 2);
        FAIL() << "sem erro";
    } catch (const ErroConversao& e) {
        EXPECT_EQ(e.message(), "'abc' is not a valid floating point value");
    }
    EXPECT_THROW((void)Ret_MT(u"VNA", QStringLiteral("1,2,3"), 2), ErroConversao);
    // 31 February has the shape of a date but no such day.
    EXPECT_THROW((void)Ret_MT(u"D", QStringLiteral("31/02/2019"), 0), ErroConversao);
    EXPECT_THROW((void)Ret_MT(u"D", QStringLiteral("ontem"), 0), ErroConversao);
}

// obtido holds a result computed while the table is built, so a formatter that threw would fail
// the whole test before any row is compared.
struct CasoTexto {
    const char* nome;
    QString obtido;
    const char* esperado;
};

TEST(Formatadores, TabelaDeCasos)
{
    // IntZero takes the width first and IntZero1 the value first; both pad with zeros on the left.
    // IntZero keeps the rightmost digits of a longer number and puts its zeros before a minus
    // sign. StrZeroA drops the dots, dash and ç before padding; StrZeroB pads the text as given
    // and keeps its last characters when it is too long.
    const CasoTexto casos[] = {
        {"IntZero", IntZero(5, 42), "00042"},
        {"IntZero1", IntZero1(42, 5), "00042"},
        {"IntZero corta a esquerda", IntZero(3, 12345), "345"},
        {"IntZero negativo", IntZero(4, -5), "00-5"},
        {"StrZeroA", StrZeroA(QStringLiteral("12.345-6"), 10), "0000123456"},
        {"StrZeroA acento", StrZeroA(QStringLiteral("Aç 1"), 6), "000A 1"},
        {"StrZeroB", StrZeroB(QStringLiteral("12.3"), 6), "0012.3"},
        {"StrZeroB corta", StrZeroB(QStringLiteral("ABCDEFG"), 3), "EFG"},
        {"CPF", MascaraCnpjCpfCei(QStringLiteral("12345678901")), "123.456.789-01"},
        {"CNPJ", MascaraCnpjCpfCei(QStringLiteral("11222333000181")), "11.222.333/0001-81"},
        {"CEI", MascaraCnpjCpfCei(QStringLiteral("123456789012")), "12.345.67890-12"},
        {"treze digitos", MascaraCnpjCpfCei(QStringLiteral("1234567890123")), "1234567890123"},
        {"CPF ja mascarado", MascaraCnpjCpfCei(QStringLiteral("123.456.789-01")), "123.456.789-01"},
        {"CEP", FormatarCEP(QStringLiteral("78000000")), "78000-000"},
        {"CEP sete digitos", FormatarCEP(QStringLiteral("7800-000")), "7800-000"},
        {"Upper", Upper(QStringLiteral("ação b")), "AçãO B"},
        {"AchaCODRE", AchaCODRE(QStringLiteral("1.1.1.2.50.0.1")), "1.1.1.2.50.0.1.00.00.00"},
        {"AchaCODRE longo", AchaCODRE(QStringLiteral("12345678901234567890")), "1.2.3.4.56.7.8.90.12.34"},
        {"conta 1", AchaTipoContaContabil(QStringLiteral("1111")), "1"},
        {"conta 3114", AchaTipoContaContabil(QStringLiteral("0-3114")), "1"},
        {"conta 3112", AchaTipoContaContabil(QStringLiteral("0-3112")), "3"},
        {"conta 3121", AchaTipoContaContabil(QStringLiteral("0-3121")), "4"},
        {"conta 9999", AchaTipoContaContabil(QStringLiteral("0-9999")), "3"},
        {"conta vazia", AchaTipoContaContabil(QString()), ""},
        {"ato", formatar_numeroAto(QStringLiteral("123/2019")), "00123/2019"},
        {"ato 11", formatar_numeroAto(QStringLiteral("000456/2019")), "00456/2019"},
        {"IifStr", IifStr(false, QStringLiteral("a"), QStringLiteral("b")), "b"},
    };
    // The masks go by length: 11 digits for a CPF, 14 for a CNPJ, 12 for a CEI and 8 for a postal
    // code; other lengths, or an already masked text, come back unchanged. Upper changes only
    // ASCII letters. AchaCODRE fills missing levels with 00. formatar_numeroAto pads or trims the
    // act number to five digits before the year.
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado));
    }
}

// An act number without a slash, or with letters before the slash, throws ErroConversao.
TEST(Formatadores, AtoSemDigitosParaARodada)
{
    EXPECT_THROW((void)formatar_numeroAto(QStringLiteral("2019")), ErroConversao);
    EXPECT_THROW((void)formatar_numeroAto(QStringLiteral("ABC/2019")), ErroConversao);
}

// Halves round away from zero on both sides: -12.345 gives -12.35.
TEST(Formatadores, ArredondaDecimal)
{
    EXPECT_EQ(Arredonda_decimal(port::Decimal::fromUnscaled(-12345, 3), 2),
              port::Decimal::fromUnscaled(-1235, 2));
    // Exact amounts round their halves away from zero (the binary double 2.675 lies below
    // the half and rounds down, as the utilities' own test shows).
    EXPECT_EQ(Arredonda_decimal(port::Decimal::fromUnscaled(2675, 3), 2),
              port::Decimal::fromUnscaled(268, 2));
}

} // namespace
