/*
 * Tests the revenue layouts on dados_receitas.sql: collection, annulment, forecast, LRF goals,
 * credit openings, decrees and budget changes. The fixture constructor writes a revenue-code table
 * for 2019 from kCodigosTce into the `tabelas` folder. A revenue code missing from that table
 * produces the warning built by semCodigoTce. The local Rodada, filled with designated
 * initialisers, is turned into the base's run by executar through rodadaDe, which also sets the
 * bank-account zero-fill option. Alteracao changes a database row for one test and restores it
 * when the test ends.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"
#include "support/PrintQt.h"

namespace {

using namespace engine;
using namespace cargas;

// The court's revenue codes of the tests: every code of the data but 1.1.1.2.60.0.0.
const char* const kCodigosTce[] = {
    "1.0.0.0.00.0.0.00.00.00", "1.1.0.0.00.0.0.00.00.00", "1.1.1.0.00.0.0.00.00.00",
    "1.1.1.2.00.0.0.00.00.00", "1.1.1.2.50.0.0.00.00.00", "1.1.1.2.50.0.1.00.00.00",
    "1.3.0.0.00.0.0.00.00.00", "1.3.2.0.00.0.0.00.00.00", "1.3.2.1.00.0.0.00.00.00",
    "1.3.2.1.00.1.0.00.00.00", "1.3.2.1.00.1.1.00.00.00", "1.3.2.1.00.1.1.01.00.00",
    "1.3.2.1.00.1.1.01.02.00", "1.3.2.1.00.1.1.01.02.03", "9.0.0.0.00.0.0.00.00.00",
    "9.5.0.0.00.0.0.00.00.00", "9.5.1.0.00.0.0.00.00.00", "9.5.1.1.00.0.0.00.00.00",
    "9.5.1.1.12.0.0.00.00.00", "9.5.1.1.12.5.0.00.00.00",
};

// Defaults: monthly load, March, entity 1. Designated initialisers must name these fields in
// declaration order, so `.mes` must come before `.layouts` and `.contaComZeros` last.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 3;
    int entidade = 1;
    QStringList layouts;
    bool contaComZeros = false;
};

class ReceitasTest : public CargaDeLayouts<ReceitasTest> {
public:
    // The SQL data script the base loads for this suite.
    static constexpr const char* kScript = "tests/layouts/dados_receitas.sql";
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // Builds a two-column dataset of code and description. Each description is "RECEITA " plus the
    // code.
    ReceitasTest()
    {
        data::ClientDataSet cds({data::stringField(QStringLiteral("ESPRC_CODIGO"), 30),
                                 data::stringField(QStringLiteral("ESPRC_DESCRICAO"), 100)});
        cds.createDataSet();
        // One record per code. Codes absent from the array, such as 1.1.1.2.60.0.0.00.00.00, end
        // up as semCodigoTce warnings in the logs below.
        for (const char* codigo : kCodigosTce)
            cds.appendRecord(
                {QString::fromLatin1(codigo), QStringLiteral("RECEITA ") + QString::fromLatin1(codigo)});
        // Saved as an ANSI XML packet under a name carrying the year 2019, which is the year of
        // the runs.
        data::savePacket(cds, tabelas.path() + QStringLiteral("/ESPECIFICACAO_RECEITA_2019.xml"),
                         data::PacketFormat::AnsiXml);
    }

    // Hides the base executar for this suite's Rodada. The lambda captures contaComZeros by value
    // and turns it into the yes/no option ZeroAEsquerdaNaContaBancaria.
    QString executar(const Rodada& r)
    {
        return CargaDeLayouts::executar(rodadaDe(r, [zeros = r.contaComZeros](OpcoesGeracao& opcoes) {
            opcoes.ZeroAEsquerdaNaContaBancaria = simNao(zeros);
        }));
    }

    // Runs the layouts and compares each file with its golden copy in `pastaGolden`.
    void compararComGolden(const Rodada& r, const QString& pastaGolden)
    {
        executar(r);
        // comXml appends ".XML" to each layout name, so every layout run is compared with its
        // golden file.
        CargaDeLayouts::compararComGolden(pastaGolden, comXml(r.layouts));
    }
};

// The warning of a code missing from the court's table.
LinhaLog semCodigoTce(const char* codigo)
{
    return {
        QStringLiteral("RECEITA"), QStringLiteral("A"), 0,
        QStringLiteral("Cód. Receita \"") + QString::fromLatin1(codigo) +
            QStringLiteral("\"  não foi parametrizado ou não é valido de acordo com os padrões do APLIC.")};
}

// The deduction setting of budget line 12 has no court code.
LinhaLog semAnaliseDeducao()
{
    // The deduction setting is named by an empty string in quotes, so the expected text contains
    // `""`.
    return L("ANÁLISE.00001", "E", 0, "A Receita de Deduções \"\" está sem parametrização e é necessário.");
}

// Turns Latin-1 literals into a QStringList for `.layouts`.
QStringList nomes(std::initializer_list<const char*> lista)
{
    QStringList n;
    for (const char* s : lista)
        n.append(QString::fromLatin1(s));
    return n;
}

// ---------------------------------------------------------------------------------------
// Revenue collected.

TEST_F(ReceitasTest, ArrecadadaDeMarco)
{
    // Four collection layouts compared with the March golden folder.
    compararComGolden({.layouts = nomes({"RECEITA_ARRECADADA_BCO", "RECEITA_ARRECADADA_OUTROS",
                                         "RECEITA_RESSARCIMENTO", "UG_RECEITA"})},
                      QStringLiteral("receitas_03"));
}

TEST_F(ReceitasTest, ArrecadadaNoBancoComAContaEmZeros)
{
    // Bank collection with the zero-fill switch on.
    const QString pasta = executar({.layouts = nomes({"RECEITA_ARRECADADA_BCO"}), .contaComZeros = true});
    const QString arquivo = pasta + QStringLiteral("RECEITA_ARRECADADA_BCO.XML");
    const QStringList agencias = valoresDoCampo(arquivo, QStringLiteral("AGN_Codigo"));
    const QStringList contas = valoresDoCampo(arquivo, QStringLiteral("CCBCO_Numero"));
    // Asserted first so the contains checks below cannot pass on an empty file.
    ASSERT_FALSE(agencias.isEmpty());
    EXPECT_TRUE(agencias.contains(QStringLiteral("0000000123")));
    EXPECT_TRUE(contas.contains(QStringLiteral("00000000012345-6")));
    // The agency with a court code is zero-filled too: the switch comes first.
    EXPECT_TRUE(agencias.contains(QStringLiteral("0000000456")));
    EXPECT_FALSE(agencias.contains(QStringLiteral("4567")));
}

TEST_F(ReceitasTest, LogDaArrecadacao)
{
    (void)executar({.layouts = nomes({"RECEITA_ARRECADADA_BCO", "RECEITA_ARRECADADA_OUTROS",
                                      "RECEITA_RESSARCIMENTO", "UG_RECEITA"})});
    // Order matters: the deduction error is logged before the missing-code warning.
    EXPECT_EQ(logDe(QStringLiteral("RECEITA_ARRECADADA_BCO")),
              std::vector<LinhaLog>({semAnaliseDeducao(), semCodigoTce("1.1.1.2.60.0.0.00.00.00")}));
    EXPECT_EQ(logDe(QStringLiteral("RECEITA_ARRECADADA_OUTROS")), std::vector<LinhaLog>());
    // Each expected message is this prefix plus the account and a closing parenthesis.
    const char* processo = "Número do Processo não foi Informado (Balco : ";
    EXPECT_EQ(
        logDe(QStringLiteral("RECEITA_RESSARCIMENTO")),
        std::vector<LinhaLog>({
            L("RECEITA_RESSARCIMENTO.00001", "E", 1, (QByteArray(processo) + "41921060100)").constData()),
            L("RECEITA_RESSARCIMENTO.00002", "A", 2,
              "Conta \"419210601000099\" tem mais de 11 caracteres; foi informada com os 11 primeiros."),
            L("RECEITA_RESSARCIMENTO.00001", "E", 2, (QByteArray(processo) + "41921060100)").constData()),
            L("RECEITA_RESSARCIMENTO.00001", "E", 3, (QByteArray(processo) + "41932995101)").constData()),
        }));
    // The unit revenue layout logs nothing.
    EXPECT_EQ(logDe(QStringLiteral("UG_RECEITA")), std::vector<LinhaLog>());
}

// ---------------------------------------------------------------------------------------
// Revenue annulments.

TEST_F(ReceitasTest, AnulacoesDeMarco)
{
    // Both annulment layouts compared in the March golden folder.
    compararComGolden(
        {.layouts = nomes({"ANULACAO_ESTORNO_REC_ARREC_BCO", "ANULACAO_ESTORNO_REC_ARREC_OTR"})},
        QStringLiteral("receitas_03"));
}

TEST_F(ReceitasTest, AnulacaoNoBancoEscritaUmaVezEmQualquerRegraDeConta)
{
    // Entry 27 reaches two levels missing from the court's table: the same nine key values,
    // one record, also when the account rule rewrites the agency and the account.
    for (const bool contaComZeros : {false, true}) {
        SCOPED_TRACE(contaComZeros);
        const QString pasta =
            executar({.layouts = nomes({"ANULACAO_ESTORNO_REC_ARREC_BCO"}), .contaComZeros = contaComZeros});
        const QString arquivo = pasta + QStringLiteral("ANULACAO_ESTORNO_REC_ARREC_BCO.XML");
        const QStringList lancamentos = valoresDoCampo(arquivo, QStringLiteral("AERAB_NumSequencial"));
        const QStringList codigos = valoresDoCampo(arquivo, QStringLiteral("ESPRC_Codigo"));
        const QStringList contas = valoresDoCampo(arquivo, QStringLiteral("CCBCO_Numero"));
        int semCodigo = 0;
        for (int i = 0; i < lancamentos.size(); ++i) {
            // A record counts when it belongs to entry 27 and has an empty revenue code, that is,
            // its level is missing from the table.
            if (lancamentos[i] == u"27" && codigos[i].isEmpty()) {
                ++semCodigo;
                // The agency with a court code rewrites the account also with the switch off.
                EXPECT_EQ(contas[i], QStringLiteral("00000000987654-3"));
            }
        }
        // Two missing levels with the same key values merge into exactly one record.
        EXPECT_EQ(semCodigo, 1);
    }
}

TEST_F(ReceitasTest, LogDasAnulacoes)
{
    (void)executar({.layouts = nomes({"ANULACAO_ESTORNO_REC_ARREC_BCO", "ANULACAO_ESTORNO_REC_ARREC_OTR"})});
    // The trailing space is part of the expected message.
    const LinhaLog semReferencia =
        L("VERIFICA_RECEITA_ANULACAO_DESCONTO.00001", "E", 0,
          "Existem Lançamentos sem referência de Anulação. Necessário referênciá-los para que o gerador "
          "entenda para qual lançamento esta anulação pertence. ");
    // The reference check comes before the two missing-code warnings for the 1.1.1.2.70 levels.
    EXPECT_EQ(logDe(QStringLiteral("ANULACAO_ESTORNO_REC_ARREC_BCO")),
              std::vector<LinhaLog>({semReferencia, semCodigoTce("1.1.1.2.70.0.0.00.00.00"),
                                     semCodigoTce("1.1.1.2.70.1.0.00.00.00")}));
    // Record 5 has a code longer than 13 characters, so it cannot go in this file; this is a
    // warning, not an error.
    EXPECT_EQ(
        logDe(QStringLiteral("ANULACAO_ESTORNO_REC_ARREC_OTR")),
        std::vector<LinhaLog>({L("ANULACAO_ESTORNO_REC_ARREC_OTR.00001", "A", 5,
                                 "Cód. Receita \"1112.50.0.1.00.00.00\" tem mais de 13 caracteres e não "
                                 "pode ser informado neste arquivo.")}));
}

TEST_F(ReceitasTest, SemAnulacaoSemReferenciaNaoHaErroDaVerificacao)
{
    // February has the annulment 24, which names the entry it annuls, and one of a 1328 code
    // without reference, which the check leaves out.
    (void)executar({.mes = 2, .layouts = nomes({"ANULACAO_ESTORNO_REC_ARREC_BCO"})});
    // LinhaLog is a tuple: element 0 is the error code, 2 the line and 3 the message.
    for (const LinhaLog& l : logDe(QStringLiteral("ANULACAO_ESTORNO_REC_ARREC_BCO")))
        EXPECT_NE(std::get<0>(l), "VERIFICA_RECEITA_ANULACAO_DESCONTO.00001");
}

// ---------------------------------------------------------------------------------------
// Revenue forecast.

TEST_F(ReceitasTest, PrevisaoNoPlanejamento)
{
    compararComGolden({.carga = IndiceCarga::Planejamento, .layouts = nomes({"PREVISAO_RECEITA"})},
                      QStringLiteral("receitas_planejamento"));
}

TEST_F(ReceitasTest, PrevisaoNoMensalSemRegistros)
{
    // Only the planning load reads the forecast; the deduction settings are still checked.
    const QString pasta = executar({.layouts = nomes({"PREVISAO_RECEITA"})});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("PREVISAO_RECEITA.XML")));
    const std::vector<LinhaLog> log = logDe(QStringLiteral("PREVISAO_RECEITA"));
    // Only the deduction analysis error remains.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(std::get<0>(log[0]), "ANÁLISE.00001");
}

TEST_F(ReceitasTest, LogDaPrevisao)
{
    (void)executar({.carga = IndiceCarga::Planejamento, .layouts = nomes({"PREVISAO_RECEITA"})});
    const std::vector<LinhaLog> log = logDe(QStringLiteral("PREVISAO_RECEITA"));
    ASSERT_FALSE(log.empty());
    // The deduction error is always first.
    EXPECT_EQ(log[0], semAnaliseDeducao());
    // The line that differs by one cent warns once per new key (its levels 1 to 3); the
    // code missing from the court's table warns for the revenue and for the deduction.
    int divergencias = 0;
    int semCodigo = 0;
    for (const LinhaLog& l : log) {
        divergencias += std::get<0>(l) == u"PREVISAO_RECEITA.00002";
        semCodigo += l == semCodigoTce("1.1.1.2.60.0.0.00.00.00");
    }
    EXPECT_EQ(divergencias, 3);
    EXPECT_EQ(semCodigo, 2);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(ReceitasTest, PrevisaoSemLancamentos)
{
    // Entity 3 has no forecast: one error, and the deduction query still runs.
    (void)executar(
        {.carga = IndiceCarga::Planejamento, .entidade = 3, .layouts = nomes({"PREVISAO_RECEITA"})});
    // One error and nothing else, although the deduction query still runs.
    EXPECT_EQ(logDe(QStringLiteral("PREVISAO_RECEITA")),
              std::vector<LinhaLog>({L("PREVISAO_RECEITA.00001", "E", 0,
                                       "Previsão de Receita está sem lançamento e é necessário.")}));
}

// ---------------------------------------------------------------------------------------
// LRF goals.

TEST_F(ReceitasTest, MetasLrfDeJaneiro)
{
    // The January run writes both LRF files.
    compararComGolden({.mes = 1, .layouts = nomes({"LRF_META_ARRECADACAO", "LRF_CRONOGRAMA_DESEMBOLSO"})},
                      QStringLiteral("receitas_01"));
}

TEST_F(ReceitasTest, MetasLrfDeFevereiroSoDeducoes)
{
    const QString pasta =
        executar({.mes = 2, .layouts = nomes({"LRF_META_ARRECADACAO", "LRF_CRONOGRAMA_DESEMBOLSO"})});
    // In February the schedule file is not written at all.
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("LRF_CRONOGRAMA_DESEMBOLSO.XML")));
    const QStringList tipos =
        valoresDoCampo(pasta + QStringLiteral("LRF_META_ARRECADACAO.XML"), QStringLiteral("TOPR_Codigo"));
    // Asserted so the two checks below test a non-empty list.
    ASSERT_FALSE(tipos.isEmpty());
    // Only deductions: no type "00" and at least one type "01".
    EXPECT_FALSE(tipos.contains(QStringLiteral("00")));
    EXPECT_TRUE(tipos.contains(QStringLiteral("01")));
}

TEST_F(ReceitasTest, EstimativaDeImpacto)
{
    struct Caso {
        IndiceCarga carga;
        QStringList codigos;
        QStringList nomesPdf;
    };
    // The PDF name carries year and month plus the number padded to five digits. The March run
    // gives 201903 and 00012; the planning run gives month 00 and record 13.
    const std::vector<Caso> casos = {
        {IndiceCarga::Mensal, {"12"}, {"LRFEI_201903_00012.PDF"}},
        {IndiceCarga::Planejamento, {"13"}, {"LRFEI_201900_00013.PDF"}},
    };
    for (const Caso& c : casos) {
        // The enum is cast to int so the trace can print it.
        SCOPED_TRACE(int(c.carga));
        const QString pasta = executar({.carga = c.carga, .layouts = nomes({"LRF_ESTIMATIVA_IMPACTO"})});
        const QString arquivo = pasta + QStringLiteral("LRF_ESTIMATIVA_IMPACTO.XML");
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("LRFEI_NumSequencial")), c.codigos);
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("LRFEI_NomeArqPDF")), c.nomesPdf);
    }
}

// ---------------------------------------------------------------------------------------
// Credit openings, decrees and budget changes.

TEST_F(ReceitasTest, CreditosEDecretosDeMarco)
{
    // Credit openings, decrees and budget changes in the March golden folder.
    compararComGolden({.layouts = nomes({"AUTORIZACAO_ABERTURA_CREDITO", "DECRETO", "ALTERACAO_LOA"})},
                      QStringLiteral("receitas_03"));
}

TEST_F(ReceitasTest, AutorizacaoDoPlanejamento)
{
    // The authorisation also has a planning golden copy.
    compararComGolden(
        {.carga = IndiceCarga::Planejamento, .layouts = nomes({"AUTORIZACAO_ABERTURA_CREDITO"})},
        QStringLiteral("receitas_planejamento"));
}

TEST_F(ReceitasTest, LogDosCreditosEAlteracoes)
{
    (void)executar({.layouts = nomes({"AUTORIZACAO_ABERTURA_CREDITO", "DECRETO", "ALTERACAO_LOA"})});
    // The authorisation logs nothing.
    EXPECT_EQ(logDe(QStringLiteral("AUTORIZACAO_ABERTURA_CREDITO")), std::vector<LinhaLog>());
    // Law 1601 of 2019 is warned with an empty type in the decree log and with type 12 in the
    // budget-change log.
    EXPECT_EQ(
        logDe(QStringLiteral("DECRETO")),
        std::vector<LinhaLog>({L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 1601 Ano: 2019 Tipo: ")}));
    const char* semLei = "Número da Lei não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4";
    EXPECT_EQ(
        logDe(QStringLiteral("ALTERACAO_LOA")),
        std::vector<LinhaLog>({
            // Law 1500 is registered as the budget law, not with nature 12.
            L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 1500 Ano: 2018 Tipo: 12"),
            L("ALTERACAO_LOA.00001", "E", 4,
              "Tipo de Recurso do Registro de Dotação com data \"20/03/2019\" e IE: 1 não foi informado e é "
              "necessário."),
            L("ALTERACAO_LOA.00002", "E", 4,
              "Tipo de Alteração do Registro de Dotação com data \"20/03/2019\" não foi informado e é "
              "necessário."),
            L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 1601 Ano: 2019 Tipo: 12"),
            L("ALTERACAO_LOA.00004", "E", 6,
              "Decreto não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4"),
            L("ALTERACAO_LOA.00005", "E", 7, "Número da Lei está em branco"),
            L("ALTERACAO_LOA.00003", "E", 7, semLei),
        }));
    // Where the user fixes the decree of a type-3 change without law.
    bool visto = false;
    // cdsLog is read directly because LinhaLog holds no description or solution columns.
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView r = cdsLog.recordAt(i);
        if (r.value(QStringLiteral("erro")).toString() != u"ALTERACAO_LOA.00005")
            continue;
        visto = true;
        EXPECT_EQ(r.value(QStringLiteral("descricao")).toString(), QStringLiteral("Número da Lei"));
        EXPECT_EQ(r.value(QStringLiteral("solucao")).toString(),
                  QStringLiteral("Contas > Despesa > Manut. Dotação > Lançamento do Decreto: \"2\" com data "
                                 "\"29/03/2019\""));
    }
    // Fails if no record carried the code, which would let the loop check nothing.
    EXPECT_TRUE(visto);
}

// Changes a row of the suite's database for one test and puts it back at the end.
class Alteracao {
public:
    // Runs the change at once and keeps the undo text. The connection is held by reference and
    // must outlive the object.
    Alteracao(db::Connection& c, const QString& muda, QString desfaz) : m_c(c), m_desfaz(std::move(desfaz))
    {
        m_c.executeImmediate(muda);
    }
    // The destructor runs the undo also when a check fails or an ASSERT leaves the test early.
    ~Alteracao() { m_c.executeImmediate(m_desfaz); }
    // Not copyable, so the undo runs exactly once.
    Alteracao(const Alteracao&) = delete;
    Alteracao& operator=(const Alteracao&) = delete;

private:
    db::Connection& m_c;
    QString m_desfaz;
};

TEST_F(ReceitasTest, DetalhamentoPorModalidade)
{
    // Sets the detail level to 'M' and restores 'E' when the test ends.
    const Alteracao m(conexao, QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'M'"),
                      QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E'"));
    const QString pasta = executar({.layouts = nomes({"DECRETO", "ALTERACAO_LOA"})});
    const QString alteracao = pasta + QStringLiteral("ALTERACAO_LOA.XML");
    // At level 'M' every element code is written as "00".
    for (const QString& elemento : valoresDoCampo(alteracao, QStringLiteral("ELDE_Codigo")))
        EXPECT_EQ(elemento, QStringLiteral("00"));
    // Only change types 1 to 4 remain in the file.
    for (const QString& tipo : valoresDoCampo(alteracao, QStringLiteral("ALTLOA_TipoAlteracao")))
        EXPECT_TRUE(QStringList({"1", "2", "3", "4"}).contains(tipo)) << qPrintable(tipo);
    // D6 has only a type-6 change: no decree record.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("DECRETO.XML"), QStringLiteral("DECR_Numero")),
              QStringList({"00001/2019", "00002/2019", "00003/2019", "00000/2019"}));
}

TEST_F(ReceitasTest, DecretoSemLocalDePublicacao)
{
    // Clears the publication place for every row and restores the fixed text afterwards.
    const Alteracao m(
        conexao, QStringLiteral("UPDATE PARAMORC SET LOCAL_PUBLICACAO = NULL"),
        QStringLiteral("UPDATE PARAMORC SET LOCAL_PUBLICACAO = 'DIÁRIO OFICIAL DE CONTAS DO TCE-MT'"));
    const QString pasta = executar({.layouts = nomes({"DECRETO"})});
    std::vector<int> linhas;
    for (const LinhaLog& l : logDe(QStringLiteral("DECRETO"))) {
        if (std::get<0>(l) != u"DECRETO.00001")
            continue;
        linhas.push_back(std::get<2>(l));
        EXPECT_EQ(std::get<3>(l),
                  QStringLiteral("O conteúdo do campo \"DECR_VeicComunicacao\" (\"\") é obrigatório "
                                 "e deve estar preenchido com um valor válido"));
    }
    // Each of the five decree records gives the error once, in line order.
    EXPECT_EQ(linhas, std::vector<int>({1, 2, 3, 4, 5}));
    // value(2) is the third record; it returns an empty string if the file holds fewer. The record
    // is still written despite the error.
    EXPECT_EQ(
        valoresDoCampo(pasta + QStringLiteral("DECRETO.XML"), QStringLiteral("DECR_NomeArqPDF")).value(2),
        QStringLiteral("DECR_201903_00003.PDF"));
}

TEST_F(ReceitasTest, MesDeAlteracoesQueSeAnulamNaoEscreveNada)
{
    // In April the changes cancel out, so no file is written.
    const QString pasta = executar({.mes = 4, .layouts = nomes({"ALTERACAO_LOA"})});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("ALTERACAO_LOA.XML")));
}

} // namespace
