#pragma once

// The investments register (VUVAD_INVEST): one row per investment of the pension fund per load,
// the parent of the investment documents, movements and previous-year returns. UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

// Its descriptor (family B over TDM.CDSInvest).
DescritorRegistro descritorRPPSInvest();

// The load list of the pension registers: "00", "99", "01" … "12".
QStringList mesesPrevidencia();

class TFrmRPPSInvest : public FrmRegistro {
public:
    explicit TFrmRPPSInvest(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left the investment number: a number with a digit is checked and rewritten.
    void saidaNumero();
};

} // namespace registers
