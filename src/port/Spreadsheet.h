#pragma once

#include <map>
#include <stdexcept>
#include <utility>

#include <QString>

namespace port {

// A spreadsheet that could not be read: missing, damaged, or of another kind. The message
// is Portuguese, for the user, and names the file.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The first worksheet of an Excel workbook, read whole when opened: the Office Open XML form
// (.xlsx, a zip of XML parts found through their relationships) or the older binary form (.xls,
// BIFF8 or BIFF5, read record by record by our own code). The first worksheet is Excel's
// WorkSheets(1): chart, macro and dialog sheets before it are passed over, and a workbook without
// a worksheet is refused. Each cell is the text of its value as the spreadsheet program hands it
// to a text field: texts as they stand, whole numbers without decimals ("7"), other numbers with
// the Brazilian decimal comma ("1,5"), booleans as "True" / "False". In an .xls, besides:
// - a number whose format shows a date or a time of day reads as dd/mm/yyyy, dd/mm/yyyy hh:mm:ss
//   or hh:mm:ss, whatever the format shows of them (the time within its day, rounded to the
//   second); a negative one, which is no day, as a number;
// - a number under an elapsed-time format ("[h]:mm:ss", Excel's own format 46, "[h]:mm",
//   "[mm]:ss", "[ss]") reads as the whole time it counts: the count of the unit in brackets, then
//   the smaller units down to the second, each of two digits at least, rounded to the second, a
//   negative one with its sign; what the code shows after the brackets changes nothing (1.5 reads
//   "36:00:00" under "[h]:mm" or "[h]:mm:ss", "2160:00" under "[mm]:ss", "129600" under "[ss]";
//   -1.25 reads "-30:00:00" under "[h]:mm"). A format that shows a date as well reads as a date
//   and time;
// - an error value typed in a cell reads as the program shows it ("#N/A").
// An .xlsx keeps dates and times as their serial numbers, a date written as its ISO text (a cell
// of type d) too, in the workbook's date system (from 1900 or 1904): a time alone ("10:00:00",
// "T10:00:00") as its fraction of a day, 24:00 as the next day's start, and in the 1900 system
// 30 December 1899 as day 0, as the other readers of such cells count. The characters it keeps
// escaped (a carriage return as _x000D_, an underscore that starts such a text as _x005F_) read
// decoded. A formula cell is the result the file
// keeps for it; one whose result the file does not keep (or keeps as an error value, in an .xls)
// is refused, naming the cell. Nothing is ever written to the file. A damaged workbook is
// refused, never read in part: a zip part whose CRC or size does not match, cell references
// outside the sheet (columns A to XFD, rows 1 to 1,048,576), a cell, a row or a part given twice,
// rows out of order, a document type or entity declared in any XML part or in any part read,
// whatever its name, a part named as the first worksheet that is none, and sizes that no court
// sheet reaches (more than 128 MiB inflated, more than two million cells), the last ones before
// the parts are inflated or the cells kept, so a small file cannot take the computer's memory. An
// .xls is checked record by record as it is read (see readXls). Texts are given as the file holds
// them, characters that a court file cannot carry included. Not thread-safe.
class Spreadsheet {
public:
    // Whether the name ends in .xlsx or .xls (in any case): the forms this reader takes.
    static bool isSpreadsheetFile(const QString& path);
    // Throws SpreadsheetError.
    static Spreadsheet open(const QString& path);

    // Rows of the used range: from the first row holding a cell to the last one (0 when
    // the worksheet is empty).
    int usedRows() const { return m_lastRow == 0 ? 0 : m_lastRow - m_firstRow + 1; }
    // The last row holding a cell (0 when the worksheet is empty).
    int lastRow() const { return m_lastRow; }
    // The cell of a row and a column (both from 1); "" when it is empty.
    QString cell(int row, int column) const;

    // Used by the readers of each form. An empty text stands for an empty cell.
    void setCell(int row, int column, const QString& text);
    // Cells holding a text.
    std::size_t cellCount() const { return m_cells.size(); }

private:
    std::map<std::pair<int, int>, QString> m_cells;
    int m_firstRow = 0;
    int m_lastRow = 0;
};

// The text of a number cell, as above.
QString spreadsheetNumberText(double value);

// The name of a column ("AB", from 1) and of a cell ("B12", row and column from 1), as the
// spreadsheet program shows them.
QString spreadsheetColumnName(int column);
QString spreadsheetCellName(int row, int column);

} // namespace port
