// Budget-structure layouts: organs, their court type, budget units, the budget law and the
// initial budget of each management unit.
#include "core/Funcoes.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/EscritorComum.h"
#include "layouts/Planejamento.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using engine::Ret_MT;

namespace {

// Months travel as the run's two-digit text; the year of the exercise comes from CADCLI.
constexpr auto kAlteradaNoMes = R"(
   AND A.FICHA IN (SELECT Z.FICHA FROM DESALD Z
                    WHERE EXTRACT(MONTH FROM Z.DTLAN) = ?
                      AND EXTRACT(YEAR FROM Z.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)))";

// Appended for an entity of TIPO 1: the organs of the court types 24 and 27 stay out.
constexpr auto kSemTipos24e27 = "  and ((B.CODAUDESP IS NULL) OR (B.CODAUDESP not IN('24','27'))) ";

QString condicaoTipoEntidade(engine::TdmArqs& e)
{
    const data::ClientDataSet tipo =
        e.consultar(QStringLiteral("select tipo from tabEmpresa Where empresa = ?"), {db::Value(e.Entidade)});
    if (!tipo.isEmpty() && tipo.value(QStringLiteral("TIPO")).toString().trimmed() == u"1")
        return QString::fromLatin1(kSemTipos24e27);
    return {};
}

std::vector<db::Value> parametrosDoMes(const engine::TdmArqs& e)
{
    return cargaMensal(e) ? std::vector<db::Value>{db::Value(e.Mes)} : std::vector<db::Value>{};
}

// ---------------------------------------------------------------------------------------
// ORGAO: one record per budget organ.

constexpr auto kSqlOrgao = R"(
SELECT DISTINCT A.ORGAO AS ORG_CODIGO, B.NOME AS ORG_NOME
  FROM DESORC A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE Upper(Substring(b.nome from 1 for 5)) <> 'EXTRA'
   AND A.Poder <> 99
   AND B.Poder <> 99)";

constexpr auto kSqlOrgaoMensal = R"(
SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.NOME AS ORG_NOME
  FROM DESDIS A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE A.ORGAO NOT IN (SELECT C.ORGAO FROM DESORC C WHERE C.EMPRESA = A.EMPRESA)
   AND A.DOTAC = 0
   AND Upper(Substring(b.nome from 1 for 5)) <> 'EXTRA'
   AND A.Poder <> 99
   AND B.Poder <> 99)";

const Checagem kOrgao00001{"ORGAO.00001", u"Nome do Orgão",
                           u"Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"};
const Checagem kOrgao00002{"ORGAO.00002", u"Código do Orgão",
                           u"Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"};
const Checagem kOrgao00003{
    "ORGAO.00003", u"Código do Orgão",
    u"Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa. (Só pode haver um orgão para "
    u"cada entidade. Tente cadastrar um orgão diferente para cada entidade)"};

void mapearOrgao(Saida& s, const Fonte& f)
{
    s(u"ORG_Codigo", Ret_MT(u"S", f("ORG_CODIGO"), 2));
    s(u"ORG_Nome", Ret_MT(u"S", core::SemAcentos(core::Upper(f("ORG_NOME"))), 120));
}

// ---------------------------------------------------------------------------------------
// ORGAO_TIPO: one record per budget organ with its court type.

constexpr auto kSqlOrgaoTipo = R"(
SELECT DISTINCT A.ORGAO AS ORG_CODIGO, B.CODAUDESP AS ORG_TIPO
  FROM DESORC A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE B.PODER <> 99)";

constexpr auto kSqlOrgaoTipoMensal = R"(
SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.CODAUDESP AS ORG_TIPO
  FROM DESDIS A
  JOIN TABORGAO B ON B.ORGAO = A.ORGAO
 WHERE A.ORGAO NOT IN (SELECT C.ORGAO FROM DESORC C WHERE C.EMPRESA = A.EMPRESA)
   AND B.PODER <> 99
   AND A.DOTAC = 0)";

const Checagem kOrgaoTipo00001{"ORGAO_TIPO.00001", u"Tipo do Orgão",
                               u"Módulo Aplic > Configurações > Tipo de Orgão"};

void mapearOrgaoTipo(Saida& s, const Fonte& f)
{
    s(u"ORG_Codigo", Ret_MT(u"S", f("ORG_CODIGO"), 2));
    s(u"ORG_Tipo", Ret_MT(u"I", f("ORG_TIPO"), 0));
}

