// Credit openings and decrees: the laws that authorise additional credits (the budget law's
// own authorisation in the planning load, the laws of the month in the monthly load) and the
// budget-alteration decrees of the month.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// AUTORIZACAO_ABERTURA_CREDITO: one record per law that authorises additional credits (in the
// planning load, the budget law with its percentage of the initial budget).

constexpr Layout kAutorizacao{
    .nome = u"AUTORIZACAO_ABERTURA_CREDITO",
    .saida = u"CdsAutorizacao_Abertura_Credito",
    .campos = {S(u"LEI_Numero", 10), S(u"ABC_Tipo", 1), V(u"ABC_ValorAutorizado", 17)},
};

// Reads only the first PARAMORC row. The authorised value is the sum of every DESORC allocation
// times the law's percentage: a 1,000,000 total at perce 20 gives 1,000,000 × 20 × 0.01 = 200,000.
constexpr auto kSqlAutorizacaoPlanejamento = R"(
SELECT FIRST 1 P.lei,
       EXTRACT(YEAR FROM P.dtlei) AS anolei,
       P.perce,
       (SELECT SUM(D.dotac) FROM DESORC D) * P.perce * 0.01 AS ValorAutorizado
  FROM PARAMORC P)";

// The alterations on allocations of special credit, by the law of their decree dated in the
// month; the budget law is of type 1, any other of type 2.
constexpr auto kSqlAutorizacaoMensal = R"(
SELECT B.EMPRESA,
       C.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI,
       CASE WHEN C.LEI = (SELECT FIRST 1 PARAMORC.LEI FROM PARAMORC) THEN '1' ELSE '2' END AS ABC_TIPO,
       SUM(A.VALOR) AS ABC_VALORAUTORIZADO
  FROM DESALD A
  JOIN DESDIS B ON B.FICHA = A.FICHA AND B.CREDITO = 'ES'
  JOIN CADDECRETO C ON C.DECRETO = A.DECRETO
 WHERE EXTRACT(MONTH FROM c.dtlei) = ?
   AND EXTRACT(YEAR FROM c.dtlei) = (SELECT CADCLI.MEXER FROM CADCLI)
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2, 3, 4)";

// Writes at most one record, because the query returns at most one row, and it takes no
// parameters.
void AUTORIZACAO_ABERTURA_CREDITO_PLANEJ(TdmArqs& e)
{
    escrever(e, kAutorizacao, Consulta{.sql = sql(kSqlAutorizacaoPlanejamento)},
             [](const Fonte& f, Saida& s) {
                 s(u"LEI_Numero", referenciaLei(f("LEI"), f("ANOLEI")));
                 // The type is fixed at 1, the budget-law type that the monthly query also gives
                 // to PARAMORC's law.
                 s(u"ABC_Tipo", QStringLiteral("1"));
                 s(u"ABC_ValorAutorizado", f.decimal("VALORAUTORIZADO"));
             });
}

void AUTORIZACAO_ABERTURA_CREDITO(TdmArqs& e)
{
    // The load's month fills the single ? placeholder, which filters on the decree law's month.
    // The year comes from CADCLI.MEXER inside the query.
    const Consulta consulta{
        .sql = sql(kSqlAutorizacaoMensal), .porEntidade = true, .parametros = {e.carga().Mes}};
    escrever(e, kAutorizacao, consulta, [&](const Fonte& f, Saida& s) {
        // The written law number is whatever VerificaLEI returns for the law, its year and the
        // load's entity, not the raw LEI_NUMERO column.
        const QString VarLeiNumero = e.VerificaLEI(QStringLiteral("ORCAMENTO"), f("LEI_NUMERO"), f("ANOLEI"),
                                                   QString::number(e.carga().Entidade), QString(), true);
        s(u"LEI_Numero", VarLeiNumero);
        s(u"ABC_Tipo", f("ABC_TIPO"));
        // SUM(A.VALOR) can be negative, so abs makes, for example, -5000 into 5000, and the
        // authorised value is always written positive.
        s(u"ABC_ValorAutorizado", f.decimal("ABC_VALORAUTORIZADO").abs());
    });
}

