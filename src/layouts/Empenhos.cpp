// Commitment layouts: the month's commitments with their classification, supplier, bidding
// process and contract and agreement links, their annulments, their links to public works
// and the commitments of the subfunctions 366 and 367.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// EMPENHO: one record per commitment of the month (rows alike in every column are one).

constexpr Layout kEmpenho{
    .nome = u"EMPENHO",
    .saida = u"CdsEmpenho",
    .campos = {S(u"ORG_Codigo", 2),
               Livre(u"UNOR_Codigo", 3),
               S(u"EMP_Numero", 11),
               S(u"FN_Codigo", 2),
               S(u"SFN_Codigo", 3),
               S(u"PRG_Codigo", 4),
               Livre(u"PRAT_Numero", 5),
               S(u"CTEC_Codigo", 1),
               S(u"NDESP_Codigo", 1),
               S(u"MDAP_Codigo", 2),
               S(u"ELDE_Codigo", 2),
               S(u"SELDE_Codigo", 2),
               Livre(u"EMP_BenefAssistenciaSocial", 1),
               D(u"EMP_Data"),
               S(u"EMP_Tipo", 1),
               V(u"EMP_Valor", 17),
               S(u"EMP_Descricao", 255),
               S(u"EMP_CompraDiretaProcesso", 1),
               S(u"CG_Identificacao", 20),
               S(u"PLIC_Numero", 16),
               S(u"MLIC_Codigo", 2),
               Inteiro(u"EMP_InstrumentoContrato"),
               S(u"CONC_Numero", 16),
               Inteiro(u"CONC_Tipo"),
               S(u"CONV_Numero", 16),
               S(u"CONV_NumAditivo", 16),
               Inteiro(u"EMP_TipoDespesaRPPS"),
               Inteiro(u"EMP_TipoServicoEngenharia"),
               Inteiro(u"EMP_FundamentoCompraDireta"),
               S(u"DRIDS_Codigo", 1),
               S(u"DRGRP_Codigo", 1),
               S(u"DRESP_Codigo", 2),
               S(u"DESTREC_CODIGO", 6)},
};

