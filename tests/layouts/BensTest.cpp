/*
 * Checks the asset loads (the initial register and the monthly movements) on the data of
 * dados_bens.sql. Each test builds a local Rodada, which executar turns into the common run via
 * rodadaDe, and runs the load into the test's own output folder. It then checks the packets
 * against golden files, reads single fields record by record, and compares the error log file by
 * file. The suite declares no kBancoPorTeste, so one database is built in SetUpTestSuite and
 * shared by every test.
 */
#include "CargaDeLayouts.h"
#include "GruposDeLayouts.h"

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

// Namespace-scope lists read once at start-up. Rodada's default layouts copy kRegistro, and the
// tests pass both lists to comXml to pick the golden files.
const QStringList kRegistro = grupos::bensDoRegistro();
const QStringList kMensal = grupos::bensDoMes();

// Hides cargas::Rodada in this namespace and carries only what this suite varies. Its defaults are
// the initial load of month 1, entity 1, over the register layouts.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Inicial;
    int mes = 1;
    int entidade = 1;
    bool numeroDiferenciado = false;
    QStringList layouts = kRegistro;
};

class BensTest : public CargaDeLayouts<BensTest> {
public:
    // CargaDeLayouts reads this path through script() to build the shared database.
    static constexpr const char* kScript = "tests/layouts/dados_bens.sql";

protected:
    // Hides the base executar so every test also sets the movable-number switch. The adjuster runs
    // after montarOpcoes, so its value overrides whatever the options were built with.
    QString executar(const Rodada& r)
    {
        return CargaDeLayouts::executar(
            rodadaDe(r, [diferenciado = r.numeroDiferenciado](OpcoesGeracao& opcoes) {
                // The flag is captured by value, and simNao turns it into the "S"/"N" text the
                // options hold.
                opcoes.NumeroBemMovelDiferenciado = simNao(diferenciado);
            }));
    }
};

// The register at the end of 2018: assets of that day are in, valued by their movements up to
// it; the first day of 2019 is out, as is the received real estate and the other entity.
TEST_F(BensTest, CargaInicialDoRegistro)
{
    // An empty Rodada means all the defaults; the returned folder is the run's PATHXML.
    const QString pasta = executar({});
    compararComGolden(QStringLiteral("bens_inicial"), comXml(kRegistro));
    // valoresDoCampo lists the values in record order, so these lists check both which records are
    // written and their order.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("BENS_IMOVEIS.XML"), QStringLiteral("IMOV_Matricula")),
              QStringList({"00000000000001000001", "00000000000001000005", "00000000000001000006",
                           "00000000000000000099"}));
    // Position for position these pair with the four registrations above, for example 15000.00
    // with the second.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("BENS_IMOVEIS.XML"), QStringLiteral("IMOV_Valor")),
              QStringList({"100000.00", "15000.00", "5000.00", "20000.00"}));
    // Origin 'O' of another kind is a purchase for real estate; for movables an incorporation.
    EXPECT_EQ(
        valoresDoCampo(pasta + QStringLiteral("BENS_IMOVEIS.XML"), QStringLiteral("IMOV_TipoAquisicao")),
        QStringList({"1", "2", "4", "1"}));
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("BENS_MOVEIS.XML"), QStringLiteral("MOV_TipoAquisicao")),
              QStringList({"1", "4", "1", "1", "2", "2"}));
    // QList::value returns an empty string when there are fewer than two records, so a short
    // packet fails the comparison instead of reading out of range.
    EXPECT_EQ(
        valoresDoCampo(pasta + QStringLiteral("BENS_MOVEIS.XML"), QStringLiteral("MOV_Motivo")).value(1),
        QStringLiteral("Incorporação de Balanço"));
}

