/*
 * Tests the monthly load of March by running it through the CargaDeLayouts fixture and inspecting
 * the XML files, copied invoice PDFs and log rows it leaves in the run's folder. Each test fills a
 * Rodada with entity, switches, optional overrides and layouts; executar turns it into load
 * options and returns the folder. Results are checked three ways: whole files against golden
 * bytes, one field per record through valoresDoCampo, and rows of the cdsLog dataset through
 * logDe. Some tests change the database first with usarBanco or executarSql, so any later run in
 * that test sees the change.
 */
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
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "CargaDeLayouts.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using namespace engine;
using cargas::lerArquivo;
using cargas::LinhaLog;

// The default layout list of a Rodada. A run with all ten must produce exactly one .XML per name,
// as MarcoComAsChavesLigadas asserts.
const QStringList kLayouts = {"EMPENHO",
                              "ANULACAO_EMPENHO",
                              "EMPENHO_OBRA_PROJETO",
                              "EMPENHO_SUBFUNCAO",
                              "LIQUIDACAO_EMPENHO",
                              "ITEM_LIQUIDACAO_EMPENHO",
                              "ITEM_LIQUIDACAO_PROC_LICIT",
                              "ANULACAO_LIQUIDACAO_EMPENHO",
                              "NOTA_FISCAL",
                              "RECIBO_PAGTO_EVENTUAL"};

// Describes one load. A default Rodada, written {}, runs entity 1 with the switches on, no
// overrides and all layouts. An empty global or periodo leaves that option as the switches set it,
// because executar only assigns non-empty strings.
struct Rodada {
    int entidade = 1;
    bool chaves = true; // the installation's compatibility switches
    QString global{};   // TratarEmpenhoGlobal, when not the switches'
    QString periodo{};  // AutorizacaoDaLiquidacaoPorPeriodo, when not the switches'
    QStringList layouts = kLayouts;
};

// The fixture passes itself to CargaDeLayouts as the template argument. kScript and
// kTabelasDoTribunal are the class-level settings given next to it.
class EmpenhosTest : public cargas::CargaDeLayouts<EmpenhosTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_empenhos.sql";
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // Runs before each test body. It writes a one-field, one-record table into the tabelas folder
    // before any load reads it.
    EmpenhosTest()
    {
        // The court's sub-element table, which the liquidation items need present.
        data::ClientDataSet subelementos;
        // The field width of 2 holds the code "01" exactly.
        subelementos.addField(data::stringField(QStringLiteral("SELDE_Codigo"), 2));
        subelementos.createDataSet();
        subelementos.append();
        subelementos.setValue(QStringLiteral("SELDE_Codigo"), QStringLiteral("01"));
        subelementos.post();
        // Saved as an XML packet under the name the load looks for in the court's tables folder.
        data::savePacket(subelementos, tabelas.filePath(QStringLiteral("SUBELEMENTO_DESPESA.xml")));
    }

    // Runs the monthly load of March the way the screen does and returns its folder. The
    // data folder is the tests' own, whose NOTAS folder holds a few invoice files.
    QString executar(const Rodada& r)
    {
        // Always a monthly load of March. The Rodada's switches go to instalacaoDiferenciada, and
        // the lambda copies r by value, so it stays valid whenever the base calls it.
        return CargaDeLayouts::executar({.carga = IndiceCarga::Mensal,
                                         .mes = 3,
                                         .entidade = r.entidade,
                                         .instalacaoDiferenciada = r.chaves,
                                         .layouts = r.layouts,
                                         .ajustar = [r](OpcoesGeracao& opcoes) {
                                             // Makes invoice files resolve under
                                             // tests/layouts/NOTAS/. NotasFiscaisESeusArquivos
                                             // rebuilds this same path to match the message that
                                             // quotes it.
                                             opcoes.PASTADADOS = testsupport::FixtureDb::sourceDir() +
                                                                 QStringLiteral("/tests/layouts/");
                                             // An empty string keeps whatever the switches chose;
                                             // only a non-empty value overrides.
                                             if (!r.global.isEmpty())
                                                 opcoes.TratarEmpenhoGlobal = r.global;
                                             if (!r.periodo.isEmpty())
                                                 opcoes.AutorizacaoDaLiquidacaoPorPeriodo = r.periodo;
                                         }});
    }

    // Runs one statement in its own transaction and commits at once. A later executar in the same
    // test therefore sees the change.
    void executarSql(const QString& sql)
    {
        db::Transaction t(conexao);
        db::Query q(t, sql);
        q.execute();
        t.commit();
    }
};