// %1: the value (the row's own, or the month's total of its number and type), %2 and %3:
// the contract's and the agreement's amendment columns, %4: the run month, %5: the bidding's
// text number against the commitment's number (juncaoNumeroLicitacao). A commitment whose
// number matches two bidding registers (written "28" and "000028") gives a row for each; the
// bidding's columns order those rows, which the engine otherwise returns in an order of its
// own that changes with the database's character set.
constexpr auto kSqlEmpenho = R"(
SELECT DISTINCT
       B.EMPRESA,
       A.CODOBRA,
       B.ORGAO AS ORG_CODIGO,
       B.UNIDADE AS UNOR_CODIGO,
       A.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO,
       B.FUNCAO AS FN_CODIGO,
       B.SUBFUNCAO AS SFN_CODIGO,
       B.PROGRAMA AS PRG_CODIGO,
       B.PROJATIV AS PRAT_NUMERO,
       A.CATEGORIA AS CTEC_CODIGO,
       A.GRUPO AS NDESP_CODIGO,
       A.MODALIDADE AS MDAP_CODIGO,
       A.ELEMENTO AS ELDE_CODIGO,
       A.DESDOBRO AS SELDE_CODIGO,
       B.FONINDUSO AS DRIDS_CODIGO,
       B.FONGRUPO AS DRGRP_CODIGO,
       B.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(B.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       A.DATAE AS EMP_DATA,
       CASE A.TPEM WHEN 'ES' THEN '1' WHEN 'GL' THEN '2' ELSE '3' END AS EMP_TIPO,
       %1 AS EMP_VALOR,
       SUBSTRING(A.PRODU FROM 1 FOR 255) AS EMP_DESCRICAO,
       CASE WHEN SUBSTRING(A.CATEC FROM 1 FOR 3) = '3.1' THEN 'S'
            WHEN SUBSTRING(A.LICIT FROM 1 FOR 1) = '' THEN 'S'
            WHEN A.LICIT IS NULL OR A.LICIT STARTING WITH 'DISPENSA' THEN 'S'
            WHEN A.LICIT STARTING WITH 'INEX' THEN 'S'
            WHEN A.ELEMENTO = '11' THEN 'S'
            ELSE 'N' END AS EMP_COMPRADIRETAPROCESSO,
       COALESCE(A.TIPO_FUNDMT,
                CASE WHEN SUBSTRING(A.CATEC FROM 1 FOR 3) = '3.1' THEN '2'
                     WHEN SUBSTRING(A.LICIT FROM 1 FOR 1) = '' THEN '2'
                     WHEN A.LICIT IS NULL OR POSITION('24' IN A.LICIT) > 0 THEN '3'
                     WHEN A.LICIT STARTING WITH 'DISPENSA' THEN '2'
                     WHEN A.LICIT STARTING WITH 'INEX' THEN '2'
                     WHEN A.ELEMENTO = '11' THEN '2'
                     WHEN A.LICIT STARTING WITH 'OUTRO NÃO APLICAVEL' THEN '2'
                     ELSE '1' END) AS EMP_FUNDAMENTOCOMPRADIRETA,
       C.INSMF AS CG_IDENTIFICACAO,
       A.PROCLIC,
       A.NUMLICMOD,
       G.ESPECIETCE_NRO,
       G.ESPECIETCE,
       A.LICIT,
       CASE WHEN A.CONTRATO IS NOT NULL THEN '1' ELSE '3' END AS EMP_INSTRUMENTOCONTRATO,
       CT.CONTRATONUM AS CONTRATO_XML,
       A.CONTRATO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       %2
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %3
       COALESCE(F.VUVAD_TIPOENG, A.VUVAD_TIPOENG, '0') AS EMP_TIPOSERVICOENGENHARIA,
       A.TIPO_DESPESA_RPPS,
       A.CONC_NUMERO,
       A.CONC_TIPO,
       A.ASSIST_TIPO
  FROM DESPES A
  JOIN DESDIS B ON B.FICHA = A.FICHA
  JOIN DESFOR C ON C.CODIF = A.CODIF
  LEFT JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO
  LEFT JOIN CADCONV CV ON CV.CONVENIO = A.CONVENIO
  LEFT JOIN CADOBRA F ON F.NUMERO = A.CODOBRA
  LEFT JOIN CADLICITACAO I ON %5
  LEFT JOIN CADLIC G ON G.NUMLIC = I.NUMLIC
 WHERE B.EXTRA = 'N'
   AND A.TPEM NOT IN ('RD', 'AN')
   AND %4
   AND A.VADEM > 0
 ORDER BY EMP_NUMERO, EMP_DATA, EMP_TIPO, EMP_VALOR, B.EMPRESA, G.ESPECIETCE_NRO NULLS LAST, G.ESPECIETCE NULLS LAST)";

// The month's total of the row's commitment number and type over the allocations of the
// row's own entity (%1: the run month over X.DATAE).
constexpr auto kSqlEmpenhoGlobal = R"((SELECT SUM(X.VADEM)
          FROM DESPES X
          JOIN DESDIS Y ON Y.FICHA = X.FICHA
         WHERE X.NEMPG = A.NEMPG
           AND X.TPEM = A.TPEM
           AND Y.EMPRESA = B.EMPRESA
           AND Y.EXTRA = 'N'
           AND %1))";

// Logged when the commitment's description comes back empty. The record is still written.
const Checagem kEmpenho00001{"EMPENHO.00001", u"Histórico do Empenho",
                             u"Módulo Contas > Despesa > 1 - Empenho"};
// Logged when the direct-purchase basis is empty or "0". The query's own fallback always gives 1,
// 2 or 3, so this only happens when DESPES.TIPO_FUNDMT itself holds "" or "0".
const Checagem kEmpenho00002{"EMPENHO.00002", u"Tipo do Fundamento",
                             u"Módulo Contas > Despesa > 1 - Empenho"};
// Logged when the function is 08 and the social-assistance type is not 1, 2 or 3, an empty type
// included. This matches the rule text carried in the message.
const Checagem kEmpenho00003{
    "EMPENHO.00003", u"Tipo do Fundamento",
    u"Módulo Contas > Despesa > 1 - Empenho \r\rREGRA: O conteúdo do campo deverá estar "
    u"preenchido com \"1...3\", quando o conteúdo do campo \"FN_Codigo\" for \"08\""};

