// Bidding layouts of the immediate load that describe the price-registration records ("atas")
// of the processes with price registration: the record itself with its signed document
// exported beside the files, the registered quantity of each item with the ceiling for
// adhesions, and the managing body's own participation in each item. All filter their source
// by entity; none checks a parent file.
#include <QDate>

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/ExportaDocumentos.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasLicitacao.h"

namespace layouts {

using namespace engine;

namespace {

// An ata number is present unless null or only "/". %1: the column.
constexpr auto kAtaPresente = "(%1 IS NOT NULL AND TRIM(%1) <> '/')";
constexpr auto kAtaAusente = "(%1 IS NULL OR TRIM(%1) = '/')";

// Builds the SQL test that a column holds an ata number. QString::arg replaces every %1, so the
// column appears twice: ataPresente("A.CONTROLE_ATA_RP") gives "(A.CONTROLE_ATA_RP IS NOT NULL AND
// TRIM(A.CONTROLE_ATA_RP) <> '/')".
QString ataPresente(const char* coluna)
{
    return QString::fromLatin1(kAtaPresente).arg(QString::fromLatin1(coluna));
}
// Builds the exact complement of ataPresente for the same column. A process therefore matches only
// one of the two union branches: its own number when present, its documents' numbers when absent.
QString ataAusente(const char* coluna)
{
    return QString::fromLatin1(kAtaAusente).arg(QString::fromLatin1(coluna));
}

// The ata number is "99999999999/AAAA": its digits 7 to 11 name the attachment.
bool ataFormatada(const QString& ata)
{
    // Only the length and the slash at index 11 are tested; the digits are not. A 16-character
    // "NNNNNNNNNNN/AAAA" passes, while "123/AAAA" fails because it has fewer than 12 characters.
    // Since the length is at least 12, at(11) cannot go past the end.
    return ata.size() >= 12 && ata.at(11) == u'/';
}

// ---------------------------------------------------------------------------------------
// PROC_LICIT_ATA_REGISTRO_PRECO: one record per ata of the homologated processes with price
// registration.

constexpr Layout kAta{
    .nome = u"PROC_LICIT_ATA_REGISTRO_PRECO",
    .saida = u"CdsPROC_LICIT_ATA_REGISTRO_PRECO",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), I(u"PLIC_Situacao"), D(u"PLIC_DataSituacao"),
               S(u"PLICATA_NumAta", 16), D(u"PLICATA_DataAssinatura"), D(u"PLICATA_DataInicialVigencia"),
               D(u"PLICATA_DataFimVigencia"), S(u"PLICATA_NomeArqPDF", 24)},
};

// The ata documents of the processes of the date: of a process with its own ata number, or
// carrying the number themselves. %1: the process's number present, %2: the document's.
// Two "?": the sending date.
constexpr auto kSqlDocumentosAta = R"(
SELECT B.NUMERO, B.TIPO, B.CHAVE, B.ID_DOC, B.TPARQDIGITAL,
       COALESCE(SUBSTRING(A.CONTROLE_ATA_RP FROM 7 FOR 5), CAST(B.NUMERODOCUMENTO_TCE AS VARCHAR(20)),
                'INEXISTENTE') AS PLICDOC_NUMERODOCUMENTO,
       '' AS PLICDOC_ANODOCUMENTO
  FROM CADLIC A
  JOIN DOCUMENTOS_RTF B ON B.NUMLIC = A.NUMLIC
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
 WHERE A.DTENVIO_TCE = ? AND C.CODIGO_TCE = '20' AND %1
UNION
SELECT B.NUMERO, B.TIPO, B.CHAVE, B.ID_DOC, B.TPARQDIGITAL,
       COALESCE(SUBSTRING(B.CONTROLE_ATA_RP FROM 7 FOR 5), CAST(B.NUMERODOCUMENTO_TCE AS VARCHAR(20)),
                'INEXISTENTE') AS PLICDOC_NUMERODOCUMENTO,
       '' AS PLICDOC_ANODOCUMENTO
  FROM CADLIC A
  JOIN DOCUMENTOS_RTF B ON B.NUMLIC = A.NUMLIC
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
 WHERE A.DTENVIO_TCE = ? AND C.CODIGO_TCE = '20' AND %2 AND B.CODIF IS NOT NULL)";

