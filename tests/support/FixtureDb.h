#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "db/Connection.h"

class QTemporaryDir;

namespace testsupport {

// A fresh embedded Firebird database built from every tests/fixtures/*.sql script in file
// name order, then the suite's extra scripts. Each entry of extraScripts is a script file
// when it ends in ".sql" and holds no line break (relative paths are taken from the source
// folder), otherwise SQL text run as a script.
//
// Building runs each script once per distinct script list: results are kept as templates
// under <binary dir>/fixture-cache/ (named after a hash chain over the scripts' contents), a
// list grows from the longest of its prefixes already there (the base scripts alone are the
// first), parallel test processes wait on a lock file instead of building the same template
// twice, and every FixtureDb copies its template into a temporary folder of its own, removed
// with the object. Throws db::DbError (or std::runtime_error) when Firebird or a script
// fails: tests fail, never skip.
// Work done on a fixture database after its scripts (a generator filling it, say), kept in the
// template cache like a script: `key` must change whenever what `run` writes may change.
struct FixtureStep {
    QString key;
    std::function<void(db::Connection&)> run;
};

class FixtureDb {
public:
    // `characterSet`, when given, is the database's default character set while its scripts
    // run (UTF8, ISO8859_1, NONE...), as other programs make a city's database; WIN1252 otherwise.
    explicit FixtureDb(QStringList extraScripts = {}, std::optional<FixtureStep> step = {},
                       const QString& characterSet = {});
    ~FixtureDb();
    FixtureDb(const FixtureDb&) = delete;
    FixtureDb& operator=(const FixtureDb&) = delete;

    // The database file (embedded access).
    QString path() const;
    // Parameters for an embedded connection as user QNBKORV8.
    db::ConnectionParams params() const;
    // The folder the database lives in (removed with the object).
    QString folder() const;

    // The repository root (env ZUNDREL_SOURCE_DIR, else the configured one).
    static QString sourceDir();
    // The build folder (env ZUNDREL_BINARY_DIR, else the configured one).
    static QString binaryDir();
    // A file below tests/fixtures/.
    static QString fixtureFile(const QString& relativePath);
    // The base scripts, tests/fixtures/*.sql in file-name order.
    static QStringList baseScripts();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

} // namespace testsupport
