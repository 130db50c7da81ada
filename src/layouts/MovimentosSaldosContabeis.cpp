// Account movement and balance layouts: the debits and credits of every account of the court
// chart, at every level, per day and movement type of the load's period, and accumulated
// before the run's month.
#include <iterator>

#include <QSet>

#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/UCalculaBalanco.h"

namespace layouts {

using namespace engine;

namespace {

constexpr int kNiveis = 8;

// ---------------------------------------------------------------------------------------
// MOVIMENTO_CONTA_CONTABIL_VUVAD: one record per account (at one level of the chart), day
// and movement type; the first source row of a key is the one written.

// MCC_Data is the date's text with "." turned into "/", shaped by the writer.
constexpr Layout kMovimento{
    .nome = u"MOVIMENTO_CONTA_CONTABIL_VUVAD",
    .saida = u"CdsMovimento_Conta_Contabil_VUVAD",
    .campos = {S(u"ECTCE_Codigo", 11), Livre(u"MCC_Data", 10), S(u"TMC_Codigo", 1), V(u"MCC_ValorDebito", 17),
               V(u"MCC_ValorCredito", 17)},
};

// The initial and planning loads: one select per level of the chart (%1 = b.n1 ... b.n8, %3
// the level), %2 the date, %4 the conditions.
constexpr auto kSqlMovimentoNivel = R"(
SELECT A.UG AS EMPRESA,
       CAST(%1 AS VARCHAR(11)) AS ECTCE_CODIGO,
       %2 AS MCC_DATA,
       '1' AS TMC_CODIGO,
       COALESCE(SUM(A.DEBIT), 0) AS MCC_VALORDEBITO,
       COALESCE(SUM(A.CREDI), 0) AS MCC_VALORCREDITO,
       %3 AS NIVEL
  FROM CONDIA_TCE A
  INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO
 WHERE %4
 GROUP BY 1, 2, 3, 4)";

// Within one key the shallowest level comes first: an account repeated at the levels below
// its own is written with the sum of its whole subtree.
constexpr auto kSqlMovimentoOrdem = R"(
 ORDER BY 1, 3, 2, 4, 7)";

constexpr auto kCondicaoInicial = "(A.IE IN ('0','1')) OR ((A.IE = '2') AND (A.EVENTO = '0.I.0001'))";
constexpr auto kCondicaoPlanejamento = "A.IE IN ('2')";

// The monthly load reads the month's lines once: summed by entity, account, day, movement type
// and the account's first digit (the patrimony, then the diminutive and the augmentative
// variations), then spread over the account's eight levels of the chart and summed again per
// level account. The sums are exact, so summing the line sums of an account gives what summing
// its lines gives. %1 the entry kinds of the month (closing entries only in December), %2 the
// month as a range of dates, %3 the entity, %4 the remanejamento condition of the detail
// level "M".
constexpr auto kSqlMovimentoMensal = R"(
SELECT M.UG AS EMPRESA,
       CAST(CASE N.NIVEL WHEN 1 THEN B.N1 WHEN 2 THEN B.N2 WHEN 3 THEN B.N3 WHEN 4 THEN B.N4
                         WHEN 5 THEN B.N5 WHEN 6 THEN B.N6 WHEN 7 THEN B.N7 ELSE B.N8 END AS VARCHAR(11))
         AS ECTCE_CODIGO,
       M.DATAE AS MCC_DATA,
       M.TMC_CODIGO,
       COALESCE(SUM(M.DEBITO), 0) AS MCC_VALORDEBITO,
       COALESCE(SUM(M.CREDITO), 0) AS MCC_VALORCREDITO,
       N.NIVEL,
       M.GRUPO
  FROM (SELECT A.UG,
               A.BALCO,
               A.DATAE,
               CASE
                 WHEN A.IE IN (32, 33, 34) THEN '3'
                 WHEN (A.ESTORNO = 'S') THEN '6'
                 ELSE '2'
               END AS TMC_CODIGO,
               CASE
                 WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) NOT IN (3,4) THEN 1
                 WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN (3) THEN 2
                 WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN (4) THEN 3
               END AS GRUPO,
               SUM(CAST(A.DEBIT AS NUMERIC(18,2))) AS DEBITO,
               SUM(CAST(A.CREDI AS NUMERIC(18,2))) AS CREDITO
          FROM CONDIA_TCE A
         WHERE %1
           AND %2%3
           AND ((A.EVENTO IS NULL) OR (A.EVENTO <> '9.14-03'))%4
         GROUP BY 1, 2, 3, 4, 5) M
  JOIN CONPLA_TCE B ON B.BALCO = M.BALCO
  CROSS JOIN (SELECT 1 AS NIVEL FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE
              UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE
              UNION ALL SELECT 5 FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE
              UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE) N
 WHERE M.GRUPO IS NOT NULL
 GROUP BY 1, 2, 3, 4, 7, 8
 ORDER BY 1, 3, 2, 4, 7, 8)";
