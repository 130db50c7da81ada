#pragma once

#include <QString>

namespace layouts {

// The building blocks of the current-account detail of a journal line (the text of parts
// joined by "|" that the daily accounting entries write per line, shaped by the court chart's
// TAG of the line's account). Each block is written once here and the tags compose them.
// Pure functions of their arguments: no state, no database, never throw. Positions below
// count from 1; a position past the end of a text gives nothing.

// The resource source: induso, group and code as read, "|" between, and the destination
// padded with "0" on the left to six ("1", "1", "00", "1" gives "1|1|00|000001").
QString fonteDoLancamento(const QString& induso, const QString& grupo, const QString& codigo,
                          const QString& destinacao);

// The commitment: when character 7 of the document number is not "/", the number padded with
// "0" on the left to six, else its first six characters; then "/" and the document year
// ("12", "2019" gives "000012/2019"; "000034/2018", "2018" gives "000034/2018").
QString empenhoDoLancamento(const QString& documento, const QString& anoDocumento);
// The commitment number the previous-classification lookups search by: the first six
// characters of the document number when its character 7 is "/", else the whole number.
QString numeroEmpenhoDoLancamento(const QString& documento);

// The bank block: bank, branch and account as the treasury writers write them, "-" and the
// check digit when there is one (never with the switch on), and the account type
// ("001|01234|98765-6|1").
QString bancoDoLancamento(const QString& banco, const QString& agencia, const QString& agenciaXml,
                          const QString& conta, const QString& digito, const QString& tipo,
                          bool zeroAEsquerda);

// The accounting product's revenue code as the revenue table keys it: characters 1-4, 5-6,
// 7, 8, 9-10, 11-12, 13-14 and 15-16 (padded with "0" to two) joined by "."
// ("1112500100" gives "1112.50.0.1.00...00").
QString receitaFormatada(const QString& codigo);
// The court's revenue code 9.9.9.9.99.9.9.99.99.99 shortened: characters 1-11, 12 and 14,
// "." and characters 16-17 ("1.1.1.2.50.0.1.00.00.00" gives "1.1.1.2.50.01.00").
QString receitaCurta(const QString& codigo);
// The same code with its nine parts (the code itself when it has the court form).
QString receitaCompleta(const QString& codigo);

// The bimester of a month ("1" to "12", padded to two): "01" for 01-02 ... "06" for 11-12,
// empty for anything else.
QString bimestreDoMes(const QString& mes);

// The alteration type of a budget change from the first two characters of its TIPO_MS: "10"
// for "10", else the first character when it is a digit from 1 to 9, else "0".
QString tipoAlteracao(const QString& tipoMs);

// The contract block (tag 16). With the contract setting "D": the court-form number padded
// with "0" to sixteen; otherwise "0000000", the number, "/" and the year, or
// "00000000000/0000" without a number. Then "|", the amendment ("000" and the amendment, or
// "00000000000/" and the year), "|" and the contract kind ("00" without one).
QString contratoDoLancamento(bool formaDoTribunal, const QString& contratoXml, const QString& numero,
                             const QString& ano, const QString& aditivo, const QString& tipo);

// The agreement block (tag 17): the number padded to eleven, "/", the year padded to four,
// "|", the amendment padded to eleven, "/" and the amendment's year padded to four (the
// agreement's year when the amendment is all zeros).
QString convenioDoLancamento(const QString& numero, const QString& ano, const QString& aditivo,
                             const QString& anoAditivo);

// The installation's CNPJ as the financial-movement details cite it, 99.999.999/9999-99,
// built from the digits of CADCLI.CGC (stored with or without its mask); a text without
// fourteen digits is taken as stored.
QString cnpjDaInstalacao(const QString& cgc);

} // namespace layouts
