/*
 * Turns SIGINT and SIGTERM into a call on the UI thread. The signals stay blocked; a worker thread
 * takes them with sigtimedwait and writes each number to one end of a socket pair. A
 * QSocketNotifier on the other end wakes the event loop, which reads the byte and calls encerrar.
 */
#include "core/SinaisEncerramento.h"

#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace core {

namespace {

sigset_t sinaisDeEncerramento()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    return sinais;
}

} // namespace

void SinaisEncerramento::bloquearNoProcesso()
{
    const sigset_t sinais = sinaisDeEncerramento();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
}

SinaisEncerramento::SinaisEncerramento(std::function<void()> encerrar, QObject* parent)
    : QObject(parent), m_encerrar(std::move(encerrar))
{
    bloquearNoProcesso();
    // On failure both descriptors stay -1 and no notifier or thread is made, so instalado()
    // answers false and the destructor has nothing to join or close.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_par) != 0) {
        m_par[0] = m_par[1] = -1;
        return;
    }
    m_notificador = new QSocketNotifier(m_par[0], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, [this] { recebido(); });
    m_espera = std::thread([this] { esperarSinais(); });
}

SinaisEncerramento::~SinaisEncerramento()
{
    // The worker checks m_parar at least every 200 ms, so this join waits up to about that long.
    m_parar = true;
    if (m_espera.joinable())
        m_espera.join();
    delete m_notificador;
    if (m_par[0] >= 0) {
        ::close(m_par[0]);
        ::close(m_par[1]);
    }
}

void SinaisEncerramento::esperarSinais()
{
    const sigset_t sinais = sinaisDeEncerramento();
    // A short wait, so that the object can end the thread without a signal of its own.
    const timespec espera{0, 200 * 1000 * 1000};
    while (!m_parar) {
        // A timeout returns -1 and the loop simply tries again.
        const int sinal = sigtimedwait(&sinais, nullptr, &espera);
        if (sinal > 0) {
            const char numero = char(sinal);
            (void)!::write(m_par[1], &numero, 1);
        }
    }
}

void SinaisEncerramento::recebido()
{
    char numero = 0;
    // One byte arrives per signal; only its arrival matters, not its value.
    if (::read(m_par[0], &numero, 1) != 1)
        return;
    if (m_encerrar)
        m_encerrar();
}

} // namespace core
