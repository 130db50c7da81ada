#pragma once

// The yearly pension registers: administrative expenses, portfolio return and contributions due
// and paid, one row per entity and exercise; every save stamps EXERCICIO with the exercise of the
// open database. Plain register frames over their descriptors. UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

DescritorRegistro descritorRPPSAdm();    // TFrmRPPSAdm over TDM.CDSRPPSAdm
DescritorRegistro descritorRPPSRentab(); // TFrmRPPSRentab over TDM.CDSRPPSRentab
DescritorRegistro descritorRPPSDevido(); // TFrmRPPSDevido over TDM.CDSRPPSDevido
DescritorRegistro descritorRPPSPago();   // TFrmRPPSPago over TDM.CDSRPPSPago

} // namespace registers
