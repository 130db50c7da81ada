#pragma once

// The frame of the pension registers: the register frame plus the NOTAS folder kept on show and,
// in the registers that have it, the attach button "..." beside the document name. UI thread only.

#include <functional>
#include <optional>

#include "registers/FrmRegistro.h"
#include "registers/pension/FamiliaPrevidencia.h"

namespace registers {

// The PDF open dialog of the pension registers, starting in `pasta` ("" when cancelled).
QString escolherArquivoPdf(QWidget* dono, const QString& pasta = {});

class FrmPrevidencia : public FrmRegistro {
public:
    // `anexo`: the register's attach step (none: no attach button).
    FrmPrevidencia(core::TDM& dm, DescritorRegistro descritor, std::optional<PassoAnexar> anexo,
                   QWidget* parent = nullptr);

    // The attach button: the file dialog, then the attach step.
    void anexar();
    // The attach step after the dialog (`arquivo` "" = cancelled). True when attached.
    bool anexarArquivo(const QString& arquivo);

    // The NOTAS folder kept on show (with a trailing separator).
    QString pastaNotas;
    // The year's data folder (by default the installation's folder of kind "D").
    std::function<QString()> pastaDados;
    // The PDF file dialog ("" when cancelled).
    std::function<QString()> escolherArquivo;

protected:
    void preparar() override;

private:
    std::optional<PassoAnexar> m_anexo;
};

} // namespace registers
