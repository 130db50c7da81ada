#pragma once

#include <vector>

#include <QString>

#include "db/Value.h"

namespace db {

// A part of a WHERE clause and the values it binds, in order.
struct Condition {
    QString sql;
    std::vector<Value> values;
};

// "column contains text": "<column> LIKE CAST(? AS VARCHAR(<width>))" bound to "%text%". A text
// whose pattern is wider than `width` cannot be bound (the engine refuses it with "arithmetic
// exception, numeric overflow, or string truncation"), and no value at most that wide contains
// it: the condition is then "1 = 0", which holds for no row and binds nothing.
Condition containsText(const QString& column, const QString& text, int width);

} // namespace db
