#pragma once

// The organ-type and budget-unit law editors: a grid over a chain of TDM edited in place after
// "Alterar" (no edit area), saved together by "Confirmar" and discarded by "Cancela&r". The
// organ-type editor picks the court's organ type with F3, in the edit look only. The grid never
// adds or deletes rows. UI thread only.

#include <functional>
#include <optional>

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include "data/ClientDataSet.h"
#include "registers/FrmRegistro.h"

class QLabel;
class QPushButton;
class QTableView;

namespace core {
class TDM;
}

namespace data {
class DataSetModel;
}

namespace registers {

struct DescritorAlteraGrade {
    QString titulo;
    QString rodape; // the bottom label ("" = none)
    data::ClientDataSet core::TDM::*cadeia = nullptr;
    std::vector<ColunaGrade> colunas;
    QStringList editaveis;
    bool tipoOrgao = false; // F3 picks the court's organ type; cells painted by column colour
};

DescritorAlteraGrade descritorTipoOrgao();
DescritorAlteraGrade descritorUnidOrc();

class FrmAlteraGrade : public QDialog {
public:
    FrmAlteraGrade(core::TDM& dm, DescritorAlteraGrade descritor, QWidget* parent = nullptr);
    ~FrmAlteraGrade() override;

    data::ClientDataSet& cds();
    QTableView* DBGrid1() const { return m_grade; }
    QPushButton* BtnAltera() const { return m_altera; }
    QPushButton* BtnConfirma() const { return m_confirma; }
    QPushButton* BtnFechar() const { return m_fechar; }
    QLabel* LabTecla() const { return m_tecla; }
    bool emEdicao() const;

    void FormShow();
    void BtnAlteraClick();
    bool BtnConfirmaClick();
    void BtnFecharClick();
    // F3 in the grid: the organ-type picker, in the edit look only.
    void localizarTipo();

    // The court's reference folder (organ types), given by the opener.
    QString pastaTribunal;
    // The organ-type picker: the chosen TORG_CODIGO, or nothing (replaceable in tests).
    std::function<std::optional<QString>()> escolherTipo;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void lookNavegacao();
    void abrir();
    // Opened once: as wide as the grid's columns want (within the screen), a good many rows tall.
    void ajustarAoEcra();

    core::TDM& m_dm;
    DescritorAlteraGrade m_d;
    data::DataSetModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QPushButton* m_altera = nullptr;
    QPushButton* m_confirma = nullptr;
    QPushButton* m_fechar = nullptr;
    QLabel* m_tecla = nullptr;
    bool m_ajustado = false;
};

} // namespace registers
