/*
 * Gives a child process in-memory file systems that only it sees, and fills them to a chosen free
 * space. montar enters a private mount namespace through entrarEmNamespaceDeMontagem, then mounts
 * tmpfs or ramfs over the folder. encherDisco writes until the disk is full and gives some space
 * back. Errors come back as text from falha, which reads errno, so it is called straight after the
 * failing call.
 */
#include "support/DiscoCheio.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

namespace testsupport {

namespace {

QString falha(const char* passo)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(passo), QString::fromLocal8Bit(std::strerror(errno)));
}

bool gravar(const char* caminho, const QByteArray& texto)
{
    const int fd = ::open(caminho, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A short write counts as a failure, as does a failed open.
    const bool ok = ::write(fd, texto.constData(), size_t(texto.size())) == texto.size();
    ::close(fd);
    return ok;
}

// Mounts a file system of `tipo` over `pasta` in a private mount namespace (see
// montarDiscoPequeno).
QString montar(const QString& pasta, const char* tipo, const QByteArray& opcoes)
{
    if (const QString erro = entrarEmNamespaceDeMontagem(); !erro.isEmpty())
        return erro;
    if (::mount(tipo, QFile::encodeName(pasta).constData(), tipo, 0,
                opcoes.isEmpty() ? nullptr : opcoes.constData()) != 0)
        return falha("mount");
    return {};
}

} // namespace

QString entrarEmNamespaceDeMontagem()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return falha("unshare");
    } else {
        // The user becomes the superuser of a user namespace of its own, which may mount.
        const QByteArray usuario = "0 " + QByteArray::number(::geteuid()) + " 1";
        const QByteArray grupo = "0 " + QByteArray::number(::getegid()) + " 1";
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return falha("unshare");
        // setgroups gets "deny" before gid_map is written, which an unprivileged process must do
        // for the kernel to accept the group map.
        if (!gravar("/proc/self/setgroups", "deny") || !gravar("/proc/self/uid_map", usuario) ||
            !gravar("/proc/self/gid_map", grupo))
            return falha("user namespace");
    }
    // Nothing mounted here reaches the other processes.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return falha("mount --make-rprivate /");
    return {};
}

QString montarDiscoPequeno(const QString& pasta, long tamanho)
{
    return montar(pasta, "tmpfs", "size=" + QByteArray::number(qlonglong(tamanho)));
}

QString montarDiscoSemAtributos(const QString& pasta)
{
    return montar(pasta, "ramfs", {});
}

QString encherDisco(const QString& pasta, long livres)
{
    const QByteArray caminho = QFile::encodeName(pasta + QStringLiteral("/enchimento"));
    const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return falha("open");
    const QByteArray bloco(4096, 'e');
    // Counts the bytes actually written, from which the cut is derived: with 10485760 written and
    // livres 1048576, the file is cut to 9437184, freeing about 1 MiB.
    off_t escritos = 0;
    ssize_t n;
    while ((n = ::write(fd, bloco.constData(), size_t(bloco.size()))) > 0)
        escritos += n;
    // A failure other than ENOSPC aborts; a full disk is the expected end of the loop.
    if (n < 0 && errno != ENOSPC) {
        ::close(fd);
        return falha("write");
    }
    // The last pages given back are what stays free.
    const bool ok = ::ftruncate(fd, escritos > livres ? escritos - livres : 0) == 0;
    ::close(fd);
    if (!ok)
        return falha("ftruncate");
    return {};
}

} // namespace testsupport
