#pragma once

// The data entry of annexes VII (RPPS) and VIII (RGPS - INSS): one modal form told which annex
// it serves (title, configuration button, fill wording, entity-exit test, VIII's exit of
// DE_VALOR4). Month, entity, four tabs of eight values and the grid of the table's rows; the
// closing balances follow the values on exit, the opening balances are typed only in January,
// "Confirmar" saves the row and carries the balances of its entity and year through the
// annex form, "Preencher Valores Automaticamente" runs the annex form's fill.
// The rows live in the annex data module's chain (CdsVII or CdsVIII): the grid lists what the
// chain holds (after an annex VII fill, the filled entity's rows only), and saves and
// deletions are applied from it, a refused row rolled back and dropped from the chain.
// Values reach the database only as bound parameters. UI thread only.

#include <functional>
#include <map>
#include <optional>

#include <QDialog>

#include "annexes/AnexosVIIVIII.h"
#include "data/ClientDataSet.h"
#include "port/Decimal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace core {
class TDM;
}

namespace data {
class ClientDataSet;
}

namespace db {
class Transaction;
}

namespace annexes {

class TFrmAnexos;

// Value 4 (1 + 2 - 3) or 8 (5 + 6 - 7) from the three texts of its terms ("2.500,00"), in
// four-decimal fixed point; an empty or unreadable term counts as zero.
port::Decimal saldoDevedor(const QString& anterior, const QString& liquidado, const QString& pago);

class TFrmDigVII : public QDialog {
public:
    TFrmDigVII(core::TDM& dm, TFrmAnexos& anexos, AnexoPrevidencia anexo, QWidget* parent = nullptr);
    ~TFrmDigVII() override;

    AnexoPrevidencia anexo() const { return m_anexo; }

    // --- operations ---
    void FormShow();
    void incluir();
    void alterar();
    void excluir();
    bool confirmar();
    void fechar();
    void BtnPreencheAutoClick();
    void RzBitBtn1Click();
    // Exits: the month, the entity and a value edit (by column, "ED_VALOR1" ...).
    void DBMESExit();
    void DBEdit2Exit();
    void valorExit(const QString& coluna);

    bool emEdicao() const { return m_estado != Estado::Navegacao; }
    QLabel* LTitulo() const { return m_titulo; }
    QLineEdit* DBMES() const { return m_mes; }
    QLineEdit* DBEdit2() const { return m_entidade; }
    QLabel* LABELEMPRESA() const { return m_nomeEmpresa; }
    QLineEdit* valor(const QString& coluna) const { return m_valores.at(coluna); }
    QPushButton* BtnPreencheAuto() const { return m_preenche; }
    QPushButton* RzBitBtn1() const { return m_criterios; }
    QPushButton* RzBitBtn2() const { return m_config; } // nullptr in annex VIII
    QPushButton* BtnIncluir() const { return m_incluir; }
    QPushButton* BtnConfirma() const { return m_confirma; }
    QPushButton* BtnFechar() const { return m_fechar; }
    QTableWidget* DBGrid1() const { return m_grade; }

    // The entity picker (code of the chosen entity, nothing when cancelled) and how the
    // configuration form is shown; tests replace them.
    std::function<std::optional<QString>()> escolherEntidade;
    std::function<void()> mostrarConfiguracao;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Estado { Navegacao, Inserindo, Editando };
    void montar();
    // Opens the module's chain (CdsVII or CdsVIII) with its command and lists its rows, the
    // row of `manter` (a CODIGO) current when listed.
    void abrir(qint64 manter = 0);
    // Applies the chain's pending changes inside `t`; false when a row was refused.
    data::ApplyResult aplicar(db::Transaction& t);
    bool localizar(qint64 codigo);
    data::ClientDataSet& cds() const;
    QString romano() const;
    void lookNavegacao();
    void lookEdicao();
    void carregarLinha(int linha);

    core::TDM& m_dm;
    TFrmAnexos& m_anexos;
    AnexoPrevidencia m_anexo;
    Estado m_estado = Estado::Navegacao;
    qint64 m_codigo = 0;
    QLabel* m_titulo = nullptr;
    QLineEdit* m_mes = nullptr;
    QLineEdit* m_entidade = nullptr;
    QLabel* m_nomeEmpresa = nullptr;
    QTabWidget* m_abas = nullptr;
    std::map<QString, QLineEdit*> m_valores;
    QPushButton* m_incluir = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_excluir = nullptr;
    QPushButton* m_preenche = nullptr;
    QPushButton* m_config = nullptr;
    QPushButton* m_criterios = nullptr;
    QPushButton* m_confirma = nullptr;
    QPushButton* m_fechar = nullptr;
    QTableWidget* m_grade = nullptr;
};

} // namespace annexes
