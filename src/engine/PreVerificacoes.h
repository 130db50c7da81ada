#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "port/Decimal.h"

namespace db {
class Connection;
}
namespace data {
class ClientDataSet;
}

namespace engine {

// The installation row as a run reads it.
struct InstalacaoGeracao {
    QString ano;          // CADCLI.MEXER
    QString cgc;          // CADCLI.CGC
    QString nivelDetalha; // CADCLI.VUVAD_NIVELDETALHA
};

// The two totals of a journal comparison, each rounded to two decimals.
struct TotaisConfronto {
    port::Decimal contas; // the revenue or expense module
    port::Decimal diario; // the court-event journal CONDIA_TCE
    bool iguais() const { return contas == diario; }
};

struct ResultadoDuplicidade {
    bool ok = true;
    int removidos = 0;
    QString erro; // the database's message when a deletion could not be applied
};

// The checks and data fixes a run goes through before the engine, over the accounting
// connection. Queries bind every value; nothing here shows a message: the checks answer with
// the texts of their messages, and the caller shows them. Database errors of the checks throw
// db::DbError (the caller reports them and the run does not start). UI thread only.
class PreVerificacoes {
public:
    explicit PreVerificacoes(db::Connection& conexao) : m_conexao(conexao) {}

    // Journal rows of the event '02.R.99.03' in July: the events are of an older version.
    [[nodiscard]] bool eventosDesatualizados();
    // TABEMPRESA.TIPO of the entity as text; empty when the entity has none.
    [[nodiscard]] QString tipoEntidade(int entidade);
    [[nodiscard]] InstalacaoGeracao lerInstalacao();
    // VUVAD_CONTA to 'C' and organ codes cut to two characters. False when the first fix
    // failed, which the run reports with ExecSQL's message and goes on; the others fail silently.
    [[nodiscard]] bool FazAjustes();
    // Deduction revenues of the budget: the message that stops the run, or nullopt.
    [[nodiscard]] std::optional<QString> verificarDeducoes();
    // The revenue and expense totals of a period (both days included).
    [[nodiscard]] TotaisConfronto totaisReceita(int entidade, const QDate& inicio, const QDate& fim);
    [[nodiscard]] TotaisConfronto totaisDespesa(int entidade, const QDate& inicio, const QDate& fim);
    // Carried-over commitments without their prior-year data: the message of the first check
    // that finds any, or nullopt.
    [[nodiscard]] std::optional<QString> verificarRestosAPagar(int entidade);
    // Deletes rows of VUVAD_DOCDIVERSOS until no two share number, exercise and month.
    [[nodiscard]] ResultadoDuplicidade removerDocumentosDuplicados();

    // Deletes rows of `cds` (opened from its table) until no two rows share the values of the
    // three fields of `chave` ("A;B;C"); in each group the last row in the dataset's order
    // stays. Each deletion is applied and committed at once; a deletion the database refuses
    // is rolled back, the dataset's pending change undone, and the run of deletions stops.
    [[nodiscard]] ResultadoDuplicidade VerificaDuplicidade(data::ClientDataSet& cds, const QString& chave);

    // Texts of the stopping messages.
    static QString mensagemEventos();
    static QString mensagemReceita(const TotaisConfronto& totais);
    static QString mensagemDespesa(const TotaisConfronto& totais);

private:
    TotaisConfronto totais(const QString& sqlContas, const QString& sqlDiario, int entidade,
                           const QDate& inicio, const QDate& fim);

    db::Connection& m_conexao;
};

// The seven installation-dependent switches are "S" only for the one customer installation
// whose tax id the build names (ZUNDREL_CGC_DIFERENCIADO, "99999999/9999-99"); none by default.
bool instalacaoDiferenciada(const QString& cgc);

} // namespace engine
