// The synthetic municipality's revenue: the revenue codes with their levels, the accounts
// where revenue is collected, the revenue lines and entries of the year (bank, cash,
// deductions and annulments), the forecast with its monthly schedule, the deduction settings,
// the decrees of the budget changes and the LRF impact estimates.
#include <algorithm>
#include <array>
#include <random>

#include <QDate>
#include <QStringList>

#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

constexpr int kAno = 2019;

// The revenue codes collected, in the product's form; each has every ancestor as a row.
constexpr const char* kCodigos[] = {
    "1112.50.0.1.00.00.00", "1112.53.0.1.00.00.00", "1113.03.1.1.00.00.00", "1114.51.1.1.00.00.00",
    "1718.01.2.1.00.00.00", "1718.06.1.1.00.00.00", "1321.00.1.1.00.00.00", "1922.99.0.1.00.00.00",
    "1112.50.0.2.00.00.00", "1121.01.0.1.00.00.00",
};
// Deductions of the FPM and the ICMS, with the code each reduces.
struct Deducao {
    const char* codigo;
    const char* reduz;
};
constexpr Deducao kDeducoes[] = {
    {"9517.18.0.1.00.00.00", "1718.01.2.1.00.00.00"},
    {"9517.18.0.6.00.00.00", "1718.06.1.1.00.00.00"},
};
constexpr const char* kDestinacoes[] = {"100000", "101000", "102000", "118000"};
constexpr std::array<int, 10> kGrupos = {1, 1, 1, 1, 2, 1, 1, 2, 2, 2};

// The ten groups of a code of the product's form.
std::array<QString, 10> grupos(const QString& produto)
{
    QString d = produto;
    d.remove(u'.');
    d = (d + QString(16, u'0')).left(14);
    std::array<QString, 10> g;
    int i = 0;
    for (std::size_t k = 0; k < kGrupos.size(); ++k) {
        g[k] = d.mid(i, kGrupos[k]);
        i += kGrupos[k];
    }
    return g;
}

bool zero(const QString& grupo)
{
    return std::all_of(grupo.cbegin(), grupo.cend(), [](QChar c) { return c == u'0'; });
}

// The code cut after its first `n` groups (the others zero).
std::array<QString, 10> cortado(const std::array<QString, 10>& g, int n)
{
    std::array<QString, 10> r = g;
    for (int k = n; k < 10; ++k)
        r[std::size_t(k)] = QString(r[std::size_t(k)].size(), u'0');
    return r;
}

QString tribunal(const std::array<QString, 10>& g)
{
    return QStringList(g.begin(), g.end()).join(u'.');
}

QString produto(const std::array<QString, 10>& g)
{
    return g[0] + g[1] + g[2] + g[3] + u'.' + g[4] + u'.' + g[5] + u'.' + g[6] + u'.' + g[7] + u'.' + g[8] +
           u'.' + g[9];
}

// A RECTAB row: the code, its origin (itself) and N1..N11, each the ancestor at that level
// in the court's grouping (the code itself from its own level on).
Linha linhaRectab(const QString& codigo)
{
    const std::array<QString, 10> g = grupos(codigo);
    int ultimo = 0;
    for (int k = 0; k < 10; ++k) {
        if (!zero(g[std::size_t(k)]))
            ultimo = k + 1;
    }
    Linha l = {codigo, QStringLiteral("RECEITA ") + codigo, codigo};
    for (int k = 1; k <= 11; ++k)
        l.emplace_back(tribunal(cortado(g, std::min({k, 10, std::max(ultimo, 1)}))));
    return l;
}

port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

} // namespace

QString receitaCortada(const QString& codigo, int n)
{
    return produto(cortado(grupos(codigo), n));
}