// The values of `campo` in the file, one per record ("<nulo>" for an absent attribute).
QStringList valoresDoCampo(const QString& arquivo, const QString& campo)
{
    // Records with the attribute present but empty read as "", which differs from "<nulo>"
    // (compare the MLIC_Codigo expectations below). Both lists come from the same records, so two
    // fields of one file can be paired by index.
    return cargas::valoresOuNulos(arquivo, campo);
}

QStringList arquivosXml(const QString& pasta)
{
    // Only upper-case .XML files are listed, sorted by name, so copied PDFs are not counted.
    return QDir(pasta).entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name);
}

// The full default run: each layout file must match its golden copy byte for byte, and only the
// valid invoice PDF may be copied.
TEST_F(EmpenhosTest, MarcoComAsChavesLigadas)
{
    const QString pasta = executar({});
    QStringList esperados;
    // The names are sorted so that they compare equal to the QDir::Name order of arquivosXml.
    for (const QString& layout : kLayouts)
        esperados.append(layout + QStringLiteral(".XML"));
    esperados.sort();
    // ASSERT stops the test here, so a missing or extra file is reported once instead of as many
    // golden mismatches.
    ASSERT_EQ(arquivosXml(pasta), esperados);
    for (const QString& arquivo : esperados) {
        SCOPED_TRACE(qPrintable(arquivo));
        testsupport::expectGoldenBytes(lerArquivo(pasta + arquivo),
                                       QStringLiteral("tests/golden/layouts/empenhos_03/") + arquivo);
    }
    // Only the invoice that passes every check is copied, under its stored name, byte for
    // byte; nothing is written outside the run's folder.
    EXPECT_EQ(QDir(pasta).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files),
              QStringList{QStringLiteral("NTFS0001.pdf")});
    // The source file is ntfs0001.PDF while the copy is NTFS0001.pdf. The contents match, and the
    // name comes from the stored record rather than from the file on disk.
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("NTFS0001.pdf")),
              lerArquivo(testsupport::FixtureDb::sourceDir() +
                         QStringLiteral("/tests/layouts/NOTAS/ntfs0001.PDF")));
    // "x.pdf" is the name the entry "NTFS/../x.pdf" (ANEXO.00001 in NotasFiscaisESeusArquivos)
    // would resolve to. It must appear neither in the output root nor in the run's folder.
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("x.pdf"))));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("x.pdf")));
}

// With the switches off only three layouts are run, and they are compared to a separate golden
// folder.
TEST_F(EmpenhosTest, MarcoComAsChavesDesligadas)
{
    Rodada r;
    r.chaves = false;
    r.layouts = QStringList{"EMPENHO", "ITEM_LIQUIDACAO_PROC_LICIT", "NOTA_FISCAL"};
    const QString pasta = executar(r);
    // Only the count is asserted, because the loop below names each expected file itself.
    ASSERT_EQ(arquivosXml(pasta).size(), 3);
    for (const QString& layout : r.layouts) {
        SCOPED_TRACE(qPrintable(layout));
        testsupport::expectGoldenBytes(lerArquivo(pasta + layout + QStringLiteral(".XML")),
                                       QStringLiteral("tests/golden/layouts/empenhos_03_chaves_n/") + layout +
                                           QStringLiteral(".XML"));
    }
}

