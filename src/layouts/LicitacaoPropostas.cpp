// Bidding layouts of the immediate load that describe what the participants offered and won:
// the bid of each participant for each item of the processes judged item by item, the bid for
// each lot of the processes judged globally, the awarded items of the lots and the
// subcontracting declared by the winners. All filter their source by entity.
#include <optional>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasLicitacao.h"

namespace layouts {

using namespace engine;

namespace {

// Here the participant parent is keyed by identification alone. The writers pass only the masked
// identification cut to 20.
constexpr ChavePai kPaiParticipante{u"PARTICIPANTE_PROC_LICIT", u"CG_Identificacao"};
// The lot writer fills this key with number, modality, date formatted to 10 characters, situation
// "1" and lot number, in this order.
constexpr ChavePai kPaiLote{u"PROC_LICIT_LOTE",
                            u"PLIC_Numero;MLIC_Codigo;PLIC_Data;PLIC_Situacao;PLICLOTE_NumeroLote"};

// The flag texts the query yields and the writers compare and write.
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");

// The bid columns every bid query shares, over CADLIC A.
constexpr auto kColunasLance = R"(A.DTHOM AS PLIC_DATASITUACAOPLS,
       CASE WHEN A.COMP IN (0, 1, 2, 3) THEN '5' ELSE '6' END AS PLIC_SITUACAOPLS,
       A.DTENV AS DATAPROPOSTA,
       CASE WHEN A.TLANCE = '%' THEN '2' ELSE '1' END AS TIPOVALOR,
       CASE WHEN A.MICROEMPRESA = 0 THEN 'A' WHEN A.MICROEMPRESA = 1 THEN 'N' ELSE 'S' END AS SANEAMENTO)";

// The first product of the lot `lote` of the process A is a service.
constexpr auto kServicoDoLote =
    R"((SELECT FIRST 1 C2.TIPOPRO FROM CADPROLIC F2 JOIN CADEST C2 ON C2.CADPRO = F2.CADPRO
          WHERE F2.NUMLIC = A.NUMLIC AND F2.LOTELIC = %1 ORDER BY F2.ITEM) = 'S')";

// The joins of the final proposals PF of the last session with their proposals PP, items F,
// process A, supplier R, product C, cost centre D, the supplier's presence P and the item's
// status S in that session. One "?": the sending date.
constexpr auto kFontePropostas = R"(
  FROM CADPRO_FINAL PF
  JOIN CADLIC A ON A.NUMLIC = PF.NUMLIC
  LEFT JOIN CADPRO_PROPOSTA PP ON PP.NUMLIC = PF.NUMLIC AND PP.SESSAO = PF.ULT_SESSAO
                              AND PP.CODIF = PF.CODIF AND PP.ITEMP = PF.ITEMP
  LEFT JOIN CADPROLIC F ON F.NUMLIC = PF.NUMLIC AND F.ITEM = PP.ITEM
  JOIN DESFOR R ON R.CODIF = PF.CODIF
  LEFT JOIN CADEST C ON C.CADPRO = F.CADPRO
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
  LEFT JOIN PROLICS P ON P.NUMLIC = PF.NUMLIC AND P.SESSAO = PF.ULT_SESSAO AND P.CODIF = PF.CODIF
  LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = PF.NUMLIC AND S.SESSAO = PF.ULT_SESSAO AND S.ITEMP = PP.ITEMP
 WHERE A.DTENVIO_TCE = ?
   AND PF.ULT_SESSAO = (SELECT MAX(S2.SESSAO) FROM CADLIC_SESSAO S2 WHERE S2.NUMLIC = A.NUMLIC))";

// A process without an award criterion is judged item by item.
constexpr auto kGlobal = "TRIM(UPPER(COALESCE(A.DISCR7, ''))) LIKE '%GLOBAL%'";

// Turns a decimal into its 2-place text only when it should be written, and into an empty string
// otherwise, so the field is blank rather than zero. The item writer relies on zero coming out as
// "0.00".
QString valorOuVazio(const port::Decimal& valor, bool escrever)
{
    return escrever ? Ret_MT(Formato::V, valor, 2) : QString();
}

