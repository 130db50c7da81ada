// PPA and LDO layouts: the goals of the multi-year plan per function, subfunction, programme,
// action and year, and the goals of the budget-guidelines law for its year, built from the
// plan's actions with the changes that later laws made to them.
#include <map>
#include <set>
#include <tuple>

#include <QDate>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// PPA: one record per action of the plan and year of the plan, with its two goals.

constexpr Layout kPpa{
    .nome = u"PPA",
    .saida = u"CdsPPA",
    .campos = {S(u"FN_Codigo", 2), S(u"SFN_Codigo", 3), S(u"PRG_Codigo", 4), S(u"PPA_Exercicio", 4),
               Livre(u"PRAT_NUMERO", 5), V(u"PPA_ValorMetaFinanceira", 17), V(u"PPA_ValorMetaFisica", 17),
               S(u"LEI_Numero", 10)},
};

// One SELECT per plan year k (%1): the year is the plan's first year plus k - 1. %2 is the
// condition on the plan's last year.
constexpr auto kSqlPpaAno = R"(
SELECT A.EMPRESA,
       A.FUNCAO AS FN_CODIGO,
       A.SUBFUNCAO AS SFN_CODIGO,
       B.PROGRAMA AS PRG_CODIGO,
       A.PROJATIV AS PRAT_NUMERO,
       CAST(C.ANOINI + %1 - 1 AS VARCHAR(4)) AS PPA_EXERCICIO,
       COALESCE(SUM(A.ANO%1), 0) AS PPA_VALORMETAFINANCEIRA,
       COALESCE(SUM(A.META%1), 0) AS PPA_VALORMETAFISICA,
       C.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI
  FROM PPA_ACOES A
  JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG
  JOIN PPA_CADASTRO C ON C.CODLEI = A.CODLEI
 WHERE A.TIPO_LANC = 'NV'
   AND B.PPA = 'S'
   AND B.TIPO_LANC = 'NV'
   AND C.MODULO = 'PPA'
   AND C.TIPO_LANC = 'NV'%2
 GROUP BY A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, C.ANOINI, C.LEI, C.DTLEI, A.PROJATIV)";

// Only the plans of the years a new plan starts may still run; in the other years the plan
// in force is the one without end ('2099').
constexpr auto kAnosDeNovoPlano = "2014,2018,2022";
constexpr auto kCondicaoPlanoSemFim = "\n   AND C.ANOFIM = '2099' ";

// Entity, function, subfunction and programme as the plan asks, then action and year so
// that a run is reproducible.
constexpr auto kSqlPpaOrdem = R"(
 ORDER BY 1, 2, 3, 4, 5, 6)";

// The actions included by a law dated in the run's month of the exercise year.
constexpr auto kSqlPpaMensal = R"(
SELECT A.EMPRESA,
       A.FUNCAO AS FN_CODIGO,
       A.SUBFUNCAO AS SFN_CODIGO,
       B.PROGRAMA AS PRG_CODIGO,
       A.PROJATIV AS PRAT_NUMERO,
       CAST(EXTRACT(YEAR FROM C.DTLEI) AS VARCHAR(4)) AS PPA_EXERCICIO,
       '0' AS PPA_VALORMETAFINANCEIRA,
       '0' AS PPA_VALORMETAFISICA,
       C.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI
  FROM PPA_ACOES A
  JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG
  JOIN PPA_CADASTRO C ON C.CODLEI = A.CODLEI
 WHERE B.PPA = 'S'
   AND EXTRACT(MONTH FROM C.DTLEI) = ?
   AND EXTRACT(YEAR FROM C.DTLEI) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND A.TIPO_LANC = 'IN'
 GROUP BY A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, A.PROJATIV, C.ANOINI, C.LEI, C.DTLEI, A.TIPO_LANC
 ORDER BY 1, 2, 3, 4, 5, 6)";

// The warning of a plan year without one of its goals names the action where it is fixed; it
// is about no record (line 0), since the row is not written.
void logarMetaZero(TdmArqs& e, const Fonte& f)
{
    e.Log(QStringLiteral("PPA..00001"), QStringLiteral("PPA."), QStringLiteral("A"), e.Arq,
          QStringLiteral("Valor da Meta Financeira ou Meta Fisica com Zero."),
          QStringLiteral("PPA > Programas do PPA > Programas, rever dados do Programa: ") + f("PRG_CODIGO") +
              QStringLiteral(" Função: ") + f("FN_CODIGO") + QStringLiteral(" Subfunção: ") +
              f("SFN_CODIGO") + QStringLiteral(" Ação: ") + f("PRAT_NUMERO"),
          0);
}

