/*
 * Reads the engine's major version out of its version text and, only for major version 4 and up,
 * gives the statements that bind the newer types to legacy ones.
 */
#include "db/ServerVersion.h"

#include <QRegularExpression>

namespace db {

int engineMajorVersion(const QString& versionText)
{
    // The platform, "-V" (or "-T" for a test build), then major.minor.release.build.
    static const QRegularExpression version(QStringLiteral("[A-Z]{2}-[A-Z](\\d+)\\.\\d+"));
    const QRegularExpressionMatch match = version.match(versionText);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QStringList legacyBindStatements(const QString& versionText)
{
    // An unreadable text gives 0 here, so it also gets the empty list.
    if (engineMajorVersion(versionText) < 4)
        return {};
    return {QStringLiteral("SET BIND OF INT128 TO LEGACY"), QStringLiteral("SET BIND OF TIME ZONE TO LEGACY"),
            QStringLiteral("SET BIND OF DECFLOAT TO LEGACY")};
}

} // namespace db
