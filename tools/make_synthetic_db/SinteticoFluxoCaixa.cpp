// What the cash-flow statement reads beyond the other statements: a movement detail for every
// bank account and the detail of most collection entries, the account of the extra-budgetary
// revenue lines, the accounts of executed expenditure, carried commitments paid and transfers
// granted and received, and their journal lines with the expense category, function and
// subfunction, the event and the revenue code the statement sorts them by.
#include <random>
#include <set>

#include <QDate>

#include "MunicipioSintetico.h"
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
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0xF1C0u) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }
    port::Decimal centavos(int minimoReais, int maximoReais)
    {
        return port::Decimal::fromUnscaled(std::int64_t(entre(minimoReais, maximoReais)) * 100 + ate(100), 2);
    }
    template <typename T, std::size_t N> const T& um(const T (&lista)[N])
    {
        return lista[std::size_t(ate(int(N)))];
    }

private:
    std::mt19937 m_gerador;
};

// The first sequence of these journal lines, past every other generator's.
constexpr int kPrimeiraLinha = 600000001;

// Leaves of the chart the lines post to, with their titles: executed expenditure, carried
// commitments paid, transfers granted and received (one under a title the statement leaves
// out).
struct ContaNova {
    const char* balco;
    const char* titulo;
};
constexpr ContaNova kContas[] = {
    {"62213040101", "CREDITO EMPENHADO LIQUIDADO PAGO"},
    {"63141010101", "RP NAO PROCESSADOS PAGOS"},
    {"63221010101", "RP PROCESSADOS PAGOS"},
    {"35112010101", "TRANSFERENCIAS CONCEDIDAS PARA O ORCAMENTO"},
    {"35122010101", "TRANSFERENCIAS CONCEDIDAS INDEPENDENTES DE EXECUCAO"},
    {"45112010101", "TRANSFERENCIAS RECEBIDAS PARA O ORCAMENTO"},
    {"45132010101", "TRANSFERENCIAS RECEBIDAS DE BENS E VALORES"},
};
constexpr int kComprimentos[] = {1, 2, 3, 4, 5, 7, 9, 11};

// Expense categories of the expenditure lines, each with the functions and subfunctions it is
// drawn with.
constexpr const char* kCategorias[] = {"3.1.90.11.00", "3.1.90.13.00", "3.2.90.21.00", "3.3.40.39.00",
                                       "3.3.90.39.00", "3.3.90.30.00", "3.3.91.39.00", "3.3.50.43.00",
                                       "4.4.90.51.00", "4.4.90.52.00", "4.4.90.39.00", "4.5.90.66.00",
                                       "4.4.40.52.00", "4.6.90.71.00", "4.6.90.73.00", "4.6.90.76.00"};
constexpr const char* kFuncoes[] = {"04", "08", "10", "12", "15", "28"};
constexpr const char* kSubfuncoes[] = {"122", "301", "361", "841", "843", "845"};

QString contaDoPrefixo(const QString& conta, int comprimento)
{
    return conta.left(comprimento).leftJustified(11, u'0');
}

} // namespace

