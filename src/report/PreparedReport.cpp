#include "report/PreparedReport.h"

#include <QPainter>
#include <QPen>

namespace report {

QString resolvePageTokens(QString text, int pageNumber, int pageCount)
{
    text.replace(kPageNumberToken, QString::number(pageNumber));
    text.replace(kPageCountToken, QString::number(pageCount));
    return text;
}

void PreparedReport::paintPage(QPainter& painter, int index) const
{
    // An index outside the pages paints nothing and leaves the painter untouched, because the
    // early return comes before save().
    if (index < 0 || index >= pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::black);
    for (const DrawItem& item : pages[index].items) {
        // Lines, boxes and images use this dot rectangle. Text instead hands item.rect, still in
        // millimetres, to paintLines.
        const QRectF r(item.rect.left() * kDotsPerMm, item.rect.top() * kDotsPerMm,
                       item.rect.width() * kDotsPerMm, item.rect.height() * kDotsPerMm);
        QPen pen(Qt::black);
        // A point is 1/72 inch, so width × kDotsPerInch / 72 gives dots. For example, at 144 dots
        // per inch a 0.5 pt pen would be 1 dot wide.
        pen.setWidthF(item.penWidth * kDotsPerInch / 72.0);
        switch (item.kind) {
        case DrawItem::Kind::Text:
            if (item.pageTokens) {
                std::vector<TextLine> lines = item.lines;
                for (TextLine& l : lines)
                    l.text = resolvePageTokens(l.text, index + 1, pageCount());
                paintLines(painter, m_metrics.get(item.font), item.rect, lines, item.align);
            } else {
                paintLines(painter, m_metrics.get(item.font), item.rect, item.lines, item.align);
            }
            break;
        case DrawItem::Kind::Line:
            painter.setPen(pen);
            // A line runs from the rectangle's top-left corner to its bottom-right one, so a
            // horizontal rule is an item with zero height.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DrawItem::Kind::Box:
            painter.setPen(pen);
            // Without a brush the box is an outline only, whatever brush the painter had before.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case DrawItem::Kind::Image: {
            // Kept in proportion and centred in its frame.
            QSizeF s = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            // For example, a 200×100 image in a 100×100 frame scales to 100×50 and is placed 25
            // below the frame's top.
            const QRectF target(r.left() + (r.width() - s.width()) / 2,
                                r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
            painter.drawImage(target, item.image);
            break;
        }
        }
        // The pen is reset after each item, so Text after a Line or Box is not drawn with that
        // item's width.
        painter.setPen(Qt::black);
    }
    painter.restore();
}

} // namespace report
