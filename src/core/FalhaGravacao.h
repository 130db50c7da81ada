#pragma once

#include <QString>

#include "data/ClientDataSet.h"

// What a window tells when the rows it saves in one apply were not saved.
namespace core {

// The cause the error translator names for a failed apply (causaErroGravacao): of its first
// failure that is not a row's refusal (a lost link, a server or database that cannot write),
// else of its first refused row. Empty when the translator names none, or nothing failed.
QString causaFalhaGravacao(const data::ApplyResult& resultado);

// The message of a failed apply: `recusa`, the window's own text, when the database refused a row
// for a reason of its own that the translator does not name; otherwise `linha`, a blank line and
// the cause the translator names (a key that already exists, the lines of a lost link or of a
// server that cannot write). A failure that is not a row's and whose cause the translator does not
// name is told with `linha` alone: the window's text for a refused row would give a false cause.
QString mensagemFalhaGravacao(const data::ApplyResult& resultado, const QString& recusa, const QString& linha);

} // namespace core