// ---------------------------------------------------------------------------------------
// PARTICIPACAO_PROC_LICIT_ITEM: one record per participant and item of the processes judged
// item by item, in the order of the source (process, item, supplier).

constexpr Layout kItem{
    .nome = u"PARTICIPACAO_PROC_LICIT_ITEM",
    .saida = u"CdsParticipacao_Proc_Licit_Item",
    .campos = {S(u"PLIC_Numero", 16),
               S(u"MLIC_Codigo", 2),
               D(u"PLIC_Data"),
               I(u"PLIC_Situacao"),
               I(u"PLICLOTE_NumeroLote"),
               I(u"IPLIC_NumeroItem"),
               I(u"PLIC_SituacaoPLS"),
               D(u"PLIC_DataSituacaoPLS"),
               S(u"CG_Identificacao", 20),
               S(u"PCPLIC_Vencedor", 1),
               S(u"PCPLIC_Habilitado", 1),
               S(u"PCPLIC_TipoParticipacao", 1),
               D(u"PCPLIC_DataProposta"),
               Livre(u"PCPLIC_QuantidadeCotada", 13),
               S(u"PCPLIC_TipoValor", 1),
               V(u"PCPLIC_ValorUnitarioCotado", 19, 4),
               Livre(u"PCPLIC_ValorCotado", 17),
               Livre(u"PCPLIC_ValorPropostaOriginal", 17),
               Livre(u"PCPLIC_PercentualPropostaOrig", 6),
               Livre(u"PCPLIC_Percentual", 6),
               S(u"PCPLIC_PrefereMicroempresa", 1),
               S(u"PCPLIC_SaneamMicroempresa", 1)},
};

// The process and bid columns the grouped queries carry from their rows.
constexpr auto kColunasAgrupadas =
    R"(NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA,
       PLIC_DATASITUACAOPLS, PLIC_SITUACAOPLS, DATAPROPOSTA, TIPOVALOR, SANEAMENTO, PLICLOTE_NUMEROLOTE,
       CG_IDENTIFICACAO, VENCEDOR, TIPOPARTICIPACAO, HABILITADO)";

// %1 grouped columns, %2 process columns, %3 bid columns, %4 item number, %5 the lot's service
// test, %6 global, %7 the source. One "?": the sending date. Grouped per final proposal.
constexpr auto kSqlItem = R"(
SELECT %1, CHAMADAPUBLICA, IPLIC_NUMEROITEM, VALORCOTADO, VALORORIGINAL,
       SUM(QUAN1) AS QUANTIDADECOTADA,
       SUM(PERCORIGINAL) AS PERCENTUALORIGINAL,
       SUM(PERCF) AS PERCENTUAL
  FROM (
SELECT %2,
       %3,
       CASE WHEN A.CHAMADAPUB = 'S' AND A.MODLIC IN ('DIS1', 'INE9') THEN 'S' ELSE 'N' END AS CHAMADAPUBLICA,
       PP.LOTELIC AS PLICLOTE_NUMEROLOTE,
       %4 AS IPLIC_NUMEROITEM,
       R.INSMF AS CG_IDENTIFICACAO,
       CASE WHEN PF.SUBEM = 1 THEN 'S' ELSE 'N' END AS VENCEDOR,
       CASE WHEN C.TIPOPRO = 'S' OR %5 THEN '1' ELSE '2' END AS TIPOPARTICIPACAO,
       CASE WHEN COALESCE(P.STATUS, 'A') = 'A' AND COALESCE(P.HABILITADO, 'S') = 'S'
            THEN 'S' ELSE 'N' END AS HABILITADO,
       C.DISC1,
       PF.CODIF,
       PF.ITEMP AS ITEMFINAL,
       PF.VATOF AS VALORCOTADO,
       PP.QUAN1,
       CASE WHEN COALESCE(PP.PERC, 0) = 0 THEN PF.PERCF ELSE PP.PERC END AS PERCORIGINAL,
       PF.PERCF,
       (SELECT SUM(X.VATO1) FROM CADPRO X
         WHERE X.NUMLIC = PF.NUMLIC AND X.SESSAO = PF.ULT_SESSAO AND X.CODIF = PF.CODIF
           AND X.ITEMP = PF.ITEMP) AS VALORORIGINAL%7
   AND NOT %6
   AND (S.ACEITO IS NULL OR S.ACEITO <> 'F')
   AND (COALESCE(A.CHAMADAPUB, 'N') <> 'S'
        OR (PF.STATUS = 'C' AND A.CHAMADAPUB = 'S' AND A.MODLIC IN ('DIS1', 'INE9')))) T
 GROUP BY %1, CHAMADAPUBLICA, IPLIC_NUMEROITEM, VALORCOTADO, VALORORIGINAL, DISC1, CODIF, ITEMFINAL
 ORDER BY PROCLIC, IPLIC_NUMEROITEM, CG_IDENTIFICACAO)";

