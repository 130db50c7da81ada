// What the printing system is asked before a print: the print server within a bound, and the queue.

#include <chrono>

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include "ServidorDeImpressao.h"
#include "report/PrintQueue.h"

using namespace report;
using namespace std::chrono_literals;

namespace {

// Runs `pergunta` while a timer of the window's thread ticks; how many times it ticked.
template <typename Pergunta> int tiquesDurante(Pergunta pergunta)
{
    int tiques = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    relogio.start(50);
    pergunta();
    return tiques;
}

// A print server that takes the connection and never answers: the queue check gives up within
// the wait, naming the server, and the window's timers go on meanwhile.
TEST(PrintQueueTest, ASilentPrintServerIsGivenUpWithinTheWaitNamingIt)
{
    const reporttest::ServidorMudo servidor;
    for (const bool fila : {false, true}) {
        SCOPED_TRACE(fila ? "fila" : "servidor");
        QString resposta;
        QElapsedTimer relogio;
        relogio.start();
        const int tiques = tiquesDurante(
            [&] { resposta = fila ? queueRefusal(QStringLiteral("Fila")) : silentPrintServer(); });
        EXPECT_EQ(resposta.toStdString(),
                  (fila ? QStringLiteral("o servidor de impressão %1 não respondeu.").arg(servidor.nome())
                        : servidor.nome())
                      .toStdString());
        // A generous bound: Qt's own wait is minutes.
        EXPECT_LT(relogio.elapsed(), 4 * kPrintServerWaitMs);
        EXPECT_GE(tiques, 10) << "the window's thread kept running its timers";
    }
}

// A server that answers late, within the wait, is used: its queue's answer is told.
TEST(PrintQueueTest, ASlowPrintServerThatAnswersIsUsed)
{
    const reporttest::ServidorLento servidor(std::chrono::milliseconds(kPrintServerWaitMs / 3));
    const int tiques = tiquesDurante([] { EXPECT_EQ(silentPrintServer().toStdString(), ""); });
    EXPECT_GE(tiques, 3) << "it waited for the answer with the window's thread running";
    EXPECT_EQ(queueRefusal(QStringLiteral("Fila")).toStdString(),
              "a impressora não está aceitando trabalhos.");
}

// No print system: nothing listens where the printing system looks, and that is known at once;
// the print dialog opens as it always did.
TEST(PrintQueueTest, WithoutAPrintSystemNothingIsWaitedFor)
{
    QByteArray livre;
    {
        const reporttest::Escuta escuta;
        livre = escuta.nome().toLatin1();
    }
    for (const QByteArray& servidor : {livre, QByteArray("/nonexistent/cups.sock")}) {
        SCOPED_TRACE(servidor.toStdString());
        const reporttest::ServidorApontado apontado(servidor);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(silentPrintServer().toStdString(), "");
        const QString recusa = queueRefusal(QStringLiteral("Fila"));
        EXPECT_TRUE(recusa.startsWith(QStringLiteral("o sistema de impressão não respondeu (")))
            << recusa.toStdString();
        EXPECT_LT(relogio.elapsed(), kPrintServerWaitMs / 2) << "nothing was waited for";
    }
}

} // namespace
