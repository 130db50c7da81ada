#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

class QTemporaryDir;

namespace db {

// The embedded engine reads its server-wide settings from firebird.conf in its root folder
// (the FIREBIRD environment variable, or the installation's folder). The program gives the
// engine a root folder of its own in the user's cache: the installation's files linked in
// place, and a firebird.conf that includes the installation's and then adds the program's
// settings. Only settings that a connection cannot set itself belong there.

// The program's own settings for the embedded engine: sorts keep at most 4 MiB in memory
// (the engine's default, 64 MiB, was most of the program's memory during a large sort) and
// go on in temporary files beyond that, at no cost to a monthly load's time (bench/README.md).
inline constexpr char kEngineSettings[] = "TempCacheLimit = 4M\n";

// Makes (or finds, when an earlier run made it) the root folder for the installation's
// folder `installation` under `cacheBase`, with `settings` after the installation's own.
// The folder's name depends on what it was made from, so a changed installation or setting
// gets a new folder. Returns the folder, or an empty string when it cannot be made; a
// folder made halfway is never returned.
QString makeEngineFolder(const QString& installation, const QString& cacheBase, const QByteArray& settings);

// Points this process's embedded engine at the program's root folder. It must come before
// the process's first call into the client library (Connection does it before its first
// embedded attachment); later it changes nothing. Leaves FIREBIRD alone when it is already
// set, and leaves the engine on the installation's settings when the folder cannot be made.
void prepareEmbeddedEngine();

// For a process that only builds new database files under names that no other process opens
// until it renames them at the end (the fixture and demo builders): its engine keeps its locks
// in a folder of the process's own (FIREBIRD_LOCK) instead of the computer's shared one. A
// creation then never waits on the computer's other Firebird processes: a creation makes every
// engine that shares the lock folder drop its user-mapping cache and waits for each one to
// answer, and an engine that ended without leaving that list, once its process number belongs
// to another process, never answers. A file that another process may open at the same time
// must never be opened this way (the two engines would not see each other's locks). Must come
// before the process's first call into the client library. The folder lives as long as the
// returned object; null when it cannot be made (the shared folder stays).
std::unique_ptr<QTemporaryDir> useOwnLockFolder();

} // namespace db
