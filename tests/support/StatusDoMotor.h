#pragma once

#include <vector>

#include <ibase.h>

#include <QString>

#include "db/DbError.h"

namespace testsupport {

// The error the Firebird layer raises for the engine's status `itens` (without its end) on a call to
// the database `banco` of the server `servidor` as `usuario`: its lines in Portuguese on what the
// server's administrator, disk or a character set did, then the engine's text, as the engine gives
// it through this program's Firebird 3 client (a Firebird 4 code it has no text for is an "unknown
// ISC error" line).
// `aoConectar`: the status came at an attachment (a server out of reach, a database file not found).
db::DbError erroDoMotor(std::vector<ISC_STATUS> itens, const QString& servidor, const QString& banco,
                        const QString& usuario = QStringLiteral("QNBKORV8"), bool aoConectar = false);

// A text argument of a status vector; `texto` must outlive the vector.
ISC_STATUS textoDoStatus(const char* texto);

} // namespace testsupport
