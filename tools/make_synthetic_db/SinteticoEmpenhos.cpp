// The budget execution of the synthetic municipality: suppliers, bids, commitments of March
// with their liquidations, liquidated items, invoices, receipts and annulments, drawn over
// the allocations already written. The data passes the commitment, liquidation and invoice
// writers' checks.
#include "MunicipioSintetico.h"

#include <random>

#include <QDate>
#include <QSet>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// Every commitment date is built from these: days 1 to 20 of March 2019, liquidations up to 7 days
// later (so day 27 at most), annulments on the 25th and liquidation reversals on the 28th, all
// within the month.
constexpr int kAno = 2019;
constexpr int kMes = 3;

// Draws by remainder from std::mt19937, the same everywhere.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente) {}
    // Returns 0..n-1 as the remainder of one draw; an n of zero or less is taken as 1, so the
    // result is 0.
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    // Both bounds are included: entre(1, 20) yields 1 through 20.
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    // True for 60 of the 100 possible values of ate(100) when porCento is 60.
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

// Pads with leading zeros up to largura: digitos(7, 6) gives "000007"; a longer number is kept
// whole.
QString digitos(std::int64_t n, int largura)
{
    return QString::number(n).rightJustified(largura, u'0');
}

// The amounts below are drawn as integer cents and handed over at scale 2, so 123456 stands for
// 1234.56.
port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

// One ordinary allocation; its poder, orgao and unidade together name the spending unit that gets
// an authoriser.
struct Dotacao {
    int ficha;
    QString poder;
    QString orgao;
    QString unidade;
};

// Ordered by FICHA, so the same seed draws the same allocations by index on every run.
std::vector<Dotacao> lerDotacoes(db::Connection& c)
{
    std::vector<Dotacao> dotacoes;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral(
                       "SELECT FICHA, PODER, ORGAO, UNIDADE FROM DESDIS WHERE EXTRA = 'N' ORDER BY FICHA"));
    q.execute();
    while (q.next())
        dotacoes.push_back(
            {int(q.value(0).toInt()), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    t.commit();
    return dotacoes;
}

// The commitment's object text is picked by a uniform index into this table.
constexpr const char16_t* kObjetos[] = {
    u"Aquisição de material de expediente", u"Aquisição de gêneros alimentícios para a merenda escolar",
    u"Serviços de manutenção de veículos",  u"Aquisição de medicamentos da farmácia básica",
    u"Serviços de limpeza urbana",          u"Aquisição de combustível para a frota municipal",
};

} // namespace

// Also used at the end of povoarEmpenhos to choose which indexes get fresh statistics.
QStringList tabelasEmpenhos()
{
    return {"DESFOR",   "CADLIC", "CADLICITACAO", "CADPROLIC",    "CADEST", "TABAUTORIZADOR",
            "TABCATEC", "DESPES", "VIEWLIQ",      "VIEWLIQ_ITEM", "NOTA",   "DESSUB"};
}

