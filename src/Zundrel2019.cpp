// The program: the application with its error handler, the main data module, the main window
// and the settings data module of the court tables; then the message loop.
#include <QApplication>

#include "annexes/UFrmAnexos.h"
#include "annexes/UdmAnexos.h"
#include "annexes/URelatorio.h"
#include "annexes/UdmRelatorios.h"
#include "controls/EXPStyle.h"
#include "core/BaseDados.h"
#include "core/DMAplic2019.h"
#include "core/Configuracao.h"
#include "core/Icones.h"
#include "core/RelLog.h"
#include "core/SinaisEncerramento.h"
#include "core/TraducoesQt.h"
#include "core/TrataErros.h"
#include "core/UEntidade.h"
#include "core/UGeral.h"
#include "core/UImportaXLS.h"
#include "core/UPrincipalMT8.h"
#include "core/UVisualiza.h"
#include "core/uAppException.h"
#include "engine/UAjustes.h"
#include "engine/UAplic2019.h"
#include "engine/ULRF2019.h"
#include "layouts/RegistroLayouts.h"
#include "registers/FrmConfigReceita.h"
#include "registers/AberturaEditores.h"
#include "registers/ListaManual.h"
#include "registers/pension/FrmTipoDespesaRPPS.h"

namespace {

// The screens of the group bar. Each module fills its entry as its screens are built; an
// item left out tells the user that it is not available in this version.
core::TelasPrincipal telasDoPrograma(core::TDM& dm, core::TDMAplic2019& dmAplic,
                                     const engine::RegistroEscritores& escritores,
                                     core::TFrmPrincipalMT8* const& principal, annexes::TdmAnexos& dmAnexos)
{
    core::TelasPrincipal telas;
    telas.filhas[core::ItemMenu::LancamentoManual] = [&dm, &principal]() -> QWidget* {
        auto pasta = [&principal] { return principal ? principal->VerSeTemProgAplic() : QString(); };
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
    telas.dialogos[core::ItemMenu::ConfiguracoesGerais] = [&dm](core::TFrmPrincipalMT8& janela) {
        core::TFrmGeral geral(dm, &janela);
        geral.exec();
    };
    telas.dialogos[core::ItemMenu::ArquivosPadrao] = [&dm, &dmAplic](core::TFrmPrincipalMT8& janela) {
        core::TFrmVisualiza visualiza(dm.ambiente(), dmAplic, &janela);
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
    return telas;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread exists: every thread, the database engine's included, inherits it.
    core::SinaisEncerramento::bloquearNoProcesso();
    core::Aplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VUV/AD (2019)"));
    const core::TraducoesQt traducoes;
    QApplication::setStyle(new controls::TEvXPStyle);
    QApplication::setWindowIcon(core::iconePrograma());

    core::TDM dm(core::Ambiente::doProcesso());
    core::instalarRelLog(dm);
    app.tratador().setReconectar([&dm] { dm.reconectar(); });
    // The settings module has no creation work and nothing reads it before the window shows,
    // so it is made first to be handed to the window.
    core::TDMAplic2019 dmAplic;
    const engine::RegistroEscritores escritores = layouts::registroEscritores();
    // Stored report layouts: the connection and the layout folder are asked for only when a
    // report needs them, after start-up has connected.
    annexes::TdmRelatorios dmRelatorios(
        [&dm]() -> db::Connection& { return dm.Conexao(); },
        [&dm] { return core::CaminhoDB(QStringLiteral("RTM"), dm.ambiente()); });
    dmRelatorios.setTratarErro([&dm](const QString& mensagem) { (void)dm.Tratar_Erro(mensagem); });
    // The annex data module, kept until the end; the annex form prints through it.
    annexes::TdmAnexos dmAnexos(dm, dmRelatorios);
    core::TFrmPrincipalMT8* principal = nullptr;
    core::TFrmPrincipalMT8 janela(dm, dmAplic, telasDoPrograma(dm, dmAplic, escritores, principal, dmAnexos),
                                  QApplication::arguments());
    principal = &janela;
    janela.setExecutavel(QCoreApplication::applicationFilePath());
    const core::SinaisEncerramento sinais([&janela] { janela.encerrar(); });
    // The layout manager: no menu opens it; a caller of AbrirGerenciadorLayout does.
    dmRelatorios.setGerenciador([&dm, &dmRelatorios](const QString& formulario, const QString&,
                                                     report::Report& relatorio, report::Report& relOriginal) {
        annexes::TFRelatorio gerenciador(dm.Conexao(), formulario, relatorio, relOriginal,
                                         dmRelatorios.pastaLayouts(), QApplication::activeWindow());
        gerenciador.itens().setTratarErro([&dm](const QString& mensagem) { (void)dm.Tratar_Erro(mensagem); });
        gerenciador.exec();
    });
    janela.showMaximized();
    return app.exec();
}
