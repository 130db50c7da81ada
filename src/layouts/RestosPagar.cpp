// Unpaid-commitment layouts: the commitments carried over from earlier exercises (allocations
// of ledger 3211, extra-budgetary) as the court registers them, processed ("2") or not ("1"),
// at the initial load and at the year's end; their movements in the month (cancellations,
// payments, liquidations, withholdings and the annulment of each); and the items of the
// month's liquidations of carried-over commitments.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/OpcoesGeracao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// The organ and unit of a carried-over commitment, from its old location text `coluna`
// (organ in characters 3 and 4, unit in 5 and 6).
QString sqlOrgaoAnterior(const QString& coluna)
{
    return QStringLiteral("SUBSTRING(%1 FROM 3 FOR 2)").arg(coluna);
}
QString sqlUnidadeAnterior(const QString& coluna)
{
    return QStringLiteral("SUBSTRING(%1 FROM 5 FOR 2)").arg(coluna);
}

// ---------------------------------------------------------------------------------------
// INSCRICAO_RESTO_PAGAR: one record per carried-over commitment and type (processed, not
// processed) with the amount registered: in the initial load the commitments of earlier
// years, in December the year-end registration of the exercise's.

constexpr Layout kInscricaoRestoPagar{
    .nome = u"INSCRICAO_RESTO_PAGAR",
    .saida = u"CdsInscricao_Resto_Pagar",
    .campos = {S(u"EMP_Numero", 11),
               S(u"IRP_Tipo", 1),
               S(u"ORG_Codigo", 2),
               Livre(u"UNOR_Codigo", 3),
               S(u"CG_Identificacao", 20),
               S(u"CONV_NumAditivo", 16),
               S(u"CONV_Numero", 16),
               S(u"CTEC_CODIGO", 1),
               S(u"DESTREC_Codigo", 6),
               S(u"DESTREC_OUTRO", 60),
               S(u"DRESP_Codigo", 2),
               S(u"DRGRP_Codigo", 1),
               S(u"DRIDS_Codigo", 1),
               S(u"ELDE_CODIGO", 2),
               S(u"FN_Codigo", 2),
               D(u"IRP_Data"),
               S(u"IRP_DataExigibilidade", 10),
               S(u"IRP_DescricaoEmpenho", 255),
               V(u"IRP_Valor", 17),
               S(u"MDAP_CODIGO", 2),
               S(u"NDESP_CODIGO", 1),
               S(u"SFN_Codigo", 3)},
};

// The exigibility date of a processed commitment: the date of its latest liquidation.
constexpr auto kSqlDataExigibilidade = "(SELECT MAX(V.DATAE) FROM VIEWLIQ V WHERE V.PKEMP = A.PKEMP)";

// The last columns of both loads' branches: %3 the exigibility date, the category from the
// commitment's old classification, %1 IRP_TIPO.
constexpr auto kSqlInscricaoColunasFinais = R"(
       %3 AS IRP_DATAEXIGIBILIDADE,
       SUBSTRING(A.CATEC_ANT FROM 1 FOR 1) AS CTEC_CODIGO,
       SUBSTRING(A.CATEC_ANT FROM 3 FOR 1) AS NDESP_CODIGO,
       SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) AS MDAP_CODIGO,
       SUBSTRING(A.CATEC_ANT FROM 8 FOR 2) AS ELDE_CODIGO,
       '%1' AS IRP_TIPO)";

