/*
 * Tests how TdmArqs logs problems, closes output files and writes the MD5 list, using a temporary
 * folder and no database. The fixture builds the log and hash datasets from TdmArqs's own field
 * lists and points the load options at the folder. ProgressoGravado records each progress row so
 * the tests can read back status columns, images and error labels. Tests call Log to build up
 * counts, then Fecha_Arq, which turns those counts into a file status and resets them, or
 * FazHashArquivos, which writes the collected hash lines. The last test runs both under a
 * file-size limit and checks that failed writes leave earlier files untouched.
 */
#include <gtest/gtest.h>

#include "support/LimiteDeArquivo.h"
#include "support/PrintQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "CargaDeTeste.h"
#include "engine/TdmArqs.h"
#include "ProgressoGravado.h"

namespace {

using engine::ImagemEstado;
using engine::OpcoesDaCarga;
using engine::TdmArqs;

// Returns the marker "<ausente>" when the file cannot be opened, so a missing file never compares
// equal to expected content, even empty content.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// ASSERT_TRUE in a void helper only returns from this helper, so the calling test keeps running
// after a failed open.
void gravarArquivo(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The engine without a database: Log, Fecha_Arq and the MD5 list touch none.
class LogTest : public ::testing::Test {
protected:
    // dm takes references to conexao, cdsLog, cdsHash and progresso, which are declared before it
    // and so are built first; the datasets get their columns only afterwards, in this body.
    LogTest() : dm(conexao, cdsLog, cdsHash, progresso, QString())
    {
        // Columns come from TdmArqs's own field lists, so the schema matches what Log and
        // Fecha_Arq write.
        for (const auto& campo : TdmArqs::camposLog())
            cdsLog.addField(campo);
        cdsLog.createDataSet();
        for (const auto& campo : TdmArqs::camposHash())
            cdsHash.addField(campo);
        cdsHash.createDataSet();
        // PathXml ends in a slash because paths are built by plain concatenation, e.g. PathXml +
        // "EMPENHO.XML".
        mudarCarga(dm, &OpcoesDaCarga::PathXml, pasta.path() + u'/');
        mudarCarga(dm, &OpcoesDaCarga::TipoArq, QStringLiteral("CARGA MENSAL"));
        dm.Arq = QStringLiteral("EMPENHO");
        dm.ArqXML = QStringLiteral("EMPENHO.XML");
        // The output has one 11-character column, which the size-limit test fills with zero-padded
        // numbers.
        saida.addField(data::stringField(QStringLiteral("EMP_Numero"), 11));
        saida.createDataSet();
    }

    void logar(const char* tipo)
    {
        dm.Log(QStringLiteral("EMPENHO.00001"), QStringLiteral("Número do Empenho"),
               QString::fromLatin1(tipo), dm.Arq, QStringLiteral("problema"),
               QStringLiteral("Módulo Contas > Empenho"), 3);
    }

    QTemporaryDir pasta;
    db::Connection conexao;
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    enginetest::ProgressoGravado progresso;
    TdmArqs dm;
    data::ClientDataSet saida;
};

TEST_F(LogTest, LinhaDoLogGuardaOsCamposNaOrdemDosArgumentos)
{
    dm.Log(QStringLiteral("VERIF.LEI.00001.COM.UM.CODIGO.BEM.MAIOR.QUE.QUARENTA"),
           QStringLiteral("Verificar Lei"), QStringLiteral("E"), QStringLiteral("DOTACAO"),
           QStringLiteral("Lei/Ano não pode ser vazio"),
           QStringLiteral("Orçamento > Parâmetros > Orçamentário"), 7);
    ASSERT_EQ(cdsLog.recordCount(), 1);
    cdsLog.first();
    // The 52-character code is cut to its first 40 characters, ending at "MAIOR.".
    EXPECT_EQ(cdsLog.value(QStringLiteral("erro")).toString(), "VERIF.LEI.00001.COM.UM.CODIGO.BEM.MAIOR.");
    EXPECT_EQ(cdsLog.value(QStringLiteral("descricao")).toString(), "Verificar Lei");
    EXPECT_EQ(cdsLog.value(QStringLiteral("tipo")).toString(), "E");
    EXPECT_EQ(cdsLog.value(QStringLiteral("Arquivo")).toString(), "DOTACAO");
    EXPECT_EQ(cdsLog.value(QStringLiteral("linha")).toInt(), 7);
    EXPECT_EQ(cdsLog.value(QStringLiteral("problema")).toString(), "Lei/Ano não pode ser vazio");
    EXPECT_EQ(cdsLog.value(QStringLiteral("solucao")).toString(), "Orçamento > Parâmetros > Orçamentário");
}

TEST_F(LogTest, ContadoresERotuloDeErros)
{
    logar("A");
    logar("A");
    // Two warnings raise AdvertenciasGeral to 2, while the error label stays "..." because no
    // error has been logged yet.
    EXPECT_EQ(dm.AdvertenciasGeral, 2);
    EXPECT_EQ(dm.ErrosGeral, 0);
    EXPECT_EQ(dm.TipoERRO, "ADVERTENCIA");
    EXPECT_EQ(progresso.contaErros, "...");

    logar("E");
    // The first error switches the label to the singular form.
    EXPECT_EQ(progresso.contaErros, "1 Erro Encontrado.");
    logar("A");
    // A later warning leaves QtdErros at 1 but changes TipoERRO, which follows the type of the
    // most recent entry.
    EXPECT_EQ(dm.QtdErros, 1);
    EXPECT_EQ(dm.TipoERRO, "ADVERTENCIA");
    logar("X"); // anything but "A" counts as an error
    EXPECT_EQ(progresso.contaErros, "2 Erros Encontrados.");
    EXPECT_EQ(dm.ErrosGeral, 2);
    EXPECT_EQ(dm.QtdErros, 2);
}

TEST_F(LogTest, StatusDoArquivoPelosErrosEAdvertencias)
{
    // Fecha_Arq writes its status into this row, column 3 and the image, so the row must exist
    // before the file is closed.
    progresso.adicionarLinha(dm.ArqXML, dm.carga().TipoArq, ImagemEstado::Preenchendo);
    logar("E");
    logar("E");
    logar("A");
    saida.appendRecord({db::Value(QStringLiteral("000001/2019"))});
    dm.Fecha_Arq(saida.recordCount(), saida);
    ASSERT_EQ(progresso.linhas.size(), 1u);
    // With 2 errors and 1 warning, errors win and column 3 shows the count of error records.
    EXPECT_EQ(progresso.linhas[0].colunas.value(3), "2 REGISTROS COM ERROS!");
    EXPECT_EQ(progresso.linhas[0].imagem, ImagemEstado::Erros);
    // Closing a file resets the per-file error count and label for the next file.
    EXPECT_EQ(dm.QtdErros, 0);
    EXPECT_EQ(dm.TipoERRO, "");

    progresso.adicionarLinha(dm.ArqXML, dm.carga().TipoArq, ImagemEstado::Preenchendo);
    logar("A");
    dm.Fecha_Arq(saida.recordCount(), saida);
    EXPECT_EQ(progresso.linhas[1].colunas.value(3), "COM ADVERTÊNCIA!");
    EXPECT_EQ(progresso.linhas[1].imagem, ImagemEstado::Advertencias);
    // total counts both closed files.
    EXPECT_EQ(progresso.total, 2);
}

TEST_F(LogTest, ArquivoSemRegistrosApagaOAntigoEVazioSoComAOpcao)
{
    const QString caminho = dm.carga().PathXml + dm.ArqXML;
    gravarArquivo(caminho, "antigo");
    progresso.adicionarLinha(dm.ArqXML, dm.carga().TipoArq, ImagemEstado::Preenchendo);
    mudarCarga(dm, &OpcoesDaCarga::CheckAssinatura, true);
    // With CheckAssinatura on but CkReg off, an empty file deletes the old output and adds no hash
    // line.
    dm.Fecha_Arq(0, saida);
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_EQ(progresso.linhas[0].colunas.value(0), "0");
    // The size column uses a comma decimal and three places.
    EXPECT_EQ(progresso.linhas[0].colunas.value(2), "0,000 Kb");
    EXPECT_EQ(progresso.linhas[0].imagem, ImagemEstado::SemRegistros);
    EXPECT_EQ(cdsHash.recordCount(), 0);

    // With CkReg on, the empty file is still written and its "name;MD5" line is recorded.
    mudarCarga(dm, &OpcoesDaCarga::CkReg, true);
    progresso.adicionarLinha(dm.ArqXML, dm.carga().TipoArq, ImagemEstado::Preenchendo);
    dm.Fecha_Arq(0, saida);
    ASSERT_TRUE(QFile::exists(caminho));
    EXPECT_EQ(progresso.linhas[1].imagem, ImagemEstado::SemRegistros);
    ASSERT_EQ(cdsHash.recordCount(), 1);
    cdsHash.first();
    EXPECT_EQ(cdsHash.value(QStringLiteral("HASH")).toString(),
              "EMPENHO.XML;" + TdmArqs::MtdMD5File(caminho));
    // No temporary file is left beside the output.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("EMPENHO.XML")});
}

TEST_F(LogTest, ListaMD5OrdenadaComCRLF)
{
    const QString vazio = dm.carga().PathXml + QStringLiteral("vazio.bin");
    gravarArquivo(vazio, QByteArray());
    // MD5 of empty input, in uppercase hex.
    EXPECT_EQ(TdmArqs::MtdMD5File(vazio), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_THROW((void)TdmArqs::MtdMD5File(dm.carga().PathXml + QStringLiteral("nao_existe")),
                 std::exception);

    mudarCarga(dm, &OpcoesDaCarga::CheckAssinatura, true);
    for (const char* linha : {"EMPENHO.XML;AAAA", "AGENCIA.XML;BBBB"}) {
        cdsHash.append();
        cdsHash.setValue(QStringLiteral("HASH"), QString::fromLatin1(linha));
        cdsHash.post();
    }
    // The list is sorted, so AGENCIA comes before EMPENHO, and every line ends in CRLF.
    dm.FazHashArquivos();
    EXPECT_EQ(lerArquivo(dm.carga().PathXml + QStringLiteral("HASH_ARQUIVOS_XMLS.TXT")),
              QByteArray("AGENCIA.XML;BBBB\r\nEMPENHO.XML;AAAA\r\n"));
}

TEST_F(LogTest, SemAOpcaoDeAssinaturaAListaAntigaFica)
{
    const QString lista = dm.carga().PathXml + QStringLiteral("HASH_ARQUIVOS_XMLS.TXT");
    gravarArquivo(lista, "antiga");
    mudarCarga(dm, &OpcoesDaCarga::CheckAssinatura, false);
    // Without CheckAssinatura, FazHashArquivos leaves the existing list unchanged.
    dm.FazHashArquivos();
    EXPECT_EQ(lerArquivo(lista), QByteArray("antiga"));
}

TEST_F(LogTest, ArquivoEListaAlemDoLimiteDeTamanhoParamARodadaENadaEstragam)
{
    // A full disk or the file-size limit: the run stops with the file and the cause, the old
    // file stays byte for byte and no temporary file is left.
    const QString caminho = dm.carga().PathXml + dm.ArqXML;
    const QString lista = dm.carga().PathXml + QStringLiteral("HASH_ARQUIVOS_XMLS.TXT");
    gravarArquivo(caminho, "empenhos da geração anterior");
    gravarArquivo(lista, "EMPENHO.XML;0123\r\n");
    // 500 rows of 11 digits each exceed the 1024-byte limit set below.
    for (int i = 0; i < 500; ++i)
        saida.appendRecord({QStringLiteral("%1").arg(i, 11, 10, QChar(u'0'))});
    mudarCarga(dm, &OpcoesDaCarga::CheckAssinatura, true);
    // Formats the exception the same way the run shows a generation error.
    const auto comoARodadaMostra = [](const std::exception& e) {
        return engine::mensagemErroGeracao(engine::descricaoDoErro(e));
    };
    // Runs the lambda under a 1024-byte file-size limit. The lambda returns an empty string on
    // success or the formatted message on failure.
    const QString arquivo = testsupport::comLimiteDeTamanho(1024, [&] {
        try {
            dm.Fecha_Arq(saida.recordCount(), saida);
        } catch (const std::exception& e) {
            return comoARodadaMostra(e);
        }
        return QString();
    });
    // The message uses "\r\r" as a separator and names the file that failed in parentheses.
    EXPECT_EQ(arquivo, QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: Arquivo excede o "
                                      "tamanho permitido (") +
                           caminho + u')');
    // 200 lines of about 45 bytes each also exceed the limit, so the list write fails as well.
    for (int i = 0; i < 200; ++i) {
        cdsHash.append();
        cdsHash.setValue(QStringLiteral("HASH"),
                         QStringLiteral("ARQUIVO_%1.XML;D41D8CD98F00B204E9800998ECF8427E").arg(i));
        cdsHash.post();
    }
    const QString hash = testsupport::comLimiteDeTamanho(1024, [&] {
        try {
            dm.FazHashArquivos();
        } catch (const std::exception& e) {
            return comoARodadaMostra(e);
        }
        return QString();
    });
    EXPECT_TRUE(hash.contains(QStringLiteral("Arquivo excede o tamanho permitido (") + lista + u')'))
        << qPrintable(hash);
    // Both old files keep their exact bytes, and only these two names remain in the folder.
    EXPECT_EQ(lerArquivo(caminho), QByteArray("empenhos da geração anterior"));
    EXPECT_EQ(lerArquivo(lista), QByteArray("EMPENHO.XML;0123\r\n"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("EMPENHO.XML"), QStringLiteral("HASH_ARQUIVOS_XMLS.TXT")}));
}

} // namespace
