// Budget-structure layouts: organs, their court type, budget units, the budget law and the
// initial budget of each management unit.
#include <QSet>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// PODER is a text column: it is compared with the text '99', so that a blank or other
// non-numeric power is simply not 99 instead of a conversion error that stops the run.

// Months travel as the run's two-digit text; the year of the exercise comes from CADCLI.
constexpr auto kAlteradaNoMes = R"(
   AND A.FICHA IN (SELECT Z.FICHA FROM DESALD Z
                    WHERE EXTRACT(MONTH FROM Z.DTLAN) = ?
                      AND EXTRACT(YEAR FROM Z.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)))";

// Appended for an entity of TIPO 1: the organs of the court types 24 and 27 stay out.
constexpr auto kSemTipos24e27 = "  and ((B.CODAUDESP IS NULL) OR (B.CODAUDESP not IN('24','27'))) ";

// Looks up the run entity's TIPO in tabEmpresa, passing the entity number as text. The 24/27
// exclusion is returned only when a row exists and its TIPO trims to "1". Otherwise the text is
// empty and every court type is kept. The exclusion names alias B, which the organ queries give to
// TABORGAO.
QString condicaoTipoEntidade(TdmArqs& e)
{
    const data::ClientDataSet tipo =
        e.consultar(QStringLiteral("select tipo from tabEmpresa Where empresa = ?"),
                    {db::Value(QString::number(e.carga().Entidade))});
    if (!tipo.isEmpty() && tipo.value(QStringLiteral("TIPO")).toString().trimmed() == u"1")
        return sql(kSemTipos24e27);
    return {};
}

// The organ queries: the planning query as it is, or the monthly one for the organs that
// were changed in the month, each with the entity-type condition.
Consulta consultaDeOrgaos(TdmArqs& e, const char* planejamento, const char* mensal)
{
    // The condition is worked out once and appended after either query's WHERE clause. It begins
    // with "and" for that reason.
    const QString condicao = condicaoTipoEntidade(e);
    // The monthly form binds one parameter, the run's month, to the "?" in kAlteradaNoMes, and
    // reads per entity. The planning form has no parameters.
    if (e.carga().cargaMensal())
        return {
            .sql = sql(mensal, kAlteradaNoMes, condicao), .porEntidade = true, .parametros = {e.carga().Mes}};
    return {.sql = sql(planejamento, condicao)};
}

// ---------------------------------------------------------------------------------------
// ORGAO: one record per budget organ.

constexpr Layout kOrgao{
    .nome = u"ORGAO",
    .saida = u"CdsOrgao",
    .campos = {S(u"ORG_Codigo", 2), S(u"ORG_Nome", 120)},
};

// Organs of the initial budget whose name does not start with EXTRA in any letter case and whose
// power is not '99' in either table.
constexpr auto kSqlOrgao = R"(
SELECT DISTINCT A.ORGAO AS ORG_CODIGO, B.NOME AS ORG_NOME
  FROM DESORC A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE Upper(Substring(b.nome from 1 for 5)) <> 'EXTRA'
   AND A.Poder <> '99'
   AND B.Poder <> '99')";

// Organs found in allocations with zero appropriation that the entity's DESORC does not list.
// kAlteradaNoMes further keeps only allocations with a DESALD entry in the run month of the CADCLI
// year.
constexpr auto kSqlOrgaoMensal = R"(
SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.NOME AS ORG_NOME
  FROM DESDIS A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE A.ORGAO NOT IN (SELECT C.ORGAO FROM DESORC C WHERE C.EMPRESA = A.EMPRESA)
   AND A.DOTAC = 0
   AND Upper(Substring(b.nome from 1 for 5)) <> 'EXTRA'
   AND A.Poder <> '99'
   AND B.Poder <> '99')";

// Logged when the organ has no name.
const Checagem kOrgao00001{"ORGAO.00001", u"Nome do Orgão",
                           u"Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"};
// Logged when the code has more than 2 characters. The field still receives the code.
const Checagem kOrgao00002{"ORGAO.00002", u"Código do Orgão",
                           u"Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"};
// Logged when a code, as written, repeats within the run.
const Checagem kOrgao00003{
    "ORGAO.00003", u"Código do Orgão",
    u"Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa. (Só pode haver um orgão para "
    u"cada entidade. Tente cadastrar um orgão diferente para cada entidade)"};

