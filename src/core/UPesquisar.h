#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

#include "data/ClientDataSet.h"
#include "db/Value.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace data {
class DataSetModel;
}

namespace core {

class TDM;

// The in-memory filter of the search dialog: kind 'S' keeps the rows whose column contains
// the text (case ignored), any other kind the rows whose column equals the text as a number
// (a text that is no number finds nothing). A blank text gives no filter (empty function).
// The text is compared as a value, never made part of an expression.
data::ClientDataSet::FilterFunction filtroPesquisa(const QString& campo, QChar tipo, const QString& texto);

// The generic search dialog over any query: the caller sets VarPesqSQL (with the values of
// its "?" marks in VarPesqParametros) and the heading, shows it modally and, on OK, reads the
// chosen row from CdsPesquisa by column name. Typing filters the column of the focused cell. UI thread only;
// opening throws db::DbError.
class TFrmPesquisar : public QDialog {
public:
    explicit TFrmPesquisar(TDM& dm, QWidget* parent = nullptr);
    ~TFrmPesquisar() override;

    QString VarPesqSQL;
    // The values of VarPesqSQL's "?" marks, in order (bound, never joined into the text).
    std::vector<db::Value> VarPesqParametros;
    data::ClientDataSet CdsPesquisa;

    QLabel* LabTitulo() const { return m_titulo; }
    QLabel* LabCampo() const { return m_campo; }
    QLineEdit* EdtFiltro() const { return m_filtro; }
    QTableView* grade() const { return m_grade; }
    const QString& VarCampoFiltro() const { return m_campoFiltro; }
    QChar tipoPesquisa() const { return m_tipo; }

    // Opens CdsPesquisa on VarPesqSQL (what showing the dialog does).
    void abrir();
    // The columns shown first, in this order, before the query's others (a name the query lacks
    // is passed over); the search starts on the first of them instead of the query's first.
    void mostrarPrimeiro(const QStringList& colunas);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void colunaFocada(int coluna);
    void filtrar(const QString& texto);

    TDM& m_dm;
    QLabel* m_titulo;
    QLabel* m_campo;
    QLineEdit* m_filtro;
    QTableView* m_grade;
    data::DataSetModel* m_modelo;
    QStringList m_colunasIniciais;
    QString m_campoFiltro;
    QChar m_tipo = u'S';
    int m_larguraColunas = 0;
    bool m_ajustado = false;
};

} // namespace core
