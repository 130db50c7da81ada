#pragma once

// The registers attached to a public bond: its custodian institutions
// (VUVAD_RPPS_TITULO_CUSTO) and its documents (VUVAD_RPPS_TITULO_DOC), each with its PDF copied
// into NOTAS. UI thread only.

#include "registers/pension/FrmPrevidencia.h"

namespace registers {

// Descriptors (family B over TDM.CdsRPPSTitulo_Custodiante and TDM.cdsRPPSTitulo_Doc) and attach
// steps ("TPUBSCUST_" and "TPUBSDOC_", year and month from the row's fields).
DescritorRegistro descritorRPPSTituloCustodiante();
PassoAnexar anexoRPPSTituloCustodiante();
DescritorRegistro descritorRPPSTituloDoc();
PassoAnexar anexoRPPSTituloDoc();

// The document types a bond document may have: the court's codes 120, 121 and 122.
std::vector<ItemCodigo> tiposDocumentoTitulo(const QString& arquivo);

class TFrmRPPSTitulo_Custodiante : public FrmPrevidencia {
public:
    explicit TFrmRPPSTitulo_Custodiante(core::TDM& dm, QWidget* parent = nullptr);
};

class TFrmRPPSTitulo_Doc : public FrmPrevidencia {
public:
    explicit TFrmRPPSTitulo_Doc(core::TDM& dm, QWidget* parent = nullptr);

protected:
    // The document type list from "TIPO_DOCUMENTO_DIVERSO.XML".
    void preparar() override;
};

} // namespace registers
