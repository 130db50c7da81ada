#pragma once

// A module's exercise database reached through the tests' Firebird server (127.0.0.1:3050) by a
// relay that can forget or cut its links, with short waits; another program's connection straight
// to the server, which holds rows' locks; and the link forgotten while a call waits on the server.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "db/Connection.h"
#include "db/EngineWait.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TcpRelay.h"

namespace coretest {

// The waits of the server connections while it lives: a call out for 1 s has the server tried
// with an attachment given 10 s (a loaded machine may take seconds to attach), and a link the
// server no longer acknowledges is given up after 2 s.
// Made before the module attaches (a connection takes the wait when it attaches).
class EsperasCurtas {
public:
    EsperasCurtas() : m_motor(db::engineWait()), m_resposta(db::answerWait())
    {
        db::setEngineWait(std::chrono::seconds(10));
        db::setAnswerWait(std::chrono::seconds(1));
    }
    ~EsperasCurtas()
    {
        // A try of the server given up comes back once it answers, and lets its attachment go.
        const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (db::engineCallsOut() > 0 && std::chrono::steady_clock::now() < fim)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        db::setEngineWait(m_motor);
        db::setAnswerWait(m_resposta);
    }
    EsperasCurtas(const EsperasCurtas&) = delete;
    EsperasCurtas& operator=(const EsperasCurtas&) = delete;

private:
    std::chrono::milliseconds m_motor;
    std::chrono::milliseconds m_resposta;
};

// The tests' server as the tests' scripts give it (ZUNDREL_FB_SERVER, ZUNDREL_FB_PASSWORD).
inline QString servidorDosTestes()
{
    return qEnvironmentVariable("ZUNDREL_FB_SERVER");
}

// KORV.INI of the program folder `pastaPrograma`, for the exercise 2019 whose database lies in
// `raiz`/ARQ2019, through the server `servidor` ("host/port") with the tests' password; the
// server's account may read and write the database and the temporary folders it lies in.
inline void instalarNoServidor(const QString& pastaPrograma, const QString& raiz, const QString& servidor)
{
    const QString banco = raiz + QStringLiteral("/ARQ2019/KORV2019.FDB");
    ASSERT_TRUE(QFile::exists(banco)) << banco.toStdString();
    const QString temporaria = QDir(QDir::tempPath()).canonicalPath() + u'/';
    for (QString pasta = QFileInfo(QFileInfo(banco).canonicalFilePath()).path(); pasta.startsWith(temporaria);
         pasta = QFileInfo(pasta).path())
        QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777));
    QFile::setPermissions(banco, QFileDevice::Permissions(0x6666));
    QFile ini(pastaPrograma + QStringLiteral("KORV.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write((QStringLiteral("[KORV]\r\nAno=2019\r\nServidor=") + servidor +
               QStringLiteral("\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=") + raiz +
               QStringLiteral("/\r\nDiretorio_Servidor=") + raiz + QStringLiteral("/\r\nSenhaBanco=") +
               qEnvironmentVariable("ZUNDREL_FB_PASSWORD") +
               QStringLiteral("\r\nTERMINAL_SERVICES=N\r\nDLL=gds32.dll\r\n"))
                  .toLatin1());
}

// Another program on the exercise's database at `raiz`, with a connection of its own straight to
// the tests' server (or to `servidor`): it reads, changes the schema, and holds the locks of the
// rows an update changes in a transaction left open until it saves it (salvar).
class OutroNoServidor {
public:
    explicit OutroNoServidor(const QString& raiz, const QString& servidor = servidorDosTestes())
    {
        db::ConnectionParams p;
        p.database = servidor + u':' + raiz + QStringLiteral("/ARQ2019/KORV2019.FDB");
        p.password = qEnvironmentVariable("ZUNDREL_FB_PASSWORD");
        m_conexao.open(p);
    }
    void executar(const QString& sql)
    {
        db::Transaction t(m_conexao);
        db::Query q(t, sql);
        q.execute();
        t.commit();
    }
    // The first column of the first row ("<none>" for no row, "<null>" for no value).
    QString valor(const QString& sql)
    {
        db::Transaction t(m_conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        q.execute();
        if (!q.next())
            return QStringLiteral("<none>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    void prender(const QString& atualizacao)
    {
        m_presa.emplace(m_conexao);
        db::Query q(*m_presa, atualizacao);
        q.execute();
    }
    void salvar()
    {
        if (m_presa)
            m_presa->commit();
        m_presa.reset();
    }

private:
    db::Connection m_conexao;
    std::optional<db::Transaction> m_presa;
};

// While it lives: once a call has been out long enough for the watchdog to try the server (the call
// waits on the server, here on another program's lock), the relay forgets its links, as a firewall
// or a NAT that dropped them.
class EsquecerDuranteChamada {
public:
    explicit EsquecerDuranteChamada(testsupport::TcpRelay& rede)
    {
        db::setBeforeEngineCall([tentativas = m_tentativas] { ++*tentativas; });
        m_thread = std::thread([this, &rede] {
            const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (m_tentativas->load() == 0 && !m_fim && std::chrono::steady_clock::now() < fim)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (m_tentativas->load() > 0)
                rede.forget();
            else if (!m_fim)
                rede.cut(); // the call would wait for ever: it comes back, and the test fails

        });
    }
    ~EsquecerDuranteChamada()
    {
        m_fim = true;
        m_thread.join();
        db::setBeforeEngineCall({});
    }
    EsquecerDuranteChamada(const EsquecerDuranteChamada&) = delete;
    EsquecerDuranteChamada& operator=(const EsquecerDuranteChamada&) = delete;

private:
    std::shared_ptr<std::atomic<int>> m_tentativas = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> m_fim{false};
    std::thread m_thread;
};

} // namespace coretest
