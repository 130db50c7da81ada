#include "report/ReportPreview.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageRanges>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "port/AtomicFile.h"
#include "port/FileDialogs.h"
#include "port/MessageService.h"
#include "report/PdfExport.h"
#include "report/PrintQueue.h"

namespace report {

namespace {

constexpr int kPageGap = 12; // pixels between pages and around them

// The pages that `text` lists, each once, in page order; empty when it is no page list or it
// names a page past `pageCount`.
QPageRanges pageList(const QString& text, int pageCount)
{
    const QPageRanges pages = QPageRanges::fromString(text);
    if (pages.isEmpty() || pages.lastPage() > pageCount)
        return {};
    return pages;
}

} // namespace

// Paints the pages that lie in the exposed area, each scaled from dots to screen pixels.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(ReportPreviewWidget& owner) : QWidget(&owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("wgtPaginas"));
        setAutoFillBackground(false);
    }

    double pixelsPerMm() const { return m_owner.m_zoom / 100.0 * logicalDpiX() / 25.4; }
    QSize pageSizePx() const
    {
        const QSizeF mm = m_owner.m_report.pageSizeMm();
        return QSize(int(mm.width() * pixelsPerMm()), int(mm.height() * pixelsPerMm()));
    }
    int pageTop(int index) const { return kPageGap + index * (pageSizePx().height() + kPageGap); }
    QSize contentSize() const
    {
        const QSize p = pageSizePx();
        const int n = m_owner.m_report.pageCount();
        return QSize(p.width() + 2 * kPageGap, kPageGap + n * (p.height() + kPageGap));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        const QSize p = pageSizePx();
        const int left = std::max(kPageGap, (width() - p.width()) / 2);
        const double scale = pixelsPerMm() / kDotsPerMm;
        for (int i = 0; i < m_owner.m_report.pageCount(); ++i) {
            const QRect pageRect(left, pageTop(i), p.width(), p.height());
            if (!pageRect.intersects(event->rect()))
                continue;
            painter.fillRect(pageRect, Qt::white);
            painter.save();
            painter.setClipRect(pageRect);
            painter.translate(pageRect.topLeft());
            painter.scale(scale, scale);
            m_owner.m_report.paintPage(painter, i);
            painter.restore();
        }
    }

private:
    ReportPreviewWidget& m_owner;
};

ReportPreviewWidget::ReportPreviewWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wgtVisualizacao"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPaginas"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas(*this);
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreviewWidget::onScrolled);
    updateCanvas();
}

void ReportPreviewWidget::setReport(PreparedReport report)
{
    m_report = std::move(report);
    m_page = 0;
    updateCanvas();
    emit currentPageChanged(m_page);
}

void ReportPreviewWidget::setZoom(int percent)
{
    percent = std::clamp(percent, 10, 400);
    if (percent == m_zoom)
        return;
    const int page = m_page;
    m_zoom = percent;
    updateCanvas();
    goToPage(page);
    emit zoomChanged(m_zoom);
}

void ReportPreviewWidget::goToPage(int index)
{
    if (m_report.pageCount() == 0)
        return;
    index = std::clamp(index, 0, m_report.pageCount() - 1);
    m_scroll->verticalScrollBar()->setValue(m_canvas->pageTop(index) - kPageGap);
    if (index != m_page) {
        m_page = index;
        emit currentPageChanged(m_page);
    }
}

void ReportPreviewWidget::updateCanvas()
{
    m_canvas->resize(m_canvas->contentSize());
    m_canvas->update();
}

void ReportPreviewWidget::onScrolled()
{
    const int stride = m_canvas->pageSizePx().height() + kPageGap;
    if (stride <= 0 || m_report.pageCount() == 0)
        return;
    const int value = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3;
    const int page = std::clamp(value / stride, 0, m_report.pageCount() - 1);
    if (page != m_page) {
        m_page = page;
        emit currentPageChanged(m_page);
    }
}

