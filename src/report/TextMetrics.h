#pragma once

#include <map>
#include <tuple>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "report/ReportLayout.h"

class QPainter;

namespace report {

// Reports are laid out and painted in "dots" of 1200 per inch: a PDF writer at that
// resolution draws them as they are, a preview scales its painter. Fonts are sized in
// pixels of that grid, so that measuring and painting agree on every device.
inline constexpr double kDotsPerInch = 1200.0;
inline constexpr double kDotsPerMm = kDotsPerInch / 25.4;

// Stand-ins for the page number and page count inside a prepared text; the painter puts
// the numbers in, once the page count is known.
inline constexpr QChar kPageNumberToken = QChar(0xE000);
inline constexpr QChar kPageCountToken = QChar(0xE001);

// How far (in dots) a line may pass its width and still count as fitting: the painter clips
// only beyond it, and wrapping breaks only beyond it.
inline constexpr double kFitToleranceDots = 1.0;

struct TextLine {
    QString text;
    double indent = 0;        // mm, a paragraph's leading tab
    bool paragraphEnd = true; // a justified paragraph leaves its last line ragged
};

QFont toQFont(const FontSpec& spec);

// Measures and wraps text for one font. Cheap to keep; the renderer caches one per font.
class TextMetrics {
public:
    explicit TextMetrics(const FontSpec& spec);

    double lineHeight() const;               // mm
    double width(const QString& text) const; // mm
    // Breaks `text` into lines no wider than `widthMm`: CR, LF or CRLF end a paragraph, a
    // leading tab indents its first line, a word wider than the line is cut. A paragraph that
    // fits is kept whole, its inner blanks included (trailing blanks dropped).
    std::vector<TextLine> wrap(const QString& text, double widthMm) const;
    // One line per paragraph, unwrapped.
    std::vector<TextLine> lines(const QString& text) const;

    // The characters of `text` that neither the font nor any fallback font of this computer
    // draws, each once, in the text's order. Invisible characters (controls, formats such as
    // the zero-width space, blanks) draw nothing by right and are never among them.
    std::vector<char32_t> undrawable(const QString& text) const;

    const QFont& font() const { return m_font; }
    const QFontMetricsF& metrics() const { return m_metrics; }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    // Whether each character looked at so far has a glyph.
    mutable std::map<char32_t, bool> m_drawable;
};

class MetricsCache {
public:
    MetricsCache() = default;
    // A copy keeps the fonts measured so far but not the last answer, which points into the original.
    MetricsCache(const MetricsCache& other) : m_cache(other.m_cache) {}
    MetricsCache& operator=(const MetricsCache& other)
    {
        m_cache = other.m_cache;
        m_lastMetrics = nullptr;
        return *this;
    }

    const TextMetrics& get(const FontSpec& spec);

private:
    using Key = std::tuple<QString, double, bool, bool, bool>;
    std::map<Key, TextMetrics> m_cache;
    // Bands ask for the same few fonts over and over: the last answer is kept at hand.
    FontSpec m_last;
    const TextMetrics* m_lastMetrics = nullptr;
};

// Paints prepared lines inside `rectMm` (painter in dots), aligned, justified when asked;
// lines that fall below the rectangle are not drawn (the first always is).
void paintLines(QPainter& painter, const TextMetrics& metrics, const QRectF& rectMm,
                const std::vector<TextLine>& lines, HAlign align);

} // namespace report
