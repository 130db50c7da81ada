/*
 * Implements the CPF check by handing the text to the shared tax-id rule.
 */
#include "controls/EChkCPF.h"

#include "controls/TaxIdRules.h"

namespace controls {

bool TEvCheckCPF::IsValid(QStringView text)
{
    return cpfValid(text);
}

} // namespace controls
