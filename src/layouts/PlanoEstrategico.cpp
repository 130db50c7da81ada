// Strategic plan layouts: the plan in the court's terms. Its objectives are the plan's
// programmes, its initiatives their actions, its goals and indicators the plan's goal table.
// A plan programme is written for each entity whose approved budget (DESORC) holds it, and for
// no other. Each query asks for an order of its own so that a run is reproducible. The budget
// is read as its distinct entities and programmes: joined whole, every allocation of a
// programme repeated each row before the DISTINCT dropped the copies.
#include <QDate>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// The registration of the person in charge: the queries give none; a registration would be
// padded with zeros to ten.
QString matricula(const QString& pessMatricula)
{
    return core::Empty(pessMatricula) ? QString() : core::STRZERO(pessMatricula, 10);
}

// ---------------------------------------------------------------------------------------
// PLANO_ESTRATEGICO_PPA: one record per entity with actions in the plan.

constexpr Layout kPlano{
    .nome = u"PLANO_ESTRATEGICO_PPA",
    .saida = u"CdsPLANO_ESTRATEGICO_PPA",
    .campos = {S(u"LEI_Numero", 10), I(u"PLNEPPA_Tipo")},
};

constexpr auto kSqlPlano = R"(
SELECT DISTINCT PA.EMPRESA, PC.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM PC.DTLEI) AS ANOLEI, '2' AS PLNEPPA_Tipo
  FROM PPA_CADASTRO PC
  LEFT JOIN PPA_ACOES PA ON PA.CODLEI = PC.CODLEI
 WHERE PC.MODULO = 'PPA'
   AND PC.TIPO_LANC = 'NV'
 ORDER BY 1, 2, 3)";

// ---------------------------------------------------------------------------------------
// PLANO_ESTRATEGICO_OBJETIVO: one record per plan programme in the entity's budget.

constexpr Layout kObjetivo{
    .nome = u"PLANO_ESTRATEGICO_OBJETIVO",
    .saida = u"CdsPLANO_ESTRATEGICO_OBJETIVO",
    .campos = {S(u"OBJ_Codigo", 4), S(u"OBJ_Descricao", 255), S(u"PRG_Codigo", 4)},
};

constexpr auto kSqlObjetivo = R"(
SELECT DISTINCT DR.EMPRESA, PP.CODPROG AS OBJ_Codigo, PP.PROGRAMA AS PRG_Codigo,
       SUBSTRING(TP.NOME FROM 1 FOR 255) AS OBJ_Descricao
  FROM PPA_PROGRAMA PP
  JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA
  JOIN (SELECT DISTINCT EMPRESA, PROGRAMA FROM DESORC) DR ON DR.PROGRAMA = PP.PROGRAMA
 ORDER BY 1, 2, 3)";

// ---------------------------------------------------------------------------------------
// PLANO_ESTRAT_OBJET_ORGAO: one record per objective and budget organ that holds its programme.

constexpr Layout kObjetivoOrgao{
    .nome = u"PLANO_ESTRAT_OBJET_ORGAO",
    .saida = u"CdsPLANO_ESTRAT_OBJET_ORGAO",
    .campos = {S(u"OBJ_Codigo", 4), S(u"ORG_Codigo", 2)},
};

constexpr auto kSqlObjetivoOrgao = R"(
SELECT DISTINCT DR.EMPRESA, PP.CODPROG AS OBJ_Codigo, DR.orgao AS ORG_Codigo
  FROM PPA_PROGRAMA PP
  JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA
  JOIN (SELECT DISTINCT EMPRESA, ORGAO, PROGRAMA FROM DESORC) DR ON DR.PROGRAMA = PP.PROGRAMA
 ORDER BY 1, 2, 3)";

// ---------------------------------------------------------------------------------------
// PLANO_ESTRATEGICO_INICIATIVA: one record per action of a plan programme in the budget.

constexpr Layout kIniciativa{
    .nome = u"PLANO_ESTRATEGICO_INICIATIVA",
    .saida = u"CdsPLANO_ESTRATEGICO_INICIATIVA",
    .campos = {S(u"OBJ_Codigo", 4), S(u"INIC_Codigo", 4), S(u"INIC_Descricao", 255),
               S(u"PESS_Matricula", 10)},
};

