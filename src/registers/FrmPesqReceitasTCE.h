#pragma once

// The search of the court's revenue codes over "ESPECIFICACAO_RECEITA_2019.xml" of the court
// folder (found whatever its case): the typed text is searched as text in the code or, in
// capitals, in the description, so no character of it can change the search. Only an
// analytic account (with an account type) can be chosen. UI thread only.

#include <QDialog>
#include <QString>

#include "data/ClientDataSet.h"

class QLineEdit;
class QTableView;

namespace data {
class DataSetModel;
}

namespace registers {

class TFrmPesqReceitasTCE : public QDialog {
public:
    explicit TFrmPesqReceitasTCE(QString pastaTribunal, QWidget* parent = nullptr);
    ~TFrmPesqReceitasTCE() override;

    // The search edit's first text (put there on show, searched only on "Pesquisar").
    QString prefixo;

    // Opens the court table ordered by code; false (after its message) when it cannot be read.
    bool FormShow();
    // "Pesquisar": the rows whose code holds the text or whose description holds it in
    // capitals; all rows without text.
    void pesquisar();
    // Enter or double click: true (and the dialog accepted) for an analytic account.
    bool transferir();

    data::ClientDataSet& CdsReceitas() { return m_cds; }
    QLineEdit* EdLocalizar() const { return m_localizar; }
    QTableView* Grade() const { return m_grade; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool carregar();

    QString m_pasta;
    data::ClientDataSet m_cds;
    data::DataSetModel* m_modelo = nullptr;
    QLineEdit* m_localizar;
    QTableView* m_grade;
};

} // namespace registers
