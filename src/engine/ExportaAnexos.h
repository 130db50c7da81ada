#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QString>

#include "db/Value.h"

namespace data {
class ClientDataSet;
}

namespace engine {

class TdmArqs;

// The attachment export: documents read from a blob column of the accounting database (or,
// for invoices, from the NOTAS folder) are written unchanged into the load's output folder,
// beside the XML files, under a name of the court's pattern. One component for every writer
// that exports documents and for the engine.
//
// Every name that reaches the disk, stored or built, goes through one check: a name that
// would put the file anywhere but directly in the output folder ("/", "\", "..", a control
// character) is refused with a log row ("ANEXO.00001") and nothing is written; the run goes
// on. Files are written under a temporary name and renamed over any older file of the same
// name. Each draw of a counter of PR_SEQGERENCIA is one statement, so two runs never draw the
// same number. Throws port::IoError when a file cannot be written and db::DbError when a
// document or counter query fails: both stop the run, as every writer error does. Failed
// updates of the stored names are ignored (the file stays exported). UI thread only, inside
// the writer that uses it.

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
// The same name with the number as it comes: the contract writer never padded its numbers
// once more (a counter number and a contract of the run's year have five digits already; a
// contract code without its year gives a shorter number, kept as it is).
QString nomeDocumentoSemPreencher(const QString& prefixo, const QString& ano, const QString& mes,
                                  const QString& numero, const QString& tipoArquivo);

// The full path of a document named `nome` in `pasta` (a folder ending with its separator),
// trimmed of blanks at both ends as the names always were; empty when the name is empty or
// would leave the folder.
QString caminhoNaPasta(const QString& pasta, const QString& nome);

// The number a contract document takes when its counter is off: the contract's number padded
// to five when the contract is of the run's year, else its two-digit year followed by the
// last three digits of its number (0012/19 gives 00012 in 2019 and 19012 in 2020).
QString numeroPeloContrato(const QString& numeroDocumento, const QString& anoDocumento, const QString& ano);

// How a writer numbers the documents it exports from the document store.
enum class Numeracao {
    ContadorAnual,  // yearly counter of PR_SEQGERENCIA; without its row, `semContador`
    ContadorMensal, // monthly counter, created at the first document of the month
    CodigoContrato, // numeroPeloContrato
    NumeroDocumento // PLICDOC_NumeroDocumento as the list gives it
};

struct DocumentosExportacao {
    QString prefixo; // "CONT_"
    QString mes;     // two digits: the run's month, or the month of the sending date
    Numeracao numeracao = Numeracao::NumeroDocumento;
    Numeracao semContador = Numeracao::NumeroDocumento; // ContadorAnual without its row
    QString contador;                                   // "Contrato.xml"
    bool preencherNumero = true; // pad the number to five in the name (all but the contract writer)
};

struct ResumoExportacao {
    int exportados = 0;
    int semArquivo = 0;
    int recusados = 0;
    QStringList nomes; // names of the files written, in order
};

enum class ResultadoNota {
    Copiado,
    NaoEncontrado, // no file of that name (in any case) in the NOTAS folder
    NomeRecusado,  // logged, nothing copied
    NaoCopiado,    // the file is there but could not be read or written; nothing logged here
};

class ExportaAnexos {
public:
    // solucao: where the user fixes a refused name, for the log row.
    ExportaAnexos(TdmArqs& e, QString solucao);

    // Runs `sql` (values bound), takes the column ARQDIGITAL of its first row and, when it
    // holds a value, writes its bytes to the run's output folder under `nome`.
    ResultadoExportacao exportar(const QString& sql, const std::vector<db::Value>& parametros,
                                 const QString& nome);
    // Writes `conteudo` to the run's output folder under `nome`.
    ResultadoExportacao gravar(const QString& nome, const QByteArray& conteudo);

    // Exports the documents of `lista` (the writer's document list, with the columns NUMERO,
    // TIPO, CHAVE, PLICDOC_NumeroDocumento, PLICDOC_AnoDocumento, ID_DOC and TPARQDIGITAL), in
    // its order: a document without blob is passed over without drawing a number; each file
    // written has its name stored in DOCUMENTOS_RTF.NOME_ARQDIGITAL_TCE.
    ResumoExportacao exportarDocumentos(data::ClientDataSet& lista, const DocumentosExportacao& config);

    // Draws the next number of a yearly counter (IDPESSOA 1, the run's year, `tabela`);
    // nullopt when the counter has no row (it is switched off). An empty ULTSEQ gives 1.
    std::optional<int> sacarContadorAnual(const QString& tabela);
    // Draws the next number of a monthly counter, creating the row with 1 when it is missing.
    int sacarContadorMensal(const QString& tabela, const QString& mes);
    // The last count of the dated counter `tabela` before `data` (0 when none).
    int baseNumeracaoDatada(const QDate& data, const QString& tabela);
    // Numbers the documents of `fonte` (columns NUMERO, TIPO, CHAVE) in its order from
    // `base` + 1 into DOCUMENTOS_RTF.NUMERODOCUMENTO_TCE (a failed update is ignored), goes
    // back to its first row and gives the final count.
    int numerarDocumentosDatados(data::ClientDataSet& fonte, int base);
    // Replaces the dated counter row of `data` with `contagem`; a failure is ignored.
    void gravarNumeracaoDatada(const QDate& data, const QString& tabela, int contagem);

    // Copies the invoice file `nome` from `pastaNotas` (found in any case of its name) to the
    // output folder under the same name; the source stays. A copy that fails leaves no file
    // and answers NaoCopiado, for the writer to report.
    ResultadoNota copiarNota(const QString& pastaNotas, const QString& nome);

private:
    void logRecusado(const QString& nome);
    QString numeroDoDocumento(const data::ClientDataSet& lista, const DocumentosExportacao& config);

    TdmArqs& m_e;
    QString m_solucao;
};

} // namespace engine
