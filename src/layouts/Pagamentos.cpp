// Payment layouts: the month's payments of commitments with their totals, the documents
// (cheque, bank order, cash) that paid them, merged per document, the liquidations they
// settled and their annulments; and the month's liquidated expense of the managing units.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/NiveisReceita.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"
#include "layouts/RegrasTesouraria.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// PAGAMENTO_EMPENHO: one record per payment of the month, with its total (the withheld
// parts not counted; a payment wholly withheld is worth 0).

constexpr Layout kPagamentoEmpenho{
    .nome = u"PAGAMENTO_EMPENHO",
    .saida = u"CdsPagamento_Empenho",
    .campos = {S(u"PGTO_Numero", 16), D(u"PGTO_Data"), V(u"PGTO_Valor", 17), S(u"CONV_Numero", 16),
               S(u"CONV_NumAditivo", 16)},
};

// One branch: %1 the agreement's amendment columns, %2 the run month over A.DTLAN, %3 the
// branch's rows and %4 its value.
constexpr auto kSqlPagamentoEmpenhoRamo = R"(
SELECT D.EMPRESA,
       A.ORDPGSEQ AS PGTO_NUMERO,
       EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO,
       A.DTLAN AS PGTO_DATA,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %1
       %4 AS PGTO_VALOR
  FROM RATEIO_PAGAMENTO A
  JOIN DESPES C ON C.PKEMP = A.PKEMP
  JOIN DESDIS D ON D.FICHA = C.FICHA
  LEFT JOIN CADCONV CV ON CV.CONVENIO = C.CONVENIO
 WHERE %2
   AND C.TPEM NOT IN ('RD', 'AN', 'DA')
   AND D.EXTRA = 'N'
   AND A.VALOR >= 0
   AND %3
 GROUP BY 1, 2, 3, 4, 5, 6, CV.CONVENIO, CV.DTVENC)";

// Rows whose discount equals their value were wholly withheld. The second branch selects them and
// gives them the value 0, so such a payment is still listed.
constexpr auto kSqlPagamentoEmpenhoRetidos = "A.DESCO = A.VALOR";

// %1: the two branches. Ordered by year and sequence, as the payments are numbered.
constexpr auto kSqlPagamentoEmpenho = R"(
WITH TABPAGAMENTO AS (%1)
SELECT EMPRESA, PGTO_NUMERO, ANOPAGAMENTO, PGTO_DATA, CONV_NUMERO, ANOCONVENIO, CONV_NUMADITIVO,
       CONV_NATUREZA, SUM(PGTO_VALOR) AS PGTO_VALOR
  FROM TABPAGAMENTO
 GROUP BY EMPRESA, PGTO_NUMERO, ANOPAGAMENTO, PGTO_DATA, CONV_NUMERO, ANOCONVENIO, CONV_NUMADITIVO,
          CONV_NATUREZA
 ORDER BY ANOPAGAMENTO, PGTO_NUMERO, PGTO_DATA, EMPRESA, CONV_NUMERO, ANOCONVENIO, CONV_NUMADITIVO,
          CONV_NATUREZA)";

