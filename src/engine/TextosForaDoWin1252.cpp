#include "engine/TextosForaDoWin1252.h"

#include <algorithm>
#include <map>
#include <set>

#include <QSet>
#include <QStringView>
#include <QStringList>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/Win1252.h"

namespace engine {

namespace {

// isc_transliteration_failed: "Cannot transliterate character between character sets".
constexpr long kTransliteracaoFalhou = 335544565;

// A text's first characters as the message shows it.
constexpr int kTamanhoDoTrecho = 80;
// Characters read of each text: a longer memo is looked at up to there.
constexpr int kCaracteresLidos = 8000;

// One token of a statement: a name (unquoted ones in upper case, as the engine takes them) or
// one character of punctuation; literals and comments are left out.
struct Token {
    QString texto;
    bool nome = false;
};

std::vector<Token> tokens(const QString& sql)
{
    std::vector<Token> lista;
    const qsizetype n = sql.size();
    auto palavra = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == u'\'' || c == u'"') {
            QString texto;
            for (++i; i < n; ++i) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        texto += c;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                texto += sql[i];
            }
            if (c == u'"')
                lista.push_back({texto, true});
        } else if (palavra(c)) {
            const qsizetype inicio = i;
            while (i < n && palavra(sql[i]))
                ++i;
            const QString texto = sql.mid(inicio, i - inicio).toUpper();
            lista.push_back({texto, !texto.front().isDigit()});
        } else {
            lista.push_back({QString(c), false});
            ++i;
        }
    }
    return lista;
}

// What a statement reads: the relations after FROM and JOIN and the one an UPDATE writes (a
// procedure's name too, which no relation has), the names it uses, and whether it reads every
// column somewhere.
struct Leitura {
    QStringList relacoes;
    QSet<QString> nomes;
    bool todasAsColunas = false;
};

Leitura leituraDe(const QString& sql)
{
    const std::vector<Token> lista = tokens(sql);
    Leitura leitura;
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const Token& t = lista[i];
        if (t.nome)
            leitura.nomes.insert(t.texto);
        // The table an UPDATE writes is read too, every column of it: its triggers may read
        // any of them.
        const bool escrita = t.texto == u"UPDATE" && i == 0;
        if (escrita)
            leitura.todasAsColunas = true;
        const bool inicio = t.texto == u"FROM" || t.texto == u"JOIN" || escrita;
        if (inicio && i + 1 < lista.size() && lista[i + 1].nome &&
            (i + 2 >= lista.size() || (lista[i + 2].texto != u"." && lista[i + 2].texto != u"(")) &&
            !leitura.relacoes.contains(lista[i + 1].texto))
            leitura.relacoes.append(lista[i + 1].texto);
        if (t.texto == u"*" && i > 0 &&
            (lista[i - 1].texto == u"." || lista[i - 1].texto == u"SELECT" ||
             lista[i - 1].texto == u"DISTINCT"))
            leitura.todasAsColunas = true;
    }
    return leitura;
}

QString nomeSql(const QString& nome)
{
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The column's value as the octets of its UTF-8 text: the connection's character set
// transliterates no octets.
QString emOctetosUtf8(const QString& expressao, int caracteres)
{
    return QStringLiteral(
               "CAST(CAST(%1 AS VARCHAR(%2) CHARACTER SET UTF8) AS VARCHAR(%3) CHARACTER SET OCTETS)")
        .arg(expressao)
        .arg(caracteres)
        .arg(caracteres * 4);
}

// Text columns whose character set may hold what Windows-1252 lacks (not NONE, OCTETS, ASCII
// or WIN1252 itself), text memos included.
constexpr auto kSqlColunasDeTexto = R"(
SELECT TRIM(RF.RDB$FIELD_NAME) AS CAMPO
  FROM RDB$RELATION_FIELDS RF
  JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
 WHERE RF.RDB$RELATION_NAME = ?
   AND (F.RDB$FIELD_TYPE IN (14, 37) OR (F.RDB$FIELD_TYPE = 261 AND F.RDB$FIELD_SUB_TYPE = 1))
   AND COALESCE(F.RDB$CHARACTER_SET_ID, 0) NOT IN (0, 1, 2, 53)
 ORDER BY RF.RDB$FIELD_POSITION)";

constexpr auto kSqlChavePrimaria = R"(
SELECT TRIM(S.RDB$FIELD_NAME) AS CAMPO
  FROM RDB$RELATION_CONSTRAINTS C
  JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME
 WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
 ORDER BY S.RDB$FIELD_POSITION)";

// The rows of a column that the look-up reads at most: a query that the engine refused is told
// within a bounded time, whatever the size of the table.
constexpr int kLinhasProcuradas = 100000;

