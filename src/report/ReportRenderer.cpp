/*
 * Turns a Report's layouts and data pipelines into a PreparedReport, a list of pages that each
 * hold draw items measured in millimetres. run() sets up the output and calls runLayout, which
 * walks the rows and places the title, the group headers, the detail rows, the group footers and
 * the summary through placeBand. placeBand splits a band around its sub-reports, which run through
 * runLayout again. placeElements measures a band (prepareElements, prepareInto), breaks pages
 * (ensureSpace, newPage, splitBand) and turns placed elements into draw items (emitBand). All of
 * these share the running position m_y, m_contentBottom, m_pageHasBody, the sums in m_sums and the
 * footer-row overrides in m_overrides.
 */
#include "report/ReportRenderer.h"

#include <algorithm>
#include <cmath>

#include "port/PtBr.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/ValueFormat.h"

namespace report {

namespace {

// Tolerance for comparing positions, so that a band that fits exactly is not moved or cut because
// of rounding; ensureSpace, placeElements, splitBand and prepareInto all compare with it.
constexpr double kEpsilon = 0.01; // mm
// A text with a border of its own keeps clear of it: its lines wrap this far inside the box
// on each side, and grow a stretching box by this much above and below.
constexpr double kBorderPaddingX = 0.8; // mm
constexpr double kBorderPaddingY = 0.5; // mm

// The lines of a wrapping text. A bordered one wraps inside its padding, unless that would
// take more lines than the whole box needs (a word as wide as the box): then the padding gives.
std::vector<TextLine> wrapText(const TextMetrics& m, const Element& e, const QString& text, double width)
{
    // A text without a border wraps at the full width of its box.
    if (!e.border)
        return m.wrap(text, width);
    // Only the line counts are compared. For a 20 mm box the text wraps at 18.4 mm; if that gives
    // 4 lines but 20 mm gives 3, the 3-line wrap is used. Equal counts keep the padded wrap.
    std::vector<TextLine> lines = m.wrap(text, std::max(0.0, width - 2 * kBorderPaddingX));
    std::vector<TextLine> whole = m.wrap(text, width);
    return lines.size() > whole.size() ? whole : lines;
}

// Where the lines of a bordered text go: inside the padding (when they fit in it), the block
// of lines in the middle of the box (from its top when it is taller than the box).
QRectF insideBorder(const QRectF& box, const TextMetrics& m, const std::vector<TextLine>& lines)
{
    // The widest line, including its indent, decides the padding. In a 20 mm box a 19 mm line
    // exceeds 18.4 mm, so the padding becomes 0 and the text uses the full width.
    double widest = 0;
    for (const TextLine& l : lines)
        widest = std::max(widest, l.indent + m.width(l.text));
    const double padding = widest <= box.width() - 2 * kBorderPaddingX ? kBorderPaddingX : 0.0;
    // Centres the block vertically. For a box 10 mm high and 2 lines of 4 mm, top is 1 mm below
    // the box top. When the lines are taller than the box, the max gives 0 and the block starts at
    // the top. The returned rect always reaches the box bottom.
    const double top = box.top() + std::max(0.0, (box.height() - double(lines.size()) * m.lineHeight()) / 2);
    return QRectF(box.left() + padding, top, box.width() - 2 * padding, box.bottom() - top);
}

// The lowest design bottom among the elements, 0 for an empty list; prepareElements measures how
// far a band has grown against this.
double designBottom(const std::vector<Element>& elements)
{
    double bottom = 0;
    for (const Element& e : elements)
        bottom = std::max(bottom, e.rect.bottom());
    return bottom;
}

// The kinds emitBand draws as text. Calc and SystemVar get no lines in prepareInto, so emitBand
// builds their text when it emits them.
bool isTextKind(ElementKind k)
{
    return k == ElementKind::Label || k == ElementKind::Field || k == ElementKind::Memo ||
           k == ElementKind::Calc || k == ElementKind::SystemVar;
}

} // namespace

ReportRenderer::ReportRenderer(Report& report) : m_report(report), m_main(report.layout())
{
}

// Builds the whole prepared report. Each call starts from an empty m_out, so the move at the end
// does not leak into a later run.
PreparedReport ReportRenderer::run()
{
    // Taken once, so every date and time printed on every page is the same instant.
    m_now = m_report.printDateTime();
    if (m_report.beforePrint())
        m_report.beforePrint()();
    // Fills the page setup, title and file name first, so they are set on the no-data result as
    // well.
    m_out = PreparedReport();
    m_out.page = m_main.page;
    m_out.title = m_main.name;
    m_out.fileName = m_report.fileName();
    Pipeline* rows = m_report.pipeline(m_main.pipeline);
    if (rows)
        rows->first();
    // noData is recorded for every behaviour, but only MessageAndBlankPage stops here, with one
    // empty page and no header or footer; other behaviours render the layout without rows.
    m_out.noData = !rows || rows->eof();
    if (m_out.noData && m_report.noDataBehavior() == NoDataBehavior::MessageAndBlankPage) {
        m_out.pages.emplace_back();
        return std::move(m_out);
    }
    // Must come before newPage, which resets page sums by walking m_calcs.
    collectCalcs(m_main);
    newPage();
    runLayout(m_main, m_main.page.marginLeft);
    // Draws the page footer on the last page; newPage draws it on every earlier page.
    closePage();
    return std::move(m_out);
}

// ---- flow -------------------------------------------------------------------------------

void ReportRenderer::runLayout(const ReportLayout& layout, double x0)
{
    // Runs again for each parent row of a sub-report, so its report and group sums restart there.
    // An empty group name resets every group sum (see resetCalcs).
    resetCalcs(layout, CalcReset::Report, {});
    resetCalcs(layout, CalcReset::Group, {});
    if (layout.title.present())
        placeBand(layout.title, layout, x0, false);

    // A missing pipeline means no rows. The title and summary still print.
    Pipeline* p = m_report.pipeline(layout.pipeline);
    const int groupCount = int(layout.groups.size());
    // Lower-cased to match the key that fieldValue looks up in m_overrides.
    const QString pipeKey = layout.pipeline.toLower();

    // The state at the start of a kept-together group: the page count, the item count on the last
    // page, the position, the sums, the group values and the previous row. It is enough to take
    // back everything emitted since that point.
    struct Checkpoint {
        bool valid = false;
        int row = 0;
        size_t pages = 0;
        size_t items = 0;
        double y = 0;
        bool body = false;
        std::map<const Element*, port::Decimal> sums;
        std::vector<db::Value> last;
        RowSnapshot previous;
    };
    std::vector<Checkpoint> checkpoints(groupCount);
    // A group starting at a given row is restarted at most once, so a group longer than a page
    // cannot loop forever.
    std::set<std::pair<int, int>> retried; // (group level, first row): kept apart once already
    // The value of each group's field for the group now open, compared with each new row to find a
    // break.
    std::vector<db::Value> last(groupCount);
    // The fields of the last printed row. Footers read it through m_overrides because the pipeline
    // has already moved on to the next group's first row. It is filled only when there are groups.
    RowSnapshot previous;
    int row = 0;
    // After a restore, the level to reopen on the rewound row, in place of break detection.
    int resumeLevel = -1;

    const QStringList fieldNames = p && groupCount > 0 ? p->fieldNames() : QStringList();
    auto captureRow = [&]() {
        previous.clear();
        for (const QString& f : fieldNames)
            previous.emplace_back(f, p->value(f));
    };
    // Truncates the pages and the last page's items to the checkpoint and rewinds the pipeline to
    // the group's first row. It drops the checkpoints of this level and the inner ones, then calls
    // newPage. newPage draws the footer on the truncated page and starts the group on a fresh
    // page.
    auto restore = [&](int level) {
        Checkpoint& c = checkpoints[level];
        m_out.pages.resize(c.pages);
        m_out.pages.back().items.resize(c.items);
        m_y = c.y;
        m_pageHasBody = c.body;
        m_contentBottom = m_main.page.pageHeight() - m_main.page.marginBottom - pageFooterHeight();
        m_sums = c.sums;
        last = c.last;
        previous = c.previous;
        row = c.row;
        for (int g = level; g < groupCount; ++g)
            checkpoints[g].valid = false;
        p->moveTo(row);
        resumeLevel = level;
        newPage();
    };
    // Prints the footers from the innermost group out to `level`; true when a kept-together
    // group turned out to span pages and was taken back to start it on a new page.
    auto closeFooters = [&](int level) {
        // Runs from the innermost group outward, printing each footer against the previous row. A
        // valid checkpoint whose page count has changed shows the group spanned pages. Example:
        // the group starts with 3 pages and its footer ends on page 4, so the output goes back to
        // 3 pages and the group restarts on a new page 4. The outer footers are left for the
        // replay.
        for (int g = groupCount - 1; g >= level; --g) {
            m_overrides[pipeKey] = &previous;
            placeBand(layout.groups[g].footer, layout, x0, false);
            m_overrides.erase(pipeKey);
            Checkpoint& c = checkpoints[g];
            if (c.valid && m_out.pages.size() != c.pages && !retried.count({g, c.row})) {
                retried.insert({g, c.row});
                restore(g);
                return true;
            }
            c.valid = false;
        }
        return false;
    };

    if (p) {
        p->first();
        for (;;) {
            while (!p->eof()) {
                if (m_report.cancelRequested())
                    throw PreparationCancelled();
                // groupCount means no group broke, so no headers are printed for this row.
                int level = groupCount;
                if (resumeLevel >= 0) {
                    level = resumeLevel;
                    resumeLevel = -1;
                } else if (row == 0) {
                    level = 0;
                } else {
                    // The outermost group whose value changed; it and every group inside it close
                    // and reopen.
                    for (int g = 0; g < groupCount; ++g) {
                        if (p->value(layout.groups[g].field) != last[g]) {
                            level = g;
                            break;
                        }
                    }
                    // When a group was taken back, the loop starts again at the rewound row, with
                    // resumeLevel set.
                    if (level < groupCount && closeFooters(level))
                        continue;
                }
                for (int g = level; g < groupCount; ++g) {
                    const Group& group = layout.groups[g];
                    Checkpoint& c = checkpoints[g];
                    // A checkpoint is taken only when the page already has body, since a group
                    // already at the top of a page gains nothing by moving. It is also skipped for
                    // a group already retried from this row.
                    c.valid = group.keepTogether && m_pageHasBody && !retried.count({g, row});
                    if (c.valid) {
                        c.row = row;
                        c.pages = m_out.pages.size();
                        c.items = m_out.pages.back().items.size();
                        c.y = m_y;
                        c.body = m_pageHasBody;
                        c.sums = m_sums;
                        c.last = last;
                        c.previous = previous;
                    }
                    // Resets only the sums of this group, before its header prints.
                    resetCalcs(layout, CalcReset::Group, group.name);
                    last[g] = p->value(group.field);
                    placeBand(group.header, layout, x0, false);
                }
                // detailRow makes placeBand add this row to the sums.
                placeBand(layout.detail, layout, x0, true);
                // Captured after the detail and before next(), so it holds the row just printed.
                if (groupCount > 0)
                    captureRow();
                p->next();
                ++row;
            }
            // At the end of the rows, every open footer closes. A group taken back here sends the
            // loop round again. With no rows, no footer prints.
            if (row > 0 && groupCount > 0 && closeFooters(0))
                continue;
            break;
        }
    }
    if (layout.summary.present())
        placeBand(layout.summary, layout, x0, false);
}

void ReportRenderer::placeBand(const Band& band, const ReportLayout& scope, double x0, bool detailRow)
{
    // The progress callback gets the bands placed so far and the page count; a false answer
    // cancels the preparation, like cancelRequested does per row.
    if (const Report::Progress& progress = m_report.progress();
        progress && !progress(m_bandsPlaced, int(m_out.pages.size())))
        throw PreparationCancelled();
    ++m_bandsPlaced;
    // The band's handler runs even when the band itself is not present.
    fire(band.name);
    bool accumulated = false;
    if (band.present()) {
        // Sub-reports split the band: what lies above each prints first, then the sub-report
        // flows (over pages if need be), then what lies below it.
        std::vector<const Element*> subs;
        // Only visible sub-reports that have a layout split the band.
        for (const Element& e : band.elements) {
            if (e.kind == ElementKind::SubReport && e.visible && e.subReport)
                subs.push_back(&e);
        }
        if (subs.empty()) {
            placeElements(band.elements, band.height, scope, x0, detailRow, accumulated);
        } else {
            std::sort(subs.begin(), subs.end(),
                      [](const Element* a, const Element* b) { return a->rect.top() < b->rect.top(); });
            double segmentTop = 0;
            // Makes subs.size() + 1 segments: the part above the first sub-report, each part
            // between two of them, and the part below the last. Each segment is shifted so that
            // its own top is 0.
            for (size_t i = 0; i <= subs.size(); ++i) {
                const double segmentBottom = i < subs.size() ? subs[i]->rect.top() : band.height;
                std::vector<Element> segment;
                for (const Element& e : band.elements) {
                    if (e.kind == ElementKind::SubReport)
                        continue;
                    const double top = e.rect.top();
                    const bool inSegment =
                        i == 0 ? top < segmentBottom
                               : top >= segmentTop && (i == subs.size() || top < segmentBottom);
                    if (inSegment) {
                        Element copy = e;
                        copy.rect.translate(0, -segmentTop);
                        segment.push_back(std::move(copy));
                    }
                }
                // Example: a band 30 mm high with one sub-report from 10 to 15 mm gives a segment
                // 10 mm high, then the sub-report, then a 15 mm segment starting at 15.
                placeElements(segment, std::max(0.0, segmentBottom - segmentTop), scope, x0, detailRow,
                              accumulated);
                if (i < subs.size()) {
                    const Element& sub = *subs[i];
                    if (const Report::Handler* h = m_report.subReportHandler(sub.name))
                        (*h)();
                    // collectCalcs returns at once for a layout it has already seen, so a
                    // sub-report's sums are collected only once.
                    collectCalcs(*sub.subReport);
                    // The sub-report runs at the band's left plus the sub-report's own left, and
                    // flows from the current m_y.
                    runLayout(*sub.subReport, x0 + sub.rect.left());
                    segmentTop = sub.rect.bottom();
                }
            }
        }
    }
    // A detail row that placed nothing still counts in the sums. The accumulated flag keeps a row
    // from counting twice across segments.
    if (detailRow && !accumulated)
        accumulate(scope);
}

void ReportRenderer::placeElements(const std::vector<Element>& elements, double designHeight,
                                   const ReportLayout& scope, double x0, bool detailRow, bool& accumulated)
{
    // A band with no height and nothing to draw takes no space and breaks no page.
    PlacedBand placed = prepareElements(elements, designHeight, scope);
    if (placed.height <= 0 && placed.items.empty())
        return;
    // Runs before accumulating because newPage resets the page sums; accumulating first would wipe
    // this row from the sums of the page it prints on.
    ensureSpace(placed.height);
    if (detailRow && !accumulated) {
        accumulate(scope);
        accumulated = true;
    }
    // A band taller than what a whole page leaves for it is cut between text lines and
    // continues on the next pages.
    while (!m_pageHasBody && placed.height > m_contentBottom - m_y + kEpsilon) {
        PlacedBand rest;
        const double cut = splitBand(placed, m_contentBottom - m_y, rest);
        if (cut <= kEpsilon)
            break;
        emitBand(placed, scope, x0, m_y);
        m_pageHasBody = true;
        newPage();
        placed = std::move(rest);
    }
    emitBand(placed, scope, x0, m_y);
    m_y += placed.height;
    m_pageHasBody = true;
}

// Keeps in `band` what lies above a cut no lower than `available`, chosen between two lines
// of the texts it crosses, and moves the rest, shifted up by the cut, into `rest`. Texts
// crossing the cut keep their whole lines; other elements crossing it are clipped there.
// Returns the cut (0 when nothing fits).
double ReportRenderer::splitBand(PlacedBand& band, double available, PlacedBand& rest)
{
    // The cut starts at the room left, and each text that crosses it pulls it up to its last whole
    // line. Example: a text with top at 5 mm, 4 mm lines and 15 mm of room fits floor(10/4) = 2
    // lines, so the cut is 13 mm. The 1e-6 keeps an exact fit from losing a line to rounding.
    double cut = available;
    for (const Placed& p : band.items) {
        if (!p.hasLines || p.rect.top() >= cut || p.rect.bottom() <= cut)
            continue;
        const double lh = m_metrics.get(p.element->font).lineHeight();
        const double fit = std::floor((cut - p.rect.top()) / lh + 1e-6);
        cut = std::min(cut, p.rect.top() + fit * lh);
    }
    if (cut <= kEpsilon)
        return 0;
    std::vector<Placed> kept;
    for (Placed& p : band.items) {
        // Items ending above the cut stay; items starting below it move to the rest, shifted up by
        // the cut.
        if (p.rect.bottom() <= cut + kEpsilon) {
            kept.push_back(std::move(p));
            continue;
        }
        if (p.rect.top() >= cut - kEpsilon) {
            p.rect.translate(0, -cut);
            rest.items.push_back(std::move(p));
            continue;
        }
        // A text crossing the cut keeps the lines that fit, and the rest of its lines go to a
        // piece starting at the top of the rest. Other elements are clipped at the cut, and their
        // lower part is dropped.
        Placed below = p;
        if (p.hasLines) {
            const double lh = m_metrics.get(p.element->font).lineHeight();
            const size_t fit =
                std::min(p.lines.size(), size_t(std::max(0.0, std::floor((cut - p.rect.top()) / lh + 1e-6))));
            below.lines.assign(p.lines.begin() + fit, p.lines.end());
            p.lines.resize(fit);
            below.rect = QRectF(p.rect.left(), 0, p.rect.width(), p.rect.bottom() - cut);
            p.rect.setBottom(cut);
            if (!below.lines.empty())
                rest.items.push_back(std::move(below));
        } else {
            p.rect.setBottom(cut);
        }
        kept.push_back(std::move(p));
    }
    band.items = std::move(kept);
    // The two heights add up to the band's height before the cut.
    rest.height = band.height - cut;
    band.height = cut;
    return cut;
}

ReportRenderer::PlacedBand ReportRenderer::prepareElements(const std::vector<Element>& elements,
                                                           double designHeight, const ReportLayout& scope)
{
    // Example: a band designed 20 mm high whose lowest element ends at 18 mm, with a memo
    // stretched to 25 mm, grows by 7 mm to 27 mm.
    PlacedBand band;
    const double bottom = prepareInto(elements, scope, QPointF(0, 0), band.items);
    const double growth = std::max(0.0, bottom - std::max(designBottom(elements), 0.0));
    band.height = designHeight + growth;
    return band;
}

// Places `elements` (shifted by `offset`), growing stretching texts and regions and pushing
// down whatever lies below them; returns the lowest bottom reached.
double ReportRenderer::prepareInto(const std::vector<Element>& elements, const ReportLayout& scope,
                                   QPointF offset, std::vector<Placed>& out)
{
    // Hidden elements and sub-reports are left out. The stable sort keeps the design order among
    // elements with the same top.
    std::vector<const Element*> order;
    for (const Element& e : elements) {
        if (e.visible && e.kind != ElementKind::SubReport)
            order.push_back(&e);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Element* a, const Element* b) { return a->rect.top() < b->rect.top(); });
    // Each element that grew pushes down everything whose top is at or below its design bottom.
    struct Grower {
        double designBottom;
        double push; // how far it pushes what lies below: its own shift plus its growth
    };
    std::vector<Grower> growers;
    double lowest = 0;
    for (const Element* e : order) {
        double shift = 0;
        // Example: a memo designed from 10 to 20 mm that grows by 6 mm shifts an element at 25 mm
        // to 31 mm. An element beside it, with a top above 20, does not move. A grower already
        // shifted by 6 mm that grows by 4 mm pushes by 10 mm.
        for (const Grower& g : growers) {
            if (g.designBottom <= e->rect.top() + kEpsilon)
                shift = std::max(shift, g.push);
        }
        QRectF rect = e->rect.translated(offset.x(), offset.y() + shift);
        double growth = 0;
        // The region is added before its children, so its box is drawn beneath them. Its children
        // are placed from its top-left, and it grows to hold them. It is read back by index
        // because the recursion can move the vector's storage.
        if (e->kind == ElementKind::Region) {
            Placed region{e, rect, {}, false};
            const size_t at = out.size();
            out.push_back(region);
            const double childBottom = prepareInto(e->children, scope, rect.topLeft(), out);
            growth = std::max(0.0, childBottom - rect.bottom());
            out[at].rect.setHeight(rect.height() + growth);
            rect = out[at].rect;
        } else {
            Placed p{e, rect, {}, false};
            // Calc and SystemVar get no lines here; emitBand builds their text.
            const bool textual = e->kind == ElementKind::Label || e->kind == ElementKind::Field ||
                                 e->kind == ElementKind::Memo;
            if (textual) {
                const TextMetrics& m = m_metrics.get(e->font);
                const QString text = elementText(*e, scope);
                // Throws for a field or memo whose text has characters that no font draws.
                if (e->kind != ElementKind::Label)
                    checkDrawable(*e, scope, m, text);
                p.lines = (e->wordWrap || e->kind == ElementKind::Memo) ? wrapText(m, *e, text, rect.width())
                                                                        : m.lines(text);
                p.hasLines = true;
                // Example: 3 lines of 4 mm in a bordered box need 12 + 1 = 13 mm, so a 10 mm box
                // grows by 3 mm. A stretching box never shrinks.
                if (e->stretch) {
                    const double needed =
                        double(p.lines.size()) * m.lineHeight() + (e->border ? 2 * kBorderPaddingY : 0.0);
                    growth = std::max(0.0, needed - rect.height());
                    p.rect.setHeight(rect.height() + growth);
                }
            }
            rect = p.rect;
            out.push_back(std::move(p));
        }
        // Growers keep their design bottom because later tops are compared in design coordinates.
        if (growth > 0)
            growers.push_back({e->rect.bottom(), shift + growth});
        // Measured without the offset and added back at the end, so the result is in the caller's
        // coordinates.
        lowest = std::max(lowest, rect.bottom() - offset.y());
    }
    return lowest + offset.y();
}

