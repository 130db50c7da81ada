#pragma once

// What a paste puts into a field. Clerks fill the forms by copying: a spreadsheet puts a line end
// after every copied cell, a tab between the cells of a row and a line end between rows, and
// web pages carry characters the database cannot hold. One rule for every edit of the program:
//  - a one-line field drops the line end (LF, CR or CRLF) that ends the copied text, so one
//    copied cell pastes as its text;
//  - a text that still holds a line end, a tab or another control character (several cells)
//    is refused whole: the field keeps what it had and the program beeps, as for a refused key;
//  - a memo keeps its line ends; a tab or another control character there is refused the same.
//  - a date entry (the date edits, an edit with a date mask, a grid's date cell, empty or
//    holding a date) takes the date a pasted text names, written dd/mm/yyyy over the whole
//    field, or nothing (a beep): a text in another order is read as what it says, never spread
//    digit by digit into the mask's slots nor moved to another day. Digits alone are pasted as
//    if typed, but in a grid's date cell and the toolkit's date edit, which take eight as the
//    masks do (day, month, year): that date, or a beep.
// The pasted text is composed first (Unicode NFC): an accent copied as a letter and a
// combining mark is the one letter the clerk sees. What the paste leaves goes into the edit as
// if typed at once, through its own rules (its validator, its mask, its width); a paste these
// refuse whole beeps too. Keys typed one by one are left alone. UI thread only.

#include <functional>
#include <optional>

#include <QString>
#include <QStringView>

#include "port/MessageService.h"
#include "port/Win1252.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace db {
class Connection;
}

namespace controls {

// The text a paste puts into a field (`variasLinhas`: a memo), or nothing when it is refused.
std::optional<QString> textoColavel(const QString& colado, bool variasLinhas);

// Pastes `colado` into a line edit or a memo by the rule above: inserted at the cursor
// (replacing the selection), or refused with a beep. True when the field took it.
bool colarNoCampo(QWidget& campo, const QString& colado);

// Puts the rule on every paste of the edit: Ctrl+V and Shift+Insert, the middle button's
// selection, the context menu's "Colar" and a drop. Once per edit; a later call does nothing.
void regrarColagem(QLineEdit& edicao);
// The same on a grid's date cell, masked or not: a date pasted is the date it names, written
// over the whole cell, or nothing with a beep; eight digits alone are the day, month and year
// they give a date mask ("15032019"), or a beep when that is no date.
void regrarColagemDeData(QLineEdit& edicao);
// The same on the toolkit's date edit (a grid's cell that holds a date): Ctrl+V and
// Shift+Insert, the middle button's selection and its context menu's "Colar" put the date the
// text names, or nothing with a beep; eight digits alone are the day, month and year they
// give a date mask.
void regrarColagem(QDateEdit& data);
void regrarColagem(QPlainTextEdit& memo);
// The same on every line edit and memo of a window (the number edit of this library pastes
// through its own number rules, the date edits have the rule from their construction).
void regrarColagens(QWidget& janela);

// The "Colar" of an edit's standard context menu, or null. Found by its name where the toolkit
// names it, else by its shortcut or its text as the toolkit writes them (its line edits leave
// their actions unnamed).
QAction* acaoDeColar(const QMenu& menu);
// Makes that action call `colar` instead of the toolkit's own paste, for as long as `dono` lives.
void desviarColar(QMenu& menu, QObject& dono, const std::function<void()>& colar);

// A text as the fields take it in: composed (Unicode NFC).
QString textoComposto(const QString& texto);

// A character as the clerk is told of it: "U+200B", and the character itself where it shows:
// "ş" (U+015F).
QString descreverCaractere(char32_t codigo);
// The refusal of a field's text holding a character it cannot store (port::firstCharNotStorable):
// one that Windows-1252, the database's character set, lacks, which the database would store as
// "?", or a control character in a one-line field (a line end or a tab that came by a road no
// rule knows). Names the field, the character and where it stands ("na posição 6", in a memo
// "na linha 2, posição 3").
port::Message recusaCaractere(const QString& rotulo, const port::CharNotInWin1252& caractere);

// What a window's edits show as read from where it keeps them (a row, a file), once it has put it
// there: the line edits, memos, drop-down lists (their chosen item's text) and check boxes (their
// state) of `janela`, or `janela` itself when it is one. A save then changes only what the clerk
// changed: a text left as it was read is stored as it was, whatever it holds (a line end or lower
// case another program wrote), and never refuses the save.
void guardarTextosLidos(QWidget& janela);
// The text of an edit, a list's chosen item or a check box's state is not the one read into it
// (true also for one never so marked).
bool textoAlterado(const QWidget& campo);
// A list shows a value read as its item of that text; a value the list lacks (written by another
// program) is added to it as it is, so that it is seen and a save that did not touch it keeps it.
// An empty value chooses nothing where the list has no empty item. An item added for an earlier
// value (another row's) leaves the list, so that it is never offered for a row that did not hold it.
void mostrarValorLido(QComboBox& lista, const QString& valor);
// Takes out of a list the items added to show values read (mostrarValorLido) but the chosen one.
void retirarValoresLidos(QComboBox& lista);

// Before a window that is no register frame saves what its edits hold: the texts changed since
// they were read (guardarTextosLidos) are composed (NFC), and the first line edit or memo open
// for typing whose changed text holds a character its store cannot keep is refused with the
// message above, named as the clerk reads it (nomeNaTela), and takes the focus, its tab brought
// forward; false then. The store follows the database on `conexao`: a WIN1252 one keeps only the
// code page's characters, one made in Unicode any character (a line end or a control character
// is refused in a one-line field either way). A window that keeps texts in a file of its own
// keeps them as its database would (the signatories' file).
bool conferirCaracteres(QWidget& janela, const db::Connection& conexao);

} // namespace controls
