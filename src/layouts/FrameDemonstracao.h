#pragma once

#include <functional>
#include <span>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/Value.h"
#include "engine/RegistroSaida.h"

namespace engine {
class TdmArqs;
}

namespace layouts {

// The financial statements (the DEM_ layouts of the government-accounts load). Each layout
// holds one record per column of the printed statement (its row code) and one amount per
// line of that column. The database computes every amount; the program only adds totals and
// the two sign rules of the budget result. A statement takes nothing from the run (no
// entity, month or date: it consolidates every entity over the whole exercise), checks
// nothing, logs nothing and changes nothing in the database.

// How a value field of a statement record gets its amount.
enum class Regra {
    Medida,    // the column of the row's query
    Total,     // the sum of every value field before it in the record
    Deficit,   // the budget result in the column: its absolute value when negative, else 0
    Superavit, // the budget result in the column when positive, else 0
};

// A value field (V 2, width 17) and where its amount comes from. An empty column counts 0.
struct CampoDemonstracao {
    const char16_t* campo;
    const char* coluna = nullptr; // Medida, Deficit, Superavit
    Regra regra = Regra::Medida;
};

// One record of a statement: its row code and its query, a "select first 1 ... from cadcli"
// that yields exactly one row whose columns bear the measure names, with the values of its
// placeholders.
struct LinhaDemonstracao {
    const char* codigo;
    QString sql;
    std::vector<db::Value> parametros = {};
};

// A statement layout as data: its record format (field 1 is the row code), the queries of its
// records in file order and where each value field's amount comes from.
struct Demonstracao {
    const engine::Layout& layout;
    std::vector<LinhaDemonstracao> linhas;
    std::span<const CampoDemonstracao> campos;
};

// Writes the statement when its layout is selected: one query per row code, each through the
// engine's source without the entity filter, one record per result row. Totals and the
// result rules add the columns' exact values, never their printed texts, so a printed total
// can differ by a cent from the sum of its printed lines.
void escreverDemonstracao(engine::TdmArqs& e, const Demonstracao& d);

// The query of one record: "select first 1" with the given select-list items (each an
// expression and its column name: "(SELECT SUM(...) ...) AS ValImpostos") "from cadcli".
QString selecionarDeCadcli(const QStringList& colunas);
// `modelo` with every "{c}" replaced by `expressao`: a line's condition written once for the
// column it tests (a revenue code, a category, an account).
QString condicaoSobre(const char* modelo, const QString& expressao);

// A line of a statement column: the query column it fills and its condition over "{c}" (the
// code, category or account it tests); no condition: the constant 0.
struct LinhaDoQuadro {
    const char* coluna;
    const char* condicao;
};

// A record's sum for one line: the line's condition becomes the sum's expression.
using Soma = std::function<QString(const char* condicao)>;
// `modelo` (a scalar sub-select) with "{w}" replaced by the line's condition written over
// `expressao`.
Soma somaSobre(const QString& modelo, const QString& expressao);
Soma somaSobre(const char* modelo, const QString& expressao);
// The query of one record: each line's sum under its column, then the extra columns.
QString consultaDasLinhas(std::span<const LinhaDoQuadro> linhas, const Soma& soma,
                          const QStringList& extras = {});

// The rows one measure of a record reads: `origem` is their FROM (and WHERE), `valor` the
// amount of a row and `expressao` the column the lines' conditions test.
struct Parcela {
    QString origem;
    QString valor;
    QString expressao;
};
// The query of one record whose lines all sum the same rows: each part is read once, every
// line summing the amounts of the rows that meet its condition (a line without rows is empty,
// as a sub-select of its own would be). With two parts a line is the sum of both, an empty
// part counting 0. The extra columns follow.
QString consultaAgregada(std::span<const LinhaDoQuadro> linhas, const std::vector<Parcela>& parcelas,
                         const QStringList& extras = {});

} // namespace layouts
