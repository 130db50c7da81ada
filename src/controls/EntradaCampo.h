#pragma once

// Input rules of the plain data edits: an edit accepts at typing only what the column it fills
// can hold (digits in a whole number, an amount typed the Brazilian way, no more characters than
// the column's width, the digits and literals of a digit mask), a masked edit puts the cursor
// of a click at its first empty position, so that what is typed next is kept, and a field the
// program puts the focus on has its text selected, so that what is typed again replaces it.
// The validators and event filters installed belong to the edit, which also pastes by the rule
// of ColagemCampo.h. UI thread only.

#include <optional>

#include <QRegularExpression>
#include <QString>

#include "port/MessageService.h"

class QLineEdit;
class QPlainTextEdit;

namespace data {
struct FieldDef;
}

namespace controls {

enum class TipoEntrada { Texto, Inteiro, Valor };

struct LimiteEntrada {
    TipoEntrada tipo = TipoEntrada::Texto;
    // Texto: characters; Inteiro: digits; Valor: digits before the comma. 0: no limit.
    int largura = 0;
    int decimais = 0;     // Valor: digits after the comma
    bool negativo = true; // Valor: a leading minus is accepted
    // Texto: the field's name in the message of a paste cut at the width (empty: the name the
    // clerk reads on the screen, nomeNaTela).
    QString rotulo{};
};

// What an edit of a column takes at typing: the digits of its integer type, an amount with its
// precision and scale (a floating column: as many decimals as anyone types), its width in
// characters; nothing for the other types.
std::optional<LimiteEntrada> limiteDaColuna(const data::FieldDef& coluna);

// The pattern of an amount typed the Brazilian way ("1.234,56", "-12,5"): an optional minus,
// digits with optional thousands points, an optional comma and at most `decimais` digits.
QRegularExpression padraoValor(int digitosInteiros, int decimais, bool negativo = true);
// The pattern of a whole number of at most `digitos` digits (0: any number of digits).
QRegularExpression padraoInteiro(int digitos);

// The warning that a field takes no more than `largura` characters:
// "O Campo "Nome" aceita no máximo 60 caracteres!!".
port::Message excedeLargura(const QString& rotulo, int largura);

// Limits an edit by its column. A validator the form gave the edit stays (its rule is the
// register's own), and so does a maximum length smaller than the column's width. The width is
// a rule of typing, not a maximum length: a key typed beyond it is refused, a paste (or a drop)
// that does not fit keeps what fits, with the warning above naming the field, and a text the
// program puts into the edit is never cut (the save judges it). The cut paste is put into the
// edit once the event that brought it is done (a queued call).
void limitarEntrada(QLineEdit& edicao, const LimiteEntrada& limite);
// A memo over a text column of limited width: what goes beyond the width is cut, and a paste
// so cut is told as in a line edit. Once per memo: a later call leaves the first width in place.
void limitarEntrada(QPlainTextEdit& memo, int largura, const QString& rotulo = {});

// The positions and literals of a mask in the register form: "999.999.999-99" of
// "!999.999.999-99;1;_".
QString formatoDaMascara(const QString& mascara);
// The widest text a clerk may type through an edit's input mask ("99/99/9999;_" gives
// "00/00/0000"): digits where it takes digits, a wide letter where it takes other characters,
// its literals as they stand.
QString textoDaMascara(const QString& inputMask);
// A position of such a mask that takes a typed character.
bool posicaoDaMascara(QChar c);

// A mask in the register form ("999.999.999-99;1;_", "00/0000"): the edit accepts the mask's
// characters only (digits where the mask has digit positions, its literals) and at most as
// many as the mask shows. A mask with other than digit positions is left alone.
void limitarPorMascara(QLineEdit& edicao, const QString& mascara);

// The position of the first empty position of an edit with an input mask, from the left (the
// length of the text when every position is filled); -1 without an input mask.
int primeiraPosicaoVazia(const QLineEdit& edicao);
// A click that leaves the cursor beyond the first empty position of a masked edit moves it
// there; a click inside what is typed, or one that selects, stays where it is. No focus moves
// the cursor: Tab keeps Qt's start of the mask, and the window's or a popup's return leaves
// the cursor and the selection where they were.
void cursorNaPrimeiraVaga(QLineEdit& edicao);

// The focus the program gives a field, above all after a message that refused what was typed
// there: the field's whole text is selected, so that what the clerk types next replaces it
// ("favor redigitá-la"), as desktop edits do when a program enters them. A memo keeps its
// cursor. The selection is made here and not on the focus event, because after a message box
// the window may get its focus back only later, as a window's return, which moves nothing. A
// field on a tab page that is not shown brings its tab forward first (and the tabs that hold
// that page), so the clerk sees the field the message speaks of.
void focarCampo(QWidget& campo);

// A field's name as the clerk reads it on the screen, for the messages that name it: its
// accessible name where the window gives one (a label shown beside several fields), else the
// label beside it (the label's buddy, its row's label in a form, the label or check box just
// left of it in a grid or a row of fields), else its object name.
QString nomeNaTela(const QWidget& campo);

} // namespace controls
