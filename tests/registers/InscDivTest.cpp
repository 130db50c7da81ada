#include <gtest/gtest.h>

#include "Base.h"
#include "HarnessRegistro.h"
#include "registers/FrmInscDiv.h"

using namespace registers;

namespace {

class InscricaoDivida : public registrostest::BaseRegistros {
protected:
    static registrostest::Amostra amostra(bool trib)
    {
        registrostest::Amostra a = {{QStringLiteral("ANOREF"), QStringLiteral("1999")},
                                    {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                    {QStringLiteral("DATACADASTRO"), QStringLiteral("05/01/2019")},
                                    {QStringLiteral("DATAINSCRICAO"), QStringLiteral("02/01/2019")},
                                    {QStringLiteral("CODRE"), QStringLiteral("1112.02.0.3.00.00.00.00")},
                                    {QStringLiteral("TIPO_OPERACAO"), QStringLiteral("00")},
                                    {QStringLiteral("VALOR"), QStringLiteral("1500.00")}};
        if (trib)
            a.push_back({QStringLiteral("TIPO"), QStringLiteral("2 - Tributária de Impostos")});
        else {
            a.push_back({QStringLiteral("CODIF"), QStringLiteral("5")});
            a.push_back({QStringLiteral("DESCRICAO"), QStringLiteral("MULTA")});
        }
        return a;
    }
};

TEST_F(InscricaoDivida, HarnessPassesForBothKinds)
{
    for (bool trib : {true, false}) {
        SCOPED_TRACE(trib ? "tributária" : "não tributária");
        FrmRegistro f(*m_dm,
                      descritorInscricaoDivida(trib ? Destino::tributario() : Destino::naoTributario()));
        registrostest::rodarHarness(f, amostra(trib));
    }
}

TEST_F(InscricaoDivida, TaxStartsAsFirstKindNonTaxNeedsTheDebtorNotTheProcess)
{
    port::RecordingMessageService msgs;
    FrmRegistro t(*m_dm, descritorInscricaoDivida(Destino::tributario()));
    t.FormShow();
    t.incluir();
    EXPECT_EQ(t.texto(QStringLiteral("TIPO")), QStringLiteral("1 - Tributária de Contribuição de Melhoria"));
    EXPECT_EQ(t.campoFocado(), QStringLiteral("EMPRESA"));

    FrmRegistro n(*m_dm, descritorInscricaoDivida(Destino::naoTributario()));
    n.FormShow();
    n.incluir();
    registrostest::preencher(n, amostra(false));
    n.setTexto(QStringLiteral("CODIF"), {});
    EXPECT_FALSE(n.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Devedor Obrigatório!!!")});
    EXPECT_EQ(n.campoFocado(), QStringLiteral("CODIF"));
    n.setTexto(QStringLiteral("CODIF"), QStringLiteral("5"));
    n.setTexto(QStringLiteral("PROCESSOTCE"), {});
    EXPECT_TRUE(n.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_INSCDIVNTRIB WHERE ANOREF = '1999' AND PROCESSOTCE IS NULL"),
              QStringLiteral("1"));
}

} // namespace
