#pragma once

#include "db/Value.h"

namespace data {

// Order of two stored values for indexes, locate and filters: no value first, numbers by
// their value whatever their kind, texts by code unit (optionally ignoring case).
int compareValues(const db::Value& a, const db::Value& b, bool caseInsensitive = false);

} // namespace data