// Initial load, one branch (its columns, the last ones and its source): %1 IRP_TIPO, %2 the allocation's
// processed mark, %3 the exigibility date, %4 the agreement's amendment columns, %5 and %6 the organ and
// unit.
constexpr auto kSqlInscricaoInicialRamo = R"(
SELECT DISTINCT
       C.EMPRESA,
       %5 AS ORG_CODIGO,
       %6 AS UNOR_CODIGO,
       A.NEMPG AS EMP_NUMERO,
       A.PKEMP,
       EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO,
       A.DATAE AS IRP_DATA,
       A.VADEM AS IRP_VALOR,
       B.INSMF AS CG_IDENTIFICACAO,
       SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2) AS FN_CODIGO,
       SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3) AS SFN_CODIGO,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %4
       A.FRI AS DRIDS_CODIGO,
       A.FRG AS DRGRP_CODIGO,
       A.FRC AS DRESP_CODIGO,
       LPAD(COALESCE(A.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CASE WHEN A.FONRO = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO,)";
constexpr auto kSqlInscricaoInicialFonte = R"(
  FROM DESPES A
  JOIN DESFOR B ON B.CODIF = A.CODIF
  LEFT JOIN DESDIS C ON C.FICHA = A.FICHA
  LEFT JOIN CADCONV CV ON CV.CONVENIO = A.CONVENIO
  LEFT JOIN FONRO FO ON FO.FONRO = C.FONRO
 WHERE EXTRACT(YEAR FROM A.DATAE) < (SELECT CADCLI.MEXER FROM CADCLI)
   AND A.VADEM > 0
   AND C.EXTRA = 'S'
   AND C.BALCO LIKE '3211%'
   AND %2)";

// December, one branch (its columns, the last ones and its source): %1 IRP_TIPO, %2 the amount column, %3 the
// exigibility date, %4 the agreement's amendment columns, %5 and %6 the organ and unit. The sources of
// resources and the function come from the commitment's carried-over texts, else from its allocation.
constexpr auto kSqlInscricaoDezembroRamo = R"(
SELECT DISTINCT
       A.EMPRESA,
       %5 AS ORG_CODIGO,
       %6 AS UNOR_CODIGO,
       A.NEMPG AS EMP_NUMERO,
       A.PKEMP,
       EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO,
       A.%2 AS IRP_VALOR,
       B.INSMF AS CG_IDENTIFICACAO,
       COALESCE(SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2), SUBSTRING(A.CFPRO FROM 1 FOR 2)) AS FN_CODIGO,
       COALESCE(SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3), SUBSTRING(A.CFPRO FROM 4 FOR 3)) AS SFN_CODIGO,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %4
       COALESCE(C.FRI, DD.FONINDUSO) AS DRIDS_CODIGO,
       COALESCE(C.FRG, DD.FONGRUPO) AS DRGRP_CODIGO,
       COALESCE(C.FRC, DD.FONCODIGO) AS DRESP_CODIGO,
       LPAD(COALESCE(C.FONRO, DD.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CASE WHEN COALESCE(C.FONRO, DD.FONRO, '0') = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE ''
       END AS DESTREC_OUTRO,)";
constexpr auto kSqlInscricaoDezembroFonte = R"(
  FROM FRESPA A
  JOIN DESFOR B ON B.CODIF = A.CODIF
  JOIN DESPES C ON C.PKEMP = A.PKEMP
  LEFT JOIN DESDIS DD ON DD.FICHA = C.FICHA
  LEFT JOIN CADCONV CV ON CV.CONVENIO = C.CONVENIO
  LEFT JOIN FONRO FO ON FO.FONRO = DD.FONRO
 WHERE EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND A.%2 > 0)";

// %1: the two branches. Processed ones first; within each, by year, number and entity.
constexpr auto kSqlInscricao = R"(
SELECT *
  FROM (%1) X
 ORDER BY IRP_TIPO DESC, ANOEMPENHO, EMP_NUMERO, EMPRESA, ORG_CODIGO, UNOR_CODIGO, PKEMP, IRP_VALOR)";

