/*
 * Describes the previous-year returns register and builds its form directly on FrmRegistro,
 * without an attach step. The investment lookup on CODIGO is the shared one with its label and
 * list queries replaced. The label shows the investment number with its type, and the list is
 * ordered by that number.
 */
#include "registers/pension/FrmRPPSInvestRentab.h"

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"

namespace registers {

DescritorRegistro descritorRPPSInvestRentab()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Digitação do RPPS Investimento Rentabilidade");
    d.cadeia = &core::TDM::CdsInvestRentab;
    d.focoIncluir = QStringLiteral("PERCRENTAB");
    d.focoAlterar = QStringLiteral("PERCRENTAB");
    d.campos = {
        CampoRegistro{QStringLiteral("CODIGO"), TipoCampo::Inteiro, QStringLiteral("Número do Investimento")},
        CampoRegistro{QStringLiteral("PERCRENTAB"), TipoCampo::Texto,
                      QStringLiteral("Percentual de rentabilidade do Exercício Anterior")},
    };
    // Titled in words by the frame.
    d.colunas = {{QStringLiteral("CODIGO"), {}},
                 {QStringLiteral("PERCRENTAB"), {}},
                 {QStringLiteral("NUM_INVEST"), {}},
                 {QStringLiteral("TIPO"), {}}};
    // COALESCE turns a null type into an empty string, so the label still shows the number
    // followed by " - Tipo: " instead of becoming null.
    Consulta investimento = consultaInvestimento(QStringLiteral("CODIGO"));
    // The label reads the investment's number and type.
    investimento.sql =
        QStringLiteral("select codigo, num_invest || ' - Tipo: ' || COALESCE(CAST(tipo AS VARCHAR(11)), '')"
                       " AS DESCRICAO from VUVAD_INVEST where codigo = ?");
    // Matches the DESCRICAO alias of the label query above.
    investimento.descricao = QStringLiteral("DESCRICAO");
    investimento.sqlLista =
        QStringLiteral("SELECT Codigo, Num_Invest, Tipo FROM VUVAD_INVEST ORDER BY Num_Invest");
    d.consultas = {investimento};
    return d;
}

// Built on FrmRegistro rather than FrmPrevidencia, so this register has no attach step.
TFrmRPPSInvestRentab::TFrmRPPSInvestRentab(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorRPPSInvestRentab(), parent)
{
}

} // namespace registers
