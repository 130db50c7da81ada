#pragma once

#include <cstdlib>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QString>
#include <QStringList>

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

} // namespace testsupport