// Judged-by-item participations: the query keeps only processes whose award text is not global,
// drops items refused in the last session and, for public calls of DIS1 or INE9, keeps only
// proposals with status C.
void PARTICIPACAO_PROC_LICIT_ITEM(TdmArqs& e)
{
    Escrita w(e, kItem);
    // An unselected layout returns before any query is built or run.
    if (!w.selecionada())
        return;
    const QString item = numeroItemSql(e, u"PARTICIPACAO_PROC_LICIT_ITEM", e.FazAgrupamentoItens());
    // Arguments fill %1 to %7 in one pass, so the '%' in the global test and in the value-type
    // test are left as written. The source text carries the FROM and the WHERE, which is why the
    // "AND NOT" global filter follows %7.
    w.SQL({.sql = sql(kSqlItem).arg(sql(kColunasAgrupadas), colunasProcessoSql(), sql(kColunasLance), item,
                                    sql(kServicoDoLote).arg(QStringLiteral("PP.LOTELIC")), sql(kGlobal),
                                    sql(kFontePropostas)),
           .porEntidade = true,
           .parametros = {dataEnvio(e)}});
    // Maps each row's process and lot to the lot number that is written.
    LotesDaLicitacao lotes(e);
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const LoteLicitacao lote = lotes(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        // On a public call every written participant counts as a winner, whatever SUBEM says.
        const QString vencedor = f("CHAMADAPUBLICA") == kSim ? kSim : f("VENCEDOR");
        QString habilitado = f("HABILITADO");
        const QString tipo = f("TIPOVALOR");
        // Values and percentages are written only for winners or qualified bidders; anyone else
        // gets blanks.
        const bool conta = vencedor == kSim || habilitado == kSim;
        // Type 1 writes values and quantity; type 2 or 3 writes percentages.
        const bool porPercentual = tipo == u"2" || tipo == u"3";
        const bool porValor = tipo == u"1";

        // Formatted before the check below, which compares these texts.
        QString cotado = valorOuVazio(f.decimal("VALORCOTADO"), porValor && conta);
        QString original = valorOuVazio(f.decimal("VALORORIGINAL"), porValor && conta);
        const QString quantidade = valorOuVazio(f.decimal("QUANTIDADECOTADA"), porValor && conta);
        // A qualified loser that quoted nothing is not qualified.
        if (porValor && vencedor == kNao && habilitado == kSim &&
            (cotado == u"0.00" || original == u"0.00")) {
            // E.g. a loser flagged qualified with cotado "0.00" becomes "N", and its value and
            // original are blanked. The quantity text keeps its value, and the unit price below is
            // skipped since the bidder is now neither winner nor qualified.
            habilitado = kNao;
            cotado.clear();
            original.clear();
        }
        // Checked whenever the identification exists, even when the bidder lost.
        if (!identificacao.isEmpty())
            checarPai(e, kPaiParticipante, {identificacao.left(20)});

        s(u"PLIC_Numero", numeroProcesso(f));
        s(u"MLIC_Codigo", modalidade(f));
        s(u"PLIC_Data", f.data("PLIC_DATA"));
        // Always "1" in this layout.
        s(u"PLIC_Situacao", QStringLiteral("1"));
        // The lot number comes from LotesDaLicitacao, not from the query's column.
        s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
        s(u"IPLIC_NumeroItem", f("IPLIC_NUMEROITEM"));
        s(u"PLIC_SituacaoPLS", f("PLIC_SITUACAOPLS"));
        s(u"PLIC_DataSituacaoPLS", f.data("PLIC_DATASITUACAOPLS"));
        s(u"CG_Identificacao", identificacao);
        s(u"PCPLIC_Vencedor", vencedor);
        s(u"PCPLIC_Habilitado", habilitado);
        s(u"PCPLIC_TipoParticipacao", f("TIPOPARTICIPACAO"));
        s(u"PCPLIC_DataProposta", f.data("DATAPROPOSTA"));
        s(u"PCPLIC_QuantidadeCotada", quantidade);
        s(u"PCPLIC_TipoValor", tipo);
        // When this branch is skipped the unit price field is not set at all.
        if (porValor && (vencedor == kSim || habilitado == kSim)) {
            // The unit price from the texts written: the value over the quantity.
            const port::Decimal q = port::Decimal::parse(quantidade).value_or(port::Decimal());
            const std::optional<port::Decimal> v = port::Decimal::parse(cotado);
            // E.g. quantity "10.00" and value "25.00" give 2.5000. A zero or blank quantity, or an
            // unreadable value, gives zero.
            s(u"PCPLIC_ValorUnitarioCotado", q.isZero() || !v ? port::Decimal() : v->divided(q, 4));
        }
        s(u"PCPLIC_ValorCotado", cotado);
        s(u"PCPLIC_ValorPropostaOriginal", original);
        s(u"PCPLIC_PercentualPropostaOrig",
          valorOuVazio(f.decimal("PERCENTUALORIGINAL"), porPercentual && conta));
        s(u"PCPLIC_Percentual", valorOuVazio(f.decimal("PERCENTUAL"), porPercentual && conta));
        // "N" for a winner, blank for everyone else.
        s(u"PCPLIC_PrefereMicroempresa", vencedor == kSim ? kNao : QString());
        s(u"PCPLIC_SaneamMicroempresa", f("SANEAMENTO"));
    });
}

