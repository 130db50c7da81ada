#pragma once

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QImage>

#include "db/Value.h"
#include "port/Decimal.h"
#include "report/PreparedReport.h"
#include "report/ReportLayout.h"
#include "report/TextMetrics.h"

namespace report {

class Pipeline;
class Report;

// Lays a report out into pages: bands flow down the page, a band that does not fit moves
// to the next page, stretching memos grow their band, groups break on their field, sums
// accumulate as rows print, page numbers are left as stand-ins for the painter. One run
// per object.
class ReportRenderer {
public:
    explicit ReportRenderer(Report& report);
    PreparedReport run();

private:
    struct Placed {
        const Element* element = nullptr;
        QRectF rect; // relative to the band
        std::vector<TextLine> lines;
        bool hasLines = false;
    };
    struct PlacedBand {
        std::vector<Placed> items;
        double height = 0;
    };
    using RowSnapshot = std::vector<std::pair<QString, db::Value>>;

    void runLayout(const ReportLayout& layout, double x0);
    void placeBand(const Band& band, const ReportLayout& scope, double x0, bool detailRow);
    void placeElements(const std::vector<Element>& elements, double designHeight, const ReportLayout& scope,
                       double x0, bool detailRow, bool& accumulated);
    PlacedBand prepareElements(const std::vector<Element>& elements, double designHeight,
                               const ReportLayout& scope);
    double prepareInto(const std::vector<Element>& elements, const ReportLayout& scope, QPointF offset,
                       std::vector<Placed>& out);
    double splitBand(PlacedBand& band, double available, PlacedBand& rest);
    void emitBand(const PlacedBand& band, const ReportLayout& scope, double x, double y);

    void newPage();
    void closePage();
    void ensureSpace(double height);
    double pageFooterHeight() const;

    Pipeline* pipelineFor(const Element& e, const ReportLayout& scope) const;
    QString pipelineName(const Element& e, const ReportLayout& scope) const;
    db::Value fieldValue(const Element& e, const ReportLayout& scope) const;
    QString elementText(const Element& e, const ReportLayout& scope) const;
    QString systemText(const Element& e) const;
    // Throws UndrawableText when a field's text holds a character no font draws.
    void checkDrawable(const Element& e, const ReportLayout& scope, const TextMetrics& m,
                       const QString& text) const;
    QImage imageFor(const QByteArray& bytes);

    void collectCalcs(const ReportLayout& layout);
    void collectCalcsIn(const std::vector<Element>& elements, const ReportLayout& layout,
                        const QString& group);
    void accumulate(const ReportLayout& scope);
    void resetCalcs(const ReportLayout& scope, CalcReset reset, const QString& group);
    void fire(const QString& bandName);

    Report& m_report;
    const ReportLayout& m_main;
    PreparedReport m_out;
    MetricsCache m_metrics;
    QDateTime m_now;
    double m_y = 0;
    double m_contentBottom = 0;
    bool m_pageHasBody = false;
    int m_bandsPlaced = 0;

    struct CalcInfo {
        const Element* element;
        QString group; // the group that resets it (reset Group)
    };
    std::map<const ReportLayout*, std::vector<CalcInfo>> m_calcs;
    std::map<const Element*, port::Decimal> m_sums;
    // Footers print with the values of the group's last row: that row is read from here.
    std::map<QString, const RowSnapshot*> m_overrides;
    // The last image decoded, kept also when it could not be decoded (a null image).
    std::optional<QByteArray> m_lastImageBytes;
    QImage m_lastImage;
};

} // namespace report
