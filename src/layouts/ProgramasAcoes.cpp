// Programme, action and product layouts: the programmes of the budget, their projects and
// activities, and the product of each action with its unit of measure.
#include <QDate>

#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// The first and the last day of the run's month, as DESPESA_NIVEL takes its period.
std::vector<db::Value> periodoDoMes(const TdmArqs& e)
{
    // Ano is trimmed before toInt, while Mes and Dia are converted as they stand; the three values
    // come from the run's load.
    const int ano = e.carga().Ano.trimmed().toInt();
    const int mes = e.carga().Mes.toInt();
    // The period runs from day 1 to the day held in Dia, so Mes "03" and Dia "31" give the first
    // and the thirty-first of March of Ano; these fill the two parameters of DESPESA_NIVEL(?, ?)
    // in the monthly programme query.
    return {db::Value(QDate(ano, mes, 1)), db::Value(QDate(ano, mes, e.carga().Dia.toInt()))};
}

// ---------------------------------------------------------------------------------------
// PROGRAMA: one record per programme of the budget (per plan law that lists it).

constexpr Layout kPrograma{
    .nome = u"PROGRAMA",
    .saida = u"CdsPrograma",
    .campos = {S(u"PRG_Codigo", 4), S(u"PRG_Descricao", 120), S(u"PRG_Objetivo", 255),
               V(u"PRG_ValorFinanceiro", 17), I(u"TPRG_Codigo"), S(u"LEI_Numero", 10)},
};

// The budget is summed per entity and programme first, so the grouping that joins the names
// and laws sorts a row per programme, not one per allocation (the sums are the same).
constexpr auto kSqlPrograma = R"(
SELECT DR.EMPRESA,
       DR.PROGRAMA AS PRG_CODIGO,
       TP.NOME AS PRG_DESCRICAO,
       SUBSTRING(TP.OBJETIVO FROM 1 FOR 255) AS PRG_OBJETIVO,
       CASE WHEN TP.Classif = '1' THEN 1 ELSE 2 END AS TPRG_CODIGO,
       PC.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM PC.DTLEI) AS ANOLEI,
       Sum(DR.dotac) AS PRG_ValorFinanceiro
  FROM (SELECT EMPRESA, PROGRAMA, SUM(DOTAC) AS DOTAC FROM DESORC GROUP BY EMPRESA, PROGRAMA) DR
  JOIN TABPROGRAMA TP ON TP.PROGRAMA = DR.PROGRAMA
  LEFT JOIN PPA_PROGRAMA PP ON PP.PROGRAMA = DR.PROGRAMA
  LEFT JOIN PPA_CADASTRO PC ON PC.CODLEI = PP.codlei
 GROUP BY 1, 2, 3, 4, 5, 6, 7)";

// The monthly value is the programme's approved budget for the entity, counted once per
// group, plus the changes of the month. (Summing the sub-select per changed row counted the
// budget once for every change.)
constexpr auto kSqlProgramaMensal = R"(
SELECT X.EMPRESA, X.PRG_CODIGO, X.PRG_DESCRICAO, X.PRG_OBJETIVO, X.TPRG_CODIGO, X.LEI_NUMERO, X.ANOLEI,
       (SELECT coalesce(SUM(O.DOTAC), 0) FROM DESORC O
         WHERE O.PROGRAMA = X.PRG_CODIGO AND O.EMPRESA = X.EMPRESA) + X.ALTERACAO AS PRG_ValorFinanceiro
  FROM (SELECT DD.EMPRESA,
               DD.PROGRAMA AS PRG_CODIGO,
               TP.NOME AS PRG_DESCRICAO,
               SUBSTRING(TP.OBJETIVO FROM 1 FOR 255) AS PRG_OBJETIVO,
               CASE WHEN TP.Classif = '1' THEN 1 ELSE 2 END AS TPRG_CODIGO,
               PC.LEI AS LEI_NUMERO,
               EXTRACT(YEAR FROM PC.DTLEI) AS ANOLEI,
               SUM(DN.ALTDO) AS ALTERACAO
          FROM DESPESA_NIVEL(?, ?) DN
          JOIN DESDIS DD ON DD.FICHA = DN.FICHA
          JOIN TABPROGRAMA TP ON TP.PROGRAMA = DD.PROGRAMA
          LEFT JOIN PPA_PROGRAMA PP ON PP.PROGRAMA = DD.PROGRAMA
          LEFT JOIN PPA_CADASTRO PC ON PC.CODLEI = PP.codlei
         WHERE DN.ALTDO <> 0
           AND EXTRACT(MONTH FROM PC.DTLEI) = ?
           AND EXTRACT(YEAR FROM PC.DTLEI) = (SELECT CADCLI.MEXER FROM CADCLI)
         GROUP BY 1, 2, 3, 4, 5, 6, 7) X)";

