#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include <QString>

namespace db {

// The TCP link of an attachment to a Firebird server, as the sockets of this process that the
// client library opened for it. Private to the Firebird layer.
//
// The client library keeps its socket to itself; the attachment's own is found as the TCP
// socket to the server's port (and address, where the name writes one) that the attachment opened
// (the sockets before and after it): no other socket of the process (a connection to another
// service, of the same host or another) is touched.
// Another thread of the process attaching to a server at that port at that moment (to the same
// host, or to another when the name gives a host's name) adds its socket to the link: what is set
// on a link's sockets harms no other connection to a server, and such a socket can at most change
// which message tells a broken link.
//
// Whether the server still hears a connection is what its system acknowledges at the TCP level:
// a server working on a call (a long commit, a long statement) acknowledges what it is sent
// within milliseconds, whereas a link that a firewall or a NAT forgot, a server host that is
// down, or a network that drops the packets acknowledge nothing.
struct LinkSocket {
    int fd = -1;
    std::uint64_t inode = 0; // the socket's identity: a descriptor's number is given again once closed
};
using ServerLink = std::vector<LinkSocket>;

// How a database's name reaches its server, read as Firebird's client reads it: "host:path",
// "host/port:path" and "host/service:path" (an IPv6 address in brackets: "[::1]/3051:path"), and
// the URLs "inet://host:port/path", "inet4://…" and "inet6://…" ("inet6://[fd00::1]:3051/path").
struct ServerName {
    QString written; // the server as the name writes it, with its port or service where given
    QString host;    // without brackets; empty when the name gives none (this computer)
    QString service; // the port or service the name gives; empty: the client's settings choose
};

// The server of a database's name (all empty for a plain path, which the embedded engine opens).
ServerName serverName(const QString& database);

// This process's TCP sockets now.
ServerLink tcpSockets();

// Of the sockets `now`, those not among `before` that lead to the server of `database`: whose peer
// is at its port and, when the name writes the host as an address, at that address. A name that
// gives no port takes the one the client library's settings give (RemoteServicePort, else the port
// of RemoteServiceName in the system's services, gds_db by default, else 3050), as the library
// does. A host's name is not looked up again: the library chose which of its addresses to attach
// to, and a second look-up would hold the caller as long as the library's own (on a name server
// that never answers some questions, seconds). Any new socket at the port is taken for it.
ServerLink openedSince(const ServerLink& before, const ServerLink& now, const QString& database);

// Has the system watch what the server acknowledges on the link's sockets: after `idle` without
// anything received it sends a keepalive probe, then one every `interval`, and it gives the
// connection up (a call on it then fails with a broken link) once the server has acknowledged
// nothing for `timeout`, neither data sent to it nor a probe.
void watchAcknowledgements(const ServerLink& link, std::chrono::seconds idle, std::chrono::seconds interval,
                           std::chrono::milliseconds timeout);

// Whether the system gave up one of the link's sockets because the server acknowledged nothing
// (as opposed to a connection the server or the network reset).
bool acknowledgementsStopped(const ServerLink& link);

// Whether the server sent anything at all on one of the link's sockets.
bool serverSentAnything(const ServerLink& link);

} // namespace db
