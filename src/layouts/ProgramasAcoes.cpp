// Programme, action and product layouts: the programmes of the budget, their projects and
// activities, and the product of each action with its unit of measure.
#include <QDate>

#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/EscritorComum.h"
#include "layouts/Planejamento.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using engine::Ret_MT;

namespace {

// The first and the last day of the run's month, as DESPESA_NIVEL takes its period.
std::vector<db::Value> periodoDoMes(const engine::TdmArqs& e)
{
    const int ano = anoDaCarga(e);
    const int mes = e.Mes.toInt();
    return {db::Value(QDate(ano, mes, 1)), db::Value(QDate(ano, mes, e.Dia.toInt()))};
}

// ---------------------------------------------------------------------------------------
// PROGRAMA: one record per programme of the budget (per plan law that lists it).

constexpr auto kSqlPrograma = R"(
SELECT DR.EMPRESA,
       DR.PROGRAMA AS PRG_CODIGO,
       TP.NOME AS PRG_DESCRICAO,
       SUBSTRING(TP.OBJETIVO FROM 1 FOR 255) AS PRG_OBJETIVO,
       CASE WHEN TP.Classif = '1' THEN 1 ELSE 2 END AS TPRG_CODIGO,
       PC.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM PC.DTLEI) AS ANOLEI,
       Sum(DR.dotac) AS PRG_ValorFinanceiro
  FROM DESORC DR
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

const Checagem kPrograma00001{"PROGRAMA.00001", u"Objetivo do Programa",
                              u"Módulo Orçamento > Despesa > Metas e Indicadores "};
const Checagem kPrograma00002{"PROGRAMA.00002", u"Nome do Programa",
                              u"Módulo Orçamento > Despesa > Tabela da Despesa"};

void mapearPrograma(Saida& s, const Fonte& f, const QString& leiNumero)
{
    s(u"PRG_Codigo", Ret_MT(u"S", f("PRG_CODIGO"), 4));
    s(u"PRG_Descricao", Ret_MT(u"S", f("PRG_DESCRICAO"), 120));
    s(u"PRG_Objetivo", Ret_MT(u"S", f("PRG_OBJETIVO"), 255));
    s(u"PRG_ValorFinanceiro", Ret_MT(u"V", f.decimal("PRG_VALORFINANCEIRO"), 2));
    s(u"TPRG_Codigo", Ret_MT(u"I", f("TPRG_CODIGO"), 0));
    s(u"LEI_Numero", Ret_MT(u"S", leiNumero, 10));
}

// ---------------------------------------------------------------------------------------
// PROJETO_ATIVIDADE: one record per action of a programme, with one organ.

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

const Checagem kProjetoAtividade00001{"PROJETO_ATIVIDADE.00001", u"Projeto Atividade",
                                      u"PPA > Programas > Programas - Metas - Ações"};

void mapearProjetoAtividade(Saida& s, const Fonte& f, const QString& pratNumero)
{
    s(u"PRAT_Numero", pratNumero);
    s(u"PRG_Codigo", Ret_MT(u"S", f("PRG_CODIGO"), 4));
    s(u"ORG_Codigo", Ret_MT(u"S", f("ORG_CODIGO"), 2));
    s(u"PRAT_Descricao", Ret_MT(u"S", f("PRAT_DESCRICAO"), 120));
    s(u"PRAT_Objetivo", Ret_MT(u"S", f("PRAT_OBJETIVO"), 255));
    s(u"PRUM_Codigo", Ret_MT(u"S", f("PROJATIV"), 10));
    s(u"TPRAT_Codigo", Ret_MT(u"S", f("TPRAT_CODIGO"), 1));
}

// ---------------------------------------------------------------------------------------
// PRODUTO_UNIDADE_MEDIDA: one record per action, with its product and unit of measure.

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

const Checagem kProduto00001{
    "PRODUTO_UNIDADE_MEDIDA.00001", u"Unidade de Medida",
    u"Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial.\r"
    u"Acionar pesquisa da Unidade de Medida TCE > Novo > Completar relacionamento TCE-MT."};
const Checagem kProduto00002{
    "PRODUTO_UNIDADE_MEDIDA.00002", u"Indicador da Ação",
    u"Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial"};
const Checagem kProduto00003{
    "PRODUTO_UNIDADE_MEDIDA.00003", u"Unidade de Medida",
    u"Módulo PPA/LDO > Tabelas Auxiliares > Unidade de Medida. Deixe um só código TCE-MT "
    u"para cada sigla."};

