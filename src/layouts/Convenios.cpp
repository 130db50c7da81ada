// Agreement layouts: the agreements signed and amended in the month with the share of each
// government level, their bank account and law, their grantor and beneficiary with shares and
// certificates, the accountability of their instalments, their publication and rescission.
// Every file names an agreement by the pair of numbers the engine's agreement-number routine
// builds.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasContratos.h"
#include "layouts/RegrasTesouraria.h"

namespace layouts {

using namespace engine;

namespace {

// Solution text of the law check, pointing to the agreements register.
inline constexpr auto kSolucaoConvenios = u"Módulo Contas > Cadastros Auxiliares > Convênios";

// A source over the agreements of `ramos` branches, each with the select-list piece of the
// amendment in force in place of "%A" (its values first) and `meses` month conditions.
Consulta consultaConvenio(TdmArqs& e, const QString& texto, int ramos = 1, int meses = 1)
{
    // Fetched once and reused by every branch.
    const TrechoSelect aditivo = e.PreparaSQL_CONV_NUMADITIVO();
    // Holds the day bounds for `meses` BETWEEN conditions of one branch.
    const std::vector<db::Value> dias = diasDoMes(e, meses);
    std::vector<db::Value> parametros;
    // For each branch, the piece's values come before its day bounds. This matches templates where
    // %A sits in the select list ahead of the WHERE. CONVENIO, whose first branch has no %A,
    // builds its own list instead.
    for (int i = 0; i < ramos; ++i) {
        parametros.insert(parametros.end(), aditivo.parametros.begin(), aditivo.parametros.end());
        parametros.insert(parametros.end(), dias.begin(), dias.end());
    }
    // Replaces every "%A", so each branch gets the piece. The marker survives earlier arg calls
    // because arg only substitutes % followed by digits.
    return {.sql = QString(texto).replace(QStringLiteral("%A"), aditivo.texto),
            .porEntidade = true,
            .parametros = std::move(parametros)};
}

// ---------------------------------------------------------------------------------------
// CONVENIO: one record per agreement signed in the month and per amendment launched in it.

// The expiry date is written for natures 1, 3 and 4 only, the instalments not for modality 2:
// the writer shapes both.
constexpr Layout kConvenio{
    .nome = u"CONVENIO",
    .saida = u"CdsConvenio",
    .campos =
        {S(u"CONV_Numero", 16),        S(u"CONV_NumAditivo", 16),     S(u"CONV_Natureza", 1),
         S(u"CONV_Tipo", 1),           S(u"CONV_Modalidade", 1),      V(u"CONV_ParticFederal", 6),
         V(u"CONV_ParticEstadual", 6), V(u"CONV_ParticMunicipal", 6), V(u"CONV_ParticNaoGovernamental", 6),
         S(u"TMO_Codigo", 1),          D(u"CONV_DataAssinatura"),     Livre(u"CONV_DataVencimento", 10),
         S(u"CONV_Objetivo", 255),     D(u"CONV_DataPublicacao"),     S(u"CONV_TipoAditivoValor", 1),
         V(u"CONV_Valor", 17),         I(u"CONV_NumParcela"),         S(u"CONV_TipoPrestacaoContas", 2),
         S(u"CONV_NomeArqPDF", 21),    S(u"BCO_Codigo", 3),           Livre(u"AGN_Codigo", 10),
         Livre(u"CCBCO_Numero", 16),   S(u"CCBCO_Tipo", 1),           S(u"LEI_Numero", 10),
         S(u"CONV_Obra", 1),           S(u"CONV_AreaAplicacao", 2)},
};

// %1: the branch's order, %2: its own columns, %3: its further join and condition; %4: the
// account type's source.
constexpr auto kSqlConvenioRamo = R"(
SELECT DISTINCT CV.EMPRESA,
       %1 AS RAMO,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %2,
       CASE WHEN SUBSTRING(CV.TIPO FROM 1 FOR 1) IN ('1', '2', '3') THEN '2' ELSE '1' END AS CONV_TIPO,
       SUBSTRING(CV.MODALIDADE FROM 1 FOR 1) AS CONV_MODALIDADE,
       CV.TIPOFAVOREC,
       CV.TIPOCONC,
       CV.PARTICFAVOR,
       CV.PARTICCONC,
       '1' AS TMO_CODIGO,
       CASE WHEN CV.MODALIDADE <> '2' THEN CV.NUMPARCELA END AS CONV_NUMPARCELA,
       SUBSTRING(CV.TIPOPRES FROM 1 FOR 2) AS CONV_TIPOPRESTACAOCONTAS,
       B.BANCO AS BCO_CODIGO,
       B.AGENCIA AS AGN_CODIGO,
       G.AGENCIA_XML AS AGENCIA_XML,
       B.CONTAC AS CCBCO_NUMERO,
       %4 AS CCBCO_TIPO,
       CV.LEGISLACAONUM AS LEI_NUMERO,
       CASE WHEN CV.NUMOBRA IS NOT NULL THEN 'S' ELSE 'N' END AS CONV_OBRA,
       CV.FUNCAO AS CONV_AREAAPLICACAO
  FROM CADCONV CV
  LEFT JOIN DESCON B ON B.CONTA = CV.CONTA
  LEFT JOIN AGENCIA G ON G.AGENCIA = B.AGENCIA
  %3)";

// Principal branch: the agreement's own term as eleven zeros, "/" and its year, with nature '1'
// and no value-direction code.
constexpr auto kConvenioPrincipal = R"('00000000000/' || CV.ANO AS CONV_NUMADITIVO,
       '1' AS CONV_NATUREZA,
       CV.DATA AS CONV_DATAASSINATURA,
       CV.DTVENC AS CONV_DATAVENCIMENTO,
       SUBSTRING(CV.ESPECIF FROM 1 FOR 255) AS CONV_OBJETIVO,
       CV.DTPUB AS CONV_DATAPUBLICACAO,
       CAST(NULL AS VARCHAR(1)) AS CONV_TIPOADITIVOVALOR,
       CV.VALOR AS CONV_VALOR)";

