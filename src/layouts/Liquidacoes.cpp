// Liquidation layouts: the month's liquidations of commitments with their responsible and
// attesting person, one item per liquidation and per liquidation annulment, the liquidated
// items of bidding processes merged per item, and the liquidation annulments summed.
#include <QHash>

#include "core/Funcoes.h"
#include "db/Query.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// LIQUIDACAO_EMPENHO: one record per liquidation of the month.

constexpr Layout kLiquidacaoEmpenho{
    .nome = u"LIQUIDACAO_EMPENHO",
    .saida = u"CdsLiquidacao_Empenho",
    .campos = {S(u"EMP_Numero", 11), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"LIQ_Numero", 11),
               S(u"PESS_Matricula", 10), D(u"LIQ_Data"), D(u"LIQ_DataAtesto"), V(u"LIQ_Valor", 17),
               S(u"PESS_MatriculaRespAtesto", 10), S(u"CONV_NumAditivo", 16), S(u"CONV_Numero", 16),
               S(u"LIQ_DataExigibilidade", 10), Inteiro(u"LIQ_TipoDocumentoHabil")},
};

// Read once per run by consultaLiquidacaoEmpenho. The parameter name is matched
// case-insensitively, and only a VALOR of exactly U switches the responsible column to the
// entering user's registration.
constexpr auto kSqlResponsavelConfigurado = R"(
SELECT VALOR FROM CONFIG_KORV WHERE UPPER(PARAMETRO) = 'MATR_RESP_LIQ')";

// The unit's expense authoriser. A unit registered with two authorisers takes the first by
// registration, so that a liquidation is never written twice.
constexpr auto kSqlAutorizadorDaUnidade = R"((SELECT FIRST 1 I.MATRICULA_TCE
          FROM TABAUTORIZADOR I
         WHERE I.PODER = C.PODER AND I.ORGAO = C.ORGAO AND I.UNIDADE = C.UNIDADE
         ORDER BY I.MATRICULA_TCE))";

// %1: the responsible (the entering user's registration or the unit's authoriser), %2: the
// agreement's amendment columns, %3: the run month, %4: the elements with a document type.
constexpr auto kSqlLiquidacaoEmpenho = R"(
SELECT C.EMPRESA,
       C.ORGAO AS ORG_CODIGO,
       C.UNIDADE AS UNOR_CODIGO,
       B.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO,
       A.NUMSUB AS LIQ_NUMERO,
       EXTRACT(YEAR FROM A.DATAE) AS ANOLIQUIDACAO,
       A.DATAE AS LIQ_DATA,
       A.VADEM AS LIQ_VALOR,
       %1 AS PESS_MATRICULA,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %2
       CASE WHEN B.ELEMENTO IN %4 THEN
            CASE WHEN A.DOC LIKE '%NOTA FISCAL%' THEN '1'
                 WHEN A.DOC LIKE '%RECIBO%' THEN '2'
                 ELSE '4' END END AS LIQ_TIPODOCUMENTOHABIL,
       A.PKEMP,
       A.NUMSUB,
       B.CATEC,
       SUBSTRING(F.MATRICULA FROM 1 FOR 10) AS PESS_MATRICULARESPATESTO,
       A.DTATESTO AS LIQ_DATAATESTO,
       A.CODIF_RESPATESTO
  FROM VIEWLIQ A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS C ON C.FICHA = B.FICHA
  JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA
  LEFT JOIN CADCONV CV ON CV.CONVENIO = B.CONVENIO
  LEFT JOIN DESFOR F ON F.CODIF = A.CODIF_RESPATESTO
  LEFT JOIN DESFOR FLIQ ON FLIQ.CODIF = A.CODIF_LOGIN
 WHERE C.EXTRA = 'N'
   AND B.TPEM NOT IN ('RD', 'AN', 'DA')
   AND A.VADEM > 0
   AND %3
 ORDER BY A.DATAE, B.NEMPG, A.NUMSUB, A.PKEMP)";

// The authorising officer of the liquidation's period.
constexpr auto kSqlOrdenadorDoPeriodo = R"(
SELECT FIRST 1 B.PORT
  FROM VIEWLIQ A
  JOIN ORDENPER B ON B.CODPER = A.CODPER
 WHERE A.PKEMP = ? AND A.NUMSUB = ?)";

// Gives the screen where the unit's expense authoriser is registered. It is attached to the log
// written when a liquidation has no responsible registration, and that record is still written.
const Checagem kLiquidacaoEmpenho00003{
    "LIQUIDACAO_EMPENHO.00003", u"Responsável pela Liquidação",
    u"Módulo Contas > Cadastro Auxiliares > 10 - Autorizador de Despesa da Unidade Orçamentária"};