// The description of every initiative is its programme's objective.
constexpr auto kSqlIniciativa = R"(
SELECT DISTINCT DR.EMPRESA, PP.CODPROG AS OBJ_Codigo, PA.codacao AS INIC_Codigo,
       SUBSTRING(TP.OBJETIVO FROM 1 FOR 255) AS INIC_Descricao, '' AS PESS_Matricula
  FROM ppa_acoes PA
  JOIN PPA_PROGRAMA PP ON PP.codprog = PA.codprog
  JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA
  JOIN (SELECT DISTINCT EMPRESA, PROGRAMA FROM DESORC) DR ON DR.PROGRAMA = PP.PROGRAMA
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2, 3)";

// ---------------------------------------------------------------------------------------
// INICIATIVA_PROJETO_ATIVIDADE: one record per initiative and its project or activity.

constexpr Layout kIniciativaProjeto{
    .nome = u"INICIATIVA_PROJETO_ATIVIDADE",
    .saida = u"CdsINICIATIVA_PROJETO_ATIVIDADE",
    .campos = {Livre(u"PRAT_Numero", 5), S(u"PRG_Codigo", 4), S(u"OBJ_Codigo", 4), S(u"INIC_Codigo", 4)},
};

constexpr auto kSqlIniciativaProjeto = R"(
SELECT DISTINCT DR.EMPRESA, PA.PROJATIV AS PRAT_NUMERO, PP.PROGRAMA AS PRG_CODIGO, PP.CODPROG AS OBJ_Codigo,
       PA.CODACAO AS INIC_Codigo
  FROM PPA_ACOES PA
  JOIN PPA_PROGRAMA PP ON PP.CODPROG = PA.CODPROG
  JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA
  JOIN (SELECT DISTINCT EMPRESA, PROGRAMA FROM DESORC) DR ON DR.PROGRAMA = PP.PROGRAMA
 GROUP BY 1, 2, 3, 4, 5
 ORDER BY 1, 4, 5, 2)";

// The initiatives that a change law in force from the run's month included; the entity is
// the action's own.
constexpr auto kSqlIniciativaProjetoMensal = R"(
SELECT DISTINCT A.EMPRESA, A.PROJATIV AS PRAT_NUMERO, D.PROGRAMA AS PRG_CODIGO, D.CODPROG AS OBJ_Codigo,
       A.CODACAO AS INIC_Codigo
  FROM PPA_ACOES A
  LEFT JOIN PPA_CADASTRO C ON C.CODLEI = A.CODLEI
  LEFT JOIN PPA_PROGRAMA D ON D.CODPROG = A.CODPROG
 WHERE A.TIPO_LANC = 'IN'
   AND EXTRACT(YEAR FROM C.DTINIALT) = ?
   AND EXTRACT(MONTH FROM C.DTINIALT) = ?
 ORDER BY 1, 4, 5, 2)";

// ---------------------------------------------------------------------------------------
// PLANO_ESTRATEGICO_META: one record per goal of a plan programme in the budget.

constexpr Layout kMeta{
    .nome = u"PLANO_ESTRATEGICO_META",
    .saida = u"CdsPLANO_ESTRATEGICO_META",
    .campos = {S(u"OBJ_Codigo", 4), S(u"META_Codigo", 4), S(u"META_Descricao", 255), D(u"META_DataFinal"),
               S(u"META_UnidadeMedida", 60), V(u"META_Quantidade", 17), S(u"PESS_Matricula", 10)},
};

constexpr auto kSqlMeta = R"(
SELECT DISTINCT DR.EMPRESA, PM.CODPROG AS OBJ_CODIGO, PM.codmeta AS META_CODIGO,
       SUBSTRING(PM.DESCRICAO FROM 1 FOR 255) AS META_DESCRICAO, PM.unidade AS META_UNIDADEMEDIDA,
       PM.indicef AS META_QUANTIDADE, '' AS PESS_MATRICULA
  FROM PPA_METAS PM
  JOIN PPA_PROGRAMA PP ON PP.codprog = PM.codprog
  JOIN (SELECT DISTINCT EMPRESA, PROGRAMA FROM DESORC) DR ON DR.PROGRAMA = PP.PROGRAMA
 ORDER BY 1, 2, 3)";

