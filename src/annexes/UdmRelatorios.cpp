/*
 * Reads, imports and hands over the stored report layouts of RB_RELATORIOS. CarregarLayoutPadrao
 * reads the newest default row of a form and component pair and falls back to the report's
 * built-in layout when nothing loads. ImportarArquivoLayout checks a file of the layout folder,
 * replaces the pair's default in one write transaction and only then renames the file.
 * AbrirGerenciadorLayout writes a working copy of the report's layout and hands both reports to
 * the manager callback. The connection and the folder come from callbacks called at each use, so
 * neither has to be ready when the object is made.
 */
#include "annexes/UdmRelatorios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "annexes/ItensRelatorio.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/AtomicFile.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"
#include "report/Report.h"
#include "report/ReportSerializer.h"

namespace annexes {

namespace {

// The newest default row first: nothing in the table keeps a pair from having two.
constexpr auto kSqlPadrao = R"(
SELECT LAYOUT
  FROM RB_RELATORIOS
 WHERE PASTA = 0
   AND FORMULARIO = ?
   AND COMPONENTE = ?
   AND PADRAO = 'S'
 ORDER BY CODIGO DESC)";

// CODIGO 0: the database gives the row its number.
constexpr auto kSqlInsere = R"(
INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, COMPONENTE)
VALUES (0, 0, ?, 1, ?, ?, ?, 'S', ?))";

// The stored NOME keeps only the first 60 characters of the file name.
constexpr int kLarguraNome = 60;
const QString kPrefixoImportado = QStringLiteral("_IMPORTADO_");
const QString kPrefixoTemporario = QStringLiteral("RELTMP_");

// A layout file is named by its caller relative to the layout folder: a plain file name,
// never a path that could lead elsewhere.
bool nomeSimples(const QString& arquivo)
{
    // Besides separators, an empty name, "." or ".." would point at the folder itself or its
    // parent rather than at a file.
    return !arquivo.isEmpty() && !arquivo.contains(QLatin1Char('/')) &&
           !arquivo.contains(QLatin1Char('\\')) && arquivo != QStringLiteral(".") &&
           arquivo != QStringLiteral("..");
}

} // namespace

// The connection is captured by reference, so it must outlive this object; the folder is captured
// by value.
TdmRelatorios::TdmRelatorios(db::Connection& conexao, QString pastaLayouts)
    : TdmRelatorios([&conexao]() -> db::Connection& { return conexao; },
                    [pasta = std::move(pastaLayouts)] { return pasta; })
{
}

TdmRelatorios::TdmRelatorios(std::function<db::Connection&()> conexao, std::function<QString()> pastaLayouts)
    : m_conexao(std::move(conexao)), m_pasta(std::move(pastaLayouts))
{
    m_tratarErro = [](const QString& mensagem) { port::MessageService::current().error(mensagem); };
}

double TdmRelatorios::paraDataHora(const QDateTime& momento)
{
    // Example: 31/12/1899 at 12:00 gives 1 day plus 43200000 / 86400000 = 0.5, so 1.5; dates
    // before 30/12/1899 give negative days.
    const double dias = double(QDate(1899, 12, 30).daysTo(momento.date()));
    return dias + momento.time().msecsSinceStartOfDay() / 86400000.0;
}

bool TdmRelatorios::CarregarLayoutPadrao(const QString& formulario, report::Report& relatorio)
{
    QByteArray bytes;
    bool achou = false;
    {
        // The transaction ends with this scope, before the bytes are parsed, so a parse failure
        // happens with no transaction open.
        db::Transaction tr(m_conexao(), db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QString::fromLatin1(kSqlPadrao));
        q.bind(0, formulario.toUpper());
        q.bind(1, relatorio.name().toUpper());
        q.execute();
        // Only the first row is read; the ORDER BY makes it the highest CODIGO.
        if (q.next()) {
            achou = true;
            bytes = q.value(0).toBytes();
        }
        tr.commit();
    }
    if (achou) {
        try {
            // The layout is set only after load succeeds; a failed load falls through to the
            // built-in layout.
            relatorio.setLayout(report::ReportSerializer::load(bytes));
            return true;
        } catch (const report::LayoutError&) {
            // A layout of the old report designer, or damaged bytes: print with the built-in one.
        }
    }
    // Reached both with no default row and with bytes that fail to load; any layout set by an
    // earlier call is replaced.
    relatorio.restoreBuiltInLayout();
    return false;
}

