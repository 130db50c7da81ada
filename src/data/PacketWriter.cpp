// Writing the XML forms of a data packet. The UTF-8 form is what the court's importer reads,
// so every byte here is deliberate: one line, two blanks after the declaration, attributes
// in a fixed order, the escaping table below and nothing after the last ">".
//
// A character that XML 1.0 cannot carry at all (a control character other than tab, line
// feed and carriage return, a lone surrogate, U+FFFE, U+FFFF) is written as a blank, so the
// file is always well-formed; no valid value holds one (see hasXmlInvalidChars).
#include "data/PacketWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <variant>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/Packet.h"
#include "data/PacketForms.h"
#include "data/PacketText.h"
#include "port/Win1252.h"

namespace data {

namespace {

// Replacement of the bytes that are escaped in names and values; empty = written as is.
constexpr std::array<const char*, 128> makeEscapes()
{
    std::array<const char*, 128> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = " "; // no XML character; tab, line feed and carriage return are escaped below
    t['<'] = "&lt;";
    t['>'] = "&gt;";
    t['&'] = "&amp;";
    t['\''] = "&apos;";
    t['"'] = "&quot;";
    t['\r'] = "&#013;";
    t['\n'] = "&#010;";
    t['\t'] = "&#009;";
    t['\\'] = "&#092;";
    return t;
}
constexpr std::array<const char*, 128> kEscapes = makeEscapes();

// Each ASCII unit as it is written: its escape or itself, little-endian in eight bytes so that
// writing one is a single store, and the number of bytes that count.
constexpr std::array<std::uint64_t, 128> makeAsciiBytes()
{
    std::array<std::uint64_t, 128> t{};
    for (int i = 0; i < 128; ++i) {
        const char* e = kEscapes[i];
        if (e == nullptr) {
            t[i] = std::uint64_t(i);
            continue;
        }
        int n = 0;
        while (e[n] != '\0')
            ++n;
        for (int k = n - 1; k >= 0; --k)
            t[i] = (t[i] << 8) | std::uint8_t(e[k]);
    }
    return t;
}
constexpr std::array<std::uint64_t, 128> kAsciiBytes = makeAsciiBytes();

constexpr std::array<unsigned char, 128> makeAsciiLengths()
{
    std::array<unsigned char, 128> t{};
    for (int i = 0; i < 128; ++i) {
        const char* e = kEscapes[i];
        unsigned char n = 0;
        while (e != nullptr && e[n] != '\0')
            ++n;
        t[i] = e == nullptr ? 1 : n;
    }
    return t;
}
constexpr std::array<unsigned char, 128> kAsciiLengths = makeAsciiLengths();

// Bytes past the end of what it keeps that encoding may store: every reservation for encoded
// text adds them to six bytes per unit (the longest escape, "&#013;").
constexpr qsizetype kEncodeSlack = 8;

// The first `count` of the eight bytes at out (all eight are stored: see kEncodeSlack).
inline char* putBytes(char* out, std::uint64_t bytes, unsigned count)
{
    static_assert(std::endian::native == std::endian::little, "the low byte must land first");
    std::memcpy(out, &bytes, 8);
    return out + count;
}

// An ASCII unit (below 0x80), escaped where it must be.
inline char* putAscii(char* out, char16_t u)
{
    return putBytes(out, kAsciiBytes[u], kAsciiLengths[u]);
}

// The two forms of a text: how a unit that is not plain ASCII is written. bmp() takes a unit
// below 0xD800 (the UTF-8 one without a branch on it, as such units, accents and escaped
// marks, come at random); unit() takes any unit at p and moves p past what it used (two units
// for a surrogate pair).
struct Utf8Form {
    static char* bmp(char* out, unsigned u)
    {
        const std::uint64_t two = (0xC0 | (u >> 6)) | ((0x80 | (u & 0x3F)) << 8);
        const std::uint64_t three =
            (0xE0 | (u >> 12)) | ((0x80 | ((u >> 6) & 0x3F)) << 8) | ((0x80 | (u & 0x3F)) << 16);
        std::uint64_t bytes = u < 0x800 ? two : three;
        unsigned count = u < 0x800 ? 2 : 3;
        bytes = u < 0x80 ? kAsciiBytes[u & 0x7F] : bytes;
        count = u < 0x80 ? kAsciiLengths[u & 0x7F] : count;
        return putBytes(out, bytes, count);
    }

