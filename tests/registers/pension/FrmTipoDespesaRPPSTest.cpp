/*
 * Tests for the rule table that maps an expense classification, function and sub-function to a
 * pension-fund expense type code, and for the form TFrmTipoDespesaRPPS that applies those codes to
 * DESPES rows. The fixture's tipo helper reads what a row holds in the database, and chaves lists
 * what the form's dataset holds. Each form test creates a RecordingMessageService before the form.
 * The service records every message the form shows and answers its confirmations from a queue. The
 * test then calls FormShow (or show), drives BtnAtualizarClick or gravar, and checks both the
 * recorded texts and the stored rows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

#include "ModuloComBanco.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/pension/FrmTipoDespesaRPPS.h"

using namespace registers;

namespace {

class TipoDespesa : public coretest::ModuloComBanco<TipoDespesa> {
public:
    // Path of the SQL script with the test rows: the keys 900001 to 900006 and the entity codes 7
    // and 12345 used below come from it.
    static constexpr const char* kScript = "tests/registers/pension/tipo_despesa_data.sql";

protected:
    // Reads the stored type of one row; the assertions compare an unset column with the text
    // "<null>".
    QString tipo(int pkemp)
    {
        return valor(QStringLiteral("SELECT TIPO_DESPESA_RPPS FROM DESPES WHERE PKEMP = %1").arg(pkemp));
    }
    // Walks the form's dataset from first to eof, so afterwards its cursor stands past the last
    // row; keys come in the dataset's own order.
    QList<int> chaves(TFrmTipoDespesaRPPS& f)
    {
        QList<int> r;
        for (f.cds().first(); !f.cds().eof(); f.cds().next())
            r << int(f.cds().value(QStringLiteral("PKEMP")).toInt());
        return r;
    }
};

TEST(RegrasTipoRpps, TheLaterMatchingRuleWins)
{
    struct Caso {
        const char* catec;
        const char* funcao;
        const char* subfuncao;
        int codigo; // 0 = no rule
    };
    const Caso casos[] = {
        {"3.1.90.01.01", "09", "272", 1},  {"3.1.90.03.01", "09", "272", 2},
        {"3.1.90.05.01", "09", "272", 3},  {"3.3.90.39.11", "09", "122", 8},
        {"3.1.90.01.01", "09", "122", 4},  {"3.1.90.11.02", "09", "272", 0},
        {"3.3.90.39.01", "09", "122", 6},  {"3.3.90.36.01", "09", "272", 6},
        {"3.3.90.35.03", "09", "272", 7},  {"3.3.90.35.02", "09", "272", 0},
        {"3.1.90.11.01", "99", "997", 10}, {"3.3.90.39.01", "99", "997", 9},
        {"3.1.90.11.99", "09", "272", 10}, {"3.1.90.11.02", "99", "998", 0},
        {"3.3.90.30.01", "98", "997", 0},  {"3.1.90.0", "09", "272", 0},
    };
    for (const Caso& c : casos) {
        const std::optional<int> codigo = tipoPadraoRpps(
            QString::fromLatin1(c.catec), QString::fromLatin1(c.funcao), QString::fromLatin1(c.subfuncao));
        // The failure message names the case, so the failing row can be found in the table.
        EXPECT_EQ(codigo.value_or(0), c.codigo) << c.catec << " " << c.funcao << "." << c.subfuncao;
    }
    // Element 3.1.90.11 lists 31 sub-elements for code 10.
    EXPECT_EQ(regrasTipoRpps().back().prefixos.size(), 31u);
}

// FormShow loads only the unclassified rows of pension-fund entities, with no entity selected.
// Declining the confirmation writes nothing. Accepting it stores a code wherever a rule matches,
// hides the progress bar and reloads the data. Row 900003 stays null because no rule matches it,
// and 900006 stays null because it was never loaded.
TEST_F(TipoDespesa, UpdateClassifiesTheEmptyRowsOfPensionFundsAndSaves)
{
    port::RecordingMessageService msgs;
    TFrmTipoDespesaRPPS f(*m_dm);
    f.FormShow();
    EXPECT_EQ(chaves(f), (QList<int>{900001, 900002, 900003, 900004, 900005})); // entity 1 is no fund
    EXPECT_EQ(f.ComboTipoENT()->currentIndex(), -1);
    EXPECT_TRUE(f.ComboTipoENT()->isEnabled());

    // The queued answer is what the form's confirmation question receives; after No,
    // BtnAtualizarClick returns false.
    msgs.queueAnswer(port::MsgButton::No);
    EXPECT_FALSE(f.BtnAtualizarClick());
    EXPECT_EQ(tipo(900001), QStringLiteral("<null>"));

    // Drops the texts of the declined run, so the list below holds only this run's three messages,
    // in order.
    msgs.clear();
    msgs.queueAnswer(port::MsgButton::Yes);
    EXPECT_TRUE(f.BtnAtualizarClick());
    EXPECT_EQ(
        msgs.texts(),
        (QStringList{QStringLiteral("Atualizar Tipos da Despesa do RPPS!\rConfirma início do processo ?"),
                     QStringLiteral("Salvo com sucesso!"), QStringLiteral("Processo Efetuado !")}));
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Information);
    // isVisibleTo measures against the form, which works even though the form was never shown on
    // screen.
    EXPECT_FALSE(f.p1()->isVisibleTo(&f));
    const std::pair<int, const char*> esperados[] = {{900001, "8"}, {900002, "4"}, {900003, "<null>"},
                                                     {900004, "0"}, {900005, "2"}, {900006, "<null>"}};
    for (const auto& [pkemp, codigo] : esperados)
        EXPECT_EQ(tipo(pkemp), QString::fromLatin1(codigo)) << pkemp;
    EXPECT_EQ(f.cds().changeCount(), 0); // reloaded after the save
}

// Each combo item keeps the entity code as item data, and the code in the text is padded to at
// least four digits. Items are therefore located with findData rather than by position. Picking
// one filters the dataset to that entity, and both the update and the reload after it keep that
// filter.
TEST_F(TipoDespesa, TheEntityFilterUsesTheCodeKeptWithTheItem)
{
    port::RecordingMessageService msgs;
    TFrmTipoDespesaRPPS f(*m_dm);
    f.FormShow();
    QComboBox* combo = f.ComboTipoENT();
    EXPECT_EQ(combo->itemText(combo->findData(7)), QStringLiteral("0007 - INSTITUTO DE PREVIDÊNCIA"));
    const int cinco = combo->findData(12345);
    // Stops the test here, so setCurrentIndex is never called with -1 when the item is missing.
    ASSERT_GE(cinco, 0);
    EXPECT_EQ(combo->itemText(cinco), QStringLiteral("12345 - FUNDO PREVIDENCIÁRIO"));
    combo->setCurrentIndex(cinco);
    EXPECT_EQ(chaves(f), QList<int>{900005});

    msgs.queueAnswer(port::MsgButton::Yes);
    EXPECT_TRUE(f.BtnAtualizarClick());
    EXPECT_EQ(tipo(900005), QStringLiteral("2"));
    EXPECT_EQ(tipo(900001), QStringLiteral("<null>")); // another entity's row is left alone
    EXPECT_EQ(chaves(f), QList<int>{900005});          // the reload keeps the filter
}

// show() is needed so the grid can open a real editor. The type cell of the third row (key 900003)
// is editable while column 0 is not. A value typed into the open editor, never committed, must
// reach the database through gravar. The count query checks that the row's other columns are
// unchanged.
TEST_F(TipoDespesa, GravarStoresTheCellStillBeingEdited)
{
    port::RecordingMessageService msgs;
    TFrmTipoDespesaRPPS f(*m_dm);
    f.show();
    QTableView* grade = f.grade();
    const QModelIndex celula =
        grade->model()->index(2, f.cds().fieldIndex(QStringLiteral("TIPO_DESPESA_RPPS")));
    ASSERT_TRUE(grade->model()->flags(celula) & Qt::ItemIsEditable);
    EXPECT_FALSE(grade->model()->flags(grade->model()->index(2, 0)) & Qt::ItemIsEditable);
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    // Looks for the delegate's combo editor among the grid's children; the ASSERT stops the test
    // if edit opened none.
    auto* editor = grade->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    editor->setEditText(QStringLiteral("5"));
    EXPECT_TRUE(f.gravar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(tipo(900003), QStringLiteral("5"));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT COUNT(*) FROM DESPES WHERE PKEMP = 900003 AND NEMPG = 3 AND VADEM = 300")),
              QStringLiteral("1"));
    // Closes the window opened by show().
    f.close();
}

// The CHECK constraint refuses the code 4, which the rules give to 900002, so applying the changes
// fails partway through. No success message may appear and the progress bar stays visible. Rows on
// both sides of the refused one stay null in the database. The dataset keeps its pending changes
// so they can be corrected and saved again.
TEST_F(TipoDespesa, ARefusedApplyRollsBackAndStops)
{
    executarSql(
        QStringLiteral("ALTER TABLE DESPES ADD CONSTRAINT CK_TESTE_TIPO CHECK (TIPO_DESPESA_RPPS <> '4')"));
    port::RecordingMessageService msgs;
    TFrmTipoDespesaRPPS f(*m_dm);
    f.FormShow();
    msgs.queueAnswer(port::MsgButton::Yes);
    EXPECT_FALSE(f.BtnAtualizarClick());
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Erro ao Gravar o Registro!")));
    EXPECT_FALSE(msgs.texts().contains(QStringLiteral("Processo Efetuado !")));
    EXPECT_FALSE(msgs.texts().contains(QStringLiteral("Salvo com sucesso!")));
    EXPECT_TRUE(f.p1()->isVisibleTo(&f));
    EXPECT_EQ(tipo(900001), QStringLiteral("<null>")); // rolled back with the refused row
    EXPECT_EQ(tipo(900005), QStringLiteral("<null>"));
    EXPECT_GT(f.cds().changeCount(), 0); // the grid keeps the values to correct and save again
}

} // namespace
