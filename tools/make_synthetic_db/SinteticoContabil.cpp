#include "SinteticoContabil.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <span>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// Characters of the account at each of the chart's eight levels; the rest is filled with "0".
constexpr int kComprimentos[] = {1, 2, 3, 4, 5, 7, 9, 11};
constexpr int kNiveis = int(std::size(kComprimentos));
constexpr int kAno = 2019;

// The first digit of an account: assets, liabilities, diminutive and augmentative variations.
constexpr int kClasses[] = {1, 2, 3, 4};
// Events of the year's entries; the remanejamento event and the one the movement file leaves
// out come now and then, and some lines have none.
constexpr const char* kEventos[] = {"1.1.001", "2.1.004", "3.1.001", "4.2.010", "5.2.001", "6.3.002"};

// Draws by remainder, so the same seed gives the same rows everywhere.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porMil) { return ate(1000) < porMil; }

private:
    std::mt19937 m_gerador;
};

QString contaDoPrefixo(const QString& prefixo)
{
    return prefixo.leftJustified(11, u'0');
}

// A leaf account of eight levels: each level adds digits that are never all "0", so no
// account is mistaken for the one above it.
QString novaFolha(Sorteio& s)
{
    QString codigo = QString::number(kClasses[s.ate(int(std::size(kClasses)))]);
    for (int nivel = 1; nivel < kNiveis; ++nivel) {
        const int digitos = kComprimentos[nivel] - kComprimentos[nivel - 1];
        codigo += digitos == 1 ? QString::number(s.entre(1, 3))
                               : QString::number(s.entre(1, 12)).rightJustified(2, u'0');
    }
    return codigo;
}

class Contabil {
public:
    Contabil(const Tamanho& t, std::uint32_t semente) : m_t(t), m_s(semente ^ 0x5A17u) {}

    void montarPlano()
    {
        std::set<QString> contas;
        const auto incluir = [&](const QString& folha) {
            if (!contas.insert(folha).second)
                return false;
            for (int nivel = 0; nivel < kNiveis - 1; ++nivel)
                contas.insert(contaDoPrefixo(folha.left(kComprimentos[nivel])));
            return true;
        };
        // The accounts other parts of the municipality post to come first, then drawn ones
        // until the chart has its size; the journal here moves the drawn ones only.
        for (const char* conta : contasFixasDoPlano())
            incluir(QString::fromLatin1(conta));
        while (int(contas.size()) < m_t.contasContabeis) {
            const QString folha = novaFolha(m_s);
            if (incluir(folha))
                m_folhas.push_back(folha);
        }
        for (const QString& conta : contas) {
            // The prefix of each level filled with "0": below the account's own level that is
            // the account itself, as the accounting product repeats it in the chart.
            Linha linha{conta, QStringLiteral("CONTA %1").arg(conta),
                        conta.at(10) != u'0' ? QStringLiteral("A") : QStringLiteral("S")};
            for (const int comprimento : kComprimentos)
                linha.emplace_back(contaDoPrefixo(conta.left(comprimento)));
            m_plano.push_back(std::move(linha));
        }
        std::sort(m_folhas.begin(), m_folhas.end());
    }

