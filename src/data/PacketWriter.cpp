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
#include <charconv>
#include <cstring>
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

constexpr std::array<unsigned char, 128> makeEscapeLengths()
{
    std::array<unsigned char, 128> t{};
    for (int i = 0; i < 128; ++i) {
        const char* e = kEscapes[i];
        unsigned char n = 0;
        while (e != nullptr && e[n] != '\0')
            ++n;
        t[i] = n;
    }
    return t;
}
constexpr std::array<unsigned char, 128> kEscapeLengths = makeEscapeLengths();

// The escapes in fixed eight-byte slots, so that copying one is a single block move.
constexpr std::array<std::array<char, 8>, 128> makeEscapeSlots()
{
    std::array<std::array<char, 8>, 128> t{};
    for (int i = 0; i < 128; ++i)
        for (int k = 0; k < kEscapeLengths[i]; ++k)
            t[i][k] = kEscapes[i][k];
    return t;
}
constexpr std::array<std::array<char, 8>, 128> kEscapeSlots = makeEscapeSlots();

// An ASCII unit (below 0x80) at out, escaped where it must be; returns the end.
inline char* putAscii(char* out, char16_t u)
{
    const unsigned n = kEscapeLengths[u];
    if (n == 0) {
        *out++ = char(u);
        return out;
    }
    std::memcpy(out, kEscapeSlots[u].data(), 6); // every escape fits in six bytes
    return out + n;
}

// Escaped UTF-8 of text at out; returns the end. The caller reserves six bytes per unit
// (the longest escape, "&#013;"); a surrogate pair gives four bytes for two units.
char* encodeUtf8(char* out, QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
#if defined(__SSE2__)
        // Runs of plain ASCII, eight units at a time: most of an APLIC file.
        if (end - p >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i ascii =
                _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
            __m128i esc = _mm_cmpeq_epi16(v, _mm_set1_epi16('<'));
            esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('>')));
            esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('&')));
            esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('\'')));
            esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('"')));
            esc = _mm_or_si128(esc, _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
            // Every unit below 0x20 is escaped or replaced (the signed comparison also takes
            // units from 0x8000 up, which are no ASCII anyway).
            esc = _mm_or_si128(esc, _mm_cmplt_epi16(v, _mm_set1_epi16(0x20)));
            const int bad = (~_mm_movemask_epi8(ascii) & 0xFFFF) | _mm_movemask_epi8(esc);
            // Eight bytes are stored even when fewer are kept: the reservation above leaves
            // at least six bytes for every unit still to come.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
            if (bad == 0) {
                p += 8;
                out += 8;
                continue;
            }
            const int plain = __builtin_ctz(unsigned(bad)) / 2;
            p += plain;
            out += plain;
        }
#endif
        const char16_t u = *p++;
        if (u < 0x80) {
            out = putAscii(out, u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000) {
            // Text from the WIN1252 database never has pairs; Unicode text keeps them whole.
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else if ((u >= 0xD800 && u < 0xE000) || u >= 0xFFFE) {
            *out++ = ' '; // a lone surrogate, U+FFFE or U+FFFF: no XML character
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Escaped Windows-1252 bytes of text at out ('?' for characters it lacks); returns the end.
char* encodeAnsi(char* out, QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out = putAscii(out, u);
        } else {
            const int b = port::charToWin1252(u);
            *out++ = b < 0 ? '?' : char(b);
        }
    }
    return out;
}

constexpr std::size_t kCacheLine = 64;

void prefetchBytes(const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    for (std::size_t at = 0; at < size; at += kCacheLine)
        __builtin_prefetch(p + at);
}

void prefetchValueArray(const std::vector<db::Value>& values)
{
    if (!values.empty())
        prefetchBytes(values.data(), values.size() * sizeof(db::Value));
}

void prefetchTextsOf(const std::vector<db::Value>& values)
{
    // The first kilobyte of each text: past it the processor sees the run by itself.
    constexpr std::size_t kMost = 1024;
    for (const db::Value& v : values)
        if (const auto* s = std::get_if<QString>(&v.storage()))
            prefetchBytes(s->constData(), std::min(std::size_t(s->size()) * 2, kMost));
}

} // namespace