// Logged by PROGRAMA for each row whose PRG_OBJETIVO comes back empty.
const Checagem kPrograma00001{"PROGRAMA.00001", u"Objetivo do Programa",
                              u"Módulo Orçamento > Despesa > Metas e Indicadores "};
// Logged by PROGRAMA for each row whose PRG_DESCRICAO comes back empty.
const Checagem kPrograma00002{"PROGRAMA.00002", u"Nome do Programa",
                              u"Módulo Orçamento > Despesa > Tabela da Despesa"};

// Serves both the annual and the monthly query, which use the same column names.
// PRG_ValorFinanceiro is read as a decimal, and LEI_Numero takes the number returned by
// VerificaLEI rather than the raw column.
void mapearPrograma(Saida& s, const Fonte& f, const QString& leiNumero)
{
    s(u"PRG_Codigo", f("PRG_CODIGO"));
    s(u"PRG_Descricao", f("PRG_DESCRICAO"));
    s(u"PRG_Objetivo", f("PRG_OBJETIVO"));
    s(u"PRG_ValorFinanceiro", f.decimal("PRG_VALORFINANCEIRO"));
    s(u"TPRG_Codigo", f("TPRG_CODIGO"));
    s(u"LEI_Numero", leiNumero);
}

// ---------------------------------------------------------------------------------------
// PROJETO_ATIVIDADE: one record per action of a programme, with one organ.

// PRAT_Numero is the action number by the switch ZeroADireitaNoProjetoAtividade.
constexpr Layout kProjetoAtividade{
    .nome = u"PROJETO_ATIVIDADE",
    .saida = u"CdsProjeto_Atividade",
    .campos = {Livre(u"PRAT_Numero", 5), S(u"PRG_Codigo", 4), S(u"ORG_Codigo", 2), S(u"PRAT_Descricao", 120),
               S(u"PRAT_Objetivo", 255), S(u"PRUM_Codigo", 10), S(u"TPRAT_Codigo", 1)},
};

// TABAUXILIAR keeps one organ for each action and programme: the organ of the FIRST 1 row of
// PPA_ACOES. Joining on T.ORGAO then drops the rows of any other organ, so an action listed under
// two organs gives a record for only one of them. EMPRESA is selected, so DISTINCT keeps one row
// per entity.
constexpr auto kSqlProjetoAtividade = R"(
WITH TABAUXILIAR AS (
  SELECT DISTINCT A.PROJATIV, C.PROGRAMA,
         (SELECT FIRST 1 X.ORGAO FROM PPA_ACOES X
           WHERE X.PROJATIV = A.PROJATIV AND X.CODPROG = A.CODPROG) AS ORGAO
    FROM PPA_ACOES A
    JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
    JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG)
