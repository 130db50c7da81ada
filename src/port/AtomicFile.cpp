#include "port/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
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

// A write in place waits at most this long for the readers and the other writers in place of
// its file, whose turns last one read or one write of the file.
constexpr std::chrono::milliseconds kFileTurnWait{5000};
constexpr std::chrono::milliseconds kPoll{10};

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Takes a lock of `kind` on the open file `fd`, waiting while another open of it holds one that
// conflicts; false when it is still held after kFileTurnWait. A file system that keeps no locks
// counts as taken.
bool waitForLock(int fd, FileLockKind kind)
{
    const auto end = std::chrono::steady_clock::now() + kFileTurnWait;
    while (lockOpenFile(fd, kind) == FileLockResult::Busy) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// Makes a new file named as a temporary file of `target` (temporaryFileName), open for reading
// and writing and locked for its writer, so that no cleanup takes it for a killed writer's. A
// cleanup that looked at it before the lock was taken (and holds or removed it) costs a new
// name. Its descriptor, its name in `name`; -1 and errno when it cannot be made.
int createTemporary(const QString& target, QString& name)
{
    for (int attempt = 0; attempt <= 100; ++attempt) {
        name = temporaryFileName(target, QRandomGenerator::global()->generate64());
        const QByteArray local = localPath(name);
        const int fd = ::open(local.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            name.clear();
            errno = error;
            return -1;
        }
        if (lockOpenFile(fd, FileLockKind::Exclusive) != FileLockResult::Busy &&
            namesOpenFile(AT_FDCWD, local.constData(), fd))
            return fd;
        ::close(fd);
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// A file's extended attributes, name and value; its access list is one of them
// ("system.posix_acl_access").
using Attributes = std::map<QByteArray, QByteArray>;

// Those of the open file `fd`, or of `path` (following links) when fd is -1. A file system that
// keeps none gives none; nullopt when they cannot be read.
std::optional<Attributes> attributesOf(int fd, const QByteArray& path)
{
    const auto list = [&](char* names, std::size_t size) {
        return fd >= 0 ? ::flistxattr(fd, names, size) : ::listxattr(path.constData(), names, size);
    };
    const auto get = [&](const char* name, char* value, std::size_t size) {
        return fd >= 0 ? ::fgetxattr(fd, name, value, size) : ::getxattr(path.constData(), name, value, size);
    };
    // Each list and value is asked for its size first; one that grew meanwhile is asked again.
    QByteArray names;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<Attributes>(Attributes{}) : std::nullopt;
        names.resize(size);
        const ssize_t got = list(names.data(), std::size_t(size));
        if (got >= 0) {
            names.resize(got);
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    Attributes attributes;
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        for (;;) {
            const ssize_t size = get(name.constData(), nullptr, 0);
            if (size < 0 && errno == ENODATA)
                break; // removed meanwhile
            if (size < 0)
                return std::nullopt;
            value.resize(size);
            const ssize_t got = get(name.constData(), value.data(), std::size_t(size));
            if (got >= 0) {
                value.resize(got);
                attributes[name] = value;
                break;
            }
            if (errno != ERANGE)
                return std::nullopt;
        }
    }
    return attributes;
}

// Gives the open file `fd` what the file `from` (at `path`) has besides its bytes: its owner,
// its group, its mode (the set-id bits too) and its extended attributes, among them its access
// list. The owner is given only where the process may give files away (the superuser), the
// group where the user belongs to it, the set-group bit where the group is the user's; an
// attribute the system keeps for itself may be refused. Each is tried; the result tells whether
// the file came out with all of them as `from` has them.
bool takeAttributes(int fd, const struct stat& from, const QByteArray& path)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != from.st_uid || own.st_gid != from.st_gid) &&
        ::fchown(fd, from.st_uid, from.st_gid) != 0 && own.st_gid != from.st_gid)
        ::fchown(fd, uid_t(-1), from.st_gid);
    const mode_t mode = from.st_mode & 07777;
    ::fchmod(fd, mode);
    bool same = false;
    std::optional<Attributes> wanted = attributesOf(-1, path);
    std::optional<Attributes> present = attributesOf(fd, {});
    if (wanted && present) {
        // A mark of a write in place belongs to the file it was made on.
        wanted->erase(kPreviousContentAttribute);
        present->erase(kPreviousContentAttribute);
        same = true;
        for (const auto& [name, value] : *wanted) {
            const auto found = present->find(name);
            if ((found == present->end() || found->second != value) &&
                ::fsetxattr(fd, name.constData(), value.constData(), std::size_t(value.size()), 0) != 0)
                same = false;
        }
        // Those the new file got on its own (a folder's default access list) go.
        for (const auto& [name, value] : *present) {
            if (!wanted->contains(name) && ::fremovexattr(fd, name.constData()) != 0)
                same = false;
        }
    }
    // A change of owner clears the set-id bits, and an access list sets the group's: once more.
    ::fchmod(fd, mode);
    return same && ::fstat(fd, &own) == 0 && own.st_uid == from.st_uid && own.st_gid == from.st_gid &&
           (own.st_mode & 07777) == mode;
}

