// open_db [--create] PATH
// Opens the database file PATH with the embedded engine (--create: creates it), as the user the
// process runs as, and prints "aberta" (or "criada"); on failure it prints the database layer's
// message on the standard error and ends with status 1. It starts as the program does: the
// application object takes the desktop's locale from the environment. The access tests run it
// as other users, the locale tests under other locales (the engine reads its settings once a
// process).
//
// open_db --watch NAME
// Attaches to the server database NAME (password in ZUNDREL_FB_PASSWORD) with short waits, prints
// the peers of the sockets the connection's watch took ("vigiados: PEER ..."), and, once a line
// comes on the standard input, starts a transaction and prints how it ended (the first line of
// its message, or "ok"). The client library reads its settings once a process: the tests of the
// port they give run it with a FIREBIRD of their own.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QStringList>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineWait.h"
#include "db/Transaction.h"
#include "support/SocketsVigiados.h"

namespace {

int watch(const QString& database)
{
    using namespace std::chrono_literals;
    db::setAnswerWait(1s);
    db::setEngineWait(10s);
    db::ConnectionParams params;
    params.database = database;
    params.password = qEnvironmentVariable("ZUNDREL_FB_PASSWORD");
    try {
        db::Connection connection;
        connection.open(params);
        std::printf("vigiados: %s\n", qUtf8Printable(testsupport::socketsVigiados().join(u' ')));
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
        transaction.commit();
        std::printf("ok\n");
    } catch (const db::DbError& e) {
        std::printf("%s\n", qUtf8Printable(e.message().section(u'\n', 0, 0)));
    }
    std::fflush(stdout);
    db::endAtOnceIfEngineCallsOut(0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.first() == u"--watch")
        return watch(args.last());
    const bool create = !args.isEmpty() && args.first() == u"--create";
    if (create)
        args.removeFirst();
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: open_db [--create] PATH\n");
        return 2;
    }
    db::ConnectionParams params;
    params.database = args.first();
    params.forcedWrites = false;
    try {
        db::Connection connection;
        if (create)
            connection.create(params);
        else
            connection.open(params);
        connection.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        db::endAtOnceIfEngineCallsOut(1);
        return 1;
    }
    std::printf("%s\n", create ? "criada" : "aberta");
    return 0;
}
