// Reading the XML forms of a data packet: ours, the court's reference tables and packets of
// other producers (which may put whitespace and line breaks between elements). Every path
// through bad input ends in a PacketError naming what was wrong and where.
#include "data/PacketForms.h"

#include <unordered_map>
#include <unordered_set>

#include <QStringDecoder>

#include "data/PacketText.h"
#include "port/Win1252.h"

namespace data {

namespace {

// A WIDTH above this (1,048,576) makes readField fail. The check comes before a WideString's width
// is halved, so such a field can end up with at most half this size.
constexpr qsizetype kMaxWidth = 1 << 20; // wider than any text field a packet can carry
// Bounds the recursion of readField, skipContent and readNestedRows, so deeply nested input ends
// in a PacketError rather than deep recursion. Each counts from its own start: readField from 0,
// nested rows from 1, PARAMS content from 1.
constexpr int kMaxDepth = 16;

// FNV-1a over the UTF-16 units. Attribute names are short, and a packet of many fields
// looks every one of them up in every ROW: the seeded general string hash would cost more
// than the rest of reading them.
struct NameHash {
    // Each UTF-16 unit is XORed in and then multiplied, starting from the 64-bit FNV offset basis.
    // Taking a QStringView lets the same hasher serve AttrMap's QString keys and the views in
    // checkRepeatedAttributes.
    size_t operator()(QStringView name) const noexcept
    {
        size_t hash = 14695981039346656037ULL;
        for (QChar c : name)
            hash = (hash ^ c.unicode()) * 1099511628211ULL;
        return hash;
    }
};
// Attribute names (exact, as XML compares them) to field positions.
using AttrMap = std::unordered_map<QString, int, NameHash>;

// One name="value" pair of a tag, its value already passed through unescape.
struct Attribute {
    QString name;
    QString value;
};

// One start, end or empty-element tag as XmlScanner::next reads it. offset is the index of its '<'
// in the decoded text, which is what errors about the tag report.
struct Tag {
    QString name;
    std::vector<Attribute> attributes;
    bool empty = false; // "<X/>"
    bool end = false;   // "</X>"
    qsizetype offset = 0;

    // Exact, case-sensitive linear search. Because next rejects repeated names, the first match is
    // the only one. The pointer refers into attributes, so it lives only as long as the Tag;
    // nullptr means absent.
    const QString* find(QLatin1StringView attr) const
    {
        for (const auto& a : attributes)
            if (a.name == attr)
                return &a.value;
        return nullptr;
    }
};

// Reads tags one at a time from the decoded text, keeping only a position. It holds a reference,
// so the QString must outlive the scanner. It knows elements, attributes, five named entities and
// numeric references; character content between tags fails as text where an element was expected.
class XmlScanner {
public:
    explicit XmlScanner(const QString& text, qsizetype start) : m_text(text), m_pos(start) {}

    // Never returns. The position defaults to where reading stopped, so callers pass a tag's
    // offset when the fault belongs to the tag itself.
    [[noreturn]] void fail(const QString& what, qsizetype at = -1) const
    {
        const qsizetype position = at < 0 ? m_pos : at;
        throw PacketError(QStringLiteral("Invalid data packet: %1 (at character %2)").arg(what).arg(position),
                          position);
    }

    // Only space, tab, CR and LF count as blanks here, as in XML.
    void skipSpace()
    {
        while (m_pos < m_text.size() && isSpace(m_text.at(m_pos)))
            ++m_pos;
    }
    qsizetype position() const { return m_pos; }
    // Skips blanks first, so line breaks after the closing tag still count as the end.
    bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }

