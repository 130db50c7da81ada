#include "report/PdfExport.h"

#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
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

namespace {

// Paints `pages` of the report on the printer, each scaled from the report's dots to the
// printer's; false when the printer refused a page or its end.
bool paintPages(const PreparedReport& report, QPrinter& printer, const std::vector<int>& pages)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.resolution() / kDotsPerInch;
    for (const int i : pages) {
        if (i != pages.front() && !printer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        report.paintPage(painter, i);
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error &&
           printer.printerState() != QPrinter::Aborted;
}

// Qt's PDF engine writes its file where it is told, emptying a file that is there when the
// print begins, and ends with success although its writes failed. So it writes into a file
// in memory, on no disk, named through this process's own folder of open files; the PDF is
// checked whole (what Qt writes last is the end-of-file mark), and the print file is written
// from it as every file of the program is: a temporary file beside it, checked and synced,
// renamed over it.
PrintResult printToFile(const PreparedReport& report, QPrinter& printer, const std::vector<int>& pages)
{
    const QString unwritten = QStringLiteral("o arquivo não pôde ser gravado.");
    const QString target = printer.outputFileName();
    if (target.isEmpty())
        return {false, unwritten};
    QFile memory;
    const int fd = ::memfd_create("impressao", MFD_CLOEXEC);
    if (fd < 0 || !memory.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {false, unwritten};
    }
    printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(fd));
    const bool painted = paintPages(report, printer, pages);
    printer.setOutputFileName(target);
    const QByteArray pdf = memory.readAll();
    if (!painted || !pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return {false, unwritten};
    try {
        port::writeFileAtomic(target, pdf);
    } catch (const port::IoError& e) {
        return {false, QStringLiteral("o arquivo não pôde ser gravado (%1).").arg(e.reason())};
    }
    return {};
}

} // namespace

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

    // A job for a queue goes through the printing system; a print file is written here.
    const bool toQueue =
        printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
    if (!toQueue)
        return printToFile(report, printer, pages);
    if (QString refusal = queueRefusal(printer.printerName()); !refusal.isEmpty())
        return {false, refusal};
    if (!paintPages(report, printer, pages))
        return {false, QStringLiteral("o trabalho de impressão não pôde ser preparado.")};
    if (QString refusal = jobRefusal(); !refusal.isEmpty())
        return {false, refusal};
    return {};
}

} // namespace report