// ---------------------------------------------------------------------------------------
// UNIDADE_ORCAMENTARIA: one record per budget unit, with the law that created it.

constexpr auto kSqlUnidade = R"(
SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, A.UNIDADE AS UNOR_CODIGO, B.NOME AS UNOR_NOME,
       B.LEI_NUMERO AS LEI_NUMERO, c.lei_ano as anolei
  FROM DESORC A
  LEFT JOIN TABUNIDADE B ON B.PODER = A.PODER AND B.ORGAO = A.ORGAO AND B.UNIDADE = A.UNIDADE
  LEFT JOIN VUVAD_LEI C ON C.LEI_NUMERO = B.LEI_NUMERO
 WHERE B.PODER <> 99)";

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

void mapearUnidade(Saida& s, const Fonte& f, const QString& unorCodigo, const QString& leiNumero)
{
    s(u"ORG_Codigo", Ret_MT(u"S", f("ORG_CODIGO"), 2));
    s(u"UNOR_Codigo", unorCodigo);
    s(u"UNOR_Nome", Ret_MT(u"S", f("UNOR_NOME"), 120));
    s(u"LEI_Numero", Ret_MT(u"S", leiNumero, 10));
}

// ---------------------------------------------------------------------------------------
// LOA: the header of the annual budget law (one record per row of PARAMORC).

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
    s(u"LOA_AnoExercicio", Ret_MT(u"S", f("LOA_ANOEXERCICIO"), 4));
    s(u"LEI_Numero", Ret_MT(u"S", leiNumero, 10));
    s(u"LOA_PercARO", Ret_MT(u"V", port::Decimal(), 2));
    s(u"LOA_PercCredSup", Ret_MT(u"V", f.decimal("LOA_PERCCREDSUP"), 2));
    s(u"LOA_TOTALDESPESA", Ret_MT(u"V", f.decimal("LOA_TOTALDESPESA"), 2));
    s(u"LOA_TOTALRECEITA", Ret_MT(u"V", f.decimal("LOA_TOTALRECEITA"), 2));
}

// ---------------------------------------------------------------------------------------
// LOA_UG_DETALHE: one record per entity, with its initial budget expense and revenue.

constexpr auto kSqlLoaUgDetalhe = R"(
SELECT (SELECT CADCLI.MEXER FROM CADCLI) AS Ano,
       e.Cod_Tce,
       (SELECT coalesce(SUM(d.dotac), 0) FROM desorc d WHERE d.empresa = e.empresa) AS Despesa,
       (SELECT coalesce(SUM(r.totor), 0) FROM recorc r WHERE r.empresa = e.empresa) AS Receita
  FROM TABEMPRESA e)";

void mapearLoaUgDetalhe(Saida& s, const Fonte& f)
{
    s(u"LOA_AnoExercicio", Ret_MT(u"S", f("ANO"), 4));
    s(u"UG_CODIGO", Ret_MT(u"S", f("COD_TCE"), 7));
    s(u"ORCINI_VALORDESPESA", Ret_MT(u"V", f.decimal("DESPESA"), 2));
    s(u"ORCINI_VALORRECEITA", Ret_MT(u"V", f.decimal("RECEITA"), 2));
}

} // namespace

