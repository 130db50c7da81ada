// Bidding-process layouts of the immediate load: the process itself, its budget allocations,
// its demanding organs and its current situation; and the value limits of the bidding
// modalities of the monthly load. The processes are those whose sending date is the run's
// (RegrasLicitacao); every source lists them by NUMLIC, so the first process read keeps a
// number that two processes share.
#include <QSet>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasContratos.h"
#include "layouts/RegrasLicitacao.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// PROCESSO_LICITATORIO: one record per process number of the sending date.

constexpr Layout kProcesso{
    .nome = u"PROCESSO_LICITATORIO",
    .saida = u"CdsProcesso_Licitatorio",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), S(u"CG_Identificacao", 20),
               S(u"CG_IdentificAutorProjeto", 20), S(u"PLIC_NUMPMIMPI", 16), S(u"PLIC_NUMLICITACAO", 16),
               S(u"PLIC_MODALIDADE", 2), S(u"PLIC_NUMATA", 16), I(u"PLIC_TipoParticipacao"),
               I(u"PLIC_CodigoTCEAtaAdesao")},
};

// %1: process number and year, %2: modality. One "?": the sending date.
constexpr auto kSqlProcesso = R"(
SELECT A.EMPRESA,
       A.NUMLIC,
       %1,
       EXTRACT(MONTH FROM A.DATAE) AS MESLICITACAO,
       %2,
       F.INSMF AS CG_IDENTIFICACAO,
       A.ESPECIETCE_ORGAO_CARONA AS PLIC_MODALIDADE,
       A.CONTROLE_ATA_ORGAO_CARONA AS PLIC_NUMATA,
       A.PROCLIC_ORGAO_CARONA AS PLIC_NUMLICITACAO,
       A.ESPECIETCE_NRO_ORGAO_CARONA AS PLIC_NUMPMIMPI,
       E.CGC AS CG_IDENTIFICAUTORPROJETO
  FROM CADLIC A
  LEFT JOIN DESFOR F ON F.CODIF = A.CODIF_ORGAO_CARONA
  LEFT JOIN CADCLI E ON E.EMPRESA = A.EMPRESA
 WHERE A.DTENVIO_TCE = ?
 ORDER BY A.NUMLIC)";

// Writes the process layout for the sending date, with porEntidade set. Each row's number is cut
// to the 16 characters of PLIC_Numero before the duplicate check. Every row sets the number,
// modality and author document. Modality 31 also sets PLIC_NUMPMIMPI. Adhesion modalities also set
// the participating organ's fields.
void PROCESSO_LICITATORIO(TdmArqs& e)
{
    // Declared outside escrever and captured by reference, so the duplicate check spans every row
    // the callback receives in this call, not only one entity's rows.
    QSet<QString> numeros;
    escrever(e, kProcesso,
             Consulta{.sql = sql(kSqlProcesso).arg(numeroProcessoSql(), modalidadeSql()),
                      .porEntidade = true,
                      .parametros = {dataEnvio(e)}},
             [&](const Fonte& f, Saida& s) {
                 // The key is truncated before lookup. Two numbers that differ only after the 16th
                 // character therefore count as the same process, and the later one is dropped.
                 const QString numero = numeroProcesso(f).left(16);
                 // A number already written (of any modality) keeps its first process.
                 if (numeros.contains(numero))
                     return;
                 numeros.insert(numero);
                 // The modality checks below compare the raw MLIC_CODIGO column, while the
                 // MLIC_Codigo field is written from modalidade(f).
                 const QString codigo = f("MLIC_CODIGO");
                 s(u"PLIC_Numero", numero);
                 s(u"MLIC_Codigo", modalidade(f));
                 s(u"CG_IdentificAutorProjeto", MascaraCnpjCpfCei(f("CG_IDENTIFICAUTORPROJETO")));
                 // Only modality 31 carries the PMI/MPI number, formatted by StrZeroB at the
                 // field's width of 16.
                 if (codigo == u"31")
                     s(u"PLIC_NUMPMIMPI", StrZeroB(f("PLIC_NUMPMIMPI"), 16));
                 // For modalities outside kModalidadesAdesao, the callback stops here.
                 // CG_Identificacao, PLIC_NUMLICITACAO, PLIC_MODALIDADE, PLIC_NUMATA and both
                 // integer fields are left unset.
                 if (!kModalidadesAdesao.contains(codigo))
                     return;
                 s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
                 s(u"PLIC_NUMLICITACAO", StrZeroB(f("PLIC_NUMLICITACAO"), 16));
                 s(u"PLIC_MODALIDADE", core::STRZERO(f("PLIC_MODALIDADE"), 2));
                 s(u"PLIC_NUMATA", StrZeroB(f("PLIC_NUMATA"), 16));
                 // Both integer fields are fixed at "0" for every adhesion modality; no column
                 // feeds them.
                 s(u"PLIC_TipoParticipacao", QStringLiteral("0"));
                 s(u"PLIC_CodigoTCEAtaAdesao", QStringLiteral("0"));
             });
}

