// Cash-flow statement: for each activity (operating, investment, financing) its inflows, its
// outflows and its net flow, then the net generation of cash and the opening and closing cash;
// one record each. The eleven layouts share 22 components, each always measured by the same
// sub-select; a layout queries those it needs (again, in its own query) and the database adds
// up the net flows from their exact values.
#include <map>
#include <vector>

#include "engine/TdmArqs.h"
#include "layouts/FrameDemonstracao.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// The components.

// The collection entries that have a movement detail (tested for existence: an entry counts
// once however many detail rows share its CONTAD), each with its own revenue line R and, when
// it is a deduction, the line T it deducts from.
constexpr auto kArrecadacoes = R"(FROM RECEIT E
          JOIN RECDIS R ON R.FICHA = E.FICHA
          LEFT JOIN RECDIS T ON T.FICHA = E.FICHADEDUZ)";
// Passed as the shared filtro of every collection component, so it stands first in their WHERE,
// joined to the component's own condition with AND.
constexpr auto kComDetalhe = "EXISTS(SELECT 1 FROM DESCON_DETALHE D WHERE D.CONTAD = E.CONTAD)";

// The journal lines whose account is in the chart.
constexpr auto kDiario = R"(FROM CONDIA_TCE J
          JOIN CONPLA_TCE C ON C.BALCO = J.BALCO)";

// The expenditure lines: executed commitments of the year and payments of carried ones.
constexpr auto kDespesas =
    "J.IE < 33 AND (J.BALCO LIKE '6221304%' OR J.BALCO LIKE '6314%' OR J.BALCO LIKE '6322%')";

// The apportionments of payments with their commitment and its allocation.
constexpr auto kRateios = R"(FROM RATEIO_PAGAMENTO P
          JOIN DESPES M ON M.PKEMP = P.PKEMP
          JOIN DESDIS A ON A.FICHA = M.FICHA)";

// Journal components subtract the sum of one side from the sum of the other, an empty side
// counting 0.
constexpr auto kCreditoMenosDebito =
    "CAST(COALESCE(SUM(J.CREDI), 0) - COALESCE(SUM(J.DEBIT), 0) AS NUMERIC(14,2))";
// Used by the other transfer outflows and by the opening cash; the other journal components take
// credit minus debit. With debits of 150.00 and no credits, SUM(J.CREDI) is NULL and read as 0, so
// the value is 150.00.
constexpr auto kDebitoMenosCredito =
    "CAST(COALESCE(SUM(J.DEBIT), 0) - COALESCE(SUM(J.CREDI), 0) AS NUMERIC(14,2))";
// Not wrapped in COALESCE, unlike the journal sums. A collection component that finds no row
// yields NULL in its own column; only the combinations built by somaDe read that NULL as 0.
constexpr auto kArrecadado = "SUM(E.VAREC)";

// The dotted expense category 3.3.90.39: the category is its first character, the modality of
// application characters 5 and 6, the element characters 8 and 9. The transfer modalities:
constexpr auto kTransferencias =
    "('20', '22', '30', '31', '40', '41', '42', '50', '60', '70', '76', '80', '91')";
// The modalities the investment outflows leave out.
constexpr auto kTransferenciasInvestimento = "('20', '22', '30', '31', '40', '41', '42', '91')";

// The title test of the transfer accounts: the chart account has a title that holds none of
// the words, compared case by case on the database's text. "{titulo}" in a component stands
// for it; the words are bound, one set per occurrence.
constexpr auto kTitulo = R"(C.TITCO IS NOT NULL
           AND POSITION(CAST(? AS VARCHAR(20) CHARACTER SET WIN1252) IN C.TITCO) = 0
           AND POSITION(CAST(? AS VARCHAR(20) CHARACTER SET WIN1252) IN C.TITCO) = 0
           AND POSITION(CAST(? AS VARCHAR(20) CHARACTER SET WIN1252) IN C.TITCO) = 0)";
// Bound in this order to the three ? marks of kTitulo, once for each {titulo}. The count of words
// must stay equal to the count of marks, and each word is cast to WIN1252 text on the database
// side.
const char* const kPalavrasDoTitulo[] = {"BENS", "TÍTULO", "NÃO FINANCEIRAS"};

// The amortisations the financing outflows set apart: elements 71, 72, 76 and 77, and 73 to
// 75 of the debt function's refinancing subfunctions.
constexpr auto kOutrasAmortizacoes = R"((SUBSTRING(J.CDCATEC FROM 8 FOR 2) IN ('71', '72', '76', '77')
                OR (SUBSTRING(J.CDCATEC FROM 8 FOR 2) IN ('73', '74', '75')
                    AND COALESCE(J.CDFUNCAO, '') = '28'
                    AND COALESCE(J.CDSUBFUNCAO, '') IN ('841', '842', '843', '844'))))";

