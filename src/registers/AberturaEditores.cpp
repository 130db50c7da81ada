/*
 * Builds the openers of the court-column editors: each opener constructs its form on the stack,
 * runs it modally with exec() and frees it on return. registrosEditores fills the tree's
 * dispatcher map under code keys such as "14.01", and the abrir... functions serve the main window
 * directly. The lambdas capture dm by reference, so the TDM must outlive the map that holds them.
 */
#include "registers/AberturaEditores.h"

#include "core/BaseDados.h"
#include "core/TrataErros.h"
#include "registers/EditoresTribunal.h"
#include "registers/FrmAlteraGrade.h"
#include "registers/FrmCadastroContrato.h"
#include "registers/FrmCatecRestos.h"
#include "registers/FrmControleAta.h"
#include "registers/FrmDotacao.h"
#include "registers/FrmEditorColunas.h"
#include "registers/FrmRelacionarBaixa.h"
#include "registers/FrmRequisicaoEmpenho.h"

namespace registers {

namespace {

// The descriptor factory is called each time the opener runs, not when it is registered.
AbrirRegistro editor(core::TDM& dm, DescritorEditor (*descritor)())
{
    return [&dm, descritor](QWidget* dono) {
        FrmEditorColunas f(dm, descritor(), dono);
        f.exec();
    };
}

} // namespace

void registrosEditores(std::map<QString, AbrirRegistro>& r, core::TDM& dm,
                       std::function<QString()> pastaTribunal)
{
    // Assigning by key replaces any opener already stored under the same code.
    r[QStringLiteral("07.00")] = [&dm](QWidget* dono) {
        FrmAlteraGrade f(dm, descritorUnidOrc(), dono);
        f.exec();
    };
    r[QStringLiteral("14.01")] = editor(dm, descritorCadastroLicitacao);
    // pastaTribunal is called at each opening, so the folder is read as it stands then.
    r[QStringLiteral("20.00")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmRelacionarBaixa f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("23.00")] = editor(dm, descritorCadAgencia);
    r[QStringLiteral("24.00")] = [&dm](QWidget* dono) {
        FrmRequisicaoEmpenho f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("25.00")] = editor(dm, descritorCadastroPatrimonio);
    r[QStringLiteral("26.00")] = [&dm](QWidget* dono) {
        FrmCadastroContrato f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("27.00")] = [&dm](QWidget* dono) {
        FrmControleAta f(dm, dono);
        f.exec();
    };
}

void abrirCadastroGeral(core::TDM& dm, QWidget* dono)
{
    FrmEditorColunas f(dm, descritorCadastroGeral(), dono);
    f.exec();
}

void abrirCadastroMaterial(core::TDM& dm, QWidget* dono)
{
    // The court units come from the TD database path of dm's environment, read again at every
    // opening.
    FrmEditorColunas f(
        dm, descritorCadastroMaterial(unidadesTribunal(core::CaminhoDB(QStringLiteral("TD"), dm.ambiente()))),
        dono);
    f.exec();
}

void abrirDotacao(core::TDM& dm, QWidget* dono)
{
    FrmDotacao f(dm, dono);
    f.exec();
}

void abrirCatecRestos(core::TDM& dm, QWidget* dono)
{
    FrmCatecRestos f(dm, dono);
    f.exec();
}

void abrirTipoOrgao(core::TDM& dm, QWidget* dono, const QString& pastaTribunal)
{
    FrmAlteraGrade f(dm, descritorTipoOrgao(), dono);
    f.pastaTribunal = pastaTribunal;
    f.exec();
}

} // namespace registers