// ---------------------------------------------------------------------------------------
// PARTICIPACAO_PROC_LICIT_LOTE: one record per participant and lot of the processes judged
// globally.

constexpr Layout kLote{
    .nome = u"PARTICIPACAO_PROC_LICIT_LOTE",
    .saida = u"CdsPARTICIPACAO_PROC_LICIT_LOTE",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               S(u"CG_Identificacao", 20), I(u"PLICLOTE_NumeroLote"), S(u"PCPLICLOTE_Vencedor", 1),
               D(u"PLIC_DataSituacaoPLS"), I(u"PLIC_SituacaoPLS"), D(u"PCPLICLOTE_DataProposta"),
               S(u"PCPLICLOTE_TipoValor", 1), Livre(u"PCPLICLOTE_Percentual", 6),
               Livre(u"PCPLICLOTE_ValorCotado", 17), S(u"PCPLICLOTE_TipoParticipacao", 1),
               S(u"PCPLICLOTE_Habilitado", 1), S(u"PCPLICLOTE_SaneamMicroEmpresa", 1),
               S(u"PCPLICLOTE_PrefereMicroEmpresa", 1), Livre(u"PCPLICLOTE_ValorPropostaOrig", 17),
               Livre(u"PCPLICLOTE_PercPropostaOrig", 6)},
};

