#include "layouts/UCalculaBalanco.h"

#include <algorithm>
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

// One stretch of the entity's journal: the lines summed by their own account, beside that
// account's accounts N1 to N8 in the chart (null for an account the chart lacks); %1 the
// stretch's date condition, %2 its condition on the entry kind. The lines are summed before
// the chart is joined, so that only the account and two sums are sorted; a pass is read one
// month at a time, so that no sort holds more than a month of lines. The sums of each level
// are made from these rows: the sum of an account at level k is that of the lines whose Nk
// it is.
constexpr auto kSqlPasso = R"(
SELECT B.BALCO, B.UG, A.N1, A.N2, A.N3, A.N4, A.N5, A.N6, A.N7, A.N8, B.CREDI, B.DEBIT
  FROM (SELECT B.BALCO, B.UG, SUM(B.CREDI) AS CREDI, SUM(B.DEBIT) AS DEBIT
          FROM CONDIA_TCE B
         WHERE B.UG = ? AND %1 %2
         GROUP BY B.BALCO, B.UG) B
  LEFT JOIN CONPLA_TCE A ON B.BALCO = A.BALCO)";
constexpr int kColunaN1 = 2;
constexpr int kColunaCredi = 10;
constexpr int kColunaDebit = 11;

constexpr int kNiveis = 8;
constexpr int kNivelContaPropria = kNiveis + 1;

constexpr auto kCondicaoAntes = "B.DATAE < ?";
constexpr auto kCondicaoEntre = "B.DATAE >= ? AND B.DATAE <= ?";

constexpr auto kIeDoAno = "AND B.IE < 32";
constexpr auto kIeAteEncerramento = "AND B.IE <= 33";
constexpr auto kIeEncerramento = "AND B.IE >= 32 AND B.IE <= 33";
constexpr auto kIeFinalizacao = "AND B.IE = 34";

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

// One row of the period being rebuilt.
struct LinhaBalancete {
    port::Decimal saldoInicial;
    port::Decimal credi;
    port::Decimal debit;
};
using Chave = std::pair<std::int64_t, QString>; // UG, BALCO
using Linhas = std::map<Chave, LinhaBalancete>;

struct Somas {
    port::Decimal credi;
    port::Decimal debit;
};
// The sums of one account by the level it was reached at (1 to 8, or as the lines' own account).
using SomasPorNivel = std::map<Chave, std::map<int, Somas>>;

// The stretches of a pass: each month from `inicio` to `fim`, and for the lines before a day
// the days before the first of its year, then each month up to the day before it.
struct Trecho {
    const char* condicao;
    std::vector<db::Value> datas;
};
std::vector<Trecho> trechosEntre(QDate inicio, const QDate& fim)
{
    std::vector<Trecho> lista;
    while (inicio <= fim) {
        const QDate ate = std::min(fim, QDate(inicio.year(), inicio.month(), inicio.daysInMonth()));
        lista.push_back({kCondicaoEntre, {db::Value(inicio), db::Value(ate)}});
        inicio = ate.addDays(1);
    }
    return lista;
}
std::vector<Trecho> trechosAntes(const QDate& dia)
{
    const QDate ano(dia.year(), 1, 1);
    std::vector<Trecho> lista{{kCondicaoAntes, {db::Value(ano)}}};
    for (Trecho& t : trechosEntre(ano, dia.addDays(-1)))
        lista.push_back(std::move(t));
    return lista;
}

// Runs one pass and gives, per account, the sums of one level. The accounting product's rows
// are matched by (UG, BALCO) and replaced, never summed; an account reached at more than one
// level with different sums (lines posted on a synthetic account: its own lines against its
// subtree) keeps the sum of its shallowest level, that of its whole subtree. The stretches'
// rows add up as the pass's rows would: the sums per account and level are summed, and the
// levels an account is reached at are those of any stretch.
std::map<Chave, Somas> executarPasso(engine::TdmArqs& e, db::Transaction& t, const QString& UG,
                                     const std::vector<Trecho>& partes, const char* condicaoIe)
{
    SomasPorNivel porNivel;
    const auto somar = [&](std::int64_t ug, const QString& balco, int nivel, const Somas& linha) {
        if (balco.trimmed().isEmpty())
            return;
        Somas& soma = porNivel[{ug, balco}][nivel];
        soma.credi += linha.credi;
        soma.debit += linha.debit;
    };
    for (const Trecho& trecho : partes) {
        const QString texto = sql(kSqlPasso).arg(sql(trecho.condicao), sql(condicaoIe));
        e.tracarConsulta(texto);
        db::Query q(t, texto);
        q.bind(0, db::Value(UG));
        for (std::size_t i = 0; i < trecho.datas.size(); ++i)
            q.bind(int(i) + 1, trecho.datas[i]);
        q.execute();
        while (q.next()) {
            const std::int64_t ug = q.value(1).toInt();
            const Somas linha{q.value(kColunaCredi).toDecimal(), q.value(kColunaDebit).toDecimal()};
            somar(ug, q.value(0).toString(), kNivelContaPropria, linha);
            for (int nivel = 1; nivel <= kNiveis; ++nivel)
                somar(ug, q.value(kColunaN1 + nivel - 1).toString(), nivel, linha);
        }
    }
    std::map<Chave, Somas> contas;
    for (const auto& [chave, niveis] : porNivel)
        contas[chave] = niveis.begin()->second;
    return contas;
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

    // The opening balance of every account the lines before the period reach, then the
    // period's movement: an account with movement and no opening starts from 0.
    Linhas linhas;
    for (const auto& [chave, soma] :
         executarPasso(e, t, UG, trechosAntes(p.inicioAbertura), p.ieAbertura))
        linhas[chave].saldoInicial = soma.debit - soma.credi;
    for (const auto& [chave, soma] : executarPasso(e, t, UG, trechosEntre(p.inicio, p.fim), p.ieMovimento)) {
        LinhaBalancete& l = linhas[chave];
        l.credi = soma.credi;
        l.debit = soma.debit;
    }
    gravarLinhas(t, mes, linhas);
    t.commit();
    return ResultadoBalancete::Calculado;
}

} // namespace layouts
