#pragma once

// The pick list of the court's write-off modalities ("LISTA"): movable or immovable assets, each
// from its court table; a double click, Enter or "&OK" chooses the highlighted row's code.

#include <QDialog>
#include <QString>
#include <QStringView>

#include "data/ClientDataSet.h"

class QComboBox;
class QLabel;
class QTableView;

namespace data {
class DataSetModel;
}

namespace registers {

// The court's write-off modality tables of movable and of immovable assets.
inline constexpr QStringView kTabelaBensMoveis = u"MODALIDADE_BAIXA_BENS_MOVEIS.xml";
inline constexpr QStringView kTabelaBensImoveis = u"MODALIDADE_BAIXA_BENS_IMOVEIS.xml";

class FrmListaContas : public QDialog {
public:
    // `pastaTribunal`: the court's reference folder holding the two modality tables.
    explicit FrmListaContas(QString pastaTribunal, QWidget* parent = nullptr);
    ~FrmListaContas() override;

    QLabel* LblTitulo() const { return m_titulo; }
    QLabel* LblStatus() const { return m_status; }
    QComboBox* ComboBens() const { return m_bens; }
    QTableView* DBGrid1() const { return m_grade; }
    data::ClientDataSet& CdsXml() { return m_xml; }

    // Loads the table of the chosen kind ("Móveis" or "Imóveis"). A table missing from the court
    // folder is told and leaves the list empty; one that cannot be read throws data::PacketError.
    void carregar();
    // Copies the highlighted row's code into CODIGO_BAIXA and closes with OK.
    void escolher();

    QString CODIGO_BAIXA;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_pasta;
    data::ClientDataSet m_xml;
    data::DataSetModel* m_modelo = nullptr;
    QLabel* m_titulo = nullptr;
    QLabel* m_status = nullptr;
    QComboBox* m_bens = nullptr;
    QTableView* m_grade = nullptr;
};

} // namespace registers
