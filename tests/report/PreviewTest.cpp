// The preview window and the embeddable preview, driven by object names offscreen.

#include <csignal>

#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "PdfProbe.h"
#include "ServidorDeImpressao.h"
#include "port/AtomicFile.h"
#include "port/MessageService.h"
#include "report/PdfExport.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/ReportPreview.h"
#include "support/DiscoCheio.h"
#include "support/ProcessoFilho.h"

using namespace report;

namespace {

PreparedReport threePages()
{
    ReportLayout l;
    l.pipeline = QStringLiteral("Itens");
    l.detail.height = 100;
    l.detail.elements = {Element::dataField({}, {0, 0, 50, 5}, {}, QStringLiteral("ITEM"))};
    MemoryPipeline rows({QStringLiteral("ITEM")});
    for (int i = 1; i <= 6; ++i)
        rows.addRow({QStringLiteral("Item %1").arg(i)});
    Report r(l);
    r.setPipeline(QStringLiteral("Itens"), &rows);
    return r.prepare();
}

TEST(ReportPreviewTest, DialogOpensMaximisedAt80PercentAndPagesThrough)
{
    ReportPreviewDialog dialog(threePages());
    EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(dialog.preview()->zoom(), 80);
    EXPECT_EQ(dialog.preview()->report().pageCount(), 3);
    dialog.resize(800, 600);
    dialog.show();
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblPagina"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Página 1 de 3"));
    dialog.findChild<QPushButton*>(QStringLiteral("btnUltima"))->click();
    EXPECT_EQ(dialog.preview()->currentPage(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("Página 3 de 3"));
    dialog.findChild<QPushButton*>(QStringLiteral("btnAnterior"))->click();
    EXPECT_EQ(dialog.preview()->currentPage(), 1);
    dialog.findChild<QPushButton*>(QStringLiteral("btnZoomMais"))->click();
    EXPECT_EQ(dialog.preview()->zoom(), 90);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblZoom"))->text(), QStringLiteral("90 %"));
    for (const char* name :
         {"btnImprimir", "btnSalvarPdf", "btnPrimeira", "btnProxima", "btnZoomMenos", "btnFechar"})
        EXPECT_NE(dialog.findChild<QPushButton*>(QLatin1String(name)), nullptr) << name;
    // The page widget paints without trouble.
    const QPixmap shot = dialog.grab();
    EXPECT_FALSE(shot.isNull());
}

TEST(ReportPreviewTest, SaveAsPdfProposesReportPdfInDocumentsAndWritesThere)
{
    EXPECT_TRUE(ReportPreviewDialog::defaultPdfPath().endsWith(QStringLiteral("/Report.pdf")));
    QTemporaryDir dir;
    ReportPreviewDialog dialog(threePages());
    QString proposed;
    dialog.setFileChooser([&](const QString& p) {
        proposed = p;
        return dir.filePath(QStringLiteral("anexo"));
    });
    const QString written = dialog.saveAsPdf();
    EXPECT_EQ(proposed, ReportPreviewDialog::defaultPdfPath());
    EXPECT_EQ(written, dir.filePath(QStringLiteral("anexo.pdf")));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));

    dialog.setFileChooser([](const QString&) { return QString(); });
    EXPECT_TRUE(dialog.saveAsPdf().isEmpty()) << "cancelled";
}

