#pragma once

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"

namespace ppaldo {

// One log row as the tests compare it.
using LinhaLog = std::tuple<QString, QString, int, QString>; // erro, tipo, linha, problema
// A log code's title and fix location.
using Textos = std::pair<QString, QString>; // descricao, solucao

inline QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

inline QStringList valoresDoCampo(const QString& arquivo, const QString& campo)
{
    const data::ClientDataSet cds = data::loadPacket(arquivo);
    QStringList valores;
    for (int i = 0; i < cds.recordCount(); ++i)
        valores.append(cds.recordAt(i).value(campo).toString());
    return valores;
}

inline QStringList arquivosXml(const QString& pasta)
{
    return QDir(pasta).entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name);
}

struct Rodada {
    engine::IndiceCarga carga = engine::IndiceCarga::Planejamento;
    int mes = 1;
    int entidade = 1;
    bool acaoDireita = true;
    bool semRegistros = false;
    QStringList layouts;
};

// The plan and LDO data of dados_ppa_ldo.sql, plus the suite's own script when given; each
// test runs loads into a folder of its own, the way the screen runs them.
class CargaPpaLdo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/layouts/dados_ppa_ldo.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    CargaPpaLdo() : dm(conexao, cdsLog, cdsHash, progresso, QString()) { conexao.open(s_banco->params()); }

    // The same data with `script` run after it.
    void usarBanco(const QString& script)
    {
        m_outro = std::make_unique<testsupport::FixtureDb>(
            QStringList{QStringLiteral("tests/layouts/dados_ppa_ldo.sql"), script});
        conexao.close();
        conexao.open(m_outro->params());
    }

    // The run's folder, made before the run so that input files can be put in it.
    QString pasta() const { return saida.path() + QStringLiteral("/carga/"); }

    QString executar(const Rodada& r)
    {
        engine::EscolhaGeracao escolha;
        escolha.carga = r.carga;
        escolha.mes = r.mes;
        escolha.entidade = r.entidade;
        escolha.pastaSaida = saida.path() + u'/';
        escolha.layoutsMarcados = r.layouts;
        escolha.gerarAssinatura = false;
        escolha.gerarSemRegistros = r.semRegistros;
        engine::OpcoesGeracao opcoes = engine::montarOpcoes(escolha);
        opcoes.ZeroADireitaNoProjetoAtividade = r.acaoDireita ? QStringLiteral("S") : QStringLiteral("N");
        opcoes.PATHXML = pasta();
        QDir().mkpath(opcoes.PATHXML);
        const engine::ResultadoGeracao resultado =
            engine::executarGeracao(dm, opcoes, layouts::registroEscritores());
        EXPECT_TRUE(resultado.concluida) << qPrintable(resultado.mensagem.text);
        return opcoes.PATHXML;
    }

    std::vector<LinhaLog> logDe(const QString& arquivo) const
    {
        std::vector<LinhaLog> linhas;
        for (int i = 0; i < cdsLog.recordCount(); ++i) {
            const data::RecordView r = cdsLog.recordAt(i);
            if (r.value(QStringLiteral("Arquivo")).toString() != arquivo)
                continue;
            linhas.emplace_back(r.value(QStringLiteral("erro")).toString(),
                                r.value(QStringLiteral("tipo")).toString(),
                                int(r.value(QStringLiteral("linha")).toInt()),
                                r.value(QStringLiteral("problema")).toString());
        }
        return linhas;
    }

    // Title and fix location of the first log row with that code ("<none>" without one).
    Textos textosDe(const QString& erro) const
    {
        for (int i = 0; i < cdsLog.recordCount(); ++i) {
            const data::RecordView r = cdsLog.recordAt(i);
            if (r.value(QStringLiteral("erro")).toString() == erro)
                return {r.value(QStringLiteral("descricao")).toString(),
                        r.value(QStringLiteral("solucao")).toString()};
        }
        return {QStringLiteral("<none>"), QStringLiteral("<none>")};
    }

    // Compares every file of the folder with the golden folder, which must hold the same names.
    void conferirGolden(const QString& pastaCarga, const QString& golden, const QStringList& esperados)
    {
        ASSERT_EQ(arquivosXml(pastaCarga), esperados);
        for (const QString& arquivo : esperados) {
            SCOPED_TRACE(qPrintable(arquivo));
            testsupport::expectGoldenBytes(lerArquivo(pastaCarga + arquivo),
                                           QStringLiteral("tests/golden/layouts/") + golden + u'/' + arquivo);
        }
    }

    static inline testsupport::FixtureDb* s_banco = nullptr;
    std::unique_ptr<testsupport::FixtureDb> m_outro;
    QTemporaryDir saida;
    db::Connection conexao;
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    engine::ProgressoGeracao progresso;
    engine::TdmArqs dm;
};

inline LinhaLog L(const char* erro, const char* tipo, int linha, const QString& problema)
{
    return LinhaLog{QString::fromUtf8(erro), QString::fromUtf8(tipo), linha, problema};
}

} // namespace ppaldo
