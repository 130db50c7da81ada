// Contract layouts: the contracts signed and amended in the month with their legal, bidding
// and agreement references, their apostilles, the allocations that fund them, the commitments
// issued against them and their inspectors. Every file names a contract by the pair of numbers
// the engine's contract-number routine builds, so a contract has the same key everywhere. The
// contract, apostille and inspector writers first export the month's documents of their
// contracts; their main queries read the stored names back.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/ExportaDocumentos.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasContratos.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// CONTRATO: one record per contract signed in the month and per amendment launched in it.

// CONT_DataVencimento is empty for natures "02" and "05": the writer shapes it.
constexpr Layout kContrato{
    .nome = u"CONTRATO",
    .saida = u"CdsContratos",
    .campos = {I(u"CONT_Tipo"),
               S(u"CONT_Numero", 16),
               S(u"CONT_NumAditivo", 16),
               S(u"CONT_Natureza", 1),
               S(u"CONT_Objetivo", 255),
               S(u"TMO_Codigo", 1),
               V(u"CONT_Valor", 17),
               V(u"CONT_PercCaucao", 6),
               D(u"CONT_DataAssinatura"),
               Livre(u"CONT_DataVencimento", 10),
               S(u"CONT_NomeRespJuridico", 50),
               S(u"CONT_NumOAB", 10),
               S(u"CONC_Numero", 16),
               I(u"CONC_Tipo"),
               S(u"CONV_Numero", 16),
               S(u"CONV_NumAditivo", 16),
               S(u"PLIC_Numero", 16),
               S(u"MLIC_Codigo", 2),
               S(u"CONT_NomeArqPDFFundamento", 21),
               S(u"CONT_NomeArqRTF", 21)},
};

// %1: the branch's own columns, %2: the agreement's amendment in force (select-list piece),
// %3: the branch's source and condition. Placeholders in text order: those of %2, the month
// of the RTF name, of its type, of the legal-basis PDF, and those of %3.
constexpr auto kSqlContratoRamo = R"(
SELECT DISTINCT CT.EMPRESA,
       CT.CODIGO,
       SUBSTRING(CT.CODIGO FROM 1 FOR 4) AS CONTRATO,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       CT.TIPOCO AS CONT_TIPO,
       CT.OBJETI AS CONT_OBJETIVO,
       COALESCE(B.NOME, CT.RESPON) AS CONT_NOMERESPJURIDICO,
       E.PARECERRESP AS CONT_NOMERESPJURIDICO1,
       E.PARECERRESPTPDOC AS TIPOOAB,
       E.PARECERRESPDOC AS CONT_NUMOAB,
       CAST(NULL AS NUMERIC(15,2)) AS CONT_PERCCAUCAO,
       '1' AS TMO_CODIGO,
       CT.VALCON AS CONT_VALOR,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       CASE WHEN E.PROCLIC IS NOT NULL THEN
         CASE WHEN (SELECT FIRST 1 CADCLI.VUVAD_NUMLIC FROM CADCLI) = 'M'
              THEN COALESCE(E.ESPECIETCE_NRO, SUBSTRING(CT.NUMLICMOD FROM 1 FOR 4))
              ELSE SUBSTRING(CT.PROCLIC FROM 1 FOR 6) END
       END AS PLIC_NUMERO1,
       CASE WHEN E.PROCLIC IS NOT NULL THEN
         CASE WHEN (SELECT FIRST 1 CADCLI.VUVAD_NUMLIC FROM CADCLI) = 'M'
              THEN '20' || SUBSTRING(CT.NUMLICMOD FROM 6 FOR 2)
              ELSE '20' || SUBSTRING(CT.PROCLIC FROM 8 FOR 2) END
       END AS PLIC_NUMERO2,
       CASE WHEN E.ESPECIETCE IS NOT NULL THEN E.ESPECIETCE
            WHEN CT.FLEGAL STARTING WITH 'DISPENSA' THEN '08'
            WHEN CT.FLEGAL STARTING WITH 'INEXIGIBILIDADE' THEN '09'
            WHEN CT.MODALI STARTING WITH 'MAT / SERV - CONVITE' THEN '01'
            WHEN CT.MODALI STARTING WITH 'OBRA CONVITE' THEN '02'
            WHEN CT.MODALI STARTING WITH 'MAT / SERV - TOMADA' THEN '03'
            WHEN CT.MODALI STARTING WITH 'OBRA TOMADA' THEN '04'
            WHEN CT.MODALI STARTING WITH 'MAT / SERV - CONCORRENCIA' THEN '05'
            WHEN CT.MODALI STARTING WITH 'OBRA CONCORRENCIA' THEN '06'
            WHEN CT.MODALI STARTING WITH 'PREGÃO PRESENCIAL' THEN '12'
            WHEN CT.MODALI STARTING WITH 'PREGÃO ELETRÔNICO' THEN '13'
            ELSE '08' END AS MLIC_CODIGO,
       %1,
       %2
       (SELECT FIRST 1 DOC.NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF DOC JOIN MODELO_RTF MDL ON MDL.CODIGO = DOC.TIPO
         WHERE DOC.CHAVE = CT.CODIGO AND %4 AND MDL.CODIGO_TCE = %5 AND DOC.TPARQDIGITAL = 'RTF' AND %6
         ORDER BY DOC.ID_DOC) AS NOME_ARQDIGITAL_TCE,
       (SELECT FIRST 1 DOC.TPARQDIGITAL FROM DOCUMENTOS_RTF DOC JOIN MODELO_RTF MDL ON MDL.CODIGO = DOC.TIPO
         WHERE DOC.CHAVE = CT.CODIGO AND %4 AND MDL.CODIGO_TCE = %5 AND DOC.TPARQDIGITAL = 'RTF' AND %6
         ORDER BY DOC.ID_DOC) AS TPARQDIGITAL,
       (SELECT FIRST 1 DOC.NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF DOC JOIN MODELO_RTF MDL ON MDL.CODIGO = DOC.TIPO
         WHERE DOC.CHAVE = CT.CODIGO AND MDL.CODIGO_TCE = '9' AND DOC.TPARQDIGITAL = 'PDF' AND %6
         ORDER BY DOC.ID_DOC) AS PDFFUNDAMENTO_LEGAL
  %3
  LEFT JOIN DESFOR D ON D.CODIF = CT.CODIF
  LEFT JOIN DESFOR B ON B.INSMF = CT.CPFLEG
  LEFT JOIN CADLICITACAO I ON I.NLICITACAO = CT.NUMLIC
  LEFT JOIN CADLIC E ON E.NUMLIC = I.NUMLIC
  LEFT JOIN CADCONV CV ON CV.NUMERO = CT.CODIGO
 WHERE %7)";

