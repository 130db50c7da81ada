// Advance and per-diem layouts: the month's advances to servants with the law that allows
// them, their returns, the travel tickets bought with them, the per diems paid and annulled,
// and the request that opens the process of each advance or per diem.
#include <QDate>

#include "controls/TaxIdRules.h"
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// The month's condition over `coluna` in place of {MES} in the SQL text, with the shared
// pieces in place of their names: {TIPO_ADTO} the advance type of commitment B,
// {ELEMENTO_DIARIA} the per-diem elements of allocation C, {ELEMENTO_DIARIA_EMPENHO} those
// of commitment D's own element, {CATEC_DIARIA} the per-diem classification of commitment D.
Consulta consultaDoMes(TdmArqs& e, const char* texto, const QString& coluna)
{
    // The month's condition comes as text with its own parameters, which end up as the query's
    // parameters.
    const TrechoSelect mes = condicaoMesDaCarga(e, coluna);
    QString t = sql(texto);
    // The closing brace keeps {ELEMENTO_DIARIA} from matching inside {ELEMENTO_DIARIA_EMPENHO}. A
    // text without one of these names is left unchanged by that replace.
    t.replace(QStringLiteral("{MES}"), mes.texto)
        .replace(QStringLiteral("{TIPO_ADTO}"), sqlTipoAdiantamento(QStringLiteral("B")))
        .replace(QStringLiteral("{ELEMENTO_DIARIA}"), sqlElementoDeDiaria(QStringLiteral("C")))
        .replace(QStringLiteral("{ELEMENTO_DIARIA_EMPENHO}"), sqlElementoDeDiaria(QStringLiteral("D")))
        .replace(QStringLiteral("{CATEC_DIARIA}"),
                 QStringLiteral("((D.CATEC LIKE '%3.3.90.14%') OR (D.CATEC LIKE '%3.3.90.36.46%'))"));
    // Each text passed here uses {MES} once, so the month's parameters are given once.
    return {.sql = t, .porEntidade = true, .parametros = mes.parametros};
}

// A log row's problem text that names a commitment.
QString doEmpenho(const char16_t* texto, const QString& numero, const char16_t* fim = u")")
{
    // For example, kMatriculaVazia, number "123" and the default end give the sentence closed by
    // "123)".
    return QString::fromUtf16(texto) + numero + QString::fromUtf16(fim);
}

constexpr auto kSolucaoMatricula =
    u"Módulo Contas > Cadastros Auxiliares > Fornecedores > Aba Outras Opções > Matrícula";
// Shared by the advance, return and request checks, each followed by the commitment number.
constexpr auto kMatriculaVazia = u"Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º ";

// ---------------------------------------------------------------------------------------
// ADIANTAMENTO: one record per advance commitment of the month.

constexpr Layout kAdiantamento{
    .nome = u"ADIANTAMENTO",
    .saida = u"CdsAdiantamento",
    .campos = {Livre(u"SOLIC_NumProcesso", 16), S(u"PESS_Matricula", 10), S(u"ADTO_Tipo", 1), D(u"ADTO_Data"),
               Livre(u"ADTO_DataLimite", 10), V(u"ADTO_Valor", 17), S(u"ADTO_Objetivo", 120),
               S(u"LEI_Numero", 10), S(u"DECR_Numero", 10), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3),
               S(u"EMP_Numero", 11)},
};

// The laws of advances by publication (ties by the register's order). The law of an advance
// is the first law of nature 09 published by the commitment's date, whatever its entity: the
// first of this list when it was published by then, else none. Read once per run.
constexpr auto kSqlLeisAdiantamento = R"(
SELECT FIRST 1 T.LEI_NUMERO, T.LEI_ANO, T.LEI_DATAPUBLICACAO
  FROM VUVAD_LEI T
 WHERE T.NATUREZA = '09-Adiantamento'
   AND T.LEI_DATAPUBLICACAO IS NOT NULL
 ORDER BY T.LEI_DATAPUBLICACAO, T.CODIGO)";

// Advance commitments (TPEM "AD") of the month, leaving out those whose allocation is a per-diem
// element.
constexpr auto kSqlAdiantamento = R"(
SELECT C.EMPRESA,
       B.NEMPG AS SOLIC_NUMPROCESSO,
       B.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMP,
       SUBSTRING(E.MATRICULA FROM 1 FOR 10) AS PESS_MATRICULA,
       {TIPO_ADTO} AS ADTO_TIPO,
       B.DATAE AS ADTO_DATA,
       B.VADEM AS ADTO_VALOR,
       SUBSTRING(B.PRODU FROM 1 FOR 120) AS ADTO_OBJETIVO,
       C.ORGAO AS ORG_CODIGO,
       C.UNIDADE AS UNOR_CODIGO
  FROM DESPES B
  JOIN DESDIS C ON C.FICHA = B.FICHA
  LEFT JOIN DESFOR E ON E.CODIF = B.CODIF
 WHERE B.TPEM = 'AD'
   AND {MES}
   AND NOT {ELEMENTO_DIARIA}
 ORDER BY B.DATAE, B.NEMPG, B.PKEMP)";

