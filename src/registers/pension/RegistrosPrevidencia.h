#pragma once

// The pension registers' factories by their manual-entry tree code.

#include <functional>
#include <map>

#include <QString>

class QWidget;

namespace core {
class TDM;
}

namespace registers {

// Adds the factory of every pension register built so far to `r` (each creates its form owned
// by the given window, gives it the court tables' folder, shows it modally and frees it).
void registrosPrevidencia(std::map<QString, std::function<void(QWidget*)>>& r, core::TDM& dm,
                          const std::function<QString()>& pastaTribunal);

} // namespace registers
