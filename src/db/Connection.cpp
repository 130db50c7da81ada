#include "db/Connection.h"

#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <thread>

#include <QFile>
#include <QStringDecoder>

#include "db/AccessRefusal.h"
#include "db/EngineCallWatch.h"
#include "db/EngineFolder.h"
#include "db/EngineTexts.h"
#include "db/EngineWait.h"
#include "db/FbStatus.h"
#include "db/Query.h"
#include "db/ServerEvent.h"
#include "db/ServerLink.h"
#include "db/ServerVersion.h"
#include "db/Transaction.h"
#include "port/Win1252.h"

namespace db {

namespace {

// The attachment's character set: WIN1252, the accounting database's own, unless the database
// was made in Unicode (another program's UTF8 database); then its texts are read and written in
// UTF8, so that none of them is refused by the attachment.
constexpr char kCharacterSet[] = "WIN1252";
constexpr char kUnicodeCharacterSet[] = "UTF8";
constexpr int kDialect = SQL_DIALECT_V6;
constexpr int kPageSize = 8192;
// The embedded engine's own page cache, as a per-database setting of the connection (the
// Firebird 3 embedded engine does not take isc_dpb_num_buffers): 512 pages of 8 KiB instead
// of the default 2,048. A large database is read from the system's file cache
// anyway, and the program's memory no longer holds 16 MiB of it for the whole session
// (bench/README.md). A server keeps its own setting.
constexpr char kEmbeddedConfig[] = "DefaultDbCachePages = 512";

// A plain file path, opened by the embedded engine ("host:path" goes through a server).
bool isEmbedded(const QString& database)
{
    return !database.contains(u':');
}

// Database parameter block: tag, length, bytes.
class ParameterBlock {
public:
    ParameterBlock() { m_bytes.push_back(char(isc_dpb_version1)); }

    void addText(char tag, const QByteArray& value)
    {
        if (value.size() > 255)
            throw DbError(QStringLiteral("Connection parameter too long"));
        m_bytes.push_back(tag);
        m_bytes.push_back(char(value.size()));
        m_bytes.append(value.constData(), std::size_t(value.size()));
    }
    void addInt(char tag, int value)
    {
        m_bytes.push_back(tag);
        m_bytes.push_back(4);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(char((value >> (8 * i)) & 0xFF));
    }
    const char* data() const { return m_bytes.data(); }
    short size() const { return short(m_bytes.size()); }

private:
    std::string m_bytes;
};

ParameterBlock attachParameters(const ConnectionParams& params, const char* characterSet = kCharacterSet)
{
    ParameterBlock dpb;
    dpb.addText(isc_dpb_user_name, port::toWin1252(params.user));
    if (!params.password.isEmpty())
        dpb.addText(isc_dpb_password, port::toWin1252(params.password));
    if (!params.role.isEmpty())
        dpb.addText(isc_dpb_sql_role_name, port::toWin1252(params.role));
    dpb.addText(isc_dpb_lc_ctype, characterSet);
    dpb.addInt(isc_dpb_sql_dialect, kDialect);
    // The file name is taken as UTF-8 whatever the process locale says.
    dpb.addInt(isc_dpb_utf8_filename, 1);
    return dpb;
}

// The client library and its embedded engine work under the process's character locale: they
// map the case of their settings files' names with it (under a Turkish locale "security.db"
// is no known setting, and no database opens) and turn a database's path into the file
// system's characters with it (under C or POSIX a path with accents is refused). A desktop's
// locale is whatever the clerk chose, so the process takes a UTF-8 character locale of its
// own, C.UTF-8, before its first call into the library. Only the character classes change:
// the screens, which follow the desktop's language through Qt, and every file written stay
// as they are.
void useUtf8CharacterLocale()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* name : {"C.UTF-8", "C.utf8"}) {
            if (std::setlocale(LC_CTYPE, name))
                return;
        }
    });
}

QString serverOf(const QString& database);
bool hasLinkFailure(const ISC_STATUS* status);
QString linkInterrupted(const QString& database, EngineCallWatch::Call call = EngineCallWatch::Call::Other);

// Throws for a failed attachment or creation. A file of a newer Firebird is said first; the
// embedded engine works with this process's rights: when the system refused it the lock folder
// or the file, the message says so first; what the server's administrator or disk did (a database
// shut down, a login refused...) is said first too.
void checkAttachment(const ISC_STATUS* status, const ConnectionParams& params, fb::FileAction action)
{
    if (status[0] != isc_arg_gds || status[1] == 0)
        return;
    const QString& database = params.database;
    QString opening = fb::newerFileCause(status, database);
    if (opening.isEmpty() && isEmbedded(database))
        opening = fb::accessRefusal(status, database, action);
    if (opening.isEmpty())
        opening = fb::serverEventLines(fb::serverEvent(status, fb::CallMoment::Attaching), serverOf(database),
                                       database, params.user);
    // A link that broke while the attachment was made: the server was reached, then lost.
    if (opening.isEmpty() && hasLinkFailure(status))
        opening = linkInterrupted(database);
    fb::raise(status, {}, opening);
}