// Both advance checks share the code "ADIANTAMENTO" and are told apart by their title.
const Checagem kAdiantamentoHistorico{"ADIANTAMENTO", u"Histórico do Empenho",
                                      u"Módulo Contas > Despesa > 1 - Empenho"};
const Checagem kAdiantamentoMatricula{"ADIANTAMENTO", u"Matrícula do Servidor", kSolucaoMatricula};

void mapearAdiantamento(TdmArqs& e, Saida& s, const Fonte& f, const QString& lei)
{
    const OpcoesDaCarga& c = e.carga();
    // The process number and the commitment number are both built from NEMPG and the commitment's
    // year.
    s(u"SOLIC_NumProcesso", numeroProcesso(f("SOLIC_NUMPROCESSO"), f("ANOEMP")));
    s(u"PESS_Matricula", matriculaServidor(f("PESS_MATRICULA")));
    s(u"ADTO_Tipo", f("ADTO_TIPO"));
    s(u"ADTO_Data", f.data("ADTO_DATA"));
    // The limit date is the same for every record of the run. It is built from the run's month and
    // year, with the day from core::PegaDia.
    s(u"ADTO_DataLimite", core::PegaDia(c.Mes, c.Ano) + u'/' + c.Mes + u'/' + c.Ano);
    s(u"ADTO_Valor", f.decimal("ADTO_VALOR"));
    s(u"ADTO_Objetivo", f("ADTO_OBJETIVO"));
    s(u"LEI_Numero", lei);
    // The decree number is always written empty.
    s(u"DECR_Numero", QString());
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), c.CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMP")));
}

void ADIANTAMENTO(TdmArqs& e)
{
    Escrita w(e, kAdiantamento);
    if (!w.selecionada())
        return;
    // FIRST 1 leaves at most the earliest published law of nature 09, read once for all advances.
    const data::ClientDataSet leis = e.consultar(sql(kSqlLeisAdiantamento));
    // With no such law the date is invalid, so no advance gets a law number from it.
    const QDate publicacao =
        leis.isEmpty() ? QDate() : leis.value(QStringLiteral("LEI_DATAPUBLICACAO")).toDate();
    w.SQL(consultaDoMes(e, kSqlAdiantamento, QStringLiteral("B.DATAE")));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString numero = f("SOLIC_NUMPROCESSO");
        if (f.vazio("ADTO_OBJETIVO"))
            logar(e, kAdiantamentoHistorico,
                  doEmpenho(u"Histórico do Empenho não pode ser vazia (Empenho n.º ", numero));
        if (f.vazio("PESS_MATRICULA"))
            logar(e, kAdiantamentoMatricula, doEmpenho(kMatriculaVazia, numero));
        // The law counts only when it was published on or before the advance's date.
        const bool comLei = publicacao.isValid() && publicacao <= f.data("ADTO_DATA");
        // VerificaLEI receives the law's number and year, or empty texts, together with the row's
        // entity and nature "09". What it returns is written as LEI_Numero.
        const QString lei = e.VerificaLEI(
            QStringLiteral("LEI"), comLei ? leis.value(QStringLiteral("LEI_NUMERO")).toString() : QString(),
            comLei ? leis.value(QStringLiteral("LEI_ANO")).toString() : QString(), f("EMPRESA"),
            QStringLiteral("09"), true);
        mapearAdiantamento(e, s, f, lei);
    });
}

// ---------------------------------------------------------------------------------------
// DEVOLUCAO_ADIANTAMENTO: one record per return entry of the month, under the process of the
// advance it returns (whether or not that advance has accountability items).

constexpr Layout kDevolucaoAdiantamento{
    .nome = u"DEVOLUCAO_ADIANTAMENTO",
    .saida = u"CdsDevolucao_Adiantamento",
    .campos = {Livre(u"SOLIC_NumProcesso", 16), S(u"PESS_Matricula", 10), S(u"ADTO_Tipo", 1),
               D(u"DVADTO_Data"), S(u"DVADTO_TipoDocumento", 1), S(u"DVADTO_NumDocumento", 10),
               V(u"DVADTO_Valor", 17)},
};

// A return entry ("DA") joins the advance it returns through PKEMPA. The process number and year
// come from that advance, and a negative value is written positive.
constexpr auto kSqlDevolucaoAdiantamento = R"(
SELECT D.EMPRESA,
       C.NEMPG AS SOLIC_NUMPROCESSO,
       EXTRACT(YEAR FROM C.DATAE) AS ANOEMP,
       SUBSTRING(E.MATRICULA FROM 1 FOR 10) AS PESS_MATRICULA,
       {TIPO_ADTO} AS ADTO_TIPO,
       B.DATAE AS DVADTO_DATA,
       '2' AS DVADTO_TIPODOCUMENTO,
       B.NEMPG AS DVADTO_NUMDOCUMENTO,
       CASE WHEN B.VADEM < 0 THEN B.VADEM * -1 ELSE B.VADEM END AS DVADTO_VALOR
  FROM DESPES B
  JOIN DESPES C ON C.PKEMP = B.PKEMPA
  JOIN DESDIS D ON D.FICHA = B.FICHA
  LEFT JOIN DESFOR E ON E.CODIF = B.CODIF
 WHERE B.TPEM = 'DA'
   AND {MES}
 ORDER BY B.DATAE, B.NEMPG, B.PKEMP)";