// Commitment 15 has a 100.00 record and a 50.00 record in entity 1. With TratarEmpenhoGlobal "S"
// each of its records carries their sum, 100.00 + 50.00 = 150.00; with "N" each keeps its own
// value.
TEST_F(EmpenhosTest, EmpenhoGlobalSomaOsDoMesDaPropriaEntidade)
{
    struct Caso {
        const char* nome;
        int entidade;
        const char* global;
        QStringList valores; // EMP_Valor of the records of commitment 15, in file order
    };
    // Entity 0 runs every entity. The extra 70.00 record belongs to another entity and is not
    // added into entity 1's sum.
    const std::vector<Caso> casos = {
        {"global, entidade 1", 1, "S", {"150.00", "150.00"}},
        {"sem global, entidade 1", 1, "N", {"100.00", "50.00"}},
        // Every entity: each row sums its own entity's rows (the Câmara's 70.00 apart).
        {"global, todas", 0, "S", {"150.00", "70.00", "150.00"}},
        {"sem global, todas", 0, "N", {"100.00", "70.00", "50.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Rodada r;
        r.entidade = c.entidade;
        // Always "S" or "N" here, never empty, so the override is always applied.
        r.global = QString::fromLatin1(c.global);
        r.layouts = QStringList{"EMPENHO"};
        const QString arquivo = executar(r) + QStringLiteral("EMPENHO.XML");
        const QStringList numeros = valoresDoCampo(arquivo, QStringLiteral("EMP_Numero"));
        const QStringList valores = valoresDoCampo(arquivo, QStringLiteral("EMP_Valor"));
        QStringList doQuinze;
        // numeros and valores come from the same records, so index i pairs a number with its
        // value.
        for (int i = 0; i < numeros.size(); ++i) {
            if (numeros[i] == u"000015/2019")
                doQuinze.append(valores[i]);
        }
        EXPECT_EQ(doQuinze, c.valores);
    }
}

// Checks single fields of EMPENHO.XML, record by record, from the default run.
TEST_F(EmpenhosTest, CamposDoEmpenhoPorRegistro)
{
    const QString arquivo = executar({}) + QStringLiteral("EMPENHO.XML");
    // RD, the value 0, the extra-budgetary allocation and February stay out (19 to 22).
    EXPECT_EQ(
        valoresDoCampo(arquivo, QStringLiteral("EMP_Numero")),
        QStringList({"000015/2019", "000015/2019", "000016/2019", "000017/2019", "000018/2019", "000023/2019",
                     "000026/2019", "000027/2019", "000028/2019", "000029/2019", "000030/2019"}));
    // 36.22 with type 2 writes 2; 33.90 nothing; 51 its work's type (03); 39.05 without any
    // type "0"; 51 with a type of blanks nothing.
    EXPECT_EQ(
        valoresDoCampo(arquivo, QStringLiteral("EMP_TipoServicoEngenharia")),
        QStringList({"<nulo>", "<nulo>", "2", "<nulo>", "3", "0", "<nulo>", "<nulo>", "4", "4", "<nulo>"}));
    // OBRA TOMADA 04, pregao eletronico (small letters) 08, the register's 05 over PREGAO
    // ELETRONICO; a basis "0" carries no process.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MLIC_Codigo")),
              QStringList({"13", "13", "04", "08", "05", "", "", "", "", "", ""}));
    // Only the first five records carry a bid process; the rest leave it empty, as their
    // MLIC_Codigo shows.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("PLIC_Numero")).mid(0, 5),
              QStringList({"00000000012/2018", "00000000012/2018", "00000000013/2019", "00000000014/2019",
                           "00000000012/2017"}));
    // The letter of CONC_TIPO leaves the attribute out.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONC_Tipo")).value(2), "<nulo>");
    // Only the first four records are asserted; the rest are left to the golden comparison.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("EMP_InstrumentoContrato")).mid(0, 4),
              QStringList({"3", "3", "1", "3"}));
    // Only the first record, commitment 15, has an agreement number asserted.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("CONV_Numero")).value(0), "00000000003/2019");
}

// Adds a second register of bid 12, whose modality is 06, and checks how the rows multiply and in
// what order they come.
TEST_F(EmpenhosTest, LicitacaoDeDoisRegistrosDoMesmoNumeroNaOrdemDaModalidade)
{
    // Bid 12 registered a second time, written with zeros and with the court's modality 06:
    // each commitment of number 12 gives a row for each register, the one with a modality
    // first, whatever order the engine gives rows of equal keys.
    usarBanco(QStringLiteral("INSERT INTO CADLICITACAO (NUMLIC, LICITACAO, NLICITACAO) "
                             "VALUES ('L12Z', 'PREGÃO 000012/2018', '000012');\n"
                             "INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, ESPECIETCE) "
                             "VALUES ('L12Z', 1, '000012/18', 'PREGAO', '06');\n"));
    // The run comes after the inserts, so the extra bid register is part of the data it reads.
    const QString arquivo = executar({}) + QStringLiteral("EMPENHO.XML");
    // Commitment 15's two records become four (two records × two bid registers), which moves
    // commitment 16 from third to fifth place.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("EMP_Numero")).mid(0, 5),
              QStringList({"000015/2019", "000015/2019", "000015/2019", "000015/2019", "000016/2019"}));
    // The rows group by date first: the two of 05/03 come before the two of 20/03.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("EMP_Data")).mid(0, 4),
              QStringList({"05/03/2019", "05/03/2019", "20/03/2019", "20/03/2019"}));
    // Within each date the register with modality 06 comes before the one with 13, which checks
    // the stated order for rows of equal keys.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("MLIC_Codigo")).mid(0, 5),
              QStringList({"06", "13", "06", "13", "04"}));
}

