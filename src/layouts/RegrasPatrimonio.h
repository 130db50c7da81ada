#pragma once

#include <span>

#include <QString>

#include "port/Decimal.h"

namespace layouts {

// Rules that the asset layouts (register, commitments, write-offs, depreciation, revaluation,
// loans and inventory) share. Pure functions of their arguments: no state, no database, never
// throw.

// The two classes of assets by their ledger account: real estate and intangibles (accounts
// beginning with 1232 or 124) and movables (1231).
enum class ClasseBens { Imoveis, Moveis };

// The condition on a ledger-account column that selects the class, as SQL over that column
// (one of two fixed texts with the column's name, never any outside text).
QString sqlContasDaClasse(ClasseBens classe, const QString& coluna);

// The asset number in the source: the court number, or group and plate (the column names
// are those of the register joined as `alias`).
QString sqlNumeroBem(const QString& alias);

// The asset number as the files write it: padded with "0" on the left to 20 characters and
// never shortened (a longer number stays as it is; the field's width cuts it).
QString numeroBem(const QString& numero);

// The movable-asset number: the padded number; or, when the installation numbers movables
// apart (CkNumeroBemMovelDiferenciado), ten "0", the three-digit code of the asset type and
// the characters 15 to 20 of the padded number padded to seven. A type without a code gives
// an empty number.
QString numeroBemMovel(const QString& numero, const QString& tipoBem, bool diferenciado);

// The court's code of each asset type in the movable number.
struct CodigoTipoBem {
    const char16_t* tipo;
    const char16_t* codigo;
};
inline constexpr CodigoTipoBem kCodigosTipoBem[] = {
    {.tipo = u"1", .codigo = u"103"},
    {.tipo = u"2", .codigo = u"104"},
    {.tipo = u"3", .codigo = u"101"},
    {.tipo = u"4", .codigo = u"102"},
};

// The acquisition type from the origin letter ORIG_PAT, as an SQL CASE over the column:
// 'C' 1, 'D' 2, 'F' 3, 'P' and 'I' 4, any other 1; for movables 'O' (an asset brought in
// with the opening balance) also gives 4.
QString sqlTipoAquisicao(ClasseBens classe, const QString& coluna);

// A commission's ordinance as the files cite it: the number padded with "0" on the left to
// 11, "/" and the year of the ordinance (ordinance 12 of 2019: "00000000012/2019").
QString numeroPortaria(const QString& portaria, const QString& ano);

// Ledger accounts whose opening balances reconcile with a class's register: the prefixes
// summed and the prefix subtracted.
struct ContasConciliacao {
    std::span<const char* const> somadas;
    const char* subtraida;
};
ContasConciliacao contasConciliacao(ClasseBens classe);

// A total as the reconciliation compares it: rounded to four decimals, then written with the
// mask "#,##0.00" of the regional settings (1234.561 gives "1.234,56").
QString textoTotalConciliacao(const port::Decimal& total);

} // namespace layouts
