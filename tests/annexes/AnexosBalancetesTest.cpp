// The trial balances of Anexos II and III over the July cases of anexos_licitacoes_data.sql.

#include "ModuloAnexos.h"

using port::Decimal;

namespace {

// Helpers that read the dataset an annex left behind, found by the annex's roman numeral.
class AnexosBalancetesTest : public anexostest::ModuloAnexos {
protected:
    // The BALCO of every row, in the dataset's order, so a test can check which accounts were kept
    // and how they are sorted.
    QStringList contas(const QString& romano)
    {
        QStringList l;
        data::ClientDataSet* cds = m_anexos->dados(romano);
        for (cds->first(); !cds->eof(); cds->next())
            l << cds->value(QStringLiteral("BALCO")).toString();
        return l;
    }
    // Moves to the row of account `balco` and reads one field. A failed locate is recorded as a
    // test failure, and the read still happens on whatever row is current.
    Decimal valor(const QString& romano, const QString& balco, const char* campo)
    {
        data::ClientDataSet* cds = m_anexos->dados(romano);
        EXPECT_TRUE(cds->locate(QStringLiteral("BALCO"), balco)) << balco.toStdString();
        return cds->value(QString::fromLatin1(campo)).toDecimal();
    }
    // Parses a literal such as "1080" into a Decimal so it compares exactly with dataset amounts.
    static Decimal d(const char* texto) { return *Decimal::parse(QString::fromLatin1(texto)); }
};

TEST_F(AnexosBalancetesTest, MesEMesesAteOMesSemAAbertura)
{
    // Month "07", unit "1", without the analytic-account flag.
    m_anexos->ImprimirAnexoII(QStringLiteral("07"), QStringLiteral("1"), false);
    const QString ii = QStringLiteral("II");
    // July alone; June added up to the month, not the opening (0) nor August.
    EXPECT_EQ(valor(ii, QStringLiteral("100000000"), "DEBITOMES"), d("30"));
    // 35 is July's 30 plus 5 from June; neither the opening nor August counts.
    EXPECT_EQ(valor(ii, QStringLiteral("100000000"), "DEBITOATE"), d("35"));
    EXPECT_EQ(valor(ii, QStringLiteral("100000000"), "CREDITOATE"), d("11"));
    // An opening debit balance of 80 prints as debit 80 and credit 0; a credit one the other way.
    EXPECT_EQ(valor(ii, QStringLiteral("100000000"), "SALDOINICIALDEBITO"), d("80"));
    EXPECT_EQ(valor(ii, QStringLiteral("100000000"), "SALDOINICIALCREDITO"), d("0"));
    EXPECT_EQ(valor(ii, QStringLiteral("200000000"), "SALDOINICIALCREDITO"), d("150"));
    EXPECT_EQ(valor(ii, QStringLiteral("200000000"), "SALDOFINALCREDITO"), d("180"));
    EXPECT_EQ(valor(ii, QStringLiteral("300000000"), "SALDOFINALDEBITO"), d("0"));
    const QString t = texto(ii);
    EXPECT_TRUE(t.contains(QStringLiteral("ANEXO II"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Balancete de Verificação do Sistema Financeiro")));
    EXPECT_TRUE(t.contains(QStringLiteral("Mês/Ano: 07/2019")));
    // Columns print as opening debit and credit, debit of the month and up to the month, credit of
    // the month and up to the month, then final debit and credit. This is the same order as the
    // TOTAL GERAL line below.
    EXPECT_TRUE(
        t.contains(QStringLiteral("100000000 - ATIVO 80,00 0,00 30,00 35,00 10,00 11,00 100,00 0,00")))
        << t.toStdString();

    // Consolidated: every unit summed per account.
    m_anexos->ImprimirAnexoII(QStringLiteral("07"), QStringLiteral("0"), false);
    // Unit "0" sums all units, so the other units add 20 to July's 30 debit.
    EXPECT_EQ(valor(ii, QStringLiteral("100000000"), "DEBITOMES"), d("50"));
    EXPECT_EQ(valor(ii, QStringLiteral("100000000"), "DEBITOATE"), d("55"));
}

TEST_F(AnexosBalancetesTest, AnexoIISomaSoAsContasDeClasseEOFiltroDasAnaliticas)
{
    m_anexos->ImprimirAnexoII(QStringLiteral("07"), QStringLiteral("1"), false);
    // Without the flag every account of the month, budget ones too.
    EXPECT_EQ(contas(QStringLiteral("II")), QStringList({"100000000", "111110000", "200000000", "211110000",
                                                         "300000000", "500000000", "522110000"}));
    // Classes 1, 2, 3 and 5, each once; the sub-accounts add nothing.
    EXPECT_EQ(m_anexos->TotAntDeb, d("1080"));
    EXPECT_EQ(m_anexos->TotAntCre, d("150"));
    EXPECT_EQ(m_anexos->TotMovDebMes, d("240"));
    EXPECT_EQ(m_anexos->TotMovCreMes, d("50"));
    EXPECT_EQ(m_anexos->TotMovDebAte, d("245"));
    EXPECT_EQ(m_anexos->TotMovCreAte, d("51"));
    EXPECT_EQ(m_anexos->TotSalDeb, d("1300"));
    EXPECT_EQ(m_anexos->TotSalCre, d("180"));
    const QString t = texto(QStringLiteral("II"));
    EXPECT_TRUE(
        t.contains(QStringLiteral("TOTAL GERAL: 1.080,00 150,00 240,00 245,00 50,00 51,00 1.300,00 180,00")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("SOMA: 1.080,00")));

    // With the flag: group 'P' rows marked 'F', the row's own mark before the account's.
    m_anexos->ImprimirAnexoII(QStringLiteral("07"), QStringLiteral("1"), true);
    // The flag drops 200000000 and the class 3 and 5 accounts, so the totals shrink to the opening
    // debit of 80 left on account 100000000.
    EXPECT_EQ(contas(QStringLiteral("II")), QStringList({"100000000", "111110000", "211110000"}));
    EXPECT_EQ(m_anexos->TotAntDeb, d("80"));
    EXPECT_EQ(m_anexos->TotAntCre, d("0"));
}

TEST_F(AnexosBalancetesTest, AnexoIIISomaTodasAsLinhasPorPaginaENoFim)
{
    m_anexos->ImprimirAnexoIII(QStringLiteral("07"), QStringLiteral("1"));
    // Anexo III keeps only the class 5 accounts of the month.
    EXPECT_EQ(contas(QStringLiteral("III")), QStringList({"500000000", "522110000"}));
    QString t = texto(QStringLiteral("III"));
    EXPECT_TRUE(t.contains(QStringLiteral("Balancete de Verificação do Sistema Orçamentário")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("TOTAL GERAL: 1.400,00 0,00 300,00 300,00 0,00 0,00 1.700,00 0,00")))
        << t.toStdString();

    // Sixty lines of one each: each page's sum is the lines printed so far.
    m_anexos->ImprimirAnexoIII(QStringLiteral("07"), QStringLiteral("2"));
    reporttest::PdfProbe pdf3(pdf(QStringLiteral("III")));
    ASSERT_GT(pdf3.pageCount(), 1);
    // SOMA is cumulative: if page 1 holds 40 lines it shows 40,00, and page 2 with 20 more shows
    // 60,00. `anterior` carries the count across pages.
    int anterior = 0;
    for (int p = 1; p <= pdf3.pageCount(); ++p) {
        const QString pagina = pdf3.text(p).simplified();
        const int linhas = pagina.count(QStringLiteral("EXECUCAO "));
        const int soma = anterior + linhas;
        EXPECT_TRUE(pagina.contains(QStringLiteral("SOMA: 0,00 0,00 %1,00").arg(soma)))
            << p << pagina.toStdString();
        anterior = soma;
    }
    // Across all pages the count must reach the sixty lines of unit 2.
    EXPECT_EQ(anterior, 60);
    EXPECT_TRUE(texto(QStringLiteral("III")).contains(QStringLiteral("TOTAL GERAL: 0,00 0,00 60,00 60,00")));
}

TEST_F(AnexosBalancetesTest, ErroDeBancoSemEnvoltorio)
{
    // Dropping GRUPO makes the flagged query fail. The error must surface as the database's own
    // message naming the column, without the annex's wrapping text.
    m_dm->Conexao().executeImmediate(QStringLiteral("ALTER TABLE CONPLA_TCE DROP GRUPO"));
    try {
        // The flag is true so the query that reads GRUPO actually runs.
        m_anexos->ImprimirAnexoII(QStringLiteral("07"), QStringLiteral("1"), true);
        FAIL() << "sem erro";
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_FALSE(m.contains(QStringLiteral("Ocorreu um erro"))) << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("GRUPO"), Qt::CaseInsensitive)) << e.what();
    }
}

} // namespace
