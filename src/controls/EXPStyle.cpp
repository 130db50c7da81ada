/*
 * Paints an XP-like look for chosen Qt controls through a proxy style. Each drawing override first
 * asks styled(widget), and hands anything refused, or any element it does not handle, to the base
 * style, which is Fusion when none is given. Colours live in a name-to-colour map filled in the
 * constructor and read by color() on every paint, so ChangeColor shows on the next repaint. The
 * static helpers MergeColor, DrawGradient, DrawButtonBorder, AdjustRoundBorder, DrawArrow and
 * DrawCheckMark are the pieces the element painters are built from, and the BorderSet constants
 * give the two-ring bevel colours for each state. sizeFromContents and pixelMetric keep the
 * reported sizes in step with what is painted, and polish turns on the hover tracking that the hot
 * looks read.
 */
#include "controls/EXPStyle.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include "controls/EntradaCampo.h"
#include "controls/TitulosInteiros.h"

namespace controls {

// Each set gives two nested one-pixel frames for DrawButtonBorder. Entries [0] and [2] are the
// outer top-left and bottom-right colours, and [1] and [3] are the inner ones.
const BorderSet TEvXPStyle::kFocusSet = {QColor(188, 212, 246), QColor(188, 212, 246), QColor(105, 130, 238),
                                         QColor(157, 187, 235)};
const BorderSet TEvXPStyle::kHotSet = {QColor(254, 221, 149), QColor(253, 216, 137), QColor(229, 151, 0),
                                       QColor(249, 183, 59)};
const BorderSet TEvXPStyle::kInactiveTabSet = {QColor(255, 255, 255), QColor(245, 245, 234),
                                               QColor(213, 208, 196), QColor(226, 223, 214)};
const BorderSet TEvXPStyle::kButtonSet = {QColor(255, 255, 255), QColor(245, 245, 234), QColor(228, 225, 214),
                                          QColor(240, 240, 232)};
const BorderSet TEvXPStyle::kGreySet = {QColor(226, 223, 214), QColor(240, 240, 234), QColor(245, 245, 234),
                                        QColor(245, 245, 234)};
const BorderSet TEvXPStyle::kArrowNormalSet = {QColor(201, 216, 252), QColor(201, 216, 252),
                                               QColor(178, 205, 251), QColor(182, 209, 251)};
const BorderSet TEvXPStyle::kArrowHotSet = {QColor(221, 240, 254), QColor(220, 237, 253),
                                            QColor(194, 226, 252), QColor(196, 232, 254)};
const BorderSet TEvXPStyle::kArrowPressedSet = {QColor(124, 164, 240), QColor(131, 166, 244),
                                                QColor(162, 178, 238), QColor(151, 167, 238)};
const BorderSet TEvXPStyle::kArrowDisabledSet = {QColor(241, 241, 236), QColor(240, 240, 234),
                                                 QColor(235, 235, 227), QColor(236, 236, 228)};
// This is both the fill and the outline of the sort triangle drawn for PE_IndicatorHeaderArrow.
const QColor TEvXPStyle::kSortArrowColor = QColor(100, 161, 201);

namespace {

// These are the three rows of the stripe along the top of a selected or hovered tab, drawn top row
// first: kHotStripeTop, then kHotStripeFill, then kHotStripeBottom.
const QColor kHotStripeFill(249, 183, 59);
const QColor kHotStripeTop(229, 151, 0);
const QColor kHotStripeBottom(253, 216, 137);
// kCheckGreen is the tick of an enabled check box and the dot of an enabled radio button.
// kRadioDot is only blended half-way into the window colour to make the radio outline.
const QColor kCheckGreen(33, 161, 33);
const QColor kRadioDot(33, 84, 129);
// In popups, the picture column fades from the base colour to kMenuPicture, and a selected item is
// kMenuSelected framed in kMenuFrame. A checked item's box is kMenuCheck, or kMenuCheckSelected
// under the selection.
const QColor kMenuPicture(135, 173, 228);
const QColor kMenuHot(255, 212, 151);
const QColor kMenuFrame(0, 0, 128);
const QColor kMenuSelected(255, 238, 194);
const QColor kMenuSeparator(106, 140, 203);
const QColor kMenuCheckSelected(254, 128, 62);
const QColor kMenuCheck(255, 192, 111);
// The column at the left of every popup item that holds its icon or check box. drawMenuItem paints
// it, and sizeFromContents reserves it for combo lists.
constexpr int kMenuPictureColumn = 24;
// The room on either side of a popup item's caption.
constexpr int kMenuTextMargin = 6;
// The digits an edit without a mask always shows (when it takes as many).
constexpr int kDigitosVisiveis = 5;

// The colour around a control's rounded corners: the parent widget's window colour when there is a
// parent, otherwise the option's own window colour.
QColor parentBackground(const QWidget* widget, const QStyleOption* option)
{
    if (widget && widget->parentWidget())
        return widget->parentWidget()->palette().color(QPalette::Window);
    return option->palette.color(QPalette::Window);
}

// Draws a rounded rectangle with a radius of half of corner, shrunk by one pixel on the right and
// bottom so the one-pixel pen stays inside rect. Antialiasing is off to keep crisp pixels, and the
// painter state is saved and restored so callers keep their pen and brush. With the default brush
// the inside is left as it is.
void roundedOutline(QPainter& painter, const QRect& rect, int corner, const QColor& pen,
                    const QBrush& fill = Qt::NoBrush)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(0, 0, -1, -1), corner / 2.0, corner / 2.0);
    painter.restore();
}

} // namespace

