// Our binary packet form, used for local settings files. Layout (all numbers little-endian):
//
//   magic     8 bytes  "ZDSPKT1" and a zero byte
//   fields    u32 count, then per field:
//               text name, u8 type (FieldType), i32 size, i32 decimals,
//               u8 flags (1 required, 2 read-only, 4 hidden, 8 link field), text subtype,
//               and for a nested field its own fields (u32 count, then the same per field)
//   rows      u64 count, then per row: u8 row state (0, 1, 2, 4, 8 as in the XML form),
//               then per field u8 presence (0 no value, 1 value) and the value:
//                 texts        text (u32 byte count + UTF-8)
//                 integers     i64; boolean i64 (0/1)
//                 r8, r4       f64
//                 fixed        i64 high, u64 low (the 128-bit mantissa), u8 scale
//                 date         i64 Julian day
//                 time         i32 milliseconds since midnight
//                 date-times   i64 Julian day, i32 milliseconds, u8 has offset, i32 offset seconds
//                 bytes, blob  u32 count + bytes
//                 nested       u32 count + the nested dataset's own binary packet
//
// The reader checks every count against the bytes left, so a damaged file fails cleanly,
// and every value as the XML reader checks the same value written as text.
#include "data/PacketForms.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include <QStringDecoder>
#include <QTimeZone>

#include "data/PacketText.h"
#include "data/PacketWriter.h"

namespace data {

namespace {

class Out {
public:
    explicit Out(PacketSink& sink) : m_sink(sink) {}
    template <typename T> void num(T v)
    {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the platforms we build for are little-endian
        m_sink.put(reinterpret_cast<const char*>(b), sizeof(T));
    }
    void bytes(const QByteArray& b)
    {
        num<quint32>(quint32(b.size()));
        m_sink.put(b.constData(), b.size());
    }
    void text(const QString& s) { bytes(s.toUtf8()); }

private:
    PacketSink& m_sink;
};

class In {
public:
    explicit In(const QByteArray& data) : m_data(data), m_pos(kBinaryMagicSize) {}
    [[noreturn]] void fail(const QString& what) const
    {
        throw PacketError(QStringLiteral("Invalid binary data packet: %1 (at byte %2)").arg(what).arg(m_pos),
                          m_pos);
    }
    void need(qint64 n) const
    {
        if (n < 0 || n > m_data.size() - m_pos)
            fail(QStringLiteral("truncated"));
    }
    template <typename T> T num()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, m_data.constData() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    QByteArray bytes()
    {
        const quint32 n = num<quint32>();
        need(n);
        QByteArray b = m_data.mid(m_pos, n);
        m_pos += n;
        return b;
    }
    QString text()
    {
        const QByteArray raw = bytes();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(raw);
        if (decoder.hasError())
            fail(QStringLiteral("a text is not valid UTF-8"));
        return text;
    }
    qint64 left() const { return m_data.size() - m_pos; }
    qint64 position() const { return m_pos; }

private:
    const QByteArray& m_data;
    qint64 m_pos;
};

void writeValue(Out& out, FieldType type, const db::Value& v)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
        out.text(v.toString());
        break;
    case FieldType::ShortInt:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Byte:
    case FieldType::Word:
    case FieldType::LongWord:
    case FieldType::Boolean:
        out.num<qint64>(v.toInt());
        break;
    case FieldType::Float:
    case FieldType::Single:
        out.num<double>(v.toDouble());
        break;
    case FieldType::Fixed:
    case FieldType::FixedFmt: {
        const port::Decimal d = v.toDecimal();
        const __int128 m = d.mantissa();
        out.num<qint64>(qint64(m >> 64));
        out.num<quint64>(quint64(m));
        out.num<quint8>(quint8(d.scale()));
        break;
    }
    case FieldType::Date:
        out.num<qint64>(v.toDate().toJulianDay());
        break;
    case FieldType::Time:
        out.num<qint32>(v.toTime().msecsSinceStartOfDay());
        break;
    case FieldType::DateTime:
    case FieldType::SqlDateTime:
    case FieldType::SqlDateTimeOffset: {
        const QDateTime dt = v.toDateTime();
        out.num<qint64>(dt.date().toJulianDay());
        out.num<qint32>(dt.time().msecsSinceStartOfDay());
        const bool offset = dt.timeSpec() == Qt::OffsetFromUTC;
        out.num<quint8>(offset ? 1 : 0);
        out.num<qint32>(offset ? dt.offsetFromUtc() : 0);
        break;
    }
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::Nested:
        out.bytes(v.toBytes());
        break;
    }
}

