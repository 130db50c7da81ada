// The layout manager window, offscreen, with scripted answers, over a fresh fixture database.

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "annexes/URelatorio.h"
#include "annexes/UdmRelatorios.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "report/ReportPreview.h"
#include "report/ReportSerializer.h"
#include "../report/PdfProbe.h"
#include "annexes/LinhasDoBanco.h"
#include "support/FixtureDb.h"
#include "support/FusoHorario.h"

using annexes::TdmRelatorios;
using annexes::TFRelatorio;
using namespace report;

namespace {

// Builds a minimal layout over the "Convenios" pipeline: a title label and one detail field for
// NUMERO. The title text is the marker the tests read back, from stored bytes or printed PDFs, to
// tell which layout was loaded, designed or printed.
ReportLayout anexoXX(const QString& titulo)
{
    ReportLayout l;
    l.name = QStringLiteral("RelAnexoXX");
    l.pipeline = QStringLiteral("Convenios");
    l.title.height = 10;
    l.title.elements = {Element::label(QStringLiteral("lblTitulo"), {0, 0, 150, 6}, titulo)};
    l.detail.height = 5;
    l.detail.elements = {
        Element::dataField(QStringLiteral("dbNumero"), {0, 0, 40, 5}, {}, QStringLiteral("NUMERO"))};
    return l;
}

// Deserializes stored layout bytes and returns the title label's text. The result of findElement
// is dereferenced directly, so the bytes must hold an element named "lblTitulo".
QString tituloDe(const QByteArray& bytes)
{
    return ReportSerializer::load(bytes).findElement(QStringLiteral("lblTitulo"))->text;
}

// Each test gets its own fixture database and connection. m_relatorio is the report the manager
// loads the selected layout into and previews. m_relOriginal is the built-in layout that Incluir
// stores and Original falls back to. m_pipe feeds one row, so a preview of m_relatorio has one
// page.
class TFRelatorioTest : public ::testing::Test {
protected:
    // Both reports start from the same built-in title. Only m_relatorio gets the pipeline, because
    // it is the one previewed. m_pipe is declared after both reports, so it is attached in the
    // body rather than in the initializer list.
    TFRelatorioTest()
        : m_relatorio(anexoXX(QStringLiteral("Convênios Interno"))),
          m_relOriginal(anexoXX(QStringLiteral("Convênios Interno"))), m_pipe({QStringLiteral("NUMERO")})
    {
        m_pipe.addRow({db::Value(QStringLiteral("001/2019"))});
        m_relatorio.setPipeline(QStringLiteral("Convenios"), &m_pipe);
    }
    // A new FixtureDb per test keeps rows inserted by one test out of the others.
    void SetUp() override
    {
        m_db = std::make_unique<testsupport::FixtureDb>();
        m_conexao.open(m_db->params());
    }
    // The form is destroyed first, while the connection it was built over is still open.
    void TearDown() override
    {
        m_form.reset();
        m_conexao.close();
    }

