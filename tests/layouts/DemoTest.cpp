#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CargaDeLayouts.h"

namespace {

using namespace engine;

// The demo installation: its database (the fixture, the demo's own rows and the planning
// municipality) and the court tables it carries. Every load runs to the end: a court table a
// writer reads and the demo lacks would stop the run, as it would for a user trying it.
class DemoTest : public cargas::CargaDeLayouts<DemoTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_planejamento.sql";
    static constexpr bool kTabelasDoTribunal = true;

protected:
    DemoTest()
    {
        const QDir demo(testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/demo"));
        for (const QString& nome :
             demo.entryList({QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(demo.filePath(nome), tabelas.filePath(nome));
    }
};

TEST_F(DemoTest, TodasAsCargasVaoAteOFim)
{
    usarBanco(QStringLiteral("scripts/demo/demo_data.sql"));
    // Every writer but CONTRATO, which pauses a second after each document it exports.
    QStringList escritores;
    for (const auto& [nome, escritor] : layouts::registroEscritores())
        if (nome != u"CONTRATO")
            escritores.append(nome);
    for (int carga = int(IndiceCarga::Planejamento); carga <= int(IndiceCarga::EnvioImediato); ++carga) {
        SCOPED_TRACE(carga);
        const ResultadoGeracao r = rodar({.carga = IndiceCarga(carga),
                                          .mes = 11,
                                          .entidade = 1,
                                          .envio = QDate(2019, 11, 15),
                                          .layouts = escritores});
        EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    }
}

} // namespace
