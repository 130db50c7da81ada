// Budget allocation and planned transfer layouts: the allocations with their full
// classification, and the financial transfers between the municipality's entities that the
// budget foresees.
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// DOTACAO: one record per allocation (allocations that differ only in what the detail level
// leaves out are summed into one).

// UNOR_Codigo, PRAT_Numero and DOT_MesCriacao are shaped by the writer; the fields cut them.
constexpr Layout kDotacao{
    .nome = u"DOTACAO",
    .saida = u"CdsDotacao",
    .campos = {S(u"ORG_Codigo", 2),       Livre(u"UNOR_Codigo", 3),     S(u"FN_Codigo", 2),
               S(u"SFN_Codigo", 3),       S(u"PRG_Codigo", 4),          Livre(u"PRAT_Numero", 5),
               S(u"CTEC_Codigo", 1),      S(u"NDESP_Codigo", 1),        S(u"MDAP_Codigo", 2),
               S(u"ELDE_Codigo", 2),      S(u"SELDE_Codigo", 2),        Livre(u"DOT_MesCriacao", 2),
               V(u"DOT_ValorOrcado", 17), S(u"DOT_CodigoResumido", 51), I(u"DOT_NivelDetalhamento"),
               S(u"DRIDS_Codigo", 1),     S(u"DRGRP_Codigo", 1),        S(u"DRESP_Codigo", 2),
               S(u"DESTREC_CODIGO", 6),   S(u"DESTREC_OUTRO", 60)},
};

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

// The approved budget: every DESORC row, with no WHERE, and the single parameter is the run's year
// for CLI.mexer. A missing CADCLI row leaves VUVAD_NIVELDETALHA null, so the CASE columns take
// their ELSE branch: the element is kept and the detail level is 2.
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

// Groups by the 19 columns before SUM(A.DOTAC), so rows equal in all of them are summed; at level
// 'M' the element becomes '00' and allocations that differ only by element merge, while DESDOBRO
// still splits them through DOT_CODIGORESUMIDO. A column added before the SUM must be added here
// too.
constexpr auto kSqlDotacaoGrupo = R"(
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19)";

// Writes one allocation: unit, action and creation month arrive already shaped by the caller, and
// the five resource-source fields come from FonteRecurso rather than from the raw columns.
void mapearDotacao(Saida& s, const Fonte& f, const QString& unorCodigo, const QString& pratNumero,
                   const QString& mesCriacao, const FonteRecurso& fonte)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", unorCodigo);
    s(u"FN_Codigo", f("FN_CODIGO"));
    s(u"SFN_Codigo", f("SFN_CODIGO"));
    s(u"PRG_Codigo", f("PRG_CODIGO"));
    s(u"PRAT_Numero", pratNumero);
    s(u"CTEC_Codigo", f("CTEC_CODIGO"));
    s(u"NDESP_Codigo", f("NDESP_CODIGO"));
    s(u"MDAP_Codigo", f("MDAP_CODIGO"));
    s(u"ELDE_Codigo", f("ELDE_CODIGO"));
    s(u"SELDE_Codigo", f("SELDE_CODIGO"));
    s(u"DOT_MesCriacao", mesCriacao);
    s(u"DOT_ValorOrcado", f.decimal("DOT_VALORORCADO"));
    s(u"DOT_CodigoResumido", f("DOT_CODIGORESUMIDO"));
    s(u"DOT_NivelDetalhamento", f("DOT_NIVELDETALHAMENTO"));
    s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
    s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
    s(u"DRESP_Codigo", fonte.DRESP_Codigo);
    s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
    s(u"DESTREC_OUTRO", fonte.DESTREC_Outro);
}

// ---------------------------------------------------------------------------------------
// TRANSFERENCIA_FINANCEIRA_PRVST: one record per positive scheduled transfer.

constexpr Layout kTransferencia{
    .nome = u"TRANSFERENCIA_FINANCEIRA_PRVST",
    .saida = u"CdsTransferencia_Financeira_Prvst",
    .campos = {S(u"TTRF_Tipo", 1), S(u"TRFPREV_Cod_Entidade", 7), V(u"TRFPREV_Valor", 17)},
};

// COALESCE turns a null TCE code into 0; the entity number is bound as text.
constexpr auto kSqlCodigoTceEntidade = R"(
SELECT COALESCE(COD_TCE,0) AS CODTCE, Tipo FROM TABEMPRESA Where empresa = ?)";

// Status 'À REPASSAR' gives type '1' and any other status '2'; only totals above zero are read,
// and the entity's TCE code is not coalesced, so a null code reaches the per-row check.
constexpr auto kSqlTransferencia = R"(
SELECT A.EMPRESA,
       CASE WHEN A.STATUS = 'À REPASSAR' THEN '1' ELSE '2' END AS TTRF_TIPO,
       B.COD_TCE AS TRFPREV_COD_ENTIDADE,
       B.TIPO,
       Coalesce(A.TOTAL, 0) AS TRFPREV_VALOR
  FROM CROTRAN A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
 WHERE A.TOTAL > 0)";