// QProxyStyle takes ownership of its base style, including the Fusion style created here. The map
// keys are the only names that color() and ChangeColor know.
TEvXPStyle::TEvXPStyle(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{
    m_colors = {
        {QStringLiteral("clEditBorder"), QColor(117, 157, 195)},
        {QStringLiteral("clBtnFaceShadow"), QColor(227, 227, 219)},
        {QStringLiteral("clBtnFaceLight"), QColor(244, 244, 238)},
        {QStringLiteral("clBtnBorder"), QColor(0, 60, 116)},
        {QStringLiteral("clBtnGrayText"), QColor(161, 161, 146)},
        {QStringLiteral("clBtnFaceSilver"), QColor(205, 204, 223)},
        {QStringLiteral("clCheckBorder"), QColor(28, 81, 128)},
        {QStringLiteral("clCheckMark"), QColor(33, 161, 33)},
        {QStringLiteral("clCheckMarkGrayed"), QColor(115, 193, 114)},
        {QStringLiteral("clGroupBoxBorder"), QColor(172, 168, 153)},
        {QStringLiteral("clGroupBoxTitle"), QColor(40, 77, 166)},
        {QStringLiteral("clProgressBorder"), QColor(104, 104, 104)},
        {QStringLiteral("clProgressBackground"), QColor(255, 255, 255)},
        {QStringLiteral("clProgressBar"), QColor(22, 171, 11)},
        {QStringLiteral("clArrowBtnBorder"), QColor(165, 185, 231)},
        {QStringLiteral("clArrowBtnBorderShadow"), QColor(133, 146, 217)},
        {QStringLiteral("clArrowBtnBorderDisable"), QColor(229, 229, 219)},
        {QStringLiteral("clArrowBtnFace"), QColor(193, 211, 251)},
        {QStringLiteral("clArrowBtnFaceLight"), QColor(210, 234, 254)},
        {QStringLiteral("clArrowBtnFaceShadow"), QColor(147, 172, 242)},
        {QStringLiteral("clArrowBtnFaceDisable"), QColor(237, 237, 230)},
        {QStringLiteral("clArrow"), QColor(77, 100, 133)},
        {QStringLiteral("clArrowDisable"), QColor(201, 201, 194)},
        {QStringLiteral("clPageControlBorder"), QColor(145, 155, 156)},
        {QStringLiteral("clPageControlFace"), QColor(248, 247, 246)},
        {QStringLiteral("clPageControlTabBorder"), QColor(145, 167, 180)},
        {QStringLiteral("clStatusBarBorder"), QColor(149, 147, 133)},
        {QStringLiteral("clGridHeaderFace"), QColor(231, 229, 217)},
        {QStringLiteral("clGridHeaderBorder"), QColor(179, 177, 167)},
        {QStringLiteral("clGridHeaderSelected"), QColor(229, 151, 0)},
    };
}

// Only recolours a name already in the map. An unknown identifier is ignored, so the set of names
// never grows.
void TEvXPStyle::ChangeColor(const QString& identifier, const QColor& color)
{
    auto it = m_colors.find(identifier);
    if (it != m_colors.end())
        it->second = color;
}

// An unknown name gives an invalid QColor.
QColor TEvXPStyle::color(const QString& identifier) const
{
    auto it = m_colors.find(identifier);
    return it != m_colors.end() ? it->second : QColor();
}

// Walks from the widget up through each parent; the first one whose Tag property equals the skip
// tag makes the widget count as skipped. A skip tag of 0 skips nothing, and a widget without a Tag
// property never matches.
bool TEvXPStyle::isSkipped(const QWidget* widget) const
{
    if (m_skipTag == 0)
        return false;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant tag = w->property("Tag");
        if (tag.isValid() && tag.toInt() == m_skipTag)
            return true;
    }
    return false;
}

// Uses the widget's own style, or the application style for a null widget. It returns that style
// only when it is a TEvXPStyle that styles this widget; TEvGauge calls it to decide whether to
// draw the progress frame.
TEvXPStyle* TEvXPStyle::activeFor(const QWidget* widget)
{
    auto* style = qobject_cast<TEvXPStyle*>(widget ? widget->style() : QApplication::style());
    return style && style->styled(widget) ? style : nullptr;
}

// Moves percent of the way from a to b in each channel with integer arithmetic. 0 gives a and 100
// gives b; black merged with (200, 100, 50) at 50 gives (100, 50, 25). The result is opaque
// because alpha is not carried over.
QColor TEvXPStyle::MergeColor(const QColor& a, const QColor& b, int percent)
{
    auto channel = [percent](int x, int y) { return x + (y - x) * percent / 100; };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

// Averages the three channels and adds lift, and sets any level above 245 to 246. (30, 60, 90)
// with lift 20 gives grey 80, while (250, 250, 250) gives 246.
QColor TEvXPStyle::GrayColor(const QColor& color, int lift)
{
    int level = (color.red() + color.green() + color.blue()) / 3 + lift;
    if (level > 245)
        level = 246;
    return QColor(level, level, level);
}

// Converting to ARGB32 makes every scan line an array of QRgb. Each pixel becomes GrayColor of its
// RGB with its own alpha kept, so the transparent parts of an icon stay transparent.
QImage TEvXPStyle::GrayBitmap(const QImage& image, int lift)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QColor level = GrayColor(QColor::fromRgb(line[x]), lift);
            line[x] = qRgba(level.red(), level.green(), level.blue(), qAlpha(line[x]));
        }
    }
    return grey;
}

// band runs from 0 to 255: 0 gives start, 255 gives end, and 128 gives roughly the midpoint.
QColor TEvXPStyle::gradientBand(const QColor& start, const QColor& end, int band)
{
    auto channel = [band](int x, int y) { return x + (y - x) * band / 255; };
    return QColor(channel(start.red(), end.red()), channel(start.green(), end.green()),
                  channel(start.blue(), end.blue()));
}

