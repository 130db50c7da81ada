#pragma once

// The lookups registers share: a court reference table's code check with its "T.I. ..." picker,
// a query on the accounting database with its picker ("query, else picker"), and the law picker.
// UI thread only.

#include <map>
#include <optional>
#include <utility>

#include <QString>

class QWidget;

namespace data {
class ClientDataSet;
}

namespace core {
class TDM;
class TFrmPesquisar;
}

namespace registers {

// One lookup of a register field, checked when the field is left with a text that is not blank.
struct Consulta {
    enum class Tipo { Tribunal, Sql };
    Tipo tipo = Tipo::Tribunal;
    QString campo{};     // the register column that receives the code
    QString titulo{};    // the picker's title ("T.I. TIPO RESPONSÁVEL")
    QString arquivo{};   // Tribunal: the court table's file name, in the court folder
    QString coluna{};    // the code column of the court table or of the query
    QString sql{};       // Sql: the check's query, with one "?" for the typed text
    QString sqlLista{};  // Sql: the picker's query
    QString focoApos{};  // the field that takes the focus after a choice ("" = `campo`)
    QString descricao{}; // the description column of the table or of `sql` shown beside the field ("" = none)
    // Sql: titles of the picker's columns whose names read as other words (a column and its
    // title); the others read as their names' words.
    std::map<QString, QString> titulos{};
};

// The code is a row of the court table (exact match on `coluna`).
bool codigoNoTribunal(const data::ClientDataSet& tabela, const QString& coluna, const QString& codigo);
// Runs the check of a lookup; a text the query cannot compare is "not found". A court table
// missing from the folder throws core::TabelaTribunalAusente, as the court-table picker does.
bool codigoExiste(core::TDM& dm, const Consulta& consulta, const QString& pastaTribunal,
                  const QString& codigo);
// The description of a code (`descricao` of its row); empty when not found or unreadable. Never
// opens a picker, so it can follow the current row.
QString descricaoDoCodigo(core::TDM& dm, const Consulta& consulta, const QString& pastaTribunal,
                          const QString& codigo);
// The lookup's picker: the court-table picker or a query picker; the chosen code, or nothing.
std::optional<QString> escolherCodigo(core::TDM& dm, const Consulta& consulta, const QString& pastaTribunal,
                                      QWidget* dono);

// The entity picker TFrmLocEmpresa over TABEMPRESA: the chosen entity's code.
std::optional<QString> escolherEmpresa(core::TDM& dm, QWidget* dono);

// The law picker "Pesquisar Leis" made ready to show: its query and heading, the law's number
// and year first (two laws of one number read apart), the search on the number.
void prepararPesquisaLeis(core::TFrmPesquisar& pesquisa);
// The law picker "Pesquisar Leis": the chosen law's number and year.
std::optional<std::pair<QString, QString>> escolherLei(core::TDM& dm, QWidget* dono);

} // namespace registers