// A code condition: `expressao` begins with one of the prefixes.
QString comecaCom(const char* expressao, std::initializer_list<const char*> prefixos)
{
    // Each prefix becomes a LIKE written into the SQL text itself, not bound: comecaCom("R.CODRE",
    // {"22", "82"}) gives "(R.CODRE LIKE '22%' OR R.CODRE LIKE '82%')". The '%' right after %2 is
    // not a placeholder, so it stays as the LIKE wildcard.
    QStringList partes;
    for (const char* p : prefixos)
        partes.append(
            QStringLiteral("%1 LIKE '%2%'").arg(QString::fromLatin1(expressao), QString::fromLatin1(p)));
    // The parentheses keep the OR together when a caller puts it after an AND, as orcamentaria
    // does. Callers pass at least one prefix; with none the text would be just "()".
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

// Revenue of the own line or of the deduction line.
QString naReceitaOuDeducao(std::initializer_list<const char*> prefixos)
{
    // T comes from a LEFT JOIN, so for an entry that deducts nothing T.CODRE is NULL, its LIKE is
    // never true and only R's code can match. For example, naReceitaOuDeducao({"17"}) gives
    // "((R.CODRE LIKE '17%') OR (T.CODRE LIKE '17%'))".
    return u'(' + comecaCom("R.CODRE", prefixos) + QStringLiteral(" OR ") + comecaCom("T.CODRE", prefixos) +
           u')';
}

// One component: `valor` summed over the rows of `origem` that meet the rows' common
// `filtro` and the component's `condicao` (no value: the constant 0).
struct Componente {
    // The aggregate over the source, such as kArrecadado. When it is null, medir gives the
    // constant 0 with no sub-select.
    const char* valor = nullptr;
    // The FROM and JOIN text the sub-select reads.
    const char* origem = nullptr;
    // A condition shared by a family of components, put before the component's own condition; null
    // when the component has none.
    const char* filtro = nullptr;
    // May hold the placeholders {titulo}, {transferencias}, {investimento} and {outras}, which
    // consultaDoFluxo fills in after medir.
    QString condicao;
};

// Builds the whole component as one scalar sub-select in parentheses, ready to be a column of the
// CADCLI select. ValAmortizRefinanc, for example, gives "(SELECT <credit minus debit> FROM
// CONDIA_TCE J JOIN CONPLA_TCE C ... WHERE <expense lines> AND J.CDCATEC LIKE '4.6%' AND NOT
// {outras})", with its placeholders still unfilled.
QString medir(const Componente& c)
{
    // A component with no value, such as ValOutrosIngressos, is the literal 0. Its column is then
    // 0 rather than NULL, and it adds nothing to a combination.
    if (!c.valor)
        return QStringLiteral("0");
    const QString filtro =
        c.filtro ? QString::fromLatin1(c.filtro) + QStringLiteral("\n           AND ") : QString();
    // The four texts go in through one multi-argument arg call, which replaces %1 to %4 in a
    // single pass. The '%' signs inside the inserted LIKE conditions are therefore never read as
    // placeholders.
    return QStringLiteral("(SELECT %1\n          %2\n         WHERE %3%4)")
        .arg(QString::fromLatin1(c.valor), QString::fromLatin1(c.origem), filtro, c.condicao);
}

// Every component under its column name.
const std::map<QString, Componente>& componentes()
{
    // Keeps budgetary collections only; the one extra-budgetary component,
    // ValOutrosIngressosOper1, writes R.EXTRA = 'S' itself. The condition it wraps already comes
    // in parentheses, so the AND covers the whole OR of prefixes.
    const auto orcamentaria = [](const QString& condicao) {
        return QStringLiteral("R.EXTRA = 'N' AND ") + condicao;
    };
    // Expense conditions are plain Latin-1 text passed through unchanged.
    const auto despesa = [](const char* condicao) { return QString::fromLatin1(condicao); };
    // Built once, on the first call. map::at in consultaDoFluxo throws std::out_of_range for a
    // missing name, so every name in the lists below and in a layout's request must be a key here.
    // kTodos holds 22 of the 23 keys; only the balance layout requests ValCxaEquivCxaInicial.
    static const std::map<QString, Componente> kComponentes = {
        // Operating inflows.
        {QStringLiteral("ValReceitaDerivOriginaria"),
         {kArrecadado, kArrecadacoes, kComDetalhe,
          orcamentaria(
              naReceitaOuDeducao({"11",  "71",  "12",  "72",  "131", "132", "133", "134", "136", "139", "73",
                                  "141", "142", "149", "74",  "151", "152", "153", "159", "75",  "16",  "76",
                                  "191", "192", "193", "199", "791", "792", "793", "794", "799"}))}},
        {QStringLiteral("ValTransfCorrRecebida"),
         {kArrecadado, kArrecadacoes, kComDetalhe, orcamentaria(naReceitaOuDeducao({"17"}))}},
        {QStringLiteral("ValOutrosIngressosOper1"),
         {kArrecadado, kArrecadacoes, kComDetalhe,
          QStringLiteral("R.EXTRA = 'S' AND COALESCE(R.BALCO, '') NOT LIKE '3237%'")}},
        {QStringLiteral("ValOutrosIngressosOper2"),
         {kCreditoMenosDebito, kDiario, nullptr,
          QStringLiteral("J.IE = 4\n           AND (J.BALCO LIKE '4511%' OR J.BALCO LIKE '45132%' OR J.BALCO "
                         "= '451220200'"
                         " OR J.BALCO = '451220199')\n           AND {titulo}\n"
                         "           AND (J.CODRE IS NULL OR J.CODRE NOT LIKE '79%')\n"
                         "           AND (J.EVENTO IS NULL OR J.EVENTO <> '15.R.001')")}},
        // Operating outflows.
        {QStringLiteral("ValDesembPessoalDesp"),
         {kCreditoMenosDebito, kDiario, kDespesas,
          despesa("J.CDCATEC LIKE '3%' AND J.CDCATEC NOT LIKE '3.2%'"
                  " AND SUBSTRING(J.CDCATEC FROM 5 FOR 2) NOT IN {transferencias}")}},
        {QStringLiteral("ValDesembJurosEncargDiv"),
         {kCreditoMenosDebito, kDiario, kDespesas,
          despesa("J.CDCATEC LIKE '3.2%' AND J.CDFUNCAO = '28'"
                  " AND SUBSTRING(J.CDCATEC FROM 5 FOR 2) NOT IN {transferencias}")}},
        {QStringLiteral("ValDesembTransfConcedida_Inter"),
         {kCreditoMenosDebito, kDiario, kDespesas,
          despesa(
              "SUBSTRING(J.CDCATEC FROM 5 FOR 2) IN ('20', '22', '30', '31', '40', '41', '42', '50', '60', "
              "'70', '76', '80') AND J.CDCATEC NOT LIKE '4.6%'")}},
        {QStringLiteral("ValDesembTransfConcedida_Intra"),
         {kCreditoMenosDebito, kDiario, kDespesas,
          despesa("SUBSTRING(J.CDCATEC FROM 5 FOR 2) = '91' AND J.CDCATEC NOT LIKE '4.6%'")}},
        {QStringLiteral("ValOutrosDesembExtra"),
         {"SUM(P.VALOR)", kRateios, "A.EXTRA = 'S'",
          QStringLiteral(
              "COALESCE(A.BALCO, '') NOT LIKE '3211%' AND COALESCE(A.BALCO, '') NOT LIKE '3237%'")}},
        {QStringLiteral("ValOutrosDesembTransf"),
         {kDebitoMenosCredito, kDiario, nullptr,
          QStringLiteral(
              "J.IE <= 33\n           AND (J.BALCO LIKE '35112%'\n"
              "                OR ((J.BALCO LIKE '35122%' OR J.BALCO LIKE '35132%') AND {titulo}\n"
              "                    AND (J.CDCATEC IS NULL OR J.CDCATEC NOT LIKE '3.3.91.97%')))")}},
        // Investment.
        {QStringLiteral("ValAlienacaoBens"),
         {kArrecadado, kArrecadacoes, kComDetalhe, orcamentaria(comecaCom("R.CODRE", {"22", "82"}))}},
        {QStringLiteral("ValAmortizEmpConcedido"),
         {kArrecadado, kArrecadacoes, kComDetalhe,
          orcamentaria(comecaCom("R.CODRE", {"23", "25", "83", "85"}))}},
        {QStringLiteral("ValOutrosIngressos"), {}},
        {QStringLiteral("ValAquisAtivoNCirculant"),
         {kCreditoMenosDebito, kDiario, kDespesas,
          despesa("(J.CDCATEC LIKE '4.4%' OR J.CDCATEC LIKE '4.5%')"
                  " AND SUBSTRING(J.CDCATEC FROM 8 FOR 2) IN ('51', '52', '61', '62', '63', '64', '65')"
                  " AND SUBSTRING(J.CDCATEC FROM 5 FOR 2) NOT IN {investimento}")}},
        {QStringLiteral("ValConcessaoEmpFinanc"),
         {kCreditoMenosDebito, kDiario, kDespesas,
          despesa(
              "(J.CDCATEC LIKE '4.4%' OR J.CDCATEC LIKE '4.5%') AND SUBSTRING(J.CDCATEC FROM 8 FOR 2) = '66'"
              " AND SUBSTRING(J.CDCATEC FROM 5 FOR 2) NOT IN {investimento}")}},
        {QStringLiteral("ValOutrosDesembolsos"),
         {kCreditoMenosDebito, kDiario, kDespesas,
          despesa(
              "(J.CDCATEC LIKE '4.4%' OR J.CDCATEC LIKE '4.5%')"
              " AND SUBSTRING(J.CDCATEC FROM 8 FOR 2) NOT IN ('21', '22', '51', '52', '61', '62', '63', '64',"
              " '65', '66', '71', '72', '73', '74', '75', '76', '77')"
              " AND SUBSTRING(J.CDCATEC FROM 5 FOR 2) NOT IN {investimento}")}},
        // Financing.
        {QStringLiteral("ValOperacoesCredito"),
         {kArrecadado, kArrecadacoes, kComDetalhe, orcamentaria(comecaCom("R.CODRE", {"21"}))}},
        // A code beginning 252 counts here and in the loans repaid (25) too.
        {QStringLiteral("ValIntegDependentes"),
         {kArrecadado, kArrecadacoes, kComDetalhe, orcamentaria(comecaCom("R.CODRE", {"252", "852"}))}},
        {QStringLiteral("ValTransfCapRecebida"),
         {kArrecadado, kArrecadacoes, kComDetalhe,
          orcamentaria(comecaCom("R.CODRE", {"2410", "2418", "2420", "2428", "2430", "2438", "2440", "2448",
                                             "2470", "2478", "84"}))}},
        {QStringLiteral("ValOutrosIngrFinanc"), {}},
        {QStringLiteral("ValAmortizRefinanc"),
         {kCreditoMenosDebito, kDiario, kDespesas, QStringLiteral("J.CDCATEC LIKE '4.6%' AND NOT {outras}")}},
        {QStringLiteral("ValOutrosDesembFinanc"),
         {kCreditoMenosDebito, kDiario, kDespesas, QStringLiteral("J.CDCATEC LIKE '4.6%' AND {outras}")}},
        // The opening cash: financial cash and restricted deposits dated up to the first day of
        // the exercise, of any entry kind.
        {QStringLiteral("ValCxaEquivCxaInicial"),
         {kDebitoMenosCredito, kDiario, nullptr,
          QStringLiteral("(J.BALCO LIKE '111%' OR J.BALCO LIKE '114%')\n"
                         "           AND COALESCE(J.ISF, C.IDENTIFICADOR_SUP_FINAN) = 'F'\n"
                         "           AND J.DATAE <= '01.01.2019'")}},
    };
    // A reference to the static map, valid for the rest of the program.
    return kComponentes;
}

// The components of each activity, in the order of the statement.
const QStringList kIngressosOperacionais = {
    QStringLiteral("ValReceitaDerivOriginaria"), QStringLiteral("ValTransfCorrRecebida"),
    QStringLiteral("ValOutrosIngressosOper1"), QStringLiteral("ValOutrosIngressosOper2")};
const QStringList kDesembolsosOperacionais = {
    QStringLiteral("ValDesembPessoalDesp"),           QStringLiteral("ValDesembJurosEncargDiv"),
    QStringLiteral("ValDesembTransfConcedida_Inter"), QStringLiteral("ValDesembTransfConcedida_Intra"),
    QStringLiteral("ValOutrosDesembExtra"),           QStringLiteral("ValOutrosDesembTransf")};
const QStringList kIngressosInvestimento = {QStringLiteral("ValAlienacaoBens"),
                                            QStringLiteral("ValAmortizEmpConcedido"),
                                            QStringLiteral("ValOutrosIngressos")};
const QStringList kDesembolsosInvestimento = {QStringLiteral("ValAquisAtivoNCirculant"),
                                              QStringLiteral("ValConcessaoEmpFinanc"),
                                              QStringLiteral("ValOutrosDesembolsos")};
const QStringList kIngressosFinanciamento = {
    QStringLiteral("ValOperacoesCredito"), QStringLiteral("ValIntegDependentes"),
    QStringLiteral("ValTransfCapRecebida"), QStringLiteral("ValOutrosIngrFinanc")};
const QStringList kDesembolsosFinanciamento = {QStringLiteral("ValAmortizRefinanc"),
                                               QStringLiteral("ValOutrosDesembFinanc")};

// These must stay below the lists they join, since namespace-scope objects of one file are
// initialised in order of definition. kIngressos holds the 11 inflows and kDesembolsos the 11
// outflows of the three activities.
const QStringList kIngressos = kIngressosOperacionais + kIngressosInvestimento + kIngressosFinanciamento;
const QStringList kDesembolsos =
    kDesembolsosOperacionais + kDesembolsosInvestimento + kDesembolsosFinanciamento;
// All 22 activity components in the order of the statement; this is the request of the two layouts
// that need every flow.
const QStringList kTodos = kIngressosOperacionais + kDesembolsosOperacionais + kIngressosInvestimento +
                           kDesembolsosInvestimento + kIngressosFinanciamento + kDesembolsosFinanciamento;

// A column the database adds up from the components: the first list added, the second
// subtracted, an empty component counting 0.
struct Combinacao {
    // Alias of the combination column in the outer select; a layout field reads the result by this
    // name.
    const char* coluna;
    // Component columns added. A layout must request every one of them, since the sum reads them
    // from T.
    QStringList mais;
    // Component columns subtracted; empty means the combination is a plain sum.
    QStringList menos = {};
};

// Reads each column through COALESCE, so a NULL collection sum counts as 0: somaDe({"A", "B"})
// gives "COALESCE(T.A, 0) + COALESCE(T.B, 0)". The list must not be empty.
QString somaDe(const QStringList& colunas)
{
    QStringList partes;
    for (const QString& c : colunas)
        partes.append(QStringLiteral("COALESCE(T.%1, 0)").arg(c));
    return partes.join(QStringLiteral(" + "));
}

// The record's query: the components' sub-selects from CADCLI, then the combinations of them.
LinhaDemonstracao consultaDoFluxo(const QStringList& pedidos, const std::vector<Combinacao>& combinacoes = {})
{
    QStringList colunas;
    std::vector<db::Value> parametros;
    // Makes one column per requested component, in request order. The values pushed to parametros
    // follow the ? marks of the title tests in that same order, since they are bound by position.
    for (const QString& nome : pedidos) {
        // at throws std::out_of_range for a name with no component.
        QString sub = medir(componentes().at(nome));
        // The lists are written in as literal text and carry their own parentheses, so "NOT IN
        // {transferencias}" reads as a list and "NOT {outras}" negates the whole alternative. With
        // J.CDCATEC known to begin 4.6 and both function codes wrapped in COALESCE, {outras} is
        // never NULL. ValAmortizRefinanc and ValOutrosDesembFinanc therefore split those lines
        // with none left out and none counted twice.
        sub.replace(QStringLiteral("{transferencias}"), QString::fromLatin1(kTransferencias))
            .replace(QStringLiteral("{investimento}"), QString::fromLatin1(kTransferenciasInvestimento))
            .replace(QStringLiteral("{outras}"), QString::fromLatin1(kOutrasAmortizacoes));
        // The title words in the order of the placeholders.
        while (sub.contains(QStringLiteral("{titulo}"))) {
            // Each turn replaces only the first occurrence (8 is the length of "{titulo}") and
            // pushes three words for it, because every title test needs its own bound values. For
            // example, DEM_FLUXO_CXA_LIQATIVOPER requests ValOutrosIngressosOper2 and
            // ValOutrosDesembTransf, one test each, so it binds six values.
            sub.replace(sub.indexOf(QStringLiteral("{titulo}")), 8, QString::fromLatin1(kTitulo));
            for (const char* palavra : kPalavrasDoTitulo)
                parametros.emplace_back(QString::fromUtf8(palavra));
        }
        // The alias is the component's name; the outer select reads it as T.<name>, and layout
        // fields read it directly.
        colunas.append(sub + QStringLiteral(" AS ") + nome);
    }
    QString consulta = selecionarDeCadcli(colunas);
    // With no combination, the inner select is the record's query as it stands.
    if (!combinacoes.empty()) {
        // T.* keeps every component column beside the combinations, so a layout may read both, as
        // DEM_FLUXO_CXA_INGRESSOS does.
        QStringList somas{QStringLiteral("T.*")};
        for (const Combinacao& c : combinacoes) {
            // Builds "(sum of mais) - (sum of menos)". A combination reads only component columns
            // of T, never another combination, which is why the net generation sums all 22
            // components instead of the three net flows.
            QString expressao = u'(' + somaDe(c.mais) + u')';
            if (!c.menos.isEmpty())
                expressao += QStringLiteral(" - (") + somaDe(c.menos) + u')';
            somas.append(expressao + QStringLiteral(" AS ") + QString::fromLatin1(c.coluna));
        }
        // The components' select becomes the derived table T, so the database computes the
        // combinations from the components' exact values.
        consulta = QStringLiteral("SELECT ") + somas.join(QStringLiteral(",\n       ")) +
                   QStringLiteral("\n  FROM (") + consulta + QStringLiteral(") T");
    }
    // One line per statement, always with code "1"; the only parameters are those of the title
    // tests.
    return {.codigo = "1", .sql = consulta, .parametros = parametros};
}

// Every layout of this file goes through here: one statement line from consultaDoFluxo, written by
// escreverDemonstracao, with campos naming the query column of each field.
void escreverFluxo(TdmArqs& e, const Layout& layout, std::span<const CampoDemonstracao> campos,
                   const QStringList& pedidos, const std::vector<Combinacao>& combinacoes = {})
{
    escreverDemonstracao(
        e, {.layout = layout, .linhas = {consultaDoFluxo(pedidos, combinacoes)}, .campos = campos});
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_INGRESSOS: the operating inflows.

constexpr Layout kIngressosOper{
    .nome = u"DEM_FLUXO_CXA_INGRESSOS",
    .saida = u"CdsDEM_FLUXO_CXA_INGRESSOS",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCI_ValReceitaDerivOriginaria", 17),
               V(u"DFCI_ValTransfCorrRecebida", 17), V(u"DFCI_ValOutrosIngressosOper", 17),
               V(u"DFCI_TotalIngressosAtvOper", 17)},
};

// Each field names its query column: either a component, or a combination passed by the layout's
// writer (here ValOutrosIngressosOper). The total field names no column and takes Regra::Total.
constexpr CampoDemonstracao kCamposIngressosOper[] = {
    {u"DFCI_ValReceitaDerivOriginaria", "ValReceitaDerivOriginaria"},
    {u"DFCI_ValTransfCorrRecebida", "ValTransfCorrRecebida"},
    {u"DFCI_ValOutrosIngressosOper", "ValOutrosIngressosOper"},
    {u"DFCI_TotalIngressosAtvOper", nullptr, Regra::Total},
};

void DEM_FLUXO_CXA_INGRESSOS(TdmArqs& e)
{
    // ValOutrosIngressosOper is Oper1 plus Oper2, the extra-budgetary collections plus the journal
    // part with the title test. This query therefore binds the three title words once.
    escreverFluxo(e, kIngressosOper, kCamposIngressosOper, kIngressosOperacionais,
                  {{"ValOutrosIngressosOper",
                    {QStringLiteral("ValOutrosIngressosOper1"), QStringLiteral("ValOutrosIngressosOper2")}}});
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_DESEMBOLSO: the operating outflows.

constexpr Layout kDesembolsoOper{
    .nome = u"DEM_FLUXO_CXA_DESEMBOLSO",
    .saida = u"CdsDEM_FLUXO_CXA_DESEMBOLSO",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCD_ValDesembPessoalDesp", 17), V(u"DFCD_ValDesembJurosEncargDiv", 17),
               V(u"DFCD_ValDesembTransfConcedida", 17), V(u"DFCD_ValOutrosDesembolsos", 17),
               V(u"DFCD_TotalDesembAtivOperac", 17)},
};

// The fourth field reads ValOutrosDesembolsosOper, a combination built by this layout, not the
// investment component ValOutrosDesembolsos.
constexpr CampoDemonstracao kCamposDesembolsoOper[] = {
    {u"DFCD_ValDesembPessoalDesp", "ValDesembPessoalDesp"},
    {u"DFCD_ValDesembJurosEncargDiv", "ValDesembJurosEncargDiv"},
    {u"DFCD_ValDesembTransfConcedida", "ValDesembTransfConcedida"},
    {u"DFCD_ValOutrosDesembolsos", "ValOutrosDesembolsosOper"},
    {u"DFCD_TotalDesembAtivOperac", nullptr, Regra::Total},
};

void DEM_FLUXO_CXA_DESEMBOLSO(TdmArqs& e)
{
    // Two sums: the inter and intra transfers, and the extra-budgetary apportionments with the
    // other transfers. ValOutrosDesembTransf brings one title test and so three bound words.
    escreverFluxo(e, kDesembolsoOper, kCamposDesembolsoOper, kDesembolsosOperacionais,
                  {{"ValDesembTransfConcedida",
                    {QStringLiteral("ValDesembTransfConcedida_Inter"),
                     QStringLiteral("ValDesembTransfConcedida_Intra")}},
                   {"ValOutrosDesembolsosOper",
                    {QStringLiteral("ValOutrosDesembExtra"), QStringLiteral("ValOutrosDesembTransf")}}});
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_LIQATIVOPER: the operating net flow.

constexpr Layout kLiquidoOper{
    .nome = u"DEM_FLUXO_CXA_LIQATIVOPER",
    .saida = u"CdsDEM_FLUXO_CXA_LIQATIVOPER",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCL_ValFluxoCxaLiqOperacional", 17)},
};

constexpr CampoDemonstracao kCamposLiquidoOper[] = {
    {u"DFCL_ValFluxoCxaLiqOperacional", "ValFluxoCxaLiqOperacional"},
};

void DEM_FLUXO_CXA_LIQATIVOPER(TdmArqs& e)
{
    // All ten operating components are requested so that T holds every column the combination
    // reads: 4 inflows minus 6 outflows. For example, inflows of 900.00 and outflows of 700.00,
    // with any NULL inflow counted as 0, give 200.00.
    escreverFluxo(e, kLiquidoOper, kCamposLiquidoOper, kIngressosOperacionais + kDesembolsosOperacionais,
                  {{"ValFluxoCxaLiqOperacional", kIngressosOperacionais, kDesembolsosOperacionais}});
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_INGRATIVINVEST: the investment inflows.

constexpr Layout kIngressosInvest{
    .nome = u"DEM_FLUXO_CXA_INGRATIVINVEST",
    .saida = u"CdsDEM_FLUXO_CXA_INGRATIVINVEST",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCIAI_ValAlienacaoBens", 17), V(u"DFCIAI_ValAmortizEmpConcedido", 17),
               V(u"DFCIAI_ValOutrosIngressos", 17), V(u"DFCIAI_TotalIngressosAtvInvest", 17)},
};

// ValOutrosIngressos has no measure, so its field is always 0.
constexpr CampoDemonstracao kCamposIngressosInvest[] = {
    {u"DFCIAI_ValAlienacaoBens", "ValAlienacaoBens"},
    {u"DFCIAI_ValAmortizEmpConcedido", "ValAmortizEmpConcedido"},
    {u"DFCIAI_ValOutrosIngressos", "ValOutrosIngressos"},
    {u"DFCIAI_TotalIngressosAtvInvest", nullptr, Regra::Total},
};

void DEM_FLUXO_CXA_INGRATIVINVEST(TdmArqs& e)
{
    // No combination: the components' select goes out as the query itself. It has no bound values,
    // since none of these components has a title test.
    escreverFluxo(e, kIngressosInvest, kCamposIngressosInvest, kIngressosInvestimento);
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_DESEMBATIVINVEST: the investment outflows.

constexpr Layout kDesembolsoInvest{
    .nome = u"DEM_FLUXO_CXA_DESEMBATIVINVEST",
    .saida = u"CdsDEM_FLUXO_CXA_DESEMBATIVINVEST",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCDAI_ValAquisAtivoNCirculant", 17),
               V(u"DFCDAI_ValConcessaoEmpFinanc", 17), V(u"DFCDAI_ValOutrosDesembolsos", 17),
               V(u"DFCDAI_TotalDesembAtivInvest", 17)},
};

constexpr CampoDemonstracao kCamposDesembolsoInvest[] = {
    {u"DFCDAI_ValAquisAtivoNCirculant", "ValAquisAtivoNCirculant"},
    {u"DFCDAI_ValConcessaoEmpFinanc", "ValConcessaoEmpFinanc"},
    {u"DFCDAI_ValOutrosDesembolsos", "ValOutrosDesembolsos"},
    {u"DFCDAI_TotalDesembAtivInvest", nullptr, Regra::Total},
};

void DEM_FLUXO_CXA_DESEMBATIVINVEST(TdmArqs& e)
{
    // No combination and no bound values. The three measures share kDespesas and all leave out the
    // modalities in kTransferenciasInvestimento.
    escreverFluxo(e, kDesembolsoInvest, kCamposDesembolsoInvest, kDesembolsosInvestimento);
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_LIQATIVINVEST: the investment net flow.

constexpr Layout kLiquidoInvest{
    .nome = u"DEM_FLUXO_CXA_LIQATIVINVEST",
    .saida = u"CdsDEM_FLUXO_CXA_LIQATIVINVEST",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCLAI_ValFluxoCxaLiqInvest", 17)},
};

constexpr CampoDemonstracao kCamposLiquidoInvest[] = {
    {u"DFCLAI_ValFluxoCxaLiqInvest", "ValFluxoCxaLiqInvest"},
};

void DEM_FLUXO_CXA_LIQATIVINVEST(TdmArqs& e)
{
    // 3 inflows minus 3 outflows; ValOutrosIngressos adds its constant 0.
    escreverFluxo(e, kLiquidoInvest, kCamposLiquidoInvest, kIngressosInvestimento + kDesembolsosInvestimento,
                  {{"ValFluxoCxaLiqInvest", kIngressosInvestimento, kDesembolsosInvestimento}});
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_INGRATIVFINANC: the financing inflows.

constexpr Layout kIngressosFinanc{
    .nome = u"DEM_FLUXO_CXA_INGRATIVFINANC",
    .saida = u"CdsDEM_FLUXO_CXA_INGRATIVFINANC",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCIAF_ValOperacoesCredito", 17), V(u"DFCIAF_ValIntegDependentes", 17),
               V(u"DFCIAF_ValTransfCapRecebida", 17), V(u"DFCIAF_ValOutrosIngrFinanc", 17),
               V(u"DFCIAF_TotalIngrAtivFinanc", 17)},
};

constexpr CampoDemonstracao kCamposIngressosFinanc[] = {
    {u"DFCIAF_ValOperacoesCredito", "ValOperacoesCredito"},
    {u"DFCIAF_ValIntegDependentes", "ValIntegDependentes"},
    {u"DFCIAF_ValTransfCapRecebida", "ValTransfCapRecebida"},
    {u"DFCIAF_ValOutrosIngrFinanc", "ValOutrosIngrFinanc"},
    {u"DFCIAF_TotalIngrAtivFinanc", nullptr, Regra::Total},
};

void DEM_FLUXO_CXA_INGRATIVFINANC(TdmArqs& e)
{
    // No combination and no bound values; ValOutrosIngrFinanc is the constant 0.
    escreverFluxo(e, kIngressosFinanc, kCamposIngressosFinanc, kIngressosFinanciamento);
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_DESEMBATIVFINANC: the financing outflows.

constexpr Layout kDesembolsoFinanc{
    .nome = u"DEM_FLUXO_CXA_DESEMBATIVFINANC",
    .saida = u"CdsDEM_FLUXO_CXA_DESEMBATIVFINANC",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCDAF_ValAmortizRefinanc", 17), V(u"DFCDAF_ValOutrosDesembFinanc", 17),
               V(u"DFCDAF_TotalDesembAtivFinanc", 17)},
};

constexpr CampoDemonstracao kCamposDesembolsoFinanc[] = {
    {u"DFCDAF_ValAmortizRefinanc", "ValAmortizRefinanc"},
    {u"DFCDAF_ValOutrosDesembFinanc", "ValOutrosDesembFinanc"},
    {u"DFCDAF_TotalDesembAtivFinanc", nullptr, Regra::Total},
};

void DEM_FLUXO_CXA_DESEMBATIVFINANC(TdmArqs& e)
{
    // The two outflows split the 4.6 expense lines between them, so their total covers each such
    // line once.
    escreverFluxo(e, kDesembolsoFinanc, kCamposDesembolsoFinanc, kDesembolsosFinanciamento);
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_LIQATIVFINANC: the financing net flow.

constexpr Layout kLiquidoFinanc{
    .nome = u"DEM_FLUXO_CXA_LIQATIVFINANC",
    .saida = u"CdsDEM_FLUXO_CXA_LIQATIVFINANC",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCLAF_ValFluxoCxaFinanciam", 17)},
};

constexpr CampoDemonstracao kCamposLiquidoFinanc[] = {
    {u"DFCLAF_ValFluxoCxaFinanciam", "ValFluxoCxaFinanciam"},
};

void DEM_FLUXO_CXA_LIQATIVFINANC(TdmArqs& e)
{
    // 4 inflows minus 2 outflows.
    escreverFluxo(e, kLiquidoFinanc, kCamposLiquidoFinanc,
                  kIngressosFinanciamento + kDesembolsosFinanciamento,
                  {{"ValFluxoCxaFinanciam", kIngressosFinanciamento, kDesembolsosFinanciamento}});
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_GERLIQCXAEQCXA: the net generation of cash, the three net flows together.

constexpr Layout kGeracaoLiquida{
    .nome = u"DEM_FLUXO_CXA_GERLIQCXAEQCXA",
    .saida = u"CdsDEM_FLUXO_CXA_GERLIQCXAEQCXA",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCG_ValGerLiquidaEquivalCaixa", 17)},
};

constexpr CampoDemonstracao kCamposGeracaoLiquida[] = {
    {u"DFCG_ValGerLiquidaEquivalCaixa", "ValGerLiquidaEquivalCaixa"},
};

void DEM_FLUXO_CXA_GERLIQCXAEQCXA(TdmArqs& e)
{
    // Requests all 22 components with one combination: the 11 inflows minus the 11 outflows, equal
    // to adding the three net flows. Its two title tests bind six values.
    escreverFluxo(e, kGeracaoLiquida, kCamposGeracaoLiquida, kTodos,
                  {{"ValGerLiquidaEquivalCaixa", kIngressos, kDesembolsos}});
}

// ---------------------------------------------------------------------------------------
// DEM_FLUXO_CXA_SALDOCXAEQCXA: the opening cash and the closing cash, the opening cash plus the
// net generation.

constexpr Layout kSaldoCaixa{
    .nome = u"DEM_FLUXO_CXA_SALDOCXAEQCXA",
    .saida = u"CdsDEM_FLUXO_CXA_SALDOCXAEQCXA",
    .campos = {I(u"BEXE_Codigo"), V(u"DFCS_ValCxaEquivCxaInicial", 17), V(u"DFCS_ValCxaEquivCxaFinal", 17)},
};

constexpr CampoDemonstracao kCamposSaldoCaixa[] = {
    {u"DFCS_ValCxaEquivCxaInicial", "ValCxaEquivCxaInicial"},
    {u"DFCS_ValCxaEquivCxaFinal", "ValCxaEquivCxaFinal"},
};

void DEM_FLUXO_CXA_SALDOCXAEQCXA(TdmArqs& e)
{
    // Requests 23 columns: the opening cash first, then every activity component. The closing cash
    // is the opening cash plus the 11 inflows minus the 11 outflows, e.g. 1000.00 + 500.00 -
    // 300.00 = 1200.00. The opening-cash field reads its column directly from T.*.
    escreverFluxo(e, kSaldoCaixa, kCamposSaldoCaixa,
                  QStringList{QStringLiteral("ValCxaEquivCxaInicial")} + kTodos,
                  {{"ValCxaEquivCxaFinal", QStringList{QStringLiteral("ValCxaEquivCxaInicial")} + kIngressos,
                    kDesembolsos}});
}

// In the load's order.
const EntradaEscritor kEscritores[] = {
    {u"DEM_FLUXO_CXA_DESEMBATIVFINANC", &DEM_FLUXO_CXA_DESEMBATIVFINANC},
    {u"DEM_FLUXO_CXA_DESEMBATIVINVEST", &DEM_FLUXO_CXA_DESEMBATIVINVEST},
    {u"DEM_FLUXO_CXA_DESEMBOLSO", &DEM_FLUXO_CXA_DESEMBOLSO},
    {u"DEM_FLUXO_CXA_GERLIQCXAEQCXA", &DEM_FLUXO_CXA_GERLIQCXAEQCXA},
    {u"DEM_FLUXO_CXA_INGRATIVFINANC", &DEM_FLUXO_CXA_INGRATIVFINANC},
    {u"DEM_FLUXO_CXA_INGRATIVINVEST", &DEM_FLUXO_CXA_INGRATIVINVEST},
    {u"DEM_FLUXO_CXA_INGRESSOS", &DEM_FLUXO_CXA_INGRESSOS},
    {u"DEM_FLUXO_CXA_LIQATIVFINANC", &DEM_FLUXO_CXA_LIQATIVFINANC},
    {u"DEM_FLUXO_CXA_LIQATIVINVEST", &DEM_FLUXO_CXA_LIQATIVINVEST},
    {u"DEM_FLUXO_CXA_LIQATIVOPER", &DEM_FLUXO_CXA_LIQATIVOPER},
    {u"DEM_FLUXO_CXA_SALDOCXAEQCXA", &DEM_FLUXO_CXA_SALDOCXAEQCXA},
};

} // namespace

TabelaEscritores escritoresFluxoCaixa()
{
    // kEscritores is a namespace-scope array that lives for the whole program, with its entries
    // sorted by writer name.
    return kEscritores;
}

} // namespace layouts