// Writes the thirteen fields in the layout's order from one query row. The caller resolves
// responsavel and convenio first, so the period-officer override and the agreement lookup are
// already applied when mapping starts.
void mapearLiquidacaoEmpenho(TdmArqs& e, Saida& s, const Fonte& f, const QString& responsavel,
                             const NumeroComAditivo& convenio)
{
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    // The unit code depends on the load's CkZeroADireitaNaUnidade setting, as in every layout of
    // this file.
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"LIQ_Numero", numeroLiquidacao(f("LIQ_NUMERO"), f("ANOLIQUIDACAO")));
    // The responsible registration is zero-filled by core::STRZERO to the field's width of 10. An
    // empty responsible still reaches this line after the 00003 log.
    s(u"PESS_Matricula", core::STRZERO(responsavel, 10));
    s(u"LIQ_Data", f.data("LIQ_DATA"));
    s(u"LIQ_DataAtesto", f.data("LIQ_DATAATESTO"));
    s(u"LIQ_Valor", f.decimal("LIQ_VALOR"));
    // Comes from the attesting supplier's registration, which the query already cuts to 10
    // characters.
    s(u"PESS_MatriculaRespAtesto", core::STRZERO(f("PESS_MATRICULARESPATESTO"), 10));
    s(u"CONV_NumAditivo", convenio.numeroAditivo);
    s(u"CONV_Numero", convenio.numero);
    // Always written empty, because the query selects no value for this field.
    s(u"LIQ_DataExigibilidade", QString());
    // The query yields '1' for a document text containing NOTA FISCAL, '2' for RECIBO and '4' for
    // any other text. It yields NULL when the commitment's element is not in the list put in %4.
    // For example, an element in the list with DOC 'RECIBO 12' gives 2.
    campoInteiro(e, s, u"LIQ_TipoDocumentoHabil", Ret_MT(u"S", f("LIQ_TIPODOCUMENTOHABIL"), 1));
}

// Builds the SQL text once, with the parameter list in the order its placeholders appear in that
// text.
Consulta consultaLiquidacaoEmpenho(TdmArqs& e)
{
    const data::ClientDataSet config = e.consultar(sql(kSqlResponsavelConfigurado));
    // If the config query returns no row, or VALOR is anything other than U, the unit's authoriser
    // subquery is used instead.
    const bool doUsuario = !config.isEmpty() && config.value(QStringLiteral("VALOR")).toString() == u"U";
    const TrechoSelect convenio = e.PreparaSQL_CONV_NUMADITIVO();
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
    // %1 gets either FLIQ.MATRICULA (the login's supplier row, joined in the query) or the
    // authoriser subquery correlated on C. QString::arg with several arguments fills %1 to %4 in a
    // single pass.
    Consulta consulta{
        .sql = sql(kSqlLiquidacaoEmpenho)
                   .arg(doUsuario ? QStringLiteral("FLIQ.MATRICULA") : sql(kSqlAutorizadorDaUnidade),
                        convenio.texto, mes.texto, QString::fromLatin1(kSqlElementosComDocumento)),
        .porEntidade = true,
        .parametros = convenio.parametros};
    // The agreement fragment's parameters come first because %2 precedes the month condition %3 in
    // the SQL. Swapping the two appends would bind values to the wrong placeholders.
    consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    return consulta;
}

void LIQUIDACAO_EMPENHO(TdmArqs& e)
{
    // escrever gets the query factory and a per-row mapper. The checks inside the mapper only log
    // and never skip a row.
    escrever(
        e, kLiquidacaoEmpenho, [&] { return consultaLiquidacaoEmpenho(e); },
        [&](const Fonte& f, Saida& s) {
            const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), false);
            QString responsavel = f("PESS_MATRICULA");
            // With the per-period setting, the responsible from the query is discarded. It is
            // replaced by the period's authorising officer, found through the liquidation's PKEMP
            // and NUMSUB.
            if (e.carga().CkAutorizacaoDaLiquidacaoPorPeriodo) {
                // The query is obtained from e for this SQL and rebound with the current row's
                // keys before each execution.
                db::Query& q = e.consultaDaRodada(sql(kSqlOrdenadorDoPeriodo));
                q.bind(0, f("PKEMP"));
                q.bind(1, f("NUMSUB"));
                q.execute();
                // When the period has no officer, the responsible becomes empty, and the next
                // check logs it.
                responsavel = q.next() ? q.value(0).toString() : QString();
            }
            // Made only for a log row.
            const auto unidade = [&f] {
                return f("EMPRESA") + u'/' + f("ORG_CODIGO") + u'/' + f("UNOR_CODIGO") +
                       QStringLiteral(" EMP: ") + f("EMP_NUMERO");
            };
            // The log carries the company/organ/unit and commitment label. The record is still
            // mapped below with the empty registration.
            if (core::Empty(responsavel))
                logar(e, kLiquidacaoEmpenho00003,
                      QStringLiteral("Matrícula do Responsável pela Liquidação não Informado. "
                                     "Empresa/Orgao/Unidade: ") +
                          unidade());
            // A liquidation without an attesting registration gets a log pointing to the supplier
            // register with its CODIF_RESPATESTO code. It is still written.
            if (f.vazio("PESS_MATRICULARESPATESTO"))
                e.Log(QStringLiteral("LIQUIDACAO_EMPENHO.00004"), QStringLiteral("Responsável pelo Atesto"),
                      QStringLiteral("E"), e.Arq,
                      QStringLiteral("Matrícula do Responsável pelo Atesto da Liquidação não Informado. "
                                     "Empresa/Orgao/Unidade: ") +
                          unidade(),
                      QStringLiteral(
                          "Módulo Contas > Cadastro Auxiliares > 3 - Fornecedores, informar Matricula "
                          "do fornecedor: ") +
                          f("CODIF_RESPATESTO"),
                      e.linhaAtual());
            mapearLiquidacaoEmpenho(e, s, f, responsavel, convenio);
        });
}

