#pragma once

#include <QString>

namespace engine {
class TdmArqs;
}

namespace layouts {

// Period numbers of the monthly trial balance (CONPLA_TCE_MES.MES): 0 the opening day
// (1 January), 1 to 12 the months, 13 the closing of the exercise (entries of IE 32 and 33),
// 14 the final entries (IE 34).
inline constexpr int kPeriodoAbertura = 0;
inline constexpr int kPeriodoEncerramento = 13;
inline constexpr int kPeriodoFinalizacao = 14;

// How a computation of one period ended.
enum class ResultadoBalancete {
    Calculado,          // the period was rebuilt
    PlanoDesatualizado, // the court chart has accounts without level 1: nothing changed
    SemEncerramento,    // periods 13 and 14 without any final entry: nothing changed
};

// Rebuilds period `mes` (0 to 14) of entity `UG` in the accounting product's trial balance
// CONPLA_TCE_MES: for every account of the court chart that the entity's journal touches,
// at each of its levels N1 to N8 and as the line's own account, the opening balance (the
// lines before the period), the period's debits and credits and the closing balance.
//
// The period is rebuilt in one transaction of its own: its old rows are deleted and the new
// ones written, then committed; an exception (a query that fails, a lost connection) leaves
// the period as it was. A row the database refuses is shown to the user through the message
// service (the trial balance's reconcile text) and skipped; the other rows are written. An
// outdated chart, and periods 13 and 14 without final entries, show their message and
// change nothing. The queries appear in the run's SQL trace under the current file.
// Throws db::DbError and std::out_of_range for a period outside 0 to 14.
[[nodiscard]] ResultadoBalancete CALCULA_BALANCETE(engine::TdmArqs& e, int mes, const QString& UG);

} // namespace layouts