    // Reads one tag after any blanks. For example, `<ROW a="1"/>` gives name ROW, one attribute
    // and empty true, while `</ROW>` gives end true. An end tag that carries attributes or '/>'
    // fails.
    Tag next()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("unexpected end of data"));
        Tag tag;
        tag.offset = m_pos;
        if (m_text.at(m_pos) != u'<')
            fail(QStringLiteral("text where an element was expected"));
        ++m_pos;
        // The '/' must follow '<' directly: with "</ X>", readName stops at the blank and the
        // empty name fails.
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'/') {
            tag.end = true;
            ++m_pos;
        }
        tag.name = readName();
        if (tag.name.isEmpty())
            fail(QStringLiteral("element without a name"));
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unexpected end of data inside <%1>").arg(quotedText(tag.name)));
            const QChar c = m_text.at(m_pos);
            if (c == u'>') {
                ++m_pos;
                // Repeats are checked only once every attribute of the tag is known.
                checkRepeatedAttributes(tag);
                return tag;
            }
            // '/' is valid only as the '/>' of a start tag. Such a tag is returned with empty set
            // and has no content or end tag to read.
            if (c == u'/' && !tag.end) {
                if (m_pos + 1 >= m_text.size() || m_text.at(m_pos + 1) != u'>')
                    fail(QStringLiteral("bad end of <%1>").arg(quotedText(tag.name)));
                m_pos += 2;
                tag.empty = true;
                checkRepeatedAttributes(tag);
                return tag;
            }
            if (tag.end)
                fail(QStringLiteral("bad end tag </%1>").arg(quotedText(tag.name)));
            Attribute a;
            a.name = readName();
            if (a.name.isEmpty())
                fail(QStringLiteral("bad character in <%1>").arg(quotedText(tag.name)));
            skipSpace();
            if (m_pos >= m_text.size() || m_text.at(m_pos) != u'=')
                fail(QStringLiteral("attribute %1 without a value").arg(quotedText(a.name)));
            ++m_pos;
            skipSpace();
            if (m_pos >= m_text.size() || (m_text.at(m_pos) != u'"' && m_text.at(m_pos) != u'\''))
                fail(QStringLiteral("attribute %1 without quotes").arg(quotedText(a.name)));
            // The value runs to the next quote of the same kind, so the other kind may stand
            // inside unescaped; a raw '<' or '>' there is also kept as is.
            const QChar quote = m_text.at(m_pos++);
            const qsizetype close = m_text.indexOf(quote, m_pos);
            if (close < 0)
                fail(QStringLiteral("unterminated value of attribute %1").arg(quotedText(a.name)));
            // unescape is given the offset of the value's first character, so an entity error
            // points at the '&' itself.
            a.value = unescape(QStringView(m_text).mid(m_pos, close - m_pos), m_pos);
            m_pos = close + 1;
            tag.attributes.push_back(std::move(a));
        }
    }

    // Skips the content of an element whose start tag was just read (nested rows and the
    // like), keeping track of depth.
    void skipContent(const Tag& start, int depth)
    {
        // An empty element has no content and no end tag to consume.
        if (start.empty)
            return;
        // The depth is checked before reading further, so each level of recursion costs one check.
        if (depth > kMaxDepth)
            fail(QStringLiteral("elements nested too deeply"));
        for (;;) {
            const Tag t = next();
            if (t.end) {
                // Any end tag ends the content, but it must close this very element; otherwise the
                // error points at the wrong end tag.
                if (t.name != start.name)
                    fail(QStringLiteral("</%1> closes <%2>").arg(quotedText(t.name), quotedText(start.name)),
                         t.offset);
                return;
            }
            // A child's own content is skipped recursively, one level deeper.
            skipContent(t, depth + 1);
        }
    }

