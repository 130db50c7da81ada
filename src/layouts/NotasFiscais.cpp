// Invoice and receipt layouts: the invoices behind the month's liquidations, with copies of
// their PDF files from the year's NOTAS folder, and the receipts of occasional payments.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/ExportaAnexos.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// NOTA_FISCAL: one record per invoice of a liquidation of the month.

constexpr Layout kNotaFiscal{
    .nome = u"NOTA_FISCAL",
    .saida = u"CdsNota_Fiscal",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11),
               S(u"CG_Identificacao", 20), S(u"NTFSC_Serie", 3), S(u"NTFSC_Numero", 10), I(u"NTFSC_Modelo"),
               S(u"NTFSC_NumeroNFE", 44), S(u"NTFSC_NumComprovanteSEFAZMT", 9), D(u"NTFSC_DataNota"),
               V(u"NTFSC_ValorNota", 17), V(u"NTFSC_ValorLiquido", 17), Livre(u"NTFSC_ValorDesconto", 17),
               S(u"NTFSC_Objeto", 255), S(u"NTFSC_CodVerificacaoNFISS", 20), S(u"NTFSC_NomeArqPDF", 22)},
};

// %1: the run month over B.DATAE.
constexpr auto kSqlNotaFiscal = R"(
SELECT D.EMPRESA,
       D.ORGAO AS ORG_CODIGO,
       D.UNIDADE AS UNOR_CODIGO,
       C.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM C.DATAE) AS ANOEMPENHO,
       B.NUMSUB AS LIQ_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOLIQUIDACAO,
       E.INSMF AS CG_IDENTIFICACAO,
       COALESCE(A.SERIE, 'NC') AS NTFSC_SERIE,
       A.NOTA AS NTFSC_NUMERO,
       A.DTLAN AS NTFSC_DATANOTA,
       A.VALOR AS NTFSC_VALORNOTA,
       A.VALOR AS NTFSC_VALORLIQUIDO,
       SUBSTRING(C.PRODU FROM 1 FOR 255) AS NTFSC_OBJETO,
       CASE UPPER(A.MODELO_NF) WHEN 'NFS-E (ISS)' THEN 2 WHEN 'NF-E (ICMS)' THEN 55 ELSE 1 END AS NTFSC_MODELO,
       A.COD_VERIF_ISS AS NTFSC_CODVERIFICACAONFISS,
       A.NFE_CHAVE_ACESSO AS NTFSC_NUMERONFE,
       A.NUMERO_COMPROV AS NTFSC_NUMCOMPROVANTESEFAZMT,
       A.NOTAFISCAL_PDF AS NTFSC_NOMEARQPDF
  FROM NOTA A
  JOIN VIEWLIQ B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB
  JOIN DESPES C ON C.PKEMP = B.PKEMP
  JOIN DESDIS D ON D.FICHA = C.FICHA
  JOIN DESFOR E ON E.CODIF = C.CODIF
 WHERE A.NOTA <> '000000000000'
   AND D.EXTRA = 'N'
   AND B.VADEM > 0
   AND B.DOC LIKE '%NOTA FISCAL%'
   AND %1
 ORDER BY C.NEMPG, B.NUMSUB, A.NOTA, A.SERIE, D.EMPRESA)";

constexpr auto kSolucaoPdf = u"Módulo Contas > Despesa > Liquidação > Numero das Notas Fiscais";
// Each check pairs a code with the field it concerns and the place in the system where it is
// fixed. arquivoPdf logs 00002 to 00006, and NOTA_FISCAL's row callback logs 00001. None of them
// stops the record from being written.
const Checagem kNotaFiscal00001{"NOTA_FISCAL.00001", u"Número da NF-e", u"Módulo Contas > Liquidação "};
const Checagem kNotaFiscal00002{"NOTA_FISCAL.00002", u"Arquivo PDF", kSolucaoPdf, u"A"};
const Checagem kNotaFiscal00003{"NOTA_FISCAL.00003", u"Arquivo PDF", kSolucaoPdf, u"A"};
const Checagem kNotaFiscal00004{"NOTA_FISCAL.00004", u"Arquivo PDF", kSolucaoPdf, u"A"};
const Checagem kNotaFiscal00005{"NOTA_FISCAL.00005", u"Data da Nota Fiscal", kSolucaoPdf, u"A"};
const Checagem kNotaFiscal00006{"NOTA_FISCAL.00006", u"Arquivo PDF", kSolucaoPdf, u"A"};

