// Plan change and monitoring layouts of the monthly load: the actions that change laws
// included or altered in the month with the change of their goals, the execution percentages
// of the plan's goals (from the plan-execution register file) and the December follow-ups of
// the strategic plan.
#include <set>

#include "data/Packet.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"
#include "port/FileLookup.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// The change source of ALTERACAO_LDO and ALTERACAO_PPA: per plan year k, the actions included
// ('IN'), altered ('AL') and excluded ('EX') by a law whose start date falls in the run's
// month, with the sum of their goals (or of the change) of that year.

// One SELECT: %1 the status, %2 the plan year k, %3 the rows and the law's join, %4 the
// programme's flag of the piece. K carries the plan year to the writer and to the order.
constexpr auto kSqlAlteracao = R"(
SELECT DISTINCT A.EMPRESA,
       A.FUNCAO AS FN_CODIGO,
       A.SUBFUNCAO AS SFN_CODIGO,
       D.PROGRAMA AS PRG_CODIGO,
       C.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI,
       A.PROJATIV AS PRAT_NUMERO,
       C.dtinialt AS DATA_ALTERACAO,
       '%1' AS STATUS,
       %2 AS K,
       COALESCE(SUM(%5.ANO%2), 0) AS VALOR_FINANCEIRO,
       COALESCE(SUM(%5.META%2), 0) AS VALOR_FISICO
  FROM %3
  LEFT JOIN PPA_PROGRAMA D ON D.CODPROG = A.CODPROG
 WHERE D.%4 = 'S'
   AND EXTRACT(YEAR FROM C.DTINIALT) = ?
   AND EXTRACT(MONTH FROM C.DTINIALT) = ?%6
 GROUP BY A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, D.PROGRAMA, C.LEI, C.DTLEI, A.PROJATIV, C.dtinialt)";

constexpr auto kFromIncluido = R"(PPA_ACOES A
  JOIN PPA_CADASTRO C ON C.CODLEI = A.codlei)";
// The change's rows with their action; the law is the action's (%1 "A") or the change's ("B").
constexpr auto kFromAlteracao = R"(PPA_ACAOALT B
  JOIN PPA_ACOES A ON A.CODPROG = B.CODPROG AND A.CODACAO = B.CODACAO
  JOIN PPA_CADASTRO C ON C.CODLEI = %1.codlei)";

// Entity, function, subfunction and programme as the court's files are ordered, then action,
// plan year and status so that a run is reproducible.
constexpr auto kSqlAlteracaoOrdem = R"(
 ORDER BY 1, 2, 3, 4, 7, 10, 9)";

// The piece's own law: an included action under another law is a change of type 4.
constexpr auto kSqlLeisDoPlano = R"(
SELECT LEI FROM PPA_CADASTRO WHERE MODULO = ? AND TIPO_LANC = 'NV')";

constexpr auto kSqlInicioDoPlano = R"(
SELECT COALESCE(ANOINI, 0) AS ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA')";

struct PecaAlteracao {
    const char* modulo;       // the piece whose own law is looked up
    const char* flag;         // the programme's flag of the piece
    const char* leiAlteracao; // the table whose law dates an altered or excluded action
    const char16_t* natureza; // of the change law in the law register
};

constexpr PecaAlteracao kPecaLdo{.modulo = "LDO", .flag = "LDO", .leiAlteracao = "A", .natureza = u"13"};
constexpr PecaAlteracao kPecaPpa{.modulo = "PPA", .flag = "PPA", .leiAlteracao = "B", .natureza = u"14"};

