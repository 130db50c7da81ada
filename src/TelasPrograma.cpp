/*
 * Builds the group bar's table of screens: each menu item maps either to a factory in `filhas`
 * that returns a new module widget, or to a function in `dialogos` that runs a modal dialog over
 * the main window. Every lambda captures the data modules, the writers and `principal` by
 * reference, so those objects must outlive the returned table. Because `principal` is a reference
 * to the caller's pointer, a factory sees the main window once the caller assigns it, even though
 * the table is built before the window exists.
 */
#include "TelasPrograma.h"

#include "annexes/UFrmAnexos.h"
#include "annexes/UdmAnexos.h"
#include "core/BaseDados.h"
#include "core/DMAplic2019.h"
#include "core/UEntidade.h"
#include "core/UGeral.h"
#include "core/UImportaXLS.h"
#include "core/UVisualiza.h"
#include "engine/UAjustes.h"
#include "engine/UAplic2019.h"
#include "engine/ULRF2019.h"
#include "registers/AberturaEditores.h"
#include "registers/FrmConfigReceita.h"
#include "registers/ListaManual.h"
#include "registers/pension/FrmTipoDespesaRPPS.h"

core::TelasPrincipal telasDoPrograma(core::TDM& dm, core::TDMAplic2019& dmAplic,
                                     const engine::RegistroEscritores& escritores,
                                     core::TFrmPrincipalMT8* const& principal, annexes::TdmAnexos& dmAnexos)
{
    core::TelasPrincipal telas;
    telas.filhas[core::ItemMenu::LancamentoManual] = [&dm, &principal]() -> QWidget* {
        // Reads the pointer each time it is called, not when the form is built; while it is still
        // null the folder is an empty string.
        auto pasta = [&principal] { return principal ? principal->VerSeTemProgAplic() : QString(); };
        // The register list and the form share the same folder callable, so both ask the main
        // window at the moment of use.
        return new registers::TFrmListaManual(registers::registrosDoPrograma(dm, pasta), pasta);
    };
    telas.filhas[core::ItemMenu::Anexos] = [&dm, &dmAnexos]() -> QWidget* {
        return new annexes::TFrmAnexos(dm, dmAnexos);
    };
    telas.filhas[core::ItemMenu::GerarXml] = [&dm, &escritores] {
        return engine::criarTelaAplic2019(dm, escritores);
    };
    telas.filhas[core::ItemMenu::LrfCidadao] = [&dm] { return engine::criarTelaLRF2019(dm); };
    telas.filhas[core::ItemMenu::Entidades] = [&dm]() -> QWidget* { return new core::TFrmEntidade(dm); };
    // Each dialog is a stack object parented to the main window, and `exec()` blocks until the
    // user closes it.
    telas.dialogos[core::ItemMenu::ConfiguracoesGerais] = [&dm](core::TFrmPrincipalMT8& janela) {
        core::TFrmGeral geral(dm, &janela);
        geral.exec();
    };
    telas.dialogos[core::ItemMenu::ArquivosPadrao] = [&dm, &dmAplic](core::TFrmPrincipalMT8& janela) {
        core::TFrmVisualiza visualiza(dm.ambiente(), dmAplic, &janela);
        // Set before `exec()` so the dialog opens maximized rather than resizing after it is
        // shown.
        visualiza.setWindowState(Qt::WindowMaximized);
        visualiza.exec();
    };
    telas.dialogos[core::ItemMenu::ImportarXls] = [&dm, &dmAplic](core::TFrmPrincipalMT8& janela) {
        core::TfrmImportaXLS importa(dm.ambiente(), dmAplic, &janela);
        importa.exec();
    };
    telas.dialogos[core::ItemMenu::Atualizacoes] = [&dm](core::TFrmPrincipalMT8& janela) {
        engine::TFrmAjustes ajustes(dm, &janela);
        ajustes.exec();
    };
    telas.dialogos[core::ItemMenu::Receitas] = [&dm](core::TFrmPrincipalMT8& janela) {
        registers::TFrmConfigReceita receitas(dm, &janela);
        // The folder is read from the window passed in and set before `exec()`, so the form has it
        // from the start.
        receitas.pastaTribunal = janela.VerSeTemProgAplic();
        receitas.exec();
    };
    telas.dialogos[core::ItemMenu::TipoRpps] = [&dm](core::TFrmPrincipalMT8& janela) {
        registers::TFrmTipoDespesaRPPS tipos(dm, &janela);
        tipos.exec();
    };
    telas.dialogos[core::ItemMenu::CadGeral] = [&dm](core::TFrmPrincipalMT8& janela) {
        registers::abrirCadastroGeral(dm, &janela);
    };
    telas.dialogos[core::ItemMenu::Materiais] = [&dm](core::TFrmPrincipalMT8& janela) {
        registers::abrirCadastroMaterial(dm, &janela);
    };
    telas.dialogos[core::ItemMenu::Dotacoes] = [&dm](core::TFrmPrincipalMT8& janela) {
        registers::abrirDotacao(dm, &janela);
    };
    telas.dialogos[core::ItemMenu::CategRestos] = [&dm](core::TFrmPrincipalMT8& janela) {
        registers::abrirCatecRestos(dm, &janela);
    };
    telas.dialogos[core::ItemMenu::TipoOrgao] = [&dm](core::TFrmPrincipalMT8& janela) {
        registers::abrirTipoOrgao(dm, &janela, janela.VerSeTemProgAplic());
    };
    // Items left without an entry in either map get no screen.
    return telas;
}
