// Statement of changes in net assets: the increasing and decreasing variations by class of
// the court's chart, and the patrimonial result of the period; one record each.
#include "engine/TdmArqs.h"
#include "layouts/FrameDemonstracao.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// The journal of the variation layouts: every line up to the kind 33 (the final entries 34
// are out), on its own, whether or not its account is in the chart; the amount is taken per
// line (a line with an empty side counts in neither). {v} is the line's amount.
constexpr auto kSomaVariacao = R"((SELECT SUM({v})
          FROM CONDIA_TCE J
         WHERE J.IE <= 33 AND {w}))";

QString consultaDasVariacoes(std::span<const LinhaDoQuadro> classes, const char* valor)
{
    const QString soma =
        QString::fromLatin1(kSomaVariacao).replace(QStringLiteral("{v}"), QString::fromLatin1(valor));
    return consultaDasLinhas(classes, somaSobre(soma, QStringLiteral("J.BALCO")));
}

// ---------------------------------------------------------------------------------------
// DEM_VP_AUMENTATIVAS: one record, the increasing variations (credit less debit) by class.

constexpr Layout kAumentativas{
    .nome = u"DEM_VP_AUMENTATIVAS",
    .saida = u"CdsDEM_VP_AUMENTATIVAS",
    .campos = {I(u"BEXE_Codigo"), V(u"DVPA_ValImpostos", 17), V(u"DVPA_ValContribuicoes", 17),
               V(u"DVPA_ValExploraVendasDireitos", 17), V(u"DVPA_ValVariacoesAumenFinanc", 17),
               V(u"DVPA_ValTransfDelegaRecebidas", 17), V(u"DVPA_ValValorAtvDesincPassivo", 17),
               V(u"DVPA_ValOtrVariacoesPatrAument", 17), V(u"DVPA_TotalVPAumentativas", 17)},
};

constexpr LinhaDoQuadro kClassesAumentativas[] = {
    {"ValImpostos", "{c} LIKE '41%'"},
    {"ValContribuicoes", "{c} LIKE '42%'"},
    {"ValExploraVendasDireitos", "{c} LIKE '43%'"},
    {"ValVariacoesAumenFinanc", "{c} LIKE '44%'"},
    {"ValTransfDelegaRecebidas", "{c} LIKE '45%'"},
    {"ValValorAtvDesincPassivo", "{c} LIKE '46%'"},
    {"ValOtrVariacoesPatrAument", "{c} LIKE '49%'"},
};

constexpr CampoDemonstracao kCamposAumentativas[] = {
    {u"DVPA_ValImpostos", "ValImpostos"},
    {u"DVPA_ValContribuicoes", "ValContribuicoes"},
    {u"DVPA_ValExploraVendasDireitos", "ValExploraVendasDireitos"},
    {u"DVPA_ValVariacoesAumenFinanc", "ValVariacoesAumenFinanc"},
    {u"DVPA_ValTransfDelegaRecebidas", "ValTransfDelegaRecebidas"},
    {u"DVPA_ValValorAtvDesincPassivo", "ValValorAtvDesincPassivo"},
    {u"DVPA_ValOtrVariacoesPatrAument", "ValOtrVariacoesPatrAument"},
    {u"DVPA_TotalVPAumentativas", nullptr, Regra::Total},
};

void DEM_VP_AUMENTATIVAS(TdmArqs& e)
{
    escreverDemonstracao(e,
                         {.layout = kAumentativas,
                          .linhas = {{"1", consultaDasVariacoes(kClassesAumentativas, "J.CREDI - J.DEBIT")}},
                          .campos = kCamposAumentativas});
}

// ---------------------------------------------------------------------------------------
// DEM_VP_DIMINUTIVAS: one record, the decreasing variations (debit less credit) by class.

constexpr Layout kDiminutivas{
    .nome = u"DEM_VP_DIMINUTIVAS",
    .saida = u"CdsDEM_VP_DIMINUTIVAS",
    .campos = {I(u"BEXE_Codigo"), V(u"DVPD_ValDimPessoalEncargos", 17), V(u"DVPD_ValPrevAssistenciais", 17),
               V(u"DVPD_ValServicosCapitalFixo", 17), V(u"DVPD_ValDimVariacoesFinanceira", 17),
               V(u"DVPD_ValTransfConcedidas", 17), V(u"DVPD_ValDesvalAtvIncorpPassivo", 17),
               V(u"DVPD_ValTributarias", 17), V(u"DVPD_ValMercadoVendServicos", 17),
               V(u"DVPD_ValOtrVariacoesPatrDiminu", 17), V(u"DVPD_TotalVPDiminutivas", 17)},
};

