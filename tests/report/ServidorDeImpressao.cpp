/*
 * Fake print servers for tests. Escuta listens on loopback on a port the system picks, and
 * ServidorApontado points CUPS at a server name through CUPS_SERVER, restoring the variable when
 * it is destroyed. ServidorMudo only listens, so its connections hang. ServidorLento runs an
 * accept thread that starts one thread per connection; each connection thread parses HTTP requests
 * and sends a fixed IPP reply. Those threads share atomic flags for stop, first-answer and
 * silence, and every wait polls in 50 ms steps so the destructor's stop flag is seen. The
 * listening socket is declared before the pointer, so its name exists first.
 */
#include "ServidorDeImpressao.h"

#include <cstdlib>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QList>

#include <cups/cups.h>

namespace reporttest {

namespace {

// One IPP attribute: its tag, its name and its value, each length in two bytes.
QByteArray atributo(char tag, const QByteArray& nome, const QByteArray& valor)
{
    // Lengths are written big-endian in two bytes; for example, "printer-name" has 12 bytes,
    // written as 0x00 0x0C.
    QByteArray a(1, tag);
    for (const QByteArray& parte : {nome, valor}) {
        a += char(parte.size() >> 8);
        a += char(parte.size() & 0xff);
        a += parte;
    }
    return a;
}

// The answer to any request: IPP 2.0, successful-ok, the request's number, and one printer.
QByteArray respostaIpp(const QByteArray& numeroDoPedido)
{
    // Version 2.0, then status 0x0000, followed by the four-byte request id copied from the
    // request.
    QByteArray corpo = QByteArray::fromHex("02000000") + numeroDoPedido;
    corpo += char(0x01); // operation attributes
    corpo += atributo(0x47, "attributes-charset", "utf-8");
    corpo += atributo(0x48, "attributes-natural-language", "en");
    corpo += char(0x04); // printer attributes
    corpo += atributo(0x42, "printer-name", "Fila");
    // A boolean with a single zero byte means false: the queue reports that it does not accept
    // jobs.
    corpo += atributo(0x22, "printer-is-accepting-jobs", QByteArray(1, '\0'));
    corpo += char(0x03); // end
    return QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: ") +
           QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
}

bool escrever(int conexao, const QByteArray& bytes)
{
    // MSG_NOSIGNAL makes a closed client produce an error return instead of a SIGPIPE. A partial
    // send also counts as a failure.
    return ::send(conexao, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

} // namespace

ServidorApontado::ServidorApontado(const QByteArray& servidor)
{
    // Remembers whether the variable existed at all, so the destructor can unset it rather than
    // set it to an empty value.
    if (const char* antes = std::getenv("CUPS_SERVER")) {
        m_anterior = antes;
        m_tinhaAnterior = true;
    }
    ::setenv("CUPS_SERVER", servidor.constData(), 1);
    // This thread's CUPS settings keep the server they first read until told to read again.
    cupsSetServer(nullptr);
}

ServidorApontado::~ServidorApontado()
{
    if (m_tinhaAnterior)
        ::setenv("CUPS_SERVER", m_anterior.constData(), 1);
    else
        ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

Escuta::Escuta()
{
    // sin_port stays 0 from the zero initialization, so bind lets the kernel pick a free port,
    // which getsockname then reads back. Any failed step aborts the process.
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(m_socket, 16) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
        std::abort();
    m_porta = ntohs(endereco.sin_port);
}

Escuta::~Escuta()
{
    ::close(m_socket);
}

QString Escuta::nome() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_porta);
}

ServidorMudo::ServidorMudo() : m_apontado(m_escuta.nome().toLatin1())
{
}

ServidorLento::ServidorLento(std::chrono::milliseconds demora)
    : m_apontado(m_escuta.nome().toLatin1()), m_demora(demora)
{
    // The 50 ms poll timeout lets the loop see m_parar within about that time. Joining the
    // connection threads at exit waits for each of them to notice the stop too.
    m_thread = std::thread([this] {
        std::vector<std::thread> conexoes;
        while (!m_parar) {
            pollfd espera{m_escuta.socket(), POLLIN, 0};
            if (::poll(&espera, 1, 50) <= 0)
                continue;
            const int conexao = ::accept4(m_escuta.socket(), nullptr, nullptr, SOCK_CLOEXEC);
            if (conexao >= 0)
                conexoes.emplace_back([this, conexao] {
                    atender(conexao);
                    ::close(conexao);
                });
        }
        for (std::thread& c : conexoes)
            c.join();
    });
}

ServidorLento::~ServidorLento()
{
    // The stop flag is set before the join, because the accept loop and every connection loop run
    // only while it is false.
    m_parar = true;
    m_thread.join();
}

// Reads requests (HTTP headers, then the IPP body of the length they give) and answers each,
// until the client closes the connection or the server stops.
void ServidorLento::atender(int conexao)
{
    QByteArray recebido;
    // Returns true after appending one chunk. It returns false on stop, on a closed connection or
    // on an error, and each caller then ends the connection.
    const auto ler = [&] {
        while (!m_parar) {
            pollfd espera{conexao, POLLIN, 0};
            if (::poll(&espera, 1, 50) <= 0)
                continue;
            char bloco[4096];
            const ssize_t n = ::recv(conexao, bloco, sizeof bloco, 0);
            if (n <= 0)
                return false;
            recebido.append(bloco, n);
            return true;
        }
        return false;
    };
    for (;;) {
        qsizetype fim;
        while ((fim = recebido.indexOf("\r\n\r\n")) < 0)
            if (!ler())
                return;
        // Lowercased so header names match regardless of case. "content-length:" is 15 characters,
        // so for example "content-length: 120" yields 120. Without that header the size is 0.
        const QByteArray cabecalho = recebido.left(fim).toLower();
        recebido.remove(0, fim + 4);
        qsizetype tamanho = 0;
        for (const QByteArray& linha : cabecalho.split('\n'))
            if (linha.startsWith("content-length:"))
                tamanho = linha.mid(15).trimmed().toLongLong();
        // A client that sent "Expect: 100-continue" waits for this reply before it sends the body.
        if (cabecalho.contains("expect: 100-continue") && !escrever(conexao, "HTTP/1.1 100 Continue\r\n\r\n"))
            return;
        while (recebido.size() < tamanho)
            if (!ler())
                return;
        // The request id sits in bytes 4 to 7 of the IPP body, so it is copied before the body is
        // removed.
        const QByteArray numero = recebido.mid(4, 4);
        recebido.remove(0, tamanho);
        // When silenced, the request is counted and the connection is held open without a reply
        // until the server stops.
        if (m_calado) {
            ++m_semResposta;
            while (!m_parar)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return;
        }
        if (!m_respondeu) {
            // Sleeps in 50 ms steps while m_respondeu is false; for example, a delay of 120 ms
            // gives three steps (120, 70, 20), or 150 ms in total.
            for (auto espera = m_demora; espera.count() > 0 && !m_parar;
                 espera -= std::chrono::milliseconds(50))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_respondeu = true;
        }
        // If the reply is written, the loop goes on to read the next request on the same
        // connection.
        if (m_parar || !escrever(conexao, respostaIpp(numero)))
            return;
    }
}

} // namespace reporttest