// What the per-record steps work out of a commitment row.
struct DadosEmpenho {
    // Holds ASSIST_TIPO only for function 08. For any other function it is cleared, so the field
    // goes out blank.
    QString assistencia;  // EMP_BenefAssistenciaSocial
    // The query's value: TIPO_FUNDMT when it is not null, otherwise the fallback chosen from
    // CATEC, LICIT and ELEMENTO.
    QString fundamento;   // EMP_FundamentoCompraDireta
    // Set only when fundamentoComProcesso accepts the basis. Otherwise it stays empty, which the
    // bidding test below treats as "not N".
    QString processoFlag; // EMP_CompraDiretaProcesso
    // Filled together with mlicCodigo, and only when the basis is not 2, processoFlag is not "N"
    // and a process number exists.
    QString plicNumero;   // PLIC_Numero
    QString mlicCodigo;   // MLIC_Codigo
    // Set only for elements that elementoDeEngenharia accepts. It takes the first two characters
    // of the type the query chose: the work's type, then the commitment's, then '0'.
    QString engenharia;   // EMP_TipoServicoEngenharia
    // "1" when the contract lookup produced a number, otherwise "3". The query's own
    // EMP_INSTRUMENTOCONTRATO is only used to decide whether to look the contract up.
    QString instrumento;  // EMP_InstrumentoContrato
    // Agreement number and amendment number, as returned by VerificaCONV_NumAditivo.
    NumeroComAditivo convenio;
};

// Writes one output record from the query row f and the values worked out in d. The run's switches
// decide how the unit and the project/activity codes are padded. Integer fields go through
// campoInteiro, which is also handed the run.
void mapearEmpenho(TdmArqs& e, Saida& s, const Fonte& f, const DadosEmpenho& d)
{
    const OpcoesDaCarga& c = e.carga();
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), c.CkZeroADireitaNaUnidade));
    // Built from the commitment number and the year of its date (ANOEMPENHO).
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"FN_Codigo", f("FN_CODIGO"));
    s(u"SFN_Codigo", f("SFN_CODIGO"));
    s(u"PRG_Codigo", f("PRG_CODIGO"));
    s(u"PRAT_Numero", numeroProjetoAtividade(f("PRAT_NUMERO"), c.CkZeroADireitaNoProjetoAtividade));
    s(u"CTEC_Codigo", f("CTEC_CODIGO"));
    s(u"NDESP_Codigo", f("NDESP_CODIGO"));
    s(u"MDAP_Codigo", f("MDAP_CODIGO"));
    s(u"ELDE_Codigo", f("ELDE_CODIGO"));
    s(u"SELDE_Codigo", f("SELDE_CODIGO"));
    s(u"EMP_BenefAssistenciaSocial", d.assistencia);
    s(u"EMP_Data", f.data("EMP_DATA"));
    // Comes from the query: TPEM 'ES' gives 1, 'GL' gives 2, and any other type gives 3. RD and AN
    // rows never reach here because the WHERE clause drops them.
    s(u"EMP_Tipo", f("EMP_TIPO"));
    // With CkTratarEmpenhoGlobal on, every row of one number and type within one entity carries
    // the same total. For example, allocations of 100 and 50 for commitment 12, type ES, each go
    // out as 150.
    s(u"EMP_Valor", f.decimal("EMP_VALOR"));
    s(u"EMP_Descricao", f("EMP_DESCRICAO"));
    s(u"EMP_CompraDiretaProcesso", d.processoFlag);
    s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
    s(u"PLIC_Numero", d.plicNumero);
    s(u"MLIC_Codigo", d.mlicCodigo);
    campoInteiro(e, s, u"EMP_InstrumentoContrato", d.instrumento);
    s(u"CONC_Numero", f("CONC_NUMERO"));
    campoInteiro(e, s, u"CONC_Tipo", Ret_MT(u"S", f("CONC_TIPO"), 1));
    s(u"CONV_Numero", d.convenio.numero);
    s(u"CONV_NumAditivo", d.convenio.numeroAditivo);
    campoInteiro(e, s, u"EMP_TipoDespesaRPPS", Ret_MT(u"S", f("TIPO_DESPESA_RPPS"), 2));
    campoInteiro(e, s, u"EMP_TipoServicoEngenharia", Ret_MT(u"S", d.engenharia, 2));
    campoInteiro(e, s, u"EMP_FundamentoCompraDireta", Ret_MT(u"I", d.fundamento, 0));
    // The resource codes are brought to their field widths with STRZERO: 1, 1, 2 and 6 characters.
    s(u"DRIDS_Codigo", core::STRZERO(f("DRIDS_CODIGO"), 1));
    s(u"DRGRP_Codigo", core::STRZERO(f("DRGRP_CODIGO"), 1));
    s(u"DRESP_Codigo", core::STRZERO(f("DRESP_CODIGO"), 2));
    s(u"DESTREC_CODIGO", core::STRZERO(f("DESTREC_CODIGO"), 6));
}