TdmRelatorios::Importacao TdmRelatorios::ImportarArquivoLayout(const QString& formulario,
                                                               const QString& arquivo,
                                                               report::Report& relatorio)
{
    if (!nomeSimples(arquivo))
        return Importacao::NomeInvalido;
    const QString caminho = port::findFile(QDir(m_pasta()).filePath(arquivo));
    if (caminho.isEmpty())
        return Importacao::ArquivoAusente;
    QFile arq(caminho);
    if (!arq.open(QIODevice::ReadOnly))
        return Importacao::ArquivoAusente;
    const QByteArray bytes = arq.readAll();
    arq.close();
    // The bytes are parsed only as a check; the parsed layout is dropped and the raw bytes are
    // what gets stored.
    try {
        (void)report::ReportSerializer::load(bytes);
    } catch (const report::LayoutError&) {
        return Importacao::LayoutInvalido;
    }
    const QString nome = QFileInfo(caminho).fileName();

    const QString form = formulario.toUpper();
    const QString componente = relatorio.name().toUpper();
    try {
        // Clearing the old default and adding the new one commit together: a failed insert
        // leaves the pair with the default it had.
        db::Transaction tr(m_conexao());
        ItensRelatorio::limparPadrao(tr, form, componente);
        {
            db::Query insere(tr, QString::fromLatin1(kSqlInsere));
            insere.bind(0, nome.left(kLarguraNome));
            // Without a clock set, the current time is used, stored as days since 30/12/1899.
            insere.bind(1, paraDataHora(m_agora ? m_agora() : QDateTime::currentDateTime()));
            insere.bind(2, bytes);
            insere.bind(3, form);
            insere.bind(4, componente);
            insere.execute();
        }
        tr.commit();
    } catch (const db::DbError& e) {
        // Only database errors are caught here; with no handler the message is dropped and
        // ErroBanco alone tells the caller.
        if (m_tratarErro)
            m_tratarErro(e.message());
        return Importacao::ErroBanco;
    }

    // Only a stored file is marked as imported.
    const QString destino = QFileInfo(caminho).dir().filePath(kPrefixoImportado + nome);
    // QFile::rename does not overwrite an existing file, so an older "_IMPORTADO_" file of the
    // same name is removed first.
    if (QFile::exists(destino))
        QFile::remove(destino);
    QFile::rename(caminho, destino);
    return Importacao::Importado;
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString& formulario, const QString& arquivo,
                                           report::Report& relOriginal, report::Report& relatorio)
{
    // An empty name, or one that is not a plain name, skips the copy but still opens the manager.
    if (!arquivo.isEmpty() && nomeSimples(arquivo)) {
        QDir pasta(m_pasta());
        if (!pasta.mkpath(QStringLiteral("TMP")))
            throw port::IoError(pasta.filePath(QStringLiteral("TMP")),
                                QStringLiteral("Não foi possível criar a pasta"));
        const QString copia = pasta.filePath(QStringLiteral("TMP/") + kPrefixoTemporario + arquivo);
        // Any earlier copy of the same name is removed before the new one is written.
        QFile::remove(copia);
        const QByteArray bytes = report::ReportSerializer::save(relatorio.layout());
        port::writeFileAtomic(copia, bytes);
        // relOriginal gets its layout from the same bytes as the copy on disk.
        relOriginal.setLayout(report::ReportSerializer::load(bytes));
    }
    // Without a manager set, the call ends after the copy.
    if (m_gerenciador)
        m_gerenciador(formulario.toUpper(), arquivo, relatorio, relOriginal);
}

} // namespace annexes
