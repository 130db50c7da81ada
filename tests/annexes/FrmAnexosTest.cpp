// The annex form: arrangement of the controls, entity and month handed to the reports, the
// signatory check and the wait window, over the annex cases of the fixture database.

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "annexes/UFrmRelDetalha.h"

#include "ModuloAnexos.h"

#include "annexes/UDefineAssina.h"
#include "annexes/UFrmAnexoXXVI.h"
#include "annexes/UFrmAnexos.h"
#include "core/UAguardeVista.h"
#include "core/uAppException.h"
#include "data/Packet.h"
#include "report/ReportPreview.h"

using annexes::TFrmAnexos;

namespace {

// Fixture. The form's hooks are replaced: the signatories hook records the entity code it gets,
// and the company search counts its calls and finds nothing.
class FrmAnexosTest : public anexostest::ModuloAnexos {
protected:
    void SetUp() override
    {
        ModuloAnexos::SetUp();
        m_form = std::make_unique<TFrmAnexos>(*m_dm, *m_anexos);
        // With WA_DeleteOnClose set, Qt would delete the form on close while the unique_ptr still
        // owns it.
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        m_form->setMostrarAssinaturas(
            [this](annexes::TFDefineAssina& f) { m_assinaturasAbertas << f.VarCodEMP; });
        // Returning false means no company is picked; `m_buscas` shows whether the search was
        // reached.
        m_form->setLocalizarEmpresa([this](QString&, QString&) {
            ++m_buscas;
            return false;
        });
    }
    void TearDown() override
    {
        m_form.reset();
        ModuloAnexos::TearDown();
    }
    // Making a row current also ticks its box, which the first test checks.
    void escolher(int item) { m_form->CheckAnexos()->setCurrentRow(item); }
    // The entity option is clicked before the code is set.
    void entidade(const QString& codigo)
    {
        m_form->Entidade()->click();
        m_form->EdtEmpresa()->setText(codigo);
    }
    // The index counts from 0: mes(5) yields MesATU "06".
    void mes(int indice) { m_form->EdtMes()->setCurrentIndex(indice); }
    // The signatories file with one row for `codigo`, only the left block shown.
    void assinaturaSoEsquerda(const QString& codigo)
    {
        // Writes the signatories row for `codigo` first; the edit below then changes that current
        // row.
        gravarAssinaturas(codigo);
        m_dm->CdsAssinatura.edit();
        m_dm->CdsAssinatura.setValue(QStringLiteral("FAZ_ESQUERDA"), 1);
        m_dm->CdsAssinatura.setValue(QStringLiteral("FAZ_CENTRO"), 0);
        m_dm->CdsAssinatura.setValue(QStringLiteral("FAZ_DIREITA"), 0);
        m_dm->CdsAssinatura.post();
        // Saved in binary to the same path the form reads.
        data::savePacket(m_dm->CdsAssinatura, m_dm->arquivoAssinaturas(), data::PacketFormat::Binary);
    }
    // Counts top-level wait windows; any left after a print means one was not closed.
    static int janelasDeEspera()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += dynamic_cast<core::TfrmAguardeVista*>(w) != nullptr;
        return n;
    }

    std::unique_ptr<TFrmAnexos> m_form;
    QStringList m_assinaturasAbertas;
    int m_buscas = 0;
};