// Contracts signed in the month: their own first term.
constexpr auto kContratoColunas = R"('00000000000/' || CT.ANO AS CONT_NUMADITIVO,
       '' AS ADITIVO_XML,
       '1' AS CONT_NATUREZA,
       CT.DTASSI AS CONT_DATAASSINATURA,
       CT.VIGENF AS CONT_DATAVENCIMENTO,
       CAST(0 AS NUMERIC(15,2)) AS VALOR_ADITIVO)";

// Amendments launched in the month, with the nature of their kind ("99" for a kind the
// court does not list).
constexpr auto kAditivoColunas = R"(COALESCE(CAD.TERMO, '00000000000/' || CT.ANO) AS CONT_NUMADITIVO,
       COALESCE(CAD.CODTCE, '') AS ADITIVO_XML,
       CASE WHEN SUBSTRING(CAD.TIPOHIST FROM 1 FOR 1) IN ('2', '3', '4', '5', '6', '7')
            THEN SUBSTRING(CAD.TIPOHIST FROM 1 FOR 1) ELSE '99' END AS CONT_NATUREZA,
       CAD.DTLAN AS CONT_DATAASSINATURA,
       CAD.DATAENCERRAMENTO AS CONT_DATAVENCIMENTO,
       CAD.VALOR AS VALOR_ADITIVO)";

// The two branches' rows in a stable order: by contract, its own term first.
constexpr auto kSqlContratoOrdem = R"(
 ORDER BY 2, 21, 22)";

// The four CONTRATO checks below only log; the writer still fills every field of the row that
// raised them.
const Checagem kContrato00001{"CONTRATO.00001", u"ARQUIVO RTF", u"", u"A"};
// Raised only when a legal-basis PDF name was found for the row and that file is absent from the
// folder the engine checks.
const Checagem kContrato00003{"CONTRATO.00003", u"ARQUIVO PDF", u"", u"A"};
// Raised for an amendment row, one whose term does not open with eleven zeros, that has no
// legal-basis PDF name.
const Checagem kContrato00004{"CONTRATO.00004", u"ADITIVO DE CONTRATO", u"", u"A"};
// Raised when exactly one of the bidding number and the modality code is blank; both blank or both
// filled pass.
const Checagem kContrato00005{"CONTRATO.00005", u"PLIC_Numero ou MLIC_Codigo em branco", u"", u"A"};