// Builds two branches from one template. The first takes the rows kSqlParteNaoRetida selects and
// sums their values, and the second takes the wholly withheld rows at 0. The outer query groups
// the branches again and sums PGTO_VALOR, so a payment with rows in both branches comes out as one
// record with the summed value.
Consulta consultaPagamentoEmpenho(TdmArqs& e)
{
    // The agreement amendment columns fill %1 in the select list. Their parameters must therefore
    // come before the month's, which belong to %2 in the WHERE clause.
    const TrechoSelect convenio = e.PreparaSQL_CONV_NUMADITIVO();
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DTLAN"));
    // QString::arg replaces %1 to %4 by number, not by position. So %4 in the select list still
    // takes the value expression, and %2 and %3 fill the WHERE clause.
    const QString ramo = sql(kSqlPagamentoEmpenhoRamo);
    // The branches are joined with UNION, which also removes rows that are identical across the
    // two branches before the outer sum.
    Consulta consulta{.sql =
                          sql(kSqlPagamentoEmpenho)
                              .arg(sql(ramo.arg(convenio.texto, mes.texto, sql(kSqlParteNaoRetida),
                                                QStringLiteral("SUM(A.VALOR)")),
                                       "\n UNION",
                                       ramo.arg(convenio.texto, mes.texto, sql(kSqlPagamentoEmpenhoRetidos),
                                                QStringLiteral("CAST(0 AS NUMERIC(15,2))")))),
                      .porEntidade = true};
    // Each branch has its own agreement and month placeholders, so both parameter lists are
    // appended once per branch in text order: agreement, month, agreement, month.
    for (int ramo = 0; ramo < 2; ++ramo) {
        consulta.parametros.insert(consulta.parametros.end(), convenio.parametros.begin(),
                                   convenio.parametros.end());
        consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    }
    return consulta;
}

void PAGAMENTO_EMPENHO(TdmArqs& e)
{
    escrever(
        e, kPagamentoEmpenho, [&] { return consultaPagamentoEmpenho(e); },
        [&](const Fonte& f, Saida& s) {
            // The agreement number and its amendment number come from the engine using the row's
            // CONV_NATUREZA. They are not taken straight from the query's CONV_NUMERO.
            const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), false);
            s(u"PGTO_Numero", numeroPagamento(f("PGTO_NUMERO"), f("ANOPAGAMENTO")));
            s(u"PGTO_Data", f.data("PGTO_DATA"));
            s(u"PGTO_Valor", f.decimal("PGTO_VALOR"));
            s(u"CONV_Numero", convenio.numero);
            s(u"CONV_NumAditivo", convenio.numeroAditivo);
        });
}

// ---------------------------------------------------------------------------------------
// PAGAMENTO_EMPENHO_DOCUMENTO: one record per document of a payment (cheque, bank order or
// cash), the parts paid with the same document summed, with the paying account of its first
// part.

constexpr Layout kPagamentoEmpenhoDocumento{
    .nome = u"PAGAMENTO_EMPENHO_DOCUMENTO",
    .saida = u"CdsPagamento_Empenho_Documento",
    .campos = {S(u"PGTODOC_NumDocumento", 20), S(u"PGTODOC_TipoDocumento", 1), S(u"PGTO_Numero", 16),
               V(u"PGTODOC_Valor", 17), S(u"BCO_Codigo", 3), Livre(u"AGN_Codigo", 10),
               Livre(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1), S(u"BCO_CodigoCredor", 3),
               S(u"AGN_CodigoCredor", 10), S(u"CCBCO_NumeroCredor", 16), S(u"CCBCO_TipoCredor", 1)},
};

// One branch: %1 the document number, %2 its type, %3 the bank columns, %4 the value, %5 the
// account type's source text, %6 the branch's joins, %7 its rows and %8 the run month over
// A.DTLAN. The paying account (its lowest code) orders the parts of one document.
constexpr auto kSqlPagamentoEmpenhoDocumentoRamo = R"(
SELECT A.EMPRESA,
       A.ORDPGSEQ AS PGTO_NUMERO,
       EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO,
       %1 AS PGTODOC_NUMDOCUMENTO,
       %2 AS PGTODOC_TIPODOCUMENTO,
       %3,
       %5 AS CCBCO_TIPO,
       %4 AS PGTODOC_VALOR,
       MIN(A.CONTA) AS CONTA
  FROM RATEIO_PAGAMENTO A
  JOIN DESCON C ON C.CONTA = A.CONTA
  JOIN DESPES E ON E.PKEMP = A.PKEMP
  JOIN DESDIS F ON F.FICHA = E.FICHA%6
 WHERE E.TPEM NOT IN ('RD', 'AN', 'DA')
   AND F.EXTRA = 'N'
   AND A.VALOR > 0
   AND %8
   AND %7
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)";