private:
    // An attribute stands once in an element; were it repeated, which value counts would be
    // anybody's guess.
    void checkRepeatedAttributes(const Tag& tag) const
    {
        const auto& attributes = tag.attributes;
        auto repeated = [&](const Attribute& a) {
            fail(
                QStringLiteral("attribute %1 repeated in <%2>").arg(quotedText(a.name), quotedText(tag.name)),
                tag.offset);
        };
        // Up to 16 attributes, pairwise comparison (at most 120 compares) costs less than building
        // a set. Wider tags, such as a ROW of many fields, use the hash set so the check stays
        // linear.
        if (attributes.size() <= 16) {
            for (size_t i = 1; i < attributes.size(); ++i)
                for (size_t k = 0; k < i; ++k)
                    if (attributes[i].name == attributes[k].name)
                        repeated(attributes[i]);
            return;
        }
        // The set holds views into the tag's names, which live until the function returns.
        std::unordered_set<QStringView, NameHash> seen;
        seen.reserve(attributes.size());
        for (const Attribute& a : attributes)
            if (!seen.insert(a.name).second)
                repeated(a);
    }

    static bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

    // Takes characters up to a blank or one of = > / < " ', without checking XML's name rules. An
    // empty result means the next character was one of those stops.
    QString readName()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (isSpace(c) || c == u'=' || c == u'>' || c == u'/' || c == u'<' || c == u'"' || c == u'\'')
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    // Replaces the five named entities and decimal or hexadecimal character references. Any other
    // '&' sequence fails, reported at the '&'.
    QString unescape(QStringView raw, qsizetype offset) const
    {
        // No '&' means nothing to replace, so the view is copied as it stands.
        if (!raw.contains(u'&'))
            return raw.toString();
        QString out;
        out.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            if (c != u'&') {
                out += c;
                continue;
            }
            const qsizetype semi = raw.indexOf(u';', i);
            // The ';' must lie within 10 characters of the '&'. This bounds the entity name and
            // rejects a bare '&'; for "&amp;", semi - i is 4.
            if (semi < 0 || semi - i > 10)
                fail(QStringLiteral("bad character reference"), offset + i);
            const QStringView name = raw.mid(i + 1, semi - i - 1);
            if (name == u"lt")
                out += u'<';
            else if (name == u"gt")
                out += u'>';
            else if (name == u"amp")
                out += u'&';
            else if (name == u"apos")
                out += u'\'';
            else if (name == u"quot")
                out += u'"';
            else if (name.startsWith(u'#')) {
                bool ok = false;
                // "#x" or "#X" reads hexadecimal, anything else decimal: "&#65;" and "&#x41;" both
                // give 'A'. An empty number leaves ok false.
                const uint code = name.startsWith(u"#x") || name.startsWith(u"#X")
                                      ? name.mid(2).toUInt(&ok, 16)
                                      : name.mid(1).toUInt(&ok, 10);
                // A character XML cannot carry is no character reference either.
                const bool control = code < 0x20 && code != 0x9 && code != 0xA && code != 0xD;
                // Beyond forbidden controls, this also rejects the noncharacters U+FFFE and
                // U+FFFF, anything above U+10FFFF and surrogate code points, which cannot stand
                // alone.
                if (!ok || control || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF ||
                    (code >= 0xD800 && code < 0xE000))
                    fail(QStringLiteral("bad character reference"), offset + i);
                // A code point above U+FFFF comes out as a surrogate pair, two UTF-16 units.
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            } else {
                fail(QStringLiteral("unknown entity &%1;").arg(quotedText(name.toString())), offset + i);
            }
            // Resume at the ';'; the loop's ++i then steps past it.
            i = semi;
        }
        return out;
    }

    // A reference, not a copy: readXmlPacket keeps text alive for as long as the scanner is used.
    const QString& m_text;
    qsizetype m_pos;
};

