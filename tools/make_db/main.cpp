// make_db [--fixtures DIR] [--charset NAME] PATH [extra.sql ...]
// Creates the database file PATH (embedded engine, user QNBKORV8, WIN1252, dialect 3) from
// every *.sql of the fixtures folder in file-name order, then the extra scripts in the order
// given. The file is built under a temporary name and renamed at the end, so a failed
// script never leaves a half-built database at PATH; while no other process knows it, the
// engine keeps its locks in a folder of its own, so the creation waits on no other Firebird
// process of the computer. The fixtures' script that moves the generators past the keys the
// scripts stored runs once more after the extra scripts, whose rows it must count too.
// --charset makes NAME (UTF8, ISO8859_1, NONE...) the database's default character set before
// the scripts run, as other programs make a city's database: its text columns take it.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineFolder.h"
#include "db/EngineWait.h"
#include "db/ScriptRunner.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: make_db [--fixtures DIR] [--charset NAME] PATH [extra.sql ...]\n");
    return 2;
}

void printError(const QString& text)
{
    std::fprintf(stderr, "make_db: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString fixturesDir = QStringLiteral(ZUNDREL_DEFAULT_FIXTURES_DIR);
    if (args.size() >= 2 && args.first() == u"--fixtures") {
        fixturesDir = args.at(1);
        args = args.mid(2);
    }
    QString charset;
    if (args.size() >= 2 && args.first() == u"--charset") {
        charset = args.at(1);
        args = args.mid(2);
        const QRegularExpression kName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
        if (!kName.match(charset).hasMatch())
            return usage();
    }
    if (args.isEmpty() || args.first().startsWith(u'-'))
        return usage();

    const QString target = QFileInfo(args.takeFirst()).absoluteFilePath();
    if (QFileInfo::exists(target)) {
        printError(QStringLiteral("%1 already exists; remove it first").arg(target));
        return 1;
    }
    QStringList scripts;
    const QDir dir(fixturesDir);
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        scripts << dir.filePath(name);
    if (scripts.isEmpty()) {
        printError(QStringLiteral("no *.sql scripts in %1").arg(fixturesDir));
        return 1;
    }
    for (const QString& extra : args)
        scripts << QFileInfo(extra).absoluteFilePath();
    const QString geradores = dir.filePath(QStringLiteral("99_geradores.sql"));
    if (!args.isEmpty() && scripts.contains(geradores))
        scripts << geradores;

    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    // No other process knows the partial file before it is renamed.
    const std::unique_ptr<QTemporaryDir> locks = db::useOwnLockFolder();
    try {
        db::Connection connection;
        db::ConnectionParams params;
        params.database = partial;
        params.forcedWrites = false;
        connection.create(params);
        if (!charset.isEmpty()) {
            connection.executeImmediate(QStringLiteral("ALTER DATABASE SET DEFAULT CHARACTER SET ") +
                                        charset);
            // The scripts run through the attachment that a program working in that character
            // set has (UTF8 for a UTF8 database), so their literals are of that set.
            connection.close();
            connection.open(params);
        }
        for (const QString& script : scripts) {
            std::printf("%s\n", QDir::toNativeSeparators(script).toLocal8Bit().constData());
            db::runScriptFile(connection, script);
        }
        connection.close();
    } catch (const db::DbError& e) {
        QFile::remove(partial);
        printError(QString::fromUtf8(e.what()));
        if (db::engineCallsOut() > 0)
            printError(QStringLiteral("the Firebird engine of this computer is stuck: close the programs that use "
                                      "Firebird and restart the firebird3.0 service (sudo systemctl restart "
                                      "firebird3.0), or restart the computer"));
        db::endAtOnceIfEngineCallsOut(1);
        return 1;
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        printError(QStringLiteral("cannot rename %1 to %2").arg(partial, target));
        return 1;
    }
    std::printf("created %s\n", target.toLocal8Bit().constData());
    return 0;
}
