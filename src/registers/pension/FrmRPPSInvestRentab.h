#pragma once

// The previous-year returns register (VUVAD_INVEST_RENTAB): one return percentage per
// investment, keyed by the investment's code. UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

// Its descriptor (family B over TDM.CdsInvestRentab).
DescritorRegistro descritorRPPSInvestRentab();

class TFrmRPPSInvestRentab : public FrmRegistro {
public:
    explicit TFrmRPPSInvestRentab(core::TDM& dm, QWidget* parent = nullptr);
};

} // namespace registers
