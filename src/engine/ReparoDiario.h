#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include <QDate>
#include <QString>

#include "db/Value.h"

namespace db {
class Connection;
class Query;
class Transaction;
} // namespace db

namespace engine {

// The period a repair works on, as the load types define it.
enum class PeriodoReparo {
    Planejamento, // "PEÇAS DE PLANEJAMENTO": the planning entries (kind 2)
    Inicial,      // "CARGA INICIAL": the opening entries (kinds 0 and 1, and 2 of event 0.I.0001)
    Mensal,       // a month of the exercise year
};

// The repair steps, in the order they run.
enum class PassoReparo {
    Fontes,        // numbering and balancing, four passes
    Evento5R006,   // unbalanced entries of event 5.R.006
    Independentes, // each automatic mark of the independent entries becomes an entry
    Divergentes,   // the unbalanced entries of the month that balance together become one
    Inscricao,     // the document year of the active-debt revenue lines
    TipoContrato,  // the contract kind of the contract lines
    // Initial load of the daily-entries writer: under each resource source of the opening
    // budget-control lines, the last unbalanced number joins the first.
    FontesIniciais,
};

// What differs between the callers of the repair.
struct OpcoesReparo {
    PeriodoReparo periodo = PeriodoReparo::Mensal;
    int mes = 0; // 1 to 12; required for the monthly period
    int ano = 0; // the exercise year
    // The entity. Without it the steps that allow it work on every entity and the lock is
    // not touched; the other steps then refuse to run.
    std::optional<int> entidade{};
    std::set<PassoReparo> passos{};
    // The balance check of the third pass of Fontes also groups by ESTORNO.
    bool checagemPorEstorno = false;
};

// One entity of TABEMPRESA, as the tool lists it.
struct EntidadeDiario {
    int empresa = 0;
    QString nome;
};

// A failed write of a step: the step's code and the message the user sees (the step's text
// followed by the database's message, its lines in Portuguese when the database layer has
// them), and the database's error itself (db::DbError) when that was the failure, so that a
// caller (the generation) tells it by its kind.
class ErroReparo : public std::runtime_error {
public:
    ErroReparo(int codigo, QString mensagem, std::exception_ptr causa = {});
    int codigo() const { return m_codigo; }
    const QString& mensagem() const { return m_mensagem; }
    const std::exception_ptr& causa() const { return m_causa; }

private:
    int m_codigo;
    QString m_mensagem;
    std::exception_ptr m_causa;
};

// Repairs the court journal CONDIA_TCE of one entity and period in place: entry numbers
// (SEQ_SAGRES, drawn from GEN_CONPLA_SAGRES_ID), the document year and the contract kind.
//
// Each write stands by itself: the entity's journal lock TABEMPRESA.TRAVADIARIO is lifted
// before it and put back after it, and it is committed then, so a write that fails is rolled
// back with its lifting of the lock while the writes before it stay applied. The month's merge
// of divergent numbers is the one step whose writes share one lifting of the lock. Each step's
// statements are prepared once and bound per write. Numbers drawn are never given back. Writes
// change only the entity's lines of the period.
//
// Throws std::invalid_argument for options that name no period (before anything is written),
// ErroReparo when a write fails (the earlier writes stay) and db::DbError when a read fails.
// Borrows the connection. No widgets; UI thread only.
class ReparoDiario {
public:
    ReparoDiario(db::Connection& conexao, OpcoesReparo opcoes);

    // Checks the options and runs the chosen steps in order.
    void executar();

    // The opening of the report of a failed write: "Erro(n) durante a geração do
    // LANCAMENTO_CONTABIL_DIARIO_TCE ! Verifique!".
    static QString textoErro(int codigo);
    // The options' problem, or "" when they can run.
    static QString validar(const OpcoesReparo& opcoes);

    // Every entity, by code.
    static std::vector<EntidadeDiario> entidades(db::Connection& conexao);

    // A fragment of SQL with its bound values.
    struct Sql {
        QString texto;
        std::vector<db::Value> valores;
        Sql& operator+=(const Sql& outro);
    };

private:
    struct Linha;
    std::int64_t proximaSequencia(db::Transaction& t);
    static std::int64_t proximaSequencia(db::Query& gerador);
    std::vector<Linha> ler(db::Transaction& t, const Sql& sql);
    long escrever(db::Transaction& t, const Sql& sql);
    static long executar(db::Query& q, const std::vector<db::Value>& valores);
    class Trava;
    // One write by itself: the lock lifted, q executed with valores, the lock put back, committed.
    static void isolado(db::Transaction& t, Trava& trava, db::Query& q,
                        const std::vector<db::Value>& valores);

    void passoFontes();
    void passoEvento5R006();
    void passoIndependentes();
    void passoDivergentes();
    void passoInscricao(const QString& tabela, int codigo);
    void passoTipoContrato();
    void passoFontesIniciais();

    Sql condicaoEntidade(const char* coluna) const;
    Sql mesDoExercicio(db::Transaction& t);

    db::Connection& m_conexao;
    OpcoesReparo m_opcoes;
    Sql m_periodo; // VarWhere
    Sql m_mes;     // vsData
    QDate m_inicio;
    QDate m_fim;
};

} // namespace engine