// ---------------------------------------------------------------------------------------
// DECRETO: one record per budget-alteration decree of the month and entity.

constexpr Layout kDecreto{
    .nome = u"DECRETO",
    .saida = u"CdsDecreto",
    .campos = {S(u"DECR_Numero", 10), S(u"LEI_Numero", 10), D(u"DECR_Data"), S(u"DECR_Tipo", 1),
               S(u"DECR_NomeArqPDF", 21), S(u"LEI_NumeroDecrAlterado", 10), S(u"DECR_NumeroAlterado", 10),
               D(u"DECR_DataPublicacao"), S(u"DECR_VeicComunicacao", 255),
               S(u"DECR_AdicionaCreditoOrcamento", 1), Livre(u"DECR_ValorCreditoAdicional", 17)},
};

// A decree without law takes the budget law. The additional credit is the sum of the
// decree's alterations of kinds 2 to 4 on the entity's allocations of additional credit.
// %1: the condition on the alteration types.
constexpr auto kSqlDecreto = R"(
SELECT DISTINCT C.EMPRESA,
       A.DECRETONUM AS DECR_NUMERO,
       EXTRACT(YEAR FROM A.DTLAN) AS ANODECRETO,
       COALESCE(A.LEI, (SELECT FIRST 1 PARAMORC.LEI FROM PARAMORC)) AS LEI_NUMERO,
       COALESCE(EXTRACT(YEAR FROM A.DTLEI),
                (SELECT FIRST 1 EXTRACT(YEAR FROM PARAMORC.DTLEI) FROM PARAMORC)) AS ANOLEI,
       A.DTLAN AS DECR_DATA,
       A.DTLAN AS DTPUBLICACAO,
       (SELECT FIRST 1 SUBSTRING(PARAMORC.LOCAL_PUBLICACAO FROM 1 FOR 255) FROM PARAMORC) AS DECR_VEICCOMUNICACAO,
       CASE WHEN EXISTS(SELECT 1 FROM DESALD X JOIN DESDIS Y ON Y.FICHA = X.FICHA
                         WHERE X.DECRETO = A.DECRETO AND Y.EMPRESA = C.EMPRESA AND X.ie in ('2','3','4')
                           AND Y.CREDITO IS NOT NULL AND Y.CREDITO <> 'OR')
            THEN 'S' ELSE 'N' END AS DECR_ADICIONACREDITOORCAMENTO,
       COALESCE((SELECT CAST(SUM(X.valor) AS NUMERIC(14,2)) FROM DESALD X JOIN DESDIS Y ON Y.FICHA = X.FICHA
                  WHERE X.DECRETO = A.DECRETO AND Y.EMPRESA = C.EMPRESA AND X.ie in ('2','3','4')
                    AND Y.CREDITO IS NOT NULL AND Y.CREDITO <> 'OR'), 0) AS DECR_VALORCREDITOADICIONAL
  FROM CADDECRETO A
  JOIN DESALD B ON B.DECRETO = A.DECRETO
  JOIN DESDIS C ON C.FICHA = B.FICHA
 WHERE EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) %1
 ORDER BY 6, 2, 1)";

// Substituted for %1 right after the year condition, so it needs its leading "and". It keeps only
// alterations whose tipo_ms starts with "1-" to "4-": "3-…" passes, but "10…" fails because its
// first two characters are "10".
constexpr auto kSoTiposUmAQuatro =
    " and Cast(Substring(B.tipo_ms from 1 for 2) as varchar(2)) in ('1-', '2-', '3-', '4-') ";

// Logged when a decree has no publication place. It points the user to the parameter screen where
// that place is filled in.
const Checagem kDecreto00001{"DECRETO.00001", u"Local da Publicação",
                             u"Módulo Orçamento > Parâmetros > Orçamentário > Campo Local da Publicação"};

