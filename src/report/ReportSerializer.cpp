/*
 * Writes a report layout as bytes and reads it back, refusing any input it cannot fully account
 * for. The stored form is the 8-byte magic, a big-endian 16-bit version, then a Qt data stream
 * body written by the free write functions. Reader walks the body in exactly the order those
 * functions wrote it, and every length, count, enum, number and nesting depth is checked before it
 * is used. Any change to a written field must be matched in Reader at the same position, or every
 * field after it is read misaligned.
 */
#include "report/ReportSerializer.h"

#include <cmath>

#include <QDataStream>
#include <QIODevice>

namespace report {

namespace {

// Limits that no real layout comes near; they keep damaged bytes from asking for
// absurd allocations or endless recursion.
constexpr quint32 kMaxCount = 10000;
// Depth grows by one for each child element and each nested subreport, and both Reader::element
// and Reader::layout check it, so hostile nesting stops after a bounded number of recursive calls.
constexpr int kMaxDepth = 16;
// Writer and reader pin the same stream version so that doubles, rects and bools are encoded the
// same way on both sides.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

void writeFont(QDataStream& s, const FontSpec& f)
{
    s << f.family << f.pointSize << f.bold << f.italic << f.underline;
}

void writeLayout(QDataStream& s, const ReportLayout& l);

// The field order here is the contract with Reader::element: kind, name, rect, visible, font, then
// the rest, the child count with each child, and finally a bool saying whether a subreport layout
// follows.
void writeElement(QDataStream& s, const Element& e)
{
    s << qint32(e.kind) << e.name << e.rect << e.visible;
    writeFont(s, e.font);
    s << qint32(e.align) << e.wordWrap << e.stretch << e.border << e.text << e.pipeline << e.field
      << e.displayFormat << qint32(e.reset) << e.resetGroup << qint32(e.systemVar) << e.penWidth;
    s << quint32(e.children.size());
    for (const Element& c : e.children)
        writeElement(s, c);
    s << bool(e.subReport);
    if (e.subReport)
        writeLayout(s, *e.subReport);
}

void writeBand(QDataStream& s, const Band& b)
{
    s << b.name << b.height << b.visible << quint32(b.elements.size());
    for (const Element& e : b.elements)
        writeElement(s, e);
}

// The order here must match Reader::layout: page settings, the title, page header and detail
// bands, the group count with each group's bands, then the page footer and summary.
void writeLayout(QDataStream& s, const ReportLayout& l)
{
    s << l.name << qint32(l.page.orientation) << l.page.marginLeft << l.page.marginTop << l.page.marginRight
      << l.page.marginBottom << l.pipeline;
    writeBand(s, l.title);
    writeBand(s, l.pageHeader);
    writeBand(s, l.detail);
    s << quint32(l.groups.size());
    for (const Group& g : l.groups) {
        s << g.name << g.field << g.keepTogether;
        writeBand(s, g.header);
        writeBand(s, g.footer);
    }
    writeBand(s, l.pageFooter);
    writeBand(s, l.summary);
}

class Reader {
public:
    explicit Reader(QDataStream& s) : m_s(s) {}