const Checagem kDevolucaoAdiantamento00001{"DEVOLUCAO_ADIANTAMENTO.00001", u"Matrícula do Servidor",
                                           kSolucaoMatricula};

// The query is built in a callback handed to escrever, with the mapping given per row.
void DEVOLUCAO_ADIANTAMENTO(TdmArqs& e)
{
    escrever(
        e, kDevolucaoAdiantamento,
        [&] { return consultaDoMes(e, kSqlDevolucaoAdiantamento, QStringLiteral("B.DATAE")); },
        [&](const Fonte& f, Saida& s) {
            if (f.vazio("PESS_MATRICULA"))
                logar(e, kDevolucaoAdiantamento00001, doEmpenho(kMatriculaVazia, f("SOLIC_NUMPROCESSO")));
            s(u"SOLIC_NumProcesso", numeroProcesso(f("SOLIC_NUMPROCESSO"), f("ANOEMP")));
            s(u"PESS_Matricula", matriculaServidor(f("PESS_MATRICULA")));
            s(u"ADTO_Tipo", f("ADTO_TIPO"));
            s(u"DVADTO_Data", f.data("DVADTO_DATA"));
            s(u"DVADTO_TipoDocumento", f("DVADTO_TIPODOCUMENTO"));
            s(u"DVADTO_NumDocumento", f("DVADTO_NUMDOCUMENTO"));
            s(u"DVADTO_Valor", f.decimal("DVADTO_VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// BILHETE_PASSAGEM: one record per travel ticket of an advance accounted for in the month.

constexpr Layout kBilhetePassagem{
    .nome = u"BILHETE_PASSAGEM",
    .saida = u"CdsBILHETE_PASSAGEM",
    .campos = {Livre(u"SOLIC_NumProcesso", 16),
               S(u"BILH_IdentificBeneficiado", 20),
               Inteiro(u"BILH_IdentificTipo"),
               S(u"BILH_TipoTransporte", 1),
               D(u"BILH_DataEmissao"),
               S(u"BILH_Numero", 15),
               S(u"BILH_Origem", 50),
               D(u"BILH_DataSaida"),
               S(u"BILH_Destino", 50),
               D(u"BILH_DataChegada"),
               S(u"BILH_Motivo", 120),
               S(u"CG_Identificacao", 20),
               S(u"ORG_Codigo", 2),
               // The court's field holds three characters, but a ticket's unit was always cut to two.
               {.nome = u"UNOR_Codigo", .formato = Formato::S, .largura = 3, .tamanho = 2},
               S(u"EMP_Numero", 11)},
};

// Tickets of advances whose accountability date falls in the month. CPF and registration fall back
// on the beneficiary supplier's own.
constexpr auto kSqlBilhetePassagem = R"(
SELECT C.EMPRESA,
       B.NEMPG AS NUMEMP,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMP,
       D.TIPO_PESSOA AS IDENTIFIC_TIPO_PESSOA,
       COALESCE(D.INSMF, E.INSMF) AS IDENTIFIC_CPF,
       COALESCE(D.MATRICULA, E.MATRICULA) AS IDENTIFIC_MATRICULA,
       D.TIPO_TRANSPORTE AS IDENTIFIC_TIPO_TRANSPORTE,
       D.DATA_EMISSAO,
       D.NUMERO,
       D.ORIGEM,
       D.DATA_SAIDA,
       D.DESTINO,
       D.DATA_CHEGADA,
       D.MOTIVO,
       D.CNPJ_BILHETE,
       C.ORGAO AS ORG_CODIGO,
       C.UNIDADE AS UNOR_CODIGO
  FROM DESPESADBIL D
  JOIN DESPESAD A ON A.PKEMP = D.PKEMP AND A.NUMSUB = D.NUMSUB
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS C ON C.FICHA = B.FICHA
  LEFT JOIN DESFOR E ON E.CODIF = D.BENEFICIADO_CODIF
 WHERE B.TPEM = 'AD'
   AND {MES}
 ORDER BY A.DTPRESTACAO, B.NEMPG, D.PKEMP, D.NUMSUB, D.ITEM)";

void BILHETE_PASSAGEM(TdmArqs& e)
{
    escrever(
        e, kBilhetePassagem,
        [&] { return consultaDoMes(e, kSqlBilhetePassagem, QStringLiteral("A.DTPRESTACAO")); },
        [&](const Fonte& f, Saida& s) {
            const QString tipo = f("IDENTIFIC_TIPO_PESSOA");
            s(u"SOLIC_NumProcesso", numeroProcesso(f("NUMEMP"), f("ANOEMP")));
            // A type "1" beneficiary is identified by registration padded to ten. Any other type
            // uses the CPF as it is.
            s(u"BILH_IdentificBeneficiado",
              tipo == u"1" ? core::STRZERO(f("IDENTIFIC_MATRICULA"), 10) : f("IDENTIFIC_CPF"));
            campoInteiro(e, s, u"BILH_IdentificTipo", Ret_MT(u"S", tipo, 1));
            s(u"BILH_TipoTransporte", f("IDENTIFIC_TIPO_TRANSPORTE"));
            s(u"BILH_DataEmissao", f.data("DATA_EMISSAO"));
            s(u"BILH_Numero", f("NUMERO"));
            s(u"BILH_Origem", f("ORIGEM"));
            s(u"BILH_DataSaida", f.data("DATA_SAIDA"));
            s(u"BILH_Destino", f("DESTINO"));
            s(u"BILH_DataChegada", f.data("DATA_CHEGADA"));
            s(u"BILH_Motivo", f("MOTIVO"));
            s(u"CG_Identificacao", f("CNPJ_BILHETE"));
            s(u"ORG_Codigo", f("ORG_CODIGO"));
            s(u"UNOR_Codigo", f("UNOR_CODIGO"));
            s(u"EMP_Numero", numeroEmpenho(f("NUMEMP"), f("ANOEMP")));
        });
}

// ---------------------------------------------------------------------------------------
// DIARIA: one record per per-diem detail whose own liquidation falls in the month, after a
// warning for each per-diem liquidation of the month without detail.

constexpr Layout kDiaria{
    .nome = u"DIARIA",
    .saida = u"CdsDiaria",
    .campos = {Livre(u"SOLIC_NumProcesso", 16), S(u"DIAR_IdentificBeneficiado", 20),
               Inteiro(u"DIAR_IdentificTipo"), D(u"DIAR_DataSaida"), D(u"DIAR_DataRetorno"),
               V(u"DIAR_Valor", 17), V(u"DIAR_QtdeDiaria", 6, 1), S(u"CFPESSD_TipoDiaria", 1),
               S(u"CFPESSD_NaturezaDiaria", 2), S(u"CFPESS_Codigo", 7), D(u"CFPESSD_DataDocumentoDiaria"),
               S(u"CFPESSUG_Codigo", 10), S(u"DIAR_CidadeOrigem", 50), S(u"DIAR_Destino", 50),
               S(u"DIAR_Objetivo", 120), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11),
               D(u"DIAR_DataLiquidacao")},
};

// The month's liquidations of per-diem commitments without any detail.
constexpr auto kSqlDiariaSemDetalhe = R"(
SELECT C.EMPRESA,
       D.NEMPG AS EMP_NUMERO
  FROM VIEWLIQ X
  JOIN DESPES D ON D.PKEMP = X.PKEMP
  JOIN DESDIS C ON C.FICHA = D.FICHA
  LEFT JOIN TCMCE_DIARIA M ON M.PKEMP = X.PKEMP AND M.NUMSUB = X.NUMSUB
 WHERE {MES}
   AND {ELEMENTO_DIARIA_EMPENHO}
   AND M.PKEMP IS NULL
 ORDER BY X.DATAE, D.NEMPG, X.PKEMP, X.NUMSUB)";

// Each detail with its own liquidation (commitment and liquidation number), so that a
// commitment liquidated twice in the month gives each detail once.
constexpr auto kSqlDiaria = R"(
SELECT B.EMPRESA,
       D.NEMPG AS SOLIC_NUMPROCESSO,
       D.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM A.DT_SAIDA) AS ANOEMPENHO,
       A.TIPO_IDENTIF AS DIAR_IDENTIFICTIPO,
       A.CPF,
       A.MATRICULA,
       A.DT_SAIDA AS DIAR_DATASAIDA,
       A.DT_RETORNO AS DIAR_DATARETORNO,
       A.VLR_TOTAL AS DIAR_VALOR,
       A.QTDE_DIARIA AS DIAR_QTDEDIARIA,
       SUBSTRING(A.TIPO_DIARIA FROM 1 FOR 1) AS CFPESSD_TIPODIARIA,
       SUBSTRING(A.NATUREZA_DIARIA FROM 1 FOR 2) AS CFPESSD_NATUREZADIARIA,
       A.CARGO_CODIGO AS CFPESS_CODIGO,
       A.DT_DOCUMENTO AS CFPESSD_DATADOCUMENTODIARIA,
       A.CARGO_LEI AS CFPESSUG_CODIGO,
       (SELECT FIRST 1 K.CID FROM CADCLI K) AS CIDADEORIGEM,
       A.DESTINO AS DIAR_DESTINO,
       A.OBJETIVO AS DIAR_OBJETIVO,
       B.ORGAO AS ORG_CODIGO,
       B.UNIDADE AS UNOR_CODIGO,
       L.DATAE AS DT_LIQUIDACAO
  FROM TCMCE_DIARIA A
  JOIN VIEWLIQ L ON L.PKEMP = A.PKEMP AND L.NUMSUB = A.NUMSUB
  LEFT JOIN DESPES D ON D.PKEMP = A.PKEMP
  LEFT JOIN DESDIS B ON B.FICHA = D.FICHA
 WHERE {MES}
   AND {CATEC_DIARIA}
   AND L.VADEM > 0
   AND A.VLR_TOTAL > 0
 ORDER BY L.DATAE, D.NEMPG, A.PKEMP, A.NUMSUB, A.ITEM)";

