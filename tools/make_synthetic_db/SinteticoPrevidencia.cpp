// The pension-regime registers of the synthetic municipality: for each entity, investments
// of every month with their documents, movements and returns, public bonds with their
// documents, operations and custodians, the investment policy, evaluations, responsibles,
// reserves and actuarial results; the contributions due and paid by every unit, the
// amortisation plans, and the social-security kinds, payroll and resources. Codes are the
// court's; the laws cited are those of the law register already written, so the writers'
// checks pass.
#include "MunicipioSintetico.h"

#include <map>
#include <random>

#include <QDate>

#include "db/Value.h"

namespace sintetico {

namespace {

// The year of every register row: it sets the dates, the month and year columns, the file names
// and the "/2019" suffix of numeroAno, and other years are offsets from it (plans at kAno - 4,
// certificate validity at kAno + 2).
constexpr int kAno = 2019;
// Keys of the pension registers (investments, bonds, documents, suppliers of the funds and
// registration numbers of the responsibles) from here on, apart from every other generator's.
constexpr int kPrimeiraChave = 940001;

// Deterministic draws from a Mersenne Twister, so the same seed always rebuilds the same
// registers; every value below comes from one shared instance, and the order of the calls fixes
// which number each column gets.
class Sorteio {
public:
    // The seed is mixed with a fixed mask, so this stream differs from the one povoarReceitas
    // draws from the same seed under its own mask.
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0x9E37u) {}
    // Returns a value from 0 to n - 1 by taking the draw modulo n; an n of zero or less is treated
    // as 1, so the result is then 0 and no division by zero occurs. For example,
    // ate(kFornecedores) gives 0..9, an offset into the ten supplier keys.
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    // Both bounds are inclusive, so entre(1, 28) gives any day that exists in every month,
    // February included; when maximo is below minimo the result is minimo.
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }

private:
    std::mt19937 m_gerador;
};

// Two-digit month text, 3 giving "03"; rightJustified pads but never truncates.
QString mes2(int mes)
{
    return QString::number(mes).rightJustified(2, u'0');
}

// An amount with two decimals, as the registers' exact columns keep it.
db::Value valor(Sorteio& s, int maximo)
{
    // Draws whole cents from 1 to maximo * 100 and divides by 100, so the value is never zero;
    // valor(s, 3) gives 0.01 to 3.00 as the string "0.01".."3.00". The largest maximo used,
    // 9000000, gives 900000000 cents, which still fits in an int.
    return db::Value(QString::number(s.entre(1, maximo * 100) / 100.0, 'f', 2));
}

// Keeps only the last five digits, zero-padded, before the year, so 940001 becomes "40001/2019";
// numbers that differ by a multiple of 100000 give the same text.
QString numeroAno(int numero)
{
    return QString::number(numero % 100000).rightJustified(5, u'0') + u'/' + QString::number(kAno);
}

// Month labels indexed by mes - 1, written as the MES text of the payroll and resource rows.
const char16_t* const kMeses[] = {u"01-Janeiro",  u"02-Fevereiro", u"03-Março",    u"04-Abril",
                                  u"05-Maio",     u"06-Junho",     u"07-Julho",    u"08-Agosto",
                                  u"09-Setembro", u"10-Outubro",   u"11-Novembro", u"12-Dezembro"};

} // namespace

