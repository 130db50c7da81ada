#pragma once

// The inter-municipal consortium register (VUVAD_CONSORCIO): per entity, the municipality code
// of the consortium and the start and end of the participation (both required by the form).
// No node of the manual-entry tree carries its code; the dispatcher opens it for "04.00".
// UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsConsorcio).
DescritorRegistro descritorConsorcio();

class FrmConsorcio : public FrmRegistro {
public:
    explicit FrmConsorcio(core::TDM& dm, QWidget* parent = nullptr);
};

} // namespace registers
