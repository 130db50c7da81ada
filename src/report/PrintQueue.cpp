#include "report/PrintQueue.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <sys/socket.h>

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cups/cups.h>

namespace report {

namespace {

QString notAccepting()
{
    return QStringLiteral("a impressora não está aceitando trabalhos.");
}

QString notFound()
{
    return QStringLiteral("a impressora não foi encontrada (pode ter sido removida).");
}

QString noPrintSystem(const QString& reason)
{
    return QStringLiteral("o sistema de impressão não respondeu (%1).").arg(reason);
}

// The print server as the clerk reads it: its host, with the port when it is not IPP's own, or
// the path of the local scheduler's socket.
QString serverName(const char* host, int port)
{
    const QString name = QString::fromLocal8Bit(host);
    if (name.startsWith(u'/') || port == 631)
        return name;
    return QStringLiteral("%1:%2").arg(name).arg(port);
}

// A question put on the connection to a server that answered; the answer in the clerk's words.
using Question = std::function<QString(http_t*)>;

// What the asking thread found, shared with the window's thread, which may stop waiting for it
// while the asking thread still works.
struct Asking {
    std::mutex mutex;
    QString server;
    bool done = false;
    bool late = false; // the connection or the answer took the whole wait
    QString answer;
};

struct Reply {
    bool silent = false;
    QString server;
    QString answer;
};

// The asking thread asks no password: CUPS's own prompt reads the terminal.
const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

// A read that waited the whole timeout is given up.
int giveUp(http_t*, void*)
{
    return 0;
}

// Connects to the print server as CUPS finds it for a new thread (the CUPS_SERVER variable,
// client.conf's ServerName, the local socket), each step bounded by the wait, puts to it the
// lightest request there is and, when it answered, `question`.
void askOnThisThread(Asking& asking, const Question& question)
{
    const auto start = std::chrono::steady_clock::now();
    cupsSetPasswordCB2(noPassword, nullptr);
    const QByteArray host = cupsServer();
    const int port = ippPort();
    {
        std::lock_guard lock(asking.mutex);
        asking.server = serverName(host.constData(), port);
    }
    QString answer;
    errno = 0;
    http_t* http = httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kPrintServerWaitMs, nullptr);
    if (!http) {
        answer = noPrintSystem(QString::fromLocal8Bit(std::strerror(errno ? errno : ECONNREFUSED)));
    } else {
        httpSetTimeout(http, kPrintServerWaitMs / 1000.0, giveUp, nullptr);
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-name");
        ipp_t* response = cupsDoRequest(http, request, "/");
        const bool answered = response || httpGetStatus(http) != HTTP_STATUS_ERROR;
        ippDelete(response);
        if (!answered)
            answer = noPrintSystem(QString::fromUtf8(cupsLastErrorString()));
        else if (question)
            answer = question(http);
        httpClose(http);
    }
    const bool late =
        std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(kPrintServerWaitMs);
    std::lock_guard lock(asking.mutex);
    asking.answer = answer;
    asking.late = late;
    asking.done = true;
}

// Asks on a thread of its own and waits at most the bound, in a local event loop that paints
// the windows and runs their timers but keeps the clerk's input for later (so no second print
// starts inside this one). A thread given up on ends by itself soon after (its connection and
// its reads are bounded the same way) and holds nothing of the window's.
Reply ask(Question question)
{
    auto asking = std::make_shared<Asking>();
    try {
        std::thread([asking, question = std::move(question)] {
            askOnThisThread(*asking, question);
        }).detach();
    } catch (const std::system_error& e) {
        return {false, serverName(cupsServer(), ippPort()), noPrintSystem(QString::fromLocal8Bit(e.what()))};
    }
    const auto done = [&asking] {
        std::lock_guard lock(asking->mutex);
        return asking->done;
    };
    if (!done()) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        poll.start();
        deadline.start(kPrintServerWaitMs);
        const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (gui)
            QGuiApplication::restoreOverrideCursor();
    }
    std::lock_guard lock(asking->mutex);
    Reply reply{!asking->done || asking->late, asking->server, asking->answer};
    if (reply.server.isEmpty())
        reply.server = serverName(cupsServer(), ippPort());
    return reply;
}

} // namespace

QString silentPrintServer()
{
    const Reply reply = ask({});
    return reply.silent ? reply.server : QString();
}

QString queueRefusal(const QString& queue)
{
    if (queue.isEmpty())
        return QStringLiteral("nenhuma impressora foi escolhida.");
    const QByteArray name = queue.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = queue.section(u'/', 1).toLocal8Bit();
    const Reply reply = ask([name, instance](http_t* http) {
        cups_dest_t* dest =
            cupsGetNamedDest(http, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
        if (!dest)
            return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                       ? notFound()
                       : noPrintSystem(QString::fromUtf8(cupsLastErrorString()));
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
        cupsFreeDests(1, dest);
        return refuses ? notAccepting() : QString();
    });
    if (reply.silent)
        return QStringLiteral("o servidor de impressão %1 não respondeu.").arg(reply.server);
    return reply.answer;
}

QString jobRefusal()
{
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST)
        return {};
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return notAccepting();
    case IPP_STATUS_ERROR_NOT_FOUND:
        return notFound();
    default:
        return QStringLiteral("o sistema de impressão recusou o trabalho (%1).")
            .arg(QString::fromUtf8(cupsLastErrorString()));
    }
}

} // namespace report
