#pragma once

// The search of the exercise's positive collections on budget revenue lines (by amount and
// date), from which the revenue configuration takes the entry an annulment or discount
// annuls. UI thread only.

#include <QDialog>

#include "data/ClientDataSet.h"
#include "db/Value.h"

class QTableView;

namespace core {
class TDM;
}

namespace data {
class DataSetModel;
}

namespace registers {

class TFrmPesqArrecadacao : public QDialog {
public:
    explicit TFrmPesqArrecadacao(core::TDM& dm, QWidget* parent = nullptr);
    ~TFrmPesqArrecadacao() override;

    void FormShow();
    // Enter or double click: the current collection chosen and the dialog accepted.
    void escolher();
    // The chosen collection's NLANC (no value before a choice).
    const db::Value& escolhido() const { return m_escolhido; }

    data::ClientDataSet& CdsArrecadacao() { return m_cds; }
    QTableView* Grade() const { return m_grade; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    core::TDM& m_dm;
    data::ClientDataSet m_cds;
    data::DataSetModel* m_modelo = nullptr;
    QTableView* m_grade;
    db::Value m_escolhido;
};

} // namespace registers
