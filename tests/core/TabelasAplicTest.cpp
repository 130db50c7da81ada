/*
 * Tests how the folder of the Aplic settings packet is read, moved, taken from an older file and
 * refused, together with the level of a dotted revenue code and the level-correction passes on a
 * database. It also checks that the demo's court table loads. The PastaAplic tests build a
 * coretest::Instalacao for the program folder, the table folder and the environment. The
 * NivelBanco tests share one FixtureDb built once from a SQL script, and each test puts a fresh
 * installation over it. Results are checked through recorded messages, the files left on disk, and
 * values read back from the database after the data module disconnects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QDir>
#include <QFile>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/BaseDados.h"
#include "core/DMAplic2019.h"
#include "core/Funcoes.h"
#include "core/NivelReceita.h"
#include "core/TabelasAplic.h"
#include "core/TrataErros.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

using namespace core;

namespace {

// The closing note that both warnings end with, after an empty line.
const QString kObs =
    QStringLiteral("Obs.: Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do Sistema KORV.");

class PastaAplic : public ::testing::Test {
protected:
    void SetUp() override { coretest::aplicacao(); }

    // Reads LOCAL_APLIC from the settings packet in the program folder, which is the PCASP file by
    // default, as the calls under test left it.
    QString localGravado(const QString& nome = QStringLiteral("PARAM_VUVAD_PCASP.XML"))
    {
        const data::ClientDataSet cds = data::loadPacket(m_inst.pastaPrograma() + nome);
        return cds.value(QStringLiteral("LOCAL_APLIC")).toString();
    }

    coretest::Instalacao m_inst;
    TDMAplic2019 m_aplic;
};

TEST_F(PastaAplic, ReadsTheFolderAndRemovesThePersonnelTables)
{
    m_inst.gravarParametros();
    // The two personnel tables, one named in lower case, must be deleted while BANCO.XML stays,
    // with no message shown.
    for (const QString& nome : {QStringLiteral("CARGO_NATUREZA.XML"), QStringLiteral("tipo_ato_pessoal.xml"),
                                QStringLiteral("BANCO.XML")}) {
        QFile f(m_inst.pastaTabelas() + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    port::RecordingMessageService mensagens;
    EXPECT_EQ(VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()), m_inst.pastaTabelas());
    EXPECT_TRUE(mensagens.messages().isEmpty());
    EXPECT_EQ(QDir(m_inst.pastaTabelas()).entryList(QDir::Files), QStringList{QStringLiteral("BANCO.XML")});
}

TEST_F(PastaAplic, MovesTheCourtProgramsFolderToTheTableDefinitions)
{
    // An old folder in Windows form and one in Unix form are each replaced by the MT folder under
    // the table definitions.
    for (const QString& antigo :
         {QStringLiteral("C:\\TCE\\APLIC_XML\\"), QStringLiteral("/opt/tce/APLIC_XML/")}) {
        SCOPED_TRACE(antigo.toStdString());
        // The packet is written as AnsiXml, so the later check that it reads back Binary shows the
        // file was rewritten with the new folder.
        m_inst.gravarParametros(antigo, QStringLiteral("PARAM_VUVAD_PCASP.XML"), data::PacketFormat::AnsiXml);
        port::RecordingMessageService mensagens;
        // CaminhoDB for "TD" plus "MT/" must resolve to the same folder as the installation's
        // table folder, as the canonical paths are compared.
        const QString esperado = CaminhoDB(QStringLiteral("TD"), m_inst.ambiente()) + QStringLiteral("MT/");
        EXPECT_EQ(VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()), esperado);
        EXPECT_EQ(QDir(esperado).canonicalPath(), QDir(m_inst.pastaTabelas()).canonicalPath());
        EXPECT_TRUE(mensagens.messages().isEmpty());
        EXPECT_EQ(localGravado(), esperado);
        QFile f(m_inst.pastaPrograma() + QStringLiteral("PARAM_VUVAD_PCASP.XML"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(data::detectPacketFormat(f.readAll()), data::PacketFormat::Binary);
        // The next call reads the new folder from the file.
        EXPECT_EQ(VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()), esperado);
    }
}

TEST_F(PastaAplic, TakesTheOlderSettingsFileOver)
{
    // Only the older PARAM_VUVAD.XML exists. The first call returns empty and writes its folder
    // into the new packet, and the second call returns that folder.
    m_inst.gravarParametros(std::nullopt, QStringLiteral("PARAM_VUVAD.XML"));
    port::RecordingMessageService mensagens;
    EXPECT_EQ(VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()), QString());
    EXPECT_TRUE(mensagens.messages().isEmpty());
    EXPECT_EQ(localGravado(), m_inst.pastaTabelas());
    EXPECT_EQ(VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()), m_inst.pastaTabelas());
}

TEST_F(PastaAplic, WarnsWhenTheSettingsOrTheFolderAreMissing)
{
    // A personnel table is present, but without settings it must survive the warning.
    QFile f(m_inst.pastaTabelas() + QStringLiteral("CARGO_NATUREZA.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    {
        port::RecordingMessageService mensagens;
        EXPECT_EQ(VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()), QString());
        ASSERT_EQ(mensagens.messages().size(), 1);
        EXPECT_EQ(mensagens.messages()[0].text,
                  QStringLiteral(
                      "Arquivo de Configurações do Aplic não encontrado!!!\rEntre em Configurações > Gerais "
                      "e informe o local da pasta dos arquivos padrões!!!\r\r") +
                      kObs);
        EXPECT_EQ(mensagens.messages()[0].icon, port::MsgIcon::Warning);
        EXPECT_TRUE(QFile::exists(f.fileName())) << "nothing is deleted";
    }
    {
        // The settings now point at a NADA/ subfolder that does not exist, which gives the second
        // warning.
        m_inst.gravarParametros(m_inst.pastaTabelas() + QStringLiteral("NADA/"));
        port::RecordingMessageService mensagens;
        EXPECT_EQ(VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()), QString());
        ASSERT_EQ(mensagens.messages().size(), 1);
        EXPECT_EQ(mensagens.messages()[0].text,
                  QStringLiteral("Arquivos padrões do Aplic não encontrado!!!\rExecute o "
                                 "Instalador de Auxiliares do Sistema!!!\r\r") +
                      kObs);
    }
}

// A settings packet without the folder's field is refused in Portuguese, naming the file and
// the field, by both ways of reading it, and is left as it was.
TEST_F(PastaAplic, ASettingsPacketWithoutTheFolderFieldIsRefusedNamingIt)
{
    const QString arquivo = m_inst.pastaPrograma() + QStringLiteral("PARAM_VUVAD_PCASP.XML");
    // The packet has a LOCAL field instead of LOCAL_APLIC. Its bytes are kept so the file can be
    // compared after each read.
    data::ClientDataSet outro({data::stringField(QStringLiteral("LOCAL"), 255)});
    outro.createDataSet();
    outro.appendRecord({m_inst.pastaTabelas()});
    data::savePacket(outro, arquivo, data::PacketFormat::Binary);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    const QString esperado =
        QStringLiteral("Campo \"LOCAL_APLIC\" não encontrado no arquivo de configurações do Aplic:\r") +
        arquivo +
        QStringLiteral(
            "\r\rEntre em Configurações > Gerais e informe o local da pasta dos arquivos padrões!!!");
    // The two readers must fail the same way, with a PacketError whose text and path name the
    // file.
    const std::vector<std::function<QString()>> leituras{
        [&] { return VerSeTemProgAplic(m_aplic.CdsVer, m_inst.ambiente()); },
        [&] { return lerLocalAplic(m_aplic.CdsVer, m_inst.ambiente()); }};
    for (const auto& ler : leituras) {
        port::RecordingMessageService mensagens;
        try {
            (void)ler();
            ADD_FAILURE() << "read without the field";
        } catch (const data::PacketError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), esperado);
            EXPECT_EQ(e.path(), arquivo);
        }
        // The file is compared byte for byte after each reader: a refused packet is not rewritten.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }
}

TEST(NivelReceita, LevelOfADottedCode)
{
    // The level is the position of the last non-zero group among the first seven. In
    // "1.1.1.3.03.0.0..." the fifth group, 03, is the last non-zero one, so the level is 5.
    EXPECT_EQ(nivelCodigo(QStringLiteral("1.1.1.3.03.1.1.00.00.00"), 1), 7);
    EXPECT_EQ(nivelCodigo(QStringLiteral("1.1.1.3.03.0.0.00.00.00"), 1), 5);
    EXPECT_EQ(nivelCodigo(QStringLiteral("1.0.0.0.00.0.0.00.00.00"), 1), 1);
    // Groups past the seventh do not count.
    EXPECT_EQ(nivelCodigo(QStringLiteral("0.0.0.0.00.0.0.12.00.00"), 1), 1);
    EXPECT_EQ(nivelCodigo(QStringLiteral("0.0.0.0.00.0.0.12.00.00"), 8), 8);
    EXPECT_EQ(nivelCodigo(QStringLiteral("9.5"), 8), 2);
}

// The fixture database is built once for the suite and deleted after it. Each test's installation
// works on it.
class NivelBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/core/startup_data.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }
    void SetUp() override { coretest::aplicacao(); }
    static testsupport::FixtureDb* s_banco;
};

testsupport::FixtureDb* NivelBanco::s_banco = nullptr;

// Every valid row gets 'X' in N1 first. The pass must then neither throw nor need the settings
// packet or the court table, and the two rows read back show what it changed.
TEST_F(NivelBanco, WithEveryValidRowLevelledOnlyTheLastCorrectionRuns)
{
    coretest::Instalacao inst(*s_banco);
    // No settings packet and no court table: the pass must not read them.
    TDM dm(inst.ambiente());
    ASSERT_TRUE(ExecutaSQL(dm.Conexao(), QStringLiteral("UPDATE RECTAB SET N1 = 'X' WHERE VALIDO = 'S'")));
    port::RecordingMessageService mensagens;
    EXPECT_NO_THROW(VerificaNivelCODRE(dm));
    // Values are read back only after the module's connection is closed.
    dm.desconectar();
    EXPECT_EQ(coretest::valorNoBanco(
                  inst.banco(), QStringLiteral("SELECT N2 FROM RECTAB WHERE CODRE = '9510.00.00.00.00'")),
              QStringLiteral("<null>"));
    EXPECT_EQ(coretest::valorNoBanco(
                  inst.banco(), QStringLiteral("SELECT N1 FROM RECTAB WHERE CODRE = '7210.99.01.00.00'")),
              QStringLiteral("7.0.0.0.00.00.00"));
}

// The settings exist but the court table does not. FazAjuste throws PacketError, and N1 of
// 7210.99.01.00.00 stays null.
TEST_F(NivelBanco, AMissingCourtTableStopsBeforeAnyChange)
{
    coretest::Instalacao inst(*s_banco);
    inst.gravarParametros();
    TDM dm(inst.ambiente());
    port::RecordingMessageService mensagens;
    EXPECT_THROW(FazAjuste(dm), data::PacketError);
    dm.desconectar();
    EXPECT_EQ(coretest::valorNoBanco(
                  inst.banco(), QStringLiteral("SELECT N1 FROM RECTAB WHERE CODRE = '7210.99.01.00.00'")),
              QStringLiteral("<null>"));
}

TEST_F(NivelBanco, ACourtFolderWrittenWithoutTheSeparatorIsStillRead)
{
    coretest::Instalacao inst(*s_banco);
    QString pasta = inst.pastaTabelas();
    // Every trailing slash is removed before the folder is written to the settings.
    while (pasta.endsWith(u'/'))
        pasta.chop(1);
    inst.gravarParametros(pasta);
    inst.gravarEspecificacao(coretest::especificacaoPadrao());
    TDM dm(inst.ambiente());
    port::RecordingMessageService mensagens;
    EXPECT_NO_THROW(VerificaNivelCODRE(dm));
    dm.desconectar();
    EXPECT_EQ(coretest::valorNoBanco(
                  inst.banco(), QStringLiteral("SELECT N1 FROM RECTAB WHERE CODRE = '1112.04.31.00.00'")),
              QStringLiteral("1.0.0.0.00.0.0.00.00.00"));
}

// The demo's revenue specification must load with rows and with both the code and parent-account
// fields.
TEST(DemoInstallation, CourtTableOfTheDemoLoads)
{
    const data::ClientDataSet cds = data::loadPacket(
        testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/demo/ESPECIFICACAO_RECEITA.XML"));
    EXPECT_GT(cds.recordCount(), 0);
    EXPECT_GE(cds.fieldIndex(QStringLiteral("ESPRC_CODIGO")), 0);
    EXPECT_GE(cds.fieldIndex(QStringLiteral("ESPRC_CONTA_PAI")), 0);
}

} // namespace
