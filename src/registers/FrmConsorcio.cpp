/*
 * Edits inter-municipal consortium participations. The descriptor alone holds the fields, the
 * required-field checks and the grid columns, and the form class only changes how the grid paints
 * its rows.
 */
#include "registers/FrmConsorcio.h"

#include <QStyledItemDelegate>
#include <QTableView>

#include "core/BaseDados.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

} // namespace

DescritorRegistro descritorConsorcio()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento Manual de Consórcios");
    d.cadeia = &core::TDM::CdsConsorcio;
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    // With this off, double-clicking a row in the grid does not switch the form to editing.
    d.duploCliqueAltera = false;
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("CODIGOMUNICIPIO"), T::Texto, QStringLiteral("Cód. Municipio")},
        C{QStringLiteral("DATAINICIO"), T::Data, QStringLiteral("Data Inicio")},
        C{QStringLiteral("DATAFIM"), T::Data, QStringLiteral("Data Fim")},
    };
    // The municipality code is checked last, after both dates, even though it is the second field
    // on the form.
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATAINICIO"), QStringLiteral("Campo Data Inicio Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATAFIM"), QStringLiteral("Campo Data Fim Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("CODIGOMUNICIPIO"),
                        QStringLiteral("Campo Código do Municipio Obrigatório!!!")),
    };
    d.colunas = {{QStringLiteral("EMPRESA"), {}},
                 {QStringLiteral("CODIGOMUNICIPIO"), {}},
                 {QStringLiteral("DATAINICIO"), {}},
                 {QStringLiteral("DATAFIM"), {}}};
    return d;
}

// The new delegate is parented to the grid, so the grid deletes it.
FrmConsorcio::FrmConsorcio(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorConsorcio(), parent)
{
    // This grid keeps the platform's painting, without alternate rows.
    grade()->setItemDelegate(new QStyledItemDelegate(grade()));
}

} // namespace registers
