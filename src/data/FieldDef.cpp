/*
 * Sorts field types into groups (text, integer, blob), gives each integer type the range its
 * values must stay within, builds the common field definitions and names each type as the
 * data-packet grammar does. The functions share no state: each maps a FieldType or its arguments
 * to a result. The names packetTypeName returns follow the enum one to one, except that four types
 * held as binary share one name.
 */
#include "data/FieldDef.h"

#include <limits>

namespace data {

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo ||
           type == FieldType::WideMemo;
}

// Bounds are inclusive: ShortInt spans -128..127, LongWord 0..4294967295, which still fits in
// int64. Any other type, LargeInt included, gets the whole 64-bit range, so a range check never
// refuses a value of it.
IntegerRange integerRange(FieldType type)
{
    switch (type) {
    case FieldType::ShortInt:
        return {-128, 127};
    case FieldType::SmallInt:
        return {-32768, 32767};
    case FieldType::Integer:
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    case FieldType::Byte:
        return {0, 255};
    case FieldType::Word:
        return {0, 65535};
    case FieldType::LongWord:
        return {0, std::numeric_limits<std::uint32_t>::max()};
    default:
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

bool isIntegerType(FieldType type)
{
    switch (type) {
    case FieldType::ShortInt:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Byte:
    case FieldType::Word:
    case FieldType::LongWord:
        return true;
    default:
        return false;
    }
}

// Memo and WideMemo are in this set and in isTextType's as well.
bool isBlobType(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::WideMemo || type == FieldType::Blob ||
           type == FieldType::Bytes || type == FieldType::Nested;
}

// The width goes to size, which counts characters for a String; a width of 0 means no limit.
FieldDef stringField(const QString& name, int width, bool required)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::String;
    f.size = width;
    f.required = required;
    return f;
}

// Size stays 0: the values an integer field takes come from integerRange, which does not read
// size.
FieldDef integerField(const QString& name, bool required)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Integer;
    f.required = required;
    return f;
}

// Digits and decimals are stored as given: fixedField("VALOR", 15, 2) takes amounts such as
// 1234.56, held with scale 2.
FieldDef fixedField(const QString& name, int digits, int decimals, bool required)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Fixed;
    f.size = digits;
    f.decimals = decimals;
    f.required = required;
    return f;
}

// Required, readOnly and the other flags keep their defaults; only name, type and size are set.
FieldDef typedField(const QString& name, FieldType type, int size)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// Memo, WideMemo, Blob and Bytes all give "bin.hex"; the subtype kept in FieldDef::subtype, not
// this name, tells them apart in a packet.
QString packetTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return QStringLiteral("string");
    case FieldType::WideString:
        return QStringLiteral("string.uni");
    case FieldType::ShortInt:
        return QStringLiteral("i1");
    case FieldType::SmallInt:
        return QStringLiteral("i2");
    case FieldType::Integer:
        return QStringLiteral("i4");
    case FieldType::LargeInt:
        return QStringLiteral("i8");
    case FieldType::Byte:
        return QStringLiteral("ui1");
    case FieldType::Word:
        return QStringLiteral("ui2");
    case FieldType::LongWord:
        return QStringLiteral("ui4");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::Float:
        return QStringLiteral("r8");
    case FieldType::Single:
        return QStringLiteral("r4");
    case FieldType::Fixed:
        return QStringLiteral("fixed");
    case FieldType::FixedFmt:
        return QStringLiteral("fixedFMT");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Time:
        return QStringLiteral("time");
    case FieldType::DateTime:
        return QStringLiteral("dateTime");
    case FieldType::SqlDateTime:
        return QStringLiteral("SQLdateTime");
    case FieldType::SqlDateTimeOffset:
        return QStringLiteral("SQLdateTimeOffset");
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Blob:
    case FieldType::Bytes:
        return QStringLiteral("bin.hex");
    case FieldType::Nested:
        return QStringLiteral("nested");
    }
    // Reached only by a value outside the enumerators, since the switch names each one; it falls
    // back to the String name.
    return QStringLiteral("string");
}

} // namespace data