void mapearPpa(Saida& s, const Fonte& f, const QString& pratNumero, const QString& leiNumero)
{
    s(u"FN_Codigo", f("FN_CODIGO"));
    s(u"SFN_Codigo", f("SFN_CODIGO"));
    s(u"PRG_Codigo", f("PRG_CODIGO"));
    s(u"PPA_Exercicio", f("PPA_EXERCICIO"));
    s(u"PRAT_NUMERO", pratNumero);
    s(u"PPA_ValorMetaFinanceira", f.decimal("PPA_VALORMETAFINANCEIRA"));
    s(u"PPA_ValorMetaFisica", f.decimal("PPA_VALORMETAFISICA"));
    s(u"LEI_Numero", leiNumero);
}

QString sqlPpaPlanejamento(const TdmArqs& e)
{
    const QString condicao = QString::fromLatin1(kAnosDeNovoPlano).contains(e.carga().Ano)
                                 ? QString()
                                 : QString::fromLatin1(kCondicaoPlanoSemFim);
    QStringList anos;
    for (int k = 1; k <= 4; ++k)
        anos.append(sql(kSqlPpaAno).arg(k).arg(condicao));
    return anos.join(QStringLiteral("\n UNION ALL")) + sql(kSqlPpaOrdem);
}

// ---------------------------------------------------------------------------------------
// LDO: one record per action of the LDO programmes (per programme, function, subfunction and
// law), with its final goals of the LDO's year.

// PRG_Codigo is padded to four, function and subfunction are written as stored, the action
// by the switch.
constexpr Layout kLdo{
    .nome = u"LDO",
    .saida = u"CdsLDO",
    .campos = {Livre(u"PRG_Codigo", 4), Livre(u"FN_Codigo", 2), Livre(u"SFN_Codigo", 3),
               Livre(u"PRAT_Numero", 5), V(u"LDO_ValorMetaFinanceira", 17), V(u"LDO_ValorMetaFisica", 17),
               S(u"LEI_Numero", 10)},
};

constexpr auto kSqlLeiLdo = R"(
SELECT LEI AS LEI_NUMERO, EXTRACT(YEAR FROM DTLEI) AS ANOLEI FROM PPA_CADASTRO WHERE MODULO = 'LDO'
 ORDER BY CODLEI)";

// The plan's own header of a piece; with several, the first law counts.
constexpr auto kSqlCabecalhoNovo = R"(
SELECT * FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = ? ORDER BY CODLEI)";

constexpr auto kSqlCabecalhosDoModulo = R"(
SELECT * FROM PPA_CADASTRO WHERE MODULO = ?)";

// The actions of the piece's programmes of one launch type (%1), summed per action, law,
// programme, entity, function and subfunction. %2 leaves out, with a date, the actions that a
// change law in force on that date excluded.
constexpr auto kSqlAcoesDoModulo = R"(
SELECT A.PROJATIV, A.CODLEI, A.CODACAO, A.CODPROG, B.PROGRAMA, A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, A.TIPO_LANC,
       COALESCE(SUM(A.META1), 0) AS META1_INI, COALESCE(SUM(A.META2), 0) AS META2_INI,
       COALESCE(SUM(A.META3), 0) AS META3_INI, COALESCE(SUM(A.META4), 0) AS META4_INI,
       COALESCE(SUM(A.ANO1), 0) AS ANO1_INI, COALESCE(SUM(A.ANO2), 0) AS ANO2_INI,
       COALESCE(SUM(A.ANO3), 0) AS ANO3_INI, COALESCE(SUM(A.ANO4), 0) AS ANO4_INI
  FROM PPA_ACOES A
  JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG
 WHERE A.TIPO_LANC = '%1'
   AND B.LDO = 'S'%2
 GROUP BY A.PROJATIV, A.CODLEI, A.CODACAO, A.CODPROG, B.PROGRAMA, A.EMPRESA, A.FUNCAO, A.SUBFUNCAO,
          A.TIPO_LANC)";

// An exclusion without action would exclude every action (NOT IN over a null): it excludes none.
constexpr auto kCondicaoNaoExcluida = R"(
   AND A.CODACAO NOT IN (SELECT X.CODACAO FROM PPA_ACAOALT X
                           JOIN PPA_CADASTRO Y ON Y.CODLEI = X.CODLEI
                          WHERE X.SITUACAO = 'EX' AND X.CODACAO IS NOT NULL AND Y.DTINIALT <= ?))";

