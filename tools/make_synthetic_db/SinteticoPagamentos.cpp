// The payments of the synthetic municipality's March liquidations: one payment order per
// liquidation, paid by bank order, by cheque drawn on two accounts or in cash, some with a
// withheld part, each with the sub-entry that ties it to its liquidation. The withheld parts
// go to the entity's extra-budgetary revenue lines of withholdings (one with a court type, one
// without), collected on the paying account; a quarter of them are partly reversed, another
// quarter partly reversed by a settled order whose reversal is collected back.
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

// Payment orders and sequences from here on, apart from every other generator's keys; the
// payment sub-entries are numbered from kSubPagamento on each commitment.
constexpr int kPrimeiraOrdem = 700000;
constexpr int kSubPagamento = 100;
// The revenue lines of withholdings (two per entity) and their collection entries, apart from
// the revenue module's and the statements' numbers.
constexpr int kPrimeiraFichaRetencao = 910000;
constexpr int kPrimeiroLancamentoRetencao = 40000001;
// A reversed withholding collected back: its settled order of a negative amount, past every
// payment order, its sub-entry and the sub-entry that reverses it.
constexpr int kPrimeiraOrdemEstorno = 1700000;
constexpr int kSubEstorno = 300;
constexpr int kSubReverso = 400;

class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0x9A6Eu) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

struct Liquidacao {
    int pkemp;
    int numsub;
    QDate data;
    port::Decimal valor;
    int empresa;
};

struct Contas {
    std::vector<int> bancarias;
    std::vector<int> caixas;
};

} // namespace

QStringList tabelasPagamentos()
{
    return {"RATEIO_PAGAMENTO", "ORDPAG", "SUBORD", "DESCSUB"};
}