void povoarReceitas(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    Sorteio s(semente ^ 0x52454345u);
    const int entidades = std::max(tamanho.entidades, 2);

    // Revenue codes and every ancestor, once.
    QStringList codigos;
    const auto acrescentar = [&](const QString& codigo) {
        const std::array<QString, 10> g = grupos(codigo);
        for (int n = 1; n <= 10; ++n) {
            const QString p = produto(cortado(g, n));
            if (!codigos.contains(p))
                codigos.append(p);
        }
    };
    for (const char* codigo : kCodigos)
        acrescentar(QString::fromLatin1(codigo));
    for (const Deducao& d : kDeducoes)
        acrescentar(QString::fromLatin1(d.codigo));
    std::vector<Linha> linhas;
    for (const QString& codigo : codigos)
        linhas.push_back(linhaRectab(codigo));
    executar(
        c,
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, N1, N2, N3, N4, N5, N6, N7, N8, N9, "
                       "N10, N11, TIPO, VALIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', 'S')"),
        linhas);

    // Per entity: three bank accounts (the second at an agency with a court code) and the cash.
    linhas.clear();
    executar(c, QStringLiteral("INSERT INTO AGENCIA (AGENCIA, AGENCIA_XML) VALUES (?, ?)"),
             {{QStringLiteral("1234"), db::Value()}, {QStringLiteral("0456"), QStringLiteral("4567")}});
    for (int e = 1; e <= entidades; ++e) {
        for (int k = 0; k < 4; ++k) {
            const int conta = e * 10 + k;
            const bool caixa = k == 3;
            linhas.push_back(
                {db::Value(conta), caixa ? db::Value() : db::Value(QStringLiteral("001")),
                 caixa ? db::Value() : db::Value(k == 1 ? QStringLiteral("0456") : QStringLiteral("1234")),
                 caixa ? db::Value() : db::Value(QStringLiteral("%1-%2").arg(10000 + conta).arg(k)),
                 db::Value(0), caixa ? QStringLiteral("31110101") : QStringLiteral("31120101")});
        }
    }
    executar(
        c,
        QStringLiteral(
            "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, CLASSPI, BALCO) VALUES (?, ?, ?, ?, ?, ?)"),
        linhas);

    // Revenue lines per entity, code and destination.
    struct LinhaReceita {
        int ficha;
        int entidade;
        bool deducao;
    };
    std::vector<LinhaReceita> fichas;
    std::vector<Linha> recdis;
    const auto destino = [&] {
        return QString::fromLatin1(kDestinacoes[std::size_t(s.ate(int(std::size(kDestinacoes))))]);
    };
    int ficha = 900000;
    const int porEntidade = std::max(1, tamanho.receitas / 50);
    for (int e = 1; e <= entidades; ++e) {
        for (int r = 0; r < porEntidade; ++r) {
            for (const char* codigo : kCodigos) {
                fichas.push_back({++ficha, e, false});
                recdis.push_back({db::Value(ficha), db::Value(e), QString::fromLatin1(codigo), destino()});
            }
        }
    }
    for (const Deducao& d : kDeducoes) {
        fichas.push_back({++ficha, 1, true});
        recdis.push_back({db::Value(ficha), db::Value(1), QString::fromLatin1(d.codigo), destino()});
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONRO, FONINDUSO, FONGRUPO, FONCODIGO, EXTRA) "
                 "VALUES (?, ?, ?, ?, '1', '1', '00', 'N')"),
             recdis);

    // The revenue budget the main generator made gets these codes and a destination (its
    // first two lines of the prefeitura become the deductions), and each line its forecast,
    // spread evenly over the months.
    std::vector<Linha> recorc, prerec, deducoes;
    {
        db::Transaction t(c, db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT FICHA, EMPRESA, TOTOR FROM RECORC ORDER BY FICHA"));
        q.execute();
        int k = 0;
        std::size_t deducao = 0;
        while (q.next()) {
            const int fichaOrcamento = int(q.value(0).toInt());
            const bool ehDeducao = q.value(1).toInt() == 1 && deducao < std::size(kDeducoes);
            const QString codigo =
                ehDeducao ? QString::fromLatin1(kDeducoes[deducao].codigo)
                          : QString::fromLatin1(kCodigos[std::size_t(k++) % std::size(kCodigos)]);
            const QString reduz = ehDeducao ? QString::fromLatin1(kDeducoes[deducao++].reduz) : QString();
            const std::int64_t mensal =
                (q.value(2).toDecimal() * port::Decimal::fromInt(100)).toInt64() / 12 * (ehDeducao ? -1 : 1);
            recorc.push_back({codigo, destino(), centavos(mensal * 12), db::Value(fichaOrcamento)});
            Linha p = {ehDeducao ? QStringLiteral("9") + reduz : codigo, centavos(mensal * 12),
                       db::Value(fichaOrcamento), ehDeducao ? db::Value(fichaOrcamento) : db::Value()};
            for (int m = 0; m < 12; ++m)
                p.push_back(centavos(mensal));
            prerec.push_back(p);
            if (ehDeducao)
                deducoes.push_back({db::Value(fichaOrcamento), codigo, reduz, codigo});
        }
        t.commit();
    }
    executar(
        c,
        QStringLiteral("UPDATE RECORC SET CODRE = ?, FONRO = ?, TOTOR = ?, FONINDUSO = '1', FONGRUPO = '1', "
                       "FONCODIGO = '00' WHERE FICHA = ?"),
        recorc);
    executar(c,
             QStringLiteral(
                 "INSERT INTO PREREC (CODRE, TOTAL, FICHARECORC, FICHADEDUZ, VJANEIRO, VFEVEREIRO, VMARCO, "
                 "VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             prerec);
    executar(
        c,
        QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE) VALUES (?, ?, ?, ?)"),
        deducoes);

    // The entries: every line collects on a few days of each month, in a bank account or the
    // cash; deductions are negative; some collections are annulled later in the month, each
    // annulment naming the entry it annuls.
    std::vector<Linha> receit;
    int nlanc = 0;
    const int porMes = std::max(2, tamanho.receitas / 25);
    for (int mes = 1; mes <= 12; ++mes) {
        for (const LinhaReceita& l : fichas) {
            for (int k = 0; k < porMes; ++k) {
                const int dia = s.entre(1, 20);
                const int conta = l.entidade * 10 + (s.chance(15) ? 3 : s.ate(3));
                const std::int64_t valor = std::int64_t(s.entre(100, 2000000)) * (l.deducao ? -1 : 1);
                ++nlanc;
                const int lancamento = nlanc;
                receit.push_back({db::Value(lancamento), db::Value(l.ficha), centavos(valor),
                                  QDate(kAno, mes, dia), db::Value(conta),
                                  QStringLiteral("ARRECADAÇÃO DO DIA"), db::Value()});
                if (!l.deducao && s.chance(5)) {
                    ++nlanc;
                    receit.push_back({db::Value(nlanc), db::Value(l.ficha), centavos(-valor / 10),
                                      QDate(kAno, mes, dia + s.entre(1, 8)), db::Value(conta),
                                      QStringLiteral("ESTORNO DE ARRECADAÇÃO"), db::Value(lancamento)});
                }
            }
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, CONTA, HISTO, NLANC_ANULA) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             receit);

    // The decrees of the budget changes: one per decree text of the changes, under the budget
    // law; the changes get their type and resource type; allocations opened in the year are
    // of special credit.
    c.executeImmediate(
        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, LEI, DTLEI) "
                       "SELECT A.DECRETO, SUBSTRING(A.DECRETO FROM 1 FOR POSITION('/' IN A.DECRETO) - 1), "
                       "MIN(A.DTLAN), '1500', "
                       "DATE '2018-12-15' FROM DESALD A WHERE A.DECRETO IS NOT NULL GROUP BY A.DECRETO"));
    c.executeImmediate(QStringLiteral(
        "UPDATE DESALD SET TIPO_MS = CASE MOD(FICHA, 3) WHEN 0 THEN '2-Suplementação' WHEN 1 THEN '4-Crédito "
        "Especial' ELSE '6-Remanejamento' END, TIPO_RECURSO = '1-Anulação de dotação'"));
    c.executeImmediate(
        QStringLiteral("UPDATE DESDIS SET CREDITO = CASE WHEN DOTAC = 0 THEN 'ES' ELSE 'OR' END"));
    c.executeImmediate(
        QStringLiteral("UPDATE PARAMORC SET LOCAL_PUBLICACAO = 'DIÁRIO OFICIAL DE CONTAS DO TCE-MT'"));

    // A few impact estimates each month.
    linhas.clear();
    int codigo = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        for (int k = 0; k < 2; ++k) {
            ++codigo;
            linhas.push_back({db::Value(codigo), db::Value(1 + s.ate(entidades)),
                              QDate(kAno, mes, s.entre(1, 28)), db::Value(1 + s.ate(3)),
                              s.chance(50) ? QStringLiteral("S") : QStringLiteral("N"),
                              QStringLiteral("ATO Nº %1/%2").arg(codigo).arg(kAno)});
        }
    }
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_LRF_ESTIMATIVA (CODIGO, ENTIDADE, DATA, TIPO, DECLARACAO, ATO) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        linhas);
}

} // namespace sintetico
