// abrir_base BASE [NOVA]
// Starts as the program does (the application object takes the desktop's locale from the
// environment), opens BASE, prints the installation's name from CADCLI in UTF-8, and creates
// the database NOVA when given. Tests run it as a process of its own: the engine reads its
// settings once a process, under the locale of that process.

#include <cstdio>

#include <QCoreApplication>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: abrir_base BASE [NOVA]\n");
        return 2;
    }
    try {
        db::Connection connection;
        db::ConnectionParams params;
        params.database = args.at(0);
        connection.open(params);
        {
            db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
            db::Query query(transaction, QStringLiteral("SELECT CLNT1 FROM CADCLI"));
            query.execute();
            if (query.next())
                std::printf("%s\n", query.value(0).toString().toUtf8().constData());
        }
        connection.close();
        if (args.size() == 2) {
            params.database = args.at(1);
            params.forcedWrites = false;
            connection.create(params);
            connection.close();
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
