#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QString>

class QFile;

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
// (writeFailureReason). After the rename the folder is synced, so that a power cut after
// commit() keeps the new file; where that sync fails the write is refused ("Não foi possível
// concluir a gravação (<reason>)"), unless the file system offers no sync of a folder
// (syncFolder), where the file's own sync stands. In a folder that this process holds for a run of many
// files (FolderLock), that sync is left to the holder, who syncs the folder once
// (FolderLock::sync) before it tells the run done. Destroying the writer without commit() does the same. A path that is a
// symbolic link writes the file the link points to (see ReplacedFile). A target the user may
// not write is refused ("Sem permissão de gravação"), at the start and again before the rename.
// The temporary file is locked while the writer lives (see removeStaleTemporaryFiles), and a new
// writer clears its folder of the temporary files of writers that are no longer alive, unless a
// FolderLock holds the folder (its holder cleared it when it took it). Not thread-safe.
//
// A replaced file keeps what it has besides its bytes, as clerks who share it through a group
// or an access list rely on: the temporary file is given its owner, group, mode and extended
// attributes (its access list is one) before the rename. Where the temporary file cannot be
// given all of them (the file belongs to another user, its group is not the user's, the system
// keeps an attribute to itself), or the file has other names (hard links), which a rename would
// leave with the old bytes, the file is written in place instead, and keeps its inode. That
// write starts only once the new bytes are whole and synced in the temporary file; it takes an
// exclusive lock on the file (waiting at most a few seconds for its readers and for another
// writer in place, then refused: "Outro programa está usando o arquivo"), copies the old bytes
// beside the name written under previousContentFileName (synced, named only once whole, and
// the name synced), then marks the file with that copy (kPreviousContentAttribute, synced), so
// that a marked file always has its copy named; it reserves the room for the new bytes (a full
// disk refuses the write before it starts), writes them over the old, cuts the file to their
// length and syncs it, takes the mark off (synced) and then removes the copy (its folder
// synced). A write that fails midway puts the
// old bytes back. A write is told as done only once every name reads the new bytes: where the
// mark (or, without marks, the copy) cannot be taken off, the file gets its old bytes back and
// keeps its copy and mark, and where the copy cannot be removed, or the mark's removal synced,
// the write is refused all the same ("Não foi possível concluir a gravação (<reason>)"). A
// writer killed midway (or a crash) leaves the copy and the mark: readers that open the file
// with openForReading, through any of its names and wherever its disk is mounted again, read the
// copy instead, the next write in place starts from it and a replacing write removes it, so a
// cut file is never read as whole. A file whose mark names a copy that no place this process
// sees holds is neither read nor written over: the write is refused, saying where the copy was
// and whether it is missing (its folder is seen, the copy is not in it: removed by hand) or out
// of sight (its folder is not seen from here), and the file and its copy stay as they are. A
// clerk who finds the file whole keeps it as it is by putting a copy of it at the missing copy's
// place: a file there with the file's own bytes stands for the copy, through every name. A copy
// the file does not name (left by a write stopped before it marked the file or after it took
// the mark off) is never read: the next write through the name it is beside removes it, as it
// removes the temporary files a killed writer left there. Earlier versions marked the file
// before they named its copy: a mark that names a temporary file beside the copy's place
// ("<copy>.<number>.tmp") was left before the file was written over, so the file is read as it
// is, that temporary file stays while the mark names it, and the next write removes it.
// A new file is always written to a temporary name and renamed.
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
    bool m_inPlace = false;
};

// One-shot form.
void writeFileAtomic(const QString& path, const QByteArray& bytes);

// Syncs `folder`, so that the changes of names in it (a file renamed over its target, a file
// removed, a folder made) survive a power cut. The error number, or 0. A file system that offers
// no sync of a folder (it answers EINVAL, ENOTSUP or ENOSYS: a virtual machine's shared folder)
// gives 0: the files' own syncs stand there. Every writer, and a run's folder, syncs through here.
[[nodiscard]] int syncFolder(const QString& folder);

// The temporary name AtomicFileWriter gives the file it writes for `path`, and the test that a
// file name is one of them: "<target's name>.<13 digits of a number in base 36>.tmp". A writer whose
// process is killed leaves its temporary file behind.
QString temporaryFileName(const QString& path, quint64 number);
bool isTemporaryFileName(const QString& fileName);

// The copy of a file's old bytes that a write in place keeps beside the name written until the
// file is whole again: "<file's name>.anterior.tmp". Only while the file names it (see
// kPreviousContentAttribute) does it mean that the file may be cut.
QString previousContentFileName(const QString& file);
// The extended attribute by which a file being written in place names that copy, for its
// readers and writers through every name: "<the copy's inode number> //<its path from the root
// of its file system>", a path that stays true wherever the file system is mounted (found
// through each mount of it that this process sees), or, where the system does not tell that
// path, "<the copy's inode number> <its absolute path>". The marks of earlier versions, that
// second form and the absolute path alone, are honoured too. The mark is on the file itself,
// so all its names see it. A file system without user attributes (FAT, exFAT) keeps none, and
// keeps no second names: there the copy beside the name stands for the mark.
inline constexpr const char* kPreviousContentAttribute = "user.conteudo_anterior";

// What openForReading did: true when the file is open; otherwise `refusal` says why, as the
// clerk reads it after "não pôde ser lido: " ("sem permissão de leitura", "o arquivo não
// existe", "erro de leitura do disco", that an interrupted save's copy is out of reach...).
struct ReadOpening {
    QString refusal;
    // The file may have been left cut by a stopped write: the refusal says what was found (a copy
    // missing, out of sight, a mark that cannot be looked at) and, where there is one, the way
    // out; mending the file's text is none (its mark stays).
    bool mayBeCut = false;
    explicit operator bool() const { return refusal.isEmpty(); }
};

// Opens `file` (its name set) for reading, as QFile::open does, where an AtomicFileWriter may be
// writing it in place: it waits (a few seconds at most) for a writer in place to end, and opens
// the copy of the old bytes that the file names instead when a writer is at work or was stopped
// midway (the name of `file` is then the copy's). While the file stays open, a writer in place
// waits for it. A file that may be cut is not opened, and `file` is left closed: one whose mark
// cannot be looked at (a failing disk), one whose mark names a copy that was removed (the
// refusal tells how to keep the file as it is), and one whose mark names a copy that no place
// this process sees holds (the stopped write's folder is out of its sight: a bind mount of
// another folder of the disk, a container, an overlay's upper folder read on its own).
[[nodiscard]] ReadOpening openForReading(QFile& file);

// Removes from `folder` (not its subfolders) the regular files named as AtomicFileWriter names
// its temporary files that no live writer holds: those a killed writer left there. The
// temporary file of a writer still at work, in this process or another, stays, and so does one
// that the mark of the file beside it names (an earlier version's copy under way), and every
// other file. Returns how many were removed; a file that cannot be removed, or whose lock
// cannot be tried, stays without a word.
int removeStaleTemporaryFiles(const QString& folder);

} // namespace port
