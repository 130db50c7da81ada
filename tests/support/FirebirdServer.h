#pragma once

#include <cstdint>
#include <memory>

#include <sys/types.h>

#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace testsupport {

// A Firebird 3 server of the test's own, in the mode it is given, on a free port of 127.0.0.1,
// run as the test's user: its root folder has the installation's settings and then the mode and
// the port, its lock folder is its own (it shares nothing with the computer's other Firebird
// processes) and it reads its users from a copy of the installation's security database
// (QNBKORV8 and the password that scripts/firebird-server gave it). The server and the processes
// it starts end with the object, and the server with the test's process. The constructor
// throws std::runtime_error, naming what failed, when the server does not start.
class FirebirdServer {
public:
    enum class Mode { Super, SuperClassic, Classic };

    explicit FirebirdServer(Mode mode);
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    std::uint16_t port() const { return m_port; }
    // "127.0.0.1/PORT", for a "host/port:path" database.
    QString server() const;

    static const char* name(Mode mode);

private:
    bool leaderEnded() const;
    void stop();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::uint16_t m_port = 0;
    pid_t m_pid = -1;
};

// Runs the installation's gfix on `database` ("host/port:path") as `user`, with `arguments`
// (-shut full -force 0, -online, -mode read_only ...), as a server's administrator does. Empty when
// it did what it was asked; else its output, or that there is no gfix (package firebird3.0-utils).
QString gfix(const QString& database, const QString& user, const QString& password, const QStringList& arguments);

} // namespace testsupport
