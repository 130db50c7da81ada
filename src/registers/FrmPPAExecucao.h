#pragma once

// The PPA execution percentages of an entity's plan actions for one four-month period
// ("04", "08", "12"): computed from the liquidations up to the period's last day, corrected by
// the user and kept in "PPAExecucao.XML" in the year's data folder, one file for every entity
// and period, which the monthly load's PPA_EXECUCAO writer reads. The form keeps no table in
// the database. The file has no lock: users sharing the data folder overwrite each other's
// saves. Every save goes through the atomic packet writer, so a failed save keeps the old
// file (and says so) and the rows stay in memory. UI thread only.

#include <functional>
#include <optional>
#include <vector>

#include <QDate>
#include <QDialog>
#include <QString>

#include "data/ClientDataSet.h"
#include "port/Decimal.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace core {
class TDM;
}

namespace data {
class DataSetModel;
}

namespace registers {

// The eleven fields of the file, in order.
std::vector<data::FieldDef> camposPPAExecucao();

// The compute statement: the plan's actions of one entity with their targets for the exercise
// and the liquidations up to the cut-off. Parameters: the cut-off date, the entity (as text),
// the cut-off date again.
QString sqlCalculoPPAExecucao();

// The executed share of the financial target in percent: 0 without a positive target.
double percentualFinanceiro(const port::Decimal& executado, const port::Decimal& valorPPA);

class TFrmPPAExecucao : public QDialog {
public:
    TFrmPPAExecucao(core::TDM& dm, QWidget* parent = nullptr);
    ~TFrmPPAExecucao() override;

    // The entity picker: the chosen code, or nothing when cancelled.
    std::function<std::optional<QString>()> escolherEntidade;

    // The file's path in the year's data folder.
    QString arquivo() const;
    data::ClientDataSet& CdsPPA() { return m_cds; }

    QLineEdit* EdEntidade() const { return m_entidade; }
    QComboBox* CbPeriodo() const { return m_periodo; }
    QCheckBox* CkRefazer() const { return m_refazer; }
    QPushButton* BtnFechar() const { return m_fechar; }
    QTableView* Grade() const { return m_grade; }
    // An edit of the edit area by its field ("PPAEX_PercMetaFisica" ...).
    QLineEdit* campo(const QString& nome) const;
    bool emEdicao() const { return m_edicao; }

    // --- the handlers ---
    void FormShow();
    void saidaEntidade();
    void localizarEntidade();
    // The period list's choice (index into its items).
    void mudarPeriodo(int indice);
    void alterar();
    void confirmar();
    void excluir();
    void fechar();
    void ordenar(int coluna);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recriar();
    void criarArquivo();
    bool gravarArquivo();
    bool carregarArquivo();
    void filtrar();
    void calcular(const QString& periodo, const QDate& corte);
    void rotular();
    void carregarCampos();
    // The text a field shows for the current row's value.
    QString textoMostrado(std::size_t campo) const;
    void recarregarGrade();
    void aparencia(bool edicao);
    void travar();

    core::TDM& m_dm;
    data::ClientDataSet m_cds;
    data::DataSetModel* m_modelo = nullptr;
    QLineEdit* m_entidade;
    QPushButton* m_locEmpresa;
    QComboBox* m_periodo;
    QPushButton* m_alterar;
    QCheckBox* m_refazer;
    QPushButton* m_excluir;
    QTableView* m_grade;
    QPushButton* m_confirmar;
    QPushButton* m_fechar;
    std::vector<std::pair<QString, QLineEdit*>> m_campos;
    bool m_edicao = false;
    QString m_filtroEntidade;
    QString m_filtroPeriodo;
};

} // namespace registers
