#include <gtest/gtest.h>

#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "support/FixtureDb.h"

namespace {

// Whether the process holds the file open (start-up has connected to the database).
bool abriu(qint64 pid, const QString& arquivo)
{
    const QString alvo = QFileInfo(arquivo).canonicalFilePath();
    const QDir descritores(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : descritores.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == alvo)
            return true;
    }
    return false;
}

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
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("VUVAD_PROGRAM_DIR"), inst.pastaPrograma());
        programa.setProcessEnvironment(ambiente);
        programa.start(QStringLiteral(ZUNDREL_PROGRAMA), {});
        ASSERT_TRUE(programa.waitForStarted()) << programa.errorString().toStdString();

        // Wait (without measuring anything) until start-up holds the database open.
        const QDeadlineTimer limite(60000);
        while (!abriu(programa.processId(), inst.banco()) && !limite.hasExpired() &&
               programa.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_EQ(programa.state(), QProcess::Running) << programa.readAllStandardError().toStdString();
        ASSERT_TRUE(abriu(programa.processId(), inst.banco())) << "start-up never connected";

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