// Raised once, without a row, when the transfer query returns nothing.
const Checagem kTransferencia00001{"TRANSFERENCIA_FINANCEIRA_PRVST.00001", u"Transferencia Financeira",
                                   u"Orçamento > Cronograma > Cronograma de Transferencia Financeiras"};
// Raised for each transfer whose entity has no TCE code; that transfer is still written.
const Checagem kTransferencia00002{
    "TRANSFERENCIA_FINANCEIRA_PRVST.00002", u"Transferência Financeira",
    u"Menu Configurações > Entidade > Aba Dados Entidade > Campo Código VUV/AD (Verifique "
    u"se todas as entidades tem o código informado neste campo)."};

void mapearTransferencia(Saida& s, const Fonte& f)
{
    s(u"TTRF_Tipo", f("TTRF_TIPO"));
    s(u"TRFPREV_Cod_Entidade", f("TRFPREV_COD_ENTIDADE"));
    s(u"TRFPREV_Valor", f.decimal("TRFPREV_VALOR"));
}

void DOTACAO(TdmArqs& e)
{
    // The organ, unit and action parts of DOT_CODIGORESUMIDO are formed with the same
    // compatibility switches that shape UNOR_Codigo and PRAT_Numero for each row below.
    const QString colunas =
        sql(kSqlDotacaoColunas)
            .arg(sqlUnidadeNoCodigo(QStringLiteral("A.ORGAO"), QStringLiteral("A.UNIDADE"),
                                    e.carga().CkZeroADireitaNaUnidade),
                 sqlAcaoNoCodigo(QStringLiteral("A.PROJATIV"), e.carga().CkZeroADireitaNoProjetoAtividade));
    const bool mensal = e.carga().cargaMensal();
    // Monthly loads bind year then month to the two placeholders of the monthly text (CLI.mexer
    // and the month of the first budget change); planning binds the year only.
    const Consulta consulta = mensal
                                  ? Consulta{.sql = sql(colunas, kSqlDotacaoMensal, kSqlDotacaoGrupo),
                                             .porEntidade = true,
                                             .parametros = {e.carga().Ano, e.carga().Mes}}
                                  : Consulta{.sql = sql(colunas, kSqlDotacaoPlanejamento, kSqlDotacaoGrupo),
                                             .porEntidade = true,
                                             .parametros = {e.carga().Ano}};
    // Planning allocations carry creation month "00", and monthly ones carry the run's month as
    // stored.
    const QString mesCriacao = mensal ? e.carga().Mes : QStringLiteral("00");
    escrever(e, kDotacao, consulta, [&](const Fonte& f, Saida& s) {
        const QString unorCodigo = codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade);
        const QString pratNumero =
            numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade);
        // The resource-source fields are rebuilt by fonteRecurso from the row's five columns.
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), f("DESTREC_OUTRO"));
        mapearDotacao(s, f, unorCodigo, pratNumero, mesCriacao, fonte);
    });
}

void TRANSFERENCIA_FINANCEIRA_PRVST(TdmArqs& e)
{
    Escrita w(e, kTransferencia);
    if (!w.selecionada())
        return;
    // Looks up the TCE code of the run's entity; an empty result leaves codigoTceDaCarga empty,
    // and because rows without a code are left out of the comparison, no row is skipped then.
    const data::ClientDataSet entidade =
        e.consultar(sql(kSqlCodigoTceEntidade), {db::Value(QString::number(e.carga().Entidade))});
    const QString codigoTceDaCarga =
        entidade.isEmpty() ? QString() : entidade.value(QStringLiteral("CODTCE")).toString();
    // The query is built without parameters and without the per-entity flag.
    w.SQL({.sql = sql(kSqlTransferencia)});
    if (w.fonteVazia())
        logarSemLinha(
            e, kTransferencia00001,
            QStringLiteral("Transferencia Financeira Prevista esta sem lançamento e é necessário."));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const bool semCodigo = f.vazio("TRFPREV_COD_ENTIDADE");
        // The run's own entity lists only the transfers it is to receive.
        const bool aRepassarDaPropria =
            !semCodigo && f("TRFPREV_COD_ENTIDADE") == codigoTceDaCarga && f("TTRF_TIPO") == u"1";
        // A row without a code is reported and still written with an empty entity code.
        if (semCodigo)
            logar(e, kTransferencia00002,
                  QStringLiteral("Necessário parametrizar o Código de Entidade de Acordo com o APLIC."));
        // With the run's code 12, a row of code 12 and type '1' is skipped, while that entity's
        // type '2' rows and every other entity's rows are written.
        if (!aRepassarDaPropria)
            mapearTransferencia(s, f);
    });
}

const EntradaEscritor kEscritores[] = {
    {u"DOTACAO", &DOTACAO},
    {u"TRANSFERENCIA_FINANCEIRA_PRVST", &TRANSFERENCIA_FINANCEIRA_PRVST},
};

} // namespace

// Hands out the two writers of this file by layout name.
TabelaEscritores escritoresDotacoes()
{
    return kEscritores;
}

} // namespace layouts