std::atomic<long long> g_engineWaitMs{30000};
std::atomic<long long> g_answerWaitMs{20000};
std::atomic<int> g_engineCallsOut{0};
std::mutex g_hookMutex;
std::function<void()> g_beforeEngineCall;

std::function<void()> beforeEngineCall()
{
    std::lock_guard lock(g_hookMutex);
    return g_beforeEngineCall;
}

// An attachment or a creation, shared by the thread that makes it and the caller that waits.
struct EngineCall {
    std::mutex mutex;
    std::condition_variable cameBack;
    bool done = false;
    bool givenUp = false;
    isc_db_handle handle = 0;
    std::exception_ptr error;
};

using AttachCall = std::function<void(ISC_STATUS* status, isc_db_handle* handle)>;

// Makes `call` on a thread of its own and waits for it at most engineWait(). Returns the new
// handle, or throws the call's failure (read on its thread, while the status vector's texts
// are alive) or, when the call has not come back in time, kEngineNoAnswer. A call given up
// detaches what it attaches if it ever comes back.
isc_db_handle callWithinWait(AttachCall call, const ConnectionParams& params, fb::FileAction action)
{
    auto shared = std::make_shared<EngineCall>();
    const QString& database = params.database;
    std::thread([shared, call = std::move(call), params, action, hook = beforeEngineCall()] {
        if (hook)
            hook();
        ISC_STATUS_ARRAY status;
        isc_db_handle handle = 0;
        call(status, &handle);
        std::exception_ptr error;
        try {
            checkAttachment(status, params, action);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(shared->mutex);
        if (shared->givenUp) {
            if (handle) {
                ISC_STATUS_ARRAY ignored;
                isc_detach_database(ignored, &handle);
            }
            --g_engineCallsOut;
            return;
        }
        shared->handle = handle;
        shared->error = error;
        shared->done = true;
        shared->cameBack.notify_all();
    }).detach();

    const std::chrono::milliseconds wait = engineWait();
    std::unique_lock lock(shared->mutex);
    if (!shared->cameBack.wait_for(lock, wait, [&shared] { return shared->done; })) {
        shared->givenUp = true;
        ++g_engineCallsOut;
        const long long seconds = (wait.count() + 999) / 1000;
        throw DbError(QStringLiteral("%1 within %2 seconds\n%3")
                          .arg(engine::kEngineNoAnswer)
                          .arg(seconds)
                          .arg(database));
    }
    if (shared->error)
        std::rethrow_exception(shared->error);
    return shared->handle;
}

bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

// The server of a database's name, as the settings write it: with its port or service when they
// give one, so two servers on one host are told apart.
QString serverOf(const QString& database)
{
    return serverName(database).written;
}

// The failures that tell the link to the server is gone or was never made: no answer, a refused
// or broken connection. An attachment the server itself ended (a database shut down by its
// administrator, say) is none: the server answered (ServerEvent.h).
bool isLinkFailure(long gdsCode)
{
    switch (gdsCode) {
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_server_shutdown:
    case isc_lost_db_connection:
    case isc_conn_lost:
        return true;
    default:
        return false;
    }
}

bool hasLinkFailure(const ISC_STATUS* status)
{
    const std::vector<ISC_STATUS> codes = fb::statusItems(status).codes;
    return std::any_of(codes.begin(), codes.end(), [](ISC_STATUS code) { return isLinkFailure(long(code)); });
}

const QString kCheckNetworkAndServer = QStringLiteral(
    "Verifique a rede (a conexão deste computador com o servidor, a VPN) e o servidor do Firebird");

// What a call whose answer never came leaves to the clerk. A commit may have been made on the
// server before the link failed: it is looked at before anything is typed again.
QString afterInterruption(EngineCallWatch::Call call)
{
    if (call != EngineCallWatch::Call::Commit)
        return kCheckNetworkAndServer + QStringLiteral("; depois tente novamente.");
    return QStringLiteral(
               "A gravação pode ter sido concluída no servidor antes da interrupção: feche a janela, "
               "abra-a de novo e confira os dados antes de digitá-los outra vez.\n") +
           kCheckNetworkAndServer + u'.' + u'\n' + engine::kCommitOutcomeUnknown;
}

// The lines that open the error of a call whose link to the server of `database` broke.
QString linkInterrupted(const QString& database, EngineCallWatch::Call call)
{
    return QStringLiteral(
               "A conexão com o servidor do Firebird \"%1\" foi interrompida (base de dados %2).\n%3")
        .arg(serverOf(database), database, afterInterruption(call));
}

// The error of a call given up after `waited` without an answer from the server of `database`.
DbError stoppedAnswering(const QString& database, std::chrono::steady_clock::duration waited,
                         EngineCallWatch::Call call, const QString& sql)
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(waited + std::chrono::milliseconds(500));
    return DbError(
        QStringLiteral("O servidor do Firebird \"%1\" deixou de responder: a operação com a base de "
                       "dados %2 foi interrompida depois de %3 segundos sem resposta.\n%4\n%5")
            .arg(serverOf(database), database)
            .arg(qlonglong(seconds.count()))
            .arg(afterInterruption(call), engine::kServerStoppedAnswering),
        sql, -902, isc_net_read_err);
}

