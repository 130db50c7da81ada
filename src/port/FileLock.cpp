#include "port/FileLock.h"

#include <cerrno>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "port/AtomicFile.h"

namespace port {

FileLockResult lockOpenFile(int fd, FileLockKind kind)
{
    struct flock lock {};
    lock.l_type = kind == FileLockKind::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET; // the whole file, however long it grows
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EACCES ? FileLockResult::Busy : FileLockResult::Unsupported;
    }
    return FileLockResult::Held;
}

bool namesOpenFile(int dir, const char* name, int fd)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

namespace {

// The lock file of a held folder, hidden among its files.
QString lockFileOf(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".PASTA_EM_USO.LCK"));
}

} // namespace

std::optional<FolderLock> FolderLock::tryLock(const QString& folder)
{
    const QString path = lockFileOf(folder);
    const QByteArray name = QFile::encodeName(path);
    // Each turn follows a holder that ended meanwhile; one that never settles counts as busy.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            throw IoError(folder, writeFailureReason(errno));
        // Anyone who comes after a killed holder must be able to take the file over, whoever
        // made it.
        ::fchmod(fd, 0666);
        const FileLockResult result = lockOpenFile(fd, FileLockKind::Exclusive);
        if (result == FileLockResult::Busy) {
            ::close(fd);
            return std::nullopt;
        }
        // A holder that ended between our open and our lock removed the file we hold: take
        // the one under the name now.
        if (result == FileLockResult::Unsupported || namesOpenFile(AT_FDCWD, name.constData(), fd)) {
            FolderLock held(path, fd);
            removeStaleTemporaryFiles(folder);
            return held;
        }
        ::close(fd);
    }
    return std::nullopt;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_lockFile(std::move(other.m_lockFile)), m_fd(std::exchange(other.m_fd, -1))
{
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_lockFile = std::move(other.m_lockFile);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FolderLock::~FolderLock()
{
    release();
}

void FolderLock::release() noexcept
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody takes a lock on a file that is going away
    // without noticing it.
    ::unlink(QFile::encodeName(m_lockFile).constData());
    ::close(m_fd);
    m_fd = -1;
}

int FolderLock::sync() const
{
    return m_fd < 0 ? 0 : syncFolder(QFileInfo(m_lockFile).path());
}

bool isFolderHeld(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(lockFileOf(folder)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool isFolderHeldHere(const QString& folder)
{
    struct stat lockFile {};
    if (::stat(QFile::encodeName(lockFileOf(folder)).constData(), &lockFile) != 0 || !isFolderHeld(folder))
        return false;
    // A FolderLock keeps its lock file open while it holds the folder: one of this process's
    // descriptors is that file.
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return false;
    bool here = false;
    while (const dirent* entry = ::readdir(descriptors)) {
        bool number = false;
        const int fd = QByteArray(entry->d_name).toInt(&number);
        struct stat open {};
        if (number && fd != ::dirfd(descriptors) && ::fstat(fd, &open) == 0 && open.st_dev == lockFile.st_dev &&
            open.st_ino == lockFile.st_ino) {
            here = true;
            break;
        }
    }
    ::closedir(descriptors);
    return here;
}

} // namespace port
