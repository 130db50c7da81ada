#pragma once

#include <QString>

namespace port {

// Readers look files up through here: the exact name first, then a case-insensitive
// match of the last path segment in its folder ("Banco.xml" finds "BANCO.XML").
// Returns the path that exists, or an empty string.
QString findFile(const QString& path);
// Same, for a folder.
QString findDir(const QString& path);

} // namespace port