    // Inserts a row for component RELANEXOXX and returns the CODIGO the database assigned.
    // protegido fills CHAVE_QUORVANE, which marks the row as one the manager refuses to change.
    int insere(const QString& nome, const QString& padrao, const QByteArray& layout, bool protegido = false)
    {
        return annexestest::insereLayout(m_conexao, nome, padrao, layout, QStringLiteral("RELANEXOXX"),
                                         protegido);
    }
    // Shorthand for a non-default row (PADRAO 'N') whose layout differs only by its title text.
    int insere(const QString& nome, const QString& titulo, bool protegido = false)
    {
        return insere(nome, QStringLiteral("N"), ReportSerializer::save(anexoXX(titulo)), protegido);
    }
    QStringList linhas(const QString& sql) { return annexestest::linhasDe(m_conexao, sql); }
    // One "CODIGO|NOME|PADRAO" string per row, ordered by code, so a whole table state can be
    // compared at once.
    QStringList tabela()
    {
        return linhas(QStringLiteral("SELECT CODIGO, NOME, PADRAO FROM RB_RELATORIOS ORDER BY CODIGO"));
    }
    // Returns the raw LAYOUT bytes of one row. Callers compare them byte for byte with saved files
    // or serialized layouts.
    QByteArray layoutDe(int codigo)
    {
        db::Transaction tr(m_conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QStringLiteral("SELECT LAYOUT FROM RB_RELATORIOS WHERE CODIGO = ?"));
        q.bind(0, codigo);
        q.execute();
        EXPECT_TRUE(q.next());
        const QByteArray out = q.value(0).toBytes();
        tr.commit();
        return out;
    }
    // The manager as the program opens it; the designer changes the title.
    TFRelatorio& abrir()
    {
        // Each call builds a new form and drops the previous one, so the list is read from the
        // database again.
        m_form = std::make_unique<TFRelatorio>(m_conexao, QStringLiteral("FrmAnexos"), m_relatorio,
                                               m_relOriginal, m_pasta.path());
        // List errors are collected instead of being shown in a dialog.
        m_form->itens().setTratarErro([this](const QString& m) { m_erros << m; });
        // Stands in for the interactive designer. It counts each run and sets the title to
        // m_novoTitulo, so a test can see whether the designed layout reached the database.
        m_form->setDesigner([this](Report& rel, QWidget*) {
            ++m_desenhos;
            rel.layout().findElement(QStringLiteral("lblTitulo"))->text = m_novoTitulo;
        });
        return *m_form;
    }
    // Reads the visible list as "name|date|Padrão" strings, for example "Alfa|31/03/2019 12:00|N".
    QStringList nomesNaLista() const
    {
        QStringList out;
        for (int i = 0; i < m_form->lista()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = m_form->lista()->topLevelItem(i);
            out << it->text(0) + QLatin1Char('|') + it->text(1) + QLatin1Char('|') + it->text(2);
        }
        return out;
    }

