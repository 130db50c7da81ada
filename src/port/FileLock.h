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

// A lock file that holds something (a folder, say) for this process while the object lives:
// the file is made when missing, held with an exclusive lock, and removed when the object is
// destroyed. A process killed while holding it leaves the file behind, unlocked: the next
// tryLock takes it over. On a file system that keeps no locks the object holds nothing. Not
// thread-safe.
class LockFile {
public:
    // Takes the lock without waiting; nullopt when another holder has it. Throws IoError
    // (naming `path`) when the file cannot be made or opened.
    [[nodiscard]] static std::optional<LockFile> tryLock(const QString& path);

    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();

    const QString& path() const { return m_path; }

private:
    LockFile(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    void release() noexcept;

    QString m_path;
    int m_fd = -1;
};

} // namespace port