// `escritos`: the codes of the organs written so far, as the file holds them.
void checarOrgao(TdmArqs& e, const Fonte& f, const Saida& s, QSet<QString>& escritos)
{
    // Logged messages still go out, and the record is written, whatever these checks find.
    const QString codigo = f("ORG_CODIGO");
    if (f.vazio("ORG_NOME"))
        logar(e, kOrgao00001, QStringLiteral("Nome do Orgão não pode ser vazio (Orgão:") + codigo + u')');
    if (codigo.size() > 2)
        logar(e, kOrgao00002,
              QStringLiteral("Código do Orgão não pode ser maior que 2 Digitos (Orgão:") + codigo + u')');
    // Codes are compared as column 0 of the output dataset would store their first two characters.
    // So "123" after "12" counts as a duplicate.
    const QString comoGravado = s.cds().normalizedValue(0, codigo.left(2)).toString(); // ORG_Codigo
    if (escritos.contains(comoGravado))
        logar(e, kOrgao00003, QStringLiteral("Código do Orgão em Duplicidade (Orgão: ") + codigo + u')');
    // Inserting after the test means the first occurrence passes and each later one is logged.
    escritos.insert(comoGravado);
}

void mapearOrgao(Saida& s, const Fonte& f)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    // The name is upper-cased and stripped of accents.
    s(u"ORG_Nome", core::SemAcentos(core::Upper(f("ORG_NOME"))));
}

void ORGAO(TdmArqs& e)
{
    // The entity-type lookup runs only for a selected layout.
    const auto consulta = [&] { return consultaDeOrgaos(e, kSqlOrgao, kSqlOrgaoMensal); };
    // Lives for this one layout run. The row lambda shares it by reference.
    QSet<QString> escritos;
    escrever(e, kOrgao, consulta, [&](const Fonte& f, Saida& s) {
        checarOrgao(e, f, s, escritos);
        mapearOrgao(s, f);
    });
}

// ---------------------------------------------------------------------------------------
// ORGAO_TIPO: one record per budget organ with its court type.

constexpr Layout kOrgaoTipo{
    .nome = u"ORGAO_TIPO",
    .saida = u"CdsOrgao_Tipo",
    .campos = {S(u"ORG_Codigo", 2), I(u"ORG_Tipo")},
};

// Every organ of the initial budget whose power in TABORGAO is not '99'. Unlike ORGAO, there is no
// filter on EXTRA names.
constexpr auto kSqlOrgaoTipo = R"(
SELECT DISTINCT A.ORGAO AS ORG_CODIGO, B.CODAUDESP AS ORG_TIPO
  FROM DESORC A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE B.PODER <> '99')";

// The monthly counterpart: zero-appropriation organs missing from the entity's DESORC.
constexpr auto kSqlOrgaoTipoMensal = R"(
SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.CODAUDESP AS ORG_TIPO
  FROM DESDIS A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE A.ORGAO NOT IN (SELECT C.ORGAO FROM DESORC C WHERE C.EMPRESA = A.EMPRESA)
   AND B.PODER <> '99'
   AND A.DOTAC = 0)";

const Checagem kOrgaoTipo00001{"ORGAO_TIPO.00001", u"Tipo do Orgão",
                               u"Módulo Aplic > Configurações > Tipo de Orgão"};

void checarOrgaoTipo(TdmArqs& e, const Fonte& f)
{
    // An empty court type is logged, and the record still goes out with the empty value.
    if (f.vazio("ORG_TIPO"))
        logar(e, kOrgaoTipo00001,
              QStringLiteral("Tipo do Orgão não pode ser vazio (Orgao:") + f("ORG_CODIGO") + u')');
}

void mapearOrgaoTipo(Saida& s, const Fonte& f)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"ORG_Tipo", f("ORG_TIPO"));
}

void ORGAO_TIPO(TdmArqs& e)
{
    // The entity-type lookup runs only for a selected layout.
    const auto consulta = [&] { return consultaDeOrgaos(e, kSqlOrgaoTipo, kSqlOrgaoTipoMensal); };
    escrever(e, kOrgaoTipo, consulta, [&](const Fonte& f, Saida& s) {
        checarOrgaoTipo(e, f);
        mapearOrgaoTipo(s, f);
    });
}

// ---------------------------------------------------------------------------------------
// UNIDADE_ORCAMENTARIA: one record per budget unit, with the law that created it.

// UNOR_Codigo is the unit code by the switch ZeroADireitaNaUnidade; the field cuts it.
constexpr Layout kUnidade{
    .nome = u"UNIDADE_ORCAMENTARIA",
    .saida = u"CdsUnidade_Orcamentaria",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"UNOR_Nome", 120), S(u"LEI_Numero", 10)},
};

