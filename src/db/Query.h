#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "db/Value.h"

namespace db {

class Transaction;

enum class FieldType {
    SmallInt, // SMALLINT
    Integer,  // INTEGER
    BigInt,   // BIGINT
    Decimal,  // NUMERIC/DECIMAL (scale > 0, or declared so), read as port::Decimal
    Float,    // FLOAT, DOUBLE PRECISION
    Char,     // CHAR(n)
    VarChar,  // VARCHAR(n)
    Date,
    Time,
    Timestamp,
    Memo, // BLOB SUB_TYPE TEXT, read as text
    Blob, // other blobs, read as bytes
    Boolean,
};

struct ColumnInfo {
    QString name;     // alias, or field name when there is no alias
    QString relation; // table, when the column comes straight from one
    QString field;    // the table's column name
    FieldType type = FieldType::VarChar;
    int size = 0;  // characters for text, bytes otherwise
    int scale = 0; // decimals of NUMERIC/DECIMAL
    bool nullable = true;
    // A text in a Unicode character set, or a text memo read in one (a database made in UTF8): it
    // may hold characters that Windows-1252 lacks.
    bool unicode = false;
};

// A prepared statement inside a transaction. Parameters are "?" placeholders bound by
// position (0-based); nothing is ever pasted into the SQL text. Text parameters and columns
// are converted here, from and to their character set as the engine describes them (UTF8 on a
// Unicode connection, else WIN1252). Throws db::DbError.
class Query {
public:
    Query(Transaction& transaction, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& sql() const;
    // The engine's access plan of the prepared statement ("PLAN (A NATURAL)"); empty when the
    // statement has none.
    QString plan() const;
    int parameterCount() const;
    void bind(int index, const Value& value);
    void bindNull(int index);
    void clearBindings();

    // Runs the statement. For a SELECT (or a selectable procedure) opens the cursor; next()
    // then moves to each row.
    void execute();
    [[nodiscard]] bool next();
    // Rows changed by the last INSERT/UPDATE/DELETE.
    long rowsAffected() const;

    const std::vector<ColumnInfo>& columns() const;
    int columnIndex(const QString& name) const; // case-insensitive; -1 when absent
    Value value(int column) const;
    Value value(const QString& name) const; // throws DbError when the column does not exist
    // The same value for a reader that keeps it (no copy shared with the row's cache): a later
    // value() of this column reads it again.
    Value takeValue(int column);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace db