// Runs `statement` on the attachment `db` in `transaction`, with `out` for a row it selects; false
// when it failed.
bool runStatement(isc_db_handle db, isc_tr_handle* transaction, const QByteArray& statement, XSQLDA* out)
{
    ISC_STATUS_ARRAY status;
    isc_dsql_exec_immed2(status, &db, transaction, 0, statement.constData(), kDialect, nullptr, out);
    return status[0] != isc_arg_gds || status[1] == 0;
}

// Has the system watch the acknowledgements of an attachment's link (ServerLink.h): probes from
// half answerWait() without anything received, and the link given up once the server has
// acknowledged nothing for two answerWait(), as long as two tries of the watchdog. Returns that
// silence.
std::chrono::milliseconds watchLink(const ServerLink& link)
{
    const std::chrono::milliseconds wait = answerWait();
    watchAcknowledgements(link, std::chrono::duration_cast<std::chrono::seconds>(wait / 2),
                          std::chrono::duration_cast<std::chrono::seconds>(wait / 4), 2 * wait);
    return 2 * wait;
}

// What became of a fresh attachment to a server made for some work.
enum class FreshAttachment {
    NoAnswer, // the server sent nothing back within engineWait()
    Answered, // it answered, but refused the attachment for a reason of its own, or the attachment or
              // the work did not come back within engineWait()
    Done,     // the work was done (or failed on its own)
};

// Makes a fresh attachment to the server of `params` on a thread of its own, does `work` on it
// and detaches, all within engineWait(). An attachment that has not come back by then was
// answered when the server sent anything at all on its link: a server at work answers the
// connection's first exchange at once, however long the attachment itself then takes; a frozen
// server, or a network that drops its packets, sends nothing.
FreshAttachment onFreshAttachment(const ConnectionParams& params, const ParameterBlock& dpb,
                                  std::function<void(isc_db_handle)> work)
{
    const QByteArray name = params.database.toUtf8();
    auto attached = std::make_shared<std::atomic<bool>>(false);
    const ServerLink before = tcpSockets();
    try {
        callWithinWait(
            [name, dpb, work = std::move(work), attached](ISC_STATUS* status, isc_db_handle* h) {
                isc_attach_database(status, short(name.size()), name.constData(), h, dpb.size(), dpb.data());
                if (!*h)
                    return;
                *attached = true;
                work(*h);
                ISC_STATUS_ARRAY ignored;
                isc_detach_database(ignored, h);
                *h = 0;
            },
            params, fb::FileAction::Open);
    } catch (const DbError& e) {
        // The attachment left on its thread is given up by the system too once the server no
        // longer acknowledges its link (a network that dropped it as it began).
        const ServerLink link = openedSince(before, tcpSockets(), params.database);
        watchLink(link);
        const bool noAnswer = isLinkFailure(e.gdsCode()) || e.message().startsWith(engine::kEngineNoAnswer);
        const bool answered = *attached || !noAnswer || serverSentAnything(link);
        return answered ? FreshAttachment::Answered : FreshAttachment::NoAnswer;
    }
    return FreshAttachment::Done;
}

// Tries the server of `params` with a fresh attachment: false when it sent nothing back.
bool serverAnswers(const ConnectionParams& params, const ParameterBlock& dpb)
{
    return onFreshAttachment(params, dpb, [](isc_db_handle) {}) != FreshAttachment::NoAnswer;
}

