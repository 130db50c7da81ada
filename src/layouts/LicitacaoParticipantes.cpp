// Bidding layouts of the immediate load that name who took part in the processes of the
// sending date: the participants of the last session of each process and the registration
// certificates they showed. Both filter their source by entity.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasLicitacao.h"

namespace layouts {

using namespace engine;

namespace {

// Parent key of the certificate records: the certificate writer passes number, modality and
// identification in this order, cut to the widths of its fields.
constexpr ChavePai kPaiParticipante{u"PARTICIPANTE_PROC_LICIT", u"PLIC_Numero;MLIC_Codigo;CG_Identificacao"};

// The participants of the last session of the processes of the date. %1 number and year,
// %2 modality, %3 further columns, %4 further joins, %5 further order. One "?": the sending date.
constexpr auto kSqlParticipantes = R"(
SELECT DISTINCT COALESCE(D.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,
       A.NUMPRO,
       A.PROCLIC,
       %1,
       %2,
       F.INSMF AS CG_IDENTIFICACAO,
       '2' AS PTPLIC_TIPO%3
  FROM PROLICS P
  JOIN CADLIC A ON A.NUMLIC = P.NUMLIC
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
  JOIN DESFOR F ON F.CODIF = P.CODIF%4
 WHERE A.DTENVIO_TCE = ?
   AND P.SESSAO = (SELECT MAX(S.SESSAO) FROM CADLIC_SESSAO S WHERE S.NUMLIC = A.NUMLIC)
 ORDER BY A.NUMPRO, A.PROCLIC, F.INSMF%5)";

// With the defaults the query is the plain participant list. The certificate writer fills %3 with
// columns starting with a comma, so they follow PTPLIC_TIPO. It fills %4 with joins that land
// before the WHERE, and %5 with ", M.CODIGO", which extends the ORDER BY.
QString sqlParticipantes(const char* colunas = "", const char* juncoes = "", const char* ordem = "")
{
    // The multi-argument arg fills %1 to %5 in one pass, so any '%' inside the filled texts is not
    // expanded again.
    return sql(kSqlParticipantes)
        .arg(numeroProcessoSql(), modalidadeSql(), QString::fromUtf8(colunas), QString::fromUtf8(juncoes),
             QString::fromUtf8(ordem));
}

// ---------------------------------------------------------------------------------------
// PARTICIPANTE_PROC_LICIT: one record per participant of the last session of a process.

constexpr Layout kParticipante{
    .nome = u"PARTICIPANTE_PROC_LICIT",
    .saida = u"CdsParticipante_Proc_Licit",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), S(u"CG_Identificacao", 20), S(u"PTPLIC_Tipo", 1),
               S(u"PPLIC_NumDAMCustoCopiaEdital", 16)},
};

// The one "?" of the query is bound to the sending date of the run. Rows come only from the entity
// being processed.
void PARTICIPANTE_PROC_LICIT(TdmArqs& e)
{
    escrever(e, kParticipante,
             Consulta{.sql = sqlParticipantes(), .porEntidade = true, .parametros = {dataEnvio(e)}},
             [&](const Fonte& f, Saida& s) {
                 // A participant whose masked identification is empty is still written, but with
                 // no cadastre parent check.
                 const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
                 const QString numero = numeroProcesso(f);
                 const QString codigo = modalidade(f);
                 // The identification is cut to 20 characters, the width of CG_Identificacao, so
                 // the key matches what is written.
                 if (!identificacao.isEmpty())
                     checarPai(e, kPaiCadastro, {identificacao.left(20)});
                 // The process parent is checked only when both key parts exist. The number is cut
                 // to 16, the width of PLIC_Numero.
                 if (!numero.isEmpty() && !codigo.isEmpty())
                     checarPai(e, kPaiProcesso, {numero.left(16), codigo});
                 s(u"PLIC_Numero", numero);
                 s(u"MLIC_Codigo", codigo);
                 s(u"CG_Identificacao", identificacao);
                 // The query sets this to the literal '2' on every row.
                 s(u"PTPLIC_Tipo", f("PTPLIC_TIPO"));
                 // Written empty on every record.
                 s(u"PPLIC_NumDAMCustoCopiaEdital", QString());
             });
}

// ---------------------------------------------------------------------------------------
// PARTICIPANTE_PROC_LICIT_CERTID: one record per certificate a participant of the last
// session showed.

constexpr Layout kCertidao{
    .nome = u"PARTICIPANTE_PROC_LICIT_CERTID",
    .saida = u"CdsParticipante_Proc_Licit_Certid",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), S(u"CG_Identificacao", 20),
               S(u"CERTP_Numero", 25), S(u"TCERT_Codigo", 2), D(u"CERTP_DataEmissao"),
               D(u"CERTP_DataValidade"), S(u"CERTP_NomeArqPDF", 22)},
};

