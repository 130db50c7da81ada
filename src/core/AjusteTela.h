#pragma once

// Fitting the program's windows to the clerk's display (an office's 1366 by 768 screen, down to
// a laptop's 1280 by 720 as its windows see it): the work area a window may use, a window
// opened at its preferred size but never past that area, edit areas in as many columns as the
// screen holds (scrolling where even one is too tall), grids that always show a few rows, and
// pickers whose columns carry readable titles and show their contents. UI thread only.

#include <initializer_list>
#include <map>

#include <QRect>
#include <QSize>
#include <QString>

class QBoxLayout;
class QLineEdit;
class QFormLayout;
class QLabel;
class QLayout;
class QScrollArea;
class QTableView;
class QWidget;

namespace data {
class ClientDataSet;
}

namespace core {

// The room a window manager's frame takes around a window: its title bar and borders in all
// (kMolduraJanela) above and below, a border (kBordaJanela) on each side.
inline constexpr int kMolduraJanela = 40;
inline constexpr int kBordaJanela = 4;

// The room a top-level window's own area may fill: the work area of the screen the window (or
// its parent) is on, less the room of the frame.
QRect areaUtil(const QWidget* janela);

// Gives a top-level window its preferred size, never smaller than its layout allows nor larger
// than the work area, and centres it on the screen.
void ajustarJanela(QWidget& janela, QSize preferido);

// The widgets keep their room in the layout while hidden: showing one moves nothing around it
// (a list never jumps under the mouse).
void manterEspacoOculto(std::initializer_list<QWidget*> widgets);

// An edit never narrower than the width `amostra` (such as 44 digits of a key) takes in it.
void larguraParaTexto(QLineEdit& campo, const QString& amostra);

// A label whose text the program fills while the window is open (the name found for a typed
// code): it takes the room its layout gives and never widens the window, and a text longer
// than that room goes on over a second line instead of being cut.
void rotuloQueQuebra(QLabel& rotulo);

// The height a grid needs to show `linhas` rows under its titles.
int alturaDeLinhas(const QTableView& grade, int linhas);

// The grid never becomes shorter than `linhas` rows.
void reservarLinhas(QTableView& grade, int linhas = 3);

// Spreads the rows of an edit area `campos` over side-by-side columns (new form layouts added
// to `colunas`, the layout that holds `campos`) when it is taller than `alturaMaxima`: as many
// columns as it takes, at most `maximoColunas`, and never more than fit side by side in
// `larguraMaxima` (the columns then come out taller than `alturaMaxima`). The rows keep their
// order, reading down each column and on into the next. Answers the number of columns.
int distribuirEmColunas(QFormLayout& campos, QBoxLayout& colunas, int alturaMaxima, int larguraMaxima,
                        int maximoColunas);

// Puts the layout `filho`, an item of `pai`, into a scroll area at its place (its widgets move
// into the area's contents) that brings the widget taking the focus into sight. Answers the
// area; the caller gives it the room it may take.
QScrollArea* emRolagem(QBoxLayout& pai, QLayout& filho);

// The columns of a grid sized to their titles and contents, each no wider than `maximo`.
// Answers the width all visible columns take together.
int ajustarColunasAoConteudo(QTableView& grade, int maximo);
// The visible columns whose title or shown cells need more room than they have, widened to it
// (each to at most `maximo`); no column is narrowed. For rows that came after the sizing.
void alargarColunasAoConteudo(QTableView& grade, int maximo);

// A readable Portuguese title for a column name: the words of the name, accented and in title
// case, siglas in capitals ("TIPO_CONSELHO" gives "Tipo Conselho", "ATAAPROVACAO" "Ata de
// Aprovação", "EMPRESA" "Entidade", "CHAVENFE" "Chave NF-e", "CRC" "CRC"); `prefixo` is left out
// first (a court table's column prefix, "TPC_"). A name is taken apart only where every piece is
// a known word; one that is not keeps its letters as they stand ("CODLO"), for its register to
// title it.
QString tituloColuna(const QString& campo, const QString& prefixo = {});

// A word (upper case) the titles read: one of their table of words, a siglum ("CPF") or a
// kind ("DATA"). A column name that is no such word and cannot be taken apart into such words
// keeps its letters in its title.
bool palavraConhecida(const QString& palavra);

// The prefix every column of a court table shares ("TPC_" for TPC_CODIGO and TPC_DESCRICAO);
// empty when they share none.
QString prefixoComum(const data::ClientDataSet& dados);

// Titles the columns of a picker's rows: by `titulos` (a column name and its title, names
// compared ignoring case), else by tituloColuna. The callers still read the columns by name.
void titularColunas(data::ClientDataSet& dados, const std::map<QString, QString>& titulos = {},
                    const QString& prefixo = {});

// A picker's grid after its rows were read: each column sized to its title and contents, the
// description column (named as a description or a name) taking the rest of the width. Answers
// the width the columns want, for the dialog to open wide enough.
int ajustarColunasPicker(QTableView& grade, const data::ClientDataSet& dados);

// The width a window takes to show its grid's columns (`larguraColunas`) whole: beside them the
// grid's frame and vertical scroll bar, and the window's margins.
int larguraParaGrade(const QWidget& janela, const QTableView& grade, int larguraColunas);

// Widens a window as it opens (never narrows it) so that the grids in sight show their columns
// whole, each column sized to its title and contents and no wider than a third of the work
// area; within the work area.
void alargarParaGrades(QWidget& janela);

// Opens a picker as wide as its grid's columns want (larguraParaGrade), at least `minimo`,
// within the work area.
void ajustarPicker(QWidget& janela, const QTableView& grade, int larguraColunas, QSize minimo);

} // namespace core
