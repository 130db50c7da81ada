/*
 * Inspects rendered PDFs by running command-line tools: pdftotext for text, pdfinfo for page count
 * and title, and pdftoppm to rasterize a page into an image whose pixels can be counted. run
 * records a test failure and returns empty output when a tool fails or times out. Callers then see
 * empty text, -1 pages or a null image instead of an exception. The pixel helpers take rectangles
 * in millimetres, convert them to pixels at the given dpi and clip them to the image. renderToPdf
 * writes a report into a directory and returns the path that a PdfProbe is built from.
 */
#include "PdfProbe.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace reporttest {

namespace {

QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Fails on timeout after 60 s, on a crash or on a nonzero exit code; stderr goes into the
    // failure message.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// One field of what pdfinfo says of the document ("Pages", "Title" ...); empty when absent.
QString infoField(const QString& path, const QString& field)
{
    // -enc UTF-8 matches the fromUtf8 decoding, so accented titles survive.
    const QString info = QString::fromUtf8(
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path}));
    // Matches a line such as "Pages:   3" and captures "3"; MultilineOption makes ^ and $ apply
    // per line.
    const auto m = QRegularExpression(QStringLiteral("^") + field + QStringLiteral(":[ \\t]+(.*)$"),
                                      QRegularExpression::MultilineOption)
                       .match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Floors the origin and ceils the size, so pixels only partly covered are counted. At 150 dpi, k ≈
// 5.906 and (10, 10, 20, 5) mm becomes (59, 59, 119, 30). Clipping leaves an empty rectangle for
// an area off the page, and the loops then count nothing.
QRect toPixels(const QRectF& mm, int dpi, const QImage& image)
{
    const double k = dpi / 25.4;
    QRect r(int(std::floor(mm.left() * k)), int(std::floor(mm.top() * k)), int(std::ceil(mm.width() * k)),
            int(std::ceil(mm.height() * k)));
    return r.intersected(image.rect());
}

} // namespace

QString PdfProbe::text(int page) const
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // A page of 0 or less extracts the whole document; "-" sends the text to stdout.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << m_path << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), args));
}

int PdfProbe::pageCount() const
{
    bool ok = false;
    const int pages = infoField(m_path, QStringLiteral("Pages")).toInt(&ok);
    // -1 when pdfinfo fails or prints no number for Pages.
    return ok ? pages : -1;
}

QString PdfProbe::title() const
{
    return infoField(m_path, QStringLiteral("Title"));
}

QImage PdfProbe::image(int page, int dpi) const
{
    // The page number in the prefix keeps images of different pages apart; -singlefile makes the
    // output exactly prefix.png.
    const QString prefix = m_path + QStringLiteral(".p%1").arg(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), m_path, prefix});
    QImage img(prefix + QStringLiteral(".png"));
    // Converting to RGB32 gives pixel() one format to read; a missing file yields a null image.
    return img.convertToFormat(QImage::Format_RGB32);
}

QString renderToPdf(report::Report& report, const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    // Export errors are not checked here; a missing file shows up as failures of the probe's
    // tools.
    report.exportPdf(path);
    return path;
}

int darkPixels(const QImage& image, const QRectF& mm, int dpi, int threshold)
{
    const QRect r = toPixels(mm, dpi, image);
    int n = 0;
    // Bounds are inclusive, matching QRect's right() and bottom().
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < threshold)
                ++n;
        }
    }
    return n;
}

int pixelsNear(const QImage& image, const QRectF& mm, int dpi, QColor colour, int tolerance)
{
    const QRect r = toPixels(mm, dpi, image);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c(image.pixel(x, y));
            // Each channel must lie within tolerance of the target colour, so the match region is
            // a cube around it.
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

double rightmostDarkMm(const QImage& image, const QRectF& mm, int dpi, int threshold)
{
    const QRect r = toPixels(mm, dpi, image);
    // Scans columns from the right and stops at the first one holding a dark pixel. It returns the
    // centre of that column in millimetres: at 150 dpi, x = 300 gives 300.5 × 25.4 / 150 ≈ 50.88
    // mm, and -1 means nothing was dark.
    for (int x = r.right(); x >= r.left(); --x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < threshold)
                return (x + 0.5) * 25.4 / dpi;
        }
    }
    return -1;
}

} // namespace reporttest
