// Balance sheet: assets, liabilities and net assets, their financial and permanent split, the
// patrimonial balance, the memorandum accounts and the financial surplus or deficit, in total
// and by resource source. Every amount is a closing balance of the journal, closing entries
// included (kinds up to 34).
#include <span>

#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/FrameDemonstracao.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// The journal lines up to the final entries whose account is in the chart.
constexpr auto kDiario = R"(FROM CONDIA_TCE J
  JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
 WHERE J.IE <= 34)";

// The line's financial marker: its own, else its account's.
constexpr auto kMarcador = "COALESCE(J.ISF, C.IDENTIFICADOR_SUP_FINAN)";

// One record read in one pass over the lines of `origem`: each line of the statement sums
// `valor` over the rows that meet its condition (over `expressao`), cast to numeric(14,2); a
// line without condition is the constant 0. An aggregate without grouping yields its one row
// also when no line qualifies.
QString consultaDoDiario(std::span<const LinhaDoQuadro> linhas, const char* valor, const QString& expressao,
                         const char* origem = kDiario)
{
    QStringList colunas;
    for (const LinhaDoQuadro& l : linhas) {
        const QString coluna = QString::fromLatin1(l.coluna);
        if (!l.condicao)
            colunas.append(QStringLiteral("0 AS ") + coluna);
        else
            colunas.append(
                QStringLiteral("CAST(SUM(CASE WHEN %1 THEN %2 END) AS NUMERIC(14,2)) AS %3")
                    .arg(condicaoSobre(l.condicao, expressao), QString::fromLatin1(valor), coluna));
    }
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) + u'\n' +
           QString::fromLatin1(origem);
}

