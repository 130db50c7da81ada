// The cash verification statement: cash, bank and total up to the last day of the month, in
// figures and words, one portrait page, and the wrapper's text on a database error.

#include "ModuloAnexos.h"

#include "core/Excecoes.h"
#include "core/uAppException.h"

namespace {

class TermoVerificacaoTest : public anexostest::ModuloAnexos {
protected:
    QString termo() const
    {
        return reporttest::PdfProbe(m_dir.filePath(QStringLiteral("RelTermo.pdf"))).text().simplified();
    }
};

TEST_F(TermoVerificacaoTest, SaldosAteOFimDoMes)
{
    struct Caso {
        const char* entidade;
        const char* caixa;
        const char* banco;
        const char* total;
    };
    const Caso casos[] = {
        {"1", "R$ 250,00 (duzentos e cinquenta reais)", "R$ 3.400,00", "R$ 3.650,00"},
        // No cash entries: cash 0,00 and the total is the bank balance.
        {"2", "R$ 0,00,", "R$ 1.200,00", "valor de R$ 1.200,00"},
        {"0", "R$ 250,00", "R$ 4.600,00", "R$ 4.850,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade);
        m_anexos->ImprimirTermo(QStringLiteral("05"), QString::fromLatin1(c.entidade));
        const QString t = termo();
        for (const char* p :
             {c.caixa, c.banco, c.total, "Termo de Verificação de Saldo", "Mês/Ano: 05/2019",
              "Por ser verdade, firmamos o presente.", "O Valor constante em Caixa foi contado"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
        EXPECT_EQ(reporttest::PdfProbe(m_dir.filePath(QStringLiteral("RelTermo.pdf"))).pageCount(), 1);
    }
    // The city of the installation and the long date of the day.
    const QDate hoje = QDate::currentDate();
    const QString data = hoje.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
                         annexes::TdmAnexos::MesExtenso(QString::number(hoje.month())) +
                         QStringLiteral(" de ") + QString::number(hoje.year()) + u'.';
    const QString cidade = m_dm->CdsCliente.value(QStringLiteral("CID")).toString().trimmed();
    EXPECT_TRUE(termo().contains(cidade + QStringLiteral(", ") + data)) << termo().toStdString();
}

TEST_F(TermoVerificacaoTest, ErroDoBancoNoTextoDoTermo)
{
    m_dm->Conexao().executeImmediate(QStringLiteral("DROP INDEX IX_ORDCAI_CONTA"));
    m_dm->Conexao().executeImmediate(QStringLiteral("DROP TABLE ORDCAI"));
    try {
        m_anexos->ImprimirTermo(QStringLiteral("05"), QStringLiteral("0"));
        FAIL() << "no error";
    } catch (const std::exception& e) {
        const QString m = core::mensagemDe(e);
        EXPECT_TRUE(m.startsWith(
            QStringLiteral("Ocorreu um erro durante a impressão do Relatório do Termo.\rErro: ")))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("ORDCAI"))) << m.toStdString();
    }
}

} // namespace