void gravarFluxoCaixa(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    Sorteio s(semente);

    // One movement detail per bank account; most collection entries under one (of the account
    // they went to, when it has one), every twentieth without.
    executar(c, QStringLiteral("INSERT INTO DESCON_DETALHE (CONTAD, CONTA) SELECT CONTA, CONTA FROM DESCON"));
    executar(c, QStringLiteral("UPDATE RECEIT E SET E.CONTAD = COALESCE("
                               "(SELECT D.CONTA FROM DESCON D WHERE D.CONTA = E.CONTA), "
                               "(SELECT MIN(D.CONTA) FROM DESCON D)) "
                               "WHERE MOD(E.FICHA + COALESCE(E.NLANC, 0), 20) <> 0"));
    // The extra-budgetary revenue lines: restricted deposits, one in ten a cash account.
    executar(c,
             QStringLiteral("UPDATE RECDIS SET BALCO = IIF(MOD(FICHA, 10) = 0, '32371010101', '21881010101') "
                            "WHERE EXTRA = 'S'"));

    // The accounts, with their levels; the levels above them that the chart lacks come too.
    std::set<QString> existentes;
    {
        db::Transaction t(c, db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT BALCO FROM CONPLA_TCE"));
        q.execute();
        while (q.next())
            existentes.insert(q.value(0).toString().trimmed());
        t.commit();
    }
    std::vector<Linha> plano;
    for (const ContaNova& nova : kContas) {
        const QString folha = QString::fromLatin1(nova.balco);
        for (const int comprimento : kComprimentos) {
            const QString conta = contaDoPrefixo(folha, comprimento);
            if (!existentes.insert(conta).second)
                continue;
            Linha linha{conta,
                        conta == folha ? QString::fromLatin1(nova.titulo)
                                       : QStringLiteral("CONTA %1").arg(conta),
                        conta.at(10) != u'0' ? QStringLiteral("A") : QStringLiteral("S")};
            for (const int nivel : kComprimentos)
                linha.emplace_back(contaDoPrefixo(conta, nivel));
            plano.push_back(std::move(linha));
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1, N2, N3, N4, N5, N6, N7, N8) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             plano);

    // The journal lines: mostly expenditure paid, some transfers independent of the budget; a
    // few reversed (debited). The transfers for the budget come from those between the entities.
    const int entidades = std::max(tamanho.entidades, 1);
    std::vector<Linha> linhas;
    const int total = tamanho.lancamentos / 10;
    for (int k = 0; k < total; ++k) {
        const int sorteio = s.ate(100);
        const QDate data(2019, s.entre(1, 12), s.entre(2, 28));
        const port::Decimal valor = s.centavos(1, 80000);
        const bool estorno = s.chance(5);
        db::Value catec, funcao, subfuncao, evento, codre;
        const ContaNova* conta = nullptr;
        int ie = s.entre(3, 29);
        if (sorteio < 75) {
            conta = &kContas[sorteio < 55 ? 0 : sorteio < 65 ? 1 : 2];
            catec = QString::fromLatin1(s.um(kCategorias));
            funcao = QString::fromLatin1(s.um(kFuncoes));
            subfuncao = QString::fromLatin1(s.um(kSubfuncoes));
        } else if (sorteio < 85) {
            conta = &kContas[4];
            if (s.chance(10))
                catec = QStringLiteral("3.3.91.97.00");
        } else {
            conta = &kContas[6];
            ie = s.chance(60) ? 4 : ie;
            if (s.chance(5))
                evento = QStringLiteral("15.R.001");
            if (s.chance(5))
                codre = QStringLiteral("7911.00.0.1.00");
        }
        // Granted transfers are debited, the rest credited.
        const bool debito = (conta == &kContas[3] || conta == &kContas[4]) != estorno;
        linhas.push_back({db::Value(kPrimeiraLinha + k), data, QString::fromLatin1(conta->balco),
                          debito ? valor : port::Decimal(), debito ? port::Decimal() : valor, db::Value(ie),
                          db::Value(s.entre(1, entidades)), catec, funcao, subfuncao, evento, codre});
    }
    executar(
        c,
        QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG, CDCATEC, "
                       "CDFUNCAO, CDSUBFUNCAO, EVENTO, CODRE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        linhas);

    // The transfers between the entities, on the accounts of transfers for the budget: the giver
    // debits what it granted, the receiver credits what it received, on the day of the transfer;
    // a reversal (a negative value) turns the sides round, as the transfers' file does. Those to
    // an entity of the pension regime are not sent, so they are not posted either.
    const int primeira = kPrimeiraLinha + total;
    executar(c, QStringLiteral(
                    "INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG) "
                    "SELECT %1 + 2 * T.TRANSFENTIDADE + L.LADO, T.DTLAN, "
                    "IIF(L.LADO = 0, '%2', '%3'), IIF(L.LADO = 0, ABS(T.VALOR), 0), "
                    "IIF(L.LADO = 0, 0, ABS(T.VALOR)), 3 + MOD(T.TRANSFENTIDADE, 27), "
                    "IIF((L.LADO = 0) = (T.VALOR >= 0), T.ENTIDADEORIGEM, T.ENTIDADEDESTINO) "
                    "FROM TRANSFENTIDADE T "
                    "JOIN TABEMPRESA D ON D.EMPRESA = T.ENTIDADEDESTINO "
                    "CROSS JOIN (SELECT 0 AS LADO FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE) L "
                    "WHERE T.VALOR <> 0 AND D.TIPO IS DISTINCT FROM 8")
                    .arg(primeira)
                    .arg(QString::fromLatin1(kContas[3].balco), QString::fromLatin1(kContas[5].balco)));
}

QStringList tabelasFluxoCaixa()
{
    return {QStringLiteral("DESCON_DETALHE")};
}

} // namespace sintetico
