/*
 * Tests the search and picker dialogs, the wait window, message boxes, the attachment viewer and
 * the helpers behind them. filtroPesquisa turns what the clerk types into a dataset filter: text
 * fields match by containing the text, integers by equality. Dialogos builds one fixture database
 * per suite and, for each test, copies it into a temporary ARQ2019 folder. It then writes a
 * KORV.INI pointing there and builds the TDM that every database-backed dialog receives. Tests
 * without the fixture write their own packets to temporary files. tituloColuna turns field names
 * into the Portuguese column titles the grids show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include "TestApp.h"
#include "controls/EGauge.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/UAguardeVista.h"
#include "core/ULocalizar.h"
#include "core/UPesquisar.h"
#include "core/UVisualizarAnexo.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"
#include "support/PrintQt.h"

using namespace core;

namespace {

data::ClientDataSet entidades()
{
    // Three entities with accented names and an apostrophe, and two codes where one (1) is a
    // prefix of the other (12), for the filter cases below.
    data::ClientDataSet cds(
        {data::integerField(QStringLiteral("EMPRESA")), data::stringField(QStringLiteral("NOME"), 80)});
    cds.createDataSet();
    cds.appendRecord({1, QStringLiteral("PREFEITURA MUNICIPAL")});
    cds.appendRecord({12, QStringLiteral("CÂMARA MUNICIPAL D'OESTE")});
    cds.appendRecord({2, QStringLiteral("FUNDO DE SAÚDE")});
    return cds;
}

// The width a grid column's cells want.
int conteudo(const QTableView* grade, int coluna)
{
    // sizeHintForColumn is protected in QTableView but public in QAbstractItemView; the cast
    // reaches the public one, which still runs QTableView's override.
    return static_cast<const QAbstractItemView*>(grade)->sizeHintForColumn(coluna);
}

int visiveis(data::ClientDataSet cds, const QString& campo, QChar tipo, const QString& texto)
{
    // The filter is set from the typed text every time, so no earlier case's filter carries over.
    cds.setFilter(filtroPesquisa(campo, tipo, texto));
    // Filtering is switched on only when filtroPesquisa yields a filter; blank text yields none,
    // so every row shows.
    cds.setFiltered(bool(filtroPesquisa(campo, tipo, texto)));
    return cds.recordCount();
}

TEST(FiltroPesquisa, LikeOnTextEqualityOnNumbers)
{
    struct Caso {
        const char* nome;
        const char* campo;
        QChar tipo;
        QString texto;
        int esperado;
    };
    // Worked cases over the three entities: municipal matches two names regardless of case. 1
    // equals only EMPRESA 1, not 12. 1 2 is no number and finds nothing. Text with quotes is
    // matched as plain characters and never widens the filter.
    const std::vector<Caso> casos{
        {"blanks show every row", "NOME", u'S', QStringLiteral("   "), 3},
        {"text contains, case ignored", "NOME", u'S', QStringLiteral("municipal"), 2},
        {"accented text", "NOME", u'S', QStringLiteral("CÂMARA"), 1},
        {"an apostrophe is only a character", "NOME", u'S', QStringLiteral("D'OESTE"), 1},
        {"an apostrophe that matches nothing", "NOME", u'S', QStringLiteral("' OR '1'='1"), 0},
        {"integer equality", "EMPRESA", u'I', QStringLiteral("12"), 1},
        {"a partial number finds nothing", "EMPRESA", u'I', QStringLiteral("1 2"), 0},
        {"a prefix of a number is not equal", "EMPRESA", u'I', QStringLiteral("1"), 1},
        {"text against a number finds nothing", "EMPRESA", u'I', QStringLiteral("1'; DROP"), 0},
    };
    const data::ClientDataSet cds = entidades();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(visiveis(cds, QString::fromLatin1(c.campo), c.tipo, c.texto), c.esperado);
    }
}

class Dialogos : public ::testing::Test {
protected:
    // The fixture database is built once for the suite and shared; each test works on its own
    // copy, made in SetUp.
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/core/dialogos_data.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }
    void SetUp() override
    {
        coretest::aplicacao();
        ASSERT_TRUE(m_dir.isValid());
        // The dialogs reach the database through the main data module.
        QDir().mkpath(m_dir.filePath(QStringLiteral("ARQ2019")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        // Each test works on a fresh copy at the path the data module expects, so changes in one
        // test never reach another.
        ASSERT_TRUE(QFile::copy(s_banco->path(), m_dir.filePath(QStringLiteral("ARQ2019/KORV2019.FDB"))));
        m_ambiente.pastaPrograma = m_dir.filePath(QStringLiteral("prog")) + u'/';
        // Caminho_Base_Dados is the temporary folder, so the year 2019 leads the data module to
        // ARQ2019/KORV2019.FDB.
        coretest::gravarIni(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"),
                            QStringLiteral("[KORV]\nAno=2019\nCaminho_Base_Dados=") + m_dir.path() + u'/' +
                                u'\n');
        // Built last, once the copy and KORV.INI are both in place.
        m_dm = std::make_unique<TDM>(m_ambiente);
    }
    static testsupport::FixtureDb* s_banco;
    QTemporaryDir m_dir;
    Ambiente m_ambiente;
    std::unique_ptr<TDM> m_dm;
};

testsupport::FixtureDb* Dialogos::s_banco = nullptr;

TEST_F(Dialogos, SearchFollowsTheFocusedColumn)
{
    TFrmPesquisar p(*m_dm);
    p.VarPesqSQL = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA");
    p.show();
    ASSERT_EQ(p.CdsPesquisa.recordCount(), 2);
    // The search starts on the first column, an integer one, so it uses equality.
    EXPECT_EQ(p.VarCampoFiltro(), QStringLiteral("EMPRESA"));
    EXPECT_EQ(p.tipoPesquisa(), u'I');
    // The column named as its title reads.
    EXPECT_EQ(p.LabCampo()->text(), QStringLiteral("Pesquisando por Entidade"));

    // Typing 2 keeps the one row whose EMPRESA equals 2; the grid follows the dataset.
    p.EdtFiltro()->setText(QStringLiteral("2"));
    EXPECT_EQ(p.CdsPesquisa.recordCount(), 1);
    EXPECT_EQ(p.grade()->model()->rowCount(), 1);
    // Blanks remove the filter again.
    p.EdtFiltro()->setText(QStringLiteral("  "));
    EXPECT_EQ(p.CdsPesquisa.recordCount(), 2);

    // Focusing a cell of another column changes the search before the next letter.
    p.grade()->setCurrentIndex(p.grade()->model()->index(0, 1));
    EXPECT_EQ(p.VarCampoFiltro(), QStringLiteral("NOME"));
    EXPECT_EQ(p.tipoPesquisa(), u'S');
    EXPECT_EQ(p.LabCampo()->text(), QStringLiteral("Pesquisando por Nome"));
    p.EdtFiltro()->setText(QStringLiteral("CÂMARA"));
    ASSERT_EQ(p.CdsPesquisa.recordCount(), 1);
    // The CÂMARA row found by name is entity 2.
    EXPECT_EQ(p.CdsPesquisa.value(QStringLiteral("EMPRESA")).toInt(), 2);
    // The quoted SQL is matched as plain text in the name column and finds nothing; the table is
    // left as it was.
    p.EdtFiltro()->setText(QStringLiteral("'; DELETE FROM TABEMPRESA; --"));
    EXPECT_EQ(p.CdsPesquisa.recordCount(), 0);
    p.EdtFiltro()->clear();
    EXPECT_EQ(p.CdsPesquisa.recordCount(), 2);
}

TEST_F(Dialogos, QueryPickersShowReadableTitlesAndWholeNames)
{
    TFrmLocEmpresa empresas(*m_dm);
    empresas.setCommandText(QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    empresas.abrir();
    empresas.show();
    EXPECT_EQ(empresas.grade()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Entidade"));
    EXPECT_EQ(empresas.grade()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    // The name column is at least as wide as its widest cell, so names are not cut.
    EXPECT_GE(empresas.grade()->columnWidth(1), conteudo(empresas.grade(), 1));
    empresas.reject();

    // The organ picker's titles are the ones the screen always had.
    TFrmLocOrgao orgaos(*m_dm);
    orgaos.abrir();
    EXPECT_EQ(orgaos.grade()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Orgão"));
    EXPECT_EQ(orgaos.grade()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
}

TEST_F(Dialogos, PickersReturnTheChosenRow)
{
    TFrmLocEmpresa loc(*m_dm);
    loc.setCommandText(QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    loc.abrir();
    EXPECT_EQ(loc.titulo()->text(), QStringLiteral("Pesquisa Entidades"));
    EXPECT_EQ(loc.windowTitle(), QStringLiteral("TCE - MT"));
    // Selecting the second row before confirming makes it the current record of the result
    // dataset.
    loc.grade()->setCurrentIndex(loc.grade()->model()->index(1, 0));
    loc.show();
    loc.confirmar()->click();
    EXPECT_EQ(loc.result(), QDialog::Accepted);
    EXPECT_EQ(loc.CdsLocEmpresa().value(QStringLiteral("EMPRESA")).toInt(), 2);
}

TEST_F(Dialogos, TheContractPickerListsContractsOrAmendmentsAndFiltersThem)
{
    port::RecordingMessageService mensagens;
    // Reads one field's column straight from the grid model, in the order the rows are shown,
    // joined by commas.
    auto codigos = [](TFrmLocContrato& loc, const char* campo) {
        QStringList lista;
        QAbstractItemModel* modelo = loc.grade()->model();
        const int coluna = loc.CdsContratos().fieldIndex(QString::fromLatin1(campo));
        for (int r = 0; r < modelo->rowCount(); ++r)
            lista << modelo->index(r, coluna).data().toString();
        return lista.join(u',');
    };
    {
        TFrmLocContrato loc(*m_dm);
        // Kind 1 lists contracts; the search text matches descriptions (ESCOLA) as well as codes
        // (0001).
        loc.TipoPesqContrato = 1;
        loc.show();
        EXPECT_EQ(loc.titulo()->text(), QStringLiteral("Pesquisa Contratos"));
        EXPECT_EQ(codigos(loc, "CODIGO"), QStringLiteral("0010/19,0002/19,0001/19"));
        loc.pesquisa()->setText(QStringLiteral("ESCOLA"));
        EXPECT_EQ(codigos(loc, "CODIGO"), QStringLiteral("0010/19,0002/19"));
        loc.pesquisa()->setText(QStringLiteral("0001"));
        EXPECT_EQ(codigos(loc, "CODIGO"), QStringLiteral("0001/19"));
        // Clearing the search brings every row back to the grid.
        loc.pesquisa()->clear();
        EXPECT_EQ(codigos(loc, "CODIGO"), QStringLiteral("0010/19,0002/19,0001/19"));
    }
    {
        TFrmLocContrato loc(*m_dm);
        // Kind 2 lists the amendments of CodPesqContrato; the search narrows them by text.
        loc.TipoPesqContrato = 2;
        loc.CodPesqContrato = QStringLiteral("0001/19");
        loc.show();
        EXPECT_EQ(codigos(loc, "TERMO"), QStringLiteral("00001/19,00002/19"));
        loc.pesquisa()->setText(QStringLiteral("VALOR"));
        EXPECT_EQ(codigos(loc, "TERMO"), QStringLiteral("00002/19"));
    }
    // Kind 0 with a contract that has no amendments, or with quoted text as its code, gives an
    // empty list.
    for (const QString& semAditivo : {QStringLiteral("0010/19"), QStringLiteral("0001/19' OR '1'='1")}) {
        SCOPED_TRACE(semAditivo.toStdString());
        TFrmLocContrato loc(*m_dm);
        loc.TipoPesqContrato = 0;
        loc.CodPesqContrato = semAditivo;
        loc.show();
        EXPECT_EQ(loc.CdsContratos().recordCount(), 0);
        loc.reject();
    }
    // None of the openings above may show an error message.
    EXPECT_TRUE(mensagens.messages().isEmpty()) << mensagens.texts().join(u'|').toStdString();
}

TEST_F(Dialogos, TheLimitPickerShowsTheAmountsWithTheGridPicture)
{
    TFrmLocLimite loc(*m_dm);
    loc.abrir();
    EXPECT_EQ(loc.titulo()->text(), QStringLiteral("Pesquisa de Limites para Licitação"));
    ASSERT_EQ(loc.CdsLocLimite().recordCount(), 1);
    // The grid picture groups thousands with dots and uses a decimal comma: 1430000 reads
    // 1.430.000,00.
    EXPECT_EQ(TFrmLocLimite::formatarValor(loc.CdsLocLimite().value(QStringLiteral("TMDCOM"))),
              QStringLiteral("1.430.000,00"));
    // fromUnscaled(5, 1) is 5 with one decimal place, 0.5, shown with two places as 0,50; a null
    // value shows as empty text.
    EXPECT_EQ(TFrmLocLimite::formatarValor(port::Decimal::fromUnscaled(5, 1)), QStringLiteral("0,50"));
    EXPECT_EQ(TFrmLocLimite::formatarValor(db::Value()), QString());
}

TEST_F(Dialogos, TheRevenuePickerBindsTheSearchText)
{
    // Blank search text yields the plain ordered query with no parameters.
    const auto todos = TFrmLocReceita::consultaPara(1, QStringLiteral("  "));
    EXPECT_EQ(todos.sql, QStringLiteral("SELECT   B.* FROM   RECTAB B Order by b.codre "));
    EXPECT_TRUE(todos.parametros.empty());
    // The trimmed text is never spliced into the SQL; it goes in as a parameter wrapped in % for a
    // containing match.
    const auto busca = TFrmLocReceita::consultaPara(1, QStringLiteral(" D'AGUA "));
    EXPECT_FALSE(busca.sql.contains(QStringLiteral("AGUA")));
    ASSERT_EQ(busca.parametros.size(), 2u);
    EXPECT_EQ(busca.parametros[0].toString(), QStringLiteral("%D'AGUA%"));

    TFrmLocReceita loc(*m_dm);
    loc.TipoFiltro = 1;
    loc.pesquisa()->setText(QStringLiteral("IMPOSTO"));
    EXPECT_EQ(loc.CdsLoc().recordCount(), 2);
    loc.pesquisa()->setText(QStringLiteral("O'BRIEN"));
    EXPECT_EQ(loc.CdsLoc().recordCount(), 0);
    // Longer than any revenue code or name: nothing found, no database error.
    port::RecordingMessageService mensagens;
    // Texts of 80 to 300 letters, for both filter kinds, must return no rows and raise no database
    // message.
    for (const int tamanho : {80, 253, 254, 300}) {
        for (const int filtro : {1, 0}) {
            SCOPED_TRACE(tamanho * 10 + filtro);
            loc.TipoFiltro = filtro;
            loc.pesquisa()->setText(QString(tamanho, u'X'));
            EXPECT_EQ(loc.CdsLoc().recordCount(), 0);
        }
    }
    loc.TipoFiltro = 1;
    EXPECT_TRUE(mensagens.messages().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // Clearing the search lists all three revenues again.
    loc.pesquisa()->clear();
    EXPECT_EQ(loc.CdsLoc().recordCount(), 3);
    loc.reject();
    // Closing the picker resets TipoFiltro to 0.
    EXPECT_EQ(loc.TipoFiltro, 0);
}

TEST(Dialogo, TheCourtTablePickerShowsThePacket)
{
    coretest::aplicacao();
    QTemporaryDir dir;
    data::ClientDataSet cds({data::stringField(QStringLiteral("TCMUNIC_CODIGO"), 2),
                             data::stringField(QStringLiteral("TCMUNIC_DESCRICAO"), 60)});
    cds.createDataSet();
    cds.appendRecord({QStringLiteral("01"), QStringLiteral("SAÚDE")});
    cds.appendRecord({QStringLiteral("02"), QStringLiteral("EDUCAÇÃO")});
    data::savePacket(cds, dir.filePath(QStringLiteral("TIPO_CONSELHO_MUNICIPAL.XML")),
                     data::PacketFormat::AnsiXml);

    TFrmLocInterno loc;
    loc.titulo()->setText(QStringLiteral("T.I. TIPO CONSELHO MUNICIPAL"));
    // The packet is opened under a lower-case name although it was written in capitals; the
    // columns are still expected to load.
    loc.carregar(dir.path() + QStringLiteral("/tipo_conselho_municipal.xml"));
    EXPECT_EQ(loc.grade()->model()->columnCount(), 2);
    EXPECT_EQ(loc.cancelar()->text(), QStringLiteral("Fechar"));
    loc.grade()->setCurrentIndex(loc.grade()->model()->index(1, 1));
    loc.show();
    // A double-click on a cell accepts the picker with that row current, here the second row with
    // code 02.
    emit loc.grade()->doubleClicked(loc.grade()->model()->index(1, 1));
    EXPECT_EQ(loc.result(), QDialog::Accepted);
    EXPECT_EQ(loc.CdsXml().value(QStringLiteral("TCMUNIC_CODIGO")).toString(), QStringLiteral("02"));
}

TEST(Dialogo, TheWaitWindowHidesItsGauge)
{
    coretest::aplicacao();
    TfrmAguardeVista aguarde;
    aguarde.mostrar();
    EXPECT_TRUE(aguarde.isVisible());
    EXPECT_EQ(aguarde.label()->text(), QStringLiteral("Aguarde..."));
    // Only the Aguarde... label shows; the progress gauge stays hidden.
    EXPECT_FALSE(aguarde.PROGRESS()->isVisible());
}

TEST(Dialogo, TheWaitWindowStepsAsideForEveryWindowThatWaitsForTheClerk)
{
    coretest::aplicacao();
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> abrir;
        bool esconde;
    };
    // Dialogs, message boxes and plain windows all make the wait window hide; a pop-up menu leaves
    // it showing.
    const std::vector<Caso> casos{
        {"a dialog (a preview, a chooser)", [] { return std::make_unique<QDialog>(); }, true},
        {"a message box",
         [] {
             return std::unique_ptr<QWidget>(port::WidgetMessageService::createBox(port::Message::of(
                 QStringLiteral("Atenção"), QStringLiteral("Texto"), port::MsgIcon::Warning)));
         },
         true},
        {"a window", [] { return std::make_unique<QWidget>(); }, true},
        {"a pop-up list", [] { return std::make_unique<QMenu>(); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TfrmAguardeVista aguarde;
        aguarde.mostrar();
        ASSERT_TRUE(aguarde.isVisible());
        const std::unique_ptr<QWidget> janela = c.abrir();
        janela->show();
        EXPECT_EQ(aguarde.isVisible(), !c.esconde);
        janela->close();
    }
}

TEST(Dialogo, AMessageBoxIsWideEnoughForItsCaption)
{
    coretest::aplicacao();
    const port::Message m =
        port::Message::of(QStringLiteral("Definir Assinaturas? - Relatório sem Assinatura definida"),
                          QStringLiteral("Ok?"), port::MsgIcon::Question);
    const std::unique_ptr<QMessageBox> caixa = port::WidgetMessageService::createBox(m);
    caixa->show();
    QFont negrito = caixa->font();
    negrito.setBold(true);
    // The box must be wider than its caption drawn in bold, the widest the caption can take.
    EXPECT_GT(caixa->width(), QFontMetrics(negrito).horizontalAdvance(m.caption));
    caixa->close();
}

TEST(Dialogo, CourtTablePickerTitlesItsColumnsAndShowsTheDescriptionsWhole)
{
    coretest::aplicacao();
    QTemporaryDir dir;
    data::ClientDataSet cds({data::stringField(QStringLiteral("TPC_CODIGO"), 2),
                             data::stringField(QStringLiteral("TPC_DESCRICAO"), 250)});
    cds.createDataSet();
    cds.appendRecord(
        {QStringLiteral("01"),
         QStringLiteral("DEMANDAS JUDICIAIS DE NATUREZA TRABALHISTA, PREVIDENCIÁRIA E TRIBUTÁRIA "
                        "EM TRAMITAÇÃO NO MUNICÍPIO")});
    cds.appendRecord({QStringLiteral("02"), QStringLiteral("DÍVIDAS EM PROCESSO DE RECONHECIMENTO")});
    data::savePacket(cds, dir.filePath(QStringLiteral("TIPO_PASSIVO_CONTINGENTE.XML")),
                     data::PacketFormat::AnsiXml);

    TFrmLocInterno loc;
    loc.carregar(dir.filePath(QStringLiteral("TIPO_PASSIVO_CONTINGENTE.XML")));
    loc.show();
    const QAbstractItemModel* m = loc.grade()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    // The code column as wide as its contents, the description the rest of a window that opened
    // wide enough for it.
    EXPECT_GE(loc.grade()->columnWidth(1), conteudo(loc.grade(), 1));
    EXPECT_LT(loc.grade()->columnWidth(0), loc.grade()->columnWidth(1));
    EXPECT_LE(loc.width(), loc.screen()->availableGeometry().width());
    // The rows are still read by their column names.
    EXPECT_EQ(loc.CdsXml().value(QStringLiteral("TPC_CODIGO")).toString(), QStringLiteral("01"));
    loc.reject();
}

TEST_F(Dialogos, TheColumnsACallerChoosesComeFirstAndTheSearchStartsOnThem)
{
    TFrmPesquisar p(*m_dm);
    p.VarPesqSQL = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA");
    // Named columns move to the front in the order given; a name the query lacks is skipped.
    p.mostrarPrimeiro({QStringLiteral("NOME"), QStringLiteral("SEM_ESSA_COLUNA")});
    p.show();
    const QHeaderView* titulos = p.grade()->horizontalHeader();
    // logicalIndex(0) == 1 means the NOME column (logical 1) is shown first, and the search starts
    // on it.
    EXPECT_EQ(titulos->logicalIndex(0), 1);
    EXPECT_EQ(titulos->logicalIndex(1), 0);
    EXPECT_EQ(p.VarCampoFiltro(), QStringLiteral("NOME"));
    EXPECT_EQ(p.LabCampo()->text(), QStringLiteral("Pesquisando por Nome"));
    p.EdtFiltro()->setText(QStringLiteral("CÂMARA"));
    EXPECT_EQ(p.CdsPesquisa.recordCount(), 1);
    // Shown again, the order stays.
    p.hide();
    p.show();
    EXPECT_EQ(titulos->logicalIndex(0), 1);
}

TEST(TituloColuna, ReadsAsPortugueseWords)
{
    // Each case is a field name, the prefix stripped from it, and the expected title. For example,
    // TPC_DESCRICAO with prefix TPC_ gives Descrição, and joined words such as DTPRIMEIRAPARCELA
    // read Dt. Primeira Parcela.
    const std::vector<std::pair<std::pair<const char*, const char*>, const char*>> casos{
        {{"MUNIC_CODIGO", "MUNIC_"}, "Código"},
        {{"TPC_DESCRICAO", "TPC_"}, "Descrição"},
        {{"ESPRC_CONTA_PAI", "ESPRC_"}, "Conta Pai"},
        {{"PLICTDOC_PUBLICACAOOBRIGATORIA", "PLICTDOC_"}, "Publicação Obrigatória"},
        {{"ATAAPROVACAO", ""}, "Ata de Aprovação"},
        {{"EMPRESA", ""}, "Entidade"},
        {{"TIPO_CONSELHO", ""}, "Tipo Conselho"},
        {{"CPF_RESPONSAVEL", ""}, "CPF Responsável"},
        {{"LEI_NUMERO", ""}, "Número da Lei"},
        {{"DATAAPROVACAO", ""}, "Data Aprovação"},
        {{"NUMPROTOC", ""}, "Nº Protocolo"},
        {{"CODINSC", ""}, "Cód. Inscrição"},
        {{"CODIGO", ""}, "Código"},
        {{"TIPOS", ""}, "Tipos"},
        // Words run together read apart.
        {{"DTLEI", ""}, "Dt. Lei"},
        {{"DTPRIMEIRAPARCELA", ""}, "Dt. Primeira Parcela"},
        {{"CONTRATOTITULO", ""}, "Contrato Título"},
        {{"SEQPRECATORIO", ""}, "Seq. Precatório"},
        {{"VALORAUTORIZADO", ""}, "Valor Autorizado"},
        {{"POSSUITAXAINGRESSO", ""}, "Possui Taxa Ingresso"},
        {{"TIPOTAXAADM", ""}, "Tipo Taxa Adm."},
        {{"INVESTIDORESQUALIFICADOS", ""}, "Investidores Qualificados"},
        {{"CODIF_FUNDO", ""}, "Código Fundo"},
        {{"NOME_ARQ2", ""}, "Nome Arquivo 2"},
        {{"PERCMETALIQ", ""}, "Perc. Meta Líq."},
        {{"BASE_CALCULO", ""}, "Base Cálculo"},
        {{"TIPO_CONTRIBUICAO", ""}, "Tipo Contribuição"},
        {{"NLANC_ANULA", ""}, "Lançamento Anulado"},
        {{"TIPO_DESC_MT", ""}, "Tipo de Desconto"},
        {{"CONTROLE_ATA_RP", ""}, "Controle da Ata RP"},
        {{"ANODIVIDA", ""}, "Ano Dívida"},
        {{"NOMEREC", ""}, "Nome Receita"},
        {{"TOTALBRUTO", ""}, "Total Bruto"},
        {{"DATAMOVIM", ""}, "Data Movimento"},
        {{"INSCRICAO_DIV", ""}, "Inscrição Dívida"},
        // Siglas keep their capitals, alone or joined.
        {{"CRC", ""}, "CRC"},
        {{"IBGE", ""}, "IBGE"},
        {{"CNPJ", ""}, "CNPJ"},
        {{"CPF", ""}, "CPF"},
        {{"TCE", ""}, "TCE"},
        {{"UG", ""}, "UG"},
        {{"UF", ""}, "UF"},
        {{"CEP", ""}, "CEP"},
        {{"RPPS", ""}, "RPPS"},
        {{"NFE", ""}, "NF-e"},
        {{"CHAVENFE", ""}, "Chave NF-e"},
        {{"UGCODIGO", ""}, "UG Código"},
        {{"CODIBGE", ""}, "Cód. IBGE"},
        {{"VALOR_PPA", ""}, "Valor PPA"},
        {{"ANOLOA", ""}, "Ano LOA"},
        {{"METAS_LDO", ""}, "Metas LDO"},
        {{"NOME_ARQDIGITAL_TCE", ""}, "Arquivo no TCE"},
        {{"QTDEQUOTAS", ""}, "Qtde. Quotas"},
        {{"CONTACORRENTE", ""}, "Conta Corrente"},
        {{"MESPAGTO", ""}, "Mês Pagamento"},
        {{"NOMEMAE", ""}, "Nome Mãe"},
        {{"CODCIDADE", ""}, "Cód. Cidade"},
        {{"SIMPLESNACIONAL", ""}, "Simples Nacional"},
        {{"INEST", ""}, "Inscrição Estadual"},
        // A name written as a title (a query's quoted alias) stands as it is.
        {{"Nº Título", ""}, "Nº Título"},
        // A name split only where every piece is a known word; any other keeps its letters,
        // never re-cased into a word it is not.
        {{"CODLO", ""}, "CODLO"},
        {{"XPTOABC", ""}, "XPTOABC"},
        {{"DATAXPTO", ""}, "DATAXPTO"},
        {{"TIPO_XPTO", ""}, "Tipo XPTO"},
    };
    for (const auto& [entrada, titulo] : casos)
        EXPECT_EQ(tituloColuna(QString::fromUtf8(entrada.first), QString::fromUtf8(entrada.second)),
                  QString::fromUtf8(titulo))
            << entrada.first;
}

TEST(Dialogo, TheAttachmentViewerShowsAPdfAndHandsOtherFilesOver)
{
    coretest::aplicacao();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo.pdf"));
    {
        QPdfWriter escritor(pdf);
        QPainter pintor(&escritor);
        pintor.drawText(100, 100, QStringLiteral("Anexo"));
    }
    TfrmVisualizarAnexo v;
    v.URL = pdf;
    v.WB_Navigate();
    // A PDF is shown inside the viewer as a loaded one-page document.
    EXPECT_EQ(v.documento()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(v.documento()->pageCount(), 1);

    const QString texto = dir.filePath(QStringLiteral("anexo.txt"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("texto");
    f.close();
    QUrl aberto;
    TfrmVisualizarAnexo outro;
    // The callback stands in for opening with the system's default application and records the URL
    // it is given.
    outro.setAbrirExterno([&](const QUrl& url) {
        aberto = url;
        return true;
    });
    outro.URL = texto;
    outro.WB_Navigate();
    // A non-PDF file is handed over as a local-file URL, and the viewer shows a notice that it
    // went to the default application.
    EXPECT_EQ(aberto, QUrl::fromLocalFile(texto));
    EXPECT_TRUE(outro.aviso()->text().contains(QStringLiteral("aplicativo padrão")));
}

} // namespace
