#pragma once

// The responsibles' debt balances (VUVAD_RESPDIV): debts a responsible leaves at a date, each
// tied to one activity period by its code.

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsRespDiv).
DescritorRegistro descritorRespDiv();

} // namespace registers
