#include "port/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "port/FileLock.h"

namespace port {

namespace {

// Bytes kept before they are handed to the system: small files cost one write.
constexpr qint64 kBuffer = 256 * 1024;
// Large files start their write-back to disk while later bytes are still being produced, so
// the sync before the rename finds little left to do.
constexpr qint64 kWriteBackChunk = 8 * 1024 * 1024;

const QString kTemporarySuffix = QStringLiteral(".tmp");
// The digits of the largest 64-bit number in base 36: every number is written with as many.
constexpr qsizetype kTemporaryNumberDigits = 13;

QByteArray localPath(const QString& path)
{
    return QFile::encodeName(path);
}

// A file the user may not write is not replaced, although the rename would replace it (it
// needs only the folder's permission): a file made read-only stays as it is. The error number
// of the refusal, or 0 (the target is missing, or another error that the write reports itself).
int targetRefusal(const QString& path)
{
    if (::faccessat(AT_FDCWD, localPath(path).constData(), W_OK, AT_EACCESS) == 0)
        return 0;
    return errno == EACCES || errno == EPERM || errno == EROFS ? errno : 0;
}

// Removes the temporary file `name` of the folder `dir` when no live writer holds it: its lock
// is taken first, so a writer that starts on it meanwhile fails to lock it and takes another
// name, and only then is the name removed, if it still names the file locked.
bool removeIfNotHeld(int dir, const char* name)
{
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held {};
    const bool removed = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                         lockOpenFile(fd, FileLockKind::Shared) == FileLockResult::Held &&
                         namesOpenFile(dir, name, fd) && ::unlinkat(dir, name, 0) == 0;
    ::close(fd);
    return removed;
}

// The links a chain may pass before it counts as a loop, as the system counts them.
constexpr int kMaxLinks = 40;

// The text of the link `path`; empty, with errno telling why, when it cannot be read.
QString linkText(const QString& path)
{
    char text[PATH_MAX];
    const ssize_t size = ::readlink(localPath(path).constData(), text, sizeof text);
    if (size <= 0)
        return {};
    if (std::size_t(size) >= sizeof text) {
        errno = ENAMETOOLONG;
        return {};
    }
    return QFile::decodeName(QByteArray(text, size));
}

} // namespace

QString writeFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Espaço insuficiente em disco");
    case EFBIG:
        return QStringLiteral("Arquivo excede o tamanho permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("Sem permissão de gravação");
    case EROFS:
        return QStringLiteral("Disco somente leitura");
    case ENOENT:
        return QStringLiteral("Pasta inexistente");
    case ENOTDIR:
        return QStringLiteral("Parte do caminho não é uma pasta");
    case EEXIST:
        return QStringLiteral("Já existe um arquivo com esse nome");
    case ENAMETOOLONG:
        return QStringLiteral("Nome longo demais");
    case ELOOP:
        return QStringLiteral("Links simbólicos em círculo");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

IoError::IoError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()), m_path(path),
      m_reason(reason)
{
}

ReplacedFile::ReplacedFile(const QString& path) : m_path(path), m_file(path)
{
    // The chain is walked link by link rather than left to the system, so that a refusal can
    // name the link that leads nowhere.
    QString current = path;
    struct stat info {};
    for (int links = 0;; ++links) {
        if (::lstat(localPath(current).constData(), &info) != 0) {
            if (links == 0)
                return; // a new file, or a path the write itself will refuse
            if (errno != ENOENT && errno != ENOTDIR)
                throw IoError(path, writeFailureReason(errno));
            throw IoError(path, QStringLiteral("O arquivo é um link para \"%1\", que não existe")
                                    .arg(QDir::cleanPath(current)));
        }
        if (!S_ISLNK(info.st_mode))
            break;
        if (links == kMaxLinks)
            throw IoError(path, writeFailureReason(ELOOP));
        const QString text = linkText(current);
        if (text.isEmpty())
            throw IoError(path, writeFailureReason(errno));
        // Joined as the system joins them: a ".." after a linked folder leaves the folder
        // the link leads to.
        current = text.startsWith(u'/') ? text : QFileInfo(current).path() + u'/' + text;
    }
    if (current == path)
        return;
    if (!S_ISREG(info.st_mode))
        throw IoError(path, QStringLiteral("O arquivo é um link para \"%1\", que não é um arquivo")
                                .arg(QDir::cleanPath(current)));
    const QString canonical = QFileInfo(current).canonicalFilePath();
    m_file = canonical.isEmpty() ? current : canonical;
}

QString ReplacedFile::folder() const
{
    return QFileInfo(m_file).absolutePath();
}

IoError ReplacedFile::error(const QString& reason) const
{
    if (m_file == m_path)
        return IoError(m_path, reason);
    return IoError(m_path, QStringLiteral("%1 (o arquivo é um link para \"%2\")").arg(reason, m_file));
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : m_target(path)
{
    const QString& file = m_target.file();
    if (const int error = targetRefusal(file))
        throw m_target.error(writeFailureReason(error));
    // The temporary file lives beside the file it replaces, so the rename stays on one file
    // system. It is made with the usual permissions (the umask applies); a file that is
    // replaced keeps its own.
    const QFileInfo target(QFileInfo(file).absoluteFilePath());
    for (int attempt = 0; m_fd < 0; ++attempt) {
        if (attempt > 100)
            throw m_target.error(writeFailureReason(EEXIST));
        m_temporary = temporaryFileName(target.filePath(), QRandomGenerator::global()->generate64());
        const QByteArray name = localPath(m_temporary);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            m_temporary.clear();
            throw m_target.error(writeFailureReason(error));
        }
        // The temporary file is held while the writer lives, so that a cleanup of the folder
        // leaves it alone. A cleanup that looked at it before the lock was taken (and holds or
        // removed it) costs this writer a new name.
        if (lockOpenFile(m_fd, FileLockKind::Exclusive) == FileLockResult::Busy ||
            !namesOpenFile(AT_FDCWD, name.constData(), m_fd)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    struct stat current {};
    if (::stat(localPath(file).constData(), &current) == 0 && ::fchmod(m_fd, current.st_mode & 07777) != 0)
        fail(errno);
    // Every write into a folder clears it of what killed writers left there; a folder that a
    // writer of many files holds was cleared when it was taken, and is not read again for each.
    if (!isFolderHeld(target.absolutePath()))
        removeStaleTemporaryFiles(target.absolutePath());
    m_buffer.reserve(kBuffer);
}

AtomicFileWriter::~AtomicFileWriter()
{
    // Not committed: drop the temporary file, the target stays as it was.
    discard();
}

void AtomicFileWriter::discard() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(localPath(m_temporary).constData());
        m_temporary.clear();
    }
}

void AtomicFileWriter::fail(int error)
{
    discard();
    throw m_target.error(writeFailureReason(error));
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        throw IoError(path(), QStringLiteral("Arquivo já gravado"));
    if (size <= 0)
        return;
    if (qint64(m_buffer.size()) + size <= kBuffer) {
        m_buffer.append(data, size);
        return;
    }
    flushBuffer();
    if (size >= kBuffer)
        writeAll(data, size);
    else
        m_buffer.append(data, size);
}

void AtomicFileWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    writeAll(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
}

void AtomicFileWriter::writeAll(const char* data, qint64 size)
{
    // Every byte reaches the file or the write fails: short writes are continued, and the
    // first error (a full disk, the file-size limit) stops it.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, std::size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            fail(ENOSPC);
        data += n;
        size -= n;
        m_written += n;
    }
    if (m_written - m_writeBack >= kWriteBackChunk)
        startWriteBack();
}

