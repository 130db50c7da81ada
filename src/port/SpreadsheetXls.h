#pragma once

#include <QString>

#include "port/Spreadsheet.h"

namespace port {

// "Não foi possível ler a planilha "<path>": <reason>.", the message of every refusal of the
// spreadsheet readers.
SpreadsheetError spreadsheetUnreadable(const QString& path, const QString& reason);
// The refusal of a formula cell whose result the file does not keep (or keeps as an error value,
// `error` as the spreadsheet program shows it): the clerk opens the sheet in a spreadsheet
// program, which calculates it, and saves it again.
SpreadsheetError spreadsheetFormulaWithoutResult(const QString& path, int row, int column,
                                                 const QString& error = {});
// The refusal of a workbook whose sheets are charts, macros or dialogs only: the converter reads
// the first worksheet.
SpreadsheetError spreadsheetWithoutWorksheet(const QString& path);
// Stores a cell read from a file (row and column from 1) within the bound on cells a court
// sheet may hold; throws SpreadsheetError past it.
void storeSpreadsheetCell(Spreadsheet& sheet, int row, int column, const QString& text, const QString& path);

// Reads the first worksheet of a binary workbook (.xls, BIFF8 of Excel 97 and later, or BIFF5 of
// Excel 5 and 95) into `sheet`, checking the file record by record as it goes: the compound
// file's sectors and chains, every record within its stream, the texts filling their records
// (and the CONTINUE records after them) exactly, the sheet's cells within its dimensions and
// their rows' declared columns, no cell or row twice, and the sheet's records running to its
// own end. The record types of the formats before BIFF5, which a flipped bit in a cell's type
// gives, are refused, but for the dimensions under their old type (0x0000) in a BIFF5 sheet, as
// early Perl writers wrote them: of the dimensions' size, ahead of every row and cell, and the
// sheet's only dimensions, which give the last row and column themselves rather than the ones
// past them. The sheets the list puts before the first worksheet must begin as the kind it gives
// them, and a dialog sheet may hold no cell. Formula cells read as the result the file keeps for them. Throws
// SpreadsheetError with the cause; `sheet` is then to be dropped.
void readXls(const QString& path, Spreadsheet& sheet);

} // namespace port
