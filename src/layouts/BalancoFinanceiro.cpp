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

// The journal lines whose account is in the chart, with the line's resource source (a line
// without a source row is not tied; a source is one row, so no line is read twice). Only the
// lines a record's measures may take are read, each once: those on the accounts "{contas}"
// (found through the account's index) and those on an extra-budgetary account.
constexpr auto kDiarioComFonte = R"(FROM (SELECT J.* FROM CONDIA_TCE J WHERE {contas}
                UNION ALL
                SELECT J.* FROM CONDIA_TCE J
                  JOIN (SELECT DISTINCT BALCO_TCE FROM EXTRA) X ON X.BALCO_TCE = J.BALCO
                 WHERE NOT {contas}) J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
          LEFT JOIN FONCODIGO F ON F.FONCODIGO = J.FONCODIGO)";

// Collections, each under the deduction line it deducts from or else its own line, with the
// line's resource source.
constexpr auto kArrecadacaoComFonte = R"(FROM RECEIT R
          JOIN RECDIS L ON L.FICHA = COALESCE(R.FICHADEDUZ, R.FICHA)
          LEFT JOIN FONCODIGO F ON F.FONCODIGO = L.FONCODIGO)";

// The amounts of the measures, each summed over the rows that meet the measure's condition
// "{w}" (a sum over no row is empty).
constexpr auto kDebitoMenosCredito = "SUM(CASE WHEN {w} THEN J.DEBIT - J.CREDI END)";
constexpr auto kCreditoMenosDebito = "SUM(CASE WHEN {w} THEN J.CREDI - J.DEBIT END)";
constexpr auto kDebito = "SUM(CASE WHEN {w} THEN J.DEBIT END)";
constexpr auto kCredito = "SUM(CASE WHEN {w} THEN J.CREDI END)";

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
constexpr auto kDespesaExecutada = "CAST(COALESCE(SUM(CASE WHEN {w} THEN J.CREDI END), 0)"
                                   " - COALESCE(SUM(CASE WHEN {w} THEN J.DEBIT END), 0) AS NUMERIC(14,2))";
constexpr auto kContasDespesa = "J.BALCO LIKE '62213%' AND J.IE <= 32";

constexpr auto kReceitaArrecadada = "CAST(SUM(CASE WHEN {w} THEN R.VAREC END) AS DOUBLE PRECISION)";
// The collections of the budget revenue lines.
constexpr auto kLinhasReceita = "L.FICHA > 0 AND L.EXTRA = 'N'";

// One measure of a record: its amount `soma` summed over the rows that meet every condition.
struct Medida {
    const char* coluna;
    const char* soma;
    std::array<const char*, 2> condicoes;
};

// One pass over the rows of `origem` that `filtro` lets through (a superset of every
// measure's rows) yields the measures, each summing the rows that meet its own conditions.
struct Passagem {
    const char* origem;
    const char* filtro;
    std::span<const Medida> medidas;
    const char* contas = ""; // a journal pass: the accounts it reads besides the extra-budgetary ones
};