// ---------------------------------------------------------------------------------------
// ITEM_LIQUIDACAO_EMPENHO: one item per liquidation and per liquidation annulment.

constexpr Layout kItemLiquidacaoEmpenho{
    .nome = u"ITEM_LIQUIDACAO_EMPENHO",
    .saida = u"CdsItem_Liquidacao_Empenho",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11),
               S(u"ELDE_Codigo", 2), S(u"SELDE_Codigo", 2), S(u"DELDE_Codigo", 2),
               S(u"ILIQ_TipoLancamento", 1), D(u"ILIQ_Data"), V(u"ILIQ_Quantidade", 13),
               S(u"ILIQ_UnidadeMedida", 2), V(u"ILIQ_Valor", 17), Inteiro(u"ILIQ_TipoServicoEngenharia")},
};

// One branch: %1 the liquidation number, %2 the kind of entry, %3 the value and %4 the
// branch's condition with the run month over C.DATAE (bound once per branch).
constexpr auto kSqlItemLiquidacaoEmpenhoRamo = R"(
SELECT D.EMPRESA,
       D.ORGAO AS ORG_CODIGO,
       D.UNIDADE AS UNOR_CODIGO,
       B.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO,
       %1 AS LIQ_NUMERO,
       EXTRACT(YEAR FROM C.DATAE) AS ANOLIQUIDACAO,
       B.ELEMENTO AS ELDE_CODIGO,
       B.DESDOBRO AS SELDE_CODIGO,
       COALESCE(B.SUBDESDOBRO, '00') AS DELDE_CODIGO,
       %2 AS ILIQ_TIPOLANCAMENTO,
       '1' AS ILIQ_QUANTIDADE,
       '09' AS ILIQ_UNIDADEMEDIDA,
       C.DATAE AS ILIQ_DATA,
       COALESCE(O.VUVAD_TIPOENG, B.VUVAD_TIPOENG, '0') AS EMP_OBRATIPO,
       %3 AS ILIQ_VALOR
  FROM VIEWLIQ C
  JOIN DESPES B ON B.PKEMP = C.PKEMP
  JOIN DESDIS D ON D.FICHA = B.FICHA
  LEFT JOIN CADOBRA O ON O.NUMERO = B.CODOBRA
 WHERE D.EXTRA = 'N'
   AND %4)";

// Applies the same filters as LIQUIDACAO_EMPENHO's query: positive liquidations of commitments
// outside the RD, AN and DA types.
constexpr auto kSqlItemLiquidacaoEmpenhoLiquidacao = "B.TPEM NOT IN ('RD', 'AN', 'DA') AND C.VADEM > 0";
// Annulments are the negative VIEWLIQ rows, with no filter on the commitment type.
constexpr auto kSqlItemLiquidacaoEmpenhoAnulacao = "C.VADEM < 0";
// These are positions in the branch's select list: 14 ILIQ_DATA, 4 EMP_NUMERO, 6 LIQ_NUMERO, 11
// ILIQ_TIPOLANCAMENTO and 16 ILIQ_VALOR. Appended after the second branch, the clause orders the
// whole UNION ALL.
constexpr auto kSqlItemLiquidacaoEmpenhoOrdem = R"(
 ORDER BY 14, 4, 6, 11, 16)";

// Fix location of both checks: the commitment, the element and the work type.
constexpr auto kProblemaEngenharia00001 = u"O Campo ILIQ_TipoServicoEngenharia é Obrigatório informar quando "
                                          u"o Elemento for 51, independentemente do "
                                          u"SubElemento ou  o Elemento for 36 e SubElementos for 06 ou 22 ou "
                                          u"o Elemento for 39 e SubElementos for 05 "
                                          u"ou 16 ou 21.";
constexpr auto kProblemaEngenharia00002 = u"Para o Elemento e SubElemento Escolhido o Campo "
                                          u"ILIQ_TipoServicoEngenharia (Tipo de Serviço Engenharia) "
                                          u"não pode ser 04. OBSERVAÇÃO IMPORTANTE: Somente preencher este "
                                          u"campo com o tipo 04 (Outros Serviços) quando "
                                          u"o Elemento for 36 e o SubElemento for 22 ou  o Elemento for 39 e "
                                          u"o SubElemento for 16. (vide layout Aplic)";

