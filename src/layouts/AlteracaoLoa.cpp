// Budget change layout: the alterations of the budget made in the month, per allocation,
// date, law, decree, alteration type and resource type.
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
// ALTERACAO_LOA: one record per allocation, date, law, decree, alteration type and resource
// type; alterations of the same key are summed (as absolute values) into one record.

constexpr Layout kAlteracaoLoa{
    .nome = u"ALTERACAO_LOA",
    .saida = u"CdsAlteracao_Loa",
    .campos = {S(u"LOA_AnoExercicio", 4),
               S(u"ORG_Codigo", 2),
               Livre(u"UNOR_Codigo", 3),
               Livre(u"PRAT_Numero", 5),
               S(u"CTEC_Codigo", 1),
               S(u"NDESP_Codigo", 1),
               S(u"MDAP_Codigo", 2),
               S(u"ELDE_Codigo", 2),
               S(u"SELDE_Codigo", 2),
               S(u"FN_Codigo", 2),
               S(u"SFN_Codigo", 3),
               S(u"PRG_Codigo", 4),
               D(u"AORC_Data"),
               S(u"LEI_Numero", 10),
               S(u"DECR_Numero", 10),
               I(u"ALTLOA_TipoAlteracao"),
               S(u"ALTLOA_TipoRecursos", 1),
               V(u"ALTLOA_Valor", 17),
               S(u"DRIDS_CODIGO", 1),
               S(u"DRGRP_CODIGO", 1),
               S(u"DRESP_CODIGO", 2),
               S(u"DESTREC_CODIGO", 6)},
};

constexpr auto kSqlPrimeiroParametro = "SELECT FIRST 1 LEI, DTLEI FROM PARAMORC";

// %1: the alteration kind, %2: the member's conditions.
constexpr auto kSqlAlteracaoLoa = R"(
SELECT C.EMPRESA,
       C.ORGAO AS ORG_CODIGO,
       C.UNIDADE AS UNOR_CODIGO,
       C.PROJATIV AS PRAT_NUMERO,
       C.CATEGORIA AS CTEC_CODIGO,
       C.GRUPO AS NDESP_CODIGO,
       C.MODALIDADE AS MDAP_CODIGO,
       CASE WHEN CLI.VUVAD_NIVELDETALHA = 'M' THEN '00' ELSE C.ELEMENTO END AS ELDE_CODIGO,
       C.DESDOBRO AS SELDE_CODIGO,
       C.FUNCAO AS FN_CODIGO,
       C.SUBFUNCAO AS SFN_CODIGO,
       C.PROGRAMA AS PRG_CODIGO,
       C.FONINDUSO AS DRIDS_CODIGO,
       C.FONGRUPO AS DRGRP_CODIGO,
       C.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(C.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       A.DTLAN AS AORC_DATA,
       B.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM B.DTLEI) AS ANOLEI,
       B.DECRETONUM AS DECR_NUMERO,
       EXTRACT(YEAR FROM B.DTLAN) AS ANODECRETO,
       %1 AS IE,
       SUBSTRING(A.tipo_ms FROM 1 FOR 2) AS ALTLOA_TIPOALTERACAO,
       SUBSTRING(A.tipo_recurso FROM 1 FOR 1) AS ALTLOA_TIPORECURSOS,
       C.DOTAC,
       C.CREDITO,
       SUM(A.VALOR) AS ALTLOA_VALOR
  FROM DESALD A
  JOIN CADDECRETO B ON B.DECRETO = A.DECRETO
  JOIN DESDIS C ON C.FICHA = A.FICHA
  LEFT JOIN CADCLI CLI ON CLI.mexer = ?
 WHERE EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)%2
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26
HAVING CAST(SUM(A.VALOR) AS NUMERIC(14,2)) <> 0)";

// With the detail level "M" only the alteration types 1 to 4 count; otherwise the kinds 7 and
// 8 are split by the sign of the value.
struct Membro {
    // The expression put in place of %1; it becomes the IE column that the log messages quote.
    const char* ie;
    // The text put in place of %2, right after the year condition, so it must begin with its own
    // AND.
    const char* condicao;
};
// One SELECT keeps every IE as it is and takes only rows whose first two characters of tipo_ms are
// '1-' to '4-'.
constexpr Membro kMembroModalidade = {
    "COALESCE(A.IE,'0')",
    " and Cast(Substring(A.tipo_ms from 1 for 2) as varchar(2)) in ('1-', '2-', '3-', '4-') "};