TEST(ReportPreviewTest, TheProposedPdfNameIsTheTitleMadeSafeAsAFileName)
{
    const struct {
        QString titulo;
        QString arquivo;
    } casos[] = {
        {QStringLiteral("RelAnexoIV"), QStringLiteral("RelAnexoIV.pdf")},
        {QStringLiteral("Log de Erros"), QStringLiteral("Log de Erros.pdf")},
        {QStringLiteral("Demonstrativo Analítico das Contas Bancárias"),
         QStringLiteral("Demonstrativo Analítico das Contas Bancárias.pdf")},
        {QStringLiteral("Anexo 1/2: Receita <x> \"a\" | b? c* d\\e"),
         QStringLiteral("Anexo 1_2_ Receita _x_ _a_ _ b_ c_ d_e.pdf")},
        {QStringLiteral("  .Anexo\tI. "), QStringLiteral("Anexo_I.pdf")},
        {QStringLiteral(".."), QStringLiteral("Report.pdf")},
        {QStringLiteral("   "), QStringLiteral("Report.pdf")},
        {QString(), QStringLiteral("Report.pdf")},
        {QString(300, u'A'), QString(120, u'A') + QStringLiteral(".pdf")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        EXPECT_EQ(ReportPreviewDialog::pdfFileName(c.titulo), c.arquivo);
        EXPECT_TRUE(ReportPreviewDialog::defaultPdfPath(c.titulo).endsWith(u'/' + c.arquivo));
    }
}

TEST(ReportPreviewTest, SaveAsPdfProposesTheReportsCaptionOrItsOwnName)
{
    const struct {
        const char* nome;
        const char* caption;
        const char* arquivo;
        const char* proposto;
        const char* janela;
    } casos[] = {
        {"RelAnexoIV", "", "", "RelAnexoIV.pdf", "Visualização do Relatório"},
        {"RelLog", "Log de Erros", "", "Log de Erros.pdf", "Log de Erros"},
        {"", "", "", "Report.pdf", "Visualização do Relatório"},
        // A file name of its own is proposed; the window keeps its caption.
        {"RelAnexoI", "", "Anexo I", "Anexo I.pdf", "Visualização do Relatório"},
        {"RelTermo", "Termo", "Termo de Verificação: Saldo", "Termo de Verificação_ Saldo.pdf", "Termo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ReportLayout l;
        l.name = QString::fromUtf8(c.nome);
        l.title.height = 10;
        l.title.elements = {Element::label({}, {0, 0, 50, 5}, QStringLiteral("Relatório"))};
        Report report(l);
        report.setFileName(QString::fromUtf8(c.arquivo));
        QString proposto;
        QString janela;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<ReportPreviewDialog*>(w); dialog && dialog->isVisible()) {
                    janela = dialog->windowTitle();
                    dialog->setFileChooser([&](const QString& p) {
                        proposto = p;
                        return QString();
                    });
                    dialog->findChild<QPushButton*>(QStringLiteral("btnSalvarPdf"))->click();
                    dialog->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
                }
            }
        });
        report.preview(nullptr, QString::fromUtf8(c.caption));
        EXPECT_EQ(QFileInfo(proposto).fileName(), QString::fromUtf8(c.proposto));
        EXPECT_EQ(QFileInfo(proposto).dir(), QFileInfo(ReportPreviewDialog::defaultPdfPath()).dir());
        EXPECT_EQ(janela, QString::fromUtf8(c.janela));
    }
}

TEST(ReportPreviewTest, TheProposedPdfIsInADocumentsFolderThatExists)
{
    // A user whose Documents folder was never made: the chooser still opens there.
    QTemporaryDir casa;
    const QByteArray casaAntes = qgetenv("HOME");
    const QByteArray configAntes = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", casa.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    const QString proposto = ReportPreviewDialog::defaultPdfPath();
    qputenv("HOME", casaAntes);
    if (!configAntes.isEmpty())
        qputenv("XDG_CONFIG_HOME", configAntes);
    EXPECT_EQ(proposto, casa.filePath(QStringLiteral("Documents/Report.pdf")));
    EXPECT_TRUE(QFileInfo(casa.filePath(QStringLiteral("Documents"))).isDir());
}

TEST(ReportPreviewTest, SaveToAnImpossiblePlaceShowsAMessageAndKeepsGoing)
{
    port::RecordingMessageService messages;
    ReportPreviewDialog dialog(threePages());
    dialog.setFileChooser([](const QString&) { return QStringLiteral("/nonexistent-folder/x/Report.pdf"); });
    EXPECT_TRUE(dialog.saveAsPdf().isEmpty());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Não foi possível salvar o arquivo ")));
    EXPECT_EQ(messages.messages()[0].icon, port::MsgIcon::Error);
}

