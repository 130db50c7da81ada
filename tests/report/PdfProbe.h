#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include "report/Report.h"

namespace reporttest {

// Renders reports to PDF in a temporary folder and reads them back the way a person would
// see them: the text through pdftotext, the page through pdftoppm, probed pixel by pixel.
class PdfProbe {
public:
    explicit PdfProbe(const QString& pdfPath) : m_path(pdfPath) {}

    // Text of one page (1-based), or of the whole document with page 0; physical layout.
    QString text(int page = 0) const;
    int pageCount() const;
    // The document's title as its information says (what a print job's name becomes in a file).
    QString title() const;
    // Page `page` (1-based) as an image at `dpi` dots per inch.
    QImage image(int page, int dpi = 100) const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Writes `report` to <dir>/<name>.pdf and returns the path.
QString renderToPdf(report::Report& report, const QString& dir, const QString& name);

// Pixels of `image` (rendered at `dpi`) inside the rectangle given in millimetres.
int darkPixels(const QImage& image, const QRectF& mm, int dpi, int threshold = 140);
int pixelsNear(const QImage& image, const QRectF& mm, int dpi, QColor colour, int tolerance = 40);
// The right-most column (in mm) holding a dark pixel inside the rectangle; -1 when none.
double rightmostDarkMm(const QImage& image, const QRectF& mm, int dpi, int threshold = 140);

} // namespace reporttest