// Why the server ended an attachment without saying why (a Firebird 3 server says only "connection
// shutdown", whether the administrator shut the database down, ended the attachment or changed
// its user's password): a fresh attachment meets what the next call would meet. nullopt when the
// server did not answer it, as a server that is stopping does not.
std::optional<fb::ServerEvent> endedBecause(const ConnectionParams& params, const ParameterBlock& dpb)
{
    const QByteArray name = params.database.toUtf8();
    auto seen = std::make_shared<std::atomic<int>>(-1);
    try {
        callWithinWait(
            [name, dpb, seen](ISC_STATUS* status, isc_db_handle* h) {
                isc_attach_database(status, short(name.size()), name.constData(), h, dpb.size(), dpb.data());
                if (!hasLinkFailure(status))
                    *seen = int(fb::serverEvent(status));
                if (*h) {
                    ISC_STATUS_ARRAY ignored;
                    isc_detach_database(ignored, h);
                    *h = 0;
                }
            },
            params, fb::FileAction::Open);
    } catch (const DbError&) {
        // What the attachment met is in `seen`.
    }
    if (*seen < 0)
        return std::nullopt;
    const auto event = fb::ServerEvent(seen->load());
    return event == fb::ServerEvent::None ? fb::ServerEvent::AttachmentEnded : event;
}

// Asks the server to end its attachment `id`, whose link died while no transaction's end was out
// on it: the server would otherwise keep it, with its transaction and the locks of its rows, until
// it learns that the connection is dead (hours, on a network that drops its packets), and the next
// save of those rows would wait on them. It is ended only at rest, when the monitoring tables show
// none of its statements running; else the server is left to drop it. Those tables show an
// attachment as it was when first asked about after its last call began: a statement still
// running then shows as running ever after, even once it ended, and the work of a transaction's
// end does not show at all (which is why an attachment is never ended when a commit or a rollback
// was out on it). The database's owner (or an administrator) may end any attachment; Firebird 3
// and 4 refuse it to other users, and then nothing more is done.
void endAttachmentAtRest(const ConnectionParams& params, const ParameterBlock& dpb, long long id)
{
    const QByteArray running =
        QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = %1 "
                       "AND MON$STATE = 1")
            .arg(id)
            .toLatin1();
    const QByteArray end =
        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id).toLatin1();
    onFreshAttachment(params, dpb, [running, end](isc_db_handle db) {
        // One transaction: the monitoring tables are one snapshot in it, which the end acts on.
        ISC_STATUS_ARRAY status;
        isc_tr_handle transaction = 0;
        const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait};
        isc_start_transaction(status, &transaction, 1, &db, short(sizeof tpb), tpb);
        if (status[0] == isc_arg_gds && status[1] != 0)
            return;
        std::int64_t statements = 0;
        short null = 0;
        XSQLDA* out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(1)));
        out->version = SQLDA_VERSION1;
        out->sqln = out->sqld = 1;
        out->sqlvar[0].sqltype = SQL_INT64 | 1;
        out->sqlvar[0].sqllen = sizeof statements;
        out->sqlvar[0].sqldata = reinterpret_cast<char*>(&statements);
        out->sqlvar[0].sqlind = &null;
        const bool atRest = runStatement(db, &transaction, running, out) && statements == 0;
        std::free(out);
        if (atRest && runStatement(db, &transaction, end, nullptr))
            isc_commit_transaction(status, &transaction);
        if (transaction)
            isc_rollback_transaction(status, &transaction);
    });
}

} // namespace

std::chrono::milliseconds answerWait()
{
    return std::chrono::milliseconds(g_answerWaitMs.load());
}

void setAnswerWait(std::chrono::milliseconds wait)
{
    g_answerWaitMs = wait.count();
}

std::chrono::milliseconds engineWait()
{
    return std::chrono::milliseconds(g_engineWaitMs.load());
}

void setEngineWait(std::chrono::milliseconds wait)
{
    g_engineWaitMs = wait.count();
}

int engineCallsOut()
{
    return g_engineCallsOut.load();
}

void endAtOnceIfEngineCallsOut(int status)
{
    if (engineCallsOut() == 0)
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}

void setBeforeEngineCall(std::function<void()> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_beforeEngineCall = std::move(hook);
}

struct Connection::Impl {
    isc_db_handle handle = 0;
    int activeTransactions = 0;
    ConnectionParams params;
    StatementHook statementHook;
    QString serverVersion;
    // The attachment to the server is gone: nothing more is sent on it.
    bool lost = false;
    // The attachment's texts are UTF8 (a database made in Unicode), else WIN1252.
    bool unicode = false;

