#pragma once

// The internal-control plan register (VUVAD_CIPLANO): the share of the plan completed for each
// administrative system, by month ("99" for the initial load).

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsCiPlano).
DescritorRegistro descritorCiPlano();

} // namespace registers
