// Bank reconciliation layout: per bank account of the entity, the balances and pending items
// of the accounting product's reconciliation at the load's reconciliation date.
#include <QDate>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasTesouraria.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// CONCILIACAO_BANCARIA: one record per reconciliation item; a balance row that also carries
// a movement gives two.

constexpr Layout kConciliacao{
    .nome = u"CONCILIACAO_BANCARIA",
    .saida = u"CdsConciliacao_Bancaria",
    .campos = {D(u"CNBCO_Data"), I(u"CNBCO_Sequencial"), S(u"CNBCO_TipoOcorrencia", 1),
               S(u"CNBCO_TipoDocumento", 1), S(u"CNBCO_NumeroDocumento", 20), V(u"CNBCO_Valor", 17),
               S(u"CNBCO_Descricao", 50), S(u"BCO_Codigo", 3), Livre(u"AGN_Codigo", 10),
               Livre(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1)},
};

// One select of the union over the procedure's rows at the reconciliation date: %1 the date,
// %2 the occurrence type by group, %3 and %4 the document type and number, %5 the value, %6
// the groups and the movement condition; %7 the account-type text. Each select binds the
// reconciliation date, the run month (the closing month alone is compared) and the date again.
constexpr auto kSqlSelecao = R"(
SELECT B.EMPRESA,
       %1 AS CNBCO_DATA,
       %2 AS CNBCO_TIPOOCORRENCIA,
       %3 AS CNBCO_TIPODOCUMENTO,
       %4 AS CNBCO_NUMERODOCUMENTO,
       %5 AS CNBCO_VALOR,
       B.BANCO AS BCO_CODIGO,
       B.AGENCIA AS AGN_CODIGO,
       G.AGENCIA_XML,
       B.CONTAC AS CCBCO_NUMERO,
       %7 AS CCBCO_TIPO,
       A.NOME AS CNBCO_DESCRICAO
  FROM CONCILIA(CAST(? AS DATE)) A
 INNER JOIN DESCON B ON B.CONTA = A.CONTA
  LEFT JOIN AGENCIA G ON G.AGENCIA = B.AGENCIA
 WHERE B.BALCO NOT LIKE '3111%'
   AND ((B.DATA_ENCERRA IS NULL) OR (EXTRACT(MONTH FROM B.DATA_ENCERRA) >= CAST(? AS VARCHAR(2))))
   AND B.DTLAN <= ?
   AND %6)";

constexpr auto kDataDoItem = "A.DTLAN";
// The balance rows of another year are dated by the load (bound): 1 January of the run year
// in the initial load, 31 January of the year before in the monthly load.
constexpr auto kDataDoSaldo = "CAST(CASE WHEN EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) "
                              "THEN A.DTLAN ELSE CAST(? AS "
                              "DATE) END AS DATE)";
constexpr auto kTipoPendente =
    "CAST(CASE A.GRUPO WHEN 1 THEN '2' WHEN 2 THEN '4' WHEN 3 THEN '5' ELSE '3' END AS "
    "VARCHAR(1))";
constexpr auto kTipoSaldo = "CAST(CASE A.GRUPO WHEN 0 THEN '1' ELSE '6' END AS VARCHAR(1))";
constexpr auto kDocumentoPendente = "CAST('1' AS VARCHAR(1))";
constexpr auto kNumeroPendente = "CAST(COALESCE(A.CHEQN, '0') AS VARCHAR(20))";
constexpr auto kSemDocumento = "CAST('' AS VARCHAR(20))";
constexpr auto kCreditoMenosDebito =
    "CAST(COALESCE(A.CREDI, 0) AS NUMERIC(18,2)) - CAST(COALESCE(A.DEBIT, 0) AS NUMERIC(18,2))";
constexpr auto kDebitoMenosCredito =
    "CAST(COALESCE(A.DEBIT, 0) AS NUMERIC(18,2)) - CAST(COALESCE(A.CREDI, 0) AS NUMERIC(18,2))";
constexpr auto kSaldo = "CAST(COALESCE(A.SALDO, 0) AS NUMERIC(18,2))";
constexpr auto kComMovimento = "(COALESCE(A.DEBIT, 0) <> 0 OR COALESCE(A.CREDI, 0) <> 0)";
// The branch's court form, then the occurrence type, then the date, as the court numbers the
// items; the remaining columns only make the order of equal keys reproducible.
constexpr auto kOrdem = "\n ORDER BY 9, 3, 2, 10, 6, 5, 12\n";

const Checagem kConciliacao0001{"CONCILIACAO_BANCARIA.0001", u"Tipo de Documento",
                                u"Contas > Conta Corrente > 4 - Conciliação Bancária"};
const Checagem kConciliacao0002{"CONCILIACAO_BANCARIA.0002", u"Número do Documento",
                                u"Contas > Conta Corrente > 4 - Conciliação Bancária"};

QDate dataDaConciliacao(const TdmArqs& e)
{
    const int ano = e.carga().Ano.toInt();
    if (e.carga().cargaInicial())
        return QDate(ano, 1, 1);
    return QDate(ano, e.carga().Mes.toInt(), e.carga().Dia.toInt());
}

