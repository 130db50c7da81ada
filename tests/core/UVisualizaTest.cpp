/*
 * Tests for the file viewer form: each fixture builds an installation whose tables folder holds
 * VERSAO.XML and FUNCAO.XML and whose generated folder holds EMPENHO.XML and
 * MOVIMENTO_MATERIAL.XML, then opens the form on it. Tests drive the form by typing a folder into
 * edtLocal and leaving it, opening list rows, and calling its actions (save, filter, sum, sign,
 * title click). They check results through widgets found by object name, the grid's DataSetModel,
 * the fixture's RecordingMessageService and the bytes left on disk.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/DMAplic2019.h"
#include "core/UVisualiza.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "support/LimitesDePacote.h"

using namespace core;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// array.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A packet of two text columns, one row per pair.
void gravarPacote(const QString& caminho, const std::vector<std::pair<QString, QString>>& linhas)
{
    // Both columns are text, so VALOR values such as "1.50" or "abc" are stored as typed and only
    // the form's sum parses them.
    data::ClientDataSet ds(
        {data::stringField(QStringLiteral("CODIGO"), 10), data::stringField(QStringLiteral("VALOR"), 17)});
    ds.createDataSet();
    for (const auto& [codigo, valor] : linhas)
        ds.appendRecord({codigo, valor});
    // Merging turns the appended rows into plain data, so the packet is written with no pending
    // inserts.
    ds.mergeChangeLog();
    data::savePacket(ds, caminho);
}

class FormVisualiza : public ::testing::Test {
protected:
    void SetUp() override
    {
        coretest::aplicacao();
        // The court tables' folder has "VERSAO.XML"; the generated folder has not.
        m_tabelas = m_instalacao.pastaTabelas();
        // mkpath also creates missing parents and succeeds on an existing folder.
        QDir().mkpath(m_tabelas);
        gravarPacote(m_tabelas + QStringLiteral("VERSAO.XML"),
                     {{QStringLiteral("1"), QStringLiteral("2019")}});
        gravarPacote(
            m_tabelas + QStringLiteral("FUNCAO.XML"),
            {{QStringLiteral("01"), QStringLiteral("1.50")}, {QStringLiteral("02"), QStringLiteral("2.25")}});
        // Points the installation at the tables folder; the form opens there, as
        // PastaDasTabelasEditavel checks through edtLocal.
        m_instalacao.gravarParametros(m_tabelas);
        m_gerados = m_instalacao.pastaPrograma() + QStringLiteral("gerados/");
        QDir().mkpath(m_gerados);
        // One row is enough here; this file is only opened to check that it is read-only.
        gravarPacote(m_gerados + QStringLiteral("EMPENHO.XML"),
                     {{QStringLiteral("1"), QStringLiteral("10.00")}});
        // The third row's "abc" is not a number; SomarColuna relies on it to see the sum name the
        // bad value.
        gravarPacote(m_gerados + QStringLiteral("MOVIMENTO_MATERIAL.XML"),
                     {{QStringLiteral("A"), QStringLiteral("1.00")},
                      {QStringLiteral("B"), QStringLiteral("2.00")},
                      {QStringLiteral("C"), QStringLiteral("abc")}});
        // Built only after all four files exist, so its first listing of the tables folder counts
        // the two packets there.
        m_form = std::make_unique<TFrmVisualiza>(m_instalacao.ambiente(), m_dmAplic);
        m_form->show();
        // Lets the show and its layout finish before tests read geometry or enabled states.
        QCoreApplication::processEvents();
    }

    // Uses EXPECT, not ASSERT, so a missing name is reported with that name and the test goes on;
    // the pointer returned is then null.
    template <typename T = QWidget> T* w(const char* nome)
    {
        T* achado = m_form->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(achado, nullptr) << nome;
        return achado;
    }
    void abrirPasta(const QString& pasta)
    {
        w<QLineEdit>("edtLocal")->setText(pasta);
        // Setting the text alone lists nothing; the form reads the folder when the field is left.
        m_form->sairDoLocal();
    }
    void abrir(const QString& nome)
    {
        const auto itens = w<QListWidget>("Lista")->findItems(nome, Qt::MatchExactly);
        // ASSERT in a void helper returns only from the helper, so the calling test continues
        // after the failure.
        ASSERT_EQ(itens.size(), 1) << qPrintable(nome);
        // The form opens files by list row, so the exact-match item is turned back into its row
        // index.
        m_form->abrirArquivo(w<QListWidget>("Lista")->row(itens.first()));
    }
    data::DataSetModel& modelo()
    {
        // The cast assumes the grid's model is the form's DataSetModel; every test then edits and
        // reads cells through it.
        return *static_cast<data::DataSetModel*>(w<QTableView>("DBGrid1")->model());
    }

    coretest::Instalacao m_instalacao;
    TDMAplic2019 m_dmAplic;
    port::RecordingMessageService m_mensagens;
    QString m_tabelas;
    QString m_gerados;
    std::unique_ptr<TFrmVisualiza> m_form;
};

TEST(Visualiza, TextosDaBarraDeEstado)
{
    // Counts are zero-padded: three digits for files (7 gives "007") and six for records and the
    // line number (12 gives "000012").
    EXPECT_EQ(textoArquivosEncontrados(7), QStringLiteral("   Foi encontrado 007 Arquivo(s)"));
    EXPECT_EQ(textoRegistrosEncontrados(12), QStringLiteral("   Foi encontrado 000012 Registro(s)"));
    EXPECT_EQ(textoLinhaAtual(3), QStringLiteral(" Nº da Linha Atual: 000003"));
}

TEST_F(FormVisualiza, PastaDasTabelasEditavel)
{
    EXPECT_EQ(w<QLineEdit>("edtLocal")->text(), m_tabelas);
    EXPECT_TRUE(m_form->pastaEditavel());
    EXPECT_EQ(w<QLabel>("Painel0")->text(), textoArquivosEncontrados(2));
    // Confirm stays disabled until a file is open.
    EXPECT_FALSE(w("BtnConfirma")->isEnabled());
    EXPECT_TRUE(w("BtnAssinar")->isHidden());
    abrir(QStringLiteral("FUNCAO.XML"));
    EXPECT_FALSE(modelo().isReadOnly());
    EXPECT_TRUE(w("LabAviso")->isHidden());
    EXPECT_TRUE(w("BtnConfirma")->isEnabled());
    EXPECT_TRUE(w("BtnFiltrar")->isEnabled());
    EXPECT_EQ(w<QLabel>("Painel1")->text(), textoRegistrosEncontrados(2));
}

TEST_F(FormVisualiza, PastaGeradaSoMovimentoMaterialEditavel)
{
    // Only MOVIMENTO_MATERIAL.XML in the generated folder can be edited; the other generated files
    // are read-only and show the signature warning.
    abrirPasta(m_gerados);
    EXPECT_FALSE(m_form->pastaEditavel());
    abrir(QStringLiteral("EMPENHO.XML"));
    EXPECT_TRUE(modelo().isReadOnly());
    EXPECT_FALSE(w("LabAviso")->isHidden());
    EXPECT_EQ(
        w<QLabel>("LabAviso")->text(),
        QStringLiteral("Não é possivel a edição destes arquivos de geração devido a sua assinatura digital "
                       "criada."));
    EXPECT_FALSE(w("BtnConfirma")->isEnabled());
    EXPECT_FALSE(w("BtnInserir")->isEnabled());
    EXPECT_TRUE(w("BtnAssinar")->isHidden());

    abrir(QStringLiteral("MOVIMENTO_MATERIAL.XML"));
    EXPECT_FALSE(modelo().isReadOnly());
    EXPECT_TRUE(w("LabAviso")->isHidden());
    EXPECT_TRUE(w("BtnConfirma")->isEnabled());
    // Signing is offered for the one editable generated file.
    EXPECT_FALSE(w("BtnAssinar")->isHidden());
}

TEST_F(FormVisualiza, OAvisoDeArquivoAssinadoNaoMoveALista)
{
    abrirPasta(m_gerados);
    // Flushes the relayout from the new listing before the reference geometries are taken.
    QCoreApplication::processEvents();
    const QRect lista = w("Lista")->geometry();
    const QRect grade = w("DBGrid1")->geometry();
    // EMPENHO shows the warning, MOVIMENTO hides it, EMPENHO shows it again, so both the show and
    // the hide are checked.
    for (const char* nome : {"EMPENHO.XML", "MOVIMENTO_MATERIAL.XML", "EMPENHO.XML"}) {
        SCOPED_TRACE(nome);
        abrir(QString::fromLatin1(nome));
        // Applies the pending layout requests now, so any shift the warning label would cause
        // shows up in the geometry read next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(w("Lista")->geometry(), lista);
        EXPECT_EQ(w("DBGrid1")->geometry(), grade);
    }
}

TEST_F(FormVisualiza, PastaInexistenteAvisa)
{
    abrirPasta(m_gerados);
    // An open file first, so the test can see the missing folder close its dataset.
    abrir(QStringLiteral("EMPENHO.XML"));
    abrirPasta(m_gerados + QStringLiteral("nada/"));
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages().first().text, QStringLiteral("Pasta não Encontrada. Verifique!"));
    EXPECT_EQ(w<QListWidget>("Lista")->count(), 0);
    EXPECT_FALSE(m_form->dados().isActive());
    EXPECT_FALSE(w("BtnFiltrar")->isEnabled());
}

// The file holds every record as edited, also those the filter hid, and no change log.
TEST_F(FormVisualiza, SalvarComFiltroGravaTodosOsRegistros)
{
    abrirPasta(m_gerados);
    abrir(QStringLiteral("MOVIMENTO_MATERIAL.XML"));
    // Changes row A, which the filter below hides, so the save must keep edits to rows it cannot
    // show.
    ASSERT_TRUE(modelo().setData(modelo().index(0, 1), QStringLiteral("9.99")));
    w<QPlainTextEdit>("memoFiltro")->setPlainText(QStringLiteral("CODIGO = 'B'"));
    m_form->filtrar();
    EXPECT_EQ(modelo().rowCount(), 1);
    m_form->salvar();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages().first().text, QStringLiteral("Arquivo Salvo com Sucesso!"));

    const QString caminho = m_gerados + QStringLiteral("MOVIMENTO_MATERIAL.XML");
    // The form's save writes no change log, so no row carries a RowState.
    EXPECT_FALSE(lerArquivo(caminho).contains("RowState"));
    data::ClientDataSet lido = data::loadPacket(caminho);
    ASSERT_EQ(lido.recordCount(), 3);
    lido.first();
    EXPECT_EQ(lido.value(QStringLiteral("VALOR")).toString(), QStringLiteral("9.99"));

    // An empty filter shows every record again.
    w<QPlainTextEdit>("memoFiltro")->clear();
    m_form->filtrar();
    EXPECT_EQ(modelo().rowCount(), 3);
}

// A save the program could not read again is refused with the file and the limits named, and
// the packet on disk stays as it was, with no temporary left; at the limits it is saved. (The
// limits are lowered to the court table's three records once one is inserted.)
TEST_F(FormVisualiza, SalvarAlemDosLimitesMantemOArquivo)
{
    const QString caminho = m_tabelas + QStringLiteral("FUNCAO.XML");
    // Each limits case starts again from the two-record packet, because a passing case leaves
    // three records on disk.
    for (const testsupport::LimiteDoPacote& c : testsupport::kLimitesDoPacote) {
        SCOPED_TRACE(c.nome);
        gravarPacote(caminho, {{QStringLiteral("01"), QStringLiteral("1.50")},
                               {QStringLiteral("02"), QStringLiteral("2.25")}});
        const QByteArray antes = lerArquivo(caminho);
        // The packet the save writes: the two records and an empty one, no change log (in
        // another order, of the same size).
        data::ClientDataSet esperado = data::loadPacket(caminho);
        // Appending an empty row mirrors BtnInserir, so this packet's byte size equals what the
        // confirm would write.
        esperado.appendRecord({db::Value(), db::Value()});
        esperado.mergeChangeLog();
        const QByteArray bytes = data::packetBytes(esperado);
        const data::PacketBounds limites = c.para(bytes.size(), 3, 6);
        // A new form per case, because the limits are given at construction; the fixture's form is
        // replaced.
        m_form = std::make_unique<TFrmVisualiza>(m_instalacao.ambiente(), m_dmAplic, nullptr, limites);
        m_form->show();
        QCoreApplication::processEvents();
        abrirPasta(m_tabelas);
        abrir(QStringLiteral("FUNCAO.XML"));
        w<QPushButton>("BtnInserir")->click();
        // Drops any message from the insert, so only the confirm's outcome is counted.
        m_mensagens.clear();
        w<QPushButton>("BtnConfirma")->click();
        ASSERT_EQ(m_mensagens.messages().size(), 1);
        if (!c.passa()) {
            EXPECT_EQ(m_mensagens.messages().first().text, QStringLiteral("Arquivo Salvo com Sucesso!"));
            EXPECT_EQ(lerArquivo(caminho).size(), bytes.size());
            EXPECT_EQ(data::loadPacket(caminho).recordCount(), 3);
        } else {
            EXPECT_EQ(m_mensagens.messages().first().caption, QStringLiteral("Erro"));
            EXPECT_EQ(m_mensagens.messages().first().text,
                      QStringLiteral("Erro ao salvar o Arquivo. Processo Cancelado!\r\r") +
                          QString::fromUtf8(data::PacketError::tooLargeToWrite(caminho, limites, {}).what()));
            EXPECT_EQ(lerArquivo(caminho), antes);
        }
        // Checked in both branches: neither a refused nor a completed save leaves a .tmp file.
        EXPECT_EQ(QDir(m_tabelas).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList{});
    }
}

TEST_F(FormVisualiza, SalvarSemArquivoAvisa)
{
    abrirPasta(m_gerados);
    abrir(QStringLiteral("MOVIMENTO_MATERIAL.XML"));
    // Removed after opening, so the save finds no file to write back to.
    QFile::remove(m_gerados + QStringLiteral("MOVIMENTO_MATERIAL.XML"));
    m_form->salvar();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages().first().text,
              QStringLiteral("Arquivo ou Pasta não Encontrada ou não foi Selecionada."));
}

TEST_F(FormVisualiza, SomarColuna)
{
    abrir(QStringLiteral("FUNCAO.XML"));
    w<QTableView>("DBGrid1")->setCurrentIndex(modelo().index(0, 1));
    m_form->somar();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_TRUE(
        m_mensagens.messages().first().text.startsWith(QStringLiteral("Soma: 3,750\r\rObservação: ")));

    // A value that is no number is named, and the screen stays usable.
    m_mensagens.clear();
    abrirPasta(m_gerados);
    abrir(QStringLiteral("MOVIMENTO_MATERIAL.XML"));
    w<QTableView>("DBGrid1")->setCurrentIndex(modelo().index(0, 1));
    m_form->somar();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_TRUE(m_mensagens.messages().first().text.contains(QStringLiteral("\"abc\"")))
        << qPrintable(m_mensagens.messages().first().text);
    // The failed sum must not leave the grid disabled.
    EXPECT_TRUE(w("DBGrid1")->isEnabled());
}

TEST_F(FormVisualiza, AssinaturaGuardaSoOUltimoArquivo)
{
    abrirPasta(m_tabelas);
    abrir(QStringLiteral("FUNCAO.XML"));
    m_form->assinar();
    abrir(QStringLiteral("VERSAO.XML"));
    // The second signing replaces the hash file, so only VERSAO.XML's line remains: "VERSAO.XML;",
    // the uppercase hex MD5, then CRLF.
    m_form->assinar();
    const QByteArray md5 = QCryptographicHash::hash(lerArquivo(m_tabelas + QStringLiteral("VERSAO.XML")),
                                                    QCryptographicHash::Md5)
                               .toHex()
                               .toUpper();
    EXPECT_EQ(lerArquivo(m_tabelas + QStringLiteral("HASH_ARQUIVOS_XMLS_MANUAL.TXT")),
              QByteArray("VERSAO.XML;") + md5 + "\r\n");
    // One success message per signing.
    ASSERT_EQ(m_mensagens.messages().size(), 2);
    EXPECT_EQ(m_mensagens.messages().last().text,
              QStringLiteral("Assinatura do Arquivo \"VERSAO.XML\" foi gerada com Sucesso!\r\rLocal: ") +
                  m_tabelas + QStringLiteral("HASH_ARQUIVOS_XMLS_MANUAL.TXT"));
}

TEST_F(FormVisualiza, TituloComCtrlVaiParaOFiltroEOrdena)
{
    abrir(QStringLiteral("FUNCAO.XML"));
    // Only the press is sent, straight to the grid, so the next title click sees Ctrl held; no
    // release follows.
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(w("DBGrid1"), &ctrl);
    m_form->clicarTitulo(1);
    // With Ctrl held, the click puts the column name into the filter memo.
    EXPECT_EQ(w<QPlainTextEdit>("memoFiltro")->toPlainText(), QStringLiteral("VALOR"));
    // Sorted descending on the second click on the same column.
    m_form->clicarTitulo(1);
    EXPECT_EQ(w<QPlainTextEdit>("memoFiltro")->toPlainText(),
              QStringLiteral("VALOR")); // the flag was cleared
    // Sorted descending, the row with 2.25 comes before the one with 1.50.
    EXPECT_EQ(modelo().data(modelo().index(0, 1)).toString(), QStringLiteral("2.25"));
}

} // namespace