// Amendment branch: %A stands for the two columns before the signature date and carries its own
// trailing comma, so the UNION ALL lines up. The direction is '1' for a positive value, '2' for a
// negative one and null at zero. A missing publication date falls back to the launch date.
constexpr auto kConvenioAditivos = R"(%A
       C.DTLAN AS CONV_DATAASSINATURA,
       C.DATAENCERRAMENTO AS CONV_DATAVENCIMENTO,
       SUBSTRING(C.DESCRICAO FROM 1 FOR 255) AS CONV_OBJETIVO,
       COALESCE(C.DTPUBL, C.DTLAN) AS CONV_DATAPUBLICACAO,
       CASE WHEN C.VALOR > 0 THEN '1' WHEN C.VALOR < 0 THEN '2' END AS CONV_TIPOADITIVOVALOR,
       C.VALOR AS CONV_VALOR)";

// One BETWEEN, so two day values.
constexpr auto kConvenioPrincipalCondicao = R"(WHERE CV.DATA BETWEEN ? AND ?)";
// One row per amendment launched in the month.
constexpr auto kConvenioAditivosCondicao = R"(JOIN CADCONVADITAMENTO C ON C.CONVENIO = CV.CONVENIO
 WHERE C.DTLAN BETWEEN ? AND ?)";

// The agreements first, then the amendments, each by number.
constexpr auto kSqlConvenioOrdem = R"(
 ORDER BY 2, 3, 4, 5, 7)";

// Logged when the stored law text has no "-".
const Checagem kConvenio00001{"CONVENIO.00001", u"Lei do Convênio", kSolucaoConvenios};

