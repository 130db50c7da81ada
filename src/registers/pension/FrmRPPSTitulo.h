#pragma once

// The public-bond register (VUVAD_RPPS_TITULO): one row per purchase of a public bond by the
// pension fund, identified by the APR number that authorised it; the parent of the bond
// custodians, documents and movements. UI thread only.

#include <vector>

#include "registers/FrmRegistro.h"
#include "registers/pension/FamiliaPrevidencia.h"

namespace registers {

// Its descriptor (family B over TDM.cdsRPPSTitulo).
DescritorRegistro descritorRPPSTitulo();

// The bond lookup of the child registers ("Pesquisar Título Público "): the label shows the
// bond's number, " - " and its type name.
Consulta consultaTitulo(const QString& campo);

// The ways of carrying out an operation (stored as their leading number).
QStringList formasOperacao();

// The type-name refresh: every bond of a listed type takes the type's description, by one bound
// update per type and previous name. Errors are not reported.
void atualizarNomesTitulo(core::TDM& dm, const std::vector<ItemCodigo>& tipos);

class TFrmRPPSTitulo : public FrmRegistro {
public:
    explicit TFrmRPPSTitulo(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left the year: the entity check of the entity field.
    void saidaAno();
    // The focus left the APR number: the zero fill of five places, a slash and four.
    void saidaNumero();
    // The focus left an interest field: blank becomes "0,00".
    void saidaJuros(const QString& coluna);

protected:
    // The type list from "TIPO_TITULO_PUBLICO.XML" and the type-name refresh.
    void preparar() override;
};

} // namespace registers
