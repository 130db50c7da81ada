// Financial balance statement: the year's inflows (budget revenue by resource group, transfers
// received, commitments inscribed as unpaid, extra-budgetary receipts, the opening cash) and
// outflows (budget expenditure by resource group, transfers granted, payments of carried
// commitments, extra-budgetary payments, the closing cash); one record each.
#include <array>
#include <span>

#include "engine/TdmArqs.h"
#include "layouts/FrameDemonstracao.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// The journal lines whose account is in the chart.
constexpr auto kDiario = R"(FROM CONDIA_TCE J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO)";

// The same with the line's resource source; a line without a source row is not tied.
constexpr auto kDiarioComFonte = R"(FROM CONDIA_TCE J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
          LEFT JOIN FONCODIGO F ON F.FONCODIGO = J.FONCODIGO)";

// Collections, each under the deduction line it deducts from or else its own line, with the
// line's resource source.
constexpr auto kArrecadacaoComFonte = R"(FROM RECEIT R
          JOIN RECDIS L ON L.FICHA = COALESCE(R.FICHADEDUZ, R.FICHA)
          LEFT JOIN FONCODIGO F ON F.FONCODIGO = L.FONCODIGO)";

// The resource groups, each as a condition on the source row F. A tied source without a
// group (null or empty) is in none of them.
constexpr auto kOrdinario = "(F.VINCULADO IS NULL OR F.VINCULADO = 'N')";
constexpr auto kEducacao = "F.GRVINCULADO = 'ED'";
constexpr auto kSaude = "F.GRVINCULADO = 'SD'";
constexpr auto kRpps = "F.GRVINCULADO IN ('PR', 'PG')";
constexpr auto kAssistencia = "F.GRVINCULADO = 'AS'";
constexpr auto kOutrasDestinacoes =
    "F.VINCULADO = 'S' AND F.GRVINCULADO <> '' AND F.GRVINCULADO NOT IN ('ED', 'SD', 'PR', 'PG', 'AS')";

// In the conditions below "{f}" stands for the financial part of the balance: the line's own
// marker, else its account's.
constexpr auto kFinanceiro = "COALESCE(J.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'F'";

// The entry kinds of the extra-budgetary receipts and payments.
constexpr auto kExtraorcamentario = "J.IE > 1 AND J.IE <= 33 AND J.IE NOT IN (10, 13, 32)";

// Restricted deposits: the account begins 2188, or is an extra-budgetary account of the
// line's entity in class 2; and the line is financial.
constexpr auto kDepositosRestituiveis = R"((J.BALCO LIKE '2188%'
                OR EXISTS(SELECT 1 FROM EXTRA X
                           WHERE X.BALCO_TCE = J.BALCO AND X.EMPRESA = J.UG AND X.BALCO_TCE LIKE '2%'))
           AND {f})";

// Other extra-budgetary: a financial line on an account beginning 1138, or any line on an
// extra-budgetary account of the line's entity in class 1 outside 114, whatever its marker.
constexpr auto kOutrosExtraorcamentarios = R"(((J.BALCO LIKE '1138%' AND {f})
                OR EXISTS(SELECT 1 FROM EXTRA X
                           WHERE X.BALCO_TCE = J.BALCO AND X.EMPRESA = J.UG AND X.BALCO_TCE LIKE '1%'
                             AND X.BALCO_TCE NOT LIKE '114%')))";

// Cash: a financial line whose level-6 account is in the chart too.
constexpr auto kCaixa = "EXISTS(SELECT 1 FROM CONPLA_TCE C6 WHERE C6.BALCO = C.N6) AND {f}";

// Budget expenditure: credit less debit of the executed expenditure accounts, each side summed
// on its own (an empty side counts 0).
constexpr auto kDespesaExecutada =
    "CAST(COALESCE(SUM(J.CREDI), 0) - COALESCE(SUM(J.DEBIT), 0) AS NUMERIC(14,2))";
constexpr auto kContasDespesa = "J.BALCO LIKE '62213%' AND J.IE <= 32";

constexpr auto kReceitaArrecadada = "CAST(SUM(R.VAREC) AS DOUBLE PRECISION)";
constexpr auto kLinhasReceita = "L.FICHA > 0 AND L.EXTRA = 'N'";

