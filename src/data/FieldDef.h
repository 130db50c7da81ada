#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

namespace data {

class ClientDataSet;

// Field types of a client dataset, one per type name of the data-packet grammar.
enum class FieldType {
    String,            // "string": ANSI text, size = width in characters
    WideString,        // "string.uni": Unicode text, size = width in characters
    ShortInt,          // "i1"
    SmallInt,          // "i2"
    Integer,           // "i4"
    LargeInt,          // "i8"
    Byte,              // "ui1"
    Word,              // "ui2"
    LongWord,          // "ui4"
    Boolean,           // "boolean"; values are integers 0 / 1
    Float,             // "r8"; values are double
    Single,            // "r4"; values are double rounded to float
    Fixed,             // "fixed": exact decimal (port::Decimal), size = digits, decimals = scale
    FixedFmt,          // "fixedFMT": as Fixed
    Date,              // "date": QDate
    Time,              // "time": QTime
    DateTime,          // "dateTime": QDateTime
    SqlDateTime,       // "SQLdateTime": QDateTime
    SqlDateTimeOffset, // "SQLdateTimeOffset": QDateTime with its offset from UTC
    Memo,              // "bin.hex" SUBTYPE "Text": long text (QString), never cut or trimmed
    WideMemo,          // "bin.hex" SUBTYPE "WideText": long Unicode text (QString)
    Blob,              // "bin.hex" (SUBTYPE "Binary", "Graphics", ...): bytes (QByteArray)
    Bytes,             // "bin.hex" with a WIDTH: fixed-size bytes (QByteArray)
    Nested,            // "nested": a nested dataset; its value is a binary packet (QByteArray)
};

bool isTextType(FieldType type);    // String, WideString, Memo, WideMemo
bool isIntegerType(FieldType type); // ShortInt .. LongWord
bool isBlobType(FieldType type);    // Memo, WideMemo, Blob, Bytes, Nested: never compared in a WHERE

// The values an integer field holds (the whole 64-bit range for the other types).
struct IntegerRange {
    std::int64_t minimum;
    std::int64_t maximum;
};
IntegerRange integerRange(FieldType type);

// A lookup field shows, for the record's values of keyFields, the resultField of the row of
// dataSet whose lookupKeyFields hold the same values. Lookup fields are computed when read;
// they are never stored, written to a packet nor applied to the database.
struct LookupSpec {
    const ClientDataSet* dataSet = nullptr; // not owned; must outlive the field's use
    QStringList keyFields;                  // fields of this dataset
    QStringList lookupKeyFields;            // fields of dataSet
    QString resultField;                    // field of dataSet
};

// One persistent field: the record format of a dataset is its list of FieldDefs.
struct FieldDef {
    QString name{};
    FieldType type = FieldType::String;
    int size = 0;          // width in characters (text), bytes (Bytes), digits (Fixed); 0 = no limit
    int decimals = 0;      // scale of Fixed / FixedFmt
    bool required = false; // posting a record without a value fails ("Field 'X' must have a value")
    bool readOnly = false; // setValue refuses it; loaders and the provider still fill it
    bool hidden = false;
    bool linkField = false;
    QString subtype{}; // packet SUBTYPE as read ("Text", "Binary", "FixedChar", ...), kept on write

    // How the provider writes the field back (applyUpdates).
    bool inKey = false;     // identifies the row in "where key only" mode
    bool inUpdate = true;   // false: the column is read but never written back
    bool inWhere = true;    // false: never part of a WHERE (blobs and memos are left out anyway)
    QString originColumn{}; // database column; empty = name
    // Set by openFromQuery: the table the column was read from (empty for an expression). A
    // column of another table than the one written (a join) is never written back nor used
    // to find the row, whatever the flags above say.
    QString originTable{};

    // Lookup fields are not data fields (see LookupSpec).
    bool lookup = false;
    LookupSpec lookupSpec{};

    QString displayLabel{};           // column title of grids; empty = name
    std::vector<FieldDef> children{}; // fields of a Nested field

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
    bool isDataField() const { return !lookup; }
};

// Convenience constructors for the common cases.
FieldDef stringField(const QString& name, int width, bool required = false);
FieldDef integerField(const QString& name, bool required = false);
FieldDef fixedField(const QString& name, int digits, int decimals, bool required = false);
FieldDef typedField(const QString& name, FieldType type, int size = 0);

// Type names of the packet grammar ("string", "i4", "bin.hex" ...).
QString packetTypeName(FieldType type);

} // namespace data
