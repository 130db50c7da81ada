// The advances and per diems of the synthetic municipality's prefeitura in February, with
// their accountability, returns, tickets and annulled per diems, and the vehicle fleet linked
// to movable assets of the register, with its gate log of March, fuel requisitions and
// insurance payments. The servants who travel are persons of their own (codes from 810001);
// the creditors of the accountability documents are the suppliers of the budget execution.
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

// The advances and per diems are all dated in this year's February (kMesAdiantamentos), and the
// fleet's gate log, requisitions and insurance payments in March (kMesVeiculos).
constexpr int kAno = 2019;
constexpr int kMesAdiantamentos = 2;
constexpr int kMesVeiculos = 3;
// Keys of their own, far from those of the other generators.
constexpr int kPrimeiraPessoa = 810001;
// The first PKEMP of this generator; each advance, each partial return and each per diem takes the
// next key in turn from this value upwards.
constexpr int kPrimeiroEmpenho = 8100001;
constexpr int kPrimeiroNumero = 810001;
// Fifty travelling servants, person codes 810001 to 810050; every advance, ticket and per diem
// names one of them.
constexpr int kServidores = 50;
// Law number 9001 of 2018; kCodigoLei is its key in the law register.
constexpr int kLeiAdiantamentos = 9001;
constexpr int kCodigoLei = 810001;

// The court's positions the per diems cite, stored as six digits.
constexpr const char* kCargos[] = {"101001", "101002", "203010", "305020", "410001"};
// Destinations are UTF-8 literals, so they are read with QString::fromUtf8, not fromLatin1.
constexpr const char* kDestinos[] = {"CUIABÁ", "SINOP", "RONDONÓPOLIS", "CÁCERES", "BRASÍLIA"};

// Seeded Mersenne-Twister draws. ate(n) gives 0 to n-1 by modulo, and 0 when n is zero or
// negative. entre includes both ends. chance(p) is true when a draw below 100 falls under p. One
// generator serves the whole function, so adding, removing or reordering a draw changes every row
// drawn after it.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

// Reads an integer number of cents as a two-decimal amount, e.g. 123400 becomes 1234.00.
port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

// A CPF with right check digits from a nine-digit base, formatted.
QString cpf(int base)
{
    // The base is left-padded to nine digits. For base 810000000, the first sum is 8·1 + 1·2 = 10,
    // so dv1 = 10 % 11 % 10 = 0. The second sum is 1·1 = 1, so dv2 = 1. The result is
    // "810.000.000-01".
    const QString d = QString::number(base).rightJustified(9, u'0');
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += d[i].digitValue() * (i + 1);
    const int dv1 = soma % 11 % 10;
    soma = 0;
    for (int i = 1; i < 9; ++i)
        soma += d[i].digitValue() * i;
    const int dv2 = (soma + dv1 * 9) % 11 % 10;
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + QString::number(dv1) +
           QString::number(dv2);
}

// An allocation's key (ficha) with the element and breakdown that decide whether it pays per
// diems; both codes are copied into the commitments drawn on it.
struct Dotacao {
    int ficha;
    QString elemento;
    QString desdobro;
};

// An asset of the register that becomes a vehicle: its code and its incorporation date.
struct Bem {
    int codigo;
    QDate data;
};

// The prefeitura's budgetary allocations of advances (not per diems) and of per diems.
void lerDotacoes(db::Connection& c, std::vector<Dotacao>& adiantamentos, std::vector<Dotacao>& diarias)
{
    // Read-only transaction, committed once the rows are read.
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(
        t, QStringLiteral("SELECT FICHA, ELEMENTO, DESDOBRO FROM DESDIS WHERE EMPRESA = 1 AND EXTRA = 'N' "
                          "ORDER BY FICHA"));
    q.execute();
    while (q.next()) {
        const Dotacao d{int(q.value(0).toInt()), q.value(1).toString(), q.value(2).toString()};
        // Element 14, or element 36 with breakdown 46, is a per diem, and everything else is an
        // advance. The UPDATE on DESPES in povoarAdiantamentos uses the same test, so the two must
        // change together.
        const bool diaria = d.elemento == u"14" || (d.elemento == u"36" && d.desdobro == u"46");
        (diaria ? diarias : adiantamentos).push_back(d);
    }
    t.commit();
}

