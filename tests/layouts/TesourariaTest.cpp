/*
 * Tests the treasury layouts (branches, bank accounts, closed accounts and their documents,
 * non-official banks, bank and cash movements). Each test runs a generation through CargaDeLayouts
 * over the SQL script and then checks the XML files in pasta, the log rows in cdsLog or the golden
 * copies. Tests describe a run with the local Rodada, whose defaults are a monthly May run over
 * entity 0 with padded account numbers and the whole monthly treasury group. comum turns that into
 * a cargas::Rodada, adding the padding option and the semRegistros flag. The constructor writes
 * the court's bank table into tabelas before each test body, because the bank checks read it.
 */
#include "CargaDeLayouts.h"
#include "GruposDeLayouts.h"

#include <gtest/gtest.h>

#include <map>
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

namespace {

using namespace engine;
using namespace cargas;

// Shorthand for an expected log row from its code, line and problem text. The severity is always
// "E", so a row with any other severity can't be written with this helper.
LinhaLog L(const char* erro, int linha, const char* problema)
{
    return {QString::fromUtf8(erro), QStringLiteral("E"), linha, QString::fromUtf8(problema)};
}

// Built once at namespace scope, so the default of Rodada::layouts and the golden comparisons of
// the May tests use the same list.
const QStringList kLayoutsDoMes = grupos::tesourariaDoMes();

// The test-side description of a run, separate from cargas::Rodada. Its defaults let executar({})
// mean the full monthly May group over entity 0; in AgenciasPorEntidade, entity 0 gives rows for
// every entity.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 5;
    int entidade = 0;
    // Becomes OpcoesGeracao::ZeroAEsquerdaNaContaBancaria. With true, account 98765-4 is written
    // as 00000000098765-4 and a branch code as ten characters (0000033102). With false, numbers
    // stay as stored (98765-4 in MovimentoDasContasEmMaio).
    bool zeroAEsquerda = true;
    QStringList layouts = kLayoutsDoMes;
    bool semRegistros = false;
};

class TesourariaTest : public CargaDeLayouts<TesourariaTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_tesouraria.sql";
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // Done in the constructor so banco.xml exists before every test body.
    // SemATabelaDeBancosARodadaPara deletes it afterwards to reach the missing-table path.
    TesourariaTest() { gravarTabelaDeBancos(); }

    // The court's bank table: 001 and 104 official, 237, 341 and 756 not.
    void gravarTabelaDeBancos()
    {
        // Three string columns of widths 3, 60 and 1. BCO_OFICIAL holds "S" or "N"; that flag
        // decides which banks count as non-official.
        data::ClientDataSet banco({data::stringField(QStringLiteral("BCO_CODIGO"), 3),
                                   data::stringField(QStringLiteral("BCO_NOME"), 60),
                                   data::stringField(QStringLiteral("BCO_OFICIAL"), 1)});
        banco.createDataSet();
        const char* linhas[][3] = {{"001", "BANCO DO BRASIL S.A.", "S"},
                                   {"104", "CAIXA ECONÔMICA FEDERAL", "S"},
                                   {"237", "BANCO BRADESCO S.A.", "N"},
                                   {"341", "ITAÚ UNIBANCO S.A.", "N"},
                                   {"756", "BANCO COOPERATIVO DO BRASIL S.A.", "N"}};
        for (const auto& l : linhas)
            banco.appendRecord({db::Value(QString::fromUtf8(l[0])), db::Value(QString::fromUtf8(l[1])),
                                db::Value(QString::fromUtf8(l[2]))});
        // Saved at the root of tabelas.path() under this exact name; the stopping test expects
        // both the name and the folder in the message.
        data::savePacket(banco, tabelas.path() + QStringLiteral("/banco.xml"));
    }

    // rodadaDe receives a lambda that sets the padding option on OpcoesGeracao. The lambda
    // captures only the bool, not r. semRegistros is copied onto the result separately afterwards.
    static cargas::Rodada comum(const Rodada& r)
    {
        cargas::Rodada rodada = rodadaDe(r, [zeros = r.zeroAEsquerda](OpcoesGeracao& opcoes) {
            opcoes.ZeroAEsquerdaNaContaBancaria = simNao(zeros);
        });
        rodada.semRegistros = r.semRegistros;
        return rodada;
    }
    // These hide the base overloads that take cargas::Rodada, so every test call, executar({})
    // included, goes through comum and gets the padding option.
    ResultadoGeracao rodar(const Rodada& r) { return CargaDeLayouts::rodar(comum(r)); }
    QString executar(const Rodada& r) { return CargaDeLayouts::executar(comum(r)); }
};

