#pragma once

#include <QString>

namespace engine {

// Check digits of the Brazilian taxpayer numbers. The text may be masked or bare; only
// blanks, "-", ".", "/", "_" and digits are accepted beside the digits. A text without any
// digit counts as valid (an untouched input mask); all-equal digits never do. Pure functions;
// the check-digit controls of the forms answer with the same rule.
bool cpfValido(const QString& texto);
bool cnpjValido(const QString& texto);

} // namespace engine