// ---------------------------------------------------------------------------------------
// PROCESSO_LICITATORIO_LIMITES: one record, the limits of the entity's newest law.

constexpr Layout kLimites{
    .nome = u"PROCESSO_LICITATORIO_LIMITES",
    .saida = u"CdsPROCESSO_LICITATORIO_LIMITES",
    .campos = {Livre(u"Lei_Numero", 10), V(u"PLICLIM_ObraConvite", 17), V(u"PLICLIM_ObraTomadaPreco", 17),
               V(u"PLICLIM_ObraConcorrencia", 17), V(u"PLICLIM_ComprasConvite", 17),
               V(u"PLICLIM_ComprasTomadaPreco", 17), V(u"PLICLIM_ComprasConcorrencia", 17)},
};

// %1: the entity condition ("?" the entity, or nothing for every entity).
constexpr auto kSqlLimites = R"(
SELECT FIRST 1 A.EMPRESA,
       A.LEI_NUMERO,
       A.LEI_ANO AS ANOLEI,
       L.CNVOBR AS OBRACONVITE,
       L.TMDOBR AS OBRATOMADAPRECO,
       L.CNCOBR AS OBRACONCORRENCIA,
       L.CNVCOM AS COMPRASCONVITE,
       L.TMDCOM AS COMPRASTOMADAPRECO,
       L.CNCCOM AS COMPRASCONCORRENCIA
  FROM VUVAD_LEI A
  JOIN LIMLIC L ON L.COD = A.LIMLIC_COD
 %1
 ORDER BY A.LEI_ANO DESC, A.LEI_NUMERO DESC)";

// Builds the limits query for the load. With Entidade 0 the placeholder becomes empty, so FIRST 1
// picks the newest law across all entities. With Entidade 3, for example, it becomes "WHERE
// A.EMPRESA = ?" with 3 bound to the one parameter.
Consulta consultaLimites(const TdmArqs& e)
{
    // The entity is chosen in the query, so the newest law is the entity's own.
    if (e.carga().Entidade == 0)
        return {.sql = sql(kSqlLimites).arg(QString())};
    // The bound parameter list is used only in this branch, matching the single "?" the condition
    // adds.
    return {.sql = sql(kSqlLimites).arg(QStringLiteral("WHERE A.EMPRESA = ?")),
            .parametros = {e.carga().Entidade}};
}

// Unlike the other writers, this one passes a callable rather than a Consulta. No porEntidade flag
// is set, so any entity filtering comes from consultaLimites alone.
void PROCESSO_LICITATORIO_LIMITES(TdmArqs& e)
{
    escrever(
        e, kLimites, [&] { return consultaLimites(e); },
        [&](const Fonte& f, Saida& s) {
            // The law number comes from VerificaLEI, given the kind "LEI" plus the row's number,
            // year and entity, rather than from LEI_NUMERO directly.
            const QString VarLeiNumero = e.VerificaLEI(QStringLiteral("LEI"), f("LEI_NUMERO"), f("ANOLEI"),
                                                       f("EMPRESA"), QString(), true);
            s(u"Lei_Numero", VarLeiNumero);
            // The six limits are written as decimals read from LIMLIC, one column per field, into
            // 17-wide value fields.
            s(u"PLICLIM_ObraConvite", f.decimal("OBRACONVITE"));
            s(u"PLICLIM_ObraTomadaPreco", f.decimal("OBRATOMADAPRECO"));
            s(u"PLICLIM_ObraConcorrencia", f.decimal("OBRACONCORRENCIA"));
            s(u"PLICLIM_ComprasConvite", f.decimal("COMPRASCONVITE"));
            s(u"PLICLIM_ComprasTomadaPreco", f.decimal("COMPRASTOMADAPRECO"));
            s(u"PLICLIM_ComprasConcorrencia", f.decimal("COMPRASCONCORRENCIA"));
        });
}