// The plan's own headers: the goals end with the plan's fourth year.
constexpr auto kSqlPlanoNovo = R"(
SELECT COALESCE(ANOINI, 0) AS ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA')";

const Checagem kMeta00001{"PLANO_ESTRATEGICO_META.00001", u"Lei do PPA",
                          u"PPA > Lei do PPA (deixe uma só lei do PPA, as demais leis são alterações)"};

// ---------------------------------------------------------------------------------------
// PLANO_ESTRATEGICO_INDICADOR: one record per goal of a plan programme in the budget, keyed by
// the programme.

constexpr Layout kIndicador{
    .nome = u"PLANO_ESTRATEGICO_INDICADOR",
    .saida = u"CdsPLANO_ESTRATEGICO_INDICADOR",
    .campos = {S(u"PRG_Codigo", 4), S(u"IND_Codigo", 4), S(u"IND_Descricao", 255),
               S(u"IND_UnidadeMedida", 60), V(u"IND_IndiceInicial", 17), V(u"IND_IndiceDesejado", 17)},
};

constexpr auto kSqlIndicador = R"(
SELECT DISTINCT DR.EMPRESA, PP.PROGRAMA AS PRG_Codigo, PM.codmeta AS IND_Codigo,
       SUBSTRING(PM.DESCRICAO FROM 1 FOR 255) AS IND_Descricao, PM.unidade AS IND_UnidadeMedida,
       PM.indiceR AS IND_IndiceInicial, PM.indiceF AS IND_IndiceDesejado
  FROM PPA_METAS PM
  JOIN PPA_PROGRAMA PP ON PP.codprog = PM.codprog
  JOIN (SELECT DISTINCT EMPRESA, PROGRAMA FROM DESORC) DR ON DR.PROGRAMA = PP.PROGRAMA
 ORDER BY 1, 2, 3)";

// ---------------------------------------------------------------------------------------
// PLANO_ESTRAT_INDIC_INIC: one record per indicator of a programme and initiative of the same
// programme.

constexpr Layout kIndicadorIniciativa{
    .nome = u"PLANO_ESTRAT_INDIC_INIC",
    .saida = u"CdsPLANO_ESTRAT_INDIC_INIC",
    .campos = {S(u"PRG_Codigo", 4), S(u"IND_Codigo", 4), S(u"OBJ_Codigo", 4), S(u"INIC_Codigo", 4)},
};

constexpr auto kSqlIndicadorIniciativa = R"(
SELECT DISTINCT DR.EMPRESA, PP.PROGRAMA AS PRG_Codigo, PM.codmeta AS IND_Codigo, PP.CODPROG AS OBJ_Codigo,
       PA.codacao AS INIC_Codigo
  FROM PPA_METAS PM
  JOIN PPA_PROGRAMA PP ON PP.codprog = PM.codprog
  JOIN ppa_acoes PA ON PA.codprog = PP.codprog
  JOIN (SELECT DISTINCT EMPRESA, PROGRAMA FROM DESORC) DR ON DR.PROGRAMA = PP.PROGRAMA
 ORDER BY 1, 2, 3, 4, 5)";

// ---------------------------------------------------------------------------------------
// PROGRAMA_CATEGORIA_ECONOMICA: one record per programme and economic category of the budget.

constexpr Layout kCategoria{
    .nome = u"PROGRAMA_CATEGORIA_ECONOMICA",
    .saida = u"CdsPROGRAMA_CATEGORIA_ECONOMICA",
    .campos = {S(u"PRG_Codigo", 4), S(u"CTEC_Codigo", 1), S(u"PRGCTEC_AnoReferenciaInicio", 4),
               S(u"PRGCTEC_AnoReferenciaFim", 4), V(u"PRGCTEC_Valor", 17)},
};

