/*
 * Converts field values to and from the text of a packet format, and maps the format's type names
 * and field names. Writers render each FieldType as bytes: integers, TRUE/FALSE, compact dates and
 * times, shortest-form floats, and Base64 for memo and binary data. Parsers turn that text, and
 * some looser forms from other producers, back into db::Value, returning nullopt on any malformed
 * input. packetValueText first tries putShortPacketValueText, which writes fixed-size types into a
 * stack buffer of kShortValueTextRoom bytes, and falls back to the variable-length encodings. The
 * date and time helpers in the anonymous namespace are shared by the writing and parsing paths.
 */
#include "data/PacketText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <variant>

#include <QTimeZone>

#include "port/DateText.h"
#include "port/Win1252.h"

namespace data {

namespace {

// As printf's "%0*d": n in at least `width` characters, zeros after the sign.
char* putPadded(char* out, int n, int width)
{
    // Sixteen bytes hold the magnitude of any int, which has at most ten digits.
    char digits[16];
    // Widening before negating keeps the magnitude of the most negative int representable.
    const long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
    const int count = int(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (n < 0)
        *out++ = '-';
    // The sign counts toward the width, so putPadded(-5, 3) writes "-05".
    for (int i = count + (n < 0 ? 1 : 0); i < width; ++i)
        *out++ = '0';
    // No terminator is written; callers continue from the returned end pointer.
    std::memcpy(out, digits, std::size_t(count));
    return out + count;
}

// HH:MM:SSSSS - the last five digits are seconds times 1000 plus milliseconds.
char* putTime(char* out, const QTime& t)
{
    out = putPadded(out, t.hour(), 2);
    *out++ = ':';
    out = putPadded(out, t.minute(), 2);
    *out++ = ':';
    // For example, 13:05:07.250 becomes "13:05:07250"; the largest value, 59999, fits the five
    // digits.
    return putPadded(out, t.second() * 1000 + t.msec(), 5);
}

char* putDate(char* out, const QDate& d)
{
    // Dates have no separators: year 987, month 3, day 9 gives "09870309".
    out = putPadded(out, d.year(), 4);
    out = putPadded(out, d.month(), 2);
    return putPadded(out, d.day(), 2);
}

QByteArray floatText(double d, int digits)
{
    if (!std::isfinite(d))
        return QByteArray(std::isnan(d) ? "NAN" : (d > 0 ? "INF" : "-INF"));
    // 'g' gives at most `digits` significant digits and drops trailing zeros.
    QByteArray text = QByteArray::number(d, 'g', digits);
    // "1e+20" -> "1E20", "1e-05" -> "1E-5": no plus sign, no padding of the exponent.
    const qsizetype e = text.indexOf('e');
    if (e >= 0) {
        QByteArray mantissa = text.left(e);
        // toInt keeps the sign and drops padding, so "-05" becomes -5.
        int exponent = text.mid(e + 1).toInt();
        text = mantissa + 'E' + QByteArray::number(exponent);
    }
    return text;
}

// The value of 1 to maxDigits ASCII digits (maxDigits at most 9, so it cannot overflow);
// nullopt for anything else, signs and blanks included.
std::optional<int> digitsValue(QStringView t, int maxDigits)
{
    if (t.isEmpty() || t.size() > maxDigits)
        return std::nullopt;
    int n = 0;
    for (QChar c : t) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

std::optional<QTime> parseTime(QStringView t)
{
    // HH:MM:SSSSS; also HH:MM, HH:MM:SS and HH:MM:SS.zzz as other producers write it.
    if (t.size() < 5 || t.at(2) != u':')
        return std::nullopt;
    // Hours and minutes must be exactly two digits each, so "9:30" is rejected.
    const auto h = digitsValue(t.first(2), 2);
    const auto m = digitsValue(t.sliced(3, 2), 2);
    if (!h || !m)
        return std::nullopt;
    int ms = 0;
    // Text of exactly five characters is HH:MM, and the milliseconds stay 0.
    if (t.size() > 5) {
        if (t.at(5) != u':')
            return std::nullopt;
        const QStringView rest = t.sliced(6);
        const qsizetype point = rest.indexOf(u'.');
        if (point >= 0) {
            // Seconds and a fraction, rounded to milliseconds (halves up).
            const auto s = digitsValue(rest.first(point), 2);
            const QStringView fraction = rest.sliced(point + 1);
            if (!s || fraction.isEmpty())
                return std::nullopt;
            int thousandths = 0;
            // Digits past the fourth are checked but ignored; the fourth rounds the third. ".2346"
            // gives 234 and then 235. With 12 seconds, ".9996" reaches 1000 thousandths, so the
            // result is 13000 ms, or 13 seconds.
            for (qsizetype i = 0; i < fraction.size(); ++i) {
                const char16_t c = fraction.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return std::nullopt;
                if (i < 3)
                    thousandths = thousandths * 10 + (c - u'0');
                else if (i == 3 && c >= u'5')
                    ++thousandths;
            }
            // Short fractions are scaled, so ".5" means 500 ms.
            for (qsizetype i = fraction.size(); i < 3; ++i)
                thousandths *= 10;
            ms = *s * 1000 + thousandths;
        } else if (rest.size() == 5) {
            // The packed form: "07250" is 7 seconds and 250 ms.
            const auto n = digitsValue(rest, 5);
            if (!n)
                return std::nullopt;
            ms = *n;
        } else {
            const auto s = digitsValue(rest, 2);
            if (!s)
                return std::nullopt;
            ms = *s * 1000;
        }
    }
    // One check on the total covers all three second forms, so "00:00:60000" and a seconds field
    // of 60 are both rejected.
    if (*h > 23 || *m > 59 || ms >= 60000)
        return std::nullopt;
    return QTime(*h, *m, ms / 1000, ms % 1000);
}

std::optional<QDate> parseDate(QStringView t)
{
    if (t.size() != 8)
        return std::nullopt;
    const auto y = digitsValue(t.first(4), 4);
    const auto m = digitsValue(t.sliced(4, 2), 2);
    const auto d = digitsValue(t.sliced(6, 2), 2);
    if (!y || !m || !d)
        return std::nullopt;
    // Out-of-range parts make an invalid QDate, for example month 13 or day 30 of month 2, which
    // isPacketDate then refuses.
    const QDate date(*y, *m, *d);
    if (!isPacketDate(date))
        return std::nullopt;
    return date;
}

std::optional<QByteArray> decodeBase64(const QString& text)
{
    // toLatin1 turns characters outside Latin-1 into '?', which then fails Base64 decoding.
    QByteArray raw = text.toLatin1();
    // Other producers may break long Base64 text into lines.
    raw.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // With the abort option, any invalid character yields nullopt rather than a partial result.
    auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

bool isPacketDate(const QDate& date)
{
    // Years 1 to 9999 always fit putDate's four digits and parseDate's four-digit field.
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

bool isPacketOffset(int seconds)
{
    // Offsets must be whole minutes because the text carries only hours and minutes; 19800 seconds
    // (+05:30) passes.
    return seconds % 60 == 0 && seconds >= -kMaxOffsetSeconds && seconds <= kMaxOffsetSeconds;
}

// Each rejected UTF-16 unit becomes one '_', so the length never changes; *replaced reports
// whether any did. replaced is written unconditionally, so it must not be null.
QString packetAttrName(const QString& fieldName, bool* replaced)
{
    QString name = fieldName;
    *replaced = false;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name.at(i).unicode();
        bool replace = false;
        switch (u) {
        case u' ':
        case u'!':
        case u'#':
        case u'$':
        case u'%':
        case u'(':
        case u')':
        case u'*':
        case u'?':
            replace = true;
            break;
        default:
            // Characters no XML name can hold, which a blank would not mend either.
            if (u < 0x20 || u >= 0xFFFE || (u >= 0xDC00 && u < 0xE000))
                replace = true;
            else if (u >= 0xD800 && u < 0xDC00 && (i + 1 >= n || !name.at(i + 1).isLowSurrogate()))
                replace = true;
            else if (u >= 0xD800 && u < 0xDC00)
                ++i; // a whole pair
            break;
        }
        if (replace) {
            name[i] = u'_';
            *replaced = true;
        }
    }
    return name;
}

// Writes into a buffer of at least kShortValueTextRoom bytes and returns the end pointer. It
// returns nullptr for types with unbounded text, and packetValueText uses that as its cue to fall
// back.
char* putShortPacketValueText(char* out, FieldType type, const db::Value& value)
{
    switch (type) {
    case FieldType::ShortInt:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Byte:
    case FieldType::Word:
    case FieldType::LongWord:
        return std::to_chars(out, out + kShortValueTextRoom, value.toInt()).ptr;
    case FieldType::Boolean:
        if (value.toInt() != 0) {
            std::memcpy(out, "TRUE", 4);
            return out + 4;
        }
        std::memcpy(out, "FALSE", 5);
        return out + 5;
    case FieldType::Date:
        return putDate(out, value.toDate());
    case FieldType::Time:
        return putTime(out, value.toTime());
    case FieldType::DateTime:
    case FieldType::SqlDateTime:
    case FieldType::SqlDateTimeOffset: {
        const QDateTime dt = value.toDateTime();
        out = putDate(out, dt.date());
        // A value at midnight is written as the date alone, and its offset is dropped too; the
        // parser reads eight characters back as midnight.
        if (dt.time() != QTime(0, 0)) {
            *out++ = 'T';
            out = putTime(out, dt.time());
            if (type == FieldType::SqlDateTimeOffset) {
                // The offset is converted to minutes: -19800 seconds gives -330, written as
                // "-05:30".
                const int offset = dt.offsetFromUtc() / 60;
                *out++ = offset < 0 ? '-' : '+';
                out = putPadded(out, std::abs(offset) / 60, 2);
                *out++ = ':';
                out = putPadded(out, std::abs(offset) % 60, 2);
            }
        }
        return out;
    }
    default:
        return nullptr;
    }
}

QByteArray packetValueText(FieldType type, const db::Value& value)
{
    char buf[kShortValueTextRoom];
    // A non-null end means the short writer handled the type.
    if (const char* end = putShortPacketValueText(buf, type, value))
        return QByteArray(buf, end - buf);
    switch (type) {
    case FieldType::Float:
        // Doubles get 16 significant digits and singles get 8.
        return floatText(value.toDouble(), 16);
    case FieldType::Single:
        return floatText(value.toDouble(), 8);
    case FieldType::Fixed:
    case FieldType::FixedFmt:
        // The decimal separator is always '.'.
        return value.toDecimal().toString(u'.').toLatin1();
    case FieldType::Memo: // the text's ANSI bytes
        return port::toWin1252(value.toString()).toBase64();
    // Each UTF-16 unit is written low byte first, so 'A' becomes bytes 41 00; a surrogate pair is
    // written as two units.
    case FieldType::WideMemo: { // UTF-16, little-endian
        const QString text = value.toString();
        QByteArray bytes;
        for (QChar c : text) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
        return bytes.toBase64();
    }
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::Nested:
        return value.toBytes().toBase64();
    default: // text, and the short types written above
        break;
    }
    // Strings, and any type not handled above, are written as UTF-8.
    return value.toString().toUtf8();
}

std::optional<db::Value> parsePacketValue(FieldType type, const QString& text)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
        // String text is taken verbatim, with no trimming.
        return db::Value(text);
    case FieldType::ShortInt:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Byte:
    case FieldType::Word:
    case FieldType::LongWord: {
        bool ok = false;
        // Surrounding blanks are allowed, and every integer kind is stored as a 64-bit value.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return db::Value(std::int64_t(n));
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed();
        // Matching ignores case, so "true" is accepted.
        if (t.compare(u"TRUE", Qt::CaseInsensitive) == 0)
            return db::Value(std::int64_t(1));
        if (t.compare(u"FALSE", Qt::CaseInsensitive) == 0)
            return db::Value(std::int64_t(0));
        return std::nullopt;
    }
    case FieldType::Float:
    case FieldType::Single: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // Single values are rounded through float, so they keep only four-byte precision.
        return db::Value(type == FieldType::Single ? double(float(d)) : d);
    }
    case FieldType::Fixed:
    case FieldType::FixedFmt: {
        const auto d = port::Decimal::parse(text);
        if (!d)
            return std::nullopt;
        return db::Value(*d);
    }
    case FieldType::Date: {
        const auto d = parseDate(text);
        if (!d)
            return std::nullopt;
        return db::Value(*d);
    }
    case FieldType::Time: {
        const auto t = parseTime(text);
        if (!t)
            return std::nullopt;
        return db::Value(*t);
    }
    case FieldType::DateTime:
    case FieldType::SqlDateTime:
    case FieldType::SqlDateTimeOffset: {
        const QStringView v(text);
        // Text shorter than eight characters is passed whole and fails parseDate's length check.
        const auto d = parseDate(v.left(std::min<qsizetype>(8, v.size())));
        if (!d)
            return std::nullopt;
        if (v.size() == 8)
            return db::Value(port::wallClock(*d));
        if (v.at(8) != u'T')
            return std::nullopt;
        QStringView rest = v.mid(9);
        std::optional<int> offsetMinutes;
        // indexOf gives -1 when a sign is absent, so max finds whichever sign occurs. sign > 0
        // needs time text before it; in "12:00:00000+05:30" the sign is at 11 and the offset is
        // 330 minutes.
        const qsizetype sign = std::max(rest.indexOf(u'+'), rest.indexOf(u'-'));
        if (sign > 0) {
            const QStringView off = rest.mid(sign + 1);
            if (off.size() != 5 || off.at(2) != u':')
                return std::nullopt;
            const auto hours = digitsValue(off.first(2), 2);
            const auto minutes = digitsValue(off.sliced(3), 2);
            if (!hours || !minutes || *minutes > 59)
                return std::nullopt;
            const int total = *hours * 60 + *minutes;
            offsetMinutes = rest.at(sign) == u'-' ? -total : total;
            if (!isPacketOffset(*offsetMinutes * 60))
                return std::nullopt;
            // Only the text before the sign goes to parseTime.
            rest = rest.left(sign);
        }
        const auto t = parseTime(rest);
        if (!t)
            return std::nullopt;
        // An explicit offset gives a fixed-offset QDateTime; otherwise the value is a wall-clock
        // time.
        if (offsetMinutes)
            return db::Value(QDateTime(*d, *t, Qt::OffsetFromUTC, *offsetMinutes * 60));
        return db::Value(port::wallClock(*d, *t));
    }
    case FieldType::Memo:
    case FieldType::WideMemo: {
        const auto decoded = decodeBase64(text);
        if (!decoded)
            return std::nullopt;
        const QByteArray& raw = *decoded;
        if (type == FieldType::Memo)
            return db::Value(port::fromWin1252(raw));
        // UTF-16 needs whole two-byte units.
        if (raw.size() % 2 != 0)
            return std::nullopt;
        QString wide;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            wide += QChar(char16_t(uchar(raw.at(i)) | (uchar(raw.at(i + 1)) << 8)));
        return db::Value(wide);
    }
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::Nested: {
        auto decoded = decodeBase64(text);
        if (!decoded)
            return std::nullopt;
        return db::Value(std::move(*decoded));
    }
    }
    // Reached for any type the switch does not list.
    return std::nullopt;
}

std::optional<FieldType> fieldTypeFromPacket(const QString& typeName, const QString& subtype, bool hasWidth)
{
    struct Name {
        const char* text;
        FieldType type;
    };
    static constexpr Name kNames[] = {
        {"string", FieldType::String},
        {"string.uni", FieldType::WideString},
        {"i1", FieldType::ShortInt},
        {"i2", FieldType::SmallInt},
        {"i4", FieldType::Integer},
        {"i8", FieldType::LargeInt},
        {"ui1", FieldType::Byte},
        {"ui2", FieldType::Word},
        {"ui4", FieldType::LongWord},
        {"boolean", FieldType::Boolean},
        {"r8", FieldType::Float},
        {"r4", FieldType::Single},
        {"fixed", FieldType::Fixed},
        {"fixedFMT", FieldType::FixedFmt},
        {"date", FieldType::Date},
        {"time", FieldType::Time},
        {"dateTime", FieldType::DateTime},
        {"SQLdateTime", FieldType::SqlDateTime},
        {"SQLdateTimeOffset", FieldType::SqlDateTimeOffset},
        {"nested", FieldType::Nested},
    };
    // Names are compared case-sensitively and exactly.
    for (const Name& n : kNames)
        if (typeName == QLatin1StringView(n.text))
            return n.type;
    // For bin.hex the subtype decides: "Text" and "WideText" (any case) give memos, and an empty
    // subtype with a width gives Bytes. Any other subtype, such as "Binary", gives Blob.
    if (typeName == u"bin.hex") {
        if (subtype.compare(u"Text", Qt::CaseInsensitive) == 0)
            return FieldType::Memo;
        if (subtype.compare(u"WideText", Qt::CaseInsensitive) == 0)
            return FieldType::WideMemo;
        if (subtype.isEmpty() && hasWidth)
            return FieldType::Bytes;
        return FieldType::Blob;
    }
    return std::nullopt;
}

} // namespace data
