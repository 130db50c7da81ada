/*
 * Declares the impact-estimate register as a family A form over TDM::CdsEstimativa. The descriptor
 * holds the fields, the required-field checks, the grid columns and the preset of new rows. The
 * form class adds only the filling of the TIPO list from a court table and typed access to the
 * DECLARACAO box. After saving, the list is read again, a double-click does not open an edit, and
 * ordenaTitulo is off.
 */
#include "registers/FrmEstimativa.h"

#include <QCheckBox>
#include <QComboBox>

#include "core/BaseDados.h"
#include "registers/ListaTribunal.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Named once so the field list, the preset and declaracao() all use the same field name.
const QString kDeclaracao = QStringLiteral("DECLARACAO");

} // namespace

DescritorRegistro descritorEstimativa()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento de Estimativa de Impacto");
    d.cadeia = &core::TDM::CdsEstimativa;
    d.campoEntidade = QStringLiteral("ENTIDADE");
    d.focoIncluir = QStringLiteral("ENTIDADE");
    d.focoAlterar = QStringLiteral("ENTIDADE");
    d.duploCliqueAltera = false;
    d.ordenaTitulo = false;
    d.releAposGravar = true;
    d.campos = {
        C{QStringLiteral("ENTIDADE"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("DATA"), T::Data, QStringLiteral("Data")},
        // Filled on show from the court table, the code as item data.
        C{QStringLiteral("TIPO"), T::Combo, QStringLiteral("Tipo de Impacto")},
        // Ticked "S", clear "N".
        C{kDeclaracao, T::Marca, QStringLiteral("Existe declaração do Ordenador")},
        C{QStringLiteral("ATO"), T::Texto, QStringLiteral("Informar o(s) ato(s) administrativo(s)")},
    };
    // ENTIDADE and ATO must be non-empty and DATA must be a date; TIPO and DECLARACAO have no
    // check.
    d.checagens = {
        Checagem::vazio(QStringLiteral("ENTIDADE"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATA"), QStringLiteral("Campo Data Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("ATO"), QStringLiteral("Campo Ato Administrativo Obrigatório!!!")),
    };
    // A new row starts with DECLARACAO "N", the cleared state of the box.
    d.presets = [](FrmRegistro& f) { f.cds().setValue(kDeclaracao, db::Value(QStringLiteral("N"))); };
    // CODIGO appears in the grid but is not among the form's fields.
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                 {QStringLiteral("ATO"), QStringLiteral("Ato")}};
    return d;
}

FrmEstimativa::FrmEstimativa(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorEstimativa(), parent)
{
}

QCheckBox* FrmEstimativa::declaracao() const
{
    // qobject_cast yields null if the widget for DECLARACAO is not a QCheckBox.
    return qobject_cast<QCheckBox*>(campo(kDeclaracao));
}

void FrmEstimativa::preparar()
{
    // Precondition: the TIPO widget is a QComboBox, because the cast result is dereferenced
    // without a check. The list is refilled from the court table on every preparar.
    auto* tipos = qobject_cast<QComboBox*>(campo(QStringLiteral("TIPO")));
    // Without the court table the list is empty; the rest works.
    preencherListaTribunal(
        *tipos, pastaTribunal, QStringLiteral("TIPO_IMPACTO_LRF.XML"), QStringLiteral("TIMPLRF_CODIGO"),
        [](const data::ClientDataSet& t) { return t.value(QStringLiteral("TIMPLRF_DESCRICAO")).toString(); });
}

} // namespace registers
