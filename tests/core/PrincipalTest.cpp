/*
 * Drives the main window TFrmPrincipalMT8 through its start-up checks and its handling of module
 * screens, against a real database. Inicio builds one fixture database per suite and, for each
 * test, a completed installation on a copy of it. janela then makes a fresh data module,
 * application module and window, replacing the window's termination step with a counter. Tests
 * create a RecordingMessageService before acting, call FormShow, and compare its FimInicio result,
 * the captured messages and values read from the database file. The column width read by
 * larguraTipo and the levels read by nivel show whether the data corrections ran.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/BaseDados.h"
#include "core/DMAplic2019.h"
#include "core/Excecoes.h"
#include "core/Funcoes.h"
#include "core/Icones.h"
#include "core/UPrincipalMT8.h"
#include "core/uAppException.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

using namespace core;

namespace {

// A module screen with its own close step: it counts the closes asked of it, refuses them
// while told to, and closes itself as the generation screen's "Fechar" does.
class TelaDeTeste : public QWidget {
public:
    // The screen counts into the caller's int rather than a field of its own, so the test can
    // still read the count after the screen is freed.
    explicit TelaDeTeste(int& fechamentos) : m_fechamentos(fechamentos) {}
    bool recusar = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Every close request is counted before the decision, so refused and accepted closes both
        // add one; ignoring the event keeps the screen and its frame open.
        ++m_fechamentos;
        if (recusar)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }

private:
    int& m_fechamentos;
};

// The share of an image's opaque pixels that are light.
double parteClara(const QImage& imagem)
{
    int opacos = 0;
    int claros = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor cor = imagem.pixelColor(x, y);
            // Pixels with alpha below 128 are skipped as background, and of the rest those with
            // lightness above 200 count as light. An image with no opaque pixel gives 0, so a
            // blank icon fails a "mostly light" check.
            if (cor.alpha() < 128)
                continue;
            ++opacos;
            if (cor.lightness() > 200)
                ++claros;
        }
    }
    return opacos == 0 ? 0.0 : double(claros) / opacos;
}

class Inicio : public ::testing::Test {
protected:
    // One fixture database per suite, built from startup_data.sql; each test works on its own copy
    // through the installation made in SetUp.
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/core/startup_data.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    void SetUp() override
    {
        // Hiding or closing the window in a test must not quit the shared application, so quitting
        // when the last window closes is turned off.
        coretest::aplicacao().setQuitOnLastWindowClosed(false);
        m_inst = std::make_unique<coretest::Instalacao>(*s_banco);
        m_inst->completar();
    }

    // The main window over the installation, with `telas` and the command line.
    TFrmPrincipalMT8& janela(TelasPrincipal telas = {},
                             const QStringList& argumentos = {QStringLiteral("zundrel2019")})
    {
        // The old window goes first, because it was built on the data modules that are replaced
        // right after. setTerminar swaps the program's ending for a counter, so a test can see
        // that start-up or Sair would have ended it.
        m_janela.reset();
        m_dm = std::make_unique<TDM>(m_inst->ambiente());
        m_dmAplic = std::make_unique<TDMAplic2019>();
        m_janela = std::make_unique<TFrmPrincipalMT8>(*m_dm, *m_dmAplic, std::move(telas), argumentos);
        m_janela->setTerminar([this] { ++m_terminacoes; });
        m_janela->show();
        return *m_janela;
    }

    void executar(const QString& sql)
    {
        // A data module with its own connection, made and dropped within this call, so the change
        // is on disk before the window starts.
        TDM dm(m_inst->ambiente());
        ASSERT_TRUE(ExecutaSQL(dm.Conexao(), sql)) << sql.toStdString();
    }

    QString valor(const QString& sql)
    {
        // The window's connection is closed first so the database file is read as written.
        if (m_dm)
            m_dm->desconectar();
        return coretest::valorNoBanco(m_inst->banco(), sql);
    }

    QString larguraTipo()
    {
        // The declared character length of VUVAD_DOCDIVERSOS.TIPO: 50 once start-up has applied
        // its corrections, and 20 as the fixture leaves it, as the tests below expect.
        return valor(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN "
                                    "RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                                    "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'VUVAD_DOCDIVERSOS' AND "
                                    "R.RDB$FIELD_NAME = 'TIPO'"));
    }

    QString nivel(const QString& codre, int n)
    {
        return valor(QStringLiteral("SELECT N%1 FROM RECTAB WHERE CODRE = '%2'").arg(n).arg(codre));
    }

    static testsupport::FixtureDb* s_banco;
    std::unique_ptr<coretest::Instalacao> m_inst;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TDMAplic2019> m_dmAplic;
    std::unique_ptr<TFrmPrincipalMT8> m_janela;
    int m_terminacoes = 0;
};

testsupport::FixtureDb* Inicio::s_banco = nullptr;

TEST_F(Inicio, PassesEveryStepAndAppliesTheDataFixes)
{
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    // With a complete installation, start-up ends as Concluido with no message. The caption names
    // the build and the court tables' folder, and the labels show the exercise and the client.
    EXPECT_EQ(j.FormShow(), FimInicio::Concluido);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("KORV 8.0 - MÓDULO VUV/AD - Versão: ") + GetBuildInfo() +
                                   QStringLiteral(" Velmor: ") + m_inst->pastaTabelas());
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("Exerc"))->text(), QStringLiteral("Ex: 2019"));
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("NomeCliente"))->text(),
              QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"));
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("Vrs"))->text(), QStringLiteral("Vrs: ") + GetBuildInfo());
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(m_terminacoes, 0);

    // A width of 50, against the fixture's 20, shows the corrections ran before the levels are
    // read.
    EXPECT_EQ(larguraTipo(), QStringLiteral("50"));
    // A level-7 code under a level-5 parent.
    const QStringList esperado{
        QStringLiteral("1.0.0.0.00.0.0.00.00.00"), QStringLiteral("1.1.0.0.00.0.0.00.00.00"),
        QStringLiteral("1.1.1.0.00.0.0.00.00.00"), QStringLiteral("1.1.1.3.00.0.0.00.00.00"),
        QStringLiteral("1.1.1.3.03.0.0.00.00.00"), QStringLiteral("1.1.1.3.03.0.0.00.00.00"),
        QStringLiteral("1.1.1.3.03.1.1.00.00.00")};
    // Levels 5 and 6 both hold the level-5 parent, since no level-6 row lies between that parent
    // and the code.
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(nivel(QStringLiteral("1112.04.31.00.00"), n), esperado[n - 1]);
    }
    // A level-7 code under a level-3 parent: levels 3 to 6 hold the parent.
    const QStringList esperado2{
        QStringLiteral("1.0.0.0.00.0.0.00.00.00"), QStringLiteral("1.7.0.0.00.0.0.00.00.00"),
        QStringLiteral("1.7.1.0.00.0.0.00.00.00"), QStringLiteral("1.7.1.0.00.0.0.00.00.00"),
        QStringLiteral("1.7.1.0.00.0.0.00.00.00"), QStringLiteral("1.7.1.0.00.0.0.00.00.00"),
        QStringLiteral("1.7.1.8.01.2.1.00.00.00")};
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(nivel(QStringLiteral("1721.01.02.00.00"), n), esperado2[n - 1]);
    }
    // Only seven levels are filled for this code, so N8 stays empty.
    EXPECT_EQ(nivel(QStringLiteral("1721.01.02.00.00"), 8), QStringLiteral("<null>"));
    // A code the court table lacks keeps its levels empty.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(nivel(QStringLiteral("1113.05.01.00.00"), n), QStringLiteral("<null>"));
    // The fixed corrections.
    EXPECT_EQ(nivel(QStringLiteral("9510.00.00.00.00"), 1), QStringLiteral("9.0.0.0.00.00.00"));
    // The fixed corrections write codes of seven groups, shorter than the ten-group court codes
    // above.
    EXPECT_EQ(nivel(QStringLiteral("9510.00.00.00.00"), 8), QStringLiteral("9.5.1.0.00.00.00"));
    EXPECT_EQ(nivel(QStringLiteral("7210.99.01.00.00"), 6), QStringLiteral("7.2.1.0.99.01.00"));
}

TEST_F(Inicio, AnotherExerciseEndsTheProgramBeforeAnyFix)
{
    // MEXER set to 2018 makes the database's exercise differ from the 2019 module's.
    executar(QStringLiteral("UPDATE CADCLI SET MEXER = '2018'"));
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    EXPECT_EQ(j.FormShow(), FimInicio::Fechado);
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(
        mensagens.messages()[0].text,
        QStringLiteral("Atenção! Execução permitida somente para bases de 2019! Exercício Atual: 2018"));
    EXPECT_FALSE(j.isVisible());
    // The window never shows and keeps the caption it had before start-up. A width of 20 and empty
    // levels show the check stopped start-up before any correction.
    EXPECT_EQ(j.windowTitle(), QStringLiteral("TCE-MT - 2019"));
    EXPECT_EQ(larguraTipo(), QStringLiteral("20"));
    EXPECT_EQ(nivel(QStringLiteral("1112.04.31.00.00"), 1), QStringLiteral("<null>"));
    EXPECT_EQ(nivel(QStringLiteral("7210.99.01.00.00"), 1), QStringLiteral("<null>"));
}

TEST_F(Inicio, ChecksTheVersionOfVelmor)
{
    struct Caso {
        const char* nome;
        std::optional<std::array<quint16, 4>> versao;
        bool presente;
        FimInicio fim;
        QString texto;
    };
    // Each case calls SetUp again, which makes a new temporary installation, so the expected texts
    // are built with the first folder and patched to the current one further down.
    const QString pastaInicial = m_inst->pastaTabelas();
    const QString local = QStringLiteral("Local Configurado: \"") + pastaInicial + u'"';
    // desatualizado builds the outdated-file message for the version as it is printed; an image
    // without a version resource reads as "0".
    auto desatualizado = [&](const char* versao) {
        return QStringLiteral("Arquivo \"VELMOR8\" esta desatualizado.\r\rVersão Velmor : ") +
               QString::fromLatin1(versao) +
               QStringLiteral(
                   "\rVersão Aceita..: 800349 (ou superior)\r\rAtualize-o e volte a abrir este Módulo!\r\r") +
               local;
    };
    const std::vector<Caso> casos{
        {"exactly 800349", std::array<quint16, 4>{8, 0, 0, 349}, true, FimInicio::Concluido, {}},
        {"newer release", std::array<quint16, 4>{8, 0, 1, 0}, true, FimInicio::Concluido, {}},
        {"newer major", std::array<quint16, 4>{9, 0, 0, 0}, true, FimInicio::Concluido, {}},
        {"800348", std::array<quint16, 4>{8, 0, 0, 348}, true, FimInicio::Fechado, desatualizado("800348")},
        {"no version resource", std::nullopt, true, FimInicio::Fechado, desatualizado("0")},
        {"missing", std::nullopt, false, FimInicio::Fechado,
         QStringLiteral("Arquivo \"VELMOR8\" não foi encontrado.\r\rAtualize seu sistema.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh installation for each case, and janela then drops the previous case's window.
        SetUp();
        if (c.presente)
            m_inst->gravarVelmor(c.versao);
        else
            QFile::remove(m_inst->pastaPrograma() + QStringLiteral("velmor8.exe"));
        port::RecordingMessageService mensagens;
        TFrmPrincipalMT8& j = janela();
        EXPECT_EQ(j.FormShow(), c.fim);
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(mensagens.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(mensagens.messages().size(), 1);
        QString esperado = c.texto;
        // The message quotes the current court tables' folder, which differs from pastaInicial
        // after the SetUp above.
        esperado.replace(pastaInicial, m_inst->pastaTabelas());
        EXPECT_EQ(mensagens.messages()[0].text.toStdString(), esperado.toStdString());
        EXPECT_FALSE(j.isVisible());
        // Every failed check must stop start-up before the corrections, hence the width of 20.
        // Caption and buttons are checked only when the file exists.
        EXPECT_EQ(larguraTipo(), QStringLiteral("20")) << "no fix after a failed check";
        if (c.presente) {
            EXPECT_EQ(mensagens.messages()[0].caption, QStringLiteral("Atenção"));
            EXPECT_EQ(mensagens.messages()[0].buttons, port::MsgButtons(port::MsgButton::Ok));
        }
    }
}

TEST_F(Inicio, AVersionThatCannotBeReadOffersTheSettingsAndEnds)
{
    // A file that is listed but cannot be read: a link to nothing.
    const QString velmor = m_inst->pastaPrograma() + QStringLiteral("velmor8.exe");
    QFile::remove(velmor);
    // A link to nothing keeps velmor8.exe listed in the folder while every read of it fails, which
    // leads to a different message from a missing file.
    ASSERT_TRUE(QFile::link(m_inst->pastaPrograma() + QStringLiteral("nada.exe"), velmor));
    port::RecordingMessageService mensagens;
    // Yes is queued so the offer to open the settings is accepted. The settings dialog is replaced
    // by a counter, which shows it was opened once before the program ended.
    mensagens.queueAnswer(port::MsgButton::Yes);
    int configuracoes = 0;
    TelasPrincipal telas;
    telas.dialogos[ItemMenu::ConfiguracoesGerais] = [&](TFrmPrincipalMT8&) { ++configuracoes; };
    TFrmPrincipalMT8& j = janela(std::move(telas));
    // Terminado, unlike Fechado, also calls the termination step, which m_terminacoes counts.
    EXPECT_EQ(j.FormShow(), FimInicio::Terminado);
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_TRUE(mensagens.messages()[0].text.startsWith(QStringLiteral(
        "Erro ao fazer a leitura do arquivo XML. \rDeseja abrir as configurações para ajustar o caminho?")));
    EXPECT_EQ(mensagens.messages()[0].defaultButton, port::MsgButton::Yes);
    EXPECT_EQ(mensagens.messages()[0].yesText, QStringLiteral("&Sim"));
    EXPECT_EQ(configuracoes, 1);
    EXPECT_EQ(m_terminacoes, 1);
}

TEST_F(Inicio, ChecksTheTableDefinitionScript)
{
    // 12825 is accepted and 12824 rejected. Each value runs on a fresh installation from SetUp, so
    // the first update doesn't carry over to the next.
    for (int nro : {12825, 12824}) {
        SCOPED_TRACE(nro);
        SetUp();
        executar(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1").arg(nro));
        port::RecordingMessageService mensagens;
        TFrmPrincipalMT8& j = janela();
        const FimInicio fim = j.FormShow();
        if (nro == 12825) {
            EXPECT_EQ(fim, FimInicio::Concluido);
            EXPECT_TRUE(mensagens.messages().isEmpty());
            continue;
        }
        EXPECT_EQ(fim, FimInicio::Fechado);
        ASSERT_EQ(mensagens.messages().size(), 1);
        EXPECT_EQ(mensagens.messages()[0].text,
                  QStringLiteral(
                      "A Tabela de Definições (TABDEF) está desatualizada!!!\r\rVersão TabDef : 12824\r"
                      "Versão Aceita..: 12825 (ou superior)\r\rEntre no Módulo Principal > Menu Atualização "
                      "e efetue a atualização do mesmo!!!"));
        EXPECT_EQ(larguraTipo(), QStringLiteral("20"));
    }
}

TEST_F(Inicio, AFailedConnectionEndsTheProgram)
{
    // With no database file the connection fails. This test builds its own modules and window
    // instead of calling janela, so they sit on the installation that has no database.
    coretest::Instalacao semBanco;
    port::RecordingMessageService mensagens;
    TDM dm(semBanco.ambiente());
    dm.setVerificaCliente([] { return true; });
    TDMAplic2019 aplic;
    TFrmPrincipalMT8 j(dm, aplic, {}, {QStringLiteral("zundrel2019")});
    int terminacoes = 0;
    j.setTerminar([&] { ++terminacoes; });
    EXPECT_EQ(j.FormShow(), FimInicio::Terminado);
    EXPECT_EQ(terminacoes, 1);
    // Other messages may come first, so only the last one is checked.
    ASSERT_FALSE(mensagens.messages().isEmpty());
    EXPECT_TRUE(mensagens.messages().back().text.startsWith(
        QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!")));
    EXPECT_EQ(mensagens.messages().back().caption, QStringLiteral("Erro"));
}

TEST_F(Inicio, TheCaptionCarriesTheDateOfTheProgramsExecutable)
{
    // Once Zundrel2019.EXE exists in the program folder, the caption carries a timestamp. The
    // regex checks only its shape, since the file was written moments before.
    QFile exe(m_inst->pastaPrograma() + QStringLiteral("Zundrel2019.EXE"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("MZ");
    exe.close();
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    EXPECT_EQ(j.FormShow(), FimInicio::Concluido);
    EXPECT_TRUE(j.windowTitle().contains(QRegularExpression(QStringLiteral(
        "^KORV 8.0 - MÓDULO VUV/AD - Atualizado dia \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - Versão: "))))
        << j.windowTitle().toStdString();
}

TEST_F(Inicio, DeveloperModeOnlyWithDesignAsSecondParameter)
{
    struct Caso {
        QStringList argumentos;
        bool esperado;
    };
    // Only the exact lower-case "design", as the third argument after the program and one more,
    // turns AbreDesenv on. Upper case, or "design" in another position, leaves it off.
    const std::vector<Caso> casos{
        {{QStringLiteral("zundrel2019"), QStringLiteral("ok"), QStringLiteral("design")}, true},
        {{QStringLiteral("zundrel2019"), QStringLiteral("ok"), QStringLiteral("DESIGN")}, false},
        {{QStringLiteral("zundrel2019"), QStringLiteral("design")}, false},
        {{QStringLiteral("zundrel2019")}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        // janela rebuilds the data module each time, so m_dm is the one built with these
        // arguments.
        janela({}, c.argumentos);
        EXPECT_EQ(m_dm->AbreDesenv, c.esperado);
    }
}

TEST_F(Inicio, OneModuleScreenAtATimeAndSair)
{
    port::RecordingMessageService mensagens;
    TelasPrincipal telas;
    // tela makes a factory for each item: a plain widget with a name, so the test can tell which
    // screen is active.
    auto tela = [](const char* nome) {
        return [nome]() -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QString::fromLatin1(nome));
            return w;
        };
    };
    telas.filhas[ItemMenu::Entidades] = tela("FrmEntidade");
    telas.filhas[ItemMenu::GerarXml] = tela("FrmAplic2019");
    TFrmPrincipalMT8& j = janela(std::move(telas));
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);

    // A click opens the screen as a single, maximised MDI sub-window.
    j.findChild<QToolButton*>(QStringLiteral("btnEntidades"))->click();
    ASSERT_EQ(j.mdiArea()->subWindowList().size(), 1);
    QPointer<QMdiSubWindow> entidade = j.filhaAtiva();
    ASSERT_TRUE(entidade);
    EXPECT_EQ(entidade->widget()->objectName(), QStringLiteral("FrmEntidade"));
    EXPECT_TRUE(entidade->isMaximized());

    // Choosing another item frees the previous frame, so the QPointer turns null, and the count
    // stays at one; updates must be enabled again after the switch.
    j.escolher(ItemMenu::GerarXml);
    EXPECT_TRUE(entidade.isNull()) << "the previous screen is freed";
    ASSERT_EQ(j.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(j.filhaAtiva()->widget()->objectName(), QStringLiteral("FrmAplic2019"));
    EXPECT_TRUE(j.updatesEnabled());

    // "Sair" with a screen open closes only the screen.
    j.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_TRUE(j.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(mensagens.messages().isEmpty());
    EXPECT_TRUE(j.isVisible());

    // The second asks, No by default.
    mensagens.queueAnswer(port::MsgButton::No);
    // With No queued, the first question leaves the window open; the Yes queued next makes Sair
    // hide it.
    j.Sair();
    ASSERT_EQ(mensagens.messages().size(), 1);
    const port::Message& pergunta = mensagens.messages()[0];
    EXPECT_EQ(pergunta.text, QStringLiteral("Deseja Finalizar o Módulo VUV/AD?"));
    EXPECT_EQ(pergunta.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(pergunta.icon, port::MsgIcon::None);
    EXPECT_EQ(pergunta.buttons, port::MsgButton::Yes | port::MsgButton::No);
    EXPECT_EQ(pergunta.defaultButton, port::MsgButton::No);
    EXPECT_TRUE(j.isVisible());
    mensagens.queueAnswer(port::MsgButton::Yes);
    j.Sair();
    EXPECT_FALSE(j.isVisible());
}

TEST_F(Inicio, ClosingTheRegisterTreeOnlyMinimisesIt)
{
    port::RecordingMessageService mensagens;
    TelasPrincipal telas;
    telas.filhas[ItemMenu::LancamentoManual] = [] { return new QWidget; };
    telas.filhas[ItemMenu::GerarXml] = [] { return new QWidget; };
    TFrmPrincipalMT8& j = janela(std::move(telas));
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);

    // Closed by the user, it stays the active screen, minimised, until the next item frees it.
    j.escolher(ItemMenu::LancamentoManual);
    QPointer<QMdiSubWindow> arvore = j.filhaAtiva();
    ASSERT_TRUE(arvore);
    arvore->close();
    // Pending deferred deletions are delivered here, so a frame the close had scheduled for
    // deletion would already be gone when the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(arvore);
    EXPECT_TRUE(arvore->isMinimized());
    // The minimised tree stays the active child until the next item replaces it.
    EXPECT_EQ(j.filhaAtiva(), arvore.data());
    j.escolher(ItemMenu::GerarXml);
    EXPECT_TRUE(arvore.isNull());
    ASSERT_EQ(j.mdiArea()->subWindowList().size(), 1);

    // "Sair" frees a minimised tree without asking.
    j.escolher(ItemMenu::LancamentoManual);
    arvore = j.filhaAtiva();
    arvore->close();
    // Sair with only a minimised tree frees it and returns without the question, leaving the
    // window visible.
    j.Sair();
    EXPECT_TRUE(arvore.isNull());
    EXPECT_TRUE(mensagens.messages().isEmpty());
    EXPECT_TRUE(j.isVisible());
}

TEST_F(Inicio, ItemsWithoutTheirScreenSaySoAndTheLockIsReleasedOnErrors)
{
    port::RecordingMessageService mensagens;
    TelasPrincipal telas;
    // A factory that throws makes the screen fail to build.
    telas.filhas[ItemMenu::Anexos] = []() -> QWidget* {
        throw core::Erro(QStringLiteral("falhou ao criar"));
    };
    TFrmPrincipalMT8& j = janela(std::move(telas));
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);

    // LrfCidadao has no factory in telas, so the window reports the item as unavailable.
    j.escolher(ItemMenu::LrfCidadao);
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(mensagens.messages()[0].text, QStringLiteral("Opção não disponível nesta versão."));

    mensagens.clear();
    j.escolher(ItemMenu::Anexos);
    // The error is shown as a message carrying its text, and updates must be enabled again
    // afterwards.
    EXPECT_TRUE(j.updatesEnabled());
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_TRUE(mensagens.messages()[0].text.contains(QStringLiteral("falhou ao criar")));

    // "Tipo de Órgão" without the court's TIPO_ORGAO.XML.
    mensagens.clear();
    // The installation writes no TIPO_ORGAO.XML to the court tables' folder, so the item warns
    // instead of opening.
    j.escolher(ItemMenu::TipoOrgao);
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(mensagens.messages()[0].text,
              QStringLiteral("Tabela Interna \"TIPO_ORGAO\" pertencente ao Aplic não Econtrada!!!"));
    EXPECT_EQ(mensagens.messages()[0].icon, port::MsgIcon::Warning);

    mensagens.clear();
    // The message quotes the program folder as the place where SOLTERNA.EXE was looked for, and
    // the installation never writes that file.
    j.escolher(ItemMenu::DiarioRazao);
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(mensagens.messages()[0].text,
              QStringLiteral("Arquivo \"SOLTERNA.EXE\" não encontrado na pasta \"") +
                  m_inst->pastaPrograma() + QStringLiteral("\" !!!"));
}

TEST_F(Inicio, TheGroupBarIsExclusiveAndStartsClosed)
{
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    auto* geracao = j.findChild<QPushButton*>(QStringLiteral("RzGroup1"));
    auto* configuracoes = j.findChild<QPushButton*>(QStringLiteral("RzGroup2"));
    // The groups behave as exclusive toggles: opening the second unchecks the first and hides its
    // items.
    geracao->click();
    EXPECT_TRUE(j.findChild<QWidget*>(QStringLiteral("RzGroup1Itens"))->isVisible());
    configuracoes->click();
    EXPECT_FALSE(geracao->isChecked());
    EXPECT_FALSE(j.findChild<QWidget*>(QStringLiteral("RzGroup1Itens"))->isVisible());
    EXPECT_TRUE(j.findChild<QWidget*>(QStringLiteral("RzGroup2Itens"))->isVisible());
    // FormShow leaves every group closed again.
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);
    EXPECT_FALSE(configuracoes->isChecked());
    // Every item button named here must exist somewhere in the window.
    for (const char* item : {"btnGerarXml", "btnSiteAplic", "btnLrfCidadao", "btnDiarioRazao", "btnEntidades",
                             "btnTipoOrgao", "btnArquivosPadrao", "btnLancamentoManual", "btnReceitas",
                             "btnConfiguracoesGerais", "btnDotacoes", "btnImportarXls", "btnCadGeral",
                             "btnMateriais", "btnCategRestos", "btnTipoRpps", "btnAtualizacoes", "btnAnexos"})
        EXPECT_NE(j.findChild<QToolButton*>(QString::fromLatin1(item)), nullptr) << item;
}

TEST_F(Inicio, AScreenThatClosesItselfTakesItsFrameAndAFrameAsksItsScreen)
{
    struct Caso {
        const char* nome;
        bool pelaMoldura; // the frame's own close button, else the screen's "Fechar"
        bool recusar;
    };
    // The four combinations of where the close starts and whether the screen refuses it.
    const Caso casos[] = {
        {"screen's own button", false, false},
        {"frame's button", true, false},
        {"screen refuses (a run going on)", false, true},
        {"frame's button, screen refuses", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        port::RecordingMessageService mensagens;
        int fechamentos = 0;
        TelaDeTeste* tela = nullptr;
        TelasPrincipal telas;
        telas.filhas[ItemMenu::GerarXml] = [&]() -> QWidget* {
            tela = new TelaDeTeste(fechamentos);
            tela->recusar = c.recusar;
            return tela;
        };
        TFrmPrincipalMT8& j = janela(std::move(telas));
        ASSERT_EQ(j.FormShow(), FimInicio::Concluido);
        j.escolher(ItemMenu::GerarXml);
        QPointer<QMdiSubWindow> moldura = j.filhaAtiva();
        ASSERT_TRUE(moldura);
        // guarda watches the screen itself, since tela is a plain pointer that would be left
        // pointing at freed memory once the screen is gone.
        QPointer<QWidget> guarda = tela;

        if (c.pelaMoldura)
            moldura->close();
        else
            tela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Whether the frame or the screen starts the close, the screen's closeEvent runs exactly
        // once.
        EXPECT_EQ(fechamentos, 1) << "the screen's close step runs once";
        if (c.recusar) {
            EXPECT_TRUE(moldura);
            EXPECT_TRUE(guarda && guarda->isVisible());
            EXPECT_EQ(j.mdiArea()->subWindowList().size(), 1);
            // Allowing the close again lets the next janela call free this window and its screen.
            tela->recusar = false;
        } else {
            EXPECT_TRUE(moldura.isNull()) << "the frame is freed";
            EXPECT_TRUE(guarda.isNull()) << "and the screen with it";
            EXPECT_TRUE(j.mdiArea()->subWindowList().isEmpty());
        }
    }
}

TEST_F(Inicio, AScreenThatRefusesToCloseIsNotReplacedNorFreedBySair)
{
    port::RecordingMessageService mensagens;
    int fechamentos = 0;
    TelaDeTeste* tela = nullptr;
    TelasPrincipal telas;
    telas.filhas[ItemMenu::GerarXml] = [&]() -> QWidget* {
        tela = new TelaDeTeste(fechamentos);
        tela->recusar = true;
        return tela;
    };
    telas.filhas[ItemMenu::Entidades] = [] { return new QWidget; };
    TFrmPrincipalMT8& j = janela(std::move(telas));
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);
    j.escolher(ItemMenu::GerarXml);
    QPointer<QWidget> guarda = tela;
    // The refusing screen is not replaced, so Entidades never opens, and Sair asks nothing while
    // that screen stays.
    j.escolher(ItemMenu::Entidades);
    j.Sair();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guarda);
    EXPECT_EQ(j.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(j.filhaAtiva()->widget(), guarda.data());
    EXPECT_TRUE(mensagens.messages().isEmpty()) << "no question while a screen stays";
    // Reset so the window and its screen can be closed when the test ends.
    tela->recusar = false;
}

TEST_F(Inicio, EndingOnASignalClosesTheScreensAndTheConnection)
{
    port::RecordingMessageService mensagens;
    int fechamentos = 0;
    TelaDeTeste* tela = nullptr;
    TelasPrincipal telas;
    telas.filhas[ItemMenu::GerarXml] = [&]() -> QWidget* {
        tela = new TelaDeTeste(fechamentos);
        return tela;
    };
    TFrmPrincipalMT8& j = janela(std::move(telas));
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);
    j.escolher(ItemMenu::GerarXml);
    ASSERT_TRUE(m_dm->conectado());

    // A screen that refuses keeps the program open, connection and all.
    tela->recusar = true;
    // encerrar first asks the screen to close, and a refusal leaves the window, the connection and
    // the termination count untouched.
    j.encerrar();
    EXPECT_EQ(fechamentos, 1);
    EXPECT_TRUE(j.isVisible());
    EXPECT_TRUE(m_dm->conectado());
    EXPECT_EQ(m_terminacoes, 0);

    // Once it agrees, its close step runs, the connection closes and the program ends, without
    // the question of "Sair".
    tela->recusar = false;
    // After consent, the second call counts a second close and ends the program through the
    // termination step once, without the Sair question.
    j.encerrar();
    EXPECT_EQ(fechamentos, 2);
    EXPECT_TRUE(j.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(j.isVisible());
    EXPECT_FALSE(m_dm->conectado());
    EXPECT_EQ(m_terminacoes, 1);
    EXPECT_TRUE(mensagens.messages().isEmpty());
}

TEST_F(Inicio, SairConfirmedClosesTheConnection)
{
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);
    ASSERT_TRUE(m_dm->conectado());
    // Yes confirms the Sair question, which hides the window and closes the data module's
    // connection.
    mensagens.queueAnswer(port::MsgButton::Yes);
    j.Sair();
    EXPECT_FALSE(j.isVisible());
    EXPECT_FALSE(m_dm->conectado());
}

TEST_F(Inicio, EveryCaptionOfTheGroupBarFitsItsButton)
{
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);
    for (const char* grupo : {"RzGroup1", "RzGroup2", "RzGroup3"}) {
        j.findChild<QPushButton*>(QString::fromLatin1(grupo))->click();
        // Each group is opened and its pending layout requests are processed, so the buttons have
        // their final widths before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* itens = j.findChild<QWidget*>(QString::fromLatin1(grupo) + QStringLiteral("Itens"));
        const QList<QToolButton*> botoes = itens->findChildren<QToolButton*>();
        ASSERT_FALSE(botoes.isEmpty());
        for (const QToolButton* botao : botoes) {
            SCOPED_TRACE(botao->text().toStdString());
            // The style sheet keeps 12 pixels on each side of the caption.
            EXPECT_LE(QFontMetrics(botao->font()).horizontalAdvance(botao->text()) + 2 * 12, botao->width());
            // Each button must also lie within its panel's rectangle.
            EXPECT_TRUE(itens->rect().contains(botao->geometry())) << "inside the panel";
        }
    }
}

TEST_F(Inicio, SairShowsAWhiteGlyphAndStaysReadableUnderTheMouse)
{
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    auto* sair = j.findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(sair, nullptr);
    EXPECT_EQ(sair->text(), QStringLiteral("Sair"));
    // The glyph is drawn in white on the black banner.
    EXPECT_GT(parteClara(sair->icon().pixmap(32, 32).toImage()), 0.9);
    // Under the mouse the button is painted on a dark background, never a light one.
    sair->setAttribute(Qt::WA_UnderMouse, true);
    // grab paints the button with the under-mouse flag set, and the flag is cleared right after so
    // the button returns to its normal state.
    const QImage sob = sair->grab().toImage();
    sair->setAttribute(Qt::WA_UnderMouse, false);
    // The pixel one in from the left edge, at mid-height, is read as the background colour.
    const QColor fundo = sob.pixelColor(1, sob.height() / 2);
    EXPECT_LT(fundo.lightness(), 128) << fundo.name().toStdString();
}

TEST_F(Inicio, ModuleWindowsCarryTheProgramsIcon)
{
    port::RecordingMessageService mensagens;
    TelasPrincipal telas;
    telas.filhas[ItemMenu::GerarXml] = [] { return new QWidget; };
    TFrmPrincipalMT8& j = janela(std::move(telas));
    ASSERT_EQ(j.FormShow(), FimInicio::Concluido);
    j.escolher(ItemMenu::GerarXml);
    // The icons are compared as 16×16 images, for both the main window and the active sub-window.
    const QImage programa = iconePrograma().pixmap(16, 16).toImage();
    EXPECT_EQ(j.windowIcon().pixmap(16, 16).toImage(), programa);
    EXPECT_EQ(j.filhaAtiva()->windowIcon().pixmap(16, 16).toImage(), programa);
}

TEST_F(Inicio, ALinkTheDesktopCannotOpenIsReported)
{
    port::RecordingMessageService mensagens;
    TFrmPrincipalMT8& j = janela();
    QStringList pedidos;
    bool abre = false;
    // setAbrirEndereco replaces the desktop opener: the lambda records each address and returns
    // abre, so with abre false every address fails to open.
    j.setAbrirEndereco([&](const QUrl& url) {
        pedidos.append(url.toString());
        return abre;
    });
    // Choosing SiteAplic requests one address and clicking Label5 another, so two failures give
    // two warnings, each naming its own address in order.
    j.escolher(ItemMenu::SiteAplic);
    QTest::mouseClick(j.findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    ASSERT_EQ(pedidos.size(), 2);
    ASSERT_EQ(mensagens.messages().size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const port::Message& m = mensagens.messages()[i];
        EXPECT_EQ(m.text, QStringLiteral("Não foi possível abrir o endereço \"") + pedidos[i] +
                              QStringLiteral("\".\rVerifique se há um navegador de internet instalado."));
        EXPECT_EQ(m.icon, port::MsgIcon::Warning);
    }
    EXPECT_TRUE(pedidos[0].contains(QStringLiteral("tce.mt.gov.br")));

    // An opened page says nothing.
    abre = true;
    mensagens.clear();
    // With abre true, two more requests are made and no message appears.
    j.escolher(ItemMenu::SiteAplic);
    QTest::mouseClick(j.findChild<QLabel*>(QStringLiteral("Label4")), Qt::LeftButton);
    EXPECT_EQ(pedidos.size(), 4);
    EXPECT_TRUE(mensagens.messages().isEmpty());
}

} // namespace
