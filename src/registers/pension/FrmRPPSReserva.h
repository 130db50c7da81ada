#pragma once

// The constituted reserves register (VUVAD_RPPS_RESERVA): the reserves that fund the pension
// regime, each with its minutes and a PDF copy in the NOTAS folder. UI thread only.

#include "registers/pension/FrmPrevidencia.h"

namespace registers {

// Its descriptor (family B over TDM.cdsrppsReserva) and attach step ("RESC_", reserve year and
// month).
DescritorRegistro descritorRPPSReserva();
PassoAnexar anexoRPPSReserva();

class TFrmRPPSReserva : public FrmPrevidencia {
public:
    explicit TFrmRPPSReserva(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left the minutes number: eleven places before the slash, four after.
    void saidaAta();
};

} // namespace registers