TEST_F(TesourariaTest, MaioComContaComZerosAEsquerda)
{
    // Empty braces give the default Rodada, so all seven files of the monthly group must be
    // written before the golden comparison.
    executar({});
    ASSERT_EQ(arquivosXml(pasta).size(), 7);
    compararComGolden(QStringLiteral("tesouraria_mensal_05"), comXml(kLayoutsDoMes));
}

TEST_F(TesourariaTest, MaioComContaComoCadastrada)
{
    Rodada r;
    // Padding off, so the _n golden copy holds account numbers as registered. Only the five
    // bank-related layouts are requested and compared.
    r.zeroAEsquerda = false;
    r.layouts = QStringList{"AGENCIA", "CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA",
                            "CONTA_BANCARIA_INAT_DOCUMENTO", "MOVIMENTO_BANCO"};
    executar(r);
    ASSERT_EQ(arquivosXml(pasta).size(), 5);
    compararComGolden(QStringLiteral("tesouraria_mensal_05_n"), comXml(r.layouts));
}

TEST_F(TesourariaTest, PecasDePlanejamento)
{
    Rodada r;
    r.carga = IndiceCarga::Planejamento;
    r.layouts = QStringList{"AGENCIA", "BANCO_NAO_OFICIAL"};
    executar(r);
    // The planning load writes only the two requested layouts; no other file may appear in pasta.
    ASSERT_EQ(arquivosXml(pasta), QStringList({"AGENCIA.XML", "BANCO_NAO_OFICIAL.XML"}));
    compararComGolden(QStringLiteral("tesouraria_planejamento"), comXml(r.layouts));
}

TEST_F(TesourariaTest, CargaInicial)
{
    Rodada r;
    r.carga = IndiceCarga::Inicial;
    r.layouts = QStringList{"MOVIMENTO_BANCO", "MOVIMENTO_CAIXA"};
    executar(r);
    // The initial load writes just the two movement files requested.
    ASSERT_EQ(arquivosXml(pasta), QStringList({"MOVIMENTO_BANCO.XML", "MOVIMENTO_CAIXA.XML"}));
    compararComGolden(QStringLiteral("tesouraria_inicial"), comXml(r.layouts));
}

