// Withholding layouts: the amounts withheld from the month's commitment payments, per
// liquidation and withholding type, with their collection where the payment order is settled,
// and the reversals of the withholdings.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"
#include "layouts/RegrasTesouraria.h"

namespace layouts {

using namespace engine;

namespace {

// The columns every withholding file starts from: the commitment's allocation (or, for an
// allocation of carried-over commitments, the commitment's old budget location), the
// commitment, the liquidation (alias I), the origin and the court's withholding type (98
// without one). %1 names the liquidation alias.
constexpr auto kSqlColunasDesconto = R"(
SELECT B.EMPRESA,
       CASE WHEN B.BALCO LIKE '3211%' THEN SUBSTRING(D.CODLO_ANT FROM 3 FOR 2) ELSE B.ORGAO END AS ORG_CODIGO,
       CASE WHEN B.BALCO LIKE '3211%' THEN SUBSTRING(D.CODLO_ANT FROM 5 FOR 2) ELSE B.UNIDADE END AS UNOR_CODIGO,
       D.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM D.DATAE) AS ANOEMPENHO,
       I.NUMSUB AS LIQ_NUMERO,
       EXTRACT(YEAR FROM I.DATAE) AS ANOLIQUIDACAO,
       CASE WHEN D.ELEMENTO = '11' THEN '1' ELSE '5' END AS DLIQ_ORIGEMDESCONTO,
       COALESCE(R.TIPO_DESC_MT, '98') AS TDBG_CODIGO)";

// The withholding C tied to its payment order E, commitment D, allocation B, revenue
// allocation R and, through the payment's sub-entry H, to the liquidation I it pays.
constexpr auto kSqlJuncoesDesconto = R"(
  FROM DESCSUB C
  JOIN SUBORD S ON S.PKEMP = C.PKEMP AND S.NUMSUB = C.NUMSUB
  JOIN ORDPAG E ON E.ORDPG = S.ORDPG
  JOIN DESPES D ON D.PKEMP = C.PKEMP
  JOIN DESDIS B ON B.FICHA = D.FICHA
  LEFT JOIN RECDIS R ON R.FICHA = C.FICHA
  JOIN DESSUB H ON H.PKEMP = C.PKEMP AND H.NUMSUB = C.NUMSUB
  JOIN VIEWLIQ I ON I.PKEMP = H.PKEMP AND I.NUMSUB = H.NUMLIQ)";

// The common fields, each file's in its own order.
void mapearComuns(TdmArqs& e, Saida& s, const Fonte& f)
{
    s(u"DLIQ_OrigemDesconto", f("DLIQ_ORIGEMDESCONTO"));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"LIQ_Numero", numeroLiquidacao(f("LIQ_NUMERO"), f("ANOLIQUIDACAO")));
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    campoInteiro(e, s, u"TDBG_Codigo", core::STRZERO(f("TDBG_CODIGO"), 2));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
}

Consulta consultaDoMes(TdmArqs& e, const QString& texto)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("E.DTPAG"));
    return {.sql = texto.arg(mes.texto), .porEntidade = true, .parametros = mes.parametros};
}

// ---------------------------------------------------------------------------------------
// DESCONTO_LIQUIDADO: one record per liquidation paid in the month and withholding type, the
// withholdings summed.

constexpr Layout kDescontoLiquidado{
    .nome = u"DESCONTO_LIQUIDADO",
    .saida = u"CdsDesconto_Liquidado",
    .campos = {S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3),
               Inteiro(u"TDBG_Codigo"), S(u"DLIQ_OrigemDesconto", 1), V(u"DLIQ_Valor", 17),
               S(u"TDBG_Outro", 255)},
};

// %1 (of the last part): the run month over E.DTPAG.
constexpr auto kSqlDescontoLiquidadoFim = R"(
 WHERE C.VALOR >= 0
   AND B.EXTRA = 'N'
   AND %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9
 ORDER BY 5, 4, 7, 6, 9, 8, 1, 2, 3)";

void DESCONTO_LIQUIDADO(TdmArqs& e)
{
    escrever(
        e, kDescontoLiquidado,
        [&] {
            return consultaDoMes(e,
                                 sql(kSqlColunasDesconto, ",\n       COALESCE(SUM(C.VALOR), 0) AS DLIQ_VALOR",
                                     kSqlJuncoesDesconto, kSqlDescontoLiquidadoFim));
        },
        [&](const Fonte& f, Saida& s) {
            mapearComuns(e, s, f);
            s(u"DLIQ_Valor", f.decimal("DLIQ_VALOR"));
            s(u"TDBG_Outro", core::STRZERO(f("TDBG_CODIGO"), 2) == u"98"
                                 ? QStringLiteral("DESCONTO DE EMPENHO")
                                 : QString());
        });
}

// ---------------------------------------------------------------------------------------
// DESCONTO_LIQUIDADO_PAGO: one record per collection of the month's withholdings on settled
// payment orders (entry, date, account), the withholdings summed.

