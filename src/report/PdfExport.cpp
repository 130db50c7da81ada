#include "report/PdfExport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "port/AtomicFile.h"
#include "report/PreparedReport.h"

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

void printReport(const PreparedReport& report, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : report.pageCount() - 1;
    to = std::min(to, report.pageCount() - 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const double scale = printer.resolution() / kDotsPerInch;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        report.paintPage(painter, i);
        painter.restore();
    }
    painter.end();
}

} // namespace report