void TEvXPStyle::DrawGradient(QPainter& painter, const QRect& rect, GradientDirection direction,
                              const QColor& start, const QColor& end)
{
    if (rect.isEmpty())
        return;
    if (direction == GradientDirection::Diagonal) {
        // Bands cross the rectangle from the top-left corner: the first half starts on the left
        // and top edges, the second half ends on the right and bottom edges.
        QImage image(rect.size(), QImage::Format_RGB32);
        const int w = rect.width();
        const int h = rect.height();
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // The band is the mean of the horizontal and vertical fractions, each scaled to
                // 0..255. In a 100-by-100 rectangle, the pixel at (50, 50) gets band 127 and the
                // pixel at (99, 99) gets band 252.
                const int band = std::min(255, (x * 255 / std::max(1, w) + y * 255 / std::max(1, h)) / 2);
                line[x] = gradientBand(start, end, band).rgb();
            }
        }
        painter.drawImage(rect.topLeft(), image);
        return;
    }
    // The other two directions use 256 bands; band i covers length*i/255 up to length*(i+1)/255,
    // and bands that round to no pixels are skipped. So a 51-pixel rectangle paints its first
    // pixel with band 4 and its last with band 254. Band 255 starts at length, and the
    // intersection clips it to nothing.
    const bool vertical = direction == GradientDirection::TopToBottom;
    const int length = vertical ? rect.height() : rect.width();
    for (int i = 0; i < 256; ++i) {
        const int from = length * i / 255;
        const int to = length * (i + 1) / 255;
        if (to <= from)
            continue;
        const QRect band = vertical ? QRect(rect.left(), rect.top() + from, rect.width(), to - from)
                                    : QRect(rect.left() + from, rect.top(), to - from, rect.height());
        painter.fillRect(band.intersected(rect), gradientBand(start, end, i));
    }
}

// Draws two nested one-pixel frames: the outer one from set[0] and set[2], and the inner one, one
// pixel in, from set[1] and set[3]. right() and bottom() are drawn inclusively, so callers pass a
// rectangle already shrunk inside their outline.
void TEvXPStyle::DrawButtonBorder(QPainter& painter, const QRect& rect, const BorderSet& set)
{
    auto frame3d = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    };
    painter.save();
    frame3d(rect, set[0], set[2]);
    frame3d(rect.adjusted(1, 1, -1, -1), set[1], set[3]);
    painter.restore();
}

// Softens the four corners of a one-pixel rounded outline. Next to each corner point it sets three
// pixels (one step inwards vertically, one diagonally and one horizontally) to a half-and-half mix
// of border and background. At the top-left corner (0, 0) these are (0, 1), (1, 1) and (1, 0).
void TEvXPStyle::AdjustRoundBorder(QPainter& painter, const QRect& rect, const QColor& border,
                                   const QColor& background)
{
    const QColor merged = MergeColor(border, background, 50);
    painter.save();
    painter.setPen(merged);
    const QPoint corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
    const int dx[4] = {1, -1, 1, -1};
    const int dy[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        const QPoint c = corners[i];
        painter.drawPoint(c.x(), c.y() + dy[i]);
        painter.drawPoint(c.x() + dx[i], c.y() + dy[i]);
        painter.drawPoint(c.x() + dx[i], c.y());
    }
    painter.restore();
}

// A tick made of three polylines one pixel apart vertically, each from (2, i+3) down to (4, i+5)
// and up to (9, i) relative to the rect's top-left. The mark is three pixels thick, fits a
// 13-pixel box and uses the painter's current pen.
void TEvXPStyle::DrawCheckMark(QPainter& painter, const QRect& rect)
{
    for (int i = 1; i <= 3; ++i) {
        const QPoint points[3] = {{rect.left() + 2, rect.top() + i + 3},
                                  {rect.left() + 4, rect.top() + i + 5},
                                  {rect.left() + 9, rect.top() + i}};
        painter.drawPolyline(points, 3);
    }
}

// Three nested chevrons of one-pixel lines around the rect's centre, each one pixel longer per arm
// than the last, so together they fill an arrow head. size lengthens every arm; size 0 gives arms
// of 1 to 3 pixels beyond the centre. The current pen gives the colour.
void TEvXPStyle::DrawArrow(QPainter& painter, const QRect& rect, ArrowDirection direction, int size)
{
    const int cx = rect.left() + rect.width() / 2;
    const int cy = rect.top() + rect.height() / 2;
    const int b = size + 1;
    for (int i = 0; i <= 2; ++i) {
        QPoint p[3];
        switch (direction) {
        case ArrowDirection::Down:
            p[0] = {cx - b - i, cy - 1};
            p[1] = {cx, cy + b + i - 1};
            p[2] = {cx + b + i + 1, cy - 2};
            break;
        case ArrowDirection::Up:
            p[0] = {cx - b - i, cy + 1};
            p[1] = {cx, cy - b - i + 1};
            p[2] = {cx + b + i + 1, cy + 2};
            break;
        case ArrowDirection::Right:
            p[0] = {cx - 1, cy - b - i};
            p[1] = {cx + b + i - 1, cy};
            p[2] = {cx - 2, cy + b + i + 1};
            break;
        case ArrowDirection::Left:
            p[0] = {cx + 1, cy - b - i};
            p[1] = {cx - b - i + 1, cy};
            p[2] = {cx + 2, cy + b + i + 1};
            break;
        }
        painter.drawPolyline(p, 3);
    }
}

void TEvXPStyle::DrawArrowButton(QPainter& painter, const QRect& rect, bool enabled, int size,
                                 ArrowDirection direction, bool pressed, bool hot) const
{
    // Pressed takes precedence over hot, and hot over normal. A disabled button overrides all
    // three with the disabled face, outline and border set.
    QColor face = pressed ? color(QStringLiteral("clArrowBtnFaceShadow"))
                  : hot   ? color(QStringLiteral("clArrowBtnFaceLight"))
                          : color(QStringLiteral("clArrowBtnFace"));
    QColor outline =
        pressed ? color(QStringLiteral("clArrowBtnBorderShadow")) : color(QStringLiteral("clArrowBtnBorder"));
    const BorderSet* set = pressed ? &kArrowPressedSet : hot ? &kArrowHotSet : &kArrowNormalSet;
    if (!enabled) {
        face = color(QStringLiteral("clArrowBtnFaceDisable"));
        outline = color(QStringLiteral("clArrowBtnBorderDisable"));
        set = &kArrowDisabledSet;
    }
    painter.save();
    roundedOutline(painter, rect, 2, outline, face);
    AdjustRoundBorder(painter, rect.adjusted(0, 0, -1, -1), outline, Qt::white);
    // The inner bevel is drawn only when both sides exceed 4 pixels, which leaves room for it
    // inside the outline.
    if (rect.width() > 4 && rect.height() > 4)
        DrawButtonBorder(painter, rect.adjusted(1, 1, -2, -2), *set);
    painter.setPen(enabled ? color(QStringLiteral("clArrow")) : color(QStringLiteral("clArrowDisable")));
    DrawArrow(painter, rect, direction, size);
    painter.restore();
}

