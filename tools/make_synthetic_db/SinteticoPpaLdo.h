#pragma once

#include <cstdint>

#include <QStringList>

namespace db {
class Connection;
}

namespace sintetico {

// Completes the plan of a municipality that povoar filled: the plan law and its revisions as
// plan headers with their years and start dates, the LDO of 2019, the programmes' pieces, the
// actions' functions and yearly goals, the revisions' changes and exclusions, the plan's goals
// and indicators, the LDO's fiscal goals and risks, and the insertion date of the year's
// allocations. The same seed always gives the same rows; the data passes the plan writers'
// checks. Throws db::DbError.
void povoarPpaLdo(db::Connection& conexao, std::uint32_t semente);

// The tables povoarPpaLdo adds rows to (beside the plan tables povoar fills).
QStringList tabelasPpaLdo();

} // namespace sintetico