Consulta consultaInscricao(TdmArqs& e, bool inicial)
{
    const TrechoSelect convenio = e.PreparaSQL_CONV_NUMADITIVO();
    const QString orgao = sqlOrgaoAnterior(QStringLiteral("A.CODLO_ANT"));
    const QString unidade = sqlUnidadeAnterior(QStringLiteral("A.CODLO_ANT"));
    const QString ramo =
        inicial ? sql(kSqlInscricaoInicialRamo, kSqlInscricaoColunasFinais, kSqlInscricaoInicialFonte)
                : sql(kSqlInscricaoDezembroRamo, kSqlInscricaoColunasFinais, kSqlInscricaoDezembroFonte);
    const QString exigibilidade = sql(kSqlDataExigibilidade);
    const QString semData = QStringLiteral("CAST(NULL AS DATE)");
    const QString processado = inicial ? ramo.arg(QStringLiteral("2"), QStringLiteral("C.RPROC = 'S'"),
                                                  exigibilidade, convenio.texto, orgao, unidade)
                                       : ramo.arg(QStringLiteral("2"), QStringLiteral("PROCESSADO"),
                                                  exigibilidade, convenio.texto, orgao, unidade);
    const QString naoProcessado =
        inicial ? ramo.arg(QStringLiteral("1"), QStringLiteral("(C.RPROC = 'N' OR C.RPROC IS NULL)"), semData,
                           convenio.texto, orgao, unidade)
                : ramo.arg(QStringLiteral("1"), QStringLiteral("NPROCESSADO"), semData, convenio.texto, orgao,
                           unidade);
    Consulta consulta{.sql = sql(kSqlInscricao).arg(sql(processado, "\n UNION ALL", naoProcessado)),
                      .porEntidade = true};
    for (int i = 0; i < 2; ++i)
        consulta.parametros.insert(consulta.parametros.end(), convenio.parametros.begin(),
                                   convenio.parametros.end());
    return consulta;
}

const Checagem kInscricaoRestoPagar00001{"INSCRICAO_RESTO_PAGAR.00001", u"Data da Exigibilidade",
                                         u"Sistema Contas > Empenho ", u"A"};

void INSCRICAO_RESTO_PAGAR(TdmArqs& e)
{
    Escrita w(e, kInscricaoRestoPagar);
    if (!w.selecionada())
        return;
    const bool inicial = e.carga().cargaInicial();
    const int mes = e.carga().Mes.toInt();
    // Only the initial load and December register anything: the file is saved empty otherwise.
    if (!inicial && !(e.carga().cargaMensal() && mes == 12)) {
        w.fechar();
        return;
    }
    const int ano = e.carga().Ano.toInt();
    // The registration date: the previous year's end in the initial load, else the run
    // month's last day.
    const QDate inscricao =
        inicial ? QDate(ano - 1, 12, 31) : QDate(ano, mes, ultimoDiaDoMes(ano, mes).toInt());
    const bool zeroADireita = e.carga().CkZeroADireitaNaUnidade;
    w.SQL(consultaInscricao(e, inicial));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), false);
        QString exigibilidade;
        if (f("IRP_TIPO") == u"2") {
            const QDate data = f.data("IRP_DATAEXIGIBILIDADE");
            exigibilidade = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            if (core::OnlyDigit(exigibilidade).isEmpty())
                logar(e, kInscricaoRestoPagar00001,
                      QStringLiteral("Informe da Data da Exigibilidade quando o Tipo for = 2 (Processado).  "
                                     "Empenho: ") +
                          core::STRZERO(f("EMP_NUMERO"), 6) + u'/' + f("ANOEMPENHO"));
        }
        // The commitments of the previous year are registered at its end; older ones keep
        // their own date.
        QDate data = inicial ? f.data("IRP_DATA") : inscricao;
        if (inicial && data.year() == inscricao.year())
            data = inscricao;
        s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
        s(u"IRP_Tipo", f("IRP_TIPO"));
        s(u"ORG_Codigo", f("ORG_CODIGO"));
        s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), zeroADireita));
        s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
        s(u"CONV_NumAditivo", convenio.numeroAditivo);
        s(u"CONV_Numero", convenio.numero);
        s(u"CTEC_CODIGO", f("CTEC_CODIGO"));
        s(u"DESTREC_Codigo", core::STRZERO(f("DESTREC_CODIGO"), 6));
        s(u"DESTREC_OUTRO", f("DESTREC_OUTRO").left(60));
        s(u"DRESP_Codigo", core::STRZERO(f("DRESP_CODIGO"), 2));
        s(u"DRGRP_Codigo", core::STRZERO(f("DRGRP_CODIGO"), 1));
        s(u"DRIDS_Codigo", core::STRZERO(f("DRIDS_CODIGO"), 1));
        s(u"ELDE_CODIGO", core::STRZERO(f("ELDE_CODIGO"), 2));
        s(u"FN_Codigo", f("FN_CODIGO"));
        s(u"IRP_Data", data);
        s(u"IRP_DataExigibilidade", exigibilidade);
        s(u"IRP_DescricaoEmpenho", QString());
        s(u"IRP_Valor", f.decimal("IRP_VALOR"));
        s(u"MDAP_CODIGO", core::STRZERO(f("MDAP_CODIGO"), 2));
        s(u"NDESP_CODIGO", core::STRZERO(f("NDESP_CODIGO"), 1));
        s(u"SFN_Codigo", f("SFN_CODIGO"));
    });
}

