#pragma once

// The public debt register (VUVAD_DIVIDAPUBLICA): a family A register whose debt type makes
// fields required, enabled or cleared, with the contract-or-title choice. UI thread only.

#include <QString>

#include "registers/FrmRegistro.h"

namespace registers {

// The type groups: the fields a debt type governs.
enum class GrupoTipo { Documento, Credor, Banco };

// The type, padded with zeros to two characters, is one of the group's codes ('1' counts as '01').
bool tipoNoGrupo(const QString& tipo, GrupoTipo grupo);
// The type without blanks is exactly `codigo` ('11' court-ordered payment, '99' other type).
bool tipoIgual(const QString& tipo, const char* codigo);

// The register's descriptor (family A over TDM.CdsDividaPublica).
DescritorRegistro descritorDividaPublica();

class FrmDividaPublica : public FrmRegistro {
public:
    explicit FrmDividaPublica(core::TDM& dm, QWidget* parent = nullptr);

    // The focus left "Tipo Dívida": its lookup, then the type rules.
    void saidaTipo();
    // The type rules alone: enables, locks and clears the fields the type governs.
    void regrasTipo();
    // The contract-or-title choice changed.
    void regraContratoTitulo();
    // Enables or locks a field with its lookup button (locked ones in the button-face colour),
    // clearing a locked one when asked.
    void habilitar(const QString& coluna, bool sim, bool limpar);
};

} // namespace registers