Consulta consultaAlteracao(const TdmArqs& e, const PecaAlteracao& peca)
{
    struct Parte {
        const char* status;
        const char* linhas;
        const char* situacao;
    };
    const Parte partes[] = {
        {"INCLUIDO", "A", "\n   AND A.TIPO_LANC = 'IN'"},
        {"ALTERADO", "B", "\n   AND B.SITUACAO = 'AL'"},
        {"EXCLUIDO", "B", "\n   AND B.SITUACAO = 'EX'"},
    };
    QStringList selects;
    Consulta consulta{.porEntidade = true};
    for (int k = 1; k <= 4; ++k) {
        for (const Parte& p : partes) {
            const QString from = p.linhas[0] == 'A'
                                     ? sql(kFromIncluido)
                                     : sql(kFromAlteracao).arg(QString::fromLatin1(peca.leiAlteracao));
            selects.append(sql(kSqlAlteracao)
                               .arg(QString::fromLatin1(p.status), QString::number(k), from,
                                    QString::fromLatin1(peca.flag), QString::fromLatin1(p.linhas),
                                    QString::fromLatin1(p.situacao)));
            consulta.parametros.emplace_back(e.carga().Ano);
            consulta.parametros.emplace_back(e.carga().Mes);
        }
    }
    consulta.sql = selects.join(QStringLiteral("\n UNION ALL")) + sql(kSqlAlteracaoOrdem);
    return consulta;
}

// A change of a goal: its type ("0" none, "1" increase, "2" decrease, "4" the goal of an
// included action) and its value, never negative.
struct Mudanca {
    QString tipo;
    port::Decimal valor;
};

Mudanca mudanca(const port::Decimal& valor)
{
    if (valor.isNegative())
        return {QStringLiteral("2"), valor.abs()};
    if (valor.isZero())
        return {QStringLiteral("0"), port::Decimal()};
    return {QStringLiteral("1"), valor};
}

// The two changes of a source row, or nullopt when the row is not written: no change at all,
// or an included action without goals.
struct MudancasDaLinha {
    Mudanca financeira;
    Mudanca fisica;
};

std::optional<MudancasDaLinha> mudancasDaLinha(const Fonte& f, const std::set<QString>& leisDoPlano)
{
    MudancasDaLinha m{mudanca(f.decimal("VALOR_FINANCEIRO")), mudanca(f.decimal("VALOR_FISICO"))};
    if (f("STATUS") == u"INCLUIDO" && leisDoPlano.count(f("LEI_NUMERO").trimmed()) == 0)
        m.financeira.tipo = m.fisica.tipo = QStringLiteral("4");
    const bool semValores = m.financeira.valor.isZero() && m.fisica.valor.isZero();
    if (semValores && m.financeira.tipo == m.fisica.tipo &&
        (m.financeira.tipo == u"0" || m.financeira.tipo == u"4"))
        return std::nullopt;
    return m;
}

std::set<QString> leisDoPlano(TdmArqs& e, const PecaAlteracao& peca)
{
    std::set<QString> leis;
    const data::ClientDataSet cds = e.consultar(sql(kSqlLeisDoPlano), {db::Value(peca.modulo)});
    for (int i = 0; i < cds.recordCount(); ++i)
        leis.insert(cds.recordAt(i).value(QStringLiteral("LEI")).toString().trimmed());
    return leis;
}

// ---------------------------------------------------------------------------------------
// ALTERACAO_LDO: one record per action and plan year changed in the month (LDO programmes).

// A value is written only with a change; with type "0" the field is empty.
constexpr Layout kAlteracaoLdo{
    .nome = u"ALTERACAO_LDO",
    .saida = u"CdsAlteracao_LDO",
    .campos = {S(u"FN_Codigo", 2), S(u"SFN_Codigo", 3), S(u"PRG_Codigo", 4), Livre(u"PRAT_Numero", 5),
               S(u"ALTLDO_Data", 10), S(u"ALTLDO_TipoMetaFinanceira", 1), S(u"ALTLDO_TipoMetaFisica", 1),
               Livre(u"ALTLDO_ValorMetaFinanceira", 17), Livre(u"ALTLDO_ValorMetaFisica", 17),
               S(u"LEI_Numero", 10)},
};

QString valorLdo(const Mudanca& m)
{
    return m.tipo == u"0" ? QString() : Ret_MT(Formato::V, m.valor, 2);
}

