// Responsible layouts of the monthly load: the persons responsible for the entity, their
// periods of activity (with the act of each exported beside the files) and the status of the
// activities at the month's end, their debt balances and the remuneration fixed by law. All
// but the remuneration list the responsibles of every entity, whichever entity the run is for.
#include <QSet>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/ExportaAnexos.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

namespace {

// The register date's year followed by its month in two digits, compared with the run's
// year and month as one text ('201903').
constexpr auto kAnoMesAtividade =
    "EXTRACT(YEAR FROM B.DATA_REF) || LPAD(EXTRACT(MONTH FROM B.DATA_REF), 2, '0')";

QString anoMesDaCarga(const TdmArqs& e)
{
    return e.carga().Ano + e.carga().Mes;
}

bool janeiro(const TdmArqs& e)
{
    return e.carga().Mes == u"01";
}

// The person of the register row joined as `alias`, by the person-identification rule.
QString identificacao(const QString& alias)
{
    return sqlIdentificacaoPessoa(alias + QStringLiteral(".TIPO"), alias + QStringLiteral(".PESS_MATRICULA"),
                                  alias + QStringLiteral(".CPF"));
}

QString identificar(TdmArqs& e, const Fonte& f)
{
    return e.ValidarRESP_IdentificResponsavel(f("RESP_IDENTIFICRESPONSAVEL"), QStringLiteral("RESPONSAVEL"));
}

// ---------------------------------------------------------------------------------------
// RESPONSAVEL: one record per person and identification type with an activity starting or
// ending in the period.

constexpr Layout kResponsavel{
    .nome = u"RESPONSAVEL",
    .saida = u"CdsResponsavel",
    .campos = {S(u"RESP_IdentificResponsavel", 20), Inteiro(u"RESP_IdentificTipo"), S(u"RESP_NumCRC", 16)},
};

// %1 the identification, %2 its type, %3 the year-month, %4 and %5 the comparisons of the
// starts and of the ends. Ordered by identification, type and responsibility, so the first
// row of a person is always the same one.
constexpr auto kSqlResponsavel = R"(
SELECT DISTINCT %1 AS RESP_IDENTIFICRESPONSAVEL,
       B.TIPO_RESP,
       A.CRC AS RESP_NUMCRC,
       %2 AS RESP_IDENTIFICTIPO
  FROM VUVAD_RESP A
  LEFT JOIN VUVAD_RESPATIV B ON B.PESS_MATRICULA = A.PESS_MATRICULA
 WHERE (B.TIPO_ATIV = '1' AND %3 %4 ?)
    OR (B.TIPO_ATIV = '2' AND %3 %5 ?)
 ORDER BY 1, 4, 2)";

constexpr auto kSolucaoResponsavel =
    u"Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Cadastro de Responsáveis.";
const Checagem kResponsavel00001{"RESPONSAVEL.00001", u"Tipo do Responsável", kSolucaoResponsavel};
const Checagem kResponsavel00002{"RESPONSAVEL.00002", u"CRC do Responsável", kSolucaoResponsavel};

bool contador(const Fonte& f)
{
    return f("TIPO_RESP").trimmed() == u"6";
}

void RESPONSAVEL(TdmArqs& e)
{
    Escrita w(e, kResponsavel);
    if (!w.selecionada())
        return;
    // In January every start from January on and every end up to January.
    const QString inicio = janeiro(e) ? QStringLiteral(">=") : QStringLiteral("=");
    const QString fim = janeiro(e) ? QStringLiteral("<=") : QStringLiteral("=");
    const QString anoMes = anoMesDaCarga(e);
    w.SQL({.sql = sql(kSqlResponsavel)
                      .arg(identificacao(QStringLiteral("A")), sqlTipoIdentificacao(QStringLiteral("A.TIPO")),
                           QString::fromLatin1(kAnoMesAtividade), inicio, fim),
           .parametros = {anoMes, anoMes}});
    QSet<QString> escritos;
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString texto = f("RESP_IDENTIFICRESPONSAVEL");
        if (f.vazio("RESP_IDENTIFICTIPO"))
            logar(e, kResponsavel00001,
                  QStringLiteral("O Tipo do Responsável N.º: ") + texto +
                      QStringLiteral(" não pode ser vazio"));
        const QString pessoa = identificar(e, f);
        if (contador(f) && core::OnlyDigit(f("RESP_NUMCRC")).isEmpty())
            logar(e, kResponsavel00002,
                  QStringLiteral("O Campo Número do CRC do Responsável N.º: ") + texto +
                      QStringLiteral(" não pode ser vazio para o Tipo de Responsavelo = 6 (Contador)"));
        // One record per identification and type: a person's further activities add none.
        const QString tipo = Ret_MT(Formato::S, f("RESP_IDENTIFICTIPO"), 1);
        const QString chave = Ret_MT(Formato::S, pessoa, 20) + u'\x1f' + tipo;
        if (escritos.contains(chave))
            return;
        escritos.insert(chave);
        s(u"RESP_IdentificResponsavel", pessoa);
        campoInteiro(e, s, u"RESP_IdentificTipo", tipo);
        s(u"RESP_NumCRC", contador(f) ? f("RESP_NUMCRC") : QString());
    });
}

