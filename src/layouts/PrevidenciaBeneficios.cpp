// Layouts of the social-security registers of the monthly load: the kinds of benefit and of
// contribution the regime grants and collects, each with its law (January only), the payroll
// of the insured and the resources received in the month. The registers keep each code as
// text beginning with the court's code ("36-Auxílio Natalidade", "03-Março"); the queries take
// its leading characters.
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegistroPrevidencia.h"
#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

namespace {

using P = ParametroRegistro;

// The kinds of benefit and of contribution are reported once a year, in January.
bool janeiro(const TdmArqs& e)
{
    return e.carga().Mes == u"01";
}

// LEI_Numero through the law check, under the origin that names the register's menu.
template <const char16_t* Origem> bool regraLei(TdmArqs& e, const Fonte& f, Saida& s, QStringView campo)
{
    if (campo != u"LEI_Numero")
        return false;
    s(u"LEI_Numero",
      e.VerificaLEI(QString::fromUtf16(Origem), f("LEI_NUMERO"), f("ANOLEI"), f("EMPRESA"), QString(), true));
    return true;
}

constexpr char16_t kBeneficio[] = u"BENEFICIO";
constexpr char16_t kContribuicao[] = u"CONTRIBUICAO";

// ---------------------------------------------------------------------------------------
// PREVIDENCIA_BENEFICIO: one record per kind of benefit registered, with its law.

constexpr Layout kLayoutBeneficio{
    .nome = u"PREVIDENCIA_BENEFICIO",
    .saida = u"CdsPrevidencia_Beneficio",
    .campos = {S(u"PB_TipoBeneficio", 2), S(u"LEI_Numero", 10)},
};

constexpr auto kSqlBeneficio = R"(
SELECT A.EMPRESA,
       SUBSTRING(A.TIPOBENEFICIO FROM 1 FOR 2) AS PB_TIPOBENEFICIO,
       A.LEI_NUMERO,
       A.ANOLEI
  FROM VUVAD_PREVBENEFICIO A
 ORDER BY A.EMPRESA, A.TIPOBENEFICIO)";

constexpr RegistroPrevidencia kRegBeneficio{kLayoutBeneficio, kSqlBeneficio, {}, &regraLei<kBeneficio>};

// ---------------------------------------------------------------------------------------
// PREVIDENCIA_CONTRIBUICAO: one record per kind of contribution, with its law and rate.

constexpr Layout kLayoutContribuicao{
    .nome = u"PREVIDENCIA_CONTRIBUICAO",
    .saida = u"CdsPrevidencia_Contribuicao",
    .campos = {S(u"LEI_Numero", 10), Inteiro(u"PC_TipoContribuicao"), V(u"PC_Aliquota", 6)},
};

constexpr auto kSqlContribuicao = R"(
SELECT A.EMPRESA,
       A.LEI_NUMERO,
       A.ANOLEI,
       SUBSTRING(A.TIPOCONTRIBUICAO FROM 1 FOR 1) AS PC_TIPOCONTRIBUICAO,
       A.ALIQUOTA AS PC_ALIQUOTA
  FROM VUVAD_PREVCONTRIBUICAO A
 ORDER BY A.EMPRESA, A.TIPOCONTRIBUICAO)";

constexpr RegistroPrevidencia kRegContribuicao{
    kLayoutContribuicao, kSqlContribuicao, {}, &regraLei<kContribuicao>};

template <const RegistroPrevidencia& R> void deJaneiro(TdmArqs& e)
{
    Escrita w(e, R.layout);
    if (!w.selecionada())
        return;
    if (janeiro(e)) {
        e.abrirFonte(sql(R.sql), true, parametrosDoRegistro(e, R));
        escreverLinhasDoRegistro(e, R, w.saida());
    }
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// PREVIDENCIA_FOLHA_SEGURADO: the payroll of the insured per unit, kind of entity and kind of
// payroll, registered for the run month (any year).

constexpr Layout kFolha{
    .nome = u"PREVIDENCIA_FOLHA_SEGURADO",
    .saida = u"CdsPrevidencia_Folha_Segurado",
    .campos = {S(u"UG_Codigo", 7), Inteiro(u"PFS_TipoEntidade"), Inteiro(u"PFS_TipoFolha"),
               S(u"PFS_MesReferencia", 2), V(u"PFS_Valor", 17)},
};

constexpr auto kSqlFolha = R"(
SELECT A.EMPRESA,
       A.UGCODIGO AS UG_CODIGO,
       SUBSTRING(A.TIPOENTIDADE FROM 1 FOR 1) AS PFS_TIPOENTIDADE,
       SUBSTRING(A.TIPORFOLHA FROM 1 FOR 1) AS PFS_TIPOFOLHA,
       SUBSTRING(A.MES FROM 1 FOR 2) AS PFS_MESREFERENCIA,
       A.VALOR AS PFS_VALOR
  FROM VUVAD_PREVFOLHA A
 WHERE SUBSTRING(A.MES FROM 1 FOR 2) = ?
 ORDER BY A.EMPRESA, A.UGCODIGO, A.TIPOENTIDADE, A.TIPORFOLHA)";

constexpr RegistroPrevidencia kRegFolha{kFolha, kSqlFolha, {P::Mes}};

// ---------------------------------------------------------------------------------------
// PREVIDENCIA_ORIGEM_RECURSO: the resources received per unit, kind of entity and origin,
// registered for the run month (any year).

constexpr Layout kRecurso{
    .nome = u"PREVIDENCIA_ORIGEM_RECURSO",
    .saida = u"CdsPrevidencia_Origem_Recurso",
    .campos = {S(u"UG_Codigo", 7), Inteiro(u"POR_TipoEntidade"), Inteiro(u"POR_TipoRecurso"), D(u"POR_Data"),
               S(u"POR_MesReferencia", 2), V(u"POR_ValorRecurso", 17)},
};

constexpr auto kSqlRecurso = R"(
SELECT A.EMPRESA,
       A.UGCODIGO AS UG_CODIGO,
       SUBSTRING(A.TIPOENTIDADE FROM 1 FOR 1) AS POR_TIPOENTIDADE,
       SUBSTRING(A.TIPORECURSO FROM 1 FOR 1) AS POR_TIPORECURSO,
       A.DATA AS POR_DATA,
       SUBSTRING(A.MES FROM 1 FOR 2) AS POR_MESREFERENCIA,
       A.VALOR AS POR_VALORRECURSO
  FROM VUVAD_PREVRECURSO A
 WHERE SUBSTRING(A.MES FROM 1 FOR 2) = ?
 ORDER BY A.EMPRESA, A.UGCODIGO, A.DATA)";

constexpr RegistroPrevidencia kRegRecurso{kRecurso, kSqlRecurso, {P::Mes}};

const EntradaEscritor kEscritores[] = {
    {u"PREVIDENCIA_BENEFICIO", &deJaneiro<kRegBeneficio>},
    {u"PREVIDENCIA_CONTRIBUICAO", &deJaneiro<kRegContribuicao>},
    {u"PREVIDENCIA_FOLHA_SEGURADO", &escritorDeRegistro<kRegFolha>},
    {u"PREVIDENCIA_ORIGEM_RECURSO", &escritorDeRegistro<kRegRecurso>},
};

} // namespace

TabelaEscritores escritoresPrevidenciaBeneficios()
{
    return kEscritores;
}

} // namespace layouts
