/*
 * Measures and lays out report text in millimetres on top of Qt font metrics, then paints the
 * resulting lines. A FontSpec becomes a QFont sized in pixels at the report's resolution, with
 * kerning, shaping and hinting turned off. TextMetrics wraps or splits text into TextLine records
 * and reports characters no font can draw, caching the verdict per character. MetricsCache hands
 * out one TextMetrics per distinct font, and paintLines draws the lines inside a millimetre
 * rectangle with alignment, justification and clipping.
 */
#include "report/TextMetrics.h"

#include <algorithm>
#include <cmath>

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QRegularExpression>

namespace report {

namespace {

// A paragraph that begins with a tab has that tab removed and only its first line indented by this
// much.
constexpr double kTabIndentMm = 12.5;

bool sameFont(const FontSpec& a, const FontSpec& b)
{
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.family == b.family;
}

// CRLF is replaced first so that it yields one break, not two. Empty paragraphs survive the split:
// "a\r\n\r\nb" gives "a", "", "b".
QStringList paragraphs(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

QFont toQFont(const FontSpec& spec)
{
    QFont f(spec.family);
    // Points are converted to pixels as size times dots per inch over 72, rounded; the floor of 1
    // keeps very small sizes from becoming a zero pixel size.
    f.setPixelSize(std::max(1, int(std::lround(spec.pointSize * kDotsPerInch / 72.0))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setKerning(false);
    // No ligatures: "fi" stays two letters in the PDF's text (searching, copying, tests).
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextMetrics::TextMetrics(const FontSpec& spec) : m_font(toQFont(spec)), m_metrics(m_font)
{
}

double TextMetrics::lineHeight() const
{
    // Qt reports dots; dividing by kDotsPerMm gives millimetres, the unit the layout uses.
    return m_metrics.lineSpacing() / kDotsPerMm;
}

double TextMetrics::width(const QString& text) const
{
    return m_metrics.horizontalAdvance(text) / kDotsPerMm;
}

// Returns each undrawable code point once, in order of first appearance. Text made only of code
// units below U+0250 returns empty at once. Otherwise each code point except controls, format
// characters and separators is tested once and its result kept in m_drawable for later calls.
std::vector<char32_t> TextMetrics::undrawable(const QString& text) const
{
    std::vector<char32_t> missing;
    // Latin letters, most of every report, are in every font the reports use.
    const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x250; });
    if (latin)
        return missing;
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            break;
        }
        auto known = m_drawable.find(c);
        if (known == m_drawable.end()) {
            // The layout picks a fallback font for a character the font lacks; glyph 0, or no
            // glyph at all, is what is left when none has it.
            QTextLayout layout(QString::fromUcs4(&c, 1), m_font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            bool drawn = false;
            for (const QGlyphRun& run : layout.glyphRuns()) {
                const QList<quint32> glyphs = run.glyphIndexes();
                // A character counts as drawn only if every glyph run has glyphs and none of them
                // is glyph 0; with no runs at all it stays undrawn.
                drawn = !glyphs.isEmpty() && !glyphs.contains(0u);
                if (!drawn)
                    break;
            }
            known = m_drawable.emplace(c, drawn).first;
        }
        if (!known->second && std::find(missing.begin(), missing.end(), c) == missing.end())
            missing.push_back(c);
    }
    return missing;
}

// Breaks only at line breaks in the text, never by width; each paragraph becomes one line marked
// as a paragraph end.
std::vector<TextLine> TextMetrics::lines(const QString& text) const
{
    std::vector<TextLine> out;
    for (const QString& p : paragraphs(text))
        out.push_back({p, 0, true});
    return out;
}

std::vector<TextLine> TextMetrics::wrap(const QString& text, double widthMm) const
{
    std::vector<TextLine> out;
    // The fit tolerance is added once here, so every width comparison below allows the same slack.
    const double maxDots = widthMm * kDotsPerMm + kFitToleranceDots;
    const double spaceDots = m_metrics.horizontalAdvance(QLatin1Char(' '));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    for (QString p : paragraphs(text)) {
        double indent = 0;
        if (p.startsWith(QLatin1Char('\t'))) {
            indent = kTabIndentMm;
            p = p.mid(1);
        }
        // A paragraph that fits stays as it is: the blanks that set its parts apart are kept.
        while (p.endsWith(QLatin1Char(' ')))
            p.chop(1);
        // The indent narrows the space available to the first line only.
        if (m_metrics.horizontalAdvance(p) <= maxDots - indent * kDotsPerMm) {
            out.push_back({p, indent, true});
            continue;
        }
        // Runs of spaces and tabs collapse, and words are rejoined with single spaces.
        const QStringList words = p.split(blanks, Qt::SkipEmptyParts);
        // Reached only when a blank-only paragraph is still too wide, for example many tabs; it
        // becomes one empty line with no indent.
        if (words.isEmpty()) {
            out.push_back({QString(), 0, true});
            continue;
        }
        QString current;
        double currentDots = 0;
        double lineIndent = indent;
        // Resetting lineIndent after each flush keeps the tab indent on the paragraph's first line
        // only; end marks the paragraph's last line, which paintLines never justifies.
        auto flush = [&](bool end) {
            out.push_back({current, lineIndent, end});
            current.clear();
            currentDots = 0;
            lineIndent = 0;
        };
        for (QString word : words) {
            double w = m_metrics.horizontalAdvance(word);
            const double avail = maxDots - lineIndent * kDotsPerMm;
            if (!current.isEmpty() && currentDots + spaceDots + w <= avail) {
                current += QLatin1Char(' ') + word;
                currentDots += spaceDots + w;
                continue;
            }
            if (!current.isEmpty())
                flush(false);
            // A word wider than a whole line is cut where it overflows.
            while (w > maxDots - lineIndent * kDotsPerMm && word.size() > 1) {
                int n = word.size() - 1;
                while (n > 1 && m_metrics.horizontalAdvance(word.left(n)) > maxDots - lineIndent * kDotsPerMm)
                    --n;
                current = word.left(n);
                flush(false);
                word = word.mid(n);
                w = m_metrics.horizontalAdvance(word);
            }
            current = word;
            currentDots = w;
        }
        // Whatever is left becomes the paragraph's final line.
        flush(true);
    }
    return out;
}

const TextMetrics& MetricsCache::get(const FontSpec& spec)
{
    // A repeat of the last font returns the same object without building a key or searching the
    // map.
    if (m_lastMetrics && sameFont(spec, m_last))
        return *m_lastMetrics;
    Key key{spec.family, spec.pointSize, spec.bold, spec.italic, spec.underline};
    auto it = m_cache.find(key);
    if (it == m_cache.end())
        it = m_cache.emplace(std::move(key), TextMetrics(spec)).first;
    m_last = spec;
    m_lastMetrics = &it->second;
    return it->second;
}

void paintLines(QPainter& painter, const TextMetrics& metrics, const QRectF& rectMm,
                const std::vector<TextLine>& lines, HAlign align)
{
    const QFontMetricsF& fm = metrics.metrics();
    const double lineDots = fm.lineSpacing();
    const QRectF r(rectMm.left() * kDotsPerMm, rectMm.top() * kDotsPerMm, rectMm.width() * kDotsPerMm,
                   rectMm.height() * kDotsPerMm);
    painter.setFont(metrics.font());
    double y = r.top();
    bool firstLine = true;
    for (const TextLine& line : lines) {
        // Half a point of tolerance keeps a line that fits but for rounding.
        if (!firstLine && y + fm.height() > r.bottom() + 0.5 * kDotsPerInch / 72.0)
            break;
        firstLine = false;
        const double baseline = y + fm.ascent();
        const double indent = line.indent * kDotsPerMm;
        const double w = fm.horizontalAdvance(line.text);
        // Clipping applies only to lines that overflow, and save/restore keeps the clip from
        // reaching the next line.
        const bool clip = w + indent > r.width() + kFitToleranceDots;
        if (clip) {
            painter.save();
            painter.setClipRect(r);
        }
        if (align == HAlign::Justify && !line.paragraphEnd && line.text.contains(QLatin1Char(' '))) {
            const QStringList words = line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            double wordsWidth = 0;
            for (const QString& word : words)
                wordsWidth += fm.horizontalAdvance(word);
            // The leftover width is shared equally between the gaps: a 100-dot rectangle holding 4
            // words of 70 dots in total gets 10 dots per gap.
            const double gap = (r.width() - indent - wordsWidth) / std::max<qsizetype>(1, words.size() - 1);
            double x = r.left() + indent;
            for (const QString& word : words) {
                painter.drawText(QPointF(x, baseline), word);
                x += fm.horizontalAdvance(word) + gap;
            }
        } else {
            double x = r.left() + indent;
            // Right and centre alignment place the line by its own width and ignore the tab
            // indent.
            if (align == HAlign::Right)
                x = r.right() - w;
            else if (align == HAlign::Center)
                x = r.left() + (r.width() - w) / 2;
            painter.drawText(QPointF(x, baseline), line.text);
        }
        if (clip)
            painter.restore();
        // Lines advance by lineSpacing, while the fit test above uses the font height.
        y += lineDots;
    }
}

} // namespace report
