/*
 * Drives TFrmGeral against a test database. Each test opens the form and finds widgets by object
 * name. It then clicks or types as a user would, and checks the widgets, the tables, the parameter
 * files and the messages the form showed. The tests cover the stored choices shown on opening, the
 * digits-only sequence edits, the monthly document sequence written by "Atualizar", every setting
 * written by "Confirma", a failed write-back that is reported, and the on-screen names of the
 * typed fields.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "InstalacaoTeste.h"
#include "ModuloComBanco.h"
#include "TestApp.h"
#include "controls/EDateEd.h"
#include "controls/EntradaCampo.h"
#include "core/BaseDados.h"
#include "core/Configuracao.h"
#include "core/TrataErros.h"
#include "core/UGeral.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

using namespace core;

namespace {

// Joins every sequence row of the document table into one string, rows separated by ';' and fields
// by '|', so one comparison checks both the values and the number of rows; one row reads e.g.
// "31|01|2019|25".
const QString kSeqDocumento = QStringLiteral(
    "SELECT LIST(IDPESSOA || '|' || MES || '|' || ANO || '|' || ULTSEQ, ';') FROM PR_SEQGERENCIA "
    "WHERE TABELA = 'PROCESSO_LICITATORIO_DOCUMENTO.XML'");

class FormGeral : public coretest::ModuloComBanco<FormGeral> {
public:
    // Path of the SQL data script, a static member of the class that is handed to ModuloComBanco
    // as its template argument.
    static constexpr const char* kScript = "tests/core/core_data.sql";

protected:
    void SetUp() override { ModuloComBanco::SetUp(); }

    // processEvents lets the events queued by show() run before any test reads widget state.
    void abrir()
    {
        m_form = std::make_unique<TFrmGeral>(*m_dm);
        m_form->show();
        QCoreApplication::processEvents();
    }

    // T defaults to QWidget for checks of enablement alone. A missing name records a non-fatal
    // failure naming the widget, and the function returns null.
    template <typename T = QWidget> T* w(const char* nome)
    {
        T* achado = m_form->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(achado, nullptr) << nome;
        return achado;
    }
    // Calls saidaDataReferencia directly instead of relying on a focus change; afterwards edSeq
    // holds the sequence found for that month.
    void referencia(const QDate& data)
    {
        w<controls::TEvDateEdit>("EdDtTemp")->setDateValue(data);
        m_form->saidaDataReferencia();
    }

    // The tests read the form's messages back from this recorder, both as plain texts and as whole
    // messages.
    port::RecordingMessageService m_mensagens;
    std::unique_ptr<TFrmGeral> m_form;
};

TEST_F(FormGeral, ShowsTheStoredChoices)
{
    abrir();
    EXPECT_TRUE(w<QRadioButton>("RadioGroup1_0")->isChecked());  // "M"
    EXPECT_FALSE(w<QRadioButton>("RadioGroup4_0")->isChecked()); // "N": no item
    EXPECT_FALSE(w<QRadioButton>("RadioGroup4_1")->isChecked());
    EXPECT_TRUE(w("cbMesRemanejamento")->isEnabled());
    // Enabled but with no month selected.
    EXPECT_EQ(w<QComboBox>("cbMesRemanejamento")->currentIndex(), -1);
    EXPECT_EQ(w<QComboBox>("ComboDataMov")->currentText(), QStringLiteral("Data Inicial do Exercicio Atual"));
    EXPECT_TRUE(w<QCheckBox>("CkContrato")->isChecked());
    EXPECT_EQ(w<QLineEdit>("EdContrato")->text(), QStringLiteral("4"));
    EXPECT_FALSE(w<QCheckBox>("CkContrato_Fiscal")->isChecked());
    EXPECT_FALSE(w("EdContrato_Fiscal")->isEnabled());

    // The second choice of the first group disables the month combo and its clear button.
    w<QRadioButton>("RadioGroup1_1")->click();
    EXPECT_FALSE(w("cbMesRemanejamento")->isEnabled());
    EXPECT_FALSE(w("btnLimpaRemanej")->isEnabled());
}

TEST_F(FormGeral, SequenceEditsAcceptDigitsOnly)
{
    abrir();
    for (const char* nome : {"edSeq", "EdContrato", "EdContrato_Acompanhamento"}) {
        SCOPED_TRACE(nome);
        auto* e = w<QLineEdit>(nome);
        // Enabled first, since some of these edits start disabled and a disabled edit takes no
        // keys; only the input filter is under test.
        e->setEnabled(true);
        e->clear();
        // The letter, the quote and the space are dropped, leaving "123".
        QTest::keyClicks(e, QStringLiteral("1a2'3 "));
        EXPECT_EQ(e->text(), QStringLiteral("123"));
    }
}

TEST_F(FormGeral, UpdateWritesTheBiddingDocumentSequence)
{
    abrir();
    referencia(QDate(2019, 2, 1));
    // There is no row for February 2019 yet, so the edit shows 0.
    EXPECT_EQ(w<QLineEdit>("edSeq")->text(), QStringLiteral("0"));
    w<QLineEdit>("edSeq")->setText(QStringLiteral("25"));
    w<QPushButton>("BtnAtualizar")->click();
    // No row before the reference date: one dated the day before.
    EXPECT_EQ(valor(kSeqDocumento), QStringLiteral("31|01|2019|25"));
    ASSERT_EQ(m_mensagens.texts(), QStringList{QStringLiteral(
                                       "Alteração da sequência do mês de referência efetuada com sucesso!")});

    // A later reference month finds that row, and "Atualizar" rewrites it.
    referencia(QDate(2019, 3, 1));
    EXPECT_EQ(w<QLineEdit>("edSeq")->text(), QStringLiteral("25"));
    w<QLineEdit>("edSeq")->setText(QStringLiteral("40"));
    w<QPushButton>("BtnAtualizar")->click();
    // The same single row is rewritten with 40; March adds no second row.
    EXPECT_EQ(valor(kSeqDocumento), QStringLiteral("31|01|2019|40"));
}

TEST_F(FormGeral, ConfirmWritesEverySetting)
{
    abrir();
    w<QLineEdit>("EdtAplic")->setText(QStringLiteral("/dados/aplic/"));
    w<QRadioButton>("RadioGroup1_1")->click();
    w<QRadioButton>("RadioGroup4_1")->click();
    w<QRadioButton>("RadioGroup3_0")->click();
    w<QComboBox>("cbMesRemanejamento")->setCurrentIndex(4); // kept though disabled
    w<QComboBox>("ComboDataMov")->setCurrentIndex(0);
    w<QCheckBox>("CkContrato")->setChecked(false);
    w<QCheckBox>("CkContrato_Fiscal")->setChecked(true);
    w<QLineEdit>("EdContrato_Fiscal")->setText(QStringLiteral("15"));
    w<QPushButton>("BtnConfirma")->click();

    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Alteração efetuada com Sucesso!!!")});
    const data::ClientDataSet pacote =
        data::loadPacket(m_instalacao->pastaPrograma() + QStringLiteral("PARAM_VUVAD_PCASP.XML"));
    EXPECT_EQ(pacote.value(QStringLiteral("LOCAL_APLIC")).toString(), QStringLiteral("/dados/aplic/"));
    // Five columns joined into one string, one character each. The last one is the remanejamento
    // month, kept although its combo was disabled.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT VUVAD_NIVELDETALHA || VUVAD_CONTRATO || VUVAD_NUMLIC || VUVAD_CONTA || "
                             "VUVAD_REMANEJAMENTO FROM CADCLI")),
        QStringLiteral("EDSC5"));
    // This setting is read back from the parameters file of the "D" path, not from CADCLI.
    EXPECT_EQ(ParametrosTcemt(CaminhoDB(QStringLiteral("D"), m_instalacao->ambiente())).dataMovDiario(),
              QStringLiteral("FINAL"));
    // For 2019 only the checked fiscal contract appears, with its value 15 for month 01.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(TABELA || '|' || IDPESSOA || '|' || MES || '|' || ULTSEQ, ';') "
                             "FROM PR_SEQGERENCIA WHERE ANO = '2019'")),
        QStringLiteral("Contrato_Fiscal.xml|1|01|15"));
}

TEST_F(FormGeral, AFailedApplyOfTheInstallationRecordIsReported)
{
    abrir();
    // Another user changes the installation record: the write-back finds no row as it was read.
    executarSql(QStringLiteral("UPDATE CADCLI SET CLNT3 = 'OUTRO'"));
    w<QRadioButton>("RadioGroup3_1")->click();
    w<QPushButton>("BtnConfirma")->click();
    // Exactly one message is shown, and it is not the success text.
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_NE(m_mensagens.messages()[0].text, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    // The column keeps its earlier value, so the confirmed change was not stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT VUVAD_NUMLIC FROM CADCLI")), QStringLiteral("N"));
}

} // namespace

TEST_F(FormGeral, EveryFieldOpenToTypingIsNamedByTheLabelOrTheChoiceBesideIt)
{
    abrir();
    const std::pair<const char*, QString> casos[] = {
        {"edSeq", QStringLiteral("Valor da Sequência Inicial Referente ao Mês")},
        {"EdDtTemp", QStringLiteral("Mês de Referência")},
        {"EdContrato", QStringLiteral("Contrato.xml")},
        {"EdContrato_Acompanhamento", QStringLiteral("Contrato_Acompanhamento.xml")},
    };
    // Each of the four edits is named by the text of the label or choice beside it.
    for (const auto& [nome, rotulo] : casos)
        EXPECT_EQ(controls::nomeNaTela(*w(nome)), rotulo) << nome;
    // Qt's own inner edits, whose names start with "qt_", are skipped.
    for (QLineEdit* e : m_form->findChildren<QLineEdit*>()) {
        if (!e->isReadOnly() && !e->objectName().startsWith(QStringLiteral("qt_"))) {
            // A name equal to the object name counts as no on-screen name found.
            EXPECT_NE(controls::nomeNaTela(*e), e->objectName());
        }
    }
}