// The law reference of an agreement from LEGISLACAONUM (number, "-" and year; none when
// empty): the number's last five of nine digits, "/" and the four-digit year when the law is
// registered as the engine's law check reads it; empty when number or year is zero. A text
// without "-" has no year: it logs "CONVENIO.00001" and gives no reference.
QString leiDoConvenio(TdmArqs& e, const Fonte& f, const QString& numeroConvenio)
{
    QString lei = f("LEI_NUMERO");
    // An empty text becomes "0-0", which passes the dash test and reaches VerificaLEI with a zero
    // number and year.
    if (lei.trimmed().isEmpty())
        lei = QStringLiteral("0-0");
    // Only the first dash splits; everything after it is the year.
    const qsizetype traco = lei.indexOf(u'-');
    // Logs the agreement number with the raw text and writes no law.
    if (traco < 0) {
        logar(e, kConvenio00001,
              QStringLiteral("Lei do Convênio n.º ") + numeroConvenio + QStringLiteral(" sem o ano (") + lei +
                  QStringLiteral("): informe o número, \"-\" e o ano da Lei"));
        return {};
    }
    // Pads the number to nine digits and keeps positions five to nine: "123" becomes "000000123",
    // then "00123". A number longer than nine is not cut first, so "1234567890" gives "56789".
    const QString numero = lei.left(traco).trimmed().rightJustified(9, u'0').mid(4, 5);
    // Taken as it stands, untrimmed, so "123- 2020" passes " 2020".
    const QString ano = lei.mid(traco + 1);
    // The law reference is whatever VerificaLEI returns for the number, the year and the row's
    // company.
    return e.VerificaLEI(QStringLiteral("LEI"), numero, ano, f("EMPRESA"), QStringLiteral("23"), false);
}

// The share of government level `nivel` ("1" federal to "4" non-governmental): the
// beneficiary's when it is of that level, plus the grantor's when it is.
port::Decimal participacao(const Fonte& f, QChar nivel)
{
    // Starts from a default value, which is what is returned when neither party is of the level.
    port::Decimal parte;
    // Matches on the first character of the type, and a null share is skipped.
    if (f("TIPOFAVOREC").startsWith(nivel) && !f.nulo("PARTICFAVOR"))
        parte += f.decimal("PARTICFAVOR");
    // Parties of the same level add up. A municipal beneficiary with 20 and a municipal grantor
    // with 80 give 100 for level '3'.
    if (f("TIPOCONC").startsWith(nivel) && !f.nulo("PARTICCONC"))
        parte += f.decimal("PARTICCONC");
    return parte;
}

