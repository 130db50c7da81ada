/*
 * Checks the agreement layouts produced by the CargaDeLayouts fixture, which takes this class as
 * its template argument together with a static kScript naming the data script. Each test describes
 * a run with a local Rodada and runs it through executarConcluida. It then compares the files the
 * run writes with golden copies, checks the log lines, and reads individual field values back with
 * valores. LeiPorCasos rewrites one CADCONV row before each of its runs, so every case repeats the
 * whole load on the changed database.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace engine;
using namespace cargas;

// Describes one run. The defaults give the monthly load of month 5 for entity 1 without zero
// padding, so each test names only what it changes through designated initializers.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 5;
    int entidade = 1;
    // Becomes the ZeroAEsquerdaNaContaBancaria option in executarConcluida.
    bool zeroAEsquerda = false;
    QStringList layouts;
};

class ConveniosTest : public CargaDeLayouts<ConveniosTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_convenios.sql";

protected:
    // Converts the local Rodada with rodadaDe and lets the lambda set the padding option before
    // executar runs it. The lambda copies the flag, so it keeps no reference into r.
    QString executarConcluida(const Rodada& r)
    {
        return executar(rodadaDe(r, [zeros = r.zeroAEsquerda](OpcoesGeracao& opcoes) {
            opcoes.ZeroAEsquerdaNaContaBancaria = simNao(zeros);
        }));
    }
    // Reads every value of one field from a file in the run's folder, in file order. Both names go
    // through fromLatin1, so they must be plain Latin-1 text.
    QStringList valores(const char* arquivo, const char* campo) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(campo));
    }
};

// The six agreement layouts, used both to choose what runs and to list the files for the golden
// comparison.
const QStringList kTodos = {"CONVENIO",
                            "PARTICIPANTE_CONVENIO",
                            "PARTICIPANTE_CONVENIO_CERTIDAO",
                            "PRESTACAO_CONTAS_CONVENIO",
                            "PUBLICACAO_CONVENIO",
                            "RESCISAO_CONVENIO"};

// Expected error text for the agreement whose law text has no "-" before the year.
const char* const kSemAno =
    "Lei do Convênio n.º 00000000046/2019 sem o ano (45/2017): informe o número, \"-\" e o ano da Lei";

TEST_F(ConveniosTest, MaioComTodosOsArquivos)
{
    executarConcluida({.layouts = kTodos});
    conferirGolden(QStringLiteral("convenios"), comXml(kTodos));
    // Exactly two error lines are expected: the law without a year in CONVENIO and the empty
    // resource origin in PRESTACAO_CONTAS_CONVENIO.
    conferirLog({
        {"CONVENIO", {L("CONVENIO.00001", "E", 2, kSemAno)}},
        {"PRESTACAO_CONTAS_CONVENIO",
         {L("PRESTACAO_CONTAS_CONVENIO.00001", "E", 3,
            "Origem do Recurso do da Prestação do Convênio não pode ser vazia (Convênio n.º "
            "00000000045/2019)")}},
    });
    // The CONVENIO log line also carries a field label and a menu path, checked through textosDe.
    EXPECT_EQ(textosDe(QStringLiteral("CONVENIO.00001")),
              Textos(QStringLiteral("Lei do Convênio"),
                     QStringLiteral("Módulo Contas > Cadastros Auxiliares > Convênios")));

    // The agreements of May, then the amendment of 30/2018.
    struct Caso {
        const char* campo;
        QStringList valores; // 45/2019, 46/2019, the amendment of 30/2018
    };
    // Each entry lists the three CONVENIO.XML records in file order. An empty string marks a field
    // left blank for that record, and shares print with two decimals.
    const std::vector<Caso> casos = {
        {"CONV_NumAditivo", {"00000000000/2019", "00000000000/2019", "00000000001/2019"}},
        {"CONV_Natureza", {"1", "1", "2"}},
        {"CONV_Tipo", {"2", "1", "2"}},
        {"CONV_ParticFederal", {"60.00", "0.00", "0.00"}},
        {"CONV_ParticEstadual", {"40.00", "0.00", "0.00"}},
        {"CONV_ParticMunicipal", {"0.00", "100.00", "0.00"}},
        {"CONV_ParticNaoGovernamental", {"0.00", "0.00", "100.00"}},
        {"CONV_DataVencimento", {"06/05/2020", "31/12/2019", ""}},
        {"CONV_DataPublicacao", {"08/05/2019", "11/05/2019", "15/05/2019"}},
        {"CONV_TipoAditivoValor", {"", "", "1"}},
        {"CONV_Valor", {"2500.00", "1234.56", "500.00"}},
        {"CONV_NumParcela", {"3", "", "10"}},
        {"LEI_Numero", {"00045/2017", "", "00012/2019"}},
        {"CONV_Obra", {"S", "N", "N"}},
        {"AGN_Codigo", {"3310", "", "3310"}},
        {"CCBCO_Numero", {"98765-4", "", "98765-4"}},
        {"CCBCO_Tipo", {"1", "", "1"}},
    };
    for (const Caso& c : casos) {
        // Puts the field's name on any failure, so a failing row of the table can be identified.
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(valores("CONVENIO.XML", c.campo), c.valores);
    }

    // Grantor and beneficiary of each: the value multiplies the share before it divides (30/2018's
    // 1234.56 at 100 keeps its cents); modality 2 has no shares.
    EXPECT_EQ(valores("PARTICIPANTE_CONVENIO.XML", "PCONV_PercParticip"),
              QStringList({"40.00", "60.00", "", "", "0.00", "100.00"}));
    // Worked numbers for 45/2019: 2500.00 × 40 / 100 = 1000.00 and 2500.00 × 60 / 100 = 1500.00.
    // The empty pair belongs to the agreement with no shares.
    EXPECT_EQ(valores("PARTICIPANTE_CONVENIO.XML", "PCONV_ValorParticip"),
              QStringList({"1000.00", "1500.00", "", "", "0.00", "1234.56"}));
    // Every certificate of the participants, the repeated number too.
    EXPECT_EQ(valores("PARTICIPANTE_CONVENIO_CERTIDAO.XML", "PCONVC_Numero"),
              QStringList({"CND-E1", "CND-E1", "CRF-A", "CRF-A"}));
    EXPECT_EQ(valores("PRESTACAO_CONTAS_CONVENIO.XML", "PCCONV_NumProtocolo"),
              QStringList({"00000000012/2019", "00000000345/2019", "00000000009/2019"}));
    // The third settlement is still exported, with an empty origin, even though it is the one
    // logged as an error above.
    EXPECT_EQ(valores("PRESTACAO_CONTAS_CONVENIO.XML", "PCCONV_OrigemRecurso"), QStringList({"1", "3", ""}));
    EXPECT_EQ(valores("RESCISAO_CONVENIO.XML", "CONV_NUMERO"), QStringList({"00000000010/2019"}));
}

TEST_F(ConveniosTest, ContaComZerosAEsquerda)
{
    // Designated initializers must follow declaration order, so zeroAEsquerda comes before
    // layouts.
    executarConcluida({.zeroAEsquerda = true, .layouts = {"CONVENIO"}});
    conferirGolden(QStringLiteral("convenios_zeros"), {"CONVENIO.XML"});
    // With padding, the agency code widens to ten digits and the account number to fourteen digits
    // before its check digit. The record without a bank account gets zeros instead of the empty
    // fields of the default run.
    EXPECT_EQ(valores("CONVENIO.XML", "AGN_Codigo"), QStringList({"0000033102", "0000000000", "0000033102"}));
    EXPECT_EQ(valores("CONVENIO.XML", "CCBCO_Numero"),
              QStringList({"00000000098765-4", "00000000000000-0", "00000000098765-4"}));
}

TEST_F(ConveniosTest, LeiPorCasos)
{
    // The law text of 45/2019 and the reference it gives; a text without "-" logs and the run goes on.
    struct Caso {
        const char* lei;
        const char* referencia;
        bool log;
    };
    const std::vector<Caso> casos = {
        {"45-2017", "00045/2017", false},
        {"7-18", "00007/2018", false},
        {"7-45", "00007/1945", false},
        {"0-0", "", false},
        {"", "", false},
        {"123456789012-2019", "56789/2019", false},
        {"45/2017", "", true},
        {"45-", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lei);
        // Rewrites the law text of agreement 100 in the shared database before each run. The cases
        // are not reset between iterations, so each one depends only on the value it writes.
        usarBanco(QStringLiteral("UPDATE CADCONV SET LEGISLACAONUM = '%1' WHERE CONVENIO = 100;\n")
                      .arg(QString::fromUtf8(c.lei)));
        executarConcluida({.layouts = {"CONVENIO"}});
        // Examples: "7-18" gives 00007/2018 and "7-45" gives 00007/1945, so a two-digit year is
        // widened. "123456789012-2019" keeps only the number's last five digits, 56789. Inputs
        // "0-0", "" and "45-" all leave the reference empty.
        EXPECT_EQ(valores("CONVENIO.XML", "LEI_Numero").at(0), QString::fromUtf8(c.referencia));
        const std::vector<LinhaLog> log = logDe(QStringLiteral("CONVENIO"));
        // Counts the CONVENIO log entries whose third element is 1. Only the "45/2017" case, which
        // has no "-", expects one.
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(), [](const LinhaLog& l) { return std::get<2>(l) == 1; }),
            c.log ? 1 : 0);
    }
}

TEST_F(ConveniosTest, CargaInicialSemLinhas)
{
    // Converts to cargas::Rodada first, because semRegistros is set on that type rather than on
    // the local Rodada.
    cargas::Rodada r = rodadaDe(Rodada{.carga = IndiceCarga::Inicial, .layouts = {"CONVENIO"}});
    r.semRegistros = true;
    executar(r);
    // No records: CONV_Numero has no values and CONVENIO logs nothing.
    EXPECT_EQ(valores("CONVENIO.XML", "CONV_Numero"), QStringList());
    EXPECT_TRUE(logDe(QStringLiteral("CONVENIO")).empty());
}

} // namespace
