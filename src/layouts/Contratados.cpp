// Layouts that complete the contract files: the contracted person of each contract and
// amendment, the contractor's certificates of regularity, the publications of contracts and
// amendments, the follow-up reports and the stoppages and rescissions. The publication and
// follow-up writers first export the month's documents of their contracts; their main
// queries read the stored names back.
#include <algorithm>

#include <QSet>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/ExportaDocumentos.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasContratos.h"
#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

namespace {

inline constexpr auto kSolucaoCertidao =
    u"Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores > Certidão de Registro Cadastral do Fornecedor";

// A source of the writers below: filtered on the entity, with the month's days.
Consulta consultaDoMes(TdmArqs& e, const QString& texto, int vezes)
{
    return {.sql = texto, .porEntidade = true, .parametros = diasDoMes(e, vezes)};
}

// The number a contract has in the contractor file: the court's own number CONTRATONUM padded
// to sixteen when the installation numbers contracts so ('D') and the contract has one,
// otherwise the code's number padded to eleven, "/20" and the code's two-digit year.
constexpr auto kSqlNumeroContrato = R"(CASE WHEN (SELECT FIRST 1 CADCLI.VUVAD_CONTRATO FROM CADCLI) = 'D'
                 AND CT.CONTRATONUM IS NOT NULL THEN LPAD(CT.CONTRATONUM, 16, '0')
            ELSE LPAD(SUBSTRING(CT.CODIGO FROM 1 FOR 4), 11, '0') || '/20' || SUBSTRING(CT.CODIGO FROM 6 FOR 2)
       END)";

// ---------------------------------------------------------------------------------------
// CONTRATADO: one record per contract signed in the month and per amendment registered in it.

constexpr Layout kContratado{
    .nome = u"CONTRATADO",
    .saida = u"CdsContratado",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), S(u"CG_Identificacao", 20)},
};

// %1: the contract number, %2: the branch's amendment number, %3: its source and condition.
constexpr auto kSqlContratadoRamo = R"(
SELECT DISTINCT CT.EMPRESA,
       %1 AS CONT_NUMERO,
       %2 AS CONT_NUMADITIVO,
       CT.TIPOCO AS CONT_TIPO,
       CT.CODIF,
       B.INSMF AS CG_IDENTIFICACAO
  FROM CONTRATOS CT
  JOIN DESFOR B ON B.CODIF = CT.CODIF
  %3)";

constexpr auto kContratadoContratos = R"(
 WHERE CT.DTASSI BETWEEN ? AND ?)";

constexpr auto kContratadoAditivos = R"(
  JOIN CONTRATOSADITAMENTO CAD ON CT.CODIGO = CAD.CONTRATO
 WHERE CAD.DATAINSC BETWEEN ? AND ?)";

// The amendment's own number: the court's CODTCE padded to sixteen under the court's
// numbering when it has one, otherwise the term's number padded to eleven, "/20" and the
// term's two-digit year.
constexpr auto kSqlNumeroAditivo = R"(CASE WHEN (SELECT FIRST 1 CADCLI.VUVAD_CONTRATO FROM CADCLI) = 'D'
                 AND CAD.CODTCE IS NOT NULL THEN LPAD(CAD.CODTCE, 16, '0')
            ELSE LPAD(SUBSTRING(CAD.TERMO FROM 1 FOR 5), 11, '0') || '/20' || SUBSTRING(CAD.TERMO FROM 7 FOR 2)
       END)";

const Checagem kContratado00001{"CONTRATADO.00001", u"Tipo do Contrato", kSolucaoContratos};
const Checagem kContratado00002{"CONTRATADO.00002", u"CPF/CNPJ", kSolucaoContratos};

