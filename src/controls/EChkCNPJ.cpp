/*
 * Implements the CNPJ check by handing the text to the shared tax-id rule.
 */
#include "controls/EChkCNPJ.h"

#include "controls/TaxIdRules.h"

namespace controls {

bool TEvCheckCNPJ::IsValid(QStringView text)
{
    return cnpjValid(text);
}

} // namespace controls
