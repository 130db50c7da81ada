#pragma once

// The active-debt registers (tax and non-tax; the twin's differences are data): the
// inscription section's descriptor. The write-off section checks through BaixaDividaAtiva.h.
// UI thread only.

#include "registers/FrmRegistro.h"
#include "registers/ImportarBaixas.h"

namespace registers {

// The inscription section of the tax (VUVAD_INSCDIVTRIB) or non-tax (VUVAD_INSCDIVNTRIB) register.
DescritorRegistro descritorInscricaoDivida(const Destino& destino);

} // namespace registers
