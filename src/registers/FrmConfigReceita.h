#pragma once

// The revenue configuration: four columns of the accounting product's revenue tables edited
// on four tabs, each over a chain of its own on the main connection: the court code of the
// budget's deduction lines (RECORC_DEDUCOES.COD_TCE), the court code an invalid or local
// revenue code is reported under (RECTAB.CODRE_ORIGEM), the collection a negative collection
// annuls (RECEIT.NLANC_ANULA) and the court discount type of a budget revenue line
// (RECDIS.TIPO_DESC_MT). "Confirmar" applies the four in one transaction: all or none. When
// the database refuses a change, every dataset keeps its pending changes, so nothing the user
// typed is lost and the save can be tried again. UI thread only.

#include <functional>
#include <optional>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "data/ClientDataSet.h"
#include "db/Value.h"

class QLabel;
class QTabWidget;
class QTableView;

namespace core {
class TDM;
}

namespace data {
class DataSetModel;
}

namespace registers {

// The court's discount types of the pick list ("01-Salário Família" ...); the column keeps
// the item's first two characters.
const QStringList& tiposDesconto();

class TFrmConfigReceita : public QDialog {
public:
    TFrmConfigReceita(core::TDM& dm, QWidget* parent = nullptr);
    ~TFrmConfigReceita() override;

    // The court reference folder (the revenue search's table).
    QString pastaTribunal;
    // The court revenue search, with its prefilled text: the chosen ESPRC_CODIGO, or nothing.
    std::function<std::optional<QString>(const QString& prefixo)> pesquisarReceitaTCE;
    // The collection search: the chosen NLANC, or nothing.
    std::function<std::optional<db::Value>()> pesquisarArrecadacao;

    // Show: false (after its message) when the budget has no deduction lines; the form closes.
    bool FormShow();
    // The keys of the grids of the first three tabs.
    void teclaF3();
    void teclaF4();
    void teclaDelete();
    // A discount type chosen in the pick list for the current revenue line.
    void escolherTipoDesconto(const QString& item);
    // "Confirmar".
    void confirmar();
    // A title click on a tab's grid.
    void ordenar(int aba, int coluna);

    QTabWidget* Paginas() const { return m_paginas; }
    QLabel* LblAjuda() const { return m_ajuda; }
    data::ClientDataSet& CdsConfigRec() { return m_configRec; }
    data::ClientDataSet& CdsRecTodas() { return m_recTodas; }
    data::ClientDataSet& CdsRecAnu() { return m_recAnu; }
    data::ClientDataSet& CdsTip() { return m_tip; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abrir(data::ClientDataSet& cds, const QString& sql, const QStringList& campos, bool comNome);
    void mostrarAjuda(int aba);
    void recarregar();
    // Once, after the first show: every tab in sight and the grids' columns whole, within the
    // screen, a good many rows tall.
    void ajustarAoEcra();

    core::TDM& m_dm;
    data::ClientDataSet m_nomes; // ClientDataSet1: the revenue names of the lookups
    data::ClientDataSet m_configRec;
    data::ClientDataSet m_recTodas;
    data::ClientDataSet m_recAnu;
    data::ClientDataSet m_tip;
    QTabWidget* m_paginas;
    QLabel* m_ajuda;
    QTableView* m_grades[4] = {};
    data::DataSetModel* m_modelos[4] = {};
};

} // namespace registers
