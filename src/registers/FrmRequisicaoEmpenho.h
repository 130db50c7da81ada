#pragma once

// The requisition-to-commitment link: a requisition chosen in the list (double click) takes the
// year, number and key of the commitment that paid for it, typed or picked, and "Confirmar"
// writes them to that requisition's row of REQUI; a link the database refuses is not kept for a
// later save. Every value reaches the database bound. UI thread only.

#include <functional>
#include <optional>

#include <QDialog>
#include <QString>

#include "data/ClientDataSet.h"
#include "db/Value.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace core {
class TDM;
}

namespace data {
class DataSetModel;
}

namespace registers {

// The commitments the picker lists for an entity: ordinary, global and estimated ones, or of an
// allocation beginning with 8, by year and number.
inline constexpr QStringView kSqlEmpenhosRequisicao =
    u"SELECT PKEMP,NEMPG,EXTRACT(YEAR FROM DESPES.DATAE) AS ANOEMPENHO FROM DESPES INNER JOIN DESDIS ON "
    u"DESDIS.FICHA = DESPES.FICHA WHERE DESDIS.EMPRESA = ? AND ((DESPES.TPEM IN ('OR','GL','ES')) or "
    u"(SUBSTRING(DESPES.ficha FROM 1 FOR 1) = '8' )) ORDER BY 3,2";

struct EmpenhoEscolhido {
    QString ano;
    QString numero;
    QString chave;
};

class FrmRequisicaoEmpenho : public QDialog {
public:
    explicit FrmRequisicaoEmpenho(core::TDM& dm, QWidget* parent = nullptr);
    ~FrmRequisicaoEmpenho() override;

    data::ClientDataSet& CdsRequi() { return m_requi; }
    QTableView* DBGrid1() const { return m_grade; }
    QLineEdit* EdEmpresa() const { return m_empresa; }
    QLineEdit* EdRequi() const { return m_requisicao; }
    QLineEdit* EdDtLan() const { return m_data; }
    QLineEdit* EdAnoEmp() const { return m_ano; }
    QLineEdit* EdNemPg() const { return m_numero; }
    QLineEdit* EdPkEmp() const { return m_chave; }
    QLineEdit* EdEnt() const { return m_ent; }
    QLineEdit* EdReq() const { return m_req; }
    QPushButton* BtnConfirma() const { return m_confirma; }
    // The edit that took the focus last.
    QWidget* focado() const { return m_focado; }

    void FormShow();
    // Double click: the grid's current requisition is the one chosen.
    void DBGrid1DblClick();
    void btPesquisarClick();
    void locEmpenhoClick();
    void EdNemPgExit();
    bool BtnConfirmaClick();

    // The commitment picker for an entity (replaceable in tests).
    std::function<std::optional<EmpenhoEscolhido>(int entidade)> escolherEmpenho;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focar(QWidget* w);

    core::TDM& m_dm;
    data::ClientDataSet m_requi;
    data::DataSetModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QLineEdit* m_empresa = nullptr;
    QLineEdit* m_requisicao = nullptr;
    QLineEdit* m_data = nullptr;
    QLineEdit* m_ano = nullptr;
    QLineEdit* m_numero = nullptr;
    QLineEdit* m_chave = nullptr;
    QLineEdit* m_ent = nullptr;
    QLineEdit* m_req = nullptr;
    QPushButton* m_confirma = nullptr;
    QWidget* m_focado = nullptr;
    // The chosen requisition, found again by these values when confirming.
    std::vector<db::Value> m_escolhida;
};

} // namespace registers
