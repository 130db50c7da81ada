#pragma once

#include <optional>
#include <utility>

#include <QString>

namespace port {

// Locks the system keeps for an open file (open file description locks). They never wait;
// they conflict with every other open of the file, in another process or in this one; and they
// end with the last descriptor of that open, so a process that is killed releases its own.
enum class FileLockKind {
    Exclusive, // the descriptor must be open for writing
    Shared,    // the descriptor must be open for reading
};
enum class FileLockResult {
    Held,
    Busy,        // another open of the file holds a lock that conflicts
    Unsupported, // the file system keeps no locks
};
FileLockResult lockOpenFile(int fd, FileLockKind kind);

// Whether `name` (in the folder open as `dir`, or AT_FDCWD) still names the file open as `fd`
// (the same file, not a link to it): a lock taken on a file that was removed or replaced
// meanwhile holds nothing.
bool namesOpenFile(int dir, const char* name, int fd);

// A folder held by this process while the object lives, for a writer that writes many files
// there (a run): an exclusive lock on a hidden lock file in the folder, made when missing and
// removed when the object is destroyed. A process killed while holding it leaves the file
// behind, unlocked: the next tryLock takes it over. Taking the folder clears it of the
// temporary files of writers that are no longer alive (removeStaleTemporaryFiles); while it is
// held, other writes there leave that to its holder. On a file system that keeps no locks the
// object holds nothing. Not thread-safe.
class FolderLock {
public:
    // Takes the folder (which must exist) without waiting; nullopt when another holder has it.
    // Throws IoError (naming the folder) when its lock file cannot be made or opened.
    [[nodiscard]] static std::optional<FolderLock> tryLock(const QString& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Syncs the folder (port::syncFolder): the files that writers of this process renamed into
    // it, which leave that sync to the holder, reach the disk. The error number, or 0.
    [[nodiscard]] int sync() const;

private:
    FolderLock(QString lockFile, int fd) : m_lockFile(std::move(lockFile)), m_fd(fd) {}
    void release() noexcept;

    QString m_lockFile;
    int m_fd = -1;
};

// Whether a FolderLock holds `folder`, in this process or another.
bool isFolderHeld(const QString& folder);
// Whether a FolderLock of this process holds `folder`: its lock file is held, and open here.
bool isFolderHeldHere(const QString& folder);

} // namespace port