// The first member takes every IE except 7 and 8. The other four split kinds 7 and 8 by the sign
// of A.VALOR, so positive and negative amounts are summed apart and carry the labels 7+, 7-, 8+
// and 8-.
constexpr Membro kMembrosElemento[] = {
    {"COALESCE(A.IE,'0')", "\n   AND COALESCE(A.IE,'0') NOT IN ('7','8')"},
    {"'7+'", "\n   AND A.IE = '7' AND A.VALOR > 0"},
    {"'7-'", "\n   AND A.IE = '7' AND A.VALOR < 0"},
    {"'8+'", "\n   AND A.IE = '8' AND A.VALOR > 0"},
    {"'8-'", "\n   AND A.IE = '8' AND A.VALOR < 0"},
};
// The rows in the order of their budget line and date, the rest of their columns after it: two
// rows of one line and date (other laws, sources or kinds) come in one order whatever the
// server and its version, as the union gives no two alike.
constexpr auto kOrdemElemento =
    "\nORDER BY 1,2,3,4,5,6,7,8,9,10,11,18,12,13,14,15,16,17,19,20,21,22,23,24,25,26,27";

const Checagem kAlteracao00001{"ALTERACAO_LOA.00001", u"Tipo de Recurso", u"Configurações > Dotação"};
const Checagem kAlteracao00002{"ALTERACAO_LOA.00002", u"Tipo de Alteração", u"Configurações > Dotação"};
constexpr auto kSolucaoDecreto = u"Contas > Despesa > Manut. Dotação > Lançamento do Decreto: ";

// The alteration type: "10", or the first character when it is a digit from 1 to 9; empty
// when the text holds no type.
QString tipoAlteracao(const QString& texto)
{
    // "10" is tested first, because otherwise its first character would give "1". Examples: "1-"
    // gives "1", "10" gives "10", and "A1" gives an empty result.
    if (texto == u"10")
        return texto;
    // An empty text yields a null QChar, which falls outside '1' to '9' and so gives an empty
    // type.
    const QChar c = texto.isEmpty() ? QChar() : texto.at(0);
    return c >= u'1' && c <= u'9' ? QString(c) : QString();
}

// A decree counts as missing when its number holds no digit other than zero.
bool decretoVazio(const QString& numero)
{
    // std::all_of is true on an empty range, so a number with no digits at all (or only zeros,
    // such as "000") counts as missing.
    const QString digitos = somenteDigitos(numero);
    return std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c == u'0'; });
}

// Passes the current file and line of e, so each message points at the row being written, always
// with severity "E".
void logarLinha(TdmArqs& e, const char* erro, const char* descricao, const QString& problema,
                const QString& solucao)
{
    e.Log(QString::fromLatin1(erro), QString::fromUtf8(descricao), QStringLiteral("E"), e.Arq, problema,
          solucao, e.linhaAtual());
}

