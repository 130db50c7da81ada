/*
 * Checks the document export of a monthly load: the settings each export writer carries, the file
 * names the contract writer gives its documents, and the case-insensitive lookup of a file in the
 * output folder. The fixture builds on CargaDeLayouts through CRTP and loads the contracts script.
 * Its constructor sets a May 2019 load for entity 1 that writes into `saida`, and every test below
 * depends on that load being set before it runs.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "engine/TdmArqs.h"
#include "layouts/ExportaDocumentos.h"
#include "support/FixtureDb.h"

namespace {

using namespace engine;

class ExportaDocumentosTest : public cargas::CargaDeLayouts<ExportaDocumentosTest> {
public:
    // Each test has a database of its own: exporting numbers the documents.
    static constexpr const char* kScript = "tests/layouts/dados_contratos.sql";
    static constexpr bool kBancoPorTeste = true;

protected:
    ExportaDocumentosTest()
    {
        OpcoesDaCarga carga;
        carga.TipoArq = QStringLiteral("CARGA MENSAL");
        // PathXml keeps a trailing separator. The year and month set below make up the 201905 that
        // the numbered names in the tests carry after their prefix.
        carga.PathXml = saida.path() + u'/';
        carga.Mes = QStringLiteral("05");
        carga.Ano = QStringLiteral("2019");
        carga.Entidade = 1;
        carga.DTemp = QStringLiteral("20.06.2019");
        // Generation options stay at their defaults, and only these load options are passed into
        // dm.
        dm.definirCarga(OpcoesGeracao{}, carga);
    }
};

TEST_F(ExportaDocumentosTest, CadaEscritorComSeuPrefixoNumeracaoEMes)
{
    // One row per writer: its expected prefix, month, numbering mode, the mode used without a
    // counter, the counter file (empty when there is none), and whether the number is filled in.
    struct Caso {
        const char16_t* escritor;
        const char* prefixo;
        const char* mes;
        Numeracao numeracao;
        Numeracao semContador;
        const char* contador;
        bool preencher;
    };
    const std::vector<Caso> casos = {
        {u"CONTRATO", "CONT_", "05", Numeracao::ContadorAnual, Numeracao::CodigoContrato, "Contrato.xml",
         false},
        {u"CONTRATO_APOSTILAMENTO", "CONTA_", "05", Numeracao::CodigoContrato, Numeracao::NumeroDocumento, "",
         true},
        {u"CONTRATO_FISCAL", "CONTF_", "05", Numeracao::ContadorAnual, Numeracao::NumeroDocumento,
         "Contrato_Fiscal.xml", true},
        {u"PUBLICACAO_CONTRATO", "PCONT_", "05", Numeracao::ContadorAnual, Numeracao::NumeroDocumento,
         "Publicacao_Contrato.xml", true},
        {u"CONTRATO_ACOMPANHAMENTO", "CONTAC_", "05", Numeracao::ContadorAnual, Numeracao::CodigoContrato,
         "Contrato_Acompanhamento.xml", true},
        {u"PROC_LICIT_ATA_REGISTRO_PRECO", "PLICATA_", "06", Numeracao::NumeroDocumento,
         Numeracao::NumeroDocumento, "", true},
        {u"PROCESSO_LICITATORIO_DOCUMENTO", "PLICDOC_", "06", Numeracao::NumeroDocumento,
         Numeracao::NumeroDocumento, "", true},
        {u"CONVIDADO_PROC_LICIT", "CVLIC_", "06", Numeracao::ContadorMensal, Numeracao::NumeroDocumento,
         "Convidado_Proc_Licit.xml", true},
    };
    for (const Caso& c : casos) {
        // Names the writer in any failure, so a mismatch points to its row of the table.
        SCOPED_TRACE(QString::fromUtf16(c.escritor).toStdString());
        const DocumentosExportacao x = layouts::exportacaoDe(dm, c.escritor);
        EXPECT_EQ(x.prefixo, QString::fromLatin1(c.prefixo));
        EXPECT_EQ(x.mes, QString::fromLatin1(c.mes));
        EXPECT_EQ(x.numeracao, c.numeracao);
        EXPECT_EQ(x.semContador, c.semContador);
        EXPECT_EQ(x.contador, QString::fromLatin1(c.contador));
        EXPECT_EQ(x.preencherNumero, c.preencher);
    }
    // A writer that is not in the table, such as EMPENHO, raises std::out_of_range instead of
    // returning default settings.
    EXPECT_THROW((void)layouts::exportadorDe(u"EMPENHO"), std::out_of_range);
}

TEST_F(ExportaDocumentosTest, OContratoNumeraCadaArquivoPeloContador)
{
    // The rows are ordered by ID_DOC, so the numbers follow document order. The two literal
    // columns supply the document number and year under the names the writer reads.
    const ResumoExportacao resumo = layouts::exportarDocumentos(
        dm, u"CONTRATO",
        {.sql = QStringLiteral("SELECT B.NUMERO, B.TIPO, B.CHAVE, B.ID_DOC, B.TPARQDIGITAL, "
                               "'0034' AS PLICDOC_NUMERODOCUMENTO, '19' AS PLICDOC_ANODOCUMENTO "
                               "FROM DOCUMENTOS_RTF B WHERE B.CHAVE = ? ORDER BY B.ID_DOC"),
         .parametros = {db::Value(QStringLiteral("0034/19"))}});
    // Documents 101, 102 and 105 have copies; 103 has none and takes no number.
    EXPECT_EQ(resumo.nomes,
              QStringList({"CONT_201905_00008.RTF", "CONT_201905_00009.PDF", "CONT_201905_00010.PDF"}));
    // Only document 103 lacks a copy: it is counted here and left out of the names, so the numbers
    // 8 to 10 run without a gap.
    EXPECT_EQ(resumo.semArquivo, 1);
}

TEST_F(ExportaDocumentosTest, ArquivoNaPastaEmQualquerCaixa)
{
    // An empty file in lower case that the lookup must find whatever case the name is given in.
    QFile arquivo(saida.path() + QStringLiteral("/cont_201905_00001.pdf"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    struct Caso {
        const char* nome;
        bool naPasta;
    };
    // An exact name and an upper-case one are found. A different number, an empty name, and a name
    // that climbs out of the folder are not.
    const std::vector<Caso> casos = {
        {"cont_201905_00001.pdf", true},     {"CONT_201905_00001.PDF", true},
        {"CONT_201905_00002.PDF", false},    {"", false},
        {"../cont_201905_00001.pdf", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(layouts::arquivoNaPasta(dm, QString::fromLatin1(c.nome)), c.naPasta);
    }
}

} // namespace
