#pragma once

// The actuarial result register (VUVAD_RPPS_RESULTADO_ATUARIAL): per entity and exercise, the
// result of the exercise and of the two before it, with the names of the actuarial evaluation's
// and technical note's PDF files. UI thread only.

#include <functional>

#include "registers/FrmRegistro.h"

namespace registers {

// Its descriptor (family B over TDM.CDSRPPSAtuarial): no checks of its own, the data set requires
// the entity and the exercise.
DescritorRegistro descritorRPPSAtuarial();

// The name a picked file is kept under: its file name, nothing when longer than the column's 22
// characters.
std::optional<QString> nomeArquivoAtuarial(const QString& caminho);

class TFrmRPPSAtuarial : public FrmRegistro {
public:
    explicit TFrmRPPSAtuarial(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left the reference month: two digits, "00" when empty.
    void saidaMes();
    // A "..." button: the PDF dialog, then the chosen file's name into `coluna`.
    void escolherPdf(const QString& coluna);
    // The step after the dialog (`arquivo` "" = cancelled). True when the name was written.
    bool usarArquivo(const QString& coluna, const QString& arquivo);

    // The PDF file dialog ("" when cancelled).
    std::function<QString()> escolherArquivo;
};

} // namespace registers