// Builds the two-branch CONTRATO query. The same template is filled once for contracts signed in
// the month and once for amendments launched in it, and the two are joined. The parameter list is
// laid out in the same order as the placeholders appear in the joined text.
Consulta consultaContrato(const TdmArqs& e)
{
    // The agreement's amendment piece goes into both branches, so its values are repeated once per
    // branch.
    const TrechoSelect convenio = e.PreparaSQL_CONV_NUMADITIVO();
    const QString mes = e.carga().Mes;
    // Fills %1 to %7 in one arg call: the columns, the agreement piece, the source, the
    // document-term filter, the RTF model code, the month filter on DOC.DATADOC (shared by all
    // three document subqueries) and the branch's own date condition.
    const auto ramo = [&](const char* colunas, const QString& fonte, const QString& termo, const char* modelo,
                          const QString& condicao) {
        return sql(kSqlContratoRamo)
            .arg(sql(colunas), convenio.texto, fonte, termo, QString::fromLatin1(modelo),
                 noMes("DOC.DATADOC"), condicao);
    };
    // Values are bound by position, so their order must follow the final text exactly.
    std::vector<db::Value> parametros;
    // Per branch: the agreement piece's values, then four months. Three are for the DOC.DATADOC
    // filter repeated in the RTF name, RTF type and PDF subqueries, and one is for the branch's
    // date condition. Changing how often %6 appears in the template means changing this count.
    const auto parametrosDoRamo = [&] {
        parametros.insert(parametros.end(), convenio.parametros.begin(), convenio.parametros.end());
        for (int i = 0; i < 4; ++i)
            parametros.emplace_back(mes);
    };
    // Contract branch: only documents with no term count as its RTF, the RTF model code is '1',
    // and the row is kept when the signature date falls in the month.
    const QString contratos = ramo(kContratoColunas, QStringLiteral("FROM CONTRATOS CT"),
                                   QStringLiteral("DOC.TERMO IS NULL"), "'1'", noMes("CT.DTASSI"));
    // Called right after each branch is built, so the values follow the branch order of the joined
    // text.
    parametrosDoRamo();
    // Amendment branch: one row per amendment joined to its contract, with its RTF taken from
    // documents of the same term under model code '2'; kept when the launch date falls in the
    // month.
    const QString aditivos =
        ramo(kAditivoColunas,
             QStringLiteral("FROM CONTRATOSADITAMENTO CAD JOIN CONTRATOS CT ON CT.CODIGO = CAD.CONTRATO"),
             QStringLiteral("DOC.TERMO = CAD.TERMO"), "'2'", noMes("CAD.DTLAN"));
    parametrosDoRamo();
    // UNION rather than UNION ALL, so a row identical in both branches is written once.
    return {.sql = contratos + QStringLiteral("\nUNION\n") + aditivos + sql(kSqlContratoOrdem),
            .porEntidade = true,
            .parametros = std::move(parametros)};
}

// The bidding process as the court numbers it; "00000000000/0000" (no process) is empty.
QString numeroProcesso(const Fonte& f)
{
    // Pads the process number to eleven and the year to four and joins them with "/": "123" and
    // "2023" give "00000000123/2023". Both parts come from CASEs on E.PROCLIC, so a contract with
    // no linked process leaves both null.
    const QString numero = core::STRZERO(f("PLIC_NUMERO1"), 11) + u'/' + core::STRZERO(f("PLIC_NUMERO2"), 4);
    return numero == u"00000000000/0000" ? QString() : numero;
}

// The value of the record by its nature: the contract's, the amendment's, or the amendment's
// as a reduction; none for the other natures ("0.00").
port::Decimal valorContrato(const Fonte& f, const QString& natureza)
{
    // Nature "1" comes only from the contract branch, which carries the full contract value.
    if (natureza == u"1")
        return f.decimal("CONT_VALOR");
    // Natures 2 and 4 add the amendment's own value, while 6 and 7 subtract it, so a 500.00
    // amendment of nature 6 is written as -500.00.
    if (natureza == u"2" || natureza == u"4")
        return f.decimal("VALOR_ADITIVO");
    if (natureza == u"6" || natureza == u"7")
        return -f.decimal("VALOR_ADITIVO");
    // Natures 3, 5 and "99" reach here and carry a default-constructed value.
    return {};
}

