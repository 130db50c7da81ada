#pragma once

// The data-entry forms of the annex tables (TFrmDigXXIII ... TFrmDigXLII): one family B register
// form over the chain of the annex data module, with a descriptor per annex. What they add to
// the family: the entity picker of family A, ANO set to the exercise year as soon as the month
// check passes, MES written with two digits before the post, no reopen after a good save (the
// insert reads back the key the database gave), the month edit taking digits only and, in XXX,
// the CPF check on leaving its edit. VUVAD_ANX_XLII has no CODIGO: its rows are found by every
// column, the memo included, and a write that would reach more than one row is refused.

#include <QString>
#include <QStringList>

#include "registers/FrmRegistro.h"

namespace core {
class TDM;
}

namespace annexes {

class TdmAnexos;

// The annexes with a data-entry form, in the order of the annex list.
const QStringList& anexosDigitacao();

// The descriptor of the form of an annex ("XXIII").
registers::DescritorRegistro descritorDigitacao(const QString& romano, core::TDM& dm, TdmAnexos& anexos);

class TFrmDig : public registers::FrmRegistro {
public:
    TFrmDig(core::TDM& dm, TdmAnexos& anexos, const QString& romano, QWidget* parent = nullptr);

    const QString& romano() const { return m_romano; }
    // XXX: the CPF edit was left; an invalid CPF is reported and takes the focus back.
    void saidaCPF();

private:
    QString m_romano;
};

} // namespace annexes