TEST_F(TesourariaTest, LogDosEscritoresEmMaio)
{
    executar({});
    conferirLog({
        {"AGENCIA",
         {L("AGENCIA.0001", 1, "Código do Banco não pode ser vazio"),
          L("AGENCIA.0003", 2, "Código da Agência não pode ser vazio"),
          L("AGENCIA.0002", 4,
            "Codigo do Banco não encontrado nas Tabela de Bancos do Aplic - Agência:1234-5"),
          L("AGENCIA.0003", 6, "Código da Agência não pode ser vazio")}},
        {"BANCO_NAO_OFICIAL",
         {L("BANCO_NAO_OFICIAL.0001", 1,
            "Código do Banco (001) não encontrado nas Tabela de Bancos não Oficial do Aplic")}},
        {"CONTA_BANCARIA",
         {L("CONTA_BANCARIA.00003", 4, "Código do Banco não encontrado nas Tabela de Bancos do Aplic"),
          L("CONTA_BANCARIA.00002", 5, "Código do Banco não pode ser vazio (Conta: 44444-4)"),
          L("CONTA_BANCARIA.00001", 7, "CNPJ da Entidade não pode ser vazio (Conta: 55555-5)"),
          L("CONTA_BANCARIA.00004", 7, "Codigo da Agência não pode ser vazio (Conta: 55555-5)")}},
        {"CONTA_BANCARIA_INATIVA",
         {L("CONTA_BANCARIA_INATIVA.00002", 2,
            "Código do Banco não encontrado nas Tabela de Bancos do Aplic"),
          L("CONTA_BANCARIA_INATIVA.00003", 2, "Codigo da Agência não pode ser vazio (Conta: 23456-7)")}},
        {"CONTA_BANCARIA_INAT_DOCUMENTO",
         {L("CONTA_BANCARIA_INAT_DOCUMENTO.00002", 2,
            "Código do Banco não encontrado nas Tabela de Bancos do Aplic"),
          L("CONTA_BANCARIA_INAT_DOCUMENTO.00003", 2,
            "Codigo da Agência não pode ser vazio (Conta: 23456-7)")}},
        {"MOVIMENTO_BANCO",
         {L("MOVIMENTO_BANCO.00001", 1, "Código do Banco não pode ser vazio"),
          L("MOVIMENTO_BANCO.00002", 7, "Código do Banco não encontrado nas Tabela de Bancos do Aplic"),
          L("MOVIMENTO_BANCO.00003", 8, "Código da Agência não pode ser vazio")}},
        {"MOVIMENTO_CAIXA", {}},
    });
    // Every row is still written, the bad ones included.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("AGENCIA.XML"), QStringLiteral("AGN_Codigo")).size(), 6);
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CONTA_BANCARIA.XML"), QStringLiteral("BCO_Codigo")),
              QStringList({"001", "104", "237", "999", "", "001", "001"}));
    EXPECT_EQ(
        valoresDoCampo(pasta + QStringLiteral("MOVIMENTO_BANCO.XML"), QStringLiteral("BCO_Codigo")).size(),
        8);
}

TEST_F(TesourariaTest, TituloESolucaoDeCadaCodigo)
{
    executar({});
    const QString manutencao = QStringLiteral("Módulo Contas > Conta Corrente > Manutenção");
    struct Texto {
        const char* descricao;
        QString solucao;
    };
    const std::map<QString, Texto> esperados = {
        {"AGENCIA.0001", {"Código do Banco", manutencao}},
        {"AGENCIA.0002", {"Código do Banco", manutencao}},
        {"AGENCIA.0003", {"Código da Agência", manutencao}},
        {"BANCO_NAO_OFICIAL.0001",
         {"Código do Banco", QStringLiteral("Módulo VUV/AD > Lançamento Manual > 1 Bancos não Oficiais")}},
        {"CONTA_BANCARIA.00001", {"CNPJ", manutencao}},
        {"CONTA_BANCARIA.00002", {"Banco", manutencao}},
        // The only fix location that names the account.
        {"CONTA_BANCARIA.00003", {"Banco", manutencao + QStringLiteral(" (Conta: 33333-3)")}},
        {"CONTA_BANCARIA.00004", {"Agência", manutencao}},
        {"CONTA_BANCARIA_INATIVA.00002", {"Banco", manutencao}},
        {"CONTA_BANCARIA_INATIVA.00003", {"Agência", manutencao}},
        {"CONTA_BANCARIA_INAT_DOCUMENTO.00002", {"Banco", manutencao}},
        {"CONTA_BANCARIA_INAT_DOCUMENTO.00003", {"Agência", manutencao}},
        {"MOVIMENTO_BANCO.00001", {"Código do Banco", manutencao}},
        {"MOVIMENTO_BANCO.00002", {"Código do Banco", manutencao}},
        {"MOVIMENTO_BANCO.00003", {"Código da Agência", manutencao}},
    };
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView l = cdsLog.recordAt(i);
        const QString erro = l.value(QStringLiteral("erro")).toString();
        SCOPED_TRACE(qPrintable(erro));
        // A code missing from esperados stops the test here, so every new log code needs an entry
        // in the map.
        ASSERT_EQ(esperados.count(erro), 1u);
        EXPECT_EQ(l.value(QStringLiteral("descricao")).toString(),
                  QString::fromUtf8(esperados.at(erro).descricao));
        EXPECT_EQ(l.value(QStringLiteral("solucao")).toString(), esperados.at(erro).solucao);
    }
}

