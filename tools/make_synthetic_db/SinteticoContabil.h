#pragma once

#include <cstdint>

namespace db {
class Connection;
}

namespace sintetico {

struct Tamanho;

// Fills the court chart (CONPLA_TCE, with its accounts N1 to N8) and the court journal
// (CONDIA_TCE) of a synthetic municipality: tamanho.contasContabeis accounts of eight levels
// and tamanho.linhasDiario journal lines, most of them the prefeitura's, spread over the
// year, with the opening entries of 1 January, reversals, remanejamento lines and the closing
// and final entries of 31 December. The same size and seed always give the same rows; the
// trial balance and the account movement and balance writers log no errors over them.
// Throws db::DbError.
void povoarContabil(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);

} // namespace sintetico
