// Budget balance statement: revenue, expenditure, balances of the previous exercise and the
// execution of the commitments carried from earlier years, one record per column of the
// printed statement.
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/FrameDemonstracao.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// The budget result: collections of budgetary revenue lines less commitments of budgetary
// allocations. Empty when either sum has no rows, and then it counts 0 (no deficit, no
// surplus).
constexpr auto kResultadoOrcamentario = R"((SELECT SUM(C.VAREC)
          FROM RECEIT C
          JOIN RECDIS L ON L.FICHA = C.FICHA
         WHERE L.EXTRA = 'N')
     - (SELECT SUM(P.VADEM)
          FROM DESPES P
          JOIN DESDIS A ON A.FICHA = P.FICHA
         WHERE A.EXTRA = 'N') AS ResultadoOrcamentario)";

QString resultadoOrcamentario()
{
    return QString::fromLatin1(kResultadoOrcamentario);
}

QString resultadoZero()
{
    return QStringLiteral("0 AS ResultadoOrcamentario");
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_ORCAMENT_RECEITA: one record per column of the revenue table (1 initial forecast,
// 2 updated forecast, 3 collected), one amount per group of revenue codes.

constexpr Layout kReceita{
    .nome = u"DEM_BAL_ORCAMENT_RECEITA",
    .saida = u"CdsDEM_BAL_ORCAMENT_RECEITA",
    .campos = {I(u"FRO_Codigo"),
               V(u"DBOR_ValReceitaTributaria", 17),
               V(u"DBOR_ValReceitaContribuicoes", 17),
               V(u"DBOR_ValReceitaPatrimonial", 17),
               V(u"DBOR_ValReceitaAgropecuaria", 17),
               V(u"DBOR_ValReceitaIndustrial", 17),
               V(u"DBOR_ValReceitaServicos", 17),
               V(u"DBOR_ValTransfCorrentes", 17),
               V(u"DBOR_ValOutrasRecCorrentes", 17),
               V(u"DBOR_ValOperacoesCredito", 17),
               V(u"DBOR_ValAlienacaoBens", 17),
               V(u"DBOR_ValAmortizacaoEmprestimo", 17),
               V(u"DBOR_ValTransfCapital", 17),
               V(u"DBOR_ValOutrasRecCapital", 17),
               V(u"DBOR_ValRecurArrecExercicioAnt", 17),
               V(u"DBOR_ValTotalReceitaIntraOrcam", 17),
               V(u"DBOR_ValOpCredRefIntMobiliaria", 17),
               V(u"DBOR_ValOpCredRefIntContratual", 17),
               V(u"DBOR_ValOpCredRefExtMobiliaria", 17),
               V(u"DBOR_ValOpCredRefExtContratual", 17),
               V(u"DBOR_ValDeficit", 17),
               V(u"DBOR_ValTotalQdrOrcamentaria", 17)},
};

// The revenue codes of each line. Only the intra-budget line takes codes beginning 7 or 8;
// the refinancing operations are out of the credit operations and in lines of their own.
constexpr LinhaDoQuadro kLinhasReceita[] = {
    {"ValReceitaTributaria", "{c} LIKE '11%'"},
    {"ValReceitaContribuicoes", "{c} LIKE '12%'"},
    {"ValReceitaPatrimonial", "{c} LIKE '13%'"},
    {"ValReceitaAgropecuaria", "{c} LIKE '14%'"},
    {"ValReceitaIndustrial", "{c} LIKE '15%'"},
    {"ValReceitaServicos", "{c} LIKE '16%'"},
    {"ValTransfCorrentes", "{c} LIKE '17%'"},
    {"ValOutrasRecCorrentes", "{c} LIKE '19%'"},
    {"ValOperacoesCredito", "{c} LIKE '21%' AND {c} NOT LIKE '2111.00.2%' AND {c} NOT LIKE '2118.01.6%'"
                            " AND {c} NOT LIKE '2121.00.2%' AND {c} NOT LIKE '2128.01.6%'"},
    {"ValAlienacaoBens", "{c} LIKE '22%'"},
    {"ValAmortizacaoEmprestimo", "{c} LIKE '23%'"},
    {"ValTransfCapital", "{c} LIKE '24%'"},
    {"ValOutrasRecCapital", "{c} LIKE '29%'"},
    {"ValRecurArrecExercicioAnt", nullptr},
    {"ValTotalReceitaIntraOrcam", "({c} LIKE '7%' OR {c} LIKE '8%')"},
    {"ValOpCredRefIntMobiliaria", "{c} LIKE '2111.00.2%'"},
    {"ValOpCredRefIntContratual", "{c} LIKE '2118.01.6%'"},
    {"ValOpCredRefExtMobiliaria", "{c} LIKE '2121.00.2%'"},
    {"ValOpCredRefExtContratual", "{c} LIKE '2128.01.6%'"},
};

// Initial forecast: every budgeted deduction of a budgeted revenue line and every budget line
// outside the deduction codes 9 (9990 stays). Each source row counts, also two rows of the
// same code and amount.
constexpr auto kOrigemPrevisao = R"(FROM (SELECT D.CODRE, D.VALOR
                  FROM RECORC_DEDUCOES D
                 WHERE EXISTS(SELECT 1 FROM RECORC R WHERE R.FICHA = D.FICHA)
                UNION ALL
                SELECT R.CODRE, R.TOTOR
                  FROM RECORC R
                 WHERE R.CODRE NOT LIKE '9%' OR R.CODRE LIKE '9990%') P)";