    // The watch of the calls to a server. A call marks its start and its end in `callOut` alone
    // and wakes no one: a fetched row costs two writes of memory, and the watchdog looks at the
    // mark on its own clock.
    bool watched = false; // an attachment to a server (the embedded engine is not watched)
    // 0 while no call is out; else the call's mark: the steady clock's nanoseconds at its start,
    // times two, plus one once the watchdog gave the call up.
    std::atomic<std::uint64_t> callOut{0};
    std::uint64_t lastMark = 0; // the calling thread's, so that every call's mark is its own
    std::atomic<isc_db_handle> watchedHandle{0};
    std::atomic<long long> attachmentId{0}; // the server's number of the attachment (0: not known)
    ServerLink link; // the attachment's sockets, which the system watches (calling thread's)
    std::chrono::milliseconds linkTimeout{0}; // the silence after which the system gives the link up
    // Shared with the watchdog thread under `mutex`.
    std::mutex mutex;
    std::condition_variable wake;
    std::thread watchdog;
    bool stopping = false;
    ParameterBlock probe;         // the attachment that tries the server
    std::vector<long long> toEnd; // attachments whose link died, to be ended at rest

    std::uint64_t markCallStart();
    // Ends the call that is out: its mark when the watchdog gave it up, else 0.
    std::uint64_t markCallEnd();
    // The attachment's link died while a call other than a transaction's end was out on it: the
    // watchdog asks the server to end the attachment once it is at rest.
    void endAtRest();
    // Finds the sockets of the attachment just made to a server, from this process's TCP sockets
    // `before` it, and has the system watch them.
    void findLink(const ServerLink& before, const QString& database);
    void watch();
    void startWatchdog();
};

std::uint64_t Connection::Impl::markCallStart()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto nanoseconds = std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    lastMark = std::max(nanoseconds * 2, lastMark + 2);
    callOut.store(lastMark, std::memory_order_release);
    return lastMark;
}

std::uint64_t Connection::Impl::markCallEnd()
{
    const std::uint64_t mark = callOut.exchange(0, std::memory_order_acq_rel);
    if ((mark & 1) == 0)
        return 0;
    // The watchdog cuts the attachment under the mutex: once it is free, nothing more of the
    // cut is under way.
    {
        std::lock_guard lock(mutex);
        lost = true;
    }
    // The watchdog waits for the call to be back before it opens a socket again.
    wake.notify_all();
    return mark;
}

void Connection::Impl::endAtRest()
{
    const long long id = attachmentId.load();
    if (id <= 0)
        return;
    {
        std::lock_guard lock(mutex);
        toEnd.push_back(id);
    }
    wake.notify_all();
}

namespace {

std::chrono::steady_clock::time_point startOf(std::uint64_t mark)
{
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(mark / 2));
}

} // namespace

void Connection::Impl::findLink(const ServerLink& before, const QString& database)
{
    link.clear();
    if (isEmbedded(database))
        return;
    link = openedSince(before, tcpSockets(), database);
    linkTimeout = watchLink(link);
}

// The watchdog of a connection to a server. It has two ways of telling that a call will never
// come back, neither of which a server at work on the call ever shows:
// - The attachment's own link (watchLink): a server's system acknowledges what it is sent at
//   once, however long the server works on the call (a long commit, a long statement, a wait on
//   another connection's lock), whereas a link that a firewall or a NAT forgot, a server host that
//   is down or a network that drops the packets acknowledge nothing. After two answerWait()
//   without an acknowledgement, of the call's request or of a keepalive probe, the system gives the
//   link up and the call comes back with a broken link (EngineCallWatch::check).
// - A frozen server, whose system still acknowledges: once a call has been out for answerWait(),
//   and again after each further answerWait() while it is out, the watchdog tries the server with a
//   fresh attachment. When the server sends nothing back on it within engineWait(), the call is
//   given up (fb_cancel_operation with fb_cancel_abort closes its socket). A server that answers,
//   even slowly, keeps the call.
// It also ends, at rest, the attachment that the server keeps for a link that died
// (endAttachmentAtRest). Embedded attachments are not watched.
void Connection::Impl::watch()
{
    std::unique_lock lock(mutex);
    std::uint64_t tried = 0; // the call the server was last tried for, and when
    std::chrono::steady_clock::time_point triedAt;
    while (!stopping) {
        const std::uint64_t mark = callOut.load(std::memory_order_acquire);
        const auto now = std::chrono::steady_clock::now();
        // The client library closes an aborted call's socket while the call may still be on its
        // way out: a socket opened meanwhile could take the closed one's number, and the call
        // would wait on it for ever. So no attachment is made until the call is back.
        const bool aborting = (mark & 1) != 0;
        if (!toEnd.empty() && !aborting) {
            const ConnectionParams server = params;
            const ParameterBlock dpb = probe;
            const std::vector<long long> ids = std::exchange(toEnd, {});
            lock.unlock();
            for (const long long id : ids)
                endAttachmentAtRest(server, dpb, id);
            lock.lock();
            continue;
        }
        if (mark == 0 || aborting) {
            // Looks again after answerWait() at most: a call's start wakes no one.
            wake.wait_for(lock, answerWait());
            continue;
        }
        if (mark != tried) {
            tried = mark;
            triedAt = startOf(mark);
        }
        const auto due = triedAt + answerWait();
        if (now < due) {
            wake.wait_until(lock, due);
            continue;
        }
        const ConnectionParams server = params;
        const ParameterBlock dpb = probe;
        lock.unlock();
        const bool answered = serverAnswers(server, dpb);
        lock.lock();
        triedAt = std::chrono::steady_clock::now();
        std::uint64_t out = mark;
        if (stopping || answered || !callOut.compare_exchange_strong(out, mark | 1))
            continue;
        // A remote attachment's abort closes its socket: the call waiting on it comes back.
        ISC_STATUS_ARRAY status;
        isc_db_handle cut = watchedHandle.load();
        fb_cancel_operation(status, &cut, fb_cancel_abort);
    }
}

