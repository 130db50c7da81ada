#pragma once

// The investment documents register (VUVAD_INVEST_DOC): the documents of an investment, with
// their PDF copies in the NOTAS folder. UI thread only.

#include "registers/pension/FrmPrevidencia.h"

namespace registers {

// Its descriptor (family B over TDM.CDSInvestDoc) and attach step ("INVDOC_", document date).
DescritorRegistro descritorRPPSInvestDoc();
PassoAnexar anexoRPPSInvestDoc();

class TFrmRPPSInvestDoc : public FrmPrevidencia {
public:
    explicit TFrmRPPSInvestDoc(core::TDM& dm, QWidget* parent = nullptr);

protected:
    // The document types from "TIPO_DOCUMENTO_DIVERSO.XML" (the two built-in types when the file
    // cannot be read).
    void preparar() override;
};

} // namespace registers