// ---------------------------------------------------------------------------------------
// ALTERACAO_PPA: one record per action and plan year changed in the month (plan programmes).

constexpr Layout kAlteracaoPpa{
    .nome = u"ALTERACAO_PPA",
    .saida = u"CdsAlteracao_PPA",
    .campos = {S(u"FN_Codigo", 2), S(u"SFN_Codigo", 3), S(u"PRG_Codigo", 4), S(u"PPA_Exercicio", 4),
               Livre(u"PRAT_Numero", 5), S(u"ALTPPA_Data", 10), S(u"ALTPPA_TipoMetaFinanceira", 1),
               S(u"ALTPPA_TipoMetaFisica", 1), V(u"ALTPPA_ValorMetaFinanceira", 17),
               V(u"ALTPPA_ValorMetaFisica", 17), S(u"LEI_Numero", 10)},
};

const Checagem kAlteracaoPpa00001{
    "ALTERACAO_PPA.00001", u"Lei do PPA",
    u"PPA > Lei do PPA (deixe uma só lei do PPA, as demais leis são alterações)"};

// ---------------------------------------------------------------------------------------
// PPA_EXECUCAO: one record per action of the register file in the run's month (April, August
// and December).

constexpr Layout kExecucao{
    .nome = u"PPA_EXECUCAO",
    .saida = u"CdsPPA_EXECUCAO",
    .campos = {S(u"FN_Codigo", 2), S(u"SFN_Codigo", 3), S(u"PRG_Codigo", 4), Livre(u"PRAT_Numero", 5),
               S(u"PPA_Exercicio", 4), I(u"PPAEX_Competencia"), V(u"PPAEX_PercMetaFinanceira", 6),
               V(u"PPAEX_PercMetaFisica", 6)},
};

// The register file of the plan-execution percentages, in the year's data folder.
constexpr auto kArquivoExecucao = "PPAExecucao.XML";
constexpr auto kMesesDeExecucao = "04,08,12";

const Checagem kExecucao00001{"PPA_EXECUCAO.00001", u"ARQUIVO NÃO ENCONTRADO",
                              u"Menu Aplic > Lançamento Manual > 17 - PPA > Percentual Atualizado"};
const Checagem kExecucao00002{
    "PPA_EXECUCAO.00002", u"ARQUIVO INVÁLIDO",
    u"Menu Aplic > Lançamento Manual > 17 - PPA > Percentual Atualizado (confirme os "
    u"percentuais para gravar o arquivo de novo)"};

// ---------------------------------------------------------------------------------------
// The December follow-ups of the strategic plan: rows only when the run's month is "12". The
// entity is that of the year's allocations (DESDIS) that hold the programme.

constexpr auto kCondicaoDezembro = R"(
   AND EXTRACT(YEAR FROM DD.dt_inserir) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND ? = '12')";

// PLANO_ESTRAT_META_ACOMPANHAM: one record per goal with a current quantity.
constexpr Layout kMetaAcompanha{
    .nome = u"PLANO_ESTRAT_META_ACOMPANHAM",
    .saida = u"CdsPLANO_ESTRAT_META_ACOMPANHAM",
    .campos = {S(u"OBJ_Codigo", 4), S(u"META_Codigo", 4), I(u"PEMA_MesCompetencia"),
               V(u"PEMA_QtdeAtual", 17)},
};

constexpr auto kSqlMetaAcompanha = R"(
SELECT DISTINCT DD.EMPRESA, PM.CODPROG AS OBJ_CODIGO, PM.codmeta AS META_CODIGO, PM.ano1 AS PEMA_QtdeAtual
  FROM PPA_METAS PM
  JOIN PPA_PROGRAMA PP ON PP.codprog = PM.codprog
  JOIN DESDIS DD ON DD.PROGRAMA = PP.PROGRAMA
 WHERE PM.ano1 > 0)";

constexpr auto kSqlMetaAcompanhaOrdem = R"(
 ORDER BY 1, 2, 3)";