// These are compared as text with NTFSC_MODELO, matching the 2 and 55 that the query's CASE gives
// for 'NFS-E (ISS)' and 'NF-E (ICMS)'. Every other model comes out as 1 and matches neither, so it
// gets neither the ISS code nor the access key.
constexpr auto kModeloNfse = u"2";
constexpr auto kModeloNfe = u"55";

// The PDF name the record carries, after the file's checks and copy.
QString arquivoPdf(TdmArqs& e, ExportaAnexos& anexos, const QString& pastaNotas, const Fonte& f)
{
    // Every branch except the NF-e one returns this name unchanged, so the record keeps the stored
    // name even when a check below fails and nothing is copied.
    const QString nome = f("NTFSC_NOMEARQPDF");
    // Used only in messages. For example, EMP_NUMERO 123 and NTFSC_NUMERO 000045 give
    // "123/000045".
    const QString nota = f("EMP_NUMERO") + u'/' + f("NTFSC_NUMERO");
    // The date is checked first, and a null date ends the checks with nothing copied. Because this
    // comes before the model test, an NF-e with no date still returns its stored name instead of
    // an empty one.
    if (f.nulo("NTFSC_DATANOTA")) {
        logar(e, kNotaFiscal00005,
              QStringLiteral("Data da Nota Fiscal não pode ser vazia (Empenho n.º %1)").arg(f("EMP_NUMERO")));
        return nome;
    }
    // An NF-e record carries no PDF name, and its file is neither checked nor copied.
    if (f("NTFSC_MODELO") == kModeloNfe)
        return QString();
    // An empty name is logged and returned as it is, so the field stays empty.
    if (core::Empty(nome)) {
        logar(e, kNotaFiscal00002,
              QStringLiteral("Arquivo PDF da Nota Fiscal não foi informado (Empenho/Liq/Nº da NF: %1/%2/%3)")
                  .arg(f("EMP_NUMERO"), f("LIQ_NUMERO"), f("NTFSC_NUMERO")));
        return nome;
    }
    // Only names beginning with "NTFS" are copied. Any other name is logged and returned without a
    // copy.
    if (!nome.startsWith(u"NTFS")) {
        logar(e, kNotaFiscal00003,
              QStringLiteral("Nome do Arquivo PDF da Nota Fiscal não esta de acordo com o Layout do TCE-MT "
                             "(Empenho/Nº da NF: %1)")
                  .arg(nota));
        return nome;
    }
    // The copy reads pastaNotas + nome, the same path the messages show. Every outcome falls
    // through to return the name, so a file that is missing or fails to copy is logged but still
    // named in the record.
    switch (anexos.copiarNota(pastaNotas, nome)) {
    case ResultadoNota::Copiado:
    case ResultadoNota::NomeRecusado: // logged by the export
        break;
    case ResultadoNota::NaoEncontrado:
        logar(e, kNotaFiscal00004,
              QStringLiteral(
                  "Não foi encontrado no Caminho \"%1\" o Arquivo PDF da Nota Fiscal. (Empenho/Nº da "
                  "NF: %2)")
                  .arg(pastaNotas + nome, nota));
        break;
    case ResultadoNota::NaoCopiado:
        logar(e, kNotaFiscal00006,
              QStringLiteral(
                  "Não foi possível copiar o Arquivo PDF da Nota Fiscal \"%1\" para a pasta da carga. "
                  "(Empenho/Nº da NF: %2)")
                  .arg(pastaNotas + nome, nota));
        break;
    }
    return nome;
}