TEST_F(TesourariaTest, ContasAbertasNoMes)
{
    executar({});
    const QString arquivo = pasta + QStringLiteral("CONTA_BANCARIA.XML");
    // Accounts 4801 to 4805, 4807 (entity 2) and 4806 (entity 3); the cash account opened in
    // May stays out.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CCBCO_Numero")),
              QStringList({"00000000098765-4", "00000000011111-1", "00000000022222-2", "00000000033333-3",
                           "00000000044444-4", "00000000066666-6", "00000000055555-5"}));
    // With padding on, the branch code is written as ten characters, 0000033102.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("AGN_Codigo")).first(), "0000033102");
    // Null class with ledger 3121, class 0 with 3150, class 5, class 0 with 3114, class 2.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CCBCO_Tipo")),
              QStringList({"4", "3", "5", "1", "2", "1", "1"}));
    // 11113030301, 11113030399, 11113020105, 11112030101, 11112010103, 11112030302, 99999999999.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CCBCO_NaturezaRecurso")),
              QStringList({"1", "2", "3", "4", "8", "2", "5"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CG_Identificacao")),
              QStringList({"03.214.145/0001-83", "03.214.145/0001-83", "03.214.145/0001-83",
                           "03.214.145/0001-83", "03.214.145/0001-83", "15.337.012/0001-60", ""}));
}

TEST_F(TesourariaTest, ContaFechadaEmMaio)
{
    Rodada r;
    r.entidade = 1;
    r.layouts = QStringList{"CONTA_BANCARIA_INATIVA", "CONTA_BANCARIA_INAT_DOCUMENTO"};
    executar(r);
    const QString inativa = pasta + QStringLiteral("CONTA_BANCARIA_INATIVA.XML");
    EXPECT_EQ(valoresDoCampo(inativa, QStringLiteral("CCBCO_Numero")),
              QStringList({"00000000012345-6", "00000000023456-7"}));
    EXPECT_EQ(valoresDoCampo(inativa, QStringLiteral("CCBCOI_DataInativacao")),
              QStringList({"20/05/2019", "25/05/2019"}));
    const QString documentos = pasta + QStringLiteral("CONTA_BANCARIA_INAT_DOCUMENTO.XML");
    // Each closed account gets one row per document type 131, 132 and 133. The two accounts
    // therefore give six rows, and each of an account's three rows shares one PDF name.
    EXPECT_EQ(valoresDoCampo(documentos, QStringLiteral("TDD_Codigo")),
              QStringList({"131", "132", "133", "131", "132", "133"}));
    EXPECT_EQ(
        valoresDoCampo(documentos, QStringLiteral("CCBCOID_NomeArqPDF")),
        QStringList({"CCBCOID_201905_04821.PDF", "CCBCOID_201905_04821.PDF", "CCBCOID_201905_04821.PDF",
                     "CCBCOID_201905_04822.PDF", "CCBCOID_201905_04822.PDF", "CCBCOID_201905_04822.PDF"}));
    // No document file is looked for or written.
    EXPECT_TRUE(
        QDir(pasta).entryList({QStringLiteral("*.PDF"), QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

TEST_F(TesourariaTest, ContasDeOutrosMesesNaoEntram)
{
    // January: the account dated 01.01.2009 and those of May are not opened in it; April:
    // only the account closed then.
    struct Caso {
        int mes;
        QStringList abertas;
        QStringList fechadas;
    };
    const std::vector<Caso> casos = {
        {1, {}, {}},
        {4, {}, {"34567-8"}},
        {6, {"45678-9"}, {}},
    };
    // Each case builds a fresh Rodada, so only mes and the expected lists change between the three
    // runs in the same test.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        Rodada r;
        r.mes = c.mes;
        r.zeroAEsquerda = false;
        // Set on every case, including June, which does yield an opened account.
        r.semRegistros = true;
        r.layouts = QStringList{"CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA"};
        executar(r);
        EXPECT_EQ(
            valoresDoCampo(pasta + QStringLiteral("CONTA_BANCARIA.XML"), QStringLiteral("CCBCO_Numero")),
            c.abertas);
        EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CONTA_BANCARIA_INATIVA.XML"),
                                 QStringLiteral("CCBCO_Numero")),
                  c.fechadas);
    }
}

TEST_F(TesourariaTest, BancosNaoOficiaisDoPeriodo)
{
    struct Caso {
        IndiceCarga carga;
        int mes;
        QStringList bancos;
        QStringList leis;
        int erros;
    };
    // May includes 001, which the table marks official; that is the single logged error. April and
    // planning January each pick one different bank and law.
    const std::vector<Caso> casos = {
        {IndiceCarga::Mensal, 5, {"001", "237"}, {"00012/2017", "00037/2018"}, 1},
        {IndiceCarga::Mensal, 4, {"341"}, {"00005/2019"}, 0},
        {IndiceCarga::Planejamento, 1, {"756"}, {"00008/2016"}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        Rodada r;
        r.carga = c.carga;
        r.mes = c.mes;
        r.entidade = 1;
        r.layouts = QStringList{"BANCO_NAO_OFICIAL"};
        executar(r);
        const QString arquivo = pasta + QStringLiteral("BANCO_NAO_OFICIAL.XML");
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("BCONOF_Codigo")), c.bancos);
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("LEI_Numero")), c.leis);
        // logDe gives the rows logged for that layout, so the count checks that only official
        // codes produce errors.
        EXPECT_EQ(int(logDe(QStringLiteral("BANCO_NAO_OFICIAL")).size()), c.erros);
    }
}

