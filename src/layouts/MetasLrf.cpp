// LRF goal layouts: the bimonthly revenue-collection targets of the forecast, the monthly
// disbursement schedule of the initial appropriations and the impact estimates of the
// program's register.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/NiveisReceita.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// LRF_META_ARRECADACAO: one record per query row, appended in query order (nothing merges): a prefix of a
// revenue code (or of a deduction's court code), a resource source and a bimester, with the forecast of its
// months.

constexpr Layout kMetaArrecadacao{
    .nome = u"LRF_META_ARRECADACAO",
    .saida = u"CdsLRF_Meta_Arrecadacao",
    .campos = {S(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2), S(u"PVRC_MesReferencia", 2),
               S(u"DRIDS_Codigo", 1), S(u"DRGRP_Codigo", 1), S(u"DRESP_Codigo", 2), S(u"DESTREC_CODIGO", 6),
               I(u"LRFMA_BimestreReferencia"), V(u"LRFMA_Valor", 17)},
};

// A prefix length of the revenue code and the stretch of the code that must not be zero.
struct PrefixoMeta {
    // Number of leading characters of the origin code that form the prefix.
    int tamanho;
    // 1-based start of the stretch, as SUBSTRING ... FROM takes it.
    int de; // 0: no condition
    int comprimento;
    // Text the stretch must differ from for the prefix row to be kept.
    const char* zeros;
};
// An entry keeps a prefix only where its closing stretch is not zero. For example, {7, 6, 2, "00"}
// keeps SUBSTRING(code FROM 1 FOR 7) only when characters 6 and 7 are not 00. The length-1 entry
// has no condition.
constexpr PrefixoMeta kPrefixosCurtos[] = {
    {1, 0, 0, ""},   {2, 2, 1, "0"}, {3, 3, 1, "0"},   {4, 4, 1, "0"},
    {7, 6, 2, "00"}, {9, 9, 1, "0"}, {11, 11, 1, "0"},
};
// These run as separate queries from the short prefixes, so their rows follow all the short-prefix
// rows in the output.
constexpr PrefixoMeta kPrefixosLongos[] = {{14, 13, 2, "00"}, {17, 16, 2, "00"}, {20, 19, 2, "00"}};

// Column names of the two months summed for bimester b+1, indexed 0 to 5.
constexpr const char* kMesesDoBimestre[6][2] = {
    {"VJANEIRO", "VFEVEREIRO"}, {"VMARCO", "VABRIL"},      {"VMAIO", "VJUNHO"},
    {"VJULHO", "VAGOSTO"},      {"VSETEMBRO", "VOUTUBRO"}, {"VNOVEMBRO", "VDEZEMBRO"},
};

// %1: the code prefix, %2: the bimester, %3: the bimester's sum, %4: the prefix's condition,
// %5: the month filter.
constexpr auto kSqlMetaReceita = R"(
SELECT ro.FONINDUSO AS DRIDS_CODIGO,
       ro.FONGRUPO AS DRGRP_CODIGO,
       ro.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(RO.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       %1 AS ESPRC_CODIGO,
       '%2' AS BIMESTRE,
       %3 AS VALOR
  FROM PREREC A
  JOIN RECTAB RT ON RT.CODRE = A.CODRE
  LEFT JOIN RECORC RO ON RO.FICHA = A.FICHARECORC
  LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO
 WHERE (A.CODRE NOT LIKE '9%')
   AND RO.EMPRESA = ?%4%5
 GROUP BY 1, 2, 3, 4, 5)";

// %6: the deduction type of the setting's code, %7: the deduction prefixes.
constexpr auto kSqlMetaDeducao = R"(
SELECT ro.FONINDUSO AS DRIDS_CODIGO,
       ro.FONGRUPO AS DRGRP_CODIGO,
       ro.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(RO.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       %6 AS TOPR_CODIGO,
       %1 AS ESPRC_CODIGO,
       '%2' AS BIMESTRE,
       %3 AS VALOR
  FROM RECORC_DEDUCOES RD
  JOIN RECORC RO ON RO.FICHA = RD.FICHA
  LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO
  LEFT JOIN PREREC A ON A.fichadeduz = rd.ficha
 WHERE %7
   AND RO.EMPRESA = ?%4
 GROUP BY 1, 2, 3, 4, 5, 6, 7)";