// Writes one item. delde is the subelement detail already cut to two characters; engenharia is
// empty unless the element needed a work type.
void mapearItemLiquidacaoEmpenho(TdmArqs& e, Saida& s, const Fonte& f, const QString& delde,
                                 const QString& engenharia)
{
    // The query turns a null SUBDESDOBRO into '00', so a row without detail takes the undetailed
    // path.
    const bool detalhado = delde != u"00";
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"LIQ_Numero", numeroLiquidacao(f("LIQ_NUMERO"), f("ANOLIQUIDACAO")));
    s(u"ELDE_Codigo", f("ELDE_CODIGO"));
    s(u"SELDE_Codigo", f("SELDE_CODIGO"));
    s(u"DELDE_Codigo", delde);
    s(u"ILIQ_TipoLancamento", f("ILIQ_TIPOLANCAMENTO"));
    s(u"ILIQ_Data", f.data("ILIQ_DATA"));
    // A detailed item carries the query's quantity '1' and unit '09'. An undetailed item has its
    // quantity left empty and its unit set to 99.
    if (detalhado)
        s(u"ILIQ_Quantidade", f("ILIQ_QUANTIDADE"));
    else
        s.vazio(u"ILIQ_Quantidade");
    s(u"ILIQ_UnidadeMedida", detalhado ? f("ILIQ_UNIDADEMEDIDA") : QStringLiteral("99"));
    s(u"ILIQ_Valor", f.decimal("ILIQ_VALOR"));
    campoInteiro(e, s, u"ILIQ_TipoServicoEngenharia", engenharia);
}

// Both branches fill the same template differently, and each branch carries its own copy of the
// month condition.
Consulta consultaItemLiquidacaoEmpenho(TdmArqs& e)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("C.DATAE"));
    const QString ramo = sql(kSqlItemLiquidacaoEmpenhoRamo);
    const QString condicaoLiquidacao =
        sql(kSqlItemLiquidacaoEmpenhoLiquidacao) + QStringLiteral(" AND ") + mes.texto;
    const QString condicaoAnulacao =
        sql(kSqlItemLiquidacaoEmpenhoAnulacao) + QStringLiteral(" AND ") + mes.texto;
    // The liquidation branch uses its own NUMSUB, entry kind 2 and its value. The annulment branch
    // uses the annulled liquidation's NUMSUBA (1 when null), kind 1 and the value negated, so a
    // VADEM of -150.00 is written as 150.00.
    Consulta consulta{.sql = sql(ramo.arg(QStringLiteral("C.NUMSUB"), QStringLiteral("'2'"),
                                          QStringLiteral("C.VADEM"), condicaoLiquidacao),
                                 "\n UNION ALL",
                                 ramo.arg(QStringLiteral("COALESCE(C.NUMSUBA, 1)"), QStringLiteral("'1'"),
                                          QStringLiteral("C.VADEM * -1"), condicaoAnulacao),
                                 kSqlItemLiquidacaoEmpenhoOrdem),
                      .porEntidade = true,
                      .parametros = mes.parametros};
    // The month parameters are appended a second time because mes.texto occurs once in each
    // branch: first the liquidation branch's copy, then the annulment's.
    consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    return consulta;
}

void ITEM_LIQUIDACAO_EMPENHO(TdmArqs& e)
{
    Escrita w(e, kItemLiquidacaoEmpenho);
    // An unselected layout returns before the sub-element table is required or any query runs.
    if (!w.selecionada())
        return;
    // The court's sub-element table must be there, as it always had to, though no value of
    // it is used.
    e.ArqAplic(QStringLiteral("SUBELEMENTO_DESPESA"), e.CdsVer3);
    w.SQL(consultaItemLiquidacaoEmpenho(e));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // elemento is a two-character key and par a four-character one. For example, element 39
        // with subelement 16 gives par 3916.
        const QString elemento = Ret_MT(u"S", f("ELDE_CODIGO"), 2);
        const QString par = elemento + Ret_MT(u"S", f("SELDE_CODIGO"), 2);
        QString engenharia;
        if (elementoDeEngenharia(elemento, par)) {
            const QString tipoObra = f("EMP_OBRATIPO");
            const QString solucao =
                QStringLiteral(" => Empenho: ") + numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")).left(11) +
                QStringLiteral(" - Elemento: ") + elemento + QStringLiteral(" - SubElemento: ") +
                Ret_MT(u"S", f("SELDE_CODIGO"), 2) + QStringLiteral(" - Tipo de Obra: ") + tipoObra;
            // When the work type is missing, 00001 is logged and engenharia stays empty, so the
            // field is written from an empty value.
            if (core::Empty(tipoObra)) {
                e.Log(QStringLiteral("ITEM_LIQUIDACAO_EMPENHO.00001"),
                      QStringLiteral("ILIQ_TipoServicoEngenharia"), QStringLiteral("E"), e.Arq,
                      QString::fromUtf16(kProblemaEngenharia00001), solucao, e.linhaAtual());
            } else {
                engenharia = Ret_MT(u"I", tipoObra, 0);
                // The work type is zero-padded to three digits before the comparison, so "4" and
                // "004" both count as 4. Type 4 is accepted only for the pairs 3622 and 3916. Any
                // other pair logs 00002, and the record is still written with type 4.
                if (core::STRZERO(tipoObra, 3).toInt() == 4 && par != u"3622" && par != u"3916")
                    e.Log(QStringLiteral("ITEM_LIQUIDACAO_EMPENHO.00002"),
                          QStringLiteral("Elemento e SubElemento"), QStringLiteral("E"), e.Arq,
                          QString::fromUtf16(kProblemaEngenharia00002), solucao, e.linhaAtual());
            }
        }
        // The subelement detail is normalised to two characters before mapping, and this value
        // decides whether the item is detailed.
        mapearItemLiquidacaoEmpenho(e, s, f, Ret_MT(u"S", f("DELDE_CODIGO"), 2), engenharia);
    });
}

