#include <gtest/gtest.h>

#include <signal.h>

#include <QProcess>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "support/FixtureDb.h"

namespace {

using coretest::ProgramaRodando;

// The program itself, offscreen, on an installation that passes start-up: a signal ends it as
// a confirmed "Sair" does, with code 0 and the connection closed, instead of leaving it running
// without its connection.
TEST(Encerramento, SigtermAndSigintEndTheProgramWithCodeZero)
{
    coretest::aplicacao();
    const testsupport::FixtureDb banco({QStringLiteral("tests/core/startup_data.sql")});
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        coretest::Instalacao inst(banco);
        inst.completar();
        ProgramaRodando rodando(inst, QStringLiteral(ZUNDREL_PROGRAMA));
        ASSERT_TRUE(rodando.conectou()) << rodando.erro().toStdString();
        QProcess& programa = rodando.processo();

        ASSERT_EQ(::kill(pid_t(programa.processId()), sinal), 0);
        ASSERT_TRUE(programa.waitForFinished(60000)) << "still running after the signal";
        const QString erros = QString::fromLocal8Bit(programa.readAllStandardError());
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << erros.toStdString();
        EXPECT_EQ(programa.exitCode(), 0) << erros.toStdString();
        EXPECT_FALSE(erros.contains(QStringLiteral("invalid database handle"), Qt::CaseInsensitive));
        // The database opens again, with no attachment left behind.
        EXPECT_EQ(coretest::valorNoBanco(
                      inst.banco(),
                      QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                     "MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION")),
                  QStringLiteral("0"));
    }
}

} // namespace
