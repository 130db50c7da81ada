#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include "db/Value.h"
#include "port/Decimal.h"
#include "port/MessageService.h"

class QModelIndex;
class QObject;
class QDialog;
class QStyledItemDelegate;
class QWidget;

namespace db {
class Connection;
}

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

// Free utility functions that every subsystem calls: text clean-up, zero padding, masks,
// number text, dates and periods, files, one-statement SQL, the message dialog with own
// captions and the NF-e access-key check. "Character" means one UTF-16 code unit, a blank
// is U+0020 only and a letter is an ASCII letter; positions in comments count from 1.
// The text functions never throw; PegaDia, DecPeri and Retorna_ultimo_dia_mes throw
// core::ErroConversao on a text or date that cannot be read, as the callers expect.
namespace core {

// Text tests and clean-up.
bool Empty(const QString& texto);
QString AllTrim(const QString& texto);
QString OnlyDigit(const QString& texto);
QString Peganumero(const QString& texto);
QString OnlyCarac(const QString& texto);
bool IsDigit(const QString& texto);
bool IsCarac(const QString& texto);
QString Upper(const QString& texto);
QString SubstituiChar(const QString& texto, QChar antigo, QChar novo);
QString SemAcentos(const QString& texto);
QString IifStr(bool condicao, const QString& a, const QString& b);
QString Right(const QString& texto, int n);
QString Replic(int n, QChar caractere);

// Zero padding.
QString STRZERO(const QString& texto, int n);
QString StrZero1(const QString& texto, int n);
QString IntZero1(qint64 valor, int n);

// Masks and number text.
QString MascaraCnpjCpfCei(const QString& texto);
// Kinds "FONE", "CPF", "CNPJ", "IE", "RG"; any other kind gives "".
QString MascaraCampos(const QString& valor, const QString& tipo);
// The value right-aligned in a mask such as "###.###.###.##0,00".
QString Formatar(const port::Decimal& valor, const QString& mascara);
// Rounds through the decimal expansion of the value (halves away from zero): 12.3456, 2 gives 12.35.
double Arredonda_decimal(double valor, int casas);
port::Decimal Arredonda_decimal(const port::Decimal& valor, int casas);
QString FormataCODRE(const QString& codigo);
QString AchaCODRE(const QString& codigo);

// Dates and periods.
QString PegaDia(const QString& mes, const QString& ano);
bool AnoBiSexto(int ano);
QDate Retorna_ultimo_dia_mes(quint16 mes, quint16 ano);
QString DecPeri(const QString& periodo, int meses);
// The classic integer reading: leading blanks, an optional sign and digits; throws ErroConversao.
int StrToInt(const QString& texto);

// Files and versions.
void ApagaArquivos(const QString& caminhoComMascara);
bool CopiandoArquivo(const QString& origem, const QString& destino, bool apagarOrigem);
// Throws port::IoError when the file cannot be opened.
QString MtdMD5File(const QString& caminho);
// The four numbers of a Windows executable's version resource with no separator ("800349"),
// or "0" when the file has none or cannot be read.
QString GetFileVersion(const QString& caminho);
// The program's own version, its four numbers joined by ".".
QString GetBuildInfo();

// One statement without rows, in a committed transaction of its own (Firebird runs nothing
// outside a transaction). Values are bound, never pasted. ExecSQL reports a failure with its
// message box and swallows it; ExecutaSQL answers false without a message.
void ExecSQL(db::Connection& conexao, const QString& sql, const std::vector<db::Value>& parametros = {});
[[nodiscard]] bool ExecutaSQL(db::Connection& conexao, const QString& sql,
                              const std::vector<db::Value>& parametros = {});
// ExecSQL's failure message, for callers that run ExecutaSQL and report its failure themselves.
port::Message mensagemErroGravacao();

enum class TipoDialogo { Aviso, Erro, Informacao, Confirmacao, Personalizado };

// A message box with own button captions, given in the order Yes, No, OK, Cancel ... of the
// buttons in the set. The message service carries own captions for Yes and No only; the other
// buttons keep their standard captions. An empty title gives the kind's caption.
port::MsgButton ShowMessageEspecial(const QString& mensagem, TipoDialogo tipo, port::MsgButtons botoes,
                                    port::MsgButton padrao, int contextoAjuda, const QStringList& legendas,
                                    const QString& titulo);

// Checks an NF-e access key; shows the first failed check's message ("Erro") and answers
// false. `hoje` is the clock of the year test; `cnpjValido` the CNPJ test (the CNPJ check-digit rule when
// empty).
bool ValidarChaveNFe(const QString& chave, const QDate& hoje = QDate::currentDate(),
                     const std::function<bool(const QString&)>& cnpjValido = {});

// --- Browse and edit looks of data forms, grid sort and grid rows ---
//
// The switches walk the form's controls and treat each by its kind (ClasseControle) and its
// dynamic property "Tag" (2: a grid or button of edit mode; 55: a grid with its two colours
// swapped; 77: a grid the edit switch leaves alone; 99: a control the edit switch leaves
// alone). A control bound to a dataset field carries the dynamic property "DataField"; the
// kind of a control that Qt cannot tell (lookup, Raize and masked data combos and edits) is
// named by the dynamic property "Classe" with the classic class name ("TDBLookupComboBox",
// "TRzComboBox", "TRzDBSpinEdit", "TRzDBComboBox", "TcxDBMaskEdit", or any other name for a
// control both switches leave alone). Buttons named BTNOK and BTNCANCEL (any case) follow
// the opposite rule of the other buttons.
enum class ClasseControle {
    Nenhuma, // left alone (labels, panels, own plain edits such as TEvDateEdit ...)
    DBEdit,
    DBRadioGroup,
    DBLookupComboBox,
    DBCheckBox,
    DateTimePicker,
    RzComboBox,
    RzDBSpinEdit,
    RzDBComboBox,
    DBComboBox,
    DBMemo,
    Memo,
    CheckBox,
    CxDBMaskEdit,
    MaskEdit,
    Edit,
    EvDBDateEdit,
    EvDBNumEdit,
    ComboBox,
    SpeedButton,
    DBGrid,
    BitBtn,
};
ClasseControle classeDoControle(const QWidget& controle);

// Browse look: data controls read-only and grey, navigation buttons on.
void Desabilita(QWidget& formulario);
// Edit look: data controls editable, confirm and cancel buttons on.
void Abilita(QWidget& formulario);

// Colours of the looks (the classic BGR values $E8E8E8, $E6EFEF, $EFF7F7 and $9CDEF7 as RGB).
inline constexpr QRgb kCorCampoLeitura = 0xE8E8E8; // browse-mode field
inline constexpr QRgb kCorGrade = 0xEFEFE6;        // grid background
inline constexpr QRgb kCorLinhaImpar = 0xEFEFE6;   // odd record
inline constexpr QRgb kCorLinhaPar = 0xF7F7EF;     // even record
inline constexpr QRgb kCorCelulaSelecionada = 0xF7DE9C;

// Sorts the grid's dataset by the clicked column's field: ascending on the first click,
// descending on the next click on the same column (indexes "idx" + field + "Asc"/"Dec"),
// then back to the first record. Nothing happens without a source, with a closed dataset or a
// field that is not in it (or is a blob, which has no order).
void ORDENA_GRID(data::DataSetModel* fonte, const QString& campo);
void ORDENA_GRID(data::ClientDataSet* dataset, const QString& campo);

// The background of a data cell: odd records $E6EFEF, even ones $EFF7F7, the selected or
// focused cell $9CDEF7; the text is always black. `registro` counts from 1.
QColor corDaCelula(int registro, bool selecionada);
// Paints every row of a grid that way (install with QAbstractItemView::setItemDelegate); its
// cells are edited as every grid's over a dataset (DelegadoGrade).
QStyledItemDelegate* novoDelegadoLinhas(QObject* dono);

// Enter or Down moves the focus to the next tab stop of the field's window, Up to the
// previous one; the key itself goes on to the field. Installed on each field of `formulario`
// that takes the keyboard focus; a field whose property "SomenteEnter" is true moves on with
// Enter alone.
void instalarMovimentoTeclado(QWidget& formulario);
// The same on the given fields of `formulario` only (and the inner edits they hold).
void instalarMovimentoTeclado(QWidget& formulario, const QList<QWidget*>& campos);
// The move for one key; true when the focus moved.
bool moverFocoPorTecla(QWidget& campo, int tecla);
// A data form ends only through its own buttons: Enter that a field passes on never presses a
// default button of the window, and Esc never closes it, so no key throws typed data away. A
// button that has the focus still takes Enter.
void semTeclaQueFecha(QDialog& janela);

} // namespace core