// Each case selects its items in order, then checks which controls show. {8, 30} keeps the note
// from 8. {8, 9} swaps the note for Digitação. 32 hides month and entity. After each selection
// exactly one box is ticked.
TEST_F(FrmAnexosTest, TemAs33LegendasEArrumaOsControlesPorItem)
{
    const QStringList itens = TFrmAnexos::itens();
    ASSERT_EQ(itens.size(), 33);
    EXPECT_EQ(itens[28],
              QStringLiteral("Anexo XLI - Demosntrativo das Despesas com Manutenção do RPPS no Exercício"));
    EXPECT_EQ(itens[32], QStringLiteral("Detalhamento da Conta Corrente"));

    struct Caso {
        int item;
        bool mes, entidade, subtotal, analitica, digita, observacao;
    };
    const std::vector<std::pair<std::vector<int>, Caso>> casos = {
        {{0}, {0, true, true, false, false, false, false}},
        {{1}, {1, true, true, true, true, false, false}},
        {{8}, {8, true, true, false, false, false, true}},
        {{8, 30}, {30, true, true, false, false, false, true}}, // the note stays after XXXX
        {{8, 9}, {9, true, true, false, false, true, false}},
        {{10}, {10, true, false, false, false, false, false}},
        {{10, 31}, {31, true, false, false, false, false, false}}, // XXXI changes nothing
        {{32}, {32, false, false, false, false, false, false}},
    };
    m_form->show();
    for (const auto& [sequencia, c] : casos) {
        SCOPED_TRACE(c.item);
        for (int i : sequencia)
            escolher(i);
        EXPECT_EQ(m_form->findChild<QGroupBox*>(QStringLiteral("GroupMES"))->isVisible(), c.mes);
        EXPECT_EQ(m_form->RgEntidade()->isVisible(), c.entidade);
        EXPECT_EQ(m_form->CheckSubTotal()->isVisible(), c.subtotal);
        EXPECT_EQ(m_form->CheckSoAnalitica()->isVisible(), c.analitica);
        EXPECT_EQ(m_form->BtnDigita()->isVisible(), c.digita);
        EXPECT_EQ(m_form->LabAnexoIX()->isVisible(), c.observacao);
        int marcados = 0;
        // Exactly one item may be ticked, and it must be the current one.
        for (int i = 0; i < m_form->CheckAnexos()->count(); ++i)
            marcados += m_form->CheckAnexos()->item(i)->checkState() == Qt::Checked;
        EXPECT_EQ(marcados, 1);
        EXPECT_EQ(m_form->CheckAnexos()->item(c.item)->checkState(), Qt::Checked);
    }
    // Ticking another item's box makes it the selected one, the only one ticked.
    m_form->CheckAnexos()->item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(m_form->CheckAnexos()->currentRow(), 4);
    EXPECT_EQ(m_form->CheckAnexos()->item(32)->checkState(), Qt::Unchecked);
}

// "0002" typed gives CodEMP "2", and mes(5) gives "06". With only the left block on, the other
// signatory's name must not appear.
TEST_F(FrmAnexosTest, AnexoIVDaEntidadeComSoAAssinaturaDaEsquerda)
{
    assinaturaSoEsquerda(QStringLiteral("2"));
    escolher(3);
    entidade(QStringLiteral("0002"));
    mes(5);
    m_form->BtnImprimirClick();
    EXPECT_EQ(m_form->CodEMP, QStringLiteral("2"));
    EXPECT_EQ(m_form->MesATU, QStringLiteral("06"));
    const QString t = texto(QStringLiteral("IV"));
    EXPECT_TRUE(t.contains(QStringLiteral("Mês/Ano: 06/2019")));
    EXPECT_TRUE(t.contains(QStringLiteral("(Cód. TCE - 2222222)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 350,75")));
    EXPECT_TRUE(t.contains(QStringLiteral("ANA ESQUERDA")));
    EXPECT_FALSE(t.contains(QStringLiteral("CARLOS CENTRO")));
    EXPECT_EQ(janelasDeEspera(), 0);
    EXPECT_TRUE(m_mensagens.messages().isEmpty());
}