// A value as the writer stores it, with the checks the XML form makes on its texts: dates
// of four-digit years, times within the day, offsets the texts can carry, booleans 0 or 1
// and mantissas the decimal type holds.
db::Value readValue(In& in, const FieldDef& field, bool strict)
{
    auto bad = [&](const char* what) {
        in.fail(QStringLiteral("bad %1 for field %2").arg(QLatin1StringView(what), quotedText(field.name)));
    };
    auto readDate = [&] {
        const QDate d = QDate::fromJulianDay(in.num<qint64>());
        if (!isPacketDate(d))
            bad("date");
        return d;
    };
    auto readTime = [&] {
        const qint32 ms = in.num<qint32>();
        if (ms < 0 || ms >= 24 * 3600 * 1000)
            bad("time");
        return QTime::fromMSecsSinceStartOfDay(ms);
    };
    switch (field.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
        return db::Value(in.text());
    case FieldType::ShortInt:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Byte:
    case FieldType::Word:
    case FieldType::LongWord:
        return db::Value(std::int64_t(in.num<qint64>()));
    case FieldType::Boolean: {
        const qint64 b = in.num<qint64>();
        if (b != 0 && b != 1)
            bad("boolean");
        return db::Value(std::int64_t(b));
    }
    case FieldType::Float:
    case FieldType::Single:
        return db::Value(in.num<double>());
    case FieldType::Fixed:
    case FieldType::FixedFmt: {
        const qint64 high = in.num<qint64>();
        const quint64 low = in.num<quint64>();
        const int scale = in.num<quint8>();
        if (scale > 18)
            in.fail(QStringLiteral("bad decimal scale"));
        const __int128 m = (__int128(high) * (__int128(1) << 64)) | __int128(low);
        if (m > port::Decimal::kMaxMantissa || m < -port::Decimal::kMaxMantissa)
            in.fail(QStringLiteral("decimal mantissa of field %1 beyond what the decimal type holds")
                        .arg(quotedText(field.name)));
        // The XML forms write the decimal as its text, which must read back as the same number.
        const port::Decimal d = port::Decimal::fromUnscaled(m, scale);
        if (const auto back = strict ? port::Decimal::parse(d.toString(u'.')) : d; !back || *back != d)
            in.fail(QStringLiteral("decimal of field %1 with more digits than its text carries")
                        .arg(quotedText(field.name)));
        return db::Value(d);
    }
    case FieldType::Date:
        return db::Value(readDate());
    case FieldType::Time:
        return db::Value(readTime());
    case FieldType::DateTime:
    case FieldType::SqlDateTime:
    case FieldType::SqlDateTimeOffset: {
        const QDate d = readDate();
        const QTime t = readTime();
        const quint8 hasOffset = in.num<quint8>();
        const qint32 offset = in.num<qint32>();
        if (hasOffset > 1 || (hasOffset == 0 && offset != 0) || !isPacketOffset(offset))
            bad("offset from UTC");
        if (hasOffset)
            return db::Value(QDateTime(d, t, Qt::OffsetFromUTC, offset));
        return db::Value(port::wallClock(d, t));
    }
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::Nested:
        return db::Value(in.bytes());
    }
    return db::Value();
}

