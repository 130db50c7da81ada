#pragma once

#include <QStringView>

namespace controls {

// Check-digit tests of the Brazilian taxpayer numbers. Accepted characters: digits and the
// separators blank, "-", ".", "/" and "_" anywhere; a text without any digit is valid (an
// empty field or an untouched mask); otherwise the exact digit count, not all digits equal,
// and both check digits right.
bool cpfValid(QStringView text);
bool cnpjValid(QStringView text);

} // namespace controls