// %1 grouped columns, %2 process columns, %3 bid columns, %4 the lot's service test, %5 global,
// %6 the source. One "?": the sending date.
constexpr auto kSqlLote = R"(
SELECT %1,
       SUM(COALESCE(PERCF, 0)) AS PERCENTUAL,
       SUM(COALESCE(PERCF, 0)) AS PERCENTUALORIGINAL,
       SUM(COALESCE(VATOF, 0)) AS VALORCOTADO,
       SUM(COALESCE(VATOF, 0)) AS VALORORIGINAL
  FROM (
SELECT DISTINCT %2,
       %3,
       PP.LOTELIC AS PLICLOTE_NUMEROLOTE,
       R.INSMF AS CG_IDENTIFICACAO,
       CASE WHEN PF.SUBEM = 1 AND COALESCE(S.ACEITO, 'S') = 'S' THEN 'S' ELSE 'N' END AS VENCEDOR,
       CASE WHEN %4 THEN '1' ELSE '2' END AS TIPOPARTICIPACAO,
       CASE WHEN P.STATUS = 'A' AND COALESCE(S.ACEITO, 'S') = 'S' THEN 'S' ELSE 'N' END AS HABILITADO,
       PF.CODIF,
       PF.ITEMP,
       PF.PERCF,
       PF.VATOF%6
   AND %5) T
 GROUP BY %1
 ORDER BY PROCLIC, PLICLOTE_NUMEROLOTE, CG_IDENTIFICACAO, VENCEDOR)";

// Judged-globally participations. This writer goes through escrever, with no early return of its
// own, and builds LotesDaLicitacao before the query.
void PARTICIPACAO_PROC_LICIT_LOTE(TdmArqs& e)
{
    LotesDaLicitacao lotes(e);
    escrever(
        e, kLote,
        Consulta{.sql = sql(kSqlLote).arg(sql(kColunasAgrupadas), colunasProcessoSql(), sql(kColunasLance),
                                          sql(kServicoDoLote).arg(QStringLiteral("PP.LOTELIC")), sql(kGlobal),
                                          sql(kFontePropostas)),
                 .porEntidade = true,
                 .parametros = {dataEnvio(e)}},
        [&](const Fonte& f, Saida& s) {
            const LoteLicitacao lote = lotes(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
            const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
            // The query makes a winner only of a row with SUBEM 1 that was not refused in the last
            // session.
            const QString vencedor = f("VENCEDOR");
            const QString tipo = f("TIPOVALOR");
            const bool porPercentual = tipo == u"2" || tipo == u"3";
            const bool porValor = tipo == u"1";
            // A qualified bidder that offered nothing is not qualified: by the measures of its
            // kind of value only (a bid by value carries no percentage).
            QString habilitado = f("HABILITADO");
            // E.g. a value bid with VALORCOTADO zero goes from "S" to "N". A percentage bid is
            // demoted only by zero percentages.
            if (habilitado == kSim &&
                ((porValor && (f.decimal("VALORCOTADO").isZero() || f.decimal("VALORORIGINAL").isZero())) ||
                 (porPercentual &&
                  (f.decimal("PERCENTUAL").isZero() || f.decimal("PERCENTUALORIGINAL").isZero()))))
                habilitado = kNao;
            // Taken after the demotion, so a demoted loser is written with blank values.
            const bool conta = vencedor == kSim || habilitado == kSim;
            const QString numero = numeroProcesso(f);
            const QString codigo = modalidade(f);
            // Used both in the lot parent key, as text of width 10, and as the written date.
            const QDate data = f.data("PLIC_DATA");
            // The lot parent is checked only when number and modality exist. Situation is always
            // "1" here.
            if (!numero.isEmpty() && !codigo.isEmpty())
                checarPai(e, kPaiLote,
                          {numero.left(16), codigo, Ret_MT(Formato::D, data, 10), QStringLiteral("1"),
                           lote.LOTE_NumeroLote});
            if (!identificacao.isEmpty())
                checarPai(e, kPaiParticipante, {identificacao.left(20)});

            s(u"PLIC_Numero", numero);
            s(u"MLIC_Codigo", codigo);
            s(u"PLIC_Data", data);
            s(u"PLIC_Situacao", QStringLiteral("1"));
            s(u"CG_Identificacao", identificacao);
            s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
            s(u"PCPLICLOTE_Vencedor", vencedor);
            s(u"PLIC_DataSituacaoPLS", f.data("PLIC_DATASITUACAOPLS"));
            s(u"PLIC_SituacaoPLS", f("PLIC_SITUACAOPLS"));
            s(u"PCPLICLOTE_DataProposta", f.data("DATAPROPOSTA"));
            s(u"PCPLICLOTE_TipoValor", tipo);
            s(u"PCPLICLOTE_Percentual", valorOuVazio(f.decimal("PERCENTUAL"), porPercentual && conta));
            s(u"PCPLICLOTE_ValorCotado", valorOuVazio(f.decimal("VALORCOTADO"), porValor && conta));
            s(u"PCPLICLOTE_TipoParticipacao", f("TIPOPARTICIPACAO"));
            s(u"PCPLICLOTE_Habilitado", habilitado);
            s(u"PCPLICLOTE_SaneamMicroEmpresa", f("SANEAMENTO"));
            s(u"PCPLICLOTE_PrefereMicroEmpresa", vencedor == kSim ? kNao : QString());
            // The query sums the same column for the original and the current values, so both are
            // equal in this layout; the same holds for the two percentages.
            s(u"PCPLICLOTE_ValorPropostaOrig", valorOuVazio(f.decimal("VALORORIGINAL"), porValor && conta));
            s(u"PCPLICLOTE_PercPropostaOrig",
              valorOuVazio(f.decimal("PERCENTUALORIGINAL"), porPercentual && conta));
        });
}

// ---------------------------------------------------------------------------------------
// PROC_LICIT_LOTE_ITEM_HOMOLOG: the awarded items of the lots of global processes, with the
// winner's quantity and prices; one record per awarded row, or per lot, item and winner when
// the run does not write every item of the lot (chkItensLote).

constexpr Layout kHomologacao{
    .nome = u"PROC_LICIT_LOTE_ITEM_HOMOLOG",
    .saida = u"CdsPROC_LICIT_LOTE_ITEM_HOMOLOG",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               I(u"PLICLOTE_NumeroLote"), I(u"PLIC_SituacaoPLS"), D(u"PLIC_DataSituacaoPLS"),
               S(u"CG_Identificacao", 20), S(u"PCPLICLOTE_Vencedor", 1), I(u"IPLIC_NumeroItem"),
               V(u"PLICLOTEIH_Quantidade", 13), V(u"PLICLOTEIH_ValorUnitario", 19, 4),
               V(u"PLICLOTEIH_ValorTotal", 17)},
};

