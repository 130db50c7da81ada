#pragma once

// The older pension registers: benefits and contribution rates granted by law, expenses of the
// regime, insured payroll and origin of resources. One form over five tables, each described by
// its own table of fields, lists and checks; the lists store the whole item text, whose leading
// digits the court files read. UI thread only.

#include <functional>
#include <optional>
#include <utility>

#include "registers/FrmRegistro.h"

namespace registers {

enum class RegistroPrev { Beneficio, Contribuicao, Despesa, Folha, Recurso };

// The register's descriptor (family A over its TDM chain).
DescritorRegistro descritorPrev(RegistroPrev registro);

// The ten pension expense types, in code order ("01-Proventos" ... ).
QStringList tiposDespesaPrev();

class TFrmPrev : public FrmRegistro {
public:
    TFrmPrev(core::TDM& dm, RegistroPrev registro, QWidget* parent = nullptr);

    // The law picker of the benefit and contribution registers: number and year.
    void localizarLei();
    std::function<std::optional<std::pair<QString, QString>>()> escolherLeiPrev;

protected:
    // A list item longer than its column is stored cut: the list shows the whole item again.
    void camposCarregados() override;
};

} // namespace registers
