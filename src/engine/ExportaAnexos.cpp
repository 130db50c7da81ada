/*
 * Exports the digital files stored with documents into the load's output folder and keeps the
 * numbering counters in table PR_SEQGERENCIA. exportarDocumentos walks a document list. For each
 * row it reads the stored blob and asks numeroDoDocumento for a number: an annual or monthly
 * counter drawn by a single UPDATE … RETURNING, or a number taken from the row itself. It then
 * builds the file name and writes through gravar. gravar passes every name through caminhoNaPasta,
 * so a file can land only directly inside the output folder. A refused name becomes a log row
 * instead of a file. The dated counter is read, advanced and stored by three separate calls in
 * that order.
 */
#include "engine/ExportaAnexos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/TdmArqs.h"
#include "port/AtomicFile.h"
#include "port/FileLookup.h"

namespace engine {

namespace {

// Code of the log row written for a name that would leave the output folder; copiarNota uses it
// too.
const QString kCodigoNomeRecusado = QStringLiteral("ANEXO.00001");

// One statement draws the number: the row is locked and raised by the UPDATE itself, so two
// runs at the same time cannot both take the same number. Only one row of the key is raised
// (a duplicated counter row would otherwise make the RETURNING fail).
constexpr const char* kSqlSacarAnual =
    "UPDATE PR_SEQGERENCIA SET ULTSEQ = COALESCE(ULTSEQ, 0) + 1 "
    "WHERE RDB$DB_KEY = (SELECT FIRST 1 S.RDB$DB_KEY FROM PR_SEQGERENCIA S "
    "WHERE S.IDPESSOA = 1 AND S.ANO = ? AND S.TABELA = ?) "
    "RETURNING ULTSEQ";

// When no row matches, RETURNING yields no row. executarSaque then gives nothing, and
// sacarContadorMensal inserts the row below.
constexpr const char* kSqlSacarMensal =
    "UPDATE PR_SEQGERENCIA SET ULTSEQ = COALESCE(ULTSEQ, 0) + 1 "
    "WHERE RDB$DB_KEY = (SELECT FIRST 1 S.RDB$DB_KEY FROM PR_SEQGERENCIA S "
    "WHERE S.IDPESSOA = 1 AND S.ANO = ? AND S.TABELA = ? AND S.MES = ?) "
    "RETURNING ULTSEQ";

// The new counter starts at 1, which is the number handed out for this first draw.
constexpr const char* kSqlCriarMensal =
    "INSERT INTO PR_SEQGERENCIA ( IDPESSOA, ANO, TABELA, MES, ULTSEQ ) VALUES ( 1, ?, ?, ?, 1 )";

// The dated counter's rows of one file. Day, month and year are compared as numbers here, so
// that no row is cast to a date: a row of another counter, or a day that is no date, is passed
// over instead of stopping the query.
constexpr const char* kSqlBaseDatada =
    "SELECT S.IDPESSOA, S.MES, S.ANO, S.ULTSEQ FROM PR_SEQGERENCIA S WHERE S.TABELA = ?";

// In the dated counter the IDPESSOA column holds the day of the date; gravarNumeracaoDatada binds
// the day there and baseNumeracaoDatada reads it back as the day.
constexpr const char* kSqlApagarDatada =
    "DELETE FROM PR_SEQGERENCIA S WHERE S.IDPESSOA = ? AND S.ANO = ? AND S.TABELA = ? AND S.MES = ?";

constexpr const char* kSqlGravarDatada =
    "INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) VALUES (?, ?, ?, ?, ?)";

constexpr const char* kSqlBlobDocumento = "SELECT arqdigital FROM DOCUMENTOS_RTF WHERE ID_DOC = ?";

// Stores the drawn number on the document row, keyed by NUMERO, TIPO and CHAVE.
constexpr const char* kSqlNumeroDocumento =
    "UPDATE Documentos_RTF SET NUMERODOCUMENTO_TCE = ? WHERE NUMERO = ? AND TIPO = ? AND CHAVE = ?";

// Stores the exported file name on the same document row.
constexpr const char* kSqlNomeDocumento =
    "UPDATE Documentos_RTF SET NOME_ARQDIGITAL_TCE = ? WHERE NUMERO = ? AND TIPO = ? AND CHAVE = ?";

// Rejects empty names, ".", any name containing "..", both path separators, and control
// characters. So "sub/a.pdf", "..\\a.pdf" and even "a..b.pdf" are all refused.
bool nomeSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome == u"." || nome.contains(QStringLiteral("..")))
        return false;
    for (QChar c : nome) {
        // Both separators: the names were made on a system where "\" is one too.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// Values are bound by position in the order given. The statement runs in its own transaction,
// committed before returning. The result is empty when no row came back or the value was null.
std::optional<int> executarSaque(db::Connection& conexao, const char* sql,
                                 const std::vector<db::Value>& valores)
{
    db::Transaction transacao(conexao);
    db::Query query(transacao, QString::fromLatin1(sql));
    for (int i = 0; i < int(valores.size()); ++i)
        query.bind(i, valores[std::size_t(i)]);
    query.execute();
    std::optional<int> numero;
    if (query.next()) {
        const db::Value v = query.value(0);
        if (!v.isNull())
            numero = int(v.toInt());
    }
    transacao.commit();
    return numero;
}

// A column missing from the dataset reads as an empty text instead of failing.
QString texto(const data::ClientDataSet& cds, const QString& campo)
{
    return cds.fieldIndex(campo) < 0 ? QString() : cds.value(campo).toString();
}

} // namespace

// Joins prefix, year, month, "_", the number passed through STRZERO with 5, ".", and the trimmed
// file type. No separator is added between prefix, year and month.
QString nomeDocumento(const QString& prefixo, const QString& ano, const QString& mes, const QString& numero,
                      const QString& tipoArquivo)
{
    return prefixo + ano + mes + u'_' + core::STRZERO(numero, 5) + u'.' + tipoArquivo.trimmed();
}

// The same name with the number exactly as given.
QString nomeDocumentoSemPreencher(const QString& prefixo, const QString& ano, const QString& mes,
                                  const QString& numero, const QString& tipoArquivo)
{
    return prefixo + ano + mes + u'_' + numero + u'.' + tipoArquivo.trimmed();
}

// Folder and name are joined without a separator, so the folder must end with one. With "/out/"
// and "x.pdf" the path is "/out/x.pdf", whose parent "/out" matches the folder. With "/out" the
// path is "/outx.pdf", whose parent "/" does not match, so the name is refused. An empty result
// means refused.
QString caminhoNaPasta(const QString& pasta, const QString& nome)
{
    const QString caminho = (pasta + nome).trimmed();
    const QString pastaLimpa = pasta.trimmed();
    if (!caminho.startsWith(pastaLimpa))
        return {};
    // Only the part after the folder is tested, so a separator inside the folder itself does not
    // refuse the name.
    const QString nomeFinal = caminho.mid(pastaLimpa.size());
    if (!nomeSeguro(nomeFinal))
        return {};
    // The name stands alone in the folder: its folder is the output folder itself.
    const QString pai = QFileInfo(QDir::cleanPath(caminho)).absolutePath();
    if (QDir::cleanPath(QFileInfo(pai).absoluteFilePath()) !=
        QDir::cleanPath(QFileInfo(pastaLimpa).absoluteFilePath()))
        return {};
    return caminho;
}

// When the document's year equals the last two characters of the load year, the number goes
// through STRZERO with 5. Otherwise it is the document year followed by characters 1 to 3 of the
// number through STRZERO with 3. For example, "012345" contributes "123".
QString numeroPeloContrato(const QString& numeroDocumento, const QString& anoDocumento, const QString& ano)
{
    if (anoDocumento == core::Right(ano, 2))
        return core::STRZERO(numeroDocumento, 5);
    return anoDocumento + core::STRZERO(numeroDocumento.mid(1, 3), 3);
}

ExportaAnexos::ExportaAnexos(TdmArqs& e, QString solucao)
    : m_e(e), m_solucao(std::move(solucao))
{
}

// The row carries the current source line and the solution text the caller gave to the
// constructor.
void ExportaAnexos::logRecusado(const QString& nome)
{
    m_e.Log(kCodigoNomeRecusado, QStringLiteral("Arquivo Digital"), QStringLiteral("E"), m_e.Arq,
            QStringLiteral("Nome do Arquivo Digital \"") + nome +
                QStringLiteral("\" inválido: o arquivo ficaria fora da pasta da carga e não foi exportado."),
            m_solucao, m_e.linhaAtual());
}

// An empty query or a null blob returns SemArquivo without any log row; only a refused name is
// logged.
ResultadoExportacao ExportaAnexos::exportar(const QString& sql, const std::vector<db::Value>& parametros,
                                            const QString& nome)
{
    const data::ClientDataSet documento = m_e.consultar(sql, parametros);
    if (documento.isEmpty())
        return ResultadoExportacao::SemArquivo;
    const db::Value blob = documento.value(QStringLiteral("ARQDIGITAL"));
    if (blob.isNull())
        return ResultadoExportacao::SemArquivo;
    // A text blob comes back as WIN1252 text; toBytes gives its stored bytes again.
    return gravar(nome, blob.toBytes());
}

// A refused name writes nothing. Any exception of the write is not caught here and leaves the
// method.
ResultadoExportacao ExportaAnexos::gravar(const QString& nome, const QByteArray& conteudo)
{
    const QString caminho = caminhoNaPasta(m_e.carga().PathXml, nome);
    if (caminho.isEmpty()) {
        logRecusado(nome);
        return ResultadoExportacao::NomeRecusado;
    }
    port::writeFileAtomic(caminho, conteudo);
    return ResultadoExportacao::Exportado;
}

// When the year has no counter row for the table, nothing is drawn and no row is created; the
// caller chooses a fallback.
std::optional<int> ExportaAnexos::sacarContadorAnual(const QString& tabela)
{
    return executarSaque(m_e.conexao(), kSqlSacarAnual, {m_e.carga().Ano, tabela});
}

int ExportaAnexos::sacarContadorMensal(const QString& tabela, const QString& mes)
{
    // The draw and the insert run in two separate transactions.
    if (const std::optional<int> numero =
            executarSaque(m_e.conexao(), kSqlSacarMensal, {m_e.carga().Ano, tabela, mes}))
        return *numero;
    db::Transaction transacao(m_e.conexao());
    db::Query query(transacao, QString::fromLatin1(kSqlCriarMensal));
    query.bind(0, m_e.carga().Ano);
    query.bind(1, tabela);
    query.bind(2, mes);
    query.execute();
    transacao.commit();
    return 1;
}

// Reads every row of the table and builds each date from ANO, MES and IDPESSOA as the day. Rows
// that do not parse, are not valid dates, or are not strictly before the given date are skipped.
// The ULTSEQ of the latest remaining date is the base, or 0 when none is left. With rows for days
// 5 and 12 and a date on day 10, day 5's count is used.
int ExportaAnexos::baseNumeracaoDatada(const QDate& data, const QString& tabela)
{
    const data::ClientDataSet linhas = m_e.consultar(QString::fromLatin1(kSqlBaseDatada), {tabela});
    QDate ultimo;
    int contagem = 0;
    for (int i = 0; i < linhas.recordCount(); ++i) {
        const data::RecordView r = linhas.recordAt(i);
        bool dia = false;
        bool mes = false;
        bool ano = false;
        const QDate dataDaLinha(r.value(QStringLiteral("ANO")).toString().trimmed().toInt(&ano),
                                r.value(QStringLiteral("MES")).toString().trimmed().toInt(&mes),
                                r.value(QStringLiteral("IDPESSOA")).toString().trimmed().toInt(&dia));
        if (!dia || !mes || !ano || !dataDaLinha.isValid() || dataDaLinha >= data)
            continue;
        if (!ultimo.isValid() || dataDaLinha > ultimo) {
            ultimo = dataDaLinha;
            contagem = int(r.value(QStringLiteral("ULTSEQ")).toInt());
        }
    }
    return contagem;
}

// Numbers the rows from base + 1 upward and returns the last number given. A base of 4 and three
// rows gives 5, 6 and 7 and returns 7. The result of each UPDATE is ignored.
int ExportaAnexos::numerarDocumentosDatados(data::ClientDataSet& fonte, int base)
{
    int contagem = base;
    for (fonte.first(); !fonte.eof(); fonte.next()) {
        ++contagem;
        (void)core::ExecutaSQL(m_e.conexao(), QString::fromLatin1(kSqlNumeroDocumento),
                               {contagem, texto(fonte, QStringLiteral("NUMERO")),
                                texto(fonte, QStringLiteral("TIPO")), texto(fonte, QStringLiteral("CHAVE"))});
    }
    // Rewound so the caller can walk the same rows again for the export.
    fonte.first();
    return contagem;
}

void ExportaAnexos::gravarNumeracaoDatada(const QDate& data, const QString& tabela, int contagem)
{
    const QString ano = QString::number(data.year());
    // Month 3 is stored as "03"; baseNumeracaoDatada parses it back as a number.
    const QString mes = QString::number(data.month()).rightJustified(2, u'0');
    try {
        db::Transaction transacao(m_e.conexao());
        {
            // Delete and insert share one transaction, so the date keeps a single row whether it
            // existed before or not.
            db::Query apagar(transacao, QString::fromLatin1(kSqlApagarDatada));
            apagar.bind(0, data.day());
            apagar.bind(1, ano);
            apagar.bind(2, tabela);
            apagar.bind(3, mes);
            apagar.execute();
        }
        {
            // The stored count keeps at most five digits, as it always did.
            db::Query gravar(transacao, QString::fromLatin1(kSqlGravarDatada));
            gravar.bind(0, data.day());
            gravar.bind(1, ano);
            gravar.bind(2, tabela);
            gravar.bind(3, mes);
            // left keeps the leading digits: 123456 is stored as "12345".
            gravar.bind(4, QString::number(contagem).left(5));
            gravar.execute();
        }
        transacao.commit();
    } catch (const std::exception&) {
        // The files are exported already; a counter that could not be kept is not worth a
        // stopped run (the next run of the date numbers from the same base again).
    }
}

// ContadorAnual draws from the yearly counter and falls back to the semContador rule when there is
// no counter row. ContadorMensal always yields a number, creating its row if needed. The other two
// rules come from the list row. Under pelaRegra, CodigoContrato applies numeroPeloContrato and any
// other rule returns the document number unchanged.
QString ExportaAnexos::numeroDoDocumento(const data::ClientDataSet& lista, const DocumentosExportacao& config)
{
    const QString numeroDoc = texto(lista, QStringLiteral("PLICDOC_NumeroDocumento"));
    const QString anoDoc = texto(lista, QStringLiteral("PLICDOC_AnoDocumento"));
    auto pelaRegra = [&](Numeracao regra) {
        return regra == Numeracao::CodigoContrato ? numeroPeloContrato(numeroDoc, anoDoc, m_e.carga().Ano)
                                                  : numeroDoc;
    };
    switch (config.numeracao) {
    case Numeracao::ContadorAnual:
        if (const std::optional<int> numero = sacarContadorAnual(config.contador))
            return core::STRZERO(QString::number(*numero), 5);
        return pelaRegra(config.semContador);
    case Numeracao::ContadorMensal:
        return core::STRZERO(QString::number(sacarContadorMensal(config.contador, config.mes)), 5);
    case Numeracao::CodigoContrato:
    case Numeracao::NumeroDocumento:
        break;
    }
    return pelaRegra(config.numeracao);
}

ResumoExportacao ExportaAnexos::exportarDocumentos(data::ClientDataSet& lista,
                                                   const DocumentosExportacao& config)
{
    ResumoExportacao resumo;
    // The list is walked from its first row to eof and is left at eof.
    for (lista.first(); !lista.eof(); lista.next()) {
        const data::ClientDataSet documento =
            m_e.consultar(QString::fromLatin1(kSqlBlobDocumento), {texto(lista, QStringLiteral("ID_DOC"))});
        // The number is asked for only after the file is found, so a document without a file draws
        // no counter number. A name refused later has already drawn one.
        if (documento.isEmpty() || documento.value(QStringLiteral("ARQDIGITAL")).isNull()) {
            ++resumo.semArquivo;
            continue;
        }
        const QString numero = numeroDoDocumento(lista, config);
        const QString tipoArquivo = texto(lista, QStringLiteral("TPARQDIGITAL"));
        const QString nome =
            config.preencherNumero
                ? nomeDocumento(config.prefixo, m_e.carga().Ano, config.mes, numero, tipoArquivo)
                : nomeDocumentoSemPreencher(config.prefixo, m_e.carga().Ano, config.mes, numero, tipoArquivo);
        if (gravar(nome, documento.value(QStringLiteral("ARQDIGITAL")).toBytes()) ==
            ResultadoExportacao::NomeRecusado) {
            ++resumo.recusados;
            continue;
        }
        ++resumo.exportados;
        // Only an exported file is counted, named in the summary and written back to its document
        // row.
        resumo.nomes.append(nome);
        (void)core::ExecutaSQL(m_e.conexao(), QString::fromLatin1(kSqlNomeDocumento),
                               {nome, texto(lista, QStringLiteral("NUMERO")),
                                texto(lista, QStringLiteral("TIPO")), texto(lista, QStringLiteral("CHAVE"))});
    }
    return resumo;
}

// Checks the name against both the output folder and the notes folder, so neither the read nor the
// write leaves its folder.
ResultadoNota ExportaAnexos::copiarNota(const QString& pastaNotas, const QString& nome)
{
    const QString destino = caminhoNaPasta(m_e.carga().PathXml, nome);
    if (destino.isEmpty() || caminhoNaPasta(pastaNotas, nome).isEmpty()) {
        logRecusado(nome);
        return ResultadoNota::NomeRecusado;
    }
    const QString origem = port::findFile((pastaNotas + nome).trimmed());
    // A name with no file behind it returns NaoEncontrado without a log row.
    if (origem.isEmpty())
        return ResultadoNota::NaoEncontrado;
    QFile arquivo(origem);
    // A source that cannot be opened, or a write that raises IoError, returns NaoCopiado; no file
    // is left at the destination either way.
    if (!arquivo.open(QIODevice::ReadOnly))
        return ResultadoNota::NaoCopiado;
    // Copied through the temporary-name writer, so a failed copy never leaves half a file.
    // The file keeps the name the record carries.
    try {
        port::writeFileAtomic(destino, arquivo.readAll());
    } catch (const port::IoError&) {
        // The record keeps its name; the writer reports the missing copy.
        return ResultadoNota::NaoCopiado;
    }
    return ResultadoNota::Copiado;
}

} // namespace engine
