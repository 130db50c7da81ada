/*
 * Describes the investment evaluation register and keeps its reference list in step with its
 * period type. The descriptor starts from the shared entity/month/year descriptor and appends
 * type, document number, document name and reference. The attach step uses the RAINV_ prefix and
 * the NUMDOC, NOMEARQ, ANO and MES fields. Changing the type combo rebuilds PERREF with quarters
 * or halves.
 */
#include "registers/pension/FrmRPPSAval.h"

#include <QComboBox>

#include "core/BaseDados.h"

namespace registers {

QStringList periodosDoTipo(const QString& tipo)
{
    // Only the first character decides: "1 - Trimestral" gives four quarters, while "2 -
    // Semestral", the empty item and any other text give two halves.
    if (tipo.startsWith(u'1'))
        return {QStringLiteral("1 - Trimestre"), QStringLiteral("2 - Trimestre"),
                QStringLiteral("3 - Trimestre"), QStringLiteral("4 - Trimestre")};
    return {QStringLiteral("1 - Semestre"), QStringLiteral("2 - Semestre")};
}

DescritorRegistro descritorRPPSAval()
{
    DescritorRegistro d = descritorEntidadeMesAno(
        QStringLiteral("Digitação do RPPS Avaliação Trimestral e Semestral dos Investimentos"),
        &core::TDM::CDSRPPSAval);
    CampoRegistro tipo{QStringLiteral("TIPOPER"), TipoCampo::Combo, QStringLiteral("Tipo de Período")};
    // The empty third item stores nothing, and the save refuses the row without its type.
    tipo.itens = {QStringLiteral("1 - Trimestral"), QStringLiteral("2 - Semestral"), QString()};
    tipo.codigos = {QStringLiteral("1"), QStringLiteral("2"), QString()};
    CampoRegistro periodo{QStringLiteral("PERREF"), TipoCampo::Combo,
                          QStringLiteral("Período de Referência")};
    // The reference starts with the quarter items and four codes until mudouTipoPeriodo rebuilds
    // the combo.
    periodo.itens = periodosDoTipo(QStringLiteral("1"));
    periodo.codigos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // The new fields are appended after the shared ones, so TIPOPER comes before PERREF, the order
    // the constructor's comment relies on.
    d.campos.insert(
        d.campos.end(),
        {tipo, CampoRegistro{QStringLiteral("NUMDOC"), TipoCampo::Texto, QStringLiteral("Nro.Doc.")},
         CampoRegistro{QStringLiteral("NOMEARQ"), TipoCampo::Texto, QStringLiteral("Nome do Documento")},
         periodo});
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("TIPOPER"), QStringLiteral("Tipo Per")},
                 {QStringLiteral("PERREF"), QStringLiteral("Ref.")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome do Arquivo")}};
    return d;
}

PassoAnexar anexoRPPSAval()
{
    return PassoAnexar{.prefixo = QStringLiteral("RAINV_"),
                       .campoNumero = QStringLiteral("NUMDOC"),
                       .campoNome = QStringLiteral("NOMEARQ"),
                       .campoAno = QStringLiteral("ANO"),
                       .campoMes = QStringLiteral("MES"),
                       .campoExigido = QStringLiteral("ANO"),
                       .mensagemFalta = QStringLiteral("Necessário informar o Ano primeiramente.")};
}

TFrmRPPSAval::TFrmRPPSAval(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSAval(), anexoRPPSAval(), parent)
{
    // Runs before the reference is loaded from the row (the type comes first in the fields).
    connect(qobject_cast<QComboBox*>(campo(QStringLiteral("TIPOPER"))), &QComboBox::currentIndexChanged, this,
            [this] { mudouTipoPeriodo(); });
}

void TFrmRPPSAval::mudouTipoPeriodo()
{
    // The empty type leaves the references as they are.
    const QString tipo = texto(QStringLiteral("TIPOPER"));
    // Returns only for a blank type at a real index; index -1 (a cleared combo) still rebuilds,
    // and into halves, because periodosDoTipo("") gives those.
    if (tipo.trimmed().isEmpty() &&
        qobject_cast<QComboBox*>(campo(QStringLiteral("TIPOPER")))->currentIndex() >= 0)
        return;
    auto* periodo = qobject_cast<QComboBox*>(campo(QStringLiteral("PERREF")));
    const QStringList itens = periodosDoTipo(tipo);
    // The rebuilt items carry the data "1" to "n" by position, so a half-yearly list holds "1" and
    // "2".
    periodo->clear();
    for (qsizetype i = 0; i < itens.size(); ++i)
        periodo->addItem(itens.at(i), QString::number(i + 1));
    // Index -1 leaves no reference selected, so a quarter chosen earlier cannot stay under a
    // half-yearly type.
    periodo->setCurrentIndex(-1);
}

} // namespace registers
