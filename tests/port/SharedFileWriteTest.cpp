#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "port/AtomicFile.h"
#include "port/FileLock.h"
#include "port/IniFile.h"
#include "support/FalhasDoSistema.h"
#include "support/DiscoCheio.h"
#include "support/DiscoRemontavel.h"
#include "support/ProcessoFilho.h"

namespace {

// The system calls of a write of `bytes` over `path`, in order; `path` then holds `previous` again.
std::vector<std::string> stepsOfWrite(const QString& path, const QByteArray& bytes, const QByteArray& previous)
{
    std::vector<std::string> steps;
    {
        const testsupport::FalhaArmada counting({});
        port::writeFileAtomic(path, bytes);
        steps = counting.passos();
    }
    port::writeFileAtomic(path, previous);
    return steps;
}

// Clerks of one machine, by number: A owns the shared file, B belongs to its group
// "prefeitura", C is given the file by an access list only (of the group "outro", which access
// lists alone name: any number serves).
constexpr uid_t kClerkA = 60002;
constexpr uid_t kClerkB = 60001;
constexpr uid_t kClerkC = 60003;
constexpr gid_t kPrefeitura = 60010;
constexpr gid_t kOutro = 60020;

// Who the tests' clerks are. The superuser (as CI runs the tests) has all of them and works as
// each. Anyone else (a clerk running scripts/test) cannot give a file away nor work as another
// user: the user is clerk A, the owner, and "prefeitura" is one of the user's own groups (the
// group firebird, which scripts/test gives, when the user has it); the cases that need B, C or
// the superuser are the superuser's, whose run also runs these tests as a user who is not the
// superuser (SharedFileWriteAsAClerkTest).
struct Clerks {
    bool everyone = false;
    uid_t a = kClerkA;
    uid_t b = kClerkB;
    uid_t c = kClerkC;
    gid_t prefeitura = kPrefeitura;
    uid_t folderOwner = 0;
};

Clerks clerks()
{
    if (::geteuid() == 0)
        return {.everyone = true};
    std::vector<gid_t> groups(std::size_t(::getgroups(0, nullptr)));
    groups.resize(std::size_t(::getgroups(int(groups.size()), groups.data())));
    gid_t own = ::getegid();
    const group* firebird = ::getgrnam("firebird");
    for (const gid_t gid : groups) {
        if (firebird && gid == firebird->gr_gid) {
            own = gid;
            break;
        }
        if (own == ::getegid())
            own = gid;
    }
    return {.everyone = false, .a = ::geteuid(), .b = ::geteuid(), .c = ::geteuid(), .prefeitura = own,
            .folderOwner = ::geteuid()};
}

const char* const kAccessList = "system.posix_acl_access";

struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id;
};

// An access list as the system stores it: a version, then its entries in the order of their
// tags (user, named users, group, named groups, mask, others).
QByteArray accessList(const std::vector<AclEntry>& entries)
{
    QByteArray bytes;
    const auto put = [&bytes](auto value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(std::uint32_t(2));
    for (const AclEntry& entry : entries) {
        put(entry.tag);
        put(entry.perm);
        put(entry.id);
    }
    return bytes;
}

constexpr std::uint16_t kUserObj = 0x01, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

std::optional<QByteArray> attribute(const QString& path, const char* name)
{
    const QByteArray local = QFile::encodeName(path);
    char value[4096];
    const ssize_t size = ::getxattr(local.constData(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return QByteArray(value, size);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat statOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// Runs `save` in a child process working as the clerk `uid`, of the group `gid` and the
// supplementary `groups` (the user running the tests stays who it is); what it reports (the
// reason of a refusal, or empty).
QString asClerk(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<void()>& save)
{
    testsupport::ProcessoFilho child([&] {
        if (uid != ::geteuid() &&
            (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            return QStringLiteral("<não virou o usuário %1>").arg(uid);
        save();
        return QString();
    });
    return child.pronto();
}

// A folder for the tests on a file system that keeps access lists and user attributes: the
// usual temporary folder, or else /var/tmp, on disk, where the usual one is a memory file
// system of a kernel that keeps no user attributes there.
QString folderKeepingAttributes()
{
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/var/tmp")}) {
        QTemporaryFile probe(base + QStringLiteral("/atributos-XXXXXX"));
        if (probe.open() && ::fsetxattr(probe.handle(), "user.prova", "1", 1, 0) == 0)
            return base;
    }
    return {};
}

class SharedFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString base = folderKeepingAttributes();
        if (base.isEmpty())
            GTEST_SKIP() << "neither " << QDir::tempPath().toStdString()
                         << " nor /var/tmp keeps user attributes";
        m_dir.emplace(base + QStringLiteral("/gravacao-compartilhada-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        // The clerks reach the folders below it.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    }

    // A folder shared by the group "prefeitura", without the set-group bit: a new file there
    // gets its maker's own group.
    QString sharedFolder(const QString& name)
    {
        const QString folder = m_dir->filePath(name);
        const QByteArray local = QFile::encodeName(folder);
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(::chown(local.constData(), m_clerks.folderOwner, m_clerks.prefeitura), 0);
        EXPECT_EQ(::chmod(local.constData(), 0775), 0);
        return folder;
    }

    // T.INI with a second name in another folder, holding `bytes`: a/T.INI and b/T.INI (under
    // the folder `under` of the test's, when given).
    std::pair<QString, QString> twoNames(const QByteArray& bytes, const QString& under = {})
    {
        const QString base = under.isEmpty() ? m_dir->path() : m_dir->filePath(under);
        const QString a = base + QStringLiteral("/a/T.INI");
        const QString b = base + QStringLiteral("/b/T.INI");
        EXPECT_TRUE(QDir(base).mkpath(QStringLiteral("a")));
        EXPECT_TRUE(QDir(base).mkpath(QStringLiteral("b")));
        port::writeFileAtomic(a, bytes);
        EXPECT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
        return {a, b};
    }

    const Clerks m_clerks = clerks();
    std::optional<QTemporaryDir> m_dir;
};

// TCEMTPARAM.INI of clerk A, group "prefeitura", mode 0664, with an access list that lets the
// group "outro" write it and an attribute of its own, in a folder the group "outro" may write.
TEST_F(SharedFileWriteTest, ASharedFileSavedByAMemberOfItsGroupKeepsWhatItHadAndEveryClerkStillSaves)
{
    const Clerks& ids = m_clerks;
    const QString folder = sharedFolder(QStringLiteral("prefeitura"));
    const QString ini = folder + QStringLiteral("/TCEMTPARAM.INI");
    // A second name of the file, in another installation's folder, for one of the saves.
    const QString secondName = sharedFolder(QStringLiteral("outra")) + QStringLiteral("/TCEMTPARAM.INI");
    const QByteArray local = QFile::encodeName(ini);
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[TCE]\r\nVersao=1\r\n");
    }
    ASSERT_EQ(::chown(local.constData(), ids.a, ids.prefeitura), 0);
    ASSERT_EQ(::chmod(local.constData(), 0664), 0);
    const QByteArray list = accessList({{kUserObj, 6, kNoId},
                                        {kGroupObj, 6, kNoId},
                                        {kGroup, 6, kOutro},
                                        {kMask, 6, kNoId},
                                        {kOther, 4, kNoId}});
    if (::setxattr(local.constData(), kAccessList, list.constData(), list.size(), 0) != 0 ||
        ::setxattr(local.constData(), "user.prefeitura", "compartilhado", 13, 0) != 0)
        GTEST_SKIP() << "the file system of " << folder.toStdString()
                     << " keeps no access lists or user attributes: " << std::strerror(errno);
    const QByteArray folderList = accessList({{kUserObj, 7, kNoId},
                                              {kGroupObj, 7, kNoId},
                                              {kGroup, 7, kOutro},
                                              {kMask, 7, kNoId},
                                              {kOther, 5, kNoId}});
    ASSERT_EQ(::setxattr(QFile::encodeName(folder).constData(), kAccessList, folderList.constData(),
                         folderList.size(), 0),
              0);
    const std::optional<QByteArray> listBefore = attribute(ini, kAccessList);
    ASSERT_TRUE(listBefore);

    const auto save = [](const QString& name, const char* value) {
        return [name, value] {
            port::IniFile(name).writeString(QStringLiteral("TCE"), QStringLiteral("Versao"),
                                            QString::fromLatin1(value));
        };
    };
    struct Clerk {
        const char* name;
        uid_t uid;
        std::vector<gid_t> groups;
        const char* value;
        bool throughSecondName = false;
    };
    std::vector<Clerk> saves;
    if (ids.everyone)
        saves = {{"B, of the group", ids.b, {ids.prefeitura}, "2"},
                 {"A, the owner", ids.a, {ids.prefeitura}, "3"},
                 {"C, through the access list", ids.c, {kOutro}, "4"},
                 {"B again", ids.b, {ids.prefeitura}, "5"}};
    else
        saves = {{"A, the owner", ids.a, {ids.prefeitura}, "3"}};
    // A file with two names is written in place, whoever saves it.
    saves.push_back({"A, through the second name", ids.a, {ids.prefeitura}, "6", true});
    for (const Clerk& clerk : saves) {
        SCOPED_TRACE(clerk.name);
        if (clerk.throughSecondName) {
            ASSERT_EQ(::link(local.constData(), QFile::encodeName(secondName).constData()), 0);
        }
        EXPECT_EQ(asClerk(clerk.uid, clerk.uid, clerk.groups,
                          save(clerk.throughSecondName ? secondName : ini, clerk.value)),
                  QString());
        EXPECT_EQ(readAll(ini), QByteArray("[TCE]\r\nVersao=") + clerk.value + "\r\n");
        const struct stat info = statOf(ini);
        EXPECT_EQ(info.st_uid, ids.a);
        EXPECT_EQ(info.st_gid, ids.prefeitura);
        EXPECT_EQ(info.st_mode & 07777, 0664u);
        EXPECT_EQ(attribute(ini, kAccessList), listBefore);
        EXPECT_EQ(attribute(ini, "user.prefeitura"), QByteArray("compartilhado"));
        EXPECT_FALSE(attribute(ini, port::kPreviousContentAttribute));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"TCEMTPARAM.INI"}));
        EXPECT_EQ(QDir(QFileInfo(secondName).path()).entryList(QDir::Files),
                  clerk.throughSecondName ? QStringList({"TCEMTPARAM.INI"}) : QStringList());
        if (clerk.throughSecondName) {
            EXPECT_EQ(info.st_ino, statOf(secondName).st_ino);
            ASSERT_EQ(::unlink(QFile::encodeName(secondName).constData()), 0);
        }
    }
}

// Whoever may give the file all it has (its owner, through its group; the superuser) replaces
// it as every output file is replaced: a new file renamed over it.
TEST_F(SharedFileWriteTest, AFileTheSaverMayGiveAllItHasIsReplacedWithANewFile)
{
    const Clerks& ids = m_clerks;
    const QString folder = sharedFolder(QStringLiteral("prefeitura"));
    const QString target = folder + QStringLiteral("/LEI.XML");
    const QByteArray local = QFile::encodeName(target);
    struct Case {
        const char* name;
        uid_t owner;
        uid_t saver;
        mode_t mode;
    };
    std::vector<Case> cases = {
        {"the owner, of the file's group", ids.a, ids.a, 0660},
        {"the owner, a set-group file", ids.a, ids.a, 02664},
    };
    if (ids.everyone)
        cases.push_back({"the superuser, another's file", ids.a, 0, 0640});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port::writeFileAtomic(target, "velho");
        ASSERT_EQ(::chown(local.constData(), c.owner, ids.prefeitura), 0);
        ASSERT_EQ(::chmod(local.constData(), c.mode), 0);
        const ino_t before = statOf(target).st_ino;
        const auto write = [&target] { port::writeFileAtomic(target, "novo"); };
        if (c.saver == ::geteuid())
            write();
        else
            EXPECT_EQ(asClerk(c.saver, c.saver, {ids.prefeitura}, write), QString());
        EXPECT_EQ(readAll(target), QByteArray("novo"));
        const struct stat after = statOf(target);
        EXPECT_NE(after.st_ino, before);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, ids.prefeitura);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"LEI.XML"}));
    }
}

