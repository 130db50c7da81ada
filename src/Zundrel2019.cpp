// The program: the application with its error handler, the main data module, the main window
// and the settings data module of the court tables; then the message loop.
#include <QApplication>

#include "TelasPrograma.h"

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
#include "core/UPrincipalMT8.h"
#include "core/uAppException.h"
#include "db/EngineWait.h"
#include "layouts/RegistroLayouts.h"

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
    const int fim = app.exec();
    // After an attachment given up on (Firebird did not answer; the clerk was told so).
    db::endAtOnceIfEngineCallsOut(fim == 0 ? 1 : fim);
    return fim;
}