// Takes the detail level from the first CADCLI row. It returns an empty string when CADCLI has no
// rows, and it trims the value so that "M " still compares equal to "M".
QString nivelDetalhamento(TdmArqs& e)
{
    const data::ClientDataSet cli =
        e.consultar(QStringLiteral("SELECT FIRST 1 VUVAD_NIVELDETALHA FROM CADCLI"));
    return cli.isEmpty() ? QString() : cli.value(QStringLiteral("VUVAD_NIVELDETALHA")).toString().trimmed();
}

void DECRETO(TdmArqs& e)
{
    Escrita w(e, kDecreto);
    // Returns before any query runs when this layout is not selected.
    if (!w.selecionada())
        return;
    // Only level "M" adds the type filter. Any other level replaces %1 with nothing, so decrees
    // with alterations of every type are listed.
    const QString condicao =
        nivelDetalhamento(e) == u"M" ? QString::fromLatin1(kSoTiposUmAQuatro) : QString();
    w.SQL({.sql = sql(kSqlDecreto).arg(condicao), .porEntidade = true, .parametros = {e.carga().Mes}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString VarLeiNumero = e.VerificaLEI(QStringLiteral("ORCAMENTO"), f("LEI_NUMERO"), f("ANOLEI"),
                                                   QString::number(e.carga().Entidade), QString(), true);
        // The file name joins the load's year and month as stored with the current line from
        // linhaAtual, padded by IntZero to five places, so decrees written in the same load differ
        // only by that line.
        const QString VarArqPDF = QStringLiteral("DECR_") + e.carga().Ano + e.carga().Mes + u'_' +
                                  IntZero(5, e.linhaAtual()) + QStringLiteral(".PDF");
        // A missing publication place is only logged. The record is still written, with the field
        // empty.
        if (f.vazio("DECR_VEICCOMUNICACAO"))
            logar(e, kDecreto00001,
                  QStringLiteral(
                      "O conteúdo do campo \"DECR_VeicComunicacao\" (\"\") é obrigatório e deve estar "
                      "preenchido com um valor válido"));
        const bool adiciona = f("DECR_ADICIONACREDITOORCAMENTO") == u"S";
        // The decree reference is built from DECRETONUM and the year of its DTLAN.
        s(u"DECR_Numero", referenciaLei(f("DECR_NUMERO"), f("ANODECRETO")));
        s(u"LEI_Numero", VarLeiNumero);
        // DECR_DATA and DTPUBLICACAO both come from A.DTLAN, so the decree date and the
        // publication date are always the same.
        s(u"DECR_Data", f.data("DECR_DATA"));
        // The type and the fields naming an altered decree are always written empty.
        s(u"DECR_Tipo", QString());
        s(u"DECR_NomeArqPDF", VarArqPDF);
        s(u"LEI_NumeroDecrAlterado", QString());
        s(u"DECR_NumeroAlterado", QString());
        s(u"DECR_DataPublicacao", f.data("DTPUBLICACAO"));
        s(u"DECR_VeicComunicacao", f("DECR_VEICCOMUNICACAO"));
        s(u"DECR_AdicionaCreditoOrcamento", f("DECR_ADICIONACREDITOORCAMENTO"));
        // The value is written only when the flag is S. With N the query's COALESCE would give 0,
        // but the field stays empty; Ret_MT formats the amount with two decimals.
        s(u"DECR_ValorCreditoAdicional",
          adiciona ? Ret_MT(Formato::V, f.decimal("DECR_VALORCREDITOADICIONAL"), 2) : QString());
    });
}

// Maps each layout name to its writer; escritoresCreditosAdicionais hands out this table.
const EntradaEscritor kEscritores[] = {
    {u"AUTORIZACAO_ABERTURA_CREDITO_PLANEJ", &AUTORIZACAO_ABERTURA_CREDITO_PLANEJ},
    {u"AUTORIZACAO_ABERTURA_CREDITO", &AUTORIZACAO_ABERTURA_CREDITO},
    {u"DECRETO", &DECRETO},
};

} // namespace

TabelaEscritores escritoresCreditosAdicionais()
{
    return kEscritores;
}

} // namespace layouts
