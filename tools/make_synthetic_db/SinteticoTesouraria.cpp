// The synthetic municipality's treasury: branches, bank and cash accounts, the treasury book,
// the court journal's cash lines and the non-official banks.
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

constexpr int kAno = 2019;

// Official banks and the non-official ones the entities are authorised to use: the codes of
// the court's bank table that the benchmark's court folder carries.
constexpr const char* kBancosOficiais[] = {"001", "104"};
constexpr const char* kBancosNaoOficiais[] = {"237", "341", "756"};

// Court-chart ledgers of bank accounts, one of each resource nature.
constexpr const char* kContabeisTce[] = {"11113030301", "11113030399", "11113020105", "11112030101",
                                         "11112010101", "11112010102", "11112010103", "11111990000"};
constexpr const char* kContabeis[] = {"31210101", "31210102", "31140101", "31130101", "31500101"};

// Draws of its own, from a seed apart from the rest of the municipality, so that adding the
// treasury changes no other table.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0x7E50u) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

QString digitos(int n, int largura)
{
    return QString::number(n).rightJustified(largura, u'0');
}

port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

QDate diaDoMes(Sorteio& s, int mes)
{
    return QDate(kAno, mes, s.entre(1, 28));
}

struct Agencia {
    QString codigo;
    QString banco;
};

} // namespace