constexpr LinhaDoQuadro kClassesDiminutivas[] = {
    {"ValDimPessoalEncargos", "{c} LIKE '31%'"},
    {"ValPrevAssistenciais", "{c} LIKE '32%'"},
    {"ValServicosCapitalFixo", "{c} LIKE '33%'"},
    {"ValDimVariacoesFinanceira", "{c} LIKE '34%'"},
    {"ValTransfConcedidas", "{c} LIKE '35%'"},
    {"ValDesvalAtvIncorpPassivo", "{c} LIKE '36%'"},
    {"ValTributarias", "{c} LIKE '37%'"},
    {"ValMercadoVendServicos", "{c} LIKE '38%'"},
    {"ValOtrVariacoesPatrDiminu", "{c} LIKE '39%'"},
};

constexpr CampoDemonstracao kCamposDiminutivas[] = {
    {u"DVPD_ValDimPessoalEncargos", "ValDimPessoalEncargos"},
    {u"DVPD_ValPrevAssistenciais", "ValPrevAssistenciais"},
    {u"DVPD_ValServicosCapitalFixo", "ValServicosCapitalFixo"},
    {u"DVPD_ValDimVariacoesFinanceira", "ValDimVariacoesFinanceira"},
    {u"DVPD_ValTransfConcedidas", "ValTransfConcedidas"},
    {u"DVPD_ValDesvalAtvIncorpPassivo", "ValDesvalAtvIncorpPassivo"},
    {u"DVPD_ValTributarias", "ValTributarias"},
    {u"DVPD_ValMercadoVendServicos", "ValMercadoVendServicos"},
    {u"DVPD_ValOtrVariacoesPatrDiminu", "ValOtrVariacoesPatrDiminu"},
    {u"DVPD_TotalVPDiminutivas", nullptr, Regra::Total},
};

void DEM_VP_DIMINUTIVAS(TdmArqs& e)
{
    escreverDemonstracao(e,
                         {.layout = kDiminutivas,
                          .linhas = {{"1", consultaDasVariacoes(kClassesDiminutivas, "J.DEBIT - J.CREDI")}},
                          .campos = kCamposDiminutivas});
}

// ---------------------------------------------------------------------------------------
// DEM_VP_RESULTADO_PATRIMONIAL: one record, the result of the period: credits less debits of
// the variation accounts (3 and 4) that are in the chart, each side summed on its own (an
// empty side counts 0). It equals the increasing less the decreasing total only when every
// such line has its account in the chart and no other class (47, 30 ...) moves.

constexpr Layout kResultadoPatrimonial{
    .nome = u"DEM_VP_RESULTADO_PATRIMONIAL",
    .saida = u"CdsDEM_VP_RESULTADO_PATRIMONIAL",
    .campos = {I(u"BEXE_Codigo"), V(u"DVPRP_ValResultadoPatrPeriodo", 17)},
};

constexpr auto kSqlResultadoPatrimonial = R"(SELECT FIRST 1
       (SELECT COALESCE(SUM(J.CREDI), 0) - COALESCE(SUM(J.DEBIT), 0)
          FROM CONDIA_TCE J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
         WHERE J.IE <= 33 AND (J.BALCO LIKE '3%' OR J.BALCO LIKE '4%')) AS ValResultadoPatrPeriodo
  FROM CADCLI)";

constexpr CampoDemonstracao kCamposResultadoPatrimonial[] = {
    {u"DVPRP_ValResultadoPatrPeriodo", "ValResultadoPatrPeriodo"},
};

void DEM_VP_RESULTADO_PATRIMONIAL(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kResultadoPatrimonial,
                             .linhas = {{"1", QString::fromLatin1(kSqlResultadoPatrimonial)}},
                             .campos = kCamposResultadoPatrimonial});
}

const EntradaEscritor kEscritores[] = {
    {u"DEM_VP_AUMENTATIVAS", &DEM_VP_AUMENTATIVAS},
    {u"DEM_VP_DIMINUTIVAS", &DEM_VP_DIMINUTIVAS},
    {u"DEM_VP_RESULTADO_PATRIMONIAL", &DEM_VP_RESULTADO_PATRIMONIAL},
};

} // namespace

TabelaEscritores escritoresVariacoesPatrimoniais()
{
    return kEscritores;
}

} // namespace layouts
