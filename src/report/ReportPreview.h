#pragma once

#include <functional>

#include <QDialog>
#include <QPrintDialog>
#include <QWidget>

#include "report/PreparedReport.h"

class QLabel;
class QPrinter;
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

// The print dialog of the reports: Qt's own, whose page list ("Páginas", as "1,3" or "2-3,5") is
// read here, for a printer queue and a print file alike, and handed to the printer as its page
// ranges, which the report's printing follows (Qt 6.4 refuses every list typed there, and would
// leave a list to the printing system, which a print file never reaches). A list that names no
// page, or a page the report lacks, is refused with a message and can be typed again.
// Qt's own "Imprimir" asks the print server about the chosen queue on the window's thread and
// waits for it without a bound: so a print on a queue is first put to the server within a few
// seconds (see silentPrintServer); a server that does not answer closes the dialog as
// cancelled, and silentServer() names it.
class ReportPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    ReportPrintDialog(QPrinter* printer, int pageCount, QWidget* parent = nullptr);

    void accept() override;
    void setVisible(bool visible) override;
    // The print server that did not answer when the clerk confirmed; empty when it answered,
    // or when nothing was asked of it (a print file, a cancelled dialog).
    const QString& silentServer() const { return m_silentServer; }

private:
    void offerPageList();
    bool serverAnswers();

    int m_pageCount = 0;
    QString m_silentServer;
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
    // Chooses the printer, the pages and the copies (the print dialog, replaceable for tests);
    // false when cancelled.
    using PrintSetup = std::function<bool(QPrinter&)>;
    void setPrintSetup(PrintSetup setup) { m_printSetup = std::move(setup); }
    // Prints the report as the print setup chose; a print that does not reach the printer (or
    // the print file) is told, naming it. A print server that does not answer, before any
    // printer is set up or when the print dialog is confirmed, is told, naming it, and
    // "Salvar como PDF" is offered instead.
    void print();

private:
    void updatePageLabel();
    void offerPdfInstead(const QString& silentServer);

    ReportPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    FileChooser m_chooser;
    PrintSetup m_printSetup;
};

} // namespace report
