// Revenue collected layouts: the revenue and deductions of the month collected through bank
// accounts and in cash, the reimbursements of the court-chart journal and the revenue per
// management unit.
#include <QSet>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "port/PtBr.h"
#include "layouts/NiveisReceita.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// RECEITA_ARRECADADA_BCO: one record per level code, resource source, bank account and day of
// the revenue collected in bank accounts, then one per level code of the revenue each
// deduction reduces.

constexpr Layout kReceitaBco{
    .nome = u"RECEITA_ARRECADADA_BCO",
    .saida = u"CdsReceita_Arrecadada_Bco",
    .campos = {S(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2), S(u"DRIDS_Codigo", 1), S(u"DRGRP_Codigo", 1),
               S(u"DRESP_Codigo", 2), S(u"DESTREC_CODIGO", 6), S(u"BCO_Codigo", 3), S(u"AGN_Codigo", 10),
               S(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1), D(u"RCARB_Data"), S(u"DESTREC_OUTRO", 60),
               V(u"RCARB_ValBanco", 17)},
};

// The level's code joins the revenue row of that code (R2: its deepest level N11 is the code
// itself), which must be a code of its own origin. %1: the level, %2: its extra condition.
constexpr auto kSqlReceitaBco = R"(
SELECT RT.N%1 AS ESPRC_CODIGO,
       '00' AS TOPR_CODIGO,
       RD.FONINDUSO AS DRIDS_CODIGO,
       RD.FONGRUPO AS DRGRP_CODIGO,
       RD.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(RD.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CO.BANCO AS BCO_CODIGO,
       CO.AGENCIA AS AGN_CODIGO,
       AG.AGENCIA_XML,
       CO.CONTAC AS CCBCO_NUMERO,
       COALESCE(CO.CLASSPI, 0) || '-' || SUBSTRING(CO.BALCO FROM 1 FOR 4) AS CCBCO_TIPO,
       AR.DTLAN AS RCARB_DATA,
       '' AS DESTREC_OUTRO,
       CAST(SUM(AR.VAREC) AS DECIMAL(18,2)) AS RCARB_VALBANCO
  FROM RECEIT AR
  JOIN RECDIS RD ON RD.FICHA = AR.FICHA
  JOIN RECTAB RT ON RT.CODRE = RD.CODRE
  JOIN DESCON CO ON CO.CONTA = AR.CONTA
  LEFT JOIN AGENCIA AG ON AG.AGENCIA = CO.AGENCIA
  LEFT JOIN RECTAB R2 ON R2.N11 = RT.N%1
 WHERE RD.EXTRA = 'N'
   AND RD.CODRE NOT LIKE '9%'
   AND not (CO.BALCO LIKE '3111%')
   AND RD.EMPRESA = ?
   AND R2.CODRE_ORIGEM = R2.CODRE
   AND EXTRACT(MONTH FROM AR.DTLAN) = ?
   AND EXTRACT(YEAR FROM AR.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND AR.VAREC > 0%2
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)";

// The deduction's levels are those of the revenue it reduces; bank and cash accounts alike.
// %3: the deduction type of its code.
constexpr auto kSqlDeducaoBco = R"(
SELECT RT.N%1 AS ESPRC_CODIGO,
       %3 AS TOPR_CODIGO,
       RD.FONINDUSO AS DRIDS_CODIGO,
       RD.FONGRUPO AS DRGRP_CODIGO,
       RD.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(RD.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CO.BANCO AS BCO_CODIGO,
       CO.AGENCIA AS AGN_CODIGO,
       AG.AGENCIA_XML,
       CO.CONTAC AS CCBCO_NUMERO,
       COALESCE(CO.CLASSPI, 0) || '-' || SUBSTRING(CO.BALCO FROM 1 FOR 4) AS CCBCO_TIPO,
       AR.DTLAN AS RCARB_DATA,
       CASE WHEN RD.FONRO = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO,
       CAST(SUM(AR.VAREC) AS DECIMAL(18,2)) AS VALOR
  FROM RECEIT AR
  JOIN RECDIS RD ON RD.FICHA = AR.FICHA
  JOIN RECORC_DEDUCOES DD ON DD.CODRE_REF = RD.CODRE
  JOIN RECTAB RT ON RT.CODRE = DD.CODRE
  JOIN DESCON CO ON CO.CONTA = AR.CONTA
  LEFT JOIN AGENCIA AG ON AG.AGENCIA = CO.AGENCIA
  LEFT JOIN FONRO FO ON FO.FONRO = RD.FONRO
  LEFT JOIN RECTAB R2 ON R2.N11 = RT.N%1
 WHERE RD.CODRE LIKE '9%'
   AND RD.CODRE NOT LIKE '9999%'
   AND RD.EMPRESA = ?
   AND R2.CODRE_ORIGEM = R2.CODRE
   AND EXTRACT(MONTH FROM AR.DTLAN) = ?
   AND EXTRACT(YEAR FROM AR.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)%2
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)";

// Ordered by the code as the file lists it, then by the other columns, so that a run is
// reproducible.
constexpr auto kOrdemReceitaBco = "\n ORDER BY 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12";
// The deduction order keeps column 2, the deduction type, right after the code. The revenue order
// leaves it out because that column is always '00' there.
constexpr auto kOrdemDeducaoBco = "\n ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12";

// Both passes expand their query over this many levels. Each copy takes one entity and month pair,
// so repetir is given the same count.
constexpr int kNiveisBco = 11;

// This check is logged when revenue that is not a deduction sums to a negative amount in a bank
// account. Its hint says the value is still written as positive.
const Checagem kReceitaBco00001{"RECEITA_ARRECADADA_BCO.00001", u"Cód. Receita",
                                u"Este valor sera incluido como positivo e feito uma devolução em outro xml.",
                                u"A"};

// The fields both queries fill alike; `valor` is the amount as the file writes it.
void mapearReceitaBco(TdmArqs& e, Saida& s, const Fonte& f, const QString& codigo, const QString& topr,
                      const port::Decimal& valor)
{
    // Both queries produce the four source columns under the same names, so one mapping serves
    // both passes.
    const FonteRecurso fonte =
        fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"), f("DESTREC_CODIGO"), QString());
    // The agency and account are cut to the file's widths, 10 and 16, before the account rule
    // reads them.
    const ContaBancaria conta =
        contaBancariaReceita(f("AGN_CODIGO").left(10), f("CCBCO_NUMERO").left(16), f("AGENCIA_XML"),
                             e.carga().CkZeroAEsquerdaNaContaBancaria, false);
    s(u"ESPRC_Codigo", codigo);
    s(u"TOPR_Codigo", topr);
    s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
    s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
    s(u"DRESP_Codigo", fonte.DRESP_Codigo);
    s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
    s(u"BCO_Codigo", f("BCO_CODIGO"));
    s(u"AGN_Codigo", conta.agencia);
    s(u"CCBCO_Numero", conta.conta);
    // The source column joins CLASSPI (0 when null), a dash and the first four characters of
    // BALCO. For example, a null CLASSPI with a BALCO starting 1111 gives "0-1111", which
    // AchaTipoContaContabil turns into the one-character field.
    s(u"CCBCO_Tipo", AchaTipoContaContabil(f("CCBCO_TIPO")));
    s(u"RCARB_Data", f.data("RCARB_DATA"));
    // Cut to the field's width of 60. The revenue query always sends an empty text here. The
    // deduction query sends the source's description, or 'OUTROS', only for source 999999.
    s(u"DESTREC_OUTRO", f("DESTREC_OUTRO").left(60));
    s(u"RCARB_ValBanco", valor);
}

// Writes two passes into one output: first the month's bank revenue, then the deductions mapped to
// the levels of the revenue they reduce. The output is closed only after both.
void RECEITA_ARRECADADA_BCO(TdmArqs& e)
{
    Escrita w(e, kReceitaBco);
    // An unselected layout returns before the deduction analysis and any query runs.
    if (!w.selecionada())
        return;
    e.FazAnaliseDeducao();
    carregarEspecificacaoReceita(e);
    // Both passes share these parameters, because both queries take the entity, as text, and the
    // month once per level, in the same order.
    const std::vector<db::Value> parametros =
        repetir({db::Value(QString::number(e.carga().Entidade)), db::Value(e.carga().Mes)}, kNiveisBco);

    // kCondicoesArrecadacao supplies each level's extra condition for %2.
    w.SQL({.sql = sql(membrosPorNivel(kSqlReceitaBco, kNiveisBco, kCondicoesArrecadacao), kOrdemReceitaBco),
           .parametros = parametros});
    percorrerFonte(e, w, [&](const Fonte& f, Saida& s) {
        // The deduction test below looks at the code returned by the manual lookup, not at the raw
        // level code.
        const QString codigo = e.ProcuraReceitaManual(f("ESPRC_CODIGO"));
        const port::Decimal valor = f.decimal("RCARB_VALBANCO");
        const bool deducao = codigo.startsWith(u'9');
        // A negative sum that is not a deduction is logged and then written as its absolute value.
        // For example, -150.00 is logged and 150.00 is written.
        if (!deducao && valor.isNegative())
            logar(e, kReceitaBco00001,
                  QStringLiteral("Cód. Receita \"") + codigo + QStringLiteral("\" - Valor: \"") +
                      port::PtBr::formatFloat(u"#,#00.00", valor) + QStringLiteral("\" com valor Negativo."));
        // A code starting with '9' keeps its sign. Any other code is written as a positive amount.
        mapearReceitaBco(e, s, f, codigo, QStringLiteral("00"), deducao ? valor : valor.abs());
    });

    // %3 is filled first with a plain replace, so only %1 and %2 are left for the per-level
    // expansion.
    const QString deducoes =
        sql(kSqlDeducaoBco).replace(QStringLiteral("%3"), sqlTipoOperacao(QStringLiteral("RD.CODRE")));
    // The UTF-8 buffer is a temporary that lasts only until this statement ends. The pointer is
    // therefore good only for the membrosPorNivel call.
    w.SQL({.sql = sql(membrosPorNivel(deducoes.toUtf8().constData(), kNiveisBco, kCondicoesArrecadacao),
                      kOrdemDeducaoBco),
           .parametros = parametros});
    // The second pass writes through the same Escrita, so deduction rows follow the revenue rows
    // in one output.
    percorrerFonte(e, w, [&](const Fonte& f, Saida& s) {
        const QString codigo = e.ProcuraReceitaManual(f("ESPRC_CODIGO"));
        // Deductions are always written positive. Their type comes from the query, as
        // sqlTipoOperacao derives it from RD.CODRE.
        mapearReceitaBco(e, s, f, codigo, f("TOPR_CODIGO"), f.decimal("VALOR").abs());
    });
    // The output is closed only here, once both passes have written.
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// RECEITA_ARRECADADA_OUTROS: one record per level code, resource source and day of the
// revenue collected in cash accounts (and of the deductions taken back in cash).

constexpr Layout kReceitaOutros{
    .nome = u"RECEITA_ARRECADADA_OUTROS",
    .saida = u"CdsReceita_Arrecadada_Outros",
    .campos = {S(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2), S(u"DRIDS_Codigo", 1), S(u"DRGRP_Codigo", 1),
               S(u"DRESP_Codigo", 2), S(u"DESTREC_CODIGO", 6), I(u"RCARO_Tipo"), D(u"RCARO_Data"),
               S(u"DESTREC_Outro", 60), V(u"RCARO_Valor", 17)},
};

// %1: the level number, %2: the level's code, %3: the level's condition.
constexpr auto kSqlReceitaOutros = R"(
SELECT DISTINCT B.EMPRESA,
       %1 AS TIPO,
       A.DTLAN AS RCARB_DATA,
       %2 AS CODRE,
       B.FONINDUSO AS DRIDS_CODIGO,
       B.FONGRUPO AS DRGRP_CODIGO,
       B.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(B.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CASE WHEN B.FONRO = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO,
       SUM(A.VAREC) AS RCARB_VALBANCO
  FROM RECEIT A
  JOIN RECDIS B ON B.FICHA = A.FICHA
  JOIN DESCON C ON C.CONTA = A.CONTA
  JOIN RECTAB RT ON RT.CODRE = B.CODRE
  LEFT JOIN FONRO FO ON FO.FONRO = B.FONRO
 WHERE B.EXTRA = 'N'
   AND C.BALCO LIKE '3111%'
   AND ((CAST(A.VAREC AS NUMERIC(14,2)) > 0 AND B.CODRE NOT LIKE '9%') or (b.codre like '9%' AND A.VAREC < 0))
   AND EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND %3
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9)";

// Each row uses its code of origin when the revenue table has one, and its own code otherwise.
constexpr auto kCodigoOrigemOutros = "Coalesce(RT.CODRE_ORIGEM, B.CODRE)";
// Matches the width of the ESPRC_Codigo field. Longer codes are logged and skipped, not cut.
constexpr int kLarguraCodigoOutros = 23;

const Checagem kReceitaOutros00001{"RECEITA_ARRECADADA_OUTROS.00001", u"Cód. Receita",
                                   u"Módulo Contas > Cadastros Auxiliares > Tabela da Receita", u"A"};

// Writes the cash-account revenue per cash level. The query also takes in deductions entered as
// negative amounts in cash.
void RECEITA_ARRECADADA_OUTROS(TdmArqs& e)
{
    Escrita w(e, kReceitaOutros);
    if (!w.selecionada())
        return;
    carregarEspecificacaoReceita(e);
    // One month parameter goes to each cash level member of the query.
    const int membros = int(kNiveisCaixa.size());
    // Rows of one code, day and level are ordered by their sum, then by their source: the
    // engine returned them in an order of its own, which changed with the database's and the
    // attachment's character sets.
    w.SQL(
        {.sql = sql(membrosDeCaixa(kSqlReceitaOutros, kNiveisCaixa, QString::fromLatin1(kCodigoOrigemOutros)),
                    " ORDER BY 1,4,3,2,10,5,6,7,8,9 "),
         .porEntidade = true,
         .parametros = repetir({db::Value(e.carga().Mes)}, membros)});
    // The first row of a key wins: a later row of the same key is neither written nor added.
    QSet<QString> escritas;
    percorrerFonte(e, w, [&](const Fonte& f, Saida& s) {
        const QString codre = f("CODRE");
        // This code is dropped silently, before the width check and before it could take a key.
        if (codre == u"1911.99.00.00")
            return;
        // The width is checked on the raw code, before the manual lookup.
        if (!cabeNaLargura(codre, kLarguraCodigoOutros)) {
            logar(e, kReceitaOutros00001,
                  QStringLiteral("Cód. Receita \"") + codre + QStringLiteral("\" tem mais de ") +
                      QString::number(kLarguraCodigoOutros) +
                      QStringLiteral(" caracteres e não pode ser informado neste arquivo."));
            return;
        }
        // The lookup result is what goes into both the key and the written field.
        const QString codigo = e.ProcuraReceitaManual(codre);
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), QString());
        // The date is formatted to 10 characters so that the same day always gives the same key
        // text.
        const QString data = Ret_MT(Formato::D, f.data("RCARB_DATA"), 10);
        // The key holds the code, the day, the fixed type "1" and the four source parts, each cut
        // to its field width. The 0x1f separator keeps adjacent parts from running together. Rows
        // that differ only in level, sum or description share a key.
        const QString chave = QStringList{codigo.left(23),
                                          data,
                                          QStringLiteral("1"),
                                          fonte.DRIDS_Codigo.left(1),
                                          fonte.DRGRP_Codigo.left(1),
                                          fonte.DRESP_Codigo.left(2),
                                          fonte.DESTREC_Codigo.left(6)}
                                  .join(u'\x1f');
        // Given the ORDER BY, the first row of a key comes from the lowest-sorted level and sum
        // for that code and day. Later rows with that key are dropped.
        if (escritas.contains(chave))
            return;
        escritas.insert(chave);
        const port::Decimal valor = f.decimal("RCARB_VALBANCO");
        s(u"ESPRC_Codigo", codigo);
        s(u"TOPR_Codigo", QStringLiteral("00"));
        s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
        s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
        s(u"DRESP_Codigo", fonte.DRESP_Codigo);
        s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
        s(u"RCARO_Tipo", QStringLiteral("1"));
        s(u"RCARO_Data", f.data("RCARB_DATA"));
        s(u"DESTREC_Outro", f("DESTREC_OUTRO").left(60));
        // Cash deductions arrive negative, because the query keeps '9' codes only with negative
        // amounts, so they are written positive. For example, -80.00 becomes 80.00. Other revenue
        // keeps its sign.
        s(u"RCARO_Valor", codigo.startsWith(u'9') ? valor.abs() : valor);
    });
    // Closed after the single pass, once every row has been read.
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// RECEITA_RESSARCIMENTO: one record per entity, court-chart account, day and kind of the
// reimbursements entered in the journal.

constexpr Layout kRessarcimento{
    .nome = u"RECEITA_RESSARCIMENTO",
    .saida = u"CdsRECEITA_RESSARCIMENTO",
    .campos = {S(u"ECTCE_Codigo", 11), Livre(u"MCC_Data", 10), S(u"TMC_Codigo", 1), I(u"RR_NumSequencial"),
               I(u"RR_TipoRessarcimento"), S(u"CG_IDENTIFICACAO", 20), S(u"RR_NumProcesso", 14),
               V(u"RR_Valor", 17), S(u"RR_NomeArqPDF", 19)},
};

// The account is read whole (the file keeps its first 11 characters): a longer account would
// stop the query if it were cast to the file's width.
constexpr auto kSqlRessarcimento = R"(
SELECT A.UG AS EMPRESA,
       A.BALCO AS ECTCE_CODIGO,
       A.DATAE AS MCC_DATA,
       CASE WHEN A.IE = 34 THEN '3' WHEN A.ESTORNO = 'S' THEN '6' ELSE '2' END AS TMC_CODIGO,
       '0' AS RR_NUMSEQUENCIAL,
       '3' AS RR_TIPORESSARCIMENTO,
       '' AS CG_IDENTIFICACAO,
       '' AS RR_NUMPROCESSO,
       '' AS RR_NOMEARQPDF,
       COALESCE(CAST(SUM(A.CREDI) AS NUMERIC(18,2)), 0) AS RR_VALOR
  FROM CONDIA_TCE A
 WHERE A.IE in (33,32,10,4,34)
   AND (A.balco like '4192106%' or A.balco like '419329951%')
   AND EXTRACT(MONTH FROM A.DATAE) = ?
   AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2, 3, 4)";

