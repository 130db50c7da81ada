#include "db/EngineFolder.h"

#include <mutex>

#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace db {

namespace {

// The engine loads its character-set module by a path under its root and does not take it
// through a symbolic link, so the libraries there are copied; everything else is linked.
bool isLibrary(const QFileInfo& file)
{
    const QString name = file.fileName();
    return name.endsWith(u".so") || name.contains(u".so.");
}

QFileInfoList entries(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

// What the folder is made from: a changed installation or setting gets a folder of its own.
QString folderName(const QDir& installation, const QByteArray& settings)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(installation.absolutePath().toUtf8());
    hash.addData(settings);
    for (const QFileInfo& file : entries(installation.filePath(QStringLiteral("intl")))) {
        hash.addData(file.fileName().toUtf8());
        hash.addData(QByteArray::number(file.size()));
        hash.addData(QByteArray::number(file.lastModified().toMSecsSinceEpoch()));
    }
    return QStringLiteral("firebird-") + QString::fromLatin1(hash.result().toHex().left(12));
}

bool fill(const QDir& installation, const QDir& target, const QByteArray& settings)
{
    for (const QFileInfo& entry : entries(installation.absolutePath())) {
        const QString name = entry.fileName();
        if (name == u"firebird.conf")
            continue;
        if (name == u"intl" && entry.isDir()) {
            if (!target.mkdir(name))
                return false;
            for (const QFileInfo& file : entries(entry.absoluteFilePath())) {
                const QString to = target.filePath(name + u'/' + file.fileName());
                const bool made = isLibrary(file) ? QFile::copy(file.absoluteFilePath(), to)
                                                  : QFile::link(file.absoluteFilePath(), to);
                if (!made)
                    return false;
            }
            continue;
        }
        if (!QFile::link(entry.absoluteFilePath(), target.filePath(name)))
            return false;
    }
    // The installation's settings are read first, so the program's own take their place.
    const QString own = QFileInfo(installation.filePath(QStringLiteral("firebird.conf"))).canonicalFilePath();
    if (own.isEmpty() || own.contains(u'\n') || own.contains(u'$'))
        return false;
    QByteArray text = "# The embedded engine's settings for this program: the installation's, then its own.\n";
    text += "include " + QFile::encodeName(own) + '\n';
    text += settings;
    // Written last: a folder with its firebird.conf is complete.
    QFile conf(target.filePath(QStringLiteral("firebird.conf")));
    return conf.open(QIODevice::WriteOnly) && conf.write(text) == text.size() && conf.flush();
}

} // namespace

QString makeEngineFolder(const QString& installationPath, const QString& cacheBase, const QByteArray& settings)
{
    const QDir installation(installationPath);
    if (installationPath.isEmpty() || !installation.exists(QStringLiteral("firebird.conf")))
        return {};
    if (cacheBase.isEmpty() || !QDir().mkpath(cacheBase))
        return {};
    const QString folder = QDir(cacheBase).filePath(folderName(installation, settings));
    const auto complete = [&folder] { return QFileInfo::exists(folder + QStringLiteral("/firebird.conf")); };
    if (complete())
        return folder;
    // Made under a name of this process and renamed whole, so a run never sees half a folder.
    const QString work = folder + QStringLiteral(".tmp-") + QString::number(::getpid());
    QDir(work).removeRecursively();
    const bool made = QDir().mkpath(work) && fill(installation, QDir(work), settings)
        && QDir().rename(work, folder);
    if (!made)
        QDir(work).removeRecursively(); // another run may have made the folder meanwhile
    return complete() ? folder : QString();
}

void prepareEmbeddedEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD"))
            return; // the installation's own choice of root stands
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            return;
        const QString folder = makeEngineFolder(QStringLiteral(ZUNDREL_FIREBIRD_ROOT),
                                                cache + QStringLiteral("/zundrel"), kEngineSettings);
        if (!folder.isEmpty())
            qputenv("FIREBIRD", QFile::encodeName(folder));
    });
}

std::unique_ptr<QTemporaryDir> useOwnLockFolder()
{
    auto folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zundrel-locks-XXXXXX")));
    if (!folder->isValid())
        return nullptr;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder->path()));
    return folder;
}

} // namespace db