    QTemporaryDir m_pasta;
    std::unique_ptr<testsupport::FixtureDb> m_db;
    db::Connection m_conexao;
    Report m_relatorio;
    Report m_relOriginal;
    MemoryPipeline m_pipe;
    port::RecordingMessageService m_msg;
    std::unique_ptr<TFRelatorio> m_form;
    QStringList m_erros;
    QString m_novoTitulo = QStringLiteral("Convênios desenhado");
    int m_desenhos = 0;
};

// Zeta is inserted before Alfa, yet the list shows Alfa first, so the list is ordered by name and
// not by code.
TEST_F(TFRelatorioTest, ListsThePairsLayoutsAndPreviewsTheSelectedOne)
{
    insere(QStringLiteral("Zeta"), QStringLiteral("S"), ReportSerializer::save(anexoXX(QStringLiteral("z"))));
    const int alfa = insere(QStringLiteral("Alfa"), QStringLiteral("alfa"));
    TFRelatorio& f = abrir();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Gerênciador de Relatórios - KORV 8.0"));
    EXPECT_EQ(nomesNaLista(), QStringList({"Alfa|31/03/2019 12:00|N", "Zeta|31/03/2019 12:00|S"}));
    // The date and "Padrão" columns show their texts whole.
    for (int coluna : {1, 2})
        EXPECT_GE(f.lista()->columnWidth(coluna),
                  static_cast<const QAbstractItemView*>(f.lista())->sizeHintForColumn(coluna))
            << coluna;
    // Selecting a row loads its stored layout into m_relatorio (title "alfa") and previews it. The
    // preview has one page from the single pipeline row.
    EXPECT_TRUE(f.selecionar(alfa));
    EXPECT_EQ(f.codigoSelecionado(), alfa);
    EXPECT_EQ(m_relatorio.layout().findElement(QStringLiteral("lblTitulo"))->text, QStringLiteral("alfa"));
    EXPECT_EQ(f.visualizacao()->report().pageCount(), 1);
    // Two steps in and one step out leave a net zoom change of 5.
    const int zoom = f.visualizacao()->zoom();
    f.zoomMais();
    f.zoomMais();
    f.zoomMenos();
    EXPECT_EQ(f.visualizacao()->zoom(), zoom + 5);
    // Cancelling sets the status text and empties the preview.
    f.CancelarVisualizacao();
    EXPECT_EQ(f.status(), QStringLiteral("Visualização Cancelada"));
    EXPECT_EQ(f.visualizacao()->report().pageCount(), 0);
}

// A layout saved at a midnight that the clerk's zone skipped (its daylight-saving time began
// there; the row came from a machine elsewhere) lists the date and time it holds.
TEST_F(TFRelatorioTest, ALayoutSavedAtAMidnightTheZoneSkippedListsItsOwnDateAndTime)
{
    const int codigo = insere(QStringLiteral("Alfa"), QStringLiteral("alfa"));
    // Each zone in the list is applied through a scoped object that lives for one iteration of
    // this loop.
    for (const char* zona : testsupport::kZonasComMeiaNoiteAusente) {
        testsupport::ComFusoHorario fuso(zona);
        // 4 November 2018 at 00:00 and at 00:30, in days from 30 December 1899.
        for (const auto& [dias, listado] :
             {std::pair{"43408", "04/11/2018 00:00"}, std::pair{"43408.0208333333", "04/11/2018 00:30"}}) {
            SCOPED_TRACE(std::string(zona) + " " + listado);
            m_conexao.executeImmediate(
                QStringLiteral("UPDATE RB_RELATORIOS SET MODIFICADO = %1 WHERE CODIGO = %2")
                    .arg(QLatin1StringView(dias))
                    .arg(codigo));
            // The form is reopened so the list reads the updated MODIFICADO value.
            abrir();
            EXPECT_EQ(nomesNaLista(), QStringList{QStringLiteral("Alfa|") + QLatin1StringView(listado) +
                                                  QStringLiteral("|N")});
        }
    }
}

TEST_F(TFRelatorioTest, SaveToFileProposesTheCleanedNameAndWritesTheRowsBytes)
{
    // The name holds ":" and "/", which the proposed file name must drop.
    const int codigo = insere(QStringLiteral("Anexo XX: convênios/2019"), QStringLiteral("c"));
    TFRelatorio& f = abrir();
    QString proposto;
    const QString destino = QDir(m_pasta.path()).filePath(QStringLiteral("saida.RTM"));
    // Stands in for the save dialog. It records the proposed path, checks the filter and returns a
    // fixed destination.
    f.setEscolhaSalvar([&](const QString&, const QString& p, const QString& filtro) {
        proposto = p;
        EXPECT_EQ(filtro, QStringLiteral("Quorvane Relatorio (*.RTM)"));
        return destino;
    });
    // With nothing selected, saving only warns and writes no file.
    f.SalvarEmArquivo();
    EXPECT_EQ(m_msg.texts(), QStringList({"Selecione um Relatório"}));
    ASSERT_TRUE(f.selecionar(codigo));
    f.SalvarEmArquivo();
    // "Anexo XX: convênios/2019" loses ":" and "/" but keeps its spaces and accents, and gets the
    // .RTM extension.
    EXPECT_EQ(QFileInfo(proposto).fileName(), QStringLiteral("Anexo XX convênios2019.RTM"));
    QFile arq(destino);
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    // The file holds exactly the LAYOUT bytes of the row.
    EXPECT_EQ(arq.readAll(), layoutDe(codigo));

    // Every punctuation mark listed in the second case is removed. Spaces and letters stay, and a
    // name with nothing to remove only gains the extension.
    const struct {
        const char* nome;
        const char* arquivo;
    } casos[] = {{"Anexo I (2019)", "Anexo I 2019.RTM"},
                 {"a,b.c:d/e*f-g´h\"i(j)k[l]m{n}o|p", "abcdefghijklmnop.RTM"},
                 {"Sem troca", "Sem troca.RTM"}};
    for (const auto& c : casos)
        EXPECT_EQ(TFRelatorio::nomeDeArquivo(QString::fromUtf8(c.nome)), QString::fromUtf8(c.arquivo));
}

TEST_F(TFRelatorioTest, IncluirAsksUntilANameAndStoresTheBuiltInLayout)
{
    TFRelatorio& f = abrir();
    // The blank answer is refused with a "Validação" warning, and the name is asked for again. The
    // second queued answer is then used.
    m_msg.queueInput(QStringLiteral("   "));
    m_msg.queueInput(QStringLiteral("Meu Anexo XX"));
    f.Incluir();
    EXPECT_EQ(m_msg.texts(),
              QStringList({"Nome do Relatório", "Nome de Relatório Inválido", "Nome do Relatório"}));
    EXPECT_EQ(m_msg.messages()[1].caption, QStringLiteral("Validação"));
    EXPECT_EQ(m_msg.messages()[1].icon, port::MsgIcon::Warning);
    // The new row is non-default and is filed under FRMANEXOS and RELANEXOXX, with TIPO 1 and
    // PASTA 0.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT NOME, PADRAO, FORMULARIO, COMPONENTE, TIPO, PASTA FROM RB_RELATORIOS")),
        QStringList({"Meu Anexo XX|N|FRMANEXOS|RELANEXOXX|1|0"}));
    const int codigo = linhas(QStringLiteral("SELECT CODIGO FROM RB_RELATORIOS"))[0].toInt();
    // The stored layout is the built-in one, not the one currently in m_relatorio.
    EXPECT_EQ(layoutDe(codigo), ReportSerializer::save(m_relOriginal.layout()));
    EXPECT_EQ(f.codigoSelecionado(), codigo);

