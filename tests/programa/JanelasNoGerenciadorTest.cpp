// The program's windows under a real window manager: openbox on an X server of the test's own
// (TelaGerenciada), the screen's size in ZUNDREL_TELA_GERENCIADA (pixels, "1024x600" when not
// given) and the toolkit's scale in QT_SCALE_FACTOR (see CMakeLists.txt). Where the offscreen
// screen test takes a frame's room from a guess, here the frame is openbox's, title bar and
// all, as the X server tells it, and the screen is one the X server can resize.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "AlcanceNaTela.h"
#include "InstalacaoTeste.h"
#include "ProgramaDaDemo.h"
#include "TelaGerenciada.h"
#include "TelasPrograma.h"
#include "TestApp.h"
#include "annexes/UFrmAnexos.h"
#include "annexes/UdmAnexos.h"
#include "annexes/UdmRelatorios.h"
#include "controls/EXPStyle.h"
#include "core/BaseDados.h"
#include "core/DMAplic2019.h"
#include "core/UPrincipalMT8.h"
#include "core/uAppException.h"
#include "layouts/RegistroLayouts.h"
#include "port/MessageService.h"
#include "registers/FrmRegistro.h"
#include "registers/ListaManual.h"
#include "support/FixtureDb.h"
#include "support/PrintQt.h"

namespace {

using namespace programatest;

// The screen the test runs on, in pixels (ZUNDREL_TELA_GERENCIADA).
QSize telaPedida()
{
    static const QRegularExpression formato(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto m = formato.match(qEnvironmentVariable("ZUNDREL_TELA_GERENCIADA", QStringLiteral("1024x600")));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// The screen's pixels for a size as the windows see it, at the toolkit's scale.
QSize emPixels(QSize logico)
{
    const qreal escala = QGuiApplication::primaryScreen()->devicePixelRatio();
    return QSize(int(std::lround(logico.width() * escala)), int(std::lround(logico.height() * escala)));
}

QString texto(const QRect& r)
{
    return QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The buttons of a window (none inside a grid) the clerk cannot reach: out of view, or
// beyond where their scroll area scrolls.
QStringList botoesForaDeAlcance(QWidget& janela)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList fora;
    for (QPushButton* b : janela.findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(&janela) || dentroDeGrade(b, &janela))
            continue;
        if (!alcancavel(b, &janela, telaDe(janela)))
            fora << QStringLiteral("%1 \"%2\" %3 out of reach").arg(nomeDe(b), b->text(), texto(naTela(b)));
    }
    return fora;
}

// The program over the demo's data, its main window maximised on a screen under openbox.
class JanelasNoGerenciador : public programatest::ProgramaDaDemo {
protected:
    static void SetUpTestSuite()
    {
        // The X servers start before the application object (and the database engine) exist.
        if (!s_tela && telaPedida().isValid())
            s_tela = new TelaGerenciada(telaPedida());
        s_banco = new testsupport::FixtureDb(programatest::scriptsDaDemo());
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_tela) << "ZUNDREL_TELA_GERENCIADA names no screen (such as 1024x600)";
        ASSERT_EQ(s_tela->erro(), QString());
        coretest::aplicacao();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "QT_QPA_PLATFORM=xcb";
        m_tamanho = s_tela->tamanho();
        abrirPrograma(*s_banco);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_janela.get()));
        ASSERT_TRUE(s_tela->esperarMoldura(*m_janela)) << "openbox did not frame the main window";
    }

    void TearDown() override
    {
        m_janela.reset();
        // The next test finds the screen as it was.
        if (s_tela && m_tamanho.isValid() && s_tela->tamanho() != m_tamanho) {
            EXPECT_TRUE(s_tela->redimensionar(m_tamanho));
        }
    }

    // What is wrong with a window's frame as openbox put it: past the screen, title bar
    // included.
    QString molduraForaDaTela(const QWidget& janela) const
    {
        const QRect moldura = s_tela->moldura(janela);
        const QRect tela(QPoint(0, 0), s_tela->tamanho());
        return tela.contains(moldura) ? QString()
                                      : QStringLiteral("frame %1 past the screen %2x%3")
                                            .arg(texto(moldura))
                                            .arg(tela.width())
                                            .arg(tela.height());
    }

    // Runs `abrir`, which shows one modal window, and hands that window to `olhar` once openbox
    // has framed it; the window is closed as soon as `olhar` is done. False when no window
    // opened.
    bool comModal(const std::function<void()>& abrir, const std::function<void(QWidget&)>& olhar) override
    {
        bool visto = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            visto = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(modal)) << nomeDe(modal).toStdString();
            EXPECT_TRUE(s_tela->esperarMoldura(*modal))
                << "openbox did not frame " << nomeDe(modal).toStdString();
            // A window the program fits again after it appears (a frame told wrongly at first, a
            // move openbox answers late) is in its place within two seconds; one past the screen
            // after that stays there.
            [[maybe_unused]] const bool noLugar =
                QTest::qWaitFor([&] { return molduraForaDaTela(*modal).isEmpty(); }, 2500);
            olhar(*modal);
            fecharModal(*modal);
        });
        abrir();
        QApplication::processEvents();
        return visto;
    }

    // Resizes the screen to `logico` as the windows see it, and waits until the toolkit and
    // openbox have taken the change (the main window maximised again).
    void redimensionarTela(QSize logico)
    {
        ASSERT_TRUE(s_tela->redimensionar(emPixels(logico))) << logico.width() << "x" << logico.height();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::primaryScreen()->availableGeometry().size() == logico; }, 5000))
            << "the toolkit sees "
            << texto(QGuiApplication::primaryScreen()->availableGeometry()).toStdString();
    }

    inline static TelaGerenciada* s_tela = nullptr; // lives as long as the process
    inline static testsupport::FixtureDb* s_banco = nullptr;
    QSize m_tamanho;
};

