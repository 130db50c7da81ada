#pragma once

#include <vector>

#include <QImage>
#include <QRectF>
#include <QString>

#include "report/ReportLayout.h"
#include "report/TextMetrics.h"

class QPainter;

namespace report {

// One thing drawn on a page, in millimetres from the page's top-left corner.
struct DrawItem {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    std::vector<TextLine> lines; // text
    FontSpec font;
    HAlign align = HAlign::Left;
    bool pageTokens = false; // the text holds page number or count stand-ins
    double penWidth = 0.5;   // points
    QImage image;
};

struct PreparedPage {
    std::vector<DrawItem> items;
};

// A report laid out into pages, ready to paint on any device: the PDF writer, a printer
// or a preview. Cheap to copy (images are shared).
class PreparedReport {
public:
    PageSetup page;
    std::vector<PreparedPage> pages;
    bool noData = false; // the detail band's pipeline had no row
    QString title;       // the report's own name (its caption, or its layout's name)
    QString fileName;    // the name a saved copy is proposed under; empty: the title

    // The name the report goes by outside the program: a saved copy's file name and a print
    // job's name in the printer's queue.
    QString documentName() const { return fileName.isEmpty() ? title : fileName; }

    int pageCount() const { return int(pages.size()); }
    QSizeF pageSizeMm() const { return {page.pageWidth(), page.pageHeight()}; }
    // Paints page `index` (zero-based) with the painter's unit being one dot (kDotsPerMm);
    // the caller scales the painter for other resolutions.
    void paintPage(QPainter& painter, int index) const;

private:
    mutable MetricsCache m_metrics;
};

// Replaces the page stand-ins of `text`.
QString resolvePageTokens(QString text, int pageNumber, int pageCount);

} // namespace report
