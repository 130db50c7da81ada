#pragma once

#include <cstdint>
#include <span>

namespace db {
class Connection;
}

namespace sintetico {

struct Tamanho;

// Fills the persons register and the contracts of a municipality that povoar has filled: the
// suppliers (companies and natural persons with valid tax numbers, registered over the years
// and the months of 2019), the partners of some companies, sanctions of the year, the
// contracts signed in each month with amendments, allocations over the year's allocations
// (DESDIS), commitments issued against them and their documents with copies (contract RTF,
// legal basis and inspector's appointment), the document models and the yearly counter of the
// contract documents. Same size and seed, same rows; the data passes the writers' checks.
// Throws db::DbError.
void povoarContratos(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente);

// The tables povoarContratos fills, in a fixed order.
std::span<const char* const> tabelasContratos();

} // namespace sintetico