// Forecast changes of the budgetary revenue lines.
constexpr auto kOrigemAlteracoesPrevisao = R"(FROM RECALP A
          JOIN RECDIS L ON L.FICHA = A.FICHA
         WHERE L.EXTRA = 'N')";

// Collections, each under the deduction line it deducts from, or else under its own line.
constexpr auto kOrigemArrecadacao = R"(FROM RECEIT C
          JOIN RECDIS L ON L.FICHA = COALESCE(C.FICHADEDUZ, C.FICHA)
         WHERE L.EXTRA = 'N')";

constexpr CampoDemonstracao kCamposReceita[] = {
    {u"DBOR_ValReceitaTributaria", "ValReceitaTributaria"},
    {u"DBOR_ValReceitaContribuicoes", "ValReceitaContribuicoes"},
    {u"DBOR_ValReceitaPatrimonial", "ValReceitaPatrimonial"},
    {u"DBOR_ValReceitaAgropecuaria", "ValReceitaAgropecuaria"},
    {u"DBOR_ValReceitaIndustrial", "ValReceitaIndustrial"},
    {u"DBOR_ValReceitaServicos", "ValReceitaServicos"},
    {u"DBOR_ValTransfCorrentes", "ValTransfCorrentes"},
    {u"DBOR_ValOutrasRecCorrentes", "ValOutrasRecCorrentes"},
    {u"DBOR_ValOperacoesCredito", "ValOperacoesCredito"},
    {u"DBOR_ValAlienacaoBens", "ValAlienacaoBens"},
    {u"DBOR_ValAmortizacaoEmprestimo", "ValAmortizacaoEmprestimo"},
    {u"DBOR_ValTransfCapital", "ValTransfCapital"},
    {u"DBOR_ValOutrasRecCapital", "ValOutrasRecCapital"},
    {u"DBOR_ValRecurArrecExercicioAnt", "ValRecurArrecExercicioAnt"},
    {u"DBOR_ValTotalReceitaIntraOrcam", "ValTotalReceitaIntraOrcam"},
    {u"DBOR_ValOpCredRefIntMobiliaria", "ValOpCredRefIntMobiliaria"},
    {u"DBOR_ValOpCredRefIntContratual", "ValOpCredRefIntContratual"},
    {u"DBOR_ValOpCredRefExtMobiliaria", "ValOpCredRefExtMobiliaria"},
    {u"DBOR_ValOpCredRefExtContratual", "ValOpCredRefExtContratual"},
    {u"DBOR_ValDeficit", "ResultadoOrcamentario", Regra::Deficit},
    {u"DBOR_ValTotalQdrOrcamentaria", nullptr, Regra::Total},
};