void Connection::Impl::startWatchdog()
{
    if (!watchdog.joinable())
        watchdog = std::thread([this] { watch(); });
}

Connection::Connection() : m_impl(std::make_unique<Impl>())
{
}

Connection::~Connection()
{
    if (m_impl->watchdog.joinable()) {
        {
            std::lock_guard lock(m_impl->mutex);
            m_impl->stopping = true;
        }
        m_impl->wake.notify_all();
        m_impl->watchdog.join();
    }
    if (m_impl->handle) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_impl->handle);
    }
}

EngineCallWatch::EngineCallWatch(Connection& connection, Call call) : m_connection(connection), m_call(call)
{
    Connection::Impl& d = *connection.m_impl;
    if (d.watched)
        m_mark = d.markCallStart();
}

EngineCallWatch::~EngineCallWatch()
{
    end();
}

std::uint64_t EngineCallWatch::finish()
{
    if (m_mark == 0)
        return 0;
    m_mark = 0;
    return m_connection.m_impl->markCallEnd();
}

void EngineCallWatch::end()
{
    finish();
}

void EngineCallWatch::check(const ISC_STATUS* status, const QString& sql)
{
    Connection::Impl& d = *m_connection.m_impl;
    const std::uint64_t started = m_mark;
    const std::uint64_t givenUp = finish();
    const QString& database = d.params.database;
    if (givenUp)
        throw stoppedAnswering(database, std::chrono::steady_clock::now() - startOf(givenUp), m_call, sql);
    if (status[0] != isc_arg_gds || status[1] == 0)
        return;
    if (d.watched && hasLinkFailure(status)) {
        d.lost = true;
        // The system gave the link up because the server acknowledged nothing for linkTimeout: the
        // server may still have the attachment, waiting for a client that no longer hears it.
        if (acknowledgementsStopped(d.link)) {
            if (m_call == Call::Other)
                d.endAtRest();
            const auto waited = std::chrono::steady_clock::now() - startOf(started);
            throw stoppedAnswering(
                database, std::max<std::chrono::steady_clock::duration>(waited, d.linkTimeout), m_call, sql);
        }
        fb::raise(status, sql, linkInterrupted(database, m_call));
    }
    fb::ServerEvent event = fb::serverEvent(status);
    if (event == fb::ServerEvent::DatabaseShutDown || event == fb::ServerEvent::AttachmentEnded ||
        event == fb::ServerEvent::EngineShutDown) {
        // The attachment is gone: the next transaction attaches again.
        d.lost = true;
        if (event == fb::ServerEvent::AttachmentEnded) {
            ConnectionParams params;
            ParameterBlock dpb;
            {
                std::lock_guard lock(d.mutex);
                params = d.params;
                dpb = d.probe;
            }
            // A connection that created its database has no attachment's parameters to try with.
            if (dpb.size() > 1)
                event = endedBecause(params, dpb).value_or(fb::ServerEvent::EngineShutDown);
        }
        // A server that is stopping is a server out of reach, as a broken link is.
        if (event == fb::ServerEvent::EngineShutDown)
            fb::raise(status, sql, linkInterrupted(database, m_call));
    }
    fb::raise(status, sql, fb::serverEventLines(event, serverOf(database), database, d.params.user));
}

void Connection::open(const ConnectionParams& params)
{
    attach(params, false);
    // NONE, WIN1252 and ISO8859_1 databases are read through WIN1252, as ever; a database made in
    // Unicode is attached again in UTF8, or the engine would refuse every fetch of a text that
    // WIN1252 lacks, wherever the row and whatever it was read for.
    if (databaseIsUnicode())
        attach(params, true);
}

