#pragma once

#include <vector>

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

namespace annexes {

class TdmAnexos;

// The options of Anexo XXVI: which kinds of acquisition (origin codes of the asset) to list.
// "Imprimir" builds the filter, prints the annex for the month and the annex form's entity,
// and closes; closing the window prints nothing. UI thread only.
class TFrmAnexoXXVI : public QDialog {
    Q_OBJECT
public:
    // `codEmp` is the annex form's entity, read when "Imprimir" is pressed.
    TFrmAnexoXXVI(TdmAnexos& anexos, const QString& codEmp, QWidget* parent = nullptr);

    QString MesATU;

    // The eleven boxes in their order: C, D, F, P, O, S, U, L, E, M, I.
    QCheckBox* check(char codigo) const;
    QPushButton* btnImprimir() const { return m_btnImprimir; }

    // The filter appended to the annex's statement: the entity (aliases d = PT_CADPATD) and
    // the ticked origins (b = PT_CADPAT); fixed texts and the entity code only.
    QString FiltroSQL() const;
    void btnImprimirClick();

private:
    TdmAnexos& m_anexos;
    const QString& m_codEmp;
    std::vector<std::pair<char, QCheckBox*>> m_checks;
    QPushButton* m_btnImprimir = nullptr;
};

} // namespace annexes