TEST_F(BensTest, LogDoRegistroNaCargaInicial)
{
    (void)executar({});
    // logDe keeps only rows whose Arquivo matches, in log order. The comparison is exact, so an
    // extra, missing or reordered row fails.
    EXPECT_EQ(
        logDe(QStringLiteral("BENS_IMOVEIS")),
        (std::vector<LinhaLog>{
            L("BENS_IMOVEIS.00002", "E", 3,
              "Motivo da Incorporação do Bem não pode ser vazio (Grupo/Chapa: 001/000006)"),
            L("BENS_IMOVEIS.00001", "E", 4,
              "Localização do Bem não pode ser vazio (Grupo/Chapa: 001/000004)"),
            L("BENS_IMOVEIS.00003", "E", 4, "Bairro do Bem não pode ser vazio (Grupo/Chapa: 001/000004)"),
            L("BENS_IMOVEIS.00004", "E", 4,
              "Código do Município do Bem não pode ser vazio (Grupo/Chapa: 001/000004)")}));
    // The register of entity 1 is 1,234.56 against 1,234.57 in the ledger; the other entity's
    // movables (60.00) and the subtracted account count nowhere.
    EXPECT_EQ(logDe(QStringLiteral("BENS_MOVEIS")),
              (std::vector<LinhaLog>{
                  L("BENS_MOVEIS.00002", "E", 3,
                    "Campo Nota Fiscal não pode ser vazio (GRUPO: 002 - CHAPA: 000789)"),
                  L("BENS_MOVEIS.00004", "E", 5, "Nome do Doador do Bem não pode ser vazio"),
                  L("BENS_MOVEIS.00001", "E", 6,
                    "Descrição do Bem não pode ser vazio (GRUPO: 002 - CHAPA: 000792)"),
                  L("BENS_MOVEIS.00003", "E", 6, "Número do CPF/CPNJ do Doador do Bem não pode ser vazio"),
                  L("BENS_MOVEIS.00004", "E", 6, "Nome do Doador do Bem não pode ser vazio"),
                  L("BENS_MOVEIS.00004", "A", 0,
                    "Montante dos Valores dos Bens Móveis Não confere com o total do Plano de Contas \r"
                    "Valor Total Bens Móveis calculado....: 1.234,56\r"
                    "Valor Total Bens Móveis contabilizado: 1.234,57")}));
    EXPECT_EQ(textosDe(QStringLiteral("BENS_MOVEIS.00003")).second,
              QStringLiteral(
                  "Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens (GRUPO: 002 - CHAPA: 000792)"));
}

// Over every entity both totals cover every entity: real estate still agrees, the movables'
// cent of difference is still reported.
TEST_F(BensTest, ConciliacaoDeTodasAsEntidades)
{
    Rodada r;
    // Entity 0 runs over every entity, which is why five registrations come out here instead of
    // four.
    r.entidade = 0;
    const QString pasta = executar(r);
    EXPECT_EQ(
        valoresDoCampo(pasta + QStringLiteral("BENS_IMOVEIS.XML"), QStringLiteral("IMOV_Matricula")).size(),
        5);
    // Only the warnings (tipo "A", the second tuple element) are gathered across every register
    // layout. The error rows are ignored in this test.
    std::vector<LinhaLog> avisos;
    for (const QString& layout : kRegistro) {
        for (const LinhaLog& l : logDe(layout)) {
            if (std::get<1>(l) == u"A")
                avisos.push_back(l);
        }
    }
    EXPECT_EQ(avisos,
              (std::vector<LinhaLog>{L("BENS_MOVEIS.00004", "A", 0,
                                       "Montante dos Valores dos Bens Móveis Não confere com o total do "
                                       "Plano de Contas \rValor Total Bens Móveis calculado....: 1.294,56\r"
                                       "Valor Total Bens Móveis contabilizado: 1.294,57")}));
}

