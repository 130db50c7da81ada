// Bidding layouts of the immediate load that tell how a process was made public: its opening
// or rectification notice, its published documents (numbered per sending day and exported
// beside the files) and the suppliers invited by letter (their letters exported too).
#include <QDate>

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "engine/Escrita.h"
#include "engine/ExportaAnexos.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/ExportaDocumentos.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasContratos.h"
#include "layouts/RegrasLicitacao.h"

namespace layouts {

using namespace engine;

namespace {

// A date column as the short date text ("" without a date).
QString textoData(const QDate& data)
{
    // An invalid date gives the empty string, so the limit-date check sees a missing date as
    // having no digits; a valid one always gives ten characters, day/month/year with leading
    // zeros.
    return data.isValid() ? data.toString(u"dd/MM/yyyy") : QString();
}

// ---------------------------------------------------------------------------------------
// PROC_LICIT_ABERTURA_RETIFIC: one record per process of the date and commission judging it.

constexpr Layout kAbertura{
    .nome = u"PROC_LICIT_ABERTURA_RETIFIC",
    .saida = u"CdsProc_Licit_Abertura_Retific",
    .campos = {S(u"PLIC_Numero", 16),
               S(u"MLIC_Codigo", 2),
               D(u"PLIC_Data"),
               I(u"PLIC_Situacao"),
               S(u"PLIC_Tipo", 1),
               S(u"PLIC_LoteItem", 1),
               Livre(u"PLIC_DataAberturaSessaoPublica", 10),
               Livre(u"PLIC_DataLimEntrProposta", 10),
               S(u"PLIC_RegistroPreco", 1),
               S(u"PLIC_NomeRespJuridico", 50),
               S(u"PLIC_NumOAB", 10),
               V(u"PLIC_ValorEstimado", 17),
               V(u"PLIC_ValorCustoCopia", 17),
               S(u"PLIC_Objeto", 255),
               S(u"PLIC_Motivo", 120),
               S(u"CMPLIC_NumPortaria", 16),
               I(u"PLIC_ParaMicroEmpresa"),
               Livre(u"PLIC_ExistePrevisaoAdesao", 1),
               Livre(u"PLIC_ExistePrevisaoParticipant", 1),
               Livre(u"PLIC_ValidadeRegistroPreco", 3)},
};

// %1: number and year, %2: modality. One "?": the sending date. The legal opinion is the
// first of the last session that is no "T" opinion.
constexpr auto kSqlAbertura = R"(
SELECT DISTINCT A.NUMLIC,
       A.PROCLIC,
       COALESCE(A.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,
       %1,
       %2,
       A.DATAE AS PLIC_DATA,
       CASE WHEN UPPER(A.DISCR7) LIKE 'MELHOR TECNICA' THEN '2'
            WHEN UPPER(A.DISCR7) LIKE 'TECNICA E PRECO' THEN '3'
            ELSE '1' END AS PLIC_TIPO,
       A.DTENV AS PLIC_DATALIMENTRPROPOSTA,
       A.REGISTROPRECO AS PLIC_REGISTROPRECO,
       M.PARECERRESP AS PLIC_NOMERESPJURIDICO,
       M.PARECERRESPTPDOC AS TIPOOAB,
       M.PARECERRESPDOC AS PLIC_NUMOAB,
       A.DISCR AS PLIC_OBJETO,
       A.MICROEMPRESA AS PLIC_PARAMICROEMPRESA,
       C.PORTARIA AS CMPLIC_NUMPORTARIA,
       EXTRACT(YEAR FROM C.DATA) AS ANOPORTARIA,
       COALESCE((SELECT FIRST 1 S.DTREAL FROM CADLIC_SESSAO S
                  WHERE S.NUMLIC = A.NUMLIC ORDER BY S.SESSAO DESC), A.DATAE) AS PLIC_DATAABERTURASESSAO,
       A.HOUVE_RETIF,
       A.DTRETIF
  FROM CADLIC A
  LEFT JOIN LICITCOMISS B ON B.NUMLIC = A.NUMLIC
  LEFT JOIN COMISSAO C ON C.CODCOMISS = B.CODCOMISS
  LEFT JOIN PARECERLIC M ON M.NUMLIC = A.NUMLIC
       AND M.CODPARECER = (SELECT FIRST 1 M2.CODPARECER FROM PARECERLIC M2
                            WHERE M2.NUMLIC = A.NUMLIC
                              AND M2.SESSAO = (SELECT MAX(S2.SESSAO) FROM CADLIC_SESSAO S2 WHERE S2.NUMLIC = A.NUMLIC)
                              AND M2.PARECER <> 'T'
                            ORDER BY M2.CODPARECER)
 WHERE A.DTENVIO_TCE = ?
   AND A.COMP IN (0, 1, 2, 3, 4, 5, 6, 7)
 ORDER BY 1, 16, 17)";

// The items of one process with their value. %1: the item number. Two "?": the sending
// date and the process.
constexpr auto kSqlValorEstimado = R"(
SELECT %1 AS IPLIC_NUMEROITEM,
       COALESCE(SUM(F.VATOMED1), 0) AS VALOR_LOTE,
       COALESCE(SUM(F.QUAN1) * SUM(CAST(F.VAMED1 AS NUMERIC(15,5))), 0) AS VALOR_ITEM
  FROM CADPROLIC F
  JOIN CADLIC A ON A.NUMLIC = F.NUMLIC
  JOIN CADEST E ON E.CADPRO = F.CADPRO
  LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = F.NUMLIC AND S.ITEM = F.ITEM
       AND S.SESSAO = (SELECT MAX(S2.SESSAO) FROM CADLIC_SESSAO S2 WHERE S2.NUMLIC = F.NUMLIC)
 WHERE A.DTENVIO_TCE = ?
   AND A.NUMLIC = ?
 GROUP BY 1
 ORDER BY 1)";

// Logged against the process when the publication situation, padded to two digits, is neither "01"
// nor "02"; the record is still written.
const Checagem kAbertura00001{"PROC_LICIT_ABERTURA_RETIFIC.00001", u"Tipo de Situação", u""};
// Logged when the proposals' limit date is missing. The check runs for every process, including
// the modalities without dispute whose limit date is never written.
const Checagem kAbertura00002{"PROC_LICIT_ABERTURA_RETIFIC.00002", u"Data de Limite", u""};

// The estimated value: each item's value rounded to three decimals, added up.
port::Decimal valorEstimado(TdmArqs& e, const QString& itemSql, const QString& numlic, bool porLote)
{
    // Runs once per process row. The two parameters follow the "?" order, sending date then
    // process, and the grouping by the item-number expression gives one row per item or per lot.
    const data::ClientDataSet itens =
        e.consultar(sql(kSqlValorEstimado).arg(itemSql), {dataEnvio(e), numlic});
    port::Decimal total;
    for (int i = 0; i < itens.recordCount(); ++i) {
        // With grouping by lot, VALOR_LOTE is the sum of VATOMED1. Otherwise VALOR_ITEM is the
        // summed quantity times the summed average price.
        const db::Value valor =
            itens.recordAt(i).value(porLote ? QStringLiteral("VALOR_LOTE") : QStringLiteral("VALOR_ITEM"));
        // Each value is rounded before it is added, not the total. Two items of 1.0004 give 1.000
        // + 1.000 = 2.000, where rounding the sum 2.0008 would give 2.001.
        total += valor.toDecimal().rescaled(3);
    }
    return total;
}

// Writes nothing unless the layout is selected. The item grouping is read once for the run, and
// each process of the sending date then gets one record. A rectification replaces the
// publication's situation and date, and failed checks are logged without dropping the record.
void PROC_LICIT_ABERTURA_RETIFIC(TdmArqs& e)
{
    Escrita w(e, kAbertura);
    if (!w.selecionada())
        return;
    // This one switch decides both the item-number SQL and which value column valorEstimado adds
    // up.
    const bool porLote = e.FazAgrupamentoItens();
    const QString itemSql = numeroItemSql(e, u"PROC_LICIT_ABERTURA_RETIFIC", porLote);
    // The number-and-year and modality expressions fill %1 and %2. The only "?" is the sending
    // date, and the entity filter is left to the writer through porEntidade.
    w.SQL({.sql = sql(kSqlAbertura).arg(numeroProcessoSql(), modalidadeSql()),
           .porEntidade = true,
           .parametros = {dataEnvio(e)}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString numero = numeroProcesso(f);
        const QString codigo = modalidade(f);
        // For these modalities the type is written as "0", the limit date and price-registry
        // fields stay unset, and the object is repeated as the motive.
        const bool semDisputa = kModalidadesSemDisputa.contains(codigo);
        const bool registroPreco = f("PLIC_REGISTROPRECO") == u"S";
        const port::Decimal valor = valorEstimado(e, itemSql, f("NUMLIC"), porLote);
        // The extra condition limits the publication lookup to models whose court situation is 1
        // or 2.
        QString situacao = e.AchaSituacaoPublic(f("NUMLIC"), f("PLIC_NUMERO"),
                                                QStringLiteral("AND (MODELO_RTF.SITUACAOTCE IN ('1', '2'))"));
        QDate data = f.data("PLIC_DATA");
        // A rectified process always reports situation 2 on its rectification date, whatever the
        // publication lookup returned.
        if (f("HOUVE_RETIF") == u"S") {
            situacao = QStringLiteral("2");
            data = f.data("DTRETIF");
        }
        const LoteLicitacao lote = e.BuscaLoteLicitacao(f("NUMLIC"), f("PROCLIC"), QStringLiteral("1"));
        // Padding lets "1" and "01" compare alike. Any other situation is only logged and is still
        // written as found.
        const QString situacaoDois = core::STRZERO(core::OnlyDigit(situacao), 2);
        if (situacaoDois != u"01" && situacaoDois != u"02")
            logarEm(
                e, kAbertura00001,
                QStringLiteral("Tipo de Situação inválida para este XML. (Valido somente Situações: "
                               "1-Abertura e 2-Retificação) Situação Atual: \"") +
                    situacao + u'"',
                QStringLiteral("Entre no Módulo Compras > Menu Licitação > Abrir licitação > Botão Fases > "
                               "Publicações > Verifique as datas das publicações. Licitação: ") +
                    numero);
        if (core::OnlyDigit(textoData(f.data("PLIC_DATALIMENTRPROPOSTA"))).isEmpty())
            logarEm(
                e, kAbertura00002, QStringLiteral("Data de Limite das Propostas não pode ser vazio"),
                QStringLiteral("Entre no Módulo Compras > Menu Licitação > Abrir licitação por Solicitação. "
                               "Licitação: ") +
                    numero);
        // The opening notice always wrote the ordinance's digits as they stand.
        const QString portaria =
            core::STRZERO(core::OnlyDigit(f("CMPLIC_NUMPORTARIA")), 11) + u'/' + f("ANOPORTARIA");
        // The parent process is checked only when both keys exist. The number is cut to the
        // field's sixteen characters.
        if (!numero.isEmpty() && !codigo.isEmpty())
            checarPai(e, kPaiProcesso, {numero.left(16), codigo});
        // Eleven padded digits, a slash and a four-digit year make exactly sixteen characters, so
        // the cut only shortens a longer year text.
        checarPai(e, kPaiComissao, {portaria.left(16)});
        // Spaces are removed after uppercasing, so " o " also counts as the "O" kind of document.
        // Only that kind writes the lawyer's name and number.
        QString tipoOab = core::Upper(f("TIPOOAB"));
        tipoOab.remove(u' ');
        const bool parecerDaOab = tipoOab == u"O";

        s(u"PLIC_Numero", numero);
        s(u"MLIC_Codigo", codigo);
        s(u"PLIC_Data", data);
        s(u"PLIC_Situacao", situacao);
        s(u"PLIC_Tipo", semDisputa ? QStringLiteral("0") : f("PLIC_TIPO"));
        s(u"PLIC_LoteItem", lote.PLIC_LoteItem);
        s(u"PLIC_DataAberturaSessaoPublica", textoData(f.data("PLIC_DATAABERTURASESSAO")));
        if (!semDisputa) {
            s(u"PLIC_DataLimEntrProposta", textoData(f.data("PLIC_DATALIMENTRPROPOSTA")));
            s(u"PLIC_RegistroPreco", f("PLIC_REGISTROPRECO"));
        }
        if (parecerDaOab) {
            s(u"PLIC_NomeRespJuridico", f("PLIC_NOMERESPJURIDICO"));
            // Only the digits of the registration are kept, left-padded with zeros to ten.
            s(u"PLIC_NumOAB", core::STRZERO(core::OnlyDigit(f("PLIC_NUMOAB")), 10));
        }
        s(u"PLIC_ValorEstimado", valor);
        // The copy cost is always written as a default-constructed Decimal.
        s(u"PLIC_ValorCustoCopia", port::Decimal());
        s(u"PLIC_Objeto", f("PLIC_OBJETO"));
        if (semDisputa)
            s(u"PLIC_Motivo", f("PLIC_OBJETO"));
        s(u"CMPLIC_NumPortaria", portaria);
        s(u"PLIC_ParaMicroEmpresa", f("PLIC_PARAMICROEMPRESA"));
        // A price-registry process, flagged "S", always gets adhesion "S", participant "N" and
        // validity "12".
        if (registroPreco) {
            s(u"PLIC_ExistePrevisaoAdesao", QStringLiteral("S"));
            s(u"PLIC_ExistePrevisaoParticipant", QStringLiteral("N"));
            s(u"PLIC_ValidadeRegistroPreco", QStringLiteral("12"));
        }
    });
}

// ---------------------------------------------------------------------------------------
// PROCESSO_LICITATORIO_DOCUMENTO: one record per published document of the processes of the
// date in the chosen situations.

constexpr Layout kDocumento{
    .nome = u"PROCESSO_LICITATORIO_DOCUMENTO",
    .saida = u"CdsPROCESSO_LICITATORIO_DOCUMENTO",
    .campos = {S(u"MLIC_Codigo", 2), Livre(u"PLIC_DataSituacao", 10), S(u"PLIC_Numero", 16),
               I(u"PLIC_Situacao"), I(u"PLICDOC_TipoDocumento"), S(u"PLICDOC_NumeroDocumento", 20),
               S(u"PLICDOC_NomeArqPDF", 24), S(u"PLICDOC_NOMEARQRTF", 24),
               S(u"PLICDOC_VeicComunicacao", 255)},
};

// The published documents of the processes: each with the publication of its lowest link.
// %1: the further condition (the entity's and the chosen situations'). The model is C, as the
// situation condition names it.
constexpr auto kSqlDocumentosDoDia = R"(
  FROM CADLIC A
  JOIN DOCUMENTOS_RTF B ON B.NUMLIC = A.NUMLIC
  JOIN DOCUMENTOS_RTF_PUBLICLIC E ON E.ID_DOC = B.ID_DOC
       AND E.CODIGO = (SELECT MIN(E2.CODIGO) FROM DOCUMENTOS_RTF_PUBLICLIC E2 WHERE E2.ID_DOC = B.ID_DOC)
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
  JOIN PUBLICLIC P ON P.NUMLIC = A.NUMLIC AND P.CODPUBL = E.CODPUBL
 WHERE A.DTENVIO_TCE = ? %1)";