void CONTRATADO(TdmArqs& e)
{
    const auto consulta = [&e]() -> Consulta {
        const QString numero = sql(kSqlNumeroContrato);
        const QString contratos =
            sql(kSqlContratadoRamo)
                .arg(numero, QStringLiteral("'00000000000/' || CT.ANO"), sql(kContratadoContratos));
        const QString aditivos =
            sql(kSqlContratadoRamo).arg(numero, sql(kSqlNumeroAditivo), sql(kContratadoAditivos));
        return consultaDoMes(
            e, contratos + QStringLiteral("\nUNION\n") + aditivos + QStringLiteral("\n ORDER BY 1, 2, 3"), 2);
    };
    escrever(e, kContratado, consulta, [&](const Fonte& f, Saida& s) {
        if (f.vazio("CONT_TIPO"))
            logar(e, kContratado00001,
                  QStringLiteral("Tipo do Contrato n.º ") + f("CONT_NUMERO") +
                      QStringLiteral(" não pode ser vazio"));
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        if (core::Empty(identificacao))
            logar(e, kContratado00002,
                  QStringLiteral("CPF/CNPJ do Contratado Contrato n.º ") + f("CONT_NUMERO") +
                      QStringLiteral(" não pode ser vazio"));
        s(u"CONT_Numero", f("CONT_NUMERO"));
        s(u"CONT_NumAditivo", f("CONT_NUMADITIVO"));
        mapearTipoContrato(e, s, f);
        s(u"CG_Identificacao", identificacao);
    });
}

// ---------------------------------------------------------------------------------------
// CONTRATADO_CERTIDAO: one record per certificate sent in the month of the contractor of a
// contract signed or amended in it; only the first of each key is written.

constexpr Layout kContratadoCertidao{
    .nome = u"CONTRATADO_CERTIDAO",
    .saida = u"CdsContratado_Certidao",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), S(u"CG_Identificacao", 20),
               S(u"CCERT_Numero", 25), S(u"TCERT_Codigo", 2), D(u"CCERT_DataEmissao"),
               D(u"CCERT_DataValidade")},
};

// %1: the branch's amendment columns, %2: its source and condition. The certificates sent in
// the month come first in the placeholders, then the branch's month.
constexpr auto kSqlCertidaoRamo = R"(
SELECT DISTINCT CT.EMPRESA,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       %1,
       CT.TIPOCO AS CONT_TIPO,
       CT.CODIF,
       B.INSMF AS CG_IDENTIFICACAO,
       D.DOCNUMCRC AS CCERT_NUMERO,
       D.TIPOCERT_TCE AS TCERT_CODIGO,
       D.DATAEMICRC AS CCERT_DATAEMISSAO,
       D.DATAFIM AS CCERT_DATAVALIDADE,
       D.CODIGO AS CERTIDAO
  FROM CONTRATOS CT
  JOIN DESFOR B ON B.CODIF = CT.CODIF
  JOIN DESFORCRC D ON D.CODIF = B.CODIF
  %2)";

constexpr auto kCertidaoContratoColunas = R"('00000000000/' || CT.ANO AS CONT_NUMADITIVO,
       '' AS ADITIVO_XML,
       '1' AS CONT_NATUREZA)";

constexpr auto kCertidaoAditivoColunas = R"(COALESCE(CAD.TERMO, '00000000000/' || CT.ANO) AS CONT_NUMADITIVO,
       COALESCE(CAD.CODTCE, '') AS ADITIVO_XML,
       SUBSTRING(CAD.TIPOHIST FROM 1 FOR 1) AS CONT_NATUREZA)";

constexpr auto kCertidaoContratoFonte = R"(
 WHERE D.DATA_TCE BETWEEN ? AND ?
   AND CT.DTASSI BETWEEN ? AND ?)";

constexpr auto kCertidaoAditivoFonte = R"(
  JOIN CONTRATOSADITAMENTO CAD ON CT.CODIGO = CAD.CONTRATO
 WHERE D.DATA_TCE BETWEEN ? AND ?
   AND CAD.DATAINSC BETWEEN ? AND ?)";

// By the first eight columns, then by the certificate as registered: the first of a
// repeated key is the one written.
constexpr auto kSqlCertidaoOrdem = R"(
 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15)";