// The homologated processes of the date with price registration and an ata number, their own
// or their document's. %1 number and year, %2 modality, %3 situation, %4 the process's number
// present, %5 absent, %6 the document's present. Two "?": the sending date.
constexpr auto kSqlAta = R"(
WITH TABAUX AS (
SELECT A.NUMLIC, A.CONTROLE_ATA_RP
  FROM CADLIC A
 WHERE A.DTENVIO_TCE = ? AND A.COMP IN (0, 1, 2, 3, 4, 5, 6, 7) AND A.REGISTROPRECO = 'S'
   AND A.DTHOM IS NOT NULL AND %4
UNION
SELECT A.NUMLIC, B.CONTROLE_ATA_RP
  FROM CADLIC A
  JOIN DOCUMENTOS_RTF B ON B.NUMLIC = A.NUMLIC
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
 WHERE A.DTENVIO_TCE = ? AND A.COMP IN (0, 1, 2, 3, 4, 5, 6, 7) AND A.REGISTROPRECO = 'S'
   AND A.DTHOM IS NOT NULL AND %5 AND C.CODIGO_TCE = '20' AND B.CODIF IS NOT NULL AND %6)
SELECT DISTINCT A.NUMLIC, A.PROCLIC,
       COALESCE(A.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,
       %1,
       %2,
       %3,
       A.DTENC AS DATAASSINATURA,
       RP.DTPRAZO AS DATAFIMVIGENCIA,
       T.CONTROLE_ATA_RP AS NUMATA
  FROM TABAUX T
  JOIN CADLIC A ON A.NUMLIC = T.NUMLIC
  LEFT JOIN REGPRECO RP ON RP.NUMLIC = A.NUMLIC
 ORDER BY 2, 1, 11)";

// Shared by the four number checks of this file (kAta00001/2 and kAtaItem00001/2). It tells the
// user where the ata number is typed and the format the slash test expects.
constexpr auto kSolucaoAta =
    u"Compras > 04 - Licitações, formatação exigida pelo APLIC: 99999999999/AAAA (NRO/ANO)";
// Logged when the ata number read for the record is empty after trimming.
const Checagem kAta00001{"PROC_LICIT_ATA_REGISTRO_PRECO.00001", u"Número da Ata do Registro de Preco",
                         kSolucaoAta, u"A"};
// Logged when the ata number is present but fails ataFormatada.
const Checagem kAta00002{"PROC_LICIT_ATA_REGISTRO_PRECO.00002", u"Número da Ata do Registro de Preco",
                         kSolucaoAta, u"A"};
// Logged for every row without an end of validity, whether or not the end can then be computed
// from the signature.
const Checagem kAta00003{"PROC_LICIT_ATA_REGISTRO_PRECO.00003", u"Data Final da Vigência",
                         u"Compras > 04 - Licitações > 04.08 - Atualização do Registro de Preços", u"A"};
// Logged only when both the end of validity and the signature are missing, so the end cannot be
// derived.
const Checagem kAta00004{"PROC_LICIT_ATA_REGISTRO_PRECO.00004", u"Data da Assinatura",
                         u"Compras > 04 - Licitações > 04.08 - Atualização do Registro de Preços"};

// Prefix of the missing-number message, shared by the three layouts of this file; the caller
// appends the process number.
const QString kSemAta = QStringLiteral("Número da Ata do Registro de Preco não informado na Licitação Nº.: ");
const QString kAtaMalFormatada = QStringLiteral(
    "Número da Ata do Registro de Preco não informado na formatação correta, na Licitação Nº.: ");