// ---------------------------------------------------------------------------------------
// ITEM_LIQUIDACAO_PROC_LICIT: one record per liquidated item of a bidding process (items
// alike in every column but the amounts are summed).

constexpr Layout kItemLiquidacaoProcLicit{
    .nome = u"ITEM_LIQUIDACAO_PROC_LICIT",
    .saida = u"CdsITEM_LIQUIDACAO_PROC_LICIT",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11),
               S(u"ELDE_Codigo", 2), S(u"SELDE_Codigo", 2), S(u"DELDE_Codigo", 2), D(u"ILIQ_Data"),
               S(u"ILIQ_TipoLancamento", 1), S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2),
               Inteiro(u"PLICLOTE_NumeroLote"), Inteiro(u"IPLIC_NumeroItem"), Livre(u"TIPL_Codigo", 12),
               Inteiro(u"UNDFRN_Codigo"), V(u"ILIQPLIC_Quantidade", 15, 4),
               V(u"ILIQPLIC_ValorUnitario", 19, 4), V(u"ILIQPLIC_ValorTotal", 17)},
};

// %1: the run month over B.DATAE, %2: the bidding's text number against the commitment's
// number (juncaoNumeroLicitacao). The process number and modality are worked out per row
// from the commitment's columns (PROCLIC_EMPENHO, NUMLICMOD, the bidding number's
// ESPECIETCE_NRO, the register's ESPECIETCE, LICIT), which the merge groups by. The item
// number is the bid's item of the product, found through the purchase order.
constexpr auto kSqlItemLiquidacaoProcLicit = R"(
WITH TABAUX AS (
SELECT D.EMPRESA,
       D.ORGAO AS ORG_CODIGO,
       D.UNIDADE AS UNOR_CODIGO,
       C.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM C.DATAE) AS ANOEMPENHO,
       B.NUMSUB AS LIQ_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOLIQUIDACAO,
       C.ELEMENTO AS ELDE_CODIGO,
       C.DESDOBRO AS SELDE_CODIGO,
       COALESCE(C.SUBDESDOBRO, '00') AS DELDE_CODIGO,
       B.DATAE AS ILIQ_DATA,
       '2' AS ILIQ_TIPOLANCAMENTO,
       C.PROCLIC AS PROCLIC_EMPENHO,
       C.NUMLICMOD,
       E.ESPECIETCE_NRO,
       F.ESPECIETCE,
       C.LICIT,
       COALESCE(A.LOTELIC, '0') AS PLICLOTE_NUMEROLOTE,
       COALESCE((SELECT FIRST 1 K.ITEMP
                   FROM VIEWLIQ_ITEM X
                   LEFT JOIN DESPESITEM H ON H.PKEMP = X.PKEMP AND H.ITEM = X.ITEMLIC
                   LEFT JOIN DESPES I ON I.PKEMP = H.PKEMP
                   LEFT JOIN ICADPED Y ON Y.ITEM = X.ITEMLIC AND Y.CADPRO = X.CADPRO AND Y.ID_CADPED = I.ID_CADPED
                   JOIN CADPED Z ON Z.ID_CADPED = Y.ID_CADPED
                   LEFT JOIN CADLICITACAO W ON W.NLICITACAO = Z.NLICITACAO OR W.NUMLIC = Z.NUMLIC
                   JOIN CADLIC J ON J.NUMLIC = W.NUMLIC
                   LEFT JOIN CADPRO K ON K.NUMLIC = J.NUMLIC AND K.CADPRO = Y.CADPRO AND K.SUBEM > 0
                                     AND K.STATUS = 'C'
                  WHERE X.ITEMLIC = A.ITEMLIC
                    AND X.PKEMP = A.PKEMP
                    AND K.CADPRO = A.CADPRO
                  ORDER BY K.ITEMP), A.ITEMLIC) AS IPLIC_NUMEROITEM,
       F.NUMLIC,
       F.PROCLIC,
       A.CADPRO,
       G.CADPROTCE AS TIPL_CODIGO,
       G.UNIDTCEFORNEC AS UNDFRN_CODIGO,
       A.QTD AS ILIQPLIC_QUANTIDADE,
       A.VLTOTAL AS ILIQPLIC_VALORTOTAL
  FROM VIEWLIQ_ITEM A
  JOIN VIEWLIQ B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMLIQ
  JOIN DESPES C ON C.PKEMP = B.PKEMP
  JOIN DESDIS D ON D.FICHA = C.FICHA
  LEFT JOIN CADLICITACAO E ON %2
  LEFT JOIN CADLIC F ON F.NUMLIC = E.NUMLIC
  LEFT JOIN CADEST G ON G.CADPRO = A.CADPRO
 WHERE D.EXTRA = 'N'
   AND C.TPEM NOT IN ('RD', 'AN', 'DA')
   AND C.VADEM > 0
   AND %1)
