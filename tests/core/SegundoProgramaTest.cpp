#include <gtest/gtest.h>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/BaseDados.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

namespace {

// Without a server, the embedded engine lets one program at a time use a database: a second
// program on the same database is told so in Portuguese, with what to do, instead of the
// engine's English lock text.
TEST(SegundoPrograma, BaseAbertaEmOutroProgramaDizOQueFazer)
{
    coretest::aplicacao();
    const testsupport::FixtureDb banco({QStringLiteral("tests/core/startup_data.sql")});
    coretest::Instalacao inst(banco);
    inst.completar();
    coretest::ProgramaRodando primeiro(inst, QStringLiteral(ZUNDREL_PROGRAMA));
    ASSERT_TRUE(primeiro.conectou()) << primeiro.erro().toStdString();

    core::TDM segundo(inst.ambiente());
    port::RecordingMessageService mensagens;
    EXPECT_FALSE(segundo.conectarOuAvisar());
    EXPECT_FALSE(segundo.conectado());
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(
        mensagens.messages()[0].text,
        QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!\r\r"
                       "A base de dados ") +
            inst.banco() +
            QStringLiteral(" está aberta em outro programa (outra janela deste módulo ou outro módulo do "
                           "sistema).\rSem o servidor do Firebird, a base de dados só pode ser usada por um "
                           "programa de cada vez: feche o outro programa e abra este módulo novamente, ou "
                           "use o servidor do Firebird, informando-o na chave \"Servidor\" do arquivo "
                           "\"KORV.INI\"."));

    // Once the first program has ended, the second one connects.
    primeiro.processo().terminate();
    ASSERT_TRUE(primeiro.processo().waitForFinished(60000));
    EXPECT_TRUE(segundo.conectarOuAvisar());
    EXPECT_EQ(mensagens.messages().size(), 1);
}

} // namespace