// Checks the exact rows each writer logs with the switches off: code, type, record line and
// message, file by file and in order.
TEST_F(EmpenhosTest, LogDosEscritores)
{
    // These texts must match the writer character for character, including the double spaces.
    const char* kEngenharia00001 = "O Campo ILIQ_TipoServicoEngenharia é Obrigatório informar quando o "
                                   "Elemento for 51, independentemente do "
                                   "SubElemento ou  o Elemento for 36 e SubElementos for 06 ou 22 ou o "
                                   "Elemento for 39 e SubElementos for 05 "
                                   "ou 16 ou 21.";
    const char* kEngenharia00002 =
        "Para o Elemento e SubElemento Escolhido o Campo ILIQ_TipoServicoEngenharia (Tipo de Serviço "
        "Engenharia) "
        "não pode ser 04. OBSERVAÇÃO IMPORTANTE: Somente preencher este campo com o tipo 04 (Outros "
        "Serviços) "
        "quando o Elemento for 36 e o SubElemento for 22 ou  o Elemento for 39 e o SubElemento for 16. (vide "
        "layout Aplic)";
    Rodada r;
    r.chaves = false;
    (void)executar(r);
    struct Caso {
        const char* arquivo;
        std::vector<LinhaLog> linhas;
    };
    // Builds a LinhaLog from UTF-8 literals in the order code, type, line, message, so accented
    // text compares equal.
    const auto L = [](const char* erro, const char* tipo, int linha, const char* problema) {
        return LinhaLog{QString::fromUtf8(erro), QString::fromUtf8(tipo), linha, QString::fromUtf8(problema)};
    };
    // An empty list, as for EMPENHO_SUBFUNCAO, asserts that the writer logged nothing. NOTA_FISCAL
    // is left out here because NotasFiscaisESeusArquivos checks it.
    const std::vector<Caso> casos = {
        {"EMPENHO",
         {L("CONVERSAO.00001", "E", 3,
            "O valor \"A\" do campo CONC_Tipo do layout EMPENHO não é um número inteiro; o campo foi gerado "
            "sem "
            "valor."),
          L("EMPENHO.00001", "E", 6, "Histórico do Empenho não Informado (Empenho: 23)"),
          L("EMPENHO.00002", "E", 6,
            "Tipo do Fundamento de Compra Direta \"0\" do Empenho não Informado ou esta inválida. (Empenho: "
            "23)"),
          L("EMPENHO.00003", "E", 6,
            "Tipo de Assistência Social \"\" do Empenho não Informado ou esta inválida. (Empenho: 23)")}},
        {"ANULACAO_EMPENHO",
         {L("ANULACAO_EMPENHO.00001", "E", 2,
            "Histórico do Empenho de Anulação não pode ser vazio (Empenho: 000015/2019)")}},
        {"EMPENHO_OBRA_PROJETO",
         {L("EMPENHO_OBRA_PROJETO.00001", "E", 1,
            "O conteúdo do GEOOBRAS está em branco para o código da obra: 2")}},
        {"EMPENHO_SUBFUNCAO", {}},
        {"LIQUIDACAO_EMPENHO",
         {L("LIQUIDACAO_EMPENHO.00004", "E", 2,
            "Matrícula do Responsável pelo Atesto da Liquidação não Informado. Empresa/Orgao/Unidade: "
            "1/02/01 "
            "EMP: 16"),
          L("LIQUIDACAO_EMPENHO.00003", "E", 3,
            "Matrícula do Responsável pela Liquidação não Informado. Empresa/Orgao/Unidade: 1/03/02 EMP: "
            "17")}},
        {"ITEM_LIQUIDACAO_EMPENHO",
         {L("ITEM_LIQUIDACAO_EMPENHO.00002", "E", 4, kEngenharia00002),
          L("ITEM_LIQUIDACAO_EMPENHO.00001", "E", 6, kEngenharia00001),
          L("ITEM_LIQUIDACAO_EMPENHO.00002", "E", 12, kEngenharia00002)}},
        {"ITEM_LIQUIDACAO_PROC_LICIT",
         {L("ITEM_LIQUIDACAO_PROC_LICIT.00001", "A", 0,
            "Código do Material ou Serviço do TCE não informado para o produto P004 Emp: 15"),
          L("ITEM_LIQUIDACAO_PROC_LICIT.00003", "A", 0,
            "Unidade de Medida do TCE deve ser somente numérico para o produto P004 Emp: 15"),
          L("ITEM_LIQUIDACAO_PROC_LICIT.00002", "A", 0,
            "Unidade de Medida do TCE não informado para o produto P006 Emp: 15")}},
        {"ANULACAO_LIQUIDACAO_EMPENHO",
         {L("ANULACAO_LIQUIDACAO_EMPENHO.00001", "E", 0,
            "Histórico da Anulação de Liquidação do Empenho não pode ser vazio (Empenho: 000029/2019, "
            "Liquidação "
            "de Anulação: 000002/2019)")}},
        {"RECIBO_PAGTO_EVENTUAL",
         {L("RECIBO_PAGTO_EVENTUAL.00001", "A", 1,
            "Data de Emissão do Recibo: REC0000001 é Obrigatório (Empenho: 15/2019)"),
          L("RECIBO_PAGTO_EVENTUAL.00002", "A", 2,
            "Verifique o Ano da Data de Emissão (20/12/2018) do Recibo (REC0000002) na Liquidação do "
            "Empenho: "
            "28/2019)")}},
    };
    // The expected rows add up to 4+1+1+0+2+3+3+1+2 = 17. With the six invoice rows the log must
    // hold 23, so no other writer may log anything.
    int total = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // Compares the whole vector, so both the order and the count of rows for each layout are
        // fixed.
        EXPECT_EQ(logDe(QString::fromLatin1(c.arquivo)), c.linhas);
        total += int(c.linhas.size());
    }
    // and the six rows of the invoices, checked on their own below.
    EXPECT_EQ(cdsLog.recordCount(), total + 6);
}

