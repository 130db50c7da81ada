#pragma once

#include <signal.h>

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace core {

// SIGINT and SIGTERM end the program the way the user would end it: the handler only writes
// the signal's number to a socket pair, and the event loop then calls `encerrar`. Installed
// before the database library is loaded, these handlers take the place of the library's
// own, which would cut the connection and leave the program running without it. The previous
// handlers come back when the object goes. One instance at a time; UI thread only.
class SinaisEncerramento : public QObject {
public:
    explicit SinaisEncerramento(std::function<void()> encerrar, QObject* parent = nullptr);
    ~SinaisEncerramento() override;
    SinaisEncerramento(const SinaisEncerramento&) = delete;
    SinaisEncerramento& operator=(const SinaisEncerramento&) = delete;

    // Whether the handlers are in place (a failed socket pair leaves the defaults).
    bool instalado() const { return m_notificador != nullptr; }

private:
    void recebido();

    std::function<void()> m_encerrar;
    int m_par[2] = {-1, -1};
    struct sigaction m_antigoInt {};
    struct sigaction m_antigoTerm {};
    QSocketNotifier* m_notificador = nullptr;
};

} // namespace core
