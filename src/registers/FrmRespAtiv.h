#pragma once

// The responsibles' activity periods (VUVAD_RESPATIV): the person, the kind of responsibility
// under the court's list, start / end / continues, the organ, whether the person authorises
// expenses and the scanned act. The labels beside person, type and organ follow the current
// row; the court's type list is read once per show. UI thread only.

#include <QString>

#include "data/ClientDataSet.h"
#include "registers/FrmRegistro.h"

class QLabel;

namespace registers {

// The register's descriptor (family A over TDM.CdsRespAtiv).
DescritorRegistro descritorRespAtiv();

// The act's court name: "RESPPA_" + year and month of the "dd/mm/yyyy" date + "_00000.PDF".
QString nomeAtoResponsavel(const QString& dataRef);

class FrmRespAtiv : public FrmRegistro {
public:
    explicit FrmRespAtiv(core::TDM& dm, QWidget* parent = nullptr);

    // The attach and view buttons.
    void anexar(const QString& arquivo);
    QString visualizar();
    // Tests view without the viewer window.
    bool abrirVisualizador = true;

    QLabel* rotuloNome() const { return m_nome; }
    QLabel* rotuloTipo() const { return m_tipo; }
    QLabel* rotuloOrgao() const { return m_orgao; }

protected:
    void preparar() override;
    void camposCarregados() override;

private:
    void mostrarRotulos();

    QLabel* m_nome = nullptr;
    QLabel* m_tipo = nullptr;
    QLabel* m_orgao = nullptr;
    data::ClientDataSet m_tipos; // TIPO_RESPONSAVEL.XML, read on show
    QString m_arquivoEscolhido;
};

} // namespace registers
