#pragma once

// The public debt balances register (VUVAD_DIVIDASALDO): one balance per debt and reference
// date, checked before saving. UI thread only.

#include <QString>

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsSaldoDivida).
DescritorRegistro descritorDividaSaldo();

// Another balance of the debt on that date exists. Texts that are no code or no date answer
// false (the required checks refuse them first).
bool saldoJaCadastrado(core::TDM& dm, const QString& divida, const QString& data);

class FrmDividaSaldo : public FrmRegistro {
public:
    explicit FrmDividaSaldo(core::TDM& dm, QWidget* parent = nullptr);
};

} // namespace registers
