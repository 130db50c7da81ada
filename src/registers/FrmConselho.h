#pragma once

// The municipal councils register (VUVAD_CONSMUNIC). The program gives a new council its code:
// one above every code the councils, their members and their meetings hold, so rows left by a
// deleted council never pass to a new one. The law must be in the laws register (any entity).
// UI thread only.

#include "data/ClientDataSet.h"
#include "registers/FrmRegistro.h"

class QLabel;

namespace registers {

// The register's descriptor (family A over TDM.CdsConselho).
DescritorRegistro descritorConselho();

// The code of a new council.
qint64 proximoCodigoConselho(core::TDM& dm);

class FrmConselho : public FrmRegistro {
public:
    explicit FrmConselho(core::TDM& dm, QWidget* parent = nullptr);

    // The law picker beside "Lei Número": fills number and year.
    void localizarLei();
    std::function<std::optional<std::pair<QString, QString>>()> escolherLeiConselho;

    QLabel* rotuloTipo() const { return m_tipo; }

protected:
    void preparar() override;
    void camposCarregados() override;

private:
    void mostrarTipo();

    QLabel* m_tipo = nullptr;
    data::ClientDataSet m_tipos; // TIPO_CONSELHO_MUNICIPAL.XML, read on show
};

} // namespace registers