// ---------------------------------------------------------------------------------------
// RESPONSAVEL_PERIODO_ATIVIDADE: one record per activity row of the month, its act exported
// beside the files; then RESP_PERIODO_ATIVIDADE_FIM, the status of the activities at the
// month's end.

constexpr Layout kPeriodoAtividade{
    .nome = u"RESPONSAVEL_PERIODO_ATIVIDADE",
    .saida = u"CdsResponsavel_Periodo_Atividade",
    .campos = {S(u"RESP_IdentificResponsavel", 20), S(u"TRESP_Codigo", 2), D(u"RESPPA_Data"),
               S(u"ORG_Codigo", 2), S(u"RESPPA_OrdenadorDespesa", 1), S(u"RESPPA_NomeArqPDF", 23),
               S(u"RESPPA_PlanoTrabalh_NomeArqPDF", 23)},
};

constexpr Layout kPeriodoAtividadeFim{
    .nome = u"RESP_PERIODO_ATIVIDADE_FIM",
    .saida = u"CdsResp_Periodo_Atividade_Fim",
    .campos = {S(u"ORG_Codigo", 2), S(u"RESP_IdentificResponsavel", 20), D(u"RESPPA_Data"),
               S(u"TRESP_Codigo", 2), S(u"RESPPAFIM_MesCompetencia", 2), S(u"RESPPAFIM_Status", 1),
               Livre(u"RESPPAFIM_DataSaida", 10)},
};

// %1 the identification, %2 the year-month, %3 its comparison.
constexpr auto kSqlPeriodoAtividade = R"(
SELECT B.CODIGO,
       %1 AS RESP_IDENTIFICRESPONSAVEL,
       B.TIPO_RESP AS TRESP_CODIGO,
       B.TIPO_ATIV,
       B.DATA_REF AS RESPPA_DATA,
       B.ORG_CODIGO,
       B.ORDENADOR AS RESPPA_ORDENADORDESPESA,
       B.NOME_ARQDIGITAL_TCE
  FROM VUVAD_RESPATIV B
  LEFT JOIN VUVAD_RESP TR ON TR.PESS_MATRICULA = B.PESS_MATRICULA
 WHERE %2 %3 ?
 ORDER BY B.CODIGO)";

constexpr auto kSqlArquivoAtividade = "SELECT ARQDIGITAL FROM VUVAD_RESPATIV WHERE CODIGO = ?";
constexpr auto kSolucaoArquivoAtividade =
    u"Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Periodo Atividade > Arquivo Digital.";

Consulta consultaPeriodo(const TdmArqs& e, const QString& comparacao)
{
    return {.sql = sql(kSqlPeriodoAtividade)
                       .arg(identificacao(QStringLiteral("TR")), QString::fromLatin1(kAnoMesAtividade),
                            comparacao),
            .parametros = {anoMesDaCarga(e)}};
}

// The document names of an activity: the act's of an expense authoriser (but for the types
// 03, 10 and 11) and of type 18, the work plan's of type 14; both the stored name.
struct NomesDocumento {
    QString ato;
    QString planoTrabalho;
};

NomesDocumento nomesDocumento(const Fonte& f)
{
    const QString tipo = core::STRZERO(f("TRESP_CODIGO").trimmed(), 2);
    const QString nome = f("NOME_ARQDIGITAL_TCE");
    NomesDocumento nomes;
    const bool ordenador = f("RESPPA_ORDENADORDESPESA").trimmed() == u"SIM";
    if ((ordenador && tipo != u"03" && tipo != u"10" && tipo != u"11") || tipo == u"18")
        nomes.ato = nome;
    if (tipo == u"14")
        nomes.planoTrabalho = nome;
    return nomes;
}

