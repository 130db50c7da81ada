// Budget allocation and planned transfer layouts: the allocations with their full
// classification, and the financial transfers between the municipality's entities that the
// budget foresees.
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/EscritorComum.h"
#include "layouts/Planejamento.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using engine::Ret_MT;

namespace {

// ---------------------------------------------------------------------------------------
// DOTACAO: one record per allocation (allocations that differ only in what the detail level
// leaves out are summed into one).

// %1: organ and unit, %2: the action, as the compatibility switches form them in the code.
constexpr auto kSqlDotacaoColunas = R"(
SELECT A.EMPRESA,
       A.ORGAO AS ORG_CODIGO,
       A.UNIDADE AS UNOR_CODIGO,
       A.FUNCAO AS FN_CODIGO,
       A.SUBFUNCAO AS SFN_CODIGO,
       A.PROGRAMA AS PRG_CODIGO,
       A.PROJATIV AS PRAT_NUMERO,
       A.CATEGORIA AS CTEC_CODIGO,
       A.GRUPO AS NDESP_CODIGO,
       A.MODALIDADE AS MDAP_CODIGO,
       CASE WHEN CLI.VUVAD_NIVELDETALHA = 'M' THEN '00' ELSE A.ELEMENTO END AS ELDE_CODIGO,
       '00' AS SELDE_CODIGO,
       A.FONINDUSO AS DRIDS_CODIGO,
       A.FONGRUPO AS DRGRP_CODIGO,
       A.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(A.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CASE WHEN A.FONRO = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO,
       %1 || A.FUNCAO || '.' || A.SUBFUNCAO || '.' || A.PROGRAMA || '.' || %2 || '.' ||
       A.CATEGORIA || '.' || A.GRUPO || '.' || A.MODALIDADE || '.' ||
       CASE WHEN CLI.VUVAD_NIVELDETALHA = 'M' THEN '00' ELSE A.ELEMENTO END || '.' ||
       A.DESDOBRO || '.' || A.FONINDUSO || '.' || A.FONGRUPO || '.' || A.FONCODIGO || '.' ||
       LPAD(COALESCE(A.FONRO, '0'), 6, '0') AS DOT_CODIGORESUMIDO,
       CASE WHEN CLI.VUVAD_NIVELDETALHA = 'M' THEN 1 ELSE 2 END AS DOT_NIVELDETALHAMENTO,
       SUM(A.DOTAC) AS DOT_VALORORCADO)";

constexpr auto kSqlDotacaoPlanejamento = R"(
  FROM DESORC A
  LEFT JOIN DESDIS C ON C.FICHA = A.FICHA
  LEFT JOIN FONRO FO ON FO.FONRO = A.FONRO
  LEFT JOIN CADCLI CLI ON CLI.mexer = ?)";

// Allocations opened during the year (not in the approved budget) whose first budget change
// falls in the run's month.
constexpr auto kSqlDotacaoMensal = R"(
  FROM DESDIS A
  LEFT JOIN FONRO FO ON FO.FONRO = A.FONRO
  JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
  LEFT JOIN CADCLI CLI ON CLI.mexer = ?
 WHERE A.EXTRA = 'N'
   AND A.DOTAC = 0
   AND A.FICHA NOT IN (SELECT D.FICHA FROM DESORC D)
   AND (SELECT FIRST 1 EXTRACT(MONTH FROM Z.DTLAN) FROM DESALD Z WHERE Z.FICHA = A.FICHA ORDER BY 1) = ?)";

constexpr auto kSqlDotacaoGrupo = R"(
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19)";