void DEM_BAL_ORCAMENT_RECEITA(TdmArqs& e)
{
    const Parcela previsao{sql(kOrigemPrevisao), QStringLiteral("P.VALOR"), QStringLiteral("P.CODRE")};
    const Parcela alteracoes{sql(kOrigemAlteracoesPrevisao), QStringLiteral("A.VALOR"),
                             QStringLiteral("L.CODRE")};
    const Parcela arrecadacao{sql(kOrigemArrecadacao), QStringLiteral("C.VAREC"), QStringLiteral("L.CODRE")};
    escreverDemonstracao(
        e, {.layout = kReceita,
            .linhas = {{"1", consultaAgregada(kLinhasReceita, {previsao}, {resultadoZero()})},
                       // The updated forecast: the initial one plus the changes.
                       {"2", consultaAgregada(kLinhasReceita, {previsao, alteracoes}, {resultadoZero()})},
                       {"3", consultaAgregada(kLinhasReceita, {arrecadacao}, {resultadoOrcamentario()})}},
            .campos = kCamposReceita});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_ORCAMENT_DESPESA: one record per column of the expenditure table (1 initial
// allocation, 2 updated allocation, 3 committed, 4 liquidated, 5 paid), one amount per group
// of expense categories.

constexpr Layout kDespesa{
    .nome = u"DEM_BAL_ORCAMENT_DESPESA",
    .saida = u"CdsDEM_BAL_ORCAMENT_DESPESA",
    .campos = {I(u"FDO_CODIGO"), V(u"DBOD_VALPESSOALENCARSOCIAIS", 17), V(u"DBOD_VALJUROSENCARDIVIDAS", 17),
               V(u"DBOD_VALOUTRASDESPCORRENTES", 17), V(u"DBOD_VALINVESTIMENTOS", 17),
               V(u"DBOD_VALINVERFINANCEIRA", 17), V(u"DBOD_VALAMORTIZADIVIDA", 17),
               V(u"DBOD_VALRESERVACONTINGENCIA", 17), V(u"DBOD_VALRESERVARPPS", 17),
               V(u"DBOD_VALAMORTIZADIVINTMOBIL", 17), V(u"DBOD_VALAMORTIZAOUTRASDIVINT", 17),
               V(u"DBOD_VALAMORTIZADIVIEXTMOBIL", 17), V(u"DBOD_VALAMORTIZAOUTRASDIVIEXT", 17),
               V(u"DBOD_VALSUPERAVIT", 17), V(u"DBOD_TOTALQUADRODESPESA", 17)},
};

// "{c}" is the category of the column (the allocation's or the commitment's); the reserves
// and the refinanced amortisations always test the allocation (A) and its subfunction. In the
// masks "_" stands for one character.
constexpr LinhaDoQuadro kLinhasDespesa[] = {
    {"ValPessoalEncarSociais", "{c} LIKE '3.1%'"},
    {"ValJurosEncarDividas", "{c} LIKE '3.2%'"},
    {"ValOutrasDespCorrentes", "{c} LIKE '3.3%'"},
    {"ValInvestimentos", "{c} LIKE '4.4%'"},
    {"ValInverFinanceira", "{c} LIKE '4.5%'"},
    {"ValAmortizaDivida", "{c} LIKE '4.6%' AND {c} NOT LIKE '4.6.90.76%' AND {c} NOT LIKE '4.6.90.77%'"},
    {"ValReservaContingencia", "A.CATEC LIKE '9.9%' AND A.SUBFUNCAO = '999'"},
    {"ValReservaRPPS", "(A.CATEC LIKE '7%' OR (A.CATEC LIKE '9%' AND A.SUBFUNCAO = '997'))"},
    {"ValAmortizaDivIntMobil", "A.CATEC LIKE '4.6.__.76%' AND A.SUBFUNCAO IN ('841', '843')"},
    {"ValAmortizaOutrasDivInt", "A.CATEC LIKE '4.6.__.77%' AND A.SUBFUNCAO IN ('841', '843')"},
    {"ValAmortizaDiviExtMobil", "A.CATEC LIKE '4.6.__.76%' AND A.SUBFUNCAO IN ('842', '844')"},
    {"ValAmortizaOutrasDiviExt", "A.CATEC LIKE '4.6.__.77%' AND A.SUBFUNCAO IN ('842', '844', '846')"},
};

constexpr auto kOrigemDotacao = R"(FROM DESDIS A)";

constexpr auto kOrigemAlteracoesDotacao = R"(FROM DESALD S
          JOIN DESDIS A ON A.FICHA = S.FICHA)";

constexpr auto kOrigemEmpenhado = R"(FROM DESPES P
          JOIN DESDIS A ON A.FICHA = P.FICHA)";

