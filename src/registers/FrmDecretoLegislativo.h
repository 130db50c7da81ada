#pragma once

// The legislative decree register (VUVAD_DECRETO_LEGISLATIVO): the decree by which the chamber
// judged an exercise's accounts, with the chamber's decision relative to the court's opinion and
// the judgement's result (both lists store 1 and 2). UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsDecLeg).
DescritorRegistro descritorDecretoLegislativo();

} // namespace registers