SELECT DISTINCT A.PROJATIV AS PRAT_NUMERO,
       C.PROGRAMA AS PRG_CODIGO,
       A.ORGAO AS ORG_CODIGO,
       B.NOME AS PRAT_DESCRICAO,
       B.NOME AS PRAT_OBJETIVO,
       CASE B.TIPO WHEN '1' THEN '1' WHEN '2' THEN '2' ELSE '9' END AS TPRAT_CODIGO,
       A.PROJATIV,
       A.EMPRESA
  FROM PPA_ACOES A
  JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
  JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG
  JOIN TABAUXILIAR T ON T.PROJATIV = A.PROJATIV AND T.PROGRAMA = C.PROGRAMA AND T.ORGAO = A.ORGAO)";

// Lists the actions of allocations that have a DESALD row and no DESORC row, whose action was
// inserted in the run month of the year held in CADCLI.MEXER. Its single parameter is that month,
// and its columns carry the annual query's names so that one mapping serves both.
constexpr auto kSqlProjetoAtividadeMensal = R"(
SELECT DISTINCT A.PROGRAMA AS PRG_CODIGO,
       A.ORGAO AS ORG_CODIGO,
       A.EMPRESA,
       A.PROJATIV AS PRAT_NUMERO,
       A.PROJATIV,
       CASE B.TIPO WHEN '1' THEN '1' WHEN '2' THEN '2' ELSE '9' END AS TPRAT_CODIGO,
       B.NOME AS PRAT_DESCRICAO,
       B.NOME AS PRAT_OBJETIVO
  FROM DESDIS A
  JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
  JOIN DESALD C ON C.FICHA = A.FICHA
 WHERE A.FICHA NOT IN (SELECT C.FICHA FROM DESORC C)
   AND EXTRACT(MONTH FROM B.DT_INSERIR) = ?
   AND EXTRACT(YEAR FROM B.DT_INSERIR) = (SELECT CADCLI.MEXER FROM CADCLI))";

// Logged only by the annual load, and only when the query returns no action.
const Checagem kProjetoAtividade00001{"PROJETO_ATIVIDADE.00001", u"Projeto Atividade",
                                      u"PPA > Programas > Programas - Metas - Ações"};

// PRAT_Numero gets the formatted number, while PRUM_Codigo gets the raw PROJATIV. That raw value
// is the same one PRODUTO_UNIDADE_MEDIDA writes as its PRUM_Codigo, which links an action to its
// product.
void mapearProjetoAtividade(Saida& s, const Fonte& f, const QString& pratNumero)
{
    s(u"PRAT_Numero", pratNumero);
    s(u"PRG_Codigo", f("PRG_CODIGO"));
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"PRAT_Descricao", f("PRAT_DESCRICAO"));
    s(u"PRAT_Objetivo", f("PRAT_OBJETIVO"));
    s(u"PRUM_Codigo", f("PROJATIV"));
    s(u"TPRAT_Codigo", f("TPRAT_CODIGO"));
}

// ---------------------------------------------------------------------------------------
// PRODUTO_UNIDADE_MEDIDA: one record per action, with its product and unit of measure.

constexpr Layout kProduto{
    .nome = u"PRODUTO_UNIDADE_MEDIDA",
    .saida = u"CdsProduto_Unidade_Medida",
    .campos = {S(u"PRUM_Codigo", 10), S(u"UNMED_Codigo", 2), S(u"PRUM_DescricaoProduto", 255)},
};

// The court's unit code is taken as the lowest code of the abbreviation, and the number of
// distinct codes comes along: an abbreviation registered twice with different codes is a
// log row (it used to fail the whole run as a singleton select with several rows).
constexpr auto kSqlProdutoUnidadeMedida = R"(
SELECT DISTINCT A.EMPRESA, A.PROJATIV, B.TIPO, B.NOME AS PRAT_DESCRICAO, B.NOME AS PRAT_OBJETIVO,
       (SELECT MIN(U.vuvad_cod) FROM CADUNIMEDIDA U WHERE U.SIGLA = B.unidade) AS UNIDADE_MT,
       (SELECT COUNT(DISTINCT U.vuvad_cod) FROM CADUNIMEDIDA U WHERE U.SIGLA = B.unidade) AS QTD_UNIDADE_MT,
       B.INDICADOR, A.PROJATIV AS PRUM_CODIGO, b.unidade
  FROM PPA_ACOES A
  JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
  JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG)";

