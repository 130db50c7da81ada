/*
 * Reads and writes the stored report layouts of one form/component pair in RB_RELATORIOS, always
 * inside folder 0. Each read opens its own read-only transaction. Writes go through gravar, which
 * opens a transaction, runs the given steps, commits, and turns a db::DbError into a call to the
 * error handler and a false answer. Row-level writes share executarNaLinha, which binds the
 * statement's own values first, then the pair, then the key. Every statement here therefore lists
 * its parameters in that order.
 */
#include "annexes/ItensRelatorio.h"

#include "annexes/UdmRelatorios.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/DateText.h"

namespace annexes {

namespace {

// lerItem reads the columns of both item selects by index, so their order must not change.
constexpr auto kSqlLista = R"(
SELECT CODIGO, NOME, MODIFICADO, PADRAO, CHAVE_QUORVANE
  FROM RB_RELATORIOS
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
 ORDER BY NOME, CODIGO)";

constexpr auto kSqlItem = R"(
SELECT CODIGO, NOME, MODIFICADO, PADRAO, CHAVE_QUORVANE
  FROM RB_RELATORIOS
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
   AND CODIGO = ?)";

constexpr auto kSqlLayout = R"(
SELECT LAYOUT
  FROM RB_RELATORIOS
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
   AND CODIGO = ?)";

// CODIGO 0: the database gives the row its number.
constexpr auto kSqlInsere = R"(
INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, COMPONENTE)
VALUES (0, 0, ?, 1, ?, ?, ?, 'N', ?)
RETURNING CODIGO)";

// Update and delete statements take their SET values first, then FORMULARIO, COMPONENTE and
// CODIGO, matching the bind order of executarNaLinha.
constexpr auto kSqlGravaLayout = R"(
UPDATE RB_RELATORIOS
   SET LAYOUT = ?
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
   AND CODIGO = ?)";

constexpr auto kSqlRenomeia = R"(
UPDATE RB_RELATORIOS
   SET NOME = ?
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
   AND CODIGO = ?)";

constexpr auto kSqlExclui = R"(
DELETE FROM RB_RELATORIOS
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
   AND CODIGO = ?)";

// Has no CODIGO: it clears every default of the pair and is run with no key.
constexpr auto kSqlLimpaPadrao = R"(
UPDATE RB_RELATORIOS
   SET PADRAO = 'N'
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?)";

constexpr auto kSqlMarcaPadrao = R"(
UPDATE RB_RELATORIOS
   SET PADRAO = 'S'
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
   AND CODIGO = ?)";

// Names are trimmed and cut to this many characters before insert and rename; a 70-character name
// keeps its first 60.
constexpr int kLarguraNome = 60;

// Follows the column order of kSqlLista and kSqlItem. PADRAO is kept as stored, and a NULL
// CHAVE_QUORVANE leaves the item unprotected.
ItemRelatorio lerItem(const db::Query& q)
{
    ItemRelatorio it;
    it.codigo = int(q.value(0).toInt());
    it.nome = q.value(1).toString();
    it.modificado = ItensRelatorio::deDataHora(q.value(2).toDouble());
    it.padrao = q.value(3).toString();
    it.protegido = !q.value(4).isNull();
    return it;
}

} // namespace

// The pair is kept in capitals, so every bind matches rows stored in capitals whatever case the
// caller used.
ItensRelatorio::ItensRelatorio(db::Connection& conexao, const QString& formulario, const QString& componente)
    : m_conexao(conexao), m_formulario(formulario.toUpper()), m_componente(componente.toUpper())
{
}

// The integer part counts days from the base date, and the fraction of a day becomes milliseconds,
// rounded by adding 0.5. For example, 2.25 gives two days after the base at 06:00:00.000.
QDateTime ItensRelatorio::deDataHora(double dias)
{
    const qint64 inteiros = qint64(dias);
    const qint64 ms = qint64((dias - double(inteiros)) * 86400000.0 + 0.5);
    return port::wallClock(QDate(1899, 12, 30).addDays(inteiros), QTime(0, 0).addMSecs(int(ms)));
}

std::vector<ItemRelatorio> ItensRelatorio::listar() const
{
    std::vector<ItemRelatorio> out;
    // All rows are read inside one read-only transaction, which is committed once the loop ends.
    db::Transaction tr(m_conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QString::fromLatin1(kSqlLista));
    q.bind(0, m_formulario);
    q.bind(1, m_componente);
    q.execute();
    while (q.next())
        out.push_back(lerItem(q));
    tr.commit();
    return out;
}

std::optional<ItemRelatorio> ItensRelatorio::item(int codigo) const
{
    std::optional<ItemRelatorio> out;
    lerLinha(kSqlItem, codigo, [&](const db::Query& q) { out = lerItem(q); });
    return out;
}