TEST_F(BensTest, NumeroDoBemMovelDiferenciado)
{
    Rodada r;
    r.numeroDiferenciado = true;
    // Only the movables layout runs, so the golden comparison below covers that one file.
    r.layouts = {QStringLiteral("BENS_MOVEIS")};
    const QString pasta = executar(r);
    compararComGolden(QStringLiteral("bens_inicial_diferenciado"), comXml(r.layouts));
    const QStringList numeros =
        valoresDoCampo(pasta + QStringLiteral("BENS_MOVEIS.XML"), QStringLiteral("MOV_NumRP"));
    // ASSERT stops the test on a wrong count, which keeps the indexing below in range.
    ASSERT_EQ(numeros.size(), 6);
    EXPECT_EQ(numeros[0], QStringLiteral("00000000001030000123")); // type 1
    EXPECT_EQ(numeros[1], QStringLiteral("00000000001020000456")); // type 4
    EXPECT_EQ(numeros[2], QString());                              // type 7
}

// March: only the month's acquisitions, valued at 31 March; the month's write-offs,
// depreciation and revaluation.
TEST_F(BensTest, CargaMensalDeMarco)
{
    // A monthly load of March over the month's layouts, not the register's.
    Rodada r;
    r.carga = IndiceCarga::Mensal;
    r.mes = 3;
    r.layouts = kMensal;
    const QString pasta = executar(r);
    compararComGolden(QStringLiteral("bens_mensal_03"), comXml(kMensal));
    // A single value means only the month's one real estate acquisition is written.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("BENS_IMOVEIS.XML"), QStringLiteral("IMOV_Valor")),
              QStringList{QStringLiteral("5000.00")});
    // The two movables come out in this order, and the next list pairs with them by position:
    // 2500.00 belongs to the first number.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("BENS_MOVEIS.XML"), QStringLiteral("MOV_NumRP")),
              QStringList({"00000000000002000795", "00000000000012345678"}));
    EXPECT_EQ(
        valoresDoCampo(pasta + QStringLiteral("BENS_MOVEIS.XML"), QStringLiteral("MOV_ValLiquidoContabil")),
        QStringList({"2500.00", "1099.99"}));
    // A write-off of +300 is written as -300.00.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("BAIXA_BENS_MOVEIS.XML"), QStringLiteral("BXMOV_Valor"))
                  .value(0),
              QStringLiteral("-300.00"));
    // One ordinance and day with two assets: one header, two items; two movements of one asset
    // on one day: one summed item; the unflagged decrease is a header but no item.
    EXPECT_EQ(
        valoresDoCampo(pasta + QStringLiteral("DEPRECIACAO_BENS_MOVEIS.XML"), QStringLiteral("DPMOV_Data")),
        QStringList({"15/03/2019", "31/03/2019", "15/03/2019"}));
    // Three items for three headers: the two assets of one ordinance and day, then the summed
    // movements (7.50 + 10.00 is not written as one item, as the headers differ).
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("ITEM_DEPRECIACAO_BENS_MOVEIS.XML"),
                             QStringLiteral("IDPMOV_Valor")),
              QStringList({"7.50", "10.00", "10.00"}));
    // This list and the next come from the same file, so each value pairs with the result at its
    // position, for example 0.00 with "3".
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("ITEM_REAVALIACAO_BENS_MOVEIS.XML"),
                             QStringLiteral("IRVMOV_Valor")),
              QStringList({"20.00", "0.00", "100.00"}));
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("ITEM_REAVALIACAO_BENS_MOVEIS.XML"),
                             QStringLiteral("IRVMOV_ResultadoAvaliacao")),
              QStringList({"2", "3", "1"}));
}