void mapearProduto(Saida& s, const Fonte& f)
{
    s(u"PRUM_Codigo", Ret_MT(u"S", f("PRUM_CODIGO"), 10));
    s(u"UNMED_Codigo", Ret_MT(u"S", f("UNIDADE_MT"), 2));
    s(u"PRUM_DescricaoProduto", Ret_MT(u"S", f("INDICADOR"), 255));
}

} // namespace

void PROGRAMA(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("PROGRAMA")))
        return;
    Saida s(QStringLiteral("CdsPrograma"), camposDe({{u"PRG_Codigo", 4},
                                                     {u"PRG_Descricao", 120},
                                                     {u"PRG_Objetivo", 255},
                                                     {u"PRG_ValorFinanceiro", 17},
                                                     {u"TPRG_Codigo", 0},
                                                     {u"LEI_Numero", 10}}));
    if (cargaMensal(e)) {
        std::vector<db::Value> parametros = periodoDoMes(e);
        parametros.emplace_back(e.Mes);
        e.SQL(QString::fromUtf8(kSqlProgramaMensal), true, parametros);
    } else {
        e.SQL(QString::fromUtf8(kSqlPrograma), true);
    }
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        if (f.vazio("PRG_OBJETIVO"))
            logar(e, kPrograma00001, QStringLiteral("Objetivo do Programa não pode ser vazio"));
        if (f.vazio("PRG_DESCRICAO"))
            logar(e, kPrograma00002, QStringLiteral("Nome do Programa não pode ser vazio"));
        const QString leiNumero =
            e.VerificaLEI(QStringLiteral("PPA"), f("LEI_NUMERO"), f("ANOLEI"), f("EMPRESA"), QString(), true);
        s.novo();
        mapearPrograma(s, f, leiNumero);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void PROJETO_ATIVIDADE(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("PROJETO_ATIVIDADE")))
        return;
    Saida s(QStringLiteral("CdsProjeto_Atividade"), camposDe({{u"PRAT_Numero", 5},
                                                              {u"PRG_Codigo", 4},
                                                              {u"ORG_Codigo", 2},
                                                              {u"PRAT_Descricao", 120},
                                                              {u"PRAT_Objetivo", 255},
                                                              {u"PRUM_Codigo", 10},
                                                              {u"TPRAT_Codigo", 1}}));
    if (cargaMensal(e)) {
        e.SQL(QString::fromUtf8(kSqlProjetoAtividadeMensal), true, {db::Value(e.Mes)});
    } else {
        e.SQL(QString::fromUtf8(kSqlProjetoAtividade), true);
        if (e.CdsGeral.isEmpty()) {
            logarSemLinha(e, kProjetoAtividade00001,
                          QStringLiteral("Projeto Atividade esta sem lançamento e é necessário."));
            e.Fecha_Arq(0, s.cds());
            return;
        }
    }
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString pratNumero =
            numeroProjetoAtividade(f("PRAT_NUMERO"), e.CkZeroADireitaNoProjetoAtividade);
        s.novo();
        mapearProjetoAtividade(s, f, pratNumero);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void PRODUTO_UNIDADE_MEDIDA(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("PRODUTO_UNIDADE_MEDIDA")))
        return;
    Saida s(QStringLiteral("CdsProduto_Unidade_Medida"),
            camposDe({{u"PRUM_Codigo", 10}, {u"UNMED_Codigo", 2}, {u"PRUM_DescricaoProduto", 255}}));
    if (cargaMensal(e))
        e.SQL(QString::fromUtf8(kSqlProdutoUnidadeMedidaMensal), true, {db::Value(e.Mes)});
    else
        e.SQL(QString::fromUtf8(kSqlProdutoUnidadeMedida), true);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString acao = f("PROJATIV");
        if (f.vazio("UNIDADE_MT"))
            logar(e, kProduto00001,
                  QStringLiteral("Unidade de Medida do VUV/AD do Indicador da Ação n.º ") + acao +
                      QStringLiteral(" não Informado"));
        if (f.vazio("INDICADOR"))
            logar(e, kProduto00002,
                  QStringLiteral("Indicador da Ação n.º ") + acao + QStringLiteral(" não Informado"));
        if (f.valor("QTD_UNIDADE_MT").toInt() > 1)
            logar(e, kProduto00003,
                  QStringLiteral("Unidade de Medida ") + f("UNIDADE") +
                      QStringLiteral(" cadastrada com mais de um código do VUV/AD (Ação n.º ") + acao +
                      QStringLiteral("). Foi usado o código ") + f("UNIDADE_MT") + u'.');
        s.novo();
        mapearProduto(s, f);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

} // namespace layouts