void writeField(Out& out, const FieldDef& f)
{
    out.text(f.name);
    out.num<quint8>(quint8(f.type));
    out.num<qint32>(f.size);
    out.num<qint32>(f.decimals);
    out.num<quint8>(
        quint8((f.required ? 1 : 0) | (f.readOnly ? 2 : 0) | (f.hidden ? 4 : 0) | (f.linkField ? 8 : 0)));
    out.text(f.subtype);
    if (f.type == FieldType::Nested) {
        out.num<quint32>(quint32(f.children.size()));
        for (const FieldDef& c : f.children)
            writeField(out, c);
    }
}

FieldDef readField(In& in, int depth)
{
    FieldDef f;
    f.name = in.text();
    const quint8 type = in.num<quint8>();
    if (type > quint8(FieldType::Nested))
        in.fail(QStringLiteral("unknown field type %1").arg(type));
    f.type = FieldType(type);
    f.size = in.num<qint32>();
    f.decimals = in.num<qint32>();
    if (f.size < 0 || f.size > (1 << 20) || f.decimals < 0 || f.decimals > 18)
        in.fail(QStringLiteral("field %1 has a bad size").arg(quotedText(f.name)));
    const quint8 flags = in.num<quint8>();
    f.required = flags & 1;
    f.readOnly = flags & 2;
    f.hidden = flags & 4;
    f.linkField = flags & 8;
    f.subtype = in.text();
    if (f.name.isEmpty())
        in.fail(QStringLiteral("field without a name"));
    if (f.type == FieldType::Nested) {
        if (depth > 16)
            in.fail(QStringLiteral("nested fields too deep"));
        const quint32 count = in.num<quint32>();
        if (count > in.left() / 14)
            in.fail(QStringLiteral("nested field count %1 too large (truncated or damaged)").arg(count));
        for (quint32 i = 0; i < count; ++i)
            f.children.push_back(readField(in, depth + 1));
    }
    return f;
}

} // namespace

void writeBinaryPacket(const ClientDataSet& dataSet, PacketSink& sink)
{
    sink.put(kBinaryMagic, kBinaryMagicSize);
    Out out(sink);
    std::vector<int> written;
    const auto& fields = dataSet.fieldDefs();
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[i].isDataField())
            written.push_back(i);
    out.num<quint32>(quint32(written.size()));
    for (int i : written)
        writeField(out, fields[i]);
    out.num<quint64>(packetRowCount(dataSet));
    auto putRow = [&](const std::vector<db::Value>& values, quint8 state) {
        out.num<quint8>(state);
        for (int i : written) {
            if (values[i].isNull()) {
                out.num<quint8>(0);
            } else {
                out.num<quint8>(1);
                writeValue(out, fields[i].type, values[i]);
            }
        }
    };
    forEachPacketRow(dataSet, putRow);
}

namespace {

ClientDataSet readBinaryPacketAt(const QByteArray& bytes, int depth, PacketBudget& budget, bool strict);

// Whether two lists of fields are the same, as the binary form writes them.
bool sameFields(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FieldDef& x, const FieldDef& y) {
        return x.name == y.name && x.type == y.type && x.size == y.size && x.decimals == y.decimals &&
               x.required == y.required && x.readOnly == y.readOnly && x.hidden == y.hidden &&
               x.linkField == y.linkField && x.subtype == y.subtype && sameFields(x.children, y.children);
    });
}

} // namespace

ClientDataSet readBinaryPacket(const QByteArray& bytes)
{
    PacketBudget budget;
    return readBinaryPacketAt(bytes, 0, budget, true);
}

ClientDataSet readNestedPacket(const QByteArray& bytes)
{
    PacketBudget budget;
    return readBinaryPacketAt(bytes, 1, budget, false);
}

