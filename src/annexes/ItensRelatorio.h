#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "db/Value.h"

namespace db {
class Connection;
class Query;
class Transaction;
} // namespace db

namespace annexes {

// One stored layout of a report as the manager lists it.
struct ItemRelatorio {
    int codigo = 0;
    QString nome;
    QDateTime modificado;
    QString padrao;         // "S" or "N" (empty when the row has none)
    bool protegido = false; // CHAVE_QUORVANE holds a value: delivered with the product
};

// The stored layouts of one report (form name and component, in capitals) in RB_RELATORIOS,
// folder 0. Rows are always reached by their CODIGO, never by their name: two layouts may
// share a name. Every write runs in one transaction of its own; a database error rolls it
// back, goes to the error handler and the write answers false (the table stays as it was).
// Reads throw db::DbError. UI thread only.
class ItensRelatorio {
public:
    ItensRelatorio(db::Connection& conexao, const QString& formulario, const QString& componente);

    void setTratarErro(std::function<void(const QString&)> handler) { m_tratarErro = std::move(handler); }
    // The clock of MODIFICADO on new rows; now when not set.
    void setAgora(std::function<QDateTime()> clock) { m_agora = std::move(clock); }

    const QString& formulario() const { return m_formulario; }
    const QString& componente() const { return m_componente; }

    // Every layout of the pair, by name (then by CODIGO, so namesakes keep their order).
    std::vector<ItemRelatorio> listar() const;
    std::optional<ItemRelatorio> item(int codigo) const;
    // The stored bytes; nullopt when the row is gone.
    std::optional<QByteArray> layout(int codigo) const;

    // A new row (PADRAO "N") with the database's key; returns it, or 0 when the write failed.
    int incluir(const QString& nome, const QByteArray& layout);
    bool gravarLayout(int codigo, const QByteArray& layout);
    bool renomear(int codigo, const QString& nome);
    bool excluir(int codigo);
    // The row becomes the pair's only default.
    bool tornarPadrao(int codigo);
    // No default row: the built-in layout prints again.
    bool restaurarOriginal();

    // Clears the default mark of the pair inside the caller's transaction.
    static void limparPadrao(db::Transaction& tr, const QString& formulario, const QString& componente);

    // MODIFICADO back from days since 30/12/1899, to the millisecond.
    static QDateTime deDataHora(double dias);

private:
    bool gravar(const std::function<void(db::Transaction&)>& passos);
    // Binds the values, then the pair and (when given) the row's key.
    long executarNaLinha(db::Transaction& tr, const char* sql, const std::vector<db::Value>& valores,
                         std::optional<int> codigo) const;
    bool gravarNaLinha(const char* sql, const std::vector<db::Value>& valores, int codigo);
    void lerLinha(const char* sql, int codigo, const std::function<void(const db::Query&)>& ler) const;

    db::Connection& m_conexao;
    QString m_formulario;
    QString m_componente;
    std::function<void(const QString&)> m_tratarErro;
    std::function<QDateTime()> m_agora;
};

} // namespace annexes
