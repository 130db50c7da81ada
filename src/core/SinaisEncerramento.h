#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include <QObject>

class QSocketNotifier;

namespace core {

// SIGINT and SIGTERM end the program the way the user would end it. The two signals are
// blocked in every thread (bloquearNoProcesso, first thing in main, so that every thread made
// afterwards inherits the mask): no thread of the database engine is ever interrupted by
// them, which could leave the engine unable to detach. One thread of ours takes them with
// sigtimedwait and writes the signal's number to a socket pair; the event loop then calls
// `encerrar`. One instance at a time; made and destroyed on the UI thread.
class SinaisEncerramento : public QObject {
public:
    // Blocks SIGINT and SIGTERM in the calling thread and so in every thread it makes later.
    static void bloquearNoProcesso();

    explicit SinaisEncerramento(std::function<void()> encerrar, QObject* parent = nullptr);
    ~SinaisEncerramento() override;
    SinaisEncerramento(const SinaisEncerramento&) = delete;
    SinaisEncerramento& operator=(const SinaisEncerramento&) = delete;

    // Whether the signals are being taken (a failed socket pair leaves them blocked).
    bool instalado() const { return m_notificador != nullptr; }

private:
    void recebido();
    void esperarSinais();

    std::function<void()> m_encerrar;
    int m_par[2] = {-1, -1};
    QSocketNotifier* m_notificador = nullptr;
    std::atomic<bool> m_parar{false};
    std::thread m_espera;
};

} // namespace core