// %1 number and year, %2 item number, %3 global. One "?": the sending date. The modality is
// the court kind as stored.
constexpr auto kSqlHomologacao = R"(
SELECT A.NUMLIC, A.PROCLIC,
       COALESCE(D.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,
       %1,
       A.ESPECIETCE AS MLIC_CODIGO,
       A.DATAE AS PLIC_DATA,
       CASE WHEN A.COMP IN (0, 1, 2, 3) THEN '5' ELSE '6' END AS PLIC_SITUACAOPLS,
       A.DTHOM AS PLIC_DATASITUACAOPLS,
       F.LOTELIC AS PLICLOTE_NUMEROLOTE,
       %2 AS IPLIC_NUMEROITEM,
       R.INSMF AS CG_IDENTIFICACAO,
       P.QTDADT AS QUANTIDADE,
       COALESCE(P.VAUNADT, 0) AS VALORUNITARIO,
       P.QTDADT * P.VAUNADT AS VALORTOTAL
  FROM CADPRO P
  JOIN CADLIC A ON A.NUMLIC = P.NUMLIC
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
  LEFT JOIN CADPROLIC_DETALHE X ON X.NUMLIC = P.NUMLIC AND X.ITEM = P.ITEM AND X.CADPRO = P.CADPRO
  LEFT JOIN CADPROLIC F ON F.NUMLIC = P.NUMLIC AND F.ITEM = X.ITEM_CADPROLIC
  LEFT JOIN DESFOR R ON R.CODIF = P.CODIF
 WHERE A.COMP = 3
   AND A.LIBERACOMPRA = 'S'
   AND P.SUBEM = 1
   AND (P.STATUS = 'C' OR P.STATUS IS NULL)
   AND A.DTENVIO_TCE = ?
   AND %3)";

