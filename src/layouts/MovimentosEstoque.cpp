// Stock movement layouts of the purchasing module's requisitions: per budget allocation and
// day, what entered ('03') and left ('06') the stock in the run month, or the opening stock
// ('05') in the initial load; and the value of each exit requisition per allocation, with the
// plate of the item's cost centre. Only products that are no service count.
#include "data/ClientDataSet.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"
#include "port/PtBr.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// MOVIMENTO_MATERIAL: one record per allocation, day and direction.

constexpr Layout kMovimento{
    .nome = u"MOVIMENTO_MATERIAL",
    .saida = u"CdsMovimento_Material",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"ELDE_Codigo", 2), S(u"SELDE_Codigo", 2),
               S(u"DELDE_Codigo", 2), D(u"MVMAT_Data"), S(u"MVMAT_Tipo", 2), V(u"MVMAT_Quantidade", 13),
               S(u"MVMAT_UnidadeMedida", 2), V(u"MVMAT_ValorTotal", 17)},
};

// The allocation codes of a requisition item, each the first of its sources that has a value:
// the commitment's prior-year codes, the order item's allocation, the requisition's commitment.
// The unit of measure follows the detail: '99' without one ('00'), otherwise '09'.
constexpr auto kCodigosDaDotacao = R"(
       COALESCE(SUBSTRING(DESPES.CODLO_ANT FROM 3 FOR 2), DESDIS.ORGAO, FEMP.ORGAO) AS ORG_CODIGO,
       COALESCE(SUBSTRING(DESPES.CODLO_ANT FROM 5 FOR 2), DESDIS.UNIDADE, FEMP.UNIDADE) AS UNOR_CODIGO,
       COALESCE(ICADPED_FIC.ELEMENTO, DESPES.ELEMENTO, SUBSTRING(DESPES.CATEC_ANT FROM 8 FOR 2)) AS ELDE_CODIGO,
       COALESCE(ICADPED_FIC.DESDOBRO, DESPES.DESDOBRO, SUBSTRING(DESPES.CATEC_ANT FROM 11 FOR 2)) AS SELDE_CODIGO,
       COALESCE(ICADPED_FIC.SUBDESDOBRO, DESPES.SUBDESDOBRO, '00') AS DELDE_CODIGO,
       REQUI.DATAE AS MVMAT_DATA,
       '%1' AS MVMAT_TIPO,
       CASE WHEN COALESCE(ICADPED_FIC.SUBDESDOBRO, DESPES.SUBDESDOBRO, '00') = '00' THEN '99' ELSE '09' END
         AS MVMAT_UNIDADEMEDIDA,
       SUM(ICADREQ.QUAN%2) AS MVMAT_QUANTIDADE,
       SUM(ICADREQ.VATO%2) AS MVMAT_VALORTOTAL
  FROM ICADREQ
  JOIN REQUI ON REQUI.REQUI = ICADREQ.REQUI
  LEFT JOIN DESPES ON DESPES.PKEMP = REQUI.PKEMP_REQUI
  LEFT JOIN DESDIS FEMP ON FEMP.FICHA = DESPES.FICHA
  LEFT JOIN ICADPED_FIC ON ICADPED_FIC.NUMPED = REQUI.NUMPED AND ICADPED_FIC.ITEM = ICADREQ.ITEM
  LEFT JOIN DESDIS ON DESDIS.FICHA = ICADPED_FIC.FICHA
  LEFT JOIN CADEST ON CADEST.CADPRO = ICADREQ.CADPRO
  LEFT JOIN CADUNIMEDIDA ON CADUNIMEDIDA.SIGLA = CADEST.UNID1
 WHERE REQUI.NUM > 0
   AND %3
   AND COALESCE(CADEST.TIPOPRO, 'P') <> 'S'
   AND ICADREQ.VATO%2 > 0)";

// One branch per direction: '03' the entries (columns 1), '06' the exits (columns 2), with
// the requisition's columns `chave` (or none) after the entity.
QString ramoDoMes(const char* tipo, const char* colunas, const QString& mes, const QString& chave,
                  const QString& agrupamento)
{
    return QStringLiteral("SELECT REQUI.EMPRESA,") + (chave.isEmpty() ? QString() : chave + u',') +
           sql(kCodigosDaDotacao).arg(QString::fromLatin1(tipo), QString::fromLatin1(colunas), mes) +
           QStringLiteral("\n GROUP BY ") + agrupamento;
}

