#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QString>

// The start-up data fixes: the hierarchy levels N1..N7 of the revenue codes of RECTAB,
// derived from the court's revenue table (ESPECIFICACAO_RECEITA), and the width of VUVAD_DOCDIVERSOS.TIPO.
namespace core {

class TDM;

// The court's revenue table (ESPECIFICACAO_RECEITA), in the court tables' folder.
inline constexpr QStringView kEspecificacaoReceita = u"ESPECIFICACAO_RECEITA.xml";

// The level of a dotted code: of its first seven groups, the position (1..7) of the last one
// whose two-digit form is not "00"; `seTudoZero` when all seven are zero.
int nivelCodigo(const QString& codigo, int seTudoZero);

// N1..N7 (index 0 is N1) of a code of the court table: each level holds the nearest code of
// the chain of parents whose level does not exceed it. `pai` answers the parent of a code
// that the court table holds (already in the dotted form), nullopt for a code it lacks.
std::array<QString, 7> niveisDoCodigo(const QString& codigo,
                                      const std::function<std::optional<QString>(const QString&)>& pai);

// Fills N1..N7 of the revenue rows whose N1 is empty, in one transaction (all or nothing),
// when a valid row lacks them, then runs the fixed corrections. A code missing from the
// court table leaves its row as it was. Throws data::PacketError when the settings packet or
// the revenue table (ESPECIFICACAO_RECEITA) cannot be read (nothing is changed then) and db::DbError.
void VerificaNivelCODRE(TDM& dm);

// The two start-up fixes in order; the column change fails silently.
void FazAjuste(TDM& dm);

} // namespace core
