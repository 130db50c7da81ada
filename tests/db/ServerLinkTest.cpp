#include <algorithm>
#include <cstdint>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "db/ServerLink.h"
#include "support/Loopback.h"

namespace dbtest {
namespace {

// Every form of a database's name that Firebird's client reads as a server.
TEST(ServerLinkTest, TheServerOfEachFormOfName)
{
    struct Case {
        const char* database;
        const char* written;
        const char* host;
        const char* service;
    };
    const Case cases[] = {
        {"cidade:/dados/KORV2019.FDB", "cidade", "cidade", ""},
        {"cidade/3051:/dados/KORV2019.FDB", "cidade/3051", "cidade", "3051"},
        {"cidade/gds_db:/dados/KORV2019.FDB", "cidade/gds_db", "cidade", "gds_db"},
        {"10.77.0.1/3051:C:\\dados\\KORV2019.FDB", "10.77.0.1/3051", "10.77.0.1", "3051"},
        {"localhost:KORV2019", "localhost", "localhost", ""},
        {"[::1]/3051:/dados/KORV2019.FDB", "[::1]/3051", "::1", "3051"},
        {"[fd00::1]:/dados/KORV2019.FDB", "[fd00::1]", "fd00::1", ""},
        {"[fd00::1]/gds_db:/dados/KORV2019.FDB", "[fd00::1]/gds_db", "fd00::1", "gds_db"},
        {"inet://10.77.0.1:3051//dados/KORV2019.FDB", "10.77.0.1:3051", "10.77.0.1", "3051"},
        {"inet://cidade:gds_db/KORV2019", "cidade:gds_db", "cidade", "gds_db"},
        {"inet://cidade/KORV2019", "cidade", "cidade", ""},
        {"inet4://10.77.0.1:3051/KORV2019", "10.77.0.1:3051", "10.77.0.1", "3051"},
        {"inet6://[fd00::1]:3051/KORV2019", "[fd00::1]:3051", "fd00::1", "3051"},
        {"inet6://[fd00::1]/KORV2019", "[fd00::1]", "fd00::1", ""},
        {"inet://[::1]:gds_db/KORV2019", "[::1]:gds_db", "::1", "gds_db"},
        // A plain path: the embedded engine opens it.
        {"/dados/KORV2019.FDB", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        const db::ServerName server = db::serverName(QString::fromUtf8(c.database));
        EXPECT_EQ(server.written, QString::fromUtf8(c.written));
        EXPECT_EQ(server.host, QString::fromUtf8(c.host));
        EXPECT_EQ(server.service, QString::fromUtf8(c.service));
    }
}

// A socket of the test's own listening at `address`; -1 when it cannot.
int listenAt(const sockaddr* address, socklen_t length)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM, 0);
    if (::bind(fd, address, length) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::uint16_t portOf(int listener)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    return address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port);
}

int connectTo(const sockaddr* address, socklen_t length)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(fd, address, length), 0) << "the test cannot connect a socket of its own";
    return fd;
}

// Of the sockets the process opened, only those that lead to the server the name gives are the
// attachment's: by port, and by address where the name writes one; the port given by number, by a
// service of the system, or by the client library's settings (here the installation's: gds_db,
// 3050), whatever the form.
TEST(ServerLinkTest, TheLinkIsTheSocketsToTheNamedServerAlone)
{
    // One port on 127.0.0.1 and on ::1, and another service of 127.0.0.1.
    int server4 = -1;
    int server6 = -1;
    for (int tries = 0; tries < 20 && server6 < 0; ++tries) {
        if (server4 >= 0)
            ::close(server4);
        const sockaddr_in any4 = testsupport::loopback(0);
        server4 = listenAt(reinterpret_cast<const sockaddr*>(&any4), sizeof any4);
        ASSERT_GE(server4, 0);
        const sockaddr_in6 same6 = testsupport::loopback6(portOf(server4));
        server6 = listenAt(reinterpret_cast<const sockaddr*>(&same6), sizeof same6);
    }
    ASSERT_GE(server6, 0) << "no IPv6 loopback (::1) here";
    const sockaddr_in any4 = testsupport::loopback(0);
    const int otherService = listenAt(reinterpret_cast<const sockaddr*>(&any4), sizeof any4);
    ASSERT_GE(otherService, 0);
    const std::uint16_t port = portOf(server4);
    const QString p = QString::number(port);

    const db::ServerLink before = db::tcpSockets();
    const sockaddr_in to4 = testsupport::loopback(port);
    const sockaddr_in6 to6 = testsupport::loopback6(port);
    const sockaddr_in toOther = testsupport::loopback(portOf(otherService));
    // The tests' Firebird server listens at the installation's port.
    const sockaddr_in toDefault = testsupport::loopback(3050);
    const int at4 = connectTo(reinterpret_cast<const sockaddr*>(&to4), sizeof to4);
    const int at6 = connectTo(reinterpret_cast<const sockaddr*>(&to6), sizeof to6);
    const int atOther = connectTo(reinterpret_cast<const sockaddr*>(&toOther), sizeof toOther);
    const int atDefault = connectTo(reinterpret_cast<const sockaddr*>(&toDefault), sizeof toDefault);
    const db::ServerLink now = db::tcpSockets();

    struct Case {
        QString database;
        std::vector<int> link;
    };
    const Case cases[] = {
        {QStringLiteral("127.0.0.1/%1:/dados/K.FDB").arg(p), {at4}},
        {QStringLiteral("inet://127.0.0.1:%1//dados/K.FDB").arg(p), {at4}},
        {QStringLiteral("inet4://127.0.0.1:%1/K").arg(p), {at4}},
        {QStringLiteral("[::1]/%1:/dados/K.FDB").arg(p), {at6}},
        {QStringLiteral("inet6://[::1]:%1/K").arg(p), {at6}},
        {QStringLiteral("inet://[::1]:%1/K").arg(p), {at6}},
        {QStringLiteral("127.0.0.1/%1:/dados/K.FDB").arg(portOf(otherService)), {atOther}},
        // The port of the client's settings, and of the service gds_db.
        {QStringLiteral("127.0.0.1:/dados/K.FDB"), {atDefault}},
        {QStringLiteral("inet://127.0.0.1/K"), {atDefault}},
        {QStringLiteral("127.0.0.1/gds_db:/dados/K.FDB"), {atDefault}},
        {QStringLiteral("inet://127.0.0.1:gds_db/K"), {atDefault}},
        {QStringLiteral("[::1]:/dados/K.FDB"), {}},
        // Another host at the same port.
        {QStringLiteral("192.0.2.1/%1:/dados/K.FDB").arg(p), {}},
        // A host's name is not looked up again (the client library chose among its addresses): the
        // new sockets at its port, whatever their address.
        {QStringLiteral("localhost/%1:/dados/K.FDB").arg(p), {at4, at6}},
        {QStringLiteral("inet://localhost:%1/K").arg(p), {at4, at6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        std::vector<int> link;
        for (const db::LinkSocket& socket : db::openedSince(before, now, c.database))
            link.push_back(socket.fd);
        std::sort(link.begin(), link.end());
        std::vector<int> expected = c.link;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(link, expected);
    }
    for (const int fd : {at4, at6, atOther, atDefault, server4, server6, otherService})
        ::close(fd);
}

} // namespace
} // namespace dbtest
