#include "db/ServerEvent.h"

#include <cerrno>

#include "db/EngineTexts.h"
#include "db/FbStatus.h"

namespace db::fb {

namespace {

// Firebird 4's reasons for an attachment's shutdown, which follow isc_att_shutdown; this
// program's client has no texts for them.
constexpr ISC_STATUS kShutKilled = 335545130;   // ended by the administrator
constexpr ISC_STATUS kShutIdle = 335545131;     // idle for longer than the server allows
constexpr ISC_STATUS kShutDatabase = 335545132; // the database shut down
constexpr ISC_STATUS kShutEngine = 335545133;   // the server stopping

} // namespace

ServerEvent serverEvent(const ISC_STATUS* status)
{
    if (status[0] != isc_arg_gds || status[1] == 0)
        return ServerEvent::None;
    const StatusItems c = statusItems(status);
    const bool noSpace = c.hasSystemError(ENOSPC) || c.hasSystemError(EDQUOT);
    if (c.has(isc_login) || c.has(isc_login_error))
        return ServerEvent::LoginRefused;
    // The mapping cache is read from the database at attachment: while it is shut down that read
    // fails first.
    if (c.has(isc_shutdown) || c.has(isc_shutinprog) || c.has(kShutDatabase) || c.has(isc_map_load))
        return ServerEvent::DatabaseShutDown;
    if (c.has(kShutEngine))
        return ServerEvent::EngineShutDown;
    if (c.has(kShutKilled) || c.has(kShutIdle) || c.has(isc_att_shutdown))
        return ServerEvent::AttachmentEnded;
    if (c.has(isc_read_only_database))
        return ServerEvent::ReadOnly;
    if (c.has(isc_io_error) && noSpace)
        return ServerEvent::DiskFull;
    if (c.has(isc_io_error) && (c.has(isc_io_write_err) || c.has(isc_io_read_err)))
        return ServerEvent::DiskFailed;
    if (c.has(isc_max_att_exceeded))
        return ServerEvent::TooManyAttachments;
    if (c.has(isc_transliteration_failed))
        return ServerEvent::CharacterSet;
    return ServerEvent::None;
}

namespace {

// Who a text names first: the server (or the Firebird of this computer), its administrator, or
// neither.
enum class Subject { None, Firebird, Administrator };

struct Wording {
    ServerEvent event;
    Subject subject;
    // {database}, {user} and {where} stand for the database, the user and where the database is.
    const char16_t* text;
    QLatin1StringView ours;
};

constexpr Wording kWordings[] = {
    {.event = ServerEvent::DatabaseShutDown,
     .subject = Subject::Administrator,
     .text = u" fechou a base de dados {database} (para manutenção, ou enquanto a restaura de uma cópia).\n"
             u"Nada da operação interrompida foi gravado. Tente novamente quando o administrador reabrir a base "
             u"de dados.",
     .ours = engine::kDatabaseShutDown},
    {.event = ServerEvent::AttachmentEnded,
     .subject = Subject::Administrator,
     .text = u" encerrou a conexão deste programa com a base de dados {database}.\nNada da operação "
             u"interrompida foi gravado. Tente novamente: o programa se conecta outra vez.",
     .ours = engine::kAttachmentEnded},
    {.event = ServerEvent::LoginRefused,
     .subject = Subject::Firebird,
     .text = u" recusou o usuário \"{user}\" ou a senha com que o programa entra na base de dados {database}.",
     .ours = engine::kLoginRefused},
    {.event = ServerEvent::ReadOnly,
     .subject = Subject::None,
     .text = u"A base de dados {database} está somente para leitura {where}: nada foi gravado.\nPeça ao "
             u"administrador do servidor para liberar a gravação na base de dados; depois tente novamente.",
     .ours = engine::kDatabaseReadOnly},
    {.event = ServerEvent::DiskFull,
     .subject = Subject::Firebird,
     .text = u" não conseguiu gravar na base de dados {database}: o disco do servidor está cheio.\nNada foi "
             u"gravado. Peça ao administrador do servidor para liberar espaço no disco; depois tente novamente.",
     .ours = engine::kServerFileFailed},
    {.event = ServerEvent::DiskFailed,
     .subject = Subject::Firebird,
     .text = u" não conseguiu gravar ou ler o arquivo da base de dados {database}: o disco do servidor "
             u"falhou.\nNada foi gravado. Peça ao administrador do servidor para verificar o disco e a base de "
             u"dados; depois tente novamente.",
     .ours = engine::kServerFileFailed},
    {.event = ServerEvent::TooManyAttachments,
     .subject = Subject::Firebird,
     .text = u" recusou a conexão com a base de dados {database}: o limite de conexões foi atingido.\nTente "
             u"novamente quando outros usuários saírem do sistema, ou peça ao administrador do servidor para "
             u"aumentar o limite.",
     .ours = engine::kTooManyAttachments},
    {.event = ServerEvent::CharacterSet,
     .subject = Subject::None,
     .text = u"Um texto tem um caractere que o conjunto de caracteres da base de dados {database} não comporta, "
             u"ou que o programa (Windows-1252) não comporta.\nTroque esse caractere (aspas, travessões ou "
             u"símbolos copiados de outro programa, por exemplo) e tente novamente.",
     .ours = engine::kCharacterSetCannotHold},
};

} // namespace

QString serverEventLines(ServerEvent event, const QString& server, const QString& database, const QString& user)
{
    for (const Wording& w : kWordings) {
        if (w.event != event)
            continue;
        QString lines;
        if (w.subject == Subject::Firebird)
            lines = server.isEmpty() ? QStringLiteral("O Firebird deste computador")
                                     : QStringLiteral("O servidor do Firebird \"%1\"").arg(server);
        else if (w.subject == Subject::Administrator)
            lines = server.isEmpty() ? QStringLiteral("O administrador do Firebird")
                                     : QStringLiteral("O administrador do servidor do Firebird \"%1\"").arg(server);
        const QString where = server.isEmpty() ? QStringLiteral("neste computador")
                                               : QStringLiteral("no servidor do Firebird \"%1\"").arg(server);
        lines += QString::fromUtf16(w.text)
                     .replace(QStringLiteral("{database}"), database)
                     .replace(QStringLiteral("{user}"), user)
                     .replace(QStringLiteral("{where}"), where);
        return lines + u'\n' + w.ours;
    }
    // None, and a server that is stopping: told by the caller as a failure of the link.
    return {};
}

} // namespace db::fb