// A cheque text that is null or only blanks is no cheque: the document is the payment order.
constexpr auto kSqlSemCheque = "COALESCE(TRIM(A.CHEQN), '') = ''";
// %1 is replaced by kSqlSemCheque. Without cheque text, the payment order number becomes the
// document and gets type '5'. Otherwise the cheque text is the document with type '1'.
constexpr auto kSqlBancoNumero = "CASE WHEN %1 THEN CAST(A.ORDPG AS VARCHAR(20)) ELSE A.CHEQN END";
constexpr auto kSqlBancoTipo = "CASE WHEN %1 THEN '5' ELSE '1' END";
// AGENCIA_XML comes through the LEFT JOIN in kSqlBancoJuncao, so an account with no agency row
// still appears, with that column null. The cash columns give empty strings in the same four
// positions so the UNION ALL branches line up.
constexpr auto kSqlBancoColunas =
    "C.BANCO AS BCO_CODIGO, C.AGENCIA AS AGN_CODIGO, G.AGENCIA_XML, C.CONTAC AS CCBCO_NUMERO";
constexpr auto kSqlBancoJuncao = "\n  LEFT JOIN AGENCIA G ON G.AGENCIA = C.AGENCIA";
// C.BALCO splits the rows. Accounts not beginning with 3111 go to the bank branch, and those that
// do go to the cash branch. Both leave out 'DESCONTO' rows but keep rows with null cheque text,
// which a bare <> test would drop because it yields NULL.
constexpr auto kSqlBancoLinhas = "C.BALCO NOT LIKE '3111%' AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)";
constexpr auto kSqlCaixaColunas = "'' AS BCO_CODIGO, '' AS AGN_CODIGO, '' AS AGENCIA_XML, '' AS CCBCO_NUMERO";
constexpr auto kSqlCaixaLinhas = "C.BALCO LIKE '3111%' AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)";
// Wholly withheld rows whose payment order is worth 0 are written as cash with value 0. The
// template's A.VALOR > 0 still applies, so withheld rows with a zero value never appear.
constexpr auto kSqlRetidoLinhas =
    "A.DESCO = A.VALOR AND EXISTS (SELECT OP.ORDPG FROM ORDPAG OP WHERE OP.ORDPG = A.ORDPG AND OP.VALOR = 0)";

// The first part of a document (by document, type, payment and account) gives its bank.
// (document, type, year, sequence, account, then the bank columns and the entity)
constexpr auto kSqlPagamentoEmpenhoDocumentoOrdem = R"(
 ORDER BY 4, 5, 3, 2, 12, 6, 7, 8, 9, 10, 1)";

// Each branch fills the template's eight placeholders, with the same account-type text in %5 and
// the month in %8. The cash branches pass no joins. In the select list, %3 expands to four
// columns, so column 12 is MIN(A.CONTA). The ORDER BY therefore sorts by document, type, year,
// sequence and then account, and GROUP BY 1 to 10 leaves out only the value and the account.
Consulta consultaPagamentoEmpenhoDocumento(TdmArqs& e)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DTLAN"));
    const QString ramo = sql(kSqlPagamentoEmpenhoDocumentoRamo);
    const QString tipoConta = sqlTipoContaBancaria(QStringLiteral("C"));
    const QString semCheque = sql(kSqlSemCheque);
    const auto montar = [&](const QString& numero, const QString& tipo, const QString& colunas,
                            const QString& valor, const QString& juncao, const QString& linhas) {
        return ramo.arg(numero, tipo, colunas, valor, tipoConta, juncao, linhas, mes.texto);
    };
    const QString soma = QStringLiteral("SUM(A.VALOR)");
    // UNION ALL keeps identical rows from different branches, so each part reaches the merge in
    // the row callback. The ORDER BY appended after the last branch sorts the whole union.
    Consulta consulta{
        .sql = sql(montar(sql(kSqlBancoNumero).arg(semCheque), sql(kSqlBancoTipo).arg(semCheque),
                          sql(kSqlBancoColunas), soma, sql(kSqlBancoJuncao), sql(kSqlBancoLinhas)),
                   "\n UNION ALL",
                   montar(QStringLiteral("'DINHEIRO'"), QStringLiteral("'3'"), sql(kSqlCaixaColunas), soma,
                          QString(), sql(kSqlCaixaLinhas)),
                   "\n UNION ALL",
                   montar(QStringLiteral("'DINHEIRO'"), QStringLiteral("'3'"), sql(kSqlCaixaColunas),
                          QStringLiteral("CAST(0 AS NUMERIC(15,2))"), QString(), sql(kSqlRetidoLinhas)),
                   kSqlPagamentoEmpenhoDocumentoOrdem),
        .porEntidade = true};
    // Each of the three branches has one month placeholder, so the month's parameters are repeated
    // three times.
    for (int i = 0; i < 3; ++i)
        consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    return consulta;
}