// Builds the commitment query from its pieces. %1 is either A.VADEM or the correlated month total.
// %2 and %3 are the engine's amendment columns. %4 is the month over A.DATAE. %5 is the bidding
// join. Rows come per entity.
Consulta consultaEmpenho(TdmArqs& e)
{
    // Two month conditions are needed: the outer rows are filtered over alias A, and the total's
    // sub-select scans its own DESPES alias X.
    const TrechoSelect mesA = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
    const TrechoSelect mesX = condicaoMesDaCarga(e, QStringLiteral("X.DATAE"));
    const TrechoSelect contrato = e.PreparaSQL_CONT_NUMADITIVO();
    const TrechoSelect convenio = e.PreparaSQL_CONV_NUMADITIVO();
    const TrechoSelect licitacao = juncaoNumeroLicitacao(e, QStringLiteral("I.NLICITACAO"), QStringLiteral("A.NUMLIC"));
    const bool global = e.carga().CkTratarEmpenhoGlobal;
    Consulta consulta{
        .sql = sql(kSqlEmpenho)
                   .arg(global ? sql(kSqlEmpenhoGlobal).arg(mesX.texto) : QStringLiteral("A.VADEM"),
                        contrato.texto, convenio.texto, mesA.texto, licitacao.texto),
        .porEntidade = true};
    // The placeholders in the order of the text: the total's month, the amendments', the
    // bidding's join, the month.
    if (global)
        consulta.parametros = mesX.parametros;
    // Appends the placeholders in the order they appear in the text. The amendment columns sit in
    // the SELECT list, the join in FROM and the month in WHERE. Swapping two entries would bind
    // values to the wrong placeholders.
    for (const TrechoSelect* t : {&contrato, &convenio, &licitacao, &mesA})
        consulta.parametros.insert(consulta.parametros.end(), t->parametros.begin(), t->parametros.end());
    return consulta;
}