// Accepts surrounding blanks and any non-negative decimal that fits qint64. For example, " 20 "
// gives 20, while "-1", "" or "2x" give nothing.
std::optional<qint64> parseCount(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// Builds a FieldDef from a FIELD tag. When the tag is not empty it also consumes the content and
// end tag, recursing into a nested dataset's FIELDS.
FieldDef readField(XmlScanner& scanner, const Tag& tag, int depth)
{
    const QString* attrName = tag.find(QLatin1StringView("attrname"));
    const QString* typeName = tag.find(QLatin1StringView("fieldtype"));
    if (attrName == nullptr || attrName->isEmpty())
        scanner.fail(QStringLiteral("FIELD without attrname"), tag.offset);
    if (typeName == nullptr)
        scanner.fail(QStringLiteral("FIELD %1 without fieldtype").arg(quotedText(*attrName)), tag.offset);
    FieldDef f;
    // The name starts as attrname. A non-empty FIELDNAME replaces it, then a non-empty fieldname
    // replaces that, so fieldname wins when both appear.
    f.name = *attrName;
    if (const QString* v = tag.find(QLatin1StringView("FIELDNAME")); v != nullptr && !v->isEmpty())
        f.name = *v;
    if (const QString* v = tag.find(QLatin1StringView("fieldname")); v != nullptr && !v->isEmpty())
        f.name = *v;
    const QString* width = tag.find(QLatin1StringView("WIDTH"));
    if (const QString* v = tag.find(QLatin1StringView("SUBTYPE")))
        f.subtype = *v;
    // Whether WIDTH appears is passed along with the subtype, so the type may depend on both.
    const auto type = fieldTypeFromPacket(*typeName, f.subtype, width != nullptr);
    if (!type)
        scanner.fail(QStringLiteral("unknown field type '%1' of field %2")
                         .arg(quotedText(*typeName), quotedText(f.name)),
                     tag.offset);
    f.type = *type;
    if (f.type == FieldType::Memo || f.type == FieldType::WideMemo ||
        (f.type == FieldType::Blob && f.subtype == u"Binary"))
        f.subtype.clear(); // the writer puts the usual subtype back
    // A WIDTH that is non-numeric, negative or above kMaxWidth makes the packet invalid rather
    // than being clamped.
    if (width != nullptr) {
        const auto n = parseCount(*width);
        if (!n || *n > kMaxWidth)
            scanner.fail(QStringLiteral("WIDTH '%1' of field %2 out of range")
                             .arg(quotedText(*width), quotedText(f.name)),
                         tag.offset);
        f.size = int(*n);
        // A WideString's WIDTH is halved into its size: WIDTH 40 gives 20.
        if (f.type == FieldType::WideString)
            f.size /= 2;
    }
    if (const QString* v = tag.find(QLatin1StringView("DECIMALS"))) {
        const auto n = parseCount(*v);
        // Only 0 to 18 decimals are accepted.
        if (!n || *n > 18)
            scanner.fail(QStringLiteral("DECIMALS '%1' of field %2 out of range")
                             .arg(quotedText(*v), quotedText(f.name)),
                         tag.offset);
        f.decimals = int(*n);
    }
    // Only "true", in any letter case, sets a flag. An absent attribute or any other value, "1"
    // included, leaves it false.
    auto flag = [&](const char* name) {
        const QString* v = tag.find(QLatin1StringView(name));
        return v != nullptr && v->compare(u"true", Qt::CaseInsensitive) == 0;
    };
    f.readOnly = flag("readonly");
    f.required = flag("required");
    f.hidden = flag("hidden");
    f.linkField = flag("linkfield");
    if (!tag.empty) {
        // A nested dataset's FIELDS and PARAMS stand inside its FIELD.
        for (;;) {
            const Tag t = scanner.next();
            if (t.end) {
                if (t.name != tag.name)
                    scanner.fail(QStringLiteral("</%1> closes <FIELD>").arg(quotedText(t.name)), t.offset);
                break;
            }
            // Only a non-empty FIELDS is read into children, so <FIELDS/> leaves the nested field
            // with none. PARAMS and other elements are skipped along with their content.
            if (t.name == u"FIELDS" && !t.empty) {
                for (;;) {
                    const Tag c = scanner.next();
                    if (c.end && c.name == u"FIELDS")
                        break;
                    if (c.end || c.name != u"FIELD")
                        scanner.fail(QStringLiteral("unexpected <%1> in FIELDS").arg(quotedText(c.name)),
                                     c.offset);
                    // Stops recursion through FIELD inside FIELDS at kMaxDepth levels.
                    if (depth >= kMaxDepth)
                        scanner.fail(QStringLiteral("fields nested too deeply"), c.offset);
                    f.children.push_back(readField(scanner, c, depth + 1));
                }
            } else {
                scanner.skipContent(t, depth + 1);
            }
        }
    }
    return f;
}

// A parsed attribute value as the field stores it (see storedPacketValue); a value the
// field cannot hold makes the packet invalid.
db::Value storedValue(XmlScanner& scanner, const ClientDataSet& dataSet, int field, db::Value value,
                      qsizetype offset)
{
    // Turns the DataSetError into a PacketError at the row's offset, so callers face one kind of
    // error. fail never returns, so nothing follows the catch.
    try {
        return storedPacketValue(dataSet, field, value);
    } catch (const DataSetError& e) {
        scanner.fail(
            QStringLiteral("bad value '%1' for field %2 (%3)")
                .arg(quotedText(value.toString()), quotedText(dataSet.field(field).name), e.message()),
            offset);
    }
}

// The field of a nested dataset that a ROW attribute (or a nested element) names: the
// field's own name, or the attribute name the writers make of it (blanks and the like
// replaced by "_", or "xF" and its number in the plain form). The attribute names are
// hashed the first time a name alone does not do, so wide nested datasets read in linear time.
class NestedFields {
public:
    explicit NestedFields(const ClientDataSet& nested) : m_nested(nested) {}

    // A name that is exactly a field name is found without any map. Only the first miss builds the
    // map, over data fields numbered from 1, so the second data field is also found as "xF2".
    int find(const QString& attr)
    {
        const int byName = m_nested.fieldIndex(attr);
        if (byName >= 0)
            return byName;
        if (!m_built) {
            int number = 0;
            for (int i = 0; i < m_nested.fieldCount(); ++i) {
                // Fields that are not data fields are skipped and take no number, matching the
                // numbering the writer uses for "xF".
                if (!m_nested.field(i).isDataField())
                    continue;
                ++number;
                bool replaced = false;
                for (const QString& key : {packetAttrName(m_nested.field(i).name, &replaced),
                                           QStringLiteral("xF") + QString::number(number)})
                    m_byAttr.try_emplace(key, i); // the first field of an attribute name wins
            }
            m_built = true;
        }
        const auto it = m_byAttr.find(attr);
        return it == m_byAttr.end() ? -1 : it->second;
    }

private:
    const ClientDataSet& m_nested;
    AttrMap m_byAttr;
    bool m_built = false;
};

// A ROW of a dataset without fields is damage.
void checkRowHasFields(XmlScanner& scanner, std::size_t fields, const Tag& row)
{
    // Checked before the values vector is sized, since an empty vector could hold no attribute.
    if (fields == 0)
        scanner.fail(QStringLiteral("<%1> but no fields").arg(quotedText(row.name)), row.offset);
}

// The packet's own ROW elements from `from` on (a nested dataset's are named ROW and more), at
// most: a "<ROW" inside a value would count too, where a well-formed packet escapes the "<".
qint64 rowTagsFrom(const QString& text, qsizetype from)
{
    qint64 count = 0;
    const QStringView view(text);
    // Each search resumes past the four characters of "<ROW".
    for (qsizetype at = view.indexOf(u"<ROW", from); at >= 0; at = view.indexOf(u"<ROW", at + 4)) {
        const QChar next = at + 4 < view.size() ? view.at(at + 4) : QChar();
        // "<ROWDATA" and nested row elements (ROW followed by a name) are passed over, since a
        // letter follows. "</ROW" never matches, because the '/' stands before "ROW".
        if (next == u' ' || next == u'/' || next == u'>' || next == u'\t' || next == u'\r' || next == u'\n')
            ++count;
    }
    return count;
}

// The rows of a nested field: child elements (named ROW and the field's name) whose
// attributes are the nested fields; kept as the nested dataset's binary packet.
db::Value readNestedRows(XmlScanner& scanner, const FieldDef& field, const Tag& start, int depth,
                         PacketBudget& budget)
{
    // Depth counts nested datasets, so recursion through ROW children is bounded.
    if (depth > kMaxDepth)
        scanner.fail(QStringLiteral("nested datasets too deep"), start.offset);
    // The nested field's children become an in-memory dataset, one row per child element. The
    // parent row's value is that dataset's binary packet bytes.
    ClientDataSet nested(field.children);
    nested.createDataSet();
    NestedFields byAttr(nested);
    const auto& fields = nested.fieldDefs();
    if (!start.empty) {
        for (;;) {
            const Tag row = scanner.next();
            if (row.end) {
                if (row.name != start.name)
                    scanner.fail(
                        QStringLiteral("</%1> closes <%2>").arg(quotedText(row.name), quotedText(start.name)),
                        row.offset);
                break;
            }
            checkRowHasFields(scanner, fields.size(), row);
            // Each nested row is counted against the same budget as the top-level rows before its
            // values are allocated, so nested data cannot grow past the packet's bounds.
            budget.take(1, fields.size(), row.offset);
            std::vector<db::Value> values(fields.size());
            for (const Attribute& a : row.attributes) {
                // A nested row's RowState is skipped, so every nested row is stored without a
                // change state.
                if (a.name == u"RowState")
                    continue;
                const int index = byAttr.find(a.name);
                if (index < 0)
                    scanner.fail(
                        QStringLiteral("nested ROW attribute %1 names no field").arg(quotedText(a.name)),
                        row.offset);
                // Values are parsed by the nested field's type, then stored as that field holds
                // them.
                const auto v = parsePacketValue(fields[index].type, a.value);
                if (!v)
                    scanner.fail(QStringLiteral("bad value '%1' for field %2")
                                     .arg(quotedText(a.value), quotedText(a.name)),
                                 row.offset);
                values[index] = storedValue(scanner, nested, index, *v, row.offset);
            }
            if (!row.empty) {
                for (;;) {
                    const Tag child = scanner.next();
                    if (child.end) {
                        if (child.name != row.name)
                            scanner.fail(QStringLiteral("</%1> closes <%2>")
                                             .arg(quotedText(child.name), quotedText(row.name)),
                                         child.offset);
                        break;
                    }
                    // A child element must name a nested field of this nested dataset; it is read
                    // one level deeper.
                    const int index = byAttr.find(child.name);
                    if (index < 0 || fields[index].type != FieldType::Nested)
                        scanner.fail(QStringLiteral("<%1> names no nested field").arg(quotedText(child.name)),
                                     child.offset);
                    values[index] = readNestedRows(scanner, fields[index], child, depth + 1, budget);
                }
            }
            // A field with no attribute keeps its default-constructed value.
            nested.appendStoredRow(std::move(values));
        }
    }
    return db::Value(packetBytes(nested, PacketFormat::Binary));
}

} // namespace

