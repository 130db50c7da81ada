#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QString>

namespace port {

// The reason of a failed write as the user reads it: "Espaço insuficiente em disco",
// "Arquivo excede o tamanho permitido", "Sem permissão de gravação", "Disco somente leitura",
// "Pasta inexistente", "Parte do caminho não é uma pasta", "Já existe um arquivo com esse nome",
// "Nome longo demais", "Links simbólicos em círculo", or the system's own text for any other
// error number.
QString writeFailureReason(int error);

class IoError : public std::runtime_error {
public:
    IoError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// What a write of `path` replaces. A path that is a symbolic link is followed to the file at
// the end of its chain of links (a relative target is taken from its link's folder): that file
// gets the new bytes, the write's temporary file and its turn are in that file's folder, and the
// link stays a link, as an administrator keeps one settings file for several installations.
// Any other path is itself the file replaced, whether it exists or not. A link that leads to no
// file (its target is missing, the links go round in a loop, or it ends in a folder) is refused:
// IoError naming `path`; nothing is created.
class ReplacedFile {
public:
    explicit ReplacedFile(const QString& path);
    // As the caller named it.
    const QString& path() const { return m_path; }
    // The file whose bytes are replaced: path() itself, or the canonical path of a link's target.
    const QString& file() const { return m_file; }
    QString folder() const;
    // A refused write of path(), for `reason`; for a link, the reason also names the file the
    // link points to, the one that could not be written.
    IoError error(const QString& reason) const;

private:
    QString m_path;
    QString m_file;
};

// Every output file is written to a temporary name in the target's folder and renamed
// over the target on commit(), so a failure never leaves a half-written or emptied file.
// Every write and the sync are checked before the rename; on any failure the temporary file is
// removed, the target stays as it was and IoError names the file and the cause
// (writeFailureReason). Destroying the writer without commit() does the same. A path that is a
// symbolic link writes the file the link points to (see ReplacedFile). A replaced file
// keeps its permissions; a target the user may not write is refused ("Sem permissão de
// gravação"), at the start and again before the rename. The temporary file is locked while the
// writer lives (see removeStaleTemporaryFiles), and a new writer clears its folder of the
// temporary files of writers that are no longer alive, unless a FolderLock holds the folder
// (its holder cleared it when it took it). Not thread-safe.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void commit();
    const QString& path() const { return m_target.path(); }
    // Everything written so far, read back from the temporary file (before commit()).
    QByteArray writtenBytes();

private:
    void flushBuffer();
    void writeAll(const char* data, qint64 size);
    void startWriteBack();
    [[noreturn]] void fail(int error);
    void discard() noexcept;

    ReplacedFile m_target;
    QString m_temporary;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_written = 0;   // bytes handed to the file so far
    qint64 m_writeBack = 0; // bytes whose write-back to disk has been started
};

// One-shot form.
void writeFileAtomic(const QString& path, const QByteArray& bytes);

// The temporary name AtomicFileWriter gives the file it writes for `path`, and the test that a
// file name is one of them: "<target's name>.<13 digits of a number in base 36>.tmp". A writer whose
// process is killed leaves its temporary file behind.
QString temporaryFileName(const QString& path, quint64 number);
bool isTemporaryFileName(const QString& fileName);

// Removes from `folder` (not its subfolders) the regular files named as AtomicFileWriter names
// its temporary files that no live writer holds: those a killed writer left there. The
// temporary file of a writer still at work, in this process or another, stays, and so does
// every other file. Returns how many were removed; a file that cannot be removed, or whose lock
// cannot be tried, stays without a word.
int removeStaleTemporaryFiles(const QString& folder);

} // namespace port
