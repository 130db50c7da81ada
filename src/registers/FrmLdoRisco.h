#pragma once

// The LDO fiscal-risk register (VUVAD_LDORISCO): per contingent liability the law (as typed),
// the court's type of liability (from "TIPO_PASSIVO_CONTINGENTE.XML"), the description, the
// amount and the measures. No field is required. Newest key first. UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsRisco).
DescritorRegistro descritorLdoRisco();

class FrmLdoRisco : public FrmRegistro {
public:
    explicit FrmLdoRisco(core::TDM& dm, QWidget* parent = nullptr);

protected:
    void preparar() override;
};

} // namespace registers