// Exports the ata documents first and keeps the names that were exported. It then queries the atas
// and writes one record per row, matching each record's PDF name against those exported names.
void PROC_LICIT_ATA_REGISTRO_PRECO(TdmArqs& e)
{
    Escrita w(e, kAta);
    // An unselected layout returns here, before anything is exported.
    if (!w.selecionada())
        return;
    // The export runs before the records are written so that exportados.nomes is filled when file
    // names are matched. Both "?" of kSqlDocumentosAta take the same sending date, one per union
    // branch.
    const ResumoExportacao exportados = exportarDocumentos(
        e, u"PROC_LICIT_ATA_REGISTRO_PRECO",
        {.sql =
             sql(kSqlDocumentosAta).arg(ataPresente("A.CONTROLE_ATA_RP"), ataPresente("B.CONTROLE_ATA_RP")),
         .parametros = {dataEnvio(e), dataEnvio(e)}});
    // The two characters of DTemp starting at index 3. They are joined after the year in the
    // attachment name.
    const QString mes = e.carga().DTemp.mid(3, 2);
    // The six arguments fill %1 to %6 of kSqlAta in order. The two parameters are the sending date
    // for each branch of TABAUX.
    w.SQL({.sql = sql(kSqlAta).arg(numeroProcessoSql(), modalidadeSql(), situacaoAtualSql("A.NUMLIC"),
                                   ataPresente("A.CONTROLE_ATA_RP"), ataAusente("A.CONTROLE_ATA_RP"),
                                   ataPresente("B.CONTROLE_ATA_RP")),
           .porEntidade = true,
           .parametros = {dataEnvio(e), dataEnvio(e)}});
    // Runs once per ata row; e, w, mes and exportados are captured by reference.
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString numero = numeroProcesso(f);
        const QString ata = f("NUMATA").trimmed();
        // Stays "00000" when the number is missing or malformed, so the file name is still built,
        // for example "PLICATA_" + year + month + "_00000.PDF".
        QString numeroAta = QStringLiteral("00000");
        if (ata.isEmpty())
            logarSemLinha(e, kAta00001, kSemAta + numero);
        else if (!ataFormatada(ata))
            logarSemLinha(e, kAta00002, kAtaMalFormatada + numero);
        else
            numeroAta = ata.mid(6, 5);
        // The attachment is named as a PDF; when the ata was written as one in another letter
        // case, the record names the file as written.
        QString arquivo =
            QStringLiteral("PLICATA_") + e.carga().Ano + mes + u'_' + numeroAta + QStringLiteral(".PDF");
        // Every exported name equal to the built one, ignoring case, replaces it; if several
        // match, the last one wins. With no match, the name keeps the upper-case ".PDF".
        for (const QString& nome : exportados.nomes)
            if (nome.compare(arquivo, Qt::CaseInsensitive) == 0)
                arquivo = nome;

        // Twelve months from the signature (29/02 plus a year is 28/02) when the record has no
        // end of its own; without a signature there is no end.
        const QDate assinatura = f.data("DATAASSINATURA");
        // Read from REGPRECO through a LEFT JOIN, so a process without a REGPRECO row arrives here
        // without a valid end.
        QDate fim = f.data("DATAFIMVIGENCIA");
        if (!fim.isValid()) {
            logarSemLinha(
                e, kAta00003,
                QStringLiteral("Data Final da Vigência não identificado no registro de preco, na "
                               "Licitação Nº.: ") +
                    numero +
                    QStringLiteral("\rPara essa geração será implementado uma vigência de 12 meses a "
                                   "partir da data da Assinatura."));
            // An invalid signature leaves fim invalid. The row is still written, with both
            // problems logged.
            if (assinatura.isValid())
                fim = assinatura.addYears(1);
            else
                logarSemLinha(
                    e, kAta00004,
                    QStringLiteral("Data da Assinatura da Ata do Registro de Preco não informada na "
                                   "Licitação Nº.: ") +
                        numero + QStringLiteral(", sem ela a Data Final da Vigência não é calculada."));
        }
        s(u"PLIC_Numero", numero);
        s(u"MLIC_Codigo", modalidade(f));
        s(u"PLIC_Situacao", f("PLIC_SITUACAO"));
        s(u"PLIC_DataSituacao", f.data("PLIC_DATASITUACAO"));
        // The ata number is written trimmed, as read, even when it is empty or malformed; only the
        // file name falls back to "00000".
        s(u"PLICATA_NumAta", ata);
        s(u"PLICATA_DataAssinatura", assinatura);
        // The start of validity is the signature date, which is DTENC in the query; there is no
        // separate source for it.
        s(u"PLICATA_DataInicialVigencia", assinatura);
        s(u"PLICATA_DataFimVigencia", fim);
        s(u"PLICATA_NomeArqPDF", arquivo);
    });
}

// ---------------------------------------------------------------------------------------
// PROC_LICIT_ATA_REG_PRECO_ITEM and PARTICIP_ATA_REG_PRECO_ITEM: one record per registered
// item of an ata.