SELECT EMPRESA, ORG_CODIGO, UNOR_CODIGO, EMP_NUMERO, ANOEMPENHO, LIQ_NUMERO, ANOLIQUIDACAO, ELDE_CODIGO,
       SELDE_CODIGO, DELDE_CODIGO, ILIQ_DATA, ILIQ_TIPOLANCAMENTO, PROCLIC_EMPENHO, NUMLICMOD, ESPECIETCE_NRO,
       ESPECIETCE, LICIT, PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, NUMLIC, PROCLIC, CADPRO, TIPL_CODIGO,
       UNDFRN_CODIGO,
       SUM(ILIQPLIC_QUANTIDADE) AS ILIQPLIC_QUANTIDADE,
       SUM(ILIQPLIC_VALORTOTAL) AS ILIQPLIC_VALORTOTAL
  FROM TABAUX
 GROUP BY EMPRESA, ORG_CODIGO, UNOR_CODIGO, EMP_NUMERO, ANOEMPENHO, LIQ_NUMERO, ANOLIQUIDACAO, ELDE_CODIGO,
          SELDE_CODIGO, DELDE_CODIGO, ILIQ_DATA, ILIQ_TIPOLANCAMENTO, PROCLIC_EMPENHO, NUMLICMOD, ESPECIETCE_NRO,
          ESPECIETCE, LICIT, PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, NUMLIC, PROCLIC, CADPRO, TIPL_CODIGO,
          UNDFRN_CODIGO
 ORDER BY ILIQ_DATA, EMP_NUMERO, LIQ_NUMERO, IPLIC_NUMEROITEM, CADPRO, EMPRESA)";

// These three checks carry the A severity and are logged without a line reference. None of them
// stops the record.
const Checagem kItemProcLicit00001{"ITEM_LIQUIDACAO_PROC_LICIT.00001", u"Código do Material no TCE",
                                   u"Completar em Configurações > Materiais.", u"A"};
const Checagem kItemProcLicit00002{"ITEM_LIQUIDACAO_PROC_LICIT.00002", u"Unidade de Medida no TCE",
                                   u"Completar em Configurações > Materiais.", u"A"};
const Checagem kItemProcLicit00003{"ITEM_LIQUIDACAO_PROC_LICIT.00003", u"Unidade de Medida no TCE",
                                   u"Atualizar em Configurações > Materiais.", u"A"};

// The merged amounts: quantity to four decimals, total to two, and the unit value the total
// makes per unit (0 without quantity).
struct ValoresItem {
    port::Decimal quantidade;
    port::Decimal unitario;
    port::Decimal total;
};

// For example, quantity 3 and total 100.004 give quantity 3.0000, total 100.00 and a unit value of
// 100.00 divided by 3 at four decimals. A quantity of zero or below gives a unit value of 0
// instead of dividing.
ValoresItem valoresItem(const port::Decimal& quantidade, const port::Decimal& total)
{
    ValoresItem v;
    v.quantidade = core::Arredonda_decimal(quantidade, 4);
    v.total = core::Arredonda_decimal(total, 2);
    v.unitario =
        v.quantidade > port::Decimal() ? v.total.divided(v.quantidade, 4) : port::Decimal::fromInt(0);
    return v;
}

