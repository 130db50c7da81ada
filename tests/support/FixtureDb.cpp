#include "support/FixtureDb.h"

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/EngineWait.h"
#include "db/ScriptRunner.h"

namespace testsupport {

namespace {

// Bump when the way templates are built changes, so old cached files are not reused.
constexpr char kCacheFormat[] = "fixture-cache-2";

struct Script {
    QString path;     // empty for an inline script or a step
    QByteArray bytes; // a step: its key
    std::function<void(db::Connection&)> step = {};
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot read fixture script %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

bool isScriptFile(const QString& entry)
{
    return entry.endsWith(QLatin1StringView(".sql"), Qt::CaseInsensitive) && !entry.contains(u'\n');
}

std::vector<Script> collectExtras(const QStringList& extraScripts)
{
    std::vector<Script> scripts;
    for (const QString& entry : extraScripts) {
        if (isScriptFile(entry)) {
            const QString path =
                QDir::isAbsolutePath(entry) ? entry : QDir(FixtureDb::sourceDir()).filePath(entry);
            scripts.push_back({path, readFile(path)});
        } else {
            scripts.push_back({QString(), entry.toUtf8()});
        }
    }
    return scripts;
}

// A hash chain: the base scripts give the first key, each extra script the key of the base
// with the scripts up to it, so a template can grow from the longest prefix already built.
QByteArray nextKey(const QByteArray& previous, const Script& script)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(previous);
    hash.addData(QByteArray::number(script.bytes.size()));
    hash.addData(QByteArrayView(script.step ? "S:" : script.path.isEmpty() ? "T:" : "F:"));
    hash.addData(script.bytes);
    return hash.result();
}

void runScript(db::Connection& connection, const Script& script)
{
    if (script.step)
        script.step(connection);
    else if (script.path.isEmpty())
        db::runScript(connection, QString::fromUtf8(script.bytes));
    else
        db::runScriptFile(connection, script.path);
}

QString temporaryBeside(const QString& target)
{
    return QStringLiteral("%1.%2-%3.tmp")
        .arg(target)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// rename(2) replaces atomically: a reader never sees a half-built template.
void publish(const QString& temporary, const QString& target)
{
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        throw std::runtime_error(("Cannot publish fixture template " + target).toStdString());
    }
}

// How long make_db may take to build the base.
constexpr int kBuildWaitMs = 5 * 60 * 1000;

// Builds `target` from the base scripts alone, with make_db: a process of its own creates the
// database, never the test's. A creation registers its process with every Firebird engine of
// the computer until the process ends normally; a test process killed after one (a ctest
// time-out) would leave the computer's later creations waiting for it for ever.
void buildBase(const QString& target, const QString& characterSet)
{
    const QString temporary = temporaryBeside(target);
    QFile::remove(temporary);
    QProcess maker;
    maker.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("--fixtures"),
                             QDir(FixtureDb::sourceDir()).filePath(QStringLiteral("tests/fixtures"))};
    if (!characterSet.isEmpty())
        arguments << QStringLiteral("--charset") << characterSet;
    maker.start(QStringLiteral(ZUNDREL_MAKE_DB), arguments << temporary);
    const bool ended = maker.waitForFinished(kBuildWaitMs);
    if (!ended) {
        maker.kill();
        maker.waitForFinished();
    }
    if (!ended || maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0) {
        QFile::remove(temporary);
        throw std::runtime_error(("make_db could not build the fixture template " + target + ":\n" +
                                  QString::fromLocal8Bit(maker.readAll()) + maker.errorString())
                                     .toStdString());
    }
    publish(temporary, target);
}

// Builds `target` from the template `from` by running `scripts`.
void buildTemplate(const QString& from, const std::vector<Script>& scripts, const QString& target)
{
    const QString temporary = temporaryBeside(target);
    QFile::remove(temporary);
    try {
        db::Connection connection;
        db::ConnectionParams params;
        params.database = temporary;
        params.forcedWrites = false;
        if (!QFile::copy(from, temporary))
            throw std::runtime_error(("Cannot copy fixture template " + from).toStdString());
        QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        connection.open(params);
        for (const Script& script : scripts)
            runScript(connection, script);
        connection.close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    publish(temporary, target);
}

// Takes the turn to build the template `target`, waiting while another test process builds it:
// at most the time a build of the base may take and one more, then the test fails naming the
// process that holds the turn (one stuck in the engine, say) instead of waiting for ever.
void takeBuildTurn(QLockFile& lock, const QString& target)
{
    constexpr int kWaitMs = 2 * kBuildWaitMs;
    if (lock.tryLock(kWaitMs))
        return;
    qint64 pid = 0;
    QString host;
    QString program;
    lock.getLockInfo(&pid, &host, &program);
    throw std::runtime_error(QStringLiteral("Cannot lock fixture template %1: process %2 (%3) has held it for over "
                                            "%4 minutes")
                                 .arg(target)
                                 .arg(pid)
                                 .arg(program)
                                 .arg(kWaitMs / 60000)
                                 .toStdString());
}

// The template for the base scripts followed by `extras`, built if needed. Parallel test
// processes wait for one another on a lock per template instead of each building the same
// file; a build starts from the longest prefix of the script list already in the cache.
QString templateFor(const QString& cacheDir, const std::vector<Script>& base,
                    const std::vector<Script>& extras, const QString& characterSet)
{
    QByteArray key = QByteArray(kCacheFormat);
    if (!characterSet.isEmpty())
        key += "-charset-" + characterSet.toUtf8();
    for (const Script& script : base)
        key = nextKey(key, script);
    std::vector<QString> paths; // paths[i]: the base plus the first i extras
    paths.push_back(QDir(cacheDir).filePath(QString::fromLatin1(key.toHex()) + QStringLiteral(".fdb")));
    for (const Script& script : extras) {
        key = nextKey(key, script);
        paths.push_back(QDir(cacheDir).filePath(QString::fromLatin1(key.toHex()) + QStringLiteral(".fdb")));
    }
    const QString& target = paths.back();
    if (QFileInfo::exists(target))
        return target;

    QLockFile lock(target + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // a crashed builder's lock is taken over once its process is gone
    takeBuildTurn(lock, target);
    if (QFileInfo::exists(target))
        return target;

    if (paths.size() == 1) {
        buildBase(target, characterSet);
        return target;
    }
    // The longest prefix already built, paths[start]; without one the base is built first and
    // published on its own, as every other script list starts from it.
    std::ptrdiff_t start = std::ptrdiff_t(paths.size()) - 2;
    while (start >= 0 && !QFileInfo::exists(paths[std::size_t(start)]))
        --start;
    if (start < 0) {
        QLockFile baseLock(paths[0] + QStringLiteral(".lock"));
        baseLock.setStaleLockTime(0);
        takeBuildTurn(baseLock, paths[0]);
        if (!QFileInfo::exists(paths[0]))
            buildBase(paths[0], characterSet);
        start = 0;
    }
    const std::vector<Script> rest(extras.begin() + start, extras.end());
    buildTemplate(paths[std::size_t(start)], rest, target);
    return target;
}

// A test process with an engine call given up on (Firebird did not answer) ends without the
// client library's shutdown, which would wait on that call for ever.
class EngineCallsOutAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (db::engineCallsOut() > 0)
            std::fprintf(stderr, "A call into Firebird never came back: the tests end without its shutdown.\n");
        db::endAtOnceIfEngineCallsOut(1);
    }
};

const auto* const kEngineCallsOutAtTheEnd = ::testing::AddGlobalTestEnvironment(new EngineCallsOutAtTheEnd);

QString envOr(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

FixtureDb::FixtureDb(QStringList extraScripts, std::optional<FixtureStep> step, const QString& characterSet)
{
    std::vector<Script> base;
    for (const QString& path : baseScripts())
        base.push_back({path, readFile(path)});
    std::vector<Script> extras = collectExtras(extraScripts);
    if (step)
        extras.push_back({QString(), step->key.toUtf8(), std::move(step->run)});
    const QString cacheDir = QDir(binaryDir()).filePath(QStringLiteral("fixture-cache"));
    if (!QDir().mkpath(cacheDir))
        throw std::runtime_error(("Cannot create " + cacheDir).toStdString());
    const QString templatePath = templateFor(cacheDir, base, extras, characterSet);

    m_dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zundrel-db-XXXXXX")));
    if (!m_dir->isValid())
        throw std::runtime_error("Cannot create a temporary folder for the fixture database");
    m_path = m_dir->filePath(QStringLiteral("fixture.fdb"));
    if (!QFile::copy(templatePath, m_path))
        throw std::runtime_error(("Cannot copy the fixture database to " + m_path).toStdString());
    // A Firebird server running under its own account must be able to open the copy too.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QFile::setPermissions(m_dir->path(),
                          all | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    QFile::setPermissions(m_path, all);
}

FixtureDb::~FixtureDb() = default;

QString FixtureDb::path() const
{
    return m_path;
}

db::ConnectionParams FixtureDb::params() const
{
    db::ConnectionParams params;
    params.database = m_path;
    return params;
}

QString FixtureDb::folder() const
{
    return m_dir->path();
}

QString FixtureDb::sourceDir()
{
    return envOr("ZUNDREL_SOURCE_DIR", ZUNDREL_DEFAULT_SOURCE_DIR);
}

QString FixtureDb::binaryDir()
{
    return envOr("ZUNDREL_BINARY_DIR", ZUNDREL_DEFAULT_BINARY_DIR);
}

QString FixtureDb::fixtureFile(const QString& relativePath)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/") + relativePath);
}

QStringList FixtureDb::baseScripts()
{
    const QDir dir(QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures")));
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    if (paths.isEmpty())
        throw std::runtime_error(("No fixture scripts in " + dir.path()).toStdString());
    return paths;
}

} // namespace testsupport
