/*
 * Runs the government-accounts load over throwaway copies of a fixture database and checks the
 * eight budget and patrimonial statements it writes. RodadaDeContas owns the database copy, the
 * connection, the log and hash datasets and the generator. Each call to its executar writes into a
 * new numbered folder, so several runs on one object keep their outputs apart. Statement files are
 * read back with loadPacket, either as row codes or as maps from field name to text. The
 * per-record tests insert a few rows with runScript, run one layout, find a record by its code
 * field, and require every unnamed value field to read 0.00.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/ScriptRunner.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"

namespace {

using namespace engine;

// The statements built here, in the load's order.
const QStringList kDemonstracoes = {
    QStringLiteral("DEM_BAL_ORCAMENT_DESPESA"),
    QStringLiteral("DEM_BAL_ORCAMENT_EXECRPLIQUID"),
    QStringLiteral("DEM_BAL_ORCAMENT_EXECUCAORPNP"),
    QStringLiteral("DEM_BAL_ORCAMENT_RECEITA"),
    QStringLiteral("DEM_BAL_ORCAMENT_SALDOEXERCANT"),
    QStringLiteral("DEM_VP_AUMENTATIVAS"),
    QStringLiteral("DEM_VP_DIMINUTIVAS"),
    QStringLiteral("DEM_VP_RESULTADO_PATRIMONIAL"),
};

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    // When the file cannot be opened, the result is the "<ausente>" marker rather than empty
    // bytes, so the absence is visible in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// One record of a statement file: field name -> text, the row code under its own field.
using Registro = std::map<QString, QString>;

// Turns each record of a packet into a map from field name to the value's text. Record order is
// kept, but std::map orders the fields by name, and a repeated field name would keep only its last
// value.
std::vector<Registro> registrosDe(const QString& arquivo)
{
    const data::ClientDataSet cds = data::loadPacket(arquivo);
    std::vector<Registro> registros;
    for (int i = 0; i < cds.recordCount(); ++i) {
        const data::RecordView r = cds.recordAt(i);
        Registro registro;
        for (int c = 0; c < cds.fieldCount(); ++c)
            registro[cds.field(c).name] = r.value(c).toString();
        registros.push_back(registro);
    }
    return registros;
}

// The row codes of a statement file, in file order (field 1).
QStringList codigosDe(const QString& arquivo)
{
    const data::ClientDataSet cds = data::loadPacket(arquivo);
    QStringList codigos;
    for (int i = 0; i < cds.recordCount(); ++i)
        codigos.append(cds.recordAt(i).value(0).toString());
    return codigos;
}

// A run of the government-accounts load over its own copy of a database.
class RodadaDeContas {
public:
    // m_dm is built in the initializer list from m_conexao, m_cdsLog, m_cdsHash and m_progresso.
    // Members are constructed in declaration order, and all of these are declared before m_dm, so
    // they exist when it takes them. The connection is opened only afterwards, in the body.
    explicit RodadaDeContas(const QStringList& scripts)
        : m_banco(scripts), m_dm(m_conexao, m_cdsLog, m_cdsHash, m_progresso, QString())
    {
        m_conexao.open(m_banco.params());
    }

    db::Connection& conexao() { return m_conexao; }

    // Runs the chosen layouts for `entidade` and returns the load's folder.
    QString executar(const QStringList& layouts, int entidade = 1)
    {
        EscolhaGeracao escolha;
        escolha.carga = IndiceCarga::ContasDeGoverno;
        escolha.entidade = entidade;
        // The first run writes to folder 0 of the temporary directory and the next to folder 1.
        // This keeps earlier files available, as PacotesDasOitoDemonstracoes needs for its byte
        // comparisons.
        escolha.pastaSaida = m_saida.path() + QStringLiteral("/%1/").arg(m_rodadas++);
        escolha.layoutsMarcados = layouts;
        escolha.gerarAssinatura = false;
        const OpcoesGeracao opcoes = montarOpcoes(escolha);
        // montarOpcoes derives PATHXML from the choice, and the folder is created before the run
        // writes into it.
        QDir().mkpath(opcoes.PATHXML);
        const ResultadoGeracao resultado = executarGeracao(m_dm, opcoes, layouts::registroEscritores());
        // A failed run is reported with the load's message, but the folder is still returned, so
        // the caller's file checks go on and report their own failures.
        EXPECT_TRUE(resultado.concluida) << qPrintable(resultado.mensagem.text);
        return opcoes.PATHXML;
    }

    // Number of rows in the log dataset the generator was given.
    int linhasDeLog() const { return m_cdsLog.recordCount(); }

private:
    testsupport::FixtureDb m_banco;
    QTemporaryDir m_saida;
    db::Connection m_conexao;
    data::ClientDataSet m_cdsLog;
    data::ClientDataSet m_cdsHash;
    ProgressoGeracao m_progresso;
    TdmArqs m_dm;
    // Counter behind the numbered output folders.
    int m_rodadas = 0;
};

// Data script behind the golden statement files.
const QString kDados = QStringLiteral("tests/layouts/dados_demonstracoes.sql");

TEST(DemonstracoesTest, TabelasVaziasDaoCadaRegistroComValoresZero)
{
    // No script is applied, so the load reads empty tables.
    RodadaDeContas rodada({});
    const QString pasta = rodada.executar(kDemonstracoes);
    struct Caso {
        const char* layout;
        QStringList codigos;
    };
    const std::vector<Caso> casos = {
        {"DEM_BAL_ORCAMENT_DESPESA", {"1", "2", "3", "4", "5"}},
        {"DEM_BAL_ORCAMENT_EXECRPLIQUID", {"1", "2", "4", "5"}},
        {"DEM_BAL_ORCAMENT_EXECUCAORPNP", {"1", "2", "3", "4", "5"}},
        {"DEM_BAL_ORCAMENT_RECEITA", {"1", "2", "3"}},
        {"DEM_BAL_ORCAMENT_SALDOEXERCANT", {"2", "3"}},
        {"DEM_VP_AUMENTATIVAS", {"1"}},
        {"DEM_VP_DIMINUTIVAS", {"1"}},
        {"DEM_VP_RESULTADO_PATRIMONIAL", {"1"}},
    };
    // Each statement still writes its fixed row codes, and the set of codes differs by layout. For
    // example, SALDOEXERCANT has only codes 2 and 3.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        const QString arquivo = pasta + QString::fromLatin1(c.layout) + QStringLiteral(".XML");
        // ASSERT ends the test on a missing file, so the reads below never run on a missing path.
        ASSERT_TRUE(QFile::exists(arquivo));
        EXPECT_EQ(codigosDe(arquivo), c.codigos);
        for (const Registro& r : registrosDe(arquivo)) {
            for (const auto& [campo, texto] : r) {
                // Fields ending in _Codigo, in any letter case, hold the row code and are exempt
                // from the 0.00 rule.
                if (!campo.endsWith(QStringLiteral("_Codigo"), Qt::CaseInsensitive)) {
                    EXPECT_EQ(texto, QStringLiteral("0.00")) << qPrintable(campo);
                }
            }
        }
    }
    // Empty tables must not produce any log line.
    EXPECT_EQ(rodada.linhasDeLog(), 0);
}

TEST(DemonstracoesTest, PacotesDasOitoDemonstracoes)
{
    // Entity 1 is compared byte for byte with the golden files.
    RodadaDeContas rodada({kDados});
    const QString pasta = rodada.executar(kDemonstracoes, 1);
    for (const QString& layout : kDemonstracoes) {
        SCOPED_TRACE(qPrintable(layout));
        testsupport::expectGoldenBytes(lerArquivo(pasta + layout + QStringLiteral(".XML")),
                                       QStringLiteral("tests/golden/layouts/demonstracoes/") + layout +
                                           QStringLiteral(".XML"));
    }
    EXPECT_EQ(rodada.linhasDeLog(), 0);

    // The statements consolidate every entity: another entity, or all of them, changes nothing.
    for (const int entidade : {2, 0}) {
        SCOPED_TRACE(entidade);
        // Entities 2 and 0 each get their own folder and must give the same bytes as entity 1 for
        // every statement.
        const QString outra = rodada.executar(kDemonstracoes, entidade);
        for (const QString& layout : kDemonstracoes) {
            SCOPED_TRACE(qPrintable(layout));
            EXPECT_EQ(lerArquivo(outra + layout + QStringLiteral(".XML")),
                      lerArquivo(pasta + layout + QStringLiteral(".XML")));
        }
    }
}

// A record of a small database: the fields named carry these texts, every other value field
// "0.00".
struct CasoDeRegistro {
    // Label shown through SCOPED_TRACE.
    const char* nome;
    // SQL run on a fresh database copy before the load.
    const char* dados;
    const char* layout;
    // Text of the _Codigo field that identifies the record to check.
    const char* codigo;
    // Expected texts by field name. Every other non-code field must read 0.00, and each named
    // field must exist in the record.
    std::map<QString, QString> valores;
};

void conferirRegistro(RodadaDeContas& rodada, const CasoDeRegistro& c)
{
    SCOPED_TRACE(c.nome);
    // The script runs on this round's own connection, so its rows reach only this database copy.
    db::runScript(rodada.conexao(), QString::fromUtf8(c.dados));
    const QString pasta = rodada.executar({QString::fromLatin1(c.layout)});
    const std::vector<Registro> registros =
        registrosDe(pasta + QString::fromLatin1(c.layout) + QStringLiteral(".XML"));
    // Picks the first record in which any _Codigo field equals the case's code.
    const auto registro = std::find_if(registros.begin(), registros.end(), [&c](const Registro& r) {
        return std::any_of(r.begin(), r.end(), [&c](const auto& campo) {
            return campo.first.endsWith(QStringLiteral("_Codigo"), Qt::CaseInsensitive) &&
                   campo.second == QString::fromLatin1(c.codigo);
        });
    });
    // In a void helper, ASSERT_NE returns only from conferirRegistro, so conferirCasos still goes
    // on with the next case.
    ASSERT_NE(registro, registros.end()) << "sem o registro " << c.codigo;
    for (const auto& [campo, texto] : *registro) {
        if (campo.endsWith(QStringLiteral("_Codigo"), Qt::CaseInsensitive))
            continue;
        const auto esperado = c.valores.find(campo);
        EXPECT_EQ(texto, esperado == c.valores.end() ? QStringLiteral("0.00") : esperado->second)
            << qPrintable(campo);
    }
    // Catches a misspelled expected field, which the loop above would never visit and so would
    // never compare.
    for (const auto& [campo, texto] : c.valores)
        EXPECT_TRUE(registro->count(campo)) << "campo inexistente " << qPrintable(campo);
}

// Each case gets a fresh RodadaDeContas, so one case's inserts never reach another's database.
void conferirCasos(const std::vector<CasoDeRegistro>& casos)
{
    for (const CasoDeRegistro& c : casos) {
        RodadaDeContas rodada({});
        conferirRegistro(rodada, c);
    }
}

// Worked numbers: a 10.00 forecast plus a -2.50 deduction gives 7.50. The -4.00 deduction of
// unbudgeted ficha 7 is left out, and the 1.00 under code 9110 appears in no field. Alterations
// count only on the EXTRA 'N' ficha: 30.00 counts and 99.00 does not. Amounts of 0.004 + 0.004 =
// 0.008 print as 0.00 on each line but 0.01 in the total. Collecting 25.00 on deduction ficha 40
// counts under ficha 2's code, and 100.00 committed less 25.00 gives the 75.00 deficit.
TEST(DemonstracoesTest, ReceitaPorGrupoDeCodigos)
{
    conferirCasos({
        {"refinanciamento externo contratual só no seu campo",
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '2128.01.6.1.00', 100.00);",
         "DEM_BAL_ORCAMENT_RECEITA",
         "1",
         {{"DBOR_ValOpCredRefExtContratual", "100.00"}, {"DBOR_ValTotalQdrOrcamentaria", "100.00"}}},
        {"código 8 só na receita intraorçamentária",
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '8110.00.1.1.00', 50.00);",
         "DEM_BAL_ORCAMENT_RECEITA",
         "1",
         {{"DBOR_ValTotalReceitaIntraOrcam", "50.00"}, {"DBOR_ValTotalQdrOrcamentaria", "50.00"}}},
        {"duas previsões de mesmo código e valor contam as duas",
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '1112.50.0.1.00', 10.00);"
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (2, 2, '1112.50.0.1.00', 10.00);",
         "DEM_BAL_ORCAMENT_RECEITA",
         "2",
         {{"DBOR_ValReceitaTributaria", "20.00"}, {"DBOR_ValTotalQdrOrcamentaria", "20.00"}}},
        {"dedução de uma ficha orçada conta, a de ficha sem orçamento não",
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '1112.50.0.1.00', 10.00);"
         "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, VALOR) VALUES (1, '1112.50.0.1.00', -2.50);"
         "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, VALOR) VALUES (7, '1112.50.0.1.00', -4.00);"
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (3, 1, '9110.00.0.0.00', 1.00);",
         "DEM_BAL_ORCAMENT_RECEITA",
         "1",
         {{"DBOR_ValReceitaTributaria", "7.50"}, {"DBOR_ValTotalQdrOrcamentaria", "7.50"}}},
        {"alterações sem previsão: zero na previsão inicial",
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (5, 1, '1321.00.1.1.00', 'N');"
         "INSERT INTO RECALP (FICHA, VALOR) VALUES (5, 30.00);",
         "DEM_BAL_ORCAMENT_RECEITA",
         "1",
         {}},
        {"alterações sem previsão: as alterações na previsão atualizada",
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (5, 1, '1321.00.1.1.00', 'N');"
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (6, 1, '1321.00.1.1.00', 'S');"
         "INSERT INTO RECALP (FICHA, VALOR) VALUES (5, 30.00);"
         "INSERT INTO RECALP (FICHA, VALOR) VALUES (6, 99.00);",
         "DEM_BAL_ORCAMENT_RECEITA",
         "2",
         {{"DBOR_ValReceitaPatrimonial", "30.00"}, {"DBOR_ValTotalQdrOrcamentaria", "30.00"}}},
        // Amounts of more than two decimals: each line prints rounded, the total adds the
        // unrounded amounts and prints one cent more than its lines.
        {"total a partir dos valores não arredondados",
         "ALTER TABLE RECORC ALTER COLUMN TOTOR TYPE NUMERIC(18,3);"
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '1112.50.0.1.00', 0.004);"
         "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (2, 1, '1210.99.0.1.00', 0.004);",
         "DEM_BAL_ORCAMENT_RECEITA",
         "1",
         {{"DBOR_ValTotalQdrOrcamentaria", "0.01"}}},
        {"arrecadação na ficha de dedução conta no código da dedução, o resultado pela ficha própria",
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (2, 1, '1210.99.0.1.00', 'N');"
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (40, 1, '9112.50.0.1.00', 'N');"
         "INSERT INTO RECEIT (FICHA, VAREC, FICHADEDUZ) VALUES (40, 25.00, 2);"
         "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA) VALUES (1, 1, '3.1.90.11.00', '122', "
         "'N');"
         "INSERT INTO DESPES (PKEMP, FICHA, VADEM, CATEC) VALUES (1, 1, 100.00, '3.1.90.11.00');",
         "DEM_BAL_ORCAMENT_RECEITA",
         "3",
         {{"DBOR_ValReceitaContribuicoes", "25.00"},
          {"DBOR_ValDeficit", "75.00"},
          {"DBOR_ValTotalQdrOrcamentaria", "100.00"}}},
    });
}

// Budget result: collections of budgetary lines less commitments of budgetary allocations.
constexpr auto kArrecadado300Empenhado120 =
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1112.50.0.1.00', 'N');"
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (2, 1, '1112.50.0.1.00', 'S');"
    "INSERT INTO RECEIT (FICHA, VAREC) VALUES (1, 300.00);"
    "INSERT INTO RECEIT (FICHA, VAREC) VALUES (2, 1000.00);"
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA) VALUES (1, 1, '3.1.90.11.00', '122', 'N');"
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA) VALUES (2, 1, '3.1.90.11.00', '122', 'S');"
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, CATEC) VALUES (1, 1, 120.00, '3.1.90.11.00');"
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, CATEC) VALUES (2, 2, 7.00, '3.1.90.11.00');";

// Collections of 100.00 against commitments of 150.00: a deficit of 50.00.
constexpr auto kArrecadado100Empenhado150 =
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1112.50.0.1.00', 'N');"
    "INSERT INTO RECEIT (FICHA, VAREC) VALUES (1, 100.00);"
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA) VALUES (1, 1, '3.1.90.11.00', '122', 'N');"
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, CATEC) VALUES (1, 1, 150.00, '3.1.90.11.00');";

// A commitment with no collection at all.
constexpr auto kSoEmpenhado150 =
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA) VALUES (1, 1, '3.1.90.11.00', '122', 'N');"
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, CATEC) VALUES (1, 1, 150.00, '3.1.90.11.00');";

TEST(DemonstracoesTest, DeficitESuperavit)
{
    // With 300.00 collected and 120.00 committed, the surplus is 180.00. The EXTRA 'S' commitment
    // of 7.00 still joins personnel, giving 127.00, and the total is 127.00 + 180.00 = 307.00. The
    // 1000.00 collected on the EXTRA 'S' ficha counts nowhere. With 100.00 against 150.00, the
    // deficit is 50.00 and the total is 100.00 + 50.00 = 150.00.
    conferirCasos({
        {"superávit: déficit zero",
         kArrecadado300Empenhado120,
         "DEM_BAL_ORCAMENT_RECEITA",
         "3",
         {{"DBOR_ValReceitaTributaria", "300.00"}, {"DBOR_ValTotalQdrOrcamentaria", "300.00"}}},
        {"superávit de 180.00",
         kArrecadado300Empenhado120,
         "DEM_BAL_ORCAMENT_DESPESA",
         "3",
         {{"DBOD_VALPESSOALENCARSOCIAIS", "127.00"},
          {"DBOD_VALSUPERAVIT", "180.00"},
          {"DBOD_TOTALQUADRODESPESA", "307.00"}}},
        {"déficit de 50.00",
         kArrecadado100Empenhado150,
         "DEM_BAL_ORCAMENT_RECEITA",
         "3",
         {{"DBOR_ValReceitaTributaria", "100.00"},
          {"DBOR_ValDeficit", "50.00"},
          {"DBOR_ValTotalQdrOrcamentaria", "150.00"}}},
        {"déficit: superávit zero",
         kArrecadado100Empenhado150,
         "DEM_BAL_ORCAMENT_DESPESA",
         "3",
         {{"DBOD_VALPESSOALENCARSOCIAIS", "150.00"}, {"DBOD_TOTALQUADRODESPESA", "150.00"}}},
        {"sem arrecadação não há déficit", kSoEmpenhado150, "DEM_BAL_ORCAMENT_RECEITA", "3", {}},
        {"sem arrecadação não há superávit",
         kSoEmpenhado150,
         "DEM_BAL_ORCAMENT_DESPESA",
         "3",
         {{"DBOD_VALPESSOALENCARSOCIAIS", "150.00"}, {"DBOD_TOTALQUADRODESPESA", "150.00"}}},
    });
}

TEST(DemonstracoesTest, DespesaPorCategoriaESubfuncao)
{
    // Builds an INSERT of allocation ficha 1 with 10.00 for the given category and subfunction.
    const auto dotacao = [](const char* categoria, const char* subfuncao) {
        return QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, DOTAC, EXTRA) "
                              "VALUES (1, 1, '%1', '%2', 10.00, 'N');")
            .arg(QString::fromLatin1(categoria), QString::fromLatin1(subfuncao))
            .toStdString();
    };
    // The scripts are kept in named std::string objects because the cases hold only their c_str()
    // pointers, which must stay valid until conferirCasos returns.
    const std::string d1 = dotacao("4.6.90.77.00", "846");
    const std::string d2 = dotacao("4.6.71.76.00", "841");
    const std::string d3 = dotacao("4.6.90.76.00", "844");
    const std::string d4 = dotacao("9.1.99.99.99", "997");
    const std::string d5 = dotacao("9.9.99.99.99", "999");
    // Adds 2.50 through DESALD to the allocation, giving 10.00 + 2.50 = 12.50 updated. It also
    // adds a commitment of 4.00 in category 3.3.90.39.00, of which 3.00 is liquidated and 1.00
    // paid.
    const std::string d6 =
        (dotacao("4.6.90.77.00", "841") +
         "INSERT INTO DESALD (FICHA, IE, VALOR) VALUES (1, '1', 2.50);"
         "INSERT INTO DESPES (PKEMP, FICHA, VADEM, CATEC) VALUES (1, 1, 4.00, '3.3.90.39.00');"
         "INSERT INTO VIEWLIQ (PKEMP, VADEM) VALUES (1, 3.00);"
         "INSERT INTO VIEWVAPAG (PKEMP, VAPAG) VALUES (1, 1.00);");
    conferirCasos({
        {"4.6.90.77 com 846 só no campo 13",
         d1.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "1",
         {{"DBOD_VALAMORTIZAOUTRASDIVIEXT", "10.00"}, {"DBOD_TOTALQUADRODESPESA", "10.00"}}},
        {"4.6.71.76 com 841 no campo 7 e no 10",
         d2.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "1",
         {{"DBOD_VALAMORTIZADIVIDA", "10.00"},
          {"DBOD_VALAMORTIZADIVINTMOBIL", "10.00"},
          {"DBOD_TOTALQUADRODESPESA", "20.00"}}},
        {"4.6.90.76 com 844 só no campo 12",
         d3.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "1",
         {{"DBOD_VALAMORTIZADIVIEXTMOBIL", "10.00"}, {"DBOD_TOTALQUADRODESPESA", "10.00"}}},
        {"categoria 9 com 997 na reserva do RPPS",
         d4.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "1",
         {{"DBOD_VALRESERVARPPS", "10.00"}, {"DBOD_TOTALQUADRODESPESA", "10.00"}}},
        {"9.9 com 999 na reserva de contingência",
         d5.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "2",
         {{"DBOD_VALRESERVACONTINGENCIA", "10.00"}, {"DBOD_TOTALQUADRODESPESA", "10.00"}}},
        {"dotação atualizada",
         d6.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "2",
         {{"DBOD_VALAMORTIZAOUTRASDIVINT", "12.50"}, {"DBOD_TOTALQUADRODESPESA", "12.50"}}},
        // The commitment's own category for fields 2 to 7, the allocation's for 8 to 13.
        {"empenhado",
         d6.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "3",
         {{"DBOD_VALOUTRASDESPCORRENTES", "4.00"},
          {"DBOD_VALAMORTIZAOUTRASDIVINT", "4.00"},
          {"DBOD_TOTALQUADRODESPESA", "8.00"}}},
        {"liquidado",
         d6.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "4",
         {{"DBOD_VALOUTRASDESPCORRENTES", "3.00"},
          {"DBOD_VALAMORTIZAOUTRASDIVINT", "3.00"},
          {"DBOD_TOTALQUADRODESPESA", "6.00"}}},
        {"pago",
         d6.c_str(),
         "DEM_BAL_ORCAMENT_DESPESA",
         "5",
         {{"DBOD_VALOUTRASDESPCORRENTES", "1.00"},
          {"DBOD_VALAMORTIZAOUTRASDIVINT", "1.00"},
          {"DBOD_TOTALQUADRODESPESA", "2.00"}}},
    });
}

// A carried commitment of kind 'RD' and its child, inscribed before 2018 on a processed
// allocation; the child is paid and part of it cancelled this year.
constexpr auto kFilhoDeRD =
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA, RPROC) VALUES (1, 1, '3.1.90.11.00', "
    "'122', 'N', "
    "'S');"
    "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO) "
    "VALUES (900, NULL, 1, 40.00, '2017-05-02', 'RD', '3.1.90.11.00', '3.1.90.11.00', '0201', '2017');"
    "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO) "
    "VALUES (901, 900, 1, 60.00, '2017-05-03', 'OR', '3.1.90.11.00', '3.1.90.11.00', '0201', '2017');"
    "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO) "
    "VALUES (902, 901, 1, -5.00, '2019-02-01', 'AN', '3.1.90.11.00', '3.1.90.11.00', '0201', '2017');"
    "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO) "
    "VALUES (903, NULL, 1, 8.00, '2017-05-04', 'OR', '4.4.90.52.00', NULL, '0201', '2017');"
    "INSERT INTO VIEWVAPAG (PKEMP, VAPAG) VALUES (901, 20.00);"
    "INSERT INTO VIEWVAPAG (PKEMP, VAPAG) VALUES (903, 1.00);";

// The same family on an unprocessed allocation, the child liquidated this year.
constexpr auto kFilhoDeRDNaoProcessado =
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA, RPROC) VALUES (1, 1, '3.1.90.11.00', "
    "'122', 'N', "
    "NULL);"
    "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO) "
    "VALUES (900, NULL, 1, 40.00, '2018-05-02', 'RD', '3.1.90.11.00', '3.1.90.11.00', '0201', '2018');"
    "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO) "
    "VALUES (901, 900, 1, 60.00, '2018-05-03', 'OR', '3.1.90.11.00', '3.1.90.11.00', '0201', '2018');"
    "INSERT INTO VIEWLIQ (PKEMP, VADEM) VALUES (901, 12.00);";

// Carried commitments of 2018 on an allocation without the processed mark: liquidated ('S')
// belongs to neither layout; not liquidated ('N') is unprocessed.
constexpr auto kSemMarcaDeProcessado =
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA, RPROC) VALUES (1, 1, '3.3.90.39.00', "
    "'122', 'N', "
    "NULL);"
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO, "
    "NPROCLIQUID) "
    "VALUES (1, 1, 70.00, '2018-10-01', 'OR', '3.3.90.39.00', '3.3.90.39.00', '0201', '2018', 'S');"
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, TPEM, CATEC, CATEC_ANT, CODLO_ANT, ANO_RESTO, "
    "NPROCLIQUID) "
    "VALUES (2, 1, 9.00, '2018-10-02', 'OR', '3.3.90.39.00', '3.3.90.39.00', '0201', '2018', 'N');"
    "INSERT INTO VIEWLIQ (PKEMP, VADEM) VALUES (2, 4.00);";

TEST(DemonstracoesTest, RestosAPagar)
{
    // Family of kFilhoDeRD: of the inscribed amounts, only commitment 903 counts, giving 8.00. Of
    // the payments, only child 901's 20.00 counts, because 903's 1.00 has no category of origin.
    // The -5.00 of 902 shows as 5.00 cancelled. For kSemMarcaDeProcessado, only the 9.00 marked
    // 'N' is inscribed as unprocessed, and the 70.00 marked 'S' counts in neither layout.
    conferirCasos({
        // 'RD' and its child are out of the inscribed amounts; the one without category of
        // origin counts under its current one.
        {"filho de RD fora das inscrições",
         kFilhoDeRD,
         "DEM_BAL_ORCAMENT_EXECRPLIQUID",
         "1",
         {{"DBOERPNPL_ValInvestimentos", "8.00"}, {"DBOERPNPL_TotalExecucaoRPNPL", "8.00"}}},
        // In the execution only commitments with a category of origin count.
        {"filho de RD pago",
         kFilhoDeRD,
         "DEM_BAL_ORCAMENT_EXECRPLIQUID",
         "4",
         {{"DBOERPNPL_ValPessoalEncarSoc", "20.00"}, {"DBOERPNPL_TotalExecucaoRPNPL", "20.00"}}},
        {"filho de RD cancelado",
         kFilhoDeRD,
         "DEM_BAL_ORCAMENT_EXECRPLIQUID",
         "5",
         {{"DBOERPNPL_ValPessoalEncarSoc", "5.00"}, {"DBOERPNPL_TotalExecucaoRPNPL", "5.00"}}},
        {"RD e filho não processados fora da inscrição",
         kFilhoDeRDNaoProcessado,
         "DEM_BAL_ORCAMENT_EXECUCAORPNP",
         "2",
         {}},
        {"filho de RD não processado liquidado",
         kFilhoDeRDNaoProcessado,
         "DEM_BAL_ORCAMENT_EXECUCAORPNP",
         "3",
         {{"DBOERPNP_ValPessoalEncarSoc", "12.00"}, {"DBOERPNP_TotalExecucaoRPNP", "12.00"}}},
        {"RPROC nulo e liquidado fora dos processados",
         kSemMarcaDeProcessado,
         "DEM_BAL_ORCAMENT_EXECRPLIQUID",
         "2",
         {}},
        {"RPROC nulo: só o não liquidado nos não processados",
         kSemMarcaDeProcessado,
         "DEM_BAL_ORCAMENT_EXECUCAORPNP",
         "2",
         {{"DBOERPNP_ValOutrasDespCorrente", "9.00"}, {"DBOERPNP_TotalExecucaoRPNP", "9.00"}}},
        {"liquidação dos não processados",
         kSemMarcaDeProcessado,
         "DEM_BAL_ORCAMENT_EXECUCAORPNP",
         "3",
         {{"DBOERPNP_ValOutrasDespCorrente", "4.00"}, {"DBOERPNP_TotalExecucaoRPNP", "4.00"}}},
    });
}

// Superávit: 10.00 + 1.00 = 11.00 from the IE '3' rows of ficha 1 whose REAB_SALDO is not 'S'. The
// 'S' row of 100.00, the IE '1' row and ficha 2's row count in neither field. Reopened credits
// come to 7.00 - 2.00 = 5.00, from the one entry with IE 5 on the planned account. The total is
// 11.00 + 5.00 = 16.00.
TEST(DemonstracoesTest, SaldosDoExercicioAnterior)
{
    conferirCasos({
        {"superávit financeiro e créditos reabertos",
         "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, SUBFUNCAO, EXTRA) VALUES (1, 1, '3.1.90.11.00', '122', "
         "'N');"
         "INSERT INTO DESALD (FICHA, IE, VALOR, REAB_SALDO) VALUES (1, '3', 10.00, NULL);"
         "INSERT INTO DESALD (FICHA, IE, VALOR, REAB_SALDO) VALUES (1, '3', 1.00, 'N');"
         "INSERT INTO DESALD (FICHA, IE, VALOR, REAB_SALDO) VALUES (1, '3', 100.00, 'S');"
         "INSERT INTO DESALD (FICHA, IE, VALOR, REAB_SALDO) VALUES (1, '1', 1000.00, NULL);"
         "INSERT INTO DESALD (FICHA, IE, VALOR, REAB_SALDO) VALUES (2, '3', 5000.00, NULL);"
         "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('52212020201', 'REABERTOS');"
         "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) VALUES (1, '52212020201', 7.00, 2.00, "
         "5);"
         "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) VALUES (2, '52212020201', 50.00, 0, "
         "32);"
         "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) VALUES (3, '52212020299', 30.00, 0, "
         "5);",
         "DEM_BAL_ORCAMENT_SALDOEXERCANT",
         "2",
         {{"DBOSEA_SaldoExercAntSuperFinan", "11.00"},
          {"DBOSEA_SaldoExercAntReabCAdic", "5.00"},
          {"DBOSEA_TotalSaldoExercAnt", "16.00"}}},
    });
}

TEST(DemonstracoesTest, VariacoesPatrimoniais)
{
    // Plan account of class 41, shared by three of the scripts.
    constexpr auto kConta41 = "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('41110000000', 'IMPOSTOS');";
    const std::string final34 = std::string(kConta41) +
                                "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) "
                                "VALUES (1, '41110000000', 0, 10.00, 34);";
    const std::string classe47 = "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('47100000000', 'OUTRA');"
                                 "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) "
                                 "VALUES (1, '47100000000', 0, 10.00, 5);";
    // Entry on a class-41 account that has no CONPLA_TCE row.
    const std::string foraDoPlano = "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) "
                                    "VALUES (1, '41999999999', 0, 10.00, 5);";
    // Worked numbers: 10.00 credit - 1.25 debit = 8.75 increase, and 4.00 debit - 0.50 credit =
    // 3.50 decrease. The result is 8.75 - 3.50 = 5.25, so the entry with IE 33 counts where the
    // one with IE 34 does not.
    const std::string comPlano = std::string(kConta41) +
                                 "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('31110000000', 'PESSOAL');"
                                 "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) "
                                 "VALUES (1, '41110000000', 1.25, 10.00, 33);"
                                 "INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DEBIT, CREDI, IE) "
                                 "VALUES (2, '31110000000', 4.00, 0.50, 5);";
    // An entry off the plan counts in the increases but not in the result, while class 47 counts
    // in the result but not in the increases.
    conferirCasos({
        {"lançamento 34 não conta nas aumentativas", final34.c_str(), "DEM_VP_AUMENTATIVAS", "1", {}},
        {"lançamento 34 não conta no resultado", final34.c_str(), "DEM_VP_RESULTADO_PATRIMONIAL", "1", {}},
        {"classe 47 fora das aumentativas", classe47.c_str(), "DEM_VP_AUMENTATIVAS", "1", {}},
        {"classe 47 no resultado",
         classe47.c_str(),
         "DEM_VP_RESULTADO_PATRIMONIAL",
         "1",
         {{"DVPRP_ValResultadoPatrPeriodo", "10.00"}}},
        {"41 fora do plano nas aumentativas",
         foraDoPlano.c_str(),
         "DEM_VP_AUMENTATIVAS",
         "1",
         {{"DVPA_ValImpostos", "10.00"}, {"DVPA_TotalVPAumentativas", "10.00"}}},
        {"41 fora do plano fora do resultado", foraDoPlano.c_str(), "DEM_VP_RESULTADO_PATRIMONIAL", "1", {}},
        {"aumentativas: crédito menos débito",
         comPlano.c_str(),
         "DEM_VP_AUMENTATIVAS",
         "1",
         {{"DVPA_ValImpostos", "8.75"}, {"DVPA_TotalVPAumentativas", "8.75"}}},
        {"diminutivas: débito menos crédito",
         comPlano.c_str(),
         "DEM_VP_DIMINUTIVAS",
         "1",
         {{"DVPD_ValDimPessoalEncargos", "3.50"}, {"DVPD_TotalVPDiminutivas", "3.50"}}},
        {"resultado: aumentativas menos diminutivas",
         comPlano.c_str(),
         "DEM_VP_RESULTADO_PATRIMONIAL",
         "1",
         {{"DVPRP_ValResultadoPatrPeriodo", "5.25"}}},
    });
}

} // namespace
