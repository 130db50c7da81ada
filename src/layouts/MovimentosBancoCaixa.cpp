// Bank and cash movement layouts: per bank account, and for the cash, the debits and credits
// of the run month and the balance at its end (in the initial load the opening balance).
#include <QDate>

#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasTesouraria.h"

namespace layouts {

using namespace engine;

namespace {

// The reference month of both files: the run month, "99" in the initial load.
QString mesReferencia(const TdmArqs& e)
{
    return e.carga().cargaInicial() ? QStringLiteral("99") : e.carga().Mes;
}

// ---------------------------------------------------------------------------------------
// MOVIMENTO_BANCO: one record per bank account (accounts of one entity with the same bank,
// branch, number and class make one) with entries in the treasury book.

constexpr Layout kMovimentoBanco{
    .nome = u"MOVIMENTO_BANCO",
    .saida = u"CdsMovimento_Banco",
    .campos = {S(u"BCO_Codigo", 3), Livre(u"AGN_Codigo", 10), Livre(u"CCBCO_Numero", 16), S(u"CCBCO_Tipo", 1),
               Livre(u"MOVBC_MesReferencia", 2), V(u"MOVBC_ValDebito", 17), V(u"MOVBC_ValCredito", 17),
               V(u"MOVBC_Saldo", 17)},
};

// The amounts of each account (%1) are worked out by correlated sub-queries over its entries;
// the outer query adds up the accounts that share the six columns. An account is in the
// period when it closes in or after the period month and opens in or before it; a missing
// date counts as the period (P, the run year and two-digit month: the placeholders of the
// period condition). CCBCO_TIPO is the class as stored.
constexpr auto kSqlMovimentoBanco = R"(
SELECT X.EMPRESA, X.BCO_CODIGO, X.AGN_CODIGO, X.AGENCIA_XML, X.CCBCO_NUMERO, X.CCBCO_TIPO,
       SUM(X.MOVBC_VALDEBITO) AS MOVBC_VALDEBITO,
       SUM(X.MOVBC_VALCREDITO) AS MOVBC_VALCREDITO,
       SUM(X.MOVBC_SALDO) AS MOVBC_SALDO
  FROM (SELECT B.EMPRESA, B.BANCO AS BCO_CODIGO, B.AGENCIA AS AGN_CODIGO, G.AGENCIA_XML,
               B.CONTAC AS CCBCO_NUMERO, B.CLASSPI AS CCBCO_TIPO,
%1
          FROM DESCON B
          LEFT JOIN AGENCIA G ON G.AGENCIA = B.AGENCIA
         WHERE NOT B.BALCO LIKE '3111%'
           AND EXISTS (SELECT 1 FROM ORDCAI O WHERE O.CONTA = B.CONTA)
           AND Coalesce(EXTRACT(YEAR FROM B.DATA_ENCERRA)||Lpad(EXTRACT(MONTH FROM B.DATA_ENCERRA), 2, '0'),
                        CAST(? AS VARCHAR(6))) >= CAST(? AS VARCHAR(6))
           AND Coalesce(EXTRACT(YEAR FROM B.DTLAN)||Lpad(EXTRACT(MONTH FROM B.DTLAN), 2, '0'),
                        CAST(? AS VARCHAR(6))) <= CAST(? AS VARCHAR(6))
%2) X
 GROUP BY X.EMPRESA, X.BCO_CODIGO, X.AGN_CODIGO, X.AGENCIA_XML, X.CCBCO_NUMERO, X.CCBCO_TIPO
 ORDER BY X.EMPRESA, X.BCO_CODIGO, X.AGN_CODIGO, X.AGENCIA_XML, X.CCBCO_NUMERO, X.CCBCO_TIPO
)";

// Monthly: a negative entry on one side counts as a positive amount on the other; the
// balance is credits minus debits up to the run month. The entries are taken by their month
// alone (placeholders: the run month, five times).
constexpr auto kValoresDoMes = R"(
       CAST((SELECT Coalesce(SUM(AA.DEBIT), 0) FROM ORDCAI AA
              WHERE AA.CONTA = B.CONTA AND AA.DEBIT > 0 AND EXTRACT(MONTH FROM AA.DTLAN) = ?) AS NUMERIC(14,2)) +
       CAST((SELECT Coalesce(SUM(AA.CREDI), 0) * -1 FROM ORDCAI AA
              WHERE AA.CONTA = B.CONTA AND AA.CREDI < 0 AND EXTRACT(MONTH FROM AA.DTLAN) = ?) AS NUMERIC(14,2))
         AS MOVBC_VALDEBITO,
       CAST((SELECT Coalesce(SUM(AA.CREDI), 0) FROM ORDCAI AA
              WHERE AA.CONTA = B.CONTA AND AA.CREDI > 0 AND EXTRACT(MONTH FROM AA.DTLAN) = ?) AS NUMERIC(14,2)) +
       CAST((SELECT Coalesce(SUM(AA.DEBIT), 0) * -1 FROM ORDCAI AA
              WHERE AA.CONTA = B.CONTA AND AA.DEBIT < 0 AND EXTRACT(MONTH FROM AA.DTLAN) = ?) AS NUMERIC(14,2))
         AS MOVBC_VALCREDITO,
       CAST((SELECT Coalesce(SUM(AA.CREDI), 0) - Coalesce(SUM(AA.DEBIT), 0) FROM ORDCAI AA
              WHERE AA.CONTA = B.CONTA AND EXTRACT(MONTH FROM AA.DTLAN) <= ?) AS NUMERIC(14,2))
         AS MOVBC_SALDO)";