void AtomicFileWriter::startWriteBack()
{
#ifdef SYNC_FILE_RANGE_WRITE
    // Only a hint: the final sync in commit() is what guarantees the data, so a failure here
    // is left for it to report.
    ::sync_file_range(m_fd, m_writeBack, m_written - m_writeBack, SYNC_FILE_RANGE_WRITE);
#endif
    m_writeBack = m_written;
}

QByteArray AtomicFileWriter::writtenBytes()
{
    if (m_fd < 0)
        throw IoError(path(), QStringLiteral("Arquivo já gravado"));
    flushBuffer();
    QFile file(m_temporary);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(path(), file.errorString());
    QByteArray bytes = file.readAll();
    if (bytes.size() != m_written)
        throw IoError(path(), file.errorString());
    return bytes;
}

void AtomicFileWriter::commit()
{
    if (m_fd < 0)
        throw IoError(path(), QStringLiteral("Arquivo já gravado"));
    flushBuffer();
    // The data must be on disk before the name points at it; each step's failure keeps the
    // old file. The target may have been made read-only while it was being written.
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (const int error = targetRefusal(m_target.file()))
        fail(error);
    if (::rename(localPath(m_temporary).constData(), localPath(m_target.file()).constData()) != 0)
        fail(errno);
    m_temporary.clear();
    // Closed (and its lock released) only once the temporary name is gone, so that no cleanup
    // takes it for a killed writer's. The data reached the disk with the sync: the close has
    // nothing left to report.
    ::close(m_fd);
    m_fd = -1;
}

void writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

QString temporaryFileName(const QString& path, quint64 number)
{
    return path + u'.' + QString::number(number, 36).rightJustified(kTemporaryNumberDigits, u'0') +
           kTemporarySuffix;
}

bool isTemporaryFileName(const QString& fileName)
{
    if (!fileName.endsWith(kTemporarySuffix))
        return false;
    const qsizetype end = fileName.size() - kTemporarySuffix.size();
    const qsizetype dot = fileName.lastIndexOf(u'.', end - 1);
    // A target's name, then the number: 13 base-36 digits in lower case.
    if (dot <= 0 || end - dot - 1 != kTemporaryNumberDigits)
        return false;
    for (qsizetype i = dot + 1; i < end; ++i) {
        const QChar c = fileName.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

int removeStaleTemporaryFiles(const QString& folder)
{
    DIR* dir = ::opendir(localPath(folder).constData());
    if (!dir)
        return 0;
    // The folder's names are read as they stand, without a look at each file: only a name of a
    // temporary file costs more.
    const qsizetype shortest = 1 + 1 + kTemporaryNumberDigits + kTemporarySuffix.size();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() < shortest || !name.endsWith(".tmp"))
            continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        if (isTemporaryFileName(QFile::decodeName(entry->d_name)) &&
            removeIfNotHeld(::dirfd(dir), entry->d_name))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace port