// %1: number and year, %2: modality, %3: the documents. Read after the numbering and export,
// so the records carry this run's numbers and file names.
constexpr auto kSqlDocumento = R"(
SELECT DISTINCT A.NUMLIC,
       A.EMPRESA,
       %1,
       EXTRACT(MONTH FROM A.DATAE) AS MESLICITACAO,
       EXTRACT(YEAR FROM A.DATAE) AS ANODATAE,
       %2,
       C.SITUACAOTCE AS PLIC_SITUACAO,
       P.DTPUB AS PLIC_DATASITUACAO,
       P.NOMPUBL AS PLICDOC_VEICCOMUNICACAO,
       C.CODIGO_TCE AS PLICDOC_TIPODOCUMENTO,
       C.CODIGO AS CODIGO_KORV,
       COALESCE(B.NUMERODOCUMENTO_TCE, 'INEXISTENTE') AS PLICDOC_NUMERODOCUMENTO,
       B.NOME_ARQDIGITAL_TCE,
       B.TPARQDIGITAL,
       B.NUMERO,
       B.TIPO,
       B.CHAVE,
       B.ID_DOC,
       A.HOUVE_RETIF,
       A.DTRETIF
 %3
 ORDER BY 1, 19)";

// The document list of the export (its columns as ExportaDocumentos reads them). %1: the
// documents.
constexpr auto kSqlDocumentoExportacao = R"(
SELECT DISTINCT A.NUMLIC,
       B.NUMERO,
       B.TIPO,
       B.CHAVE,
       COALESCE(B.NUMERODOCUMENTO_TCE, 'INEXISTENTE') AS PLICDOC_NUMERODOCUMENTO,
       '' AS PLICDOC_ANODOCUMENTO,
       B.ID_DOC,
       B.TPARQDIGITAL
 %1
 ORDER BY 1, 7)";