    m_msg.clear();
    // With no input queued, the prompt counts as cancelled: a warning is shown and no second row
    // is written.
    f.Incluir();
    EXPECT_EQ(m_msg.texts(),
              QStringList({"Nome do Relatório", "Você clicou em \"Cancelar\". O Relatório não foi Salvo"}));
    EXPECT_EQ(m_msg.messages()[1].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS")), QStringList({"1"}));
}

TEST_F(TFRelatorioTest, DefaultPrintsTheDesignedLayoutAndOriginalTheBuiltInOneAgain)
{
    // This row is already marked default, so the default step must clear it.
    const int outro = insere(QStringLiteral("Outro"), QStringLiteral("S"),
                             ReportSerializer::save(anexoXX(QStringLiteral("outro"))));
    const int meu = insere(QStringLiteral("Meu"), QStringLiteral("meu"));
    TFRelatorio& f = abrir();
    ASSERT_TRUE(f.selecionar(meu));
    m_novoTitulo = QStringLiteral("Titulo Desenhado XX");
    // Yes answers the save question that follows the stub designer's run.
    m_msg.queueAnswer(port::MsgButton::Yes);
    f.Alterar();
    // Marks the selected row default and unmarks the rest: only "meu" keeps 'S'.
    f.Padrao();
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO FROM RB_RELATORIOS WHERE PADRAO = 'S'")),
              QStringList({QString::number(meu)}));
    (void)outro;