// Copies the first `size` bytes of the open file `from` over the start of `to`; the error
// number, or 0.
int copyBytes(int from, int to, qint64 size)
{
    QByteArray buffer(kBuffer, Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t got = ::pread(from, buffer.data(), std::size_t(std::min(kBuffer, size - at)), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return EIO; // shorter than it was: something else cut it
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer.constData() + done, std::size_t(got - done), at + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            if (put == 0)
                return ENOSPC;
            done += put;
        }
        at += got;
    }
    return 0;
}

// A mount of a file system as this process sees it (a line of /proc/self/mountinfo).
struct Mount {
    quint64 id = 0;
    QByteArray device; // "major:minor" of the file system
    QByteArray root;   // the folder of the file system that the mount shows, from its root
    QByteArray point;  // where the mount shows it
};

// A field of mountinfo: blanks, tabs, line ends and back slashes come as octal escapes.
QByteArray mountField(const QByteArray& field)
{
    QByteArray text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            text += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The mounts of this process; none when /proc is not there.
std::vector<Mount> readMounts()
{
    std::vector<Mount> mounts;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return mounts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        bool number = false;
        Mount mount{.id = fields[0].toULongLong(&number),
                    .device = fields[2],
                    .root = mountField(fields[3]),
                    .point = mountField(fields[4])};
        if (number && mount.root.startsWith('/') && mount.point.startsWith('/'))
            mounts.push_back(std::move(mount));
    }
    return mounts;
}

QByteArray deviceText(dev_t device)
{
    return QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
}

// The mount through which `path` (in the folder `dir`, or the open file `dir` with an empty path)
// is reached: by the mount's number where the system tells it, else by the file system's device
// and the longest mount point that holds `canonical` (when given).
const Mount* mountOf(const std::vector<Mount>& mounts, int dir, const char* path, const QByteArray& canonical)
{
    struct statx info {};
    const int flags = *path ? 0 : AT_EMPTY_PATH;
    if (::statx(dir, path, flags, STATX_MNT_ID | STATX_BASIC_STATS, &info) != 0)
        return nullptr;
    if (info.stx_mask & STATX_MNT_ID) {
        const auto found = std::find_if(mounts.begin(), mounts.end(),
                                        [&](const Mount& mount) { return mount.id == info.stx_mnt_id; });
        return found == mounts.end() ? nullptr : &*found;
    }
    const QByteArray device = deviceText(makedev(info.stx_dev_major, info.stx_dev_minor));
    const Mount* best = nullptr;
    for (const Mount& mount : mounts) {
        const bool holds =
            mount.point == "/" ||
            (!canonical.isEmpty() && (canonical == mount.point || canonical.startsWith(mount.point + '/')));
        if (mount.device == device && holds && (!best || mount.point.size() > best->point.size()))
            best = &mount;
    }
    return best;
}

// `below` ("" or "/...") under `folder` ("/" or "/...").
QByteArray under(const QByteArray& folder, const QByteArray& below)
{
    if (folder == "/")
        return below.isEmpty() ? folder : below;
    return folder + below;
}

// The path of the file `name` from the root of the file system that holds it: the same wherever
// the file system is mounted, or mounted again. Empty when the system does not tell it.
QByteArray pathInFileSystem(const QString& name)
{
    const QFileInfo info(name);
    char real[PATH_MAX];
    if (!::realpath(localPath(info.absolutePath()).constData(), real))
        return {};
    const QByteArray folder(real);
    const std::vector<Mount> mounts = readMounts();
    const Mount* mount = mountOf(mounts, AT_FDCWD, real, folder);
    if (!mount || !(mount->point == "/" || folder == mount->point || folder.startsWith(mount->point + '/')))
        return {};
    const QByteArray below =
        mount->point == "/" ? (folder == "/" ? QByteArray() : folder) : folder.mid(mount->point.size());
    const QByteArray path = under(mount->root, below);
    return (path == "/" ? path : path + '/') + localPath(info.fileName());
}