Consulta consultaConciliacao(const TdmArqs& e)
{
    const QDate data = dataDaConciliacao(e);
    const QString mes = e.carga().Mes;
    const int ano = e.carga().Ano.toInt();
    const QDate dataDoSaldoAnterior = e.carga().cargaInicial() ? QDate(ano, 1, 1) : QDate(ano - 1, 1, 31);
    const QString tipo = sqlTipoContaBancaria(QStringLiteral("B"));
    const auto selecao = [&](const char* dataCol, const char* ocorrencia, const char* documento,
                             const char* numero, const char* valor, const QString& condicao) {
        return QString::fromUtf8(kSqlSelecao)
            .arg(QString::fromLatin1(dataCol), QString::fromLatin1(ocorrencia),
                 QString::fromLatin1(documento), QString::fromLatin1(numero), QString::fromLatin1(valor),
                 condicao, tipo);
    };
    const QString comMovimento = QStringLiteral(" AND ") + QString::fromLatin1(kComMovimento);
    const QString texto = selecao(kDataDoItem, kTipoPendente, kDocumentoPendente, kNumeroPendente,
                                  kCreditoMenosDebito, QStringLiteral("A.GRUPO IN (1, 4)") + comMovimento) +
                          QStringLiteral("\nUNION ALL") +
                          selecao(kDataDoItem, kTipoPendente, kDocumentoPendente, kNumeroPendente,
                                  kDebitoMenosCredito, QStringLiteral("A.GRUPO IN (2, 3)") + comMovimento) +
                          QStringLiteral("\nUNION ALL") +
                          selecao(kDataDoItem, kTipoSaldo, kSemDocumento, kSemDocumento, kDebitoMenosCredito,
                                  QStringLiteral("A.GRUPO IN (0, 5)") + comMovimento) +
                          QStringLiteral("\nUNION ALL") +
                          selecao(kDataDoSaldo, kTipoSaldo, kSemDocumento, kSemDocumento, kSaldo,
                                  QStringLiteral("A.GRUPO IN (0, 5)")) +
                          QString::fromLatin1(kOrdem);
    std::vector<db::Value> parametros;
    for (int i = 0; i < 3; ++i)
        parametros.insert(parametros.end(), {data, mes, data});
    parametros.insert(parametros.end(), {dataDoSaldoAnterior, data, mes, data});
    return {.sql = texto, .porEntidade = true, .parametros = std::move(parametros)};
}

// The date the court expects: the balance rows on the reconciliation date of the load; the
// pending items of the monthly load on their own date when it lies in the run month, else on
// the first day of the run month.
QDate dataDaOcorrencia(const TdmArqs& e, const QString& ocorrencia, const QDate& data)
{
    const int ano = e.carga().Ano.toInt();
    const int mes = e.carga().Mes.toInt();
    if (ocorrencia == u"1" || ocorrencia == u"6")
        return e.carga().cargaInicial()
                   ? QDate(ano, 1, 1)
                   : QDate(ano, mes, core::PegaDia(e.carga().Mes, e.carga().Ano).toInt());
    if (e.carga().cargaInicial())
        return data;
    if (data.isValid() && data.year() < ano)
        return QDate(ano, mes, 1);
    if (data.isValid() && data.month() == mes)
        return data;
    return QDate(ano, mes, 1);
}

void checarConciliacao(TdmArqs& e, const Fonte& f, const QString& ocorrencia)
{
    if (ocorrencia != u"2" && ocorrencia != u"3" && ocorrencia != u"4" && ocorrencia != u"5")
        return;
    const QString data = f.data("CNBCO_DATA").toString(QStringLiteral("dd/MM/yyyy"));
    const QString conta = f("CCBCO_NUMERO");
    if (f.vazio("CNBCO_TIPODOCUMENTO"))
        logar(e, kConciliacao0001,
              QStringLiteral(
                  "O Tipo do Documento referente a Conciliação Bancária de data \"%1\" e Conta \"%2\" "
                  "não foi Informado.")
                  .arg(data, conta));
    if (f.vazio("CNBCO_NUMERODOCUMENTO"))
        logar(e, kConciliacao0002,
              QStringLiteral(
                  "O Número do Documento referente a Conciliação Bancária de data \"%1\" e Conta \"%2\" "
                  "não foi Informado e é Necessário para Tipos de Ocorrências 2,3,4,5.")
                  .arg(data, conta));
}

void CONCILIACAO_BANCARIA(TdmArqs& e)
{
    const bool zeroAEsquerda = e.carga().CkZeroAEsquerdaNaContaBancaria;
    const QString mes = core::STRZERO(e.carga().Mes, 4);
    escrever(e, kConciliacao, consultaConciliacao(e), [&](const Fonte& f, Saida& s) {
        const QString ocorrencia = f("CNBCO_TIPOOCORRENCIA").trimmed();
        checarConciliacao(e, f, ocorrencia);
        s(u"CNBCO_Data", dataDaOcorrencia(e, ocorrencia, f.data("CNBCO_DATA")));
        s(u"CNBCO_Sequencial", QString::number(e.linhaAtual()) + mes);
        s(u"CNBCO_TipoOcorrencia", f("CNBCO_TIPOOCORRENCIA"));
        s(u"CNBCO_TipoDocumento", f("CNBCO_TIPODOCUMENTO"));
        s(u"CNBCO_NumeroDocumento", f("CNBCO_NUMERODOCUMENTO"));
        s(u"CNBCO_Valor", f.decimal("CNBCO_VALOR"));
        s(u"CNBCO_Descricao", f("CNBCO_DESCRICAO"));
        s(u"BCO_Codigo", f("BCO_CODIGO"));
        s(u"AGN_Codigo", agenciaBancaria(f("AGN_CODIGO"), f("AGENCIA_XML"), zeroAEsquerda));
        s(u"CCBCO_Numero", contaBancaria(f("CCBCO_NUMERO"), zeroAEsquerda));
        s(u"CCBCO_Tipo", tipoContaBancaria(f("CCBCO_TIPO")));
    });
}

const EntradaEscritor kEscritores[] = {
    {u"CONCILIACAO_BANCARIA", &CONCILIACAO_BANCARIA},
};

} // namespace

TabelaEscritores escritoresConciliacaoBancaria()
{
    return kEscritores;
}

} // namespace layouts