// Units of the initial budget with their name and law number. The law's year comes from VUVAD_LEI
// and is matched by number only.
constexpr auto kSqlUnidade = R"(
SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, A.UNIDADE AS UNOR_CODIGO, B.NOME AS UNOR_NOME,
       B.LEI_NUMERO AS LEI_NUMERO, c.lei_ano as anolei
  FROM DESORC A
  LEFT JOIN TABUNIDADE B ON B.PODER = A.PODER AND B.ORGAO = A.ORGAO AND B.UNIDADE = A.UNIDADE
  LEFT JOIN VUVAD_LEI C ON C.LEI_NUMERO = B.LEI_NUMERO
 WHERE B.PODER <> '99')";

// Units of zero-appropriation allocations whose organ followed by unit does not appear among the
// entity's DESORC units.
constexpr auto kSqlUnidadeMensal = R"(
SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, A.UNIDADE AS UNOR_CODIGO, B.NOME AS UNOR_NOME,
       B.LEI_NUMERO AS LEI_NUMERO, c.lei_ano as anolei
  FROM DESDIS A
  JOIN TABUNIDADE B ON B.ORGAO = A.ORGAO AND B.UNIDADE = A.UNIDADE
  LEFT JOIN VUVAD_LEI C ON C.LEI_NUMERO = B.LEI_NUMERO
 WHERE A.ORGAO || A.UNIDADE NOT IN (SELECT D.ORGAO || D.UNIDADE FROM DESORC D WHERE D.EMPRESA = A.EMPRESA)
   AND A.DOTAC = 0)";

const Checagem kUnidade00001{"UNIDADE_ORCAMENTARIA.00001", u"Número da Lei",
                             u"Menu Lanç. Manual > 07 - Unidade Orçamentária"};
const Checagem kUnidade00002{"UNIDADE_ORCAMENTARIA.00002", u"Ano da Lei",
                             u"Menu Lanç. Manual > 07 - Unidade Orçamentária e > 01 - Cad. Leis"};
const Checagem kUnidade00003{"UNIDADE_ORCAMENTARIA.00003", u"Nome do Orgão",
                             u"Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"};

// The unit's law as the file cites it, empty when the law is incomplete (logged).
QString leiDaUnidade(TdmArqs& e, const Fonte& f, const QString& orgaoUnidade)
{
    // When the number is missing, the year is not checked, so at most one of the two law messages
    // is logged for a unit.
    if (f.vazio("LEI_NUMERO")) {
        logar(e, kUnidade00001,
              QStringLiteral("Lei da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:") +
                  orgaoUnidade + QStringLiteral(" - ") + f("UNOR_NOME") + u')');
        return {};
    }
    if (f.vazio("ANOLEI")) {
        logar(e, kUnidade00002,
              QStringLiteral("Ano da Lei ") + f("LEI_NUMERO") +
                  QStringLiteral(" da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:") +
                  orgaoUnidade + u')');
        return {};
    }
    // Returns the law as VerificaLEI shapes it from the number, year and the row's entity.
    return e.VerificaLEI(QStringLiteral("LEI"), f("LEI_NUMERO"), f("ANOLEI"), f("EMPRESA"), QString(), true);
}

void mapearUnidade(Saida& s, const Fonte& f, const QString& unorCodigo, const QString& leiNumero)
{
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", unorCodigo);
    s(u"UNOR_Nome", f("UNOR_NOME"));
    s(u"LEI_Numero", leiNumero);
}

void UNIDADE_ORCAMENTARIA(TdmArqs& e)
{
    // Unlike the organ layouts, no entity-type condition is added. The monthly form gets only the
    // month filter.
    const Consulta consulta = consultaPorCarga(e, sql(kSqlUnidade), sql(kSqlUnidadeMensal, kAlteradaNoMes));
    escrever(e, kUnidade, consulta, [&](const Fonte& f, Saida& s) {
        // Used only in messages. For example, organ "02" and unit "5" give "02.005".
        const QString orgaoUnidade = f("ORG_CODIGO") + u'.' + core::STRZERO(f("UNOR_CODIGO"), 3);
        // Worked out before the name check, so the law messages are logged first.
        const QString leiNumero = leiDaUnidade(e, f, orgaoUnidade);
        if (f.vazio("UNOR_NOME"))
            logar(e, kUnidade00003,
                  QStringLiteral("Nome do Orgão não pode ser vazio (Orgão:") + orgaoUnidade + u')');
        mapearUnidade(s, f, codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade), leiNumero);
    });
}

// ---------------------------------------------------------------------------------------
// LOA: the header of the annual budget law (one record per row of PARAMORC).

