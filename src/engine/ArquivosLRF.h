#pragma once

#include <stdexcept>

#include <array>
#include <functional>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "db/Value.h"
#include "port/Decimal.h"

namespace db {
class Transaction;
}

namespace engine::lrf {

// The LRF Cidadão files, in the fixed order of a run.
enum class ArquivoLRF {
    DedOrcd,
    DivRzda,
    DedRzda,
    DesOrcd,
    DesRzda,
    DfsOrcd,
    DfsRzda,
    DprOrcd,
    DprRzda,
    DsoOrcd,
    DsaOrcd,
    RecOrcd,
    RecRzda,
};

struct DefinicaoArquivo {
    ArquivoLRF arquivo;
    const char* nome;        // upper case, without extension: "DED_ORCD"
    const char* caixa;       // the check box of the screen
    const char* legenda;     // the check box's caption
    bool gravado;            // DIV_RZDA, DPR_ORCD and DPR_RZDA have a box but no content
    const char* campoFiltro; // the column handed to the entity filter
};

// The thirteen files in run order.
const std::array<DefinicaoArquivo, 13>& arquivosLRF();
const DefinicaoArquivo& definicao(ArquivoLRF arquivo);
// "DED_ORCD.TXT".
QString nomeDoArquivo(ArquivoLRF arquivo);

// The four dates of a bimester (1 to 6) of the exercise year.
struct DatasLRF {
    QDate data11, data12, data21, data22;
    static DatasLRF doBimestre(int ano, int bimestre);
};

// " and ( CAMPO = 1 or  CAMPO = 3)"; empty without entities (no restriction at all).
QString retornaFiltro(const QString& campo, const QList<int>& entidades);
// c1.c2.c3.c4.c6c7.c9c10 of a revenue code; missing characters give empty pieces.
QString codigoPontuado(const QString& codigo);
// "0.00" with the Brazilian decimal comma, "-" for negatives, no grouping.
QString formatarValor(const port::Decimal& valor);
// The query of a written file, the dates written as 'mm/dd/yyyy'.
QString sqlDoArquivo(ArquivoLRF arquivo, const QString& filtro, const DatasLRF& datas);

// The rows of a query, all fetched (as the client dataset holds them).
struct Consulta {
    QStringList colunas{};
    std::vector<std::vector<db::Value>> linhas{};
};
// Throws db::DbError: a failed query is not a failed file.
Consulta executarConsulta(db::Transaction& transacao, const QString& sql);
// A text of a file's rows that Windows-1252, the files' code page, lacks (a database made in
// Unicode may hold one): `mensagem` names the file's row, the field and the characters.
struct TextoSemWin1252 : std::runtime_error {
    explicit TextoSemWin1252(const QString& texto) : std::runtime_error(texto.toStdString()), mensagem(texto)
    {
    }
    QString mensagem;
};

// The text of a file: one line per row, each field followed by ";", CRLF, Windows-1252.
// aCadaLinha gets the row number (1-based). Throws std::runtime_error on a missing column, and
// TextoSemWin1252 for a text the code page lacks (`nome` is the file's name in its words).
QByteArray conteudoDoArquivo(ArquivoLRF arquivo, const Consulta& consulta,
                             const std::function<void(int)>& aCadaLinha = {}, const QString& nome = {});
// The folder text and the file name, with a separator between them when the text has none.
QString caminhoDoArquivo(const QString& pasta, const QString& nome);

// What a run reports to its screen. Every member may be left empty.
struct AcompanhamentoLRF {
    std::function<void(const QString&)> log;   // Memo1
    std::function<void(const QString&)> trace; // Memo2, one call per line
    std::function<void(int)> inicioArquivo;    // rows of the current file (PrBar maximum)
    std::function<void(int)> linha;            // current row (PrBar)
    std::function<void()> arquivoConcluido;    // PBAR2 advances by one
};

struct ResultadoLRF {
    int criados = 0;
    int naoCriados = 0;
};

// A run over the ticked files: query, text, log line per file, summary lines. A file that
// cannot be written is logged and counted and the run goes on; it leaves no partial file
// (port::writeFileAtomic). A failed query throws db::DbError and ends the run. UI thread.
ResultadoLRF gerarArquivosLRF(db::Transaction& transacao, const QList<ArquivoLRF>& marcados,
                              const QList<int>& entidades, const DatasLRF& datas, const QString& pasta,
                              const AcompanhamentoLRF& acompanhamento);

} // namespace engine::lrf