const Checagem kCertidao00001{"CONTRATADO_CERTIDAO.00001", u"Certidão do Contratado", kSolucaoContratos};
const Checagem kCertidao00002{"CONTRATADO_CERTIDAO.00002", u"CPF/CNPJ", kSolucaoContratos};
const Checagem kCertidao00003{"CONTRATADO_CERTIDAO.00003", u"Certidão do Contratado", kSolucaoCertidao};
const Checagem kCertidao00004{"CONTRATADO_CERTIDAO.00004", u"Tipo do Contrato", kSolucaoContratos};
const Checagem kCertidao00005{"CONTRATADO_CERTIDAO.00005", u"Emissão da Certidão", kSolucaoCertidao};
const Checagem kCertidao00006{"CONTRATADO_CERTIDAO.00006", u"Validade do Contratado", kSolucaoCertidao};
const Checagem kCertidao00007{"CONTRATADO_CERTIDAO.00007", u"Data de Validade", kSolucaoCertidao};
const Checagem kCertidao00008{"CONTRATADO_CERTIDAO.00008", u"Número do Documento", kSolucaoCertidao, u"A"};

QString entreAspas(const QString& texto)
{
    return u'"' + texto + u'"';
}

void CONTRATADO_CERTIDAO(TdmArqs& e)
{
    const auto consulta = [&e]() -> Consulta {
        const QString contratos =
            sql(kSqlCertidaoRamo).arg(sql(kCertidaoContratoColunas), sql(kCertidaoContratoFonte));
        const QString aditivos =
            sql(kSqlCertidaoRamo).arg(sql(kCertidaoAditivoColunas), sql(kCertidaoAditivoFonte));
        return consultaDoMes(
            e, contratos + QStringLiteral("\nUNION ALL\n") + aditivos + sql(kSqlCertidaoOrdem), 4);
    };
    // The keys written so far: the file keeps the order of the rows appended.
    QSet<QString> chaves;
    escrever(e, kContratadoCertidao, consulta, [&](const Fonte& f, Saida& s) {
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(f("CONT_NATUREZA"), true);
        const QString fornecedor = QStringLiteral(" (Código: ") + f("CODIF") + QStringLiteral(")");
        const QDate emissao = f.data("CCERT_DATAEMISSAO");
        const QDate validade = f.data("CCERT_DATAVALIDADE");
        if (f.vazio("CCERT_NUMERO"))
            logar(e, kCertidao00001,
                  QStringLiteral("O Código da Certidão do Contratado") + fornecedor +
                      QStringLiteral(" não pode ser vazio"));
        if (core::Empty(identificacao))
            logar(e, kCertidao00002,
                  QStringLiteral("CPF/CNPJ do Contratado") + fornecedor +
                      QStringLiteral(" não pode ser vazio"));
        if (f.vazio("TCERT_CODIGO"))
            logar(e, kCertidao00003,
                  QStringLiteral("Tipo de Certidão do Contratado") + fornecedor +
                      QStringLiteral(" não pode ser vazio"));
        if (f.vazio("CONT_TIPO"))
            logar(e, kCertidao00004,
                  QStringLiteral("Tipo do Contrato n.º ") + contrato.numero +
                      QStringLiteral(" não pode ser vazio"));
        if (!emissao.isValid())
            logar(e, kCertidao00005,
                  QStringLiteral("Data da Emissão da Certidão do Contratado") + fornecedor +
                      QStringLiteral(" não pode ser vazio"));
        if (!validade.isValid())
            logar(e, kCertidao00006,
                  QStringLiteral("Data de Validade do Contratado") + fornecedor +
                      QStringLiteral(" não pode ser vazio"));
        // Both as dates: a date the register holds is never compared as text.
        if (emissao.isValid() && validade.isValid() && validade < emissao)
            logar(e, kCertidao00007,
                  QStringLiteral("A Data de Validade ") + entreAspas(validade.toString(u"dd/MM/yyyy")) +
                      QStringLiteral(" não pode ser Menor qua a Data de Emissão ") +
                      entreAspas(emissao.toString(u"dd/MM/yyyy")) + QStringLiteral(" do Contratado") +
                      fornecedor);

        int tipo = 0;
        const QString tipoNaChave =
            tipoContratoInteiro(f("CONT_TIPO"), tipo) ? QString::number(tipo) : f("CONT_TIPO").trimmed();
        const QString chave = contrato.numero.left(16) + u'\x1f' + contrato.numeroAditivo.left(16) + u'\x1f' +
                              tipoNaChave + u'\x1f' + identificacao.left(20) + u'\x1f' +
                              f("CCERT_NUMERO").left(25);
        if (chaves.contains(chave)) {
            logar(e, kCertidao00008,
                  QStringLiteral("Número do Documento ") + entreAspas(f("CCERT_NUMERO")) +
                      QStringLiteral(" duplicado para o CNPJ ") + entreAspas(identificacao) +
                      QStringLiteral(
                          ". Observação: O registro foi considerado somente os Numeros, portanto procure "
                          "o Código parecido com o citado ignorando letras e outros caracteres. "
                          "(Contratado: ") +
                      f("CODIF") + QStringLiteral(")"));
            return;
        }
        chaves.insert(chave);
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        mapearTipoContrato(e, s, f);
        s(u"CG_Identificacao", identificacao);
        s(u"CCERT_Numero", f("CCERT_NUMERO"));
        s(u"TCERT_Codigo", f("TCERT_CODIGO"));
        s(u"CCERT_DataEmissao", emissao);
        s(u"CCERT_DataValidade", validade);
    });
}

