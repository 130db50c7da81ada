#pragma once

#include <cstdint>

#include <QDate>
#include <QString>
#include <QStringView>

#include "core/Funcoes.h"
#include "port/Decimal.h"

namespace engine {

// Value shaping of the APLIC files. Values arrive as the text of the source record in the
// Brazilian regional form (decimal comma, dd/mm/yyyy) and leave in the court's form (decimal
// point, DD/MM/YYYY). Money stays exact all the way. A text that is no number or date where
// one is needed throws ErroConversao, which stops the run.

// Kinds "D" (date), "V" (amount through four decimals), "VNA" (amount as it is), "S" (text
// cut to Tamanho) and "I" (integer text); the kind is taken in any letter case. For "V" and
// "VNA", Tamanho 4, 10 and 1 choose that many decimals and any other value two.
QString Ret_MT(QStringView tipo, const QString& valor, int tamanho);
// The kinds as the record formats name them (engine/RegistroSaida.h); `Livre` is a value the
// writer shaped itself, kept as it is.
enum class Formato { S, V, VNA, I, D, Livre };
// The same shaping with the kind already known (no kind text to read per value).
QString Ret_MT(Formato formato, const QString& valor, int tamanho);
QString Ret_MT(Formato formato, const port::Decimal& valor, int tamanho);
QString Ret_MT(Formato formato, const QDate& valor, int tamanho);
// The same for an amount that is already a number (kinds "V" and "VNA").
QString Ret_MT(QStringView tipo, const port::Decimal& valor, int tamanho);
// The same for a date (kind "D"); an invalid date is the empty date.
QString Ret_MT(QStringView tipo, const QDate& valor, int tamanho);

// The number in decimal, "0" in front up to Casas characters, then the rightmost Casas
// (IntZero1 is the utilities' function, arguments in the other order).
QString IntZero(int casas, std::int64_t valor);
using core::IntZero1;
// Keeps digits, ASCII letters and blanks, then pads and cuts as IntZero.
QString StrZeroA(const QString& texto, int casas);
// Pads and cuts as IntZero, keeping every character.
QString StrZeroB(const QString& texto, int casas);

// The engine shapes these exactly as the utilities do: one implementation serves both.
using core::AchaCODRE;
using core::Arredonda_decimal;
using core::IifStr;
using core::MascaraCnpjCpfCei;
using core::Upper;
// Exactly eight digits as 99999-999; anything else unchanged.
QString FormatarCEP(const QString& variavel);
// Bank-account type from the accounting code ("1", "3", "4" or the code's first character).
QString AchaTipoContaContabil(const QString& varBalco);
// Number of a legal act as NNNNN/YYYY.
QString formatar_numeroAto(const QString& numeroAto);

// Reads a regional number text ("1.234,56", "-0,5"); throws ErroConversao.
port::Decimal lerNumero(const QString& texto);
// Reads a regional date text (dd/mm/yyyy); throws ErroConversao.
QDate lerData(const QString& texto);
// Reads a whole number in the 32-bit range, as the old conversion did; throws ErroConversao.
int lerInteiro(const QString& texto);
// Only the ASCII digits of a text.
QString somenteDigitos(const QString& texto);

} // namespace engine
