#pragma once

#include <array>
#include <optional>

#include <QDate>
#include <QString>

namespace db {
class Transaction;
}

// The sequence counters of PR_SEQGERENCIA that the general settings keep: the starting
// numbers of the contract layouts' attachments (one row per file and year) and of the
// bidding-document layout (rows dated by IDPESSOA, MES and ANO read as day, month and year).
// Every value is bound; the year and IDPESSOA as text, as the product compares them. Runs in
// the caller's transaction and throws db::DbError.
namespace core {

inline constexpr QStringView kTabelaDocumentoLicitacao = u"PROCESSO_LICITATORIO_DOCUMENTO.XML";
inline constexpr std::array<QStringView, 4> kArquivosContrato{
    u"Contrato.xml", u"Publicacao_Contrato.xml", u"Contrato_Fiscal.xml", u"Contrato_Acompanhamento.xml"};

struct SequenciaDocumento {
    QDate data;
    int ultSeq = 0;
};

// The latest bidding-document row strictly before `referencia`.
std::optional<SequenciaDocumento> sequenciaAnterior(db::Transaction& transacao, const QDate& referencia);
// Rewrites the row that sequenciaAnterior finds, or creates one dated the day before
// `referencia`, with the first five characters of `sequencia` ("" counts as 0).
void atualizarSequenciaDocumento(db::Transaction& transacao, const QDate& referencia,
                                 const QString& sequencia);

// ULTSEQ of a contract file's row of the year (IDPESSOA 1); none without a row.
std::optional<int> sequenciaContrato(db::Transaction& transacao, const QString& ano, QStringView arquivo);
// With a number: the row of the year is created when missing (MES "01", ULTSEQ 0) and takes
// the number ("" counts as 0). Without: the row is deleted.
void gravarSequenciaContrato(db::Transaction& transacao, const QString& ano, QStringView arquivo,
                             const std::optional<QString>& ultSeq);

} // namespace core