    static char* unit(char* out, const char16_t*& p, const char16_t* end)
    {
        const char16_t u = *p++;
        if (u < 0xD800)
            return bmp(out, u);
        if (u < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000) {
            // Text from the WIN1252 database never has pairs; Unicode text keeps them whole.
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else if (u < 0xE000 || u >= 0xFFFE) {
            *out++ = ' '; // a lone surrogate, U+FFFE or U+FFFF: no XML character
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
        return out;
    }
};

// Windows-1252: '?' for a character it lacks, each half of a surrogate pair alike.
struct AnsiForm {
    static char* bmp(char* out, unsigned u)
    {
        if (u < 0x80)
            return putAscii(out, char16_t(u));
        if (u >= 0xA0 && u <= 0xFF) { // Latin-1 letters keep their code
            *out++ = char(u);
            return out;
        }
        const int b = port::charToWin1252(u);
        *out++ = b < 0 ? '?' : char(b);
        return out;
    }

    static char* unit(char* out, const char16_t*& p, const char16_t*) { return bmp(out, *p++); }
};

#if defined(__SSE2__)
// Two bits for each of eight UTF-16 units, set where the unit is not written as the same
// single byte: beyond ASCII, escaped or replaced.
inline unsigned specialUnits(__m128i v)
{
    const __m128i ascii =
        _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    __m128i esc = _mm_cmpeq_epi16(v, _mm_set1_epi16('<'));
    esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('>')));
    esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('&')));
    esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('\'')));
    esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('"')));
    esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
    // Every unit below 0x20 is escaped or replaced (the signed comparison also takes units
    // from 0x8000 up, which are no ASCII anyway).
    esc = _mm_or_si128(esc, _mm_cmplt_epi16(v, _mm_set1_epi16(0x20)));
    return unsigned(~_mm_movemask_epi8(ascii) & 0xFFFF) | unsigned(_mm_movemask_epi8(esc));
}

// Whether any of eight units is 0xD800 or more: a surrogate, or a character near the top.
inline bool hasHighUnits(__m128i v)
{
    const __m128i flip = _mm_set1_epi16(short(0x8000)); // unsigned order through signed compares
    const __m128i high = _mm_cmpgt_epi16(_mm_xor_si128(v, flip), _mm_set1_epi16(short(0xD7FF ^ 0x8000)));
    return _mm_movemask_epi8(high) != 0;
}

// The eight units as bytes (valid where they are plain ASCII), first unit in the low byte.
inline std::uint64_t packedBytes(__m128i v)
{
    std::uint64_t bytes = 0;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&bytes), _mm_packus_epi16(v, v));
    return bytes;
}

// A block of eight units below 0xD800 of which those in `special` are not plain: each run of
// plain units is stored at once from the packed bytes, each special unit through bmp().
template <typename Form> inline char* putBlock(char* out, const char16_t* p, __m128i v, unsigned special)
{
    const std::uint64_t bytes = packedBytes(v);
    int done = 0;
    for (special &= 0x5555; special != 0; special &= special - 1) {
        const int k = __builtin_ctz(special) / 2;
        out = putBytes(out, bytes >> (8 * done), unsigned(k - done));
        out = Form::bmp(out, p[k]);
        done = k + 1;
    }
    return done < 8 ? putBytes(out, bytes >> (8 * done), unsigned(8 - done)) : out;
}
#endif

// The escaped text at out in the form; returns the end. The caller reserves six bytes per unit
// and kEncodeSlack. Plain ASCII, most of an APLIC file, goes eight units at a time; so do the
// special units of a block, without going back to the loop for each.
template <typename Form> char* encodeText(char* out, QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const begin = p;
    const char16_t* const end = p + text.size();
#if defined(__SSE2__)
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned special = specialUnits(v);
        if (special == 0) {
            out = putBytes(out, packedBytes(v), 8);
            p += 8;
        } else if (!hasHighUnits(v)) {
            out = putBlock<Form>(out, p, v, special);
            p += 8;
        } else {
            // A surrogate or a unit near the top: one by one (a pair may end past the block).
            for (const char16_t* const stop = p + 8; p < stop;)
                out = Form::unit(out, p, end);
        }
    }
    if (p == end)
        return out;
    // Fewer than eight units left. When they are all plain they go at once: in a longer text
    // as the end of its last eight units, in a text of four to seven as its first four and
    // last four (the two stores overlap with the same bytes).
    const qsizetype size = end - begin;
    if (size >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 8));
        const int written = int(8 - (end - p)); // of those eight units
        if (specialUnits(v) >> (2 * written) == 0)
            return putBytes(out, packedBytes(v) >> (8 * written), unsigned(end - p));
    } else if (size >= 4) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(begin));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(end - 4));
        if (((specialUnits(first) | specialUnits(last)) & 0xFF) == 0) {
            putBytes(out, packedBytes(first), 4);
            putBytes(out + size - 4, packedBytes(last), 4);
            return out + size;
        }
    }
