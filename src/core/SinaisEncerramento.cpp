#include "core/SinaisEncerramento.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <QSocketNotifier>

namespace core {

namespace {

// The write end of the socket pair. A signal handler reaches nothing but globals, and may only
// call async-signal-safe functions such as write().
volatile sig_atomic_t g_escrita = -1;

extern "C" void aoReceberSinal(int sinal)
{
    const int erroAntes = errno;
    const char numero = char(sinal);
    if (g_escrita >= 0)
        (void)!write(g_escrita, &numero, 1);
    errno = erroAntes;
}

bool instalar(int sinal, struct sigaction* antigo)
{
    struct sigaction acao {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    return sigaction(sinal, &acao, antigo) == 0;
}

} // namespace

SinaisEncerramento::SinaisEncerramento(std::function<void()> encerrar, QObject* parent)
    : QObject(parent), m_encerrar(std::move(encerrar))
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_par) != 0) {
        m_par[0] = m_par[1] = -1;
        return;
    }
    g_escrita = m_par[1];
    m_notificador = new QSocketNotifier(m_par[0], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, [this] { recebido(); });
    instalar(SIGINT, &m_antigoInt);
    instalar(SIGTERM, &m_antigoTerm);
}

SinaisEncerramento::~SinaisEncerramento()
{
    if (m_par[0] < 0)
        return;
    sigaction(SIGINT, &m_antigoInt, nullptr);
    sigaction(SIGTERM, &m_antigoTerm, nullptr);
    g_escrita = -1;
    delete m_notificador;
    ::close(m_par[0]);
    ::close(m_par[1]);
}

void SinaisEncerramento::recebido()
{
    char numero = 0;
    if (read(m_par[0], &numero, 1) != 1)
        return;
    if (m_encerrar)
        m_encerrar();
}

} // namespace core