// Orders revenue members by the code prefix (column 5), then the bimester, then the four source
// columns.
constexpr auto kOrdemMeta = " ORDER BY 5,6,1,2,3,4";
// The deduction queries have the code in column 6 and the bimester in column 7: the order
// ends with it so that a run is reproducible.
constexpr auto kOrdemMetaDeducao = " ORDER BY 5,6,1,2,3,4,7";
// Revenue rows use the origin revenue code when RT has one, and otherwise the forecast's own code.
constexpr auto kOrigemReceita = "COALESCE(RT.CODRE_ORIGEM, A.CODRE)";
// Deduction rows take their prefix from the deduction's court code.
constexpr auto kOrigemDeducao = "RD.COD_TCE";

// The chain of members of one query: one per prefix length (outer) and bimester (inner).
QString membrosMeta(const char* membro, std::span<const PrefixoMeta> prefixos, const QString& x, bool deducao,
                    const QString& filtro, const QString& condicaoDeducao)
{
    QStringList membros;
    for (const PrefixoMeta& p : prefixos) {
        // With kOrigemDeducao and length 4, this gives SUBSTRING(RD.COD_TCE FROM 1 FOR 4).
        const QString codigo =
            QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(x, QString::number(p.tamanho));
        // An entry with de equal to 0 adds no condition.
        const QString condicao = p.de == 0
                                     ? QString()
                                     : QStringLiteral("\n   AND SUBSTRING(%1 FROM %2 FOR %3) <> '%4'")
                                           .arg(x, QString::number(p.de), QString::number(p.comprimento),
                                                QString::fromLatin1(p.zeros));
        // Each prefix gets six members, so the seven short prefixes make 42 members and the three
        // long ones make 18.
        for (int b = 0; b < 6; ++b) {
            const QString m1 = QString::fromLatin1(kMesesDoBimestre[b][0]);
            const QString m2 = QString::fromLatin1(kMesesDoBimestre[b][1]);
            // In deductions, each month's sum falls back to 0 before the addition. In revenue, the
            // two sums are added as they come.
            const QString soma =
                deducao ? QStringLiteral("COALESCE( SUM(A.%1),0 ) + COALESCE( SUM(A.%2), 0)").arg(m1, m2)
                        : QStringLiteral("SUM(A.%1) + SUM(A.%2)").arg(m1, m2);
            // QString::replace substitutes each placeholder everywhere in the template, one after
            // another. A placeholder the template lacks (%5 in the deduction text, %6 and %7 in
            // the revenue text) is simply not found, so one routine serves both templates. The
            // bimester becomes 01 to 06.
            QString texto = QString::fromUtf8(membro);
            texto.replace(QStringLiteral("%1"), codigo)
                .replace(QStringLiteral("%2"), QStringLiteral("0") + QString::number(b + 1))
                .replace(QStringLiteral("%3"), soma)
                .replace(QStringLiteral("%4"), condicao)
                .replace(QStringLiteral("%5"), filtro)
                .replace(QStringLiteral("%6"), sqlTipoOperacao(QStringLiteral("RD.CODRE_REF")))
                .replace(QStringLiteral("%7"), condicaoDeducao);
            membros.append(texto);
        }
    }
    // The ORDER BY is appended once, after the last member, so it orders the whole union.
    return membros.join(QStringLiteral("\nUNION ALL ")) +
           QString::fromLatin1(deducao ? kOrdemMetaDeducao : kOrdemMeta);
}

