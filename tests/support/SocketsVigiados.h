#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QString>
#include <QStringList>

#include "support/TcpRelay.h"

namespace testsupport {

// The peers ("127.0.0.1:PORT", "[::1]:PORT") of this process's TCP sockets that the system gives
// up once the peer acknowledges nothing for a while (TCP_USER_TIMEOUT set): those the connection's
// watch took for an attachment's link.
inline QStringList socketsVigiados()
{
    QStringList peers;
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta)
        return peers;
    while (const dirent* entrada = ::readdir(pasta)) {
        char* fim = nullptr;
        const int fd = int(std::strtol(entrada->d_name, &fim, 10));
        if (fim == entrada->d_name || *fim != '\0' || fd == ::dirfd(pasta))
            continue;
        int protocolo = 0;
        unsigned int limite = 0;
        socklen_t tamanho = sizeof protocolo;
        if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocolo, &tamanho) != 0 || protocolo != IPPROTO_TCP)
            continue;
        tamanho = sizeof limite;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &limite, &tamanho) != 0 || limite == 0)
            continue;
        sockaddr_storage par{};
        tamanho = sizeof par;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&par), &tamanho) != 0) {
            peers << QStringLiteral("(sem par)");
            continue;
        }
        char texto[INET6_ADDRSTRLEN] = {};
        if (par.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(par);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, texto, sizeof texto);
            peers << QStringLiteral("[%1]:%2").arg(QLatin1StringView(texto)).arg(ntohs(v6.sin6_port));
        } else {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(par);
            ::inet_ntop(AF_INET, &v4.sin_addr, texto, sizeof texto);
            peers << QStringLiteral("%1:%2").arg(QLatin1StringView(texto)).arg(ntohs(v4.sin_port));
        }
    }
    ::closedir(pasta);
    peers.sort();
    return peers;
}

// The state (TCP_ESTABLISHED, TCP_CLOSE...) of this process's TCP connections to `port`, by their
// descriptors, that are open now.
inline std::vector<int> ligacoesAbertas(std::uint16_t port)
{
    std::vector<int> abertas;
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta)
        return abertas;
    while (const dirent* entrada = ::readdir(pasta)) {
        char* fim = nullptr;
        const int fd = int(std::strtol(entrada->d_name, &fim, 10));
        if (fim == entrada->d_name || *fim != '\0' || fd == ::dirfd(pasta))
            continue;
        sockaddr_storage par{};
        socklen_t tamanho = sizeof par;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&par), &tamanho) != 0)
            continue;
        const std::uint16_t porta = par.ss_family == AF_INET6
                                        ? ntohs(reinterpret_cast<const sockaddr_in6&>(par).sin6_port)
                                        : ntohs(reinterpret_cast<const sockaddr_in&>(par).sin_port);
        if (porta == port)
            abertas.push_back(fd);
    }
    ::closedir(pasta);
    return abertas;
}

// The relay forgets its links, as a NAT or a firewall that dropped them while they stood idle;
// waits (at most a minute) until the system has given up this process's connections through it,
// as the connection's watch has it do once the server acknowledges nothing for a while. False
// when it did not.
inline bool esquecidaEAbandonada(TcpRelay& rede)
{
    const std::vector<int> ligacoes = ligacoesAbertas(rede.port());
    if (ligacoes.empty())
        return false;
    rede.forget();
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < fim) {
        const bool todas = std::all_of(ligacoes.begin(), ligacoes.end(), [](int fd) {
            tcp_info info{};
            socklen_t tamanho = sizeof info;
            return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &tamanho) != 0 ||
                   info.tcpi_state == TCP_CLOSE;
        });
        if (todas)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace testsupport
