#include "layouts/UCalculaBalanco.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QDate>

#include "core/BaseDados.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "port/Decimal.h"
#include "port/MessageService.h"

namespace layouts {

namespace {

using engine::sql;

constexpr auto kSqlPlanoDesatualizado = R"(
SELECT COUNT(BALCO) AS QUANTOS FROM CONPLA_TCE WHERE N1 IS NULL)";

constexpr auto kSqlAno = R"(
SELECT MEXER FROM CADCLI)";

// The closing day is sought over every entity, as the accounting product closes them all on
// the same day; the earliest, should they differ.
constexpr auto kSqlDiaDeEncerramento = R"(
SELECT FIRST 1 DATAE FROM CONDIA_TCE WHERE IE = 34 ORDER BY DATAE)";

constexpr auto kSqlApagarPeriodo = R"(
DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND UG = ?)";

constexpr auto kSqlGravarLinha = R"(
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL)
VALUES (?, ?, ?, ?, ?, ?, ?))";

// One select of a pass over the entity's journal: the lines summed by the account of one level
// of the chart (%1 = A.N1 ... A.N8), %2 the level, %3 the pass's date condition and %4 its
// condition on the entry kind.
constexpr auto kSqlNivel = R"(
SELECT %1 AS BALCO, B.UG, SUM(B.CREDI) AS CREDI, SUM(B.DEBIT) AS DEBIT, %2 AS NIVEL
  FROM CONDIA_TCE B
  LEFT JOIN CONPLA_TCE A ON B.BALCO = A.BALCO
 WHERE B.UG = ? AND %3 AND %1 IS NOT NULL %4
 GROUP BY %1, B.UG)";

// The same summed by the line's own account (whether the chart has it or not).
constexpr auto kSqlContaPropria = R"(
SELECT B.BALCO, B.UG, SUM(B.CREDI) AS CREDI, SUM(B.DEBIT) AS DEBIT, %1 AS NIVEL
  FROM CONDIA_TCE B
 WHERE B.UG = ? AND %2 %3
 GROUP BY B.BALCO, B.UG)";

constexpr int kNiveis = 8;
constexpr int kNivelContaPropria = kNiveis + 1;

constexpr auto kCondicaoAbertura = "B.DATAE < ?";
constexpr auto kCondicaoMovimento = "B.DATAE >= ? AND B.DATAE <= ?";

constexpr auto kIeDoAno = "AND B.IE < 32";
constexpr auto kIeAteEncerramento = "AND B.IE <= 33";
constexpr auto kIeEncerramento = "AND B.IE >= 32 AND B.IE <= 33";
constexpr auto kIeFinalizacao = "AND B.IE = 34";

const QString kCr = QStringLiteral("\r");

// The dates of a period: the opening balance sums the lines before `inicioAbertura`; the
// movement those from `inicio` to `fim`.
struct Periodo {
    QDate inicioAbertura;
    QDate inicio;
    QDate fim;
    const char* ieAbertura = kIeDoAno;
    const char* ieMovimento = kIeDoAno;
};

// The opening day is period 0 alone: its lines are the movement of period 0 and part of the
// opening balance of period 1, which starts on 2 January.
Periodo periodoDoMes(int mes, int ano)
{
    Periodo p;
    if (mes == kPeriodoAbertura) {
        p.inicio = QDate(ano, 1, 1);
        p.fim = p.inicio;
    } else if (mes == 1) {
        p.inicio = QDate(ano, 1, 2);
        p.fim = QDate(ano, 1, 31);
    } else {
        p.inicio = QDate(ano, mes, 1);
        p.fim = QDate(ano, mes, p.inicio.daysInMonth());
    }
    p.inicioAbertura = p.inicio;
    return p;
}

// Periods 13 and 14: the closing day's entries of their kind; the opening balance takes every
// line up to that day that comes before them.
Periodo periodoDoEncerramento(int mes, const QDate& dia)
{
    Periodo p;
    p.inicio = dia;
    p.fim = dia;
    p.inicioAbertura = dia.addDays(1);
    p.ieAbertura = mes == kPeriodoEncerramento ? kIeDoAno : kIeAteEncerramento;
    p.ieMovimento = mes == kPeriodoEncerramento ? kIeEncerramento : kIeFinalizacao;
    return p;
}

// The union of the eight level selects and the own-account select of one pass, and its
// values in order.
std::pair<QString, std::vector<db::Value>> consultaDoPasso(const QString& UG, const char* condicaoData,
                                                           const std::vector<db::Value>& datas,
                                                           const char* condicaoIe)
{
    QStringList selects;
    std::vector<db::Value> valores;
    auto acrescentarValores = [&] {
        valores.emplace_back(UG);
        valores.insert(valores.end(), datas.begin(), datas.end());
    };
    for (int nivel = 1; nivel <= kNiveis; ++nivel) {
        selects.append(sql(kSqlNivel).arg(QStringLiteral("A.N%1").arg(nivel), QString::number(nivel),
                                          sql(condicaoData), sql(condicaoIe)));
        acrescentarValores();
    }
    selects.append(
        sql(kSqlContaPropria).arg(QString::number(kNivelContaPropria), sql(condicaoData), sql(condicaoIe)));
    acrescentarValores();
    return {selects.join(QStringLiteral("\nUNION ALL")), valores};
}

// One row of the period being rebuilt.
struct LinhaBalancete {
    port::Decimal saldoInicial;
    port::Decimal credi;
    port::Decimal debit;
    int nivelAbertura = kNivelContaPropria + 1;
    int nivelMovimento = kNivelContaPropria + 1;
};
using Chave = std::pair<std::int64_t, QString>; // UG, BALCO
using Linhas = std::map<Chave, LinhaBalancete>;

