#pragma once

// The miscellaneous documents register (VUVAD_DOCDIVERSOS): documents that go with a load of
// court files without being written by a layout. The generator inserts most rows; this form
// views and corrects them. A new row's key is the highest one plus one. The document type, the
// type of publication place and the type of publication are lists that select and store by
// the code their items begin with. UI thread only.

#include <optional>
#include <utility>

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsDocDiv).
DescritorRegistro descritorDocumentosDiversos();

// The key of a new row: the highest CODIGO plus one (1 on an empty table).
qint64 proximoCodigoDocumento(core::TDM& dm);

// The period rules of a document type (the item's first three digits): the message of a period
// type that does not fit, else of a period number that does not fit; empty when both fit.
QString erroTipoPeriodo(const QString& tipoDocumento, const QString& tipoPeriodo);
QString erroNumeroPeriodo(const QString& tipoDocumento, const QString& tipoPeriodo,
                          const QString& numeroPeriodo);

// The month help beside "Mês".
QString ajudaMesDocumento();

class FrmDocumentosDiversos : public FrmRegistro {
public:
    explicit FrmDocumentosDiversos(core::TDM& dm, QWidget* parent = nullptr);

    // "Incluir": the information box on manual rows, then the frame's Incluir.
    void incluirDocumento();
    // The label "  ?  " beside "Mês": the help of the month codes as a plain message.
    void ajudaMes();

protected:
    void preparar() override;
    void camposCarregados() override;

private:
    // Gazette number and page: enabled for the publication types 1 to 4.
    void estadoPublicacao();
    // "Data Tempestivo": enabled for "CARGA DE ENVIO IMEDIATO" only.
    void estadoTempestivo();
};

} // namespace registers