TEST_F(BensTest, LogDosMovimentosDeMarco)
{
    Rodada r;
    r.carga = IndiceCarga::Mensal;
    r.mes = 3;
    r.layouts = kMensal;
    (void)executar(r);
    // Pairs a layout with its exact expected log; an empty list asserts that the layout logs
    // nothing at all.
    struct Caso {
        const char* layout;
        std::vector<LinhaLog> linhas;
    };
    const std::vector<Caso> casos = {
        {"BENS_IMOVEIS", {}},
        {"BENS_MOVEIS", {}},
        {"BENS_IMOVEIS_EMPENHO", {}},
        // The commitment 77 of the printer is not in the budget: its organ and unit come from the
        // department. The stove has no commitment, and its department no organ or unit.
        {"BENS_MOVEIS_EMPENHO",
         {L("BENS_MOVEIS_EMPENHO.00001", "E", 1, "Número do Empenho não pode ser vazio"),
          L("BENS_MOVEIS_EMPENHO.00002", "E", 1, "Código do Orgão não pode ser vazio"),
          L("BENS_MOVEIS_EMPENHO.00003", "E", 1, "Código da Unidade não pode ser vazio")}},
        // Write-off 1 has its law; 2 has no document and takes its bidding; 3 cites an unknown law
        // and has no bidding; 4 has no modality.
        {"BAIXA_BENS_IMOVEIS",
         {L("VERIF.LEI.00011", "E", 2, "Lei/Ano não pode ser vazio"),
          L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 99 Ano: 2019 Tipo: "),
          L("BAIXA_BENS_IMOVEIS.00002", "E", 3,
            "Número da Licitação não informado para o Imóvel n.º 00000000000001000005)"),
          L("BAIXA_BENS_IMOVEIS.00001", "E", 4, "Tipo de Baixa da Modalidade não foi parametrizado.")}},
        {"BAIXA_BENS_MOVEIS",
         {L("BAIXA_BENS_MOVEIS.00003", "E", 1,
            "Número do Processo Licitatório não Encontrado no Cadastro do Patrimônio (Patrimônio n.º "
            "002000123). "
            "Obrigatório quando o tipo de baixa for \"1-Venda (com licitação)\""),
          L("BAIXA_BENS_MOVEIS.00002", "E", 3,
            "Identificação do Fornecedor não Encontrado no Cadastro do Patrimônio (Patrimônio n.º "
            "002000791)!!!"),
          L("BAIXA_BENS_MOVEIS.00001", "E", 4,
            "Tipo de Baixa da Modalidade não foi parametrizado. Código informado: X1")}},
        {"DEPRECIACAO_BENS_IMOVEIS", {}},
        {"DEPRECIACAO_BENS_MOVEIS", {}},
        {"ITEM_DEPRECIACAO_BENS_IMOVEIS", {}},
        {"ITEM_DEPRECIACAO_BENS_MOVEIS", {}},
        {"REAVALIACAO_BENS", {}},
        {"ITEM_REAVALIACAO_BENS_IMOVEIS", {}},
        {"ITEM_REAVALIACAO_BENS_MOVEIS", {}},
    };
    // SCOPED_TRACE adds the layout name to any failure inside this iteration, so a mismatch names
    // the file it came from.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(logDe(QString::fromUtf8(c.layout)), c.linhas);
    }
    // The fix text names the asset, by group and plate, whose commitment is missing.
    EXPECT_EQ(textosDe(QStringLiteral("BENS_MOVEIS_EMPENHO.00001")).second,
              QStringLiteral(
                  "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio "
                  "Grupo/Chapa: 002000795"));
}

// Over every entity the other entity's depreciation header has no authoriser.
TEST_F(BensTest, DepreciacaoSemOrdenador)
{
    Rodada r;
    r.carga = IndiceCarga::Mensal;
    r.mes = 3;
    // Over every entity, with only the two depreciation layouts, so the other entity's header is
    // written and logged.
    r.entidade = 0;
    r.layouts = {QStringLiteral("DEPRECIACAO_BENS_IMOVEIS"), QStringLiteral("DEPRECIACAO_BENS_MOVEIS")};
    const QString pasta = executar(r);
    EXPECT_EQ(logDe(QStringLiteral("DEPRECIACAO_BENS_IMOVEIS")),
              (std::vector<LinhaLog>{L("DEPRECIACAO_BENS_IMOVEIS.00001", "E", 2,
                                       "Matrícula do Ordenador de Despesa não Informado. Empresa: 2")}));
    // One value per header in record order; the empty second value belongs to the header whose
    // missing authoriser is logged above.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("DEPRECIACAO_BENS_IMOVEIS.XML"),
                             QStringLiteral("PESS_Matricula")),
              QStringList({"0000000123", ""}));
}

} // namespace
