#pragma once

// Attachments kept in a register row: the chosen file's bytes in ARQDIGITAL, its type in
// TPARQDIGITAL and the name it is delivered to the court under in NOME_ARQDIGITAL_TCE. Nothing
// reaches the database before the register's Confirmar. UI thread only.

#include <QString>

namespace data {
class ClientDataSet;
}

class QWidget;

namespace registers {

// The open-file dialog of the attach button, starting at the file held for the row; "" when
// cancelled.
QString escolherArquivoAnexo(QWidget* dono, const QString& inicio);

// prefix + year (4) + month (2) + "_" + number (5) + ".PDF", each part padded on the left with
// zeros and never shortened; an empty part gives only zeros.
QString nomeArquivoTce(const QString& prefixo, const QString& ano, const QString& mes, const QString& numero);
// The file's extension trimmed, in capitals, without points ("PDF").
QString tipoDoArquivo(const QString& caminho);

// Before a row's court name is made again (periods and meetings): true when the edit is empty or
// the row has no stored name, else the question "Atualizar Nome do Arquivo!" ... with Yes/No.
bool refazerNomeAnexo(const data::ClientDataSet& cds, const QString& textoNome);

// Fills the three columns of the current row (in edit or insert state) from `arquivo`.
// An empty file name (a cancelled file dialog) ends the attach and changes nothing; a file that
// cannot be read shows an error dialog and changes nothing. True when attached.
bool anexarArquivo(data::ClientDataSet& cds, const QString& arquivo, const QString& nomeTce);

// Writes the current row's attachment into `pasta` under a fresh temporary name with the row's
// type as extension and answers the file's full name; "" when the row has none (plain message
// "Nenhum arquivo encontrado para ser visualizado!") or the file could not be written.
QString VisualizarDocumento(const data::ClientDataSet& cds, const QString& pasta);
// The user's private temporary folder of the viewer (created, owner-only).
QString pastaVisualizacao();

// The view button: "Não existe anexo para visualizar!" without attachment; otherwise the file
// written by VisualizarDocumento, opened in the attachment viewer. Answers the file shown.
QString visualizarAnexo(const data::ClientDataSet& cds, const QString& pasta, bool abrirVisualizador = true);

} // namespace registers