// The awarded rows merged per lot, item and winner. %1: the rows.
constexpr auto kSqlHomologacaoAgrupada = R"(
WITH TABAUX AS (%1)
SELECT NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA, PLIC_SITUACAOPLS,
       PLIC_DATASITUACAOPLS, PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, CG_IDENTIFICACAO,
       SUM(QUANTIDADE) AS QUANTIDADE,
       SUM(VALORTOTAL) AS VALORTOTAL
  FROM TABAUX
 GROUP BY NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA, PLIC_SITUACAOPLS,
          PLIC_DATASITUACAOPLS, PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, CG_IDENTIFICACAO
 ORDER BY PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, PROCLIC, CG_IDENTIFICACAO)";

// Awarded items of global processes: only rows with COMP 3, released for purchase, SUBEM 1 and
// status C or none.
void PROC_LICIT_LOTE_ITEM_HOMOLOG(TdmArqs& e)
{
    Escrita w(e, kHomologacao);
    if (!w.selecionada())
        return;
    // Fills %2 of the rows query.
    const QString item = numeroItemSql(e, u"PROC_LICIT_LOTE_ITEM_HOMOLOG", e.FazAgrupamentoItens());
    const QString linhas = sql(kSqlHomologacao).arg(numeroProcessoSql(), item, sql(kGlobal));
    // With chkItensLote the raw rows are ordered by column position. The positions count the
    // columns after numeroProcessoSql expands, so a column added before QUANTIDADE shifts them.
    // Otherwise the rows are summed per lot, item and winner, which needs PLIC_NUMERO and
    // ANOLICITACAO among them.
    w.SQL({.sql = e.carga().chkItensLote ? linhas + QStringLiteral("\n ORDER BY 10, 11, 2, 12, 13")
                                         : sql(kSqlHomologacaoAgrupada).arg(linhas),
           .porEntidade = true,
           .parametros = {dataEnvio(e)}});
    LotesDaLicitacao lotes(e);
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const LoteLicitacao lote = lotes(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
        // The grouped query carries no unit price, so both modes derive it from total and quantity
        // below.
        const port::Decimal quantidade = f.decimal("QUANTIDADE").rescaled(2);
        const port::Decimal total = f.decimal("VALORTOTAL").rescaled(2);
        s(u"PLIC_Numero", numeroProcesso(f));
        s(u"MLIC_Codigo", modalidade(f));
        s(u"PLIC_Data", f.data("PLIC_DATA"));
        s(u"PLIC_Situacao", QStringLiteral("1"));
        s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
        s(u"PLIC_SituacaoPLS", f("PLIC_SITUACAOPLS"));
        s(u"PLIC_DataSituacaoPLS", f.data("PLIC_DATASITUACAOPLS"));
        s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
        // Every row passed the SUBEM 1 filter, so each one is a winner.
        s(u"PCPLICLOTE_Vencedor", kSim);
        s(u"IPLIC_NumeroItem", f("IPLIC_NUMEROITEM"));
        s(u"PLICLOTEIH_Quantidade", quantidade);
        // E.g. total 100.00 over quantity 3.00 gives 33.3333. A quantity of zero or less gives
        // 0.0000.
        s(u"PLICLOTEIH_ValorUnitario",
          quantidade > port::Decimal() ? total.divided(quantidade, 4) : port::Decimal().rescaled(4));
        s(u"PLICLOTEIH_ValorTotal", total);
    });
}

// ---------------------------------------------------------------------------------------
// SUBCONTRATACAO_PROC_LICIT: one record per winner and item (of a lot, or alone) with the
// winner's final value.

constexpr Layout kSubcontratacao{
    .nome = u"SUBCONTRATACAO_PROC_LICIT",
    .saida = u"CdsSUBCONTRATACAO_PROC_LICIT",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               I(u"PLICLOTE_NumeroLote"), S(u"CG_Identificacao", 20), I(u"IPLIC_NumeroItem"),
               S(u"SPLI_IdentifSubcontratado", 20), V(u"SPLI_ValorSubcontratacao", 17),
               V(u"SPLI_PercentualSubcontratacao", 6)},
};

