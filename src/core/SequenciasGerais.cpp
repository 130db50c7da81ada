/*
 * Reads and writes PR_SEQGERENCIA counters inside the caller's transaction. Bidding-document rows
 * spread a date over IDPESSOA (day), MES and ANO; kDataDaLinha rebuilds that date in SQL so that
 * sequenciaAnterior can compare and order rows by it, and atualizarSequenciaDocumento uses that
 * lookup to choose which dated row to replace. Contract rows are keyed by IDPESSOA 1, the year and
 * the file name: sequenciaContrato reads their ULTSEQ, and gravarSequenciaContrato creates,
 * updates or deletes the row.
 */
#include "core/SequenciasGerais.h"

#include "db/Query.h"
#include "db/Transaction.h"

namespace core {

namespace {

// The row's date: IDPESSOA, MES and ANO read together as day, month and year.
constexpr QStringView kDataDaLinha =
    u"CAST((CAST(S.IDPESSOA AS VARCHAR(2)) || '.' || S.MES || '.' || S.ANO) AS DATE)";

// The IDPESSOA of every contract row, bound as text.
const QString kUm = QStringLiteral("1");

// Blank or whitespace-only input becomes "0", so ULTSEQ never receives an empty string; "  12 "
// becomes "12".
QString zeroSeVazio(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

} // namespace

std::optional<SequenciaDocumento> sequenciaAnterior(db::Transaction& transacao, const QDate& referencia)
{
    // The date expression appears three times in the query (selected, compared and ordered by), so
    // it is built once.
    const QString data = kDataDaLinha.toString();
    // FIRST 1 with a descending order keeps only the latest date strictly before the reference:
    // rows dated on the 10th and the 20th, with a reference on the 15th, give the 10th.
    db::Query q(transacao, QStringLiteral("SELECT FIRST 1 S.ULTSEQ, ") + data +
                               QStringLiteral(" AS DATA FROM PR_SEQGERENCIA S WHERE S.TABELA = ? AND ") +
                               data + QStringLiteral(" < ? ORDER BY ") + data + QStringLiteral(" DESC"));
    q.bind(0, kTabelaDocumentoLicitacao.toString());
    q.bind(1, referencia);
    q.execute();
    if (!q.next())
        return std::nullopt;
    // Column 0 is ULTSEQ and column 1 is the rebuilt DATA.
    return SequenciaDocumento{q.value(1).toDate(), static_cast<int>(q.value(0).toInt())};
}

void atualizarSequenciaDocumento(db::Transaction& transacao, const QDate& referencia,
                                 const QString& sequencia)
{
    const std::optional<SequenciaDocumento> anterior = sequenciaAnterior(transacao, referencia);
    // Without an earlier row, the new row is dated the day before referencia; a reference on the
    // 1st gives the last day of the previous month.
    const QDate alvo = anterior ? anterior->data : referencia.addDays(-1);
    // Day and year are unpadded and the month is zero-padded: day 5 of month 3 gives "5" and "03".
    // The delete matches a stored row only in this same text form.
    const QString dia = QString::number(alvo.day());
    const QString ano = QString::number(alvo.year());
    const QString mes = QStringLiteral("%1").arg(alvo.month(), 2, 10, QLatin1Char('0'));
    const QString tabela = kTabelaDocumentoLicitacao.toString();

    // Delete, then insert, replaces the row whether or not it existed, inside the same
    // transaction.
    db::Query apaga(transacao, QStringLiteral("DELETE FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = ? AND "
                                              "TABELA = ? AND MES = ?"));
    apaga.bind(0, dia);
    apaga.bind(1, ano);
    apaga.bind(2, tabela);
    apaga.bind(3, mes);
    apaga.execute();
    db::Query insere(transacao,
                     QStringLiteral("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) "
                                    "VALUES (?, ?, ?, ?, ?)"));
    insere.bind(0, dia);
    insere.bind(1, ano);
    insere.bind(2, tabela);
    insere.bind(3, mes);
    // Trimmed first, then cut to five characters: "123456" is stored as "12345".
    insere.bind(4, zeroSeVazio(sequencia).left(5));
    insere.execute();
}

std::optional<int> sequenciaContrato(db::Transaction& transacao, const QString& ano, QStringView arquivo)
{
    db::Query q(
        transacao,
        QStringLiteral("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND ANO = ? AND TABELA = ?"));
    q.bind(0, kUm);
    q.bind(1, ano);
    q.bind(2, arquivo.toString());
    q.execute();
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

void gravarSequenciaContrato(db::Transaction& transacao, const QString& ano, QStringView arquivo,
                             const std::optional<QString>& ultSeq)
{
    const QString tabela = arquivo.toString();
    // Without a number, the file's row for the year is removed and the insert or update path is
    // not reached.
    if (!ultSeq) {
        db::Query apaga(
            transacao,
            QStringLiteral("DELETE FROM PR_SEQGERENCIA WHERE IDPESSOA = ? AND TABELA = ? AND ANO = ?"));
        apaga.bind(0, kUm);
        apaga.bind(1, tabela);
        apaga.bind(2, ano);
        apaga.execute();
        return;
    }
    db::Query procura(transacao,
                      QStringLiteral("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE ANO = ? AND TABELA = ?"));
    procura.bind(0, ano);
    procura.bind(1, tabela);
    procura.execute();
    // A missing row is first inserted with ULTSEQ 0, so the update below always finds a row to
    // set.
    if (!procura.next()) {
        db::Query insere(transacao, QStringLiteral("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, "
                                                   "ULTSEQ) VALUES (1, ?, ?, '01', 0)"));
        insere.bind(0, ano);
        insere.bind(1, tabela);
        insere.execute();
    }
    db::Query altera(transacao, QStringLiteral("UPDATE PR_SEQGERENCIA SET ULTSEQ = ? WHERE IDPESSOA = ? AND "
                                               "TABELA = ? AND ANO = ?"));
    altera.bind(0, zeroSeVazio(*ultSeq));
    altera.bind(1, kUm);
    altera.bind(2, tabela);
    altera.bind(3, ano);
    altera.execute();
}

} // namespace core
