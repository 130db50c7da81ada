/*
 * Holds every engine call behind a shared future until released, with a shorter engine wait
 * meanwhile. The constructor saves the previous wait and installs the hook. soltar, called
 * directly or by the destructor, removes the hook, fulfils the promise, and polls for calls still
 * out for up to the saved wait. It then restores that wait and fails the test if any calls remain.
 */
#include "support/MotorTravado.h"

#include <thread>

#include <gtest/gtest.h>

#include <QString>

#include "db/EngineWait.h"

namespace testsupport {

MotorTravado::MotorTravado(std::chrono::milliseconds espera) : m_esperaAntes(db::engineWait())
{
    db::setEngineWait(espera);
    // The future is shared so that each held call, on any thread, waits on the same release.
    db::setBeforeEngineCall([vez = m_soltar.get_future().share()] { vez.wait(); });
}

MotorTravado::~MotorTravado()
{
    soltar();
}

bool MotorTravado::soltar()
{
    // A repeated call only reports whether calls are still out, since the promise can be set just
    // once.
    if (m_solto)
        return db::engineCallsOut() == 0;
    m_solto = true;
    db::setBeforeEngineCall({});
    m_soltar.set_value();
    // Let go, a call comes back as soon as the engine answers it: within the connection's own
    // wait, or the engine itself is stuck.
    const auto fim = std::chrono::steady_clock::now() + m_esperaAntes;
    while (db::engineCallsOut() > 0 && std::chrono::steady_clock::now() < fim)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait is restored only after polling, so the saved value, not `espera`, bounds the loop
    // above.
    db::setEngineWait(m_esperaAntes);
    if (const int fora = db::engineCallsOut(); fora > 0) {
        const QString pasta = qEnvironmentVariable("FIREBIRD_LOCK", QStringLiteral("/tmp/firebird"));
        ADD_FAILURE() << fora << " call(s) into Firebird, given up and then let go, did not come back within "
                      << m_esperaAntes.count() << " ms: the engine holds them. A creation waits, holding the mutex of "
                      << (pasta + QStringLiteral("/fb_user_mapping")).toStdString()
                      << " (the memory that every Firebird process of the computer shares), for an answer of each "
                         "process listed there; one that does not answer (stopped, or killed while listed and its "
                         "number since taken by another) keeps it, and every later creation, waiting until every "
                         "Firebird process of the computer has ended (restart the firebird3.0 service, end the other "
                         "programs that use Firebird, or restart the computer). The calls are left out; the test "
                         "process ends without the engine's shutdown.";
        return false;
    }
    return true;
}

} // namespace testsupport