TEST(ReportPreviewTest, ModalPreviewReturnsWhenClosed)
{
    ReportLayout l;
    l.title.height = 10;
    l.title.elements = {Element::label({}, {0, 0, 50, 5}, QStringLiteral("Relatório"))};
    Report report(l);
    int pages = -1;
    QString caption;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<ReportPreviewDialog*>(w); dialog && dialog->isVisible()) {
                pages = dialog->preview()->report().pageCount();
                caption = dialog->windowTitle();
                dialog->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
            }
        }
    });
    report.preview(nullptr, QStringLiteral("Anexo I"));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(caption, QStringLiteral("Anexo I"));
}

// A report told to say so when it has no rows shows the no-data message, then one blank
// page; by default the report prints its bands without a detail line and says nothing.
TEST(ReportPreviewTest, ReportWithoutRowsShowsTheNoDataMessageAndABlankPageWhenAskedTo)
{
    ReportLayout l;
    l.pipeline = QStringLiteral("Termo");
    l.title.height = 10;
    l.title.elements = {Element::label({}, {0, 0, 50, 5}, QStringLiteral("Termo de Verificação de Saldo"))};
    l.detail.height = 5;
    l.detail.elements = {Element::dataField({}, {0, 0, 50, 5}, {}, QStringLiteral("SALDOCAIXA"))};
    MemoryPipeline vazio({QStringLiteral("SALDOCAIXA")});

    for (const NoDataBehavior behavior : {NoDataBehavior::BlankReport, NoDataBehavior::MessageAndBlankPage}) {
        const bool message = behavior == NoDataBehavior::MessageAndBlankPage;
        SCOPED_TRACE(message);
        port::RecordingMessageService messages;
        Report report(l);
        report.setPipeline(QStringLiteral("Termo"), &vazio);
        report.setNoDataBehavior(behavior);
        int pages = -1;
        size_t items = 0;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<ReportPreviewDialog*>(w); dialog && dialog->isVisible()) {
                    pages = dialog->preview()->report().pageCount();
                    items = dialog->preview()->report().pages.front().items.size();
                    dialog->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
                }
            }
        });
        report.preview();
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(items == 0, message);
        EXPECT_EQ(messages.texts(), message ? QStringList{QString::fromUtf8(kNoDataMessage)} : QStringList{});

        // Rows again: the report prints as designed, without the message.
        vazio.addRow({QStringLiteral("1.000,00")});
        messages.clear();
        const PreparedReport prepared = report.prepare();
        EXPECT_FALSE(prepared.noData);
        EXPECT_EQ(prepared.pages.front().items.size(), 2u);
        vazio.clear();
    }
}

// Page n of threePages() holds "Item 2n-1" and "Item 2n": the pages of a PDF, by the report's
// page each one is, read back from the file.
QList<int> reportPagesIn(const QString& pdf)
{
    const reporttest::PdfProbe probe(pdf);
    QList<int> pages;
    for (int i = 1; i <= probe.pageCount(); ++i) {
        const QString text = probe.text(i);
        int page = 0;
        for (int n = 1; n <= 3; ++n)
            if (text.contains(QStringLiteral("Item %1").arg(2 * n - 1)))
                page = page ? -1 : n;
        pages << page;
    }
    return pages;
}