void povoarPagamentos(db::Connection& c, std::uint32_t semente)
{
    Sorteio s(semente);
    std::vector<Liquidacao> liquidacoes;
    std::map<int, Contas> contas;
    {
        db::Transaction t(c, db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT V.PKEMP, V.NUMSUB, V.DATAE, V.VADEM, D.EMPRESA FROM VIEWLIQ V "
                                      "JOIN DESPES A ON A.PKEMP = V.PKEMP JOIN DESDIS D ON D.FICHA = A.FICHA "
                                      "WHERE V.VADEM > 0 ORDER BY V.PKEMP, V.NUMSUB"));
        q.execute();
        while (q.next())
            liquidacoes.push_back({int(q.value(0).toInt()), int(q.value(1).toInt()), q.value(2).toDate(),
                                   q.value(3).toDecimal(), int(q.value(4).toInt())});
        db::Query k(t, QStringLiteral("SELECT CONTA, EMPRESA, BALCO FROM DESCON WHERE DATA_ENCERRA IS NULL "
                                      "ORDER BY CONTA"));
        k.execute();
        while (k.next()) {
            Contas& daEntidade = contas[int(k.value(1).toInt())];
            (k.value(2).toString().startsWith(u"3111") ? daEntidade.caixas : daEntidade.bancarias)
                .push_back(int(k.value(0).toInt()));
        }
        t.commit();
    }
    if (liquidacoes.empty() || contas.empty())
        return;

    std::vector<Linha> rateio;
    std::vector<Linha> ordens;
    std::vector<Linha> subordens;
    std::vector<Linha> dessub;
    std::vector<Linha> retencoes;
    std::vector<Linha> arrecadacoes;
    std::vector<Linha> reversos;
    std::map<int, int> fichasRetencao; // entity: its first revenue line of withholdings
    int sequencia = 0;
    for (const Liquidacao& l : liquidacoes) {
        const Contas& daEntidade = contas.count(l.empresa) ? contas[l.empresa] : contas.begin()->second;
        if (daEntidade.bancarias.size() < 2)
            continue;
        ++sequencia;
        const int ordem = kPrimeiraOrdem + sequencia;
        const int sub = kSubPagamento + l.numsub;
        const QDate data = std::min(l.data.addDays(s.ate(4)),
                                    QDate(l.data.year(), l.data.month(), 1).addMonths(1).addDays(-1));
        const int banco = daEntidade.bancarias[std::size_t(s.ate(int(daEntidade.bancarias.size())))];
        const auto parte = [&](const port::Decimal& valor, const port::Decimal& desconto,
                               const db::Value& cheque, int conta) {
            rateio.push_back({db::Value(l.pkemp), db::Value(sub), db::Value(ordem), db::Value(sequencia),
                              data, valor, desconto, cheque, db::Value(conta), db::Value(l.empresa)});
        };
        // A tenth withheld, on one payment in ten.
        port::Decimal pago = l.valor;
        if (s.chance(10)) {
            const port::Decimal retido = l.valor.divided(port::Decimal::fromInt(10), 2);
            pago = l.valor - retido;
            parte(retido, retido, QStringLiteral("DESCONTO"), banco);
            // Every third withholding has no court type; every fourth is half reversed.
            if (!fichasRetencao.count(l.empresa)) {
                const int proxima = kPrimeiraFichaRetencao + 2 * int(fichasRetencao.size());
                fichasRetencao[l.empresa] = proxima;
            }
            const int ficha = fichasRetencao[l.empresa] + (sequencia % 3 == 0 ? 1 : 0);
            retencoes.push_back({db::Value(l.pkemp), db::Value(sub), db::Value(ficha), retido});
            if (sequencia % 4 == 0)
                retencoes.push_back({db::Value(l.pkemp), db::Value(sub), db::Value(ficha),
                                     -retido.divided(port::Decimal::fromInt(2), 2)});
            arrecadacoes.push_back({db::Value(kPrimeiroLancamentoRetencao + int(arrecadacoes.size())),
                                    db::Value(ficha), retido, data, db::Value(banco),
                                    QStringLiteral("Retenção do pagamento %1").arg(sequencia),
                                    db::Value(l.pkemp), db::Value(sub)});
            // Every fourth other one is a quarter reversed by a settled order of its own, whose
            // reversing sub-entry the collection of the reversal names.
            if (sequencia % 4 == 2) {
                const int ordemEstorno = kPrimeiraOrdemEstorno + sequencia;
                const int subEstorno = kSubEstorno + l.numsub;
                const int subReverso = kSubReverso + l.numsub;
                const port::Decimal estornado = -retido.divided(port::Decimal::fromInt(4), 2);
                ordens.push_back({db::Value(ordemEstorno), estornado, QStringLiteral("S"), db::Value(), data,
                                  QStringLiteral("Estorno da retenção do pagamento %1").arg(sequencia)});
                subordens.push_back({db::Value(l.pkemp), db::Value(subEstorno), db::Value(ordemEstorno)});
                retencoes.push_back({db::Value(l.pkemp), db::Value(subEstorno), db::Value(ficha), estornado});
                reversos.push_back({db::Value(l.pkemp), db::Value(subReverso), db::Value(subEstorno), data});
                arrecadacoes.push_back({db::Value(kPrimeiroLancamentoRetencao + int(arrecadacoes.size())),
                                        db::Value(ficha), estornado, data, db::Value(banco),
                                        QStringLiteral("Estorno da retenção do pagamento %1").arg(sequencia),
                                        db::Value(l.pkemp), db::Value(subReverso)});
            }
        }
        const port::Decimal zero;
        if (sequencia % 8 == 0) {
            // A cheque drawn on two accounts of the entity.
            const port::Decimal metade = pago.divided(port::Decimal::fromInt(2), 2);
            const QString cheque = QString::number(sequencia).rightJustified(6, u'0');
            parte(metade, zero, cheque, daEntidade.bancarias[0]);
            parte(pago - metade, zero, cheque, daEntidade.bancarias[1]);
        } else if (!daEntidade.caixas.empty() && s.chance(5)) {
            parte(pago, zero, db::Value(), daEntidade.caixas[0]);
        } else {
            parte(pago, zero, db::Value(), banco);
        }
        ordens.push_back({db::Value(ordem), l.valor, QStringLiteral("S"), db::Value(sequencia), data,
                          QStringLiteral("Pagamento da liquidação %1/%2").arg(l.pkemp).arg(l.numsub)});
        subordens.push_back({db::Value(l.pkemp), db::Value(sub), db::Value(ordem)});
        dessub.push_back({db::Value(l.pkemp), db::Value(sub), db::Value(l.numsub)});
    }
    executar(
        c,
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NUMSUB, ORDPG, ORDPGSEQ, DTLAN, VALOR, DESCO, "
                       "CHEQN, CONTA, EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        rateio);
    executar(
        c,
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, VALOR, COMP, ORDPGSEQ, DTPAG, PRODU) VALUES (?, ?, ?, ?, "
                       "?, ?)"),
        ordens);
    executar(c, QStringLiteral("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (?, ?, ?)"), subordens);
    executar(c, QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (?, ?, ?)"), dessub);

    // The withholdings, their extra-budgetary revenue lines and their collection.
    std::vector<Linha> fichas;
    for (const auto& [empresa, ficha] : fichasRetencao) {
        fichas.push_back({db::Value(ficha), db::Value(empresa), QStringLiteral("11130311"),
                          QStringLiteral("S"), QStringLiteral("01")});
        fichas.push_back({db::Value(ficha + 1), db::Value(empresa), QStringLiteral("11130312"),
                          QStringLiteral("S"), db::Value()});
    }
    executar(
        c,
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TIPO_DESC_MT) VALUES (?, ?, ?, ?, "
                       "?)"),
        fichas);
    executar(c, QStringLiteral("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR) VALUES (?, ?, ?, ?)"),
             retencoes);
    executar(c, QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE) VALUES (?, ?, ?, ?)"),
             reversos);
    executar(
        c,
        QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, CONTA, HISTO, PKEMP, NUMSUB, EXTRA) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'S')"),
        arrecadacoes);
}

} // namespace sintetico
