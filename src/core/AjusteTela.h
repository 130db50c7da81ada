#pragma once

// Fitting the program's windows to the clerk's display (an office's 1366 by 768 screen, down to
// a netbook's 1024 by 600, or a laptop's 1366 by 768 scaled 125%, as its windows see them): the
// work area a window may use, a window opened at its preferred size but never past that area
// (its contents scrolling where even its smallest size is larger), module screens that scroll
// inside the main window, edit areas in as many columns as the screen holds (scrolling where
// even one is too tall), grids that always show a few rows, and pickers whose columns carry
// readable titles and show their contents. UI thread only.

#include <initializer_list>
#include <map>

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QBoxLayout;
class QLineEdit;
class QFormLayout;
class QLabel;
class QLayout;
class QMdiArea;
class QScreen;
class QScrollArea;
class QTableView;
class QWidget;

namespace data {
class ClientDataSet;
}

namespace core {

// The room a window manager's frame usually takes around a window: its title bar and borders
// in all (kMolduraJanela) above and below, a border (kBordaJanela) on each side. The layouts
// plan for it (areaUtil) and the windows are centred by it; a window is fitted to the work area
// by the frame the window manager really gives it (molduraJanela).
inline constexpr int kMolduraJanela = 40;
inline constexpr int kBordaJanela = 4;

// The room a top-level window's layout plans for: the work area of the screen the window (or
// its parent) is on, less the usual room of a frame.
QRect areaUtil(const QWidget* janela);

// The widest a grid's column is made to show its contents: a third of the work area, and on a
// small screen never less than a description's usual room.
int larguraMaximaColuna(const QWidget* janela);

// What every window keeps room for: each grid in sight a few rows, each page control its tabs
// side by side (never behind scroll arrows). Where the window's smallest size then exceeds the
// room it has, it scrolls. Given `espaco`, the room a screen has inside a main window's area,
// a screen that fits it without a reserve is left without it, at the size it had (an invalid
// `espaco`: every reserve is kept). The screens shown in an area of screens inside the window
// keep the reserves their area gave them (rolarAreaDeTelas).
void reservarMinimos(QWidget& janela, QSize espaco = {});

// The room the window manager's frame takes around a top-level window (or `janela`'s): its own
// once the window system has told it, else the largest frame of the program's shown windows;
// none where no window has a frame.
QMargins molduraJanela(const QWidget* janela);

// Gives a top-level window its preferred size, never smaller than its layout allows nor larger
// than the work area less its frame (molduraJanela), and centres it on the screen. Where even
// its smallest size is larger than that, its contents scroll (rolarConteudo) within it. A window
// already shown is placed by its frame as the window manager will put it.
void ajustarJanela(QWidget& janela, QSize preferido);

// Puts everything a window's layout holds into a scroll area that fills the window and brings
// the widget taking the focus into sight; the window can then be as small as the screen. A
// main window's central widget goes into the area instead (its bars stay where they are). A
// window without a layout, or already scrolling so, is left as it is. Answers the area.
QScrollArea* rolarConteudo(QWidget& janela);

// A top-level window the program shows that lies past the work area of its screen (its frame
// included) is fitted to it (ajustarJanela) once its own show step is done, and looked at again
// once it first appears, by the frame the window manager then gave it (and again for a couple
// of seconds, as on a busy computer the frame is told late or in part); a window inside the
// work area is left where it is, at its size. The open windows are fitted again when their
// screen's work area changes (a laptop leaving its dock, a projector plugged in), and a window
// taken to a smaller screen when it is larger than it. Installed on the application (one for
// the program's life, owned by the main window), it serves every window: registers, pickers,
// settings, reports alike.
class AjusteAoEcra : public QObject {
public:
    explicit AjusteAoEcra(QObject* dono = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void seguirTela(QScreen* tela);
    void seguirJanela(QWidget& janela);
    // Fits a window that has appeared again whenever its frame, as the window system tells it,
    // lies past the work area (for a couple of seconds at most): a frame told late or in part,
    // a move the window manager answered late.
    static void esperarMoldura(QWidget& janela);

    // The windows fitted as they were shown, until they first appear.
    QList<QPointer<QWidget>> m_aparecendo;
};

// Fits a shown top-level window to the work area as AjusteAoEcra does.
void caberNaTela(QWidget& janela);

// The screens a main window opens inside its area (maximised, one at a time) scroll where a
// screen's smallest size is larger than the area, and the widget taking the focus comes into
// sight. `faixa`, a band of fixed height above or below the area (the main window's banner),
// gives up its height down to `menorFaixa` to a screen only that much taller than the area,
// which then fits without scrolling; it keeps its height for every other screen. Called once
// for the area.
void rolarAreaDeTelas(QMdiArea& area, QWidget* faixa = nullptr, int menorFaixa = 0);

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
// within the work area; where that is too narrow, the description column keeps the width its
// text wants and the grid scrolls sideways.
void ajustarPicker(QWidget& janela, QTableView& grade, int larguraColunas, QSize minimo);

} // namespace core