constexpr auto kSolucaoDiaria = u"Módulo Contas > Liquidação > Diárias";
// The per-diem liquidation without detail is logged as a warning ("A") and writes no record.
const Checagem kDiaria00001{"DIARIA.00001", u"Diária", kSolucaoDiaria, u"A"};
const Checagem kDiaria00002{"DIARIA.00002", u"Identificação do Funcionário", kSolucaoDiaria};
const Checagem kDiaria00003{"DIARIA.00003", u"Matrícula do Funcionário", kSolucaoDiaria};
const Checagem kDiaria00004{"DIARIA.00004", u"Conteúdo do Campo", kSolucaoDiaria};
const Checagem kDiaria00005{"DIARIA.00005", u"Conteúdo do Campo", kSolucaoDiaria};
// The position check and the check of the dates' order share their code.
const Checagem kDiaria00006{"DIARIA.00006", u"Conteúdo do Campo", kSolucaoDiaria};
// Logged when the return date is missing. Order is then not compared.
const Checagem kDiaria00007{"DIARIA.00007", u"Conteúdo do Campo", kSolucaoDiaria};
// Logged when the departure date is missing.
const Checagem kDiaria00008{"DIARIA.00008", u"Conteúdo do Campo", kSolucaoDiaria};

// The beneficiary of a detail: a servant by registration (padded to ten), falling back on
// the CPF (type 2) when the registration has no digits; anyone else by formatted CPF.
struct Beneficiado {
    // Can differ from the row's type: a servant without registration digits is turned into "2".
    QString tipo;
    QString identificacao;
};

