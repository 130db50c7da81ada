// Anexo XXXI: titles, both periods' figures from RECEITA_NIVEL, differences, totals of the
// "x00" codes and the empty titles left out, printed to PDF.

#include "ModuloAnexos.h"

#include "core/Excecoes.h"
#include "core/uAppException.h"

namespace {

class AnexoReceitaBimestreTest : public anexostest::ModuloAnexos {
protected:
    // The amounts of one code of CdsTemp: ORC1 ARR1 DIFMAIS1 DIFMENOS1 ORC2 ARR2 DIFMAIS2 DIFMENOS2.
    QStringList valores(const QString& codigo)
    {
        data::ClientDataSet* t = m_anexos->dados(QStringLiteral("XXXI"));
        if (!t || !t->locate(QStringLiteral("CODRE"), codigo))
            return {};
        QStringList v;
        for (const char* campo :
             {"ORC1", "ARR1", "DIFMAIS1", "DIFMENOS1", "ORC2", "ARR2", "DIFMAIS2", "DIFMENOS2"})
            v << t->value(QString::fromLatin1(campo)).toString();
        return v;
    }
};

TEST_F(AnexoReceitaBimestreTest, QuintoBimestreComPeriodoDesdeJaneiro)
{
    m_anexos->ImprimirAnexo10(QStringLiteral("09"), QStringLiteral("0"));
    // 01.09 to 31.10 in the bimester, 01.01 to 31.10 in the period; November is out.
    EXPECT_EQ(valores(QStringLiteral("4000000000")),
              QStringList({"100.00", "90.05", "0.00", "9.95", "250.00", "240.10", "0.00", "9.90"}));
    EXPECT_EQ(valores(QStringLiteral("4110000000")),
              QStringList({"100.00", "90.05", "0.00", "9.95", "100.00", "240.10", "140.10", "0.00"}));
    // Only a period budget: stays.
    EXPECT_EQ(valores(QStringLiteral("4120000000")),
              QStringList({"0.00", "0.00", "0.00", "0.00", "150.00", "0.00", "0.00", "150.00"}));
    // Four zeros, the control codes and a code that is no title: nothing.
    EXPECT_TRUE(valores(QStringLiteral("4130000000")).isEmpty());
    EXPECT_TRUE(valores(QStringLiteral("9999000000")).isEmpty());
    EXPECT_TRUE(valores(QStringLiteral("5000000000")).isEmpty());
    EXPECT_EQ(m_anexos->dados(QStringLiteral("XXXI"))->recordCount(), 3);

    const QString t =
        reporttest::PdfProbe(m_dir.filePath(QStringLiteral("relatorio10.pdf"))).text().simplified();
    for (const char* p :
         {"ANEXO XXXI", "COMPARATIVO DA RECEITA ORCADA COM A ARRECADADA", "5º. Bimestre - ",
          "Exercício: 2019", "RECEITAS CORRENTES", "TAXAS SÓ ORÇADAS NO PERÍODO", "TOTAL GERAL"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
    for (const char* a : {"TÍTULO SEM VALORES", "TÍTULO DE CONTROLE", "Mês/Ano", "999,00", "777,00"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(a))) << a;
    // Totals over the "x00" code only: 250,00 budgeted, 240,10 collected, 9,90 below.
    const QString totais = t.mid(t.indexOf(QStringLiteral("TOTAL GERAL")));
    EXPECT_TRUE(totais.contains(QStringLiteral("100,00 90,05 0,00 9,95 250,00 240,10 0,00 9,90")))
        << totais.toStdString();
}

TEST_F(AnexoReceitaBimestreTest, BimestreDoMesEErroDoBancoSemWrapper)
{
    struct Caso {
        const char* mes;
        const char* orc1;
        const char* arr1;
    };
    // March and April: 01.03 to 30.04; January alone holds nothing.
    for (const Caso& c :
         {Caso{"04", "150.00", "150.05"}, Caso{"03", "150.00", "150.05"}, Caso{"02", "", ""}}) {
        SCOPED_TRACE(c.mes);
        m_anexos->ImprimirAnexo10(QString::fromLatin1(c.mes), QStringLiteral("0"));
        const QStringList v = valores(QStringLiteral("4000000000"));
        EXPECT_EQ(v.value(0), QString::fromLatin1(c.orc1));
        EXPECT_EQ(v.value(1), QString::fromLatin1(c.arr1));
    }
    // Beyond December the dates are empty: the database's message, without the wrapper's text.
    try {
        m_anexos->ImprimirAnexo10(QStringLiteral("13"), QStringLiteral("0"));
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_FALSE(core::mensagemDe(e).startsWith(QStringLiteral("Ocorreu um erro")));
    }
}

} // namespace
