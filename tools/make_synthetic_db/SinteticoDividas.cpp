// The synthetic municipality's debt registers: public debts with their balances before the
// exercise, the active debt of both kinds (inscriptions of March and of earlier years, March's
// executions and write-offs), the miscellaneous documents of the monthly loads and the
// legislative decrees of each entity; March's service of the public debts (commitments of the
// debt elements, their liquidations and instalments paid).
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

// Debtors and creditors from here on, apart from every other generator's persons.
constexpr int kPrimeiraPessoa = 860001;
// Codes run from kPrimeiraPessoa to kPrimeiraPessoa + 199, and every later reference is built as
// kPrimeiraPessoa + i % kPessoas, so it always lands on one of the persons written here.
constexpr int kPessoas = 200;

// Revenue codes of the product that the revenue generator writes as analytic codes of the
// court's table (each its own origin).
constexpr const char* kReceitas[] = {"1112.50.0.1.00.00.00", "1113.03.1.1.00.00.00", "1114.51.1.1.00.00.00",
                                     "1922.99.0.1.00.00.00", "1321.00.1.1.00.00.00"};

// Takes a count of cents and gives a two-place Decimal, so 12345 is written as 123.45 and a
// parcela of 10000 as 100.00.
port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

// A day of March 2019.
QDate diaDeMarco(std::mt19937& g)
{
    // g() % 31 gives 0 to 30, so the day is 1 to 31; March has 31 days, so every draw is a valid
    // date.
    return QDate(2019, 3, 1 + int(g() % 31));
}

// The first law of each entity, for the public debts.
struct LeiDaEntidade {
    // Null when the entity has no law; the debt's LEI column then becomes null.
    db::Value numero;
    // The 15th of January of the law's year, or an invalid date when there is no law, which the
    // debt writes as null.
    QDate data;
};

// Prepares one query and rebinds it for entities 1 to `entidades`, keeping the earliest law by
// year and then number. It pushes an entry even when nothing is found, so position entity - 1
// always belongs to that entity.
std::vector<LeiDaEntidade> leisDasEntidades(db::Connection& c, int entidades)
{
    std::vector<LeiDaEntidade> leis;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT FIRST 1 LEI_NUMERO, LEI_ANO FROM VUVAD_LEI WHERE EMPRESA = ? "
                                  "ORDER BY LEI_ANO, LEI_NUMERO"));
    // Entities are numbered from 1, matching the EMPRESA codes the debts use.
    for (int e = 1; e <= entidades; ++e) {
        q.bind(0, db::Value(std::int64_t(e)));
        q.execute();
        // An empty entry is pushed on a miss instead of skipping, so later entries do not shift
        // onto the wrong entity.
        if (q.next())
            leis.push_back({q.value(0), QDate(int(q.value(1).toInt()), 1, 15)});
        else
            leis.push_back({db::Value(), QDate()});
    }
    t.commit();
    return leis;
}