constexpr auto kSqlAcoesOrdem = R"(
 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9)";

// The changes of the actions by the change laws in force on the date.
constexpr auto kSqlAlteracoesEmVigor = R"(
SELECT A.CODACAO, A.CODPROG,
       COALESCE(SUM(A.META1), 0) AS META1, COALESCE(SUM(A.META2), 0) AS META2,
       COALESCE(SUM(A.META3), 0) AS META3, COALESCE(SUM(A.META4), 0) AS META4,
       COALESCE(SUM(A.ANO1), 0) AS ANO1, COALESCE(SUM(A.ANO2), 0) AS ANO2,
       COALESCE(SUM(A.ANO3), 0) AS ANO3, COALESCE(SUM(A.ANO4), 0) AS ANO4
  FROM PPA_ACAOALT A
  JOIN PPA_CADASTRO B ON B.CODLEI = A.CODLEI
 WHERE A.SITUACAO = 'AL'
   AND B.DTINIALT <= ?
 GROUP BY A.CODACAO, A.CODPROG)";

constexpr auto kSqlLeisEmVigor = R"(
SELECT CODLEI FROM PPA_CADASTRO WHERE DTINIALT <= ?)";

constexpr auto kSqlParametro = R"(
SELECT * FROM PPA_PARAMETRO)";

const Checagem kLdo00001{"LDO.00001", u"Ano da LDO",
                         u"PPA > Lei do PPA e LDO > Lei da LDO > Campos Ano Inicial (o ano da LDO precisa "
                         u"ser um dos quatro anos do PPA)"};

// The goals of one plan year of a work row: the plan's goal, the sum of its changes, their
// total.
struct Metas {
    port::Decimal ini;
    port::Decimal alt;
    port::Decimal fim;
};

// A row of the action work set (CdsXmlAcao): one action of a programme, function and
// subfunction under one law, with its financial (ANO) and physical (META) goals per plan year.
struct LinhaAcao {
    int CODPROG = 0;
    int EMPRESA = 0;
    QString FUNCAO;
    QString SUBFUNCAO;
    QString CODLEI;
    QString PROJATIV;
    QString PROGRAMA;
    Metas ANO[4];
    Metas META[4];
};

using ChaveAcao = std::tuple<QString, QString, int, QString, int, QString, QString>;

// The work set, in the order its rows were made.
struct CdsXmlAcao {
    std::vector<LinhaAcao> linhas;
    std::map<ChaveAcao, std::size_t> indice; // PROJATIV;CODLEI;CODPROG;PROGRAMA;EMPRESA;FUNCAO;SUBFUNCAO
};

// The plan-year column (1 to 4) that holds the LDO's year, 0 when the LDO year is not one of
// the plan's four years or there is no plan header (the old "_FIM" and "0000_FIM" columns,
// which named no field).
int LDO_CAMPO(TdmArqs& e)
{
    const data::ClientDataSet ldo = e.consultar(sql(kSqlCabecalhoNovo), {db::Value(QStringLiteral("LDO"))});
    const int anoLdo = ldo.isEmpty() ? 1900 : int(ldo.value(QStringLiteral("ANOINI")).toInt());
    const data::ClientDataSet ppa = e.consultar(sql(kSqlCabecalhoNovo), {db::Value(QStringLiteral("PPA"))});
    if (ppa.isEmpty())
        return 0;
    const int n = anoLdo - int(ppa.value(QStringLiteral("ANOINI")).toInt()) + 1;
    return n >= 1 && n <= 4 ? n : 0;
}

port::Decimal decimalDe(const data::RecordView& r, const char* coluna)
{
    return r.value(QString::fromLatin1(coluna)).toDecimal();
}

