#pragma once

// The extra-budget accounts of annex VII: per entity, which accounts (9000 to 9999) hold the
// servants' contributions of each group ("1-Educação" .. "4-Demais Segurados"). "Confirmar"
// adds one row to VUVAD_ANX_VII_CONFIG; rows are neither changed nor removed here. Entity and
// account reach the database only as bound parameters. UI thread only.

#include <functional>
#include <optional>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace core {
class TDM;
class TFrmPesquisar;
} // namespace core

namespace annexes {

class TFrmDigVIIConfig : public QDialog {
public:
    explicit TFrmDigVIIConfig(core::TDM& dm, QWidget* parent = nullptr);
    ~TFrmDigVIIConfig() override;

    void FormShow();
    void EdEntidadeExit();
    void LocEntidadeClick();
    void EdExtraExit();
    void LocExtraClick();
    void gradeDuploClique(int linha);
    bool confirmar();

    QLineEdit* EdEntidade() const { return m_entidade; }
    QLabel* LbEntidade() const { return m_nomeEntidade; }
    QLineEdit* EdExtra() const { return m_extra; }
    QLabel* LbExtra() const { return m_nomeExtra; }
    QComboBox* CbTipo() const { return m_tipo; }
    QTableWidget* grade() const { return m_grade; }

    // The entity picker (code; nothing when cancelled) and how the account search dialog
    // ("Pesquisar Ficha Extra", the entity's accounts 9000 to 9999) is shown: true on OK with
    // the chosen row current (modally by default). Tests replace them.
    std::function<std::optional<QString>()> escolherEntidade;
    std::function<bool(core::TFrmPesquisar&)> mostrarPesquisa;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abrir();

    core::TDM& m_dm;
    QLineEdit* m_entidade = nullptr;
    QLabel* m_nomeEntidade = nullptr;
    QLineEdit* m_extra = nullptr;
    QLabel* m_nomeExtra = nullptr;
    QComboBox* m_tipo = nullptr;
    QTableWidget* m_grade = nullptr;
};

} // namespace annexes