void ReportRenderer::emitBand(const PlacedBand& band, const ReportLayout& scope, double x, double y)
{
    // Items always go to the last page, which newPage must already have made.
    std::vector<DrawItem>& items = m_out.pages.back().items;
    for (const Placed& p : band.items) {
        const Element& e = *p.element;
        const QRectF r = p.rect.translated(x, y);
        switch (e.kind) {
        case ElementKind::Line: {
            DrawItem d;
            d.kind = DrawItem::Kind::Line;
            d.rect = r;
            d.penWidth = e.penWidth;
            items.push_back(std::move(d));
            break;
        }
        case ElementKind::Box:
        case ElementKind::Region:
            // A region draws a box only when it has a border; a box always draws one.
            if (e.border || e.kind == ElementKind::Box) {
                DrawItem d;
                d.kind = DrawItem::Kind::Box;
                d.rect = r;
                d.penWidth = e.penWidth;
                items.push_back(std::move(d));
            }
            break;
        case ElementKind::Image: {
            // A null value, or bytes that do not decode, draw nothing.
            const db::Value v = fieldValue(e, scope);
            if (v.isNull())
                break;
            QImage img = imageFor(v.toBytes());
            if (img.isNull())
                break;
            DrawItem d;
            d.kind = DrawItem::Kind::Image;
            d.rect = r;
            d.image = img;
            items.push_back(std::move(d));
            break;
        }
        case ElementKind::SubReport:
            break;
        default: {
            if (!isTextKind(e.kind))
                break;
            DrawItem d;
            d.kind = DrawItem::Kind::Text;
            d.rect = r;
            d.font = e.font;
            d.align = e.align;
            // Lines already made in prepareInto are reused. Otherwise, for Calc and SystemVar, the
            // lines are built now and the item is flagged when its text holds the page-number or
            // page-count token.
            if (p.hasLines) {
                d.lines = p.lines;
            } else {
                const QString text = e.kind == ElementKind::SystemVar ? systemText(e) : elementText(e, scope);
                const TextMetrics& m = m_metrics.get(e.font);
                d.lines = e.wordWrap ? wrapText(m, e, text, r.width()) : m.lines(text);
                d.pageTokens = text.contains(kPageNumberToken) || text.contains(kPageCountToken);
            }
            // The text is placed inside the padding and centred in the box (see insideBorder).
            if (e.border)
                d.rect = insideBorder(r, m_metrics.get(e.font), d.lines);
            // A text whose lines are all empty adds no item, but its border is still drawn, after
            // where the text would go.
            bool empty = true;
            for (const TextLine& l : d.lines)
                empty = empty && l.text.isEmpty();
            if (!empty)
                items.push_back(std::move(d));
            if (e.border) {
                DrawItem b;
                b.kind = DrawItem::Kind::Box;
                b.rect = r;
                b.penWidth = e.penWidth;
                items.push_back(std::move(b));
            }
            break;
        }
        }
    }
}