// Fills the work set with the actions of the piece's programmes (`modulo`, "LDO"): without a
// date the plan's own actions, with a date (the last day of the run's month) also the actions
// included by the change laws in force on it, less those they excluded, with the changes in
// force. Every month selects the plan's actions ('NV') and then the included ones ('IN'): the
// merge expects each action of a law once per launch type.
CdsXmlAcao Acoes_ppa(TdmArqs& e, const std::optional<QDate>& data, const QString& modulo)
{
    CdsXmlAcao set;
    if (e.consultar(sql(kSqlCabecalhosDoModulo), {db::Value(modulo)}).isEmpty())
        return set;

    std::vector<db::Value> parametros;
    QString texto;
    if (!data) {
        texto = sql(kSqlAcoesDoModulo).arg(QStringLiteral("NV"), QString()) + sql(kSqlAcoesOrdem);
    } else {
        const QString condicao = sql(kCondicaoNaoExcluida);
        texto = sql(kSqlAcoesDoModulo).arg(QStringLiteral("NV"), condicao) + QStringLiteral("\n UNION ALL") +
                sql(kSqlAcoesDoModulo).arg(QStringLiteral("IN"), condicao) + sql(kSqlAcoesOrdem);
        parametros = {db::Value(*data), db::Value(*data)};
    }
    const data::ClientDataSet acoes = e.consultar(texto, parametros);

    std::map<std::pair<QString, int>, data::RecordView> alteracoes;
    std::set<QString> leisEmVigor;
    data::ClientDataSet alteradas;
    if (data) {
        alteradas = e.consultar(sql(kSqlAlteracoesEmVigor), {db::Value(*data)});
        for (int i = 0; i < alteradas.recordCount(); ++i) {
            const data::RecordView r = alteradas.recordAt(i);
            alteracoes.emplace(std::pair(r.value(QStringLiteral("CODACAO")).toString(),
                                         int(r.value(QStringLiteral("CODPROG")).toInt())),
                               r);
        }
        const data::ClientDataSet leis = e.consultar(sql(kSqlLeisEmVigor), {db::Value(*data)});
        for (int i = 0; i < leis.recordCount(); ++i)
            leisEmVigor.insert(leis.recordAt(i).value(QStringLiteral("CODLEI")).toString());
    }
    const data::ClientDataSet parametro = e.consultar(sql(kSqlParametro));
    const bool ldoZero =
        !parametro.isEmpty() && parametro.value(QStringLiteral("LDO_ZERO")).toString() == u"S";
    const int n = LDO_CAMPO(e);

    static constexpr const char* kAnoIni[] = {"ANO1_INI", "ANO2_INI", "ANO3_INI", "ANO4_INI"};
    static constexpr const char* kMetaIni[] = {"META1_INI", "META2_INI", "META3_INI", "META4_INI"};
    static constexpr const char* kAno[] = {"ANO1", "ANO2", "ANO3", "ANO4"};
    static constexpr const char* kMeta[] = {"META1", "META2", "META3", "META4"};

    for (int i = 0; i < acoes.recordCount(); ++i) {
        const data::RecordView r = acoes.recordAt(i);
        LinhaAcao nova;
        nova.CODPROG = int(r.value(QStringLiteral("CODPROG")).toInt());
        nova.EMPRESA = int(r.value(QStringLiteral("EMPRESA")).toInt());
        nova.FUNCAO = r.value(QStringLiteral("FUNCAO")).toString();
        nova.SUBFUNCAO = r.value(QStringLiteral("SUBFUNCAO")).toString();
        nova.CODLEI = r.value(QStringLiteral("CODLEI")).toString();
        nova.PROJATIV = r.value(QStringLiteral("PROJATIV")).toString();
        nova.PROGRAMA = r.value(QStringLiteral("PROGRAMA")).toString();
        const auto alteracao = alteracoes.find({r.value(QStringLiteral("CODACAO")).toString(), nova.CODPROG});
        for (int k = 0; k < 4; ++k) {
            nova.ANO[k].ini = decimalDe(r, kAnoIni[k]);
            nova.META[k].ini = decimalDe(r, kMetaIni[k]);
            if (alteracao != alteracoes.end()) {
                nova.ANO[k].alt = decimalDe(alteracao->second, kAno[k]);
                nova.META[k].alt = decimalDe(alteracao->second, kMeta[k]);
            }
        }
        // An included action counts once its law is in force.
        if (r.value(QStringLiteral("TIPO_LANC")).toString() == u"IN" && leisEmVigor.count(nova.CODLEI) == 0)
            continue;
        // Without the parameter an action counts only with a goal in the LDO's year.
        if (!ldoZero && n != 0 && (nova.ANO[n - 1].ini + nova.ANO[n - 1].alt).isZero() &&
            (nova.META[n - 1].ini + nova.META[n - 1].alt).isZero())
            continue;

        const ChaveAcao chave{nova.PROJATIV, nova.CODLEI, nova.CODPROG,  nova.PROGRAMA,
                              nova.EMPRESA,  nova.FUNCAO, nova.SUBFUNCAO};
        const auto [posicao, inserida] = set.indice.try_emplace(chave, set.linhas.size());
        if (inserida)
            set.linhas.push_back(nova);
        LinhaAcao& linha = set.linhas[posicao->second];
        for (int k = 0; k < 4; ++k) {
            for (auto [metas, da] : {std::pair(linha.ANO, nova.ANO), std::pair(linha.META, nova.META)}) {
                if (!inserida) {
                    metas[k].ini += da[k].ini;
                    metas[k].alt += da[k].alt;
                }
                metas[k].fim = metas[k].ini + metas[k].alt;
                if (ldoZero)
                    metas[k] = {};
            }
        }
    }
    return set;
}

