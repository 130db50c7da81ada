#pragma once

// The evaluation reports register (VUVAD_RPPS_AVAL): the quarterly and half-yearly evaluation
// reports of the investments, with their PDF copies in the NOTAS folder. UI thread only.

#include <QStringList>

#include "registers/pension/FrmPrevidencia.h"

namespace registers {

// Its descriptor (family B over TDM.CDSRPPSAval) and attach step ("RAINV_", year and month).
DescritorRegistro descritorRPPSAval();
PassoAnexar anexoRPPSAval();

// The reference periods of a period type item: quarters for an item beginning with "1", halves
// otherwise.
QStringList periodosDoTipo(const QString& tipo);

class TFrmRPPSAval : public FrmPrevidencia {
public:
    explicit TFrmRPPSAval(core::TDM& dm, QWidget* parent = nullptr);

    // The period type changed: the reference list rebuilt and the reference cleared (a quarter
    // must not stay under a half-yearly report).
    void mudouTipoPeriodo();
};

} // namespace registers
