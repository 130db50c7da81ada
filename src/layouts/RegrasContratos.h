#pragma once

#include <vector>

#include <QString>

#include "db/Value.h"
#include "engine/Escrita.h"

namespace engine {
class TdmArqs;
}

namespace layouts {

// Rules that the contract writers share (the contract, its apostilles, allocations,
// commitments and inspectors, and the contractor, certificate, publication, follow-up and
// termination files): the contract type as an integer field, the month condition of their
// queries and the document list their attachment export reads.

// The contract type TIPOCO is an integer field of every contract file. A cast in the query would
// fail the whole source on one type that is no number: it is read as text (column CONT_TIPO),
// and a type that is no whole number logs "CONTRATO.TIPO.00001" and is left out of its record.
void mapearTipoContrato(engine::TdmArqs& e, engine::Saida& s, const engine::Fonte& f);
// Whether the row's type may be written: empty or a whole number. Any other text logs
// "CONTRATO.TIPO.00001" on the row.
[[nodiscard]] bool tipoContratoValido(engine::TdmArqs& e, const engine::Fonte& f);
// The contract type read as a whole number into `valor`; false for an empty text or one that
// is no whole number.
[[nodiscard]] bool tipoContratoInteiro(const QString& tipo, int& valor);

// A log row whose fix location is the text given instead of the check's own.
void logarEm(engine::TdmArqs& e, const engine::Checagem& c, const QString& problema, const QString& solucao);

// Month and year of a date column in the run's month of the database's year (one "?": the
// month).
QString noMes(const char* coluna);

// The first and last day of the run's month, once for each of `vezes` "BETWEEN ? AND ?" of
// a query (the month conditions of the contractor and agreement queries have that form, so an
// index on the date serves them).
std::vector<db::Value> diasDoMes(engine::TdmArqs& e, int vezes);

// The documents of the contracts of the run's entity as the attachment export lists them: the
// contract's number and two-digit year are the numbers of the contract-code and document
// numbering. `juncao` is a further join, `condicao` the documents' condition with its values
// in `parametros`. Entity "0" (every entity) matches no contract: nothing is exported in such
// a run.
engine::Consulta consultaDocumentos(const engine::TdmArqs& e, const QString& juncao, const QString& condicao,
                                    std::vector<db::Value> parametros);

} // namespace layouts