// TCEMTPARAM.INI with a second name in another installation's folder.
TEST_F(SharedFileWriteTest, AFileWithTwoNamesHoldsTheNewBytesUnderBoth)
{
    const QString first = m_dir->filePath(QStringLiteral("instalacao1/TCEMTPARAM.INI"));
    const QString second = m_dir->filePath(QStringLiteral("instalacao2/TCEMTPARAM.INI"));
    ASSERT_TRUE(QDir(m_dir->path()).mkpath(QStringLiteral("instalacao1")));
    ASSERT_TRUE(QDir(m_dir->path()).mkpath(QStringLiteral("instalacao2")));
    port::writeFileAtomic(first, "[TCE]\r\nVersao=1\r\n");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const ino_t inode = statOf(first).st_ino;

    port::IniFile(first).writeString(QStringLiteral("TCE"), QStringLiteral("Versao"), QStringLiteral("2"));
    EXPECT_EQ(port::IniFile(second).readString(QStringLiteral("TCE"), QStringLiteral("Versao"), {}), "2");
    // Through the other name, longer and then shorter than it was.
    port::IniFile(second).writeString(QStringLiteral("TCE"), QStringLiteral("Pasta"),
                                      QStringLiteral("/dados/2024"));
    EXPECT_EQ(readAll(first), QByteArray("[TCE]\r\nVersao=2\r\nPasta=/dados/2024\r\n"));
    port::writeFileAtomic(first, "curto");
    EXPECT_EQ(readAll(second), QByteArray("curto"));

    for (const QString& name : {first, second}) {
        const struct stat info = statOf(name);
        EXPECT_EQ(info.st_ino, inode);
        EXPECT_EQ(info.st_nlink, 2u);
        EXPECT_EQ(QFileInfo(name).dir().entryList(QDir::Files), QStringList({"TCEMTPARAM.INI"}));
    }
}

// The mark a write in place puts on its file, naming the copy `copy`: "<inode> <path>".
QByteArray markNaming(const QString& copy)
{
    return QByteArray::number(qulonglong(statOf(copy).st_ino)) + ' ' + QFile::encodeName(copy);
}