void PAGAMENTO_EMPENHO_DOCUMENTO(TdmArqs& e)
{
    // Uses Escrita directly so that the SomaPorChave below lives across all the rows of the query.
    Escrita w(e, kPagamentoEmpenhoDocumento);
    if (!w.selecionada())
        return;
    w.SQL(consultaPagamentoEmpenhoDocumento(e));
    // Read once because the same setting applies to every row.
    const bool zeroAEsquerda = e.carga().CkZeroAEsquerdaNaContaBancaria;
    SomaPorChave documentos(u"PGTODOC_Valor");
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // A blank document number falls back to the payment's sequence with type "5". Both values
        // are cut to the field widths, like the formatted payment number.
        const bool comNumero = !f("PGTODOC_NUMDOCUMENTO").trimmed().isEmpty();
        const QString numero = (comNumero ? f("PGTODOC_NUMDOCUMENTO") : f("PGTO_NUMERO")).left(20);
        const QString tipo = comNumero ? f("PGTODOC_TIPODOCUMENTO").left(1) : QStringLiteral("5");
        const QString pagamento = numeroPagamento(f("PGTO_NUMERO"), f("ANOPAGAMENTO")).left(16);
        const port::Decimal valor = f.decimal("PGTODOC_VALOR");
        // The 0x1f separator stops different splits from colliding. Without it, document "12" with
        // type "3" and document "1" with type "23" would both become "123". The reserve counts the
        // two separators.
        QString chave;
        chave.reserve(numero.size() + tipo.size() + pagamento.size() + 2);
        chave.append(numero).append(u'\x1f').append(tipo).append(u'\x1f').append(pagamento);
        // When somar reports that the key was already registered, this part is merged into the
        // record written for that key and nothing else is set. Only the first part's bank columns
        // stay, and that part is the one with the lowest account because of the query's ORDER BY.
        if (documentos.somar(s, chave, valor))
            return;
        s(u"PGTODOC_NumDocumento", numero);
        s(u"PGTODOC_TipoDocumento", tipo);
        s(u"PGTO_Numero", pagamento);
        s(u"PGTODOC_Valor", valor);
        // Type "3" is the cash type the query gives, and it leaves every bank and creditor field
        // unset. Other types get the paying account's bank data and empty creditor fields.
        if (tipo != u"3") {
            s(u"BCO_Codigo", f("BCO_CODIGO"));
            s(u"AGN_Codigo", agenciaBancaria(f("AGN_CODIGO"), f("AGENCIA_XML"), zeroAEsquerda));
            s(u"CCBCO_Numero", contaBancaria(f("CCBCO_NUMERO"), zeroAEsquerda));
            s(u"CCBCO_Tipo", tipoContaBancaria(f("CCBCO_TIPO")));
            s(u"BCO_CodigoCredor", QString());
            s(u"AGN_CodigoCredor", QString());
            s(u"CCBCO_NumeroCredor", QString());
            s(u"CCBCO_TipoCredor", QString());
        }
        // The key is registered only after the first record is filled, so later parts with the
        // same key are summed into this one.
        documentos.registrar(chave, valor);
    });
}