#endif
    while (p < end)
        out = *p < 0xD800 ? Form::bmp(out, *p++) : Form::unit(out, p, end);
    return out;
}

char* encodeUtf8(char* out, QStringView text)
{
    return encodeText<Utf8Form>(out, text);
}

char* encodeAnsi(char* out, QStringView text)
{
    return encodeText<AnsiForm>(out, text);
}

} // namespace

qsizetype xmlInvalidCharAt(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x20) {
            if (u != u'\t' && u != u'\n' && u != u'\r')
                return i;
        } else if (u >= 0xD800 && u < 0xDC00) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return i;
            ++i;
        } else if ((u >= 0xDC00 && u < 0xE000) || u >= 0xFFFE) {
            return i;
        }
    }
    return -1;
}

bool hasXmlInvalidChars(QStringView text)
{
    return xmlInvalidCharAt(text) >= 0;
}

PacketSink::PacketSink(std::function<void(const char*, qsizetype)> flush, qsizetype capacity)
    : PacketSink(
          [flush = std::move(flush)](std::string& buffer, qsizetype used) { flush(buffer.data(), used); },
          capacity)
{
}

PacketSink::PacketSink(Handover handover, qsizetype capacity)
    : m_handover(std::move(handover)), m_capacity(capacity), m_buffer(capacity, '\0')
{
}

PacketSink::~PacketSink() = default;

void PacketSink::flush()
{
    if (m_used > 0) {
        m_handover(m_buffer, m_used);
        if (qsizetype(m_buffer.size()) < m_capacity)
            m_buffer.resize(std::size_t(m_capacity));
    }
    m_used = 0;
}

char* PacketSink::beginRaw(qsizetype n)
{
    return reserve(n);
}

void PacketSink::endRaw(const char* end)
{
    m_used = end - m_buffer.data();
}

char* PacketSink::reserve(qsizetype n)
{
    if (m_used + n > qsizetype(m_buffer.size())) {
        flush();
        if (n > qsizetype(m_buffer.size()))
            m_buffer.resize(n);
    }
    return m_buffer.data() + m_used;
}

void PacketSink::put(const char* data, qsizetype n)
{
    std::memcpy(reserve(n), data, n);
    m_used += n;
}

void PacketSink::putEscapedUtf8(QStringView text)
{
    char* out = reserve(text.size() * 6 + kEncodeSlack);
    m_used += encodeUtf8(out, text) - out;
}

void PacketSink::putEscapedAnsi(QStringView text)
{
    char* out = reserve(text.size() * 6 + kEncodeSlack);
    m_used += encodeAnsi(out, text) - out;
}

void PacketSink::putInt(std::int64_t value)
{
    char* out = reserve(24);
    const auto r = std::to_chars(out, out + 24, value);
    m_used += r.ptr - out;
}

namespace {

// The attribute name of a field in every ROW. number is the field's 1-based position among
// the data fields; the plain form names a field with a non-ASCII character "xF" + number.
// *needsFieldName tells whether the FIELD must carry the real name in `fieldname`.
QString attrNameOf(const FieldDef& f, int number, bool utf8, bool* needsFieldName)
{
    bool replaced = false;
    QString attrName = packetAttrName(f.name, &replaced);
    if (!utf8) {
        bool ascii = true;
        for (QChar c : f.name)
            ascii = ascii && c.unicode() < 0x80;
        if (!ascii) {
            attrName = QStringLiteral("xF") + QString::number(number);
            replaced = true;
        }
    }
    *needsFieldName = replaced;
    return attrName;
}

} // namespace

