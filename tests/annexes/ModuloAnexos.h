#pragma once

// An installation over a copy of the fixture database with the annex cases
// (anexos_data.sql, anexos_licitacoes_data.sql): <tmp>/ARQ2019/KORV2019.FDB, KORV.INI in <tmp>/prog/, and the
// annex data module writing its reports as PDF files into <tmp>.

#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include "annexes/UdmAnexos.h"
#include "annexes/UdmRelatorios.h"
#include "core/BaseDados.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"
#include "../report/PdfProbe.h"

namespace anexostest {

// One print of a table of cases: the texts its PDF must and must not show.
struct CasoTexto {
    const char* nome;
    void (annexes::TdmAnexos::*imprimir)(const QString&, const QString&);
    const char* romano;
    const char* entidade;
    std::vector<const char*> presentes;
    std::vector<const char*> ausentes;
};

class ModuloAnexos : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/annexes/anexos_data.sql"),
                                              QStringLiteral("tests/annexes/anexos_vii_viii.sql"),
                                              QStringLiteral("tests/annexes/anexos_licitacoes_data.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString dados = m_dir.filePath(QStringLiteral("ARQ2019")) + u'/';
        QDir().mkpath(dados);
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        ASSERT_TRUE(QFile::copy(s_banco->path(), dados + QStringLiteral("KORV2019.FDB")));
        m_ambiente.pastaPrograma = m_dir.filePath(QStringLiteral("prog")) + u'/';
        QFile ini(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((QStringLiteral("[KORV]\r\nAno=2019\r\nCaminho_Base_Dados=") + m_dir.path() +
                   QStringLiteral("/\r\nDLL=gds32.dll\r\n"))
                      .toLatin1());
        ini.close();
        m_dm = std::make_unique<core::TDM>(m_ambiente);
        m_relatorios = std::make_unique<annexes::TdmRelatorios>(m_dm->Conexao(), m_dir.path());
        m_anexos = std::make_unique<annexes::TdmAnexos>(*m_dm, *m_relatorios);
        m_anexos->setSaida(annexes::TdmAnexos::saidaPdf(m_dir.path()));
    }
    void TearDown() override
    {
        m_anexos.reset();
        m_relatorios.reset();
        m_dm.reset();
    }

    QString pdf(const QString& romano) const
    {
        return m_dir.filePath(QStringLiteral("RelAnexo") + romano + QStringLiteral(".pdf"));
    }
    // The PDF's text with runs of blanks made one, so that columns read as words.
    QString texto(const QString& romano) const
    {
        return reporttest::PdfProbe(pdf(romano)).text().simplified();
    }
    // Prints each case for June and checks its PDF's text.
    void conferirTextos(const std::vector<CasoTexto>& casos)
    {
        for (const CasoTexto& caso : casos) {
            SCOPED_TRACE(caso.nome);
            (m_anexos.get()->*caso.imprimir)(QStringLiteral("06"), QString::fromLatin1(caso.entidade));
            const QString t = texto(QString::fromLatin1(caso.romano));
            for (const char* p : caso.presentes)
                EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
            for (const char* a : caso.ausentes)
                EXPECT_FALSE(t.contains(QString::fromUtf8(a))) << a;
        }
    }
    // One signatory row per slot, named after it, for entity `codigo`.
    void gravarAssinaturas(const QString& codigo)
    {
        data::ClientDataSet& a = m_dm->CdsAssinatura;
        a.close();
        a.createDataSet();
        a.append();
        a.setValue(QStringLiteral("COD_EMPRESA"), codigo);
        a.setValue(QStringLiteral("NOME_ESQUERDA"), QStringLiteral("ANA ESQUERDA"));
        a.setValue(QStringLiteral("NOME_CENTRO"), QStringLiteral("CARLOS CENTRO"));
        a.setValue(QStringLiteral("NOME_DIREITA"), QStringLiteral("DORA DIREITA"));
        a.post();
    }

    static testsupport::FixtureDb* s_banco;
    QTemporaryDir m_dir;
    core::Ambiente m_ambiente;
    std::unique_ptr<core::TDM> m_dm;
    std::unique_ptr<annexes::TdmRelatorios> m_relatorios;
    std::unique_ptr<annexes::TdmAnexos> m_anexos;
    port::RecordingMessageService m_mensagens;
};

inline testsupport::FixtureDb* ModuloAnexos::s_banco = nullptr;

} // namespace anexostest