void prefetchValues(const Row& row)
{
    prefetchValueArray(row.values);
    prefetchValueArray(row.original);
}

void prefetchTexts(const Row& row)
{
    prefetchTextsOf(row.values);
    prefetchTextsOf(row.original);
}

bool hasXmlInvalidChars(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x20) {
            if (u != u'\t' && u != u'\n' && u != u'\r')
                return true;
        } else if (u >= 0xD800 && u < 0xDC00) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if ((u >= 0xDC00 && u < 0xE000) || u >= 0xFFFE) {
            return true;
        }
    }
    return false;
}

PacketSink::PacketSink(std::function<void(const char*, qsizetype)> flush, qsizetype capacity)
    : PacketSink(
          [flush = std::move(flush)](std::string& buffer, qsizetype used) { flush(buffer.data(), used); },
          capacity)
{
}

PacketSink::PacketSink(Handover handover, qsizetype capacity)
    : m_handover(std::move(handover)), m_buffer(capacity, '\0')
{
}

PacketSink::~PacketSink() = default;

void PacketSink::flush()
{
    if (m_used > 0)
        m_handover(m_buffer, m_used);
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
    char* out = reserve(text.size() * 6);
    m_used += encodeUtf8(out, text) - out;
}

void PacketSink::putEscapedAnsi(QStringView text)
{
    char* out = reserve(text.size() * 6);
    m_used += encodeAnsi(out, text) - out;
}

void PacketSink::putInt(std::int64_t value)
{
    char* out = reserve(24);
    const auto r = std::to_chars(out, out + 24, value);
    m_used += r.ptr - out;
}

namespace {

void putAttribute(PacketSink& sink, bool utf8, QStringView name, QStringView value)
{
    sink.put(" ", 1);
    if (utf8) {
        sink.putEscapedUtf8(name);
        sink.put("=\"", 2);
        sink.putEscapedUtf8(value);
    } else {
        sink.putEscapedAnsi(name);
        sink.put("=\"", 2);
        sink.putEscapedAnsi(value);
    }
    sink.put("\"", 1);
}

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

// A nested value (the nested dataset's binary packet) as <NAME><ROWNAME .../>...</NAME>,
// NAME being the nested field's attribute name.
void putNestedRows(const QString& attrName, const QByteArray& packet, PacketSink& sink, bool utf8)
{
    const ClientDataSet nested = readBinaryPacket(packet);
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
    for (int r = 0; r < nested.physicalRowCount(); ++r) {
        const Row& row = nested.physicalRow(r);
        sink.put("<ROW", 4);
        sink.put(name.constData(), name.size());
        bool hasNested = false;
        for (int i = 0; i < nested.fieldCount(); ++i) {
            const FieldDef& f = nested.field(i);
            const db::Value& v = row.values[i];
            if (v.isNull() || !f.isDataField())
                continue;
            if (f.type == FieldType::Nested) {
                hasNested = true;
                continue;
            }
            const QString text =
                isTextType(f.type) && f.type != FieldType::Memo && f.type != FieldType::WideMemo
                    ? v.toString()
                    : QString::fromLatin1(packetValueText(f.type, v));
            putAttribute(sink, utf8, attrNames[i], text);
        }
        if (!hasNested) {
            sink.put("/>", 2);
            continue;
        }
        sink.put(">", 1);
        for (int i = 0; i < nested.fieldCount(); ++i)
            if (nested.field(i).type == FieldType::Nested && !row.values[i].isNull())
                putNestedRows(attrNames[i], row.values[i].toBytes(), sink, utf8);
        sink.put("</ROW", 5);
        sink.put(name.constData(), name.size());
        sink.put(">", 1);
    }
    sink.put("</", 2);
    sink.put(name.constData(), name.size());
    sink.put(">", 1);
}

} // namespace