TEST_F(FrmAnexosTest, TheListStaysPutWhateverTheAnnexShows)
{
    m_form->resize(1100, 600);
    m_form->show();
    // The layout is flushed first, so the geometry taken as reference is final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect lista = m_form->CheckAnexos()->geometry();
    // Annex I shows the entity group, II the two check boxes, VII "Digitação", IX the note.
    for (int item : {0, 1, 6, 8, 10, 32, 0}) {
        SCOPED_TRACE(item);
        escolher(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(m_form->CheckAnexos()->geometry(), lista);
    }
}

// The code keeps at most the last four digits, without leading zeros: "0012" becomes "12",
// "123456" becomes "3456". Item 10 ignores the entity and reports "0".
TEST_F(FrmAnexosTest, EntidadeDoTextoDigitado)
{
    const std::vector<std::pair<QString, QString>> casos = {
        {QStringLiteral("0012"), QStringLiteral("12")}, {QStringLiteral("123456"), QStringLiteral("3456")}};
    escolher(10); // XVI has no entity: always consolidated
    for (const auto& [digitado, codigo] : casos) {
        entidade(digitado);
        m_form->BtnImprimirClick();
        EXPECT_EQ(m_form->CodEMP, QStringLiteral("0"));
    }
    escolher(17); // XXIII filters by the entity
    for (const auto& [digitado, codigo] : casos) {
        m_mensagens.clear();
        entidade(digitado);
        m_form->BtnImprimirClick();
        EXPECT_EQ(m_form->CodEMP, codigo);
        EXPECT_FALSE(m_mensagens.texts().contains(QStringLiteral("Opção não disponível nesta versão.")));
    }
    EXPECT_EQ(janelasDeEspera(), 0);
}

TEST_F(FrmAnexosTest, AnexoXXXIConsolidadoImprime)
{
    // With mes(8), item 31 prints consolidated to relatorio10.pdf in the fixture directory.
    escolher(31);
    mes(8);
    m_form->BtnImprimirClick();
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("relatorio10.pdf"))));
    EXPECT_FALSE(m_mensagens.texts().contains(QStringLiteral("Opção não disponível nesta versão.")));
    EXPECT_EQ(janelasDeEspera(), 0);
}

TEST_F(FrmAnexosTest, DetalhamentoAbreOFormularioDeOpcoes)
{
    int abertos = 0;
    // The hook replaces showing the options dialog; the counter proves it ran exactly once.
    m_form->setMostrarDetalha([&](annexes::TFrmRelDetalha& form) {
        ++abertos;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Detalhamento da Conta Corrente"));
    });
    escolher(32);
    m_form->BtnImprimirClick();
    EXPECT_EQ(abertos, 1);
    EXPECT_FALSE(m_mensagens.texts().contains(QStringLiteral("Opção não disponível nesta versão.")));
}

// A blank entity gives one warning with caption and icon, and no PDF.
TEST_F(FrmAnexosTest, EntidadeEmBrancoAvisaENaoImprime)
{
    escolher(3);
    entidade(QString());
    m_form->BtnImprimirClick();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages()[0].text, QStringLiteral("Informe a Entidade!"));
    EXPECT_EQ(m_mensagens.messages()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(m_mensagens.messages()[0].icon, port::MsgIcon::Warning);
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("IV"))));
}

// Code "2" finds its name without the search hook. A text with quotes and an unknown code "77"
// each throw nothing, clear the name and call the search, so it runs twice.
TEST_F(FrmAnexosTest, CodigoColadoNaoChegaAoBanco)
{
    m_form->Entidade()->click();
    m_form->EdtEmpresa()->setText(QStringLiteral("2"));
    m_form->EdtEmpresaExit();
    EXPECT_EQ(m_form->NomeEmpresa()->text(), QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO"));
    EXPECT_EQ(m_buscas, 0);

    for (const char* colado : {"2' or '1'='1", "77"}) {
        m_form->EdtEmpresa()->setText(QString::fromLatin1(colado));
        EXPECT_NO_THROW(m_form->EdtEmpresaExit()) << colado;
        EXPECT_TRUE(m_form->NomeEmpresa()->text().isEmpty()) << colado;
    }
    EXPECT_EQ(m_buscas, 2);
}

TEST_F(FrmAnexosTest, SimNaPerguntaDasAssinaturasAbreOFormENaoImprime)
{
    escolher(3);
    entidade(QStringLiteral("2"));
    // The queued Yes answers the signatories question.
    m_mensagens.queueAnswer(port::MsgButton::Yes);
    m_form->BtnImprimirClick();
    EXPECT_EQ(m_assinaturasAbertas, QStringList{QStringLiteral("2")});
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("IV"))));
    EXPECT_EQ(janelasDeEspera(), 0);
}