// Serves as the key under which the dated numbering of these documents is read and stored.
constexpr auto kTabelaDocumentos = u"PROCESSO_LICITATORIO_DOCUMENTO.XML";

// Logged when the document model has no court situation. The record is still written, but without
// a parent check.
const Checagem kDocumento00001{"PROCESSO_LICITATORIO_DOCUMENTO.00001", u"Documentos para Licitação",
                               u"Em Lcto Manual > 15-Documentos > 01-Parametrização, complete a situação da "
                               u"publicação.",
                               u"A"};
// Logged only when a file name is set and the file is not in the output folder.
const Checagem kDocumento00002{"PROCESSO_LICITATORIO_DOCUMENTO.00002", u"Documentos para Licitação",
                               u"Módulo Compras > 04-Licitações > 04.09-Documentos Personalizados > "
                               u"04.09.01-Imprimir Documentos para Licitação",
                               u"A"};
// Logged when the model's court type is empty or "0". The vehicle is then left empty.
const Checagem kDocumento00003{
    "PROCESSO_LICITATORIO_DOCUMENTO.00003", u"Tipo de Documento do TCE",
    u"Inclua o Código do TCE nos Lançamentos Manuais deste Sistema. Lanç. Manual > "
    u"15-Documentos > Parametrização dos Documentos"};
