#pragma once

// The synthetic municipality the tools' tests work on, and a load run on it as the screen runs it.

#include <cstdint>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "MunicipioSintetico.h"
#include "support/FixtureDb.h"

namespace sinteticotest {

// This build of the tests (and of the generator it links): a filled database kept from an
// earlier run serves only the build that filled it.
inline QString estaCompilacao()
{
    const QFileInfo executavel(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return QStringLiteral("%1 %2 %3")
        .arg(executavel.absoluteFilePath())
        .arg(executavel.size())
        .arg(executavel.lastModified().toMSecsSinceEpoch());
}

// Filling at scale 1 with `semente`, as a cached step of the fixture.
inline testsupport::FixtureStep povoamento(std::uint32_t semente)
{
    return {QStringLiteral("sintetico escala 1 semente %1 %2").arg(semente).arg(estaCompilacao()),
            [semente](db::Connection& c) { sintetico::povoar(c, sintetico::tamanhoDaEscala(1), semente); }};
}

// A fixture database filled at scale 1 with the given seed: a copy of the one filled for
// the first test that asked for the seed, or, `recemGerado`, filled here.
class Municipio {
public:
    explicit Municipio(std::uint32_t semente, bool recemGerado = false)
        : banco({}, recemGerado ? std::nullopt : std::optional(povoamento(semente)))
    {
        conexao.open(banco.params());
        if (recemGerado)
            sintetico::povoar(conexao, sintetico::tamanhoDaEscala(1), semente);
    }
    testsupport::FixtureDb banco;
    db::Connection conexao;
};

// Runs a load of the layouts the way the screen does, into a folder of its own.
inline engine::ResultadoGeracao rodar(engine::TdmArqs& dm, engine::IndiceCarga carga, int mes, int entidade,
                                      const std::optional<QStringList>& marcados, const QDate& envio = {},
                                      const QString& dados = {})
{
    QTemporaryDir saida;
    engine::EscolhaGeracao escolha;
    escolha.carga = carga;
    escolha.mes = mes;
    escolha.entidade = entidade;
    escolha.dataReferencia = envio;
    escolha.pastaSaida = saida.path() + u'/';
    if (!dados.isEmpty())
        escolha.pastaDados = dados + u'/';
    escolha.layoutsMarcados = marcados;
    escolha.gerarAssinatura = false;
    const engine::OpcoesGeracao opcoes = engine::montarOpcoes(escolha);
    QDir().mkpath(opcoes.PATHXML);
    return engine::executarGeracao(dm, opcoes, layouts::registroEscritores());
}

} // namespace sinteticotest
