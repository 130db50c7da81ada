#pragma once

#include <memory>
#include <optional>

#include <QDate>
#include <QDialog>

#include "data/ClientDataSet.h"
#include "engine/LicitacoesEnvio.h"

namespace Ui {
class TFrmLicitTemp;
}
namespace data {
class DataSetModel;
}
namespace db {
class Connection;
}

class QColor;

namespace engine {

class ModeloLicitacoes;

// The colour a cell of the picker's list is drawn on: light orange for the current (selected
// or focused) cell, money green for the column "Data Geração", the info-tooltip colour for
// every other column. The text is always black.
QColor corCelulaLicit(int coluna, bool destacada);

// The bidding send-date picker: the biddings of one entity, where the user types the date on
// which each goes to the court (column "Data Geração", stored at once in CADLIC.DTENVIO_TCE)
// and picks one, whose date the generation screen takes. Modal; the caller frees it. The
// search text is compared as it is, never pasted into a filter expression. UI thread only.
class TFrmLicitTemp : public QDialog {
public:
    TFrmLicitTemp(db::Connection& conexao, int entidade, QWidget* parent = nullptr);
    ~TFrmLicitTemp() override;

    data::ClientDataSet& CdsLicit() { return m_cdsLicit; }
    data::DataSetModel* modelo() const;
    // The send date of the chosen row; nullopt when there is no row or it has no date.
    std::optional<QDate> dataEscolhida();
    // Number of the current row (1-based, 0 with none) and moving to it.
    int linhaAtual();
    void irParaLinha(int recNo);

    void FormShow();
    void FazSQLFiltro();
    // After a send date was stored in the list: writes it to the bidding, reloads the list
    // and goes back to the same row number.
    void CdsLicitAfterPost(int recNo, const QString& numlic, const QString& empresa, const QDate& data);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CampoPesqChange(const QString& texto);
    void DBGrid1TitleClick(int coluna);

    std::unique_ptr<Ui::TFrmLicitTemp> ui;
    LicitacoesEnvio m_licitacoes;
    int m_entidade;
    data::ClientDataSet m_cdsLicit;
    ModeloLicitacoes* m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace engine