// Logged when the court type is not in the court's document-type table loaded into CdsVer. The
// vehicle is then left empty.
const Checagem kDocumento00004{"PROCESSO_LICITATORIO_DOCUMENTO.00004", u"Tipo de Documento", u""};

// The documents of the run: the entity's processes (all for entity 0) in the chosen situations
// (vsSituacoes is built from the screen's switches, never from typed text), as the text to put
// in place of %1 of `select`.
Consulta documentosDoDia(const TdmArqs& e, const QString& select)
{
    // The parameters follow the "?" order of the FROM block: the sending date first, then the
    // entity when one is set.
    std::vector<db::Value> parametros = {dataEnvio(e)};
    // The situations' condition text is appended as it stands, after the entity condition.
    QString condicao = e.carga().vsSituacoes;
    // Entity 0 adds no entity condition, so every entity's documents are read.
    if (e.carga().Entidade != 0) {
        condicao = QStringLiteral("AND A.EMPRESA = ? ") + condicao;
        parametros.emplace_back(e.carga().Entidade);
    }
    // kSqlDocumento is given the literal "%1" as its third argument, so here that placeholder
    // receives the FROM/WHERE block. kSqlDocumentoExportacao has only %1, which takes the block
    // directly.
    return {.sql = select.arg(sql(kSqlDocumentosDoDia).arg(condicao)), .parametros = std::move(parametros)};
}

