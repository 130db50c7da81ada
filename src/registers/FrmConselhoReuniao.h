#pragma once

// The council meetings register (VUVAD_CONSREUNIAO): date, kind, sequential number, time and
// place of each meeting, and its minutes kept in the row ("RCMUNIC_" court names). The council
// field and its summary label work as in the members register. UI thread only.

#include "registers/FrmRegistro.h"

class QLabel;

namespace registers {

// The register's descriptor (family A over TDM.CdsReuniao).
DescritorRegistro descritorConselhoReuniao();

class FrmConselhoReuniao : public FrmRegistro {
public:
    explicit FrmConselhoReuniao(core::TDM& dm, QWidget* parent = nullptr);

    // The attach and view buttons.
    void anexar(const QString& arquivo);
    QString visualizar();
    bool abrirVisualizador = true;

    QLabel* rotuloConselho() const { return m_conselho; }

protected:
    void camposCarregados() override;

private:
    QLabel* m_conselho = nullptr;
    QString m_arquivoEscolhido;
};

} // namespace registers