void povoarEmpenhos(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    // The seed is mixed with a fixed constant, so the sequence still depends only on semente.
    Sorteio s(semente ^ 0x45D9F3Bu);
    const std::vector<Dotacao> dotacoes = lerDotacoes(c);
    // Without allocations nothing is written, not even suppliers; the draws below index into
    // dotacoes and need it non-empty.
    if (dotacoes.empty())
        return;
    const int empenhos = tamanho.dotacoes; // 2,000 a scale: 20,000 in March of a large city
    // With 2,000 allocations: 50 suppliers, 10 bids and 100 products; 20 servants at any size.
    // Since dotacoes/200 never exceeds dotacoes/20 and 10 is below 50, every bid's product P000l
    // exists in CADEST.
    const int fornecedores = std::max(50, tamanho.dotacoes / 40);
    const int servidores = 20;
    const int licitacoes = std::max(10, tamanho.dotacoes / 200);
    const int produtos = std::max(50, tamanho.dotacoes / 20);

    // Suppliers 1..n (companies), then the servants who attest and enter liquidations.
    std::vector<Linha> linhas;
    // Companies get a 14-digit number and no registration; servants, coded fornecedores+1 to
    // fornecedores+20, get an 11-digit number and a 6-digit registration.
    for (int f = 1; f <= fornecedores + servidores; ++f) {
        const bool servidor = f > fornecedores;
        linhas.push_back(
            {db::Value(f),
             servidor ? QStringLiteral("SERVIDOR %1").arg(f) : QStringLiteral("FORNECEDOR %1 LTDA").arg(f),
             servidor ? digitos(10000000000LL + f, 11) : digitos(10000000000000LL + f * 97LL, 14),
             servidor ? db::Value(digitos(f, 6)) : db::Value()});
    }
    executar(c, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, MATRICULA) VALUES (?, ?, ?, ?)"),
             linhas);

    // Bids of 2018 and 2019 by electronic auction; the first product of each without lot.
    std::vector<Linha> cadlic;
    std::vector<Linha> cadlicitacao;
    std::vector<Linha> cadprolic;
    for (int l = 1; l <= licitacoes; ++l) {
        const QString numlic = QStringLiteral("L%1").arg(l);
        // Odd bids are of 2018 and even ones of 2019: bid 1 is "000001/18". The commitments
        // rebuild PROCLIC with the same rule, so theirs matches CADLIC.
        const QString proclic = digitos(l, 6) + (l % 2 ? QStringLiteral("/18") : QStringLiteral("/19"));
        cadlic.push_back({numlic, db::Value(1), proclic, QStringLiteral("PREGAO")});
        cadlicitacao.push_back({numlic, QStringLiteral("PREGÃO %1").arg(proclic), db::Value(l)});
        cadprolic.push_back(
            {numlic, db::Value(1), QStringLiteral("P%1").arg(digitos(l, 5)), QStringLiteral("0")});
    }
    executar(c, QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT) VALUES (?, ?, ?, ?)"),
             cadlic);
    executar(c, QStringLiteral("INSERT INTO CADLICITACAO (NUMLIC, LICITACAO, NLICITACAO) VALUES (?, ?, ?)"),
             cadlicitacao);
    executar(c, QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC) VALUES (?, ?, ?, ?)"),
             cadprolic);

    // The supplier rows are already written, so the buffer is reused for the products.
    linhas.clear();
    for (int p = 1; p <= produtos; ++p)
        linhas.push_back({QStringLiteral("P%1").arg(digitos(p, 5)), QStringLiteral("PRODUTO %1").arg(p),
                          digitos(100000000LL + p, 12), QString::number(1 + p % 30)});
    executar(
        c, QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, CADPROTCE, UNIDTCEFORNEC) VALUES (?, ?, ?, ?)"),
        linhas);

    // Every unit has its expense authoriser.
    linhas.clear();
    {
        // Units are deduplicated by their concatenated key; the registration is the count of units
        // seen so far, so the first unit gets "000001".
        QSet<QString> vistas;
        for (const Dotacao& d : dotacoes) {
            if (vistas.contains(d.poder + d.orgao + d.unidade))
                continue;
            vistas.insert(d.poder + d.orgao + d.unidade);
            linhas.push_back({d.poder, d.orgao, d.unidade,
                              QStringLiteral("AUTORIZADOR %1.%2").arg(d.orgao, d.unidade),
                              digitos(int(vistas.size()), 6)});
        }
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO TABAUTORIZADOR (PODER, ORGAO, UNIDADE, NOME, MATRICULA_TCE) VALUES (?, ?, ?, "
                 "?, ?)"),
             linhas);
    // The only two CATEC values the commitments use, one for material (element 30) and one for
    // services (39).
    executar(c, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?)"),
             {{QStringLiteral("3.3.90.30.01"), QStringLiteral("MATERIAL DE CONSUMO")},
              {QStringLiteral("3.3.90.39.01"), QStringLiteral("SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA")}});

    std::vector<Linha> despes;
    std::vector<Linha> viewliq;
    std::vector<Linha> itens;
    std::vector<Linha> notas;
    std::vector<Linha> dessub;
    std::vector<Linha> anulacoes;
    // Commitment keys start at 100001; annulments add 500000, so their keys stay apart while there
    // are fewer than 500,000 commitments.
    int pkemp = 100000;
    for (int n = 1; n <= empenhos; ++n) {
        const Dotacao& d = dotacoes[std::size_t(s.ate(int(dotacoes.size())))];
        const int chave = ++pkemp;
        const bool material = s.chance(60);
        const bool licitado = s.chance(60);
        // Drawn even for commitments without a bid.
        const int licitacao = 1 + s.ate(licitacoes);
        const QDate data(kAno, kMes, s.entre(1, 20));
        // From 100.00 to 500000.99: a draw of 1234 and one of 56 give 123456 cents, that is
        // 1234.56.
        const std::int64_t valor = std::int64_t(s.entre(100, 500000)) * 100 + s.ate(100);
        // Values 0 to 6 give "OR" (70%), 7 and 8 give "ES" (20%) and 9 gives "GL" (10%).
        const int tipo = s.ate(10);
        despes.push_back(
            {db::Value(chave), db::Value(d.ficha), db::Value(n),
             tipo < 7   ? QStringLiteral("OR")
             : tipo < 9 ? QStringLiteral("ES")
                        : QStringLiteral("GL"),
             data, centavos(valor), QString::fromUtf16(kObjetos[s.ate(int(std::size(kObjetos)))]),
             db::Value(1 + s.ate(fornecedores)), QStringLiteral("3"), QStringLiteral("3"),
             QStringLiteral("90"), material ? QStringLiteral("30") : QStringLiteral("39"),
             QStringLiteral("01"), QStringLiteral("01"),
             material ? QStringLiteral("3.3.90.30.01") : QStringLiteral("3.3.90.39.01"),
             licitado ? QStringLiteral("PREGAO ELETRONICO") : QStringLiteral("DISPENSA"),
             licitado ? db::Value(digitos(licitacao, 6) + (licitacao % 2 ? "/18" : "/19")) : db::Value(),
             licitado ? db::Value(licitacao) : db::Value(), QStringLiteral("1")});
        // Two liquidations, each with its invoice or receipt, and now and then an annulment.
        const std::int64_t primeira = valor / 2;
        // The second part takes the remainder, so the two liquidations add up to the commitment
        // exactly: 123457 cents splits into 61728 and 61729.
        for (int l = 1; l <= 2; ++l) {
            const QDate dataLiquidacao = data.addDays(s.entre(0, 7));
            const std::int64_t parte = l == 1 ? primeira : valor - primeira;
            const bool recibo = s.chance(20);
            // Always one of the servant rows of DESFOR; the same code is both the attester and the
            // login.
            const int servidor = fornecedores + 1 + s.ate(servidores);
            viewliq.push_back(
                {db::Value(chave), db::Value(l), db::Value(), dataLiquidacao, centavos(parte),
                 recibo ? QStringLiteral("RECIBO %1").arg(n) : QStringLiteral("NOTA FISCAL %1").arg(n),
                 QStringLiteral("Liquidação do empenho %1").arg(n), db::Value(servidor), dataLiquidacao,
                 db::Value(servidor)});
            // Only commitments with a bid get items: one per liquidation, carrying the whole part.
            if (licitado) {
                const int produto = 1 + s.ate(produtos);
                const int quantidade = s.entre(1, 50);
                // The unit value is the part divided by the quantity to 4 decimals: 100.00 over 8
                // gives 12.5000.
                itens.push_back({db::Value(chave), db::Value(l), db::Value(1 + s.ate(20)),
                                 QStringLiteral("P%1").arg(digitos(produto, 5)), db::Value(),
                                 port::Decimal::fromInt(quantidade),
                                 centavos(parte).divided(port::Decimal::fromInt(quantidade), 4),
                                 centavos(parte)});
            }
            // n*10+l keeps the number distinct per liquidation: commitment 3, liquidation 2 gives
            // "000000000032".
            const QString numeroNota = digitos(std::int64_t(n) * 10 + l, 12);
            if (recibo) {
                // A receipt takes a DESSUB row tying liquidation l to itself and a NOTA with
                // series "U" and no access key.
                dessub.push_back({db::Value(chave), db::Value(l), db::Value(l)});
                notas.push_back({db::Value(chave), db::Value(l), numeroNota, QStringLiteral("U"),
                                 dataLiquidacao, centavos(parte), QStringLiteral("RECIBO"), db::Value()});
            } else {
                // An invoice gets series "1" and an access key of a fixed 25-character prefix plus
                // the 19-digit n*10+l, 44 digits in all.
                notas.push_back(
                    {db::Value(chave), db::Value(l), numeroNota, QStringLiteral("1"), dataLiquidacao,
                     centavos(parte), QStringLiteral("NF-E (ICMS)"),
                     QStringLiteral("5119031234567800019555001") + digitos(std::int64_t(n) * 10 + l, 19)});
            }
        }
        // A few commitments are partly annulled at the end of the month.
        if (s.chance(3))
            anulacoes.push_back({db::Value(chave + 500000), db::Value(chave), db::Value(d.ficha),
                                 db::Value(empenhos + n), QStringLiteral("AN"), QDate(kAno, kMes, 25),
                                 centavos(-std::max<std::int64_t>(valor / 20, 1)),
                                 QStringLiteral("Anulação parcial do empenho %1").arg(n), db::Value(1)});
        // About 5% get a third VIEWLIQ row: a reversal pointing at liquidation 1 through NUMSUBA,
        // worth minus a tenth of the first part but at least one cent, so 61728 becomes -6172.
        if (s.chance(5))
            viewliq.push_back({db::Value(chave), db::Value(3), db::Value(1), QDate(kAno, kMes, 28),
                               centavos(-std::max<std::int64_t>(primeira / 10, 1)),
                               QStringLiteral("ANULAÇÃO"), QStringLiteral("Estorno parcial da liquidação"),
                               db::Value(), db::Value(), db::Value(fornecedores + 1)});
    }
    // The annulments' NEMPG values run from empenhos+1 upward, so they never repeat the commitment
    // numbers 1..empenhos.
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, PRODU, CODIF, CATEGORIA, "
                 "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, SUBDESDOBRO, CATEC, LICIT, PROCLIC, NUMLIC, "
                 "ASSIST_TIPO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             despes);
    // Written after the commitments whose PKEMP they carry in PKEMPA; each annuls a twentieth of
    // the value, at least one cent.
    executar(
        c,
        QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, PRODU, CODIF) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        anulacoes);
    executar(c,
             QStringLiteral("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DOC, PRODU, "
                            "CODIF_RESPATESTO, DTATESTO, CODIF_LOGIN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             viewliq);
    executar(c,
             QStringLiteral(
                 "INSERT INTO VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEMLIC, CADPRO, LOTELIC, QTD, VLUNIT, VLTOTAL) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             itens);
    executar(c,
             QStringLiteral("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR, MODELO_NF, "
                            "NFE_CHAVE_ACESSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             notas);
    // A DESSUB row exists only for the receipt liquidations.
    executar(c, QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (?, ?, ?)"), dessub);

    // The indexes of these tables were made on empty tables: their selectivity is brought up
    // to date, as a production database has it, so that the optimizer does not take an index
    // on the month's dates for a key.
    QStringList indices;
    {
        // Only user indexes (system flag 0) are read; TRIM removes the padding of the catalogue's
        // fixed-width names so they compare with the table list.
        db::Transaction t(c, db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        q.execute();
        const QStringList tabelas = tabelasEmpenhos();
        while (q.next()) {
            if (tabelas.contains(q.value(1).toString()))
                indices.append(q.value(0).toString());
        }
        // The names are collected and the read transaction committed before any SET STATISTICS
        // statement runs.
        t.commit();
    }
    // Index names come from the database's own catalogue.
    for (const QString& indice : indices)
        c.executeImmediate(QStringLiteral("SET STATISTICS INDEX %1").arg(indice));
}

} // namespace sintetico