// A print that does not reach its file is told, naming the file, and nothing says it printed;
// one that does says nothing. The job carries the report's document name, as the file saved
// from the preview does.
TEST(ReportPreviewTest, APrintThatIsNotWrittenIsToldNamingWhereItWasToGo)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("impresso.pdf"));
    const struct {
        QString path;
        QString erro; // how the reason begins; empty: printed
    } casos[] = {
        {QStringLiteral("/nonexistent-folder/x/Anexo XXIII.pdf"),
         QStringLiteral("o arquivo não pôde ser gravado (Pasta inexistente).")},
        {dir.path(), QStringLiteral("o arquivo não pôde ser gravado (")}, // a folder
        {good, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.path.toStdString());
        port::RecordingMessageService messages;
        PreparedReport report = threePages();
        report.title = QStringLiteral("RelAnexoXXIII");
        report.fileName = QStringLiteral("Anexo XXIII");
        ReportPreviewDialog dialog(std::move(report));
        dialog.setPrintSetup([&](QPrinter& printer) {
            printer.setOutputFileName(c.path);
            return true;
        });
        dialog.findChild<QPushButton*>(QStringLiteral("btnImprimir"))->click();
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(reportPagesIn(c.path), (QList<int>{1, 2, 3}));
            EXPECT_EQ(reporttest::PdfProbe(c.path).title(), QStringLiteral("Anexo XXIII"));
            continue;
        }
        const QString told = messages.texts().join(u'|');
        EXPECT_TRUE(told.startsWith(QStringLiteral("Não foi possível imprimir no arquivo ") + c.path +
                                    QStringLiteral("\rErro: ") + c.erro))
            << told.toStdString();
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].icon, port::MsgIcon::Error);
    }
    // Cancelling the print dialog prints nothing and says nothing.
    port::RecordingMessageService messages;
    ReportPreviewDialog dialog(threePages());
    bool asked = false;
    dialog.setPrintSetup([&](QPrinter&) { return !(asked = true); });
    dialog.print();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A print server that never answers: within a few seconds the clerk is told, naming it, and
// offered the PDF instead, and the program's windows keep running meanwhile (a timer ticks).
// "Sim" saves the PDF; "Não" leaves the preview as it was. No printer is set up.
TEST(ReportPreviewTest, ASilentPrintServerIsToldAndThePdfCanStillBeSaved)
{
    const reporttest::ServidorMudo servidor;
    for (const bool salvar : {true, false}) {
        SCOPED_TRACE(salvar ? "Sim" : "Não");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("Report.pdf"));
        port::RecordingMessageService messages;
        messages.queueAnswer(salvar ? port::MsgButton::Yes : port::MsgButton::No);
        ReportPreviewDialog dialog(threePages());
        dialog.setFileChooser([&](const QString&) { return pdf; });
        bool printerSetUp = false;
        dialog.setPrintSetup([&](QPrinter&) {
            printerSetUp = true;
            return false;
        });
        dialog.show();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);

        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnImprimir")), Qt::LeftButton);

        EXPECT_EQ(messages.texts().join(u'|').toStdString(),
                  (QStringLiteral("O servidor de impressão ") + servidor.nome() +
                   QStringLiteral(" não respondeu.\rVerifique se ele está ligado e acessível pela rede.\r"
                                  "Deseja salvar o relatório como PDF?"))
                      .toStdString());
        EXPECT_GE(ticks, 10) << "the window's thread kept running while it waited";
        EXPECT_FALSE(printerSetUp);
        EXPECT_EQ(QFileInfo::exists(pdf), salvar);
        if (salvar) {
            EXPECT_EQ(reportPagesIn(pdf), (QList<int>{1, 2, 3}));
        }
    }
}

// The print dialog as a clerk fills it: the print file, the list's last entry (the only one
// without printer queues), with `path` typed over what its box holds.
void choosePrintFile(QPrintDialog& dialog, const QString& path)
{
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && file);
    printers->setCurrentIndex(printers->count() - 1);
    file->setFocus();
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(file, path);
}

// "Opções": the options below the printer.
void showOptions(QPrintDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::ResetRole)
            QTest::mouseClick(b, Qt::LeftButton);
}

// Chooses "Páginas" and types `pages` over what its box holds.
void typePageList(QPrintDialog& dialog, const QString& pages)
{
    auto* list = dialog.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    ASSERT_TRUE(list && text);
    ASSERT_TRUE(list->isEnabled()) << "the page list is offered for a print file too";
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(4, list->height() / 2));
    ASSERT_TRUE(list->isChecked());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, pages);
}

