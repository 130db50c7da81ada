#pragma once

// The editors of court columns in the accounting product's own tables: grid-edited registers
// (family C) over a filterable query, saved with "Gravar". Only the listed columns are edited;
// the grid never adds or deletes rows. A filter text reaches the statement as a bound LIKE
// parameter, so any text (a quote included) lists normally. UI thread only.

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>

#include "db/Condition.h"
#include "registers/FrmRegistro.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStyledItemDelegate;
class QTableView;

namespace registers {

// One item of "Filtrar por:": its caption and the column it filters.
struct FiltroColuna {
    QString legenda;
    QString coluna;
    bool numerico = false; // matched on its decimal text
};

// A drop-down of a grid column: its items and what a chosen item stores (the item's text when
// empty).
struct ListaColuna {
    QStringList itens;
    std::function<QString(const QString& item)> valor;
};

// Grid colours: the edited columns money green, the others the editor's read-only colour.
inline const QColor kCorEditavel = QColor(0xC0, 0xDC, 0xC0);
inline const QColor kCorInfo = QColor(0xFF, 0xFF, 0xE1);
inline const QColor kCorCreme = QColor(0xFF, 0xFB, 0xF0);

struct DescritorEditor {
    QString titulo;
    QString sqlBase;              // the base statement
    bool baseComCondicao = false; // the base statement already has a WHERE
    std::vector<FiltroColuna> filtros;
    QString ordem;
    std::vector<ColunaGrade> colunas;
    QStringList editaveis;
    QString tabela;    // the table written ("" = the statement's first table)
    QStringList chave; // the key that finds its rows ("" = all read columns)
    QColor corSomenteLeitura = kCorInfo;
    std::map<QString, ListaColuna> listas; // drop-downs by column
    std::map<QString, QString> mascaras;   // edit masks by column (literals stored)
    // A statement of the editor's own (built from the chosen filter column and text); empty:
    // the base statement with the filter condition.
    std::function<std::pair<QString, std::vector<db::Value>>(const QString& coluna, const QString& texto)>
        montar;
};

// The widest text a filter binds: the widest filtered column (a material's description, 1024)
// with the two "%" of the pattern.
constexpr int kLarguraFiltro = 1026;

// The condition "the column contains the text" with its bound value ("%text%"), numbers on
// their decimal text; a text longer than any filtered column finds nothing.
db::Condition condicaoFiltro(const FiltroColuna& filtro, const QString& texto);

// Paints a grid: the edited columns green, the others `somenteLeitura`; a column with a list
// edits through a drop-down.
QStyledItemDelegate* novoDelegadoColunas(QTableView* grade, QStringList editaveis, QColor somenteLeitura,
                                         std::map<QString, ListaColuna> listas,
                                         std::map<QString, QString> mascaras = {});

// A grid over a dataset showing only `colunas`, in their order, each under its title (a column
// given none reads in words); the dataset is left as it is.
void mostrarColunas(QTableView* grade, const std::vector<ColunaGrade>& colunas);
// A second grid of an editor over `cds` (the detail list): edited in place, never adding or
// deleting rows, painted as the editor's grid.
QTableView* novaGradeDetalhe(QWidget* dono, data::ClientDataSet& cds, const QString& nome,
                             const QStringList& editaveis, QColor somenteLeitura,
                             std::map<QString, QString> mascaras = {});
// Shows a detail grid's columns and titles after its dataset opened, and makes only the
// editable columns writable.
void ajustarGradeDetalhe(QTableView* grade, const std::vector<ColunaGrade>& colunas,
                         const QStringList& editaveis);

// Applies the pending changes of a grid's dataset to `tabela`, rows found by `chave`, stopping
// at the first error; each refused row goes to the translator of database errors. Answers the
// error count (also left in dm.Erros).
int aplicarGrade(core::TDM& dm, data::ClientDataSet& cds, db::Transaction& transacao, const QString& tabela,
                 const QStringList& chave);

// Fills an entity selector from TABEMPRESA: each item the code in four digits, " - " and the
// name, in capitals.
void preencherEntidades(core::TDM& dm, QComboBox* combo);

class FrmEditorColunas : public FrmRegistro {
public:
    FrmEditorColunas(core::TDM& dm, DescritorEditor editor, QWidget* parent = nullptr);

    const DescritorEditor& editor() const { return m_editor; }
    QComboBox* CbFiltro() const { return m_cbFiltro; }
    QLineEdit* EdFiltro() const { return m_edFiltro; }
    QPushButton* BtFiltrar() const { return m_btFiltrar; }

    // Builds the statement from the filter and opens the list ("Filtrar", and on show).
    void AbreTabela();

protected:
    void preparar() override;

private:
    DescritorEditor m_editor;
    QComboBox* m_cbFiltro = nullptr;
    QLineEdit* m_edFiltro = nullptr;
    QPushButton* m_btFiltrar = nullptr;
};

} // namespace registers