constexpr auto kOrigemLiquidado = R"(FROM VIEWLIQ L
          JOIN DESPES P ON P.PKEMP = L.PKEMP
          JOIN DESDIS A ON A.FICHA = P.FICHA)";

constexpr auto kOrigemPago = R"(FROM VIEWVAPAG G
          JOIN DESPES P ON P.PKEMP = G.PKEMP
          JOIN DESDIS A ON A.FICHA = P.FICHA)";

constexpr CampoDemonstracao kCamposDespesa[] = {
    {u"DBOD_VALPESSOALENCARSOCIAIS", "ValPessoalEncarSociais"},
    {u"DBOD_VALJUROSENCARDIVIDAS", "ValJurosEncarDividas"},
    {u"DBOD_VALOUTRASDESPCORRENTES", "ValOutrasDespCorrentes"},
    {u"DBOD_VALINVESTIMENTOS", "ValInvestimentos"},
    {u"DBOD_VALINVERFINANCEIRA", "ValInverFinanceira"},
    {u"DBOD_VALAMORTIZADIVIDA", "ValAmortizaDivida"},
    {u"DBOD_VALRESERVACONTINGENCIA", "ValReservaContingencia"},
    {u"DBOD_VALRESERVARPPS", "ValReservaRPPS"},
    {u"DBOD_VALAMORTIZADIVINTMOBIL", "ValAmortizaDivIntMobil"},
    {u"DBOD_VALAMORTIZAOUTRASDIVINT", "ValAmortizaOutrasDivInt"},
    {u"DBOD_VALAMORTIZADIVIEXTMOBIL", "ValAmortizaDiviExtMobil"},
    {u"DBOD_VALAMORTIZAOUTRASDIVIEXT", "ValAmortizaOutrasDiviExt"},
    {u"DBOD_VALSUPERAVIT", "ResultadoOrcamentario", Regra::Superavit},
    {u"DBOD_TOTALQUADRODESPESA", nullptr, Regra::Total},
};