// ---------------------------------------------------------------------------------------
// PAGAMENTO_EMPENHO_LIQUIDACAO: one record per liquidation a payment of the month settled.

constexpr Layout kPagamentoEmpenhoLiquidacao{
    .nome = u"PAGAMENTO_EMPENHO_LIQUIDACAO",
    .saida = u"CdsPagamento_Empenho_Liquidacao",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11),
               S(u"PGTO_Numero", 16), S(u"PGTO_JustificativaForaOrdem", 255)},
};

// %1: the run month over A.DTLAN. The withholding parts are not left out: they settle the
// same liquidation.
constexpr auto kSqlPagamentoEmpenhoLiquidacao = R"(
SELECT D.EMPRESA,
       D.ORGAO AS ORG_CODIGO,
       D.UNIDADE AS UNOR_CODIGO,
       C.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM C.DATAE) AS ANOEMPENHO,
       E.NUMSUB AS LIQ_NUMERO,
       EXTRACT(YEAR FROM E.DATAE) AS ANOLIQUIDACAO,
       A.ORDPGSEQ AS PGTO_NUMERO,
       EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO
  FROM RATEIO_PAGAMENTO A
  JOIN DESSUB F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB
  JOIN VIEWLIQ E ON E.PKEMP = F.PKEMP AND E.NUMSUB = F.NUMLIQ
  JOIN DESPES C ON C.PKEMP = A.PKEMP
  JOIN DESDIS D ON D.FICHA = C.FICHA
 WHERE %1
   AND C.TPEM NOT IN ('RD', 'AN', 'DA')
   AND D.EXTRA = 'N'
   AND A.VALOR > 0
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9
 ORDER BY 9, 8, 5, 4, 7, 6, 1, 2, 3)";

