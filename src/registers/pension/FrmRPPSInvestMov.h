#pragma once

// The investment movements register (VUVAD_INVEST_MOV): balances, applications, redemptions and
// appreciations of an investment, with the quota texts the court receives. UI thread only.

#include "registers/pension/FrmPrevidencia.h"

namespace registers {

// Its descriptor (family B over TDM.CDSInvestMov; its save applies without an error limit).
DescritorRegistro descritorRPPSInvestMov();

class TFrmRPPSInvestMov : public FrmPrevidencia {
public:
    explicit TFrmRPPSInvestMov(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left the authorisation number: a number with a digit is checked and rewritten.
    void saidaAutorizacao();
    // The focus left a quota field: its text rewritten with ten decimals.
    void saidaCota(const QString& coluna);
};

} // namespace registers