    // A separate data module loads the default for the form. It returns true and replaces the
    // report's built-in layout, so the PDF shows the designed title.
    TdmRelatorios dm(m_conexao, m_pasta.path());
    Report impressao(anexoXX(QStringLiteral("Titulo Interno XX")));
    impressao.setPipeline(QStringLiteral("Convenios"), &m_pipe);
    EXPECT_TRUE(dm.CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), impressao));
    EXPECT_TRUE(reporttest::PdfProbe(reporttest::renderToPdf(impressao, m_pasta.path(), QStringLiteral("a")))
                    .text()
                    .contains(QStringLiteral("Titulo Desenhado XX")));

    m_msg.clear();
    // With Yes, Original clears every default mark. The next load then returns false and leaves
    // the built-in title in place.
    m_msg.queueAnswer(port::MsgButton::Yes);
    f.Original();
    EXPECT_EQ(m_msg.texts(),
              QStringList({"Tem certeza que deseja voltar o Layout Original ?",
                           "Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela "
                           "Anterior..."}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS WHERE PADRAO = 'S'")),
              QStringList({"0"}));
    Report novaExecucao(anexoXX(QStringLiteral("Titulo Interno XX")));
    novaExecucao.setPipeline(QStringLiteral("Convenios"), &m_pipe);
    EXPECT_FALSE(dm.CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), novaExecucao));
    EXPECT_TRUE(
        reporttest::PdfProbe(reporttest::renderToPdf(novaExecucao, m_pasta.path(), QStringLiteral("b")))
            .text()
            .contains(QStringLiteral("Titulo Interno XX")));

    // No to the question keeps every mark.
    insere(QStringLiteral("Mais um"), QStringLiteral("S"),
           ReportSerializer::save(anexoXX(QStringLiteral("m"))));
    // Refreshes the list after the direct insert so the form sees the new default row.
    f.preencherLista();
    m_msg.queueAnswer(port::MsgButton::No);
    f.Original();
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS WHERE PADRAO = 'S'")),
              QStringList({"1"}));
}

TEST_F(TFRelatorioTest, AProtectedRowRefusesChangesButItsCopyIsFree)
{
    // A protected row, with CHAVE_QUORVANE set to 1.
    const int protegido = insere(QStringLiteral("Do Produto"), QStringLiteral("produto"), true);
    TFRelatorio& f = abrir();
    ASSERT_TRUE(f.selecionar(protegido));
    const QString segunda = QStringLiteral("\rSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");
    // Alterar, Renomear and Excluir each refuse with their own text, which points to Copiar. The
    // designer never runs.
    f.Alterar();
    f.Renomear();
    f.Excluir();
    EXPECT_EQ(m_msg.texts(), QStringList({"Esse Relatório não Pode Sofrer Alteração" + segunda,
                                          "Esse Relatório não Pode Sofre Alteração" + segunda,
                                          "Esse Relatório não Pode ser Excluído" + segunda}));
    EXPECT_EQ(m_desenhos, 0);

    // The copy takes the queued name and the same layout bytes, has no protection key and PADRAO
    // 'N', and becomes the selection.
    m_msg.queueInput(QStringLiteral("Cópia"));
    f.Copiar();
    const QStringList copia =
        linhas(QStringLiteral("SELECT CODIGO FROM RB_RELATORIOS WHERE NOME = 'Cópia' AND "
                              "CHAVE_QUORVANE IS NULL AND PADRAO = 'N'"));
    ASSERT_EQ(copia.size(), 1);
    EXPECT_EQ(layoutDe(copia[0].toInt()), layoutDe(protegido));
    ASSERT_EQ(f.codigoSelecionado(), copia[0].toInt());
    m_msg.clear();
    m_msg.queueAnswer(port::MsgButton::Yes);
    // Designing the copy changes only the copy's bytes; the protected row keeps its title.
    f.Alterar();
    EXPECT_EQ(m_desenhos, 1);
    EXPECT_EQ(tituloDe(layoutDe(copia[0].toInt())), m_novoTitulo);
    EXPECT_EQ(tituloDe(layoutDe(protegido)), QStringLiteral("produto"));
}