TEST_F(TesourariaTest, AgenciasPorEntidade)
{
    // A branch used by accounts of two entities gives a row per entity over every entity,
    // and only the run entity's row otherwise.
    struct Caso {
        int entidade;
        QStringList agencias;
    };
    // With entity 0, branch 3310-2 appears twice, once for each entity whose accounts use it.
    // Entity 2 sees only its own row, and entity 1 gets the other four.
    const std::vector<Caso> casos = {
        {0, {"7777", "", "3310-2", "1234-5", "3310-2", ""}},
        {1, {"7777", "", "3310-2", "1234-5"}},
        {2, {"3310-2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade);
        Rodada r;
        r.entidade = c.entidade;
        r.zeroAEsquerda = false;
        r.layouts = QStringList{"AGENCIA"};
        executar(r);
        EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("AGENCIA.XML"), QStringLiteral("AGN_Codigo")),
                  c.agencias);
    }
}

TEST_F(TesourariaTest, MovimentoDasContasEmMaio)
{
    Rodada r;
    r.entidade = 1;
    r.zeroAEsquerda = false;
    r.layouts = QStringList{"MOVIMENTO_BANCO"};
    executar(r);
    const QString arquivo = pasta + QStringLiteral("MOVIMENTO_BANCO.XML");
    // The account closed in April (34567-8) and the one opened in June (45678-9) are absent;
    // the two accounts numbered 20000-2 make one row.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CCBCO_Numero")),
              QStringList({"44444-4", "10000-1", "12345-6", "98765-4", "20000-2", "90909-0", "33333-3"}));
    // 10000-1: DEBIT 80, CREDI 25 and CREDI -10 in May; the balance runs from 1 January.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MOVBC_ValDebito")),
              QStringList({"3.00", "90.00", "500.00", "0.00", "10.00", "0.00", "0.00"}));
    // For 10000-1 the negative credit ends up as debit: 80 + 10 = 90 debit, leaving 25 credit.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MOVBC_ValCredito")),
              QStringList({"0.00", "25.00", "0.00", "1.00", "7.50", "0.00", "2.00"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MOVBC_Saldo")),
              QStringList({"-3.00", "805.00", "0.00", "1.00", "37.50", "650.00", "2.00"}));
    // The class as stored: empty for the account without class.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CCBCO_Tipo")),
              QStringList({"2", "1", "0", "", "2", "1", "0"}));
    // Every row carries the run month as two digits, and there are exactly seven rows.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MOVBC_MesReferencia")),
              QStringList(7, QStringLiteral("05")));
}