// Movable assets of types 1 to 4 held by a department, incorporated in the vehicles' month or
// before the year.
std::vector<Bem> lerBens(db::Connection& c, int quantos)
{
    std::vector<Bem> bens;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    // FIRST caps the rows at `quantos`. The joins keep only assets whose sector and department
    // exist, and the ORDER BY makes the chosen assets repeatable.
    db::Query q(
        t, QStringLiteral("SELECT FIRST %1 B.CODIGO_PAT, B.DATAE_PAT FROM PT_CADPAT B "
                          "JOIN PT_CADPATS C ON C.CODIGO_SET = B.CODIGO_SET_PAT "
                          "JOIN PT_CADPATD D ON D.CODIGO_DES = C.CODIGO_DES_SET "
                          "WHERE B.CODIGO_TIP_PAT BETWEEN 1 AND 4 AND B.CODIGO_CPL_PAT STARTING WITH '1231' "
                          "AND (B.DATAE_PAT BETWEEN ? AND ? OR B.DATAE_PAT < ?) ORDER BY B.CODIGO_PAT")
               .arg(quantos));
    q.bind(0, db::Value(QDate(kAno, kMesVeiculos, 1)));
    // The last day of the vehicles' month: 1 March plus one month, less one day, gives 31 March.
    q.bind(1, db::Value(QDate(kAno, kMesVeiculos, 1).addMonths(1).addDays(-1)));
    q.bind(2, db::Value(QDate(kAno, 1, 1)));
    q.execute();
    while (q.next())
        bens.push_back({int(q.value(0).toInt()), q.value(1).toDate()});
    t.commit();
    return bens;
}

QString placa(int n)
{
    const QString letras = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    return QStringLiteral("Q") + letras[(n / 24) % 24] + letras[n % 24] +
           QString::number(1000 + n % 9000).rightJustified(4, u'0');
}

} // namespace

// Nine table names in a fixed order, covering the advance, ticket, per-diem, fleet, gate,
// requisition and cost-centre tables this file writes.
QStringList tabelasAdiantamentos()
{
    return {"DESPESAD", "DESPESADBIL", "DESPESADDOC", "TCMCE_DIARIA", "VEICULO",
            "PORTARIA", "REQUI",       "ICADREQ",     "CENTROCUSTO"};
}