// ---------------------------------------------------------------------------------------
// PROCESSO_LICITATORIO_SITUACAO: one record per process whose current situation is neither
// the opening nor its rectification.

constexpr Layout kSituacao{
    .nome = u"PROCESSO_LICITATORIO_SITUACAO",
    .saida = u"CdsProcesso_Licitatorio_Situacao",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), I(u"PLIC_Situacao"), D(u"PLIC_DataSituacao"),
               Livre(u"PLIC_DataJulgamentoProposta", 10), Livre(u"PLIC_DataAdjudicacao", 10),
               Livre(u"PLIC_ValTotalHomologado", 17)},
};

// %1: the current situation, %2: number and year, %3: modality. One "?": the sending date.
constexpr auto kSqlSituacao = R"(
WITH TABSIT AS (
  SELECT L.NUMLIC,
         %1
    FROM CADLIC L
   WHERE L.DTENVIO_TCE = ?)
SELECT A.EMPRESA,
       A.NUMLIC,
       %2,
       %3,
       T.PLIC_SITUACAO,
       T.PLIC_DATASITUACAO,
       A.DTADJ AS PLIC_DATAADJUDICACAO,
       COALESCE(A.DTENC, A.DTREAL) AS PLIC_DATAJULGAMENTOPROPOSTA,
       A.VALOR1 AS PLIC_VALTOTALHOMOLOGADO
  FROM TABSIT T
  JOIN CADLIC A ON A.NUMLIC = T.NUMLIC
 WHERE T.PLIC_SITUACAO NOT IN ('1', '2')
 ORDER BY A.NUMLIC)";

// The third text is a solution prefix; the logging call appends the process number to it.
const Checagem kSituacao00001{"PROCESSO_LICITATORIO_SITUACAO.00001", u"Data do Julgamento",
                              u"Entre no Módulo Compras > Menu Licitações > Fases da Licitações e altere a "
                              u"licitação: "};

// Writes one situation record per process of the sending date. The query computes each process's
// current situation through situacaoAtualSql in TABSIT, then drops situations '1' and '2'. Rows
// are formatted per modality. The adjudication date and homologated value are filled only for
// situations 05 and 06.
void PROCESSO_LICITATORIO_SITUACAO(TdmArqs& e)
{
    escrever(
        e, kSituacao,
        Consulta{
            .sql = sql(kSqlSituacao).arg(situacaoAtualSql("L.NUMLIC"), numeroProcessoSql(), modalidadeSql()),
            .porEntidade = true,
            .parametros = {dataEnvio(e)}},
        [&](const Fonte& f, Saida& s) {
            const QString numero = numeroProcesso(f);
            const QString codigo = modalidade(f);
            const QString situacao = f("PLIC_SITUACAO");
            // The situation is reduced to its digits and zero-padded to two before comparison.
            // Both "6" and "06" yield "06" and count as adjudicated, while "12" does not.
            const bool adjudicada = core::STRZERO(core::OnlyDigit(situacao), 2) == u"05" ||
                                    core::STRZERO(core::OnlyDigit(situacao), 2) == u"06";
            // Stays empty for modalities outside kModalidadesComJulgamento, so
            // PLIC_DataJulgamentoProposta is blank for them.
            QString julgamento;
            if (kModalidadesComJulgamento.contains(codigo)) {
                // A null judgement date is logged, but the record is not stopped; the date is
                // still passed to Ret_MT. The message uses the PLIC_NUMERO column, not
                // numeroProcesso(f).
                if (f.nulo("PLIC_DATAJULGAMENTOPROPOSTA"))
                    logarEm(e, kSituacao00001,
                            QStringLiteral("Data do Julgamento da Proposta não pode ser vazio"),
                            QString::fromUtf16(kSituacao00001.solucao) + f("PLIC_NUMERO"));
                julgamento = Ret_MT(Formato::D, f.data("PLIC_DATAJULGAMENTOPROPOSTA"), 10);
            }
            // The parent key is truncated to 16 characters and paired with modalidade(f), the same
            // shape PROCESSO_LICITATORIO writes for PLIC_Numero and MLIC_Codigo.
            checarPai(e, kPaiProcesso, {numero.left(16), codigo});
            s(u"PLIC_Numero", numero);
            s(u"MLIC_Codigo", codigo);
            // Modality 17 always reports situation 12, whatever the query returned; all other
            // modalities pass the raw situation.
            s(u"PLIC_Situacao", codigo == u"17" ? QStringLiteral("12") : situacao);
            s(u"PLIC_DataSituacao", f.data("PLIC_DATASITUACAO"));
            s(u"PLIC_DataJulgamentoProposta", julgamento);
            // For situations other than 05 and 06, both the adjudication date and the homologated
            // value are written as empty strings.
            s(u"PLIC_DataAdjudicacao",
              adjudicada ? Ret_MT(Formato::D, f.data("PLIC_DATAADJUDICACAO"), 10) : QString());
            s(u"PLIC_ValTotalHomologado",
              adjudicada ? Ret_MT(Formato::V, f.decimal("PLIC_VALTOTALHOMOLOGADO"), 2) : QString());
        });
}