// A damaged signatories file stops the printing: the program's handler says in Portuguese
// which file is damaged, and the file is neither replaced nor changed.
TEST_F(FrmAnexosTest, ArquivoDeAssinaturasDanificadoAvisaEmPortuguesENaoImprime)
{
    assinaturaSoEsquerda(QStringLiteral("2"));
    // Cutting the last 7 bytes damages the file the print reads first.
    QFile arquivo(m_dm->arquivoAssinaturas());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray danificado = arquivo.readAll().chopped(7);
    arquivo.close();
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(danificado);
    arquivo.close();

    escolher(3);
    entidade(QStringLiteral("2"));
    // The exception goes through core::tratarErro, just as the test's comment says the
    // application's dispatch does, so the message checked is the one a clerk would see.
    try {
        m_form->BtnImprimirClick();
        ADD_FAILURE() << "printed over a damaged signatories file";
    } catch (...) {
        core::tratarErro(std::current_exception()); // as the application's dispatch does
    }
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    const QString texto = m_mensagens.texts().first();
    // Only the start and the end are compared; the defect position in between depends on the
    // file's bytes.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("O arquivo \"") + m_dm->arquivoAssinaturas() +
                                 QStringLiteral("\" está danificado ou não é um pacote de dados válido "
                                                "(defeito na posição ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("). O arquivo não foi lido nem alterado.")))
        << texto.toStdString();
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("IV"))));
    // The signatories hook is never reached, and the damaged bytes are left as they were.
    EXPECT_TRUE(m_assinaturasAbertas.isEmpty());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), danificado);
}

TEST_F(FrmAnexosTest, ErroDoAnexoVaiAoTratadorESemJanelaDeEspera)
{
    // Annex 8 reads this table, so dropping it makes the print fail.
    m_dm->Conexao().executeImmediate(QStringLiteral("DROP TABLE TCMCE_DIARIA"));
    escolher(8);
    m_form->BtnImprimirClick(); // consolidated; no signatories: the default answer, No
    // The program's handler shows it (its translator names the missing table).
    ASSERT_FALSE(m_mensagens.messages().isEmpty());
    EXPECT_TRUE(m_mensagens.texts().last().contains(QStringLiteral("TCMCE_DIARIA")))
        << m_mensagens.texts().last().toStdString();
    EXPECT_EQ(janelasDeEspera(), 0);
}

TEST_F(FrmAnexosTest, DigitacaoDoAnexoXSoAvisa)
{
    escolher(9);
    m_form->BtnDigitaClick();
    EXPECT_EQ(m_mensagens.texts(),
              QStringList{QStringLiteral("A Inclusão de Diárias foi transferida para o Sistema de Contas >> "
                                         "Liquidação >> botão Diaria.")});
}