// The act is written once under its stored name, whichever field cites it.
void exportarAto(ExportaAnexos& anexos, const Fonte& f, const NomesDocumento& nomes)
{
    const QString nome = nomes.ato.isEmpty() ? nomes.planoTrabalho : nomes.ato;
    if (f.nulo("CODIGO") || nome.trimmed().isEmpty())
        return;
    (void)anexos.exportar(QString::fromLatin1(kSqlArquivoAtividade), {f("CODIGO")}, nome);
}

// The status at the month's end by activity type: a start "1", an activity that remains "2",
// an end "3"; any other type has none.
QString statusDaAtividade(const QString& tipoAtividade)
{
    const QString tipo = tipoAtividade.trimmed();
    if (tipo == u"1")
        return QStringLiteral("1");
    if (tipo == u"3")
        return QStringLiteral("2");
    if (tipo == u"2")
        return QStringLiteral("3");
    return {};
}

// Written whenever the activity periods are, without a selection of its own: its log rows
// carry the name of the activity periods' layout.
void RESP_PERIODO_ATIVIDADE_FIM(TdmArqs& e)
{
    e.ArqXML = QString::fromUtf16(kPeriodoAtividadeFim.nome) + QStringLiteral(".XML");
    e.progresso().adicionarLinha(e.ArqXML, e.carga().TipoArq, ImagemEstado::Preenchendo);
    Saida s(kPeriodoAtividadeFim);
    // In January every activity up to January of the exercise, earlier years included.
    const Consulta consulta = consultaPeriodo(e, janeiro(e) ? QStringLiteral("<=") : QStringLiteral("="));
    e.abrirFonte(consulta.sql, false, consulta.parametros);
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        const QString status = statusDaAtividade(f("TIPO_ATIV"));
        s(u"ORG_Codigo", f("ORG_CODIGO"));
        s(u"RESP_IdentificResponsavel", identificar(e, f));
        s(u"RESPPA_Data", f.data("RESPPA_DATA"));
        s(u"TRESP_Codigo", f("TRESP_CODIGO"));
        s(u"RESPPAFIM_MesCompetencia", e.carga().Mes);
        s(u"RESPPAFIM_Status", status);
        // Only an end has a departure date; the others an empty text.
        s(u"RESPPAFIM_DataSaida", status == u"3" ? Ret_MT(Formato::D, f.data("RESPPA_DATA"), 10) : QString());
        s.gravar();
        e.Incrementar();
    }
    e.Fecha_Arq(s.registros(), s.cds());
}

void RESPONSAVEL_PERIODO_ATIVIDADE(TdmArqs& e)
{
    Escrita w(e, kPeriodoAtividade);
    if (!w.selecionada())
        return;
    w.SQL(consultaPeriodo(e, QStringLiteral("=")));
    ExportaAnexos anexos(e, QString::fromUtf16(kSolucaoArquivoAtividade));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString pessoa = identificar(e, f);
        const NomesDocumento nomes = nomesDocumento(f);
        exportarAto(anexos, f, nomes);
        s(u"RESP_IdentificResponsavel", pessoa);
        s(u"TRESP_Codigo", f("TRESP_CODIGO"));
        s(u"RESPPA_Data", f.data("RESPPA_DATA"));
        s(u"ORG_Codigo", f("ORG_CODIGO"));
        s(u"RESPPA_OrdenadorDespesa", f("RESPPA_ORDENADORDESPESA"));
        s(u"RESPPA_NomeArqPDF", nomes.ato);
        s(u"RESPPA_PlanoTrabalh_NomeArqPDF", nomes.planoTrabalho);
    });
    RESP_PERIODO_ATIVIDADE_FIM(e);
}

// ---------------------------------------------------------------------------------------
// RESPONSAVEL_SALDO_DIVIDA: one record per debt balance of a responsible dated in the month.

constexpr Layout kSaldoDivida{
    .nome = u"RESPONSAVEL_SALDO_DIVIDA",
    .saida = u"CdsResponsavel_Saldo_Divida",
    .campos = {S(u"RESP_IdentificResponsavel", 20), S(u"TRESP_Codigo", 2), S(u"RESPPA_Tipo", 1),
               D(u"RESPPA_Data"), S(u"ORG_Codigo", 2), I(u"RSD_NumSequencial"), D(u"RSD_DataSaldo"),
               S(u"RSD_DescricaoOrigemDivida", 256), V(u"RSD_Valor", 17)},
};