// PLANO_ESTRAT_OBJET_ACOMPANHAM: one record per objective, naming its report (no file is
// written for it).
constexpr Layout kObjetivoAcompanha{
    .nome = u"PLANO_ESTRAT_OBJET_ACOMPANHAM",
    .saida = u"CdsPLANO_ESTRAT_OBJET_ACOMPANHAM",
    .campos = {S(u"OBJ_Codigo", 4), I(u"PEOA_MesCompetencia"), S(u"PEOA_NomeArqPDF", 21)},
};

constexpr auto kSqlObjetivoAcompanha = R"(
SELECT DISTINCT DD.EMPRESA, PP.CODPROG AS OBJ_Codigo
  FROM PPA_PROGRAMA PP
  JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA
  JOIN DESDIS DD ON DD.PROGRAMA = PP.PROGRAMA
 WHERE 1 = 1)";

constexpr auto kSqlObjetivoAcompanhaOrdem = R"(
 ORDER BY 1, 2)";

// PLANO_ESTRAT_INDIC_ACOMPANHAM: one record per indicator with a current index.
constexpr Layout kIndicadorAcompanha{
    .nome = u"PLANO_ESTRAT_INDIC_ACOMPANHAM",
    .saida = u"CdsPLANO_ESTRAT_INDIC_ACOMPANHAM",
    .campos = {S(u"PRG_Codigo", 4), S(u"IND_Codigo", 4), I(u"PEIA_MesCompetencia"),
               V(u"PEIA_IndiceAtual", 17)},
};

constexpr auto kSqlIndicadorAcompanha = R"(
SELECT DISTINCT DD.EMPRESA, PP.PROGRAMA AS PRG_Codigo, PM.codmeta AS IND_Codigo, PM.indiceR AS PEIA_IndiceAtual
  FROM PPA_METAS PM
  JOIN PPA_PROGRAMA PP ON PP.codprog = PM.codprog
  JOIN DESDIS DD ON DD.PROGRAMA = PP.PROGRAMA
 WHERE PM.indiceR > 0)";

constexpr auto kSqlIndicadorAcompanhaOrdem = R"(
 ORDER BY 1, 2, 3)";

// "12" in December, "99" (no rows) in the other months.
QString mesDeAcompanhamento(const TdmArqs& e)
{
    return e.carga().Mes == u"12" ? QStringLiteral("12") : QStringLiteral("99");
}

Consulta consultaDeDezembro(const TdmArqs& e, const char* selecao, const char* ordem)
{
    return {.sql = sql(selecao, kCondicaoDezembro, ordem),
            .porEntidade = true,
            .parametros = {mesDeAcompanhamento(e)}};
}

void ALTERACAO_LDO(TdmArqs& e)
{
    Escrita w(e, kAlteracaoLdo);
    if (!w.selecionada())
        return;
    const std::set<QString> leis = leisDoPlano(e, kPecaLdo);
    w.SQL(consultaAlteracao(e, kPecaLdo));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        if (f("STATUS") == u"EXCLUIDO")
            return;
        const std::optional<MudancasDaLinha> m = mudancasDaLinha(f, leis);
        const QString leiNumero = e.VerificaLEI(QStringLiteral("PPA"), f("LEI_NUMERO"), f("ANOLEI"),
                                                f("EMPRESA"), QString::fromUtf16(kPecaLdo.natureza), true);
        if (!m)
            return;
        s(u"FN_Codigo", f("FN_CODIGO"));
        s(u"SFN_Codigo", f("SFN_CODIGO"));
        s(u"PRG_Codigo", f("PRG_CODIGO"));
        s(u"PRAT_Numero",
          numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade));
        s(u"ALTLDO_Data", f("DATA_ALTERACAO"));
        s(u"ALTLDO_TipoMetaFinanceira", m->financeira.tipo);
        s(u"ALTLDO_TipoMetaFisica", m->fisica.tipo);
        s(u"ALTLDO_ValorMetaFinanceira", valorLdo(m->financeira));
        s(u"ALTLDO_ValorMetaFisica", valorLdo(m->fisica));
        s(u"LEI_Numero", leiNumero);
    });
}