TEST_F(TFRelatorioTest, NamesakesAreDesignedMadeDefaultRenamedAndDeletedByTheirOwnRow)
{
    // Two rows share one name. Each later step must act on the selected CODIGO, not on the name.
    const int primeiro = insere(QStringLiteral("Anexo XX"), QStringLiteral("primeiro"));
    const int segundo = insere(QStringLiteral("Anexo XX"), QStringLiteral("segundo"));
    TFRelatorio& f = abrir();
    ASSERT_TRUE(f.selecionar(segundo));
    EXPECT_EQ(m_relatorio.layout().findElement(QStringLiteral("lblTitulo"))->text, QStringLiteral("segundo"));

    m_msg.queueAnswer(port::MsgButton::Yes);
    f.Alterar();
    EXPECT_EQ(tituloDe(layoutDe(primeiro)), QStringLiteral("primeiro"));
    EXPECT_EQ(tituloDe(layoutDe(segundo)), m_novoTitulo);
    // Marks the designed row default. It is then reselected and renamed.
    f.Padrao();
    ASSERT_TRUE(f.selecionar(segundo));
    m_msg.queueInput(QStringLiteral("Anexo XX novo"));
    f.Renomear();
    EXPECT_EQ(tabela(), QStringList({QString::number(primeiro) + "|Anexo XX|N",
                                     QString::number(segundo) + "|Anexo XX novo|S"}));
    m_msg.clear();
    m_msg.queueAnswer(port::MsgButton::Yes);
    // Deletion removes only the selected namesake, both from the table and from the list.
    f.Excluir();
    EXPECT_EQ(m_msg.texts(), QStringList({"Confirma Exclusão do Relatório Selecionado?"}));
    EXPECT_EQ(m_msg.messages()[0].caption, QStringLiteral("Excluir Relatório"));
    EXPECT_EQ(tabela(), QStringList({QString::number(primeiro) + "|Anexo XX|N"}));
    EXPECT_EQ(nomesNaLista(), QStringList({"Anexo XX|31/03/2019 12:00|N"}));
}

TEST_F(TFRelatorioTest, NoToTheSaveQuestionOrToTheDeleteQuestionLeavesTheRow)
{
    const int codigo = insere(QStringLiteral("Anexo XX"), QStringLiteral("guardado"));
    TFRelatorio& f = abrir();
    ASSERT_TRUE(f.selecionar(codigo));
    const QByteArray antes = layoutDe(codigo);
    // No to the save question: the designer still ran once, but the stored bytes are unchanged.
    // m_relatorio shows the stored title again, not the designed one.
    m_msg.queueAnswer(port::MsgButton::No);
    f.Alterar();
    EXPECT_EQ(m_desenhos, 1);
    EXPECT_EQ(m_msg.texts(), QStringList({"Deseja Salvar as Alterações feitas no Relatório Selecionado?"}));
    EXPECT_EQ(m_msg.messages()[0].caption, QStringLiteral("Salvar alterações"));
    EXPECT_EQ(layoutDe(codigo), antes);
    EXPECT_EQ(m_relatorio.layout().findElement(QStringLiteral("lblTitulo"))->text,
              QStringLiteral("guardado"));
    // No to the delete question keeps the row.
    m_msg.queueAnswer(port::MsgButton::No);
    f.Excluir();
    EXPECT_EQ(tabela().size(), 1);
    // Renaming to blanks is refused once; cancel changes nothing.
    m_msg.queueInput(QStringLiteral("  "));
    // The first call consumes the blank answer and shows the invalid-name warning. The second call
    // finds no queued input and is cancelled.
    f.Renomear();
    f.Renomear();
    EXPECT_EQ(tabela(), QStringList({QString::number(codigo) + "|Anexo XX|N"}));
    EXPECT_TRUE(m_msg.texts().contains(QStringLiteral("Nome de Relatório Inválido")));
}

