#pragma once

// The internal-control norms register (VUVAD_CINORMAS): the norms issued for each administrative
// system of the entity, with their subject and reference date.

#include "registers/FrmRegistro.h"

namespace registers {

// The administrative-system lookup of the norms and plan registers.
Consulta consultaSistemaAdministrativo();

// The register's descriptor (family A over TDM.CdsCiNormas).
DescritorRegistro descritorCiNormas();

} // namespace registers