// Matches the width of the ECTCE_Codigo field.
constexpr int kLarguraContaRessarcimento = 11;

// This check is logged, and the row still written, when a reimbursement that is not type "1" has
// no process number.
const Checagem kRessarcimento00001{"RECEITA_RESSARCIMENTO.00001", u"Número do Processo",
                                   u"Módulo Contas > Receitas > 1 - Lançamentos."};
// This check is logged when an account is longer than the file keeps. The row is still written.
const Checagem kRessarcimento00002{"RECEITA_RESSARCIMENTO.00002", u"Conta Contábil",
                                   u"Módulo Contas > Plano de Contas TCE", u"A"};

// Goes through the escrever helper with one query run per entity. Every row is written, and the
// checks only log.
void RECEITA_RESSARCIMENTO(TdmArqs& e)
{
    const Consulta consulta{
        .sql = sql(kSqlRessarcimento), .porEntidade = true, .parametros = {e.carga().Mes}};
    escrever(e, kRessarcimento, consulta, [&](const Fonte& f, Saida& s) {
        const QString conta = f("ECTCE_CODIGO");
        // The full account is passed to the field. The log message states that only the first 11
        // characters are kept.
        if (!cabeNaLargura(conta, kLarguraContaRessarcimento))
            logar(e, kRessarcimento00002,
                  QStringLiteral("Conta \"") + conta +
                      QStringLiteral("\" tem mais de 11 caracteres; foi informada "
                                     "com os 11 primeiros."));
        // Type "1" never carries a process number. For any other type the query's value is used.
        const QString processo = f("RR_TIPORESSARCIMENTO") == u"1" ? QString() : f("RR_NUMPROCESSO");
        // A number that is empty or only blanks counts as missing.
        if (f("RR_TIPORESSARCIMENTO") != u"1" && processo.trimmed().isEmpty())
            logar(e, kRessarcimento00001,
                  QStringLiteral("Número do Processo não foi Informado (Balco : ") +
                      conta.left(kLarguraContaRessarcimento) + u')');
        // The identification is passed through MascaraCnpjCpfCei before it is written.
        const QString varCPFCNPJ = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        // Builds "RR_", then the load's year and month, "_", the sequence's digits zero-padded to
        // 5, and ".PDF". For example, sequence '0' gives RR_<Ano><Mes>_00000.PDF.
        const QString varArqPDF = QStringLiteral("RR_") + e.carga().Ano + e.carga().Mes + u'_' +
                                  core::STRZERO(somenteDigitos(f("RR_NUMSEQUENCIAL")), 5) +
                                  QStringLiteral(".PDF");
        // The date is read as text, and each dot becomes a slash to suit the free-text field of
        // width 10.
        QString data = f("MCC_DATA");
        data.replace(u'.', u'/');
        s(u"ECTCE_Codigo", conta);
        s(u"MCC_Data", data);
        s(u"TMC_Codigo", f("TMC_CODIGO"));
        s(u"RR_NumSequencial", f("RR_NUMSEQUENCIAL"));
        s(u"RR_TipoRessarcimento", f("RR_TIPORESSARCIMENTO"));
        s(u"CG_IDENTIFICACAO", varCPFCNPJ);
        s(u"RR_NumProcesso", processo);
        s(u"RR_Valor", f.decimal("RR_VALOR"));
        s(u"RR_NomeArqPDF", varArqPDF);
    });
}

