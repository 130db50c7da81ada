#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include <QString>

namespace testsupport {

// A relay on 127.0.0.1 or ::1 (a port of its own, or the one it is given) to a TCP server on
// 127.0.0.1, for the tests of a
// server that stops answering without stopping any Firebird process: frozen, it reads nothing
// from either side and takes no new connection (the system still accepts them, as it does for
// a frozen server or a network that drops the packets); let go, it relays what waited. cut()
// closes every connection it relays or forgot, as a server that restarts does. forget() leaves the
// connections it relays open but never moves their bytes again, and has the system drop every
// packet of them, unacknowledged, while new connections pass: a firewall or a NAT that forgot a
// connection and drops its packets.
class TcpRelay {
public:
    enum class Family { Ipv4, Ipv6 };

    // A port of `family`'s loopback: `port`, or one the system gives when 0.
    explicit TcpRelay(std::uint16_t targetPort, Family family = Family::Ipv4, std::uint16_t port = 0);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    // Whether it listens (a port it was given may be taken).
    bool listening() const { return m_port != 0; }
    std::uint16_t port() const { return m_port; }
    // "127.0.0.1" or "[::1]", as a database's name writes it.
    QString host() const;
    // "127.0.0.1/PORT" or "[::1]/PORT", for a "host/port:path" database.
    QString server() const;
    void freeze();
    void letGo();
    void cut();
    void forget();

private:
    void run();

    std::uint16_t m_targetPort;
    Family m_family;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_frozen{false};
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_forget{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testsupport
