#pragma once

// A small HTTP server on a loopback address, playing the tax-collection product's application
// server for tests: it records each request and answers the set answer, which may declare a
// length of its own, go on without end, never come, come in two parts with a pause between
// (after an interim answer, or in the middle of the body), or keep its connection open for the
// next request. It serves its sockets in the thread's event loop, so the client must wait in
// one (as it does). Make the application first.

#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSet>
#include <QString>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace coretest {

class ServidorHttpFalso {
public:
    struct Resposta {
        int status = 200;
        QByteArray corpo{};
        QList<QByteArray> cabecalhos{};    // extra header lines ("Location: ...")
        std::optional<qint64> declarado{}; // the Content-Length sent; by default the body's own
        bool semFim = false;               // after the body, bytes without end (and no length)
        bool mudo = false;                 // the request is read and never answered
        bool manter = false;               // the connection stays open for more requests
        QByteArray provisoria{};           // an interim answer sent first, then a pause
        qsizetype pausaNoCorpo = -1;       // a pause after so many bytes of the body
        int pausaMs = 300;
    };

    explicit ServidorHttpFalso(const QHostAddress& endereco = QHostAddress(QHostAddress::LocalHost))
    {
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                ++conexoes;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { ler(s); });
                QObject::connect(s, &QTcpSocket::bytesWritten, s, [this, s](qint64 n) {
                    enviados += n;
                    if (m_semFim.contains(s))
                        continuar(s);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    m_semFim.remove(s);
                    m_pendente.remove(s);
                    s->deleteLater();
                });
                // The request may have come with the connection, before readyRead was connected.
                if (s->bytesAvailable() > 0)
                    ler(s);
            }
        });
        if (!m_servidor.listen(endereco))
            throw std::runtime_error("cannot listen on the loopback");
    }

    // Connections still open (kept for more requests) close without calling back.
    ~ServidorHttpFalso()
    {
        for (QTcpSocket* s : m_servidor.findChildren<QTcpSocket*>())
            s->disconnect();
    }

    QString porta() const { return QString::number(m_servidor.serverPort()); }
    QString endereco() const { return m_servidor.serverAddress().toString(); }

    Resposta resposta;
    QList<Resposta> seguintes;           // the answers to the next requests, in turn; then `resposta`
    QList<QByteArray> alvos;             // request targets, as sent
    QList<QList<QByteArray>> cabecalhos; // header lines of each request
    qint64 enviados = 0;                 // bytes of answers handed to the network
    int conexoes = 0;                    // connections accepted
    int adiadas = 0;                     // answers whose second part is still to be sent

private:
    static constexpr qint64 kBloco = 256 * 1024;

    void ler(QTcpSocket* s)
    {
        QByteArray& pendente = m_pendente[s];
        pendente += s->readAll();
        qsizetype fim;
        while ((fim = pendente.indexOf("\r\n\r\n")) >= 0) {
            QList<QByteArray> linhas = pendente.left(fim).split('\n');
            pendente.remove(0, fim + 4);
            for (QByteArray& l : linhas)
                l = l.trimmed();
            alvos.append(linhas.takeFirst().split(' ').value(1));
            cabecalhos.append(linhas);
            responder(s, seguintes.isEmpty() ? resposta : seguintes.takeFirst());
        }
    }

    void responder(QTcpSocket* s, const Resposta& r)
    {
        if (r.mudo)
            return;
        QByteArray cabeca =
            "HTTP/1.1 " + QByteArray::number(r.status) + " Resposta\r\nContent-Type: application/json\r\n";
        if (!r.manter)
            cabeca += "Connection: close\r\n";
        for (const QByteArray& c : r.cabecalhos)
            cabeca += c + "\r\n";
        if (r.declarado)
            cabeca += "Content-Length: " + QByteArray::number(*r.declarado) + "\r\n";
        else if (!r.semFim)
            cabeca += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
        cabeca += "\r\n";
        QByteArray primeiro = r.provisoria;
        QByteArray depois = cabeca + r.corpo;
        if (r.provisoria.isEmpty()) {
            const qsizetype corte = r.pausaNoCorpo < 0 ? depois.size() : cabeca.size() + r.pausaNoCorpo;
            primeiro = depois.left(corte);
            depois = depois.mid(corte);
        }
        s->write(primeiro);
        if (depois.isEmpty() && !r.semFim) {
            terminar(s, r);
            return;
        }
        ++adiadas;
        QTimer::singleShot(r.pausaMs, &m_servidor, [this, s = QPointer<QTcpSocket>(s), r, depois] {
            --adiadas;
            if (!s || s->state() != QAbstractSocket::ConnectedState)
                return;
            s->write(depois);
            s->flush();
            terminar(s, r);
        });
    }

    void terminar(QTcpSocket* s, const Resposta& r)
    {
        if (r.semFim) {
            m_semFim.insert(s);
            continuar(s);
        } else if (!r.manter) {
            s->disconnectFromHost();
        }
    }

    // More of an endless body, a block at a time as the network takes it.
    void continuar(QTcpSocket* s)
    {
        if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < kBloco)
            s->write(QByteArray(kBloco, 'x'));
    }

    QTcpServer m_servidor;
    QHash<QTcpSocket*, QByteArray> m_pendente;
    QSet<QTcpSocket*> m_semFim;
};

} // namespace coretest
