#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <QByteArray>
#include <QString>

namespace reporttest {

// Points the printing system of this process at `servidor` (the CUPS_SERVER variable, which
// every new thread's CUPS settings read, and this thread's, which Qt's printing uses) while it
// lives; the variable is restored after.
class ServidorApontado {
public:
    explicit ServidorApontado(const QByteArray& servidor);
    ~ServidorApontado();
    ServidorApontado(const ServidorApontado&) = delete;
    ServidorApontado& operator=(const ServidorApontado&) = delete;

private:
    QByteArray m_anterior;
    bool m_tinhaAnterior = false;
};

// A listening socket on 127.0.0.1, on a port of its own.
class Escuta {
public:
    Escuta();
    ~Escuta();
    Escuta(const Escuta&) = delete;
    Escuta& operator=(const Escuta&) = delete;

    int socket() const { return m_socket; }
    // "127.0.0.1:port", as the clerk is told the server's name.
    QString nome() const;

private:
    int m_socket = -1;
    int m_porta = 0;
};

// Takes connections and never answers: a print server that hangs, or a network that swallows
// what is sent. (The system takes the connections; nothing reads them.) The printing system
// is pointed at it while it lives.
class ServidorMudo {
public:
    ServidorMudo();
    QString nome() const { return m_escuta.nome(); }

private:
    Escuta m_escuta;
    ServidorApontado m_apontado;
};

// Answers every request with the one print queue "Fila", which does not take jobs: the first
// answer after `demora`, the others at once. The printing system is pointed at it while it
// lives.
class ServidorLento {
public:
    explicit ServidorLento(std::chrono::milliseconds demora);
    ~ServidorLento();
    ServidorLento(const ServidorLento&) = delete;
    ServidorLento& operator=(const ServidorLento&) = delete;

    QString nome() const { return m_escuta.nome(); }
    // From now on it reads what comes and answers nothing, as a server whose scheduler was
    // stopped; the connections stay open while it lives.
    void calar() { m_calado = true; }
    // How many requests it left without an answer since it was silenced.
    int semResposta() const { return m_semResposta; }

private:
    void atender(int conexao);

    Escuta m_escuta;
    ServidorApontado m_apontado;
    std::chrono::milliseconds m_demora;
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_respondeu{false};
    std::atomic<bool> m_calado{false};
    std::atomic<int> m_semResposta{0};
    std::thread m_thread;
};

} // namespace reporttest
