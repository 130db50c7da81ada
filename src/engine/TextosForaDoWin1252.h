#pragma once

#include <utility>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

namespace db {
class Connection;
class DbError;
class Transaction;
} // namespace db

namespace engine {

// A text of the database that Windows-1252 cannot hold, and where it is. Without a table, it is
// a text the layout's writer read outside its source: `campo` is the file's field and `linha`
// its record in the file.
struct TextoForaDoWin1252 {
    QString tabela{};
    QString campo{};
    QString chave{};    // the row's primary key, "PROGRAMA = 0010"; empty for a table without one
    QString entidade{}; // the row's entity, when its key does not hold it; empty when not known
    int linha = 0;      // without a key: the row's number in what the layout read (0: not known)
    QString texto{};    // its start, with "?" for each character the code page lacks
    std::vector<char32_t> caracteres{}; // the characters it lacks, each once, in the text's order
};

// Whether the engine refused to give a text in the connection's character set (WIN1252):
// a database made in another character set (UTF8, say) holds a character that set lacks.
bool textoSemWin1252(const db::DbError& erro);

// The characters of `texto` that Windows-1252 lacks, each once, in the text's order; none for
// almost every text, told apart at once.
std::vector<char32_t> caracteresQueFaltam(QStringView texto);

// The start of a text as the message shows it: "?" for each character the code page lacks.
QString trechoDoTexto(const QString& texto);

// The primary key's columns of a table or view (none for one without).
QStringList chavePrimaria(db::Transaction& transacao, const QString& relacao);
// Whether a table or view has the column.
bool temColuna(db::Transaction& transacao, const QString& relacao, const QString& coluna);

// The table and column that the select list item named `coluna` of `sql` reads, when it is an
// expression over one column of one table ("SUBSTRING(TP.OBJETIVO FROM 1 FOR 255) AS
// PRG_OBJETIVO", TP joined as TABPROGRAMA); empty when it is none.
std::pair<QString, QString> origemDaExpressao(const QString& sql, const QString& coluna);

// The words for the places of such texts: "há textos de origem com caracteres ..." and each
// place; `outros` tells that there are more than those named.
QString descricaoDosTextos(const std::vector<TextoForaDoWin1252>& achados, bool outros);

// The texts that Windows-1252 cannot hold among the text columns that the query `sql` names in
// the tables and views it reads (every text column of them where it selects "*"), at most
// `limite`, in the order of the query's tables, of their columns and of their keys. The texts
// are read as UTF-8 octets, so the connection's character set refuses none of them; a table
// that cannot be read that way is passed over. Meant for a statement the engine refused with
// textoSemWin1252 (one that forces a text into WIN1252, a trigger's comparison): it reads at
// most the first kLinhasProcuradas rows of each column with such characters.
std::vector<TextoForaDoWin1252> procurarTextosForaDoWin1252(db::Connection& conexao, const QString& sql,
                                                            int limite);

// The words for a query the engine refused over such a text: the places of such texts among
// what it reads, at most five, or that none was found there.
QString descricaoDosTextosForaDoWin1252(db::Connection& conexao, const QString& sql);

// "U+0151 U+1F600": the characters, for a message in a code page without them.
QString nomesDosCaracteres(const std::vector<char32_t>& caracteres);

} // namespace engine