// The unit check of the movement and item files: an empty organ or unit of the carried-over
// commitment's old location.
struct ChecagemUnidade {
    Checagem orgao;
    Checagem unidade;
};

void checarUnidade(TdmArqs& e, const Fonte& f, const ChecagemUnidade& c)
{
    const QString problema = QStringLiteral("Unidade Orçamentária Inválido (Empenho n.º ") +
                             (core::STRZERO(f("EMP_NUMERO"), 5) + u'/' + f("ANOEMPENHO")).left(11) + u')';
    if (core::Empty(core::AllTrim(f("ORG_CODIGO"))))
        logar(e, c.orgao, problema);
    if (core::Empty(core::AllTrim(f("UNOR_CODIGO"))))
        logar(e, c.unidade, problema);
}

// ---------------------------------------------------------------------------------------
// MOVIMENTO_RESTO_PAGAR: one record per carried-over commitment, day and movement modality
// of the month, the movements summed.

constexpr Layout kMovimentoRestoPagar{
    .nome = u"MOVIMENTO_RESTO_PAGAR",
    .saida = u"CdsMovimento_Resto_Pagar",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"IRP_Tipo", 1),
               D(u"MOVRP_Data"), Inteiro(u"TMOVRP_ModalidadeMovimento"), V(u"MOVRP_Valor", 17),
               S(u"MOVRP_MotivoCancelamento", 120), S(u"MOVRP_JustificativaForaOrdem", 255),
               S(u"LEI_Numero", 10), S(u"DECR_Numero", 10)},
};

// One movement: %1 the allocation alias, %2 the commitment alias, %3 the organ, %4 the unit,
// %5 the commitment's year, %6 the date, %7 the modality, %8 the value, %9 the motive, %10
// the justification, %11 the rows and joins, %12 their condition and %13 the run month over
// the date.
constexpr auto kSqlMovimentoRamo = R"(
SELECT %1.EMPRESA,
       %3 AS ORG_CODIGO,
       %4 AS UNOR_CODIGO,
       %2.NEMPG AS EMP_NUMERO,
       %5 AS ANOEMPENHO,
       CASE WHEN %1.RPROC = 'S' THEN '2' ELSE '1' END AS IRP_TIPO,
       %6 AS MOVRP_DATA,
       %7 AS TMOVRP_MODALIDADEMOVIMENTO,
       %9 AS MOVRP_MOTIVOCANCELAMENTO,
       %10 AS MOVRP_JUSTIFICATIVAFORAORDEM,
       %8 AS MOVRP_VALOR
  FROM %11
 WHERE %1.EXTRA = 'S'
   AND %1.BALCO LIKE '3211%'
   AND %13
   AND %12)";