void writeXmlPacket(const ClientDataSet& dataSet, PacketSink& sink, bool utf8)
{
    constexpr qsizetype kPrefixPad = 32;
    auto putLiteral = [&](const char* text) { sink.put(text, qsizetype(std::strlen(text))); };

    putLiteral(utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  "
                    : "<?xml version=\"1.0\" standalone=\"yes\"?>  ");
    putLiteral("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");

    const auto& fields = dataSet.fieldDefs();
    // Each ROW attribute starts with " name=\"": made once per field.
    std::vector<QByteArray> prefixes(fields.size());
    std::vector<QString> attrNames(fields.size());
    std::vector<int> written; // data fields, in order
    for (int i = 0; i < int(fields.size()); ++i) {
        const FieldDef& f = fields[i];
        if (!f.isDataField())
            continue;
        written.push_back(i);
        attrNames[i] = putFieldElement(f, int(written.size()), sink, utf8);
        const QString& attrName = attrNames[i];

        PacketSink prefixSink([&](const char* d, qsizetype n) { prefixes[i].append(d, n); }, 256);
        prefixSink.put(" ", 1);
        if (utf8)
            prefixSink.putEscapedUtf8(attrName);
        else
            prefixSink.putEscapedAnsi(attrName);
        prefixSink.put("=\"", 2);
        prefixSink.flush();
        const qsizetype size = prefixes[i].size();
        prefixes[i].resize(std::max(size, kPrefixPad)); // readable padding for the block copy
        prefixes[i].resize(size);
    }
    putLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    std::vector<int> nestedFields;
    for (int i : written)
        if (fields[i].type == FieldType::Nested)
            nestedFields.push_back(i);

    auto putRow = [&](const std::vector<db::Value>& values, int rowState) {
        // One reservation per row, for the longest form every value can take.
        qsizetype bound = 32;
        for (int i : written) {
            const db::Value& v = values[i];
            if (v.isNull())
                continue;
            bound += prefixes[i].size() + 2 + kPrefixPad;
            if (const auto* s = std::get_if<QString>(&v.storage()))
                bound += s->size() * 6;
            else
                bound += 64;
        }
        char* const start = sink.beginRaw(bound);
        char* out = start;
        std::memcpy(out, "<ROW", 4);
        out += 4;
        if (rowState != 0) {
            std::memcpy(out, " RowState=\"", 11);
            out += 11;
            out = std::to_chars(out, out + 24, rowState).ptr;
            *out++ = '"';
        }
        for (int i : written) {
            const db::Value& v = values[i];
            if (v.isNull() || fields[i].type == FieldType::Nested)
                continue;
            // Short prefixes are copied as a fixed block (padded, see above): no call.
            if (prefixes[i].size() <= kPrefixPad)
                std::memcpy(out, prefixes[i].constData(), kPrefixPad);
            else
                std::memcpy(out, prefixes[i].constData(), prefixes[i].size());
            out += prefixes[i].size();
            const FieldType type = fields[i].type;
            if (type == FieldType::Nested)
                continue; // written inside the ROW, below
            const auto& storage = v.storage();
            if (type == FieldType::String || type == FieldType::WideString) {
                if (const auto* s = std::get_if<QString>(&storage)) {
                    out = utf8 ? encodeUtf8(out, *s) : encodeAnsi(out, *s);
                } else {
                    const QString text = v.toString();
                    sink.endRaw(out);
                    if (utf8)
                        sink.putEscapedUtf8(text);
                    else
                        sink.putEscapedAnsi(text);
                    sink.put("\"", 1);
                    out = sink.beginRaw(bound);
                    continue;
                }
            } else if (const auto* n = std::get_if<std::int64_t>(&storage);
                       n != nullptr && isIntegerType(type)) {
                out = std::to_chars(out, out + 24, *n).ptr;
            } else {
                const QByteArray text = packetValueText(type, v);
                sink.endRaw(out);
                sink.put(text.constData(), text.size());
                sink.put("\"", 1);
                out = sink.beginRaw(bound);
                continue;
            }
            *out++ = '"';
        }
        bool hasNested = false;
        for (int i : nestedFields)
            hasNested = hasNested || !values[i].isNull();
        if (!hasNested) {
            std::memcpy(out, "/>", 2);
            out += 2;
            sink.endRaw(out);
            return;
        }
        *out++ = '>';
        sink.endRaw(out);
        for (int i : nestedFields)
            if (!values[i].isNull())
                putNestedRows(attrNames[i], values[i].toBytes(), sink, utf8);
        putLiteral("</ROW>");
    };

    forEachPacketRow(dataSet, putRow);
    putLiteral("</ROWDATA></DATAPACKET>");
}

} // namespace data