// Decodes the bytes, then requires DATAPACKET, METADATA (FIELDS, optional PARAMS) and ROWDATA in
// that order. Records are stored in the dataset, or only passed to the sink when one is given.
ClientDataSet readXmlPacket(const QByteArray& bytes, const RecordSink& sink)
{
    QByteArrayView body(bytes);
    bool utf8 = false;
    // A UTF-8 byte order mark decides the encoding; any declared encoding is then ignored.
    if (body.startsWith("\xEF\xBB\xBF")) {
        utf8 = true;
        body = body.sliced(3);
    }
    // The first byte after any byte order mark must be '<', so leading blanks make the packet
    // invalid.
    if (body.isEmpty() || body.front() != '<')
        throw PacketError(QStringLiteral("Invalid data packet: the first character is not '<'"), 0);
    qsizetype contentStart = 0;
    if (body.startsWith("<?")) {
        const qsizetype close = body.indexOf("?>");
        if (close < 0)
            throw PacketError(QStringLiteral("Invalid data packet: unterminated XML declaration"));
        if (!utf8) {
            const QByteArray declaration = body.first(close).toByteArray();
            // Finds the first "encoding" in the declaration. Any run of blanks and '=' may lie
            // between it and the opening quote.
            const qsizetype e = declaration.indexOf("encoding");
            if (e >= 0) {
                qsizetype q = e + 8;
                // XML lets any blank (a tab, a line break) stand around the "=".
                while (q < declaration.size() && QByteArrayView(" \t\r\n=").contains(declaration[q]))
                    ++q;
                if (q < declaration.size() && (declaration[q] == '"' || declaration[q] == '\'')) {
                    const qsizetype end = declaration.indexOf(declaration[q], q + 1);
                    // An unterminated quote takes the rest of the declaration as the encoding
                    // name.
                    const QByteArray encoding = declaration.mid(q + 1, end < 0 ? -1 : end - q - 1);
                    // Any other name, "ISO-8859-1" for example, leaves Windows-1252 in use. So
                    // does a declaration without an encoding, or no declaration at all.
                    utf8 = encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
                }
            }
        }
        // Decoding starts after "?>", so every character offset reported later counts within the
        // decoded text from that point on.
        contentStart = close + 2;
    }
    QString text;
    if (utf8) {
        // Stateless, so any invalid or truncated sequence sets the error flag rather than being
        // carried over.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(body.sliced(contentStart));
        if (decoder.hasError())
            throw PacketError(QStringLiteral("Invalid data packet: the text is not valid UTF-8"));
    } else {
        text = port::fromWin1252(body.sliced(contentStart));
    }

    XmlScanner scanner(text, 0);
    // The whole text is checked at once, before parsing, so characters between tags are caught as
    // well as those in values.
    if (const qsizetype at = xmlInvalidCharAt(text); at >= 0)
        scanner.fail(QStringLiteral("a character XML cannot carry (U+%1)")
                         .arg(text.at(at).unicode(), 4, 16, QLatin1Char('0')),
                     at);
    // Both the name and whether the tag is an end tag must match; the tag read is returned.
    auto expect = [&](const char* name, bool end) {
        const Tag t = scanner.next();
        if (t.name != QLatin1StringView(name) || t.end != end)
            scanner.fail(QStringLiteral("expected <%1%2> but found <%3%4>")
                             .arg(end ? QStringLiteral("/") : QString(), QLatin1StringView(name),
                                  t.end ? QStringLiteral("/") : QString(), quotedText(t.name)),
                         t.offset);
        return t;
    };

    const Tag packet = expect("DATAPACKET", false);
    if (packet.empty)
        scanner.fail(QStringLiteral("empty DATAPACKET"), packet.offset);
    // Rows before METADATA get their own message, since no fields would be known to read them by.
    Tag t = scanner.next();
    if (t.name == u"ROWDATA" || t.name == u"ROW")
        scanner.fail(QStringLiteral("<%1> before METADATA").arg(quotedText(t.name)), t.offset);
    // METADATA must be a non-empty start tag, since FIELDS is read from inside it.
    if (t.name != u"METADATA" || t.end || t.empty)
        scanner.fail(QStringLiteral("expected <METADATA> but found <%1>").arg(quotedText(t.name)), t.offset);

    ClientDataSet dataSet;
    // Keyed by attrname, while dataSet.fieldIndex looks up def.name, which fieldname or FIELDNAME
    // may have replaced.
    AttrMap byAttr; // ROW attribute name -> field
    const Tag fieldsTag = expect("FIELDS", false);
    if (!fieldsTag.empty) {
        for (;;) {
            const Tag f = scanner.next();
            if (f.end && f.name == u"FIELDS")
                break;
            if (f.end || f.name != u"FIELD")
                scanner.fail(
                    QStringLiteral("unexpected <%1%2> in FIELDS").arg(f.end ? "/" : "", quotedText(f.name)),
                    f.offset);
            const FieldDef def = readField(scanner, f, 0);
            // readField fails on a FIELD without attrname, so find returns a value here.
            const QString attr = *f.find(QLatin1StringView("attrname"));
            // A field repeated by name or by attribute fails; either repeat would leave ROW
            // attributes ambiguous.
            if (dataSet.fieldIndex(def.name) >= 0 || byAttr.count(attr) != 0)
                scanner.fail(QStringLiteral("field %1 defined twice").arg(quotedText(def.name)), f.offset);
            // The field count before addField is the new field's index.
            byAttr.emplace(attr, dataSet.fieldCount());
            dataSet.addField(def);
        }
    }
    // Fields the writer could not write back so that they read back the same are rejected, at the
    // FIELDS tag.
    if (const QString why = unwritableFieldNames(dataSet.fieldDefs()); !why.isEmpty())
        scanner.fail(why, fieldsTag.offset);
    // PARAMS (its attributes and content are of no use here), then the end of METADATA.
    t = scanner.next();
    if (t.name == u"PARAMS" && !t.end) {
        // PARAMS content is skipped at depth 1; an empty <PARAMS/> has nothing to skip.
        scanner.skipContent(t, 1);
        t = scanner.next();
    }
    if (t.name != u"METADATA" || !t.end)
        scanner.fail(
            QStringLiteral("expected </METADATA> but found <%1%2>").arg(t.end ? "/" : "", quotedText(t.name)),
            t.offset);

    // Created only once every field is known, before any row is stored.
    dataSet.createDataSet();
    const auto& fields = dataSet.fieldDefs();
    // With a sink, deleted records are dropped and other records are passed as a RecordView over a
    // Row that lives only during the call. Original values and change states are not passed on.
    const auto store = [&](std::vector<db::Value> values, UpdateStatus status,
                           std::vector<db::Value> original = {}) {
        if (!sink) {
            dataSet.appendStoredRow(std::move(values), status, std::move(original));
        } else if (status != UpdateStatus::Deleted) {
            Row row;
            row.values = std::move(values);
            sink(RecordView(dataSet, row));
        }
    };
    const Tag rowData = expect("ROWDATA", false);
    // The records are counted before any is read, so that a packet beyond the bounds takes no
    // memory for them; the rows of nested datasets are counted as they are read.
    PacketBudget budget;
    // Every top-level ROW ahead is counted before reading: 1,000 ROWs of 50 fields take 50,000
    // values at once. The count is an upper bound, since a "<ROW" inside a value counts too.
    budget.take(quint64(rowTagsFrom(text, scanner.position())), fields.size(), rowData.offset);
    // Holds the original values of a modified record until its RowState 8 row, which must come
    // next.
    std::vector<db::Value> pendingOriginal;
    bool hasPendingOriginal = false;
    if (!rowData.empty) {
        for (;;) {
            const Tag row = scanner.next();
            if (row.end && row.name == u"ROWDATA")
                break;
            if (row.end || row.name != u"ROW")
                scanner.fail(QStringLiteral("unexpected <%1%2> in ROWDATA")
                                 .arg(row.end ? "/" : "", quotedText(row.name)),
                             row.offset);
            checkRowHasFields(scanner, fields.size(), row);
            std::vector<db::Value> values(fields.size());
            int rowState = 0;
            for (const Attribute& a : row.attributes) {
                if (a.name == u"RowState") {
                    const auto n = parseCount(a.value);
                    // RowState must lie in 0 to 255.
                    if (!n || *n > 255)
                        scanner.fail(QStringLiteral("bad RowState '%1'").arg(quotedText(a.value)),
                                     row.offset);
                    rowState = int(*n);
                    continue;
                }
                // Attribute names match exactly, as XML compares them.
                const auto it = byAttr.find(a.name);
                if (it == byAttr.end())
                    scanner.fail(QStringLiteral("ROW attribute %1 names no field").arg(quotedText(a.name)),
                                 row.offset);
                const FieldDef& f = fields[it->second];
                auto v = parsePacketValue(f.type, a.value);
                if (!v)
                    scanner.fail(QStringLiteral("bad value '%1' for field %2 (%3)")
                                     .arg(quotedText(a.value), quotedText(f.name), packetTypeName(f.type)),
                                 row.offset);
                values[it->second] = storedValue(scanner, dataSet, it->second, std::move(*v), row.offset);
            }
            // Nested datasets stand inside the ROW, one element per nested field holding its rows.
            if (!row.empty) {
                for (;;) {
                    const Tag child = scanner.next();
                    if (child.end) {
                        // Any end tag here must be </ROW>.
                        if (child.name != u"ROW")
                            scanner.fail(QStringLiteral("</%1> closes <ROW>").arg(quotedText(child.name)),
                                         child.offset);
                        break;
                    }
                    const auto it = byAttr.find(child.name);
                    if (it == byAttr.end() || fields[it->second].type != FieldType::Nested)
                        scanner.fail(
                            QStringLiteral("<%1> in ROW names no nested field").arg(quotedText(child.name)),
                            child.offset);
                    // Nested rows start at depth 1 and share this packet's budget.
                    values[it->second] = readNestedRows(scanner, fields[it->second], child, 1, budget);
                }
            }
            // Change states (see the writer): 1 original of a modified record, 8 its new
            // values, 2 a deleted record, 4 an inserted one.
            if (rowState & 1) {
                // Bits 1 and 2 together mark a deleted record's original values, stored as a
                // deleted row without current values.
                if (rowState & 2) {
                    store({}, UpdateStatus::Deleted, std::move(values));
                } else {
                    // Otherwise the row is the original half of a modified record, held until its
                    // modified row arrives.
                    pendingOriginal = std::move(values);
                    hasPendingOriginal = true;
                }
                continue;
            }
            if (rowState & 8) {
                // A RowState 8 row must directly follow its original (RowState 1).
                if (!hasPendingOriginal)
                    scanner.fail(QStringLiteral("modified ROW without its original"), row.offset);
                store(std::move(values), UpdateStatus::Modified, std::move(pendingOriginal));
                hasPendingOriginal = false;
                continue;
            }
            // For example, RowState 1 followed by RowState 0 fails here.
            if (hasPendingOriginal)
                scanner.fail(QStringLiteral("original ROW without its modified values"), row.offset);
            // Bit 2 wins over bit 4, so RowState 6 stores a deleted row. Bits other than 1, 2, 4
            // and 8 are ignored.
            if (rowState & 2)
                store({}, UpdateStatus::Deleted, std::move(values));
            else
                store(std::move(values), (rowState & 4) ? UpdateStatus::Inserted : UpdateStatus::Unmodified);
        }
    }
    // An original as the last row has no modified half.
    if (hasPendingOriginal)
        scanner.fail(QStringLiteral("original ROW without its modified values"));
    expect("DATAPACKET", true);
    // Only blanks may follow </DATAPACKET>.
    if (!scanner.atEnd())
        scanner.fail(QStringLiteral("data after the end of the packet"));
    dataSet.first();
    return dataSet;
}

} // namespace data