// ---- pages ------------------------------------------------------------------------------

double ReportRenderer::pageFooterHeight() const
{
    // Only the footer's design height is kept free at the page bottom.
    return m_main.pageFooter.present() ? m_main.pageFooter.height : 0.0;
}

// Closes the previous page first, so its footer lands on it. Then it resets the page sums of the
// main layout and of every sub-report layout collected so far. The page header is placed at the
// top margin and does not count as body, so m_pageHasBody stays false until a band is placed.
void ReportRenderer::newPage()
{
    if (!m_out.pages.empty())
        closePage();
    m_out.pages.emplace_back();
    resetCalcs(m_main, CalcReset::Page, {});
    for (auto& [layout, calcs] : m_calcs) {
        if (layout != &m_main)
            resetCalcs(*layout, CalcReset::Page, {});
    }
    m_y = m_main.page.marginTop;
    m_contentBottom = m_main.page.pageHeight() - m_main.page.marginBottom - pageFooterHeight();
    m_pageHasBody = false;
    const Band& header = m_main.pageHeader;
    fire(header.name);
    if (header.present()) {
        PlacedBand placed = prepareElements(header.elements, header.height, m_main);
        emitBand(placed, m_main, m_main.page.marginLeft, m_y);
        m_y += placed.height;
    }
}