// A write in place stopped midway (the process killed, the machine off) leaves the file cut,
// the copy of its old bytes beside it and the file's mark naming the copy: the file is read from
// the copy through each of its names until a write makes it whole, and no reader ever takes the
// cut bytes for the file's. A mark of the copy's path alone, as earlier versions made it, holds
// as well.
TEST_F(SharedFileWriteTest, AFileCutByAStoppedWriteInPlaceIsReadFromItsCopyUntilAWriteMakesItWhole)
{
    struct Form {
        const char* name;
        std::function<QByteArray(const QString&)> mark;
    };
    const Form forms[] = {
        {"inode and path", markNaming},
        {"path alone", [](const QString& copy) { return QFile::encodeName(copy); }},
    };
    int folders = 0;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const QString folder = m_dir->filePath(QString::number(++folders));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString ini = folder + QStringLiteral("/TCEMTPARAM.INI");
        const QString other = folder + QStringLiteral("/OUTRO.INI");
        const QString copy = port::previousContentFileName(ini);
        EXPECT_EQ(copy, ini + QStringLiteral(".anterior.tmp"));
        port::writeFileAtomic(ini, "[TCE]\r\nVersao=1\r\nPasta=/dados\r\n");
        ASSERT_EQ(::link(QFile::encodeName(ini).constData(), QFile::encodeName(other).constData()), 0);
        const auto pasta = [](const QString& name) {
            return port::IniFile(name).readString(QStringLiteral("TCE"), QStringLiteral("Pasta"),
                                                  QStringLiteral("?"));
        };

        // A writer at work: it holds the file and has its copy beside it while the bytes are cut.
        {
            testsupport::ProcessoFilho writer([&] {
                // The descriptor and its lock stay until the child ends.
                const int fd = ::open(QFile::encodeName(ini).constData(), O_RDWR);
                if (fd < 0 || port::lockOpenFile(fd, port::FileLockKind::Exclusive) != port::FileLockResult::Held)
                    return QStringLiteral("<sem a trava>");
                port::writeFileAtomic(copy, readAll(ini));
                const QByteArray mark = form.mark(copy);
                if (::fsetxattr(fd, port::kPreviousContentAttribute, mark.constData(), mark.size(), 0) != 0)
                    return QStringLiteral("<sem atributos: %1>")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
                const QByteArray cut = "[TCE]\r\nVersao=2\r\nPas";
                if (::pwrite(fd, cut.constData(), cut.size(), 0) != cut.size() ||
                    ::ftruncate(fd, cut.size()) != 0)
                    return QStringLiteral("<não cortou>");
                return QString();
            });
            const QString ready = writer.pronto();
            if (ready.startsWith(QStringLiteral("<sem atributos")))
                GTEST_SKIP() << "the file system of " << m_dir->path().toStdString()
                             << " keeps no user attributes: " << ready.toStdString();
            ASSERT_EQ(ready, QString());
            EXPECT_EQ(pasta(ini), "/dados");
            // ... and then killed: nobody holds the file, the copy stays.
            writer.matar();
        }
        EXPECT_EQ(pasta(ini), "/dados");
        EXPECT_EQ(pasta(other), "/dados");
        EXPECT_TRUE(QFile::exists(copy));

        // The next write in place starts from the copy, and removes it and the mark once the
        // file is whole.
        port::IniFile(other).writeString(QStringLiteral("TCE"), QStringLiteral("Versao"), QStringLiteral("3"));
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(attribute(ini, port::kPreviousContentAttribute));
        EXPECT_EQ(readAll(ini), QByteArray("[TCE]\r\nVersao=3\r\nPasta=/dados\r\n"));

        // A replacing write removes a copy left behind too.
        ASSERT_EQ(::unlink(QFile::encodeName(other).constData()), 0);
        port::writeFileAtomic(copy, "[TCE]\r\nPasta=/velha\r\n");
        port::writeFileAtomic(ini, "[TCE]\r\nPasta=/nova\r\n");
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_EQ(pasta(ini), "/nova");
    }
}

