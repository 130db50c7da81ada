/*
 * Tests the eight patrimonial balance layouts: an empty journal that expects zeroed records and no
 * detail file, a full run against golden files plus a direct read of the detail by source, and
 * per-case runs. Each case builds its own chart accounts with conta() and its own journal lines
 * with linha(). The detail layout has one record per source, so it is passed apart to registros()
 * and to the case checks. The other layouts are compared as fixed sets of fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layouts/CargaDeDemonstracoes.h"

namespace {

using namespace cargas;

// The eight layouts in the load's order; the detail by source has one record per source.
const QStringList kBalancoPatrimonial = {
    QStringLiteral("DEM_BAL_PATRIMONIAL_ATIVFINPER"), QStringLiteral("DEM_BAL_PATRIMONIAL_ATIVO"),
    QStringLiteral("DEM_BAL_PATRIMONIAL_CTACOMPENS"), QStringLiteral("DEM_BAL_PATRIMONIAL_DETSUPDEF"),
    QStringLiteral("DEM_BAL_PATRIMONIAL_PASSFINPER"), QStringLiteral("DEM_BAL_PATRIMONIAL_PASSIVOPL"),
    QStringLiteral("DEM_BAL_PATRIMONIAL_SALDO"),      QStringLiteral("DEM_BAL_PATRIMONIAL_SUPERDEFIC"),
};
// Named on its own because detalhe() reads its file field by field and both registros() and
// conferirCasos receive it separately.
const QString kDetalhe = QStringLiteral("DEM_BAL_PATRIMONIAL_DETSUPDEF");

class BalancoPatrimonialTest : public CargaDeDemonstracoes<BalancoPatrimonialTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_balanco_patrimonial.sql";
    static QStringList layouts() { return kBalancoPatrimonial; }

protected:
    // Hides the base registros() with a version that passes the detail layout. The zero count in
    // the empty test covers only the other seven layouts.
    Valores registros() { return CargaDeDemonstracoes::registros({kDetalhe}); }

    // The detail by source, one "group|source|balance" per record.
    QStringList detalhe() const
    {
        // The file name is the layout name plus ".XML" under the output folder.
        const QString arquivo = pasta + kDetalhe + QStringLiteral(".XML");
        // A missing file yields a single marker entry, so the comparison fails with a readable
        // value instead of an empty list.
        if (!QFile::exists(arquivo))
            return {QStringLiteral("<sem arquivo>")};
        const QStringList grupos = valoresDoCampo(arquivo, QStringLiteral("DRGRP_Codigo"));
        const QStringList fontes = valoresDoCampo(arquivo, QStringLiteral("DRESP_Codigo"));
        const QStringList saldos = valoresDoCampo(arquivo, QStringLiteral("DBPDSD_SaldoFonte"));
        QStringList linhas;
        // Zips the three columns by index over the length of the group list, giving one string per
        // record in file order.
        for (int i = 0; i < grupos.size(); ++i)
            linhas.append(grupos[i] + u'|' + fontes[i] + u'|' + saldos[i]);
        return linhas;
    }
};

TEST_F(BalancoPatrimonialTest, DiarioVazioDaRegistrosZeradosESemDetalhe)
{
    bancoSo("");
    // The value fields of the seven layouts and the two spellings of the row code.
    conferirZerados(registros(), 13u + 24u + 3u + 3u + 1u + 1u + 8u + 2u);
    // An empty journal writes no detail file at all, rather than an empty one.
    EXPECT_FALSE(QFile::exists(pasta + kDetalhe + QStringLiteral(".XML")));
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(BalancoPatrimonialTest, PacotesDoBalancoPatrimonial)
{
    executar(contas());
    conferirGolden(QStringLiteral("balanco_patrimonial"), comXml(kBalancoPatrimonial));
    EXPECT_EQ(cdsLog.recordCount(), 0);
    // Two sources of one group sharing their first two characters: two records, in the order
    // of the full codes; a line without group is read under group 1.
    EXPECT_EQ(detalhe(), QStringList({"1|00|5007.00", "2|01|-1200.00", "2|01|300.00", "2|01|40.00"}));
    conferirOutrasEntidades();
}

// The mark is inserted as raw SQL, so callers pass "NULL" or a quoted "'F'"/"'P'". BALCO and N6
// always get the same code.
QByteArray conta(const char* balco, const char* marca)
{
    return QByteArray("INSERT INTO CONPLA_TCE (BALCO, N6, IDENTIFICADOR_SUP_FINAN) VALUES ('") + balco +
           "', '" + balco + "', " + marca + ");";
}

// Debit and credit are raw SQL literals. Every line is dated 2019-06-30 with IE 5 and UG 1, and
// the ISF mark defaults to SQL NULL.
QByteArray linha(int seq, const char* balco, const char* debit, const char* credi, const char* isf = "NULL")
{
    return QByteArray(
               "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG, ISF) VALUES (") +
           QByteArray::number(seq) + ", '2019-06-30', '" + balco + "', " + debit + ", " + credi + ", 5, 1, " +
           isf + ");";
}

class BalancoPatrimonialCasosTest : public BalancoPatrimonialTest {
protected:
    void conferirCasos(const std::vector<CasoDemonstracao>& casos)
    {
        // No extra SQL goes before the cases, and the detail layout is passed as with registros().
        BalancoPatrimonialTest::conferirCasos(casos, {}, {}, {}, {kDetalhe});
    }
};

TEST_F(BalancoPatrimonialCasosTest, GruposMarcasESaldo)
{
    // For unprocessed remainders, 60 + 7 = 67 of credit goes to the financial liability and −67 to
    // the balance. In the last case the line's own F wins over the chart's P, so the 25 is a
    // financial asset.
    conferirCasos({
        {"passivo sem marca só no seu grupo, fora da divisão e do saldo",
         conta("21310100000", "NULL") + linha(1, "21310100000", "0", "40.00"),
         {{"DBPP_ValPasCircuFornecCPrazo", "40.00"}, {"DBPP_TotalPassivo", "40.00"}}},
        {"23 só nas ações e cotas; marcado F também no passivo financeiro",
         conta("23110100000", "'F'") + linha(1, "23110100000", "0", "90.00"),
         {{"DBPP_ValPatriLiquidAcoesCotas", "90.00"},
          {"DBPP_TotalPassivo", "90.00"},
          {"DBPPFP_ValPassivoFinanceiro", "90.00"},
          {"DBPPFP_ValPassivoFinancPerman", "90.00"}}},
        {"119 no não circulante",
         conta("11910100000", "'P'") + linha(1, "11910100000", "19.00", "0"),
         {{"DBPA_ValAtivNCircuVPDAntecip", "19.00"},
          {"DBPA_ValTotalAtivo", "19.00"},
          {"DBPAFP_ValAtivoPermanente", "19.00"},
          {"DBPAFP_ValAtivoFinancPerman", "19.00"},
          {"DBPS_SaldoPatrimonial", "19.00"}}},
        {"215 em nenhum campo do passivo, mas no permanente",
         conta("21510100000", "'P'") + linha(1, "21510100000", "0", "15.00"),
         {{"DBPPFP_ValPassivoPermanente", "15.00"},
          {"DBPPFP_ValPassivoFinancPerman", "15.00"},
          {"DBPS_SaldoPatrimonial", "-15.00"}}},
        {"restos não processados: crédito menos débito no passivo, débito menos crédito no saldo",
         conta("63110100000", "NULL") + conta("63171000000", "NULL") + linha(1, "63110100000", "0", "60.00") +
             linha(2, "63171000000", "0", "7.00"),
         {{"DBPPFP_ValPassivoFinanceiro", "67.00"},
          {"DBPPFP_ValPassivoFinancPerman", "67.00"},
          {"DBPS_SaldoPatrimonial", "-67.00"}}},
        {"marca da linha antes da do plano",
         conta("11110100000", "'P'") + linha(1, "11110100000", "25.00", "0", "'F'"),
         {{"DBPA_ValAtivCircuCxaEquiCxa", "25.00"},
          {"DBPA_ValTotalAtivo", "25.00"},
          {"DBPAFP_ValAtivoFinanceiro", "25.00"},
          {"DBPAFP_ValAtivoFinancPerman", "25.00"},
          {"DBPS_SaldoPatrimonial", "25.00"}}},
    });
}

TEST_F(BalancoPatrimonialCasosTest, ContasDeCompensacao)
{
    // The class account 80000000000 must be in the chart, or no compensation line counts (second
    // case).
    const QByteArray classe = conta("80000000000", "NULL");
    // In the last case, credit 9 minus debit 2 gives 7 in "other acts".
    conferirCasos({
        {"conta de nível 4 ausente do plano não conta", classe + linha(1, "81130100000", "0", "13.00"), {}},
        {"sem a conta da classe não conta",
         conta("81130000000", "NULL") + linha(1, "81130100000", "0", "13.00"),
         {}},
        // Two chart accounts alike in their first nine characters: the line counts once.
        {"nível 4 presente duas vezes: a linha conta uma vez",
         classe + conta("81130000000", "NULL") + conta("81130000077", "NULL") +
             linha(1, "81130100000", "0", "13.00"),
         {{"DBPCC_VALATOPOTATVDIRCONTRAT", "13.00"}}},
        {"outros atos do passivo fora de 8121 a 8123",
         classe + conta("81290000000", "NULL") + linha(1, "81290100000", "2.00", "9.00"),
         {{"DBPCC_VALATOPOTPASOUTROSATOS", "7.00"}}},
    });
}

} // namespace
