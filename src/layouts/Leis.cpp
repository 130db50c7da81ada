// Law layouts: the laws of the program's law register, with the digital copy of each law
// exported beside the files, and which law alters which.
#include "core/Funcoes.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/EscritorComum.h"
#include "engine/ExportaAnexos.h"
#include "layouts/Planejamento.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using engine::Ret_MT;

namespace {

// Laws registered in January (planning load) or in the run's month (monthly load) of the
// exercise year; %1 is the month condition.
constexpr auto kCondicaoPlanejamento = "EXTRACT(MONTH FROM A.DATACADASTRO) = '01'";
constexpr auto kCondicaoMensal = "EXTRACT(MONTH FROM A.DATACADASTRO) = ?";

std::vector<db::Value> parametrosDoMes(const engine::TdmArqs& e)
{
    return cargaMensal(e) ? std::vector<db::Value>{db::Value(e.Mes)} : std::vector<db::Value>{};
}

QString condicaoDoMes(const engine::TdmArqs& e)
{
    return QString::fromLatin1(cargaMensal(e) ? kCondicaoMensal : kCondicaoPlanejamento);
}

// ---------------------------------------------------------------------------------------
// LEI: one record per law (entity, number and year) registered in the period.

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

constexpr auto kSqlArquivoLei = R"(
SELECT FIRST 1 ARQDIGITAL FROM VUVAD_LEI WHERE EMPRESA = ? AND LEI_ANO = ? AND LEI_NUMERO = ?)";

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
    s(u"LEI_Numero", Ret_MT(u"S", referenciaLei(f("LEI_NUMERO"), f("ANOLEI")), 10));
    s(u"LEI_EsferaOrigem", Ret_MT(u"S", f("LEI_ESFERAORIGEM"), 1));
    if (municipal)
        s(u"LEI_Natureza", Ret_MT(u"I", core::StrZero1(f("LEI_NATUREZA"), 2), 0));
    if (municipal)
        s(u"LEI_DataAprovacao", Ret_MT(u"D", f.data("LEI_DATAAPROVACAO"), 10));
    s(u"LEI_Altera", Ret_MT(u"S", f("LEI_ALTERA"), 1));
    s(u"LEI_NomeArqPDF", Ret_MT(u"S", varArqPdf, 20));
    if (municipal)
        s(u"LEI_DataPublicacao", Ret_MT(u"D", f.data("LEI_DATAPUBLICACAO"), 10));
    if (municipal)
        s(u"LEI_VeicComunicacao", Ret_MT(u"S", f("LEI_VEICCOMUNICACAO"), 255));
}

// ---------------------------------------------------------------------------------------
// LEI_ALTERADA: one record per pair of an altering law and the law it alters.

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
    s(u"Lei_Numero", Ret_MT(u"S", referenciaLei(f("LEI_NUMERO"), f("LEI_ANO")), 10));
    s(u"Lei_NumeroAltera", Ret_MT(u"S", referenciaLei(f("LEI_NUMERO_ALTERA"), f("LEI_ANO_ALTERA")), 10));
    s(u"Lei_Tipo", Ret_MT(u"S", f("LEI_TIPOALTERA"), 1));
}

} // namespace

void LEI(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("LEI")))
        return;
    const bool planejamento = !cargaMensal(e);
    if (planejamento) {
        const data::ClientDataSet duplicadas =
            e.consultar(QString::fromUtf8(kSqlNaturezaDuplicada).arg(condicaoDoMes(e)));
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
    Saida s(QStringLiteral("CdsLei"), camposDe({{u"LEI_Numero", 10},
                                                {u"LEI_EsferaOrigem", 1},
                                                {u"LEI_Natureza", 0},
                                                {u"LEI_DataAprovacao", 10},
                                                {u"LEI_Altera", 1},
                                                {u"LEI_NomeArqPDF", 20},
                                                {u"LEI_DataPublicacao", 10},
                                                {u"LEI_VeicComunicacao", 255}}));
    e.SQL(QString::fromUtf8(kSqlLei).arg(condicaoDoMes(e)), true, parametrosDoMes(e));
    if (planejamento && e.CdsGeral.isEmpty()) {
        logarSemLinha(e, kLei00002,
                      QStringLiteral("Não existe nenhum cadastro de LEI com natureza \"05\", \"06\" ou "
                                     "\"07\" em seus Registros, verifique!"));
        e.Fecha_Arq(0, s.cds());
        return;
    }
    engine::ExportaAnexos anexos(e, QString::fromUtf16(kSolucaoArquivoLei));
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString numero = f("LEI_NUMERO");
        const bool municipal = f("LEI_ESFERAORIGEM") == u"3";
        if (municipal && f.nulo("LEI_DATAAPROVACAO"))
            logar(e, kLei00003,
                  QStringLiteral("Data da Aprovação da Lei n.º ") + numero +
                      QStringLiteral(" não informado"));
        if (municipal && f.nulo("LEI_DATAPUBLICACAO"))
            logar(e, kLei00004,
                  QStringLiteral("Data da Publicação da Lei n.º ") + numero +
                      QStringLiteral(" não informado"));
        if (municipal && f.vazio("LEI_VEICCOMUNICACAO"))
            logar(e, kLei00005,
                  QStringLiteral("Veiculo de Comunicação n.º ") + numero + QStringLiteral(" não informado"));
        const QString varArqPdf = f.nulo("NOME_ARQDIGITAL_TCE")
                                      ? QStringLiteral("LEI_") + e.Ano + e.Mes + u'_' +
                                            engine::IntZero(5, e.linhaAtual()) + QStringLiteral(".PDF")
                                      : f("NOME_ARQDIGITAL_TCE");
        if (!f.vazio("EMPRESA") && !f.vazio("ANOLEI") && !numero.trimmed().isEmpty())
            // Bound as the quoted texts they always were compared as.
            (void)anexos.exportar(QString::fromUtf8(kSqlArquivoLei),
                                  {db::Value(f("EMPRESA")), db::Value(f("ANOLEI")), db::Value(numero)},
                                  varArqPdf);
        s.novo();
        mapearLei(s, f, municipal, varArqPdf);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void LEI_ALTERADA(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("LEI_ALTERADA")))
        return;
    Saida s(QStringLiteral("CdsLei_Altera"),
            camposDe({{u"Lei_Numero", 10}, {u"Lei_NumeroAltera", 10}, {u"Lei_Tipo", 1}}));
    if (cargaMensal(e))
        e.SQL(QString::fromUtf8(kSqlLeiAlterada) + QString::fromUtf8(kSqlLeiAlteradaMensal), true,
              {db::Value(e.Mes)});
    else
        e.SQL(QString::fromUtf8(kSqlLeiAlterada), true);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        s.novo();
        mapearLeiAlterada(s, f);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

} // namespace layouts
