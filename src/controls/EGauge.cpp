/*
 * Draws a progress gauge whose geometry comes from the free functions in gauge, so the widget
 * methods only keep state and call them. Setters check their ranges, clamp Progress into
 * MinValue..MaxValue and then call changed() or update(). With AutoSize on, adjustSizes resizes
 * the widget so that the boxes or the image fit exactly, and resizeEvent repeats this after
 * outside resizes. paintEvent draws the border and bevel directly, renders the contents off-screen
 * at the inside size, and overlays the XP progress frame when that style is active.
 */
#include "controls/EGauge.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "controls/EXPStyle.h"

namespace controls {

namespace gauge {

// The defaults (a lowered bevel, no single border, margin 1) give 2, which is the inset on every
// side of the painted inside.
int borderWidth(TEvGaugeBevel bevel, bool singleBorder, int margin)
{
    return (bevel != TEvGaugeBevel::bvNone ? 1 : 0) + (singleBorder ? 1 : 0) + margin;
}

// Example: client width 200, border 2, space 1 and 20 boxes give 200 - 4 - 19 = 177, and 177 / 20
// is 8 with remainder 17, so the width is 9.
int boxWidth(int clientWidth, int borderWidth, int boxSpace, int boxNumber)
{
    const int w = clientWidth - 2 * borderWidth - boxSpace * (boxNumber - 1);
    int width = w / boxNumber;
    if (w % boxNumber != 0)
        ++width;
    return width & 0xFF;
}

float percentDone(int progress, int minValue, int maxValue)
{
    return float(progress - minValue) / float(maxValue - minValue);
}

// 2.5 gives 2 and 3.5 gives 4. So 0.25 of 10 boxes shows 2 boxes, and percentText reads 0.125 as
// "12%" and 0.375 as "38%".
int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

int boxesShown(float percent, int boxNumber)
{
    return roundHalfEven(double(percent) * boxNumber);
}

int barWidth(int width, float percent)
{
    return roundHalfEven(double(width) * percent);
}

QString percentText(float percent)
{
    return QString::number(roundHalfEven(double(percent) * 100)) + u'%';
}

// With box width 9 and the defaults, 9 * 20 + 4 + 19 = 203, so a 200-pixel gauge grows to 203
// under AutoSize. At 203 the box width is exactly 9 again, so the size stays put.
int autoSizedWidth(int boxWidth, int boxNumber, int borderWidth, int boxSpace)
{
    return boxWidth * boxNumber + 2 * borderWidth + boxSpace * (boxNumber - 1);
}

// Rounds up: width 203, border 2, box width 9 and space 1 give 199 / 10 = 19.9, so 20 boxes.
int boxNumberFromWidth(int width, int borderWidth, int boxWidth, int boxSpace)
{
    const float x = float(width - 2 * borderWidth) / float(boxWidth + boxSpace);
    const int whole = int(x);
    return whole + (x > float(whole) ? 1 : 0);
}

} // namespace gauge

// White WindowText is the colour of the percentage text, and m_color, the inside background,
// starts as the palette's button colour. adjustSizes follows the resize so that the default
// AutoSize takes effect at once.
TEvGauge::TEvGauge(QWidget* parent) : QWidget(parent), m_color(palette().color(QPalette::Button))
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    resize(200, 18);
    adjustSizes();
}

void TEvGauge::changed(bool adjust)
{
    if (adjust && m_autoSize)
        adjustSizes();
    update();
}

void TEvGauge::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    if (on)
        adjustSizes();
}

void TEvGauge::setBevelStyle(TEvGaugeBevel bevel)
{
    if (bevel == m_bevelStyle)
        return;
    m_bevelStyle = bevel;
    changed(true);
}

void TEvGauge::setSingleBorder(bool single)
{
    if (single == m_singleBorder)
        return;
    m_singleBorder = single;
    changed(true);
}

void TEvGauge::setBoxColor(const QColor& color)
{
    if (color == m_boxColor)
        return;
    m_boxColor = color;
    update();
}

// Only 2..100 is accepted. Without AutoSize the width stays fixed, so the count is recomputed from
// the resulting box width and clamped. For example, a 203-pixel gauge asked for 10 boxes gets box
// width 19 and keeps 10.
void TEvGauge::setBoxNumber(int number)
{
    if (number < 2 || number > 100 || number == m_boxNumber)
        return;
    m_boxNumber = number;
    if (m_autoSize) {
        adjustSizes();
    } else {
        const int boxes = gauge::boxNumberFromWidth(width(), GetBorderWidth(), GetBoxWidth(), m_boxSpace);
        m_boxNumber = std::clamp(boxes, 2, 100);
    }
    update();
}

void TEvGauge::setBoxSpace(int space)
{
    if (space < 1 || space > 10 || space == m_boxSpace)
        return;
    m_boxSpace = space;
    changed(true);
}

void TEvGauge::setGaugeStyle(TEvGaugeStyle style)
{
    if (style == m_gaugeStyle)
        return;
    m_gaugeStyle = style;
    changed(true);
}

void TEvGauge::setImage(const QImage& image)
{
    m_image = image;
    changed(true);
}

void TEvGauge::setMargin(int margin)
{
    if (margin < 0 || margin > 9 || margin == m_margin)
        return;
    m_margin = margin;
    changed(true);
}