// ---------------------------------------------------------------------------------------
// UG_RECEITA: one record per management unit (entities of type 7 or 9), revenue code and month.

constexpr Layout kUgReceita{
    .nome = u"UG_RECEITA",
    .saida = u"CdsUG_Receita",
    .campos = {S(u"UG_Codigo", 7), S(u"ESPRC_Codigo", 16), S(u"UGREC_MesReferencia", 2),
               V(u"UGREC_Valor", 17)},
};

// Sums every entry of the month regardless of sign, so negative entries reduce the unit's total.
// Codes fall back to the row's own code when no origin is set.
constexpr auto kSqlUgReceita = R"(
SELECT B.EMPRESA,
       C.COD_TCE AS UG_CODIGO,
       Coalesce(RT.CODRE_ORIGEM , B.CODRE) AS ESPRC_CODIGO,
       EXTRACT(MONTH FROM A.DTLAN) AS UGREC_MESREFERENCIA,
       SUM(A.VAREC) AS UGREC_VALOR
  FROM RECEIT A
  JOIN RECDIS B ON B.FICHA = A.FICHA
  LEFT JOIN RECTAB RT ON RT.CODRE = B.CODRE
  JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA
 WHERE B.EXTRA = 'N'
   AND C.TIPO IN (7,9)
   AND EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2, 3, 4)";

