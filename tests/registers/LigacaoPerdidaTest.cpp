// The windows that save the rows of a grid in one apply, on the module's database through a
// server: a link a firewall forgot while the save's statement waited on the server is told as the
// lost link it is, naming the server (never the window's text for a refused row, which names a
// cause that is not the cause), and nothing is stored; the next save stores the row once; a row the
// database refuses for a reason of its own still shows the window's own text. A link forgotten
// while the module stood idle is replaced without a word: the window opened again lists its rows
// and saves once.

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTableView>

#include "Base.h"
#include "HarnessRegistro.h"
#include "ServidorDoTeste.h"
#include "db/EngineTexts.h"
#include "core/TrataErros.h"
#include "port/MessageService.h"
#include "registers/FrmAlteraGrade.h"
#include "registers/FrmLdoRisco.h"
#include "registers/FrmRequisicaoEmpenho.h"
#include "support/FirebirdServer.h"
#include "support/SocketsVigiados.h"

using namespace registers;
using registrostest::escolherRequisicao;

namespace {

class LigacaoPerdida : public coretest::ModuloComBanco<LigacaoPerdida> {
public:
    static constexpr const char* kScript = "tests/registers/tribunal_colunas_data.sql";

protected:
    void SetUp() override
    {
        ModuloComBanco::SetUp();
        ASSERT_FALSE(coretest::servidorDosTestes().isEmpty())
            << "the server tests need the Firebird server that scripts/test starts";
        m_raiz = QFileInfo(m_instalacao->banco()).path() + QStringLiteral("/..");
        m_raiz = QDir(m_raiz).canonicalPath();
        coretest::instalarNoServidor(m_instalacao->pastaPrograma(), m_raiz, m_rede.server());
        m_outro.emplace(m_raiz);
    }
    void TearDown() override
    {
        m_rede.letGo();
        m_outro.reset();
        m_dm.reset();
    }

    coretest::EsperasCurtas m_esperas;
    testsupport::TcpRelay m_rede{3050};
    QString m_raiz;
    std::optional<coretest::OutroNoServidor> m_outro;
};

// One window: how it is opened and its row typed, how Confirmar is pressed, what it tells for a
// refused row and for a save, and the row's stored value.
struct Janela {
    const char* nome;
    std::function<std::unique_ptr<QDialog>(core::TDM&)> abrir;
    std::function<bool(QDialog&)> confirmar; // the row typed (again where the window needs it), Confirmar
    QString recusa;                          // the window's own text for a refused row
    QString linha;                           // its first line, before a cause
    QString gravado;                         // its text for a save
    QString tabela;
    QString chave;     // WHERE of the row
    QString coluna;    // the column typed
    QString valor;     // what it then holds
    QString doOutro;   // what another clerk stores there meanwhile
    std::function<int(QDialog&)> listadas; // the rows the window lists
};

std::vector<Janela> janelas()
{
    const QString erroGravar = QStringLiteral("Erro ao Gravar o Registro!!!");
    const QString alteracao = QStringLiteral("Erro ao Efetuar a Alteração!!!");
    return {
        {"24.00",
         [](core::TDM& dm) {
             auto f = std::make_unique<FrmRequisicaoEmpenho>(dm);
             f->FormShow();
             return std::unique_ptr<QDialog>(std::move(f));
         },
         [](QDialog& d) {
             auto& f = static_cast<FrmRequisicaoEmpenho&>(d);
             escolherRequisicao(f, QStringLiteral("000901/19"));
             f.EdAnoEmp()->setText(QStringLiteral("2019"));
             f.EdNemPg()->setText(QStringLiteral("501"));
             f.EdPkEmp()->setText(QStringLiteral("99101"));
             return f.BtnConfirmaClick();
         },
         erroGravar + QStringLiteral("\rNão permitido a gravação do registro! Verifique a data de bloqueio de "
                                     "lançamentos retroativos !"),
         erroGravar, QStringLiteral("Registro Gravado com Sucesso!!!"), QStringLiteral("REQUI"),
         QStringLiteral("ID_REQUI = 9901"), QStringLiteral("PKEMP_REQUI"), QStringLiteral("99101"),
         QStringLiteral("99102"),
         [](QDialog& d) { return static_cast<FrmRequisicaoEmpenho&>(d).CdsRequi().recordCount(); }},
        {"07.00",
         [](core::TDM& dm) {
             auto f = std::make_unique<FrmAlteraGrade>(dm, descritorUnidOrc());
             f->FormShow();
             return std::unique_ptr<QDialog>(std::move(f));
         },
         [](QDialog& d) {
             auto& f = static_cast<FrmAlteraGrade&>(d);
             // After a refusal the window is still editing, with the typed value pending.
             if (!f.emEdicao()) {
                 for (int i = 0; i < f.cds().recordCount(); ++i)
                     if (f.cds().recordAt(i).value(QStringLiteral("CODLO")).toString() == u"T9010")
                         f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(i, 0));
                 f.BtnAlteraClick();
                 f.cds().setValue(QStringLiteral("LEI_NUMERO"), db::Value(std::int64_t(77)));
             }
             return f.BtnConfirmaClick();
         },
         alteracao, alteracao, QStringLiteral("Alteração efetuada com Sucesso!!!"), QStringLiteral("TABUNIDADE"),
         QStringLiteral("CODLO = 'T9010'"), QStringLiteral("LEI_NUMERO"), QStringLiteral("77"), QStringLiteral("78"),
         [](QDialog& d) { return static_cast<FrmAlteraGrade&>(d).cds().recordCount(); }},
    };
}

