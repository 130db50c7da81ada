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
// socket to the server's port that the attachment opened (the sockets before and after it).
// Another thread of the process attaching to the same server at that moment adds its socket
// to the link: what is set on a link's sockets harms no other connection to a server, and such a
// socket can at most change which message tells a broken link.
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

// The TCP port of the server of a "host:path" or "host/port:path" database (3050 when it names
// none; 0 when it names a service instead of a number, which any port then matches).
int serverPort(const QString& database);

// This process's TCP sockets now.
ServerLink tcpSockets();

// Of the sockets `now`, those not among `before` whose peer is at `port` (any port when 0).
ServerLink openedSince(const ServerLink& before, const ServerLink& now, int port);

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
