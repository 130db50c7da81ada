// Warehouse balance and consignment layouts, read straight from the court journal: the
// balance of the stock accounts, and in December the consignment accounts the entity uses as
// extra-budgetary accounts.
#include <QDate>

#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// ALMOXARIFADO: always one record, the balance of the stock accounts (beginning 1156).

constexpr Layout kAlmoxarifado{
    .nome = u"ALMOXARIFADO",
    .saida = u"CdsAlmoxarifado",
    .campos = {Livre(u"ALMO_Exercicio", 4), Livre(u"ALMO_MesReferencia", 2), V(u"ALMO_Saldo", 17)},
};

// The balance is the difference of debits and credits taken without its sign, 0 without
// lines; the query always gives one row. %1: the conditions of the entity and the period.
constexpr auto kSqlAlmoxarifado = R"(
SELECT CASE
         WHEN SUM(COALESCE(CREDI, 0)) < SUM(COALESCE(DEBIT, 0)) THEN COALESCE(SUM(DEBIT) - SUM(CREDI), 0)
         ELSE COALESCE(SUM(CREDI) - SUM(DEBIT), 0)
       END AS SALDO
  FROM CONDIA_TCE
 WHERE BALCO LIKE '1156%'%1
)";
// The entity as text, as the journal's entity column is compared with it.
constexpr auto kDaEntidade = "\n   AND UG = CAST(? AS VARCHAR(10))";
// Initial load: the opening entries of the exercise.
constexpr auto kDoDiaDeAbertura = "\n   AND DATAE = ?";
// Monthly load: the exercise up to the run month (the month as a number without zeros).
constexpr auto kAteOMes = R"(
   AND EXTRACT(MONTH FROM DATAE) <= CAST(? AS VARCHAR(2))
   AND EXTRACT(YEAR FROM DATAE) = (SELECT CADCLI.MEXER FROM CADCLI))";

Consulta consultaAlmoxarifado(const TdmArqs& e)
{
    QString condicao;
    std::vector<db::Value> parametros;
    if (e.carga().Entidade != 0) {
        condicao += QString::fromLatin1(kDaEntidade);
        parametros.emplace_back(QString::number(e.carga().Entidade));
    }
    if (e.carga().cargaInicial()) {
        condicao += QString::fromLatin1(kDoDiaDeAbertura);
        parametros.emplace_back(QDate(e.carga().Ano.toInt(), 1, 1));
    } else {
        condicao += QString::fromLatin1(kAteOMes);
        parametros.emplace_back(QString::number(e.carga().Mes.toInt()));
    }
    return {.sql = QString::fromUtf8(kSqlAlmoxarifado).arg(condicao), .parametros = std::move(parametros)};
}

void ALMOXARIFADO(TdmArqs& e)
{
    Escrita w(e, kAlmoxarifado);
    if (!w.selecionada())
        return;
    w.SQL(consultaAlmoxarifado(e));
    const Fonte& f = w.fonte();
    Saida& s = w.saida();
    s(u"ALMO_Exercicio", e.carga().Ano);
    s(u"ALMO_MesReferencia", e.carga().cargaInicial() ? QStringLiteral("99") : e.carga().Mes);
    s(u"ALMO_Saldo", w.fonteVazia() ? port::Decimal() : f.decimal("SALDO"));
    s.gravar();
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// CONSIGNACAO: in December, one record per consignment account (beginning 2188) that the
// entity keeps as an extra-budgetary account: its opening balance and the credits and debits
// of the exercise.

constexpr Layout kConsignacao{
    .nome = u"CONSIGNACAO",
    .saida = u"CdsCONSIGNACAO",
    .campos = {I(u"CONS_NumSequencial"), S(u"CONS_Descricao", 255), V(u"CONS_SaldoExercAnterior", 17),
               V(u"CONS_InscricaoExercicio", 17), V(u"CONS_PagamentoExercicio", 17),
               V(u"CONS_CancelamentoExercicio", 17)},
};

// One row per account of the chart, in the order of the accounts: two accounts of equal
// title and amounts stay two rows. The opening balance is read on the fixed date 01.01.2019.
// Placeholders: the entity (as EMPRESA, in the three sums and in the extra-budgetary test)
// and the run month, which must be December.
constexpr auto kSqlConsignacao = R"(
SELECT CAST(? AS INTEGER) AS EMPRESA,
       B.BALCO,
       B.TITCO AS CONS_DESCRICAO,
       (SELECT CAST(COALESCE(SUM(X.CREDI) - SUM(X.DEBIT), 0) AS DECIMAL(18,2)) FROM CONDIA_TCE X
         WHERE X.BALCO = B.BALCO AND X.UG = ? AND X.DATAE = '01.01.2019') AS CONS_SALDOEXERCANTERIOR,
       (SELECT CAST(COALESCE(SUM(X.CREDI), 0) AS DECIMAL(18,2)) FROM CONDIA_TCE X
         WHERE X.BALCO = B.BALCO AND X.UG = ? AND X.DATAE > '01.01.2019') AS CONS_INSCRICAOEXERCICIO,
       (SELECT CAST(COALESCE(SUM(X.DEBIT), 0) AS DECIMAL(18,2)) FROM CONDIA_TCE X
         WHERE X.BALCO = B.BALCO AND X.UG = ? AND X.DATAE > '01.01.2019') AS CONS_PAGAMENTOEXERCICIO,
       '0' AS CONS_CANCELAMENTOEXERCICIO
  FROM CONPLA_TCE B
 WHERE B.BALCO LIKE '2188%'
   AND '12' = CAST(? AS VARCHAR(2))
   AND EXISTS (SELECT EXTRA.BALCO_TCE FROM EXTRA WHERE EXTRA.BALCO_TCE = B.BALCO AND EXTRA.EMPRESA = ?)
 ORDER BY B.BALCO
)";

Consulta consultaConsignacao(const TdmArqs& e)
{
    const int entidade = e.carga().Entidade;
    return {.sql = sql(kSqlConsignacao),
            .porEntidade = true,
            .parametros = {entidade, entidade, entidade, entidade, e.carga().Mes, entidade}};
}

void CONSIGNACAO(TdmArqs& e)
{
    int sequencial = 0;
    escrever(e, kConsignacao, consultaConsignacao(e), [&](const Fonte& f, Saida& s) {
        s(u"CONS_NumSequencial", QString::number(++sequencial));
        s(u"CONS_Descricao", f("CONS_DESCRICAO"));
        s(u"CONS_SaldoExercAnterior", f.decimal("CONS_SALDOEXERCANTERIOR"));
        s(u"CONS_InscricaoExercicio", f.decimal("CONS_INSCRICAOEXERCICIO"));
        s(u"CONS_PagamentoExercicio", f.decimal("CONS_PAGAMENTOEXERCICIO"));
        s(u"CONS_CancelamentoExercicio", f("CONS_CANCELAMENTOEXERCICIO"));
    });
}

const EntradaEscritor kEscritores[] = {
    {u"ALMOXARIFADO", &ALMOXARIFADO},
    {u"CONSIGNACAO", &CONSIGNACAO},
};

} // namespace

TabelaEscritores escritoresAlmoxarifadoConsignacao()
{
    return kEscritores;
}

} // namespace layouts