// Checks the title and the fix-location text stored with each log code, one row per distinct code.
TEST_F(EmpenhosTest, TituloESolucaoDeCadaCodigo)
{
    // Every check of these writers, with the title and the place where the user fixes it.
    struct Texto {
        const char* descricao;
        const char* solucao;
    };
    // Shared by all five NOTA_FISCAL codes and by ANEXO.00001.
    const char* kPdf = "Módulo Contas > Despesa > Liquidação > Numero das Notas Fiscais";
    const char* kEmpenho = "Módulo Contas > Despesa > 1 - Empenho";
    // 22 codes in all. Some solutions carry record data, such as the commitment named in
    // ITEM_LIQUIDACAO_EMPENHO, so they hold only for the first row logged with that code.
    const std::map<QString, Texto> esperados = {
        {"CONVERSAO.00001", {"Conversão de Valor", "Corrija o valor no cadastro de origem do registro."}},
        {"EMPENHO.00001", {"Histórico do Empenho", kEmpenho}},
        {"EMPENHO.00002", {"Tipo do Fundamento", kEmpenho}},
        {"EMPENHO.00003",
         {"Tipo do Fundamento",
          "Módulo Contas > Despesa > 1 - Empenho \r\rREGRA: O conteúdo do campo deverá "
          "estar preenchido com \"1...3\", quando o conteúdo do campo \"FN_Codigo\" for "
          "\"08\""}},
        {"ANULACAO_EMPENHO.00001", {"Histórico do Empenho", kEmpenho}},
        {"EMPENHO_OBRA_PROJETO.00001",
         {"Conteúdo do Campo",
          "Módulo Contas > Cadastros Auxiliares > Obras, indique Aba Inicio e complete o código GeoObras."}},
        {"LIQUIDACAO_EMPENHO.00003",
         {"Responsável pela Liquidação",
          "Módulo Contas > Cadastro Auxiliares > 10 - Autorizador de Despesa da Unidade Orçamentária"}},
        // The attesting person's row names the supplier to fix (none here).
        {"LIQUIDACAO_EMPENHO.00004",
         {"Responsável pelo Atesto",
          "Módulo Contas > Cadastro Auxiliares > 3 - Fornecedores, informar Matricula do fornecedor: "}},
        {"ITEM_LIQUIDACAO_EMPENHO.00001",
         {"ILIQ_TipoServicoEngenharia",
          " => Empenho: 000030/2019 - Elemento: 51 - SubElemento: 00 - Tipo de Obra: "}},
        {"ITEM_LIQUIDACAO_EMPENHO.00002",
         {"Elemento e SubElemento",
          " => Empenho: 000028/2019 - Elemento: 39 - SubElemento: 05 - Tipo de Obra: 4"}},
        {"ITEM_LIQUIDACAO_PROC_LICIT.00001",
         {"Código do Material no TCE", "Completar em Configurações > Materiais."}},
        {"ITEM_LIQUIDACAO_PROC_LICIT.00002",
         {"Unidade de Medida no TCE", "Completar em Configurações > Materiais."}},
        {"ITEM_LIQUIDACAO_PROC_LICIT.00003",
         {"Unidade de Medida no TCE", "Atualizar em Configurações > Materiais."}},
        {"ANULACAO_LIQUIDACAO_EMPENHO.00001",
         {"Histórico da Anulação", "Módulo Contas > Despesa > 2 - Liquidação"}},
        {"NOTA_FISCAL.00001", {"Número da NF-e", "Módulo Contas > Liquidação "}},
        {"NOTA_FISCAL.00002", {"Arquivo PDF", kPdf}},
        {"NOTA_FISCAL.00003", {"Arquivo PDF", kPdf}},
        {"NOTA_FISCAL.00004", {"Arquivo PDF", kPdf}},
        {"NOTA_FISCAL.00005", {"Data da Nota Fiscal", kPdf}},
        {"ANEXO.00001", {"Arquivo Digital", kPdf}},
        {"RECIBO_PAGTO_EVENTUAL.00001",
         {"Data de Emissão do Recibo", "Módulo Contas > Liquidação > Notas Fiscais"}},
        {"RECIBO_PAGTO_EVENTUAL.00002",
         {"Data de Emissão do Recibo", "Módulo Contas > Liquidação > Notas Fiscais"}},
    };
    Rodada r;
    r.chaves = false;
    (void)executar(r);
    std::map<QString, std::pair<QString, QString>> vistos;
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView l = cdsLog.recordAt(i);
        const QString erro = l.value(QStringLiteral("erro")).toString();
        if (vistos.count(erro) == 0)
            vistos[erro] = {l.value(QStringLiteral("descricao")).toString(),
                            l.value(QStringLiteral("solucao")).toString()};
    }
    // Equal sizes, together with every expected code being present, make the two sets of codes
    // identical.
    EXPECT_EQ(vistos.size(), esperados.size());
    for (const auto& [erro, texto] : esperados) {
        SCOPED_TRACE(qPrintable(erro));
        // Guards vistos[erro] below, which would otherwise insert an empty entry. A failure here
        // ends the whole test, not just this code.
        ASSERT_EQ(vistos.count(erro), 1u);
        EXPECT_EQ(vistos[erro].first, QString::fromUtf8(texto.descricao));
        EXPECT_EQ(vistos[erro].second, QString::fromUtf8(texto.solucao));
    }
}