// The caller works out the three values that depend on the model and on the file checks, so this
// function does no checks and only fills the fields in layout order.
void mapearNotaFiscal(TdmArqs& e, Saida& s, const Fonte& f, const QString& numeroNfe,
                      const QString& codigoIss, const QString& pdf)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"LIQ_Numero", numeroLiquidacao(f("LIQ_NUMERO"), f("ANOLIQUIDACAO")));
    s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
    s(u"NTFSC_Serie", f("NTFSC_SERIE"));
    // The stored number keeps its last ten characters after the first two, matching the field
    // width of 10. For example, "000000012345" gives "0000012345". The query leaves out the
    // all-zero number, and the receipt query takes the same slice with SUBSTRING FROM 3 FOR 10.
    s(u"NTFSC_Numero", f("NTFSC_NUMERO").mid(2, 10));
    s(u"NTFSC_Modelo", f("NTFSC_MODELO"));
    s(u"NTFSC_NumeroNFE", numeroNfe);
    s(u"NTFSC_NumComprovanteSEFAZMT", f("NTFSC_NUMCOMPROVANTESEFAZMT"));
    s(u"NTFSC_DataNota", f.data("NTFSC_DATANOTA"));
    s(u"NTFSC_ValorNota", f.decimal("NTFSC_VALORNOTA"));
    // The query selects the same A.VALOR for the note value and the net value, and the discount is
    // always written as "0.00".
    s(u"NTFSC_ValorLiquido", f.decimal("NTFSC_VALORLIQUIDO"));
    s(u"NTFSC_ValorDesconto", QStringLiteral("0.00"));
    s(u"NTFSC_Objeto", f("NTFSC_OBJETO"));
    s(u"NTFSC_CodVerificacaoNFISS", codigoIss);
    s(u"NTFSC_NomeArqPDF", pdf);
}

// Uses Escrita directly so that the folder and the attachment export are built only after the
// layout is known to be selected. They are shared by every row.
void NOTA_FISCAL(TdmArqs& e)
{
    Escrita w(e, kNotaFiscal);
    if (!w.selecionada())
        return;
    // The year's NOTAS folder is appended straight onto PastaDados. arquivoPdf adds the file name
    // straight onto this, with the trailing slash as the only separator.
    const QString pastaNotas = e.carga().PastaDados + QStringLiteral("NOTAS/");
    ExportaAnexos anexos(e, QString::fromUtf16(kSolucaoPdf));
    // The month condition's text fills %1, and its parameters go into the same Consulta so they
    // match that placeholder. This query has no other parameters.
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("B.DATAE"));
    w.SQL({.sql = sql(kSqlNotaFiscal).arg(mes.texto), .porEntidade = true, .parametros = mes.parametros});
    // arquivoPdf runs first for each row, so its checks and copy happen before the NFS-e and NF-e
    // checks and before the mapping.
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString pdf = arquivoPdf(e, anexos, pastaNotas, f);
        QString codigoIss;
        // Only an NFS-e gets a verification code. A blank or whitespace-only code is written as
        // "NÃO POSSUI", and other models leave the field empty.
        if (f("NTFSC_MODELO") == kModeloNfse)
            codigoIss = core::Empty(core::AllTrim(f("NTFSC_CODVERIFICACAONFISS")))
                            ? QStringLiteral("NÃO POSSUI")
                            : f("NTFSC_CODVERIFICACAONFISS");
        QString numeroNfe;
        // Only an NF-e carries the access key. An empty key is logged, but the record is still
        // written with an empty field.
        if (f("NTFSC_MODELO") == kModeloNfe) {
            numeroNfe = f("NTFSC_NUMERONFE");
            if (core::Empty(numeroNfe))
                logar(e, kNotaFiscal00001,
                      QStringLiteral("Número da NF-e não pode ser vazio (Empenho n.º %1/Liq: %2)")
                          .arg(f("EMP_NUMERO"), f("LIQ_NUMERO")));
        }
        mapearNotaFiscal(e, s, f, numeroNfe, codigoIss, pdf);
    });
}