// Each budget row counts once, however many plan programme rows list its programme.
constexpr auto kSqlCategoria = R"(
SELECT DR.EMPRESA, DR.PROGRAMA AS PRG_Codigo, DR.CATEGORIA AS CTEC_Codigo, Sum(DR.dotac) AS PRGCTEC_Valor
  FROM DESORC DR
  JOIN TABPROGRAMA TP ON TP.PROGRAMA = DR.PROGRAMA
 GROUP BY 1, 2, 3
 ORDER BY 1, 2, 3)";

void PLANO_ESTRATEGICO_PPA(TdmArqs& e)
{
    escrever(e, kPlano, Consulta{.sql = sql(kSqlPlano), .porEntidade = true}, [&](const Fonte& f, Saida& s) {
        s(u"LEI_Numero", e.VerificaLEI(QStringLiteral("PPA"), f("LEI_NUMERO"), f("ANOLEI"), f("EMPRESA"),
                                       QStringLiteral("07"), true));
        s(u"PLNEPPA_Tipo", f("PLNEPPA_TIPO"));
    });
}

void PLANO_ESTRATEGICO_OBJETIVO(TdmArqs& e)
{
    escrever(e, kObjetivo, Consulta{.sql = sql(kSqlObjetivo), .porEntidade = true},
             [](const Fonte& f, Saida& s) {
                 s(u"OBJ_Codigo", f("OBJ_CODIGO"));
                 s(u"OBJ_Descricao", f("OBJ_DESCRICAO"));
                 s(u"PRG_Codigo", f("PRG_CODIGO"));
             });
}

void PLANO_ESTRAT_OBJET_ORGAO(TdmArqs& e)
{
    escrever(e, kObjetivoOrgao, Consulta{.sql = sql(kSqlObjetivoOrgao), .porEntidade = true},
             [](const Fonte& f, Saida& s) {
                 s(u"OBJ_Codigo", f("OBJ_CODIGO"));
                 s(u"ORG_Codigo", f("ORG_CODIGO"));
             });
}

void PLANO_ESTRATEGICO_INICIATIVA(TdmArqs& e)
{
    escrever(e, kIniciativa, Consulta{.sql = sql(kSqlIniciativa), .porEntidade = true},
             [](const Fonte& f, Saida& s) {
                 s(u"OBJ_Codigo", f("OBJ_CODIGO"));
                 s(u"INIC_Codigo", f("INIC_CODIGO"));
                 s(u"INIC_Descricao", f("INIC_DESCRICAO"));
                 s(u"PESS_Matricula", matricula(f("PESS_MATRICULA")));
             });
}

void INICIATIVA_PROJETO_ATIVIDADE(TdmArqs& e)
{
    const Consulta consulta = e.carga().cargaMensal()
                                  ? Consulta{.sql = sql(kSqlIniciativaProjetoMensal),
                                             .porEntidade = true,
                                             .parametros = {e.carga().Ano, e.carga().Mes}}
                                  : Consulta{.sql = sql(kSqlIniciativaProjeto), .porEntidade = true};
    escrever(e, kIniciativaProjeto, consulta, [&](const Fonte& f, Saida& s) {
        s(u"PRAT_Numero",
          numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade));
        s(u"PRG_Codigo", f("PRG_CODIGO"));
        s(u"OBJ_Codigo", f("OBJ_CODIGO"));
        s(u"INIC_Codigo", f("INIC_CODIGO"));
    });
}

void PLANO_ESTRATEGICO_META(TdmArqs& e)
{
    Escrita w(e, kMeta);
    if (!w.selecionada())
        return;
    // The final date comes from the plan's single header: with several the goals cannot be
    // dated and the file stays empty; with none the date is empty.
    const data::ClientDataSet planos = e.consultar(sql(kSqlPlanoNovo));
    if (planos.recordCount() > 1) {
        logarSemLinha(
            e, kMeta00001,
            QStringLiteral("Existe mais de uma Lei do PPA (") + QString::number(planos.recordCount()) +
                QStringLiteral(" leis com lançamento NV); a data final das metas não pode ser definida."));
        w.fechar();
        return;
    }
    const QDate dataFinal =
        planos.isEmpty() ? QDate() : QDate(int(planos.value(QStringLiteral("ANOINI")).toInt()) + 3, 12, 31);
    w.SQL({.sql = sql(kSqlMeta), .porEntidade = true});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        s(u"OBJ_Codigo", f("OBJ_CODIGO"));
        s(u"META_Codigo", f("META_CODIGO"));
        s(u"META_Descricao", f("META_DESCRICAO"));
        s(u"META_DataFinal", dataFinal);
        s(u"META_UnidadeMedida", f("META_UNIDADEMEDIDA"));
        s(u"META_Quantidade", f.decimal("META_QUANTIDADE"));
        s(u"PESS_Matricula", matricula(f("PESS_MATRICULA")));
    });
}

