#include <gtest/gtest.h>

#include <variant>

#include "data/ClientDataSet.h"
#include "data/DataSetError.h"
#include "engine/ErroGeracao.h"
#include "engine/RegistroSaida.h"

namespace {

using namespace engine;

constexpr Layout kExemplo{
    .nome = u"EXEMPLO",
    .saida = u"CdsExemplo",
    .campos = {S(u"TEXTO", 3), V(u"VALOR", 17), V(u"TAXA", 6, 4), VNA(u"BRUTO", 17), I(u"INTEIRO"),
               D(u"DATA"), Livre(u"LIVRE", 3)},
};

TEST(RegistroSaida, CamposDoFormato)
{
    Saida s(kExemplo);
    const auto& defs = s.cds().fieldDefs();
    ASSERT_EQ(defs.size(), 7u);
    EXPECT_EQ(s.cds().name(), "CdsExemplo");
    EXPECT_EQ(defs[0].name, "TEXTO");
    EXPECT_EQ(defs[0].size, 3);
    EXPECT_EQ(defs[1].size, 17);
    EXPECT_EQ(defs[2].size, 6);
    EXPECT_TRUE(data::isIntegerType(defs[4].type));
    EXPECT_EQ(defs[5].size, 10);
}

TEST(RegistroSaida, CadaCampoFormadoPeloSeuTipo)
{
    struct Caso {
        const char16_t* campo;
        std::variant<QString, port::Decimal, QDate> valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {u"TEXTO", QStringLiteral("abcd"), "abc"},
        // Cut by Ret_MT first, then the field drops the trailing blank.
        {u"TEXTO", QStringLiteral("ab cd"), "ab"},
        {u"VALOR", QStringLiteral("1.234,565"), "1234.57"},
        {u"VALOR", port::Decimal::fromUnscaled(-5, 3), "-0.01"},
        {u"VALOR", QString(), "0.00"},
        {u"TAXA", port::Decimal::fromUnscaled(123456, 5), "1.2346"},
        {u"BRUTO", QStringLiteral("2,005"), "2.01"},
        {u"INTEIRO", QString(), "0"},
        {u"INTEIRO", QStringLiteral(" 42 "), "42"},
        {u"DATA", QDate(2019, 3, 5), "05/03/2019"},
        {u"DATA", QDate(), "00/00/0000"},
        {u"DATA", QStringLiteral("07/08/2019"), "07/08/2019"},
        // Shaped by the writer: the field drops trailing blanks first and then cuts, so the
        // blank inside stays.
        {u"LIVRE", QStringLiteral("ab cd"), "ab "},
        {u"LIVRE", QStringLiteral("a bcd"), "a b"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(QString::fromUtf16(c.campo) + u' ' + QString::fromLatin1(c.esperado)));
        Saida s(kExemplo);
        std::visit([&](const auto& v) { s(c.campo, v); }, c.valor);
        s.gravar();
        ASSERT_EQ(s.registros(), 1);
        s.cds().first();
        EXPECT_EQ(s.cds().value(QString::fromUtf16(c.campo)).toString(), QString::fromLatin1(c.esperado));
    }
}

TEST(RegistroSaida, RegistroSoComCampoPreenchido)
{
    Saida s(kExemplo);
    s.gravar(); // nothing set: no record
    EXPECT_EQ(s.registros(), 0);
    // Out of file order and with fields left out: each value lands in its own field.
    s(u"INTEIRO", QStringLiteral("7"));
    s(u"TEXTO", QStringLiteral("x"));
    s.gravar();
    s(u"LIVRE", QStringLiteral("y"));
    s.gravar();
    ASSERT_EQ(s.registros(), 2);
    s.cds().first();
    EXPECT_EQ(s.cds().value(QStringLiteral("INTEIRO")).toInt(), 7);
    EXPECT_EQ(s.cds().value(QStringLiteral("TEXTO")).toString(), "x");
    EXPECT_TRUE(s.cds().value(QStringLiteral("VALOR")).isNull());
    s.cds().next();
    EXPECT_EQ(s.cds().value(QStringLiteral("LIVRE")).toString(), "y");
    EXPECT_TRUE(s.cds().value(QStringLiteral("TEXTO")).isNull());
}

// A large file repeats its codes in every record: a repeated text is stored once, and an
// empty text is stored as it would be alone.
TEST(RegistroSaida, TextoRepetidoGuardadoUmaVez)
{
    const auto valorSozinho = [](const QString& livre) {
        Saida s(kExemplo);
        s(u"TEXTO", QStringLiteral("x"));
        s(u"LIVRE", livre);
        s.gravar();
        s.cds().first();
        return s.cds().value(QStringLiteral("LIVRE"));
    };
    Saida s(kExemplo);
    const QString livres[] = {QStringLiteral(""), QString(), QStringLiteral("")};
    for (const QString& livre : livres) {
        s(u"TEXTO", QString::fromLatin1("ab")); // a text of its own each time, as a query gives it
        s(u"LIVRE", livre);
        s.gravar();
    }
    ASSERT_EQ(s.registros(), 3);
    s.cds().first();
    const QString primeiro = s.cds().value(QStringLiteral("TEXTO")).toString();
    for (const QString& livre : livres) {
        EXPECT_EQ(s.cds().value(QStringLiteral("TEXTO")).toString().constData(), primeiro.constData());
        EXPECT_EQ(s.cds().value(QStringLiteral("LIVRE")).isNull(), valorSozinho(livre).isNull());
        s.cds().next();
    }
    EXPECT_FALSE(valorSozinho(QStringLiteral("")).isNull());
}

TEST(RegistroSaida, CampoForaDoFormato)
{
    Saida s(kExemplo);
    EXPECT_THROW(s(u"OUTRO", QStringLiteral("x")), data::DataSetError);
    // A value that is no number where the format wants one stops the run, as Ret_MT does.
    EXPECT_THROW(s(u"VALOR", QStringLiteral("abc")), ErroConversao);
}

TEST(RegistroSaida, FonteVazioSoComBrancos)
{
    // The writers' "empty" is the blank-only text of Empty: a tab or a no-break space is a value.
    data::ClientDataSet cds;
    cds.addField(data::stringField(QStringLiteral("NOME"), 10));
    cds.createDataSet();
    const std::pair<db::Value, bool> casos[] = {
        {db::Value(), true},
        {db::Value(QString()), true},
        {db::Value(QStringLiteral("   ")), true},
        {db::Value(QStringLiteral("\t")), false},
        {db::Value(QString(QChar(0xA0))), false},
        {db::Value(QStringLiteral(" x")), false},
    };
    for (const auto& [valor, vazio] : casos)
        cds.appendRecord({valor});
    const Fonte f(cds);
    cds.first();
    for (const auto& [valor, vazio] : casos) {
        SCOPED_TRACE(qPrintable(valor.toString()));
        EXPECT_EQ(f.vazio("NOME"), vazio);
        cds.next();
    }
}

} // namespace
