#pragma once

// The amortisation plan registers: the plans that amortise the regime's actuarial deficit
// (VUVAD_RPPS_PLANO_AMORT), identified by entity and law, and their years
// (VUVAD_RPPS_PLANO_AMORT_DET), which carry their plan's entity. UI thread only.

#include <functional>
#include <optional>
#include <utility>

#include "registers/FrmRegistro.h"

namespace registers {

// Descriptors (family B over TDM.CDSRPPSAmort and TDM.CDSRPPSAmortDet).
DescritorRegistro descritorRPPSAmort();
DescritorRegistro descritorRPPSAmortDetalhe();

class TFrmRPPSAmort : public FrmRegistro {
public:
    explicit TFrmRPPSAmort(core::TDM& dm, QWidget* parent = nullptr);
};

class TFrmRPPSAmortDetalhe : public FrmRegistro {
public:
    explicit TFrmRPPSAmortDetalhe(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left the law field: a law of exactly one plan gives the detail that plan's
    // entity; a law of no plan or of several opens the plan search.
    void saidaLei();
    // The plan search: the chosen plan's entity and law into the detail.
    void localizarPlano();

    // The plan search dialog: the chosen (entity, law), nothing when cancelled.
    std::function<std::optional<std::pair<QString, QString>>()> escolherPlano;
};

} // namespace registers
