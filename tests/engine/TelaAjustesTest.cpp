/*
 * Drives the TFrmAjustes screen over a real TDM. SetUp builds a temporary installation: an ARQ2019
 * folder holding a copy of the fixture database, and a prog folder whose ini names the temporary
 * folder as the data path. It then opens TDM on that installation and inserts three CONDIA_TCE
 * lines. Tests choose combo items by object name, queue the answer to the screen's question on
 * m_mensagens, press confirm, and check the recorded messages, the SEQ_SAGRES numbers and the
 * entity lock.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/BaseDados.h"
#include "core/Configuracao.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/UAjustes.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

namespace {

using namespace engine;

// Creates the QApplication only if none exists yet. argc and argv are static because QApplication
// keeps referring to them for its whole lifetime.
void aplicacao()
{
    static int argc = 1;
    static char nome[] = "test_engine_ui";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: Qt's own globals are gone by the time static destructors run.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

class TelaAjustesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        aplicacao();
        ASSERT_TRUE(m_dir.isValid());
        const QString pastaDados = m_dir.filePath(QStringLiteral("ARQ2019")) + u'/';
        QDir().mkpath(pastaDados);
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        // The copy must succeed before the ini and TDM are set up on it.
        ASSERT_TRUE(QFile::copy(m_banco.path(), pastaDados + QStringLiteral("KORV2019.FDB")));
        m_ambiente.pastaPrograma = m_dir.filePath(QStringLiteral("prog")) + u'/';
        m_ambiente.separador = u'/';
        QFile ini(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini is written with CRLF line ends as Latin-1 bytes, and the data path ends in a
        // slash.
        ini.write(("[KORV]\r\nAno=2019\r\nCaminho_Base_Dados=" + m_dir.path() + "/\r\n").toLatin1());
        ini.close();
        // TDM is built only after the ini exists.
        m_dm = std::make_unique<core::TDM>(m_ambiente);
        // SEQUENCIA 1 and 2 of entity 1 balance each other under 10 and 11. SEQUENCIA 3 of entity
        // 2 also carries 11, and a run for entity 1 must not touch it.
        executar("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI, SEQ_SAGRES) "
                 "VALUES (1, 1, '2019-03-05', 10, '11111019901', 100, 0, 10)");
        executar("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI, SEQ_SAGRES) "
                 "VALUES (2, 1, '2019-03-05', 10, '11111019901', 0, 100, 11)");
        executar("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI, SEQ_SAGRES) "
                 "VALUES (3, 2, '2019-03-05', 10, '11111019901', 0, 100, 11)");
    }

    // Throws instead of returning null, so a renamed widget fails the test with its name rather
    // than crashing on a null pointer.
    template <typename T> static T* w(QWidget& tela, const char* nome)
    {
        T* widget = tela.findChild<T*>(QString::fromLatin1(nome));
        if (!widget)
            throw std::runtime_error(std::string("no widget ") + nome);
        return widget;
    }
    void executar(const char* sql) { m_dm->Conexao().executeImmediate(QString::fromUtf8(sql)); }
    QString valor(const QString& sql)
    {
        db::Transaction t(m_dm->Conexao(), db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        q.execute();
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QString seq(int s)
    {
        return valor(QStringLiteral("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA = %1").arg(s));
    }
    QString gerador()
    {
        return valor(QStringLiteral("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE"));
    }

    testsupport::FixtureDb m_banco{{QStringLiteral("tests/engine/dados_ajustes.sql")}};
    QTemporaryDir m_dir;
    core::Ambiente m_ambiente;
    // Declared after m_dir, so TDM is destroyed before the temporary folder holding its database.
    std::unique_ptr<core::TDM> m_dm;
    port::RecordingMessageService m_mensagens;
};

// The screen opens with no entity and no load type chosen and with January as the month. Load type
// 1 disables and clears the month; load type 2 enables it again at January.
TEST_F(TelaAjustesTest, OpensWithTheEntitiesAndTheStartingChoices)
{
    TFrmAjustes tela(*m_dm);
    tela.show();
    EXPECT_EQ(tela.windowTitle(), "Aplic - TCE MT");
    auto* entidades = w<QComboBox>(tela, "ComboTipoENT");
    ASSERT_GE(entidades->count(), 2);
    EXPECT_EQ(entidades->itemText(0),
              QString::fromUtf8("0001 - PREFEITURA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO"));
    EXPECT_EQ(entidades->currentIndex(), -1);
    EXPECT_EQ(w<QComboBox>(tela, "ComboTIPO")->currentIndex(), -1);
    EXPECT_EQ(w<QComboBox>(tela, "CbMes")->currentText(), "01 - JANEIRO");
    for (const auto& [nome, marcado] : {std::pair{"CkCon90", true},
                                        {"CkEvento5R006", false},
                                        {"CkIndep", false},
                                        {"CkDivergentes", true},
                                        {"CkInscricao", false},
                                        {"CkTipoContrato", false}}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(w<QCheckBox>(tela, nome)->isChecked(), marcado);
    }
    w<QComboBox>(tela, "ComboTIPO")->setCurrentIndex(1);
    EXPECT_FALSE(w<QComboBox>(tela, "CbMes")->isEnabled());
    EXPECT_EQ(w<QComboBox>(tela, "CbMes")->currentIndex(), -1);
    w<QComboBox>(tela, "ComboTIPO")->setCurrentIndex(2);
    EXPECT_TRUE(w<QComboBox>(tela, "CbMes")->isEnabled());
    EXPECT_EQ(w<QComboBox>(tela, "CbMes")->currentText(), "01 - JANEIRO");
}

TEST_F(TelaAjustesTest, MonthlyRecalculationOfTheChosenEntity)
{
    TFrmAjustes tela(*m_dm);
    tela.show();
    // Entity index 0, load type 2 and month index 2, which is March since the list starts at
    // January.
    w<QComboBox>(tela, "ComboTipoENT")->setCurrentIndex(0);
    w<QComboBox>(tela, "ComboTIPO")->setCurrentIndex(2);
    w<QComboBox>(tela, "CbMes")->setCurrentIndex(2);
    m_mensagens.queueAnswer(port::MsgButton::Yes);
    w<QPushButton>(tela, "btnConfirma")->click();
    // The first message is the confirmation question, which defaults to No, and the second is the
    // end notice.
    ASSERT_EQ(m_mensagens.messages().size(), 2) << m_mensagens.texts().join(u'\n').toStdString();
    const port::Message& pergunta = m_mensagens.messages()[0];
    EXPECT_EQ(pergunta.caption, "Atenção");
    EXPECT_EQ(pergunta.text, "Confirma o recálculo no período indicado ?");
    EXPECT_EQ(pergunta.defaultButton, port::MsgButton::No);
    EXPECT_EQ(m_mensagens.messages()[1].caption, "OK");
    EXPECT_EQ(m_mensagens.messages()[1].text, "Processamento Finalizado!");
    // Entity 1's pair is merged under a new number, while entity 2's line keeps 11.
    EXPECT_EQ(seq(1), seq(2));
    EXPECT_NE(seq(1), "10");
    EXPECT_EQ(seq(3), "11");
    EXPECT_EQ(valor(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")), "31/12/2019");
}

// Each case opens a fresh screen and calls BtnConfirmaClick directly. Entity index -1 means no
// entity is chosen. Load types 3 and 8 have no month.
TEST_F(TelaAjustesTest, NothingIsWrittenWithoutConfirmationEntityOrMonth)
{
    struct Caso {
        const char* nome;
        int tipo;
        int entidade;
        port::MsgButton resposta;
        const char* aviso; // nullptr: no message after the question
    };
    const Caso casos[] = {
        {"not confirmed", 2, 0, port::MsgButton::No, nullptr},
        {"no entity", 2, -1, port::MsgButton::Yes, "Escolha o Tipo de Entidade!"},
        {"load type without month", 3, 0, port::MsgButton::Yes,
         "Tipo de Geração sem Mês de Referência! Nenhum lançamento foi alterado."},
        {"last load type", 8, 0, port::MsgButton::Yes,
         "Tipo de Geração sem Mês de Referência! Nenhum lançamento foi alterado."},
    };
    const QString antes = gerador();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m_mensagens.clear();
        TFrmAjustes tela(*m_dm);
        tela.show();
        w<QComboBox>(tela, "ComboTIPO")->setCurrentIndex(c.tipo);
        w<QComboBox>(tela, "ComboTipoENT")->setCurrentIndex(c.entidade);
        m_mensagens.queueAnswer(c.resposta);
        tela.BtnConfirmaClick();
        // The question always comes first; an expected warning is the second and last message.
        ASSERT_EQ(m_mensagens.messages().size(), c.aviso ? 2 : 1);
        if (c.aviso) {
            EXPECT_EQ(m_mensagens.messages()[1].text, QString::fromUtf8(c.aviso));
            EXPECT_EQ(m_mensagens.messages()[1].icon, port::MsgIcon::Warning);
        }
        // Neither a number nor the generator may change in any case.
        EXPECT_EQ(seq(1), "10");
        EXPECT_EQ(gerador(), antes);
    }
}

TEST_F(TelaAjustesTest, AFailedStepIsReportedAndTheLockStays)
{
    // The trigger refuses any change of SEQ_SAGRES, so the first write of the run fails.
    executar("CREATE EXCEPTION E_FALHA_TESTE 'falha forçada'");
    executar("CREATE TRIGGER CONDIA_TCE_FALHA FOR CONDIA_TCE BEFORE UPDATE POSITION 5 AS BEGIN "
             "IF (NEW.SEQ_SAGRES IS DISTINCT FROM OLD.SEQ_SAGRES) THEN EXCEPTION E_FALHA_TESTE; END");
    TFrmAjustes tela(*m_dm);
    tela.show();
    w<QComboBox>(tela, "ComboTipoENT")->setCurrentIndex(0);
    w<QComboBox>(tela, "ComboTIPO")->setCurrentIndex(2);
    w<QComboBox>(tela, "CbMes")->setCurrentIndex(2);
    m_mensagens.queueAnswer(port::MsgButton::Yes);
    tela.BtnConfirmaClick();
    ASSERT_EQ(m_mensagens.messages().size(), 2) << m_mensagens.texts().join(u'\n').toStdString();
    // The failure is reported after the question with an error icon. SEQUENCIA 1 keeps 10 and the
    // lock stays.
    EXPECT_TRUE(m_mensagens.messages()[1].text.startsWith(
        "Erro(1) durante a geração do LANCAMENTO_CONTABIL_DIARIO_TCE ! Verifique!"))
        << m_mensagens.messages()[1].text.toStdString();
    EXPECT_EQ(m_mensagens.messages()[1].icon, port::MsgIcon::Error);
    EXPECT_EQ(seq(1), "10");
    EXPECT_EQ(valor(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")), "31/12/2019");
}

} // namespace
