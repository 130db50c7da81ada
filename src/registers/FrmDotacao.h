#pragma once

// The budget-amendment type editor: for one entity and one month of the exercise, the court's
// type of alteration (TIPO_MS) and type of funding resource (TIPO_RECURSO) of each budget
// amendment entry, chosen from their lists (the whole item text is stored, its code first).
// The starting entity and month come from "TCEMSPARAM.INI" in the data folder, which is only read.

#include <QStringList>

#include "registers/FrmEditorColunas.h"

class QComboBox;

namespace registers {

const QStringList& tiposAlteracao();
const QStringList& tiposRecurso();
// "01 - JANEIRO" .. "12 - DEZEMBRO".
const QStringList& mesesDotacao();

DescritorEditor descritorDotacao();

// The list statement and its values for an entity item ("0001 - ...") and a month item ("03 - MARÇO");
// a blank month drops both conditions. `ano` is the exercise year.
std::pair<QString, std::vector<db::Value>> consultaDotacao(const QString& entidade, const QString& mes,
                                                           int ano);

class FrmDotacao : public FrmEditorColunas {
public:
    explicit FrmDotacao(core::TDM& dm, QWidget* parent = nullptr);

    QComboBox* ComboTipoENT() const { return m_entidade; }
    QComboBox* ComboMes() const { return m_mes; }
    // The settings file (default: "TCEMSPARAM.INI" in the data folder).
    QString arquivoParametros;

protected:
    void preparar() override;

private:
    QComboBox* m_entidade = nullptr;
    QComboBox* m_mes = nullptr;
    bool m_carregado = false;
};

} // namespace registers
