#include "port/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace port {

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
