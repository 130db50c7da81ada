#pragma once

#include <vector>

#include <QString>

namespace db {
class Connection;
class DbError;
} // namespace db

namespace engine {

// A text of the database that Windows-1252 cannot hold, and where it is.
struct TextoForaDoWin1252 {
    QString tabela;
    QString campo;
    QString chave; // the row's primary key, "PROGRAMA = 0010"; empty for a table without one
    QString texto; // its start, with "?" for each character the code page lacks
    std::vector<char32_t> caracteres; // the characters it lacks, each once, in the text's order
};

// Whether the engine refused to give a text in the connection's character set (WIN1252):
// a database made in another character set (UTF8, say) holds a character that set lacks.
bool textoSemWin1252(const db::DbError& erro);

// The texts that Windows-1252 cannot hold among the text columns that the query `sql` names in
// the tables and views it reads (every text column of them where it selects "*"), at most
// `limite`, in the order of the query's tables, of their columns and of their keys. The texts
// are read as UTF-8 octets, so the connection's character set refuses none of them; a table
// that cannot be read that way is passed over. Meant for a query the engine refused with
// textoSemWin1252: it reads whole tables.
std::vector<TextoForaDoWin1252> procurarTextosForaDoWin1252(db::Connection& conexao, const QString& sql,
                                                            int limite);

// The words for a query the engine refused over such a text: the places of such texts among
// what it reads, at most five, or that none was found there.
QString descricaoDosTextosForaDoWin1252(db::Connection& conexao, const QString& sql);

// "U+0151 U+1F600": the characters, for a message in a code page without them.
QString nomesDosCaracteres(const std::vector<char32_t>& caracteres);

} // namespace engine
