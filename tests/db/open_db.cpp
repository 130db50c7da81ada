// open_db [--create] PATH
// Opens the database file PATH with the embedded engine (--create: creates it), as the user the
// process runs as, and prints "aberta" (or "criada"); on failure it prints the database layer's
// message on the standard error and ends with status 1. It starts as the program does: the
// application object takes the desktop's locale from the environment. The access tests run it
// as other users, the locale tests under other locales (the engine reads its settings once a
// process).

#include <cstdio>

#include <QCoreApplication>
#include <QStringList>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineWait.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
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
