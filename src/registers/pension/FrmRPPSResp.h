#pragma once

// The investment responsibles register (VUVAD_RPPS_RESP): who manages the pension fund's
// resources per entity, exercise and load, and the certificate they hold, with its PDF copy in
// the NOTAS folder. UI thread only.

#include "registers/pension/FrmPrevidencia.h"

namespace registers {

// Its descriptor (family B over TDM.CDSRPPSResp) and attach step ("RESPINV_", year and month,
// the validity date required).
DescritorRegistro descritorRPPSResp();
PassoAnexar anexoRPPSResp();

class TFrmRPPSResp : public FrmPrevidencia {
public:
    explicit TFrmRPPSResp(core::TDM& dm, QWidget* parent = nullptr);

    // The certificate panel (institution with its search, validity, number, name and the attach
    // button) is usable in the edit look while the answer is "Sim" only.
    void regraCertificado();

protected:
    void camposCarregados() override;
};

} // namespace registers
