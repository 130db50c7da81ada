#pragma once

// Value texts of the XML packet forms, shared by the writer, the reader and packet_dump.

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QString>

#include "data/FieldDef.h"
#include "db/Value.h"

namespace data {

// The attribute text of a non-text value (numbers, dates, booleans, bytes), ASCII only.
QByteArray packetValueText(FieldType type, const db::Value& value);
// The same text for the types whose text is short (integers, booleans, dates, times, dates
// with times), written at out with room for kShortValueTextRoom bytes, so that writing one
// costs no allocation; returns the end, or nullptr for the other types.
inline constexpr qsizetype kShortValueTextRoom = 64;
char* putShortPacketValueText(char* out, FieldType type, const db::Value& value);
// Parses an attribute text (already unescaped and decoded) into a value of the type;
// nullopt when the text is no valid value of it.
std::optional<db::Value> parsePacketValue(FieldType type, const QString& text);

// What the value forms can carry: years of four digits, and offsets from UTC in whole
// minutes of at most 14 hours (the widest any zone has). Both readers refuse other values.
inline constexpr int kMaxOffsetSeconds = 14 * 3600;
bool isPacketDate(const QDate& date);
bool isPacketOffset(int seconds);

// The attribute name of a field in the packet: its name with each of blank, "!", "#", "$",
// "%", "(", ")", "*" and "?" replaced by "_", and so is every control character and every
// other character XML cannot carry. *replaced tells whether any was.
QString packetAttrName(const QString& fieldName, bool* replaced);

// Where the first character XML 1.0 cannot carry stands in text (see hasXmlInvalidChars), or
// -1. The readers refuse such characters, which the writer could only write as blanks.
qsizetype xmlInvalidCharAt(QStringView text);

// Type of a FIELD from its fieldtype and SUBTYPE; nullopt for an unknown type name.
std::optional<FieldType> fieldTypeFromPacket(const QString& typeName, const QString& subtype, bool hasWidth);

} // namespace data