// A print server that answered when the print dialog opened and then stopped answering (its
// scheduler stopped): the dialog's "Imprimir" tells it, naming it, as when it was silent before
// the dialog, and offers the PDF; the windows keep running meanwhile, and nothing of Qt's own
// printing is left waiting on the server. A server that still answers goes on to its queue's
// answer; a print file asks nothing of the server.
TEST(ReportPreviewTest, APrintServerThatStopsAnsweringWhileThePrintDialogIsOpenIsTold)
{
    enum class Servidor { Cala, Responde };
    const QString calou = QStringLiteral(
        "O servidor de impressão %1 não respondeu.\rVerifique se ele está ligado e acessível pela rede.\r"
        "Deseja salvar o relatório como PDF?");
    const struct {
        const char* nome;
        Servidor servidor;
        bool arquivo;    // "Print to File (PDF)" chosen in the dialog
        QString paginas; // typed in "Páginas"; empty: every page
        port::MsgButton resposta;
        QString aviso; // "%1": the server
        bool pdf;      // the PDF saved from the preview
    } casos[] = {
        {"calou, Sim", Servidor::Cala, false, {}, port::MsgButton::Yes, calou, true},
        {"calou, Não", Servidor::Cala, false, {}, port::MsgButton::No, calou, false},
        {"calou, páginas", Servidor::Cala, false, QStringLiteral("1,3"), port::MsgButton::No, calou, false},
        {"calou, arquivo", Servidor::Cala, true, {}, port::MsgButton::Yes, {}, false},
        {"responde", Servidor::Responde, false, {}, port::MsgButton::Yes,
         QStringLiteral("Não foi possível imprimir na impressora Fila\rErro: a impressora não está aceitando "
                        "trabalhos."),
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        reporttest::ServidorLento servidor(std::chrono::milliseconds(0));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("Report.pdf"));
        const QString impresso = dir.filePath(QStringLiteral("impresso.pdf"));
        port::RecordingMessageService messages;
        messages.queueAnswer(c.resposta);
        ReportPreviewDialog preview(threePages());
        preview.setFileChooser([&](const QString&) { return pdf; });
        preview.show();

        // The print dialog, once it is open: the printer, then the server stops, then "Imprimir".
        QString fila;
        int ticks = 0;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] { ++ticks; });
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<ReportPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            espera.stop();
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* box = dialog->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(printers && box);
            fila = printers->currentText();
            if (c.arquivo)
                choosePrintFile(*dialog, impresso);
            if (!c.paginas.isEmpty()) {
                showOptions(*dialog);
                typePageList(*dialog, c.paginas);
            }
            if (c.servidor == Servidor::Cala)
                servidor.calar();
            relogio.start(50);
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        espera.start(20);

        QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("btnImprimir")), Qt::LeftButton);

        EXPECT_EQ(fila.toStdString(), "Fila") << "the dialog opened on the server's queue";
        const QString aviso = c.aviso.contains(QStringLiteral("%1")) ? c.aviso.arg(servidor.nome()) : c.aviso;
        EXPECT_EQ(messages.texts().join(u'|').toStdString(), aviso.toStdString());
        EXPECT_EQ(QFileInfo::exists(pdf), c.pdf);
        if (c.pdf) {
            EXPECT_EQ(reportPagesIn(pdf), (QList<int>{1, 2, 3}));
        }
        if (c.arquivo) {
            EXPECT_EQ(reportPagesIn(impresso), (QList<int>{1, 2, 3}));
            EXPECT_EQ(servidor.semResposta(), 0) << "nothing was asked of the server";
        }
        if (c.servidor == Servidor::Cala && !c.arquivo) {
            EXPECT_GE(ticks, 10) << "the window's thread kept running while it waited";
            EXPECT_EQ(servidor.semResposta(), 1) << "only the bounded question was left unanswered";
        }
    }
}

// How a print to a file that does not fit could go wrong: the disk fills up (a small file
// system of the child's own, where the machine allows one; else, as here, the file size
// limit), or a file may grow no further (the process's file size limit).
enum class SemEspaco { DiscoCheio, LimiteDeTamanho };