// Registration "A-123" gives type "1" and "0000000123". An empty registration gives the formatted
// CPF with type "2". A type other than "1" or "2" keeps its type with an empty identification.
Beneficiado beneficiadoDaDiaria(const QString& tipo, const QString& cpf, const QString& matricula)
{
    Beneficiado b{.tipo = tipo, .identificacao = {}};
    if (tipo == u"1") {
        b.identificacao = core::OnlyDigit(matricula);
        if (b.identificacao.isEmpty()) {
            b.identificacao = core::MascaraCnpjCpfCei(cpf);
            b.tipo = QStringLiteral("2");
        }
    } else if (tipo == u"2") {
        b.identificacao = core::MascaraCnpjCpfCei(cpf);
    }
    // Padding applies only when the type stayed "1", so a CPF that replaced a registration is
    // never padded.
    if (b.tipo == u"1" && !b.identificacao.isEmpty())
        b.identificacao = core::STRZERO(b.identificacao, 10);
    return b;
}

// The position code as the court's table writes it: six digits as "dddd.dd", any other
// length as its digits.
QString codigoCargo(const QString& codigo)
{
    // "123456" gives "1234.56". "12.345" has five digits and gives "12345".
    const QString digitos = core::OnlyDigit(codigo);
    return digitos.size() == 6 ? digitos.left(4) + u'.' + digitos.right(2) : digitos;
}

// Builds the court's message: the field name in quotes, the value in quotes inside parentheses,
// then the ending.
QString campoObrigatorio(const char16_t* campo, const QString& valor, const char16_t* fim)
{
    return QStringLiteral("O conteúdo do campo \"") + QString::fromUtf16(campo) + QStringLiteral("\" (\"") +
           valor + QStringLiteral("\") ") + QString::fromUtf16(fim);
}

