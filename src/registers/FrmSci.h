#pragma once

// The internal-control system register (VUVAD_SCI): per entity and month, whether the system is
// implanted, which power holds its central organ and the law that instituted it (checked by
// number and approval date in the laws register). UI thread only.

#include <optional>
#include <utility>

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsSci).
DescritorRegistro descritorSci();

// A law with that number and approval date ("dd/mm/yyyy") in the laws register, any entity.
bool leiSciExiste(core::TDM& dm, const QString& numero, const QString& data);

class FrmSci : public FrmRegistro {
public:
    explicit FrmSci(core::TDM& dm, QWidget* parent = nullptr);

    // "Implantado" was left: "NÃO" clears and disables the central organ.
    void saidaImplantado();
    // The law picker beside "Lei": number and approval date.
    void localizarLei();
    std::function<std::optional<std::pair<QString, QDate>>()> escolherLeiSci;

protected:
    void preparar() override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace registers