// In a child process: prints threePages() through the preview into "saida/Anexo XXIII.pdf" of
// `pasta`, over the file `antigo` when it is not empty, short of room as `falta` says. Reports
// the message told, the files left in "saida", and whether the old file is byte for byte as
// it was; the first line says how the room ran short.
QString imprimirSemEspaco(SemEspaco falta, const QString& pasta, const QByteArray& antigo)
{
    QString modo = QStringLiteral("disco cheio");
    if (falta == SemEspaco::DiscoCheio) {
        if (const QString erro = testsupport::montarDiscoPequeno(pasta, 1 << 20); !erro.isEmpty()) {
            modo = QStringLiteral("limite de tamanho (sem disco próprio: %1)").arg(erro);
            falta = SemEspaco::LimiteDeTamanho;
        }
    } else {
        modo = QStringLiteral("limite de tamanho");
    }
    const QString saida = pasta + QStringLiteral("/saida");
    const QString alvo = saida + QStringLiteral("/Anexo XXIII.pdf");
    if (!QDir().mkpath(saida))
        return QStringLiteral("sem pasta");
    if (!antigo.isEmpty())
        port::writeFileAtomic(alvo, antigo);
    // The PDF of three pages is well over a page of the disk.
    constexpr long kLivres = 4096;
    rlimit antes{};
    ::getrlimit(RLIMIT_FSIZE, &antes);
    if (falta == SemEspaco::DiscoCheio) {
        if (const QString erro = testsupport::encherDisco(pasta, kLivres); !erro.isEmpty())
            return erro;
    } else {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{rlim_t(kLivres), antes.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }

    port::RecordingMessageService messages;
    PreparedReport report = threePages();
    report.fileName = QStringLiteral("Anexo XXIII");
    ReportPreviewDialog dialog(std::move(report));
    dialog.setPrintSetup([&](QPrinter& printer) {
        printer.setOutputFileName(alvo);
        return true;
    });
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnImprimir")), Qt::LeftButton);
    ::setrlimit(RLIMIT_FSIZE, &antes);

    QFile velho(alvo);
    const QString intacto = antigo.isEmpty() ? QString()
                            : velho.open(QIODevice::ReadOnly) && velho.readAll() == antigo
                                ? QStringLiteral("intacto")
                                : QStringLiteral("mudou");
    return QStringList{modo, messages.texts().join(u'|'), QDir(saida).entryList(QDir::Files).join(u'|'),
                       intacto}
        .join(u'\n');
}

// A print to a file that cannot be written whole is told, naming the file and why; a file it
// was to replace stays byte for byte as it was, and nothing else is left beside it.
TEST(ReportPreviewTest, APrintFileThatDoesNotFitIsToldAndTheOldFileStays)
{
    const QByteArray pdfAntigo = "%PDF-1.4\n" + QByteArray(21556 - 15, 'v') + "%%EOF\n";
    const struct {
        const char* nome;
        SemEspaco falta;
        QByteArray antigo;
    } casos[] = {
        {"disco cheio, sobre um PDF", SemEspaco::DiscoCheio, pdfAntigo},
        {"disco cheio, arquivo novo", SemEspaco::DiscoCheio, {}},
        {"limite de tamanho, sobre um PDF", SemEspaco::LimiteDeTamanho, pdfAntigo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        testsupport::ProcessoFilho filho([&] { return imprimirSemEspaco(c.falta, pasta.path(), c.antigo); });
        const QStringList relato = filho.pronto().split(u'\n');
        ASSERT_EQ(relato.size(), 4) << relato.join(u'\n').toStdString();
        SCOPED_TRACE(relato[0].toStdString());
        const QString motivo = relato[0] == QStringLiteral("disco cheio")
                                   ? QStringLiteral(" (Espaço insuficiente em disco).")
                                   : QStringLiteral(".");
        EXPECT_EQ(relato[1].toStdString(),
                  (QStringLiteral("Não foi possível imprimir no arquivo ") + pasta.path() +
                   QStringLiteral("/saida/Anexo XXIII.pdf\rErro: o arquivo não pôde ser gravado") + motivo)
                      .toStdString());
        EXPECT_EQ(relato[2].toStdString(), c.antigo.isEmpty() ? "" : "Anexo XXIII.pdf")
            << "no temporary file is left";
        EXPECT_EQ(relato[3].toStdString(), c.antigo.isEmpty() ? "" : "intacto");
    }
}

// The print dialog as a clerk fills it, printing to a file: "Opções", then the pages.
class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // A new print, as from the preview's "Imprimir".
    void open()
    {
        QFile::remove(m_path);
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_dialog = std::make_unique<ReportPrintDialog>(m_printer.get(), m_report.pageCount());
        m_dialog->show();
        choosePrintFile(*m_dialog, m_path);
        showOptions(*m_dialog);
        auto* box = m_dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        m_print = box->button(QDialogButtonBox::Ok);
        ASSERT_NE(m_print, nullptr);
    }

    template <typename W> W* widget(const char* name)
    {
        auto* w = m_dialog->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }


    // Presses "Imprimir" and, when the dialog takes it, prints; the report's pages in the file.
    QList<int> printed()
    {
        m_print->click();
        if (m_dialog->isVisible() || m_dialog->result() != QDialog::Accepted)
            return {};
        EXPECT_TRUE(printReport(m_report, *m_printer).printed);
        return reportPagesIn(m_path);
    }

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("impresso.pdf"));
    PreparedReport m_report = threePages();
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<ReportPrintDialog> m_dialog;
    QPushButton* m_print = nullptr;
};

