// A register window of a module whose database is on a Firebird server of the test's own, while the
// server's administrator shuts the database down and opens it again, and the module's start when
// the server refuses the program's password: each action shows one box, in Portuguese, naming the
// cause; nothing is half stored, and after gfix -online the same window and a new one save again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "BaseRegistrosDiversos.h"
#include "core/BaseDados.h"
#include "port/MessageService.h"
#include "core/uAppException.h"
#include "registers/FrmLdoRisco.h"
#include "support/FirebirdServer.h"
#include "support/TcpRelay.h"

using namespace registers;

namespace {

// Confirmar pressed with the mouse, as a clerk does: what the program then tells.
QStringList aoConfirmar(FrmLdoRisco& janela, port::RecordingMessageService& mensagens)
{
    mensagens.clear();
    QTest::mouseClick(janela.BtnConfirma(), Qt::LeftButton);
    return mensagens.texts();
}

class AdministradorServidor : public registrostest::BaseRegistrosDiversos {
protected:
    void SetUp() override
    {
        registrostest::BaseRegistrosDiversos::SetUp();
        m_senha = qEnvironmentVariable("ZUNDREL_FB_PASSWORD");
        ASSERT_FALSE(m_senha.isEmpty()) << "ZUNDREL_FB_PASSWORD is not set";
        m_dm.reset();
        m_dm = moduloComSenha(m_senha);
        m_banco = m_server.server() + u':' + m_instalacao->banco();
    }

    // The module of the installation, its database through the server, with the program's password
    // set in KORV.INI.
    std::unique_ptr<core::TDM> moduloComSenha(const QString& senha, QString servidor = {}, QString pasta = {})
    {
        if (servidor.isEmpty())
            servidor = m_server.server();
        if (pasta.isEmpty())
            pasta = QDir::cleanPath(m_instalacao->banco() + QStringLiteral("/../..")) + u'/';
        coretest::gravarIni(m_instalacao->pastaPrograma() + QStringLiteral("KORV.INI"),
                            QStringLiteral("[KORV]\nAno=2019\nServidor=") + servidor +
                                QStringLiteral("\nSO_Servidor=LINUX\nCaminho_Base_Dados=") + pasta +
                                QStringLiteral("\nDiretorio_Servidor=") + pasta +
                                QStringLiteral("\nSenhaBanco=") + senha + QStringLiteral("\nTERMINAL_SERVICES=N\n"));
        return std::make_unique<core::TDM>(m_instalacao->ambiente());
    }

    QString gfix(const QStringList& argumentos)
    {
        return testsupport::gfix(m_banco, QStringLiteral("QNBKORV8"), m_senha, argumentos);
    }

    // The rows of the window's table, read through the module's connection (the database file is the
    // server's: no other engine opens it meanwhile).
    QString riscos()
    {
        db::Transaction t(m_dm->Conexao(), db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM VUVAD_LDORISCO"));
        q.execute();
        return q.next() ? q.value(0).toString() : QString();
    }

    testsupport::FirebirdServer m_server{testsupport::FirebirdServer::Mode::Super};
    QString m_senha;
    QString m_banco;
};

TEST_F(AdministradorServidor, AShutdownIsToldOnceInPortugueseAndTheWindowSavesOnceItIsOpenAgain)
{
    port::RecordingMessageService mensagens;
    FrmLdoRisco janela(*m_dm);
    janela.pastaTribunal = pastaTribunal();
    janela.FormShow();
    const QString antes = riscos();
    const QString fechou = QStringLiteral("O administrador do servidor do Firebird \"") + m_server.server() +
                           QStringLiteral("\" fechou a base de dados ") + m_banco;
    ASSERT_EQ(gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")}),
              QString());

    // Confirmar on the window open since before the shutdown, then again while the database stays shut:
    // one box each, through the program's error handler.
    janela.incluir();
    for (int acao = 0; acao < 2; ++acao) {
        SCOPED_TRACE(acao);
        const QStringList ditos = aoConfirmar(janela, mensagens);
        ASSERT_EQ(ditos.size(), 1) << ditos.join(u'|').toStdString();
        const QString texto = ditos[0];
        EXPECT_TRUE(texto.contains(fechou)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Nada da operação interrompida foi gravado.")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Verifique a rede")));
        EXPECT_FALSE(texto.contains(QStringLiteral("shutdown"))) << texto.toStdString();
    }