QString unwritableFieldNames(const std::vector<FieldDef>& fields)
{
    // Field names, case folded as the dataset's lookup and the nested readers compare them,
    // to the field they name; then, for each form, its attribute names too.
    constexpr QStringView kNoAttribute = u"\\&<>'\"=/";
    std::unordered_map<QString, std::size_t> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString& name = fields[i].name;
        if (hasXmlInvalidChars(name) || std::any_of(kNoAttribute.begin(), kNoAttribute.end(),
                                                    [&name](QChar c) { return name.contains(c); }))
            return QStringLiteral("field name %1 cannot be written as an attribute").arg(quotedText(name));
        if (!names.try_emplace(name.toCaseFolded(), i).second)
            return QStringLiteral("field %1 defined twice").arg(quotedText(name));
    }
    for (const bool utf8 : {true, false}) {
        auto taken = names;
        int number = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].isDataField())
                continue;
            bool unused = false;
            const auto [it, added] =
                taken.try_emplace(attrNameOf(fields[i], ++number, utf8, &unused).toCaseFolded(), i);
            if (!added && it->second != i)
                return QStringLiteral("fields %1 and %2 are written under one attribute name")
                    .arg(quotedText(fields[it->second].name), quotedText(fields[i].name));
        }
    }
    for (const FieldDef& f : fields)
        if (const QString why = unwritableFieldNames(f.children); !why.isEmpty())
            return why;
    return QString();
}

namespace {

void putFields(const std::vector<FieldDef>& fields, PacketSink& sink, bool utf8);

// One FIELD element, attributes in the order the court's importer was written against;
// a nested field holds the FIELDS of its dataset. Returns the field's attribute name.
QString putFieldElement(const FieldDef& f, int number, PacketSink& sink, bool utf8)
{
    auto putText = [&](QStringView text) {
        if (utf8)
            sink.putEscapedUtf8(text);
        else
            sink.putEscapedAnsi(text);
    };
    auto putLiteral = [&](const char* text) { sink.put(text, qsizetype(std::strlen(text))); };
    bool needsFieldName = false;
    const QString attrName = attrNameOf(f, number, utf8, &needsFieldName);
    putLiteral("<FIELD");
    if (needsFieldName) {
        putLiteral(" fieldname=\"");
        putText(f.name);
        putLiteral("\"");
    }
    putLiteral(" attrname=\"");
    putText(attrName);
    putLiteral("\" fieldtype=\"");
    putText(packetTypeName(f.type));
    putLiteral("\"");
    if (f.readOnly)
        putLiteral(" readonly=\"true\"");
    if (f.required)
        putLiteral(" required=\"true\"");
    if (f.hidden)
        putLiteral(" hidden=\"true\"");
    if (f.linkField)
        putLiteral(" linkfield=\"true\"");
    QString subtype = f.subtype;
    if (subtype.isEmpty() && f.type == FieldType::Memo)
        subtype = QStringLiteral("Text");
    else if (subtype.isEmpty() && f.type == FieldType::WideMemo)
        subtype = QStringLiteral("WideText");
    else if (subtype.isEmpty() && f.type == FieldType::Blob)
        subtype = QStringLiteral("Binary");
    if (!subtype.isEmpty()) {
        putLiteral(" SUBTYPE=\"");
        putText(subtype);
        putLiteral("\"");
    }
    if (f.type == FieldType::Fixed || f.type == FieldType::FixedFmt) {
        putLiteral(" DECIMALS=\"");
        sink.putInt(f.decimals);
        putLiteral("\"");
    }
    if (f.type == FieldType::String || f.type == FieldType::Fixed || f.type == FieldType::FixedFmt ||
        f.type == FieldType::Bytes) {
        putLiteral(" WIDTH=\"");
        sink.putInt(f.size);
        putLiteral("\"");
    } else if (f.type == FieldType::WideString) {
        // The width of wide text is counted in bytes.
        putLiteral(" WIDTH=\"");
        sink.putInt(std::int64_t(f.size) * 2);
        putLiteral("\"");
    }
    if (f.name.toUtf8().size() >= 32) {
        putLiteral(" FIELDNAME=\"");
        putText(f.name);
        putLiteral("\"");
    }
    if (f.type == FieldType::Nested) {
        putLiteral(">");
        putFields(f.children, sink, utf8);
        putLiteral("<PARAMS/></FIELD>");
    } else {
        putLiteral("/>");
    }
    return attrName;
}

// <FIELDS>...</FIELDS> of a nested dataset.
void putFields(const std::vector<FieldDef>& fields, PacketSink& sink, bool utf8)
{
    sink.put("<FIELDS>", 8);
    int number = 0;
    for (const FieldDef& f : fields)
        if (f.isDataField())
            putFieldElement(f, ++number, sink, utf8);
    sink.put("</FIELDS>", 9);
}

void putNestedRows(const QString& attrName, const QByteArray& packet, PacketSink& sink, bool utf8);

} // namespace