// Initial: the opening balance of 1 January (credits minus debits of that day) as the
// debits and as the balance (placeholders: the date, twice).
constexpr auto kValoresIniciais = R"(
       CAST((SELECT Coalesce(SUM(AA.CREDI), 0) - Coalesce(SUM(AA.DEBIT), 0) FROM ORDCAI AA
              WHERE AA.CONTA = B.CONTA AND AA.DTLAN = ?) AS NUMERIC(14,2)) AS MOVBC_VALDEBITO,
       CAST(0 AS NUMERIC(14,2)) AS MOVBC_VALCREDITO,
       CAST((SELECT Coalesce(SUM(AA.CREDI), 0) - Coalesce(SUM(AA.DEBIT), 0) FROM ORDCAI AA
              WHERE AA.CONTA = B.CONTA AND AA.DTLAN = ?) AS NUMERIC(14,2)) AS MOVBC_SALDO)";
// Initial: only the accounts opened on or before 1 January.
constexpr auto kAbertasAte1oDeJaneiro = "           AND B.DTLAN <= ?\n";

const Checagem kMovimentoBanco00001{"MOVIMENTO_BANCO.00001", u"Código do Banco",
                                    u"Módulo Contas > Conta Corrente > Manutenção"};
const Checagem kMovimentoBanco00002{"MOVIMENTO_BANCO.00002", u"Código do Banco",
                                    u"Módulo Contas > Conta Corrente > Manutenção"};
const Checagem kMovimentoBanco00003{"MOVIMENTO_BANCO.00003", u"Código da Agência",
                                    u"Módulo Contas > Conta Corrente > Manutenção"};

Consulta consultaMovimentoBanco(const TdmArqs& e)
{
    const QString ano = e.carga().Ano;
    if (e.carga().cargaInicial()) {
        const QString periodo = ano + QStringLiteral("01");
        const QDate abertura(ano.toInt(), 1, 1);
        return {.sql =
                    QString::fromUtf8(kSqlMovimentoBanco)
                        .arg(QString::fromUtf8(kValoresIniciais), QString::fromUtf8(kAbertasAte1oDeJaneiro)),
                .porEntidade = true,
                .parametros = {abertura, abertura, periodo, periodo, periodo, periodo, abertura}};
    }
    const QString mes = e.carga().Mes;
    const QString periodo = ano + mes;
    return {.sql = QString::fromUtf8(kSqlMovimentoBanco).arg(QString::fromUtf8(kValoresDoMes), QString()),
            .porEntidade = true,
            .parametros = {mes, mes, mes, mes, mes, periodo, periodo, periodo, periodo}};
}