void mapearDotacao(Saida& s, const Fonte& f, const QString& unorCodigo, const QString& pratNumero,
                   const QString& mesCriacao, const FonteRecurso& fonte)
{
    s(u"ORG_Codigo", Ret_MT(u"S", f("ORG_CODIGO"), 2));
    s(u"UNOR_Codigo", unorCodigo);
    s(u"FN_Codigo", Ret_MT(u"S", f("FN_CODIGO"), 2));
    s(u"SFN_Codigo", Ret_MT(u"S", f("SFN_CODIGO"), 3));
    s(u"PRG_Codigo", Ret_MT(u"S", f("PRG_CODIGO"), 4));
    s(u"PRAT_Numero", pratNumero);
    s(u"CTEC_Codigo", Ret_MT(u"S", f("CTEC_CODIGO"), 1));
    s(u"NDESP_Codigo", Ret_MT(u"S", f("NDESP_CODIGO"), 1));
    s(u"MDAP_Codigo", Ret_MT(u"S", f("MDAP_CODIGO"), 2));
    s(u"ELDE_Codigo", Ret_MT(u"S", f("ELDE_CODIGO"), 2));
    s(u"SELDE_Codigo", Ret_MT(u"S", f("SELDE_CODIGO"), 2));
    s(u"DOT_MesCriacao", mesCriacao);
    s(u"DOT_ValorOrcado", Ret_MT(u"V", f.decimal("DOT_VALORORCADO"), 2));
    s(u"DOT_CodigoResumido", Ret_MT(u"S", f("DOT_CODIGORESUMIDO"), 51));
    s(u"DOT_NivelDetalhamento", Ret_MT(u"I", f("DOT_NIVELDETALHAMENTO"), 0));
    s(u"DRIDS_Codigo", Ret_MT(u"S", fonte.DRIDS_Codigo, 1));
    s(u"DRGRP_Codigo", Ret_MT(u"S", fonte.DRGRP_Codigo, 1));
    s(u"DRESP_Codigo", Ret_MT(u"S", fonte.DRESP_Codigo, 2));
    s(u"DESTREC_CODIGO", Ret_MT(u"S", fonte.DESTREC_Codigo, 6));
    s(u"DESTREC_OUTRO", Ret_MT(u"S", fonte.DESTREC_Outro, 60));
}

// ---------------------------------------------------------------------------------------
// TRANSFERENCIA_FINANCEIRA_PRVST: one record per positive scheduled transfer.

constexpr auto kSqlCodigoTceEntidade = R"(
SELECT COALESCE(COD_TCE,0) AS CODTCE, Tipo FROM TABEMPRESA Where empresa = ?)";

constexpr auto kSqlTransferencia = R"(
SELECT A.EMPRESA,
       CASE WHEN A.STATUS = 'À REPASSAR' THEN '1' ELSE '2' END AS TTRF_TIPO,
       B.COD_TCE AS TRFPREV_COD_ENTIDADE,
       B.TIPO,
       Coalesce(A.TOTAL, 0) AS TRFPREV_VALOR
  FROM CROTRAN A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
 WHERE A.TOTAL > 0)";

const Checagem kTransferencia00001{"TRANSFERENCIA_FINANCEIRA_PRVST.00001", u"Transferencia Financeira",
                                   u"Orçamento > Cronograma > Cronograma de Transferencia Financeiras"};
const Checagem kTransferencia00002{
    "TRANSFERENCIA_FINANCEIRA_PRVST.00002", u"Transferência Financeira",
    u"Menu Configurações > Entidade > Aba Dados Entidade > Campo Código VUV/AD (Verifique "
    u"se todas as entidades tem o código informado neste campo)."};

void mapearTransferencia(Saida& s, const Fonte& f)
{
    s(u"TTRF_Tipo", Ret_MT(u"S", f("TTRF_TIPO"), 1));
    s(u"TRFPREV_Cod_Entidade", Ret_MT(u"S", f("TRFPREV_COD_ENTIDADE"), 7));
    s(u"TRFPREV_Valor", Ret_MT(u"V", f.decimal("TRFPREV_VALOR"), 2));
}

} // namespace