// Writes CONTRATO in three steps. It exports the month's documents of model codes '1', '2' and '9'
// (the contract RTF, amendment RTF and legal-basis PDF codes of the main query), runs the
// two-branch query, then checks and writes each row.
void CONTRATO(TdmArqs& e)
{
    Escrita w(e, kContrato);
    // An unselected layout stops here, so neither the export nor the query runs.
    if (!w.selecionada())
        return;
    (void)exportarDocumentos(
        e, u"CONTRATO",
        consultaDocumentos(e,
                           QStringLiteral("LEFT JOIN CONTRATOSADITAMENTO D ON D.CONTRATO = "
                                          "B.CHAVE AND D.TERMO = B.TERMO"),
                           QStringLiteral("C.CODIGO_TCE IN ('1', '2', '9') AND ") + noMes("B.DATADOC"),
                           {e.carga().Mes}));
    // The export above has already stored the names the document subqueries read back.
    w.SQL(consultaContrato(e));
    // Each row is checked first and then has every field written; the checks never skip a row.
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString natureza = f("CONT_NATUREZA");
        // Built before the checks because the amendment and bidding messages name the contract by
        // this number rather than by the raw code.
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(natureza, true);
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), false);
        // Pads the nature to two digits so "2" and "5" match "02" and "05". "99" stays as it is
        // and keeps its date.
        const QString naturezaDois = core::STRZERO(natureza, 2);
        const QString vencimento = naturezaDois == u"02" || naturezaDois == u"05"
                                       ? QString()
                                       : Ret_MT(Formato::D, f.data("CONT_DATAVENCIMENTO"), 10);
        // Compared after upper-casing and trimming, so " o" also selects the opinion's responsible
        // person and OAB number. Any other type writes the CPF-matched supplier name or CT.RESPON,
        // with an empty OAB.
        const bool parecerDaOab = core::AllTrim(core::Upper(f("TIPOOAB"))) == u"O";
        const QString responsavel = parecerDaOab ? f("CONT_NOMERESPJURIDICO1") : f("CONT_NOMERESPJURIDICO");
        // Digits only, left-padded to ten.
        const QString oab = parecerDaOab ? core::STRZERO(core::OnlyDigit(f("CONT_NUMOAB")), 10) : QString();
        // The subquery already filters on 'RTF', so this keeps a name exactly when a document was
        // found.
        const QString rtf = f("TPARQDIGITAL") == u"RTF" ? f("NOME_ARQDIGITAL_TCE") : QString();
        const QString pdf = f("PDFFUNDAMENTO_LEGAL");
        // The same solution text serves both file checks.
        const QString solucao = QStringLiteral("Contrato n.º ") + f("CONT_NUMERO");
        // An empty name is not checked; only a named file missing from the folder is logged.
        if (!rtf.isEmpty() && !arquivoNaPasta(e, rtf))
            logarEm(e, kContrato00001,
                    QStringLiteral("Arquivo RTF Não Encontrado\rCriar e relacionar ao Contrato, o Arquivo ") +
                        rtf + QStringLiteral(" confome solicitado pelo Aplic"),
                    solucao);
        // The PDF subquery ignores the term, so every row of a contract, whether its own term or
        // an amendment, gets the same first legal-basis PDF dated in the month.
        if (!pdf.isEmpty() && !arquivoNaPasta(e, pdf))
            logarEm(
                e, kContrato00003,
                QStringLiteral("Arquivo PDF Não Encontrado, para o Fundamento Legal\rCriar e relacionar ao "
                               "Contrato, o Arquivo ") +
                    pdf + QStringLiteral(" confome solicitado pelo Aplic"),
                solucao);
        // Computed once and used both by the blank check and by PLIC_Numero.
        const QString processo = numeroProcesso(f);
        // An amendment is recognised by a numeroAditivo that does not open with eleven zeros, the
        // form the contract branch builds for its own term.
        if (contrato.numeroAditivo.left(11) != u"00000000000" && pdf.isEmpty())
            logarEm(
                e, kContrato00004, QStringLiteral("Arquivo Fundamento Técnico/Jurídico Não Definido."),
                QStringLiteral("Quando envolver Aditivo de Contrato, é obrigatório relacionar Arquivo PDF "
                               "Fundamento Legal. \rVerificar Contrato n.º ") +
                    contrato.numero);
        // The query falls back to '08' when no modality matches, so a contract with no process
        // (empty number, filled code) is logged here.
        if (processo.isEmpty() != f.vazio("MLIC_CODIGO"))
            logarEm(e, kContrato00005, QStringLiteral("PLIC_Numero ou MLIC_Codigo em branco."),
                    QStringLiteral("Verificar a indicação da Licitação no Contrato n.º ") + contrato.numero);

        // The type fields come from the shared helper, which every writer in this file calls the
        // same way.
        mapearTipoContrato(e, s, f);
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        s(u"CONT_Natureza", natureza);
        s(u"CONT_Objetivo", f("CONT_OBJETIVO"));
        s(u"TMO_Codigo", f("TMO_CODIGO"));
        // Signed by nature, as valorContrato decides.
        s(u"CONT_Valor", valorContrato(f, natureza));
        // Always null from the query.
        s(u"CONT_PercCaucao", f("CONT_PERCCAUCAO"));
        s(u"CONT_DataAssinatura", f.data("CONT_DATAASSINATURA"));
        // Empty for natures 02 and 05, otherwise the expiry date formatted to ten characters.
        s(u"CONT_DataVencimento", vencimento);
        s(u"CONT_NomeRespJuridico", responsavel);
        s(u"CONT_NumOAB", oab);
        // Always written empty.
        s(u"CONC_Numero", QString());
        s(u"CONV_Numero", convenio.numero);
        s(u"CONV_NumAditivo", convenio.numeroAditivo);
        s(u"PLIC_Numero", processo);
        // Two digits: "8" gives "08".
        s(u"MLIC_Codigo", core::STRZERO(f("MLIC_CODIGO"), 2));
        s(u"CONT_NomeArqPDFFundamento", pdf);
        // Empty unless an RTF document was found.
        s(u"CONT_NomeArqRTF", rtf);
    });
}

// ---------------------------------------------------------------------------------------
// CONTRATO_APOSTILAMENTO: one record per apostille launched in the month and document of it.

constexpr Layout kApostilamento{
    .nome = u"CONTRATO_APOSTILAMENTO",
    .saida = u"CdsContrato_Apostilamento",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), S(u"CONTA_Numero", 16),
               D(u"CONTA_Data"), S(u"CONTA_NomeArqPDF", 22), V(u"CONTA_Valor", 17)},
};