// Writes the ROW elements of one dataset's records: the packet's own, or those of a nested
// dataset (whose elements carry the nested field's name). What stays the same from row to
// row is made once: each data field's attribute prefix ` name="`, escaped, and how its values
// are written. Each row goes straight into the sink's buffer, reserved value by value.
class XmlRowWriter {
public:
    XmlRowWriter(const std::vector<FieldDef>& fields, const std::vector<QString>& attrNames, PacketSink& sink,
                 bool utf8, const QByteArray& rowName)
        : m_sink(sink), m_utf8(utf8), m_open("<ROW" + rowName), m_close("</ROW" + rowName + '>')
    {
        for (int i = 0; i < int(fields.size()); ++i) {
            const FieldDef& f = fields[i];
            if (!f.isDataField())
                continue;
            if (f.type == FieldType::Nested) {
                m_nested.push_back({i, attrNames[i]});
                continue;
            }
            Column c;
            c.field = i;
            c.type = f.type;
            c.kind = f.type == FieldType::String || f.type == FieldType::WideString ? Kind::Text
                     : isIntegerType(f.type)                                        ? Kind::Integer
                                                                                    : Kind::Other;
            const QString& name = attrNames[i];
            c.prefix.assign(std::size_t(name.size() * 6 + kEncodeSlack + kPrefixPad), '\0');
            char* out = c.prefix.data();
            *out++ = ' ';
            out = utf8 ? encodeUtf8(out, name) : encodeAnsi(out, name);
            *out++ = '=';
            *out++ = '"';
            c.prefixSize = out - c.prefix.data();
            c.prefix.resize(std::size_t(std::max(c.prefixSize, kPrefixPad))); // padding read with it
            m_columns.push_back(std::move(c));
        }
    }

    void put(const std::vector<db::Value>& values, int rowState)
    {
        char* out = m_sink.beginRaw(m_open.size() + kRowStateRoom);
        m_limit = m_sink.rawLimit();
        std::memcpy(out, m_open.constData(), m_open.size());
        out += m_open.size();
        if (rowState != 0) {
            std::memcpy(out, " RowState=\"", 11);
            out = std::to_chars(out + 11, out + kRowStateRoom, rowState).ptr;
            *out++ = '"';
        }
        for (const Column& c : m_columns) {
            const db::Value& v = values[c.field];
            const auto& storage = v.storage();
            if (std::holds_alternative<std::monostate>(storage))
                continue;
            const qsizetype prefixRoom = std::max(c.prefixSize, kPrefixPad) + 1; // and the closing quote
            if (c.kind == Kind::Text) {
                const auto* stored = std::get_if<QString>(&storage);
                const QString text = stored != nullptr ? QString() : v.toString();
                const QString& t = stored != nullptr ? *stored : text;
                out = putPrefix(room(out, prefixRoom + t.size() * 6 + kEncodeSlack), c);
                out = m_utf8 ? encodeUtf8(out, t) : encodeAnsi(out, t);
            } else if (const auto* n = std::get_if<std::int64_t>(&storage);
                       n != nullptr && c.kind == Kind::Integer) {
                out = putPrefix(room(out, prefixRoom + kIntegerRoom), c);
                out = std::to_chars(out, out + kIntegerRoom, *n).ptr;
            } else {
                // Written in place when short (dates, booleans); else made first, then copied.
                char* const start = room(out, prefixRoom + kShortValueTextRoom);
                if (char* end = putShortPacketValueText(putPrefix(start, c), c.type, v)) {
                    out = end;
                } else {
                    const QByteArray text = packetValueText(c.type, v);
                    out = putPrefix(room(start, prefixRoom + text.size()), c);
                    std::memcpy(out, text.constData(), std::size_t(text.size()));
                    out += text.size();
                }
            }
            *out++ = '"';
        }
        out = room(out, 2);
        bool hasNested = false;
        for (const NestedColumn& n : m_nested)
            hasNested = hasNested || !values[n.field].isNull();
        if (!hasNested) {
            std::memcpy(out, "/>", 2);
            m_sink.endRaw(out + 2);
            return;
        }
        *out++ = '>';
        m_sink.endRaw(out);
        for (const NestedColumn& n : m_nested)
            if (!values[n.field].isNull())
                putNestedRows(n.attrName, values[n.field].toBytes(), m_sink, m_utf8);
        m_sink.put(m_close.constData(), m_close.size());
    }

private:
    // Short prefixes are copied as one fixed block (padded, see above): no call.
    static constexpr qsizetype kPrefixPad = 32;
    static constexpr qsizetype kRowStateRoom = 40;
    static constexpr qsizetype kIntegerRoom = 24;