// The check pass's query: per requisition, with its entry and exit flags.
constexpr auto kChaveRequisicao = "\n       REQUI.REQUI, REQUI.ENTR, REQUI.SAID";
constexpr auto kGrupoRequisicao = "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12";
constexpr auto kOrdemRequisicao = "\n ORDER BY 1, 2, 11";
// The write pass's query: per allocation, day, direction and unit.
constexpr auto kGrupoDotacao = "1, 2, 3, 4, 5, 6, 7, 8, 9";
constexpr auto kOrdemDotacao = "\n ORDER BY 6, 4, 7, 2, 8, 5, 3";

Consulta consultaDoMes(TdmArqs& e, bool porRequisicao)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("REQUI.DATAE"));
    const QString chave = porRequisicao ? sql(kChaveRequisicao) : QString();
    const QString grupo = sql(porRequisicao ? kGrupoRequisicao : kGrupoDotacao);
    const QString texto = ramoDoMes("03", "1", mes.texto, chave, grupo) + QStringLiteral("\nUNION ALL\n") +
                          ramoDoMes("06", "2", mes.texto, chave, grupo) +
                          sql(porRequisicao ? kOrdemRequisicao : kOrdemDotacao);
    std::vector<db::Value> parametros = mes.parametros;
    parametros.insert(parametros.end(), mes.parametros.begin(), mes.parametros.end());
    return {.sql = texto, .porEntidade = true, .parametros = std::move(parametros)};
}

// The opening stock: the opening requisition of every entity, entries less exits, under the
// entity's first organ and unit of the budget.
constexpr auto kSqlSaldoInicial = R"(
SELECT ICADREQ.EMPRESA,
       (SELECT FIRST 1 O.ORGAO FROM DESORC O WHERE O.EMPRESA = ICADREQ.EMPRESA ORDER BY O.FICHA) AS ORG_CODIGO,
       (SELECT FIRST 1 O.UNIDADE FROM DESORC O WHERE O.EMPRESA = ICADREQ.EMPRESA ORDER BY O.FICHA) AS UNOR_CODIGO,
       COALESCE(ICADPED_FIC.ELEMENTO, '99') AS ELDE_CODIGO,
       COALESCE(ICADPED_FIC.DESDOBRO, '00') AS SELDE_CODIGO,
       COALESCE(ICADPED_FIC.SUBDESDOBRO, '00') AS DELDE_CODIGO,
       REQUI.DATAE AS MVMAT_DATA,
       '05' AS MVMAT_TIPO,
       CASE WHEN COALESCE(ICADPED_FIC.SUBDESDOBRO, '00') = '00' THEN '99' ELSE '09' END AS MVMAT_UNIDADEMEDIDA,
       SUM(ICADREQ.QUAN1 - ICADREQ.QUAN2) AS MVMAT_QUANTIDADE,
       SUM(ICADREQ.VATO1 - ICADREQ.VATO2) AS MVMAT_VALORTOTAL
  FROM ICADREQ
  JOIN REQUI ON REQUI.REQUI = ICADREQ.REQUI
  LEFT JOIN ICADPED_FIC ON ICADPED_FIC.NUMPED = REQUI.NUMPED AND ICADPED_FIC.ITEM = ICADREQ.ITEM
  LEFT JOIN DESDIS ON DESDIS.FICHA = ICADPED_FIC.FICHA
  LEFT JOIN CADEST ON CADEST.CADPRO = ICADREQ.CADPRO
  LEFT JOIN CADUNIMEDIDA ON CADUNIMEDIDA.SIGLA = CADEST.UNID1
 WHERE REQUI.NUM = '000000'
   AND COALESCE(CADEST.TIPOPRO, 'P') <> 'S'
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9
 ORDER BY 6, 4, 7, 2, 8, 5, 3)";

const Checagem kMovimento00001{
    "MOVIMENTO_MATERIAL.00001", u"Dotação inválida",
    u"Módulo Compras > Movimento > Requisição de Entrada ou Saida ou Módulo T.Contas > Config.Gerais > Lcto "
    u"Manual > Requisições e Empenhos",
    u"A"};
const Checagem kMovimento00002{"MOVIMENTO_MATERIAL.00002", u"Órgão e Unidade",
                               u"Módulo Compras > Movimento > Requisição de Entrada ou Saida", u"A"};

