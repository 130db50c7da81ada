/*
 * Gives a child process a disk that it can mount, unmount and mount again elsewhere, inside a
 * private mount namespace. For the machine's superuser, the constructor tries prepararLoop, which
 * formats a 32 MiB ext4 image and attaches it to a loop device. Otherwise, or if that fails, it
 * falls back to binding the folder pasta/disco. m_erro, m_origem and m_loop then decide what
 * montar mounts, and m_montado holds the one mount that desmontar and the destructor undo.
 */
#include "support/DiscoRemontavel.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "support/DiscoCheio.h"

namespace testsupport {

namespace {

QString falha(const QString& passo)
{
    return QStringLiteral("%1: %2").arg(passo, QString::fromLocal8Bit(std::strerror(errno)));
}

// Runs mkfs.ext4 over the image `imagem`; an empty text, or why it failed.
QString formatar(const QString& imagem)
{
    const QByteArray caminho = QFile::encodeName(imagem);
    const pid_t filho = ::fork();
    if (filho < 0)
        return falha(QStringLiteral("fork"));
    if (filho == 0) {
        // The child discards mkfs output and tries each program in turn, since execlp returns only
        // when it fails; if none runs, _exit(127) ends the child without running the parent's exit
        // handlers.
        const int nada = ::open("/dev/null", O_WRONLY);
        ::dup2(nada, STDOUT_FILENO);
        ::dup2(nada, STDERR_FILENO);
        // Where an ordinary user's PATH lacks the administrator's folders.
        for (const char* programa : {"mkfs.ext4", "/usr/sbin/mkfs.ext4", "/sbin/mkfs.ext4"})
            ::execlp(programa, programa, "-q", "-F", caminho.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    // estado is the raw wait status, so an exit code of 127 shows as 32512.
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return QStringLiteral("mkfs.ext4 terminou com %1").arg(estado);
    return {};
}

} // namespace

DiscoRemontavel::DiscoRemontavel(const QString& pasta)
{
    // The machine's superuser: inside a user namespace of its own any user is one.
    const bool superusuario = ::geteuid() == 0;
    // When the namespace fails, m_erro stays set and montar returns it. When prepararLoop fails,
    // its reason goes into m_tipo and the folder is bound instead.
    if ((m_erro = entrarEmNamespaceDeMontagem()).isEmpty() && superusuario) {
        const QString porque = prepararLoop(pasta);
        if (porque.isEmpty())
            return;
        m_tipo = QStringLiteral("pasta ligada (sem loop: %1)").arg(porque);
    } else {
        m_tipo = QStringLiteral("pasta ligada");
    }
    m_origem = pasta + QStringLiteral("/disco");
    if (!QDir().mkpath(m_origem))
        m_erro = QStringLiteral("sem a pasta %1").arg(m_origem);
}

DiscoRemontavel::~DiscoRemontavel()
{
    desmontar();
    if (m_loop >= 0)
        ::close(m_loop);
}

QString DiscoRemontavel::prepararLoop(const QString& pasta)
{
    const QString imagem = pasta + QStringLiteral("/disco.img");
    {
        // The scope closes the 32 MiB (33554432-byte) image before mkfs.ext4 opens it.
        QFile arquivo(imagem);
        if (!arquivo.open(QIODevice::WriteOnly) || !arquivo.resize(32 * 1024 * 1024))
            return QStringLiteral("sem a imagem: %1").arg(arquivo.errorString());
    }
    if (const QString erro = formatar(imagem); !erro.isEmpty())
        return erro;
    const int fdImagem = ::open(QFile::encodeName(imagem).constData(), O_RDWR | O_CLOEXEC);
    const int controle = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (fdImagem < 0 || controle < 0) {
        const QString erro = falha(QStringLiteral("/dev/loop-control"));
        ::close(fdImagem);
        ::close(controle);
        return erro;
    }
    QString erro;
    // Another process may take the free device first: it is asked again.
    for (int tentativa = 0; tentativa < 50 && m_loop < 0; ++tentativa) {
        const int numero = ::ioctl(controle, LOOP_CTL_GET_FREE);
        if (numero < 0) {
            erro = falha(QStringLiteral("LOOP_CTL_GET_FREE"));
            break;
        }
        const QString dispositivo = QStringLiteral("/dev/loop%1").arg(numero);
        const int fd = ::open(QFile::encodeName(dispositivo).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            erro = falha(dispositivo);
            continue;
        }
        loop_config configuracao{};
        // The configured device holds its own reference to the image, so fdImagem is closed
        // afterwards in either case.
        configuracao.fd = std::uint32_t(fdImagem);
        // Let go of when the last mount and descriptor are gone, even if this process is killed.
        configuracao.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(fd, LOOP_CONFIGURE, &configuracao) == 0) {
            m_loop = fd;
            m_origem = dispositivo;
            m_tipo = QStringLiteral("ext4 em %1").arg(dispositivo);
        } else {
            erro = falha(QStringLiteral("LOOP_CONFIGURE"));
            ::close(fd);
        }
    }
    ::close(fdImagem);
    ::close(controle);
    // With no device, the error of the last attempt is returned.
    return m_loop >= 0 ? QString() : erro;
}

QString DiscoRemontavel::montar(const QString& onde)
{
    if (!m_erro.isEmpty())
        return m_erro;
    const QByteArray origem = QFile::encodeName(m_origem);
    const QByteArray destino = QFile::encodeName(onde);
    const int estado = m_loop >= 0
                           ? ::mount(origem.constData(), destino.constData(), "ext4", 0, nullptr)
                           : ::mount(origem.constData(), destino.constData(), nullptr, MS_BIND, nullptr);
    if (estado != 0)
        return falha(QStringLiteral("mount %1").arg(onde));
    // Only the latest folder is remembered, so a mount is undone with desmontar before mounting
    // elsewhere.
    m_montado = onde;
    return {};
}

QString DiscoRemontavel::desmontar()
{
    if (m_montado.isEmpty())
        return {};
    // On failure m_montado is kept, so a later desmontar, or the destructor, tries again.
    if (::umount2(QFile::encodeName(m_montado).constData(), 0) != 0)
        return falha(QStringLiteral("umount %1").arg(m_montado));
    m_montado.clear();
    return {};
}

} // namespace testsupport