// Qt's print dialog names the widgets of its page list; without them (a Qt built without
// CUPS) the dialog is left as Qt makes it.
ReportPrintDialog::ReportPrintDialog(QPrinter* printer, int pageCount, QWidget* parent)
    : QPrintDialog(printer, parent), m_pageCount(pageCount)
{
    setMinMax(1, std::max(1, pageCount));
    // Qt turns the page list off for a print file whenever a printer is chosen: it left the
    // list to the printing system, which a file never reaches. Here it works for both.
    if (auto* printers = findChild<QComboBox*>(QStringLiteral("printers")))
        connect(printers, &QComboBox::currentIndexChanged, this, &ReportPrintDialog::offerPageList);
    offerPageList();
}

void ReportPrintDialog::offerPageList()
{
    if (auto* list = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton")))
        list->setEnabled(true);
}

void ReportPrintDialog::setVisible(bool visible)
{
    QPrintDialog::setVisible(visible);
    if (visible)
        offerPageList();
}

// Qt's accept hands the chosen queue to the printer, which asks the print server about it on
// this thread and waits for it without a bound; so the server is asked first, within the
// bound, as before the dialog opened. A print file asks nothing of it.
bool ReportPrintDialog::serverAnswers()
{
    m_silentServer.clear();
    if (printer()->outputFormat() != QPrinter::NativeFormat)
        return true;
    m_silentServer = silentPrintServer();
    if (m_silentServer.isEmpty())
        return true;
    QDialog::reject();
    return false;
}

void ReportPrintDialog::accept()
{
    auto* list = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    auto* listText = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    auto* all = findChild<QRadioButton*>(QStringLiteral("printAll"));
    if (!list || !listText || !all || !list->isChecked()) {
        if (serverAnswers())
            QPrintDialog::accept();
        return;
    }
    const QPageRanges pages = pageList(listText->text(), m_pageCount);
    if (pages.isEmpty()) {
        port::MessageService::current().warning(
            QStringLiteral("Páginas inválidas: \"%1\".\rInforme páginas de 1 a %2, separadas por vírgula, ou "
                           "intervalos com hífen (por exemplo 1,3 ou 2-3).")
                .arg(listText->text().trimmed())
                .arg(m_pageCount));
        listText->setFocus();
        listText->selectAll();
        return;
    }
    if (!serverAnswers())
        return;
    // Qt takes the dialog as printing every page, and the list becomes the printer's pages.
    all->setChecked(true);
    QPrintDialog::accept();
    if (result() != QDialog::Accepted) {
        list->setChecked(true);
        return;
    }
    printer()->setPrintRange(QPrinter::PageRange);
    printer()->setPageRanges(pages);
}

ReportPreviewDialog::ReportPreviewDialog(PreparedReport report, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVisualizacao"));
    setWindowTitle(QStringLiteral("Visualização do Relatório"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton* print = button("btnImprimir", QStringLiteral("Imprimir"));
    QPushButton* pdf = button("btnSalvarPdf", QStringLiteral("Salvar como PDF"));
    bar->addSpacing(16);
    QPushButton* firstPage = button("btnPrimeira", QStringLiteral("<<"));
    QPushButton* prevPage = button("btnAnterior", QStringLiteral("<"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(m_pageLabel);
    QPushButton* nextPage = button("btnProxima", QStringLiteral(">"));
    QPushButton* lastPage = button("btnUltima", QStringLiteral(">>"));
    bar->addSpacing(16);
    QPushButton* zoomOut = button("btnZoomMenos", QStringLiteral("-"));
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    bar->addWidget(m_zoomLabel);
    QPushButton* zoomIn = button("btnZoomMais", QStringLiteral("+"));
    bar->addStretch(1);
    QPushButton* close = button("btnFechar", QStringLiteral("Fechar"));
    layout->addLayout(bar);

    m_preview = new ReportPreviewWidget(this);
    m_preview->setReport(std::move(report));
    layout->addWidget(m_preview, 1);

    connect(print, &QPushButton::clicked, this, &ReportPreviewDialog::print);
    connect(pdf, &QPushButton::clicked, this, [this] { saveAsPdf(); });
    connect(firstPage, &QPushButton::clicked, this, [this] { m_preview->goToPage(0); });
    connect(prevPage, &QPushButton::clicked, this,
            [this] { m_preview->goToPage(m_preview->currentPage() - 1); });
    connect(nextPage, &QPushButton::clicked, this,
            [this] { m_preview->goToPage(m_preview->currentPage() + 1); });
    connect(lastPage, &QPushButton::clicked, this,
            [this] { m_preview->goToPage(m_preview->report().pageCount() - 1); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() - 10); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() + 10); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_preview, &ReportPreviewWidget::currentPageChanged, this, &ReportPreviewDialog::updatePageLabel);
    connect(m_preview, &ReportPreviewWidget::zoomChanged, this, &ReportPreviewDialog::updatePageLabel);

    m_printSetup = [this](QPrinter& printer) {
        ReportPrintDialog dialog(&printer, m_preview->report().pageCount(), this);
        if (dialog.exec() == QDialog::Accepted)
            return true;
        if (!dialog.silentServer().isEmpty())
            offerPdfInstead(dialog.silentServer());
        return false;
    };
    m_chooser = [this](const QString& proposed) {
        return port::chooseSaveFile(this, QStringLiteral("Salvar como PDF"), proposed,
                                    QStringLiteral("Arquivos PDF (*.pdf)"));
    };
    updatePageLabel();
    setWindowState(windowState() | Qt::WindowMaximized);
}

QString ReportPreviewDialog::pdfFileName(const QString& title)
{
    // Characters that no file system on either desktop takes in a name, and control
    // characters, become "_"; leading and trailing blanks and dots go (a name of dots alone
    // is a folder's). Long titles are cut, as a file name has a limit of its own.
    constexpr qsizetype kMaxName = 120;
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name +=
            (c.category() == QChar::Other_Control || QStringLiteral("<>:\"/\\|?*").contains(c)) ? u'_' : c;
    const auto isEdge = [](QChar c) { return c.isSpace() || c == u'.'; };
    qsizetype start = 0;
    while (start < name.size() && isEdge(name.at(start)))
        ++start;
    name = name.mid(start).left(kMaxName);
    while (!name.isEmpty() && isEdge(name.back()))
        name.chop(1);
    return (name.isEmpty() ? QStringLiteral("Report") : name) + QStringLiteral(".pdf");
}

QString ReportPreviewDialog::defaultPdfPath(const QString& title)
{
    // A Documents folder that is not there yet is made, as the desktop would make it; the file
    // chooser would otherwise open in whatever folder the program was started from.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QDir().mkpath(docs))
        docs = QDir::homePath();
    return QDir(docs).filePath(pdfFileName(title));
}

QString ReportPreviewDialog::saveAsPdf()
{
    const PreparedReport& report = m_preview->report();
    const QString& title = report.title;
    QString path = m_chooser ? m_chooser(defaultPdfPath(report.documentName())) : QString();
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        writePdf(m_preview->report(), path, title);
    } catch (const port::IoError& e) {
        port::MessageService::current().error(QStringLiteral("Não foi possível salvar o arquivo ") + path +
                                              QStringLiteral("\rErro: ") + e.reason());
        return {};
    }
    return path;
}

void ReportPreviewDialog::print()
{
    // Qt's printer and print dialog wait for a print server that does not answer for minutes,
    // with every window frozen: it is found out first, within a few seconds, and the report can
    // still be saved.
    if (const QString server = silentPrintServer(); !server.isEmpty()) {
        offerPdfInstead(server);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printSetup || !m_printSetup(printer))
        return;
    const PrintResult result = printReport(m_preview->report(), printer);
    if (result.printed)
        return;
    const QString where = printer.outputFileName().isEmpty()
                              ? QStringLiteral("na impressora ") + printer.printerName()
                              : QStringLiteral("no arquivo ") + printer.outputFileName();
    port::MessageService::current().error(QStringLiteral("Não foi possível imprimir ") + where +
                                          QStringLiteral("\rErro: ") + result.reason);
}

void ReportPreviewDialog::offerPdfInstead(const QString& silentServer)
{
    if (port::MessageService::current().question(
            QStringLiteral("O servidor de impressão %1 não respondeu.\rVerifique se ele está ligado e "
                           "acessível pela rede.\rDeseja salvar o relatório como PDF?")
                .arg(silentServer)))
        saveAsPdf();
}

void ReportPreviewDialog::updatePageLabel()
{
    const int count = m_preview->report().pageCount();
    m_pageLabel->setText(
        QStringLiteral("Página %1 de %2").arg(count ? m_preview->currentPage() + 1 : 0).arg(count));
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(m_preview->zoom()));
}

} // namespace report
