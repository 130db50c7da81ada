/*
 * Checks the planning rules of the layouts namespace: unit and action codes built under a key flag
 * and their SQL counterparts for the summarised code, the resource source split into padded
 * fields, the revenue operation type from a deduction code, and the padded law reference.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "layouts/RegrasPlanejamento.h"

namespace {

using namespace layouts;

TEST(RegrasPlanejamento, UnidadeEAcaoPelasChaves)
{
    struct Caso {
        const char* valor;
        const char* chave;
        const char* unidade;
        const char* acao;
    };
    // With the flag set, the unit gains a trailing 0 and the action gains a 0 after its first
    // character, so '123' gives 1230 and 1023. Without it, the unit gains a leading 0 and the
    // action pads to five, so '123' gives 0123 and 00123.
    const Caso casos[] = {
        {"02", "S", "020", "002"},       {"02", "N", "002", "00002"},     {"123", "S", "1230", "1023"},
        {"123", "N", "0123", "00123"},   {"2015", "S", "20150", "20015"}, {"2015", "N", "02015", "02015"},
        {"201", "S", "2010", "2001"},    {"201", "N", "0201", "00201"},   {"1001", "S", "10010", "10001"},
        {"1001", "N", "01001", "01001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " " + c.chave);
        EXPECT_EQ(codigoUnidade(QString::fromLatin1(c.valor), std::string_view(c.chave) == "S"),
                  QString::fromLatin1(c.unidade));
        EXPECT_EQ(numeroProjetoAtividade(QString::fromLatin1(c.valor), std::string_view(c.chave) == "S"),
                  QString::fromLatin1(c.acao));
    }
}

TEST(RegrasPlanejamento, PartesDoCodigoResumidoEmSql)
{
    // The SQL forms build the same codes by concatenation in the query. The 0 follows the unit
    // with the flag and precedes it without. The action is either split around an inserted 0 or
    // prefixed by one.
    EXPECT_EQ(sqlUnidadeNoCodigo(QStringLiteral("A.ORGAO"), QStringLiteral("A.UNIDADE"), true),
              "A.ORGAO || '.' || A.UNIDADE || '0.'");
    EXPECT_EQ(sqlUnidadeNoCodigo(QStringLiteral("A.ORGAO"), QStringLiteral("A.UNIDADE"), false),
              "A.ORGAO || '.0' || A.UNIDADE || '.'");
    EXPECT_EQ(sqlAcaoNoCodigo(QStringLiteral("A.PROJATIV"), true),
              "SUBSTRING(A.PROJATIV FROM 1 FOR 1) || '0' || SUBSTRING(A.PROJATIV FROM 2 FOR 3)");
    EXPECT_EQ(sqlAcaoNoCodigo(QStringLiteral("A.PROJATIV"), false), "'0' || A.PROJATIV");
}

TEST(RegrasPlanejamento, FonteDeRecurso)
{
    struct Caso {
        const char* induso;
        const char* grupo;
        const char* codigo;
        const char* fonro;
        const char* descricao;
        const char* esperado; // DRIDS|DRGRP|DRESP|DESTREC|DESTREC_OUTRO
    };
    // Identifier and group pad to one character, the specification to two and the destination to
    // six, and none is cut or trimmed. The other-destination text is filled only for destination
    // 999999, with OUTROS when the description is empty.
    const Caso casos[] = {
        {"1", "1", "7", "100000", "RECURSOS ORDINÁRIOS", "1|1|07|100000|"},
        {"", "", "", "", "", "0|0|00|000000|"},
        {"1", "2", "15", "999999", "", "1|2|15|999999|OUTROS"},
        {"1", "2", "15", "999999", "CONVÊNIO COM O ESTADO", "1|2|15|999999|CONVÊNIO COM O ESTADO"},
        {"12", "3", "123", "1234567", "", "12|3|123|1234567|"}, // padded, never cut
        {"1", "1", " 7", "100000", "", "1|1| 7|100000|"},       // nor trimmed
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        const FonteRecurso f =
            fonteRecurso(QString::fromUtf8(c.induso), QString::fromUtf8(c.grupo), QString::fromUtf8(c.codigo),
                         QString::fromUtf8(c.fonro), QString::fromUtf8(c.descricao));
        EXPECT_EQ(
            QStringList({f.DRIDS_Codigo, f.DRGRP_Codigo, f.DRESP_Codigo, f.DESTREC_Codigo, f.DESTREC_Outro})
                .join(u'|'),
            QString::fromUtf8(c.esperado));
    }
    // A seventy-character description is limited to sixty characters in DESTREC_Outro.
    EXPECT_EQ(fonteRecurso({}, {}, {}, QStringLiteral("999999"), QString(70, u'x')).DESTREC_Outro.size(), 60);
}

TEST(RegrasPlanejamento, TipoDeOperacaoDaReceita)
{
    // Each deduction code gives a two-digit type; codes with no match, among them 913 and the
    // empty code, give 99.
    const std::pair<const char*, const char*> deducoes[] = {
        {"9511.01", "01"}, {"921", "02"}, {"9612", "03"}, {"931", "04"}, {"981", "05"},
        {"911", "10"},     {"912", "11"}, {"919", "19"},  {"913", "99"}, {"", "99"},
    };
    for (const auto& [codigo, tipo] : deducoes) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(tipoOperacaoReceita(true, QString::fromLatin1(codigo)), QString::fromLatin1(tipo));
    }
    // Without the deduction flag the type is 00, whatever the code.
    EXPECT_EQ(tipoOperacaoReceita(false, QStringLiteral("951")), "00");
}

TEST(RegrasPlanejamento, ReferenciaDeLei)
{
    // The law number pads to five digits and is never cut; an empty year leaves the slash last.
    EXPECT_EQ(referenciaLei(QStringLiteral("12"), QStringLiteral("2019")), "00012/2019");
    EXPECT_EQ(referenciaLei(QStringLiteral("123456"), QStringLiteral("2019")), "123456/2019");
    EXPECT_EQ(referenciaLei(QString(), QString()), "00000/");
}

} // namespace