// One measure of a record: `soma` over the rows of `origem` that meet every condition.
struct Medida {
    const char* coluna;
    const char* soma;
    const char* origem;
    std::array<const char*, 2> condicoes;
};

QString consultaDasMedidas(std::span<const Medida> medidas)
{
    QStringList colunas;
    for (const Medida& m : medidas) {
        QStringList condicoes;
        for (const char* c : m.condicoes) {
            if (c)
                condicoes.append(QString::fromUtf8(c));
        }
        const QString onde = condicoes.join(QStringLiteral("\n           AND "))
                                 .replace(QStringLiteral("{f}"), QString::fromLatin1(kFinanceiro));
        colunas.append(QStringLiteral("(SELECT %1\n          %2\n         WHERE %3) AS %4")
                           .arg(QString::fromLatin1(m.soma), QString::fromLatin1(m.origem), onde,
                                QString::fromLatin1(m.coluna)));
    }
    return selecionarDeCadcli(colunas);
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_FINANC_DISPENDIO: the outflows.

constexpr Layout kDispendio{
    .nome = u"DEM_BAL_FINANC_DISPENDIO",
    .saida = u"CdsDEM_BAL_FINANC_DISPENDIO",
    .campos = {I(u"BEXE_CODIGO"), V(u"DBFD_VALDESPORCAMRECURORD", 17),
               V(u"DBFD_VALDESPORCAMRECURVINCEDU", 17), V(u"DBFD_VALDESPORCAMRECURVINCSAUD", 17),
               V(u"DBFD_VALDESPORCAMRECURVINCRPPS", 17), V(u"DBFD_VALDESPORCAMRECURVINCAS", 17),
               V(u"DBFD_VALDESPORCAMOUTRASDESTREC", 17), V(u"DBFD_VALTRANSFFINANCONCEDIDAS", 17),
               V(u"DBFD_VALPAGRPNP", 17), V(u"DBFD_VALPAGRPP", 17), V(u"DBFD_VALDEPOSRESTVINCULADOS", 17),
               V(u"DBFD_VALOUTROSPAGEXTRAORCAM", 17), V(u"DBFD_SALDOEXERCATUALCXAEQUICXA", 17),
               V(u"DBFD_SALDOEXERCATUALDEPRESTVIN", 17), V(u"DBFD_VALTOTALDISPENDIOS", 17)},
};

constexpr Medida kMedidasDispendio[] = {
    {"ValDespOrcamRecurOrd", kDespesaExecutada, kDiarioComFonte, {kContasDespesa, kOrdinario}},
    {"ValDespOrcamRecurVincEdu", kDespesaExecutada, kDiarioComFonte, {kContasDespesa, kEducacao}},
    {"ValDespOrcamRecurVincSaud", kDespesaExecutada, kDiarioComFonte, {kContasDespesa, kSaude}},
    {"ValDespOrcamRecurVincRPPS", kDespesaExecutada, kDiarioComFonte, {kContasDespesa, kRpps}},
    {"ValDespOrcamRecurVincAS", kDespesaExecutada, kDiarioComFonte, {kContasDespesa, kAssistencia}},
    {"ValDespOrcamOutrasDestRec", kDespesaExecutada, kDiarioComFonte, {kContasDespesa, kOutrasDestinacoes}},
    {"ValTransfFinanConcedidas",
     "SUM(J.DEBIT - J.CREDI)",
     kDiario,
     {"J.IE <= 33 AND (J.BALCO LIKE '3511%' OR J.BALCO LIKE '3512201%' OR J.BALCO LIKE '351320101%'"
      " OR J.BALCO LIKE '351320199%' OR J.BALCO LIKE '351320201%' OR J.BALCO LIKE '351320299%')"}},
    {"ValPagRPNP", "SUM(J.CREDI - J.DEBIT)", kDiario, {"J.IE < 33 AND J.BALCO LIKE '6314%'"}},
    {"ValPagRPP", "SUM(J.CREDI - J.DEBIT)", kDiario, {"J.IE < 33 AND J.BALCO LIKE '6322%'"}},
    {"ValDeposRestVinculados", "SUM(J.DEBIT)", kDiario, {kExtraorcamentario, kDepositosRestituiveis}},
    {"ValOutrosPagExtraorcam", "SUM(J.DEBIT)", kDiario, {kExtraorcamentario, kOutrosExtraorcamentarios}},
    {"SaldoExercAtualCxaEquiCxa",
     "SUM(J.DEBIT - J.CREDI)",
     kDiario,
     {kCaixa, "J.IE <= 33 AND J.BALCO LIKE '111%'"}},
    {"SaldoExercAtualDepRestVin",
     "SUM(J.DEBIT - J.CREDI)",
     kDiario,
     {kCaixa, "J.IE <= 33 AND J.BALCO LIKE '114%' AND J.BALCO NOT LIKE '1149%'"}},
};

constexpr CampoDemonstracao kCamposDispendio[] = {
    {u"DBFD_VALDESPORCAMRECURORD", "ValDespOrcamRecurOrd"},
    {u"DBFD_VALDESPORCAMRECURVINCEDU", "ValDespOrcamRecurVincEdu"},
    {u"DBFD_VALDESPORCAMRECURVINCSAUD", "ValDespOrcamRecurVincSaud"},
    {u"DBFD_VALDESPORCAMRECURVINCRPPS", "ValDespOrcamRecurVincRPPS"},
    {u"DBFD_VALDESPORCAMRECURVINCAS", "ValDespOrcamRecurVincAS"},
    {u"DBFD_VALDESPORCAMOUTRASDESTREC", "ValDespOrcamOutrasDestRec"},
    {u"DBFD_VALTRANSFFINANCONCEDIDAS", "ValTransfFinanConcedidas"},
    {u"DBFD_VALPAGRPNP", "ValPagRPNP"},
    {u"DBFD_VALPAGRPP", "ValPagRPP"},
    {u"DBFD_VALDEPOSRESTVINCULADOS", "ValDeposRestVinculados"},
    {u"DBFD_VALOUTROSPAGEXTRAORCAM", "ValOutrosPagExtraorcam"},
    {u"DBFD_SALDOEXERCATUALCXAEQUICXA", "SaldoExercAtualCxaEquiCxa"},
    {u"DBFD_SALDOEXERCATUALDEPRESTVIN", "SaldoExercAtualDepRestVin"},
    {u"DBFD_VALTOTALDISPENDIOS", nullptr, Regra::Total},
};

void DEM_BAL_FINANC_DISPENDIO(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kDispendio,
                             .linhas = {{"1", consultaDasMedidas(kMedidasDispendio)}},
                             .campos = kCamposDispendio});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_FINANC_INGRESSO: the inflows.