// Returns before any lookup or query runs when the layout is not selected. After that, each row's
// checks are logged and the record is written anyway.
void EMPENHO(TdmArqs& e)
{
    Escrita w(e, kEmpenho);
    if (!w.selecionada())
        return;
    // The bidding numbering scheme is read once and reused for every row's process number.
    const QString numeracao = numeracaoDasLicitacoes(e);
    w.SQL(consultaEmpenho(e));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        DadosEmpenho d;
        d.convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), false);
        NumeroComAditivo contrato;
        // The contract amendment is looked up only when the query saw DESPES.CONTRATO filled
        // ("1"). If that lookup yields no number, the instrument still goes out as "3".
        if (f("EMP_INSTRUMENTOCONTRATO") == u"1")
            contrato = e.VerificaCONT_NumAditivo(f("CONT_NATUREZA"), true);
        const QString empenho = f("EMP_NUMERO");
        if (f.vazio("EMP_DESCRICAO"))
            logar(e, kEmpenho00001,
                  QStringLiteral("Histórico do Empenho não Informado (Empenho: %1)").arg(empenho));
        d.fundamento = f("EMP_FUNDAMENTOCOMPRADIRETA");
        if (core::Empty(d.fundamento) || d.fundamento == u"0")
            logar(
                e, kEmpenho00002,
                QStringLiteral("Tipo do Fundamento de Compra Direta \"%1\" do Empenho não Informado ou esta "
                               "inválida. (Empenho: %2)")
                    .arg(d.fundamento, empenho));
        if (!core::Empty(core::AllTrim(f("ASSIST_TIPO"))))
            d.assistencia = f("ASSIST_TIPO");
        // The function code is padded to 2 first, so a source "8" also counts as "08".
        const bool assistenciaSocial = core::STRZERO(f("FN_CODIGO"), 2) == u"08";
        if (assistenciaSocial && d.assistencia != u"1" && d.assistencia != u"2" && d.assistencia != u"3")
            logar(
                e, kEmpenho00003,
                QStringLiteral("Tipo de Assistência Social \"%1\" do Empenho não Informado ou esta inválida. "
                               "(Empenho: %2)")
                    .arg(d.assistencia, empenho));
        // Clearing happens after the check, so the logged message still shows the type the row
        // carried.
        if (!assistenciaSocial)
            d.assistencia.clear();
        if (fundamentoComProcesso(d.fundamento))
            d.processoFlag = f("EMP_COMPRADIRETAPROCESSO").left(1);
        // The process number comes from the numbering scheme and PROCLIC, NUMLICMOD and
        // ESPECIETCE_NRO. Their null flags are passed separately, so a null column and an empty
        // text can be told apart.
        const QString processo = numeroProcessoLicitatorio(
            numeroProcessoEmpenho(numeracao, f("PROCLIC"), f("NUMLICMOD"), f("ESPECIETCE_NRO"),
                                  f.nulo("PROCLIC"), f.nulo("NUMLICMOD"), f.nulo("ESPECIETCE_NRO")));
        // A basis of "2" (after trimming), an explicit "N" flag or kSemProcesso leaves PLIC_Numero
        // and MLIC_Codigo empty. An empty flag does not block them.
        if (core::AllTrim(d.fundamento) != u"2" && d.processoFlag != u"N" && processo != kSemProcesso) {
            d.plicNumero = processo;
            // The modality comes from the bidding register's ESPECIETCE when the join found one,
            // otherwise from the LICIT text. Either way it is padded to 2.
            d.mlicCodigo =
                core::STRZERO(f.nulo("ESPECIETCE") ? modalidadePeloTexto(f("LICIT")) : f("ESPECIETCE"), 2);
        }
        // Element and sub-element, each padded to 2. For example, ELDE "39" and SELDE "5" give
        // "3905".
        const QString elemento = core::STRZERO(f("ELDE_CODIGO"), 2) + core::STRZERO(f("SELDE_CODIGO"), 2);
        if (elementoDeEngenharia(core::AllTrim(f("ELDE_CODIGO")), elemento))
            d.engenharia = f("EMP_TIPOSERVICOENGENHARIA").left(2);
        d.instrumento = contrato.numero.isEmpty() ? QStringLiteral("3") : QStringLiteral("1");
        mapearEmpenho(e, s, f, d);
    });
}

// ---------------------------------------------------------------------------------------
// ANULACAO_EMPENHO: one record per annulment of a commitment in the month.

constexpr Layout kAnulacaoEmpenho{
    .nome = u"ANULACAO_EMPENHO",
    .saida = u"CdsAnulacao_Empenho",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), Livre(u"EMP_Numero", 11),
               Livre(u"ANUL_NumNotaAnulacao", 11), D(u"ANUL_Data"), V(u"ANUL_Valor", 17),
               S(u"ANUL_Motivo", 120), I(u"ANUL_CodigoMotivo"), S(u"ANUL_NumProcessoTCE", 14)},
};

// %1: the run month. Annulment rows hold negative values: the file carries the annulled
// amount as a positive number.
constexpr auto kSqlAnulacaoEmpenho = R"(
SELECT B.EMPRESA,
       B.ORGAO AS ORG_CODIGO,
       B.UNIDADE AS UNOR_CODIGO,
       C.NEMPG AS EMP_NUMERO,
       A.PKEMP AS ANUL_NUMNOTAANULACAO,
       EXTRACT(YEAR FROM C.DATAE) AS ANOEMP,
       A.DATAE AS ANUL_DATA,
       A.VADEM * -1 AS ANUL_VALOR,
       SUBSTRING(A.PRODU FROM 1 FOR 120) AS ANUL_MOTIVO,
       5 AS ANUL_CODIGOMOTIVO
  FROM DESPES A
  JOIN DESDIS B ON B.FICHA = A.FICHA
  JOIN DESPES C ON C.PKEMP = A.PKEMPA
 WHERE A.TPEM IN ('AN', 'DA')
   AND %1
   AND B.EXTRA = 'N'
   AND C.TPEM <> 'RD'
 ORDER BY A.DATAE, A.NEMPG, A.PKEMP)";