// ---------------------------------------------------------------------------------------
// PROCESSO_LICITATORIO_DOTACAO: one record per distinct allocation of a process's items.

constexpr Layout kDotacao{
    .nome = u"PROCESSO_LICITATORIO_DOTACAO",
    .saida = u"CdsProcesso_Licitatorio_Dotacao",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), S(u"DOT_CodigoResumido", 51)},
};

// The items' budget sheets and their allocations, shared with the demanding organs. %1:
// number and year, %2: modality, %3: further columns. One "?": the sending date.
constexpr auto kSqlItensOrcamento = R"(
SELECT DISTINCT A.EMPRESA,
       A.NUMLIC,
       %1,
       %2,
       %3
  FROM CADPROLIC_DETALHE P
  JOIN CADEST ON CADEST.CADPRO = P.CADPRO
  JOIN CADLIC A ON A.NUMLIC = P.NUMLIC
  LEFT JOIN CADORC O ON O.NUMORC = P.NUMORC AND O.EMPRESA = A.EMPRESA
  LEFT JOIN ICADORC_FIC F ON F.ID_CADORC = O.ID_CADORC AND F.ITEM = P.ITEMORC
  LEFT JOIN DESDIS ON DESDIS.FICHA = F.FICHA
 WHERE A.DTENVIO_TCE = ?
 ORDER BY 2, 6)";

// The allocation's parts; FICHA tells a sheet found from none.
constexpr auto kDotacaoColunas = R"(F.FICHA AS DOT_CODIGORESUMIDO,
       DESDIS.ORGAO, DESDIS.UNIDADE, DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.PROGRAMA, DESDIS.PROJATIV,
       DESDIS.CATEGORIA, DESDIS.GRUPO, DESDIS.MODALIDADE, DESDIS.ELEMENTO, F.DESDOBRO, DESDIS.FONINDUSO,
       DESDIS.FONGRUPO, DESDIS.FONCODIGO, LPAD(COALESCE(DESDIS.FONRO, '0'), 6, '0') AS FONRO)";

// The solution text is empty here because the logging call supplies the full guidance itself.
const Checagem kDotacao00001{"PROCESSO_LICITATORIO_DOTACAO.00001", u"Dotação", u""};

// The allocation as the court's dotted code, from its parts.
QString codigoDotacao(const TdmArqs& e, const Fonte& f)
{
    // Joins fifteen parts with dots, in the order listed. The unit and project/activity parts go
    // through helpers driven by load options. The breakdown part becomes "00" when the budget is
    // kept by application modality. FONRO arrives left-padded to six zeros by the query: '12'
    // becomes '000012' and null becomes '000000'.
    const OpcoesDaCarga& c = e.carga();
    return QStringList({f("ORGAO"), codigoUnidade(f("UNIDADE"), c.CkZeroADireitaNaUnidade), f("FUNCAO"),
                        f("SUBFUNCAO"), f("PROGRAMA"),
                        numeroProjetoAtividade(f("PROJATIV"), c.CkZeroADireitaNoProjetoAtividade),
                        f("CATEGORIA"), f("GRUPO"), f("MODALIDADE"), f("ELEMENTO"),
                        c.CkOrcamentoPorModalidadeDeAplicacao ? QStringLiteral("00") : f("DESDOBRO"),
                        f("FONINDUSO"), f("FONGRUPO"), f("FONCODIGO"), f("FONRO")})
        .join(u'.');
}