// A page list prints exactly the pages it lists, each once, in page order; never the pages
// between two listed ones.
TEST_F(PrintDialogTest, APageListPrintsExactlyItsPagesOnceEachInOrder)
{
    const struct {
        QString list;
        QList<int> pages;
    } casos[] = {
        {QStringLiteral("1,3"), {1, 3}}, {QStringLiteral("3"), {3}},
        {QStringLiteral("3,1"), {1, 3}}, {QStringLiteral("1, 1"), {1}},
        {QStringLiteral("2-3"), {2, 3}}, {QStringLiteral("1-2,3"), {1, 2, 3}},
    };
    port::RecordingMessageService messages;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.list.toStdString());
        open();
        typePageList(*m_dialog, c.list);
        EXPECT_EQ(printed(), c.pages);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    }
}

// A list past the report's last page, or that is no list, is refused in Portuguese and the
// dialog stays; typed again as the message asks, it prints.
TEST_F(PrintDialogTest, AWrongPageListIsRefusedAndTypedAgain)
{
    port::RecordingMessageService messages;
    for (const QString& wrong : {QStringLiteral("4"), QStringLiteral("1,,3"), QStringLiteral("2-"),
                                 QStringLiteral("a"), QStringLiteral("0")}) {
        SCOPED_TRACE(wrong.toStdString());
        messages.clear();
        typePageList(*m_dialog, wrong);
        EXPECT_TRUE(printed().isEmpty());
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(
            messages.texts(),
            QStringList{QStringLiteral("Páginas inválidas: \"") + wrong +
                        QStringLiteral("\".\rInforme páginas de 1 a 3, separadas por vírgula, ou intervalos "
                                       "com hífen (por exemplo 1,3 ou 2-3).")});
        EXPECT_FALSE(QFileInfo::exists(m_path));
    }
    messages.clear();
    typePageList(*m_dialog, QStringLiteral("2"));
    EXPECT_EQ(printed(), QList<int>{2});
    EXPECT_TRUE(messages.texts().isEmpty());
}

// "Páginas de 2 a 3" prints those pages, once each, in order.
TEST_F(PrintDialogTest, AFromToRangePrintsThosePages)
{
    auto* range = widget<QRadioButton>("printRange");
    auto* from = widget<QSpinBox>("from");
    auto* to = widget<QSpinBox>("to");
    ASSERT_TRUE(range && from && to);
    ASSERT_TRUE(range->isEnabled());
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(4, range->height() / 2));
    for (auto [spin, value] : {std::pair{to, "3"}, std::pair{from, "2"}}) {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QLatin1String(value));
    }
    EXPECT_EQ(printed(), (QList<int>{2, 3}));
}

TEST(ReportPreviewTest, EmbeddedPreviewShowsAnotherReportWhenGivenOne)
{
    ReportPreviewWidget widget;
    EXPECT_EQ(widget.report().pageCount(), 0);
    widget.setReport(threePages());
    widget.resize(600, 400);
    widget.setZoom(1000);
    EXPECT_EQ(widget.zoom(), 400);
    widget.goToPage(7);
    EXPECT_EQ(widget.currentPage(), 2);
    EXPECT_FALSE(widget.grab().isNull());
}

} // namespace
