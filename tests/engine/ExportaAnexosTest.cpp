/*
 * Tests the export of digital attachments: naming and numbering contract documents from the
 * yearly, monthly or dated counters in PR_SEQGERENCIA, writing their bytes to the output folder,
 * storing the names back in DOCUMENTOS_RTF, and refusing names that leave the folder. The fixture
 * loads a test database, points the run's output at a temporary folder for March 2019 and gives
 * the engine an empty log dataset. Each test changes the rows it needs and reads results back
 * through one-value queries. The free functions that build names and paths are tested alone.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "CargaDeTeste.h"
#include "engine/ExportaAnexos.h"
#include "engine/TdmArqs.h"
#include "ProgressoGravado.h"
#include "support/FixtureDb.h"

namespace {

using namespace engine;

// The contract writer's document list of March, in the order of the contract code.
constexpr const char* kListaContratos =
    "SELECT D.NUMERO, D.TIPO, D.CHAVE, COALESCE(SUBSTRING(C.CODIGO FROM 1 FOR 4), 'INEXISTENTE') "
    "AS PLICDOC_NumeroDocumento, SUBSTRING(C.CODIGO FROM 6 FOR 2) AS PLICDOC_AnoDocumento, D.ID_DOC, "
    "D.TPARQDIGITAL FROM DOCUMENTOS_RTF D INNER JOIN CONTRATOS C ON C.CODIGO = D.CHAVE "
    "WHERE EXTRACT(MONTH FROM D.DATADOC) = 3 ORDER BY D.CHAVE, D.ID_DOC";

class ExportaAnexosTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not in initializer-list order, so the database,
    // folder, connection and datasets all exist before dm takes its references to them.
    ExportaAnexosTest()
        : banco({QStringLiteral("tests/engine/dados_tela.sql")}),
          dm(conexao, cdsLog, cdsHash, progresso, QString())
    {
        // The connection opens only after banco has loaded dados_tela.sql into its database.
        conexao.open(banco.params());
        // The log dataset gets the engine's own log columns, so tests can count and read the rows
        // the engine adds.
        for (const data::FieldDef& campo : TdmArqs::camposLog())
            cdsLog.addField(campo);
        cdsLog.createDataSet();
        cdsLog.setLogChanges(false);
        // Output goes to the temporary folder, with the separator at its end, for March 2019. Arq
        // is the file name the engine puts into its log rows.
        mudarCarga(dm, &OpcoesDaCarga::PathXml, saida.path() + u'/');
        mudarCarga(dm, &OpcoesDaCarga::Ano, QStringLiteral("2019"));
        mudarCarga(dm, &OpcoesDaCarga::Mes, QStringLiteral("03"));
        dm.Arq = QStringLiteral("CONTRATO");
    }

    QString valor(const QString& sql)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        q.execute();
        if (!q.next())
            return QStringLiteral("<none>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }

    // Each call reads the list anew in its own committed read-only transaction.
    data::ClientDataSet lista()
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        data::ClientDataSet cds;
        cds.openFromQuery(t, QString::fromLatin1(kListaContratos));
        t.commit();
        return cds;
    }

    // Lists files only, sorted by name, so expectations give names alphabetically rather than in
    // export order.
    QStringList arquivos() const { return QDir(saida.path()).entryList(QDir::Files, QDir::Name); }

    // Contract settings: documents are numbered by the yearly counter of Contrato.xml, or by the
    // contract code when that counter has no row. With preencherNumero false, a contract-code
    // number shorter than five characters is kept as it is.
    DocumentosExportacao contratos() const
    {
        return {.prefixo = QStringLiteral("CONT_"),
                .mes = QStringLiteral("03"),
                .numeracao = Numeracao::ContadorAnual,
                .semContador = Numeracao::CodigoContrato,
                .contador = QStringLiteral("Contrato.xml"),
                .preencherNumero = false};
    }

    testsupport::FixtureDb banco;
    QTemporaryDir saida;
    db::Connection conexao;
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    enginetest::ProgressoGravado progresso;
    TdmArqs dm;
};

// Each exported document draws the next yearly number after ULTSEQ 40. The document without a file
// draws none, so three files take 41 to 43.
TEST_F(ExportaAnexosTest, CounterAtFortyNumbersThreeDocumentsFortyOneToFortyThree)
{
    conexao.executeImmediate(
        QStringLiteral("UPDATE PR_SEQGERENCIA SET ULTSEQ = 40 WHERE TABELA = 'Contrato.xml'"));
    ExportaAnexos anexos(dm, QStringLiteral("Contratos"));
    data::ClientDataSet docs = lista();

    const ResumoExportacao resumo = anexos.exportarDocumentos(docs, contratos());

    EXPECT_EQ(resumo.exportados, 3);
    // semArquivo counts the document that was skipped; it is not counted among the exported ones.
    EXPECT_EQ(resumo.semArquivo, 1);
    // Order of the list: 0007/18, 0012/19, 0030/19 (its document without a file is skipped).
    EXPECT_EQ(arquivos(),
              QStringList({"CONT_201903_00041.pdf", "CONT_201903_00042.PDF", "CONT_201903_00043.PDF"}));
    // The counter row is written back with the last number drawn, not with one per listed
    // document.
    EXPECT_EQ(valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = 'Contrato.xml'"), "43");
    // Each exported document's row stores the name its file was written under, with the extension
    // in the case stored for that document.
    EXPECT_EQ(valor("SELECT NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 102"),
              "CONT_201903_00041.pdf");
    EXPECT_EQ(valor("SELECT NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 104"),
              "CONT_201903_00043.PDF");
    // The document without a file keeps its old name and took no number.
    EXPECT_EQ(valor("SELECT NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 103"),
              "CONT_201902_00003.PDF");
    // The file holds the bytes the fixture gives that document.
    QFile f(saida.filePath(QStringLiteral("CONT_201903_00042.PDF")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4\n1"));
}

// With no counter rows the contract code names the files: 0007 of year 18, exported in 2019, gives
// 18007. 0012 and 0030 of year 19, the run's year, give 00012 and 00030, and 18007 sorts last.
TEST_F(ExportaAnexosTest, WithoutCounterTheContractCodeNamesTheFiles)
{
    conexao.executeImmediate(QStringLiteral("DELETE FROM PR_SEQGERENCIA"));
    ExportaAnexos anexos(dm, QStringLiteral("Contratos"));
    data::ClientDataSet docs = lista();
    (void)anexos.exportarDocumentos(docs, contratos());
    EXPECT_EQ(arquivos(),
              QStringList({"CONT_201903_00012.PDF", "CONT_201903_00030.PDF", "CONT_201903_18007.pdf"}));
    // No counter row is made by the yearly numbering.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PR_SEQGERENCIA"), "0");
}

TEST_F(ExportaAnexosTest, OnlyTheContractWriterKeepsAShortNumberUnpadded)
{
    // A contract code without its year gives a three-digit number by the contract-code rule.
    conexao.executeImmediate(QStringLiteral("DELETE FROM PR_SEQGERENCIA"));
    // Only document 101 (contract 0012/19) remains. Contract 0045 is added without a year part, so
    // the list's year column is empty for it.
    conexao.executeImmediate(QStringLiteral("DELETE FROM DOCUMENTOS_RTF WHERE ID_DOC <> 101"));
    conexao.executeImmediate(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, EMPRESA) VALUES ('0045', 1)"));
    conexao.executeImmediate(QStringLiteral(
        "INSERT INTO DOCUMENTOS_RTF (CODIGO, ID_DOC, NUMERO, TIPO, CHAVE, DATADOC, TPARQDIGITAL, ARQDIGITAL) "
        "VALUES (105, 105, 5, 1, '0045', '2019-03-09', 'PDF', x'25504446')"));
    ExportaAnexos anexos(dm, QString());

    data::ClientDataSet docs = lista();
    (void)anexos.exportarDocumentos(docs, contratos());
    // Unpadded, the contract-code number of 0045 without a year stays three characters: 045.
    EXPECT_EQ(arquivos(), QStringList({"CONT_201903_00012.PDF", "CONT_201903_045.PDF"}));

    // The same list and numbering, with another prefix and counter table and with padding on, so
    // 045 becomes 00045.
    DocumentosExportacao acompanhamento = contratos();
    acompanhamento.prefixo = QStringLiteral("CONTAC_");
    acompanhamento.contador = QStringLiteral("Contrato_Acompanhamento.xml");
    acompanhamento.preencherNumero = true;
    data::ClientDataSet docs2 = lista();
    (void)anexos.exportarDocumentos(docs2, acompanhamento);
    EXPECT_TRUE(arquivos().contains(QStringLiteral("CONTAC_201903_00045.PDF")));
    // The second export overwrites the stored name of document 105 with the new one.
    EXPECT_EQ(valor("SELECT NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 105"),
              "CONTAC_201903_00045.PDF");
}

// numerarDocumentosDatados numbers the rows in the dataset's own order, starting from the base
// given. With base 4, document 102 (first under ID_DOC DESC) gets 5 and 101 gets 6, and the last
// number, 6, is returned.
TEST_F(ExportaAnexosTest, DatedDocumentsAreNumberedFromTheBaseInTheirOrder)
{
    data::ClientDataSet fonte;
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        fonte.openFromQuery(t, QStringLiteral("SELECT NUMERO, TIPO, CHAVE FROM DOCUMENTOS_RTF "
                                              "WHERE ID_DOC IN (102, 101) ORDER BY ID_DOC DESC"));
        t.commit();
    }
    ExportaAnexos anexos(dm, QString());
    EXPECT_EQ(anexos.numerarDocumentosDatados(fonte, 4), 6);
    // Afterwards the dataset's cursor is back on its first record.
    EXPECT_EQ(fonte.recNo(), 1);
    EXPECT_EQ(valor("SELECT NUMERODOCUMENTO_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 102"), "5");
    EXPECT_EQ(valor("SELECT NUMERODOCUMENTO_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 101"), "6");
    // Documents outside the dataset keep their number column untouched.
    EXPECT_EQ(valor("SELECT NUMERODOCUMENTO_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 104"), "<null>");
}

TEST_F(ExportaAnexosTest, EmptyCounterStartsAtOne)
{
    // A NULL ULTSEQ counts as zero, so the first draw gives 1. Each draw saves its number, so the
    // next gives 2.
    conexao.executeImmediate(
        QStringLiteral("UPDATE PR_SEQGERENCIA SET ULTSEQ = NULL WHERE TABELA = 'Contrato.xml'"));
    ExportaAnexos anexos(dm, QString());
    EXPECT_EQ(anexos.sacarContadorAnual(QStringLiteral("Contrato.xml")), 1);
    EXPECT_EQ(anexos.sacarContadorAnual(QStringLiteral("Contrato.xml")), 2);
    // A yearly counter without a row gives no number, and the draw creates no row.
    EXPECT_EQ(anexos.sacarContadorAnual(QStringLiteral("Contrato_Fiscal.xml")), std::nullopt);
}

// The first draw creates a monthly counter row, and each month keeps its own sequence: May reaches
// 2 while June starts at 1.
TEST_F(ExportaAnexosTest, MonthlyCounterIsCreatedAtTheFirstDocument)
{
    ExportaAnexos anexos(dm, QString());
    EXPECT_EQ(anexos.sacarContadorMensal(QStringLiteral("Convidado_Proc_Licit.xml"), QStringLiteral("05")),
              1);
    EXPECT_EQ(anexos.sacarContadorMensal(QStringLiteral("Convidado_Proc_Licit.xml"), QStringLiteral("05")),
              2);
    EXPECT_EQ(anexos.sacarContadorMensal(QStringLiteral("Convidado_Proc_Licit.xml"), QStringLiteral("06")),
              1);
    EXPECT_EQ(
        valor("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = 'Convidado_Proc_Licit.xml' AND MES = '05'"),
        "2");
}

// The base for a date is the number saved at the latest date strictly before it, or 0 when there
// is none.
TEST_F(ExportaAnexosTest, DatedNumberingStartsFromTheLastEarlierDate)
{
    ExportaAnexos anexos(dm, QString());
    const QString tabela = QStringLiteral("PROCESSO_LICITATORIO_DOCUMENTO.XML");
    EXPECT_EQ(anexos.baseNumeracaoDatada(QDate(2019, 5, 20), tabela), 0);
    anexos.gravarNumeracaoDatada(QDate(2019, 5, 20), tabela, 3);
    anexos.gravarNumeracaoDatada(QDate(2019, 5, 20), tabela, 4); // the same date again replaces its row
    // A date's own row does not count for that date, so the base stays 0 after saving 4 on 20 May.
    EXPECT_EQ(anexos.baseNumeracaoDatada(QDate(2019, 5, 20), tabela), 0);
    // A later date sees the 4 saved on 20 May.
    EXPECT_EQ(anexos.baseNumeracaoDatada(QDate(2019, 6, 10), tabela), 4);
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM PR_SEQGERENCIA WHERE TABELA = 'PROCESSO_LICITATORIO_DOCUMENTO.XML'"),
        "1");
}

// Read as day, year and month, the dated rows are 31 February 2019 (no date), 3 May 2019 holding
// 12, and 25 December 2018 holding 40.
TEST_F(ExportaAnexosTest, DatedNumberingPassesOverOtherCountersAndNonDates)
{
    // Rows of other counters (a yearly counter with the person 4711) and a row of the dated
    // counter whose day is no date: none is cast, none stops the count.
    for (const char* linha : {"INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) "
                              "VALUES (4711, '2019', 'Contrato.xml', NULL, 9)",
                              "INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) "
                              "VALUES (31, '2019', 'PROCESSO_LICITATORIO_DOCUMENTO.XML', '02', 50)",
                              "INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) "
                              "VALUES (3, '2019', 'PROCESSO_LICITATORIO_DOCUMENTO.XML', '05', 12)",
                              "INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) "
                              "VALUES (25, '2018', 'PROCESSO_LICITATORIO_DOCUMENTO.XML', '12', 40)"}) {
        // Each row goes in through its own committed write transaction.
        db::Transaction t(conexao);
        db::Query q(t, QString::fromLatin1(linha));
        q.execute();
        t.commit();
    }
    ExportaAnexos anexos(dm, QString());
    const QString tabela = QStringLiteral("PROCESSO_LICITATORIO_DOCUMENTO.XML");
    // For 20 May 2019 the latest earlier date is 3 May, so the base is 12.
    EXPECT_EQ(anexos.baseNumeracaoDatada(QDate(2019, 5, 20), tabela), 12);
    // 3 May itself is excluded, so the latest earlier date is 25 December 2018, holding 40.
    EXPECT_EQ(anexos.baseNumeracaoDatada(QDate(2019, 5, 3), tabela), 40);
    // No dated row lies before 25 December 2018, and the other counter's 9 is not counted.
    EXPECT_EQ(anexos.baseNumeracaoDatada(QDate(2018, 12, 25), tabela), 0);
}

// numeroPeloContrato takes the contract number, its two-digit year and the run's year. A year
// equal to the run's last two digits puts 00 in front; any other year puts that year in front.
TEST(NomesDeAnexos, NamesAndContractNumbers)
{
    struct Caso {
        const char* numero;
        const char* ano;
        const char* esperado;
    };
    const Caso casos[] = {{"0012", "19", "00012"}, {"0007", "18", "18007"}, {"0012", "19", "00012"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(numeroPeloContrato(c.numero, c.ano, QStringLiteral("2019")), c.esperado);
    }
    // The same contract exported in 2020 keeps its year 19 in front.
    EXPECT_EQ(numeroPeloContrato("0012", "19", "2020"), "19012");
    // nomeDocumento joins the prefix, year, month, the number padded on the left with zeros to
    // five characters, and the extension, trimmed but with its case kept.
    EXPECT_EQ(nomeDocumento("CONT_", "2019", "03", "12", " pdf "), "CONT_201903_00012.pdf");
    // With no year and the list's INEXISTENTE placeholder, the number becomes NEX.
    EXPECT_EQ(numeroPeloContrato("INEXISTENTE", "", "2019"), "NEX");
    EXPECT_EQ(nomeDocumentoSemPreencher("CONT_", "2019", "03", "NEX", "PDF"), "CONT_201903_NEX.PDF");
    // Padding applies to any text shorter than five, letters included: NEX becomes 00NEX.
    EXPECT_EQ(nomeDocumento("CONTAC_", "2019", "03", "NEX", "PDF"), "CONTAC_201903_00NEX.PDF");
    // A number longer than five characters is kept whole, and an empty number becomes 00000.
    EXPECT_EQ(nomeDocumento("PLICDOC_", "2019", "05", "INEXISTENTE", "PDF"),
              "PLICDOC_201905_INEXISTENTE.PDF");
    EXPECT_EQ(nomeDocumento("PLICATA_", "2019", "05", "", "PDF"), "PLICATA_201905_00000.PDF");
    EXPECT_EQ(nomeDocumento("LEI_", "2019", "11", "", "PDF"), "LEI_201911_00000.PDF");
}

// caminhoNaPasta returns the folder plus the name, trimmed at the end, for a plain file name. It
// returns an empty string for each refused name: blank names, dot names, any two dots, either
// slash, drive or absolute paths, and line breaks.
TEST(ExportaAnexos, SoNomesDentroDaPasta)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + u'/';
    struct Caso {
        const char* nome;
        bool aceito;
    };
    const Caso casos[] = {
        {"LEI_201911_00003.PDF", true},
        {"Lei 123-2019 LOA.pdf", true},
        {"nome com blanks no fim.pdf   ", true},
        {"..arquivo.pdf", false}, // any ".." is refused, not only a path step
        {"../fora.pdf", false},
        {"..", false},
        {".", false},
        {"", false},
        {"   ", false},
        {"sub/arquivo.pdf", false},
        {"C:\\Windows\\arquivo.pdf", false},
        {"/etc/passwd", false},
        {"linha\nquebrada.pdf", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = caminhoNaPasta(pasta, QString::fromUtf8(c.nome));
        EXPECT_EQ(!caminho.isEmpty(), c.aceito) << qPrintable(caminho);
        if (c.aceito) {
            // An accepted name with trailing blanks gives the path with those blanks trimmed away.
            EXPECT_EQ(caminho, (pasta + QString::fromUtf8(c.nome)).trimmed());
        }
    }
}

// gravar checks the stored name before writing. A refused name answers NomeRecusado, writes
// nothing in the folder, its subfolder or its parent, and leaves one log row.
TEST_F(ExportaAnexosTest, StoredNamesThatLeaveTheFolderAreRefusedWithALogRow)
{
    QDir(saida.path()).mkdir(QStringLiteral("sub"));
    // The text given here becomes the solution column of each log row.
    ExportaAnexos anexos(dm, QStringLiteral("Verifique em Lançto Manual"));
    const char* nomes[] = {"../FORA.PDF", "sub/DENTRO.PDF", "..", "ATA..PDF", "A\\B.PDF", ""};
    for (const char* nome : nomes) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(anexos.gravar(QString::fromUtf8(nome), "x"), ResultadoExportacao::NomeRecusado);
    }
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_TRUE(QDir(saida.filePath(QStringLiteral("sub"))).isEmpty());
    EXPECT_FALSE(QFile::exists(QFileInfo(saida.path()).absolutePath() + QStringLiteral("/FORA.PDF")));
    // There is one row per refused name; the first shows the code, the error type and the
    // solution.
    ASSERT_EQ(cdsLog.recordCount(), 6);
    cdsLog.first();
    EXPECT_EQ(cdsLog.value(QStringLiteral("erro")).toString(), "ANEXO.00001");
    EXPECT_EQ(cdsLog.value(QStringLiteral("tipo")).toString(), "E");
    EXPECT_EQ(cdsLog.value(QStringLiteral("solucao")).toString(), "Verifique em Lançto Manual");
    // Each refused name also counts once in the run's error total.
    EXPECT_EQ(dm.ErrosGeral, 6);

    // A plain name is written as before.
    EXPECT_EQ(anexos.gravar(QStringLiteral("ATA_MARCO.PDF"), "ok"), ResultadoExportacao::Exportado);
    EXPECT_EQ(arquivos(), QStringList({"ATA_MARCO.PDF"}));
}

TEST_F(ExportaAnexosTest, InvoicesAreCopiedFromNotasWhateverTheCaseOfTheirNames)
{
    QTemporaryDir notas;
    QFile f(notas.filePath(QStringLiteral("ntfs123.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nota");
    f.close();
    ExportaAnexos anexos(dm, QString());
    const QString pasta = notas.path() + u'/';

    // The source name is matched regardless of case, and the copy takes the name as asked.
    EXPECT_EQ(anexos.copiarNota(pasta, QStringLiteral("NTFS123.PDF")), ResultadoNota::Copiado);
    EXPECT_EQ(anexos.copiarNota(pasta, QStringLiteral("NTFS999.PDF")), ResultadoNota::NaoEncontrado);
    EXPECT_EQ(anexos.copiarNota(pasta, QStringLiteral("../NTFS123.PDF")), ResultadoNota::NomeRecusado);
    EXPECT_EQ(arquivos(), QStringList({"NTFS123.PDF"}));
    EXPECT_TRUE(QFile::exists(notas.filePath(QStringLiteral("ntfs123.pdf")))); // the source stays
    // Of the three calls, only one adds a log row.
    EXPECT_EQ(cdsLog.recordCount(), 1);
}

TEST_F(ExportaAnexosTest, AFailedInvoiceCopyIsAnsweredAsSuch)
{
    QTemporaryDir notas;
    QFile f(notas.filePath(QStringLiteral("NTFS777.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nota");
    f.close();
    // A folder of the same name in the output folder: the copy cannot take its place.
    ASSERT_TRUE(QDir(saida.path()).mkdir(QStringLiteral("NTFS777.pdf")));
    ExportaAnexos anexos(dm, QString());
    // A copy that cannot be written answers NaoCopiado, leaves no file and logs nothing.
    EXPECT_EQ(anexos.copiarNota(notas.path() + u'/', QStringLiteral("NTFS777.pdf")),
              ResultadoNota::NaoCopiado);
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

} // namespace