// Uses the same DESDIS, DESALD, DESORC and insertion-month filter as the monthly action query, so
// a month's products cover the same actions as that month's actions file.
constexpr auto kSqlProdutoUnidadeMedidaMensal = R"(
SELECT DISTINCT A.EMPRESA, A.PROJATIV, B.TIPO, B.NOME AS PRAT_DESCRICAO, B.NOME AS PRAT_OBJETIVO,
       (SELECT MIN(U.vuvad_cod) FROM CADUNIMEDIDA U WHERE U.SIGLA = B.unidade) AS UNIDADE_MT,
       (SELECT COUNT(DISTINCT U.vuvad_cod) FROM CADUNIMEDIDA U WHERE U.SIGLA = B.unidade) AS QTD_UNIDADE_MT,
       B.INDICADOR, A.PROJATIV AS PRUM_CODIGO, b.unidade
  FROM DESDIS A
  JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
  JOIN DESALD C ON C.FICHA = A.FICHA
 WHERE A.FICHA NOT IN (SELECT D.FICHA FROM DESORC D)
   AND EXTRACT(MONTH FROM B.DT_INSERIR) = ?
   AND EXTRACT(YEAR FROM B.DT_INSERIR) = (SELECT CADCLI.MEXER FROM CADCLI))";

// Logged when no court unit code is found for the action's abbreviation, so UNIDADE_MT is empty.
const Checagem kProduto00001{
    "PRODUTO_UNIDADE_MEDIDA.00001", u"Unidade de Medida",
    u"Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial.\r"
    u"Acionar pesquisa da Unidade de Medida TCE > Novo > Completar relacionamento TCE-MT."};
// Logged when the action has no INDICADOR, which is the product description.
const Checagem kProduto00002{
    "PRODUTO_UNIDADE_MEDIDA.00002", u"Indicador da Ação",
    u"Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial"};
// Logged when the abbreviation maps to more than one distinct court code, that is when
// QTD_UNIDADE_MT is greater than 1.
const Checagem kProduto00003{
    "PRODUTO_UNIDADE_MEDIDA.00003", u"Unidade de Medida",
    u"Módulo PPA/LDO > Tabelas Auxiliares > Unidade de Medida. Deixe um só código TCE-MT "
    u"para cada sigla."};

// UNMED_Codigo receives the lowest court code of the abbreviation, as computed in SQL, even when
// several codes exist.
void mapearProduto(Saida& s, const Fonte& f)
{
    s(u"PRUM_Codigo", f("PRUM_CODIGO"));
    s(u"UNMED_Codigo", f("UNIDADE_MT"));
    s(u"PRUM_DescricaoProduto", f("INDICADOR"));
}

// The annual load runs kSqlPrograma without parameters. The monthly load runs kSqlProgramaMensal,
// whose three placeholders are filled in order: the first and last day of the month, then the
// month.
void PROGRAMA(TdmArqs& e)
{
    Consulta consulta{.sql = sql(kSqlPrograma), .porEntidade = true};
    if (e.carga().cargaMensal()) {
        consulta = {.sql = sql(kSqlProgramaMensal), .porEntidade = true, .parametros = periodoDoMes(e)};
        // Fills the third placeholder, the month of the plan law's date, with Mes as text.
        consulta.parametros.emplace_back(e.carga().Mes);
    }
    escrever(e, kPrograma, consulta, [&](const Fonte& f, Saida& s) {
        // The checks only log; the record is still written with the empty field.
        if (f.vazio("PRG_OBJETIVO"))
            logar(e, kPrograma00001, QStringLiteral("Objetivo do Programa não pode ser vazio"));
        if (f.vazio("PRG_DESCRICAO"))
            logar(e, kPrograma00002, QStringLiteral("Nome do Programa não pode ser vazio"));
        // Uses origin "PPA" for the law check. LEI_NUMERO and ANOLEI may come back null, because
        // PPA_PROGRAMA and PPA_CADASTRO are joined with LEFT JOIN.
        const QString leiNumero =
            e.VerificaLEI(QStringLiteral("PPA"), f("LEI_NUMERO"), f("ANOLEI"), f("EMPRESA"), QString(), true);
        mapearPrograma(s, f, leiNumero);
    });
}

