#pragma once

#include <chrono>

#include <QByteArray>

namespace testsupport {

// While it lives, every look-up of the name `host` by getaddrinfo in this process (the client
// library's and the program's own) waits `delay` first, as through a name server that never
// answers one of its questions (the AAAA of a router that drops them) before the resolver's
// timeout. It counts them. One at a time; getaddrinfo is otherwise the system's.
class NomesLentos {
public:
    NomesLentos(const QByteArray& host, std::chrono::milliseconds delay);
    ~NomesLentos();
    NomesLentos(const NomesLentos&) = delete;
    NomesLentos& operator=(const NomesLentos&) = delete;

    // The look-ups of the name so far.
    int count() const;
};

} // namespace testsupport
