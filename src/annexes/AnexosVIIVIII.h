#pragma once

// The monthly pension-contribution rows of annexes VII (RPPS, table VUVAD_ANX_VII) and VIII
// (RGPS - INSS, VUVAD_ANX_VIII): the automatic fill from the accounting ledger and the carry
// of the balances from month to month. Four groups per row (prefixes ED_, SA_, FU_, DE_),
// eight values per group: 1 opening, 2 liquidated, 3 paid, 4 closing (1 + 2 - 3) for the
// employer; 5 to 8 the same for the servants.
//
// Both routines work on one open transaction and look a row up by (ENTIDADE, MES, ANO) in the
// whole table (the first by CODIGO when there are several); a new row gets CODIGO 0 and the
// database numbers it. Sums travel as exact decimals. Every value is a bound parameter; the
// dates go as texts "dd.mm.yyyy".

#include <QString>

namespace db {
class Transaction;
}

namespace annexes {

// The annex a routine serves.
enum class AnexoPrevidencia { VII, VIII };

// A code typed by the user that can name an entity or an account: digits only (blanks
// around allowed). Anything else finds nothing.
bool codigoNumerico(const QString& texto);

// "VII" or "VIII"; anything else throws std::invalid_argument.
AnexoPrevidencia anexoPrevidencia(const QString& anexo);

// Fills month `mes` (one or two digits) of year `ano` for entity `entidade` (every entity
// when empty): the employer's values 2 and 3 of each group from the liquidations of the
// month, and in annex VII the servants' values 6 and 7 from the configured extra-budget
// accounts (the accounts of one group summed), then carries annex VII's balances through all
// the entity's rows. Runs inside `t`; a database refusal throws db::DbError and the caller
// rolls back.
void MontaDadosAnexos(db::Transaction& t, AnexoPrevidencia anexo, const QString& entidade, const QString& mes,
                      const QString& ano);

// Carries the balances of `entidade` through the months of `ano`: January's opening balances
// (zero when there is no January row) run through each month in order, each month's values
// 1 and 5 getting the running balances and values 4 and 8 the new ones. Runs inside `t`.
void AtualizarSaldoAnterior_Atual(db::Transaction& t, AnexoPrevidencia anexo, const QString& entidade,
                                  const QString& ano);

} // namespace annexes
