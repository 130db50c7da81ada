// Payment layouts: the month's payments of commitments with their totals, and the documents
// (cheque, bank order, cash) that paid them, merged per document.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/NiveisReceita.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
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

constexpr auto kSqlPagamentoEmpenhoPagos = "(A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)";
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

Consulta consultaPagamentoEmpenho(TdmArqs& e)
{
    const TrechoSelect convenio = e.PreparaSQL_CONV_NUMADITIVO();
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DTLAN"));
    const QString ramo = sql(kSqlPagamentoEmpenhoRamo);
    Consulta consulta{.sql =
                          sql(kSqlPagamentoEmpenho)
                              .arg(sql(ramo.arg(convenio.texto, mes.texto, sql(kSqlPagamentoEmpenhoPagos),
                                                QStringLiteral("SUM(A.VALOR)")),
                                       "\n UNION",
                                       ramo.arg(convenio.texto, mes.texto, sql(kSqlPagamentoEmpenhoRetidos),
                                                QStringLiteral("CAST(0 AS NUMERIC(15,2))")))),
                      .porEntidade = true};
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
constexpr auto kSqlBancoNumero = "CASE WHEN %1 THEN CAST(A.ORDPG AS VARCHAR(20)) ELSE A.CHEQN END";
constexpr auto kSqlBancoTipo = "CASE WHEN %1 THEN '5' ELSE '1' END";
constexpr auto kSqlBancoColunas =
    "C.BANCO AS BCO_CODIGO, C.AGENCIA AS AGN_CODIGO, G.AGENCIA_XML, C.CONTAC AS CCBCO_NUMERO";
constexpr auto kSqlBancoJuncao = "\n  LEFT JOIN AGENCIA G ON G.AGENCIA = C.AGENCIA";
constexpr auto kSqlBancoLinhas = "C.BALCO NOT LIKE '3111%' AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)";
constexpr auto kSqlCaixaColunas = "'' AS BCO_CODIGO, '' AS AGN_CODIGO, '' AS AGENCIA_XML, '' AS CCBCO_NUMERO";
constexpr auto kSqlCaixaLinhas = "C.BALCO LIKE '3111%' AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)";
constexpr auto kSqlRetidoLinhas =
    "A.DESCO = A.VALOR AND EXISTS (SELECT OP.ORDPG FROM ORDPAG OP WHERE OP.ORDPG = A.ORDPG AND OP.VALOR = 0)";

// The first part of a document (by document, type, payment and account) gives its bank.
// (document, type, year, sequence, account, then the bank columns and the entity)
constexpr auto kSqlPagamentoEmpenhoDocumentoOrdem = R"(
 ORDER BY 4, 5, 3, 2, 12, 6, 7, 8, 9, 10, 1)";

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
    for (int i = 0; i < 3; ++i)
        consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    return consulta;
}

void PAGAMENTO_EMPENHO_DOCUMENTO(TdmArqs& e)
{
    Escrita w(e, kPagamentoEmpenhoDocumento);
    if (!w.selecionada())
        return;
    w.SQL(consultaPagamentoEmpenhoDocumento(e));
    const bool zeroAEsquerda = e.carga().CkZeroAEsquerdaNaContaBancaria;
    SomaPorChave documentos(u"PGTODOC_Valor");
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const bool comNumero = !f("PGTODOC_NUMDOCUMENTO").trimmed().isEmpty();
        const QString numero = (comNumero ? f("PGTODOC_NUMDOCUMENTO") : f("PGTO_NUMERO")).left(20);
        const QString tipo = comNumero ? f("PGTODOC_TIPODOCUMENTO").left(1) : QStringLiteral("5");
        const QString pagamento = numeroPagamento(f("PGTO_NUMERO"), f("ANOPAGAMENTO")).left(16);
        const port::Decimal valor = f.decimal("PGTODOC_VALOR");
        const QString chave = numero + u'\x1f' + tipo + u'\x1f' + pagamento;
        if (documentos.somar(s, chave, valor))
            return;
        s(u"PGTODOC_NumDocumento", numero);
        s(u"PGTODOC_TipoDocumento", tipo);
        s(u"PGTO_Numero", pagamento);
        s(u"PGTODOC_Valor", valor);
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
        documentos.registrar(chave, valor);
    });
}

const EntradaEscritor kEscritores[] = {
    {u"PAGAMENTO_EMPENHO", &PAGAMENTO_EMPENHO},
    {u"PAGAMENTO_EMPENHO_DOCUMENTO", &PAGAMENTO_EMPENHO_DOCUMENTO},
};

} // namespace

TabelaEscritores escritoresPagamentos()
{
    return kEscritores;
}

} // namespace layouts