// MaxValue must stay above MinValue, and other values are ignored. Progress is pulled back into
// the new range.
void TEvGauge::setMaxValue(int value)
{
    if (value == m_maxValue || value <= m_minValue)
        return;
    m_maxValue = value;
    m_progress = std::clamp(m_progress, m_minValue, m_maxValue);
    update();
}

void TEvGauge::setMinValue(int value)
{
    if (value == m_minValue || value >= m_maxValue)
        return;
    m_minValue = value;
    m_progress = std::clamp(m_progress, m_minValue, m_maxValue);
    update();
}

// Out-of-range values are clamped; 150 in 0..100 becomes 100. repaint paints synchronously instead
// of scheduling an update.
void TEvGauge::setProgress(int value)
{
    value = std::clamp(value, m_minValue, m_maxValue);
    if (value == m_progress)
        return;
    m_progress = value;
    repaint();
}

void TEvGauge::setShowPercent(bool on)
{
    if (on == m_showPercent)
        return;
    m_showPercent = on;
    update();
}

void TEvGauge::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TEvGauge::Add(int step)
{
    setProgress(m_progress + step);
    repaint();
}

void TEvGauge::Initialize(int minimum, int maximum)
{
    setMinValue(minimum);
    setMaxValue(maximum);
    setProgress(0);
    repaint();
}

float TEvGauge::GetPercentDone() const
{
    return gauge::percentDone(m_progress, m_minValue, m_maxValue);
}

int TEvGauge::GetBorderWidth() const
{
    return gauge::borderWidth(m_bevelStyle, m_singleBorder, m_margin);
}

int TEvGauge::GetBoxWidth() const
{
    return gauge::boxWidth(width(), GetBorderWidth(), m_boxSpace, m_boxNumber);
}

// m_adjusting stops the resize below from re-entering through resizeEvent. The boxes style changes
// only the width, and the image style fits the widget to the picture plus the border on each side.
// The bar style leaves the size alone.
void TEvGauge::adjustSizes()
{
    if (m_adjusting)
        return;
    m_adjusting = true;
    const int border = GetBorderWidth();
    if (m_gaugeStyle == TEvGaugeStyle::gsBoxes) {
        resize(gauge::autoSizedWidth(GetBoxWidth(), m_boxNumber, border, m_boxSpace), height());
    } else if (m_gaugeStyle == TEvGaugeStyle::gsImage && !m_image.isNull()) {
        resize(m_image.width() + 2 * border, m_image.height() + 2 * border);
    }
    m_adjusting = false;
}

void TEvGauge::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_autoSize)
        adjustSizes();
}

// The border and bevel go on the outer rectangle. The contents go into an off-screen image the
// size of the inside, which is the rectangle less GetBorderWidth on every side with the margin
// included; the image is filled with Color and then copied in one step.
void TEvGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    QRect r = all;
    const QPalette& pal = palette();

    if (m_singleBorder) {
        painter.setPen(pal.color(QPalette::Shadow));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (m_bevelStyle != TEvGaugeBevel::bvNone) {
        const bool lowered = m_bevelStyle == TEvGaugeBevel::bvLowered;
        const QColor topLeft = pal.color(lowered ? QPalette::Dark : QPalette::Light);
        const QColor bottomRight = pal.color(lowered ? QPalette::Light : QPalette::Dark);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }

    const int border = GetBorderWidth();
    const QRect inside = all.adjusted(border, border, -border, -border);
    if (inside.width() > 0 && inside.height() > 0) {
        QImage bmp(inside.size(), QImage::Format_RGB32);
        bmp.fill(m_color);
        QPainter p(&bmp);
        const float done = GetPercentDone();
        switch (m_gaugeStyle) {
        case TEvGaugeStyle::gsBoxes: {
            const int w = GetBoxWidth();
            // Boxes start at x = 0 and step by box width plus space; 20 boxes at 45 percent done
            // fill 9 of them.
            const int boxes = gauge::boxesShown(done, m_boxNumber);
            for (int i = 0; i < boxes; ++i)
                p.fillRect(QRect(i * (w + m_boxSpace), 0, w, bmp.height()), m_boxColor);
            break;
        }
        case TEvGaugeStyle::gsBar:
            p.fillRect(QRect(0, 0, gauge::barWidth(bmp.width(), done), bmp.height()), m_boxColor);
            break;
        case TEvGaugeStyle::gsImage:
            if (!m_image.isNull()) {
                // The left part of the picture is scaled into the left part of the inside; at 50
                // percent, the left half of the picture fills the left half.
                const QRect source(0, 0, gauge::barWidth(m_image.width(), done), m_image.height());
                const QRect target(0, 0, gauge::barWidth(bmp.width(), done), bmp.height());
                p.drawImage(target, m_image, source);
            }
            break;
        }
        if (m_showPercent) {
            p.setFont(font());
            p.setPen(pal.color(QPalette::WindowText));
            p.drawText(bmp.rect(), Qt::AlignCenter, gauge::percentText(done));
        }
        p.end();
        painter.drawImage(inside.topLeft(), bmp);
    }

    // Drawn last, over the border and bevel, and only when an active TEvXPStyle accepts this
    // widget. The corners blend with the parent's window colour.
    if (auto* xp = TEvXPStyle::activeFor(this))
        xp->drawProgressFrame(painter, all,
                              parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                             : pal.color(QPalette::Window));
}

} // namespace controls
