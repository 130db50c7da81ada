#pragma once

#include <cstdint>
#include <span>

namespace db {
class Connection;
}

namespace sintetico {

struct Tamanho;

// The leaf accounts the chart always holds besides the drawn ones: those the treasury, the
// asset module and the financial statements post their journal lines to.
std::span<const char* const> contasFixasDoPlano();

// Fills the court chart (CONPLA_TCE, with its accounts N1 to N8) and the court journal
// (CONDIA_TCE) of a synthetic municipality: tamanho.contasContabeis accounts of eight levels
// and tamanho.linhasDiario journal lines, most of them the prefeitura's, spread over the
// year, with the opening entries of 1 January, reversals, remanejamento lines and the closing
// and final entries of 31 December; the chart holds contasFixasDoPlano(). The same size and seed always give
// the same rows; the trial balance and the account movement and balance writers log no errors over them.
// Throws db::DbError.
void povoarContabil(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);

} // namespace sintetico
