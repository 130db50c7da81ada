#pragma once

// The responsibles' remuneration register (VUVAD_REMRESP): the subsidy a law fixes for each
// kind of responsible office, by entity and month ("99" for the initial load).

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsRem).
DescritorRegistro descritorRemResp();

} // namespace registers
