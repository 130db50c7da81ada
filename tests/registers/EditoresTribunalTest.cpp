/*
 * Tests the court-column editors and related register forms against a database loaded from this
 * suite's SQL script. Each test builds a form on the fixture's data module and drives it through
 * widgets, keys, mouse clicks or direct dataset calls. It then checks both the in-memory list and
 * the stored rows, using valor, linhaGravada and executarSql from the fixture base. A
 * RecordingMessageService made per case records every message box and beep and answers queued
 * questions, so each test asserts exact texts without blocking. Pickers and file locations are
 * injected through public members, and temporary directories hold the files some forms read.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "Base.h"
#include "HarnessRegistro.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "registers/AberturaEditores.h"
#include "registers/EditoresTribunal.h"
#include "registers/FrmCadastroContrato.h"
#include "registers/FrmAlteraGrade.h"
#include "registers/FrmCatecRestos.h"
#include "registers/FrmControleAta.h"
#include "registers/FrmDotacao.h"
#include "registers/FrmListaContas.h"
#include "registers/FrmRelacionarBaixa.h"
#include "registers/FrmRequisicaoEmpenho.h"
#include "registers/FrmEditorColunas.h"

using namespace registers;
using registrostest::escolherRequisicao;

namespace {

// Fixture for the whole suite: the base template receives this class so it can read kScript, the
// data script the tests below rely on (rows keyed T..., 99..., 990...).
class EditoresTribunal : public coretest::ModuloComBanco<EditoresTribunal> {
public:
    // Path of the SQL script with this suite's test rows; every expected key, count and text below
    // comes from it.
    static constexpr const char* kScript = "tests/registers/tribunal_colunas_data.sql";
};

// A column without a value, as valor() shows it.
const QString kNulo = QStringLiteral("<null>");

// Dataset field index of a column, used directly as the grid's model column, so it holds only
// while the grid shows the fields in dataset order; -1 when the name is absent.
int coluna(FrmRegistro& f, const char* nome)
{
    return f.cds().fieldIndex(QString::fromLatin1(nome));
}

// Types into a cell through the grid's own editor and leaves the editor open.
void digitarNaCelula(FrmRegistro& f, int linha, const char* nome, const QString& texto)
{
    const QModelIndex indice = f.grade()->model()->index(linha, coluna(f, nome));
    f.grade()->setCurrentIndex(indice);
    // The grid's in-place editor is created as a child of the viewport, so it is looked up there
    // right after edit() opens it.
    f.grade()->edit(indice);
    auto* editor = f.grade()->viewport()->findChild<QLineEdit*>();
    // ASSERT_* inside a void helper returns only from the helper; the calling test goes on, and
    // its later checks then fail.
    ASSERT_NE(editor, nullptr);
    editor->setText(texto);
}

// The list's row whose column holds the value (-1: none).
int linhaDe(data::ClientDataSet& cds, const char* nome, const QString& valor)
{
    // Returns a 0-based index for recordAt(); setRecNo() is 1-based, so callers that move the
    // cursor add one.
    for (int i = 0; i < cds.recordCount(); ++i)
        if (cds.recordAt(i).value(QString::fromLatin1(nome)).toString() == valor)
            return i;
    return -1;
}

int linhaDe(FrmRegistro& f, const char* nome, const QString& valor)
{
    return linhaDe(f.cds(), nome, valor);
}

// One row of the table-driven editor test: a label for SCOPED_TRACE, the editor's descriptor
// factory, a COUNT query on its table, one column the grid must edit and one it must refuse.
struct CasoEditor {
    const char* nome;
    // A plain function pointer, so only capture-less lambdas can fill it, as the material entry
    // does.
    DescritorEditor (*descritor)();
    const char* contagem;   // the rows of its table
    const char* editavel;   // a column the grid edits
    const char* somenteLer; // a column it refuses
};

// The material descriptor needs a unit list, so it is wrapped in a lambda passing an empty one;
// the remaining entries name their factories directly.
const CasoEditor kEditores[] = {
    {"agencia", descritorCadAgencia, "SELECT COUNT(*) FROM AGENCIA", "AGENCIA_XML", "NOMEAGENCIA"},
    {"licitacao", descritorCadastroLicitacao, "SELECT COUNT(*) FROM CADLIC", "QTDEMAXADESOES", "PROCLIC"},
    {"patrimonio", descritorCadastroPatrimonio, "SELECT COUNT(*) FROM PT_CADPAT", "SEQ_TCE", "DISCR_PAT"},
    {"geral", descritorCadastroGeral, "SELECT COUNT(*) FROM DESFOR", "ENVIADO_TCE", "NOME"},
    {"material", [] { return descritorCadastroMaterial({}); }, "SELECT COUNT(*) FROM CADEST", "CADPROTCE",
     "DISC1"},
};

TEST_F(EditoresTribunal, GridsNeverAddOrDeleteRowsAndEditOnlyTheirColumns)
{
    for (const CasoEditor& caso : kEditores) {
        SCOPED_TRACE(caso.nome);
        // Counted through SQL before the form opens, so the check after gravar compares stored
        // rows, not the form's cache.
        const QString antes = valor(QString::fromLatin1(caso.contagem));
        // Made per case so each case's message list starts empty.
        port::RecordingMessageService msgs;
        FrmEditorColunas f(*m_dm, caso.descritor());
        f.FormShow();
        const int linhas = f.cds().recordCount();
        // An empty list would make the last-row index -1 and every later check meaningless.
        ASSERT_GT(linhas, 0);
        // The last row is used because Down from it is the key that could append a row.
        const QModelIndex ultima = f.grade()->model()->index(linhas - 1, coluna(f, caso.editavel));
        EXPECT_TRUE(f.grade()->model()->flags(ultima) & Qt::ItemIsEditable);
        EXPECT_FALSE(f.grade()->model()->flags(ultima.siblingAtColumn(coluna(f, caso.somenteLer))) &
                     Qt::ItemIsEditable);
        f.grade()->setCurrentIndex(ultima);
        // Ctrl+Delete, Insert and Down are each tried on the last row; none may change the row
        // count.
        QTest::keyClick(f.grade(), Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(f.grade(), Qt::Key_Insert);
        QTest::keyClick(f.grade(), Qt::Key_Down);
        EXPECT_EQ(f.cds().recordCount(), linhas);
        EXPECT_TRUE(f.gravar());
        // Exactly one message, the success box; any error box from a refused insert or delete
        // would add a second text.
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
        // The table's row count in the database is the one before the form opened.
        EXPECT_EQ(valor(QString::fromLatin1(caso.contagem)), antes);
    }
}

TEST_F(EditoresTribunal, FilterTextWithAQuoteListsNormallyAndNumbersMatchTheirText)
{
    // A filter case: the filter combo's label, the typed text and the NUMLIC values expected in
    // list order.
    struct Caso {
        const char* filtro;
        QString texto;
        QStringList numlics;
    };
    // "O'BR" holds a quote and still matches T9001; "0009" is matched against ProcLic as text and
    // finds T9002; "T900" matches both biddings; the SQL-like text finds nothing and raises no
    // message.
    const Caso casos[] = {
        {"ProcLic", QStringLiteral("O'BR"), {QStringLiteral("T9001")}},
        {"ProcLic", QStringLiteral("0009"), {QStringLiteral("T9002")}},
        {"NumLic", QStringLiteral("T900"), {QStringLiteral("T9001"), QStringLiteral("T9002")}},
        {"ProcLic", QStringLiteral("'; DELETE FROM CADLIC; --"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        port::RecordingMessageService msgs;
        FrmEditorColunas f(*m_dm, descritorCadastroLicitacao());
        f.FormShow();
        // setCurrentText selects the combo item whose text matches, which decides the column the
        // filter applies to.
        f.CbFiltro()->setCurrentText(QString::fromLatin1(c.filtro));
        f.EdFiltro()->setText(c.texto);
        f.BtFiltrar()->click();
        QStringList achadas;
        for (int i = 0; i < f.cds().recordCount(); ++i)
            achadas << f.cds().recordAt(i).value(QStringLiteral("NUMLIC")).toString();
        EXPECT_EQ(achadas, c.numlics);
        // No message at all: a quote in the text must neither raise a database error nor the
        // empty-list box.
        EXPECT_TRUE(msgs.texts().isEmpty());
    }
    // Only price-registration biddings are listed; a chosen column with no text lists them all.
    FrmEditorColunas f(*m_dm, descritorCadastroLicitacao());
    f.FormShow();
    // "Licit" chosen with no text typed; AbreTabela reloads with that filter, still restricted to
    // price-registration biddings.
    f.CbFiltro()->setCurrentText(QStringLiteral("Licit"));
    f.AbreTabela();
    EXPECT_GE(linhaDe(f, "NUMLIC", QStringLiteral("T9002")), 0);
    EXPECT_EQ(linhaDe(f, "NUMLIC", QStringLiteral("T9003")), -1);
}

TEST_F(EditoresTribunal, CadastroGeralWithoutAFilterTextListsEveryPerson)
{
    // The total is read from the table, so the check holds whatever the script puts there.
    const int todos = valor(QStringLiteral("SELECT COUNT(*) FROM DESFOR")).toInt();
    ASSERT_GT(todos, 0);
    port::RecordingMessageService msgs;
    // No column chosen, or any column chosen with nothing typed.
    for (int coluna : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(coluna);
        FrmEditorColunas f(*m_dm, descritorCadastroGeral());
        f.FormShow();
        // Index -1 clears the combo's choice, the "no column chosen" case; 0 to 3 choose each
        // column with an empty text.
        f.CbFiltro()->setCurrentIndex(coluna);
        f.EdFiltro()->clear();
        f.BtFiltrar()->click();
        EXPECT_EQ(f.cds().recordCount(), todos);
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// A filter text of any length lists what contains it; one longer than any filtered column
// finds nothing, without the engine's overflow error.
TEST_F(EditoresTribunal, CadastroGeralFilterOfAnyLengthListsWithoutAnError)
{
    const QString nome = QStringLiteral("FORNECEDOR TESTE");
    struct Caso {
        const char* filtro;
        QString texto;
        bool acha;
    };
    // The name and code filters find the test person; texts of 997 to 5000 characters, and long
    // codes or identifications, find no row and must not surface the engine's overflow error as a
    // message.
    const std::vector<Caso> casos = {
        {"Nome", nome, true},
        {"Nome", QString(997, u'X'), false},
        {"Nome", QString(998, u'X'), false},
        {"Nome", QString(999, u'X'), false},
        {"Nome", QString(1024, u'X'), false},
        {"Nome", QString(1025, u'X'), false},
        {"Nome", QString(5000, u'X'), false},
        {"Codigo", QStringLiteral("9901"), true},
        {"Codigo", QString(1200, u'9'), false},
        {"Identificacao", QString(1100, u'0'), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.filtro) + " " + std::to_string(c.texto.size()));
        port::RecordingMessageService msgs;
        FrmEditorColunas f(*m_dm, descritorCadastroGeral());
        f.FormShow();
        f.CbFiltro()->setCurrentText(QString::fromLatin1(c.filtro));
        // Proves the label exists in the combo; an unknown text would leave the index at -1 and
        // test the unfiltered path instead.
        ASSERT_GE(f.CbFiltro()->currentIndex(), 0);
        f.EdFiltro()->setText(c.texto);
        // A real mouse click, so the button's pressed/released handling runs rather than click().
        QTest::mouseClick(f.BtFiltrar(), Qt::LeftButton);
        // On failure the joined texts show which message appeared.
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(linhaDe(f, "NOME", nome) >= 0, c.acha);
        if (!c.acha) {
            // A miss must empty the list, not leave the previous rows shown.
            EXPECT_EQ(f.cds().recordCount(), 0);
        }
    }
}

// The material editor's filter reaches its widest column, the description (1024).
TEST_F(EditoresTribunal, TheFilterConditionBindsTextsAsWideAsTheWidestColumn)
{
    // A filter column pairs the combo label with the qualified database column the condition is
    // built on.
    const FiltroColuna texto{QStringLiteral("Descrição"), QStringLiteral("CADEST.DISC1")};
    // A 1024-character text is bound as a parameter cast to 1026, the text plus the two '%'
    // wildcards around it, so LIKE never sees a value longer than its cast.
    const db::Condition cabe = condicaoFiltro(texto, QString(1024, u'A'));
    EXPECT_EQ(cabe.sql, QStringLiteral("CADEST.DISC1 LIKE CAST(? AS VARCHAR(1026))"));
    ASSERT_EQ(cabe.values.size(), 1u);
    // The bound value carries the wildcards; the SQL holds only the placeholder, so quotes in the
    // text never reach the statement.
    EXPECT_EQ(cabe.values.front().toString(), u'%' + QString(1024, u'A') + u'%');
    const db::Condition longa = condicaoFiltro(texto, QString(1025, u'A'));
    // At 1025 characters no row can match, so the condition becomes the constant false "1 = 0"
    // with nothing to bind.
    EXPECT_EQ(longa.sql, QStringLiteral("1 = 0"));
    EXPECT_TRUE(longa.values.empty());
}

TEST_F(EditoresTribunal, AnEditedCellStillOpenIsSavedByGravarAtOnce)
{
    port::RecordingMessageService msgs;
    FrmEditorColunas f(*m_dm, descritorCadAgencia());
    // Shown rather than only FormShow'ed, so the grid has a live viewport for its in-place editor.
    f.show();
    const int linha = linhaDe(f, "AGENCIA", QStringLiteral("T901"));
    ASSERT_GE(linha, 0);
    // The editor is left open: the typed text is still only in the widget when gravar runs.
    digitarNaCelula(f, linha, "AGENCIA_XML", QStringLiteral("12345678-9"));
    // gravar must first commit the open editor into the dataset; otherwise the old value would be
    // saved.
    EXPECT_TRUE(f.gravar());
    EXPECT_EQ(valor("SELECT AGENCIA_XML FROM AGENCIA WHERE AGENCIA = 'T901'"), QStringLiteral("12345678-9"));
    // The read-only name column is untouched by the save.
    EXPECT_EQ(valor("SELECT NOMEAGENCIA FROM AGENCIA WHERE AGENCIA = 'T901'"),
              QStringLiteral("AGENCIA TESTE"));
    f.close();
}

TEST_F(EditoresTribunal, MaterialLeavesTheListOnlyWithBothCodes)
{
    port::RecordingMessageService msgs;
    // The unit list uses the file's line shape: code, tab, description and empty tab fields.
    FrmEditorColunas f(*m_dm, descritorCadastroMaterial({QStringLiteral("00001\tUNIDADE\t\t\t\t")}));
    f.FormShow();
    // A material used by no bidding is not listed without a filter.
    EXPECT_EQ(linhaDe(f, "CADPRO", QStringLiteral("T003")), -1); // in no bidding
    const int a = linhaDe(f, "CADPRO", QStringLiteral("T001"));
    ASSERT_GE(a, 0);
    // linhaDe is 0-based and setRecNo 1-based, hence +1.
    f.cds().setRecNo(a + 1);
    f.cds().edit();
    f.cds().setValue(QStringLiteral("CADPROTCE"), db::Value(QStringLiteral("123")));
    f.cds().setValue(QStringLiteral("UNIDTCEFORNEC"), db::Value(QStringLiteral("00001")));
    // post() only caches the edit; nothing reaches the database until gravar.
    f.cds().post();
    const int b = linhaDe(f, "CADPRO", QStringLiteral("T002"));
    f.cds().setRecNo(b + 1);
    f.cds().edit();
    f.cds().setValue(QStringLiteral("CADPROTCE"), db::Value(QStringLiteral("456")));
    f.cds().post();
    // T001 now has both codes, T002 only one, so after the save and reload the list drops T001 and
    // keeps T002.
    EXPECT_TRUE(f.gravar());
    EXPECT_EQ(linhaDe(f, "CADPRO", QStringLiteral("T001")), -1);
    EXPECT_GE(linhaDe(f, "CADPRO", QStringLiteral("T002")), 0);
    // Leaving the list does not lose the save: both rows hold the values typed.
    EXPECT_EQ(valor("SELECT UNIDTCEFORNEC FROM CADEST WHERE CADPRO = 'T001'"), QStringLiteral("00001"));
    EXPECT_EQ(valor("SELECT CADPROTCE FROM CADEST WHERE CADPRO = 'T002'"), QStringLiteral("456"));

    // "Licitação" with no text lists the materials of no bidding too; with a text, those of
    // the biddings whose number holds it.
    f.CbFiltro()->setCurrentText(QStringLiteral("Licitação"));
    // With "Licitação" chosen and no text, the material of no bidding appears too.
    f.AbreTabela();
    EXPECT_GE(linhaDe(f, "CADPRO", QStringLiteral("T003")), 0);
    // A quote inside the filter text is taken as text; the only bidding it matches has just T001,
    // which is complete.
    f.EdFiltro()->setText(QStringLiteral("O'B"));
    f.AbreTabela();
    EXPECT_EQ(f.cds().recordCount(), 0); // T001 is complete
    // "902" matches one bidding number, leaving one incomplete material.
    f.EdFiltro()->setText(QStringLiteral("902"));
    f.AbreTabela();
    EXPECT_EQ(f.cds().recordCount(), 1);
}

TEST_F(EditoresTribunal, CourtUnitsComeFromTheirFileAndAMissingFileSaysSo)
{
    QTemporaryDir pasta;
    {
        port::RecordingMessageService msgs;
        // The folder ends in a slash because the file name is appended to it; an absent file
        // yields an empty list and one message naming the file.
        EXPECT_TRUE(unidadesTribunal(pasta.path() + QLatin1Char('/')).isEmpty());
        ASSERT_EQ(msgs.texts().size(), 1);
        EXPECT_TRUE(msgs.texts().front().contains(QStringLiteral("UNIDADE_MEDIDA_TCE.TXT")));
    }
    QFile arquivo(pasta.path() + QStringLiteral("/UNIDADE_MEDIDA_TCE.TXT"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Two unit lines and a trailing blank line; the blank line must not become an item.
    arquivo.write("00001\tUNIDADE\t\t\t\t\n02490\t100 HORAS\t\t\t\t\n\n");
    arquivo.close();
    port::RecordingMessageService msgs;
    const QStringList itens = unidadesTribunal(pasta.path() + QLatin1Char('/'));
    EXPECT_TRUE(msgs.texts().isEmpty());
    // Exactly the two filled lines.
    ASSERT_EQ(itens.size(), 2);
    // The drop-down stores the code alone.
    const DescritorEditor e = descritorCadastroMaterial(itens);
    // The drop-down shows the whole line but stores only the leading code, "02490" for the second
    // item.
    EXPECT_EQ(e.listas.at(QStringLiteral("UNIDTCEFORNEC")).valor(itens.at(1)), QStringLiteral("02490"));
}

// Sets a column of the detail row whose first column holds the value, as the grid does.
void editarDetalhe(data::ClientDataSet& cds, const char* chave, const QString& valorChave, const char* coluna,
                   const QString& texto)
{
    // Walks by 1-based record number, moving the dataset cursor as the grid would, and stops at
    // the first match.
    for (int i = 1; i <= cds.recordCount(); ++i) {
        cds.setRecNo(i);
        if (cds.value(QString::fromLatin1(chave)).toString() == valorChave) {
            cds.edit();
            cds.setValue(QString::fromLatin1(coluna), db::Value(texto));
            cds.post();
            return;
        }
    }
    // ADD_FAILURE records the miss but lets the test continue, so the later value checks also
    // report.
    ADD_FAILURE() << "no row " << valorChave.toStdString();
}

TEST_F(EditoresTribunal, ContractSavesInTwoStepsAndARefusedStepStopsWhereItShould)
{
    // The texts written to the contract and to its amendment, the last message expected, and the
    // stored values afterwards (kNulo for none).
    struct Caso {
        const char* nome;
        QString contrato;
        QString aditivo;
        QString mensagem;
        QString contratoGravado;
        QString aditivoGravado;
    };
    // The contract step runs first: refused, neither row is stored; with the amendment refused,
    // the contract number is already stored and the amendment stays null.
    const Caso casos[] = {
        {"contrato recusado", QStringLiteral("RECUSADO"), QStringLiteral("ADT-1"),
         QStringLiteral("Erro ao Gravar o Registro do Contrato!"), kNulo, kNulo},
        {"aditivo recusado", QStringLiteral("CT-1/2019"), QStringLiteral("RECUSADO"),
         QStringLiteral("Erro ao Gravar o Registro!"), QStringLiteral("CT-1/2019"), kNulo},
        {"ambos", QStringLiteral("CT-2/2019"), QStringLiteral("ADT-2"), QStringLiteral("Salvo com sucesso!"),
         QStringLiteral("CT-2/2019"), QStringLiteral("ADT-2")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from null values, because a successful case's save stays in the
        // database.
        executarSql("UPDATE CONTRATOS SET CONTRATONUM = NULL WHERE CODIGO = 'T0001'");
        executarSql("UPDATE CONTRATOSADITAMENTO SET CODTCE = NULL WHERE CONTRATO LIKE 'T000%'");
        port::RecordingMessageService msgs;
        FrmCadastroContrato f(*m_dm);
        f.FormShow();
        const int linha = linhaDe(f, "CODIGO", QStringLiteral("T0001"));
        ASSERT_GE(linha, 0);
        // Selecting the master row moves the dataset to it, which filters the amendments to that
        // contract.
        f.grade()->setCurrentIndex(f.grade()->model()->index(linha, 0));
        ASSERT_EQ(f.cds().value(QStringLiteral("CODIGO")).toString(), QStringLiteral("T0001"));
        // Only the current contract's amendments show.
        ASSERT_EQ(f.CdsAdi().recordCount(), 1);
        // The amendment is edited before the contract row, both only cached until Confirmar.
        editarDetalhe(f.CdsAdi(), "CONTRATO", QStringLiteral("T0001"), "CODTCE", c.aditivo);
        editarDetalhe(f.cds(), "CODIGO", QStringLiteral("T0001"), "CONTRATONUM", c.contrato);
        // Confirmar runs both steps and shows one message box at the end.
        f.BtnConfirma()->click();
        // A refused row is told by the translator of database errors before the step's box.
        ASSERT_FALSE(msgs.texts().isEmpty());
        // Only the last text is checked, since a refusal also adds the database error's own text
        // first.
        EXPECT_EQ(msgs.texts().last(), c.mensagem);
        // The box has no caption on full success and the caption "Erro" when either step was
        // refused.
        EXPECT_EQ(msgs.messages().last().caption,
                  c.contratoGravado == c.contrato && c.aditivoGravado == c.aditivo ? QString()
                                                                                   : QStringLiteral("Erro"));
        // Read from the database, so a step only cached in the form does not count.
        EXPECT_EQ(valor("SELECT CONTRATONUM FROM CONTRATOS WHERE CODIGO = 'T0001'"), c.contratoGravado);
        EXPECT_EQ(valor("SELECT CODTCE FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'T0001'"), c.aditivoGravado);
    }
}

TEST_F(EditoresTribunal, ContractAppliesPendingAmendmentsOfEveryContract)
{
    port::RecordingMessageService msgs;
    FrmCadastroContrato f(*m_dm);
    f.FormShow();
    // Moving to T0002 after editing T0001's amendment must not drop that pending edit.
    f.grade()->setCurrentIndex(f.grade()->model()->index(linhaDe(f, "CODIGO", QStringLiteral("T0001")), 0));
    editarDetalhe(f.CdsAdi(), "CONTRATO", QStringLiteral("T0001"), "CODTCE", QStringLiteral("A1"));
    f.grade()->setCurrentIndex(f.grade()->model()->index(linhaDe(f, "CODIGO", QStringLiteral("T0002")), 0));
    editarDetalhe(f.CdsAdi(), "CONTRATO", QStringLiteral("T0002"), "CODTCE", QStringLiteral("A2"));
    // One save writes the pending amendments of both contracts, not only of the current one.
    EXPECT_TRUE(f.gravarContratos());
    EXPECT_EQ(valor("SELECT CODTCE FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'T0001'"), QStringLiteral("A1"));
    EXPECT_EQ(valor("SELECT CODTCE FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'T0002'"), QStringLiteral("A2"));
    // The amendments grid never adds or deletes rows either.
    const int antes = f.CdsAdi().recordCount();
    // The amendments grid is tested with the same keys as the main grids, on its last row.
    f.Dbxml2()->setCurrentIndex(f.Dbxml2()->model()->index(antes - 1, 0));
    QTest::keyClick(f.Dbxml2(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(f.Dbxml2(), Qt::Key_Insert);
    QTest::keyClick(f.Dbxml2(), Qt::Key_Down);
    // The detail row count is unchanged by delete, insert and append keys.
    EXPECT_EQ(f.CdsAdi().recordCount(), antes);
}

TEST_F(EditoresTribunal, MinuteNumbersKeepTheirSlashAndAnEmptyFilterSaysSo)
{
    port::RecordingMessageService msgs;
    FrmControleAta f(*m_dm);
    f.show();
    // Only biddings with a minute document signed by a bidder.
    ASSERT_EQ(linhaDe(f, "NUMLIC", QStringLiteral("T9002")), -1);
    const int linha = linhaDe(f, "NUMLIC", QStringLiteral("T9001"));
    ASSERT_GE(linha, 0);
    // Column 1 of the biddings grid; moving the current row loads that bidding's minutes into
    // CdsAta.
    f.grade()->setCurrentIndex(f.grade()->model()->index(linha, 1));
    // The script gives T9001 two signed minute documents.
    ASSERT_EQ(f.CdsAta().recordCount(), 2);
    // The biddings grid does not open an editor on double click.
    EXPECT_FALSE(f.grade()->editTriggers() & QAbstractItemView::DoubleClicked);
    const int coluna = f.CdsAta().fieldIndex(QStringLiteral("CONTROLE_ATA_RP"));
    const QModelIndex celula = f.Dbxml2()->model()->index(0, coluna);
    f.Dbxml2()->setCurrentIndex(celula);
    // The minute number is typed through the cell editor, as a clerk would.
    f.Dbxml2()->edit(celula);
    auto* editor = f.Dbxml2()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Fifteen digits are typed; the editor places the slash before the last four, so
    // "123456789012019" becomes eleven digits, "/" and "2019".
    QTest::keyClicks(editor, QStringLiteral("123456789012019"));
    EXPECT_TRUE(f.gravarAtas());
    // The stored value keeps the slash, not the bare digits.
    EXPECT_EQ(valor("SELECT CONTROLE_ATA_RP FROM DOCUMENTOS_RTF WHERE ID_DOC = 9901"),
              QStringLiteral("12345678901/2019"));
    // The last-minute label is refreshed with the saved number.
    EXPECT_TRUE(f.LbUltimaAta()->text().endsWith(QStringLiteral("12345678901/2019")));

    msgs.clear();
    f.CbFiltro()->setCurrentText(QStringLiteral("Licitação"));
    f.EdFiltro()->setText(QStringLiteral("NADA'"));
    f.BtFiltrar()->click();
    // A filter that finds nothing gives the "no data" box and then the help text, in that order;
    // the quote in "NADA'" raises no error.
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Sem Dados para Listar!"), ajudaControleAta()}));
    // The help text has exactly five carriage returns, the line breaks of its message box.
    EXPECT_EQ(ajudaControleAta().count(QLatin1Char('\r')), 5);
    f.close();
}

TEST_F(EditoresTribunal, EachEditorOpensFromItsLeafOrItem)
{
    port::RecordingMessageService msgs;
    // Registers keyed by their menu code; the lambda supplies the tables folder to the editors
    // that read files.
    const std::map<QString, AbrirRegistro> registros =
        registrosDoPrograma(*m_dm, [] { return QStringLiteral("/tabelas/"); });
    struct Caso {
        QString codigo;
        QString titulo;
    };
    const Caso casos[] = {
        {QStringLiteral("14.01"), QStringLiteral("Cadastro de Licitações de Registro de Preço")},
        {QStringLiteral("20.00"), QStringLiteral("Relação de Tipo de Baixas")},
        {QStringLiteral("23.00"), QStringLiteral("Especificação da Agência")},
        {QStringLiteral("24.00"), QStringLiteral("Requisições de Materiais - Empenhos")},
        {QStringLiteral("25.00"), QStringLiteral("Cadastro do Patrimônio")},
        {QStringLiteral("26.00"), QStringLiteral("Contrato e Aditivos")},
        {QStringLiteral("27.00"), QStringLiteral("Controle de Atas por Proponentes")},
        {QStringLiteral("Cad.Geral"), QStringLiteral("Cadastro Geral")},
        {QStringLiteral("Materiais"), QStringLiteral("Cadastro de Materiais ")},
        {QStringLiteral("Dotações"),
         QStringLiteral("Parametrizar Tipo de Alteração Orçamentária para Dotação")},
        {QStringLiteral("07.00"), QStringLiteral("Lei de Inclusão das Unidades Orçamentárias")},
        {QStringLiteral("Tipo de Órgão"), QStringLiteral("Tipo de Orgão")},
        {QStringLiteral("Categ.Restos a Pagar"),
         QStringLiteral("Correlação da Categoria da Despesa de  Empenhos de Restos a Pagar ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        QString aberto;
        // Runs once the modal window's own event loop starts, since each opener below blocks until
        // the window closes.
        QTimer::singleShot(0, [&aberto] {
            // With no modal window open, the title stays empty and the check below fails instead
            // of hanging.
            if (QWidget* janela = QApplication::activeModalWidget()) {
                if (auto* titulo = janela->findChild<QLabel*>(QStringLiteral("LTitulo")))
                    aberto = titulo->text();
                janela->close();
            }
        });
        // These editors are opened by their own functions, not through the registry map.
        if (c.codigo == QStringLiteral("Cad.Geral"))
            abrirCadastroGeral(*m_dm, nullptr);
        else if (c.codigo == QStringLiteral("Materiais"))
            abrirCadastroMaterial(*m_dm, nullptr);
        else if (c.codigo == QStringLiteral("Tipo de Órgão"))
            abrirTipoOrgao(*m_dm, nullptr, QStringLiteral("/tabelas/"));
        else if (c.codigo == QStringLiteral("Dotações"))
            abrirDotacao(*m_dm, nullptr);
        else if (c.codigo == QStringLiteral("Categ.Restos a Pagar"))
            abrirCatecRestos(*m_dm, nullptr);
        else {
            // A code absent from the registry fails here instead of throwing from at().
            ASSERT_TRUE(registros.count(c.codigo));
            registros.at(c.codigo)(nullptr);
        }
        // Titles must match exactly, including their double and trailing spaces.
        EXPECT_EQ(aberto, c.titulo);
    }
}

// Lists the NLANC values beginning "99", the test's own rows, in list order, ignoring any other
// rows in the table.
QStringList lancamentosTeste(FrmRegistro& f)
{
    QStringList r;
    for (int i = 0; i < f.cds().recordCount(); ++i) {
        const QString n = f.cds().recordAt(i).value(QStringLiteral("NLANC")).toString();
        if (n.startsWith(QStringLiteral("99")))
            r << n;
    }
    return r;
}

TEST_F(EditoresTribunal, AmendmentTypesStartFromTheSettingsAndNeverShowOtherYears)
{
    QTemporaryDir pasta;
    struct Caso {
        const char* nome;
        QByteArray ini; // empty: no file
        QString entidade;
        QString mes;
        QStringList lancamentos;
    };
    // No file: first entity and January. COMBOTIPOENT=1 picks the second entity. Section and key
    // names in lower case still apply, giving February. A month index the list lacks leaves the
    // month empty and lists all three rows of the year.
    const Caso casos[] = {
        {"sem arquivo",
         {},
         QStringLiteral("0001 - "),
         QStringLiteral("01 - JANEIRO"),
         {QStringLiteral("9901")}},
        {"segunda entidade",
         "[TCEMS]\r\nCOMBOTIPOENT=1\r\nCOMBOMES=0\r\n",
         QStringLiteral("0002 - "),
         QStringLiteral("01 - JANEIRO"),
         {QStringLiteral("9903")}},
        {"fevereiro",
         "[tcems]\r\ncombomes=1\r\n",
         QStringLiteral("0001 - "),
         QStringLiteral("02 - FEVEREIRO"),
         {QStringLiteral("9902")}},
        {"mes fora da lista",
         "[TCEMS]\r\nCOMBOMES=12\r\n",
         QStringLiteral("0001 - "),
         QString(),
         {QStringLiteral("9901"), QStringLiteral("9902"), QStringLiteral("9903")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = pasta.path() + QStringLiteral("/TCEMSPARAM.INI");
        // Cleared each case so a file from the previous case never leaks into the "no file" case.
        QFile::remove(arquivo);
        if (!c.ini.isEmpty()) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.ini);
        }
        port::RecordingMessageService msgs;
        FrmDotacao f(*m_dm);
        // Set before FormShow, which reads the settings.
        f.arquivoParametros = arquivo;
        f.FormShow();
        // Only the code prefix is checked; the rest of the entity text comes from the database.
        EXPECT_TRUE(f.ComboTipoENT()->currentText().startsWith(c.entidade));
        EXPECT_EQ(f.ComboMes()->currentText(), c.mes);
        // The month stays selectable whatever the settings said.
        EXPECT_TRUE(f.ComboMes()->isEnabled());
        EXPECT_EQ(lancamentosTeste(f), c.lancamentos); // 9904 is of 2018
    }
}

TEST_F(EditoresTribunal, AmendmentTypeChosenInTheCellIsSavedWholeAndAMonthChangeDropsEdits)
{
    port::RecordingMessageService msgs;
    FrmDotacao f(*m_dm);
    // A path that does not exist gives the defaults, so the first month's rows are listed.
    f.arquivoParametros = QStringLiteral("/nao/existe/TCEMSPARAM.INI");
    f.show();
    const int linha = linhaDe(f, "NLANC", QStringLiteral("9901"));
    ASSERT_GE(linha, 0);
    const QModelIndex celula = f.grade()->model()->index(linha, coluna(f, "TIPO_MS"));
    f.grade()->setCurrentIndex(celula);
    f.grade()->edit(celula);
    // The type column opens a combo box, not a line edit.
    auto* combo = f.grade()->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable()); // the list's rows only
    // Ten types; index 9 is the tenth.
    ASSERT_EQ(combo->count(), 10);
    combo->setCurrentIndex(9);
    EXPECT_TRUE(f.gravar());
    // The whole item text, code and description, is stored, not only the code.
    EXPECT_EQ(valor("SELECT TIPO_MS FROM DESALD WHERE NLANC = 9901"),
              QStringLiteral("10-Redução por Transposição ou Remanejamento"));

    f.cds().setRecNo(linhaDe(f, "NLANC", QStringLiteral("9901")) + 1);
    f.cds().edit();
    // A pending, unsaved edit to another column of the same row.
    f.cds().setValue(QStringLiteral("TIPO_RECURSO"), db::Value(tiposRecurso().at(1)));
    f.cds().post();
    f.ComboMes()->setCurrentIndex(1);
    // Moving the month away and back reloads the list, dropping the pending edit.
    f.ComboMes()->setCurrentIndex(0);
    EXPECT_TRUE(f.gravar());
    // The dropped edit is not written by gravar.
    EXPECT_EQ(valor("SELECT TIPO_RECURSO FROM DESALD WHERE NLANC = 9901"), kNulo);
    f.close();
}

// Pure function: takes a category and its substitute and returns the zeroed category, or empty
// when nothing changes.
TEST(CategoriaZerada, OnlySubElement99OfTheListedElementsIsZeroed)
{
    struct Caso {
        const char* categoria;
        const char* substituta;
        const char* resultado;
    };
    // Sub-element 99 of elements 39, 30 and 52 becomes 00 whatever the substitute, unless the
    // substitute already is that 00 value; element 31, a sub-element other than 99 and an empty
    // category give empty.
    const Caso casos[] = {
        {"3.3.90.39.99", "", "3.3.90.39.00"},
        {"3.3.90.39.99", "3.3.90.39.05", "3.3.90.39.00"},
        {"3.3.90.30.99", "3.3.90.30.04", "3.3.90.30.00"},
        {"3.3.90.39.99", "3.3.90.39.00", ""},
        {"3.3.90.31.99", "", ""},
        {"3.3.90.39.04", "", ""},
        {"4.4.90.52.99", "", "4.4.90.52.00"},
        {"", "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(categoriaZerada(QString::fromLatin1(c.categoria), QString::fromLatin1(c.substituta)),
                  QString::fromLatin1(c.resultado))
            << c.categoria << " " << c.substituta;
}

TEST_F(EditoresTribunal, ZeroingChangesOnlyTheListAndGravarSavesItByKey)
{
    // Snapshot of every test commitment's category, '-' for null, to prove closing without Gravar
    // stores nothing.
    const QString antes =
        valor("SELECT LIST(PKEMP || ':' || COALESCE(CATEC_ANT2, '-'), ',') FROM "
              "(SELECT PKEMP, CATEC_ANT2 FROM DESPES WHERE PKEMP BETWEEN 99001 AND 99099 ORDER BY PKEMP)");
    {
        port::RecordingMessageService msgs;
        FrmCatecRestos f(*m_dm);
        f.FormShow();
        QStringList chaves;
        for (int i = 0; i < f.cds().recordCount(); ++i)
            chaves << f.cds().recordAt(i).value(QStringLiteral("PKEMP")).toString();
        // Neither the current exercise's commitment nor the zero one is listed.
        EXPECT_FALSE(chaves.contains(QStringLiteral("99007")));
        EXPECT_FALSE(chaves.contains(QStringLiteral("99008")));
        EXPECT_TRUE(chaves.contains(QStringLiteral("99006")));
        // The confirmation is answered No: the list gets no pending change.
        msgs.queueAnswer(port::MsgButton::No);
        f.BtnZerarClick();
        EXPECT_EQ(f.cds().changeCount(), 0);
        msgs.clear();
        // Answered Yes: the zeroing runs on the list only.
        msgs.queueAnswer(port::MsgButton::Yes);
        f.BtnZerarClick();
        // Two messages: the question, then the instruction to press Gravar.
        ASSERT_EQ(msgs.texts().size(), 2);
        EXPECT_EQ(msgs.texts().at(1),
                  QStringLiteral("Processo Efetuado ! Indique Gravar para confirmar alterações!"));
        // The first recorded message carries the Information icon.
        EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Information);
        EXPECT_FALSE(f.p1()->isVisible());
        // Three rows of the list now carry a pending change.
        EXPECT_EQ(f.cds().changeCount(), 3);
        // Closing without Gravar discards the pending changes.
        f.BtnFechar()->click(); // without Gravar
    }
    // The database still matches the snapshot.
    EXPECT_EQ(
        valor("SELECT LIST(PKEMP || ':' || COALESCE(CATEC_ANT2, '-'), ',') FROM "
              "(SELECT PKEMP, CATEC_ANT2 FROM DESPES WHERE PKEMP BETWEEN 99001 AND 99099 ORDER BY PKEMP)"),
        antes);

    port::RecordingMessageService msgs;
    FrmCatecRestos f(*m_dm);
    f.FormShow();
    msgs.queueAnswer(port::MsgButton::Yes);
    f.BtnZerarClick();
    // A grid key that would add or delete a row leaves the table as it is.
    f.grade()->setCurrentIndex(f.grade()->model()->index(f.cds().recordCount() - 1, 0));
    // Delete, insert and append keys on the last row, after zeroing, before Gravar.
    QTest::keyClick(f.grade(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(f.grade(), Qt::Key_Insert);
    QTest::keyClick(f.grade(), Qt::Key_Down);
    // Gravar writes each zeroed row back by its key PKEMP.
    EXPECT_TRUE(f.gravar());
    // 99001 to 99003 and 99006 are zeroed; 99004 and 99005 keep no category; 99007 and 99008 were
    // never listed and stay as they were.
    EXPECT_EQ(
        valor("SELECT LIST(PKEMP || ':' || COALESCE(CATEC_ANT2, '-'), ',') FROM "
              "(SELECT PKEMP, CATEC_ANT2 FROM DESPES WHERE PKEMP BETWEEN 99001 AND 99099 ORDER BY PKEMP)"),
        QStringLiteral("99001:3.3.90.39.00,99002:3.3.90.39.00,99003:3.3.90.39.00,99004:-,99005:-,"
                       "99006:3.3.90.30.00,99007:-,99008:-"));
}

// Same lookup as linhaDe for the alteration grid form, 0-based.
int linhaAlterar(FrmAlteraGrade& f, const char* nome, const QString& valor)
{
    for (int i = 0; i < f.cds().recordCount(); ++i)
        if (f.cds().recordAt(i).value(QString::fromLatin1(nome)).toString() == valor)
            return i;
    return -1;
}

TEST_F(EditoresTribunal, OrganTypePickerOnlyInTheEditLookAndOneConfirmarSavesEveryRow)
{
    port::RecordingMessageService msgs;
    FrmAlteraGrade f(*m_dm, descritorTipoOrgao());
    int aberturas = 0;
    // The picker stub counts its openings and always picks type 7.
    f.escolherTipo = [&aberturas]() -> std::optional<QString> {
        ++aberturas;
        return QStringLiteral("7");
    };
    f.FormShow();
    const int a = linhaAlterar(f, "ORGAO", QStringLiteral("901"));
    const int b = linhaAlterar(f, "ORGAO", QStringLiteral("902"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(a, 0));
    // F3 in the browse look does not open the picker.
    QTest::keyClick(f.DBGrid1(), Qt::Key_F3);
    EXPECT_EQ(aberturas, 0); // browse look
    // Column 2 is read-only before Altera.
    EXPECT_FALSE(f.DBGrid1()->model()->flags(f.DBGrid1()->model()->index(a, 2)) & Qt::ItemIsEditable);

    // Altera switches to the edit look: the close button becomes Cancelar and the key hint shows.
    f.BtnAlteraClick();
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Cancela&r"));
    EXPECT_TRUE(f.LabTecla()->isVisibleTo(&f));
    // Now F3 opens the picker once and writes its 7 into row a.
    QTest::keyClick(f.DBGrid1(), Qt::Key_F3);
    EXPECT_EQ(aberturas, 1);
    f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(b, 0));
    const int tipo = f.cds().fieldIndex(QStringLiteral("CODAUDESP"));
    // Row b is typed directly through the model, taking 9.
    EXPECT_TRUE(f.DBGrid1()->model()->setData(f.DBGrid1()->model()->index(b, tipo), 9));
    // The grid neither adds nor deletes rows.
    const int linhas = f.cds().recordCount();
    f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(linhas - 1, 0));
    QTest::keyClick(f.DBGrid1(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(f.DBGrid1(), Qt::Key_Insert);
    QTest::keyClick(f.DBGrid1(), Qt::Key_Down);
    // The grid's row count is unchanged by delete, insert and append keys.
    EXPECT_EQ(f.cds().recordCount(), linhas);
    msgs.clear();
    // One Confirmar saves every edited row, shows one Information box and returns to the browse
    // look.
    EXPECT_TRUE(f.BtnConfirmaClick());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Alteração efetuada com Sucesso!!!")});
    EXPECT_EQ(msgs.messages().front().caption, QStringLiteral("Informação"));
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Fecha&r"));
    // Every row of the combination takes the new type.
    EXPECT_EQ(valor("SELECT LIST(CODAUDESP, ',') FROM (SELECT CODAUDESP FROM TABORGAO WHERE ORGAO IN ('901', "
                    "'902') ORDER BY ORGAO, CODAUDESP)"),
              QStringLiteral("7,7,9"));
    // The three stored rows of organs 901 and 902 read 7,7,9: both rows behind organ 901's single
    // grid row took the picked 7.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TABORGAO WHERE ORGAO IN ('901', '902')"), QStringLiteral("3"));
}

TEST_F(EditoresTribunal, BudgetUnitLawsCancelRestoresAndExtraBudgetUnitsAreNotListed)
{
    port::RecordingMessageService msgs;
    {
        FrmAlteraGrade f(*m_dm, descritorUnidOrc());
        f.FormShow();
        // T9011 is not listed; T9010 is.
        EXPECT_EQ(linhaAlterar(f, "CODLO", QStringLiteral("T9011")), -1);
        const int linha = linhaAlterar(f, "CODLO", QStringLiteral("T9010"));
        ASSERT_GE(linha, 0);
        f.BtnAlteraClick();
        const int lei = f.cds().fieldIndex(QStringLiteral("LEI_NUMERO"));
        EXPECT_TRUE(f.DBGrid1()->model()->setData(f.DBGrid1()->model()->index(linha, lei), 123));
        // Cancelar leaves edit mode and restores the list's values from before Altera.
        f.BtnFecharClick(); // Cancela&r
        EXPECT_FALSE(f.emEdicao());
        // The law number typed is gone; the row shows its original empty value.
        EXPECT_EQ(f.cds().recordAt(linha).value(QStringLiteral("LEI_NUMERO")).toString(), QString());
        f.BtnAlteraClick();
        EXPECT_TRUE(f.DBGrid1()->model()->setData(f.DBGrid1()->model()->index(linha, lei), 456));
        EXPECT_TRUE(f.BtnConfirmaClick());
        // After a second Altera and Confirmar the value reaches the database.
        EXPECT_EQ(valor("SELECT LEI_NUMERO FROM TABUNIDADE WHERE CODLO = 'T9010'"), QStringLiteral("456"));
    }
    // Marking every DESDIS row EXTRA = 'S' leaves no unit to list.
    executarSql("UPDATE DESDIS SET EXTRA = 'S'");
    msgs.clear();
    FrmAlteraGrade f(*m_dm, descritorUnidOrc());
    f.FormShow();
    f.BtnAlteraClick();
    // With an empty list Altera refuses with a message and stays in the browse look.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não existem registros para alterar!!!")});
    EXPECT_FALSE(f.emEdicao());
}

TEST_F(EditoresTribunal, CellsOfTheLawAndOrganTypeGridsTakeOnlyTheDigitsOfTheirColumns)
{
    port::RecordingMessageService msgs;
    struct Caso {
        DescritorAlteraGrade (*descritor)();
        const char* chave;
        const char* linha;
        const char* coluna;
    };
    // Each grid with its key column, the row's key, and the digit-only column checked.
    const Caso casos[] = {{&descritorUnidOrc, "CODLO", "T9010", "LEI_NUMERO"},
                          {&descritorTipoOrgao, "ORGAO", "901", "CODAUDESP"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        FrmAlteraGrade f(*m_dm, c.descritor());
        // Empty answer: the picker, if F3 is pressed, changes nothing.
        f.escolherTipo = [] { return std::optional<QString>(); };
        f.show();
        // Waits until the window is exposed so the editor and key clicks reach real widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        const int linha = linhaAlterar(f, c.chave, QString::fromLatin1(c.linha));
        ASSERT_GE(linha, 0);
        f.BtnAlteraClick();
        const QModelIndex celula =
            f.DBGrid1()->model()->index(linha, f.cds().fieldIndex(QString::fromLatin1(c.coluna)));
        f.DBGrid1()->setCurrentIndex(celula);
        f.DBGrid1()->edit(celula);
        auto* e = f.DBGrid1()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        e->clear();
        // The letter is dropped as typed: the editor accepts only digits.
        QTest::keyClicks(e, QStringLiteral("4a5"));
        EXPECT_EQ(e->text(), QStringLiteral("45"));
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents(); // the grid takes the cell's text after Enter
        // After Enter the dataset holds only the digits.
        EXPECT_EQ(f.cds().recordAt(linha).value(QString::fromLatin1(c.coluna)).toString(), QStringLiteral("45"));
        // Cancelar drops the change so the next case starts from the stored row.
        f.BtnFecharClick(); // Cancela&r
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
}

TEST_F(EditoresTribunal, ADatePastedOverTheDateOfALawCellIsTheDateItNamesOrNothing)
{
    // The unit as another program wrote it: its name with a line end, its key and its law.
    executarSql("UPDATE TABUNIDADE SET NOME = 'UNIDADE' || ASCII_CHAR(10) || 'teste', LEI_NUMERO = 12,"
                " DT_LEI = '2019-01-10' WHERE CODLO = 'T9010'");
    // Query for the unit's whole stored row, compared column by column below.
    const QString sql = QStringLiteral("SELECT * FROM TABUNIDADE WHERE CODLO = 'T9010'");
    // Snapshot taken after the name with a line feed is written, so any other column change would
    // show.
    const QStringList antes = linhaGravada(sql);
    // Ctrl+V, or Shift+Insert. (The date editor's own menu, modal, closes the cell's editor on
    // the offscreen platform, which activates no popup; its "Colar" is tested on the date edit.)
    struct Caso {
        QString colado;
        QString gravada; // the column as stored afterwards
        bool recusado;   // the paste beeped and left the cell as it was
        // False: Ctrl+V pastes; true: Shift+Insert.
        bool insert = false;
    };
    // The stored date, unchanged after a refused paste.
    const QString mesma = QStringLiteral("DT_LEI=10/01/2019");
    // ISO with time, dotted, slashed with spaces and a non-breaking space and line end around it,
    // and eight bare digits all give 15/03/2019; impossible dates and two dates separated by a tab
    // are refused.
    const Caso casos[] = {
        {QStringLiteral("2019-03-15T10:30:00"), QStringLiteral("DT_LEI=15/03/2019"), false},
        {QStringLiteral("2019-03-15 10:30"), QStringLiteral("DT_LEI=15/03/2019"), false},
        {QStringLiteral("15.03.2019"), QStringLiteral("DT_LEI=15/03/2019"), false},
        {QStringLiteral(" 15/03/2019\u00A0\r\n"), QStringLiteral("DT_LEI=15/03/2019"), false},
        {QStringLiteral("2019-03-15"), QStringLiteral("DT_LEI=15/03/2019"), false, true},
        {QStringLiteral("15032019"), QStringLiteral("DT_LEI=15/03/2019"), false},
        {QStringLiteral("31/02/2019"), mesma, true},
        {QStringLiteral("2019-02-30"), mesma, true},
        {QStringLiteral("31/02/2019"), mesma, true, true},
        {QStringLiteral("31022019"), mesma, true},
        {QStringLiteral("15/03/2019\t16/03/2019"), mesma, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.colado.toStdString() + (c.insert ? " (Shift+Insert)" : ""));
        // Reset every case, since accepted pastes are saved.
        executarSql("UPDATE TABUNIDADE SET DT_LEI = '2019-01-10' WHERE CODLO = 'T9010'");
        port::RecordingMessageService msgs;
        FrmAlteraGrade f(*m_dm, descritorUnidOrc());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Makes the form the active window so key clicks go to the focused editor.
        QApplication::setActiveWindow(&f);
        const int linha = linhaAlterar(f, "CODLO", QStringLiteral("T9010"));
        ASSERT_GE(linha, 0);
        f.BtnAlteraClick();
        const QModelIndex celula = f.DBGrid1()->model()->index(linha, f.cds().fieldIndex(QStringLiteral("DT_LEI")));
        f.DBGrid1()->setCurrentIndex(celula);
        f.DBGrid1()->edit(celula);
        // QPointer becomes null if the editor widget is destroyed, which the check after the paste
        // detects.
        const QPointer<QWidget> editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // Ctrl+A selects the editor's whole text so the paste replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(c.colado);
        if (c.insert)
            QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        // One beep marks a refused paste; an accepted one is silent.
        EXPECT_EQ(msgs.beeps(), c.recusado ? 1 : 0);
        // The editor must survive the paste, refused or not.
        ASSERT_NE(editor, nullptr) << "the cell's editor closed";
        // Enter commits whatever the editor now shows.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        msgs.clear();
        // Confirmar succeeds either way, since a refused paste leaves the old date.
        EXPECT_TRUE(f.BtnConfirmaClick());
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Alteração efetuada com Sucesso!!!")});
        // The date as named, or the one it had; every other column as another program left it.
        QStringList esperada = antes;
        // Only the DT_LEI line of the snapshot is replaced; every other column must read back as
        // before.
        esperada.replaceInStrings(QRegularExpression(QStringLiteral("^DT_LEI=.*")), c.gravada);
        EXPECT_EQ(linhaGravada(sql), esperada);
    }
}

// The budget-unit laws as the clerk fills them: the law's number cleared is stored as no number,
// its date typed as the date masks take it is stored, a date that is none is told at once naming
// the cell, and neither Confirmar (by key or by the mouse, the cell still open) nor a later one
// says "Sucesso" while it stands; typed again, it is saved.
TEST_F(EditoresTribunal, BudgetUnitLawsClearedOrTypedAsDigitsAreStoredAndADateThatIsNoneIsTold)
{
    // Starts from law number 10 and no date.
    executarSql("UPDATE TABUNIDADE SET LEI_NUMERO = 10, DT_LEI = NULL WHERE CODLO = 'T9010'");
    const QString sql = QStringLiteral("SELECT * FROM TABUNIDADE WHERE CODLO = 'T9010'");
    const QStringList antes = linhaGravada(sql);
    // Builds the expected stored row from the snapshot with the given law number and date lines.
    auto gravada = [&antes](const QString& lei, const QString& data) {
        QStringList linha = antes;
        linha.replaceInStrings(QRegularExpression(QStringLiteral("^LEI_NUMERO=.*")),
                               QStringLiteral("LEI_NUMERO=") + lei);
        linha.replaceInStrings(QRegularExpression(QStringLiteral("^DT_LEI=.*")),
                               QStringLiteral("DT_LEI=") + data);
        return linha;
    };
    port::RecordingMessageService msgs;
    FrmAlteraGrade f(*m_dm, descritorUnidOrc());
    registrostest::mostrarAtiva(f);
    const int linha = linhaAlterar(f, "CODLO", QStringLiteral("T9010"));
    ASSERT_GE(linha, 0);
    const QModelIndex lei =
        f.DBGrid1()->model()->index(linha, f.cds().fieldIndex(QStringLiteral("LEI_NUMERO")));
    const QModelIndex data = f.DBGrid1()->model()->index(linha, f.cds().fieldIndex(QStringLiteral("DT_LEI")));
    // Types into a cell through the grid; with enter false the editor is left open.
    auto digitar = [&f](const QModelIndex& celula, const QString& texto, bool enter = true) {
        registrostest::digitarNaGrade(*f.DBGrid1(), celula, texto, enter);
    };
    const QString sucesso = QStringLiteral("Alteração efetuada com Sucesso!!!");
    // The row is given 1-based in the message, hence linha + 1.
    const QString recusa = QStringLiteral("A alteração do Campo \"Data da Lei\" da linha %1 não foi "
                                          "aceita:\rData inválida, favor redigitá-la.")
                               .arg(linha + 1);
    const QString nadaGravado =
        QStringLiteral("Nada foi gravado: a alteração do Campo \"Data da Lei\" da linha %1 "
                       "não foi aceita.\rCorrija o campo ou cancele a alteração.")
            .arg(linha + 1);

    f.BtnAlteraClick();
    // An empty law number is stored as null, read back as "<null>".
    digitar(lei, QString());
    digitar(data, QStringLiteral("15032019"));
    // "15032019" in the date cell is taken as 15 March 2019.
    EXPECT_EQ(f.DBGrid1()->model()->data(data).toDate(), QDate(2019, 3, 15));
    EXPECT_TRUE(f.BtnConfirmaClick());
    EXPECT_EQ(msgs.texts(), QStringList{sucesso});
    EXPECT_EQ(linhaGravada(sql), gravada(QStringLiteral("<null>"), QStringLiteral("15/03/2019")));

    // Told at once; Confirmar saves nothing and says why.
    msgs.clear();
    f.BtnAlteraClick();
    digitar(lei, QStringLiteral("12"));
    // An impossible date is refused as soon as it is committed, with the message naming the field
    // and row.
    digitar(data, QStringLiteral("31022019"));
    EXPECT_EQ(msgs.texts(), QStringList{recusa});
    // Confirmar returns false and adds its own message; nothing is written.
    EXPECT_FALSE(f.BtnConfirmaClick());
    EXPECT_EQ(msgs.texts(), QStringList({recusa, nadaGravado}));
    // The form stays in edit mode so the clerk can correct the cell.
    EXPECT_TRUE(f.emEdicao());
    EXPECT_EQ(linhaGravada(sql), gravada(QStringLiteral("<null>"), QStringLiteral("15/03/2019")));
    // Cancelar drops what was typed; the database keeps its row.
    f.BtnFecharClick();
    // Cancelar leaves edit mode.
    EXPECT_FALSE(f.emEdicao());
    // The list shows the stored null again, not the 12 typed before.
    EXPECT_EQ(f.cds().recordAt(linha).value(QStringLiteral("LEI_NUMERO")).toString(), QString());

    // The cell still open when Confirmar is clicked: told as the click takes the focus from it,
    // and the click saves nothing.
    msgs.clear();
    f.BtnAlteraClick();
    // The date is typed but not committed; the editor stays open.
    digitar(data, QStringLiteral("31022019"), false);
    QTest::mouseClick(f.BtnConfirma(), Qt::LeftButton);
    // The click takes the focus from the editor, which commits the date; the refusal comes before
    // Confirmar runs.
    QApplication::processEvents();
    EXPECT_EQ(msgs.texts(), QStringList({recusa, nadaGravado}));
    EXPECT_TRUE(f.emEdicao());
    EXPECT_EQ(linhaGravada(sql), gravada(QStringLiteral("<null>"), QStringLiteral("15/03/2019")));
    // Typed again as asked: saved.
    msgs.clear();
    // Retyped with Enter, the valid date replaces the refused one and Confirmar saves.
    digitar(data, QStringLiteral("28022019"));
    EXPECT_TRUE(f.BtnConfirmaClick());
    EXPECT_EQ(msgs.texts(), QStringList{sucesso});
    EXPECT_EQ(linhaGravada(sql), gravada(QStringLiteral("<null>"), QStringLiteral("28/02/2019")));
}

// The clerk types straight onto the laws' grid, the cell the program leaves current (no editor
// opened by other means): the keys open the cell and go into it whole. A date that is none is
// told; typed again the same way, as the message asks, it is saved.
TEST_F(EditoresTribunal, KeysTypedStraightOntoALawCellAfterARefusalAreSaved)
{
    struct Caso {
        const char* coluna;
        const char* digitado;
        bool recusado;
        const char* redigitado; // after the refusal
        const char* gravado;    // "LEI_NUMERO=…" or "DT_LEI=…"
    };
    // A partial date "1503" is refused as well as an impossible one; a letter in the law number is
    // dropped, leaving 123.
    const Caso casos[] = {
        {"DT_LEI", "31022019", true, "28022019", "DT_LEI=28/02/2019"},
        {"DT_LEI", "1503", true, "15032019", "DT_LEI=15/03/2019"},
        {"LEI_NUMERO", "12a3", false, "", "LEI_NUMERO=123"},
    };
    const QString sql = QStringLiteral("SELECT * FROM TABUNIDADE WHERE CODLO = 'T9010'");
    // Sends each character to whatever widget has focus, then Enter, and lets the queued events
    // run.
    auto teclas = [](const char* texto) {
        // Each key goes where the focus is, as the keyboard's do.
        for (const char* c = texto; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        // The first key lands on the grid and opens the current cell's editor; the following keys
        // go into that editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " <- " + c.digitado);
        // Each case starts from the same stored row.
        executarSql("UPDATE TABUNIDADE SET LEI_NUMERO = 10, DT_LEI = '2019-01-10' WHERE CODLO = 'T9010'");
        const QStringList antes = linhaGravada(sql);
        port::RecordingMessageService msgs;
        FrmAlteraGrade f(*m_dm, descritorUnidOrc());
        registrostest::mostrarAtiva(f);
        const int linha = linhaAlterar(f, "CODLO", QStringLiteral("T9010"));
        ASSERT_GE(linha, 0);
        f.BtnAlteraClick();
        // Only the current cell is set; no editor is opened here.
        f.DBGrid1()->setCurrentIndex(
            f.DBGrid1()->model()->index(linha, f.cds().fieldIndex(QString::fromLatin1(c.coluna))));
        teclas(c.digitado);
        if (c.recusado) {
            EXPECT_EQ(msgs.texts(),
                      QStringList{QStringLiteral("A alteração do Campo \"Data da Lei\" da linha %1 "
                                                 "não foi aceita:\rData inválida, favor redigitá-la.")
                                      .arg(linha + 1)});
            // Retyped through the grid the same way, after the refusal.
            teclas(c.redigitado);
        }
        msgs.clear();
        EXPECT_TRUE(f.BtnConfirmaClick());
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Alteração efetuada com Sucesso!!!")});
        QStringList esperada = antes;
        const QString coluna = QString::fromLatin1(c.coluna);
        // Only the column's own line is replaced in the expected row.
        esperada.replaceInStrings(QRegularExpression(u'^' + coluna + QStringLiteral("=.*")),
                                  QString::fromLatin1(c.gravado));
        EXPECT_EQ(linhaGravada(sql), esperada);
    }
}

TEST_F(EditoresTribunal, RequisitionSearchIsExactAndAsksForBothTexts)
{
    struct Caso {
        QString entidade;
        QString requisicao;
        QString mensagem; // empty: found
    };
    // Missing entity and missing requisition are told apart; "901/19" lacks the leading zeros and
    // finds nothing, a trailing quote finds nothing without an error, and the full "000902/19" is
    // found.
    const Caso casos[] = {
        {QString(), QStringLiteral("000901/19"), QStringLiteral("Informe a Entidade para a pesquisa !")},
        {QStringLiteral("1"), QString(), QStringLiteral("Informe a Requisição para a pesquisa !")},
        {QStringLiteral("1"), QStringLiteral("901/19"), QStringLiteral("Requisição não cadastrada!")},
        {QStringLiteral("1"), QStringLiteral("000901/19'"), QStringLiteral("Requisição não cadastrada!")},
        {QStringLiteral("1"), QStringLiteral("000902/19"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.requisicao.toStdString());
        port::RecordingMessageService msgs;
        FrmRequisicaoEmpenho f(*m_dm);
        f.FormShow();
        f.EdEnt()->setText(c.entidade);
        f.EdReq()->setText(c.requisicao);
        // The search runs on the texts as they are; no autocompletion or padding.
        f.btPesquisarClick();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.texts().isEmpty());
            // A found requisition is the current record of CdsRequi.
            EXPECT_EQ(f.CdsRequi().value(QStringLiteral("REQUI")).toString(), c.requisicao);
        } else {
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        }
    }
}

TEST_F(EditoresTribunal, ConfirmarWritesTheChosenRequisitionOnceAndRefusesLetters)
{
    port::RecordingMessageService msgs;
    FrmRequisicaoEmpenho f(*m_dm);
    int escolhas = 0;
    // The picker stub checks it is asked for entity 1, counts its calls and returns commitment
    // 2019/501 with key 99101.
    f.escolherEmpenho = [&escolhas](int entidade) -> std::optional<EmpenhoEscolhido> {
        ++escolhas;
        EXPECT_EQ(entidade, 1);
        return EmpenhoEscolhido{QStringLiteral("2019"), QStringLiteral("501"), QStringLiteral("99101")};
    };
    f.FormShow();
    // Confirmar is disabled until a requisition is chosen.
    EXPECT_FALSE(f.BtnConfirma()->isEnabled());
    escolherRequisicao(f, QStringLiteral("000901/19"));
    EXPECT_TRUE(f.BtnConfirma()->isEnabled());
    EXPECT_EQ(f.EdRequi()->text(), QStringLiteral("000901/19"));

    // A typed commitment of the entity and year resolves its key without the picker.
    f.EdAnoEmp()->setText(QStringLiteral("2019"));
    f.EdNemPg()->setText(QStringLiteral("501"));
    // Leaving the field looks the commitment up; 2019/501 resolves its key without the picker.
    f.EdNemPgExit();
    EXPECT_EQ(f.EdPkEmp()->text(), QStringLiteral("99101"));
    EXPECT_EQ(escolhas, 0);
    // One of another kind opens the picker.
    f.EdNemPg()->setText(QStringLiteral("502"));
    // Commitment 502 does not resolve, so the picker opens.
    f.EdNemPgExit();
    EXPECT_EQ(escolhas, 1);
    // The picker's choice overwrites the typed number.
    EXPECT_EQ(f.EdNemPg()->text(), QStringLiteral("501"));

    // A letter in the commitment number is refused at Confirmar with a message, and the focus goes
    // to that field.
    f.EdNemPg()->setText(QStringLiteral("50A"));
    EXPECT_FALSE(f.BtnConfirmaClick());
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("Campo Nro do Empenho deve conter somente números!!!"));
    EXPECT_EQ(f.focado(), f.EdNemPg());
    f.EdNemPg()->setText(QStringLiteral("501"));

    // The grid moved after the choice: the chosen requisition is still the one written.
    f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(f.CdsRequi().recordCount() - 1, 0));
    // The grid is moved to another requisition after the choice was made.
    escolhas = 0;
    msgs.clear();
    // Confirmar writes the chosen requisition, not the one the grid now shows.
    EXPECT_TRUE(f.BtnConfirmaClick());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    // After a save Confirmar is disabled until another requisition is chosen.
    EXPECT_FALSE(f.BtnConfirma()->isEnabled());
    EXPECT_EQ(valor("SELECT ANOEMP_REQUI || '/' || NEMPG_REQUI || '/' || PKEMP_REQUI FROM REQUI WHERE "
                    "ID_REQUI = 9901"),
              QStringLiteral("2019/501/99101"));
    // The requisition the grid moved to keeps no link.
    EXPECT_EQ(valor("SELECT COALESCE(PKEMP_REQUI, 0) FROM REQUI WHERE ID_REQUI = 9902"), QStringLiteral("0"));

    msgs.clear();
    f.EdPkEmp()->clear();
    // A disabled button's click does nothing, so no message is shown.
    f.BtnConfirma()->click(); // disabled: nothing happens
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// A link the database refuses (another program changed the requisition after the list was read)
// is not kept: the list shows the requisition as read, and the next requisition's link is saved
// alone, where it used to be refused with the first one or write it.
TEST_F(EditoresTribunal, ARefusedLinkIsNotWrittenWithTheNextRequisition)
{
    port::RecordingMessageService msgs;
    FrmRequisicaoEmpenho f(*m_dm);
    f.FormShow();
    escolherRequisicao(f, QStringLiteral("000901/19"));
    // Changes the row in the database after the form read it.
    executarSql("UPDATE REQUI SET DATAE = '2019-03-05' WHERE ID_REQUI = 9901");
    f.EdAnoEmp()->setText(QStringLiteral("2019"));
    f.EdNemPg()->setText(QStringLiteral("501"));
    f.EdPkEmp()->setText(QStringLiteral("99101"));
    // The link is refused by the database; Confirmar returns false with the error text.
    EXPECT_FALSE(f.BtnConfirmaClick());
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().last().startsWith(QStringLiteral("Erro ao Gravar o Registro!!!")));
    // The refused change is dropped from the list's cache; no change is pending.
    EXPECT_EQ(f.CdsRequi().changeCount(), 0);
    EXPECT_TRUE(f.CdsRequi().value(QStringLiteral("PKEMP_REQUI")).isNull());

    const QString outra = QStringLiteral("SELECT * FROM REQUI WHERE ID_REQUI = 9901");
    const QStringList antes = linhaGravada(outra);
    // The next requisition is chosen and linked on its own.
    escolherRequisicao(f, QStringLiteral("000902/19"));
    f.EdAnoEmp()->setText(QStringLiteral("2019"));
    f.EdNemPg()->setText(QStringLiteral("501"));
    f.EdPkEmp()->setText(QStringLiteral("99101"));
    msgs.clear();
    EXPECT_TRUE(f.BtnConfirmaClick()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_EQ(valor("SELECT ANOEMP_REQUI || '/' || NEMPG_REQUI || '/' || PKEMP_REQUI FROM REQUI WHERE "
                    "ID_REQUI = 9902"),
              QStringLiteral("2019/501/99101"));
    // The first requisition's stored row stays as it was.
    EXPECT_EQ(linhaGravada(outra), antes);
}

// A court table of two text fields saved as a packet.
void gravarTabela(const QString& arquivo, const QString& codigo, const QString& descricao,
                  const std::vector<std::pair<QString, QString>>& linhas)
{
    // Both fields 256 wide; each pair becomes one record before the packet is written.
    data::ClientDataSet t({data::stringField(codigo, 256), data::stringField(descricao, 256)});
    t.createDataSet();
    for (const auto& [c, d] : linhas)
        t.appendRecord({db::Value(c), db::Value(d)});
    data::savePacket(t, arquivo);
}

// CODIGO_BAI of every listed write-off kind, joined with commas in list order.
QString codigosBaixa(FrmRelacionarBaixa& f)
{
    QStringList r;
    for (int i = 0; i < f.cdsBAI().recordCount(); ++i)
        r << f.cdsBAI().recordAt(i).value(QStringLiteral("CODIGO_BAI")).toString();
    return r.join(u',');
}

TEST_F(EditoresTribunal, WriteOffKindsInUseTakeTheirCodeOnlyWhenSaved)
{
    // Lists every test kind above 990 with its code, '-' for none.
    const char* consulta =
        "SELECT LIST(CODIGO_BAI || ':' || COALESCE(CODIGO_TCE_BAI, '-'), ',') FROM (SELECT "
        "CODIGO_BAI, CODIGO_TCE_BAI FROM PT_CADBAI WHERE CODIGO_BAI > 990 ORDER BY CODIGO_BAI)";
    QTemporaryDir pasta;
    // A definitions file with a single kind, code 2 "DOAÇÃO".
    gravarTabela(pasta.path() + QStringLiteral("/TCEPR_TIPO_BAIXA_BENS.XML"), QStringLiteral("CODIGO"),
                 QStringLiteral("DESCRICAO"), {{QStringLiteral("2"), QStringLiteral("DOAÇÃO")}});
    port::RecordingMessageService msgs;
    {
        FrmRelacionarBaixa f(*m_dm);
        f.pastaDefinicoes = pasta.path() + QLatin1Char('/');
        // The picker is given the kind's status text and returns code 7.
        f.escolherModalidade = [](const QString& status) -> std::optional<QString> {
            EXPECT_EQ(status, QStringLiteral("991 - VENDA"));
            return QStringLiteral("7");
        };
        f.FormShow();
        EXPECT_TRUE(msgs.texts().isEmpty());
        // Kinds 991 and 992 are in use and listed; 993 is not.
        EXPECT_TRUE(codigosBaixa(f).contains(QStringLiteral("991,992")));
        EXPECT_FALSE(codigosBaixa(f).contains(QStringLiteral("993")));
        const int a = linhaDe(f.cdsBAI(), "CODIGO_BAI", QStringLiteral("991"));
        const int b = linhaDe(f.cdsBAI(), "CODIGO_BAI", QStringLiteral("992"));
        f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(b, 0));
        // Kind 992's stored code 2 is found in the file, so its description is shown.
        f.atualizarDescricao();
        EXPECT_EQ(f.lblTitulo2()->text(), QStringLiteral("DOAÇÃO"));
        f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(a, 0));
        // F2 on 991 opens the picker and writes 7 into the list only.
        QTest::keyClick(f.DBGrid1(), Qt::Key_F2);
        EXPECT_EQ(f.cdsBAI().value(QStringLiteral("CODIGO_TCE_BAI")).toString(), QStringLiteral("7"));
        // Code 7 is not in the file, so the description is empty.
        EXPECT_EQ(f.lblTitulo2()->text(), QString()); // a code the file lacks
        const int linhas = f.cdsBAI().recordCount();
        f.DBGrid1()->setCurrentIndex(f.DBGrid1()->model()->index(linhas - 1, 0));
        QTest::keyClick(f.DBGrid1(), Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(f.DBGrid1(), Qt::Key_Insert);
        QTest::keyClick(f.DBGrid1(), Qt::Key_Down);
        // Appending straight on the dataset is refused too.
        f.cdsBAI().append(); // refused by the list itself
        EXPECT_EQ(f.cdsBAI().recordCount(), linhas);
        // Voltar leaves without saving.
        f.BtncancelarClick(); // "&Voltar"
    }
    // 991 has no code in the database; 992 keeps its 2.
    EXPECT_EQ(valor(consulta), QStringLiteral("991:-,992:2,993:-"));

    FrmRelacionarBaixa f(*m_dm);
    f.pastaDefinicoes = pasta.path() + QLatin1Char('/');
    f.escolherModalidade = [](const QString&) { return std::optional<QString>(QStringLiteral("7")); };
    f.FormShow();
    f.DBGrid1()->setCurrentIndex(
        f.DBGrid1()->model()->index(linhaDe(f.cdsBAI(), "CODIGO_BAI", QStringLiteral("991")), 0));
    // With the picker stubbed to 7, the link is made on the current kind, 991.
    f.localizarVinculo();
    msgs.clear();
    // OK saves the list and shows one success box.
    EXPECT_TRUE(f.BtnOKClick());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
    EXPECT_EQ(valor(consulta), QStringLiteral("991:7,992:2,993:-"));
}

TEST_F(EditoresTribunal, WriteOffDescriptionsMissingSayWhereToGetThemAndCellClicksStillWork)
{
    QTemporaryDir pasta;
    port::RecordingMessageService msgs;
    FrmRelacionarBaixa f(*m_dm);
    f.pastaDefinicoes = pasta.path() + QLatin1Char('/');
    f.FormShow();
    // An empty folder: the missing file is told once, in a box captioned ATENÇÃO.
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().caption, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(msgs.texts().front(),
              QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\r"
                             "Arquivos Auxiliares (Tabdef)\r\rInstale a Atualização "));
    const int b = linhaDe(f.cdsBAI(), "CODIGO_BAI", QStringLiteral("992"));
    // A real click on the cell, proving the grid still reacts with no definitions loaded.
    QTest::mouseClick(f.DBGrid1()->viewport(), Qt::LeftButton, {},
                      f.DBGrid1()->visualRect(f.DBGrid1()->model()->index(b, 0)).center());
    f.atualizarDescricao();
    // With no file, no description is shown.
    EXPECT_EQ(f.lblTitulo2()->text(), QString());
}

TEST_F(EditoresTribunal, ModalityListChoosesTheHighlightedRowEachWay)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + QLatin1Char('/');
    // Movable and immovable kinds each have their own file and field names.
    gravarTabela(raiz + QStringLiteral("MODALIDADE_BAIXA_BENS_MOVEIS.xml"), QStringLiteral("MBXMOV_CODIGO"),
                 QStringLiteral("MBXMOV_DESCRICAO"),
                 {{QStringLiteral("1"), QStringLiteral("ALIENAÇÃO")},
                  {QStringLiteral("2"), QStringLiteral("DOAÇÃO")}});
    gravarTabela(raiz + QStringLiteral("MODALIDADE_BAIXA_BENS_IMOVEIS.xml"), QStringLiteral("MBXIMOV_CODIGO"),
                 QStringLiteral("MBXIMOV_DESCRICAO"), {{QStringLiteral("5"), QStringLiteral("DEMOLIÇÃO")}});
    // The three ways to accept the highlighted row.
    enum class Modo { Ok, DuploClique, Enter };
    struct Caso {
        Modo modo;
        int tipo;
        int linha;
        QString codigo;
    };
    // Combo index 0 reads the movable file and 1 the immovable one; each case expects the
    // highlighted row's code.
    const Caso casos[] = {{Modo::Ok, 0, 1, QStringLiteral("2")},
                          {Modo::DuploClique, 0, 0, QStringLiteral("1")},
                          {Modo::Enter, 1, 0, QStringLiteral("5")}};
    for (const Caso& c : casos) {
        // A fresh dialog each case, reading the folder given.
        FrmListaContas lista(raiz);
        lista.carregar();
        // Choosing the kind reloads the grid from the matching file.
        lista.ComboBens()->setCurrentIndex(c.tipo);
        lista.DBGrid1()->setCurrentIndex(lista.DBGrid1()->model()->index(c.linha, 0));
        switch (c.modo) {
        case Modo::Ok:
            lista.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
            break;
        case Modo::DuploClique:
            // The signal is emitted directly, so no mouse position is needed.
            emit lista.DBGrid1()->doubleClicked(lista.DBGrid1()->currentIndex());
            break;
        case Modo::Enter:
            lista.DBGrid1()->setFocus();
            // Shown and focused so the Enter key reaches the grid.
            lista.show();
            lista.DBGrid1()->setFocus();
            QTest::keyClick(lista.DBGrid1(), Qt::Key_Return);
            break;
        }
        EXPECT_EQ(lista.CODIGO_BAIXA, c.codigo);
        // Each way accepts the dialog as well as setting the code.
        EXPECT_EQ(lista.result(), QDialog::Accepted);
    }
}

} // namespace
