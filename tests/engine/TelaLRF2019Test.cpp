/*
 * Tests for the 2019 LRF generator window. Each test builds a throwaway installation in local mode
 * and opens the window over a TDM made from it. The installation has a program folder whose INI
 * gives the year and base path, a data folder with a copy of the fixture database, and an empty
 * output folder. Widgets are found by object name and driven directly. The folder chooser is
 * replaced by a lambda that counts its calls, and the window's messages are read back from
 * m_mensagens. The tests check the opening state, the run's preconditions, a full run with its log
 * and saved settings, and the progress bar on files with no rows.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/BaseDados.h"
#include "core/Configuracao.h"
#include "engine/ArquivosLRF.h"
#include "engine/ULRF2019.h"
#include "port/MessageService.h"
#include "port/Win1252.h"
#include "support/FixtureDb.h"

namespace {

using namespace engine;

void garantirAplicacao()
{
    // The statics outlive the application object, as QApplication requires of the argc and argv it
    // is given.
    static int argc = 1;
    static char nome[] = "test_engine_lrf";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: Qt's own globals are gone by the time static destructors run.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Returns "<missing>" when the file cannot be opened, so a comparison with expected content fails
// and shows that value.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// An installation in local mode: <tmp>/prog/KORV.INI, the exercise's data folder
// <tmp>/ARQ2019/ with the database, an output folder <tmp>/saida/.
class TelaLRF2019Test : public ::testing::Test {
protected:
    // The application must exist before any widget is built. A failed ASSERT here stops the test
    // before its body runs.
    void SetUp() override
    {
        garantirAplicacao();
        ASSERT_TRUE(m_dir.isValid());
        m_pastaDados = m_dir.filePath(QStringLiteral("ARQ2019")) + u'/';
        QDir().mkpath(m_pastaDados);
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        QDir().mkpath(saida());
        // The copy is named KORV2019.FDB, the same year that the INI below writes as Ano.
        ASSERT_TRUE(QFile::copy(m_banco.path(), m_pastaDados + QStringLiteral("KORV2019.FDB")));
        m_ambiente.pastaPrograma = m_dir.filePath(QStringLiteral("prog")) + u'/';
        m_ambiente.separador = u'/';
        QFile ini(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The INI is written in Windows-1252 with CRLF line ends. Caminho_Base_Dados is the
        // temporary root with a final '/', the folder that holds ARQ2019.
        ini.write(port::toWin1252(QStringLiteral("[KORV]\r\nAno=2019\r\nCaminho_Base_Dados=") + m_dir.path() +
                                  QStringLiteral("/\r\n")));
        ini.close();
        // The TDM is built last, once the INI and the database copy are both in place.
        m_dm = std::make_unique<core::TDM>(m_ambiente);
    }

    // Every window gets the same chooser. Each call adds one to m_escolhas and returns the output
    // folder without a final separator.
    std::unique_ptr<TFrmLRF2019> abrirTela()
    {
        auto tela = std::make_unique<TFrmLRF2019>(*m_dm);
        tela->setEscolherPasta([this](const QString&) -> std::optional<QString> {
            ++m_escolhas;
            return saida();
        });
        // The window is shown so that isVisible() on its children reflects their own visibility.
        tela->show();
        return tela;
    }

    // Throws instead of returning null, so a misnamed widget fails the test with its name rather
    // than crashing on a null pointer.
    template <typename T> static T* w(QWidget& tela, const char* nome)
    {
        T* widget = tela.findChild<T*>(QString::fromLatin1(nome));
        if (!widget)
            throw std::runtime_error(std::string("no widget ") + nome);
        return widget;
    }

    QString saida() const { return m_dir.filePath(QStringLiteral("saida")); }
    // Reads the parameters again from the data folder on every call, so a check sees what the
    // window has saved.
    core::ParametrosTcemt ini() const { return core::ParametrosTcemt(m_pastaDados); }

    // The extra row adds company 12, the third entity the window lists.
    testsupport::FixtureDb m_banco{
        {QStringLiteral("tests/engine/dados_lrf.sql"),
         QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (12, 'FUNDO MUNICIPAL "
                        "DE SAÚDE');\n")}};
    QTemporaryDir m_dir;
    QString m_pastaDados;
    core::Ambiente m_ambiente;
    // Members are destroyed in reverse order, so the TDM goes before the temporary folder is
    // removed.
    std::unique_ptr<core::TDM> m_dm;
    port::RecordingMessageService m_mensagens;
    int m_escolhas = 0;
};

TEST_F(TelaLRF2019Test, OpeningListsTheEntitiesAndTicksEveryFile)
{
    auto tela = abrirTela();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Gerador de Arquivos da LRF Cidadão"));
    EXPECT_EQ(tela->exercicio(), "2019");
    auto* lista = w<QListWidget>(*tela, "Lista");
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("01 - PREFEITURA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO"));
    EXPECT_EQ(lista->item(2)->text(), QStringLiteral("12 - FUNDO MUNICIPAL DE SAÚDE"));
    for (int i = 0; i < lista->count(); ++i)
        EXPECT_EQ(lista->item(i)->checkState(), Qt::Unchecked);
    // With CheckTodos ticked, every file box from lrf::arquivosLRF() starts ticked, each with its
    // definition's caption.
    EXPECT_TRUE(w<QCheckBox>(*tela, "CheckTodos")->isChecked());
    for (const lrf::DefinicaoArquivo& d : lrf::arquivosLRF()) {
        auto* caixa = w<QCheckBox>(*tela, d.caixa);
        EXPECT_TRUE(caixa->isChecked()) << d.caixa;
        EXPECT_EQ(caixa->text(), QString::fromLatin1(d.legenda));
    }
    EXPECT_EQ(w<QComboBox>(*tela, "CbBimestre")->currentText(), QStringLiteral("1º Bim"));
    EXPECT_EQ(w<QLineEdit>(*tela, "EdDiretorio")->text(), "");
    EXPECT_FALSE(w<QPlainTextEdit>(*tela, "Memo2")->isVisible());

    // sendEvent delivers the key press at once, so Memo2's visibility can be checked on the next
    // line.
    QKeyEvent ctrlF10(QEvent::KeyPress, Qt::Key_F10, Qt::ControlModifier);
    QApplication::sendEvent(tela.get(), &ctrlF10);
    EXPECT_TRUE(w<QPlainTextEdit>(*tela, "Memo2")->isVisible());

    w<QCheckBox>(*tela, "CheckTodos")->click();
    for (const lrf::DefinicaoArquivo& d : lrf::arquivosLRF())
        EXPECT_FALSE(w<QCheckBox>(*tela, d.caixa)->isChecked()) << d.caixa;
}

TEST_F(TelaLRF2019Test, ARunNeedsABimesterAndAnExistingFolder)
{
    auto tela = abrirTela();
    // Index -1 leaves no bimester chosen. The click is refused with one information message.
    w<QComboBox>(*tela, "CbBimestre")->setCurrentIndex(-1);
    tela->BtnConfirmaClick();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages()[0].text, QStringLiteral("Escolha o Bimestre de Referência!"));
    EXPECT_EQ(m_mensagens.messages()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(m_mensagens.messages()[0].icon, port::MsgIcon::Information);

    m_mensagens.clear();
    w<QComboBox>(*tela, "CbBimestre")->setCurrentIndex(1);
    // With a bimester chosen, a missing folder gives a warning. The chooser is called once, its
    // answer is stored with a final '/', and nothing is written.
    w<QLineEdit>(*tela, "EdDiretorio")->setText(m_dir.filePath(QStringLiteral("naoexiste")));
    tela->BtnConfirmaClick();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages()[0].text,
              QStringLiteral("Local onde o Arquivo será gerado não informado ou não encontrado!"));
    EXPECT_EQ(m_mensagens.messages()[0].icon, port::MsgIcon::Warning);
    EXPECT_EQ(m_escolhas, 1);
    EXPECT_EQ(w<QLineEdit>(*tela, "EdDiretorio")->text(), saida() + u'/');
    EXPECT_TRUE(QDir(saida()).entryList(QDir::Files).isEmpty());
}

TEST_F(TelaLRF2019Test, RunWritesTheFilesLogsTheSummaryAndKeepsTheSettings)
{
    // A folder standing where DES_ORCD.TXT should go.
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("DES_ORCD.TXT")));
    {
        auto tela = abrirTela();
        w<QComboBox>(*tela, "CbBimestre")->setCurrentIndex(1);
        w<QListWidget>(*tela, "Lista")->item(0)->setCheckState(Qt::Checked);
        w<QLineEdit>(*tela, "EdDiretorio")->setText(saida()); // no final separator
        auto* fechar = w<QPushButton>(*tela, "BtnFechar");
        QList<bool> fecharDuranteExecucao;
        // Each change to the log records whether BtnFechar is enabled and whether close()
        // succeeds. Both must be false on every change during the run.
        QObject::connect(w<QPlainTextEdit>(*tela, "Memo1"), &QPlainTextEdit::textChanged, tela.get(), [&] {
            fecharDuranteExecucao << fechar->isEnabled();
            // A close asked for during the run is refused.
            fecharDuranteExecucao << tela->close();
        });
        w<QPushButton>(*tela, "BtnConfirma")->click();

        EXPECT_TRUE(m_mensagens.messages().isEmpty());
        const QStringList log = w<QPlainTextEdit>(*tela, "Memo1")->toPlainText().split(u'\n');
        EXPECT_EQ(log.first(), "Arquivo DED_ORCD.TXT criado com sucesso!");
        EXPECT_TRUE(log.contains(QStringLiteral("==> ERRO NA CRIAÇÃO DO ARQUIVO:  DES_ORCD.TXT")));
        EXPECT_EQ(log.mid(log.size() - 3),
                  QStringList({".: Finalizei :.", "9 arquivo(s) criado(s) com sucesso!",
                               QStringLiteral("1 arquivo(s) NÃO CRIADO(S) por algum ERRO!")}));
        EXPECT_FALSE(fecharDuranteExecucao.isEmpty());
        EXPECT_FALSE(fecharDuranteExecucao.contains(true));
        EXPECT_TRUE(fechar->isEnabled());
        EXPECT_TRUE(w<QPushButton>(*tela, "BtnConfirma")->isEnabled());
        // PBAR2 ends full at 13 steps.
        EXPECT_EQ(w<QProgressBar>(*tela, "PBAR2")->maximum(), 13);
        EXPECT_EQ(w<QProgressBar>(*tela, "PBAR2")->value(), 13);
        EXPECT_TRUE(w<QPlainTextEdit>(*tela, "Memo2")
                        ->toPlainText()
                        .contains("-- ############ REC_RZDA.TXT) ############"));
        // Entity 1 alone: entity 2's receipts and changes stay out of the realised revenue.
        EXPECT_EQ(
            lerArquivo(saida() + QStringLiteral("/REC_RZDA.TXT")),
            "1.1.1.2.20.00;100,00;1700,00;10,55;1675,00;\r\n1.7.2.2.10.00;0,00;2000,50;0,00;2000,50;\r\n");
        EXPECT_TRUE(QFileInfo(saida() + QStringLiteral("/DES_ORCD.TXT")).isDir());
        // This file is absent from the output after the run.
        EXPECT_FALSE(QFile::exists(saida() + QStringLiteral("/DIV_RZDA.TXT")));
        // The block ends here, so the window is destroyed before the saved settings are read back.
        tela->close();
    }
    EXPECT_EQ(ini().caminhoLrf(), saida());
    EXPECT_EQ(ini().bimestreLrf(), 1);
    auto tela = abrirTela();
    EXPECT_EQ(w<QComboBox>(*tela, "CbBimestre")->currentIndex(), 1);
    // The folder comes back as it was typed, without a final separator.
    EXPECT_EQ(w<QLineEdit>(*tela, "EdDiretorio")->text(), saida());
}

TEST_F(TelaLRF2019Test, TheFileBarKeepsAFigureWhenAFileHasNoRows)
{
    auto tela = abrirTela();
    // The fund has no revenue nor expenditure in the last bimester: its files have no rows.
    w<QComboBox>(*tela, "CbBimestre")->setCurrentIndex(5);
    w<QListWidget>(*tela, "Lista")->item(2)->setCheckState(Qt::Checked);
    w<QLineEdit>(*tela, "EdDiretorio")->setText(saida());
    w<QPushButton>(*tela, "BtnConfirma")->click();
    ASSERT_TRUE(m_mensagens.messages().isEmpty());
    auto* barra = w<QProgressBar>(*tela, "PrBar");
    // Minimum equal to maximum would put the bar in busy mode. After the run it must have a range
    // and rest at its minimum.
    EXPECT_LT(barra->minimum(), barra->maximum()) << "a busy bar shows no figure";
    EXPECT_EQ(barra->value(), barra->minimum());
    tela->close();
}

} // namespace
