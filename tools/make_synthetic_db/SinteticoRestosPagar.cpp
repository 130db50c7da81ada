// The commitments the synthetic municipality carries over from earlier exercises: each entity
// has an extra-budgetary allocation of processed and one of non-processed carried commitments
// (ledger 3211) beside a budgetary allocation of its own; commitments of 2015 to 2018 on them
// (the processed ones liquidated in their year) and their movements in March: payments by bank
// or in cash, payment annulments and annulled withheld parts, liquidations with withholdings,
// liquidation and withholding annulments and cancellations; and the year-end registration of
// part of the year's liquidated commitments. The data passes the unpaid-commitment writers'
// checks.
#include <algorithm>
#include <map>
#include <random>

#include <QDate>

#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// Keys apart from every other generator's: the allocations, the carried commitments and their
// cancellations, and the commitment numbers (past the year's, which count from 1).
constexpr int kPrimeiraFicha = 920000;
// Commitment keys start here; each commitment is kPrimeiroEmpenho + k, and its cancellation is
// kPrimeiroCancelamento + k.
constexpr int kPrimeiroEmpenho = 3000001;
constexpr int kPrimeiroCancelamento = 3500001;
constexpr int kPrimeiroNumero = 800001;
// The sub-entries of March: payments from kSubPagamento on, liquidations from kSubLiquidacao.
constexpr int kSubPagamento = 101;
// Sub-entry 1 is the liquidation of a processed commitment in its own year; 2 is the March
// liquidation and 3 its annulment.
constexpr int kSubLiquidacao = 2;

// The same reproducible draws as elsewhere, XOR-ed with a constant of its own, plus amounts in
// cents.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0x5E57A9u) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }
    port::Decimal centavos(int minimoReais, int maximoReais)
    {
        // For example, 250 reais and 37 cents give 25037 hundredths, i.e. 250.37.
        return port::Decimal::fromUnscaled(std::int64_t(entre(minimoReais, maximoReais)) * 100 + ate(100), 2);
    }

private:
    std::mt19937 m_gerador;
};

// An entity's first budgetary allocation (its branch, organ, unit and source) together with the
// codes of its open accounts.
struct Entidade {
    int empresa;
    QString poder;
    QString orgao;
    QString unidade;
    QString fonte; // FONRO of its first allocation
    std::vector<int> bancarias;
    std::vector<int> caixas;
};

// Takes each entity's non-extra allocation with the lowest FICHA. It then sorts the open accounts
// into cash (ledger starting "3111") and bank accounts; accounts of unknown entities are ignored.
// Entities with no bank account are dropped. The map returns the entities in ascending code order.
std::vector<Entidade> lerEntidades(db::Connection& c)
{
    std::map<int, Entidade> entidades;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT D.EMPRESA, D.PODER, D.ORGAO, D.UNIDADE, D.FONRO FROM DESDIS D "
                                  "WHERE D.EXTRA = 'N' AND D.FICHA = (SELECT MIN(X.FICHA) FROM DESDIS X "
                                  "WHERE X.EMPRESA = D.EMPRESA AND X.EXTRA = 'N') ORDER BY D.EMPRESA"));
    q.execute();
    while (q.next()) {
        const int empresa = int(q.value(0).toInt());
        entidades[empresa] = {empresa,
                              q.value(1).toString(),
                              q.value(2).toString(),
                              q.value(3).toString(),
                              q.value(4).toString(),
                              {},
                              {}};
    }
    db::Query k(t, QStringLiteral("SELECT CONTA, EMPRESA, BALCO FROM DESCON WHERE DATA_ENCERRA IS NULL "
                                  "ORDER BY CONTA"));
    k.execute();
    while (k.next()) {
        const auto e = entidades.find(int(k.value(1).toInt()));
        if (e == entidades.end())
            continue;
        (k.value(2).toString().startsWith(u"3111") ? e->second.caixas : e->second.bancarias)
            .push_back(int(k.value(0).toInt()));
    }
    t.commit();
    std::vector<Entidade> lista;
    for (auto& [empresa, e] : entidades)
        if (!e.bancarias.empty())
            lista.push_back(std::move(e));
    return lista;
}

// Up to 50 suppliers in code order, those with no registration number and with INSMF filled.
std::vector<int> lerFornecedores(db::Connection& c)
{
    std::vector<int> codigos;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t,
                QStringLiteral("SELECT FIRST 50 CODIF FROM DESFOR WHERE MATRICULA IS NULL AND INSMF IS NOT "
                               "NULL ORDER BY CODIF"));
    q.execute();
    while (q.next())
        codigos.push_back(int(q.value(0).toInt()));
    t.commit();
    return codigos;
}

// The organ and unit as the old location text keeps them: characters 3 and 4, 5 and 6.
QString localizacao(const Entidade& e)
{
    // For example, organ "2" and unit "103" become "01" + "02" + "03" = "010203".
    return QStringLiteral("01") + e.orgao.right(2).rightJustified(2, u'0') +
           e.unidade.right(2).rightJustified(2, u'0');
}

