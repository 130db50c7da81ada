#pragma once

// The annual investment policy register (VUVAD_RPPS_POL): the policy and its revisions, with
// their PDF copies in the NOTAS folder. UI thread only.

#include "registers/pension/FrmPrevidencia.h"

namespace registers {

// Its descriptor (family B over TDM.CDSRPPSPol) and attach step ("PAINV_", document date).
DescritorRegistro descritorRPPSPol();
PassoAnexar anexoRPPSPol();

class TFrmRPPSPol : public FrmPrevidencia {
public:
    explicit TFrmRPPSPol(core::TDM& dm, QWidget* parent = nullptr);
};

} // namespace registers
