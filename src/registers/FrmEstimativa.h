#pragma once

// The LRF impact-estimate register (VUVAD_LRF_ESTIMATIVA): per entity, the date, the court's
// type of impact (from "TIPO_IMPACTO_LRF.XML", optional), whether the authorising officer's
// declaration exists ("S"/"N") and the administrative acts. Newest key first. UI thread only.

#include "registers/FrmRegistro.h"

class QCheckBox;

namespace registers {

// The register's descriptor (family A over TDM.CdsEstimativa).
DescritorRegistro descritorEstimativa();

class FrmEstimativa : public FrmRegistro {
public:
    explicit FrmEstimativa(core::TDM& dm, QWidget* parent = nullptr);

    // "Existe declaração do Ordenador": ticked "S", clear "N".
    QCheckBox* declaracao() const;

protected:
    void preparar() override;
};

} // namespace registers
