// The synthetic municipality's warehouse and consignment journal lines, bank reconciliation
// items, and transfers between bank accounts and between entities.
#include <algorithm>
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

// Year of every date here; 1 January rows and 31 December 2018 dates stand for the opening.
constexpr int kAno = 2019;
// Journal lines of their own, apart from the other parts' ranges.
constexpr int kPrimeiraLinhaDiario = 950000001; // past the treasury's cash lines
// Consignment accounts of the court chart, each an extra-budgetary account of every entity.
constexpr const char* kConsignacoes[][2] = {{"21881010100", "CONSIGNAÇÕES - INSS"},
                                            {"21881010200", "CONSIGNAÇÕES - RPPS"},
                                            {"21881019900", "OUTRAS CONSIGNAÇÕES"}};

// Same remainder draws as elsewhere, seeded with the seed xor its own constant. ate(n) gives
// 0..n-1, and chance takes percent.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0xC0C1u) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

// Whole cents to two places: 250 → 2.50.
port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

// First day of the month, plus a month, minus a day: mes 2 → 28 February 2019.
QDate fimDoMes(int mes)
{
    return QDate(kAno, mes, 1).addMonths(1).addDays(-1);
}

// The bank accounts (not cash) of the treasury, by entity.
std::vector<std::pair<int, int>> contasBancarias(db::Connection& c)
{
    // Ordered by account, so the draws below follow the same rows for the same seed.
    std::vector<std::pair<int, int>> contas; // account, entity
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(
        t, QStringLiteral("SELECT CONTA, EMPRESA FROM DESCON WHERE NOT BALCO LIKE '3111%' ORDER BY CONTA"));
    q.execute();
    while (q.next())
        contas.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    t.commit();
    return contas;
}

} // namespace