// Writes the ALTERACAO_LOA layout. It builds one query of one or five SELECTs, then folds the rows
// into one record per key, with the value taken as an absolute.
void ALTERACAO_LOA(TdmArqs& e)
{
    // The layout is checked before any query runs, so a run that does not select it touches no
    // table.
    Escrita w(e, kAlteracaoLoa);
    if (!w.selecionada())
        return;
    // Only the first PARAMORC row is read. Its LEI and DTLEI stand for the budget's own law, which
    // is used for alteration types outside the law-bearing list below. With no row, both stay
    // empty.
    const data::ClientDataSet parametros = e.consultar(QString::fromLatin1(kSqlPrimeiroParametro));
    const QString leiOrcamento =
        parametros.isEmpty() ? QString() : parametros.value(QStringLiteral("LEI")).toString();
    // The else branch below takes the year from characters 6 to 9 of this text; for a text in the
    // form dd/mm/yyyy such as 15/12/2022, that gives 2022.
    const QString dataLeiOrcamento =
        parametros.isEmpty() ? QString() : parametros.value(QStringLiteral("DTLEI")).toString();
    const data::ClientDataSet cli =
        e.consultar(QStringLiteral("SELECT FIRST 1 VUVAD_NIVELDETALHA FROM CADCLI"));
    // With no CADCLI row, or any level other than "M" after trimming, the five element SELECTs are
    // used. With "M", the SQL also writes ELDE_CODIGO as '00'.
    const bool modalidade =
        !cli.isEmpty() && cli.value(QStringLiteral("VUVAD_NIVELDETALHA")).toString().trimmed() == u"M";

    // Each SELECT has two placeholders, the CADCLI join year and then the month. This pair is
    // repeated once per SELECT: one SELECT gives 2 parameters and five give 10.
    const std::vector<db::Value> porMembro = {db::Value(e.carga().Ano), db::Value(e.carga().Mes)};
    QString texto;
    int membros = 0;
    if (modalidade) {
        texto = sql(kSqlAlteracaoLoa)
                    .arg(QString::fromLatin1(kMembroModalidade.ie),
                         QString::fromLatin1(kMembroModalidade.condicao));
        // The parameter count must match the number of SELECTs joined into the text.
        membros = 1;
    } else {
        // UNION, not UNION ALL, so two identical rows from different members appear only once. The
        // single ORDER BY is appended after the last SELECT.
        QStringList partes;
        for (const Membro& m : kMembrosElemento)
            partes.append(
                sql(kSqlAlteracaoLoa).arg(QString::fromLatin1(m.ie), QString::fromLatin1(m.condicao)));
        texto = partes.join(QStringLiteral("\nUNION\n")) + QString::fromLatin1(kOrdemElemento);
        membros = int(std::size(kMembrosElemento));
    }
    // porEntidade is set here, as in the other layouts' queries.
    w.SQL({.sql = texto, .porEntidade = true, .parametros = repetir(porMembro, membros)});

    // Accumulates ALTLOA_Valor per key, so rows that differ only in columns outside the key end up
    // in one record.
    SomaPorChave somas(u"ALTLOA_Valor");
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString data = f("AORC_DATA");
        const QString tipo = tipoAlteracao(f("ALTLOA_TIPOALTERACAO"));
        // The absolute value is written, so the 7- and 8- sums come out positive; their sign
        // survives only in the IE label.
        const port::Decimal valor = f.decimal("ALTLOA_VALOR").abs();
        QString VarLeiNumero;
        QString decreto;
        // A missing resource type is logged, but the row is still written.
        if (f.vazio("ALTLOA_TIPORECURSOS"))
            logar(e, kAlteracao00001,
                  QStringLiteral("Tipo de Recurso do Registro de Dotação com data \"") + data +
                      QStringLiteral("\" e IE: ") + f("IE") +
                      QStringLiteral(" não foi informado e é necessário."));
        if (tipo.isEmpty())
            logar(e, kAlteracao00002,
                  QStringLiteral("Tipo de Alteração do Registro de Dotação com data \"") + data +
                      QStringLiteral("\" não foi informado e é necessário."));
        // The solution names the decree number and the date, so the user can find the entry.
        const QString solucaoDecreto = QString::fromUtf16(kSolucaoDecreto) + u'"' + f("DECR_NUMERO") +
                                       QStringLiteral("\" com data \"") + data + u'"';
        // Only these types are checked against the law register. Any other non-empty type takes
        // the budget's own law.
        const QStringList comLei = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("10")};
        // An empty law number or law year is logged, yet VerificaLEI is still called with those
        // values.
        if (comLei.contains(tipo)) {
            if (f.vazio("LEI_NUMERO") || f.vazio("ANOLEI"))
                logarLinha(e, "ALTERACAO_LOA.00005", "Número da Lei",
                           QStringLiteral("Número da Lei está em branco"), solucaoDecreto);
            decreto = referenciaLei(f("DECR_NUMERO"), f("ANODECRETO"));
            VarLeiNumero = e.VerificaLEI(QStringLiteral("CONTAS DOTACAO"), f("LEI_NUMERO"), f("ANOLEI"),
                                         f("EMPRESA"), QStringLiteral("12"), true);
            // A result with no digits counts as empty and is logged, whatever separators it
            // contains.
            if (somenteDigitos(VarLeiNumero).isEmpty())
                logarLinha(e, "ALTERACAO_LOA.00003", "Número da Lei",
                           QStringLiteral(
                               "Número da Lei não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4"),
                           solucaoDecreto);
            // The decree test is separate from the law test, so one row can log both 00003 and
            // 00004.
            if (decretoVazio(f("DECR_NUMERO")))
                logarLinha(
                    e, "ALTERACAO_LOA.00004", "Decreto",
                    QStringLiteral("Decreto não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4"),
                    QStringLiteral("Contas > Despesa > Manut. Dotação > Lançamento com data \"") + data +
                        u'"');
        } else if (!tipo.isEmpty()) {
            // For other types the decree is still referenced, but the law comes from PARAMORC.
            // With an empty type, both decreto and VarLeiNumero stay empty.
            decreto = referenciaLei(f("DECR_NUMERO"), f("ANODECRETO"));
            VarLeiNumero = referenciaLei(leiOrcamento, dataLeiOrcamento.mid(6, 4));
        }

        const QString unidade = codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade);
        const QString acao =
            numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade);
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), QString());
        // An empty law is written as 00000/0000 and is part of the key in that form.
        const QString lei = VarLeiNumero.isEmpty() ? QStringLiteral("00000/0000") : VarLeiNumero;
        // STRZERO pads each code to its field width before it enters both the key and the output.
        const QString org = core::STRZERO(f("ORG_CODIGO"), 2);
        const QString ctec = core::STRZERO(f("CTEC_CODIGO"), 1);
        const QString ndesp = core::STRZERO(f("NDESP_CODIGO"), 1);
        const QString mdap = core::STRZERO(f("MDAP_CODIGO"), 2);
        const QString elde = core::STRZERO(f("ELDE_CODIGO"), 2);
        const QString selde = core::STRZERO(f("SELDE_CODIGO"), 2);
        const QString fn = core::STRZERO(f("FN_CODIGO"), 2);
        const QString sfn = core::STRZERO(f("SFN_CODIGO"), 3);
        const QString prg = core::STRZERO(f("PRG_CODIGO"), 4);
        const QString recursos = f("ALTLOA_TIPORECURSOS");
        // Each part is cut to its field width and joined with the 0x1f unit separator, so adjacent
        // parts cannot run together. Without it, "1"+"23" and "12"+"3" would both give "123" and
        // merge two records.
        const QString chave = QStringList{e.carga().Ano.left(4),
                                          org.left(2),
                                          unidade.left(3),
                                          fn.left(2),
                                          sfn.left(3),
                                          prg.left(4),
                                          acao.left(5),
                                          ctec.left(1),
                                          ndesp.left(1),
                                          mdap.left(2),
                                          elde.left(2),
                                          selde.left(2),
                                          fonte.DRIDS_Codigo.left(1),
                                          fonte.DRGRP_Codigo.left(1),
                                          fonte.DRESP_Codigo.left(2),
                                          fonte.DESTREC_Codigo.left(6),
                                          Ret_MT(Formato::D, f.data("AORC_DATA"), 10),
                                          lei.left(10),
                                          decreto.left(10),
                                          tipo,
                                          recursos.left(1)}
                                  .join(u'\x1f');
        // somar also receives the output, so a known key's value goes to its earlier record and
        // this row writes no fields of its own.
        if (somas.somar(s, chave, valor))
            return;
        // The key is registered before the fields are set, so the next row with the same key is
        // folded into this record.
        somas.registrar(chave, valor);
        s(u"LOA_AnoExercicio", e.carga().Ano);
        s(u"ORG_Codigo", org);
        s(u"UNOR_Codigo", unidade);
        s(u"PRAT_Numero", acao);
        s(u"CTEC_Codigo", ctec);
        s(u"NDESP_Codigo", ndesp);
        s(u"MDAP_Codigo", mdap);
        s(u"ELDE_Codigo", elde);
        s(u"SELDE_Codigo", selde);
        s(u"FN_Codigo", fn);
        s(u"SFN_Codigo", sfn);
        s(u"PRG_Codigo", prg);
        s(u"AORC_Data", f.data("AORC_DATA"));
        s(u"LEI_Numero", lei);
        s(u"DECR_Numero", decreto);
        // With an empty type, the field is left unset rather than written empty.
        if (!tipo.isEmpty())
            s(u"ALTLOA_TipoAlteracao", tipo);
        s(u"ALTLOA_TipoRecursos", recursos);
        s(u"ALTLOA_Valor", valor);
        s(u"DRIDS_CODIGO", fonte.DRIDS_Codigo);
        s(u"DRGRP_CODIGO", fonte.DRGRP_Codigo);
        s(u"DRESP_CODIGO", fonte.DRESP_Codigo);
        s(u"DESTREC_CODIGO", fonte.DESTREC_Codigo);
    });
}

// Maps the layout name to its writer; a name must be listed here to be run.
const EntradaEscritor kEscritores[] = {
    {u"ALTERACAO_LOA", &ALTERACAO_LOA},
};

} // namespace

// The array has static storage, so the table returned here stays valid for the whole program.
TabelaEscritores escritoresAlteracaoLoa()
{
    return kEscritores;
}

} // namespace layouts