// A cancellation row (A) annuls the carried-over commitment D it points to.
constexpr auto kSqlCancelamentoJuncoes = R"(DESPES A
  JOIN DESDIS B ON B.FICHA = A.FICHA
  JOIN DESPES D ON D.PKEMP = A.PKEMPA)";
// The payments (and their annulments) of a carried-over commitment, and the paying account.
constexpr auto kSqlPagamentoJuncoes = R"(RATEIO_PAGAMENTO A
  JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB
  JOIN DESPES C ON C.PKEMP = A.PKEMP
  JOIN DESDIS D ON D.FICHA = C.FICHA)";
constexpr auto kSqlContaPagadora = "\n  JOIN DESCON E ON E.CONTA = A.CONTA";
constexpr auto kSqlLiquidacaoJuncoes = R"(VIEWLIQ A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS C ON C.FICHA = B.FICHA)";
constexpr auto kSqlRetencaoJuncoes = R"(VIEWLIQ A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS C ON C.FICHA = B.FICHA
  JOIN DESCSUB D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB)";
// A liquidation net of what was withheld from it.
constexpr auto kSqlLiquidacaoLiquida = "(A.VADEM - COALESCE((SELECT SUM(X.VALOR) FROM DESCSUB X WHERE "
                                       "X.PKEMP = A.PKEMP AND X.NUMSUB = A.NUMSUB), 0))";
constexpr auto kSemTexto = "CAST(NULL AS VARCHAR(255))";
constexpr auto kDescricaoDoEmpenho = "SUBSTRING(C.PRODU FROM 1 FOR 255)";

// One movement: its modality, the aliases of the allocation and the commitment, the
// commitment's old location and date, the movement's date, its value (its sign changed for the
// annulments and cancellations), motive and justification, its rows (with the paying account
// or not) and their condition (on the paid parts only or not).
struct Movimento {
    const char* modalidade;
    const char* alocacao;
    const char* empenho;
    const char* localizacao;
    const char* dataEmpenho;
    const char* data;
    const char* valor;
    bool trocaSinal; // annulments and cancellations are stored negative
    const char* motivo;
    const char* justificativa;
    const char* juncoes;
    bool comConta;
    const char* condicao;
    bool soParteNaoRetida;
};

constexpr Movimento kMovimentos[] = {
    {"1", "B", "A", "COALESCE(A.CODLO_ANT, D.CODLO_ANT)", "D.DATAE", "A.DATAE", "COALESCE(A.VADEM, 0)", true,
     "SUBSTRING(A.PRODU FROM 1 FOR 255)", kSemTexto, kSqlCancelamentoJuncoes, false, "A.VADEM < 0", false},
    {"2", "D", "C", "C.CODLO_ANT", "C.DATAE", "A.DTLAN", "COALESCE(A.VALOR, 0)", false, kSemTexto,
     kDescricaoDoEmpenho, kSqlPagamentoJuncoes, true, "E.BALCO NOT LIKE '3111%' AND A.VALOR > 0", true},
    {"3", "D", "C", "C.CODLO_ANT", "C.DATAE", "A.DTLAN", "COALESCE(A.VALOR, 0)", false, kSemTexto,
     kDescricaoDoEmpenho, kSqlPagamentoJuncoes, true, "E.BALCO LIKE '3111%' AND A.VALOR > 0", true},
    {"4", "C", "B", "B.CODLO_ANT", "B.DATAE", "A.DATAE", kSqlLiquidacaoLiquida, false, kSemTexto, kSemTexto,
     kSqlLiquidacaoJuncoes, false, "A.VADEM > 0", false},
    {"5", "D", "C", "C.CODLO_ANT", "C.DATAE", "A.DTLAN", "COALESCE(A.VALOR, 0)", true, kSemTexto,
     kDescricaoDoEmpenho, kSqlPagamentoJuncoes, false, "A.VALOR < 0", true},
    {"6", "C", "B", "B.CODLO_ANT", "B.DATAE", "A.DATAE", "COALESCE(D.VALOR, 0)", false, kSemTexto, kSemTexto,
     kSqlRetencaoJuncoes, false, "D.VALOR > 0", false},
    {"9", "C", "B", "B.CODLO_ANT", "B.DATAE", "A.DATAE", kSqlLiquidacaoLiquida, true, kSemTexto, kSemTexto,
     kSqlLiquidacaoJuncoes, false, "A.VADEM < 0", false},
    {"10", "C", "B", "B.CODLO_ANT", "B.DATAE", "A.DATAE", "COALESCE(D.VALOR, 0)", true, kSemTexto, kSemTexto,
     kSqlRetencaoJuncoes, false, "D.VALOR < 0", false},
    {"11", "D", "C", "C.CODLO_ANT", "C.DATAE", "A.DTLAN", "COALESCE(A.VALOR, 0)", true, kSemTexto,
     kDescricaoDoEmpenho, kSqlPagamentoJuncoes, false, "A.VALOR < 0 AND A.CHEQN = 'DESCONTO'", false},
};