QStringList camposDe(db::Transaction& transacao, const char* sql, const QString& relacao)
{
    db::Query consulta(transacao, QString::fromLatin1(sql));
    consulta.bind(0, db::Value(relacao));
    consulta.execute();
    QStringList campos;
    while (consulta.next())
        campos.append(consulta.value(0).toString());
    return campos;
}

// The rows of one column whose text has a character outside ASCII, the only ones that may hold
// what Windows-1252 lacks.
QString consultaDaColuna(const QString& relacao, const QString& campo, const QStringList& chave)
{
    const QString trecho =
        QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(nomeSql(campo)).arg(kCaracteresLidos);
    const QString utf8 =
        QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET UTF8)").arg(trecho).arg(kCaracteresLidos);
    QStringList colunas;
    QStringList ordem;
    for (const QString& c : chave) {
        colunas.append(emOctetosUtf8(nomeSql(c), 255));
        ordem.append(nomeSql(c));
    }
    colunas.append(emOctetosUtf8(trecho, kCaracteresLidos));
    QString sql = QStringLiteral("SELECT FIRST %4 %1 FROM %2 WHERE OCTET_LENGTH(%3) > CHAR_LENGTH(%3)")
                      .arg(colunas.join(QStringLiteral(", ")), nomeSql(relacao), utf8)
                      .arg(kLinhasProcuradas);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    return sql;
}

// Looks through one column, adding what it finds to `achados` up to `limite`.
void procurarNaColuna(db::Transaction& transacao, const QString& relacao, const QString& campo,
                      const QStringList& chave, int limite, std::vector<TextoForaDoWin1252>& achados)
{
    db::Query consulta(transacao, consultaDaColuna(relacao, campo, chave));
    consulta.execute();
    while (int(achados.size()) < limite && consulta.next()) {
        const int colunaDoTexto = int(chave.size());
        const QString texto = QString::fromUtf8(consulta.value(colunaDoTexto).toBytes());
        std::vector<char32_t> faltam = caracteresQueFaltam(texto);
        if (faltam.empty())
            continue;
        QStringList valores;
        for (int i = 0; i < colunaDoTexto; ++i)
            valores.append(chave[i] + QStringLiteral(" = ") + QString::fromUtf8(consulta.value(i).toBytes()));
        achados.push_back({.tabela = relacao,
                           .campo = campo,
                           .chave = valores.join(QStringLiteral(", ")),
                           .texto = trechoDoTexto(texto),
                           .caracteres = std::move(faltam)});
    }
}

} // namespace

std::vector<char32_t> caracteresQueFaltam(QStringView texto)
{
    std::vector<char32_t> faltam;
    // Almost every text is plain ASCII or Latin letters: nothing is made for it.
    const bool todos = std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
    });
    if (todos)
        return faltam;
    for (const char32_t c : texto.toUcs4()) {
        if (port::charToWin1252(c) < 0 && std::find(faltam.begin(), faltam.end(), c) == faltam.end())
            faltam.push_back(c);
    }
    return faltam;
}

QString trechoDoTexto(const QString& texto)
{
    QString trecho = port::fromWin1252(port::toWin1252(texto.trimmed()));
    if (trecho.size() > kTamanhoDoTrecho)
        trecho = trecho.left(kTamanhoDoTrecho) + QStringLiteral("...");
    return trecho;
}

QStringList chavePrimaria(db::Transaction& transacao, const QString& relacao)
{
    return camposDe(transacao, kSqlChavePrimaria, relacao);
}

bool temColuna(db::Transaction& transacao, const QString& relacao, const QString& coluna)
{
    db::Query consulta(transacao, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                                                 "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"));
    consulta.bind(0, db::Value(relacao));
    consulta.bind(1, db::Value(coluna));
    consulta.execute();
    return consulta.next();
}

std::pair<QString, QString> origemDaExpressao(const QString& sql, const QString& coluna)
{
    const std::vector<Token> lista = tokens(sql);
    const std::size_t n = lista.size();
    // The tables by the names the statement gives them: "FROM TABELA T", "JOIN TABELA AS T".
    std::map<QString, QString> tabelas;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if ((lista[i].texto != u"FROM" && lista[i].texto != u"JOIN") || !lista[i + 1].nome)
            continue;
        if (i + 2 < n && (lista[i + 2].texto == u"." || lista[i + 2].texto == u"("))
            continue;
        const QString& tabela = lista[i + 1].texto;
        tabelas[tabela] = tabela;
        std::size_t j = i + 2;
        if (j < n && lista[j].texto == u"AS")
            ++j;
        if (j < n && lista[j].nome)
            tabelas[lista[j].texto] = tabela;
    }
    const QString alvo = coluna.toUpper();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (lista[i].texto != u"AS" || lista[i + 1].texto != alvo)
            continue;
        // The columns the item names ("T . COLUNA"), back to the comma or SELECT that opens it.
        std::set<std::pair<QString, QString>> colunas;
        int nivel = 0;
        for (std::size_t k = i; k-- > 0;) {
            const QString& t = lista[k].texto;
            if (t == u")") {
                ++nivel;
            } else if (t == u"(") {
                if (nivel == 0)
                    break;
                --nivel;
            } else if (nivel == 0 && (t == u"," || t == u"SELECT" || t == u"DISTINCT")) {
                break;
            } else if (t == u"." && k > 0 && k + 1 < i && lista[k - 1].nome && lista[k + 1].nome) {
                colunas.emplace(lista[k - 1].texto, lista[k + 1].texto);
            }
        }
        if (colunas.size() != 1)
            return {};
        const auto tabela = tabelas.find(colunas.begin()->first);
        if (tabela == tabelas.end())
            return {};
        return {tabela->second, colunas.begin()->second};
    }
    return {};
}