// Writes one allocation record per distinct row of the shared items query. The query's DISTINCT
// over the allocation parts removes repeated sheets within a process. Modalities in
// kModalidadesSemDotacao are skipped before the parent check.
void PROCESSO_LICITATORIO_DOTACAO(TdmArqs& e)
{
    escrever(
        e, kDotacao,
        Consulta{.sql =
                     sql(kSqlItensOrcamento).arg(numeroProcessoSql(), modalidadeSql(), sql(kDotacaoColunas)),
                 .porEntidade = true,
                 .parametros = {dataEnvio(e)}},
        [&](const Fonte& f, Saida& s) {
            const QString numero = numeroProcesso(f);
            const QString codigo = modalidade(f);
            // This return comes before checarPai, so skipped modalities are neither checked
            // against the process layout nor written.
            if (kModalidadesSemDotacao.contains(codigo))
                return;
            checarPai(e, kPaiProcesso, {numero.left(16), codigo});
            // An empty FICHA means the left joins found no sheet. The message is logged, but the
            // record is still written, with a code built from whatever parts came back.
            if (f.vazio("DOT_CODIGORESUMIDO"))
                logarEm(
                    e, kDotacao00001,
                    QStringLiteral("Dotação do processo licitatório precisa ser preenchido por completo."),
                    QStringLiteral("Licitação: \"") + numero + QStringLiteral("\" - Modalidade: \"") +
                        codigo +
                        QStringLiteral("\". Verifique a Ficha (Compras > Processo de Compra > Classif. "
                                       "Fichas) em que o item da licitação esta vinculado e analise as "
                                       "dotações que é composta por ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
                                       "PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                                       "DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO e FONRO"));
            s(u"PLIC_Numero", numero);
            s(u"MLIC_Codigo", codigo);
            s(u"DOT_CodigoResumido", codigoDotacao(e, f));
        });
}

// ---------------------------------------------------------------------------------------
// PROC_LICIT_ORGAO_DEMANDANTE: one record per distinct organ of a process's allocations.

constexpr Layout kOrgaoDemandante{
    .nome = u"PROC_LICIT_ORGAO_DEMANDANTE",
    .saida = u"CdsPROC_LICIT_ORGAO_DEMANDANTE",
    .campos = {S(u"ORG_CODIGO", 2), S(u"MLIC_Codigo", 2), S(u"PLIC_Numero", 16)},
};

// Reuses the items query with the organ as its only extra column. DISTINCT then yields one row per
// organ of each process. There is no modality skip and no parent check here. ORG_CODIGO can be
// null when the left joins find no allocation.
void PROC_LICIT_ORGAO_DEMANDANTE(TdmArqs& e)
{
    escrever(e, kOrgaoDemandante,
             Consulta{.sql = sql(kSqlItensOrcamento)
                                 .arg(numeroProcessoSql(), modalidadeSql(),
                                      QStringLiteral("DESDIS.ORGAO AS ORG_CODIGO")),
                      .porEntidade = true,
                      .parametros = {dataEnvio(e)}},
             [&](const Fonte& f, Saida& s) {
                 s(u"ORG_CODIGO", f("ORG_CODIGO"));
                 s(u"MLIC_Codigo", modalidade(f));
                 s(u"PLIC_Numero", numeroProcesso(f));
             });
}

// Maps each layout name, spelled as in its Layout's nome, to the function that writes it.
const EntradaEscritor kEscritores[] = {
    {u"PROCESSO_LICITATORIO", &PROCESSO_LICITATORIO},
    {u"PROCESSO_LICITATORIO_DOTACAO", &PROCESSO_LICITATORIO_DOTACAO},
    {u"PROCESSO_LICITATORIO_LIMITES", &PROCESSO_LICITATORIO_LIMITES},
    {u"PROCESSO_LICITATORIO_SITUACAO", &PROCESSO_LICITATORIO_SITUACAO},
    {u"PROC_LICIT_ORGAO_DEMANDANTE", &PROC_LICIT_ORGAO_DEMANDANTE},
};

} // namespace

// Hands out the table with static storage, so the entries stay valid for as long as any caller
// keeps them.
TabelaEscritores escritoresLicitacoes()
{
    return kEscritores;
}

} // namespace layouts
