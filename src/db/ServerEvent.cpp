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

namespace {

// A file the server could not open at an attachment, by what its system said.
ServerEvent fileEvent(const StatusItems& c)
{
    if (c.has(isc_conf_access_denied))
        return ServerEvent::DatabaseForbidden;
    if (c.has(isc_bad_db_format) || c.hasSystemError(EISDIR))
        return ServerEvent::NotADatabase;
    if (!c.has(isc_io_error))
        return ServerEvent::None;
    if (c.has(isc_io_open_err))
        return c.hasSystemError(ENOENT) || c.hasSystemError(ENOTDIR) ? ServerEvent::DatabaseNotFound
                                                                     : ServerEvent::DatabaseNotOpened;
    // A file shorter than a database's header: "File size is less than expected".
    if (c.has(isc_random) && !c.has(isc_io_write_err))
        return ServerEvent::NotADatabase;
    return ServerEvent::None;
}

// A server out of reach at an attachment.
ServerEvent networkEvent(const StatusItems& c)
{
    if (!c.has(isc_network_error))
        return ServerEvent::None;
    if (c.has(isc_net_lookup_err) || c.has(isc_host_unknown))
        return ServerEvent::HostUnknown;
    if (c.has(isc_net_connect_err) || c.has(isc_net_connect_listen_err))
        return ServerEvent::ServerUnreachable;
    return ServerEvent::None;
}

} // namespace

ServerEvent serverEvent(const ISC_STATUS* status, CallMoment moment)
{
    if (status[0] != isc_arg_gds || status[1] == 0)
        return ServerEvent::None;
    const StatusItems c = statusItems(status);
    if (moment == CallMoment::Attaching) {
        if (const ServerEvent e = networkEvent(c); e != ServerEvent::None)
            return e;
        if (const ServerEvent e = fileEvent(c); e != ServerEvent::None)
            return e;
    }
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
    if (c.has(isc_io_error)) {
        // A server sends its system's error as text (isc_arg_interpreted), the embedded engine as
        // a code: either names a full disk.
        if (c.hasSystemError(ENOSPC) || c.hasSystemError(EDQUOT))
            return ServerEvent::DiskFull;
        if (c.hasSystemError(EIO))
            return ServerEvent::DiskFailed;
        if (c.has(isc_io_write_err) || c.has(isc_io_read_err))
            return ServerEvent::DiskTrouble;
    }
    if (c.has(isc_max_att_exceeded))
        return ServerEvent::TooManyAttachments;
    if (c.has(isc_transliteration_failed))
        return ServerEvent::CharacterSet;
    // Firebird words an update of a row that another transaction changed or holds as "deadlock",
    // then "update conflicts with concurrent update": not a fault, another clerk at work.
    // A change of the schema that meets a table in use says so too: that is no row's.
    const bool rowConflict =
        c.has(isc_deadlock) || c.has(isc_update_conflict) || c.has(isc_lock_conflict) || c.has(isc_lock_timeout);
    if (rowConflict && !c.has(isc_no_meta_update))
        return ServerEvent::RowInUse;
    return ServerEvent::None;
}

namespace {

// Who a text names first: the server (or the Firebird of this computer), its administrator, or
// neither.
enum class Subject { None, Firebird, Administrator };

struct Wording {
    ServerEvent event;
    Subject subject;
    // {database}, {path}, {server}, {user} and {where} stand for the database, its path, the server, the
    // user and where the database is.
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
    {.event = ServerEvent::DiskTrouble,
     .subject = Subject::Firebird,
     .text = u" não conseguiu gravar ou ler o arquivo da base de dados {database}: o disco do servidor pode "
             u"estar cheio ou com defeito.\nNada foi gravado. Peça ao administrador do servidor para verificar "
             u"o espaço livre e o disco do servidor e a base de dados; depois tente novamente.",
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
    {.event = ServerEvent::RowInUse,
     .subject = Subject::None,
     .text = u"Acesso ao registro foi negado.\n\nO mesmo esta em uso por outro usuário.\n\nVerifique, ou "
             u"tente mais tarde.",
     .ours = engine::kRowInUse},
    {.event = ServerEvent::ServerUnreachable,
     .subject = Subject::Firebird,
     .text = u" não aceitou a conexão com a base de dados {database}: nenhum servidor do Firebird atende nesse "
             u"endereço e nessa porta (o serviço do Firebird está parado, ou um firewall ou a rede impede a "
             u"conexão).\nVerifique o nome e a porta do servidor e a conexão deste computador com ele (a rede, a "
             u"VPN), e peça ao responsável pelo servidor para verificar o serviço do Firebird; depois tente "
             u"novamente.",
     .ours = engine::kServerUnreachable},
    {.event = ServerEvent::HostUnknown,
     .subject = Subject::None,
     .text = u"O nome do servidor do Firebird \"{server}\" não foi encontrado: este computador não sabe a que "
             u"endereço ele corresponde (o nome está errado, ou o servidor de nomes da rede não respondeu).\n"
             u"Verifique o nome do servidor e a conexão deste computador com a rede (a VPN); depois tente "
             u"novamente.",
     .ours = engine::kHostUnknown},
    {.event = ServerEvent::DatabaseNotFound,
     .subject = Subject::Firebird,
     .text = u" não encontrou a base de dados \"{path}\": não há arquivo nesse caminho.\nVerifique "
             u"o caminho da base de dados (a pasta e o nome do arquivo, com maiúsculas e minúsculas) e se o "
             u"arquivo não foi movido ou renomeado; depois tente novamente.",
     .ours = engine::kDatabaseNotFound},
    {.event = ServerEvent::DatabaseNotOpened,
     .subject = Subject::Firebird,
     .text = u" não conseguiu abrir o arquivo da base de dados \"{path}\": o arquivo existe, mas o "
             u"Firebird não tem permissão para abri-lo.\nPeça ao administrador do servidor para dar ao Firebird "
             u"acesso ao arquivo; depois tente novamente.",
     .ours = engine::kDatabaseNotFound},
    {.event = ServerEvent::NotADatabase,
     .subject = Subject::None,
     .text = u"O arquivo \"{path}\" {where} não é uma base de dados do Firebird.\nVerifique o caminho da "
             u"base de dados (a pasta e o nome do arquivo); depois tente novamente.",
     .ours = engine::kDatabaseNotFound},
    {.event = ServerEvent::DatabaseForbidden,
     .subject = Subject::Administrator,
     .text = u" não permite abrir bases de dados no caminho \"{path}\" (a configuração DatabaseAccess do "
             u"servidor).\nVerifique o caminho da base de dados, ou peça ao administrador do servidor para "
             u"permitir essa pasta; depois tente novamente.",
     .ours = engine::kDatabaseNotFound},
};

// The database's path, without the server that opens it.
QString pathOf(const QString& database, const QString& server)
{
    if (!server.isEmpty() && database.startsWith(server + u':'))
        return database.mid(server.size() + 1);
    return database;
}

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
                     .replace(QStringLiteral("{path}"), pathOf(database, server))
                     .replace(QStringLiteral("{server}"), server)
                     .replace(QStringLiteral("{user}"), user)
                     .replace(QStringLiteral("{where}"), where);
        return lines + u'\n' + w.ours;
    }
    // None, and a server that is stopping: told by the caller as a failure of the link.
    return {};
}

} // namespace db::fb