constexpr Layout kAtaItem{
    .nome = u"PROC_LICIT_ATA_REG_PRECO_ITEM",
    .saida = u"CdsPROC_LICIT_ATA_REG_PRECO_ITEM",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), I(u"PLIC_Situacao"), D(u"PLIC_DataSituacao"),
               S(u"PLICATA_NumAta", 16), I(u"PLIC_SituacaoItem"), D(u"PLIC_DataSituacaoItem"),
               I(u"PLICLOTE_NumeroLote"), I(u"IPLIC_NumeroItem"), V(u"PLICATAI_QtdeGerencParticip", 17),
               V(u"PLICATAI_QtdeMaxAdesoes", 17)},
};

// The first nine fields match kAtaItem and are written by camposDoItem. The last three describe
// the managing body's own share of the item.
constexpr Layout kAtaParticipacao{
    .nome = u"PARTICIP_ATA_REG_PRECO_ITEM",
    .saida = u"CdsPARTICIP_ATA_REG_PRECO_ITEM",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), I(u"PLIC_Situacao"), D(u"PLIC_DataSituacao"),
               S(u"PLICATA_NumAta", 16), I(u"PLIC_SituacaoItem"), D(u"PLIC_DataSituacaoItem"),
               I(u"PLICLOTE_NumeroLote"), I(u"IPLIC_NumeroItem"), I(u"PLICATAI_TipoParticipacao"),
               S(u"PLICATAI_CNPJParticipante", 20), V(u"PLICATAI_Quantidade", 17)},
};

// One branch of the items: %1 the ata number column, %2 further joins, %3 further conditions,
// %4 item number, %5 number and year, %6 modality, %7 the last session. One "?": the sending
// date (in TABSIT).
constexpr auto kSqlAtaItemRamo = R"(
SELECT A.NUMLIC, A.PROCLIC, %4 AS IPLIC_NUMEROITEM,
       COALESCE(D.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,
       %5,
       %6,
       T.PLIC_SITUACAO, T.PLIC_DATASITUACAO, T.PLIC_SITUACAOITEM, T.PLIC_DATASITUACAOITEM,
       F.LOTELIC AS PLICLOTE_NUMEROLOTE,
       S.ACEITO,
       %1 AS PLICATA_NUMATA,
       COALESCE(A.QTDEMAXADESOES, 5) AS MAXADESOES,
       F.QUAN1
  FROM TABSIT T
  JOIN CADLIC A ON A.NUMLIC = T.NUMLIC
  JOIN CADPROLIC F ON F.NUMLIC = A.NUMLIC
  LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = F.NUMLIC AND S.SESSAO = %7 AND S.ITEM = F.ITEM
  JOIN CADEST C ON C.CADPRO = F.CADPRO
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO%2
 WHERE A.REGISTROPRECO = 'S'
   AND A.DTHOM IS NOT NULL
   AND NOT EXISTS(SELECT 1 FROM CADPRO_STATUS S3
                   WHERE S3.NUMLIC = A.NUMLIC AND S3.SESSAO = %7 AND S3.LOTELIC = F.LOTELIC AND S3.ACEITO = 'F')
   AND %3)";

// %1 situation, %2 the newest opening situation, %3 the two branches. One "?".
constexpr auto kSqlAtaItem = R"(
WITH TABSIT AS (
SELECT A.NUMLIC,
       %1,
       %2,
       A.DATAE AS PLIC_DATASITUACAOITEM
  FROM CADLIC A
 WHERE A.DTENVIO_TCE = ?)
SELECT NUMLIC, PROCLIC, IPLIC_NUMEROITEM, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_SITUACAO,
       PLIC_DATASITUACAO, PLIC_SITUACAOITEM, PLIC_DATASITUACAOITEM, PLICLOTE_NUMEROLOTE, ACEITO,
       PLICATA_NUMATA, MAXADESOES,
       SUM(QUAN1) AS IPLIC_QUANTIDADE
  FROM (%3) R
 GROUP BY NUMLIC, PROCLIC, IPLIC_NUMEROITEM, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_SITUACAO,
          PLIC_DATASITUACAO, PLIC_SITUACAOITEM, PLIC_DATASITUACAOITEM, PLICLOTE_NUMEROLOTE, ACEITO,
          PLICATA_NUMATA, MAXADESOES
 ORDER BY NUMLIC, PROCLIC, IPLIC_NUMEROITEM)";