void UG_RECEITA(TdmArqs& e)
{
    Escrita w(e, kUgReceita);
    if (!w.selecionada())
        return;
    carregarEspecificacaoReceita(e);
    // A single query covers every unit. The ORDER BY groups the rows by entity, unit and code.
    w.SQL({.sql = sql(kSqlUgReceita), .parametros = {e.carga().Mes}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        s(u"UG_Codigo", f("UG_CODIGO"));
        s(u"ESPRC_Codigo", e.ProcuraReceitaManual(f("ESPRC_CODIGO")));
        // The month is zero-padded to two digits, so 3 becomes "03".
        s(u"UGREC_MesReferencia", core::STRZERO(f("UGREC_MESREFERENCIA"), 2));
        s(u"UGREC_Valor", f.decimal("UGREC_VALOR"));
    });
}

// Maps each layout name to the function that writes it.
const EntradaEscritor kEscritores[] = {
    {u"RECEITA_ARRECADADA_BCO", &RECEITA_ARRECADADA_BCO},
    {u"RECEITA_ARRECADADA_OUTROS", &RECEITA_ARRECADADA_OUTROS},
    {u"RECEITA_RESSARCIMENTO", &RECEITA_RESSARCIMENTO},
    {u"UG_RECEITA", &UG_RECEITA},
};

} // namespace

// Exposes this file's writers by their layout names.
TabelaEscritores escritoresReceitaArrecadada()
{
    return kEscritores;
}

} // namespace layouts