// The square frame in the parent's colour comes first, so the pixels the rounded outline leaves
// outside its corners take that colour. Then come the outline, a grey inner bevel when there is
// room, and finally the corner blend.
void TEvXPStyle::drawProgressFrame(QPainter& painter, const QRect& rect, const QColor& parentColor) const
{
    painter.save();
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter.setPen(parentColor);
    painter.drawRect(r);
    roundedOutline(painter, rect, 4, color(QStringLiteral("clProgressBorder")));
    if (rect.width() > 4 && rect.height() > 4)
        DrawButtonBorder(painter, rect.adjusted(1, 1, -2, -2), kGreySet);
    AdjustRoundBorder(painter, r, color(QStringLiteral("clProgressBorder")), parentColor);
    painter.restore();
}

// The outer ring is the edit border colour. The ring one pixel in is drawn in the inside colour,
// so the border always has a one-pixel margin of the fill colour inside it.
void TEvXPStyle::drawEditBox(QPainter& painter, const QRect& rect, const QColor& inside) const
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(color(QStringLiteral("clEditBorder")));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(inside);
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}

void TEvXPStyle::drawPushButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const QRect r = option->rect;
    const bool enabled = option->state & State_Enabled;
    const bool hot = enabled && (option->state & State_MouseOver);
    const bool pressed = option->state & (State_Sunken | State_On);
    const bool focused = option->state & State_HasFocus;
    bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
    // A default button drops its focus look whenever any push button holds the keyboard focus, so
    // the focused button alone shows the ring.
    if (isDefault && qobject_cast<const QPushButton*>(QApplication::focusWidget()))
        isDefault = false;
    const QColor parent = parentBackground(widget, option);

    painter->save();
    painter->fillRect(r, parent);
    const QRect face = r.adjusted(1, 1, -1, -1);
    // The pressed face is silver, with a silver-to-white gradient over its lower three quarters.
    // The normal face is white at the top with a light-to-silver gradient below, and hovering
    // moves the gradient's start from a quarter to half of the height: in a 20-pixel face, from 5
    // to 10 pixels down.
    painter->fillRect(face, pressed ? color(QStringLiteral("clBtnFaceSilver")) : QColor(Qt::white));
    if (pressed) {
        const QRect lower = face.adjusted(0, face.height() / 4, 0, 0);
        DrawGradient(*painter, lower, GradientDirection::TopToBottom,
                     color(QStringLiteral("clBtnFaceSilver")), Qt::white);
    } else {
        const QRect lower = face.adjusted(0, hot ? face.height() / 2 : face.height() / 4, 0, 0);
        DrawGradient(*painter, lower, GradientDirection::TopToBottom, color(QStringLiteral("clBtnFaceLight")),
                     color(QStringLiteral("clBtnFaceSilver")));
    }
    roundedOutline(*painter, face, 4, color(QStringLiteral("clBtnBorder")));
    // The inner ring shows hover first, then focus or default; a pressed button gets no ring.
    if (!pressed && face.width() > 4 && face.height() > 4) {
        if (hot)
            DrawButtonBorder(*painter, face.adjusted(1, 1, -2, -2), kHotSet);
        else if (focused || isDefault)
            DrawButtonBorder(*painter, face.adjusted(1, 1, -2, -2), kFocusSet);
    }
    AdjustRoundBorder(*painter, face.adjusted(0, 0, -1, -1), color(QStringLiteral("clBtnBorder")), parent);
    painter->restore();
}

void TEvXPStyle::drawCheckBox(const QStyleOption* option, QPainter* painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool hot = enabled && (option->state & State_MouseOver);
    const bool pressed = option->state & State_Sunken;
    // The box is a fixed 13 pixels centred in the option rectangle, which matches the
    // PM_IndicatorWidth and PM_IndicatorHeight that pixelMetric reports.
    QRect box(0, 0, 13, 13);
    box.moveCenter(option->rect.center());
    painter->save();
    const QColor fill = !enabled  ? option->palette.color(QPalette::Base)
                        : pressed ? color(QStringLiteral("clBtnFaceShadow"))
                                  : color(QStringLiteral("clBtnFaceLight"));
    painter->fillRect(box, fill);
    painter->setPen(enabled ? color(QStringLiteral("clCheckBorder")) : option->palette.color(QPalette::Dark));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (enabled) {
        if (hot)
            DrawButtonBorder(*painter, box.adjusted(1, 1, -2, -2), kHotSet);
        else if (!pressed)
            DrawButtonBorder(*painter, box.adjusted(1, 1, -2, -2), kGreySet);
    }
    // The partly-checked state shows a filled square 3 pixels inside the box. It is full green
    // under the mouse and the paler grayed green otherwise, and it takes precedence over State_On.
    if (option->state & State_NoChange) {
        painter->fillRect(box.adjusted(3, 3, -3, -3), hot ? color(QStringLiteral("clCheckMark"))
                                                          : color(QStringLiteral("clCheckMarkGrayed")));
    } else if (option->state & State_On) {
        painter->setPen(enabled ? kCheckGreen : option->palette.color(QPalette::Dark));
        DrawCheckMark(*painter, box);
    }
    painter->restore();
}

