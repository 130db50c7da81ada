#pragma once

// The checks of an active-debt write-off (tax and non-tax registers, and the write-off import):
// the required fields, and the law and reason each write-off modality requires or forbids.

#include <optional>

#include <QString>

#include "registers/FrmRegistro.h"

namespace core {
class TDM;
}

namespace registers {

// The write-off as typed.
struct BaixaDigitada {
    QString codInsc; // the inscription's code ("" = no inscription)
    QString modalidade;
    QString principal;
    QString encargos;
    QString dataBaixa; // as the date edit shows it
    QString motivo;
    QString lei;
    QString anoLei;
};

// The first failed check: its message, kind and the field (column) that takes the focus.
using FalhaBaixa = FalhaChecagem;

// The focus name of the inscription's "Incluir" button.
inline const QString kFocoIncluirInscricao = QStringLiteral("BtnIncluirInscricao");

// Modalities 1, 2 and 3 require a law; 1, 2, 3 and 7 require a reason.
bool modalidadeComLei(const QString& modalidade);
bool modalidadeComMotivo(const QString& modalidade);

// The law and reason checks of a modality alone (the law looked up in VUVAD_LEI, bound).
std::optional<FalhaBaixa> checarLeiEMotivo(core::TDM& dm, const QString& modalidade, const QString& lei,
                                           const QString& anoLei, const QString& motivo);

// Every check of a write-off, in order; nothing when it may be saved.
std::optional<FalhaBaixa> checarBaixa(core::TDM& dm, const BaixaDigitada& b);

} // namespace registers