constexpr Layout kDescontoLiquidadoPago{
    .nome = u"DESCONTO_LIQUIDADO_PAGO",
    .saida = u"CdsDesconto_Liquidado_Pago",
    .campos = {S(u"DLIQ_OrigemDesconto", 1), S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11), S(u"ORG_Codigo", 2),
               Inteiro(u"TDBG_Codigo"), Livre(u"UNOR_Codigo", 3), Inteiro(u"DLP_NumSequencial"),
               D(u"DLP_Data"), S(u"DLP_ExercicioReferencia", 4), S(u"DLP_MesReferencia", 2),
               S(u"DLP_TipoDocumento", 1), V(u"DLP_Valor", 17), Livre(u"AGN_Codigo", 10), S(u"BCO_Codigo", 3),
               Livre(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1)},
};

// %1: the account type's source text over J; %2: the run month over E.DTPAG.
constexpr auto kSqlDescontoLiquidadoPagoColunas = R"(,
       G.NLANC AS DLP_NUMSEQUENCIAL,
       E.DTPAG AS DLP_DATA,
       EXTRACT(YEAR FROM E.DTPAG) AS DLP_EXERCICIOREFERENCIA,
       EXTRACT(MONTH FROM E.DTPAG) AS DLP_MESREFERENCIA,
       CASE WHEN J.BALCO LIKE '3111%' THEN '3' ELSE '5' END AS DLP_TIPODOCUMENTO,
       J.BANCO AS BCO_CODIGO,
       J.AGENCIA AS AGN_CODIGO,
       K.AGENCIA_XML,
       J.CONTAC AS CCBCO_NUMERO,
       %1 AS CCBCO_TIPO,
       SUM(C.VALOR) AS DLP_VALOR)";
constexpr auto kSqlDescontoLiquidadoPagoFim = R"(
  JOIN RECEIT G ON G.PKEMP = C.PKEMP AND G.NUMSUB = C.NUMSUB AND G.FICHA = C.FICHA
  JOIN DESCON J ON J.CONTA = G.CONTA
  LEFT JOIN AGENCIA K ON K.AGENCIA = J.AGENCIA
 WHERE C.VALOR >= 0
   AND E.COMP = 'S'
   AND B.EXTRA = 'N'
   AND %2
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19
 ORDER BY 11, 10, 5, 4, 7, 6, 9, 8, 14, 15, 16, 17, 18, 19, 1, 2, 3, 12, 13)";

void DESCONTO_LIQUIDADO_PAGO(TdmArqs& e)
{
    escrever(
        e, kDescontoLiquidadoPago,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("E.DTPAG"));
            return Consulta{.sql = sql(kSqlColunasDesconto, kSqlDescontoLiquidadoPagoColunas,
                                       kSqlJuncoesDesconto, kSqlDescontoLiquidadoPagoFim)
                                       .arg(sqlTipoContaBancaria(QStringLiteral("J")), mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            const bool zeroAEsquerda = e.carga().CkZeroAEsquerdaNaContaBancaria;
            mapearComuns(e, s, f);
            campoInteiro(e, s, u"DLP_NumSequencial", Ret_MT(u"I", f("DLP_NUMSEQUENCIAL"), 0));
            s(u"DLP_Data", f.data("DLP_DATA"));
            s(u"DLP_ExercicioReferencia", f("DLP_EXERCICIOREFERENCIA"));
            s(u"DLP_MesReferencia", core::STRZERO(f("DLP_MESREFERENCIA"), 2));
            const QString tipo = f("DLP_TIPODOCUMENTO");
            s(u"DLP_TipoDocumento", tipo);
            s(u"DLP_Valor", f.decimal("DLP_VALOR"));
            if (tipo == u"1" || tipo == u"2" || tipo == u"4" || tipo == u"5") {
                s(u"AGN_Codigo", agenciaBancaria(f("AGN_CODIGO"), f("AGENCIA_XML"), zeroAEsquerda));
                s(u"BCO_Codigo", f("BCO_CODIGO"));
                s(u"CCBCO_Numero", contaBancaria(f("CCBCO_NUMERO"), zeroAEsquerda));
                s(u"CCBCO_Tipo", tipoContaBancaria(f("CCBCO_TIPO")));
            }
        });
}

// ---------------------------------------------------------------------------------------
// ANULACAO_ESTORNO_DESC_LIQUIDAD: one record per liquidation and withholding type with
// reversed withholdings in the month, summed positive.

constexpr Layout kAnulacaoEstornoDescLiquidad{
    .nome = u"ANULACAO_ESTORNO_DESC_LIQUIDAD",
    .saida = u"CdsAnulacao_Estorno_Desc_Liquidad",
    .campos = {S(u"DLIQ_OrigemDesconto", 1), S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11), S(u"ORG_Codigo", 2),
               Inteiro(u"TDBG_Codigo"), Livre(u"UNOR_Codigo", 3), S(u"AEDLIQ_Motivo", 255),
               V(u"AEDLIQ_Valor", 17)},
};

constexpr auto kSqlAnulacaoEstornoColunas = R"(,
       'ESTORNO DE DESCONTO LIQUIDADO' AS AEDLIQ_MOTIVO,
       (COALESCE(SUM(C.VALOR), 0) * -1) AS AEDLIQ_VALOR)";