QString textoData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Each failed check is only logged, and the record is still written.
void checarDiaria(TdmArqs& e, const Fonte& f, const Beneficiado& b, const QString& cargo)
{
    const QString numero = f("SOLIC_NUMPROCESSO");
    // A missing identification type is logged instead of a missing identification, never both.
    if (core::Empty(f("DIAR_IDENTIFICTIPO")))
        logar(e, kDiaria00002,
              QStringLiteral("Tipo de Identificação do Funcionário não pode ser vazio (Nº Empenho: ") +
                  numero + QStringLiteral(" - CPF: ") + f("CPF") +
                  QStringLiteral(
                      "). Alguns campos deste xml necessitam desta informação para serem preenchidos."));
    else if (core::Empty(b.identificacao))
        logar(e, kDiaria00003,
              QStringLiteral("A Matrícula ou CPF do Funcionário não pode ser vazio (CPF: ") + f("CPF") +
                  QStringLiteral(") Nº Empenho: ") + numero);
    if (f.vazio("DIAR_OBJETIVO"))
        logar(e, kDiaria00004,
              campoObrigatorio(u"DIAR_Objetivo", {},
                               u"é obrigatório e deve estar preenchido com um valor válido, Nº Empenho: ") +
                  numero);
    // The position checks apply only to servants, after the fallback to CPF has been decided.
    if (b.tipo == u"1") {
        if (cargo.isEmpty())
            logar(e, kDiaria00005,
                  campoObrigatorio(u"Codigo do Cargo", {},
                                   u"é obrigatório quando a diária for concedida a servidor (Nº Empenho: ") +
                      numero);
        else if (!e.CdsVer3.findRecord({QStringLiteral("CFPESS_CODIGO")}, {db::Value(cargo)}).has_value())
            logar(e, kDiaria00006,
                  campoObrigatorio(u"Codigo do Cargo", f("CFPESS_CODIGO"),
                                   u"não é um valor válido. Nº Empenho: ") +
                      numero);
    }
    const QDate saida = f.data("DIAR_DATASAIDA");
    const QDate retorno = f.data("DIAR_DATARETORNO");
    if (!retorno.isValid())
        logar(e, kDiaria00007, QStringLiteral("O conteúdo do campo Data de Retorno \"\" está em branco!\""));
    if (!saida.isValid())
        logar(e, kDiaria00008, QStringLiteral("O conteúdo do campo Data de Saída \"\" está em branco!\""));
    // The order is compared only when both dates exist.
    if (saida.isValid() && retorno.isValid() && retorno < saida)
        logar(e, kDiaria00006,
              QStringLiteral("O conteúdo do campo Data de Retorno \"") + textoData(retorno) +
                  QStringLiteral("\" não pode ser menor que o conteúdo do campo Data de Saida \"") +
                  textoData(saida) + QStringLiteral("\" - Nº Empenho: ") + numero);
}

void mapearDiaria(TdmArqs& e, Saida& s, const Fonte& f, const Beneficiado& b, const QString& cargo)
{
    const bool servidor = b.tipo == u"1";
    s(u"SOLIC_NumProcesso", numeroProcesso(f("SOLIC_NUMPROCESSO"), f("ANOEMPENHO")));
    s(u"DIAR_IdentificBeneficiado", b.identificacao);
    campoInteiro(e, s, u"DIAR_IdentificTipo", Ret_MT(u"I", b.tipo, 0));
    s(u"DIAR_DataSaida", f.data("DIAR_DATASAIDA"));
    s(u"DIAR_DataRetorno", f.data("DIAR_DATARETORNO"));
    s(u"DIAR_Valor", f.decimal("DIAR_VALOR"));
    s(u"DIAR_QtdeDiaria", f.decimal("DIAR_QTDEDIARIA"));
    // Position, type, nature and document fields are written only for a servant. Others leave them
    // unset.
    if (servidor) {
        s(u"CFPESSD_TipoDiaria", f("CFPESSD_TIPODIARIA"));
        s(u"CFPESSD_NaturezaDiaria", f("CFPESSD_NATUREZADIARIA"));
        s(u"CFPESS_Codigo", cargo);
        s(u"CFPESSD_DataDocumentoDiaria", f.data("CFPESSD_DATADOCUMENTODIARIA"));
        s(u"CFPESSUG_Codigo", core::OnlyDigit(f("CFPESSUG_CODIGO")));
    }
    s(u"DIAR_CidadeOrigem", f("CIDADEORIGEM"));
    s(u"DIAR_Destino", f("DIAR_DESTINO"));
    s(u"DIAR_Objetivo", f("DIAR_OBJETIVO"));
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
    s(u"EMP_Numero", numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO")));
    s(u"DIAR_DataLiquidacao", f.data("DT_LIQUIDACAO"));
}

// Warns for each per-diem liquidation without detail first, then queries again and writes the
// details. The court's positions table is loaded before the rows are checked.
void DIARIA(TdmArqs& e)
{
    Escrita w(e, kDiaria);
    if (!w.selecionada())
        return;
    w.SQL(consultaDoMes(e, kSqlDiariaSemDetalhe, QStringLiteral("X.DATAE")));
    // This pass only logs, and its Saida is not used.
    w.percorrerLinhas([&](const Fonte& f, Saida&) {
        logar(e, kDiaria00001,
              QStringLiteral("Informações da Diária não informados para o Empenho: ") + f("EMP_NUMERO"));
    });
    w.SQL(consultaDoMes(e, kSqlDiaria, QStringLiteral("L.DATAE")));
    // Must be loaded before the rows, because checarDiaria looks up each servant's position code
    // in CdsVer3.
    e.ArqAplic(QStringLiteral("CARGO_FUNCAO_PESSOAL"), e.CdsVer3);
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const Beneficiado b = beneficiadoDaDiaria(f("DIAR_IDENTIFICTIPO"), f("CPF"), f("MATRICULA"));
        const QString cargo = codigoCargo(f("CFPESS_CODIGO"));
        checarDiaria(e, f, b, cargo);
        mapearDiaria(e, s, f, b, cargo);
    });
}

// ---------------------------------------------------------------------------------------
// ANULACAO_ESTORNO_DIARIA: one record per annulled per diem of the month.

