#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "TestApp.h"
#include "core/DMAplic2019.h"
#include "core/TabelasAplic.h"
#include "core/TrataErros.h"
#include "data/Packet.h"
#include "port/IniFile.h"
#include "port/MessageService.h"
#include "support/PrintQt.h"

using namespace core;

namespace {

// The demo installation's program folder, as make_demo writes it under a folder that a clerk
// named: the program finds there its database, its court tables and its table definitions.

struct CasoPasta {
    const char* nome;
    const char* pasta;
};

constexpr CasoPasta kPastas[] = {
    {.nome = "desktop copy", .pasta = "Área de Trabalho/Sistema (cópia)"},
    {.nome = "apostrophe and ampersand", .pasta = "Prefeitura de Mirassol d'Oeste/Câmara & Prefeitura"},
    {.nome = "letters Windows-1252 lacks", .pasta = "Ελληνικά/Sistema – ção"},
};

void PrintTo(const CasoPasta& caso, std::ostream* os)
{
    *os << caso.pasta;
}

class DemoInstalacao : public ::testing::TestWithParam<CasoPasta> {
protected:
    void SetUp() override
    {
        coretest::aplicacao();
        ASSERT_TRUE(m_dir.isValid());
        m_demo = m_dir.filePath(QString::fromUtf8(GetParam().pasta)) + QStringLiteral("/demo");
        // Made by scripts/make-demo before make_demo runs.
        ASSERT_TRUE(QDir().mkpath(m_demo + QStringLiteral("/KORV_8/ARQ2019")));
        ASSERT_TRUE(QDir().mkpath(tabelas()));
        m_ambiente.pastaPrograma = m_demo + QStringLiteral("/program/");
    }

    QString tabelas() const { return m_demo + QStringLiteral("/KORV_8/TABDEF/MT/"); }

    // Runs make_demo; its exit code (-1 when it did not end normally).
    int fazerDemo()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ZUNDREL_MAKE_DEMO), {m_demo});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        m_saida = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }

    // The court tables' folder as the program finds it, with the messages it showed.
    QString pastaDasTabelas(QStringList& mensagens)
    {
        port::RecordingMessageService servico;
        TDMAplic2019 aplic;
        const QString pasta = VerSeTemProgAplic(aplic.CdsVer, m_ambiente);
        for (const port::Message& m : servico.messages())
            mensagens << m.text;
        return pasta;
    }

    QTemporaryDir m_dir;
    QString m_demo;
    Ambiente m_ambiente;
    QString m_saida;
};

TEST_P(DemoInstalacao, TheProgramReadsTheFoldersAsWritten)
{
    SCOPED_TRACE(GetParam().nome);
    ASSERT_EQ(fazerDemo(), 0) << m_saida.toStdString();
    EXPECT_EQ(m_saida, QString());

    QStringList mensagens;
    EXPECT_EQ(pastaDasTabelas(mensagens), tabelas());
    EXPECT_EQ(mensagens, QStringList());
    EXPECT_EQ(parametrosBanco(m_ambiente).database, m_demo + QStringLiteral("/KORV_8/ARQ2019/KORV2019.FDB"));
    EXPECT_EQ(CaminhoDB(QStringLiteral("TD"), m_ambiente), m_demo + QStringLiteral("/KORV_8/TABDEF/"));
    EXPECT_TRUE(QFileInfo(m_ambiente.pastaPrograma + QStringLiteral("velmor8.exe")).size() > 0);
}

// A settings packet whose folder the program does not find is written again: one in the plain
// XML form holding UTF-8 bytes, as a shell's printf writes it (read, rightly, as Windows-1252),
// or one left by a clone that was moved, with its KORV.INI. One naming a folder that exists is the user's choice
// and stays.
TEST_P(DemoInstalacao, RewritesASettingsPacketWhoseFolderIsNotThere)
{
    SCOPED_TRACE(GetParam().nome);
    const QString arquivo = m_ambiente.pastaPrograma + QStringLiteral("PARAM_VUVAD_PCASP.XML");
    const QByteArray printf = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA>"
                              "<FIELDS><FIELD attrname=\"LOCAL_APLIC\" fieldtype=\"string\" WIDTH=\"255\"/></FIELDS>"
                              "<PARAMS/></METADATA><ROWDATA><ROW LOCAL_APLIC=\"" +
                              tabelas().toUtf8() + "\"/></ROWDATA></DATAPACKET>";
    const QString outra = m_dir.filePath(QStringLiteral("outra/"));
    ASSERT_TRUE(QDir().mkpath(outra));
    struct Antes {
        const char* nome;
        QByteArray bytes;
        QString lido;
    };
    const Antes casos[] = {
        {.nome = "printf", .bytes = printf, .lido = tabelas()},
        {.nome = "moved", .bytes = QByteArray(), .lido = tabelas()},
        {.nome = "the user's folder", .bytes = QByteArray(), .lido = outra},
    };
    for (const Antes& antes : casos) {
        SCOPED_TRACE(antes.nome);
        ASSERT_EQ(fazerDemo(), 0) << m_saida.toStdString();
        if (!antes.bytes.isEmpty()) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(antes.bytes);
        } else {
            if (antes.lido != outra)
                port::IniFile(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"))
                    .writeString(QStringLiteral("KORV"), QStringLiteral("Caminho_Base_Dados"),
                                 QStringLiteral("/nao/existe/KORV_8/"));
            data::ClientDataSet parametros({data::stringField(QStringLiteral("LOCAL_APLIC"), 255)});
            parametros.createDataSet();
            parametros.append();
            parametros.setValue(QStringLiteral("LOCAL_APLIC"),
                                antes.lido == outra ? outra : QStringLiteral("/nao/existe/KORV_8/TABDEF/MT/"));
            parametros.post();
            data::savePacket(parametros, arquivo, data::PacketFormat::Binary);
        }
        ASSERT_EQ(fazerDemo(), 0) << m_saida.toStdString();
        QStringList mensagens;
        EXPECT_EQ(pastaDasTabelas(mensagens), antes.lido);
        EXPECT_EQ(mensagens, QStringList());
        EXPECT_EQ(parametrosBanco(m_ambiente).database, m_demo + QStringLiteral("/KORV_8/ARQ2019/KORV2019.FDB"));
    }
}

INSTANTIATE_TEST_SUITE_P(Pastas, DemoInstalacao, ::testing::ValuesIn(kPastas));

} // namespace