// The check pass: every requisition with an allocation code missing is named once per
// direction; a requisition flagged both entry and exit only through its entry. It writes
// nothing and moves no progress. Its rows are read as they come, never held together, each
// stored as a loaded dataset stores it.
void checarRequisicoes(TdmArqs& e)
{
    const Consulta consulta = consultaDoMes(e, true);
    e.tracarConsulta(consulta.sql);
    db::Transaction t(e.conexao(), db::Transaction::Mode::ReadOnly);
    db::Query q(t, consulta.sql);
    for (std::size_t i = 0; i < consulta.parametros.size(); ++i)
        q.bind(int(i), consulta.parametros[i]);
    q.execute();
    data::ClientDataSet cds;
    cds.openForStreaming(q);
    const QString entidade = QString::number(e.carga().Entidade);
    static constexpr const char* kCodigos[] = {"ORG_CODIGO", "UNOR_CODIGO", "ELDE_CODIGO", "SELDE_CODIGO",
                                               "DELDE_CODIGO"};
    int linha = 0;
    while (cds.streamNextRow(q)) {
        e.atenderEventos();
        const auto texto = [&cds](const char* coluna) {
            return cds.value(QString::fromLatin1(coluna)).toString();
        };
        if (e.carga().Entidade != 0 && texto("EMPRESA").trimmed() != entidade)
            continue;
        ++linha;
        bool falta = false;
        for (const char* coluna : kCodigos)
            falta = falta || texto(coluna).trimmed().isEmpty();
        if (!falta)
            continue;
        const QString requisicao = texto("REQUI");
        if (texto("MVMAT_TIPO") == u"03")
            e.Log(
                QString::fromLatin1(kMovimento00001.erro), QString::fromUtf16(kMovimento00001.descricao),
                QStringLiteral("A"), e.Arq,
                QStringLiteral("Necessário informar pedido ou empenho envolvido na requisição de ENTRADA: ") +
                    requisicao,
                QString::fromUtf16(kMovimento00001.solucao), linha);
        else if (!(texto("ENTR") == u"S" && texto("SAID") == u"S"))
            e.Log(QString::fromLatin1(kMovimento00001.erro), QString::fromUtf16(kMovimento00001.descricao),
                  QStringLiteral("A"), e.Arq,
                  QStringLiteral("Necessário informar pedido ou empenho envolvido na requisição de SAÍDA: ") +
                      requisicao,
                  QString::fromUtf16(kMovimento00001.solucao), linha);
    }
}

void MOVIMENTO_MATERIAL(TdmArqs& e)
{
    Escrita w(e, kMovimento);
    if (!w.selecionada())
        return;
    if (e.carga().cargaInicial()) {
        // Every entity's opening stock, whatever entity the run is for.
        w.SQL({.sql = sql(kSqlSaldoInicial)});
    } else {
        checarRequisicoes(e);
        w.SQL(consultaDoMes(e, false));
    }
    const bool zeroADireita = e.carga().CkZeroADireitaNaUnidade;
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        if (f("ORG_CODIGO").trimmed().isEmpty())
            logar(e, kMovimento00002,
                  QStringLiteral("Órgão e Unidade não foi informada e é obrigatória. \rTipo de Movimento "
                                 "(03-Ent/06-Sai): ") +
                      f("MVMAT_TIPO") + QStringLiteral("\rData: ") +
                      port::PtBr::formatDate(f.data("MVMAT_DATA")));
        const QString detalhe = Ret_MT(Formato::S, f("DELDE_CODIGO"), 2);
        s(u"ORG_Codigo", f("ORG_CODIGO"));
        s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), zeroADireita));
        s(u"ELDE_Codigo", f("ELDE_CODIGO"));
        s(u"SELDE_Codigo", f("SELDE_CODIGO"));
        s(u"DELDE_Codigo", f("DELDE_CODIGO"));
        s(u"MVMAT_Data", f.data("MVMAT_DATA"));
        s(u"MVMAT_Tipo", f("MVMAT_TIPO"));
        if (detalhe != u"00")
            s(u"MVMAT_Quantidade", f.decimal("MVMAT_QUANTIDADE"));
        else
            s.vazio(u"MVMAT_Quantidade");
        s(u"MVMAT_UnidadeMedida", f("MVMAT_UNIDADEMEDIDA"));
        s(u"MVMAT_ValorTotal", f.decimal("MVMAT_VALORTOTAL"));
    });
}

// ---------------------------------------------------------------------------------------
// MOVIMENTO_MATERIAL_REQUISICAO: one record per exit requisition, allocation and plate.

constexpr Layout kRequisicao{
    .nome = u"MOVIMENTO_MATERIAL_REQUISICAO",
    .saida = u"CdsMovimento_Material_Requisicao",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"ELDE_Codigo", 2), S(u"SELDE_Codigo", 2),
               S(u"DELDE_Codigo", 2), D(u"MVMAT_Data"), S(u"MVMAT_Tipo", 2), S(u"MVMAT_NumRequisicao", 10),
               V(u"MVMAT_Valor", 17), S(u"VEIC_Identificacao", 30)},
};