constexpr Layout kAnulacaoEstornoDiaria{
    .nome = u"ANULACAO_ESTORNO_DIARIA",
    .saida = u"CdsANULACAO_ESTORNO_DIARIA",
    .campos = {Livre(u"SOLIC_NumProcesso", 16), S(u"DIAR_IdentificBeneficiado", 20), D(u"AEDIAR_Data"),
               V(u"AEDIAR_Valor", 17), S(u"AEDIAR_Motivo", 120)},
};

// Annulments are details with a negative total whose commitment has a non-zero annulled value in
// the month. CPF is preferred over registration.
constexpr auto kSqlAnulacaoEstornoDiaria = R"(
SELECT B.EMPRESA,
       D.NEMPG AS SOLIC_NUMPROCESSO,
       EXTRACT(YEAR FROM D.DATAE) AS ANOEMPENHO,
       COALESCE(A.CPF, A.MATRICULA) AS DIAR_IDENTIFICBENEFICIADO,
       D.DATAE AS AEDIAR_DATA,
       D.ANULA AS AEDIAR_VALOR,
       A.MOTIVO AS AEDIAR_MOTIVO
  FROM TCMCE_DIARIA A
  LEFT JOIN DESPES D ON D.PKEMP = A.PKEMP
  LEFT JOIN DESDIS B ON B.FICHA = D.FICHA
 WHERE A.VLR_TOTAL < 0
   AND {MES}
   AND D.ANULA <> 0
   AND {CATEC_DIARIA}
 ORDER BY D.DATAE, D.NEMPG, A.PKEMP, A.NUMSUB, A.ITEM)";

constexpr auto kSolucaoAnulacaoDiaria = u"Módulo Contas > Despesas > Liquidação > Diária ";
const Checagem kAnulacaoEstornoDiaria00001{"ANULACAO_ESTORNO_DIARIA.00001", u"CPF do Beneficiado",
                                           kSolucaoAnulacaoDiaria};
const Checagem kAnulacaoEstornoDiaria00002{"ANULACAO_ESTORNO_DIARIA.00002", u"CPF do Beneficiado",
                                           kSolucaoAnulacaoDiaria};
const Checagem kAnulacaoEstornoDiaria00003{"ANULACAO_ESTORNO_DIARIA.00003", u"CNPJ do Beneficiado",
                                           kSolucaoAnulacaoDiaria};
const Checagem kAnulacaoEstornoDiaria00004{"ANULACAO_ESTORNO_DIARIA.00004", u"Identificação do Beneficiado",
                                           kSolucaoAnulacaoDiaria};

// Tells the kind of identification apart by its formatted length. Fourteen characters is a CPF
// with dots and dash, eighteen a CNPJ with its separators, and anything else is logged as invalid.
void checarBeneficiadoAnulado(TdmArqs& e, const QString& identificacao, const QString& numero)
{
    const QString empenho = QStringLiteral("da Liquidação (Empenho N.º: ") + numero;
    if (core::Empty(identificacao))
        logar(e, kAnulacaoEstornoDiaria00001,
              QStringLiteral("CPF do Beneficiado ") + empenho + QStringLiteral(" não pode ser vazio"));
    else if (identificacao.size() == 14) {
        if (!controls::cpfValid(identificacao))
            logar(e, kAnulacaoEstornoDiaria00002,
                  QStringLiteral("CPF do Beneficiado ") + empenho + QStringLiteral(" Inválido"));
    } else if (identificacao.size() == 18) {
        if (!controls::cnpjValid(identificacao))
            logar(e, kAnulacaoEstornoDiaria00003,
                  QStringLiteral("CNPJ do Beneficiado ") + empenho + QStringLiteral(" Inválido"));
    } else
        logar(e, kAnulacaoEstornoDiaria00004,
              QStringLiteral("Identificação do Beneficiado ") + empenho + QStringLiteral(" Inválido"));
}

void ANULACAO_ESTORNO_DIARIA(TdmArqs& e)
{
    escrever(
        e, kAnulacaoEstornoDiaria,
        [&] { return consultaDoMes(e, kSqlAnulacaoEstornoDiaria, QStringLiteral("D.DATAE")); },
        [&](const Fonte& f, Saida& s) {
            // A registration, used when no CPF exists, rarely has either length and then falls
            // into the invalid case.
            const QString identificacao = core::MascaraCnpjCpfCei(f("DIAR_IDENTIFICBENEFICIADO"));
            checarBeneficiadoAnulado(e, identificacao, f("SOLIC_NUMPROCESSO"));
            s(u"SOLIC_NumProcesso", numeroProcesso(f("SOLIC_NUMPROCESSO"), f("ANOEMPENHO")));
            s(u"DIAR_IdentificBeneficiado", identificacao);
            s(u"AEDIAR_Data", f.data("AEDIAR_DATA"));
            s(u"AEDIAR_Valor", f.decimal("AEDIAR_VALOR"));
            s(u"AEDIAR_Motivo", f("AEDIAR_MOTIVO"));
        });
}