// Builds the item query shared by both item layouts. Two UNION ALL branches take the ata number
// from the process or, when the process has none, from each qualifying document. The outer query
// then sums QUAN1 per item, lot, situation and ata number. porLote only affects the item-number
// expression.
Consulta consultaAtaItem(const TdmArqs& e, QStringView escritor, bool porLote)
{
    // Computed once and pasted into both branches, so both number items the same way.
    const QString item = numeroItemSql(e, escritor, porLote);
    // Fills %1 to %7 of one branch. The extra joins in %2 are appended right after the CENTROCUSTO
    // join, which is why they start with a newline.
    const auto ramo = [&](const QString& ata, const char* juncoes, const QString& condicao) {
        return sql(kSqlAtaItemRamo)
            .arg(ata, QString::fromLatin1(juncoes), condicao, item, numeroProcessoSql(), modalidadeSql(),
                 sql(kUltimaSessaoSql));
    };
    // The branch conditions are disjoint per process (A present against A absent), so UNION ALL
    // never counts one process's items twice. A process with two qualifying documents yields each
    // item once per distinct document number, and these are grouped apart.
    const QString ramos =
        ramo(QStringLiteral("A.CONTROLE_ATA_RP"), "", ataPresente("A.CONTROLE_ATA_RP")) +
        QStringLiteral("\nUNION ALL") +
        ramo(QStringLiteral("B.CONTROLE_ATA_RP"),
             "\n  JOIN DOCUMENTOS_RTF B ON B.NUMLIC = A.NUMLIC\n  JOIN MODELO_RTF M ON M.CODIGO = B.TIPO",
             ataAusente("A.CONTROLE_ATA_RP") +
                 QStringLiteral(" AND M.CODIGO_TCE = '20' AND B.CODIF IS NOT NULL AND ") +
                 ataPresente("B.CONTROLE_ATA_RP"));
    // The sending-date filter lives only in TABSIT, which both branches join, so the whole query
    // takes one parameter.
    return {.sql = sql(kSqlAtaItem)
                       .arg(situacaoAtualSql("A.NUMLIC"), situacaoAberturaSql("PLIC_SITUACAOITEM"), ramos),
            .porEntidade = true,
            .parametros = {dataEnvio(e)}};
}

// Logged when an item row's ata number is empty.
const Checagem kAtaItem00001{"PROC_LICIT_ATA_REG_PRECO_ITEM.00001", u"Número da Ata do Registro de Preco",
                             kSolucaoAta, u"A"};
// Logged when an item row's ata number fails ataFormatada.
const Checagem kAtaItem00002{"PROC_LICIT_ATA_REG_PRECO_ITEM.00002", u"Número da Ata do Registro de Preco",
                             kSolucaoAta, u"A"};
// The participation layout pads rather than validates the number, so this one check covers only a
// missing number.
const Checagem kParticipacao00001{"PARTICIP_ATA_REG_PRECO_ITEM.00001", u"Número da Ata do Registro de Preco",
                                  u"Compras > 04 - Licitações", u"A"};

