#include "support/ProcessoFilho.h"

#include <csignal>
#include <cstdint>
#include <exception>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>

#include "port/AtomicFile.h"

namespace testsupport {

namespace {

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

bool lerTudo(int canal, char* destino, std::size_t tamanho)
{
    while (tamanho > 0) {
        const ssize_t n = ::read(canal, destino, tamanho);
        if (n <= 0)
            return false;
        destino += n;
        tamanho -= std::size_t(n);
    }
    return true;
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
    std::uint32_t tamanho = 0;
    if (m_canal < 0 || !lerTudo(m_canal, reinterpret_cast<char*>(&tamanho), sizeof tamanho))
        return QStringLiteral("<o processo filho terminou sem relato>");
    QByteArray bytes(qsizetype(tamanho), Qt::Uninitialized);
    if (!lerTudo(m_canal, bytes.data(), tamanho))
        return QStringLiteral("<relato incompleto>");
    return QString::fromUtf8(bytes);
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
        m_pid = -1;
    }
    if (m_canal >= 0)
        ::close(m_canal);
    m_canal = -1;
}

} // namespace testsupport