// Writes CONVENIO from its own two-branch query rather than consultaConvenio, since only the
// amendment branch carries %A.
void CONVENIO(TdmArqs& e)
{
    const auto consulta = [&e]() -> Consulta {
        // The same account-type SQL fills %4 in both branches.
        const QString tipoConta = sqlTipoContaBancaria(QStringLiteral("B"));
        // RAMO '1', so the ordering puts agreements before amendments.
        const QString principal = sql(kSqlConvenioRamo)
                                      .arg(QStringLiteral("1"), sql(kConvenioPrincipal),
                                           sql(kConvenioPrincipalCondicao), tipoConta);
        const QString aditivos =
            sql(kSqlConvenioRamo)
                .arg(QStringLiteral("2"), sql(kConvenioAditivos), sql(kConvenioAditivosCondicao), tipoConta);
        // In text order: the agreements' month, the amendment in force, the amendments' month.
        const TrechoSelect aditivo = e.PreparaSQL_CONV_NUMADITIVO();
        // One month's bounds, used twice.
        const std::vector<db::Value> dias = diasDoMes(e, 1);
        std::vector<db::Value> parametros = dias;
        parametros.insert(parametros.end(), aditivo.parametros.begin(), aditivo.parametros.end());
        parametros.insert(parametros.end(), dias.begin(), dias.end());
        // UNION ALL keeps every row of both branches, duplicates included. %A is replaced only
        // after the branches are joined.
        return {.sql =
                    QString(principal + QStringLiteral("\nUNION ALL\n") + aditivos + sql(kSqlConvenioOrdem))
                        .replace(QStringLiteral("%A"), aditivo.texto),
                .porEntidade = true,
                .parametros = std::move(parametros)};
    };
    // Read once and applied to both the agency and the account.
    const bool zeroAEsquerda = e.carga().CkZeroAEsquerdaNaContaBancaria;
    escrever(e, kConvenio, consulta, [&](const Fonte& f, Saida& s) {
        const QString tipoConta = tipoContaBancaria(f("CCBCO_TIPO"));
        const QString natureza = f("CONV_NATUREZA");
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(natureza, true);
        // Logs CONVENIO.00001 and yields an empty law when the text has no dash.
        const QString lei = leiDoConvenio(e, f, convenio.numero);
        // Natures 2, 5, 6, 7 or any other get an empty expiry.
        const bool comVencimento = natureza == u"1" || natureza == u"3" || natureza == u"4";
        const bool modalidadeDois = f("CONV_MODALIDADE") == u"2";
        s(u"CONV_Numero", convenio.numero);
        s(u"CONV_NumAditivo", convenio.numeroAditivo);
        s(u"CONV_Natureza", natureza);
        s(u"CONV_Tipo", f("CONV_TIPO"));
        s(u"CONV_Modalidade", f("CONV_MODALIDADE"));
        s(u"CONV_ParticFederal", participacao(f, u'1'));
        s(u"CONV_ParticEstadual", participacao(f, u'2'));
        s(u"CONV_ParticMunicipal", participacao(f, u'3'));
        s(u"CONV_ParticNaoGovernamental", participacao(f, u'4'));
        s(u"TMO_Codigo", f("TMO_CODIGO"));
        s(u"CONV_DataAssinatura", f.data("CONV_DATAASSINATURA"));
        s(u"CONV_DataVencimento",
          comVencimento ? Ret_MT(Formato::D, f.data("CONV_DATAVENCIMENTO"), 10) : QString());
        s(u"CONV_Objetivo", f("CONV_OBJETIVO"));
        s(u"CONV_DataPublicacao", f.data("CONV_DATAPUBLICACAO"));
        s(u"CONV_TipoAditivoValor", f("CONV_TIPOADITIVOVALOR"));
        s(u"CONV_Valor", f.decimal("CONV_VALOR"));
        // For modality 2 the instalment field is not set at all; the query also yields null for
        // it.
        if (!modalidadeDois)
            s(u"CONV_NumParcela", f("CONV_NUMPARCELA"));
        s(u"CONV_TipoPrestacaoContas", f("CONV_TIPOPRESTACAOCONTAS"));
        // Always empty.
        s(u"CONV_NomeArqPDF", QString());
        s(u"BCO_Codigo", f("BCO_CODIGO"));
        // The agency comes from the bank account, with its XML form and the leading-zero option.
        s(u"AGN_Codigo", agenciaBancaria(f("AGN_CODIGO"), f("AGENCIA_XML"), zeroAEsquerda));
        s(u"CCBCO_Numero", contaBancaria(f("CCBCO_NUMERO"), zeroAEsquerda));
        s(u"CCBCO_Tipo", tipoConta);
        s(u"LEI_Numero", lei);
        s(u"CONV_Obra", f("CONV_OBRA"));
        s(u"CONV_AreaAplicacao", f("CONV_AREAAPLICACAO"));
    });
}

// ---------------------------------------------------------------------------------------
// PARTICIPANTE_CONVENIO: the grantor and the beneficiary of each agreement signed or amended
// in the month.

constexpr Layout kParticipante{
    .nome = u"PARTICIPANTE_CONVENIO",
    .saida = u"CdsParticipante_Convenio",
    .campos = {S(u"CONV_Numero", 16), S(u"CONV_NumAditivo", 16), S(u"CG_Identificacao", 20),
               Livre(u"PCONV_PercParticip", 6), Livre(u"PCONV_ValorParticip", 17)},
};

