#include "registers/FrmLdoRisco.h"

#include <QComboBox>

#include "core/BaseDados.h"
#include "registers/ListaTribunal.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

} // namespace

DescritorRegistro descritorLdoRisco()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("LDO Passivo/Riscos");
    d.cadeia = &core::TDM::CdsRisco;
    d.focoIncluir = QStringLiteral("LEI");
    d.focoAlterar = QStringLiteral("LEI");
    d.duploCliqueAltera = false;
    d.ordenaTitulo = false;
    d.releAposGravar = true;
    // Enter and the arrows stay in their field.
    d.camposTeclas = QStringList{};
    d.campos = {
        C{QStringLiteral("LEI"), T::Texto, QStringLiteral("Lei")},
        // Filled on show from the court table, the code as item data.
        C{QStringLiteral("TIPO"), T::Combo, QStringLiteral("Tipo")},
        C{QStringLiteral("VALOR"), T::Valor, QStringLiteral("Valor")},
        C{QStringLiteral("PASSIVO"), T::Texto, QStringLiteral("Descrição Passivo")},
        C{QStringLiteral("PROVIDENCIA"), T::Texto, QStringLiteral("Descrição Providências")},
    };
    // No field is required: an empty row is saved with its key alone.
    d.colunas = {{QStringLiteral("LEI"), QStringLiteral("Lei")},
                 {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                 {QStringLiteral("PASSIVO"), QStringLiteral("Descrição Passivo")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                 {QStringLiteral("PROVIDENCIA"), QStringLiteral("Descrição Providência")}};
    return d;
}

FrmLdoRisco::FrmLdoRisco(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorLdoRisco(), parent)
{
}

void FrmLdoRisco::preparar()
{
    // Without the court table the list is empty; the rest works.
    preencherListaTribunal(
        *qobject_cast<QComboBox*>(campo(QStringLiteral("TIPO"))), pastaTribunal,
        QStringLiteral("TIPO_PASSIVO_CONTINGENTE.XML"), QStringLiteral("TPC_CODIGO"),
        [](const data::ClientDataSet& t) { return t.value(QStringLiteral("TPC_DESCRICAO")).toString(); });
}

} // namespace registers
