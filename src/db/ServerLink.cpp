#include "db/ServerLink.h"

#include <algorithm>
#include <cstdlib>

#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

constexpr int kDefaultPort = 3050;
// The system's state of a closed TCP connection (TCP_CLOSE, which <linux/tcp.h> does not name).
constexpr int kTcpClosed = 7;

// The socket's inode when `fd` is a TCP socket, else 0.
std::uint64_t tcpInode(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode))
        return 0;
    int protocol = 0;
    socklen_t length = sizeof protocol;
    if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) != 0 || protocol != IPPROTO_TCP)
        return 0;
    return std::uint64_t(status.st_ino);
}

// Whether the descriptor still holds the socket it held when found.
bool stillThere(const LinkSocket& socket)
{
    return socket.fd >= 0 && tcpInode(socket.fd) == socket.inode;
}

int peerPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The system's figures of a socket that is still the link's.
bool readInfo(const LinkSocket& socket, tcp_info& info)
{
    socklen_t length = sizeof info;
    info = {};
    return stillThere(socket) && ::getsockopt(socket.fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0;
}

} // namespace

int serverPort(const QString& database)
{
    const QString server = database.section(u':', 0, 0);
    const qsizetype slash = server.indexOf(u'/');
    if (slash < 0)
        return kDefaultPort;
    bool number = false;
    const int port = server.mid(slash + 1).toInt(&number);
    return number ? port : 0;
}

ServerLink tcpSockets()
{
    ServerLink sockets;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return sockets;
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        if (const std::uint64_t inode = tcpInode(int(fd)))
            sockets.push_back({int(fd), inode});
    }
    ::closedir(folder);
    return sockets;
}

ServerLink openedSince(const ServerLink& before, const ServerLink& now, int port)
{
    ServerLink opened;
    for (const LinkSocket& socket : now) {
        const bool old = std::any_of(before.begin(), before.end(),
                                     [&socket](const LinkSocket& b) { return b.inode == socket.inode; });
        if (!old && (port == 0 || peerPort(socket.fd) == port))
            opened.push_back(socket);
    }
    return opened;
}

void watchAcknowledgements(const ServerLink& link, std::chrono::seconds idle, std::chrono::seconds interval,
                           std::chrono::milliseconds timeout)
{
    const int on = 1;
    const int idleSeconds = int(std::max<long long>(1, idle.count()));
    const int intervalSeconds = int(std::max<long long>(1, interval.count()));
    const unsigned int timeoutMs = unsigned(std::max<long long>(1, timeout.count()));
    for (const LinkSocket& socket : link) {
        if (!stillThere(socket))
            continue;
        ::setsockopt(socket.fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        ::setsockopt(socket.fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
        ::setsockopt(socket.fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds);
        // With a timeout of its own, the system gives a connection up by it, for unacknowledged
        // data and unanswered probes alike, rather than after a count of probes or 15 minutes of
        // retransmissions.
        ::setsockopt(socket.fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeoutMs, sizeof timeoutMs);
    }
}

bool acknowledgementsStopped(const ServerLink& link)
{
    return std::any_of(link.begin(), link.end(), [](const LinkSocket& socket) {
        tcp_info info;
        // Closed while data or a probe still waited for the server's acknowledgement: a reset
        // from the server closes a connection without either.
        return readInfo(socket, info) && info.tcpi_state == kTcpClosed &&
               (info.tcpi_retransmits > 0 || info.tcpi_probes > 0);
    });
}

bool serverSentAnything(const ServerLink& link)
{
    return std::any_of(link.begin(), link.end(), [](const LinkSocket& socket) {
        tcp_info info;
        return readInfo(socket, info) && info.tcpi_bytes_received > 0;
    });
}

} // namespace db
