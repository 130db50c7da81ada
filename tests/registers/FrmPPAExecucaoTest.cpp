/*
 * Tests drive TFrmPPAExecucao over a database seeded by this fixture's SQL script and check the
 * XML data packet the form keeps at f.arquivo(). The file is read back either as exact bytes,
 * compared with golden files or earlier snapshots, or as rows flattened by linhas. A
 * RecordingMessageService records every message and hands out queued answers to the form's
 * questions. Each test calls FormShow first and then escolher, which sets the entity and then the
 * period; the period is what starts the computation. One file holds the rows of every entity and
 * period, while CdsPPA only shows the chosen pair.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ModuloComBanco.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/FrmPPAExecucao.h"
#include "support/Golden.h"

using registers::TFrmPPAExecucao;

namespace {

class PPAExecucao : public coretest::ModuloComBanco<PPAExecucao> {
public:
    // Public static constexpr, so the path can be read through the fixture type without an
    // instance.
    static constexpr const char* kScript = "tests/registers/ppa_execucao_data.sql";

protected:
    static QByteArray bytes(const QString& caminho)
    {
        QFile f(caminho);
        // A file that cannot be opened yields an empty array, so comparisons never throw; a
        // missing file and an empty file compare the same.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's rows as "entity period action financial physical".
    static QStringList linhas(const QString& caminho)
    {
        // Fields are joined in a fixed order and each value goes through QVariant::toString, which
        // uses the C locale; a physical target typed as "37,5" therefore reads back as "37.5".
        const data::ClientDataSet c = data::loadPacket(caminho);
        QStringList r;
        for (int i = 0; i < c.recordCount(); ++i) {
            const data::RecordView v = c.recordAt(i);
            r << QStringList{v.value(QStringLiteral("Empresa")).toString(),
                             v.value(QStringLiteral("PPA_Competencia")).toString(),
                             v.value(QStringLiteral("PRAT_Numero")).toString(),
                             v.value(QStringLiteral("PPAEX_PercMetaFinanceira")).toString(),
                             v.value(QStringLiteral("PPAEX_PercMetaFisica")).toString()}
                     .join(QLatin1Char(' '));
        }
        return r;
    }
    // The form shown, the entity typed and a period chosen.
    void escolher(TFrmPPAExecucao& f, const QString& entidade, int periodo)
    {
        f.EdEntidade()->setText(entidade);
        f.CbPeriodo()->setCurrentIndex(periodo);
        // Called directly because QComboBox emits no change signal when the index is already the
        // chosen one; choosing period 0 twice must still run the computation.
        f.mudarPeriodo(periodo);
    }
};

// No entity is typed, so choosing a period only asks for one and writes no rows.
TEST_F(PPAExecucao, PeriodBeforeTheEntityAsksForItAndComputesNothing)
{
    port::RecordingMessageService msgs;
    TFrmPPAExecucao f(*m_dm);
    f.FormShow();
    f.CbPeriodo()->setCurrentIndex(0);
    f.mudarPeriodo(0);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Escolha a Entidade!")});
    EXPECT_TRUE(linhas(f.arquivo()).isEmpty());
}

TEST_F(PPAExecucao, AprilComputesUpToItsLastDayOnceAndKeepsTheStoredRows)
{
    port::RecordingMessageService msgs;
    TFrmPPAExecucao f(*m_dm);
    // The file must not exist yet, so the first golden comparison checks the empty packet that
    // FormShow itself creates.
    ASSERT_FALSE(QFile::exists(f.arquivo()));
    f.FormShow();
    testsupport::expectGoldenBytes(bytes(f.arquivo()),
                                   QStringLiteral("tests/golden/registers/PPAExecucaoVazio.XML"));

    // Period index 0 maps to competence "04", as the expected rows show.
    escolher(f, QStringLiteral("1"), 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
    // 2500 of 10000 liquidated by 30.04 (the 1000 of May left out); the action without a
    // 2019 target gets 0; the programme outside the plan is left out.
    EXPECT_EQ(linhas(f.arquivo()),
              (QStringList{QStringLiteral("1 04 2001 25 0"), QStringLiteral("1 04 2002 0 0")}));
    EXPECT_EQ(f.CdsPPA().recordCount(), 2);
    // The entity and period columns are hidden because the view always holds a single pair.
    EXPECT_TRUE(f.Grade()->isColumnHidden(0)); // one entity and period at a time
    EXPECT_FALSE(f.Grade()->isColumnHidden(1));
    // Stored values are shown in Brazilian format, with a dot for thousands and a comma for
    // decimals.
    EXPECT_EQ(f.campo(QStringLiteral("PPA_VALOR"))->text(), QStringLiteral("10.000,00"));
    EXPECT_EQ(f.campo(QStringLiteral("PPA_META"))->text(), QStringLiteral("40,00"));
    const QByteArray abril = bytes(f.arquivo());
    testsupport::expectGoldenBytes(abril, QStringLiteral("tests/golden/registers/PPAExecucaoAbril.XML"));

    // A later liquidation dated inside April is added, but choosing the same pair again leaves the
    // file byte for byte the same. Rows are computed once and then kept.
    executarSql(QStringLiteral("INSERT INTO VIEWLIQ (PKEMP, DATAE, VADEM) VALUES (701, '2019-04-10', 4000)"));
    escolher(f, QStringLiteral("1"), 0);
    EXPECT_EQ(bytes(f.arquivo()), abril);
    EXPECT_EQ(f.CdsPPA().recordCount(), 2);

    // Another entity and period see none of these rows; entity 2 has no plan.
    escolher(f, QStringLiteral("2"), 0);
    // Entity 2 gets no rows, and the file keeps the rows of entity 1.
    EXPECT_EQ(f.CdsPPA().recordCount(), 0);
    escolher(f, QStringLiteral("1"), 1);
    EXPECT_EQ(f.CdsPPA().recordCount(), 2);
    // Period 1 adds its own two rows for entity 1, so the file now holds 4 rows covering two
    // periods.
    EXPECT_EQ(linhas(f.arquivo()).size(), 4);
}

TEST_F(PPAExecucao, ConfirmarKeepsTheEditedPercentagesAndRefazerEmptiesTheWholeFile)
{
    port::RecordingMessageService msgs;
    TFrmPPAExecucao f(*m_dm);
    f.FormShow();
    // Periods 2 and 0 are both computed, so the file holds 4 rows before the edit.
    escolher(f, QStringLiteral("1"), 2);
    escolher(f, QStringLiteral("1"), 0);
    f.alterar();
    ASSERT_TRUE(f.emEdicao());
    // In edit mode the close button turns into a cancel button and Refazer is locked. After
    // confirmar both return to their normal state.
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Cancela&r"));
    EXPECT_FALSE(f.CkRefazer()->isEnabled());
    f.campo(QStringLiteral("PPAEX_PercMetaFisica"))->setText(QStringLiteral("37,5"));
    f.confirmar();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Gravação efetuada com Sucesso!")});
    EXPECT_FALSE(f.emEdicao());
    EXPECT_EQ(f.EdEntidade()->text(), QStringLiteral("1"));
    EXPECT_EQ(f.CbPeriodo()->currentIndex(), 0);
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Fecha&r"));
    EXPECT_FALSE(f.CkRefazer()->isEnabled());
    // Only the edited row changes, and the rows of the other period are kept.
    EXPECT_TRUE(linhas(f.arquivo()).contains(QStringLiteral("1 04 2001 25 37.5")));
    EXPECT_EQ(linhas(f.arquivo()).size(), 4);

    // Refazer answered No keeps everything; Sim empties every entity and period first.
    msgs.clear();
    // A second form over the same file; Refazer is checked before any period is chosen.
    TFrmPPAExecucao g(*m_dm);
    g.FormShow();
    g.CkRefazer()->setChecked(true);
    msgs.queueAnswer(port::MsgButton::No);
    escolher(g, QStringLiteral("1"), 0);
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages()[0].text,
              QStringLiteral("Deseja Realmente Eliminar \"TODOS\" os Registros deste XML?"));
    // The wipe question defaults to No, unlike the delete question in the next test, which
    // defaults to Yes.
    EXPECT_EQ(msgs.messages()[0].defaultButton, port::MsgButton::No);
    EXPECT_EQ(msgs.messages()[0].yesText, QStringLiteral("&Sim"));
    EXPECT_EQ(linhas(g.arquivo()).size(), 4);
    msgs.queueAnswer(port::MsgButton::Yes);
    // Answering Sim empties every entity and period, then recomputes only the chosen pair. The
    // 37.5 edit is lost and the other period's rows are gone, leaving 2 rows.
    escolher(g, QStringLiteral("1"), 0);
    EXPECT_EQ(linhas(g.arquivo()),
              (QStringList{QStringLiteral("1 04 2001 25 0"), QStringLiteral("1 04 2002 0 0")}));
}

TEST_F(PPAExecucao, ExcluirAsksAndSavesAtOnceAndWithoutRowsSaysSo)
{
    port::RecordingMessageService msgs;
    TFrmPPAExecucao f(*m_dm);
    f.FormShow();
    // With nothing loaded, both excluir and alterar only show a message and ask no question.
    f.excluir();
    f.alterar();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Não existem registros para excluir!!!"),
                                         QStringLiteral("Não existem registros para alterar!!!")}));
    escolher(f, QStringLiteral("1"), 0);
    msgs.clear();
    msgs.queueAnswer(port::MsgButton::No);
    f.excluir();
    EXPECT_EQ(linhas(f.arquivo()).size(), 2);
    msgs.queueAnswer(port::MsgButton::Yes);
    // Yes deletes the current row, the first one with action 2001, and rewrites the file at once
    // without confirmar.
    f.excluir();
    ASSERT_EQ(msgs.messages().size(), 2);
    EXPECT_EQ(msgs.messages()[1].text, QStringLiteral("Confirma Excluir registro indicado ?"));
    EXPECT_EQ(msgs.messages()[1].defaultButton, port::MsgButton::Yes);
    EXPECT_EQ(linhas(f.arquivo()), QStringList{QStringLiteral("1 04 2002 0 0")});
}

TEST_F(PPAExecucao, AFileThatCannotBeWrittenIsReportedAndTheEditStaysInMemory)
{
    port::RecordingMessageService msgs;
    TFrmPPAExecucao f(*m_dm);
    f.FormShow();
    escolher(f, QStringLiteral("1"), 0);
    // A folder in the file's place: the rename over it fails.
    ASSERT_TRUE(QFile::remove(f.arquivo()));
    // A directory now sits where the file was, so saving over that path fails.
    ASSERT_TRUE(QDir().mkdir(f.arquivo()));
    f.alterar();
    f.campo(QStringLiteral("PPAEX_PercMetaFisica"))->setText(QStringLiteral("10"));
    f.confirmar();
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages()[0].caption, QStringLiteral("Erro"));
    EXPECT_TRUE(msgs.messages()[0].text.startsWith(QStringLiteral("Não foi possível gravar o arquivo ") +
                                                   f.arquivo()));
    // The failed save keeps the typed value in the dataset, and the directory is left in place.
    EXPECT_EQ(f.CdsPPA().value(QStringLiteral("PPAEX_PercMetaFisica")).toDouble(), 10.0);
    EXPECT_TRUE(QFileInfo(f.arquivo()).isDir());
}

} // namespace

namespace {

TEST_F(PPAExecucao, AFileThatIsNoPacketIsLeftAsItIsAndNothingIsComputed)
{
    port::RecordingMessageService msgs;
    TFrmPPAExecucao f(*m_dm);
    f.FormShow();
    QFile arquivo(f.arquivo());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Bytes that do not form a data packet.
    arquivo.write("não é um pacote");
    arquivo.close();
    escolher(f, QStringLiteral("1"), 0);
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages()[0].text, QStringLiteral("O arquivo ") + f.arquivo() +
                                           QStringLiteral(" não é um pacote de dados válido."));
    // The invalid file is reported once and kept unchanged; no rows are computed over it.
    EXPECT_EQ(bytes(f.arquivo()), QByteArray("não é um pacote"));
    EXPECT_EQ(f.CdsPPA().recordCount(), 0);
}

TEST_F(PPAExecucao, ValuesAreTakenAsTypedAndUntouchedOnesKeepTheirDecimals)
{
    port::RecordingMessageService msgs;
    TFrmPPAExecucao f(*m_dm);
    f.FormShow();
    QTest::keyClicks(f.EdEntidade(), QStringLiteral("1x"));
    // The entity edit rejects the letter and keeps only the digit.
    EXPECT_EQ(f.EdEntidade()->text(), QStringLiteral("1"));
    escolher(f, QStringLiteral("1"), 0);
    // A computed percentage with more decimals than the field shows.
    f.CdsPPA().first();
    const QString acao = f.CdsPPA().value(QStringLiteral("PRAT_Numero")).toString();
    f.CdsPPA().edit();
    // The value is set through the dataset, bypassing the edit, to get more decimals than the
    // field can show.
    f.CdsPPA().setValue(QStringLiteral("PPAEX_PercMetaFinanceira"), 100.0 / 3);
    f.CdsPPA().post();
    const QByteArray antes = bytes(f.arquivo());

    f.alterar();
    QLineEdit* fisica = f.campo(QStringLiteral("PPAEX_PercMetaFisica"));
    fisica->clear();
    QTest::keyClicks(fisica, QStringLiteral("12a,5"));
    // The percentage edit drops the letter and keeps the comma decimal.
    EXPECT_EQ(fisica->text(), QStringLiteral("12,5"));
    // A text the edit did not judge is refused, and nothing is written.
    f.campo(QStringLiteral("PPA_META"))->setText(QStringLiteral("4o,00"));
    msgs.clear();
    f.confirmar();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Número inválido favor redigitá-lo!")});
    EXPECT_TRUE(f.emEdicao());
    // A refused confirm keeps edit mode and writes nothing.
    EXPECT_EQ(bytes(f.arquivo()), antes);

    f.campo(QStringLiteral("PPA_META"))->setText(QStringLiteral("40,00"));
    msgs.clear();
    f.confirmar();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Gravação efetuada com Sucesso!")});
    data::ClientDataSet gravado = data::loadPacket(f.arquivo());
    ASSERT_TRUE(gravado.locate(QStringLiteral("PRAT_Numero"), acao));
    // The untouched value keeps its full precision and is not rounded to the decimals the field
    // displays.
    EXPECT_DOUBLE_EQ(gravado.value(QStringLiteral("PPAEX_PercMetaFinanceira")).toDouble(), 100.0 / 3);
    EXPECT_DOUBLE_EQ(gravado.value(QStringLiteral("PPAEX_PercMetaFisica")).toDouble(), 12.5);
}

} // namespace
