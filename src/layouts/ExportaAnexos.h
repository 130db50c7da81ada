#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "db/Value.h"

namespace engine {
class TdmArqs;
}

namespace layouts {

// The attachment export of the layout writers: a document read from a blob column of the
// accounting database is written, unchanged, into the load's output folder under a name of
// the court's pattern, beside the XML files. One component for every writer that exports
// documents (laws now; contracts, council meetings and responsibles when their writers come)
// and for the generation screen.
//
// A stored document name comes from the registers, that is from outside: a name that would
// put the file anywhere but directly in the output folder is refused and becomes a log row
// ("ANEXO.00001"); the run goes on. Files are written under a temporary name and renamed over
// any older file of the same name. Throws port::IoError when the file cannot be written
// (folder missing, file locked) and db::DbError on a query error; both stop the run.
// Runs on the UI thread, inside the writer that uses it.

enum class ResultadoExportacao {
    Exportado,    // the file was written
    SemArquivo,   // no row, or the blob is null: nothing to export, silently
    NomeRecusado, // the name would leave the output folder: logged, nothing written
};

// Prefix + year + month + "_" + the number padded with "0" to five (never cut: "INEXISTENTE"
// stays whole) + "." + the file type with blanks trimmed, in its stored case
// ("CONT_", "2019", "03", "12", " pdf " gives "CONT_201903_00012.pdf").
QString nomeDocumento(const QString& prefixo, const QString& ano, const QString& mes, const QString& numero,
                      const QString& tipoArquivo);

// The full path of a document named `nome` in `pasta` (a folder ending with its separator),
// trimmed of blanks at both ends as the names always were; empty when the name is empty or
// would leave the folder (a path separator of either system, "." or "..", a control
// character).
QString caminhoNaPasta(const QString& pasta, const QString& nome);

class ExportaAnexos {
public:
    // solucao: where the user fixes a refused name, for the log row.
    ExportaAnexos(engine::TdmArqs& e, QString solucao);

    // Runs `sql` (values bound), takes the column ARQDIGITAL of its first row and, when it
    // holds a value, writes its bytes to the run's output folder under `nome`.
    ResultadoExportacao exportar(const QString& sql, const std::vector<db::Value>& parametros,
                                 const QString& nome);
    // Writes `conteudo` to the run's output folder under `nome`.
    ResultadoExportacao gravar(const QString& nome, const QByteArray& conteudo);

private:
    engine::TdmArqs& m_e;
    QString m_solucao;
};

} // namespace layouts
