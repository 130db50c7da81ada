#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "support/FixtureDb.h"
#include "support/PrintQt.h"

namespace dbtest {
namespace {

// Debian's Firebird keeps the lock folder that every Firebird process of the machine shares
// (/tmp/firebird) as firebird:firebird, mode 0770: only members of the group "firebird" open
// database files with the embedded engine. The tool open_db opens a database as another user.
// Run by root (as CI runs), it runs as "nobody", without the group or with it. Run by anyone
// else, it runs as the tests' own user, who has the group (scripts/test gives it), and a lock
// folder of the child's own that refuses the user stands for the shared one.

enum class Who { OutsideGroup, InsideGroup };
enum class Target {
    File,               // the database file, open to the user
    ClosedFile,         // the database file, which the user may neither read nor write
    ReadOnlyFile,       // the database file, which the user may only read
    NewFile,            // a new database file, in a folder open to the user
    NewFileClosedFolder // a new database file, in a folder the user cannot write in
};
enum class Outcome { Opens, Created, LockFolderRefused, FileRefused, CreationRefused };

struct Case {
    const char* name;
    Who who;
    Target target;
    Outcome outcome;
};

constexpr Case kCases[] = {
    {.name = "outside the group",
     .who = Who::OutsideGroup,
     .target = Target::File,
     .outcome = Outcome::LockFolderRefused},
    {.name = "outside the group, creating",
     .who = Who::OutsideGroup,
     .target = Target::NewFile,
     .outcome = Outcome::LockFolderRefused},
    {.name = "inside the group", .who = Who::InsideGroup, .target = Target::File, .outcome = Outcome::Opens},
    {.name = "inside the group, creating",
     .who = Who::InsideGroup,
     .target = Target::NewFile,
     .outcome = Outcome::Created},
    {.name = "inside the group, a file closed to the user",
     .who = Who::InsideGroup,
     .target = Target::ClosedFile,
     .outcome = Outcome::FileRefused},
    {.name = "inside the group, a file the user may only read",
     .who = Who::InsideGroup,
     .target = Target::ReadOnlyFile,
     .outcome = Outcome::FileRefused},
    {.name = "inside the group, creating in a closed folder",
     .who = Who::InsideGroup,
     .target = Target::NewFileClosedFolder,
     .outcome = Outcome::CreationRefused},
};

bool isRoot()
{
    return ::geteuid() == 0;
}

QString ownName()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

constexpr auto kAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr auto kReadable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr auto kEnterable = kReadable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// What the user is given, with the owner's own rights kept when the user is another one.
QFileDevice::Permissions forTheUser(QFileDevice::Permissions permissions)
{
    return isRoot() ? permissions | QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                    : permissions;
}

struct Result {
    int status = -1;
    QString out;
    QString err;
};

// open_db as the case's user, with its own engine folder under `cache`.
Result openAs(Who who, const QStringList& arguments, const QString& cache, const QString& lockFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD")); // the parent's engine folder, in its own cache
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    QString program = QStringLiteral(ZUNDREL_OPEN_DB);
    QStringList args = arguments;
    if (isRoot()) {
        const passwd* nobody = ::getpwnam("nobody");
        const group* firebird = ::getgrnam("firebird");
        if (!nobody || !firebird) {
            ADD_FAILURE() << "the user \"nobody\" or the group \"firebird\" (firebird3.0-server) is missing";
            return {};
        }
        args = QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                           QStringLiteral("--regid=%1").arg(nobody->pw_gid)};
        args << (who == Who::InsideGroup ? QStringLiteral("--groups=%1").arg(firebird->gr_gid)
                                         : QStringLiteral("--clear-groups"));
        args << QStringLiteral("--") << program << arguments;
        program = QStringLiteral("setpriv");
    } else if (who == Who::OutsideGroup) {
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if (!process.waitForFinished(-1)) {
        ADD_FAILURE() << "cannot run " << program.toStdString() << ": "
                      << process.errorString().toStdString();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

// The Portuguese lines that open the message, the engine's text follows them.
QString opening(Outcome outcome, const QString& user, const QString& path)
{
    switch (outcome) {
    case Outcome::LockFolderRefused:
        return QStringLiteral(
                   "O usuário \"%1\" não tem permissão de acesso à pasta \"%2\", em que o Firebird "
                   "controla o uso das bases de dados abertas no computador.\n"
                   "Peça ao administrador do computador para incluir o usuário no grupo "
                   "\"firebird\" (sudo adduser %1 firebird); a inclusão vale a partir do próximo "
                   "login.\n")
            .arg(user, path);
    case Outcome::FileRefused:
        return QStringLiteral(
                   "O usuário \"%1\" não tem permissão para ler e gravar o arquivo da base de dados "
                   "\"%2\".\n"
                   "Peça ao administrador do computador para corrigir as permissões do arquivo e "
                   "da pasta em que ele está: por exemplo, dar ao grupo \"firebird\" leitura e "
                   "gravação no arquivo e incluir o usuário nesse grupo.\n")
            .arg(user, path);
    case Outcome::CreationRefused:
        return QStringLiteral("O usuário \"%1\" não tem permissão para criar o arquivo da base de dados "
                              "\"%2\".\n"
                              "Escolha uma pasta em que o usuário possa gravar, ou peça ao administrador do "
                              "computador para corrigir as permissões da pasta \"%3\".\n")
            .arg(user, path, QFileInfo(path).absolutePath());
    default:
        return {};
    }
}

TEST(EmbeddedAccessTest, AUserOutsideTheGroupIsToldWhatToDoAndAMemberOpensTheDatabase)
{
    const testsupport::FixtureDb fixture;
    if (isRoot()) {
        // The lock folder as the engine of the superuser makes it, before any other user's engine.
        db::Connection connection;
        connection.open(fixture.params());
    }
    const QString user = isRoot() ? QStringLiteral("nobody") : ownName();
    const QString sharedLocks = qEnvironmentVariable("FIREBIRD_LOCK", QStringLiteral("/tmp/firebird"));

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const testsupport::FixtureDb database;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile::setPermissions(dir.path(), kAll);
        const QString cache = dir.filePath(QStringLiteral("cache"));
        const QString locks = dir.filePath(QStringLiteral("locks"));
        const QString folder = dir.filePath(QStringLiteral("nova"));
        for (const QString& made : {cache, locks, folder})
            ASSERT_TRUE(QDir().mkpath(made));
        QFile::setPermissions(cache, kAll);
        QFile::setPermissions(locks, QFileDevice::Permissions());
        QFile::setPermissions(folder,
                              c.target == Target::NewFileClosedFolder ? forTheUser(kEnterable) : kAll);

        QString path = database.path();
        QStringList arguments;
        switch (c.target) {
        case Target::ClosedFile:
            QFile::setPermissions(path, forTheUser(QFileDevice::Permissions()));
            break;
        case Target::ReadOnlyFile:
            QFile::setPermissions(path, forTheUser(kReadable));
            break;
        case Target::NewFile:
        case Target::NewFileClosedFolder:
            path = QDir(folder).filePath(QStringLiteral("NOVA.FDB"));
            arguments << QStringLiteral("--create");
            break;
        case Target::File:
            break;
        }
        arguments << path;

        const Result run = openAs(c.who, arguments, cache, locks);
        QFile::setPermissions(folder, kAll);
        QFile::setPermissions(locks, kAll);
        switch (c.outcome) {
        case Outcome::Opens:
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
            EXPECT_EQ(run.out, QStringLiteral("aberta"));
            break;
        case Outcome::Created:
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
            EXPECT_EQ(run.out, QStringLiteral("criada"));
            EXPECT_TRUE(QFileInfo::exists(path));
            break;
        default: {
            EXPECT_EQ(run.status, 1);
            const QString refused =
                c.outcome == Outcome::LockFolderRefused ? (isRoot() ? sharedLocks : locks) + u'/' : path;
            const QString expected = opening(c.outcome, user, refused);
            EXPECT_EQ(run.err.left(expected.size()), expected);
            // The engine's own text follows.
            EXPECT_GT(run.err.size(), expected.size());
            if (c.outcome == Outcome::LockFolderRefused) {
                EXPECT_TRUE(run.err.contains(QStringLiteral("operating system directive access failed")))
                    << run.err.toStdString();
            }
            if (arguments.contains(QStringLiteral("--create"))) {
                EXPECT_FALSE(QFileInfo::exists(path));
            }
            break;
        }
        }
    }
}

} // namespace
} // namespace dbtest