void DEM_BAL_ORCAMENT_DESPESA(TdmArqs& e)
{
    // Rows 1 and 2 test the allocation's category, the others the commitment's.
    const QString categoriaDotacao = QStringLiteral("A.CATEC");
    const QString categoriaEmpenho = QStringLiteral("P.CATEC");
    const Parcela inicial{sql(kOrigemDotacao), QStringLiteral("A.DOTAC"), categoriaDotacao};
    const Parcela alteracoes{sql(kOrigemAlteracoesDotacao), QStringLiteral("S.VALOR"), categoriaDotacao};
    const Parcela empenhado{sql(kOrigemEmpenhado), QStringLiteral("P.VADEM"), categoriaEmpenho};
    const Parcela liquidado{sql(kOrigemLiquidado), QStringLiteral("L.VADEM"), categoriaEmpenho};
    const Parcela pago{sql(kOrigemPago), QStringLiteral("G.VAPAG"), categoriaEmpenho};
    escreverDemonstracao(
        e, {.layout = kDespesa,
            .linhas = {{"1", consultaAgregada(kLinhasDespesa, {inicial}, {resultadoZero()})},
                       // The updated allocation: the initial one plus its alterations.
                       {"2", consultaAgregada(kLinhasDespesa, {inicial, alteracoes}, {resultadoZero()})},
                       {"3", consultaAgregada(kLinhasDespesa, {empenhado}, {resultadoOrcamentario()})},
                       {"4", consultaAgregada(kLinhasDespesa, {liquidado}, {resultadoZero()})},
                       {"5", consultaAgregada(kLinhasDespesa, {pago}, {resultadoZero()})}},
            .campos = kCamposDespesa});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_ORCAMENT_SALDOEXERCANT: balances of the previous exercise (row 2: the financial
// surplus and the reopened additional credits; row 3: constant zeros).

constexpr Layout kSaldoExercAnt{
    .nome = u"DEM_BAL_ORCAMENT_SALDOEXERCANT",
    .saida = u"CdsDEM_BAL_ORCAMENT_SALDOEXERCANT",
    .campos = {I(u"FRO_Codigo"), V(u"DBOSEA_SaldoExercAntSuperFinan", 17),
               V(u"DBOSEA_SaldoExercAntReabCAdic", 17), V(u"DBOSEA_TotalSaldoExercAnt", 17)},
};

// Alterations of kind 3 (the financial surplus of the previous exercise) that reopen no
// balance; the reopened special and extraordinary credits as the journal carries them (kinds
// before the closing entries, debit less credit per line).
constexpr auto kSqlSaldoExercAnt = R"(SELECT FIRST 1
       (SELECT SUM(S.VALOR)
          FROM DESALD S
          JOIN DESDIS A ON A.FICHA = S.FICHA
         WHERE S.IE = '3' AND (S.REAB_SALDO IS NULL OR S.REAB_SALDO = 'N')) AS SaldoExercAntSuperFinan,
       (SELECT SUM(J.DEBIT - J.CREDI)
          FROM CONDIA_TCE J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO
         WHERE J.IE < 32
           AND (J.BALCO LIKE '522120202%' OR J.BALCO LIKE '522120302%'
                OR J.BALCO LIKE '522120203%' OR J.BALCO LIKE '522120303%')) AS SaldoExercAntReabCAdic
  FROM CADCLI)";

constexpr auto kSqlSaldoExercAntZero = R"(SELECT FIRST 1
       0 AS SaldoExercAntSuperFinan,
       0 AS SaldoExercAntReabCAdic
  FROM CADCLI)";

constexpr CampoDemonstracao kCamposSaldoExercAnt[] = {
    {u"DBOSEA_SaldoExercAntSuperFinan", "SaldoExercAntSuperFinan"},
    {u"DBOSEA_SaldoExercAntReabCAdic", "SaldoExercAntReabCAdic"},
    {u"DBOSEA_TotalSaldoExercAnt", nullptr, Regra::Total},
};

void DEM_BAL_ORCAMENT_SALDOEXERCANT(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kSaldoExercAnt,
                             .linhas = {{"2", QString::fromLatin1(kSqlSaldoExercAnt)},
                                        {"3", QString::fromLatin1(kSqlSaldoExercAntZero)}},
                             .campos = kCamposSaldoExercAnt});
}

// ---------------------------------------------------------------------------------------
// DEM_BAL_ORCAMENT_EXECRPLIQUID and DEM_BAL_ORCAMENT_EXECUCAORPNP: execution of the
// commitments carried from earlier exercises, processed and unprocessed; one record per
// column (1 inscribed in earlier exercises, 2 inscribed at the end of the previous one,
// 3 liquidated (unprocessed only), 4 paid, 5 cancelled), one amount per group of categories.
// The two layouts share their lines; only their field names differ.

constexpr Layout kExecRpLiquid{
    .nome = u"DEM_BAL_ORCAMENT_EXECRPLIQUID",
    .saida = u"CdsDEM_BAL_ORCAMENT_EXECRPLIQUID",
    .campos = {I(u"FERPNP_Codigo"), V(u"DBOERPNPL_ValPessoalEncarSoc", 17),
               V(u"DBOERPNPL_ValJurosEncarDividas", 17), V(u"DBOERPNPL_ValOutrasDespCorrent", 17),
               V(u"DBOERPNPL_ValInvestimentos", 17), V(u"DBOERPNPL_ValInverFinanceira", 17),
               V(u"DBOERPNPL_ValAmortizaDivida", 17), V(u"DBOERPNPL_TotalExecucaoRPNPL", 17)},
};