// %1: the contract's amendment in force (select-list piece, its placeholders first).
constexpr auto kSqlApostilamento = R"(
SELECT CT.EMPRESA,
       SUBSTRING(A.TERMO FROM 1 FOR 5) AS TERMO,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       %1
       CT.TIPOCO AS CONT_TIPO,
       '000000' || SUBSTRING(A.TERMO FROM 1 FOR 5) || '/' || EXTRACT(YEAR FROM A.DTLAN) AS CONTA_NUMERO,
       A.DTLAN AS CONTA_DATA,
       A.VALOR AS CONTA_VALOR,
       B.NOME_ARQDIGITAL_TCE AS CONTA_NOMEARQPDF
  FROM CONTRATOSAPOSTILAMENTO A
  JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO
  JOIN DOCUMENTOS_RTF B ON B.CHAVE = CT.CODIGO
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
 WHERE C.CODIGO_TCE = '10'
   AND %2
   AND %3
 ORDER BY CT.CODIGO, A.DTLAN, A.TERMO, B.ID_DOC)";

// Logged for each row whose document file is missing; the row is still written.
const Checagem kApostilamento00001{"CONTRATO_APOSTILAMENTO.00001", u"Criar ou Alterar Arquivo", u"", u"A"};
// Logged once, with no row attached, when the main query returns nothing.
const Checagem kApostilamento00002{"CONTRATO_APOSTILAMENTO.00002", u"Sem dados para a geração!", u"", u"A"};

// Writes one row per pair of an apostille launched in the month and a model '10' document of its
// contract dated in the month. Two such apostilles and two such documents give four rows.
void CONTRATO_APOSTILAMENTO(TdmArqs& e)
{
    Escrita w(e, kApostilamento);
    if (!w.selecionada())
        return;
    // Both the export and the main query take the month twice. In the export the first value fills
    // the apostille-launch EXISTS and the second the document date, in that text order.
    const QString mes = e.carga().Mes;
    (void)exportarDocumentos(
        e, u"CONTRATO_APOSTILAMENTO",
        consultaDocumentos(
            e, QString(),
            QStringLiteral("C.CODIGO_TCE = '10' AND EXISTS(SELECT 1 FROM CONTRATOSAPOSTILAMENTO E "
                           "WHERE E.CONTRATO = A.CODIGO AND ") +
                noMes("E.DTLAN") + QStringLiteral(") AND ") + noMes("B.DATADOC"),
            {mes, mes}));
    // The contract's amendment piece fills %1, and its values lead the list ahead of the months
    // for A.DTLAN and B.DATADOC, in text order.
    const TrechoSelect aditivo = e.PreparaSQL_CONT_NUMADITIVO();
    std::vector<db::Value> parametros = aditivo.parametros;
    parametros.emplace_back(mes);
    parametros.emplace_back(mes);
    w.SQL({.sql = sql(kSqlApostilamento).arg(aditivo.texto, noMes("A.DTLAN"), noMes("B.DATADOC")),
           .porEntidade = true,
           .parametros = std::move(parametros)});
    // Checked after the query runs and before writing, so the guidance is logged even though no
    // line follows.
    if (w.fonteVazia())
        logarSemLinha(
            e, kApostilamento00002,
            QStringLiteral("Certifique: \r1) Relacionar o arquivo PDF ao contrato, referente o "
                           "Apostilamento, confirmar a data do documento estar no período da geração\r2) "
                           "T.Contas-MT > Configurações > Lacto Manual > 15-Documentos > "
                           "15.02-Parametrização para Contrato\rIndicar ao modelo referente "
                           "Apostilamento, o Código TCE = 10-Apostilamento"));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // Every row gets the contract pair the same way as in the other contract writers.
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(f("CONT_NATUREZA"), true);
        const QString pdf = f("CONTA_NOMEARQPDF");
        // Checked for every row with no test for an empty name, unlike CONTRATO.
        if (!arquivoNaPasta(e, pdf))
            logarEm(e, kApostilamento00001,
                    QStringLiteral("Indicativo: Crie ou altere Arquivo ") + pdf +
                        QStringLiteral(" confome solicitado pelo Aplic"),
                    QStringLiteral("Contrato n.º ") + f("CONT_NUMERO"));
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        mapearTipoContrato(e, s, f);
        // Built in SQL as six zeros, the first five characters of the term, "/" and the launch
        // year. Term "00012" launched in 2024 gives "00000000012/2024", the sixteen characters the
        // field allows.
        s(u"CONTA_Numero", f("CONTA_NUMERO"));
        s(u"CONTA_Data", f.data("CONTA_DATA"));
        s(u"CONTA_NomeArqPDF", pdf);
        s(u"CONTA_Valor", f.decimal("CONTA_VALOR"));
    });
}

// ---------------------------------------------------------------------------------------
// CONTRATO_DOTACAO: one record per allocation of a contract signed in the month and per
// allocation of the year of a contract amended in the month.

