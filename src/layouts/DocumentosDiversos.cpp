// Layouts of the miscellaneous-documents register (reports, plans, opinions sent as PDF with
// the load type they belong to) and of the legislative-decree register.
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

namespace {

// The document types of a period (quarter, semester): their month of competence is the
// period's number.
bool tipoDePeriodo(const QString& tdd)
{
    const QString t = tdd.trimmed();
    return t == u"107" || t == u"108" || t == u"109" || t == u"124";
}

// DD_MesCompetencia of both document files. A register text that is no whole number goes
// through the conversion guard instead of stopping the run.
void mapearMesCompetencia(TdmArqs& e, Saida& s, const Fonte& f)
{
    const QString mes = tipoDePeriodo(f("TDD_CODIGO")) ? f("NRO_PERIODO") : f("DD_MESCOMPETENCIA");
    campoInteiro(e, s, u"DD_MesCompetencia", Ret_MT(Formato::I, mes, 0));
}

// ---------------------------------------------------------------------------------------
// DOCUMENTO_DIVERSO: one record per document registered for the run's load type and period.

constexpr Layout kDocumentoDiverso{
    .nome = u"DOCUMENTO_DIVERSO",
    .saida = u"CdsDOCUMENTO_DIVERSO",
    .campos = {S(u"DD_Exercicio", 4), Inteiro(u"DD_MesCompetencia"), S(u"DD_Numero", 16),
               S(u"DD_NomeArqPDF", 19), Inteiro(u"DD_TipoPeriodo"), Inteiro(u"TDD_Codigo")},
};

// %1: the period condition of the load type. The rows carry no entity: the documents of every
// entity are written.
constexpr auto kSqlDocumentoDiverso = R"(
SELECT A.DD_EXERCICIO,
       A.DD_MESCOMPETENCIA,
       A.DD_NUMERO,
       A.DD_NOMEARQPDF,
       A.TIPO_PERIODO,
       A.NRO_PERIODO,
       A.TDD_CODIGO
  FROM VUVAD_DOCDIVERSOS A
 WHERE A.TIPO = ?
   AND %1
 ORDER BY A.DD_EXERCICIO, A.DD_MESCOMPETENCIA, A.DD_NUMERO, A.CODIGO)";

// The period of the load type: the sending date of an immediate load, the exercise of the
// government-accounts load, otherwise the run's month ("00" planning, "21" to "23" the special
// plan loads) of the run's exercise.
Consulta consultaDocumentos(const TdmArqs& e)
{
    const OpcoesDaCarga& c = e.carga();
    std::vector<db::Value> parametros = {db::Value(c.TipoArq)};
    QString periodo;
    if (c.TipoArq == u"CARGA DE ENVIO IMEDIATO") {
        periodo = QStringLiteral("A.DATA_TEMP = ?");
        parametros.emplace_back(c.DTemp);
    } else if (c.TipoArq == u"CARGA ESPECIAL DE CONTAS DE GOVERNO") {
        periodo = QStringLiteral("A.DD_EXERCICIO = ?");
        parametros.emplace_back(c.Ano);
    } else {
        periodo = QStringLiteral("A.DD_MESCOMPETENCIA = ? AND A.DD_EXERCICIO = ?");
        parametros.emplace_back(std::int64_t(c.Mes.toInt()));
        parametros.emplace_back(c.Ano);
    }
    return {.sql = sql(kSqlDocumentoDiverso).arg(periodo), .parametros = std::move(parametros)};
}

QString tipoPeriodo(const QString& tipo)
{
    if (tipo == u"Qua")
        return QStringLiteral("1");
    if (tipo == u"Sem")
        return QStringLiteral("2");
    return {};
}

void DOCUMENTO_DIVERSO(TdmArqs& e)
{
    Escrita w(e, kDocumentoDiverso);
    if (!w.selecionada() || e.carga().TipoArq == u"CARGA INICIAL")
        return;
    w.SQL(consultaDocumentos(e));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        s(u"DD_Exercicio", f("DD_EXERCICIO"));
        mapearMesCompetencia(e, s, f);
        s(u"DD_Numero", f("DD_NUMERO"));
        s(u"DD_NomeArqPDF", f("DD_NOMEARQPDF"));
        campoInteiro(e, s, u"DD_TipoPeriodo", tipoPeriodo(f("TIPO_PERIODO")));
        campoInteiro(e, s, u"TDD_Codigo", Ret_MT(Formato::I, f("TDD_CODIGO"), 0));
    });
}

// ---------------------------------------------------------------------------------------
// DOCUMENTO_DIVERSO_PUBLICACAO: one record per publication of a document of the month.

constexpr Layout kDocumentoDiversoPublicacao{
    .nome = u"DOCUMENTO_DIVERSO_PUBLICACAO",
    .saida = u"CdsDOCUMENTO_DIVERSO_PUBLICACAO",
    .campos = {S(u"DD_Exercicio", 4), Inteiro(u"DD_MesCompetencia"), S(u"DD_Numero", 16),
               Inteiro(u"LCPUBL_Codigo"), Inteiro(u"DDP_TipoPublicacao"), D(u"DDP_DataPublicacao"),
               S(u"DDP_LocalPublicacao", 255), S(u"DDP_NumDiario", 10), Inteiro(u"DDP_Pagina"),
               Inteiro(u"DDP_PaginaFinal"), S(u"DDP_NomeArqPDF", 20)},
};