constexpr Layout kExecucaoRpnp{
    .nome = u"DEM_BAL_ORCAMENT_EXECUCAORPNP",
    .saida = u"CdsDEM_BAL_ORCAMENT_EXECUCAORPNP",
    .campos = {I(u"FERPNP_Codigo"), V(u"DBOERPNP_ValPessoalEncarSoc", 17),
               V(u"DBOERPNP_ValJurosEncarDividas", 17), V(u"DBOERPNP_ValOutrasDespCorrente", 17),
               V(u"DBOERPNP_ValInvestimentos", 17), V(u"DBOERPNP_ValInverFinanceira", 17),
               V(u"DBOERPNP_ValAmortizaDivida", 17), V(u"DBOERPNP_TotalExecucaoRPNP", 17)},
};

constexpr LinhaDoQuadro kLinhasRestos[] = {
    {"ValPessoalEncarSoc", "{c} LIKE '3.1%'"},    {"ValJurosEncarDividas", "{c} LIKE '3.2%'"},
    {"ValOutrasDespCorrente", "{c} LIKE '3.3%'"}, {"ValInvestimentos", "{c} LIKE '4.4%'"},
    {"ValInverFinanceira", "{c} LIKE '4.5%'"},    {"ValAmortizaDivida", "{c} LIKE '4.6%'"},
};

// Carried commitments (CODLO_ANT set) of processed allocations, or of unprocessed ones that
// were liquidated; and those of allocations and commitments with neither mark. A commitment
// with RPROC null and NPROCLIQUID 'S' is in neither.
constexpr auto kProcessados =
    "P.CODLO_ANT IS NOT NULL AND (A.RPROC = 'S' OR (A.RPROC = 'N' AND P.NPROCLIQUID = 'S'))";
constexpr auto kNaoProcessados = "P.CODLO_ANT IS NOT NULL AND (A.RPROC IS NULL OR A.RPROC = 'N')"
                                 " AND (P.NPROCLIQUID IS NULL OR P.NPROCLIQUID = 'N')";

// Inscribed: commitments dated before the exercise, neither of kind 'RD' nor children of one,
// by the year they were inscribed as unpaid; {r} is that year's condition. {p} picks the
// layout's commitments in every origin.
constexpr auto kOrigemInscritos = R"(FROM DESPES P
          JOIN DESDIS A ON A.FICHA = P.FICHA
         WHERE {p}
           AND P.DATAE < '01.01.2019' AND {r} AND P.TPEM <> 'RD'
           AND NOT EXISTS(SELECT 1 FROM DESPES M WHERE M.PKEMP = COALESCE(P.PKEMPA, 0) AND M.TPEM = 'RD'))";

constexpr auto kOrigemLiquidadosRestos = R"(FROM VIEWLIQ L
          JOIN DESPES P ON P.PKEMP = L.PKEMP
          JOIN DESDIS A ON A.FICHA = P.FICHA
         WHERE {p})";

constexpr auto kOrigemPagosRestos = R"(FROM VIEWVAPAG G
          JOIN DESPES P ON P.PKEMP = G.PKEMP
          JOIN DESDIS A ON A.FICHA = P.FICHA
         WHERE {p})";

// Cancelled: the negative rows, as a positive amount.
constexpr auto kOrigemCanceladosRestos = R"(FROM DESPES P
          JOIN DESDIS A ON A.FICHA = P.FICHA
         WHERE {p} AND P.VADEM < 0)";

constexpr CampoDemonstracao kCamposExecRpLiquid[] = {
    {u"DBOERPNPL_ValPessoalEncarSoc", "ValPessoalEncarSoc"},
    {u"DBOERPNPL_ValJurosEncarDividas", "ValJurosEncarDividas"},
    {u"DBOERPNPL_ValOutrasDespCorrent", "ValOutrasDespCorrente"},
    {u"DBOERPNPL_ValInvestimentos", "ValInvestimentos"},
    {u"DBOERPNPL_ValInverFinanceira", "ValInverFinanceira"},
    {u"DBOERPNPL_ValAmortizaDivida", "ValAmortizaDivida"},
    {u"DBOERPNPL_TotalExecucaoRPNPL", nullptr, Regra::Total},
};

