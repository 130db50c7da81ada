#include "db/ServerEvent.h"

#include <cerrno>

#include "db/EngineTexts.h"

namespace db::fb {

namespace {

// Firebird 4's reasons for an attachment's shutdown, which follow isc_att_shutdown; this
// program's client has no texts for them.
constexpr ISC_STATUS kShutKilled = 335545130;   // ended by the administrator
constexpr ISC_STATUS kShutIdle = 335545131;     // idle for longer than the server allows
constexpr ISC_STATUS kShutDatabase = 335545132; // the database shut down
constexpr ISC_STATUS kShutEngine = 335545133;   // the server stopping

struct Codes {
    bool has(ISC_STATUS code) const
    {
        for (int i = 0; i < count; ++i)
            if (codes[i] == code)
                return true;
        return false;
    }
    ISC_STATUS codes[ISC_STATUS_LENGTH / 2] = {};
    int count = 0;
    bool noSpace = false; // the system said ENOSPC or EDQUOT
};

Codes codesOf(const ISC_STATUS* status)
{
    Codes c;
    const ISC_STATUS* end = status + ISC_STATUS_LENGTH;
    for (const ISC_STATUS* item = status; item + 1 < end && *item != isc_arg_end;) {
        if (*item == isc_arg_gds && c.count < int(std::size(c.codes)))
            c.codes[c.count++] = item[1];
        else if (*item == isc_arg_unix)
            c.noSpace = c.noSpace || item[1] == ENOSPC || item[1] == EDQUOT;
        item += *item == isc_arg_cstring ? 3 : 2;
    }
    return c;
}

} // namespace

ServerEvent serverEvent(const ISC_STATUS* status)
{
    if (status[0] != isc_arg_gds || status[1] == 0)
        return ServerEvent::None;
    const Codes c = codesOf(status);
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
    if (c.has(isc_io_error) && c.noSpace)
        return ServerEvent::DiskFull;
    if (c.has(isc_io_error) && (c.has(isc_io_write_err) || c.has(isc_io_read_err)))
        return ServerEvent::DiskFailed;
    if (c.has(isc_max_att_exceeded))
        return ServerEvent::TooManyAttachments;
    if (c.has(isc_transliteration_failed))
        return ServerEvent::CharacterSet;
    return ServerEvent::None;
}

QString serverEventLines(ServerEvent event, const QString& server, const QString& database, const QString& user)
{
    const QString firebird = server.isEmpty() ? QStringLiteral("O Firebird deste computador")
                                              : QStringLiteral("O servidor do Firebird \"%1\"").arg(server);
    const QString administrator = server.isEmpty()
                                      ? QStringLiteral("O administrador do Firebird")
                                      : QStringLiteral("O administrador do servidor do Firebird \"%1\"").arg(server);
    const QString nothingStored = QStringLiteral("Nada da operação interrompida foi gravado.");
    QString lines;
    QLatin1StringView ours;
    switch (event) {
    case ServerEvent::None:
    case ServerEvent::EngineShutDown:
        return {};
    case ServerEvent::DatabaseShutDown:
        lines = administrator +
                QStringLiteral(" fechou a base de dados %1 (para manutenção, ou enquanto a restaura de uma "
                               "cópia).\n%2 Tente novamente quando o administrador reabrir a base de dados.")
                    .arg(database, nothingStored);
        ours = engine::kDatabaseShutDown;
        break;
    case ServerEvent::AttachmentEnded:
        lines = administrator + QStringLiteral(" encerrou a conexão deste programa com a base de dados %1.\n%2 "
                                               "Tente novamente: o programa se conecta outra vez.")
                                    .arg(database, nothingStored);
        ours = engine::kAttachmentEnded;
        break;
    case ServerEvent::LoginRefused:
        lines = firebird + QStringLiteral(" recusou o usuário \"%1\" ou a senha com que o programa entra na base "
                                          "de dados %2.")
                               .arg(user, database);
        ours = engine::kLoginRefused;
        break;
    case ServerEvent::ReadOnly:
        lines = QStringLiteral("A base de dados %1 está somente para leitura %2: nada foi gravado.\nPeça ao "
                               "administrador do servidor para liberar a gravação na base de dados; depois "
                               "tente novamente.")
                    .arg(database, server.isEmpty() ? QStringLiteral("neste computador")
                                                    : QStringLiteral("no servidor do Firebird \"%1\"").arg(server));
        ours = engine::kDatabaseReadOnly;
        break;
    case ServerEvent::DiskFull:
        lines = firebird + QStringLiteral(" não conseguiu gravar na base de dados %1: o disco do servidor está "
                                          "cheio.\nNada foi gravado. Peça ao administrador do servidor para "
                                          "liberar espaço no disco; depois tente novamente.")
                               .arg(database);
        ours = engine::kServerFileFailed;
        break;
    case ServerEvent::DiskFailed:
        lines = firebird + QStringLiteral(" não conseguiu gravar ou ler o arquivo da base de dados %1: o disco do "
                                          "servidor falhou.\nNada foi gravado. Peça ao administrador do "
                                          "servidor para verificar o disco e a base de dados; depois tente "
                                          "novamente.")
                               .arg(database);
        ours = engine::kServerFileFailed;
        break;
    case ServerEvent::TooManyAttachments:
        lines = firebird + QStringLiteral(" recusou a conexão com a base de dados %1: o limite de conexões foi "
                                          "atingido.\nTente novamente quando outros usuários saírem do "
                                          "sistema, ou peça ao administrador do servidor para aumentar o "
                                          "limite.")
                               .arg(database);
        ours = engine::kTooManyAttachments;
        break;
    case ServerEvent::CharacterSet:
        lines = QStringLiteral("Um texto tem um caractere que o conjunto de caracteres da base de dados %1 "
                               "não comporta, ou que o programa (Windows-1252) não comporta.\nTroque esse "
                               "caractere (aspas, travessões ou símbolos copiados de "
                               "outro programa, por exemplo) e tente novamente.")
                    .arg(database);
        ours = engine::kCharacterSetCannotHold;
        break;
    }
    return lines + u'\n' + ours;
}

} // namespace db::fb
