#pragma once

#include <QByteArray>
#include <QString>

class QPrinter;

namespace report {

class PreparedReport;

// The PDF bytes of a prepared report, A4 in its orientation, text kept as text.
[[nodiscard]] QByteArray renderPdf(const PreparedReport& report, const QString& title = {});
// Writes the PDF to a temporary name beside `path` and renames it over. Throws port::IoError.
void writePdf(const PreparedReport& report, const QString& path, const QString& title = {});
// Prints on a configured printer (pages from/to as the printer says, all when unset).
void printReport(const PreparedReport& report, QPrinter& printer);

} // namespace report
