#pragma once

// The court codes of the document models (MODELO_RTF, kept by the accounting product): the
// bidding models (CONTROLE 'LICITACAO' or none) get their court document type from
// "PROC_LICIT_TIPO_DOCUMENTO.XML" and their publication situation ("1" to "13"); the contract
// models (CONTROLE 'CONTRATO') their type from a fixed list. Only Alterar: models are created
// and deleted in the accounting product. The lists select and store by the code their items
// begin with; "00 ..." or no choice stores null. UI thread only.

#include "registers/FrmRegistro.h"

namespace registers {

// The descriptors (family A over TDM.CdsModelo).
DescritorRegistro descritorParamDocumento();
DescritorRegistro descritorParamDocumentoContrato();

// The fixed list of the contract models.
QStringList tiposDocumentoContrato();

// The models of a family: bidding (true) or contract (false).
bool modeloDaLicitacao(const QString& controle, bool nulo);

class FrmParamDocumento : public FrmRegistro {
public:
    // `contrato`: the contract models' form, else the bidding models'.
    FrmParamDocumento(core::TDM& dm, bool contrato, QWidget* parent = nullptr);
    ~FrmParamDocumento() override;

protected:
    void preparar() override;
    void camposCarregados() override;

private:
    bool m_contrato;
};

} // namespace registers