// The movements grouped by day, with the first motive and justification (in ascending order,
// no value first) of the commitment, type and modality over every day of the month.
constexpr auto kSqlMovimentoRestoPagar = R"(
WITH TABAUX AS (%1),
AGRUPADO AS (
SELECT EMPRESA, ORG_CODIGO, UNOR_CODIGO, EMP_NUMERO, ANOEMPENHO, IRP_TIPO, MOVRP_DATA,
       TMOVRP_MODALIDADEMOVIMENTO,
       SUM(MOVRP_VALOR) AS MOVRP_VALOR,
       COUNT(*) - COUNT(MOVRP_MOTIVOCANCELAMENTO) AS MOTIVOS_NULOS,
       MIN(MOVRP_MOTIVOCANCELAMENTO) AS MOTIVO,
       COUNT(*) - COUNT(MOVRP_JUSTIFICATIVAFORAORDEM) AS JUSTIFICATIVAS_NULAS,
       MIN(MOVRP_JUSTIFICATIVAFORAORDEM) AS JUSTIFICATIVA
  FROM TABAUX
 GROUP BY EMPRESA, ORG_CODIGO, UNOR_CODIGO, EMP_NUMERO, ANOEMPENHO, IRP_TIPO, MOVRP_DATA,
          TMOVRP_MODALIDADEMOVIMENTO)
SELECT EMPRESA, ORG_CODIGO, UNOR_CODIGO, EMP_NUMERO, ANOEMPENHO, IRP_TIPO, MOVRP_DATA,
       TMOVRP_MODALIDADEMOVIMENTO, MOVRP_VALOR,
       CASE WHEN SUM(MOTIVOS_NULOS) OVER (%2) > 0 THEN NULL ELSE MIN(MOTIVO) OVER (%2)
       END AS MOVRP_MOTIVOCANCELAMENTO,
       CASE WHEN SUM(JUSTIFICATIVAS_NULAS) OVER (%2) > 0 THEN NULL ELSE MIN(JUSTIFICATIVA) OVER (%2)
       END AS MOVRP_JUSTIFICATIVAFORAORDEM
  FROM AGRUPADO
 ORDER BY MOVRP_DATA, ANOEMPENHO, EMP_NUMERO, TMOVRP_MODALIDADEMOVIMENTO, IRP_TIPO, EMPRESA, ORG_CODIGO,
          UNOR_CODIGO)";
constexpr auto kSqlMovimentoParticao = "PARTITION BY EMPRESA, ORG_CODIGO, UNOR_CODIGO, EMP_NUMERO, "
                                       "ANOEMPENHO, IRP_TIPO, TMOVRP_MODALIDADEMOVIMENTO";

