#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <QDate>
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

namespace cargas {

// One log row as the tests compare it.
using LinhaLog = std::tuple<QString, QString, int, QString>; // erro, tipo, linha, problema
// A log code's title and fix location.
using Textos = std::pair<QString, QString>; // descricao, solucao

inline LinhaLog L(const char* erro, const char* tipo, int linha, const QString& problema)
{
    return LinhaLog{QString::fromUtf8(erro), QString::fromUtf8(tipo), linha, problema};
}

inline LinhaLog L(const char* erro, const char* tipo, int linha, const char* problema)
{
    return L(erro, tipo, linha, QString::fromUtf8(problema));
}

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

// The same, with "<nulo>" where the row leaves the attribute out (no value).
inline QStringList valoresOuNulos(const QString& arquivo, const QString& campo)
{
    const data::ClientDataSet cds = data::loadPacket(arquivo);
    QStringList valores;
    for (int i = 0; i < cds.recordCount(); ++i) {
        const db::Value v = cds.recordAt(i).value(campo);
        valores.append(v.isNull() ? QStringLiteral("<nulo>") : v.toString());
    }
    return valores;
}

inline QStringList arquivosXml(const QString& pasta)
{
    return QDir(pasta).entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name);
}

// The files of the layouts.
inline QStringList comXml(const QStringList& layouts)
{
    QStringList arquivos;
    for (const QString& layout : layouts)
        arquivos.append(layout + QStringLiteral(".XML"));
    return arquivos;
}

// A switch of the options as the settings hold it.
inline QString simNao(bool ligado)
{
    return ligado ? QStringLiteral("S") : QStringLiteral("N");
}

// One load as the screen asks for it; `ajustar` sets the suite's switches on the options.
struct Rodada {
    engine::IndiceCarga carga = engine::IndiceCarga::Planejamento;
    int mes = 1;
    int entidade = 1;
    QDate envio = {};
    bool instalacaoDiferenciada = false;
    bool semRegistros = false;
    QStringList layouts{};
    std::function<void(engine::OpcoesGeracao&)> ajustar{};
};

// Loads run the way the screen runs them, on the data of `Suite::kScript`, each test in an
// output folder of its own. The database is built once for the suite, or for each test when
// `Suite::kBancoPorTeste` is true (writers that number documents or rebuild tables); the data
// module reads the court's tables from `tabelas` when `Suite::kTabelasDoTribunal` is true.
template <typename Suite> class CargaDeLayouts : public ::testing::Test {
protected:
    static constexpr bool bancoPorTeste()
    {
        if constexpr (requires { Suite::kBancoPorTeste; })
            return Suite::kBancoPorTeste;
        else
            return false;
    }
    static constexpr bool tabelasDoTribunal()
    {
        if constexpr (requires { Suite::kTabelasDoTribunal; })
            return Suite::kTabelasDoTribunal;
        else
            return false;
    }
    static QString script() { return QString::fromLatin1(Suite::kScript); }

    static void SetUpTestSuite()
    {
        if (!bancoPorTeste())
            s_banco = new testsupport::FixtureDb({script()});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    CargaDeLayouts()
        : dm(conexao, cdsLog, cdsHash, progresso, tabelasDoTribunal() ? tabelas.path() : QString())
    {
        if (bancoPorTeste())
            m_proprio = std::make_unique<testsupport::FixtureDb>(QStringList{script()});
        conexao.open(m_proprio ? m_proprio->params() : s_banco->params());
    }

    // A database of the suite's data with `extra` SQL run after it, in place of the suite's.
    // `conjunto`, when given, is the database's default character set (UTF8, as another program
    // makes a city's database).
    void usarBanco(const QString& extra, const QString& conjunto = {})
    {
        m_proprio =
            std::make_unique<testsupport::FixtureDb>(QStringList{script(), extra}, std::nullopt, conjunto);
        conexao.close();
        conexao.open(m_proprio->params());
    }

    // The run of a suite's own description of it (its defaults and switches), whose carga,
    // mes, entidade and layouts are the common ones.
    template <typename R>
    static Rodada rodadaDe(const R& r, std::function<void(engine::OpcoesGeracao&)> ajustar = {})
    {
        return {.carga = r.carga,
                .mes = r.mes,
                .entidade = r.entidade,
                .layouts = r.layouts,
                .ajustar = std::move(ajustar)};
    }

    // Runs the load; `pasta` is its folder.
    engine::ResultadoGeracao rodar(const Rodada& r)
    {
        engine::EscolhaGeracao escolha;
        escolha.carga = r.carga;
        escolha.mes = r.mes;
        escolha.entidade = r.entidade;
        escolha.dataReferencia = r.envio;
        escolha.pastaSaida = saida.path() + u'/';
        escolha.layoutsMarcados = r.layouts;
        escolha.gerarAssinatura = false;
        escolha.gerarSemRegistros = r.semRegistros;
        escolha.instalacaoDiferenciada = r.instalacaoDiferenciada;
        engine::OpcoesGeracao opcoes = engine::montarOpcoes(escolha);
        if (r.ajustar)
            r.ajustar(opcoes);
        QDir().mkpath(opcoes.PATHXML);
        pasta = opcoes.PATHXML;
        return engine::executarGeracao(dm, opcoes, layouts::registroEscritores());
    }

    // Runs a load that must finish and returns its folder.
    QString executar(const Rodada& r)
    {
        const engine::ResultadoGeracao resultado = rodar(r);
        EXPECT_TRUE(resultado.concluida) << qPrintable(resultado.mensagem.text);
        return pasta;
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

    // The log rows each file should have.
    struct LogDoArquivo {
        const char* arquivo;
        std::vector<LinhaLog> linhas;
    };

    // Each file has exactly its rows in the log, and the log has no other.
    void conferirLog(const std::vector<LogDoArquivo>& esperados) const
    {
        int total = 0;
        for (const LogDoArquivo& e : esperados) {
            SCOPED_TRACE(e.arquivo);
            EXPECT_EQ(logDe(QString::fromLatin1(e.arquivo)), e.linhas);
            total += int(e.linhas.size());
        }
        EXPECT_EQ(cdsLog.recordCount(), total);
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

    // Compares each of `arquivos` of the last run's folder with its copy in the golden folder.
    void compararComGolden(const QString& golden, const QStringList& arquivos)
    {
        for (const QString& arquivo : arquivos) {
            SCOPED_TRACE(qPrintable(arquivo));
            testsupport::expectGoldenBytes(lerArquivo(pasta + arquivo),
                                           QStringLiteral("tests/golden/layouts/") + golden + u'/' + arquivo);
        }
    }

    // The last run's folder holds exactly the packets `esperados`, each as in the golden folder.
    void conferirGolden(const QString& golden, const QStringList& esperados)
    {
        ASSERT_EQ(arquivosXml(pasta), esperados);
        compararComGolden(golden, esperados);
    }

    static inline testsupport::FixtureDb* s_banco = nullptr;
    std::unique_ptr<testsupport::FixtureDb> m_proprio;
    QTemporaryDir tabelas;
    QTemporaryDir saida;
    db::Connection conexao;
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    engine::ProgressoGeracao progresso;
    engine::TdmArqs dm;
    QString pasta;
};

} // namespace cargas