// ---------------------------------------------------------------------------------------
// RECIBO_PAGTO_EVENTUAL: one record per receipt of an occasional payment liquidated in the
// month.

constexpr Layout kReciboPagtoEventual{
    .nome = u"RECIBO_PAGTO_EVENTUAL",
    .saida = u"CdsRecibo_Pagto_Eventual",
    .campos = {S(u"RPGPS_Numero", 10), S(u"CG_Identificacao", 20), S(u"ORG_Codigo", 2),
               Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11), S(u"LIQ_Numero", 11),
               D(u"RCPGTOEV_DataEmissao"), S(u"RCPGTOEV_Descricao", 120), V(u"RCPGTOEV_ValorBruto", 17),
               V(u"RCPGTOEV_ValorLiquido", 17)},
};

// The first placeholder: the run's entity, compared directly, so a run over every entity
// (0) finds no receipt. %1: the run month over VIEWLIQ.DATAE, %2: the elements of
// occasional payments. The description is the category of the commitment's classification,
// else of its former one: one receipt never becomes two.
constexpr auto kSqlReciboPagtoEventual = R"(
SELECT DISTINCT
       DESDIS.EMPRESA,
       SUBSTRING(NOTA.NOTA FROM 3 FOR 10) AS RPGPS_NUMERO,
       DESFOR.INSMF AS CG_IDENTIFICACAO,
       DESDIS.ORGAO AS ORG_CODIGO,
       DESDIS.UNIDADE AS UNOR_CODIGO,
       DESPES.NEMPG AS EMP_NUMERO,
       VIEWLIQ.NUMSUB AS LIQ_NUMERO,
       EXTRACT(YEAR FROM DESPES.DATAE) AS ANOEMPENHO,
       EXTRACT(YEAR FROM VIEWLIQ.DATAE) AS ANOLIQUIDACAO,
       NOTA.DTLAN AS RCPGTOEV_DATAEMISSAO,
       COALESCE((SELECT FIRST 1 T.NOME FROM TABCATEC T WHERE T.CATEC = DESPES.CATEC),
                (SELECT FIRST 1 T.NOME FROM TABCATEC T WHERE T.CATEC = DESPES.CATEC_ANT)) AS RCPGTOEV_DESCRICAO,
       NOTA.VALOR AS RCPGTOEV_VALORBRUTO,
       NOTA.VALOR AS RCPGTOEV_VALORLIQUIDO
  FROM VIEWLIQ
  JOIN DESPES ON DESPES.PKEMP = VIEWLIQ.PKEMP
  JOIN DESSUB ON DESSUB.PKEMP = VIEWLIQ.PKEMP AND DESSUB.NUMSUB = VIEWLIQ.NUMSUB
  JOIN NOTA ON NOTA.PKEMP = DESSUB.PKEMP AND NOTA.NUMSUB = DESSUB.NUMLIQ
  JOIN DESFOR ON DESFOR.CODIF = DESPES.CODIF
  LEFT JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA
 WHERE DESDIS.EMPRESA = ?
   AND %1
   AND DESDIS.EXTRA = 'N'
   AND VIEWLIQ.DOC LIKE '%RECIBO%'
   AND DESPES.ELEMENTO IN %2
 ORDER BY 6, 7, 2, 10, 12)";

// Both checks share the label and the place to fix it. 00001 is for a missing or zero issue date,
// and 00002 is for an issue year other than the run's year.
const Checagem kRecibo00001{"RECIBO_PAGTO_EVENTUAL.00001", u"Data de Emissão do Recibo",
                            u"Módulo Contas > Liquidação > Notas Fiscais", u"A"};
const Checagem kRecibo00002{"RECIBO_PAGTO_EVENTUAL.00002", u"Data de Emissão do Recibo",
                            u"Módulo Contas > Liquidação > Notas Fiscais", u"A"};