constexpr Layout kIngresso{
    .nome = u"DEM_BAL_FINANC_INGRESSO",
    .saida = u"CdsDEM_BAL_FINANC_INGRESSO",
    .campos = {I(u"BEXE_Codigo"), V(u"DBFI_ValRecOrcamRecurOrd", 17), V(u"DBFI_ValRecOrcamRecurVincEdu", 17),
               V(u"DBFI_ValRecOrcamRecurVincSaud", 17), V(u"DBFI_ValRecOrcamRecurVincRPPS", 17),
               V(u"DBFI_ValRecOrcamRecurVincAS", 17), V(u"DBFI_ValRecOrcamOutrasDestRec", 17),
               V(u"DBFI_ValTransfFinanRecebida", 17), V(u"DBFI_ValInscricaoRPNP", 17),
               V(u"DBFI_ValIncricaoRPP", 17), V(u"DBFI_ValRestituVinculados", 17),
               V(u"DBFI_ValOutrosRecExtraorcament", 17), V(u"DBFI_SaldoExercAntCxaEquiCxa", 17),
               V(u"DBFI_SaldoExercAntDepRestVin", 17), V(u"DBFI_ValTotalIngresso", 17)},
};

constexpr Medida kMedidasIngresso[] = {
    {"ValRecOrcamRecurOrd", kReceitaArrecadada, kArrecadacaoComFonte, {kLinhasReceita, kOrdinario}},
    {"ValRecOrcamRecurVincEdu", kReceitaArrecadada, kArrecadacaoComFonte, {kLinhasReceita, kEducacao}},
    {"ValRecOrcamRecurVincSaud", kReceitaArrecadada, kArrecadacaoComFonte, {kLinhasReceita, kSaude}},
    {"ValRecOrcamRecurVincRPPS", kReceitaArrecadada, kArrecadacaoComFonte, {kLinhasReceita, kRpps}},
    {"ValRecOrcamRecurVincAS", kReceitaArrecadada, kArrecadacaoComFonte, {kLinhasReceita, kAssistencia}},
    {"ValRecOrcamOutrasDestRec",
     kReceitaArrecadada,
     kArrecadacaoComFonte,
     {kLinhasReceita, kOutrasDestinacoes}},
    {"ValTransfFinanRecebida",
     "CAST(SUM(J.CREDI - J.DEBIT) AS NUMERIC(14,2))",
     kDiario,
     {"J.IE <= 33 AND (J.BALCO LIKE '4511%' OR J.BALCO LIKE '4512201%' OR J.BALCO LIKE '451220299%'"
      " OR J.BALCO LIKE '451320101%' OR J.BALCO LIKE '451320199%' OR J.BALCO LIKE '451320201%'"
      " OR J.BALCO LIKE '451320299%')"}},
    {"ValInscricaoRPNP", "SUM(J.DEBIT - J.CREDI)", kDiario, {"J.IE <= 33 AND J.BALCO LIKE '5317%'"}},
    {"ValIncricaoRPP", "SUM(J.DEBIT - J.CREDI)", kDiario, {"J.IE <= 33 AND J.BALCO LIKE '5327%'"}},
    {"ValRestituVinculados", "SUM(J.CREDI)", kDiario, {kExtraorcamentario, kDepositosRestituiveis}},
    {"ValOutrosRecExtraorcament", "SUM(J.CREDI)", kDiario, {kExtraorcamentario, kOutrosExtraorcamentarios}},
    // The opening cash: every line dated up to the first day of the exercise, of any kind.
    {"SaldoExercAntCxaEquiCxa",
     "SUM(J.DEBIT - J.CREDI)",
     kDiario,
     {kCaixa, "J.DATAE <= '01.01.2019' AND J.BALCO LIKE '111%'"}},
    {"SaldoExercAntDepRestVin",
     "SUM(J.DEBIT - J.CREDI)",
     kDiario,
     {kCaixa, "J.DATAE <= '01.01.2019' AND J.BALCO LIKE '114%'"}},
};

