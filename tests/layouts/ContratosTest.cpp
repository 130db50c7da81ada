/*
 * Runs the supplier register, sanction and contract layouts of the load on dados_contratos.sql,
 * with a database per test. Before each test body the constructor writes small court tables into
 * tabelas. The local Rodada adds a send date and a switch. comum maps the switch onto both the
 * ZeroADireitaNoProjetoAtividade option and instalacaoDiferenciada. executarConcluida goes through
 * the base class's executar, while this class's executar returns the full ResultadoGeracao from
 * rodar, so a run that stops with an error can be inspected. Tests read fields with
 * valoresDoCampo, log entries with logDe or cdsLog, and stored values with ler.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"

namespace {

using namespace engine;
using namespace cargas;

// Sorted by character code so each expected list has one fixed order.
QStringList arquivosNaPasta(const QString& pasta)
{
    QStringList nomes = QDir(pasta).entryList(QDir::Files);
    nomes.sort();
    return nomes;
}

// Defaults give a May monthly run for entity 1 with the switch on and no send date.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 5;
    int entidade = 1;
    QDate envio = {};
    bool chavesLigadas = true;
    QStringList layouts;
};

// The court's tables of the register and the sanctions, small: the municipalities of the data
// and the sanction types but 7.
void gravarTabelasDoTribunal(const QString& pasta)
{
    // Three municipal codes only. CADASTRO_GERAL.00012 in
    // CadastroGeralRegistraCadaProblemaNaSuaLinha reports 519999, which is not among them.
    data::ClientDataSet municipio({data::stringField(QStringLiteral("MUN_CODIGO"), 6),
                                   data::stringField(QStringLiteral("MUN_NOME"), 60)});
    municipio.createDataSet();
    municipio.appendRecord(
        {db::Value(QStringLiteral("510740")), db::Value(QStringLiteral("São José do Rio Claro"))});
    municipio.appendRecord({db::Value(QStringLiteral("510340")), db::Value(QStringLiteral("Cuiabá"))});
    municipio.appendRecord(
        {db::Value(QStringLiteral("510002")), db::Value(QStringLiteral("Mirassol D'Oeste"))});
    // A slash is added here, so the folder must be passed without a trailing separator. The
    // removal in SemATabelaDeSancoesARodadaParaEOsArquivosFicam builds the same path.
    data::savePacket(municipio, pasta + QStringLiteral("/MUNICIPIO.XML"));

    data::ClientDataSet sancao({data::integerField(QStringLiteral("TPEN_CODIGO")),
                                data::stringField(QStringLiteral("TPEN_DESCRICAO"), 60)});
    sancao.createDataSet();
    for (int codigo : {1, 2, 3, 4, 5, 6, 8})
        sancao.appendRecord({db::Value(codigo), db::Value(QStringLiteral("Sanção %1").arg(codigo))});
    data::savePacket(sancao, pasta + QStringLiteral("/TIPO_SANCAO.XML"));
}

class ContratosTest : public CargaDeLayouts<ContratosTest> {
public:
    // Each test has a database of its own: the writers number documents and store their names.
    static constexpr const char* kScript = "tests/layouts/dados_contratos.sql";
    static constexpr bool kBancoPorTeste = true;
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // The tables are written before any test body runs, so a test can still delete one, as the
    // sanction-table test does.
    ContratosTest() { gravarTabelasDoTribunal(tabelas.path()); }

    // Converts through rodadaDe with a callback that sets ZeroADireitaNoProjetoAtividade via
    // simNao, then copies the send date. The same switch also sets instalacaoDiferenciada, so
    // turning it off changes both settings, as in DotacoesComAsChavesDesligadas.
    static cargas::Rodada comum(const Rodada& r)
    {
        // Captures the bool by value, so the callback holds no reference to r.
        cargas::Rodada rodada = rodadaDe(r, [ligadas = r.chavesLigadas](OpcoesGeracao& opcoes) {
            opcoes.ZeroADireitaNoProjetoAtividade = simNao(ligadas);
        });
        rodada.envio = r.envio;
        rodada.instalacaoDiferenciada = r.chavesLigadas;
        return rodada;
    }
    // Hides the base class's executar. It returns the whole result, so a test can check concluida
    // and the message of a run that fails.
    ResultadoGeracao executar(const Rodada& r) { return rodar(comum(r)); }
    // Qualified with CargaDeLayouts:: because the executar above hides the base one; an
    // unqualified call would find only the overload taking the local Rodada.
    QString executarConcluida(const Rodada& r) { return CargaDeLayouts::executar(comum(r)); }

    // One value of the database.
    db::Value ler(const QString& sql)
    {
        // Read-only transaction, since these reads only look at what a run stored.
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        data::ClientDataSet cds;
        cds.openFromQuery(t, sql, {});
        cds.first();
        return cds.isEmpty() ? db::Value() : cds.recordAt(0).value(0);
    }
};

// The register and sanction layouts, run alone or together with kContratos.
const QStringList kCadastro = {"CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO", "FORNECEDOR_SANCAO"};
// Five contract layouts; CONTRATO_APOSTILAMENTO writes no XML in May.
const QStringList kContratos = {"CONTRATO", "CONTRATO_APOSTILAMENTO", "CONTRATO_DOTACAO", "CONTRATO_EMPENHO",
                                "CONTRATO_FISCAL"};

// ---------------------------------------------------------------------------------------
// The general register of persons.

TEST_F(ContratosTest, CadastroGeralDeMaio)
{
    // The folder must hold exactly these three files, and the same sorted list selects the golden
    // files.
    executarConcluida({.layouts = kCadastro});
    EXPECT_EQ(arquivosNaPasta(pasta),
              QStringList({"CADASTRO_GERAL.XML", "CADASTRO_GERAL_SOCIO.XML", "FORNECEDOR_SANCAO.XML"}));
    compararComGolden(QStringLiteral("cadastro_geral"), arquivosNaPasta(pasta));
    // Every sanctioned supplier is in the register written just before: no parent warning.
    EXPECT_EQ(
        logDe(QStringLiteral("FORNECEDOR_SANCAO")),
        std::vector<LinhaLog>({
            L("FORNECEDOR_SANCAO.00002", "E", 1,
              "Código do Tipo de Sanção não encontrado nas Tabela de Bancos do Aplic - "
              "Fornecedor:11222333000181"),
            L("FORNECEDOR_SANCAO.00003", "E", 3, "Tipo de Contrato \"X\" da Sanção n.º 9 não é um número"),
        }));
}

TEST_F(ContratosTest, CadastroGeralRegistraCadaProblemaNaSuaLinha)
{
    // Each problem is logged for its own person while the row is still written, as the field table
    // below shows.
    executarConcluida({.layouts = {"CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO"}});
    EXPECT_EQ(
        logDe(QStringLiteral("CADASTRO_GERAL")),
        std::vector<LinhaLog>({
            L("CADASTRO_GERAL.00004", "E", 3, "CPF/CNPJ do Fornecedor n.º 3 Inválido"),
            L("CADASTRO_GERAL.00005", "E", 3, "Tipo do Fornecedor n.º 3 Inválido"),
            L("CADASTRO_GERAL.00003", "E", 4, "CNPJ do Fornecedor n.º 4 Inválido"),
            L("CADASTRO_GERAL.00014", "E", 5, "CEP da Cidade do Fornecedor n.º 5 inválido (7843500)"),
            L("CADASTRO_GERAL.00016", "E", 6, "Telefone do Fornecedor n.º 6 não pode ser vazio"),
            L("CADASTRO_GERAL.00018", "E", 7,
              "Para pessoa física, o Celular do Fornecedor n.º 7 não pode ser vazio"),
            L("CADASTRO_GERAL.00012", "E", 9,
              "O Código do Municipio \"Lugar Nenhum\" do Fornecedor n.º \"13\" é inválido. Código Inválido "
              "=> \"519999\""),
        }));
    EXPECT_EQ(
        logDe(QStringLiteral("CADASTRO_GERAL_SOCIO")),
        std::vector<LinhaLog>({
            L("CADASTRO_GERAL_SOCIO.00002", "E", 3, "CPF/CNPJ do Fornecedor (Código: 14) não pode ser vazio"),
            L("CADASTRO_GERAL_SOCIO.00003", "E", 3, "Nome do Fornecedor (Código: 14) não pode ser vazio"),
        }));

    // The rows the edge cases describe, by field.
    const QString arquivo = pasta + QStringLiteral("CADASTRO_GERAL.XML");
    struct Caso {
        const char* campo;
        QStringList valores; // persons 1, 2, 3, 4, 5, 6, 7, 8 and 13
    };
    // For example, person 5's CEP "7843500" is written unchanged next to its log entry. Type-2
    // persons without registrations read "NÃO POSSUI", while persons 2 and 7 (type 1) and person 3
    // (no type) stay empty.
    const std::vector<Caso> casos = {
        {"CG_TipoPessoa", {"2", "1", "", "2", "2", "2", "1", "2", "2"}},
        {"CG_TipoEmpresa", {"2", "", "", "2", "2", "2", "", "5", "2"}},
        {"CG_MicroPequenaEmpresa", {"1", "", "", "2", "3", "3", "", "", "3"}},
        {"CG_OptanteSimplesNacional", {"N", "", "", "S", "", "", "", "", ""}},
        {"CG_CEP",
         {"78435-000", "78045-000", "78000-000", "78000-001", "7843500", "78000-003", "78000-004",
          "78280-000", "78000-007"}},
        {"CG_Fone",
         {"(65)3386-1000", "(65)99999-1234", "(65)3000-1111", "(65)3000-2222", "(65)3000-3333", "",
          "(65)3333-4444", "(65)3241-0000", "(65)3000-5555"}},
        {"CG_CelFone", {"(65)99999-0000", "(65)99999-1234", "", "", "", "", "", "", ""}},
        {"CG_CodMunicipio",
         {"510740", "510340", "510340", "510340", "510340", "510340", "510340", "510002", "519999"}},
        {"CG_InscricaoMunicipal",
         {"12345", "", "", "1", "NÃO POSSUI", "NÃO POSSUI", "", "NÃO POSSUI", "NÃO POSSUI"}},
        {"CG_InscricaoEstadual",
         {"NÃO POSSUI", "", "", "2", "NÃO POSSUI", "NÃO POSSUI", "", "NÃO POSSUI", "NÃO POSSUI"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(valoresDoCampo(arquivo, QString::fromLatin1(c.campo)), c.valores);
    }
    // Person 3's identification is still written as stored, despite the entry saying it is
    // invalid.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CG_Identificacao")).at(2), "12.345.67890-12");
}

TEST_F(ContratosTest, CadastroGeralDoEnvioImediatoSoDosProcessosDoDia)
{
    // Bidding L001 sent on 20/05: participant 10 and the adhering body 12; participant 9 was
    // sent already; participant 11 is of a bidding sent on another day.
    executarConcluida({.carga = IndiceCarga::EnvioImediato,
                       .envio = QDate(2019, 5, 20),
                       .layouts = {"CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO"}});
    // The immediate-send load picks rows by the date given in envio, not by the month: only two
    // people are written.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CADASTRO_GERAL.XML"), QStringLiteral("CG_Nome")),
              QStringList({"Pedro Abril", "Consórcio Intermunicipal"}));
    // The partners of the participant 10, whatever the month the company was registered in.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CADASTRO_GERAL_SOCIO.XML"), QStringLiteral("CGS_Nome")),
              QStringList({"João Araújo"}));
}

TEST_F(ContratosTest, SancoesSemOArquivoPai)
{
    // FORNECEDOR_SANCAO alone, so no CADASTRO_GERAL is written in this run.
    executarConcluida({.layouts = {"FORNECEDOR_SANCAO"}});
    // Built once as a QString and kept as UTF-8 bytes in a named local, so constData() stays valid
    // while the expected entries are built.
    const QString semPai = QStringLiteral("Arquivo XML \"CADASTRO_GERAL\" não encontrado e é necessário para "
                                          "validar a integridade dos dados deste "
                                          "XML Filho \"FORNECEDOR_SANCAO.XML\"");
    const QByteArray semPaiUtf8 = semPai.toUtf8();
    // The same three sanctions that log two entries in CadastroGeralDeMaio here also get one
    // parent warning each, placed in row order among those two.
    EXPECT_EQ(
        logDe(QStringLiteral("FORNECEDOR_SANCAO")),
        std::vector<LinhaLog>({
            L("FORNECEDOR_SANCAO.00002", "E", 1,
              "Código do Tipo de Sanção não encontrado nas Tabela de Bancos do Aplic - "
              "Fornecedor:11222333000181"),
            L("VALIDA_CHAVE.00001", "A", 1, semPaiUtf8.constData()),
            L("VALIDA_CHAVE.00001", "A", 2, semPaiUtf8.constData()),
            L("VALIDA_CHAVE.00001", "A", 3, semPaiUtf8.constData()),
            L("FORNECEDOR_SANCAO.00003", "E", 3, "Tipo de Contrato \"X\" da Sanção n.º 9 não é um número"),
        }));
    const QString arquivo = pasta + QStringLiteral("FORNECEDOR_SANCAO.XML");
    // Sanctions 7 to 9 are written despite the warnings. Sanction 8 is tied to a bidding and has
    // no contract fields. Sanction 9's contract type "X" is not a number, so its CONT_Tipo is
    // empty.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("SANC_Numero")),
              QStringList({"00000000007/2019", "00000000008/2019", "00000000009/2019"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("PLIC_Numero")),
              QStringList({"", "00000000005/2019", ""}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MLIC_Codigo")), QStringList({"", "08", ""}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("SANC_DataInicio")),
              QStringList({"15/05/2019", "", "20/05/2019"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONT_NumAditivo")),
              QStringList({"00000000000/2019", "", "00000000000/2019"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONT_Tipo")), QStringList({"3", "", ""}));
}

TEST_F(ContratosTest, SancoesSoDaEntidadeDaInstalacao)
{
    // Entity 2 gets neither a sanction file nor any sanction log entry.
    executarConcluida({.entidade = 2, .layouts = {"FORNECEDOR_SANCAO"}});
    EXPECT_TRUE(arquivosNaPasta(pasta).isEmpty());
    EXPECT_TRUE(logDe(QStringLiteral("FORNECEDOR_SANCAO")).empty());
}

TEST_F(ContratosTest, SemATabelaDeSancoesARodadaParaEOsArquivosFicam)
{
    // Deleting the sanction table after the constructor wrote it makes the run stop with an error.
    QFile::remove(tabelas.path() + QStringLiteral("/TIPO_SANCAO.XML"));
    // executar rather than executarConcluida, because this run is expected not to finish.
    const ResultadoGeracao resultado = executar({.layouts = {"CADASTRO_GERAL", "FORNECEDOR_SANCAO"}});
    EXPECT_FALSE(resultado.concluida);
    EXPECT_TRUE(resultado.mensagem.text.startsWith(QStringLiteral("Erro na Geração dos Arquivos!")))
        << qPrintable(resultado.mensagem.text);
    EXPECT_TRUE(resultado.mensagem.text.contains(QStringLiteral("TIPO_SANCAO")))
        << qPrintable(resultado.mensagem.text);
    // CADASTRO_GERAL.XML, written before the failure, stays in the folder and matches the May
    // golden file; no FORNECEDOR_SANCAO.XML is left.
    EXPECT_EQ(arquivosNaPasta(pasta), QStringList({"CADASTRO_GERAL.XML"}));
    compararComGolden(QStringLiteral("cadastro_geral"), {QStringLiteral("CADASTRO_GERAL.XML")});
}

// ---------------------------------------------------------------------------------------
// Contracts.

TEST_F(ContratosTest, ContratosDeMaio)
{
    // Four XMLs and three documents reach the folder; CONTRATO_APOSTILAMENTO writes no file and
    // logs only its no-data notice.
    executarConcluida({.layouts = kContratos});
    EXPECT_EQ(
        arquivosNaPasta(pasta),
        QStringList({"CONTF_201905_00034.PDF", "CONTRATO.XML", "CONTRATO_DOTACAO.XML", "CONTRATO_EMPENHO.XML",
                     "CONTRATO_FISCAL.XML", "CONT_201905_00008.RTF", "CONT_201905_00009.PDF"}));
    compararComGolden(QStringLiteral("contratos"), {"CONTRATO.XML", "CONTRATO_DOTACAO.XML",
                                                    "CONTRATO_EMPENHO.XML", "CONTRATO_FISCAL.XML"});

    // The documents with copies took the counter's next numbers; the one without copy kept
    // its name and took none.
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("CONT_201905_00008.RTF")),
              ler(QStringLiteral("SELECT ARQDIGITAL FROM DOCUMENTOS_RTF WHERE ID_DOC = 101")).toBytes());
    // Each copy holds exactly the ARQDIGITAL bytes of its document: 101 as the RTF numbered 8, and
    // 102 as the PDF numbered 9.
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("CONT_201905_00009.PDF")),
              ler(QStringLiteral("SELECT ARQDIGITAL FROM DOCUMENTOS_RTF WHERE ID_DOC = 102")).toBytes());
    // TodasAsEntidadesNaoExportamDocumentos leaves this counter at 7, so the two copies took 8 and
    // 9.
    EXPECT_EQ(ler(QStringLiteral("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = 'Contrato.xml'")).toInt(),
              9);
    // Document 103 was not copied and keeps its stored April name, while 101's new name is written
    // back.
    EXPECT_EQ(
        ler(QStringLiteral("SELECT NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 103")).toString(),
        "CONT_201904_00003.PDF");
    EXPECT_EQ(
        ler(QStringLiteral("SELECT NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 101")).toString(),
        "CONT_201905_00008.RTF");

    const QString contrato = pasta + QStringLiteral("CONTRATO.XML");
    // Four contracts, among them a zero value with no due date and a negative value.
    EXPECT_EQ(valoresDoCampo(contrato, QStringLiteral("CONT_Natureza")), QStringList({"5", "1", "7", "1"}));
    EXPECT_EQ(valoresDoCampo(contrato, QStringLiteral("CONT_Valor")),
              QStringList({"0.00", "150000.00", "-10000.00", "8000.50"}));
    EXPECT_EQ(valoresDoCampo(contrato, QStringLiteral("CONT_DataVencimento")),
              QStringList({"", "31/12/2019", "20/05/2020", "31/08/2019"}));

    // Only warnings in CONTRATO: the first row lacks the legal-basis file and the bidding, and the
    // fourth lacks its RTF and bidding.
    EXPECT_EQ(
        logDe(QStringLiteral("CONTRATO")),
        std::vector<LinhaLog>({
            L("CONTRATO.00004", "A", 1, "Arquivo Fundamento Técnico/Jurídico Não Definido."),
            L("CONTRATO.00005", "A", 1, "PLIC_Numero ou MLIC_Codigo em branco."),
            L("CONTRATO.00001", "A", 4,
              "Arquivo RTF Não Encontrado\rCriar e relacionar ao Contrato, o Arquivo CONT_201903_00001.RTF "
              "confome solicitado pelo Aplic"),
            L("CONTRATO.00005", "A", 4, "PLIC_Numero ou MLIC_Codigo em branco."),
        }));
    // The no-data notice of the layout, with the steps the user must take.
    EXPECT_EQ(logDe(QStringLiteral("CONTRATO_APOSTILAMENTO")),
              std::vector<LinhaLog>(
                  {L("CONTRATO_APOSTILAMENTO.00002", "A", 0,
                     "Certifique: \r1) Relacionar o arquivo PDF ao contrato, referente o "
                     "Apostilamento, confirmar a data do documento estar no período da geração\r2) "
                     "T.Contas-MT > Configurações > Lacto Manual > 15-Documentos > "
                     "15.02-Parametrização para Contrato\rIndicar ao modelo referente "
                     "Apostilamento, o Código TCE = 10-Apostilamento")}));
    EXPECT_EQ(logDe(QStringLiteral("CONTRATO_FISCAL")),
              std::vector<LinhaLog>(
                  {L("CONTRATO_FISCAL.0001", "E", 2, "CPF do Fiscal do Contrato não informado.")}));
    EXPECT_TRUE(logDe(QStringLiteral("CONTRATO_DOTACAO")).empty());
    EXPECT_TRUE(logDe(QStringLiteral("CONTRATO_EMPENHO")).empty());

    // Where the user fixes them.
    std::vector<QString> solucoes;
    // Gathers the solucao column of every log row from all layouts of the run, then checks that
    // given fix texts occur among them.
    for (int i = 0; i < cdsLog.recordCount(); ++i)
        solucoes.push_back(cdsLog.recordAt(i).value(QStringLiteral("solucao")).toString());
    EXPECT_NE(
        std::find(solucoes.begin(), solucoes.end(),
                  QStringLiteral("Quando envolver Aditivo de Contrato, é obrigatório relacionar Arquivo PDF "
                                 "Fundamento Legal. \rVerificar Contrato n.º 00000000020/2018")),
        solucoes.end());
    EXPECT_NE(std::find(solucoes.begin(), solucoes.end(), QStringLiteral("Contrato n.º 0035/19")),
              solucoes.end());
    EXPECT_NE(
        std::find(solucoes.begin(), solucoes.end(), QStringLiteral("Complete para o contrato: 0035/19")),
        solucoes.end());
}

TEST_F(ContratosTest, DotacoesComAsChavesDesligadas)
{
    // Switch off: both the ZeroADireitaNoProjetoAtividade option and instalacaoDiferenciada
    // change, and the output is compared with its own golden set.
    executarConcluida({.chavesLigadas = false, .layouts = {"CONTRATO_DOTACAO", "CONTRATO_EMPENHO"}});
    compararComGolden(QStringLiteral("contratos_chaves_n"), {"CONTRATO_DOTACAO.XML", "CONTRATO_EMPENHO.XML"});
}

TEST_F(ContratosTest, SemContadorOsDocumentosTomamONumeroDoContrato)
{
    // Empties the counter table, so no sequence exists for Contrato.xml.
    usarBanco(QStringLiteral("DELETE FROM PR_SEQGERENCIA;\n"));
    executarConcluida({.layouts = {"CONTRATO"}});
    // Without a counter, both copies are named with 00034, and no counter row is created.
    EXPECT_EQ(arquivosNaPasta(pasta),
              QStringList({"CONTRATO.XML", "CONT_201905_00034.PDF", "CONT_201905_00034.RTF"}));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("CONT_201905_00034.RTF")),
              ler(QStringLiteral("SELECT ARQDIGITAL FROM DOCUMENTOS_RTF WHERE ID_DOC = 101")).toBytes());
    EXPECT_EQ(ler(QStringLiteral("SELECT COUNT(*) FROM PR_SEQGERENCIA")).toInt(), 0);
    // The fourth contract carries CONT_201903_00001.RTF, the name its missing-RTF warning asks
    // for, although no such file is in the folder.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CONTRATO.XML"), QStringLiteral("CONT_NomeArqRTF")),
              QStringList({"", "CONT_201905_00034.RTF", "", "CONT_201903_00001.RTF"}));
}

TEST_F(ContratosTest, TodasAsEntidadesNaoExportamDocumentos)
{
    // With entity 0 no document is copied, so the counter stays at 7; the other entity's contract
    // makes a fifth row.
    executarConcluida({.entidade = 0, .layouts = {"CONTRATO", "CONTRATO_FISCAL"}});
    EXPECT_EQ(arquivosNaPasta(pasta), QStringList({"CONTRATO.XML", "CONTRATO_FISCAL.XML"}));
    EXPECT_EQ(ler(QStringLiteral("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = 'Contrato.xml'")).toInt(),
              7);
    // The other entity's contract is listed too.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CONTRATO.XML"), QStringLiteral("CONT_Numero")).size(),
              5);
}

TEST_F(ContratosTest, TipoDeContratoQueNaoENumeroNaoParaARodada)
{
    // A non-numeric type for 0035/19 is logged in CONTRATO, and the run still goes on to
    // CONTRATO_FISCAL.
    usarBanco(QStringLiteral("UPDATE CONTRATOS SET TIPOCO = 'A' WHERE CODIGO = '0035/19';\n"));
    executarConcluida({.layouts = {"CONTRATO", "CONTRATO_FISCAL"}});
    const std::vector<LinhaLog> log = logDe(QStringLiteral("CONTRATO"));
    EXPECT_NE(std::find(log.begin(), log.end(),
                        L("CONTRATO.TIPO.00001", "E", 4, "Tipo do Contrato n.º 0035/19 inválido (A)")),
              log.end());
    // The fourth contract row and the second fiscal row, both of 0035/19, are written with an
    // empty type.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CONTRATO.XML"), QStringLiteral("CONT_Tipo")),
              QStringList({"3", "1", "1", ""}));
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("CONTRATO_FISCAL.XML"), QStringLiteral("CONT_Tipo")),
              QStringList({"1", ""}));
}

TEST_F(ContratosTest, ApostilamentoDeJunho)
{
    // Adds a June note on 0034/19 with two documents of type 10: 108 with file bytes, and 109
    // without a file but with a stored court name.
    usarBanco(QStringLiteral(R"(
INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, VALOR) VALUES ('0034/19', '00003/19', '2019-06-03', 1234.56);
INSERT INTO DOCUMENTOS_RTF (CODIGO, ID_DOC, NUMERO, TIPO, CHAVE, DATADOC, TPARQDIGITAL, ARQDIGITAL)
VALUES (8, 108, 8, 10, '0034/19', '2019-06-04', 'PDF', x'255044462D41706F7374696C61');
INSERT INTO DOCUMENTOS_RTF (CODIGO, ID_DOC, NUMERO, TIPO, CHAVE, DATADOC, TPARQDIGITAL, ARQDIGITAL, NOME_ARQDIGITAL_TCE)
VALUES (9, 109, 9, 10, '0034/19', '2019-06-05', 'PDF', NULL, 'CONTA_201901_00001.PDF');
)"));
    executarConcluida({.mes = 6, .layouts = {"CONTRATO_APOSTILAMENTO"}});
    // Only document 108 is copied; 109 keeps its stored January name and logs .00001 asking for
    // that file.
    EXPECT_EQ(arquivosNaPasta(pasta), QStringList({"CONTA_201906_00034.PDF", "CONTRATO_APOSTILAMENTO.XML"}));
    const QString arquivo = pasta + QStringLiteral("CONTRATO_APOSTILAMENTO.XML");
    // One row per document, both for term 3/2019 on amendment 1 with the same value.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONTA_Numero")),
              QStringList({"00000000003/2019", "00000000003/2019"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONTA_NomeArqPDF")),
              QStringList({"CONTA_201906_00034.PDF", "CONTA_201901_00001.PDF"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONT_NumAditivo")),
              QStringList({"00000000001/2019", "00000000001/2019"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONTA_Valor")), QStringList({"1234.56", "1234.56"}));
    EXPECT_EQ(logDe(QStringLiteral("CONTRATO_APOSTILAMENTO")),
              std::vector<LinhaLog>(
                  {L("CONTRATO_APOSTILAMENTO.00001", "A", 2,
                     "Indicativo: Crie ou altere Arquivo CONTA_201901_00001.PDF confome solicitado "
                     "pelo Aplic")}));
}

TEST_F(ContratosTest, TituloESolucaoDeCadaCodigo)
{
    // The title and the fix location the user reads, for every check the May data raises.
    const QString fornecedores = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores");
    // Keyed by code and title, with the fix text expected for each; codes seen in the run but
    // missing from this map are not checked.
    const std::map<std::pair<QString, QString>, QString> esperados = {
        {{"CADASTRO_GERAL.00003", "CNPJ"}, fornecedores},
        {{"CADASTRO_GERAL.00004", "Identificação"}, fornecedores},
        {{"CADASTRO_GERAL.00005", "Tipo do Fornecedor"},
         "Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores - Informar(1 para Pessoa Juridica ou 2 "
         "para "
         "Pessoa Fisica)"},
        {{"CADASTRO_GERAL.00012", "Código do Municipio"}, fornecedores},
        {{"CADASTRO_GERAL.00014", "CEP"}, fornecedores},
        {{"CADASTRO_GERAL.00016", "TELEFONE"}, fornecedores},
        {{"CADASTRO_GERAL.00018", "CELULAR"}, fornecedores},
        {{"CADASTRO_GERAL_SOCIO.00002", "CPF/CNPJ"}, fornecedores},
        {{"CADASTRO_GERAL_SOCIO.00003", "Nome do Fornecedor"}, fornecedores},
        {{"FORNECEDOR_SANCAO.00002", "Tipo de Sanção"},
         "Módulo Contas > Cadastro Auxiliares > Fornecedores (Fornecedor: 11222333000181)"},
        {{"FORNECEDOR_SANCAO.00003", "Tipo de Contrato"},
         "Módulo Contas > Cadastro Auxiliares > Fornecedores (Fornecedor: 529.982.247-25)"},
        {{"CONTRATO.00001", "ARQUIVO RTF"}, "Contrato n.º 0035/19"},
        {{"CONTRATO.00004", "ADITIVO DE CONTRATO"},
         "Quando envolver Aditivo de Contrato, é obrigatório relacionar Arquivo PDF Fundamento Legal. "
         "\rVerificar "
         "Contrato n.º 00000000020/2018"},
        {{"CONTRATO.00005", "PLIC_Numero ou MLIC_Codigo em branco"},
         "Verificar a indicação da Licitação no Contrato n.º 00000000020/2018"},
        {{"CONTRATO_APOSTILAMENTO.00002", "Sem dados para a geração!"}, ""},
        {{"CONTRATO_FISCAL.0001", "CPF do Fiscal"}, "Complete para o contrato: 0035/19"},
    };
    // All eight layouts, so every check the May data raises appears in one log.
    executarConcluida({.layouts = kCadastro + kContratos});
    std::map<std::pair<QString, QString>, QString> vistos;
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView l = cdsLog.recordAt(i);
        // std::map::emplace does not replace an existing key, so each pair keeps the fix text from
        // its first row.
        const std::pair chave(l.value(QStringLiteral("erro")).toString(),
                              l.value(QStringLiteral("descricao")).toString());
        // The first row of each code and title (CONTRATO.00005 of 0020/18 comes first).
        vistos.emplace(chave, l.value(QStringLiteral("solucao")).toString());
    }
    for (const auto& [chave, solucao] : esperados) {
        SCOPED_TRACE(qPrintable(chave.first + u' ' + chave.second));
        // ASSERT ends the test on a missing key, so the operator[] below never inserts one.
        ASSERT_EQ(vistos.count(chave), 1u);
        EXPECT_EQ(vistos[chave], solucao);
    }
}

} // namespace
