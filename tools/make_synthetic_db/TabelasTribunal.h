#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace sintetico {

// Writes into `pasta` (made when missing) the court tables the writers read, agreeing with a
// synthetic municipality filled by povoar: the banks (001 and 104 official; 237, 341 and 756
// not), the revenue codes table of 2019 (every level code of RECTAB), the expense
// sub-elements, the municipalities, the sanction types and the positions
// of the per diems. A run given this folder as the
// not), the revenue codes table of 2019 (every level code of RECTAB, analytic when no other code
// hangs under it), the expense
// sub-elements, the municipalities and the sanction types. A run given this folder as the
// court tables' folder finds every table it asks for. Throws db::DbError and port::IoError.
void gravarTabelasTribunal(db::Connection& conexao, const QString& pasta);

// Writes into `pasta` (made when missing) the year's data folder of a municipality that
// registered its plan execution: "PPAExecucao.XML", every action of the plan with the
// percentages of its financial and physical goals reached by April, August and December, as
// the register saves them. A run given this folder as its data folder finds the file.
// Throws db::DbError and port::IoError.
void gravarPastaDados(db::Connection& conexao, const QString& pasta);

} // namespace sintetico