// Needs TABEMPRESA and VUVAD_LEI already filled. It writes the suppliers first, then collects
// every other row in memory per entity and month, and inserts each table once at the end.
void povoarPrevidencia(db::Connection& c, const Tamanho& t, std::uint32_t semente)
{
    Sorteio s(semente);
    // Each row holds the entity and its court code, with COALESCE turning a null code into an
    // empty string; ORDER BY keeps the entity order, and with it the draw sequence, the same
    // between runs.
    const std::vector<Linha> entidades =
        ler(c, QStringLiteral("SELECT EMPRESA, COALESCE(COD_TCE, '') FROM TABEMPRESA ORDER BY EMPRESA"), 2);
    // The first law with a year of each entity, for the kinds of benefit and contribution.
    std::map<int, std::pair<int, int>> leis;
    // Ordered by CODIGO, and try_emplace ignores later rows for an entity already in the map, so
    // each entity keeps the first of its laws that has a year and a positive number.
    for (const Linha& l :
         ler(c,
             QStringLiteral(
                 "SELECT EMPRESA, LEI_NUMERO, LEI_ANO FROM VUVAD_LEI WHERE LEI_ANO IS NOT NULL AND "
                 "LEI_NUMERO > 0 ORDER BY CODIGO"),
             3))
        leis.try_emplace(int(l[0].toInt()), int(l[1].toInt()), int(l[2].toInt()));

    // The funds, institutions, brokers, custodians and certifiers.
    std::vector<Linha> fornecedores;
    // Supplier keys run from kPrimeiraChave to kPrimeiraChave + 9; every CODIF column below picks
    // one with kPrimeiraChave + s.ate(kFornecedores).
    constexpr int kFornecedores = 10;
    // The registration text is built from f; for f = 3 it reads "13.943.103/0001-03".
    for (int f = 0; f < kFornecedores; ++f)
        fornecedores.push_back({db::Value(kPrimeiraChave + f),
                                QStringLiteral("INSTITUIÇÃO FINANCEIRA %1").arg(f + 1),
                                QStringLiteral("%1.%2.%3/0001-%4")
                                    .arg(10 + f, 2, 10, QChar(u'0'))
                                    .arg(940 + f)
                                    .arg(100 + f)
                                    .arg(f % 100, 2, 10, QChar(u'0'))});
    // Inserted before any row that names a supplier in CODIF_FUNDO, CODIF_FINAN or CODIF.
    executar(c, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (?, ?, ?)"), fornecedores);

    // Investments and bonds per entity and month: one for every 40 responsibles, at least one; 200
    // gives 5, and 30 gives 1.
    const int porMes = std::max(1, t.responsaveis / 40);
    std::vector<Linha> investimentos, documentos, movimentos, rentabilidades, titulos, titulosDoc, titulosMov,
        custodias, politicas, avaliacoes, responsaveis, reservas, atuariais, despesas, rentabTotal, devidos,
        pagos, planos, planosDet, beneficios, contribuicoes, folhas, recursos;
    // One counter for all entities. Each investment takes a key, and the key left after a month's
    // investments serves that month's policy, evaluation, responsible, reserve and amortisation
    // law before being skipped at the month's end. With porMes = 2, January takes 940001 and
    // 940002 and uses 940003 for the month rows, and February starts at 940004.
    int chave = kPrimeiraChave;
    for (const Linha& e : entidades) {
        const int entidade = int(e[0].toInt());
        // Falls back to the entity number as text when the court code is empty.
        const QString ug = e[1].toString().isEmpty() ? QString::number(entidade) : e[1].toString();
        for (int mes = 1; mes <= 12; ++mes) {
            for (int i = 0; i < porMes; ++i) {
                // The same code keys the investment, its document, movement and return, and the
                // bond with its document, movement and custody, so every child's parent column
                // equals its own CODIGO.
                const int codigo = chave++;
                // Drawn before the row is built, so its position in the draw sequence sits ahead
                // of every draw inside the initializer list.
                const QString flagIngresso = QString::number(s.entre(1, 3));
                // Values follow the column order of the VUVAD_INVEST insert; braced lists are
                // evaluated left to right, so the draws inside keep a fixed order. Exit and
                // performance fees are fixed at "3" with a rate of 0, and the carência flag is a
                // random S or N with 0 to 90 days and a "D+n" note.
                investimentos.push_back({db::Value(codigo),
                                         db::Value(entidade),
                                         mes2(mes),
                                         numeroAno(codigo),
                                         db::Value(s.entre(1, 20)),
                                         db::Value(kPrimeiraChave + s.ate(kFornecedores)),
                                         db::Value(kPrimeiraChave + s.ate(kFornecedores)),
                                         flagIngresso,
                                         valor(s, 3),
                                         QStringLiteral("3"),
                                         db::Value(0),
                                         QStringLiteral("3"),
                                         db::Value(0),
                                         QStringLiteral("1"),
                                         valor(s, 2),
                                         QStringLiteral("N"),
                                         QStringLiteral("N"),
                                         s.ate(2) ? QStringLiteral("S") : QStringLiteral("N"),
                                         db::Value(s.entre(0, 90)),
                                         QStringLiteral("D+%1").arg(s.entre(0, 30))});
                // The file name repeats i + 1 for every entity, so the same names recur across
                // entities.
                documentos.push_back(
                    {db::Value(codigo), db::Value(codigo), db::Value(s.entre(1, 5)),
                     db::Value(QDate(kAno, mes, s.entre(1, 28))),
                     QStringLiteral("INVDOC_%1%2_%3.PDF").arg(kAno).arg(mes2(mes)).arg(i + 1)});
                // The authorisation number comes from codigo + 1. The quota count is text with a
                // decimal comma and six fraction digits, so draws of 123 and 45 give "123,000045";
                // the quota value is "1," followed by seven padded digits.
                movimentos.push_back({db::Value(codigo), db::Value(codigo), db::Value(s.entre(1, 4)),
                                      db::Value(QDate(kAno, mes, s.entre(1, 28))), numeroAno(codigo + 1),
                                      valor(s, 100000), valor(s, 9000000),
                                      QStringLiteral("%1,%2")
                                          .arg(s.entre(1, 99999))
                                          .arg(s.entre(0, 999999), 6, 10, QChar(u'0')),
                                      QStringLiteral("1,%1").arg(s.entre(0, 9999999), 7, 10, QChar(u'0'))});
                rentabilidades.push_back({db::Value(codigo), valor(s, 2)});

                // The operation type of the bond's movement, drawn ahead of the bond row's own
                // draws.
                const int tipoOpe = s.entre(1, 4);
                // Issue in 2015 and maturity in 2035 fall in the current month; the interest and
                // price columns are texts with ten fixed decimals after a drawn integer part of
                // 1000 to 4000.
                titulos.push_back(
                    {db::Value(codigo), db::Value(entidade), QString::number(kAno), mes2(mes),
                     numeroAno(codigo), db::Value(s.entre(1, 5)), db::Value(QDate(2015, mes, 1)),
                     db::Value(QDate(2035, mes, 15)), db::Value(QDate(kAno, mes, s.entre(1, 28))),
                     db::Value(kPrimeiraChave + s.ate(kFornecedores)), db::Value(s.entre(1, 500)),
                     valor(s, 10), valor(s, 10), db::Value(s.entre(1, 2)),
                     db::Value(QStringLiteral("%1.1234567891").arg(s.entre(1000, 4000))), valor(s, 4000),
                     valor(s, 4000)});
                titulosDoc.push_back(
                    {db::Value(codigo), db::Value(codigo), db::Value(s.entre(1, 5)),
                     db::Value(QDate(kAno, mes, s.entre(1, 28))),
                     QStringLiteral("TPUBSDOC_%1%2_%3.PDF").arg(kAno).arg(mes2(mes)).arg(i + 1)});
                // Uses codigo + 2 for its authorisation number and codigo for the note, as "NOTA
                // 940001".
                titulosMov.push_back({db::Value(codigo), db::Value(codigo), db::Value(tipoOpe),
                                      db::Value(QDate(kAno, mes, s.entre(1, 28))), numeroAno(codigo + 2),
                                      QStringLiteral("NOTA %1").arg(codigo), db::Value(s.entre(1, 2)),
                                      db::Value(s.entre(1, 100)), valor(s, 50000), valor(s, 4000),
                                      valor(s, 10),
                                      db::Value(QStringLiteral("%1.5678901234").arg(s.entre(1000, 4000)))});
                // The custodian is one of the ten suppliers, starting on the first day of the
                // month.
                custodias.push_back(
                    {db::Value(codigo), db::Value(codigo), QString::number(kAno), mes2(mes),
                     db::Value(kPrimeiraChave + s.ate(kFornecedores)), db::Value(QDate(kAno, mes, 1)),
                     QStringLiteral("TPUBSCUST_%1%2_%3.PDF").arg(kAno).arg(mes2(mes)).arg(i + 1)});
            }
            // Policy, evaluation, responsible and reserve of the month share the current chave as
            // their code; it is not yet taken by an investment.
            politicas.push_back({db::Value(chave), db::Value(entidade), QString::number(kAno), mes2(mes),
                                 QString::number(s.entre(1, 2)), db::Value(QDate(kAno, mes, 10)),
                                 QStringLiteral("PAINV_%1_%2.PDF").arg(kAno).arg(mes2(mes))});
            avaliacoes.push_back({db::Value(chave), db::Value(entidade), QString::number(kAno), mes2(mes),
                                  QString::number(s.entre(1, 2)), QString::number(s.entre(1, 4)),
                                  QStringLiteral("RAINV_%1_%2.PDF").arg(kAno).arg(mes2(mes))});
            // The registration number is kPrimeiraChave + mes as text, so every entity uses the
            // same twelve numbers, 940001 to 940012.
            responsaveis.push_back({db::Value(chave), QString::number(kPrimeiraChave + mes),
                                    db::Value(entidade), QString::number(kAno), mes2(mes),
                                    QStringLiteral("S"), db::Value(kPrimeiraChave + s.ate(kFornecedores)),
                                    db::Value(QDate(kAno + 2, mes, 1)),
                                    QStringLiteral("RESPINV_%1_%2.PDF").arg(kAno).arg(mes2(mes))});
            // The reserve refers to the year before kAno.
            reservas.push_back({db::Value(chave), db::Value(entidade), QString::number(kAno), mes2(mes),
                                QString::number(kAno - 1), QStringLiteral("ATA %1/%2").arg(mes).arg(kAno),
                                valor(s, 900000), QStringLiteral("RESC_%1_%2.PDF").arg(kAno).arg(mes2(mes))});
            // One actuarial row per month, all with EXERCICIO kAno, so each entity gets twelve
            // rows that differ only in values, file names and MESREFERENCIA.
            atuariais.push_back({db::Value(entidade), db::Value(kAno), valor(s, 9000000), valor(s, 9000000),
                                 valor(s, 9000000), QStringLiteral("RATUA_AV_%1.PDF").arg(mes2(mes)),
                                 QStringLiteral("RATUA_NT_%1.PDF").arg(mes2(mes)), mes2(mes)});
            // Three contribution types each month, each with one due row and one paid row.
            for (int tipo = 1; tipo <= 3; ++tipo) {
                devidos.push_back(
                    {db::Value(entidade), db::Value(kAno), db::Value(mes), db::Value(tipo), valor(s, 90000)});
                // The payment month is the next month, capped at 12, so December is paid in
                // December.
                pagos.push_back({db::Value(entidade), db::Value(kAno), db::Value(mes), db::Value(tipo),
                                 valor(s, 90000), valor(s, 100), valor(s, 100),
                                 db::Value(std::min(mes + 1, 12))});
            }
            folhas.push_back({db::Value(entidade), ug, QStringLiteral("1-Administração Direta"),
                              QStringLiteral("%1-Folha").arg(s.entre(1, 3)),
                              QString::fromUtf16(kMeses[mes - 1]), valor(s, 900000)});
            // Transfers are dated on the 20th of their month.
            recursos.push_back({db::Value(entidade), ug, QStringLiteral("1-Administração Direta"),
                                QStringLiteral("%1-Repasse").arg(s.entre(1, 4)),
                                db::Value(QDate(kAno, mes, 20)), QString::fromUtf16(kMeses[mes - 1]),
                                valor(s, 90000)});
            // The amortisation law's number comes from the month key, as 940003 giving
            // "40003/2019"; the plan and all of its detail rows share it.
            const QString lei = numeroAno(chave);
            planos.push_back({db::Value(entidade), lei, db::Value(QDate(kAno - 4, mes, 10)),
                              db::Value(s.entre(1, 2)), QStringLiteral("PLA_%1.PDF").arg(chave)});
            // Fifteen yearly rows, kAno - 4 through kAno + 10, each with its own contribution and
            // rate.
            for (int ano = kAno - 4; ano <= kAno + 10; ++ano)
                planosDet.push_back(
                    {db::Value(entidade), lei, db::Value(ano), valor(s, 90000), valor(s, 20)});
            // Skips the key used by the month rows, so the next month's investments start on a
            // fresh key.
            ++chave;
        }
        // Six years, kAno - 5 through kAno, of total return and administrative expenses for each
        // entity.
        for (int ano = kAno - 5; ano <= kAno; ++ano) {
            rentabTotal.push_back(
                {db::Value(entidade), db::Value(ano), valor(s, 10), valor(s, 10), valor(s, 10)});
            despesas.push_back(
                {db::Value(entidade), db::Value(ano), db::Value(s.entre(1, 3)), valor(s, 90000)});
        }
        // Only entities that have a law in the map get benefit and contribution kinds, and these
        // cite that law's number and year.
        if (const auto lei = leis.find(entidade); lei != leis.end()) {
            const auto [numero, ano] = lei->second;
            // The kinds are UTF-8 byte strings because of their accents, so they are decoded with
            // fromUtf8.
            for (const char* tipo : {"01-Salário Família", "02-Auxílio Doença", "36-Auxílio Natalidade"})
                beneficios.push_back(
                    {db::Value(entidade), QString::fromUtf8(tipo), db::Value(numero), QString::number(ano)});
            for (int tipo = 1; tipo <= 3; ++tipo)
                contribuicoes.push_back({db::Value(entidade), QStringLiteral("%1-Contribuição").arg(tipo),
                                         db::Value(numero), QString::number(ano), valor(s, 22)});
        }
    }

    // Each insert's column list must match the order of the values in its rows; investments go in
    // before their documents, movements and returns.
    executar(
        c,
        QStringLiteral(
            "INSERT INTO VUVAD_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST, TIPO, CODIF_FUNDO, CODIF_FINAN, "
            "POSSUITAXAINGRESSO, TAXAINGRESSO, POSSUITAXASAIDA, TAXASAIDA, POSSUITAXAPERFORMANCE, "
            "TAXAPERFORMANCE, TIPOTAXAADM, TAXAADM, ATIVOEXTERIOR, INVESTIDORESQUALIFICADOS, "
            "POSSUIPRAZOCARENCIA, PRAZOCARENCIA, OBSERVACAOCARENCIA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        investimentos);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_INVEST_DOC (CODIGO, CODIGOINVEST, TIPODOC, DATADOC, NOMEARQ) "
                            "VALUES (?, ?, ?, ?, ?)"),
             documentos);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_INVEST_MOV (CODIGO, CODIGOINVEST, TIPOOPERACAO, DATAMOV, "
                            "NUMAUTORIZACAO, VALORTOTAL, VALORPATRIM, QTDEQUOTAS, VALORQUOTAS) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             movimentos);
    executar(c, QStringLiteral("INSERT INTO VUVAD_INVEST_RENTAB (CODIGO, PERCRENTAB) VALUES (?, ?)"),
             rentabilidades);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, TIPOTITULO, "
                       "DATAEMISSAO, DATAVCTO, DATANEG, CODIF, QTDCOMPRA, TAXAJURO, TAXAJUROOPE, TIPOOPE, "
                       "PRECO_COMPRA, PRECO_REFERENCIA, PRECO_ATUAL) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        titulos);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_TITULO_DOC (CODIGO, CODIGOTITULO, TIPODOC, DATADOC, NOMEARQ) "
                       "VALUES (?, ?, ?, ?, ?)"),
        titulosDoc);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_TITULO_MOV (CODIGO, CODIGOTITULO, TIPOOPE, DATAOPE, NUMAUT, "
                       "NUMNOTA, FORMAREA, QTD, VALORTOTAL, PRECOREFERENCIA, TAXAJURO, PRECOUNITARIO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        titulosMov);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_RPPS_TITULO_CUSTO (CODIGO, CODIGOTITULO, ANO, MES, CODIF, "
                            "DATAINICIO, NOMEARQ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             custodias);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_POL (CODIGO, ENTIDADE, ANO, MES, TIPODOC, DATADOC, NOMEARQ) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        politicas);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_AVAL (CODIGO, ENTIDADE, ANO, MES, TIPOPER, PERREF, NOMEARQ) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        avaliacoes);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_RESP (CODIGO, PESS_MATRICULA, ENTIDADE, ANO, MES, POSSUICERT, "
                       "CODIF, DATAVALCERT, NOMEARQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        responsaveis);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_RPPS_RESERVA (CODIGO, ENTIDADE, ANO, MES, ANORESERVA, NUMATA, "
                            "VALORRESERVA, NOMEARQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             reservas);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_RPPS_RESULTADO_ATUARIAL (EMPRESA, EXERCICIO, VALOREXERCICIO, "
                            "VALOREXERCICIOANT_01, VALOREXERCICIOANT_02, NOMEARQPDFAVALIACAO, "
                            "NOMEARQPDFNOTATECNICA, MESREFERENCIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             atuariais);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_RPPS_DESPESAS_ADM (EMPRESA, EXERCICIO, BASE_CALCULO, VALOR) "
                            "VALUES (?, ?, ?, ?)"),
             despesas);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_RPPS_RENTABTOTAL (EMPRESA, EXERCICIO, PERCMETA, PERCMETALIQ, "
                            "PERCRENTAB) VALUES (?, ?, ?, ?, ?)"),
             rentabTotal);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_DEVIDO (EMPRESA, EXERCICIO, MES, TIPO_CONTRIBUICAO, VALOR) "
                       "VALUES (?, ?, ?, ?, ?)"),
        devidos);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_PAGO (EMPRESA, EXERCICIO, MES, TIPO_CONTRIBUICAO, "
                       "VALORPRINCIPAL, VALORJUROS, VALORMULTA, MESPAGTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        pagos);
    // Plans go in before their yearly detail, which is matched to them by EMPRESA and LEI.
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_RPPS_PLANO_AMORT (EMPRESA, LEI, DTLEI, FORMA, NOMEARQPDF) "
                            "VALUES (?, ?, ?, ?, ?)"),
             planos);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RPPS_PLANO_AMORT_DET (EMPRESA, LEI, EXERCICIO, APORTE, ALIQUOTA) "
                       "VALUES (?, ?, ?, ?, ?)"),
        planosDet);
    // Both vectors are filled in the same branch, so contributions exist exactly when benefits do,
    // and with no law for any entity both inserts are skipped.
    if (!beneficios.empty()) {
        executar(
            c,
            QStringLiteral("INSERT INTO VUVAD_PREVBENEFICIO (EMPRESA, TIPOBENEFICIO, LEI_NUMERO, ANOLEI) "
                           "VALUES (?, ?, ?, ?)"),
            beneficios);
        executar(c,
                 QStringLiteral("INSERT INTO VUVAD_PREVCONTRIBUICAO (EMPRESA, TIPOCONTRIBUICAO, LEI_NUMERO, "
                                "ANOLEI, ALIQUOTA) VALUES (?, ?, ?, ?, ?)"),
                 contribuicoes);
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO VUVAD_PREVFOLHA (EMPRESA, UGCODIGO, TIPOENTIDADE, TIPORFOLHA, MES, VALOR) "
                 "VALUES (?, ?, ?, ?, ?, ?)"),
             folhas);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_PREVRECURSO (EMPRESA, UGCODIGO, TIPOENTIDADE, TIPORECURSO, DATA, "
                       "MES, VALOR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        recursos);
}