void mapearReciboPagtoEventual(TdmArqs& e, Saida& s, const Fonte& f)
{
    s(u"RPGPS_Numero", f("RPGPS_NUMERO"));
    s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"LIQ_Numero", numeroLiquidacao(f("LIQ_NUMERO"), f("ANOLIQUIDACAO")));
    s(u"RCPGTOEV_DataEmissao", f.data("RCPGTOEV_DATAEMISSAO"));
    s(u"RCPGTOEV_Descricao", f("RCPGTOEV_DESCRICAO"));
    s(u"RCPGTOEV_ValorBruto", f.decimal("RCPGTOEV_VALORBRUTO"));
    s(u"RCPGTOEV_ValorLiquido", f.decimal("RCPGTOEV_VALORLIQUIDO"));
}

// Uses the shared escrever helper, which takes one lambda that builds the query and one that maps
// each row. There is no file copy here, so no state is needed across rows.
void RECIBO_PAGTO_EVENTUAL(TdmArqs& e)
{
    escrever(
        e, kReciboPagtoEventual,
        [&] {
            // In the SQL text the entity placeholder on DESDIS.EMPRESA comes before %1. The entity
            // therefore has to be the first parameter, followed by the month's own parameters.
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("VIEWLIQ.DATAE"));
            // %1 takes the month condition, and %2 takes the element list of
            // kSqlElementosComDocumento as Latin-1 text. The element list carries no parameters
            // here.
            Consulta consulta{.sql = sql(kSqlReciboPagtoEventual)
                                         .arg(mes.texto, QString::fromLatin1(kSqlElementosComDocumento)),
                              .porEntidade = true,
                              .parametros = {db::Value(e.carga().Entidade)}};
            // Appending the month parameters after the entity keeps the parameters in the order
            // their placeholders appear.
            consulta.parametros.insert(consulta.parametros.end(), mes.parametros.begin(),
                                       mes.parametros.end());
            return consulta;
        },
        [&](const Fonte& f, Saida& s) {
            // The date is formatted to text of width 10 for the checks only. The record itself
            // gets the date value through mapearReciboPagtoEventual.
            const QString emissao = Ret_MT(u"D", f.data("RCPGTOEV_DATAEMISSAO"), 10);
            const QString empenho = f("EMP_NUMERO") + u'/' + f("ANOEMPENHO");
            // An empty or all-zero date is reported, and only otherwise is the year compared. The
            // comparison uses characters 7 to 10 of the text against the run's Ano. In both cases
            // the record is still written.
            if (core::Empty(emissao) || emissao == u"00/00/0000")
                logar(e, kRecibo00001,
                      QStringLiteral("Data de Emissão do Recibo: %1 é Obrigatório (Empenho: %2)")
                          .arg(f("RPGPS_NUMERO"), empenho));
            else if (emissao.mid(6, 4) != e.carga().Ano)
                logar(
                    e, kRecibo00002,
                    QStringLiteral("Verifique o Ano da Data de Emissão (%1) do Recibo (%2) na Liquidação do "
                                   "Empenho: %3)")
                        .arg(f.data("RCPGTOEV_DATAEMISSAO").toString(u"dd/MM/yyyy"), f("RPGPS_NUMERO"),
                             empenho));
            // The record is written whatever the date checks found.
            mapearReciboPagtoEventual(e, s, f);
        });
}

// Maps each layout name to its writer. The array has static storage, so the table returned below
// stays valid.
const EntradaEscritor kEscritores[] = {
    {u"NOTA_FISCAL", &NOTA_FISCAL},
    {u"RECIBO_PAGTO_EVENTUAL", &RECIBO_PAGTO_EVENTUAL},
};

} // namespace

// Returns the two writers of this file in the order listed above.
TabelaEscritores escritoresNotasFiscais()
{
    return kEscritores;
}

} // namespace layouts
