#include "port/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

IoError::IoError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()), m_path(path),
      m_reason(reason)
{
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : m_path(path)
{
    // The temporary file lives beside the target, so the rename stays on one file system. It
    // is made with the usual permissions (the umask applies); a file that is replaced keeps
    // its own.
    const QString target = QFileInfo(path).absoluteFilePath();
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = temporaryFileName(target, QRandomGenerator::global()->generate64());
        m_fd = ::open(localPath(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            m_temporary.clear();
            throw IoError(path, writeFailureReason(error));
        }
    }
    struct stat current {};
    if (::stat(localPath(path).constData(), &current) == 0 && ::fchmod(m_fd, current.st_mode & 07777) != 0)
        fail(errno);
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
    throw IoError(m_path, writeFailureReason(error));
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        throw IoError(m_path, QStringLiteral("Arquivo já gravado"));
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
        throw IoError(m_path, QStringLiteral("Arquivo já gravado"));
    flushBuffer();
    QFile file(m_temporary);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(m_path, file.errorString());
    QByteArray bytes = file.readAll();
    if (bytes.size() != m_written)
        throw IoError(m_path, file.errorString());
    return bytes;
}

void AtomicFileWriter::commit()
{
    if (m_fd < 0)
        throw IoError(m_path, QStringLiteral("Arquivo já gravado"));
    flushBuffer();
    // The data must be on disk before the name points at it; each step's failure keeps the
    // old file.
    if (::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(localPath(m_temporary).constData(), localPath(m_path).constData()) != 0)
        fail(errno);
    m_temporary.clear();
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
    int removed = 0;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        if (isTemporaryFileName(file.fileName()) &&
            ::unlink(localPath(file.absoluteFilePath()).constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace port