QString naConta()
{
    return QStringLiteral("J.BALCO");
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_ATIVO: one record, the assets (debit less credit) by group.

constexpr Layout kAtivo{
    .nome = u"DEM_BAL_PATRIMONIAL_ATIVO",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_ATIVO",
    .campos = {I(u"BEXE_Codigo"), V(u"DBPA_ValAtivCircuCxaEquiCxa", 17),
               V(u"DBPA_ValAtivCircuCredCurtPrazo", 17), V(u"DBPA_ValAtivCircuInvApCurPrazo", 17),
               V(u"DBPA_ValAtivCircuEstoques", 17), V(u"DBPA_ValAtivCircuVPDAntecip", 17),
               V(u"DBPA_ValAtivNCircuCredLgPrazo", 17), V(u"DBPA_ValAtivNCircuInvTpLgPrazo", 17),
               V(u"DBPA_ValAtivNCircuEstoques", 17), V(u"DBPA_ValAtivNCircuVPDAntecip", 17),
               V(u"DBPA_ValAtivNCircuInvestimento", 17), V(u"DBPA_ValAtivNCircuImobilizado", 17),
               V(u"DBPA_ValAtivNCircuIntangivel", 17), V(u"DBPA_ValTotalAtivo", 17)},
};

// The prepaid expenses (119) are shown as non-current.
constexpr LinhaDoQuadro kLinhasAtivo[] = {
    {"ValAtivCircuCxaEquiCxa", "{c} LIKE '111%'"},
    {"ValAtivCircuCredCurtPrazo", "{c} LIKE '112%'"},
    {"ValAtivCircuInvApCurPrazo", "({c} LIKE '113%' OR {c} LIKE '114%')"},
    {"ValAtivCircuEstoques", "{c} LIKE '115%'"},
    {"ValAtivCircuVPDAntecip", nullptr},
    {"ValAtivNCircuCredLgPrazo", "{c} LIKE '121%'"},
    {"ValAtivNCircuInvTpLgPrazo", nullptr},
    {"ValAtivNCircuEstoques", nullptr},
    {"ValAtivNCircuVPDAntecip", "{c} LIKE '119%'"},
    {"ValAtivNCircuInvestimento", "{c} LIKE '122%'"},
    {"ValAtivNCircuImobilizado", "{c} LIKE '123%'"},
    {"ValAtivNCircuIntangivel", "{c} LIKE '124%'"},
};

constexpr CampoDemonstracao kCamposAtivo[] = {
    {u"DBPA_ValAtivCircuCxaEquiCxa", "ValAtivCircuCxaEquiCxa"},
    {u"DBPA_ValAtivCircuCredCurtPrazo", "ValAtivCircuCredCurtPrazo"},
    {u"DBPA_ValAtivCircuInvApCurPrazo", "ValAtivCircuInvApCurPrazo"},
    {u"DBPA_ValAtivCircuEstoques", "ValAtivCircuEstoques"},
    {u"DBPA_ValAtivCircuVPDAntecip", "ValAtivCircuVPDAntecip"},
    {u"DBPA_ValAtivNCircuCredLgPrazo", "ValAtivNCircuCredLgPrazo"},
    {u"DBPA_ValAtivNCircuInvTpLgPrazo", "ValAtivNCircuInvTpLgPrazo"},
    {u"DBPA_ValAtivNCircuEstoques", "ValAtivNCircuEstoques"},
    {u"DBPA_ValAtivNCircuVPDAntecip", "ValAtivNCircuVPDAntecip"},
    {u"DBPA_ValAtivNCircuInvestimento", "ValAtivNCircuInvestimento"},
    {u"DBPA_ValAtivNCircuImobilizado", "ValAtivNCircuImobilizado"},
    {u"DBPA_ValAtivNCircuIntangivel", "ValAtivNCircuIntangivel"},
    {u"DBPA_ValTotalAtivo", nullptr, Regra::Total},
};

void DEM_BAL_PATRIMONIAL_ATIVO(TdmArqs& e)
{
    escreverDemonstracao(e,
                         {.layout = kAtivo,
                          .linhas = {{"1", consultaDoDiario(kLinhasAtivo, "J.DEBIT - J.CREDI", naConta())}},
                          .campos = kCamposAtivo});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_PASSIVOPL: one record, the liabilities and net assets (credit less
// debit) by group.

constexpr Layout kPassivoPl{
    .nome = u"DEM_BAL_PATRIMONIAL_PASSIVOPL",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_PASSIVOPL",
    .campos = {I(u"BEXE_Codigo"),
               V(u"DBPP_ValPasCircuTrbPrevCPrazo", 17),
               V(u"DBPP_ValPasCircuEmpFinCPrazo", 17),
               V(u"DBPP_ValPasCircuFornecCPrazo", 17),
               V(u"DBPP_ValPasCircuObgFisCPrazo", 17),
               V(u"DBPP_ValPasCircuObgOutrosEntes", 17),
               V(u"DBPP_ValPasCircuProvisCPrazo", 17),
               V(u"DBPP_ValPasCircuDemObgCPrazo", 17),
               V(u"DBPP_ValPasNCircuTrbPrevLPrazo", 17),
               V(u"DBPP_ValPasNCircuEmpFinLPrazo", 17),
               V(u"DBPP_ValPasNCircuFornecLPrazo", 17),
               V(u"DBPP_ValPasNCircuObgFisLPrazo", 17),
               V(u"DBPP_ValPasNCircuProvisLPrazo", 17),
               V(u"DBPP_ValPasNCircuDemObgLPrazo", 17),
               V(u"DBPP_ValPasNCircuResultDifer", 17),
               V(u"DBPP_ValPatriLiquidCapSocial", 17),
               V(u"DBPP_ValPatriLiquidAdianFutCap", 17),
               V(u"DBPP_ValPatriLiquidReservaCap", 17),
               V(u"DBPP_ValPatriLiquidAjustAvalia", 17),
               V(u"DBPP_ValPatriLiquidReserLucros", 17),
               V(u"DBPP_ValPatriLiquidDemReservas", 17),
               V(u"DBPP_ValPatriLiquidResultExerc", 17),
               V(u"DBPP_ValPatriLiquidResAcuExAnt", 17),
               V(u"DBPP_ValPatriLiquidAcoesCotas", 17),
               V(u"DBPP_TotalPassivo", 17)},
};

// The liabilities 215 to 217, 225 and 226 are in no line; the whole net assets (23) are in
// one line.
constexpr LinhaDoQuadro kLinhasPassivoPl[] = {
    {"ValPasCircuTrbPrevCPrazo", "{c} LIKE '211%'"},
    {"ValPasCircuEmpFinCPrazo", "{c} LIKE '212%'"},
    {"ValPasCircuFornecCPrazo", "{c} LIKE '213%'"},
    {"ValPasCircuObgFisCPrazo", "{c} LIKE '214%'"},
    {"ValPasCircuObgOutrosEntes", nullptr},
    {"ValPasCircuProvisCPrazo", nullptr},
    {"ValPasCircuDemObgCPrazo", "{c} LIKE '218%'"},
    {"ValPasNCircuTrbPrevLPrazo", "{c} LIKE '221%'"},
    {"ValPasNCircuEmpFinLPrazo", "{c} LIKE '222%'"},
    {"ValPasNCircuFornecLPrazo", "{c} LIKE '223%'"},
    {"ValPasNCircuObgFisLPrazo", "{c} LIKE '224%'"},
    {"ValPasNCircuProvisLPrazo", "{c} LIKE '227%'"},
    {"ValPasNCircuDemObgLPrazo", "{c} LIKE '228%'"},
    {"ValPasNCircuResultDifer", nullptr},
    {"ValPatriLiquidCapSocial", nullptr},
    {"ValPatriLiquidAdianFutCap", nullptr},
    {"ValPatriLiquidReservaCap", nullptr},
    {"ValPatriLiquidAjustAvalia", nullptr},
    {"ValPatriLiquidReserLucros", nullptr},
    {"ValPatriLiquidDemReservas", nullptr},
    {"ValPatriLiquidResultExerc", nullptr},
    {"ValPatriLiquidResAcuExAnt", nullptr},
    {"ValPatriLiquidAcoesCotas", "{c} LIKE '23%'"},
};

constexpr CampoDemonstracao kCamposPassivoPl[] = {
    {u"DBPP_ValPasCircuTrbPrevCPrazo", "ValPasCircuTrbPrevCPrazo"},
    {u"DBPP_ValPasCircuEmpFinCPrazo", "ValPasCircuEmpFinCPrazo"},
    {u"DBPP_ValPasCircuFornecCPrazo", "ValPasCircuFornecCPrazo"},
    {u"DBPP_ValPasCircuObgFisCPrazo", "ValPasCircuObgFisCPrazo"},
    {u"DBPP_ValPasCircuObgOutrosEntes", "ValPasCircuObgOutrosEntes"},
    {u"DBPP_ValPasCircuProvisCPrazo", "ValPasCircuProvisCPrazo"},
    {u"DBPP_ValPasCircuDemObgCPrazo", "ValPasCircuDemObgCPrazo"},
    {u"DBPP_ValPasNCircuTrbPrevLPrazo", "ValPasNCircuTrbPrevLPrazo"},
    {u"DBPP_ValPasNCircuEmpFinLPrazo", "ValPasNCircuEmpFinLPrazo"},
    {u"DBPP_ValPasNCircuFornecLPrazo", "ValPasNCircuFornecLPrazo"},
    {u"DBPP_ValPasNCircuObgFisLPrazo", "ValPasNCircuObgFisLPrazo"},
    {u"DBPP_ValPasNCircuProvisLPrazo", "ValPasNCircuProvisLPrazo"},
    {u"DBPP_ValPasNCircuDemObgLPrazo", "ValPasNCircuDemObgLPrazo"},
    {u"DBPP_ValPasNCircuResultDifer", "ValPasNCircuResultDifer"},
    {u"DBPP_ValPatriLiquidCapSocial", "ValPatriLiquidCapSocial"},
    {u"DBPP_ValPatriLiquidAdianFutCap", "ValPatriLiquidAdianFutCap"},
    {u"DBPP_ValPatriLiquidReservaCap", "ValPatriLiquidReservaCap"},
    {u"DBPP_ValPatriLiquidAjustAvalia", "ValPatriLiquidAjustAvalia"},
    {u"DBPP_ValPatriLiquidReserLucros", "ValPatriLiquidReserLucros"},
    {u"DBPP_ValPatriLiquidDemReservas", "ValPatriLiquidDemReservas"},
    {u"DBPP_ValPatriLiquidResultExerc", "ValPatriLiquidResultExerc"},
    {u"DBPP_ValPatriLiquidResAcuExAnt", "ValPatriLiquidResAcuExAnt"},
    {u"DBPP_ValPatriLiquidAcoesCotas", "ValPatriLiquidAcoesCotas"},
    {u"DBPP_TotalPassivo", nullptr, Regra::Total},
};

void DEM_BAL_PATRIMONIAL_PASSIVOPL(TdmArqs& e)
{
    escreverDemonstracao(
        e, {.layout = kPassivoPl,
            .linhas = {{"1", consultaDoDiario(kLinhasPassivoPl, "J.CREDI - J.DEBIT", naConta())}},
            .campos = kCamposPassivoPl});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_ATIVFINPER: one record, the financial and the permanent assets by the
// lines' marker.

constexpr Layout kAtivoFinPer{
    .nome = u"DEM_BAL_PATRIMONIAL_ATIVFINPER",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_ATIVFINPER",
    .campos = {I(u"BEXE_Codigo"), V(u"DBPAFP_ValAtivoFinanceiro", 17), V(u"DBPAFP_ValAtivoPermanente", 17),
               V(u"DBPAFP_ValAtivoFinancPerman", 17)},
};

// "{c}" is the line's marker.
constexpr LinhaDoQuadro kLinhasAtivoFinPer[] = {
    {"ValAtivoFinanceiro", "J.BALCO LIKE '1%' AND {c} = 'F'"},
    {"ValAtivoPermanente", "J.BALCO LIKE '1%' AND {c} = 'P'"},
};

constexpr CampoDemonstracao kCamposAtivoFinPer[] = {
    {u"DBPAFP_ValAtivoFinanceiro", "ValAtivoFinanceiro"},
    {u"DBPAFP_ValAtivoPermanente", "ValAtivoPermanente"},
    {u"DBPAFP_ValAtivoFinancPerman", nullptr, Regra::Total},
};

void DEM_BAL_PATRIMONIAL_ATIVFINPER(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kAtivoFinPer,
                             .linhas = {{"1", consultaDoDiario(kLinhasAtivoFinPer, "J.DEBIT - J.CREDI",
                                                               QString::fromLatin1(kMarcador))}},
                             .campos = kCamposAtivoFinPer});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_PASSFINPER: one record, the financial liabilities with the unprocessed
// unpaid commitments, and the permanent ones outside the net assets. A line without marker is
// in neither.

constexpr Layout kPassivoFinPer{
    .nome = u"DEM_BAL_PATRIMONIAL_PASSFINPER",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_PASSFINPER",
    .campos = {I(u"BEXE_Codigo"), V(u"DBPPFP_ValPassivoFinanceiro", 17),
               V(u"DBPPFP_ValPassivoPermanente", 17), V(u"DBPPFP_ValPassivoFinancPerman", 17)},
};

constexpr LinhaDoQuadro kLinhasPassivoFinPer[] = {
    {"ValPassivoFinanceiro", "J.BALCO LIKE '2%' AND {c} = 'F'"},
    {"RP_NAO_PROCESSADO", "(J.BALCO LIKE '6311%' OR J.BALCO LIKE '63171%')"},
    {"ValPassivoPermanente", "J.BALCO LIKE '2%' AND J.BALCO NOT LIKE '23%' AND {c} = 'P'"},
};

constexpr CampoDemonstracao kCamposPassivoFinPer[] = {
    {u"DBPPFP_ValPassivoFinanceiro", "PassivoFinanceiroComRestos"},
    {u"DBPPFP_ValPassivoPermanente", "ValPassivoPermanente"},
    {u"DBPPFP_ValPassivoFinancPerman", nullptr, Regra::Total},
};

void DEM_BAL_PATRIMONIAL_PASSFINPER(TdmArqs& e)
{
    // The financial liabilities are shown with the unpaid commitments: the two exact amounts
    // added, an empty one counting 0.
    const QString linhas =
        consultaDoDiario(kLinhasPassivoFinPer, "J.CREDI - J.DEBIT", QString::fromLatin1(kMarcador));
    const QString consulta =
        QStringLiteral("SELECT T.ValPassivoFinanceiro, T.RP_NAO_PROCESSADO, T.ValPassivoPermanente,\n"
                       "       COALESCE(T.ValPassivoFinanceiro, 0) + COALESCE(T.RP_NAO_PROCESSADO, 0)"
                       " AS PassivoFinanceiroComRestos\n  FROM (") +
        linhas + QStringLiteral(") T");
    escreverDemonstracao(
        e, {.layout = kPassivoFinPer, .linhas = {{"1", consulta}}, .campos = kCamposPassivoFinPer});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_SALDO: one record, the patrimonial balance, added up by the database:
// the marked assets and liabilities outside the net assets, and the unprocessed unpaid
// commitments (debit less credit, any marker).

constexpr Layout kSaldo{
    .nome = u"DEM_BAL_PATRIMONIAL_SALDO",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_SALDO",
    .campos = {I(u"BEXE_Codigo"), V(u"DBPS_SaldoPatrimonial", 17)},
};

constexpr auto kSqlSaldo = R"(SELECT CAST(SUM(P.VALOR) AS NUMERIC(14,2)) AS SaldoPatrimonial
  FROM (SELECT CAST(SUM(J.DEBIT - J.CREDI) AS NUMERIC(14,2)) AS VALOR
          FROM CONDIA_TCE J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
         WHERE J.IE <= 34 AND (J.BALCO LIKE '1%' OR J.BALCO LIKE '2%') AND J.BALCO NOT LIKE '23%'
           AND COALESCE(J.ISF, C.IDENTIFICADOR_SUP_FINAN) IN ('F', 'P')
        UNION ALL
        SELECT CAST(SUM(J.DEBIT - J.CREDI) AS NUMERIC(14,2))
          FROM CONDIA_TCE J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
         WHERE J.IE <= 34 AND (J.BALCO LIKE '6311%' OR J.BALCO LIKE '63171%')) P)";

constexpr CampoDemonstracao kCamposSaldo[] = {
    {u"DBPS_SaldoPatrimonial", "SaldoPatrimonial"},
};

void DEM_BAL_PATRIMONIAL_SALDO(TdmArqs& e)
{
    escreverDemonstracao(
        e, {.layout = kSaldo, .linhas = {{"1", QString::fromLatin1(kSqlSaldo)}}, .campos = kCamposSaldo});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_SUPERDEFIC: one record, the financial surplus or deficit (credit less
// debit of 82111).

constexpr Layout kSuperDefic{
    .nome = u"DEM_BAL_PATRIMONIAL_SUPERDEFIC",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_SUPERDEFIC",
    .campos = {I(u"BEXE_CODIGO"), V(u"DBPSD_TOTALSUPERAVITDEFICIT", 17)},
};

constexpr auto kSqlSuperDefic = R"(SELECT SUM(J.CREDI - J.DEBIT) AS TotalSuperavitDeficit
  FROM CONDIA_TCE J
  JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
 WHERE J.IE <= 34 AND J.BALCO LIKE '82111%')";

constexpr CampoDemonstracao kCamposSuperDefic[] = {
    {u"DBPSD_TOTALSUPERAVITDEFICIT", "TotalSuperavitDeficit"},
};

void DEM_BAL_PATRIMONIAL_SUPERDEFIC(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kSuperDefic,
                             .linhas = {{"1", QString::fromLatin1(kSqlSuperDefic)}},
                             .campos = kCamposSuperDefic});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_CTACOMPENS: one record, the memorandum accounts (credit less debit);
// no total.

constexpr Layout kCtaCompens{
    .nome = u"DEM_BAL_PATRIMONIAL_CTACOMPENS",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_CTACOMPENS",
    .campos = {I(u"BEXE_CODIGO"), V(u"DBPCC_VALATOPOTATVGCRECEBIDA", 17),
               V(u"DBPCC_VALATOPOTATVDIRCOTRINSTR", 17), V(u"DBPCC_VALATOPOTATVDIRCONTRAT", 17),
               V(u"DBPCC_VALATOPOTATVOUTROSATOS", 17), V(u"DBPCC_VALATOPOTPASGCCONCED", 17),
               V(u"DBPCC_VALATOPOTPASOBGCOTRINST", 17), V(u"DBPCC_VALATOPOTPASOBGCONTRAT", 17),
               V(u"DBPCC_VALATOPOTPASOUTROSATOS", 17)},
};

// A memorandum line counts when the chart holds its level-4 account (its first four digits
// then zeros, compared on nine characters) and its class account (first digit then zeros),
// each tested for existence: a line counts once however many chart rows match.
constexpr auto kDiarioCompensacao = R"(FROM CONDIA_TCE J
 WHERE J.IE <= 34 AND J.BALCO LIKE '81%'
   AND EXISTS(SELECT 1 FROM CONPLA_TCE C4
               WHERE C4.BALCO STARTING WITH SUBSTRING(J.BALCO FROM 1 FOR 4) || '00000')
   AND EXISTS(SELECT 1 FROM CONPLA_TCE C1
               WHERE C1.BALCO STARTING WITH SUBSTRING(J.BALCO FROM 1 FOR 1) || '00000000'))";

constexpr LinhaDoQuadro kLinhasCtaCompens[] = {
    {"ValAtoPotAtvGCRecebida", "{c} LIKE '8111%'"},
    {"ValAtoPotAtvDirCOTrInstr", "{c} LIKE '8112%'"},
    {"ValAtoPotAtvDirContrat", "{c} LIKE '8113%'"},
    {"ValAtoPotAtvOutrosAtos",
     "{c} LIKE '811%' AND {c} NOT LIKE '8111%' AND {c} NOT LIKE '8112%' AND {c} NOT LIKE '8113%'"},
    {"ValAtoPotPasGCConced", "{c} LIKE '8121%'"},
    {"ValAtoPotPasObgCOTrInst", "{c} LIKE '8122%'"},
    {"ValAtoPotPasObgContrat", "{c} LIKE '8123%'"},
    {"ValAtoPotPasOutrosAtos",
     "{c} LIKE '812%' AND {c} NOT LIKE '8121%' AND {c} NOT LIKE '8122%' AND {c} NOT LIKE '8123%'"},
};

constexpr CampoDemonstracao kCamposCtaCompens[] = {
    {u"DBPCC_VALATOPOTATVGCRECEBIDA", "ValAtoPotAtvGCRecebida"},
    {u"DBPCC_VALATOPOTATVDIRCOTRINSTR", "ValAtoPotAtvDirCOTrInstr"},
    {u"DBPCC_VALATOPOTATVDIRCONTRAT", "ValAtoPotAtvDirContrat"},
    {u"DBPCC_VALATOPOTATVOUTROSATOS", "ValAtoPotAtvOutrosAtos"},
    {u"DBPCC_VALATOPOTPASGCCONCED", "ValAtoPotPasGCConced"},
    {u"DBPCC_VALATOPOTPASOBGCOTRINST", "ValAtoPotPasObgCOTrInst"},
    {u"DBPCC_VALATOPOTPASOBGCONTRAT", "ValAtoPotPasObgContrat"},
    {u"DBPCC_VALATOPOTPASOUTROSATOS", "ValAtoPotPasOutrosAtos"},
};

void DEM_BAL_PATRIMONIAL_CTACOMPENS(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kCtaCompens,
                             .linhas = {{"1", consultaDoDiario(kLinhasCtaCompens, "J.CREDI - J.DEBIT",
                                                               naConta(), kDiarioCompensacao)}},
                             .campos = kCamposCtaCompens});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_PATRIMONIAL_DETSUPDEF: one record per resource group and source, the balance of
// 82111 (credit less debit), of every entry kind. A line without group is read under group
// '1'; a group or source missing from its table is empty. Ordered by the full codes, then
// cut to one and two characters.

constexpr Layout kDetSupDef{
    .nome = u"DEM_BAL_PATRIMONIAL_DETSUPDEF",
    .saida = u"CdsDEM_BAL_PATRIMONIAL_DETSUPDEF",
    .campos = {I(u"BEXE_Codigo"), S(u"DRGRP_Codigo", 1), S(u"DRESP_Codigo", 2), V(u"DBPDSD_SaldoFonte", 17)},
};

constexpr auto kSqlDetSupDef = R"(SELECT G.FONGRUPO AS N1, F.FONCODIGO AS N2,
       CAST(SUM(J.CREDI - J.DEBIT) AS NUMERIC(14,2)) AS SALDO
  FROM CONDIA_TCE J
  JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
  LEFT JOIN FONGRUPO G ON G.FONGRUPO = COALESCE(J.FONGRUPO, '1')
  LEFT JOIN FONCODIGO F ON F.FONCODIGO = J.FONCODIGO
 WHERE J.BALCO LIKE '82111%'
 GROUP BY G.FONGRUPO, F.FONCODIGO
 ORDER BY 1, 2)";

