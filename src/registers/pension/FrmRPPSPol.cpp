/*
 * Describes the annual investment policy register on the shared entity, month and year descriptor.
 * It adds the document type, date, number and file name. The attach step names PDF copies with the
 * PAINV_ prefix by document date.
 */
#include "registers/pension/FrmRPPSPol.h"

#include "core/BaseDados.h"

namespace registers {

DescritorRegistro descritorRPPSPol()
{
    DescritorRegistro d = descritorEntidadeMesAno(
        QStringLiteral("Digitação do RPPS Política Anual de Investimento"), &core::TDM::CDSRPPSPol);
    CampoRegistro tipo{QStringLiteral("TIPODOC"), TipoCampo::Combo, QStringLiteral("Tipo Doc")};
    // The empty third item stores nothing, and the save refuses the row without its type.
    tipo.itens = {QStringLiteral("1 - Política Anual"), QStringLiteral("2 - Revisão da Política Anual"),
                  QString()};
    // Codes pair with items by position, so "1 - Política Anual" stores "1".
    tipo.codigos = {QStringLiteral("1"), QStringLiteral("2"), QString()};
    // Appended after the shared descriptor's fields; the shared checks are kept, and this function
    // adds none of its own.
    d.campos.insert(
        d.campos.end(),
        {tipo, CampoRegistro{QStringLiteral("DATADOC"), TipoCampo::Data, QStringLiteral("Data Documento")},
         CampoRegistro{QStringLiteral("NUMDOC"), TipoCampo::Texto, QStringLiteral("Nro.Doc.")},
         CampoRegistro{QStringLiteral("NOMEARQ"), TipoCampo::Texto, QStringLiteral("Nome do Documento")}});
    // The grid is replaced whole, so the entity, month and year columns are listed again here.
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("TIPODOC"), QStringLiteral("Tipo Doc")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome do Arquivo")}};
    return d;
}

PassoAnexar anexoRPPSPol()
{
    return anexoPorData(QStringLiteral("PAINV_"));
}

TFrmRPPSPol::TFrmRPPSPol(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSPol(), anexoRPPSPol(), parent)
{
}

} // namespace registers
