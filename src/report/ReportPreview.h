#pragma once

#include <functional>

#include <QDialog>
#include <QWidget>

#include "report/PreparedReport.h"

class QLabel;
class QScrollArea;

namespace report {

class PageCanvas;

// The pages of a prepared report one below the other, zoomable, for embedding in a form.
// Owns its copy of the prepared report.
class ReportPreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewWidget(QWidget* parent = nullptr);

    void setReport(PreparedReport report);
    const PreparedReport& report() const { return m_report; }

    int zoom() const { return m_zoom; }        // percent
    void setZoom(int percent);                 // 10..400
    int currentPage() const { return m_page; } // zero-based
    void goToPage(int index);

signals:
    void zoomChanged(int percent);
    void currentPageChanged(int index);

private:
    friend class PageCanvas;
    void updateCanvas();
    void onScrolled();

    PreparedReport m_report;
    int m_zoom = 80;
    int m_page = 0;
    QScrollArea* m_scroll = nullptr;
    PageCanvas* m_canvas = nullptr;
};

// The modal preview: maximised, 80 %, with printing and "Salvar como PDF" (proposing the
// report's title as the file's name, in the user's documents folder). Messages go through
// port::MessageService.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(PreparedReport report, QWidget* parent = nullptr);

    ReportPreviewWidget* preview() const { return m_preview; }
    // The file proposed for a report titled `title`: the title made safe as a file name, or
    // "Report" when nothing of it is left, with ".pdf", in the documents folder.
    static QString defaultPdfPath(const QString& title = {});
    static QString pdfFileName(const QString& title);
    // Asks where to save, proposing the report's file name (else its title), the chooser
    // replaceable for tests, and writes the PDF there;
    // returns the path written, or an empty text when cancelled or failed.
    QString saveAsPdf();
    using FileChooser = std::function<QString(const QString& proposed)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void print();

private:
    void updatePageLabel();

    ReportPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    FileChooser m_chooser;
};

} // namespace report