// GROUP BY over every selected column writes each pair of liquidation and payment once, however
// many parts link them. The link goes through DESSUB's NUMLIQ to the liquidation in VIEWLIQ.
void PAGAMENTO_EMPENHO_LIQUIDACAO(TdmArqs& e)
{
    escrever(
        e, kPagamentoEmpenhoLiquidacao,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DTLAN"));
            return Consulta{.sql = sql(kSqlPagamentoEmpenhoLiquidacao).arg(mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            s(u"ORG_Codigo", f("ORG_CODIGO"));
            s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
            s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
            s(u"LIQ_Numero", numeroLiquidacao(f("LIQ_NUMERO"), f("ANOLIQUIDACAO")));
            s(u"PGTO_Numero", numeroPagamento(f("PGTO_NUMERO"), f("ANOPAGAMENTO")));
            // No out-of-order justification is ever written.
            s(u"PGTO_JustificativaForaOrdem", QString());
        });
}

// ---------------------------------------------------------------------------------------
// ANULACAO_PAGAMENTO_EMPENHO: one record per payment annulment of the month (rows of the same
// payment, order, date and motive summed).

constexpr Layout kAnulacaoPagamentoEmpenho{
    .nome = u"ANULACAO_PAGAMENTO_EMPENHO",
    .saida = u"CdsAnulacao_Pagamento_Empenho",
    .campos = {S(u"PGTO_Numero", 16), S(u"ANUL_NumNotaAnulacao", 11), D(u"ANUL_Data"), V(u"ANUL_Valor", 17),
               S(u"ANUL_Motivo", 120)},
};

// %1: the run month over A.DTLAN. The annulled payment is found through the annulled
// sub-entry's payment order (E), or through the annulled commitment's (L). An annulment
// without cheque text is an annulment all the same: only the withholding rows stay out.
constexpr auto kSqlAnulacaoPagamentoEmpenho = R"(
SELECT COALESCE(G.EMPRESA, I.EMPRESA) AS EMPRESA,
       COALESCE(E.ORDPGSEQ, L.ORDPGSEQ) AS PGTO_NUMERO,
       COALESCE(E.ORDPG, L.ORDPG) AS ANUL_NUMNOTAANULACAO,
       COALESCE(EXTRACT(YEAR FROM E.DTPAG), EXTRACT(YEAR FROM L.DTPAG)) AS ANOPAGAMENTO,
       EXTRACT(YEAR FROM A.DTLAN) AS ANOANULACAO,
       A.DTLAN AS ANUL_DATA,
       SUBSTRING(COALESCE(B.PRODU, L.PRODU) FROM 1 FOR 120) AS ANUL_MOTIVO,
       SUM(A.VALOR * -1) AS ANUL_VALOR
  FROM RATEIO_PAGAMENTO A
  LEFT JOIN ORDPAG B ON B.ORDPG = A.ORDPG
  LEFT JOIN DESSUB C ON C.PKEMP = A.PKEMP AND C.NUMSUB = A.NUMSUB
  LEFT JOIN SUBORD D ON D.PKEMP = C.PKEMP AND D.NUMSUB = COALESCE(C.NUMSUBA, 1)
  LEFT JOIN ORDPAG E ON E.ORDPG = D.ORDPG AND E.COMP = 'S'
  LEFT JOIN DESPES F ON F.PKEMP = D.PKEMP
  LEFT JOIN DESDIS G ON G.FICHA = F.FICHA
  LEFT JOIN DESPES H ON H.PKEMP = A.PKEMP
  LEFT JOIN DESDIS I ON I.FICHA = H.FICHA
  LEFT JOIN SUBORD K ON K.PKEMP = H.PKEMPA
  LEFT JOIN ORDPAG L ON L.ORDPG = K.ORDPG
 WHERE A.VALOR < 0
   AND (E.ORDPG > 0 OR L.ORDPG > 0)
   AND (I.EXTRA = 'N' OR G.EXTRA = 'N')
   AND %1
   AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)
 GROUP BY 1, 2, 3, 4, 5, 6, 7
 ORDER BY 6, 4, 2, 3, 5, 7, 1)";

// The query keeps only negative rows, and SUM(A.VALOR * -1) makes the total positive. For example,
// rows of -100.00 and -50.00 give 150.00.
void ANULACAO_PAGAMENTO_EMPENHO(TdmArqs& e)
{
    escrever(
        e, kAnulacaoPagamentoEmpenho,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DTLAN"));
            return Consulta{.sql = sql(kSqlAnulacaoPagamentoEmpenho).arg(mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            s(u"PGTO_Numero", numeroPagamento(f("PGTO_NUMERO"), f("ANOPAGAMENTO")));
            // The annulment note number is the payment order number formatted with the annulment's
            // year through numeroEmpenho.
            s(u"ANUL_NumNotaAnulacao", numeroEmpenho(f("ANUL_NUMNOTAANULACAO"), f("ANOANULACAO")));
            s(u"ANUL_Data", f.data("ANUL_DATA"));
            s(u"ANUL_Valor", f.decimal("ANUL_VALOR"));
            // The record always carries this fixed motive. The query's motive column only affects
            // how rows are grouped.
            s(u"ANUL_Motivo", QStringLiteral("ANULAÇÃO DE PAGAMENTO"));
        });
}

// ---------------------------------------------------------------------------------------
// UG_DESPESA: one record per managing unit (every entity of type 7 or 9, whatever the run's
// entity) and classification, with the month's liquidated expense.

constexpr Layout kUgDespesa{
    .nome = u"UG_DESPESA",
    .saida = u"CdsUG_Despesa",
    .campos = {S(u"UG_Codigo", 7), S(u"FN_Codigo", 2), S(u"SFN_Codigo", 3), S(u"CTEC_Codigo", 1),
               S(u"NDESP_Codigo", 1), S(u"MDAP_Codigo", 2), S(u"ELDE_Codigo", 2),
               S(u"UGDESP_MesReferencia", 2), V(u"UGDESP_Valor", 17), S(u"UGDESP_CodigoResumido", 24)},
};

// %1: the run month over V.DATAE. Liquidations and their annulments are summed.
constexpr auto kSqlUgDespesa = R"(
SELECT C.EMPRESA,
       C.COD_TCE AS UG_CODIGO,
       B.FUNCAO AS FN_CODIGO,
       B.SUBFUNCAO AS SFN_CODIGO,
       A.CATEGORIA AS CTEC_CODIGO,
       A.GRUPO AS NDESP_CODIGO,
       A.MODALIDADE AS MDAP_CODIGO,
       A.ELEMENTO AS ELDE_CODIGO,
       EXTRACT(MONTH FROM V.DATAE) AS UGDESP_MESREFERENCIA,
       SUM(V.VADEM) AS UGDESP_VALOR
  FROM VIEWLIQ V
  JOIN DESPES A ON A.PKEMP = V.PKEMP
  JOIN DESDIS B ON B.FICHA = A.FICHA
  JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA
 WHERE B.EXTRA = 'N'
   AND C.TIPO IN (7, 9)
   AND %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9
 ORDER BY 1, 3, 4, 5, 6, 7, 8, 9, 2)";