void PROCESSO_LICITATORIO_DOCUMENTO(TdmArqs& e)
{
    Escrita w(e, kDocumento);
    if (!w.selecionada())
        return;
    // DTemp is parsed as day.month.year with dots. Text in any other form gives an invalid date.
    const QDate envio = QDate::fromString(e.carga().DTemp, u"dd.MM.yyyy");
    const QString tabela = QString::fromUtf16(kTabelaDocumentos);
    // The documents are numbered per sending day from the last number of the latest earlier
    // day, exported, and the day's count kept; then read again for the records.
    const Consulta documentos = documentosDoDia(
        e, sql(kSqlDocumento).arg(numeroProcessoSql(), modalidadeSql(), QStringLiteral("%1")));
    {
        ExportaAnexos anexos(e, QString::fromUtf16(kSolucaoLicitacoes));
        // The numbering continues after the base, which comes from the latest earlier sending day
        // under this table's key.
        const int base = anexos.baseNumeracaoDatada(envio, tabela);
        // The same query as the records, so the rows numbered here are the rows written later.
        data::ClientDataSet lista = e.consultar(documentos.sql, documentos.parametros);
        // Returns how many documents were numbered, which is stored for the day only after the
        // export.
        const int contagem = anexos.numerarDocumentosDatados(lista, base);
        (void)exportarDocumentos(e, u"PROCESSO_LICITATORIO_DOCUMENTO",
                                 documentosDoDia(e, sql(kSqlDocumentoExportacao)));
        anexos.gravarNumeracaoDatada(envio, tabela, contagem);
    }
    // Loads the court's document types into CdsVer before the rows, because each row looks up its
    // type there.
    e.ArqAplic(QStringLiteral("PROC_LICIT_TIPO_DOCUMENTO"), e.CdsVer);
    // The query runs again after the numbering, so each record carries this run's number and file
    // name.
    w.SQL(documentos);
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // The year given with the number is the year of the process date.
        const QString numero = numeroProcesso(f, f("ANODATAE"));
        const QString codigo = modalidade(f);
        const QString modelo = f("CODIGO_KORV");
        if (f.vazio("PLIC_SITUACAO"))
            logar(e, kDocumento00001,
                  QStringLiteral("Parametrização dos Documentos para Licitação incompleto! Código: ") +
                      modelo);
        // An "RTF" file goes in the RTF name field and any other type in the PDF field, so exactly
        // one of the two is filled.
        const bool rtf = f("TPARQDIGITAL") == u"RTF";
        const QString nome = f("NOME_ARQDIGITAL_TCE");
        QString situacao = f("PLIC_SITUACAO");
        QString data = Ret_MT(Formato::D, f.data("PLIC_DATASITUACAO"), 10);
        // Only an opening (situation 1) of a rectified process becomes a rectification (2) dated
        // by DTRETIF. Other situations keep their publication date.
        if (f("HOUVE_RETIF") == u"S" && situacao == u"1") {
            situacao = QStringLiteral("2");
            data = textoData(f.data("DTRETIF"));
        }
        if (!nome.isEmpty() && !arquivoNaPasta(e, nome))
            logar(e, kDocumento00002,
                  QStringLiteral("Arquivo ") + e.carga().PathXml + nome +
                      QStringLiteral(
                          " referente ao texto de Processo Licitatório não encontrado (Licitação n.º ") +
                      f("PLIC_NUMERO") + u')');
        const QString tipo = f("PLICDOC_TIPODOCUMENTO").trimmed();
        QString veiculo;
        if (tipo.isEmpty() || tipo == u"0") {
            logar(e, kDocumento00003,
                  QStringLiteral(
                      "Tipo de Documento do TCE não informado no código do Documento do KORV Nº.: ") +
                      modelo + QStringLiteral(" e é necessário."));
        } else if (const auto tipoDoTribunal =
                       e.CdsVer.findRecord({QStringLiteral("PLICTDOC_CODIGO")}, {db::Value(tipo)})) {
            // The vehicle is written only when the court marks the type's publication as mandatory
            // ("S").
            if (tipoDoTribunal->value(QStringLiteral("PLICTDOC_PUBLICACAOOBRIGATORIA")).toString() == u"S")
                veiculo = f("PLICDOC_VEICCOMUNICACAO");
        } else {
            logar(e, kDocumento00004,
                  QStringLiteral("Código do Tipo de Documento não encontrado nas Tabela de Bancos do Aplic - "
                                 "Tipo do Documento: ") +
                      tipo);
        }
        // The parent is checked only when number, modality and situation all exist. Situations 1
        // and 2 go against the opening layout and the rest against the situation layout, keyed by
        // number (cut to sixteen), modality, situation and the date text.
        if (!numero.isEmpty() && !codigo.isEmpty() && !situacao.isEmpty()) {
            if (situacao == u"1" || situacao == u"2")
                checarPai(e, kPaiAbertura, {numero.left(16), codigo, situacao, data});
            else
                checarPai(e, kPaiSituacao, {numero.left(16), codigo, situacao, data});
        }
        s(u"MLIC_Codigo", codigo);
        s(u"PLIC_DataSituacao", data);
        s(u"PLIC_Numero", numero);
        s(u"PLIC_Situacao", situacao);
        s(u"PLICDOC_TipoDocumento", tipo);
        s(u"PLICDOC_NumeroDocumento", f("PLICDOC_NUMERODOCUMENTO"));
        s(u"PLICDOC_NomeArqPDF", rtf ? QString() : nome);
        s(u"PLICDOC_NOMEARQRTF", rtf ? nome : QString());
        s(u"PLICDOC_VeicComunicacao", veiculo);
    });
}