void TEvXPStyle::drawRadio(const QStyleOption* option, QPainter* painter) const
{
    // Drawn rather than copied from a picture strip: a round light face, the check border, an
    // orange ring under the mouse and a green dot when checked.
    const bool enabled = option->state & State_Enabled;
    const bool hot = enabled && (option->state & State_MouseOver);
    QRect box(0, 0, 13, 13);
    box.moveCenter(option->rect.center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The outline is half-way between the window colour and kRadioDot. The 0.5 insets put the
    // antialiased one-pixel outline on pixel centres.
    painter->setPen(enabled ? MergeColor(option->palette.color(QPalette::Window), kRadioDot, 50)
                            : option->palette.color(QPalette::Dark));
    painter->setBrush(enabled ? color(QStringLiteral("clBtnFaceLight"))
                              : option->palette.color(QPalette::Base));
    painter->drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    if (hot) {
        painter->setPen(QPen(kHotSet[2], 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(box).adjusted(2, 2, -2, -2));
    }
    if (option->state & State_On) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? kCheckGreen : option->palette.color(QPalette::Dark));
        painter->drawEllipse(QRectF(box).adjusted(3.5, 3.5, -3.5, -3.5));
    }
    painter->restore();
}

void TEvXPStyle::drawToolPanel(const QStyleOption* option, QPainter* painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool hot = enabled && (option->state & State_MouseOver);
    const bool down = option->state & (State_Sunken | State_On);
    const bool flat = option->state & State_AutoRaise;
    const QColor background = option->palette.color(QPalette::Window);
    if (flat && !hot && !down)
        return; // a flat button at rest is transparent
    // A button held down (sunken) gets a mix of the shadow and light faces, and a checked button
    // that is not sunken gets the shadow face. Any other raised or hovered button gets the light
    // face.
    QColor face = background;
    if (down)
        face = (option->state & State_Sunken) ? MergeColor(color(QStringLiteral("clBtnFaceShadow")),
                                                           color(QStringLiteral("clBtnFaceLight")), 50)
                                              : color(QStringLiteral("clBtnFaceShadow"));
    else if (hot || !flat)
        face = color(QStringLiteral("clBtnFaceLight"));
    const QColor outline = !flat      ? color(QStringLiteral("clBtnBorder"))
                           : !enabled ? background
                           : hot      ? color(QStringLiteral("clBtnBorder"))
                           : down     ? color(QStringLiteral("clBtnGrayText"))
                                      : background;
    painter->save();
    roundedOutline(*painter, option->rect, 4, outline, face);
    // When the ring is drawn, a flat button is always hovered, so flat buttons always take
    // kHotSet. A raised button takes kHotSet under the mouse and kButtonSet otherwise, and no ring
    // is drawn while a button is down or disabled.
    if (enabled && !down && option->rect.width() > 4) {
        if (!flat && hot)
            DrawButtonBorder(*painter, option->rect.adjusted(1, 1, -2, -2), kHotSet);
        else
            DrawButtonBorder(*painter, option->rect.adjusted(1, 1, -2, -2), flat ? kHotSet : kButtonSet);
    }
    AdjustRoundBorder(*painter, option->rect.adjusted(0, 0, -1, -1), outline, background);
    painter->restore();
}

void TEvXPStyle::drawHeaderCell(const QStyleOption* option, QPainter* painter) const
{
    const QRect r = option->rect;
    const bool pressed = option->state & State_Sunken;
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    const bool selected = header && (option->state & State_On);
    const QColor window = option->palette.color(QPalette::Base);
    const QColor border = color(QStringLiteral("clGridHeaderBorder"));
    QColor face = color(QStringLiteral("clGridHeaderFace"));
    if (pressed)
        face = MergeColor(face, border, 50);
    painter->save();
    painter->fillRect(r, face);
    // The gradient stops 3 pixels above the bottom. There, three lines blend the face towards the
    // border, or towards the selected orange, at 33, 66 and 99 percent, so they darken downward.
    DrawGradient(*painter, r.adjusted(0, 0, 0, -3), GradientDirection::TopToBottom,
                 MergeColor(face, window, 40), face);
    const QColor lineBase = selected ? color(QStringLiteral("clGridHeaderSelected")) : border;
    const int percents[3] = {33, 66, 99};
    for (int i = 0; i < 3; ++i) {
        painter->setPen(MergeColor(face, lineBase, percents[i]));
        const int y = r.top() + r.height() - 4 + i;
        painter->drawLine(r.left(), y, r.right(), y);
    }
    // The first section has no left separator.
    const bool first = header && (header->position == QStyleOptionHeader::Beginning ||
                                  header->position == QStyleOptionHeader::OnlyOneSection);
    if (!first) {
        // The left separator is nearly the window colour, and the darker right one sits one pixel
        // in from the right edge. Both stop 2 pixels short of the top and 5 short of the bottom.
        painter->setPen(MergeColor(border, window, 90));
        painter->drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 5);
    }
    painter->setPen(border);
    painter->drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 5);
    painter->restore();
}

void TEvXPStyle::drawTab(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    const bool selected = option->state & State_Selected;
    const bool hot = option->state & State_MouseOver;
    QRect r = option->rect;
    // An unselected tab starts 2 pixels lower, so the selected tab stands above its neighbours.
    // The selected tab's outline reaches one pixel below its rectangle.
    if (!selected)
        r.adjust(0, 2, 0, 0);
    const QColor pageFace = color(QStringLiteral("clPageControlFace"));
    painter->save();
    roundedOutline(*painter, r.adjusted(0, 0, 0, selected ? 1 : 0), 4,
                   color(QStringLiteral("clPageControlTabBorder")),
                   selected ? pageFace : color(QStringLiteral("clBtnFaceLight")));
    if (!selected && r.width() > 4)
        DrawButtonBorder(*painter, r.adjusted(1, 1, -2, -1), kInactiveTabSet);
    // The three one-pixel rows run across the top between the rounded corners, on the selected tab
    // or the hovered one.
    if (selected || hot) {
        painter->fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1), kHotStripeTop);
        painter->fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), kHotStripeFill);
        painter->fillRect(QRect(r.left() + 1, r.top() + 2, r.width() - 2, 1), kHotStripeBottom);
    }
    painter->restore();
    (void)tab;
    (void)widget;
}

void TEvXPStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return;
    const QRect r = option->rect;
    const QColor window = option->palette.color(QPalette::Base);
    painter->save();
    painter->fillRect(r, window);
    // Every item, separators included, starts with the picture column. The caption starts
    // kMenuTextMargin after the column and stops the same margin before the right edge.
    const QRect picture(r.left(), r.top(), kMenuPictureColumn, r.height());
    DrawGradient(*painter, picture, GradientDirection::LeftToRight, window, kMenuPicture);
    const QRect text = r.adjusted(kMenuPictureColumn + kMenuTextMargin, 0, -kMenuTextMargin, 0);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(kMenuSeparator);
        const int y = r.top() + r.height() / 2;
        painter->drawLine(r.left() + kMenuPictureColumn + kMenuTextMargin, y, r.right(), y);
        painter->restore();
        return;
    }
    const bool enabled = option->state & State_Enabled;
    const bool selected = option->state & State_Selected;
    if (selected) {
        painter->fillRect(r.adjusted(1, 1, -1, -1), kMenuSelected);
        painter->setPen(kMenuFrame);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    // A checked item shows a framed box with a black tick in place of its icon. Otherwise the icon
    // is drawn at 16 by 16, centred in the column, and greyed with lift 20 when disabled.
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        const QRect box = picture.adjusted(3, 3, -3, -3);
        painter->fillRect(box, selected ? kMenuCheckSelected : kMenuCheck);
        painter->setPen(kMenuFrame);
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(Qt::black);
        QRect mark(0, 0, 13, 13);
        mark.moveCenter(box.center());
        DrawCheckMark(*painter, mark);
    } else if (!item->icon.isNull()) {
        QImage picture16 = item->icon.pixmap(16, 16).toImage();
        if (!enabled)
            picture16 = GrayBitmap(picture16, 20);
        painter->drawImage(picture.left() + (picture.width() - 16) / 2,
                           picture.top() + (picture.height() - 16) / 2, picture16);
    }
    QString caption = item->text;
    QString shortcut;
    // The text after the first tab is the shortcut, drawn right-aligned in the same rectangle as
    // the caption; with no tab, the whole text is the caption.
    const qsizetype tab = caption.indexOf(u'\t');
    if (tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    QFont font = item->font;
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(enabled ? option->palette.color(QPalette::Text) : option->palette.color(QPalette::Dark));
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    painter->drawText(text, flags | Qt::AlignLeft, caption);
    if (!shortcut.isEmpty())
        painter->drawText(text, flags | Qt::AlignRight, shortcut);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        painter->setPen(enabled ? color(QStringLiteral("clArrow")) : color(QStringLiteral("clArrowDisable")));
        // The submenu arrow uses arrow size 0, in an 8-pixel strip that starts 12 pixels left of
        // the right edge.
        DrawArrow(*painter, QRect(r.right() - 12, r.top(), 8, r.height()), ArrowDirection::Right, 0);
    }
    painter->restore();
    (void)widget;
}

void TEvXPStyle::drawMenuBarItem(const QStyleOption* option, QPainter* painter) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const QRect r = option->rect;
    const QColor window = option->palette.color(QPalette::Base);
    painter->save();
    painter->fillRect(r, window);
    const bool selected = option->state & State_Selected;
    const bool sunken = option->state & State_Sunken;
    // An open (sunken) title fades towards kMenuPicture and a hovered one towards kMenuHot. Each
    // gradient starts a quarter of the way from the base colour, and the title is framed in
    // kMenuFrame.
    if (selected || sunken) {
        const QColor target = sunken ? kMenuPicture : kMenuHot;
        DrawGradient(*painter, r.adjusted(1, 1, -1, -1), GradientDirection::TopToBottom,
                     MergeColor(window, target, 25), target);
        painter->setPen(kMenuFrame);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (item) {
        painter->setFont(item->font);
        painter->setPen((option->state & State_Enabled) ? option->palette.color(QPalette::Text)
                                                        : option->palette.color(QPalette::Dark));
        painter->drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item->text);
    }
    painter->restore();
}

void TEvXPStyle::drawStatusBar(const QStyleOption* option, QPainter* painter) const
{
    const QColor bar = option->palette.color(QPalette::Window);
    const QColor border = color(QStringLiteral("clStatusBarBorder"));
    painter->save();
    painter->fillRect(option->rect, bar);
    // Three nested one-pixel rectangles fade, outermost first, from the full border colour to 76
    // percent of the way to the bar colour.
    const int percents[3] = {0, 38, 76};
    for (int i = 0; i < 3; ++i) {
        painter->setPen(MergeColor(border, bar, percents[i]));
        painter->drawRect(option->rect.adjusted(i, i, -1 - i, -1 - i));
    }
    painter->restore();
}

void TEvXPStyle::drawSizeGrip(const QStyleOption* option, QPainter* painter) const
{
    // Six dots in a triangle (3, 2 and 1 per row) in the bottom-right corner, each with a
    // darker dot one pixel up and to the left.
    const QColor bar = option->palette.color(QPalette::Window);
    const QColor shade = MergeColor(color(QStringLiteral("clStatusBarBorder")), bar, 50);
    const QColor light = option->palette.color(QPalette::Base);
    const QRect r = option->rect;
    painter->save();
    painter->fillRect(r, bar);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3 - row; ++column) {
            // The corner dot sits at (right - 3, bottom - 3), and each further column and row is 4
            // pixels further in.
            const int x = r.right() - 3 - 4 * column;
            const int y = r.bottom() - 3 - 4 * row;
            painter->fillRect(QRect(x - 1, y - 1, 2, 2), shade);
            painter->fillRect(QRect(x, y, 2, 2), light);
        }
    }
    painter->restore();
}

void TEvXPStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // Widgets the style does not accept get the base style's drawing unchanged. The same check
    // opens drawControl, drawComplexControl and pixelMetric.
    if (!styled(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    switch (element) {
    case PE_PanelLineEdit: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
        // The border is drawn only when the frame option asks for a line, so a frameless edit gets
        // just its base fill.
        if (frame && frame->lineWidth > 0)
            drawEditBox(*painter, option->rect, option->palette.color(QPalette::Base));
        return;
    }
    // Generic frames get the same two-ring edit border as line edits.
    case PE_FrameLineEdit:
    case PE_Frame:
        drawEditBox(*painter, option->rect, option->palette.color(QPalette::Base));
        return;
    case PE_PanelButtonCommand:
        drawPushButton(option, painter, widget);
        return;
    case PE_IndicatorCheckBox:
        drawCheckBox(option, painter);
        return;
    case PE_IndicatorRadioButton:
        drawRadio(option, painter);
        return;
    case PE_PanelButtonTool:
        drawToolPanel(option, painter);
        return;
    case PE_FrameGroupBox:
        roundedOutline(*painter, option->rect, 6, color(QStringLiteral("clGroupBoxBorder")));
        return;
    case PE_FrameTabWidget:
        painter->save();
        painter->setPen(color(QStringLiteral("clPageControlBorder")));
        painter->setBrush(color(QStringLiteral("clPageControlFace")));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    case PE_PanelStatusBar:
        drawStatusBar(option, painter);
        return;
    case PE_FrameStatusBarItem: {
        // Panels are parted by a two-pixel 3D line at their right edge.
        const QColor bar = option->palette.color(QPalette::Window);
        const QRect r = option->rect;
        painter->save();
        painter->setPen(MergeColor(color(QStringLiteral("clStatusBarBorder")), bar, 50));
        painter->drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
        painter->setPen(option->palette.color(QPalette::Base));
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter->restore();
        return;
    }
    case PE_IndicatorHeaderArrow:
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            // A small triangle in the sort-arrow colour: pointing down for an ascending order
            // (Qt calls that SortDown), up for a descending one.
            QRect box(0, 0, 12, 12);
            box.moveCenter(option->rect.center());
            // In the 12-pixel box, the downward triangle spans rows 4 to 8 and the upward one rows
            // 3 to 7, both inset 3 pixels from each side. An option that is not a header falls
            // back to the base style.
            const bool down = header->sortIndicator == QStyleOptionHeader::SortDown;
            const QPoint tip =
                down ? QPoint(box.center().x(), box.top() + 8) : QPoint(box.center().x(), box.top() + 3);
            const int base = down ? box.top() + 4 : box.top() + 7;
            const QPoint triangle[3] = {{box.left() + 3, base}, {box.right() - 3, base}, tip};
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(kSortArrowColor);
            painter->setBrush(kSortArrowColor);
            painter->drawPolygon(triangle, 3);
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight: {
        const ArrowDirection direction = element == PE_IndicatorArrowDown   ? ArrowDirection::Down
                                         : element == PE_IndicatorArrowUp   ? ArrowDirection::Up
                                         : element == PE_IndicatorArrowLeft ? ArrowDirection::Left
                                                                            : ArrowDirection::Right;
        painter->save();
        // Plain indicator arrows use arrow size 0; only their colour changes with the enabled
        // state.
        painter->setPen((option->state & State_Enabled) ? color(QStringLiteral("clArrow"))
                                                        : color(QStringLiteral("clArrowDisable")));
        DrawArrow(*painter, option->rect, direction, 0);
        painter->restore();
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void TEvXPStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (!styled(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
    case CE_PushButtonBevel:
        drawPushButton(option, painter, widget);
        return;
    case CE_PushButtonLabel: {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // Only the disabled text colour is replaced, in a copy of the option; the base style
            // still lays out and draws the label.
            QStyleOptionButton copy = *button;
            if (!(option->state & State_Enabled))
                copy.palette.setColor(QPalette::ButtonText, color(QStringLiteral("clBtnGrayText")));
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        break;
    }
    case CE_ProgressBarGroove:
        // The groove is filled with the progress background and framed against the parent's
        // colour. The contents are drawn 2 pixels inside it.
        painter->fillRect(option->rect, color(QStringLiteral("clProgressBackground")));
        drawProgressFrame(*painter, option->rect, parentBackground(widget, option));
        return;
    case CE_ProgressBarContents:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
            // The range is computed in 64 bits so that maximum minus minimum cannot overflow an
            // int, and progress is clamped to 0..range. With minimum 0, maximum 200, progress 50
            // and an inside 100 pixels wide, the bar is 100 * 50 / 200 = 25 pixels wide. A range
            // of 0 draws nothing.
            const qint64 range = qint64(bar->maximum) - bar->minimum;
            const QRect inside = option->rect.adjusted(2, 2, -2, -2);
            if (range > 0) {
                // An emptied bar (reset: one below its minimum) shows no progress at all.
                const qint64 feito = std::clamp<qint64>(qint64(bar->progress) - bar->minimum, 0, range);
                const int width = int(inside.width() * feito / range);
                if (width > 0)
                    painter->fillRect(QRect(inside.left(), inside.top(), width, inside.height()),
                                      color(QStringLiteral("clProgressBar")));
            }
            return;
        }
        break;
    case CE_TabBarTabShape:
        drawTab(option, painter, widget);
        return;
    case CE_HeaderSection:
        drawHeaderCell(option, painter);
        return;
    case CE_MenuItem:
        drawMenuItem(option, painter, widget);
        return;
    case CE_MenuBarItem:
        drawMenuBarItem(option, painter);
        return;
    // The empty part of the menu bar is white, whatever the palette says.
    case CE_MenuBarEmptyArea:
        painter->fillRect(option->rect, Qt::white);
        return;
    case CE_SizeGrip:
        drawSizeGrip(option, painter);
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TEvXPStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const
{
    if (!styled(widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    switch (control) {
    case CC_ComboBox: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (!combo)
            break;
        const QColor inside =
            combo->editable ? option->palette.color(QPalette::Base) : option->palette.color(QPalette::Base);
        painter->fillRect(option->rect, inside);
        drawEditBox(*painter, option->rect, inside);
        // The arrow button is kept 2 pixels inside the edit border. A non-editable combo always
        // shows the arrow in its hot colours.
        QRect arrow = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        arrow = arrow.intersected(option->rect.adjusted(2, 2, -2, -2));
        const bool hot = (option->state & State_MouseOver) && (combo->activeSubControls & SC_ComboBoxArrow);
        const bool pressed = option->state & State_Sunken;
        DrawArrowButton(*painter, arrow, enabled, 1, ArrowDirection::Down, pressed, hot || !combo->editable);
        return;
    }
    case CC_SpinBox: {
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if (!spin)
            break;
        painter->fillRect(option->rect, option->palette.color(QPalette::Base));
        if (spin->frame)
            drawEditBox(*painter, option->rect, option->palette.color(QPalette::Base));
        if (spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
            const QRect up = subControlRect(CC_SpinBox, option, SC_SpinBoxUp, widget);
            const QRect down = subControlRect(CC_SpinBox, option, SC_SpinBoxDown, widget);
            const bool hotUp = (option->state & State_MouseOver) && (spin->activeSubControls & SC_SpinBoxUp);
            const bool hotDown =
                (option->state & State_MouseOver) && (spin->activeSubControls & SC_SpinBoxDown);
            const bool sunken = option->state & State_Sunken;
            // Each spin button is enabled only if its step is allowed. It looks hot only while the
            // mouse is over that button, and pressed only while it is also sunken.
            DrawArrowButton(*painter, up, enabled && (spin->stepEnabled & QAbstractSpinBox::StepUpEnabled), 0,
                            ArrowDirection::Up, sunken && hotUp, hotUp);
            DrawArrowButton(*painter, down,
                            enabled && (spin->stepEnabled & QAbstractSpinBox::StepDownEnabled), 0,
                            ArrowDirection::Down, sunken && hotDown, hotDown);
        }
        return;
    }
    case CC_GroupBox: {
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (!group)
            break;
        const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
        roundedOutline(*painter, frame, 6, color(QStringLiteral("clGroupBoxBorder")));
        const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        if (!group->text.isEmpty()) {
            painter->save();
            // The label's background is filled 2 pixels wider on each side, covering any part of
            // the frame that lies under the title.
            painter->fillRect(label.adjusted(-2, 0, 2, 0), option->palette.color(QPalette::Window));
            painter->setPen(enabled ? color(QStringLiteral("clGroupBoxTitle"))
                                    : option->palette.color(QPalette::Dark));
            painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, group->text);
            painter->restore();
        }
        if (group->subControls & SC_GroupBoxCheckBox) {
            // The check box option copies the group's common fields, such as state and palette,
            // and then takes the check box rectangle. So drawCheckBox sees the group's enabled and
            // checked state.
            QStyleOptionButton box;
            box.QStyleOption::operator=(*group);
            box.rect = subControlRect(CC_GroupBox, option, SC_GroupBoxCheckBox, widget);
            drawCheckBox(&box, painter);
        }
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int TEvXPStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // 13 matches the box that drawCheckBox paints. Radio indicators are reported one pixel larger
    // than the 13-pixel circle that drawRadio paints.
    if (styled(widget)) {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 14;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize TEvXPStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // The drop-down list of a combo box paints its items as popup items, after the picture
    // column: the box, whose width its list takes, makes room for that column so that the
    // longest item is not cut.
    if (type == CT_ComboBox && styled(widget) && proxy()->styleHint(SH_ComboBox_Popup, option, widget))
        result.rwidth() += kMenuPictureColumn + 2 * kMenuTextMargin;
    // An edit is never too narrow to show its input mask whole (a whole date, a code), nor a
    // few digits (its whole width when it takes fewer).
    if (type == CT_LineEdit && styled(widget))
        if (const auto* edicao = qobject_cast<const QLineEdit*>(widget)) {
            // Without a mask, the sample is as many zeros as maxLength allows, up to
            // kDigitosVisiveis: the default maxLength gives "00000" and maxLength 3 gives "000".
            // The wider of the base size and the size for this sample wins, so the edit is never
            // made narrower.
            const QString amostra = edicao->inputMask().isEmpty()
                                        ? QString(std::min(edicao->maxLength(), kDigitosVisiveis), u'0')
                                        : textoDaMascara(edicao->inputMask());
            // The text, the two pixels the edit keeps on either side of it and its margins.
            const QMargins margens = edicao->textMargins();
            const QSize texto(edicao->fontMetrics().horizontalAdvance(amostra) + 2 * 2 + margens.left() +
                                  margens.right(),
                              size.height());
            result.setWidth(std::max(result.width(),
                                     QProxyStyle::sizeFromContents(type, option, texto, widget).width()));
        }
    if (type == CT_MenuItem && styled(widget)) {
        // Popup items: 24 pixels for the picture column and 50 of room, 5 pixels higher.
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && item->menuItemType != QStyleOptionMenuItem::Separator)
            result += QSize(74, 5);
    }
    return result;
}

void TEvXPStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Hot states need hover events.
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
        qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTabBar*>(widget) ||
        qobject_cast<QGroupBox*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    // Column titles read whole, also in the grids the looks leave alone.
    if (auto* titulos = qobject_cast<QHeaderView*>(widget); titulos && titulos->orientation() == Qt::Horizontal)
        manterTitulosInteiros(*titulos);
}

} // namespace controls