// Appended after PTPLIC_TIPO, hence the leading comma. One row per certificate comes out of the
// joins below.
constexpr auto kColunasCertidao = R"(,
       EXTRACT(MONTH FROM A.DATAE) AS MESLICITACAO,
       M.CODIGO AS CODCRC,
       M.DOCNUMCRC AS CERTP_NUMERO,
       M.TIPOCERT_TCE AS TCERT_CODIGO,
       M.DATAEMICRC AS CERTP_DATAEMISSAO,
       M.DATAFIM AS CERTP_DATAVALIDADE)";
// Inner joins: a participant with no certificate tied to the same process, session and supplier
// gives no row here. Each tied certificate gives its own row.
constexpr auto kJuncoesCertidao = R"(
  JOIN DESFORCRC_LIC N ON N.NUMLIC = P.NUMLIC AND N.SESSAO = P.SESSAO AND N.CODIF = P.CODIF
  JOIN DESFORCRC M ON M.CODIGO = N.CODCRC)";

// The check logged when a certificate has no number. The third text is the screen path where that
// number is entered.
const Checagem kCertidao00001{
    "PARTICIPANTE_PROC_LICIT_CERTID.00001", u"Número da Certidão",
    u"Compras > 04 - Licitações > 04.04 - Fases da Licitação > 04.04.06 - Documento dos "
    u"Proponentes",
    u"A"};
// The check logged when a certificate has no certificate type.
const Checagem kCertidao00002{
    "PARTICIPANTE_PROC_LICIT_CERTID.00002", u"Tipo CRC da Certidão",
    u"Compras > 05 - Cadastros Auxiliares > 05.02 - Fases da Licitação > 05.02.02 - "
    u"Certidão de Registro Cadastral dos Fornecedores",
    u"A"};

void PARTICIPANTE_PROC_LICIT_CERTID(TdmArqs& e)
{
    escrever(e, kCertidao,
             Consulta{.sql = sqlParticipantes(kColunasCertidao, kJuncoesCertidao, ", M.CODIGO"),
                      .porEntidade = true,
                      .parametros = {dataEnvio(e)}},
             [&](const Fonte& f, Saida& s) {
                 const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
                 const QString numero = numeroProcesso(f);
                 const QString codigo = modalidade(f);
                 // Closes the quote opened after the CNPJ in both messages below, e.g. …CNPJ "X"
                 // da Licitação Nº.: N não Informado….
                 const QString sufixo =
                     QStringLiteral("\" da Licitação Nº.: ") + numero +
                     QStringLiteral(" não Informado e é obrigatório conforme Layout do APLIC.");
                 // A missing number is logged and written empty. Otherwise it is left-padded with
                 // zeros to 25, e.g. "123" becomes 22 zeros then "123". A number longer than 25 is
                 // not cut.
                 QString certidao = f("CERTP_NUMERO").trimmed();
                 if (certidao.isEmpty())
                     logarSemLinha(e, kCertidao00001,
                                   QStringLiteral("Número da Certidão do Participante com CNPJ \"") +
                                       identificacao + sufixo);
                 else
                     certidao = certidao.rightJustified(25, u'0');
                 // Only logged: the record is still written, with an empty TCERT_Codigo.
                 if (f.vazio("TCERT_CODIGO"))
                     logarSemLinha(e, kCertidao00002,
                                   QStringLiteral("Tipo CRC da Certidão do Participante com CNPJ \"") +
                                       identificacao + sufixo);
                 // Unlike the participant writer, this check needs all three parts of the key to
                 // be non-empty.
                 if (!numero.isEmpty() && !codigo.isEmpty() && !identificacao.isEmpty())
                     checarPai(e, kPaiParticipante, {numero.left(16), codigo, identificacao.left(20)});
                 s(u"PLIC_Numero", numero);
                 s(u"MLIC_Codigo", codigo);
                 s(u"CG_Identificacao", identificacao);
                 s(u"CERTP_Numero", certidao);
                 s(u"TCERT_Codigo", f("TCERT_CODIGO"));
                 s(u"CERTP_DataEmissao", f.data("CERTP_DATAEMISSAO"));
                 s(u"CERTP_DataValidade", f.data("CERTP_DATAVALIDADE"));
                 s(u"CERTP_NomeArqPDF", QString());
             });
}

// Each layout name paired with the function that writes it.
const EntradaEscritor kEscritores[] = {
    {u"PARTICIPANTE_PROC_LICIT", &PARTICIPANTE_PROC_LICIT},
    {u"PARTICIPANTE_PROC_LICIT_CERTID", &PARTICIPANTE_PROC_LICIT_CERTID},
};

} // namespace

// Hands out this file's two writers.
TabelaEscritores escritoresLicitacaoParticipantes()
{
    return kEscritores;
}

} // namespace layouts
