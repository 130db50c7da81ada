#include "support/FixtureDb.h"

#include <cstdio>
#include <stdexcept>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "db/DbError.h"
#include "db/ScriptRunner.h"

namespace testsupport {

namespace {

// Bump when the way templates are built changes, so old cached files are not reused.
constexpr char kCacheFormat[] = "fixture-cache-1";

struct Script {
    QString path; // empty for an inline script
    QByteArray bytes;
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

std::vector<Script> collectScripts(const QStringList& extraScripts)
{
    std::vector<Script> scripts;
    for (const QString& path : FixtureDb::baseScripts())
        scripts.push_back({path, readFile(path)});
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

QString scriptSetHash(const std::vector<Script>& scripts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(kCacheFormat));
    for (const Script& script : scripts) {
        hash.addData(QByteArray::number(script.bytes.size()));
        hash.addData(QByteArrayView(script.path.isEmpty() ? "T:" : "F:"));
        hash.addData(script.bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

void buildTemplate(const std::vector<Script>& scripts, const QString& target)
{
    const QString temporary = QStringLiteral("%1.%2-%3.tmp")
                                  .arg(target)
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QFile::remove(temporary);
    try {
        db::Connection connection;
        db::ConnectionParams params;
        params.database = temporary;
        params.forcedWrites = false;
        connection.create(params);
        for (const Script& script : scripts) {
            if (script.path.isEmpty())
                db::runScript(connection, QString::fromUtf8(script.bytes));
            else
                db::runScriptFile(connection, script.path);
        }
        connection.close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // rename(2) replaces atomically: parallel test processes may race to publish the same
    // template, and each copy is complete.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        throw std::runtime_error(("Cannot publish fixture template " + target).toStdString());
    }
}

QString envOr(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

FixtureDb::FixtureDb(QStringList extraScripts)
{
    const std::vector<Script> scripts = collectScripts(extraScripts);
    const QString cacheDir = QDir(binaryDir()).filePath(QStringLiteral("fixture-cache"));
    if (!QDir().mkpath(cacheDir))
        throw std::runtime_error(("Cannot create " + cacheDir).toStdString());
    const QString templatePath = QDir(cacheDir).filePath(scriptSetHash(scripts) + QStringLiteral(".fdb"));
    if (!QFileInfo::exists(templatePath))
        buildTemplate(scripts, templatePath);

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
