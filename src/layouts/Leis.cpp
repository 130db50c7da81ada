// Law layouts: the laws of the program's law register, with the digital copy of each law
// exported beside the files, and which law alters which.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/ExportaAnexos.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// Laws registered in January (planning load) or in the run's month (monthly load) of the
// exercise year; %1 is the month condition.
constexpr auto kCondicaoPlanejamento = "EXTRACT(MONTH FROM A.DATACADASTRO) = '01'";
constexpr auto kCondicaoMensal = "EXTRACT(MONTH FROM A.DATACADASTRO) = ?";

std::vector<db::Value> parametrosDoMes(const TdmArqs& e)
{
    return e.carga().cargaMensal() ? std::vector<db::Value>{db::Value(e.carga().Mes)}
                                   : std::vector<db::Value>{};
}

QString condicaoDoMes(const TdmArqs& e)
{
    return QString::fromLatin1(e.carga().cargaMensal() ? kCondicaoMensal : kCondicaoPlanejamento);
}

// ---------------------------------------------------------------------------------------
// LEI: one record per law (entity, number and year) registered in the period.

constexpr Layout kLei{
    .nome = u"LEI",
    .saida = u"CdsLei",
    .campos = {S(u"LEI_Numero", 10), S(u"LEI_EsferaOrigem", 1), I(u"LEI_Natureza"), D(u"LEI_DataAprovacao"),
               S(u"LEI_Altera", 1), S(u"LEI_NomeArqPDF", 20), D(u"LEI_DataPublicacao"),
               S(u"LEI_VeicComunicacao", 255)},
};

constexpr auto kSqlNaturezaDuplicada = R"(
SELECT A.NATUREZA AS LEI_NATUREZA, COUNT(A.NATUREZA) AS Registros
  FROM VUVAD_LEI A
 WHERE %1
   AND EXTRACT(YEAR FROM A.DATACADASTRO) = (SELECT CADCLI.MEXER FROM CADCLI)
 GROUP BY A.NATUREZA
Having Count(A.NATUREZA) > 1)";

// A law registered twice is written once, with the attributes of its first registration.
// The year may be missing: such a law is still written (without a copy to export), so the
// registration is found by a null-safe comparison and joined on the left.
constexpr auto kSqlLei = R"(
WITH TABAUX AS (
  SELECT DISTINCT A.EMPRESA, A.LEI_NUMERO, A.LEI_ANO
    FROM VUVAD_LEI A
   WHERE %1
     AND EXTRACT(YEAR FROM A.DATACADASTRO) = (SELECT CADCLI.MEXER FROM CADCLI))
SELECT T.EMPRESA,
       T.LEI_NUMERO,
       T.LEI_ANO AS ANOLEI,
       SUBSTRING(L.ESFERA FROM 1 FOR 1) AS LEI_ESFERAORIGEM,
       SUBSTRING(LPAD(L.NATUREZA, 2) FROM 1 FOR 2) AS LEI_NATUREZA,
       L.DATAAPROVACAO AS LEI_DATAAPROVACAO,
       L.LEI_ALTERA,
       L.LEI_DATAPUBLICACAO,
       L.LEI_VEICCOMUNICACAO,
       L.NOME_ARQDIGITAL_TCE,
       L.ARQDIGITAL
  FROM TABAUX T
  LEFT JOIN VUVAD_LEI L ON L.CODIGO = (SELECT MIN(X.CODIGO) FROM VUVAD_LEI X
                                        WHERE X.EMPRESA IS NOT DISTINCT FROM T.EMPRESA
                                          AND X.LEI_NUMERO IS NOT DISTINCT FROM T.LEI_NUMERO
                                          AND X.LEI_ANO IS NOT DISTINCT FROM T.LEI_ANO))";

const Checagem kLei00001{"LEI.00001", u"Lei", u"Configurações > 01.00 LEI > Natureza da Lei "};
const Checagem kLei00002{
    "LEI.00002", u"Lei",
    u"Configurações > 01.00 LEI > Campo data de Cadastro. Precisa estar no exercicio atual."};
const Checagem kLei00003{"LEI.00003", u"Lei", u"Configurações > 01.00 LEI > Data da LEI"};
const Checagem kLei00004{"LEI.00004", u"Lei", u"Configurações > 01.00 LEI > Data da Publicação"};
const Checagem kLei00005{"LEI.00005", u"Lei", u"Configurações > 01.00 LEI > Local da Publicação"};
constexpr auto kSolucaoArquivoLei = u"Configurações > 01.00 LEI > Nome do Arquivo Digital";

// Only a municipal law (sphere "3") carries nature, dates and vehicle; for the others these
// fields hold no value.
void mapearLei(Saida& s, const Fonte& f, bool municipal, const QString& varArqPdf)
{
    s(u"LEI_Numero", referenciaLei(f("LEI_NUMERO"), f("ANOLEI")));
    s(u"LEI_EsferaOrigem", f("LEI_ESFERAORIGEM"));
    if (municipal)
        s(u"LEI_Natureza", core::StrZero1(f("LEI_NATUREZA"), 2));
    if (municipal)
        s(u"LEI_DataAprovacao", f.data("LEI_DATAAPROVACAO"));
    s(u"LEI_Altera", f("LEI_ALTERA"));
    s(u"LEI_NomeArqPDF", varArqPdf);
    if (municipal)
        s(u"LEI_DataPublicacao", f.data("LEI_DATAPUBLICACAO"));
    if (municipal)
        s(u"LEI_VeicComunicacao", f("LEI_VEICCOMUNICACAO"));
}

// ---------------------------------------------------------------------------------------
// LEI_ALTERADA: one record per pair of an altering law and the law it alters.