// Drives Escrita directly instead of escrever because it must test fonteVazia between opening the
// query and writing the rows; that order is required.
void PROJETO_ATIVIDADE(TdmArqs& e)
{
    Escrita w(e, kProjetoAtividade);
    // A layout that is not selected returns before any query is opened.
    if (!w.selecionada())
        return;
    // The annual and the monthly query are both handed to consultaPorCarga, as in
    // PRODUTO_UNIDADE_MEDIDA.
    w.SQL(consultaPorCarga(e, sql(kSqlProjetoAtividade), sql(kSqlProjetoAtividadeMensal)));
    // The plan must have actions; a month may have none.
    if (!e.carga().cargaMensal() && w.fonteVazia())
        logarSemLinha(e, kProjetoAtividade00001,
                      QStringLiteral("Projeto Atividade esta sem lançamento e é necessário."));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // numeroProjetoAtividade builds the five-character PRAT_Numero from the action number and
        // the CkZeroADireitaNoProjetoAtividade switch of the load.
        mapearProjetoAtividade(
            s, f, numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade));
    });
}

void PRODUTO_UNIDADE_MEDIDA(TdmArqs& e)
{
    const Consulta consulta =
        consultaPorCarga(e, sql(kSqlProdutoUnidadeMedida), sql(kSqlProdutoUnidadeMedidaMensal));
    escrever(e, kProduto, consulta, [&](const Fonte& f, Saida& s) {
        // The action number is placed in every log message so that the faulty action can be found.
        const QString acao = f("PROJATIV");
        if (f.vazio("UNIDADE_MT"))
            logar(e, kProduto00001,
                  QStringLiteral("Unidade de Medida do VUV/AD do Indicador da Ação n.º ") + acao +
                      QStringLiteral(" não Informado"));
        if (f.vazio("INDICADOR"))
            logar(e, kProduto00002,
                  QStringLiteral("Indicador da Ação n.º ") + acao + QStringLiteral(" não Informado"));
        // For example, an abbreviation registered with the codes "05" and "12" returns UNIDADE_MT
        // "05" and QTD_UNIDADE_MT 2. That row logs check 00003 and is still written with "05".
        if (f.valor("QTD_UNIDADE_MT").toInt() > 1)
            logar(e, kProduto00003,
                  QStringLiteral("Unidade de Medida ") + f("UNIDADE") +
                      QStringLiteral(" cadastrada com mais de um código do VUV/AD (Ação n.º ") + acao +
                      QStringLiteral("). Foi usado o código ") + f("UNIDADE_MT") + u'.');
        // None of the three checks above skips the row; each action always gets a record.
        mapearProduto(s, f);
    });
}

// Each name here equals the nome of its Layout, and the table is what escritoresProgramasAcoes
// hands out.
const EntradaEscritor kEscritores[] = {
    {u"PROGRAMA", &PROGRAMA},
    {u"PROJETO_ATIVIDADE", &PROJETO_ATIVIDADE},
    {u"PRODUTO_UNIDADE_MEDIDA", &PRODUTO_UNIDADE_MEDIDA},
};

} // namespace

// kEscritores has static storage, so the returned table stays valid after the call.
TabelaEscritores escritoresProgramasAcoes()
{
    return kEscritores;
}

} // namespace layouts