// Must run before the public and active debts, whose creditor and debtor codes point into this
// range of DESFOR rows.
void povoarPessoas(db::Connection& c)
{
    std::vector<Linha> linhas;
    for (int i = 0; i < kPessoas; ++i) {
        // For example, i = 0 gives code 860001 and document 10000000860001 (fourteen digits); i =
        // 1 gives 860002 and 10000860002 (eleven digits).
        const int codigo = kPrimeiraPessoa + i;
        // Eleven digits for a person, fourteen for a company.
        const QString documento = i % 3 == 0 ? QStringLiteral("%1").arg(10000000000000LL + codigo)
                                             : QStringLiteral("%1").arg(10000000000LL + codigo);
        linhas.push_back(
            {db::Value(std::int64_t(codigo)), QStringLiteral("DEVEDOR %1").arg(codigo), documento});
    }
    executar(c, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (?, ?, ?)"), linhas);
}

// Public debts: one in four inscribed in March, the others in earlier years with two balances
// before the exercise. Types 01 (bank, document, law), 02 (creditor, law) and 03 (law).
void povoarDividaPublica(db::Connection& c, const Tamanho& tamanho, std::mt19937& g, int entidades)
{
    // Read first, so each debt can copy its entity's law number and date.
    const std::vector<LeiDaEntidade> leis = leisDasEntidades(c, entidades);
    std::vector<Linha> dividas;
    std::vector<Linha> saldos;
    // Always at least four debts; with 40,000 commitments this gives 200.
    const int quantas = std::max(4, tamanho.empenhos / 200);
    for (int i = 1; i <= quantas; ++i) {
        // Entities take turns: with three entities, debts 1, 2, 3 and 4 go to entities 1, 2, 3 and
        // 1.
        const int entidade = 1 + (i - 1) % entidades;
        const LeiDaEntidade& lei = leis[std::size_t(entidade - 1)];
        // i % 3 makes debt 1 type 02, debt 2 type 03 and debt 3 type 01, so type 01 falls on every
        // multiple of three.
        const int tipo = 1 + (i % 3);
        const QString tipoTexto = QStringLiteral("0%1").arg(tipo);
        // One in four of each entity's debts.
        const bool doMes = (i - 1) / entidades % 4 == 3;
        // Earlier debts fall on the 10th of a month from 2015 to 2018.
        const QDate inscricao = doMes ? diaDeMarco(g) : QDate(2015 + int(g() % 4), 1 + int(g() % 12), 10);
        // Twelve to 59 instalments, so the balance after twelve paid is never negative; each
        // instalment is 100.00 to 5,099.99.
        const std::int64_t parcelas = 12 + std::int64_t(g() % 48);
        const std::int64_t parcela = 10000 + std::int64_t(g() % 500000);
        // The authorised value is twice the contracted one, which equals parcela times parcelas,
        // and the first instalment falls one month after inscription. Only type 01 has a document
        // and bank, only type 02 a creditor, and the law number is written as text.
        dividas.push_back({db::Value(std::int64_t(i)),
                           lei.numero.isNull() ? db::Value() : db::Value(lei.numero.toString()),
                           lei.data.isValid() ? db::Value(lei.data) : db::Value(), tipoTexto,
                           tipo == 1 ? db::Value(QStringLiteral("CT-%1").arg(i)) : db::Value(),
                           QStringLiteral("1"), centavos(parcela * parcelas * 2),
                           centavos(parcela * parcelas), db::Value(parcelas), centavos(parcela),
                           inscricao.addMonths(1), tipo == 1 ? db::Value(QStringLiteral("001")) : db::Value(),
                           tipo == 2 ? db::Value(std::int64_t(kPrimeiraPessoa + i % kPessoas)) : db::Value(),
                           QStringLiteral("0"), db::Value(std::int64_t(entidade)), inscricao});
        // March debts have no earlier balance; each older one gets two, 30 June with six
        // instalments paid and 31 December with twelve paid, reaching zero when it has exactly
        // twelve.
        if (!doMes) {
            saldos.push_back({db::Value(std::int64_t(i)), QDate(2018, 6, 30),
                              centavos(parcela * (parcelas - 6)), db::Value(parcelas - 6)});
            saldos.push_back({db::Value(std::int64_t(i)), QDate(2018, 12, 31),
                              centavos(parcela * (parcelas - 12)), db::Value(parcelas - 12)});
        }
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO VUVAD_DIVIDAPUBLICA (CODIGO, LEI, DTLEI, TIPO, NUMDOCUMENTO, TIPOMOEDA, "
                 "VALORAUTORIZADO, VALORCONTRATADO, QTDPARCELA, VALORPARCELA, DTPRIMEIRAPARCELA, BANCO, "
                 "CODIF, CONTRATOTITULO, EMPRESA, DATAINSC) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             dividas);
    executar(c,
             QStringLiteral(
                 "INSERT INTO VUVAD_DIVIDASALDO (CODDIVIDA, DATAREF, VALOR, QTDPARCELA) VALUES (?, ?, ?, ?)"),
             saldos);
}

// Keys of the debt service's commitments, their payment orders and numbers, apart from every
// other generator's.
constexpr int kPrimeiraChaveDivida = 1100001;
// Liquidations 1 and 2 pay two instalments; 3 annuls part of the second; payments are the
// sub-entries from kSubPagamentoDivida on, their reversals from kSubEstornoDivida on.
constexpr int kSubPagamentoDivida = 100;
constexpr int kSubEstornoDivida = 200;

// The elements of the debt service the movement file follows, with their classification.
struct ElementoDivida {
    // The same element as the fourth part of `catec`; both are written to the commitment.
    const char* elemento;
    const char* catec;
};
// Chosen by k % 4, so element 71 takes half of the debts and 73 and 77 a quarter each.
constexpr ElementoDivida kElementosDivida[] = {
    {"71", "4.6.90.71.01"}, {"71", "4.6.90.71.01"}, {"73", "4.6.90.73.01"}, {"77", "4.6.90.77.01"}};

// The debt service of March: for each public debt a commitment of an element of the debt on the
// first allocation of its entity, two liquidations (one instalment each, with due dates) paid by
// bank; one in five has part of a liquidation annulled, one in seven part of a payment reversed.
void povoarMovimentosDivida(db::Connection& c, std::uint32_t semente)
{
    // It has its own generator from the seed, so the draws of the registers in povoarDividas do
    // not shift these rows.
    std::mt19937 g(semente ^ 0x5E8D1Du);
    // For each debt: its code, entity and instalment, the entity's lowest non-extra allocation,
    // and its lowest open account not starting with 3111; either of the last two may be null.
    const std::vector<Linha> dividas = ler(
        c,
        QStringLiteral("SELECT A.CODIGO, A.EMPRESA, A.VALORPARCELA, "
                       "(SELECT MIN(D.FICHA) FROM DESDIS D WHERE D.EMPRESA = A.EMPRESA AND D.EXTRA = 'N'), "
                       "(SELECT MIN(K.CONTA) FROM DESCON K WHERE K.EMPRESA = A.EMPRESA "
                       "AND K.DATA_ENCERRA IS NULL AND K.BALCO NOT STARTING WITH '3111') "
                       "FROM VUVAD_DIVIDAPUBLICA A ORDER BY A.CODIGO"),
        5);
    // CODIF < 1000 leaves out this file's persons, which start at 860001.
    const std::vector<Linha> credores =
        ler(c,
            QStringLiteral("SELECT FIRST 20 CODIF FROM DESFOR WHERE MATRICULA IS NULL AND INSMF IS NOT NULL "
                           "AND CODIF < 1000 ORDER BY CODIF"),
            1);
    const std::vector<Linha> servidores = ler(
        c, QStringLiteral("SELECT FIRST 5 CODIF FROM DESFOR WHERE MATRICULA IS NOT NULL ORDER BY CODIF"), 1);
    // Without a creditor or an attesting servant nothing of the debt service is written, not even
    // the classification names.
    if (credores.empty() || servidores.empty())
        return;
    std::vector<Linha> empenhos;
    std::vector<Linha> liquidacoes;
    std::vector<Linha> notas;
    std::vector<Linha> pagamentos;
    std::vector<Linha> ordens;
    std::vector<Linha> subordens;
    std::vector<Linha> subentradas;
    int k = 0;
    for (const Linha& d : dividas) {
        // A debt whose entity lacks an allocation or account is skipped before k advances, so
        // keys, orders and the k-based cycles stay consecutive.
        if (d[3].isNull() || d[4].isNull())
            continue;
        // The same key serves as PKEMP and as the commitment number NEMPG.
        const int chave = kPrimeiraChaveDivida + k;
        const ElementoDivida& el = kElementosDivida[std::size_t(k) % std::size(kElementosDivida)];
        const port::Decimal parcela = d[2].toDecimal();
        // Days 1 to 10, which leaves room in March for both liquidations and their due dates.
        const QDate data = QDate(2019, 3, 1 + int(g() % 10));
        const db::Value servidor = servidores[std::size_t(k) % servidores.size()][0];
        // The commitment is worth two instalments, one for each liquidation below. The category
        // parts 4, 6, 90, element, 01 and 01 agree with `el.catec`, and the last column ties it to
        // the debt's code.
        empenhos.push_back({db::Value(std::int64_t(chave)), d[3], db::Value(std::int64_t(chave)),
                            QStringLiteral("GL"), data, parcela + parcela,
                            QStringLiteral("Serviço da dívida pública %1").arg(d[0].toString()),
                            credores[std::size_t(k) % credores.size()][0], QStringLiteral("4"),
                            QStringLiteral("6"), QStringLiteral("90"), QString::fromLatin1(el.elemento),
                            QStringLiteral("01"), QStringLiteral("01"), QString::fromLatin1(el.catec),
                            QStringLiteral("DISPENSA"), QStringLiteral("1"), d[0]});
        for (int l = 1; l <= 2; ++l) {
            // The first liquidation falls 0 to 7 days after the commitment and the second 7 more;
            // at worst day 10 + 14 = 24, so the due date at +5 is at most the 29th, still in
            // March.
            const QDate liquidada = data.addDays(int(g() % 8) + 7 * (l - 1));
            const QDate vencimento = liquidada.addDays(5);
            // Two orders per written debt: k = 0 takes 1100001 and 1100002, k = 1 takes 1100003
            // and 1100004, so they never repeat.
            const int ordem = kPrimeiraChaveDivida + 2 * k + l - 1;
            // For example, key 1100001 and l = 2 give 11000012, padded to twelve digits as
            // 000011000012.
            const QString documento =
                QStringLiteral("%1").arg(std::int64_t(chave) * 10 + l, 12, 10, QChar(u'0'));
            liquidacoes.push_back({db::Value(std::int64_t(chave)), db::Value(std::int64_t(l)), db::Value(),
                                   liquidada, parcela, QStringLiteral("NOTA FISCAL %1").arg(chave),
                                   QStringLiteral("Parcela %1 da dívida %2").arg(l).arg(d[0].toString()),
                                   servidor, liquidada, servidor, vencimento});
            // The access key is the fixed prefix followed by the same key * 10 + l padded to
            // nineteen digits, so each note's key differs.
            notas.push_back(
                {db::Value(std::int64_t(chave)), db::Value(std::int64_t(l)), documento, QStringLiteral("1"),
                 liquidada, parcela, QStringLiteral("NF-E (ICMS)"),
                 QStringLiteral("5119031234567800019555001") +
                     QStringLiteral("%1").arg(std::int64_t(chave) * 10 + l, 19, 10, QChar(u'0'))});
            // Payment sub-entries are 101 and 102, one per liquidation.
            const int sub = kSubPagamentoDivida + l;
            // Each payment pays a whole instalment on its due date with no discount or cheque,
            // from the debt's account and entity; the order number fills both ORDPG and ORDPGSEQ.
            pagamentos.push_back({db::Value(std::int64_t(chave)), db::Value(std::int64_t(sub)),
                                  db::Value(std::int64_t(ordem)), db::Value(std::int64_t(ordem)), vencimento,
                                  parcela, port::Decimal(), db::Value(), d[4], d[1]});
            ordens.push_back(
                {db::Value(std::int64_t(ordem)), parcela, QStringLiteral("S"), db::Value(std::int64_t(ordem)),
                 vencimento,
                 QStringLiteral("Pagamento da parcela %1 da dívida %2").arg(l).arg(d[0].toString())});
            // Ties payment sub-entry 101 or 102 to its own order.
            subordens.push_back({db::Value(std::int64_t(chave)), db::Value(std::int64_t(sub)),
                                 db::Value(std::int64_t(ordem))});
            // Ties the payment sub-entry to liquidation l and to instalment number l of the debt.
            subentradas.push_back({db::Value(std::int64_t(chave)), db::Value(std::int64_t(sub)),
                                   db::Value(std::int64_t(l)), db::Value(std::int64_t(l))});
        }
        // A tenth of the instalment, for example 50.00 for 500.00, used by both partial reversals.
        const port::Decimal decimo = parcela.divided(port::Decimal::fromInt(10), 2);
        // k = 4, 9, 14 and so on: liquidation 3, with NUMSUBA 2, takes away a tenth of the second
        // liquidation on 28 March, with no due date or document.
        if (k % 5 == 4)
            liquidacoes.push_back({db::Value(std::int64_t(chave)), db::Value(std::int64_t(3)),
                                   db::Value(std::int64_t(2)), QDate(2019, 3, 28), -decimo,
                                   QStringLiteral("ANULAÇÃO"), QStringLiteral("Estorno parcial da parcela"),
                                   db::Value(), db::Value(), servidor, db::Value()});
        // k = 3, 10, 17 and so on: sub-entry 201 reverses a tenth of a payment on 29 March, with
        // no order, and is tied to liquidation 1.
        if (k % 7 == 3) {
            const int sub = kSubEstornoDivida + 1;
            pagamentos.push_back({db::Value(std::int64_t(chave)), db::Value(std::int64_t(sub)), db::Value(),
                                  db::Value(), QDate(2019, 3, 29), -decimo, port::Decimal(), db::Value(),
                                  d[4], d[1]});
            subentradas.push_back({db::Value(std::int64_t(chave)), db::Value(std::int64_t(sub)),
                                   db::Value(std::int64_t(1)), db::Value(std::int64_t(1))});
        }
        // Advances only for debts that were written, see the skip above.
        ++k;
    }
    // Names the three classifications of `kElementosDivida` for the commitments written just
    // below.
    executar(c, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?)"),
             {{QStringLiteral("4.6.90.71.01"), QStringLiteral("PRINCIPAL DA DÍVIDA CONTRATUAL RESGATADO")},
              {QStringLiteral("4.6.90.73.01"), QStringLiteral("CORREÇÃO MONETÁRIA DA DÍVIDA CONTRATUAL")},
              {QStringLiteral("4.6.90.77.01"), QStringLiteral("PRINCIPAL CORRIGIDO DA DÍVIDA CONTRATUAL")}});
    executar(
        c,
        QStringLiteral(
            "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, PRODU, CODIF, CATEGORIA, "
            "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, SUBDESDOBRO, CATEC, LICIT, ASSIST_TIPO, VUVAD_DIVIDA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        empenhos);
    executar(c,
             QStringLiteral("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DOC, PRODU, "
                            "CODIF_RESPATESTO, DTATESTO, CODIF_LOGIN, VENCI) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             liquidacoes);
    executar(c,
             QStringLiteral("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR, MODELO_NF, "
                            "NFE_CHAVE_ACESSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             notas);
    executar(
        c,
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NUMSUB, ORDPG, ORDPGSEQ, DTLAN, VALOR, DESCO, "
                       "CHEQN, CONTA, EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        pagamentos);
    executar(
        c,
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, VALOR, COMP, ORDPGSEQ, DTPAG, PRODU) VALUES (?, ?, ?, ?, "
                       "?, ?)"),
        ordens);
    executar(c, QStringLiteral("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (?, ?, ?)"), subordens);
    executar(c,
             QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, PARCELA_DIVIDA) VALUES (?, ?, ?, ?)"),
             subentradas);
}

// Active debt of one kind: `inscricoes` registered in March 2019 and a tenth of that in earlier
// years, an execution for one in ten of March's and `baixas` write-offs of March.
void povoarDividaAtiva(db::Connection& c, std::mt19937& g, int entidades, bool tributaria, int inscricoes,
                       int baixas)
{
    std::vector<Linha> linhas;
    // Older inscriptions get codes after March's, so for example 25,000 of the month leave 2,500
    // older ones with codes 25,001 to 27,500.
    const int antigas = inscricoes / 10;
    for (int i = 1; i <= inscricoes + antigas; ++i) {
        const bool doMes = i <= inscricoes;
        // Older inscriptions are registered on the 5th of a month from 2016 to 2018.
        const QDate cadastro = doMes ? diaDeMarco(g) : QDate(2016 + int(g() % 3), 1 + int(g() % 12), 5);
        // Inscription falls zero to 59 days before registration, and the reference year is the one
        // before the inscription.
        const QDate inscricao = cadastro.addDays(-int(g() % 60));
        const QString receita = QString::fromLatin1(kReceitas[g() % std::size(kReceitas)]);
        // Room for the optional columns first, so adding them never moves the row.
        Linha l;
        l.reserve(10);
        // The eight columns both kinds share; the entity cycles as 1 + i % entidades.
        l.insert(l.end(), {db::Value(std::int64_t(i)), inscricao, QString::number(inscricao.year() - 1),
                           receita, centavos(1000 + std::int64_t(g() % 1000000)),
                           db::Value(std::int64_t(1 + i % entidades)), QStringLiteral("00"), cadastro});
        // Tax rows end with TIPO 1 to 3 (nine values), non-tax rows with a debtor and a
        // description (ten values), matching the INSERT chosen below.
        if (tributaria)
            l.emplace_back(QString::number(1 + int(g() % 3)));
        else {
            l.emplace_back(db::Value(std::int64_t(kPrimeiraPessoa + i % kPessoas)));
            l.emplace_back(QStringLiteral("Débito não tributário %1").arg(i));
        }
        linhas.push_back(std::move(l));
    }
    executar(
        c,
        tributaria
            ? QStringLiteral("INSERT INTO VUVAD_INSCDIVTRIB (CODIGO, DATAINSCRICAO, ANOREF, CODRE, VALOR, "
                             "EMPRESA, TIPO_OPERACAO, DATACADASTRO, TIPO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            : QStringLiteral("INSERT INTO VUVAD_INSCDIVNTRIB (CODIGO, DATAINSCRICAO, ANOREF, CODRE, VALOR, "
                             "EMPRESA, TIPO_OPERACAO, DATACADASTRO, CODIF, DESCRICAO) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        linhas);

    linhas.clear();
    // One execution per ten March inscriptions; at the smallest size of five, 5 / 10 is zero and
    // none are written.
    for (int i = 1; i <= inscricoes / 10; ++i) {
        // Points only at March inscriptions, 1 to `inscricoes`, and may repeat one. Callers pass
        // at least five, so the modulus is never zero.
        const int inscricao = 1 + int(g() % std::uint32_t(inscricoes));
        Linha l;
        l.reserve(7);
        l.insert(l.end(), {db::Value(std::int64_t(i)), db::Value(std::int64_t(inscricao)),
                           QStringLiteral("P-%1").arg(i), diaDeMarco(g), QString::number(1 + int(g() % 2)),
                           centavos(100 + std::int64_t(g() % 100000))});
        // Only the tax execution has a CODIF column, so only it gets a debtor.
        if (tributaria)
            l.emplace_back(db::Value(std::int64_t(kPrimeiraPessoa + i % kPessoas)));
        linhas.push_back(std::move(l));
    }
    executar(c,
             tributaria
                 ? QStringLiteral("INSERT INTO VUVAD_EXECDIVTRIB (CODIGO, CODINSC, NUMPROTOC, DATAEXEC, "
                                  "SITUACAO, VALOREXEC, CODIF) VALUES (?, ?, ?, ?, ?, ?, ?)")
                 : QStringLiteral("INSERT INTO VUVAD_EXECDIVNTRIB (CODIGO, CODINSC, NUMPROTOC, DATAEXEC, "
                                  "SITUACAO, VALOREXEC) VALUES (?, ?, ?, ?, ?, ?)"),
             linhas);

    // Write-offs: modality 4 (payment, with charges), 1 (remission by law) and 7 (cancelled).
    linhas.clear();
    // Modality 4 appears twice, so about half of the write-offs are payments.
    static constexpr const char* kModalidades[] = {"4", "4", "1", "7"};
    for (int i = 1; i <= baixas; ++i) {
        const QString modalidade = QString::fromLatin1(kModalidades[g() % std::size(kModalidades)]);
        // Only remissions carry law 12 of 2019; payments have no reason text, while remissions and
        // cancellations do.
        const bool comLei = modalidade == u"1";
        linhas.push_back({db::Value(std::int64_t(i)), modalidade, diaDeMarco(g),
                          centavos(100 + std::int64_t(g() % 100000)), centavos(std::int64_t(g() % 1000)),
                          modalidade == u"4" ? db::Value() : db::Value(QStringLiteral("Baixa %1").arg(i)),
                          comLei ? db::Value(std::int64_t(12)) : db::Value(),
                          comLei ? db::Value(QStringLiteral("2019")) : db::Value(),
                          db::Value(std::int64_t(1 + int(g() % std::uint32_t(inscricoes))))});
    }
    // Both kinds share the columns, so only the table name is filled in through %1.
    executar(c,
             QStringLiteral("INSERT INTO %1 (CODIGO, MODALIDADE, DTBAIXA, VLRPRINCIPAL, VLRENCARGOS, MOTIVO, "
                            "LEI_NUMERO, ANOLEI, CODINSC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(tributaria ? QStringLiteral("VUVAD_BXDIVTRIB") : QStringLiteral("VUVAD_BXDIVNTRIB")),
             linhas);
}

// Two documents of each month of the monthly load (the first published in the official
// gazette), the planning load's and the legislative decree of each entity.
void povoarDocumentos(db::Connection& c, int entidades)
{
    std::vector<Linha> linhas;
    int codigo = 0;
    // Codes 1 to 24 go to the monthly documents, two per month, and 25 to the planning document.
    for (int mes = 1; mes <= 12; ++mes) {
        for (int k = 1; k <= 2; ++k) {
            ++codigo;
            const bool publicado = k == 1;
            // Only the first of each month has publication data, dated the 10th of its month, with
            // diary number 1000 + month; since k is 1 whenever published, the page is always 3.
            linhas.push_back(
                {db::Value(std::int64_t(codigo)), QStringLiteral("DOC-%1-%2/2019").arg(mes).arg(k),
                 QStringLiteral("2019"), db::Value(std::int64_t(mes)), db::Value(std::int64_t(101)),
                 QStringLiteral("DOC_%1_%2.PDF").arg(mes).arg(k), QStringLiteral("CARGA MENSAL"),
                 publicado ? db::Value(std::int64_t(1)) : db::Value(),
                 publicado ? db::Value(QStringLiteral("Diário Oficial de Contas")) : db::Value(),
                 publicado ? db::Value(QStringLiteral("%1/%2/2019").arg(10).arg(mes, 2, 10, QChar(u'0')))
                           : db::Value(),
                 publicado ? db::Value(std::int64_t(1)) : db::Value(),
                 publicado ? db::Value(QString::number(1000 + mes)) : db::Value(),
                 publicado ? db::Value(std::int64_t(k + 2)) : db::Value()});
        }
    }
    ++codigo;
    // Month 0 and type 105 set it apart from the monthly ones, with no publication.
    linhas.push_back({db::Value(std::int64_t(codigo)), QStringLiteral("PLANO-2019"), QStringLiteral("2019"),
                      db::Value(std::int64_t(0)), db::Value(std::int64_t(105)), QStringLiteral("PLANO.PDF"),
                      QStringLiteral("PEÇAS DE PLANEJAMENTO"), db::Value(), db::Value(), db::Value(),
                      db::Value(), db::Value(), db::Value()});
    executar(c,
             QStringLiteral(
                 "INSERT INTO VUVAD_DOCDIVERSOS (CODIGO, DD_NUMERO, DD_EXERCICIO, DD_MESCOMPETENCIA, "
                 "TDD_CODIGO, DD_NOMEARQPDF, TIPO, LCPUBL_CODIGO, DDP_LOCALPUBLICACAO, DDP_DATAPUBLICACAO, "
                 "DDP_TIPOPUBLICACAO, DDP_NUMDIARIO, DDP_PAGINA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?)"),
             linhas);
    linhas.clear();
    // One decree per entity, all on the same date and year.
    for (int e = 1; e <= entidades; ++e)
        linhas.push_back({db::Value(std::int64_t(e)), QDate(2018, 11, 20), QStringLiteral("2017"),
                          db::Value(std::int64_t(1)), db::Value(std::int64_t(1))});
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_DECRETO_LEGISLATIVO (ENTIDADE, DATA, ANO, COD_DECISAO, "
                            "COD_JULGAMENTO) VALUES (?, ?, ?, ?, ?)"),
             linhas);
}

} // namespace

// Lists the ten registers filled by the public-debt, active-debt and document writers; the persons
// and the debt service's commitments are not among them.
QStringList tabelasDividas()
{
    return {"VUVAD_DIVIDAPUBLICA", "VUVAD_DIVIDASALDO",        "VUVAD_INSCDIVTRIB", "VUVAD_INSCDIVNTRIB",
            "VUVAD_EXECDIVTRIB",   "VUVAD_EXECDIVNTRIB",       "VUVAD_BXDIVTRIB",   "VUVAD_BXDIVNTRIB",
            "VUVAD_DOCDIVERSOS",   "VUVAD_DECRETO_LEGISLATIVO"};
}

// Persons come first, since the debts point at them, and the public debts come before their
// service, which reads VUVAD_DIVIDAPUBLICA. The public and active debts share `g`, so their draws
// depend on this order.
void povoarDividas(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    std::mt19937 g(semente ^ 0xD1B1DAu);
    const int entidades = std::max(tamanho.entidades, 1);
    povoarPessoas(c);
    povoarDividaPublica(c, tamanho, g, entidades);
    povoarMovimentosDivida(c, semente);
    // 50,000 inscriptions and 20,000 write-offs of March at scale 10 (40,000 commitments).
    const int inscricoes = std::max(10, tamanho.empenhos * 5 / 4);
    // At least four write-offs, also split between the two kinds with the remainder going to tax.
    const int baixas = std::max(4, tamanho.empenhos / 2);
    povoarDividaAtiva(c, g, entidades, false, inscricoes / 2, baixas / 2);
    povoarDividaAtiva(c, g, entidades, true, inscricoes - inscricoes / 2, baixas - baixas / 2);
    povoarDocumentos(c, entidades);
}

} // namespace sintetico