// Names the 23 tables the pension generator fills, in the order of its inserts; DESFOR is not
// listed.
QStringList tabelasPrevidencia()
{
    return {QStringLiteral("VUVAD_INVEST"),
            QStringLiteral("VUVAD_INVEST_DOC"),
            QStringLiteral("VUVAD_INVEST_MOV"),
            QStringLiteral("VUVAD_INVEST_RENTAB"),
            QStringLiteral("VUVAD_RPPS_TITULO"),
            QStringLiteral("VUVAD_RPPS_TITULO_DOC"),
            QStringLiteral("VUVAD_RPPS_TITULO_MOV"),
            QStringLiteral("VUVAD_RPPS_TITULO_CUSTO"),
            QStringLiteral("VUVAD_RPPS_POL"),
            QStringLiteral("VUVAD_RPPS_AVAL"),
            QStringLiteral("VUVAD_RPPS_RESP"),
            QStringLiteral("VUVAD_RPPS_RESERVA"),
            QStringLiteral("VUVAD_RPPS_RESULTADO_ATUARIAL"),
            QStringLiteral("VUVAD_RPPS_DESPESAS_ADM"),
            QStringLiteral("VUVAD_RPPS_RENTABTOTAL"),
            QStringLiteral("VUVAD_RPPS_DEVIDO"),
            QStringLiteral("VUVAD_RPPS_PAGO"),
            QStringLiteral("VUVAD_RPPS_PLANO_AMORT"),
            QStringLiteral("VUVAD_RPPS_PLANO_AMORT_DET"),
            QStringLiteral("VUVAD_PREVBENEFICIO"),
            QStringLiteral("VUVAD_PREVCONTRIBUICAO"),
            QStringLiteral("VUVAD_PREVFOLHA"),
            QStringLiteral("VUVAD_PREVRECURSO")};
}

} // namespace sintetico
