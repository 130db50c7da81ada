// Every window of the "Lançamento Manual" tree and every grid editor of the main window, on the
// module's database through a server: opened once while the server answers, then again once it
// has stopped (its rows cannot be read), and every button of it pressed. The clerk is told, and no
// button ends the program.

#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "JanelasDoPrograma.h"
#include "ServidorDoTeste.h"
#include "registers/AberturaEditores.h"

using namespace registers;
using namespace registrostest;

namespace {

class ServidorParado : public JanelasDoPrograma {
protected:
    void SetUp() override
    {
        JanelasDoPrograma::SetUp();
        ASSERT_FALSE(coretest::servidorDosTestes().isEmpty())
            << "the server tests need the Firebird server that scripts/test starts";
        // The other program's own attachment of the file would keep the server out of it.
        m_outro.reset();
        m_raiz = QDir(QFileInfo(m_instalacao->banco()).path() + QStringLiteral("/..")).canonicalPath();
    }
    void TearDown() override
    {
        m_dm.reset();
        m_rede.reset();
    }

    // A server that answers, through a relay of its own, named by KORV.INI.
    void servidorNoAr()
    {
        m_rede = std::make_unique<testsupport::TcpRelay>(3050);
        coretest::instalarNoServidor(m_instalacao->pastaPrograma(), m_raiz, m_rede->server());
    }
    // The server stops: its links are cut and its port refuses.
    void servidorParado()
    {
        m_rede->cut();
        m_rede.reset();
    }

    // Opens the window as the program does: an error out of its opening goes to the program's
    // handler.
    static void abrirComoOPrograma(const AbrirRegistro& abrir)
    {
        try {
            abrir(nullptr);
        } catch (...) {
            core::tratarErro(std::current_exception());
        }
    }

    // Every visible button of the window pressed with the mouse, as long as it is enabled; the
    // buttons that close it last.
    static int pressionarTodos(QDialog& janela)
    {
        auto fecha = [](const QAbstractButton* b) {
            const QString nome = b->objectName() + u' ' + b->text();
            return nome.contains(QStringLiteral("Fecha"), Qt::CaseInsensitive) ||
                   nome.contains(QStringLiteral("Sai"), Qt::CaseInsensitive);
        };
        QSet<QAbstractButton*> pressionados;
        int n = 0;
        for (const bool fechando : {false, true})
            for (int volta = 0; volta < 3; ++volta)
                for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
                    if (pressionados.contains(b) || fecha(b) != fechando || !b->isVisible() || !b->isEnabled())
                        continue;
                    pressionados << b;
                    ++n;
                    SCOPED_TRACE(b->objectName().toStdString() + " " + b->text().toStdString());
                    QTest::mouseClick(b, Qt::LeftButton);
                    QApplication::processEvents();
                }
        return n;
    }

    std::unique_ptr<testsupport::TcpRelay> m_rede;
    QString m_raiz;
    coretest::EsperasCurtas m_esperas;
};

TEST_F(ServidorParado, EveryWindowOpenedWhileTheServerIsStoppedTellsSoAndNoButtonEndsTheProgram)
{
    std::map<QString, AbrirRegistro> janelas =
        registrosDoPrograma(*m_dm, [this] { return pastaTribunal(); });
    core::TDM& dm = *m_dm;
    const QString pasta = pastaTribunal();
    janelas[QStringLiteral("Cad.Geral")] = [&dm](QWidget* dono) { abrirCadastroGeral(dm, dono); };
    janelas[QStringLiteral("Materiais")] = [&dm](QWidget* dono) { abrirCadastroMaterial(dm, dono); };
    janelas[QStringLiteral("Dotações")] = [&dm](QWidget* dono) { abrirDotacao(dm, dono); };
    janelas[QStringLiteral("Categ.Restos a Pagar")] = [&dm](QWidget* dono) { abrirCatecRestos(dm, dono); };
    janelas[QStringLiteral("Tipo de Órgão")] = [&dm, pasta](QWidget* dono) { abrirTipoOrgao(dm, dono, pasta); };
    int botoes = 0;
    for (const auto& [nome, abrir] : janelas) {
        SCOPED_TRACE(nome.toStdString());
        servidorNoAr();
        m_msgs.clear();
        EXPECT_TRUE(comJanela([&] { abrirComoOPrograma(abrir); }, [](QDialog&) {}));
        servidorParado();
        m_msgs.clear();
        comJanela([&] { abrirComoOPrograma(abrir); }, [&](QDialog& janela) { botoes += pressionarTodos(janela); });
        EXPECT_FALSE(m_msgs.texts().isEmpty());
    }
    EXPECT_GE(botoes, int(janelas.size()));
}

} // namespace
