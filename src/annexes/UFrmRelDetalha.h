#pragma once

// The options form of the current-account detail: kind of load, entity, month and a range of
// court accounts; "Imprimir" prints and the form stays open until closed.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace core {
class TDM;
}

namespace annexes {

class TdmAnexos;

class TFrmRelDetalha : public QDialog {
    Q_OBJECT
public:
    TFrmRelDetalha(core::TDM& dm, TdmAnexos& anexos, QWidget* parent = nullptr);

    QComboBox* ComboTIPO() const { return m_tipo; }
    QComboBox* cbent() const { return m_entidade; }
    QComboBox* CbMes() const { return m_mes; }
    QLineEdit* EdContaDe() const { return m_contaDe; }
    QLineEdit* EdContaAte() const { return m_contaAte; }

    void FormShow();
    void ComboTIPOChange();
    void EdContaDeExit();
    void EdContaAteExit();
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    core::TDM& m_dm;
    TdmAnexos& m_anexos;
    QComboBox* m_tipo;
    QComboBox* m_entidade;
    QComboBox* m_mes;
    QLineEdit* m_contaDe;
    QLineEdit* m_contaAte;
};

} // namespace annexes