// The officer written to PESS_Matricula depends on the MATR_RESP_LIQ setting and on the per-period
// option. Commitment 17 is in a unit with no authoriser.
TEST_F(EmpenhosTest, ResponsavelPelaLiquidacao)
{
    struct Caso {
        const char* nome;
        const char* configuracao;   // MATR_RESP_LIQ
        const char* periodo;        // AutorizacaoDaLiquidacaoPorPeriodo
        const char* primeira;       // PESS_Matricula of commitment 15's first liquidation
        const char* semAutorizador; // and of commitment 17's (a unit without authoriser)
    };
    const std::vector<Caso> casos = {
        // The first of the unit's two authorisers by registration; ten zeros without one.
        {"autorizador da unidade", "T", "N", "0000005566", "0000000000"},
        {"usuário que lançou", "U", "N", "0000000777", "0000000777"},
        {"ordenador do período", "T", "S", "0000003344", "0000000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The setting stays in the database until the next case overwrites it, so each case sets
        // its own value first.
        executarSql(QStringLiteral("UPDATE CONFIG_KORV SET VALOR = '%1' WHERE PARAMETRO = 'MATR_RESP_LIQ'")
                        .arg(QString::fromLatin1(c.configuracao)));
        Rodada r;
        r.chaves = false;
        r.periodo = QString::fromLatin1(c.periodo);
        r.layouts = QStringList{"LIQUIDACAO_EMPENHO"};
        const QString arquivo = executar(r) + QStringLiteral("LIQUIDACAO_EMPENHO.XML");
        const QStringList numeros = valoresDoCampo(arquivo, QStringLiteral("EMP_Numero"));
        const QStringList matriculas = valoresDoCampo(arquivo, QStringLiteral("PESS_Matricula"));
        // The liquidation file holds nine records in every case.
        ASSERT_EQ(numeros.size(), 9);
        // indexOf finds the first record of the commitment. If the number is missing, value(-1)
        // returns an empty string and the check fails instead of reading out of range.
        EXPECT_EQ(matriculas.value(int(numeros.indexOf(QStringLiteral("000015/2019")))), c.primeira);
        EXPECT_EQ(matriculas.value(int(numeros.indexOf(QStringLiteral("000017/2019")))), c.semAutorizador);
    }
    // Leaves the parameter at 'T', the value used by the first and third cases.
    executarSql(QStringLiteral("UPDATE CONFIG_KORV SET VALOR = 'T' WHERE PARAMETRO = 'MATR_RESP_LIQ'"));
}

// With the per-period option on, each liquidation without an officer for its period logs
// LIQUIDACAO_EMPENHO.00003.
TEST_F(EmpenhosTest, PeriodoSemOrdenadorRegistraOErro)
{
    Rodada r;
    r.chaves = false;
    r.periodo = QStringLiteral("S");
    r.layouts = QStringList{"LIQUIDACAO_EMPENHO"};
    (void)executar(r);
    int semResponsavel = 0;
    for (const LinhaLog& l : logDe(QStringLiteral("LIQUIDACAO_EMPENHO"))) {
        // Element 0 of a LinhaLog is the code.
        if (std::get<0>(l) == u"LIQUIDACAO_EMPENHO.00003")
            ++semResponsavel;
    }
    // Only the two liquidations of commitment 15/1 and 15's sibling of period 1 have an officer.
    EXPECT_EQ(semResponsavel, 7);
}

// Checks the annulment item of commitment 16 and the engineering-type log codes of
// ITEM_LIQUIDACAO_EMPENHO.XML.
TEST_F(EmpenhosTest, ItensDaLiquidacao)
{
    const QString arquivo = executar({}) + QStringLiteral("ITEM_LIQUIDACAO_EMPENHO.XML");
    // Reads the written file back as a dataset, so fields are read by name per record.
    const data::ClientDataSet cds = data::loadPacket(arquivo);
    bool achouAnulacao = false;
    for (int i = 0; i < cds.recordCount(); ++i) {
        const data::RecordView r = cds.recordAt(i);
        // A release type of "1" on commitment 16 marks the row this test treats as the annulment.
        if (r.value(QStringLiteral("ILIQ_TipoLancamento")).toString() == u"1" &&
            r.value(QStringLiteral("EMP_Numero")).toString() == u"000016/2019") {
            achouAnulacao = true;
            EXPECT_EQ(r.value(QStringLiteral("LIQ_Numero")).toString(), "000003/2019");
            EXPECT_EQ(r.value(QStringLiteral("ILIQ_Valor")).toString(), "80.00");
        }
    }
    // Fails if no record matched, so the field checks inside the loop cannot pass vacuously.
    EXPECT_TRUE(achouAnulacao);
    const std::vector<LinhaLog> log = logDe(QStringLiteral("ITEM_LIQUIDACAO_EMPENHO"));
    // In date order: 39.05 with type 4 logs .00002 (its liquidation of the 13th and its
    // receipt of the 29th), 39.16 nothing, 51 with a blank type .00001.
    std::vector<QString> codigos;
    // Only the codes are compared; LogDosEscritores checks the lines and messages.
    for (const LinhaLog& l : log)
        codigos.push_back(std::get<0>(l));
    EXPECT_EQ(codigos, (std::vector<QString>{"ITEM_LIQUIDACAO_EMPENHO.00002", "ITEM_LIQUIDACAO_EMPENHO.00001",
                                             "ITEM_LIQUIDACAO_EMPENHO.00002"}));
}

// Worked values: 7.50 / 1 = 7.5000; 10.00 / 3 = 3.3333 at four places; quantity 0 gives a unit
// value of 0.0000 with a total of 5.00; 25.00 / 5 = 5.0000.
TEST_F(EmpenhosTest, ItensDeProcessoLicitatorioSomados)
{
    const QString arquivo = executar({}) + QStringLiteral("ITEM_LIQUIDACAO_PROC_LICIT.XML");
    // P001 twice becomes one record (item 7 of the bid, by the purchase order); P004 (item 2)
    // is written with its checks; P005's unit value rounds to four places; P006's
    // quantities cancel out, so its unit value is 0. The bid of 2017 and the commitment
    // without bid are not written.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("IPLIC_NumeroItem")), QStringList({"2", "3", "4", "7"}));
    // Item 4's quantities sum to zero, which is why its unit value below is also zero.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("ILIQPLIC_Quantidade")),
              QStringList({"1.0000", "3.0000", "0.0000", "5.0000"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("ILIQPLIC_ValorUnitario")),
              QStringList({"7.5000", "3.3333", "0.0000", "5.0000"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("ILIQPLIC_ValorTotal")),
              QStringList({"7.50", "10.00", "5.00", "25.00"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("PLIC_Numero")),
              QStringList(4, QStringLiteral("00000000012/2018")));
    // Items 2 and 4 have no supplier unit, so the attribute is absent rather than empty.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("UNDFRN_Codigo")),
              QStringList({"<nulo>", "12", "<nulo>", "12"}));
}

// Each invoice record that fails a check logs one row, in record order, with the default run.
TEST_F(EmpenhosTest, NotasFiscaisESeusArquivos)
{
    (void)executar({});
    const auto L = [](const char* erro, const char* tipo, int linha, const char* problema) {
        return LinhaLog{QString::fromUtf8(erro), QString::fromUtf8(tipo), linha, QString::fromUtf8(problema)};
    };
    // Must equal PASTADADOS plus "NOTAS/", because the NOTA_FISCAL.00004 message quotes the full
    // path it looked in.
    const QString notas = testsupport::FixtureDb::sourceDir() + QStringLiteral("/tests/layouts/NOTAS/");
    EXPECT_EQ(
        logDe(QStringLiteral("NOTA_FISCAL")),
        (std::vector<LinhaLog>{
            L("NOTA_FISCAL.00003", "A", 2,
              "Nome do Arquivo PDF da Nota Fiscal não esta de acordo com o Layout do TCE-MT (Empenho/Nº da "
              "NF: 15/000000000124)"),
            L("NOTA_FISCAL.00001", "E", 3, "Número da NF-e não pode ser vazio (Empenho n.º 16/Liq: 3)"),
            L("NOTA_FISCAL.00005", "A", 4, "Data da Nota Fiscal não pode ser vazia (Empenho n.º 16)"),
            L("ANEXO.00001", "E", 5,
              "Nome do Arquivo Digital \"NTFS/../x.pdf\" inválido: o arquivo ficaria fora da pasta da carga "
              "e "
              "não foi exportado."),
            L("NOTA_FISCAL.00004", "A", 6,
              qPrintable(
                  QStringLiteral("Não foi encontrado no Caminho \"%1NTFS0009.pdf\" o Arquivo PDF da Nota "
                                 "Fiscal. (Empenho/Nº da NF: 17/000000000301)")
                      .arg(notas))),
            L("NOTA_FISCAL.00002", "A", 7,
              "Arquivo PDF da Nota Fiscal não foi informado (Empenho/Liq/Nº da NF: 17/1/000000000302)"),
        }));
}

TEST_F(EmpenhosTest, CopiaDeNotaQueFalhaViraAdvertencia)
{
    // Designated initialisation keeps every other field at its default: entity 1, switches on, no
    // overrides.
    const Rodada r{.layouts = {"NOTA_FISCAL"}};
    // The first run copies NTFS0001.pdf so that the test can replace it with a folder.
    const QString pasta = executar(r);
    // A folder of the invoice's name where its copy goes: the copy cannot be written.
    ASSERT_TRUE(QFile::remove(pasta + QStringLiteral("NTFS0001.pdf")));
    ASSERT_TRUE(QDir(pasta).mkdir(QStringLiteral("NTFS0001.pdf")));
    (void)executar(r);
    const std::vector<LinhaLog> log = logDe(QStringLiteral("NOTA_FISCAL"));
    // Guards front() on an empty vector.
    ASSERT_FALSE(log.empty());
    // A failed copy is logged as NOTA_FISCAL.00006 with type "A", quoting the source path, and the
    // run still writes the XML.
    EXPECT_EQ(
        log.front(),
        LinhaLog(
            "NOTA_FISCAL.00006", "A", 1,
            QStringLiteral("Não foi possível copiar o Arquivo PDF da Nota Fiscal \"%1NTFS0001.pdf\" para a "
                           "pasta da carga. (Empenho/Nº da NF: 15/000000000123)")
                .arg(testsupport::FixtureDb::sourceDir() + QStringLiteral("/tests/layouts/NOTAS/"))));
    // The record keeps the stored name.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("NOTA_FISCAL.XML"), QStringLiteral("NTFSC_NomeArqPDF"))
                  .value(0),
              "NTFS0001.pdf");
}

TEST_F(EmpenhosTest, RecibosSoParaUmaEntidade)
{
    Rodada r;
    // Entity 0 runs every entity, and then no receipt file is written at all.
    r.entidade = 0;
    r.layouts = QStringList{"RECIBO_PAGTO_EVENTUAL"};
    const QString pasta = executar(r);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("RECIBO_PAGTO_EVENTUAL.XML")));

    // With a default entity of 1 the file exists and holds two receipts.
    const QString arquivo =
        executar({.layouts = {"RECIBO_PAGTO_EVENTUAL"}}) + QStringLiteral("RECIBO_PAGTO_EVENTUAL.XML");
    // The receipt without an issue date is written as "00/00/0000" and logged as
    // RECIBO_PAGTO_EVENTUAL.00001. The 2018 date is written as stored, with the .00002 warning.
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("RCPGTOEV_DataEmissao")),
              QStringList({"00/00/0000", "20/12/2018"}));
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("RCPGTOEV_Descricao")),
              QStringList({"MATERIAL DE CONSUMO - EXPEDIENTE", "SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA"}));
}

} // namespace