void povoarAdiantamentos(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    // The seed is mixed with a constant here, so these draws do not repeat those of a Sorteio
    // built on the bare seed.
    Sorteio s(semente ^ 0x5AD1A7u);
    std::vector<Dotacao> dotAdiantamentos;
    std::vector<Dotacao> dotDiarias;
    lerDotacoes(c, dotAdiantamentos, dotDiarias);
    // Without allocations of both kinds nothing is written, not even the servants or the law. Both
    // loops below index a random element of these lists, so an empty list would have no element to
    // take.
    if (dotAdiantamentos.empty() || dotDiarias.empty())
        return;
    // For 20,000 approved allocations (scale 10) this gives 1,000 advances, 2,000 per diems and
    // 500 supplier numbers. For 2,000 allocations it gives 100, 200 and 50.
    const int adiantamentos = std::max(20, tamanho.dotacoes / 20);
    const int diarias = std::max(20, tamanho.dotacoes / 10);
    const int fornecedores = std::max(50, tamanho.dotacoes / 40); // of the budget execution

    std::vector<Linha> pessoas;
    // Servant p gets code 810001 + p, the CPF of base 810000000 + 7p and registration "81" plus p
    // + 1 in four digits (p = 0 gives "810001"). The per-diem details recompute both values by the
    // same formulas.
    for (int p = 0; p < kServidores; ++p)
        pessoas.push_back({db::Value(kPrimeiraPessoa + p), QStringLiteral("SERVIDOR VIAJANTE %1").arg(p + 1),
                           cpf(810000000 + p * 7), QStringLiteral("81%1").arg(p + 1, 4, 10, QChar(u'0'))});
    executar(c, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, MATRICULA) VALUES (?, ?, ?, ?)"),
             pessoas);

    // The commitments of the budget execution drawn on per-diem allocations are per diems
    // paid to these servants (their requests name the servant's registration).
    executar(
        c,
        QStringLiteral("UPDATE DESPES SET CODIF = ? + MOD(PKEMP, ?) WHERE FICHA IN (SELECT FICHA FROM DESDIS "
                       "WHERE ELEMENTO = '14' OR (ELEMENTO = '36' AND DESDOBRO = '46'))"),
        {{db::Value(kPrimeiraPessoa), db::Value(kServidores)}});

    // The law of advances, of the year before, so that the year's law file does not carry it.
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, "
                       "DATAAPROVACAO, DATACADASTRO, LEI_ALTERA, LEI_DATAPUBLICACAO, LEI_VEICCOMUNICACAO) "
                       "VALUES (?, 1, ?, 2018, '3 - MUNICIPAL', '09-Adiantamento', ?, ?, 'N', ?, "
                       "'Jornal Oficial do Município')"),
        {{db::Value(kCodigoLei), db::Value(kLeiAdiantamentos), QDate(2018, 11, 20), QDate(2018, 11, 25),
          QDate(2018, 11, 21)}});

    std::vector<Linha> despes;
    std::vector<Linha> viewliq;
    std::vector<Linha> itens;
    std::vector<Linha> documentos;
    std::vector<Linha> bilhetes;
    std::vector<Linha> detalhes;
    // pkemp and numero advance together for every commitment row, returns included.
    int pkemp = kPrimeiroEmpenho;
    int numero = kPrimeiroNumero;
    // The category, group, modality, sub-breakdown, bid kind and assistance type are fixed. The
    // thirteen placeholders take, in order: key, parent key, ficha, number, type, date, amount,
    // product, creditor, element, breakdown, economic class and annulled amount.
    const QString insertDespes =
        QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, PRODU, CODIF, "
                       "CATEGORIA, GRUPO, "
                       "MODALIDADE, ELEMENTO, DESDOBRO, SUBDESDOBRO, CATEC, LICIT, ANULA, ASSIST_TIPO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '3', '3', '90', ?, ?, '01', ?, 'DISPENSA', ?, '1')");

    for (int a = 0; a < adiantamentos; ++a) {
        const Dotacao& d = dotAdiantamentos[std::size_t(s.ate(int(dotAdiantamentos.size())))];
        const int chave = pkemp++;
        // Here `servidor` already holds a person code; in the per-diem loop it is an index from 0
        // to 49.
        const int servidor = kPrimeiraPessoa + s.ate(kServidores);
        // Material advances (60%) get class 3.3.90.30.01 and the consumables text; the rest get
        // 3.3.90.39.01. A later return copies the same class.
        const bool material = s.chance(60);
        const QDate data(kAno, kMesAdiantamentos, s.entre(1, 15));
        // Whole reais from 200 to 5,000, held in cents, e.g. 1,234 becomes 123400. The value is
        // always a multiple of 100, so halving it for two parts loses no cent.
        const std::int64_t valor = std::int64_t(s.entre(200, 5000)) * 100;
        despes.push_back({db::Value(chave), db::Value(), db::Value(d.ficha), db::Value(numero++),
                          QStringLiteral("AD"), data, centavos(valor),
                          material ? QStringLiteral("Adiantamento para compra de material de consumo")
                                   : QStringLiteral("Adiantamento para pequenas despesas de serviços"),
                          db::Value(servidor), d.elemento, d.desdobro,
                          material ? QStringLiteral("3.3.90.30.01") : QStringLiteral("3.3.90.39.01"),
                          db::Value()});
        const int partes = s.entre(1, 2);
        for (int i = 1; i <= partes; ++i) {
            // One part in ten is not approved and gets a motive and measures. Independently, a
            // fifth of parts have no approval flag at all.
            const bool aprovada = !s.chance(10);
            itens.push_back({db::Value(chave), db::Value(i), data.addDays(s.entre(1, 12)),
                             s.chance(20) ? db::Value()
                             : aprovada   ? db::Value(QStringLiteral("S"))
                                          : db::Value(QStringLiteral("N")),
                             aprovada ? db::Value() : db::Value(QStringLiteral("Documento sem atesto")),
                             aprovada ? db::Value() : db::Value(QStringLiteral("Devolução do valor glosado")),
                             centavos(valor / partes)});
            // Zero to three documents per part, each worth the part divided by their count and
            // truncated: a 1,234.00 part with three documents gives 411.33 each. std::max keeps
            // the divisor at least 1.
            const int docs = s.ate(4);
            for (int k = 1; k <= docs; ++k) {
                const int f = 1 + s.ate(fornecedores);
                const bool nota = s.chance(70);
                // The creditor is supplier number f of the budget execution, named "FORNECEDOR f
                // LTDA" with the 14-digit number 10000000000000 + 97f; no supplier row is read.
                documentos.push_back({db::Value(chave), db::Value(i), db::Value(k),
                                      QString::number(100000 + chave % 100000 * 4 + k),
                                      nota ? QStringLiteral("1-Nota Fiscal") : QStringLiteral("2-Recibo"),
                                      QString::number(10000000000000LL + f * 97LL).rightJustified(14, u'0'),
                                      QStringLiteral("FORNECEDOR %1 LTDA").arg(f),
                                      QStringLiteral("Material e serviços do adiantamento"),
                                      centavos(valor / partes / std::max(docs, 1))});
            }
            // A fifth of the parts carry one transport ticket for the advance's servant, issued
            // the day after the advance, with departure and arrival two days after it.
            if (s.chance(20))
                bilhetes.push_back(
                    {db::Value(chave), db::Value(i), db::Value(1), db::Value(servidor), QStringLiteral("1"),
                     QString::number(1 + s.ate(3)), data.addDays(1), QStringLiteral("BIL%1").arg(chave),
                     QStringLiteral("SÃO JOSÉ DO RIO CLARO"), data.addDays(2),
                     QString::fromUtf8(kDestinos[s.ate(5)]), data.addDays(2),
                     QStringLiteral("Viagem a serviço"), QStringLiteral("11.222.333/0001-81")});
        }
        // A tenth of the advances is partly returned.
        if (s.chance(10))
            despes.push_back({db::Value(pkemp++), db::Value(chave), db::Value(d.ficha), db::Value(numero++),
                              QStringLiteral("DA"), data.addDays(s.entre(5, 12)), centavos(-(valor / 10)),
                              QStringLiteral("Devolução de saldo do adiantamento"), db::Value(servidor),
                              d.elemento, d.desdobro,
                              material ? QStringLiteral("3.3.90.30.01") : QStringLiteral("3.3.90.39.01"),
                              db::Value()});
    }

    for (int p = 0; p < diarias; ++p) {
        const Dotacao& d = dotDiarias[std::size_t(s.ate(int(dotDiarias.size())))];
        const int chave = pkemp++;
        // Index of the servant, turned into person code, CPF and registration below.
        const int servidor = s.ate(kServidores);
        const QDate data(kAno, kMesAdiantamentos, s.entre(1, 14));
        // Two to twenty daily rates of 150.00, from 300.00 to 3,000.00. Every value is a multiple
        // of 15000 cents.
        const std::int64_t valor = std::int64_t(s.entre(2, 20)) * 15000;
        // One per diem in twenty is partly annulled: ANULA gets a tenth of the value, and a detail
        // row of kind 2 under NUMSUB 9 carries the same tenth as a negative.
        const bool anulada = s.chance(5);
        despes.push_back(
            {db::Value(chave), db::Value(), db::Value(d.ficha), db::Value(numero++), QStringLiteral("OR"),
             data, centavos(valor), QStringLiteral("Diárias de viagem a serviço"),
             db::Value(kPrimeiraPessoa + servidor), d.elemento, d.desdobro,
             d.elemento == u"14" ? QStringLiteral("3.3.90.14.01") : QStringLiteral("3.3.90.36.46"),
             anulada ? db::Value(centavos(valor / 10)) : db::Value()});
        // Two liquidations, half and the remainder, so they always add up to the value: 45000
        // splits as 22500 and 22500.
        const std::int64_t primeira = valor / 2;
        for (int l = 1; l <= 2; ++l) {
            const QDate liquidacao = data.addDays(s.entre(0, 5));
            const std::int64_t parte = l == 1 ? primeira : valor - primeira;
            viewliq.push_back({db::Value(chave), db::Value(l), liquidacao, centavos(parte),
                               QStringLiteral("RECIBO DE DIÁRIAS %1").arg(chave),
                               db::Value(kPrimeiraPessoa + servidor), liquidacao});
            // Departure comes 1 to 5 days after the liquidation and return `dias` days later. The
            // number of rates equals `dias`, and the accountability is dated the day after the
            // return.
            const QDate saida = liquidacao.addDays(s.entre(1, 5));
            const int dias = s.entre(1, 4);
            detalhes.push_back(
                {db::Value(chave), db::Value(l), db::Value(1), QStringLiteral("1"),
                 cpf(810000000 + servidor * 7), QStringLiteral("81%1").arg(servidor + 1, 4, 10, QChar(u'0')),
                 QString::fromLatin1(kCargos[s.ate(5)]), QStringLiteral("LEI 1501/2019"),
                 QStringLiteral("1-Diária"), QStringLiteral("01-Viagem"), liquidacao, saida,
                 saida.addDays(dias), port::Decimal::fromInt(dias), centavos(parte),
                 QString::fromUtf8(kDestinos[s.ate(5)]), QStringLiteral("Reunião de trabalho"), db::Value()});
            itens.push_back({db::Value(chave), db::Value(l), saida.addDays(dias + 1), QStringLiteral("S"),
                             db::Value(), db::Value(), centavos(parte)});
        }
        if (anulada)
            detalhes.push_back({db::Value(chave), db::Value(9), db::Value(1), QStringLiteral("2"),
                                cpf(810000000 + servidor * 7), db::Value(), db::Value(), db::Value(),
                                db::Value(), db::Value(), db::Value(), db::Value(), db::Value(), db::Value(),
                                centavos(-(valor / 10)), db::Value(), db::Value(),
                                QStringLiteral("Viagem cancelada")});
    }
    // Each executar commits on its own. The commitment rows go in before the liquidation,
    // accountability, document, ticket and per-diem rows that carry their keys.
    executar(c, insertDespes, despes);
    executar(
        c,
        QStringLiteral("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC, CODIF_RESPATESTO, DTATESTO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        viewliq);
    executar(
        c,
        QStringLiteral("INSERT INTO DESPESAD (PKEMP, NUMSUB, DTPRESTACAO, APROVADA, MOTIVO_NAO_APROVACAO, "
                       "PROVIDENCIAS, TOTALPRESTACAO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        itens);
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESPESADDOC (PKEMP, NUMSUB, ITEM, DOCUM, TIPODOC, CPF_CNPJ_NF, NOME, PRODU, "
                 "TOTAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             documentos);
    executar(
        c,
        QStringLiteral("INSERT INTO DESPESADBIL (PKEMP, NUMSUB, ITEM, BENEFICIADO_CODIF, TIPO_PESSOA, "
                       "TIPO_TRANSPORTE, DATA_EMISSAO, NUMERO, ORIGEM, DATA_SAIDA, DESTINO, DATA_CHEGADA, "
                       "MOTIVO, CNPJ_BILHETE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        bilhetes);
    executar(c,
             QStringLiteral("INSERT INTO TCMCE_DIARIA (PKEMP, NUMSUB, ITEM, TIPO_IDENTIF, CPF, MATRICULA, "
                            "CARGO_CODIGO, CARGO_LEI, TIPO_DIARIA, NATUREZA_DIARIA, DT_DOCUMENTO, DT_SAIDA, "
                            "DT_RETORNO, QTDE_DIARIA, VLR_TOTAL, DESTINO, OBJETIVO, MOTIVO) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             detalhes);

    // The fleet: movable assets of the register, all held by the prefeitura's departments.
    c.executeImmediate(QStringLiteral("UPDATE PT_CADPATD SET EMPRESA_DES = 1 WHERE EMPRESA_DES IS NULL"));
    // At least ten vehicles, or one per hundred assets. The query may return fewer, and the fleet
    // is as large as what it returns.
    const std::vector<Bem> bens = lerBens(c, std::max(10, tamanho.bens / 100));
    std::vector<Linha> veiculos;
    std::vector<Linha> centros;
    std::vector<Linha> portaria;
    std::vector<Linha> requisicoes;
    std::vector<Linha> itensRequisicao;
    const QDate inicioMes(kAno, kMesVeiculos, 1);
    // PORTARIA codes run from 1 across all vehicles, so each trip gets a distinct key.
    int saida = 0;
    for (std::size_t v = 0; v < bens.size(); ++v) {
        const QString p = placa(int(v));
        // Only paid vehicles (half) get an insurance payment date and amount; the other two
        // columns stay null.
        const bool pago = s.chance(50);
        // Fuel is one letter of "ADGF", the model year runs from 2005 to 2018, RENAVAM is
        // 90000000000 + v, and the maximum consumption is 3.00 to 15.00.
        veiculos.push_back(
            {p, db::Value(), QString(QChar(u"ADGF"[s.ate(4)])),
             QStringLiteral("VEÍCULO DA FROTA %1").arg(v + 1), QString::number(2005 + s.ate(14)),
             QString::number(90000000000LL + std::int64_t(v)),
             s.chance(80) ? QStringLiteral("S") : QStringLiteral("N"), centavos(s.entre(300, 1500)),
             QString::number(1 + s.ate(8)), db::Value(bens[v].codigo),
             pago ? db::Value(inicioMes.addDays(s.ate(28))) : db::Value(),
             pago ? db::Value(centavos(s.entre(8000, 30000))) : db::Value()});
        // One cost centre per vehicle, code v + 1 of entity 1, tied to it by the plate.
        centros.push_back({db::Value(int(v) + 1), db::Value(1), QStringLiteral("FROTA %1").arg(v + 1), p});
        // The odometer carries over between trips: a start of 5000 and a run of 120 give 5000 to
        // 5120, and the next trip starts at 5120.
        std::int64_t km = s.entre(1000, 200000);
        const int viagens = s.entre(1, 4);
        for (int k = 0; k < viagens; ++k) {
            const int rodado = s.entre(10, 800);
            portaria.push_back(
                {db::Value(++saida), p, inicioMes.addDays(s.ate(28)), db::Value(km), db::Value(km + rodado)});
            km += rodado;
        }
        // Three vehicles in ten get requisition v + 1, with one item of product C810001 at the
        // odometer reading after their last trip.
        if (s.chance(30)) {
            const int requisicao = int(v) + 1;
            requisicoes.push_back(
                {db::Value(requisicao), db::Value(1), inicioMes.addDays(s.ate(28)), QStringLiteral("S")});
            itensRequisicao.push_back({db::Value(requisicao), db::Value(1), db::Value(1),
                                       QStringLiteral("C810001"), p, db::Value(km)});
        }
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO VEICULO (PLACA, IDENTIFIC_TCE, COMBUSTIVEL, MODELO, ANO, RENAVAM, HORIMETRO, "
                 "CONSMAX, CODIGO_TIPO_VEI, CODIGO_BEM_PAR, DTPAGODPVAT, VRPAGODPVAT) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             veiculos);
    executar(c,
             QStringLiteral("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, DESCR, PLACA) VALUES (?, ?, ?, ?)"),
             centros);
    executar(
        c, QStringLiteral("INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, KMINI, KMFIM) VALUES (?, ?, ?, ?, ?)"),
        portaria);
    // The diesel product is written before the requisition items that cite it as CADPRO.
    executar(c, QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, CADPROTCE, UNIDTCEFORNEC, TIPOPRO) "
                               "VALUES ('C810001', 'ÓLEO DIESEL DA FROTA', '000810001', '1', 'C')"));
    executar(c, QStringLiteral("INSERT INTO REQUI (REQUI, EMPRESA, DTLAN, SAID) VALUES (?, ?, ?, ?)"),
             requisicoes);
    executar(c,
             QStringLiteral(
                 "INSERT INTO ICADREQ (REQUI, ITEM, EMPRESA, CADPRO, PLACA, KM) VALUES (?, ?, ?, ?, ?, ?)"),
             itensRequisicao);
}

} // namespace sintetico
