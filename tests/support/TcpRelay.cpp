/*
 * Relays TCP between loopback clients and a loopback server on one background thread. The
 * constructor binds and listens, then starts run(). freeze, letGo, cut and forget only set atomic
 * flags that run() reads at the top of each pass, so that thread alone opens, moves and closes
 * every relayed socket. The destructor sets m_stop, joins the thread and only then closes the
 * listener.
 */
#include "support/TcpRelay.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/Loopback.h"

namespace testsupport {

namespace {

// A connection accepted from a client and the one made for it to the target; both are closed
// together.
struct Pair {
    int client;
    int server;
};

// Moves what one side has to the other; false when that side closed.
bool relay(int from, int to)
{
    char buffer[65536];
    // The read does not block, so a pair woken only by the other side's event does not stall the
    // loop. A result of 0 means this side closed, and any other error also ends the pair.
    const ssize_t n = ::recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return true;
    if (n <= 0)
        return false;
    // send may take only part of the buffer, so it loops until all n bytes are sent. MSG_NOSIGNAL
    // turns a closed peer into an error instead of SIGPIPE.
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = ::send(to, buffer + sent, std::size_t(n - sent), MSG_NOSIGNAL);
        if (m <= 0)
            return false;
        sent += m;
    }
    return true;
}

// Has the system drop, unacknowledged, everything that comes in on `fd`, as behind a firewall that
// forgot the connection: from now on the socket takes only segments signed with a TCP MD5 key
// (RFC 2385), which its peer does not have, and what it sends is signed, which its peer drops. An
// ordinary user may set a key on a socket of its own.
void dropEverything(int fd)
{
    tcp_md5sig key{};
    // The key is bound to the peer's address, so only this connection's segments are affected.
    socklen_t length = sizeof key.tcpm_addr;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&key.tcpm_addr), &length);
    const char secret[] = "esquecida";
    key.tcpm_keylen = sizeof secret - 1;
    std::memcpy(key.tcpm_key, secret, key.tcpm_keylen);
    if (::setsockopt(fd, IPPROTO_TCP, TCP_MD5SIG, &key, sizeof key) != 0)
        ADD_FAILURE() << "the relay cannot have the system drop a connection's packets (TCP_MD5SIG): "
                      << std::strerror(errno);
}

} // namespace

TcpRelay::TcpRelay(std::uint16_t targetPort, Family family, std::uint16_t port)
    : m_targetPort(targetPort), m_family(family)
{
    sockaddr_storage address{};
    // The length starts as the IPv4 size, and getsockname below reuses it as its in-out length.
    socklen_t length = sizeof(sockaddr_in);
    if (family == Family::Ipv4) {
        reinterpret_cast<sockaddr_in&>(address) = loopback(port);
    } else {
        reinterpret_cast<sockaddr_in6&>(address) = loopback6(port);
        length = sizeof(sockaddr_in6);
    }
    m_listener = ::socket(address.ss_family, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // When any step fails, m_port stays 0, no thread starts and listening() reports false.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(m_listener, 16) == 0 &&
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        m_port = ntohs(family == Family::Ipv4 ? reinterpret_cast<sockaddr_in&>(address).sin_port
                                              : reinterpret_cast<sockaddr_in6&>(address).sin6_port);
        m_thread = std::thread([this] { run(); });
    }
}

TcpRelay::~TcpRelay()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

QString TcpRelay::host() const
{
    return m_family == Family::Ipv4 ? QStringLiteral("127.0.0.1") : QStringLiteral("[::1]");
}

QString TcpRelay::server() const
{
    return host() + QStringLiteral("/%1").arg(m_port);
}

void TcpRelay::freeze()
{
    m_frozen = true;
}

void TcpRelay::letGo()
{
    m_frozen = false;
}

void TcpRelay::cut()
{
    m_cut = true;
}

void TcpRelay::forget()
{
    // Back once the relay has let the connections go, so that nothing sent afterwards passes.
    m_forget = true;
    // run() clears the flag with exchange once it has moved the pairs to forgotten.
    while (m_forget)
        ::usleep(1000);
}

void TcpRelay::run()
{
    std::vector<Pair> pairs;
    std::vector<Pair> forgotten; // open until the relay ends, never read
    auto closePair = [](const Pair& pair) {
        ::close(pair.client);
        ::close(pair.server);
    };
    while (!m_stop) {
        if (m_cut.exchange(false)) {
            for (const Pair& pair : pairs)
                closePair(pair);
            for (const Pair& pair : forgotten)
                closePair(pair);
            pairs.clear();
            forgotten.clear();
        }
        if (m_forget.exchange(false)) {
            for (const Pair& pair : pairs) {
                dropEverything(pair.client);
                dropEverything(pair.server);
            }
            forgotten.insert(forgotten.end(), pairs.begin(), pairs.end());
            pairs.clear();
        }
        // While frozen, the listener is not polled, so new connections queue in the kernel's
        // backlog of 16 and data waits in the socket buffers.
        if (m_frozen) {
            ::usleep(20000);
            continue;
        }
        std::vector<pollfd> polled{{m_listener, POLLIN, 0}};
        for (const Pair& pair : pairs) {
            polled.push_back({pair.client, POLLIN, 0});
            polled.push_back({pair.server, POLLIN, 0});
        }
        // The 20 ms timeout bounds how late a flag, m_stop included, is noticed.
        if (::poll(polled.data(), polled.size(), 20) <= 0)
            continue;
        // The count is taken before accept adds a pair, since a new pair has no pollfd entries in
        // this pass.
        const std::size_t polledPairs = pairs.size();
        if (polled[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            // The target is always IPv4 loopback, whatever family the relay listens on.
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in target = loopback(m_targetPort);
            if (client >= 0 &&
                ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
                pairs.push_back({client, server});
            } else {
                ::close(client);
                ::close(server);
            }
        }
        // kept starts with the pairs just accepted, so they survive the rebuild.
        std::vector<Pair> kept(pairs.begin() + std::ptrdiff_t(polledPairs), pairs.end());
        for (std::size_t i = 0; i < polledPairs; ++i) {
            // Entry 0 is the listener, and pair i sits at entries 1+2i and 2+2i; for example, pair
            // 1 is at entries 3 and 4.
            const pollfd& fromClient = polled[1 + 2 * i];
            const pollfd& fromServer = polled[2 + 2 * i];
            bool open = true;
            // Hang-up and error events also go through relay(), whose recv then returns 0 or
            // fails, which closes the pair.
            if (fromClient.revents & (POLLIN | POLLHUP | POLLERR))
                open = relay(pairs[i].client, pairs[i].server);
            if (open && (fromServer.revents & (POLLIN | POLLHUP | POLLERR)))
                open = relay(pairs[i].server, pairs[i].client);
            if (open)
                kept.push_back(pairs[i]);
            else
                closePair(pairs[i]);
        }
        pairs = std::move(kept);
    }
    // On stop, every socket the thread owns is closed, the forgotten ones included.
    for (const Pair& pair : pairs)
        closePair(pair);
    for (const Pair& pair : forgotten)
        closePair(pair);
}

} // namespace testsupport
