// The synthetic municipality's asset module: the register of real-estate and movable assets of
// every entity, their value movements (acquisitions, depreciation, revaluation, write-offs),
// the commissions, write-off types, sectors, address tables, the commitments of the year's
// acquisitions and the ledger's opening balances that agree with the register.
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

// Year of the register's movements and of the write-offs' laws; the opening balances are taken at
// 31 December of the year before it.
constexpr int kAnoBens = 2019;
// Keys far from those of the other tables' generators (suppliers, journal lines).
constexpr int kPrimeiroFornecedor = 900001;
// First SEQUENCIA of the opening-balance journal lines. There is one line per entity and class,
// and entities are clamped to at most 9, so there are at most 18 lines.
constexpr int kPrimeiraLinhaDiario = 9000001;
// Sectors, streets, neighbourhoods and suppliers below are numbered from 1 (suppliers from
// kPrimeiroFornecedor). The register draws its codes within these same counts, so every code it
// uses has a row.
constexpr int kSetores = 10;
constexpr int kRuas = 20;
constexpr int kBairros = 10;
constexpr int kFornecedores = 20;

// Draws by remainder from an mt19937 seeded with the seed xor a constant of its own. ate(n) gives
// 0..n-1, and n ≤ 0 is treated as 1, giving 0. entre is inclusive at both ends. chance(12) is true
// for 12 of the 100 remainders.
class SorteioBens {
public:
    explicit SorteioBens(std::uint32_t semente) : m_gerador(semente ^ 0x5bd1e995u) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

// Whole cents to a two-place decimal, e.g. 12345 → 123.45.
port::Decimal reais(std::int64_t centavos)
{
    return port::Decimal::fromUnscaled(centavos, 2);
}

// Uniform day in [de, ate], both inclusive: 1 to 28 March gives daysTo 27, so ate(28) yields
// offsets 0..27. If ate is before de, the count falls to 1 or less and de itself is returned.
QDate diaEntre(SorteioBens& s, const QDate& de, const QDate& ate)
{
    return de.addDays(s.ate(int(de.daysTo(ate)) + 1));
}

// A registered law of 2019 of each entity, for the write-offs' documents (0: none).
std::map<int, int> leisDe2019(db::Connection& c, int entidades)
{
    std::map<int, int> leis;
    // One read-only transaction for all the lookups, with one query per entity.
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    for (int e = 1; e <= entidades; ++e) {
        db::Query q(
            t, QStringLiteral("SELECT MIN(LEI_NUMERO) FROM VUVAD_LEI WHERE EMPRESA = ? AND LEI_ANO = ?"));
        q.bind(0, db::Value(e));
        q.bind(1, db::Value(kAnoBens));
        q.execute();
        // MIN over no rows yields NULL, stored as 0. A 0 here later keeps that entity's real
        // estate from being written off.
        leis[e] = q.next() && !q.value(0).isNull() ? int(q.value(0).toInt()) : 0;
    }
    t.commit();
    return leis;
}

// An acquisition origin letter and its weight in percent. The weights in kOrigens add up to 100.
struct Origem {
    const char* letra;
    int porCento;
};
constexpr Origem kOrigens[] = {{"C", 70}, {"D", 8}, {"F", 5}, {"P", 6}, {"I", 6}, {"O", 5}};

const char* sortearOrigem(SorteioBens& s)
{
    // Cumulative walk over the weights: r = 72 passes C (70), leaves 2, and 2 < 8 picks "D".
    int r = s.ate(100);
    for (const Origem& o : kOrigens) {
        if (r < o.porCento)
            return o.letra;
        r -= o.porCento;
    }
    return "C";
}

// A description is drawn by class and suffixed with " nº i", so every asset's text differs.
constexpr const char16_t* kDescricoesMoveis[] = {
    u"Computador de mesa", u"Cadeira giratória",     u"Mesa de escritório", u"Armário de aço",
    u"Impressora laser",   u"Ar-condicionado split", u"Veículo utilitário", u"Notebook",
    u"Bebedouro elétrico", u"Estante de aço"};
constexpr const char16_t* kDescricoesImoveis[] = {u"Prédio escolar", u"Unidade básica de saúde",
                                                  u"Terreno urbano", u"Galpão de máquinas",
                                                  u"Praça pública",  u"Sede administrativa"};

// The write-off types: the court's modalities, each with the data its layout asks for.
constexpr const char* kModalidades[] = {"01", "02", "03", "04", "05", "06", "07"};

} // namespace