// The settings, the annexes' signatories and two registers (the active debt's inscriptions,
// with its tabs; the miscellaneous documents, the tallest) open with openbox's whole frame,
// title bar included, on the screen, and their buttons in view.
TEST_F(JanelasNoGerenciador, WindowsOpenWithTheirWholeFrameOnTheScreen)
{
    EXPECT_EQ(molduraForaDaTela(*m_janela), QString()) << "main window";
    auto olhar = [this](const QString& nome) {
        return [this, nome](QWidget& janela) {
            EXPECT_EQ(molduraForaDaTela(janela), QString()) << nome.toStdString();
            EXPECT_EQ(botoesForaDeAlcance(janela).join(u'\n'), QString()) << nome.toStdString();
        };
    };
    EXPECT_TRUE(comModal([&] { m_janela->escolher(core::ItemMenu::ConfiguracoesGerais); },
                         olhar(QStringLiteral("Configurações Gerais"))));
    m_janela->escolher(core::ItemMenu::Anexos);
    QApplication::processEvents();
    auto* anexos = m_janela->filhaAtiva()
                       ? dynamic_cast<annexes::TFrmAnexos*>(m_janela->filhaAtiva()->widget())
                       : nullptr;
    ASSERT_TRUE(anexos);
    EXPECT_TRUE(comModal([&] { anexos->btnAssinaturasClick(); }, olhar(QStringLiteral("Assinaturas"))));
    for (const QString& codigo : {QStringLiteral("09.01"), QStringLiteral("15.03")})
        comRegistro(codigo, olhar(codigo));
}

// On a laptop's screen (1280 by 720 as the windows see it, a 1920 by 1080 scaled 150%) the
// active debt's inscriptions open whole: nothing in them scrolls.
TEST_F(JanelasNoGerenciador, TheDebtInscriptionsOpenWithoutScrollBarsOnALaptop)
{
    const QSize tela = QGuiApplication::primaryScreen()->geometry().size();
    if (tela.width() < 1280 || tela.height() < 720)
        return; // a smaller screen may scroll them; their frame is checked above
    comRegistro(QStringLiteral("09.01"), [](QWidget& janela) {
        for (QAbstractScrollArea* a : janela.findChildren<QAbstractScrollArea*>()) {
            if (qobject_cast<QAbstractItemView*>(a) || !a->isVisibleTo(&janela))
                continue;
            EXPECT_FALSE(a->verticalScrollBar()->isVisible()) << nomeDe(a).toStdString();
            EXPECT_FALSE(a->horizontalScrollBar()->isVisible()) << nomeDe(a).toStdString();
        }
    });
}

// A register maximised on an office's screen (1366 by 768 as the windows see it) whose screen
// then becomes a netbook's (1024 by 600) is maximised again by openbox and keeps its buttons
// in view, its fields scrolling above them.
TEST_F(JanelasNoGerenciador, AMaximisedRegisterKeepsItsButtonsInViewWhenTheScreenShrinks)
{
    redimensionarTela(QSize(1366, 768));
    comRegistro(QStringLiteral("15.03"), [this](QWidget& janela) {
        janela.showMaximized();
        ASSERT_TRUE(s_tela->esperarMoldura(janela));
        EXPECT_EQ(botoesForaDeAlcance(janela).join(u'\n'), QString()) << "on the office's screen";
        redimensionarTela(QSize(1024, 600));
        ASSERT_TRUE(s_tela->esperarMoldura(janela));
        EXPECT_TRUE(janela.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(molduraForaDaTela(janela), QString());
        EXPECT_EQ(botoesForaDeAlcance(janela).join(u'\n'), QString()) << "on the netbook's screen";
    });
}

// The module screens shown in the main window's area under openbox's title bar: Entidades
// fits the area without scrolling, as it did on every screen; the journal entry's tree, once
// it has the focus, stays as wide as the area gives it (the area never scrolls sideways).
TEST_F(JanelasNoGerenciador, ModuleScreensFitTheMainWindowsArea)
{
    auto* area = m_janela->findChild<QMdiArea*>(QStringLiteral("mdiArea"));
    ASSERT_TRUE(area);
    m_janela->escolher(core::ItemMenu::Entidades);
    QApplication::processEvents();
    ASSERT_TRUE(m_janela->filhaAtiva());
    QWidget* entidades = m_janela->filhaAtiva()->widget();
    EXPECT_FALSE(entidades->findChild<QScrollArea*>())
        << "Entidades scrolls: its smallest size " << entidades->minimumSizeHint().width() << "x"
        << entidades->minimumSizeHint().height() << ", the area " << area->viewport()->width() << "x"
        << area->viewport()->height();
    EXPECT_EQ(botoesForaDeAlcance(*m_janela).join(u'\n'), QString()) << "Entidades";

    m_janela->escolher(core::ItemMenu::LancamentoManual);
    QApplication::processEvents();
    ASSERT_TRUE(m_janela->filhaAtiva());
    QWidget* lancamento = m_janela->filhaAtiva()->widget();
    auto* arvore = lancamento->findChild<QTreeView*>();
    ASSERT_TRUE(arvore);
    const int antes = arvore->width();
    arvore->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    EXPECT_EQ(arvore->width(), antes) << "the tree widened as it took the focus";
    EXPECT_TRUE(naTela(area->viewport()).contains(naTela(arvore)))
        << texto(naTela(arvore)).toStdString() << " in the area "
        << texto(naTela(area->viewport())).toStdString();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "the area scrolls sideways";
    EXPECT_EQ(botoesForaDeAlcance(*m_janela).join(u'\n'), QString()) << "Lançamento Manual";
}

} // namespace
