/*
 * Runs work in a forked child and reads its results over a socket pair as length-prefixed UTF-8
 * reports. The child reports what preparar gives, then waits for one byte: a byte makes it report
 * what terminar gives, and a closed channel makes it just exit. The parent reads each report
 * against a two-minute deadline, killing and reaping the child if the deadline passes. The
 * destructor kills and reaps whatever is left.
 */
#include "support/ProcessoFilho.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <exception>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>

#include "port/AtomicFile.h"

namespace testsupport {

namespace {

// Turns a thrown port::IoError into its reason and other std::exceptions into marked text, so the
// child reports a string either way; an empty function gives an empty string.
QString executar(const std::function<QString()>& funcao)
{
    try {
        return funcao ? funcao() : QString();
    } catch (const port::IoError& e) {
        return e.reason();
    } catch (const std::exception& e) {
        return QStringLiteral("<exceção> ") + QString::fromUtf8(e.what());
    }
}

// A report: its length, then its UTF-8 bytes.
void relatar(int canal, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    const std::uint32_t tamanho = std::uint32_t(bytes.size());
    (void)!::write(canal, &tamanho, sizeof tamanho);
    (void)!::write(canal, bytes.constData(), std::size_t(bytes.size()));
}

// A child that does not report within this long is stuck: the test fails instead of waiting on
// it for ever.
constexpr auto kPrazo = std::chrono::minutes(2);

enum class Leitura { Lida, Fim, Prazo };

Leitura lerTudo(int canal, char* destino, std::size_t tamanho, std::chrono::steady_clock::time_point prazo)
{
    while (tamanho > 0) {
        const auto resta =
            std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
        pollfd espera{canal, POLLIN, 0};
        // The remaining time is clamped at zero, so a deadline already passed polls once without
        // blocking; an interrupted poll retries with the smaller remainder.
        const int pronto = ::poll(&espera, 1, int(std::max<long long>(resta.count(), 0)));
        if (pronto < 0 && errno == EINTR)
            continue;
        if (pronto == 0)
            return Leitura::Prazo;
        const ssize_t n = ::read(canal, destino, tamanho);
        // Zero bytes means the child closed its end; a read error is treated the same way.
        if (n <= 0)
            return Leitura::Fim;
        destino += n;
        tamanho -= std::size_t(n);
    }
    return Leitura::Lida;
}

} // namespace

ProcessoFilho::ProcessoFilho(std::function<QString()> preparar, std::function<QString()> terminar)
{
    // A socket rather than pipes: a word to a child that died fails instead of raising SIGPIPE.
    int canal[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canal) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(canal[0]);
        relatar(canal[1], executar(preparar));
        char sinal = 0;
        // The byte sent by terminar asks for the second report; if the parent's end closes
        // instead, read returns 0 and the child exits.
        if (::read(canal[1], &sinal, 1) == 1)
            relatar(canal[1], executar(terminar));
        ::_exit(0);
    }
    ::close(canal[1]);
    m_canal = canal[0];
}

ProcessoFilho::~ProcessoFilho()
{
    matar();
}

QString ProcessoFilho::lerRelato()
{
    if (m_canal < 0)
        return QStringLiteral("<o processo filho terminou sem relato>");
    // One deadline covers both the length and the bytes, so a report split across several reads
    // gets two minutes in all.
    const auto prazo = std::chrono::steady_clock::now() + kPrazo;
    std::uint32_t tamanho = 0;
    Leitura lida = lerTudo(m_canal, reinterpret_cast<char*>(&tamanho), sizeof tamanho, prazo);
    QByteArray bytes;
    if (lida == Leitura::Lida) {
        bytes.resize(qsizetype(tamanho));
        lida = lerTudo(m_canal, bytes.data(), tamanho, prazo);
    }
    switch (lida) {
    case Leitura::Lida:
        return QString::fromUtf8(bytes);
    case Leitura::Fim:
        return QStringLiteral("<o processo filho terminou sem relato>");
    case Leitura::Prazo:
        break;
    }
    matar();
    return QStringLiteral("<o processo filho não relatou em %1 minutos e foi encerrado>")
        .arg(std::chrono::duration_cast<std::chrono::minutes>(kPrazo).count());
}

QString ProcessoFilho::pronto()
{
    return lerRelato();
}

QString ProcessoFilho::terminar()
{
    const char sinal = 1;
    if (m_canal >= 0)
        (void)!::send(m_canal, &sinal, 1, MSG_NOSIGNAL);
    // The second report is read before reaping, because the child exits only after sending it.
    const QString relato = lerRelato();
    esperarFim();
    return relato;
}

void ProcessoFilho::matar()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
    esperarFim();
}

void ProcessoFilho::esperarFim()
{
    if (m_pid > 0) {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Reset so that a later matar or esperarFim neither signals nor waits on a pid that has
        // already been reaped and may have been reused.
        m_pid = -1;
    }
    if (m_canal >= 0)
        ::close(m_canal);
    m_canal = -1;
}

} // namespace testsupport