void mapearItemLiquidacaoProcLicit(TdmArqs& e, Saida& s, const Fonte& f, const QString& numeracao,
                                   const QString& lote, const ValoresItem& v)
{
    // The process number depends on the run's numbering scheme and on which of the commitment's
    // columns are null, not only on their text. That is why the null flags are passed separately
    // from the values.
    const NumeroProcesso processo =
        numeroProcessoItem(numeracao, f("PROCLIC_EMPENHO"), f("NUMLICMOD"), f("ESPECIETCE_NRO"),
                           f.nulo("PROCLIC_EMPENHO"), f.nulo("NUMLICMOD"), f.nulo("ESPECIETCE_NRO"));
    // When the register has no ESPECIETCE, the modality is derived from the commitment's LICIT
    // text. Either result is zero-filled to two characters.
    const QString modalidade = f.nulo("ESPECIETCE") ? modalidadePeloTexto(f("LICIT")) : f("ESPECIETCE");
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"LIQ_Numero", numeroLiquidacao(f("LIQ_NUMERO"), f("ANOLIQUIDACAO")));
    s(u"ELDE_Codigo", f("ELDE_CODIGO"));
    s(u"SELDE_Codigo", f("SELDE_CODIGO"));
    s(u"DELDE_Codigo", f("DELDE_CODIGO"));
    s(u"ILIQ_Data", f.data("ILIQ_DATA"));
    s(u"ILIQ_TipoLancamento", f("ILIQ_TIPOLANCAMENTO"));
    s(u"PLIC_Numero", numeroProcessoLicitatorio(processo));
    s(u"MLIC_Codigo", core::STRZERO(modalidade, 2));
    campoInteiro(e, s, u"PLICLOTE_NumeroLote", Ret_MT(u"I", lote, 0));
    campoInteiro(e, s, u"IPLIC_NumeroItem", Ret_MT(u"I", f("IPLIC_NUMEROITEM"), 0));
    s(u"TIPL_Codigo", f("TIPL_CODIGO"));
    // Only the digits of the unit code are written. A code containing other characters has already
    // been logged as 00003.
    campoInteiro(e, s, u"UNDFRN_Codigo", core::OnlyDigit(f("UNDFRN_CODIGO")));
    s(u"ILIQPLIC_Quantidade", v.quantidade);
    s(u"ILIQPLIC_ValorUnitario", v.unitario);
    s(u"ILIQPLIC_ValorTotal", v.total);
}

void ITEM_LIQUIDACAO_PROC_LICIT(TdmArqs& e)
{
    Escrita w(e, kItemLiquidacaoProcLicit);
    if (!w.selecionada())
        return;
    // Computed once for the whole run and passed to every row's mapping.
    const QString numeracao = numeracaoDasLicitacoes(e);
    // Cache of lots, keyed by bid and lot, kept only while this layout is written.
    QHash<QString, LoteLicitacao> lotes;
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("B.DATAE"));
    // The join compares the bidding's text number with the commitment's number. Its parameters
    // come before the month's in the list.
    const TrechoSelect licitacao = juncaoNumeroLicitacao(e, QStringLiteral("E.NLICITACAO"), QStringLiteral("C.NUMLIC"));
    // The bidding's join comes before the month in the text.
    std::vector<db::Value> parametros = licitacao.parametros;
    parametros.insert(parametros.end(), mes.parametros.begin(), mes.parametros.end());
    // The arg order fills %1 with the month and %2 with the join. This is independent of the
    // parameter order, which follows the order of the placeholders in the text.
    w.SQL({.sql = sql(kSqlItemLiquidacaoProcLicit).arg(mes.texto, licitacao.texto),
           .porEntidade = true,
           .parametros = parametros});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // Items outside a bidding process, or of processes before 2018, are not the court's.
        if (f.vazio("NUMLIC") || f("PROCLIC").mid(7, 2) < u"18")
            return;
        // Label used only in the three logs below.
        const QString produto = f("CADPRO") + QStringLiteral(" Emp: ") + f("EMP_NUMERO");
        if (f.vazio("TIPL_CODIGO"))
            logarSemLinha(
                e, kItemProcLicit00001,
                QStringLiteral("Código do Material ou Serviço do TCE não informado para o produto ") +
                    produto);
        if (f.vazio("UNDFRN_CODIGO"))
            logarSemLinha(e, kItemProcLicit00002,
                          QStringLiteral("Unidade de Medida do TCE não informado para o produto ") + produto);
        // A unit code such as 12A differs from its digits-only form 12 and is logged. An empty
        // code equals its digits-only form, so only 00002 catches it.
        if (f("UNDFRN_CODIGO") != core::OnlyDigit(f("UNDFRN_CODIGO")))
            logarSemLinha(
                e, kItemProcLicit00003,
                QStringLiteral("Unidade de Medida do TCE deve ser somente numérico para o produto ") +
                    produto);
        // The lot depends on the bid and the item's lot only: each pair is looked up once.
        const QString chave = f("NUMLIC") + u'\x1f' + f("PLICLOTE_NUMEROLOTE");
        // The key joins bid and lot with a 0x1F separator, so bid 1 with lot 23 and bid 12 with
        // lot 3 stay distinct. The first row of a pair calls BuscaLoteLicitacao; later rows reuse
        // the cached result.
        auto lote = lotes.constFind(chave);
        if (lote == lotes.cend())
            lote = lotes.insert(chave,
                                e.BuscaLoteLicitacao(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE")));
        // The lot number written is the one BuscaLoteLicitacao returned, not the item's raw
        // PLICLOTE_NUMEROLOTE.
        mapearItemLiquidacaoProcLicit(
            e, s, f, numeracao, lote->LOTE_NumeroLote,
            valoresItem(f.decimal("ILIQPLIC_QUANTIDADE"), f.decimal("ILIQPLIC_VALORTOTAL")));
    });
}

// ---------------------------------------------------------------------------------------
// ANULACAO_LIQUIDACAO_EMPENHO: one record per liquidation annulment of the month (rows of
// the same commitment, annulled liquidation, number, date and motive summed).

