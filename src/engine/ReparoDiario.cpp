/*
 * Repairs the court journal condia_tce in place for one period and, optionally, one entity: it
 * renumbers entries (seq_sagres) from a database generator, fills the document year of
 * debt-inscription lines and fills the contract kind of contract lines. `executar` checks the
 * options and builds the period conditions `m_periodo` and `m_mes`, with their bound dates, before
 * it runs the chosen steps in a fixed order. Each step opens its own transaction, reads the groups
 * it needs through `ler`, then writes inside `guardado` with statements prepared once. `isolado`
 * wraps each write in the entity lock (`Trava`) and a `commitRetaining`. `Sql` fragments carry
 * text and bound values together, so the `?` placeholders and their values stay in the same order
 * when fragments are joined.
 */
#include "engine/ReparoDiario.h"

#include "core/Funcoes.h"
#include "core/TrataErros.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/Decimal.h"

namespace engine {

namespace {

// The budget-control accounts: their lines are numbered per resource-source group.
constexpr const char* kContasFonte =
    "(a.balco like '72111%' or a.balco like '72112%' or a.balco like '72113%' or a.balco like '8211101%'"
    " or a.balco like '8211102%' or a.balco like '82112%' or a.balco like '8211301%'"
    " or a.balco like '8211302%' or a.balco like '8211303%' or a.balco like '82114%')";

// A line counts as unnumbered when its number is null or 0.
constexpr const char* kNaoNumerado = " and ((a.seq_sagres is null) or (a.seq_sagres = 0)) ";

// Null sums become 0 and both sides are rounded to two places, so that a reader comparing them
// sees the same values the HAVING clause compared.
constexpr const char* kSomas = " cast( coalesce(sum(a.debit),0) as decimal(18,2) ) as debito,"
                               " cast( coalesce(sum(a.credi),0) as decimal(18,2) ) as credito ";

// Keeps only groups whose rounded debit and credit differ. It must follow a GROUP BY, and it
// carries no bound values.
constexpr const char* kDesbalanceado = " having cast( coalesce(sum(a.debit),0) as decimal(18,2) ) <> cast( "
                                       "coalesce(sum(a.credi),0) as decimal(18,2) ) ";

// Each execution advances the generator by one and returns the new value, so every call draws a
// fresh number.
constexpr const char* kSqlProximaSequencia =
    "SELECT CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1)AS INTEGER) AS COD FROM RDB$DATABASE";

// The four passes of the numbering: which lines, and whether only unbalanced groups count.
struct PassoFontes {
    bool fonte;       // budget-control lines, grouped by FONGRUPO too
    bool naoNumerado; // only lines without a number
    int passo;
};
// Passes 1 and 2 give numbers to unnumbered lines, outside and then inside the budget-control
// accounts. Passes 3 and 4 renumber only the numbered groups that do not balance.
constexpr PassoFontes kPassosFontes[] = {
    {.fonte = false, .naoNumerado = true, .passo = 1},
    {.fonte = true, .naoNumerado = true, .passo = 2},
    {.fonte = false, .naoNumerado = false, .passo = 3},
    {.fonte = true, .naoNumerado = false, .passo = 4},
};

// Each code is passed to ErroReparo and appears as "Erro(n)" in `textoErro`, so the user can tell
// which step's write failed.
constexpr int kErroFontes = 1;
constexpr int kErroEvento = 2;
constexpr int kErroIndependentes = 3;
constexpr int kErroIndependentesFim = 4;
constexpr int kErroFontesIniciais = 5;
constexpr int kErroFontesIniciaisFim = 6;
constexpr int kErroDivergentes = 7;
constexpr int kErroInscricaoNaoTributaria = 8;
constexpr int kErroInscricaoTributaria = 9;
constexpr int kErroContrato = 10;

ReparoDiario::Sql sql(const QString& texto, std::vector<db::Value> valores = {})
{
    return {texto, std::move(valores)};
}

// The left operand's text and values come first, so placeholders and values keep the same order
// however fragments are chained.
ReparoDiario::Sql operator+(ReparoDiario::Sql a, const ReparoDiario::Sql& b)
{
    a += b;
    return a;
}

// Plain text adds no bound values, so it must contain no `?`.
ReparoDiario::Sql operator+(ReparoDiario::Sql a, const char* b)
{
    a.texto += QString::fromUtf8(b);
    return a;
}

ReparoDiario::Sql operator+(const char* a, const ReparoDiario::Sql& b)
{
    return sql(QString::fromUtf8(a)) + b;
}

// Every step except these three refers to the entity. `validar` rejects such steps when no entity
// is given, and `passoDivergentes` dereferences the entity on that basis.
bool precisaEntidade(PassoReparo passo)
{
    return passo != PassoReparo::Inscricao && passo != PassoReparo::TipoContrato &&
           passo != PassoReparo::FontesIniciais;
}

} // namespace

// One result row, with its columns by position in the order the SELECT listed them.
struct ReparoDiario::Linha {
    std::vector<db::Value> v;
};

// `what()` holds the same message as `mensagem()`, converted to std::string. `causa` stays empty
// unless the failure came from the database layer.
ErroReparo::ErroReparo(int codigo, QString mensagem, std::exception_ptr causa)
    : std::runtime_error(mensagem.toStdString()), m_codigo(codigo), m_mensagem(std::move(mensagem)),
      m_causa(std::move(causa))
{
}

ReparoDiario::Sql& ReparoDiario::Sql::operator+=(const Sql& outro)
{
    texto += outro.texto;
    // Appends the other fragment's values after this one's, matching the order in which its text
    // follows.
    valores.insert(valores.end(), outro.valores.begin(), outro.valores.end());
    return *this;
}

ReparoDiario::ReparoDiario(db::Connection& conexao, OpcoesReparo opcoes)
    : m_conexao(conexao), m_opcoes(std::move(opcoes))
{
}

QString ReparoDiario::textoErro(int codigo)
{
    // For example, code 7 gives "Erro(7) durante a geração do LANCAMENTO_CONTABIL_DIARIO_TCE !
    // Verifique!".
    return QStringLiteral("Erro(%1) durante a geração do LANCAMENTO_CONTABIL_DIARIO_TCE ! Verifique!")
        .arg(codigo);
}

std::vector<EntidadeDiario> ReparoDiario::entidades(db::Connection& conexao)
{
    // A read-only transaction that is committed once every row has been read; the columns are
    // taken by name from `SELECT *`.
    db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA "));
    q.execute();
    std::vector<EntidadeDiario> lista;
    while (q.next())
        lista.push_back({.empresa = int(q.value(QStringLiteral("EMPRESA")).toInt()),
                         .nome = q.value(QStringLiteral("NOME")).toString()});
    t.commit();
    return lista;
}

QString ReparoDiario::validar(const OpcoesReparo& opcoes)
{
    // The month and year are checked only for the monthly period. For example, mes 13, or ano 0
    // with mes 5, is refused before anything else is checked.
    if (opcoes.periodo == PeriodoReparo::Mensal && (opcoes.mes < 1 || opcoes.mes > 12 || opcoes.ano < 1))
        return QStringLiteral("Tipo de Geração sem Mês de Referência! Nenhum lançamento foi alterado.");
    // With an entity given, any set of steps passes. Without one, the first step that needs an
    // entity stops the check.
    if (!opcoes.entidade)
        for (PassoReparo passo : opcoes.passos)
            if (precisaEntidade(passo))
                return QStringLiteral("Escolha o Tipo de Entidade!");
    return {};
}

void ReparoDiario::executar()
{
    // The options are checked before any transaction is opened, so refused options leave the
    // database untouched.
    if (const QString problema = validar(m_opcoes); !problema.isEmpty())
        throw std::invalid_argument(problema.toStdString());

    switch (m_opcoes.periodo) {
    case PeriodoReparo::Inicial:
        m_periodo =
            sql(QStringLiteral("  ( (A.IE IN ('0','1')) OR ((A.IE = '2') AND (A.EVENTO = '0.I.0001')) ) "));
        break;
    case PeriodoReparo::Planejamento:
        m_periodo = sql(QStringLiteral("  A.IE IN ('2') "));
        break;
    case PeriodoReparo::Mensal:
        // For mes 3 and ano 2024, `m_inicio` is 2024-03-01 and `m_fim` is whatever
        // `Retorna_ultimo_dia_mes` gives for that month. Both are bound into `m_mes`.
        m_inicio = QDate(m_opcoes.ano, m_opcoes.mes, 1);
        m_fim = core::Retorna_ultimo_dia_mes(quint16(m_opcoes.mes), quint16(m_opcoes.ano));
        m_mes = sql(QStringLiteral(" (A.DATAE BETWEEN ? AND ? ) "), {m_inicio, m_fim});
        // December takes the closing entries (kind 30 and above).
        m_periodo = m_mes + (m_opcoes.mes < 12 ? "  AND ( A.IE > 2 AND A.IE < 30 ) " : "  AND ( A.IE > 2 ) ");
        break;
    }

    // The steps run in this fixed order whatever the order of the set. `m_mes` and `m_fim` are set
    // only in the monthly branch, and the steps after the early return read them.
    const bool mensal = m_opcoes.periodo == PeriodoReparo::Mensal;
    const auto escolhido = [this](PassoReparo p) { return m_opcoes.passos.contains(p); };
    if (escolhido(PassoReparo::Fontes))
        passoFontes();
    if (escolhido(PassoReparo::Evento5R006))
        passoEvento5R006();
    // This step runs only for the initial load; with any other period it is skipped silently even
    // if chosen.
    if (escolhido(PassoReparo::FontesIniciais) && m_opcoes.periodo == PeriodoReparo::Inicial)
        passoFontesIniciais();
    if (!mensal)
        return;
    if (escolhido(PassoReparo::Independentes))
        passoIndependentes();
    if (escolhido(PassoReparo::Divergentes))
        passoDivergentes();
    if (escolhido(PassoReparo::Inscricao)) {
        // The non-tax register is handled first, then the tax register, each in its own
        // transaction and with its own error code.
        passoInscricao(QStringLiteral("VUVAD_INSCDIVNTRIB"), kErroInscricaoNaoTributaria);
        passoInscricao(QStringLiteral("VUVAD_INSCDIVTRIB"), kErroInscricaoTributaria);
    }
    if (escolhido(PassoReparo::TipoContrato))
        passoTipoContrato();
}

ReparoDiario::Sql ReparoDiario::condicaoEntidade(const char* coluna) const
{
    // Without an entity the fragment is empty, so the statement covers every entity.
    if (!m_opcoes.entidade)
        return {};
    // The entity is bound as its decimal text. For example, entity 12 with "a.ug" gives "   and
    // a.ug = ? " bound to "12".
    return sql(QStringLiteral("   and %1 = ? ").arg(QString::fromLatin1(coluna)),
               {QString::number(*m_opcoes.entidade)});
}

// The run month of the exercise year (CADCLI.MEXER) as a range of dates, beside the tests of
// the month and the year that pick the same lines: with the entity, the journal's index by
// entity and date finds them instead of a pass over the whole journal. Nothing without a
// single exercise year (the tests beside it then decide alone).
ReparoDiario::Sql ReparoDiario::mesDoExercicio(db::Transaction& t)
{
    const std::vector<Linha> exercicio = ler(t, sql(QStringLiteral("SELECT MEXER FROM CADCLI")));
    // Zero rows, more than one row or a null MEXER all yield an empty fragment.
    if (exercicio.size() != 1 || exercicio.front().v.front().isNull())
        return {};
    // For MEXER 2024 and mes 2, the range is 2024-02-01 to 2024-02-29 (one month on, then one day
    // back).
    const QDate inicio(int(exercicio.front().v.front().toInt()), m_opcoes.mes, 1);
    // A date Qt rejects, such as one with year 0 or a month outside 1 to 12, yields no range.
    if (!inicio.isValid())
        return {};
    return sql(QStringLiteral("   and a.datae between ? and ? "), {inicio, inicio.addMonths(1).addDays(-1)});
}

// The values are bound in the order they were joined. Every row is held in memory, with each
// column kept as a db::Value.
std::vector<ReparoDiario::Linha> ReparoDiario::ler(db::Transaction& t, const Sql& s)
{
    db::Query q(t, s.texto);
    for (int i = 0; i < int(s.valores.size()); ++i)
        q.bind(i, s.valores[std::size_t(i)]);
    q.execute();
    std::vector<Linha> linhas;
    while (q.next()) {
        Linha l;
        for (int c = 0; c < int(q.columns().size()); ++c)
            l.v.push_back(q.value(c));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

long ReparoDiario::escrever(db::Transaction& t, const Sql& s)
{
    db::Query q(t, s.texto);
    return executar(q, s.valores);
}

// Null values go through `bindNull` and all others through `bind`. Returns the count of rows the
// statement changed.
long ReparoDiario::executar(db::Query& q, const std::vector<db::Value>& valores)
{
    for (int i = 0; i < int(valores.size()); ++i) {
        if (valores[std::size_t(i)].isNull())
            q.bindNull(i);
        else
            q.bind(i, valores[std::size_t(i)]);
    }
    q.execute();
    return q.rowsAffected();
}

std::int64_t ReparoDiario::proximaSequencia(db::Transaction& t)
{
    // Prepares the generator query for a single draw. The loops prepare it once and call the
    // overload that takes a Query.
    db::Query q(t, QString::fromLatin1(kSqlProximaSequencia));
    return proximaSequencia(q);
}

std::int64_t ReparoDiario::proximaSequencia(db::Query& gerador)
{
    // A generator is not rolled back with the step: numbers drawn are never given back.
    gerador.execute();
    // A generator that returns no row is reported as a database error that names the generator.
    if (!gerador.next())
        throw db::DbError(QStringLiteral("GEN_CONPLA_SAGRES_ID"), gerador.sql());
    return gerador.value(QStringLiteral("COD")).toInt();
}

// The entity's journal lock: its statements prepared once for a step's transaction. An entity
// without a lock (or a run without entity) leaves TABEMPRESA alone.
class ReparoDiario::Trava {
public:
    // The three statements are prepared on the step's transaction, so lifting and restoring the
    // lock commit or roll back together with the write.
    Trava(db::Transaction& t, std::optional<int> entidade)
    {
        if (!entidade)
            return;
        m_entidade = QString::number(*entidade);
        m_ler.emplace(t, QStringLiteral("select travadiario from tabEmpresa where Empresa = ? "));
        m_tirar.emplace(t, QStringLiteral("update tabEmpresa set TRAVADIARIO = null  where Empresa = ? "));
        m_por.emplace(t, QStringLiteral("update tabEmpresa set TRAVADIARIO = ?  where Empresa = ? "));
    }

    // Reads the lock and lifts it when set.
    void tirar()
    {
        // Cleared first, so a `por` after a `tirar` that found no lock writes nothing.
        m_data.reset();
        if (!m_ler)
            return;
        m_ler->bind(0, m_entidade);
        m_ler->execute();
        // With no entity row or a null lock, nothing is written and `m_data` stays empty.
        if (!m_ler->next() || m_ler->value(0).isNull())
            return;
        // Remembers the lock date, so that `por` writes back exactly this value.
        m_data = m_ler->value(0).toDate();
        m_tirar->bind(0, m_entidade);
        m_tirar->execute();
    }

    // Puts back the lock that tirar lifted.
    void por()
    {
        // Only a lock that `tirar` actually lifted is put back; a second `por` finds `m_data`
        // empty and does nothing.
        if (!m_data)
            return;
        m_por->bind(0, *m_data);
        m_por->bind(1, m_entidade);
        m_por->execute();
        m_data.reset();
    }

private:
    QString m_entidade;
    std::optional<db::Query> m_ler, m_tirar, m_por;
    // The lock date lifted by the last `tirar`; empty when no lock was lifted.
    std::optional<QDate> m_data;
};

void ReparoDiario::isolado(db::Transaction& t, Trava& trava, db::Query& q,
                           const std::vector<db::Value>& valores)
{
    // If `q` throws, `por` and the commit are skipped, so the lifted lock stays uncommitted along
    // with the failing write.
    trava.tirar();
    executar(q, valores);
    trava.por();
    // Commits while keeping the transaction and its prepared statements open, so the next write
    // can reuse them.
    t.commitRetaining();
}

namespace {

// A step's writes: an error becomes ErroReparo and leaves the step's transaction to roll back
// what is not committed yet (the failing write and its lifting of the lock).
template <typename F> void guardado(int codigo, F&& escrita)
{
    try {
        escrita();
    } catch (const ErroReparo&) {
        // An ErroReparo is passed on unchanged, so it is never wrapped in a second code.
        throw;
    } catch (const db::DbError& e) {
        // The database layer's lines in Portuguese, when it has them (a character that a
        // character set cannot hold, say), stand for the engine's English.
        const QString linhas = core::linhasDoBanco(e.message());
        // The DbError travels on as `causa`, so the caller can still tell it by its type.
        throw ErroReparo(codigo, ReparoDiario::textoErro(codigo) + (linhas.isEmpty() ? e.message() : linhas),
                         std::current_exception());
    } catch (const std::exception& e) {
        // Other failures keep only their text; `causa` stays empty.
        throw ErroReparo(codigo, ReparoDiario::textoErro(codigo) + QString::fromStdString(e.what()));
    }
}

port::Decimal decimal(const db::Value& v)
{
    // A null sum becomes a default Decimal, the same value the totals start from.
    return v.isNull() ? port::Decimal() : v.toDecimal();
}

} // namespace

void ReparoDiario::passoFontes()
{
    for (const PassoFontes& p : kPassosFontes) {
        // Each pass has its own transaction, so a failing pass leaves the earlier passes
        // committed.
        db::Transaction t(m_conexao);
        // Values in order: the period's dates (monthly only), then the entity.
        const Sql linhas = m_periodo + condicaoEntidade("a.ug") + (p.fonte ? " and " : " and not ") +
                           sql(QString::fromLatin1(kContasFonte)) + (p.naoNumerado ? kNaoNumerado : "");
        if (!p.naoNumerado) {
            // The unbalanced groups must not total zero on both sides.
            const QString grupos = p.fonte ? QStringLiteral("a.datae, a.seq_sagres, a.fongrupo")
                                   : m_opcoes.checagemPorEstorno
                                       ? QStringLiteral("a.datae, a.seq_sagres, a.estorno")
                                       : QStringLiteral("a.datae, a.seq_sagres");
            port::Decimal debito, credito;
            // Debit and credit are the last two columns whatever the number of grouping columns
            // (two or three), so they are indexed from the end.
            for (const Linha& l :
                 ler(t, "select " + sql(grupos) + "," + kSomas + " from condia_tce a where " + linhas +
                            sql(QStringLiteral(" group by ") + grupos) + kDesbalanceado)) {
                debito += decimal(l.v[l.v.size() - 2]);
                credito += decimal(l.v.back());
            }
            if (debito.isZero() && credito.isZero())
                continue;
        }
        // Sorted by date (then group) so that each date's entries arrive together. The old number
        // is always the last column.
        const QString grupos = p.fonte ? QStringLiteral("a.datae, a.fongrupo, a.seq_sagres")
                                       : QStringLiteral("a.datae, a.seq_sagres");
        const std::vector<Linha> walk =
            ler(t, "select " + sql(grupos) + " from condia_tce a where " + linhas +
                       sql(QStringLiteral(" group by ") + grupos) + (p.naoNumerado ? "" : kDesbalanceado) +
                       sql(QStringLiteral(" order by ") + grupos));
        if (walk.empty())
            continue;
        guardado(kErroFontes, [&] {
            // One statement for the pass, prepared once: the number, the lines' conditions,
            // the date, then the old number and the group where the pass has them. A pass that
            // knows the old number finds the entry's few lines by it; the entity is then
            // compared, not looked up, so that the index by entity and date (every line of the
            // day) is not read beside it.
            const Sql condicao = p.naoNumerado ? linhas
                                               : m_periodo + condicaoEntidade("a.ug + 0") +
                                                     (p.fonte ? " and " : " and not ") +
                                                     sql(QString::fromLatin1(kContasFonte));
            // Placeholder order is: new number, the condition's values, date, then the old number
            // and the group when the pass has them. The values built below follow the same order.
            QString update = QStringLiteral("update condia_tce a set a.seq_sagres = ? where ") +
                             condicao.texto + QStringLiteral("   and a.datae = ? ");
            if (!p.naoNumerado)
                update += QStringLiteral("   and a.seq_sagres is not distinct from ? ");
            if (p.fonte)
                update += QStringLiteral("   and a.fongrupo is not distinct from ? ");
            db::Query renumeracao(t, update);
            db::Query gerador(t, QString::fromLatin1(kSqlProximaSequencia));
            Trava trava(t, m_opcoes.entidade);
            // Both start empty, so the first row always draws a number.
            std::optional<db::Value> dataAnt, grupoAnt;
            std::int64_t numero = 0;
            for (const Linha& l : walk) {
                const db::Value& data = l.v[0];
                const db::Value grupo = p.fonte ? l.v[1] : db::Value();
                const db::Value& antigo = l.v.back();
                // A new number is drawn only when the date or the group changes, so all old
                // entries of one date (and group) merge under one number. For example, rows
                // (d1,5), (d1,9), (d2,5) give n, n, m.
                if (data != dataAnt || grupo != grupoAnt) {
                    numero = proximaSequencia(gerador);
                    dataAnt = data;
                    grupoAnt = grupo;
                }
                std::vector<db::Value> valores{db::Value(numero)};
                valores.insert(valores.end(), condicao.valores.begin(), condicao.valores.end());
                valores.push_back(data);
                if (!p.naoNumerado)
                    valores.push_back(antigo);
                if (p.fonte)
                    valores.push_back(grupo);
                // Each old entry is written and committed alone, inside the lock.
                isolado(t, trava, renumeracao, valores);
            }
            t.commit();
        });
    }
}

void ReparoDiario::passoEvento5R006()
{
    db::Transaction t(m_conexao);
    // Values in order: the period's dates, then the entity.
    const Sql linhas = m_periodo + condicaoEntidade("a.ug") + "   and a.evento = '5.R.006' ";
    // Grouped by the number as an expression (here and in the month's merge), so that the
    // entity's lines of the period are read by their date and sorted, not the whole journal
    // walked in number order.
    port::Decimal debito, credito;
    // Columns 1 and 2 hold the debit and credit sums. If both totals are zero, nothing is
    // unbalanced and the step stops before writing.
    for (const Linha& l :
         ler(t, "select a.seq_sagres + 0," + sql(QString::fromLatin1(kSomas)) + " from condia_tce a where " +
                    linhas + " group by 1 " + kDesbalanceado)) {
        debito += decimal(l.v[1]);
        credito += decimal(l.v[2]);
    }
    if (debito.isZero() && credito.isZero())
        return;
    const std::vector<Linha> walk =
        ler(t, "select a.datae, a.seq_sagres from condia_tce a where " + linhas +
                   " group by a.datae, a.seq_sagres " + kDesbalanceado + " order by a.datae, a.seq_sagres");
    guardado(kErroEvento, [&] {
        // Every line of the old number and date moves, whatever its event, but only the
        // entity's own lines; found by the old number, the entity compared.
        const Sql update = sql(QStringLiteral("update condia_tce a set a.seq_sagres = ? "
                                              " where a.seq_sagres is not distinct from ?   and a.datae = ? ")) +
                           condicaoEntidade("a.ug + 0");
        // The update's text ends with the entity condition, so the entity's value is bound after
        // the number, old number and date.
        db::Query renumeracao(t, update.texto);
        db::Query gerador(t, QString::fromLatin1(kSqlProximaSequencia));
        Trava trava(t, m_opcoes.entidade);
        std::optional<db::Value> dataAnt;
        std::int64_t numero = 0;
        // A new number is drawn per date: all unbalanced 5.R.006 entries of one date become one
        // entry.
        for (const Linha& l : walk) {
            if (l.v[0] != dataAnt) {
                numero = proximaSequencia(gerador);
                dataAnt = l.v[0];
            }
            std::vector<db::Value> valores{db::Value(numero), l.v[1], l.v[0]};
            valores.insert(valores.end(), update.valores.begin(), update.valores.end());
            isolado(t, trava, renumeracao, valores);
        }
        t.commit();
    });
}

void ReparoDiario::passoIndependentes()
{
    db::Transaction t(m_conexao);
    // Only kind-10 lines of the month that carry an automatic mark. Values in order: the month's
    // two dates, then the entity.
    const Sql linhas =
        " a.ie = '10' and " + m_mes + condicaoEntidade("a.ug") + "   and a.automa is not null ";
    // The step runs only when some number holds more than two such lines.
    if (ler(t, "select a.seq_sagres, count(*) from condia_tce a where " + linhas +
                   " group by a.seq_sagres having count(*) > 2 ")
            .empty())
        return;
    // Each distinct mark, sorted, becomes one new entry.
    const std::vector<Linha> marcas =
        ler(t, "select distinct a.automa from condia_tce a where " + linhas + " order by 1 ");
    const Sql update = "update condia_tce a set a.seq_sagres = ? where " + linhas + "   and a.automa = ? ";
    // The statements are prepared on the first pass through the loop, inside `guardado`, so a
    // preparation failure is reported with the step's code.
    std::optional<db::Query> renumeracao;
    std::optional<db::Query> gerador;
    std::optional<Trava> trava;
    for (std::size_t i = 0; i < marcas.size(); ++i) {
        // The last mark keeps its own code, as the walk closes with it.
        guardado(i + 1 < marcas.size() ? kErroIndependentes : kErroIndependentesFim, [&] {
            if (i == 0) {
                renumeracao.emplace(t, update.texto);
                gerador.emplace(t, QString::fromLatin1(kSqlProximaSequencia));
                trava.emplace(t, m_opcoes.entidade);
            }
            // One fresh number per mark. Values in order: the number, the month's dates and entity
            // from `linhas`, then the mark.
            std::vector<db::Value> valores{db::Value(proximaSequencia(*gerador))};
            valores.insert(valores.end(), update.valores.begin(), update.valores.end());
            valores.push_back(marcas[i].v[0]);
            isolado(t, *trava, *renumeracao, valores);
            // The final commit after the last mark; every earlier mark was already committed by
            // `isolado`.
            if (i + 1 == marcas.size())
                t.commit();
        });
    }
}

void ReparoDiario::passoDivergentes()
{
    db::Transaction t(m_conexao);
    // The entity is dereferenced here; `validar` guarantees it exists for this step.
    const Sql mes =
        sql(QStringLiteral(" where a.ug = ? "), {QString::number(*m_opcoes.entidade)}) + "  and " + m_mes;
    // Only lines whose account exists in conpla_tce count, grouped by number and kept when
    // unbalanced.
    const std::vector<Linha> grupos = ler(
        t,
        "select a.seq_sagres + 0,cast( sum(a.debit) as decimal(18,2)) as debito, cast( sum(a.credi) as "
        "decimal(18,2)) as credito from condia_tce a inner join conpla_tce b on b.balco = a.balco " +
            mes +
            "group by 1 having cast( sum(a.debit) as decimal(18,2)) <> cast( sum(a.credi) as decimal(18,2)) "
            " order by 1 ");
    if (grupos.empty())
        return;
    port::Decimal debito, credito;
    for (const Linha& l : grupos) {
        debito += decimal(l.v[1]);
        credito += decimal(l.v[2]);
    }
    // For example, groups with debit/credit 100/50 and 0/50 total 100/100, so they merge into one
    // balanced number; unequal totals leave every group untouched.
    if (debito != credito)
        return; // they do not balance together: left as they are
    guardado(kErroDivergentes, [&] {
        // Unlike the other steps, the lock is lifted once for every write and only the final
        // commit saves them, so a failure rolls back the whole merge.
        Trava trava(t, m_opcoes.entidade);
        trava.tirar();
        const std::int64_t numero = proximaSequencia(t);
        // Each number's lines are found by the number, the entity and the month compared.
        const Sql update =
            sql(QStringLiteral("update condia_tce a set a.seq_sagres = ? "), {numero}) +
            sql(QStringLiteral(" where a.ug + 0 = ? "), {QString::number(*m_opcoes.entidade)}) + "  and " + m_mes +
            "   and a.seq_sagres is not distinct from ? ";
        // Values in order: the new number, the entity, the month's dates, then each old number.
        db::Query renumeracao(t, update.texto);
        for (const Linha& l : grupos) {
            std::vector<db::Value> valores = update.valores;
            valores.push_back(l.v[0]);
            executar(renumeracao, valores);
        }
        trava.por();
        t.commit();
    });
}

void ReparoDiario::passoInscricao(const QString& tabela, int codigo)
{
    db::Transaction t(m_conexao);
    // `tabela` is inserted into the SQL text. `m_fim` bounds the first inscription date, so only
    // codes inscribed by the period's end are read.
    const std::vector<Linha> inscricoes =
        ler(t,
            // Each code inscribed by the period's end, with the latest year of all its inscriptions,
            // in one pass: a subquery per inscription made the step quadratic in the register.
            sql(QStringLiteral("SELECT SUBSTRING( A.CODRE FROM 1 FOR 20 ) AS CODRE,"
                               " MAX(EXTRACT(YEAR FROM A.DATAINSCRICAO)) AS ANOINSCRICAO"
                               " FROM %1 A GROUP BY 1 HAVING MIN(A.DATAINSCRICAO) <= ? ORDER BY 1")
                    .arg(tabela),
                {m_fim}));
    if (inscricoes.empty())
        return;
    guardado(codigo, [&] {
        // The lines themselves rather than those whose key is among theirs (the key is
        // unique): one pass over the month's lines, not one over the journal per line.
        const Sql mes = mesDoExercicio(t);
        // Values in order: the exercise month's dates, when MEXER gives them, then the entity.
        const Sql condicoes = mes + condicaoEntidade("a.ug");
        Trava trava(t, m_opcoes.entidade);
        // Placeholder order is: year, month, code prefix, year, then the conditions' values;
        // `valores` is built in that order.
        db::Query update(t, QStringLiteral("update condia_tce A set A.Ano_Doc = ? "
                                           " where exists (select 1 from conpla_tce B "
                                           "                where B.balco = A.balco and B.Tag in ( 51, 52, 53, 54 )) "
                                           "   and EXTRACT(MONTH FROM A.DATAE) = ? "
                                           "   and EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "
                                           "   and (A.CODRE like ?) "
                                           "   and ((A.Ano_Doc is null) or (A.Ano_Doc <> ?)) "
                                           "   and A.IE > '2' ") +
                                condicoes.texto);
        for (const Linha& l : inscricoes) {
            // A code with no inscription year has nothing to write.
            if (l.v[1].isNull())
                continue;
            const QString ano = QString::number(l.v[1].toInt());
            // For example, CODRE "12.345.678-9" keeps its digits "123456789", cut to "12345678",
            // giving the pattern "12345678%".
            const QString prefixo = core::OnlyDigit(l.v[0].toString()).left(8) + u'%';
            std::vector<db::Value> valores{ano, m_opcoes.mes, prefixo, ano};
            valores.insert(valores.end(), condicoes.valores.begin(), condicoes.valores.end());
            isolado(t, trava, update, valores);
        }
        t.commit();
    });
}

void ReparoDiario::passoTipoContrato()
{
    db::Transaction t(m_conexao);
    guardado(kErroContrato, [&] {
        Trava trava(t, m_opcoes.entidade);
        // A single statement covers every qualifying line, so the lock is lifted once around it.
        trava.tirar();
        // Only lines with a contract and no kind yet are filled, each from its contract's tipOco.
        // Values in order: the month, the exercise month's dates, then the entity.
        escrever(t,
                 sql(QStringLiteral("update condia_tce a set a.contrato_tipo = "
                                    "( select c.tipOco from contratos c where c.codigo = a.Contrato ) "
                                    " where a.contrato is not null "
                                    "   and EXTRACT(MONTH FROM a.DATAE) = ? "
                                    "   and EXTRACT(YEAR FROM a.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "
                                    "   and a.contrato_tipo is null "),
                     {m_opcoes.mes}) +
                     mesDoExercicio(t) + condicaoEntidade("a.ug"));
        trava.por();
        t.commit();
    });
}

void ReparoDiario::passoFontesIniciais()
{
    db::Transaction t(m_conexao);
    // No period condition: the opening lines (kind 1) of the eleven budget-control accounts.
    const std::vector<Linha> linhas = ler(
        t,
        sql(QStringLiteral(
            "select a.fongrupo||a.foncodigo||a.fonro as fr, a.seq_sagres, sum(a.debit), sum(a.credi) "
            "from condia_tce a where ( a.ie = '1' ) and a.balco in ('72111000000', '72112000000', "
            "'72113000000', '82111010000', '82111020000', '82112010000', '82112020000', "
            "'82113010000', '82113020000', '82113030000', '82114000000') ")) +
            condicaoEntidade("a.ug") +
            "group by 1,2 having cast(sum(a.debit) as decimal(18,2)) <>  cast(sum(a.credi) as decimal(18,2)) "
            "order by 1,2 ");
    // No unbalanced source group of the opening lines means nothing to merge.
    if (linhas.empty())
        return;
    const Sql entidade = condicaoEntidade("a.ug");
    std::optional<db::Query> update;
    std::optional<Trava> trava;
    // Moves the lines of number `anterior` under `chave` to number `alvo`. The lock and the
    // statement are created on first use, inside the caller's `guardado`.
    const auto junta = [&](const db::Value& alvo, const db::Value& anterior, const db::Value& chave) {
        if (!trava)
            trava.emplace(t, m_opcoes.entidade);
        if (!update)
            update.emplace(t, QStringLiteral("update condia_tce a set a.seq_sagres = ? "
                                             " where (a.seq_sagres is not distinct from ?) "
                                             "   and (a.fongrupo||a.foncodigo||a.fonro = ?) ") +
                                  entidade.texto);
        std::vector<db::Value> valores{alvo, anterior, chave};
        valores.insert(valores.end(), entidade.valores.begin(), entidade.valores.end());
        isolado(t, *trava, *update, valores);
    };
    // The walk starts on the first row, so that row's number becomes the target of its key.
    db::Value chave = linhas.front().v[0];
    db::Value alvo = linhas.front().v[1];
    db::Value anterior = alvo;
    guardado(kErroFontesIniciais, [&] {
        for (const Linha& l : linhas) {
            // When the key changes, the previous key's last number joins its first. For example,
            // numbers 10, 14, 17 under key K give junta(10, 17, K), and 14 stays as it is.
            if (l.v[0] != chave) {
                junta(alvo, anterior, chave);
                chave = l.v[0];
                alvo = l.v[1];
            }
            // After the loop, `anterior` holds the last number seen for the current key; a key
            // with a single number rewrites that number to itself.
            anterior = l.v[1];
        }
    });
    guardado(kErroFontesIniciaisFim, [&] {
        // The last key has no following key to trigger its merge, so it is merged here under its
        // own code before the commit.
        junta(alvo, anterior, chave);
        t.commit();
    });
}

} // namespace engine