// %1 process columns, %2 item number, %3 the source. One "?": the sending date.
constexpr auto kSqlSubcontratacao = R"(
SELECT NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA, PLICLOTE_NUMEROLOTE,
       CG_IDENTIFICACAO, IPLIC_NUMEROITEM,
       SUM(VATOF) AS VALOR,
       SUM(PERCF) AS PERCENTUAL
  FROM (
SELECT DISTINCT %1,
       PP.LOTELIC AS PLICLOTE_NUMEROLOTE,
       R.INSMF AS CG_IDENTIFICACAO,
       %2 AS IPLIC_NUMEROITEM,
       PF.CODIF,
       PF.ITEMP,
       PF.VATOF,
       PF.PERCF%3
   AND PF.SUBEM > 0) T
 GROUP BY NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA, PLICLOTE_NUMEROLOTE,
          CG_IDENTIFICACAO, IPLIC_NUMEROITEM
 ORDER BY PROCLIC, PLICLOTE_NUMEROLOTE, CG_IDENTIFICACAO, IPLIC_NUMEROITEM)";

// Subcontracting of winners (SUBEM > 0): this query has no global filter, so both item and lot
// processes appear, summed per lot, item and winner.
void SUBCONTRATACAO_PROC_LICIT(TdmArqs& e)
{
    Escrita w(e, kSubcontratacao);
    if (!w.selecionada())
        return;
    const QString item = numeroItemSql(e, u"SUBCONTRATACAO_PROC_LICIT", e.FazAgrupamentoItens());
    w.SQL({.sql = sql(kSqlSubcontratacao).arg(colunasProcessoSql(), item, sql(kFontePropostas)),
           .porEntidade = true,
           .parametros = {dataEnvio(e)}});
    // The floor applied to written values; the literal always parses, so the dereference holds.
    const port::Decimal minimo = *port::Decimal::parse(u"0.01");
    LotesDaLicitacao lotes(e);
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const LoteLicitacao lote = lotes(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        // Looked up for every row, even one left out below.
        const QString situacao = e.AchaSituacaoPublic(f("NUMLIC"), f("PLIC_NUMERO"));
        // The cadastre check runs before the zero test, so even a winner left out is checked.
        if (!identificacao.isEmpty())
            checarPai(e, kPaiCadastro, {identificacao.left(20)});
        // A winner without value subcontracts nothing; a value below a cent is written as one.
        const port::Decimal valor = f.decimal("VALOR");
        // Returns before any field of the record is set.
        if (valor.isZero())
            return;
        s(u"PLIC_Numero", numeroProcesso(f));
        s(u"MLIC_Codigo", modalidade(f));
        s(u"PLIC_Data", f.data("PLIC_DATA"));
        s(u"PLIC_Situacao", situacao);
        s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
        s(u"CG_Identificacao", identificacao);
        s(u"IPLIC_NumeroItem", f("IPLIC_NUMEROITEM"));
        // The raw identification from the query, while CG_Identificacao gets the masked one.
        s(u"SPLI_IdentifSubcontratado", f("CG_IDENTIFICACAO"));
        // E.g. 0.004 is written as 0.01. Zero never gets here.
        s(u"SPLI_ValorSubcontratacao", valor < minimo ? minimo : valor);
        // Items outside a lot (lot "0") get zero instead of the summed percentage.
        s(u"SPLI_PercentualSubcontratacao",
          lote.LOTE_NumeroLote != u"0" ? f.decimal("PERCENTUAL") : port::Decimal());
    });
}

// Each layout name paired with the function that writes it.
const EntradaEscritor kEscritores[] = {
    {u"PARTICIPACAO_PROC_LICIT_ITEM", &PARTICIPACAO_PROC_LICIT_ITEM},
    {u"PARTICIPACAO_PROC_LICIT_LOTE", &PARTICIPACAO_PROC_LICIT_LOTE},
    {u"PROC_LICIT_LOTE_ITEM_HOMOLOG", &PROC_LICIT_LOTE_ITEM_HOMOLOG},
    {u"SUBCONTRATACAO_PROC_LICIT", &SUBCONTRATACAO_PROC_LICIT},
};

} // namespace

// Hands out this file's four writers.
TabelaEscritores escritoresLicitacaoPropostas()
{
    return kEscritores;
}

} // namespace layouts