Consulta consultaMovimentoRestoPagar(TdmArqs& e)
{
    const QString ramo = sql(kSqlMovimentoRamo);
    Consulta consulta{.sql = QString(), .porEntidade = true};
    QStringList ramos;
    // Each movement's placeholders after the previous ones'.
    for (const Movimento& m : kMovimentos) {
        const QString data = QString::fromLatin1(m.data);
        const QString localizacao = sql(m.localizacao);
        const TrechoSelect mes = condicaoMesDaCarga(e, data);
        ramos.append(ramo.arg(sql(m.alocacao), sql(m.empenho), sqlOrgaoAnterior(localizacao),
                              sqlUnidadeAnterior(localizacao),
                              QStringLiteral("EXTRACT(YEAR FROM %1)").arg(sql(m.dataEmpenho)), data,
                              sql(m.modalidade), sql(m.valor, m.trocaSinal ? " * -1" : ""), sql(m.motivo))
                         .arg(sql(m.justificativa), sql(m.juncoes, m.comConta ? kSqlContaPagadora : ""),
                              sql(m.condicao, m.soParteNaoRetida ? " AND " : "",
                                  m.soParteNaoRetida ? kSqlParteNaoRetida : ""),
                              mes.texto));
        consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    }
    consulta.sql = sql(kSqlMovimentoRestoPagar)
                       .arg(ramos.join(QStringLiteral("\n UNION ALL")), sql(kSqlMovimentoParticao));
    return consulta;
}

const ChecagemUnidade kMovimentoUnidade{
    {"MOVIMENTO_RESTO_PAGAR.00001", u"Unidade Orçamentária", u"Módulo Contas > Despesa > Empenho"},
    {"MOVIMENTO_RESTO_PAGAR.00002", u"Unidade Orçamentária", u"Módulo Contas > Despesa > Empenho"}};

void MOVIMENTO_RESTO_PAGAR(TdmArqs& e)
{
    escrever(
        e, kMovimentoRestoPagar, [&] { return consultaMovimentoRestoPagar(e); },
        [&](const Fonte& f, Saida& s) {
            checarUnidade(e, f, kMovimentoUnidade);
            const QString modalidade = f("TMOVRP_MODALIDADEMOVIMENTO");
            s(u"ORG_Codigo", f("ORG_CODIGO"));
            s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
            s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
            s(u"IRP_Tipo", f("IRP_TIPO"));
            s(u"MOVRP_Data", f.data("MOVRP_DATA"));
            campoInteiro(e, s, u"TMOVRP_ModalidadeMovimento", Ret_MT(u"I", modalidade, 0));
            s(u"MOVRP_Valor", f.decimal("MOVRP_VALOR"));
            s(u"MOVRP_MotivoCancelamento", f("MOVRP_MOTIVOCANCELAMENTO").left(120));
            // Only the payments (modalities 2 and 3) carry the justification.
            const QString semBrancos = QString(modalidade).remove(u' ');
            if (!semBrancos.isEmpty() && QStringLiteral("2,3").contains(semBrancos))
                s(u"MOVRP_JustificativaForaOrdem", f("MOVRP_JUSTIFICATIVAFORAORDEM"));
            s(u"LEI_Numero", QString());
            s(u"DECR_Numero", QString());
        });
}

// ---------------------------------------------------------------------------------------
// ITEM_RESTO_PAGAR_NAO_PROCESSAD: one record per carried-over commitment, day and element of
// the month's liquidations, liquidations and annulments netted.

constexpr Layout kItemRestoPagarNaoProcessad{
    .nome = u"ITEM_RESTO_PAGAR_NAO_PROCESSAD",
    .saida = u"CdsItem_Resto_Pagar_Nao_Processad",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"IRP_Tipo", 1),
               D(u"MOVRP_Data"), Inteiro(u"TMOVRP_ModalidadeMovimento"), S(u"ELDE_Codigo", 2),
               S(u"SELDE_Codigo", 2), S(u"DELDE_Codigo", 2), V(u"IRP_Quantidade", 13),
               S(u"IRP_UnidadeMedida", 2), V(u"IRP_Valor", 17)},
};