// Where the path `path`, from the root of the file system of the open file `fd`, is seen from
// this process: through the mount the file was opened through first, then through every other
// mount of that file system that shows it.
std::vector<QByteArray> placesInFileSystem(int fd, const QByteArray& path)
{
    const std::vector<Mount> mounts = readMounts();
    const Mount* own = mountOf(mounts, fd, "", {});
    if (!own)
        return {};
    std::vector<const Mount*> order{own};
    for (const Mount& mount : mounts) {
        if (&mount != own && mount.device == own->device)
            order.push_back(&mount);
    }
    std::vector<QByteArray> places;
    for (const Mount* mount : order) {
        if (mount->root != "/" && !path.startsWith(mount->root + '/'))
            continue;
        const QByteArray place =
            under(mount->point, mount->root == "/" ? path : path.mid(mount->root.size()));
        if (std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    }
    return places;
}

// What the mark of a file (kPreviousContentAttribute) says.
struct PreviousMark {
    enum class State {
        Absent,       // no copy is the file's
        NoAttributes, // the file system keeps no marks
        Present,
        Unreadable, // the look failed (a failing disk): the file may be cut or whole
    };
    State state = State::Absent;
    int error = 0; // why it is Unreadable
    QByteArray path;       // the copy's path: absolute, or from the root of its file system
    bool fromRoot = false; // which of the two
    quint64 inode = 0;     // the copy's inode; 0 in a mark that names a path only

    bool operator==(const PreviousMark&) const = default;
};

bool keepsNoAttributes(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// "<inode> //<path from the root of the file system>": the copy is named by which file it is,
// so that neither a copy made later under that name (for another file that took the name) nor a
// copy seen through another mount is taken for another, and by where it is in its file system,
// so that it is found through any of the file's names wherever the file system is mounted again
// (a stick mounted at another folder, a folder bound at another path). The two slashes tell that
// path from an absolute one; where the system does not tell it, the mark names the copy's
// absolute path ("<inode> <absolute path>", as earlier versions did).
QByteArray markFor(quint64 inode, const QString& copy)
{
    const QByteArray inFileSystem = pathInFileSystem(copy);
    if (!inFileSystem.isEmpty() && inFileSystem.size() < PATH_MAX)
        return QByteArray::number(inode) + " /" + inFileSystem;
    return QByteArray::number(inode) + ' ' + localPath(QFileInfo(copy).absoluteFilePath());
}

PreviousMark readMark(int fd)
{
    PreviousMark mark;
    char value[PATH_MAX + 32];
    const ssize_t size = ::fgetxattr(fd, kPreviousContentAttribute, value, sizeof value);
    if (size < 0) {
        // No mark, or one longer than any this writer makes (it names nothing).
        if (errno == ENODATA || errno == ERANGE)
            return mark;
        mark.state = keepsNoAttributes(errno) ? PreviousMark::State::NoAttributes : PreviousMark::State::Unreadable;
        mark.error = errno;
        return mark;
    }
    const QByteArray text(value, size);
    // A mark that names the path alone, as earlier versions made it.
    if (text.startsWith('/')) {
        mark.state = PreviousMark::State::Present;
        mark.path = text;
        return mark;
    }
    const qsizetype space = text.indexOf(' ');
    bool number = false;
    const quint64 inode = space > 0 ? text.left(space).toULongLong(&number) : 0;
    if (!number || inode == 0 || !text.mid(space + 1).startsWith('/'))
        return mark; // not a mark this writer makes: it names nothing
    mark.state = PreviousMark::State::Present;
    mark.path = text.mid(space + 1);
    mark.inode = inode;
    if (mark.path.startsWith("//")) {
        mark.path.remove(0, 1);
        mark.fromRoot = true;
    }
    return mark;
}

// Whether `candidate` is the copy that `mark` names, for the file described by `file`: a file
// named as such copies are, other than the file itself.
bool isNamedCopy(const PreviousMark& mark, const struct stat& file, const QString& candidate)
{
    struct stat copy {};
    if (!candidate.endsWith(previousContentFileName(QString())) ||
        ::stat(localPath(candidate).constData(), &copy) != 0 || !S_ISREG(copy.st_mode) ||
        (copy.st_dev == file.st_dev && copy.st_ino == file.st_ino))
        return false;
    if (mark.inode == 0)
        return localPath(QFileInfo(candidate).absoluteFilePath()) == mark.path;
    return copy.st_dev == file.st_dev && quint64(copy.st_ino) == mark.inode;
}

// Why a file could not be opened or looked at, as the clerk reads it after "não pôde ser lido: ".
QString readFailureReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de leitura");
    case ENOENT:
        return QStringLiteral("o arquivo não existe");
    case ENOTDIR:
        return QStringLiteral("parte do caminho não é uma pasta");
    case EIO:
        return QStringLiteral("erro de leitura do disco");
    case ELOOP:
        return QStringLiteral("links simbólicos em círculo");
    case EISDIR:
        return QStringLiteral("o caminho é de uma pasta");
    default:
        return QStringLiteral("o arquivo não pôde ser aberto (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// The copy of the old bytes that a write in place keeps or left, and whether the file's mark
// names it (where the file system keeps no marks, the copy beside the name stands for the mark).
struct KeptCopy {
    QString path; // empty: none
    bool marked = false;
    // Not empty: the file may be cut and its whole bytes cannot be had from here (its mark could
    // not be looked at, or the copy it names is missing or out of this process's sight); why, as
    // the clerk reads it after "não pôde ser lido: ", with the way out where there is one.
    QString refusal;
    // A temporary file that the mark names: a write of an earlier version (which marked the file
    // before it named its copy) stopped before it went over the file, whose bytes are whole. The
    // file is read as it is; the next write marks it afresh and removes this one.
    QString unfinished;
};

// A file whose mark names a copy that no place this process sees holds: the write that made
// it was stopped midway, through a name in a folder this process does not see (another folder
// of the disk bound alone, a container, an overlay's upper folder). Its bytes may be cut.
QString copyOutOfSight(const PreviousMark& mark)
{
    return QStringLiteral("uma gravação interrompida deixou a cópia dos dados anteriores do arquivo em "
                          "\"%1\"%2, que não pode ser alcançada daqui; o arquivo pode estar incompleto, e ele "
                          "e a cópia ficaram como estavam")
        .arg(QFile::decodeName(mark.path),
             mark.fromRoot ? QStringLiteral(" (caminho a partir da raiz do disco)") : QString());
}

// A file whose mark names a copy that is not in its folder, which this process sees: the copy
// was removed or moved away (a clerk clearing temporary files), after a write stopped midway. The
// file may be cut; the clerk who finds it whole after a look keeps it by putting a copy of it at
// the copy's place (namedCopy takes a file there with the file's own bytes for the copy), which
// holds for every name of the file, as the mark does.
QString copyMissing(const QString& place)
{
    return QStringLiteral("uma gravação interrompida deixou a cópia dos dados anteriores do arquivo em "
                          "\"%1\", e essa cópia não está mais lá (foi apagada ou movida); o arquivo pode estar "
                          "incompleto. Confira-o: se ele estiver inteiro, copie-o para \"%1\", e ele passará "
                          "a ser lido e gravado como está")
        .arg(place);
}

// A file whose mark cannot be looked at: whether it is whole is not known.
QString markUnreadable(int error)
{
    return QStringLiteral("não se pode saber se o arquivo está inteiro, pois a marca que uma gravação "
                          "interrompida deixa nele não pôde ser lida (%1)")
        .arg(readFailureReason(error));
}

// The temporary file beside `copy` (named as a temporary file of that name) that is the file
// `mark` names, on the device of `file`; empty when there is none.
QString markedTemporary(const PreviousMark& mark, const struct stat& file, const QString& copy)
{
    const QFileInfo info(copy);
    const QString prefix = info.fileName() + u'.';
    DIR* dir = ::opendir(localPath(info.absolutePath()).constData());
    if (!dir)
        return {};
    QString found;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        struct stat candidate {};
        if (name.startsWith(prefix) && name.size() == prefix.size() + kTemporaryNumberDigits + kTemporarySuffix.size() &&
            isTemporaryFileName(name) && ::fstatat(::dirfd(dir), entry->d_name, &candidate, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(candidate.st_mode) && candidate.st_dev == file.st_dev && quint64(candidate.st_ino) == mark.inode) {
            found = info.absolutePath() + u'/' + name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Whether the folder of `place` is seen by this process, on the device of `file`.
bool folderInSight(const struct stat& file, const QString& place)
{
    struct stat folder {};
    return ::stat(localPath(QFileInfo(place).absolutePath()).constData(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
           folder.st_dev == file.st_dev;
}

// Whether `candidate` is a regular file, other than the file open as `fd` (described by
// `file`), with the same bytes.
bool holdsTheSameBytes(int fd, const struct stat& file, const QString& candidate)
{
    const Descriptor other(::open(localPath(candidate).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (other.get() < 0 || ::fstat(other.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (info.st_dev == file.st_dev && info.st_ino == file.st_ino) || info.st_size != file.st_size)
        return false;
    QByteArray mine(kBuffer, Qt::Uninitialized);
    QByteArray theirs(kBuffer, Qt::Uninitialized);
    for (qint64 at = 0; at < file.st_size;) {
        const std::size_t size = std::size_t(std::min<qint64>(kBuffer, file.st_size - at));
        const ssize_t a = ::pread(fd, mine.data(), size, at);
        const ssize_t b = ::pread(other.get(), theirs.data(), size, at);
        if (a <= 0 || a != b || std::memcmp(mine.constData(), theirs.constData(), std::size_t(a)) != 0)
            return false;
        at += a;
    }
    return true;
}

// The copy of the old bytes of the file open as `fd` (named `file`) that a write in place keeps
// or left and that the file's mark names: beside that name, or beside another of its names,
// wherever the file system is mounted now; none when the file has no mark. A copy the mark does
// not name is none of the file's: a write stopped before it marked the file, or after it took
// the mark off, left it, and the file's bytes are whole. A write names its copy before it
// marks the file, so a mark whose copy is nowhere to be found means that the copy was taken
// away (missing: its folder is seen here, the copy is not in it) or is out of this process's
// sight, not that the file is whole: refused, saying which. Where a file with the file's own
// bytes stands at the copy's place (a clerk who found the file whole put it there), it is the
// copy: the file is read as it is, and the next write goes on from it. A mark of an earlier
// version may name a temporary file beside the copy's place, which that version named only
// later: the file was not yet written over, and is whole. On a file system that keeps no marks
// (FAT, exFAT), which keeps no second names either, the copy beside the name is the file's.
KeptCopy namedCopy(int fd, const QString& file)
{
    const QString beside = previousContentFileName(file);
    PreviousMark mark = readMark(fd);
    for (int look = 1;; ++look) {
        if (mark.state == PreviousMark::State::NoAttributes)
            return {::access(localPath(beside).constData(), F_OK) == 0 ? beside : QString(), false, {}, {}};
        if (mark.state == PreviousMark::State::Unreadable)
            return {QString(), false, markUnreadable(mark.error), {}};
        if (mark.state == PreviousMark::State::Absent)
            return {};
        struct stat self {};
        if (::fstat(fd, &self) != 0)
            return {QString(), false, markUnreadable(errno), {}};
        if (isNamedCopy(mark, self, beside))
            return {beside, true, {}, {}};
        std::vector<QString> places;
        if (mark.fromRoot) {
            for (const QByteArray& place : placesInFileSystem(fd, mark.path))
                places.push_back(QFile::decodeName(place));
        }
        // The path as it stands: an absolute one, or one from the root of a file system mounted
        // at the root folder.
        if (const QString asItStands = QFile::decodeName(mark.path);
            std::find(places.begin(), places.end(), asItStands) == places.end())
            places.push_back(asItStands);
        for (const QString& place : places) {
            if (isNamedCopy(mark, self, place))
                return {place, true, {}, {}};
        }
        if (mark.inode != 0) {
            for (const QString& place : places) {
                if (QString temporary = markedTemporary(mark, self, place); !temporary.isEmpty())
                    return {QString(), false, {}, temporary};
            }
        }
        // A writer that just finished took the mark off before it removed the copy: the mark is
        // looked at again, and only a mark that stays names a copy missing or out of sight.
        PreviousMark again = readMark(fd);
        if (again != mark && look < 100) {
            mark = std::move(again);
            continue;
        }
        const auto inSight = std::find_if(places.begin(), places.end(),
                                          [&self](const QString& place) { return folderInSight(self, place); });
        if (inSight == places.end())
            return {QString(), false, copyOutOfSight(mark), {}};
        if (holdsTheSameBytes(fd, self, *inSight))
            return {*inSight, true, {}, {}};
        return {QString(), false, copyMissing(*inSight), {}};
    }
}

// Whether the temporary file `name` of the folder `dir` ("<file>.anterior.tmp.<number>.tmp") is
// the copy that the mark of "<file>" in that folder names: an earlier version of the writer
// marked a file before it named its copy, and one stopped there left the file whole and marked
// with this temporary file, which stays until the file is written again. A mark that cannot be
// looked at keeps it too.
bool namedByAMark(int dir, const char* name)
{
    const QByteArray copyName = QByteArray(name).chopped(1 + kTemporaryNumberDigits + kTemporarySuffix.size());
    const QByteArray copySuffix = localPath(previousContentFileName(QString()));
    if (!copyName.endsWith(copySuffix) || copyName.size() == copySuffix.size())
        return false;
    const QByteArray fileName = copyName.chopped(copySuffix.size());
    struct stat temporary {};
    if (::fstatat(dir, name, &temporary, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const Descriptor file(::openat(dir, fileName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    const PreviousMark mark = readMark(file.get());
    return mark.state == PreviousMark::State::Unreadable ||
           (mark.state == PreviousMark::State::Present && mark.inode == quint64(temporary.st_ino));
}

// Copies the old bytes of the file open as `fd` (described by `old`) to the name that
// previousContentFileName gives it, whole and synced before the name appears (the name synced
// too), and only then marks the file with that copy (synced): a reader who finds the name finds
// them all, and a marked file always has its copy named, so that a mark whose copy cannot be
// found means that the copy is out of sight, never that the write stopped before it made it. On
// a file system that keeps no marks the copy beside its name stands for the mark. The copy has
// the file's group, mode and access list as far as the user may give them, so that those who
// read the file read it. Throws IoError; the file's bytes are not touched, and a failure takes
// the mark and the copy off again (a mark that cannot be taken off keeps its copy, which holds
// the file's bytes). Returns whether the file was marked.
bool keepPreviousContent(const ReplacedFile& target, int fd, const struct stat& old, const QString& previous)
{
    QString temporary;
    const Descriptor copy(createTemporary(previous, temporary));
    if (copy.get() < 0)
        throw target.error(writeFailureReason(errno));
    bool named = false;
    bool marked = false;
    const auto fail = [&](int error) {
        if (marked && ::fremovexattr(fd, kPreviousContentAttribute) == 0 && ::fsync(fd) == 0)
            marked = false;
        if (!marked)
            ::unlink(localPath(named ? previous : temporary).constData());
        return target.error(writeFailureReason(error));
    };
    takeAttributes(copy.get(), old, localPath(target.file()));
    struct stat made {};
    if (::fstat(copy.get(), &made) != 0)
        throw fail(errno);
    int error = copyBytes(fd, copy.get(), old.st_size);
    if (error == 0 && ::fsync(copy.get()) != 0)
        error = errno;
    if (error == 0 && ::rename(localPath(temporary).constData(), localPath(previous).constData()) != 0)
        error = errno;
    if (error != 0)
        throw fail(error);
    named = true;
    if ((error = syncFolder(target.folder())) != 0)
        throw fail(error);
    const QByteArray mark = markFor(quint64(made.st_ino), previous);
    if (::fsetxattr(fd, kPreviousContentAttribute, mark.constData(), std::size_t(mark.size()), 0) == 0)
        marked = true;
    else if (!keepsNoAttributes(errno))
        throw fail(errno);
    if (marked && ::fsync(fd) != 0)
        throw fail(errno);
    return marked;
}

// A write whose new bytes reached the file but which could not take off what told its readers
// to read the copy: it is not told as done.
IoError unfinished(const ReplacedFile& target, int error)
{
    return target.error(
        QStringLiteral("Não foi possível concluir a gravação (%1)").arg(writeFailureReason(error)));
}

// Writes the first `size` bytes of the open file `source` (whole and synced) over the file of
// `target` in place (see AtomicFileWriter). Throws IoError: the file's names then read its old
// bytes (the file holds them again, or its copy of them stays, named, for its readers), or,
// where only the copy itself could not be removed, the new bytes.
void overwriteInPlace(const ReplacedFile& target, int source, qint64 size)
{
    const Descriptor file(::open(localPath(target.file()).constData(), O_RDWR | O_CLOEXEC));
    if (file.get() < 0)
        throw target.error(writeFailureReason(errno));
    // Its readers and its other writers in place, through any of its names, take turns.
    if (!waitForLock(file.get(), FileLockKind::Exclusive))
        throw target.error(QStringLiteral("Outro programa está usando o arquivo"));
    struct stat old {};
    if (::fstat(file.get(), &old) != 0)
        throw target.error(writeFailureReason(errno));
    // A copy that a writer stopped midway left (through this name or another) and that the file
    // still names holds the last whole bytes, and stays the copy. One beside this name that the
    // file does not name is stale, and goes.
    KeptCopy copy = namedCopy(file.get(), target.file());
    // A file whose mark cannot be looked at, or whose copy is out of sight, may be cut, its whole
    // bytes in the copy it names: neither is touched.
    if (!copy.refusal.isEmpty())
        throw target.error(copy.refusal.left(1).toUpper() + copy.refusal.mid(1));
    const bool stale = !copy.path.isEmpty();
    const QString beside = previousContentFileName(target.file());
    if (copy.path != beside)
        ::unlink(localPath(beside).constData());
    if (!stale) {
        const QString unfinished = copy.unfinished;
        copy = {beside, keepPreviousContent(target, file.get(), old, beside), {}, {}};
        // The temporary file that an earlier version's mark named is none of the file's once
        // the file names its new copy.
        if (!unfinished.isEmpty())
            ::unlink(localPath(unfinished).constData());
    }
    const QByteArray copyName = localPath(copy.path);
    // The old bytes back from the copy (synced): whether the file holds them whole again.
    const auto putBack = [&] {
        const Descriptor kept(::open(copyName.constData(), O_RDONLY | O_CLOEXEC));
        struct stat info {};
        return kept.get() >= 0 && ::fstat(kept.get(), &info) == 0 &&
               copyBytes(kept.get(), file.get(), info.st_size) == 0 &&
               ::ftruncate(file.get(), info.st_size) == 0 && ::fsync(file.get()) == 0;
    };
    // Once the file's bytes are whole, the file stops naming its copy (synced) and the copy goes
    // (its folder synced). The error number of the first step that failed, or 0; `released`
    // tells whether the readers stopped taking the copy for the file (the mark is off, or, where
    // the copy stands for the mark, the copy is gone).
    bool released = false;
    const auto dropCopy = [&] {
        released = false;
        int error = 0;
        if (copy.marked) {
            if (::fremovexattr(file.get(), kPreviousContentAttribute) != 0 && errno != ENODATA)
                return errno;
            released = true;
            if (::fsync(file.get()) != 0)
                error = errno;
        }
        if (::unlink(copyName.constData()) != 0 && errno != ENOENT) {
            if (!copy.marked)
                return errno;
            if (error == 0)
                error = errno;
        }
        released = true;
        const int synced = syncFolder(QFileInfo(copy.path).absolutePath());
        return error != 0 ? error : synced;
    };
    int error = 0;
    // The room for the longer bytes first, so that a full disk stops the write before it starts.
    if (size > old.st_size && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        error = errno;
    if (error != 0) {
        if (!stale)
            dropCopy();
        throw target.error(writeFailureReason(error));
    }
    error = copyBytes(source, file.get(), size);
    if (error == 0 && ::ftruncate(file.get(), size) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    if (error != 0) {
        if (putBack())
            dropCopy();
        throw target.error(writeFailureReason(error));
    }
    // Told as done only once every name reads the new bytes. Where the readers still take the
    // copy, the file gets its old bytes back, as any failed write leaves it, and keeps the copy
    // and its mark for the next write, which starts from them.
    if ((error = dropCopy()) != 0) {
        if (!released)
            putBack();
        throw unfinished(target, error);
    }
}

} // namespace

int syncFolder(const QString& folder)
{
    const int fd = ::open(localPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // A file system that offers no sync of a folder (a virtual machine's shared folder, vboxsf;
    // some network and FUSE file systems) answers that the call is not for it: its names reach
    // the disk as that system keeps them, and each file's own sync stands, as databases that
    // sync their folders take it. A disk that fails (EIO) and every other answer refuse.
    constexpr int kNotOffered[] = {EINVAL, ENOTSUP, EOPNOTSUPP, ENOSYS};
    if (std::find(std::begin(kNotOffered), std::end(kNotOffered), error) != std::end(kNotOffered))
        error = 0;
    return error;
}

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
            // Only a name that is missing is a new file: one that could not be looked at (a
            // failing disk) may be a link, which a rename over its name would replace.
            if (links == 0 && errno == ENOENT)
                return;
            if (links == 0)
                throw IoError(path, writeFailureReason(errno));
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
    // replaced lends it its own.
    const QFileInfo target(QFileInfo(file).absoluteFilePath());
    m_fd = createTemporary(target.filePath(), m_temporary);
    if (m_fd < 0)
        throw m_target.error(writeFailureReason(errno));
    struct stat current {};
    if (::stat(localPath(file).constData(), &current) == 0) {
        if (S_ISREG(current.st_mode)) {
            // Given whatever it may be given even when the file is written in place: the new
            // bytes wait in it with the file's access, not the user's default.
            const bool kept = takeAttributes(m_fd, current, localPath(file));
            m_inPlace = !kept || current.st_nlink > 1;
        } else if (::fchmod(m_fd, current.st_mode & 07777) != 0) {
            fail(errno);
        }
    } else if (errno != ENOENT) {
        // Not known to be new: a file with other names replaced by a new one would leave them
        // with the old bytes.
        fail(errno);
    }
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
    // The data must be on disk before the name points at it, or before it goes over the file;
    // each step's failure keeps the old file.
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (m_inPlace) {
        try {
            overwriteInPlace(m_target, m_fd, m_written);
        } catch (const IoError&) {
            discard();
            throw;
        }
        discard();
        return;
    }
    // The target may have been made read-only while it was being written.
    if (const int error = targetRefusal(m_target.file()))
        fail(error);
    if (::rename(localPath(m_temporary).constData(), localPath(m_target.file()).constData()) != 0)
        fail(errno);
    m_temporary.clear();
    // A copy of older bytes that a write in place stopped midway left beside the name is none of
    // the new file's. Where the file system keeps no marks, that copy stands for one: while it
    // stays, the name reads it, and the write is not told as done.
    int error = ::unlink(localPath(previousContentFileName(m_target.file())).constData()) == 0 ? 0 : errno;
    if (error != 0 && (error == ENOENT || ::fgetxattr(m_fd, kPreviousContentAttribute, nullptr, 0) >= 0 ||
                       !keepsNoAttributes(errno)))
        error = 0;
    // The new name (and the copy's removal) reach the disk before the write is told as done: a
    // power cut afterwards would otherwise bring the old file back. A run of this process that
    // holds the folder syncs it once for all its files.
    if (error == 0 && !isFolderHeldHere(m_target.folder()))
        error = syncFolder(m_target.folder());
    // Closed (and its lock released) only once the temporary name is gone, so that no cleanup
    // takes it for a killed writer's. The data reached the disk with the sync: the close has
    // nothing left to report.
    ::close(m_fd);
    m_fd = -1;
    if (error != 0)
        throw unfinished(m_target, error);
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

QString previousContentFileName(const QString& file)
{
    return file + QStringLiteral(".anterior.tmp");
}

ReadOpening openForReading(QFile& file)
{
    const QString name = file.fileName();
    const auto end = std::chrono::steady_clock::now() + kFileTurnWait;
    // QFile's own open, with the system's reason when it fails.
    const auto open = [&file] {
        errno = 0;
        if (file.open(QIODevice::ReadOnly))
            return ReadOpening{};
        const int error = errno;
        return ReadOpening{error != 0 ? readFailureReason(error) : file.errorString()};
    };
    for (;;) {
        if (ReadOpening opened = open(); !opened)
            return opened;
        // The copy is looked for beside the file the name leads to; where that cannot be told
        // (its link was changed meanwhile, a look failed), beside the name, and wherever the
        // mark on the file opened says.
        QString named = name;
        try {
            named = ReplacedFile(name).file();
        } catch (const IoError&) {
        }
        // A writer in place holds the file until its bytes are whole again; once the copy of
        // the old bytes that the file names is there, that copy is read at once. A named copy
        // without a writer is one a writer stopped midway left: the file may be cut, the copy is
        // whole. Whether the file is cut is not known where its mark cannot be looked at, or
        // where no writer is at work and its copy is out of sight: it is not read.
        QString previous;
        for (;;) {
            const bool held = lockOpenFile(file.handle(), FileLockKind::Shared) != FileLockResult::Busy;
            const KeptCopy copy = namedCopy(file.handle(), named);
            const bool late = std::chrono::steady_clock::now() >= end;
            if (!copy.refusal.isEmpty() && (held || late)) {
                file.close();
                return ReadOpening{copy.refusal, true};
            }
            previous = copy.path;
            if ((held && copy.refusal.isEmpty()) || !previous.isEmpty() || late)
                break;
            std::this_thread::sleep_for(kPoll);
        }
        if (previous.isEmpty())
            return {};
        file.close();
        file.setFileName(previous);
        if (file.open(QIODevice::ReadOnly))
            return {};
        // The writer ended between the look and the open, and removed its copy: the file is
        // whole again, and is opened afresh.
        file.setFileName(name);
        if (std::chrono::steady_clock::now() >= end)
            return open();
    }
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
        if (isTemporaryFileName(QFile::decodeName(entry->d_name)) && !namedByAMark(::dirfd(dir), entry->d_name) &&
            removeIfNotHeld(::dirfd(dir), entry->d_name))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace port