// ---------------------------------------------------------------------------------------
// SOLICITACAO: one record per advance (type 2) and per commitment of a per-diem element
// (type 1) of the month.

constexpr Layout kSolicitacao{
    .nome = u"SOLICITACAO",
    .saida = u"CdsSolicitacao",
    .campos = {S(u"SOLIC_NumProcesso", 16), Inteiro(u"SOLIC_Tipo"), D(u"SOLIC_DataProcesso"),
               S(u"PESS_Matricula", 10), S(u"SOLIC_Descricao", 255), S(u"VEIC_Identificacao", 30)},
};

// One branch: %1 the run month over B.DATAE, %2 the branch's type and %3 its condition.
constexpr auto kSqlSolicitacaoRamo = R"(
SELECT C.EMPRESA,
       B.NEMPG AS SOLIC_NUMPROCESSO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMP,
       '%2' AS SOLIC_TIPO,
       B.DATAE AS SOLIC_DATAPROCESSO,
       SUBSTRING(D.MATRICULA FROM 1 FOR 10) AS PESS_MATRICULA,
       SUBSTRING(B.PRODU FROM 1 FOR 255) AS SOLIC_DESCRICAO,
       ' ' AS VEIC_IDENTIFICACAO,
       B.CODIF
  FROM DESPES B
  JOIN DESDIS C ON C.FICHA = B.FICHA
  LEFT JOIN DESFOR D ON D.CODIF = B.CODIF
 WHERE %1
   AND %3)";

const Checagem kSolicitacao00001{
    "SOLICITACAO.00001", u"Matrícula do Fornecedor",
    u"Módulo Contas > Cadastros Auxiliares > Fornecedores > Aba Outras Opções > Matricula"};
const Checagem kSolicitacao00002{"SOLICITACAO.00002", u"Descrição da Solicitação",
                                 u"Módulo Contas > Empenhos"};

// Joins two branches: advances outside per-diem elements as type 2, and any commitment of a
// per-diem element as type 1. The month's text appears in each branch, so its parameters are added
// twice.
Consulta consultaSolicitacao(TdmArqs& e)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("B.DATAE"));
    const QString diaria = sqlElementoDeDiaria(QStringLiteral("C"));
    const QString ramo = sql(kSqlSolicitacaoRamo);
    // The UNION ALL keeps duplicates. ORDER BY 4 DESC puts type 2 first, then sorts by date and
    // number.
    Consulta c{
        .sql = ramo.arg(mes.texto, QStringLiteral("2"), QStringLiteral("B.TPEM = 'AD' AND NOT ") + diaria) +
               QStringLiteral("\n UNION ALL") + ramo.arg(mes.texto, QStringLiteral("1"), diaria) +
               QStringLiteral("\n ORDER BY 4 DESC, 5, 2"),
        .porEntidade = true,
        .parametros = mes.parametros};
    // The second copy matches the month condition of the type 1 branch, which follows the first in
    // the text.
    c.parametros.insert(c.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    return c;
}

void SOLICITACAO(TdmArqs& e)
{
    escrever(
        e, kSolicitacao, [&] { return consultaSolicitacao(e); },
        [&](const Fonte& f, Saida& s) {
            const QString numero = f("SOLIC_NUMPROCESSO");
            if (f.vazio("PESS_MATRICULA"))
                logar(e, kSolicitacao00001, doEmpenho(kMatriculaVazia, numero, u") Forn: ") + f("CODIF"));
            if (f.vazio("SOLIC_DESCRICAO"))
                logar(e, kSolicitacao00002,
                      doEmpenho(u"Descrição da Solicitação não pode ser vazia (Empenho n.º ", numero));
            s(u"SOLIC_NumProcesso", numeroProcesso(numero, f("ANOEMP")));
            campoInteiro(e, s, u"SOLIC_Tipo", Ret_MT(u"S", f("SOLIC_TIPO"), 1));
            s(u"SOLIC_DataProcesso", f.data("SOLIC_DATAPROCESSO"));
            s(u"PESS_Matricula", matriculaServidor(f("PESS_MATRICULA")));
            s(u"SOLIC_Descricao", f("SOLIC_DESCRICAO"));
            s(u"VEIC_Identificacao", f("VEIC_IDENTIFICACAO"));
        });
}

// Maps each layout name to its writer, in the order listed.
constexpr EntradaEscritor kEscritores[] = {
    {u"ADIANTAMENTO", &ADIANTAMENTO},
    {u"DEVOLUCAO_ADIANTAMENTO", &DEVOLUCAO_ADIANTAMENTO},
    {u"BILHETE_PASSAGEM", &BILHETE_PASSAGEM},
    {u"DIARIA", &DIARIA},
    {u"ANULACAO_ESTORNO_DIARIA", &ANULACAO_ESTORNO_DIARIA},
    {u"SOLICITACAO", &SOLICITACAO},
};

} // namespace

// Returns this file's writers for registration.
TabelaEscritores escritoresAdiantamentos()
{
    return kEscritores;
}

} // namespace layouts