// The fields both item layouts share; false for an item deserted or failed in the last session.
bool camposDoItem(LotesDaLicitacao& lotes, const Fonte& f, Saida& s, const QString& ata)
{
    // ACEITO comes from a LEFT JOIN on the last session. An item marked "D" or "F" writes nothing,
    // and the caller returns before any logging. Whole lots with an "F" row are already excluded
    // by the query's NOT EXISTS.
    const QString aceito = f("ACEITO");
    if (aceito == u"D" || aceito == u"F")
        return false;
    // The lot number written comes from the lotes lookup, not from the raw LOTELIC column.
    const LoteLicitacao lote = lotes(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
    const QString situacaoItem = f("PLIC_SITUACAOITEM").trimmed();
    s(u"PLIC_Numero", numeroProcesso(f));
    s(u"MLIC_Codigo", modalidade(f));
    s(u"PLIC_Situacao", f("PLIC_SITUACAO"));
    s(u"PLIC_DataSituacao", f.data("PLIC_DATASITUACAO"));
    s(u"PLICATA_NumAta", ata);
    // An empty item situation is written as "1".
    s(u"PLIC_SituacaoItem", situacaoItem.isEmpty() ? QStringLiteral("1") : situacaoItem);
    s(u"PLIC_DataSituacaoItem", f.data("PLIC_DATASITUACAOITEM"));
    s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
    s(u"IPLIC_NumeroItem", f("IPLIC_NUMEROITEM"));
    // True means the nine shared fields are written and the caller must write its own fields.
    return true;
}

// lotes is built once per run and shared by every row of the row lambda.
void PROC_LICIT_ATA_REG_PRECO_ITEM(TdmArqs& e)
{
    LotesDaLicitacao lotes(e);
    escrever(
        e, kAtaItem,
        [&] { return consultaAtaItem(e, u"PROC_LICIT_ATA_REG_PRECO_ITEM", e.FazAgrupamentoItens()); },
        [&](const Fonte& f, Saida& s) {
            const QString ata = f("PLICATA_NUMATA").trimmed();
            // Runs before the number checks, so deserted or failed items are neither written nor
            // logged.
            if (!camposDoItem(lotes, f, s, ata))
                return;
            if (ata.isEmpty())
                logarSemLinha(e, kAtaItem00001, kSemAta + numeroProcesso(f));
            else if (!ataFormatada(ata))
                logarSemLinha(e, kAtaItem00002, kAtaMalFormatada + numeroProcesso(f));
            // The summed QUAN1 of the item's group. The adhesion ceiling multiplies it by
            // MAXADESOES, which the query sets to 5 when QTDEMAXADESOES is null; for example 10 ×
            // 5 = 50.
            const port::Decimal quantidade = f.decimal("IPLIC_QUANTIDADE");
            s(u"PLICATAI_QtdeGerencParticip", quantidade);
            s(u"PLICATAI_QtdeMaxAdesoes", quantidade * f.decimal("MAXADESOES"));
        });
}

// cnpj is captured by reference. It is filled by the query lambda, which has to run for rows to
// exist, and is then written unchanged on every row.
void PARTICIP_ATA_REG_PRECO_ITEM(TdmArqs& e)
{
    LotesDaLicitacao lotes(e);
    QString cnpj;
    escrever(
        e, kAtaParticipacao,
        [&] {
            const data::ClientDataSet cliente =
                e.consultar(QStringLiteral("SELECT FIRST 1 CGC FROM CADCLI"), {});
            // With CADCLI empty, cnpj stays empty and every row is written with an empty
            // participant.
            if (!cliente.isEmpty())
                cnpj = MascaraCnpjCpfCei(cliente.value(QStringLiteral("CGC")).toString());
            return consultaAtaItem(e, u"PARTICIP_ATA_REG_PRECO_ITEM", e.FazAgrupamentoItens());
        },
        [&](const Fonte& f, Saida& s) {
            const QString lida = f("PLICATA_NUMATA").trimmed();
            QString ata = QStringLiteral("00000");
            // A read number goes through core::STRZERO with width 5, and that result is what
            // camposDoItem writes as PLICATA_NumAta. Unlike the item layout, it is not tested for
            // the NNN/AAAA shape.
            if (!lida.isEmpty())
                ata = core::STRZERO(lida, 5);
            if (!camposDoItem(lotes, f, s, ata))
                return;
            if (lida.isEmpty())
                logarSemLinha(e, kParticipacao00001, kSemAta + numeroProcesso(f));
            // The participation type is always "1" and the participant is the entity from CADCLI,
            // so each item yields exactly one participation row.
            s(u"PLICATAI_TipoParticipacao", QStringLiteral("1"));
            s(u"PLICATAI_CNPJParticipante", cnpj);
            s(u"PLICATAI_Quantidade", f.decimal("IPLIC_QUANTIDADE"));
        });
}

// Maps each layout name to its writer; escritoresLicitacaoAtas exposes this table.
const EntradaEscritor kEscritores[] = {
    {u"PROC_LICIT_ATA_REGISTRO_PRECO", &PROC_LICIT_ATA_REGISTRO_PRECO},
    {u"PROC_LICIT_ATA_REG_PRECO_ITEM", &PROC_LICIT_ATA_REG_PRECO_ITEM},
    {u"PARTICIP_ATA_REG_PRECO_ITEM", &PARTICIP_ATA_REG_PRECO_ITEM},
};

} // namespace

TabelaEscritores escritoresLicitacaoAtas()
{
    return kEscritores;
}

} // namespace layouts
