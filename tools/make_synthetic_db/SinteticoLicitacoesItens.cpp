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

} // namespace

void povoarLicitacoesItens(db::Connection& c, std::uint32_t semente)
{
    // The processes of the bidding register with their items (one session each).
    const std::vector<Linha> itens = ler(
        c,
        QStringLiteral("SELECT F.NUMLIC, F.ITEM FROM CADPROLIC F JOIN CADLIC_SESSAO S ON S.NUMLIC = F.NUMLIC "
                       "AND S.SESSAO = 1 ORDER BY F.NUMLIC, F.ITEM"),
        2);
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
    QString anterior;
    int certidao = kCertidaoBase;
    int n = 0;
    for (const Linha& item : itens) {
        const QString numlic = item[0].toString();
        status.push_back({numlic, db::Value(1), item[1], item[1], QStringLiteral("A")});
        if (numlic == anterior)
            continue;
        anterior = numlic;
        ++n;
        for (int k = 0; k < 2; ++k) {
            const db::Value codif =
                fornecedores[std::size_t(n * 2 + k + int(semente % 7)) % fornecedores.size()][0];
            if (k == 1 && codif.toString() == participantes.back()[2].toString())
                continue;
            ++certidao;
            participantes.push_back({numlic, db::Value(1), codif});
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
}

QStringList tabelasLicitacoesItens()
{
    return {QStringLiteral("CADPRO_STATUS"), QStringLiteral("PROLICS"), QStringLiteral("DESFORCRC_LIC")};
}

} // namespace sintetico
