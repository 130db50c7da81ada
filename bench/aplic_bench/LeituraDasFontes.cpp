/*
 * Follows the engine's SQL trace to pair each announced source query with the values its execution
 * binds, and reads a query to its end under a timer. trace moves through Fora, Cabecalho and
 * Texto: a header line names the file, a line of one space opens the text, and the next line is
 * taken as the announced query. executada then keeps the first statement whose text matches it.
 */
#include "LeituraDasFontes.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace {

const QString kInicioCabecalho = QStringLiteral("--############ ");
const QString kFimCabecalho = QStringLiteral(" ############");

} // namespace

void ProgressoDoBench::trace(const QString& linha)
{
    if (linha.startsWith(kInicioCabecalho)) {
        m_arquivo = linha.mid(kInicioCabecalho.size());
        if (m_arquivo.endsWith(kFimCabecalho))
            m_arquivo.chop(kFimCabecalho.size());
        m_passo = Passo::Cabecalho;
    } else if (m_passo == Passo::Cabecalho && linha == u" ") {
        m_passo = Passo::Texto;
    } else if (m_passo == Passo::Texto) {
        m_anunciada = linha;
        m_passo = Passo::Fora;
    }
}

void ProgressoDoBench::executada(const QString& sql, const std::vector<db::Value>& valores)
{
    if (m_anunciada && sql == *m_anunciada) {
        m_consultas.push_back({m_arquivo, sql, valores});
        // Clearing the announcement keeps later runs of the same text from being recorded twice.
        m_anunciada.reset();
    }
}

Leitura lerAteOFim(db::Connection& conexao, const QString& sql, const std::vector<db::Value>& valores)
{
    Leitura l;
    QElapsedTimer relogio;
    relogio.start();
    try {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        for (std::size_t i = 0; i < valores.size(); ++i)
            q.bind(int(i), valores[i]);
        q.execute();
        const int colunas = int(q.columns().size());
        while (q.next()) {
            for (int i = 0; i < colunas; ++i)
                (void)q.value(i);
            ++l.linhas;
        }
        t.commit();
        // The time covers the transaction's start, preparing, fetching every row and the commit.
        l.segundos = double(relogio.nsecsElapsed()) / 1e9;
        l.plano = q.plan();
    } catch (const db::DbError& e) {
        // On failure, linhas keeps the rows fetched before the error.
        l.segundos = double(relogio.nsecsElapsed()) / 1e9;
        l.erro = e.message();
    }
    return l;
}