void PLANO_ESTRATEGICO_INDICADOR(TdmArqs& e)
{
    escrever(e, kIndicador, Consulta{.sql = sql(kSqlIndicador), .porEntidade = true},
             [](const Fonte& f, Saida& s) {
                 s(u"PRG_Codigo", f("PRG_CODIGO"));
                 s(u"IND_Codigo", f("IND_CODIGO"));
                 s(u"IND_Descricao", f("IND_DESCRICAO"));
                 s(u"IND_UnidadeMedida", f("IND_UNIDADEMEDIDA"));
                 s(u"IND_IndiceInicial", f.decimal("IND_INDICEINICIAL"));
                 s(u"IND_IndiceDesejado", f.decimal("IND_INDICEDESEJADO"));
             });
}

void PLANO_ESTRAT_INDIC_INIC(TdmArqs& e)
{
    escrever(e, kIndicadorIniciativa, Consulta{.sql = sql(kSqlIndicadorIniciativa), .porEntidade = true},
             [](const Fonte& f, Saida& s) {
                 s(u"PRG_Codigo", f("PRG_CODIGO"));
                 s(u"IND_Codigo", f("IND_CODIGO"));
                 s(u"OBJ_Codigo", f("OBJ_CODIGO"));
                 s(u"INIC_Codigo", f("INIC_CODIGO"));
             });
}

void PROGRAMA_CATEGORIA_ECONOMICA(TdmArqs& e)
{
    escrever(e, kCategoria, Consulta{.sql = sql(kSqlCategoria), .porEntidade = true},
             [&](const Fonte& f, Saida& s) {
                 // A programme without budget in the category is left out.
                 if (f.decimal("PRGCTEC_VALOR").isZero())
                     return;
                 s(u"PRG_Codigo", f("PRG_CODIGO"));
                 s(u"CTEC_Codigo", f("CTEC_CODIGO"));
                 s(u"PRGCTEC_AnoReferenciaInicio", e.carga().Ano);
                 s(u"PRGCTEC_AnoReferenciaFim", e.carga().Ano);
                 s(u"PRGCTEC_Valor", f.decimal("PRGCTEC_VALOR"));
             });
}

const EntradaEscritor kEscritores[] = {
    {u"PLANO_ESTRATEGICO_PPA", &PLANO_ESTRATEGICO_PPA},
    {u"PLANO_ESTRATEGICO_INICIATIVA", &PLANO_ESTRATEGICO_INICIATIVA},
    {u"PLANO_ESTRATEGICO_META", &PLANO_ESTRATEGICO_META},
    {u"PLANO_ESTRATEGICO_OBJETIVO", &PLANO_ESTRATEGICO_OBJETIVO},
    {u"PLANO_ESTRAT_OBJET_ORGAO", &PLANO_ESTRAT_OBJET_ORGAO},
    {u"INICIATIVA_PROJETO_ATIVIDADE", &INICIATIVA_PROJETO_ATIVIDADE},
    {u"PROGRAMA_CATEGORIA_ECONOMICA", &PROGRAMA_CATEGORIA_ECONOMICA},
    {u"PLANO_ESTRATEGICO_INDICADOR", &PLANO_ESTRATEGICO_INDICADOR},
    {u"PLANO_ESTRAT_INDIC_INIC", &PLANO_ESTRAT_INDIC_INIC},
};

} // namespace

TabelaEscritores escritoresPlanoEstrategico()
{
    return kEscritores;
}

} // namespace layouts