void DEM_BAL_PATRIMONIAL_DETSUPDEF(TdmArqs& e)
{
    Escrita w(e, kDetSupDef);
    if (!w.selecionada())
        return;
    w.SQL({.sql = sql(kSqlDetSupDef), .porEntidade = false});
    w.escreverLinhas([](const Fonte& f, Saida& s) {
        s(u"BEXE_Codigo", QStringLiteral("1"));
        s(u"DRGRP_Codigo", f("N1"));
        s(u"DRESP_Codigo", f("N2"));
        s(u"DBPDSD_SaldoFonte", f.decimal("SALDO"));
    });
}

// In the load's order.
const EntradaEscritor kEscritores[] = {
    {u"DEM_BAL_PATRIMONIAL_ATIVFINPER", &DEM_BAL_PATRIMONIAL_ATIVFINPER},
    {u"DEM_BAL_PATRIMONIAL_ATIVO", &DEM_BAL_PATRIMONIAL_ATIVO},
    {u"DEM_BAL_PATRIMONIAL_CTACOMPENS", &DEM_BAL_PATRIMONIAL_CTACOMPENS},
    {u"DEM_BAL_PATRIMONIAL_DETSUPDEF", &DEM_BAL_PATRIMONIAL_DETSUPDEF},
    {u"DEM_BAL_PATRIMONIAL_PASSFINPER", &DEM_BAL_PATRIMONIAL_PASSFINPER},
    {u"DEM_BAL_PATRIMONIAL_PASSIVOPL", &DEM_BAL_PATRIMONIAL_PASSIVOPL},
    {u"DEM_BAL_PATRIMONIAL_SALDO", &DEM_BAL_PATRIMONIAL_SALDO},
    {u"DEM_BAL_PATRIMONIAL_SUPERDEFIC", &DEM_BAL_PATRIMONIAL_SUPERDEFIC},
};

} // namespace

TabelaEscritores escritoresBalancoPatrimonial()
{
    return kEscritores;
}

} // namespace layouts