constexpr Layout kContratoDotacao{
    .nome = u"CONTRATO_DOTACAO",
    .saida = u"CdsContrato_Dotacao",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"),
               S(u"ORG_Codigo", 2),   Livre(u"UNOR_Codigo", 3),  S(u"FN_Codigo", 2),
               S(u"SFN_Codigo", 3),   S(u"PRG_Codigo", 4),       Livre(u"PRAT_Numero", 5),
               S(u"CTEC_Codigo", 1),  S(u"NDESP_Codigo", 1),     S(u"MDAP_Codigo", 2),
               S(u"ELDE_Codigo", 2),  S(u"SELDE_Codigo", 2),     S(u"CONTD_NaturezaValor", 1),
               V(u"CONTD_Valor", 17), S(u"DRIDS_Codigo", 1),     S(u"DRGRP_Codigo", 1),
               S(u"DRESP_Codigo", 2), S(u"DESTREC_CODIGO", 6)},
};

// %1: the branch's amendment columns, %2: its source and condition. Placeholders: the year of
// the installation row, then those of %2.
constexpr auto kSqlContratoDotacaoRamo = R"(
SELECT DISTINCT CT.EMPRESA,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       CT.TIPOCO AS CONT_TIPO,
       %1,
       SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORG_CODIGO,
       SUBSTRING(A.CODLO FROM 5 FOR 2) AS UNOR_CODIGO,
       SUBSTRING(A.CFPRO FROM 1 FOR 2) AS FN_CODIGO,
       SUBSTRING(A.CFPRO FROM 4 FOR 3) AS SFN_CODIGO,
       SUBSTRING(A.CFPRO FROM 8 FOR 4) AS PRG_CODIGO,
       SUBSTRING(A.CFPRO FROM 13 FOR 4) AS PRAT_CODIGO,
       SUBSTRING(A.CATEC FROM 1 FOR 1) AS CTEC_CODIGO,
       SUBSTRING(A.CATEC FROM 3 FOR 1) AS NDESP_CODIGO,
       SUBSTRING(A.CATEC FROM 5 FOR 2) AS MDAP_CODIGO,
       CASE WHEN CLI.VUVAD_NIVELDETALHA = 'M' THEN '00' ELSE SUBSTRING(A.CATEC FROM 8 FOR 2) END AS ELDE_CODIGO,
       SUBSTRING(A.CATEC FROM 11 FOR 2) AS SELDE_CODIGO,
       C.FONINDUSO AS DRIDS_CODIGO,
       C.FONGRUPO AS DRGRP_CODIGO,
       C.FONCODIGO AS DRESP_CODIGO,
       COALESCE(C.FONRO, '0') AS DESTREC_CODIGO,
       '1' AS CONTD_NATUREZAVALOR,
       COALESCE(A.VALOR, 0) AS CONTD_VALOR
  %2)";

// Contract-branch columns: no amendment term and nature '1'.
constexpr auto kDotacaoContratoColunas = R"('' AS ADITIVO_XML,
       '' AS CONT_NUMADITIVO,
       '1' AS CONT_NATUREZA)";

// Amendment-branch columns: the nature is the first character of TIPOHIST as stored, without the
// '99' mapping that CONTRATO applies.
constexpr auto kDotacaoAditivoColunas = R"(COALESCE(CAD.CODTCE, '') AS ADITIVO_XML,
       COALESCE(CAD.TERMO, '') AS CONT_NUMADITIVO,
       SUBSTRING(CAD.TIPOHIST FROM 1 FOR 1) AS CONT_NATUREZA)";

// Allocations of contracts signed in the month. The CADCLI row of the load year, joined through
// the ?, feeds the element code, which becomes '00' when VUVAD_NIVELDETALHA is 'M'. The month
// condition is appended after WHERE.
constexpr auto kDotacaoContratoFonte = R"(FROM CONTRATOS_DOTACAO A
  JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO
  JOIN DESDIS C ON C.FICHA = A.FICHA
  LEFT JOIN CADCLI CLI ON CLI.MEXER = ?
 WHERE )";

// Every allocation of a contract with an amendment launched in the month, limited to those whose
// ANO_FICHA equals CADCLI.MEXER. The ? again takes the load year.
constexpr auto kDotacaoAditivoFonte = R"(FROM CONTRATOSADITAMENTO CAD
  JOIN CONTRATOS CT ON CT.CODIGO = CAD.CONTRATO
  JOIN CONTRATOS_DOTACAO A ON A.CONTRATO = CT.CODIGO
  JOIN DESDIS C ON C.FICHA = A.FICHA
  LEFT JOIN CADCLI CLI ON CLI.MEXER = ?
 WHERE A.ANO_FICHA = (SELECT CADCLI.MEXER FROM CADCLI)
   AND )";

// By contract, its own term first, then by the allocation's classification.
constexpr auto kSqlContratoDotacaoOrdem = R"(
 ORDER BY 3, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25)";