constexpr auto kIeMensal = "(A.IE > 2 AND A.IE < 30)";
constexpr auto kIeDezembro = "A.IE > 2";
constexpr auto kDaEntidade = "\n           AND A.UG = ?";
// Lines without event are kept: only the remanejamento event is left out.
constexpr auto kSemRemanejamento = R"(
           AND ((A.EVENTO IS NULL) OR (A.EVENTO <> '10.R.009')))";

constexpr auto kSqlNivelDetalhamento = R"(
SELECT VUVAD_NIVELDETALHA FROM CADCLI)";

const Checagem kMovimento00001{"MOVIMENTO_CONTA_CONTABIL_VUVAD.00001", u"Encerramento",
                               u"Módulo Diário > Lançto Final > Encerramento"};

void mapearMovimento(Saida& s, const Fonte& f, const QString& data)
{
    s(u"ECTCE_Codigo", f("ECTCE_CODIGO"));
    s(u"MCC_Data", data);
    s(u"TMC_Codigo", f("TMC_CODIGO"));
    s(u"MCC_ValorDebito", f.decimal("MCC_VALORDEBITO"));
    s(u"MCC_ValorCredito", f.decimal("MCC_VALORCREDITO"));
}

// The eight level selects over the same date and conditions.
QStringList selectsPorNivel(const QString& data, const QString& condicao)
{
    QStringList selects;
    for (int nivel = 1; nivel <= kNiveis; ++nivel)
        selects.append(sql(kSqlMovimentoNivel)
                           .arg(QStringLiteral("b.n%1").arg(nivel), data, QString::number(nivel), condicao));
    return selects;
}

bool nivelMensal(TdmArqs& e)
{
    const data::ClientDataSet cliente = e.consultar(sql(kSqlNivelDetalhamento));
    return !cliente.isEmpty() && cliente.value(QStringLiteral("VUVAD_NIVELDETALHA")).toString() == u"M";
}

Consulta consultaMovimento(TdmArqs& e)
{
    if (e.carga().cargaMensal()) {
        const bool dezembro = e.carga().Mes == u"12";
        const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
        std::vector<db::Value> parametros = mes.parametros;
        // With one entity chosen its lines are read by the journal's index by entity and date.
        const bool umaEntidade = e.carga().Entidade != 0;
        if (umaEntidade)
            parametros.emplace_back(e.carga().Entidade);
        return {.sql = sql(kSqlMovimentoMensal)
                           .arg(sql(dezembro ? kIeDezembro : kIeMensal), mes.texto,
                                umaEntidade ? sql(kDaEntidade) : QString(),
                                nivelMensal(e) ? sql(kSemRemanejamento) : QString()),
                .porEntidade = true,
                .parametros = parametros};
    }
    // The date of the initial or planning load ('31.12.2018', '01.01.2019'), made by the engine.
    const QStringList selects = selectsPorNivel(
        e.AchaDataMovimento(),
        sql(e.carga().TipoArq == u"CARGA INICIAL" ? kCondicaoInicial : kCondicaoPlanejamento));
    return {.sql = selects.join(QStringLiteral("\n UNION ALL ")) + sql(kSqlMovimentoOrdem),
            .porEntidade = true};
}

void MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO(TdmArqs& e)
{
    Escrita w(e, kMovimento);
    if (!w.selecionada())
        return;
    w.SQL(consultaMovimento(e));
    const bool dezembro = e.carga().Mes == u"12";
    bool encerramento = false;
    int linhas = 0;
    QSet<QString> chaves;
    Saida& s = w.saida();
    while (!e.CdsGeral.eof()) {
        ++linhas;
        const Fonte& f = w.fonte();
        const QString data = f("MCC_DATA").replace(u'.', u'/');
        const QString tipo = Ret_MT(Formato::S, f("TMC_CODIGO"), 1);
        const QString chave = Ret_MT(Formato::S, f("ECTCE_CODIGO"), 11) + u'|' + tipo + u'|' + data;
        if (!chaves.contains(chave)) {
            chaves.insert(chave);
            if (dezembro && tipo == u"3")
                encerramento = true;
            mapearMovimento(s, f, data);
            s.gravar();
        }
        e.Incrementar();
    }
    if (dezembro && !encerramento) {
        e.Log(QString::fromLatin1(kMovimento00001.erro), QString::fromUtf16(kMovimento00001.descricao),
              QString::fromUtf16(kMovimento00001.tipo), e.Arq,
              QStringLiteral("É obrigatório enviar o tipo \"2-Movimento Mensal\" e \"3-Encerramento do "
                             "Exercício\" para esta carga"),
              QString::fromUtf16(kMovimento00001.solucao), linhas);
    }
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// SALDO_CONTA_CONTABIL_VUVAD: one record per account (at one level of the chart) with its
// debits and credits before the run's month.

constexpr Layout kSaldo{
    .nome = u"SALDO_CONTA_CONTABIL_VUVAD",
    .saida = u"CdsSALDO_CONTA_CONTABIL_VUVAD",
    .campos = {S(u"ECTCE_CODIGO", 11), S(u"SCC_MESCOMPETENCIA", 2), V(u"SCC_VALORDEBITO", 17),
               V(u"SCC_VALORCREDITO", 17)},
};

constexpr auto kSqlParametrosSaldo = R"(
SELECT VUVAD_NIVELDETALHA,
       COALESCE(VUVAD_REMANEJAMENTO, -1) AS VUVAD_REMANEJAMENTO
  FROM CADCLI)";

// The movements of the trial balance of every period before the run's month. The table keeps
// floating amounts: their sums are taken back to the four decimals they were written with.
constexpr auto kSqlSaldoBalancete = R"(
SELECT UG AS EMPRESA,
       BALCO AS ECTCE_CODIGO,
       CAST(SUM(DEBIT) AS NUMERIC(18,4)) AS SCC_VALORDEBITO,
       CAST(SUM(CREDI) AS NUMERIC(18,4)) AS SCC_VALORCREDITO
  FROM CONPLA_TCE_MES
 WHERE UG = ?
   AND MES < ?
 GROUP BY 1, 2
 ORDER BY 1, 2)";

// Detail level "M": the journal summed by the account's prefixes of 1, 2, 3, 4, 5, 7 and 9
// characters (filled with "0" to 11) and by the whole account (%1, the prefix's order %3);
// %2 the month condition. Lines of the remanejamento event count only in the months before
// the setting's month.
constexpr auto kSqlSaldoPrefixo = R"(
SELECT DISTINCT A.UG AS EMPRESA,
       %1 AS ECTCE_CODIGO,
       CAST(SUM(A.DEBIT) AS NUMERIC(14,2)) AS SCC_VALORDEBITO,
       CAST(SUM(A.CREDI) AS NUMERIC(14,2)) AS SCC_VALORCREDITO,
       %3 AS NIVEL
  FROM CONDIA_TCE A
 WHERE A.UG = ?
   %2
   AND (((A.EVENTO <> '10.R.009') OR (A.EVENTO IS NULL))
        OR ((A.EVENTO = '10.R.009') AND (EXTRACT(MONTH FROM A.DATAE) < ?)))
 GROUP BY 1, 2)";
constexpr const char* kPrefixos[] = {
    "SUBSTRING(A.BALCO FROM 1 FOR 1) || '0000000000'", "SUBSTRING(A.BALCO FROM 1 FOR 2) || '000000000'",
    "SUBSTRING(A.BALCO FROM 1 FOR 3) || '00000000'",   "SUBSTRING(A.BALCO FROM 1 FOR 4) || '0000000'",
    "SUBSTRING(A.BALCO FROM 1 FOR 5) || '000000'",     "SUBSTRING(A.BALCO FROM 1 FOR 7) || '0000'",
    "SUBSTRING(A.BALCO FROM 1 FOR 9) || '00'",         "A.BALCO",
};
// January: the opening entries; any other month: the months before it.
constexpr auto kMesJaneiro = "AND EXTRACT(MONTH FROM A.DATAE) = '01' AND A.IE <= 2";
constexpr auto kMesesAnteriores = "AND EXTRACT(MONTH FROM A.DATAE) < ?";
// An account whose lines are posted on it and on accounts below it is reached by a prefix and
// as a whole account with different sums: the shortest prefix, the sum of its whole subtree,
// comes first and is the one written.
constexpr auto kSqlSaldoPrefixoOrdem = R"(
 ORDER BY 1, 2, 5)";