void LRF_META_ARRECADACAO(TdmArqs& e)
{
    Escrita w(e, kMetaArrecadacao);
    if (!w.selecionada())
        return;
    // Loaded before the first query runs, ahead of the ProcuraReceitaManual lookups in the row
    // mappers.
    carregarEspecificacaoReceita(e);
    // Outside January the revenue queries return nothing; the deductions come every month.
    const QString filtro = e.carga().Mes == u"01" ? QString() : QStringLiteral(" AND A.CODRE = '-1' ");
    // The entity is bound as text and fills the RO.EMPRESA placeholder.
    const db::Value entidade(QString::number(e.carga().Entidade));

    const auto receita = [&](std::span<const PrefixoMeta> prefixos) {
        // Each member has one placeholder, RO.EMPRESA = ?, so the entity is repeated once per
        // member.
        const int membros = int(prefixos.size()) * 6;
        w.SQL({.sql = membrosMeta(kSqlMetaReceita, prefixos, QString::fromLatin1(kOrigemReceita), false,
                                  filtro, {}),
               .parametros = repetir({entidade}, membros)});
        percorrerFonte(e, w, [&](const Fonte& f, Saida& s) {
            s(u"ESPRC_Codigo", e.ProcuraReceitaManual(f("ESPRC_CODIGO")));
            s(u"TOPR_Codigo", QStringLiteral("00"));
            s(u"PVRC_MesReferencia", QStringLiteral("00"));
            const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                    f("DESTREC_CODIGO"), QString());
            s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
            s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
            s(u"DRESP_Codigo", fonte.DRESP_Codigo);
            s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
            s(u"LRFMA_BimestreReferencia", f("BIMESTRE"));
            // The sign of the bimester sum is dropped, so a negative forecast is written as
            // positive.
            s(u"LRFMA_Valor", f.decimal("VALOR").abs());
        });
    };
    const auto deducao = [&](std::span<const PrefixoMeta> prefixos) {
        // Deductions are filtered by one or two LIKE prefixes on the reference revenue code. Each
        // prefix is a CodRECDeduz setting followed by %.
        QString condicao = QStringLiteral("RD.CODRE_REF LIKE ?");
        std::vector<db::Value> porMembro = {db::Value(e.CodRECDeduz1 + u'%')};
        if (!e.CodRECDeduz2.isEmpty()) {
            condicao += QStringLiteral(" AND RD.CODRE_REF LIKE ?");
            porMembro.emplace_back(e.CodRECDeduz2 + u'%');
        }
        // The entity comes after the LIKE values because %7 sits in WHERE before RO.EMPRESA = ?.
        // This whole list repeats once per member.
        porMembro.push_back(entidade);
        const int membros = int(prefixos.size()) * 6;
        w.SQL({.sql = membrosMeta(kSqlMetaDeducao, prefixos, QString::fromLatin1(kOrigemDeducao), true, {},
                                  condicao),
               .parametros = repetir(porMembro, membros)});
        percorrerFonte(e, w, [&](const Fonte& f, Saida& s) {
            s(u"ESPRC_Codigo", e.ProcuraReceitaManual(f("ESPRC_CODIGO")));
            // Only the deduction query carries an operation type; revenue rows write 00.
            s(u"TOPR_Codigo", f("TOPR_CODIGO"));
            s(u"PVRC_MesReferencia", QStringLiteral("00"));
            const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                    f("DESTREC_CODIGO"), QString());
            s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
            s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
            s(u"DRESP_Codigo", fonte.DRESP_Codigo);
            s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
            s(u"LRFMA_BimestreReferencia", f("BIMESTRE"));
            s(u"LRFMA_Valor", f.decimal("VALOR").abs());
        });
    };
    // These four queries all write through w, so the output holds short then long revenue
    // prefixes, followed by short then long deduction prefixes. fechar is called only after the
    // last one.
    receita(kPrefixosCurtos);
    receita(kPrefixosLongos);
    deducao(kPrefixosCurtos);
    deducao(kPrefixosLongos);
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// LRF_CRONOGRAMA_DESEMBOLSO: twelve records, one per month, per allocation of the initial
// budget; written only in January.