// %1 the identification, %2 the month condition.
constexpr auto kSqlSaldoDivida = R"(
SELECT %1 AS RESP_IDENTIFICRESPONSAVEL,
       B.TIPO_RESP AS TRESP_CODIGO,
       B.TIPO_ATIV AS RESPPA_TIPO,
       B.DATA_REF AS RESPPA_DATA,
       B.ORG_CODIGO,
       A.CODIGO AS RSD_NUMSEQUENCIAL,
       A.DATASALDO AS RSD_DATASALDO,
       A.ORIGEM_DIVIDA AS RSD_DESCRICAOORIGEMDIVIDA,
       A.VALOR AS RSD_VALOR
  FROM VUVAD_RESPDIV A
  JOIN VUVAD_RESPATIV B ON B.CODIGO = A.CODATIV
  LEFT JOIN VUVAD_RESP TR ON TR.PESS_MATRICULA = B.PESS_MATRICULA
 WHERE %2
 ORDER BY A.CODIGO)";

void RESPONSAVEL_SALDO_DIVIDA(TdmArqs& e)
{
    escrever(
        e, kSaldoDivida,
        [&e] {
            const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATASALDO"));
            return Consulta{.sql = sql(kSqlSaldoDivida).arg(identificacao(QStringLiteral("TR")), mes.texto),
                            .parametros = mes.parametros};
        },
        [&e](const Fonte& f, Saida& s) {
            s(u"RESP_IdentificResponsavel", identificar(e, f));
            s(u"TRESP_Codigo", f("TRESP_CODIGO"));
            s(u"RESPPA_Tipo", f("RESPPA_TIPO"));
            s(u"RESPPA_Data", f.data("RESPPA_DATA"));
            s(u"ORG_Codigo", f("ORG_CODIGO"));
            s(u"RSD_NumSequencial", f("RSD_NUMSEQUENCIAL"));
            s(u"RSD_DataSaldo", f.data("RSD_DATASALDO"));
            s(u"RSD_DescricaoOrigemDivida", f("RSD_DESCRICAOORIGEMDIVIDA"));
            s(u"RSD_Valor", f.decimal("RSD_VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// REMUNERACAO_RESPONSAVEL: one record per remuneration registered for the month, with its
// law; of the run's entity.

constexpr Layout kRemuneracao{
    .nome = u"REMUNERACAO_RESPONSAVEL",
    .saida = u"CdsRemuneracao_Responsavel",
    .campos = {S(u"LEI_Numero", 10), S(u"TRESP_Codigo", 2), D(u"RMRESP_Data"), V(u"RMRESP_ValSubsidio", 17)},
};

constexpr auto kSqlRemuneracao = R"(
SELECT A.EMPRESA,
       A.LEI,
       EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI,
       A.TIPO AS TRESP_CODIGO,
       A.DTVIG AS RMRESP_DATA,
       A.VALOR AS RMRESP_VALORSUBSIDIO
  FROM VUVAD_REMRESP A
 WHERE A.MES = ?
   AND A.ANO = ?
 ORDER BY A.CODIGO)";

void REMUNERACAO_RESPONSAVEL(TdmArqs& e)
{
    escrever(e, kRemuneracao,
             Consulta{.sql = sql(kSqlRemuneracao),
                      .porEntidade = true,
                      .parametros = {e.carga().Mes, e.carga().Ano}},
             [&e](const Fonte& f, Saida& s) {
                 s(u"LEI_Numero", e.VerificaLEI(QStringLiteral("REMUNERACAO"), f("LEI"), f("ANOLEI"),
                                                f("EMPRESA"), QString(), true));
                 s(u"TRESP_Codigo", f("TRESP_CODIGO"));
                 s(u"RMRESP_Data", f.data("RMRESP_DATA"));
                 s(u"RMRESP_ValSubsidio", f.decimal("RMRESP_VALORSUBSIDIO"));
             });
}

const EntradaEscritor kEscritores[] = {
    {u"RESPONSAVEL", &RESPONSAVEL},
    {u"RESPONSAVEL_PERIODO_ATIVIDADE", &RESPONSAVEL_PERIODO_ATIVIDADE},
    {u"RESPONSAVEL_SALDO_DIVIDA", &RESPONSAVEL_SALDO_DIVIDA},
    {u"REMUNERACAO_RESPONSAVEL", &REMUNERACAO_RESPONSAVEL},
};

} // namespace

TabelaEscritores escritoresResponsaveis()
{
    return kEscritores;
}

} // namespace layouts
