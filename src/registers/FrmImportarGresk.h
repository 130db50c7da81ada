#pragma once

// The windows of the active-debt write-off import (TFrmImportarGreskTrib and its non-tax twin
// TFrmImportarGreskNaoTrib, the differences as data): the inscription that receives the
// import, the "Baixada" / "Cancelada" search, the marks of the result with their totals and
// "Importar". The rules live in ImportarBaixas.h; this is their window. UI thread only.

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>

#include "data/ClientDataSet.h"
#include "registers/Consultas.h"
#include "registers/ImportarBaixas.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;

namespace core {
class CanalDataSnap;
}

namespace data {
class DataSetModel;
}

namespace registers {

class FrmImportarGresk : public QDialog {
public:
    FrmImportarGresk(core::TDM& dm, const Destino& destino, QWidget* parent = nullptr);
    ~FrmImportarGresk() override;

    // Show: the inscriptions read, both totals zero.
    void FormShow();
    // "Pesquisar": the situation chosen ("Baixada" on the accounting database, "Cancelada" asked
    // of the tax-collection server) fills the result and restarts the totals.
    void pesquisar();
    // A click on a result cell: the "IMPORTAR ?" cell marks or unmarks its row.
    void clicarCelula(int linha, int coluna);
    // A double click on a result row copies its sheet, date and revenue into the filters.
    void duploClique(int linha);
    // "Marcar Opções" / "Desmarcar Opções" for the sheet in "Somente Ficha:".
    void marcarFicha(bool marcar);
    // "Importar": the checks, then one write-off of the marked totals.
    bool importar();
    // The lookup button of "Modalidade".
    void localizarModalidade();

    QLineEdit* edit(const QString& nome) const; // EdDataIni, EdDataFim, EdModalidade, EdMotivo, EdLei,
                                                // EdAnoLei, EdFicha, EdDtMov, EdReceita
    QComboBox* CbSituacao() const { return m_situacao; }
    QTableView* GridInscricoes() const { return m_inscricoes; }
    QTableWidget* GridResultado() const { return m_resultado; }
    QString totalBruto() const;
    QString totalEncargos() const;
    // The widget that took the focus after the last failed check.
    QString focado() const { return m_focado; }

    // The tax-collection server's connection ("Cancelada"); by default the one of the settings.
    std::function<core::CanalDataSnap&()> canal;
    // The court reference folder and the modality picker.
    QString pastaTribunal;
    std::function<std::optional<QString>(const Consulta&)> escolherConsulta;

    data::ClientDataSet cdsVis;

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::ClientDataSet& inscricoes();
    void mostrarResultado();
    void mostrarTotais();
    void focar(const QString& nome);

    core::TDM& m_dm;
    Destino m_destino;
    MarcacaoBaixas m_marcas;
    std::unique_ptr<core::CanalDataSnap> m_canalProprio;
    data::DataSetModel* m_modelo = nullptr;
    QTableView* m_inscricoes = nullptr;
    QTableWidget* m_resultado = nullptr;
    QComboBox* m_situacao = nullptr;
    QLabel* m_bruto = nullptr;
    QLabel* m_encargos = nullptr;
    QString m_focado;
};

} // namespace registers
