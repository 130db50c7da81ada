/*
 * Completes the plan and LDO data that povoar wrote, drawing every value from one seeded
 * generator, so the order of the draws fixes all results. It marks the existing plan headers and
 * programmes and appends the LDO header. It then reads each action together with its first
 * allocation's function, deletes the actions and inserts them again with yearly values and goals,
 * drawing revisions for a few. After that it writes two goals per programme, one fiscal-goal row,
 * one comparison row and one risk per type, and dates the allocations that have no insertion date.
 * Adding or moving a draw changes every later value.
 */
#include "SinteticoPpaLdo.h"

#include "MunicipioSintetico.h"

#include <random>
#include <vector>

#include <QDate>

#include "db/Connection.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// The plan law of povoar (CODLEI 1, law 1400), whose plan runs from 2018; the LDO of 2019 is
// law 1450 of 2018.
constexpr int kLeiDoPlano = 1;

// Builds a two-place decimal from hundredths, so centavos(100000) is 1000.00.
port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

// A Mersenne twister seeded with the seed XORed with a fixed constant. Every call advances the
// shared state.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0x5A5A1450u) {}
    // Returns a value from minimo to maximo inclusive, taken by modulo. For example, entre(1, 500)
    // adds 1 to a draw reduced % 500. It needs maximo >= minimo.
    int entre(int minimo, int maximo)
    {
        return minimo + int(m_gerador() % std::uint32_t(maximo - minimo + 1));
    }
    // Compares a draw in 0 to 99 with porCento, so chance(6) is true about six times in a hundred.
    bool chance(int porCento) { return entre(0, 99) < porCento; }

private:
    std::mt19937 m_gerador;
};

} // namespace