// Passes the query builder and the row writer to escrever for this layout.
void CONTRATO_DOTACAO(TdmArqs& e)
{
    const auto consulta = [&e]() -> Consulta {
        const QString contratos =
            sql(kSqlContratoDotacaoRamo)
                .arg(sql(kDotacaoContratoColunas), sql(kDotacaoContratoFonte) + noMes("CT.DTASSI"));
        const QString aditivos =
            sql(kSqlContratoDotacaoRamo)
                .arg(sql(kDotacaoAditivoColunas), sql(kDotacaoAditivoFonte) + noMes("CAD.DTLAN"));
        // Four values in text order: the year and month of the contract branch, then those of the
        // amendment branch. UNION merges rows that are equal across branches.
        return {.sql = contratos + QStringLiteral("\nUNION\n") + aditivos + sql(kSqlContratoDotacaoOrdem),
                .porEntidade = true,
                .parametros = {e.carga().Ano, e.carga().Mes, e.carga().Ano, e.carga().Mes}};
    };
    escrever(e, kContratoDotacao, consulta, [&](const Fonte& f, Saida& s) {
        // The pair is built from the row's nature, '1' for a contract's own allocations.
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(f("CONT_NATUREZA"), true);
        // The four resource codes go through fonteRecurso together, with an empty fifth argument.
        // The fields are written from its result rather than from the raw columns.
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), QString());
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        mapearTipoContrato(e, s, f);
        s(u"ORG_Codigo", f("ORG_CODIGO"));
        // The unit code is reshaped by the load's right-zero option, as CONTRATO_EMPENHO also
        // does.
        s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
        s(u"FN_Codigo", f("FN_CODIGO"));
        s(u"SFN_Codigo", f("SFN_CODIGO"));
        s(u"PRG_Codigo", f("PRG_CODIGO"));
        // The query's PRAT_CODIGO (four characters from position 13 of CFPRO) is reshaped by the
        // load's project/activity option before going into PRAT_Numero.
        s(u"PRAT_Numero",
          numeroProjetoAtividade(f("PRAT_CODIGO"), e.carga().CkZeroADireitaNoProjetoAtividade));
        s(u"CTEC_Codigo", f("CTEC_CODIGO"));
        s(u"NDESP_Codigo", f("NDESP_CODIGO"));
        s(u"MDAP_Codigo", f("MDAP_CODIGO"));
        s(u"ELDE_Codigo", f("ELDE_CODIGO"));
        s(u"SELDE_Codigo", f("SELDE_CODIGO"));
        s(u"CONTD_NaturezaValor", f("CONTD_NATUREZAVALOR"));
        // A null allocation value already arrives as 0 from the query.
        s(u"CONTD_Valor", f.decimal("CONTD_VALOR"));
        s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
        s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
        s(u"DRESP_Codigo", fonte.DRESP_Codigo);
        s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
    });
}

// ---------------------------------------------------------------------------------------
// CONTRATO_EMPENHO: one record per ordinary or global commitment of the month issued against
// a contract that has allocations.

constexpr Layout kContratoEmpenho{
    .nome = u"CONTRATO_EMPENHO",
    .saida = u"CdsCONTRATO_EMPENHO",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), S(u"ORG_Codigo", 2),
               Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11)},
};

// %1: the contract's amendment in force (its placeholders first), %2: the month.
constexpr auto kSqlContratoEmpenho = R"(
SELECT DISTINCT CT.EMPRESA,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       %1
       CT.TIPOCO AS CONT_TIPO,
       DD.ORGAO AS ORG_CODIGO,
       DD.UNIDADE AS UNOR_CODIGO,
       DP.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM DP.DATAE) AS ANOEMPENHO
  FROM CONTRATOS CT
  JOIN CONTRATOS_DOTACAO CD ON CT.CODIGO = CD.CONTRATO
  JOIN DESPES DP ON DP.CONTRATO = CT.CODIGO
  JOIN DESDIS DD ON DD.FICHA = DP.FICHA
 WHERE %2
   AND DP.TPEM IN ('OR', 'GL')
 ORDER BY 3, 12, 11, 9, 10)";

// Writes commitments of types 'OR' and 'GL' dated in the month for contracts that have at least
// one allocation. The allocation join only filters: DISTINCT folds the repeated rows it creates,
// so a commitment appears once however many allocations its contract has.
void CONTRATO_EMPENHO(TdmArqs& e)
{
    const auto consulta = [&e]() -> Consulta {
        // The amendment piece's values come first, then the single month for DP.DATAE.
        const TrechoSelect aditivo = e.PreparaSQL_CONT_NUMADITIVO();
        std::vector<db::Value> parametros = aditivo.parametros;
        parametros.emplace_back(e.carga().Mes);
        return {.sql = sql(kSqlContratoEmpenho).arg(aditivo.texto, noMes("DP.DATAE")),
                .porEntidade = true,
                .parametros = std::move(parametros)};
    };
    escrever(e, kContratoEmpenho, consulta, [&](const Fonte& f, Saida& s) {
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(f("CONT_NATUREZA"), true);
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        mapearTipoContrato(e, s, f);
        s(u"ORG_Codigo", f("ORG_CODIGO"));
        // Same unit reshaping as CONTRATO_DOTACAO.
        s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
        // The number padded to six, then "/" and the year of the commitment date. Commitment 42 of
        // 2024 gives "000042/2024", eleven characters.
        s(u"EMP_Numero", core::STRZERO(f("EMP_NUMERO"), 6) + u'/' + f("ANOEMPENHO"));
    });
}

