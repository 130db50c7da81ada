#include "report/PdfExport.h"

#include <vector>

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "port/AtomicFile.h"
#include "report/PreparedReport.h"
#include "report/PrintQueue.h"

namespace report {

namespace {

QPageLayout pageLayoutOf(const PreparedReport& report)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       report.page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

QByteArray renderPdf(const PreparedReport& report, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(int(kDotsPerInch));
        writer.setPageLayout(pageLayoutOf(report));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("VUV/AD (2019)"));
        QPainter painter(&writer);
        for (int i = 0; i < report.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            report.paintPage(painter, i);
        }
        painter.end();
    }
    buffer.close();
    return bytes;
}

void writePdf(const PreparedReport& report, const QString& path, const QString& title)
{
    port::writeFileAtomic(path, renderPdf(report, title));
}

PrintResult printReport(const PreparedReport& report, QPrinter& printer)
{
    printer.setDocName(report.documentName());
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
    const QPageRanges ranges = printer.pageRanges();
    std::vector<int> pages;
    for (int i = 0; i < report.pageCount(); ++i)
        if (ranges.isEmpty() || ranges.contains(i + 1))
            pages.push_back(i);
    if (pages.empty())
        return {false, QStringLiteral("as páginas pedidas não existem no relatório.")};

    // A job for a queue goes through the printing system; a print file is written by Qt itself.
    const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
    if (toQueue) {
        if (QString refusal = queueRefusal(printer.printerName()); !refusal.isEmpty())
            return {false, refusal};
    }
    const QString unwritten = toQueue ? QStringLiteral("o trabalho de impressão não pôde ser preparado.")
                                      : QStringLiteral("o arquivo não pôde ser gravado.");
    QPainter painter;
    if (!painter.begin(&printer))
        return {false, unwritten};
    const double scale = printer.resolution() / kDotsPerInch;
    for (const int i : pages) {
        if (i != pages.front() && !printer.newPage()) {
            painter.end();
            return {false, unwritten};
        }
        painter.save();
        painter.scale(scale, scale);
        report.paintPage(painter, i);
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return {false, unwritten};
    if (toQueue) {
        if (QString refusal = jobRefusal(); !refusal.isEmpty())
            return {false, refusal};
    }
    return {};
}

} // namespace report