// The nature the contract-number routine takes for a document: "2" for an amendment's
// (a term whose first five characters are neither empty nor "00000"), "1" for the contract's.
QString naturezaDoDocumento(const Fonte& f)
{
    const QString termo = f("CONT_NUMADITIVO").left(5);
    return termo.trimmed().isEmpty() || termo == u"00000" ? QStringLiteral("1") : QStringLiteral("2");
}

// ---------------------------------------------------------------------------------------
// PUBLICACAO_CONTRATO: one record per publication document of the month of a contract or of
// an amendment.

constexpr Layout kPublicacaoContrato{
    .nome = u"PUBLICACAO_CONTRATO",
    .saida = u"CdsPublicacao_Contrato",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), D(u"PCONT_Data"),
               S(u"PCONT_Tipo", 1), S(u"PCONT_VeicComunicacao", 255), S(u"PCONT_NomeArqPDF", 22)},
};

// The publication vehicles of the register (CONTRATOS_PUBLICACOES.VEICPUB) as the court names
// them; any other code, or none, names no vehicle.
struct Veiculo {
    const char16_t* codigo;
    const char16_t* nome;
};
constexpr Veiculo kVeiculos[] = {
    {u"1", u"DOU"},
    {u"2", u"Jornal de Grande Circulação Nacional"},
    {u"3", u"Outros sites"},
    {u"4", u"Jornal de Grande Circulação Regional/Municipal"},
    {u"5", u"DOE"},
    {u"6", u"Site da Administração Direta na Internet"},
    {u"7", u"DOM"},
    {u"8", u"Quadro ou mural de acesso público"},
    {u"9", u"DJE (Diário da Justiça Eletrônico)"},
};

QString veiculoDePublicacao(const QString& codigo)
{
    for (const Veiculo& v : kVeiculos) {
        if (codigo == QStringView(v.codigo))
            return QString::fromUtf16(v.nome);
    }
    return {};
}

// The publication's kind by the document model's court code: "3" for 5 and 6, "2" for 7, "1"
// for the others.
QString tipoDePublicacao(const QString& modelo)
{
    if (modelo == u"5" || modelo == u"6")
        return QStringLiteral("3");
    if (modelo == u"7")
        return QStringLiteral("2");
    return QStringLiteral("1");
}

// The court's model codes of the publication documents.
constexpr auto kModelosPublicacao = "C.CODIGO_TCE IN ('4', '5', '6', '7')";

