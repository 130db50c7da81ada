#pragma once

// The pension expense-type classifier: the court's pension expense type (1 to 10) of every
// commitment of the pension-fund entities, kept in DESPES.TIPO_DESPESA_RPPS, typed in the grid
// or filled by "Atualizar Padrão" from the commitment's expense and functional classification.
// A grid-edited register over its own query; only that column is ever written, by the
// commitment's key. UI thread only.

#include <optional>
#include <vector>

#include <QString>

#include "registers/FrmRegistro.h"

class QComboBox;
class QProgressBar;

namespace registers {

// One rule of "Atualizar Padrão": the commitment matches when the field's first characters are
// one of `prefixos` (and, when given, the second field's first characters are `prefixo2`).
struct RegraTipoRpps {
    enum class Campo { Catec, Funcao, Subfuncao };
    Campo campo = Campo::Catec;
    int tamanho = 0;
    std::vector<QString> prefixos{};
    int codigo = 0;
    std::optional<Campo> campo2{};
    int tamanho2 = 0;
    QString prefixo2{};
};

// The rule table in its order: every matching rule writes its code, so a later one wins.
const std::vector<RegraTipoRpps>& regrasTipoRpps();

// The code the rules give a commitment (nothing when no rule matches).
std::optional<int> tipoPadraoRpps(const QString& catec, const QString& funcao, const QString& subfuncao);

// The commitments of the pension-fund entities (TABEMPRESA.TIPO 8), with one bound "?" for the
// entity when `porEntidade`.
QString sqlEmpenhosRpps(bool porEntidade);

// The classifier's descriptor (grid-edited, its own query, written by PKEMP).
DescritorRegistro descritorTipoDespesaRPPS();

class TFrmTipoDespesaRPPS : public FrmRegistro {
public:
    explicit TFrmTipoDespesaRPPS(core::TDM& dm, QWidget* parent = nullptr);

    QComboBox* ComboTipoENT() const { return m_combo; }
    QProgressBar* p1() const { return m_progresso; }

    // Lists the commitments of the chosen entity (all of them when none is chosen).
    void AbreTabela();
    // "Atualizar Padrão": asks, classifies every still empty row by the rules and saves.
    // True when the classification was saved.
    bool BtnAtualizarClick();

protected:
    void preparar() override;

private:
    QComboBox* m_combo = nullptr;
    QProgressBar* m_progresso = nullptr;
    bool m_carregando = false;
};

} // namespace registers
