#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/BaseDados.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

namespace {

// Without a server, the embedded engine lets one program at a time use a database: a second
// program on the same database, the module's window or a run without a window, is told so in
// Portuguese, with what to do, instead of the engine's English lock text, and writes nothing.
TEST(SegundoPrograma, BaseAbertaEmOutroProgramaDizOQueFazer)
{
    coretest::aplicacao();
    const testsupport::FixtureDb banco({QStringLiteral("tests/core/startup_data.sql")});
    coretest::Instalacao inst(banco);
    inst.completar();
    coretest::ProgramaRodando primeiro(inst, QStringLiteral(ZUNDREL_PROGRAMA));
    ASSERT_TRUE(primeiro.conectou()) << primeiro.erro().toStdString();

    const QString causa =
        QStringLiteral("A base de dados ") + inst.banco() +
        QStringLiteral(
            " está aberta em outro programa (outra janela deste módulo ou outro módulo do sistema).\r"
            "Sem o servidor do Firebird, a base de dados só pode ser usada por um programa de cada "
            "vez: feche o outro programa e ");
    QTemporaryDir saida;
    core::TDM segundo(inst.ambiente());
    port::RecordingMessageService mensagens;
    struct Caso {
        const char* nome;
        std::function<QString()> abrir; // what the second program tells
        QString esperado;
    };
    const Caso casos[] = {
        {"a janela do módulo",
         [&] {
             EXPECT_FALSE(segundo.conectarOuAvisar());
             EXPECT_FALSE(segundo.conectado());
             return mensagens.texts().join(u'|');
         },
         QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!\r\r") + causa +
             QStringLiteral(
                 "abra este módulo novamente, ou use o servidor do Firebird, informando-o na chave "
                 "\"Servidor\" do arquivo \"KORV.INI\".")},
        {"uma geração sem janela",
         [&] {
             QProcess geracao;
             geracao.start(QStringLiteral(ZUNDREL_APLIC_BENCH),
                           {QStringLiteral("--database"), inst.banco(), QStringLiteral("--load"),
                            QStringLiteral("2"), QStringLiteral("--month"), QStringLiteral("3"),
                            QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--out"),
                            saida.path(), QStringLiteral("--aplic"), saida.path()});
             EXPECT_TRUE(geracao.waitForFinished(60000));
             EXPECT_EQ(geracao.exitCode(), 1);
             return QString::fromUtf8(geracao.readAllStandardError());
         },
         QString(QStringLiteral("Erro ao Conectar com a Base de Dados!\r") + causa +
                 QStringLiteral(
                     "rode a geração novamente, ou use o servidor do Firebird, informando a base de dados "
                     "como servidor:caminho.\r"))
             .replace(u'\r', u'\n')},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.abrir(), c.esperado);
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }

    // Once the first program has ended, the second one connects.
    primeiro.processo().terminate();
    ASSERT_TRUE(primeiro.processo().waitForFinished(60000));
    mensagens.clear();
    EXPECT_TRUE(segundo.conectarOuAvisar());
    EXPECT_TRUE(mensagens.messages().isEmpty());
}

} // namespace