constexpr Layout kLeiAlterada{
    .nome = u"LEI_ALTERADA",
    .saida = u"CdsLei_Altera",
    .campos = {S(u"Lei_Numero", 10), S(u"Lei_NumeroAltera", 10), S(u"Lei_Tipo", 1)},
};

constexpr auto kSqlLeiAlterada = R"(
SELECT A.EMPRESA,
       B.LEI_NUMERO, B.LEI_ANO,
       A.LEI_NUMERO AS LEI_NUMERO_ALTERA, A.LEI_ANO AS LEI_ANO_ALTERA,
       A.LEI_TIPOALTERA
  FROM VUVAD_LEI A
  JOIN VUVAD_LEI B ON B.LEI_NUMERO = A.LEI_NUMEROALT and B.lei_ano = A.lei_anoalt
 WHERE A.LEI_ALTERA = 'S'
   AND EXTRACT(YEAR FROM A.DATACADASTRO) = (SELECT CADCLI.MEXER FROM CADCLI))";

constexpr auto kSqlLeiAlteradaMensal = R"(
   AND EXTRACT(MONTH FROM A.DATACADASTRO) = ?)";

void mapearLeiAlterada(Saida& s, const Fonte& f)
{
    s(u"Lei_Numero", referenciaLei(f("LEI_NUMERO"), f("LEI_ANO")));
    s(u"Lei_NumeroAltera", referenciaLei(f("LEI_NUMERO_ALTERA"), f("LEI_ANO_ALTERA")));
    s(u"Lei_Tipo", f("LEI_TIPOALTERA"));
}

// Laws of the planning load that share their nature: a log row each, about no record.
void checarNaturezasDuplicadas(TdmArqs& e)
{
    const data::ClientDataSet duplicadas = e.consultar(sql(kSqlNaturezaDuplicada).arg(condicaoDoMes(e)));
    for (int i = 0; i < duplicadas.recordCount(); ++i) {
        const data::RecordView d = duplicadas.recordAt(i);
        logarSemLinha(e, kLei00001,
                      QStringLiteral("Existe mais de uma Lei com essa natureza ('") +
                          d.value(QStringLiteral("LEI_NATUREZA")).toString() +
                          QStringLiteral("') em seus Registros. '") +
                          d.value(QStringLiteral("REGISTROS")).toString() +
                          QStringLiteral("' Registros Duplicados, verifique!"));
    }
}

void checarLei(TdmArqs& e, const Fonte& f, bool municipal)
{
    const QString numero = f("LEI_NUMERO");
    if (municipal && f.nulo("LEI_DATAAPROVACAO"))
        logar(e, kLei00003,
              QStringLiteral("Data da Aprovação da Lei n.º ") + numero + QStringLiteral(" não informado"));
    if (municipal && f.nulo("LEI_DATAPUBLICACAO"))
        logar(e, kLei00004,
              QStringLiteral("Data da Publicação da Lei n.º ") + numero + QStringLiteral(" não informado"));
    if (municipal && f.vazio("LEI_VEICCOMUNICACAO"))
        logar(e, kLei00005,
              QStringLiteral("Veiculo de Comunicação n.º ") + numero + QStringLiteral(" não informado"));
}

// The law's digital copy, exported beside the files under its stored name or a generated
// one; returns the name the file cites.
QString exportarCopiaDaLei(TdmArqs& e, ExportaAnexos& anexos, const Fonte& f)
{
    const QString numero = f("LEI_NUMERO");
    const QString varArqPdf = f.nulo("NOME_ARQDIGITAL_TCE")
                                  ? QStringLiteral("LEI_") + e.carga().Ano + e.carga().Mes + u'_' +
                                        IntZero(5, e.linhaAtual()) + QStringLiteral(".PDF")
                                  : f("NOME_ARQDIGITAL_TCE");
    // The copy is the file of the registration the record describes, which the source already
    // selects; a law without entity, year or number has none to export.
    if (!f.vazio("EMPRESA") && !f.vazio("ANOLEI") && !numero.trimmed().isEmpty() && !f.nulo("ARQDIGITAL"))
        (void)anexos.gravar(varArqPdf, f.valor("ARQDIGITAL").toBytes());
    return varArqPdf;
}

void LEI(TdmArqs& e)
{
    Escrita w(e, kLei);
    if (!w.selecionada())
        return;
    const bool planejamento = !e.carga().cargaMensal();
    if (planejamento)
        checarNaturezasDuplicadas(e);
    w.SQL({.sql = sql(kSqlLei).arg(condicaoDoMes(e)), .porEntidade = true, .parametros = parametrosDoMes(e)});
    if (planejamento && w.fonteVazia())
        logarSemLinha(e, kLei00002,
                      QStringLiteral("Não existe nenhum cadastro de LEI com natureza \"05\", \"06\" ou "
                                     "\"07\" em seus Registros, verifique!"));
    ExportaAnexos anexos(e, QString::fromUtf16(kSolucaoArquivoLei));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const bool municipal = f("LEI_ESFERAORIGEM") == u"3";
        checarLei(e, f, municipal);
        mapearLei(s, f, municipal, exportarCopiaDaLei(e, anexos, f));
    });
}

void LEI_ALTERADA(TdmArqs& e)
{
    const Consulta consulta =
        consultaPorCarga(e, sql(kSqlLeiAlterada), sql(kSqlLeiAlterada, kSqlLeiAlteradaMensal));
    escrever(e, kLeiAlterada, consulta, [](const Fonte& f, Saida& s) { mapearLeiAlterada(s, f); });
}

const EntradaEscritor kEscritores[] = {
    {u"LEI", &LEI},
    {u"LEI_ALTERADA", &LEI_ALTERADA},
};

} // namespace

TabelaEscritores escritoresLeis()
{
    return kEscritores;
}

} // namespace layouts
