/*
 * Drives the TFrmAplic2019 export screen, its bidding picker TFrmLicitTemp and the main window's
 * MDI hosting over a temporary local installation. Tests register writer functions by layout name
 * (here AGENCIA), which the run calls with a TdmArqs. The writers start the file, log errors or
 * warnings, and close it, so the end messages, log tab, filter and grid can be checked. Settings
 * are checked by reading the ini back through ParametrosTcemt, and messages through
 * RecordingMessageService. The layout tests measure against font and style metrics rather than
 * fixed pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/PrintQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "controls/EDateEd.h"
#include "controls/EXPStyle.h"
#include "core/BaseDados.h"
#include "core/Configuracao.h"
#include "core/DMAplic2019.h"
#include "core/UPrincipalMT8.h"
#include "data/DataSetModel.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/TdmArqs.h"
#include "engine/UAplic2019.h"
#include "engine/ULicittemp.h"
#include "port/MessageService.h"
#include "port/Win1252.h"
#include "support/FixtureDb.h"

namespace {

using namespace engine;

// The function-local static is created once, on first call, and returned by reference on every
// later call.
QApplication& aplicacao()
{
    static int argc = 1;
    static char nome[] = "test_engine_ui";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: Qt's own globals are gone by the time static destructors run.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Writes conteudo with each LF turned into CRLF and encoded as Windows-1252, replacing any earlier
// file. Throws if the file cannot be opened.
void gravarTexto(const QString& caminho, const QString& conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + caminho.toStdString());
    // conteudo is const, so a copy is taken before replace, which changes its string in place.
    f.write(port::toWin1252(QString(conteudo).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
}

// A writer of the monthly sequence's second layout that logs what the test asks for.
FuncaoEscritor escritorAgencia(int erros, int advertencias)
{
    // Captures both counts by value, so the returned function stays valid after this call. If
    // iniciarArquivo returns false, the writer does nothing.
    return [erros, advertencias](TdmArqs& e) {
        if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
            return;
        data::ClientDataSet cds;
        // One 50-character output field, filled from TABEMPRESA.NOME below.
        TdmArqs::prepararSaida(cds, {data::stringField(QStringLiteral("AGN_Nome"), 50)});
        e.SQL(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"), false);
        // Errors are logged with type "E" and code .00001, warnings with "A" and .00002. Each
        // group numbers its log lines from 1 and names its messages from "problema 0" or "aviso
        // 0".
        for (int i = 0; i < erros; ++i)
            e.Log(QStringLiteral("AGENCIA.00001"), QStringLiteral("Agência"), QStringLiteral("E"),
                  QStringLiteral("AGENCIA"), QStringLiteral("problema %1").arg(i), QStringLiteral("solução"),
                  i + 1);
        for (int i = 0; i < advertencias; ++i)
            e.Log(QStringLiteral("AGENCIA.00002"), QStringLiteral("Agência"), QStringLiteral("A"),
                  QStringLiteral("AGENCIA"), QStringLiteral("aviso %1").arg(i), QStringLiteral("solução"),
                  i + 1);
        // Copies each row of CdsGeral into one output record and calls Incrementar once per row.
        while (!e.CdsGeral.eof()) {
            cds.append();
            cds.setValue(QStringLiteral("AGN_Nome"), e.CdsGeral.value(QStringLiteral("NOME")));
            cds.post();
            e.Incrementar();
        }
        // The record count passed equals the number of entity rows copied.
        e.Fecha_Arq(cds.recordCount(), cds);
    };
}

// A writer of AGENCIA that logs the rows given, in order: type ("E" or "A"), code, file.
struct LinhaLog {
    const char* tipo;
    const char* erro;
    const char* arquivo;
};
FuncaoEscritor escritorComLog(std::vector<LinhaLog> linhas)
{
    // Logs the given rows in order as "problema 0", "problema 1" and so on, with log lines
    // numbered from 1. No records are written, so Fecha_Arq receives 0.
    return [linhas](TdmArqs& e) {
        if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
            return;
        data::ClientDataSet cds;
        TdmArqs::prepararSaida(cds, {data::stringField(QStringLiteral("AGN_Nome"), 50)});
        int linha = 0;
        for (const LinhaLog& l : linhas) {
            ++linha;
            e.Log(QString::fromLatin1(l.erro), QStringLiteral("Agência"), QString::fromLatin1(l.tipo),
                  QString::fromLatin1(l.arquivo), QStringLiteral("problema %1").arg(linha - 1),
                  QStringLiteral("solução"), linha);
        }
        e.Fecha_Arq(cds.recordCount(), cds);
    };
}

// Records, with every message, whether a wait window of the screen was on screen then.
class MensagensComEspera : public port::RecordingMessageService {
public:
    QWidget* tela = nullptr;
    QList<bool> esperaVisivel;

    // Takes the snapshot before delegating, so it records whether the wait window was showing at
    // the moment the message appeared.
    port::MsgButton show(const port::Message& message) override
    {
        esperaVisivel.append(esperaNaTela());
        return port::RecordingMessageService::show(message);
    }
    // With no screen set, the answer is false; otherwise it is true if any descendant named
    // frmAguardeVista is visible.
    bool esperaNaTela() const
    {
        if (!tela)
            return false;
        for (const QWidget* w : tela->findChildren<QWidget*>(QStringLiteral("frmAguardeVista")))
            if (w->isVisible())
                return true;
        return false;
    }
};

// An installation in local mode: <tmp>/prog/KORV.INI, the exercise's data folder
// <tmp>/ARQ2019/ with the database, an output folder <tmp>/saida/.
class TelaAplic2019Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        aplicacao();
        ASSERT_TRUE(m_dir.isValid());
        m_pastaDados = m_dir.filePath(QStringLiteral("ARQ2019")) + u'/';
        QDir().mkpath(m_pastaDados);
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("saida")));
        ASSERT_TRUE(QFile::copy(m_banco.path(), m_pastaDados + QStringLiteral("KORV2019.FDB")));
        m_ambiente.pastaPrograma = m_dir.filePath(QStringLiteral("prog")) + u'/';
        m_ambiente.separador = u'/';
        // The ini goes through gravarTexto, so it has CRLF line ends and Windows-1252 bytes.
        gravarTexto(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"),
                    QStringLiteral("[KORV]\nAno=2019\nCaminho_Base_Dados=") + m_dir.path() +
                        QStringLiteral("/\n"));
        m_dm = std::make_unique<core::TDM>(m_ambiente);
    }

    // The tables location points into the temporary folder. Every folder dialog is answered with
    // the output folder, so no real dialog opens.
    std::unique_ptr<TFrmAplic2019> abrirTela(RegistroEscritores escritores = {})
    {
        auto tela = std::make_unique<TFrmAplic2019>(*m_dm, std::move(escritores));
        tela->setLocalTabelas([this] { return m_dir.path() + QStringLiteral("/tabelas/"); });
        tela->setEscolherPasta([this](const QString&) -> std::optional<QString> { return saida(); });
        tela->show();
        return tela;
    }

    template <typename T> static T* w(QWidget& tela, const char* nome)
    {
        T* widget = tela.findChild<T*>(QString::fromLatin1(nome));
        if (!widget)
            throw std::runtime_error(std::string("no widget ") + nome);
        return widget;
    }

    // Has no trailing separator. Tests append u'/' where the screen stores one.
    QString saida() const { return m_dir.filePath(QStringLiteral("saida")); }
    // Builds a fresh reader on each call, so it reflects whatever the screen has saved up to that
    // moment.
    core::ParametrosTcemt ini() const { return core::ParametrosTcemt(m_pastaDados); }

    void executar(const char* sql) { m_dm->Conexao().executeImmediate(QString::fromUtf8(sql)); }
    QString valor(const QString& sql)
    {
        db::Transaction t(m_dm->Conexao(), db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        q.execute();
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    // Prepares a monthly run of March for entity 1 into the output folder.
    void prepararMarco(TFrmAplic2019& tela)
    {
        // Load type 2, month index 2 (March), first entity. BtnAbreClick asks for the folder,
        // which abrirTela answers with saida().
        w<QComboBox>(tela, "ComboTIPO")->setCurrentIndex(2);
        w<QComboBox>(tela, "CbMes")->setCurrentIndex(2);
        w<QComboBox>(tela, "Cbent")->setCurrentIndex(0);
        tela.BtnAbreClick();
    }

    // Declaration order puts m_dm after m_dir, so the connection is destroyed before the temporary
    // folder.
    testsupport::FixtureDb m_banco{{QStringLiteral("tests/engine/dados_tela.sql")}};
    QTemporaryDir m_dir;
    QString m_pastaDados;
    core::Ambiente m_ambiente;
    std::unique_ptr<core::TDM> m_dm;
    port::RecordingMessageService m_mensagens;
};

TEST_F(TelaAplic2019Test, FirstOpeningWithoutSettingsAndTheChoicesComeBack)
{
    {
        auto tela = abrirTela();
        EXPECT_EQ(w<QComboBox>(*tela, "ComboTIPO")->currentText(), "CARGA MENSAL");
        EXPECT_EQ(w<QComboBox>(*tela, "CbMes")->currentText(), "01 - JANEIRO");
        EXPECT_EQ(w<QComboBox>(*tela, "Cbent")->currentIndex(), 0);
        EXPECT_EQ(w<QComboBox>(*tela, "Cbent")->currentText(),
                  QStringLiteral("0001 - PREFEITURA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO"));
        EXPECT_FALSE(w<controls::TEvDateEdit>(*tela, "EdDtTemp")->isVisible());
        EXPECT_FALSE(w<QPushButton>(*tela, "BtnLicitacao")->isEnabled());
        auto* lista = w<QListWidget>(*tela, "lstOpcoes");
        // The monthly load lists 184 layouts, all ticked at first.
        ASSERT_EQ(lista->count(), 184);
        for (int i = 0; i < lista->count(); ++i)
            ASSERT_EQ(lista->item(i)->checkState(), Qt::Checked) << i;
        EXPECT_FALSE(w<QTabWidget>(*tela, "PageGeral")->isTabVisible(1));

        // Another load type clears the month; back to the monthly load it starts at January.
        auto* tipo = w<QComboBox>(*tela, "ComboTIPO");
        auto* mes = w<QComboBox>(*tela, "CbMes");
        mes->setCurrentIndex(4);
        // Load type 1 clears and disables the month and shows its 38 layouts.
        tipo->setCurrentIndex(1);
        EXPECT_EQ(mes->currentIndex(), -1);
        EXPECT_FALSE(mes->isEnabled());
        EXPECT_EQ(lista->count(), 38);
        tipo->setCurrentIndex(2);
        EXPECT_EQ(mes->currentText(), "01 - JANEIRO");
        EXPECT_TRUE(mes->isEnabled());

        // Mark and unmark all reverses a mix of ticks.
        lista->item(0)->setCheckState(Qt::Unchecked);
        tela->CheckBoxXMLClick();
        EXPECT_EQ(lista->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);

        // The entity keeps its whole code as the item's data.
        auto* entidades = w<QComboBox>(*tela, "Cbent");
        ASSERT_EQ(entidades->count(), 3);
        EXPECT_EQ(entidades->itemText(2), QStringLiteral("12345 - CONSÓRCIO INTERMUNICIPAL DE SAÚDE"));

        // Load type 8 takes a reference date. The third entity's item data holds the whole code
        // 12345, and closing the screen saves the choices.
        w<QComboBox>(*tela, "ComboTIPO")->setCurrentIndex(8);
        w<controls::TEvDateEdit>(*tela, "EdDtTemp")->setDateValue(QDate(2019, 5, 20));
        entidades->setCurrentIndex(2);
        EXPECT_EQ(tela->entidadeEscolhida(), 12345);
        w<QLineEdit>(*tela, "EdtLocal")->setText(saida() + u'/');
        EXPECT_TRUE(tela->close());
    }
    // Read after the first screen was destroyed at the end of the block above.
    EXPECT_EQ(ini().tipoArquivo(), 8);
    EXPECT_EQ(ini().dataTempestivo(), "20/05/2019");
    auto tela = abrirTela();
    EXPECT_EQ(w<QComboBox>(*tela, "ComboTIPO")->currentText(), "CARGA DE ENVIO IMEDIATO");
    EXPECT_TRUE(w<controls::TEvDateEdit>(*tela, "EdDtTemp")->isVisible());
    EXPECT_EQ(w<controls::TEvDateEdit>(*tela, "EdDtTemp")->DateValue(), QDate(2019, 5, 20));
    EXPECT_EQ(w<QLabel>(*tela, "Label1")->text(), QStringLiteral("Data de Referência"));
    EXPECT_TRUE(w<QPushButton>(*tela, "BtnLicitacao")->isEnabled());
    EXPECT_EQ(w<QComboBox>(*tela, "CbMes")->currentIndex(), -1);
    EXPECT_EQ(w<QComboBox>(*tela, "Cbent")->currentIndex(), 2);
    EXPECT_EQ(w<QLineEdit>(*tela, "EdtLocal")->text(), saida() + u'/');
    // The reopened screen restores load type 8 with its date field and its 27 layouts, and no
    // month.
    EXPECT_EQ(w<QListWidget>(*tela, "lstOpcoes")->count(), 27);
}

TEST_F(TelaAplic2019Test, LayoutListRunsDownFourColumnsAndTheLegendShowsItsImages)
{
    auto tela = abrirTela();
    tela->resize(1200, 800);
    auto* lista = w<QListWidget>(*tela, "lstOpcoes");
    w<QTabWidget>(*tela, "PageGeral")->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->flow(), QListView::TopToBottom);
    EXPECT_TRUE(lista->isWrapping());
    // Widest size hint among all items, used as the longest name.
    int nome = 0;
    for (int i = 0; i < lista->count(); ++i)
        nome = std::max(nome, lista->sizeHintForIndex(lista->model()->index(i, 0)).width());
    // Four columns share a wide list; a narrower one shows as many as hold the longest name whole.
    for (int largura : {1200, 2400, 900}) {
        SCOPED_TRACE(largura);
        tela->resize(largura, 800);
        QCoreApplication::processEvents();
        const int visivel = lista->viewport()->width();
        // Expected column count = min(4, max(1, viewport / (name + 12))), and grid width =
        // max(viewport / columns, name + 12). E.g. a 1180 viewport and a 200 name give 1180 / 212
        // = 5, capped at 4, so columns are 295 wide.
        const int colunas = std::min(4, std::max(1, visivel / (nome + 12)));
        EXPECT_EQ(lista->gridSize().width(), std::max(visivel / colunas, nome + 12));
        EXPECT_GE(lista->gridSize().width(), nome);
        if (largura == 2400) {
            // Twice the width always fits four columns, so the viewport is split evenly.
            EXPECT_EQ(lista->gridSize().width(), visivel / 4);
        }
    }
    tela->resize(1200, 800);
    QCoreApplication::processEvents();
    // The first items run down the first column; the list goes on in the next columns.
    EXPECT_EQ(lista->visualItemRect(lista->item(0)).x(), lista->visualItemRect(lista->item(1)).x());
    EXPECT_GT(lista->visualItemRect(lista->item(183)).x(), lista->visualItemRect(lista->item(0)).x());
    for (const char* nome : {"lblLegSucessoImg", "lblLegErrosImg", "lblLegAdvertenciasImg",
                             "lblLegPreenchendoImg", "lblLegSemRegistrosImg"}) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(w<QLabel>(*tela, nome)->pixmap().isNull());
    }
}

TEST_F(TelaAplic2019Test, MarchRunWritesItsFolderAndRemembersIt)
{
    auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorAgencia(0, 0)}});
    prepararMarco(*tela);
    EXPECT_EQ(w<QLineEdit>(*tela, "EdtLocal")->text(), saida() + u'/');
    tela->BtnConfirmaClick();

    ASSERT_EQ(m_mensagens.texts(), QStringList({"Arquivos Gerados com Sucesso!"}));
    EXPECT_EQ(m_mensagens.messages().front().caption, "OK");
    // The load folder is named after the load type and the month in two digits, under the chosen
    // output folder.
    const QString pasta = saida() + QStringLiteral("/CARGA MENSAL (03)/");
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("AGENCIA.XML")));
    EXPECT_EQ(ini().ultimoCaminhoGerado(), pasta);
    EXPECT_EQ(tela->cdsOpcoes().MES, "03");
    EXPECT_EQ(tela->cdsOpcoes().DIA, "31");
    EXPECT_EQ(tela->cdsOpcoes().ENTIDADE, 1);
    EXPECT_EQ(tela->cdsOpcoes().PATHXML, pasta);
    // Exactly one layout file was created, from the single registered writer.
    EXPECT_EQ(tela->modulosCriados(), 1);
    // A run with nothing logged keeps the log tab hidden.
    EXPECT_FALSE(w<QTabWidget>(*tela, "PageGeral")->isTabVisible(1));
    EXPECT_EQ(w<QPushButton>(*tela, "BtnFechar")->text(), "Fechar");
    EXPECT_TRUE(w<QPushButton>(*tela, "BtnConfirma")->isEnabled());
    // The duplicate miscellaneous documents were reduced to one per number, exercise and month.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_DOCDIVERSOS")), "3");
}

TEST_F(TelaAplic2019Test, AFolderTypedWithoutItsSeparatorHoldsTheLoadFolder)
{
    auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorAgencia(0, 0)}});
    prepararMarco(*tela);
    w<QLineEdit>(*tela, "EdtLocal")->setText(saida());
    tela->BtnConfirmaClick();

    ASSERT_EQ(m_mensagens.texts(), QStringList({"Arquivos Gerados com Sucesso!"}));
    // The screen adds the missing separator, both for the file path and for the text shown in
    // EdtLocal.
    EXPECT_TRUE(QFile::exists(saida() + QStringLiteral("/CARGA MENSAL (03)/AGENCIA.XML")));
    EXPECT_EQ(w<QLineEdit>(*tela, "EdtLocal")->text(), saida() + u'/');
}

TEST_F(TelaAplic2019Test, EndMessagesAndTheLogFilter)
{
    struct Caso {
        const char* nome;
        int erros;
        int advertencias;
        const char* texto;
        const char* caption;
        bool logVisivel;
        bool logAtual;
    };
    // Errors make the log tab visible and current. Warnings alone make it visible without
    // switching to it. A clean run keeps it hidden. Captions follow the same three cases.
    const Caso casos[] = {
        {"erros", 2, 1, "Existem Arquivos Gerados com Erro!", "ERRO", true, true},
        {"advertencias", 0, 2, "Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!",
         "Advertências", true, false},
        {"limpa", 0, 0, "Arquivos Gerados com Sucesso!", "OK", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m_mensagens.clear();
        auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorAgencia(c.erros, c.advertencias)}});
        prepararMarco(*tela);
        tela->BtnConfirmaClick();
        ASSERT_EQ(m_mensagens.texts(), QStringList({QString::fromUtf8(c.texto)}));
        EXPECT_EQ(m_mensagens.messages().front().caption, QString::fromUtf8(c.caption));
        auto* paginas = w<QTabWidget>(*tela, "PageGeral");
        EXPECT_EQ(paginas->isTabVisible(1), c.logVisivel);
        EXPECT_EQ(paginas->currentIndex() == 1, c.logAtual);
        auto* grade = w<QTableView>(*tela, "DBGrid1");
        EXPECT_EQ(grade->model()->rowCount(), c.erros + c.advertencias);
        if (c.erros > 0) {
            // Columns in the log's order of the screen: erro, descricao, arquivo, linha, tipo.
            QStringList titulos;
            QHeaderView* cabecalho = grade->horizontalHeader();
            for (int visual = 0; visual < cabecalho->count(); ++visual) {
                const int coluna = cabecalho->logicalIndex(visual);
                if (!grade->isColumnHidden(coluna))
                    titulos.append(grade->model()->headerData(coluna, Qt::Horizontal).toString());
            }
            EXPECT_EQ(titulos, QStringList({"erro", "descricao", "arquivo", "linha", "tipo"}));
            // Widths are checked through the visual-to-logical map, so they hold whatever the
            // model's column order.
            EXPECT_EQ(grade->columnWidth(cabecalho->logicalIndex(0)), 212);
            EXPECT_EQ(grade->columnWidth(cabecalho->logicalIndex(2)), 155);
            // Filter index 0 shows errors only, 1 warnings only and 3 everything. The memo follows
            // the first error shown.
            w<QComboBox>(*tela, "ComboFiltroErro")->setCurrentIndex(0);
            EXPECT_EQ(grade->model()->rowCount(), c.erros);
            EXPECT_EQ(w<QPlainTextEdit>(*tela, "mmProblema")->toPlainText(), "problema 0");
            w<QComboBox>(*tela, "ComboFiltroErro")->setCurrentIndex(1);
            EXPECT_EQ(grade->model()->rowCount(), c.advertencias);
            w<QComboBox>(*tela, "ComboFiltroErro")->setCurrentIndex(3);
            EXPECT_EQ(grade->model()->rowCount(), c.erros + c.advertencias);
        }
        tela->close();
    }
}

TEST_F(TelaAplic2019Test, AWriterThatFailsEndsTheRunWithItsMessage)
{
    // The writer throws only after starting its file, so the failure happens mid-run.
    auto tela = abrirTela({{QStringLiteral("AGENCIA"), [](TdmArqs& e) {
                                if (!e.iniciarArquivo(QStringLiteral("AGENCIA")))
                                    return;
                                throw std::runtime_error("falhou no meio");
                            }}});
    prepararMarco(*tela);
    tela->BtnConfirmaClick();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages().front().caption, "Erro");
    EXPECT_TRUE(m_mensagens.texts().front().startsWith(
        QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: ")));
    EXPECT_TRUE(m_mensagens.texts().front().contains(u"falhou no meio"));
    // The wait cursor must be gone after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w<QTabWidget>(*tela, "PageGeral")->isTabVisible(1));
    auto* fechar = w<QPushButton>(*tela, "BtnFechar");
    // After a failed run the close button reads Cancelar. One press only gives "Fechar" back and
    // keeps the screen open.
    EXPECT_EQ(fechar->text(), "Cancelar");
    EXPECT_TRUE(fechar->isEnabled());
    tela->BtnFecharClick(); // one press gives "Fechar" back and the screen stays
    EXPECT_EQ(fechar->text(), "Fechar");
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(TelaAplic2019Test, PreChecksStopTheRunWithTheirMessages)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> sql;
        int carga;
        bool ignorarReceita;
        const char* inicio;
    };
    // Each case inserts its rows after opening the screen, then runs load type c.carga with the
    // ignore-revenue box set as given. The message must start with the text given.
    const Caso casos[] = {
        {"restos sem unidade",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (1, 1, '32110000')",
          "INSERT INTO DESPES (FICHA, NEMPG, TPEM) VALUES (1, 15, 'OR')",
          "INSERT INTO DESPES (FICHA, NEMPG, TPEM) VALUES (1, 27, 'OR')"},
         2,
         true,
         "Existem Empenhos de Restos à Pagar sem a Unidade/Executora ou Orçamentária do Exercício "
         "Anterior!!!\r\r"
         "Empenhos => 15, 27\r\r"},
        {"receita",
         {"INSERT INTO RECEIT (FICHA, VAREC, DTLAN, EXTRA) VALUES (1, 10.00, '2019-01-01', 'N')",
          "INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (1, 1)"},
         1,
         false,
         "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\r"},
        {"eventos",
         {"INSERT INTO CONDIA_TCE (SEQUENCIA, EVENTO, DATAE) VALUES (9, '02.R.99.03', '2019-07-01')"},
         1,
         true,
         "Atualize os eventos contabeis para a vrs. 8.21.0.572"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m_mensagens.clear();
        auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorAgencia(0, 0)}});
        for (const char* sql : c.sql)
            executar(sql);
        prepararMarco(*tela);
        w<QComboBox>(*tela, "ComboTIPO")->setCurrentIndex(c.carga);
        w<QCheckBox>(*tela, "CheckIgnoraRecDes")->setChecked(c.ignorarReceita);
        tela->BtnConfirmaClick();
        ASSERT_EQ(m_mensagens.messages().size(), 1);
        EXPECT_TRUE(m_mensagens.texts().front().startsWith(QString::fromUtf8(c.inicio)))
            << qPrintable(m_mensagens.texts().front());
        // A precheck stops the run before any layout file is created, and confirm stays enabled.
        EXPECT_EQ(tela->modulosCriados(), 0);
        EXPECT_TRUE(w<QPushButton>(*tela, "BtnConfirma")->isEnabled());
        tela->close();
        // Clears the tables each case filled, so the next case sees none of its rows.
        for (const char* tabela : {"DESPES", "DESDIS", "RECEIT", "RECDIS", "CONDIA_TCE"})
            executar((std::string("DELETE FROM ") + tabela).c_str());
    }
    // m_mensagens is cleared on each pass, so this caption belongs to the last case's message.
    EXPECT_EQ(m_mensagens.messages().front().caption, QCoreApplication::applicationName());
}

TEST_F(TelaAplic2019Test, TheSettingsAreWrittenBeforeTheDetailLevelStopsTheRun)
{
    executar("UPDATE CADCLI SET VUVAD_NIVELDETALHA = NULL");
    auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorAgencia(0, 0)}});
    prepararMarco(*tela);
    // Month index 4 is May, so the saved path must end in "(05)".
    w<QComboBox>(*tela, "CbMes")->setCurrentIndex(4);
    tela->BtnConfirmaClick();
    ASSERT_EQ(
        m_mensagens.texts(),
        QStringList({QStringLiteral(
            "Nivel de Detalhamento não informado!\rEntre no menu \"Configurações > Gerais\" e informe!!!")}));
    EXPECT_EQ(m_mensagens.messages().front().caption, QStringLiteral("Atenção"));
    // The reference month and load folder are saved even though the missing detail level stops the
    // run, and the folder itself is never created.
    EXPECT_EQ(ini().referencia(), 4);
    EXPECT_EQ(ini().ultimoCaminhoGerado(), saida() + QStringLiteral("/CARGA MENSAL (05)/"));
    EXPECT_EQ(tela->modulosCriados(), 0);
    EXPECT_FALSE(QDir(saida() + QStringLiteral("/CARGA MENSAL (05)")).exists());
    EXPECT_EQ(w<QPushButton>(*tela, "BtnFechar")->text(), "Fechar");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TelaAplic2019Test, ImmediateLoadWithoutDateIsRefusedBeforeTheRun)
{
    auto tela = abrirTela();
    prepararMarco(*tela);
    w<QComboBox>(*tela, "ComboTIPO")->setCurrentIndex(8);
    // An invalid QDate leaves the reference date empty.
    w<controls::TEvDateEdit>(*tela, "EdDtTemp")->setDateValue(QDate());
    tela->BtnConfirmaClick();
    ASSERT_EQ(m_mensagens.texts(), QStringList({QStringLiteral("Informe a Data de Referência!")}));
    EXPECT_EQ(m_mensagens.messages().front().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(tela->modulosCriados(), 0);
    EXPECT_FALSE(QDir(saida() + QStringLiteral("/CARGA DE ENVIO IMEDIATO")).exists());
}

TEST_F(TelaAplic2019Test, NoSecondRunAndNoCloseWhileARunIsGoing)
{
    // The writer runs in the middle of the run and reaches the screen through telaPtr. telaPtr is
    // set only after abrirTela returns, which is before the run starts.
    TFrmAplic2019* telaPtr = nullptr;
    bool confirmaHabilitado = true;
    bool fecharHabilitado = true;
    bool fechou = true;
    RegistroEscritores escritores{{QStringLiteral("AGENCIA"), [&](TdmArqs& e) {
                                       confirmaHabilitado =
                                           w<QPushButton>(*telaPtr, "BtnConfirma")->isEnabled();
                                       fecharHabilitado = w<QPushButton>(*telaPtr, "BtnFechar")->isEnabled();
                                       // A click that reaches the screen anyway starts nothing.
                                       telaPtr->BtnConfirmaClick();
                                       telaPtr->BtnFecharClick();
                                       fechou = telaPtr->close();
                                       escritorAgencia(0, 0)(e);
                                   }}};
    auto tela = abrirTela(escritores);
    telaPtr = tela.get();
    prepararMarco(*tela);
    tela->BtnConfirmaClick();
    EXPECT_FALSE(confirmaHabilitado);
    EXPECT_FALSE(fecharHabilitado);
    EXPECT_FALSE(fechou);
    EXPECT_EQ(tela->modulosCriados(), 1);
    EXPECT_EQ(m_mensagens.texts(), QStringList({"Arquivos Gerados com Sucesso!"}));
    EXPECT_TRUE(tela->isVisible());
    EXPECT_TRUE(w<QPushButton>(*tela, "BtnConfirma")->isEnabled());
}

TEST_F(TelaAplic2019Test, BiddingPickerGivesTheDateAndTheSituations)
{
    auto tela = abrirTela();
    w<QComboBox>(*tela, "ComboTIPO")->setCurrentIndex(8);
    int entidadePedida = -1;
    // Replaces the picker dialog with one that accepts and returns a fixed date, and records the
    // entity code it was asked for.
    tela->setEscolherLicitacao([&](int entidade) {
        entidadePedida = entidade;
        return EscolhaLicitacao{true, QDate(2019, 6, 10)};
    });
    tela->BtnLicitacaoClick();
    // Entity 1 is the code of the first entity, which the screen chose on opening.
    EXPECT_EQ(entidadePedida, 1);
    EXPECT_EQ(w<controls::TEvDateEdit>(*tela, "EdDtTemp")->DateValue(), QDate(2019, 6, 10));
    EXPECT_TRUE(w<QWidget>(*tela, "pnSituacao_Licitacao")->isVisible());
    EXPECT_TRUE(w<QCheckBox>(*tela, "CkSit13")->isChecked());
    // Button1Click hides the panel of bidding situations again.
    tela->Button1Click();
    EXPECT_FALSE(w<QWidget>(*tela, "pnSituacao_Licitacao")->isVisible());

    // Without an entity the picker is not opened.
    entidadePedida = -1;
    w<QComboBox>(*tela, "Cbent")->setCurrentIndex(-1);
    tela->BtnLicitacaoClick();
    EXPECT_EQ(entidadePedida, -1);
    EXPECT_EQ(m_mensagens.texts(), QStringList({"Selecione a Entidade!"}));
}

TEST_F(TelaAplic2019Test, PickerListsSearchesAndStoresTheSendDate)
{
    TFrmLicitTemp picker(m_dm->Conexao(), 1);
    picker.show();
    data::ClientDataSet& lista = picker.CdsLicit();
    ASSERT_EQ(lista.recordCount(), 2); // entity 1 only, description descending
    lista.first();
    EXPECT_EQ(lista.value(QStringLiteral("LICIT")).toString(), "PREGAO 12");
    EXPECT_EQ(lista.value(QStringLiteral("COMP")).toString(), "7 - OUTROS");
    EXPECT_EQ(lista.value(QStringLiteral("TIPOPUB")).toString(),
              QStringLiteral("### SEM PUBLICAÇÃO REGISTRADA ###"));
    EXPECT_EQ(lista.value(QStringLiteral("NUMLICIT")).toString(), "012/20");
    lista.next();
    EXPECT_EQ(lista.value(QStringLiteral("COMP")).toString(), QStringLiteral("1 - LICITAÇÃO ABERTA"));
    EXPECT_EQ(lista.value(QStringLiteral("TIPOPUB")).toString(), QStringLiteral("04 - PRORROGAÇÃO"));

    // The search text is a value: a quote in it finds nothing and breaks nothing.
    auto* coluna = w<QComboBox>(picker, "ComboColuna");
    auto* pesquisa = w<QLineEdit>(picker, "CampoPesq");
    coluna->setCurrentIndex(1);
    pesquisa->setText(QStringLiteral("convite"));
    // Column 1 with "convite" matches one bidding. A text with a quote matches none and raises no
    // error, so the text reaches the query as a value.
    picker.FazSQLFiltro();
    EXPECT_EQ(picker.modelo()->rowCount(), 1);
    pesquisa->setText(QStringLiteral("O'BRIEN"));
    picker.FazSQLFiltro();
    EXPECT_EQ(picker.modelo()->rowCount(), 0);
    coluna->setCurrentIndex(6);
    pesquisa->setText(QStringLiteral("PRORROG"));
    picker.FazSQLFiltro();
    EXPECT_EQ(picker.modelo()->rowCount(), 1);
    // A text of spaces only counts as no filter and brings both rows back.
    pesquisa->setText(QStringLiteral("   "));
    picker.FazSQLFiltro();
    EXPECT_EQ(picker.modelo()->rowCount(), 2);

    // Typing a date stores it; clearing it stores no date.
    const QModelIndex envio = picker.modelo()->index(1, int(ColunaLicit::DTENVIO_TCE));
    ASSERT_TRUE(picker.modelo()->setData(envio, QDate(2019, 6, 10), Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(valor(QStringLiteral("SELECT DTENVIO_TCE FROM CADLIC WHERE NUMLIC = '00000011'")),
              "10/06/2019");
    // The current row is reported counting from 1.
    EXPECT_EQ(picker.linhaAtual(), 2);
    EXPECT_EQ(picker.dataEscolhida(), QDate(2019, 6, 10));
    ASSERT_TRUE(picker.modelo()->setData(envio, QVariant(), Qt::EditRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COALESCE(CAST(DTENVIO_TCE AS VARCHAR(12)), 'NULL') FROM CADLIC WHERE "
                             "NUMLIC = '00000011'")),
        "NULL");
    EXPECT_EQ(picker.dataEscolhida(), std::nullopt);
    EXPECT_TRUE(m_mensagens.messages().isEmpty());

    // With the bidding numbers kept by the purchases module, "Nº Proc." shows the first ten
    // characters of the process text, or nothing without one.
    executar("UPDATE CADCLI SET VUVAD_NUMLIC = 'M'");
    {
        TFrmLicitTemp porProcesso(m_dm->Conexao(), 1);
        porProcesso.show();
        data::ClientDataSet& linhas = porProcesso.CdsLicit();
        linhas.first();
        EXPECT_TRUE(linhas.value(QStringLiteral("NUMLICIT")).toString().isEmpty());
        linhas.next();
        EXPECT_EQ(linhas.value(QStringLiteral("NUMLICIT")).toString(), "PROC-0011/");
    }

    // Cells on their column's colour with black text, titles bold and centred.
    const QModelIndex descricao = picker.modelo()->index(0, int(ColunaLicit::LICIT));
    // The description cell and the send-date cell are expected on different background colours.
    EXPECT_EQ(descricao.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(envio.data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(envio.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_TRUE(picker.modelo()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(picker.modelo()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
}

TEST_F(TelaAplic2019Test, ASendDateTheDatabaseRefusesIsReportedByThePicker)
{
    // The trigger refuses every update of CADLIC, so storing the send date fails.
    executar("CREATE EXCEPTION E_LICIT_PRESA 'licitacao presa'");
    executar("CREATE TRIGGER T_LICIT_PRESA FOR CADLIC BEFORE UPDATE AS BEGIN EXCEPTION E_LICIT_PRESA; END");
    TFrmLicitTemp picker(m_dm->Conexao(), 1);
    picker.show();
    const QModelIndex envio = picker.modelo()->index(1, int(ColunaLicit::DTENVIO_TCE));
    ASSERT_TRUE(picker.modelo()->setData(envio, QDate(2019, 6, 10), Qt::EditRole));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    const port::Message& m = m_mensagens.messages().front();
    EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(m.text, QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"));
    EXPECT_EQ(m.icon, port::MsgIcon::Error);
    // The refused date leaves the column NULL, and one error message is shown.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COALESCE(CAST(DTENVIO_TCE AS VARCHAR(12)), 'NULL') FROM CADLIC WHERE "
                             "NUMLIC = '00000011'")),
        "NULL");
}

TEST_F(TelaAplic2019Test, TypingASendDateIntoTheGridStoresIt)
{
    TFrmLicitTemp picker(m_dm->Conexao(), 1);
    picker.show();
    auto* grade = w<QTableView>(picker, "DBGrid1");
    // Row 2 is the bidding 00000011 (description descending).
    grade->setCurrentIndex(picker.modelo()->index(1, int(ColunaLicit::DTENVIO_TCE)));
    // The first key opens the grid's editor with that digit, and the rest completes the date mask
    // to 10/06/2019.
    QTest::keyClicks(grade, QStringLiteral("1"));
    auto* editor = grade->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("0062019"));
    EXPECT_EQ(editor->displayText(), "10/06/2019");
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit of the edit and the update after it are both queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(valor(QStringLiteral("SELECT DTENVIO_TCE FROM CADLIC WHERE NUMLIC = '00000011'")),
              "10/06/2019");
    EXPECT_TRUE(m_mensagens.messages().isEmpty());

    // A date that is no date is refused: nothing reaches the database.
    grade->setCurrentIndex(picker.modelo()->index(1, int(ColunaLicit::DTENVIO_TCE)));
    QTest::keyClicks(grade, QStringLiteral("3"));
    editor = grade->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Typing 31/02/2019 is not a valid date, so the editor's value is refused with a message
    // naming the column and grid row 2, and the stored 10/06/2019 stays.
    QTest::keyClicks(editor, QStringLiteral("1022019"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit of the edit and the update after it are both queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_mensagens.texts(),
              QStringList({QStringLiteral("A alteração do Campo \"Data Geração\" da linha 2 não foi aceita:\r"
                                          "Data inválida, favor redigitá-la.")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT DTENVIO_TCE FROM CADLIC WHERE NUMLIC = '00000011'")),
              "10/06/2019");
}

// The send date's typed texts are read as every grid's date cell (tests/data, DataSetModel).
TEST(PickerCells, Colours)
{
    // With the second argument true, the colour is the same for the send date and for EMPRESA.
    // With false, EMPRESA gets the plain cell colour.
    EXPECT_EQ(corCelulaLicit(int(ColunaLicit::DTENVIO_TCE), true), QColor(247, 222, 156));
    EXPECT_EQ(corCelulaLicit(int(ColunaLicit::EMPRESA), true), QColor(247, 222, 156));
    EXPECT_EQ(corCelulaLicit(int(ColunaLicit::EMPRESA), false), QColor(0xFF, 0xFF, 0xE1));
}

TEST_F(TelaAplic2019Test, ClosingGerarXmlLeavesNoMdiChild)
{
    core::TDMAplic2019 dmAplic;
    core::TelasPrincipal telas;
    // The menu item's factory builds the export screen with no writers. The main window opens it
    // as an MDI child.
    telas.filhas[core::ItemMenu::GerarXml] = [this] { return criarTelaAplic2019(*m_dm, {}); };
    core::TFrmPrincipalMT8 janela(*m_dm, dmAplic, std::move(telas), {QStringLiteral("zundrel2019")});
    janela.setTerminar([] {});
    janela.show();
    // The screen is closed once through its own Fechar button and once through the MDI frame.
    for (const bool pelaMoldura : {false, true}) {
        SCOPED_TRACE(pelaMoldura ? "the frame's own button" : "Fechar");
        janela.findChild<QToolButton*>(QStringLiteral("btnGerarXml"))->click();
        ASSERT_EQ(janela.mdiArea()->subWindowList().size(), 1);
        QPointer<QMdiSubWindow> moldura = janela.filhaAtiva();
        auto* tela = dynamic_cast<TFrmAplic2019*>(moldura->widget());
        ASSERT_NE(tela, nullptr);
        EXPECT_EQ(moldura->windowTitle(), QStringLiteral("Gerador XML (Aplic)"));
        w<QComboBox>(*tela, "ComboTIPO")->setCurrentIndex(1);
        if (pelaMoldura)
            moldura->close();
        else
            w<QPushButton>(*tela, "BtnFechar")->click();
        // Runs pending deleteLater calls, so the QPointer reads null if the frame was freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.mdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(moldura.isNull()) << "the frame is freed with its screen";
        EXPECT_EQ(ini().tipoArquivo(), 1) << "the screen's close step wrote its settings";
    }
}

TEST_F(TelaAplic2019Test, ACheckThatStopsTheRunShowsItsMessageWithNoWaitWindow)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> sql;
        bool semPasta;
        const char* texto;
    };
    // Each check stops the run after one message, and at that moment no wait window may be
    // visible.
    const Caso casos[] = {
        {"no output folder", {}, true, "Local onde o Arquivo será gerado Inexistente!"},
        {"no detail level",
         {"UPDATE CADCLI SET VUVAD_NIVELDETALHA = NULL"},
         false,
         "Nivel de Detalhamento não informado!"},
        {"carried-over commitments",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (1, 1, '32110000')",
          "INSERT INTO DESPES (FICHA, NEMPG, TPEM) VALUES (1, 15, 'OR')"},
         false,
         "Existem Empenhos de Restos à Pagar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MensagensComEspera mensagens;
        auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorAgencia(0, 0)}});
        mensagens.tela = tela.get();
        for (const char* sql : c.sql)
            executar(sql);
        prepararMarco(*tela);
        // A full bar of an earlier run.
        w<QProgressBar>(*tela, "ProgTotal")->setValue(w<QProgressBar>(*tela, "ProgTotal")->maximum());
        QList<bool> esperaNoSeletor;
        // Records whether a wait window was showing when the folder dialog opened. Answering with
        // no folder keeps the run stopped.
        tela->setEscolherPasta([&](const QString&) -> std::optional<QString> {
            esperaNoSeletor.append(mensagens.esperaNaTela());
            return std::nullopt;
        });
        if (c.semPasta)
            w<QLineEdit>(*tela, "EdtLocal")->setText(m_dir.filePath(QStringLiteral("nao-existe")));

        tela->BtnConfirmaClick();

        ASSERT_EQ(mensagens.messages().size(), 1);
        EXPECT_TRUE(mensagens.texts().front().startsWith(QString::fromUtf8(c.texto)))
            << mensagens.texts().front().toStdString();
        EXPECT_EQ(mensagens.esperaVisivel, QList<bool>({false})) << "the wait window was on top of it";
        // Only the missing-folder case opens the folder dialog, exactly once.
        EXPECT_EQ(esperaNoSeletor, c.semPasta ? QList<bool>({false}) : QList<bool>());
        for (const char* barra : {"ProgTotal", "ProgParcial"}) {
            SCOPED_TRACE(barra);
            const auto* progresso = w<QProgressBar>(*tela, barra);
            // QProgressBar::reset sets the value to minimum - 1, and a range with minimum below
            // maximum means the bar is not in busy mode.
            EXPECT_EQ(progresso->value(), progresso->minimum() - 1) << "reset";
            EXPECT_LT(progresso->minimum(), progresso->maximum()) << "not animated as busy";
        }
        EXPECT_FALSE(mensagens.esperaNaTela());
        tela->close();
        for (const char* tabela : {"DESPES", "DESDIS"})
            executar((std::string("DELETE FROM ") + tabela).c_str());
        // Restores the detail level, so the next case does not stop on it.
        executar("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'M'");
    }
}

TEST_F(TelaAplic2019Test, TheFieldColumnStaysPutWhateverTheLoadTypeOrTheProgress)
{
    auto tela = abrirTela();
    tela->resize(1100, 720);
    // Flushes pending layout requests, then maps each field's origin into screen coordinates. The
    // last value comes from the month combo or the date field, whichever is visible.
    auto posicoes = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        std::vector<int> x;
        for (const char* campo : {"ComboTIPO", "Cbent", "EdtLocal"})
            x.push_back(w<QWidget>(*tela, campo)->mapTo(tela.get(), QPoint(0, 0)).x());
        const QWidget* referencia = w<QComboBox>(*tela, "CbMes")->isVisible()
                                        ? static_cast<QWidget*>(w<QComboBox>(*tela, "CbMes"))
                                        : w<controls::TEvDateEdit>(*tela, "EdDtTemp");
        x.push_back(referencia->mapTo(tela.get(), QPoint(0, 0)).x());
        return x;
    };
    const std::vector<int> inicio = posicoes();
    EXPECT_EQ(inicio[0], inicio[1]);
    EXPECT_EQ(inicio[0], inicio[2]);
    EXPECT_EQ(inicio[0], inicio[3]);
    auto* tipo = w<QComboBox>(*tela, "ComboTIPO");
    for (int i = 0; i < tipo->count(); ++i) {
        SCOPED_TRACE(tipo->itemText(i).toStdString());
        tipo->setCurrentIndex(i);
        EXPECT_EQ(posicoes(), inicio);
        // The engine's progress texts during a run of this load type.
        tela->labTotal(tipo->itemText(i));
        tela->labParcial(QStringLiteral("Finalizado o Arquivo => TRANSFERENCIA_FINANCEIRA_PRVST.XML"));
        EXPECT_EQ(posicoes(), inicio);
    }
}

TEST_F(TelaAplic2019Test, NamedTextsFitTheirWidgets)
{
    auto tela = abrirTela(
        {{QStringLiteral("AGENCIA"),
          escritorComLog({{"E", "PROCESSO_LICITATORIO_DOCUMENTO.00001", "PROCESSO_LICITATORIO_DOCUMENTO"},
                          {"E", "AGENCIA.00001", "AGENCIA"}})}});
    tela->resize(1100, 720);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A cell's text keeps the delegate's margin on each side.
    auto cabe = [](const QAbstractItemView& vista, const QFontMetrics& fonte, const QString& texto,
                   int largura) {
        // The delegate leaves PM_FocusFrameHMargin + 1 pixels on each side of a cell's text, so a
        // text fits only if its advance plus both margins is within the column.
        const int margem = vista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &vista) + 1;
        return fonte.horizontalAdvance(texto) + 2 * margem <= largura;
    };

    // The progress list: the title "Tipo de Arquivo" and every load type's name.
    auto* lista = w<QTreeWidget>(*tela, "LstArqs");
    const int tipoArquivo = 1;
    // Column 1 of the progress list is the load type's name.
    ASSERT_EQ(lista->headerItem()->text(tipoArquivo), QStringLiteral("Tipo de Arquivo"));
    QFont titulo = lista->header()->font();
    EXPECT_TRUE(cabe(*lista, QFontMetrics(titulo), QStringLiteral("Tipo de Arquivo"),
                     lista->columnWidth(tipoArquivo)));
    EXPECT_GE(lista->columnWidth(tipoArquivo), lista->header()->sectionSizeHint(tipoArquivo));
    auto* tipo = w<QComboBox>(*tela, "ComboTIPO");
    for (int i = 0; i < tipo->count(); ++i) {
        SCOPED_TRACE(tipo->itemText(i).toStdString());
        EXPECT_TRUE(cabe(*lista, lista->fontMetrics(), tipo->itemText(i), lista->columnWidth(tipoArquivo)));
    }

    // The log filter's longest choice.
    prepararMarco(*tela);
    tela->BtnConfirmaClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_EQ(w<QTabWidget>(*tela, "PageGeral")->currentWidget()->objectName(), QStringLiteral("TabErros"));
    auto* filtro = w<QComboBox>(*tela, "ComboFiltroErro");
    QStyleOptionComboBox opcao;
    opcao.initFrom(filtro);
    // Measures the combo's edit field at its size hint, so the longest choice must fit in what the
    // combo asks for.
    opcao.rect = QRect(QPoint(0, 0), filtro->sizeHint());
    opcao.editable = false;
    const QRect campo =
        filtro->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, filtro);
    EXPECT_LE(filtro->fontMetrics().horizontalAdvance(QStringLiteral("Erros e Advertências")), campo.width());
    EXPECT_GE(filtro->width(), filtro->sizeHint().width());

    // The log grid: the longest error code and file of the run show whole.
    auto* grade = w<QTableView>(*tela, "DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_TRUE(grade->wordWrap()) << "an error longer than its column wraps";
    // Finds each column by its header text, since the columns' positions are not fixed.
    for (const char* nome : {"erro", "arquivo"}) {
        SCOPED_TRACE(nome);
        int coluna = -1;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == QString::fromLatin1(nome))
                coluna = c;
        ASSERT_GE(coluna, 0);
        for (int linha = 0; linha < grade->model()->rowCount(); ++linha) {
            const QString texto = grade->model()->index(linha, coluna).data().toString();
            SCOPED_TRACE(texto.toStdString());
            EXPECT_TRUE(cabe(*grade, grade->fontMetrics(), texto, grade->columnWidth(coluna)));
        }
    }

    // The bidding picker's bold titles.
    TFrmLicitTemp picker(m_dm->Conexao(), 1);
    picker.show();
    auto* titulos = w<QTableView>(picker, "DBGrid1");
    QHeaderView* cabecalho = titulos->horizontalHeader();
    for (int c = 0; c < titulos->model()->columnCount(); ++c) {
        if (titulos->isColumnHidden(c))
            continue;
        const QString texto = titulos->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(texto.toStdString());
        // Titles are measured in bold because the picker's header shows them bold.
        QFont negrito = cabecalho->font();
        negrito.setBold(true);
        EXPECT_LE(QFontMetrics(negrito).horizontalAdvance(texto), titulos->columnWidth(c));
        EXPECT_GE(titulos->columnWidth(c), cabecalho->sectionSizeHint(c));
    }
}

TEST_F(TelaAplic2019Test, TheLogFiltersListShowsItsLongestChoiceInTheProgramsStyle)
{
    // The program's style keeps a column for the mark of the current choice in a list.
    const QString estiloAntes = QApplication::style()->name();
    QApplication::setStyle(new controls::TEvXPStyle);
    {
        auto tela = abrirTela();
        auto* filtro = w<QComboBox>(*tela, "ComboFiltroErro");
        filtro->showPopup();
        QAbstractItemView* escolhas = filtro->view();
        // The popup's viewport must be at least as wide as its widest choice.
        EXPECT_GE(escolhas->viewport()->width(), escolhas->sizeHintForColumn(0));
        filtro->hidePopup();
    }
    QApplication::setStyle(estiloAntes);
}

TEST_F(TelaAplic2019Test, AfterARunTheLogOpensOnWhatItFoundErrorsFirst)
{
    struct Caso {
        const char* nome;
        std::vector<LinhaLog> linhas;
        int filtroAntes;
        int filtroDepois;
        QStringList tipos; // the grid's rows, in order
    };
    // The filter moves from the earlier choice to what the run found: errors only to 0, warnings
    // only to 1, both to 2. Errors are listed before warnings whatever order they were logged in.
    const Caso casos[] = {
        {"errors only, warnings chosen before", {{"E", "AGENCIA.00001", "AGENCIA"}}, 1, 0, {"E"}},
        {"warnings only, errors chosen before", {{"A", "AGENCIA.00002", "AGENCIA"}}, 0, 1, {"A"}},
        {"both, logged warning first",
         {{"A", "AGENCIA.00002", "AGENCIA"},
          {"E", "AGENCIA.00001", "AGENCIA"},
          {"A", "AGENCIA.00003", "AGENCIA"}},
         0,
         2,
         {"E", "A", "A"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m_mensagens.clear();
        auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorComLog(c.linhas)}});
        prepararMarco(*tela);
        w<QComboBox>(*tela, "ComboFiltroErro")->setCurrentIndex(c.filtroAntes);
        tela->BtnConfirmaClick();
        EXPECT_EQ(w<QComboBox>(*tela, "ComboFiltroErro")->currentIndex(), c.filtroDepois);
        auto* grade = w<QTableView>(*tela, "DBGrid1");
        // The grid's model follows CdsLog's field order, so a field's index is also its column.
        const int tipo = m_dm->CdsLog.fieldIndex(QStringLiteral("tipo"));
        QStringList tipos;
        for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
            tipos.append(grade->model()->index(linha, tipo).data().toString());
        EXPECT_EQ(tipos, c.tipos);
        tela->close();
    }
}

TEST_F(TelaAplic2019Test, ASortedLogKeepsTheCurrentRowInStepWithTheMemos)
{
    auto tela = abrirTela({{QStringLiteral("AGENCIA"), escritorAgencia(3, 0)}});
    prepararMarco(*tela);
    tela->BtnConfirmaClick();
    auto* grade = w<QTableView>(*tela, "DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 3);
    // Row 0 holds "problema 0", which the memo shows.
    grade->selectRow(0);
    ASSERT_EQ(w<QPlainTextEdit>(*tela, "mmProblema")->toPlainText(), "problema 0");

    // Two clicks on the title of "linha": ascending, then descending.
    const int linha = m_dm->CdsLog.fieldIndex(QStringLiteral("linha"));
    const int problema = m_dm->CdsLog.fieldIndex(QStringLiteral("problema"));
    QHeaderView* cabecalho = grade->horizontalHeader();
    for (int clique = 0; clique < 2; ++clique) {
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(linha) + 5, cabecalho->height() / 2));
    }
    ASSERT_EQ(grade->model()->index(0, linha).data().toInt(), 3) << "sorted descending";
    const QModelIndex atual = grade->currentIndex();
    ASSERT_TRUE(atual.isValid());
    // The current row moves with its record to the bottom. The selection and the memo follow it,
    // so they still show "problema 0".
    EXPECT_EQ(atual.row(), 2);
    EXPECT_EQ(grade->selectionModel()->selectedRows(), QModelIndexList({grade->model()->index(2, 0)}));
    EXPECT_EQ(grade->model()->index(atual.row(), problema).data(Qt::EditRole).toString(), "problema 0");
    EXPECT_EQ(w<QPlainTextEdit>(*tela, "mmProblema")->toPlainText(), "problema 0");
}

} // namespace