constexpr Layout kLoa{
    .nome = u"LOA",
    .saida = u"CdsLOA",
    .campos = {S(u"LOA_AnoExercicio", 4), S(u"LEI_Numero", 10), V(u"LOA_PercARO", 6),
               V(u"LOA_PercCredSup", 6), V(u"LOA_TOTALDESPESA", 17), V(u"LOA_TOTALRECEITA", 17)},
};

// One row per PARAMORC row. The two totals sum DESORC and RECORC across all entities, and are 0
// when those tables are empty.
constexpr auto kSqlLoa = R"(
SELECT (SELECT CADCLI.MEXER FROM CADCLI) AS LOA_ANOEXERCICIO,
       0 AS LOA_PERCARO,
       A.PERCE AS LOA_PERCCREDSUP,
       A.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI,
       (SELECT coalesce(SUM(D.DOTAC), 0) FROM DESORC D) AS LOA_TOTALDESPESA,
       (SELECT coalesce(SUM(R.TOTOR), 0) FROM RECORC R) AS LOA_TOTALRECEITA
  FROM PARAMORC A)";

void mapearLoa(Saida& s, const Fonte& f, const QString& leiNumero)
{
    s(u"LOA_AnoExercicio", f("LOA_ANOEXERCICIO"));
    s(u"LEI_Numero", leiNumero);
    // Written from a default-built Decimal, not from the query's LOA_PERCARO column.
    s(u"LOA_PercARO", port::Decimal());
    s(u"LOA_PercCredSup", f.decimal("LOA_PERCCREDSUP"));
    s(u"LOA_TOTALDESPESA", f.decimal("LOA_TOTALDESPESA"));
    s(u"LOA_TOTALRECEITA", f.decimal("LOA_TOTALRECEITA"));
}

void LOA(TdmArqs& e)
{
    // The law is looked up as an "ORCAMENTO" law with no entity, passing "05" and true to
    // VerificaLEI.
    escrever(e, kLoa, {.sql = sql(kSqlLoa)}, [&](const Fonte& f, Saida& s) {
        const QString leiNumero = e.VerificaLEI(QStringLiteral("ORCAMENTO"), f("LEI_NUMERO"), f("ANOLEI"),
                                                QString(), QStringLiteral("05"), true);
        mapearLoa(s, f, leiNumero);
    });
}

// ---------------------------------------------------------------------------------------
// LOA_UG_DETALHE: one record per entity, with its initial budget expense and revenue.

constexpr Layout kLoaUgDetalhe{
    .nome = u"LOA_UG_DETALHE",
    .saida = u"CdsLOA_UG_DETALHE",
    .campos = {S(u"LOA_AnoExercicio", 4), S(u"UG_CODIGO", 7), V(u"ORCINI_VALORDESPESA", 17),
               V(u"ORCINI_VALORRECEITA", 17)},
};

// One row per TABEMPRESA entity. Sums are limited to that entity, so one without budget rows gives
// 0 and 0.
constexpr auto kSqlLoaUgDetalhe = R"(
SELECT (SELECT CADCLI.MEXER FROM CADCLI) AS Ano,
       e.Cod_Tce,
       (SELECT coalesce(SUM(d.dotac), 0) FROM desorc d WHERE d.empresa = e.empresa) AS Despesa,
       (SELECT coalesce(SUM(r.totor), 0) FROM recorc r WHERE r.empresa = e.empresa) AS Receita
  FROM TABEMPRESA e)";

void mapearLoaUgDetalhe(Saida& s, const Fonte& f)
{
    s(u"LOA_AnoExercicio", f("ANO"));
    s(u"UG_CODIGO", f("COD_TCE"));
    s(u"ORCINI_VALORDESPESA", f.decimal("DESPESA"));
    s(u"ORCINI_VALORRECEITA", f.decimal("RECEITA"));
}

void LOA_UG_DETALHE(TdmArqs& e)
{
    // The mapping needs nothing from the run, so the lambda captures nothing.
    escrever(e, kLoaUgDetalhe, {.sql = sql(kSqlLoaUgDetalhe)},
             [](const Fonte& f, Saida& s) { mapearLoaUgDetalhe(s, f); });
}

// Pairs each layout name with its writer, as the commitment layouts do.
const EntradaEscritor kEscritores[] = {
    {u"ORGAO", &ORGAO},
    {u"ORGAO_TIPO", &ORGAO_TIPO},
    {u"UNIDADE_ORCAMENTARIA", &UNIDADE_ORCAMENTARIA},
    {u"LOA", &LOA},
    {u"LOA_UG_DETALHE", &LOA_UG_DETALHE},
};

} // namespace

TabelaEscritores escritoresEstruturaOrcamentaria()
{
    return kEscritores;
}

} // namespace layouts