constexpr Layout kCronograma{
    .nome = u"LRF_CRONOGRAMA_DESEMBOLSO",
    .saida = u"CdsLRF_Cronograma_Desembolso",
    .campos = {S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3), S(u"FN_Codigo", 2), S(u"SFN_Codigo", 3),
               S(u"PRG_Codigo", 4), Livre(u"PRAT_Numero", 5), S(u"CTEC_Codigo", 1), S(u"NDESP_Codigo", 1),
               S(u"MDAP_Codigo", 2), S(u"ELDE_Codigo", 2), S(u"SELDE_Codigo", 2),
               S(u"LRFCD_MesReferencia", 2), V(u"LRFCD_Valor", 17), S(u"DRIDS_Codigo", 1),
               S(u"DRGRP_Codigo", 1), S(u"DRESP_Codigo", 2), S(u"DESTREC_CODIGO", 6)},
};

// %1: the month filter. The monthly share is the total divided by twelve at two decimals;
// December takes what the other months leave.
constexpr auto kSqlCronograma = R"(
SELECT A.EMPRESA,
       A.ORGAO AS ORG_CODIGO,
       A.UNIDADE AS UNOR_CODIGO,
       A.FUNCAO AS FN_CODIGO,
       A.SUBFUNCAO AS SFN_CODIGO,
       A.PROGRAMA AS PRG_CODIGO,
       A.PROJATIV AS PRAT_NUMERO,
       A.CATEGORIA AS CTEC_CODIGO,
       A.GRUPO AS NDESP_CODIGO,
       A.MODALIDADE AS MDAP_CODIGO,
       CASE WHEN CLI.VUVAD_NIVELDETALHA = 'M' THEN '00' ELSE A.ELEMENTO END AS ELDE_CODIGO,
       A.DESDOBRO AS SELDE_CODIGO,
       C.FONINDUSO AS DRIDS_CODIGO,
       C.FONGRUPO AS DRGRP_CODIGO,
       C.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(C.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       SUM(CAST(A.DOTAC AS NUMERIC(14,2))) AS DOT_VALORORCADO,
       CAST(SUM(CAST(A.DOTAC AS NUMERIC(14,2))) / 12 AS NUMERIC(14,2)) AS VALOR_MENSAL
  FROM DESORC A
  LEFT JOIN DESDIS C ON C.FICHA = A.FICHA
  LEFT JOIN CADCLI CLI ON CLI.mexer = ?%1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16
 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)";

void LRF_CRONOGRAMA_DESEMBOLSO(TdmArqs& e)
{
    // Outside January the filter matches no allocation (FICHA = -1), so no record is written.
    const QString filtro = e.carga().Mes == u"01" ? QString() : QStringLiteral("\n WHERE A.FICHA = -1 ");
    const Consulta consulta{
        .sql = sql(kSqlCronograma).arg(filtro), .porEntidade = true, .parametros = {e.carga().Ano}};
    escrever(e, kCronograma, consulta, [&](const Fonte& f, Saida& s) {
        // Computed once per row and reused by all twelve records.
        const QString VarUNOR_Codigo = codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade);
        const QString acao =
            numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade);
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), QString());
        const port::Decimal total = f.decimal("DOT_VALORORCADO");
        const port::Decimal mensal = f.decimal("VALOR_MENSAL");
        // December takes the total minus eleven monthly shares. For example, a total of 100.00
        // gives 8.33 per month and 100.00 - 91.63 = 8.37 in December.
        const port::Decimal dezembro = total - mensal * port::Decimal::fromInt(12) + mensal;
        // Each pass fills every field and calls s.gravar(), so one query row yields twelve records
        // for months 01 to 12.
        for (int mes = 1; mes <= 12; ++mes) {
            s(u"ORG_Codigo", f("ORG_CODIGO"));
            s(u"UNOR_Codigo", VarUNOR_Codigo);
            s(u"FN_Codigo", f("FN_CODIGO"));
            s(u"SFN_Codigo", f("SFN_CODIGO"));
            s(u"PRG_Codigo", f("PRG_CODIGO"));
            s(u"PRAT_Numero", acao);
            s(u"CTEC_Codigo", f("CTEC_CODIGO"));
            s(u"NDESP_Codigo", f("NDESP_CODIGO"));
            s(u"MDAP_Codigo", f("MDAP_CODIGO"));
            s(u"ELDE_Codigo", f("ELDE_CODIGO"));
            s(u"SELDE_Codigo", f("SELDE_CODIGO"));
            s(u"LRFCD_MesReferencia", IntZero(2, mes));
            s(u"LRFCD_Valor", mes == 12 ? dezembro : mensal);
            s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
            s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
            s(u"DRESP_Codigo", fonte.DRESP_Codigo);
            s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
            s.gravar();
        }
    });
}