// %1: the branch's order, %2: the participant's code column, %3: its share column. The value
// multiplies before it divides: the agreement's cents are never cut before the share applies.
constexpr auto kSqlParticipanteRamo = R"(
SELECT DISTINCT CV.EMPRESA,
       %1 AS RAMO,
       CV.CONVENIO,
       SUBSTRING(CV.MODALIDADE FROM 1 FOR 1) AS MODALIDADE,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %A
       DF.INSMF AS CG_IDENTIFICACAO,
       COALESCE(%3, 0) AS PCONV_PERCPARTICIP,
       CASE WHEN COALESCE(CV.VALOR, 0) <> 0 THEN CV.VALOR * COALESCE(%3, 0) / 100 ELSE 0 END AS PCONV_VALORPARTICIP
  FROM CADCONV CV
  JOIN DESFOR DF ON DF.CODIF = %2
 WHERE CV.DATA BETWEEN ? AND ?
    OR EXISTS(SELECT 1 FROM CADCONVADITAMENTO C WHERE C.CONVENIO = CV.CONVENIO AND C.DTLAN BETWEEN ? AND ?))";

// Writes two rows per agreement signed or amended in the month, grantor first, because the query
// orders by CONVENIO and then RAMO.
void PARTICIPANTE_CONVENIO(TdmArqs& e)
{
    const auto consulta = [&e]() {
        // Grantor: code column CODIF_CONC with share PARTICCONC.
        const QString concedente =
            sql(kSqlParticipanteRamo)
                .arg(QStringLiteral("1"), QStringLiteral("CV.CODIF_CONC"), QStringLiteral("CV.PARTICCONC"));
        // Beneficiary: CODIF with PARTICFAVOR.
        const QString favorecido =
            sql(kSqlParticipanteRamo)
                .arg(QStringLiteral("2"), QStringLiteral("CV.CODIF"), QStringLiteral("CV.PARTICFAVOR"));
        // Two branches with two BETWEEN conditions each (signature date and amendment launch), so
        // each branch takes the piece's values and four day bounds.
        return consultaConvenio(
            e, concedente + QStringLiteral("\nUNION ALL\n") + favorecido + QStringLiteral("\n ORDER BY 3, 2"),
            2, 2);
    };
    escrever(e, kParticipante, consulta, [&](const Fonte& f, Saida& s) {
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), true);
        // Modality 2 leaves the share and the value empty; otherwise both go through Ret_MT with
        // two decimals. A 12.5 share of a 1000.00 agreement gives a value of 125.00 from the
        // query.
        const bool modalidadeDois = f("MODALIDADE") == u"2";
        s(u"CONV_Numero", convenio.numero);
        s(u"CONV_NumAditivo", convenio.numeroAditivo);
        s(u"CG_Identificacao", identificacao);
        s(u"PCONV_PercParticip",
          modalidadeDois ? QString() : Ret_MT(Formato::V, f.decimal("PCONV_PERCPARTICIP"), 2));
        s(u"PCONV_ValorParticip",
          modalidadeDois ? QString() : Ret_MT(Formato::V, f.decimal("PCONV_VALORPARTICIP"), 2));
    });
}

// ---------------------------------------------------------------------------------------
// PARTICIPANTE_CONVENIO_CERTIDAO: every certificate of the grantor and of the beneficiary of
// each agreement signed in the month, whatever its date; neither checked nor de-duplicated.

constexpr Layout kParticipanteCertidao{
    .nome = u"PARTICIPANTE_CONVENIO_CERTIDAO",
    .saida = u"CdsPARTICIPANTE_CONVENIO_CERTIDAO",
    .campos = {S(u"CONV_Numero", 16), S(u"CONV_NumAditivo", 16), S(u"CG_Identificacao", 20),
               S(u"PCONVC_Numero", 25), S(u"TCERT_Codigo", 2), D(u"PCONVC_DataEmissao"),
               D(u"PCONVC_DataValidade")},
};

// %1: the branch's order, %2: the participant's code column.
constexpr auto kSqlParticipanteCertidaoRamo = R"(
SELECT CV.EMPRESA,
       %1 AS RAMO,
       CV.CONVENIO,
       D.CODIGO AS CERTIDAO,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %A
       C.INSMF AS CG_IDENTIFICACAO,
       D.DOCNUMCRC AS PCONVC_NUMERO,
       D.TIPOCERT_TCE AS TCERT_CODIGO,
       D.DATAEMICRC AS PCONVC_DATAEMISSAO,
       D.DATAFIM AS PCONVC_DATAVALIDADE
  FROM CADCONV CV
  JOIN DESFOR C ON C.CODIF = %2
  JOIN DESFORCRC D ON D.CODIF = %2
 WHERE CV.DATA BETWEEN ? AND ?)";