void checarMovimentoBanco(TdmArqs& e, const Fonte& f)
{
    checarBanco(e, f("BCO_CODIGO"),
                {kMovimentoBanco00001, QStringLiteral("Código do Banco não pode ser vazio")},
                {kMovimentoBanco00002,
                 QStringLiteral("Código do Banco não encontrado nas Tabela de Bancos do Aplic")});
    if (f.vazio("AGN_CODIGO"))
        logar(e, kMovimentoBanco00003, QStringLiteral("Código da Agência não pode ser vazio"));
}

void mapearMovimentoBanco(Saida& s, const Fonte& f, const TdmArqs& e)
{
    const bool zeroAEsquerda = e.carga().CkZeroAEsquerdaNaContaBancaria;
    s(u"BCO_Codigo", f("BCO_CODIGO"));
    s(u"AGN_Codigo", agenciaBancaria(f("AGN_CODIGO"), f("AGENCIA_XML"), zeroAEsquerda));
    s(u"CCBCO_Numero", contaBancaria(f("CCBCO_NUMERO"), zeroAEsquerda));
    s(u"CCBCO_Tipo", f("CCBCO_TIPO"));
    s(u"MOVBC_MesReferencia", mesReferencia(e));
    s(u"MOVBC_ValDebito", f.decimal("MOVBC_VALDEBITO"));
    s(u"MOVBC_ValCredito", f.decimal("MOVBC_VALCREDITO"));
    s(u"MOVBC_Saldo", f.decimal("MOVBC_SALDO"));
}

void MOVIMENTO_BANCO(TdmArqs& e)
{
    Escrita w(e, kMovimentoBanco);
    if (!w.selecionada())
        return;
    carregarBancos(e);
    w.SQL(consultaMovimentoBanco(e));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        checarMovimentoBanco(e, f);
        mapearMovimentoBanco(s, f, e);
    });
}

// ---------------------------------------------------------------------------------------
// MOVIMENTO_CAIXA: one record per entity and cash ledger account with movement (monthly) or
// per entity with a 1 January balance (initial); a single record of zeros when there is none.

constexpr Layout kMovimentoCaixa{
    .nome = u"MOVIMENTO_CAIXA",
    .saida = u"CdsMovimento_Caixa",
    .campos = {Livre(u"MOVCX_MesReferencia", 2), V(u"MOVCX_ValDebito", 17), V(u"MOVCX_ValCredito", 17),
               V(u"MOVCX_Saldo", 17)},
};

// Monthly, from the court journal: the month's debits and credits of the cash ledger
// accounts, and as balance the month's debits minus credits plus those of the previous
// month (%1: that month's year condition). The previous month counts the entity's own cash
// lines only, and a month without any counts as 0. Placeholders: the previous month, the
// previous year when %1 asks for it, the run month.
constexpr auto kSqlMovimentoCaixa = R"(
SELECT C.UG AS EMPRESA, C.BALCO,
       SUM(C.DEBIT) AS MOVBC_VALDEBITO,
       SUM(C.CREDI) AS MOVBC_VALCREDITO,
       Coalesce(SUM(C.DEBIT), 0) - Coalesce(SUM(C.CREDI), 0) +
       (SELECT Coalesce(SUM(D.DEBIT), 0) - Coalesce(SUM(D.CREDI), 0)
          FROM CONDIA_TCE D
         WHERE D.BALCO LIKE '1111101%'
           AND D.UG = C.UG
           AND EXTRACT(MONTH FROM D.DATAE) = ?
           AND EXTRACT(YEAR FROM D.DATAE) <= %1) AS MOVBC_SALDO
  FROM CONDIA_TCE C
 WHERE C.BALCO LIKE '1111101%'
   AND EXTRACT(YEAR FROM C.DATAE) <= (SELECT CADCLI.MEXER FROM CADCLI)
   AND EXTRACT(MONTH FROM C.DATAE) = ?
 GROUP BY C.UG, C.BALCO
 ORDER BY C.UG, C.BALCO
)";
// The previous month's year: the exercise's, or for January the year before the run's.
constexpr auto kAnoDoExercicio = "(SELECT CADCLI.MEXER FROM CADCLI)";
constexpr auto kAnoAnterior = "?";