    ASSERT_EQ(gfix({QStringLiteral("-online")}), QString());
    EXPECT_EQ(aoConfirmar(janela, mensagens), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_EQ(riscos().toInt(), antes.toInt() + 1);

    // A window opened now reads the row.
    FrmLdoRisco nova(*m_dm);
    nova.pastaTribunal = pastaTribunal();
    nova.FormShow();
    EXPECT_EQ(nova.cds().recordCount(), antes.toInt() + 1);
}

// The server out of reach when the window opens (its link cut, its port refusing): the window says
// so once and lists no rows. Once the server answers again, the clerk's next action (Incluir) reads
// the rows, and Confirmar stores the row once.
TEST_F(AdministradorServidor, AWindowOpenedWhileTheServerIsOutOfReachReadsItsRowsAtTheNextAction)
{
    auto rede = std::make_unique<testsupport::TcpRelay>(m_server.port());
    const std::uint16_t porta = rede->port();
    m_dm.reset();
    m_dm = moduloComSenha(m_senha, rede->server());
    const int antes = riscos().toInt();
    rede->cut();
    rede.reset();

    port::RecordingMessageService mensagens;
    FrmLdoRisco janela(*m_dm);
    janela.pastaTribunal = pastaTribunal();
    try {
        janela.FormShow();
    } catch (...) {
        core::tratarErro(std::current_exception());
    }
    ASSERT_EQ(mensagens.messages().size(), 1) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(janela.cds().recordCount(), 0);

    rede =
        std::make_unique<testsupport::TcpRelay>(m_server.port(), testsupport::TcpRelay::Family::Ipv4, porta);
    ASSERT_TRUE(rede->listening());
    mensagens.clear();
    janela.incluir();
    EXPECT_EQ(mensagens.texts(), QStringList{});
    QTest::mouseClick(janela.BtnConfirma(), Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_EQ(riscos().toInt(), antes + 1);
    EXPECT_EQ(janela.cds().recordCount(), antes + 1);
}

// The program's password refused at the start: the start's box names the user, the key of KORV.INI
// the password is taken from, and who must set it; no English.
TEST_F(AdministradorServidor, ARefusedLoginAtTheStartNamesTheUserAndWhereThePasswordComesFrom)
{
    port::RecordingMessageService mensagens;
    const std::unique_ptr<core::TDM> modulo = moduloComSenha(QStringLiteral("outra-senha"));
    EXPECT_FALSE(modulo->conectarOuAvisar());
    ASSERT_EQ(mensagens.messages().size(), 1);
    const QString texto = mensagens.messages()[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!\r\r"
                                                 "Não foi possível abrir a base de dados ") +
                                 m_banco + QStringLiteral("\rO servidor do Firebird \"") + m_server.server() +
                                 QStringLiteral("\" recusou o usuário \"QNBKORV8\" ou a senha")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("\"SenhaBanco\" da seção [KORV] do arquivo \"KORV.INI\"")));
    EXPECT_FALSE(texto.contains(QStringLiteral("password"))) << texto.toStdString();
}

// No English line reaches a box.
void semIngles(const QString& texto)
{
    for (const char* ingles : {"Unable", "network", "Failed", "I/O", "No such", "error", "connection", "shutdown",
                               "The Firebird", "The server"})
        EXPECT_FALSE(texto.contains(QLatin1StringView(ingles))) << ingles << ": " << texto.toStdString();
}