constexpr CampoDemonstracao kCamposIngresso[] = {
    {u"DBFI_ValRecOrcamRecurOrd", "ValRecOrcamRecurOrd"},
    {u"DBFI_ValRecOrcamRecurVincEdu", "ValRecOrcamRecurVincEdu"},
    {u"DBFI_ValRecOrcamRecurVincSaud", "ValRecOrcamRecurVincSaud"},
    {u"DBFI_ValRecOrcamRecurVincRPPS", "ValRecOrcamRecurVincRPPS"},
    {u"DBFI_ValRecOrcamRecurVincAS", "ValRecOrcamRecurVincAS"},
    {u"DBFI_ValRecOrcamOutrasDestRec", "ValRecOrcamOutrasDestRec"},
    {u"DBFI_ValTransfFinanRecebida", "ValTransfFinanRecebida"},
    {u"DBFI_ValInscricaoRPNP", "ValInscricaoRPNP"},
    {u"DBFI_ValIncricaoRPP", "ValIncricaoRPP"},
    {u"DBFI_ValRestituVinculados", "ValRestituVinculados"},
    {u"DBFI_ValOutrosRecExtraorcament", "ValOutrosRecExtraorcament"},
    {u"DBFI_SaldoExercAntCxaEquiCxa", "SaldoExercAntCxaEquiCxa"},
    {u"DBFI_SaldoExercAntDepRestVin", "SaldoExercAntDepRestVin"},
    {u"DBFI_ValTotalIngresso", nullptr, Regra::Total},
};

void DEM_BAL_FINANC_INGRESSO(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kIngresso,
                             .linhas = {{"1", consultaDasMedidas(kMedidasIngresso)}},
                             .campos = kCamposIngresso});
}

const EntradaEscritor kEscritores[] = {
    {u"DEM_BAL_FINANC_DISPENDIO", &DEM_BAL_FINANC_DISPENDIO},
    {u"DEM_BAL_FINANC_INGRESSO", &DEM_BAL_FINANC_INGRESSO},
};

} // namespace

TabelaEscritores escritoresBalancoFinanceiro()
{
    return kEscritores;
}

} // namespace layouts