void ReportRenderer::closePage()
{
    const Band& footer = m_main.pageFooter;
    fire(footer.name);
    if (!footer.present())
        return;
    // The footer is fixed so that its design height ends at the bottom margin, wherever m_y
    // stands.
    PlacedBand placed = prepareElements(footer.elements, footer.height, m_main);
    emitBand(placed, m_main, m_main.page.marginLeft,
             m_main.page.pageHeight() - m_main.page.marginBottom - footer.height);
}

// On a page without body nothing moves even when the band is too tall; placeElements then cuts it.
void ReportRenderer::ensureSpace(double height)
{
    // A band taller than a whole page prints from the top of a page and runs past its end;
    // moving it again would never end.
    if (m_y + height > m_contentBottom + kEpsilon && m_pageHasBody)
        newPage();
}

// ---- values -----------------------------------------------------------------------------

QString ReportRenderer::pipelineName(const Element& e, const ReportLayout& scope) const
{
    // An element's own pipeline takes precedence over the layout's.
    return e.pipeline.isEmpty() ? scope.pipeline : e.pipeline;
}

Pipeline* ReportRenderer::pipelineFor(const Element& e, const ReportLayout& scope) const
{
    return m_report.pipeline(pipelineName(e, scope));
}

db::Value ReportRenderer::fieldValue(const Element& e, const ReportLayout& scope) const
{
    // While a group footer prints, the overridden pipeline answers from the previous row, matching
    // the field name without regard to case; a field missing from that row reads as null.
    // Otherwise the live pipeline answers, and it gives null when it is missing or at its end, as
    // in the summary.
    const QString& name = e.pipeline.isEmpty() ? scope.pipeline : e.pipeline;
    // Overrides hold only while a group footer prints: most rows need no lower-cased name.
    if (!m_overrides.empty()) {
        if (auto it = m_overrides.find(name.toLower()); it != m_overrides.end()) {
            for (const auto& [field, value] : *it->second) {
                if (field.compare(e.field, Qt::CaseInsensitive) == 0)
                    return value;
            }
            return {};
        }
    }
    Pipeline* p = m_report.pipeline(name);
    if (!p || p->eof())
        return {};
    return p->value(e.field);
}

