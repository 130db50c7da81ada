#pragma once

#include <optional>

#include <QString>

#include "engine/OpcoesGeracao.h"
#include "port/MessageService.h"

namespace db {
class Connection;
}
namespace data {
class ClientDataSet;
}

namespace engine {

class ProgressoGeracao;

// What a run needs besides the user's choices: the accounting connection, the log and the MD5
// list of the main data module (TDM.CdsLog, TDM.CdsHash), where its progress goes, the folder
// of the court tables, and the program folder (a run deletes its LOG_ERROS.XML). Everything is
// owned by the caller and must outlive the run.
struct RecursosGeracao {
    db::Connection& conexao;
    data::ClientDataSet& cdsLog;
    data::ClientDataSet& cdsHash;
    ProgressoGeracao& progresso;
    QString pathAplic;
    QString pastaPrograma; // ends with the separator
};

// The second part of the preparation, as executarGeracao runs it.
struct PreparacaoGeracao {
    std::optional<port::Message> parada;    // the message of the check that stopped the run
    bool instalacaoDiferenciada = false;    // from CADCLI.CGC
    std::optional<int> duplicadosRemovidos; // once the duplicate documents were removed
};

// A run's checks and data fixes come in two calls, because the generation screen has steps of
// its own between them that must keep their place: it looks up the court tables (a lookup that
// shows its own warning), checks that an entity, an existing folder and a load type are chosen,
// and writes its settings after this first part, and before the second. aplic_bench, having
// none of those, runs the two parts back to back. Both parts answer with the message of the
// check that stops the run and show nothing themselves, except a failed fix of
// CADCLI.VUVAD_CONTA, which goes through the message service (ExecSQL's message) while the run
// goes on. Database errors of the checks throw db::DbError.

// The first part: a database of another exercise than 2019 (as start-up refuses it), events
// of an older version in the journal, the entity's type, the fixes of
// every run (PreVerificacoes::FazAjustes) and, for an entity of type 1, its deduction revenues.
[[nodiscard]] std::optional<port::Message> verificarBase(db::Connection& conexao,
                                                         const EscolhaGeracao& escolha);

// The second part, run by executarGeracao before the engine: the output folder, the exercise
// again (a caller may come here directly), the detail
// level of the installation, the journal totals of the planning and initial loads (unless
// ignored), the removal of duplicate miscellaneous documents, the old LOG_ERROS.XML, the MD5
// list emptied, the progress bars set, and the carried-over commitments of the monthly load.
[[nodiscard]] PreparacaoGeracao prepararGeracao(const EscolhaGeracao& escolha, RecursosGeracao& recursos);

// "Local onde o Arquivo será gerado Inexistente!" when the chosen folder does not exist (an
// empty text names none); nullopt otherwise.
[[nodiscard]] std::optional<port::Message> verificarPastaSaida(const QString& pasta);

} // namespace engine
