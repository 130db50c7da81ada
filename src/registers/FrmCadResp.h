#pragma once

// The responsibles register (VUVAD_RESP): one row per person, keyed by the typed matrícula.
// The CPF field is masked when left and checked by the length it shows; a person that an
// activity period names is never deleted. UI thread only.

#include <QString>

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsCadResp).
DescritorRegistro descritorCadResp();

// The "Dependência" box: rows of the named menu still point to the row being deleted.
void avisarDependencia(const QString& menu);

// The CPF/CNPJ check by the length of the masked text: "" when good, else the message.
QString checarCpfResponsavel(const QString& cpfMascarado);

class FrmCadResp : public FrmRegistro {
public:
    explicit FrmCadResp(core::TDM& dm, QWidget* parent = nullptr);

    // The CPF field was left: its text becomes the masked number.
    void saidaCpf();
};

} // namespace registers
