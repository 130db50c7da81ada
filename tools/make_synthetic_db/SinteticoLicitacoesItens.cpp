/*
 * Fills the bidding tables of a synthetic municipality in two stages. povoarLicitacoesItens reads
 * the items of processes that have a first session, writes one accepted status row per item, and
 * enrols up to two suppliers per process, each with a registration certificate. It then passes the
 * supplier list it read to povoarLances. povoarLances builds new processes with lots, proposals,
 * final prices and awards, numbered from their own key bases. Each stage gathers its rows in
 * vectors first and then writes them with one batch insert per table.
 */
#include <QDate>
#include <QString>
#include <QStringList>

#include "MunicipioSintetico.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// Keys of these rows stand apart from the rest of the municipality's.
constexpr int kCertidaoBase = 960000;
// Process k gets key kProcessoBase + 1 + k, so the first process is 960001 and its NUMLIC is
// "L960001".
constexpr int kProcessoBase = 960000;
// Process k's document uses kDocumentoBase + k for its code, its id and its number alike.
constexpr int kDocumentoBase = 9600000;
// The processes with bids are sent on this day (the benchmark's date).
const QDate kEnvioLances(2019, 12, 20);
// Forty items in lots of ten give four lots to each globally judged process.
constexpr int kItensPorProcesso = 40;
constexpr int kLicitantes = 8;
constexpr int kItensPorLote = 10;

// Builds a two-place decimal from an integer count of hundredths, so centavos(1007) is 10.07.
port::Decimal centavos(std::int64_t n)
{
    return port::Decimal::fromUnscaled(n, 2);
}