// Fills the lookup tables first, then builds the register, movements and commitments in memory and
// inserts them. Last come the journal's opening balances, summed from the same movements.
void povoarBens(db::Connection& c, const Tamanho& t, std::uint32_t semente)
{
    SorteioBens s(semente);
    // At least two entities, at most nine. leisDe2019 is asked for the same count, so
    // leis.at(entidade) always finds its key.
    const int entidades = std::clamp(t.entidades, 2, 9);
    const std::map<int, int> leis = leisDe2019(c, entidades);

    std::vector<Linha> linhas;
    // MATR_ORDENA of entity e is "1000+e", e.g. "1003".
    for (int e = 1; e <= entidades; ++e)
        linhas.push_back({QString::number(1000 + e), db::Value(e)});
    executar(c, QStringLiteral("UPDATE TABEMPRESA SET MATR_ORDENA = ? WHERE EMPRESA = ?"), linhas);

    linhas.clear();
    // Five departments; ORGAO_DES is d+1 padded to two digits, "02" to "06".
    for (int d = 1; d <= 5; ++d)
        linhas.push_back({db::Value(d), QStringLiteral("Departamento de Patrimônio %1").arg(d),
                          QStringLiteral("%1").arg(d + 1, 2, 10, QChar(u'0')), QStringLiteral("01")});
    executar(c,
             QStringLiteral(
                 "INSERT INTO PT_CADPATD (CODIGO_DES, NOME_DES, ORGAO_DES, UNIDADE_DES) VALUES (?, ?, ?, ?)"),
             linhas);
    linhas.clear();
    // Sectors go to the departments in turn: sector 6 belongs to department 1.
    for (int k = 1; k <= kSetores; ++k)
        linhas.push_back({db::Value(k), db::Value((k - 1) % 5 + 1), QStringLiteral("Setor %1").arg(k)});
    executar(c,
             QStringLiteral("INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET, NOME_SET) VALUES (?, ?, ?)"),
             linhas);
    linhas.clear();
    for (int k = 1; k <= kRuas; ++k)
        linhas.push_back({db::Value(k), QStringLiteral("Rua Projetada nº %1").arg(k)});
    executar(c, QStringLiteral("INSERT INTO CADRUA (CODIGO, DESCRICAO) VALUES (?, ?)"), linhas);
    linhas.clear();
    for (int k = 1; k <= kBairros; ++k)
        linhas.push_back({db::Value(k), QStringLiteral("Bairro São João %1").arg(k)});
    executar(c, QStringLiteral("INSERT INTO CADBAIRRO (CODIGO, DESCRICAO) VALUES (?, ?)"), linhas);
    executar(c, QStringLiteral("INSERT INTO TABMUNICIPIO (CODIGO, NOMECIDADE, COCEP) VALUES (?, ?, ?)"),
             {{QStringLiteral("5107909"), QStringLiteral("SÃO JOSÉ DO RIO CLARO"), QStringLiteral("78435")}});
    linhas.clear();
    // CNPJ-shaped text from k, e.g. k = 3 → "13.103.203/0001-13". The suppliers' codes start at
    // kPrimeiroFornecedor.
    for (int k = 0; k < kFornecedores; ++k) {
        const QString cnpj =
            QStringLiteral("%1.%2.%3/0001-%4").arg(10 + k).arg(100 + k).arg(200 + k).arg(k % 90 + 10);
        linhas.push_back({db::Value(kPrimeiroFornecedor + k),
                          QStringLiteral("Fornecedor de Bens %1 Ltda").arg(k + 1), cnpj});
    }
    executar(c, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (?, ?, ?)"), linhas);
    linhas.clear();
    // One commission per month, coded by the month, because a 2019 revaluation uses its month as
    // CODIGO_COM_MOV.
    for (int mes = 1; mes <= 12; ++mes)
        linhas.push_back({db::Value(mes), QString::number(100 + mes), QDate(kAnoBens, mes, 1)});
    executar(c,
             QStringLiteral(
                 "INSERT INTO PT_COMISSAO_REAV (CODIGO_COM, PORTARIA_COM, DTPORTARIA_COM) VALUES (?, ?, ?)"),
             linhas);
    linhas.clear();
    // Write-off types coded 1..7, the same range a movable asset's write-off draws from.
    for (int k = 0; k < int(std::size(kModalidades)); ++k)
        linhas.push_back({db::Value(k + 1), QStringLiteral("Baixa modalidade %1").arg(kModalidades[k]),
                          QString::fromLatin1(kModalidades[k])});
    executar(c,
             QStringLiteral("INSERT INTO PT_CADBAI (CODIGO_BAI, NOME_BAI, CODIGO_TCE_BAI) VALUES (?, ?, ?)"),
             linhas);

    // The register and its movements. Every asset has its acquisition; the other movements are
    // spread over the assets so that the total is t.movimentosBens.
    const int bens = std::max(t.bens, 1);
    // Movements beyond one acquisition per asset, e.g. bens 100 and movimentosBens 250 give 150
    // extras.
    const int extras = std::max(t.movimentosBens - bens, 0);
    std::vector<Linha> cadastro;
    std::vector<Linha> movimentos;
    std::vector<Linha> empenhos;
    // Opening balances by entity and class (true: real estate) of the register at 31.12.2018.
    std::map<std::pair<int, bool>, port::Decimal> saldos;
    const QDate corte(kAnoBens - 1, 12, 31);
    // One counter numbers the acquisitions, write-offs and revaluations alike, keeping CODIGO_MOV
    // unique.
    int codigoMov = 0;
    for (int i = 1; i <= bens; ++i) {
        // Entities in turn: asset 1 and asset entidades+1 both go to entity 1.
        const int entidade = (i - 1) % entidades + 1;
        const bool imovel = s.chance(12);
        const QString origem = QString::fromLatin1(sortearOrigem(s));
        // Real estate received from another entity stays out of its files and totals.
        const bool recebido = imovel && origem == u"O" && s.chance(30);
        // One asset in ten is bought in 2019 (up to 28 December); the others between 2000 and the
        // cut-off.
        const QDate aquisicao = s.chance(10) ? diaEntre(s, QDate(kAnoBens, 1, 1), QDate(kAnoBens, 12, 28))
                                             : diaEntre(s, QDate(2000, 1, 1), corte);
        const int tipo = s.entre(1, 4);
        // Real estate uses 12410010000 in 15% of cases, else 1232101. Movable assets use 1231101
        // to 1231105.
        const QString conta = imovel
                                  ? (s.chance(15) ? QStringLiteral("12410010000") : QStringLiteral("1232101"))
                                  : QStringLiteral("123110%1").arg(s.entre(1, 5));
        const QString descricao =
            QString::fromUtf16(imovel ? kDescricoesImoveis[s.ate(int(std::size(kDescricoesImoveis)))]
                                      : kDescricoesMoveis[s.ate(int(std::size(kDescricoesMoveis)))]) +
            QStringLiteral(" nº %1").arg(i);
        // Drawn once because it feeds both CODIGO_FOR_PAT and the donor's text; CODIGO_CAR_PAT is
        // drawn separately.
        const int fornecedor = kPrimeiroFornecedor + s.ate(kFornecedores);
        const bool doado = origem == u"D";
        // Twenty-five values, in the order of PT_CADPAT's column list in the insert below.
        cadastro.push_back(
            {db::Value(i),
             db::Value(entidade),
             QStringLiteral("%1").arg(i % 97 + 1, 3, 10, QChar(u'0')),
             QStringLiteral("%1").arg(i, 7, 10, QChar(u'0')),
             descricao,
             reais(s.entre(0, 5000)),
             aquisicao,
             origem,
             recebido ? QStringLiteral("Recebido") : QStringLiteral("Transferido"),
             conta,
             db::Value(tipo),
             db::Value(s.entre(1, kSetores)),
             db::Value(kPrimeiroFornecedor + s.ate(kFornecedores)),
             db::Value(fornecedor),
             QStringLiteral("Incorporação do inventário de %1").arg(aquisicao.year()),
             doado ? QStringLiteral("%1.%2.%3/0001-%4")
                         .arg(10 + fornecedor % kFornecedores)
                         .arg(100 + fornecedor % kFornecedores)
                         .arg(200 + fornecedor % kFornecedores)
                         .arg((fornecedor - kPrimeiroFornecedor) % 90 + 10)
                   : QString(),
             doado ? QStringLiteral("Doador de Bens %1").arg(i) : QString(),
             QStringLiteral("%1/%2").arg(s.entre(1, 2000), 5, 10, QChar(u'0')).arg(aquisicao.year()),
             QStringLiteral("%1").arg(s.entre(1, 999999)),
             db::Value(s.entre(1, kRuas)),
             QStringLiteral("Lote %1").arg(i),
             db::Value(s.entre(1, kBairros)),
             QStringLiteral("SÃO JOSÉ DO RIO CLARO"),
             reais(s.entre(10000, 500000)),
             reais(imovel ? s.entre(0, 300000) : 0)});
        // In cents: real estate 50,000.00 to 2,000,000.00; movable 100.00 to 50,000.00.
        const std::int64_t valor = imovel ? s.entre(5000000, 200000000) : s.entre(10000, 5000000);
        // Book value at the cut-off, changed only by movements dated on or before it.
        port::Decimal atual = reais(valor);
        // The acquisition ("A"). The seven trailing nulls are the columns only write-offs and
        // revaluations fill.
        movimentos.push_back({db::Value(++codigoMov), db::Value(i), QStringLiteral("A"), reais(valor),
                              aquisicao, conta, db::Value(), db::Value(), db::Value(), db::Value(),
                              db::Value(), db::Value(), db::Value()});
        // Only 2019 purchases of origin C get a commitment row.
        if (aquisicao.year() == kAnoBens && origem == u"C")
            empenhos.push_back({db::Value(i), db::Value(s.entre(1, 5000)), db::Value(kAnoBens), db::Value()});

        // Extras shared as evenly as possible: 150 extras over 100 assets give 2 movements to
        // assets 1–50 and 1 to the rest.
        int quantos = extras / bens + (i <= extras % bens ? 1 : 0);
        bool baixado = false;
        const int lei = leis.at(entidade);
        // One asset in forty bought before March is written off in March (its last movement),
        // so that the monthly load of March has write-offs of both classes.
        const bool baixaEmMarco = i % 40 == 7 && aquisicao < QDate(kAnoBens, 3, 1) && (!imovel || lei != 0);
        while (quantos-- > 0) {
            // Movements start no earlier than 2014 or the acquisition, whichever is later.
            const QDate inicio = std::max(aquisicao, QDate(2014, 1, 1));
            // quantos is already decremented, so quantos == 0 marks the last pass.
            const bool ultimaEmMarco = baixaEmMarco && quantos == 0 && !baixado;
            const QDate dia = ultimaEmMarco ? diaEntre(s, QDate(kAnoBens, 3, 1), QDate(kAnoBens, 3, 28))
                                            : diaEntre(s, inicio, std::max(inicio, QDate(kAnoBens, 12, 28)));
            const bool de2019 = dia.year() == kAnoBens;
            // Only 2019 movements carry a commission, that of their month.
            const db::Value comissao = de2019 ? db::Value(dia.month()) : db::Value();
            // At most one write-off per asset. Beyond the March one, a write-off comes at random
            // in 3% of 2019 movements, and for real estate only when the entity has a 2019 law.
            if (ultimaEmMarco || (de2019 && !baixado && s.chance(3) && (!imovel || lei != 0))) {
                baixado = true;
                // Real estate always uses type 4; movable assets draw 1..7.
                const int modalidade = imovel ? 4 : s.ate(int(std::size(kModalidades))) + 1;
                // The write-off carries a tenth of the value, rounded toward zero in cents: 123457
                // → -12345.
                movimentos.push_back(
                    {db::Value(++codigoMov), db::Value(i), QStringLiteral("B"), reais(-valor / 10), dia,
                     conta, db::Value(modalidade), db::Value(), db::Value(),
                     QStringLiteral("%1").arg(s.entre(1, 999), 6, 10, QChar(u'0')),
                     lei != 0 ? db::Value(QString::number(lei)) : db::Value(), QStringLiteral("BO-%1").arg(i),
                     QStringLiteral("%1/2019").arg(i % 1000)});
                if (dia <= corte)
                    atual += reais(-valor / 10);
                // The write-off takes this movement's place; no revaluation is drawn for it.
                continue;
            }
            // 88% are depreciation of 1% of the value, at least one cent. The rest are +5% in 60%
            // of cases, else -2%: 10000 gives -100, +500 or -200.
            const bool depreciacao = s.chance(88);
            const std::int64_t quantia = depreciacao ? -std::max<std::int64_t>(valor / 100, 1)
                                                     : (s.chance(60) ? valor / 20 : -valor / 50);
            movimentos.push_back({db::Value(++codigoMov), db::Value(i), QStringLiteral("R"), reais(quantia),
                                  dia, conta, db::Value(), comissao,
                                  depreciacao ? QStringLiteral("S") : QStringLiteral("N"), db::Value(),
                                  db::Value(), db::Value(), db::Value()});
            if (dia <= corte)
                atual += reais(quantia);
        }
        // Assets bought after the cut-off and received real estate are left out of the opening
        // balances.
        if (aquisicao <= corte && !recebido)
            saldos[{entidade, imovel}] += atual;
    }
    // Register, movements and commitments are inserted in that order, after all rows are built.
    executar(
        c,
        QStringLiteral("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_GRU_PAT, CHAPA_PAT, "
                       "DISCR_PAT, VALRES_PAT, "
                       "DATAE_PAT, ORIG_PAT, ORIGTIPO_PAT, CODIGO_CPL_PAT, CODIGO_TIP_PAT, CODIGO_SET_PAT, "
                       "CODIGO_CAR_PAT, "
                       "CODIGO_FOR_PAT, OBS_PAT, CPFCNPJ_DOACAO_PAT, NOME_DOACAO_PAT, LEI_PAT, NOTA_PAT, "
                       "CODIGO_RUA_PAT, "
                       "PROPRI_PAT, CODIGO_BAIRRO_PAT, CIDADE_PAT, AREATOT_PAT, AREAEDIF_PAT) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        cadastro);
    executar(
        c,
        QStringLiteral(
            "INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, VALOR_MOV, DATA_MOV, "
            "CODIGO_CPL_MOV, CODIGO_BAI_MOV, CODIGO_COM_MOV, DEPRECIACAO_MOV, NUMLIC_MOV, DOCUMENTO_MOV, "
            "BOLETIM_OCORRENCIA_MOV, PROC_ADM_MOV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        movimentos);
    executar(c,
             QStringLiteral("INSERT INTO PT_CADPAT_EMPEN (CODIGO_PAT_PTE, NEMPG_PTE, ANOEMP_PTE, PKEMP_PTE) "
                            "VALUES (?, ?, ?, ?)"),
             empenhos);

    // The opening balances of 2019, one journal line per entity and class, as the register has them.
    linhas.clear();
    // The map iterates by entity, then movable (false) before real estate (true).
    int sequencia = kPrimeiraLinhaDiario;
    for (const auto& [chave, saldo] : saldos) {
        // Account by class. The balance is a debit, with IE 0 and UG the entity.
        linhas.push_back({db::Value(sequencia++), QDate(kAnoBens, 1, 1),
                          chave.second ? QStringLiteral("12321010000") : QStringLiteral("12311010000"), saldo,
                          reais(0), db::Value(0), db::Value(chave.first)});
    }
    executar(c,
             QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, DEBIT, CREDI, IE, UG) VALUES "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             linhas);
}

} // namespace sintetico