    // Text is escaped; the others are ASCII that needs no escaping.
    enum class Kind { Text, Integer, Other };
    struct Column {
        int field = 0; // position in the record's values
        FieldType type = FieldType::String;
        Kind kind = Kind::Text;
        std::string prefix; // ` name="`, padded to kPrefixPad
        qsizetype prefixSize = 0;
    };
    struct NestedColumn {
        int field;
        QString attrName;
    };

    static char* putPrefix(char* out, const Column& c)
    {
        if (c.prefixSize <= kPrefixPad)
            std::memcpy(out, c.prefix.data(), kPrefixPad);
        else
            std::memcpy(out, c.prefix.data(), std::size_t(c.prefixSize));
        return out + c.prefixSize;
    }

    // out when n bytes fit there, else the start of a fresh stretch with room for them.
    char* room(char* out, qsizetype n)
    {
        if (m_limit - out >= n)
            return out;
        m_sink.endRaw(out);
        out = m_sink.beginRaw(n);
        m_limit = m_sink.rawLimit();
        return out;
    }

    PacketSink& m_sink;
    const bool m_utf8;
    const QByteArray m_open;  // "<ROW" and the nested field's name
    const QByteArray m_close; // "</ROW", the name, ">"
    std::vector<Column> m_columns;
    std::vector<NestedColumn> m_nested;
    char* m_limit = nullptr; // end of the room of the current row
};

namespace {

// A nested value (the nested dataset's binary packet) as <NAME><ROWNAME .../>...</NAME>,
// NAME being the nested field's attribute name.
void putNestedRows(const QString& attrName, const QByteArray& packet, PacketSink& sink, bool utf8)
{
    const ClientDataSet nested = readNestedPacket(packet);
    const QByteArray name = utf8 ? attrName.toUtf8() : port::toWin1252(attrName);
    std::vector<QString> attrNames(nested.fieldCount());
    int number = 0;
    for (int i = 0; i < nested.fieldCount(); ++i) {
        bool unused = false;
        if (nested.field(i).isDataField())
            attrNames[i] = attrNameOf(nested.field(i), ++number, utf8, &unused);
    }
    sink.put("<", 1);
    sink.put(name.constData(), name.size());
    sink.put(">", 1);
    XmlRowWriter rows(nested.fieldDefs(), attrNames, sink, utf8, name);
    for (int r = 0; r < nested.physicalRowCount(); ++r)
        rows.put(nested.physicalRow(r).values, 0);
    sink.put("</", 2);
    sink.put(name.constData(), name.size());
    sink.put(">", 1);
}

} // namespace

XmlPacketWriter::XmlPacketWriter(const std::vector<FieldDef>& fields, PacketSink& sink, bool utf8)
    : m_sink(sink)
{
    auto putLiteral = [&](const char* text) { sink.put(text, qsizetype(std::strlen(text))); };

    putLiteral(utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  "
                    : "<?xml version=\"1.0\" standalone=\"yes\"?>  ");
    putLiteral("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    std::vector<QString> attrNames(fields.size());
    int number = 0;
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[i].isDataField())
            attrNames[i] = putFieldElement(fields[i], ++number, sink, utf8);
    putLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    m_rows = std::make_unique<XmlRowWriter>(fields, attrNames, sink, utf8, QByteArray());
}

XmlPacketWriter::~XmlPacketWriter() = default;

void XmlPacketWriter::putRow(const std::vector<db::Value>& values, int rowState)
{
    m_rows->put(values, rowState);
}

void XmlPacketWriter::finish()
{
    m_sink.put(kXmlPacketEnd, qsizetype(std::strlen(kXmlPacketEnd)));
}

void writeXmlPacket(const ClientDataSet& dataSet, PacketSink& sink, bool utf8)
{
    XmlPacketWriter packet(dataSet.fieldDefs(), sink, utf8);
    forEachPacketRow(dataSet, [&packet](const std::vector<db::Value>& values, int rowState) {
        packet.putRow(values, rowState);
    });
    packet.finish();
}

} // namespace data
