/*
 * Fills the synthetic municipality's bidding processes. It reads the six-digit contract processes,
 * the allocations, the first 50 products and up to 200 suppliers, then builds every row in memory
 * and writes each table with one batched call. Commissions and budget sheets are keyed by a base
 * plus the entity number, so each process row recomputes that key instead of looking it up.
 * tabelasLicitacoes names nine of the tables it fills.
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
constexpr int kModeloBase = 890;
constexpr int kDocumentoBase = 8900000;
// Entity 3 gets key 8903 both as commission and as budget sheet; they sit in different tables.
constexpr int kComissaoBase = 8900;
constexpr int kOrcamentoBase = 8900;
// Members of the commissions: persons of their own.
constexpr int kPessoaBase = 890000;
// Half the processes are sent on this day (the benchmark's date), the others 20 days after
// their opening.
const QDate kEnvio(2019, 12, 16);

// Pads with leading zeros only: digitos(3, 3) gives "003", and a number wider than largura comes
// back whole.
QString digitos(long long n, int largura)
{
    return QString::number(n).rightJustified(largura, u'0');
}

// A small copy of a published notice.
QByteArray copia(int numero)
{
    // Pads with letters that cycle by position until the body reaches 2048 bytes, then appends the
    // trailer, so every copy is 2055 bytes and the same number always yields the same bytes.
    QByteArray b("%PDF-1.4\n% edital ");
    b += QByteArray::number(numero);
    while (b.size() < 2048)
        b += char('a' + (numero + b.size()) % 26);
    b += "\n%%EOF\n";
    return b;
}

} // namespace

// The seed reaches only the members' CPF digits, so every other value depends on the rows read and
// their order.
void povoarLicitacoes(db::Connection& c, std::uint32_t semente)
{
    // The processes of the contracts (six-digit keys), their entity and number ("000021/18").
    const std::vector<Linha> processos =
        ler(c,
            QStringLiteral(
                "SELECT NUMLIC, EMPRESA, PROCLIC FROM CADLIC WHERE CHAR_LENGTH(NUMLIC) = 6 ORDER BY NUMLIC"),
            3);
    // Ordered by FICHA, so each entity's budget sheet below takes its three lowest-numbered
    // allocations.
    const std::vector<Linha> fichas =
        ler(c, QStringLiteral("SELECT FICHA, EMPRESA FROM DESDIS ORDER BY FICHA"), 2);
    const std::vector<Linha> produtos =
        ler(c, QStringLiteral("SELECT FIRST 50 CADPRO FROM CADEST ORDER BY CADPRO"), 1);
    const std::vector<Linha> fornecedores = ler(
        c,
        QStringLiteral(
            "SELECT FIRST 200 CODIF FROM DESFOR WHERE INSMF IS NOT NULL AND CODIF >= 100000 ORDER BY CODIF"),
        1);

    // Models 891 to 893, referenced later as kModeloBase plus 1, 2 or 3; the invitation letter's
    // SITUACAOTCE is null.
    executar(
        c,
        QStringLiteral("INSERT INTO MODELO_RTF (CODIGO, NOME, CODIGO_TCE, SITUACAOTCE) VALUES (?, ?, ?, ?)"),
        {{db::Value(kModeloBase + 1), QStringLiteral("Edital"), QStringLiteral("7"), QStringLiteral("1")},
         {db::Value(kModeloBase + 2), QStringLiteral("Adjudicação e Homologação"), QStringLiteral("12"),
          QStringLiteral("6")},
         {db::Value(kModeloBase + 3), QStringLiteral("Carta Convite"), QStringLiteral("6"), db::Value()}});

    // One commission per entity, of this year's ordinance, with three members.
    std::vector<Linha> comissoes, membros;
    // Entities are distinct and sorted as strings, so "10" comes before "2"; this order decides
    // which person numbers each commission gets.
    QStringList entidades;
    for (const Linha& p : processos)
        if (!entidades.contains(p[1].toString()))
            entidades.append(p[1].toString());
    entidades.sort();
    int pessoa = kPessoaBase;
    for (const QString& entidade : entidades) {
        // For entity "2": commission 8902, ordinance "002/2019", dated 4 January (2 + 2 % 20).
        const int codigo = kComissaoBase + entidade.toInt();
        comissoes.push_back({db::Value(codigo), QStringLiteral("%1/2019").arg(digitos(entidade.toInt(), 3)),
                             QDate(2019, 1, 2 + entidade.toInt() % 20)});
        for (const char* cargo : {"PRESIDENTE", "SECRETÁRIA", "MEMBRO"}) {
            ++pessoa;
            // Persons run on from 890001, three per entity. With person 890001 and seed 0, the CPF
            // is 10000000000 + 6230007 = "10006230007".
            membros.push_back({db::Value(codigo), db::Value(pessoa), QStringLiteral("Membro %1").arg(pessoa),
                               digitos(10000000000LL + pessoa * 7LL + semente % 97, 11),
                               QString::fromUtf8(cargo)});
        }
    }
    executar(c, QStringLiteral("INSERT INTO COMISSAO (CODCOMISS, PORTARIA, DATA) VALUES (?, ?, ?)"),
             comissoes);
    executar(
        c, QStringLiteral("INSERT INTO MEMBROS (CODCOMISS, CODIGO, NOME, CPF, CARGO) VALUES (?, ?, ?, ?, ?)"),
        membros);

    // Each entity's budget sheet, over the entity's first allocations.
    std::vector<Linha> orcamentos, itensOrcamento;
    for (const QString& entidade : entidades) {
        const int id = kOrcamentoBase + entidade.toInt();
        orcamentos.push_back(
            {db::Value(id), QStringLiteral("S%1").arg(entidade), db::Value(entidade.toInt())});
        int item = 0;
        // The loop scans every allocation but adds nothing after the third match, numbering items
        // 1 to 3.
        for (const Linha& f : fichas) {
            if (f[1].toString() != entidade || item == 3)
                continue;
            ++item;
            itensOrcamento.push_back({db::Value(id), db::Value(item), f[0], QStringLiteral("00")});
        }
    }
    executar(c, QStringLiteral("INSERT INTO CADORC (ID_CADORC, NUMORC, EMPRESA) VALUES (?, ?, ?)"),
             orcamentos);
    executar(c,
             QStringLiteral("INSERT INTO ICADORC_FIC (ID_CADORC, ITEM, FICHA, DESDOBRO) VALUES (?, ?, ?, ?)"),
             itensOrcamento);

    std::vector<Linha> datas, licitcomiss, sessoes, documentos, publicacoes, ligacoes, itens, detalhes,
        participantes;
    int documento = kDocumentoBase;
    for (std::size_t i = 0; i < processos.size(); ++i) {
        const QString numlic = processos[i][0].toString();
        const int entidade = int(processos[i][1].toInt());
        const int n = int(i);
        // Opened in the year of its number, as the files cite it.
        const QDate abertura(2000 + processos[i][2].toString().mid(7, 2).toInt(), 1 + n % 11, 1 + n % 20);
        // Even indexes are sent on kEnvio, odd ones 20 days after opening.
        const QDate envio = n % 2 == 0 ? kEnvio : abertura.addDays(20);
        // The order matches the UPDATE's placeholders, NUMLIC last for the WHERE. VALOR1 is (1000
        // + n * 37 % 90000) reais, e.g. n = 2 gives 1074.00.
        datas.push_back({abertura, envio, abertura.addDays(10), abertura.addDays(15), abertura.addDays(18),
                         port::Decimal::fromUnscaled(std::int64_t(1000 + n * 37 % 90000) * 100, 2),
                         QStringLiteral("Aquisição de materiais, processo %1").arg(numlic), numlic});
        licitcomiss.push_back({numlic, db::Value(kComissaoBase + entidade)});
        sessoes.push_back({numlic, db::Value(1), abertura.addDays(10)});
        // The opening notice, published on the opening day; two of three processes are
        // adjudicated, published three days later.
        const auto publicar = [&](int modelo, const QDate& data, int publicacao) {
            ++documento;
            documentos.push_back({db::Value(documento), db::Value(documento), db::Value(documento),
                                  db::Value(kModeloBase + modelo), numlic, numlic, data,
                                  QStringLiteral("PDF"), db::Value(copia(documento)), db::Value()});
            publicacoes.push_back(
                {numlic, db::Value(publicacao), data, QStringLiteral("Diário Oficial de Contas do TCE-MT")});
            ligacoes.push_back({db::Value(documento), db::Value(documento), db::Value(publicacao)});
        };
        publicar(1, abertura, 1);
        // Skips n = 0, 3, 6 and so on. The adjudication date equals DTADJ (opening + 18).
        if (n % 3 != 0)
            publicar(2, abertura.addDays(18), 2);
        // Invitation letters of the prefeitura's processes to some suppliers, who take part in
        // the process (the letters are exported for the installation's entity only).
        if (n % 4 == 0 && entidade == 1 && !fornecedores.empty()) {
            // Each qualifying process advances one supplier, wrapping round the list.
            const db::Value codif = fornecedores[std::size_t(n / 4) % fornecedores.size()][0];
            ++documento;
            documentos.push_back({db::Value(documento), db::Value(documento), db::Value(documento),
                                  db::Value(kModeloBase + 3), numlic, numlic, abertura.addDays(2),
                                  QStringLiteral("PDF"), db::Value(copia(documento)), codif});
            participantes.push_back({numlic, codif});
        }
        // Up to two items per process, none if no products were read; the product cycles by n +
        // item.
        for (int item = 1; item <= 2 && !produtos.empty(); ++item) {
            const db::Value produto = produtos[std::size_t(n + item) % produtos.size()][0];
            // Quantity 1–50 units, average price 10.00–99.99, total 100.00–999.99, all from the
            // remainders below.
            itens.push_back({numlic, db::Value(item), produto, QStringLiteral("0"), db::Value(item),
                             port::Decimal::fromUnscaled(std::int64_t(1 + (n + item) % 50), 0),
                             port::Decimal::fromUnscaled(std::int64_t(1000 + (n * item) % 9000), 2),
                             port::Decimal::fromUnscaled(std::int64_t(10000 + (n * item) % 90000), 2)});
            // NUMORC "S<entity>" matches the entity's budget sheet; ITEMORC 1 + item % 3 maps
            // items 1 and 2 to sheet items 2 and 3.
            detalhes.push_back({numlic, produto, db::Value(item), QStringLiteral("S%1").arg(entidade),
                                db::Value(1 + item % 3)});
        }
    }
    // Rewrites the processes read above. Every one becomes a PREGAO with the dates and value built
    // per row.
    executar(
        c,
        QStringLiteral("UPDATE CADLIC SET LICIT = 'PREGAO', COMP = 1, DATAE = ?, DTENVIO_TCE = ?, DTENV = ?, "
                       "DTREAL = ?, DTADJ = ?, VALOR1 = ?, DISCR = ?, MICROEMPRESA = 1, "
                       "REGISTROPRECO = 'N' WHERE NUMLIC = ?"),
        datas);
    executar(c, QStringLiteral("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, ?)"), licitcomiss);
    executar(c, QStringLiteral("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO, DTREAL) VALUES (?, ?, ?)"),
             sessoes);
    executar(
        c,
        QStringLiteral("INSERT INTO DOCUMENTOS_RTF (CODIGO, ID_DOC, NUMERO, TIPO, NUMLIC, CHAVE, DATADOC, "
                       "TPARQDIGITAL, ARQDIGITAL, CODIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        documentos);
    executar(c, QStringLiteral("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, NOMPUBL) VALUES (?, ?, ?, ?)"),
             publicacoes);
    // Written after both the documents and the publications it joins.
    executar(
        c, QStringLiteral("INSERT INTO DOCUMENTOS_RTF_PUBLICLIC (CODIGO, ID_DOC, CODPUBL) VALUES (?, ?, ?)"),
        ligacoes);
    executar(c,
             QStringLiteral(
                 "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, ITEM_AG, QUAN1, VAMED1, VATOMED1) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             itens);
    executar(
        c,
        QStringLiteral(
            "INSERT INTO CADPROLIC_DETALHE (NUMLIC, CADPRO, ITEM, NUMORC, ITEMORC) VALUES (?, ?, ?, ?, ?)"),
        detalhes);
    executar(c, QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (?, ?)"), participantes);
}

// Nine of the tables povoarLicitacoes writes; MODELO_RTF, DOCUMENTOS_RTF, CADPROLIC, PROLIC and
// the CADLIC update are not listed.
QStringList tabelasLicitacoes()
{
    return {QStringLiteral("COMISSAO"),         QStringLiteral("MEMBROS"),
            QStringLiteral("LICITCOMISS"),      QStringLiteral("CADLIC_SESSAO"),
            QStringLiteral("PUBLICLIC"),        QStringLiteral("DOCUMENTOS_RTF_PUBLICLIC"),
            QStringLiteral("CADORC"),           QStringLiteral("ICADORC_FIC"),
            QStringLiteral("CADPROLIC_DETALHE")};
}

} // namespace sintetico
