/*
 * Builds and drives the attachment viewer. The constructor stacks a PDF view and a notice label
 * above an exit button. Each showing closes the previous document and starts WB_Navigate through a
 * timer. WB_Navigate either loads the file into the embedded view or hands it to the external
 * opener. After loading, only one of the view and the label is visible, and the label carries both
 * the failure text and the note that the file went to the default application.
 */
#include "core/UVisualizarAnexo.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

namespace {

// A file counts as PDF when its first five bytes are "%PDF-", or failing that (including when it
// cannot be opened) when its extension is "pdf" in any case. So "anexo.bin" with PDF content is
// shown inside, while an unreadable "x.PDF" is still tried in the view and then reported.
bool ehPdf(const QString& caminho)
{
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly) && f.peek(5) == "%PDF-")
        return true;
    return QFileInfo(caminho).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

} // namespace

TfrmVisualizarAnexo::TfrmVisualizarAnexo(QWidget* parent)
    : QDialog(parent), m_abrirExterno([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("frmVisualizarAnexo"));
    setWindowTitle(QStringLiteral("Visualizar Anexo"));
    resize(900, 700);
    m_documento = new QPdfDocument(this);
    m_visualizador = new QPdfView(this);
    m_visualizador->setObjectName(QStringLiteral("WebBrowser1"));
    m_visualizador->setDocument(m_documento);
    m_visualizador->setPageMode(QPdfView::PageMode::MultiPage);
    m_visualizador->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblAviso"));
    m_aviso->setAlignment(Qt::AlignCenter);
    m_aviso->setWordWrap(true);
    m_aviso->hide();
    m_sair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    m_sair->setObjectName(QStringLiteral("btnSair"));
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_sair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_visualizador, 1);
    layout->addWidget(m_aviso, 1);
    layout->addLayout(botoes);
}

TfrmVisualizarAnexo::~TfrmVisualizarAnexo() = default;

void TfrmVisualizarAnexo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Drops the document of an earlier showing, so the view never shows an old file while the new
    // load is pending.
    m_documento->close();
    // The window is on screen before loading starts.
    QTimer::singleShot(200, this, [this] { WB_Navigate(); });
}

void TfrmVisualizarAnexo::WB_Navigate()
{
    if (URL.isEmpty())
        return;
    if (ehPdf(URL)) {
        m_aviso->hide();
        m_visualizador->show();
        if (m_documento->load(URL) == QPdfDocument::Error::None)
            return;
        m_visualizador->hide();
        m_aviso->setText(QStringLiteral("Não foi possível abrir o arquivo \"") + URL + u'"');
        m_aviso->show();
        return;
    }
    m_visualizador->hide();
    const bool aberto = m_abrirExterno(QUrl::fromLocalFile(URL));
    m_aviso->setText(aberto ? QStringLiteral("O arquivo \"") + URL +
                                  QStringLiteral("\" foi aberto no aplicativo padrão.")
                            : QStringLiteral("Não foi possível abrir o arquivo \"") + URL + u'"');
    m_aviso->show();
}

} // namespace core