// Place code 0 is the register's "no place": only the documents with a place are published.
constexpr auto kSqlDocumentoDiversoPublicacao = R"(
SELECT A.DD_EXERCICIO,
       A.DD_MESCOMPETENCIA,
       A.DD_NUMERO,
       A.TIPO_PERIODO,
       A.NRO_PERIODO,
       A.TDD_CODIGO,
       A.LCPUBL_CODIGO,
       A.DDP_TIPOPUBLICACAO,
       A.DDP_DATAPUBLICACAO,
       A.DDP_LOCALPUBLICACAO,
       A.DDP_NUMDIARIO,
       A.DDP_PAGINA,
       A.DDP_NOMEARQPDF
  FROM VUVAD_DOCDIVERSOS A
 WHERE A.TIPO = ?
   AND A.LCPUBL_CODIGO IS NOT NULL
   AND A.LCPUBL_CODIGO <> 0
   AND A.DD_MESCOMPETENCIA = ?
   AND A.DD_EXERCICIO = ?
 ORDER BY A.DD_EXERCICIO, A.DD_MESCOMPETENCIA, A.DD_NUMERO, A.CODIGO)";

// The official gazettes (types 1 to 4) have a number and pages.
bool publicacaoEmDiario(const QString& tipo)
{
    const QString t = tipo.trimmed();
    return t == u"1" || t == u"2" || t == u"3" || t == u"4";
}

void DOCUMENTO_DIVERSO_PUBLICACAO(TdmArqs& e)
{
    const OpcoesDaCarga& c = e.carga();
    escrever(e, kDocumentoDiversoPublicacao,
             Consulta{.sql = sql(kSqlDocumentoDiversoPublicacao),
                      .parametros = {db::Value(c.TipoArq), db::Value(std::int64_t(c.Mes.toInt())),
                                     db::Value(c.Ano)}},
             [&](const Fonte& f, Saida& s) {
                 const bool diario = publicacaoEmDiario(f("DDP_TIPOPUBLICACAO"));
                 s(u"DD_Exercicio", f("DD_EXERCICIO"));
                 mapearMesCompetencia(e, s, f);
                 s(u"DD_Numero", f("DD_NUMERO"));
                 campoInteiro(e, s, u"LCPUBL_Codigo", Ret_MT(Formato::I, f("LCPUBL_CODIGO"), 0));
                 campoInteiro(e, s, u"DDP_TipoPublicacao", Ret_MT(Formato::I, f("DDP_TIPOPUBLICACAO"), 0));
                 campoData(e, s, u"DDP_DataPublicacao", f("DDP_DATAPUBLICACAO"));
                 s(u"DDP_LocalPublicacao", f("DDP_LOCALPUBLICACAO"));
                 if (diario)
                     s(u"DDP_NumDiario", f("DDP_NUMDIARIO"));
                 if (diario)
                     campoInteiro(e, s, u"DDP_Pagina", Ret_MT(Formato::I, f("DDP_PAGINA"), 0));
                 if (diario)
                     campoInteiro(e, s, u"DDP_PaginaFinal", Ret_MT(Formato::I, f("DDP_PAGINA"), 0));
                 s(u"DDP_NomeArqPDF", f("DDP_NOMEARQPDF"));
             });
}

// ---------------------------------------------------------------------------------------
// DECRETO_LEGISLATIVO: one record per legislative decree of the run's entity, any exercise.

constexpr Layout kDecretoLegislativo{
    .nome = u"DECRETO_LEGISLATIVO",
    .saida = u"CdsDECRETO_LEGISLATIVO",
    .campos = {S(u"DECRL_Exercicio", 4), D(u"DECRL_Data"), I(u"DECRL_DecisaoCamara"),
               I(u"DECRL_JulgamentoLegislativo")},
};

constexpr auto kSqlDecretoLegislativo = R"(
SELECT A.ENTIDADE AS EMPRESA,
       A.ANO AS DECRL_EXERCICIO,
       A.DATA AS DECRL_DATA,
       A.COD_DECISAO AS DECRL_DECISAOCAMARA,
       A.COD_JULGAMENTO AS DECRL_JULGAMENTOLEGISLATIVO
  FROM VUVAD_DECRETO_LEGISLATIVO A
 ORDER BY A.ENTIDADE, A.ANO, A.DATA, A.COD_DECISAO, A.COD_JULGAMENTO)";

void DECRETO_LEGISLATIVO(TdmArqs& e)
{
    escrever(e, kDecretoLegislativo, Consulta{.sql = sql(kSqlDecretoLegislativo), .porEntidade = true},
             [&](const Fonte& f, Saida& s) {
                 s(u"DECRL_Exercicio", f("DECRL_EXERCICIO"));
                 s(u"DECRL_Data", f.data("DECRL_DATA"));
                 s(u"DECRL_DecisaoCamara", f("DECRL_DECISAOCAMARA"));
                 s(u"DECRL_JulgamentoLegislativo", f("DECRL_JULGAMENTOLEGISLATIVO"));
             });
}

constexpr EntradaEscritor kEscritores[] = {
    {u"DOCUMENTO_DIVERSO", DOCUMENTO_DIVERSO},
    {u"DOCUMENTO_DIVERSO_PUBLICACAO", DOCUMENTO_DIVERSO_PUBLICACAO},
    {u"DECRETO_LEGISLATIVO", DECRETO_LEGISLATIVO},
};

} // namespace

TabelaEscritores escritoresDocumentosDiversos()
{
    return kEscritores;
}

} // namespace layouts