// %1: the branch's amendment columns, %2: its further joins, %3: its condition on the term, %4:
// the publication models.
constexpr auto kSqlPublicacaoRamo = R"(
SELECT A.EMPRESA,
       A.CONTRATONUM AS CONTRATO_XML,
       A.CODIGO AS CONT_NUMERO,
       A.ANO AS CONT_ANO,
       A.TIPOCO AS CONT_TIPO,
       %1,
       B.DATADOC AS PCONT_DATAPUBL,
       B.NOME_ARQDIGITAL_TCE AS PCONT_NOMEARQPDF,
       C.CODIGO_TCE AS MODELO,
       P.VEICPUB,
       B.ID_DOC
  FROM CONTRATOS A
  JOIN DOCUMENTOS_RTF B ON B.CHAVE = A.CODIGO
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
  %2
 WHERE %3
   AND %4
   AND B.DATADOC BETWEEN ? AND ?)";

constexpr auto kPublicacaoContratoColunas = R"('' AS CONT_NUMADITIVO,
       '' AS ADITIVO_XML)";
constexpr auto kPublicacaoContratoJuncao =
    R"(LEFT JOIN CONTRATOS_PUBLICACOES P ON P.CONTRATO = B.CHAVE AND P.TERMO IS NULL AND P.TIPO = 'C')";

constexpr auto kPublicacaoAditivoColunas = R"(D.TERMO AS CONT_NUMADITIVO,
       D.CODTCE AS ADITIVO_XML)";
constexpr auto kPublicacaoAditivoJuncao =
    R"(JOIN CONTRATOSADITAMENTO D ON D.CONTRATO = B.CHAVE AND D.TERMO = B.TERMO
  LEFT JOIN CONTRATOS_PUBLICACOES P ON P.CONTRATO = B.CHAVE AND P.TERMO = D.TERMO AND P.TIPO = 'A')";

void PUBLICACAO_CONTRATO(TdmArqs& e)
{
    Escrita w(e, kPublicacaoContrato);
    if (!w.selecionada())
        return;
    const TrechoSelect documentosDoMes = condicaoMesDaCarga(e, QStringLiteral("B.DATADOC"));
    (void)exportarDocumentos(e, u"PUBLICACAO_CONTRATO",
                             consultaDocumentos(e, QString(),
                                                QString::fromLatin1(kModelosPublicacao) +
                                                    QStringLiteral(" AND ") + documentosDoMes.texto,
                                                documentosDoMes.parametros));
    const QString contratos =
        sql(kSqlPublicacaoRamo)
            .arg(sql(kPublicacaoContratoColunas), sql(kPublicacaoContratoJuncao),
                 QStringLiteral("B.TERMO IS NULL"), QString::fromLatin1(kModelosPublicacao));
    const QString aditivos =
        sql(kSqlPublicacaoRamo)
            .arg(sql(kPublicacaoAditivoColunas), sql(kPublicacaoAditivoJuncao),
                 QStringLiteral("B.TERMO IS NOT NULL"), QString::fromLatin1(kModelosPublicacao));
    w.SQL(consultaDoMes(e,
                        contratos + QStringLiteral("\nUNION ALL\n") + aditivos +
                            QStringLiteral("\n ORDER BY 1, 2, 3, 6, 12"),
                        2));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(naturezaDoDocumento(f), true);
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        mapearTipoContrato(e, s, f);
        s(u"PCONT_Data", f.data("PCONT_DATAPUBL"));
        s(u"PCONT_Tipo", tipoDePublicacao(f("MODELO")));
        s(u"PCONT_VeicComunicacao", veiculoDePublicacao(f("VEICPUB").trimmed()));
        s(u"PCONT_NomeArqPDF", f("PCONT_NOMEARQPDF"));
    });
}

// ---------------------------------------------------------------------------------------
// CONTRATO_ACOMPANHAMENTO: one record per follow-up report of the month of a contract of the
// types the court follows up.