// A database not where KORV.INI says, as a wrong "Caminho_Base_Dados" at the first start or a file
// renamed on the server: the start's one box names the server, the path and the keys it comes from.
TEST_F(AdministradorServidor, ADatabaseNotWhereTheSettingsSayIsToldInPortugueseAtTheStart)
{
    port::RecordingMessageService mensagens;
    const std::unique_ptr<core::TDM> modulo = moduloComSenha(m_senha, {}, QStringLiteral("/nao/existe/"));
    EXPECT_FALSE(modulo->conectarOuAvisar());
    ASSERT_EQ(mensagens.messages().size(), 1);
    const QString texto = mensagens.messages()[0].text;
    const QString banco = m_server.server() + QStringLiteral(":/nao/existe/ARQ2019/KORV2019.FDB");
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!\r\r"
                                                 "Não foi possível abrir a base de dados ") +
                                 banco + QStringLiteral("\rO servidor do Firebird \"") + m_server.server() +
                                 QStringLiteral("\" não encontrou a base de dados \"/nao/existe/ARQ2019/KORV2019.FDB\"")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("\"Caminho_Base_Dados\" da seção [KORV] do arquivo \"KORV.INI\"")));
    semIngles(texto);

    // The file renamed on the server while the window's module is attached: a module started now.
    const QString arquivo = m_instalacao->banco();
    ASSERT_TRUE(QFile::rename(arquivo, arquivo + QStringLiteral(".movido")));
    mensagens.clear();
    const std::unique_ptr<core::TDM> outro = moduloComSenha(m_senha);
    EXPECT_FALSE(outro->conectarOuAvisar());
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_TRUE(mensagens.messages()[0].text.contains(QStringLiteral("não encontrou a base de dados")))
        << mensagens.messages()[0].text.toStdString();
    semIngles(mensagens.messages()[0].text);
    ASSERT_TRUE(QFile::rename(arquivo + QStringLiteral(".movido"), arquivo));
}

// The server stops (its port refuses) with a register window open: at the start, each Confirmar and
// once it is back, one box in Portuguese naming the server, no reattachment inside the box's handler
// (no second box); the row typed is stored once when the server answers again.
TEST_F(AdministradorServidor, AStoppedServerIsToldOnceInPortugueseAndTheRowIsStoredOnceItIsBack)
{
    port::RecordingMessageService mensagens;
    auto rede = std::make_unique<testsupport::TcpRelay>(m_server.port());
    const std::uint16_t porta = rede->port();
    const QString servidor = rede->server();
    m_dm = moduloComSenha(m_senha, servidor);
    FrmLdoRisco janela(*m_dm);
    janela.pastaTribunal = pastaTribunal();
    janela.FormShow();
    ASSERT_TRUE(mensagens.messages().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    const QString antes = riscos();
    janela.incluir();

    rede->cut();
    rede.reset();
    for (int acao = 0; acao < 2; ++acao) {
        SCOPED_TRACE(acao);
        const QStringList ditos = aoConfirmar(janela, mensagens);
        ASSERT_EQ(ditos.size(), 1) << ditos.join(u'|').toStdString();
        const QString texto = ditos[0];
        EXPECT_TRUE(texto.contains(u'"' + servidor + u'"')) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Erro ao Conectar"))) << texto.toStdString();
        semIngles(texto);
    }
    // The second action found the port refusing: told as a server that does not accept the connection.
    EXPECT_TRUE(mensagens.messages()[0].text.contains(QStringLiteral("não aceitou a conexão")))
        << mensagens.messages()[0].text.toStdString();

    // A module started meanwhile.
    mensagens.clear();
    const std::unique_ptr<core::TDM> outro = moduloComSenha(m_senha, servidor);
    EXPECT_FALSE(outro->conectarOuAvisar());
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_TRUE(mensagens.messages()[0].text.contains(QStringLiteral("\rO servidor do Firebird \"") + servidor +
                                                      QStringLiteral("\" não aceitou a conexão")))
        << mensagens.messages()[0].text.toStdString();
    semIngles(mensagens.messages()[0].text);

    // The server back at the same address: the next Confirmar stores the row once.
    rede = std::make_unique<testsupport::TcpRelay>(m_server.port(), testsupport::TcpRelay::Family::Ipv4, porta);
    ASSERT_TRUE(rede->listening());
    EXPECT_EQ(aoConfirmar(janela, mensagens), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_EQ(riscos().toInt(), antes.toInt() + 1);
}

} // namespace