void povoarTesouraria(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    Sorteio s(semente);
    const int escala = std::max(tamanho.dotacoes / 2000, 1);
    const int entidades = std::max(tamanho.entidades, 2);

    // Every entity has a CNPJ (the bank-account file names it).
    std::vector<Linha> linhas;
    for (int e = 1; e <= entidades; ++e)
        linhas.push_back(
            {QStringLiteral("%1.%2.%3/0001-%4")
                 .arg(digitos(10 + e, 2), digitos(100 + e, 3), digitos(200 + e, 3), digitos(e, 2)),
             db::Value(e)});
    executar(c, QStringLiteral("UPDATE TABEMPRESA SET CGC = ? WHERE EMPRESA = ? AND CGC IS NULL"), linhas);

    // Branches of every bank: some registered before the year (or without date), the others
    // in a month of the year.
    std::vector<Agencia> agencias;
    linhas.clear();
    const int porBanco = 2 + escala;
    int numero = 1000;
    std::vector<const char*> bancos(std::begin(kBancosOficiais), std::end(kBancosOficiais));
    bancos.insert(bancos.end(), std::begin(kBancosNaoOficiais), std::end(kBancosNaoOficiais));
    for (const char* banco : bancos) {
        for (int k = 0; k < porBanco; ++k) {
            ++numero;
            const Agencia a{QStringLiteral("%1-%2").arg(numero).arg(numero % 10), QString::fromLatin1(banco)};
            agencias.push_back(a);
            const int quando = s.ate(4);
            const db::Value cadastro = quando == 0   ? db::Value()
                                       : quando == 1 ? db::Value(QDate(2018, s.entre(1, 12), 10))
                                                     : db::Value(diaDoMes(s, s.entre(1, 12)));
            linhas.push_back({a.codigo, a.banco, s.chance(30) ? db::Value(digitos(numero, 10)) : db::Value(),
                              QStringLiteral("AGÊNCIA %1 - SÃO JOSÉ DO RIO CLARO").arg(numero), cadastro});
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO AGENCIA (AGENCIA, BANCO, AGENCIA_XML, NOMEAGENCIA, DT_INSERIR) "
                            "VALUES (?, ?, ?, ?, ?)"),
             linhas);

    // Bank accounts: most opened before the year, some in a month of it, a few closed in it.
    // Each entity also has two cash accounts.
    std::vector<Linha> contas;
    std::vector<Linha> lancamentos;
    int conta = 1000;
    const auto movimentar = [&](int codigo, QDate abertura, QDate encerramento) {
        const QDate inicio(kAno, 1, 1);
        if (abertura <= inicio)
            lancamentos.push_back({db::Value(codigo), inicio, centavos(0), centavos(s.entre(1000, 9000000))});
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate fim = QDate(kAno, mes, 1).addMonths(1).addDays(-1);
            if (fim < abertura || (encerramento.isValid() && QDate(kAno, mes, 1) > encerramento))
                continue;
            for (int k = s.entre(8, 24); k > 0; --k) {
                const bool debito = s.chance(50);
                // A reversal now and then: a negative amount on its side.
                const std::int64_t valor = std::int64_t(s.entre(100, 2000000)) * (s.chance(5) ? -1 : 1);
                lancamentos.push_back({db::Value(codigo), diaDoMes(s, mes), centavos(debito ? valor : 0),
                                       centavos(debito ? 0 : valor)});
            }
        }
    };
    const int bancarias = 25 * escala;
    for (int i = 0; i < bancarias; ++i) {
        const Agencia& a = agencias[std::size_t(s.ate(int(agencias.size())))];
        const int empresa = 1 + i % entidades;
        const QDate abertura =
            s.chance(80) ? QDate(2015 + s.ate(4), s.entre(1, 12), 5) : diaDoMes(s, s.entre(1, 12));
        // Closed on the 28th, never before the opening.
        const QDate encerramento =
            s.chance(10) ? QDate(kAno, s.entre(abertura.year() == kAno ? abertura.month() : 1, 12), 28)
                         : QDate();
        const int classe = s.ate(6);
        contas.push_back({db::Value(++conta), db::Value(empresa), a.banco, a.codigo,
                          QStringLiteral("%1-%2").arg(digitos(10000 + i, 5)).arg(i % 10),
                          classe == 5 ? db::Value() : db::Value(classe),
                          QString::fromLatin1(kContabeis[s.ate(int(std::size(kContabeis)))]),
                          QString::fromLatin1(kContabeisTce[s.ate(int(std::size(kContabeisTce)))]), abertura,
                          encerramento.isValid() ? db::Value(encerramento) : db::Value()});
        movimentar(conta, abertura, encerramento);
    }
    for (int e = 1; e <= entidades; ++e) {
        for (int k = 1; k <= 2; ++k) {
            const Agencia& a = agencias.front();
            const QDate abertura(2010, 1, 4);
            contas.push_back({db::Value(++conta), db::Value(e), a.banco, a.codigo,
                              QStringLiteral("CAIXA %1").arg(k), db::Value(1),
                              QStringLiteral("3111010%1").arg(k), QStringLiteral("11111010100"), abertura,
                              db::Value()});
            movimentar(conta, abertura, QDate());
        }
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, CLASSPI, BALCO, BALCO_TCE, "
                 "DTLAN, DATA_ENCERRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             contas);
    executar(c, QStringLiteral("INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (?, ?, ?, ?)"),
             lancamentos);

    // The court journal's cash lines of every month, December of the year before included.
    linhas.clear();
    int sequencia = 900000000;
    for (int e = 1; e <= entidades; ++e) {
        for (int m = 0; m <= 12; ++m) {
            for (int k = 10 * escala; k > 0; --k) {
                const QDate data = m == 0 ? QDate(kAno - 1, 12, s.entre(1, 28)) : diaDoMes(s, m);
                const std::int64_t valor = s.entre(100, 500000);
                const bool debito = s.chance(55);
                linhas.push_back({db::Value(++sequencia), data, QStringLiteral("1111101010%1").arg(1 + k % 2),
                                  centavos(debito ? valor : 0), centavos(debito ? 0 : valor), db::Value(e),
                                  db::Value(3)});
            }
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, UG, IE) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             linhas);

    // The non-official banks of the planning pieces and of every month, with their laws.
    linhas.clear();
    for (int e = 1; e <= entidades; ++e) {
        for (int m = 0; m <= 12; ++m) {
            const char* banco = kBancosNaoOficiais[s.ate(int(std::size(kBancosNaoOficiais)))];
            linhas.push_back({db::Value(e), QString::fromLatin1(banco), db::Value(s.entre(1, 400)),
                              QString::number(2010 + s.ate(9)),
                              digitos(m, 2) + u'/' + QString::number(kAno)});
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_BCONOF (EMPRESA, CODIGO_BANCO, LEI_NUMERO, ANOLEI, MESANO) "
                            "VALUES (?, ?, ?, ?, ?)"),
             linhas);
}

} // namespace sintetico