void povoarPpaLdo(db::Connection& c, std::uint32_t semente)
{
    Sorteio s(semente);

    // The plan law starts the plan of 2018-2021 without end; each revision applies from five
    // days after its date.
    executar(c, QStringLiteral("UPDATE PPA_CADASTRO SET MODULO = 'PPA', "
                               "TIPO_LANC = CASE WHEN CODLEI = 1 THEN 'NV' ELSE 'AL' END, "
                               "ANOINI = CASE WHEN CODLEI = 1 THEN 2018 END, "
                               "ANOFIM = CASE WHEN CODLEI = 1 THEN 2099 END, "
                               "DTINIALT = CASE WHEN CODLEI = 1 THEN NULL ELSE DTLEI + 5 END"));
    // The LDO takes the next CODLEI after the largest. Its TIPO_LANC is 'NV', so it is not counted
    // among the revisions below.
    executar(
        c, QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI, ANOFIM) "
                          "SELECT MAX(CODLEI) + 1, '1450', DATE '2018-08-08', 'LDO', 'NV', 2019, 2019 "
                          "FROM PPA_CADASTRO"));
    // Every programme belongs to the plan and to the LDO; those of the revisions are new.
    executar(c, QStringLiteral("UPDATE PPA_PROGRAMA SET PPA = 'S', LDO = 'S', "
                               "TIPO_LANC = CASE WHEN CODLEI = 1 THEN 'NV' ELSE 'IN' END"));

    // The actions get a number, the law of their programme, the function of their first
    // allocation and a goal in every year of the plan.
    const std::vector<Linha> acoes =
        ler(c,
            QStringLiteral(
                "SELECT A.CODPROG, A.PROJATIV, A.ORGAO, A.EMPRESA, P.CODLEI, "
                "(SELECT FIRST 1 D.FUNCAO FROM DESORC D WHERE D.PROJATIV = A.PROJATIV ORDER BY D.FICHA), "
                "(SELECT FIRST 1 D.SUBFUNCAO FROM DESORC D WHERE D.PROJATIV = A.PROJATIV ORDER BY D.FICHA) "
                "FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
                "ORDER BY A.CODPROG, A.PROJATIV, A.ORGAO, A.EMPRESA"),
            7);
    // The actions are deleted only after they have been read. They are inserted again with new
    // codes 1, 2, … in the order they were read.
    executar(c, QStringLiteral("DELETE FROM PPA_ACOES"));
    std::vector<Linha> novas;
    std::vector<Linha> alteracoes;
    // The revisions are the headers that the first update marked 'AL'.
    const int revisoes =
        int(ler(c, QStringLiteral("SELECT CODLEI FROM PPA_CADASTRO WHERE TIPO_LANC = 'AL'"), 1).size());
    int codacao = 0;
    for (const Linha& a : acoes) {
        ++codacao;
        const int codlei = int(a[4].toInt());
        // A missing function or subfunction falls back to '04' or '122'.
        Linha l{db::Value(codacao),
                a[0],
                a[1],
                a[2],
                a[3],
                a[4],
                a[5].isNull() ? db::Value(QStringLiteral("04")) : a[5],
                a[6].isNull() ? db::Value(QStringLiteral("122")) : a[6],
                codlei == kLeiDoPlano ? QStringLiteral("NV") : QStringLiteral("IN")};
        // Four yearly values from 1,000.00 to 500,000.00, then four goals from 1.00 to 500.00.
        for (int k = 0; k < 4; ++k)
            l.emplace_back(centavos(std::int64_t(s.entre(1000, 500000)) * 100));
        for (int k = 0; k < 4; ++k)
            l.emplace_back(centavos(std::int64_t(s.entre(1, 500)) * 100));
        novas.push_back(std::move(l));
        // The revisions alter a few of the plan's actions and exclude fewer.
        if (codlei == kLeiDoPlano && revisoes > 0 && s.chance(6)) {
            // The law is 2 plus a draw in 0 to revisoes − 1. With three revisions it is 2, 3 or 4.
            const int lei = 2 + s.entre(0, revisoes - 1);
            // An exclusion gets zero values. An alteration draws yearly values from −2,000.00 to
            // 5,000.00 and goals from −5.00 to 20.00.
            const bool exclui = s.chance(15);
            Linha alt{db::Value(codacao), a[0], db::Value(lei),
                      exclui ? QStringLiteral("EX") : QStringLiteral("AL")};
            for (int k = 0; k < 4; ++k)
                alt.emplace_back(exclui ? port::Decimal()
                                        : centavos(std::int64_t(s.entre(-2000, 5000)) * 100));
            for (int k = 0; k < 4; ++k)
                alt.emplace_back(exclui ? port::Decimal() : centavos(std::int64_t(s.entre(-5, 20)) * 100));
            alteracoes.push_back(std::move(alt));
        }
    }
    executar(
        c,
        QStringLiteral("INSERT INTO PPA_ACOES (CODACAO, CODPROG, PROJATIV, ORGAO, EMPRESA, CODLEI, FUNCAO, "
                       "SUBFUNCAO, TIPO_LANC, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        novas);
    executar(
        c,
        QStringLiteral("INSERT INTO PPA_ACAOALT (CODACAO, CODPROG, CODLEI, SITUACAO, ANO1, ANO2, ANO3, ANO4, "
                       "META1, META2, META3, META4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        alteracoes);
    executar(c, QStringLiteral("INSERT INTO PPA_PARAMETRO (LDO_ZERO) VALUES ('N')"));

    // Two goals per programme of the plan, with their indices.
    std::vector<Linha> metas;
    // codmeta keeps counting across programmes, so goal codes are unique over the whole plan.
    int codmeta = 0;
    for (const Linha& p : ler(c, QStringLiteral("SELECT CODPROG FROM PPA_PROGRAMA ORDER BY CODPROG"), 1)) {
        for (int m = 0; m < 2; ++m) {
            ++codmeta;
            // INDICEF is the final value times 1.00. INDICER and ANO1 are the final value times 30
            // to 90 and 20 to 100 hundredths. For example, a final value of 200 with a draw of 50
            // gives 100.00.
            const std::int64_t final = s.entre(100, 10000);
            metas.push_back({p[0], db::Value(codmeta),
                             QStringLiteral("Meta %1 do programa: atendimentos realizados").arg(codmeta),
                             m == 0 ? QStringLiteral("%") : QStringLiteral("UN"), centavos(final * 100),
                             centavos(final * s.entre(30, 90)), centavos(final * s.entre(20, 100))});
        }
    }
    executar(
        c,
        QStringLiteral("INSERT INTO PPA_METAS (CODPROG, CODMETA, DESCRICAO, UNIDADE, INDICEF, INDICER, ANO1) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        metas);

    // The LDO's fiscal goals and their comparison with the years before.
    Linha meta{db::Value(2019), db::Value(1)};
    // Six values from 100,000.00 to 9,000,000.00 fill the fiscal-goal columns in their insert
    // order.
    for (int v = 0; v < 6; ++v)
        meta.emplace_back(centavos(std::int64_t(s.entre(100000, 9000000)) * 100));
    executar(c,
             QStringLiteral("INSERT INTO LDO_META (ANO, COD, VCRRA, VCSTA, VCRRB, VCSTB, VCRRC, VCSTC) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {meta});
    Linha comparada{db::Value(2019), db::Value(1)};
    for (int v = 0; v < 3; ++v)
        comparada.emplace_back(centavos(std::int64_t(s.entre(100000, 9000000)) * 100));
    executar(
        c, QStringLiteral("INSERT INTO LDO_COMPARADA (ANO, COD, VANO1, VANO2, VANO3) VALUES (?, ?, ?, ?, ?)"),
        {comparada});

    // One fiscal risk of every type.
    std::vector<Linha> riscos;
    // Types 1 to 8 and 99 each get one risk of up to 500,000.00. The insert sets CODIGO to 0 in
    // every row.
    for (int tipo : {1, 2, 3, 4, 5, 6, 7, 8, 99})
        riscos.push_back({QStringLiteral("1450"), db::Value(tipo),
                          QStringLiteral("Passivo contingente do tipo %1").arg(tipo),
                          centavos(std::int64_t(s.entre(0, 500000)) * 100),
                          QStringLiteral("Reserva de contingência e limitação de empenho")});
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_LDORISCO (CODIGO, LEI, TIPO, PASSIVO, VALOR, PROVIDENCIA) "
                            "VALUES (0, ?, ?, ?, ?, ?)"),
             riscos);

    // The year's allocations were inserted at the start of the year.
    executar(c, QStringLiteral("UPDATE DESDIS SET DT_INSERIR = DATE '2019-01-02' WHERE DT_INSERIR IS NULL"));
}

// Returns six table names in a fixed order.
QStringList tabelasPpaLdo()
{
    return {QStringLiteral("PPA_ACAOALT"), QStringLiteral("PPA_PARAMETRO"), QStringLiteral("PPA_METAS"),
            QStringLiteral("LDO_META"),    QStringLiteral("LDO_COMPARADA"), QStringLiteral("VUVAD_LDORISCO")};
}

} // namespace sintetico