// ---------------------------------------------------------------------------------------
// CONVIDADO_PROC_LICIT: one record per invitation letter of a process of the date.

constexpr Layout kConvidado{
    .nome = u"CONVIDADO_PROC_LICIT",
    .saida = u"CdsConvidado_Proc_Licit",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), S(u"CG_Identificacao", 20),
               D(u"CVLIC_DataRecConvite"), S(u"CVLIC_NomeArqPDF", 22)},
};

// The invitation letters (court models 6 and 7) of the processes of the date. %1: columns,
// %2: further condition.
constexpr auto kSqlConvites = R"(
SELECT DISTINCT %1
  FROM DOCUMENTOS_RTF A
  JOIN MODELO_RTF M ON M.CODIGO = A.TIPO
  JOIN CADLIC B ON B.NUMLIC = A.NUMLIC
  JOIN DESFOR C ON C.CODIF = A.CODIF
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = B.CODCCUSTO
 WHERE B.DTENVIO_TCE = ?
   AND M.CODIGO_TCE IN ('6', '7') %2)";

// The export's list; its entity condition compares the run's code as text, so a run over every
// entity (code 0) exports no letter.
constexpr auto kConvitesExportacao = R"(B.NUMLIC, A.NUMERO, A.TIPO, A.CHAVE, ' ' AS PLICDOC_NUMERODOCUMENTO,
       ' ' AS PLICDOC_ANODOCUMENTO, A.ID_DOC, A.TPARQDIGITAL)";