TEST_F(FrmAnexosTest, APreviaVerdadeiraAbreEFecha)
{
    // The output hook opens the real preview. A timer closes it after 200 ms, because the preview
    // runs its own modal loop and would otherwise wait.
    m_anexos->setSaida([](report::Report& rel, const annexes::DescritorAnexo&) {
        QTimer::singleShot(200, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        rel.preview(nullptr);
    });
    escolher(0);
    m_form->BtnImprimirClick();
    EXPECT_EQ(janelasDeEspera(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// "Salvar como PDF" in the preview of an annex proposes the annex's name; the preview keeps its
// caption.
TEST_F(FrmAnexosTest, SalvarComoPdfPropoeONomeDoAnexo)
{
    QString proposto;
    QString janela;
    m_anexos->setSaida([&](report::Report& rel, const annexes::DescritorAnexo&) {
        // A zero timeout fires inside the preview's modal loop, once the dialog is active.
        QTimer::singleShot(0, [&] {
            auto* previa = qobject_cast<report::ReportPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(previa);
            janela = previa->windowTitle();
            // The chooser records the proposed path and answers with an empty string.
            previa->setFileChooser([&](const QString& p) {
                proposto = p;
                return QString();
            });
            previa->findChild<QPushButton*>(QStringLiteral("btnSalvarPdf"))->click();
            // Fechar ends the modal loop, so `rel.preview` returns and the print finishes.
            previa->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
        });
        rel.preview(nullptr);
    });
    escolher(0);
    m_form->BtnImprimirClick();
    EXPECT_EQ(QFileInfo(proposto).fileName(), QStringLiteral("Anexo I.pdf"));
    EXPECT_EQ(janela, QStringLiteral("Visualização do Relatório"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Item 20 opens the annex XXVI options. The hook unticks C, ticks P, O and I, and prints. The
// filter joins the entity clause with one OR group per ticked origin, and the report keeps only
// those origins.
TEST_F(FrmAnexosTest, OItem20AbreAsOpcoesDoAnexoXXVIQueImprimemEFecham)
{
    assinaturaSoEsquerda(QStringLiteral("2"));
    escolher(20);
    entidade(QStringLiteral("2"));
    mes(5);
    QString filtro;
    m_form->setMostrarAnexoXXVI([&](annexes::TFrmAnexoXXVI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("TCE - MT"));
        EXPECT_EQ(f.MesATU, QStringLiteral("06"));
        f.check('C')->setChecked(false);
        for (char c : {'P', 'O', 'I'})
            f.check(c)->setChecked(true);
        filtro = f.FiltroSQL();
        f.btnImprimir()->click();
        EXPECT_FALSE(f.isVisible());
    });
    m_form->BtnImprimirClick();
    EXPECT_EQ(filtro, QStringLiteral("AND d.empresa_des = '2' ") + QStringLiteral(" AND (") +
                          QStringLiteral(" ( UPPER(B.ORIG_PAT) = 'P' ) ") +
                          QStringLiteral(" OR ( UPPER(B.ORIG_PAT) = 'O' ) ") +
                          QStringLiteral(" OR ( UPPER(B.ORIG_PAT) = 'I' ) ") + QStringLiteral(") "));
    const QString t = texto(QStringLiteral("XXVI"));
    for (const char* p : {"ANEXO XXVI", "Bens Móveis e Imóveis Adquiridos", "PERMUTA", "COMODATO",
                          "OUTRAS INCORPORAÇÕES", "VEICULO PERMUTADO", "000911", "000902", "TOTAL: 600,60"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
    for (const char* a : {"COMPRA", "DOAÇÃO", "PERMUTA SEM EMPENHO", "PERMUTA DA PREFEITURA"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(a))) << a;
    EXPECT_EQ(janelasDeEspera(), 0);

    // Closing the options window prints nothing.
    QFile::remove(pdf(QStringLiteral("XXVI")));
    // Rejecting the options dialog must leave no PDF behind.
    m_form->setMostrarAnexoXXVI([](annexes::TFrmAnexoXXVI& f) { f.reject(); });
    m_form->BtnImprimirClick();
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("XXVI"))));
}

// mes(6) gives month 07. The analytic-only box limits item 1's dataset to 3 rows; without it there
// are 67.
TEST_F(FrmAnexosTest, AsBalancetesDoItem1E2ComACaixaDasAnaliticas)
{
    mes(6);
    for (bool analiticas : {true, false}) {
        escolher(1);
        m_form->CheckSoAnalitica()->setChecked(analiticas);
        m_form->BtnImprimirClick(); // consolidated; no signatories: the default answer, No
        ASSERT_NE(m_anexos->dados(QStringLiteral("II")), nullptr);
        EXPECT_EQ(m_anexos->dados(QStringLiteral("II"))->recordCount(), analiticas ? 3 : 67) << analiticas;
    }
    escolher(2);
    m_form->BtnImprimirClick();
    EXPECT_TRUE(texto(QStringLiteral("III")).contains(QStringLiteral("Mês/Ano: 07/2019")));
    EXPECT_EQ(janelasDeEspera(), 0);
}

} // namespace