// ---------------------------------------------------------------------------------------
// CONTRATO_FISCAL: one record per inspector document of a contract signed in the month.

constexpr Layout kContratoFiscal{
    .nome = u"CONTRATO_FISCAL",
    .saida = u"CdsCONTRATO_FISCAL",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), S(u"CG_Identificacao", 20),
               I(u"CONTF_TipoPeriodo"), S(u"CONTF_Data", 10), S(u"CONTF_NOMEARQPDF", 22)},
};

// %1: the contract's and the agreement's amendments in force (their placeholders first), %2:
// the month.
constexpr auto kSqlContratoFiscal = R"(
SELECT CT.EMPRESA,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       SUBSTRING(CT.CODIGO FROM 1 FOR 4) AS CONTRATO,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       %1
       CT.TIPOCO AS CONT_TIPO,
       CT.CPFLEG AS CG_IDENTIFICACAO,
       '1' AS CONTF_TIPOPERIODO,
       CT.DTASSI AS CONTF_DATA,
       B.DATADOC AS CONTF_DATARELATORIO,
       B.NOME_ARQDIGITAL_TCE AS CONTF_NOMEARQPDF
  FROM CONTRATOS CT
  JOIN DOCUMENTOS_RTF B ON B.CHAVE = CT.CODIGO
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO AND C.CODIGO_TCE = '8'
  LEFT JOIN CADCONV CV ON CV.NUMERO = CT.CODIGO
 WHERE %2
 ORDER BY CT.CODIGO, B.ID_DOC)";

// Logged when the inspector's CPF is empty; the row is still written.
const Checagem kFiscal0001{"CONTRATO_FISCAL.0001", u"CPF do Fiscal", u""};

// Writes one row per model '8' document of each contract signed in the month. The main query
// filters only on the signature date, while the export before it takes only documents dated in the
// month.
void CONTRATO_FISCAL(TdmArqs& e)
{
    Escrita w(e, kContratoFiscal);
    if (!w.selecionada())
        return;
    (void)exportarDocumentos(
        e, u"CONTRATO_FISCAL",
        consultaDocumentos(e, QString(), QStringLiteral("C.CODIGO_TCE = '8' AND ") + noMes("B.DATADOC"),
                           {e.carga().Mes}));
    // The contract piece and then the agreement piece are joined into %1, and their values are
    // appended in that same order.
    const TrechoSelect aditivo = e.PreparaSQL_CONT_NUMADITIVO();
    const TrechoSelect convenio = e.PreparaSQL_CONV_NUMADITIVO();
    std::vector<db::Value> parametros = aditivo.parametros;
    parametros.insert(parametros.end(), convenio.parametros.begin(), convenio.parametros.end());
    // The month for CT.DTASSI goes last, matching the WHERE that follows the select list.
    parametros.emplace_back(e.carga().Mes);
    w.SQL({.sql = sql(kSqlContratoFiscal).arg(aditivo.texto + convenio.texto, noMes("CT.DTASSI")),
           .porEntidade = true,
           .parametros = std::move(parametros)});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(f("CONT_NATUREZA"), true);
        if (f.vazio("CG_IDENTIFICACAO"))
            logarEm(e, kFiscal0001, QStringLiteral("CPF do Fiscal do Contrato não informado."),
                    QStringLiteral("Complete para o contrato: ") + f("CONT_NUMERO"));
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        mapearTipoContrato(e, s, f);
        // Only the stored CPF's digits are passed to the mask.
        s(u"CG_Identificacao", MascaraCnpjCpfCei(core::OnlyDigit(f("CG_IDENTIFICACAO"))));
        // Always '1' from the query.
        s(u"CONTF_TipoPeriodo", f("CONTF_TIPOPERIODO"));
        // Written from the query's text rather than through f.data, unlike the other dates in this
        // file.
        s(u"CONTF_Data", f("CONTF_DATA"));
        s(u"CONTF_NOMEARQPDF", f("CONTF_NOMEARQPDF"));
    });
}

// Maps each layout name to its writer.
const EntradaEscritor kEscritores[] = {
    {u"CONTRATO", &CONTRATO},
    {u"CONTRATO_APOSTILAMENTO", &CONTRATO_APOSTILAMENTO},
    {u"CONTRATO_DOTACAO", &CONTRATO_DOTACAO},
    {u"CONTRATO_EMPENHO", &CONTRATO_EMPENHO},
    {u"CONTRATO_FISCAL", &CONTRATO_FISCAL},
};

} // namespace

// Exposes the five contract writers to the layout registry.
TabelaEscritores escritoresContratos()
{
    return kEscritores;
}

} // namespace layouts