// Initial, from the treasury book: the 1 January balance (credits minus debits) of the
// accounts of the court's cash ledger, per entity.
constexpr auto kSqlMovimentoCaixaInicial = R"(
SELECT B.EMPRESA,
       0 AS MOVBC_VALDEBITO,
       0 AS MOVBC_VALCREDITO,
       SUM(A.CREDI) - SUM(A.DEBIT) AS MOVBC_SALDO
  FROM ORDCAI A
 INNER JOIN DESCON B ON B.CONTA = A.CONTA
 WHERE A.DTLAN = '01.01.'||(SELECT CADCLI.MEXER FROM CADCLI)
   AND B.BALCO_TCE LIKE '1111101%'
 GROUP BY B.EMPRESA
 ORDER BY B.EMPRESA
)";

Consulta consultaMovimentoCaixa(const TdmArqs& e)
{
    if (e.carga().cargaInicial())
        return {.sql = sql(kSqlMovimentoCaixaInicial), .porEntidade = true};
    const int mes = e.carga().Mes.toInt();
    if (mes == 1)
        return {.sql = QString::fromUtf8(kSqlMovimentoCaixa).arg(QString::fromLatin1(kAnoAnterior)),
                .porEntidade = true,
                .parametros = {QStringLiteral("12"), e.carga().Ano.toInt() - 1, e.carga().Mes}};
    return {.sql = QString::fromUtf8(kSqlMovimentoCaixa).arg(QString::fromLatin1(kAnoDoExercicio)),
            .porEntidade = true,
            .parametros = {IntZero1(mes - 1, 2), e.carga().Mes}};
}

void mapearMovimentoCaixa(Saida& s, const QString& mesReferencia, const port::Decimal& debito,
                          const port::Decimal& credito, const port::Decimal& saldo)
{
    s(u"MOVCX_MesReferencia", mesReferencia);
    s(u"MOVCX_ValDebito", debito);
    s(u"MOVCX_ValCredito", credito);
    s(u"MOVCX_Saldo", saldo);
}

// The court table of banks is loaded as for the bank file, though the cash file has no bank.
void MOVIMENTO_CAIXA(TdmArqs& e)
{
    Escrita w(e, kMovimentoCaixa);
    if (!w.selecionada())
        return;
    carregarBancos(e);
    w.SQL(consultaMovimentoCaixa(e));
    const QString mes = mesReferencia(e);
    if (w.fonteVazia()) {
        mapearMovimentoCaixa(w.saida(), mes, {}, {}, {});
        w.saida().gravar();
        w.fechar();
        return;
    }
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        mapearMovimentoCaixa(s, mes, f.decimal("MOVBC_VALDEBITO"), f.decimal("MOVBC_VALCREDITO"),
                             f.decimal("MOVBC_SALDO"));
    });
}

const EntradaEscritor kEscritores[] = {
    {u"MOVIMENTO_BANCO", &MOVIMENTO_BANCO},
    {u"MOVIMENTO_CAIXA", &MOVIMENTO_CAIXA},
};

} // namespace

TabelaEscritores escritoresMovimentosBancoCaixa()
{
    return kEscritores;
}

} // namespace layouts