bool Connection::databaseIsUnicode()
{
    Transaction transaction(*this, Transaction::Mode::ReadOnly);
    bool unicode = false;
    {
        Query query(transaction, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
        query.execute();
        if (query.next()) {
            const QString name = query.value(0).toString();
            unicode = name == u"UTF8" || name == u"UNICODE_FSS";
        }
    }
    transaction.commit();
    return unicode;
}

void Connection::attach(const ConnectionParams& params, bool unicode)
{
    close();
    if (params.database.trimmed().isEmpty())
        throw DbError(QStringLiteral("No database name given"));
    useUtf8CharacterLocale();
    ParameterBlock dpb = attachParameters(params, unicode ? kUnicodeCharacterSet : kCharacterSet);
    if (isEmbedded(params.database)) {
        prepareEmbeddedEngine();
        dpb.addText(isc_dpb_config, kEmbeddedConfig);
    }
    const QByteArray name = params.database.toUtf8();
    const ServerLink before = isEmbedded(params.database) ? ServerLink() : tcpSockets();
    m_impl->handle = callWithinWait(
        [name, dpb](ISC_STATUS* status, isc_db_handle* handle) {
            isc_attach_database(status, short(name.size()), name.constData(), handle, dpb.size(), dpb.data());
        },
        params, fb::FileAction::Open);
    m_impl->findLink(before, params.database);
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->params = params;
        m_impl->probe = dpb;
    }
    m_impl->lost = false;
    m_impl->unicode = unicode;
    m_impl->serverVersion.clear();
    m_impl->watched = !isEmbedded(params.database);
    m_impl->watchedHandle = m_impl->handle;
    m_impl->attachmentId = 0;
    if (!m_impl->watched)
        return;
    m_impl->startWatchdog();
    try {
        askServer();
    } catch (...) {
        close();
        throw;
    }
}

// The server's version and its number of the attachment (for the watchdog's questions), in one
// request. A server of Firebird 4 or newer has the types it added bound to those of Firebird 3,
// which this program's client knows; an older server is asked nothing more.
void Connection::askServer()
{
    const char items[] = {isc_info_firebird_version, isc_info_attachment_id, isc_info_end};
    char buffer[512] = {};
    ISC_STATUS_ARRAY status;
    {
        EngineCallWatch call(*this);
        isc_database_info(status, &m_impl->handle, short(sizeof items), items, short(sizeof buffer), buffer);
        call.check(status);
    }
    // Each item: its tag, its length (2 bytes), its bytes. The version's bytes are the count of
    // texts, then each text's length (1 byte) and bytes.
    for (int at = 0; at + 3 <= int(sizeof buffer) && buffer[at] != isc_info_end;) {
        const char item = buffer[at];
        const int length = int(isc_vax_integer(buffer + at + 1, 2));
        const char* data = buffer + at + 3;
        if (length < 0 || at + 3 + length > int(sizeof buffer))
            break;
        if (item == isc_info_firebird_version && length >= 2 && data[0] > 0) {
            const int textLength = std::min(static_cast<unsigned char>(data[1]) + 0, length - 2);
            m_impl->serverVersion = QString::fromLatin1(data + 2, textLength);
        } else if (item == isc_info_attachment_id && length > 0 && length <= 8) {
            m_impl->attachmentId =
                isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(data), short(length));
        }
        at += 3 + length;
    }
    const QStringList statements = legacyBindStatements(m_impl->serverVersion);
    if (statements.isEmpty())
        return;
    Transaction transaction(*this);
    for (const QString& statement : statements) {
        const QByteArray text = statement.toLatin1();
        EngineCallWatch call(*this);
        isc_dsql_execute_immediate(status, &m_impl->handle, static_cast<isc_tr_handle*>(transaction.handle()), 0,
                                   text.constData(), kDialect, nullptr);
        call.check(status, statement);
    }
    transaction.commit();
}

QString Connection::serverVersion() const
{
    return m_impl->serverVersion;
}

void Connection::create(const ConnectionParams& params)
{
    close();
    if (params.database.trimmed().isEmpty())
        throw DbError(QStringLiteral("No database name given"));
    useUtf8CharacterLocale();
    if (isEmbedded(params.database))
        prepareEmbeddedEngine();
    ParameterBlock dpb = attachParameters(params);
    dpb.addInt(isc_dpb_page_size, kPageSize);
    dpb.addText(isc_dpb_set_db_charset, kCharacterSet);
    if (!params.forcedWrites)
        dpb.addInt(isc_dpb_force_write, 0);
    const QByteArray name = params.database.toUtf8();
    const ServerLink before = isEmbedded(params.database) ? ServerLink() : tcpSockets();
    m_impl->handle = callWithinWait(
        [name, dpb](ISC_STATUS* status, isc_db_handle* handle) {
            isc_create_database(status, short(name.size()), name.constData(), handle, dpb.size(), dpb.data(), 0);
        },
        params, fb::FileAction::Create);
    m_impl->findLink(before, params.database);
    std::lock_guard lock(m_impl->mutex);
    m_impl->params = params;
    m_impl->lost = false;
    m_impl->unicode = false;
    m_impl->serverVersion.clear();
    m_impl->watched = !isEmbedded(params.database);
    m_impl->watchedHandle = m_impl->handle;
    m_impl->attachmentId = 0;
}