TEST_F(TesourariaTest, CaixaDaEntidadeDaCarga)
{
    // The previous month counts only the run entity's cash lines (entity 2's April line of
    // 1000.00 never reaches entity 1), and a previous month without lines counts as 0.
    struct Caso {
        int entidade;
        int mes;
        QStringList debitos;
        QStringList creditos;
        QStringList saldos;
    };
    const std::vector<Caso> casos = {
        {1, 5, {"300.00", "40.00"}, {"120.00", "0.00"}, {"330.00", "190.00"}},
        {1, 4, {"200.00"}, {"50.00"}, {"150.00"}},
        {1, 1, {"10.00"}, {"0.00"}, {"30.00"}}, // December of the year before
        {2, 5, {"0.00"}, {"0.00"}, {"0.00"}},   // no cash line: one row of zeros
        {2, 4, {"1000.00"}, {"0.00"}, {"1000.00"}},
    };
    for (const Caso& c : casos) {
        // The trace shows entity and month, e.g. "1/5", since the same month number repeats across
        // entities.
        SCOPED_TRACE(qPrintable(QString::number(c.entidade) + u'/' + QString::number(c.mes)));
        Rodada r;
        r.entidade = c.entidade;
        r.mes = c.mes;
        r.layouts = QStringList{"MOVIMENTO_CAIXA"};
        executar(r);
        const QString arquivo = pasta + QStringLiteral("MOVIMENTO_CAIXA.XML");
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MOVCX_ValDebito")), c.debitos);
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MOVCX_ValCredito")), c.creditos);
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MOVCX_Saldo")), c.saldos);
        // The expected month comes from arg(mes, 2, 10, '0'), e.g. 1 becomes "01" and 4 becomes
        // "04". It is repeated once per expected balance row.
        EXPECT_EQ(
            valoresDoCampo(arquivo, QStringLiteral("MOVCX_MesReferencia")),
            QStringList(int(c.saldos.size()), QStringLiteral("%1").arg(c.mes, 2, 10, QLatin1Char('0'))));
    }
}

TEST_F(TesourariaTest, SemATabelaDeBancosARodadaPara)
{
    // Removes the table the constructor wrote, before any run in this test.
    QFile::remove(tabelas.path() + QStringLiteral("/banco.xml"));
    Rodada r;
    r.semRegistros = true;
    r.layouts = QStringList{"DOTACAO", "MOVIMENTO_BANCO"};
    // rodar is used instead of executar because the test needs ResultadoGeracao's concluida flag
    // and message.
    const ResultadoGeracao resultado = rodar(r);
    EXPECT_FALSE(resultado.concluida);
    // The message names the table and the folder it was looked for in.
    EXPECT_TRUE(resultado.mensagem.text.contains(QStringLiteral("\"banco.xml\"")))
        << qPrintable(resultado.mensagem.text);
    EXPECT_TRUE(resultado.mensagem.text.contains(tabelas.path() + u'/'))
        << qPrintable(resultado.mensagem.text);
    // The file written before the stop stays whole; the bank file is not written.
    EXPECT_EQ(arquivosXml(pasta), QStringList({"DOTACAO.XML"}));
    // DOTACAO, generated before the stop, still loads as a complete packet; it holds zero records
    // in this run.
    EXPECT_EQ(data::loadPacket(pasta + QStringLiteral("DOTACAO.XML")).recordCount(), 0);
}

} // namespace
