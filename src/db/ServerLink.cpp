#include "db/ServerLink.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <firebird/Interface.h>

namespace db {

namespace {

// The service a name without a port is reached at when the client's settings name none, and the
// port the client library takes when the system's services do not know it.
constexpr char kDefaultService[] = "gds_db";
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

// An end of a TCP connection: an IPv4 address as IPv6 writes it (::ffff:a.b.c.d), as a socket of
// either family may show it, and its port.
struct Endpoint {
    std::array<unsigned char, 16> address{};
    int port = -1;
    bool operator==(const Endpoint&) const = default;
};

std::optional<Endpoint> endpointOf(const sockaddr* address)
{
    Endpoint end;
    if (address->sa_family == AF_INET) {
        const auto& v4 = *reinterpret_cast<const sockaddr_in*>(address);
        end.address[10] = end.address[11] = 0xFF;
        std::memcpy(end.address.data() + 12, &v4.sin_addr, 4);
        end.port = ntohs(v4.sin_port);
        return end;
    }
    if (address->sa_family == AF_INET6) {
        const auto& v6 = *reinterpret_cast<const sockaddr_in6*>(address);
        std::memcpy(end.address.data(), &v6.sin6_addr, 16);
        end.port = ntohs(v6.sin6_port);
        return end;
    }
    return std::nullopt;
}

std::optional<Endpoint> peerOf(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return std::nullopt;
    return endpointOf(reinterpret_cast<const sockaddr*>(&address));
}

// The service the client library reaches a server at when its name gives no port: its settings'
// RemoteServicePort, else their RemoteServiceName. They are the library's own (its firebird.conf,
// read once a process, wherever its root is), as it reads them for a remote attachment.
QByteArray clientService()
{
    QByteArray service;
    Firebird::IFirebirdConf* settings =
        Firebird::fb_get_master_interface()->getConfigManager()->getFirebirdConf();
    if (!settings)
        return kDefaultService;
    const unsigned int none = ~0u;
    const unsigned int port = settings->getKey("RemoteServicePort");
    if (port != none && settings->asInteger(port) > 0)
        service = QByteArray::number(settings->asInteger(port));
    const unsigned int name = settings->getKey("RemoteServiceName");
    if (service.isEmpty() && name != none && settings->asString(name))
        service = settings->asString(name);
    settings->release();
    return service.isEmpty() ? QByteArray(kDefaultService) : service;
}

// The port a connection to `service` is made at, read as the client library reads it: a number, or
// the port of the system's services of that name (a file, never a name server), gds_db taken as
// 3050 where they do not know it. -1 for a service they do not know.
int portOf(const QByteArray& service)
{
    bool number = false;
    const int port = service.toInt(&number);
    if (number)
        return port;
    servent entry{};
    servent* found = nullptr;
    std::array<char, 1024> buffer{};
    const int failure =
        ::getservbyname_r(service.constData(), "tcp", &entry, buffer.data(), buffer.size(), &found);
    if (failure == 0 && found)
        return ntohs(std::uint16_t(found->s_port));
    return service == kDefaultService ? kDefaultPort : -1;
}

// The address `host` writes (an IPv4 or an IPv6 address), read without looking anything up;
// nullopt for a host's name.
std::optional<Endpoint> addressOf(const QByteArray& host)
{
    Endpoint end;
    if (::inet_pton(AF_INET6, host.constData(), end.address.data()) == 1)
        return end;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.constData(), &v4) != 1)
        return std::nullopt;
    end.address[10] = end.address[11] = 0xFF;
    std::memcpy(end.address.data() + 12, &v4, 4);
    return end;
}

// `text` without the brackets that write an IPv6 address in a name.
QString withoutBrackets(const QString& text)
{
    return text.size() >= 2 && text.startsWith(u'[') && text.endsWith(u']') ? text.mid(1, text.size() - 2)
                                                                            : text;
}

// Where in `text` the separator `mark` that follows a host is: after the brackets of an IPv6 address.
qsizetype afterHost(const QString& text, char16_t mark)
{
    if (!text.startsWith(u'['))
        return text.indexOf(mark);
    const qsizetype closing = text.indexOf(u']');
    return closing < 0 ? -1 : text.indexOf(mark, closing);
}

// The system's figures of a socket that is still the link's.
bool readInfo(const LinkSocket& socket, tcp_info& info)
{
    socklen_t length = sizeof info;
    info = {};
    return stillThere(socket) && ::getsockopt(socket.fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0;
}

} // namespace

ServerName serverName(const QString& database)
{
    ServerName server;
    for (const char* scheme : {"inet://", "inet4://", "inet6://"}) {
        const QLatin1StringView prefix(scheme);
        if (!database.startsWith(prefix))
            continue;
        // inet://host:port/path: the server is what comes before the path's slash.
        const QString rest = database.mid(prefix.size());
        server.written = rest.left(rest.indexOf(u'/'));
        const qsizetype colon = afterHost(server.written, u':');
        server.host = withoutBrackets(server.written.left(colon));
        if (colon >= 0)
            server.service = server.written.mid(colon + 1);
        return server;
    }
    // host:path and host/port:path: the server is what comes before the first colon after the host.
    const qsizetype colon = afterHost(database, u':');
    if (colon <= 0)
        return server;
    server.written = database.left(colon);
    const qsizetype slash = server.written.indexOf(u'/');
    server.host = withoutBrackets(server.written.left(slash));
    if (slash >= 0)
        server.service = server.written.mid(slash + 1);
    return server;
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

ServerLink openedSince(const ServerLink& before, const ServerLink& now, const QString& database)
{
    ServerLink opened;
    std::vector<Endpoint> peers;
    for (const LinkSocket& socket : now) {
        const bool old = std::any_of(before.begin(), before.end(),
                                     [&socket](const LinkSocket& b) { return b.inode == socket.inode; });
        if (old)
            continue;
        if (const std::optional<Endpoint> peer = peerOf(socket.fd)) {
            opened.push_back(socket);
            peers.push_back(*peer);
        }
    }
    if (opened.empty())
        return opened;
    // The client library chose the address it attached to: the server's name is not looked up
    // again (a name server that never answers a question would hold the caller as long again).
    const ServerName server = serverName(database);
    const int port = portOf(server.service.isEmpty() ? clientService() : server.service.toUtf8());
    const std::optional<Endpoint> address = addressOf(server.host.toUtf8());
    ServerLink link;
    for (std::size_t i = 0; i < opened.size(); ++i) {
        if (peers[i].port == port && (!address || peers[i].address == address->address))
            link.push_back(opened[i]);
    }
    return link;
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