// Only agreements signed in the month are covered; amendments bring no certificates. A participant
// without certificates yields no row, since the certificate join is inner.
void PARTICIPANTE_CONVENIO_CERTIDAO(TdmArqs& e)
{
    const auto consulta = [&e]() {
        const QString concedente =
            sql(kSqlParticipanteCertidaoRamo).arg(QStringLiteral("1"), QStringLiteral("CV.CODIF_CONC"));
        const QString favorecido =
            sql(kSqlParticipanteCertidaoRamo).arg(QStringLiteral("2"), QStringLiteral("CV.CODIF"));
        // Two branches with the default single BETWEEN each. ORDER BY 3, 2, 4 lists each
        // agreement's grantor certificates before the beneficiary's, each by certificate code.
        return consultaConvenio(e,
                                concedente + QStringLiteral("\nUNION ALL\n") + favorecido +
                                    QStringLiteral("\n ORDER BY 3, 2, 4"),
                                2);
    };
    escrever(e, kParticipanteCertidao, consulta, [&](const Fonte& f, Saida& s) {
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), true);
        s(u"CONV_Numero", convenio.numero);
        s(u"CONV_NumAditivo", convenio.numeroAditivo);
        s(u"CG_Identificacao", identificacao);
        s(u"PCONVC_Numero", f("PCONVC_NUMERO"));
        s(u"TCERT_Codigo", f("TCERT_CODIGO"));
        s(u"PCONVC_DataEmissao", f.data("PCONVC_DATAEMISSAO"));
        s(u"PCONVC_DataValidade", f.data("PCONVC_DATAVALIDADE"));
    });
}

// ---------------------------------------------------------------------------------------
// PRESTACAO_CONTAS_CONVENIO: one record per document of an accountability of the month of an
// instalment of an agreement's commitment.

constexpr Layout kPrestacaoContas{
    .nome = u"PRESTACAO_CONTAS_CONVENIO",
    .saida = u"CdsPRESTACAO_CONTAS_CONVENIO",
    .campos = {S(u"CONV_Numero", 16), S(u"CONV_NumAditivo", 16), I(u"PCCONV_NumParcela"), D(u"PCCONV_Data"),
               S(u"PCCONV_OrigemRecurso", 1), Livre(u"PCCONV_NumProtocolo", 16),
               S(u"PCCONV_NumOficioEncamin", 16), D(u"PCCONV_DataOficioEncamin"), V(u"PCCONV_Valor", 17),
               S(u"PCCONV_Aprovada", 1), S(u"PCCONV_MotivoNaoAprovacao", 250), S(u"PCCONV_Providencias", 250),
               V(u"PCCONV_RendimentoAplicacao", 17)},
};

// One row per document of an accountability dated in the month. Several fields are constants:
// approved 'S', empty letter fields and a '0' yield. The origin is '3' when the document has none.
constexpr auto kSqlPrestacaoContas = R"(
SELECT CV.EMPRESA,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %A
       DS.NUMSUB AS PCCONV_NUMPARCELA,
       DPP.DTPRESTACAO AS PCCONV_DATA,
       COALESCE(DPPD.ORIGEM, '3') AS PCCONV_ORIGEMRECURSO,
       DPPD.DOCUM,
       '' AS PCCONV_NUMOFICIOENCAMIN,
       '' AS PCCONV_DATAOFICIOENCAMIN,
       DPPD.TOTAL AS PCCONV_VALOR,
       'S' AS PCCONV_APROVADA,
       '' AS PCCONV_MOTIVONAOAPROVACAO,
       '' AS PCCONV_PROVIDENCIAS,
       '0' AS PCCONV_RENDIMENTOAPLICACAO
  FROM CADCONV CV
  JOIN DESPES DP ON DP.CONVENIO = CV.CONVENIO
  JOIN DESSUB DS ON DS.PKEMP = DP.PKEMP
  JOIN DESPESPRESTACAO DPP ON DPP.PKEMP = DS.PKEMP AND DPP.NUMSUB = DS.NUMSUB
  JOIN DESPESPRESTACAODOC DPPD ON DPPD.PRESTACAO = DPP.PRESTACAO
 WHERE DPP.DTPRESTACAO BETWEEN ? AND ?
 ORDER BY CV.CONVENIO, DS.NUMSUB, DPP.PRESTACAO, DPPD.DOCUM)";