// The record's query: one row of CADCLI beside the one row each pass yields, so that each
// table is read once however many measures it feeds.
QString consultaDasMedidas(std::initializer_list<Passagem> passagens)
{
    QStringList colunas;
    QStringList tabelas{QStringLiteral("CADCLI")};
    int n = 0;
    for (const Passagem& p : passagens) {
        const QString apelido = QStringLiteral("P%1").arg(++n);
        QStringList somas;
        for (const Medida& m : p.medidas) {
            QStringList condicoes;
            for (const char* c : m.condicoes) {
                if (c)
                    condicoes.append(QString::fromUtf8(c));
            }
            const QString onde = u'(' +
                                 condicoes.join(QStringLiteral(" AND "))
                                     .replace(QStringLiteral("{f}"), QString::fromLatin1(kFinanceiro)) +
                                 u')';
            const QString coluna = QString::fromLatin1(m.coluna);
            somas.append(QString::fromLatin1(m.soma).replace(QStringLiteral("{w}"), onde) +
                         QStringLiteral(" AS ") + coluna);
            colunas.append(apelido + u'.' + coluna);
        }
        tabelas.append(
            QStringLiteral("(SELECT ") + somas.join(QStringLiteral(",\n               ")) +
            QStringLiteral("\n          ") +
            QString::fromLatin1(p.origem).replace(QStringLiteral("{contas}"), QString::fromLatin1(p.contas)) +
            QStringLiteral("\n         WHERE ") + QString::fromLatin1(p.filtro) + QStringLiteral(") ") +
            apelido);
    }
    return QStringLiteral("SELECT FIRST 1\n       ") + colunas.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n  FROM ") + tabelas.join(QStringLiteral("\n CROSS JOIN "));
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

// The accounts of the measures below, besides the extra-budgetary ones.
constexpr auto kContasDispendio = "(J.BALCO LIKE '62213%' OR J.BALCO LIKE '351%' OR J.BALCO LIKE '6314%'"
                                  " OR J.BALCO LIKE '6322%' OR J.BALCO LIKE '2188%' OR J.BALCO LIKE '1138%'"
                                  " OR J.BALCO LIKE '111%' OR J.BALCO LIKE '114%')";

constexpr Medida kMedidasDispendio[] = {
    {"ValDespOrcamRecurOrd", kDespesaExecutada, {kContasDespesa, kOrdinario}},
    {"ValDespOrcamRecurVincEdu", kDespesaExecutada, {kContasDespesa, kEducacao}},
    {"ValDespOrcamRecurVincSaud", kDespesaExecutada, {kContasDespesa, kSaude}},
    {"ValDespOrcamRecurVincRPPS", kDespesaExecutada, {kContasDespesa, kRpps}},
    {"ValDespOrcamRecurVincAS", kDespesaExecutada, {kContasDespesa, kAssistencia}},
    {"ValDespOrcamOutrasDestRec", kDespesaExecutada, {kContasDespesa, kOutrasDestinacoes}},
    {"ValTransfFinanConcedidas",
     kDebitoMenosCredito,
     {"J.IE <= 33 AND (J.BALCO LIKE '3511%' OR J.BALCO LIKE '3512201%' OR J.BALCO LIKE '351320101%'"
      " OR J.BALCO LIKE '351320199%' OR J.BALCO LIKE '351320201%' OR J.BALCO LIKE '351320299%')"}},
    {"ValPagRPNP", kCreditoMenosDebito, {"J.IE < 33 AND J.BALCO LIKE '6314%'"}},
    {"ValPagRPP", kCreditoMenosDebito, {"J.IE < 33 AND J.BALCO LIKE '6322%'"}},
    {"ValDeposRestVinculados", kDebito, {kExtraorcamentario, kDepositosRestituiveis}},
    {"ValOutrosPagExtraorcam", kDebito, {kExtraorcamentario, kOutrosExtraorcamentarios}},
    {"SaldoExercAtualCxaEquiCxa", kDebitoMenosCredito, {"J.IE <= 33 AND J.BALCO LIKE '111%'", kCaixa}},
    {"SaldoExercAtualDepRestVin",
     kDebitoMenosCredito,
     {"J.IE <= 33 AND J.BALCO LIKE '114%' AND J.BALCO NOT LIKE '1149%'", kCaixa}},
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
                             .linhas = {{"1", consultaDasMedidas({{kDiarioComFonte, "J.IE <= 33",
                                                                   kMedidasDispendio, kContasDispendio}})}},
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

// The budget revenue by resource group, from the collections.
constexpr Medida kReceitasIngresso[] = {
    {"ValRecOrcamRecurOrd", kReceitaArrecadada, {kOrdinario}},
    {"ValRecOrcamRecurVincEdu", kReceitaArrecadada, {kEducacao}},
    {"ValRecOrcamRecurVincSaud", kReceitaArrecadada, {kSaude}},
    {"ValRecOrcamRecurVincRPPS", kReceitaArrecadada, {kRpps}},
    {"ValRecOrcamRecurVincAS", kReceitaArrecadada, {kAssistencia}},
    {"ValRecOrcamOutrasDestRec", kReceitaArrecadada, {kOutrasDestinacoes}},
};

// The rest, from the journal: these accounts and the extra-budgetary ones.
constexpr auto kContasIngresso = "(J.BALCO LIKE '451%' OR J.BALCO LIKE '5317%' OR J.BALCO LIKE '5327%'"
                                 " OR J.BALCO LIKE '2188%' OR J.BALCO LIKE '1138%' OR J.BALCO LIKE '111%'"
                                 " OR J.BALCO LIKE '114%')";

constexpr Medida kDiarioIngresso[] = {
    {"ValTransfFinanRecebida",
     "CAST(SUM(CASE WHEN {w} THEN J.CREDI - J.DEBIT END) AS NUMERIC(14,2))",
     {"J.IE <= 33 AND (J.BALCO LIKE '4511%' OR J.BALCO LIKE '4512201%' OR J.BALCO LIKE '451220299%'"
      " OR J.BALCO LIKE '451320101%' OR J.BALCO LIKE '451320199%' OR J.BALCO LIKE '451320201%'"
      " OR J.BALCO LIKE '451320299%')"}},
    {"ValInscricaoRPNP", kDebitoMenosCredito, {"J.IE <= 33 AND J.BALCO LIKE '5317%'"}},
    {"ValIncricaoRPP", kDebitoMenosCredito, {"J.IE <= 33 AND J.BALCO LIKE '5327%'"}},
    {"ValRestituVinculados", kCredito, {kExtraorcamentario, kDepositosRestituiveis}},
    {"ValOutrosRecExtraorcament", kCredito, {kExtraorcamentario, kOutrosExtraorcamentarios}},
    // The opening cash: every line dated up to the first day of the exercise, of any kind.
    {"SaldoExercAntCxaEquiCxa",
     kDebitoMenosCredito,
     {"J.DATAE <= '01.01.2019' AND J.BALCO LIKE '111%'", kCaixa}},
    {"SaldoExercAntDepRestVin",
     kDebitoMenosCredito,
     {"J.DATAE <= '01.01.2019' AND J.BALCO LIKE '114%'", kCaixa}},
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
    escreverDemonstracao(
        e, {.layout = kIngresso,
            .linhas = {{"1", consultaDasMedidas({{kArrecadacaoComFonte, kLinhasReceita, kReceitasIngresso},
                                                 {kDiarioComFonte, "J.IE <= 33 OR J.DATAE <= '01.01.2019'",
                                                  kDiarioIngresso, kContasIngresso}})}},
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