// %1 and %2: the organ and unit; %3: the run month over A.DATAE.
constexpr auto kSqlItemRestoPagarNaoProcessad = R"(
SELECT C.EMPRESA,
       %1 AS ORG_CODIGO,
       %2 AS UNOR_CODIGO,
       B.NEMPG AS EMP_NUMERO,
       SUBSTRING(B.CATEC_ANT FROM 8 FOR 2) AS ELDE_CODIGO,
       SUBSTRING(B.CATEC_ANT FROM 11 FOR 2) AS SELDE_CODIGO,
       A.DATAE AS MOVRP_DATA,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO,
       CASE WHEN C.RPROC = 'S' THEN '2' ELSE '1' END AS IRP_TIPO,
       '4' AS TMOVRP_MODALIDADEMOVIMENTO,
       '00' AS DELDE_CODIGO,
       '1' AS IRP_QUANTIDADE,
       '09' AS IRP_UNIDADEMEDIDA,
       ABS(SUM(A.VADEM)) AS IRP_VALOR
  FROM VIEWLIQ A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS C ON C.FICHA = B.FICHA
 WHERE C.BALCO LIKE '3211%'
   AND %3
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9
 ORDER BY 7, 8, 4, 5, 6, 9, 1, 2, 3)";

const ChecagemUnidade kItemUnidade{
    {"ITEM_RESTO_PAGAR_NAO_PROCESSAD.00001", u"Unidade Orçamentária", u"Módulo Contas > Despesa > Empenho"},
    {"ITEM_RESTO_PAGAR_NAO_PROCESSAD.00002", u"Unidade Orçamentária", u"Módulo Contas > Despesa > Empenho"}};

void ITEM_RESTO_PAGAR_NAO_PROCESSAD(TdmArqs& e)
{
    escrever(
        e, kItemRestoPagarNaoProcessad,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
            const QString local = QStringLiteral("B.CODLO_ANT");
            return Consulta{.sql = sql(kSqlItemRestoPagarNaoProcessad)
                                       .arg(sqlOrgaoAnterior(local), sqlUnidadeAnterior(local), mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            checarUnidade(e, f, kItemUnidade);
            const QString desdobramento = f("DELDE_CODIGO");
            const bool comDesdobramento = desdobramento != u"00";
            s(u"ORG_Codigo", f("ORG_CODIGO"));
            s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
            s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
            s(u"IRP_Tipo", f("IRP_TIPO"));
            s(u"MOVRP_Data", f.data("MOVRP_DATA"));
            campoInteiro(e, s, u"TMOVRP_ModalidadeMovimento",
                         Ret_MT(u"S", f("TMOVRP_MODALIDADEMOVIMENTO"), 1));
            s(u"ELDE_Codigo", f("ELDE_CODIGO"));
            s(u"SELDE_Codigo", f("SELDE_CODIGO"));
            s(u"DELDE_Codigo", desdobramento);
            if (comDesdobramento)
                s(u"IRP_Quantidade", f.decimal("IRP_QUANTIDADE"));
            else
                s.vazio(u"IRP_Quantidade");
            s(u"IRP_UnidadeMedida", comDesdobramento ? f("IRP_UNIDADEMEDIDA") : QStringLiteral("99"));
            s(u"IRP_Valor", f.decimal("IRP_VALOR"));
        });
}

const EntradaEscritor kEscritores[] = {
    {u"INSCRICAO_RESTO_PAGAR", &INSCRICAO_RESTO_PAGAR},
    {u"MOVIMENTO_RESTO_PAGAR", &MOVIMENTO_RESTO_PAGAR},
    {u"ITEM_RESTO_PAGAR_NAO_PROCESSAD", &ITEM_RESTO_PAGAR_NAO_PROCESSAD},
};

} // namespace

TabelaEscritores escritoresRestosPagar()
{
    return kEscritores;
}

} // namespace layouts