// %1: number and year, %2: modality.
constexpr auto kConvitesColunas =
    R"(COALESCE(D.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,
       B.NUMLIC,
       %1,
       C.CODIF,
       EXTRACT(MONTH FROM B.DATAE) AS MESLICITACAO,
       %2,
       C.INSMF AS CG_IDENTIFICACAO,
       A.DATADOC AS CVLIC_DATARECCONVITE,
       A.NOME_ARQDIGITAL_TCE AS CVLIC_NOMEARQPDF,
       A.ID_DOC)";

// The "\r" characters separate the two court models, 6 and 7, in the solution text.
constexpr auto kSolucaoConvite =
    u"Certifique do pdf relacionado na licitação, com os modelos de documento do "
    u"tce: \r6-Abertura do Certame; ou\r7-Edital de Abertura;";
// Logged, without a row, for each letter that has no file name. The record is still written.
const Checagem kConvidado00001{"CONVIDADO_PROC_LICIT.00001", u"Sem Dados", kSolucaoConvite};
// Logged once, as a warning, when the run writes no letter.
const Checagem kConvidado00002{"CONVIDADO_PROC_LICIT.00002", u"Informação", kSolucaoConvite, u"A"};

// Exports the letters' files first, then writes one record per letter. It counts the records
// before closing the writer, so an empty output can be flagged.
void CONVIDADO_PROC_LICIT(TdmArqs& e)
{
    Escrita w(e, kConvidado);
    if (!w.selecionada())
        return;
    (void)exportarDocumentos(
        e, u"CONVIDADO_PROC_LICIT",
        {.sql = sql(kSqlConvites)
                    .arg(sql(kConvitesExportacao), QStringLiteral("AND B.EMPRESA = ? ORDER BY 1, 7")),
         .parametros = {dataEnvio(e), QString::number(e.carga().Entidade)}});
    // The columns are first filled with the "B" alias expressions and then put in place of %1,
    // with the order in place of %2. The only "?" left is the sending date, and the entity filter
    // comes through porEntidade.
    w.SQL({.sql = sql(kSqlConvites)
                      .arg(sql(kConvitesColunas).arg(numeroProcessoSql("B"), modalidadeSql("B")),
                           QStringLiteral("ORDER BY 2, 11")),
           .porEntidade = true,
           .parametros = {dataEnvio(e)}});
    w.percorrerLinhas([&](const Fonte& f, Saida& s) {
        const QString numero = numeroProcesso(f);
        const QString codigo = modalidade(f);
        // The supplier's registration is formatted before the parent check against the register,
        // with the identification cut to twenty.
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        if (f.vazio("CVLIC_NOMEARQPDF"))
            logarSemLinha(e, kConvidado00001,
                          QStringLiteral("O conteúdo do campo CVLIC_NomeArqPDF é obrigatório"));
        if (!numero.isEmpty() && !codigo.isEmpty())
            checarPai(e, kPaiProcesso, {numero.left(16), codigo});
        if (!identificacao.isEmpty())
            checarPai(e, kPaiCadastro, {identificacao.left(20)});
        s(u"PLIC_Numero", numero);
        s(u"MLIC_Codigo", codigo);
        s(u"CG_Identificacao", identificacao);
        s(u"CVLIC_DataRecConvite", f.data("CVLIC_DATARECCONVITE"));
        s(u"CVLIC_NomeArqPDF", f("CVLIC_NOMEARQPDF"));
    });
    // The count is read before fechar, while the output is still open.
    if (w.saida().registros() == 0)
        logarSemLinha(e, kConvidado00002, QStringLiteral("Arquivo gerado sem dados ! "));
    w.fechar();
}

// Maps each layout name to its writer. The name is the key by which a run finds the function.
const EntradaEscritor kEscritores[] = {
    {u"CONVIDADO_PROC_LICIT", &CONVIDADO_PROC_LICIT},
    {u"PROCESSO_LICITATORIO_DOCUMENTO", &PROCESSO_LICITATORIO_DOCUMENTO},
    {u"PROC_LICIT_ABERTURA_RETIFIC", &PROC_LICIT_ABERTURA_RETIFIC},
};

} // namespace

// Returns the table of this file's writers for registration.
TabelaEscritores escritoresAberturaLicitacao()
{
    return kEscritores;
}

} // namespace layouts
