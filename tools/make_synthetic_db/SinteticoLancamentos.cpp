// The synthetic municipality's journal as the daily accounting entries read it: every line
// of the court journal, whichever generator wrote it, carries a description, and the chart's
// accounts carry the current-account types (TAG) a municipal chart gives them, with the
// journal columns each type's detail reads.
#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace sintetico {

namespace {

// Current-account type by the leading digits of the account, the longer prefix first: cash
// and banks by financial movement, receivables and suppliers by person and commitment,
// transfers by the receiving body, variations by source, the revenue of the augmentative
// variations by revenue code and bimester, budget credit by classification, budget control by
// source. Fixed assets, stock and consignments keep none.
struct TipoContaCorrente {
    const char* prefixo;
    int tag;
};
constexpr TipoContaCorrente kTipos[] = {
    {"1111", 45}, {"1112", 1}, {"1113", 55}, {"113", 4}, {"213", 25}, {"21", 3},
    {"22", 29},   {"31", 8},   {"32", 22},   {"33", 50}, {"35", 6},   {"41", 47},
    {"42", 37},   {"45", 6},   {"52", 11},   {"72", 8},  {"82", 8},
};

// The revenue type goes to the accounts of the prefix whose lines carry no revenue code of
// their own yet: each line then gets one of these (the digits of a code of the revenue table,
// which the detail finds in its 23-character form below).
constexpr const char* kPrefixoReceita = "43";
constexpr int kTagReceita = 41;

// The journal columns each type reads, by SEQUENCIA so that the same rows get the same
// values: the supplier of the person types, the classification of the commitment types, and
// the bank movement kind of the financial movements (payments of the year's commitments and
// of the previous year's, transfers between accounts and other movements).
constexpr const char* kColunas[] = {
    "UPDATE CONDIA_TCE SET FORN_TIPO = '2', FORN_IDENT = LPAD(MOD(SEQUENCIA, 9000) + 1, 14, '1') "
    "WHERE FORN_TIPO IS NULL AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TAG IN (3, 4, 25))",
    "UPDATE CONDIA_TCE SET NDOC = LPAD(MOD(SEQUENCIA, 4000) + 1, 6, '0'), "
    "ANO_DOC = IIF(MOD(SEQUENCIA, 3) = 0, '2018', '2019'), CODLO = COALESCE(CODLO, '00020300'), "
    "CDFUNCAO = COALESCE(CDFUNCAO, '04'), CDSUBFUNCAO = COALESCE(CDSUBFUNCAO, '122'), "
    "CDPROGRAMA = COALESCE(CDPROGRAMA, '0001'), CDPROJATIV = COALESCE(CDPROJATIV, '2001'), "
    "CDCATEC = COALESCE(CDCATEC, '3.3.90.30.01'), FONGRUPO = COALESCE(FONGRUPO, '1'), "
    "FONCODIGO = COALESCE(FONCODIGO, '00') "
    "WHERE NDOC IS NULL AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TAG IN (11, 25))",
    "UPDATE CONDIA_TCE SET TIPO_MOV = '201', NDOC = LPAD(MOD(SEQUENCIA, 4000) + 1, 6, '0'), "
    "ANO_DOC = '2019', NUMLIQ = MOD(SEQUENCIA, 700) + 1, ORDPGSEQ = MOD(SEQUENCIA, 900) + 1, "
    "FORN_IDENT = LPAD(MOD(SEQUENCIA, 9000) + 1, 14, '1') "
    "WHERE TIPO_MOV IS NULL AND MOD(SEQUENCIA, 10) < 4 "
    "AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TAG IN (45, 55))",
    "UPDATE CONDIA_TCE SET TIPO_MOV = '151', NDOC = LPAD(MOD(SEQUENCIA, 4000) + 1, 6, '0'), "
    "ANO_DOC = '2018', FORN_IDENT = LPAD(MOD(SEQUENCIA, 9000) + 1, 14, '1') "
    "WHERE TIPO_MOV IS NULL AND MOD(SEQUENCIA, 10) = 4 "
    "AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TAG IN (45, 55))",
    "UPDATE CONDIA_TCE SET TIPO_MOV = IIF(DEBIT > 0, '104', '204'), NDOC = 'TR' || SEQUENCIA "
    "WHERE TIPO_MOV IS NULL AND MOD(SEQUENCIA, 10) = 5 "
    "AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TAG IN (45, 55))",
    "UPDATE CONDIA_TCE SET NUMEROATO = (MOD(SEQUENCIA, 90) + 1) || '/2019' "
    "WHERE NUMEROATO IS NULL AND MOD(SEQUENCIA, 2) = 0 "
    "AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TAG = 50)",
    // The revenue lines: the code, the month of the line and the document type.
    "UPDATE CONDIA_TCE SET CODRE = DECODE(MOD(SEQUENCIA, 4), 0, '1112500100000000', 1, '1113031100000000', "
    "2, '1718012100000000', '1321001100000000'), MES = EXTRACT(MONTH FROM DATAE), NDOC_TIPO = '1' "
    "WHERE CODRE IS NULL AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TAG = 41)",
};

} // namespace

void descreverLancamentos(db::Connection& conexao)
{
    db::Transaction t(conexao);
    db::Query q(
        t, QStringLiteral("UPDATE CONDIA_TCE SET DISCRI = 'LANÇAMENTO ' || SEQUENCIA || ' DO EVENTO ' || "
                          "COALESCE(EVENTO, 'MANUAL') WHERE DISCRI IS NULL"));
    q.execute();
    db::Query tipo(t, QStringLiteral("UPDATE CONPLA_TCE SET TAG = ? WHERE TAG IS NULL AND BALCO LIKE ?"));
    db::Query receita(
        t, QStringLiteral(
               "UPDATE CONPLA_TCE C SET C.TAG = ? WHERE C.TAG IS NULL AND C.BALCO LIKE ? "
               "AND NOT EXISTS(SELECT 1 FROM CONDIA_TCE J WHERE J.BALCO = C.BALCO AND J.CODRE IS NOT NULL)"));
    receita.bind(0, kTagReceita);
    receita.bind(1, QString::fromLatin1(kPrefixoReceita) + u'%');
    receita.execute();
    for (const TipoContaCorrente& c : kTipos) {
        tipo.bind(0, c.tag);
        tipo.bind(1, QString::fromLatin1(c.prefixo) + u'%');
        tipo.execute();
    }
    // The revenue table's codes also in the 23-character form the daily entries look a line's
    // code up by, with the code itself as their origin (no levels: the revenue writers'
    // groupings do not see them).
    db::Query codigos(t, QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, TIPO, VALIDO) "
                                        "SELECT R.CODRE || '.00', R.NOMRE, R.CODRE, 'A', 'S' FROM RECTAB R "
                                        "WHERE CHAR_LENGTH(R.CODRE) = 20 AND R.CODRE STARTING WITH '1'"));
    codigos.execute();
    for (const char* sql : kColunas) {
        db::Query coluna(t, QString::fromLatin1(sql));
        coluna.execute();
    }
    t.commit();
}

} // namespace sintetico