// The order item is found by item and product, else by product and cost centre; the first
// match gives every code. Only items paid by an allocation count. %1 the month.
constexpr auto kSqlRequisicao = R"(
SELECT DISTINCT ICADREQ.EMPRESA,
       COALESCE(D1.ORGAO, D2.ORGAO) AS ORG_CODIGO,
       COALESCE(D1.UNIDADE, D2.UNIDADE) AS UNOR_CODIGO,
       COALESCE(IPF1.ELEMENTO, IPF2.ELEMENTO) AS ELDE_CODIGO,
       COALESCE(IPF1.DESDOBRO, IPF2.DESDOBRO) AS SELDE_CODIGO,
       COALESCE(COALESCE(IPF1.SUBDESDOBRO, IPF2.SUBDESDOBRO), '00') AS DELDE_CODIGO,
       REQUI.DATAE AS MVMAT_DATA,
       '06' AS MVMAT_TIPO,
       REQUI.REQUI AS MVMAT_NUMREQUISICAO,
       CENTROCUSTO.PLACA AS VEIC_IDENTIFICACAO,
       SUM(ICADREQ.QUAN2) AS MVMAT_QUANTIDADE,
       SUM(ICADREQ.VATO2) AS MVMAT_VALOR
  FROM ICADREQ
  JOIN REQUI ON REQUI.ID_REQUI = ICADREQ.ID_REQUI
  LEFT JOIN CENTROCUSTO ON CENTROCUSTO.CODCCUSTO = ICADREQ.CODCCUSTO
  LEFT JOIN ICADPED IP1 ON IP1.ID_CADPED = REQUI.ID_CADPED AND IP1.ITEM = ICADREQ.ITEM
                       AND IP1.CADPRO = ICADREQ.CADPRO
  LEFT JOIN ICADPED_FIC IPF1 ON IPF1.ID_CADPED = IP1.ID_CADPED AND IPF1.ITEM = IP1.ITEM
  LEFT JOIN DESDIS D1 ON D1.FICHA = IPF1.FICHA
  LEFT JOIN ICADPED IP2 ON IP2.ID_CADPED = REQUI.ID_CADPED AND IP2.CADPRO = ICADREQ.CADPRO
                       AND IP2.CODCCUSTO = ICADREQ.CODCCUSTO
  LEFT JOIN ICADPED_FIC IPF2 ON IPF2.ID_CADPED = IP2.ID_CADPED AND IPF2.ITEM = IP2.ITEM
  LEFT JOIN DESDIS D2 ON D2.FICHA = IPF2.FICHA
  LEFT JOIN CADEST ON CADEST.CADPRO = ICADREQ.CADPRO
 WHERE ICADREQ.QUAN2 > 0
   AND (COALESCE(IPF1.FICHA, IPF2.FICHA) IS NOT NULL)
   AND %1
   AND COALESCE(CADEST.TIPOPRO, 'P') <> 'S'
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
 ORDER BY 1, 7, 9, 2, 3, 4, 5, 6, 10)";

void MOVIMENTO_MATERIAL_REQUISICAO(TdmArqs& e)
{
    const auto consulta = [&e] {
        const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("REQUI.DATAE"));
        return Consulta{
            .sql = sql(kSqlRequisicao).arg(mes.texto), .porEntidade = true, .parametros = mes.parametros};
    };
    escrever(e, kRequisicao, consulta, [&e](const Fonte& f, Saida& s) {
        s(u"ORG_Codigo", f("ORG_CODIGO"));
        s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
        s(u"ELDE_Codigo", f("ELDE_CODIGO"));
        s(u"SELDE_Codigo", f("SELDE_CODIGO"));
        s(u"DELDE_Codigo", f("DELDE_CODIGO"));
        s(u"MVMAT_Data", f.data("MVMAT_DATA"));
        s(u"MVMAT_Tipo", f("MVMAT_TIPO"));
        s(u"MVMAT_NumRequisicao", f("MVMAT_NUMREQUISICAO"));
        s(u"MVMAT_Valor", f.decimal("MVMAT_VALOR"));
        s(u"VEIC_Identificacao", f("VEIC_IDENTIFICACAO"));
    });
}

const EntradaEscritor kEscritores[] = {
    {u"MOVIMENTO_MATERIAL", &MOVIMENTO_MATERIAL},
    {u"MOVIMENTO_MATERIAL_REQUISICAO", &MOVIMENTO_MATERIAL_REQUISICAO},
};

} // namespace

TabelaEscritores escritoresMovimentosEstoque()
{
    return kEscritores;
}

} // namespace layouts
