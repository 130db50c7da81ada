// Anexo XXVIII: the bank accounts with their balances up to the last day of the month, the
// sources of each account and the totals by source, printed to PDF.

#include "ModuloAnexos.h"

#include "core/Excecoes.h"
#include "core/uAppException.h"

namespace {

class AnexoContasBancariasTest : public anexostest::ModuloAnexos {
protected:
    // Each row of a table as "field=value ..." over the fields given.
    QStringList linhas(data::ClientDataSet* t, const QStringList& campos)
    {
        QStringList r;
        if (!t)
            return r;
        for (t->first(); !t->eof(); t->next()) {
            QStringList v;
            for (const QString& c : campos)
                v << t->value(c).toString();
            r << v.join(u' ');
        }
        return r;
    }
};

TEST_F(AnexoContasBancariasTest, ContasFontesETotaisPorFonte)
{
    m_anexos->ImprimirAnexoXXVIII(QStringLiteral("06"), QStringLiteral("0"));
    EXPECT_EQ(linhas(m_anexos->dados(QStringLiteral("XXVIII")),
                     {"CONTA", "CONTA_CHAVE", "DISPONIVEL", "APLICACAO", "CONCILIADO"}),
              QStringList({"9102 9102 13399.00 0.00 3333.33", "55555 9104 0.00 500.00 500.00",
                           "9103 9103 1200.00 0.00 "}));
    data::ClientDataSet* fr = m_anexos->tabela(QStringLiteral("XXVIII"), QStringLiteral("cdsFR"));
    ASSERT_NE(fr, nullptr);
    fr->setFiltered(false);
    // The reconciled balance on the first source of each account; the CONTAC account keeps both.
    EXPECT_EQ(linhas(fr, {"CONTA", "FONCODIGO", "FONRO", "DISPONIVEL", "APLICACAO", "CONCILIADO"}),
              QStringList({"9102 00 000001 12999.00 0.00 3333.33", "9102 02 000002 400.00 0.00 0.00",
                           "9103 00 000001 1200.00 0.00 0.00", "9104 00 000001 0.00 500.00 500.00"}));
    // Each source once, ascending, summing to the lines.
    EXPECT_EQ(
        linhas(m_anexos->tabela(QStringLiteral("XXVIII"), QStringLiteral("cdsFR_TOT")),
               {"FONINDUSO", "FONCODIGO", "DISPONIVEL", "APLICACAO", "CONCILIADO"}),
        QStringList({"1 00 12999.00 500.00 3833.33", "1 02 400.00 0.00 0.00", "2 00 1200.00 0.00 0.00"}));

    const QString t = texto(QStringLiteral("XXVIII"));
    for (const char* p : {"ANEXO XXVIII", "Demonstrativo Analítico das Contas Bancárias", "Mês/Ano: 06/2019",
                          "Aplicação", "Financeira", "POUPANCA", "55555", "TOTALIZAÇÃO POR FONTE DE RECURSO",
                          "000002 0 0 400,00", "Totais: 14.599,00 500,00 3.833,33"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
    for (const char* a : {"CAIXA GERAL", "1.111,11", "70,00"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(a))) << a;
    // The account's sources print under it: 9102's two lines, then 9104's one.
    EXPECT_LT(t.indexOf(QStringLiteral("000002 0 0 400,00")), t.indexOf(QStringLiteral("POUPANCA")));
}

TEST_F(AnexoContasBancariasTest, EntidadeEErroNoTextoDoAnexo)
{
    m_anexos->ImprimirAnexoXXVIII(QStringLiteral("06"), QStringLiteral("2"));
    EXPECT_EQ(m_anexos->dados(QStringLiteral("XXVIII"))->recordCount(), 1);
    EXPECT_EQ(m_anexos->tabela(QStringLiteral("XXVIII"), QStringLiteral("cdsFR_TOT"))->recordCount(), 1);

    m_dm->Conexao().executeImmediate(QStringLiteral("DROP PROCEDURE CONCILIA"));
    try {
        m_anexos->ImprimirAnexoXXVIII(QStringLiteral("06"), QStringLiteral("0"));
        FAIL() << "no error";
    } catch (const std::exception& e) {
        const QString m = core::mensagemDe(e);
        EXPECT_TRUE(
            m.startsWith(QStringLiteral("Ocorreu um erro durante a impressão do Anexo XXVIII.\rErro: ")))
            << m.toStdString();
    }
}

} // namespace