// The value divided by divisor, to two decimal places.
port::Decimal parte(const port::Decimal& valor, int divisor)
{
    return valor.divided(port::Decimal::fromInt(divisor), 2);
}

} // namespace

// Lists FRESPA alone.
QStringList tabelasRestosPagar()
{
    return {"FRESPA"};
}

// Writes nothing when there is no entity with a bank account or no supplier.
void povoarRestosPagar(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    Sorteio s(semente);
    const std::vector<Entidade> entidades = lerEntidades(c);
    const std::vector<int> fornecedores = lerFornecedores(c);
    if (entidades.empty() || fornecedores.empty())
        return;

    // Two carried-over allocations per entity: processed (ficha even), non-processed (odd).
    std::vector<Linha> dotacoes;
    // Entity i gets FICHA 920000 + 2i (processed) and 920000 + 2i + 1 (non-processed); i = 3 gives
    // 920006 and 920007.
    for (std::size_t i = 0; i < entidades.size(); ++i) {
        const Entidade& e = entidades[i];
        for (int processado = 1; processado >= 0; --processado)
            dotacoes.push_back({db::Value(kPrimeiraFicha + 2 * int(i) + (processado ? 0 : 1)),
                                db::Value(e.empresa), e.poder, e.orgao, e.unidade, QStringLiteral("S"),
                                processado ? QStringLiteral("32110101") : QStringLiteral("32110201"),
                                processado ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("1"),
                                QStringLiteral("1"), QStringLiteral("00"), e.fonte});
    }
    executar(
        c,
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO, RPROC, "
                       "FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        dotacoes);

    std::vector<Linha> empenhos;
    std::vector<Linha> cancelamentos;
    std::vector<Linha> liquidacoes;
    std::vector<Linha> retencoes;
    std::vector<Linha> pagamentos;
    std::vector<Linha> subentradas;
    // At least 20 commitments; for example, 2000 commitments in the size give 100.
    const int quantos = std::max(20, tamanho.empenhos / 20);
    for (int k = 0; k < quantos; ++k) {
        // Commitments come in pairs: k = 0, 1 belong to entity 0, k = 2, 3 to entity 1, and the
        // list wraps round when the entities run out. Even k is processed, odd k non-processed.
        const std::size_t i = std::size_t(k / 2) % entidades.size();
        const Entidade& e = entidades[i];
        const bool processado = k % 2 == 0;
        const int ficha = kPrimeiraFicha + 2 * int(i) + (processado ? 0 : 1);
        const int pkemp = kPrimeiroEmpenho + k;
        // The year cycles 2015, 2016, 2017, 2018. The month stops at November, so the liquidation
        // ten days later stays in the same year.
        const int ano = 2015 + k % 4;
        const QDate data(ano, 1 + s.ate(11), s.entre(1, 28));
        const port::Decimal valor = s.centavos(100, 50000);
        const bool material = s.chance(50);
        // Column 6 is the supplier; a cancellation copies it.
        empenhos.push_back({db::Value(pkemp), db::Value(ficha), db::Value(kPrimeiroNumero + k),
                            QStringLiteral("OR"), data, valor,
                            db::Value(fornecedores[std::size_t(s.ate(int(fornecedores.size())))]),
                            material ? QStringLiteral("Aquisição de material de consumo")
                                     : QStringLiteral("Prestação de serviços de terceiros"),
                            localizacao(e), QStringLiteral("04.122"),
                            material ? QStringLiteral("3.3.90.30.01") : QStringLiteral("3.3.90.39.01"),
                            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("00"), e.fonte});
        // A processed commitment was liquidated in its own year.
        if (processado)
            liquidacoes.push_back({db::Value(pkemp), db::Value(1), data.addDays(10), valor});

        // March: a tenth cancelled, the non-processed ones liquidated (a fifth of them with a
        // tenth withheld, a third of those partly reversed; some liquidations partly annulled),
        // most paid by bank or cash, some payments annulled.
        const QDate marco(2019, 3, s.entre(1, 20));
        // The cancellation takes off a tenth on 25 March, and the continue leaves that commitment
        // with no March liquidation or payment.
        if (s.chance(10)) {
            cancelamentos.push_back(
                {db::Value(kPrimeiroCancelamento + k), db::Value(pkemp), db::Value(ficha),
                 db::Value(kPrimeiroNumero + k), QStringLiteral("AN"), QDate(2019, 3, 25), -parte(valor, 10),
                 QStringLiteral("Cancelamento de restos a pagar prescritos"), empenhos.back()[6]});
            continue;
        }
        if (!processado) {
            // Half the value is liquidated.
            const port::Decimal liquidado = parte(valor, 2);
            liquidacoes.push_back({db::Value(pkemp), db::Value(kSubLiquidacao), marco, liquidado});
            // Only odd k reach here, so k = 1, 11, 21… get a withholding of a tenth; k = 1, 31,
            // 61… also get a reversal of a twentieth.
            if (k % 5 == 1) {
                retencoes.push_back(
                    {db::Value(pkemp), db::Value(kSubLiquidacao), db::Value(), parte(liquidado, 10)});
                if (k % 15 == 1)
                    retencoes.push_back(
                        {db::Value(pkemp), db::Value(kSubLiquidacao), db::Value(), -parte(liquidado, 20)});
            }
            // k = 3, 17, 31… have a fifth of their liquidation annulled on 27 March.
            if (k % 7 == 3)
                liquidacoes.push_back({db::Value(pkemp), db::Value(kSubLiquidacao + 1), QDate(2019, 3, 27),
                                       -parte(liquidado, 5)});
        }
        // About 60% of the commitments still standing are paid.
        if (!s.chance(60))
            continue;
        // Cash is used only when the entity has a cash account, and then only about one time in
        // ten, always its first cash account. Otherwise the bank account is picked by k.
        const bool caixa = !e.caixas.empty() && s.chance(10);
        const int conta = caixa ? e.caixas[0] : e.bancarias[std::size_t(k) % e.bancarias.size()];
        // A third of the value is paid within five days of the March date, so at most on 25 March.
        const port::Decimal pago = parte(valor, 3);
        const QDate dataPagamento = marco.addDays(s.ate(5));
        // DESCO repeats the amount only for a cheque text of "DESCONTO". Every payment also gets a
        // DESSUB row with NUMLIQ 1.
        const auto pagar = [&](int sub, const QDate& dia, const port::Decimal& quanto,
                               const db::Value& cheque) {
            pagamentos.push_back({db::Value(pkemp), db::Value(sub), dia, quanto,
                                  cheque.toString() == u"DESCONTO" ? quanto : port::Decimal(), cheque,
                                  db::Value(conta), db::Value(e.empresa)});
            subentradas.push_back({db::Value(pkemp), db::Value(sub), db::Value(1)});
        };
        // Only even k, the processed commitments, can have k % 4 == 0; k = 8 gets cheque "000008".
        pagar(kSubPagamento, dataPagamento, pago,
              k % 4 == 0 ? db::Value(QString::number(k).rightJustified(6, u'0')) : db::Value());
        // k = 5, 16, 27… annul a quarter of the payment; k = 6, 19, 32… annul a tenth flagged as a
        // discount.
        if (k % 11 == 5)
            pagar(kSubPagamento + 1, QDate(2019, 3, 28), -parte(pago, 4), db::Value());
        if (k % 13 == 6)
            pagar(kSubPagamento + 2, QDate(2019, 3, 28), -parte(pago, 10), QStringLiteral("DESCONTO"));
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, PRODU, CODLO_ANT, "
                 "CFPRO_ANT, CATEC_ANT, FRI, FRG, FRC, FONRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, ?)"),
             empenhos);
    // A cancellation is a DESPES row of its own whose PKEMPA points at the commitment it cancels.
    executar(
        c,
        QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, PRODU, CODIF) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        cancelamentos);
    executar(c, QStringLiteral("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (?, ?, ?, ?)"),
             liquidacoes);
    executar(c, QStringLiteral("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR) VALUES (?, ?, ?, ?)"),
             retencoes);
    executar(c,
             QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NUMSUB, DTLAN, VALOR, DESCO, CHEQN, CONTA, "
                            "EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             pagamentos);
    executar(c, QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (?, ?, ?)"), subentradas);

    // The year-end registration: a part of the year's liquidated commitments left unpaid,
    // processed and not.
    const int registros = std::max(20, tamanho.empenhos / 40);
    // Takes the first registros commitments, by PKEMP, that are dated in 2019, positive, on
    // non-extra allocations, with a known supplier and with at least one liquidation. The carried
    // ones written above are dated 2015–2018, so none qualify. The processed part is a tenth of
    // the value, the non-processed part a twentieth, and the location is built as in localizacao.
    executar(
        c,
        QStringLiteral(
            "INSERT INTO FRESPA (EMPRESA, PKEMP, NEMPG, DATAE, CODIF, PROCESSADO, NPROCESSADO, CODLO_ANT, "
            "CATEC_ANT, CFPRO) "
            "SELECT FIRST %1 D.EMPRESA, A.PKEMP, A.NEMPG, A.DATAE, A.CODIF, CAST(A.VADEM / 10 AS "
            "NUMERIC(15,2)), "
            "CAST(A.VADEM / 20 AS NUMERIC(15,2)), '01' || LPAD(D.ORGAO, 2, '0') || LPAD(D.UNIDADE, 2, '0'), "
            "SUBSTRING(A.CATEC FROM 1 FOR 12), D.FUNCAO || '.' || D.SUBFUNCAO "
            "FROM DESPES A JOIN DESDIS D ON D.FICHA = A.FICHA JOIN DESFOR F ON F.CODIF = A.CODIF "
            "WHERE D.EXTRA = 'N' AND A.VADEM > 0 AND A.DATAE BETWEEN '2019-01-01' AND '2019-12-31' "
            "AND EXISTS (SELECT 1 FROM VIEWLIQ V WHERE V.PKEMP = A.PKEMP) ORDER BY A.PKEMP")
            .arg(registros));
}

} // namespace sintetico
