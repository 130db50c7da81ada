#pragma once

#include <functional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "db/Value.h"
#include "port/Decimal.h"
#include "port/MessageService.h"

namespace db {
class Connection;
}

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

enum class TipoDialogo { Aviso, Erro, Informacao, Confirmacao, Personalizado };

// A message box with own button captions, given in the order Yes, No, OK, Cancel ... of the
// buttons in the set. The message service carries own captions for Yes and No only; the other
// buttons keep their standard captions. An empty title gives the kind's caption.
port::MsgButton ShowMessageEspecial(const QString& mensagem, TipoDialogo tipo, port::MsgButtons botoes,
                                    port::MsgButton padrao, int contextoAjuda, const QStringList& legendas,
                                    const QString& titulo);

// Checks an NF-e access key; shows the first failed check's message ("Erro") and answers
// false. `hoje` is the clock of the year test; `cnpjValido` the CNPJ test (the CNPJ check-digit rule when empty).
bool ValidarChaveNFe(const QString& chave, const QDate& hoje = QDate::currentDate(),
                     const std::function<bool(const QString&)>& cnpjValido = {});

} // namespace core
