// What the cash and revenue annexes read besides the treasury and the revenue: the bank
// accounts' names (DESCON.RECUR), the movement details by resource source of every bank account
// (the one of each account gets its source, a second detail of another source comes for the
// bank accounts) with the treasury entries under them (ORDCAI.CONTAD), and the revenue by
// code level of each month (RECEITA_NIVEL_ITEM, which the procedure RECEITA_NIVEL reads):
// the month's collection of every revenue code of the budget at its six levels, with a
// budgeted amount beside it.
#include <random>

#include <QDate>

#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// The second movement detail of bank account n is kPrimeiroDetalhe + n.
constexpr int kPrimeiroDetalhe = 1400000;
constexpr int kNiveis = 6;

} // namespace

QStringList tabelasAnexos()
{
    return {QStringLiteral("RECEITA_NIVEL_ITEM")};
}

void povoarAnexos(db::Connection& c, std::uint32_t semente)
{
    std::mt19937 g(semente ^ 0xA4E705u);
    executar(
        c,
        QStringLiteral("UPDATE DESCON SET RECUR = IIF(BALCO STARTING WITH '3111', CAST(? AS VARCHAR(30)), "
                       "IIF(BALCO STARTING WITH '3114', CAST(? AS VARCHAR(30)), CAST(? AS VARCHAR(30))) || "
                       "' ' || COALESCE(CONTAC, CAST(CONTA AS VARCHAR(20))))"),
        {{QStringLiteral("CAIXA GERAL"), QStringLiteral("APLICAÇÃO FINANCEIRA"),
          QStringLiteral("CONTA MOVIMENTO")}});
    // The account's own detail: ordinary resources; the second: another source of the entity.
    executar(c, QStringLiteral("UPDATE DESCON_DETALHE SET FONINDUSO = '1', FONGRUPO = '1', FONCODIGO = '00', "
                               "FONRO = '100000', VINGRUPO = '0', VINCODIGO = '0' WHERE CONTAD = CONTA"));
    executar(
        c,
        QStringLiteral("INSERT INTO DESCON_DETALHE (CONTAD, CONTA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "
                       "VINGRUPO, VINCODIGO) SELECT CAST(? AS INTEGER) + CONTA, CONTA, '1', '1', '02', "
                       "'102000', '1', '2' "
                       "FROM DESCON WHERE BALCO NOT STARTING WITH '3111'"),
        {{db::Value(std::int64_t(kPrimeiroDetalhe))}});
    // A third of a bank account's entries (those of days 3, 6, ...) go under its second detail.
    executar(c,
             QStringLiteral("UPDATE ORDCAI O SET O.CONTAD = IIF(MOD(EXTRACT(DAY FROM O.DTLAN), 3) = 0 AND "
                            "EXISTS(SELECT 1 FROM DESCON_DETALHE D WHERE D.CONTAD = CAST(? AS INTEGER) + "
                            "O.CONTA), CAST(? AS INTEGER) + O.CONTA, "
                            "O.CONTA)"),
             {{db::Value(std::int64_t(kPrimeiroDetalhe)), db::Value(std::int64_t(kPrimeiroDetalhe))}});

    // The month's collection of each budget revenue code, on the 15th, at its levels: the code
    // cut after its first group, its second ... and the code itself as the sixth.
    const std::vector<Linha> arrecadacoes = ler(
        c,
        QStringLiteral("SELECT D.CODRE, EXTRACT(MONTH FROM E.DTLAN), SUM(E.VAREC) FROM RECEIT E "
                       "JOIN RECDIS D ON D.FICHA = E.FICHA WHERE D.EXTRA = 'N' AND CHAR_LENGTH(D.CODRE) = 20 "
                       "AND E.DTLAN BETWEEN '2019-01-01' AND '2019-12-31' GROUP BY 1, 2 ORDER BY 1, 2"),
        3);
    std::vector<Linha> linhas;
    for (const Linha& a : arrecadacoes) {
        const QString codigo = a[0].toString();
        const port::Decimal arrecadada = a[2].toDecimal();
        // Budgeted between 90% and 110% of what came in.
        const port::Decimal orcada =
            (arrecadada * port::Decimal::fromInt(90 + int(g() % 21))).divided(port::Decimal::fromInt(100), 2);
        Linha l = {QDate(2019, int(a[1].toInt()), 15)};
        for (int n = 1; n < kNiveis; ++n)
            l.emplace_back(receitaCortada(codigo, n));
        l.emplace_back(codigo);
        l.emplace_back(orcada);
        l.emplace_back(arrecadada);
        linhas.push_back(std::move(l));
    }
    executar(
        c,
        QStringLiteral("INSERT INTO RECEITA_NIVEL_ITEM (DATA, N1, N2, N3, N4, N5, N6, ORCADA, ARRECADADA) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        linhas);
}

} // namespace sintetico
