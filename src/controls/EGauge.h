#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace controls {

enum class TEvGaugeStyle { gsBoxes, gsBar, gsImage };
enum class TEvGaugeBevel { bvLowered, bvNone, bvRaised };

// The gauge's arithmetic, free of painting.
namespace gauge {
int borderWidth(TEvGaugeBevel bevel, bool singleBorder, int margin);
// Width of one box, rounded up so that the boxes fill the inside; kept in a byte.
int boxWidth(int clientWidth, int borderWidth, int boxSpace, int boxNumber);
// The part done, 0..1, in single precision.
float percentDone(int progress, int minValue, int maxValue);
// Rounded to nearest, halves to even.
int roundHalfEven(double value);
int boxesShown(float percent, int boxNumber);
int barWidth(int width, float percent);
QString percentText(float percent); // "50%"
// The width that makes the boxes fill the inside exactly.
int autoSizedWidth(int boxWidth, int boxNumber, int borderWidth, int boxSpace);
// The number of boxes that fit a fixed width.
int boxNumberFromWidth(int width, int borderWidth, int boxWidth, int boxSpace);
} // namespace gauge

// A progress gauge drawn by the program itself: a row of boxes, a bar, or a picture revealed
// from the left, optionally with the percentage in its middle, inside an optional border and
// bevel. UI thread only.
class TEvGauge : public QWidget {
    Q_OBJECT
public:
    explicit TEvGauge(QWidget* parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    TEvGaugeBevel bevelStyle() const { return m_bevelStyle; }
    void setBevelStyle(TEvGaugeBevel bevel);
    bool singleBorder() const { return m_singleBorder; }
    void setSingleBorder(bool single);
    QColor boxColor() const { return m_boxColor; }
    void setBoxColor(const QColor& color);
    int boxNumber() const { return m_boxNumber; }
    void setBoxNumber(int number);
    int boxSpace() const { return m_boxSpace; }
    void setBoxSpace(int space);
    TEvGaugeStyle gaugeStyle() const { return m_gaugeStyle; }
    void setGaugeStyle(TEvGaugeStyle style);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value);
    int minValue() const { return m_minValue; }
    void setMinValue(int value);
    int progress() const { return m_progress; }
    void setProgress(int value);
    bool showPercent() const { return m_showPercent; }
    void setShowPercent(bool on);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void Add(int step);
    void Initialize(int minimum, int maximum);
    float GetPercentDone() const;
    int GetBorderWidth() const;
    int GetBoxWidth() const;

    QSize sizeHint() const override { return {200, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void adjustSizes();
    void changed(bool adjust);

    bool m_autoSize = true;
    TEvGaugeBevel m_bevelStyle = TEvGaugeBevel::bvLowered;
    bool m_singleBorder = false;
    QColor m_boxColor = QColor(0, 0, 128);
    int m_boxNumber = 20;
    int m_boxSpace = 1;
    TEvGaugeStyle m_gaugeStyle = TEvGaugeStyle::gsBoxes;
    QImage m_image;
    int m_margin = 1;
    int m_maxValue = 100;
    int m_minValue = 0;
    int m_progress = 20;
    bool m_showPercent = false;
    QColor m_color;
    bool m_adjusting = false;
};

} // namespace controls