constexpr Layout kContratoAcompanhamento{
    .nome = u"CONTRATO_ACOMPANHAMENTO",
    .saida = u"CdsCONTRATO_ACOMPANHAMENTO",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), D(u"CONTAC_DataRelatorio"),
               S(u"CONTAC_NomeArqPDF", 23)},
};

// The contract types whose follow-up reports are listed; the reports of the others are
// exported all the same.
constexpr int kTiposAcompanhados[] = {2, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 21};

bool tipoAcompanhado(int tipo)
{
    return std::find(std::begin(kTiposAcompanhados), std::end(kTiposAcompanhados), tipo) !=
           std::end(kTiposAcompanhados);
}

constexpr auto kSqlAcompanhamento = R"(
SELECT A.EMPRESA,
       A.CONTRATONUM AS CONTRATO_XML,
       A.CODIGO AS CONT_NUMERO,
       A.ANO AS CONT_ANO,
       A.TIPOCO AS CONT_TIPO,
       D.TERMO AS CONT_NUMADITIVO,
       D.CODTCE AS ADITIVO_XML,
       B.DATADOC AS CONTAC_DATARELATORIO,
       B.NOME_ARQDIGITAL_TCE AS CONTAC_NOMEARQPDF
  FROM CONTRATOS A
  JOIN DOCUMENTOS_RTF B ON B.CHAVE = A.CODIGO
  JOIN MODELO_RTF C ON C.CODIGO = B.TIPO
  LEFT JOIN CONTRATOSADITAMENTO D ON D.CONTRATO = B.CHAVE AND D.TERMO = B.TERMO
 WHERE C.CODIGO_TCE = '3'
   AND B.DATADOC BETWEEN ? AND ?
 ORDER BY A.CODIGO, B.ID_DOC)";

void CONTRATO_ACOMPANHAMENTO(TdmArqs& e)
{
    Escrita w(e, kContratoAcompanhamento);
    if (!w.selecionada())
        return;
    const TrechoSelect documentosDoMes = condicaoMesDaCarga(e, QStringLiteral("B.DATADOC"));
    (void)exportarDocumentos(
        e, u"CONTRATO_ACOMPANHAMENTO",
        consultaDocumentos(e, QString(), QStringLiteral("C.CODIGO_TCE = '3' AND ") + documentosDoMes.texto,
                           documentosDoMes.parametros));
    w.SQL(consultaDoMes(e, sql(kSqlAcompanhamento), 1));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // The type is read here, not cast in the query: a type that is no number is logged and
        // its report left out, without stopping the run.
        int tipo = 0;
        if (!tipoContratoValido(e, f) || !tipoContratoInteiro(f("CONT_TIPO"), tipo) || !tipoAcompanhado(tipo))
            return;
        const NumeroComAditivo contrato = e.VerificaCONT_NumAditivo(naturezaDoDocumento(f), true);
        s(u"CONT_Numero", contrato.numero);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        s(u"CONT_Tipo", f("CONT_TIPO"));
        s(u"CONTAC_DataRelatorio", f.data("CONTAC_DATARELATORIO"));
        s(u"CONTAC_NomeArqPDF", f("CONTAC_NOMEARQPDF"));
    });
}

// ---------------------------------------------------------------------------------------
// PARALISACAO_RESCISAO_CONTRATO: one record per contract annulled in the month.

constexpr Layout kParalisacaoRescisao{
    .nome = u"PARALISACAO_RESCISAO_CONTRATO",
    .saida = u"CdsPARALISACAO_RESCISAO_CONTRATO",
    .campos = {S(u"CONT_Numero", 16), S(u"CONT_NumAditivo", 16), I(u"CONT_Tipo"), D(u"PRCONT_Data"),
               S(u"PRCONT_Tipo", 1), S(u"PRCONT_Motivo", 120), Livre(u"PRCONT_Prazo", 10)},
};