// Logged when an annulment row has no reason text. The record is still written.
const Checagem kAnulacaoEmpenho00001{"ANULACAO_EMPENHO.00001", u"Histórico do Empenho",
                                     u"Módulo Contas > Despesa > 1 - Empenho"};

// Both numbers use ANOEMP, the year of the original commitment's date. So a note issued in a later
// year still carries the commitment's year.
void mapearAnulacaoEmpenho(TdmArqs& e, Saida& s, const Fonte& f)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroSeisDigitos(f("EMP_NUMERO"), f("ANOEMP")));
    s(u"ANUL_NumNotaAnulacao", numeroSeisDigitos(f("ANUL_NUMNOTAANULACAO"), f("ANOEMP")));
    s(u"ANUL_Data", f.data("ANUL_DATA"));
    // The query flips the sign: a DESPES value of -250 is written as 250.
    s(u"ANUL_Valor", f.decimal("ANUL_VALOR"));
    s(u"ANUL_Motivo", f("ANUL_MOTIVO"));
    // The query always returns 5 here.
    s(u"ANUL_CodigoMotivo", f("ANUL_CODIGOMOTIVO"));
    s(u"ANUL_NumProcessoTCE", QString());
}

void ANULACAO_EMPENHO(TdmArqs& e)
{
    // Takes rows of type AN and DA in the month, linked to their commitment through PKEMPA =
    // PKEMP, for allocations not marked EXTRA, and skips annulments of RD commitments.
    escrever(
        e, kAnulacaoEmpenho,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
            return Consulta{.sql = sql(kSqlAnulacaoEmpenho).arg(mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            if (f.vazio("ANUL_MOTIVO"))
                logar(e, kAnulacaoEmpenho00001,
                      QStringLiteral("Histórico do Empenho de Anulação não pode ser vazio (Empenho: %1)")
                          .arg(numeroSeisDigitos(f("EMP_NUMERO"), f("ANOEMP"))));
            mapearAnulacaoEmpenho(e, s, f);
        });
}

// ---------------------------------------------------------------------------------------
// EMPENHO_OBRA_PROJETO: one record per commitment of the month linked to a public work.

constexpr Layout kEmpenhoObraProjeto{
    .nome = u"EMPENHO_OBRA_PROJETO",
    .saida = u"CdsEmpenho_Obra_projeto",
    .campos = {I(u"EMPOP_Tipo"), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), Livre(u"EMP_Numero", 11),
               S(u"EMPOP_Codigo", 20)},
};

// %1: the run month. Every commitment type and allocation counts, extra-budgetary ones too.
constexpr auto kSqlEmpenhoObraProjeto = R"(
SELECT B.EMPRESA,
       CASE WHEN COALESCE(C.VUVAD_TIPOENG, A.VUVAD_TIPOENG, '0') = '03' THEN '2' ELSE '1' END AS EMPOP_TIPO,
       B.ORGAO AS ORG_CODIGO,
       B.UNIDADE AS UNOR_CODIGO,
       A.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO,
       A.CODOBRA,
       C.COD_GEOOBRA AS EMPOP_CODIGO
  FROM DESPES A
  JOIN DESDIS B ON B.FICHA = A.FICHA
  JOIN CADOBRA C ON C.NUMERO = A.CODOBRA
 WHERE (C.VUVAD_TIPOENG IS NOT NULL OR SUBSTRING(C.VUVAD_TIPOENG FROM 1 FOR 1) = '')
   AND %1
 ORDER BY A.NEMPG, A.DATAE, A.PKEMP)";