TEST_F(TFRelatorioTest, LoadFromFileTakesOurLayoutsAndRefusesForeignOnes)
{
    TFRelatorio& f = abrir();
    const QString nosso = QDir(m_pasta.path()).filePath(QStringLiteral("nosso.RTM"));
    const QString alheio = QDir(m_pasta.path()).filePath(QStringLiteral("alheio.RTM"));
    const QByteArray bytes = ReportSerializer::save(anexoXX(QStringLiteral("do arquivo")));
    // Writes two files: one serialized layout of ours, and one whose bytes are not such a layout.
    for (const auto& [caminho, conteudo] :
         {std::pair{nosso, bytes}, std::pair{alheio, QByteArray("TPF0\x09TppReport")}}) {
        QFile arq(caminho);
        ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
        arq.write(conteudo);
    }
    QString escolhido = alheio;
    // The chooser captures escolhido by reference, so each call returns whatever the variable
    // holds at that moment.
    f.setEscolhaAbrir([&](const QString&, const QString&, const QString& filtro) {
        EXPECT_EQ(filtro, QStringLiteral("Quorvane Relatórios (RTM) (*.RTM);;Todos (*.*) (*)"));
        return escolhido;
    });
    // The foreign file is refused with a message naming only the file, and nothing is inserted.
    f.CarregarDeArquivo();
    EXPECT_EQ(m_msg.texts(),
              QStringList({"O Arquivo Selecionado não é um Layout de Relatório Válido\ralheio.RTM"}));
    EXPECT_TRUE(tabela().isEmpty());

    escolhido = nosso;
    m_msg.clear();
    // Our file with no name queued is cancelled, and the table stays empty.
    f.CarregarDeArquivo();
    EXPECT_EQ(m_msg.texts(),
              QStringList({"Nome do Relatório", "Você clicou em \"Cancelar\". O Relatório não foi Salvo"}));
    EXPECT_TRUE(tabela().isEmpty());
    m_msg.queueInput(QStringLiteral("Do Arquivo"));
    f.CarregarDeArquivo();
    const QStringList novo =
        linhas(QStringLiteral("SELECT CODIGO, PADRAO FROM RB_RELATORIOS WHERE NOME = 'Do Arquivo'"));
    ASSERT_EQ(novo.size(), 1);
    // The first column is CODIGO. The stored bytes equal the file's bytes exactly.
    EXPECT_EQ(layoutDe(novo[0].section(QLatin1Char('|'), 0, 0).toInt()), bytes);
    EXPECT_EQ(novo[0].section(QLatin1Char('|'), 1), QStringLiteral("N"));
}

TEST_F(TFRelatorioTest, HelpOpensTheFileBesideTheProgramOrWarnsWhenItIsMissing)
{
    TFRelatorio& f = abrir();
    QTemporaryDir programa;
    // An empty program folder means the help file is absent, so a warning is shown and the opener
    // is not called.
    f.setPastaPrograma(programa.path());
    QStringList abertos;
    f.setAbrirAjuda([&](const QString& caminho) {
        abertos << caminho;
        return true;
    });
    f.Ajuda();
    ASSERT_EQ(m_msg.messages().size(), 1);
    EXPECT_EQ(m_msg.messages()[0].caption, QStringLiteral("Arquivo de Ajuda"));
    EXPECT_EQ(m_msg.messages()[0].icon, port::MsgIcon::Warning);
    EXPECT_TRUE(m_msg.messages()[0].text.startsWith(
        QStringLiteral("O Arquivo de Ajuda do KORV 8.0 (KORV8_2007.chm), \r")));
    EXPECT_TRUE(abertos.isEmpty());

    // An empty file with the expected name is enough for the help file to be found.
    QFile chm(QDir(programa.path()).filePath(QStringLiteral("KORV8_2007.chm")));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    f.Ajuda();
    EXPECT_EQ(abertos, QStringList({chm.fileName()}));
    // Opening the help file adds no message.
    EXPECT_EQ(m_msg.messages().size(), 1);
}

TEST_F(TFRelatorioTest, TheDataModuleOpensTheManagerItWasGiven)
{
    const int codigo = insere(QStringLiteral("Anexo XX"), QStringLiteral("guardado"));
    TdmRelatorios dm(m_conexao, m_pasta.path());
    QStringList vistos;
    // Replaces the manager the data module opens with a callback that builds a TFRelatorio itself.
    // Its designer stub sets the title height to 20, and the callback stores the result with Yes.
    dm.setGerenciador([&](const QString& formulario, const QString&, Report& rel, Report& original) {
        TFRelatorio f(m_conexao, formulario, rel, original, dm.pastaLayouts());
        f.setDesigner([](Report& r, QWidget*) { r.layout().title.height = 20; });
        vistos << formulario;
        ASSERT_TRUE(f.selecionar(codigo));
        m_msg.queueAnswer(port::MsgButton::Yes);
        f.Alterar();
    });
    dm.AbrirGerenciadorLayout(QStringLiteral("FrmAnexos"), QStringLiteral("RelAnexoXX.RTM"), m_relOriginal,
                              m_relatorio);
    // The form name given as "FrmAnexos" reaches the manager as "FRMANEXOS".
    EXPECT_EQ(vistos, QStringList({"FRMANEXOS"}));
    EXPECT_EQ(ReportSerializer::load(layoutDe(codigo)).title.height, 20);
}