// Processes of 40 items and 8 bidders sent on 20/12, judged by item (three in four) or
// globally by lots of 10 items, all awarded and homologated, every other one by item with a
// price record. Each bidder quotes every item; one wins each item (or lot), the others are
// qualified losers with higher prices. The first process is judged by item, so the run's lot
// answer is the by-item one. Their published situation is the opening notice's, the one
// their lots are written in.
void povoarLances(db::Connection& c, const Tamanho& t, std::uint32_t semente,
                  const std::vector<Linha>& fornecedores)
{
    // Products are cycled by (k + item) modulo their count, so any catalogue that is not empty
    // will do.
    const std::vector<Linha> produtos =
        ler(c, QStringLiteral("SELECT FIRST 50 CADPRO FROM CADEST ORDER BY CADPRO"), 1);
    // The document of every process is tied to this one RTF model with situation '1'.
    const std::vector<Linha> modelo = ler(
        c, QStringLiteral("SELECT FIRST 1 CODIGO FROM MODELO_RTF WHERE SITUACAOTCE = '1' ORDER BY CODIGO"),
        1);
    // Returns before writing anything when there are no products, no model or fewer than eight
    // suppliers.
    if (produtos.empty() || fornecedores.size() < std::size_t(kLicitantes) || modelo.empty())
        return;
    std::vector<Linha> processos, precos, lotes, sessoes, documentos, itens, detalhes, status, presentes,
        participantes, propostas, finais, adjudicados;
    // The kinds repeat every four processes: k = 0 is by item with a price record, 1 is by item, 2
    // is by item with a price record, and 3 is global.
    for (int k = 0; k < t.processosLances; ++k) {
        const int chave = kProcessoBase + 1 + k;
        const QString numlic = QStringLiteral("L%1").arg(chave);
        const bool global = k % 4 == 3;
        const bool registro = !global && k % 2 == 0;
        // The fields follow the CADLIC insert's column order. The price-record control is the key
        // padded to eleven digits, e.g. 00000960001/2019, and it stays null when there is no price
        // record. Opening dates fall on 2 to 11 December.
        processos.push_back(
            {numlic, db::Value(1), QStringLiteral("%1/19").arg(chave), QStringLiteral("PREGAO"),
             QStringLiteral("12"), QDate(2019, 12, 2 + k % 10), kEnvioLances,
             global ? QStringLiteral("Menor Preco Global") : QStringLiteral("Menor Preco por Item"),
             db::Value(3), QStringLiteral("$"), QDate(2019, 12, 18), QDate(2019, 12, 12), db::Value(1),
             QStringLiteral("S"), registro ? QStringLiteral("S") : QStringLiteral("N"),
             registro ? db::Value(QStringLiteral("%1/2019").arg(chave, 11, 10, QChar(u'0'))) : db::Value(),
             QDate(2019, 12, 19), db::Value(3)});
        // A price record runs for one year, to 18/12/2020.
        if (registro)
            precos.push_back({numlic, QDate(2020, 12, 18)});
        sessoes.push_back({numlic, db::Value(1), QDate(2019, 12, 12)});
        documentos.push_back({db::Value(kDocumentoBase + k), db::Value(kDocumentoBase + k),
                              db::Value(kDocumentoBase + k), modelo[0][0], numlic, numlic,
                              QDate(2019, 12, 18), QStringLiteral("PDF")});
        // Bidder b of process k is supplier (3k + 17b + semente % 5) modulo the count. With seed
        // 0, bidder 1 of process 0 is therefore the eighteenth supplier. The same codes are reused
        // for every item's proposals.
        std::vector<db::Value> licitantes;
        for (int b = 0; b < kLicitantes; ++b) {
            const db::Value codif =
                fornecedores[std::size_t(k * 3 + b * 17 + int(semente % 5)) % fornecedores.size()][0];
            licitantes.push_back(codif);
            presentes.push_back({numlic, db::Value(1), codif, QStringLiteral("A"), QStringLiteral("S")});
            participantes.push_back({numlic, codif});
        }
        // Lot rows exist only for global processes, numbered 1 to 4.
        for (int lote = 1; global && lote <= kItensPorProcesso / kItensPorLote; ++lote)
            lotes.push_back({numlic, QString::number(lote), QStringLiteral("Lote %1").arg(lote)});
        for (int item = 1; item <= kItensPorProcesso; ++item) {
            const db::Value produto = produtos[std::size_t(k + item) % produtos.size()][0];
            // Items 1 to 10 fall in lot 1, items 11 to 20 in lot 2, and so on. By-item processes
            // leave the lot null.
            const int lote = 1 + (item - 1) / kItensPorLote;
            const db::Value numeroLote = global ? db::Value(QString::number(lote)) : db::Value();
            // The quantity cycles from 1 to 20 with k + item.
            const std::int64_t quantidade = 1 + (k + item) % 20;
            itens.push_back({numlic, db::Value(item), db::Value(item), produto, numeroLote,
                             port::Decimal::fromUnscaled(quantidade, 0), centavos(1000 + item * 7)});
            detalhes.push_back({numlic, produto, db::Value(item), db::Value(item)});
            status.push_back(
                {numlic, db::Value(1), db::Value(item), db::Value(item), numeroLote, QStringLiteral("A")});
            // The winner rotates. By item it is item % 8, so item 8 goes to bidder 0. Globally it
            // is lot % 8, so all ten items of a lot share one winner.
            const int vencedor = (global ? lote : item) % kLicitantes;
            for (int b = 0; b < kLicitantes; ++b) {
                const bool venceu = b == vencedor;
                // The winner's unit price is the lowest; the first proposals a tenth higher.
                const port::Decimal unitario =
                    centavos(900 + item * 7 + ((b - vencedor + kLicitantes) % kLicitantes) * 25);
                const port::Decimal valor = unitario * port::Decimal::fromUnscaled(quantidade, 0);
                // The total is multiplied by 1.1 and brought back to two places, then stored as
                // VATO1 for every bidder.
                const port::Decimal original = (valor * port::Decimal::fromUnscaled(11, 1)).rescaled(2);
                propostas.push_back({numlic, db::Value(1), licitantes[std::size_t(b)], db::Value(item),
                                     db::Value(item), numeroLote, port::Decimal::fromUnscaled(quantidade, 0),
                                     centavos(0)});
                // Every bidder gets a final price row, and only the winner's row carries SUBEM 1.
                finais.push_back({numlic, db::Value(1), licitantes[std::size_t(b)], db::Value(item), valor,
                                  centavos(0), db::Value(venceu ? 1 : 0)});
                // Status 'C', the awarded quantity and the unit price are set for the winner only;
                // for losers they stay null.
                adjudicados.push_back(
                    {numlic, produto, db::Value(item), db::Value(item), licitantes[std::size_t(b)],
                     db::Value(1), db::Value(venceu ? 1 : 0),
                     venceu ? db::Value(QStringLiteral("C")) : db::Value(),
                     venceu ? db::Value(port::Decimal::fromUnscaled(quantidade, 0)) : db::Value(),
                     venceu ? db::Value(unitario) : db::Value(), original});
            }
        }
    }
    // CADLIC is written first, ahead of the price records, lots, sessions, documents and items
    // that name its NUMLIC.
    executar(
        c,
        QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, ESPECIETCE, DATAE, DTENVIO_TCE, "
                       "DISCR7, COMP, TLANCE, DTHOM, DTENV, MICROEMPRESA, LIBERACOMPRA, REGISTROPRECO, "
                       "CONTROLE_ATA_RP, DTENC, QTDEMAXADESOES) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        processos);
    executar(c, QStringLiteral("INSERT INTO REGPRECO (NUMLIC, DTPRAZO) VALUES (?, ?)"), precos);
    executar(c, QStringLiteral("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (?, ?, ?)"), lotes);
    executar(c, QStringLiteral("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO, DTREAL) VALUES (?, ?, ?)"),
             sessoes);
    executar(
        c,
        QStringLiteral("INSERT INTO DOCUMENTOS_RTF (CODIGO, ID_DOC, NUMERO, TIPO, NUMLIC, CHAVE, DATADOC, "
                       "TPARQDIGITAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        documentos);
    executar(c,
             QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEM_AG, CADPRO, LOTELIC, QUAN1, VAMED1) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             itens);
    executar(c,
             QStringLiteral(
                 "INSERT INTO CADPROLIC_DETALHE (NUMLIC, CADPRO, ITEM, ITEM_CADPROLIC) VALUES (?, ?, ?, ?)"),
             detalhes);
    executar(c,
             QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEM, ITEMP, LOTELIC, ACEITO) VALUES "
                            "(?, ?, ?, ?, ?, ?)"),
             status);
    executar(c,
             QStringLiteral(
                 "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, HABILITADO) VALUES (?, ?, ?, ?, ?)"),
             presentes);
    executar(c, QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (?, ?)"), participantes);
    executar(c,
             QStringLiteral(
                 "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC, QUAN1, PERC) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             propostas);
    executar(
        c,
        QStringLiteral("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, VATOF, PERCF, SUBEM) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        finais);
    executar(c,
             QStringLiteral(
                 "INSERT INTO CADPRO (NUMLIC, CADPRO, ITEM, ITEMP, CODIF, SESSAO, SUBEM, STATUS, QTDADT, "
                 "VAUNADT, VATO1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             adjudicados);
}

} // namespace

// Only items of processes with a session 1 are read. When no supplier qualifies, nothing is
// written here, and povoarLances is not called either.
void povoarLicitacoesItens(db::Connection& c, const Tamanho& tamanho, std::uint32_t semente)
{
    // The processes of the bidding register with their items (one session each).
    const std::vector<Linha> itens = ler(
        c,
        QStringLiteral("SELECT F.NUMLIC, F.ITEM FROM CADPROLIC F JOIN CADLIC_SESSAO S ON S.NUMLIC = F.NUMLIC "
                       "AND S.SESSAO = 1 ORDER BY F.NUMLIC, F.ITEM"),
        2);
    // Reads up to 200 suppliers that have INSMF set and a code of at least 100000.
    const std::vector<Linha> fornecedores = ler(
        c,
        QStringLiteral(
            "SELECT FIRST 200 CODIF FROM DESFOR WHERE INSMF IS NOT NULL AND CODIF >= 100000 ORDER BY CODIF"),
        1);
    if (fornecedores.empty())
        return;

    // Each item's status in the session (numbered as the item); two suppliers take part in
    // each process, each with a registration certificate of its own.
    std::vector<Linha> status, participantes, certidoes, apresentadas;
    // Because the rows are ordered by NUMLIC, a change from anterior marks the first item of a new
    // process. n counts those processes from 1.
    QString anterior;
    int certidao = kCertidaoBase;
    int n = 0;
    for (const Linha& item : itens) {
        const QString numlic = item[0].toString();
        // A status row is written for every item before the new-process check, so items of an
        // already-seen process still get one.
        status.push_back({numlic, db::Value(1), item[1], item[1], QStringLiteral("A")});
        if (numlic == anterior)
            continue;
        anterior = numlic;
        ++n;
        // Slot k takes supplier (2n + k + semente % 7) modulo the count. With a single supplier,
        // both slots pick the same code.
        for (int k = 0; k < 2; ++k) {
            const db::Value codif =
                fornecedores[std::size_t(n * 2 + k + int(semente % 7)) % fornecedores.size()][0];
            // At k == 1, back() is the supplier just enrolled for this process, so a repeated code
            // is skipped and gets no second certificate.
            if (k == 1 && codif.toString() == participantes.back()[2].toString())
                continue;
            ++certidao;
            participantes.push_back({numlic, db::Value(1), codif});
            // Certificate numbers start at 960001. The document number is thirteen times the
            // certificate number, and the type is "0" followed by 1 + certidao % 3. For example,
            // 960001 gives 12480013 and type "02". Issue dates fall on 1 to 28 January.
            certidoes.push_back({db::Value(certidao), codif, QString::number(certidao * 13L),
                                 QStringLiteral("0%1").arg(1 + certidao % 3), QDate(2019, 1, 1 + n % 28),
                                 QDate(2019, 12, 31)});
            apresentadas.push_back({numlic, db::Value(1), codif, db::Value(certidao)});
        }
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEM, ITEMP, ACEITO) VALUES (?, ?, ?, ?, ?)"),
             status);
    executar(c, QStringLiteral("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (?, ?, ?)"),
             participantes);
    executar(
        c,
        QStringLiteral("INSERT INTO DESFORCRC (CODIGO, CODIF, DOCNUMCRC, TIPOCERT_TCE, DATAEMICRC, DATAFIM) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        certidoes);
    executar(c,
             QStringLiteral("INSERT INTO DESFORCRC_LIC (NUMLIC, SESSAO, CODIF, CODCRC) VALUES (?, ?, ?, ?)"),
             apresentadas);
    // The items were read before this call, so the bid processes it creates get none of the status
    // or certificate rows above.
    povoarLances(c, tamanho, semente, fornecedores);
}

// Returns six table names in a fixed order.
QStringList tabelasLicitacoesItens()
{
    return {QStringLiteral("CADPRO_STATUS"),   QStringLiteral("PROLICS"),
            QStringLiteral("DESFORCRC_LIC"),   QStringLiteral("CADPRO_FINAL"),
            QStringLiteral("CADPRO_PROPOSTA"), QStringLiteral("REGPRECO")};
}

} // namespace sintetico