void mapearLdo(Saida& s, const LinhaAcao& a, int n, const QString& pratNumero, const QString& leiNumero)
{
    s(u"PRG_Codigo", core::STRZERO(a.PROGRAMA, 4));
    s(u"FN_Codigo", a.FUNCAO);
    s(u"SFN_Codigo", a.SUBFUNCAO);
    s(u"PRAT_Numero", pratNumero);
    s(u"LDO_ValorMetaFinanceira", a.ANO[n - 1].fim);
    s(u"LDO_ValorMetaFisica", a.META[n - 1].fim);
    s(u"LEI_Numero", leiNumero);
}

void PPA(TdmArqs& e)
{
    const bool mensal = e.carga().cargaMensal();
    const Consulta consulta =
        mensal ? Consulta{.sql = sql(kSqlPpaMensal), .porEntidade = true, .parametros = {e.carga().Mes}}
               : Consulta{.sql = sqlPpaPlanejamento(e), .porEntidade = true};
    escrever(e, kPpa, consulta, [&](const Fonte& f, Saida& s) {
        const QString leiNumero = e.VerificaLEI(QStringLiteral("PPA"), f("LEI_NUMERO"), f("ANOLEI"),
                                                f("EMPRESA"), QStringLiteral("07"), true);
        if (!mensal &&
            (f.decimal("PPA_VALORMETAFINANCEIRA").isZero() || f.decimal("PPA_VALORMETAFISICA").isZero())) {
            logarMetaZero(e, f);
            return;
        }
        mapearPpa(s, f, numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade),
                  leiNumero);
    });
}

void LDO(TdmArqs& e)
{
    Escrita w(e, kLdo);
    if (!w.selecionada())
        return;
    std::optional<QDate> data;
    if (e.carga().cargaMensal())
        data = QDate(e.carga().Ano.toInt(), e.carga().Mes.toInt(), e.carga().Dia.toInt());
    const CdsXmlAcao acoes = Acoes_ppa(e, data, QStringLiteral("LDO"));

    e.SQL(sql(kSqlLeiLdo), false);
    const QString leiNumero = e.VerificaLEI(
        QStringLiteral("LDO"),
        e.CdsGeral.isEmpty() ? QString() : e.CdsGeral.value(QStringLiteral("LEI_NUMERO")).toString(),
        e.CdsGeral.isEmpty() ? QString() : e.CdsGeral.value(QStringLiteral("ANOLEI")).toString(),
        QString::number(e.carga().Entidade), QStringLiteral("06"), true);

    const int n = LDO_CAMPO(e);
    bool anoForaDoPlano = false;
    for (const LinhaAcao& a : acoes.linhas) {
        if (a.EMPRESA != e.carga().Entidade)
            continue;
        // An LDO year outside the plan's four years names no goal column: the file stays empty.
        if (n == 0) {
            anoForaDoPlano = true;
            break;
        }
        mapearLdo(w.saida(), a, n,
                  numeroProjetoAtividade(a.PROJATIV, e.carga().CkZeroADireitaNoProjetoAtividade), leiNumero);
        w.saida().gravar();
        e.atenderEventos();
    }
    if (anoForaDoPlano)
        logarSemLinha(
            e, kLdo00001,
            QStringLiteral("O ano da LDO não é um dos quatro anos do PPA (ou não há PPA cadastrado); "
                           "as metas da LDO não foram geradas."));
    w.fechar();
}

const EntradaEscritor kEscritores[] = {
    {u"PPA", &PPA},
    {u"LDO", &LDO},
};

} // namespace

TabelaEscritores escritoresPpaLdo()
{
    return kEscritores;
}

} // namespace layouts
