#pragma once

// The non-official bank register (VUVAD_BCONOF): which non-official banks an entity uses per
// reference period ("00/" + year the budget, "99/" + year the initial load, else month and year)
// and the law that authorises each, which must be in the laws register. Rows are entered and
// deleted only. UI thread only.

#include <optional>
#include <utility>

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsBco).
DescritorRegistro descritorBcoNOficial();

class FrmBcoNOficial : public FrmRegistro {
public:
    explicit FrmBcoNOficial(core::TDM& dm, QWidget* parent = nullptr);

    // The law picker beside "Lei": number and year.
    void localizarLei();
    std::function<std::optional<std::pair<QString, QString>>()> escolherLeiBanco;
};

} // namespace registers