constexpr Layout kAnulacaoLiquidacaoEmpenho{
    .nome = u"ANULACAO_LIQUIDACAO_EMPENHO",
    .saida = u"CdsAnulacao_Liquidacao_Empenho",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), Livre(u"EMP_Numero", 11),
               Livre(u"LIQ_Numero", 11), Livre(u"ANUL_NumNotaAnulacao", 11), D(u"ANUL_Data"),
               V(u"ANUL_Valor", 17), S(u"ANUL_Motivo", 120)},
};

// The first placeholder: the run's year, for an annulment whose annulled liquidation is not
// found; %1: the run month over A.DATAE.
constexpr auto kSqlAnulacaoLiquidacaoEmpenho = R"(
SELECT D.EMPRESA,
       D.ORGAO AS ORG_CODIGO,
       D.UNIDADE AS UNOR_CODIGO,
       B.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO,
       COALESCE(A.NUMSUBA, 1) AS LIQ_NUMERO,
       COALESCE(EXTRACT(YEAR FROM E.DATAE), CAST(? AS INTEGER)) AS ANOLIQ,
       A.NUMSUB AS ANUL_NUMNOTAANULACAO,
       A.DATAE AS ANUL_DATA,
       SUM(A.VADEM * -1) AS ANUL_VALOR,
       SUBSTRING(A.PRODU FROM 1 FOR 120) AS ANUL_MOTIVO
  FROM VIEWLIQ A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS D ON D.FICHA = B.FICHA
  LEFT JOIN VIEWLIQ E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUBA
 WHERE A.VADEM < 0
   AND %1
   AND D.EXTRA = 'N'
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 11
 ORDER BY 9, 4, 8, 6, 1)";

// Points to the liquidation screen where the annulment's history is entered.
const Checagem kAnulacaoLiquidacao00001{"ANULACAO_LIQUIDACAO_EMPENHO.00001", u"Histórico da Anulação",
                                        u"Módulo Contas > Despesa > 2 - Liquidação"};

// Each number is built by numeroSeisDigitos with a different year. EMP_Numero uses the
// commitment's year. LIQ_Numero uses the annulled liquidation's year, or the run's year when that
// liquidation is not found. The annulment note uses the run's year.
void mapearAnulacaoLiquidacaoEmpenho(TdmArqs& e, Saida& s, const Fonte& f)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroSeisDigitos(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"LIQ_Numero", numeroSeisDigitos(f("LIQ_NUMERO"), f("ANOLIQ")));
    s(u"ANUL_NumNotaAnulacao", numeroSeisDigitos(f("ANUL_NUMNOTAANULACAO"), e.carga().Ano));
    s(u"ANUL_Data", f.data("ANUL_DATA"));
    s(u"ANUL_Valor", f.decimal("ANUL_VALOR"));
    s(u"ANUL_Motivo", f("ANUL_MOTIVO"));
}

void ANULACAO_LIQUIDACAO_EMPENHO(TdmArqs& e)
{
    escrever(
        e, kAnulacaoLiquidacaoEmpenho,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
            // The run's year is the first parameter because its placeholder sits in the select
            // list, ahead of the month condition in WHERE.
            Consulta consulta{.sql = sql(kSqlAnulacaoLiquidacaoEmpenho).arg(mes.texto),
                              .porEntidade = true,
                              .parametros = {db::Value(e.carga().Ano.toInt())}};
            consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(),
                                       mes.parametros.end());
            return consulta;
        },
        [&](const Fonte& f, Saida& s) {
            // An empty motive is logged with the commitment and annulment numbers. The record is
            // still written with the empty motive.
            if (f.vazio("ANUL_MOTIVO"))
                logarSemLinha(
                    e, kAnulacaoLiquidacao00001,
                    QStringLiteral("Histórico da Anulação de Liquidação do Empenho não pode ser vazio "
                                   "(Empenho: %1, Liquidação de Anulação: %2)")
                        .arg(numeroSeisDigitos(f("EMP_NUMERO"), f("ANOEMPENHO")),
                             numeroSeisDigitos(f("ANUL_NUMNOTAANULACAO"), e.carga().Ano)));
            mapearAnulacaoLiquidacaoEmpenho(e, s, f);
        });
}

// Maps each layout name to its writer. escritoresLiquidacoes returns this table.
const EntradaEscritor kEscritores[] = {
    {u"LIQUIDACAO_EMPENHO", &LIQUIDACAO_EMPENHO},
    {u"ITEM_LIQUIDACAO_EMPENHO", &ITEM_LIQUIDACAO_EMPENHO},
    {u"ITEM_LIQUIDACAO_PROC_LICIT", &ITEM_LIQUIDACAO_PROC_LICIT},
    {u"ANULACAO_LIQUIDACAO_EMPENHO", &ANULACAO_LIQUIDACAO_EMPENHO},
};

} // namespace

TabelaEscritores escritoresLiquidacoes()
{
    return kEscritores;
}

} // namespace layouts
