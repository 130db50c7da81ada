#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace port {

class IoError : public std::runtime_error {
public:
    IoError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// Every output file is written to a temporary name in the target's folder and renamed
// over the target on commit(), so a failure never leaves a half-written or emptied file.
// Destroying the writer without commit() removes the temporary file and leaves the target
// as it was. Not thread-safe. Throws IoError.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void commit();
    const QString& path() const { return m_path; }

private:
    void startWriteBack();

    QString m_path;
    QSaveFile* m_file;
    qint64 m_written = 0;   // bytes handed to the file so far
    qint64 m_writeBack = 0; // bytes whose write-back to disk has been started
};

// One-shot form.
void writeFileAtomic(const QString& path, const QByteArray& bytes);

} // namespace port