void Connection::close()
{
    if (!m_impl->handle)
        return;
    if (m_impl->activeTransactions > 0)
        throw DbError(QStringLiteral("cannot disconnect database with open transactions (%1 active)")
                          .arg(m_impl->activeTransactions),
                      {}, -901, isc_open_trans);
    // A lost attachment's link is closed: its detach fails at once, and releases what the client
    // library keeps of it.
    ISC_STATUS_ARRAY status;
    {
        EngineCallWatch call(*this);
        isc_detach_database(status, &m_impl->handle);
    }
    // A failed detach (lost server) leaves nothing usable either.
    m_impl->handle = 0;
    m_impl->watchedHandle = 0;
    m_impl->attachmentId = 0;
    m_impl->link.clear();
    m_impl->lost = false;
}

void Connection::transactionStarted()
{
    ++m_impl->activeTransactions;
}

void Connection::transactionEnded()
{
    --m_impl->activeTransactions;
}

bool Connection::isOpen() const
{
    return m_impl->handle != 0 && !m_impl->lost;
}

bool Connection::attachmentLost() const
{
    return m_impl->lost;
}

const ConnectionParams& Connection::params() const
{
    return m_impl->params;
}

bool Connection::unicodeTexts() const
{
    return m_impl->unicode;
}

QByteArray Connection::encodeText(QStringView text) const
{
    return m_impl->unicode ? text.toUtf8() : port::toWin1252(text);
}

QString Connection::decodeText(QByteArrayView bytes) const
{
    if (!m_impl->unicode)
        return port::fromWin1252(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // Bytes of a column of NONE that another program wrote in its own code page.
    return utf8.hasError() ? port::fromWin1252(bytes) : text;
}

void Connection::executeImmediate(const QString& sql)
{
    Transaction transaction(*this);
    const QByteArray text = encodeText(sql);
    if (m_impl->statementHook)
        m_impl->statementHook(sql, {});
    ISC_STATUS_ARRAY status;
    EngineCallWatch call(*this);
    isc_dsql_execute_immediate(status, &m_impl->handle, static_cast<isc_tr_handle*>(transaction.handle()), 0,
                               text.constData(), kDialect, nullptr);
    call.check(status, sql);
    transaction.commit();
}

void Connection::setStatementHook(StatementHook hook)
{
    m_impl->statementHook = std::move(hook);
}

const Connection::StatementHook& Connection::statementHook() const
{
    return m_impl->statementHook;
}

std::int64_t Connection::generatorValue(const QString& generator, std::int64_t increment)
{
    // A generator's name cannot be a parameter: accept plain identifiers only.
    if (!isPlainIdentifier(generator))
        throw DbError(QStringLiteral("Invalid generator name\n%1").arg(generator));
    Transaction transaction(*this);
    std::int64_t value = 0;
    {
        Query query(transaction,
                    QStringLiteral("SELECT GEN_ID(%1, CAST(? AS BIGINT)) FROM RDB$DATABASE").arg(generator));
        query.bind(0, Value(increment));
        query.execute();
        if (!query.next())
            throw DbError(QStringLiteral("Generator returned no value"), query.sql());
        value = query.value(0).toInt();
    }
    transaction.commit();
    return value;
}

void* Connection::handle()
{
    Impl& d = *m_impl;
    if (d.watched && !d.lost && d.activeTransactions == 0 && d.handle && acknowledgementsStopped(d.link)) {
        // The system gave the link up while nothing was out on it (a NAT or a firewall forgot it
        // while the program stood idle): nothing was lost, and it is replaced without a word. The
        // server may still keep the attachment, waiting for a client that no longer hears it: it is
        // asked to end it at rest.
        d.lost = true;
        d.endAtRest();
    }
    if (m_impl->lost && m_impl->activeTransactions == 0) {
        // Until the server lets it attach again (a database reopened by its administrator, a
        // server back), every call tries again.
        try {
            open(ConnectionParams(m_impl->params));
        } catch (const DbError&) {
            m_impl->lost = true;
            throw;
        }
    }
    if (m_impl->lost) {
        throw DbError(linkInterrupted(m_impl->params.database) + u'\n' + engine::kConnectionLost, {}, -902,
                      isc_conn_lost);
    }
    if (!m_impl->handle)
        throw DbError(QStringLiteral("Database connection is not open"));
    return &m_impl->handle;
}

} // namespace db