constexpr auto kSqlParalisacaoRescisao = R"(
SELECT DISTINCT CT.EMPRESA,
       SUBSTRING(CT.CODIGO FROM 1 FOR 4) AS CONTRATO,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       '00000000000/' || CT.ANO AS CONT_NUMADITIVO,
       '' AS ADITIVO_XML,
       CT.TIPOCO AS CONT_TIPO,
       CT.DTANULA AS PRCONT_DATA,
       SUBSTRING(CT.MOTIANU FROM 1 FOR 120) AS PRCONT_MOTIVO,
       CASE WHEN CT.TIPOANU IN ('1', '2') THEN '2' ELSE '1' END AS PRCONT_TIPO,
       CT.DTPUBANU AS PRCONT_PRAZO
  FROM CONTRATOS CT
 WHERE CT.DTANULA BETWEEN ? AND ?
 ORDER BY 4)";

inline constexpr auto kSolucaoAnulacao =
    u"Módulo Contas > Cadastros Auxiliares > 12 - Contratos > Botão Anula";
const Checagem kParalisacao00001{"PARALISACAO_RESCISAO_CONTRATO.00001", u"Data de Anulação",
                                 kSolucaoAnulacao};
const Checagem kParalisacao00002{"PARALISACAO_RESCISAO_CONTRATO.00002", u"Prazo do Contrato",
                                 kSolucaoAnulacao};
const Checagem kParalisacao00003{"PARALISACAO_RESCISAO_CONTRATO.00003", u"Motivo de Rescisão",
                                 kSolucaoAnulacao};

void PARALISACAO_RESCISAO_CONTRATO(TdmArqs& e)
{
    const auto consulta = [&e]() { return consultaDoMes(e, sql(kSqlParalisacaoRescisao), 1); };
    escrever(e, kParalisacaoRescisao, consulta, [&](const Fonte& f, Saida& s) {
        // The contract as the contract file numbers it, under either numbering setting: the
        // routine's own number of a contract's first term (which logs nothing).
        const QString numero = e.VerificaCONT_NumAditivo(QStringLiteral("1"), false).numero;
        const QString contrato = QStringLiteral(" (Contrato: ") + numero + QStringLiteral(")");
        const QDate data = f.data("PRCONT_DATA");
        if (!data.isValid())
            logar(e, kParalisacao00001,
                  QStringLiteral("Data de Anulação do Contrato não pode ser vazia") + contrato);
        const bool paralisacao = core::STRZERO(f("PRCONT_TIPO"), 2) == u"01";
        if (paralisacao && f.nulo("PRCONT_PRAZO"))
            logar(e, kParalisacao00002, QStringLiteral("Prazo do Contrato não pode ser vazia") + contrato);
        if (f.vazio("PRCONT_MOTIVO"))
            logar(e, kParalisacao00003,
                  QStringLiteral("Motivo de Rescisão/Paralisação do Contrato não pode ser vazio") + contrato);
        s(u"CONT_Numero", numero);
        s(u"CONT_NumAditivo", f("CONT_NUMADITIVO"));
        mapearTipoContrato(e, s, f);
        s(u"PRCONT_Data", data);
        s(u"PRCONT_Tipo", f("PRCONT_TIPO"));
        s(u"PRCONT_Motivo", f("PRCONT_MOTIVO"));
        s(u"PRCONT_Prazo", paralisacao ? Ret_MT(Formato::D, f.data("PRCONT_PRAZO"), 10) : QString());
    });
}

const EntradaEscritor kEscritores[] = {
    {u"CONTRATADO", &CONTRATADO},
    {u"CONTRATADO_CERTIDAO", &CONTRATADO_CERTIDAO},
    {u"PUBLICACAO_CONTRATO", &PUBLICACAO_CONTRATO},
    {u"CONTRATO_ACOMPANHAMENTO", &CONTRATO_ACOMPANHAMENTO},
    {u"PARALISACAO_RESCISAO_CONTRATO", &PARALISACAO_RESCISAO_CONTRATO},
};

} // namespace

TabelaEscritores escritoresContratados()
{
    return kEscritores;
}

} // namespace layouts
