#pragma once

#include <cstdint>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace testsupport {

// The address of `port` on 127.0.0.1 (0: any port the system gives).
inline sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The address of `port` on ::1 (0: any port the system gives).
inline sockaddr_in6 loopback6(std::uint16_t port)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_loopback;
    return address;
}

} // namespace testsupport