constexpr auto kSqlAnulacaoEstornoFim = R"(
 WHERE C.VALOR < 0
   AND B.EXTRA = 'N'
   AND %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
 ORDER BY 5, 4, 7, 6, 9, 8, 1, 2, 3)";

void ANULACAO_ESTORNO_DESC_LIQUIDAD(TdmArqs& e)
{
    escrever(
        e, kAnulacaoEstornoDescLiquidad,
        [&] {
            return consultaDoMes(e, sql(kSqlColunasDesconto, kSqlAnulacaoEstornoColunas, kSqlJuncoesDesconto,
                                        kSqlAnulacaoEstornoFim));
        },
        [&](const Fonte& f, Saida& s) {
            mapearComuns(e, s, f);
            s(u"AEDLIQ_Motivo", f("AEDLIQ_MOTIVO"));
            s(u"AEDLIQ_Valor", f.decimal("AEDLIQ_VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// ANULACAO_ESTORNO_DESC_LIQ_PAGO: one record per reversed withholding of a settled payment
// order of negative amount in the month, with the entry of its reversing sub-entry.

constexpr Layout kAnulacaoEstornoDescLiqPago{
    .nome = u"ANULACAO_ESTORNO_DESC_LIQ_PAGO",
    .saida = u"CdsAnulacao_Estorno_Desc_Liq_Pago",
    .campos = {S(u"DLIQ_OrigemDesconto", 1), Inteiro(u"DLP_NumSequencial"), S(u"EMP_Numero", 11),
               S(u"LIQ_Numero", 11), S(u"ORG_Codigo", 2), Inteiro(u"TDBG_Codigo"), Livre(u"UNOR_Codigo", 3),
               S(u"AEDLP_Motivo", 255), V(u"AEDLP_Valor", 17)},
};

// %1: the run month over C.DTPAG. The withholding A, its order C, the reversing sub-entry I
// (the liquidation number of the file) and the entry G that collected the reversal.
constexpr auto kSqlAnulacaoEstornoDescLiqPago = R"(
SELECT B.EMPRESA,
       B.ORGAO AS ORG_CODIGO,
       B.UNIDADE AS UNOR_CODIGO,
       D.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM D.DATAE) AS ANOEMPENHO,
       I.NUMSUB AS LIQ_NUMERO,
       EXTRACT(YEAR FROM I.DATAE) AS ANOLIQUIDACAO,
       CASE WHEN D.ELEMENTO = '11' THEN '1' ELSE '5' END AS DLIQ_ORIGEMDESCONTO,
       COALESCE(R.TIPO_DESC_MT, '98') AS TDBG_CODIGO,
       G.NLANC AS DLP_NUMSEQUENCIAL,
       A.VALOR * -1 AS AEDLP_VALOR
  FROM DESCSUB A
  JOIN SUBORD S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB
  JOIN ORDPAG C ON C.ORDPG = S.ORDPG
  JOIN DESPES D ON D.PKEMP = A.PKEMP
  JOIN DESDIS B ON B.FICHA = D.FICHA
  LEFT JOIN RECDIS R ON R.FICHA = A.FICHA
  JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUBA = A.NUMSUB
  JOIN RECEIT G ON G.PKEMP = I.PKEMP AND G.NUMSUB = I.NUMSUB AND G.FICHA = A.FICHA
  JOIN DESCON J ON J.CONTA = G.CONTA
 WHERE C.COMP = 'S'
   AND C.VALOR < 0
   AND B.EXTRA = 'N'
   AND %1
 ORDER BY C.DTPAG, G.NLANC, D.NEMPG, I.NUMSUB, A.FICHA, A.VALOR)";

void ANULACAO_ESTORNO_DESC_LIQ_PAGO(TdmArqs& e)
{
    escrever(
        e, kAnulacaoEstornoDescLiqPago,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("C.DTPAG"));
            return Consulta{.sql = sql(kSqlAnulacaoEstornoDescLiqPago).arg(mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            mapearComuns(e, s, f);
            campoInteiro(e, s, u"DLP_NumSequencial", Ret_MT(u"I", f("DLP_NUMSEQUENCIAL"), 0));
            s(u"AEDLP_Motivo", QStringLiteral("ANULAÇÃO DE PAGAMENTO"));
            s(u"AEDLP_Valor", f.decimal("AEDLP_VALOR"));
        });
}

const EntradaEscritor kEscritores[] = {
    {u"DESCONTO_LIQUIDADO", &DESCONTO_LIQUIDADO},
    {u"DESCONTO_LIQUIDADO_PAGO", &DESCONTO_LIQUIDADO_PAGO},
    {u"ANULACAO_ESTORNO_DESC_LIQUIDAD", &ANULACAO_ESTORNO_DESC_LIQUIDAD},
    {u"ANULACAO_ESTORNO_DESC_LIQ_PAGO", &ANULACAO_ESTORNO_DESC_LIQ_PAGO},
};

} // namespace

TabelaEscritores escritoresDescontos()
{
    return kEscritores;
}

} // namespace layouts