// A copy of older bytes beside a name that the file does not name (a write stopped before it
// marked the file, a copy a clerk made, or one that belongs to another file) is none of the
// file's: it is never read. A file without a mark (or with one this writer does not make) is
// whole: it is read, and the next write through that name removes the copy. A file whose mark
// names a copy that is nowhere (another copy took its name, or the mark names the file itself)
// may be cut: neither read nor written over, file and copy left as they are, until a write
// replaces it whole.
TEST_F(SharedFileWriteTest, ACopyOfOlderBytesThatTheFileDoesNotNameIsNeverRead)
{
    const QString ini = m_dir->filePath(QStringLiteral("T.INI"));
    const QString copy = port::previousContentFileName(ini);
    const auto value = [](const QString& name, const char* key) {
        return port::IniFile(name).readString(QStringLiteral("T"), QString::fromLatin1(key), QStringLiteral("?"));
    };
    struct Case {
        const char* name;
        std::function<QByteArray()> mark; // none: no mark
        bool whole;
    };
    const Case cases[] = {
        {"without a mark", {}, true},
        // The mark of a copy of another inode, at the same path.
        {"a mark naming another copy", [&copy] { return "1 " + QFile::encodeName(copy); }, false},
        {"a mark naming the file itself", [&ini] { return markNaming(ini); }, false},
        {"a mark this writer does not make", [] { return QByteArray("anterior"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port::writeFileAtomic(ini, "[T]\r\nA=2\r\n");
        port::writeFileAtomic(copy, "[T]\r\nA=1\r\n");
        if (c.mark) {
            const QByteArray mark = c.mark();
            if (::setxattr(QFile::encodeName(ini).constData(), port::kPreviousContentAttribute, mark.constData(),
                           mark.size(), 0) != 0)
                GTEST_SKIP() << "the file system of " << m_dir->path().toStdString()
                             << " keeps no user attributes: " << std::strerror(errno);
        }
        if (c.whole) {
            EXPECT_EQ(value(ini, "A"), "2");
            port::IniFile(ini).writeString(QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("5"));
            EXPECT_EQ(readAll(ini), QByteArray("[T]\r\nA=2\r\nB=5\r\n"));
            EXPECT_FALSE(QFile::exists(copy));
            continue;
        }
        EXPECT_THROW(value(ini, "A"), port::IniError);
        EXPECT_THROW(port::IniFile(ini).writeString(QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("5")),
                     port::IniError);
        EXPECT_EQ(readAll(ini), QByteArray("[T]\r\nA=2\r\n"));
        EXPECT_EQ(readAll(copy), QByteArray("[T]\r\nA=1\r\n"));
        port::writeFileAtomic(ini, "[T]\r\nA=3\r\n");
        EXPECT_EQ(value(ini, "A"), "3");
        EXPECT_FALSE(QFile::exists(copy));
    }
}

// T.INI with a second name in another folder, a copy of older bytes beside each name and no
// mark (a stick pulled out while a write in place had made its copy and not yet named it):
// reads and saves through either name keep the newest values, and each save removes the copy
// beside the name it went through.
TEST_F(SharedFileWriteTest, CopiesBesideBothNamesThatTheFileDoesNotNameLoseNoValue)
{
    ASSERT_TRUE(QDir(m_dir->path()).mkpath(QStringLiteral("um")));
    ASSERT_TRUE(QDir(m_dir->path()).mkpath(QStringLiteral("dois")));
    const QString first = m_dir->filePath(QStringLiteral("um/T.INI"));
    const QString second = m_dir->filePath(QStringLiteral("dois/T.INI"));
    const auto ini = [](const QString& name) { return port::IniFile(name); };
    const auto value = [&ini](const QString& name, const char* key) {
        return ini(name).readString(QStringLiteral("T"), QString::fromLatin1(key), QStringLiteral("?"));
    };
    const auto save = [&ini](const QString& name, const char* key, const char* value) {
        ini(name).writeString(QStringLiteral("T"), QString::fromLatin1(key), QString::fromLatin1(value));
    };
    port::writeFileAtomic(first, "[T]\r\nA=0\r\n");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    save(first, "A", "1");
    port::writeFileAtomic(port::previousContentFileName(first), "[T]\r\nA=0\r\n");
    port::writeFileAtomic(port::previousContentFileName(second), "[T]\r\nA=-1\r\n");
    for (const QString& name : {first, second})
        EXPECT_EQ(value(name, "A"), "1");

    save(second, "A", "2");
    EXPECT_FALSE(QFile::exists(port::previousContentFileName(second)));
    for (const QString& name : {first, second})
        EXPECT_EQ(value(name, "A"), "2");

    save(first, "B", "5");
    EXPECT_FALSE(QFile::exists(port::previousContentFileName(first)));
    for (const QString& name : {first, second}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(readAll(name), QByteArray("[T]\r\nA=2\r\nB=5\r\n"));
        EXPECT_EQ(statOf(name).st_nlink, 2u);
        EXPECT_EQ(QFileInfo(name).dir().entryList(QDir::Files), QStringList({"T.INI"}));
    }
    EXPECT_FALSE(attribute(first, port::kPreviousContentAttribute));
}

// On a file system that keeps no marks (FAT and exFAT keep no extended attributes), the copy
// beside the name stands for the mark: a file cut by a stopped write is read from its copy, and
// the next write makes it whole and removes the copy; a file with a second name (which those file
// systems keep none of, the one here does) is written in place without a mark.
TEST_F(SharedFileWriteTest, OnAFileSystemWithoutMarksTheCopyBesideTheNameIsTheFiles)
{
    const QString folder = m_dir->filePath(QStringLiteral("pendrive"));
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::ProcessoFilho stick([&] {
        if (const QString error = testsupport::montarDiscoSemAtributos(folder); !error.isEmpty())
            return QStringLiteral("<sem disco: %1>").arg(error);
        const QString ini = folder + QStringLiteral("/T.INI");
        const QString other = folder + QStringLiteral("/OUTRO.INI");
        const QString copy = port::previousContentFileName(ini);
        if (::setxattr(QFile::encodeName(folder).constData(), "user.prova", "1", 1, 0) == 0 || errno != ENOTSUP)
            return QStringLiteral("<o disco guarda atributos>");
        const auto value = [](const QString& name) {
            return port::IniFile(name).readString(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("?"));
        };
        QStringList seen;
        // A file cut by a stopped write in place, and the whole copy it made.
        port::writeFileAtomic(ini, "[T]\r\nA=");
        port::writeFileAtomic(copy, "[T]\r\nA=1\r\n");
        seen << value(ini);
        port::IniFile(ini).writeString(QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("5"));
        seen << QString::fromLatin1(readAll(ini)) << (QFile::exists(copy) ? "copy" : "no copy");
        if (::link(QFile::encodeName(ini).constData(), QFile::encodeName(other).constData()) != 0)
            return QStringLiteral("<sem link>");
        port::IniFile(other).writeString(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("2"));
        seen << value(ini) << (QFile::exists(port::previousContentFileName(other)) ? "copy" : "no copy")
             << QString::number(QDir(folder).entryList(QDir::Files).size());
        // A copy that cannot be removed stays the file's for the name beside it: the write is
        // not told as done, and that name reads the old bytes (written in place, the file holds
        // them again). Replaced with a new file (one name), then in place (two names).
        const auto unremovable = [&](const QString& name, const char* a) {
            try {
                const testsupport::FalhaArmada fault(
                    {.passo = 1, .erro = EIO, .daiEmDiante = true, .chamadas = {"unlink"}});
                port::writeFileAtomic(name, QByteArray("[T]\r\nA=") + a + "\r\n");
            } catch (const port::IoError& e) {
                return e.reason().section(u'(', 0, 0);
            }
            return QStringLiteral("feito");
        };
        if (::unlink(QFile::encodeName(other).constData()) != 0)
            return QStringLiteral("<sem unlink>");
        port::writeFileAtomic(copy, "[T]\r\nA=2\r\n");
        seen << unremovable(ini, "3") << value(ini);
        port::writeFileAtomic(ini, "[T]\r\nA=4\r\n");
        seen << value(ini) << (QFile::exists(copy) ? "copy" : "no copy");
        if (::link(QFile::encodeName(ini).constData(), QFile::encodeName(other).constData()) != 0)
            return QStringLiteral("<sem link>");
        seen << unremovable(other, "5") << value(other) << value(ini);
        port::writeFileAtomic(other, "[T]\r\nA=6\r\n");
        seen << value(ini) << QString::number(QDir(folder).entryList(QDir::Files).size());
        return seen.join(u'|');
    });
    const QString seen = stick.pronto();
    EXPECT_EQ(seen, QStringLiteral("1|[T]\r\nA=1\r\nB=5\r\n|no copy|2|no copy|2|"
                                   "Não foi possível concluir a gravação |2|4|no copy|"
                                   "Não foi possível concluir a gravação |4|4|6|2"));
}

// Bytes that tell whether they are whole: the version and the length of the body on the first
// line, then the body (the version's digit over and over), then "FIM".
QByteArray selfChecking(char version, int length)
{
    return QByteArray(1, version) + ' ' + QByteArray::number(length) + '\n' + QByteArray(length, version) +
           "FIM\n";
}

// Which of `versions` the bytes are, by its index, or why none: "cortado (N bytes)".
QString whichOf(const QByteArray& bytes, const std::vector<QByteArray>& versions)
{
    for (std::size_t i = 0; i < versions.size(); ++i) {
        if (bytes == versions[i])
            return QString::number(i);
    }
    return QStringLiteral("cortado (%1 bytes)").arg(bytes.size());
}

// Read as the program's readers read a file (port::openForReading).
QByteArray readAsTheProgram(const QString& path)
{
    QFile file(path);
    return port::openForReading(file) ? file.readAll() : QByteArray("<não abriu>");
}

// The names in `folder` other than T.INI: copies of old bytes and the temporary files of writers.
QStringList leftBeside(const QString& folder)
{
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("T.INI"));
    return left;
}

// The next save through b/, from what b/ reads, then one through a/: the file is whole under
// both names, without a mark, and neither folder keeps anything else.
void expectTheNextSavesLeaveItWhole(const QString& a, const QString& b)
{
    const QByteArray next = readAsTheProgram(b) + "3\n";
    port::writeFileAtomic(b, next);
    port::writeFileAtomic(a, next);
    EXPECT_EQ(readAsTheProgram(a), next);
    EXPECT_EQ(readAsTheProgram(b), next);
    EXPECT_FALSE(attribute(a, port::kPreviousContentAttribute));
    EXPECT_EQ(leftBeside(QFileInfo(a).path()), QStringList());
    EXPECT_EQ(leftBeside(QFileInfo(b).path()), QStringList());
}

// T.INI with a second name in another folder (a/T.INI and b/T.INI) on a disk mounted at x/; a
// write in place through a/ stopped at each of its steps in turn (the writer killed there), the
// disk then mounted again at y/, as a desktop mounts a stick again elsewhere: each name at y/
// reads the file whole, the old bytes or the new, and both the same; the next write through b/
// starts from them and leaves the file whole under both names, with no copy or mark left. The
// disk is a file system of its own on a loop device where the tests may make one (the
// superuser), else a folder bound at x/ and then at y/. Old bytes longer and shorter than the new.
TEST_F(SharedFileWriteTest,
       AWriteInPlaceStoppedAtAnyStepReadsWholeThroughEveryNameWhereverTheDiskIsMountedAgain)
{
    struct Case {
        const char* name;
        int oldLength;
        int newLength;
    };
    const Case cases[] = {
        {"longer new bytes", 300000, 450000},
        {"shorter new bytes", 450000, 120000},
    };
    const QString base = m_dir->path();
    testsupport::ProcessoFilho disk([&] {
        testsupport::DiscoRemontavel disco(base);
        if (!disco.erro().isEmpty())
            return QStringLiteral("<sem disco: %1>").arg(disco.erro());
        const QString x = base + QStringLiteral("/x");
        const QString y = base + QStringLiteral("/y");
        if (!QDir().mkpath(x) || !QDir().mkpath(y))
            return QStringLiteral("<sem pastas>");
        QStringList problems;
        const auto problem = [&problems](const QString& where, const QString& what) {
            problems << where + ": " + what;
        };
        int folder = 0;
        for (const Case& c : cases) {
            const QByteArray before = selfChecking('1', c.oldLength);
            const QByteArray after = selfChecking('2', c.newLength);
            int killed = 0;
            int readOld = 0;
            int readNew = 0;
            for (int step = 1;; ++step) {
                const QString where = QStringLiteral("%1, passo %2").arg(QLatin1String(c.name)).arg(step);
                if (step > 200) {
                    problem(where, QStringLiteral("a gravação não terminou"));
                    break;
                }
                if (const QString error = disco.montar(x); !error.isEmpty())
                    return QStringLiteral("<%1>").arg(error);
                const QString here = QString::number(++folder);
                QDir(x).mkpath(here + QStringLiteral("/a"));
                QDir(x).mkpath(here + QStringLiteral("/b"));
                port::writeFileAtomic(x + u'/' + here + QStringLiteral("/a/T.INI"), before);
                if (::link(QFile::encodeName(x + u'/' + here + QStringLiteral("/a/T.INI")).constData(),
                           QFile::encodeName(x + u'/' + here + QStringLiteral("/b/T.INI")).constData()) != 0)
                    return QStringLiteral("<sem link>");
                QString report;
                {
                    testsupport::ProcessoFilho writer([&] {
                        const testsupport::FalhaArmada fault({.passo = step});
                        port::writeFileAtomic(x + u'/' + here + QStringLiteral("/a/T.INI"), after);
                        return QString();
                    });
                    report = writer.pronto();
                    writer.matar();
                }
                const bool finished = report.isEmpty();
                if (!finished && report != QStringLiteral("<o processo filho terminou sem relato>"))
                    problem(where, QStringLiteral("a gravação falhou: ") + report);
                killed += finished ? 0 : 1;
                if (const QString error = disco.desmontar(); !error.isEmpty())
                    return QStringLiteral("<%1>").arg(error);
                if (const QString error = disco.montar(y); !error.isEmpty())
                    return QStringLiteral("<%1>").arg(error);
                const QString a = y + u'/' + here + QStringLiteral("/a/T.INI");
                const QString b = y + u'/' + here + QStringLiteral("/b/T.INI");
                // The copy is named before the file is marked: no stop leaves a marked file without
                // its copy, which would read as a copy out of sight.
                if (attribute(a, port::kPreviousContentAttribute) &&
                    !QFile::exists(port::previousContentFileName(a)))
                    problem(where, QStringLiteral("marcado sem a cópia"));
                const QString readA = whichOf(readAsTheProgram(a), {before, after});
                const QString readB = whichOf(readAsTheProgram(b), {before, after});
                if (readA.startsWith(u'c') || readB.startsWith(u'c') || readA != readB)
                    problem(where, QStringLiteral("a/ lê %1, b/ lê %2").arg(readA, readB));
                if (finished && readA != QStringLiteral("1"))
                    problem(where, QStringLiteral("gravação terminada, e a/ lê %1").arg(readA));
                readOld += readA == QStringLiteral("0") ? 1 : 0;
                readNew += readA == QStringLiteral("1") ? 1 : 0;
                // The next save, through the other name, from what that name reads.
                const QByteArray next = readAsTheProgram(b) + "3\n";
                port::writeFileAtomic(b, next);
                if (readAsTheProgram(a) != next || readAsTheProgram(b) != next)
                    problem(where,
                            QStringLiteral("depois da gravação por b/: a/ lê %1 bytes, b/ %2, e não %3")
                                .arg(readAsTheProgram(a).size())
                                .arg(readAsTheProgram(b).size())
                                .arg(next.size()));
                if (attribute(a, port::kPreviousContentAttribute))
                    problem(where, QStringLiteral("a marca ficou"));
                // Nothing stays beside b/. Beside a/, the write through b/ cannot know of what the
                // killed writer left there that the file does not name: its temporary files, and
                // the copy before the file was marked (it read the old bytes) or once the mark was
                // off (it read the new bytes). Neither is ever read; the next write through a/
                // removes them.
                QStringList left = leftBeside(QFileInfo(b).path());
                for (const QString& name : leftBeside(QFileInfo(a).path())) {
                    if (name != QStringLiteral("T.INI.anterior.tmp") && !port::isTemporaryFileName(name))
                        left << QStringLiteral("a/") + name;
                }
                if (!left.isEmpty())
                    problem(where, QStringLiteral("ficaram %1").arg(left.join(u' ')));
                port::writeFileAtomic(a, next);
                if (!leftBeside(QFileInfo(a).path()).isEmpty())
                    problem(
                        where,
                        QStringLiteral("ficaram em a/ %1").arg(leftBeside(QFileInfo(a).path()).join(u' ')));
                QDir(y + u'/' + here).removeRecursively();
                if (const QString error = disco.desmontar(); !error.isEmpty())
                    return QStringLiteral("<%1>").arg(error);
                if (finished)
                    break;
            }
            // The steps spanned the write: some stops read the old bytes, some the new.
            if (killed < 10 || readOld == 0 || readNew < 2)
                problem(QLatin1String(c.name),
                        QStringLiteral("%1 paradas, %2 leram os bytes velhos, %3 os novos")
                            .arg(killed)
                            .arg(readOld)
                            .arg(readNew));
        }
        return disco.tipo() + u'\n' + problems.join(u'\n');
    });
    const QString report = disk.pronto();
    ASSERT_FALSE(report.startsWith(u'<')) << report.toStdString();
    const qsizetype line = report.indexOf(u'\n');
    std::cout << "disk: " << report.left(line).toStdString() << '\n';
    EXPECT_EQ(report.mid(line + 1), QString()) << report.toStdString();
}

// A write in place whose last steps fail: what told the readers to read the copy of the old
// bytes (the file's mark) or the copy itself cannot be taken off, or the mark's removal not
// synced. The write is not told as done; both names read the file whole (the old bytes while the
// mark stays: the file holds them again); the next write through the other name leaves it whole
// and nothing behind.
TEST_F(SharedFileWriteTest, AWriteWhoseMarkOrCopyCannotBeTakenOffIsNotToldAsDone)
{
    const QByteArray before = selfChecking('1', 200000);
    const QByteArray after = selfChecking('2', 300000);
    const auto [a, b] = twoNames(before);
    // The steps of the write, to find the sync that follows the mark's removal.
    const std::vector<std::string> steps = stepsOfWrite(a, after, before);
    const auto removal = std::find(steps.rbegin(), steps.rend(), "fremovexattr");
    ASSERT_NE(removal, steps.rend());
    ASSERT_EQ(*(removal - 1), "fsync");
    const int syncOfRemoval = int(steps.rend() - removal) + 1;

    struct Case {
        const char* name;
        testsupport::Falha fault;
        bool readsNew;
    };
    const Case cases[] = {
        {"the mark cannot be taken off",
         {.passo = 1, .erro = EIO, .daiEmDiante = true, .chamadas = {"fremovexattr"}},
         false},
        {"neither the mark nor the copy can be taken off",
         {.passo = 1, .erro = EIO, .daiEmDiante = true, .chamadas = {"fremovexattr", "unlink"}},
         false},
        {"the copy cannot be removed",
         {.passo = 1, .erro = EIO, .daiEmDiante = true, .chamadas = {"unlink"}},
         true},
        {"the mark's removal cannot be synced", {.passo = syncOfRemoval, .erro = EIO}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        try {
            const testsupport::FalhaArmada fault(c.fault);
            port::writeFileAtomic(a, after);
        } catch (const port::IoError& e) {
            reason = e.reason();
        }
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Não foi possível concluir a gravação (")))
            << reason.toStdString();
        const QByteArray expected = c.readsNew ? after : before;
        EXPECT_EQ(whichOf(readAsTheProgram(a), {before, after}), whichOf(expected, {before, after}));
        EXPECT_EQ(whichOf(readAsTheProgram(b), {before, after}), whichOf(expected, {before, after}));
        // Where the copy stays named, the file holds the old bytes again itself.
        if (!c.readsNew) {
            EXPECT_EQ(whichOf(readAll(a), {before, after}), QStringLiteral("0"));
        }

        expectTheNextSavesLeaveItWhole(a, b);
        port::writeFileAtomic(a, before);
    }
}

// Each step of a write through one of two names fails in turn: once (ENOSPC), or from there on,
// as on a disk pulled out (EIO). A write told as done reads the new bytes through both names;
// any other is refused in Portuguese and both names read the same whole bytes; the next write
// through the other name leaves the file whole and nothing behind.
TEST_F(SharedFileWriteTest, AWriteInPlaceFailingAtAnyStepIsToldAsDoneOnlyWhenEveryNameReadsTheNewBytes)
{
    const QByteArray before = selfChecking('1', 300000);
    const QByteArray after = selfChecking('2', 450000);
    const auto [a, b] = twoNames(before);
    struct Case {
        const char* name;
        int error;
        bool fromThenOn;
    };
    for (const Case& c : {Case{"once, ENOSPC", ENOSPC, false}, Case{"from then on, EIO", EIO, true}}) {
        SCOPED_TRACE(c.name);
        int refused = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            ASSERT_LE(step, 200);
            QString reason;
            std::vector<std::string> steps;
            try {
                const testsupport::FalhaArmada fault(
                    {.passo = step, .erro = c.error, .daiEmDiante = c.fromThenOn});
                try {
                    port::writeFileAtomic(a, after);
                } catch (...) {
                    steps = fault.passos();
                    throw;
                }
                steps = fault.passos();
            } catch (const port::IoError& e) {
                reason = e.reason();
            }
            const std::string call =
                std::size_t(step) <= steps.size() ? steps[std::size_t(step) - 1] : "nenhuma";
            SCOPED_TRACE(call);
            const QString readA = whichOf(readAsTheProgram(a), {before, after});
            EXPECT_EQ(readA, whichOf(readAsTheProgram(b), {before, after}));
            if (reason.isEmpty()) {
                EXPECT_EQ(readA, QStringLiteral("1"));
            } else {
                ++refused;
                EXPECT_FALSE(readA.startsWith(u'c')) << readA.toStdString();
                EXPECT_FALSE(reason.isEmpty());
            }
            expectTheNextSavesLeaveItWhole(a, b);
            port::writeFileAtomic(a, before);
            if (std::size_t(step) > steps.size())
                break;
        }
        EXPECT_GT(refused, 10);
    }
}

// T.INI with the names g/a/T.INI and g/sub/T.INI on a stick; a write through a/ stopped while
// its new bytes go over the file (the copy of the old bytes beside a/, the file marked). A
// process that sees only g/sub, bound at a folder of its own (a second mount namespace, a
// container, a desktop that shares one folder), cannot reach the copy: a read and a write of
// sub/T.INI there are refused, saying where the copy is, and the file and the copy stay as they
// are. Where the stick's own mount is seen again, both names read the old bytes whole, and the
// next write through sub/ leaves the file whole with nothing behind. The stick is ext4 on a
// loop device where the tests may make one (the superuser), else a folder bound at x/; the
// folder behind what is bound is hidden from the process.
TEST_F(SharedFileWriteTest, AStoppedWriteWhoseCopyIsOutOfSightIsNeitherReadNorWrittenThroughTheNameInSight)
{
    const QByteArray before = selfChecking('1', 300000);
    const QByteArray after = selfChecking('2', 450000);
    const QString base = m_dir->path();
    testsupport::ProcessoFilho disk([&] {
        testsupport::DiscoRemontavel disco(base);
        if (!disco.erro().isEmpty())
            return QStringLiteral("<sem disco: %1>").arg(disco.erro());
        const QString x = base + QStringLiteral("/x");
        const QString y = base + QStringLiteral("/y");
        const QString view = base + QStringLiteral("/so sub");
        const QString behind = base + QStringLiteral("/disco");
        for (const QString& folder : {x, y, view, behind}) {
            if (!QDir().mkpath(folder))
                return QStringLiteral("<sem a pasta %1>").arg(folder);
        }
        if (const QString error = disco.montar(x); !error.isEmpty())
            return QStringLiteral("<%1>").arg(error);
        QDir(x).mkpath(QStringLiteral("g/a"));
        QDir(x).mkpath(QStringLiteral("g/sub"));
        const QString a = x + QStringLiteral("/g/a/T.INI");
        const QString sub = x + QStringLiteral("/g/sub/T.INI");
        port::writeFileAtomic(a, before);
        if (::link(QFile::encodeName(a).constData(), QFile::encodeName(sub).constData()) != 0)
            return QStringLiteral("<sem link>");
        // The write's steps, to stop it before its second write of new bytes: the first went
        // over the file, which is cut.
        const std::vector<std::string> steps = stepsOfWrite(a, after, before);
        const auto marking = std::find(steps.rbegin(), steps.rend(), "fsetxattr");
        if (marking == steps.rend())
            return QStringLiteral("<a gravação não marcou o arquivo>");
        auto stop = std::find(marking.base(), steps.end(), "pwrite");
        if (stop != steps.end())
            stop = std::find(stop + 1, steps.end(), "pwrite");
        if (stop == steps.end())
            return QStringLiteral("<a gravação não escreveu duas vezes>");
        {
            testsupport::ProcessoFilho writer([&] {
                const testsupport::FalhaArmada fault({.passo = int(stop - steps.begin()) + 1});
                port::writeFileAtomic(a, after);
                return QString();
            });
            if (const QString report = writer.pronto();
                report != QStringLiteral("<o processo filho terminou sem relato>"))
                return QStringLiteral("<a gravação não parou: %1>").arg(report);
        }
        const QByteArray cut = readAll(a);
        const std::optional<QByteArray> mark = attribute(a, port::kPreviousContentAttribute);
        if (!whichOf(cut, {before, after}).startsWith(QStringLiteral("cortado")) || !mark)
            return QStringLiteral("<a parada deixou %1>").arg(whichOf(cut, {before, after}));

        // Only g/sub is seen, at a folder of its own.
        if (::mount(QFile::encodeName(x + QStringLiteral("/g/sub")).constData(),
                    QFile::encodeName(view).constData(), nullptr, MS_BIND, nullptr) != 0)
            return QStringLiteral("<sem bind: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (const QString error = disco.desmontar(); !error.isEmpty())
            return QStringLiteral("<%1>").arg(error);
        if (::mount("tmpfs", QFile::encodeName(behind).constData(), "tmpfs", 0, "size=1m") != 0)
            return QStringLiteral("<sem tmpfs: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
        const QString inSight = view + QStringLiteral("/T.INI");
        QStringList seen;
        {
            QFile file(inSight);
            const port::ReadOpening opened = port::openForReading(file);
            seen << (opened ? QStringLiteral("leu") : opened.refusal);
            seen << (file.isOpen() ? QStringLiteral("aberto") : QStringLiteral("fechado"));
        }
        try {
            seen << port::IniFile(inSight).readString(QStringLiteral("T"), QStringLiteral("A"), {});
        } catch (const port::IniError& e) {
            seen << QString::fromUtf8(e.what());
        }
        try {
            port::writeFileAtomic(inSight, after);
            seen << QStringLiteral("gravou");
        } catch (const port::IoError& e) {
            seen << e.reason();
        }
        seen << (readAll(inSight) == cut ? QStringLiteral("arquivo como estava") : QStringLiteral("arquivo mudou"));
        seen << (attribute(inSight, port::kPreviousContentAttribute) == mark ? QStringLiteral("marca como estava")
                                                                              : QStringLiteral("marca mudou"));

        // The stick's own mount, at another folder.
        if (::umount2(QFile::encodeName(behind).constData(), 0) != 0 ||
            ::umount2(QFile::encodeName(view).constData(), 0) != 0)
            return QStringLiteral("<sem umount: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (const QString error = disco.montar(y); !error.isEmpty())
            return QStringLiteral("<%1>").arg(error);
        const QString ay = y + QStringLiteral("/g/a/T.INI");
        const QString suby = y + QStringLiteral("/g/sub/T.INI");
        seen << whichOf(readAll(port::previousContentFileName(ay)), {before, after})
             << whichOf(readAsTheProgram(ay), {before, after}) << whichOf(readAsTheProgram(suby), {before, after});
        const QByteArray next = readAsTheProgram(suby) + "3\n";
        port::writeFileAtomic(suby, next);
        seen << QString::number(readAsTheProgram(ay) == next && readAsTheProgram(suby) == next)
             << QString::number(attribute(ay, port::kPreviousContentAttribute).has_value())
             << leftBeside(QFileInfo(suby).path()).join(u' ')
             << leftBeside(QFileInfo(ay).path()).filter(QStringLiteral(".anterior.")).join(u' ');
        return disco.tipo() + u'\n' + seen.join(u'\n');
    });
    const QString report = disk.pronto();
    ASSERT_FALSE(report.startsWith(u'<')) << report.toStdString();
    const QStringList seen = report.split(u'\n');
    std::cout << "disk: " << seen.value(0).toStdString() << '\n';
    ASSERT_EQ(seen.size(), 14) << report.toStdString();
    // The refusal: an interrupted save's copy out of reach, and where it is.
    const QString outOfSight = QStringLiteral("uma gravação interrompida deixou a cópia dos dados anteriores do "
                                              "arquivo em \"");
    const QString where = QStringLiteral("/g/a/T.INI.anterior.tmp\"");
    const QString unreachable = QStringLiteral("que não pode ser alcançada daqui; o arquivo pode estar incompleto, "
                                               "e ele e a cópia ficaram como estavam");
    EXPECT_TRUE(seen[1].startsWith(outOfSight) && seen[1].contains(where) && seen[1].contains(unreachable))
        << seen[1].toStdString();
    EXPECT_EQ(seen[2], QStringLiteral("fechado"));
    EXPECT_TRUE(seen[3].contains(QStringLiteral("não pôde ser lido: ") + outOfSight) && seen[3].contains(where))
        << seen[3].toStdString();
    EXPECT_TRUE(seen[4].startsWith(QStringLiteral("Uma gravação interrompida deixou a cópia")) &&
                seen[4].contains(where) && seen[4].contains(unreachable))
        << seen[4].toStdString();
    EXPECT_EQ(seen.mid(5), QStringList({"arquivo como estava", "marca como estava", "0", "0", "0", "1", "0", "",
                                        ""}));
}

// T.INI cut by a write in place stopped midway, its copy and mark left, on a disk that fails
// to tell the file's mark (EIO): whether the file is whole is not known, so no reader takes its
// bytes and no write goes over them or its copy. Once the disk answers again, both names read
// the copy's whole bytes, and the next write makes the file whole.
TEST_F(SharedFileWriteTest, AFileWhoseMarkCannotBeReadIsNeitherReadNorWritten)
{
    const QByteArray whole = "[TCE]\r\nVersao=1\r\nPasta=/dados\r\n";
    const auto [a, b] = twoNames(whole);
    const QString copy = port::previousContentFileName(a);
    port::writeFileAtomic(copy, whole);
    const QByteArray mark = markNaming(copy);
    const QByteArray cut = "[TCE]\r\nVersao=2\r\nPas";
    {
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (::fsetxattr(file.handle(), port::kPreviousContentAttribute, mark.constData(), mark.size(), 0) != 0)
            GTEST_SKIP() << "the file system keeps no user attributes";
        ASSERT_EQ(::pwrite(file.handle(), cut.constData(), cut.size(), 0), cut.size());
        ASSERT_EQ(::ftruncate(file.handle(), cut.size()), 0);
    }
    const QByteArray after = "[TCE]\r\nVersao=3\r\nPasta=/dados\r\n";
    for (const QString& name : {a, b}) {
        SCOPED_TRACE(name.toStdString());
        const testsupport::FalhaArmada fault(
            {.passo = 1, .erro = EIO, .daiEmDiante = true, .chamadas = {"fgetxattr"}});
        QFile file(name);
        EXPECT_FALSE(port::openForReading(file));
        EXPECT_THROW(port::IniFile(name).readString(QStringLiteral("TCE"), QStringLiteral("Pasta"), {}),
                     port::IniError);
        EXPECT_THROW(port::writeFileAtomic(name, after), port::IoError);
    }
    EXPECT_EQ(readAll(a), cut);
    EXPECT_EQ(readAll(copy), whole);
    EXPECT_EQ(attribute(a, port::kPreviousContentAttribute), mark);
    for (const QString& name : {a, b})
        EXPECT_EQ(readAsTheProgram(name), whole) << name.toStdString();
    port::writeFileAtomic(b, after);
    EXPECT_EQ(readAsTheProgram(a), after);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(attribute(a, port::kPreviousContentAttribute));
}

// T.INI with the names a/T.INI and b/T.INI; a save through a/ killed once it has marked the file
// (the file's bytes are still the old ones), its copy then removed by hand, as a clerk clears
// temporary files. Reads and saves through either name are refused, saying that the copy is no
// longer where it was (not that it is out of reach) and how to keep the file as it is: a copy
// of the file put at the copy's place. That way out, taken through either name (with a file
// manager or cp, which make a new file), makes the file read as it is through both, and the next
// save through the other name leaves it whole with nothing behind.
TEST_F(SharedFileWriteTest, AFileWhoseCopyWasRemovedIsKeptAsItIsByACopyOfItPutInItsPlace)
{
    const QByteArray before = "[T]\r\nA=1\r\n";
    const auto value = [](const QString& name) {
        return port::IniFile(name).readString(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("?"));
    };
    for (const char* through : {"a", "b"}) {
        SCOPED_TRACE(through);
        const bool viaA = std::string_view(through) == "a";
        const auto [a, b] = twoNames(before, QString::fromLatin1(through));
        const QString copy = port::previousContentFileName(a);
        const std::vector<std::string> steps = stepsOfWrite(a, "[T]\r\nA=2\r\n", before);
        const auto marking = std::find(steps.begin(), steps.end(), "fsetxattr");
        ASSERT_NE(marking, steps.end());
        {
            // Killed before the step after the mark's sync.
            testsupport::ProcessoFilho writer([&] {
                const testsupport::FalhaArmada fault({.passo = int(marking - steps.begin()) + 3});
                port::writeFileAtomic(a, "[T]\r\nA=2\r\n");
                return QString();
            });
            ASSERT_EQ(writer.pronto(), QStringLiteral("<o processo filho terminou sem relato>"));
        }
        ASSERT_TRUE(attribute(a, port::kPreviousContentAttribute));
        ASSERT_TRUE(QFile::remove(copy));

        const QString missing = QStringLiteral("uma gravação interrompida deixou a cópia dos dados anteriores do "
                                               "arquivo em \"%1\", e essa cópia não está mais lá (foi apagada ou "
                                               "movida); o arquivo pode estar incompleto. Confira-o: se ele "
                                               "estiver inteiro, copie-o para \"%1\", e ele passará a ser lido e "
                                               "gravado como está")
                                    .arg(copy);
        for (const QString& name : {a, b}) {
            try {
                (void)value(name);
                ADD_FAILURE() << "read " << name.toStdString();
            } catch (const port::IniError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("O arquivo de configuração \"%1\" não pôde ser lido: %2. O "
                                                      "arquivo não foi alterado.")
                                           .arg(name, missing));
            }
            EXPECT_THROW(port::IniFile(name).writeString(QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("5")),
                         port::IniError);
            try {
                port::writeFileAtomic(name, "[T]\r\nA=3\r\n");
                ADD_FAILURE() << "written " << name.toStdString();
            } catch (const port::IoError& e) {
                EXPECT_EQ(e.reason(), missing.left(1).toUpper() + missing.mid(1));
            }
        }
        EXPECT_EQ(readAll(a), before);
        EXPECT_TRUE(attribute(a, port::kPreviousContentAttribute));

        // A copy of another file's bytes at that place keeps nothing.
        port::writeFileAtomic(copy, "[T]\r\nA=9\r\n");
        EXPECT_THROW((void)value(b), port::IniError);
        ASSERT_TRUE(QFile::remove(copy));

        // The clerk, who looked at the file and found it whole, copies it there.
        ASSERT_TRUE(QFile::copy(viaA ? a : b, copy));
        EXPECT_EQ(value(a), "1");
        EXPECT_EQ(value(b), "1");
        port::IniFile(viaA ? b : a)
            .writeString(QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("5"));
        EXPECT_EQ(readAll(a), QByteArray("[T]\r\nA=1\r\nB=5\r\n"));
        EXPECT_EQ(readAsTheProgram(b), QByteArray("[T]\r\nA=1\r\nB=5\r\n"));
        EXPECT_FALSE(attribute(a, port::kPreviousContentAttribute));
        EXPECT_EQ(leftBeside(QFileInfo(a).path()), QStringList());
        EXPECT_EQ(leftBeside(QFileInfo(b).path()), QStringList());
        port::IniFile(viaA ? a : b)
            .writeString(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("2"));
        EXPECT_EQ(value(b), "2");
        EXPECT_EQ(value(a), "2");
    }
}

// T.INI with the names a/T.INI and b/T.INI, left as an earlier version of the writer left a
// save through a/ stopped before it named its copy: that version marked the file first, with
// the inode of a temporary file beside a/ ("T.INI.anterior.tmp.<number>.tmp") into which it was
// copying the old bytes, and went over the file only once the copy was named. The file's bytes
// are whole: both names read them (never the temporary file's, which may be cut). Saves of
// other files in a/ meanwhile keep that temporary file, which the mark names; the next save of
// T.INI, through either name, leaves the file whole, unmarked, and nothing behind. A temporary
// file of a copy that no mark names is a killed writer's, and the next save in its folder
// removes it.
TEST_F(SharedFileWriteTest, AFileMarkedBeforeItsCopyWasNamedIsReadWholeAndItsTemporaryFileKept)
{
    const QByteArray whole = "[T]\r\nA=1\r\nB=2\r\n";
    for (const char* through : {"a", "b"}) {
        SCOPED_TRACE(through);
        const bool viaA = std::string_view(through) == "a";
        const auto [a, b] = twoNames(whole, QString::fromLatin1(through));
        const QString folder = QFileInfo(a).path();
        const QString temporary = port::temporaryFileName(port::previousContentFileName(a), 123456789);
        port::writeFileAtomic(temporary, "[T]\r\nA="); // the copy under way, cut
        const QByteArray mark = QByteArray::number(qulonglong(statOf(temporary).st_ino)) + ' ' +
                                QFile::encodeName(port::previousContentFileName(a));
        if (::setxattr(QFile::encodeName(a).constData(), port::kPreviousContentAttribute, mark.constData(),
                       mark.size(), 0) != 0)
            GTEST_SKIP() << "no user attributes: " << std::strerror(errno);
        // A killed writer's temporary file of another file's copy, which no mark names.
        const QString unnamed = port::temporaryFileName(folder + QStringLiteral("/U.INI.anterior.tmp"), 42);
        port::writeFileAtomic(folder + QStringLiteral("/U.INI"), "[U]\r\n");
        port::writeFileAtomic(unnamed, "[U]\r\n");

        EXPECT_EQ(readAsTheProgram(a), whole);
        EXPECT_EQ(readAsTheProgram(b), whole);
        EXPECT_EQ(port::IniFile(b).readString(QStringLiteral("T"), QStringLiteral("B"), {}), "2");
        port::IniFile(folder + QStringLiteral("/OUTRO.INI")).writeString(QStringLiteral("O"), QStringLiteral("X"),
                                                                         QStringLiteral("1"));
        EXPECT_EQ(port::removeStaleTemporaryFiles(folder), 0);
        EXPECT_TRUE(QFile::exists(temporary));
        EXPECT_FALSE(QFile::exists(unnamed));
        EXPECT_EQ(readAsTheProgram(a), whole);

        port::IniFile(viaA ? a : b)
            .writeString(QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("3"));
        const QByteArray next = "[T]\r\nA=1\r\nB=2\r\nC=3\r\n";
        EXPECT_EQ(readAll(a), next);
        EXPECT_EQ(readAsTheProgram(b), next);
        EXPECT_FALSE(attribute(a, port::kPreviousContentAttribute));
        EXPECT_EQ(leftBeside(folder), QStringList({"OUTRO.INI", "U.INI"}));
        EXPECT_EQ(leftBeside(QFileInfo(b).path()), QStringList());
    }
}

// The tests above as a clerk runs them, a user who is not the superuser and has a group of its
// own besides its primary one (the group firebird, which scripts/test gives). The superuser's
// run (CI's) runs them again in a process of this program as the user "nobody" with that group;
// any other run is such a user's already.
TEST(SharedFileWriteAsAClerkTest, TheSharedFileTestsPassForAUserWhoIsNotTheSuperuser)
{
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    const group* firebird = ::getgrnam("firebird");
    const uid_t user = nobody ? nobody->pw_uid : 65534;
    const gid_t primary = nobody ? nobody->pw_gid : 65534;
    const gid_t own = firebird ? firebird->gr_gid : kPrefeitura;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The program is started through its link in /proc, which the user reaches wherever the
    // superuser's build is.
    run.setChildProcessModifier([user, primary, own] {
        if (::setgroups(1, &own) != 0 || ::setgid(primary) != 0 || ::setuid(user) != 0)
            ::_exit(126);
    });
    run.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=SharedFileWriteTest.*")});
    constexpr int kBoundMs = 5 * 60 * 1000;
    if (!run.waitForFinished(kBoundMs))
        run.kill();
    run.waitForFinished();
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ]"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

} // namespace
