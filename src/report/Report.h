#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include <QDateTime>
#include <QString>

#include "report/PreparedReport.h"
#include "report/ReportLayout.h"

class QWidget;

namespace report {

class Pipeline;

// What a report prints when the pipeline of its detail band has no row: by default the
// report with its bands but no detail line; the other way, only a blank page, with the
// no-data message shown before the preview opens.
enum class NoDataBehavior { BlankReport, MessageAndBlankPage };

// Thrown by prepare() when the progress callback or the cancel check asks to stop.
class PreparationCancelled : public std::runtime_error {
public:
    PreparationCancelled() : std::runtime_error("Visualização Cancelada") {}
};

// Thrown by prepare() when a field's text holds a character that no font of this computer
// draws: the page would show nothing in its place. what() is the Portuguese text for the
// user, naming the report, the field, its pipeline and the characters.
class UndrawableText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The no-data message of MessageAndBlankPage.
inline constexpr auto kNoDataMessage = "Não há dados para imprimir.";

// A printable report: its layout (built in code, or a stored one loaded over it), the
// named pipelines it reads, and its before-print events, bound by band and sub-report
// names so that they keep working over a stored layout. Not thread-safe; pipelines are
// not owned and must outlive prepare(). An event may change texts and visibility
// (setText, setVisible) but not the layout's structure.
//
// Typical use by a print method:
//     Report rel(layoutDoAnexo());               // the built-in layout, kept for restores
//     rel.setPipeline("AnexoI", &pipeAnexo);      // the rows of the detail band
//     rel.setPipeline("Cabecalho", &pipeCab);     // read at its current row
//     dmRelatorios.CarregarLayoutPadrao("FrmAnexos", rel);
//     rel.setVisible("ppRegionESQ_1", mostraEsq); // false when the layout lacks it
//     rel.setText("MesAno1", "Mês/Ano: 03/2019");
//     rel.preview();
class Report {
public:
    using Handler = std::function<void()>;

    explicit Report(ReportLayout builtIn = {});

    ReportLayout& layout() { return m_layout; }
    const ReportLayout& layout() const { return m_layout; }
    const ReportLayout& builtInLayout() const { return m_builtIn; }
    // Replaces the layout in use (a stored one); events and pipelines stay.
    void setLayout(ReportLayout layout);
    void restoreBuiltInLayout() { m_layout = m_builtIn.deepCopy(); }
    // The component name the report is stored under, as "RelAnexoI".
    QString name() const { return m_builtIn.name; }
    // The name a saved copy of the preview is proposed under ("Anexo I"); empty: the caption,
    // else the layout's name. The window and the PDF keep their titles.
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QString fileName() const { return m_fileName; }

    void setPipeline(const QString& name, Pipeline* pipeline);
    Pipeline* pipeline(const QString& name) const;

    void setBeforePrint(Handler handler) { m_beforePrint = std::move(handler); }
    void setBandBeforePrint(const QString& bandName, Handler handler);
    void setSubReportBeforePrint(const QString& subReportName, Handler handler);
    const Handler* bandHandler(const QString& bandName) const;
    const Handler* subReportHandler(const QString& subReportName) const;
    const Handler& beforePrint() const { return m_beforePrint; }

    // Code that sets what a layout shows, by name. False (and nothing done) when the layout
    // in use has no such element or band: a stored layout may lack a region.
    bool setText(const QString& elementName, const QString& text);
    bool setVisible(const QString& name, bool visible);
    // Every name the code has reached (texts, visibility, band and sub-report events), in
    // lower case: the designer marks them, since renaming one cuts the code off from it.
    const std::set<QString>& codeNames() const { return m_codeNames; }

    void setNoDataBehavior(NoDataBehavior behavior) { m_noData = behavior; }
    NoDataBehavior noDataBehavior() const { return m_noData; }

    // Called before each band is laid out with the bands laid out so far and the pages begun;
    // answering false stops the preparation (PreparationCancelled) before that band.
    using Progress = std::function<bool(int bands, int pages)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    const Progress& progress() const { return m_progress; }

    // The moment printed by the date and time variables; now when not set.
    void setPrintDateTime(const QDateTime& when) { m_printDateTime = when; }
    QDateTime printDateTime() const;

    // Asked before every detail row of a preparation; true stops it with PreparationCancelled.
    // The check may process pending events (a window's "Cancelar" button).
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }
    bool cancelRequested() const { return m_cancelCheck && m_cancelCheck(); }

    // Runs the report over its pipelines into pages.
    [[nodiscard]] PreparedReport prepare();
    // Prepares and writes a PDF (temporary name, then renamed). Throws port::IoError.
    void exportPdf(const QString& path);
    // Prepares and shows the modal preview (maximised, 80 %); returns when it closes.
    void preview(QWidget* parent = nullptr, const QString& caption = {});

private:
    ReportLayout m_builtIn;
    ReportLayout m_layout;
    std::map<QString, Pipeline*> m_pipelines; // keys in lower case
    std::map<QString, Handler> m_bandHandlers;
    std::map<QString, Handler> m_subHandlers;
    std::set<QString> m_codeNames;
    Handler m_beforePrint;
    Progress m_progress;
    std::function<bool()> m_cancelCheck;
    std::optional<QDateTime> m_printDateTime;
    NoDataBehavior m_noData = NoDataBehavior::BlankReport;
    QString m_fileName;
};

} // namespace report
