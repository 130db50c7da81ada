#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "core/Configuracao.h"
#include "db/Connection.h"
#include "port/MessageService.h"

// Paths of the product's installation and the translator of database error messages.
namespace core {

// The folder (ending in a separator) from which the INI file `fileName` is read: the program
// folder, or, in terminal-services mode (TERMINAL_SERVICES "S" in the program folder's
// KORV.INI), the per-user folder, where the file is copied once. Never throws: a failed copy
// falls back to the program folder.
QString camIniUsuario(const QString& fileName, const Ambiente& ambiente);

// The folder or database path prefix of a kind code ("D", "B", "TD", "TB", "RTM", "EXE",
// "DA2" ...), from KORV.INI, read afresh on every call. Creates the folders of the kinds that
// need them. Throws core::Erro ("Não é possível criar o diretório: ...") when one cannot be
// created and core::ErroConversao when a year kind meets a year or suffix that is no integer.
QString CaminhoDB(const QString& tipo, const Ambiente& ambiente);

// The accounting database of the exercise: CaminhoDB("B") + "KORV" + Ano + ".FDB", with the
// product's account. A DLL setting names a Windows client library and is not used: fbclient
// serves every connection.
db::ConnectionParams parametrosBanco(const Ambiente& ambiente);

// What rules 1 and 8 of the translator read from the database (nullopt: the lookup failed).
struct ConfigDetalhe {
    QString receitaDetalhe; // CONFIG_KORV CONTAS / RECEITA_DETALHE
    QString ctaPagDesco;    // CONFIG_KORV CONTAS / CTA_PAG_DESCO
};
struct BloqueioBanco {
    QString bloqBanco;
    QString bloqNome;
    QString bloqMsg;
};
struct ConsultasErro {
    std::function<std::optional<ConfigDetalhe>()> configDetalhe;
    std::function<std::optional<BloqueioBanco>()> bloqueio;
};

struct TraducaoErroBanco {
    QList<port::Message> caixas; // in the order they are shown
    bool encerrar = false;       // the program must end (no rule asks it: a deadlock is another clerk's row)
};

// The boxes Tratar_Erro shows for a database error message; pure but for the two lookups,
// which run only when their rule's names are in the message.
TraducaoErroBanco traduzirErroBanco(const QString& mensagem, const ConsultasErro& consultas);

// The lines in Portuguese that the database layer puts before the engine's English text in some
// of its messages (a link to the server that broke or stopped answering, naming the server; a
// database file of a newer Firebird; a file or folder the system refused), joined by the boxes'
// line break: the clerk's box shows them alone, and the program's log (qWarning) them too, without
// the engine's English. Empty for a message without such lines.
QString linhasDoBanco(const QString& mensagem);

// The database layer's lines in Portuguese (linhasDoBanco) when the message tells what the server's
// administrator, the server's disk or a character set did: a database shut down, an attachment
// ended, a login refused (then where the program takes the user and the password, and who must set
// them), a read-only database, a file the server could not write, too many attachments, a
// character a character set cannot hold. Empty for any other message.
QString causaNoServidor(const QString& mensagem);

// The cause of a failed save in the translator's own words, for a database error whose cause
// it names without asking the database: a key that already exists (its rule for a primary key
// or unique index, or the engine's "violation of PRIMARY or UNIQUE KEY constraint"), or the
// database layer's lines in Portuguese (linhasDoBanco), such as a server that stopped answering
// while the save waited on another clerk's lock. Empty for any other message.
// A row that another clerk changed or deleted since the window read it (the data layer's "record
// changed") is told as such (registroAlterado).
QString causaErroGravacao(const QString& mensagem);

// That a row was changed or deleted by another user since the window read it, and what to do.
QString registroAlterado();

// Who opens the accounting database: the module's window at start-up, the module again after
// its connection was lost (the module stays open: the clerk tries again once the server
// answers), or a generation run without a window (aplic_bench), which is given the database on
// its command line.
enum class AberturaBanco { Modulo, ModuloReconexao, GeracaoSemJanela };

// Why the database `banco` could not be opened, in Portuguese and with what to do: the embedded
// engine of another program holds the file (another window of this module, a run without a
// window, another module of the product), or Firebird did not answer within the connection's
// wait (db/EngineWait.h). Any other failure is named with the engine's own text.
QString causaFalhaConexao(const QString& mensagemDoMotor, const QString& banco, AberturaBanco quem);

// The lookups of rules 1 and 8 over a connection of their own, opened for the call and
// closed after it; every failure (INI file, connect, select) answers nullopt.
ConsultasErro consultasNoBanco(const Ambiente& ambiente);

// Shows the translated boxes through the message service, processing pending events before
// each. Always answers true.
bool Tratar_Erro(const QString& mensagem, const Ambiente& ambiente);
bool Tratar_Erro(const QString& mensagem, const ConsultasErro& consultas);

} // namespace core