// Rows that press "Cancelar" while the preview reads them, as a user would during a long preview.
class LinhasLentas : public MemoryPipeline {
public:
    // 500 rows, enough for a preview of more than one page.
    LinhasLentas() : MemoryPipeline({QStringLiteral("NUMERO")})
    {
        for (int i = 0; i < 500; ++i)
            addRow({db::Value(QString::number(i))});
    }
    // After the base class advances, the callback fires only on the 100th call, because lidas
    // passes 100 once.
    void next() override
    {
        MemoryPipeline::next();
        if (++lidas == 100 && aoLer)
            aoLer();
    }
    int lidas = 0;
    std::function<void()> aoLer;
};

TEST_F(TFRelatorioTest, CancelarDuringALongPreviewStopsItWithItsStatus)
{
    const int codigo = insere(QStringLiteral("Anexo XX"), QStringLiteral("longo"));
    LinhasLentas linhas;
    m_relatorio.setPipeline(QStringLiteral("Convenios"), &linhas);
    TFRelatorio& f = abrir();
    // Cancels from inside a pipeline read, the way a click would arrive during preparation.
    linhas.aoLer = [&f] { f.CancelarVisualizacao(); };
    ASSERT_TRUE(f.selecionar(codigo));
    EXPECT_EQ(f.status(), QStringLiteral("Visualização Cancelada"));
    // Fewer than 110 reads shows that preparation stopped shortly after the cancel.
    EXPECT_LT(linhas.lidas, 110) << "the preparation stopped at the next row";
    EXPECT_EQ(f.visualizacao()->report().pageCount(), 0);

    // Without the callback, the next selection clears the status and the preview runs to the end.
    linhas.aoLer = nullptr;
    ASSERT_TRUE(f.selecionar(codigo));
    EXPECT_EQ(f.status(), QString());
    EXPECT_GT(f.visualizacao()->report().pageCount(), 1) << "the next preview runs to the end";
}

TEST_F(TFRelatorioTest, AlterarOpensOurDesignerAndYesStoresWhatWasMoved)
{
    const int codigo = insere(QStringLiteral("Anexo XX"), QStringLiteral("guardado"));
    // Built without abrir, so no stub designer is set and Alterar opens the real ReportDesigner.
    m_form = std::make_unique<TFRelatorio>(m_conexao, QStringLiteral("FrmAnexos"), m_relatorio, m_relOriginal,
                                           m_pasta.path());
    ASSERT_TRUE(m_form->selecionar(codigo));
    bool maximizado = false;
    // A zero-delay timer runs once the modal designer's event loop is running. It checks that the
    // designer is maximized, moves the title to x 33 and accepts.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ReportDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        maximizado = d->windowState().testFlag(Qt::WindowMaximized);
        EXPECT_TRUE(d->select(QStringLiteral("lblTitulo")));
        EXPECT_TRUE(d->setProperty(QStringLiteral("x"), 33.0));
        d->accept();
    });
    m_msg.queueAnswer(port::MsgButton::Yes);
    m_form->Alterar();
    EXPECT_TRUE(maximizado);
    // After Yes, the stored layout holds the moved position.
    EXPECT_EQ(ReportSerializer::load(layoutDe(codigo)).findElement(QStringLiteral("lblTitulo"))->rect.left(),
              33);
}

} // namespace
