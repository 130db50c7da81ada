/*
 * Runs a Firebird server of the test's own in a forked process and stops it. The constructor
 * prepares a temporary folder with a copy of the security database, an engine root built with
 * settings for the mode, a free port and that copy, and a lock folder. It then execs the server
 * with FIREBIRD and FIREBIRD_LOCK pointing there, and polls the port until it accepts. The child
 * leads its own process group, so stop signals the whole group, and leaderEnded checks the leader
 * without reaping it.
 */
#include "support/FirebirdServer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "db/EngineFolder.h"
#include "support/Loopback.h"

extern char** environ;

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// A port of 127.0.0.1 that nobody listens on now.
std::uint16_t freePort()
{
    // Binding to port 0 lets the kernel choose a free port, which getsockname reads back; closing
    // the socket leaves it for the server.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(probe);
    // 0 means no port was found.
    return bound ? ntohs(address.sin_port) : 0;
}

bool accepts(std::uint16_t port)
{
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    // A completed connect means something listens there.
    const bool connected =
        ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

[[noreturn]] void fail(const QString& what, const QString& log = {})
{
    QString text = QStringLiteral("The test's own Firebird server: ") + what;
    if (!log.isEmpty())
        text += QStringLiteral("\n") + log;
    throw std::runtime_error(text.toStdString());
}

} // namespace

const char* FirebirdServer::name(Mode mode)
{
    switch (mode) {
    case Mode::Super:
        return "Super";
    case Mode::SuperClassic:
        return "SuperClassic";
    case Mode::Classic:
        return "Classic";
    }
    // Reached only for a value outside the three modes.
    return "";
}

FirebirdServer::FirebirdServer(Mode mode)
    : m_dir(std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zundrel-servidor-XXXXXX"))))
{
    if (!m_dir->isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString security = m_dir->filePath(QStringLiteral("security3.fdb"));
    if (!QFile::copy(QStringLiteral(ZUNDREL_FIREBIRD_SECURITY_DB), security))
        fail(QStringLiteral("cannot copy the security database %1 (is the user in the group firebird?)")
                 .arg(QStringLiteral(ZUNDREL_FIREBIRD_SECURITY_DB)));
    // Owner-only read and write, as 0600.
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    m_port = freePort();
    if (m_port == 0)
        fail(QStringLiteral("no free port"));
    // For Classic on port 3051, the text is "ServerMode = Classic\nRemoteServicePort =
    // 3051\nSecurityDatabase = " followed by the copy's path.
    const QByteArray settings =
        QStringLiteral("ServerMode = %1\nRemoteServicePort = %2\nSecurityDatabase = %3\n")
            .arg(QLatin1StringView(name(mode)))
            .arg(m_port)
            .arg(security)
            .toUtf8();
    const QString root = db::makeEngineFolder(QStringLiteral(ZUNDREL_FIREBIRD_ROOT),
                                              m_dir->filePath(QStringLiteral("root")), settings);
    const QString locks = m_dir->filePath(QStringLiteral("lock"));
    // An empty root path is taken as a failure.
    if (root.isEmpty() || !QDir().mkpath(locks))
        fail(QStringLiteral("cannot make its folders in %1").arg(m_dir->path()));
    const QString logPath = m_dir->filePath(QStringLiteral("servidor.log"));

    // Everything the child needs is made before the fork: between fork and exec a threaded
    // process may only make system calls.
    const std::string program = ZUNDREL_FIREBIRD_SERVER_PROGRAM;
    const std::string port = std::to_string(m_port);
    const std::string log = QFile::encodeName(logPath).toStdString();
    // These two come first, and inherited FIREBIRD= and FIREBIRD_LOCK= entries are dropped (9 and
    // 14 are those prefixes' lengths), so the child sees only these values.
    std::vector<std::string> variables{"FIREBIRD=" + QFile::encodeName(root).toStdString(),
                                       "FIREBIRD_LOCK=" + QFile::encodeName(locks).toStdString()};
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "FIREBIRD=", 9) != 0 &&
            std::strncmp(*variable, "FIREBIRD_LOCK=", 14) != 0)
            variables.emplace_back(*variable);
    }
    // Pointers into the strings of variables, which stay alive through the fork.
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string argument0 = "firebird";
    std::string argument1 = "-p";
    std::string argument2 = port;
    char* arguments[] = {argument0.data(), argument1.data(), argument2.data(), nullptr};
    // Read before the fork, so the child can tell whether its parent is still the same.
    const pid_t parent = ::getpid();

    m_pid = ::fork();
    if (m_pid < 0)
        fail(QStringLiteral("fork failed"));
    // The child and the parent both call setpgid, so the group exists whichever runs first, before
    // any signal is sent to the group.
    if (m_pid == 0) {
        // A group of its own, which the processes of a Classic server join: all end together.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl, the child was already given another parent and
        // PR_SET_PDEATHSIG would never fire, so it exits instead.
        if (::getppid() != parent)
            ::_exit(127);
        // If the log cannot be opened, the inherited output is kept.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execve(program.c_str(), arguments, environment.data());
        ::_exit(127);
    }
    ::setpgid(m_pid, m_pid);
    // Polled every 50 ms, about 600 times in 30 seconds.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!accepts(m_port)) {
        // An early end or the deadline stops the group, reaps the leader and throws with the log.
        const bool ended = leaderEnded();
        if (ended || std::chrono::steady_clock::now() > end) {
            stop();
            QFile file(logPath);
            file.open(QIODevice::ReadOnly);
            fail(ended ? QStringLiteral("%1 ended at start-up").arg(QString::fromStdString(program))
                       : QStringLiteral("no connection on port %1 within 30 seconds").arg(m_port),
                 QString::fromLocal8Bit(file.readAll()));
        }
        std::this_thread::sleep_for(50ms);
    }
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

bool FirebirdServer::leaderEnded() const
{
    // Not reaped: the ended leader keeps its group's number from being given to another process.
    siginfo_t info{};
    // While the leader runs, WNOHANG returns 0 with si_pid left at 0, hence the si_pid test;
    // WNOWAIT leaves the leader for stop to reap.
    return ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid;
}

void FirebirdServer::stop()
{
    // stop sets m_pid to -1, so a second call does nothing.
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGTERM);
    // SIGTERM gets up to 10 seconds; then SIGKILL goes to the group anyway, and the leader is
    // reaped.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!leaderEnded() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    // What is left of the group: a server that did not end, the processes of a Classic server.
    ::kill(-m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

QString gfix(const QString& database, const QString& user, const QString& password, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (program.isEmpty())
        return QStringLiteral("no gfix (package firebird3.0-utils)");
    QProcess process;
    // With {"-online"}, this runs gfix -online DATABASE -user USER -password PASSWORD.
    process.start(program, arguments + QStringList{database, QStringLiteral("-user"), user,
                                                   QStringLiteral("-password"), password});
    // A timeout after 60 s, a crash or a nonzero exit all report failure; kill stops a process
    // that is still running.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError()) +
               QStringLiteral(" (gfix ") + arguments.join(u' ') + u')';
    }
    return {};
}

QString FirebirdServer::server() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

} // namespace testsupport
