/*
 * Tests the load of the eleven cash-flow statement layouts listed in kFluxoCaixa: with empty
 * tables, against a golden copy of the full package, and through small cases that each seed a few
 * rows and expect particular fields. The kSomas table drives two checks: ehSoma picks out the
 * derived fields, and conferirSomas recomputes each derived field in cents from the parts read
 * back. FluxoCaixaCasosTest hands kBase, ehSoma and conferirSomas to the base conferirCasos, so
 * every case shares the chart, revenue lines and movement details in kBase. The despesa,
 * lancamento and arrecadacao helpers each build a single INSERT statement from their arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layouts/CargaDeDemonstracoes.h"

namespace {

using namespace cargas;

// The eleven layouts in the load's order.
const QStringList kFluxoCaixa = {
    QStringLiteral("DEM_FLUXO_CXA_DESEMBATIVFINANC"), QStringLiteral("DEM_FLUXO_CXA_DESEMBATIVINVEST"),
    QStringLiteral("DEM_FLUXO_CXA_DESEMBOLSO"),       QStringLiteral("DEM_FLUXO_CXA_GERLIQCXAEQCXA"),
    QStringLiteral("DEM_FLUXO_CXA_INGRATIVFINANC"),   QStringLiteral("DEM_FLUXO_CXA_INGRATIVINVEST"),
    QStringLiteral("DEM_FLUXO_CXA_INGRESSOS"),        QStringLiteral("DEM_FLUXO_CXA_LIQATIVFINANC"),
    QStringLiteral("DEM_FLUXO_CXA_LIQATIVINVEST"),    QStringLiteral("DEM_FLUXO_CXA_LIQATIVOPER"),
    QStringLiteral("DEM_FLUXO_CXA_SALDOCXAEQCXA"),
};

// The fields the statement adds up from the others: totals, net flows, net generation and
// closing cash. Each is the sum of its parts, the net flows inflows less outflows.
struct Soma {
    // The derived field whose value is checked.
    const char* campo;
    // Fields added to the expected value.
    std::vector<const char*> mais;
    // Fields subtracted from the expected value; empty for the plain totals.
    std::vector<const char*> menos = {};
};
// Each entry is checked on its own against the values read back, not against values computed here,
// so the order of entries does not change the result.
const std::vector<Soma> kSomas = {
    {"DFCI_TotalIngressosAtvOper",
     {"DFCI_ValReceitaDerivOriginaria", "DFCI_ValTransfCorrRecebida", "DFCI_ValOutrosIngressosOper"}},
    {"DFCD_TotalDesembAtivOperac",
     {"DFCD_ValDesembPessoalDesp", "DFCD_ValDesembJurosEncargDiv", "DFCD_ValDesembTransfConcedida",
      "DFCD_ValOutrosDesembolsos"}},
    {"DFCIAI_TotalIngressosAtvInvest",
     {"DFCIAI_ValAlienacaoBens", "DFCIAI_ValAmortizEmpConcedido", "DFCIAI_ValOutrosIngressos"}},
    {"DFCDAI_TotalDesembAtivInvest",
     {"DFCDAI_ValAquisAtivoNCirculant", "DFCDAI_ValConcessaoEmpFinanc", "DFCDAI_ValOutrosDesembolsos"}},
    {"DFCIAF_TotalIngrAtivFinanc",
     {"DFCIAF_ValOperacoesCredito", "DFCIAF_ValIntegDependentes", "DFCIAF_ValTransfCapRecebida",
      "DFCIAF_ValOutrosIngrFinanc"}},
    {"DFCDAF_TotalDesembAtivFinanc", {"DFCDAF_ValAmortizRefinanc", "DFCDAF_ValOutrosDesembFinanc"}},
    {"DFCL_ValFluxoCxaLiqOperacional", {"DFCI_TotalIngressosAtvOper"}, {"DFCD_TotalDesembAtivOperac"}},
    {"DFCLAI_ValFluxoCxaLiqInvest", {"DFCIAI_TotalIngressosAtvInvest"}, {"DFCDAI_TotalDesembAtivInvest"}},
    {"DFCLAF_ValFluxoCxaFinanciam", {"DFCIAF_TotalIngrAtivFinanc"}, {"DFCDAF_TotalDesembAtivFinanc"}},
    {"DFCG_ValGerLiquidaEquivalCaixa",
     {"DFCL_ValFluxoCxaLiqOperacional", "DFCLAI_ValFluxoCxaLiqInvest", "DFCLAF_ValFluxoCxaFinanciam"}},
    {"DFCS_ValCxaEquivCxaFinal", {"DFCS_ValCxaEquivCxaInicial", "DFCG_ValGerLiquidaEquivalCaixa"}},
};

// A linear search by name. DFCI_TotalIngressosAtvOper gives true. DFCI_ValTransfCorrRecebida gives
// false, since it appears only as a part.
bool ehSoma(const QString& campo)
{
    for (const Soma& s : kSomas) {
        if (campo == QLatin1String(s.campo))
            return true;
    }
    return false;
}

// "-12.34" -> -1234.
qint64 centavos(const QString& texto)
{
    bool ok = false;
    // Parses the text with its dot removed: "50.00" becomes 5000. Whole cents keep the sums exact,
    // with no floating point.
    const qint64 valor = QString(texto).remove(u'.').toLongLong(&ok);
    // The dot must sit three places from the end, so the value has two decimals: "-12.34" has its
    // dot at 3 and its size is 6. A bad value still returns and fails the test without stopping
    // it.
    EXPECT_TRUE(ok && texto.indexOf(u'.') == texto.size() - 3) << qPrintable(texto);
    return valor;
}

class FluxoCaixaTest : public CargaDeDemonstracoes<FluxoCaixaTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_fluxo_caixa.sql";
    // The base class takes the layouts to load from here.
    static QStringList layouts() { return kFluxoCaixa; }

protected:
    // Every total, net flow and the closing cash agree with the fields they add up.
    static void conferirSomas(const Valores& valores)
    {
        // A missing field records a failure and counts as 0, so the sums that remain are still
        // compared.
        const auto valor = [&](const char* campo) {
            const auto v = valores.find(QString::fromLatin1(campo));
            EXPECT_NE(v, valores.end()) << campo;
            return v == valores.end() ? 0 : centavos(v->second);
        };
        for (const Soma& s : kSomas) {
            // Example with the operating net flow: inflows 60.00 and outflows 50.00 give 6000 −
            // 5000 = 1000. The field read back must then be "10.00".
            qint64 esperado = 0;
            for (const char* c : s.mais)
                esperado += valor(c);
            for (const char* c : s.menos)
                esperado -= valor(c);
            EXPECT_EQ(valor(s.campo), esperado) << s.campo;
        }
    }
};

TEST_F(FluxoCaixaTest, TabelasVaziasDaoUmRegistroZerado)
{
    // With every table empty, each layout still writes its zeroed records: 32 in all by the sum
    // below.
    bancoSo("");
    conferirZerados(registros(), 4u + 5u + 1u + 4u + 4u + 1u + 5u + 3u + 1u + 1u + 2u + 1u);
    // No log entry is written for the empty tables.
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(FluxoCaixaTest, PacotesDoFluxoDeCaixa)
{
    // Runs the chart of the suite's script, compares all eleven XML files with the golden copies,
    // and then checks that the sums agree within the generated package.
    executar(contas());
    conferirGolden(QStringLiteral("fluxo_caixa"), comXml(kFluxoCaixa));
    EXPECT_EQ(cdsLog.recordCount(), 0);
    conferirSomas(registros());
    // Ends with the base class's check for entities other than the run's.
    conferirOutrasEntidades();
}

// The chart every case has, the revenue lines and the movement details.
constexpr auto kBase =
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('62213040100', 'CREDITO EMPENHADO PAGO');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('62213010100', 'CREDITO EMPENHADO A LIQUIDAR');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('63140000000', 'RP NAO PROCESSADOS PAGOS');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('45110000000', 'TRANSFERENCIAS RECEBIDAS');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('45119900000', 'TRANSFERENCIAS DE TÍTULOS');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('45119800000', 'transferencias de títulos');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('45119700000', 'TRANSFERENCIAS NÃO FINANCEIRAS');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('45119600000', NULL);"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('35112000000', 'TRANSFERENCIAS CONCEDIDAS');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('35122000000', 'TRANSFERENCIAS CONCEDIDAS');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, IDENTIFICADOR_SUP_FINAN) VALUES ('11110100000', 'CAIXA', 'F');"
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, IDENTIFICADOR_SUP_FINAN) VALUES ('11410100000', 'VINCULADOS', "
    "'P');"
    "INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (1, '1112.50.0.1.00', 'N');"
    "INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (2, '1718.01.1.1.00', 'N');"
    "INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (3, '2521.00.1.1.00', 'N');"
    "INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (4, '9112.50.0.1.00', 'N');"
    "INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (5, '1112.50.0.1.00', 'S');"
    "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, BALCO) VALUES (6, '0', 'S', '21881010100');"
    "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, BALCO) VALUES (7, '0', 'S', '32371010100');"
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA) VALUES (1, 10);"
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA) VALUES (2, 10);"
    "INSERT INTO DESCON_DETALHE (CONTAD, CONTA) VALUES (2, 20);";

// Each case on the chart, the revenue lines and the movement details; the totals and net
// flows are checked against the fields the case names.
class FluxoCaixaCasosTest : public FluxoCaixaTest {
protected:
    void conferirCasos(const std::vector<CasoDemonstracao>& casos)
    {
        // Hides the base overload so that each case list here runs with kBase seeded, and with the
        // sums checked through ehSoma and conferirSomas.
        FluxoCaixaTest::conferirCasos(casos, kBase, ehSoma, conferirSomas);
    }
};

// One expenditure line on `balco` (credit 50.00, kind 5) of a category, function and
// subfunction.
QByteArray despesa(const char* catec, const char* funcao = "04", const char* subfuncao = "122",
                   const char* balco = "62213040100", int ie = 5)
{
    // catec and funcao may be null and become SQL NULL. subfuncao and balco are pasted in as
    // given, so callers always pass text. The credit of 50.00 is the value each case below
    // expects.
    return QByteArray(
               "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG, CDCATEC, CDFUNCAO, "
               "CDSUBFUNCAO) VALUES (1, '2019-05-02', '") +
           balco + "', 0, 50.00, " + QByteArray::number(ie) + ", 1, " +
           (catec ? QByteArray("'") + catec + "'" : QByteArray("NULL")) + ", " +
           (funcao ? QByteArray("'") + funcao + "'" : QByteArray("NULL")) + ", '" + subfuncao + "');";
}

TEST_F(FluxoCaixaCasosTest, DesembolsosPorCategoria)
{
    // A single field at 50.00, the credit of despesa.
    const auto so = [](const char* campo) {
        return Valores{{QString::fromLatin1(campo), QStringLiteral("50.00")}};
    };
    conferirCasos({
        {"3.1.90.11 pessoal", despesa("3.1.90.11.00"), so("DFCD_ValDesembPessoalDesp")},
        {"3.2.90.21 juros com a função 28", despesa("3.2.90.21.00", "28", "843"),
         so("DFCD_ValDesembJurosEncargDiv")},
        {"3.2.90.21 com a função 04 em nenhum desembolso", despesa("3.2.90.21.00", "04"), {}},
        {"3.3.40.39 transferência a outro ente", despesa("3.3.40.39.00"),
         so("DFCD_ValDesembTransfConcedida")},
        {"3.3.91.39 transferência intraorçamentária", despesa("3.3.91.39.00"),
         so("DFCD_ValDesembTransfConcedida")},
        {"4.4.90.52 aquisição de ativo", despesa("4.4.90.52.00"), so("DFCDAI_ValAquisAtivoNCirculant")},
        {"4.4.90.66 concessão de empréstimo", despesa("4.4.90.66.00"), so("DFCDAI_ValConcessaoEmpFinanc")},
        {"4.5.90.39 outros desembolsos de investimento", despesa("4.5.90.39.00"),
         so("DFCDAI_ValOutrosDesembolsos")},
        {"4.4.40.52 é transferência, não investimento", despesa("4.4.40.52.00"),
         so("DFCD_ValDesembTransfConcedida")},
        {"4.6.90.73 função 28 subfunção 843: outros desembolsos de financiamento",
         despesa("4.6.90.73.00", "28", "843"), so("DFCDAF_ValOutrosDesembFinanc")},
        {"4.6.90.73 função 28 subfunção 845: amortização", despesa("4.6.90.73.00", "28", "845"),
         so("DFCDAF_ValAmortizRefinanc")},
        {"4.6.90.73 sem função: amortização", despesa("4.6.90.73.00", nullptr, "843"),
         so("DFCDAF_ValAmortizRefinanc")},
        {"4.6.20.71 fora das transferências, em outros de financiamento", despesa("4.6.20.71.00"),
         so("DFCDAF_ValOutrosDesembFinanc")},
        {"restos pagos 6314 e 6322 contam", despesa("3.1.90.11.00", "04", "122", "63140000000"),
         so("DFCD_ValDesembPessoalDesp")},
        {"encerramento (IE 33) fora", despesa("3.1.90.11.00", "04", "122", "62213040100", 33), {}},
        {"conta fora de 6221304 fora", despesa("3.1.90.11.00", "04", "122", "62213010100"), {}},
    });
}

// One journal line on `balco` (debit 10.00, credit 70.00) of a kind, with its event and
// revenue code.
QByteArray lancamento(const char* balco, int ie, const char* evento = nullptr, const char* codre = nullptr,
                      const char* data = "2019-05-02", const char* debito = "10.00",
                      const char* credito = "70.00")
{
    // The default debit of 10.00 and credit of 70.00 make the net visible. Inflows read credit
    // minus debit (70 − 10 = 60.00), while account 35112 reads debit minus credit (−60.00).
    return QByteArray("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG, EVENTO, CODRE) "
                      "VALUES (1, '") +
           data + "', '" + balco + "', " + debito + ", " + credito + ", " + QByteArray::number(ie) + ", 1, " +
           (evento ? QByteArray("'") + evento + "'" : QByteArray("NULL")) + ", " +
           (codre ? QByteArray("'") + codre + "'" : QByteArray("NULL")) + ");";
}

TEST_F(FluxoCaixaCasosTest, OutrosIngressosOperacionaisDoDiario)
{
    // 60.00 is the default credit of 70.00 minus the debit of 10.00.
    const Valores conta = {{QStringLiteral("DFCI_ValOutrosIngressosOper"), QStringLiteral("60.00")}};
    // The titles come from the CONPLA_TCE rows in kBase. Account 45119600000 has a NULL title, and
    // 45119700000 and 45119900000 carry the excluding words.
    conferirCasos({
        {"4511 com IE 4", lancamento("45110000000", 4), conta},
        {"4511 com IE 5 não conta", lancamento("45110000000", 5), {}},
        {"título com TÍTULO não conta", lancamento("45119900000", 4), {}},
        {"título com NÃO FINANCEIRAS não conta", lancamento("45119700000", 4), {}},
        {"conta sem título não conta", lancamento("45119600000", 4), {}},
        // The words are compared letter case by letter case.
        {"título em minúsculas conta", lancamento("45119800000", 4), conta},
        {"evento 15.R.001 não conta", lancamento("45110000000", 4, "15.R.001"), {}},
        {"outro evento conta", lancamento("45110000000", 4, "15.R.002"), conta},
        {"receita 79 não conta", lancamento("45110000000", 4, nullptr, "7911.00.0.1.00"), {}},
    });
}

// A collection entry of `valor` on a revenue line, under a movement detail (or none), maybe
// deducting from another line.
QByteArray arrecadacao(int ficha, const char* contad, const char* valor = "25.00", const char* deduz = "NULL")
{
    // contad and deduz are pasted in raw, so they take a number or the word NULL.
    return QByteArray("INSERT INTO RECEIT (FICHA, VAREC, CONTAD, FICHADEDUZ) VALUES (") +
           QByteArray::number(ficha) + ", " + valor + ", " + contad + ", " + deduz + ");";
}

TEST_F(FluxoCaixaCasosTest, IngressosDaArrecadacao)
{
    const auto so = [](const char* campo, const char* valor = "25.00") {
        return Valores{{QString::fromLatin1(campo), QString::fromLatin1(valor)}};
    };
    // The fichas are the RECDIS rows of kBase. CONTAD 77 has no DESCON_DETALHE row and CONTAD 2
    // has two. Ficha 4 (9112) deducts from ficha 1, so its −5.00 lands under ficha 1's field.
    // Ficha 3 (2521) fills two fields with the same 25.00.
    conferirCasos({
        {"receita derivada", arrecadacao(1, "1"), so("DFCI_ValReceitaDerivOriginaria")},
        {"transferência corrente", arrecadacao(2, "1"), so("DFCI_ValTransfCorrRecebida")},
        {"sem detalhe não conta", arrecadacao(1, "NULL") + arrecadacao(2, "77"), {}},
        // Two detail rows share the entry's CONTAD: the entry still counts once.
        {"detalhe repetido conta uma vez", arrecadacao(1, "2"), so("DFCI_ValReceitaDerivOriginaria")},
        {"dedução conta pelo código da ficha deduzida", arrecadacao(4, "1", "-5.00", "1"),
         so("DFCI_ValReceitaDerivOriginaria", "-5.00")},
        {"252 nos dois componentes",
         arrecadacao(3, "1"),
         {{QStringLiteral("DFCIAI_ValAmortizEmpConcedido"), QStringLiteral("25.00")},
          {QStringLiteral("DFCIAF_ValIntegDependentes"), QStringLiteral("25.00")}}},
        {"ficha extraorçamentária não é receita derivada", arrecadacao(5, "1"),
         so("DFCI_ValOutrosIngressosOper")},
        {"extraorçamentária de 3237 não conta", arrecadacao(7, "1"), {}},
        {"extraorçamentária de 2188 conta", arrecadacao(6, "1"), so("DFCI_ValOutrosIngressosOper")},
    });
}

TEST_F(FluxoCaixaCasosTest, OutrosDesembolsosECaixaInicial)
{
    // Ficha 501 is extra-budgetary on 2188, 502 is extra-budgetary on 3211, and 503 is budgetary
    // on 2188. DESPES ties commitments 1 to 3 to them, in that order.
    const QByteArray empenhos = "INSERT INTO DESDIS (FICHA, EXTRA, BALCO) VALUES (501, 'S', '21881010100');"
                                "INSERT INTO DESDIS (FICHA, EXTRA, BALCO) VALUES (502, 'S', '32111010100');"
                                "INSERT INTO DESDIS (FICHA, EXTRA, BALCO) VALUES (503, 'N', '21881010100');"
                                "INSERT INTO DESPES (PKEMP, FICHA) VALUES (1, 501);"
                                "INSERT INTO DESPES (PKEMP, FICHA) VALUES (2, 502);"
                                "INSERT INTO DESPES (PKEMP, FICHA) VALUES (3, 503);";
    // One 12.50 payment share for the commitment given.
    const auto rateio = [](int pkemp) {
        return QByteArray("INSERT INTO RATEIO_PAGAMENTO (PKEMP, VALOR) VALUES (") +
               QByteArray::number(pkemp) + ", 12.50);";
    };
    // Of the two 80.00 cash lines, only the IE 0 line dated 2019-01-01 enters the opening cash,
    // which gives 80.00 and not 160.00. Account 11410100000 is marked 'P' in kBase, not 'F' like
    // 11110100000, and adds nothing.
    conferirCasos({
        {"rateio de empenho extraorçamentário",
         empenhos + rateio(1),
         {{QStringLiteral("DFCD_ValOutrosDesembolsos"), QStringLiteral("12.50")}}},
        {"rateio de ficha 3211 ou orçamentária não conta", empenhos + rateio(2) + rateio(3), {}},
        {"transferência concedida 35112: débito menos crédito",
         lancamento("35112000000", 5),
         {{QStringLiteral("DFCD_ValOutrosDesembolsos"), QStringLiteral("-60.00")}}},
        {"caixa financeiro até 01.01.2019",
         lancamento("11110100000", 0, nullptr, nullptr, "2019-01-01", "80.00", "0") +
             lancamento("11110100000", 5, nullptr, nullptr, "2019-01-02", "80.00", "0"),
         {{QStringLiteral("DFCS_ValCxaEquivCxaInicial"), QStringLiteral("80.00")}}},
        {"caixa permanente não conta", lancamento("11410100000", 0, nullptr, nullptr, "2019-01-01"), {}},
    });
}

} // namespace