constexpr CampoDemonstracao kCamposExecucaoRpnp[] = {
    {u"DBOERPNP_ValPessoalEncarSoc", "ValPessoalEncarSoc"},
    {u"DBOERPNP_ValJurosEncarDividas", "ValJurosEncarDividas"},
    {u"DBOERPNP_ValOutrasDespCorrente", "ValOutrasDespCorrente"},
    {u"DBOERPNP_ValInvestimentos", "ValInvestimentos"},
    {u"DBOERPNP_ValInverFinanceira", "ValInverFinanceira"},
    {u"DBOERPNP_ValAmortizaDivida", "ValAmortizaDivida"},
    {u"DBOERPNP_TotalExecucaoRPNP", nullptr, Regra::Total},
};

// The query of one column of the carried commitments: `processamento` picks the layout's
// commitments, `valor` is the amount of a row, `categoria` the category tested and
// `inscricao` the year condition of the inscribed columns.
QString consultaRestos(const char* origem, const char* processamento, const char* valor,
                       const QString& categoria, const char* inscricao = "")
{
    QString texto = sql(origem);
    texto.replace(QStringLiteral("{p}"), sql(processamento));
    texto.replace(QStringLiteral("{r}"), sql(inscricao));
    return consultaAgregada(kLinhasRestos, {Parcela{texto, sql(valor), categoria}});
}

std::vector<LinhaDemonstracao> linhasRestos(const char* processamento, bool comLiquidados)
{
    // The inscribed amounts test the category of origin, or the current one when there is
    // none; the execution counts only commitments that kept their category of origin.
    const QString origemOuAtual = QStringLiteral("COALESCE(P.CATEC_ANT, P.CATEC)");
    const QString origem = QStringLiteral("P.CATEC_ANT");
    std::vector<LinhaDemonstracao> linhas = {
        {"1",
         consultaRestos(kOrigemInscritos, processamento, "P.VADEM", origemOuAtual, "P.ANO_RESTO < '2018'")},
        {"2",
         consultaRestos(kOrigemInscritos, processamento, "P.VADEM", origemOuAtual, "P.ANO_RESTO = '2018'")},
    };
    if (comLiquidados)
        linhas.push_back({"3", consultaRestos(kOrigemLiquidadosRestos, processamento, "L.VADEM", origem)});
    linhas.push_back({"4", consultaRestos(kOrigemPagosRestos, processamento, "G.VAPAG", origem)});
    linhas.push_back({"5", consultaRestos(kOrigemCanceladosRestos, processamento, "-P.VADEM", origem)});
    return linhas;
}

void DEM_BAL_ORCAMENT_EXECRPLIQUID(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kExecRpLiquid,
                             .linhas = linhasRestos(kProcessados, false),
                             .campos = kCamposExecRpLiquid});
}

void DEM_BAL_ORCAMENT_EXECUCAORPNP(TdmArqs& e)
{
    escreverDemonstracao(e, {.layout = kExecucaoRpnp,
                             .linhas = linhasRestos(kNaoProcessados, true),
                             .campos = kCamposExecucaoRpnp});
}

const EntradaEscritor kEscritores[] = {
    {u"DEM_BAL_ORCAMENT_DESPESA", &DEM_BAL_ORCAMENT_DESPESA},
    {u"DEM_BAL_ORCAMENT_EXECRPLIQUID", &DEM_BAL_ORCAMENT_EXECRPLIQUID},
    {u"DEM_BAL_ORCAMENT_EXECUCAORPNP", &DEM_BAL_ORCAMENT_EXECUCAORPNP},
    {u"DEM_BAL_ORCAMENT_RECEITA", &DEM_BAL_ORCAMENT_RECEITA},
    {u"DEM_BAL_ORCAMENT_SALDOEXERCANT", &DEM_BAL_ORCAMENT_SALDOEXERCANT},
};

} // namespace

TabelaEscritores escritoresBalancoOrcamentario()
{
    return kEscritores;
}

} // namespace layouts