std::optional<QByteArray> ItensRelatorio::layout(int codigo) const
{
    std::optional<QByteArray> out;
    // A NULL layout becomes an empty byte array. An existing row with no layout therefore differs
    // from a missing row, which gives nullopt.
    lerLinha(kSqlLayout, codigo,
             [&](const db::Query& q) { out = q.value(0).isNull() ? QByteArray() : q.value(0).toBytes(); });
    return out;
}

void ItensRelatorio::lerLinha(const char* sql, int codigo,
                              const std::function<void(const db::Query&)>& ler) const
{
    db::Transaction tr(m_conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QString::fromLatin1(sql));
    q.bind(0, m_formulario);
    q.bind(1, m_componente);
    q.bind(2, codigo);
    q.execute();
    // Only the first row is read, and the callback never runs when the key matches nothing.
    if (q.next())
        ler(q);
    tr.commit();
}

long ItensRelatorio::executarNaLinha(db::Transaction& tr, const char* sql,
                                     const std::vector<db::Value>& valores, std::optional<int> codigo) const
{
    db::Query q(tr, QString::fromLatin1(sql));
    int i = 0;
    for (const db::Value& v : valores)
        q.bind(i++, v);
    q.bind(i++, m_formulario);
    q.bind(i++, m_componente);
    if (codigo)
        q.bind(i, *codigo);
    q.execute();
    // The number of rows touched, which callers use to tell a missing row from a hit.
    return q.rowsAffected();
}

// Only db::DbError is caught; any other exception leaves the transaction and reaches the caller. A
// commit that throws DbError is reported the same way.
bool ItensRelatorio::gravar(const std::function<void(db::Transaction&)>& passos)
{
    try {
        db::Transaction tr(m_conexao);
        passos(tr);
        tr.commit();
        return true;
    } catch (const db::DbError& e) {
        if (m_tratarErro)
            m_tratarErro(e.message());
        return false;
    }
}

bool ItensRelatorio::gravarNaLinha(const char* sql, const std::vector<db::Value>& valores, int codigo)
{
    long linhas = 0;
    // True only when the transaction commits and exactly one row was touched. A key that is
    // already gone commits with nothing changed and answers false without calling the error
    // handler.
    return gravar([&](db::Transaction& tr) { linhas = executarNaLinha(tr, sql, valores, codigo); }) &&
           linhas == 1;
}

int ItensRelatorio::incluir(const QString& nome, const QByteArray& layout)
{
    int codigo = 0;
    const bool ok = gravar([&](db::Transaction& tr) {
        db::Query q(tr, QString::fromLatin1(kSqlInsere));
        q.bind(0, nome.trimmed().left(kLarguraNome));
        // MODIFICADO comes from the injected clock when one is set, converted by TdmRelatorios
        // into its stored form.
        q.bind(1, TdmRelatorios::paraDataHora(m_agora ? m_agora() : QDateTime::currentDateTime()));
        q.bind(2, layout);
        q.bind(3, m_formulario);
        q.bind(4, m_componente);
        q.execute();
        // If RETURNING yields no row, codigo stays 0 and the call answers 0 even though the
        // transaction committed.
        if (q.next())
            codigo = int(q.value(0).toInt());
    });
    return ok ? codigo : 0;
}

bool ItensRelatorio::gravarLayout(int codigo, const QByteArray& layout)
{
    return gravarNaLinha(kSqlGravaLayout, {layout}, codigo);
}

bool ItensRelatorio::renomear(int codigo, const QString& nome)
{
    return gravarNaLinha(kSqlRenomeia, {nome.trimmed().left(kLarguraNome)}, codigo);
}

bool ItensRelatorio::excluir(int codigo)
{
    return gravarNaLinha(kSqlExclui, {}, codigo);
}

bool ItensRelatorio::tornarPadrao(int codigo)
{
    return gravar([&](db::Transaction& tr) {
        // Clearing and marking share one transaction, so the throw below also rolls the clear
        // back. gravar then passes the message to the error handler and returns false.
        executarNaLinha(tr, kSqlLimpaPadrao, {}, std::nullopt);
        // A row deleted meanwhile: keep the default the pair had.
        if (executarNaLinha(tr, kSqlMarcaPadrao, {}, codigo) != 1)
            throw db::DbError(QStringLiteral("Relatório não encontrado"));
    });
}

bool ItensRelatorio::restaurarOriginal()
{
    // Answers true even when no row was marked, since the number of rows touched is not checked.
    return gravar([&](db::Transaction& tr) { executarNaLinha(tr, kSqlLimpaPadrao, {}, std::nullopt); });
}

// Uppercases the pair like the constructor does, and neither commits nor catches: errors reach the
// caller, whose transaction decides the outcome.
void ItensRelatorio::limparPadrao(db::Transaction& tr, const QString& formulario, const QString& componente)
{
    db::Query q(tr, QString::fromLatin1(kSqlLimpaPadrao));
    q.bind(0, formulario.toUpper());
    q.bind(1, componente.toUpper());
    q.execute();
}

} // namespace annexes
