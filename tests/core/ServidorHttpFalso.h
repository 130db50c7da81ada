#pragma once

// A small HTTP server on a loopback address, playing the tax-collection product's application
// server for tests: it records each request and answers the set answer, which may declare a
// length of its own, go on without end, or never come. It serves its sockets in the thread's
// event loop, so the client must wait in one (as it does). Make the application first.

#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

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
    };

    explicit ServidorHttpFalso(const QHostAddress& endereco = QHostAddress(QHostAddress::LocalHost))
    {
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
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

    QString porta() const { return QString::number(m_servidor.serverPort()); }
    QString endereco() const { return m_servidor.serverAddress().toString(); }

    Resposta resposta;
    QList<QByteArray> alvos;             // request targets, as sent
    QList<QList<QByteArray>> cabecalhos; // header lines of each request
    qint64 enviados = 0;                 // bytes of answers handed to the network

private:
    static constexpr qint64 kBloco = 256 * 1024;

    void ler(QTcpSocket* s)
    {
        QByteArray& pendente = m_pendente[s];
        pendente += s->readAll();
        const qsizetype fim = pendente.indexOf("\r\n\r\n");
        if (fim < 0)
            return;
        QList<QByteArray> linhas = pendente.left(fim).split('\n');
        for (QByteArray& l : linhas)
            l = l.trimmed();
        alvos.append(linhas.takeFirst().split(' ').value(1));
        cabecalhos.append(linhas);
        pendente.clear();
        if (resposta.mudo)
            return;
        QByteArray cabeca = "HTTP/1.1 " + QByteArray::number(resposta.status) +
                            " Resposta\r\nContent-Type: application/json\r\nConnection: close\r\n";
        for (const QByteArray& c : resposta.cabecalhos)
            cabeca += c + "\r\n";
        if (resposta.declarado)
            cabeca += "Content-Length: " + QByteArray::number(*resposta.declarado) + "\r\n";
        else if (!resposta.semFim)
            cabeca += "Content-Length: " + QByteArray::number(resposta.corpo.size()) + "\r\n";
        s->write(cabeca + "\r\n" + resposta.corpo);
        if (resposta.semFim) {
            m_semFim.insert(s);
            continuar(s);
        } else {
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
