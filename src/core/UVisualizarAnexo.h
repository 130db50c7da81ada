#pragma once

#include <functional>

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

namespace core {

// The attachment viewer: shows the file named by URL (a PDF written for viewing, such as one
// extracted from a blob). A PDF is shown inside the window; any other file goes to the
// desktop's opener and the window says so. Loading starts once the window is on screen.
// The caller creates it, sets URL, shows it modally and frees it. UI thread only.
class TfrmVisualizarAnexo : public QDialog {
public:
    explicit TfrmVisualizarAnexo(QWidget* parent = nullptr);
    ~TfrmVisualizarAnexo() override;

    QString URL;

    // How files other than PDF are opened (default: the desktop's opener).
    void setAbrirExterno(std::function<bool(const QUrl&)> abrir) { m_abrirExterno = std::move(abrir); }

    // Loads URL (what the timer started on showing does).
    void WB_Navigate();

    QPdfDocument* documento() const { return m_documento; }
    QPdfView* visualizador() const { return m_visualizador; }
    QLabel* aviso() const { return m_aviso; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPdfDocument* m_documento;
    QPdfView* m_visualizador;
    QLabel* m_aviso;
    QPushButton* m_sair;
    std::function<bool(const QUrl&)> m_abrirExterno;
};

} // namespace core
