#pragma once

// The bond movement register (VUVAD_RPPS_TITULO_MOV): balances, sales, redemptions and
// revaluations of a public bond, each with its APR number and trade note. UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

// Its descriptor (family B over TDM.cdsRPPSTitulo_Mov). The APR number has no check of the
// form: the data set requires it.
DescritorRegistro descritorRPPSTituloMov();

class TFrmRPPSTitulo_Mov : public FrmRegistro {
public:
    explicit TFrmRPPSTitulo_Mov(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left the APR number: the zero fill of five places, a slash and four.
    void saidaNumero();
};

} // namespace registers
