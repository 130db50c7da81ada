#include "port/FileLookup.h"

#include <QDir>
#include <QFileInfo>

#include "port/Win1252.h"

namespace port {

namespace {

// The program's files were named on a case-blind file system; the same file turns up as
// "BANCO.XML" and "banco.xml". Only the last segment is matched without case.
QString lookup(const QString& path, QDir::Filters kind)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (info.exists() && ((kind & QDir::Dirs) ? info.isDir() : !info.isDir()))
        return path;
    QString name = info.fileName();
    QString folder = info.path();
    if (name.isEmpty()) {
        // A folder given with a trailing separator.
        const QFileInfo parent(QDir::cleanPath(path));
        name = parent.fileName();
        folder = parent.path();
    }
    if (name.isEmpty())
        return QString();
    const QDir dir(folder);
    if (!dir.exists())
        return QString();
    const QString wanted = asciiLower(name);
    const QStringList entries =
        dir.entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Sorted by name, so the pick is the same on every run when several match.
    for (const QString& entry : entries) {
        if (asciiLower(entry) == wanted || entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

} // namespace

QString findFile(const QString& path)
{
    return lookup(path, QDir::Files);
}

QString findDir(const QString& path)
{
    return lookup(path, QDir::Dirs);
}

} // namespace port