// porEntidade is false, so the query covers every entity of type 7 or 9 in one pass, not just the
// run's entity.
void UG_DESPESA(TdmArqs& e)
{
    escrever(
        e, kUgDespesa,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("V.DATAE"));
            return Consulta{
                .sql = sql(kSqlUgDespesa).arg(mes.texto), .porEntidade = false, .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            // Each code is formatted to its width, then both written and collected, so the summary
            // code is built from exactly the written values.
            QStringList codigos;
            const auto campo = [&](const char16_t* nome, const char* coluna, int largura) {
                const QString valor = Ret_MT(u"S", f(coluna), largura);
                s(nome, valor);
                codigos.append(valor);
            };
            campo(u"UG_Codigo", "UG_CODIGO", 7);
            campo(u"FN_Codigo", "FN_CODIGO", 2);
            campo(u"SFN_Codigo", "SFN_CODIGO", 3);
            campo(u"CTEC_Codigo", "CTEC_CODIGO", 1);
            campo(u"NDESP_Codigo", "NDESP_CODIGO", 1);
            campo(u"MDAP_Codigo", "MDAP_CODIGO", 2);
            campo(u"ELDE_Codigo", "ELDE_CODIGO", 2);
            s(u"UGDESP_MesReferencia", f("UGDESP_MESREFERENCIA"));
            s(u"UGDESP_Valor", f.decimal("UGDESP_VALOR"));
            // The seven codes are joined with dots. Their widths 7+2+3+1+1+2+2 add up to 18, and
            // the six dots make 24, the width of UGDESP_CodigoResumido.
            s(u"UGDESP_CodigoResumido", codigos.join(u'.'));
        });
}

// Maps each layout name to its writer. escritoresPagamentos returns this table.
const EntradaEscritor kEscritores[] = {
    {u"PAGAMENTO_EMPENHO", &PAGAMENTO_EMPENHO},
    {u"PAGAMENTO_EMPENHO_DOCUMENTO", &PAGAMENTO_EMPENHO_DOCUMENTO},
    {u"PAGAMENTO_EMPENHO_LIQUIDACAO", &PAGAMENTO_EMPENHO_LIQUIDACAO},
    {u"ANULACAO_PAGAMENTO_EMPENHO", &ANULACAO_PAGAMENTO_EMPENHO},
    {u"UG_DESPESA", &UG_DESPESA},
};

} // namespace

TabelaEscritores escritoresPagamentos()
{
    return kEscritores;
}

} // namespace layouts