// ---------------------------------------------------------------------------------------
// LRF_ESTIMATIVA_IMPACTO: one record per impact estimate of the register.

constexpr Layout kEstimativa{
    .nome = u"LRF_ESTIMATIVA_IMPACTO",
    .saida = u"CdsLrf_Estimativa_Impacto",
    .campos = {I(u"LRFEI_NumSequencial"), D(u"LRFEI_Data"), I(u"TIMPLRF_Codigo"),
               S(u"LRFEI_ExisteDeclaracao", 1), S(u"LRFEI_NomeArqPDF", 22), S(u"LRFEI_Ato", 255)},
};

// Base select shared by both kinds of load; one of the two WHERE clauses below is appended to it.
constexpr auto kSqlEstimativa = R"(
SELECT A.CODIGO, A.data, A.entidade AS EMPRESA, A.tipo, A.declaracao, A.ato
  FROM VUVAD_LRF_ESTIMATIVA A)";
// Planning: the estimates of earlier years; the other loads: those of the run's month.
constexpr auto kEstimativaPlanejamento = R"(
 WHERE EXTRACT(YEAR FROM A.DATA) < (SELECT CADCLI.MEXER FROM CADCLI)
 ORDER BY A.CODIGO)";
// The month placeholder gets the run's month text, and the year comes from CADCLI.MEXER.
constexpr auto kEstimativaDoMes = R"(
 WHERE EXTRACT(MONTH FROM A.DATA) = ?
   AND EXTRACT(YEAR FROM A.DATA) = (SELECT CADCLI.MEXER FROM CADCLI)
 ORDER BY A.CODIGO)";

void LRF_ESTIMATIVA_IMPACTO(TdmArqs& e)
{
    // Planning loads take every estimate dated before the CADCLI year and bind no parameter. Any
    // other load type takes the run's month of that year.
    const bool planejamento = e.carga().TipoArq == u"PEÇAS DE PLANEJAMENTO";
    const Consulta consulta =
        planejamento ? Consulta{.sql = sql(kSqlEstimativa, kEstimativaPlanejamento), .porEntidade = true}
                     : Consulta{.sql = sql(kSqlEstimativa, kEstimativaDoMes),
                                .porEntidade = true,
                                .parametros = {e.carga().Mes}};
    escrever(e, kEstimativa, consulta, [&](const Fonte& f, Saida& s) {
        // Code 7 becomes 00007. With a four-character year and a two-character month, the name has
        // 22 characters, which is the field's width.
        const QString VarArqPDF = QStringLiteral("LRFEI_") + e.carga().Ano + e.carga().Mes + u'_' +
                                  core::STRZERO(f("CODIGO"), 5) + QStringLiteral(".PDF");
        s(u"LRFEI_NumSequencial", f("CODIGO"));
        s(u"LRFEI_Data", f.data("DATA"));
        s(u"TIMPLRF_Codigo", f("TIPO"));
        s(u"LRFEI_ExisteDeclaracao", f("DECLARACAO"));
        s(u"LRFEI_NomeArqPDF", VarArqPDF);
        s(u"LRFEI_Ato", f("ATO"));
    });
}

// Maps each layout name to its writer. escritoresMetasLrf returns this table.
const EntradaEscritor kEscritores[] = {
    {u"LRF_CRONOGRAMA_DESEMBOLSO", &LRF_CRONOGRAMA_DESEMBOLSO},
    {u"LRF_ESTIMATIVA_IMPACTO", &LRF_ESTIMATIVA_IMPACTO},
    {u"LRF_META_ARRECADACAO", &LRF_META_ARRECADACAO},
};

} // namespace

TabelaEscritores escritoresMetasLrf()
{
    return kEscritores;
}

} // namespace layouts