// Logged when the origin is empty; the row is still written.
const Checagem kPrestacao00001{
    "PRESTACAO_CONTAS_CONVENIO.00001", u"Origem do Recurso",
    u"Módulo Contas > Prestação de Contas > AUX/SUBVENÇÃO/CONTRIBUIÇÕES - CONCEDIDOS > Prestação de Contas "};

// A date text of the query when it holds a digit; otherwise none (the empty date).
QDate dataComDigito(const Fonte& f, const char* coluna)
{
    // Digits are extracted first, so an empty or non-numeric text gives a null date without
    // calling f.data.
    return somenteDigitos(f(coluna)).isEmpty() ? QDate() : f.data(coluna);
}

void PRESTACAO_CONTAS_CONVENIO(TdmArqs& e)
{
    // A single branch with one BETWEEN, so consultaConvenio's defaults fit.
    const auto consulta = [&e]() { return consultaConvenio(e, sql(kSqlPrestacaoContas)); };
    escrever(e, kPrestacaoContas, consulta, [&](const Fonte& f, Saida& s) {
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), true);
        if (f.vazio("PCCONV_ORIGEMRECURSO"))
            logar(e, kPrestacao00001,
                  QStringLiteral(
                      "Origem do Recurso do da Prestação do Convênio não pode ser vazia (Convênio n.º ") +
                      convenio.numero + QStringLiteral(")"));
        // Anything but "N" counts as approved. The query always gives 'S', so the motive and
        // providences are written empty.
        const bool aprovada = f("PCCONV_APROVADA") != u"N";
        s(u"CONV_Numero", convenio.numero);
        s(u"CONV_NumAditivo", convenio.numeroAditivo);
        s(u"PCCONV_NumParcela", f("PCCONV_NUMPARCELA"));
        s(u"PCCONV_Data", f.data("PCCONV_DATA"));
        s(u"PCCONV_OrigemRecurso", f("PCCONV_ORIGEMRECURSO"));
        // The document's digits padded to eleven, then "/" and the agreement's year. Document
        // "NF-45" of a 2023 agreement gives "00000000045/2023".
        s(u"PCCONV_NumProtocolo", core::STRZERO(somenteDigitos(f("DOCUM")), 11) + u'/' + f("ANOCONVENIO"));
        s(u"PCCONV_NumOficioEncamin", f("PCCONV_NUMOFICIOENCAMIN"));
        // The query gives '' here, so an empty date is written.
        s(u"PCCONV_DataOficioEncamin", dataComDigito(f, "PCCONV_DATAOFICIOENCAMIN"));
        s(u"PCCONV_Valor", f.decimal("PCCONV_VALOR"));
        s(u"PCCONV_Aprovada", f("PCCONV_APROVADA"));
        s(u"PCCONV_MotivoNaoAprovacao", aprovada ? QString() : f("PCCONV_MOTIVONAOAPROVACAO"));
        s(u"PCCONV_Providencias", aprovada ? QString() : f("PCCONV_PROVIDENCIAS"));
        // Written as the query's text '0'.
        s(u"PCCONV_RendimentoAplicacao", f("PCCONV_RENDIMENTOAPLICACAO"));
    });
}

// ---------------------------------------------------------------------------------------
// PUBLICACAO_CONVENIO: one record per agreement published in the month.

constexpr Layout kPublicacaoConvenio{
    .nome = u"PUBLICACAO_CONVENIO",
    .saida = u"CdsPublicacao_Convenio",
    .campos = {S(u"CONV_Numero", 16), S(u"CONV_NumAditivo", 16), D(u"PCONV_Data"), S(u"PCONV_Tipo", 1),
               S(u"PCONV_VeicComunicacao", 255)},
};