void ORGAO(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("ORGAO")))
        return;
    Saida s(QStringLiteral("CdsOrgao"), camposDe({{u"ORG_Codigo", 2}, {u"ORG_Nome", 120}}));
    const QString condicao = condicaoTipoEntidade(e);
    if (cargaMensal(e))
        e.SQL(QString::fromUtf8(kSqlOrgaoMensal) + QString::fromUtf8(kAlteradaNoMes) + condicao, true,
              parametrosDoMes(e));
    else
        e.SQL(QString::fromUtf8(kSqlOrgao) + condicao, false);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString codigo = f("ORG_CODIGO");
        if (f.vazio("ORG_NOME"))
            logar(e, kOrgao00001, QStringLiteral("Nome do Orgão não pode ser vazio (Orgão:") + codigo + u')');
        if (codigo.size() > 2)
            logar(e, kOrgao00002,
                  QStringLiteral("Código do Orgão não pode ser maior que 2 Digitos (Orgão:") + codigo + u')');
        if (s.cds().findRecord({QStringLiteral("ORG_Codigo")}, {db::Value(codigo.left(2))}))
            logar(e, kOrgao00003, QStringLiteral("Código do Orgão em Duplicidade (Orgão: ") + codigo + u')');
        s.novo();
        mapearOrgao(s, f);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void ORGAO_TIPO(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("ORGAO_TIPO")))
        return;
    Saida s(QStringLiteral("CdsOrgao_Tipo"), camposDe({{u"ORG_Codigo", 2}, {u"ORG_Tipo", 0}}));
    const QString condicao = condicaoTipoEntidade(e);
    if (cargaMensal(e))
        e.SQL(QString::fromUtf8(kSqlOrgaoTipoMensal) + QString::fromUtf8(kAlteradaNoMes) + condicao, true,
              parametrosDoMes(e));
    else
        e.SQL(QString::fromUtf8(kSqlOrgaoTipo) + condicao, false);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        if (f.vazio("ORG_TIPO"))
            logar(e, kOrgaoTipo00001,
                  QStringLiteral("Tipo do Orgão não pode ser vazio (Orgao:") + f("ORG_CODIGO") + u')');
        s.novo();
        mapearOrgaoTipo(s, f);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void UNIDADE_ORCAMENTARIA(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("UNIDADE_ORCAMENTARIA")))
        return;
    Saida s(QStringLiteral("CdsUnidade_Orcamentaria"),
            camposDe({{u"ORG_Codigo", 2}, {u"UNOR_Codigo", 3}, {u"UNOR_Nome", 120}, {u"LEI_Numero", 10}}));
    if (cargaMensal(e))
        e.SQL(QString::fromUtf8(kSqlUnidadeMensal) + QString::fromUtf8(kAlteradaNoMes), true,
              parametrosDoMes(e));
    else
        e.SQL(QString::fromUtf8(kSqlUnidade), true);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString orgaoUnidade = f("ORG_CODIGO") + u'.' + core::STRZERO(f("UNOR_CODIGO"), 3);
        QString leiNumero;
        if (f.vazio("LEI_NUMERO"))
            logar(e, kUnidade00001,
                  QStringLiteral("Lei da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:") +
                      orgaoUnidade + QStringLiteral(" - ") + f("UNOR_NOME") + u')');
        else if (f.vazio("ANOLEI"))
            logar(e, kUnidade00002,
                  QStringLiteral("Ano da Lei ") + f("LEI_NUMERO") +
                      QStringLiteral(" da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:") +
                      orgaoUnidade + u')');
        else
            leiNumero = e.VerificaLEI(QStringLiteral("LEI"), f("LEI_NUMERO"), f("ANOLEI"), f("EMPRESA"),
                                      QString(), true);
        if (f.vazio("UNOR_NOME"))
            logar(e, kUnidade00003,
                  QStringLiteral("Nome do Orgão não pode ser vazio (Orgão:") + orgaoUnidade + u')');
        const QString unorCodigo = codigoUnidade(f("UNOR_CODIGO"), e.CkZeroADireitaNaUnidade);
        s.novo();
        mapearUnidade(s, f, unorCodigo, leiNumero);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void LOA(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("LOA")))
        return;
    Saida s(QStringLiteral("CdsLOA"), camposDe({{u"LOA_AnoExercicio", 4},
                                                {u"LEI_Numero", 10},
                                                {u"LOA_PercARO", 6},
                                                {u"LOA_PercCredSup", 6},
                                                {u"LOA_TOTALDESPESA", 17},
                                                {u"LOA_TOTALRECEITA", 17}}));
    e.SQL(QString::fromUtf8(kSqlLoa), false);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString leiNumero = e.VerificaLEI(QStringLiteral("ORCAMENTO"), f("LEI_NUMERO"), f("ANOLEI"),
                                                QString(), QStringLiteral("05"), true);
        s.novo();
        mapearLoa(s, f, leiNumero);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void LOA_UG_DETALHE(engine::TdmArqs& e)
{
    if (!e.iniciarArquivo(QStringLiteral("LOA_UG_DETALHE")))
        return;
    Saida s(QStringLiteral("CdsLOA_UG_DETALHE"), camposDe({{u"LOA_AnoExercicio", 4},
                                                           {u"UG_CODIGO", 7},
                                                           {u"ORCINI_VALORDESPESA", 17},
                                                           {u"ORCINI_VALORRECEITA", 17}}));
    e.SQL(QString::fromUtf8(kSqlLoaUgDetalhe), false);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        s.novo();
        mapearLoaUgDetalhe(s, f);
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

} // namespace layouts
