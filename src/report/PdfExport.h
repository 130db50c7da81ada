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
// What became of a print: printed (handed to the printer, or the print file written whole),
// or not, with the reason in the clerk's words.
struct PrintResult {
    bool printed = true;
    QString reason;
};

// Prints on a configured printer: the pages the printer's page ranges list (a from-to range or a
// page list, each page once, in page order; all when it lists none), under the report's
// document name as the job's name. A printer queue that is gone or refuses jobs, or whose print
// server does not answer (see queueRefusal), is told before anything is painted; a job the
// printing system refuses, after. A print file is written as writePdf writes (a temporary file
// beside it, checked, synced, renamed over it): one that cannot be written whole is told, with
// the reason, and nothing is left of it; a file it was to replace stays as it was.
[[nodiscard]] PrintResult printReport(const PreparedReport& report, QPrinter& printer);

} // namespace report
