#pragma once

#include <map>
#include <vector>

#include <QDialog>
#include <QString>

#include "data/ClientDataSet.h"
#include "db/Value.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace data {
class DataSetModel;
}

// The pickers: a heading, a grid over one dataset and a confirm and a cancel button. The
// caller sets the heading and, where it wants, the query; opens the dataset; shows the picker
// modally; on OK (QDialog::Accepted) reads the chosen record's fields by name from the
// dataset; frees it. The grid's current row is the dataset's current record. None writes
// data. UI thread only; opening throws db::DbError or data::PacketError.
namespace core {

class TDM;

class TFrmLocBase : public QDialog {
public:
    // `nomeTitulo` is the heading label's name ("LabTitulo", "LTitulo" ...), `nomeDados` the
    // dataset's, `titulo` the heading's text.
    TFrmLocBase(const QString& nomeTitulo, const QString& titulo, const QString& nomeDados,
                QWidget* parent = nullptr);
    ~TFrmLocBase() override;

    QLabel* titulo() const { return m_titulo; }
    data::ClientDataSet& dados() { return m_dados; }
    QTableView* grade() const { return m_grade; }
    QPushButton* confirmar() const { return m_confirmar; }
    QPushButton* cancelar() const { return m_cancelar; }

    // Re-reads the dataset into the grid (after it was loaded or reopened): columns titled and
    // sized to their contents.
    void atualizarGrade();
    // The grid's titles by column name (read when the rows are); with `somente` only these
    // columns are shown.
    void definirColunas(std::map<QString, QString> titulos, bool somente);

protected:
    // A search edit above the grid, for the pickers that have one.
    QLineEdit* criarPesquisa(const QString& dica, bool maiusculas);
    // The court tables name every column with the table's prefix, which the titles leave out.
    void setTitulosSemPrefixo(bool semPrefixo) { m_semPrefixo = semPrefixo; }
    // Opens as wide as the columns want, within the screen.
    void showEvent(QShowEvent* event) override;

private:
    std::map<QString, QString> m_titulosColunas;
    bool m_somenteTitulados = false;
    bool m_semPrefixo = false;
    bool m_ajustado = false;
    int m_larguraColunas = 0;
    QLabel* m_titulo;
    data::ClientDataSet m_dados;
    data::DataSetModel* m_modelo;
    QTableView* m_grade;
    QPushButton* m_confirmar;
    QPushButton* m_cancelar;
};

// The court-table picker: the caller loads a court reference table into CdsXml().
class TFrmLocInterno : public TFrmLocBase {
public:
    explicit TFrmLocInterno(QWidget* parent = nullptr);
    data::ClientDataSet& CdsXml() { return dados(); }
    // Loads the table (the court tables' folder + the file name) into CdsXml. Throws
    // TabelaTribunalAusente when it is not there, data::PacketError when it cannot be read.
    void carregar(const QString& arquivo);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A picker over a query on the accounting database.
class TFrmLocConsulta : public TFrmLocBase {
public:
    TFrmLocConsulta(TDM& dm, const QString& titulo, const QString& nomeDados, const QString& consulta,
                    QWidget* parent = nullptr, const QString& nomeTitulo = QStringLiteral("LabTitulo"));

    const QString& commandText() const { return m_consulta; }
    void setCommandText(const QString& sql) { m_consulta = sql; }
    // Runs the query with its bound values and shows the rows.
    void abrir(const std::vector<db::Value>& parametros = {});

protected:
    TDM& m_dm;

private:
    QString m_consulta;
};

class TFrmLocEmpresa : public TFrmLocConsulta {
public:
    explicit TFrmLocEmpresa(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsLocEmpresa() { return dados(); }
};

class TFrmLocLimite : public TFrmLocConsulta {
public:
    explicit TFrmLocLimite(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsLocLimite() { return dados(); }
    // How the grid shows the limit amounts: "###,###,##0.00" (empty for no value).
    static QString formatarValor(const db::Value& valor);
};

class TFrmLocConselho : public TFrmLocConsulta {
public:
    explicit TFrmLocConselho(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsLocCons() { return dados(); }
};

class TFrmLocOrgao : public TFrmLocConsulta {
public:
    explicit TFrmLocOrgao(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsOrgao() { return dados(); }
};

class TFrmLocResp : public TFrmLocConsulta {
public:
    explicit TFrmLocResp(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsOrgao() { return dados(); }
};

class TFrmLocAtiv : public TFrmLocConsulta {
public:
    explicit TFrmLocAtiv(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsAtiv() { return dados(); }
};

class TFrmLocEmpenho : public TFrmLocConsulta {
public:
    explicit TFrmLocEmpenho(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsLocEmpenho() { return dados(); }
};

// The revenue picker re-queries on every change of its search edit; TipoFiltro 1 searches
// every analytic revenue code, any other value the codes of the revenue accounts of the chart.
// The typed text is bound, never pasted into the query.
class TFrmLocReceita : public TFrmLocConsulta {
public:
    explicit TFrmLocReceita(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsLoc() { return dados(); }
    QLineEdit* pesquisa() const { return m_pesquisa; }

    int TipoFiltro = 0;

    // The query and its values for a search text.
    struct Consulta {
        QString sql;
        std::vector<db::Value> parametros;
    };
    static Consulta consultaPara(int tipoFiltro, const QString& texto);

protected:
    void done(int resultado) override;

private:
    QLineEdit* m_pesquisa;
};

// The contract picker: mode 1 lists the contracts, any other mode the amendments of the
// contract CodPesqContrato; typing filters on code and object (or term and description).
class TFrmLocContrato : public TFrmLocConsulta {
public:
    explicit TFrmLocContrato(TDM& dm, QWidget* parent = nullptr);
    data::ClientDataSet& CdsContratos() { return dados(); }
    QLineEdit* pesquisa() const { return m_pesquisa; }

    int TipoPesqContrato = 1;
    QString CodPesqContrato;

    // The in-memory filter of a search text (empty text: none).
    void filtrar(const QString& texto);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pesquisa;
};

} // namespace core
