/*
 * Builds the SQL for each LRF export file, runs it in the caller's transaction and writes the rows
 * as a semicolon-separated WIN1252 text file. gerarArquivosLRF walks kArquivos in table order and
 * skips files that were not ticked. For each file it writes, it builds the entity filter with
 * retornaFiltro, gets the SQL from sqlDoArquivo, loads every row through executarConsulta and
 * turns the rows into bytes with conteudoDoArquivo, following the field list of camposDoArquivo.
 * Those field lists name columns by the SQL's aliases, upper-cased, so both must change together.
 */
#include "engine/ArquivosLRF.h"

#include <stdexcept>

#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/TextosForaDoWin1252.h"
#include "port/AtomicFile.h"
#include "port/PtBr.h"
#include "port/Win1252.h"

namespace engine::lrf {

namespace {

using namespace Qt::StringLiterals;

// definicao indexes this array by the ArquivoLRF value, so each row must stay at its enumerator's
// position; the order here is also the order in which files are generated. Rows whose bool is
// false have an empty filter column, are never queried, and have no fields in camposDoArquivo.
constexpr std::array<DefinicaoArquivo, 13> kArquivos{{
    {ArquivoLRF::DedOrcd, "DED_ORCD", "CbDed_Orcd", "Ded_orcd.txt", true, "recorc.EMPRESA"},
    {ArquivoLRF::DivRzda, "DIV_RZDA", "CbDiv_rzda", "Div_rzda.txt", false, ""},
    {ArquivoLRF::DedRzda, "DED_RZDA", "CbDed_rzda", "Ded_rzda.txt", true, "F.EMPRESA"},
    {ArquivoLRF::DesOrcd, "DES_ORCD", "CbDes_orcd", "Des_orcd.txt", true, "DESDIS.EMPRESA"},
    {ArquivoLRF::DesRzda, "DES_RZDA", "CbDes_rzda", "Des_rzda.txt", true, "F.EMPRESA"},
    {ArquivoLRF::DfsOrcd, "DFS_ORCD", "CbDfs_orcd", "Dfs_orcd.txt", true, "DESDIS.EMPRESA"},
    {ArquivoLRF::DfsRzda, "DFS_RZDA", "CbDfs_rzda", "Dfs_rzda.txt", true, "F.EMPRESA"},
    {ArquivoLRF::DprOrcd, "DPR_ORCD", "CbDpr_orcd", "Dpr_orcd.txt", false, ""},
    {ArquivoLRF::DprRzda, "DPR_RZDA", "CbDpr_rzda", "Dpr_rzda.txt", false, ""},
    {ArquivoLRF::DsoOrcd, "DSO_ORCD", "CbDso_orcd", "Dso_orcd.txt", true, "DESDIS.EMPRESA"},
    {ArquivoLRF::DsaOrcd, "DSA_ORCD", "CbDsa_orcd", "Dsa_orcd.txt", true, "Z.EMPRESA"},
    {ArquivoLRF::RecOrcd, "REC_ORCD", "CbRec_orcd", "Rec_orcd.txt", true, "f.EMPRESA"},
    {ArquivoLRF::RecRzda, "REC_RZDA", "CbRec_rzda", "Rec_rzda.txt", true, "F.EMPRESA"},
}};

// The fixed expenditure codes of the two health files, all on allocations of function 10.
struct CodigoSaude {
    // The fixed code written in the file's first field, as a literal COD column.
    const char* cod;
    // Each non-null entry becomes one LIKE pattern on CATEC, where % matches any remaining
    // characters.
    std::array<const char*, 7> mascaras; // unused places stay null
};
// Each entry becomes one SELECT of sqlSaude, and the SELECTs are joined by UNION.
constexpr CodigoSaude kCodigosSaude[] = {
    {"1.11",
     {"3.1.90.04%", "3.1.90.07%", "3.1.90.09%", "3.1.90.11%", "3.1.90.12%", "3.1.90.13%", "3.1.90.14%"}},
    {"1.12", {"3.1.90.01%"}},
    {"1.13", {"3.1.90.03%"}},
    {"1.20", {"3.1.90.16%", "3.1.90.17%", "3.1.90.34%"}},
    {"1.30", {"3.2.90%"}},
    {"2.10", {"4.4%"}},
    {"2.20", {"4.5%"}},
    {"2.30", {"4.6%"}},
};

// How one field of a line is made from the row.
enum class Tipo { Texto, Codigo, Valor };
// One field written on a line: the result column it reads, how that value is formatted, and for
// amounts an optional second column and a sign change.
struct Campo {
    Tipo tipo;
    const char* coluna;
    // When set, the value of this column is added to coluna's, with null counting as the default
    // Decimal.
    const char* soma = nullptr; // a second amount column added to the first
    bool inverte = false;       // deductions are written with the sign inverted
};

// Gives the fields in the order they appear on each line. The column names are upper case because
// executarConsulta upper-cases the result's column names. Files that are not written give an empty
// list.
std::vector<Campo> camposDoArquivo(ArquivoLRF arquivo)
{
    switch (arquivo) {
    case ArquivoLRF::DedOrcd:
        // Deduction amounts are written negated, so a forecast of 300 is written as minus 300.
        return {{Tipo::Codigo, "CODRE"}, {Tipo::Valor, "TOTOR", nullptr, true}};
    case ArquivoLRF::DedRzda:
        // The updated forecast of each month is TOTOR plus the changes up to that month's end:
        // TOTOR 1000 with ATUALIZADO_MES1 50 gives 1050, written as minus 1050.
        return {{Tipo::Codigo, "CODRE"},
                {Tipo::Valor, "MES1", nullptr, true},
                {Tipo::Valor, "TOTOR", "ATUALIZADO_MES1", true},
                {Tipo::Valor, "MES2", nullptr, true},
                {Tipo::Valor, "TOTOR", "ATUALIZADO_MES2", true}};
    case ArquivoLRF::DesOrcd:
        return {{Tipo::Texto, "CATEC"}, {Tipo::Valor, "VALOR"}};
    case ArquivoLRF::DesRzda:
        return {{Tipo::Texto, "CATEC"},    {Tipo::Valor, "EMP_MES1"}, {Tipo::Valor, "EMP_MES2"},
                {Tipo::Valor, "LIQ_MES1"}, {Tipo::Valor, "LIQ_MES2"}, {Tipo::Valor, "ATU_MES1"},
                {Tipo::Valor, "ATU_MES2"}};
    case ArquivoLRF::DfsOrcd:
        return {{Tipo::Texto, "FUNCAO"}, {Tipo::Texto, "SUBFUNCAO"}, {Tipo::Valor, "VALOR"}};
    case ArquivoLRF::DfsRzda:
        // DOTAC plus the month's accumulated changes gives the updated allocation for that month.
        return {{Tipo::Texto, "FUNCAO"},   {Tipo::Texto, "SUBFUNCAO"},         {Tipo::Valor, "EMP_MES1"},
                {Tipo::Valor, "LIQ_MES1"}, {Tipo::Valor, "DOTAC", "ATU_MES1"}, {Tipo::Valor, "EMP_MES2"},
                {Tipo::Valor, "LIQ_MES2"}, {Tipo::Valor, "DOTAC", "ATU_MES2"}};
    case ArquivoLRF::DsoOrcd:
        return {{Tipo::Texto, "COD"}, {Tipo::Valor, "TOTOR"}};
    case ArquivoLRF::DsaOrcd:
        return {{Tipo::Texto, "COD"},
                {Tipo::Valor, "LIQ_MES1"},
                {Tipo::Valor, "TOTOR", "ATU_MES1"},
                {Tipo::Valor, "LIQ_MES2"},
                {Tipo::Valor, "TOTOR", "ATU_MES2"}};
    case ArquivoLRF::RecOrcd:
        return {{Tipo::Codigo, "CODRE"}, {Tipo::Valor, "TOTOR"}};
    case ArquivoLRF::RecRzda:
        return {{Tipo::Codigo, "CODRE"},
                {Tipo::Valor, "REA_MES1"},
                {Tipo::Valor, "TOTOR", "ATU_MES1"},
                {Tipo::Valor, "REA_MES2"},
                {Tipo::Valor, "TOTOR", "ATU_MES2"}};
    // These files have no query and no fields; their table rows keep gerarArquivosLRF from ever
    // generating them.
    case ArquivoLRF::DivRzda:
    case ArquivoLRF::DprOrcd:
    case ArquivoLRF::DprRzda:
        break;
    }
    return {};
}

QString data(const QDate& d)
{
    // A quoted month-first date literal for the SQL text, so day 5 of month 3 becomes '03/05/'
    // followed by the year.
    return u"'"_s + d.toString(u"MM/dd/yyyy"_s) + u"'"_s;
}

QString entre(const QString& coluna, const QDate& inicio, const QDate& fim)
{
    // BETWEEN includes both ends, so a period from the first to the last day covers every day of
    // its months.
    return coluna + u" BETWEEN "_s + data(inicio) + u" AND "_s + data(fim);
}

QString trocaAlias(QString filtro, const QString& de, const QString& para)
{
    // A plain case-sensitive substring replace: every "F." in the filter changes, so " and (
    // F.EMPRESA = 1)" becomes " and (  E.EMPRESA = 1)". Filters from retornaFiltro name one
    // column, so only its alias changes.
    return filtro.replace(de, para, Qt::CaseSensitive);
}

// Revenue-deduction and revenue files share their sub-queries: the lines of the code are
// the RECDIS rows E with F's code, restricted by the same entity filter on E.
QString somasReceita(const QString& filtroE, const DatasLRF& d, const char* mes1, const char* atu1,
                     const char* mes2, const char* atu2)
{
    // A correlated sub-query: the RECDIS rows E that have the same code as the outer row F and
    // belong to the same ticked entities.
    const QString linhas = u"(SELECT E.FICHA FROM RECDIS E WHERE E.CODRE = F.CODRE"_s + filtroE + u")"_s;
    const auto arrecadado = [&](const QDate& a, const QDate& b, const char* nome) {
        // The amount collected in the period; COALESCE gives 0 when no rows match instead of NULL.
        return u"  (SELECT COALESCE(SUM(R.VAREC), 0) FROM RECEIT R WHERE R.FICHA IN "_s + linhas +
               u" AND "_s + entre(u"R.DTLAN"_s, a, b) + u") AS "_s + QLatin1StringView(nome);
    };
    const auto alterado = [&](const QDate& fim, const char* nome) {
        // Changes are summed from the start up to the period's end, not only within the period, so
        // the month-2 value includes month 1.
        return u"  (SELECT COALESCE(SUM(A.VALOR), 0) FROM RECALP A WHERE A.FICHA IN "_s + linhas +
               u" AND A.DTLAN <= "_s + data(fim) + u") AS "_s + QLatin1StringView(nome);
    };
    // The columns come in the order month 1, change 1, month 2, change 2. The last one has no
    // comma but a line break, so the caller's FROM follows directly.
    return arrecadado(d.data11, d.data12, mes1) + u",\r\n"_s + alterado(d.data12, atu1) + u",\r\n"_s +
           arrecadado(d.data21, d.data22, mes2) + u",\r\n"_s + alterado(d.data22, atu2) + u"\r\n"_s;
}

// Movements of the allocations E (a sub-query text naming E.FICHA) of a group.
QString somasDespesa(const QString& linhas, const DatasLRF& d, bool alteracoesAcumuladas)
{
    const auto empenhado = [&](const QDate& a, const QDate& b, const char* nome) {
        return u"  (SELECT COALESCE(SUM(P.VADEM), 0) FROM DESPES P WHERE P.FICHA IN "_s + linhas +
               u" AND "_s + entre(u"P.DATAE"_s, a, b) + u") AS "_s + QLatin1StringView(nome);
    };
    const auto liquidado = [&](const QDate& a, const QDate& b, const char* nome) {
        // Liquidations are found through the commitments (DESPES) of the group's allocations,
        // matched by PKEMP, and then dated in the period.
        return u"  (SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L WHERE L.PKEMP IN "_s +
               u"(SELECT P.PKEMP FROM DESPES P WHERE P.FICHA IN "_s + linhas + u") AND "_s +
               entre(u"L.DATAE"_s, a, b) + u") AS "_s + QLatin1StringView(nome);
    };
    const auto alterado = [&](const QDate& a, const QDate& b, const char* nome) {
        // When accumulated, all changes up to the period's end are summed (used by DFS_RZDA);
        // otherwise only those within the period are summed (DES_RZDA).
        const QString periodo = alteracoesAcumuladas ? u"A.DTLAN <= "_s + data(b) : entre(u"A.DTLAN"_s, a, b);
        return u"  (SELECT COALESCE(SUM(A.VALOR), 0) FROM DESALD A WHERE A.FICHA IN "_s + linhas +
               u" AND "_s + periodo + u") AS "_s + QLatin1StringView(nome);
    };
    return empenhado(d.data11, d.data12, "EMP_MES1") + u",\r\n"_s +
           empenhado(d.data21, d.data22, "EMP_MES2") + u",\r\n"_s +
           liquidado(d.data11, d.data12, "LIQ_MES1") + u",\r\n"_s +
           liquidado(d.data21, d.data22, "LIQ_MES2") + u",\r\n"_s + alterado(d.data11, d.data12, "ATU_MES1") +
           u",\r\n"_s + alterado(d.data21, d.data22, "ATU_MES2") + u"\r\n"_s;
}

QString mascaras(const CodigoSaude& codigo, const QString& coluna)
{
    QStringList partes;
    for (const char* m : codigo.mascaras)
        if (m)
            partes << coluna + u" LIKE '"_s + QLatin1StringView(m) + u"'"_s;
    return u"("_s + partes.join(u" OR "_s) + u")"_s;
}

QString sqlSaude(bool realizado, const QString& filtro, const DatasLRF& d)
{
    QStringList selects;
    for (const CodigoSaude& c : kCodigosSaude) {
        const QString cod = u"'"_s + QLatin1StringView(c.cod) + u"' AS COD"_s;
        if (!realizado) {
            // Forecast only: each code's row carries the fixed code and the sum of DOTAC over
            // function 10 allocations matching its masks. CADCLI only supplies the FROM, and UNION
            // drops any repeated identical rows.
            selects
                << u"SELECT "_s + cod +
                       u", (SELECT COALESCE(SUM(DESDIS.DOTAC), 0) FROM DESDIS WHERE DESDIS.FUNCAO = '10' AND "_s +
                       mascaras(c, u"DESDIS.CATEC"_s) + filtro + u") AS TOTOR FROM CADCLI"_s;
            continue;
        }
        // Every sum tests the allocation's own CATEC, code 1.20 in month 2 included.
        const QString filtroD = trocaAlias(filtro, u"Z."_s, u"D."_s);
        const QString alocacoes = u"(SELECT D.FICHA FROM DESDIS D WHERE D.FUNCAO = '10' AND "_s +
                                  mascaras(c, u"D.CATEC"_s) + filtroD + u")"_s;
        const auto liquidado = [&](const QDate& a, const QDate& b, const char* nome) {
            return u"  (SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L WHERE L.PKEMP IN "_s +
                   u"(SELECT P.PKEMP FROM DESPES P WHERE P.FICHA IN "_s + alocacoes + u") AND "_s +
                   entre(u"L.DATAE"_s, a, b) + u") AS "_s + QLatin1StringView(nome);
        };
        const auto alterado = [&](const QDate& a, const QDate& b, const char* nome) {
            return u"  (SELECT COALESCE(SUM(A.VALOR), 0) FROM DESALD A WHERE A.FICHA IN "_s + alocacoes +
                   u" AND "_s + entre(u"A.DTLAN"_s, a, b) + u") AS "_s + QLatin1StringView(nome);
        };
        selects << u"SELECT "_s + cod + u",\r\n"_s +
                       u"  (SELECT COALESCE(SUM(Z.DOTAC), 0) FROM DESDIS Z WHERE Z.FUNCAO = '10' AND "_s +
                       mascaras(c, u"Z.CATEC"_s) + filtro + u") AS TOTOR,\r\n"_s +
                       liquidado(d.data11, d.data12, "LIQ_MES1") + u",\r\n"_s +
                       alterado(d.data11, d.data12, "ATU_MES1") + u",\r\n"_s +
                       liquidado(d.data21, d.data22, "LIQ_MES2") + u",\r\n"_s +
                       alterado(d.data21, d.data22, "ATU_MES2") + u"\r\nFROM CADCLI"_s;
    }
    // UNION merges the per-code rows and ORDER BY 1 sorts them by the COD text, so "1.11" comes
    // before "2.10".
    return selects.join(u"\r\nUNION\r\n"_s) + u"\r\nORDER BY 1"_s;
}

port::Decimal valorDe(const db::Value& v)
{
    // Null gives the default Decimal instead of converting.
    return v.isNull() ? port::Decimal() : v.toDecimal();
}

} // namespace

const std::array<DefinicaoArquivo, 13>& arquivosLRF()
{
    return kArquivos;
}

const DefinicaoArquivo& definicao(ArquivoLRF arquivo)
{
    return kArquivos[static_cast<std::size_t>(arquivo)];
}

QString nomeDoArquivo(ArquivoLRF arquivo)
{
    // Built from the table's name column, so DedOrcd gives "DED_ORCD.TXT", not the mixed-case name
    // also listed in the table.
    return QLatin1StringView(definicao(arquivo).nome) + u".TXT"_s;
}

DatasLRF DatasLRF::doBimestre(int ano, int bimestre)
{
    // Bimester b covers months 2b-1 and 2b, so bimester 2 gives months 3 and 4. data12 is the day
    // before month 2b begins, which is the last day of the first month. Bimester 6 sets 31
    // December directly because month 13 is not a valid QDate. A bimester outside 1 to 6 gives
    // invalid dates.
    const int mes1 = 2 * bimestre - 1;
    const int mes2 = 2 * bimestre;
    DatasLRF d;
    d.data11 = QDate(ano, mes1, 1);
    d.data12 = QDate(ano, mes2, 1).addDays(-1);
    d.data21 = QDate(ano, mes2, 1);
    d.data22 = bimestre == 6 ? QDate(ano, 12, 31) : QDate(ano, mes2 + 1, 1).addDays(-1);
    return d;
}

// With field "F.EMPRESA" and entities 1 and 3, this gives " and (  F.EMPRESA = 1 or   F.EMPRESA =
// 3)". With no entities it gives an empty string, so the query is not restricted by entity.
QString retornaFiltro(const QString& campo, const QList<int>& entidades)
{
    // Every ticked entity is taken, however many.
    QString fil;
    for (qsizetype i = 0; i < entidades.size(); ++i) {
        if (i > 0)
            fil += u" or "_s;
        fil += u"  "_s + campo + u" = "_s + QString::number(entidades[i]);
    }
    return fil.isEmpty() ? QString() : u" and ("_s + fil + u")"_s;
}

QString codigoPontuado(const QString& codigo)
{
    // Takes characters 0 to 3 one by one, then 5 to 6 and 8 to 9, skipping positions 4 and 7:
    // "1112.01.00" gives "1.1.1.2.01.00". A shorter or empty code gives empty parts, down to
    // "....." for an empty code.
    return codigo.mid(0, 1) + u"."_s + codigo.mid(1, 1) + u"."_s + codigo.mid(2, 1) + u"."_s +
           codigo.mid(3, 1) + u"."_s + codigo.mid(5, 2) + u"."_s + codigo.mid(8, 2);
}

QString formatarValor(const port::Decimal& valor)
{
    // Every amount is written with exactly two decimals in the pt_BR format of port::PtBr.
    return port::PtBr::formatFloat(u"0.00", valor);
}

QString sqlDoArquivo(ArquivoLRF arquivo, const QString& filtro, const DatasLRF& d)
{
    // The filter renamed for the correlated sub-queries on alias E, built once for all the cases
    // below.
    const QString filtroE = trocaAlias(filtro, u"F."_s, u"E."_s);
    switch (arquivo) {
    case ArquivoLRF::DedOrcd:
        // Deduction codes are those starting with 97; the revenue files below exclude every code
        // starting with 9.
        return u"SELECT CODRE, TOTOR FROM RECORC WHERE CODRE LIKE '97%' "_s + filtro +
               u" ORDER BY CODRE, FICHA"_s;
    case ArquivoLRF::DedRzda:
        return u"SELECT F.CODRE, F.TOTOR,\r\n"_s +
               somasReceita(filtroE, d, "MES1", "ATUALIZADO_MES1", "MES2", "ATUALIZADO_MES2") +
               u"FROM RECDIS F WHERE F.CODRE LIKE '97%' "_s + filtro + u"\r\nORDER BY F.CODRE, F.FICHA"_s;
    case ArquivoLRF::DesOrcd:
        // Allocations without a category are left out, so a NULL CATEC never reaches a Texto
        // field.
        return u"SELECT CATEC, SUM(DOTAC) AS VALOR FROM DESDIS WHERE NOT CATEC IS NULL "_s + filtro +
               u" GROUP BY CATEC "_s + u"ORDER BY CATEC"_s;
    case ArquivoLRF::DesRzda:
        return u"SELECT F.CATEC, SUM(F.DOTAC) AS DOTAC,\r\n"_s +
               somasDespesa(u"(SELECT E.FICHA FROM DESDIS E WHERE E.CATEC = F.CATEC"_s + filtroE + u")"_s, d,
                            false) +
               u"FROM DESDIS F WHERE F.EXTRA = 'N' "_s + filtro +
               u"\r\nGROUP BY F.CATEC\r\nORDER BY F.CATEC"_s;
    case ArquivoLRF::DfsOrcd:
        return u"SELECT FUNCAO, SUBFUNCAO, SUM(DOTAC)AS VALOR FROM DESDIS WHERE EXTRA='N' "_s + filtro +
               u" "_s + u"GROUP BY FUNCAO, SUBFUNCAO"_s + u" ORDER BY FUNCAO, SUBFUNCAO"_s;
    case ArquivoLRF::DfsRzda:
        return u"SELECT F.FUNCAO, F.SUBFUNCAO, SUM(F.DOTAC) AS DOTAC,\r\n"_s +
               somasDespesa(
                   u"(SELECT E.FICHA FROM DESDIS E WHERE E.FUNCAO = F.FUNCAO AND E.SUBFUNCAO = F.SUBFUNCAO"_s +
                       filtroE + u")"_s,
                   d, true) +
               u"FROM DESDIS F WHERE F.EXTRA = 'N' "_s + filtro +
               u"\r\nGROUP BY F.FUNCAO, F.SUBFUNCAO\r\nORDER BY F.FUNCAO, F.SUBFUNCAO"_s;
    case ArquivoLRF::DsoOrcd:
        return sqlSaude(false, filtro, d);
    case ArquivoLRF::DsaOrcd:
        return sqlSaude(true, filtro, d);
    case ArquivoLRF::RecOrcd:
        return u"SELECT F.CODRE, SUM(F.TOTOR) TOTOR FROM RECDIS F WHERE SUBSTRING(F.CODRE FROM 1 FOR 1)<>'9' "_s +
               filtro + u" "_s + u"GROUP BY F.CODRE "_s + u"ORDER BY F.CODRE"_s;
    case ArquivoLRF::RecRzda:
        // The collected amounts and the changes follow the ticked entities, as the forecast does.
        return u"SELECT F.CODRE, SUM(F.TOTOR) AS TOTOR,\r\n"_s +
               somasReceita(filtroE, d, "REA_MES1", "ATU_MES1", "REA_MES2", "ATU_MES2") +
               u"FROM RECDIS F WHERE SUBSTRING(F.CODRE FROM 1 FOR 1)<>'9' "_s + filtro +
               u"\r\nGROUP BY F.CODRE\r\nORDER BY F.CODRE"_s;
    case ArquivoLRF::DivRzda:
    case ArquivoLRF::DprOrcd:
    case ArquivoLRF::DprRzda:
        break;
    }
    // Files that are not written have no SQL; gerarArquivosLRF never asks for theirs.
    return {};
}

Consulta executarConsulta(db::Transaction& transacao, const QString& sql)
{
    // Every row is loaded into memory before any line is written, so the row count can be reported
    // before the file starts.
    db::Query q(transacao, sql);
    q.execute();
    Consulta c;
    for (const db::ColumnInfo& col : q.columns())
        c.colunas << col.name.toUpper();
    while (q.next()) {
        std::vector<db::Value> linha;
        linha.reserve(c.colunas.size());
        // Each row holds exactly one value per column, in the same order as colunas, which is what
        // indice relies on.
        for (qsizetype i = 0; i < c.colunas.size(); ++i)
            linha.push_back(q.value(int(i)));
        c.linhas.push_back(std::move(linha));
    }
    return c;
}

QByteArray conteudoDoArquivo(ArquivoLRF arquivo, const Consulta& consulta,
                             const std::function<void(int)>& aCadaLinha, const QString& nome)
{
    const std::vector<Campo> campos = camposDoArquivo(arquivo);
    // Looks a column up by name for each field of each row. A missing column throws
    // std::runtime_error, which gerarArquivosLRF counts as a file not created.
    const auto indice = [&](const char* nome) {
        const qsizetype i = consulta.colunas.indexOf(QLatin1StringView(nome));
        if (i < 0)
            throw std::runtime_error(std::string("Field '") + nome + "' not found");
        return std::size_t(i);
    };
    QString texto;
    int numero = 0;
    for (const std::vector<db::Value>& linha : consulta.linhas) {
        ++numero;
        if (aCadaLinha)
            aCadaLinha(numero);
        for (const Campo& c : campos) {
            const db::Value& v = linha[indice(c.coluna)];
            // Only non-null text and code fields are checked, since formatted amounts are plain
            // digits. The check runs before anything is written, so the error can name the column,
            // the 1-based line number and the file.
            if (c.tipo != Tipo::Valor && !v.isNull()) {
                const QString valor = v.toString();
                if (const std::vector<char32_t> faltam = caracteresQueFaltam(valor); !faltam.empty())
                    throw TextoSemWin1252(
                        u"O campo "_s + QLatin1StringView(c.coluna) + u" da linha "_s +
                        QString::number(numero) + u" do arquivo "_s + nome +
                        u" tem caracteres que o arquivo (Windows-1252) não comporta: \""_s +
                        trechoDoTexto(valor) + u"\" (caracteres "_s + nomesDosCaracteres(faltam) +
                        u", mostrados como \"?\"). Corrija o texto no cadastro de origem e gere o arquivo de novo."_s);
            }
            switch (c.tipo) {
            case Tipo::Texto:
                // A null text is written as an empty field between the semicolons.
                texto += v.isNull() ? QString() : v.toString();
                break;
            case Tipo::Codigo:
                texto += codigoPontuado(v.isNull() ? QString() : v.toString());
                break;
            case Tipo::Valor: {
                port::Decimal valor = valorDe(v);
                if (c.soma)
                    valor = valor + valorDe(linha[indice(c.soma)]);
                // Null amounts count as the default Decimal. With inverte, a sum of 1050 is
                // written as minus 1050.
                texto += formatarValor(c.inverte ? -valor : valor);
                break;
            }
            }
            // Every field, including the last, is followed by ";", and each line ends in CRLF.
            texto += u";"_s;
        }
        texto += u"\r\n"_s;
    }
    // The whole text is encoded at once. The check above has already rejected any text field that
    // WIN1252 cannot hold.
    return port::toWin1252(texto);
}

QString caminhoDoArquivo(const QString& pasta, const QString& nome)
{
    // No separator is added when the folder already ends in one. An empty folder gives the bare
    // name, so the path is relative to the current directory.
    if (pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta + nome;
    return pasta + u"/"_s + nome;
}

ResultadoLRF gerarArquivosLRF(db::Transaction& transacao, const QList<ArquivoLRF>& marcados,
                              const QList<int>& entidades, const DatasLRF& datas, const QString& pasta,
                              const AcompanhamentoLRF& a)
{
    const auto log = [&](const QString& linha) {
        if (a.log)
            a.log(linha);
    };
    const auto concluido = [&] {
        if (a.arquivoConcluido)
            a.arquivoConcluido();
    };
    ResultadoLRF r;
    for (const DefinicaoArquivo& def : kArquivos) {
        // Membership alone decides; the generation order follows kArquivos, not the order of
        // marcados.
        if (!marcados.contains(def.arquivo))
            continue;
        // Files that are not written count as done for the progress callback but are counted
        // neither as created nor as not created.
        if (!def.gravado) {
            concluido();
            continue;
        }
        const QString nome = nomeDoArquivo(def.arquivo);
        const QString sql =
            sqlDoArquivo(def.arquivo, retornaFiltro(QLatin1StringView(def.campoFiltro), entidades), datas);
        // The trace gets a blank line, a header with the file's name and then the SQL, before the
        // query runs.
        if (a.trace) {
            a.trace(u" "_s);
            a.trace(u"-- ############ "_s + nome.toUpper() + u") ############"_s);
            a.trace(u" "_s);
            a.trace(sql);
        }
        // This call is outside the try, so a failing query escapes gerarArquivosLRF. Files written
        // before it stay on disk and no summary is logged.
        const Consulta consulta = executarConsulta(transacao, sql);
        // Receives the row count so progress can be sized; a.linha then gets each 1-based row
        // number from conteudoDoArquivo.
        if (a.inicioArquivo)
            a.inicioArquivo(int(consulta.linhas.size()));
        try {
            const QByteArray bytes = conteudoDoArquivo(def.arquivo, consulta, a.linha, nome);
            // The content is fully built before this call, so an error in any line means nothing
            // is written to the path by this run.
            port::writeFileAtomic(caminhoDoArquivo(pasta, nome), bytes);
            log(u"Arquivo "_s + nome + u" criado com sucesso!"_s);
            ++r.criados;
        } catch (const TextoSemWin1252& e) {
            log(u"==> ERRO NA CRIAÇÃO DO ARQUIVO:  "_s + nome);
            log(e.mensagem);
            ++r.naoCriados;
        } catch (const std::exception&) {
            log(u"==> ERRO NA CRIAÇÃO DO ARQUIVO:  "_s + nome);
            ++r.naoCriados;
        }
        concluido();
    }
    // The summary counts only the files that were written; unticked files and files with no query
    // are left out.
    log(u".: Finalizei :."_s);
    log(QString::number(r.criados) + u" arquivo(s) criado(s) com sucesso!"_s);
    log(QString::number(r.naoCriados) + u" arquivo(s) NÃO CRIADO(S) por algum ERRO!"_s);
    return r;
}

} // namespace engine::lrf
