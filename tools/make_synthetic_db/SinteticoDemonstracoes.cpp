// The exercise the financial statements read: revenue lines with their budgeted deductions,
// forecast changes and collections; commitments of the year and carried from earlier years,
// with their liquidations, payments and cancellations; the court journal's lines of the
// statements, on accounts of the one chart the accounting part writes.
#include <random>

#include <QDate>

#include "MunicipioSintetico.h"
#include "SinteticoContabil.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// Draws from the seed by remainder, so every platform draws the same rows.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0x5EED2019u) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }
    port::Decimal centavos(int minimoReais, int maximoReais)
    {
        return port::Decimal::fromUnscaled(std::int64_t(entre(minimoReais, maximoReais)) * 100 + ate(100), 2);
    }
    // Never the first of January: the run's pre-checks compare that day's revenue and
    // commitments with the journal.
    QDate dia(int ano) { return QDate(ano, entre(1, 12), entre(2, 28)); }

private:
    std::mt19937 m_gerador;
};

std::vector<Linha> consultar(db::Connection& c, const QString& sql)
{
    std::vector<Linha> linhas;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, sql);
    q.execute();
    while (q.next()) {
        Linha linha;
        for (int i = 0; i < int(q.columns().size()); ++i)
            linha.push_back(q.value(i));
        linhas.push_back(linha);
    }
    t.commit();
    return linhas;
}

// The first digits of the treasury's cash ledger accounts: their journal lines are the
// treasury's own.
constexpr auto kRazaoDeCaixa = "1111101";

// The first sequence of the statements' journal lines, past the accounting journal's and the
// asset module's opening balances, before the treasury's cash lines.
constexpr int kPrimeiraLinhaDiario = 500000001;

// The first number of the statements' collection entries, past the revenue module's.
constexpr int kPrimeiraArrecadacao = 50000001;

// The year's commitment kinds; 'RD' marks a carried commitment of another kind.
constexpr const char* kTiposEmpenho[] = {"OR", "GL", "ES"};

} // namespace