namespace {

// A packet, or the packet of a nested value (depth > 0), taken with the records and values of
// the packet around it. A packet's field names are checked with its nested fields' own, which
// the packets of their values must have. Not `strict` (for the writer), texts may hold what the
// XML forms cannot carry.
ClientDataSet readBinaryPacketAt(const QByteArray& bytes, int depth, PacketBudget& budget, bool strict)
{
    if (bytes.size() < kBinaryMagicSize ||
        std::memcmp(bytes.constData(), kBinaryMagic, kBinaryMagicSize) != 0)
        throw PacketError(QStringLiteral("Invalid binary data packet: bad signature"), 0);
    In in(bytes);
    ClientDataSet dataSet;
    const quint32 fieldCount = in.num<quint32>();
    if (fieldCount > in.left() / 14) // each field takes at least 14 bytes
        in.fail(QStringLiteral("field count %1 too large for the bytes left (truncated or damaged)")
                    .arg(fieldCount));
    for (quint32 i = 0; i < fieldCount; ++i) {
        const FieldDef f = readField(in, 0);
        if (dataSet.fieldIndex(f.name) >= 0)
            in.fail(QStringLiteral("repeated field name %1").arg(quotedText(f.name)));
        dataSet.addField(f);
    }
    if (const QString why = depth == 0 ? unwritableFieldNames(dataSet.fieldDefs()) : QString();
        !why.isEmpty())
        in.fail(why);
    dataSet.createDataSet();
    const auto& fields = dataSet.fieldDefs();
    const qint64 rowsAt = in.position();
    const quint64 rowCount = in.num<quint64>();
    if (rowCount > 0 && fields.empty())
        in.fail(QStringLiteral("%1 rows but no fields").arg(rowCount));
    if (rowCount > quint64(in.left()))
        in.fail(
            QStringLiteral("row count %1 too large for the bytes left (truncated or damaged)").arg(rowCount));
    budget.take(rowCount, fields.size(), rowsAt);
    std::vector<db::Value> pendingOriginal;
    bool hasPending = false;
    for (quint64 r = 0; r < rowCount; ++r) {
        const quint8 state = in.num<quint8>();
        std::vector<db::Value> values(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            const quint8 present = in.num<quint8>();
            if (present > 1)
                in.fail(QStringLiteral("bad presence byte"));
            if (present) {
                try {
                    values[i] = storedPacketValue(dataSet, int(i), readValue(in, fields[i], strict));
                } catch (const DataSetError& e) {
                    in.fail(QStringLiteral("bad value for field %1 (%2)")
                                .arg(quotedText(fields[i].name), e.message()));
                }
                // A nested value is a packet of its own, of the fields its field declares: it
                // must read as one, now, and is kept as written from what was read, its records
                // as they stand (the XML forms carry no change log of a nested dataset).
                if (fields[i].type == FieldType::Nested) {
                    if (depth >= 16)
                        in.fail(QStringLiteral("nested datasets too deep"));
                    ClientDataSet nested = readBinaryPacketAt(values[i].toBytes(), depth + 1, budget, strict);
                    nested.mergeChangeLog();
                    if (!sameFields(nested.fieldDefs(), fields[i].children))
                        in.fail(QStringLiteral("nested value of field %1 has other fields than the field's")
                                    .arg(quotedText(fields[i].name)));
                    values[i] = db::Value(packetBytes(nested, PacketFormat::Binary));
                }
            }
        }
        if (state == 1) {
            pendingOriginal = std::move(values);
            hasPending = true;
        } else if (state == 8 && hasPending) {
            dataSet.appendStoredRow(std::move(values), UpdateStatus::Modified, std::move(pendingOriginal));
            hasPending = false;
        } else if (state == 2 && !hasPending) {
            dataSet.appendStoredRow({}, UpdateStatus::Deleted, std::move(values));
        } else if ((state == 0 || state == 4) && !hasPending) {
            dataSet.appendStoredRow(std::move(values),
                                    state == 4 ? UpdateStatus::Inserted : UpdateStatus::Unmodified);
        } else {
            in.fail(QStringLiteral("bad row state %1").arg(state));
        }
    }
    if (hasPending)
        in.fail(QStringLiteral("original row without its modified values"));
    if (in.left() != 0)
        in.fail(QStringLiteral("data after the end of the packet"));
    dataSet.first();
    return dataSet;
}

} // namespace

} // namespace data
