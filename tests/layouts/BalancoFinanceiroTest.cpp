/*
 * Tests the load of the two financial balance layouts through the CargaDeDemonstracoes fixture,
 * which takes the test class as its template argument and reads the static kScript and layouts()
 * from it. One test runs on empty tables and checks zeroed records, and another runs the full
 * script and compares the output with golden files. A derived fixture prepends fixed source and
 * chart rows to each small case, so every case adds only its own journal or revenue rows. Each
 * case pairs a description, its SQL and the field values it expects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layouts/CargaDeDemonstracoes.h"

namespace {

using namespace cargas;

// The layouts handed to the fixture through layouts() and also passed to comXml, so the golden
// comparison covers exactly these two files.
const QStringList kBalancoFinanceiro = {QStringLiteral("DEM_BAL_FINANC_DISPENDIO"),
                                        QStringLiteral("DEM_BAL_FINANC_INGRESSO")};

// The fixture is configured only through these static members, so they stay static and keep these
// names.
class BalancoFinanceiroTest : public CargaDeDemonstracoes<BalancoFinanceiroTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_balanco_financeiro.sql";
    static QStringList layouts() { return kBalancoFinanceiro; }
};

TEST_F(BalancoFinanceiroTest, TabelasVaziasDaoUmRegistroZerado)
{
    bancoSo("");
    // 30 is the number of fields checked as zero, summed over the records of both layouts.
    conferirZerados(registros(), 30u);
    // No run may write anything to the log.
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(BalancoFinanceiroTest, PacotesDoBalancoFinanceiro)
{
    executar(contas());
    conferirGolden(QStringLiteral("balanco_financeiro"), comXml(kBalancoFinanceiro));
    EXPECT_EQ(cdsLog.recordCount(), 0);
    // After the main checks, the run is also checked against the other entities in the script.
    conferirOutrasEntidades();
}

// There are three sources: '10' is bound and in group PG, '11' is bound without a group, and '12'
// is not bound. The cases depend on this: '10' lands in the RPPS field, '11' in no field, and both
// '12' and '77' (which has no row here) land in the ordinary field.
constexpr auto kFontes =
    "INSERT INTO FONCODIGO (FONCODIGO, VINCULADO, GRVINCULADO) VALUES ('10', 'S', 'PG');"
    "INSERT INTO FONCODIGO (FONCODIGO, VINCULADO, GRVINCULADO) VALUES ('11', 'S', NULL);"
    "INSERT INTO FONCODIGO (FONCODIGO, VINCULADO, GRVINCULADO) VALUES ('12', 'N', NULL);";

// In every chart row BALCO equals N6 except the last one, whose N6 '11110299999' differs from its
// BALCO. The last case uses that row and expects nothing. Only the 1141, 1149 and 11110200000 rows
// carry the mark F.
constexpr auto kPlano = "INSERT INTO CONPLA_TCE (BALCO, N6) VALUES ('62213010100', '62213010100');"
                        "INSERT INTO CONPLA_TCE (BALCO, N6) VALUES ('21880100000', '21880100000');"
                        "INSERT INTO CONPLA_TCE (BALCO, N6) VALUES ('21890100000', '21890100000');"
                        "INSERT INTO CONPLA_TCE (BALCO, N6) VALUES ('11350100000', '11350100000');"
                        "INSERT INTO CONPLA_TCE (BALCO, N6, IDENTIFICADOR_SUP_FINAN) "
                        "VALUES ('11410100000', '11410100000', 'F');"
                        "INSERT INTO CONPLA_TCE (BALCO, N6, IDENTIFICADOR_SUP_FINAN) "
                        "VALUES ('11490100000', '11490100000', 'F');"
                        "INSERT INTO CONPLA_TCE (BALCO, N6, IDENTIFICADOR_SUP_FINAN) "
                        "VALUES ('11110200000', '11110299999', 'F');";

// Each case on the sources and the chart.
class BalancoFinanceiroCasosTest : public BalancoFinanceiroTest {
protected:
    void conferirCasos(const std::vector<CasoDemonstracao>& casos)
    {
        // Sources and chart go first in one SQL batch, before the case's own rows, for every case.
        BalancoFinanceiroTest::conferirCasos(casos, QByteArray(kFontes) + kPlano);
    }
};

// This is the column list of a journal line, and each case appends its own VALUES clause. IE 5 and
// UG 1 are the usual values, and the IE values 13, 10, 32 and 1 test the exclusions.
constexpr auto kLinha =
    "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG, FONCODIGO, ISF) ";

TEST_F(BalancoFinanceiroCasosTest, DespesaEReceitaPorGrupoDeRecursos)
{
    // Built once so each case can concatenate the prefix before several VALUES clauses.
    const QByteArray linha(kLinha);
    // In the second case, 30 on '77' counts as ordinary while 40 on '11' is dropped, so the total
    // is 30. In the fourth, ficha 1 (source '10') gives RPPS 25, ficha 2 is EXTRA 'S' and its 99
    // is ignored, and ficha 3 (source '77') gives ordinary 7, so the total is 25 + 7 = 32.
    conferirCasos({
        {"fonte do grupo PG conta no regime de previdência",
         (linha + "VALUES (1, '2019-05-02', '62213010100', 0, 80.00, 5, 1, '10', NULL);").constData(),
         {{"DBFD_VALDESPORCAMRECURVINCRPPS", "80.00"}, {"DBFD_VALTOTALDISPENDIOS", "80.00"}}},
        {"fonte sem linha no cadastro é ordinária; vinculada sem grupo em nenhum",
         (linha + "VALUES (1, '2019-05-02', '62213010100', 0, 30.00, 5, 1, '77', NULL);" + linha +
          "VALUES (2, '2019-05-02', '62213010100', 0, 40.00, 5, 1, '11', NULL);")
             .constData(),
         {{"DBFD_VALDESPORCAMRECURORD", "30.00"}, {"DBFD_VALTOTALDISPENDIOS", "30.00"}}},
        // Each side is summed on its own: a line without debit still counts its credit.
        {"crédito menos débito somados cada um por si",
         (linha + "VALUES (1, '2019-05-02', '62213010100', NULL, 50.00, 5, 1, '12', NULL);" + linha +
          "VALUES (2, '2019-05-02', '62213010100', 5.00, NULL, 5, 1, '12', NULL);")
             .constData(),
         {{"DBFD_VALDESPORCAMRECURORD", "45.00"}, {"DBFD_VALTOTALDISPENDIOS", "45.00"}}},
        {"arrecadação por grupo da fonte da ficha, só fichas orçamentárias",
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONCODIGO) VALUES (1, 1, '1112.50.0.1.00', 'N', "
         "'10');"
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONCODIGO) VALUES (2, 1, '1112.50.0.1.00', 'S', "
         "'12');"
         "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONCODIGO) VALUES (3, 1, '1112.50.0.1.00', 'N', "
         "'77');"
         "INSERT INTO RECEIT (FICHA, VAREC) VALUES (1, 25.00);"
         "INSERT INTO RECEIT (FICHA, VAREC) VALUES (2, 99.00);"
         "INSERT INTO RECEIT (FICHA, VAREC) VALUES (3, 7.00);",
         {{"DBFI_ValRecOrcamRecurVincRPPS", "25.00"},
          {"DBFI_ValRecOrcamRecurOrd", "7.00"},
          {"DBFI_ValTotalIngresso", "32.00"}}},
    });
}

TEST_F(BalancoFinanceiroCasosTest, ExtraorcamentariosECaixa)
{
    const QByteArray linha(kLinha);
    // The same line of debit 10 and credit 25 feeds the dispêndio side with 10 and the ingresso
    // side with 25. With the mark P, or when the EXTRA row belongs to entity 2, neither side
    // counts it. In the 1149 case, all 70 + 30 dated 01.01.2019 go into the previous balance
    // (100). The current balance takes 30 + 5 = 35, leaving out the 70 on 1149.
    conferirCasos({
        {"2188 marcada F conta nos dois layouts",
         (linha + "VALUES (1, '2019-05-02', '21880100000', 10.00, 25.00, 5, 1, NULL, 'F');").constData(),
         {{"DBFD_VALDEPOSRESTVINCULADOS", "10.00"},
          {"DBFD_VALTOTALDISPENDIOS", "10.00"},
          {"DBFI_ValRestituVinculados", "25.00"},
          {"DBFI_ValTotalIngresso", "25.00"}}},
        // An account read both by its prefix and as an extra-budgetary account: once.
        {"2188 listada em EXTRA conta uma vez",
         (QByteArray("INSERT INTO EXTRA (EMPRESA, BALCO_TCE) VALUES (1, '21880100000');") + linha +
          "VALUES (1, '2019-05-02', '21880100000', 10.00, 25.00, 5, 1, NULL, 'F');")
             .constData(),
         {{"DBFD_VALDEPOSRESTVINCULADOS", "10.00"},
          {"DBFD_VALTOTALDISPENDIOS", "10.00"},
          {"DBFI_ValRestituVinculados", "25.00"},
          {"DBFI_ValTotalIngresso", "25.00"}}},
        {"2188 marcada P não conta",
         (linha + "VALUES (1, '2019-05-02', '21880100000', 10.00, 25.00, 5, 1, NULL, 'P');").constData(),
         {}},
        {"conta extra da própria entidade em 2 conta com a marca F",
         (QByteArray("INSERT INTO EXTRA (EMPRESA, BALCO_TCE) VALUES (1, '21890100000');") + linha +
          "VALUES (1, '2019-05-02', '21890100000', 10.00, 0, 5, 1, NULL, 'F');")
             .constData(),
         {{"DBFD_VALDEPOSRESTVINCULADOS", "10.00"}, {"DBFD_VALTOTALDISPENDIOS", "10.00"}}},
        {"conta extra de outra entidade não conta",
         (QByteArray("INSERT INTO EXTRA (EMPRESA, BALCO_TCE) VALUES (2, '21890100000');"
                     "INSERT INTO EXTRA (EMPRESA, BALCO_TCE) VALUES (2, '11350100000');") +
          linha + "VALUES (1, '2019-05-02', '21890100000', 10.00, 0, 5, 1, NULL, 'F');" + linha +
          "VALUES (2, '2019-05-02', '11350100000', 10.00, 0, 5, 1, NULL, 'F');")
             .constData(),
         {}},
        // Two EXTRA rows of the same account and entity still count the line once.
        {"conta extra da entidade em 1 conta sem marca, uma vez",
         (QByteArray("INSERT INTO EXTRA (EMPRESA, BALCO_TCE) VALUES (1, '11350100000');"
                     "INSERT INTO EXTRA (EMPRESA, BALCO_TCE) VALUES (1, '11350100000');") +
          linha + "VALUES (1, '2019-05-02', '11350100000', 0, 12.00, 5, 1, NULL, NULL);")
             .constData(),
         {{"DBFI_ValOutrosRecExtraorcament", "12.00"}, {"DBFI_ValTotalIngresso", "12.00"}}},
        {"IE 13, 10, 32 e 1 nunca contam nos extraorçamentários",
         (linha + "VALUES (1, '2019-05-02', '21880100000', 10.00, 0, 13, 1, NULL, 'F');" + linha +
          "VALUES (2, '2019-05-02', '21880100000', 10.00, 0, 10, 1, NULL, 'F');" + linha +
          "VALUES (3, '2019-05-02', '21880100000', 10.00, 0, 32, 1, NULL, 'F');" + linha +
          "VALUES (4, '2019-01-01', '21880100000', 10.00, 0, 1, 1, NULL, 'F');")
             .constData(),
         {}},
        {"1149 fora do caixa final, no inicial quando de 01.01.2019",
         (linha + "VALUES (1, '2019-01-01', '11490100000', 70.00, 0, 1, 1, NULL, NULL);" + linha +
          "VALUES (2, '2019-01-01', '11410100000', 30.00, 0, 1, 1, NULL, NULL);" + linha +
          "VALUES (3, '2019-01-02', '11410100000', 5.00, 0, 5, 1, NULL, NULL);")
             .constData(),
         {{"DBFD_SALDOEXERCATUALDEPRESTVIN", "35.00"},
          {"DBFD_VALTOTALDISPENDIOS", "35.00"},
          {"DBFI_SaldoExercAntDepRestVin", "100.00"},
          {"DBFI_ValTotalIngresso", "100.00"}}},
        {"caixa cuja conta de nível 6 falta no plano não conta",
         (linha + "VALUES (1, '2019-01-01', '11110200000', 70.00, 0, 0, 1, NULL, NULL);").constData(),
         {}},
    });
}

} // namespace
