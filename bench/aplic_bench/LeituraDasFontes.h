#pragma once

#include <optional>
#include <vector>

#include <QElapsedTimer>
#include <QString>

#include "db/Value.h"
#include "engine/ProgressoGeracao.h"

namespace db {
class Connection;
}

// A source query as the engine ran it: the file it feeds ("DOTACAO.XML"), its text and the
// values bound to it.
struct ConsultaFonte {
    QString arquivo;
    QString sql;
    std::vector<db::Value> valores;
};

// The run's progress as the bench follows it. The writers' clock starts when the checks are
// over. The source queries are kept as the run's SQL trace announces them (" ", the file's
// header, " ", the text); the values come from executada, which the caller hands the
// connection's statement hook for the run: the statement that follows an announced text
// with that same text is the source query.
class ProgressoDoBench : public engine::ProgressoGeracao {
public:
    void inicioGeracao() override { relogio.start(); }
    void trace(const QString& linha) override;
    void executada(const QString& sql, const std::vector<db::Value>& valores);

    const std::vector<ConsultaFonte>& consultas() const { return m_consultas; }
    QElapsedTimer relogio;

private:
    enum class Passo { Fora, Cabecalho, Texto };
    Passo m_passo = Passo::Fora;
    QString m_arquivo;
    std::optional<QString> m_anunciada;
    std::vector<ConsultaFonte> m_consultas;
};

// One query read to its end.
struct Leitura {
    long linhas = 0;
    double segundos = 0;
    QString plano;
    QString erro; // the engine's message when the query failed
};

// Runs the query in a read-only transaction of its own, as the engine does, fetching every
// row and reading every column, and nothing else. A database error is returned, not thrown.
Leitura lerAteOFim(db::Connection& conexao, const QString& sql, const std::vector<db::Value>& valores = {});