// A balance file made from trial-balance rows that could not be rebuilt is no clean run.
const Checagem kSaldo00001{"SALDO_CONTA_CONTABIL_VUVAD.00001", u"Plano de Contas",
                           u"Módulo de prestação de contas Audesp > Plano de Contas > Atualizar Plano"};

void mapearSaldo(Saida& s, const Fonte& f, const QString& mes)
{
    s(u"ECTCE_CODIGO", f("ECTCE_CODIGO"));
    s(u"SCC_MESCOMPETENCIA", mes);
    s(u"SCC_VALORDEBITO", f.decimal("SCC_VALORDEBITO"));
    s(u"SCC_VALORCREDITO", f.decimal("SCC_VALORCREDITO"));
}

Consulta consultaSaldoPorPrefixo(const TdmArqs& e, const QString& entidade, int remanejamento)
{
    const bool janeiro = e.carga().Mes == u"01";
    QStringList selects;
    std::vector<db::Value> parametros;
    for (int nivel = 0; nivel < int(std::size(kPrefixos)); ++nivel) {
        selects.append(sql(kSqlSaldoPrefixo)
                           .arg(sql(kPrefixos[nivel]), sql(janeiro ? kMesJaneiro : kMesesAnteriores),
                                QString::number(nivel + 1)));
        parametros.emplace_back(entidade);
        if (!janeiro)
            parametros.emplace_back(e.carga().Mes);
        parametros.emplace_back(remanejamento);
    }
    return {.sql = selects.join(QStringLiteral("\n UNION ")) + sql(kSqlSaldoPrefixoOrdem),
            .porEntidade = true,
            .parametros = parametros};
}

// Periods 0 to the month before the run's month, rebuilt one by one. An outdated chart stops
// the rebuild at its first period (it would refuse every other one the same way), and the file
// is written from the rows the table already holds, with an error in the log.
void recalcularBalancete(TdmArqs& e, const QString& entidade)
{
    const int mes = e.carga().Mes.toInt();
    for (int periodo = kPeriodoAbertura; periodo < mes; ++periodo) {
        if (CALCULA_BALANCETE(e, periodo, entidade) == ResultadoBalancete::PlanoDesatualizado) {
            logarSemLinha(e, kSaldo00001,
                          QStringLiteral("O balancete não foi recalculado porque o plano de contas está "
                                         "desatualizado: os saldos do arquivo vêm do último cálculo."));
            return;
        }
    }
}

void SALDO_CONTA_CONTABIL_VUVAD(TdmArqs& e)
{
    Escrita w(e, kSaldo);
    if (!w.selecionada())
        return;
    const data::ClientDataSet parametros = e.consultar(sql(kSqlParametrosSaldo));
    const bool nivelM =
        !parametros.isEmpty() && parametros.value(QStringLiteral("VUVAD_NIVELDETALHA")).toString() == u"M";
    const int remanejamento =
        parametros.isEmpty() ? -1 : int(parametros.value(QStringLiteral("VUVAD_REMANEJAMENTO")).toInt());
    const QString entidade = QString::number(e.carga().Entidade);
    if (nivelM) {
        w.SQL(consultaSaldoPorPrefixo(e, entidade, remanejamento));
    } else {
        recalcularBalancete(e, entidade);
        w.SQL({.sql = sql(kSqlSaldoBalancete), .porEntidade = true, .parametros = {entidade, e.carga().Mes}});
    }
    const QString mes = e.carga().Mes;
    QSet<QString> contas;
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString conta = f("EMPRESA") + u'|' + f("ECTCE_CODIGO");
        if (contas.contains(conta))
            return;
        contas.insert(conta);
        mapearSaldo(s, f, mes);
    });
}

const EntradaEscritor kEscritores[] = {
    {u"MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO", &MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO},
    {u"SALDO_CONTA_CONTABIL_VUVAD", &SALDO_CONTA_CONTABIL_VUVAD},
};

} // namespace

TabelaEscritores escritoresMovimentosSaldosContabeis()
{
    return kEscritores;
}

} // namespace layouts