void ALTERACAO_PPA(TdmArqs& e)
{
    Escrita w(e, kAlteracaoPpa);
    if (!w.selecionada())
        return;
    // The plan year of a change counts from the plan's single header: with several the years
    // are unknown and the file stays empty.
    const data::ClientDataSet planos = e.consultar(sql(kSqlInicioDoPlano));
    if (planos.recordCount() > 1) {
        logarSemLinha(
            e, kAlteracaoPpa00001,
            QStringLiteral("Existe mais de uma Lei do PPA (") + QString::number(planos.recordCount()) +
                QStringLiteral(" leis com lançamento NV); o ano das alterações não pode ser definido."));
        w.fechar();
        return;
    }
    const std::optional<int> inicio =
        planos.isEmpty() ? std::nullopt
                         : std::optional<int>(int(planos.value(QStringLiteral("ANOINI")).toInt()));
    const std::set<QString> leis = leisDoPlano(e, kPecaPpa);
    w.SQL(consultaAlteracao(e, kPecaPpa));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        if (f("STATUS") == u"EXCLUIDO")
            return;
        const std::optional<MudancasDaLinha> m = mudancasDaLinha(f, leis);
        const QString leiNumero = e.VerificaLEI(QStringLiteral("PPA"), f("LEI_NUMERO"), f("ANOLEI"),
                                                f("EMPRESA"), QString::fromUtf16(kPecaPpa.natureza), true);
        if (!m)
            return;
        s(u"FN_Codigo", f("FN_CODIGO"));
        s(u"SFN_Codigo", f("SFN_CODIGO"));
        s(u"PRG_Codigo", f("PRG_CODIGO"));
        s(u"PPA_Exercicio", inicio ? QString::number(*inicio + int(f.valor("K").toInt()) - 1) : QString());
        s(u"PRAT_Numero",
          numeroProjetoAtividade(f("PRAT_NUMERO"), e.carga().CkZeroADireitaNoProjetoAtividade));
        s(u"ALTPPA_Data", f("DATA_ALTERACAO"));
        s(u"ALTPPA_TipoMetaFinanceira", m->financeira.tipo);
        s(u"ALTPPA_TipoMetaFisica", m->fisica.tipo);
        s(u"ALTPPA_ValorMetaFinanceira", m->financeira.valor);
        s(u"ALTPPA_ValorMetaFisica", m->fisica.valor);
        s(u"LEI_Numero", leiNumero);
    });
}

void PPA_EXECUCAO(TdmArqs& e)
{
    Escrita w(e, kExecucao);
    if (!w.selecionada())
        return;
    if (!e.carga().cargaMensal() || !QString::fromLatin1(kMesesDeExecucao).contains(e.carga().Mes))
        return;
    const QString caminho = port::findFile(e.carga().PastaDados + QString::fromLatin1(kArquivoExecucao));
    // Without the register file an older file of the layout stays in the folder.
    if (caminho.isEmpty()) {
        logar(e, kExecucao00001,
              QStringLiteral("Não foi encontrado o PPA Execução cadastrado neste Periodo."));
        return;
    }
    data::ClientDataSet execucao;
    try {
        execucao = data::loadPacket(caminho);
    } catch (const data::PacketError&) {
        logar(e, kExecucao00002,
              QStringLiteral("O arquivo ") + QString::fromLatin1(kArquivoExecucao) +
                  QStringLiteral(
                      " não é um pacote de dados válido e não foi lido; o PPA Execução não foi gerado."));
        return;
    }
    const QString entidade = QString::number(e.carga().Entidade);
    Saida& s = w.saida();
    for (int i = 0; i < execucao.recordCount(); ++i) {
        const data::RecordView r = execucao.recordAt(i);
        const auto campo = [&r](const char* nome) { return r.value(QString::fromLatin1(nome)); };
        if (campo("Empresa").toString().trimmed() != entidade ||
            campo("PPA_Competencia").toString() != e.carga().Mes)
            continue;
        s(u"FN_Codigo", campo("FN_CODIGO").toString());
        s(u"SFN_Codigo", campo("SFN_CODIGO").toString());
        s(u"PRG_Codigo", campo("PRG_CODIGO").toString());
        s(u"PRAT_Numero", numeroProjetoAtividade(campo("PRAT_Numero").toString(),
                                                 e.carga().CkZeroADireitaNoProjetoAtividade));
        s(u"PPA_Exercicio", campo("PPA_Exercicio").toString());
        s(u"PPAEX_Competencia", QString::number(e.carga().Mes.toInt()));
        s(u"PPAEX_PercMetaFinanceira", campo("PPAEX_PercMetaFinanceira").toDecimal());
        s(u"PPAEX_PercMetaFisica", campo("PPAEX_PercMetaFisica").toDecimal());
        s.gravar();
        e.atenderEventos();
    }
    w.fechar();
}