void gravarDemonstracoes(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    Sorteio s(semente);

    // The allocations carry their dotted category; a third of them have unprocessed carried
    // commitments.
    c.executeImmediate(QStringLiteral("UPDATE DESDIS SET CATEC = CATEGORIA || '.' || GRUPO || '.' || "
                                      "MODALIDADE || '.' || ELEMENTO || '.' || "
                                      "COALESCE(DESDOBRO, '00'), RPROC = IIF(MOD(FICHA, 3) = 0, 'N', 'S')"));
    const std::vector<Linha> dotacoes =
        consultar(c, QStringLiteral("SELECT FICHA, CATEC FROM DESDIS ORDER BY FICHA"));
    const std::vector<Linha> orcadas =
        consultar(c, QStringLiteral("SELECT FICHA, EMPRESA, CODRE FROM RECORC ORDER BY FICHA"));

    // Revenue lines: one per budget line, some extra-budgetary ones and the deduction lines.
    std::vector<Linha> linhas;
    std::vector<int> fichasReceita;
    for (const Linha& r : orcadas) {
        linhas.push_back({r[0], r[1], r[2], QStringLiteral("N")});
        fichasReceita.push_back(int(r[0].toInt()));
    }
    const int deducoes = std::max(1, int(orcadas.size()) / 10);
    for (int k = 1; k <= deducoes; ++k) {
        const Linha& r = orcadas[std::size_t(s.ate(int(orcadas.size())))];
        linhas.push_back(
            {db::Value(200000 + k), r[1], QStringLiteral("9") + r[2].toString().mid(1), QStringLiteral("N")});
        linhas.push_back({db::Value(100000 + k), r[1], r[2], QStringLiteral("S")});
    }
    executar(c, QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (?, ?, ?, ?)"),
             linhas);

    linhas.clear();
    for (const Linha& r : orcadas) {
        // The revenue module's deduction lines (codes 9) keep their own setting.
        if (s.chance(20) && !r[2].toString().startsWith(u'9'))
            linhas.push_back({r[0], r[2], r[2], r[2], -s.centavos(100, 50000)});
    }
    executar(
        c,
        QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE, VALOR) VALUES (?, ?, "
                       "?, ?, ?)"),
        linhas);

    linhas.clear();
    for (const Linha& r : orcadas) {
        if (s.chance(30))
            linhas.push_back({r[0], s.dia(2019), s.centavos(-20000, 200000)});
    }
    executar(c, QStringLiteral("INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (?, ?, ?)"), linhas);

    // Collections: most on a budget line, some deducted through a deduction line, a few
    // extra-budgetary; numbered past the revenue module's entries.
    linhas.clear();
    for (int k = 0; k < tamanho.arrecadacoes; ++k) {
        const int sorteio = s.ate(100);
        const int ficha = fichasReceita[std::size_t(s.ate(int(fichasReceita.size())))];
        if (sorteio < 5)
            linhas.push_back({db::Value(kPrimeiraArrecadacao + k), db::Value(200000 + s.entre(1, deducoes)),
                              -s.centavos(10, 5000), s.dia(2019), QStringLiteral("N"), db::Value(ficha)});
        else if (sorteio < 8)
            linhas.push_back({db::Value(kPrimeiraArrecadacao + k), db::Value(100000 + s.entre(1, deducoes)),
                              s.centavos(10, 5000), s.dia(2019), QStringLiteral("S"), db::Value()});
        else
            linhas.push_back({db::Value(kPrimeiraArrecadacao + k), db::Value(ficha), s.centavos(10, 90000),
                              s.dia(2019), QStringLiteral("N"), db::Value()});
    }
    executar(
        c,
        QStringLiteral(
            "INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, EXTRA, FICHADEDUZ) VALUES (?, ?, ?, ?, ?, ?)"),
        linhas);

    // Commitments: of the year, carried from earlier years (a tenth, some of kind 'RD' with
    // children), and cancellations of either; liquidations and payments of most of them.
    std::vector<Linha> empenhos;
    std::vector<Linha> liquidacoes;
    std::vector<Linha> pagamentos;
    int pkemp = 0;
    std::vector<std::size_t> cancelaveis; // positions in `empenhos` of what a cancellation may cancel
    const auto umCancelavel = [&]() -> const Linha& {
        return empenhos[cancelaveis[std::size_t(s.ate(int(cancelaveis.size())))]];
    };
    for (int k = 0; k < tamanho.empenhos; ++k) {
        const Linha& d = dotacoes[std::size_t(s.ate(int(dotacoes.size())))];
        const int sorteio = s.ate(100);
        ++pkemp;
        if (sorteio < 5 && !cancelaveis.empty()) {
            // A cancellation: the allocation, categories and carried marks of what it cancels.
            Linha pai = umCancelavel();
            pai[1] = pai[0];
            pai[0] = db::Value(pkemp);
            pai[3] = db::Value(pkemp);
            pai[4] = -s.centavos(1, 2000);
            pai[5] = s.dia(2019);
            pai[6] = QStringLiteral("AN");
            empenhos.push_back(pai);
            continue;
        }
        const port::Decimal valor = s.centavos(50, 80000);
        if (sorteio < 15) {
            const int ano = s.entre(2014, 2018);
            const bool rd = s.chance(5);
            const db::Value pai =
                !rd && s.chance(3) && !cancelaveis.empty() ? umCancelavel()[0] : db::Value();
            empenhos.push_back({db::Value(pkemp), pai, d[0], db::Value(pkemp), valor, s.dia(ano),
                                rd ? QStringLiteral("RD") : QString::fromLatin1(kTiposEmpenho[s.ate(3)]),
                                d[1], d[1], QStringLiteral("0201"), QString::number(ano),
                                s.chance(50) ? QStringLiteral("S") : QStringLiteral("N")});
        } else {
            empenhos.push_back({db::Value(pkemp), db::Value(), d[0], db::Value(pkemp), valor, s.dia(2019),
                                QString::fromLatin1(kTiposEmpenho[s.ate(3)]), d[1], db::Value(), db::Value(),
                                db::Value(), db::Value()});
        }
        cancelaveis.push_back(empenhos.size() - 1);
        if (s.chance(70))
            liquidacoes.push_back({db::Value(pkemp), s.dia(2019), valor});
        if (s.chance(60))
            pagamentos.push_back({db::Value(pkemp), s.dia(2019), valor});
    }
    executar(c,
             // The budget-execution writers read the same commitments: each has its history, and
             // the kind of social assistance the commitment file asks of an allocation of
             // function 08, as March's budget execution gives its own.
             QStringLiteral(
                 "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, VADEM, DATAE, TPEM, CATEC, "
                 "CATEC_ANT, CODLO_ANT, ANO_RESTO, NPROCLIQUID, PRODU, ASSIST_TIPO) VALUES (?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, ?, ?, ?, 'DESPESA DO EXERCICIO', '1')"),
             empenhos);
    // Attested by a servant of the register, as the liquidation writers expect.
    executar(c,
             QStringLiteral("INSERT INTO VIEWLIQ (PKEMP, DATAE, VADEM, CODIF_RESPATESTO) VALUES (?, ?, ?, "
                            "(SELECT MIN(CODIF) FROM DESFOR WHERE MATRICULA IS NOT NULL))"),
             liquidacoes);
    executar(c, QStringLiteral("INSERT INTO VIEWVAPAG (PKEMP, DATAE, VAPAG) VALUES (?, ?, ?)"), pagamentos);

    // The journal: every line on one side, on an account of the chart other than the cash
    // ledger's; mostly entries of the year, some opening and budget ones, and the closing
    // and final entries of 31 December.
    std::vector<QString> contas;
    for (const char* conta : contasFixasDoPlano()) {
        if (!QString::fromLatin1(conta).startsWith(QLatin1String(kRazaoDeCaixa)))
            contas.push_back(QString::fromLatin1(conta));
    }
    int sequencia = kPrimeiraLinhaDiario;
    const int entidades = std::max(tamanho.entidades, 1);
    linhas.clear();
    for (int k = 0; k < tamanho.lancamentos; ++k) {
        const int sorteio = s.ate(100);
        const int ie = sorteio < 3    ? s.ate(2)
                       : sorteio < 10 ? 2
                       : sorteio < 95 ? s.entre(3, 29)
                                      : s.entre(32, 34);
        const QString& conta = contas[std::size_t(s.ate(int(contas.size())))];
        const port::Decimal valor = s.centavos(1, 50000);
        const bool debito = s.chance(50);
        const QDate data = ie >= 32 ? QDate(2019, 12, 31) : s.dia(2019);
        linhas.push_back({db::Value(sequencia++), data, conta, debito ? valor : port::Decimal(),
                          debito ? port::Decimal() : valor, db::Value(ie), db::Value(s.entre(1, entidades))});
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG) VALUES (?, ?, ?, ?, "
                 "?, ?, ?)"),
             linhas);
}

} // namespace sintetico