void DOTACAO(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("DOTACAO")))
        return;
    Saida s(QStringLiteral("CdsDotacao"),
            camposDe({{u"ORG_Codigo", 2},       {u"UNOR_Codigo", 3},         {u"FN_Codigo", 2},
                      {u"SFN_Codigo", 3},       {u"PRG_Codigo", 4},          {u"PRAT_Numero", 5},
                      {u"CTEC_Codigo", 1},      {u"NDESP_Codigo", 1},        {u"MDAP_Codigo", 2},
                      {u"ELDE_Codigo", 2},      {u"SELDE_Codigo", 2},        {u"DOT_MesCriacao", 2},
                      {u"DOT_ValorOrcado", 17}, {u"DOT_CodigoResumido", 51}, {u"DOT_NivelDetalhamento", 0},
                      {u"DRIDS_Codigo", 1},     {u"DRGRP_Codigo", 1},        {u"DRESP_Codigo", 2},
                      {u"DESTREC_CODIGO", 6},   {u"DESTREC_OUTRO", 60}}));
    const QString colunas =
        QString::fromUtf8(kSqlDotacaoColunas)
            .arg(sqlUnidadeNoCodigo(QStringLiteral("A.ORGAO"), QStringLiteral("A.UNIDADE"),
                                    e.CkZeroADireitaNaUnidade),
                 sqlAcaoNoCodigo(QStringLiteral("A.PROJATIV"), e.CkZeroADireitaNoProjetoAtividade));
    const bool mensal = cargaMensal(e);
    if (mensal)
        e.SQL(colunas + QString::fromUtf8(kSqlDotacaoMensal) + QString::fromUtf8(kSqlDotacaoGrupo), true,
              {db::Value(e.Ano), db::Value(e.Mes)});
    else
        e.SQL(colunas + QString::fromUtf8(kSqlDotacaoPlanejamento) + QString::fromUtf8(kSqlDotacaoGrupo),
              true, {db::Value(e.Ano)});
    const QString mesCriacao = mensal ? e.Mes : QStringLiteral("00");
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString unorCodigo = codigoUnidade(f("UNOR_CODIGO"), e.CkZeroADireitaNaUnidade);
        const QString pratNumero =
            numeroProjetoAtividade(f("PRAT_NUMERO"), e.CkZeroADireitaNoProjetoAtividade);
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), f("DESTREC_OUTRO"));
        s.novo();
        mapearDotacao(s, f, unorCodigo, pratNumero, mesCriacao, fonte);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void TRANSFERENCIA_FINANCEIRA_PRVST(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("TRANSFERENCIA_FINANCEIRA_PRVST")))
        return;
    Saida s(QStringLiteral("CdsTransferencia_Financeira_Prvst"),
            camposDe({{u"TTRF_Tipo", 1}, {u"TRFPREV_Cod_Entidade", 7}, {u"TRFPREV_Valor", 17}}));
    const data::ClientDataSet entidade =
        e.consultar(QString::fromUtf8(kSqlCodigoTceEntidade), {db::Value(e.Entidade)});
    const QString codigoTceDaCarga =
        entidade.isEmpty() ? QString() : entidade.value(QStringLiteral("CODTCE")).toString();
    e.SQL(QString::fromUtf8(kSqlTransferencia), false);
    if (e.CdsGeral.isEmpty()) {
        logarSemLinha(
            e, kTransferencia00001,
            QStringLiteral("Transferencia Financeira Prevista esta sem lançamento e é necessário."));
        e.Fecha_Arq(0, s.cds());
        return;
    }
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const bool semCodigo = f.vazio("TRFPREV_COD_ENTIDADE");
        // The run's own entity lists only the transfers it is to receive.
        const bool aRepassarDaPropria =
            !semCodigo && f("TRFPREV_COD_ENTIDADE") == codigoTceDaCarga && f("TTRF_TIPO") == u"1";
        if (semCodigo)
            logar(e, kTransferencia00002,
                  QStringLiteral("Necessário parametrizar o Código de Entidade de Acordo com o APLIC."));
        if (!aRepassarDaPropria) {
            s.novo();
            mapearTransferencia(s, f);
            s.gravar();
        }
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

} // namespace layouts
