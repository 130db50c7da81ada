/*
 * Fills the monthly rows of the two annex tables and carries their balances from row to row.
 * MontaDadosAnexos resolves the entities first. For each one it writes the employer's liquidated
 * and paid sums per group through linha, which finds or inserts the month's row, and gravarPar,
 * which updates two columns. In annex VII it then writes the servants' retained and collected sums
 * and reads every row of the entity through movimentos into levarSaldos.
 * AtualizarSaldoAnterior_Atual reuses movimentos and levarSaldos for one year. Everything runs on
 * the caller's transaction, and the carry must follow the fill so it reads the new movement
 * values.
 */
#include "annexes/AnexosVIIVIII.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QRegularExpression>

#include "core/Funcoes.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/Decimal.h"

namespace annexes {

namespace {

using port::Decimal;

// The four groups: column prefix, name in the fill, kind of the extra-budget configuration,
// and the filter of the allocations that belong to it.
struct Grupo {
    const char* prefixo;
    const char* nome;
    // Compared with b.TIPO of the extra-budget query in MontaDadosAnexos. The four groups have
    // distinct kinds, so a TIPO selects at most one group.
    int tipo;
    // Spliced as SQL text right after the date condition of the liquidation query, so it must
    // begin with AND and may only use tables joined there.
    const char* filtro;
};

// The array index is the group index g of Movimento::v and of the balance arrays in levarSaldos,
// so ED_ is 0, SA_ 1, FU_ 2 and DE_ 3.
const std::array<Grupo, 4> kGrupos = {{
    {"ED_", "EDUCACAO", 1,
     "  AND DESDIS.FUNCAO CONTAINING '12'   and ((DESDIS.fonte_stn like '_.001%') or  (DESDIS.fonte_stn like "
     "'_.111%') or  (DESDIS.fonte_stn like '_.120%') or  (DESDIS.fonte_stn like '_.121%') or  "
     "(DESDIS.fonte_stn like '_.122%') or  (DESDIS.fonte_stn like '_.123%') or  (DESDIS.fonte_stn like "
     "'_.124%') or  (DESDIS.fonte_stn like '_.125%') or  (DESDIS.fonte_stn like '_.130%') or  "
     "(DESDIS.fonte_stn like '_.140%') or  (DESDIS.fonte_stn like '_.150%') or  (DESDIS.fonte_stn like "
     "'_.190%') ) "},
    {"SA_", "SAUDE", 2, "  and DESDIS.FUNCAO CONTAINING '10' "},
    {"FU_", "FUNDEB", 3,
     "  and DESDIS.FUNCAO CONTAINING '12'   and ((DESDIS.fonte_stn like '_.112%') or  (DESDIS.fonte_stn like "
     "'_.114%') or  (DESDIS.fonte_stn like '_.116.0060%') or  (DESDIS.fonte_stn like '_.117.0060%') ) "},
    {"DE_", "DEMAIS", 4,
     "  and ((NOT DESDIS.FUNCAO CONTAINING '10') AND (NOT DESDIS.FUNCAO CONTAINING '12')) "},
}};

// The table name is concatenated into SQL. Only these two fixed names can come out of it.
QString tabela(AnexoPrevidencia a)
{
    return a == AnexoPrevidencia::VII ? QStringLiteral("VUVAD_ANX_VII") : QStringLiteral("VUVAD_ANX_VIII");
}

// The expense category of the employer's contributions.
QString elemento(AnexoPrevidencia a)
{
    return a == AnexoPrevidencia::VII ? QStringLiteral("3.1.91.13") : QStringLiteral("3.1.90.13");
}

// Column name from group prefix and value number 1 to 8; e.g. group SA_ and 6 give SA_VALOR6.
QString coluna(const Grupo& g, int valor)
{
    return QString::fromLatin1(g.prefixo) + QStringLiteral("VALOR") + QString::number(valor);
}

// A null column becomes a default Decimal, the same value the running balances in levarSaldos
// start from.
Decimal decimal(const db::Value& v)
{
    return v.isNull() ? Decimal() : v.toDecimal();
}

// The entities of the run: the one given, or all of them.
std::vector<qint64> entidades(db::Transaction& t, const QString& entidade)
{
    std::vector<qint64> r;
    if (!entidade.trimmed().isEmpty()) {
        // A non-numeric code yields an empty list, so the fill does nothing instead of running for
        // every entity.
        if (!codigoNumerico(entidade))
            return r;
        // The lookup confirms that the entity exists. An unknown code also yields an empty list.
        db::Query q(t, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ? ORDER BY EMPRESA"));
        // Bound trimmed, because codigoNumerico accepts blanks around the digits.
        q.bind(0, entidade.trimmed());
        q.execute();
        while (q.next())
            r.push_back(q.value(0).toInt());
        return r;
    }
    // A blank code means every entity of TABEMPRESA, in code order.
    db::Query q(t, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
    q.execute();
    while (q.next())
        r.push_back(q.value(0).toInt());
    return r;
}

// The CODIGO of the (entity, month, year) row, inserted when there is none.
qint64 linha(db::Transaction& t, AnexoPrevidencia a, qint64 entidade, const QString& mes, const QString& ano)
{
    // FIRST 1 with ORDER BY CODIGO picks the lowest CODIGO when several rows share the same
    // entity, month and year.
    const QString procura = QStringLiteral("SELECT FIRST 1 CODIGO FROM ") + tabela(a) +
                            QStringLiteral(" WHERE ENTIDADE = ? AND MES = ? AND ANO = ? ORDER BY CODIGO");
    // At most two passes: look up, insert when absent, then look up again to learn the CODIGO the
    // database gave the row inserted with 0.
    for (int vez = 0; vez < 2; ++vez) {
        db::Query q(t, procura);
        q.bind(0, db::Value(std::int64_t(entidade)));
        q.bind(1, mes);
        q.bind(2, ano);
        q.execute();
        if (q.next())
            return q.value(0).toInt();
        // A second miss means the inserted row could not be read back. The loop leaves so that the
        // function throws instead of inserting again.
        if (vez == 1)
            break;
        db::Query i(t, QStringLiteral("INSERT INTO ") + tabela(a) +
                           QStringLiteral(" (CODIGO, ENTIDADE, MES, ANO) VALUES (0, ?, ?, ?)"));
        i.bind(0, db::Value(std::int64_t(entidade)));
        i.bind(1, mes);
        i.bind(2, ano);
        i.execute();
    }
    throw std::runtime_error("linha inserida não encontrada");
}

// Sets values primeiro and primeiro + 1 of group g in one UPDATE: 2 and 3 for the employer, 6 and
// 7 for the servants.
void gravarPar(db::Transaction& t, AnexoPrevidencia a, qint64 codigo, const Grupo& g, int primeiro,
               const Decimal& x, const Decimal& y)
{
    db::Query u(t, QStringLiteral("UPDATE ") + tabela(a) + QStringLiteral(" SET ") + coluna(g, primeiro) +
                       QStringLiteral(" = ?, ") + coluna(g, primeiro + 1) +
                       QStringLiteral(" = ? WHERE CODIGO = ?"));
    u.bind(0, x);
    u.bind(1, y);
    u.bind(2, db::Value(std::int64_t(codigo)));
    u.execute();
}

// One row of the carry: its key and the values 2, 3, 6 and 7 of each group.
struct Movimento {
    qint64 codigo = 0;
    QString mes;
    // v[g][i] holds value i + 1 of group g. levarSaldos reads indices 0 and 4 as openings and 1,
    // 2, 5 and 6 as movement.
    std::array<std::array<Decimal, 8>, 4> v{};
};

std::vector<Movimento> movimentos(db::Transaction& t, AnexoPrevidencia a, qint64 entidade,
                                  const std::optional<QString>& ano)
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabela(a) + QStringLiteral(" WHERE ENTIDADE = ? ");
    // With a year, that year's rows come back by month. Without one, all rows come back by year
    // and then month, the order the carry walks in. MES is compared as text, so two-digit months
    // sort as numbers.
    sql += ano ? QStringLiteral("AND ANO = ? ORDER BY MES, CODIGO")
               : QStringLiteral("ORDER BY ANO, MES, CODIGO");
    db::Query q(t, sql);
    q.bind(0, db::Value(std::int64_t(entidade)));
    if (ano)
        q.bind(1, *ano);
    q.execute();
    std::vector<Movimento> r;
    while (q.next()) {
        Movimento m;
        m.codigo = q.value(QStringLiteral("CODIGO")).toInt();
        m.mes = q.value(QStringLiteral("MES")).toString();
        for (std::size_t g = 0; g < kGrupos.size(); ++g)
            for (int i = 0; i < 8; ++i)
                m.v[g][std::size_t(i)] = decimal(q.value(coluna(kGrupos[g], i + 1)));
        r.push_back(std::move(m));
    }
    return r;
}

// Runs the balances through the rows in order and writes values 1, 4, 5 and 8 of each.
// `abertura` gives the opening balances a row starts the run with (none: carried on).
template <typename Abertura>
void levarSaldos(db::Transaction& t, AnexoPrevidencia a, const std::vector<Movimento>& linhas,
                 Abertura abertura)
{
    // Running employer and servant balances per group. They stay at their default until abertura
    // opens a run, and otherwise carry over from the previous row.
    std::array<Decimal, 4> patronal{};
    std::array<Decimal, 4> servidor{};
    // Built once for all rows: 16 columns, values 1, 4, 5 and 8 for each group in kGrupos order.
    // The binding order below must match it.
    QString sets;
    for (const Grupo& g : kGrupos)
        for (int v : {1, 4, 5, 8})
            sets +=
                (sets.isEmpty() ? QString() : QStringLiteral(", ")) + coluna(g, v) + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE ") + tabela(a) + QStringLiteral(" SET ") + sets +
                        QStringLiteral(" WHERE CODIGO = ?");
    for (std::size_t n = 0; n < linhas.size(); ++n) {
        const Movimento& m = linhas[n];
        // When the row opens a run, its stored values 1 and 5 become the balances. Otherwise the
        // previous row's closing balances serve as its opening.
        if (abertura(n, m)) {
            for (std::size_t g = 0; g < 4; ++g) {
                patronal[g] = m.v[g][0];
                servidor[g] = m.v[g][4];
            }
        }
        db::Query u(t, sql);
        int p = 0;
        for (std::size_t g = 0; g < 4; ++g) {
            const Decimal abrePat = patronal[g];
            const Decimal abreSer = servidor[g];
            // Closing = opening + value 2 - value 3, rescaled to two decimal places; e.g. 100.00 +
            // 50.00 - 30.00 = 120.00, which becomes the next row's opening.
            patronal[g] = (abrePat + m.v[g][1] - m.v[g][2]).rescaled(2);
            servidor[g] = (abreSer + m.v[g][5] - m.v[g][6]).rescaled(2);
            // Opening and closing of the employer, then of the servants, for each group, in the
            // SET list's order.
            u.bind(p++, abrePat);
            u.bind(p++, patronal[g]);
            u.bind(p++, abreSer);
            u.bind(p++, servidor[g]);
        }
        // p is 16 here, the WHERE placeholder after the 16 SET values.
        u.bind(p, db::Value(std::int64_t(m.codigo)));
        u.execute();
    }
}

} // namespace

bool codigoNumerico(const QString& texto)
{
    // Static, so the pattern is compiled once. At most nine digits keeps the code within int
    // range.
    static const QRegularExpression kNumero(QStringLiteral("^\\s*[0-9]{1,9}\\s*$"));
    return kNumero.match(texto).hasMatch();
}

AnexoPrevidencia anexoPrevidencia(const QString& anexo)
{
    if (anexo == QLatin1String("VII"))
        return AnexoPrevidencia::VII;
    if (anexo == QLatin1String("VIII"))
        return AnexoPrevidencia::VIII;
    throw std::invalid_argument("anexo desconhecido");
}

void MontaDadosAnexos(db::Transaction& t, AnexoPrevidencia anexo, const QString& entidade, const QString& mes,
                      const QString& ano)
{
    const QString mm = core::STRZERO(mes.trimmed(), 2);
    // The range runs from the first to the last day of the month; e.g. mm "04" and ano "2023" give
    // 01.04.2023 to 30.04.2023.
    const QDate ultimo = core::Retorna_ultimo_dia_mes(quint16(mm.toUInt()), quint16(ano.toUInt()));
    const QString inicio = QStringLiteral("01.") + mm + u'.' + ano;
    // The day is zero-padded so that fim keeps the dd.mm.yyyy form.
    const QString fim = QStringLiteral("%1").arg(ultimo.day(), 2, 10, QChar(u'0')) + u'.' + mm + u'.' + ano;
    const std::vector<qint64> lista = entidades(t, entidade);

    // 1. The employer's movement of each group.
    for (qint64 e : lista) {
        // One query per entity and group. Values 2 and 3 are written even when nothing matches, so
        // the month's row exists and each group holds this month's totals.
        for (const Grupo& g : kGrupos) {
            db::Query q(t, QStringLiteral(
                               "SELECT   Coalesce(Sum(V.VADEM),0) AS VALORLIQUI,   Coalesce(Sum(V.VAPAG),0) "
                               "AS VALORPAGOS   FROM   VIEWLIQ AS V   INNER JOIN DESPES ON DESPES.PKEMP "
                               "= V.PKEMP   INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA  WHERE "
                               "DESDIS.EMPRESA = ?   AND V.DATAE BETWEEN ? AND ? ") +
                               QString::fromLatin1(g.filtro) +
                               QStringLiteral("  AND COALESCE(DESPES.CATEC,DESPES.CATEC_ANT) CONTAINING ? "));
            q.bind(0, db::Value(std::int64_t(e)));
            q.bind(1, inicio);
            q.bind(2, fim);
            // Matched with CONTAINING against the allocation's category, so the annex decides
            // which expense category is summed.
            q.bind(3, elemento(anexo));
            q.execute();
            Decimal liquidado;
            Decimal pago;
            if (q.next()) {
                liquidado = decimal(q.value(0));
                pago = decimal(q.value(1));
            }
            gravarPar(t, anexo, linha(t, anexo, e, mm, ano), g, 2, liquidado, pago);
        }
    }
    // Annex VIII stops here: it gets no servants' values and no balance carry.
    if (anexo != AnexoPrevidencia::VII)
        return;

    // 2. The servants' movement from the configured extra-budget accounts, summed per group
    //    (an account configured twice counts once).
    for (qint64 e : lista) {
        // The DISTINCT subquery makes an account configured twice count once. Grouping by TIPO
        // yields one retained/collected pair per kind.
        db::Query q(
            t, QStringLiteral("SELECT b.TIPO, SUM(COALESCE(a.CREDI,0) + COALESCE(a.CREDI_INDEPENDENTE,0)) "
                              "AS RETIDO, SUM(COALESCE(a.DEBIT,0) + COALESCE(a.DEBIT_INDEPENDENTE,0)) AS "
                              "RECOLHIDO FROM SALDO_EXTRA_DATA(?, ?) a INNER JOIN (SELECT DISTINCT "
                              "EMPRESA, TIPO, FICHA FROM VUVAD_ANX_VII_CONFIG) b ON b.FICHA = a.EXTRA "
                              "AND b.EMPRESA = a.EMPRESA WHERE a.EMPRESA = ? GROUP BY b.TIPO ORDER BY "
                              "b.TIPO"));
        q.bind(0, inicio);
        q.bind(1, fim);
        q.bind(2, db::Value(std::int64_t(e)));
        q.execute();
        struct Par {
            int tipo;
            Decimal retido;
            Decimal recolhido;
        };
        std::vector<Par> pares;
        while (q.next())
            pares.push_back({int(q.value(0).toInt()), decimal(q.value(1)), decimal(q.value(2))});
        for (const Par& p : pares) {
            // The month's row is created for every returned kind. A kind matching no group writes
            // no values.
            const qint64 codigo = linha(t, anexo, e, mm, ano);
            for (const Grupo& g : kGrupos)
                if (g.tipo == p.tipo)
                    gravarPar(t, anexo, codigo, g, 6, p.retido, p.recolhido);
        }
    }

    // 3. The balances carried through every row of the entity, years and months in order,
    //    from the first row's opening balances.
    for (qint64 e : lista)
        levarSaldos(t, anexo, movimentos(t, anexo, e, std::nullopt),
                    [](std::size_t n, const Movimento&) { return n == 0; });
}

void AtualizarSaldoAnterior_Atual(db::Transaction& t, AnexoPrevidencia anexo, const QString& entidade,
                                  const QString& ano)
{
    // A non-numeric entity carries nothing.
    if (!codigoNumerico(entidade))
        return;
    // Each row whose MES is "01" reopens the run from its stored values. With no January row, the
    // run starts from the default balances.
    levarSaldos(t, anexo, movimentos(t, anexo, entidade.trimmed().toLongLong(), ano),
                [](std::size_t, const Movimento& m) { return m.mes == QLatin1String("01"); });
}

} // namespace annexes