TEST_F(LigacaoPerdida, ALinkLostDuringTheSaveIsToldAsSuchAndTheNextSaveStoresTheRowOnce)
{
    m_outro->executar(QStringLiteral("CREATE EXCEPTION E_TRAVA_TESTE 'Lancamentos travados nesta data'"));
    for (const Janela& j : janelas()) {
        SCOPED_TRACE(j.nome);
        const QString armazenado =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(j.coluna, j.tabela, j.chave);
        const QString antes = m_outro->valor(armazenado);
        ASSERT_NE(antes, j.valor);
        port::RecordingMessageService msgs;
        std::unique_ptr<QDialog> f = j.abrir(*m_dm);

        // Another program holds the row: the save's statement waits on it, and meanwhile the
        // network forgets the link.
        m_outro->prender(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3").arg(j.tabela, j.coluna, j.chave));
        msgs.clear();
        {
            const coretest::EsquecerDuranteChamada esquecer(m_rede);
            EXPECT_FALSE(j.confirmar(*f));
        }
        ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join(u'|').toStdString();
        const QString dito = msgs.texts().front();
        EXPECT_TRUE(dito.startsWith(j.linha + QStringLiteral("\r\r"))) << dito.toStdString();
        EXPECT_TRUE(dito.contains(u'"' + m_rede.server() + u'"')) << dito.toStdString();
        EXPECT_FALSE(dito.contains(QStringLiteral("bloqueio"))) << dito.toStdString();
        EXPECT_FALSE(dito.contains(db::engine::kServerStoppedAnswering)) << dito.toStdString();
        // The other program saves its change (the same values): the statement of the forgotten
        // link, which the server still runs, meets it and changes nothing.
        m_outro->salvar();
        EXPECT_EQ(m_outro->valor(armazenado), antes);

        // The next save stores the row, once.
        msgs.clear();
        EXPECT_TRUE(j.confirmar(*f)) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(msgs.texts(), QStringList{j.gravado});
        EXPECT_EQ(m_outro->valor(armazenado), j.valor);

        // A refusal of the database's own (a lock of retroactive entries): the window's own text.
        m_outro->executar(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3").arg(j.tabela, j.coluna, j.chave));
        f = j.abrir(*m_dm);
        m_outro->executar(QStringLiteral("CREATE TRIGGER TRAVA_%1 FOR %1 ACTIVE BEFORE UPDATE POSITION 90 AS "
                                         "BEGIN EXCEPTION E_TRAVA_TESTE; END")
                              .arg(j.tabela));
        msgs.clear();
        EXPECT_FALSE(j.confirmar(*f));
        EXPECT_EQ(msgs.texts(), QStringList{j.recusa});
        EXPECT_EQ(m_outro->valor(armazenado), QStringLiteral("<null>"));
        m_outro->executar(QStringLiteral("DROP TRIGGER TRAVA_") + j.tabela);
    }
}

// Another clerk changes the row and saves 1.5 s after the clerk pressed Confirmar (Firebird answers
// "deadlock / update conflicts with concurrent update"): told as the row in use by another user
// under the window's first line, never as the window's text for a refused row; the program goes on
// and the other clerk's value stays. The next save says the row changed; typed again in the window
// opened anew, the clerk's value is stored once.
TEST_F(LigacaoPerdida, ARowAnotherClerkChangedMeanwhileIsToldAsSuchAndTheNextSaveStoresItOnce)
{
    for (const Janela& j : janelas()) {
        SCOPED_TRACE(j.nome);
        const QString armazenado = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(j.coluna, j.tabela, j.chave);
        port::RecordingMessageService msgs;
        std::unique_ptr<QDialog> f = j.abrir(*m_dm);

        m_outro->prender(QStringLiteral("UPDATE %1 SET %2 = %4 WHERE %3").arg(j.tabela, j.coluna, j.chave, j.doOutro));
        std::thread outroSalva([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            m_outro->salvar();
        });
        msgs.clear();
        const bool gravou = j.confirmar(*f);
        outroSalva.join();
        EXPECT_FALSE(gravou);
        ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join(u'|').toStdString();
        const QString dito = msgs.texts().front();
        EXPECT_EQ(dito, j.linha + QStringLiteral("\r\rAcesso ao registro foi negado.\r\rO mesmo esta em uso por "
                                                 "outro usuário.\r\rVerifique, ou tente mais tarde."));
        EXPECT_EQ(m_outro->valor(armazenado), j.doOutro);

        // The window's copy of the row is the one before the other clerk's change: the next save
        // finds the row changed and says so, storing nothing over the other clerk's value.
        msgs.clear();
        EXPECT_FALSE(j.confirmar(*f));
        EXPECT_EQ(msgs.texts(), QStringList{j.linha + QStringLiteral("\r\r") + core::registroAlterado()});
        EXPECT_EQ(m_outro->valor(armazenado), j.doOutro);

        // As the message says: the window opened again shows the row as it is, and the change typed
        // again is stored once.
        f = j.abrir(*m_dm);
        msgs.clear();
        EXPECT_TRUE(j.confirmar(*f)) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(msgs.texts(), QStringList{j.gravado});
        EXPECT_EQ(m_outro->valor(armazenado), j.valor);
    }
}


// The module's database on a server of the test's own in each of Firebird 3's modes, reached
// through a relay that can forget its links, with short waits.
class LigacaoOciosa : public coretest::ModuloComBanco<LigacaoOciosa>,
                      public ::testing::WithParamInterface<testsupport::FirebirdServer::Mode> {
public:
    static constexpr const char* kScript = "tests/registers/tribunal_colunas_data.sql";

protected:
    void SetUp() override
    {
        ModuloComBanco::SetUp();
        m_raiz = QDir(QFileInfo(m_instalacao->banco()).path() + QStringLiteral("/..")).canonicalPath();
        coretest::instalarNoServidor(m_instalacao->pastaPrograma(), m_raiz, m_rede.server());
        m_outro.emplace(m_raiz, m_servidor.server());
    }
    void TearDown() override
    {
        m_outro.reset();
        m_dm.reset();
    }

    coretest::EsperasCurtas m_esperas;
    testsupport::FirebirdServer m_servidor{GetParam()};
    testsupport::TcpRelay m_rede{m_servidor.port()};
    QString m_raiz;
    std::optional<coretest::OutroNoServidor> m_outro;
};

// The clerk opens a window, goes to lunch, and a NAT forgets the module's link meanwhile (new
// connections pass); the system gave it up while nothing was out on it. The window opened again
// lists its rows without a word, and the row typed is stored once.
TEST_P(LigacaoOciosa, AWindowOpenedAgainAfterAnIdleLinkWasForgottenListsItsRowsAndSavesOnce)
{
    for (const Janela& j : janelas()) {
        SCOPED_TRACE(j.nome);
        const QString armazenado =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(j.coluna, j.tabela, j.chave);
        const QString vezes =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(j.tabela, j.coluna, j.valor);
        ASSERT_NE(m_outro->valor(armazenado), j.valor);
        port::RecordingMessageService msgs;
        const int listadas = j.listadas(*j.abrir(*m_dm));
        ASSERT_GT(listadas, 0);
        ASSERT_TRUE(testsupport::esquecidaEAbandonada(m_rede));

        msgs.clear();
        std::unique_ptr<QDialog> f = j.abrir(*m_dm);
        EXPECT_EQ(msgs.texts(), QStringList{});
        EXPECT_EQ(j.listadas(*f), listadas);
        EXPECT_TRUE(j.confirmar(*f)) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(msgs.texts(), QStringList{j.gravado});
        EXPECT_EQ(m_outro->valor(armazenado), j.valor);
        EXPECT_EQ(m_outro->valor(vezes), QStringLiteral("1"));
    }

    // A register window (13.00, the LDO's liabilities and risks), whose Incluir and Confirmar store
    // a new row.
    SCOPED_TRACE("13.00");
    QTemporaryDir tribunal;
    registrostest::gravarTabelaTribunal(tribunal.path(), "TIPO_PASSIVO_CONTINGENTE.XML", "TPC",
                                        {{1, "DEMANDAS JUDICIAIS"}, {2, "AVAIS"}});
    const QString riscos = QStringLiteral("SELECT COUNT(*) FROM VUVAD_LDORISCO");
    const int antes = m_outro->valor(riscos).toInt();
    auto abrirRiscos = [&] {
        auto f = std::make_unique<FrmLdoRisco>(*m_dm);
        f->pastaTribunal = tribunal.path() + u'/';
        f->FormShow();
        return f;
    };
    port::RecordingMessageService msgs;
    EXPECT_EQ(abrirRiscos()->cds().recordCount(), antes);
    ASSERT_TRUE(testsupport::esquecidaEAbandonada(m_rede));
    msgs.clear();
    const std::unique_ptr<FrmLdoRisco> f = abrirRiscos();
    EXPECT_EQ(msgs.texts(), QStringList{});
    EXPECT_EQ(f->cds().recordCount(), antes);
    f->incluir();
    EXPECT_TRUE(f->confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_EQ(m_outro->valor(riscos).toInt(), antes + 1);
}

INSTANTIATE_TEST_SUITE_P(ModosDoServidor, LigacaoOciosa,
                         ::testing::Values(testsupport::FirebirdServer::Mode::Super,
                                           testsupport::FirebirdServer::Mode::SuperClassic,
                                           testsupport::FirebirdServer::Mode::Classic),
                         [](const ::testing::TestParamInfo<testsupport::FirebirdServer::Mode>& info) {
                             return std::string(testsupport::FirebirdServer::name(info.param));
                         });

} // namespace
