#pragma once

#include <vector>

#include <QString>

#include "port/Spreadsheet.h"

namespace port {

// "Não foi possível ler a planilha "<path>": <reason>.", the message of every refusal of the
// spreadsheet readers.
SpreadsheetError spreadsheetUnreadable(const QString& path, const QString& reason);

// What the first worksheet of a binary workbook (.xls) declares and holds, read from the file's
// own records before the library that reads the values is trusted: the library reads damaged
// files without a word, and even memory it never wrote.
struct XlsLayout {
    unsigned declaredRows = 0;    // one past the last row, as the sheet's dimensions declare it
    unsigned declaredColumns = 0; // one past the last column
    // The cells holding a value (rows and columns from 0, as row << 16 | column), sorted; the
    // cells whose value the library may leave out (formulas, errors) are in `maybeValues`.
    std::vector<quint32> values;
    std::vector<quint32> maybeValues;
};

// Reads and checks the compound file, the workbook's records and the first worksheet's: the
// sectors' chains within the file, every record within its stream, the sheet's dimensions
// holding every cell and met by its rows, each row's declared columns met by its cells, no cell
// or row twice. Throws SpreadsheetError with the cause.
XlsLayout readXlsLayout(const QString& path);

} // namespace port