bool textoSemWin1252(const db::DbError& erro)
{
    return erro.hasCode(kTransliteracaoFalhou);
}

std::vector<TextoForaDoWin1252> procurarTextosForaDoWin1252(db::Connection& conexao, const QString& sql,
                                                            int limite)
{
    const Leitura leitura = leituraDe(sql);
    std::vector<TextoForaDoWin1252> achados;
    db::Transaction transacao(conexao, db::Transaction::Mode::ReadOnly);
    for (const QString& relacao : leitura.relacoes) {
        const QStringList chave = chavePrimaria(transacao, relacao);
        for (const QString& campo : camposDe(transacao, kSqlColunasDeTexto, relacao)) {
            if (int(achados.size()) >= limite)
                return achados;
            if (!leitura.todasAsColunas && !leitura.nomes.contains(campo))
                continue;
            try {
                procurarNaColuna(transacao, relacao, campo, chave, limite, achados);
            } catch (const db::DbError&) {
                // A column this look cannot read (a view's, say) is passed over: the message
                // names what was found elsewhere.
            }
        }
    }
    transacao.commit();
    return achados;
}

QString nomesDosCaracteres(const std::vector<char32_t>& caracteres)
{
    QStringList nomes;
    for (const char32_t c : caracteres)
        nomes.append(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    return nomes.join(u' ');
}

QString descricaoDosTextosForaDoWin1252(db::Connection& conexao, const QString& sql)
{
    // A database made in another character set (UTF8, say) by another program may hold texts the
    // court's code page lacks; the engine refuses the whole query over one of them, so the
    // places are looked for once it did.
    constexpr int kLimite = 5;
    const std::vector<TextoForaDoWin1252> achados = procurarTextosForaDoWin1252(conexao, sql, kLimite);
    if (achados.empty())
        return QStringLiteral(
            "há textos de origem com caracteres que os arquivos do Tribunal (Windows-1252) "
            "não comportam. O programa não os achou nas tabelas que o arquivo lê: procure-os "
            "nos cadastros de origem deste arquivo.");
    return descricaoDosTextos(achados, int(achados.size()) == kLimite);
}

QString descricaoDosTextos(const std::vector<TextoForaDoWin1252>& achados, bool outros)
{
    QString texto =
        QStringLiteral("há textos de origem com caracteres que os arquivos do Tribunal (Windows-1252) "
                       "não comportam.");
    for (const TextoForaDoWin1252& a : achados) {
        if (a.tabela.isEmpty()) {
            // A text the writer looked up itself: its place in the file is what is known.
            texto += a.linha > 0 ? QStringLiteral(" Registro ") + QString::number(a.linha) +
                                       QStringLiteral(" do arquivo, campo ") + a.campo
                                 : QStringLiteral(" Campo ") + a.campo + QStringLiteral(" do arquivo");
            texto += QStringLiteral(" (texto buscado pelo arquivo fora dos seus dados de origem): \"") +
                     a.texto + QStringLiteral("\" (caracteres ") + nomesDosCaracteres(a.caracteres) +
                     QStringLiteral(", mostrados como \"?\").");
            continue;
        }
        texto += QStringLiteral(" Tabela ") + a.tabela;
        if (!a.chave.isEmpty())
            texto += QStringLiteral(", registro ") + a.chave;
        else if (a.linha > 0)
            texto +=
                QStringLiteral(", linha ") + QString::number(a.linha) + QStringLiteral(" dos dados lidos");
        if (!a.entidade.isEmpty())
            texto += QStringLiteral(" da entidade ") + a.entidade;
        texto += QStringLiteral(", campo ") + a.campo + QStringLiteral(": \"") + a.texto +
                 QStringLiteral("\" (caracteres ") + nomesDosCaracteres(a.caracteres) +
                 QStringLiteral(", mostrados como \"?\").");
    }
    if (outros)
        texto += QStringLiteral(" Pode haver outros textos assim nessas tabelas.");
    return texto;
}

} // namespace engine
