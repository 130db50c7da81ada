#pragma once

// The category editor of carried-over commitments: for each commitment of an earlier exercise
// still in the current database, the replacement economic category (CATEC_ANT2) and the unit and
// programme of its exercise; "Zerar Sub Elementos" fills the replacement of the sub-element 99
// that the current chart no longer has. Rows are written by their key PKEMP.

#include <functional>

#include "registers/FrmEditorColunas.h"

class QComboBox;
class QProgressBar;

namespace registers {

DescritorEditor descritorCatecRestos();

// The list statement and its values for an entity item ("0001 - ..."; blank: every entity).
std::pair<QString, std::vector<db::Value>> consultaCatecRestos(const QString& entidade);

// The replacement of a category whose sub-element 99 belongs to the elements 05, 30, 32, 36, 39,
// 52 or 92: its first ten characters and "00"; empty when the rule does not apply (another
// element or sub-element, or a replacement already ending in 00).
QString categoriaZerada(const QString& categoria, const QString& substituta);

// Applies the rule to every row of a list with CATEC_ANT and CATEC_ANT2 (edits posted, nothing
// saved); `avanco` is told after each row. Answers the rows changed.
int zerarSubElementos(data::ClientDataSet& cds, const std::function<void(int)>& avanco = {});

class FrmCatecRestos : public FrmEditorColunas {
public:
    explicit FrmCatecRestos(core::TDM& dm, QWidget* parent = nullptr);

    QComboBox* ComboTipoENT() const { return m_entidade; }
    QProgressBar* p1() const { return m_progresso; }
    QPushButton* BtnZerar() const { return m_zerar; }
    // "Zerar Sub Elementos", after its question.
    void BtnZerarClick();

protected:
    void preparar() override;

private:
    QComboBox* m_entidade = nullptr;
    QProgressBar* m_progresso = nullptr;
    QPushButton* m_zerar = nullptr;
    bool m_carregado = false;
};

} // namespace registers
