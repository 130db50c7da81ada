#pragma once

#include <array>
#include <map>

#include <QColor>
#include <QProxyStyle>
#include <QString>

class QImage;
class QPainter;

namespace controls {

// The four colours of a two-pixel 3D frame: outer top-left, inner top-left, outer bottom-right,
// inner bottom-right.
using BorderSet = std::array<QColor, 4>;

// The flat, light look of the program's windows: one application-wide Qt style that paints
// edits, buttons, check and radio boxes, combo and spin boxes, group boxes, headers, progress
// bars, tabs, status bars and menus with the named colour table below. A widget whose dynamic
// property "Tag" equals SkipTag (99 on every form of the program) keeps the base look, and so
// do all the widgets inside it. Turning Active off paints everything in the base look.
// Install it with QApplication::setStyle (the application takes ownership). UI thread only.
class TEvXPStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kDefaultSkipTag = 99;

    explicit TEvXPStyle(QStyle* base = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    int skipTag() const { return m_skipTag; }
    void setSkipTag(int tag) { m_skipTag = tag; }

    // Named colour table ("clEditBorder", "clBtnFace", ...). Unknown names change nothing
    // and read as an invalid colour.
    void ChangeColor(const QString& identifier, const QColor& color);
    QColor color(const QString& identifier) const;

    // True when the widget or one of its parents carries the skipped Tag.
    bool isSkipped(const QWidget* widget) const;
    // The active styling that applies to `widget`, or nullptr (other style, inactive, skipped).
    static TEvXPStyle* activeFor(const QWidget* widget);

    // Drawing primitives.
    static QColor MergeColor(const QColor& a, const QColor& b, int percent);
    static QColor GrayColor(const QColor& color, int lift);
    // Every pixel through GrayColor (alpha kept): the picture of a disabled menu item.
    static QImage GrayBitmap(const QImage& image, int lift);
    // Band i (0..255) of a gradient.
    static QColor gradientBand(const QColor& start, const QColor& end, int band);
    enum class GradientDirection { TopToBottom = 1, Diagonal = 2, LeftToRight = 3 };
    static void DrawGradient(QPainter& painter, const QRect& rect, GradientDirection direction,
                             const QColor& start, const QColor& end);
    static void DrawButtonBorder(QPainter& painter, const QRect& rect, const BorderSet& set);
    static void AdjustRoundBorder(QPainter& painter, const QRect& rect, const QColor& border,
                                  const QColor& background);
    static void DrawCheckMark(QPainter& painter, const QRect& rect);
    enum class ArrowDirection { Down = 0, Up = 1, Right = 2, Left = 3 };
    static void DrawArrow(QPainter& painter, const QRect& rect, ArrowDirection direction, int size);
    void DrawArrowButton(QPainter& painter, const QRect& rect, bool enabled, int size,
                         ArrowDirection direction, bool pressed, bool hot) const;
    // The progress-bar frame (also given to the own gauge).
    void drawProgressFrame(QPainter& painter, const QRect& rect, const QColor& parentColor) const;

    static const BorderSet kFocusSet;
    static const BorderSet kHotSet;
    static const BorderSet kInactiveTabSet;
    static const BorderSet kButtonSet;
    static const BorderSet kGreySet;
    static const BorderSet kArrowNormalSet;
    static const BorderSet kArrowHotSet;
    static const BorderSet kArrowPressedSet;
    static const BorderSet kArrowDisabledSet;
    static const QColor kSortArrowColor;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

private:
    bool styled(const QWidget* widget) const { return m_active && !isSkipped(widget); }
    void drawEditBox(QPainter& painter, const QRect& rect, const QColor& inside) const;
    void drawPushButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawCheckBox(const QStyleOption* option, QPainter* painter) const;
    void drawRadio(const QStyleOption* option, QPainter* painter) const;
    void drawToolPanel(const QStyleOption* option, QPainter* painter) const;
    void drawHeaderCell(const QStyleOption* option, QPainter* painter) const;
    void drawTab(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawMenuBarItem(const QStyleOption* option, QPainter* painter) const;
    void drawStatusBar(const QStyleOption* option, QPainter* painter) const;
    void drawSizeGrip(const QStyleOption* option, QPainter* painter) const;

    bool m_active = true;
    int m_skipTag = kDefaultSkipTag;
    std::map<QString, QColor> m_colors;
};

} // namespace controls