// Selected by publication date only; amendments are not covered.
constexpr auto kSqlPublicacaoConvenio = R"(
SELECT CV.EMPRESA,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %A
       CV.DTPUB AS PCONV_DATA
  FROM CADCONV CV
 WHERE CV.DTPUB BETWEEN ? AND ?
 ORDER BY CV.CONVENIO)";

void PUBLICACAO_CONVENIO(TdmArqs& e)
{
    const auto consulta = [&e]() { return consultaConvenio(e, sql(kSqlPublicacaoConvenio)); };
    escrever(e, kPublicacaoConvenio, consulta, [&](const Fonte& f, Saida& s) {
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), true);
        s(u"CONV_Numero", convenio.numero);
        s(u"CONV_NumAditivo", convenio.numeroAditivo);
        s(u"PCONV_Data", f.data("PCONV_DATA"));
        // A constant type '1'.
        s(u"PCONV_Tipo", QStringLiteral("1"));
        // A constant vehicle text; no source column is read.
        s(u"PCONV_VeicComunicacao", QStringLiteral("NÃO CONSTA"));
    });
}

// ---------------------------------------------------------------------------------------
// RESCISAO_CONVENIO: one record per agreement annulled in the month.

constexpr Layout kRescisaoConvenio{
    .nome = u"RESCISAO_CONVENIO",
    .saida = u"CdsRESCISAO_CONVENIO",
    .campos = {S(u"CONV_NUMERO", 16), S(u"CONV_NUMADITIVO", 16), D(u"RCONV_DATA"), S(u"RCONV_MOTIVO", 120),
               D(u"RCONV_DATAPUBLICACAO")},
};

// Selected by the annulment date falling in the month.
constexpr auto kSqlRescisaoConvenio = R"(
SELECT CV.EMPRESA,
       CV.NUMCONV AS CONV_NUMERO,
       CV.ANO AS ANOCONVENIO,
       %A
       CV.DATA_ANU AS RCONV_DATA,
       CV.MOTIVO_ANU AS RCONV_MOTIVO,
       CV.DATA_PUBL_ANU AS RCONV_DATAPUBLICACAO
  FROM CADCONV CV
 WHERE CV.DATA_ANU BETWEEN ? AND ?
 ORDER BY CV.CONVENIO)";

void RESCISAO_CONVENIO(TdmArqs& e)
{
    const auto consulta = [&e]() { return consultaConvenio(e, sql(kSqlRescisaoConvenio)); };
    escrever(e, kRescisaoConvenio, consulta, [&](const Fonte& f, Saida& s) {
        const NumeroComAditivo convenio = e.VerificaCONV_NumAditivo(f("CONV_NATUREZA"), true);
        // This layout's field names are upper-case, and the writer must name them exactly so.
        s(u"CONV_NUMERO", convenio.numero);
        s(u"CONV_NUMADITIVO", convenio.numeroAditivo);
        s(u"RCONV_DATA", f.data("RCONV_DATA"));
        s(u"RCONV_MOTIVO", f("RCONV_MOTIVO"));
        s(u"RCONV_DATAPUBLICACAO", f.data("RCONV_DATAPUBLICACAO"));
    });
}

// Maps each layout name to its writer.
const EntradaEscritor kEscritores[] = {
    {u"CONVENIO", &CONVENIO},
    {u"PARTICIPANTE_CONVENIO", &PARTICIPANTE_CONVENIO},
    {u"PARTICIPANTE_CONVENIO_CERTIDAO", &PARTICIPANTE_CONVENIO_CERTIDAO},
    {u"PRESTACAO_CONTAS_CONVENIO", &PRESTACAO_CONTAS_CONVENIO},
    {u"PUBLICACAO_CONVENIO", &PUBLICACAO_CONVENIO},
    {u"RESCISAO_CONVENIO", &RESCISAO_CONVENIO},
};

} // namespace

// Exposes the six agreement writers to the layout registry.
TabelaEscritores escritoresConvenios()
{
    return kEscritores;
}

} // namespace layouts
