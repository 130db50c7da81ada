// The preview window and the embeddable preview, driven by object names offscreen.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "port/MessageService.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/ReportPreview.h"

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