    void montarDiario()
    {
        const int entidades = std::max(m_t.entidades, 1);
        int sequencia = 0;
        // The opening balances of the fixed assets (class 12) are the asset module's, as its
        // register has them: the opening entries here leave those accounts alone.
        std::vector<QString> semImobilizado;
        std::copy_if(m_folhas.begin(), m_folhas.end(), std::back_inserter(semImobilizado),
                     [](const QString& folha) { return !folha.startsWith(QLatin1String("12")); });
        const auto conta = [&](const std::vector<QString>& folhas) {
            return folhas[std::size_t(m_s.ate(int(folhas.size())))];
        };
        auto par = [&](int ug, const QDate& data, int ie, const db::Value& evento, bool estorno) {
            const std::vector<QString>& folhas = data == QDate(kAno, 1, 1) ? semImobilizado : m_folhas;
            const QString debito = conta(folhas);
            const QString credito = conta(folhas);
            const port::Decimal valor =
                port::Decimal::fromUnscaled(__int128(m_s.entre(100, 5'000'000)) * 10 + m_s.ate(10), 2);
            const db::Value marca = estorno ? db::Value(QStringLiteral("S")) : db::Value();
            m_diario.push_back({db::Value(++sequencia), db::Value(ug), data, db::Value(ie), evento, marca,
                                debito, valor, port::Decimal()});
            m_diario.push_back({db::Value(++sequencia), db::Value(ug), data, db::Value(ie), evento, marca,
                                credito, port::Decimal(), valor});
        };
        // Most lines are the prefeitura's; the other entities share the rest.
        auto entidade = [&] { return entidades == 1 || m_s.ate(10) < 7 ? 1 : m_s.entre(2, entidades); };
        const int pares = m_t.linhasDiario / 2;
        const int abertura = pares / 50;
        const int encerramento = std::max(pares / 200, 3 * entidades);
        for (int i = 0; i < abertura; ++i) {
            const bool orcamentaria = m_s.chance(200);
            par(entidade(), QDate(kAno, 1, 1), orcamentaria ? 2 : m_s.ate(2), QStringLiteral("0.I.0001"),
                false);
        }
        const QDate inicio(kAno, 1, 2);
        const int dias = int(inicio.daysTo(QDate(kAno, 12, 30))) + 1;
        for (int i = abertura; i < pares - encerramento; ++i) {
            const QDate data = inicio.addDays(m_s.ate(dias));
            db::Value evento;
            if (m_s.chance(20))
                evento = QStringLiteral("10.R.009");
            else if (m_s.chance(5))
                evento = QStringLiteral("9.14-03");
            else if (!m_s.chance(30))
                evento = QString::fromLatin1(kEventos[m_s.ate(int(std::size(kEventos)))]);
            par(entidade(), data, m_s.entre(3, 29), evento, m_s.chance(30));
        }
        // Every entity closes the year on 31 December: closing (32, 33) and final (34) entries.
        for (int i = 0; i < encerramento; ++i) {
            const int ug = i < 3 * entidades ? 1 + i % entidades : entidade();
            par(ug, QDate(kAno, 12, 31), 32 + i % 3, QStringLiteral("9.E.001"), false);
        }
    }

    void gravar(db::Connection& c)
    {
        db::Transaction t(c);
        inserir(t,
                QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1, N2, N3, N4, N5, N6, N7, N8) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                m_plano);
        inserir(
            t,
            QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, ESTORNO, BALCO, DEBIT, "
                           "CREDI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            m_diario);
        t.commit();
    }

private:
    static void inserir(db::Transaction& t, const QString& sql, const std::vector<Linha>& linhas)
    {
        db::Query q(t, sql);
        for (const Linha& linha : linhas) {
            for (std::size_t i = 0; i < linha.size(); ++i)
                q.bind(int(i), linha[i]);
            q.execute();
        }
    }

    const Tamanho& m_t;
    Sorteio m_s;
    std::vector<QString> m_folhas;
    std::vector<Linha> m_plano;
    std::vector<Linha> m_diario;
};

} // namespace

std::span<const char* const> contasFixasDoPlano()
{
    // Leaves of eight levels: the cash accounts of the treasury's journal lines, leaves under
    // the asset accounts of the opening balances (12311010000 and 12321010000), and those the
    // financial statements' journal moves: assets and liabilities, every class of the
    // variations, budget control and the reopened credits.
    static constexpr const char* kContas[] = {
        "11111010101", "11111010102", "12311010101", "12321010101", "11311010101", "21111010101",
        "21311010101", "22211010101", "23111010101", "31111010101", "31211010101", "32111010101",
        "33111010101", "33211010101", "34111010101", "35111010101", "36111010101", "37111010101",
        "38111010101", "39111010101", "41111010101", "41121010101", "42111010101", "43111010101",
        "44111010101", "45111010101", "46111010101", "47111010101", "49111010101", "52111010101",
        "52212020201", "52212030201", "62111010101", "62213010101", "62213020101", "72111010101",
        "82111010101", "89111010101",
    };
    return kContas;
}

void povoarContabil(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente)
{
    Contabil c(tamanho, semente);
    c.montarPlano();
    c.montarDiario();
    c.gravar(conexao);
}

} // namespace sintetico