// Runs one pass and merges its rows by (UG, BALCO): a key's values are replaced, never
// summed. Rows of one key with different sums come from lines posted on a synthetic account
// (its own lines against its whole subtree); the subtree sum of the account's own level is
// the one kept, whatever the order the database returns the rows in.
void executarPasso(engine::TdmArqs& e, db::Transaction& t, const QString& UG, const char* condicaoData,
                   const std::vector<db::Value>& datas, const char* condicaoIe, bool abertura, Linhas& linhas)
{
    const auto [texto, valores] = consultaDoPasso(UG, condicaoData, datas, condicaoIe);
    e.tracarConsulta(texto);
    db::Query q(t, texto);
    for (std::size_t i = 0; i < valores.size(); ++i)
        q.bind(int(i), valores[i]);
    q.execute();
    while (q.next()) {
        const QString balco = q.value(0).toString();
        if (balco.trimmed().isEmpty())
            continue;
        LinhaBalancete& l = linhas[{q.value(1).toInt(), balco}];
        const int nivel = int(q.value(4).toInt());
        const port::Decimal credi = q.value(2).toDecimal();
        const port::Decimal debit = q.value(3).toDecimal();
        if (abertura && nivel < l.nivelAbertura) {
            l.nivelAbertura = nivel;
            l.saldoInicial = debit - credi;
        } else if (!abertura && nivel < l.nivelMovimento) {
            l.nivelMovimento = nivel;
            l.credi = credi;
            l.debit = debit;
        }
    }
}

// The amounts of the table are currency values of four decimals.
db::Value moeda(const port::Decimal& valor)
{
    return db::Value(valor.rescaled(4));
}

void gravarLinhas(db::Transaction& t, int mes, const Linhas& linhas)
{
    db::Query gravar(t, sql(kSqlGravarLinha));
    for (const auto& [chave, l] : linhas) {
        gravar.bind(0, db::Value(mes));
        gravar.bind(1, db::Value(chave.first));
        gravar.bind(2, db::Value(chave.second));
        gravar.bind(3, moeda(l.saldoInicial));
        gravar.bind(4, moeda(l.credi));
        gravar.bind(5, moeda(l.debit));
        gravar.bind(6, moeda(l.debit + l.saldoInicial - l.credi));
        try {
            gravar.execute();
        } catch (const db::DbError& erro) {
            // The row the database refuses is left out, as the reconcile handler always did;
            // the statement's failure undoes nothing else of the transaction.
            port::MessageService::current().show(core::TDM::mensagemErroBalancete(erro.message()));
        }
    }
}

bool planoDesatualizado(db::Transaction& t)
{
    db::Query q(t, sql(kSqlPlanoDesatualizado));
    q.execute();
    return q.next() && q.value(0).toInt() > 0;
}

int anoDoExercicio(db::Transaction& t)
{
    db::Query q(t, sql(kSqlAno));
    q.execute();
    return q.next() ? q.value(0).toString().trimmed().toInt() : 0;
}

QDate diaDeEncerramento(db::Transaction& t)
{
    db::Query q(t, sql(kSqlDiaDeEncerramento));
    q.execute();
    return q.next() ? q.value(0).toDate() : QDate();
}

} // namespace

ResultadoBalancete CALCULA_BALANCETE(engine::TdmArqs& e, int mes, const QString& UG)
{
    if (mes < kPeriodoAbertura || mes > kPeriodoFinalizacao)
        throw std::out_of_range("período do balancete fora de 0 a 14");

    db::Transaction t(e.conexao());
    if (planoDesatualizado(t)) {
        port::MessageService::current().show(port::Message::of(
            QStringLiteral("Calculo cancelado! Plano de contas desatualizado!"),
            QStringLiteral(
                "É necessário atualizar o plano de contas! Entre no módulo de prestação de contas "
                "Audesp, no menu plano de contas, opção atualizar plano, e efetue a atualização! "),
            port::MsgIcon::Warning));
        return ResultadoBalancete::PlanoDesatualizado;
    }

    Periodo p;
    if (mes >= kPeriodoEncerramento) {
        // Looked up before anything is deleted: without final entries the period stays as it was.
        const QDate dia = diaDeEncerramento(t);
        if (!dia.isValid()) {
            port::MessageService::current().show(
                port::Message::of(QStringLiteral("Atenção"),
                                  QStringLiteral("Não foi encontrado nenhum lançamento de ") +
                                      (mes == kPeriodoEncerramento ? QStringLiteral("encerramento")
                                                                   : QStringLiteral("finalização")) +
                                      QStringLiteral("! Portanto não será possível calcular o balancete!"),
                                  port::MsgIcon::Warning));
            return ResultadoBalancete::SemEncerramento;
        }
        p = periodoDoEncerramento(mes, dia);
    } else {
        p = periodoDoMes(mes, anoDoExercicio(t));
    }

    {
        db::Query apagar(t, sql(kSqlApagarPeriodo));
        apagar.bind(0, db::Value(mes));
        apagar.bind(1, db::Value(UG));
        apagar.execute();
    }

    Linhas linhas;
    executarPasso(e, t, UG, kCondicaoAbertura, {db::Value(p.inicioAbertura)}, p.ieAbertura, true, linhas);
    executarPasso(e, t, UG, kCondicaoMovimento, {db::Value(p.inicio), db::Value(p.fim)}, p.ieMovimento, false,
                  linhas);
    gravarLinhas(t, mes, linhas);
    t.commit();
    return ResultadoBalancete::Calculado;
}

} // namespace layouts