const Checagem kEmpenhoObraProjeto00001{
    "EMPENHO_OBRA_PROJETO.00001", u"Conteúdo do Campo",
    u"Módulo Contas > Cadastros Auxiliares > Obras, indique Aba Inicio e complete o código GeoObras."};

// The unit code follows the same padding switch as the other commitment layouts.
void mapearEmpenhoObraProjeto(TdmArqs& e, Saida& s, const Fonte& f)
{
    // "2" when the engineering type (the work's, else the commitment's) is '03', otherwise "1".
    s(u"EMPOP_Tipo", f("EMPOP_TIPO"));
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroSeisDigitos(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"EMPOP_Codigo", f("EMPOP_CODIGO"));
}

void EMPENHO_OBRA_PROJETO(TdmArqs& e)
{
    escrever(
        e, kEmpenhoObraProjeto,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
            return Consulta{.sql = sql(kSqlEmpenhoObraProjeto).arg(mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) {
            // The work's own number (CODOBRA) identifies the message, since the GeoObras code it
            // reports on is empty.
            if (f.vazio("EMPOP_CODIGO"))
                logar(e, kEmpenhoObraProjeto00001,
                      QStringLiteral("O conteúdo do GEOOBRAS está em branco para o código da obra: %1")
                          .arg(f("CODOBRA")));
            mapearEmpenhoObraProjeto(e, s, f);
        });
}

// ---------------------------------------------------------------------------------------
// EMPENHO_SUBFUNCAO: one record per commitment of the month in the subfunctions 366 and 367.

constexpr Layout kEmpenhoSubfuncao{
    .nome = u"EMPENHO_SUBFUNCAO",
    .saida = u"CdsEmpenho_SubFuncao",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"EMPS_Tipo", 1),
               V(u"EMPS_Valor", 17)},
};

// %1: the run month. The subfunction is compared as text, so that a code that is no number
// never fails the query.
constexpr auto kSqlEmpenhoSubfuncao = R"(
SELECT B.EMPRESA,
       B.ORGAO AS ORG_CODIGO,
       B.UNIDADE AS UNOR_CODIGO,
       A.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO,
       CASE WHEN B.TIPO = 'EF' THEN '1'
            WHEN B.SUBFUNCAO = '367' AND B.TIPO = 'EI' THEN '3'
            ELSE '2' END AS EMPS_TIPO,
       A.VADEM AS EMPS_VALOR
  FROM DESPES A
  JOIN DESDIS B ON B.FICHA = A.FICHA
 WHERE B.SUBFUNCAO IN ('366', '367')
   AND A.TPEM <> 'AN'
   AND %1
 ORDER BY A.NEMPG, A.DATAE, A.PKEMP)";

// EMPS_Tipo comes from the query. TIPO 'EF' gives 1, and subfunction 367 with 'EI' gives 3.
// Everything else gives 2, so 366 with 'EI' is 2.
void mapearEmpenhoSubfuncao(TdmArqs& e, Saida& s, const Fonte& f)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"EMPS_Tipo", f("EMPS_TIPO"));
    s(u"EMPS_Valor", f.decimal("EMPS_VALOR"));
}

// Only AN rows are left out, so other commitment types in 366 and 367 count with their own values.
void EMPENHO_SUBFUNCAO(TdmArqs& e)
{
    escrever(
        e, kEmpenhoSubfuncao,
        [&] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE"));
            return Consulta{.sql = sql(kSqlEmpenhoSubfuncao).arg(mes.texto),
                            .porEntidade = true,
                            .parametros = mes.parametros};
        },
        [&](const Fonte& f, Saida& s) { mapearEmpenhoSubfuncao(e, s, f); });
}

// Pairs each layout name with its writer. The names are the same texts as the Layout .nome values
// above.
const EntradaEscritor kEscritores[] = {
    {u"EMPENHO", &EMPENHO},
    {u"ANULACAO_EMPENHO", &ANULACAO_EMPENHO},
    {u"EMPENHO_OBRA_PROJETO", &EMPENHO_OBRA_PROJETO},
    {u"EMPENHO_SUBFUNCAO", &EMPENHO_SUBFUNCAO},
};

} // namespace

// The table points to a static array, so it stays valid after the call.
TabelaEscritores escritoresEmpenhos()
{
    return kEscritores;
}

} // namespace layouts
