/*
 * Keeps a report's built-in and current layouts, its named pipelines and its before-print
 * handlers, and passes preparation to ReportRenderer. The pages it returns feed either the PDF
 * writer or the modal preview. Pipeline, handler and code-name keys are folded to lower case, so
 * lookups by name ignore case. setText and setVisible also record the names they are given,
 * whether or not the layout has them, so the designer can mark them.
 */
#include "report/Report.h"

#include <utility>

#include "port/MessageService.h"
#include "report/PdfExport.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"

namespace report {

// The layout in use never shares a sub-report with the built-in one, so that what code
// changes in a print can be undone by restoring the built-in layout.
Report::Report(ReportLayout builtIn) : m_builtIn(builtIn.deepCopy()), m_layout(m_builtIn.deepCopy())
{
}

void Report::setLayout(ReportLayout layout)
{
    // The layout is deep-copied, so the caller's copy shares no sub-report with the one in use.
    m_layout = layout.deepCopy();
}

void Report::setPipeline(const QString& name, Pipeline* pipeline)
{
    // Setting the same name again, in any case, replaces the earlier pipeline; for example,
    // "AnexoI" and "anexoi" are one key.
    m_pipelines[name.toLower()] = pipeline;
}

Pipeline* Report::pipeline(const QString& name) const
{
    auto it = m_pipelines.find(name.toLower());
    return it == m_pipelines.end() ? nullptr : it->second;
}

void Report::setBandBeforePrint(const QString& bandName, Handler handler)
{
    // The name is recorded even if no band has it yet, so a stored layout that later adds the band
    // still shows it as reached by code.
    m_codeNames.insert(bandName.toLower());
    m_bandHandlers[bandName.toLower()] = std::move(handler);
}

void Report::setSubReportBeforePrint(const QString& subReportName, Handler handler)
{
    m_codeNames.insert(subReportName.toLower());
    m_subHandlers[subReportName.toLower()] = std::move(handler);
}

const Report::Handler* Report::bandHandler(const QString& bandName) const
{
    // A band with an empty name never gets a handler, even one registered under the empty name.
    if (bandName.isEmpty())
        return nullptr;
    auto it = m_bandHandlers.find(bandName.toLower());
    return it == m_bandHandlers.end() ? nullptr : &it->second;
}

const Report::Handler* Report::subReportHandler(const QString& subReportName) const
{
    if (subReportName.isEmpty())
        return nullptr;
    auto it = m_subHandlers.find(subReportName.toLower());
    return it == m_subHandlers.end() ? nullptr : &it->second;
}

bool Report::setText(const QString& elementName, const QString& text)
{
    // The name is recorded before the lookup, so it counts as a code name even when this returns
    // false.
    m_codeNames.insert(elementName.toLower());
    Element* e = m_layout.findElement(elementName);
    if (!e)
        return false;
    e->text = text;
    return true;
}

bool Report::setVisible(const QString& name, bool visible)
{
    m_codeNames.insert(name.toLower());
    // Elements are searched before bands: when an element and a band share a name, only the
    // element changes.
    if (Element* e = m_layout.findElement(name)) {
        e->visible = visible;
        return true;
    }
    if (Band* b = m_layout.findBand(name)) {
        b->visible = visible;
        return true;
    }
    return false;
}

QDateTime Report::printDateTime() const
{
    // When no moment is set, each call reads the clock again, so two calls can return different
    // times.
    return m_printDateTime.value_or(QDateTime::currentDateTime());
}

PreparedReport Report::prepare()
{
    ReportRenderer renderer(*this);
    return renderer.run();
}

void Report::exportPdf(const QString& path)
{
    // The PDF is titled with the layout's name, not with the caption or the file name.
    writePdf(prepare(), path, m_layout.name);
}

void Report::preview(QWidget* parent, const QString& caption)
{
    PreparedReport prepared = prepare();
    if (!caption.isEmpty())
        prepared.title = caption;
    // The message comes before the dialog opens. Under BlankReport, or when data exists, nothing
    // is shown.
    if (prepared.noData && m_noData == NoDataBehavior::MessageAndBlankPage)
        port::MessageService::current().information(QString::fromUtf8(kNoDataMessage));
    ReportPreviewDialog dialog(std::move(prepared), parent);
    // A caption replaces both the prepared title, which names saved copies, and the window title.
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.exec();
}

} // namespace report
