#include "port/AtomicFile.h"

#include <fcntl.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace port {

namespace {

// Large files start their write-back to disk while later bytes are still being produced, so
// the sync before the rename finds little left to do.
constexpr qint64 kWriteBackChunk = 8 * 1024 * 1024;

} // namespace

IoError::IoError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()), m_path(path),
      m_reason(reason)
{
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : m_path(path), m_file(new QSaveFile(path))
{
    // No direct-write fallback where the folder refuses the rename: an error is better than
    // a half-written court file.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString reason = m_file->errorString();
        delete m_file;
        m_file = nullptr;
        throw IoError(path, reason);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_file) {
        // Not committed: drop the temporary file, the target stays as it was.
        m_file->cancelWriting();
        delete m_file;
    }
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    if (!m_file)
        throw IoError(m_path, QStringLiteral("file already committed"));
    if (size <= 0)
        return;
    if (m_file->write(data, size) != size) {
        const QString reason = m_file->errorString();
        m_file->cancelWriting();
        throw IoError(m_path, reason);
    }
    m_written += size;
    if (m_written - m_writeBack >= kWriteBackChunk)
        startWriteBack();
}

void AtomicFileWriter::startWriteBack()
{
#ifdef SYNC_FILE_RANGE_WRITE
    // Only a hint: the final sync in commit() is what guarantees the data, so a failure here
    // is left for it to report.
    if (m_file->flush())
        ::sync_file_range(m_file->handle(), m_writeBack, m_written - m_writeBack, SYNC_FILE_RANGE_WRITE);
#endif
    m_writeBack = m_written;
}

void AtomicFileWriter::commit()
{
    if (!m_file)
        throw IoError(m_path, QStringLiteral("file already committed"));
    const bool ok = m_file->commit();
    const QString reason = m_file->errorString();
    delete m_file;
    m_file = nullptr;
    if (!ok)
        throw IoError(m_path, reason);
}

void writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

} // namespace port