void PLANO_ESTRAT_META_ACOMPANHAM(TdmArqs& e)
{
    const QString mes = mesDeAcompanhamento(e);
    escrever(e, kMetaAcompanha, consultaDeDezembro(e, kSqlMetaAcompanha, kSqlMetaAcompanhaOrdem),
             [&](const Fonte& f, Saida& s) {
                 s(u"OBJ_Codigo", f("OBJ_CODIGO"));
                 s(u"META_Codigo", f("META_CODIGO"));
                 s(u"PEMA_MesCompetencia", mes);
                 s(u"PEMA_QtdeAtual", f.decimal("PEMA_QTDEATUAL"));
             });
}

void PLANO_ESTRAT_OBJET_ACOMPANHAM(TdmArqs& e)
{
    const QString mes = mesDeAcompanhamento(e);
    escrever(e, kObjetivoAcompanha, consultaDeDezembro(e, kSqlObjetivoAcompanha, kSqlObjetivoAcompanhaOrdem),
             [&](const Fonte& f, Saida& s) {
                 const QString varArqPdf = QStringLiteral("PEOA_") + e.carga().Ano + e.carga().Mes + u'_' +
                                           IntZero(5, e.linhaAtual()) + QStringLiteral(".PDF");
                 s(u"OBJ_Codigo", f("OBJ_CODIGO"));
                 s(u"PEOA_MesCompetencia", mes);
                 s(u"PEOA_NomeArqPDF", varArqPdf);
             });
}

void PLANO_ESTRAT_INDIC_ACOMPANHAM(TdmArqs& e)
{
    const QString mes = mesDeAcompanhamento(e);
    escrever(e, kIndicadorAcompanha,
             consultaDeDezembro(e, kSqlIndicadorAcompanha, kSqlIndicadorAcompanhaOrdem),
             [&](const Fonte& f, Saida& s) {
                 s(u"PRG_Codigo", f("PRG_CODIGO"));
                 s(u"IND_Codigo", f("IND_CODIGO"));
                 s(u"PEIA_MesCompetencia", mes);
                 s(u"PEIA_IndiceAtual", f.decimal("PEIA_INDICEATUAL"));
             });
}

const EntradaEscritor kEscritores[] = {
    {u"ALTERACAO_LDO", &ALTERACAO_LDO},
    {u"ALTERACAO_PPA", &ALTERACAO_PPA},
    {u"PPA_EXECUCAO", &PPA_EXECUCAO},
    {u"PLANO_ESTRAT_META_ACOMPANHAM", &PLANO_ESTRAT_META_ACOMPANHAM},
    {u"PLANO_ESTRAT_OBJET_ACOMPANHAM", &PLANO_ESTRAT_OBJET_ACOMPANHAM},
    {u"PLANO_ESTRAT_INDIC_ACOMPANHAM", &PLANO_ESTRAT_INDIC_ACOMPANHAM},
};

} // namespace

TabelaEscritores escritoresAlteracoesPlano()
{
    return kEscritores;
}

} // namespace layouts
