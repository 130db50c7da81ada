#pragma once

// The write-off type mapping: the accounting product's write-off kinds in use, each with the
// court's modality code (PT_CADBAI.CODIGO_TCE_BAI), typed or picked with F2 from the court's
// modality lists; a strip below the grid describes the current code from the table-definitions
// file "TCEPR_TIPO_BAIXA_BENS.XML". Saved by "&Salvar", discarded by "&Voltar". UI thread only.

#include <functional>
#include <optional>

#include <QDialog>
#include <QString>

#include "data/ClientDataSet.h"

class QLabel;
class QTableView;

namespace core {
class TDM;
}

namespace data {
class DataSetModel;
}

namespace registers {

class FrmRelacionarBaixa : public QDialog {
public:
    explicit FrmRelacionarBaixa(core::TDM& dm, QWidget* parent = nullptr);
    ~FrmRelacionarBaixa() override;

    data::ClientDataSet& cdsBAI() { return m_bai; }
    data::ClientDataSet& cdsXML() { return m_xml; }
    QTableView* DBGrid1() const { return m_grade; }
    QLabel* lblTitulo2() const { return m_descricao; }

    void FormShow();
    // The description of the current row's code (after a cell click or a key release).
    void atualizarDescricao();
    // F2: the modality picker; its code goes into the current row.
    void localizarVinculo();
    bool BtnOKClick();       // "&Salvar"
    void BtncancelarClick(); // "&Voltar" and Esc

    // The table-definitions folder holding "TCEPR_TIPO_BAIXA_BENS.XML" (default: the "TD" folder).
    QString pastaDefinicoes;
    // The court's reference folder of the modality tables.
    QString pastaTribunal;
    // The modality picker: the chosen code, or nothing (replaceable in tests). `status` is the
    // current kind's code and description.
    std::function<std::optional<QString>(const QString& status)> escolherModalidade;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    core::TDM& m_dm;
    data::ClientDataSet m_bai;
    data::ClientDataSet m_xml;
    data::DataSetModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QLabel* m_descricao = nullptr;
};

} // namespace registers
