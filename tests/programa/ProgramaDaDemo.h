#pragma once

// The program as the demo installs it (its database scripts and court tables), its main window
// maximised as the program starts: what the tests of the program's screens open their windows
// from.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "InstalacaoTeste.h"
#include "TelasPrograma.h"
#include "TestApp.h"
#include "annexes/UdmAnexos.h"
#include "annexes/UdmRelatorios.h"
#include "controls/EXPStyle.h"
#include "core/BaseDados.h"
#include "core/DMAplic2019.h"
#include "core/uAppException.h"
#include "core/UPrincipalMT8.h"
#include "layouts/RegistroLayouts.h"
#include "port/MessageService.h"
#include "registers/ListaManual.h"
#include "support/FixtureDb.h"

namespace programatest {

// The demo's database scripts, in the order they run.
inline QStringList scriptsDaDemo()
{
    QStringList scripts;
    for (const QString& nome : QDir(testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/demo"))
                                   .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        scripts << QStringLiteral("scripts/demo/") + nome;
    return scripts;
}

// The screens the main window opens in its area.
constexpr core::ItemMenu kTelasDeModulo[] = {core::ItemMenu::GerarXml, core::ItemMenu::LrfCidadao,
                                             core::ItemMenu::Entidades, core::ItemMenu::LancamentoManual,
                                             core::ItemMenu::Anexos};

// Closes a modal window a test opened, as Cancelar or the title bar's close does.
inline void fecharModal(QWidget& modal)
{
    if (auto* dialogo = qobject_cast<QDialog*>(&modal))
        dialogo->reject();
    else
        modal.close();
}

class ProgramaDaDemo : public ::testing::Test {
protected:
    // Installs the demo over a copy of `banco`, with its court tables, and opens the main window
    // maximised; the test fails where the program does not start.
    void abrirPrograma(testsupport::FixtureDb& banco)
    {
        coretest::aplicacao().setQuitOnLastWindowClosed(false);
        QApplication::setStyle(new controls::TEvXPStyle);
        m_inst = std::make_unique<coretest::Instalacao>(banco);
        m_inst->completar();
        const QDir demo(testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/demo"));
        for (const QString& tabela :
             demo.entryList({QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(demo.filePath(tabela), m_inst->pastaTabelas() + tabela);
        m_dm = std::make_unique<core::TDM>(m_inst->ambiente());
        m_dmAplic = std::make_unique<core::TDMAplic2019>();
        m_relatorios = std::make_unique<annexes::TdmRelatorios>(
            [this]() -> db::Connection& { return m_dm->Conexao(); }, [] { return QString(); });
        m_anexos = std::make_unique<annexes::TdmAnexos>(*m_dm, *m_relatorios);
        m_escritores = layouts::registroEscritores();
        m_janela = std::make_unique<core::TFrmPrincipalMT8>(
            *m_dm, *m_dmAplic, telasDoPrograma(*m_dm, *m_dmAplic, m_escritores, m_principal, *m_anexos),
            QStringList{QStringLiteral("zundrel2019")});
        m_principal = m_janela.get();
        m_janela->setTerminar([] {});
        m_janela->showMaximized();
        ASSERT_EQ(m_janela->FormShow(), core::FimInicio::Concluido)
            << m_mensagens.texts().join(u'\n').toStdString();
    }

    // Runs `abrir`, which shows one modal window, and hands that window to `olhar` once it is
    // open; the window is closed as soon as `olhar` is done. False when no window opened.
    virtual bool comModal(const std::function<void()>& abrir, const std::function<void(QWidget&)>& olhar) = 0;

    // Opens the register of the tree's `codigo` and hands it to `olhar`.
    void comRegistro(const QString& codigo, const std::function<void(QWidget&)>& olhar)
    {
        const auto registros =
            registers::registrosDoPrograma(*m_dm, [this] { return m_inst->pastaTabelas(); });
        const auto abrir = registros.find(codigo);
        ASSERT_NE(abrir, registros.end()) << codigo.toStdString();
        EXPECT_TRUE(comModal([&] { abrir->second(m_janela.get()); }, olhar)) << codigo.toStdString();
    }

    port::RecordingMessageService m_mensagens;
    std::unique_ptr<coretest::Instalacao> m_inst;
    std::unique_ptr<core::TDM> m_dm;
    std::unique_ptr<core::TDMAplic2019> m_dmAplic;
    std::unique_ptr<annexes::TdmRelatorios> m_relatorios;
    std::unique_ptr<annexes::TdmAnexos> m_anexos;
    engine::RegistroEscritores m_escritores;
    core::TFrmPrincipalMT8* m_principal = nullptr;
    std::unique_ptr<core::TFrmPrincipalMT8> m_janela;
};

} // namespace programatest