    ReportLayout layout(int depth)
    {
        if (depth > kMaxDepth)
            fail();
        ReportLayout l;
        l.name = str();
        // Only 0 and 1 are accepted as orientations.
        l.page.orientation = enumValue<Orientation>(1);
        l.page.marginLeft = num();
        l.page.marginTop = num();
        l.page.marginRight = num();
        l.page.marginBottom = num();
        l.pipeline = str();
        l.title = band(depth);
        l.pageHeader = band(depth);
        l.detail = band(depth);
        const quint32 groups = count();
        for (quint32 i = 0; i < groups; ++i) {
            Group g;
            g.name = str();
            g.field = str();
            g.keepTogether = flag();
            g.header = band(depth);
            g.footer = band(depth);
            l.groups.push_back(std::move(g));
        }
        l.pageFooter = band(depth);
        l.summary = band(depth);
        return l;
    }

private:
    [[noreturn]] void fail() { throw LayoutError("layout de relatório danificado"); }
    void check()
    {
        if (m_s.status() != QDataStream::Ok)
            fail();
    }
    // Read by hand so that a damaged length is refused before anything is allocated.
    QString str()
    {
        quint32 bytes = 0;
        m_s >> bytes;
        check();
        if (bytes == 0xFFFFFFFFu)
            return {};
        if (bytes % 2 != 0 || qint64(bytes) > m_s.device()->bytesAvailable())
            fail();
        QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
        if (m_s.readRawData(raw.data(), int(bytes)) != int(bytes))
            fail();
        QString v(qsizetype(bytes / 2), Qt::Uninitialized);
        for (quint32 i = 0; i < bytes / 2; ++i)
            v[i] = QChar(char16_t((quint8(raw[2 * i]) << 8) | quint8(raw[2 * i + 1])));
        return v;
    }
    double num()
    {
        double v = 0;
        m_s >> v;
        check();
        // Every double passes this check, including margins, band heights, font sizes and pen
        // widths, so NaN, infinities and values beyond ±10000 are rejected.
        if (!std::isfinite(v) || v < -10000 || v > 10000)
            fail();
        return v;
    }
    bool flag()
    {
        bool v = false;
        m_s >> v;
        check();
        return v;
    }
    quint32 count()
    {
        quint32 v = 0;
        m_s >> v;
        check();
        if (v > kMaxCount)
            fail();
        return v;
    }
    template <typename E> E enumValue(qint32 max)
    {
        qint32 v = 0;
        m_s >> v;
        check();
        if (v < 0 || v > max)
            fail();
        return E(v);
    }
    QRectF rect()
    {
        QRectF r;
        m_s >> r;
        check();
        for (double v : {r.x(), r.y(), r.width(), r.height()}) {
            if (!std::isfinite(v) || v < -10000 || v > 10000)
                fail();
        }
        return r;
    }
    Band band(int depth)
    {
        Band b;
        b.name = str();
        b.height = num();
        b.visible = flag();
        const quint32 n = count();
        for (quint32 i = 0; i < n; ++i)
            b.elements.push_back(element(depth));
        return b;
    }
    Element element(int depth)
    {
        if (depth > kMaxDepth)
            fail();
        Element e;
        // ElementKind::SubReport is used as the highest valid kind; any value outside 0 to it
        // fails.
        e.kind = enumValue<ElementKind>(qint32(ElementKind::SubReport));
        e.name = str();
        e.rect = rect();
        e.visible = flag();
        e.font.family = str();
        e.font.pointSize = num();
        e.font.bold = flag();
        e.font.italic = flag();
        e.font.underline = flag();
        // The font size has already passed num()'s range check; this narrows it further to above 0
        // and at most 200.
        if (e.font.pointSize <= 0 || e.font.pointSize > 200)
            fail();
        e.align = enumValue<HAlign>(qint32(HAlign::Justify));
        e.wordWrap = flag();
        e.stretch = flag();
        e.border = flag();
        e.text = str();
        e.pipeline = str();
        e.field = str();
        e.displayFormat = str();
        e.reset = enumValue<CalcReset>(qint32(CalcReset::Group));
        e.resetGroup = str();
        e.systemVar = enumValue<SystemVarKind>(qint32(SystemVarKind::LongDate));
        e.penWidth = num();
        const quint32 n = count();
        for (quint32 i = 0; i < n; ++i)
            e.children.push_back(element(depth + 1));
        // This flag is the bool(e.subReport) written last by writeElement; the nested layout is
        // read one level deeper.
        if (flag())
            e.subReport = std::make_shared<ReportLayout>(layout(depth + 1));
        return e;
    }

    QDataStream& m_s;
};

} // namespace

QByteArray ReportSerializer::save(const ReportLayout& layout)
{
    // The magic is copied as a fixed 8 bytes, including its CR LF.
    QByteArray bytes(kMagic, sizeof kMagic);
    QByteArray body;
    {
        QDataStream s(&body, QIODevice::WriteOnly);
        s.setVersion(kStreamVersion);
        writeLayout(s, layout);
    }
    // The high byte is written first: version 1 becomes 0x00 0x01.
    bytes.append(char(kVersion >> 8));
    bytes.append(char(kVersion & 0xFF));
    bytes.append(body);
    return bytes;
}

bool ReportSerializer::looksLikeLayout(const QByteArray& bytes)
{
    // Magic plus the two version bytes means at least 10 bytes; the body itself may still be
    // damaged, and only load finds that out.
    return bytes.size() >= int(sizeof kMagic) + 2 && bytes.startsWith(QByteArray(kMagic, sizeof kMagic));
}

ReportLayout ReportSerializer::load(const QByteArray& bytes)
{
    if (!looksLikeLayout(bytes))
        throw LayoutError("o layout de relatório não é deste programa");
    // Bytes 8 and 9 are the version right after the 8-byte magic; 0 and anything newer than
    // kVersion are refused.
    const quint16 version = quint16((quint8(bytes[8]) << 8) | quint8(bytes[9]));
    if (version == 0 || version > kVersion)
        throw LayoutError("versão de layout de relatório desconhecida");
    const QByteArray body = bytes.mid(sizeof kMagic + 2);
    QDataStream s(body);
    s.setVersion(kStreamVersion);
    Reader reader(s);
    ReportLayout layout = reader.layout(0);
    // Bytes left after a complete layout also count as damage, so a truncated or padded blob never
    // loads silently.
    if (!s.atEnd())
        throw LayoutError("layout de relatório danificado");
    return layout;
}

} // namespace report