void povoarConciliacao(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    Sorteio s(semente);
    // Volume scales with the budget: 9000 dotações give 4, so 8 stock/consignment pairs per entity
    // per month and 12 transfers.
    const int escala = std::max(tamanho.dotacoes / 2000, 1);
    // At least two entities even when the size asks for one.
    const int entidades = std::max(tamanho.entidades, 2);

    // Stock and consignment lines of the journal: the opening balance of 1 January and the
    // movement of every month.
    std::vector<Linha> linhas;
    int sequencia = kPrimeiraLinhaDiario;
    // One line per call, carrying the value as debit or credit. UG is the entity, and IE is 0 on 1
    // January and 5 otherwise.
    const auto lancar = [&](int entidade, const QDate& data, const char* conta, bool debito,
                            std::int64_t valor) {
        linhas.push_back({db::Value(sequencia++), data, QString::fromLatin1(conta),
                          centavos(debito ? valor : 0), centavos(debito ? 0 : valor), db::Value(entidade),
                          db::Value(data.dayOfYear() == 1 ? 0 : 5)});
    };
    for (int e = 1; e <= entidades; ++e) {
        // Opening: stock as a debit and each consignment account as a credit.
        lancar(e, QDate(kAno, 1, 1), "11561010000", true, s.entre(100000, 5000000));
        for (const auto& consignacao : kConsignacoes)
            lancar(e, QDate(kAno, 1, 1), consignacao[0], false, s.entre(10000, 900000));
        for (int mes = 1; mes <= 12; ++mes) {
            for (int k = 2 * escala; k > 0; --k) {
                // Days 2..28, so monthly lines never take the opening's IE 0.
                const QDate data(kAno, mes, s.entre(2, 28));
                lancar(e, data, "11561010000", s.chance(60), s.entre(100, 300000));
                const char* consignacao = kConsignacoes[s.ate(int(std::size(kConsignacoes)))][0];
                lancar(e, data, consignacao, s.chance(40), s.entre(100, 200000));
            }
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, UG, IE) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             linhas);
    linhas.clear();
    // The stock account and the consignment accounts in the chart.
    const char* const plano[][2] = {{"11561010000", "MATERIAL DE CONSUMO"},
                                    {kConsignacoes[0][0], kConsignacoes[0][1]},
                                    {kConsignacoes[1][0], kConsignacoes[1][1]},
                                    {kConsignacoes[2][0], kConsignacoes[2][1]}};
    // Each chart row is account, title, then the account itself for all eight levels.
    for (const auto& conta : plano) {
        Linha linha{QString::fromLatin1(conta[0]), QString::fromUtf8(conta[1])};
        for (int nivel = 1; nivel <= 8; ++nivel)
            linha.emplace_back(QString::fromLatin1(conta[0]));
        linhas.push_back(linha);
    }
    // Analytic accounts, repeated at every level of the chart as the chart keeps its leaves.
    executar(c,
             QStringLiteral(
                 "UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1, N2, N3, N4, N5, N6, N7, N8) "
                 "VALUES (?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?) MATCHING (BALCO)"),
             linhas);
    linhas.clear();
    // EXTRA codes run 1..3×entities, three consignment accounts per entity.
    int codigo = 0;
    for (int e = 1; e <= entidades; ++e)
        for (const auto& consignacao : kConsignacoes)
            linhas.push_back({db::Value(++codigo), db::Value(e), QString::fromLatin1(consignacao[0])});
    executar(c, QStringLiteral("INSERT INTO EXTRA (CODIGO, EMPRESA, BALCO_TCE) VALUES (?, ?, ?)"), linhas);

    // Reconciliation of every bank account on 1 January and at the end of every month: the
    // bank's and the books' balances and a few pending items, each with its document number.
    const std::vector<std::pair<int, int>> contas = contasBancarias(c);
    linhas.clear();
    // Document numbers start at 100001 and grow across all accounts; the item's name repeats its
    // number.
    int cheque = 100000;
    for (const auto& [conta, entidade] : contas) {
        for (int mes = 0; mes <= 12; ++mes) {
            // Reconciliation 0 is dated 1 January, with its balances dated 31 December 2018.
            const QDate data = mes == 0 ? QDate(kAno, 1, 1) : fimDoMes(mes);
            const QDate saldo = mes == 0 ? QDate(kAno - 1, 12, 31) : data;
            // Group 0 is the statement balance and group 5 the book balance, both in SALDO.
            // Pending items use groups 1..4.
            linhas.push_back({data, db::Value(conta), saldo, db::Value(0), db::Value(), centavos(0),
                              centavos(0), centavos(s.entre(0, 90000000)),
                              QStringLiteral("SALDO DO EXTRATO")});
            linhas.push_back({data, db::Value(conta), saldo, db::Value(5), db::Value(), centavos(0),
                              centavos(0), centavos(s.entre(0, 90000000)), QStringLiteral("SALDO CONTÁBIL")});
            // Zero to two pending items per reconciliation.
            for (int k = s.ate(3); k > 0; --k) {
                const int grupo = s.entre(1, 4);
                // Items fall on or before their reconciliation: December 2018 for the opening,
                // otherwise months 1..mes on days 1..28.
                const QDate item = mes == 0 ? QDate(kAno - 1, 12, s.entre(1, 31))
                                            : QDate(kAno, s.entre(1, mes), s.entre(1, 28));
                const bool debito = s.chance(50);
                const std::int64_t valor = s.entre(100, 5000000);
                linhas.push_back({data, db::Value(conta), item, db::Value(grupo), QString::number(++cheque),
                                  centavos(debito ? valor : 0), centavos(debito ? 0 : valor), centavos(0),
                                  QStringLiteral("PENDÊNCIA %1").arg(cheque)});
            }
        }
    }
    executar(
        c,
        QStringLiteral("INSERT INTO CONCILIA_ITEM (DATA_CONCILIA, CONTA, DTLAN, GRUPO, CHEQN, DEBIT, CREDI, "
                       "SALDO, NOME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        linhas);

    // Transfers between two bank accounts of one entity, some in two rows.
    linhas.clear();
    int transferencia = 0;
    int linha = 0;
    for (int e = 1; e <= entidades; ++e) {
        std::vector<int> daEntidade;
        for (const auto& [conta, entidade] : contas)
            if (entidade == e)
                daEntidade.push_back(conta);
        // Entities with fewer than two bank accounts have no internal transfers.
        if (daEntidade.size() < 2)
            continue;
        for (int mes = 1; mes <= 12; ++mes) {
            for (int k = 3 * escala; k > 0; --k) {
                const int n = int(daEntidade.size());
                const int i = s.ate(n);
                const int origem = daEntidade[std::size_t(i)];
                // The offset 1 + ate(n-1) lies in 1..n-1, so the destination is never the origin:
                // n 3, i 2, draw 1 → index 1.
                const int destino = daEntidade[std::size_t((i + 1 + s.ate(n - 1)) % n)];
                const QDate data(kAno, mes, s.entre(1, 28));
                ++transferencia;
                // In 20% of cases two rows share NTRANSF, the accounts and the date, each with its
                // own CODIGO and value.
                for (int partes = s.chance(20) ? 2 : 1; partes > 0; --partes)
                    linhas.push_back({db::Value(++linha), db::Value(transferencia), db::Value(origem),
                                      db::Value(destino), data, centavos(s.entre(1000, 10000000))});
            }
        }
    }
    executar(
        c,
        QStringLiteral("INSERT INTO TRANSFERENCIA (CODIGO, NTRANSF, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        linhas);

    // Financial transfers between the entities: the prefeitura's to each of the others and
    // some back, a reversal now and then.
    linhas.clear();
    int numero = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        for (int e = 2; e <= entidades; ++e) {
            // 5% of transfers are negative, the reversals.
            const std::int64_t valor = std::int64_t(s.entre(100000, 50000000)) * (s.chance(5) ? -1 : 1);
            // Transfers out of entity 1 fall on days 1..10, and the 30% returns on days 11..28 of
            // the same month.
            linhas.push_back({db::Value(++numero), db::Value(1), db::Value(e),
                              QDate(kAno, mes, s.entre(1, 10)), QStringLiteral("REPASSE DO MÊS %1").arg(mes),
                              centavos(valor)});
            if (s.chance(30))
                linhas.push_back({db::Value(++numero), db::Value(e), db::Value(1),
                                  QDate(kAno, mes, s.entre(11, 28)), QStringLiteral("DEVOLUÇÃO DE SALDO"),
                                  centavos(s.entre(1000, 1000000))});
        }
    }
    executar(
        c,
        QStringLiteral("INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, DTLAN, "
                       "HISTO, VALOR) VALUES (?, ?, ?, ?, ?, ?)"),
        linhas);
}

} // namespace sintetico
