/*
 * Tests the court-table helpers: the missing-table message, reading a table whose name differs in
 * letter case from the file on disk, the exception for a missing table as against an unreadable
 * one, and the check that warns about the first missing table in a list. Each test gets a fresh
 * temporary folder with an MT subfolder from the fixture. gravar writes one-column packets into it
 * under the exact names given. The application object is made in SetUp before anything else runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestApp.h"
#include "core/TabelaTribunal.h"
#include "port/MessageService.h"

using namespace core;

namespace {

// Each test owns its own QTemporaryDir, so tables written by one test are never seen by another.
class TabelaTribunal : public ::testing::Test {
protected:
    void SetUp() override
    {
        coretest::aplicacao();
        ASSERT_TRUE(m_dir.isValid());
        // The folder ends in a slash so file names can be appended to it directly, as the calls
        // below do.
        m_pasta = m_dir.path() + QStringLiteral("/MT/");
        ASSERT_TRUE(QDir().mkpath(m_pasta));
    }

    // A court table on disk under `nome`, with one code column and its rows.
    void gravar(const QString& nome, const QStringList& codigos)
    {
        // One string column COD of size 3 is enough for a table the helpers only load and count.
        data::ClientDataSet t({data::FieldDef{QStringLiteral("COD"), data::FieldType::String, 3}});
        t.createDataSet();
        for (const QString& c : codigos)
            t.appendRecord({db::Value(c)});
        // The file keeps the letter case of `nome`, which lets the tests store a name in a case
        // other than the one they ask for.
        data::savePacket(t, m_pasta + nome, data::PacketFormat::AnsiXml);
    }

    QTemporaryDir m_dir;
    QString m_pasta;
};

// Line breaks in the message are bare carriage returns, with an empty line before the hint about
// the setting.
TEST_F(TabelaTribunal, TheMessageNamesTheFileTheFolderAndTheSetting)
{
    EXPECT_EQ(
        mensagemTabelaAusente(QStringLiteral("/opt/KORV_8/TABDEF/MT/"), QStringLiteral("NATUREZA_LEI.XML")),
        QStringLiteral("Tabela do Aplic \"NATUREZA_LEI.XML\" não encontrada na pasta:\r"
                       "/opt/KORV_8/TABDEF/MT/\r\r"
                       "Verifique em Configurações > Configurações Gerais o campo \"Local das Tabelas do "
                       "Aplic\" (a pasta das tabelas do Aplic do Tribunal)!!!"));
}

TEST_F(TabelaTribunal, ReadsTheTableUnderAnyLetterCaseAndTellsAMissingOne)
{
    gravar(QStringLiteral("banco.xml"), {QStringLiteral("001"), QStringLiteral("104")});
    // The folder-plus-name form and the full-path form both find "banco.xml" when asked for
    // another case. The path helper returns the name as it is on disk.
    EXPECT_EQ(lerTabelaTribunal(m_pasta, QStringLiteral("BANCO.XML")).recordCount(), 2);
    EXPECT_EQ(lerTabelaTribunal(m_pasta + QStringLiteral("Banco.Xml")).recordCount(), 2);
    EXPECT_EQ(caminhoTabelaTribunal(m_pasta, QStringLiteral("BANCO.XML")),
              m_pasta + QStringLiteral("banco.xml"));

    // A missing table raises TabelaTribunalAusente, which carries the folder and the file name
    // apart even when a full path was given.
    try {
        (void)lerTabelaTribunal(m_pasta + QStringLiteral("TIPO_MOEDA.XML"));
        FAIL() << "a missing table was read";
    } catch (const TabelaTribunalAusente& e) {
        EXPECT_EQ(e.pasta(), m_pasta);
        EXPECT_EQ(e.arquivo(), QStringLiteral("TIPO_MOEDA.XML"));
        EXPECT_EQ(e.message(), mensagemTabelaAusente(m_pasta, QStringLiteral("TIPO_MOEDA.XML")));
        // The program's handler shows what() of a packet error: the same message.
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        EXPECT_EQ(e.cause(), data::PacketError::Cause::Missing);
    }
    // Callers that handle an unreadable packet handle a missing table too.
    EXPECT_THROW((void)lerTabelaTribunal(m_pasta, QStringLiteral("TIPO_MOEDA.XML")), data::PacketError);

    // A file that is there but is no packet stays the packet reader's error.
    QFile lixo(m_pasta + QStringLiteral("TIPO_ORGAO.XML"));
    // The file exists but holds the four bytes "nada", so it is present but is no packet.
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("nada");
    lixo.close();
    // The missing-table type is caught first, so the test passes only on a PacketError that is not
    // a missing-table one.
    try {
        (void)lerTabelaTribunal(m_pasta, QStringLiteral("TIPO_ORGAO.XML"));
        FAIL() << "an unreadable table was read";
    } catch (const TabelaTribunalAusente&) {
        FAIL() << "an unreadable table was told as missing";
    } catch (const data::PacketError&) {
    }
}

TEST_F(TabelaTribunal, TheCheckTellsTheFirstMissingTableOnce)
{
    // Stored in upper case and asked for in lower case: the check passes and shows nothing.
    gravar(QStringLiteral("TIPO_MOEDA.XML"), {QStringLiteral("1")});
    port::RecordingMessageService msgs;
    EXPECT_TRUE(conferirTabelasTribunal(m_pasta, {QStringLiteral("tipo_moeda.xml")}));
    EXPECT_TRUE(msgs.texts().isEmpty());

    // Only the first of the three tables exists. Both others are missing, yet exactly one message
    // comes, naming BANCO.XML, the first missing one in list order.
    EXPECT_FALSE(
        conferirTabelasTribunal(m_pasta, {QStringLiteral("TIPO_MOEDA.XML"), QStringLiteral("BANCO.XML"),
                                          QStringLiteral("TIPO_DIVIDA_PUBLICA.XML")}));
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Warning);
    EXPECT_EQ(msgs.texts().front(), mensagemTabelaAusente(m_pasta, QStringLiteral("BANCO.XML")));

    // Without a folder (not set up, already told by the folder lookup) nothing is checked.
    msgs.clear();
    // An empty folder makes the check return true at once, with no message.
    EXPECT_TRUE(conferirTabelasTribunal(QString(), {QStringLiteral("BANCO.XML")}));
    EXPECT_TRUE(msgs.texts().isEmpty());
}

} // namespace