QString ReportRenderer::elementText(const Element& e, const ReportLayout& scope) const
{
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::Field:
    case ElementKind::Memo:
        return formatValue(fieldValue(e, scope), e.displayFormat);
    case ElementKind::Calc: {
        // Sums are keyed by the element; an element never summed shows a zero decimal.
        auto it = m_sums.find(&e);
        return formatDecimal(it == m_sums.end() ? port::Decimal() : it->second, e.displayFormat);
    }
    case ElementKind::SystemVar:
        return systemText(e);
    default:
        return {};
    }
}

void ReportRenderer::checkDrawable(const Element& e, const ReportLayout& scope, const TextMetrics& m,
                                   const QString& text) const
{
    // Preparation stops with the message built below when any character of the text cannot be
    // drawn.
    const std::vector<char32_t> missing = m.undrawable(text);
    if (missing.empty())
        return;
    // The message shows the text as it reads, with "?" where a character would print nothing.
    QString shown;
    QStringList names;
    // Shows "?" in place of each undrawable character, trims the text, and cuts it to 80
    // characters followed by "...".
    for (const char32_t c : text.toUcs4())
        shown += std::find(missing.begin(), missing.end(), c) == missing.end() ? QString::fromUcs4(&c, 1)
                                                                               : QStringLiteral("?");
    shown = shown.trimmed();
    constexpr int kShown = 80;
    if (shown.size() > kShown)
        shown = shown.left(kShown) + QStringLiteral("...");
    // Each code point is written in upper-case hex, at least four digits, for example U+2603.
    for (const char32_t c : missing)
        names.append(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    const QString message =
        QStringLiteral("O relatório %1 não pode ser impresso: o campo %2 (%3) tem caracteres que nenhuma "
                       "fonte instalada neste computador desenha: \"%4\" (caracteres %5, mostrados como "
                       "\"?\"). Troque esses caracteres no cadastro de origem, ou instale uma fonte que "
                       "os tenha, e imprima de novo.")
            .arg(m_report.name(), e.field, pipelineName(e, scope), shown, names.join(u' '));
    throw UndrawableText(message.toStdString());
}

QString ReportRenderer::systemText(const Element& e) const
{
    // The date and time kinds use the element's text as a pattern when it has one. The page kinds
    // put tokens into the text, to be replaced with the numbers later; a custom text needs %1 (and
    // %2 for PageNOfM) for a token to appear.
    switch (e.systemVar) {
    case SystemVarKind::PrintDate:
        return e.text.isEmpty() ? port::PtBr::formatDate(m_now.date())
                                : port::PtBr::formatDateTime(e.text, m_now);
    case SystemVarKind::PrintTime:
        return e.text.isEmpty() ? port::PtBr::formatTime(m_now.time())
                                : port::PtBr::formatDateTime(e.text, m_now);
    case SystemVarKind::PrintDateTime:
        return e.text.isEmpty() ? port::PtBr::formatDateTime(m_now)
                                : port::PtBr::formatDateTime(e.text, m_now);
    case SystemVarKind::PageNumber:
        return (e.text.isEmpty() ? QStringLiteral("%1") : e.text).arg(kPageNumberToken);
    case SystemVarKind::PageCount:
        return (e.text.isEmpty() ? QStringLiteral("%1") : e.text).arg(kPageCountToken);
    case SystemVarKind::PageNOfM:
        return (e.text.isEmpty() ? QStringLiteral("Página %1 de %2") : e.text)
            .arg(kPageNumberToken)
            .arg(kPageCountToken);
    case SystemVarKind::LongDate:
        return longDate(m_now.date());
    }
    return {};
}

QImage ReportRenderer::imageFor(const QByteArray& bytes)
{
    // The same logo prints on every page: decode it once, and a logo that cannot be decoded
    // is not tried again on the next page (each try has the decoder complain once more).
    if (!m_lastImageBytes || bytes != *m_lastImageBytes) {
        m_lastImageBytes = bytes;
        m_lastImage = QImage::fromData(bytes);
    }
    return m_lastImage;
}

// ---- sums -------------------------------------------------------------------------------

void ReportRenderer::collectCalcs(const ReportLayout& layout)
{
    // Runs once per layout. Creating an empty entry marks a layout without calcs as seen and
    // registers it for the page resets in newPage.
    if (m_calcs.count(&layout))
        return;
    m_calcs[&layout];
    for (const Band* band :
         {&layout.title, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.summary})
        collectCalcsIn(band->elements, layout, {});
    for (const Group& g : layout.groups) {
        collectCalcsIn(g.header.elements, layout, g.name);
        collectCalcsIn(g.footer.elements, layout, g.name);
    }
}

void ReportRenderer::collectCalcsIn(const std::vector<Element>& elements, const ReportLayout& layout,
                                    const QString& group)
{
    for (const Element& e : elements) {
        if (e.kind == ElementKind::Calc)
            m_calcs[&layout].push_back({&e, e.resetGroup.isEmpty() ? group : e.resetGroup});
        collectCalcsIn(e.children, layout, group);
    }
}

// Adds each non-null field value of the scope's calcs as a decimal. Keyed by layout, so a
// sub-report's sums grow only on its own detail rows.
void ReportRenderer::accumulate(const ReportLayout& scope)
{
    auto it = m_calcs.find(&scope);
    if (it == m_calcs.end())
        return;
    for (const CalcInfo& c : it->second) {
        const db::Value v = fieldValue(*c.element, scope);
        if (!v.isNull())
            m_sums[c.element] += v.toDecimal();
    }
}

// Zeroes the calcs with this reset kind. For a group reset with a name, only the calcs of that
// group are zeroed (case ignored); an empty name zeroes every group calc.
void ReportRenderer::resetCalcs(const ReportLayout& scope, CalcReset reset, const QString& group)
{
    auto it = m_calcs.find(&scope);
    if (it == m_calcs.end())
        return;
    for (const CalcInfo& c : it->second) {
        if (c.element->reset != reset)
            continue;
        if (reset == CalcReset::Group && !group.isEmpty() && c.group.compare(group, Qt::CaseInsensitive) != 0)
            continue;
        m_sums[c.element] = port::Decimal();
    }
}

// Runs the handler registered for the band's name, if there is one.
void ReportRenderer::fire(const QString& bandName)
{
    if (const Report::Handler* h = m_report.bandHandler(bandName))
        (*h)();
}

} // namespace report
