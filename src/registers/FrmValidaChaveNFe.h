#pragma once

// The NF-e access-key checker: the user types or pastes a key, "Validar" runs the key check
// (its reason in an error box) and the result label turns blue or red; any change of the key
// clears it. Writes nothing. UI thread only.

#include <functional>

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace registers {

class TFrmValidaChaveNFe : public QDialog {
public:
    explicit TFrmValidaChaveNFe(QWidget* parent = nullptr);

    // The clock of the emission-year test (today by default).
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    QLineEdit* EdChave() const { return m_chave; }
    QLabel* LblResultado() const { return m_resultado; }
    QPushButton* BtnValidar() const { return m_validar; }

    // "Validar": true when the key passed.
    bool validar();

private:
    QLineEdit* m_chave;
    QLabel* m_resultado;
    QPushButton* m_validar;
};

} // namespace registers
